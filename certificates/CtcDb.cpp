// The local tables of the certificates that await registration.
#include "CtcDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace CtcDb {
namespace {

// Fails with error 91 when no database is open, before a null pointer could be dereferenced.
CDataBase &base()
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("Zel"));
    return *Inicio::gDataBase;
}

QString texto(const Recordset &rs, const char *campo)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(campo)));
}

Decimal numero(const Recordset &rs, const char *campo)
{
    return UtilFnc::LeeCampoDecimal(rs.value(QString::fromLatin1(campo)));
}

// A text the form leaves empty is stored empty, never null, as the wire sends it.
Value valorTexto(const QString &t)
{
    return Value(t);
}

} // namespace

// False covers both an unknown number and one held under another declarant, and pCtc is then left
// untouched.
bool LeeCertificado(int pKieti, const QString &pAgr, Certificado &pCtc)
{
    Recordset rs;
    if (!base().GetRs(QStringLiteral("SELECT * FROM KETI WHERE KIETI = ? AND KCETIAGR = ?"),
                      {pKieti, pAgr}, rs))
        return false;
    pCtc.kieti = pKieti;
    pCtc.agr = texto(rs, "KCETIAGR");
    pCtc.impexp = texto(rs, "KCETIIMPEXP");
    pCtc.ncm = texto(rs, "KCETINCM");
    pCtc.clase = texto(rs, "KCETICLASE");
    pCtc.univta = texto(rs, "KCETIUNIVTA");
    pCtc.qunivta = numero(rs, "KQETIUNIVTA");
    pCtc.ditr = texto(rs, "KCETIDITR");
    pCtc.dtcn = texto(rs, "KCETDTCN");
    return true;
}

// Lines are selected by certificate number alone, since the declarant is matched in
// LeeCertificado. A certificate without lines gives an empty list.
QList<Insumo> LeeInsumos(int pKieti)
{
    QList<Insumo> insumos;
    Recordset rs;
    if (!base().GetRs(QStringLiteral("SELECT * FROM KIIM WHERE KIETI = ? ORDER BY KNIIMORDEN"),
                      {pKieti}, rs))
        return insumos;
    for (; !rs.eof(); rs.moveNext())
        insumos.append({int(UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("KNIIMORDEN")))
                                .toLongLong()),
                        texto(rs, "KCIIMNCM"), texto(rs, "KCIIMUMM"), numero(rs, "KQIIMUMM"),
                        numero(rs, "KNIIMMERMA"), numero(rs, "KNIIMRESID")});
    return insumos;
}

// Looks across all declarants, because GrabaCertificado refuses a number that belongs to someone
// else.
bool NumeroOcupado(int pKieti)
{
    Recordset rs;
    return base().GetRs(QStringLiteral("SELECT KIETI FROM KETI WHERE KIETI = ?"), {pKieti}, rs);
}

// Saving replaces the whole certificate: the old header and lines are deleted and the new ones
// inserted in one transaction. The commit is the last step, so an error on the way leaves before
// anything is committed.
void GrabaCertificado(const Certificado &pCtc, const QList<Insumo> &pInsumos)
{
    CDataBase &db = base();
    Transaction transaccion(db);
    Recordset rs;
    // A number not yet stored skips the ownership test and becomes a new certificate. Declarants
    // that differ only in upper and lower case count as the same one.
    if (db.GetRs(QStringLiteral("SELECT KCETIAGR FROM KETI WHERE KIETI = ?"), {pCtc.kieti}, rs) &&
        texto(rs, "KCETIAGR").compare(pCtc.agr, Qt::CaseInsensitive) != 0)
        throw ZelError(-9999,
                       QStringLiteral("El certificado provisorio %1 pertenece a otro declarante")
                           .arg(pCtc.kieti),
                       QStringLiteral("CtcDb.GrabaCertificado"));
    // Closed before the deletes touch the table it was reading.
    rs.close();
    // Lines go before their header, and the inserts below run the other way round, so no line is
    // ever stored without its header.
    db.Execute(QStringLiteral("DELETE FROM KIIM WHERE KIETI = ?"), {pCtc.kieti});
    db.Execute(QStringLiteral("DELETE FROM KETI WHERE KIETI = ?"), {pCtc.kieti});
    db.Execute(QStringLiteral("INSERT INTO KETI (KIETI, KCETIAGR, KCETIIMPEXP, KCETINCM, "
                              "KCETICLASE, KCETIUNIVTA, KQETIUNIVTA, KCETIDITR, KCETDTCN) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {pCtc.kieti, valorTexto(pCtc.agr), valorTexto(pCtc.impexp), valorTexto(pCtc.ncm),
                valorTexto(pCtc.clase), valorTexto(pCtc.univta), pCtc.qunivta,
                valorTexto(pCtc.ditr), valorTexto(pCtc.dtcn)});
    // Lines are renumbered from 1 in list order, whatever order number they arrived with: 2, 5 and
    // 9 are stored as 1, 2 and 3. The counter is raised once per line, inside the parameter list.
    int orden = 0;
    for (const Insumo &i : pInsumos)
        db.Execute(QStringLiteral("INSERT INTO KIIM (KIETI, KNIIMORDEN, KCIIMNCM, KCIIMUMM, "
                                  "KQIIMUMM, KNIIMMERMA, KNIIMRESID) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {pCtc.kieti, ++orden, valorTexto(i.ncm), valorTexto(i.umm), i.cantidad,
                    i.merma, i.resid});
    transaccion.commit();
}

// The delete on KIIM filters by number only, so the declarant has to be matched on KETI first.
// Without a match the method returns quietly, having deleted nothing.
void BorraCertificado(int pKieti, const QString &pAgr)
{
    CDataBase &db = base();
    Transaction transaccion(db);
    Recordset rs;
    if (!db.GetRs(QStringLiteral("SELECT KIETI FROM KETI WHERE KIETI = ? AND KCETIAGR = ?"),
                  {pKieti, pAgr}, rs))
        return;
    rs.close();
    db.Execute(QStringLiteral("DELETE FROM KIIM WHERE KIETI = ?"), {pKieti});
    db.Execute(QStringLiteral("DELETE FROM KETI WHERE KIETI = ? AND KCETIAGR = ?"),
               {pKieti, pAgr});
    transaccion.commit();
}

// Gives only the statement; the caller must bind the declarant to its single placeholder. Rows
// come in ascending certificate number.
QString ListaCertificadosSql()
{
    return QStringLiteral("SELECT KIETI, KCETIIMPEXP, KCETICLASE, KCETINCM FROM KETI "
                          "WHERE KCETIAGR = ? ORDER BY KIETI");
}

} // namespace CtcDb
