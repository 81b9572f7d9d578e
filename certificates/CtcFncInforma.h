#pragma once

#include "CatalogoMensajes.h"
#include "Decimal.h"
#include "Dialogs.h"
#include "MensajeSrv.h"
#include "Screen.h"
#include "StringTable.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QString>

#include <cmath>
#include <memory>
#include <optional>

namespace CtcFnc {

// The busy pointer while a service runs.
class Reloj
{
public:
    Reloj() { Screen::setMousePointer(Screen::MousePointer::Busy); }
    ~Reloj() { Screen::setMousePointer(Screen::MousePointer::Default); }
    Reloj(const Reloj &) = delete;
    Reloj &operator=(const Reloj &) = delete;
};

// A failure of a certificate service: a critical box in the interactive mode (an empty error
// text), else the text handed back to the caller.
inline void InformaFalla(const QString &texto, const QString &titulo, QString &pMsg)
{
    if (ZelSrv::EsInteractivo(pMsg))
        Dialogs::message(texto, titulo, Dialogs::Icon::Critical);
    else
        pMsg = texto;
}

// Reply cells as numbers ("." as the decimal point); anything else is the type-mismatch error.
inline qint32 EnteroCelda(const QString &celda)
{
    bool ok = false;
    const qint32 numero = celda.trimmed().toInt(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
    return numero;
}

// A whole number kept in 16 bits: one that does not fit is the overflow error, never another
// number.
inline qint16 Entero16Celda(const QString &celda)
{
    const qint32 numero = EnteroCelda(celda);
    if (numero < -32768 || numero > 32767)
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return qint16(numero);
}

inline Decimal DecimalCelda(const QString &celda)
{
    const std::optional<Decimal> numero = Decimal::parseDot(celda.trimmed());
    if (!numero)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
    return *numero;
}

inline double RealCelda(const QString &celda)
{
    bool ok = false;
    const double numero = celda.trimmed().toDouble(&ok);
    // "nan" and "inf" read as numbers to the text reader, not to a percentage.
    if (!ok || !std::isfinite(numero))
        throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
    return numero;
}

// One call of a certificate service: `pon` fills the request grid, the reply's status is judged
// here ("" and "!OK" refuse, anything else answers) and `lee` reads the answer. Not sent:
// message 16 titled pTituloNoEnviado; refused: cell (0,1) titled with message 16 (message 16
// itself when the cell is blank); an error
// while reading: its description titled with text 145. Each shown or returned as InformaFalla
// does; False.
template <typename Pon, typename Lee>
bool PideServicio(const QString &pServicio, Pon &&pon, const QString &pTituloNoEnviado,
                  QString &pMsg, Lee &&lee)
{
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        pon(*msg);
        if (!ZelSrv::LlamaServicio(pServicio, msg, pMsg) || !msg) {
            InformaFalla(Catalogo::ObtieneMensaje(16), pTituloNoEnviado, pMsg);
            return false;
        }
        const QString estado = msg->Celda(0, 0);
        if (estado.isEmpty() || estado == u"!OK") {
            // A refusal without a text still says that the service failed.
            const QString texto = msg->Celda(0, 1);
            InformaFalla(texto.trimmed().isEmpty() ? Catalogo::ObtieneMensaje(16) : texto,
                         Catalogo::ObtieneMensaje(16), pMsg);
            return false;
        }
        lee(*msg);
        return true;
    } catch (const ZelError &e) {
        InformaFalla(e.description(), StringTable::text(145), pMsg);
        return false;
    }
}

} // namespace CtcFnc
