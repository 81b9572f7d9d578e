// The conversion of an officialized declaration into a definitive one: a three-item
// declaration sent to velna-sim and officialized there, its local copy gone; the broker
// converts it from the menu (or from the twin form that writes cancellation lines) and reads
// what the local tables hold afterwards.
#include "frmLAPI.h"

#include "CatalogoIdentificadores.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "LAPI.h"
#include "LAPIDb.h"
#include "MainMenu.h"
#include "MenuStates.h"
#include "PulsaTecla.h"
#include "Recordset.h"
#include "Reimpresion.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "UtilFnc.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <tuple>

namespace {

// Drives the conversion from keystrokes to table rows, against a simulated central system and a
// real test database. The main fixture builds a declaration, sends and officializes it, erases the
// local copy and keeps the number it was given, so a conversion has to download it again. The
// tests then type into the form, or call the conversion directly, and compare messages, request
// counts and rows. The last suite needs neither simulator nor window: it inserts rows and runs the
// re-keying statements alone.
const QString Provisorio = QStringLiteral("24001IC04000101@");
const QString DeclaranteConv = QStringLiteral("20314567898");
// The year of this operation date gives the "26" that starts the new identifiers.
const QString Hoy = QStringLiteral("15/12/2026");

// Stands in for the installation data with a fixed identifier and an empty user type. ZelInfo
// receives a pointer to the fixture's member, so TearDown has to withdraw it before the fixture is
// destroyed.
class InstalacionConv : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// Turns a query into one string per row, its cells joined with '|', so that a whole result can be
// compared with a QStringList. A query that can't be opened gives an empty list, the same as one
// without rows.
QStringList filasConv(CDataBase &db, const QString &sql, const QList<Value> &params = {})
{
    Recordset rs;
    QStringList filas;
    if (!db.GetRs(sql, params, rs))
        return filas;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList celdas;
        for (int c = 0; c < rs.fieldCount(); ++c)
            celdas << UtilFnc::LeeCampoTexto(rs.value(c));
        filas << celdas.join(u'|');
    }
    return filas;
}

// Leaves the program as the broker finds it: connected, main window active, the declaration known
// to the simulator and absent from the local tables.
class ConversionTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so this one
        // has to check for it before it uses the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        ZelInfo::setControl(&m_instalacion);
        db().setOperDate(Hoy);
        // The error texts the form and the conversion may show. The field-check test recognises a
        // message by its number, which comes before " - ".
        for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
                 {15, "El servicio no devolvió datos."},
                 {16, "No se pudo enviar el pedido al sistema central."},
                 {200, "El subrégimen de la declaración no existe o no está vigente."},
                 {402, "La letra de control no es correcta."},
                 {410, "La destinación no existe o no está vigente."},
                 {492, "La destinación no tiene indicadores de carátula vigentes."},
                 {1700, "La declaración no fue aceptada"},
                 {2100, "Oficialización"},
                 {9106, "La declaración pertenece a otra aduana."}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        // Entry regimes IC04 and IT14 (IT14 without header indicators), exit regime EC01.
        for (const auto &[ista, ent, sal] :
             {std::tuple{"IC04", "S", "N"}, {"EC01", "N", "S"}, {"IT14", "N", "S"}})
            db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, LSTA, CSTAENT, "
                                        "CSTASAL) VALUES (?, ?, ?, ?, ?, ?)"),
                         {QString::fromLatin1(ista), QDate(1995, 1, 1), QDate(3000, 12, 31),
                          QStringLiteral("Régimen ") + QString::fromLatin1(ista),
                          QString::fromLatin1(ent), QString::fromLatin1(sal)});
        // The product code '2' given here for EC01 is the value the licence test expects in
        // CDDTPRD of the converted declaration.
        db().Execute(QStringLiteral("INSERT INTO GEN (ISTA, DGENEFF, DGENFIN, CDDTPRD) VALUES "
                                    "('EC01', ?, ?, '2')"),
                     {QDate(1995, 1, 1), QDate(3000, 12, 31)});
        // The counter stands at 41, so the next identifier carries sequence 42; siguiente() relies
        // on this value.
        db().Execute(QStringLiteral("INSERT INTO PRM (CPRMPARAM, CPRMVAL) VALUES ('NroInt', '41')"));
        // The form compares the STA flags with gSi, and characters 3 to 5 of the origin with
        // gAduana. Both must be set before a field is checked.
        Constantes::gSi = QStringLiteral("S");
        Constantes::gMainHost = QStringLiteral("NODOF");
        m_sim.routeServices(db(), Constantes::gMainHost);
        Constantes::gAduana = QStringLiteral("001");
        Inicio::gCuit = DeclaranteConv;
        ZelOfic::setIdRed([] { return QStringLiteral("usuario1"); });

        // Item 0001 without sub-items, 0002 with two, 0003 without; complementary data,
        // a document and an advantage.
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTBUR, NDDTSEQ, ISTA) "
                                    "VALUES (?, ?, '001', 101, 'IC04')"),
                     {Provisorio, Provisorio});
        // The item quantities are 10, 30 and 5. The link columns IDVD, ISRG, ICPL and IBNF carry
        // the declaration's own identifier, so the re-keying has to change them along with IDDT.
        for (const auto &[nart, sub, cantidad] :
             {std::tuple{"0001", "N", 10}, {"0002", "S", 30}, {"0003", "N", 5}})
            db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, IESPNCE, "
                                        "CARTSBITEM, QARTUNTDSP, IDVD, ISRG, ICPL, IBNF) VALUES "
                                        "(?, ?, ?, '4501.10.00.000A', ?, ?, ?, ?, ?, ?)"),
                         {Provisorio, QString::fromLatin1(nart), QString::fromLatin1(nart),
                          QString::fromLatin1(sub), cantidad, Provisorio, Provisorio, Provisorio,
                          Provisorio});
        // The two sub-items of item 0002 add up to its quantity, 12 + 18 = 30. The cancellation
        // lines are expected to use these parts and not the 30.
        for (const auto &[isbt, cantidad] : {std::pair{"0001", 12}, {"0002", 18}})
            db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, QSBTUNTDSP) VALUES "
                                        "(?, '0002', ?, ?)"),
                         {Provisorio, QString::fromLatin1(isbt), cantidad});
        // One row in each of three side tables, hung from item 0001, from the header ('0000') and
        // from item 0003. They show whether rows linked by a column other than IDDT follow the
        // declaration.
        db().Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, MCPL) VALUES "
                                    "(?, '0001', 'DATO1', 'X')"),
                     {Provisorio});
        db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC) VALUES "
                                    "(?, '0000', 'FACT', 'A-1')"),
                     {Provisorio});
        db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, '0003', "
                                    "'ADV1')"),
                     {Provisorio});
        Constantes::gIddtActual = Provisorio;
        QString err;
        // The header goes first, then the three items, then the packages and the general budget,
        // all under the provisional identifier. An ASSERT that fails in SetUp keeps the test body
        // from running, though TearDown still runs.
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(Provisorio, "0000", ZelOfic::OficDeclaracion,
                                                 err, true, true));
        for (const char *nart : {"0001", "0002", "0003"})
            ASSERT_TRUE(ZelOfic::EnviaOficializacion(Provisorio, QString::fromLatin1(nart),
                                                     ZelOfic::OficItem, err));
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(Provisorio, "0000", ZelOfic::OficBultos, err));
        ASSERT_TRUE(
            ZelOfic::EnviaOficializacion(Provisorio, "0000", ZelOfic::OficPresupGral, err));

        FMain &w = FMain::Carga();
        // The component is built here and not as a plain member because it needs the temporary
        // path and the connection, which exist once the base SetUp has run.
        m_vorn.emplace(tempPath(QStringLiteral("orlek.ini")));
        m_vorn->setConexion(db());
        m_vorn->setClaveHost(Constantes::gMainHost);
        QString cuit = DeclaranteConv, usuario = QStringLiteral("USR1"),
                version = QStringLiteral("40.0"), aduana = Constantes::gAduana;
        m_vorn->Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);
        QString id = Provisorio, canal, ramo, morado, fecha;
        // The 3 matches the number of items sent above. The number returned is the origin that the
        // tests type later, and its 16 characters are the length the form's field accepts.
        m_numero = m_vorn->Oficializa(id, 3, canal, ramo, morado, fecha);
        ASSERT_EQ(m_numero.size(), 16);
        // Erases the local copy once it is officialized. Otherwise the tests couldn't tell
        // downloaded rows from those inserted here, and the counts of DDT would be off by one.
        ASSERT_TRUE(Catalogo::BorraDetallado(QString(), Provisorio));
        Constantes::gIddtActual.clear();
        // Reimpresion keeps using this pointer for the downloads, so it has to be cleared before
        // m_vorn is reset.
        Reimpresion::setComponente(&*m_vorn);

        // Triggering a disabled QAction does nothing, so the menu needs its connected state before
        // a test opens the form from it.
        MenuStates::Habilita(*w.menuBar(), MenuStates::Estado::Conexion);
        w.show();
        w.activateWindow();
        // The key clicks depend on focus, which needs an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Drops the messages of the preparation, since the tests compare the complete list of what
        // was shown.
        m_dialogs->clear();
    }

    // Undoes SetUp from the outside in: the pointer to the component goes before the component,
    // and the window and hooks go before the base closes the database. It also runs after a SetUp
    // that stopped halfway, when m_vorn may still be empty; resetting an empty optional does
    // nothing.
    void TearDown() override
    {
        Reimpresion::setComponente(nullptr);
        delete FMain::instance();
        m_vorn.reset();
        ZelOfic::setIdRed(nullptr);
        ZelInfo::setControl(nullptr);
        DbTest::TearDown();
    }

    // Tab from where the focus is until it reaches the button.
    static void llegaA(QWidget *destino)
    {
        // Ten tabs are the limit, so a button out of the tab order fails the assertion instead of
        // looping forever. The ASSERT returns from this helper alone, and the calling test goes
        // on.
        for (int i = 0; i < 10 && !destino->hasFocus(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(destino->hasFocus()) << destino->objectName().toStdString();
    }

    // Types the regime and the origin, then Alt+A, as the broker does.
    static void convierte(frmLAPIBase &f, const QString &regimen, const QString &origen)
    {
        tecleaCampo(f.adcLAPI_Ista, regimen);
        tecleaCampo(f.adcLAPI_Dec, origen);
        // A form that has already closed gets no Alt+A.
        if (f.isVisible())
            pulsaTecla(&f, Qt::Key_A, f.cmdAcept);
    }

    // The texts in the order they were shown, without icon or title.
    QStringList textos() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text;
        return out;
    }

    // Every row any declaration table holds under the identifier.
    int filasBajo(const QString &iddt)
    {
        QStringList tablas, claves;
        Catalogo::ListaTablas(tablas, claves, 0);
        int n = 0;
        for (int i = 0; i < tablas.size(); ++i)
            if (!tablas[i].isEmpty() && !claves.value(i).isEmpty())
                n += filasConv(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                       .arg(tablas[i], claves[i]),
                             {iddt})
                         .value(0)
                         .toInt();
        return n;
    }

    // The identifier the next conversion gets: the counter is at 41.
    QString siguiente() const
    {
        // Year 26, office 001, regime EC01, sequence 42 in six digits and '@' make
        // 26001EC01000042@.
        return Catalogo::ArmaIddtext(QStringLiteral("26"), QStringLiteral("001"),
                                     QStringLiteral("EC01"), 42, QStringLiteral("@"));
    }

    // Declared before m_vorn, so on destruction the simulator outlives the component that talks to
    // it.
    SimFixture m_sim;
    InstalacionConv m_instalacion;
    std::optional<Vorn> m_vorn;
    // The number given at officialization: what the broker types as the origin, and what IDDTAPU
    // must hold afterwards.
    QString m_numero;
};
// A TEST_P body runs for the parameters its suite is instantiated with. Here the parameter decides
// the database engine, which isPostgres() asks about below.
ZEL_DB_TEST_SUITE(ConversionTest);

// "&Conversión de licencias": one declaration under the new identifier, re-keyed with its
// items' origin, to be validated again, its sequence (counter 42) in the six digits every
// declaration's NDDTSEQ holds; nothing left under the downloaded identifier and no cancellation
// line.
TEST_P(ConversionTest, LicenceConversionFromTheMenuReKeysTheDownloadedDeclaration)
{
    const QString nuevo = siguiente();
    bool abierto = false;
    {
        // The handler has to be in place before the menu is triggered, because trigger() doesn't
        // return until the modal form has closed.
        WhenModalOf<frmLAPI2> forma([&](frmLAPI2 &f) {
            abierto = true;
            EXPECT_EQ(f.windowTitle(), u"Conversión de declaración en definitiva");
            convierte(f, QStringLiteral("EC01"), m_numero);
        });
        MainMenu::Accion(*FMain::instance()->menuBar(), QStringLiteral("mnuConvLAPI2"))->trigger();
    }
    // Without this flag, a menu entry that opened nothing would show up just as a missing message.
    ASSERT_TRUE(abierto);
    ASSERT_EQ(textos(), QStringList{QStringLiteral("Se ha generado la declaración  : ") + nuevo});
    // A box without an icon is the mark of this form; its twin shows the information icon.
    EXPECT_EQ(m_dialogs->messages().first().icon, Dialogs::Icon::None);

    // With no WHERE, the query also proves that a single declaration is left. COALESCE makes a
    // null CDDTETA readable as 'null', since in the joined text it would look like an empty cell.
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT IDDT, IDDTEXT, ICPL, IDVD, ISTA, CDDTTYPDEC, "
                                           "CDDTEXE, CDDTBUR, NDDTSEQ, CDDTLTECLE, CDDTAGR, "
                                           "CDDTPRD, CDDTSTUBUL, CDDTSTUSGG, CDDTSTUDEV, "
                                           "COALESCE(CDDTETA, 'null') FROM DDT")),
              (QStringList{QStringList{nuevo, nuevo, nuevo, nuevo, "EC01", "EC01", "26", "001",
                                       "000042", "@", DeclaranteConv, "2", "I", "I", "I", "null"}
                               .join(u'|')}));
    // IDDTAPU and NARTAPU point back to the officialized number and its item, while IDVD and ISRG
    // must have moved to the new identifier.
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT NART, IDDTAPU, NARTAPU, CARTETA, CARTSTUDEV, "
                                           "IDVD, ISRG FROM ART ORDER BY NART")),
              (QStringList{QStringList{"0001", m_numero, "0001", "I", "I", nuevo, nuevo}.join(u'|'),
                           QStringList{"0002", m_numero, "0002", "I", "I", nuevo, nuevo}.join(u'|'),
                           QStringList{"0003", m_numero, "0003", "I", "I", nuevo, nuevo}.join(
                               u'|')}));
    // Rows numbered '0000' are left out, so what remains are the two real sub-items of item 0002,
    // each with its own number in ISBTREF.
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT IDDT, NART, ISBT, ISBTREF FROM SBT WHERE "
                                           "ISBT <> '0000' ORDER BY NART, ISBT")),
              (QStringList{nuevo + QStringLiteral("|0002|0001|0001"),
                           nuevo + QStringLiteral("|0002|0002|0002")}));
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT ICPL FROM CPL WHERE CCPL = 'DATO1'")),
              QStringList{nuevo});
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT IDVD FROM DVD WHERE CDVDDOC = 'FACT'")),
              QStringList{nuevo});
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT ISRG FROM SRG")), QStringList{nuevo});
    // This form passes false for the cancellation lines, so DCN must stay empty even though the
    // items know their origin.
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT COUNT(*) FROM DCN")), QStringList{"0"});
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDTEXT = ?"),
                      {m_numero}),
              QStringList{"0"});
    EXPECT_EQ(filasBajo(Provisorio), 0) << "nothing of the download is left";
}

// A declaration velna-sim ships whole converts as one the program officialized itself: its
// importer and both items (the first with its two sub-items) under the new identifier, each item
// remembering where it came from; nothing left under the downloaded identifier.
TEST_P(ConversionTest, AShippedDeclarationConvertsWithItsImporterAndItems)
{
    // This declaration comes from the simulator's own data, not from SetUp, so its importer and
    // goods differ from those inserted there.
    const QString origen = QStringLiteral("24001IC04000101S");
    const QString nuevo = siguiente();
    {
        WhenModalOf<frmLAPI2> forma(
            [&](frmLAPI2 &f) { convierte(f, QStringLiteral("EC01"), origen); });
        MainMenu::Accion(*FMain::instance()->menuBar(), QStringLiteral("mnuConvLAPI2"))->trigger();
    }
    ASSERT_EQ(textos(), QStringList{QStringLiteral("Se ha generado la declaración  : ") + nuevo});
    // The importer's number and name were not typed or inserted locally, so they can have come
    // just from the download. ISTA, by contrast, must be the regime chosen in the form.
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT NDDTIMMIOE, LDDTNOMIOE, ISTA FROM DDT WHERE "
                                             "IDDT = ?"),
                        {nuevo}),
              QStringList{QStringLiteral("30701234568|Importadora Ficticia del Sur S.A.|EC01")});
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT NART, IESPNCE, IDDTAPU, NARTAPU FROM ART "
                                             "WHERE IDDT = ? ORDER BY NART"),
                        {nuevo}),
              (QStringList{QStringLiteral("0001|8471.30.12.000B|24001IC04000101S|0001"),
                           QStringLiteral("0002|3901.10.00.000C|24001IC04000101S|0002")}));
    // The two sub-items belong to the first item; '0000' rows are left out of the count.
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT COUNT(*) FROM SBT WHERE IDDT = ? AND "
                                             "ISBT <> '0000'"),
                        {nuevo}),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDTEXT = ?"),
                        {origen}),
              QStringList{QStringLiteral("0")});
    // The identifier searched here isn't the typed number: its sequence is 700101 instead of
    // 000101 and it ends in '@'. The re-keying test below uses the same pair as its old identifier
    // and its origin.
    EXPECT_EQ(filasBajo(QStringLiteral("24001IC04700101@")), 0) << "nothing of the download is left";
}

// The twin form writes one cancellation line of the origin per item without sub-items and per
// sub-item, with the item's shown number and the quantity of what it cancels.
TEST_P(ConversionTest, ConversionAtItemLevelWritesTheCancellationLines)
{
    const QString nuevo = siguiente();
    frmLAPI f(FMain::instance());
    // The form is built directly here, so the handler is set between its construction and exec(),
    // which blocks until the form closes.
    WhenModal forma([&](QWidget *) { convierte(f, QStringLiteral("EC01"), m_numero); });
    f.exec();
    ASSERT_EQ(textos(), QStringList{QStringLiteral("Se ha generado la declaración  : ") + nuevo});
    EXPECT_EQ(m_dialogs->messages().first().icon, Dialogs::Icon::Information);
    // The title comes from string 100 and not from ApplicationTitle, which the other form uses.
    EXPECT_EQ(m_dialogs->messages().first().title, u"Sistema Informático VELNA");
    // Four lines are expected: items 0001 and 0003 give one each with sub-item '0000', and item
    // 0002 gives one per sub-item. Multiplying by 1000 and casting to an integer makes the
    // quantity read the same whatever way the engine prints decimals: 10 becomes 10000 and 12
    // becomes 12000.
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT IDCN, NDCNART, IDCNAPU, NDCNARTAPU, "
                                           "NDCNSBTAPU, IDCNESPNCE, CAST(QDCNAPU * 1000 AS INTEGER) FROM DCN ORDER BY "
                                           "NDCNART, NDCNSBTAPU")),
              (QStringList{QStringList{nuevo, "0001", m_numero, "0001", "0000", "4501.10.00.000A",
                                       "10000"}
                               .join(u'|'),
                           QStringList{nuevo, "0002", m_numero, "0002", "0001", "4501.10.00.000A",
                                       "12000"}
                               .join(u'|'),
                           QStringList{nuevo, "0002", m_numero, "0002", "0002", "4501.10.00.000A",
                                       "18000"}
                               .join(u'|'),
                           QStringList{nuevo, "0003", m_numero, "0003", "0000", "4501.10.00.000A",
                                       "5000"}
                               .join(u'|')}));
    EXPECT_EQ(filasBajo(Provisorio), 0);
}

// A re-keying statement that fails undoes the whole conversion: no half-converted declaration,
// the download cleaned up, the failure said, no success claimed.
TEST_P(ConversionTest, AFailingStatementLeavesNoHalfConvertedDeclaration)
{
    // The trigger makes the database itself refuse an update of SRG, so the failure strikes inside
    // the conversion. Postgres needs a function for it and a FOR EACH ROW trigger fires on a real
    // row, which is the 'ADV1' row from SetUp.
    if (isPostgres()) {
        db().Execute(QStringLiteral("CREATE FUNCTION zel_falla() RETURNS trigger AS $$ BEGIN "
                                    "RAISE EXCEPTION 'SRG bloqueada'; END $$ LANGUAGE plpgsql"));
        db().Execute(QStringLiteral("CREATE TRIGGER zel_falla BEFORE UPDATE ON SRG FOR EACH ROW "
                                    "EXECUTE FUNCTION zel_falla()"));
    } else {
        db().Execute(QStringLiteral("CREATE TRIGGER zel_falla BEFORE UPDATE ON SRG BEGIN SELECT "
                                    "RAISE(ABORT, 'SRG bloqueada'); END"));
    }
    const QString nuevo = siguiente();
    frmLAPI f(FMain::instance());
    WhenModal forma([&](QWidget *) {
        convierte(f, QStringLiteral("EC01"), m_numero);
        // The exception is caught in cmdAcept_Click, which shows it and doesn't close the form.
        // Escape is then needed for exec() to return.
        EXPECT_TRUE(f.isVisible()) << "the form stays open";
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    f.exec();
    const QStringList vistos = textos();
    // The message count comes first because it also excludes a success box after the error. The
    // output adds the identifiers left in DDT and the texts seen, to help find the cause.
    ASSERT_EQ(vistos.size(), 1) << filasConv(db(), QStringLiteral("SELECT IDDT FROM DDT")).join(u',').toStdString() << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(vistos.first().startsWith(QStringLiteral("Error: "))) << vistos.first().toStdString();
    EXPECT_TRUE(vistos.first().contains(QStringLiteral("SRG bloqueada")))
        << vistos.first().toStdString();
    // Both identifiers are checked: rows under the new one would mean a partial conversion, and
    // rows under the provisional one a download that was not removed.
    EXPECT_EQ(filasBajo(nuevo), 0);
    EXPECT_EQ(filasBajo(Provisorio), 0);
    // Zero is right for the whole table, as SetUp erased the local declaration.
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT COUNT(*) FROM DDT")), QStringList{"0"});
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT COUNT(*) FROM DCN")), QStringList{"0"});
}

// A declaration that already carries the new identifier is never touched: the conversion is
// refused with a message and the download goes.
TEST_P(ConversionTest, ANewIdentifierAlreadyTakenIsRefused)
{
    const QString nuevo = siguiente();
    // Takes the identifier that counter 41 leads to. Item '0009' is a number the downloaded
    // declaration doesn't have, so it shows later whether these rows were replaced or mixed.
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, ISTA) VALUES (?, ?, 'EC01')"),
                 {nuevo, nuevo});
    db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT) VALUES (?, '0009', "
                                "'0009')"),
                 {nuevo});
    QString identificador;
    QString canal, ramo, fecha, estado;
    // Calls the two steps as the form does, without the form, so the false result can be checked
    // directly. The download has to come first because the conversion reads the local copy.
    ASSERT_TRUE(Reimpresion::TraeDeclaracion(m_numero, QStringLiteral("X"), canal, ramo, fecha,
                                             estado));
    EXPECT_FALSE(LAPI::ConvierteDeclaracion(m_numero, QStringLiteral("EC01"), identificador,
                                            true));
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().first().contains(QStringLiteral("Ya existe la declaración"))
                && textos().first().contains(identificador))
        << textos().first().toStdString();
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT NART FROM ART WHERE IDDT = ?"), {nuevo}),
              QStringList{"0009"});
    // The one declaration left is the row inserted above; a second one would be the download.
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT COUNT(*) FROM DDT")), QStringList{"1"});
    EXPECT_EQ(filasBajo(Provisorio), 0);
}

// The field checks, in the order the form makes them; each refusal keeps the form open and
// downloads nothing.
TEST_P(ConversionTest, FieldChecksRefuseBeforeAnyDownload)
{
    struct Caso
    {
        const char *regimen;
        QString origen;
        int mensaje;
        const char *why;
    };
    // The letters are computed for these made-up numbers so that they pass the check-letter test
    // and reach the later one they are meant for. For example, 24002IC04000101 fails on office
    // 002, not on its letter.
    QString otraAduana = QStringLiteral("24002IC04000101");
    otraAduana += Catalogo::CalculaLetraControl(otraAduana);
    QString sinEntrada = QStringLiteral("24001EC01000101");
    sinEntrada += Catalogo::CalculaLetraControl(sinEntrada);
    QString sinSta = QStringLiteral("24001ZZ99000101");
    sinSta += Catalogo::CalculaLetraControl(sinSta);
    // The first two cases pair a bad regime with a good origin, and the others a good regime with
    // a bad origin, so a single check is responsible for each expected number.
    const Caso casos[] = {
        {"ZZ99", m_numero, 410, "a regime with no STA row"},
        {"IC04", m_numero, 200, "a regime that is not an exit regime"},
        {"EC01", m_numero.left(15), 402, "fewer than 16 characters"},
        {"EC01", m_numero.left(15) + QStringLiteral("Q"), 402, "a wrong check letter"},
        {"EC01", otraAduana, 9106, "another office"},
        {"EC01", sinSta, 410, "an origin type without STA row"},
        {"EC01", sinEntrada, 200, "an origin type without entry flag"},
    };
    // Taken before the cases run, so the comparison at the end doesn't depend on requests made
    // earlier.
    const int pedidos = m_sim.server().requestCount(QStringLiteral("or_declaracion"));
    for (const Caso &c : casos) {
        m_dialogs->clear();
        // A new form per case, so that no text or focus is carried over from the one before.
        frmLAPI2 f(FMain::instance());
        WhenModal forma([&](QWidget *) {
            convierte(f, QString::fromLatin1(c.regimen), c.origen);
            if (f.isVisible())
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        f.exec();
        ASSERT_FALSE(textos().isEmpty()) << c.why;
        // Compares the first message alone, as Alt+A validates the fields again and may repeat the
        // error. The number is matched together with " - ", so 410 can't match a longer number.
        EXPECT_TRUE(textos().first().startsWith(QString::number(c.mensaje) + QStringLiteral(" - ")))
            << c.why << ": " << textos().join(u'\n').toStdString();
    }
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("or_declaracion")), pedidos);
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT COUNT(*) FROM DDT")), QStringList{"0"});
}

// Enter on "&Cancelar", reached with Tab after both fields were typed, leaves the form: it never
// runs the default "&Aceptar", which would download and convert the declaration.
TEST_P(ConversionTest, EnterOnCancelarLeavesWithoutConverting)
{
    const int pedidos = m_sim.server().requestCount(QStringLiteral("or_declaracion"));
    frmLAPI2 f(FMain::instance());
    bool cerrado = false;
    WhenModal forma([&](QWidget *) {
        // Both fields get valid values, so a conversion started by mistake would go through and be
        // seen in the checks below.
        tecleaCampo(f.adcLAPI_Ista, QStringLiteral("EC01"));
        tecleaCampo(f.adcLAPI_Dec, m_numero);
        llegaA(f.cmdCancel);
        QTest::keyClick(f.cmdCancel, Qt::Key_Return);
        // Lets pending events run before the form's visibility is read.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        cerrado = !f.isVisible();
        // If the form is still open it is closed here, so that exec() returns and the test fails
        // on `cerrado` instead of hanging.
        if (f.isVisible())
            QTest::keyClick(&f, Qt::Key_Escape);
    });
    f.exec();
    EXPECT_TRUE(cerrado);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(textos(), QStringList());
    // An unchanged request count shows that no download was started, which the empty table alone
    // wouldn't prove, since a failed conversion also removes its rows.
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("or_declaracion")), pedidos);
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT COUNT(*) FROM DDT")), QStringList{"0"});
}

// The re-keying on its own, over items whose shown number is not their internal one: each
// item remembers its own internal number, while a cancellation line names the origin's item
// by the number shown on it.
class ReKeyConversionTest : public DbTest
{
};
// The suite needs its own instantiation even though it adds nothing to DbTest.
ZEL_DB_TEST_SUITE(ReKeyConversionTest);

TEST_P(ReKeyConversionTest, ItemsKeepTheirNumberAndLinesNameTheShownOne)
{
    // The three identifiers in play: the local copy before, the declaration after, and the
    // officialized number the items must point to.
    const QString viejo = QStringLiteral("24001IC04700101@");
    const QString nuevo = QStringLiteral("26001EC01000042@");
    const QString origen = QStringLiteral("24001IC04000101S");
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, ISTA) VALUES (?, ?, 'IC04')"),
                 {viejo, viejo});
    // Internal and shown numbers are crossed on purpose: item 0001 shows 0003 and item 0002 shows
    // 0001. With equal numbers, a mix-up of the two columns would go unnoticed.
    for (const auto &[nart, nartext, sub, cantidad] :
         {std::tuple{"0001", "0003", "N", 10}, {"0002", "0001", "S", 30}})
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, IESPNCE, CARTSBITEM, "
                                    "QARTUNTDSP) VALUES (?, ?, ?, '4501.10.00.000A', ?, ?)"),
                     {viejo, QString::fromLatin1(nart), QString::fromLatin1(nartext),
                      QString::fromLatin1(sub), cantidad});
    db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, QSBTUNTDSP) VALUES "
                                "(?, '0002', '0001', 30)"),
                 {viejo});
    {
        // Both steps share one transaction, committed after the second, so the items and their
        // cancellation lines are stored together.
        Transaction t(db());
        // The values in braces end up in the header: regime, year, office, sequence, declarant,
        // date and product.
        LAPIDb::ReKey(nuevo, viejo, origen,
                      {QStringLiteral("EC01"), QStringLiteral("26"), QStringLiteral("001"), 42,
                       DeclaranteConv, QStringLiteral("15/12/2026"), QStringLiteral("2")});
        // Has to follow ReKey: it receives the new identifier and the origin but not the old one,
        // so it finds the items once they are under `nuevo`.
        LAPIDb::AgregaCancelaciones(nuevo, origen);
        t.commit();
    }
    // NARTAPU repeats the internal number: item 0001 keeps 0001 although it shows 0003.
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT NART, NARTEXT, IDDTAPU, NARTAPU FROM ART "
                                             "WHERE IDDT = ? ORDER BY NART"),
                        {nuevo}),
              (QStringList{QStringLiteral("0001|0003|") + origen + QStringLiteral("|0001"),
                           QStringLiteral("0002|0001|") + origen + QStringLiteral("|0002")}));
    // NDCNARTAPU takes the shown number instead, so the line of item 0001 names 0003. Item 0002
    // has a sub-item, so its line names 0001 with sub-item 0001, while item 0001 gets '0000'.
    EXPECT_EQ(filasConv(db(), QStringLiteral("SELECT NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU "
                                             "FROM DCN WHERE IDCN = ? ORDER BY NDCNART"),
                        {nuevo}),
              (QStringList{QStringLiteral("0001|") + origen + QStringLiteral("|0003|0000"),
                           QStringLiteral("0002|") + origen + QStringLiteral("|0001|0001")}));
}

} // namespace
