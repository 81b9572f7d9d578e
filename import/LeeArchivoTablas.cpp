// The passes over whole tables of the file: where each table may stand, and repeated rows.
#include "LeeArchivo.h"

#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncText.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace LeeArchivo {

namespace {

// Checks the work record set table by table once its rows are in. VerificaTablas walks the rows in
// their order and stops at the first table out of place; VerificaClaves then narrows the set to
// the key rows of one table at a time and has VerificaRepetidos look for two blocks with equal
// keys. They share the record set's filter and cursor, which they move and do not restore, so a
// caller must set both again before reading on. Faults go to the error list through AgregaError.
const QStringList TablasCaratula = {
    QStringLiteral("CIB"), QStringLiteral("DIB"), QStringLiteral("CPL"),
    QStringLiteral("DCM"), QStringLiteral("CCM"), QStringLiteral("DVD"),
    QStringLiteral("BUL"), QStringLiteral("TRC"), QStringLiteral("ART"),
};

// Tables accepted after the first ART row. CPL, DVD and ART stand in both lists; CIB, DIB, DCM,
// CCM, BUL and TRC are accepted only before it.
const QStringList TablasItem = {
    QStringLiteral("ART"), QStringLiteral("CPL"), QStringLiteral("DVD"), QStringLiteral("SRG"),
    QStringLiteral("DCN"), QStringLiteral("SBT"), QStringLiteral("DSN"), QStringLiteral("RTL"),
    QStringLiteral("AFI"), QStringLiteral("CID"),
};

// The fields whose values, taken together, may not repeat between two blocks of the table.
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

// The syntax pass raises this number at a section line that follows a field line, so the field
// rows under one section share it.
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

// Returns false at the first fault, with one error added; the cursor is then left wherever the
// check stopped.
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
    // The opening DDT rows must all belong to block 1: a second DDT section straight after the
    // first has block 2 and is refused here.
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
    // First row past the DDT block. Both searches below start from it explicitly, because the
    // first one leaves the cursor at the end when it finds nothing.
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

    // The search left the cursor on the first ART row; the walk must also cover the header tables
    // before it.
    rs.setBookmark(inicio);
    bool enItems = false;
    for (; !rs.eof(); rs.moveNext()) {
        if (paso)
            paso();
        if (!(enItems ? TablasItem : TablasCaratula).contains(tabla(rs))) {
            tablaFueraDeLugar(rs);
            return false;
        }
        // Switching after the test means the first ART row is still judged by the header list,
        // which is why that list holds ART. So CIB, ART, SBT passes, while SBT before ART or BUL
        // after it fails.
        if (rs.bookmark() == primerArt)
            enItems = true;
    }
    return true;
}

// Goes through every table even after a repeat; the flag is only ever raised, so one repeat in any
// table makes the result false.
bool VerificaClaves(Recordset &rs)
{
    bool encontrado = false;
    for (const ClavesTabla &t : Claves()) {
        QStringList campos;
        for (const QString &c : t.campos)
            campos.append(QStringLiteral("CAMPO = '%1'").arg(c));
        rs.setFilter(QString());
        // For SBT this gives TABLA = 'SBT' AND (CAMPO = 'NART' OR CAMPO = 'ISBT').
        rs.setFilter(QStringLiteral("TABLA = '%1' AND (%2)")
                         .arg(QLatin1String(t.tabla), campos.join(QStringLiteral(" OR "))));
        VerificaRepetidos(rs, encontrado);
    }
    return !encontrado;
}

// Expects the filter to leave only the key rows of one table, since the table name is read from
// the first row. Adds at most one error and never clears the flag.
void VerificaRepetidos(Recordset &rs, bool &encontrado)
{
    rs.moveFirst();
    if (rs.eof())
        return;
    const QString nombreTabla = tabla(rs);
    // A block's key joins all its key rows, wherever they stand: the header check adds each
    // package line's number after the file's rows, and it is that number which tells apart
    // two package lines of one type. The keys of a large file are first compared by a hash
    // of each, worked out as its rows come; only blocks whose hashes meet are joined in full.
    struct Clave
    {
        int bloque;
        int item;
        quint64 huella;
    };
    std::vector<Clave> claves; // in order of first appearance
    const int filas = rs.recordCount();
    // Keeps the vector's size in proportion to the rows: with 10 rows, blocks 0 to 1043 use the
    // vector and any other number, negatives included, goes to the hash.
    const int limite = 2 * filas + 1024; // a block number past it is looked up in the hash
    std::vector<int> claveDe;           // by block number, the index in claves plus one
    QHash<int, int> claveDeResto;
    const auto busca = [&](int b) -> int {
        if (b >= 0 && b < limite)
            return std::size_t(b) < claveDe.size() ? claveDe[std::size_t(b)] - 1 : -1;
        return claveDeResto.value(b, -1);
    };
    // The index is stored plus one so that the zeros filling a grown vector read back as -1, not
    // yet seen.
    const auto anota = [&](int b, int i) {
        if (b >= 0 && b < limite) {
            if (std::size_t(b) >= claveDe.size())
                claveDe.resize(std::size_t(b) + 1, 0);
            claveDe[std::size_t(b)] = i + 1;
        } else {
            claveDeResto.insert(b, i);
        }
    };
    for (; !rs.eof(); rs.moveNext()) {
        const int b = bloque(rs);
        int i = busca(b);
        if (i < 0) {
            i = int(claves.size());
            claves.push_back({b, int(rs.value(5).toInt()), 0xcbf29ce484222325ULL});
            anota(b, i);
        }
        // FNV-1a over the characters: the hash of a join is that of its parts in turn.
        quint64 h = claves[std::size_t(i)].huella;
        // Each character goes in as two bytes, low then high: U+0041 gives 0x41, then 0x00. The
        // product wraps at 64 bits.
        for (const QChar c : UtilFnc::LeeCampoTexto(rs.value(2))) {
            h = (h ^ (c.unicode() & 0xFF)) * 0x100000001b3ULL;
            h = (h ^ (c.unicode() >> 8)) * 0x100000001b3ULL;
        }
        claves[std::size_t(i)].huella = h;
    }

    // The blocks whose hash another shares, and then their keys in full.
    std::vector<int> porHuella(claves.size());
    for (std::size_t i = 0; i < claves.size(); ++i)
        porHuella[i] = int(i);
    // Sorting indices puts equal hashes side by side, so comparing neighbours finds them all,
    // while claves keeps its order of first appearance.
    std::sort(porHuella.begin(), porHuella.end(), [&claves](int a, int b) {
        return claves[std::size_t(a)].huella < claves[std::size_t(b)].huella;
    });
    std::vector<bool> dudosa(claves.size(), false);
    bool hayDudosas = false;
    for (std::size_t k = 1; k < porHuella.size(); ++k) {
        const int a = porHuella[k - 1];
        const int b = porHuella[k];
        if (claves[std::size_t(a)].huella == claves[std::size_t(b)].huella)
            dudosa[std::size_t(a)] = dudosa[std::size_t(b)] = hayDudosas = true;
    }
    // Different hashes prove different keys, so nothing is left to compare.
    if (!hayDudosas)
        return;
    QHash<int, QString> textos;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Never -1 here: the first pass noted the block of every row under this same filter.
        const int i = busca(bloque(rs));
        if (dudosa[std::size_t(i)])
            textos[i] += UtilFnc::LeeCampoTexto(rs.value(2));
    }
    QSet<QString> vistas;
    // Equal hashes alone prove nothing, so the joined texts decide. In order of first appearance,
    // the block reported is the later of the two, its item padded to four digits: 7 becomes 0007.
    for (std::size_t i = 0; i < claves.size(); ++i) {
        if (!dudosa[i])
            continue;
        const QString texto = textos.value(int(i));
        if (vistas.contains(texto)) {
            AgregaError(QStringLiteral("%1").arg(claves[i].item, 4, 10, QLatin1Char('0')),
                        QStringLiteral("Verificación de Registros."), QString(),
                        QStringLiteral("Existen registros repetidos en la tabla ") + nombreTabla);
            encontrado = true;
            return;
        }
        vistas.insert(texto);
    }
}

} // namespace LeeArchivo
