/*
 * Gives the weight of a field-state letter and builds the empty in-memory record set for manifest
 * title lines. The weight comes straight from FieldState, so no table of letters is kept here.
 */
#include "BCompartido.h"

#include "FieldState.h"
#include "Recordset.h"

namespace BCompartido {

qint32 PesoEstadoItem(const QString &letter)
{
    return FieldState::weight(letter);
}

void CreaRsLineas(Recordset &pRs)
{
    // Assigning a new Recordset discards the old fields and rows, so a second call on one variable
    // does not append the fields twice.
    pRs = Recordset();
    // Weights and quantities are declared as the central system's floating-point fields; the
    // reader stores them as exact decimals.
    pRs.appendField(QStringLiteral("cldsnatemb"), AdType::BSTR, 2);
    pRs.appendField(QStringLiteral("nldsnbrpar"), AdType::BigInt);
    pRs.appendField(QStringLiteral("nldsnbrcls"), AdType::BigInt);
    pRs.appendField(QStringLiteral("nldsmsrbrt"), AdType::Double);
    pRs.appendField(QStringLiteral("tldsuntmsr"), AdType::BSTR, 2);
    pRs.appendField(QStringLiteral("lldsnumcls"), AdType::BSTR, 100);
    pRs.appendField(QStringLiteral("nldsdspded"), AdType::BigInt);
    pRs.appendField(QStringLiteral("tldsext"), AdType::BSTR, 1);
    pRs.appendField(QStringLiteral("nldsnumlin"), AdType::BigInt);
    pRs.appendField(QStringLiteral("nldsfalsob"), AdType::BigInt);
    pRs.appendField(QStringLiteral("cant_total"), AdType::Double);
    pRs.appendField(QStringLiteral("peso_total"), AdType::Double);
    pRs.appendField(QStringLiteral("sob_total"), AdType::Double);
    // The open comes after the last field, so the set opens with its full layout.
    pRs.open();
}

} // namespace BCompartido
