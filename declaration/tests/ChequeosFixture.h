/*
 * Prepares a database with yes/no codes and offers short insert helpers, so that a test of the
 * shared checks states only the columns it cares about. SetUp must run first, since it opens the
 * way to db() and sets the yes/no globals; the dated helpers share one validity range.
 */
#pragma once

#include "DbTest.h"
#include "Globals.h"

#include <QDate>

// A database with the reference rows the shared checks read: yes/no codes "S" and "N", valid
// from 2000 to far past the operation date 30/12/3000.
class ChequeosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skipped base set-up returns here too, so the inserts below must not run.
        if (IsSkipped())
            return;
        ptr("TABON", 1, "S");
        ptr("TABON", 2, "N");
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
    }

    static Value desde() { return Value(QDate(2000, 1, 1)); }
    static Value hasta() { return Value(QDate(9999, 12, 31)); }

    void ptr(const char *tipo, int opcion, const char *codigo)
    {
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                     {QString::fromLatin1(tipo), opcion, QString::fromLatin1(codigo)});
    }

    // Pass an earlier end date to get an expired office; the default keeps it valid.
    void bur(const char *codigo, const Value &fin = hasta())
    {
        db().Execute(QStringLiteral("INSERT INTO BUR (CBUR, DBUREFF, DBURFIN) VALUES (?, ?, ?)"),
                     {QString::fromLatin1(codigo), desde(), fin});
    }

    // A subregime: destination type code (PTR STATD), import/export code, free-zone flag and
    // type, CSTACANDSO.
    void sta(const char *ista, const char *tipoDest = "", const char *impExp = "",
             const char *regZf = "N", const char *tipoZf = "", const char *candso = "")
    {
        // Arguments left out are stored as empty text, not NULL, except the free-zone flag, which
        // defaults to "N".
        db().Execute(
            QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTATD, CSTAIMPEXP, "
                           "CSTAREGZF, CSTATIPZF, CSTACANDSO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(ista), desde(), hasta(), QString::fromLatin1(tipoDest),
             QString::fromLatin1(impExp), QString::fromLatin1(regZf), QString::fromLatin1(tipoZf),
             QString::fromLatin1(candso)});
    }

    void neb(const char *codigo, const char *naturaleza, const char *descripcion)
    {
        // The description is read as UTF-8 because it may hold accents: as Latin-1, the two bytes
        // of "é" would become two characters.
        db().Execute(QStringLiteral("INSERT INTO NEB (TNEBNATEMB, DNEBEFF, DNEBFIN, CNEBNATEMB, "
                                    "LNEBNATEMB) VALUES (?, ?, ?, ?, ?)"),
                     {QString::fromLatin1(codigo), desde(), hasta(),
                      QString::fromLatin1(naturaleza), QString::fromUtf8(descripcion)});
    }
};
