// The post-shipment's declaration benefits, DDT results and the application lines put back.
#include "PostCaratulaDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

#include <QStringList>

namespace PostCaratulaDb {
namespace {

CDataBase &db()
{
    return Inicio::baseDeDatos();
}

// A null QString is bound as an empty text, so these columns receive "" whether the caller's
// string was null or just empty.
Value texto(const QString &v)
{
    return Value(v.isNull() ? QStringLiteral("") : v);
}

} // namespace

void BorraBNC(const QString &pIddt)
{
    db().Execute(QStringLiteral("DELETE FROM BNC WHERE IBNC = ?"), {pIddt});
}

// A plain insert that does not look for an earlier row of the same code; call BorraBNC first when
// the benefits are being replaced.
void AgregaBNC(const QString &pIddt, const QString &pCodigo, const Decimal &pMonto,
               const Decimal &pBase, const Decimal &pCoeficiente)
{
    db().Execute(QStringLiteral("INSERT INTO BNC (IBNC, CBNCTAX, MBNC, MBNCBAS, MBNCCOEFIC) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {Value(pIddt), texto(pCodigo), Value(pMonto), Value(pBase),
                  Value(pCoeficiente)});
}

bool GrabaResultadosDDT(const QString &pIddt, const QString &pCanal, const QString &pRegla,
                        const QString &pTextos)
{
    // Execute gives the number of rows changed, and zero means that no DDT row has this IDDT.
    return db().Execute(QStringLiteral("UPDATE DDT SET CDDTCIRCAR = ?, CDDTREGLA = ?, "
                                       "LDDTTXT = ? WHERE IDDT = ?"),
                        {texto(pCanal), texto(pRegla), texto(pTextos), Value(pIddt)}) > 0;
}

// Deletion uses pIddt, but the inserted rows keep the ILIQ held in the snapshot, so both must
// belong to the same declaration. No transaction is opened here: if an insert fails, only the
// caller's rollback brings the deleted rows back.
void RestauraAPT(const QString &pIddt, Recordset &pSnapshot)
{
    db().Execute(QStringLiteral("DELETE FROM APT WHERE ILIQ = ?"), {pIddt});
    // An empty snapshot means the declaration had no APT rows, so the deletion alone restores that
    // state.
    if (pSnapshot.recordCount() == 0)
        return;
    // The column names are the snapshot's own, read from the APT table itself.
    QStringList columnas, marcas;
    // One placeholder goes with each column: fields A and B give "INSERT INTO APT (A, B) VALUES
    // (?, ?)". The values below are taken by the same index, which keeps them under their names.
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
