/*
 * Stores and reads back an item's tariff results with bound SQL. The LQA and BNF writers compute
 * the row's check value from the same struct they store and put it in the same INSERT, so row and
 * check value are written together. No writer opens a transaction itself: a caller that needs
 * several rows kept or dropped together passes the calls as the body of EnUnaTransaccion. The
 * complementary-data writers replace an existing row where they find one, while the others add a
 * row on each call.
 */
#include "AraCallResultadosDb.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace AraCallResultadosDb {

namespace {

// The fixed leading value of the LQA and BNF row checks.
constexpr int SemillaControlLiquidacion = 7;

// Texts are stored as they are held: an empty one is the empty text, never a Null.
Value texto(const QString &value)
{
    // A default-constructed QString is null, not merely empty, as an unset motivo is, so it is
    // swapped for an empty text before it is bound or enters a check value.
    return Value(value.isNull() ? QStringLiteral("") : value);
}

Value redondeado(const Decimal &value)
{
    // Used for the LQA amounts alone; AgregaBNF binds its amounts unrounded.
    return Value(value.rounded(2));
}

} // namespace

// Takes the amounts at full precision and an absent motive as empty text, not as the stored
// "NULO". montoBoc is not among the inputs, so changing it leaves the check value as it was. Any
// change to this list changes the values of rows written afterwards.
qint16 ControlLQA(const QString &pIddt, const QString &pNart, const FilaLQA &pFila)
{
    return BCompartido::CalculaChecksum({Value(SemillaControlLiquidacion), Value(pIddt),
                                         Value(pNart), texto(pFila.codigo), texto(pFila.tipo),
                                         texto(pFila.motivo), Value(pFila.monto),
                                         Value(pFila.base), Value(pFila.coeficiente)});
}

// A benefit has no type or motive, so its list is shorter than the LQA one and the two functions
// are not interchangeable.
qint16 ControlBNF(const QString &pIddt, const QString &pNart, const FilaBNF &pFila)
{
    return BCompartido::CalculaChecksum({Value(SemillaControlLiquidacion), Value(pIddt),
                                         Value(pNart), texto(pFila.codigo), Value(pFila.monto),
                                         Value(pFila.base), Value(pFila.coeficiente)});
}

// The body must report failure by throwing: a normal return commits, whatever the body did or
// skipped.
void EnUnaTransaccion(const std::function<void()> &pBody)
{
    CDataBase &db = Inicio::baseDeDatos();
    db.BeginTrans();
    try {
        pBody();
    } catch (...) {
        // A rollback that throws would replace the exception being handled, so its own error is
        // swallowed here.
        try {
            db.RollBackTrans();
        } catch (...) {
            // The failure of the work is the one to report.
        }
        // The inner handler has ended by now, so this rethrows the body's exception with its type
        // intact, after the rollback attempt.
        throw;
    }
    // Reached only when the body returned normally, since the handler above always rethrows.
    db.CommitTrans();
}

// The check value comes from pFila itself, not from the rounded parameters: a coefficient of
// 3.14159 is stored as 3.14 while 3.14159 enters ControlLQA.
void AgregaLQA(const QString &pIddt, const QString &pNart, const FilaLQA &pFila)
{
    Inicio::baseDeDatos().Execute(
        QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, "
                       "QLQACOEFIC, CLQAMOTGAR, CLQA_) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Value(pIddt), Value(pNart), texto(pFila.codigo), texto(pFila.tipo),
         redondeado(pFila.monto), redondeado(pFila.montoBoc), redondeado(pFila.base),
         redondeado(pFila.coeficiente),
         Value(pFila.motivo.isEmpty() ? QStringLiteral("NULO") : pFila.motivo),
         Value(int(ControlLQA(pIddt, pNart, pFila)))});
}

void AgregaBNF(const QString &pIddt, const QString &pNart, const FilaBNF &pFila)
{
    Inicio::baseDeDatos().Execute(
        QStringLiteral("INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF, MBNFBAS, MBNFCOEFIC, CBNF_) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {Value(pIddt), Value(pNart), texto(pFila.codigo), Value(pFila.monto), Value(pFila.base),
         Value(pFila.coeficiente), Value(int(ControlBNF(pIddt, pNart, pFila)))});
}

// There is no lookup first, so a second call for the same document attempts a second row; a caller
// that stores an item again must deal with the earlier rows itself.
void AgregaDVD(const QString &pIddt, const QString &pNart, const QString &pDoc,
               const QString &pReferencia, const QString &pPresentado)
{
    Inicio::baseDeDatos().Execute(
        QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC, CDVDPRSDOC) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {Value(pIddt), Value(pNart), texto(pDoc), texto(pReferencia), texto(pPresentado)});
}

// The query has no ORDER BY, so callers cannot count on the order of the concepts. The same holds
// for the two reads below.
bool LeeLQA(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM LQA WHERE ILIQ = ? AND NART = ?"),
        {Value(pIddt), Value(pNart)}, pRs);
}

bool LeeBNF(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM BNF WHERE IBNF = ? AND NART = ?"),
        {Value(pIddt), Value(pNart)}, pRs);
}

bool LeeDVD(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM DVD WHERE IDVD = ? AND NART = ?"),
        {Value(pIddt), Value(pNart)}, pRs);
}

// The lookup accepts a declaration-level row, and the item number read from it steers the UPDATE.
// With item 0003 and only a 0000 row for the code, the 0000 row takes the new value and no 0003
// row is added.
void GrabaCplDato(const QString &pIddt, const QString &pNart, const QString &pCodigo,
                  const QString &pValor)
{
    CDataBase &db = Inicio::baseDeDatos();
    Recordset rs;
    if (!db.GetRs(QStringLiteral("SELECT NART FROM CPL WHERE ICPL = ? AND (NART = ? OR "
                                 "NART = '0000') AND CCPL = ?"),
                  {Value(pIddt), Value(pNart), texto(pCodigo)}, rs)) {
        // Only when neither level holds the code is a row added, and it goes under the item, not
        // under 0000.
        db.Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) "
                                  "VALUES (?, ?, ?, 'D', ?)"),
                   {Value(pIddt), Value(pNart), texto(pCodigo), texto(pValor)});
        return;
    }
    // The first row found: the item's own or the declaration-level one.
    db.Execute(QStringLiteral("UPDATE CPL SET CCPL = ?, ICPLDIF = 'D', MCPL = ? "
                              "WHERE ICPL = ? AND NART = ? AND CCPL = ?"),
               {texto(pCodigo), texto(pValor), Value(pIddt), rs.value(QStringLiteral("NART")),
                texto(pCodigo)});
}

// Unlike GrabaCplDato, this does not fall back to the declaration-level row, so a suffix for item
// 0003 leaves a 0000 row of the same code untouched.
void GrabaCplSufijo(const QString &pIddt, const QString &pNart, const QString &pCodigo,
                    const QString &pValor)
{
    CDataBase &db = Inicio::baseDeDatos();
    // The count of changed rows replaces a prior SELECT. The WHERE does not look at ICPLDIF, so an
    // item row of this code held as "D" is turned into an "S" row.
    if (db.Execute(QStringLiteral("UPDATE CPL SET ICPLDIF = 'S', MCPL = ? "
                                  "WHERE ICPL = ? AND NART = ? AND CCPL = ?"),
                   {texto(pValor), Value(pIddt), Value(pNart), texto(pCodigo)}) > 0)
        return;
    db.Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) "
                              "VALUES (?, ?, ?, 'S', ?)"),
               {Value(pIddt), Value(pNart), texto(pCodigo), texto(pValor)});
}

void AgregaMAPL(const QString &pIddt, const QString &pNart, qint16 pModelo,
                const QString &pMotivo)
{
    Inicio::baseDeDatos().Execute(
        QStringLiteral("INSERT INTO MAPL (iddt, NART, CMOD, CMOT) VALUES (?, ?, ?, ?)"),
        {Value(pIddt), Value(pNart), Value(int(pModelo)), texto(pMotivo)});
}

} // namespace AraCallResultadosDb
