// The data pass: item numbers in order, and every value against its column's type.
#include "LeeArchivoPasos.h"

#include "CDataBase.h"
#include "Decimal.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"

#include <QDate>
#include <QHash>

#include <algorithm>

namespace LeeArchivo {

// Helpers of this file alone (the library is compiled in unity batches).
namespace PasoDatos {

// Positions in the work record set. The insertion's own Col gives the same numbers to these four,
// so a change of order must be made in both.
enum Col { Tabla = 0, Campo = 1, Valor = 2, Linea = 3 };

QString texto(const Recordset &rs, int col)
{
    return UtilFnc::LeeCampoTexto(rs.value(col));
}

// The empty number makes AgregaError record ZelError::DomainNumber; the empty item leaves the
// error tied to no article.
void error(const QString &texto)
{
    AgregaError(QString(), StringTable::text(974), QString(), texto);
}

// The test for empty is needed because all_of is true for a text with no characters.
bool soloDigitos(const QString &t)
{
    return !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); });
}

// The digits of a whole number without its leading zeros ("0" stays one digit).
qsizetype cifras(QString digitos)
{
    while (digitos.size() > 1 && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    return digitos.size();
}

// Lines of these tables must carry item 0 and those of TablasItem any other number; a table in
// neither list escapes both rules.
const QStringList TablasCabecera = {QStringLiteral("DDT"), QStringLiteral("CIB"),
                                    QStringLiteral("DIB"), QStringLiteral("BUL"),
                                    QStringLiteral("TRC")};
const QStringList TablasItem = {QStringLiteral("ART"), QStringLiteral("SRG"), QStringLiteral("DCN"),
                                QStringLiteral("SBT"), QStringLiteral("AFI"), QStringLiteral("CID"),
                                QStringLiteral("DSN"), QStringLiteral("RTL")};

// Item numbers in file order: padded when short, else in sequence and in their place.
bool verificaItems(Recordset &rs, const Paso &paso)
{
    bool resultado = true;
    qint64 ultimo = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString campo = texto(rs, Campo);
        if (campo != u"NART" && campo != u"NARTEXT")
            continue;
        if (paso)
            paso();
        const QString v = texto(rs, Valor);
        const QString tabla = texto(rs, Tabla);
        // A refusal does not end the pass: the remaining lines are still read, so one run lists
        // all the bad item numbers. The refused line leaves `ultimo` as it was.
        const auto refusa = [&](int motivo) {
            error(StringTable::text(976) + v + StringTable::text(motivo) + StringTable::text(955) +
                  texto(rs, Linea));
            resultado = false;
        };
        // An item number is a whole number: a fraction names no item.
        const std::optional<Decimal> numero = Decimal::parseLocale(v);
        // The test for no value comes first because the others read the number. The range 0 to
        // 9999 is what four digits can hold.
        if (!numero || *numero != numero->truncated() || *numero > Decimal(9999) ||
            *numero < Decimal(0)) {
            refusa(977);
            continue;
        }
        const qint64 n = numero->truncated().toLongLong();
        // A short number is only padded, "7" to "0007"; it does not go through the sequence test
        // or move `ultimo`.
        if (v.size() < 4) {
            rs.setValue(Valor, QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')));
            continue;
        }
        // Only ART may open a new item, and only the next one. After 0003, ART 0004 passes, ART
        // 0005 is refused (5 - 3 = 2), and SRG 0004 is refused until its ART line has raised
        // `ultimo` to 4.
        if ((TablasCabecera.contains(tabla) && n != 0) || (TablasItem.contains(tabla) && n == 0) ||
            (tabla != u"ART" && n > ultimo) || n - ultimo >= 2) {
            refusa(975);
            continue;
        }
        ultimo = n;
    }
    rs.updateBatch();
    return resultado;
}

} // namespace PasoDatos

bool EsCampoFijoART(const QString &campo)
{
    // The added "|" ends the match where a listed name ends: "NAR" is not found, while "EXT" is,
    // as the tail of "NARTEXT". Each name in the list, the last included, needs its bar.
    return QStringLiteral("NART|NARTEXT|NARTPRDFIN|QARTDE|QARTUNTEST|CARTPAGREG|IEXT|LISTA|")
        .contains(campo + u'|');
}

bool EsCampoFijoDDT(const QString &campo)
{
    return QStringLiteral("CDDTBUR|CDDTIVA|IEXT|").contains(campo + u'|');
}

// Reads day, month and year by position, builds the date and compares it with the text. `mensaje`
// is written only on failure.
bool ValidaFecha(const QString &t, QString &mensaje)
{
    using namespace PasoDatos;
    const auto conTexto = [&mensaje](int n) {
        mensaje = StringTable::text(n);
        return false;
    };
    if (t.size() != 10)
        return conTexto(957);
    bool okDia = false, okMes = false, okAnio = false;
    const int dia = t.mid(0, 2).toInt(&okDia);
    const int mes = t.mid(3, 2).toInt(&okMes);
    const int anio = t.mid(6, 4).toInt(&okAnio);
    if (!okDia || !okMes || !okAnio)
        return conTexto(957);
    // Out-of-range months and days carry over, as a date constructor does; the date written
    // back then differs from the text.
    const int meses = anio * 12 + (mes - 1);
    // For 31/02/2021, `meses` is 24253, which gives 1 February 2021; 30 days more is 3 March, and
    // "03/03/2021" does not match the text.
    const QDate fecha = QDate(meses / 12, meses % 12 + 1, 1).addDays(dia - 1);
    if (!fecha.isValid())
        return conTexto(957);
    const QString escrita = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    // The slashes are put in here so that only the digits are compared; "31-12-2020" passes this
    // test and gets its own text, 958, from the next one.
    if (escrita != t.mid(0, 2) + u'/' + t.mid(3, 2) + u'/' + t.mid(6, 4))
        return conTexto(957);
    if (escrita != t)
        return conTexto(958);
    if (fecha < QDate(1800, 1, 1) || fecha > QDate(3000, 12, 31))
        return conTexto(957);
    return true;
}

// The order of the tests decides which text the user sees. `mensaje` is left alone when the number
// is valid.
bool ValidaNumero(const QString &v, int enteros, int decimales, QString &mensaje)
{
    using namespace PasoDatos;
    const auto conTexto = [&mensaje](int n) {
        mensaje = StringTable::text(n);
        return false;
    };
    if (!Decimal::parseLocale(v))
        return conTexto(959);
    if (v.contains(u','))
        return conTexto(960);
    if (v.trimmed().startsWith(u'-'))
        return conTexto(959);
    // The test for empty must stand before back(), which needs at least one character. A number
    // ending in its point, "5.", stops here.
    if (v.isEmpty() || !v.back().isDigit())
        return conTexto(959);
    const qsizetype punto = v.indexOf(u'.');
    if (punto < 0) {
        QString digitos = v.trimmed();
        if (digitos.startsWith(u'+'))
            digitos.remove(0, 1);
        if (!soloDigitos(digitos))
            return conTexto(959);
        // Leading zeros are not counted: "000123" fits in 3 integer digits.
        return cifras(digitos) <= enteros || conTexto(961);
    }
    // The position of the point is the count of characters before it: with 3 integer digits,
    // "123.5" passes and "1234.5" gets 961.
    if (punto > enteros)
        return conTexto(961);
    // Leading zeros of the fraction do not count, trailing ones do.
    const QString fraccion = v.mid(punto + 1);
    if (!soloDigitos(fraccion))
        return conTexto(959);
    return cifras(fraccion) <= decimales || conTexto(962);
}

bool VerificaDatos(Recordset &rs, const Paso &paso)
{
    using namespace PasoDatos;
    // An earlier filter would hide lines from both loops.
    rs.setFilter(QString());
    bool resultado = verificaItems(rs, paso);
    if (paso)
        paso();
    // The result is true even if item numbers were refused, so it does not tell a cancel from a
    // pass; gCancelar does.
    if (gCancelar)
        return true;

    // The hash keeps pointers into this list, so it must stay alive and unchanged until the loop
    // over the lines ends.
    const QList<CatalogColumn> catalogo = Inicio::gDataBase->CatalogoColumnas();
    QHash<QString, const CatalogColumn *> porNombre;
    for (const CatalogColumn &c : catalogo)
        porNombre.insert(c.table + u'.' + c.column, &c);

    // The rewritten numbers are accepted a batch at a time, as the field pass does its types.
    constexpr int Lote = 1 << 16;
    // Numbers rewritten since the last updateBatch; the call after the loop takes the rest, fewer
    // than Lote.
    int pendientes = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString tabla = texto(rs, Tabla);
        const QString campo = texto(rs, Campo);
        const QString valor = texto(rs, Valor);
        const CatalogColumn *col = porNombre.value(tabla + u'.' + campo);
        // A name missing from the catalogue gives a null pointer. Such a line is skipped without
        // an error, since unknown columns belong to the field pass.
        if (!col)
            continue;
        QString mensaje;
        bool valido = true;
        if (col->dataType == u"datetime") {
            valido = ValidaFecha(valor, mensaje);
        } else if (col->dataType == u"numeric") {
            // Precision counts all digits, so precision 15 with scale 2 leaves 13 for the integer
            // part.
            valido = ValidaNumero(valor, col->precision - col->scale, col->scale, mensaje);
            // The comma goes in only after the check, because ValidaNumero refuses one: a second
            // run over the same lines would reject the rewritten values. The insertion turns it
            // back into a point.
            if (valido && valor.contains(u'.')) {
                rs.setValue(Valor, QString(valor).replace(u'.', u','));
                if (++pendientes == Lote) {
                    rs.updateBatch();
                    pendientes = 0;
                }
            }
        } else if (col->dataType == u"int") {
            // With no decimals allowed even "5.0" gets 962, as its fraction counts as one digit.
            valido = ValidaNumero(valor, 10, 0, mensaje);
        } else if (col->dataType == u"varchar" && col->length > 0 && valor.size() > col->length) {
            valido = false;
            mensaje = StringTable::text(978);
        }
        if (!valido) {
            error(StringTable::text(972) + campo + StringTable::text(979) + tabla +
                  QStringLiteral(", ") + mensaje + StringTable::text(955) + texto(rs, Linea) +
                  QStringLiteral(", campo = ") + campo);
            resultado = false;
        }
    }
    rs.updateBatch();
    return resultado;
}

} // namespace LeeArchivo
