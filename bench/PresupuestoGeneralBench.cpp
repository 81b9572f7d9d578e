#include "Aim.h"
#include "AraCallFnc.h"
#include "BCompartidoPresupuesto.h"
#include "BMainLookups.h"
#include "BPresGralDb.h"
#include "BPresGralDbResultados.h"
#include "BPrgnCaratula.h"
#include "BPrgnMotivos.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CLitMen.h"
#include "CMarcarDesp.h"
#include "CalculaCotiz.h"
#include "CaratulaDb.h"
#include "FMain.h"
#include "Globals.h"
#include "RatioReporter.h"
#include "SesionEnvio.h"
#include "SimBench.h"
#include "SimServer.h"
#include "Tarvel.h"
#include "ZelOfic.h"
#include "frmPresupGral.h"
#include "frmPresupLQA.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

// The general budget of a 999-item declaration against velna-sim: opened in its form (the
// declaration-level calculation, the settlement, its lists and totals), the header documents
// confirmed and accepted (stored in one transaction and sent), against its two windows built,
// shown and drawn empty and the very statements and round trips it needs, called directly. The
// items owe nothing, so that Ok is available without payment lines.

namespace {

constexpr int Items = 999;
const QString D = QStringLiteral("24001IC04000102@");

QString nart(int i)
{
    return QString::number(i).rightJustified(4, u'0');
}

bool fill(CDataBase &db)
{
    CaratulaDb::Cabecera c;
    c.iddt = D;
    c.nueva = true;
    c.ista = QStringLiteral("IC04");
    c.nddtimmioe = QStringLiteral("30701234568");
    c.lddtnomioe = QStringLiteral("ACME SA");
    c.cddtdevfob = c.cddtdevfle = c.cddtdevass = QStringLiteral("DOL");
    c.presencia = Constantes::gNo;
    CaratulaDb::GrabaCaratula(c);
    Transaction t(db);
    db.Execute(QStringLiteral("UPDATE DDT SET MDDTFOB = 0 WHERE IDDT = ?"), {D});
    for (int i = 1; i <= Items; ++i) {
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, IESPNCE, "
                                  "MARTBASIMP, CARTETA, CARTSTUDEV) VALUES (?, ?, ?, 'N', "
                                  "'8504.40.10.000T', 0, 'V', 'V')"),
                   {D, nart(i), nart(i)});
        db.Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA) VALUES "
                                  "(?, ?, '010', 'P', 0)"),
                   {D, nart(i)});
    }
    t.commit();
    return true;
}

// The form as the main window opens it, the header documents confirmed and Ok pressed, all by
// its buttons. Empty when it was accepted, else why not.
QString abreYAcepta()
{
    frmPresupGral &f = frmPresupGral::Carga();
    f.gModo = 0;
    f.gArancel = true;
    // The steps run once each window is up and waiting (the opening itself serves events while
    // it waits for velna-sim). A timer does not fire again inside its own slot, so the header
    // documents dialog, opened from the first one, has its own.
    QTimer espera, documentos;
    espera.setInterval(0);
    documentos.setInterval(0);
    QObject::connect(&documentos, &QTimer::timeout, [&] {
        frmPresupLQA *d = frmPresupLQA::Cargado();
        if (!d || QApplication::activeModalWidget() != d)
            return;
        documentos.stop();
        for (int i = 0; i < d->lstDVD->topLevelItemCount(); ++i) {
            d->lstDVD->topLevelItem(i)->setText(2, Constantes::gSi);
            d->lstDVD->topLevelItem(i)->setText(3, QStringLiteral("T-1"));
        }
        d->cmdOk->click();
    });
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != &f)
            return;
        espera.stop();
        documentos.start();
        f.BPresCar->click();
        f.BOk->click();
        if (f.isVisible())
            QMetaObject::invokeMethod(&f, "reject", Qt::QueuedConnection);
    });
    espera.start();
    f.InitPrgn(nullptr);
    const bool ok = f.gOk;
    frmPresupGral::Descarga();
    return ok ? QString() : QStringLiteral("the budget was not accepted");
}

void FormAccepts(benchmark::State &state)
{
    for (auto _ : state) {
        const QString error = abreYAcepta();
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(FormAccepts)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same steps without the form: the calculation answered by the same routines, the settlement
// and its lines, the header documents taken as presented, the stores and the send.
QString pasosDirectos()
{
    CDataBase &db = *Inicio::gDataBase;
    {
        Tarvel tarvel;
        CAraCall ara;
        ara.AraObj = &tarvel;
        ara.Nart = QStringLiteral("0000");
        ara.Iddt = D;
        ara.MDdtBasImp = Decimal(0);
        QObject::connect(&ara, &CAraCall::LoadInfoCpl, [&](bool &c) {
            c = !AraCallFnc::AraLoadInfoCpl_DB(D, QStringLiteral("0000"), tarvel);
        });
        QObject::connect(&ara, &CAraCall::LoadVentajas, [&](bool &c) {
            c = !AraCallFnc::AraLoadVen_DB(D, QStringLiteral("0000"), tarvel);
        });
        QObject::connect(&ara, &CAraCall::LoadDDTData, [&](bool &c) {
            c = !AraCallFnc::AraLoadInfoPrgn(ara, Constantes::gIstaActual, QString());
        });
        QObject::connect(&ara, &CAraCall::LoadInfoMarcas, [&](bool &c) {
            c = !ara.MarcaDesp().TransfMarcas(D, db.OperDate());
            if (!c)
                tarvel.setMarcasEntrada(ara.MarcaDesp().Marcas());
        });
        Recordset ddt;
        BPresGralDb::LeeDDT(D, ddt);
        BPresGralDb::Respaldo respaldo = BPresGralDb::TomaRespaldo(D);
        CLitMen lineas;
        BCompartido::PresupuestoGral p;
        p.iddt = D;
        p.arancel = true;
        p.tiptaxG = db.PtrCNat(QStringLiteral("TIPTAX"), 1);
        p.araCall = &ara;
        BPrgn::ListasCaratula caratula;
        QString err;
        if (!BCompartido::PresupuestoGeneral(lineas, p, caratula) ||
            !CalculaCotiz::ObtieneCotizLocal(db.OperDate(), Constantes::gImpExp, err)) {
            return QStringLiteral("the settlement failed");
        }
        // What the form reads to show the settlement: each concept's and motive's names, the
        // totals in pesos and dollars, the benefits with their abbreviations.
        Decimal aPagar;
        for (lineas.PrimerConcepto(); !lineas.FinLiquidacion(); lineas.AvanzaConcepto()) {
            QString tax, tipo, motivo;
            Decimal monto, saldo, montoBoc;
            QDateTime vence;
            lineas.GetConceptos(tax, tipo, monto, saldo, montoBoc, vence, motivo);
            benchmark::DoNotOptimize(db.NatLNat(QStringLiteral("CODTAX"), tax.trimmed()));
            benchmark::DoNotOptimize(db.NatLNat(QStringLiteral("MOTGAR"), motivo.trimmed()));
            if (tipo == u"P")
                aPagar = aPagar + monto;
        }
        lineas.ToArchivoLit(D);
        Decimal enPesos, enDolares;
        (void)CalculaCotiz::LiqALocal(aPagar, enPesos, Constantes::gImpExp, err);
        if (db.PtrCNat(QStringLiteral("POSDOL"), 1) == Constantes::gSi &&
            (!CalculaCotiz::ObtieneCotizDolar(db.OperDate(), Constantes::gImpExp, err) ||
             !CalculaCotiz::LiqADolar(aPagar, enDolares, db.OperDate(), Constantes::gImpExp,
                                      err)))
            return QStringLiteral("the dollar quote failed");
        for (const BPresGralDb::Beneficio &b : BPresGralDb::LeeBeneficiosCaratula(D))
            benchmark::DoNotOptimize(BMain::ObtieneAbrevTax(b.tax));
        for (const char *tipo : {"TIPCMA", "DEVDOL", "DEVLIQ", "DEVLOC"})
            benchmark::DoNotOptimize(db.PtrCNat(QString::fromLatin1(tipo), 1));
        benchmark::DoNotOptimize(db.PtrCNat(QStringLiteral("TIPTAX"), 0));
        QList<BPresGralDb::DocumentoCaratula> documentos;
        for (const BPrgn::FilaCaratula &f : caratula.lstDVD)
            documentos.append({f.subItems.value(3), Constantes::gSi, QStringLiteral("T-1")});
        {
            Transaction t(db);
            BPresGralDb::GrabaLPP(D, {});
            BPresGralDb::GrabaLGP(D, {});
            BPresGralDb::GrabaLIQ({D, ddt.value(QStringLiteral("IDDT")),
                                   ddt.value(QStringLiteral("NDDTIMMIOE")),
                                   db.PtrCNat(QStringLiteral("TIPCMA"), 1), Decimal(), Decimal()});
            BPresGralDb::GrabaCotizTPR(D);
            BPresGralDb::BorraCplCaratula(D);
            BPresGralDb::GrabaResultadosArancel(D, D, ara, documentos);
            BPresGralDb::GrabaMontosDDT(D, ara);
            BPresGralDb::GrabaCertInsp(D, {});
            t.commit();
        }
        if (!ZelOfic::EnviaOficializacion(D, QStringLiteral("0000"), ZelOfic::OficPresupGral,
                                          QStringLiteral("usuario1"), err, false, true)) {
            return QStringLiteral("the send failed");
        }
        CaratulaDb::ActualizaEstadoDDT(D, true);
        BPrgn::BorraMotivosGarantia();
        ara.AraObj = nullptr;
    }
    return QString();
}

// What a window costs before any statement or round trip of its own: the form's two windows
// built, shown, drawn once and torn down, empty.
struct Dibujos : QObject
{
    int veces = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++veces;
        return false;
    }
};

void ventanasVacias(Dibujos &dibujos)
{
    frmPresupGral &f = frmPresupGral::Carga();
    frmPresupLQA &d = frmPresupLQA::Carga();
    f.installEventFilter(&dibujos);
    d.installEventFilter(&dibujos);
    f.show();
    d.show();
    QCoreApplication::processEvents();
    d.hide();
    f.hide();
    frmPresupLQA::Descarga();
    frmPresupGral::Descarga();
}

// The bare side: the same two windows, empty, and the very statements and round trips, so that
// the aim measures what the form adds to them.
void BareSteps(benchmark::State &state)
{
    Dibujos dibujos;
    for (auto _ : state) {
        ventanasVacias(dibujos);
        const QString error = pasosDirectos();
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    if (dibujos.veces != 2 * state.iterations())
        state.SkipWithError("the windows were not drawn once each");
}
BENCHMARK(BareSteps)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The windows alone, to say how much of the bare side they are.
void WindowsAlone(benchmark::State &state)
{
    Dibujos dibujos;
    for (auto _ : state)
        ventanasVacias(dibujos);
    if (dibujos.veces != 2 * state.iterations())
        state.SkipWithError("the windows were not drawn once each");
}
BENCHMARK(WindowsAlone)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    carpetaDeCorrida(dir);
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    CDataBase db;
    if (!abreBaseEnSim(db, sim.listen(0), QStringLiteral("15/03/2005")))
        return 1;
    const SesionEnvio sesion;
    if (!descargaReferencias())
        return 1;
    declaracionDescargada(D);
    Inicio::gCuit = QStringLiteral("20314567898");
    if (!fill(db))
        return 1;
    // As in the program, the main window is up before the budget opens. Whichever side ran first
    // paid for warming the process (fonts and style caches at the first window drawn, the first
    // statements and round trips), and the other ran warm: both sides are timed warm.
    FMain::Carga().show();
    for (int i = 0; i < 2; ++i) {
        if (!abreYAcepta().isEmpty() || !pasosDirectos().isEmpty())
            return 1;
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double form = reporter.times["FormAccepts/iterations:3/real_time"];
    const double bare = reporter.times["BareSteps/iterations:3/real_time"];
    const double ventanas = reporter.times["WindowsAlone/iterations:3/real_time"];
    std::printf("of the bare side's %.1f ms, its two windows alone, empty, built, drawn and torn "
                "down: %.1f ms; the aim leaves %.1f ms over it\n",
                bare, ventanas, 0.2 * bare);
    Aim::report("general budget of 999 items opened and accepted in its form / its two windows "
                "empty and the same statements and round trips called directly",
                bare > 0 ? form / bare : 0.0, 1.2, Aim::AtMost);
    benchmark::Shutdown();
    delete FMain::instance();
    Inicio::gDataBase = nullptr;
    return 0;
}
