// The total validation killed after an item's send, before or after its state is marked:
// started again on the same database, the same validation brings the local items and
// velna-sim's into agreement, and no settlement made before a changed item stays stored.
#include "CuatroItems.h"
#include "DbTest.h"
#include "FilasTexto.h"
#include "KilledChild.h"
#include "OficStore.h"
#include "PanelTelecarga.h"
#include "SimFixture.h"
#include "Telecarga.h"
#include "Vorn.h"
#include "ZelInfo.h"
#include "ZelOfic.h"
#include "frmBatch.h"

#include <QPushButton>
#include <QTest>

#include <iostream>
#include <optional>

namespace {

const QString IdCaida = QStringLiteral("25001IC04000101K");
const QString HijoValida = QStringLiteral("ValidacionCaidaHijo.DISABLED_Valida");

void globalesDeValidacion()
{
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gMainHost = QStringLiteral("NODO2");
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("I");
    Constantes::gIddtActual = IdCaida;
    Constantes::gIstaActual = QStringLiteral("IC04");
}

// The declaration of four items of one position, its header at velna-sim, its reference rows
// downloaded from it as at a sign-in.
class ValidacionCaidaTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_sim.emplace();
        m_vorn = std::make_unique<Vorn>(tempPath(QStringLiteral("orlek.ini")));
        ZelInfo::setControl(m_vorn.get());
        globalesDeValidacion();
        db().Execute(QStringLiteral("DELETE FROM SRV WHERE MAINHOST = 'NODO2'"));
        m_sim->routeServices(db(), QStringLiteral("NODO2"));
        QWidget principal;
        PanelTelecarga panel(&principal);
        ASSERT_TRUE(Telecarga::DescargaTablas(panel));
        db().setOperDate(QStringLiteral("15/05/2025"));

        grabaCuatroItems(db(), IdCaida);
    }
    void TearDown() override
    {
        ZelInfo::setControl(nullptr);
        m_sim.reset();
        Telecarga::gPathTemp.clear();
        DbTest::TearDown();
    }

    KilledChild::Run valida(const QString &punto)
    {
        return KilledChild::run(HijoValida, punto,
                                {{"ORLEK", tempPath(QStringLiteral("orlek.ini"))},
                                 {"LOG", tempPath(QStringLiteral("BATCHLOG.LOG"))},
                                 {"DOC", tempPath(QStringLiteral("PRESUPDOC.ZEL"))}});
    }

    // "nart|state|budget rows" of every item.
    QStringList locales()
    {
        return FilasTexto(db(), QStringLiteral("SELECT NART, CARTETA, (SELECT COUNT(*) FROM LQA "
                                               "WHERE ILIQ = ART.IDDT AND LQA.NART = ART.NART) "
                                               "FROM ART ORDER BY NART"));
    }
    // The items velna-sim holds, each with its count of item records ("nart|rows").
    QStringList enSim()
    {
        QStringList out;
        OficStore &store = OficStore::of(m_sim->server());
        for (const QString &nart : store.items(IdCaida))
            out << nart + u'|' + QString::number(store.filas(IdCaida, QStringLiteral("ART"), nart).size());
        return out;
    }

    std::optional<SimFixture> m_sim;
    std::unique_ptr<Vorn> m_vorn;
};
ZEL_DB_TEST_SUITE(ValidacionCaidaTest);

TEST_P(ValidacionCaidaTest, AValidationKilledAfterAnItemsSendIsRepeatedIntoAgreement)
{
    const KilledChild::Run caida = valida(QStringLiteral("validation.after-send"));
    ASSERT_TRUE(caida.killed) << caida.output.toStdString();
    const QStringList tras = locales();
    ASSERT_EQ(tras.size(), 4);
    EXPECT_EQ(tras.filter(QStringLiteral("|V|")), QStringList()) << tras.join(u' ').toStdString();
    EXPECT_EQ(enSim(), QStringList{QStringLiteral("0001|1")})
        << "the first item reached the central system; its mark never came";
    EXPECT_TRUE(tras.first().startsWith(QStringLiteral("0001|I|")) && !tras.first().endsWith(u"|0"))
        << "its results are stored: " << tras.first().toStdString();

    // Started again, the same validation.
    const KilledChild::Run otra = valida(QString());
    ASSERT_EQ(otra.exitCode, 0) << otra.output.toStdString();
    EXPECT_EQ(locales(),
              (QStringList{QStringLiteral("0001|V|5"), QStringLiteral("0002|V|5"),
                           QStringLiteral("0003|V|5"), QStringLiteral("0004|V|5")}));
    EXPECT_EQ(enSim(),
              (QStringList{QStringLiteral("0001|1"), QStringLiteral("0002|1"),
                           QStringLiteral("0003|1"), QStringLiteral("0004|1")}))
        << "every valid item is at the central system once";
}

// Killed once the first item is marked valid: the settlement the declaration had stored, made
// before that item changed, is gone already; the run repeated validates the others.
TEST_P(ValidacionCaidaTest, AnItemMarkedValidNeverLeavesTheEarlierSettlementStored)
{
    const QString liquidacion =
        QStringLiteral("SELECT COUNT(*) FROM LIQ WHERE ILIQ = '%1'").arg(IdCaida);
    db().Execute(QStringLiteral("INSERT INTO LIQ (ILIQ, MLIQ) VALUES (?, 100)"), {IdCaida});
    const KilledChild::Run caida = valida(QStringLiteral("validation.after-mark"));
    ASSERT_TRUE(caida.killed) << caida.output.toStdString();
    const QStringList tras = locales();
    ASSERT_FALSE(tras.isEmpty());
    EXPECT_TRUE(tras.first().startsWith(QStringLiteral("0001|V|"))) << tras.first().toStdString();
    EXPECT_EQ(FilasTexto(db(), liquidacion), QStringList{QStringLiteral("0")});

    const KilledChild::Run otra = valida(QString());
    ASSERT_EQ(otra.exitCode, 0) << otra.output.toStdString();
    EXPECT_EQ(locales(),
              (QStringList{QStringLiteral("0001|V|5"), QStringLiteral("0002|V|5"),
                           QStringLiteral("0003|V|5"), QStringLiteral("0004|V|5")}));
    EXPECT_EQ(FilasTexto(db(), liquidacion), QStringList{QStringLiteral("0")});
}

// The settlement the declaration had stored goes only with the mark of an item whose send went
// out, in one store: a run cut before its first send, or between that deletion and the mark it
// goes with, keeps it; one cut after that mark has it gone.
TEST_P(ValidacionCaidaTest, ACutRunKeepsTheSettlementUnlessTheFirstMarkTookIt)
{
    const struct
    {
        const char *muereEn;
        const char *liquidacion; // LIQ rows left
        const char *primero;     // the first item's state
        bool envia;              // the first item reached velna-sim
    } casos[] = {
        {"validation.before-send", "1", "I", false},
        {"validation.settlement-deleted", "1", "I", true},
        {"validation.after-mark", "0", "V", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.muereEn);
        db().Execute(QStringLiteral("DELETE FROM LIQ"));
        db().Execute(QStringLiteral("INSERT INTO LIQ (ILIQ, MLIQ) VALUES (?, 100)"), {IdCaida});
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'I', CARTSTUDEV = 'I'"));
        const int antes = m_sim->server().requestCount(QStringLiteral("so_art_c"));
        const KilledChild::Run caida = valida(QString::fromLatin1(c.muereEn));
        ASSERT_TRUE(caida.killed) << caida.output.toStdString();
        EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT COUNT(*) FROM LIQ")),
                  QStringList{QString::fromLatin1(c.liquidacion)});
        EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT CARTETA FROM ART WHERE NART = '0001'")),
                  QStringList{QString::fromLatin1(c.primero)});
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_art_c")) > antes, c.envia);
    }
}

class VentanaCaida : public frmBatch
{
public:
    void MuestraErrores() override {}
};

// The child: "&Validar Items" on the declaration.
TEST(ValidacionCaidaHijo, DISABLED_Valida)
{
    if (!KilledChild::inChild())
        GTEST_SKIP() << "run by ValidacionCaidaTest";
    const auto dialogos = ScriptedDialogs::install();
    const std::unique_ptr<CDataBase> db = KilledChild::openParentDatabase();
    ASSERT_TRUE(db);
    globalesDeValidacion();
    Constantes::gArchivoBatchLog = KilledChild::arg(QStringLiteral("LOG"));
    Constantes::gArchivoPresupDoc = KilledChild::arg(QStringLiteral("DOC"));
    Vorn vorn(KilledChild::arg(QStringLiteral("ORLEK")));
    ZelInfo::setControl(&vorn);
    {
        VentanaCaida v;
        v.gIdRed = QStringLiteral("USR0001");
        QTest::mouseClick(v.cmdValidar, Qt::LeftButton);
    }
    for (const Dialogs::MessageBox &m : dialogos->messages())
        std::cout << "MENSAJE=" << m.text.toStdString() << "\n";
    ZelInfo::setControl(nullptr);
    Inicio::gDataBase = nullptr;
}

} // namespace
