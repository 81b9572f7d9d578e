// The post-shipment form's item budget: the run over the snapshot, the request check, the
// manual liquidation and the loaders that feed it.
#include "FPostCar.h"

#include "BPost.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "CatalogoIdentificadores.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "FrmLMan.h"
#include "Globals.h"
#include "Mandro.h"
#include "PostPresupDb.h"
#include "Recordset.h"
#include "Reloj.h"
#include "StringTable.h"
#include "Tarvel.h"
#include "UtilFnc.h"
#include "ValidaPost.h"
#include "ZelError.h"
#include "ZelInfo.h"
#include "ZelSrvControles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Reads a column of the current row as text; LeeCampoTexto does the conversion, so the callers
// below never handle the raw value.
QString campo(const Recordset &rs, const char *nombre)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(nombre)));
}

} // namespace

// Budgets the items of gRsArt one after another: VPost validates the item and prepares its lists,
// AraPost calculates from them, CheckPostSito looks for outstanding requests and
// FinalizaPresupItem stores the results. The first item that fails ends the run. Items stored
// before it keep their new results, because each one is committed on its own, but the declaration
// is marked valid only after the whole loop has finished.
void FPostCar::BPresItem_Click()
{
    Reloj reloj;
    // Shared by the exits that abandon the run: it removes the progress text and pauses the clock
    // before control or a message goes back to the user.
    const auto limpia = [&] {
        LaMensajeDesc->clear();
        reloj.pausa();
    };
    // Taken before the buttons are switched off, since Fin needs to know which of the two were
    // available when the run began.
    const bool ofic = BOfic->isEnabled(), gral = BPresGral->isEnabled();
    try {
        CDataBase &db = Inicio::baseDeDatos();
        VPost->setConexion(&db);
        VPost->setClaveHost(Constantes::gMainHost);
        VPost->setIdInstalacion(ZelInfo::GetZelId());

        // A zero total means there is nothing to budget. This exit comes before Fin exists, so it
        // sets the buttons itself: only cancelling is offered, and BPresItem is off so that the
        // same run cannot be repeated.
        if (Catalogo::ConvierteDecimal(LaMddtfobDesc->text()).isZero()) {
            reloj.pausa();
            Dialogs::message(
                QStringLiteral("Al menos un item debe tener cantidades embarcadas mayores a cero"),
                QStringLiteral("ZEL Velna - Errores"), Dialogs::Icon::Critical,
                Dialogs::Buttons::Ok, this);
            Dialogs::message(QStringLiteral("Deberá Cancelar y reintentar realizar el Postembarque "
                                            "con, al menos, un item con cantidades embarcadas "
                                            "superiores a cero."),
                             QStringLiteral("ZEL VELNA - Errores"), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            BCancel->setEnabled(true);
            BItem->setEnabled(false);
            BPresItem->setEnabled(false);
            return;
        }

        // The validation component's progress yields to the message loop: no button may start
        // another step while a run is under way.
        for (QPushButton *b : {BItem, BPresItem, BPacRom, BPresGral, BOfic, BCancel})
            b->setEnabled(false);
        // Restores the buttons on every way out of the run, early returns and exceptions included.
        // As a local of the try block it is destroyed before the catch body starts, so the buttons
        // are already back when the error message appears.
        struct Fin
        {
            FPostCar &f;
            bool ofic, gral;
            ~Fin()
            {
                // While running BPresItem and BCancel count as enabled; a complete run turns
                // them as its last step says.
                f.BCancel->setEnabled(true);
                // BPacRom serves as the sign of a complete run: it was disabled above and only the
                // final steps enable it. While it is still off the run was cut short, and
                // BPresItem is offered again for another attempt.
                if (!f.BPacRom->isEnabled())
                    f.BPresItem->setEnabled(true);
                f.BOfic->setEnabled(ofic && !f.BPacRom->isEnabled());
                f.BPresGral->setEnabled(gral && !f.BPacRom->isEnabled());
            }
        } fin{*this, ofic, gral};
        if (gRsArt && gRsArt->recordCount() > 0)
            gRsArt->moveFirst();

        QString err;
        // Tried once before the loop so that a calculator that cannot be configured stops the run
        // before any item is validated. It is repeated for each item because Limpia is called in
        // between.
        if (!ZelSrv::ConfiguraArancel(*AraPost, err)) {
            limpia();
            return;
        }
        for (; gRsArt && !gRsArt->eof(); gRsArt->moveNext()) {
            const QString nartext = campo(*gRsArt, "NARTEXT");
            muestraEstado(QStringLiteral("Validando Item ") + nartext);
            Decimal basDiv, basImp;
            // ValidaItem must come first for each item: it returns the two bases, and the code
            // below then reads Valor5 and the lists 13 to 17 from VPost. The bases kept here are
            // provisional, as descLqa replaces them when it meets the principal tax.
            VPost->ValidaItem(campo(*gRsArt, "IDDT"), campo(*gRsArt, "NART"),
                              LaDddtoficiaDesc->text(), basDiv, basImp);
            gMartbasdiv = basDiv;
            gMartbasimp = basImp;
            gDivisorBase = VPost->Valor5();

            AraPost->Limpia();
            err.clear();
            if (!ZelSrv::ConfiguraArancel(*AraPost, err)) {
                limpia();
                return;
            }
            muestraEstado(QStringLiteral("Presupuestando Item ") + nartext);
            AraPost->setDatosItem(VPost->Lista16());
            AraPost->setDatosCaratula(VPost->Lista17());
            AraPost->setSufijosEntrada(VPost->Lista14());
            AraPost->setInfoCplEntrada(VPost->Lista13());
            // The keys are handed over one by one, unlike the other four lists, which are passed
            // whole.
            for (const QuelobItemRef &clave : *VPost->Lista15())
                AraPost->AgregaClave(clave->Clave());
            gCartnorma = campo(*gRsArt, "CARTNORMA");

            qint32 hWnd = qint32(winId());
            // A failed calculation stops the run before anything of this item is written. The
            // message is shown only if the component supplies a text.
            if (!AraPost->Ejecuta(hWnd)) {
                if (!AraPost->MensajeError().isEmpty()) {
                    reloj.pausa();
                    Dialogs::message(AraPost->MensajeError(), StringTable::text(100),
                                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
                }
                limpia();
                return;
            }
            // The result can be ignored: the check returns true or throws, and an exception goes
            // to the catch below before the item is stored.
            CheckPostSito();
            // FinalizaPresupItem may open the manual liquidation and wait for the user, so the
            // clock stands still meanwhile and resumes for the next item.
            reloj.pausa();
            const bool seguir = FinalizaPresupItem();
            reloj.reanuda();
            if (!seguir) {
                limpia();
                return;
            }
            // What changed since the last paint is shown now, as a refresh does; the unchanged
            // form is not drawn again for every item.
            QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
        }
        LaMensajeDesc->clear();
        // The state is written before BPacRom is enabled. If the write throws, BPacRom is still
        // off and Fin treats the run as incomplete.
        PostPresupDb::GrabaEstadoGeneral(gIddt, Constantes::gValido);
        BPacRom->setEnabled(true);
        BPresItem->setEnabled(false);
        BItem->setEnabled(false);
        reloj.pausa();
    } catch (const std::exception &e) {
        limpia();
        Dialogs::message(ErrorTexto::descripcion(e), QString::fromUtf16(ApplicationTitle),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

// Takes the requests the calculation asks for, strikes out those the item's cancellations already
// answer and throws with the keys that remain. A missing list, or one that ends up empty, passes.
bool FPostCar::CheckPostSito()
{
    try {
        const QuelobListaRef &sito = AraPost->Sito();
        if (!sito)
            return true;
        // An item that asks for no request passes without the subregime's look-up.
        if (sito->Cantidad() == 0 ||
            !TipoDest::EsSubregimenSalida(Constantes::gIstaActual,
                                          Inicio::baseDeDatos().OperDate()))
            return true;
        Recordset dcn;
        // The list is not empty at this point, so an item without cancellation rows cannot satisfy
        // it and the lack of rows is itself an error.
        if (!PostPresupDb::LeeCancelaciones(gIddt, campo(*gRsArt, "NART"), dcn))
            throw ZelError(ZelError::DomainNumber,
                           QStringLiteral("No se encuentra la información de los cancelaciones"),
                           QStringLiteral("GetRs"));
        for (; !dcn.eof(); dcn.moveNext()) {
            // The request key is the four characters from index 5 of IDCNAPU: "00000ABCD9" gives
            // "ABCD". The position is looked up afresh for each row because a removal shifts the
            // entries behind it. A row whose key is not in the list changes nothing.
            const qint32 pos = sito->Existe(campo(dcn, "IDCNAPU").mid(5, 4));
            if (pos >= 0)
                sito->Quita(pos);
        }
        if (sito->Cantidad() == 0)
            return true;
        QStringList faltan;
        for (const QuelobItemRef &s : *sito)
            faltan << s->Clave();
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("Falta informar las siguientes solicitudes :\r\n") +
                           faltan.join(QStringLiteral(", ")));
    } catch (...) {
        // Also catches the two errors thrown above, so everything that leaves here carries this
        // method's name as its source.
        rethrowWithSource(QStringLiteral("FPostCar.CheckPostSito"));
    }
}

// Decides between the calculated and the manual liquidation and stores the item accordingly. False
// means the manual form could not be configured or was not accepted; nothing is stored then and
// the caller ends the run.
bool FPostCar::FinalizaPresupItem()
{
    QString tipo;
    bool manual = false;
    if (BPost::RequiereLiqManual(*AraPost, tipo)) {
        FrmLMan &lman = FrmLMan::Default();
        QString err;
        // The form receives the same item and header lists as the calculator. If it cannot be
        // configured it is unloaded here, because the guard that otherwise does so lives in
        // AbreLiqManualPost.
        if (!ZelSrv::ConfiguraLiqManual(*lman.MandroGral, err)) {
            FrmLMan::Descarga();
            return false;
        }
        lman.MandroGral->setDatosItem(VPost->Lista16());
        lman.MandroGral->setDatosCaratula(VPost->Lista17());
        if (!AbreLiqManualPost(tipo)) {
            Catalogo::MuestraError(58);
            return false;
        }
        manual = true;
    }
    GrabaResultadosItem(manual);
    return true;
}

// Lends the item's stored concepts, benefits and documents to the manual form through a local
// CAraCall and takes them back only if the form accepts.
bool FPostCar::AbreLiqManualPost(const QString &pTipo)
{
    // Declared before ara and therefore destroyed after it. The form's pointer to ara has to be
    // cleared before unloading, or the form would close while holding the address of a destroyed
    // object.
    struct Descarga
    {
        ~Descarga()
        {
            if (FrmLMan *f = FrmLMan::Cargada())
                f->gAraSrc = nullptr;
            FrmLMan::Descarga();
        }
    } descarga;
    CAraCall ara;
    const QString nart = campo(*gRsArt, "NART");
    ara.Iddt = gIddt;
    ara.Nart = nart;
    ara.nartext = campo(*gRsArt, "NARTEXT");
    LoadBeneficios(nart);
    ara.setBeneficios(gBeneficios);
    LoadConcepts(nart);
    ara.setConceptos(gConceptos);
    LoadDocumentos(nart);
    ara.setDocumentos(gDocumentos);

    FrmLMan &lman = FrmLMan::Default();
    lman.gAraSrc = &ara;
    bool ok = false;
    lman.InitForm(QStringLiteral("POST"), gCartnorma, pTipo, ok);
    if (ok) {
        // The edited lists replace the loaded ones here; DescLqaLManPost and DescBnfLManPost later
        // store gConceptos and gBeneficios from these members.
        gBeneficios = ara.Beneficios();
        gConceptos = ara.Conceptos();
        gDocumentos = ara.Documentos();
    }
    return ok;
}

// Starts from a new list, so an item without rows gets an empty one rather than the concepts of
// the item before it.
void FPostCar::LoadConcepts(const QString &pNart)
{
    try {
        gConceptos = QuelobConceptos::nueva();
        Recordset rs;
        if (!PostPresupDb::LeeLQA(gIddt, pNart, rs))
            return;
        for (; !rs.eof(); rs.moveNext()) {
            // The stored word NULO stands for no reason and becomes an empty text in the list.
            QString motivo = campo(rs, "CLQAMOTGAR");
            if (motivo == u"NULO")
                motivo.clear();
            gConceptos->Agrega(campo(rs, "CLQATAX"),
                               UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MLQA"))),
                               UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MLQABAS"))),
                               campo(rs, "CLQATYP"),
                               UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QLQACOEFIC"))),
                               motivo,
                               UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MLQABOC"))));
        }
    } catch (const std::exception &e) {
        throw ZelError(ErrorTexto::numero(e), ErrorTexto::descripcion(e),
                       QStringLiteral("LoadConcepts"));
    }
}

// Benefits use the same list type as the liquidation concepts. The type, reason and last amount
// have no benefit column and go in empty or zero; descBnf does not read them.
void FPostCar::LoadBeneficios(const QString &pNart)
{
    try {
        gBeneficios = QuelobConceptos::nueva();
        Recordset rs;
        if (!PostPresupDb::LeeBNF(gIddt, pNart, rs))
            return;
        for (; !rs.eof(); rs.moveNext())
            gBeneficios->Agrega(campo(rs, "CBNFTAX"),
                                UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MBNF"))),
                                UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MBNFBAS"))),
                                QString(),
                                UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MBNFCOEFIC"))),
                                QString(), Decimal());
    } catch (const std::exception &e) {
        throw ZelError(ErrorTexto::numero(e), ErrorTexto::descripcion(e),
                       QStringLiteral("LoadBeneficios"));
    }
}

// Loads the document lines for the manual form, again into a new list so that nothing of the
// previous item remains.
void FPostCar::LoadDocumentos(const QString &pNart)
{
    try {
        gDocumentos = QuelobLista::nueva();
        Recordset rs;
        if (!PostPresupDb::LeeDVD(gIddt, pNart, rs))
            return;
        for (; !rs.eof(); rs.moveNext())
            gDocumentos->Agrega(campo(rs, "CDVDDOC"), campo(rs, "LDVDREFDOC"), QString());
    } catch (const std::exception &e) {
        throw ZelError(ErrorTexto::numero(e), ErrorTexto::descripcion(e),
                       QStringLiteral("LoadDocumentos"));
    }
}
