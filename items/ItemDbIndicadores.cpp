// Item numbering and the reference checks of the item form's indicator rules.
#include "ItemDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "LecturaRecordada.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <algorithm>

namespace {

CDataBase &itemDatabase()
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("Zel"));
    return *Inicio::gDataBase;
}

QString cuatroDigitos(qint64 numero)
{
    return QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0'));
}

QString subregimenDe(const QString &iddt)
{
    return iddt.mid(5, 4);
}

} // namespace

namespace ItemDb {

qint16 UltimoItem(const QString &pIddt, qint16 pCual)
{
    // Four-digit texts: the highest in text order is the highest number. One value, not every
    // item read to keep the first: the total validation asks once per item. MAX passes over an
    // item without a number on both back ends, where a descending order lists it first on
    // PostgreSQL. The item form asks at every change of an amount: kept until ART may have
    // changed.
    thread_local LecturaRecordada<qint16> ultimos(QStringLiteral("ART"));
    CDataBase &db = itemDatabase();
    return ultimos
        .valor(db, QString::number(pCual) + u'|' + pIddt,
               [&]() -> std::optional<qint16> {
                   Recordset rs;
                   if (!db.GetRs(pCual == 0
                                     ? QStringLiteral("SELECT MAX(NARTEXT) FROM ART WHERE IDDT = ?")
                                     : QStringLiteral("SELECT MAX(NART) FROM ART WHERE IDDT = ?"),
                                 {pIddt}, rs))
                       return qint16(0);
                   return qint16(UtilFnc::LeeCampoTexto(rs.value(0)).trimmed().toInt());
               })
        .value_or(0);
}

void ProximoItem(const QString &pIddt, QString &pNart, QString &pNartext)
{
    // Independent counters: items renumbered for the user keep their internal numbers.
    pNartext = cuatroDigitos(UltimoItem(pIddt, 0) + 1);
    pNart = cuatroDigitos(UltimoItem(pIddt, 1) + 1);
}

qint16 ValidaPaisNalad(const QString &pPais, const QString &pPosicion)
{
    CDataBase &db = itemDatabase();
    QString fecha = db.OperDate();
    Recordset rs;
    if (!db.ValidaRef(QStringLiteral("PAY"), QStringLiteral("CPAY"), pPais, fecha,
                      QStringLiteral("DPAYEFF"), QStringLiteral("DPAYFIN"), rs))
        return 2090;
    if (pPosicion.isEmpty() || FormatoPosicion(pPosicion) != 1)
        return 0;
    const QString importacion = db.PtrCNat(QStringLiteral("IMPEXP"), 0);
    if (Constantes::gImpExp != importacion)
        return 0;
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CPAYALA"))) == Constantes::gSi ? 0
                                                                                         : 2091;
}

bool ObtieneIdalCancelable(QString &pIdal)
{
    const QString abierto = subregimenDe(Constantes::gIddtActual);
    const bool enCanbi = ExistePTR(QStringLiteral("CANBI"), abierto, QString());
    const bool enTrcanbi = !enCanbi && ExistePTR(QStringLiteral("TRCANBI"), abierto, QString());
    pIdal.clear();
    if (!enCanbi && !enTrcanbi)
        return false;
    Recordset rs;
    if (!itemDatabase().GetRs(QStringLiteral("SELECT IDAL FROM DDT WHERE IDDT = ?"),
                              {Constantes::gIddtActual}, rs))
        return false;
    pIdal = UtilFnc::LeeCampoTexto(rs.value(0));
    // A reference too short to hold a subregime names none, which no list holds.
    const QString anterior = pIdal.size() > 9 ? subregimenDe(pIdal) : QString();
    if (enCanbi)
        return ExistePTR(QStringLiteral("ECANBI"), anterior, QString()) ||
               ExistePTR(QStringLiteral("TRCANBI"), anterior, QString());
    return ExistePTR(QStringLiteral("ECANBI"), anterior, QString());
}

} // namespace ItemDb
