// The export crossing query's requests to consra and the values and rows kept from them.
#include "frmCruceExpo.h"

#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ZelSrv.h"

#include <QTabWidget>

namespace {

constexpr int DeOtroDespachante = 691;
constexpr int FechaNoObtenida = 510;
constexpr int ColumnaDespachante = 4;
constexpr int ColumnaNoLeida = 28;
// Position in m_bajas of the value that ConsultaHisItem and ConsultaHisCont send as their
// argument.
constexpr int ClaveHistoria = 14;

// Row 0 carries the status, so data needs at least one more row. "OK" with nothing after it passes
// neither this test nor nadaEncontrado, and a list query then returns false.
bool conDatos(const MensajeSrv &msg)
{
    return msg.Celda(0, 0) == u"OK" && msg.Filas() > 1;
}

// "!OK" alone: the central system found nothing.
bool nadaEncontrado(const MensajeSrv &msg)
{
    return msg.Celda(0, 0) == u"!OK" && msg.Columnas(0) == 1;
}

// Data starts at row 1. Each row gets exactly celdas cells, which is why callers may index
// filas[0][1] without testing its size.
QList<QStringList> filasDe(const MensajeSrv &msg, int celdas)
{
    QList<QStringList> filas;
    for (int i = 1; i < msg.Filas(); ++i) {
        QStringList fila;
        for (int c = 0; c < celdas; ++c)
            fila.append(msg.Celda(i, c));
        filas.append(fila);
    }
    return filas;
}

QString tituloCruce()
{
    return StringTable::text(100);
}


} // namespace

void frmCruceExpo::FallaConsulta(const std::exception &pError)
{
    Dialogs::message(ErrorTexto::descripcion(pError), tituloCruce(), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, this);
}

// The code goes into cell (0,0), the argument into (1,0), and the reply comes back in the same
// pMsg. An empty pointer gets a new message. Exceptions pass through, so each caller has its own
// try.
bool frmCruceExpo::Pide(const QString &pCodigo, const QString &pArgumento,
                        std::unique_ptr<MensajeSrv> &pMsg)
{
    if (!pMsg)
        pMsg = std::make_unique<MensajeSrv>();
    pMsg->PoneCelda(0, 0, pCodigo);
    pMsg->PoneCelda(1, 0, pArgumento);
    QString error;
    return ZelSrv::LlamaServicio(QStringLiteral("consra"), pMsg, error);
}

// A failed request, an exception or a reply that is neither data nor "!OK" alone gives false. When
// nothing is found, pFilas stays as it was.
bool frmCruceExpo::ConsultaLista(const QString &pCodigo, const QString &pArgumento,
                                 Filas &pFilas, int pCeldas, int pTab)
{
    try {
        std::unique_ptr<MensajeSrv> msg;
        if (!Pide(pCodigo, pArgumento, msg))
            return false;
        if (conDatos(*msg)) {
            // A pTab of -1 stands for rows with no tab to switch on. Nothing here switches a tab
            // off, so that must be done before the run.
            if (pTab >= 0)
                STDeclaracion->setTabEnabled(pTab, true);
            pFilas = filasDe(*msg, pCeldas);
            return true;
        }
        return nadaEncontrado(*msg);
    } catch (const std::exception &e) {
        FallaConsulta(e);
        return false;
    }
}

// Stricter than the detail queries: "!OK" alone also gives false here, because every later step
// needs the declaration's own row.
bool frmCruceExpo::ConsultaDeclaracion()
{
    try {
        std::unique_ptr<MensajeSrv> msg;
        if (!Pide(QStringLiteral("24"), EcDeclaracion->text(), msg) || !conDatos(*msg))
            return false;
        return CargaDeclaracion(*msg);
    } catch (const std::exception &e) {
        FallaConsulta(e);
        return false;
    }
}

bool frmCruceExpo::CargaDeclaracion(const MensajeSrv &pMsg)
{
    // The size m_cabecera already has decides how many cells are read; an empty list would take
    // none.
    for (int c = 0; c < m_cabecera.size(); ++c)
        m_cabecera[c] = c == ColumnaNoLeida ? QString() : pMsg.Celda(1, c);
    // The values are already stored when this check fails, so the false result has to keep them
    // from being displayed.
    if (Cabecera(ColumnaDespachante) != Inicio::gCuit) {
        Dialogs::message(StringTable::text(DeOtroDespachante), tituloCruce(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        return false;
    }
    return true;
}

bool frmCruceExpo::ConsultaFechaReintegro()
{
    Filas filas;
    if (!ConsultaLista(QStringLiteral("35"), EcDeclaracion->text(), filas, 2, -1))
        return false;
    // When nothing is found the run goes on with both refund values unchanged.
    if (!filas.isEmpty()) {
        m_reintegroCodigo = filas[0][0];
        m_reintegroFecha = filas[0][1];
    }
    return true;
}

bool frmCruceExpo::ConsultaMontoReintegro()
{
    // Sent is enough: only "!OK" alone stops the run.
    bool resultado = false;
    try {
        std::unique_ptr<MensajeSrv> msg;
        if (!Pide(QStringLiteral("27"), ObtieneIdDeclaracion(), msg))
            return false;
        // Set before the reply is read, so a reply of another form, or an amount whose conversion
        // throws, still lets the run go on.
        resultado = true;
        if (conDatos(*msg))
            m_reintegroMonto = Decimal::fromDouble(UtilFnc::Val(msg->Celda(1, 0))).format(2);
        else if (nadaEncontrado(*msg))
            resultado = false;
    } catch (const std::exception &e) {
        FallaConsulta(e);
    }
    return resultado;
}

bool frmCruceExpo::ConsultaDocumentos()
{
    return ConsultaLista(QStringLiteral("26"), ObtieneIdDeclaracion(), aDocumentos, 2,
                         TabDocumentos);
}

bool frmCruceExpo::ConsultaBultos()
{
    try {
        std::unique_ptr<MensajeSrv> msg;
        if (!Pide(QStringLiteral("28"), ObtieneIdDeclaracion(), msg))
            return false;
        if (conDatos(*msg)) {
            CargaBultos(*msg);
            return true;
        }
        return nadaEncontrado(*msg);
    } catch (const std::exception &e) {
        FallaConsulta(e);
        return false;
    }
}

void frmCruceExpo::CargaBultos(const MensajeSrv &pMsg)
{
    // Two rows are the status and one row of quantities. With any other number the tab goes off
    // and m_bultos keeps its values.
    if (pMsg.Filas() != 2) {
        STDeclaracion->setTabEnabled(TabBultos, false);
        return;
    }
    bool alguna = false;
    // The quantities are assigned by index, so m_bultos must already have four entries. One
    // non-empty cell is enough for the tab: "", "", "12", "" enables it, and so would a lone "0".
    for (int c = 0; c < 4; ++c) {
        m_bultos[c] = pMsg.Celda(1, c);
        alguna = alguna || !m_bultos[c].isEmpty();
    }
    STDeclaracion->setTabEnabled(TabBultos, alguna);
}

bool frmCruceExpo::ConsultaItems()
{
    return ConsultaLista(QStringLiteral("29"), ObtieneIdDeclaracion(), aItems, 2, TabItems);
}

// Query 31 brings the containers and query 37 one further value for them. If the second request
// fails the result is false, although the rows and the tab of the first are already set.
bool frmCruceExpo::ConsultaContenedores()
{
    try {
        std::unique_ptr<MensajeSrv> msg;
        if (!Pide(QStringLiteral("31"), m_argContenedores, msg))
            return false;
        if (nadaEncontrado(*msg))
            return true;
        if (!conDatos(*msg))
            return false;
        STDeclaracion->setTabEnabled(TabContenedores, true);
        aContenedores = filasDe(*msg, 4);
        // Adds the fifth cell that CargaManifestados writes by index. It stays empty for a
        // container that query 37 does not name.
        for (QStringList &contenedor : aContenedores)
            contenedor.append(QString());
        // The message still holds the reply of query 31, which must not travel with the next
        // request.
        msg->Limpia();
        if (!Pide(QStringLiteral("37"), ObtieneIdDeclaracion(), msg))
            return false;
        if (conDatos(*msg)) {
            CargaManifestados(*msg);
            return true;
        }
        return nadaEncontrado(*msg);
    } catch (const std::exception &e) {
        FallaConsulta(e);
        return false;
    }
}

void frmCruceExpo::CargaManifestados(const MensajeSrv &pMsg)
{
    if (!STDeclaracion->isTabEnabled(TabContenedores))
        return;
    for (int i = 1; i < pMsg.Filas(); ++i) {
        for (QStringList &contenedor : aContenedores) {
            // With containers "A" and "B" kept, a reply row ("B", "7") puts "7" into cell 4 of B.
            // Only the first container that matches is filled, and a reply row without a match is
            // dropped.
            if (contenedor[0] == pMsg.Celda(i, 0)) {
                contenedor[4] = pMsg.Celda(i, 1);
                break;
            }
        }
    }
}

bool frmCruceExpo::ConsultaManifiestos()
{
    return ConsultaLista(QStringLiteral("30"), ObtieneIdDeclaracion(), aManifiestos, 5,
                         TabManifiestos);
}

bool frmCruceExpo::ConsultaMotivos()
{
    return ConsultaLista(QStringLiteral("25"), ObtieneIdDeclaracion(), aMotivos, 2, -1);
}

bool frmCruceExpo::ConsultaBajas()
{
    Filas filas;
    if (!ConsultaLista(QStringLiteral("32"), EcDeclaracion->text(), filas, 15, TabBajas))
        return false;
    // Only the first reply row is kept. It replaces the whole list, so that cell 14, the key of
    // the history queries, comes with it.
    if (!filas.isEmpty())
        m_bajas = filas[0];
    return true;
}

bool frmCruceExpo::ConsultaHisItem()
{
    // ConsultaBajas has to run first. value() gives an empty text for an index that does not
    // exist, so without write-offs no request is sent and the run goes on.
    if (m_bajas.value(ClaveHistoria).isEmpty())
        return true;
    return ConsultaLista(QStringLiteral("33"), m_bajas.value(ClaveHistoria), aHisItem, 2, -1);
}

bool frmCruceExpo::ConsultaHisCont()
{
    if (m_bajas.value(ClaveHistoria).isEmpty())
        return true;
    return ConsultaLista(QStringLiteral("34"), m_bajas.value(ClaveHistoria), aHisCont, 4, -1);
}

// MuestraDatosGenerales calls this while it fills the labels, so displaying also sends requests.
// Either kind of failure shows a message and yields an empty text.
QString frmCruceExpo::ConsultaFechaOficializacion(const QString &pDeclaracion)
{
    try {
        std::unique_ptr<MensajeSrv> msg;
        if (Pide(QStringLiteral("36"), pDeclaracion, msg))
            return msg->Celda(1, 0);
        Dialogs::message(StringTable::text(FechaNoObtenida), tituloCruce(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    } catch (const std::exception &e) {
        FallaConsulta(e);
    }
    return QString();
}

QString frmCruceExpo::DescCanal(const QString &pCodigo)
{
    try {
        std::unique_ptr<MensajeSrv> msg;
        if (Pide(QStringLiteral("14"), pCodigo, msg))
            return msg->Celda(1, 0);
    } catch (const std::exception &e) {
        FallaConsulta(e);
    }
    return QString();
}
