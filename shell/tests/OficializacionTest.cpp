// "&Oficializar" against velna-sim: the registration, the state stamped before the local copy
// goes, the interface files, the official print and the card; and every way it can fail
// without losing the declaration.
#include "CaratulaGrabaDatos.h"
#include "Convert.h"
#include "DbTest.h"
#include "DeclaracionesDatos.h"
#include "FMain.h"
#include "Globals.h"
#include "Identificacion.h"
#include "InicioOficializacion.h"
#include "MainMenu.h"
#include "MensajeSrv.h"
#include "MenuTestSupport.h"
#include "OficStore.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "ShellTest.h"
#include "SimDeclaracionEntera.h"
#include "SimFixture.h"
#include "UnPedidoLento.h"
#include "Vorn.h"
#include "ZelError.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>

#include <optional>

namespace {

using MenuStates::Estado;

// Its sequence, 101, is also the one the table in CompletesARegistrationWhateverFailsAfterIt
// starts from, so the first case there uses the rows SetUp inserts.
const QString AOficializar = QStringLiteral("24001IC04000101@");
const QString Juan = QStringLiteral("20314567898"); // user type "T"
const QString Maria = QStringLiteral("27287654321"); // user type "D"

// What the installed print function was given, together with the state of the database and of the
// output folder at that moment. The fixture holds it in an optional that stays empty until the
// print is called, which is how a test sees that nothing was printed.
struct Impresion
{
    qint16 oper = -1;
    QStringList textos; // canal, ramo, morado, idOrig, idProv, fecOfi, org, eta
    QStringList estadoAlImprimir; // the DDT row's state while the forms print
    bool archivoAlImprimir = false;
};

// The last texts handed to the installed card function. An empty list means that it was not
// called, either because the card step was left out or because the program's own function was in
// its place.
struct Tarjeta
{
    QStringList textos; // operation and the five texts
};

// Prepares one open declaration with its items, routes the services to the simulator and installs
// recorders in place of the card and the official print. The recorders answer as the
// m_tarjetaResponde, m_impresionResponde and m_impresionFalla members say, so a case makes a step
// fail by changing a member before it calls OficializaDeclaracion.
class OficializacionTest : public DbTest
{
public: // the tables of cases prepare the fixture

    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal assertion in the base SetUp only leaves that function, so this one has
        // to stop by itself before it uses the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        DeclaracionesDatos::cargaReferencias(db());
        // The national codes behind the numeric state options. StampsTheOpenDeclarationOnly passes
        // option 1 and reads back OFIC from the DDT row, while the whole registration leaves that
        // row at CANC, the code of option 2.
        for (const auto &[tipo, opcion, codigo] :
             {std::tuple{"ETADDT", 1, "OFIC"}, std::tuple{"ETADDT", 2, "CANC"},
              std::tuple{"ESTAAUX", 1, "OFIC"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(tipo), opcion, QString::fromLatin1(codigo),
                          QString::fromLatin1(codigo)});
        // Set before the routing and before ingresa, because both take the host name from here and
        // have to agree on it.
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        DeclaracionesDatos::insertaDdt(db(), AOficializar, {{"ISTA", QStringLiteral("IC04")}});
        DeclaracionesDatos::insertaItems(db(), AOficializar, QStringLiteral("VV"));
        Constantes::gIddtActual = AOficializar;
        // At 21 characters this is longer than the 16 that reach the card, so the registration
        // test sees it cut to "USUARIO-DE-VEINT".
        Inicio::gIdUsuario = QStringLiteral("USUARIO-DE-VEINTE-CAR");

        m_salida = tempPath(QStringLiteral("ZelOut"));
        ASSERT_TRUE(QDir().mkpath(m_salida));
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), m_salida);
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("GenInter"),
                              QStringLiteral("S"));

        FMain &w = FMain::Carga();
        ingresa(Juan);
        entraEstado(Estado::Oficializar);
        // The function that was installed before is kept so that TearDown can put it back. The
        // lambda captures this fixture and must not stay installed after it.
        m_tarjetaAnterior = Identificacion::instala(
            [this](QString &op, QString &t2, QString &t3, QString &t4, QString &t5, QString &t6,
                   bool &, QWidget *) {
                // Recorded before answering, so a number that the card refuses still counts as
                // handed over.
                m_tarjeta.textos = {op, t2, t3, t4, t5, t6};
                return m_tarjetaResponde;
            });
        // This runs in the middle of OficializaDeclaracion, the one moment when the stamped row
        // can be observed in a successful registration: after the call the local copy has been
        // deleted.
        Inicio::instalaImpresionOficial([this](qint16 &oper, QString &canal, QString &ramo,
                                               QString &morado, QString &orig, QString &prov,
                                               QString &fecha, QString &org, QString &eta) {
            m_impresion.emplace();
            m_impresion->oper = oper;
            m_impresion->textos = {canal, ramo, morado, orig, prov, fecha, org, eta};
            m_impresion->estadoAlImprimir = estado();
            // Here orig is the number the central system gave, not the declaration's own
            // identifier, which travels in prov; the interface file is looked up by that number.
            m_impresion->archivoAlImprimir = QFile::exists(Convert::archivo(m_salida, orig));
            // Thrown after the recording, so a print that raises still leaves its snapshot. The
            // number and the description come back in the expected message as "(482 - Error de
            // impresora)".
            if (m_impresionFalla)
                throw ZelError(482, QStringLiteral("Error de impresora"), QStringLiteral("x"));
            return m_impresionResponde;
        });
        (void)w;
    }

    // The functions that capture this fixture are taken out before the main window is destroyed,
    // so nothing that runs during its destruction can call into them. The window goes before the
    // scope, and the scope before the database set-up of the base class.
    void TearDown() override
    {
        m_lento.reset();
        Inicio::instalaImpresionOficial({});
        Identificacion::instala(m_tarjetaAnterior);
        delete FMain::instance();
        m_scope.reset();
        Constantes::gIddtActual.clear();
        DbTest::TearDown();
    }

    // Opens a session for the given user on the main window's ZelSp. It can be called again within
    // a test: a case uses it to change to Maria, and the end of the loop to go back to Juan.
    void ingresa(const QString &cuit)
    {
        Vorn &vorn = *FMain::Carga().ZelSp;
        vorn.setConexion(db());
        vorn.setClaveHost(Constantes::gMainHost);
        QString c = cuit, usuario = Inicio::gIdUsuario, version = QStringLiteral("40.0"),
                aduana = QStringLiteral("001");
        vorn.Ingresa(c, usuario, version, QStringLiteral("DESP"), aduana);
    }

    // One entry for each DDT row, whatever the declaration. A state that was never stamped reads
    // as the text "NULL", not as an empty string.
    QStringList estado() { return filasDe(db(), QStringLiteral("SELECT CDDTETA FROM DDT")); }
    // The local copy: its header and items.
    QStringList local()
    {
        // The sort is by the whole text, so the items come before the header: "ART 0001", "ART
        // 0002", "DDT 24001IC04000101@".
        return filasDe(db(), QStringLiteral("SELECT 'DDT ' || IDDT FROM DDT UNION ALL "
                                            "SELECT 'ART ' || NART FROM ART ORDER BY 1"));
    }
    // Title and text are joined in the order the boxes were shown, so comparing the list also
    // checks that order and that no further box appeared.
    QStringList vistos() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.title + QStringLiteral(": ") + m.text;
        return textos;
    }
    // The name must be one that the menu bar holds, since the action found is used directly.
    bool habilitado(const char *nombre)
    {
        return MainMenu::Accion(*FMain::Carga().menuBar(), QString::fromLatin1(nombre))
            ->isEnabled();
    }
    // The registrations as the simulator keeps them, the counterpart of the rows that local()
    // reads.
    OficStore &store() { return OficStore::of(m_sim.server()); }
    // A card file of the case's own.
    QString rutaTarjeta() const { return tempPath(QStringLiteral("tarjeta.pem")); }

    std::optional<ShellScope> m_scope;
    SimFixture m_sim;
    QString m_salida;
    Identificacion::CallTrj m_tarjetaAnterior;
    Tarjeta m_tarjeta;
    // The defaults make each step succeed. The table in CompletesARegistrationWhateverFailsAfterIt
    // puts them back after each case, because its cases share one fixture.
    bool m_tarjetaResponde = true;
    std::optional<Impresion> m_impresion;
    bool m_impresionResponde = true;
    bool m_impresionFalla = false;
    // Filled only by the case without an answer in time, and released at the end of that case or,
    // if an assertion leaves the test early, in TearDown.
    std::optional<UnPedidoLento> m_lento;
    // The fixture's card, while a case tries the program's own.
    Identificacion::CallTrj m_falsa;
};
ZEL_DB_TEST_SUITE(OficializacionTest);

TEST_P(OficializacionTest, RegistersAWholeDeclarationAndCompletesItHere)
{
    // The simulator must hold the declaration before the call. Without this step the registration
    // is refused, as the first case of the next test shows.
    guardaDeclaracionEntera(m_sim.server(), AOficializar, 2);
    // Starts at "S" so that the "N" expected below can only be the work of the call.
    Constantes::gPacOri = QStringLiteral("S");
    ASSERT_TRUE(Inicio::OficializaDeclaracion()) << vistos().join(u'\n').toStdString();

    const QList<OficStore::Registro> registros = store().registros();
    ASSERT_EQ(registros.size(), 1);
    const OficStore::Registro &r = registros[0];
    EXPECT_EQ(r.iddt, AOficializar);
    EXPECT_EQ(r.items, 2) << "the local item count";
    // The success box is the only one, so no later step reported a failure.
    EXPECT_EQ(vistos(), QStringList{QStringLiteral("Estado: Declaración Oficializada: ") + r.numero});
    EXPECT_EQ(Inicio::gNroOficializacion, r.numero);

    ASSERT_TRUE(m_impresion);
    EXPECT_EQ(m_impresion->oper, 1);
    // The new number goes in the place of idOrig and the former identifier in idProv. The text
    // "OFIC" is what the forms receive as the state, although the row itself already says CANC by
    // then.
    EXPECT_EQ(m_impresion->textos, (QStringList{r.canal, r.ramo, r.morado, r.numero, AOficializar,
                                                r.fecha, QString(), "OFIC"}));
    EXPECT_EQ(m_impresion->estadoAlImprimir, QStringList{"CANC"}) << "stamped before it prints";
    EXPECT_TRUE(m_impresion->archivoAlImprimir) << "the interface file comes before the print";
    EXPECT_TRUE(QFile::exists(QDir(m_salida).filePath(r.numero + QStringLiteral(".RET"))));

    EXPECT_TRUE(local().isEmpty()) << "the local copy is gone";
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    EXPECT_EQ(Constantes::gPacOri, u"N") << "the certification went with the declaration";
    EXPECT_TRUE(habilitado("MnuIng")) << "connected";
    EXPECT_FALSE(habilitado("MnuOfic"));
    EXPECT_EQ(m_tarjeta.textos, (QStringList{"Hist", "T", Inicio::gIdUsuario.left(16), r.numero,
                                             db().OperDate(), QString()}));
}

// Until the central system gives a number nothing changes here: the local copy, its state, the
// card and the print are untouched; the menus offer "&Oficializar" again after a refusal, and not
// after a registration that the central system may have made (no answer, or none with a number).
TEST_P(OficializacionTest, ARegistrationWithoutNumberChangesNothingHere)
{
    const struct
    {
        const char *caso;
        // The lambdas of the table capture nothing and get the fixture as their argument, which is
        // why its members are public.
        std::function<void(OficializacionTest &)> prepara;
        const char *dice;
        bool incierto;
    } casos[] = {
        {"refused: velna-sim does not hold the declaration whole", [](OficializacionTest &) {},
         "La declaración 24001IC04000101@ no se puede oficializar: no fue recibida.", false},
        {"no answer in time",
         [](OficializacionTest &t) {
             // The declaration is whole on the simulator this time, so only the delay of
             // or_oficializa keeps the number from arriving.
             guardaDeclaracionEntera(t.m_sim.server(), AOficializar, 2);
             t.m_lento.emplace(t.m_sim.server(), QStringLiteral("or_oficializa"));
         },
         "No se sabe si la declaración 24001IC04000101@ quedó oficializada; en esta estación "
         "queda como estaba y no se borró nada.",
         true},
        {"an answer without a number",
         [](OficializacionTest &t) {
             // Answers "OK" with an empty first field where the number belongs, so the test shows
             // that a successful call is not enough to take the declaration as registered.
             t.m_sim.server().setHandler(QStringLiteral("or_oficializa"),
                                         [](const QString &, const SimServer::Grid &) {
                                             return SimServer::Grid{
                                                 {"OK"}, {"", "R", "1", "N", "14/12/2026"}};
                                         });
         },
         "El sistema central no devolvió el número de oficialización de la declaración "
         "24001IC04000101@: no se la da por oficializada y queda como estaba.",
         true},
    };
    // The order of the cases matters: the refusal needs a simulator that does not hold the
    // declaration yet, and the second case stores it there.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        m_dialogs->clear();
        c.prepara(*this);
        // Called directly and not through the menu, so the third case can run although the second
        // one left "MnuOfic" disabled.
        EXPECT_FALSE(Inicio::OficializaDeclaracion());
        const QStringList dichos = vistos();
        ASSERT_EQ(dichos.size(), 1) << dichos.join(u'\n').toStdString();
        EXPECT_TRUE(dichos[0].startsWith(u"Oficializando: ")) << dichos[0].toStdString();
        EXPECT_TRUE(dichos[0].contains(QString::fromUtf8(c.dice))) << dichos[0].toStdString();
        EXPECT_EQ(local(), (QStringList{"ART 0001", "ART 0002", "DDT " + AOficializar}));
        EXPECT_EQ(estado(), QStringList{"NULL"});
        EXPECT_EQ(Constantes::gIddtActual, AOficializar);
        // Neither recorder is reset between these cases, so a call made in an earlier one would
        // still show here.
        EXPECT_FALSE(m_impresion);
        EXPECT_TRUE(m_tarjeta.textos.isEmpty());
        // A registration that may have been done is not offered again until the declaration
        // is opened anew; a refused one is.
        EXPECT_EQ(habilitado("MnuOfic"), !c.incierto) << "ready to officialize again";
        EXPECT_TRUE(habilitado("mnuModif"));
        EXPECT_FALSE(habilitado("MnuIng"));
        EXPECT_TRUE(QDir(m_salida).entryList(QDir::Files).isEmpty());
        m_sim.server().clearFailures();
        // The delay has to end before the next case, which needs an answer that arrives in time.
        m_lento.reset();
    }
}

// Once the central system holds the registration the completion goes on whatever fails; the
// local copy goes only when the state was stamped and the official forms printed.
TEST_P(OficializacionTest, CompletesARegistrationWhateverFailsAfterIt)
{
    const struct
    {
        const char *caso;
        std::function<void(OficializacionTest &)> prepara;
        // The markers are filled in once the number is known: %1 is the declaration, %2 its
        // number, %3 the interface folder and %4 the card file.
        const char *dice; // after "Declaración Oficializada"; "" nothing
        // True only for the two print failures; the DDT row must then still be there, stamped
        // CANC.
        bool copiaQueda;
        bool tarjeta;     // the number went to the card
        bool archivo;     // the interface files were written
    } casos[] = {
        {"the print answers False",
         [](OficializacionTest &t) { t.m_impresionResponde = false; },
         "Oficializando: La declaración %1 quedó oficializada con el número %2, pero sus "
         "formularios oficiales no se imprimieron. La copia local de la declaración se conserva; "
         "los formularios se pueden imprimir de nuevo con la reimpresión.",
         true, true, true},
        {"the print raises", [](OficializacionTest &t) { t.m_impresionFalla = true; },
         "Oficializando: La declaración %1 quedó oficializada con el número %2, pero sus "
         "formularios oficiales no se imprimieron (482 - Error de impresora). La copia local de "
         "la declaración se conserva; los formularios se pueden imprimir de nuevo con la "
         "reimpresión.",
         true, true, true},
        {"the card refuses the number", [](OficializacionTest &t) { t.m_tarjetaResponde = false; },
         "Tarjeta del Despachante: Error al registrar el Nro. de oficializacion en la tarjeta",
         false, true, true},
        // The program's own card, whose file is no card: its own box, and the program goes on.
        {"a damaged card",
         [](OficializacionTest &t) {
             // The file is created empty, so it exists but holds no certificate for the program's
             // own card function to find.
             const QString ruta = t.rutaTarjeta();
             QFile vacia(ruta);
             ASSERT_TRUE(vacia.open(QIODevice::WriteOnly));
             Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("Tarjeta"), ruta);
             Constantes::gConTarjeta = true;
             // Takes the recorder out and keeps it in m_falsa, then lets the program's own
             // function take its place. The recorder therefore sees nothing in this case, and the
             // end of the loop puts it back.
             t.m_falsa = Identificacion::instala({});
             Identificacion::instalaPrograma();
         },
         "Tarjeta: La tarjeta %4 está dañada: no tiene certificado.\n"
         "Tarjeta del Despachante: Error al registrar el Nro. de oficializacion en la tarjeta",
         false, false, true},
        {"user type D", [](OficializacionTest &t) { t.ingresa(Maria); }, "", false, false, true},
        {"no interface files asked for",
         [](OficializacionTest &) {
             Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("GenInter"),
                                   QStringLiteral("N"));
         },
         "", false, true, false},
        {"the interface folder is missing",
         [](OficializacionTest &t) {
             // A folder that is not created, so writing the files fails while the print, the card
             // and the deletion of the local copy still go on.
             Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"),
                                   t.m_salida + QStringLiteral("/falta"));
         },
         "ZUR: [76] No existe la carpeta de los archivos de interfaz: %3", false, true,
         false},
    };
    int secuencia = 101;
    const bool conTarjeta = Constantes::gConTarjeta;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The sequence is padded to three digits, giving 24001IC04000101@ for the first case and
        // 24001IC04000107@ for the seventh. Each case needs a declaration of its own, because the
        // previous one was either deleted or left stamped.
        const QString id = QStringLiteral("24001IC04000%1@").arg(secuencia++, 3, 10, QLatin1Char('0'));
        if (id != AOficializar) {
            DeclaracionesDatos::insertaDdt(db(), id, {{"ISTA", QStringLiteral("IC04")}});
            DeclaracionesDatos::insertaItems(db(), id, QStringLiteral("VV"));
        }
        guardaDeclaracionEntera(m_sim.server(), id, 2);
        // Each completed registration clears the open declaration and returns the menus to the
        // connected state, so both are set again before the next one.
        Constantes::gIddtActual = id;
        entraEstado(Estado::Oficializar);
        m_dialogs->clear();
        m_tarjeta = {};
        // Runs after the common preparation, so that what the case changes is what the call finds.
        c.prepara(*this);

        // The call must answer True in each case, even when the print fails, because the
        // registration itself is done. An empty result from endsWith means that the program was
        // not ended on the way.
        const std::optional<int> fin = endsWith([] { EXPECT_TRUE(Inicio::OficializaDeclaracion()); });
        EXPECT_EQ(fin, std::nullopt) << "the program ended";
        const QString numero = Inicio::gNroOficializacion;
        ASSERT_TRUE(store().registro(numero)) << "velna-sim holds it";
        QStringList esperados{QStringLiteral("Estado: Declaración Oficializada: ") + numero};
        QString dice = QString::fromUtf8(c.dice);
        dice.replace(QStringLiteral("%4"), rutaTarjeta());
        // QString::arg fills the lowest marker present, so with a text that has only %3 it would
        // put the declaration there; hence the replacement by name. The folder is read after the
        // case has changed it, and so is the missing one where that applies.
        if (dice.contains(u"%3"))
            dice.replace(QStringLiteral("%3"), Registry::RegGetZelOut(Constantes::gAplicacion));
        else if (dice.contains(u"%1"))
            dice = dice.arg(id, numero);
        if (!dice.isEmpty())
            esperados << dice;
        EXPECT_EQ(vistos().join(u'\n').toStdString(), esperados.join(u'\n').toStdString());
        // Asks for this declaration alone, since the copies kept by the two print failures remain
        // in the table during the later cases.
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDDTETA FROM DDT WHERE IDDT = ?"), {id}),
                  c.copiaQueda ? QStringList{"CANC"} : QStringList{});
        EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
        EXPECT_TRUE(habilitado("MnuIng"));
        EXPECT_EQ(!m_tarjeta.textos.isEmpty(), c.tarjeta);
        EXPECT_EQ(QFile::exists(Convert::archivo(m_salida, numero)), c.archivo);

        // From here on everything a case may have changed is put back, as the next one runs on the
        // same fixture and registry values.
        m_impresionResponde = true;
        m_impresionFalla = false;
        m_tarjetaResponde = true;
        // Only the damaged card fills m_falsa. The exchange leaves it empty, so later cases do not
        // install the recorder a second time.
        if (m_falsa)
            Identificacion::instala(std::exchange(m_falsa, {}));
        Constantes::gConTarjeta = conTarjeta;
        ingresa(Juan);
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("GenInter"),
                              QStringLiteral("S"));
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), m_salida);
    }
}

// The state is written only on the open declaration, with the national code of the option.
TEST_P(OficializacionTest, StampsTheOpenDeclarationOnly)
{
    // A second declaration that is not the open one; its state must still read "NULL" after the
    // stamping.
    DeclaracionesDatos::insertaDdt(db(), QStringLiteral("24001IC04000102@"));
    qint16 opcion = 1;
    Inicio::GrabaEstadoDDT(opcion);
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDT, CDDTETA FROM DDT ORDER BY IDDT")),
              (QStringList{AOficializar + "|OFIC", QStringLiteral("24001IC04000102@|NULL")}));
}

// A declaration that is not registered just now is first downloaded; when the download fails
// (it says why) nothing is written.
TEST_P(OficializacionTest, InterfaceFilesOfADeclarationThatCannotBeDownloaded)
{
    // This test stores nothing under that number on the simulator, so there is nothing to
    // download.
    QString numero = QStringLiteral("26001IC04000999X"), vacio;
    // False selects the path that has to download the declaration before it can write files.
    bool recien = false;
    Inicio::GeneraArchivosInterfaz(numero, recien, vacio, vacio, vacio);
    EXPECT_FALSE(m_dialogs->messages().isEmpty()) << "the download tells its failure";
    EXPECT_TRUE(QDir(m_salida).entryList(QDir::Files).isEmpty());
}

} // namespace
