#include "ZelSrvControles.h"

#include "CatalogoServidor.h"
#include "Globals.h"
#include "Mandro.h"
#include "Registry.h"
#include "Tarvel.h"
#include "ZelInfo.h"

#include <QDir>
#include <QFileInfo>

namespace ZelSrv {
namespace {

// The setting "DEBUG", or "N" for an installation that may not switch the trace on.
QString debugValue()
{
    const QString value = Registry::RegGetDebug(Constantes::gAplicacion);
    const QString id = ZelInfo::GetZelId();
    for (const char16_t *listed : InstalacionesConTraza) {
        if (id == QStringView(listed))
            return value;
    }
    return QStringLiteral("N");
}

// True when the value, read as a file-search pattern, matches an existing file. A folder
// counts only when written with a trailing separator and holding a file.
bool matchesAFile(const QString &pattern)
{
    QString path = pattern;
    path.replace(u'\\', u'/');
    if (path.endsWith(u'/'))
        return !QDir(path).entryList(QDir::Files).isEmpty();
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.contains(u'*') || name.contains(u'?'))
        return !QDir(info.path()).entryList({name}, QDir::Files).isEmpty();
    return info.isFile();
}

} // namespace

bool ConfiguraArancel(Tarvel &pArancel, QString &pErrText)
{
    QString host;
    QString instancia;
    QString port;
    if (!Catalogo::ObtieneServidor(QStringLiteral("arasrv"), host, instancia, port, pErrText))
        return false;
    pArancel.Limpia();
    pArancel.setServer(host);
    pArancel.setPort(port);
    pArancel.setOnline(true);
    pArancel.setMode(0);
    const QString debug = debugValue();
    const bool on = !debug.isEmpty() && debug != u"N" && matchesAFile(debug);
    pArancel.setDebug(on);
    pArancel.setDebugPath(on ? debug : QString());
    return true;
}

bool ConfiguraLiqManual(Mandro &pLiqManual, QString &pErrText)
{
    QString host;
    QString instancia;
    QString port;
    if (!Catalogo::ObtieneServidor(QStringLiteral("mandro"), host, instancia, port, pErrText))
        return false;
    pLiqManual.setServer(host);
    pLiqManual.setService(QStringLiteral("mandro_shadow"));
    const QString debug = debugValue();
    // Unlike the tariff control, the path is not checked.
    const bool on = !debug.isEmpty() && debug != u"N";
    pLiqManual.setDebug(on);
    pLiqManual.setDebugPath(on ? debug : QString());
    return true;
}

} // namespace ZelSrv
