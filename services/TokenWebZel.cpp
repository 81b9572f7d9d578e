/*
 * Decodes a base64 token, has an external component verify its signature, and then reads the card
 * holder's fields from its XML. FirmaValida runs these steps in that order and remembers success
 * in m_firmaValida, so the fields are filled only after the signature was accepted. A refused
 * token returns false, while a component failure or an unusable document raises ZelError.
 */
#include "TokenWebZel.h"

#include "ComponentFactory.h"
#include "Cp1252.h"
#include "ZelError.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <map>

namespace {

const QString Fuente = QStringLiteral("TokenWebZel.FirmaValida");

// The view points into the QString's own buffer, so it must not outlive or survive a change of
// that string.
std::u16string_view units(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

// salida of VerifySign; raises when the class cannot be created or the call fails.
std::int32_t verifySign(const QString &texto, const QString &firma, const QString &rutaPub)
{
    com::HRESULT creado = com::E_FAIL;
    const com::ComPtr<lacrum::Iversign> versign =
        Components::create<lacrum::Iversign>(lacrum::CLSID_versign, &creado);
    if (!versign) {
        // This texto is the error message and hides the parameter. The cast to unsigned makes
        // -2147221164 print as 80040154 instead of a negative number.
        QString texto = QStringLiteral("No se puede crear el componente de firma (0x%1).")
                            .arg(quint32(creado), 8, 16, QLatin1Char('0'));
        if (creado == com::REGDB_E_READREGDB)
            texto += u' ' + Components::registryProblem();
        throw ZelError(429, texto.trimmed(), Fuente);
    }
    com::Bstr text(units(texto)), sign(units(firma)), key(units(rutaPub));
    std::int32_t salida = 0;
    const com::HRESULT hr = versign->VerifySign(text.address(), sign.address(), key.address(),
                                                &salida);
    // hr tells whether the call ran and salida carries the verdict, so a failed call is not
    // mistaken for a bad signature.
    if (!com::succeeded(hr))
        throw ZelError(hr, QStringLiteral("Falla al verificar la firma."), Fuente);
    return salida;
}

} // namespace

bool TokenWebZel::FirmaValida(const QString &RutaPub)
{
    // After one success RutaPub is no longer looked at. A false result or an exception is not
    // remembered, and the next call starts again.
    if (m_firmaValida)
        return true;
    // Strict: a text with other characters is no token, and nothing of it is checked.
    const QByteArray latin = m_tokenBase64.toLatin1();
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        latin, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // Empty input decodes without error, so it is excluded separately.
    const bool base64 = !latin.isEmpty() && decoded;
    m_texto = base64 ? QString::fromStdU16String(Cp1252::toUtf16(std::string_view(
                           decoded.decoded.constData(), std::size_t(decoded.decoded.size()))))
                     : QString();
    if (!base64)
        return false;
    if (verifySign(m_texto, m_signBase64, RutaPub) != 1)
        return false;
    // Runs before the flag is set: if a field is missing, the exception leaves the token not yet
    // valid.
    leeValores();
    m_firmaValida = true;
    return true;
}

void TokenWebZel::leeValores()
{
    QXmlStreamReader xml(m_texto);
    std::map<QString, QString> valores;
    if (!xml.readNextStartElement() || xml.name() != u"tokenZel")
        throw ZelError(ZelError::UnexpectedNumber, QStringLiteral("El token no es un documento tokenZel."), Fuente);
    while (xml.readNextStartElement()) {
        const QString nombre = xml.name().toString();
        // Also consumes the closing tag, which puts the reader in place for the next sibling.
        const QString valor = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        valores.emplace(nombre, valor); // the first of a name, as a selection by name finds
    }
    // The loop ends the same way at the root's end and on malformed XML; this tells them apart.
    if (xml.hasError())
        throw ZelError(-2147467259,
                       QStringLiteral("El token no es XML válido: %1").arg(xml.errorString()), Fuente);
    const auto valor = [&](const char *nombre) {
        const auto it = valores.find(QString::fromLatin1(nombre));
        if (it == valores.end())
            throw ZelError(91, QStringLiteral("Falta el elemento %1 del token.")
                                   .arg(QString::fromLatin1(nombre)),
                           Fuente);
        return it->second;
    };
    // All four are looked up before any member is assigned, so a missing element leaves the
    // members unchanged. An element that is present but empty is accepted.
    const QString cuit = valor("cuit"), cuil = valor("cuil"), tage = valor("tage"),
                  tipo = valor("tipoTarjeta");
    m_cuit = cuit;
    m_cuil = cuil;
    m_tipoAgente = tage;
    m_tipoTarjeta = tipo;
}
