// The document lists of a budgeted item: writing a row back and the completeness check.
#include "BatchFncDocumentos.h"

#include "CatalogoMensajes.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Quelob.h"
#include "ZelError.h"

#include <QTreeWidget>

namespace {

// AgregaDocumentoLista writes and DocsCompletos reads through these four indexes, so a column
// moved in the list has to be moved here too. Column 0 has no constant: it carries the description
// and, as user data, the code.
constexpr int ColMomento = 1;
constexpr int ColPresencia = 2;
constexpr int ColReferencia = 3;
constexpr int ColRespuesta = 4;

} // namespace

namespace BatchFnc {

QString CodigoDocumento(const QTreeWidgetItem *pFila)
{
    return pFila->data(0, Qt::UserRole).toString();
}

void AgregaDocumentoLista(QTreeWidget *pLista, const QString &pTexto, const QString &pMomento,
                          const QString &pPresencia, const QString &pReferencia,
                          const QString &pRespuesta, const QString &pCodigo)
{
    QTreeWidgetItem *fila = nullptr;
    // The scan ends at the first match, so if two rows carried the same code only the upper one
    // would be rewritten.
    for (int i = 0; i < pLista->topLevelItemCount() && !fila; ++i)
        if (CodigoDocumento(pLista->topLevelItem(i)) == pCodigo)
            fila = pLista->topLevelItem(i);
    // Building the row with the list as parent appends it and hands its ownership to the list, so
    // nothing here deletes it.
    if (!fila)
        fila = new QTreeWidgetItem(pLista, QStringList{pTexto});
    fila->setText(ColMomento, pMomento);
    fila->setText(ColPresencia, pPresencia);
    fila->setText(ColReferencia, pReferencia);
    fila->setText(ColRespuesta, pRespuesta);
    // A new row needs its code stored here, or the next call for the same document would not find
    // it and would add a second row.
    fila->setData(0, Qt::UserRole, pCodigo);
    pLista->viewport()->update();
}

bool DocsCompletos(QTreeWidget *pLista)
{
    // An empty list has no row to fail and counts as complete.
    return trapped(QStringLiteral("BatchFnc.DocsCompletos"), [&] {
        for (int i = 0; i < pLista->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *fila = pLista->topLevelItem(i);
            const QString presencia = fila->text(ColPresencia);
            int error = 0;
            // The order matters: once this test has passed, presence is either yes or no, so the
            // last branch deals with "no" alone. A present document with a reference therefore
            // passes without DocObligatorio being asked, and an absent one is judged by its code
            // and the answer in column 4.
            if (presencia != Constantes::gSi && presencia != Constantes::gNo)
                error = 2151;
            else if (presencia == Constantes::gSi && fila->text(ColReferencia).isEmpty())
                error = 1013;
            else if (presencia != Constantes::gSi &&
                     ItemDb::DocObligatorio(QuelobItem(CodigoDocumento(fila),
                                                       fila->text(ColRespuesta), QString())))
                error = 2230;
            if (error != 0)
                throw ZelError(error,
                               fila->text(0) + QStringLiteral(" - ") +
                                   Catalogo::ObtieneTextoMensaje(error),
                               QStringLiteral("DocsCompletos"));
        }
        return true;
    });
}

} // namespace BatchFnc
