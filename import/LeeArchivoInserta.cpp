// The insertion of a checked declaration under a new provisional number.
#include "LeeArchivoPasos.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "CargasDb.h"
#include "Decimal.h"
#include "EstadoDb.h"
#include "Globals.h"
#include "KillPoint.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "UtilFncText.h"
#include "ZelError.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace LeeArchivo {

// Helpers of this file alone (the library is compiled in unity batches).
namespace PasoInserta {

enum Col { Tabla = 0, Campo = 1, Valor = 2, Linea = 3, Bloque = 4, Item = 5, Tipo = 6 };

QString texto(const Recordset &rs, int col)
{
    return UtilFnc::LeeCampoTexto(rs.value(col));
}

const QSet<int> TiposTexto = {8, 129, 130, 200, 202, 203};
const QSet<int> TiposFecha = {7, 134, 135};
const QSet<int> TiposNumero = {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131};
const QSet<int> TiposEnteros = {2, 3, 16, 17, 18, 19, 20, 21};

ZelError valorInvalido(const QString &campo, const QString &valor)
{
    return ZelError(13,
                    QStringLiteral("El valor \"%1\" del campo %2 no es válido.").arg(valor, campo),
                    QStringLiteral("LeeArchivo.ArmaInsert"));
}

Value valorDe(int tipo, const QString &campo, const QString &valor)
{
    if (TiposTexto.contains(tipo)) {
        QString limpio = valor;
        UtilFnc::LimpiaTexto(limpio);
        // An empty text is a text, never a null.
        return limpio.isNull() ? QStringLiteral("") : limpio;
    }
    if (TiposFecha.contains(tipo)) {
        if (valor.isEmpty())
            return Value::null();
        const QDate fecha = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
        if (!fecha.isValid())
            throw valorInvalido(campo, valor);
        return fecha;
    }
    if (TiposNumero.contains(tipo)) {
        if (valor.isEmpty())
            return Value::null();
        const std::optional<Decimal> numero = Decimal::parseDot(QString(valor).replace(u',', u'.'));
        if (!numero)
            throw valorInvalido(campo, valor);
        if (TiposEnteros.contains(tipo)) {
            if (*numero != numero->truncated())
                throw valorInvalido(campo, valor);
            return qint64(numero->toLongLong());
        }
        return *numero;
    }
    // A column whose type the field pass does not know: the database reads the text.
    return valor;
}

void agrega(Recordset &rs, QList<Recordset::Bookmark> &bloque, const QString &tabla,
            const char *campo, const QString &valor, int numero, int item, int tipo = 200)
{
    AgregaRegistro(rs, tabla, QString::fromLatin1(campo), valor, numero, item, QString(), tipo);
    bloque.append(rs.bookmark());
}

// A key the insertion writes itself. The field pass drops the file's line of such a column only
// where the catalogue keeps the column from being null, so a file's IDDTEXT or second
// DDDTOFICIA can still stand in the block: the key takes that line over, or the statement would
// name the column twice (refused, or the file's value stored in place of the key).
void pon(Recordset &rs, QList<Recordset::Bookmark> &bloque, const QString &tabla,
         const char *campo, const QString &valor, int numero, int item, int tipo = 200)
{
    for (const Recordset::Bookmark b : std::as_const(bloque)) {
        rs.setBookmark(b);
        if (texto(rs, Campo) == QLatin1String(campo)) {
            rs.setValue(Valor, valor);
            rs.setValue(Tipo, tipo);
            rs.update();
            return;
        }
    }
    agrega(rs, bloque, tabla, campo, valor, numero, item, tipo);
}

bool tieneCampo(Recordset &rs, const QList<Recordset::Bookmark> &lineas, const char *campo)
{
    for (const Recordset::Bookmark b : lineas) {
        rs.setBookmark(b);
        if (texto(rs, Campo) == QLatin1String(campo))
            return true;
    }
    return false;
}

} // namespace PasoInserta

Insercion ArmaInsert(Recordset &rs, const QList<Recordset::Bookmark> &lineas)
{
    using namespace PasoInserta;
    Insercion out;
    if (lineas.isEmpty())
        return out;
    rs.setBookmark(lineas.first());
    const QString tabla = texto(rs, Tabla);
    if (!CDataBase::isIdentifier(tabla))
        throw valorInvalido(QStringLiteral("TABLA"), tabla);
    QStringList columnas;
    QStringList marcas;
    bool conReferencia = false;
    for (const Recordset::Bookmark b : lineas) {
        rs.setBookmark(b);
        const QString campo = texto(rs, Campo);
        if (!CDataBase::isIdentifier(campo))
            throw valorInvalido(QStringLiteral("CAMPO"), campo);
        conReferencia = conReferencia || campo == u"LDVDREFDOC";
        columnas.append(campo);
        marcas.append(QStringLiteral("?"));
        out.valores.append(valorDe(int(rs.value(Tipo).toInt()), campo, texto(rs, Valor)));
    }
    // A document line always has a reference, empty when none was given.
    if (tabla == u"DVD" && !conReferencia) {
        columnas.append(QStringLiteral("LDVDREFDOC"));
        marcas.append(QStringLiteral("?"));
        out.valores.append(QStringLiteral(""));
    }
    out.sql = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
              columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
              marcas.join(QStringLiteral(", ")) + u')';
    return out;
}

void InsertaDeclaracion(Recordset &rs, QString &numero, const QString &archivo,
                        const CargasDb::Huella &leido, QString *conservado)
{
    using namespace PasoInserta;
    CDataBase &db = *Inicio::gDataBase;
    numero.clear();

    // The lines of each block in file order; the key lines go after them.
    rs.setFilter(QString());
    QMap<int, QList<Recordset::Bookmark>> bloques;
    QList<int> bloquesBul;
    QString ista;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const int b = int(rs.value(Bloque).toInt());
        QList<Recordset::Bookmark> &lineas = bloques[b];
        if (lineas.isEmpty() && texto(rs, Tabla) == u"BUL")
            bloquesBul.append(b);
        lineas.append(rs.bookmark());
        if (texto(rs, Tabla) == u"DDT" && texto(rs, Campo) == u"ISTA")
            ista = texto(rs, Valor).toUpper();
    }
    // The number is drawn for the declaration's own subregime, as the header checks leave it.
    if (!ista.isEmpty())
        Constantes::gIstaActual = ista;
    const QString nuevo = BCompartido::NuevoIddtProvisorio();

    bool marcaSrg = false, marcaCpl = false, marcaDvd = false;
    for (auto it = bloques.end(); it != bloques.begin();) {
        --it;
        const int b = it.key();
        QList<Recordset::Bookmark> &lineas = it.value();
        rs.setBookmark(lineas.first());
        const QString tabla = texto(rs, Tabla);
        const int item = int(rs.value(Item).toInt());
        if (tabla == u"DDT") {
            pon(rs, lineas, tabla, "CDDTIMPEXP", Constantes::gImpExp, 1, 0);
            pon(rs, lineas, tabla, "IDDT", nuevo, 1, 0);
            pon(rs, lineas, tabla, "IDDTEXT", nuevo, 1, 0);
            pon(rs, lineas, tabla, "DDDTOFICIA", db.OperDate(), 1, 0, 135);
            if (marcaCpl)
                pon(rs, lineas, tabla, "ICPL", nuevo, 1, 0);
            if (marcaDvd)
                pon(rs, lineas, tabla, "IDVD", nuevo, 1, 0);
            marcaCpl = marcaDvd = false;
        } else if (tabla == u"ART") {
            // The field pass drops the file's item number; the item the block opens is it.
            if (!tieneCampo(rs, lineas, "NART"))
                agrega(rs, lineas, tabla, "NART", QStringLiteral("%1").arg(item, 4, 10, QLatin1Char('0')),
                       b, item);
            pon(rs, lineas, tabla, "IDDT", nuevo, b, item);
            if (marcaSrg)
                pon(rs, lineas, tabla, "ISRG", nuevo, b, item);
            if (marcaCpl)
                pon(rs, lineas, tabla, "ICPL", nuevo, b, item);
            if (marcaDvd)
                pon(rs, lineas, tabla, "IDVD", nuevo, b, item);
            marcaSrg = marcaCpl = marcaDvd = false;
        } else if (tabla == u"DCN") {
            pon(rs, lineas, tabla, "IDCN", nuevo, b, item);
        } else if (tabla == u"SRG") {
            pon(rs, lineas, tabla, "ISRG", nuevo, b, item);
            marcaSrg = true;
        } else if (tabla == u"CPL") {
            pon(rs, lineas, tabla, "ICPL", nuevo, b, item);
            marcaCpl = true;
        } else if (tabla == u"DVD") {
            // A document not presented has no reference: an empty one, never a second column.
            bool sinPresentar = false;
            Recordset::Bookmark referencia = -1;
            for (const Recordset::Bookmark l : lineas) {
                rs.setBookmark(l);
                const QString campo = texto(rs, Campo);
                if (campo == u"CDVDPRSDOC" && texto(rs, Valor) == Constantes::gNo)
                    sinPresentar = true;
                else if (campo == u"LDVDREFDOC")
                    referencia = l;
            }
            if (sinPresentar && referencia >= 0) {
                rs.setBookmark(referencia);
                rs.setValue(Valor, QString());
                rs.update();
            } else if (sinPresentar) {
                agrega(rs, lineas, tabla, "LDVDREFDOC", QString(), b, item);
            }
            pon(rs, lineas, tabla, "IDVD", nuevo, b, item);
            marcaDvd = true;
        } else if (tabla == u"BUL") {
            pon(rs, lineas, tabla, "IDDT", nuevo, b, item);
            // The header check numbers each package line it accepts; a line it did not see
            // gets its place among the packages, never a second number.
            if (!tieneCampo(rs, lineas, "NBULLIG"))
                agrega(rs, lineas, tabla, "NBULLIG", QString::number(bloquesBul.indexOf(b) + 1),
                       b, item, 3);
        } else if (tabla == u"TRC" || tabla == u"SBT" || tabla == u"DSN" || tabla == u"RTL" ||
                   tabla == u"AFI" || tabla == u"CID" || tabla == u"CIB" || tabla == u"DIB" ||
                   tabla == u"DCM" || tabla == u"CCM") {
            pon(rs, lineas, tabla, "IDDT", nuevo, b, item);
        }
    }
    rs.updateBatch();

    // The content read is recorded with the declaration, so that a crash before the file's
    // deletion cannot let it be stored a second time.
    const CargasDb::Huella &huella = leido;
    try {
        Transaction transaccion(db);
        if (huella.tamano < 0)
            throw ZelError(ZelError::DomainNumber,
                           QStringLiteral("No se pudo leer el archivo %1.").arg(archivo),
                           QStringLiteral("LeeArchivo.InsertaDeclaracion"));
        const QString anterior = CargasDb::DeclaracionCargada(db, huella);
        if (!anterior.isEmpty()) {
            const bool quitado = QuitaArchivoLeido(archivo, huella);
            AgregaError(QString(), QStringLiteral("Inserción de la Declaración."), QString(),
                        YaCargado(archivo, anterior, quitado));
            return;
        }
        for (auto it = bloques.cbegin(); it != bloques.cend(); ++it) {
            const Insercion insercion = ArmaInsert(rs, it.value());
            db.Execute(insercion.sql, insercion.valores);
        }
        BCompartido::InvalidaItems(nuevo);
        BCompartido::InvalidaIngBrutos(nuevo);
        BCompartido::ActualizaEstadoSegGral(nuevo, false);
        BCompartido::ActualizaEstadoBultos(nuevo, false);
        BCompartido::ActualizaEstadoPresupuesto(nuevo, false);
        CargasDb::Registra(db, huella, archivo, nuevo);
        KillPoint::reached("import.before-commit");
        transaccion.commit();
    } catch (const std::exception &e) {
        // Nothing of the declaration is kept, and the reason goes to the error list.
        const auto *z = dynamic_cast<const ZelError *>(&e);
        AgregaError(QString(), QStringLiteral("Inserción de la Declaración."), QString(),
                    z ? z->description() : QString::fromLocal8Bit(e.what()));
        return;
    }
    numero = nuevo;
    KillPoint::reached("import.after-commit");
    // Content another program wrote after the read was never imported: it stays.
    if (!QuitaArchivoLeido(archivo, huella) && conservado)
        *conservado = ArchivoConservado(archivo);
}

QString YaCargado(const QString &archivo, const QString &declaracion, bool quitado)
{
    return (quitado ? QStringLiteral("%1 ya se cargó como la declaración %2; se quita de la "
                                     "carpeta.")
                    : QStringLiteral("%1 ya se cargó como la declaración %2; cambió después y "
                                     "queda en la carpeta."))
        .arg(QFileInfo(archivo).fileName(), declaracion);
}

QString DeclaracionDelArchivo(const QString &archivo, CargasDb::Huella *huella)
{
    const CargasDb::Huella contenido = CargasDb::DeArchivo(archivo);
    if (huella)
        *huella = contenido;
    return CargasDb::DeclaracionCargada(*Inicio::gDataBase, contenido);
}

bool QuitaArchivoLeido(const QString &archivo, const CargasDb::Huella &leido)
{
    if (!QFileInfo::exists(archivo))
        return true;
    if (CargasDb::DeArchivo(archivo) != leido)
        return false;
    // A deletion that fails (a read-only folder) leaves the file, as the load always did.
    QFile::remove(archivo);
    return true;
}

QString ArchivoConservado(const QString &archivo)
{
    return QStringLiteral("El archivo %1 cambió después de leído y no se borró: se cargó lo que "
                          "tenía al leerlo.")
        .arg(QFileInfo(archivo).fileName());
}

} // namespace LeeArchivo
