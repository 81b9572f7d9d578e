#include "frmDescrip.h"

#include "CatalogoMensajes.h"
#include "StringTable.h"
#include "Twips.h"
#include "TwipsLayout.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <optional>

namespace {

using Twips::place;

constexpr Qt::WindowFlags DialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

frmDescrip::frmDescrip(QWidget *parent) : QDialog(parent, DialogFlags)
{
    setObjectName(QStringLiteral("frmDescrip"));
    setFixedSize(Twips::toPixels(6630), Twips::toPixels(4500));

    txtDescrip = new QPlainTextEdit(this);
    txtDescrip->setObjectName(QStringLiteral("txtDescrip"));
    place(txtDescrip, 105, 105, 6420, 3795);
    // Locked: the user selects and copies, but cannot type.
    txtDescrip->setReadOnly(true);
    txtDescrip->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtDescrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDescrip->viewport()->setCursor(Qt::ArrowCursor);

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    place(cmdOk, 2730, 3990, 1170, 435);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    setWindowTitle(StringTable::text(304));
}

void frmDescrip::InitDescGral(const QString &texto, QWidget *parent)
{
    QString shown = texto;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtDescrip->setPlainText(shown);
    if (parent != parentWidget())
        setParent(parent, DialogFlags);
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    setWindowModality(Qt::ApplicationModal);
    exec();
}

QString frmDescrip::text() const
{
    return txtDescrip->toPlainText();
}

void frmDescrip::MuestraDescripcion(const QString &texto, const QString &caption, QWidget *parent)
{
    std::optional<Qt::CursorShape> remembered;
    if (const QCursor *cursor = QGuiApplication::overrideCursor())
        remembered = cursor->shape();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();

    {
        frmDescrip window;
        window.setWindowTitle(caption);
        window.InitDescGral(texto, parent);
    } // unloaded here

    if (remembered)
        QGuiApplication::setOverrideCursor(QCursor(*remembered));
}

void installDescripcionWindow()
{
    Catalogo::setDescripcionWindow(&frmDescrip::MuestraDescripcion);
}
