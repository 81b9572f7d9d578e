// The payment (LPP) and guarantee (LGP) lines of the general budget.
#include "BPresGralDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "ZelError.h"

namespace BPresGralDb {

namespace {

// A shown amount back to its number, under the program's own "#,##0.00" convention.
Decimal importe(const QString &mostrado, const char *procedimiento)
{
    const std::optional<Decimal> v = Decimal::parseLocale(mostrado);
    if (!v || mostrado.trimmed().isEmpty())
        throw ZelError(13,
                       QStringLiteral("No coinciden los tipos: el importe \"%1\" no es un número")
                           .arg(mostrado),
                       QString::fromLatin1(procedimiento));
    return *v;
}

// The rows of the identifier in the table give way to the new ones, all or nothing.
void reemplaza(const QString &pIddt, const QString &tabla, const QString &insert,
               const QList<QList<Value>> &filas)
{
    CDataBase &db = Inicio::baseDeDatos();
    Transaction tx(db);
    db.Execute(QStringLiteral("DELETE FROM %1 WHERE IDDT = ?").arg(tabla), {pIddt});
    for (const QList<Value> &fila : filas)
        db.Execute(insert, fila);
    tx.commit();
}

} // namespace

void GrabaLPP(const QString &pIddt, const QList<LineaPago> &pLineas)
{
    // Every amount is read before anything is deleted: a bad one changes nothing.
    QList<QList<Value>> filas;
    for (const LineaPago &l : pLineas)
        filas.append({pIddt, l.exe, l.tipcta, l.mdpago, l.bol,
                      importe(l.impPag, "BPresGralDb.GrabaLPP"),
                      importe(l.impCon, "BPresGralDb.GrabaLPP")});
    reemplaza(pIddt, QStringLiteral("LPP"),
              QStringLiteral("INSERT INTO LPP (IDDT, CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, "
                             "MLPPIMPPAG, MLPPIMPCON) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              filas);
}

void GrabaLGP(const QString &pIddt, const QList<LineaGarantia> &pLineas)
{
    QList<QList<Value>> filas;
    for (const LineaGarantia &l : pLineas)
        filas.append({pIddt, l.gar, l.mot, importe(l.impGar, "BPresGralDb.GrabaLGP")});
    reemplaza(pIddt, QStringLiteral("LGP"),
              QStringLiteral("INSERT INTO LGP (IDDT, CLGPGAR, CLGPMOT, MLGPIMPGAR) "
                             "VALUES (?, ?, ?, ?)"),
              filas);
}

void BorraLineasPago(const QString &pIddt)
{
    CDataBase &db = Inicio::baseDeDatos();
    Transaction tx(db);
    db.Execute(QStringLiteral("DELETE FROM LPP WHERE IDDT = ?"), {pIddt});
    db.Execute(QStringLiteral("DELETE FROM LCF WHERE IDDT = ?"), {pIddt});
    db.Execute(QStringLiteral("DELETE FROM LGP WHERE IDDT = ?"), {pIddt});
    tx.commit();
}

} // namespace BPresGralDb
