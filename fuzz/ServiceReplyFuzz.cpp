// The readers of the central system's replies past the grid, each over any reply: the first
// byte of the input chooses the call (the reference download, certificates, cancellations,
// intervening agencies, guarantees, the reference queries with the suffixes, the quote, the
// settlement download), the rest is the reply every service answers (rows split at new lines,
// cells at tabs), served by a velna-sim of the run's own. Every call answers, in its silent
// mode with the reason of a refusal in its error text, or raises an error that says why; what
// a call reads is what the reply says: whole numbers that fit, percentages and quotes that
// are numbers, a stored settlement whole or not at all. What a call stores is undone after it.
#include "BPrgnGarantias.h"
#include "BatchFncCancelacion.h"
#include "CCtc.h"
#include "CalculaCotiz.h"
#include "CancelacionRespuesta.h"
#include "CtcFnc.h"
#include "FuzzDatabase.h"
#include "FuzzDialogs.h"
#include "FuzzSim.h"
#include "FuzzSupport.h"
#include "Globals.h"
#include "LiqMan.h"
#include "Recordset.h"
#include "Registry.h"
#include "Telecarga.h"
#include "TercerorsOrgSrv.h"
#include "ZelError.h"
#include "ZelSrvConsultas.h"

#include <QGuiApplication>

#include <cmath>
#include <functional>

namespace {

// Every service the calls below ask for answers the input's grid.
void prepara()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    // The calls set the wait pointer, as they do under the program's window.
    Fuzz::offscreenApplication<QGuiApplication>();
    CDataBase &db = Fuzz::database();
    Fuzz::cajas();
    Fuzz::sirveRespuesta(db, {"sd_valctc",  "sd_verctc", "sd_canctc", "sd_conctc", "sd_gtrfddt",
                              "sd_canc",    "sd_canito", "sd_consip", "sd_impco",  "sd_age",
                              "sd_ddt",     "sd_ipr",    "sd_edt",    "sa_ktax",   "sd_cst",
                              "sd_nalad",   "sg_sufval", "sd_cma",    "sg_desmsg", "sd_gar",
                              "sd_consgar", "sd_liq",    "sd_ini",    "sg_tele2",  "sd_novara"});
    db.setOperDate(QStringLiteral("15/03/2026"));
    Fuzz::require(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("Novedades"),
                                        QStringLiteral("ON")),
                  "the news are asked for");
}

// A refusal in silent mode says why: a text that is not blank and is not the "0" the call was
// given, unless that is the server's own text.
void silenciosa(bool respondio, const QString &texto)
{
    if (!respondio)
        Fuzz::require(!texto.trimmed().isEmpty() &&
                          (texto != u"0" || Fuzz::celda(0, 1).trimmed() == u"0"),
                      "a refusal says why");
}

// The whole number a cell holds, when it holds one.
std::optional<qint64> entero(const QString &celda)
{
    bool ok = false;
    const qint64 n = celda.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

qint64 filasDe(const char *tabla)
{
    Recordset rs;
    Fuzz::database().GetRs(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)), {},
                           rs);
    return rs.value(0).toInt();
}

// The download list with nobody looking at it.
class Lista : public Telecarga::Panel
{
public:
    void limpia() override { m_filas.clear(); }
    void agrega(const QString &texto, bool alPrincipio) override
    {
        const QStringList fila{texto, QString(), QString(), QString()};
        if (alPrincipio)
            m_filas.prepend(fila);
        else
            m_filas.append(fila);
    }
    int cantidad() const override { return int(m_filas.size()); }
    void selecciona(int) override {}
    QString subItem(int entrada, int subItem) const override
    {
        Fuzz::require(entrada >= 0 && entrada < m_filas.size(), "an entry of the list");
        return m_filas[entrada][subItem];
    }
    void poneSubItem(int entrada, int subItem, const QString &texto) override
    {
        Fuzz::require(entrada >= 0 && entrada < m_filas.size(), "an entry of the list");
        m_filas[entrada][subItem] = texto;
    }
    void refresca() override {}
    void muestra(const Geometria &) override {}
    void oculta() override {}
    QSize pantalla() const override { return {15360, 11520}; }

private:
    QList<QStringList> m_filas;
};

const std::function<void()> llamadas[] = {
    // The reference download: the list, every listed table, the news.
    [] {
        Lista lista;
        Telecarga::DescargaTablas(lista);
    },
    // Certificates.
    [] {
        CCtc ctc;
        QString msg = QStringLiteral("0");
        const bool ok = CtcFnc::SrvSdValCtc(QStringLiteral("CTC1"), QStringLiteral("20123456786"),
                                            QStringLiteral("8471.30.12"), QStringLiteral("07"),
                                            ctc, msg);
        silenciosa(ok, msg);
        if (ok) {
            Fuzz::require(entero(Fuzz::celda(1, 1)) == ctc.Version,
                          "a certificate's version is the whole number of its cell");
            int i = 0;
            for (int fila = 2; fila < Fuzz::filas(); ++fila) {
                const auto insumo = ctc.Insumos().Item(++i);
                Fuzz::require(entero(Fuzz::celda(fila, 0)) == insumo->Orden,
                              "an input's order is the whole number of its cell");
                Fuzz::require(std::isfinite(insumo->Merma) && std::isfinite(insumo->Resid),
                              "an input's percentages are numbers");
            }
        }
    },
    [] {
        QList<CtcFnc::LineaCtc> lineas;
        QList<CtcFnc::VerificacionCtc> resultado;
        CtcFnc::CreaRsVerCtc(lineas, resultado);
        CtcFnc::AgregaRegVerCtc(QStringLiteral("CTC1"), 2, lineas);
        QString msg = QStringLiteral("0");
        silenciosa(CtcFnc::SrvSdVerCtc(QStringLiteral("20123456786"), QStringLiteral("8471.30.12"),
                                       QStringLiteral("07"), lineas, resultado, msg),
                   msg);
    },
    [] {
        QList<CtcFnc::LineaCancCtc> lineas;
        QList<RespuestaCancelacion> resultado;
        CtcFnc::CreaRsCancCtc(lineas, resultado);
        CtcFnc::AgregaRegCancCtc(QStringLiteral("24001IC04000101S"), QStringLiteral("0001"),
                                 QStringLiteral("0000"), Decimal(2), Decimal(3), lineas);
        QString msg = QStringLiteral("0");
        silenciosa(CtcFnc::SrvSdCanCtc(QStringLiteral("20123456786"),
                                       QStringLiteral("8471.30.12"), QStringLiteral("07"),
                                       QStringLiteral("CTC1"), QStringLiteral("1"), lineas,
                                       resultado, msg),
                   msg);
    },
    [] {
        Recordset ctc, insumos;
        CtcFnc::CreaRsConCtc(ctc, insumos);
        QString msg = QStringLiteral("0");
        silenciosa(CtcFnc::SrvSdConCtc(QStringLiteral("CTC1"), QStringLiteral("A"),
                                       QStringLiteral("20123456786"), ctc, insumos, msg),
                   msg);
    },
    [] {
        Recordset rs;
        CtcFnc::CreaRsTrfDdt(rs);
        QString msg = QStringLiteral("0");
        silenciosa(CtcFnc::SrvSdGtrfDdt(QStringLiteral("24001IC04000101S"), rs, msg), msg);
    },
    // Cancellations and intervening agencies.
    [] {
        QString vencimiento, indicador, posicion, msg = QStringLiteral("0");
        Decimal disponible;
        BatchFnc::ValidaCancelacion_Srv(QStringLiteral("24001IC04000101S"), QStringLiteral("0001"),
                                        QStringLiteral("0000"), vencimiento, disponible,
                                        Decimal(2), QStringLiteral("8471.30.12"), indicador,
                                        posicion, msg, 1);
    },
    [] {
        Recordset lineas, resultado;
        TercerorsOrg::CreaRsCanIto(lineas, resultado);
        TercerorsOrg::AgregaLineaApu(QStringLiteral("24001IC04000101S"), QStringLiteral("0001"),
                                     QStringLiteral("0000"), Decimal(2), Decimal(3), lineas);
        TercerorsOrg::DatosItemIto item;
        item.iddt = QStringLiteral("24001IC04000101S");
        QString msg = QStringLiteral("0");
        TercerorsOrg::CallSrvCanIto(item, lineas, resultado, msg);
    },
    [] {
        Recordset sip, saldos;
        TercerorsOrg::CreaRsConSip(sip, saldos);
        try {
            TercerorsOrg::CallSrvConSip(QStringLiteral("24001IC04000101S"), sip, saldos);
            Fuzz::require(sip.recordCount() + saldos.recordCount() ==
                              qMax(0, Fuzz::filas() - 1),
                          "every reply row lands in one list");
        } catch (const ZelError &) {
        }
    },
    // The quote.
    [] {
        Decimal convertido, cotiz;
        QString msg = QStringLiteral("0");
        const bool ok = CalculaCotiz::SrvSdImpco(
            QStringLiteral("DOL"), QStringLiteral("PES"), QStringLiteral("15/03/2026"), Decimal(10),
            QStringLiteral("V"), QStringLiteral("I"), convertido, cotiz, msg);
        if (ok)
            Fuzz::require(cotiz.sign() > 0, "a quote taken is positive");
    },
    // The reference queries.
    [] {
        QString c1, c2, c3, nombre, msg = QStringLiteral("0");
        silenciosa(ZelSrv::ConsultaAgente(QStringLiteral("001"), QStringLiteral("A1"),
                                          QStringLiteral("T"), QStringLiteral("15/03/2026"), c1,
                                          c2, c3, nombre, msg),
                   msg);
    },
    [] {
        ZelSrv::DatosDDT datos;
        QString msg = QStringLiteral("0");
        silenciosa(ZelSrv::ConsultaDDT(QStringLiteral("24001IC04000101S"), datos, msg), msg);
    },
    [] {
        ZelSrv::DatosIPR datos;
        QString msg = QStringLiteral("0");
        silenciosa(ZelSrv::ConsultaIPR(QStringLiteral("20123456786"), datos, 0, msg), msg);
    },
    [] {
        Value valor;
        QString indicador, msg = QStringLiteral("0");
        silenciosa(ZelSrv::ConsultaEDT(QStringLiteral("8471.30.12"), QString(),
                                       QStringLiteral("203"), QStringLiteral("203"),
                                       QStringLiteral("N"), QStringLiteral("N"),
                                       QStringLiteral("N"), QStringLiteral("I"), valor, indicador,
                                       msg),
                   msg);
    },
    [] {
        QList<ZelSrv::ParClaveValor> lista;
        QString titulo, msg = QStringLiteral("0");
        silenciosa(ZelSrv::ConsultaKTax(QStringLiteral("8471.30.12"), QStringLiteral("15032026"),
                                        lista, msg, titulo),
                   msg);
    },
    [] {
        ZelSrv::ConstantesCST cst;
        qint32 numero = 0;
        ZelSrv::ConsultaConstantes(cst, numero);
    },
    [] {
        QString msg = QStringLiteral("0");
        silenciosa(ZelSrv::ValidaNalad(QStringLiteral("8471.30.12"), QStringLiteral("15032026"),
                                       QStringLiteral("N"), msg),
                   msg);
    },
    [] {
        auto msg = std::make_unique<MensajeSrv>();
        ZelSrv::ConsultaSufijos(QStringLiteral("8471.30.12"), QStringLiteral("15032026"), msg);
    },
    [] {
        QString a, b, c, d, saldo;
        ZelSrv::ConsultaCMA(QStringLiteral("D1"), QStringLiteral("20123456786"),
                            QStringLiteral("20123456786"), a, b, c, d, saldo);
    },
    [] {
        QString mensajes = QStringLiteral("0");
        ZelSrv::ObtieneDatosIngreso(1, mensajes);
    },
    // Guarantees.
    [] {
        BPrgn::LineaGarantiaNueva linea;
        linea.numero = QStringLiteral("000000000001");
        linea.motivo = QStringLiteral("M1");
        linea.monto = Decimal(10);
        linea.pendiente = Decimal(20);
        linea.cuitImp = QStringLiteral("20123456786");
        linea.tipcmaDol = QStringLiteral("DOL");
        BPrgn::ValidaGarantia(linea);
    },
    // The settlement download, stored whole or not at all.
    [] {
        MensajeSrv msg;
        for (int f = 0; f < Fuzz::filas(); ++f)
            for (int c = 0; c < Fuzz::respuesta()[f].size(); ++c)
                msg.PoneCelda(f, c, Fuzz::respuesta()[f][c]);
        const qint64 liq = filasDe("LIQ"), lit = filasDe("LIT");
        bool guardada = false;
        try {
            guardada = LiqMan::CargaLIT_LIQ(msg);
        } catch (const ZelError &) {
        }
        if (!guardada) {
            Fuzz::require(filasDe("LIQ") == liq && filasDe("LIT") == lit,
                          "a settlement not stored leaves nothing");
            return;
        }
        Fuzz::require(filasDe("LIQ") == liq + 1 &&
                          filasDe("LIT") == lit + qMax(0, msg.Filas() - 2),
                      "a stored settlement has its header and every line");
        Fuzz::require(LiqMan::BorraLiquidacion(LiqMan::IdentificadorLiq(msg)) &&
                          filasDe("LIQ") == liq && filasDe("LIT") == lit,
                      "a stored settlement can be deleted");
    },
};

} // namespace

// Set up before the first input, so that no input's time limit pays for the set-up.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    prepara();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    prepara();
    Fuzz::tomaRespuesta(data + 1, size - 1);
    // Whatever a call stores is undone, so that one input never meets another's rows.
    Transaction deshecha(Fuzz::database());
    try {
        llamadas[data[0] % std::size(llamadas)]();
    } catch (const ZelError &e) {
        // A reply that cannot be read may be raised to the caller, which shows it.
        Fuzz::require(!e.description().isEmpty(), "a failure says why");
    }
    return 0;
}
