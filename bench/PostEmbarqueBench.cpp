#include "Aim.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Entrel.h"
#include "FPostCar.h"
#include "Globals.h"
#include "OficStore.h"
#include "PrintedDialogs.h"
#include "RatioReporter.h"
#include "Registry.h"
#include "Reimpresion.h"
#include "SimServer.h"
#include "Vorn.h"
#include "ZelInfo.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The load of a 999-item shipment permit in the post-shipment form (the local copy deleted,
// the permit retrieved, checked, marked for re-validation, its sums and five snapshots taken)
// beside the bare retrieval of the same permit.

namespace {

constexpr int Items = 999;
const QString Numero = QStringLiteral("23001EC01000799K");
const QString Iddt = QStringLiteral("23001EC01900799@");

class Installation : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// A permit of 999 items with two sub-items each, kept in the simulator as if registered.
void siembra(SimServer &sim)
{
    QList<OficStore::Bloque> bloques;
    QStringList ddt(102, QString());
    ddt[2] = QStringLiteral("EC01");
    ddt[3] = ddt[6] = ddt[8] = ddt[9] = ddt[10] = Iddt;
    ddt[12] = QStringLiteral("001");
    ddt[17] = QStringLiteral("20314567898");
    ddt[49] = QStringLiteral("999000");
    ddt[48] = QStringLiteral("9990");
    ddt[47] = QStringLiteral("999");
    bloques.append({QStringLiteral("DDT"), QStringLiteral("0000"), {ddt}});
    QStringList liq(25, QString());
    liq[5] = Iddt;
    liq[6] = Numero;
    bloques.append({QStringLiteral("LIQ"), QStringLiteral("0000"), {liq}});
    for (int i = 1; i <= Items; ++i) {
        const QString nart = QString::number(i).rightJustified(4, u'0');
        QStringList art(67, QString());
        art[0] = art[1] = nart;
        art[5] = QStringLiteral("4501.10.00.000A");
        art[7] = art[11] = art[12] = art[13] = art[14] = Iddt;
        art[24] = art[26] = QStringLiteral("10");
        art[29] = QStringLiteral("1000");
        art[31] = QStringLiteral("10");
        art[30] = QStringLiteral("1");
        bloques.append({QStringLiteral("ART"), nart, {art}});
        QList<QStringList> sbt;
        for (int s = 1; s <= 2; ++s) {
            QStringList fila(16, QString());
            fila[0] = Iddt;
            fila[1] = nart;
            fila[2] = QString::number(s);
            fila[3] = QStringLiteral("500");
            sbt.append(fila);
        }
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
    r.fecha = QStringLiteral("15/05/2023");
    r.cuit = QStringLiteral("20314567898");
    r.items = Items;
    store.registra(r);
}

void LoadPermit(benchmark::State &state)
{
    for (auto _ : state) {
        FPostCar &f = FPostCar::Carga();
        f.show();
        f.AcIddtext->setText(Numero);
        f.AcIddtext->setTypeUse(Entrel::UseMandatory);
        bool cancel = false;
        f.AcIddtext->NewValidate(cancel);
        if (cancel || !f.gRsArt || f.gRsArt->recordCount() != Items) {
            std::fprintf(stderr, "cancel %d iddt %s items %d\n", int(cancel), qPrintable(f.gIddt),
                         f.gRsArt ? f.gRsArt->recordCount() : -1);
            state.SkipWithError("the permit did not load");
            return;
        }
        FPostCar::Descarga();
    }
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(LoadPermit)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareRetrieval(benchmark::State &state)
{
    for (auto _ : state) {
        Catalogo::BorraDetallado(Numero, QString());
        QString canal, ramo, fecha, estado;
        if (!Reimpresion::TraeDeclaracion(Numero, QStringLiteral("0"), canal, ramo, fecha, estado)) {
            state.SkipWithError("the retrieval failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(BareRetrieval)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::install(std::make_shared<PrintedDialogs>());
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    if (sim.listen(0) == 0)
        return 1;
    siembra(sim);

    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    db.Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                              "VALUES ('NODOB', 'default', ?, '', 'PRUEBA')"),
               {QStringLiteral("127.0.0.1:%1").arg(sim.port())});
    db.setOperDate(QStringLiteral("15/06/2023"));
    Inicio::gDataBase = &db;
    Constantes::gMainHost = QStringLiteral("NODOB");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("I");
    Inicio::gCuit = QStringLiteral("20314567898");
    Installation installation;
    ZelInfo::setControl(&installation);
    Vorn vorn(dir.filePath(QStringLiteral("orlek.ini")));
    vorn.setConexion(db);
    vorn.setClaveHost(Constantes::gMainHost);
    Reimpresion::setComponente(&vorn);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Aim::report("loading a 999-item permit in the post-shipment form / its bare retrieval",
                reporter.ratio("LoadPermit/iterations:3/real_time",
                               "BareRetrieval/iterations:3/real_time"),
                1.5, Aim::AtMost);
    benchmark::Shutdown();
    Reimpresion::setComponente(nullptr);
    ZelInfo::setControl(nullptr);
    Inicio::gDataBase = nullptr;
    return 0;
}
