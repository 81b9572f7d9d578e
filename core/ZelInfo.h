#pragma once

#include <QString>

class QWidget;

// The installation identifier and the user type, read from the customs connection control of
// the main window anew at each call.
namespace ZelInfo {

// What ZelInfo reads of the customs connection control (its members 5 and 10).
class Control
{
public:
    virtual ~Control() = default;
    virtual QString IdInstalacion() = 0;
    virtual QString TipoUsuario() = 0;
};

// The main window installs its control and itself, the owner of the fatal error window;
// nullptr removes them. ZelInfo does not own the control.
void setControl(Control *control, QWidget *mainWindow = nullptr);

// The installation identifier. A failure, also a missing control, reaches the caller.
QString GetZelId(bool unused = false);
// The user type. A failure is fatal: the program ends through Catalogo::TrataErrorFatal.
QString GetZelTipo();
// The text followed by the installation identifier; "" when the identifier is empty.
QString AgregaZelId(const QString &texto);

} // namespace ZelInfo
