/*
 * Finds the start and end page of a card type, sorts the addresses the browser completes, and
 * turns the query of the end page into the signed-in user. The pages have to be set first, because
 * clasifica and motivoSinInicio judge by them. An address classed as Fin has its query cut out by
 * consulta and handed to FinDeIngreso. There ProcesaToken checks the signature before it writes
 * the global sign-in values that the rest of the program reads.
 */
#include "ClaveFiscal.h"

#include "ArchivoAcotado.h"
#include "CatalogoServidor.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Registry.h"
#include "TokenWebZel.h"
#include "ZelError.h"

#include <QUrl>

namespace {

const QString Denegado = QStringLiteral("Acceso Denegado al sistema");

void caja(const QString &texto)
{
    Dialogs::message(texto, QString::fromUtf16(ApplicationTitle), Dialogs::Icon::None,
                     Dialogs::Buttons::Ok);
}

// The parameters travel percent-encoded in the address; Base64's "+", "/" and "=" among them.
QString parametro(const QString &crudo)
{
    return QUrl::fromPercentEncoding(crudo.toLatin1());
}

// A page whose host is Catalogo::HostCentral (any letter case) lies on this workstation's
// central system, as a server row naming it does.
QString enSistemaCentral(const QString &pagina)
{
    const qsizetype esquema = pagina.indexOf(QStringLiteral("://"));
    if (esquema < 0)
        return pagina;
    const qsizetype host = esquema + 3;
    const qsizetype fin = host + Catalogo::HostCentral.size();
    // The host name must be followed by the end of the address, "/" or "?", so a longer host that
    // merely begins with the same letters is left alone.
    if (pagina.mid(host, Catalogo::HostCentral.size())
                .compare(Catalogo::HostCentral, Qt::CaseInsensitive) != 0 ||
        (fin < pagina.size() && pagina.at(fin) != u'/' && pagina.at(fin) != u'?'))
        return pagina;
    return pagina.left(host) + Catalogo::DireccionCentral() + pagina.mid(fin);
}

} // namespace

void ClaveFiscal::ObtienePaginas()
{
    trapped(QStringLiteral("FConexionLDAP.ObtienePaginas"), [this] {
        QString inicio, fin;
        if (ClaveFiscalDb::ObtienePaginas(Inicio::gTipoTarjeta, inicio, fin)) {
            const QString pagina = enSistemaCentral(inicio);
            // Compared before setPaginas, while the address as stored in the row is still at hand;
            // motivoSinInicio uses the result to blame either the setting or the row.
            m_inicioCentral = pagina != inicio;
            setPaginas(pagina, enSistemaCentral(fin));
        }
    });
}

QString ClaveFiscal::motivoSinInicio() const
{
    if (m_inicio.isEmpty())
        return QStringLiteral("la tabla URLZEL no tiene fila para la tarjeta \"%1\"")
            .arg(Inicio::gTipoTarjeta);
    const QUrl url(m_inicio);
    if (url.isValid() && !url.isRelative() && !url.host().isEmpty())
        return QString();
    if (m_inicioCentral)
        return QStringLiteral("no es una dirección válida: revise la dirección del sistema "
                              "central, \"%1\", en la configuración \"VELNA\"")
            .arg(Catalogo::DireccionCentral());
    return QStringLiteral("no es una dirección válida: revise la página de ingreso de la tarjeta "
                          "\"%1\" en la tabla URLZEL")
        .arg(Inicio::gTipoTarjeta);
}

QString ClaveFiscal::consulta(const QString &direccion)
{
    const qsizetype pregunta = direccion.indexOf(u'?');
    return pregunta < 0 ? QString() : direccion.mid(pregunta + 1);
}

ClaveFiscal::Pagina ClaveFiscal::clasifica(const QString &direccion) const
{
    // Without a "?" indexOf gives -1, and left(-1) returns the whole string, so an address with no
    // query is tested entire. The end page is tried first and is therefore recognised even when no
    // start page is known.
    const QString pagina = direccion.left(direccion.indexOf(u'?'));
    // An empty end page would be found in every address.
    if (!m_fin.isEmpty() && pagina.toUpper().contains(m_fin.toUpper()))
        return Pagina::Fin;
    if (m_inicio.isEmpty())
        return Pagina::Nada;
    if (direccion == m_inicio)
        return Pagina::Inicio;
    return Pagina::Otra;
}

std::optional<QString> ClaveFiscal::accesoDenegado(const QString &textoPagina)
{
    // The search is exact, letter case included, but what is returned is the whole text of the
    // page and not just the sentence found.
    if (!textoPagina.contains(Denegado))
        return std::nullopt;
    return textoPagina.trimmed();
}

void ClaveFiscal::FinDeIngreso(const QString &consulta, const QString &rutaPub)
{
    // Failures reach the user by two ways: ProcesaToken shows its own box and returns when the key
    // file is too large or the signature does not hold, and whatever it throws ends in the general
    // box here.
    try {
        ProcesaToken(consulta, rutaPub);
    } catch (const std::exception &) {
        caja(QStringLiteral("Se Produjo un Error y no se pudo realizar la conexion. Intente "
                            "nuevamente en unos minutos."));
    }
}

void ClaveFiscal::ProcesaToken(const QString &consulta, const QString &rutaPub)
{
    const QString fuente = QStringLiteral("FConexionLDAP.ProcesaToken");
    const qsizetype token = consulta.indexOf(QStringLiteral("token="));
    if (token < 0)
        throw ZelError(5, QStringLiteral("La dirección no trae el token."), fuente);
    // For "token=ABC&sign=XYZ" the token starts at 6 and "&sign=" is found at 9, so three
    // characters are taken and the signature starts at 15. The signature runs to the end of the
    // query, so it has to be the last parameter.
    const qsizetype inicio = token + 6;
    const qsizetype fin = consulta.indexOf(QStringLiteral("&sign="), inicio);
    if (fin < 0)
        throw ZelError(5, QStringLiteral("La dirección no trae la firma."), fuente);

    TokenWebZel tokenWeb;
    // Decoding comes after the split, so an escaped "&" or "=" inside a value cannot be mistaken
    // for a separator.
    tokenWeb.setTokenBase64(parametro(consulta.mid(inicio, fin - inicio)));
    tokenWeb.setSignBase64(parametro(consulta.mid(fin + 6)));
    const QString errorFirma =
        QStringLiteral("Se Produjo un Error con la firma y no se pudo realizar la conexion. "
                       "Intente nuevamente en unos minutos.");
    // The key file is read whole by the signing library: a wrong file is told, never read.
    if (const QString excede = ArchivoAcotado::Excede(rutaPub, ArchivoAcotado::MaxClavesPem);
        !excede.isEmpty()) {
        caja(errorFirma + u'\n' + excede);
        return;
    }
    if (!tokenWeb.FirmaValida(rutaPub)) {
        caja(errorFirma);
        return;
    }
    Inicio::gCuit = tokenWeb.CUIT();
    Constantes::gTipoAgente = tokenWeb.TipoAgente();
    // Replaces the card type that ObtienePaginas searches by, so a later lookup uses the one from
    // the token.
    Inicio::gTipoTarjeta = tokenWeb.TipoTarjeta();
    // The parts are joined without separators: Cuil "20", agent "A", card "B" and CUIT "30" give
    // "LDAP20AB30".
    Inicio::gIdUsuario = QStringLiteral("LDAP") + tokenWeb.Cuil() + tokenWeb.TipoAgente() +
                         tokenWeb.TipoTarjeta() + tokenWeb.CUIT();
}

QString ClaveFiscal::RutaClavePublica()
{
    return Paths::dataFile(QStringLiteral("ClavePublica"), "ZEL_CLAVE_PUBLICA",
                           QStringLiteral("pubkey.pem"));
}
