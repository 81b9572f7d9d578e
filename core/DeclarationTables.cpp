#include "DeclarationTables.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Recordset.h"

#include <QStringList>

#include <utility>

namespace DeclarationTables {
namespace {

// Tables of a declaration's items and settlement beyond the declaration list, with the column
// that holds the declaration id.
constexpr std::pair<const char16_t *, const char16_t *> ItemTables[] = {
    {u"ICT", u"IDDT"}, {u"DSN", u"IDDT"}, {u"RTL", u"IDDT"}, {u"CID", u"IDDT"},
    {u"AFI", u"IDDT"}, {u"MRK", u"IDDT"}, {u"RGD", u"IDDT"}, {u"LMSG", u"IDDT"},
    {u"MAPL", u"IDDT"}, {u"MMC", u"IDDT"}, {u"CCM", u"IDDT"}, {u"DCM", u"IDDT"},
    {u"DEP", u"ILIQ"}, {u"DCP", u"IDDT"},
};

} // namespace

Recordset sp_BorraDetallado(CDataBase &db, const QList<Value> &inputs)
{
    const Value iddt = inputs.value(0);
    QStringList tables;
    QStringList keys;
    Catalogo::ListaTablas(tables, keys, 0);
    for (const auto &[table, key] : ItemTables) {
        tables.prepend(QString::fromUtf16(table));
        keys.prepend(QString::fromUtf16(key));
    }
    Transaction transaction(db);
    // Detail rows before the rows they belong to, the header last.
    for (qsizetype i = tables.size() - 1; i >= 0; --i)
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tables[i], keys[i]), {iddt});
    db.Execute(QStringLiteral("DELETE FROM DDT WHERE IDDT = ?"), {iddt});
    transaction.commit();
    return Recordset();
}

void registerProcedures()
{
    static const bool registered = [] {
        CDataBase::registerProcedure(QStringLiteral("sp_BorraDetallado"), sp_BorraDetallado);
        return true;
    }();
    (void)registered;
}

namespace {
// In place as soon as the program holds this file, for callers that run the procedure
// through CDataBase::ExecSP themselves.
const bool registeredAtStart = (registerProcedures(), true);
} // namespace

} // namespace DeclarationTables
