// The certificate lists of the forms that check certificate lines.
#include "CtcFncListas.h"

#include "CtcFnc.h"
#include "FItemFilas.h"
#include "Globals.h"
#include "ZelError.h"

#include <QTreeWidget>

namespace {

// Finds the list by object name anywhere below the form. A form without a tree widget of that name
// raises error 438, so the callers never handle a null list.
QTreeWidget &listaCtc(QWidget &form)
{
    auto *lista = form.findChild<QTreeWidget *>(QStringLiteral("lVCtc"));
    if (!lista)
        throw ZelError(438, QStringLiteral("El objeto no admite esta propiedad o método"),
                       QStringLiteral("Zel"));
    return *lista;
}

} // namespace

namespace CtcFnc {

qint32 BuscaItemCtc(const QString &pIctc, qint32 pNlins, QWidget &pForm)
{
    const QTreeWidget &lista = listaCtc(pForm);
    const qint32 filas = lista.topLevelItemCount();
    for (qint32 i = 0; i < filas; ++i) {
        const QTreeWidgetItem *fila = lista.topLevelItem(i);
        if (fila->text(1).trimmed().toInt() == pNlins && fila->text(0) == pIctc)
            return i + 1;
    }
    // One past the last position, as with 5 rows and no match: the result is 6, and
    // ActualizaListaCtc then asks for index 5, which gives a null row.
    return filas + 1;
}

void MarcaErrorCtc(QTreeWidgetItem *pItem, const QString &pMsg)
{
    FItemFilas::marcaRechazo(pItem, 4, pMsg);
}

void MarcaErrorLista(QTreeWidgetItem *pItem, const QString &pMsg)
{
    FItemFilas::marcaRechazo(pItem, 5, pMsg);
}

// Rows are applied one at a time, so when a reply row matches nothing the error leaves the earlier
// rows already updated.
bool ActualizaListaCtc(const QList<VerificacionCtc> &pRsOut, QWidget &pForm)
{
    QTreeWidget &lista = listaCtc(pForm);
    bool rechazos = false;
    for (const VerificacionCtc &linea : pRsOut) {
        QTreeWidgetItem *fila = lista.topLevelItem(BuscaItemCtc(linea.C1, linea.C2, pForm) - 1);
        if (!fila)
            throw ZelError(35600, QStringLiteral("Índice fuera de los límites"),
                           QStringLiteral("Zel"));
        if (linea.OK != u"OK") {
            MarcaErrorCtc(fila, linea.OK);
            rechazos = true;
        } else {
            fila->setText(2, QString::number(linea.C3));
            // The residue percentage is shown with two decimal places.
            fila->setText(3, linea.C4.format(2));
            FItemFilas::limpiaRechazo(fila, 4);
            FItemFilas::ponEtiqueta(fila, Constantes::gSi);
        }
    }
    return rechazos;
}

} // namespace CtcFnc
