// The post-shipment's declaration-level results and its general budget's state.
#include "PostCaratulaDb.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

#include <QStringList>

namespace PostCaratulaDb {
namespace {

const QString Caratula = QStringLiteral("0000");
// The leading value of the row check of the declaration's liquidation rows.
constexpr int SemillaControl = 8;

CDataBase &db()
{
    return Inicio::baseDeDatos();
}

Value texto(const QString &v)
{
    return Value(v.isNull() ? QStringLiteral("") : v);
}

} // namespace

void EnUnaTransaccion(const std::function<void()> &pBody)
{
    CDataBase &base = db();
    base.BeginTrans();
    try {
        pBody();
    } catch (...) {
        try {
            base.RollBackTrans();
        } catch (...) {
            // The failure of the work is the one to report.
        }
        throw;
    }
    base.CommitTrans();
}

qint16 ControlLQA(const QString &pIddt, const FilaLiquidacion &pFila)
{
    return BCompartido::CalculaChecksum({Value(SemillaControl), Value(pIddt), Value(Caratula),
                                         texto(pFila.codigo), texto(pFila.tipo),
                                         texto(pFila.motivo), Value(pFila.monto),
                                         Value(pFila.base), Value(pFila.coeficiente)});
}

void BorraLQA(const QString &pIddt)
{
    db().Execute(QStringLiteral("DELETE FROM LQA WHERE ILIQ = ? AND NART = ?"),
                 {pIddt, Caratula});
}

void AgregaLQA(const QString &pIddt, const FilaLiquidacion &pFila)
{
    db().Execute(
        QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, "
                       "QLQACOEFIC, CLQAMOTGAR, CLQA_) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Value(pIddt), Value(Caratula), texto(pFila.codigo), texto(pFila.tipo),
         Value(pFila.monto.rounded(2)), Value(pFila.montoBoc.rounded(2)),
         Value(pFila.base.rounded(2)), Value(pFila.coeficiente.rounded(2)),
         Value(pFila.motivo.isEmpty() ? QStringLiteral("NULO") : pFila.motivo),
         Value(int(ControlLQA(pIddt, pFila)))});
}

void BorraBNC(const QString &pIddt)
{
    db().Execute(QStringLiteral("DELETE FROM BNC WHERE IBNC = ?"), {pIddt});
}

void AgregaBNC(const QString &pIddt, const QString &pCodigo, const Decimal &pMonto,
               const Decimal &pBase, const Decimal &pCoeficiente)
{
    db().Execute(QStringLiteral("INSERT INTO BNC (IBNC, CBNCTAX, MBNC, MBNCBAS, MBNCCOEFIC) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {Value(pIddt), texto(pCodigo), Value(pMonto), Value(pBase),
                  Value(pCoeficiente)});
}

bool ExisteCPL(const QString &pIddt, const QString &pCodigo)
{
    Recordset rs;
    return db().GetRs(
        QStringLiteral("SELECT CCPL FROM CPL WHERE ICPL = ? AND NART = ? AND CCPL = ?"),
        {pIddt, Caratula, texto(pCodigo)}, rs);
}

void AgregaCPL(const QString &pIddt, const QString &pCodigo, const QString &pDif,
               const QString &pValor)
{
    db().Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {Value(pIddt), Value(Caratula), texto(pCodigo), Value(pDif), texto(pValor)});
}

bool GrabaResultadosDDT(const QString &pIddt, const QString &pCanal, const QString &pRegla,
                        const QString &pTextos)
{
    return db().Execute(QStringLiteral("UPDATE DDT SET CDDTCIRCAR = ?, CDDTREGLA = ?, "
                                       "LDDTTXT = ? WHERE IDDT = ?"),
                        {texto(pCanal), texto(pRegla), texto(pTextos), Value(pIddt)}) > 0;
}

void BorraMRK(const QString &pIddt)
{
    db().Execute(QStringLiteral("DELETE FROM MRK WHERE IDDT = ? AND NART = ?"),
                 {pIddt, Caratula});
}

void BorraRGD(const QString &pIddt)
{
    db().Execute(QStringLiteral("DELETE FROM RGD WHERE IDDT = ? AND NART = ?"),
                 {pIddt, Caratula});
}

void BorraLMSG(const QString &pIddt)
{
    db().Execute(QStringLiteral("DELETE FROM LMSG WHERE IDDT = ? AND NART = ?"),
                 {pIddt, Caratula});
}

void GrabaEstadoPresupGral(const QString &pIddt, const QString &pEstado)
{
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = ? WHERE IDDT = ?"),
                 {texto(pEstado), pIddt});
}

void RestauraAPT(const QString &pIddt, Recordset &pSnapshot)
{
    db().Execute(QStringLiteral("DELETE FROM APT WHERE ILIQ = ?"), {pIddt});
    if (pSnapshot.recordCount() == 0)
        return;
    // The column names are the snapshot's own, taken from the APT table itself.
    QStringList columnas, marcas;
    for (int c = 0; c < pSnapshot.fieldCount(); ++c) {
        columnas << pSnapshot.fieldInfo(c).name;
        marcas << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO APT (%1) VALUES (%2)")
                            .arg(columnas.join(QStringLiteral(", ")),
                                 marcas.join(QStringLiteral(", ")));
    for (pSnapshot.moveFirst(); !pSnapshot.eof(); pSnapshot.moveNext()) {
        QList<Value> valores;
        for (int c = 0; c < pSnapshot.fieldCount(); ++c)
            valores << pSnapshot.value(c);
        db().Execute(sql, valores);
    }
    pSnapshot.moveFirst();
}

} // namespace PostCaratulaDb
