#pragma once

#include <QString>

// The login token of the fiscal-key sign-in, as the authentication site puts it in the end
// page's address: `token` (Base64 of the tokenZel XML) and `sign` (Base64 signature of the
// token's text by the site). Its values are read only once the signature is valid.
class TokenWebZel
{
public:
    QString CUIT() const { return m_cuit; }
    QString Cuil() const { return m_cuil; }
    QString TipoAgente() const { return m_tipoAgente; }
    QString TipoTarjeta() const { return m_tipoTarjeta; }

    QString TokenBase64() const { return m_tokenBase64; }
    void setTokenBase64(const QString &text) { m_tokenBase64 = text; }
    QString SignBase64() const { return m_signBase64; }
    void setSignBase64(const QString &text) { m_signBase64 = text; }

    // True when the token's signature is valid under the public key file and the token holds
    // its four elements. A True answer is kept; a False one checks again on the next read.
    // A token that is not Base64 answers False without a check. Raises when the signing
    // library cannot be created, or when a validly signed token is not the expected XML.
    bool FirmaValida(const QString &RutaPub);

    // The decoded token text (empty until a check decoded it).
    const QString &texto() const { return m_texto; }

private:
    void leeValores();

    QString m_cuit;
    QString m_cuil;
    QString m_tipoAgente;
    QString m_tipoTarjeta;
    QString m_tokenBase64;
    QString m_signBase64;
    QString m_texto;
    bool m_firmaValida = false;
};
