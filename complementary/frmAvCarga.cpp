// The load notice: the declaration checked with "sd_acar", the notice created with "sd_avc".
#include "frmAvCarga.h"

#include "AnchoSegunFuente.h"
#include "AvisoCarga.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Reimpresion.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelSrv.h"
#include "frmDecOfic.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>
#include <memory>

namespace {

// These numbers feed different lookups: FechaAnterior, HoraInvalida and EstadoInvalido are
// catalogue messages, Generado, AvisoTituloSistema, TituloError and Obligatorio are string table
// entries, and the other three are handed to ZelSrv::EjecutaServicio.
constexpr int AvisoTituloConsulta = 2100;
constexpr int AvisoSinDatos = 15;
constexpr int AvisoNoEnviado = 16;
constexpr int FechaAnterior = 8000;
constexpr int HoraInvalida = 8018;
constexpr int EstadoInvalido = 9134;
constexpr int Generado = 783;
constexpr int AvisoTituloSistema = 100;
constexpr int TituloError = 303;
constexpr int Obligatorio = 1076;

// Caption of the refusal boxes and of the box for a created notice; the exception box adds " -
// Error" to it.
QString tituloAviso()
{
    return QString::fromUtf16(ApplicationTitle);
}

// Builds a label the user can select and copy from but not edit. These labels are more than
// display: GeneraAviso reads LaDespIden, LaImpoIden and LaDepoIden back as cells of its request.
QLabel *datoAviso(QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

// Builds the widgets, then the layouts, then the connections, and ends in Form_Load, so a new form
// is already emptied, centred and focused.
frmAvCarga::frmAvCarga(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAvCarga"));
    setWindowTitle(QStringLiteral("Aviso de Carga"));
    setModal(true);
    // The caption goes through fromUtf8 because "Declaración" carries an accent; object names are
    // plain ASCII, so fromLatin1 is enough.
    const auto marco = [this](const char *nombre, const char *caption) {
        auto *g = new QGroupBox(QString::fromUtf8(caption), this);
        g->setObjectName(QString::fromLatin1(nombre));
        return g;
    };
    Fmani = marco("Fmani", "Habilitado");
    Frame1 = marco("Frame1", "Declaración");
    Frame2 = marco("Frame2", "Aviso");
    // Fields start as mandatory and upper case, and the exceptions are set after the call, as
    // AdObvs does. adFecha passes 0 as its length and gets a mask instead.
    const auto campo = [](QWidget *padre, const char *nombre, int largo) {
        auto *e = new Entrel(padre);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setUpperCase(true);
        e->setTypeUse(Entrel::UseMandatory);
        e->setMaxLength(largo);
        return e;
    };
    LaDespIden = datoAviso(Fmani, "LaDespIden");
    LaDespDesc = datoAviso(Fmani, "LaDespDesc");
    adcIddt = campo(Frame1, "adcIddt", 16);
    adcIddt->setButtonVisible(true);
    adcIddt->setTypeOfList(Entrel::ListSearch);
    LaFoFi = datoAviso(Frame1, "LaFoFi");
    LaImpoIden = datoAviso(Frame1, "LaImpoIden");
    LAimpodesc = datoAviso(Frame1, "LAimpodesc");
    LaDepoIden = datoAviso(Frame1, "LaDepoIden");
    LAdepodesc = datoAviso(Frame1, "LAdepodesc");
    AdCalle = campo(Frame2, "AdCalle", 40);
    AdNroPta = campo(Frame2, "AdNroPta", 5);
    AdLocalidad = campo(Frame2, "AdLocalidad", 30);
    AdTelefono = campo(Frame2, "AdTelefono", 30);
    adFecha = campo(Frame2, "adFecha", 0);
    adFecha->setTypeMask(5);
    adFecha->setButtonVisible(true);
    adFecha->setTypeOfList(Entrel::ListDate);
    AdHora = campo(Frame2, "AdHora", 10);
    AdObvs = campo(Frame2, "AdObvs", 250);
    // Optional here agrees with GeneraAviso, which leaves the remarks cell out when this field is
    // empty.
    AdObvs->setTypeUse(Entrel::UseOptional);

    // The width on screen is chosen apart from the maximum length: AdCalle accepts 40 characters
    // but is measured with 30 letters W, and AdObvs accepts 250 but is measured with 50.
    const auto ancho = [](Entrel *e, int caracteres) {
        AnchoSegunFuente::campo(e, QString(caracteres, u'W'));
    };
    ancho(adcIddt, 16);
    ancho(AdCalle, 30);
    ancho(AdNroPta, 5);
    ancho(AdLocalidad, 24);
    ancho(AdTelefono, 20);
    AnchoSegunFuente::campo(adFecha, QStringLiteral("00/00/0000"));
    AnchoSegunFuente::campo(AdHora, QStringLiteral("00:00"));
    ancho(AdObvs, 50);
    const QFontMetrics fm = fontMetrics();
    // The labels that a checked declaration fills are empty at first, so the room is reserved
    // beforehand: eleven digits and two spaces in the current font.
    for (QLabel *l : {LaDespIden, LaImpoIden, LaDepoIden})
        l->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00000000000  ")));
    for (QLabel *l : {LaDespDesc, LAimpodesc, LAdepodesc})
        l->setMinimumWidth(fm.horizontalAdvance(QString(36, u'X')));
    LaFoFi->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/00/0000  ")));

    const auto rotulo = [](QWidget *padre, const char *texto, QWidget *companero) {
        auto *l = new QLabel(QString::fromUtf8(texto), padre);
        if (companero)
            l->setBuddy(companero);
        return l;
    };
    auto *g0 = new QGridLayout(Fmani);
    g0->addWidget(rotulo(Fmani, "Despachante:", nullptr), 0, 0);
    g0->addWidget(LaDespIden, 0, 1);
    g0->addWidget(rotulo(Fmani, "Descripción", nullptr), 0, 2);
    g0->addWidget(LaDespDesc, 0, 3);
    auto *g1 = new QGridLayout(Frame1);
    g1->addWidget(rotulo(Frame1, "&Identificador", adcIddt), 0, 0);
    g1->addWidget(adcIddt, 0, 1, Qt::AlignLeft);
    g1->addWidget(rotulo(Frame1, "Fecha Oficialización", nullptr), 0, 2);
    g1->addWidget(LaFoFi, 0, 3);
    g1->addWidget(rotulo(Frame1, "Importador", nullptr), 1, 0);
    g1->addWidget(LaImpoIden, 1, 1);
    g1->addWidget(LAimpodesc, 1, 2, 1, 2);
    g1->addWidget(rotulo(Frame1, "Depósito", nullptr), 2, 0);
    g1->addWidget(LaDepoIden, 2, 1);
    g1->addWidget(LAdepodesc, 2, 2, 1, 2);
    auto *g2 = new QGridLayout(Frame2);
    g2->addWidget(rotulo(Frame2, "Calle", AdCalle), 0, 0);
    g2->addWidget(AdCalle, 0, 1, Qt::AlignLeft);
    g2->addWidget(rotulo(Frame2, "Nro. Pta", AdNroPta), 0, 2);
    g2->addWidget(AdNroPta, 0, 3, Qt::AlignLeft);
    g2->addWidget(rotulo(Frame2, "Localidad", AdLocalidad), 1, 0);
    g2->addWidget(AdLocalidad, 1, 1, Qt::AlignLeft);
    g2->addWidget(rotulo(Frame2, "Teléfono", AdTelefono), 1, 2);
    g2->addWidget(AdTelefono, 1, 3, Qt::AlignLeft);
    g2->addWidget(rotulo(Frame2, "Fecha", adFecha), 2, 0);
    g2->addWidget(adFecha, 2, 1, Qt::AlignLeft);
    g2->addWidget(rotulo(Frame2, "Hora", AdHora), 2, 2);
    g2->addWidget(AdHora, 2, 3, Qt::AlignLeft);
    g2->addWidget(rotulo(Frame2, "Observaciones", AdObvs), 3, 0);
    g2->addWidget(AdObvs, 3, 1, 1, 3);

    BOk = new QPushButton(QStringLiteral("&Ok"), this);
    BOk->setObjectName(QStringLiteral("BOk"));
    BCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    // A QPushButton inside a QDialog is auto-default unless told otherwise, and Enter in a field
    // would then press it; the notice must be asked for on purpose.
    BOk->setAutoDefault(false);
    BCancel->setAutoDefault(false);
    // Cancel must stay reachable from a field whose content does not pass its check.
    Entrel::setCausesValidation(BCancel, false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOk);
    botones->addWidget(BCancel);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(Fmani);
    todo->addWidget(Frame1);
    todo->addWidget(Frame2);
    todo->addLayout(botones);
    // Ten widgets chained pair by pair in the order they are filled in; a new field has to be
    // added here at its place to be reached in sequence.
    QWidget *orden[] = {adcIddt, AdCalle, AdNroPta, AdLocalidad, AdTelefono,
                        adFecha, AdHora,  AdObvs,   BOk,         BCancel};
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    connect(adcIddt, &Entrel::ButtonClick, this, &frmAvCarga::adcIddt_ButtonClick);
    connect(adcIddt, &Entrel::CheckValue, this, &frmAvCarga::adcIddt_CheckValue);
    connect(adFecha, &Entrel::CheckValue, this, &frmAvCarga::adFecha_CheckValue);
    connect(AdHora, &Entrel::CheckValue, this, &frmAvCarga::AdHora_CheckValue);
    // CheckValue carries only the reject flag, so the lambda captures which field it belongs to.
    // adcIddt, adFecha and AdHora have checks of their own and AdObvs has none.
    for (Entrel *e : {AdCalle, AdNroPta, AdLocalidad, AdTelefono})
        connect(e, &Entrel::CheckValue, this, [this, e](bool &reject) { obligatorio(e, reject); });
    connect(BOk, &QPushButton::clicked, this, &frmAvCarga::BOk_Click);
    connect(BCancel, &QPushButton::clicked, this, &frmAvCarga::BCancel_Click);
    Form_Load();
}

// Puts the form in its starting state: the agent's own data in the top frame and the rest empty.
// gpRamo and gpCDdtCirvis have no widget, so they are cleared by hand; otherwise values of an
// earlier declaration could remain for GeneraAviso to send.
void frmAvCarga::Form_Load()
{
    LaDespIden->setText(Inicio::gCuit);
    LaDespDesc->setText(Inicio::gDescAgente);
    for (QLabel *l : {LAimpodesc, LaImpoIden, LAdepodesc, LaDepoIden, LaFoFi})
        l->clear();
    for (Entrel *e : {adcIddt, AdCalle, AdNroPta, AdLocalidad, AdTelefono, adFecha, AdHora, AdObvs})
        e->setText(QString());
    gpRamo.clear();
    gpCDdtCirvis.clear();
    UtilFnc::CentraForm(this);
    adcIddt->SetFocus();
}

void frmAvCarga::keyPressEvent(QKeyEvent *event)
{
    // Escape takes the same path as the Cancel button; other keys keep QDialog's handling.
    if (event->key() == Qt::Key_Escape) {
        BCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAvCarga::adcIddt_ButtonClick()
{
    frmDecOfic &picker = frmDecOfic::Carga();
    picker.InitForm();
    // The choice is read before Descarga gives the picker up. The text is then marked as not
    // checked, because a number picked from the list still has to pass adcIddt_CheckValue.
    adcIddt->setText(picker.gDeclaracion);
    adcIddt->setIsTextOk(false);
    frmDecOfic::Descarga();
}

void frmAvCarga::adcIddt_CheckValue(bool &reject)
{
    // Refused until proven good: the early return below, or an exception from the service call,
    // leaves the flag at true.
    reject = true;
    // The local check of the identifier comes first and spares a call to the central system for a
    // number that cannot be right.
    if (!Reimpresion::ValidaIddtext(adcIddt->text()))
        return;
    reject = !VerificaDeclaracion(adcIddt->text());
}

void frmAvCarga::adFecha_CheckValue(bool &reject)
{
    // The date is compared with the operation date of the database, not with the clock of the PC.
    // A text that does not parse as dd/MM/yyyy becomes an invalid QDate and goes to ReglaFecha
    // like any other.
    const QDate operacion =
        QDate::fromString(Inicio::baseDeDatos().OperDate(), QStringLiteral("dd/MM/yyyy"));
    const QDate fecha = QDate::fromString(adFecha->text(), QStringLiteral("dd/MM/yyyy"));
    // Each outcome sets reject itself and there is no default: an outcome added to the rule needs
    // its case here, or reject keeps whatever value the caller gave it.
    switch (AvisoCarga::ReglaFecha(fecha, operacion)) {
    case AvisoCarga::Fecha::Anterior:
        Catalogo::MuestraError(FechaAnterior);
        reject = true;
        return;
    case AvisoCarga::Fecha::MasDeUnMes:
        Dialogs::message(AvisoCarga::TextoMasDeUnMes(), StringTable::text(AvisoTituloSistema),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        reject = true;
        return;
    case AvisoCarga::Fecha::Valida:
        reject = false;
        return;
    }
}

void frmAvCarga::AdHora_CheckValue(bool &reject)
{
    reject = !AvisoCarga::ReglaHora(AdHora->text());
    if (reject)
        Catalogo::MuestraError(HoraInvalida);
}

// Shared check of the four mandatory address fields. Blanks alone count as empty, but the text is
// only tested, not trimmed: three spaces are refused, while " 12" passes and is sent with its
// space.
void frmAvCarga::obligatorio(Entrel *pCampo, bool &reject)
{
    reject = pCampo->text().trimmed().isEmpty();
    if (reject)
        Dialogs::message(StringTable::text(Obligatorio), StringTable::text(AvisoTituloSistema),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
}

// Validates the controls, then sends the notice, and closes the form only when GeneraAviso returns
// true; on any other result it stays open with its data. Exceptions from both steps end here in a
// box, since they must not leave a slot and reach Qt's event loop.
void frmAvCarga::BOk_Click()
{
    Reloj reloj;
    try {
        reloj.pausa();
        if (!UtilFnc::ValidaControles(this))
            return;
        reloj.reanuda();
        if (GeneraAviso())
            accept();
    } catch (const std::exception &e) {
        reloj.pausa();
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloAviso() + QStringLiteral(" - Error"), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
}

// Ends the dialog with the Rejected result; a created notice ends it with Accepted in BOk_Click.
void frmAvCarga::BCancel_Click()
{
    reject();
}

// Asks the central system about the declaration and goes through the reply from general to
// particular: refusal code, importer, depot, gpRamo, gpCDdtCirvis, state. The labels are written
// after the last check, so a refused declaration never puts its data in them.
bool frmAvCarga::VerificaDeclaracion(const QString &pDeclaracion)
{
    Reloj reloj;
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, pDeclaracion);
    msg->PoneCelda(0, 1, Constantes::gAduana);
    QString error;
    reloj.pausa();
    // A failed call gets no box from this method; the title and message numbers travel with the
    // call.
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_acar"), msg, AvisoTituloConsulta, AvisoNoEnviado, error))
        return false;
    // Returns false so that one statement, "return rechaza(...)", both shows the reason and
    // refuses the declaration.
    const auto rechaza = [this](int numero, const QString &caption) {
        Dialogs::message(Catalogo::ObtieneMensaje(numero), caption, Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        return false;
    };
    // The code is in row 1 and the data in row 2: importer 0, officialization date 1, importer's
    // description 2, state 3, depot 4 and its description 5, then 6 for gpRamo and 7 for
    // gpCDdtCirvis. A code other than the two below goes on to the data checks.
    const QString codigo = msg->Celda(1, 0);
    if (codigo == u"NOAVC")
        return rechaza(8013, tituloAviso());
    if (codigo == u"NOBUR")
        return rechaza(9106, tituloAviso());
    const QString importador = msg->Celda(2, 0);
    if (importador.isEmpty())
        return rechaza(8014, tituloAviso());
    CDataBase &db = Inicio::baseDeDatos();
    QString deposito = msg->Celda(2, 4);
    QString descripcion = msg->Celda(2, 5);
    // A declaration without depot is not refused: identifier and description are both taken from
    // entry 2 of PROCDDT, so that they belong together.
    if (deposito.isEmpty()) {
        deposito = db.PtrCNat(QStringLiteral("PROCDDT"), 2);
        descripcion = db.PtrLNat(QStringLiteral("PROCDDT"), 2);
    }
    const QString ramo = msg->Celda(2, 6);
    if (ramo.isEmpty())
        return rechaza(8016, tituloAviso());
    gpRamo = ramo;
    const QString circuito = msg->Celda(2, 7);
    if (circuito.isEmpty())
        return rechaza(8017, tituloAviso());
    gpCDdtCirvis = circuito;
    const QString estado = msg->Celda(2, 3);
    bool permitido = false;
    // The state must equal one of entries 2 to 5 of ETADDT. With a match at entry 4 the flag turns
    // true there, and the || then skips the lookup for 5.
    for (qint16 opcion : {2, 3, 4, 5})
        permitido = permitido || estado == db.PtrCNat(QStringLiteral("ETADDT"), opcion);
    if (!permitido)
        return rechaza(EstadoInvalido, StringTable::text(TituloError));
    LaImpoIden->setText(importador);
    LAimpodesc->setText(msg->Celda(2, 2));
    LaFoFi->setText(msg->Celda(2, 1));
    LaDepoIden->setText(deposito);
    LAdepodesc->setText(descripcion);
    return true;
}

// Sends the notice from what the form holds. Importer, depot, gpRamo and gpCDdtCirvis come from an
// earlier successful VerificaDeclaracion and are not checked again here.
bool frmAvCarga::GeneraAviso()
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    // The position in this array is the column of the request, from gAduana in 0 to AdTelefono in
    // 12. Inserting a value in the middle would shift the later ones and put them in the wrong
    // cells.
    const QString celdas[] = {Constantes::gAduana, adcIddt->text(), LaImpoIden->text(),
                              LaDespIden->text(),  LaDepoIden->text(), adFecha->text(),
                              AdHora->text(),      gpRamo,             gpCDdtCirvis,
                              AdCalle->text(),     AdNroPta->text(),   AdLocalidad->text(),
                              AdTelefono->text()};
    for (int i = 0; i < int(std::size(celdas)); ++i)
        msg->PoneCelda(0, i, celdas[i]);
    if (!AdObvs->text().isEmpty())
        msg->PoneCelda(0, 13, AdObvs->text());
    // Set before the call, because the text serves the case in which the call ends without a known
    // outcome.
    msg->setUnknownOutcomeAdvice(
        QStringLiteral("consulte la declaración %1 en Consultas, Declaraciones Oficializadas "
                       "(\"Fecha AVC\" e \"Identificador AVC\" de sus datos) para ver si el "
                       "aviso quedó generado antes de pedirlo de nuevo. Esta ventana ya no lo "
                       "envía: ciérrela con Cancelar.")
            .arg(adcIddt->text()));
    QString error;
    // Created before the call so that it is in place while the call runs; seen() is asked only
    // once that has failed.
    const MensajeSrv::UnknownOutcomeWatch incierto;
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_avc"), msg, AvisoTituloConsulta, AvisoSinDatos,
                                 error)) {
        // The central system may have made the notice: a second OK could make another one.
        if (incierto.seen()) {
            // Nothing in this class enables the button again, so the block lasts as long as the
            // form. The focus goes to the one button still usable.
            BOk->setEnabled(false);
            BCancel->setFocus();
        }
        return false;
    }
    // Entrel has its own SetFocus, so the target is tried as one first; qobject_cast gives null
    // for BCancel, which takes the plain QWidget call.
    const auto rechaza = [this](int numero, QWidget *foco) {
        Dialogs::message(Catalogo::ObtieneMensaje(numero), tituloAviso(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        if (auto *e = qobject_cast<Entrel *>(foco))
            e->SetFocus();
        else
            foco->setFocus();
        return false;
    };
    // In this reply the code is in row 0, column 1, unlike the "sd_acar" reply, which has it in
    // row 1, column 0.
    const QString codigo = msg->Celda(0, 1);
    if (codigo == u"NOPRA")
        return rechaza(8019, BCancel);
    if (codigo == u"NONUMEROSEC")
        return rechaza(8020, BCancel);
    // The date can be corrected in this form, so the focus returns to it; the other refusals point
    // to Cancel.
    if (codigo == u"MALFECHA")
        return rechaza(8021, adFecha);
    if (codigo == u"NODDT")
        return rechaza(8022, BCancel);
    // A reply with none of the codes above still needs an identifier: without one the notice does
    // not count as created and the form stays open.
    const QString aviso = msg->Celda(1, 0);
    if (aviso.isEmpty())
        return rechaza(8023, BCancel);
    Dialogs::message(StringTable::text(Generado) + aviso, tituloAviso(), Dialogs::Icon::Information,
                     Dialogs::Buttons::Ok, this);
    return true;
}
