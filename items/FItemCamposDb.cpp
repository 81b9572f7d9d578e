// The SQL of the item form's coded fields.
#include "FItemCamposDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace {

// Two text columns of every row of a query on a reference table valid at the operation date.
QVector<QStringList> filasVigentes(const QString &descripcion, const QString &codigo,
                                   const QString &tabla, const QString &desde, const QString &hasta)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha;
    const QString hoy = db.DBDate(fecha);
    Recordset rs;
    // The start date is included and the end date is not: a row running from 1 March to 1 June is
    // listed from 1 March to 31 May. Names of tables and columns cannot be bound, so they are put
    // into the text; the callers pass literals.
    db.GetRs(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 <= %6 AND %5 > %6 ORDER BY %1")
                 .arg(descripcion, codigo, tabla, desde, hasta, hoy),
             rs);
    QVector<QStringList> filas;
    // Each row is {description, code}, the order in which AcCartpayori_ListRequest takes at(0) and
    // at(1).
    for (; !rs.eof(); rs.moveNext())
        filas.append({UtilFnc::LeeCampoTexto(rs.value(descripcion)),
                      UtilFnc::LeeCampoTexto(rs.value(codigo))});
    rs.close();
    return filas;
}

} // namespace

namespace FItemCamposDb {

QString SqlListaEstados()
{
    return QStringLiteral("SELECT LDESCRI, CESTCOD FROM EST");
}

QString SqlListaAcuerdos()
{
    // The caller has to bind one value, the nomenclature, to the placeholder.
    return QStringLiteral("SELECT DESCLISTA, CODLISTA FROM LST WHERE INDNALGAT = ?");
}

QVector<QStringList> Paises()
{
    return filasVigentes(QStringLiteral("LPAYABR"), QStringLiteral("CPAY"), QStringLiteral("PAY"),
                         QStringLiteral("DPAYEFF"), QStringLiteral("DPAYFIN"));
}

QVector<QStringList> Provincias()
{
    return filasVigentes(QStringLiteral("LPRV"), QStringLiteral("CPRV"), QStringLiteral("PRV"),
                         QStringLiteral("DPRVEFF"), QStringLiteral("DPRVFIN"));
}

// On success the row is read from pRs by the caller, who also closes it, as AcCartuntdcl_Validate
// does.
bool LeeNox(const QString &pTipoItem, Recordset &pRs)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    return db.ValidaRefCompuestos(QStringLiteral("NOX"), QStringLiteral("ISTA"),
                                  Constantes::gIstaActual, QStringLiteral("CARTTYP"), pTipoItem,
                                  fecha, QStringLiteral("DNOXEFF"), QStringLiteral("DNOXFIN"), pRs);
}

bool LeeCanDdt(const QString &pTipoItem, QString &pCanDdt)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha;
    const QString hoy = db.DBDate(fecha);
    Recordset rs;
    db.GetRs(QStringLiteral("SELECT CSTRCANDDT FROM STR WHERE ISTA = ? AND CSTRTYPART = ? "
                            "AND DSTREFF <= %1 AND DSTRFIN > %1")
                 .arg(hoy),
             {Constantes::gIstaActual, pTipoItem}, rs);
    // Taken before the recordset is closed, since the answer depends on its position. Only the
    // first row counts; with no row pCanDdt keeps what the caller had in it.
    const bool hay = !rs.eof();
    if (hay)
        pCanDdt = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSTRCANDDT")));
    rs.close();
    return hay;
}

} // namespace FItemCamposDb
