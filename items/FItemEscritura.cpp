// Item form: the writers of the item's row (ART) and of its detail rows (SRG, CPL, SBT).
#include "FItem.h"

#include "BatchFncDesc.h"
#include "BatchFncResultados.h"
#include "CAraCall.h"
#include "CatalogoIdentificadores.h"
#include "Entrel.h"
#include "Globals.h"
#include "ItemWritersDb.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

using ItemWritersDb::Fila;

// The writers count their list in 16 bits, as the tables' callers always have.
int cuentaFilas(const QTreeWidget *lista)
{
    const int n = lista->topLevelItemCount();
    // A list of 32767 rows passes and one of 32768 raises error 6 instead of returning a count, so
    // the calling writer stops before it sends a row.
    if (n > 32767)
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return n;
}

// The declaration identifier when the list has entries, else Null.
Value enlace(int cantidad)
{
    return cantidad > 0 ? Value(Constantes::gIddtActual) : Value::null();
}

// An adjustment or an amount of inputs not typed is 0, as the form shows it once loaded, as the
// total validation keeps it and as the central system registers it: an item sheet then prints
// it as its reprint does.
Value montoOCero(const Entrel *campo)
{
    return Value(campo->value().toDecimal());
}

// The agreement code of a quota: Null when empty, then the null conversion.
Value codigoAcuerdo(const QString &codigo)
{
    // Emptiness is tested first, so ConvierteNulo is reached only with a code that has text.
    return codigo.isEmpty() ? Value::null() : UtilFnc::ConvierteNulo(codigo);
}

} // namespace

// Fills a single ART row from the form's fields and from gAraCall and sends it once, at the end.
// It answers false only when AbreFilaArt does; a later failure is raised again under this method's
// name. GrabaItem runs it as step 2, so that transaction decides whether the sent row stays.
bool FItem::Actualiza_ART()
{
    Recordset rs;
    try {
        CAraCall &ara = *gAraCall;
        // The first argument is true only in mode 0, an item not stored yet. ItemGuardado turns
        // the mode to 1 after the first commit, so a later store of the same item passes false.
        if (!ItemWritersDb::AbreFilaArt(gModo == 0, Constantes::gIddtActual, ara.Nart, rs))
            return false;
        rs.setValue(QStringLiteral("NARTEXT"), AcNartext->text());
        rs.setValue(QStringLiteral("CARTTYP"), AcCarttyp->value());

        // The taxable-moment date depends on the item type; the results copy stores it.
        ara.Carttyp = AcCarttyp->value().toText();
        // Needs ara.Carttyp assigned just before it and must itself come before
        // CopiaResultadosART; in another order the row could carry a date worked out for an
        // earlier item type.
        ara.CalcMomentoImponible();

        // An empty entry becomes Null, which no SQL equality matches, so TieneReferenciasPrdFin
        // does not count this row as naming a final product.
        const QString asociado = AcNartprdfin->text();
        rs.setValue(QStringLiteral("NARTPRDFIN"),
                    asociado.isEmpty() ? Value::null() : Value(asociado));
        rs.setValue(QStringLiteral("IESPNCE"), AcIespnce->value());
        rs.setValue(QStringLiteral("IESPNALGAT"), AcIespnalgat->value());
        rs.setValue(QStringLiteral("LISTA"), AcLista->value());
        // Each store writes the invalid code here and in CARTSTUDEV, whatever the item's state was
        // before. The accept updates that state only after the store has committed, through
        // ActualizaEstadoItem.
        rs.setValue(QStringLiteral("CARTETA"), Constantes::gInvalido);
        rs.setValue(QStringLiteral("CARTUSO"), AcCartuso->value());
        rs.setValue(QStringLiteral("QARTKGRNET"), AcQartkgrnet->value());
        rs.setValue(QStringLiteral("CARTPAYORI"), AcCartpayori->value());
        rs.setValue(QStringLiteral("CARTPAYPRC"), AcCartpayprc->value());
        rs.setValue(QStringLiteral("CARTUNTDCL"), AcCartuntdcl->value());
        rs.setValue(QStringLiteral("QARTUNTDCL"), AcQartuntdcl->value());
        rs.setValue(QStringLiteral("QARTUNTEST"), AcQartuntest->value());
        rs.setValue(QStringLiteral("MARTFOB"), AcMartfob->value());
        rs.setValue(QStringLiteral("MARTASS"), AcMartass->value());
        rs.setValue(QStringLiteral("MARTFLE"), AcMartfle->value());
        rs.setValue(QStringLiteral("MARTAJUDED"), montoOCero(AcMartjuded));
        rs.setValue(QStringLiteral("MARTAJUINC"), montoOCero(AcMartajuinc));
        rs.setValue(QStringLiteral("MARTUNITAR"), AcMartunitar->value());
        rs.setValue(QStringLiteral("MARTPREOFI"), AcMartpreofi->value());
        rs.setValue(QStringLiteral("CARTUNTOFI"), AcCartuntofi->value());
        rs.setValue(QStringLiteral("MARTCOEFIC"), AcMartcoefic->value());
        rs.setValue(QStringLiteral("MARTINSTMP"), montoOCero(AcMartinstmp));
        rs.setValue(QStringLiteral("MARTINSCON"), montoOCero(AcMartinscon));
        // Sub-items hold the available quantity of an item that has them.
        rs.setValue(QStringLiteral("QARTUNTDSP"),
                    cuentaFilas(LVSItem) > 0 ? Value(0) : AcQartuntdcl->value());
        // CARTUNTEST here and CARTUNDE below are read from labels, not from entry fields, so the
        // labels must already show the right units when the store begins.
        rs.setValue(QStringLiteral("CARTUNTEST"), LaCartuntestDesc->text());
        rs.setValue(QStringLiteral("CARTSTUDEV"), Constantes::gInvalido);
        rs.setValue(QStringLiteral("CARTUNDE"), LaCartundeDesc->text());
        rs.setValue(QStringLiteral("QARTDE"), AcQartunde->value());

        // The row's key, then the tariff results; the copy sets none of the columns above.
        rs.setValue(QStringLiteral("IDDT"), Constantes::gIddtActual);
        rs.setValue(QStringLiteral("NART"), ara.Nart);
        BatchFnc::CopiaResultadosART(ara, rs);

        // Each link tells whether the item has rows of that kind. With two rows in LVVen and none
        // in LVInfAd, ISRG holds the declaration identifier and ICPL is Null; Actualiza_SRG then
        // writes the same identifier into the ISRG column of its two rows.
        rs.setValue(QStringLiteral("IDVD"), enlace(ara.Documentos()->Cantidad()));
        rs.setValue(QStringLiteral("ICPL"), enlace(cuentaFilas(LVInfAd)));
        rs.setValue(QStringLiteral("IBNF"), enlace(ara.Beneficios()->Cantidad()));
        rs.setValue(QStringLiteral("ISRG"), enlace(cuentaFilas(LVVen)));
        rs.setValue(QStringLiteral("CARTPAGREG"), acCartPagReg->value());
        rs.setValue(QStringLiteral("CARTCALDST"), acCartCalDst->value());
        rs.setValue(QStringLiteral("CARTCODEAN"), UtilFnc::ConvierteNulo(adcCodEAN->value()));
        rs.setValue(QStringLiteral("NARTCUPO"), UtilFnc::ConvierteNulo(ara.CupoV));
        rs.setValue(QStringLiteral("CARTCUPO"), codigoAcuerdo(ara.CodAcuV));
        rs.setValue(QStringLiteral("NARTOCUPO"), UtilFnc::ConvierteNulo(ara.CupoL));
        rs.setValue(QStringLiteral("CARTOCUPO"), codigoAcuerdo(ara.CodAcu));

        // Until this call the values are only set on rs, so an exception raised above it sends
        // nothing of the row.
        ItemWritersDb::EnviaFila(rs);
        rs.close();
        return true;
    } catch (...) {
        // The pending row is dropped before the error goes on. A failure of cancelBatch itself is
        // swallowed, so that the caller gets the first error and not one from the cleanup.
        if (rs.isOpen()) {
            try {
                rs.cancelBatch();
            } catch (...) {
            }
        }
        rethrowWithSource(QStringLiteral("FItem.Actualiza_ART"));
    }
}

// Only appends: it deletes no earlier SRG rows itself, which is why GrabaItem calls it after
// BorraComplement. The same holds for Actualiza_CPL and Actualiza_SBT.
bool FItem::Actualiza_SRG()
{
    return trapped(QStringLiteral("FItem.Actualiza_SRG"), [&] {
        const QString nart = gAraCall->Nart;
        // The rows are gathered in memory and handed over in one call, so an error while the list
        // is read comes before the first write.
        QList<Fila> filas;
        const int n = cuentaFilas(LVVen);
        for (int i = 0; i < n; ++i)
            filas.append({{QStringLiteral("ISRG"), Constantes::gIddtActual},
                          {QStringLiteral("NART"), nart},
                          {QStringLiteral("CSRG"), LVVen->topLevelItem(i)->text(0)}});
        ItemWritersDb::AgregaFilas(QStringLiteral("SRG"), filas);
        return true;
    });
}

bool FItem::Actualiza_CPL()
{
    return trapped(QStringLiteral("FItem.Actualiza_CPL"), [&] {
        const QString nart = gAraCall->Nart;
        QList<Fila> filas;
        const int n = cuentaFilas(LVInfAd);
        for (int i = 0; i < n; ++i) {
            // Code and amount come from the visible columns 0 and 1, but ICPLDIF comes from the
            // user data of column 0. FItemFilas keeps its row tags under that same role, so
            // tagging a row of this list would change what is stored as ICPLDIF.
            const QTreeWidgetItem *fila = LVInfAd->topLevelItem(i);
            filas.append({{QStringLiteral("NART"), nart},
                          {QStringLiteral("CCPL"), fila->text(0)},
                          {QStringLiteral("ICPL"), Constantes::gIddtActual},
                          {QStringLiteral("ICPLDIF"), fila->data(0, Qt::UserRole).toString()},
                          {QStringLiteral("MCPL"), fila->text(1)}});
        }
        ItemWritersDb::AgregaFilas(QStringLiteral("CPL"), filas);
        return true;
    });
}

// Writes one SBT row for each row of LVSItem, reading the cells by column position; moving a
// column of that list means changing the numbers here too. GrabaItem skips the call when the list
// is empty.
bool FItem::Actualiza_SBT()
{
    return trapped(QStringLiteral("FItem.Actualiza_SBT"), [&] {
        const QString nart = gAraCall->Nart;
        auto decimal = [](const QTreeWidgetItem *fila, int columna) {
            return Value(Catalogo::ConvierteDecimal(fila->text(columna)));
        };
        QList<Fila> filas;
        const int n = cuentaFilas(LVSItem);
        for (int i = 0; i < n; ++i) {
            const QTreeWidgetItem *fila = LVSItem->topLevelItem(i);
            Value especifica = Value::null();
            // The quantity belongs to the whole item, so the test gives the same answer for each
            // row: QSBTDE is either filled from column 3 in all of them or Null in all. Emptying
            // SufijosIng makes GrabaItem skip Actualiza_SBT_ITEM in step 13, so this writer has to
            // run before that step.
            if (!AcQartunde->value().toDecimal().isZero()) {
                especifica = decimal(fila, 3);
                // The specific quantities travel per sub-item: no item-level suffix row.
                gAraCall->SufijosIng.clear();
            }
            // Sub-items are numbered by their place in the list, from 1. Column 1 fills both the
            // declared and the available quantity: sub-items of 4 and 6 units store 4 and 6 as
            // available, while Actualiza_ART stores 0 as available on the item itself.
            filas.append({{QStringLiteral("IDDT"), Constantes::gIddtActual},
                          {QStringLiteral("NART"), nart},
                          {QStringLiteral("ISBT"), BatchFnc::NumeroSubitem(i + 1)},
                          {QStringLiteral("MSBTFOB"), decimal(fila, 2)},
                          {QStringLiteral("QSBTUNTDCL"), decimal(fila, 1)},
                          {QStringLiteral("QSBTUNTDSP"), decimal(fila, 1)},
                          {QStringLiteral("MSBTUNITAR"), decimal(fila, 0)},
                          {QStringLiteral("ISBTREF"), fila->text(5)},
                          {QStringLiteral("MSBTFOBDOL"), decimal(fila, 6)},
                          {QStringLiteral("QSBTVALST"), decimal(fila, 8)},
                          {QStringLiteral("QSBTUNTEST"), decimal(fila, 7)},
                          {QStringLiteral("CSBTSVL"), fila->text(10)},
                          {QStringLiteral("QSBTDE"), especifica},
                          {QStringLiteral("CSBTCODEAN"), UtilFnc::ConvierteNulo(fila->text(12))}});
        }
        ItemWritersDb::AgregaFilas(QStringLiteral("SBT"), filas);
        return true;
    });
}
