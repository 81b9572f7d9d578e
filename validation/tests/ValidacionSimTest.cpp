// The run against velna-sim, its reference rows downloaded as at a sign-in: what a cancel in
// the middle leaves, and an item whose store fails.
#include "CuatroItems.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FilasTexto.h"
#include "OficStore.h"
#include "PanelTelecarga.h"
#include "Recordset.h"
#include "SimFixture.h"
#include "Telecarga.h"
#include "TextosCortados.h"
#include "Vorn.h"
#include "ZelInfo.h"
#include "ZelOfic.h"
#include "WhenModal.h"
#include "frmBatch.h"
#include "frmErroresComp.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <tuple>

namespace {

class ValidacionSimTest : public DbTest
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
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gMainHost = QStringLiteral("NODO2");
        db().Execute(QStringLiteral("DELETE FROM SRV WHERE MAINHOST = 'NODO2'"));
        m_sim->routeServices(db(), QStringLiteral("NODO2"));
        QWidget principal;
        PanelTelecarga panel(&principal);
        ASSERT_TRUE(Telecarga::DescargaTablas(panel));
        db().setOperDate(QStringLiteral("15/05/2025"));
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        Constantes::gIddtActual = Id;
        Constantes::gIstaActual = QStringLiteral("IC04");
        Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
        Constantes::gArchivoPresupDoc = tempPath(QStringLiteral("PRESUPDOC.ZEL"));

        grabaCuatroItems(db(), Id);
    }
    void TearDown() override
    {
        ZelInfo::setControl(nullptr);
        m_sim.reset();
        Telecarga::gPathTemp.clear();
        Constantes::gIddtActual.clear();
        Constantes::gIstaActual.clear();
        DbTest::TearDown();
    }

    // "nart|state|budget rows|sent" of every item.
    QStringList items()
    {
        QStringList filas;
        const QStringList enviados = OficStore::of(m_sim->server()).bloques(Id);
        for (const QString &fila : FilasTexto(
                 db(), QStringLiteral("SELECT NART, CARTETA, (SELECT COUNT(*) FROM LQA WHERE "
                                      "ILIQ = ART.IDDT AND LQA.NART = ART.NART) FROM ART")))
            filas << fila + (enviados.contains(QStringLiteral("ART/") + fila.left(4))
                                 ? QStringLiteral("|enviado")
                                 : QStringLiteral("|-"));
        return filas;
    }
    // The log's operation and description of each row.
    QStringList descripciones()
    {
        QStringList filas;
        if (!QFile::exists(Constantes::gArchivoBatchLog))
            return filas;
        Recordset rs = Recordset::openFile(Constantes::gArchivoBatchLog);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            filas << rs.value(QStringLiteral("OPERAC")).toText() + u'|' +
                         rs.value(QStringLiteral("ERRDESC")).toText();
        return filas;
    }
    QStringList log()
    {
        QStringList filas;
        if (!QFile::exists(Constantes::gArchivoBatchLog))
            return filas;
        Recordset rs = Recordset::openFile(Constantes::gArchivoBatchLog);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            filas << rs.value(QStringLiteral("ID")).toText() + u'|' +
                         rs.value(QStringLiteral("OPERAC")).toText() + u'|' +
                         rs.value(QStringLiteral("ERRNRO")).toText();
        return filas;
    }

    // "&Validar Items" on the window shown, as the documents stage needs it.
    static void validaEnPantalla(frmBatch &v)
    {
        v.gIdRed = QStringLiteral("USR0001");
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        QTest::mouseClick(v.cmdValidar, Qt::LeftButton);
    }

    const QString Id = QStringLiteral("25001IC04000101K");
    std::optional<SimFixture> m_sim;
    std::unique_ptr<Vorn> m_vorn;
};
ZEL_DB_TEST_SUITE(ValidacionSimTest);

// The window's list of errors would wait for a person: these runs keep the log instead.
class Ventana : public frmBatch
{
public:
    void MuestraErrores() override { listas++; }
    void MuestraErroresDocumentos() override { listas++; }
    // With cancelaAlEnviar, "&Cancelar" is pressed as the first item goes to the central
    // system; the click is taken while the run waits for that reply.
    // With cancelaAlEmpezar, it is pressed as the first item starts, before anything is sent.
    void Progreso(const QString &pCartel, int pInc) override
    {
        if (cancelaAlEnviar && pCartel == u"Enviando Datos al Servidor...") {
            cancelaAlEnviar = false;
            QMetaObject::invokeMethod(cmdCancel, "click", Qt::QueuedConnection);
        }
        if (cancelaAlEmpezar && pCartel == u"Iniciando...") {
            cancelaAlEmpezar = false;
            cmdCancel->click();
        }
        frmBatch::Progreso(pCartel, pInc);
    }
    int listas = 0;
    bool cancelaAlEnviar = false;
    bool cancelaAlEmpezar = false;
};

// The settlement the declaration had stored goes with the mark of the first item sent, and
// only then: a run cancelled before it sends keeps it, one cancelled once an item went out and
// one that sends every item do not.
TEST_P(ValidacionSimTest, TheStoredSettlementGoesOnlyWithAnItemSent)
{
    const struct
    {
        const char *caso;
        bool alEmpezar, alEnviar;
        const char *liquidacion; // LIQ and LIT rows left
        bool envia;
    } casos[] = {
        {"cancelled before its first send", true, false, "1|1", false},
        {"cancelled as its first item goes out", false, true, "0|0", true},
        {"a run that sends every item", false, false, "0|0", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("DELETE FROM LIQ"));
        db().Execute(QStringLiteral("DELETE FROM LIT"));
        db().Execute(QStringLiteral("INSERT INTO LIQ (ILIQ, MLIQ) VALUES (?, 100)"), {Id});
        db().Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT) "
                                    "VALUES (?, '010', 'PAG', 100)"),
                     {Id});
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'I', CARTSTUDEV = 'I'"));
        const int antes = m_sim->server().requestCount(QStringLiteral("so_art_c"));
        Ventana v;
        v.gIdRed = QStringLiteral("USR0001");
        v.cancelaAlEmpezar = c.alEmpezar;
        v.cancelaAlEnviar = c.alEnviar;
        QTest::mouseClick(v.cmdValidar, Qt::LeftButton);
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_art_c")) > antes, c.envia);
        EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT (SELECT COUNT(*) FROM LIQ), "
                                                  "(SELECT COUNT(*) FROM LIT)")),
                  QStringList{QString::fromLatin1(c.liquidacion)});
    }
}

TEST_P(ValidacionSimTest, ACancelInTheMiddleLeavesEachItemWhollyDoneOrUntouched)
{
    Ventana v;
    v.gIdRed = QStringLiteral("USR0001");
    v.cancelaAlEnviar = true;
    QTest::mouseClick(v.cmdValidar, Qt::LeftButton);

    const QStringList hechos = items().filter(QStringLiteral("|V|"));
    const QStringList intactos = items().filter(QStringLiteral("|I|0|-"));
    EXPECT_EQ(hechos.size() + intactos.size(), 4) << items().join(u' ').toStdString();
    EXPECT_FALSE(hechos.isEmpty());
    EXPECT_FALSE(intactos.isEmpty()) << "the cancel was taken";
    for (const QString &h : hechos)
        EXPECT_TRUE(h.endsWith(u"|enviado")) << h.toStdString();
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(v.listas, 0);
}

TEST_P(ValidacionSimTest, AnItemWhoseStoreFailsIsLoggedLeftInvalidAndNotSent)
{
    // The database refuses the tax concepts of item 0002.
    if (isPostgres()) {
        db().Execute(QStringLiteral("CREATE FUNCTION sin_lqa() RETURNS trigger AS $$ BEGIN "
                                    "RAISE EXCEPTION 'sin conceptos'; END $$ LANGUAGE plpgsql"));
        db().Execute(QStringLiteral("CREATE TRIGGER sin_lqa BEFORE INSERT ON LQA FOR EACH ROW "
                                    "WHEN (NEW.NART = '0002') EXECUTE FUNCTION sin_lqa()"));
    } else {
        db().Execute(QStringLiteral("CREATE TRIGGER sin_lqa BEFORE INSERT ON LQA WHEN "
                                    "NEW.NART = '0002' BEGIN SELECT RAISE(ABORT, 'sin conceptos'); "
                                    "END"));
    }
    Ventana v;
    v.gIdRed = QStringLiteral("USR0001");
    QTest::mouseClick(v.cmdValidar, Qt::LeftButton);

    EXPECT_EQ(
        items(),
        (QStringList{QStringLiteral("0001|V|5|enviado"), QStringLiteral("0002|I|0|-"),
                     QStringLiteral("0003|V|5|enviado"), QStringLiteral("0004|V|5|enviado")}));
    EXPECT_EQ(log(), QStringList{QStringLiteral("0002|Actualizando|")});
    EXPECT_EQ(v.listas, 1);
}

// velna-sim takes every item, but its answers are lost or unreadable: each item stays invalid,
// to be sent by the next run, and the log says that its outcome is unknown, not that it could
// not be sent.
TEST_P(ValidacionSimTest, ItemsWhoseAnswersAreLostAreLoggedAsUnknownAndStayToBeSent)
{
    for (const SimServer::Failure falla :
         {SimServer::Failure::DropAfterWork, SimServer::Failure::CutAfterWork,
          SimServer::Failure::BadGatewayAfterWork}) {
        SCOPED_TRACE(int(falla));
        m_sim->server().injectFailure(QStringLiteral("so_art_c"), falla);
        const int antes = m_sim->server().requestCount(QStringLiteral("so_art_c"));
        Ventana v;
        v.gIdRed = QStringLiteral("USR0001");
        QTest::mouseClick(v.cmdValidar, Qt::LeftButton);

        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_art_c")), antes + 4)
            << "each item sent once";
        EXPECT_EQ(items(), (QStringList{QStringLiteral("0001|I|5|enviado"),
                                        QStringLiteral("0002|I|5|enviado"),
                                        QStringLiteral("0003|I|5|enviado"),
                                        QStringLiteral("0004|I|5|enviado")}))
            << "velna-sim holds them; here they wait to be sent again";
        const QStringList descritas = descripciones();
        ASSERT_EQ(descritas.size(), 4);
        for (const QString &d : descritas)
            EXPECT_EQ(d, QStringLiteral("Enviando Datos al Servidor|No se sabe si el sistema "
                                        "central recibió el ítem: queda marcado para enviar y la "
                                        "próxima validación lo envía otra vez."));
    }
}

TEST_P(ValidacionSimTest, AnItemWithADocumentWaitsForTheStageWhichStoresItsAnswerAndSendsIt)
{
    // Item 0002 of chapter 45, whose budget asks for certificate CI2 (answer "NO"); on the item
    // form the broker had typed an invoice and the certificate with a reference.
    db().Execute(QStringLiteral("UPDATE ART SET IESPNCE = '4501.10.00.000A' WHERE NART = '0002'"));
    for (const auto &[doc, presencia, ref] :
         {std::tuple{"FACT", "S", "F-9"}, std::tuple{"CI2", "S", "R-1"}})
        db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, "
                                    "LDVDREFDOC) VALUES (?, '0002', ?, ?, ?)"),
                     {Id, QString::fromLatin1(doc), QString::fromLatin1(presencia),
                      QString::fromLatin1(ref)});
    Ventana v;
    validaEnPantalla(v);

    EXPECT_EQ(
        items(),
        (QStringList{QStringLiteral("0001|V|5|enviado"), QStringLiteral("0002|I|2|-"),
                     QStringLiteral("0003|V|5|enviado"), QStringLiteral("0004|V|5|enviado")}));
    ASSERT_TRUE(v.isVisible()) << "the documents stage";
    ASSERT_TRUE(v.fraDocs->isVisible());
    EXPECT_TRUE(v.fraDocs->title().startsWith(u"Documentos - Item: 0002 - Estado: "));
    ASSERT_EQ(v.lstBody->topLevelItemCount(), 1);
    const QTreeWidgetItem *fila = v.lstBody->topLevelItem(0);
    // The tariff's answer gives the presence, the item's own row the reference.
    EXPECT_EQ(QStringList({fila->data(0, Qt::UserRole).toString(), fila->text(2), fila->text(3),
                           fila->text(4)})
                  .join(u'|'),
              u"CI2|N|R-1|NO");
    EXPECT_FALSE(v.cmdOK->isEnabled());
    // At the window's own size every caption, header and cell of the stage shows whole.
    const QStringList cortados = TextosCortados::de(&v);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();

    const QPoint p = v.lstBody->visualItemRect(v.lstBody->topLevelItem(0)).center();
    QTest::mouseClick(v.lstBody->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(v.lstBody->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(v.lblTXTDoc->text(), u"CI2");
    QTest::keyClick(v.adcPresen->lineEdit(), Qt::Key_Tab);
    QTest::mouseClick(v.cmdInsert, Qt::LeftButton);
    ASSERT_TRUE(v.cmdOK->isEnabled());
    QTest::mouseClick(v.cmdOK, Qt::LeftButton);

    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.listas, 0);
    EXPECT_EQ(items().value(1), u"0002|V|2|enviado");
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD "
                                              "WHERE NART = '0002' ORDER BY CDVDDOC")),
              (QStringList{QStringLiteral("CI2|N|R-1"), QStringLiteral("FACT|S|F-9")}));
    QStringList enviados;
    for (const QStringList &f :
         OficStore::of(m_sim->server()).filas(Id, QStringLiteral("DVD"), QStringLiteral("0002")))
        enviados << f.mid(2).join(u'|');
    EXPECT_EQ(enviados, (QStringList{QStringLiteral("CI2|N|R-1"), QStringLiteral("FACT|S|F-9")}));
    EXPECT_FALSE(QFile::exists(Constantes::gArchivoPresupDoc));
}

TEST_P(ValidacionSimTest, AnItemTheStageCannotSendIsLoggedAndStaysInvalidWithItsDocuments)
{
    db().Execute(QStringLiteral("UPDATE ART SET IESPNCE = '4501.10.00.000A' WHERE NART = '0002'"));
    Ventana v;
    validaEnPantalla(v);
    ASSERT_TRUE(v.fraDocs->isVisible());
    // The certificate answered without a reference.
    const QPoint p = v.lstBody->visualItemRect(v.lstBody->topLevelItem(0)).center();
    QTest::mouseClick(v.lstBody->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(v.lstBody->viewport(), Qt::LeftButton, {}, p);
    QTest::keyClick(v.adcPresen->lineEdit(), Qt::Key_Tab);
    QTest::mouseClick(v.cmdInsert, Qt::LeftButton);

    // The central system is gone by the time the answers are accepted.
    m_sim.reset();
    QTest::mouseClick(v.cmdOK, Qt::LeftButton);

    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.listas, 1);
    EXPECT_EQ(log(), QStringList{QStringLiteral("0002|Enviando Datos al Servidor|")});
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT NART, CARTETA, CARTSTUDEV FROM ART WHERE "
                                              "NART = '0002'")),
              QStringList{QStringLiteral("0002|I|I")});
    EXPECT_EQ(
        FilasTexto(db(),
                   QStringLiteral("SELECT NART, CDVDDOC, CDVDPRSDOC FROM DVD WHERE NART = '0002'")),
        QStringList{QStringLiteral("0002|CI2|N")});
}

// The documents stage lists the log, owned by nobody, and the totals check still runs after it:
// a remainder of the freight goes to the first item, and only then does the window close.
TEST_P(ValidacionSimTest, TheStageChecksTheTotalsAfterListingTheLog)
{
    db().Execute(QStringLiteral("UPDATE ART SET IESPNCE = '4501.10.00.000A' WHERE NART = '0002'"));
    frmBatch v;
    validaEnPantalla(v);
    ASSERT_TRUE(v.fraDocs->isVisible());
    const QPoint p = v.lstBody->visualItemRect(v.lstBody->topLevelItem(0)).center();
    QTest::mouseClick(v.lstBody->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(v.lstBody->viewport(), Qt::LeftButton, {}, p);
    QTest::keyClick(v.adcPresen->lineEdit(), Qt::Key_Tab);
    QTest::mouseClick(v.cmdInsert, Qt::LeftButton);
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT MARTFLE FROM ART WHERE NART = '0001'")),
              QStringList{QStringLiteral("1")});
    // The declaration's freight grew by five cents since the run; the central system is gone,
    // so the send fails and the log is listed.
    db().Execute(QStringLiteral("UPDATE DDT SET MDDTFLE = 4.05"));
    m_sim.reset();
    bool visible = false;
    QStringList lineas;
    {
        WhenModal lista([&](QWidget *w) {
            auto *errores = qobject_cast<frmErroresComp *>(w);
            ASSERT_TRUE(errores);
            for (int i = 0; i < errores->lstErr->topLevelItemCount(); ++i)
                lineas << errores->lstErr->topLevelItem(i)->text(0);
            QTest::keyClick(errores->cmdOk, Qt::Key_Space);
            visible = v.isVisible();
        });
        QTest::mouseClick(v.cmdOK, Qt::LeftButton);
    }
    EXPECT_EQ(lineas, QStringList{QStringLiteral("0002")});
    EXPECT_TRUE(visible) << "closing the list leaves the window to the totals check";
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT NART, MARTFLE FROM ART ORDER BY NART")),
              (QStringList{QStringLiteral("0001|1.05"), QStringLiteral("0002|1"),
                           QStringLiteral("0003|1"), QStringLiteral("0004|1")}));
}

// The item's lists are checked before its budget: locally bought inputs under a subregime that
// asks for no certificate are refused, the item logged and left as it was.
TEST_P(ValidacionSimTest, AnItemWhoseListsAreRefusedIsLoggedAndNotBudgeted)
{
    db().Execute(QStringLiteral("INSERT INTO AFI (IDDT, NART, IAFIDOC, CAFICVEN, CAFIPARA, "
                                "QAFICANC) VALUES (?, '0002', 'F-1', '20123456786', "
                                "'3901.10.00', 5)"),
                 {Id});
    Ventana v;
    v.gIdRed = QStringLiteral("USR0001");
    QTest::mouseClick(v.cmdValidar, Qt::LeftButton);

    EXPECT_EQ(
        items(),
        (QStringList{QStringLiteral("0001|V|5|enviado"), QStringLiteral("0002|I|0|-"),
                     QStringLiteral("0003|V|5|enviado"), QStringLiteral("0004|V|5|enviado")}));
    EXPECT_EQ(log(), QStringList{QStringLiteral("0002|comprado en plaza|")});
    EXPECT_EQ(v.listas, 1);
}

} // namespace
