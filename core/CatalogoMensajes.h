#pragma once

#include "Value.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class ZelError;

// Numbered messages of table ERR, the error and warning boxes, the description window and
// the two fatal handlers that end the program after an unexpected failure.
namespace Catalogo {

// "<n> - <ERR.MENSAJE><suffix>", or text 109 + "(<n>)" when ERR lacks the number (the
// caller's suffix is then emptied). A failure gives "Error: <n> (<description>)"; nothing is
// raised. texto, when given, receives the bare MENSAJE of a row found.
QString ObtieneMensaje(int numero, QString &sufijo, QString *texto = nullptr);
QString ObtieneMensaje(int numero, const QString &sufijo = QString(), QString *texto = nullptr);

// The bare MENSAJE, or text 109 + "(<n>)". Failures reach the caller.
QString ObtieneTextoMensaje(int numero);

// The composed message in a box with the critical icon, titled text 100 + " - Error".
void MuestraError(int numero, QString &sufijo);
void MuestraError(int numero, const QString &sufijo = QString());
// The same with the information icon, titled text 100 + " - Advertencia".
void MuestraAdvertencia(int numero, QString &sufijo);
void MuestraAdvertencia(int numero, const QString &sufijo = QString());

// A long text, read only, in the description window under the caption, owned by the parent;
// returns when the user has closed it. The window belongs to a later subsystem, which
// installs how it is shown.
void MuestraDescripcion(const QString &texto, const QString &caption, QWidget *parent);
using DescripcionWindow =
    std::function<void(const QString &texto, const QString &caption, QWidget *parent)>;
DescripcionWindow setDescripcionWindow(DescripcionWindow window);

// The fatal handlers: error window with the full detail, "DbgError.dbg", every window
// unloaded, (application handler only) the database disconnected, then the program ends
// through ExitHook. They never return, also when the log cannot be written. Passwords and
// connection secrets are masked in the window and the log.
//
// Inside a catch block: the pending error is the exception being handled.
[[noreturn]] void TrataErrorFatal(const QString &procedimiento, QWidget *parent,
                                  const QList<Value> &parametros);
[[noreturn]] void TrataErrorFatal(const ZelError &error, const QString &procedimiento,
                                  QWidget *parent, const QList<Value> &parametros);
// The data-layer handler (note the order of the first two arguments): the detail lists the
// errors the database reported; the connection is left open.
[[noreturn]] void TrataErrorDatos(QWidget *parent, const QString &procedimiento,
                                  const QList<Value> &parametros);
[[noreturn]] void TrataErrorDatos(const ZelError &error, QWidget *parent,
                                  const QString &procedimiento, const QList<Value> &parametros);

// The text with passwords and connection secrets masked: what the fatal handlers show and log.
QString maskSecrets(const QString &text);

} // namespace Catalogo
