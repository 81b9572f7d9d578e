// What the header-field validators share.
#include "FCaratulaValidaComun.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "StringTable.h"
#include "Value.h"
#include "ZelError.h"

namespace LeeArchivo::Valida {

void rehusa(int numero, bool &rechazo, CaratulaForm *form, QString &mensaje, const QString &sufijo)
{
    // Set first and in every case: a caller with neither a form nor a message text still learns of
    // the refusal.
    rechazo = true;
    if (form)
        Catalogo::MuestraError(numero, sufijo);
    else if (!mensaje.isEmpty())
        mensaje = Catalogo::ObtieneMensaje(numero, sufijo);
}

void rehusaTexto(int texto, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    rechazo = true;
    // A plain box: the import's log of the file being read is none of the form's business.
    if (form)
        Dialogs::message(StringTable::text(texto), StringTable::text(303), Dialogs::Icon::Critical);
    else if (!mensaje.isEmpty())
        mensaje = StringTable::text(texto);
}

void falla(const std::exception &error, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    rechazo = true;
    // Number and text for a plain standard exception; a ZelError replaces both below.
    int numero = ZelError::UnexpectedNumber;
    QString descripcion = QString::fromUtf8(error.what());
    // The cast to a pointer gives null for any other exception instead of throwing, so this
    // function handles them all.
    if (const auto *e = dynamic_cast<const ZelError *>(&error)) {
        numero = e->number();
        descripcion = e->description();
    }
    if (form)
        Dialogs::message(QStringLiteral("Error [%1]: %2").arg(numero).arg(descripcion),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical);
    else if (!mensaje.isEmpty())
        mensaje = QStringLiteral("[%1] - %2").arg(numero).arg(descripcion);
}

std::optional<Decimal> numeroDe(const Value &valor)
{
    if (valor.isNumeric())
        return valor.toDecimal();
    // A value that is neither numeric nor text gives no number, so the caller can tell it from a
    // real 0.
    if (valor.type() != Value::Type::Text)
        return std::nullopt;
    const QString texto = valor.toText().trimmed();
    // The locale's reading goes first and the dot is tried only when it fails, so a text that both
    // could read takes the meaning of the locale.
    if (auto n = Decimal::parseLocale(texto))
        return n;
    return Decimal::parseDot(texto);
}

bool vacioSinRevisar(bool vacio, CaratulaForm *form, const char *campo)
{
    // Use 0 is mandatory, 1 a mandatory amount.
    return vacio && !(form && form->fieldUse(QString::fromLatin1(campo)) < 2);
}

bool ValidoALaFecha(const char *tabla, const char *columna, const QString &codigo,
                    const char *desde, const char *hasta)
{
    // The operation date is used instead of today's, so a code is judged by the same day as the
    // lists offered for it.
    QString fecha = Inicio::gDataBase->OperDate();
    return Inicio::gDataBase->ValidaRefSimple(
        QString::fromLatin1(tabla), QString::fromLatin1(columna), codigo, fecha,
        QString::fromLatin1(desde), QString::fromLatin1(hasta));
}

} // namespace LeeArchivo::Valida
