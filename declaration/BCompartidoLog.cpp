#include "BCompartidoLog.h"

#include "Globals.h"
#include "Recordset.h"

#include <QFileInfo>

namespace BCompartido {

void GrabaErrorLog(const QString &pId, const QString &pOperac, const QString &pErrNro,
                   const QString &pErrDesc, const QString &pCarpeta, const QString &pArchivo)
{
    QString ruta = (pCarpeta + pArchivo).trimmed();
    if (ruta.isEmpty())
        ruta = Constantes::gArchivoBatchLog;

    Recordset rs;
    if (QFileInfo::exists(ruta)) {
        rs = Recordset::openFile(ruta);
    } else {
        rs.appendField(QStringLiteral("ID"), AdType::BSTR, 16);
        rs.appendField(QStringLiteral("OPERAC"), AdType::BSTR, 50);
        rs.appendField(QStringLiteral("ERRNRO"), AdType::BSTR, 6);
        rs.appendField(QStringLiteral("ERRDESC"), AdType::BSTR, 150);
        rs.open();
    }
    const qsizetype barra = pId.indexOf(u'|');
    rs.addNew();
    rs.setValue(QStringLiteral("ID"), barra < 0 ? pId : pId.left(barra));
    rs.setValue(QStringLiteral("OPERAC"), pOperac);
    rs.setValue(QStringLiteral("ERRNRO"), pErrNro);
    rs.setValue(QStringLiteral("ERRDESC"), pErrDesc);
    rs.update();
    rs.updateBatch();
    // Written to a temporary file and renamed over the log.
    rs.save(ruta);
}

QString TextoAntesDeBarra(const QString &pTexto)
{
    const qsizetype barra = pTexto.indexOf(u'|');
    if (barra <= 0)
        return QString();
    qsizetype inicio = barra;
    while (inicio > 0 && pTexto[inicio - 1] != u'\r' && pTexto[inicio - 1] != u'\n')
        --inicio;
    return pTexto.mid(inicio, barra - inicio);
}

} // namespace BCompartido
