// An item's description with its value suffixes, and its complementary options.
#include "ImpItem.h"

#include "CDataBase.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "UtilFncText.h"
#include "UtilFncWindows.h"

namespace {

const QString FinDeLinea = QStringLiteral("\r\n");

// Counts line ends, not rows of text: "a", a line end and "b" count as 1. The limits in this file
// therefore hold only if each finished line is closed with FinDeLinea.
int lineas(const QString &texto)
{
    return int(texto.count(FinDeLinea));
}

// The description of one suffix code, " = ..." included.
QString descripcionSufijo(HojaImp &h, const QString &iddt, const QString &nart,
                          const QString &codigo)
{
    // A code such as "AB00" means no suffix and is answered without a query.
    if (codigo.size() >= 2 && codigo.right(2) == u"00")
        return QStringLiteral(" = Ninguno");
    Recordset rs;
    bool hallado;
    // A code of one character cannot name a prefix: it is looked up whole.
    if (codigo.size() < 2 || (codigo[0] != u'A' && codigo[0] != u'Z'))
        hallado = h.db.GetRs(QStringLiteral("SELECT LSVLSVL FROM SVL WHERE IDDT = ? AND NART = ? "
                                            "AND CSVLSVL = ?"),
                             {iddt, nart, codigo}, rs);
    else
        hallado = h.db.GetRs(QStringLiteral("SELECT LSVLSVL FROM SVL WHERE IDDT = ? AND NART = ? "
                                            "AND UPPER(SUBSTR(CSVLSVL, 1, 2)) = UPPER(?) "
                                            "ORDER BY CSVLSVL"),
                             {iddt, nart, codigo.left(2)}, rs);
    // A code that is not found still gets a text, so its line is printed.
    if (!hallado)
        return QStringLiteral(" = Sin descripción");
    return QStringLiteral(" = ") + UtilFnc::LeeCampoTexto(rs.value(0));
}

// One section of the options text: the first row after `marca`, the others after three
// blanks, while the text has fewer than 17 lines. Sheet 1 ends a text that reached them in
// "..."; a continuation sheet only when a row is left out.
template <typename Linea>
void seccion(HojaImp &h, QString &texto, const QString &sql, const QList<Value> &valores,
             const QString &marca, Linea linea)
{
    // With no rows the section adds nothing, its mark included. The first row goes in without a
    // test of the limit, so callers check the line count before calling.
    Recordset rs;
    if (!h.db.GetRs(sql, valores, rs))
        return;
    texto += marca + linea(rs) + FinDeLinea;
    for (rs.moveNext(); !rs.eof() && lineas(texto) < 17; rs.moveNext())
        texto += QStringLiteral("   ") + linea(rs) + FinDeLinea;
    // After the loop rs stands on the first row not printed, so eof() tells whether all of them
    // went in. The dots add no line end and leave the count unchanged.
    if (h.continuacion ? !rs.eof() : lineas(texto) >= 17)
        texto += QStringLiteral("...");
}

QString opcion(const Recordset &rs)
{
    const QString codigo = UtilFnc::LeeCampoTexto(rs.value(0));
    // The buyer's data is replaced by a fixed text, and its stored value is not read.
    const QString valor = codigo == u"DATO-COMPRADOR" ? QStringLiteral("Comprador Declarado")
                                                      : UtilFnc::LeeCampoTexto(rs.value(1));
    return codigo + QStringLiteral(" = ") + valor;
}

} // namespace

namespace ImpItem {

// Puts the description on one line, leaves two blank lines and lists one suffix per line, then
// cuts the result if it has too many lines.
void CargarSufijos(HojaImp &h, const QString &iddt, const QString &nart, int posicion)
{
    h.trap("CargarSufijos", [&] {
        QString texto;
        Recordset dsc;
        h.db.GetRs(QStringLiteral("SELECT LDSCDESC FROM DSC WHERE IDDT = ? AND NART = ? "
                                  "ORDER BY CDSCLIN"),
                   {iddt, nart}, dsc);
        for (; !dsc.eof(); dsc.moveNext()) {
            texto += UtilFnc::LeeCampoTexto(dsc.value(0)) + FinDeLinea;
            // One pass only shortens a long run: four blanks become two, and the next pass makes
            // them one.
            while (texto.contains(QStringLiteral("  ")))
                texto.replace(QStringLiteral("  "), QStringLiteral(" "));
        }
        // The description, fitted as it would print, stands on the first line.
        texto = UtilFnc::AjustaTexto(h.medida, texto, h.continuacion ? 8265 : 8000, 5) + FinDeLinea;
        // The fitting may break the text into lines. They are joined again, and three line ends
        // follow, so the count stands at 3 before the first suffix.
        texto.replace(FinDeLinea, QStringLiteral(" "));
        texto += FinDeLinea + FinDeLinea + FinDeLinea;

        Recordset sbt;
        if (h.db.GetRs(QStringLiteral("SELECT CSBTSVL FROM SBT WHERE IDDT = ? AND NART = ? AND "
                                      "ISBT = '0000'"),
                       {iddt, nart}, sbt)) {
            const QStringList partes = UtilFnc::LeeCampoTexto(sbt.value(0)).split(u'-');
            for (const QString &parte : partes) {
                // Starting from 3, this admits at most 13 suffixes of one line each.
                if (lineas(texto) == 16)
                    break;
                const QString codigo = UtilFnc::TrimBlancos(parte);
                // An empty part ends the list and is not skipped: "AB01--CD02" prints only AB01.
                if (codigo.isEmpty())
                    break;
                texto += codigo + descripcionSufijo(h, iddt, nart, codigo) + FinDeLinea;
            }
        }
        // Twelve one-line suffixes make 15 line ends and print whole. Thirteen make 16, and the
        // text is cut to 13 rows: the description, two blank rows and the first ten suffixes,
        // followed by dots. More than 15 line ends guarantee that the 13 rows read below exist.
        if (lineas(texto) > 15) {
            const QStringList filas = texto.split(FinDeLinea);
            texto.clear();
            for (int i = 0; i < 13; ++i)
                texto += filas[i] + FinDeLinea;
            texto += QStringLiteral("...");
        }
        h.agrega(QStringLiteral("Sufijos"), UtilFnc::TrimBlancos(texto), posicion);
    });
}

// The order of the sections decides what is lost when space runs out. A continuation sheet prints
// the item's options and then the SRG codes; sheet 1 starts with the general options and leaves
// the item's own for last.
void CargarInfoCpl(HojaImp &h, const QString &iddt, const QString &nart, int posicion)
{
    h.trap("CargarInfoCpl", [&] {
        const QString opcionesItem =
            QStringLiteral("SELECT CCPL, MCPL FROM CPL WHERE ICPL = ? AND NART = ? AND "
                           "ICPLDIF = 'S' ORDER BY CCPL");
        const QString ventajas =
            QStringLiteral("SELECT CSRG FROM SRG WHERE ISRG = ? AND NART = ? ORDER BY CSRG");
        const auto codigo = [](const Recordset &rs) { return UtilFnc::LeeCampoTexto(rs.value(0)); };
        QString texto;
        if (h.continuacion) {
            seccion(h, texto, opcionesItem, {iddt, nart}, QStringLiteral("a) "), opcion);
            if (lineas(texto) < 17)
                seccion(h, texto, ventajas, {iddt, nart}, QStringLiteral("b) "), codigo);
            h.agrega(QStringLiteral("InfoCpl"), texto, posicion);
            return;
        }
        // The heading prints even without general options and counts as a line. Sixteen general
        // rows therefore reach 17, and sections b and a are left out.
        texto = QStringLiteral("c) Opciones a nivel general") + FinDeLinea;
        seccion(h, texto,
                QStringLiteral("SELECT CCPL, MCPL FROM CPL WHERE ICPL = ? AND NART = '0000' AND "
                               "ICPLDIF = 'S' ORDER BY CCPL"),
                {iddt}, QStringLiteral("c) "), opcion);
        if (lineas(texto) < 17)
            seccion(h, texto, ventajas, {iddt, nart}, QStringLiteral("b) "), codigo);
        if (lineas(texto) < 17)
            seccion(h, texto, opcionesItem, {iddt, nart}, QStringLiteral("a) "), opcion);
        h.agrega(QStringLiteral("InfoCpl"), texto, posicion);
    });
}

} // namespace ImpItem
