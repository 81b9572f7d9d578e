// The officialization messages: one builder per service and the dispatcher by operation type.
#include "ZelOfic.h"

#include "CDataBase.h"
#include "MensajeSrv.h"
#include "Globals.h"
#include "ZelInfo.h"
#include "ZelOficDb.h"
#include "ZelSrv.h"

#include <initializer_list>
#include <memory>
#include <optional>

namespace ZelOfic {
namespace {

constexpr int Titulo = 2100;
const QString ItemDeclaracion = QStringLiteral("0000");

std::function<QString()> &fuenteIdRed()
{
    static std::function<QString()> fuente;
    return fuente;
}

// A grid prepared for a message, and its row counter.
struct Mensaje
{
    std::unique_ptr<MensajeSrv> grid = std::make_unique<MensajeSrv>();
    qint32 fila = 0;

    Mensaje()
    {
        grid->Limpia();
        grid->setParametro(0);
    }
    // Closes the block of a serializer that wrote one.
    void cierra(bool escrito)
    {
        if (escrito)
            AgregaFinBloque(*grid, fila);
    }
    // DDT and ART fill rows 0 and 1; their block closes at row 2 whatever they found.
    void cierraPrimero()
    {
        fila = 2;
        AgregaFinBloque(*grid, fila);
    }
    using Declaracion = bool (*)(qint32 &, MensajeSrv &, const QString &, const QString &, bool);
    using Item = bool (*)(qint32 &, MensajeSrv &, const QString &, const QString &,
                          const QString &, bool);
    // Blocks without an item number, each closed when written.
    void agrega(std::initializer_list<Declaracion> bloques, const QString &pIddt,
                const QString &pIdRed, bool pOmiteVacio)
    {
        for (Declaracion b : bloques)
            cierra(b(fila, *grid, pIddt, pIdRed, pOmiteVacio));
    }
    // Blocks of one item, or of the declaration with item "0000".
    void agrega(std::initializer_list<Item> bloques, const QString &pIddt, const QString &pNart,
                const QString &pIdRed, bool pOmiteVacio)
    {
        for (Item b : bloques)
            cierra(b(fila, *grid, pIddt, pNart, pIdRed, pOmiteVacio));
    }
    bool envia(const QString &servicio, int fallo, QString &pErrText)
    {
        return ZelSrv::EjecutaServicio(servicio, grid, Titulo, fallo, pErrText);
    }
};

// On SQLite the many blocks of one message are read in one transaction: one read lock for
// them all instead of one per block. It ends before the message travels. On PostgreSQL a
// statement inside a transaction is guarded by a savepoint of its own, which would cost more
// than it saves.
class Lectura
{
public:
    Lectura()
    {
        if (Inicio::gDataBase && !Inicio::gDataBase->isPostgres())
            m_tx.emplace(*Inicio::gDataBase);
    }
    void termina()
    {
        if (m_tx)
            m_tx->commit();
    }

private:
    std::optional<Transaction> m_tx;
};

// What to say when a post-shipment message may have reached the central system unanswered:
// the whole filing is sent again, and replaces what the central system held.
QString consejoPost(const QString &pIddt)
{
    return QStringLiteral("el post embarque de la declaración %1 no se da aquí por oficializado: "
                          "al oficializarlo de nuevo se envía otra vez, y el sistema central "
                          "guarda lo último que recibe.")
        .arg(pIddt);
}

// What to check when an item message may have reached the central system unanswered.
QString consejoItem(const QString &pIddt, const QString &pNart, bool pPostCar)
{
    if (pPostCar)
        return consejoPost(pIddt);
    return QStringLiteral("consulte el ítem %1 de la declaración %2 en el sistema central. El "
                          "ítem queda guardado y marcado para enviar: al aceptarlo de nuevo se "
                          "envía otra vez.")
        .arg(pNart, pIddt);
}

// What to check when a declaration-level message may have reached the central system
// unanswered. Each such message replaces what the central system held of its part, so sending
// it again does no harm: nothing of this program shows what it holds before the registration.
QString consejoReenvio(const QString &pParte, const QString &pIddt)
{
    return QStringLiteral("%1 de la declaración %2 no se da aquí por enviado: al aceptarlo de "
                          "nuevo se envía otra vez, y el sistema central guarda el último que "
                          "recibe.")
        .arg(pParte, pIddt);
}

} // namespace

void setIdRed(std::function<QString()> source)
{
    fuenteIdRed() = std::move(source);
}

QString IdRed()
{
    return fuenteIdRed() ? fuenteIdRed()() : QString();
}

bool EnviaDeclaracion(const QString &pIddt, const QString &pIdRed, bool pPostCar,
                      QString &pErrText, bool pLiquidacion)
{
    Mensaje m;
    AgregaDDT(*m.grid, pIddt, pIdRed);
    m.cierraPrimero();
    m.agrega({AgregaTRC}, pIddt, pIdRed, pPostCar);
    m.agrega({AgregaDVD, AgregaCPL}, pIddt, ItemDeclaracion, pIdRed, pPostCar);
    if (pPostCar) {
        m.agrega({AgregaAPL, AgregaAPT, AgregaDEP, AgregaBUL}, pIddt, pIdRed, pPostCar);
        m.cierra(AgregaLIQ(m.fila, *m.grid, pIddt, pIdRed, pPostCar, pLiquidacion));
        m.agrega({AgregaLIT, AgregaLPP, AgregaLGP, AgregaLCF}, pIddt, pIdRed, pPostCar);
        m.agrega({AgregaBNF, AgregaDBK, AgregaCDB, AgregaMRK, AgregaRGD, AgregaLMSG}, pIddt,
                 ItemDeclaracion, pIdRed, pPostCar);
    }
    m.grid->setUnknownOutcomeAdvice(
        pPostCar ? consejoPost(pIddt) : consejoReenvio(QStringLiteral("el encabezado"), pIddt));
    return m.envia(QStringLiteral("so_ddt_c"), 1700, pErrText);
}

bool EnviaDatosItem(const QString &pIddt, const QString &pNart, const QString &pIdRed,
                    QString &pErrText, bool pPostCar)
{
    Mensaje m;
    Lectura lectura;
    if (!AgregaART(*m.grid, pIddt, pIdRed, pNart)) {
        pErrText = QStringLiteral("16");
        return false;
    }
    m.cierraPrimero();
    // With the flag clear every serializer writes its block, empty or not. Most of an item's
    // tables are empty: one query finds which to read, rather than one query each.
    static const QList<QString> bloques{
        QStringLiteral("SRG"),  QStringLiteral("CPL"),  QStringLiteral("DVD"),
        QStringLiteral("LQA"),  QStringLiteral("BNF"),  QStringLiteral("DBK"),
        QStringLiteral("TDB"),  QStringLiteral("SBT"),  QStringLiteral("MRK"),
        QStringLiteral("RGD"),  QStringLiteral("LMSG"), QStringLiteral("MAPL"),
        QStringLiteral("ICT"),  QStringLiteral("AFI"),  QStringLiteral("CID"),
        QStringLiteral("DSN"),  QStringLiteral("RTL")};
    const QSet<QString> conFilas = ZelOficDb::TablasConFilas(bloques, pIddt, pNart);
    for (const QString &tabla : bloques)
        m.cierra(AgregaItem(tabla, conFilas.contains(tabla), m.fila, *m.grid, pIddt, pNart,
                            pIdRed, pPostCar));
    lectura.termina();
    m.grid->setUnknownOutcomeAdvice(consejoItem(pIddt, pNart, pPostCar));
    return m.envia(QStringLiteral("so_art_c"), 15, pErrText);
}

// Under the post-shipment flag too the block is written, a header row alone when the item
// has no cancellation, so the central system always learns the item's current list.
bool EnviaCancelaciones(const QString &pIddt, const QString &pNart, const QString &pIdRed,
                        QString &pErrText, bool pPostCar)
{
    Mensaje m;
    m.cierra(AgregaDCN(m.fila, *m.grid, pIddt, pNart, pIdRed, false));
    m.grid->setUnknownOutcomeAdvice(consejoItem(pIddt, pNart, pPostCar));
    return m.envia(QStringLiteral("so_art_c"), 15, pErrText);
}

bool EnviaItem(const QString &pIddt, const QString &pNart, const QString &pIdRed,
               QString &pErrText, bool pPostCar)
{
    if (!EnviaDatosItem(pIddt, pNart, pIdRed, pErrText, pPostCar))
        return false;
    return EnviaCancelaciones(pIddt, pNart, pIdRed, pErrText, pPostCar);
}

bool EnviaIngBrutos(const QString &pIddt, const QString &pIdRed, bool pPostCar,
                    QString &pErrText)
{
    Mensaje m;
    m.agrega({AgregaCIB, AgregaDIB}, pIddt, pIdRed, pPostCar);
    m.grid->setUnknownOutcomeAdvice(
        consejoReenvio(QStringLiteral("el formulario de ingresos brutos"), pIddt));
    return m.envia(QStringLiteral("so_ddt_c"), 1700, pErrText);
}

bool EnviaBultos(const QString &pIddt, const QString &pIdRed, bool pPostCar, QString &pErrText)
{
    Mensaje m;
    AgregaDDT(*m.grid, pIddt, pIdRed);
    m.cierraPrimero();
    m.agrega({AgregaDVD}, pIddt, ItemDeclaracion, pIdRed, pPostCar);
    m.agrega({AgregaBUL}, pIddt, pIdRed, pPostCar);
    m.grid->setUnknownOutcomeAdvice(consejoReenvio(QStringLiteral("el detalle de bultos"), pIddt));
    return m.envia(QStringLiteral("so_bul_c"), 15, pErrText);
}

bool EnviaPresupGral(const QString &pIddt, const QString &pIdRed, bool pPostCar)
{
    Mensaje m;
    AgregaDDT(*m.grid, pIddt, pIdRed);
    m.cierraPrimero();
    m.cierra(AgregaLIQ(m.fila, *m.grid, pIddt, pIdRed, pPostCar, true));
    m.agrega({AgregaLIT, AgregaLPP, AgregaLGP, AgregaLCF}, pIddt, pIdRed, pPostCar);
    m.agrega({AgregaBNF}, pIddt, ItemDeclaracion, pIdRed, pPostCar);
    m.cierra(AgregaBNC(m.fila, *m.grid, pIddt, pIdRed));
    m.agrega({AgregaLQA, AgregaDVD, AgregaCPL, AgregaDBK, AgregaCDB, AgregaMRK, AgregaRGD,
              AgregaLMSG},
             pIddt, ItemDeclaracion, pIdRed, pPostCar);
    m.grid->setUnknownOutcomeAdvice(
        consejoReenvio(QStringLiteral("el presupuesto general"), pIddt));
    QString errText;
    return m.envia(QStringLiteral("so_prg_c"), 15, errText);
}

bool EnviaBorraItem(const QString &pIdRed, const QString &pNart)
{
    Mensaje m;
    m.grid->PoneCelda(0, 0, Constantes::gIddtActual);
    m.grid->PoneCelda(0, 1, QStringLiteral("     ") + ZelInfo::GetZelId());
    m.grid->PoneCelda(0, 2, pNart);
    m.grid->PoneCelda(0, 3, pIdRed);
    m.grid->setUnknownOutcomeAdvice(
        QStringLiteral("consulte en el sistema central si el ítem %1 de la declaración %2 quedó "
                       "borrado. Aquí el ítem se conserva hasta que el borrado se confirme.")
            .arg(pNart, Constantes::gIddtActual));
    QString errText;
    return m.envia(QStringLiteral("so_delart"), 16, errText);
}

bool EnviaOficializacion(const QString &pIddt, const QString &pNart, int pTipo,
                         const QString &pIdRed, QString &pErrText, bool pPostCar,
                         bool pLiquidacion)
{
    switch (pTipo) {
    case OficDeclaracion:
        return EnviaDeclaracion(pIddt, pIdRed, pPostCar, pErrText, pLiquidacion);
    case OficItem:
        return EnviaItem(pIddt, pNart, pIdRed, pErrText, pPostCar);
    case OficIngBrutos:
        return EnviaIngBrutos(pIddt, pIdRed, pPostCar, pErrText);
    case OficBultos: {
        QString errText;
        return EnviaBultos(pIddt, pIdRed, pPostCar, errText);
    }
    case OficPresupGral:
        return EnviaPresupGral(pIddt, pIdRed, pPostCar);
    case OficBorraItem:
        return EnviaBorraItem(pIdRed, pNart);
    default:
        return false;
    }
}

bool EnviaOficializacion(const QString &pIddt, const QString &pNart, int pTipo,
                         QString &pErrText, bool pPostCar, bool pLiquidacion)
{
    return EnviaOficializacion(pIddt, pNart, pTipo, IdRed(), pErrText, pPostCar, pLiquidacion);
}

} // namespace ZelOfic
