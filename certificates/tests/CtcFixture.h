/*
 * Prepares the database, the globals and a simulated service host for tests that drive certificate
 * windows, and offers helpers to press a button, collect the boxes shown and read rows back as
 * text. SetUp must have finished before a test uses them, and it builds on the database and dialog
 * recorder of the base fixture.
 */
#pragma once

#include "Entrel.h"
#include "Globals.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "ValidaFixture.h"

#include <QPushButton>
#include <QTest>

// The declarant 20314567898 signed in at office 001, with the units, certificate classes and
// messages the certificate windows read, against a velna-sim of the test's own.
class CtcFixture : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        // A skip or failure in the base SetUp does not return from this one; going on would use a
        // database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({15, 16, 34, 152, 402, 422, 2001, 2002, 2100, 2101, 2135, 9106, 9145, 9147,
                  9148});
        ptr("CLACER", 1, "TIP", "Tipificación");
        ptr("CLACER", 2, "TYC", "Tipificación y clasificación");
        for (const char *u : {"01", "07"})
            exec(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, DUMMEFF, DUMMFIN, LUMMUNTMSR) "
                                "VALUES (?, ?, ?, 'Unidad')"),
                 {QString::fromLatin1(u), Value(QDate(1995, 1, 1)), Value(QDate(3999, 1, 1))});
        Constantes::gMainHost = QStringLiteral("NODOT");
        Constantes::gAduana = QStringLiteral("001");
        // Needs gMainHost, set just above.
        m_sim.routeServices(db(), Constantes::gMainHost);
        Inicio::gCuit = QStringLiteral("20314567898");
    }

    // Every box shown since the last call, as "title|text".
    QStringList cajas()
    {
        QStringList t;
        for (const Dialogs::MessageBox &b : m_dialogs->messages())
            t << b.title + u'|' + b.text;
        m_dialogs->clear();
        return t;
    }

    static void pulsa(QPushButton *boton)
    {
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Space);
        // Several rounds, since handling one event can post others.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QStringList filas(const QString &sql)
    {
        Recordset rs;
        QStringList out;
        // A failed read gives the same empty list as a query without rows.
        if (!db().GetRs(sql, rs))
            return out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList celdas;
            for (int c = 0; c < rs.fieldCount(); ++c)
                celdas << rs.value(c).toText();
            out << celdas.join(u'|');
        }
        return out;
    }

    SimFixture m_sim;
};
