// The declaration models window and the name of a new model.
#include "FDdtModelo.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Inicio.h"
#include "ModelosDb.h"
#include "RegistryCounters.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Numbers of texts, most of them looked up with StringTable::text.
constexpr int Aceptar = 12;
constexpr int Cancelar = 13;
constexpr int TituloSistema = 100;
constexpr int Informacion = 208;
constexpr int IngresarDescripcion = 619;
constexpr int DeseaGenerar = 624;
constexpr int DeseaBorrar = 625;
constexpr int ErrorModelo = 628;
constexpr int ModeloBorrado = 630;
constexpr int ModeloGenerado = 631;
constexpr int DeclaracionGenerada = 632;
// Shown through Catalogo::MuestraError, and ModeloExistente through Catalogo::ObtieneMensaje; the
// remaining numbers go to StringTable, so the lookups must not be swapped.
constexpr int SinNumero = 490;
constexpr int CampoObligatorio = 1076;
constexpr int ModeloExistente = 6002;
// Values of gpModo that BOk_Click acts on. Mode 1 has no constant here because the window is not
// shown in it.
constexpr int ModoGenerar = 0;
constexpr int ModoBorrar = 2;

const QString AuxiliarVelna = QStringLiteral("Auxiliar VELNA");

bool formaDeIdentificador(const QString &pNombre)
{
    // A declaration's identifier is the two-digit year, the office, the subregime, a counter of
    // six digits and a closing character (a provisional "@" or a check letter): 16 characters
    // whatever the office and subregime. A longer counter makes it longer than any model name.
    const auto digitos = [&pNombre](qsizetype desde, qsizetype cuantos) {
        // Compares with the characters 0 to 9 directly, so digits of other scripts do not count as
        // digits.
        for (qsizetype i = desde; i < desde + cuantos; ++i)
            if (pNombre.at(i) < u'0' || pNombre.at(i) > u'9')
                return false;
        return true;
    };
    // The length is tested first because at() must not be called beyond the end of a shorter name.
    // "24001IC04000123@" has 16 characters, "24" in front and "000123" from position 9, so it
    // matches; "MODELO AUTOS" stops at the length.
    return pNombre.size() == 16 && digitos(0, 2) && digitos(9, 6);
}

// With CustomizeWindowHint the title bar gets just the hints named here, so it has no close
// button; these dialogs are left by their buttons or the keyboard.
constexpr Qt::WindowFlags FijaModelos =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

// Builds the widgets and connections but leaves the captions and the list empty: Init sets the
// captions and CargarGrilla fills the list.
FDdtModelo::FDdtModelo(QWidget *parent) : QDialog(parent, FijaModelos)
{
    setObjectName(QStringLiteral("FDdtModelo"));
    setWindowTitle(QStringLiteral("Declaracion"));
    setModal(true);
    LVDdt = new QTreeWidget(this);
    LVDdt->setObjectName(QStringLiteral("LVDdt"));
    LVDdt->setHeaderLabels({QStringLiteral("Iddtext")});
    LVDdt->setRootIsDecorated(false);
    // Two filters are needed because the tree receives the key presses while its viewport receives
    // the mouse events; eventFilter tells them apart by the watched object.
    LVDdt->installEventFilter(this);
    LVDdt->viewport()->installEventFilter(this);
    BOk = new QPushButton(this);
    BOk->setObjectName(QStringLiteral("BOk"));
    BCancel = new QPushButton(this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    // Without this, Enter could press a button by itself; in the list, Enter is handled by
    // eventFilter instead.
    for (QPushButton *b : {BOk, BCancel})
        b->setAutoDefault(false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOk);
    botones->addWidget(BCancel);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(LVDdt);
    todo->addLayout(botones);
    connect(BOk, &QPushButton::clicked, this, &FDdtModelo::BOk_Click);
    connect(BCancel, &QPushButton::clicked, this, &FDdtModelo::BCancel_Click);
}

FDdtModelo::~FDdtModelo() = default;

// The mode must be stored before the hand-over, since BOk_Click decides by it what accepting
// means.
void FDdtModelo::Init(qint16 pModo, QWidget *pFrm)
{
    InitGrilla();
    gpModo = pModo;
    BOk->setText(StringTable::text(Aceptar));
    BCancel->setText(StringTable::text(Cancelar));
    Inicio::AbreModelos(gpModo, *this, pFrm);
}

void FDdtModelo::InitGrilla()
{
    LVDdt->setSortingEnabled(false);
    // The width is converted at 15 units to the pixel: 4455 / 15 = 297 pixels for the column, and
    // 327 as the minimum for the list.
    LVDdt->setColumnWidth(0, 4455 / 15);
    LVDdt->headerItem()->setTextAlignment(0, Qt::AlignLeft);
    LVDdt->setMinimumWidth(4455 / 15 + 30);
}

// Inserting at position 0 reverses the order of the query: names read as A, B, C are shown as C,
// B, A, and C becomes the current row. An empty result leaves no current row, a case BOk_Click
// handles.
void FDdtModelo::CargarGrilla()
{
    LVDdt->clear();
    for (const QString &nombre : ModelosDb::Modelos(Inicio::gCuit))
        LVDdt->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{nombre}));
    if (LVDdt->topLevelItemCount() > 0)
        LVDdt->setCurrentItem(LVDdt->topLevelItem(0));
}

bool FDdtModelo::fGuardarModelo(const QString &p_iddtext)
{
    QString nombre;
    QString iddt;
    FrmIngMod ingreso(this);
    // Cancelling the name dialog counts as success, because the caller takes False to mean that
    // the saving failed.
    if (!ingreso.InitFrm(nombre, p_iddtext, iddt))
        return true;
    return fGeneraModelo(iddt, nombre);
}

// A false answer from ModelosDb passes on silently, whereas an exception is shown here with its
// number and description. In both cases the caller gets False.
bool FDdtModelo::fGeneraModelo(const QString &pIddt, const QString &pNombre)
{
    try {
        if (!ModelosDb::GeneraModelo(pIddt, pNombre))
            return false;
        Dialogs::message(StringTable::text(ModeloGenerado), AuxiliarVelna,
                         Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
        return true;
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("%1 - %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         StringTable::text(TituloSistema), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        return false;
    }
}

// Catches nothing itself: an exception from the model, the counter or the generation reaches the
// handler in BOk_Click, which shows it.
bool FDdtModelo::fGeneraDeclaracion(const QString &pNombre)
{
    QString oficina;
    QString destinacion;
    if (!ModelosDb::DatosModelo(pNombre, oficina, destinacion))
        return false;
    // The number is asked for after the model has been found, so a model without data does not
    // reach the counter.
    const int numero = Registry::RegGetNroInt();
    // Zero or a negative number means that none could be had. The user sees this message first and
    // then the general one of BOk_Click.
    if (numero <= 0) {
        Catalogo::MuestraError(SinNumero);
        return false;
    }
    // The operation date is day/month/year, so mid(8, 2) takes the last two digits of the year:
    // "15/03/2024" gives "24". The "@" is the closing character of a provisional identifier.
    const QString nuevo = Catalogo::ArmaIddtext(Inicio::baseDeDatos().OperDate().mid(8, 2), oficina,
                                                destinacion, numero, QStringLiteral("@"));
    if (!ModelosDb::GeneraDeclaracion(pNombre, nuevo))
        return false;
    Dialogs::message(StringTable::text(DeclaracionGenerada) + nuevo, QString(),
                     Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
    return true;
}

// An exception and a plain refusal both become False, which BOk_Click reports with one general
// message.
bool FDdtModelo::fBorraModelo(const QString &pNombre)
{
    try {
        return ModelosDb::BorraModelo(pNombre);
    } catch (const std::exception &) {
        return false;
    }
}

// Runs for the button, a double click and Enter alike. It takes the current model, asks for
// confirmation, does the work of the mode and hides the window; in a mode other than 0 and 2 it
// just hides.
void FDdtModelo::BOk_Click()
{
    // The guard is paused before each message box and resumed where work follows the answer. Keep
    // that pairing when adding a dialog.
    Reloj reloj;
    try {
        // With no models there is nothing to confirm, so accepting simply closes.
        if (LVDdt->topLevelItemCount() == 0) {
            hide();
            return;
        }
        // Guarantees a current item for the text read below; row 0 exists because the empty list
        // has already returned.
        if (!LVDdt->currentItem())
            LVDdt->setCurrentItem(LVDdt->topLevelItem(0));
        const QString nombre = LVDdt->currentItem()->text(0);
        const QString titulo = StringTable::text(TituloSistema);
        if (gpModo == ModoBorrar) {
            // Answering No returns with the window still open, so another model can be chosen.
            reloj.pausa();
            if (Dialogs::message(StringTable::text(DeseaBorrar) + nombre + QStringLiteral("?"),
                                 titulo, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                                 this) != Dialogs::Answer::Yes)
                return;
            reloj.reanuda();
            // A failed deletion also keeps the window open, with the list unchanged.
            if (!fBorraModelo(nombre)) {
                reloj.pausa();
                Dialogs::message(QStringLiteral("Error al intentar eliminar la Declaración"), titulo,
                                 Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
                return;
            }
            reloj.pausa();
            Dialogs::message(StringTable::text(ModeloBorrado) + QStringLiteral(" ") + nombre,
                             StringTable::text(Informacion), Dialogs::Icon::Information,
                             Dialogs::Buttons::Ok, this);
        } else if (gpModo == ModoGenerar) {
            reloj.pausa();
            if (Dialogs::message(StringTable::text(DeseaGenerar) + nombre + QStringLiteral("  ?"),
                                 titulo, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                                 this) != Dialogs::Answer::Yes)
                return;
            reloj.reanuda();
            // A failed generation shows its message and then goes on to hide(), so here the window
            // closes in either case.
            if (!fGeneraDeclaracion(nombre)) {
                reloj.pausa();
                Dialogs::message(QStringLiteral("Error al intentar recuperar la Declaración"),
                                 titulo, Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
            }
        }
        hide();
    } catch (const std::exception &e) {
        // An exception leaves the window open, as hide() is not reached.
        reloj.pausa();
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

void FDdtModelo::BCancel_Click()
{
    hide();
}

// The action applies to the current row, not to the one under the pointer. Return is the main key
// and Enter the keypad one, hence both tests.
bool FDdtModelo::eventFilter(QObject *watched, QEvent *event)
{
    const bool ok =
        (watched == LVDdt->viewport() && event->type() == QEvent::MouseButtonDblClick) ||
        (watched == LVDdt && event->type() == QEvent::KeyPress &&
         (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
          static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter));
    if (!ok)
        return QDialog::eventFilter(watched, event);
    BOk_Click();
    // Consumes the event, so the tree and the dialog do not handle the same key or double click
    // again.
    return true;
}

// The label stays without text until InitFrm sets it, so the dialog has to be opened through
// InitFrm and not by exec() directly.
FrmIngMod::FrmIngMod(QWidget *parent) : QDialog(parent, FijaModelos)
{
    setObjectName(QStringLiteral("FrmIngMod"));
    setWindowTitle(QStringLiteral("Modelos"));
    setModal(true);
    LaDesc = new QLabel(this);
    LaDesc->setObjectName(QStringLiteral("LaDesc"));
    adcName = new Entrel(this);
    adcName->setObjectName(QStringLiteral("adcName"));
    adcName->setUpperCase(true);
    adcName->setButtonVisible(false);
    LaDesc->setBuddy(adcName);
    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *b : {cmdOK, cmdCancel})
        b->setAutoDefault(false);
    // Cancel must not set off the check of the name, or a rejected name would keep the user from
    // leaving.
    Entrel::setCausesValidation(cmdCancel, false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdOK);
    botones->addWidget(cmdCancel);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(LaDesc);
    todo->addWidget(adcName);
    todo->addLayout(botones);
    connect(adcName, &Entrel::CheckValue, this, &FrmIngMod::adcName_CheckValue);
    connect(cmdOK, &QPushButton::clicked, this, &FrmIngMod::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmIngMod::cmdCancel_Click);
}

// Resets what an earlier use left, runs the dialog and copies the result out. Both outputs are
// emptied on cancellation, so the caller never sees a name that was typed and then abandoned.
bool FrmIngMod::InitFrm(QString &pNombre, const QString &pIddtext, QString &pIddt)
{
    m_aceptado = false;
    m_iddt.clear();
    m_iddtext = pIddtext;
    LaDesc->setText(StringTable::text(IngresarDescripcion));
    adcName->setText(QString());
    adcName->setTypeMask(0);
    // A name may be as long as a declaration's identifier, 16 characters, which is why
    // adcName_CheckValue has to look at its form.
    adcName->setMaxLength(16);
    adcName->setTypeOfList(Entrel::ListNone);
    adcName->setTypeUse(Entrel::UseMandatory);
    adcName->setProp66(true);
    UtilFnc::CentraForm(this);
    adcName->SetFocus();
    // Hiding a dialog ends exec(), and the handlers here use hide(), so the outcome is read from
    // m_aceptado and not from the return value of exec().
    exec();
    pNombre = m_aceptado ? adcName->text() : QString();
    pIddt = m_aceptado ? m_iddt : QString();
    return m_aceptado;
}

void FrmIngMod::adcName_CheckValue(bool &pReject)
{
    // A model's gross-income rows share their table with the declarations' under the same
    // column: no model may take a declaration's identifier, the open one's, another's, or one a
    // declaration will get.
    const QString nombre = adcName->text();
    const QString invalida = QStringLiteral("Descripción Inválida, ");
    QString motivo;
    try {
        // The tests go from the most specific reason to the most general: the open declaration,
        // then another stored one, which the message names, then the mere form. An identifier
        // already in use thus gets the exact explanation.
        if (nombre == Constantes::gIddtActual) {
            motivo = QStringLiteral("debe ser distinta al identificador de la Declaración Activa");
        } else if (const QString otra = ModelosDb::DeclaracionConIdentificador(nombre);
                   !otra.isEmpty()) {
            motivo = QStringLiteral("debe ser distinta al identificador de la Declaración ") + otra;
        } else if (formaDeIdentificador(nombre)) {
            motivo = QStringLiteral("no puede tener la forma de un identificador de Declaración "
                                    "(año, aduana, subrégimen y número de 16 caracteres)");
        }
    } catch (const std::exception &e) {
        // A failed lookup also becomes a reason to reject: a name that could not be compared with
        // the declarations is not let through.
        motivo = ErrorTexto::descripcion(e);
    }
    pReject = !motivo.isEmpty();
    if (pReject)
        Dialogs::message(invalida + motivo, AuxiliarVelna, Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
}

// Accepts in steps: the controls' own checks, a name that is not blank, a name not yet used, and a
// declaration with an IDDT. Whichever step fails, the dialog stays open and m_aceptado stays
// false.
void FrmIngMod::cmdOK_Click()
{
    if (!UtilFnc::ValidaControles(this))
        return;
    // Trimming serves this test alone, to refuse a name made of spaces; the name handed back is
    // the text as it stands in the field.
    if (adcName->text().trimmed().isEmpty()) {
        Dialogs::message(StringTable::text(CampoObligatorio), AuxiliarVelna,
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        adcName->SetFocus();
        return;
    }
    Reloj reloj;
    try {
        const QString informacion = StringTable::text(Informacion);
        // An existing name is refused rather than overwritten.
        if (ModelosDb::ExisteModelo(adcName->text())) {
            reloj.pausa();
            Dialogs::message(Catalogo::ObtieneMensaje(ModeloExistente), informacion,
                             Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
            return;
        }
        m_iddt = ModelosDb::IddtDeDeclaracion(m_iddtext);
        // An empty IDDT means that no declaration was found for the text given to InitFrm. Typing
        // another name does not change that.
        if (m_iddt.isEmpty()) {
            reloj.pausa();
            Dialogs::message(StringTable::text(ErrorModelo), informacion, Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            return;
        }
        // The flag must be set before hide(), which lets exec() return and InitFrm read it.
        m_aceptado = true;
        hide();
    } catch (const std::exception &e) {
        reloj.pausa();
        Dialogs::message(ErrorTexto::descripcion(e), StringTable::text(Informacion),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

void FrmIngMod::cmdCancel_Click()
{
    m_aceptado = false;
    hide();
}

// Escape arrives here; sending it through the Cancel handler leaves the same state as the button
// does.
void FrmIngMod::reject()
{
    cmdCancel_Click();
}
