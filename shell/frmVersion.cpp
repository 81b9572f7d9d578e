#include "frmVersion.h"

#include "StringTable.h"
#include "Twips.h"
#include "TwipsLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

using Twips::place;

} // namespace

frmVersion::frmVersion(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmVersion"));
    setWindowTitle(StringTable::text(875));
    setFixedSize(Twips::toPixels(6150), Twips::toPixels(2325));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    place(Image1, 240, 240, 480, 480);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    lblVersion->setFont(font);
    lblVersion->setTextFormat(Qt::PlainText);
    lblVersion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    place(lblVersion, 960, 240, 4935, 1200);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    place(cmdOK, 4680, 1620, 1215, 375);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmVersion::mostrar(QWidget *owner)
{
    // The window grows to the text: an installation identifier is longer than the design
    // leaves room for, and a cut one cannot be read out to the help desk.
    const QSize need = lblVersion->sizeHint();
    const int wider = std::max(0, need.width() - lblVersion->width());
    const int taller = std::max(0, need.height() - lblVersion->height());
    if (wider || taller) {
        lblVersion->resize(lblVersion->width() + wider, lblVersion->height() + taller);
        cmdOK->move(cmdOK->x() + wider, cmdOK->y() + taller);
        setFixedSize(width() + wider, height() + taller);
    }
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    setWindowModality(Qt::ApplicationModal);
    exec();
}
