// The post-shipment form's general budget: the declaration-level tariff run with the marks
// derived from its items, its stored results and the budget window that accepts or refuses it.
#include "FPostCar.h"

#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "CMsgDesp.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FPostCarPasos.h"
#include "Globals.h"
#include "PostCaratulaDb.h"
#include "PostPresupDb.h"
#include "Reloj.h"
#include "StringTable.h"
#include "Tarvel.h"
#include "ValidaPost.h"
#include "ZelError.h"
#include "ZelInfo.h"
#include "ZelSrvControles.h"
#include "fPresupPost.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Stands in the item column for results that belong to the declaration as a whole.
const QString CaratulaGral = QStringLiteral("0000");

} // namespace

// Each state is noted before its button is switched off; the other way round every button would be
// recorded as disabled. The pointers are not owned, so the form must outlive the lock.
FPostCarPasos::Bloqueo::Bloqueo(FPostCar &f)
{
    for (QPushButton *b : {f.BItem, f.BPresItem, f.BPacRom, f.BPresGral, f.BOfic, f.BCancel}) {
        m_estados.append({b, b->isEnabled()});
        b->setEnabled(false);
    }
}

// Puts back the noted states over anything set while the lock was held. A caller that wants a
// different final state has to set it after the scope ends.
FPostCarPasos::Bloqueo::~Bloqueo()
{
    for (const auto &[boton, encendido] : m_estados)
        boton->setEnabled(encendido);
}

// Stores the complementary data under D and the suffixes under S. A key that already has a row
// keeps it, so when both lists carry the same key the D row, written first, is the one that stays.
void FPostCar::DescGralCplPost()
{
    const std::pair<const QuelobListaRef *, const char *> fuentes[] = {
        {&AraPost->InfoCpl(), "D"}, {&AraPost->Sufijos(), "S"}};
    for (const auto &[lista, dif] : fuentes) {
        if (!*lista)
            continue;
        for (const QuelobItemRef &item : **lista) {
            if (!PostPresupDb::ExisteCpl(gIddt, CaratulaGral, item->Clave()))
                PostPresupDb::AgregaCpl(gIddt, CaratulaGral, item->Clave(),
                                        QString::fromLatin1(dif), item->Valor());
        }
    }
}

// Replaces the declaration's concepts with those of the last run, leaving out zero amounts and the
// excluded code: from amounts of 0.00, 50.00 and one under the excluded code, a single row is
// written.
void FPostCar::DescGralLqaPost()
{
    try {
        // Looked up before anything is deleted: this concept is settled apart from the
        // declaration's liquidation.
        const QString excluido = Inicio::baseDeDatos().PtrCNat(QStringLiteral("CODTAX"), 79);
        PostPresupDb::BorraLQA(gIddt, CaratulaGral);
        const QuelobConceptosRef &conceptos = AraPost->Conceptos();
        // The old rows are already gone at this point, so a run without concepts leaves the
        // declaration with none.
        if (!conceptos)
            return;
        for (const QuelobConceptoRef &c : *conceptos) {
            if (c->Monto().isZero() || c->Codigo() == excluido)
                continue;
            PostPresupDb::AgregaLQA(gIddt, CaratulaGral,
                                    {c->Codigo(), c->Tipo(), c->MotivoGarantia(), c->Monto(),
                                     c->MontoBoc(), c->Base(), c->Coeficiente()});
        }
    } catch (...) {
        // The error has to travel on to GrabaResultadosCaratula, so that its commit is not reached
        // and the deletion above does not stand alone.
        rethrowWithSource(QStringLiteral("DescGralLqaPost"));
    }
}

// Works like DescGralLqaPost on the benefits, without an excluded code: old rows go first, then
// each non-zero amount is added.
void FPostCar::DescGralBncPost()
{
    PostCaratulaDb::BorraBNC(gIddt);
    const QuelobConceptosRef &beneficios = AraPost->Beneficios();
    if (!beneficios)
        return;
    for (const QuelobConceptoRef &b : *beneficios) {
        if (b->Monto().isZero())
            continue;
        PostCaratulaDb::AgregaBNC(gIddt, b->Codigo(), b->Monto(), b->Base(), b->Coeficiente());
    }
}

void FPostCar::GrabaResultadosCaratula()
{
    // Covers the deletions as well as the insertions of the helpers below; an exception leaves the
    // scope before the commit.
    Transaction tx(Inicio::baseDeDatos());
    {
        DescGralCplPost();
        // Every key is followed by the separator, the last one too: keys 12 and 7 give 12@7@. A
        // run without texts leaves the string empty.
        QString textos;
        if (const QuelobListaRef &lista = AraPost->Textos())
            for (const QuelobItemRef &t : *lista)
                textos += t->Clave() + QStringLiteral("@");
        DescGralLqaPost();
        DescGralBncPost();
        PostCaratulaDb::GrabaResultadosDDT(gIddt, ValorVariablePost(QStringLiteral("CANAL")),
                                           ValorVariablePost(QStringLiteral("RGLID")), textos);
        PostPresupDb::BorraMarcas(gIddt, CaratulaGral);
        // Marks, rules and messages form a chain: the rules are replaced only if the marks were
        // updated, and the messages only if the rules were. A false stops the chain without
        // raising, so the commit below still happens.
        if (gMarcarDesp->ActualizaMarcas(gIddt, CaratulaGral)) {
            PostPresupDb::BorraReglas(gIddt, CaratulaGral);
            if (gMarcarDesp->ActualizaReglas(gIddt, CaratulaGral)) {
                PostPresupDb::BorraMensajes(gIddt, CaratulaGral);
                gMsgDesp->ActualizaMsgs(gIddt, CaratulaGral);
            }
        }
    }
    tx.commit();
}

// The validation component prepares the input, the tariff control calculates on it, the results
// are stored and the window asks the broker. An empty result means the run never got to the
// window, which BPresGral_Click must tell apart from false, the broker's refusal.
std::optional<bool> FPostCar::PresupuestoGeneral()
{
    CDataBase &db = Inicio::baseDeDatos();
    VPost->setConexion(&db);
    QString sinTexto;
    if (!ZelSrv::ConfiguraArancel(*AraPost, sinTexto))
        return std::nullopt;
    VPost->setClaveHost(Constantes::gMainHost);
    VPost->setIdInstalacion(ZelInfo::GetZelId());

    muestraEstado(QStringLiteral("Validacion General"));
    QString iddt = gIddt;
    VPost->PresupuestoGral(iddt, LaDddtoficiaDesc->text());

    // Clears what the previous run left in the control, which is then configured again before it
    // receives any input.
    AraPost->Limpia();
    if (!ZelSrv::ConfiguraArancel(*AraPost, sinTexto))
        return std::nullopt;
    // These lists are the output of the PresupuestoGral call above, so they can only be read after
    // it.
    AraPost->setDatosItem(VPost->Lista16());
    AraPost->setDatosCaratula(VPost->Lista17());
    AraPost->setSufijosEntrada(VPost->Lista14());
    AraPost->setInfoCplEntrada(VPost->Lista13());
    if (const QuelobListaRef &claves = VPost->Lista15())
        for (const QuelobItemRef &c : *claves)
            AraPost->AgregaClave(c->Clave());

    muestraEstado(QStringLiteral("Presupuesto General"));
    // Derives the marks for this permit; they must be ready before Marcas() is handed to the
    // control on the next step.
    if (!gMarcarDesp->TransfMarcas(gIddt, db.OperDate()))
        return std::nullopt;
    AraPost->setMarcasEntrada(gMarcarDesp->Marcas());

    qint32 ventana = qint32(winId());
    // A failed run is announced only when the control gives a text. Either way nothing has been
    // stored yet.
    if (!AraPost->Ejecuta(ventana)) {
        if (!AraPost->MensajeError().isEmpty())
            Dialogs::message(AraPost->MensajeError(), StringTable::text(100),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        return std::nullopt;
    }

    muestraEstado(QStringLiteral("Generando Liquidacion"));
    // Committed before the window opens, so a refusal there does not undo it by itself;
    // BPresGral_Click then restores the application lines and marks the general state invalid.
    GrabaResultadosCaratula();
    VPost->Presupuesto2(iddt, db.OperDate());
    BPresGral->setEnabled(false);

    fPresupPost presupuesto(this);
    presupuesto.InitPostPrgn(this, AcIddtext->text(), gIddt, gCddtimpexp);
    return presupuesto.gOkLPost;
}

// Three outcomes: stopped early, where the buttons keep their states; accepted, where the filing
// opens; refused, where the budget can be run again.
void FPostCar::BPresGral_Click()
{
    Reloj reloj;
    std::optional<bool> aceptado;
    {
        // The validation component yields to the message loop: no second run or filing may
        // start from this form meanwhile.
        FPostCarPasos::Bloqueo bloqueo(*this);
        try {
            aceptado = PresupuestoGeneral();
        } catch (const std::exception &e) {
            reloj.pausa();
            muestraEstado(QString());
            Dialogs::message(ErrorTexto::descripcion(e), QString::fromUtf16(ApplicationTitle),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
            return;
        }
    }
    // Stopped before the budget window: the buttons stay as they were, for another run.
    if (!aceptado) {
        muestraEstado(QString());
        return;
    }
    // Needed again here, because the end of the lock has put the button back to the state it had
    // at the click.
    BPresGral->setEnabled(false);
    try {
        if (*aceptado) {
            // Written before the filing button is enabled: if it fails, control goes to the
            // handler below and the filing is not opened.
            PostPresupDb::GrabaEstadoGeneral(gIddt, Constantes::gValido);
            BOfic->setEnabled(true);
        } else {
            // The application lines taken at the load and the invalid state go in together, so a
            // failure does not leave one without the other.
            Transaction tx(Inicio::baseDeDatos());
            if (gRsApt)
                PostCaratulaDb::RestauraAPT(gIddt, *gRsApt);
            PostPresupDb::GrabaEstadoGeneral(gIddt, Constantes::gInvalido);
            tx.commit();
            BPresGral->setEnabled(true);
        }
    } catch (const std::exception &e) {
        reloj.pausa();
        const QString texto =
            *aceptado ? QStringLiteral("No se pudo grabar el presupuesto general aceptado: %1")
                            .arg(ErrorTexto::descripcion(e))
                      : QStringLiteral("No se pudieron reponer las líneas de aplicación del "
                                       "permiso; quedan las que había: %1")
                            .arg(ErrorTexto::descripcion(e));
        Dialogs::message(texto, QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        // After a failed write of either kind the step stays available for another run.
        BPresGral->setEnabled(true);
    }
    muestraEstado(QString());
}
