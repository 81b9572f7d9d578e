// The drawback benefit: the declaration checked and the benefit inserted with "sd_ingdbk".
#include "frmIngDbk.h"

#include "AnchoSegunFuente.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncWindows.h"
#include "ZelSrv.h"
#include "frmDecOfic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The first two are string table entries; the third is a catalogue message.
constexpr int VentajaTitulo = 863;
constexpr int VentajaInsertada = 864;
constexpr int VentajaNoEnviado = 16;

// What the central system made of a request; Incierta: an insert that may have been done.
enum class RespuestaVentaja { Fallo, Rechazo, Aceptada, Incierta };

// Sends "sd_ingdbk" for the declaration and operation. On a failure or refusal its box has
// been shown under string 863, on an unknown outcome the service client's; on acceptance the
// reply stays in pMsg.
RespuestaVentaja pideVentaja(const QString &pDeclaracion, const char *pOperacion,
               std::unique_ptr<MensajeSrv> &pMsg, QWidget *pDueno)
{
    // Each request starts from a new message, and whatever the caller's pointer held is released.
    // After the call the same pointer gives the reply, owned by the caller.
    pMsg = std::make_unique<MensajeSrv>();
    pMsg->Limpia();
    // Row 0 of the request: declaration, customs office, the agent's CUIT and the operation, "VAL"
    // to check or "INS" to insert.
    pMsg->PoneCelda(0, 0, pDeclaracion.trimmed());
    pMsg->PoneCelda(0, 1, Constantes::gAduana);
    pMsg->PoneCelda(0, 2, Inicio::gCuit);
    pMsg->PoneCelda(0, 3, QString::fromLatin1(pOperacion));
    // Only the insert leaves something behind, so only it needs advice for an unknown outcome.
    // qstrcmp compares the characters; == on these pointers would compare addresses.
    if (qstrcmp(pOperacion, "INS") == 0)
        pMsg->setUnknownOutcomeAdvice(
            QStringLiteral("ninguna consulta de este programa muestra las ventajas: consulte en "
                           "la aduana si la ventaja Draw-Back de la declaración %1 quedó "
                           "ingresada antes de ingresarla de nuevo. Esta ventana ya no la envía: "
                           "ciérrela con Salir.")
                .arg(pDeclaracion.trimmed()));
    QString error;
    // In place before the call, so that it covers the whole of it.
    const MensajeSrv::UnknownOutcomeWatch incierto;
    const bool enviado = ZelSrv::LlamaServicio(QStringLiteral("sd_ingdbk"), pMsg, error);
    // Tested before the general failure: otherwise an insert that may have been done would be
    // reported as not sent, and cmdAceptar_Click would leave its button enabled.
    if (!enviado && incierto.seen())
        return RespuestaVentaja::Incierta;
    const QString titulo = StringTable::text(VentajaTitulo);
    // The null test stands before the cell is read, and the || stops there when no message came
    // back. A "!OK" in the first cell counts as a failed call, not as a refusal.
    if (!enviado || !pMsg || pMsg->Celda(0, 0) == u"!OK") {
        Dialogs::message(Catalogo::ObtieneMensaje(VentajaNoEnviado), titulo, Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, pDueno);
        return RespuestaVentaja::Fallo;
    }
    // An empty status or "ERR" is the central system's refusal, with its text beside it or, in
    // a reply of two rows, under it; a two-row reply refuses whatever its status.
    const QString estado = pMsg->Celda(0, 0);
    // Exactly two rows mean a refusal, so an acceptance has one row or at least three.
    const bool dosFilas = pMsg->Filas() == 2;
    if (estado.isEmpty() || estado == u"ERR" || dosFilas) {
        // The text beside the status is used only with an empty status or "ERR"; if that gives
        // nothing, a two-row reply supplies its second row. For example, "ERR" with a blank cell
        // beside it and two rows shows cell (1, 0), and so does any other status with two rows.
        QString texto =
            estado.isEmpty() || estado == u"ERR" ? pMsg->Celda(0, 1).trimmed() : QString();
        if (texto.isEmpty() && dosFilas)
            texto = pMsg->Celda(1, 0);
        Dialogs::message(ZelSrv::MotivoRechazo(texto), titulo, Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, pDueno);
        return RespuestaVentaja::Rechazo;
    }
    return RespuestaVentaja::Aceptada;
}

} // namespace

// Builds the form around one input, AdcDec, and four labels that the check fills; the labels are
// not sent back with the insert.
frmIngDbk::frmIngDbk(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmIngDbk"));
    setWindowTitle(QStringLiteral("Ingreso Ventaja Draw - Back"));
    setModal(true);
    const auto etiqueta = [this](const char *nombre, const char *texto) {
        auto *l = new QLabel(QString::fromUtf8(texto), this);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    lblDec = etiqueta("lblDec", "Declaración");
    lblDec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5 = etiqueta("Label5", "Importador");
    Label1 = etiqueta("Label1", "Estado");
    Label2 = etiqueta("Label2", "Fecha del Estado");
    AdcDec = new Entrel(this);
    AdcDec->setObjectName(QStringLiteral("AdcDec"));
    AdcDec->setUpperCase(true);
    AdcDec->setButtonVisible(true);
    AdcDec->setTypeUse(Entrel::UseMandatory);
    AdcDec->setTypeOfList(Entrel::ListSearch);
    AdcDec->setMaxLength(16);
    AnchoSegunFuente::campo(AdcDec, QStringLiteral("WWWWWWWWWWWWWWWW"));
    lblDec->setBuddy(AdcDec);
    // In order: the importer's identifier and description, the state and its date. The background
    // role is painted only because autoFillBackground is on.
    for (int i = 0; i < 4; ++i) {
        lblDatos[i] = new QLabel(this);
        lblDatos[i]->setObjectName(QStringLiteral("lblDatos_%1").arg(i));
        lblDatos[i]->setFrameShape(QFrame::Box);
        lblDatos[i]->setBackgroundRole(QPalette::Highlight);
        lblDatos[i]->setForegroundRole(QPalette::HighlightedText);
        lblDatos[i]->setAutoFillBackground(true);
        lblDatos[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // Room is reserved for values that arrive later; the state, index 2, takes the width its
    // column gives it.
    lblDatos[0]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000000  ")));
    lblDatos[1]->setMinimumWidth(fontMetrics().horizontalAdvance(QString(40, u'X')));
    lblDatos[3]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000  ")));
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    // Without this, Enter in AdcDec could press a button, and one of them inserts the benefit.
    cmdAceptar->setAutoDefault(false);
    cmdSalir->setAutoDefault(false);
    // Leaving through "&Salir" must not depend on the check of AdcDec, which calls the central
    // system.
    Entrel::setCausesValidation(cmdSalir, false);

    auto *grilla = new QGridLayout;
    grilla->addWidget(lblDec, 0, 0);
    grilla->addWidget(AdcDec, 0, 1, 1, 3, Qt::AlignLeft);
    grilla->addWidget(Label5, 1, 0);
    grilla->addWidget(lblDatos[0], 1, 1);
    grilla->addWidget(lblDatos[1], 1, 2, 1, 2);
    grilla->addWidget(Label1, 2, 0);
    grilla->addWidget(lblDatos[2], 2, 1);
    grilla->addWidget(Label2, 2, 2, Qt::AlignRight);
    grilla->addWidget(lblDatos[3], 2, 3);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdSalir);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(grilla);
    todo->addLayout(botones);
    setTabOrder(AdcDec, cmdAceptar);
    setTabOrder(cmdAceptar, cmdSalir);

    connect(AdcDec, &Entrel::Changed, this, &frmIngDbk::AdcDec_Changed);
    connect(AdcDec, &Entrel::ButtonClick, this, &frmIngDbk::AdcDec_ButtonClick);
    connect(AdcDec, &Entrel::CheckValue, this, &frmIngDbk::AdcDec_CheckValue);
    // Every departure from the field checks the number again, also when it did not change.
    AdcDec->setRevalidate(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmIngDbk::cmdAceptar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &frmIngDbk::cmdSalir_Click);
}

// exec returns when the form is hidden, by cmdSalir_Click or after an accepted insert.
void frmIngDbk::InitForm()
{
    UtilFnc::CentraForm(this);
    AdcDec->SetFocus();
    exec();
}

void frmIngDbk::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves as "&Salir" does, by hiding the form, instead of through QDialog's own
    // rejection.
    if (event->key() == Qt::Key_Escape) {
        cmdSalir_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The labels describe the number that was checked, so any edit empties them; they would otherwise
// stand beside a different declaration until the next check.
void frmIngDbk::AdcDec_Changed()
{
    for (QLabel *l : lblDatos)
        l->clear();
}

void frmIngDbk::AdcDec_ButtonClick()
{
    // The picker's result is copied before Descarga gives it up, and the text is marked as not
    // checked, so the picked number goes through the "VAL" request as a typed one does.
    frmDecOfic &picker = frmDecOfic::Carga();
    picker.InitForm();
    AdcDec->setText(picker.gDeclaracion);
    AdcDec->setIsTextOk(false);
    frmDecOfic::Descarga();
}

// Checks the number with "VAL" and shows the reply. Row 0 is the status, so label i takes row i +
// 1: with four rows, rows 1 to 3 fill labels 0 to 2 and label 3 is left empty.
void frmIngDbk::AdcDec_CheckValue(bool &reject)
{
    Reloj reloj;
    // Set first, so that a refusal, a failure, an unknown outcome or an exception all leave the
    // number refused; only the end of the try block accepts it.
    reject = true;
    try {
        std::unique_ptr<MensajeSrv> msg;
        reloj.pausa();
        if (pideVentaja(AdcDec->text(), "VAL", msg, this) != RespuestaVentaja::Aceptada)
            return;
        // A short acceptance shows what it carries; the missing cells stay empty.
        for (int i = 0; i < 4; ++i)
            lblDatos[i]->setText(i + 1 < msg->Filas() ? msg->Celda(i + 1, 0) : QString());
        reject = false;
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

// Sends "INS" with the number as it stands in AdcDec; the "VAL" check belongs to the field, not to
// this method. pideVentaja has already shown the reason when it returns anything but Aceptada, so
// the cases below only settle the state of the form.
void frmIngDbk::cmdAceptar_Click()
{
    Reloj reloj;
    try {
        std::unique_ptr<MensajeSrv> msg;
        reloj.pausa();
        switch (pideVentaja(AdcDec->text(), "INS", msg, this)) {
        // The request failed with a known outcome: number, labels and button stay as they are, and
        // the user may press again.
        case RespuestaVentaja::Fallo:
            return;
        case RespuestaVentaja::Incierta:
            // A second press could insert the benefit twice.
            cmdAceptar->setEnabled(false);
            // The disabled button cannot keep the focus, and "&Salir" is the way out that the
            // advice names. Nothing in this class enables cmdAceptar again.
            cmdSalir->setFocus();
            return;
        case RespuestaVentaja::Rechazo:
            // A refused number is removed so that another can be entered. The direct call to
            // AdcDec_Changed empties the labels whether or not setText emits the signal.
            AdcDec->setText(QString());
            AdcDec_Changed();
            AdcDec->SetFocus();
            return;
        case RespuestaVentaja::Aceptada:
            break;
        }
        // Reached only on acceptance. The box comes before hide() because it has this form as its
        // owner.
        Dialogs::message(StringTable::text(VentajaInsertada), QString(), Dialogs::Icon::Exclamation,
                         Dialogs::Buttons::Ok, this);
        hide();
    } catch (const std::exception &e) {
        // Shown here because an exception must not pass from the slot into Qt's event loop; the
        // form stays open.
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

// Ends the exec of InitForm without destroying the form, which belongs to whoever created it.
void frmIngDbk::cmdSalir_Click()
{
    hide();
}
