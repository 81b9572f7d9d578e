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

// Field of a reply row, in the order of the reply's cells: its name, the most characters it
// keeps (0: all) and what the cell must read as on an accepted line (a text that is not one
// fails the whole request with the conversion error).
struct Campo
{
    enum class Tipo { Texto, Decimal, Entero };
    QString nombre;
    int largo = 0;
    Tipo tipo = Tipo::Texto;
};

// How a service's reply reads.
struct Lectura
{
    // Status "ERR" is an answer like "OK"; otherwise it refuses the request like "!OK".
    bool errEsRespuesta = false;
    // A refused request reports cell (0,1) as it stands (message 16 when it is blank), and an
    // answer without lines is an empty answer; otherwise message 16 stands for both.
    bool literal = false;
    // Fields a refused line fills, counted from OK; 0: every field.
    int camposRechazo = 0;
    // Title of the box of a refused request; empty: text 145.
    QString tituloRechazo;
    // The call goes out with pMsg as its error text (a text other than "" and "0" is not
    // sent); otherwise always silently, the failure reported here alone.
    bool conMensaje = false;
};

// How sd_dbk and sd_canctc read: "ERR" is an answer, a refused line fills OK and C1 to C3, a
// refused request is cell (0,1) titled with message 16, the call goes out with pMsg.
Lectura LecturaDeLineas();

// Asks the service with a header row and one line and reads the first reply line into
// pRespuesta by the given fields, in order. False when the service could not be asked or
// refused the whole request: the text of message 16 (or the server's text) is shown in a box
// titled with text 145 when pMsg is empty or blank, else returned in pMsg.
bool PideLinea(const QString &pServicio, const QStringList &pCabecera, const QStringList &pLinea,
               const QList<Campo> &pCampos, RespuestaCancelacion &pRespuesta, QString &pMsg,
               const Lectura &pLectura = {});

// The same with several lines (rows 1 on), every reply line read, in order, into pRespuestas.
// A reply cell that does not read as its field's type fails with the error's description;
// the lines read before it stay.
bool PideLineas(const QString &pServicio, const QStringList &pCabecera,
                const QList<QStringList> &pLineas, const QList<Campo> &pCampos,
                QList<RespuestaCancelacion> &pRespuestas, QString &pMsg,
                const Lectura &pLectura = {});

// A failure text shown in a critical box titled pTitulo (text 145 when empty) when pMsg is
// empty or blank, else returned in pMsg.
void Informa(const QString &pTexto, QString &pMsg, const QString &pTitulo = QString());

// A line's item or sub-item number as the services take it: the whole number without leading
// zeros ("0007" is "7"). Not a 16-bit whole number raises the conversion error.
QString NumeroSinCeros(const QString &pNumero);

} // namespace CancelacionSrv
