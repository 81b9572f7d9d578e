// The documents-to-present work file of the total validation run.
#include "DocsPresup.h"

#include "CAraCall.h"
#include "CDataBase.h"
#include "Globals.h"
#include "Quelob.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QFileInfo>
#include <QTreeWidget>

namespace BatchFnc {

namespace {

const QString NombreArchivo = QStringLiteral("PRESUPDOC.ZEL");

// The work file's path. The name is fixed and a link is refused: the file is written through
// a new file renamed over the old, which would otherwise land where the link points.
QString rutaDocs()
{
    const QString ruta = Constantes::gArchivoPresupDoc;
    const QFileInfo info(ruta);
    // Only the last part of the path is compared, and without regard to case: a path ending in
    // "presupdoc.zel" passes, one ending in "otro.zel" raises 75.
    if (ruta.isEmpty() || info.fileName().compare(NombreArchivo, Qt::CaseInsensitive) != 0)
        throw ZelError(75,
                       QStringLiteral("'%1' no es el archivo de documentos de la carpeta de "
                                      "trabajo.")
                           .arg(ruta),
                       QStringLiteral("Zel"));
    if (info.isSymLink())
        throw ZelError(
            75, QStringLiteral("El archivo de documentos '%1' es un enlace: no se usa.").arg(ruta),
            QStringLiteral("Zel"));
    return ruta;
}

// The row set for a file that does not exist yet. The fields have to be there before open, and
// their names are the ones GuardaDocsPresup sets and CargaListaDocumentos reads; an existing file
// brings its own columns instead.
Recordset docsVacio()
{
    Recordset rs;
    rs.appendField(QStringLiteral("NART"), AdType::Integer);
    rs.appendField(QStringLiteral("NARTEXT"), AdType::BSTR, 10);
    rs.appendField(QStringLiteral("DOCUMENTO"), AdType::BSTR, 50);
    rs.appendField(QStringLiteral("DESCRIP"), AdType::BSTR, 100);
    rs.appendField(QStringLiteral("TAG"), AdType::BSTR, 50);
    rs.appendField(QStringLiteral("PRESENCIA"), AdType::BSTR, 10);
    rs.appendField(QStringLiteral("REFERENCIA"), AdType::BSTR, 20);
    rs.appendField(QStringLiteral("RTAARA"), AdType::BSTR, 10);
    rs.open();
    return rs;
}

QString campoDocs(const Recordset &rs, const char *campo)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(campo)));
}

} // namespace

Recordset AbreDocsPresup()
{
    return Recordset::openFile(rutaDocs());
}

void GuardaArchivoDocs(const Recordset &pRs)
{
    pRs.save(rutaDocs());
}

void DescripcionDocumento(const QString &pCodigo, QString &pDescripcion, QString &pMomento)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    Recordset rs;
    if (db.ValidaRef(QStringLiteral("DOC"), QStringLiteral("CDOC"), pCodigo, fecha,
                     QStringLiteral("DDOCINI"), QStringLiteral("DDOCFIN"), rs)) {
        pDescripcion = campoDocs(rs, "ldocdesc");
        // The row holds the moment as a code, which is looked up in the DOCMOM list; the other
        // branch takes an entry of the same list by its position.
        pMomento = db.NatLNat(QStringLiteral("DOCMOM"), campoDocs(rs, "cdocmom"));
    } else {
        pDescripcion = StringTable::text(720);
        pMomento = db.PtrLNat(QStringLiteral("DOCMOM"), 1);
    }
}

void DatosDocumento(const QString &pNart, const QString &pCodigo, QString &pDescripcion,
                    QString &pMomento, QString &pPresencia, QString &pReferencia)
{
    DescripcionDocumento(pCodigo, pDescripcion, pMomento);
    // Cleared first because nothing below writes them when the declaration has no DVD row, and the
    // caller would keep the values of another document.
    pPresencia.clear();
    pReferencia.clear();
    Recordset rs;
    // With several DVD rows for one document only the first by LDVDREFDOC counts: of the
    // references "B2" and "A7", "A7" is returned.
    if (Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT * FROM DVD WHERE IDVD = ? AND NART = ? AND CDVDDOC = ? "
                           "ORDER BY LDVDREFDOC"),
            {Constantes::gIddtActual, pNart, pCodigo}, rs)) {
        pPresencia = campoDocs(rs, "CDVDPRSDOC");
        pReferencia = campoDocs(rs, "LDVDREFDOC");
    }
}

bool GuardaDocsPresup(CAraCall &pAra)
{
    return trapped(QStringLiteral("BatchFnc.GuardaDocsPresup"), [&] {
        const QString ruta = rutaDocs();
        const bool existe = QFileInfo::exists(ruta);
        // An item without documents would write the file back as it was read, synced to disk:
        // for each item of a run that was most of what storing its documents cost.
        if (existe && pAra.Documentos()->Cantidad() == 0)
            return true;
        // A first item without documents also gets here when there is no file, and the empty set
        // is then saved, so that TieneDocs later finds a file to open.
        Recordset rs = existe ? Recordset::openFile(ruta) : docsVacio();
        for (const QuelobItemRef &doc : *pAra.Documentos()) {
            QString descripcion, momento, presencia, referencia;
            DatosDocumento(pAra.Nart, doc->Clave(), descripcion, momento, presencia, referencia);
            // The comparison is exact and comes after DatosDocumento, so it overrides the stored
            // presence. An answer such as "si" in small letters changes nothing.
            if (doc->Valor() == u"SI")
                presencia = Constantes::gSi;
            else if (doc->Valor() == u"NO")
                presencia = Constantes::gNo;
            rs.addNew();
            // Stored as a number, so "0012" becomes 12; TieneDocs converts its item in the same
            // way before it filters.
            rs.setValue(QStringLiteral("NART"), Value(pAra.Nart.toInt()));
            rs.setValue(QStringLiteral("NARTEXT"), pAra.nartext);
            rs.setValue(QStringLiteral("DOCUMENTO"), descripcion);
            rs.setValue(QStringLiteral("DESCRIP"), momento);
            rs.setValue(QStringLiteral("TAG"), doc->Clave());
            rs.setValue(QStringLiteral("PRESENCIA"), presencia);
            // The reference stored in the declaration goes before the text that came with the
            // document.
            rs.setValue(QStringLiteral("REFERENCIA"),
                        referencia.isEmpty() ? doc->Texto() : referencia);
            rs.setValue(QStringLiteral("RTAARA"), doc->Valor());
            rs.update();
            rs.updateBatch();
        }
        // The file is written once, after the last document; if one of them raises, this save is
        // not reached.
        rs.save(ruta);
        return true;
    });
}

bool CargaListaDocumentos(Recordset &pRs, QTreeWidget *pLista)
{
    try {
        for (; !pRs.eof(); pRs.moveNext()) {
            // The list is the parent of each new row, which adds the row at its end and makes the
            // list its owner, so nothing is deleted here.
            auto *fila = new QTreeWidgetItem(
                pLista, QStringList{campoDocs(pRs, "DOCUMENTO"), campoDocs(pRs, "DESCRIP"),
                                    campoDocs(pRs, "PRESENCIA"), campoDocs(pRs, "REFERENCIA"),
                                    campoDocs(pRs, "RTAARA")});
            // The document code is not shown in any column; it travels hidden in the first one, so
            // that a chosen row can be traced back to its document.
            fila->setData(0, Qt::UserRole, campoDocs(pRs, "TAG"));
        }
        pLista->viewport()->update();
        if (pLista->topLevelItemCount() > 0) {
            pLista->setCurrentItem(pLista->topLevelItem(0));
            pLista->topLevelItem(0)->setSelected(true);
        }
        return true;
    } catch (const std::exception &) {
        // Rows added before the error stay in the list.
        return false;
    }
}

bool TieneDocs(const QString &pNart)
{
    return trapped(QStringLiteral("BatchFnc.TieneDocs"), [&] {
        Recordset rs = AbreDocsPresup();
        if (rs.recordCount() == 0)
            return false;
        // The filter narrows what recordCount counts, so the second count is that of the item's
        // rows alone.
        rs.setFilter(QStringLiteral("NART = %1").arg(pNart.toInt()));
        return rs.recordCount() > 0;
    });
}

} // namespace BatchFnc
