// The reference look-ups of the cash-guarantee form.
#include "ConstitGtiasDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace ConstitGtiasDb {

// Answers the form's reference questions by asking the database for rows valid at its operation
// date. Each function opens its own recordset and treats a failed look-up and an empty result
// alike, as no match. The caller therefore gets nullopt, false, an empty list or an empty string,
// and cannot tell the two cases apart.
std::optional<ParMotivo> ParTipoMotivo(const QString &pTipo, const QString &pMotivo)
{
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("ConstitGtiasDb"));
    QString fecha = db.OperDate();
    Recordset rs;
    // The eof test must come before the field is read. A pair whose code is blank still returns a
    // ParMotivo, unlike a pair that does not exist.
    if (!db.ValidaRefCompuestos(QStringLiteral("CMT"), QStringLiteral("CCMTMOT"), pMotivo,
                                QStringLiteral("CCMTTIP"), pTipo, fecha, QStringLiteral("DCMTEFF"),
                                QStringLiteral("DCMTFIN"), rs) ||
        rs.eof())
        return std::nullopt;
    return ParMotivo{UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("tcmtreq")))};
}

// Only the existence of a row counts here; none of its fields is read.
bool ParTipoMoneda(const QString &pTipo, const QString &pMoneda)
{
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("ConstitGtiasDb"));
    QString fecha = db.OperDate();
    Recordset rs;
    return db.ValidaRefCompuestos(QStringLiteral("CTM"), QStringLiteral("CCTM"), pTipo,
                                  QStringLiteral("CCTMMON"), pMoneda, fecha,
                                  QStringLiteral("DCTMEFF"), QStringLiteral("DCTMFIN"), rs) &&
           !rs.eof();
}

QStringList MonedasDelTipo(const QString &pTipo)
{
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("ConstitGtiasDb"));
    QString fecha = db.OperDate();
    Recordset rs;
    QStringList monedas;
    // A failed look-up leaves before the loop touches the recordset.
    if (!db.ValidaRef(QStringLiteral("CTM"), QStringLiteral("CCTM"), pTipo, fecha,
                      QStringLiteral("DCTMEFF"), QStringLiteral("DCTMFIN"), rs))
        return monedas;
    // Reading starts at the row the look-up left current, and duplicates are kept if the table
    // gives them.
    for (; !rs.eof(); rs.moveNext())
        monedas << UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CCTMMON")));
    return monedas;
}

// Reads just the first row when several are valid.
QString AbreviaturaMotivo(const QString &pMotivo)
{
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("ConstitGtiasDb"));
    QString fecha = db.OperDate();
    Recordset rs;
    if (!db.ValidaRef(QStringLiteral("MGA"), QStringLiteral("CMGA"), pMotivo, fecha,
                      QStringLiteral("DMGAEFF"), QStringLiteral("DMGAFIN"), rs) ||
        rs.eof())
        return QString();
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LMGAABR")));
}

} // namespace ConstitGtiasDb
