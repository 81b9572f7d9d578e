/*
 * Asks the central system for reference data: each look-up writes its arguments into row 0 of a
 * grid, sends it and reads the answer from the same grid. Row 0 of the reply carries the status
 * and the data starts at row 1, so a reply of one row means that nothing was found. Most look-ups
 * leave the status to EjecutaServicio; ConsultaEDT and ConsultaKTax send through LlamaServicio and
 * judge it themselves. The grid may be read only after True, since a failed call can have released
 * it.
 */
#include "ZelSrvConsultas.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Screen.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QDate>

#include <limits>

namespace ZelSrv {
namespace {

// "box n titled t": the message of n under the message of t, critical icon.
void box(int numero, int titulo)
{
    Dialogs::message(Catalogo::ObtieneMensaje(numero), Catalogo::ObtieneMensaje(titulo),
                     Dialogs::Icon::Critical);
}

std::unique_ptr<MensajeSrv> newGrid()
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    return msg;
}

// Puts the default pointer back however the look-up ends.
struct DefaultPointerAtExit
{
    // Runs on a return and on an exception alike, which ConsultaEDT needs because it raises on a
    // value that is not a number.
    ~DefaultPointerAtExit() { Screen::setMousePointer(Screen::MousePointer::Default); }
};

// Converts in 64 bits first and checks the range before narrowing: 32767 passes, while 32768
// raises error 6 instead of wrapping round to -32768.
qint16 toInt16(const QString &text)
{
    const qint64 n = Value(text).toInt();
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return qint16(n);
}

} // namespace

bool ConsultaAgente(const QString &pAduana, const QString &pAgente, const QString &pTipo,
                    const QString &pFecha, QString &pCampo1, QString &pCampo2, QString &pCampo3,
                    QString &pNombre, QString &pErrText)
{
    auto msg = newGrid();
    msg->PoneCelda(0, 0, pAduana);
    msg->PoneCelda(0, 1, pAgente);
    msg->PoneCelda(0, 2, pTipo);
    msg->PoneCelda(0, 3, pFecha);
    if (!EjecutaServicio(QStringLiteral("sd_age"), msg, 2070, 230, pErrText))
        return false;
    // Only the status row came back, so no agent matched. The error text is still "" or "0" after
    // a successful call and therefore still tells the mode. The output fields are written only
    // past this point, so a not-found leaves them as they were.
    if (msg->Filas() == 1) {
        if (EsInteractivo(pErrText))
            box(102, 47);
        else
            pErrText = QStringLiteral("102");
        return false;
    }
    pCampo1 = msg->Celda(1, 1);
    pCampo2 = msg->Celda(1, 3);
    pCampo3 = msg->Celda(1, 5);
    pNombre = msg->Celda(1, 6);
    return true;
}

bool ConsultaDDT(const QString &pIddt, DatosDDT &pDatos, QString &pErrText)
{
    auto msg = newGrid();
    msg->PoneCelda(0, 0, pIddt);
    if (!EjecutaServicio(QStringLiteral("sd_ddt"), msg, 35, 15, pErrText))
        return false;
    if (msg->Filas() == 1) {
        if (EsInteractivo(pErrText))
            box(482, 35);
        else
            pErrText = QStringLiteral("482");
        return false;
    }
    // The array's size sets how many columns are read: nine entries take cells (1,0) to (1,8).
    for (int i = 0; i < int(pDatos.campo.size()); ++i)
        pDatos.campo[i] = msg->Celda(1, i);
    return true;
}

bool ConsultaIPR(const QString &pCuit, DatosIPR &pDatos, qint16 pMuestra, QString &pErrText)
{
    auto msg = newGrid();
    // The second argument comes from a global, not from the caller, so the same CUIT can be asked
    // with a different value once gAduana changes.
    msg->PoneCelda(0, 0, pCuit);
    msg->PoneCelda(0, 1, Constantes::gAduana);
    if (!EjecutaServicio(QStringLiteral("sd_ipr"), msg, 34, 15, pErrText))
        return false;
    if (msg->Filas() == 1) {
        // pMuestra decides only how not-found is reported; a failed call above still follows
        // pErrText. With pMuestra 0 and an empty error text, a failed call shows a box but a
        // missing entry returns "422" in silence.
        if (pMuestra != 0)
            box(422, 34);
        else
            pErrText = QStringLiteral("422");
        return false;
    }
    for (int i = 0; i < int(pDatos.campo.size()); ++i)
        pDatos.campo[i] = msg->Celda(1, i);
    return true;
}

bool ConsultaEDT(const QString &pPosicion, const QString &pSufijos, const QString &pOrigen,
                 const QString &pProcedencia, const QString &pEstado, const QString &pPagReg,
                 const QString &pCalDst, const QString &pImpExp, Value &pValor, QString &pIndicador,
                 QString &pErrText)
{
    Screen::setMousePointer(Screen::MousePointer::Busy);
    // Declared before the exchange so that every exit below, the raise included, puts the pointer
    // back.
    const DefaultPointerAtExit restore;
    auto msg = newGrid();
    msg->PoneCelda(0, 0, pPosicion);
    msg->PoneCelda(0, 1, FiltraSufijos(pSufijos));
    msg->PoneCelda(0, 2, pOrigen);
    msg->PoneCelda(0, 3, pProcedencia);
    msg->PoneCelda(0, 4, pEstado);
    msg->PoneCelda(0, 5, pPagReg);
    msg->PoneCelda(0, 6, pCalDst);
    msg->PoneCelda(0, 7, pImpExp);
    if (!LlamaServicio(QStringLiteral("sd_edt"), msg, pErrText)) {
        if (EsInteractivo(pErrText))
            box(16, 39);
        else
            pErrText = QStringLiteral("16");
        return false;
    }
    const QString status = msg->Celda(0, 0);
    if (status == u"ERR" || status.isEmpty()) {
        if (EsInteractivo(pErrText))
            box(15, 39);
        else
            pErrText = QStringLiteral("16");
        return false;
    }
    if (status == u"OK") {
        // The central system writes the value with "." whatever this workstation uses.
        const auto value = Decimal::parseDot(msg->Celda(1, 0));
        // Raising keeps an unreadable value apart from the 0 that stands for no value at the end
        // of this method. pValor and pIndicador are still untouched here.
        if (!value)
            throw ZelError(13,
                           QStringLiteral("El valor estadístico \"%1\" de la respuesta no es un "
                                          "número")
                               .arg(msg->Celda(1, 0)),
                           QStringLiteral("ZelSrv.ConsultaEDT"));
        pValor = *value;
        pIndicador = msg->Celda(1, 1);
        return true;
    }
    // Any other status, "!OK" included, counts as an answer without a value, so the caller gets
    // True with 0 and "N".
    pValor = 0;
    pIndicador = QStringLiteral("N");
    return true;
}

bool ConsultaKTax(const QString &pPosicion, const QString &pFecha, QList<ParClaveValor> &pLista,
                  QString &pErrText, QString &pTitulo)
{
    // Drops the rows of an earlier call at once: a caller that ignores a failed request or a
    // not-found sees one empty pair, not old data.
    pLista = {ParClaveValor()};
    Screen::setMousePointer(Screen::MousePointer::Busy);
    try {
        auto msg = newGrid();
        msg->PoneCelda(0, 0, pPosicion);
        msg->PoneCelda(0, 1, pFecha);
        if (!LlamaServicio(QStringLiteral("sa_ktax"), msg, pErrText)) {
            if (EsInteractivo(pErrText)) {
                Dialogs::message(Catalogo::ObtieneMensaje(16) + QStringLiteral(" - sa_ktax"),
                                 Catalogo::ObtieneMensaje(57), Dialogs::Icon::Critical);
            } else {
                pErrText = QStringLiteral("16");
                pTitulo = Catalogo::ObtieneMensaje(57) + QStringLiteral(" - sa_ktax");
            }
            Screen::setMousePointer(Screen::MousePointer::Default);
            return false;
        }
        const QString status = msg->Celda(0, 0);
        if (status.isEmpty() || status == u"!OK") {
            // A refusal without a text of the server's is a failed request all the same.
            const QString texto = msg->Celda(0, 1);
            const bool sinTexto = texto.trimmed().isEmpty();
            if (EsInteractivo(pErrText)) {
                Dialogs::message(sinTexto ? Catalogo::ObtieneMensaje(16) : texto,
                                 Catalogo::ObtieneMensaje(57), Dialogs::Icon::Critical);
            } else {
                // A blank text must not be passed on, because EsInteractivo would read it as the
                // interactive mode and the caller would have no message.
                pErrText = sinTexto ? QStringLiteral("16") : texto;
                pTitulo = Catalogo::ObtieneMensaje(57);
            }
            Screen::setMousePointer(Screen::MousePointer::Default);
            return false;
        }
        const int filas = msg->Filas();
        if (filas == 1) {
            if (EsInteractivo(pErrText)) {
                box(2042, 57);
            } else {
                pErrText = QStringLiteral("2042");
                pTitulo = Catalogo::ObtieneMensaje(57);
            }
            return false;
        }
        pLista.clear();
        // Row 0 is the status, so a reply of 3 rows gives 2 pairs, from rows 1 and 2.
        for (int i = 1; i < filas; ++i)
            pLista.append({msg->Celda(i, 0), msg->Celda(i, 1)});
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool ConsultaConstantes(ConstantesCST &pCst, qint32 &pMsgNro)
{
    // Tells the two kinds of False apart: 0 means that the exchange failed and its box was shown,
    // 4033 that no row came and the caller has to report it.
    pMsgNro = 0;
    auto msg = newGrid();
    msg->PoneCelda(0, 0, QStringLiteral(" "));
    // Empty and local, so the service client works in interactive mode whatever the caller wants.
    QString errText;
    if (!EjecutaServicio(QStringLiteral("sd_cst"), msg, 55, 15, errText))
        return false;
    if (msg->Filas() == 1) {
        pMsgNro = 4033;
        return false;
    }
    auto cell = [&msg](int column) { return msg->Celda(1, column); };
    // Column n fills field n + 1, in order and straight into pCst. A number beyond 16 bits raises
    // midway: if cell(2) overflows, Campo1 and Campo2 are already new while the rest keep their
    // old values.
    pCst.Campo1 = toInt16(cell(0));
    pCst.Campo2 = cell(1);
    pCst.Campo3 = toInt16(cell(2));
    pCst.Campo4 = cell(3);
    pCst.Campo5 = toInt16(cell(4));
    pCst.Campo6 = cell(5);
    pCst.Campo7 = toInt16(cell(6));
    pCst.Campo8 = cell(7);
    pCst.Campo9 = toInt16(cell(8));
    pCst.Campo10 = toInt16(cell(9));
    pCst.Campo11 = toInt16(cell(10));
    pCst.Campo12 = toInt16(cell(11));
    pCst.Campo13 = toInt16(cell(12));
    pCst.Campo14 = toInt16(cell(13));
    pCst.Campo15 = cell(14);
    pCst.Campo16 = toInt16(cell(15));
    pCst.Campo17 = cell(16);
    return true;
}

bool ValidaNalad(const QString &pPosicion, const QString &pFecha, const QString &pTipo,
                 QString &pErrText)
{
    auto msg = newGrid();
    // The date goes first and the position second, the reverse of ConsultaSufijos.
    msg->PoneCelda(0, 0, pFecha);
    msg->PoneCelda(0, 1, pPosicion);
    msg->PoneCelda(0, 2, pTipo);
    if (!EjecutaServicio(QStringLiteral("sd_nalad"), msg, 2100, 38, pErrText))
        return false;
    // Valid only when a data row exists and its first cell is exactly "1"; the row count is tested
    // first so that row 1 is not read when absent.
    if (msg->Filas() > 1 && msg->Celda(1, 0) == u"1")
        return true;
    const qint32 numero = MensajeNalad(pTipo);
    if (EsInteractivo(pErrText))
        box(numero, 38);
    else
        pErrText = QString::number(numero);
    return false;
}

bool ConsultaSufijos(const QString &pPosicion, const QString &pFecha,
                     std::unique_ptr<MensajeSrv> &pMsg)
{
    // A grid of the caller's is reused and emptied, a null one is created. After False the pointer
    // is null again, so test the result before reading. A position without suffixes is no failure
    // here: True with only the status row.
    if (!pMsg)
        pMsg = std::make_unique<MensajeSrv>();
    pMsg->Limpia();
    pMsg->PoneCelda(0, 0, pPosicion);
    pMsg->PoneCelda(0, 1, pFecha);
    QString errText;
    return EjecutaServicio(QStringLiteral("sg_sufval"), pMsg, 2100, 15, errText);
}

bool ConsultaCMA(const QString &pDeposito, const QString &pCuitIE, const QString &pCuitDesp,
                 QString &pCuitIEDep, QString &pCuitDespDep, QString &pMoneda, QString &pCampo4,
                 QString &pSaldo)
{
    Screen::setMousePointer(Screen::MousePointer::Busy);
    auto msg = newGrid();
    msg->PoneCelda(0, 0, pDeposito);
    msg->PoneCelda(0, 1, pCuitIE);
    msg->PoneCelda(0, 2, pCuitDesp);
    QString errText;
    if (!EjecutaServicio(QStringLiteral("sd_cma"), msg, 2100, 401, errText))
        return false;
    // Put back before the not-found message, so that its box does not appear under the busy
    // pointer.
    Screen::setMousePointer(Screen::MousePointer::Default);
    if (msg->Filas() == 1) {
        Catalogo::MuestraError(7014);
        return false;
    }
    pCuitIEDep = msg->Celda(1, 0);
    pCuitDespDep = msg->Celda(1, 1);
    pMoneda = msg->Celda(1, 2);
    pCampo4 = msg->Celda(1, 3);
    // Turns the point of the reply into a comma: "1234.50" becomes "1234,50".
    pSaldo = msg->Celda(1, 4).replace(u'.', u',');
    return true;
}

bool ObtieneDatosIngreso(qint16 pDevuelveMensajes, QString &pMensajes)
{
    auto msg = newGrid();
    msg->PoneCelda(0, 0, Inicio::gCuit);
    QString errText;
    if (!EjecutaServicio(QStringLiteral("sg_desmsg"), msg, 33, 15, errText))
        return false;
    // Without a date the program could not go on: a reply that lacks it is a failed sign-in,
    // and the operation date stays as it was.
    const QString fecha = msg->Celda(1, 0);
    // The format is strict and the day must exist: "05/03/2020" passes, while "31/02/2020" and an
    // empty cell do not.
    if (!QDate::fromString(fecha, QStringLiteral("dd/MM/yyyy")).isValid()) {
        box(15, 33);
        return false;
    }
    // The database object must exist before the sign-in data is asked for, as the operation date
    // is stored in it.
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("No hay base de datos abierta"),
                       QStringLiteral("ZelSrv.ObtieneDatosIngreso"));
    Inicio::gDataBase->setOperDate(fecha);
    if (pDevuelveMensajes != 0) {
        pMensajes.clear();
        // Row 0 is the status and row 1 the date, so messages start at row 2. Empty rows are
        // skipped: "A", "" and "B" give "A" and "B", each ended by a line break. With
        // pDevuelveMensajes 0, pMensajes is not touched.
        for (int i = 2; i < msg->Filas(); ++i) {
            const QString line = msg->Celda(i, 0);
            if (!line.isEmpty())
                pMensajes += line + u'\n';
        }
    }
    return true;
}

QString FiltraSufijos(const QString &pSufijos)
{
    // "A01-ZC-X" splits into three parts: "A01" is dropped for its letter, "X" for having no "-"
    // after it, and "ZC-" is returned. Only a capital "A" counts, and a text without "-" gives an
    // empty list.
    const QStringList parts = pSufijos.split(u'-');
    QString result;
    // What follows the last "-" is not part of the list.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        if (!part.startsWith(u'A'))
            result += part + u'-';
    }
    return result;
}

qint32 MensajeNalad(const QString &pTipo)
{
    if (pTipo == u"N")
        return 2045;
    if (pTipo == u"G")
        return 2046;
    return 0;
}

} // namespace ZelSrv
