// The percentage field and list layout of the manual liquidation windows.
#include "LManCampos.h"

#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Entrel.h"
#include "Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace LManCampos {

// keyCode works in both directions: an accepted key returns untouched, and a refused one is
// overwritten with 0, which is how the caller learns that it was dropped.
void FiltraPorcentaje(qint16 &keyCode)
{
    if (keyCode == 13 || keyCode == 8 || keyCode == '*' || keyCode == ',' || keyCode == '.')
        return;
    if (keyCode >= '0' && keyCode <= '9')
        return;
    keyCode = 0;
    QApplication::beep();
}

bool EsNumero(const QString &pTexto)
{
    // Blank text is ruled out before parsing, so a field holding just spaces is not a number.
    return !pTexto.trimmed().isEmpty() && Decimal::parseLocale(pTexto).has_value();
}

bool ValidaPorcentaje(Entrel &pCampo)
{
    QString texto = pCampo.text();
    // The dot is read as a decimal comma, so "12.5" is checked as "12,5".
    texto.replace(u'.', u',');
    if (EsNumero(texto)) {
        texto = Catalogo::ConvierteDecimal(texto).toLocaleString();
    } else if (!texto.isEmpty() && texto != u"*") {
        Catalogo::MuestraError(9145);
        return false;
    }
    // The comparison is with the field's own text, so a replaced dot counts as a change, while
    // text already in final form is not set again.
    if (texto != pCampo.text())
        pCampo.setText(texto);
    if (EsNumero(texto)) {
        const Decimal v = Catalogo::ConvierteDecimal(texto);
        // Both ends are excluded: "99,99" passes, "0" and "100" give 2301. "*" and the empty text
        // never get here because EsNumero refuses them.
        if (v.sign() <= 0 || v >= Decimal(100)) {
            Catalogo::MuestraError(2301);
            return false;
        }
    }
    return true;
}

void Columnas(QTreeWidget &pLista, const QStringList &pTitulos, const QList<int> &pAnchos,
              const QList<int> &pDerecha)
{
    pLista.setColumnCount(int(pTitulos.size()));
    pLista.setHeaderLabels(pTitulos);
    for (int c = 0; c < pTitulos.size(); ++c) {
        // QList::value gives 0 beyond the end of the list, so a caption without a width is hidden,
        // just like one whose width is 0.
        const int ancho = pAnchos.value(c);
        if (ancho == 0)
            pLista.setColumnHidden(c, true);
        else
            pLista.setColumnWidth(c, Twips::toPixels(ancho));
        if (pDerecha.contains(c))
            pLista.headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

QTreeWidgetItem *FilaSeleccionada(const QTreeWidget &pLista)
{
    QTreeWidgetItem *fila = pLista.currentItem();
    return fila && fila->isSelected() ? fila : nullptr;
}

} // namespace LManCampos
