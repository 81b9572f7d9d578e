// The packages accept killed after its send, before its state and the general budget's are
// marked: the program started again on the same database and the accept repeated bring the
// local rows and velna-sim's into agreement.
#include "BultosFixture.h"
#include "FBultos.h"

#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "KilledChild.h"
#include "OficStore.h"
#include "Recordset.h"
#include "SimData.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "UtilFnc.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <iostream>

namespace {

const QString HijoAcepta = QStringLiteral("FBultosCaidaHijo.DISABLED_Acepta");

class InstalacionCaida : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// What the accept and velna-sim need besides the fixture's declaration, in the child as in the
// parent: the messages, the office's deposit and flag country, the services at the test's sim.
void globalesDeBultos()
{
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("I");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gIddtActual = QStringLiteral("24001IC04000001X");
    Constantes::gIstaActual = QStringLiteral("IC04");
    Constantes::gImpExp = QStringLiteral("I");
    Constantes::gMainHost = QStringLiteral("NODOB");
}

// The fixture's declaration on a title velna-sim holds (ARBUE HBL5501, manifest
// 24001MANI000044X), its transport data complete and maritime, its document presented.
class FBultosCaidaTest : public BultosFixture
{
protected:
    void SetUp() override
    {
        BultosFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_sim.routeServices(db(), QStringLiteral("NODOB"));
        const Value desde(QDate(1995, 1, 1)), hasta(QDate(3000, 12, 31));
        db().Execute(QStringLiteral("INSERT INTO MAG (CMAGCODBUR, CMAG, DMAGEFF, DMAGFIN, LMAG, "
                                    "CMAGINDZF) VALUES ('001', 'D01', ?, ?, 'DEPOSITO NORTE', "
                                    "'N')"),
                     {desde, hasta});
        db().Execute(QStringLiteral("INSERT INTO PAY (CPAY, DPAYEFF, DPAYFIN, LPAYABR) VALUES "
                                    "('200', ?, ?, 'ARGENTINA')"),
                     {desde, hasta});
        db().Execute(QStringLiteral(
            "UPDATE DDT SET CDDTDEP = 'D01', NDDTIMMTRN = 'MSC SOFIA', CDDTMRQNUM = 'S/M', "
            "CDDTTRANSP = '30701234568', CDDTSTUDEV = 'V', CDDTCIRCAR = 'H', "
            "ITIT = 'ARBUE HBL5501          24001MANI000044X', IDSO = '24001MANI000044X', "
            "CDDTPFXTIT = 'ARBUE', CDDTCRPZN1 = 'HBL5501', CDDTCRPZN2 = '44', CDDTCRPZN3 = 'X'"));
        // What the title's check reads of the subregime, as a reopened declaration checks it.
        for (const auto &[tipo, opcion, codigo] :
             {std::tuple{"STATD", 1, "I"}, std::tuple{"STATD", 2, "E"}, std::tuple{"STATD", 3, "T"},
              std::tuple{"PROCDDT", 1, "P1"}, std::tuple{"PROCDDT", 2, "P2"},
              std::tuple{"ETADSO", 2, "DEP"}})
            ptr(QString::fromLatin1(tipo), opcion, QString::fromLatin1(codigo));
        db().Execute(QStringLiteral("UPDATE STA SET CSTAREGZF = 'N', CSTATIPZF = '', "
                                    "CSTATD = 'I', CSTAIMPEXP = 'I'"));
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTATD) "
                                    "VALUES ('TR01', ?, ?, 'T')"),
                     {desde, hasta});
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTPRD = 'P1'"));
        db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC, "
                                    "CDVDPRSDOC) VALUES (?, '0000', 'TIT', 'X', 'S')"),
                     {Iddt});
        // The program's messages as the reference download brings them.
        const SimTable &err = SimTable::load(QStringLiteral(VELNA_SIM_DATA "/telecarga/ERR.txt"));
        for (int i = 0; i < err.size(); ++i)
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?) "
                                        "ON CONFLICT DO NOTHING"),
                         {err.row(i)[QStringLiteral("NUMERO")].toInt(),
                          err.row(i)[QStringLiteral("MENSAJE")]});
    }

    QStringList filas(const QString &sql)
    {
        QStringList res;
        Recordset rs;
        db().GetRs(sql, {}, rs);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fila;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fila << UtilFnc::LeeCampoTexto(rs.value(i));
            res << fila.join(u'|');
        }
        return res;
    }

    // The package lines velna-sim holds, as "line|nature|declared".
    QStringList bultosEnSim()
    {
        QStringList res;
        for (const QStringList &c :
             OficStore::of(m_sim.server()).filas(Iddtext, QStringLiteral("BUL")))
            res << c.value(1) + u'|' + c.value(2) + u'|' + c.value(8);
        return res;
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(FBultosCaidaTest);

// Killed after the send, or between the packages' mark and the general budget's invalidation:
// the packages show as not sent and the budget as it was; the accept repeated sends them again,
// marks them and leaves the budget to be made again.
TEST_P(FBultosCaidaTest, AnAcceptKilledAfterItsSendIsRepeatedIntoAgreement)
{
    const QString locales = QStringLiteral("SELECT NBULLIG, CBULNATEMB, QBULDECLAR FROM BUL "
                                           "ORDER BY NBULLIG");
    const QString estados = QStringLiteral("SELECT CDDTSTUBUL, CDDTSTUDEV FROM DDT");
    const QStringList lineas{QStringLiteral("1|99|4"), QStringLiteral("2|CJ|3")};
    for (const char *muereEn : {"packages.after-send", "packages.after-mark"}) {
        SCOPED_TRACE(muereEn);
        db().Execute(QStringLiteral("DELETE FROM BUL"));
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUDEV = 'V', CDDTCIRCAR = 'H'"));
        bulto(1, QStringLiteral("99"), 4, 4, 20);
        const int envios = m_sim.server().requestCount(QStringLiteral("so_bul_c"));

        const KilledChild::Run caida =
            KilledChild::run(HijoAcepta, QString::fromLatin1(muereEn), {{"LINEA", "1"}});
        ASSERT_TRUE(caida.killed) << caida.output.toStdString();
        EXPECT_EQ(filas(locales), lineas);
        EXPECT_EQ(bultosEnSim(), lineas) << "the central system has the packages";
        EXPECT_EQ(filas(estados), QStringList{u"I|V"_qs})
            << "stored to be sent, the mark never came; the budget as it was";

        // Started again: the same accept, nothing typed.
        const KilledChild::Run otra = KilledChild::run(HijoAcepta, QString());
        ASSERT_EQ(otra.exitCode, 0) << otra.output.toStdString();
        EXPECT_FALSE(otra.output.contains(QStringLiteral("MENSAJE="))) << otra.output.toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT CDDTSTUBUL, CDDTMDETRN FROM DDT")),
                  QStringList{u"V|1"_qs});
        EXPECT_EQ(filas(estados), QStringList{u"V|I"_qs}) << "the budget is to be made again";
        EXPECT_EQ(filas(locales), lineas);
        EXPECT_EQ(bultosEnSim(), filas(locales)) << "both sides agree";
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("so_bul_c")), envios + 2);
    }
}

// The child: the packages window of the declaration accepted; with LINEA, a line typed first.
TEST(FBultosCaidaHijo, DISABLED_Acepta)
{
    if (!KilledChild::inChild())
        GTEST_SKIP() << "run by FBultosCaidaTest";
    const auto dialogos = ScriptedDialogs::install();
    const std::unique_ptr<CDataBase> db = KilledChild::openParentDatabase();
    ASSERT_TRUE(db);
    globalesDeBultos();
    InstalacionCaida instalacion;
    ZelInfo::setControl(&instalacion);
    ZelOfic::setIdRed([] { return QStringLiteral("usuario1"); });
    const bool conLinea = !KilledChild::arg(QStringLiteral("LINEA")).isEmpty();
    bool aceptado = false;
    {
        WhenModal cuandoModal([&](QWidget *w) {
            auto *f = qobject_cast<FBultos *>(w);
            ASSERT_TRUE(f);
            QApplication::setActiveWindow(f);
            auto campo = [f](const char *n) { return f->findChild<Entrel *>(QLatin1String(n)); };
            auto pulsa = [f](const char *n) {
                QPushButton *b = f->findChild<QPushButton *>(QLatin1String(n));
                ASSERT_TRUE(b && b->isEnabled()) << n;
                QTest::mouseClick(b, Qt::LeftButton);
                QCoreApplication::processEvents();
            };
            if (conLinea) {
                tecleaCampo(campo("AcLbulnumcls"), QStringLiteral("1/3"));
                tecleaCampo(campo("AcCbulnatemb"), QStringLiteral("CJ"));
                tecleaCampo(campo("AcCbulext"), QStringLiteral("N"));
                tecleaCampo(campo("AcQbulummbrt"), QStringLiteral("12,5"));
                tecleaCampo(campo("AcQbuldeclar"), QStringLiteral("3"));
                pulsa("BInsBul");
            }
            pulsa("BOk");
            aceptado = f->aceptado();
            if (FBultos::Cargado() == f && f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        FBultos::Carga().InitForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const Dialogs::MessageBox &m : dialogos->messages())
        std::cout << "MENSAJE=" << m.text.toStdString() << "\n";
    EXPECT_TRUE(aceptado);
    if (FBultos *f = FBultos::Cargado())
        delete f;
    delete FMain::instance();
    ZelOfic::setIdRed(nullptr);
    ZelInfo::setControl(nullptr);
    Inicio::gDataBase = nullptr;
}

} // namespace
