// The post-shipment item form's statements over the local tables.
#include "PostItemDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace PostItemDb {
namespace {

CDataBase &baseItem()
{
    // Needs Inicio::gDataBase to be set already, since the pointer is not tested.
    return *Inicio::gDataBase;
}

} // namespace

// Pass the NARTEXT of the current item to step to the next one. With items 0001, 0002 and 0004,
// key 0002 puts 0004 on the first row. The comparison is strict, so the current item does not come
// back, and it still works if that item has since been deleted. The recordset also holds the items
// after the one wanted.
bool SiguienteItem(const QString &pIddt, const QString &pClave, Recordset &pRs)
{
    if (pClave.isEmpty())
        return baseItem().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT"),
                                {pIddt}, pRs);
    return baseItem().GetRs(
        QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NARTEXT > ? ORDER BY NARTEXT"),
        {pIddt, pClave}, pRs);
}

bool LeeItem(const QString &pIddt, const QString &pNart, Recordset &pRs, bool pActualizable)
{
    return baseItem().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = ?"),
                            {pIddt, pNart}, pRs,
                            pActualizable ? CDataBase::Updatable : CDataBase::ReadOnly);
}

// NARTEXT and NART are separate columns: use LeeItem for a NART, since the two numbers cannot be
// exchanged.
bool LeeItemPorNumero(const QString &pIddt, const QString &pNartext, Recordset &pRs)
{
    return baseItem().GetRs(QStringLiteral("SELECT * FROM ART WHERE NARTEXT = ? AND IDDT = ?"),
                            {pNartext, pIddt}, pRs, CDataBase::Updatable);
}

// pNarlreal is written only when a row is found; on False it keeps whatever the caller had in it.
bool LeeCantidadVerificada(const QString &pIddt, const QString &pNart, Decimal &pNarlreal)
{
    Recordset rs;
    if (!baseItem().GetRs(QStringLiteral("SELECT NARLREAL FROM ARL WHERE IRVI = ? AND NART = ?"),
                          {pIddt, pNart}, rs))
        return false;
    pNarlreal = UtilFnc::LeeCampoDecimal(rs.value(0));
    return true;
}

Decimal SumaFobSubItems(const QString &pIddt, const QString &pNart)
{
    Recordset rs;
    if (!baseItem().GetRs(QStringLiteral("SELECT SUM(MSBTFOB) FROM SBT WHERE IDDT = ? AND NART = ?"),
                          {pIddt, pNart}, rs))
        return Decimal();
    // SUM without grouping gives one row even when no sub-item matches, with Null in it, and the
    // field reader turns that into 0.
    return UtilFnc::LeeCampoDecimal(rs.value(0));
}

bool LeeSubItems(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return baseItem().GetRs(QStringLiteral("SELECT * FROM SBT WHERE IDDT = ? AND NART = ? "
                                           "AND ISBT <> '0000' ORDER BY ISBT"),
                            {pIddt, pNart}, pRs);
}

// No special case for '0000' here: unlike LeeSubItems, this returns that row when asked for it.
bool LeeSubItem(const QString &pIddt, const QString &pNart, const QString &pIsbt, Recordset &pRs)
{
    return baseItem().GetRs(
        QStringLiteral("SELECT * FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT = ?"),
        {pIddt, pNart, pIsbt}, pRs, CDataBase::Updatable);
}

// The item is chosen by NARTEXT, while ItemEnEstado takes NART, so a caller that sets a state and
// then checks it needs both numbers.
bool GrabaEstado(const QString &pIddt, const QString &pNartext, const QString &pEstado)
{
    return baseItem().ExecuteSQL(
        QStringLiteral("UPDATE ART SET CARTETA = ? WHERE IDDT = ? AND NARTEXT = ?"),
        {pEstado, pIddt, pNartext});
}

bool ItemEnEstado(const QString &pIddt, const QString &pNart, const QString &pEstado)
{
    Recordset rs;
    // The row is opened read only, the default of LeeItem. A missing item answers False for any
    // state.
    if (!LeeItem(pIddt, pNart, rs))
        return false;
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CARTETA"))) == pEstado;
}

// Null comes back both when the query gives no result and when SUM finds no lines. Test for Null
// before using it as a number; SumaFobSubItems, by contrast, gives 0.
Value SumaCancelada(const QString &pIddt, const QString &pNart)
{
    Recordset rs;
    if (!baseItem().GetRs(
            QStringLiteral("SELECT SUM(QDCNAPU) FROM DCN WHERE IDCN = ? AND NDCNART = ?"),
            {pIddt, pNart}, rs))
        return Value();
    return rs.value(0);
}

// Overwrites only the FOB total. Freight and insurance of the header, and the items' shares of
// them, are not worked out again here.
bool GrabaFobDdt(const QString &pIddt, const Decimal &pTotal)
{
    return baseItem().ExecuteSQL(QStringLiteral("UPDATE DDT SET MDDTFOB = ? WHERE IDDT = ?"),
                                 {pTotal, pIddt});
}

bool SubregimenSinControl(const QString &pIsta)
{
    Recordset rs;
    // Only the existence of the row counts: a subregime that PTR holds under another CTPT answers
    // False.
    return baseItem().GetRs(
        QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CPTRNAT = ? AND CTPT = 'SINCTRL'"),
        {pIsta}, rs);
}

} // namespace PostItemDb
