/*
 * Keeps the whole menu as a flat list in which a level number stands for nesting, and turns it
 * into Qt menus and actions in a single pass. Construye remembers the open parent of each level
 * and asks EsSubmenu, which looks one row ahead, whether to create a menu or a plain action. The
 * order of the rows is therefore the structure: moving a row can change its parent or turn its
 * neighbour into a submenu. Accion and Menu find the results by object name, so they have nothing
 * to return until Construye has run.
 */
#include "MainMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace MainMenu {

namespace {

// True because it fills the field deshabilitada: a row marked Off is built disabled, and one with
// false is left enabled.
constexpr bool Off = true;

// clang-format off
const QList<Entrada> arbol = {
    {"MnuAccion", "&Acciones", 0, nullptr, false},
    {"MnuConex", "&Conexión con tarjeta", 1, "F2", false},
    {"MnuConexClave", "Conexión con clave fiscal", 1, nullptr, false},
    {"MnuConexClaveTit", "Titular o Apoderado", 2, nullptr, false},
    {"MnuConexClaveExt", "Autorizado", 2, nullptr, false},
    {"MnuDescon", "&Desconexión", 1, "Shift+F2", false},
    {"MnuClave", "Ca&mbio de Clave Tarjeta", 1, nullptr, false},
    {"MnuSep1", nullptr, 1, nullptr, false},
    {"MnuInterDesp", "&Interfaz Despachantes", 1, nullptr, false},
    {"mnuInterLectArchivos", "&Lectura de archivos", 2, nullptr, false},
    {"mnuInterGenArchivos", "&Generación de archivos", 2, nullptr, false},
    {"mnuInterDepuRetornos", "&Depuración retornos", 2, nullptr, false},
    {"MnuSep2", nullptr, 1, nullptr, false},
    {"MnuSalir", "&Salir", 1, "Ctrl+X", false},

    {"MnuDespa", "&Destinación", 0, nullptr, false},
    {"MnuIng", "&Ingresar Destinación", 1, "F3", false},
    {"mnuModif", "&Modificar Destinación", 1, "F4", false},
    {"mnuSuprimir", "&Suprimir Destinación", 1, "F5", false},
    {"MnuTerminar", "&Terminar Tratamiento", 1, "F6", false},
    {"MnuSep3", nullptr, 1, nullptr, false},
    {"MnuIngBr", "Ingresos brutos", 1, "Shift+F3", false},
    {"MnuItem", "I&tem", 1, nullptr, false},
    {"MnuIngItem", "I&ngresar", 2, "F7", false},
    {"MnuModItem", "Mo&dificar", 2, "F8", false},
    {"MnuSupItem", "Suprimi&r", 2, "F9", false},
    {"MnuValItem", "&Validación total de los ítems", 1, "F11", false},
    {"MnuBultos", "B&ultos", 1, "F12", false},
    {"MnuCerPACORI", "Certificación Pac / Origen", 1, nullptr, false},
    {"MnuPresupGen", "Presupuesto &General", 1, "Ctrl+G", false},
    {"MnuSep4", nullptr, 1, nullptr, false},
    {"MnuImpProv", "Impresión Pr&ovisoria", 1, "Ctrl+I", false},
    {"MnuReimp", "&Reimpresión", 1, "Ctrl+R", false},
    {"menuPostEmbarque", "&Post Embarque", 1, "Ctrl+P", false},
    {"MnuSep5", nullptr, 1, nullptr, false},
    {"mnuZonaFranca", "&Zona franca", 1, nullptr, false},
    {"mnuPreDdt", "&Presentación de Declaraciones", 2, nullptr, false},
    {"mnuAnuDdt", "&Anulación de Declaraciones", 2, nullptr, false},
    {"mnuConvLAPI2", "&Conversión de licencias", 1, nullptr, false},
    {"mnuConvLAPI", "&Conversión a Nivel Carátula/Item", 1, nullptr, Off},
    {"mnuTrans", "&Transferencia de declaracion al Centralizador", 1, nullptr, Off},
    {"mnuIngDbk", "Ingr&eso Ventaja Draw - Back", 1, nullptr, false},
    {"MnuSep7", nullptr, 1, nullptr, false},
    {"mnuAvisoCarga", "&Aviso de Carga", 1, nullptr, false},
    {"MnuSep20", nullptr, 1, nullptr, false},
    {"mnuModelos", "Mo&delos", 1, nullptr, false},
    {"MnuGuardaDecMod", "&Guardar declaración modelo", 2, "Ctrl+H", false},
    {"mnuRecDec", "Re&cuperar declaración modelo", 2, "Ctrl+F", false},
    {"MnuBorrarDec", "&Borrar declaración modelo", 2, "Ctrl+B", false},
    {"MnuSep9", nullptr, 1, nullptr, false},
    {"MnuOfic", "&Oficializar", 1, "Ctrl+O", false},

    {"mnuCons", "&Consultas", 0, nullptr, false},
    {"MnuNomenclador", "&Nomenclador", 1, nullptr, false},
    {"MnuSubcuenta", "&Subcuenta", 1, nullptr, false},
    {"MnuDecOfic", "&Declaraciones Oficializadas", 1, nullptr, false},
    {"MnuGarantias", "&Garantías", 1, nullptr, false},
    {"MnuConsBul", "&Bultos", 1, nullptr, false},
    {"mnuConsZFranca", "&Zona Franca", 1, nullptr, false},
    {"mnuHistorico", "&Histórico de Destinaciones", 2, nullptr, false},
    {"mnuPorDeposito", "Mercadería por &Depósito/Cuit", 2, nullptr, false},
    {"mnuPorPosicion", "Mercadería por &Cuit/Posición", 2, nullptr, false},
    {"mnuConsCruceExp", "&Cruce de Exportación", 1, nullptr, false},
    {"mnuMsgs", "Mensajes al Declarante", 1, nullptr, Off},
    {"mnuCodProd", "Codigo de Producto", 1, nullptr, Off},
    {"mnuConsCupos", "Cupos", 1, nullptr, Off},
    {"mnuResCup", "Reserva de cupos", 1, nullptr, Off},
    {"mnuIntPrev", "Intervención previa", 1, nullptr, Off},

    {"mnuCtc", "&Certificado", 0, nullptr, Off},
    {"mnuRegCtc", "&Registro Certificado de tipificacion", 1, nullptr, Off},
    {"MnuIngCtc", "&Ingresar", 2, nullptr, Off},
    {"MnuModCtc", "&Modificar", 2, nullptr, Off},
    {"MnuSupCtc", "&Suprimir", 2, nullptr, Off},
    {"MnuConCtc", "&Consulta Certificado de tipificacion", 1, nullptr, Off},

    {"MnuRecau", "&Recaudación", 0, nullptr, false},
    {"MnuConsGarEfec", "&Constitución garantías en efectivo", 1, nullptr, false},
    {"mnuIngresar", "&Ingresar", 2, nullptr, false},
    {"mnuModificar", "&Modificar", 2, nullptr, false},
    {"mnuBorrar", "&Suprimir", 2, nullptr, false},
    {"MnuPagGar", "&Pagar/Garantizar una liquidación pendiente", 1, nullptr, false},

    {"MnuVersion", "&Versión", 0, nullptr, false},

    {"MnuAuxiliar", "A&uxiliar", 0, nullptr, false},
    {"mnuPasIC05aIC04", "&Pasaje de IC05 a IC04", 1, nullptr, false},
    {"MnuResg", "&Resguardos", 1, nullptr, false},
    {"MnuCopiaResg", "&Copia de Resguardo", 2, nullptr, false},
    {"MnuRecResg", "Recu&peración de Resguardo", 2, nullptr, false},
    {"mnuRestau", "Res&taurar", 1, nullptr, false},
    {"mnuTabAplic", "Tablas de &Aplicación", 2, nullptr, false},
    {"mnuTabRef", "Tablas de &Referencia", 2, nullptr, false},
    {"MnuOtros", "&Otros", 1, nullptr, false},
    {"mnuCopArch", "&Copia de Tablas de Referencia", 2, nullptr, false},
    {"MnuForTele", "For&zar la Telecarga", 2, nullptr, false},
    {"mnuOtrosImpresion", "I&mpresión", 2, nullptr, false},
    {"mnuDesdeArchivo", "&Desde Archivo", 3, nullptr, false},
    {"mnuDeReversos", "De Re&versos", 3, nullptr, false},
};
// clang-format on

} // namespace

const QList<Entrada> &Arbol()
{
    // Indexes into this list are the ones EsSubmenu expects.
    return arbol;
}

bool EsSubmenu(int indice)
{
    // The size test comes first, so the last row is never compared with one past the end. MnuConex
    // is followed by another row of level 1 and is a plain entry; MnuConexClave is followed by one
    // of level 2 and is a submenu. MnuVersion has level 0 and no children, so it becomes an action
    // directly on the bar.
    return indice + 1 < arbol.size() && arbol[indice + 1].nivel > arbol[indice].nivel;
}

// Meant for one run on an empty bar: a second run would add the tree again under the same names.
// The last statement uses the result of Accion directly, so the row mnuInterGenArchivos must stay
// in the list under exactly that name.
void Construye(QMenuBar &bar)
{
    // The menu that receives the entries of each level.
    QList<QWidget *> padres = {&bar};
    for (int i = 0; i < arbol.size(); ++i) {
        const Entrada &e = arbol[i];
        // A row may go at most one level deeper than the row before it. Without that, the resize
        // below would pad the list with null parents, and the assertion is active only in debug
        // builds.
        Q_ASSERT(e.nivel < padres.size());
        // Cutting the list closes the deeper menus. After MnuConexClave it holds the bar, Acciones
        // and that submenu; the two rows of level 2 keep all three, and MnuDescon at level 1 cuts
        // it to two, so it lands in Acciones again.
        padres.resize(e.nivel + 1);
        QWidget *padre = padres.last();
        const QString nombre = QString::fromLatin1(e.nombre);
        QAction *accion = nullptr;
        // Tested before EsSubmenu, since a separator has no caption to convert. It is never added
        // to padres, so a deeper row must not follow it.
        if (!e.caption) {
            accion = new QAction(padre);
            accion->setSeparator(true);
            padre->addAction(accion);
        } else if (EsSubmenu(i)) {
            // The parent given here only settles ownership, so the menu is deleted with it; what
            // makes the submenu appear is adding its menuAction(). The caption is read as UTF-8
            // for its accented letters, while names and shortcuts are plain ASCII.
            auto *menu = new QMenu(QString::fromUtf8(e.caption), padre);
            menu->setObjectName(nombre);
            padre->addAction(menu->menuAction());
            accion = menu->menuAction();
            // Becomes the parent of the rows one level deeper, beginning with the next one.
            padres.append(menu);
        } else {
            accion = new QAction(QString::fromUtf8(e.caption), padre);
            padre->addAction(accion);
        }
        // For a submenu this names the menu action, in addition to the name the QMenu got above,
        // so Accion and Menu both answer to the same name.
        accion->setObjectName(nombre);
        // fromString reads the portable form by default, so "Shift+F2" is understood whatever the
        // language of the system.
        if (e.atajo)
            accion->setShortcut(QKeySequence::fromString(QString::fromLatin1(e.atajo)));
        if (e.deshabilitada)
            accion->setEnabled(false);
    }
    // The writing of interface files shows whether it is on.
    Accion(bar, QStringLiteral("mnuInterGenArchivos"))->setCheckable(true);
}

QAction *Accion(const QObject &raiz, const QString &nombre)
{
    // The search goes through all descendants and the name must match in case too; the list mixes
    // "Mnu", "mnu" and "menu" prefixes, so copy a name exactly.
    return raiz.findChild<QAction *>(nombre);
}

QMenu *Menu(const QObject &raiz, const QString &nombre)
{
    // A plain entry or a separator gives nullptr here even though Accion finds it, because only
    // submenus have a QMenu.
    return raiz.findChild<QMenu *>(nombre);
}

} // namespace MainMenu
