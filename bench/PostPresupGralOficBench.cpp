/*
 * Times the form's own button handlers against direct calls to the components under them, and
 * reports two time ratios, each with an upper limit. The setup in main comes first: a simulator
 * seeded with one permit, a database, the session globals and hooks that answer identification and
 * printing at once. The benchmarks then reach it through gDb and cargaPermiso, which loads the
 * permit again from the simulator so that a run does not depend on the form left by an earlier
 * one. At the end main clears the shared pointers and hooks before its locals go out of scope.
 */
#include "Aim.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Entrel.h"
#include "FMain.h"
#include "FPostCar.h"
#include "FPostCarPasos.h"
#include "Globals.h"
#include "Identificacion.h"
#include "InicioOficializacion.h"
#include "InicioSesion.h"
#include "OficStore.h"
#include "PrintedDialogs.h"
#include "RatioReporter.h"
#include "Registry.h"
#include "Reimpresion.h"
#include "SimServer.h"
#include "Tarvel.h"
#include "ValidaPost.h"
#include "Vorn.h"
#include "ZelOfic.h"
#include "ZelSrvControles.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

// The general budget and the filing of a 999-item post-shipment permit, each beside the bare
// round trips they need: the declaration's tariff calculation for the budget; the filing opened,
// the declaration and every item sent, the filing closed for the filing.

namespace {

constexpr int Items = 999;
// Numero is what is typed in the form and sent to open and close the filing; Iddt is the key of
// the stored blocks and of the rows updated in the database. The record made in siembra ties the
// two together.
const QString Numero = QStringLiteral("23001EC01000799K");
const QString Iddt = QStringLiteral("23001EC01900799@");

// A permit of 999 items kept in the simulator as if registered.
void siembra(SimServer &sim)
{
    QList<OficStore::Bloque> bloques;
    // Fields go by position, so the list is created at its full length and the positions not set
    // here stay empty.
    QStringList ddt(102, QString());
    ddt[2] = QStringLiteral("EC01");
    ddt[3] = ddt[6] = ddt[8] = ddt[9] = ddt[10] = Iddt;
    ddt[12] = QStringLiteral("001");
    ddt[17] = QStringLiteral("20314567898");
    // These three are literals and do not follow Items: 9990 and 999000 are 999 times the 10 and
    // the 1000 given to each item below. Changing the number of items means changing them too.
    ddt[47] = QStringLiteral("999");
    ddt[48] = QStringLiteral("9990");
    ddt[49] = QStringLiteral("999000");
    bloques.append({QStringLiteral("DDT"), QStringLiteral("0000"), {ddt}});
    for (int i = 1; i <= Items; ++i) {
        // Item keys are four digits padded with zeros, 7 giving 0007 and 999 giving 0999; 0000 is
        // left for the declaration's own block. BareEnvios builds the same keys.
        const QString nart = QString::number(i).rightJustified(4, u'0');
        QStringList art(67, QString());
        art[0] = art[1] = nart;
        art[5] = QStringLiteral("4501.10.00.000A");
        art[7] = art[11] = art[12] = art[13] = art[14] = Iddt;
        art[24] = art[26] = QStringLiteral("10");
        art[29] = QStringLiteral("1000");
        art[30] = QStringLiteral("1");
        art[31] = QStringLiteral("10");
        bloques.append({QStringLiteral("ART"), nart, {art}});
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
    r.fecha = QStringLiteral("15/05/2023");
    r.cuit = QStringLiteral("20314567898");
    r.items = Items;
    store.registra(r);
}

// The permit loaded in the form, every item corrected (so that every one is filed) and the
// earlier steps done.
FPostCar *cargaPermiso(CDataBase &db)
{
    // Unloading first makes every call start from a new form, and also clears one left loaded by a
    // benchmark that returned early. A pointer from a previous call must not be used after this.
    FPostCar::Descarga();
    FPostCar &f = FPostCar::Carga();
    f.show();
    f.AcIddtext->setText(Numero);
    f.AcIddtext->setTypeUse(Entrel::UseMandatory);
    bool cancel = false;
    f.AcIddtext->NewValidate(cancel);
    // The recordset is tested before its count is read. A partial load is refused as well, since
    // the times are reported for exactly 999 items.
    if (cancel || !f.gRsArt || f.gRsArt->recordCount() != Items)
        return nullptr;
    // Has to follow the load, because it changes rows that the load brings into the database.
    db.Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V', CARTSTUDEV = 'V', "
                              "QARTUNTEST = 9 WHERE IDDT = ?"),
               {Iddt});
    db.Execute(QStringLiteral("UPDATE DDT SET CDDTSTUDEV = 'V', CDDTSTUSGG = 'V' WHERE IDDT = ?"),
               {Iddt});
    return &f;
}

// Not owned: it points to main's local database and is set before the benchmarks run, as their
// functions receive nothing but the state.
CDataBase *gDb = nullptr;

void PresupuestoGeneral(benchmark::State &state)
{
    FPostCar *f = cargaPermiso(*gDb);
    if (!f) {
        state.SkipWithError("the permit did not load");
        return;
    }
    for (auto _ : state) {
        // The handler is called directly, and the button is enabled again because the previous
        // pass may have left it disabled.
        f->BPresGral->setEnabled(true);
        f->BPresGral_Click();
        // A verdict leaves exactly one of the two buttons enabled: filing, or the budget again.
        // Both on or both off means that the run stopped halfway.
        if (f->BOfic->isEnabled() == f->BPresGral->isEnabled()) {
            state.SkipWithError("the budget did not reach its verdict");
            return;
        }
    }
    FPostCar::Descarga();
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(PresupuestoGeneral)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The declaration's calculation alone, with the inputs the validation component gives.
void BareCalculo(benchmark::State &state)
{
    FPostCar *f = cargaPermiso(*gDb);
    if (!f) {
        state.SkipWithError("the permit did not load");
        return;
    }
    // The inputs are prepared once, outside the timed loop, so that the loop holds the calculation
    // and the handing over of its lists.
    ValidaPost vpost;
    vpost.setConexion(gDb);
    QString iddt = Iddt;
    vpost.PresupuestoGral(iddt, QStringLiteral("15/05/2023"));
    Tarvel ara;
    QString sinTexto;
    for (auto _ : state) {
        ara.Limpia();
        ZelSrv::ConfiguraArancel(ara, sinTexto);
        ara.setDatosItem(vpost.Lista16());
        ara.setDatosCaratula(vpost.Lista17());
        ara.setSufijosEntrada(vpost.Lista14());
        ara.setInfoCplEntrada(vpost.Lista13());
        qint32 ventana = 0;
        if (!ara.Ejecuta(ventana)) {
            state.SkipWithError(qPrintable(ara.MensajeError()));
            return;
        }
    }
    FPostCar::Descarga();
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(BareCalculo)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void Oficializacion(benchmark::State &state)
{
    for (auto _ : state) {
        // A filing that goes through hides the form, so each pass needs its own load, kept out of
        // the time.
        state.PauseTiming();
        FPostCar *f = cargaPermiso(*gDb);
        if (!f) {
            state.SkipWithError("the permit did not load");
            return;
        }
        state.ResumeTiming();
        f->BOfic->setEnabled(true);
        f->BOfic_Click();
        if (f->isVisible()) {
            state.SkipWithError("the filing did not go through");
            return;
        }
    }
    FPostCar::Descarga();
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(Oficializacion)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The round trips of the filing alone: opened, the declaration and every item, closed.
void BareEnvios(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!cargaPermiso(*gDb)) {
            state.SkipWithError("the permit did not load");
            return;
        }
        state.ResumeTiming();
        QString numero = Numero, sinTexto;
        // The same call opens and closes the filing: -1 opens it, and the number of items, 999,
        // closes it.
        qint16 abre = -1, cuenta = Items;
        bool ok = Inicio::EnviaIddtSesion(numero, abre) &&
                  ZelOfic::EnviaOficializacion(Iddt, QStringLiteral("0000"), 0, ZelOfic::IdRed(),
                                               sinTexto, true, true);
        // The first failed send ends the loop, and the closing call is then skipped too.
        for (int i = 1; ok && i <= Items; ++i)
            ok = ZelOfic::EnviaOficializacion(Iddt, QString::number(i).rightJustified(4, u'0'), 1,
                                              ZelOfic::IdRed(), sinTexto, true, true);
        ok = ok && Inicio::EnviaIddtSesion(numero, cuenta);
        if (!ok) {
            state.SkipWithError("a bare send failed");
            return;
        }
    }
    FPostCar::Descarga();
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(BareEnvios)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    // The settings path and the platform are set before QApplication is built, since Qt reads the
    // platform at that moment.
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::install(std::make_shared<PrintedDialogs>());
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), dir.path());
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    if (sim.listen(0) == 0)
        return 1;
    siembra(sim);

    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    // Maps the host name NODOB to the simulator's port, known once it listens; gMainHost below
    // must carry the same name.
    db.Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                              "VALUES ('NODOB', 'default', ?, '', 'PRUEBA')"),
               {QStringLiteral("127.0.0.1:%1").arg(sim.port())});
    db.setOperDate(QStringLiteral("15/06/2023"));
    Inicio::gDataBase = &db;
    gDb = &db;
    Constantes::gMainHost = QStringLiteral("NODOB");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("I");
    Inicio::gCuit = QStringLiteral("20314567898");
    Inicio::gIdUsuario = QStringLiteral("USR1");

    FMain &w = FMain::Carga();
    Vorn &vorn = *w.ZelSp;
    vorn.setConexion(db);
    vorn.setClaveHost(Constantes::gMainHost);
    QString cuit = Inicio::gCuit, usuario = QStringLiteral("USR1"),
            version = QStringLiteral("40.0"), aduana = Constantes::gAduana;
    vorn.Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);
    Reimpresion::setComponente(&vorn);
    FPostCarPasos::Instala();
    Identificacion::instala([](QString &, QString &, QString &, QString &, QString &, QString &,
                               bool &, QWidget *) { return true; });
    // The print is measured with the print runs; here it is only called.
    Inicio::instalaImpresionOficial([](qint16 &, QString &, QString &, QString &, QString &,
                                       QString &, QString &, QString &, QString &) { return true; });
    // The budget window, when it shows, is refused at once: its own work is not measured here.
    QTimer cierraVentana;
    // The timer also fires inside a modal window's own event loop, while the button handler is
    // still waiting. The rejection is queued so that it runs after this slot has returned.
    QObject::connect(&cierraVentana, &QTimer::timeout, [] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->inherits("fPresupPost"))
            QMetaObject::invokeMethod(m, "reject", Qt::QueuedConnection);
    });
    cierraVentana.start(5);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered ones, fixed iterations and real time included: changing
    // Iterations(3) above means changing these strings. With a bare calculation of 100 ms, the
    // budget may take up to 300 ms.
    Aim::report("post-shipment general budget of a 999-item permit / its bare calculation",
                reporter.ratio("PresupuestoGeneral/iterations:3/real_time",
                               "BareCalculo/iterations:3/real_time"),
                3.0, Aim::AtMost);
    Aim::report("post-shipment filing of a 999-item permit / its bare sends",
                reporter.ratio("Oficializacion/iterations:2/real_time",
                               "BareEnvios/iterations:2/real_time"),
                1.5, Aim::AtMost);
    benchmark::Shutdown();
    // The form goes first, then the hooks and the component pointer, which refers to an object
    // reached through the main window, and then that window. The database pointer is cleared last,
    // before db itself is destroyed on return.
    FPostCar::Descarga();
    Inicio::instalaImpresionOficial({});
    Identificacion::instala({});
    Reimpresion::setComponente(nullptr);
    delete FMain::instance();
    Inicio::gDataBase = nullptr;
    return 0;
}
