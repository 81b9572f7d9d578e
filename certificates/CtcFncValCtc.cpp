// The central system's check of a type-and-classification certificate.
#include "CtcFnc.h"

#include "CCtc.h"
#include "CtcFncInforma.h"
#include "MensajeSrv.h"
#include "StringTable.h"

namespace CtcFnc {

// Row 1 of the reply is the certificate and the rows from 2 on are its input lines. Values go
// straight into pCtc, so a cell that does not read leaves it partly loaded; use it only when the
// result is true.
bool SrvSdValCtc(const QString &pIctc, const QString &pCuit, const QString &pPosicion,
                 const QString &pUnidad, CCtc &pCtc, QString &pMsg)
{
    const auto pon = [&](MensajeSrv &msg) {
        msg.PoneCelda(0, 0, pIctc);
        msg.PoneCelda(0, 1, pCuit);
        msg.PoneCelda(0, 2, pPosicion);
        msg.PoneCelda(0, 3, pUnidad);
    };
    const auto lee = [&](MensajeSrv &msg) {
        pCtc.ICTC = msg.Celda(1, 0);
        // The version has to fit in 16 bits: "32767" is accepted, "32768" raises the overflow
        // error.
        pCtc.Version = Entero16Celda(msg.Celda(1, 1));
        pCtc.PosNCM = msg.Celda(1, 2);
        pCtc.UniMed = msg.Celda(1, 3);
        pCtc.Cantidad = DecimalCelda(msg.Celda(1, 4));
        // Emptied before the loop so that lines of a certificate loaded earlier into the same
        // object do not mix with the new ones.
        pCtc.Insumos().Clear();
        for (int fila = 2; fila < msg.Filas(); ++fila)
            pCtc.Insumos().Add(Entero16Celda(msg.Celda(fila, 0)), msg.Celda(fila, 1),
                               msg.Celda(fila, 2), DecimalCelda(msg.Celda(fila, 3)),
                               RealCelda(msg.Celda(fila, 4)), RealCelda(msg.Celda(fila, 5)));
    };
    return PideServicio(QStringLiteral("sd_valctc"), pon, StringTable::text(1094), pMsg, lee);
}

} // namespace CtcFnc
