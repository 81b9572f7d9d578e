/*
 * Stores and reads back the results of a budget run, mostly for one item of a declaration. LQA and
 * BNF rows are plain inserts, so the matching Borra function has to run first when a run replaces
 * an earlier one; each new row carries a control number worked out from its own key and values.
 * The item's other results go into its existing ART row by an update. No transaction is opened
 * here, so a caller that needs these steps to succeed or fail together must hold one around them.
 */
#include "PostPresupDb.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

namespace PostPresupDb {

namespace {

// The fixed leading value of this form's LQA and BNF row checks.
constexpr int SemillaControl = 8;

// Used both for the stored values and for the control numbers, so a null QString counts as an
// empty text in both.
Value texto(const QString &value)
{
    return Value(value.isNull() ? QStringLiteral("") : value);
}

Value redondeado(const Decimal &value)
{
    return Value(value.rounded(2));
}

CDataBase &db()
{
    return Inicio::baseDeDatos();
}

// The SQL must have exactly two placeholders, declaration first and item second, whatever the
// table calls those columns.
bool lee(const QString &sql, const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return db().GetRs(sql, {Value(pIddt), Value(pNart)}, pRs);
}

} // namespace

// Both the values and their order make up the number, so changing either gives new rows a
// different control from those already stored. The amounts go in as the caller gave them, before
// AgregaLQA rounds them, and an empty reason goes in as an empty text and not as "NULO". montoBoc
// takes no part.
qint16 ControlLQA(const QString &pIddt, const QString &pNart, const FilaLQA &pFila)
{
    return BCompartido::CalculaChecksum({Value(SemillaControl), Value(pIddt), Value(pNart),
                                         texto(pFila.codigo), texto(pFila.tipo),
                                         texto(pFila.motivo), Value(pFila.monto),
                                         Value(pFila.base), Value(pFila.coeficiente)});
}

// Same seed and key as ControlLQA, but with only the code and the three amounts after them, seven
// values in all.
qint16 ControlBNF(const QString &pIddt, const QString &pNart, const FilaBNF &pFila)
{
    return BCompartido::CalculaChecksum({Value(SemillaControl), Value(pIddt), Value(pNart),
                                         texto(pFila.codigo), Value(pFila.monto),
                                         Value(pFila.base), Value(pFila.coeficiente)});
}

void BorraLQA(const QString &pIddt, const QString &pNart)
{
    db().Execute(QStringLiteral("DELETE FROM LQA WHERE ILIQ = ? AND NART = ?"), {pIddt, pNart});
}

void BorraBNF(const QString &pIddt, const QString &pNart)
{
    db().Execute(QStringLiteral("DELETE FROM BNF WHERE IBNF = ? AND NART = ?"), {pIddt, pNart});
}

// Amounts and coefficient are stored with two decimals, so 10.456 goes in as 10.46. CLQAMOTGAR
// does not get an empty text: a row without a reason stores the word "NULO".
void AgregaLQA(const QString &pIddt, const QString &pNart, const FilaLQA &pFila)
{
    db().Execute(
        QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, "
                       "QLQACOEFIC, CLQAMOTGAR, CLQA_) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Value(pIddt), Value(pNart), texto(pFila.codigo), texto(pFila.tipo),
         redondeado(pFila.monto), redondeado(pFila.montoBoc), redondeado(pFila.base),
         redondeado(pFila.coeficiente),
         Value(pFila.motivo.isEmpty() ? QStringLiteral("NULO") : pFila.motivo),
         Value(int(ControlLQA(pIddt, pNart, pFila)))});
}

// Unlike AgregaLQA, nothing is rounded: the amounts are stored just as they enter the control
// number.
void AgregaBNF(const QString &pIddt, const QString &pNart, const FilaBNF &pFila)
{
    db().Execute(QStringLiteral("INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF, MBNFBAS, MBNFCOEFIC, "
                                "CBNF_) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {Value(pIddt), Value(pNart), texto(pFila.codigo), Value(pFila.monto),
                  Value(pFila.base), Value(pFila.coeficiente),
                  Value(int(ControlBNF(pIddt, pNart, pFila)))});
}

// A row under item '0000' answers for any item of the declaration, so True does not mean that this
// item has a row of its own.
bool ExisteCpl(const QString &pIddt, const QString &pNart, const QString &pCodigo)
{
    Recordset rs;
    return db().GetRs(QStringLiteral("SELECT NART FROM CPL WHERE ICPL = ? AND (NART = ? OR "
                                     "NART = '0000') AND CCPL = ?"),
                      {Value(pIddt), Value(pNart), texto(pCodigo)}, rs);
}

// Does not look for an existing row; ask ExisteCpl first to avoid a second one. pDif is bound as
// it comes, without the change from null to empty text that pCodigo and pValor get.
void AgregaCpl(const QString &pIddt, const QString &pNart, const QString &pCodigo,
               const QString &pDif, const QString &pValor)
{
    db().Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {Value(pIddt), Value(pNart), texto(pCodigo), Value(pDif), texto(pValor)});
}

bool LeeItem(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return lee(QStringLiteral("SELECT MARTFOB, QARTUNTDCL FROM ART WHERE IDDT = ? AND NART = ?"),
               pIddt, pNart, pRs);
}

// Builds the statement and its values side by side, because the placeholders are matched by
// position. With unitario but no cartpro there are seven fixed values, MARTUNITAR is the eighth,
// and the key takes the ninth and tenth.
void GrabaResultadosArt(const QString &pIddt, const QString &pNart, const ResultadosArt &pArt)
{
    QString sql = QStringLiteral("UPDATE ART SET CARTNORMA = ?, CARTCIRVIS = ?, CARTREGLA = ?, "
                                 "CARTVERIF = ?, MARTBASDIV = ?, MARTBASIMP = ?, MARTVALDE = ?");
    // The order must follow the SET list above. An absent valde is written as Null, which clears
    // any earlier MARTVALDE.
    QList<Value> params{texto(pArt.norma), texto(pArt.canal), texto(pArt.regla),
                        texto(pArt.verif), Value(pArt.basDiv), Value(pArt.basImp),
                        pArt.valde ? Value(*pArt.valde) : Value::null()};
    // An absent cartpro or unitario leaves its column out of the update, so the stored value
    // stays, unlike valde.
    if (pArt.cartpro) {
        sql += QStringLiteral(", CARTPRO = ?");
        params << texto(*pArt.cartpro);
    }
    if (pArt.unitario) {
        sql += QStringLiteral(", MARTUNITAR = ?");
        params << Value(*pArt.unitario);
    }
    // The condition comes after the optional columns, so its two values must be added last.
    sql += QStringLiteral(" WHERE IDDT = ? AND NART = ?");
    params << Value(pIddt) << Value(pNart);
    db().Execute(sql, params);
}

void BorraMarcas(const QString &pIddt, const QString &pNart)
{
    db().Execute(QStringLiteral("DELETE FROM MRK WHERE IDDT = ? AND NART = ?"), {pIddt, pNart});
}

void BorraReglas(const QString &pIddt, const QString &pNart)
{
    db().Execute(QStringLiteral("DELETE FROM RGD WHERE IDDT = ? AND NART = ?"), {pIddt, pNart});
}

void BorraMensajes(const QString &pIddt, const QString &pNart)
{
    db().Execute(QStringLiteral("DELETE FROM LMSG WHERE IDDT = ? AND NART = ?"), {pIddt, pNart});
}

bool LeeLQA(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return lee(QStringLiteral("SELECT * FROM LQA WHERE ILIQ = ? AND NART = ?"), pIddt, pNart, pRs);
}

bool LeeBNF(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return lee(QStringLiteral("SELECT * FROM BNF WHERE IBNF = ? AND NART = ?"), pIddt, pNart, pRs);
}

bool LeeDVD(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return lee(QStringLiteral("SELECT * FROM DVD WHERE IDVD = ? AND NART = ?"), pIddt, pNart, pRs);
}

// DCN has its own names for the key columns, IDCN and NDCNART, but the values are the same
// declaration and item.
bool LeeCancelaciones(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return lee(QStringLiteral("SELECT * FROM DCN WHERE IDCN = ? AND NDCNART = ?"), pIddt, pNart,
               pRs);
}

void GrabaEstadoGeneral(const QString &pIddt, const QString &pEstado)
{
    // Zero rows changed means that the declaration does not exist. That is raised as an error, so
    // the caller cannot go on as if the state had been saved.
    if (db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = ? WHERE IDDT = ?"),
                     {pEstado, pIddt}) == 0)
        throw ZelError::domain(
            QStringLiteral("No se encuentra la declaración %1 para grabar su estado.").arg(pIddt),
            QStringLiteral("PostPresupDb.GrabaEstadoGeneral"));
}

// Asks about the whole declaration: a DCM row of any item is enough.
bool HayLineasPac(const QString &pIddt)
{
    Recordset rs;
    return db().GetRs(QStringLiteral("SELECT NART FROM DCM WHERE IDDT = ?"), {Value(pIddt)}, rs);
}

} // namespace PostPresupDb
