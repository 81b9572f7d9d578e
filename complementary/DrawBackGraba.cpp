// Writing a drawback cancellation line's DBK and TDB rows.
#include "DrawBackGraba.h"

#include "CDataBase.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "ItemWritersDb.h"

#include <QDate>

namespace DrawBack {

namespace {

// Gives a date value to be stored as a column of the row, unlike SQL date text. The operation date
// must come as day/month/year with four digits for the year; text in another form yields an
// invalid QDate.
Value fechaOperacion(CDataBase &db)
{
    return QDate::fromString(db.OperDate(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

bool GrabaDBK(const QString &pIddt, const QString &pNart, const QString &pIddtApu, qint16 pNartApu,
              qint16 pIsbtApu, const QString &pPosicion, const QString &pTax1,
              const Decimal &pMonto1, const QString &pTax2, const Decimal &pMonto2,
              QString &pErrText)
{
    try {
        CDataBase &db = Inicio::baseDeDatos();
        // The columns common to both concepts are built once; the lambda below copies them for
        // each row, so the code and amount of the first concept do not reach the second.
        const ItemWritersDb::Fila linea{{QStringLiteral("IDBK"), pIddt},
                                        {QStringLiteral("NDBKARTE"), pNart},
                                        {QStringLiteral("IDBKAPU"), pIddtApu},
                                        {QStringLiteral("NDBKARTI"), int(pNartApu)},
                                        {QStringLiteral("NDBKSBTI"), int(pIsbtApu)},
                                        {QStringLiteral("CDBKNCM"), pPosicion.left(10)},
                                        {QStringLiteral("DDBKREG"), fechaOperacion(db)}};
        auto concepto = [&](const QString &tax, const Decimal &monto) {
            ItemWritersDb::Fila fila = linea;
            // A null code is stored as the empty code, never as a null.
            fila.append({QStringLiteral("CDBKTAX"), tax.isNull() ? QStringLiteral("") : tax});
            fila.append({QStringLiteral("MDBKTAX"), monto});
            return fila;
        };
        QList<ItemWritersDb::Fila> filas;
        // With codes "010" and "011" two rows result, in that order; with "010" and an empty
        // second code, one. With the first code empty, pMonto1 is not stored, and a row is written
        // even if the second code is empty too.
        if (pTax1.isEmpty()) {
            filas.append(concepto(pTax2, pMonto2));
        } else {
            filas.append(concepto(pTax1, pMonto1));
            if (!pTax2.isEmpty())
                filas.append(concepto(pTax2, pMonto2));
        }
        // The rows are gathered first and handed over in one call, so nothing in this function can
        // stop between the first and the second.
        ItemWritersDb::AgregaFilas(QStringLiteral("DBK"), filas);
        return true;
    } catch (const std::exception &e) {
        pErrText = ErrorTexto::descripcion(e);
        return false;
    }
}

// Unlike GrabaDBK it has no error text to fill: the caller learns that the row failed, not why.
bool GrabaTDB(const QString &pIddt, const QString &pNart, const QString &pIddtApu,
              const QString &pIddtApuInterno, qint16 pNartApu, qint16 pIsbtApu,
              const QString &pPosicion, const Decimal &pCantidad, const Decimal &pMtdbder,
              const Decimal &pMtdbest, const QString &pUnidad, const Decimal &pCantDcl,
              const QString &pPosItem, bool pMarcaExte)
{
    try {
        CDataBase &db = Inicio::baseDeDatos();
        // Both positions are cut to 10 characters: "870323100100" is stored as "8703231001", and a
        // shorter one stays whole.
        ItemWritersDb::Fila fila{
            {QStringLiteral("ITDBIDDTE"), pIddt},
            {QStringLiteral("NTDBARTE"), pNart},
            {QStringLiteral("ITDBEXTI"), pIddtApu},
            {QStringLiteral("ITDBIDDTI"), pIddtApuInterno},
            {QStringLiteral("NTDBARTI"), int(pNartApu)},
            {QStringLiteral("NTDBSBTI"), int(pIsbtApu)},
            {QStringLiteral("CTDBNCM"), pPosicion.left(10)},
            {QStringLiteral("QTDB"), pCantidad},
            {QStringLiteral("MTDBDER"), pMtdbder},
            {QStringLiteral("MTDBEST"), pMtdbest},
            {QStringLiteral("CTDBETA"), db.PtrCNat(QStringLiteral("ETADBK"), 1)},
            {QStringLiteral("CTDBUMME"), pUnidad},
            {QStringLiteral("QTDBDCLE"), pCantDcl},
            {QStringLiteral("CTDBPOSE"), pPosItem.left(10)}};
        // Without the mark the column is left out of the row altogether rather than given an empty
        // value. The identifier stored is that of the open declaration, taken from the global and
        // not from pIddt.
        if (pMarcaExte)
            fila.append({QStringLiteral("ITDBEXTE"), Constantes::gIddtActual});
        ItemWritersDb::AgregaFilas(QStringLiteral("TDB"), {fila});
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace DrawBack
