/*
 * Switches menu entries on and off by looking up one character per entry and state in a fixed
 * table. Habilita first calls Deshabilita, then hands rows to aplica, which asks a Condiciones
 * object whether the letter in the cell holds. That object keeps its look-ups for one pass only,
 * so the next state change reads the data afresh. The connected state follows two name lists and
 * the rest of the table in a set order; the other states simply follow the table. Rows find their
 * QAction by object name, so renaming an action means renaming its row.
 */
#include "MenuStates.h"

#include "CDataBase.h"
#include "EstadoDb.h"
#include "ItemDb.h"
#include "Globals.h"
#include "Registry.h"
#include "UtilFnc.h"

#include <QAction>

#include <algorithm>

namespace MenuStates {

namespace {

// Columns: all off, not connected, connected, declaration open, ready to officialize.
// clang-format off
const QList<Fila> tabla = {
    {"MnuAccion",            "-++++"},
    {"MnuConex",             "-+---"},
    {"MnuConexClave",        "-+---"},
    {"MnuConexClaveTit",     "-+---"},
    {"MnuConexClaveExt",     "-+---"},
    {"MnuDescon",            "--+++"},
    {"MnuClave",             "-+a++"},
    {"MnuInterDesp",         "--+--"},
    {"mnuInterLectArchivos", "--+--"},
    {"mnuInterGenArchivos",  "--i--"},
    {"mnuInterDepuRetornos", "--+--"},
    {"MnuSalir",             "+++++"},
    {"MnuDespa",             "--+++"},
    {"MnuIng",               "--+--"},
    {"mnuModif",             "--+++"},
    {"mnuSuprimir",          "--+--"},
    {"MnuTerminar",          "---++"},
    {"MnuIngBr",             "---ee"},
    {"MnuItem",              "---++"},
    {"MnuIngItem",           "---++"},
    {"MnuModItem",           "---ff"},
    {"MnuSupItem",           "---ff"},
    {"MnuValItem",           "---gg"},
    {"MnuBultos",            "---++"},
    {"MnuCerPACORI",         "---+-"},
    {"MnuPresupGen",         "---++"},
    {"MnuImpProv",           "---++"},
    {"MnuReimp",             "--+--"},
    {"menuPostEmbarque",     "--+--"},
    {"mnuZonaFranca",        "--c--"},
    {"mnuPreDdt",            "--c--"},
    {"mnuAnuDdt",            "--c--"},
    {"mnuConvLAPI2",         "--+--"},
    {"mnuIngDbk",            "--d--"},
    {"mnuAvisoCarga",        "--b--"},
    {"mnuModelos",           "--+++"},
    {"MnuGuardaDecMod",      "----+"},
    {"mnuRecDec",            "--+--"},
    {"MnuBorrarDec",         "--+++"},
    {"MnuOfic",              "----h"},
    {"mnuCons",              "--+++"},
    {"MnuNomenclador",       "--+++"},
    {"MnuSubcuenta",         "--+++"},
    {"MnuDecOfic",           "--+++"},
    {"MnuGarantias",         "--+++"},
    {"MnuConsBul",           "--+++"},
    {"mnuConsZFranca",       "--c--"},
    {"mnuHistorico",         "--c--"},
    {"mnuPorDeposito",       "--c--"},
    {"mnuPorPosicion",       "--c--"},
    {"mnuConsCruceExp",      "--+--"},
    {"MnuRecau",             "--+++"},
    {"MnuConsGarEfec",       "--+++"},
    {"mnuIngresar",          "--++-"},
    {"mnuModificar",         "--++-"},
    {"mnuBorrar",            "--++-"},
    {"MnuPagGar",            "--+--"},
    {"MnuVersion",           "-++++"},
    {"MnuAuxiliar",          "-+---"},
    {"mnuPasIC05aIC04",      "-+---"},
    {"MnuResg",              "-+---"},
    {"MnuCopiaResg",         "-+---"},
    {"MnuRecResg",           "-+---"},
    {"mnuRestau",            "-+---"},
    {"mnuTabAplic",          "-+---"},
    {"mnuTabRef",            "-+---"},
    {"MnuOtros",             "-+---"},
    {"mnuCopArch",           "-+---"},
    {"MnuForTele",           "-+---"},
    {"mnuOtrosImpresion",    "-+---"},
    {"mnuDesdeArchivo",      "-+---"},
    {"mnuDeReversos",        "-+---"},
};
// clang-format on

// The connected state enables these first, in this order, so that a failed look-up of the
// office (b) or of the agent type (c, d) leaves just these on; then the rest in table order.
const char *const primerosConexion[] = {
    "MnuAccion",    "MnuDescon",   "MnuClave",  "MnuDespa",      "MnuIng",
    "mnuModif",     "mnuSuprimir", "MnuReimp",  "mnuAvisoCarga", "menuPostEmbarque",
    "mnuConvLAPI2", "mnuModelos",  "mnuRecDec", "MnuBorrarDec",
};

// Enabled last in the connected state, by HabilitaInterfaz.
const char *const interfaz[] = {"MnuInterDesp", "mnuInterGenArchivos", "mnuInterLectArchivos",
                                "mnuInterDepuRetornos"};

// Matches the exact spelling, case included: "MnuIng" is found, "mnuIng" is not. The pointer leads
// into the constant table, so nobody frees it; null means no such row.
const Fila *fila(const QString &nombre)
{
    for (const Fila &f : tabla)
        if (nombre == QLatin1String(f.nombre))
            return &f;
    return nullptr;
}

template <std::size_t N> bool enLista(const char *const (&lista)[N], const QString &nombre)
{
    return std::any_of(std::begin(lista), std::end(lista),
                       [&](const char *n) { return nombre == QLatin1String(n); });
}

CDataBase &db()
{
    Q_ASSERT(Inicio::gDataBase);
    return *Inicio::gDataBase;
}

// The conditions of one state operation, each looked up when first needed and once only.
class Condiciones
{
public:
    // A character outside the cases gives false. If a look-up throws, its optional stays empty, so
    // nothing half-read is cached.
    bool operator()(char c)
    {
        switch (c) {
        case '+':
        case 'i':
            return true;
        case 'a':
            return Constantes::gConTarjeta;
        case 'b':
            if (!m_avisoCarga)
                m_avisoCarga = avisoCarga();
            return *m_avisoCarga;
        // Both letters read one cached comparison in opposite ways, so "mnuZonaFranca" and
        // "mnuIngDbk" never come on in the same pass.
        case 'c':
        case 'd':
            if (!m_zonaFranca)
                m_zonaFranca =
                    db().PtrCNat(QStringLiteral("TYPAGR"), 13) == Constantes::gTipoAgente;
            return c == 'c' ? *m_zonaFranca : !*m_zonaFranca;
        case 'e':
            if (!m_ingBrutos)
                m_ingBrutos = BCompartido::SubregimenConIngBrutos(Constantes::gIddtActual);
            return *m_ingBrutos;
        case 'f':
        case 'g':
            // One call answers both letters, and m_itemsInvalidos means something only once
            // m_items is set, hence the shared test. With a declaration open, "MnuModItem" ('f')
            // runs the query; "MnuSupItem" ('f') and "MnuValItem" ('g') reuse its result.
            if (!m_items) {
                bool invalidos = false;
                m_items = ItemDb::HayItemsModificados(Constantes::gIddtActual, invalidos);
                m_itemsInvalidos = invalidos;
            }
            return c == 'f' ? *m_items : m_itemsInvalidos;
        case 'h':
            return Inicio::gTipoTarjeta != QLatin1String("E");
        default:
            return false;
        }
    }

private:
    static bool avisoCarga()
    {
        QString fecha = db().OperDate();
        Recordset rs;
        bool on = false;
        // When no valid row is found the answer stays false, so the entry is left off rather than
        // an error raised.
        if (db().ValidaRef(QStringLiteral("BUR"), QStringLiteral("CBUR"), Constantes::gAduana,
                           fecha, QStringLiteral("DBUREFF"), QStringLiteral("DBURFIN"), rs))
            on = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CBURAVC"))) == Constantes::gSi;
        rs.close();
        return on;
    }

    std::optional<bool> m_avisoCarga;
    std::optional<bool> m_zonaFranca;
    std::optional<bool> m_ingBrutos;
    std::optional<bool> m_items;
    bool m_itemsInvalidos = false;
};

// Only ever enables: a condition that fails leaves the entry as it was, so the state is right only
// if Deshabilita ran before.
void aplica(QObject &menus, const Fila &f, Estado estado, Condiciones &condiciones)
{
    // The numeric value of Estado is the position in the string: Conexion is 2, so "-+a++" gives
    // 'a' and "MnuClave" then depends on gConTarjeta.
    const char celda = f.celdas[int(estado)];
    if (celda == '-')
        return;
    const QString nombre = QString::fromLatin1(f.nombre);
    QAction *accion = menus.findChild<QAction *>(nombre);
    // A row without its action stops a debug build here; a release build skips the row.
    Q_ASSERT(accion);
    if (!accion)
        return;
    if (condiciones(celda))
        accion->setEnabled(true);
    // Written in both directions, because Deshabilita leaves check marks as they were.
    if (celda == 'i')
        accion->setChecked(Registry::RegGetGenInter(Constantes::gAplicacion));
}

} // namespace

const QList<Fila> &Tabla()
{
    return tabla;
}

// Gives the raw letter without evaluating it; a listed entry that is off in this state yields '-',
// not nullopt.
std::optional<char> Celda(const QString &nombre, Estado estado)
{
    if (const Fila *f = fila(nombre))
        return f->celdas[int(estado)];
    return std::nullopt;
}

void Deshabilita(QObject &menus)
{
    const auto acciones = menus.findChildren<QAction *>();
    for (QAction *accion : acciones) {
        // Unnamed actions are left alone, since no row of the table could switch them on again.
        const QString nombre = accion->objectName();
        if (!nombre.isEmpty() && !nombre.startsWith(QLatin1String("MnuSep")))
            accion->setEnabled(false);
    }
    // Done before any condition is evaluated, so the exit stays usable if a later look-up throws.
    if (QAction *salir = menus.findChild<QAction *>(QStringLiteral("MnuSalir")))
        salir->setEnabled(true);
}

void Habilita(QObject &menus, Estado estado)
{
    Deshabilita(menus);
    Condiciones condiciones;
    if (estado != Estado::Conexion) {
        for (const Fila &f : tabla)
            aplica(menus, f, estado, condiciones);
        return;
    }
    // The result of fila is dereferenced unchecked: each name in primerosConexion and interfaz
    // must have a row in the table.
    for (const char *nombre : primerosConexion)
        aplica(menus, *fila(QString::fromLatin1(nombre)), estado, condiciones);
    for (const Fila &f : tabla) {
        const QString nombre = QString::fromLatin1(f.nombre);
        // Keeps a row from being applied twice: the first list is already done, and the interface
        // rows wait for the call below.
        if (!enLista(interfaz, nombre) && !enLista(primerosConexion, nombre))
            aplica(menus, f, estado, condiciones);
    }
    HabilitaInterfaz(menus);
}

void HabilitaInterfaz(QObject &menus)
{
    // These rows hold only '+' and 'i' in the connected state, so no database look-up happens
    // here. Nothing is switched off first.
    Condiciones condiciones;
    for (const char *nombre : interfaz)
        aplica(menus, *fila(QString::fromLatin1(nombre)), Estado::Conexion, condiciones);
}

} // namespace MenuStates
