/*
 * Checks which main menu entries are enabled in each of the five menu states, using the real menu
 * bar of FMain and a test database. A test first sets the globals, table rows and registry value
 * that the conditions depend on, then enters a state and reads the actions back. The expected
 * result is written out in Esperado, whose letter cells are resolved by Escenario::cumple, while
 * prepara turns the same scenario into data. The remaining tests take single conditions to their
 * limits and check what stays enabled when a look-up throws.
 */
#include "MenuStates.h"

#include "DbTest.h"
#include "FMain.h"
#include "Globals.h"
#include "MainMenu.h"
#include "MenuTestSupport.h"
#include "MenuFnc.h"
#include "Registry.h"
#include "ShellTest.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <optional>

namespace {

using MenuStates::Estado;

// The tests use int(estado) as an index into NombresEstado and into the cells of Esperado, so the
// enumerators must count from 0 in this order. Conexion, for instance, has to be 2, the third
// column.
const Estado Estados[] = {Estado::Apagado, Estado::SinConexion, Estado::Conexion,
                          Estado::Declaracion, Estado::Oficializar};
const char *const NombresEstado[] = {"all off", "not connected", "connected", "declaration open",
                                     "ready to officialize"};

// The enable table of the main menu as the users were promised it: caption, then the cell of
// each state ('-' off, '+' on, a letter: the condition of that name).
const struct
{
    const char *nombre;
    const char *caption;
    // One character per state, in the order of Estados. "-+a++" reads: off with all off, on when
    // not connected, dependent on condition a when connected, on in both declaration states. A new
    // state needs a sixth character in every row.
    const char *celdas;
} Esperado[] = {
    {"MnuAccion", "&Acciones", "-++++"},
    {"MnuConex", "&Conexión con tarjeta", "-+---"},
    {"MnuConexClave", "Conexión con clave fiscal", "-+---"},
    {"MnuConexClaveTit", "Titular o Apoderado", "-+---"},
    {"MnuConexClaveExt", "Autorizado", "-+---"},
    {"MnuDescon", "&Desconexión", "--+++"},
    {"MnuClave", "Ca&mbio de Clave Tarjeta", "-+a++"},
    {"MnuInterDesp", "&Interfaz Despachantes", "--+--"},
    {"mnuInterLectArchivos", "&Lectura de archivos", "--+--"},
    {"mnuInterGenArchivos", "&Generación de archivos", "--i--"},
    {"mnuInterDepuRetornos", "&Depuración retornos", "--+--"},
    {"MnuSalir", "&Salir", "+++++"},
    {"MnuDespa", "&Destinación", "--+++"},
    {"MnuIng", "&Ingresar Destinación", "--+--"},
    {"mnuModif", "&Modificar Destinación", "--+++"},
    {"mnuSuprimir", "&Suprimir Destinación", "--+--"},
    {"MnuTerminar", "&Terminar Tratamiento", "---++"},
    {"MnuIngBr", "Ingresos brutos", "---ee"},
    {"MnuItem", "I&tem", "---++"},
    {"MnuIngItem", "I&ngresar", "---++"},
    {"MnuModItem", "Mo&dificar", "---ff"},
    {"MnuSupItem", "Suprimi&r", "---ff"},
    {"MnuValItem", "&Validación total de los ítems", "---gg"},
    {"MnuBultos", "B&ultos", "---++"},
    {"MnuCerPACORI", "Certificación Pac / Origen", "---+-"},
    {"MnuPresupGen", "Presupuesto &General", "---++"},
    {"MnuImpProv", "Impresión Pr&ovisoria", "---++"},
    {"MnuReimp", "&Reimpresión", "--+--"},
    {"menuPostEmbarque", "&Post Embarque", "--+--"},
    {"mnuZonaFranca", "&Zona franca", "--c--"},
    {"mnuPreDdt", "&Presentación de Declaraciones", "--c--"},
    {"mnuAnuDdt", "&Anulación de Declaraciones", "--c--"},
    {"mnuConvLAPI2", "&Conversión de licencias", "--+--"},
    {"mnuIngDbk", "Ingr&eso Ventaja Draw - Back", "--d--"},
    {"mnuAvisoCarga", "&Aviso de Carga", "--b--"},
    {"mnuModelos", "Mo&delos", "--+++"},
    {"MnuGuardaDecMod", "&Guardar declaración modelo", "----+"},
    {"mnuRecDec", "Re&cuperar declaración modelo", "--+--"},
    {"MnuBorrarDec", "&Borrar declaración modelo", "--+++"},
    {"MnuOfic", "&Oficializar", "----h"},
    {"mnuCons", "&Consultas", "--+++"},
    {"MnuNomenclador", "&Nomenclador", "--+++"},
    {"MnuSubcuenta", "&Subcuenta", "--+++"},
    {"MnuDecOfic", "&Declaraciones Oficializadas", "--+++"},
    {"MnuGarantias", "&Garantías", "--+++"},
    {"MnuConsBul", "&Bultos", "--+++"},
    {"mnuConsZFranca", "&Zona Franca", "--c--"},
    {"mnuHistorico", "&Histórico de Destinaciones", "--c--"},
    {"mnuPorDeposito", "Mercadería por &Depósito/Cuit", "--c--"},
    {"mnuPorPosicion", "Mercadería por &Cuit/Posición", "--c--"},
    {"mnuConsCruceExp", "&Cruce de Exportación", "--+--"},
    {"MnuRecau", "&Recaudación", "--+++"},
    {"MnuConsGarEfec", "&Constitución garantías en efectivo", "--+++"},
    {"mnuIngresar", "&Ingresar", "--++-"},
    {"mnuModificar", "&Modificar", "--++-"},
    {"mnuBorrar", "&Suprimir", "--++-"},
    {"MnuPagGar", "&Pagar/Garantizar una liquidación pendiente", "--+--"},
    {"MnuVersion", "&Versión", "-++++"},
    {"MnuAuxiliar", "A&uxiliar", "-+---"},
    {"mnuPasIC05aIC04", "&Pasaje de IC05 a IC04", "-+---"},
    {"MnuResg", "&Resguardos", "-+---"},
    {"MnuCopiaResg", "&Copia de Resguardo", "-+---"},
    {"MnuRecResg", "Recu&peración de Resguardo", "-+---"},
    {"mnuRestau", "Res&taurar", "-+---"},
    {"mnuTabAplic", "Tablas de &Aplicación", "-+---"},
    {"mnuTabRef", "Tablas de &Referencia", "-+---"},
    {"MnuOtros", "&Otros", "-+---"},
    {"mnuCopArch", "&Copia de Tablas de Referencia", "-+---"},
    {"MnuForTele", "For&zar la Telecarga", "-+---"},
    {"mnuOtrosImpresion", "I&mpresión", "-+---"},
    {"mnuDesdeArchivo", "&Desde Archivo", "-+---"},
    {"mnuDeReversos", "De Re&versos", "-+---"},
};

// Entries that no state enables.
const char *const NuncaHabilitadas[] = {"mnuConvLAPI",  "mnuTrans",  "mnuMsgs",    "mnuCodProd",
                                        "mnuConsCupos", "mnuResCup", "mnuIntPrev", "mnuCtc",
                                        "mnuRegCtc",    "MnuIngCtc", "MnuModCtc",  "MnuSupCtc",
                                        "MnuConCtc"};

// Serves both as the open declaration and as the key of the ART rows that prepara inserts. The two
// must agree for the item conditions to find their rows.
const QString Iddt = QStringLiteral("05001IC04000001@");

// The truth of each condition in one scenario; d is the reverse of c.
struct Escenario
{
    const char *nombre;
    // Scenarios are filled in by position and there is no d, so the fourth value is e. In the
    // third scenario the values true, false, true, false, true, false, false, true give a, c, f
    // and i true and b, e, g and h false.
    bool a, b, c, e, f, g, h, i;

    // Resolves a letter cell only; the callers deal with '-' and '+' themselves.
    bool cumple(char condicion) const
    {
        switch (condicion) {
        case 'a':
            return a;
        case 'b':
            return b;
        case 'c':
            return c;
        case 'd':
            return !c;
        case 'e':
            return e;
        case 'f':
            return f;
        case 'g':
            return g;
        case 'h':
            return h;
        case 'i':
            // The entry with this cell is enabled whatever the setting says. The field i decides
            // only its check mark, which is compared separately.
            return true;
        default:
            // A mistyped letter in the table must fail the test; returning false alone would pass
            // for an entry that is rightly off.
            ADD_FAILURE() << "unknown condition " << condicion;
            return false;
        }
    }
};

// The menu that holds an entry, as its parent entry; nullptr on the menu bar.
QAction *padre(QAction *accion)
{
    // An action is associated with the widgets it was added to, which may be the bar or a menu. A
    // menu whose own action this is gets skipped: returning it would make the entry its own
    // parent, and the climbing loop in the table test would never end.
    for (QObject *o : accion->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(o); menu && menu->menuAction() != accion)
            return menu->menuAction();
    // Ends the climb: the entry sits directly on the bar.
    return nullptr;
}

// Opens the shell scope on top of the database fixture and sets the codes that the inserted rows
// are compared with. The main window is not loaded here but on the first call of menus(), and
// later calls must give the same window, since the tests enter a state and then read its effect
// through separate calls.
class MenuStatesTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base may have skipped the test or failed, and then the database calls below must not
        // run.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("X");
        Constantes::gAduana = QStringLiteral("001");
        // The day on which the validity periods are judged. The periods that prepara writes, 2000
        // to 2100, contain it, and the load notice cases are built around it.
        db().setOperDate(QStringLiteral("15/03/2005"));
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the window goes first, while the scope and the database it
        // worked with are still there. After a skipped SetUp m_scope is empty and reset() does
        // nothing.
        delete FMain::instance();
        m_scope.reset();
        DbTest::TearDown();
    }

    QObject &menus() { return *FMain::Carga().menuBar(); }

    // Through the operations the rest of the program calls.
    void entra(Estado estado)
    {
        entraEstado(estado);
    }

    QAction *accion(const char *nombre)
    {
        QAction *a = MainMenu::Accion(menus(), QString::fromLatin1(nombre));
        // Records a failure but still returns the null pointer, so a caller that wants to carry on
        // has to check it.
        EXPECT_TRUE(a) << nombre;
        return a;
    }

    // avc is a Value and not a string so that a case can store a database null.
    void addBur(const char *office, const char *from, const char *to, const Value &avc)
    {
        db().Execute(
            QStringLiteral("INSERT INTO BUR (CBUR, DBUREFF, DBURFIN, CBURAVC) "
                           "VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(office), QString::fromLatin1(from), QString::fromLatin1(to), avc});
    }

    // Leaves PTR with one TYPAGR row, option 13, or with none when code is null. The old rows are
    // deleted first, so it can be called again within a test.
    void setAgentTypeCode(const char *code)
    {
        db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'TYPAGR'"));
        if (code)
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES "
                                        "('TYPAGR', 13, ?)"),
                         {QString::fromLatin1(code)});
    }

    // Turns a scenario into data without entering a state; the conditions take effect when the
    // caller enters one afterwards.
    void prepara(const Escenario &s)
    {
        // The table test prepares three scenarios on one database, so the rows of the previous one
        // must go first.
        for (const char *table : {"BUR", "STA", "ART"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Constantes::gConTarjeta = s.a;
        addBur("001", "2000-01-01 00:00:00", "2100-01-01 00:00:00",
               s.b ? QStringLiteral("S") : QStringLiteral("N"));
        setAgentTypeCode("ZF");
        // The code of option 13 stays "ZF" and the agent type varies: equal makes c true, "DE"
        // makes it false and so d true.
        Constantes::gTipoAgente = s.c ? QStringLiteral("ZF") : QStringLiteral("DE");
        Constantes::gIddtActual = Iddt;
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAINGBT) VALUES "
                                    "('IC04', '2000-01-01 00:00:00', '2100-01-01 00:00:00', ?)"),
                     {s.e ? QStringLiteral("S") : QStringLiteral("N")});
        // Condition g needs both codes 'X' in the same row. With g false the rows are X/V and V/X,
        // so each column holds an 'X' but no row has two, and a look-up that tested the columns
        // separately would be caught. Without f no row is written, so g can be true only together
        // with f.
        if (s.f)
            db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, CARTETA, CARTSTUDEV) "
                                        "VALUES (?, '0001', 'X', ?), (?, '0002', 'V', 'X')"),
                         {Iddt, s.g ? QStringLiteral("X") : QStringLiteral("V"), Iddt});
        Inicio::gTipoTarjeta = s.h ? QStringLiteral("T") : QStringLiteral("E");
        // The yes value is stored with blanks around it and the check mark is still expected, so
        // the setting has to be read with its blanks ignored.
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("GenInter"),
                              s.i ? QStringLiteral(" S ") : QStringLiteral("N"));
    }

    // The names of the enabled entries, separators left out.
    QStringList habilitadas()
    {
        QStringList on;
        for (QAction *a : menus().findChildren<QAction *>())
            if (!a->objectName().isEmpty() && !a->isSeparator() && a->isEnabled())
                on << a->objectName();
        // findChildren follows the object tree, not the order of the expected lists, so both sides
        // are sorted before they are compared.
        on.sort();
        return on;
    }

    std::optional<ShellScope> m_scope;
};
ZEL_DB_TEST_SUITE(MenuStatesTest);

TEST_P(MenuStatesTest, EveryStateEnablesItsColumnOfTheTable)
{
    // The first two scenarios move all conditions together and could not tell one letter from
    // another. The third mixes them, separating f from g and a from h among others.
    const Escenario escenarios[] = {
        {"every condition holds", true, true, true, true, true, true, true, true},
        {"no condition holds", false, false, false, false, false, false, false, false},
        {"items, none invalid; authorised person", true, false, true, false, true, false, false,
         true},
    };
    for (const Escenario &s : escenarios) {
        prepara(s);
        for (Estado estado : Estados) {
            const int col = int(estado);
            SCOPED_TRACE(std::string(s.nombre) + ", " + NombresEstado[col]);
            // Start from the opposite of what is expected, so that nothing passes by chance.
            for (QAction *a : menus().findChildren<QAction *>())
                if (!a->isSeparator())
                    a->setEnabled(true);
            // Set against the setting, so the final check shows both that entering the connected
            // state writes the mark and that the other states leave it alone.
            accion("mnuInterGenArchivos")->setChecked(!s.i);
            entra(estado);

            QStringList listadas;
            for (const auto &e : Esperado) {
                QAction *a = accion(e.nombre);
                // accion has already reported the missing name; the other rows are still checked.
                if (!a)
                    continue;
                listadas << a->objectName();
                EXPECT_EQ(a->text(), QString::fromUtf8(e.caption)) << e.nombre;
                const char celda = e.celdas[col];
                // For "-+a++" in the connected column the cell is 'a', so the entry is expected on
                // in the first scenario and off in the second. In the not connected column '+'
                // makes it on in both.
                const bool on = celda == '+' || (celda != '-' && s.cumple(celda));
                EXPECT_EQ(a->isEnabled(), on) << e.nombre << " cell " << celda;
                // "&Salir" is on in every state; with everything else off it is reached by its
                // shortcut.
                if (on && !(estado == Estado::Apagado && e.nombre == std::string("MnuSalir"))) {
                    // Climbs to the bar, since an entry under a disabled menu cannot be reached
                    // with the mouse. For "mnuDeReversos" this visits Impresión, Otros and
                    // Auxiliar.
                    for (QAction *p = padre(a); p; p = padre(p)) {
                        EXPECT_TRUE(p->isEnabled()) << e.nombre << " is on but its menu "
                                                    << p->objectName().toStdString() << " is off";
                    }
                }
            }
            // Everything else: off, but separators, which are never touched.
            for (QAction *a : menus().findChildren<QAction *>()) {
                // Rows of the table were compared above, and actions without a name cannot be
                // identified. What remains was switched on before the state was entered, so
                // finding it off shows that entering the state did it.
                if (a->objectName().isEmpty() || listadas.contains(a->objectName()))
                    continue;
                if (a->objectName().startsWith(QLatin1String("MnuSep")))
                    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
                else
                    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
            }
            // The check mark follows the setting on entering the connected state only.
            EXPECT_EQ(accion("mnuInterGenArchivos")->isChecked(),
                      estado == Estado::Conexion ? s.i : !s.i);
        }
    }
}

TEST_P(MenuStatesTest, EntriesNoStateEnablesStayOffEvenAfterTheDesign)
{
    // Read before any state has been entered, so this is the state in which the menu was built.
    for (const char *nombre : NuncaHabilitadas)
        EXPECT_FALSE(accion(nombre)->isEnabled()) << "in the design: " << nombre;
    // With every condition true, an entry that had wrongly been given a condition would show up as
    // enabled.
    prepara({"every condition holds", true, true, true, true, true, true, true, true});
    for (Estado estado : Estados) {
        entra(estado);
        for (const char *nombre : NuncaHabilitadas)
            EXPECT_FALSE(accion(nombre)->isEnabled()) << NombresEstado[int(estado)] << nombre;
    }
}

TEST_P(MenuStatesTest, CommandsAreGovernedByTheTableAlone)
{
    prepara({"every condition holds", true, true, true, true, true, true, true, true});
    entra(Estado::Declaracion);
    EXPECT_TRUE(accion("MnuTerminar")->isEnabled());
    EXPECT_TRUE(accion("MnuSalir")->isEnabled());
    EXPECT_TRUE(accion("MnuVersion")->isEnabled());
    // The check mark tells the setting.
    entra(Estado::Conexion);
    EXPECT_TRUE(accion("mnuInterGenArchivos")->isChecked());
}

// The period includes its first day and excludes its last: with the operation date 15/03/2005, a
// row starting that day counts and a row ending that day does not. The code must be exactly "S",
// and a null counts as no.
TEST_P(MenuStatesTest, LoadNoticeFollowsTheOfficeRowValidAtTheOperationDate)
{
    const struct
    {
        const char *why;
        const char *office;
        const char *from;
        const char *to;
        Value avc;
        bool on;
    } cases[] = {
        {"yes code", "001", "2005-01-01 00:00:00", "2006-01-01 00:00:00", QStringLiteral("S"),
         true},
        {"no code", "001", "2005-01-01 00:00:00", "2006-01-01 00:00:00", QStringLiteral("N"),
         false},
        {"null", "001", "2005-01-01 00:00:00", "2006-01-01 00:00:00", Value::null(), false},
        {"other letter case", "001", "2005-01-01 00:00:00", "2006-01-01 00:00:00",
         QStringLiteral("s"), false},
        {"valid from the operation date", "001", "2005-03-15 00:00:00", "2006-01-01 00:00:00",
         QStringLiteral("S"), true},
        {"valid until the operation date", "001", "2004-01-01 00:00:00", "2005-03-15 00:00:00",
         QStringLiteral("S"), false},
        {"another office", "002", "2005-01-01 00:00:00", "2006-01-01 00:00:00", QStringLiteral("S"),
         false},
    };
    for (const auto &c : cases) {
        // Leaves the row of this case as the only one, so no other office or period can answer for
        // it.
        db().Execute(QStringLiteral("DELETE FROM BUR"));
        addBur(c.office, c.from, c.to, c.avc);
        // The state is entered again for each case because the look-up happens on entry; changing
        // the row alone would not move the entry.
        entra(Estado::Conexion);
        EXPECT_EQ(accion("mnuAvisoCarga")->isEnabled(), c.on) << c.why;
    }
}

TEST_P(MenuStatesTest, FreeZoneEntriesFollowOptionThirteenOfTheAgentTypes)
{
    const struct
    {
        const char *why;
        const char *code; // nullptr: PTR has no option 13
        const char *agentType;
        bool freeZone;
    } cases[] = {
        {"free-zone user", "ZF", "ZF", true},
        {"another user", "ZF", "DE", false},
        {"codes compare exactly", "ZF", "zf", false},
        {"no option 13, no agent type", nullptr, "", true},
        {"no option 13, an agent type", nullptr, "DE", false},
    };
    for (const auto &c : cases) {
        setAgentTypeCode(c.code);
        Constantes::gTipoAgente = QString::fromLatin1(c.agentType);
        entra(Estado::Conexion);
        // The entries that carry the letter c in Esperado; a new one with that letter belongs here
        // too.
        for (const char *n : {"mnuZonaFranca", "mnuPreDdt", "mnuAnuDdt", "mnuConsZFranca",
                              "mnuHistorico", "mnuPorDeposito", "mnuPorPosicion"})
            EXPECT_EQ(accion(n)->isEnabled(), c.freeZone) << c.why << ": " << n;
        // Its cell is d, the reverse of c, so it must switch the other way in each case.
        EXPECT_EQ(accion("mnuIngDbk")->isEnabled(), !c.freeZone) << c.why;
    }
}

// Entering a state enables entries step by step, with look-ups in between. When one throws, the
// error reaches the caller, the entries of the earlier steps stay on and those of later steps stay
// off.
TEST_P(MenuStatesTest, AFailedLookUpLeavesWhatWasEnabledBeforeIt)
{
    prepara({"every condition holds", true, true, true, true, true, true, true, true});
    // What the connected state enables before it reads BUR. The second list adds what follows up
    // to the reading of PTR, so both depend on the order of the steps and change with it.
    QStringList antesDeLaOficina = {"MnuAccion", "MnuDescon",   "MnuClave", "MnuDespa", "MnuIng",
                                    "mnuModif",  "mnuSuprimir", "MnuReimp", "MnuSalir"};
    antesDeLaOficina.sort();
    QStringList antesDelAgente = antesDeLaOficina;
    antesDelAgente << "mnuAvisoCarga"
                   << "menuPostEmbarque"
                   << "mnuConvLAPI2"
                   << "mnuModelos"
                   << "mnuRecDec"
                   << "MnuBorrarDec";
    antesDelAgente.sort();

    // PTR is dropped before BUR because it is read later. Dropping BUR first would stop both
    // attempts at the office look-up, and the second list could not be tested.
    db().Execute(QStringLiteral("DROP TABLE PTR"));
    EXPECT_THROW(entra(Estado::Conexion), ZelError);
    EXPECT_EQ(habilitadas(), antesDelAgente);

    db().Execute(QStringLiteral("DROP TABLE BUR"));
    EXPECT_THROW(entra(Estado::Conexion), ZelError);
    // "mnuAvisoCarga" and the others added by the previous attempt are gone again, so entering a
    // state switches off what was on before its own steps begin.
    EXPECT_EQ(habilitadas(), antesDeLaOficina);

    // The declaration states look up the declaration: the same rule.
    db().Execute(QStringLiteral("DROP TABLE ART"));
    EXPECT_THROW(entra(Estado::Declaracion), ZelError);
    // This entry hangs on condition f, which comes from the rows of ART, so it cannot have been
    // enabled once that table is gone. The exit stays available even after the failure.
    EXPECT_FALSE(accion("MnuModItem")->isEnabled());
    EXPECT_TRUE(accion("MnuSalir")->isEnabled());
}

} // namespace
