// Reading a run's results from the tariff control into the calculation object.
#include "AraCallFnc.h"
#include "CAraCall.h"
#include "CAraCallControl.h"
#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "Globals.h"
#include "Tarvel.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace {

// Copies what a tariff run returned into the calculation object: flags and values of the item,
// texts, concepts, documents, third-party requests and rules. GetAraMem calls the readers after a
// run, and CallNumber tells them whose run it was. At 1, the item's own run, requests and rules
// start afresh; model runs add theirs to them. Concepts are replaced by each reading, but the
// item's customs value is taken from run 1 alone.
template <typename List>
const List &existente(const std::shared_ptr<List> &lista)
{
    // faltaObjeto has to leave by an exception, because the next line dereferences the pointer.
    // The reference handed back is valid only while some shared_ptr still owns the list.
    if (!lista)
        CAraCallControl::faltaObjeto();
    return *lista;
}

bool esImportacion()
{
    return Inicio::baseDeDatos().NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 0;
}

} // namespace

namespace AraCallFnc {

QuelobListaRef CopyVars(const QuelobListaRef &pLista)
{
    return trapped(QStringLiteral("AraCallFnc.CopyVars"),
                   [&] { return existente(pLista).Copia(); });
}

QuelobConceptosRef CopyConcepts(const QuelobConceptosRef &pLista)
{
    return trapped(QStringLiteral("AraCallFnc.CopyConcepts"),
                   [&] { return existente(pLista).Copia(); });
}

} // namespace AraCallFnc

// Picks known keys out of the control's variables and ignores the rest. A key the control does not
// return leaves its field unchanged, which is why ExecArancel clears LMan and LiqM before the run.
bool CAraCall::GetInfoAraItem()
{
    return trapped(QStringLiteral("CAraCall.GetInfoAraItem"), [&] {
        if (!AraObj)
            CAraCallControl::faltaObjeto();
        // Only a declaration-level run that asks for them says so; every run answers anew.
        CertifInsp = false;
        for (const QuelobItemRef &item : existente(AraObj->Variables())) {
            const QString &clave = item->Clave();
            const QString &valor = item->Valor();
            if (clave == u"CERTINSP")
                CertifInsp = valor == Constantes::gSi;
            else if (clave == u"CANAL")
                CArtCirvis = valor;
            else if (clave == u"DERECHOESPECIFI")
                Martvalde = esImportacion() ? UtilFnc::ConvierteDecimalPunto(valor) : Decimal(0);
            else if (clave == u"CARTPRO")
                CArtPro = Iespnalgat.isEmpty() ? QString() : valor;
            else if (clave == u"LMAN")
                LMan = valor;
            else if (clave == u"LIQM")
                LiqM = valor;
            else if (clave == u"VERIF")
                CArtVerif = valor;
            else if (clave == u"RGLID")
                CArtRegla = valor;
        }
        QString textos;
        for (const QuelobItemRef &item : existente(AraObj->Textos()))
            textos += item->Clave() + u'@';
        // Every key is followed by the separator, the last one too: keys T1 and T2 give "T1@T2@",
        // and no texts give an empty string.
        LArtTXT = textos;
        return true;
    });
}

bool CAraCall::GetInfoAraConcepts()
{
    return trapped(QStringLiteral("CAraCall.GetInfoAraConcepts"), [&] {
        if (!AraObj)
            CAraCallControl::faltaObjeto();
        gConceptos = nullptr;
        gConceptos = AraCallFnc::CopyConcepts(AraObj->Conceptos());
        gConceptos->Ordena();
        // The item's customs value is its own run's duty base: a model run values a variant
        // of the item (its statistical FOB, say) only to derive guarantees from it.
        if (gConceptos->Cantidad() == 0 || CallNumber != 1)
            return true;
        CDataBase &db = Inicio::baseDeDatos();
        const QString devLiq = db.PtrCNat(QStringLiteral("DEVLIQ"), 1);
        const bool importacion = Constantes::gImpExp == db.PtrCNat(QStringLiteral("IMPEXP"), 0);
        QString derechos;
        // The duty concept has a different code by direction: option 1 of CODTAX for imports,
        // option 15 otherwise.
        db.PtrNat(QStringLiteral("CODTAX"), importacion ? 1 : 15, derechos);
        for (const QuelobConceptoRef &concepto : *gConceptos) {
            // Concepts with a zero base are passed over. If several match, the last in sorted
            // order decides; if none does, MArtBasDiv keeps the figure from the conversion of the
            // amounts.
            if (concepto->Base() == Decimal(0) || concepto->Codigo() != derechos)
                continue;
            // The base is in settlement currency and is brought back to the FOB currency: 1200 at
            // a rate of 1.5 gives 800. The zero test before the division covers a rate that was
            // never set.
            if (cddtdevfob == devLiq)
                MArtBasDiv = concepto->Base();
            else if (CotDivisa.toDecimal() == Decimal(0))
                MArtBasDiv = Decimal(0);
            else
                MArtBasDiv = concepto->Base() / CotDivisa.toDecimal();
        }
        return true;
    });
}

bool CAraCall::GetInfoAraDocs()
{
    return trapped(QStringLiteral("CAraCall.GetInfoAraDocs"), [&] {
        if (!AraObj)
            CAraCallControl::faltaObjeto();
        // This adds to the list and does not replace it, so FillAraMem has to empty it before the
        // control runs.
        Documentos()->AgregaLista(existente(AraObj->Documentos()));
        return true;
    });
}

bool CAraCall::GetInfoSIto()
{
    return trapped(QStringLiteral("CAraCall.GetInfoSIto"), [&] {
        if (!AraObj)
            CAraCallControl::faltaObjeto();
        if (CallNumber == 1) {
            gSito = nullptr;
            gSito = AraCallFnc::CopyVars(AraObj->Sito());
        } else {
            // A model run may find no list yet, so one is created before appending.
            if (!gSito)
                gSito = QuelobLista::nueva();
            gSito->AgregaLista(existente(AraObj->Sito()));
        }
        return true;
    });
}

bool CAraCall::GetInfoAraRgd()
{
    return trapped(QStringLiteral("CAraCall.GetInfoAraRgd"), [&] {
        if (!AraObj)
            CAraCallControl::faltaObjeto();
        if (CallNumber == 1) {
            MarcaDesp().setReglas(nullptr);
            MarcaDesp().setReglas(QuelobLista::nueva());
        }
        const QuelobListaRef copia = AraCallFnc::CopyVars(AraObj->Reglas());
        const QString corrida = QString::number(CallNumber);
        // The third field records the run number, which keeps the rules of the item (1) apart from
        // those of its models in the one list.
        for (const QuelobItemRef &regla : *copia)
            MarcaDesp().Reglas()->Agrega(regla->Clave(), regla->Valor(), corrida);
        return true;
    });
}
