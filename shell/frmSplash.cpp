/*
 * Builds the frameless start-up window and hands it to the caller already on the screen. InitForm
 * pushes the wait cursor, creates the window, sets its texts, centres it and shows it; the
 * destructor pops that cursor. The returned pointer is the only owner, so dropping it both removes
 * the window and ends the hourglass. A standard exception on the way is shown in a message box,
 * after which the program is ended with code 1.
 */
#include "frmSplash.h"

#include "Dialogs.h"
#include "ExitHook.h"
#include "Inicio.h"
#include "StringTable.h"
#include "Twips.h"
#include "Version.h"
#include "TwipsLayout.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>

namespace {

// Both sizes are in twips, as are the positions given to place; Frame1 covers the whole area.
constexpr int SplashWidth = 7620;
constexpr int SplashHeight = 4110;

using Twips::place;

QFont fontOf(const QString &family, qreal points, bool bold = false)
{
    QFont f(family);
    // The floating-point setter is needed for sizes such as 9.75, which the integer one cannot
    // hold.
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(Twips::toPixels(SplashWidth), Twips::toPixels(SplashHeight));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    // A child widget does not paint its own background unless told to; without this the white set
    // in the palette would not appear.
    Frame1->setAutoFillBackground(true);
    QPalette white = Frame1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Frame1->setPalette(white);
    place(Frame1, 0, 0, SplashWidth, SplashHeight);

    Image2 = new QLabel(Frame1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    place(Image2, 240, 240, 1080, 1080);

    lblName = new QLabel(Frame1);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setFont(fontOf(QStringLiteral("Arial"), 18, true));
    QPalette darkBlue = lblName->palette();
    darkBlue.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblName->setPalette(darkBlue);
    lblName->setWordWrap(true);
    place(lblName, 1560, 480, 5820, 1080);

    lblVer = new QLabel(Frame1);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblVer->setFont(fontOf(QStringLiteral("MS Sans Serif"), 9.75));
    place(lblVer, 1560, 1800, 5820, 360);

    lblInit = new QLabel(Frame1);
    lblInit->setObjectName(QStringLiteral("lblInit"));
    lblInit->setFont(fontOf(QStringLiteral("MS Sans Serif"), 9.75));
    place(lblInit, 1560, 2400, 5820, 360);

    PBStatus = new QProgressBar(Frame1);
    PBStatus->setObjectName(QStringLiteral("PBStatus"));
    PBStatus->setRange(0, 100);
    PBStatus->setValue(0);
    PBStatus->setTextVisible(false);
    // The bar starts at 4110 - 480 = 3630 and ends at 3930, 180 above the lower edge, with 120
    // free on either side.
    place(PBStatus, 120, SplashHeight - 480, SplashWidth - 240, 300);
}

frmSplash::~frmSplash()
{
    // Pops the one cursor that InitForm pushed. If the stack has been emptied in the meantime, as
    // frmError::fill does, the call has no effect.
    QGuiApplication::restoreOverrideCursor();
}

std::unique_ptr<frmSplash> frmSplash::InitForm()
{
    // Pushed before the try block, so that whatever fails inside it, there is exactly one cursor
    // to take back.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<frmSplash> splash;
    try {
        // The constructor is private, so std::make_unique could not call it. If it throws, splash
        // stays null, which the handler tests.
        splash.reset(new frmSplash);
        splash->lblName->setText(StringTable::text(100));
        splash->lblVer->setText(StringTable::text(601) + Version::VersionSistema());
        splash->lblInit->setText(StringTable::text(602));
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            splash->move(area.center() - splash->rect().center());
        }
        // Returns at once, without an event loop of its own; the labels are painted as events get
        // processed.
        splash->show();
        return splash;
    } catch (const std::exception &e) {
        // The window's unload returns the pointer; without a window it is returned here. The
        // window goes first: it stays on top and would hide the box.
        if (!splash)
            QGuiApplication::restoreOverrideCursor();
        splash.reset();
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical);
        ExitHook::endProgram(1);
    }
}
