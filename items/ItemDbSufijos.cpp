// The value-suffix cache of one tariff position, the documents to present and the settlement.
#include "ItemDb.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Quelob.h"
#include "Recordset.h"
#include "SufObj.h"
#include "SufValDb.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QDate>

namespace {

// The stored settlement of a declaration: its general settlement and lines, and what its
// general budget wrote at declaration level (item "0000") that nobody types: the benefit
// lines and the marks, rules and messages of the declaration-level calculation. The header's
// complementary data and every document stay: the forms type them.
Recordset sp_BorraDatosLiq(CDataBase &db, const QList<Value> &inputs)
{
    const Value iddt = inputs.value(0);
    Transaction transaction(db);
    db.Execute(QStringLiteral("DELETE FROM LIT WHERE ILIQ = ?"), {iddt});
    db.Execute(QStringLiteral("DELETE FROM LIQ WHERE ILIQ = ?"), {iddt});
    db.Execute(QStringLiteral("DELETE FROM BNF WHERE IBNF = ? AND NART = '0000'"), {iddt});
    for (const char *tabla : {"MRK", "RGD", "LMSG"})
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE IDDT = ? AND NART = '0000'")
                       .arg(QLatin1String(tabla)),
                   {iddt});
    transaction.commit();
    return Recordset();
}

void registerBorraDatosLiq()
{
    static const bool registered = [] {
        CDataBase::registerProcedure(QStringLiteral("sp_BorraDatosLiq"), sp_BorraDatosLiq);
        return true;
    }();
    (void)registered;
}

} // namespace

namespace ItemDb {

bool ActualizaSUFVAL(const QString &pPosicion, QString &pErrText)
{
    return trapped(QStringLiteral("ItemDb.ActualizaSUFVAL"), [&] {
        CDataBase &db = Inicio::baseDeDatos();
        if (!SufValDb::Lee(db, pPosicion).isEmpty())
            return true;

        // The table holds one position: the old one goes before the new one is asked for, so
        // a failed call leaves it empty and the next call asks again.
        if (!db.ExecuteSQL(QStringLiteral("DELETE FROM SUFVAL")))
            return false;

        const QDate operacion = QDate::fromString(db.OperDate(), QStringLiteral("dd/MM/yyyy"));
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, pPosicion);
        msg->PoneCelda(0, 1, operacion.isValid() ? operacion.toString(QStringLiteral("yyyyMMdd"))
                                                 : db.OperDate());
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sg_sufval"), msg, 2100, 15, pErrText))
            return false;

        // The new set is stored whole or not at all.
        Transaction transaction(db);
        for (int i = 1; i < msg->Filas(); ++i)
            db.Execute(QStringLiteral("INSERT INTO SUFVAL (SUFVAL, DESCRIP, ZUR) VALUES (?, ?, ?)"),
                       {msg->Celda(i, 0), msg->Celda(i, 1), pPosicion});
        transaction.commit();
        return true;
    });
}

bool CheckSuf0000(const QString &pPosicion, QString &pSufijos, bool pTieneSufijos,
                  QString &pErrText)
{
    if (!pTieneSufijos) {
        pSufijos.clear();
        return true;
    }
    try {
        SufObj checker;
        if (!BCompartido::InitSufObj(checker, pPosicion, pErrText))
            throw ZelError(ZelError::DomainNumber, pErrText, QStringLiteral("InitSufObj"));
        if (!BCompartido::AplicaSufijos(pSufijos, checker, pErrText)) {
            checker.Libera();
            throw ZelError(ZelError::DomainNumber, pErrText, QStringLiteral("InitSufObj"));
        }
        pSufijos = checker.Sufijo0000();
        checker.Libera();
        return true;
    } catch (...) {
        pSufijos.clear();
        rethrowWithSource(QStringLiteral("ItemDB.CheckSuf0000"));
    }
}

bool DocObligatorio(const QuelobItem &pDoc)
{
    if (pDoc.Valor() == u"SI")
        return true;
    CDataBase &db = Inicio::baseDeDatos();
    const QString madre = db.PtrCNat(QStringLiteral("DOCMOM"), 1);
    QString fecha = db.OperDate();
    Recordset rs;
    if (!db.ValidaRef(QStringLiteral("DOC"), QStringLiteral("CDOC"), pDoc.Clave(), fecha,
                      QStringLiteral("DDOCINI"), QStringLiteral("DDOCFIN"), rs))
        return false;
    const QString momento = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDOCMOM")));
    const QString garantia = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDOCGAR")));
    if (garantia == Constantes::gSi && pDoc.Valor() == u"NO" && momento == madre)
        return false;
    return momento == madre && garantia != u"S";
}

QString FormateaNumero(const Decimal &pValor, qint16 pDecimales)
{
    return UtilFnc::Redondea(Value(pValor), pDecimales).toDotString(pDecimales);
}

QList<FilaSufval> LeeSUFVAL()
{
    QList<FilaSufval> filas;
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT SUFVAL, DESCRIP, ZUR, NRO_SUF FROM SUFVAL ORDER BY NRO_SUF"), rs))
        return filas;
    for (; !rs.eof(); rs.moveNext())
        filas.append({UtilFnc::LeeCampoTexto(rs.value(0)), UtilFnc::LeeCampoTexto(rs.value(1)),
                      UtilFnc::LeeCampoTexto(rs.value(2)),
                      UtilFnc::LeeCampoTexto(rs.value(3)).toLongLong()});
    return filas;
}

void BorraDatosLiq(const QString &pIddt)
{
    CDataBase &db = Inicio::baseDeDatos();
    registerBorraDatosLiq();
    db.ClearParamSP();
    db.AddParamSP(QStringLiteral("@IDDT_1"), AdType::VarChar, 1, 16, pIddt);
    db.ExecSP(QStringLiteral("sp_BorraDatosLiq"));
}

} // namespace ItemDb
