/*
 * Builds the sd_pago request for one settlement from its database rows, sends it to the central
 * system and judges the reply. EnviaPago clears a message and hands it, with a running row number,
 * to the five Agrega functions, which fill it from top to bottom. Each takes up the row number
 * where the one before left it, so the order of the calls is the order of the rows on the wire. A
 * payment counts as done only when the reply has the status OK and does not consist of the status
 * row alone.
 */
#include "ZelSrvDb.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "CatalogoServidor.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <limits>
#include <memory>

namespace ZelSrvDb {
namespace {

// Wire modes of the payment request's cells.
enum Modo { Texto = 0, Fecha = 1, Entero = 2, Importe = 3 };

// The position of an entry in its table is the cell number on the wire, so adding, dropping or
// moving one shifts the cells after it.
struct Columna
{
    const char16_t *name;
    Modo modo;
};

// One row of 25 cells, 0 to 24: an mliq of 1234.5 goes to cell 21 as 1234.50, a null one as 0.
constexpr Columna columnasLIQ[] = {
    {u"cliqexe", Texto},    {u"cliqbur", Texto},    {u"cliqtypdec", Texto}, {u"nliqseq", Entero},
    {u"cliqltecle", Texto}, {u"iliq", Texto},       {u"iliqext", Texto},    {u"cliqimpexp", Texto},
    {u"cliqdsp", Texto},    {u"cliqtipref", Texto}, {u"cliqdocref", Texto}, {u"cliqnumexp", Texto},
    {u"cliqimp", Texto},    {u"cliqaut", Texto},    {u"dliqemi", Fecha},    {u"dliqvto", Fecha},
    {u"dliqmim", Fecha},    {u"cliqeta", Texto},    {u"dliqeta", Fecha},    {u"cliqmon", Texto},
    {u"dliqfal", Fecha},    {u"mliq", Importe},     {u"mliqgar", Importe},  {u"cliqmotliq", Texto},
    {u"cliqtrapen", Texto},
};
constexpr Columna columnasLIT[] = {
    {u"iliq", Texto},      {u"clittax", Texto},   {u"clittyp", Texto}, {u"mlit", Importe},
    {u"mlitboc", Importe}, {u"mlitsal", Importe}, {u"clitmot", Texto}, {u"dlitven", Fecha},
};
constexpr Columna columnasLCF[] = {
    {u"iddt", Texto},    {u"ilcf", Texto},         {u"clcfdgi", Texto},
    {u"clcftax", Texto}, {u"mlcfimppag", Importe},
};
constexpr Columna columnasLGP[] = {
    {u"iddt", Texto},
    {u"clgpgar", Texto},
    {u"clgpmot", Texto},
    {u"mlgpimpgar", Importe},
};
constexpr Columna columnasLPP[] = {
    {u"iddt", Texto},         {u"clpptipcta", Texto},   {u"clppmdpago", Texto}, {u"clppbol", Texto},
    {u"mlppimppag", Importe}, {u"mlppimpcon", Importe}, {u"clppexe", Texto},
};

// The grid counts its rows in 16 bits.
void siguienteFila(qint32 &pFila)
{
    // The check comes after the row is written: from row 32766 the number still moves on to 32767,
    // but after filling 32767 error 6 is raised and EnviaPago ends before anything is sent.
    if (pFila >= std::numeric_limits<qint16>::max())
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    ++pFila;
}

// N is deduced from the column table, so there is no separate count to keep in step. pFila is left
// on the next free row.
template <std::size_t N>
void escribeFila(MensajeSrv &pMsg, const Recordset &rs, const Columna (&columnas)[N], qint32 &pFila)
{
    for (std::size_t c = 0; c < N; ++c)
        pMsg.PoneCelda(pFila, int(c),
                       Catalogo::FormatoCampo(rs.value(QString::fromUtf16(columnas[c].name)),
                                              columnas[c].modo));
    siguienteFila(pFila);
}

void escribeEtiqueta(MensajeSrv &pMsg, const QString &etiqueta, qint32 &pFila)
{
    pMsg.PoneCelda(pFila, 0, etiqueta);
    siguienteFila(pFila);
}

// The rows of one table of the settlement, between two label rows.
template <std::size_t N>
void agregaBloque(MensajeSrv &pMsg, const QString &sql, const QString &pIliq,
                  const QString &etiqueta, const Columna (&columnas)[N], qint32 &pFila)
{
    // With pFila at 1 and two rows found, the labels go to rows 1 and 4 and the data to 2 and 3,
    // leaving pFila at 5. Without data both labels are still written, one after the other.
    escribeEtiqueta(pMsg, etiqueta, pFila);
    Recordset rs;
    if (Inicio::gDataBase->GetRs(sql, {Value(pIliq)}, rs)) {
        for (; !rs.eof(); rs.moveNext())
            escribeFila(pMsg, rs, columnas, pFila);
    }
    rs.close();
    escribeEtiqueta(pMsg, etiqueta, pFila);
}

} // namespace

// Writes at most one row, without labels; when the query finds none, pFila stays and the next
// block starts there.
void AgregaLIQ(MensajeSrv &pMsg, const QString &pIliq, qint32 &pFila)
{
    Recordset rs;
    if (Inicio::gDataBase->GetRs(QStringLiteral("SELECT * FROM LIQ WHERE ILIQ = ?"), {Value(pIliq)},
                                 rs))
        escribeFila(pMsg, rs, columnasLIQ, pFila);
    rs.close();
}

void AgregaLIT(MensajeSrv &pMsg, const QString &pIliq, qint32 &pFila)
{
    agregaBloque(pMsg, QStringLiteral("SELECT * FROM LIT WHERE ILIQ = ?"), pIliq,
                 QStringLiteral("LIQ"), columnasLIT, pFila);
}

// This table and the two below are searched by IDDT, with the same identifier that finds the LIQ
// and LIT rows by ILIQ.
void AgregaLCF(MensajeSrv &pMsg, const QString &pIliq, qint32 &pFila)
{
    agregaBloque(pMsg, QStringLiteral("SELECT * FROM LCF WHERE IDDT = ?"), pIliq,
                 QStringLiteral("LCF"), columnasLCF, pFila);
}

void AgregaLGP(MensajeSrv &pMsg, const QString &pIliq, qint32 &pFila)
{
    agregaBloque(pMsg, QStringLiteral("SELECT * FROM LGP WHERE IDDT = ?"), pIliq,
                 QStringLiteral("LGP"), columnasLGP, pFila);
}

void AgregaLPP(MensajeSrv &pMsg, const QString &pIliq, qint32 &pFila)
{
    agregaBloque(pMsg, QStringLiteral("SELECT * FROM LPP WHERE IDDT = ?"), pIliq,
                 QStringLiteral("LPP"), columnasLPP, pFila);
}

// False stands for a failed send, an unknown status and a refusal alike; the last two are told in
// a box here. Errors raised while the rows are gathered reach the caller.
bool EnviaPago(const QString &pIliq)
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    qint32 fila = 0;
    AgregaLIQ(*msg, pIliq, fila);
    AgregaLIT(*msg, pIliq, fila);
    AgregaLCF(*msg, pIliq, fila);
    AgregaLGP(*msg, pIliq, fila);
    AgregaLPP(*msg, pIliq, fila);

    // Set before the send, because the outcome can already be in doubt while the service runs.
    msg->setUnknownOutcomeAdvice(
        QStringLiteral("consulte en Recaudación, Pagar/Garantizar una liquidación pendiente, si "
                       "la liquidación %1 sigue pendiente antes de pagarla de nuevo; esta ventana "
                       "ya no la paga.")
            .arg(pIliq));
    QString errText;
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_pago"), msg, 2100, 15, errText))
        return false;
    // A status the program does not know may stand for a payment done: it is told as an
    // unknown outcome, never taken silently for a refusal that lets the broker pay again.
    if (msg->Celda(0, 0) != u"OK") {
        // The status is tested before the row count, so a lone row with another status is told as
        // unknown and not as a refusal.
        Dialogs::message(
            msg->unknownOutcomeText(
                QStringLiteral("El sistema central respondió al pago de la liquidación %1 con un "
                               "estado que este programa no conoce («%2»).")
                    .arg(pIliq, msg->Celda(0, 0))),
            Catalogo::ObtieneMensaje(50), Dialogs::Icon::Critical);
        return false;
    }
    // "OK" with the status row alone is the central system's refusal, its reason in (0,1).
    if (msg->Filas() == 1) {
        Dialogs::message(ZelSrv::MotivoRechazo(msg->Celda(0, 1)), Catalogo::ObtieneMensaje(50),
                         Dialogs::Icon::Critical);
        return false;
    }
    return true;
}

} // namespace ZelSrvDb
