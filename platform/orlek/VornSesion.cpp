// The members of the component that talk to the central system.
#include "Vorn.h"

#include "CDataBase.h"
#include "CatalogoServidor.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "ZelError.h"

namespace {

// The same text is the service looked up in SRV and the name set on the request. pide also
// compares it with the two registration names to choose what a lost answer tells the user.
const QString Ingreso = QStringLiteral("or_ingreso");
const QString Oficializacion = QStringLiteral("or_oficializa");
const QString OficializacionPost = QStringLiteral("or_oficializa_post");
const QString Declaracion = QStringLiteral("or_declaracion");

// RefusalNumber is the mark by which the catch in pide knows that the source is already complete,
// for example "Vorn.Ingresa", and adds nothing to it.
[[noreturn]] void refuse(const QString &text, const QString &miembro)
{
    throw ZelError(Vorn::RefusalNumber, text, QStringLiteral("Vorn.") + miembro);
}

} // namespace

void Vorn::setConexion(CDataBase &db)
{
    // Only the address is kept, so the database object must outlive the requests made through it.
    m_db = &db;
}

void Vorn::setClaveHost(const QString &pClave)
{
    // Takes effect at the next request, because pide looks the server up anew for each one.
    m_claveHost = pClave;
}

QString Vorn::IdRed() const
{
    return m_idRed;
}

QString Vorn::TipoAgente() const
{
    return m_tipoAgente;
}

QString Vorn::TipoUsuario()
{
    return m_tipoUsuario;
}

// Dereferences m_db unchecked: pide has to test it first. A host left empty is the caller's to
// handle, while an empty instance is filled in here.
void Vorn::servidor(const QString &servicio, QString &host, QString &instancia) const
{
    // The host names its port; the port column is the services' business, not the session's.
    QString port;
    Catalogo::BuscaServidor(*m_db, m_claveHost, servicio, host, instancia, port);
    if (instancia.isEmpty())
        instancia = QStringLiteral("PRUEBA");
}

// Sends fila as row 0 and returns the reply grid, owned by the caller. Row 0 of a reply holds the
// status and, on a refusal, its reason. The callers read their values from row 1, so they need no
// status check of their own.
std::unique_ptr<MensajeSrv> Vorn::pide(const QString &servicio, const QStringList &fila,
                                       const QString &miembro)
{
    // Tested ahead of the try block, so the source given here is not extended by the catch.
    if (!m_db)
        throw ZelError(91, QStringLiteral("El componente de conexión no tiene base de datos."),
                       QStringLiteral("Vorn.") + miembro);
    auto msg = std::make_unique<MensajeSrv>();
    try {
        QString host, instancia;
        servidor(servicio, host, instancia);
        // This refusal is thrown inside the try and passes through the catch unchanged.
        if (host.isEmpty())
            refuse(QStringLiteral("No hay servidor del servicio %1 para el nodo \"%2\".")
                       .arg(servicio, m_claveHost),
                   miembro);
        msg->setHost(host);
        msg->setInstancia(instancia);
        msg->setServicio(servicio);
        // The two registrations change what the central system holds, so a lost answer needs
        // advice of its own. It is set before Ejecuta, where the exchange can fail, and names the
        // declaration in the first cell of the row.
        if (servicio == Oficializacion)
            msg->setUnknownOutcomeAdvice(
                QStringLiteral("consulte en Consultas, Declaraciones Oficializadas las del día "
                               "para ver si la declaración %1 quedó oficializada antes de "
                               "oficializarla de nuevo; Oficializar vuelve cuando se la abre "
                               "otra vez.")
                    .arg(fila.value(0)));
        else if (servicio == OficializacionPost)
            msg->setUnknownOutcomeAdvice(
                QStringLiteral("el post embarque de la declaración %1 no se da aquí por "
                               "oficializado: al oficializarlo de nuevo se envía otra vez, y el "
                               "sistema central guarda lo último que recibe.")
                    .arg(fila.value(0)));
        // The position in fila is the column of the request, so the order in which the callers
        // list their values is the layout the service receives.
        for (int column = 0; column < fila.size(); ++column)
            msg->PoneCelda(0, column, fila[column]);
        msg->Ejecuta();
    } catch (ZelError &e) {
        // Errors from the lookup or the exchange carry a source of their own, and the member is
        // appended to it. The bare throw passes on this same object with the change.
        if (e.number() != RefusalNumber)
            e.appendSource(QStringLiteral("Vorn.") + miembro);
        throw;
    }
    const QString status = msg->Celda(0, 0);
    // A refusal without its reason still names what was refused.
    if (status == u"ERR")
        refuse(msg->Celda(0, 1).trimmed().isEmpty()
                   ? QStringLiteral("El sistema central rechazó el pedido %1 sin decir el motivo.")
                         .arg(servicio)
                   : msg->Celda(0, 1),
               miembro);
    // A status other than "ERR", "!OK" or an empty one counts as accepted.
    if (status.isEmpty() || status == u"!OK")
        refuse(QStringLiteral("El sistema central no aceptó el pedido %1.").arg(servicio), miembro);
    return msg;
}

QString Vorn::Ingresa(QString &pCuit, QString &pIdUsuario, QString &pVersion, const QString &pTipo,
                      QString &pAduana)
{
    const QString miembro = QStringLiteral("Ingresa");
    // A new sign-in replaces the last one, also when it is refused.
    m_cuit.clear();
    m_aduana.clear();
    m_tipoUsuario.clear();
    m_tipoAgente.clear();
    m_idRed.clear();
    const auto reply =
        pide(Ingreso, {pCuit, pIdUsuario, pVersion, pTipo, pAduana, IdInstalacion()}, miembro);
    // Reached only when pide accepted the reply. After a refusal m_cuit stays empty, and that is
    // what Oficializa and OficializaPost take as nobody being signed in.
    m_cuit = pCuit;
    m_aduana = pAduana;
    m_tipoAgente = reply->Celda(1, 1);
    m_tipoUsuario = reply->Celda(1, 2);
    m_idRed = reply->Celda(1, 3);
    return reply->Celda(1, 0);
}

QString Vorn::Oficializa(QString &pIddt, qint32 pItems, QString &pCanal, QString &pRamo,
                         QString &pMorado, QString &pFecha)
{
    const QString miembro = QStringLiteral("Oficializa");
    if (m_cuit.isEmpty())
        refuse(QStringLiteral("No hay un declarante ingresado."), miembro);
    // The CUIT and the customs office come from the last sign-in, not from the caller.
    const auto reply =
        pide(Oficializacion, {pIddt, QString::number(pItems), m_cuit, m_aduana, IdInstalacion()},
             miembro);
    // Filled after pide has returned, so a refused registration leaves the caller's variables as
    // they were.
    pCanal = reply->Celda(1, 1);
    pRamo = reply->Celda(1, 2);
    pMorado = reply->Celda(1, 3);
    pFecha = reply->Celda(1, 4);
    return reply->Celda(1, 0);
}

void Vorn::OficializaPost(QString &pDeclaracion, qint32 pValor)
{
    const QString miembro = QStringLiteral("OficializaPost");
    if (m_cuit.isEmpty())
        refuse(QStringLiteral("No hay un declarante ingresado."), miembro);
    // The reply is dropped: its status, checked in pide, is the whole answer.
    pide(OficializacionPost, {pDeclaracion, QString::number(pValor), m_cuit}, miembro);
}

QString Vorn::ObtieneDeclaracion(QString &pNro, QString &pItem, QString &pModo, QString &pCuit)
{
    const QString miembro = QStringLiteral("ObtieneDeclaracion");
    // Needs no sign-in in this component, since the CUIT is the caller's argument.
    const auto reply = pide(Declaracion, {pNro, pItem, pModo, pCuit}, miembro);
    // The whole grid is handed on as text, status row included, for the caller to load into a grid
    // of its own.
    const QString text = reply->Texto();
    if (text.isEmpty())
        refuse(reply->MsgError(), miembro);
    return text;
}
