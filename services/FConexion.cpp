/*
 * Runs the office step of the sign-in as a modal dialog. The constructor builds the widgets, wires
 * them and lets Form_Load propose the stored office. Checking the office field looks up its node
 * and sets the main host, and OK, or Enter in a field that validates, leads through BOk_Click to
 * iniciaSesion. That calls the steps supplied in m_pasos in a fixed order and hides the form,
 * leaving the outcome in gOk and gMsg.
 */
#include "FConexion.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Registry.h"
#include "BMainLookups.h"
#include "Screen.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelSrvConsultas.h"
#include "ZelSrvDb.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr qint16 EnterKey = 13;

template <typename W, typename... Args> W *make(QWidget *parent, const char *name, Args &&...args)
{
    // The parent goes last, after any other constructor arguments, so W needs a constructor of
    // that shape.
    auto *w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// CustomizeWindowHint with only the title hint leaves the title bar without a close button.
FConexion::FConexion(Pasos pasos, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      m_pasos(std::move(pasos))
{
    setObjectName(QStringLiteral("FConexion"));
    setModal(true);
    // A twip is 1/1440 inch, so at 96 dpi the design size comes to 258 by 142 pixels.
    setFixedSize(Twips::toPixels(DesignWidth), Twips::toPixels(DesignHeight));

    auto *outer = new QVBoxLayout(this);
    Frame1 = make<QFrame>(this, "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(Frame1);

    LaHab = make<QLabel>(Frame1, "LaHab");
    LaHab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    laRuc = make<QLabel>(Frame1, "laRuc");
    QFont bold = laRuc->font();
    bold.setBold(true);
    laRuc->setFont(bold);
    LaAdu = make<QLabel>(Frame1, "LaAdu");
    LaAdu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AcAduana = make<Entrel>(Frame1, "AcAduana");
    AcAduana->setUpperCase(true);
    AcAduana->setAlignment(2);
    AcAduana->setButtonVisible(true);
    AcAduana->setTypeOfList(Entrel::ListCodes);
    Image1 = make<QLabel>(Frame1, "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(Twips::toPixels(480)));
    BOk = make<QPushButton>(Frame1, "BOk");
    BCancel = make<QPushButton>(Frame1, "BCancel");
    // The Cancel button leaves the office field without validating it.
    Entrel::setCausesValidation(BCancel, false);

    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(LaHab, 0, 0);
    grid->addWidget(laRuc, 0, 1, 1, 2);
    grid->addWidget(LaAdu, 1, 0);
    grid->addWidget(AcAduana, 1, 1);
    grid->addWidget(Image1, 1, 2);
    grid->addWidget(BOk, 2, 0, 1, 2);
    grid->addWidget(BCancel, 2, 2);
    setTabOrder(AcAduana, BOk);
    setTabOrder(BOk, BCancel);

    // The query has to return the description first and the code second; the column headings below
    // follow that same order.
    connect(AcAduana, &Entrel::ListRequest, this, [](EntrelListRequest &request) {
        request.sql = ZelSrvDb::ConsultaAduanasVigentes();
        request.descColumn = 0;
        request.codeColumn = 1;
        request.columns = {{StringTable::text(107), 3000, 0, StringTable::text(108)},
                           {StringTable::text(105), 800, 0, StringTable::text(106)}};
    });
    connect(AcAduana, &Entrel::CheckValue, this, &FConexion::AcAduana_CheckValue);
    connect(AcAduana, &Entrel::KeyPressed, this, &FConexion::AcAduana_KeyPressed);
    connect(AcAduana, &Entrel::Validate, this, &FConexion::AcAduana_Validate);
    connect(BOk, &QPushButton::clicked, this, &FConexion::BOk_Click);
    connect(BCancel, &QPushButton::clicked, this, &FConexion::BCancel_Click);

    // Comes last because it writes to the widgets created above.
    Form_Load();
}

void FConexion::Form_Load()
{
    setWindowTitle(StringTable::text(540));
    LaHab->setText(StringTable::text(104));
    LaAdu->setText(StringTable::text(105));
    BOk->setText(StringTable::text(12));
    BCancel->setText(StringTable::text(13));
    AcAduana->setMaxLength(3);
    UtilFnc::LimpiaForm(this);
    laRuc->setText(Inicio::gCuit);
    gOk = false;
    AcAduana->setTypeUse(0);
    AcAduana->setNColumns(2);
    AcAduana->setIsTextOk(false);
    AcAduana->setListConnection(Inicio::gDataBase->Connection());
    // The same "ADU" value that AcAduana_CheckValue stores, so the proposal is the last office
    // that passed the check.
    AcAduana->setText(Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("ADU")));
    // Cleared again after the text is set, so the proposed office starts out as not yet accepted.
    AcAduana->setIsTextOk(false);
}

void FConexion::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the screen, not on the owner.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    AcAduana->SetFocus();
}

// An office is accepted only if it has a node and could also be stored; failing either, the field
// is told to reject it.
void FConexion::AcAduana_CheckValue(bool &reject)
{
    Screen::setMousePointer(Screen::MousePointer::Busy);
    QString nodo;
    if (!BCompartido::ObtieneNodoAduana(AcAduana->text(), nodo)) {
        reject = true;
    } else {
        Constantes::gMainHost = nodo;
        reject = !Registry::RegSetValorAvisando(Constantes::gAplicacion, QStringLiteral("ADU"),
                                                AcAduana->text().trimmed());
    }
    Screen::setMousePointer(Screen::MousePointer::Default);
}

void FConexion::AcAduana_KeyPressed(qint16 &keyCode)
{
    // Enter only leaves a mark here. Signing in waits for AcAduana_Validate, so it does not start
    // with an office that has not been validated.
    if (keyCode == EnterKey)
        m_bOkTag = QStringLiteral("OK");
}

void FConexion::AcAduana_Validate(bool &cancel)
{
    if (m_bOkTag.isEmpty())
        return;
    // A refused Enter signs in neither now nor at a later, unrelated validation.
    m_bOkTag.clear();
    // The field hands in its verdict in cancel; when it is already true the mark is gone and no
    // sign-in follows.
    if (!cancel)
        BOk_Click();
}

void FConexion::BOk_Click()
{
    try {
        iniciaSesion();
    } catch (const std::exception &e) {
        // An exception can leave iniciaSesion while the busy pointer is on, so it is restored
        // before the box appears. The form stays open, because hide was not reached.
        Screen::setMousePointer(Screen::MousePointer::Default);
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

void FConexion::iniciaSesion()
{
    Screen::setMousePointer(Screen::MousePointer::Busy);
    // Lets pending repaints through before the long calls, while clicks and keys are held back so
    // that a second OK cannot start inside the first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    if (!UtilFnc::ValidaControles(this)) {
        Screen::setMousePointer(Screen::MousePointer::Default);
        return;
    }
    Constantes::gAduana = AcAduana->text();

    if (!Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("ver_info"))
             .trimmed()
             .isEmpty())
        BMain::ReseteaEstados();

    // The version is passed by reference, so the step may change the global. A refused login
    // returns with the form still visible, and the user can try again or cancel.
    if (!m_pasos.iniciaSesion(Constantes::gVersion)) {
        gOk = false;
        Screen::setMousePointer(Screen::MousePointer::Default);
        return;
    }

    // gOk becomes true only in this branch, after the date steps have run without throwing. If the
    // service gives no data, the form still hides below, so a hidden form alone does not mean a
    // successful sign-in.
    if (ZelSrv::ObtieneDatosIngreso(1, gMsg)) {
        m_pasos.pideFechaFutura();
        m_pasos.grabaFechaPrimerConexion();
        gOk = true;
        BCompartido::GrabaFecUltCx();
    }
    // Runs whether or not the service answered, and its result does not keep the form open.
    m_pasos.grabaZelID();

    Screen::setMousePointer(Screen::MousePointer::Default);
    hide();
}

void FConexion::BCancel_Click()
{
    // Leaves gOk untouched; it is false from Form_Load until the sign-in service has answered.
    hide();
}
