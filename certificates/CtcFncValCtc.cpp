// The central system's check of a type-and-classification certificate.
#include "CtcFnc.h"

#include "CCtc.h"
#include "CatalogoMensajes.h"
#include "CtcFncInforma.h"
#include "Dialogs.h"
#include "MensajeSrv.h"
#include "StringTable.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <memory>

namespace {

// A number of the reply, with "." as its decimal point; anything else fails the read.
Decimal decimalDeRespuesta(const QString &celda)
{
    const std::optional<Decimal> numero = Decimal::parseDot(celda.trimmed());
    if (!numero)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
    return *numero;
}

qint32 enteroDeRespuesta(const QString &celda)
{
    bool ok = false;
    const qint32 numero = celda.trimmed().toInt(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
    return numero;
}

double realDeRespuesta(const QString &celda)
{
    bool ok = false;
    const double numero = celda.trimmed().toDouble(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
    return numero;
}

} // namespace

namespace CtcFnc {

bool SrvSdValCtc(const QString &pIctc, const QString &pCuit, const QString &pPosicion,
                 const QString &pUnidad, CCtc &pCtc, QString &pMsg)
{
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, pIctc);
        msg->PoneCelda(0, 1, pCuit);
        msg->PoneCelda(0, 2, pPosicion);
        msg->PoneCelda(0, 3, pUnidad);
        if (!ZelSrv::LlamaServicio(QStringLiteral("sd_valctc"), msg, pMsg)) {
            CtcFnc::InformaFalla(Catalogo::ObtieneMensaje(16), StringTable::text(1094), pMsg);
            return false;
        }
        const QString estado = msg->Celda(0, 0);
        if (estado.isEmpty() || estado == u"!OK") {
            CtcFnc::InformaFalla(msg->Celda(0, 1), Catalogo::ObtieneMensaje(16), pMsg);
            return false;
        }
        pCtc.ICTC = msg->Celda(1, 0);
        pCtc.Version = qint16(enteroDeRespuesta(msg->Celda(1, 1)));
        pCtc.PosNCM = msg->Celda(1, 2);
        pCtc.UniMed = msg->Celda(1, 3);
        pCtc.Cantidad = decimalDeRespuesta(msg->Celda(1, 4));
        pCtc.Insumos.clear();
        for (int fila = 2; fila < msg->Filas(); ++fila) {
            CCtc::Insumo insumo;
            insumo.Orden = enteroDeRespuesta(msg->Celda(fila, 0));
            insumo.PosNCM = msg->Celda(fila, 1);
            insumo.UniMed = msg->Celda(fila, 2);
            insumo.Cantidad = decimalDeRespuesta(msg->Celda(fila, 3));
            insumo.Merma = realDeRespuesta(msg->Celda(fila, 4));
            insumo.Residuo = realDeRespuesta(msg->Celda(fila, 5));
            pCtc.Insumos.append(insumo);
        }
        return true;
    } catch (const ZelError &e) {
        CtcFnc::InformaFalla(e.description(), StringTable::text(145), pMsg);
        return false;
    }
}

} // namespace CtcFnc
