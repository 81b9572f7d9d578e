#pragma once

#include "CaratulaFormato.h"

#include <QDateTime>
#include <QString>

class CDataBase;
class Recordset;

// The footer of sheet 1: the caption with the official date (144), the selectivity channel
// (143) and the settlement totals paid (137), guaranteed (138) and to collect (139). Whether
// the channel prints follows the channel rule: for declarations under it the user is asked at
// the print after the official filing, the central system is told ("sd_nimp") and the
// declaration records the request (CPL option "IMPRIMECONCANAL") for its later prints.
// Failures leave with " - CImpCaratula.CargarPie" added to their source.
// An item's continuation sheet has the same caption and channel fields and no totals; it
// prints the channel only outside the channel rule, without asking anyone, and its failures
// carry " - CImpCarItem.CargarPie".
class CaratulaPie
{
public:
    // Kinds of print.
    enum : qint16 { Provisoria = 0, Oficializacion = 1, Reimpresion = 4, PostEmbarque = 5 };

    CaratulaPie(CDataBase &db, Caratula::AgregaCampo agrega, bool continuacion = false);

    void CargarPie(const Recordset &pDdt, qint16 pTipoOp, const QString &pCanal,
                   const QString &pMorado, const QString &pRotulo, const QString &pRamo,
                   const QString &pFecOfi);

    // The name printed for a channel code: "ROJO", "VERDE", "NARANJA", else empty.
    static QString NombreCanal(const QString &canal);
    // The date and time sent with "sd_nimp": 05-03-2007 14:7:09 (minutes without a leading
    // zero).
    static QString fechaHoraPedido(const QDateTime &momento);

private:
    // The declaration falls under the channel rule: exports, subregimes that keep the channel
    // off, and the procedure whose TPR flag asks for it.
    bool ReglaCanal(const QString &destinacion, const QString &procedimiento, const QString &iddt,
                    const QString &estado, const QString &impExp);
    bool ImprimirConCanal(qint16 &pTipoOp, const QString &destinacion, const QString &procedimiento,
                          const QString &iddt, const QString &estado, const QString &impExp);
    bool VerificaTprDapReg(const QString &iddt);
    bool VerificaDestinacion(const QString &destinacion, const QString &estado);
    // Asks the central system to record the print with the channel and stores its receipt.
    // True only when the central system answered it.
    bool PideImprimirConCanal(const QString &iddt);

    CDataBase &m_db;
    Caratula::AgregaCampo m_agrega;
    bool m_continuacion;
};
