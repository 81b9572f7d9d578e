// The declarant's messages: download, read marks and read receipts.
#include "CMsgs.h"

#include "CatalogoMensajes.h"
#include "ErrorTexto.h"
#include "MensajeSrv.h"
#include "ZelError.h"
#include "ZelSrv.h"

namespace {

constexpr int TituloMensajes = 16;
constexpr int FallaMensajes = 15;
constexpr int ErrorMensajes = 16;

// Builds the error and leaves the throw to the caller, so Item and Remove raise the same number 9
// and text whether the position or the key was wrong.
ZelError subindice()
{
    return ZelError(9, QStringLiteral("Subíndice fuera del intervalo"));
}

// The whole trimmed text has to convert: " 42 " gives 42, while an empty text, "12a" or a value
// beyond 32 bits raises 13.
qint32 identificador(const QString &texto)
{
    bool ok = false;
    const qint32 id = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"));
    return id;
}

} // namespace

QString CMsgs::NormalizaTexto(const QString &pTexto)
{
    QString texto = pTexto;
    // The LFs must go before the CRs are expanded. "a\r\nb" becomes "a\rb" and then "a\r\nb"
    // again, so normalizing twice changes nothing; in the reverse order the new LFs would be
    // removed too. A lone LF disappears: "a\nb" becomes "ab".
    texto.remove(u'\n');
    texto.replace(u'\r', QStringLiteral("\r\n"));
    return texto;
}

std::shared_ptr<CMsg> CMsgs::Add(const QString &pFrom, const QString &pSubject,
                                 const QString &pMessageText, const QString &pMsgDate,
                                 const QString &pMsgID, bool pIsRead, const QString &pKey)
{
    auto mensaje = std::make_shared<CMsg>();
    mensaje->From = pFrom;
    mensaje->Subject = pSubject;
    mensaje->MessageText = NormalizaTexto(pMessageText);
    mensaje->IsRead = pIsRead;
    mensaje->MessageID = identificador(pMsgID);
    mensaje->MessageDate = pMsgDate;
    // Both checks that can raise, the identifier above and the duplicate key here, run before
    // either list is touched, so a refused message leaves no trace. Messages without a key skip
    // the duplicate test and any number of them can be held.
    if (!pKey.isEmpty() && posicion(pKey) >= 0)
        throw ZelError(457, QStringLiteral("Esta clave ya está asociada a un elemento de esta "
                                           "colección"));
    // m_mensajes and m_claves run in parallel: index i in one belongs to index i in the other, so
    // every insertion and removal has to touch both.
    m_mensajes.append(mensaje);
    m_claves.append(pKey);
    return mensaje;
}

// Returns an index from 0, unlike the public positions, or -1. Case is ignored, so "A1" finds
// "a1", and stored empty keys are passed over, so looking up an empty key finds nothing.
int CMsgs::posicion(const QString &pKey) const
{
    for (int i = 0; i < m_claves.size(); ++i)
        if (!m_claves[i].isEmpty() && m_claves[i].compare(pKey, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

CMsg &CMsgs::Item(int pIndex) const
{
    if (pIndex < 1 || pIndex > m_mensajes.size())
        throw subindice();
    return *m_mensajes[pIndex - 1];
}

CMsg &CMsgs::Item(const QString &pKey) const
{
    const int i = posicion(pKey);
    if (i < 0)
        throw subindice();
    return *m_mensajes[i];
}

qint32 CMsgs::ReadCount() const
{
    qint32 leidos = 0;
    for (const auto &m : m_mensajes)
        leidos += m->IsRead ? 1 : 0;
    return leidos;
}

// The bounds are checked once for both lists, which is enough because they have the same length.
// Later messages move down one position.
void CMsgs::Remove(int pIndex)
{
    if (pIndex < 1 || pIndex > m_mensajes.size())
        throw subindice();
    m_mensajes.removeAt(pIndex - 1);
    m_claves.removeAt(pIndex - 1);
}

void CMsgs::Remove(const QString &pKey)
{
    const int i = posicion(pKey);
    if (i < 0)
        throw subindice();
    // posicion counts from 0 and Remove(int) from 1, hence the added one.
    Remove(i + 1);
}

void CMsgs::Clear()
{
    while (!m_mensajes.isEmpty())
        Remove(1);
}

bool CMsgs::GetMessages(const QString &pCUIT)
{
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, pCUIT);
        QString error = QStringLiteral("0");
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_gmsg"), msg, TituloMensajes,
                                     FallaMensajes, error))
            throw ZelError(ErrorMensajes, QStringLiteral("sd_gmsg: ") +
                                              Catalogo::ObtieneTextoMensaje(error.toInt()));
        // Read whole before anything is replaced: a row that cannot be read leaves the
        // messages of the last showing as they were.
        CMsgs nuevos;
        try {
            // Row 0 of the reply is not taken as a message, so a reply of one row yields an empty
            // list and a False result. The messages enter unread and without a key, through the
            // defaults of Add.
            for (int r = 1; r < msg->Filas(); ++r)
                nuevos.Add(msg->Celda(r, 0), msg->Celda(r, 1), msg->Celda(r, 2), msg->Celda(r, 3),
                           msg->Celda(r, 4));
        } catch (const std::exception &e) {
            // Whatever Add raises, such as 13 for an identifier that is no whole number, leaves
            // here as 16 with the service name in front.
            throw ZelError(ErrorMensajes, QStringLiteral("sd_gmsg: ") + ErrorTexto::descripcion(e));
        }
        Clear();
        m_mensajes = nuevos.m_mensajes;
        m_claves = nuevos.m_claves;
        return Count() > 0;
    } catch (...) {
        rethrowWithSource(QStringLiteral("CMsgs.GetMessages"));
    }
}

bool CMsgs::UpdateMessages(const QString &pIDTrj, const QString &pZelID, const QString &pCUIT,
                           const QString &pReadDate)
{
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, pIDTrj);
        msg->PoneCelda(0, 1, pZelID);
        msg->PoneCelda(0, 2, pCUIT);
        msg->PoneCelda(0, 3, pReadDate);
        // Row 0 holds the request's own data and the identifiers start at row 1. fila advances
        // only for read messages, so with 10 read, 11 unread and 12 read the rows are 1 for 10 and
        // 2 for 12, with no gap.
        int fila = 1;
        for (const auto &m : m_mensajes)
            if (m->IsRead)
                msg->PoneCelda(fila++, 0, QString::number(m->MessageID));
        // Acknowledging again does no harm: the next showing lists the messages unread.
        const QString consejo =
            QStringLiteral("la próxima vez que se lean los mensajes se avisa otra vez su lectura.");
        msg->setUnknownOutcomeAdvice(consejo);
        QString error = QStringLiteral("0");
        // Has to exist before the service is called, because it is asked afterwards whether the
        // outcome of that call was left unknown.
        const MensajeSrv::UnknownOutcomeWatch incierto;
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_sdmsg"), msg, TituloMensajes,
                                     FallaMensajes, error)) {
            // Tested before the ordinary refusal: here the receipt may have arrived, so the text
            // says that it is not known instead of reporting a rejection.
            if (incierto.seen())
                throw ZelError(ErrorMensajes,
                               QStringLiteral("sd_sdmsg: no se sabe si el sistema central "
                                              "recibió el aviso de lectura; ") +
                                   consejo);
            throw ZelError(ErrorMensajes, QStringLiteral("sd_sdmsg: ") +
                                              Catalogo::ObtieneTextoMensaje(error.toInt()));
        }
        return true;
    } catch (...) {
        rethrowWithSource(QStringLiteral("CMsgs.UpdateMessages"));
    }
}

bool CMsgs::ReadMessages(const QString &pIdMsg)
{
    try {
        // Converted before the loop, so an invalid identifier raises before any mark changes. An
        // identifier that matches no message still returns True.
        const qint32 id = identificador(pIdMsg);
        for (const auto &m : m_mensajes)
            if (m->MessageID == id)
                m->IsRead = true;
        return true;
    } catch (...) {
        rethrowWithSource(QStringLiteral("CMsgs.ReadMessages"));
    }
}
