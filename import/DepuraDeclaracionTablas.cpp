// The checks of one block of the PAC/ROM destination, export document, complementary
// information and document tables, and the header run's walk over their header blocks.
#include "DepuraCabecera.h"
#include "DepuraDeclaracionCorrida.h"

#include "BatchFncMercosur.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "Value.h"

#include <QDate>

#include <map>

namespace LeeArchivo {

namespace {

// Checks one block of the CPL, DCM, CCM or DVD tables per call; the caller must have filtered the
// recordset to that block. Each check walks the lines once to gather the fields, which may come in
// any order, then judges them together, adds its entries and returns false if something blocks.
// The cursor is left on the first line of the block. DepuraCPL and DepuraDVD also write to it, the
// first a number with commas and the second a missing presence indicator. SeccionTablas runs them
// all over the header blocks, those with item 0.
QString textoDe(const Recordset &rs, const char *campo)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(campo)));
}

int entero(const Recordset &rs, const char *campo)
{
    return int(rs.value(QLatin1String(campo)).toInt());
}

// `parseLocale` gives no value for text it can't read as a number, and that absence is the answer
// here.
bool esNumeroRegional(const QString &valor)
{
    return Decimal::parseLocale(valor).has_value();
}

// The day comes first and the year has four digits: 5/3/2024 passes, while 2024-03-05 and
// 31/02/2024 do not.
bool esFecha(const QString &valor)
{
    return QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid() ||
           QDate::fromString(valor.trimmed(), QStringLiteral("d/M/yyyy")).isValid();
}

// The item number of a header table: it must read "0000" once formatted with that pattern.
bool esItemCero(const QString &valor)
{
    // Rounding comes first, so 0.3 counts as zero while 1 does not. Unreadable text is never the
    // zero item.
    const std::optional<Decimal> n = Decimal::parseLocale(valor);
    return n && n->rounded(0) == Decimal(0);
}

// The last value of each field of the block, the lines of IDDT and DESARROLLO reported on the
// way as the file may not carry them.
struct LecturaBloque
{
    std::map<QString, QString> valores;
    int item = 0;
    // Raised both by the reading and, through Hallazgos, by the checks that follow.
    bool falla = false;

    // An absent field reads as empty, so the checks treat a missing line and an empty value alike.
    // `find` keeps the lookup from adding an entry to the map.
    QString operator[](const char *campo) const
    {
        const auto it = valores.find(QLatin1String(campo));
        return it == valores.end() ? QString() : it->second;
    }
};

LecturaBloque leeBloque(Recordset &rs, const QString &fuente, const char *tabla)
{
    LecturaBloque b;
    // The item comes from the first line and is read before the walk reaches the end. A block
    // without lines keeps item 0.
    rs.moveFirst();
    if (!rs.eof())
        b.item = entero(rs, "ITEM");
    for (; !rs.eof(); rs.moveNext()) {
        const QString campo = textoDe(rs, "CAMPO");
        const QString item = QString::number(entero(rs, "ITEM"));
        // 9187 is the message for an IDDT line and 9188 for a DESARROLLO line. The entry carries
        // the item of that very line, not the block's.
        for (const int n : {9187, 9188}) {
            if (campo != (n == 9187 ? u"IDDT" : u"DESARROLLO"))
                continue;
            AgregaError(item, fuente, QString::number(n),
                        Catalogo::ObtieneMensaje(n) + u' ' + QLatin1String(tabla) + u'.');
            b.falla = true;
        }
        // A field that comes twice keeps its later value.
        b.valores[campo] = textoDe(rs, "VALOR");
    }
    rs.moveFirst();
    return b;
}

// An entry of a block check with the block's item.
struct Hallazgos
{
    QString item;
    QString fuente;
    // Refers to the `falla` of the block read, so one flag gathers the refusals of the reading and
    // of the checks. The LecturaBloque must therefore outlive this object.
    bool &falla;

    void operator()(const QString &numero, const QString &descripcion) const
    {
        AgregaError(item, fuente, numero, descripcion);
        falla = true;
    }
    void numerado(int n, const QString &resto = QString()) const
    {
        (*this)(QString::number(n), Catalogo::ObtieneMensaje(n) + resto);
    }
};

// NART of a header table block: present and the zero item.
void revisaNart(const Hallazgos &h, const LecturaBloque &b, const char *tabla)
{
    // Missing and not zero exclude each other, so a block gets at most one entry for NART.
    const QString sufijo = u' ' + QLatin1String(tabla) + u'.';
    if (b["NART"].isEmpty())
        h.numerado(9189, sufijo);
    else if (!esItemCero(b["NART"]))
        h.numerado(9190, sufijo);
}

} // namespace

bool DepuraDCM(Recordset &rs)
{
    const QString fuente = Catalogo::ObtieneMensaje(9183);
    LecturaBloque b = leeBloque(rs, fuente, "DCM");
    // `b.falla` may already be true here from the reading; the checks only ever raise it, and the
    // return value is its opposite.
    const Hallazgos h{QString::number(b.item), fuente, b.falla};
    revisaNart(h, b, "DCM");
    const QString destino = b["CIDCM"];
    if (destino.isEmpty())
        h.numerado(9184);
    const QString itemDestino = b["CDCMNART"];
    if (itemDestino.isEmpty())
        h.numerado(9185);
    else if (!esNumeroRegional(itemDestino))
        h.numerado(9191, QStringLiteral(" Valor erroneo= ") + ValorEnTexto(itemDestino));
    // The checks build on each other: the country must be given, then known, and only then is the
    // destination tested with it. An empty destination is skipped because 9184 has already
    // reported it.
    const QString pais = b["CDCMPAYPAC"];
    if (pais.isEmpty()) {
        h.numerado(9186);
    } else if (BatchFnc::ObtienePaisMercosur(pais).isEmpty()) {
        h.numerado(9159, QStringLiteral(". Campo = CDCMPAYPAC , valor erroneo = ") +
                             ValorEnTexto(pais));
    } else if (!destino.isEmpty()) {
        QString mensaje;
        if (!BatchFnc::ValidaDestPacRomMercosur(destino, pais, mensaje))
            h(QString(), mensaje + QStringLiteral(". Campo CIDCM, valor = ") +
                             ValorEnTexto(destino));
    }
    // The unit code must be numeric before UMM is consulted. A text such as "KG" takes the same
    // branch as an empty value and is reported as mandatory.
    const QString unidad = b["CDCMUNTEST"];
    if (!unidad.isEmpty() && esNumeroRegional(unidad)) {
        Recordset umm;
        QString hoy = Inicio::gDataBase->OperDate();
        if (!Inicio::gDataBase->ValidaRef(QStringLiteral("UMM"), QStringLiteral("CUMMUNTMSR"),
                                          unidad, hoy, QStringLiteral("DUMMEFF"),
                                          QStringLiteral("DUMMFIN"), umm))
            h(QString(), QStringLiteral(". Campo CDCMUNTEST inválido."));
    } else {
        h(QString(), QStringLiteral(". Campo CDCMUNTEST valor obligatorio."));
    }
    const QString cantidad = b["QDCMUNTEST"];
    if (cantidad.isEmpty()) {
        h(QString(), QStringLiteral(". Campo QDCMUNTEST valor obligatorio."));
    } else {
        // Zero and negative quantities are refused together with unreadable ones: 0 and -5 fail, 1
        // passes.
        const std::optional<Decimal> q = Decimal::parseLocale(cantidad);
        if (!q || *q <= Decimal(0))
            h(QString(), QStringLiteral(". Campo QDCMUNTEST inválido, valor = ") +
                             ValorEnTexto(cantidad));
    }
    return !b.falla;
}

bool DepuraCCM(Recordset &rs)
{
    const QString fuente = Catalogo::ObtieneMensaje(9192);
    LecturaBloque b = leeBloque(rs, fuente, "CCM");
    const Hallazgos h{QString::number(b.item), fuente, b.falla};
    revisaNart(h, b, "CCM");
    const QString codigo = b["CCCM"];
    if (codigo.isEmpty()) {
        h.numerado(9193);
    } else {
        // The accepted codes are the CCMLST rows of PTR. A failing query becomes an entry of this
        // block, so the remaining fields are still checked.
        Recordset lista;
        if (!Inicio::gDataBase->GetRs(
                QStringLiteral("SELECT CPTRNAT,LPTRNAT FROM PTR WHERE CTPT='CCMLST' "
                               "ORDER BY CPTRNAT "),
                {}, lista)) {
            h(QString(), QStringLiteral("Error al ejecutar Select en PTR"));
        } else {
            // The code must match a row exactly. An empty list refuses every code.
            bool esta = false;
            for (; !lista.eof(); lista.moveNext())
                esta = esta || textoDe(lista, "CPTRNAT") == codigo;
            if (!esta)
                h.numerado(9195, QStringLiteral("Campo CCCM, valor =") + ValorEnTexto(codigo));
        }
    }
    // Only presence is required of these two fields; their content is not examined here.
    if (b["MCCM"].isEmpty())
        h.numerado(9194);
    if (b["CCCMNART"].isEmpty())
        h(QString(), QStringLiteral(". Campo CCCMNART obligatorio."));
    return !b.falla;
}

bool DepuraCPL(Recordset &rs)
{
    QString indicador, codigo, valor;
    // The position of the MCPL line is kept because its value may be rewritten after the cursor
    // has moved on.
    Recordset::Bookmark lineaValor{};
    bool conValor = false;
    rs.moveFirst();
    const int item = rs.eof() ? 0 : entero(rs, "ITEM");
    for (; !rs.eof(); rs.moveNext()) {
        const QString campo = textoDe(rs, "CAMPO");
        if (campo == u"ICPLDIF")
            indicador = textoDe(rs, "VALOR");
        else if (campo == u"CCPL")
            codigo = textoDe(rs, "VALOR");
        else if (campo == u"MCPL") {
            valor = textoDe(rs, "VALOR");
            lineaValor = rs.bookmark();
            conValor = true;
        }
    }
    rs.moveFirst();

    const QString fuente = StringTable::text(1010);
    const QString textoItem = QString::number(item);
    bool falla = false;
    // The item text is a parameter because the refusal of the indicator goes in without an item,
    // unlike the others.
    const auto agrega = [&](const QString &itemTexto, const QString &descripcion) {
        AgregaError(itemTexto, fuente, QString(), descripcion);
        falla = true;
    };
    const auto falta = [&](int n, const char *campo) {
        agrega(textoItem,
               StringTable::text(n) + QStringLiteral(", campo = ") + QLatin1String(campo));
    };
    // The three fields are tested separately, so a block can report all its absences at once.
    if (indicador.isEmpty())
        falta(1013, "ICPLDIF");
    if (codigo.isEmpty())
        falta(1014, "CCPL");
    if (valor.isEmpty())
        falta(1015, "MCPL");

    // The indicator is called invalid only when code and value are present. An empty indicator
    // beside both gets two entries, 1013 and 1017.
    if (indicador != u"S" && indicador != u"D") {
        if (!codigo.isEmpty() && !valor.isEmpty())
            agrega(QString(), StringTable::text(1017) + QStringLiteral(", campo = ICPLDIF"));
        return !falla;
    }
    // With "S" the presence of code and value is enough; only "D" has its code and the kind of its
    // value compared with ZCP.
    if (indicador != u"D")
        return !falla;

    CDataBase &db = *Inicio::gDataBase;
    QString hoy;
    const QString fecha = db.DBDate(hoy);
    // A header block, item 0, may use only "G" rows; an item's block may use "G" or "I" rows.
    const QString uso = item == 0 ? QStringLiteral("izcpig = 'G'")
                                  : QStringLiteral("(izcpig = 'G' OR izcpig = 'I')");
    Recordset zcp;
    // The period includes its first day but not its last: a row whose `dzcpfin` equals the date no
    // longer counts. The code goes in as a parameter, the date as part of the text.
    if (!db.GetRs(QStringLiteral("SELECT * FROM ZCP WHERE czcp = ? AND ") + uso +
                      QStringLiteral(" AND dzcpini <= ") + fecha +
                      QStringLiteral(" And dzcpfin > ") + fecha,
                  {codigo}, zcp)) {
        agrega(textoItem, Catalogo::ObtieneMensaje(2000) + QStringLiteral(" ( ") +
                              ValorEnTexto(codigo) + QStringLiteral(" ), campo = CCPL"));
        return false;
    }
    // The date is tried first, then the number; what is neither is "X". So 5/3/2024 is "D" and
    // "abc" is "X".
    const QString clase = esFecha(valor) ? QStringLiteral("D")
                          : esNumeroRegional(valor) ? QStringLiteral("N")
                                            : QStringLiteral("X");
    // A numeric value is stored with a comma for the point, 12.5 as 12,5. The bookmark is needed
    // because the cursor stands on the first line, which may be another field.
    if (clase == u"N" && conValor) {
        rs.setBookmark(lineaValor);
        QString conComa = valor;
        conComa.replace(u'.', u',');
        rs.setValue(QStringLiteral("VALOR"), conComa);
        rs.updateBatch();
        rs.moveFirst();
    }
    // A ZCP row of type "X" takes a value of any class. Otherwise the classes must agree, so a
    // date under a type "N" code is refused.
    const QString tipo = textoDe(zcp, "CZCPTYP");
    if (tipo != clase && tipo != u"X")
        agrega(textoItem, StringTable::text(1018) + QStringLiteral(", campo = MCPL"));
    return !falla;
}

bool DepuraDVD(Recordset &rs)
{
    QString referencia, codigo, indicador;
    rs.moveFirst();
    // Block and item are read before the walk ends, since a line added below must carry the same
    // numbers.
    const int bloque = rs.eof() ? 0 : entero(rs, "BLOQUE");
    const int item = rs.eof() ? 0 : entero(rs, "ITEM");
    for (; !rs.eof(); rs.moveNext()) {
        const QString campo = textoDe(rs, "CAMPO");
        if (campo == u"LDVDREFDOC")
            referencia = textoDe(rs, "VALOR");
        else if (campo == u"CDVDDOC")
            codigo = textoDe(rs, "VALOR");
        else if (campo == u"CDVDPRSDOC")
            indicador = textoDe(rs, "VALOR");
    }
    rs.moveFirst();

    const QString fuente = StringTable::text(1010);
    const QString textoItem = QStringLiteral("%1").arg(item, 4, 10, QLatin1Char('0'));
    const QString enItem = StringTable::text(1016) + textoItem + QStringLiteral(", campo = ");
    bool falla = false;
    // Leaves `falla` alone, unlike its namesake in DepuraCPL, because one of its entries is only a
    // warning. A blocking caller must set the flag itself.
    const auto agrega = [&](const QString &descripcion) {
        AgregaError(textoItem, fuente, QString(), descripcion);
    };

    if (codigo.isEmpty()) {
        agrega(StringTable::text(1011) + QStringLiteral(", campo = CDVDDOC"));
        falla = true;
    } else {
        Recordset doc;
        QString hoy = Inicio::gDataBase->OperDate();
        if (!Inicio::gDataBase->ValidaRef(QStringLiteral("DOC"), QStringLiteral("CDOC"), codigo,
                                          hoy, QStringLiteral("DDOCINI"),
                                          QStringLiteral("DDOCFIN"), doc)) {
            agrega(Catalogo::ObtieneMensaje(1064) + QStringLiteral(" ( ") + ValorEnTexto(codigo) +
                   QStringLiteral(" ), campo = CDVDDOC"));
            falla = true;
        }
    }

    // A missing indicator is not refused but deduced: `gSi` when the block has a reference, `gNo`
    // when it has none. The new line goes into the same block and item.
    if (indicador.isEmpty()) {
        AgregaRegistro(rs, QStringLiteral("DVD"), QStringLiteral("CDVDPRSDOC"),
                       referencia.isEmpty() ? Constantes::gNo : Constantes::gSi, bloque, item,
                       QString(), 200);
        rs.updateBatch();
        // The check of the indicator must agree with the reference in both directions: present
        // needs one, absent allows none.
        rs.moveFirst();
    } else if (indicador == Constantes::gSi) {
        if (referencia.isEmpty()) {
            agrega(StringTable::text(1012) + u' ' + enItem + QStringLiteral("LDVDREFDOC"));
            falla = true;
        }
    } else if (indicador == Constantes::gNo) {
        if (!referencia.isEmpty()) {
            agrega(QStringLiteral("El indicador de presencia es '") + Constantes::gNo +
                   QStringLiteral("' pero existe la referncia del documento. ") + enItem +
                   QStringLiteral("LDVDREFDOC"));
            falla = true;
        }
    } else {
        agrega(QStringLiteral("El indicador de presencia inválido. ") + enItem +
               QStringLiteral("CDVDPRSDOC"));
        // An unknown indicator raises only the warning flag, so the block still passes if nothing
        // else failed.
        gHayAvisos = true;
    }
    return !falla;
}

namespace Cabecera {

void SeccionTablas(Corrida &c)
{
    // The row order is the order in which the tables are checked and their entries appear. All the
    // checks share one signature, so another table needs only a row.
    const struct
    {
        const char *tabla;
        bool (*revisa)(Recordset &);
    } tablas[] = {
        {"CPL", DepuraCPL},
        {"DCM", DepuraDCM},
        {"CCM", DepuraCCM},
        {"DVD", DepuraDVD},
    };
    for (const auto &t : tablas) {
        const QString filtro =
            QStringLiteral("TABLA = '") + QLatin1String(t.tabla) + QStringLiteral("' AND ITEM = 0");
        if (!c.filtra(filtro))
            continue;
        // `Bloques` runs once, before the loop narrows the filter, so changing the filter inside
        // does not disturb the walk.
        for (const int bloque : Bloques(c.rs)) {
            if (!c.filtra(filtro + QStringLiteral(" AND BLOQUE = ") + QString::number(bloque)))
                continue;
            // The result is only ever lowered; a later clean block can't undo an earlier refusal.
            if (!t.revisa(c.rs))
                c.resultado = false;
        }
    }
}

} // namespace Cabecera

} // namespace LeeArchivo
