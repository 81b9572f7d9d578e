// Before the item form budgets or accepts an item: its locally bought inputs against the
// item's certificate, and its certificate lines against the central system.
#include "BatchFncCtc.h"

#include "BatchFncValida.h"
#include "CCtc.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "CtcFnc.h"
#include "CtcFncListas.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FItem.h"
#include "FItemFilas.h"
#include "Globals.h"
#include "ItemDb.h"
#include "StringTable.h"
#include "UtilFnc.h"

#include <QTreeWidget>

namespace {

// Two readings are tried in turn, parseLocale and then parseDot. Text that neither accepts counts
// as 0 instead of raising, so an unreadable quantity is left for the quantity rule to judge.
Decimal cantidadDeFila(const QTreeWidgetItem *fila, int columna)
{
    return Decimal::parseLocale(fila->text(columna).trimmed())
        .value_or(Decimal::parseDot(fila->text(columna).trimmed()).value_or(Decimal()));
}

void muestraErroresLista(FItem &form, int cadena)
{
    Dialogs::message(StringTable::text(cadena), form.windowTitle(), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, &form);
}

} // namespace

namespace BatchFnc {

// The rules run in a fixed order and the first broken one decides the number. pLinea is written
// only after the first three have passed, so a caller may use it only when the result is 0.
int ReglaInsumoPlaza(const QString &pCuit, const QString &pPosicion, const Decimal &pCantidad,
                     const CCtc &pCtc, std::shared_ptr<CInsumo> &pLinea)
{
    if (!Catalogo::ValidaCuit(pCuit))
        return 2003;
    // errText carries the validator's message number back as text, and is put back to 0 before the
    // next validator uses it.
    QString errText = QStringLiteral("0");
    if (!BatchFnc::ValidaPosicionNCM(pPosicion, errText))
        return errText.toInt();
    errText = QStringLiteral("0");
    if (!BatchFnc::ValidaQaficanc(pCantidad, errText))
        return errText.toInt();
    // When two lines of the certificate share a position, the earlier one is matched every time.
    pLinea = pCtc.Insumos().FindPosNcm(pPosicion);
    return pLinea ? 0 : 154;
}

// Quantities are added to whatever the lines already hold, so CalculoMinIns has to zero them
// before each run. A row of 10 checked twice without that reset would count as 20.
bool ValidaInsumosPlazaCtc(FItem &pForm, const QString &pFecha, const QString &pSubregimen,
                           CCtc &pCtc)
{
    try {
        if (!Catalogo::RequiereCtc(pFecha, pSubregimen))
            return true;
        bool conErrores = false;
        QTreeWidget &lista = *pForm.lVInsPlz;
        for (int i = 0; i < lista.topLevelItemCount(); ++i) {
            QTreeWidgetItem *fila = lista.topLevelItem(i);
            const Decimal cantidad = cantidadDeFila(fila, 3);
            // A row accepted in an earlier run is not checked again, but its quantity still
            // counts. Its line is found through the order number which that run left in column 4.
            if (FItemFilas::etiqueta(fila) == Constantes::gSi) {
                pCtc.Insumos().SumaCantUtil(qint16(fila->text(4).trimmed().toInt()), cantidad);
                continue;
            }
            std::shared_ptr<CInsumo> linea;
            const int numero = ReglaInsumoPlaza(fila->text(1), fila->text(2), cantidad, pCtc, linea);
            // The loop goes on after a failure, so one pass marks every failing row and a single
            // box follows at the end.
            if (numero != 0) {
                CtcFnc::MarcaErrorLista(fila, Catalogo::ObtieneMensaje(numero));
                conErrores = true;
                continue;
            }
            // The order number has to be in column 4 once the row carries the yes tag, because the
            // next run reads it from there.
            fila->setText(4, QString::number(linea->Orden));
            FItemFilas::limpiaRechazo(fila, 5);
            FItemFilas::ponEtiqueta(fila, Constantes::gSi);
            pCtc.Insumos().SumaCantUtil(linea->Orden, cantidad);
        }
        if (conErrores) {
            muestraErroresLista(pForm, 1095);
            return false;
        }
        return true;
    } catch (const std::exception &) {
        // An unexpected failure refuses quietly; the rows marked so far stay marked.
        return false;
    }
}

bool ValidaCtcItem(FItem &pForm, const QString &pPosicion, const QString &pUnidad)
{
    try {
        QString mensaje;
        if (!CtcFnc::VerifIngCtc(Constantes::gIddtActual, mensaje))
            return true;
        QTreeWidget &lista = *pForm.lVCtc;
        if (lista.topLevelItemCount() == 0) {
            Catalogo::MuestraError(152);
            pForm.AcICtc->SetFocus();
            return false;
        }
        QList<CtcFnc::LineaCtc> pedido;
        QList<CtcFnc::VerificacionCtc> respuesta;
        CtcFnc::CreaRsVerCtc(pedido, respuesta);
        // Only rows without the yes tag are asked about; when none is left, the service is not
        // called at all.
        for (int i = 0; i < lista.topLevelItemCount(); ++i) {
            const QTreeWidgetItem *fila = lista.topLevelItem(i);
            if (FItemFilas::etiqueta(fila) != Constantes::gSi)
                CtcFnc::AgregaRegVerCtc(fila->text(0), fila->text(1).trimmed().toInt(), pedido);
        }
        if (pedido.isEmpty())
            return true;
        QString msg;
        if (!CtcFnc::SrvSdVerCtc(ItemDb::ObtieneCuitImpExp(Constantes::gIddtActual), pPosicion,
                                 pUnidad, pedido, respuesta, msg))
            return false;
        // The result reads the other way round from the other checks here: true means that a line
        // was refused.
        if (CtcFnc::ActualizaListaCtc(respuesta, pForm)) {
            muestraErroresLista(pForm, 1092);
            return false;
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace BatchFnc
