// The declarant's query of his type-and-classification certificates.
#include "CtcFnc.h"

#include "CatalogoMensajes.h"
#include "CtcFncInforma.h"
#include "Dialogs.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "StringTable.h"
#include "ZelError.h"
#include "ZelSrv.h"
#include "Globals.h"

#include <memory>

namespace CtcFnc {

void CreaRsConCtc(Recordset &pRsCtc, Recordset &pRsIns)
{
    pRsCtc = Recordset();
    const QList<std::pair<const char *, int>> certificado = {
        {"C1", 14}, {"C2", 0},  {"C3", 14},  {"C4", 5},   {"C5", 14},
        {"C6", 65}, {"C7", 14}, {"C8", 14},  {"C9", 50},  {"C10", 50},
        {"C11", 14}, {"C12", 14}, {"C13", 10}, {"C14", 30}, {"C15", 30}};
    for (const auto &[nombre, ancho] : certificado)
        pRsCtc.appendField(QString::fromLatin1(nombre),
                           ancho == 0 ? int(AdType::Integer) : int(AdType::VarChar), ancho);
    pRsCtc.open();

    pRsIns = Recordset();
    for (const char *nombre : {"CTC", "VERSION", "C1", "C2", "C3", "C4", "C5", "C6"})
        pRsIns.appendField(QString::fromLatin1(nombre), AdType::VarChar, 14);
    pRsIns.open();
}

bool SrvSdConCtc(const QString &pIctc, const QString &pEstado, const QString &pCuit,
                 Recordset &pRsCtc, Recordset &pRsIns, QString &pMsg)
{
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, pIctc);
        msg->PoneCelda(0, 1, pCuit);
        msg->PoneCelda(0, 2, pEstado);
        msg->PoneCelda(0, 3, Inicio::gCuit);
        if (!ZelSrv::LlamaServicio(QStringLiteral("sd_conctc"), msg, pMsg)) {
            CtcFnc::InformaFalla(Catalogo::ObtieneMensaje(16), StringTable::text(1094), pMsg);
            return false;
        }
        const QString estado = msg->Celda(0, 0);
        if (estado.isEmpty() || estado == u"!OK") {
            CtcFnc::InformaFalla(msg->Celda(0, 1), Catalogo::ObtieneMensaje(16), pMsg);
            return false;
        }
        for (int fila = 1; fila < msg->Filas(); ++fila) {
            if (msg->Celda(fila, 0) == u"CTC") {
                bool ok = false;
                const qint32 version = msg->Celda(fila, 2).trimmed().toInt(&ok);
                if (!ok)
                    throw ZelError(13, QStringLiteral("No coinciden los tipos"),
                                   QStringLiteral("Zel"));
                pRsCtc.addNew();
                for (int celda = 1; celda <= 15; ++celda)
                    pRsCtc.setValue(celda - 1, celda == 2 ? Value(version)
                                                          : Value(msg->Celda(fila, celda)));
                pRsCtc.updateBatch();
            } else {
                pRsIns.addNew();
                for (int celda = 1; celda <= 8; ++celda)
                    pRsIns.setValue(celda - 1, Value(msg->Celda(fila, celda)));
                pRsIns.updateBatch();
            }
        }
        return true;
    } catch (const ZelError &e) {
        CtcFnc::InformaFalla(e.description(), StringTable::text(145), pMsg);
        return false;
    }
}

} // namespace CtcFnc
