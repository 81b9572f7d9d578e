#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The reply of one cancellation check with the central system: named fields ("OK", "C1",
// "Q630", ...), names compared without regard to case as the reply's record set did. "OK"
// holds "OK" for an accepted line, the central system's reason otherwise.
class RespuestaCancelacion
{
public:
    QString campo(const QString &nombre) const { return m_campos.value(nombre.toUpper()); }
    void pon(const QString &nombre, const QString &valor) { m_campos.insert(nombre.toUpper(), valor); }
    void limpia() { m_campos.clear(); }
    bool aceptada() const { return campo(QStringLiteral("OK")) == u"OK"; }

private:
    QMap<QString, QString> m_campos;
};

namespace CancelacionSrv {

// Field of a reply row: its name and the most characters it keeps (0: all).
struct Campo
{
    QString nombre;
    int largo = 0;
};

// Asks the service with a header row and one line and reads the first reply line into
// pRespuesta by the given fields, in order. False when the service could not be asked or
// refused the whole request: the text of message 16 (or the server's text) is shown in a box
// titled with text 145 when pMsg is empty or blank, else returned in pMsg.
bool PideLinea(const QString &pServicio, const QStringList &pCabecera, const QStringList &pLinea,
               const QList<Campo> &pCampos, RespuestaCancelacion &pRespuesta, QString &pMsg);

// The same with several lines (rows 1 on), every reply line read, in order, into pRespuestas.
bool PideLineas(const QString &pServicio, const QStringList &pCabecera,
                const QList<QStringList> &pLineas, const QList<Campo> &pCampos,
                QList<RespuestaCancelacion> &pRespuestas, QString &pMsg);

// A failure text shown in a box titled with text 145 (empty or blank pMsg) or returned in pMsg.
void Informa(const QString &pTexto, QString &pMsg);

} // namespace CancelacionSrv
