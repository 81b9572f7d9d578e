/*
 * Seeds, on top of the item form's declaration, the label, message texts and item type rules the
 * description form works from, and deletes that form before the base fixture tears down.
 */
#include "DescFixture.h"

#include "FDescItem.h"

#include <QDate>

void DescFixture::SetUp()
{
    FItemFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    Constantes::gIstaActual = QStringLiteral("IC04");
    db().Execute(QStringLiteral("INSERT INTO RSR (ISTA, CRSRROT, DRSREFF, DRSRFIN, CRSRDROT) "
                                "VALUES ('IC04', 'R001', ?, ?, 'MARCA')"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
    db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (2242, 'Rotulo "
                                "inexistente'), (2243, 'Falta el valor del rotulo')"));
    nox(QStringLiteral("L"), {{QStringLiteral("CNOXDESC"), QStringLiteral("N")},
                              {QStringLiteral("CNOXROTU"), QStringLiteral("S")}});
}

void DescFixture::TearDown()
{
    // Tests leave values in this one shared form, so it must not reach the next test; deleting
    // null is harmless when none was opened.
    delete FDescItem::Cargada();
    FItemFixture::TearDown();
}

void DescFixture::bloques(int n)
{
    nox(QStringLiteral("D"), {{QStringLiteral("CNOXDESC"), QStringLiteral("S")},
                              {QStringLiteral("CNOXQBLQ"), QString::number(n)},
                              {QStringLiteral("CNOXROTU"), QStringLiteral("S")}});
}
