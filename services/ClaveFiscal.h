#pragma once

#include <QString>

#include <optional>

// The fiscal-key sign-in without its browser: which pages of the authentication site the
// window shows, what it does when a page has completed, and the login token of the end page.
// The window (FConexionLDAP) feeds it the addresses and texts the browser gives.
class ClaveFiscal
{
public:
    // What a completed document asks of the window.
    enum class Pagina {
        Fin,    // the end page: hide, FinDeIngreso with the query, unload
        Inicio, // the start page itself: look for the refusal in its text
        Otra,   // any other page of the site
        Nada,   // no start page known: nothing to do
    };

    // The start and end pages of the card type (Inicio::gTipoTarjeta) from table URLZEL;
    // both stay empty when it has no row. A page on the host "(VELNA)" is on the
    // central system of this workstation (Catalogo::DireccionCentral).
    void ObtienePaginas();
    void setPaginas(const QString &inicio, const QString &fin)
    {
        m_inicio = inicio;
        m_fin = fin;
    }
    // Why the start page cannot be asked of the browser, which would show an empty page as if
    // it had loaded one: none for the card type, or an address that does not parse (the
    // central system's address, or the row's own). Empty when it can be tried.
    QString motivoSinInicio() const;
    const QString &paginaInicio() const { return m_inicio; }
    const QString &paginaFin() const { return m_fin; }

    // The completed address: the end page is recognised in any letter case anywhere before
    // the "?", the start page only by the whole address, query included.
    Pagina clasifica(const QString &direccion) const;
    // Everything after the first "?" of an address (empty when it has none).
    static QString consulta(const QString &direccion);
    // The start page's text, trimmed, when it tells that access was denied.
    static std::optional<QString> accesoDenegado(const QString &textoPagina);

    // The end page handled: the token of the query verified with the public key file and,
    // when valid and complete, the sign-in values set (Inicio::gIdUsuario last). Any failure
    // shows its box and sets nothing.
    static void FinDeIngreso(const QString &consulta, const QString &rutaPub);
    // Splits, verifies and applies the token; raises on a query without "token=" or
    // "&sign=", on a token that is not the expected XML, or without the signing library.
    static void ProcesaToken(const QString &consulta, const QString &rutaPub);

    // The public key file of the site: setting "ClavePublica"; else $ZEL_CLAVE_PUBLICA; else
    // "pubkey.pem" in the program's data folder.
    static QString RutaClavePublica();

private:
    QString m_inicio;
    QString m_fin;
    // The start page was on the central system: its address came from the setting.
    bool m_inicioCentral = false;
};

namespace ClaveFiscalDb {
// curlpagini and curlpagfin of the card type; false when URLZEL has no row for it.
bool ObtienePaginas(const QString &tipoTarjeta, QString &inicio, QString &fin);
} // namespace ClaveFiscalDb
