#pragma once

#include "CDataBase.h"
#include "DbTest.h"
#include "FMain.h"
#include "ShellTest.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

// A fresh database and the main window loaded (hidden), as the maintenance commands find it.
class VentanaPrincipalTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        FMain::Carga();
    }

    void TearDown() override
    {
        delete FMain::instance();
        m_scope.reset();
        DbTest::TearDown();
    }

    std::optional<ShellScope> m_scope;
};

// The tables that have a row in INI, in order.
inline QStringList tablasEnIni(CDataBase &db)
{
    Recordset rs;
    db.GetRs(QStringLiteral("SELECT tabini FROM INI ORDER BY tabini"), rs);
    QStringList tablas;
    for (; !rs.eof(); rs.moveNext())
        tablas.append(rs.value(0).toText());
    return tablas;
}

// Rows of a table (any condition in `donde`, without values).
inline int filas(CDataBase &db, const QString &tabla, const QString &donde = QString())
{
    Recordset rs;
    db.GetRs(QStringLiteral("SELECT COUNT(*) FROM ") + tabla +
                 (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde),
             rs);
    return int(rs.value(0).toInt());
}

// Makes every DELETE on the table fail, as a table that cannot be emptied.
inline void protegeDelBorrado(CDataBase &db, const QString &tabla)
{
    if (db.isPostgres()) {
        db.Execute(QStringLiteral("CREATE OR REPLACE FUNCTION zel_protegida() RETURNS trigger "
                                  "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'tabla "
                                  "protegida'; END $$"));
        db.Execute(QStringLiteral("CREATE TRIGGER protegida_%1 BEFORE DELETE ON %1 FOR EACH "
                                  "STATEMENT EXECUTE FUNCTION zel_protegida()")
                       .arg(tabla));
    } else {
        db.Execute(QStringLiteral("CREATE TRIGGER protegida_%1 BEFORE DELETE ON %1 BEGIN "
                                  "SELECT RAISE(ABORT, 'tabla protegida'); END")
                       .arg(tabla));
    }
}
