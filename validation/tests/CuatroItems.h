/*
 * Builds the starting point for tests that need a declaration already sent: a header stored
 * through CaratulaDb, four alike items inserted straight into ART, and then a call that makes it
 * official. The order matters, since the sending step comes last and works on a declaration
 * already complete. A failure is reported with a fatal assertion, which ends only this helper, so
 * a caller that must not go on has to check HasFatalFailure().
 */
#pragma once

#include "CDataBase.h"
#include "CaratulaDb.h"
#include "Globals.h"
#include "ZelOfic.h"

#include <gtest/gtest.h>

// A declaration with four items of the position with two models, as "&Almacenar" leaves them,
// whose header velna-sim already holds.
inline void grabaCuatroItems(CDataBase &db, const QString &pIddt)
{
    CaratulaDb::Cabecera c;
    c.iddt = pIddt;
    c.nueva = true;
    c.ista = QStringLiteral("IC04");
    c.nddtimmioe = QStringLiteral("30701234568");
    c.cddtdevfob = c.cddtdevfle = c.cddtdevass = QStringLiteral("DOL");
    // The header's totals equal the sum of the four items below: MARTFOB 4 x 300 = 1200, MARTFLE
    // and MARTASS 4 x 1 = 4. Change both sides together.
    c.mddtfob = Decimal(1200);
    c.mddtfle = Decimal(4);
    c.mddtass = Decimal(4);
    c.presencia = Constantes::gNo;
    CaratulaDb::GrabaCaratula(c);
    for (const char *nart : {"0001", "0002", "0003", "0004"})
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, IESPNCE, "
                                  "CARTPAYORI, CARTUNTDCL, QARTUNTDCL, QARTUNTEST, "
                                  "QARTKGRNET, MARTFOB, MARTFLE, MARTASS, CARTETA, "
                                  "CARTSTUDEV) VALUES (?, ?, ?, 'N', '8504.40.10.000T', "
                                  "'203', '07', 3, 3, 9, 300, 1, 1, 'I', 'I')"),
                   {pIddt, QString::fromLatin1(nart), QString::fromLatin1(nart)});
    QString err = QStringLiteral("0");
    ASSERT_TRUE(ZelOfic::EnviaOficializacion(pIddt, QStringLiteral("0000"),
                                             ZelOfic::OficDeclaracion,
                                             QStringLiteral("USR0001"), err, false, true))
        << err.toStdString();
}
