// The item budget run and the control's part of every run: set-up, inputs, execution and the
// reading of the results.
#include "AraCallFnc.h"
#include "CAraCallControl.h"
#include "CAraCall.h"
#include "CMarcarDesp.h"
#include "CMsgDesp.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Tarvel.h"
#include "ZelError.h"
#include "ZelSrvControles.h"

// Runs the budget of an item from start to end and holds the steps shared with the
// whole-declaration budget. Amounts and date are prepared, the control is configured and fed,
// executed, and its results copied back; quotas, models and manual liquidation follow. CallNumber
// is the shared state that links the steps: it is 0 until the control has run, 1 for the object's
// own results, and other values mark model runs. The declarant's messages live in an object
// created on first use.
CMsgDesp &CAraCall::MsgsDeclarante()
{
    if (!m_msgsDeclarante)
        m_msgsDeclarante = std::make_shared<CMsgDesp>();
    return *m_msgsDeclarante;
}

// The steps build on one another and the first that returns false ends the run. Quotas, models and
// manual liquidation work after GetAraMem because they depend on what it has read, such as LMan
// and LiqM.
bool CAraCall::PresupuestarItem()
{
    return trapped(QStringLiteral("CAraCall.PresupuestarItem"), [&] {
        CallNumber = 0;
        CAraCallControl::control(AraObj).Limpia();

        Avance(QStringLiteral("Verificando Sufijos..."), 1);
        // An item with sub-items has its suffixes checked per sub-item by the totals.
        if (CArtSBItem != Constantes::gSi && PosTieneSuf) {
            // Reached only with the suffix flag set and for an item without sub-items.
            QString errText = QStringLiteral("0");
            ItemDb::CheckSuf0000(Iespnce, SufijosIng, PosTieneSuf, errText);
        }

        Avance(QStringLiteral("Conviertiendo Montos..."), 5);
        if (!MARTFOB.toDecimal().isZero()) {
            if (!MontosArancel())
                return false;
        } else {
            // Without an FOB there is nothing to convert; the amounts of an earlier run of
            // the object must not reach the control as this item's.
            ConvMARTFOB = Decimal(0);
            ConvMARTAJUINC = Decimal(0);
            ConvMARTJUDED = Decimal(0);
            ConvMARTFLE = Decimal(0);
            ConvMARTASS = Decimal(0);
        }

        Avance(QStringLiteral("Calculando Momento Imponible..."), 10);
        CalcMomentoImponible();
        // The control needs a taxable-moment date, so a rule that cleared it, or an object that
        // never had one, ends the run here.
        if (Dartimponi.isEmpty())
            throw ZelError(2217, Catalogo::ObtieneTextoMensaje(2217),
                           QStringLiteral("MontosArancel"));

        Avance(QStringLiteral("Calculando Totales..."), 15);
        bool Cancel = false;
        // Totals are loaded once amounts and date are settled and before the control receives its
        // inputs.
        if (!Lanza(Evento::LoadTotals, Cancel))
            return false;

        Avance(QStringLiteral("Llamando al Arancel..."), 20);
        Documentos()->Limpia();
        Conceptos()->Limpia();
        Beneficios()->Limpia();

        if (!ExecArancel())
            return false;
        if (!GetAraMem())
            return false;
        if (!ControlaCuposItem())
            return false;
        if (!TratarModelos())
            return false;
        if (!CallLiqM_LMan())
            return false;

        Avance(QStringLiteral("Finalizando"), 100);
        return true;
    });
}

// Leaves the results inside the control; GetAraMem has to be called afterwards to bring them into
// the object.
bool CAraCall::ExecArancel()
{
    return trapped(QStringLiteral("CAraCall.ExecArancel"), [&] {
        if (!FillAraMem())
            return false;
        Avance(QStringLiteral("Presupuestando..."), 70);
        // These flags are answers of the run. Since the reading sets them just when the control
        // returns them, a "yes" left from an earlier run would trigger a manual liquidation that
        // this one did not ask for.
        LMan.clear();
        LiqM.clear();
        CallNumber = 0;
        if (!Constantes::gMarcasOk)
            throw ZelError(ZelError::DomainNumber, QStringLiteral("Error de Vigencias de MARCAS"),
                           QStringLiteral("Marcas despacho"));
        CAraCallControl::ejecuta(CAraCallControl::control(AraObj), hWnd);
        // Set after the execution, so a run that throws leaves 0 and is not taken for a finished
        // one.
        CallNumber = 1;
        return true;
    });
}

// Configuration comes first, then the emptying of the result lists, then the inputs. The emptying
// matters most for documents and messages, which GetAraMem appends to: without it a second budget
// on the same object would show the first one's entries too.
bool CAraCall::FillAraMem()
{
    return trapped(QStringLiteral("CAraCall.FillAraMem"), [&] {
        Avance(QStringLiteral("Preparando Envío de Datos"), 35);
        QString errText = QStringLiteral("0");
        if (!ZelSrv::ConfiguraArancel(CAraCallControl::control(AraObj), errText)) {
            const int numero = errText.toInt();
            throw ZelError(numero, Catalogo::ObtieneTextoMensaje(numero),
                           QStringLiteral("InitArancel"));
        }
        Documentos()->Limpia();
        Conceptos()->Limpia();
        MarcaDesp().Marcas()->Limpia();
        MarcaDesp().Reglas()->Limpia();
        MsgsDeclarante().MsgGrl()->Limpia();
        Beneficios()->Limpia();
        Modelos()->Limpia();
        Cupos()->Limpia();
        bool Cancel = false;
        return EnviaEntradas(Cancel);
    });
}

// Reads the control after any run. Complementary information, suffixes and concepts are replaced
// with the latest; benefits, marks and quotas are read for the item's own run alone, so a model
// run does not overwrite them.
bool CAraCall::GetAraMem()
{
    return trapped(QStringLiteral("CAraCall.GetAraMem"), [&] {
        Tarvel &ara = CAraCallControl::control(AraObj);
        // Taken from the number ExecArancel leaves, so it is true right after the item's or
        // declaration's own run.
        const bool propia = CallNumber == 1;

        Avance(QStringLiteral("Obteniendo Datos del Item"), 22);
        if (!GetInfoAraItem())
            return false;
        Avance(QStringLiteral("Obteniendo Inf. Complementaria"), 24);
        gInfoCpl = nullptr;
        gInfoCpl = AraCallFnc::CopyVars(ara.InfoCpl());
        Avance(QStringLiteral("Obteniendo Sufijos del Arancel"), 26);
        gSufAra = nullptr;
        gSufAra = AraCallFnc::CopyVars(ara.Sufijos());
        Avance(QStringLiteral("Obteniendo Documentos"), 28);
        if (!GetInfoAraDocs())
            return false;
        Avance(QStringLiteral("Obteniendo Conceptos"), 30);
        if (!GetInfoAraConcepts())
            return false;
        if (propia) {
            Avance(QStringLiteral("Obteniendo Beneficios"), 32);
            gBeneficios = nullptr;
            gBeneficios = AraCallFnc::CopyConcepts(ara.Beneficios());
            gBeneficios->Ordena();
        }
        Avance(QStringLiteral("Obteniendo Marcas y Reglas"), 34);
        if (propia) {
            MarcaDesp().setMarcas(nullptr);
            MarcaDesp().setMarcas(AraCallFnc::CopyVars(ara.Marcas()));
        }
        // Rules come after the marks but outside that condition, because model runs contribute
        // rules of their own.
        if (!GetInfoAraRgd())
            return false;
        Avance(QStringLiteral("Obteniendo Solicitudes de Terceros Organismos"), 35);
        if (!GetInfoSIto())
            return false;
        if (propia) {
            Avance(QStringLiteral("Obteniendo Cupos"), 36);
            gCupos = AraCallFnc::CopyVars(ara.Cupos());
            // Two quotas are accepted and a third stops the reading with an error that sends the
            // user to customs.
            if (gCupos->Cantidad() > 2)
                throw ZelError(
                    ZelError::DomainNumber,
                    QStringLiteral(
                        "Se superaron la cantidad de cupos permitido, verifique en aduana."),
                    QStringLiteral("Cupos"));
        }
        Avance(QStringLiteral("Obteniendo Mensajes Al Declarante"), 38);
        // The list is dereferenced just below, so a missing one is reported first.
        if (!ara.MsgDeclarante())
            CAraCallControl::faltaObjeto();
        // Messages of successive runs pile up here until FillAraMem empties the list.
        MsgsDeclarante().MsgGrl()->AgregaLista(*ara.MsgDeclarante());
        Avance(QStringLiteral("Obteniendo Datos"), 40);
        return GetInfoAraMod();
    });
}
