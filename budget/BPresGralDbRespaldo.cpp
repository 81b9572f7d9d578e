// What a general budget of a declaration replaces when it opens, kept so that cancelling it
// puts the earlier budget back.
#include "BPresGralDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

#include <QStringList>

#include <vector>

namespace BPresGralDb {
namespace {

// The rows the opening deletes or writes: the stored liquidation and its lines, the header
// concepts, benefits, documents, marks, rules and messages.
struct Alcance
{
    const char *tabla;
    const char *filtro;
};
constexpr Alcance Alcances[] = {
    {"LIQ", "ILIQ = ?"},
    {"LIT", "ILIQ = ?"},
    {"LQA", "ILIQ = ? AND NART = '0000'"},
    {"BNC", "IBNC = ?"},
    {"BNF", "IBNF = ? AND NART = '0000'"},
    {"DVD", "IDVD = ? AND NART = '0000'"},
    {"MRK", "IDDT = ? AND NART = '0000'"},
    {"RGD", "IDDT = ? AND NART = '0000'"},
    {"LMSG", "IDDT = ? AND NART = '0000'"},
};

} // namespace

struct Respaldo::Tablas
{
    std::vector<Recordset> filas;
};

Respaldo::Respaldo() = default;
Respaldo::~Respaldo() = default;
Respaldo::Respaldo(Respaldo &&) noexcept = default;
Respaldo &Respaldo::operator=(Respaldo &&) noexcept = default;

Respaldo TomaRespaldo(const QString &pIddt)
{
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("BPresGralDb"));
    Respaldo r;
    r.m_iddt = pIddt;
    r.m_tablas = std::make_unique<Respaldo::Tablas>();
    for (const Alcance &a : Alcances) {
        Recordset rs;
        db.GetRs(QStringLiteral("SELECT * FROM %1 WHERE %2")
                     .arg(QLatin1String(a.tabla), QLatin1String(a.filtro)),
                 {Value(pIddt)}, rs);
        r.m_tablas->filas.push_back(std::move(rs));
    }
    return r;
}

void RestauraRespaldo(Respaldo &pRespaldo)
{
    if (!pRespaldo.m_tablas)
        return;
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("BPresGralDb"));
    Transaction t(db);
    int i = 0;
    for (const Alcance &a : Alcances) {
        Recordset &rs = pRespaldo.m_tablas->filas[i++];
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2")
                       .arg(QLatin1String(a.tabla), QLatin1String(a.filtro)),
                   {Value(pRespaldo.m_iddt)});
        if (rs.fieldCount() == 0)
            continue;
        // The columns are the table's own, as the snapshot read them.
        QStringList columnas, marcas;
        for (int c = 0; c < rs.fieldCount(); ++c) {
            columnas.append(rs.fieldInfo(c).name);
            marcas.append(QStringLiteral("?"));
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(QLatin1String(a.tabla), columnas.join(u','),
                                     marcas.join(u','));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QList<Value> valores;
            for (int c = 0; c < rs.fieldCount(); ++c)
                valores.append(rs.value(c));
            db.Execute(sql, valores);
        }
    }
    t.commit();
    pRespaldo.m_tablas.reset();
}

} // namespace BPresGralDb
