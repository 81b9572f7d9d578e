#pragma once

#include "CDataBase.h"

#include <QString>

#include <gtest/gtest.h>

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
