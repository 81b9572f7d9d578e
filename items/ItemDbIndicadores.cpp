// Item numbering and the reference checks of the item form's indicator rules.
#include "ItemDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QRegularExpression>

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

void ProximoItem(const QString &pIddt, QString &pNart, QString &pNartext)
{
    Recordset rs;
    itemDatabase().GetRs(QStringLiteral("SELECT NART, NARTEXT FROM ART WHERE IDDT = ?"), {pIddt},
                         rs);
    // NART is text: the highest is taken by number, so that a row not zero-filled still counts.
    qint64 nart = 0;
    qint64 nartext = 0;
    for (; !rs.eof(); rs.moveNext()) {
        nart = std::max(nart, UtilFnc::LeeCampoTexto(rs.value(0)).trimmed().toLongLong());
        nartext = std::max(nartext, UtilFnc::LeeCampoTexto(rs.value(1)).trimmed().toLongLong());
    }
    pNart = cuatroDigitos(nart + 1);
    pNartext = cuatroDigitos(nartext + 1);
}

int ValidaPaisDestino(const QString &pPais, const QString &pPosicion)
{
    CDataBase &db = itemDatabase();
    QString fecha = db.OperDate();
    Recordset rs;
    if (!db.ValidaRef(QStringLiteral("PAY"), QStringLiteral("CPAY"), pPais, fecha,
                      QStringLiteral("DPAYEFF"), QStringLiteral("DPAYFIN"), rs))
        return 2090;
    static const QRegularExpression forma(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$"));
    if (pPosicion.isEmpty() || !forma.match(pPosicion).hasMatch())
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
    const QString anterior = subregimenDe(pIdal);
    if (enCanbi)
        return ExistePTR(QStringLiteral("ECANBI"), anterior, QString()) ||
               ExistePTR(QStringLiteral("TRCANBI"), anterior, QString());
    return ExistePTR(QStringLiteral("ECANBI"), anterior, QString());
}

} // namespace ItemDb
