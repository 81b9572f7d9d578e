/*
 * Shows a fatal error in a modal window and can close the program's windows in one sweep.
 * InitError builds the window on the stack, has fill set its texts, centres it and runs it until
 * the user closes it. The details button then only changes the window's height and shows or hides
 * the text box, with its open or closed state kept in the button's "tag" property. Apart from that
 * window, installWindowUnloader registers unloadAllWindows with UtilFnc as a callback.
 */
#include "frmError.h"

#include "Twips.h"
#include "UtilFncLog.h"
#include "TwipsLayout.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

constexpr int FormWidth = 6990;

using Twips::place;

using Twips::make;

// The screen's pointer back to normal: no override cursor left.
void normalPointer()
{
    // Override cursors form a stack and one restore removes only the top one, so the loop runs
    // until none is left, however many were pushed.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

frmError::frmError(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmError"));

    Image1 = make<QLabel>(this, "Image1");
    place(Image1, 240, 240, 480, 480);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));

    lblDescrip = make<QLabel>(this, "lblDescrip");
    place(lblDescrip, 960, 240, 4320, 1080);
    lblDescrip->setWordWrap(true);
    lblDescrip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps an error message that holds "<" or "&" as it is, instead of having it read
    // as markup.
    lblDescrip->setTextFormat(Qt::PlainText);

    Label1 = make<QLabel>(this, "Label1", QStringLiteral("La aplicación se cerrará."));
    place(Label1, 960, 1440, 4320, 285);

    Label2 =
        make<QLabel>(this, "Label2",
                     QStringLiteral("Si el problema persiste, comuníquese con soporte técnico."));
    place(Label2, 960, 1800, 4320, 570);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOk = make<QPushButton>(this, "cmdOk", QStringLiteral("&Cerrar"));
    place(cmdOk, 5520, 240, 1230, 375);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    cmdDet = make<QPushButton>(this, "cmdDet", QStringLiteral("&Detalles >>"));
    place(cmdDet, 5520, 720, 1230, 375);
    // With the focus here, Enter still goes to the default button and closes the window.
    cmdDet->setAutoDefault(false);
    // "1" means that the next click uncovers the details; it must agree with the hidden box and
    // the ">>" caption set here.
    cmdDet->setProperty("tag", QStringLiteral("1"));
    connect(cmdDet, &QPushButton::clicked, this, &frmError::cmdDet_Click);

    // Below the part of the window that shows at first.
    txtDetails = make<QPlainTextEdit>(this, "txtDetails");
    // In twips the box starts at 2880 and is 4830 - 2880 - 120 = 1830 high, so it ends at 4710 and
    // leaves a margin of 120 in the tall window.
    place(txtDetails, 120, ShortHeight, FormWidth - 240, TallHeight - ShortHeight - 120);
    txtDetails->setReadOnly(true);
    txtDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDetails->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDetails->hide();

    setFixedSize(Twips::toPixels(FormWidth), Twips::toPixels(ShortHeight));
}

void frmError::fill(const QString &descripcion, const QString &detalle, const QString &titulo)
{
    normalPointer();
    setWindowTitle(titulo);
    lblDescrip->setText(QStringLiteral("Se ha producido el siguiente error:\n") + descripcion);
    txtDetails->setPlainText(detalle);
}

void frmError::InitError(QWidget *parent, const QString &descripcion, const QString &detalle,
                         const QString &titulo)
{
    frmError window(parent);
    window.fill(descripcion, detalle, titulo);
    // The parent's screen is used so that the box opens on the monitor the user is working on. The
    // size was fixed in the constructor, so rect() is already right before the window shows; with
    // no screen, the placing is left to the system.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        window.move(screen->geometry().center() - window.rect().center());
    window.exec();
}

void frmError::cmdDet_Click()
{
    // First click: the tag "1" gives uncover true, the tag becomes "0", the caption "<<" and the
    // height 4830. The second click reads "0" and puts all four back.
    const bool uncover = cmdDet->property("tag").toString() == u"1";
    cmdDet->setProperty("tag", uncover ? QStringLiteral("0") : QStringLiteral("1"));
    cmdDet->setText(uncover ? QStringLiteral("&Detalles <<") : QStringLiteral("&Detalles >>"));
    txtDetails->setVisible(uncover);
    setFixedHeight(Twips::toPixels(uncover ? TallHeight : ShortHeight));
}

void unloadAllWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QPointer<QWidget> window : windows) {
        try {
            // close() sends a close event that a window may refuse; it then stays open and the
            // loop goes on.
            if (window && window->isWindow())
                window->close();
        } catch (...) {
            // The next window still unloads.
        }
    }
}

void installWindowUnloader()
{
    UtilFnc::setWindowUnloader(&unloadAllWindows);
}
