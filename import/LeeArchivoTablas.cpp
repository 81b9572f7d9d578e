// The passes over whole tables of the file: where each table may stand, and repeated rows.
#include "LeeArchivo.h"

#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncText.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace LeeArchivo {

namespace {

const QStringList TablasCaratula = {
    QStringLiteral("CIB"), QStringLiteral("DIB"), QStringLiteral("CPL"),
    QStringLiteral("DCM"), QStringLiteral("CCM"), QStringLiteral("DVD"),
    QStringLiteral("BUL"), QStringLiteral("TRC"), QStringLiteral("ART"),
};

const QStringList TablasItem = {
    QStringLiteral("ART"), QStringLiteral("CPL"), QStringLiteral("DVD"), QStringLiteral("SRG"),
    QStringLiteral("DCN"), QStringLiteral("SBT"), QStringLiteral("DSN"), QStringLiteral("RTL"),
    QStringLiteral("AFI"), QStringLiteral("CID"),
};

struct ClavesTabla
{
    const char *tabla;
    QStringList campos;
};

const QList<ClavesTabla> &Claves()
{
    static const QList<ClavesTabla> claves = {
        {"CPL", {QStringLiteral("CCPL"), QStringLiteral("NART")}},
        {"SRG", {QStringLiteral("CSRG"), QStringLiteral("NART")}},
        {"DVD", {QStringLiteral("CDVDDOC"), QStringLiteral("LDVDREFDOC"), QStringLiteral("NART")}},
        {"BUL", {QStringLiteral("CBULEXT"), QStringLiteral("NBULLIG")}},
        {"TRC", {QStringLiteral("CTRCTIPDOC"), QStringLiteral("CTRCNUMDOC")}},
        {"ART", {QStringLiteral("NART")}},
        {"DCN",
         {QStringLiteral("NDCNART"), QStringLiteral("IDCNAPU"), QStringLiteral("NDCNARTAPU"),
          QStringLiteral("NDCNSBTAPU")}},
        {"SBT", {QStringLiteral("NART"), QStringLiteral("ISBT")}},
    };
    return claves;
}

QString tabla(const Recordset &rs)
{
    return UtilFnc::LeeCampoTexto(rs.value(0));
}

QString linea(const Recordset &rs)
{
    return StringTable::text(955) + UtilFnc::LeeCampoTexto(rs.value(3));
}

int bloque(const Recordset &rs)
{
    return int(rs.value(4).toInt());
}

void errorTablas(const QString &texto)
{
    AgregaError(QString(), StringTable::text(965), QString(), texto);
}

void tablaFueraDeLugar(const Recordset &rs)
{
    errorTablas(StringTable::text(969) + tabla(rs) + StringTable::text(970) + linea(rs));
}

} // namespace

bool VerificaTablas(Recordset &rs, const Paso &paso)
{
    rs.setFilter(QString());
    rs.moveFirst();
    if (rs.eof()) {
        errorTablas(StringTable::text(966));
        return false;
    }
    if (tabla(rs) != u"DDT") {
        errorTablas(StringTable::text(967) + linea(rs));
        return false;
    }
    for (; !rs.eof() && tabla(rs) == u"DDT"; rs.moveNext()) {
        if (bloque(rs) != 1) {
            errorTablas(StringTable::text(968) + linea(rs));
            return false;
        }
    }
    if (rs.eof()) {
        errorTablas(StringTable::text(966));
        return false;
    }
    const Recordset::Bookmark inicio = rs.bookmark();
    rs.find(QStringLiteral("TABLA = 'DDT'"), 0, Recordset::Direction::Forward, inicio);
    if (!rs.eof()) {
        errorTablas(StringTable::text(968) + linea(rs));
        return false;
    }
    rs.find(QStringLiteral("TABLA = 'ART'"), 0, Recordset::Direction::Forward, inicio);
    if (rs.eof()) {
        errorTablas(StringTable::text(966));
        return false;
    }
    const Recordset::Bookmark primerArt = rs.bookmark();

    rs.setBookmark(inicio);
    bool enItems = false;
    for (; !rs.eof(); rs.moveNext()) {
        if (paso)
            paso();
        if (!(enItems ? TablasItem : TablasCaratula).contains(tabla(rs))) {
            tablaFueraDeLugar(rs);
            return false;
        }
        if (rs.bookmark() == primerArt)
            enItems = true;
    }
    return true;
}

bool VerificaClaves(Recordset &rs)
{
    bool encontrado = false;
    for (const ClavesTabla &t : Claves()) {
        QStringList campos;
        for (const QString &c : t.campos)
            campos.append(QStringLiteral("CAMPO = '%1'").arg(c));
        rs.setFilter(QString());
        rs.setFilter(QStringLiteral("TABLA = '%1' AND (%2)")
                         .arg(QLatin1String(t.tabla), campos.join(QStringLiteral(" OR "))));
        VerificaRepetidos(rs, encontrado);
    }
    return !encontrado;
}

void VerificaRepetidos(Recordset &rs, bool &encontrado)
{
    rs.moveFirst();
    if (rs.eof())
        return;
    const QString nombreTabla = tabla(rs);
    // A block's key joins all its key rows, wherever they stand: the header check adds each
    // package line's number after the file's rows, and it is that number which tells apart
    // two package lines of one type.
    struct Clave
    {
        QString texto;
        int item = 0;
    };
    QList<int> orden;
    QHash<int, Clave> claves;
    for (; !rs.eof(); rs.moveNext()) {
        const int b = bloque(rs);
        auto c = claves.find(b);
        if (c == claves.end()) {
            orden.append(b);
            c = claves.insert(b, Clave{QString(), int(rs.value(5).toInt())});
        }
        c->texto += UtilFnc::LeeCampoTexto(rs.value(2));
    }
    QSet<QString> vistas;
    for (const int b : orden) {
        const Clave c = claves.value(b);
        if (vistas.contains(c.texto)) {
            AgregaError(QStringLiteral("%1").arg(c.item, 4, 10, QLatin1Char('0')),
                        QStringLiteral("Verificación de Registros."), QString(),
                        QStringLiteral("Existen registros repetidos en la tabla ") + nombreTabla);
            encontrado = true;
            return;
        }
        vistas.insert(c.texto);
    }
}

} // namespace LeeArchivo
