// The catalogues of local tables and the validation-state reset by area.
#include "RestTablas.h"

#include "CDataBase.h"
#include "Globals.h"
#include "MantenimientoDb.h"

namespace RestTablas {

namespace {

// clang-format off
const QStringList DependientesArt = {
    "LQA", "SBT", "SRG", "CPL", "DVD", "BNF", "SVL", "DBK", "TDB", "RGD", "MRK", "LMSG", "MAPL",
    "AFI", "CID", "DCP", "RTL", "ICT", "DSN",
};
// RestauraTablas does not follow the dependents of a dependent: ART in this list empties ART
// alone, not the tables of DependientesArt. A table that must be emptied along with DDT has to be
// named here itself.
const QStringList DependientesDdt = {
    "ART", "SRG", "CPL", "LQA", "TPR", "APT", "APL", "BUL", "SBT", "ARL", "DVD", "LIT", "TRC",
    "LPP", "LIQ", "LGP", "LCF", "BNF", "BNC", "SVL", "DBK", "TDB", "RGD", "MRK", "LMSG", "MAPL",
    "DCP", "RTL", "ICT", "DSN",
};

// Each row gives code, description, download flag and dependents. The flag is empty throughout, so
// a run over this catalogue deletes no INI rows. Callers choose entries by position, so a
// reordering changes what a stored index means. The dependents lists must stay defined above,
// because these constants are initialised in the order of the file.
const CatalogoTablas Aplicacion = {
    {"APL", "Aplicaciones", {}, {}},
    {"APT", "Aplicaciones (renglones)", {}, {}},
    {"ARL", "Artículos en litigio", {}, {}},
    {"ART", "Artículos", {}, DependientesArt},
    {"AFI", "Afectacion informativas", {}, {}},
    {"BNC", "Beneficios-Caratula", {}, {}},
    {"BNF", "Beneficios-Reintegros", {}, {}},
    {"BUL", "Bultos", {}, {}},
    {"CIB", "Ingresos Brutos", {}, {}},
    {"CID", "Certificados de tipificacion", {}, {}},
    {"ICT", "Información catalogada de ítem/subitem", {}, {}},
    {"CPL", "Informacion Complementaria y adicional", {}, {}},
    {"DCN", "Detalle de Cancelaciones", {}, {}},
    {"RTL", "Descripción por Rótulo", {}, {}},
    {"DDT", "Declaración detallada", {}, DependientesDdt},
    {"DDT_MOD", "Modelos", {}, {"SBT_MOD", "SRG_MOD", "CPL_MOD"}},
    {"DEP", "Devoluciones", {}, {}},
    {"DIB", "Distribución Ingresos", {}, {}},
    {"DSC", "Descripción Mercadería", {}, {}},
    {"DVD", "Documentos", {}, {}},
    {"LCF", "Líneas de cred. fiscales", {}, {}},
    {"KETI", "Caratula certificado de tipificacion y clasificacion", {}, {"KIIM"}},
    {"KIIM", "Renglones insumos certificado de tipificacion y clasificacion", {}, {}},
    {"LGP", "Líneas de garantías", {}, {}},
    {"LIQ", "Liquidación gral.", {}, {}},
    {"LIT", "Líneas de liq. gral.", {}, {}},
    {"LPP", "Líneas de pago", {}, {}},
    {"LQA", "Liquidación del ítem", {}, {}},
    {"TPR", "Información temporaria", {}, {}},
    {"TRC", "Terceros", {}, {}},
    {"SBT", "Subítems/Sufijos de valor", {}, {}},
    {"SRG", "Ventajas", {}, {}},
    {"SVL", "Descripcion de Sufijos", {}, {}},
    {"MRK", "Marcas", {}, {}},
    {"RGD", "Reglas", {}, {}},
    {"LMSG", "Log de mensajes generado automaticamente", {}, {}},
    {"MAPL", "Modelos", {}, {}},
    {"DCP", "Descripcion de los cupos de una declaracion", {}, {}},
    {"DSN", "Descripción", {}, {}},
};

// One description per reference table, the same in every catalogue that lists it.
struct Referencia
{
    const char *codigo;
    // Holds accented text in UTF-8, so it is read with fromUtf8, while the plain codes are read as
    // Latin-1.
    const char *descripcion;
};
// The order here has no effect, since the lists below set the order of each catalogue. A code
// added to one of those lists needs a row here too.
const Referencia Referencias[] = {
    {"ADG", "Agencias"},
    {"BUR", "Aduanas"},
    {"CMT", "Combinaciones Garantía-Motivo"},
    {"CTM", "Combinaciones Garantía-Moneda"},
    {"DEV", "Divisas"},
    {"DHA", "Días Feriados"},
    {"DOC", "Documentos"},
    {"ERR", "Errores"},
    {"EST", "Estados de mercaderías"},
    {"NOX", "Validaciones Dests.-Item"},
    {"GEN", "Validaciones Dests."},
    {"IMP", "Impresión"},
    {"INC", "Condición de venta"},
    {"INI", "Ini"},
    {"JRD", "Jurisdicciones"},
    {"LST", "Acuerdos"},
    {"MAG", "Depósitos"},
    {"MGA", "Motivos de garantía"},
    {"MPA", "Medios de depósito"},
    {"MOT", "Motivos de temporales"},
    {"NEB", "Embalajes"},
    {"PAY", "Países"},
    {"PLZ", "Plazos de Tránsitos"},
    {"PRV", "Provincias"},
    {"PRM", "Tabla de Parametros"},
    {"PTR", "Opciones para tratamientos"},
    {"POR", "Puertos"},
    {"STA", "Destinaciones"},
    {"STR", "Destinaciones-Item"},
    {"SRV", "Servicios"},
    {"TAX", "Conceptos o tasas"},
    {"SUFVAL", "Sufijos temporarios"},
    {"SWT", "Switchs"},
    {"UDD", "Relación Usuario Directo - Depósito"},
    {"UMM", "Unidades"},
    {"VEN", "Ventajas"},
    {"VER", "Versiones"},
    {"VIB", "Reg. Local ing. br."},
    {"ORG", "Organismos"},
    {"ZCP", "Datos Complementarios"},
    {"MDES", "Marcas"},
    {"RSR", "Rótulos de Subrégimen"},
    {"KSCA", "Parametrizaciones segunda corrida"},
    {"TIN", "Tipo de intervención"},
    {"DPS", "Dato Posible"},
    {"DCS", "Datos a Controlar en una Solicitud"},
    {"SCT", "Subregímenes habilitados para cancelaciones ITO"},
    {"CIE", "Compañías Aéreas"},
};

// Each reference catalogue in list order; a code followed by "*" carries the download flag.
const char *const ListaR[] = {
    "ADG", "BUR*", "CMT*", "CTM*", "DEV*", "DHA*", "DOC*", "ERR*", "EST*", "NOX*", "GEN*", "IMP",
    "INC*", "INI", "JRD*", "LST*", "MAG*", "MGA*", "MPA*", "MOT*", "NEB*", "PAY*", "PLZ*", "PRV*",
    "PRM*", "PTR*", "STA*", "STR*", "SRV*", "TAX*", "SUFVAL", "SWT*", "UDD*", "UMM*", "VEN*", "VER",
    "VIB", "ORG", "ZCP*", "MDES*", "RSR*", "KSCA*", "TIN*", "DPS*", "DCS*", "SCT",
};
// The flag belongs to the list, not to the table: ORG and SCT are flagged here and not in ListaR.
// The contents differ as well, with POR only here and PRM only there.
const char *const ListaT[] = {
    "ADG", "BUR*", "CMT*", "CTM*", "DEV*", "DHA*", "DOC*", "EST*", "ERR*", "NOX*", "GEN*", "IMP",
    "INC*", "INI", "JRD*", "LST*", "MAG*", "MGA*", "MPA*", "MOT*", "NEB*", "PAY*", "PLZ*", "PRV*",
    "PTR*", "POR", "STA*", "STR*", "SRV*", "SUFVAL", "TAX*", "UMM*", "SWT*", "VEN*", "VER", "ORG*",
    "VIB", "UDD*", "ZCP*", "MDES*", "RSR*", "KSCA*", "TIN*", "DPS*", "DCS*", "SCT*",
};
// No code is starred, so every entry of this catalogue gets an empty download flag.
const char *const ListaC[] = {
    "ADG", "BUR", "CMT", "CIE", "CTM", "DEV", "DHA", "DOC", "EST", "INC", "INI", "JRD", "MAG",
    "MGA", "MOT", "MPA", "LST", "NEB", "PAY", "PLZ", "PTR", "PRV", "TAX", "UMM", "VEN", "POR",
    "UDD", "VIB", "ZCP",
};
// clang-format on

template <std::size_t N> CatalogoTablas referencias(const char *const (&lista)[N])
{
    // Builds the catalogue in list order, looking up each description in Referencias.
    CatalogoTablas catalogo;
    catalogo.reserve(qsizetype(N));
    for (const char *item : lista) {
        QString codigo = QString::fromLatin1(item);
        // "BUR*" becomes code "BUR" with flag "T"; "ADG" keeps its code and gets an empty flag.
        // The star must go before the search, which compares whole codes.
        const bool marcada = codigo.endsWith(u'*');
        if (marcada)
            codigo.chop(1);
        // The search does not stop at a match, so if a code stood twice in Referencias the later
        // description would win.
        QString descripcion;
        for (const Referencia &r : Referencias)
            if (codigo == QLatin1String(r.codigo))
                descripcion = QString::fromUtf8(r.descripcion);
        // Checked in debug builds only; in a release build a code without a row in Referencias
        // would give an entry with a blank description.
        Q_ASSERT(!descripcion.isEmpty());
        // Reference tables get no dependents, so restoring one empties that table alone.
        catalogo.append({codigo, descripcion, marcada ? QStringLiteral("T") : QString(), {}});
    }
    return catalogo;
}

} // namespace

void CargaTablas(const QString &tipo, CatalogoTablas &tablas)
{
    if (tipo == u"A") {
        tablas = Aplicacion;
    } else if (tipo == u"R") {
        // Built at the first request and kept until the program ends. The caller gets a QList
        // copy, so changing it does not alter this one.
        static const CatalogoTablas r = referencias(ListaR);
        tablas = r;
    } else if (tipo == u"T") {
        static const CatalogoTablas t = referencias(ListaT);
        tablas = t;
    } else if (tipo == u"C") {
        static const CatalogoTablas c = referencias(ListaC);
        tablas = c;
    }
}

namespace {

// Turns an area into the groups of states to reset. "B" gives Bultos and then Items, so a change
// in the first also resets the items; "A" covers three groups but neither Bultos nor Presupuesto.
// An unknown area leaves the list empty and the loop does nothing.
void invalida(CDataBase &db, const QString &area)
{
    using MantenimientoDb::Estados;
    QList<Estados> estados;
    if (area == u"A")
        estados = {Estados::Declaracion, Estados::Items, Estados::IngresosBrutos};
    else if (area == u"IB")
        estados = {Estados::IngresosBrutos};
    else if (area == u"I")
        estados = {Estados::Items};
    else if (area == u"G")
        estados = {Estados::Declaracion};
    else if (area == u"B")
        estados = {Estados::Bultos, Estados::Items};
    else if (area == u"P")
        estados = {Estados::Presupuesto};
    for (Estados e : std::as_const(estados))
        MantenimientoDb::InvalidaEstados(db, e, Constantes::gIddtActual);
}

// A table the local database does not have holds no rows to lose.
void vacia(CDataBase &db, const QString &tabla)
{
    // Asked first because a failing statement would undo the whole run of RestauraTablas.
    if (MantenimientoDb::ExisteTabla(db, tabla))
        MantenimientoDb::VaciaTabla(db, tabla);
}

} // namespace

// Needs the global database already open. It starts no transaction of its own, so a caller that
// wants several groups reset together must hold one.
void InvalidaEstados(const QString &area)
{
    Q_ASSERT(Inicio::gDataBase);
    invalida(*Inicio::gDataBase, area);
}

// The positions in `elegidas` refer to `catalogo`, and `tipo` has to be the kind that catalogue
// was loaded for: nothing here compares them.
void RestauraTablas(CDataBase &db, const QString &tipo, const CatalogoTablas &catalogo,
                    const QList<int> &elegidas, const Progreso &progreso)
{
    // An exception from any step, the progress callback included, leaves before the commit and so
    // undoes the tables already treated.
    Transaction transaccion(db);
    const int n = int(elegidas.size());
    for (int k = 1; k <= n; ++k) {
        const int indice = elegidas[k - 1];
        const Tabla &tabla = catalogo.at(indice);
        if (progreso)
            progreso(indice, k, n);
        // A forced download keeps the rows of the tables and goes straight to the INI step.
        if (tipo != u"T") {
            for (const QString &dependiente : tabla.dependientes)
                vacia(db, dependiente);
            vacia(db, tabla.codigo);
            // Has to follow the emptying, which would otherwise delete the default rows just put
            // back.
            MantenimientoDb::LlenaEspeciales(db, tabla.codigo);
        }
        // Applies to kinds "R" and "T" alike. BUR, flagged, is emptied, refilled and loses its INI
        // row under "R", and loses just the INI row under "T". ADG, unflagged, is emptied under
        // "R" and left alone under "T".
        if (tabla.telecarga == u"T")
            MantenimientoDb::BorraIni(db, tabla.codigo);
    }
    // Still inside the transaction, so a reset that fails also brings back the emptied tables.
    if (tipo == u"A")
        invalida(db, QStringLiteral("A"));
    transaccion.commit();
}

} // namespace RestTablas
