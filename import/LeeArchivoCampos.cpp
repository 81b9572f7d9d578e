// The field-structure pass: the file's columns against the database's column catalogue.
#include "LeeArchivoPasos.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"

#include <QHash>

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace LeeArchivo {

// Helpers of this file alone (the library is compiled in unity batches).
namespace PasoCampos {

enum Col { Tabla = 0, Campo = 1, Valor = 2, Linea = 3, Bloque = 4, Item = 5, Tipo = 6 };

const QStringList &TablasDeclaracion()
{
    static const QStringList tablas = {
        QStringLiteral("DDT"), QStringLiteral("CIB"), QStringLiteral("DIB"), QStringLiteral("AFI"),
        QStringLiteral("CID"), QStringLiteral("CPL"), QStringLiteral("DCM"), QStringLiteral("CCM"),
        QStringLiteral("DVD"), QStringLiteral("BUL"), QStringLiteral("TRC"), QStringLiteral("ART"),
        QStringLiteral("SRG"), QStringLiteral("DCN"), QStringLiteral("SBT"), QStringLiteral("DSN"),
        QStringLiteral("RTL"),
    };
    return tablas;
}

// The type codes the data pass and the insertion read (ADO's numbering); 0 for the rest.
int tipoDe(const QString &dataType)
{
    static const QHash<QString, int> tipos = {
        {QStringLiteral("varchar"), AdType::VarChar},   {QStringLiteral("ntext"), AdType::LongVarWChar},
        {QStringLiteral("numeric"), AdType::Numeric},   {QStringLiteral("int"), AdType::Integer},
        {QStringLiteral("datetime"), AdType::DBTimeStamp},
    };
    return tipos.value(dataType, 0);
}

// Columns a section need not carry although they may not be null: the insertion assigns them.
bool exenta(const QString &tabla, const QString &columna)
{
    static const QSet<QString> lista = {
        QStringLiteral("IDDT"), QStringLiteral("IDDTEXT"), QStringLiteral("ICPL"),
        QStringLiteral("IDVD"), QStringLiteral("ISRG"), QStringLiteral("IDCN"),
        QStringLiteral("NBULLIG"), QStringLiteral("LDVDREFDOC"),
        // The database numbers each package row and certification row itself.
        QStringLiteral("NBULID"), QStringLiteral("NCCMID"), QStringLiteral("NDCMID"),
        QStringLiteral("NMMCID"),
    };
    return lista.contains(columna) || (tabla == u"ART" && columna == u"NART");
}

// Columns whose line is dropped from a section: the insertion writes its own value.
bool seQuita(const QString &tabla, const QString &columna)
{
    static const QSet<QString> lista = {
        QStringLiteral("IDDT"), QStringLiteral("IDDTEXT"), QStringLiteral("ICPL"),
        QStringLiteral("IDVD"), QStringLiteral("ISRG"), QStringLiteral("IDCN"),
        QStringLiteral("DDDTOFICIA"), QStringLiteral("NBULLIG"),
    };
    return lista.contains(columna) || (tabla == u"ART" && columna == u"NART");
}

QString texto(const Recordset &rs, int col)
{
    return UtilFnc::LeeCampoTexto(rs.value(col));
}

void error(const QString &texto)
{
    AgregaError(QString(), StringTable::text(971), QString(), texto);
}

QString clave(const QString &tabla, const QString &columna)
{
    return tabla + u'.' + columna;
}

} // namespace PasoCampos

bool VerificaCampos(Recordset &rs, const Paso &paso, const Rotulo &rotulo)
{
    using namespace PasoCampos;
    const QList<CatalogColumn> catalogo = Inicio::gDataBase->CatalogoColumnas();
    QHash<QString, const CatalogColumn *> porNombre;
    QHash<QString, QList<const CatalogColumn *>> noNulas;
    for (const CatalogColumn &c : catalogo) {
        porNombre.insert(clave(c.table, c.column), &c);
        if (!c.nullable)
            noNulas[c.table].append(&c);
    }
    const auto avanza = [&paso] {
        if (paso)
            paso();
        return gCancelar;
    };
    const QString rotuloEntrada = StringTable::text(949);
    bool resultado = true;

    // Each known line gets the type of its column. The types are accepted a batch at a time:
    // a changed row stays a full copy of its values until it is accepted, and a whole file of
    // them would take many times the file's size.
    constexpr int Lote = 1 << 16;
    int pendientes = 0;
    rs.setFilter(QString());
    for (const QString &tabla : TablasDeclaracion()) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            if (texto(rs, Tabla) != tabla)
                continue;
            if (avanza())
                return true;
            const QString campo = texto(rs, Campo);
            const CatalogColumn *col = porNombre.value(clave(tabla, campo));
            if (!col) {
                error(StringTable::text(972) + campo + StringTable::text(973) + tabla +
                      QStringLiteral(".") + StringTable::text(955) + texto(rs, Linea) +
                      QStringLiteral(", campo = ") + campo);
                resultado = false;
                continue;
            }
            rs.setValue(Tipo, tipoDe(col->dataType));
            if (++pendientes == Lote) {
                rs.updateBatch();
                pendientes = 0;
            }
        }
    }
    rs.updateBatch();
    if (gCancelar)
        return true;

    // The tables in order of first appearance, each section's table (that of its last line)
    // and, of its lines, those that name a column some table may not leave null: a file of
    // millions of lines keeps a few bytes a section rather than a copy of every name.
    QStringList tablas;
    QHash<QString, int> idNoNula;
    for (const QList<const CatalogColumn *> &cols : std::as_const(noNulas)) {
        for (const CatalogColumn *c : cols) {
            if (!idNoNula.contains(c->column))
                idNoNula.insert(c->column, int(idNoNula.size()));
        }
    }
    struct LineaNoNula
    {
        int bloque;
        int columna; // its id in idNoNula
        Recordset::Bookmark marca;
    };
    std::vector<LineaNoNula> lineas;
    const int filas = rs.recordCount();
    // By section number, -1 for none: the numbers the syntax pass gives, then any other.
    std::vector<int> tablaDe;
    QHash<int, int> tablaDeFueraDeRango;
    int n = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString tabla = texto(rs, Tabla);
        qsizetype t = tablas.indexOf(tabla);
        if (t < 0) {
            t = tablas.size();
            tablas.append(tabla);
        }
        n = int(rs.value(Bloque).toInt());
        if (n >= 0 && n <= filas) {
            if (std::size_t(n) >= tablaDe.size())
                tablaDe.resize(std::size_t(n) + 1, -1);
            tablaDe[std::size_t(n)] = int(t);
        } else {
            tablaDeFueraDeRango.insert(n, int(t));
        }
        const auto id = idNoNula.constFind(texto(rs, Campo));
        if (id != idNoNula.cend())
            lineas.push_back({n, *id, rs.bookmark()});
    }
    const auto tablaDeSeccion = [&](int b) -> qsizetype {
        if (b >= 0 && b <= filas)
            return std::size_t(b) < tablaDe.size() ? tablaDe[std::size_t(b)] : -1;
        return tablaDeFueraDeRango.value(b, -1);
    };
    // A section's lines together, in file order.
    std::stable_sort(lineas.begin(), lineas.end(),
                     [](const LineaNoNula &a, const LineaNoNula &b) { return a.bloque < b.bloque; });

    // Every section carries the columns its table may not leave null.
    const qsizetype total = tablas.size() * n;
    qsizetype contador = 0;
    for (qsizetype t = 0; t < tablas.size(); ++t) {
        const QString &tabla = tablas[t];
        for (int b = 1; b <= n; ++b) {
            ++contador;
            if (rotulo)
                rotulo(rotuloEntrada + u' ' + QString::number(contador) + QStringLiteral(" de ") +
                       QString::number(total));
            if (avanza())
                return true;
            if (tablaDeSeccion(b) != t)
                continue;
            const auto desde = std::lower_bound(
                lineas.cbegin(), lineas.cend(), b,
                [](const LineaNoNula &l, int bloque) { return l.bloque < bloque; });
            auto hasta = desde;
            while (hasta != lineas.cend() && hasta->bloque == b)
                ++hasta;
            for (const CatalogColumn *col : noNulas.value(tabla)) {
                const int id = idNoNula.value(col->column);
                const auto linea = std::find_if(desde, hasta,
                                                [id](const LineaNoNula &l) { return l.columna == id; });
                if (linea == hasta) {
                    if (!exenta(tabla, col->column)) {
                        error(StringTable::text(972) + col->column + StringTable::text(973) +
                              col->table + QStringLiteral(", campo = ") + col->column);
                        resultado = false;
                    }
                } else if (seQuita(tabla, col->column)) {
                    rs.setBookmark(linea->marca);
                    rs.deleteCurrent();
                }
            }
        }
    }
    rs.updateBatch();
    if (rotulo)
        rotulo(rotuloEntrada);

    // The links to the complementary, document and advantage blocks are the insertion's; the
    // package line number is the header check's, whether or not the column may be left empty.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString campo = texto(rs, Campo);
        if (campo == u"ICPL" || campo == u"IDVD" || campo == u"ISRG" ||
            (campo == u"NBULLIG" && texto(rs, Tabla) == u"BUL"))
            rs.deleteCurrent();
    }
    rs.updateBatch();
    if (gCancelar)
        return true;

    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (texto(rs, Campo) == u"DDDTOFICIA") {
            rs.deleteCurrent();
            break;
        }
    }
    rs.updateBatch();

    // A field given twice in a section keeps its first value; the repeat is a notice.
    QSet<QString> vistos;
    int seccion = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const int b = int(rs.value(Bloque).toInt());
        const QString campo = texto(rs, Campo);
        if (b != seccion) {
            seccion = b;
            vistos.clear();
        } else if (vistos.contains(campo)) {
            AgregaError(QString(), QString(), QString(),
                        StringTable::text(972) + campo + StringTable::text(980) +
                            StringTable::text(955) + texto(rs, Linea) +
                            QStringLiteral(", campo = ") + campo);
            gHayAvisos = true;
            rs.deleteCurrent();
            continue;
        }
        vistos.insert(campo);
    }
    rs.updateBatch();
    rs.setFilter(QString());
    return resultado;
}

} // namespace LeeArchivo
