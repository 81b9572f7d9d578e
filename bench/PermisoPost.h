#pragma once

// What the post-shipment benchmarks share: a 999-item shipment permit kept in velna-sim as the
// central system keeps a registered one (the rows of sim/data/permisos_embarque_filas.txt, item
// after item), and a run signed in beside it with the downloaded reference rows.

#include "Aim.h"
#include "AjustesAsentados.h"
#include "CatalogoIdentificadores.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FMain.h"
#include "FPostCar.h"
#include "Globals.h"
#include "Identificacion.h"
#include "InicioOficializacion.h"
#include "OficStore.h"
#include "PrintedDialogs.h"
#include "RatioReporter.h"
#include "Recordset.h"
#include "Registry.h"
#include "Reimpresion.h"
#include "SimBench.h"
#include "SimServer.h"
#include "UtilFnc.h"
#include "Vorn.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace PermisoPost {

constexpr int Items = 999;
inline const QString Numero = QStringLiteral("23001EC01000799K");
inline const QString Iddt = QStringLiteral("23001EC01900799@");
inline const QString Fecha = QStringLiteral("14/06/2023");

// Each item: FOB 1000, freight 10, insurance 1 (dollars), 10 units, chapter 45, which the
// tariff service taxes 5 % of FOB to pay and 10 % of freight to guarantee; the permit's
// liquidation as registered (its items' LQA, the header's LIT and LIQ) is that one, so a
// correction that changes no value leaves nothing to pay.
inline QStringList celdas(int cantidad, std::initializer_list<std::pair<int, QString>> valores)
{
    QStringList fila(cantidad, QString());
    for (const auto &[celda, valor] : valores)
        fila[celda] = valor;
    return fila;
}

inline void siembra(SimServer &sim)
{
    const QString items = QString::number(Items);
    QList<OficStore::Bloque> bloques;
    bloques.append({QStringLiteral("DDT"), QStringLiteral("0000"),
                    {celdas(102, {{2, "EC01"}, {3, Iddt}, {6, Iddt}, {8, Iddt}, {9, Iddt},
                                  {10, Iddt}, {12, "001"}, {13, "EC01"}, {14, "900799"},
                                  {17, "20314567898"}, {22, "E"}, {35, "30709998885"},
                                  {36, "Exportadora del Sur SA"}, {37, "DOL"}, {38, "DOL"},
                                  {39, "DOL"}, {47, items}, {48, QString::number(Items * 10)},
                                  {49, QString::number(Items * 1000)}, {79, "19062023"},
                                  {81, "16062023"}, {101, "N"}})}});
    bloques.append({QStringLiteral("LIQ"), QStringLiteral("0000"),
                    {celdas(25, {{0, "23"}, {1, "001"}, {2, "EC01"}, {3, "900799"}, {5, Iddt},
                                 {6, Numero}, {7, "E"}, {17, "PAG"}, {19, "DOL"},
                                 {21, QString::number(Items * 50)}, {22, items}})}});
    bloques.append({QStringLiteral("LIT"), QStringLiteral("0000"),
                    {celdas(8, {{0, Iddt}, {1, "010"}, {2, "P"}, {3, QString::number(Items * 50)},
                                {4, QString::number(Items * 50)}, {5, "0"}}),
                     celdas(8, {{0, Iddt}, {1, "031"}, {2, "G"}, {3, items}, {4, items}, {5, "0"},
                                {6, "03"}})}});
    for (int i = 1; i <= Items; ++i) {
        const QString nart = QString::number(i).rightJustified(4, u'0');
        bloques.append({QStringLiteral("ART"), nart,
                        {celdas(67, {{0, nart}, {1, nart}, {2, "N"}, {5, "4501.10.00.000A"},
                                     {7, Iddt}, {11, Iddt}, {12, Iddt}, {13, Iddt}, {14, Iddt},
                                     {21, "50"}, {23, "07"}, {24, "10"}, {25, "07"}, {26, "10"},
                                     {29, "1000"}, {30, "1"}, {31, "10"}, {32, "0"}, {33, "0"},
                                     {45, "0"}, {47, "0"}, {48, "0"}})}});
        bloques.append({QStringLiteral("LQA"), nart,
                        {celdas(9, {{0, Iddt}, {1, nart}, {2, "010"}, {3, "P"}, {5, "5"},
                                    {6, "50"}, {7, "50"}, {8, "1000"}}),
                         celdas(9, {{0, Iddt}, {1, nart}, {2, "031"}, {3, "G"}, {4, "03"},
                                    {5, "10"}, {6, "1"}, {7, "1"}, {8, "10"}})}});
        QList<QStringList> sbt;
        for (int s = 1; s <= 2; ++s)
            sbt.append(celdas(16, {{0, Iddt}, {1, nart}, {2, QString::number(s)}, {3, "500"}}));
        bloques.append({QStringLiteral("SBT"), nart, sbt});
    }
    OficStore &store = OficStore::of(sim);
    store.guarda(Iddt, bloques);
    OficStore::Registro r;
    r.numero = Numero;
    r.iddt = Iddt;
    r.aduana = QStringLiteral("001");
    r.subregimen = QStringLiteral("EC01");
    r.estado = QStringLiteral("OFIC");
    r.canal = QStringLiteral("V");
    r.ramo = QStringLiteral("2");
    r.fecha = Fecha;
    r.cuit = QStringLiteral("20314567898");
    r.items = Items;
    store.registra(r);
}

// Boxes printed and counted: a box during a timed run is a step that failed.
class CajasContadas : public PrintedDialogs
{
public:
    Dialogs::Answer message(QWidget *w, const Dialogs::MessageBox &box) override
    {
        ++cajas;
        return PrintedDialogs::message(w, box);
    }
    void errorWindow(QWidget *w, const Dialogs::ErrorWindow &window) override
    {
        ++cajas;
        PrintedDialogs::errorWindow(w, window);
    }
    int cajas = 0;
};

// The run's surroundings: velna-sim with the permit, the embedded database signed in on it
// with the reference rows downloaded, the connection component, the chip card and the official
// print answered (the print is not measured), the interface files in the run's folder.
class Entorno
{
public:
    explicit Entorno(const QTemporaryDir &dir)
        : m_sim(QStringLiteral(VELNA_SIM_DATA))
    {
        carpetaDeCorrida(dir);
        m_listo = abreBaseEnSim(m_db, m_sim.listen(0), QStringLiteral("20/06/2023"));
        if (!m_listo)
            return;
        m_anterior = Dialogs::install(m_cajas);
        ZelInfo::setControl(&m_instalacion);
        ZelOfic::setIdRed([] { return QStringLiteral("usuario1"); });
        m_listo = descargaReferencias();
        if (!m_listo)
            return;
        siembra(m_sim);
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        Inicio::gCuit = QStringLiteral("20314567898");
        Inicio::gIdUsuario = QStringLiteral("USUARIO1");
        Inicio::gDescAgente = QStringLiteral("Despachante de Prueba");
        const QString salida = dir.filePath(QStringLiteral("ZelOut"));
        QDir().mkpath(salida);
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), salida);
        // The main window's connection component, signed in: the filing goes through it.
        Vorn &vorn = *FMain::Carga().ZelSp;
        vorn.setConexion(m_db);
        vorn.setClaveHost(Constantes::gMainHost);
        QString cuit = Inicio::gCuit, usuario = QStringLiteral("USR1"),
                version = QStringLiteral("40.0"), aduana = Constantes::gAduana;
        vorn.Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);
        Reimpresion::setComponente(&vorn);
        m_tarjeta = Identificacion::instala(
            [](QString &, QString &, QString &, QString &, QString &, QString &, bool &,
               QWidget *) { return true; });
        m_impresion = Inicio::instalaImpresionOficial(
            [](qint16 &, QString &, QString &, QString &, QString &, QString &, QString &,
               QString &, QString &) { return true; });
    }
    ~Entorno()
    {
        if (m_anterior) {
            Inicio::instalaImpresionOficial(m_impresion);
            Identificacion::instala(m_tarjeta);
            Reimpresion::setComponente(nullptr);
            delete FMain::instance();
            ZelOfic::setIdRed(nullptr);
            ZelInfo::setControl(nullptr);
            Dialogs::install(m_anterior);
        }
        Inicio::gDataBase = nullptr;
    }
    Entorno(const Entorno &) = delete;
    Entorno &operator=(const Entorno &) = delete;

    bool listo() const { return m_listo; }
    CDataBase &db() { return m_db; }
    SimServer &sim() { return m_sim; }
    int cajas() const { return m_cajas->cajas; }

private:
    SimServer m_sim;
    CDataBase m_db;
    InstalacionFija m_instalacion;
    std::shared_ptr<CajasContadas> m_cajas = std::make_shared<CajasContadas>();
    std::shared_ptr<Dialogs::Backend> m_anterior;
    Identificacion::CallTrj m_tarjeta;
    Inicio::ImpresionOficial m_impresion;
    bool m_listo = false;
};

// The permit typed in the post-shipment form's number field and loaded, as Enter does; the
// form stays loaded. Null, with the reason printed, when it did not load whole.
inline FPostCar *cargaEnFormulario()
{
    FPostCar &f = FPostCar::Carga();
    f.show();
    f.AcIddtext->setText(Numero);
    f.AcIddtext->setTypeUse(Entrel::UseMandatory);
    bool cancel = false;
    f.AcIddtext->NewValidate(cancel);
    if (cancel || !f.gRsArt || f.gRsArt->recordCount() != Items) {
        std::fprintf(stderr, "the permit did not load: cancel %d iddt %s items %d\n", int(cancel),
                     qPrintable(f.gIddt), f.gRsArt ? f.gRsArt->recordCount() : -1);
        FPostCar::Descarga();
        return nullptr;
    }
    return &f;
}

// One number of a statement's first row; nullopt when the statement failed or found no row.
inline std::optional<Decimal> numero(CDataBase &db, const QString &sql)
{
    Recordset rs;
    if (!db.GetRs(sql, {Iddt}, rs) || rs.eof())
        return std::nullopt;
    return UtilFnc::LeeCampoDecimal(rs.value(0));
}

inline QString texto(CDataBase &db, const QString &sql)
{
    Recordset rs;
    if (!db.GetRs(sql, {Iddt}, rs) || rs.eof())
        return QStringLiteral("(sin fila)");
    return UtilFnc::LeeCampoTexto(rs.value(0));
}

// The timer of the running benchmark stopped around what a side prepares; no timer in the
// warm-up.
class Pausa
{
public:
    explicit Pausa(benchmark::State *state) : m_state(state)
    {
        if (m_state)
            m_state->PauseTiming();
    }
    ~Pausa()
    {
        if (m_state)
            m_state->ResumeTiming();
    }
    Pausa(const Pausa &) = delete;
    Pausa &operator=(const Pausa &) = delete;

private:
    benchmark::State *m_state;
};

// One side of a bench: a whole run over the permit's items; false when a step failed (the
// side said why, and skips the timing when given one).
using Lado = bool (*)(benchmark::State *state, bool muestra);

// Each side once untimed, so that neither pays the process's first-time costs (this also shows
// the amounts each stores), then both timed over three runs and their ratio printed beside its
// aim. Non-zero when a step failed.
inline int comparaLados(int &argc, char **argv, const char *formulario, Lado porFormulario,
                        const char *directo, Lado pasosDirectos, const std::string &que,
                        double aim, const bool &fallo)
{
    if (!porFormulario(nullptr, true) || !pasosDirectos(nullptr, true))
        return 1;
    esperaAjustesAsentados();
    for (const auto &[nombre, lado] : {std::pair{formulario, porFormulario},
                                       std::pair{directo, pasosDirectos}})
        benchmark::RegisterBenchmark(nombre,
                                     [lado = lado](benchmark::State &state) {
                                         for (auto _ : state)
                                             if (!lado(&state, false))
                                                 return;
                                         state.SetItemsProcessed(state.iterations() * Items);
                                     })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    // One run a repetition, the repetitions of both sides shuffled among each other: the
    // medians tell the code, not the machine's moment.
    Interleaved args(argc, argv, 7);
    benchmark::Initialize(&args.argc(), args.argv());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.ratio(formulario, directo);
    Aim::report(que, fallo ? 0.0 : ratio, aim, Aim::AtMost);
    benchmark::Shutdown();
    return fallo || ratio <= 0 ? 1 : 0;
}

} // namespace PermisoPost
