// The program's identification: the chip card, or with card mode off the fiscal-key window.
#include "Identificacion.h"

#include "CatalogoMensajes.h"
#include "ErrorTexto.h"
#include "FConexionLDAP.h"
#include "FMain.h"
#include "Globals.h"
#include "QuorTrjChipM.h"

#include <memory>

namespace Identificacion {

// Identifies the user by card or by fiscal key, as gConTarjeta decides. On the card path the
// Inicio globals are loaded into the card object before Opera, and all but apellnom are copied
// back only if it succeeds, so a failure leaves them as they were. On the other path an unset
// pClaveFiscal returns true at once; otherwise gIdUsuario is emptied before the window opens, so
// that an old identifier cannot count as a sign-in. instalaPrograma registers this function for
// CallTrj.
bool ConTarjetaOClaveFiscal(QuorTrjChipM &tarjeta, QString &pOperacion, QString &pTexto2, QString &pTexto3,
                             QString &pTexto4, QString &pTexto5, QString &pTexto6,
                             bool &pClaveFiscal,
             QWidget *pVentana)
{
    try {
        if (Constantes::gConTarjeta) {
            tarjeta.apellnom = Inicio::gDescAgente;
            tarjeta.nroserietarjeta = Inicio::gDatoTarjeta2;
            tarjeta.numorden = Inicio::gIdUsuario;
            tarjeta.fechpers = Inicio::gDatoTarjeta1;
            tarjeta.cuit = Inicio::gCuit;
            tarjeta.tipotarj = Inicio::gTipoTarjeta;
            if (!tarjeta.Opera(pOperacion, pTexto2, pTexto3, pTexto4, pTexto5, pTexto6))
                return false;
            Inicio::gDatoTarjeta2 = tarjeta.nroserietarjeta;
            Inicio::gIdUsuario = tarjeta.numorden;
            Inicio::gDatoTarjeta1 = tarjeta.fechpers;
            Inicio::gCuit = tarjeta.cuit;
            Inicio::gTipoTarjeta = tarjeta.tipotarj;
            return true;
        }
        if (!pClaveFiscal)
            return true;
        Inicio::gIdUsuario.clear();
        FConexionLDAP::Muestra(pVentana);
        return !Inicio::gIdUsuario.isEmpty();
    } catch (const std::exception &e) {
        Catalogo::TrataErrorFatal(QStringLiteral("CallTrj"), FMain::instance(),
                                  {Value(ErrorTexto::descripcion(e))});
    }
}

void instalaPrograma()
{
    // Shared ownership keeps the lambda copyable, as std::function requires, and every call uses
    // this same card object, which lives as long as the installed operation.
    auto tarjeta = std::make_shared<QuorTrjChipM>();
    instala([tarjeta](QString &pOperacion, QString &pTexto2, QString &pTexto3, QString &pTexto4,
                      QString &pTexto5, QString &pTexto6, bool &pClaveFiscal, QWidget *pVentana) {
        return ConTarjetaOClaveFiscal(*tarjeta, pOperacion, pTexto2, pTexto3, pTexto4, pTexto5, pTexto6,
                       pClaveFiscal, pVentana);
    });
}

} // namespace Identificacion
