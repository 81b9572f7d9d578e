/*
 * Shows a long read-only text in a modal window and builds such texts from service replies.
 * InitDesc replaces the content with a description and InitSuf appends suffixes to what is there,
 * so InitSuf comes second; neither opens the window. InitDescGral sets the final text and blocks
 * until the window is closed. The box is the only store of the text: it holds LF, while Text()
 * returns CR LF for callers that add to it.
 */
#include "frmDescrip.h"

#include "CatalogoMensajes.h"
#include "MensajeSrv.h"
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
    // setReadOnly chooses interaction flags of its own, so these have to be set after it.
    txtDescrip->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtDescrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Set on the viewport because that is the widget under the pointer and the one carrying the
    // text cursor shape.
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
    // The flags are passed again because setParent with a parent alone resets them and would embed
    // the dialog as a child widget.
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

QString frmDescrip::Text() const
{
    QString texto = txtDescrip->toPlainText();
    texto.replace(u'\n', QStringLiteral("\r\n"));
    return texto;
}

namespace {

// The box keeps lines with LF; the texts of the replies count in CR LF.
QString comoLineasDelCuadro(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texto;
}

} // namespace

bool frmDescrip::InitDesc(const MensajeSrv &reply)
{
    cmdOk->setText(StringTable::text(316));
    txtDescrip->clear();
    // Returns true so that the caller opens the window with this wording instead of reporting a
    // failure.
    if (reply.Filas() < 2) {
        txtDescrip->setPlainText(QStringLiteral("\tNo posee\n"));
        return true;
    }
    QString texto;
    bool completo = true;
    for (int fila = 1; fila < reply.Filas(); ++fila) {
        const QString linea = reply.Celda(fila, 0);
        if (linea.isEmpty()) {
            completo = false;
            break;
        }
        // Joined without a separator: the rows bring their own line breaks.
        texto += linea;
    }
    txtDescrip->setPlainText(comoLineasDelCuadro(texto));
    return completo;
}

bool frmDescrip::InitSuf(const MensajeSrv &reply)
{
    // Starts from the text already in the box; calling InitDesc afterwards would discard the
    // suffixes.
    QString texto = Text() + QStringLiteral("\r\n") + QString(100, u'*') + QStringLiteral("\r\n");
    bool completo = true;
    for (int fila = 1; fila < reply.Filas(); ++fila) {
        const QString codigo = reply.Celda(fila, 0);
        if (codigo.isEmpty()) {
            completo = false;
            break;
        }
        QString descripcion = reply.Celda(fila, 1);
        descripcion.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        texto += codigo + u'\t' + descripcion + QStringLiteral("\r\n");
    }
    txtDescrip->setPlainText(comoLineasDelCuadro(texto));
    return completo;
}

void frmDescrip::MuestraDescripcion(const QString &texto, const QString &caption, QWidget *parent)
{
    std::optional<Qt::CursorShape> remembered;
    if (const QCursor *cursor = QGuiApplication::overrideCursor())
        remembered = cursor->shape();
    // Overrides are stacked, and removing just one could uncover another hourglass, so all are
    // removed.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();

    {
        frmDescrip window;
        window.setWindowTitle(caption);
        window.InitDescGral(texto, parent);
    } // unloaded here

    // Only the shape of the topmost pointer was kept, so one override goes back however many were
    // stacked.
    if (remembered)
        QGuiApplication::setOverrideCursor(QCursor(*remembered));
}

void installDescripcionWindow()
{
    Catalogo::setDescripcionWindow(&frmDescrip::MuestraDescripcion);
}
