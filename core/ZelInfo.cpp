/*
 * Answers questions about the installation by asking the control object that setControl registers
 * beforehand. Without one, any query raises error 91, which GetZelTipo hands to the fatal-error
 * handler and GetZelId lets through.
 */
#include "ZelInfo.h"

#include "CatalogoMensajes.h"
#include "ZelError.h"

namespace ZelInfo {
namespace {

struct Installed
{
    Control *control = nullptr;
    QWidget *mainWindow = nullptr;
};

Installed &installed()
{
    static Installed slot;
    return slot;
}

Control &control()
{
    if (!installed().control)
        throw ZelError(91, QStringLiteral("Variable de objeto o bloque With no establecida"),
                       QStringLiteral("Zel"));
    return *installed().control;
}

} // namespace

void setControl(Control *c, QWidget *mainWindow)
{
    // Only the pointers are kept, so both objects must stay alive while installed.
    installed() = Installed{c, mainWindow};
}

QString GetZelId(bool)
{
    return control().IdInstalacion();
}

QString GetZelTipo()
{
    try {
        return control().TipoUsuario();
    } catch (...) {
        Catalogo::TrataErrorFatal(QStringLiteral("GetZelTipo"), installed().mainWindow,
                                  {QString()});
    }
}

QString AgregaZelId(const QString &texto)
{
    const QString id = GetZelId();
    // An empty id discards texto as well: the result is "", not the bare text.
    return id.isEmpty() ? QString() : texto + id;
}

} // namespace ZelInfo
