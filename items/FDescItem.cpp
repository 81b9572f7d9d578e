// The goods-description window of an item or sub-item: description, label code and value.
#include "FDescItem.h"
#include "ui_FDescItem.h"

#include "BatchFncDesc.h"
#include "BatchFncItem.h"
#include "CDataBase.h"
#include "CatAyuda.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "StringTable.h"
#include "TercerorsOrg.h"
#include "Twips.h"
#include "UtilFncText.h"
#include "UtilFncValidation.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace {

// Lets the user edit one goods description with its label code and value in a modal window that is
// reused between openings. A caller fills the public strings and calls InitForm, which copies them
// to the controls and blocks until the window closes. Accept checks the controls, writes the
// strings back and sets gVal; Cancel leaves gVal false. The box holds line breaks as LF while the
// strings and the length limit use CR LF, so text passes through textoDesc and muestraDesc on its
// way out and in.
constexpr Qt::WindowFlags FDescItemFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// Turns null by itself when the window is deleted, as FItem::Form_Unload does, so the next
// Default() builds a new one.
QPointer<FDescItem> gFDescItem;

// A handler's failure, as the outermost handlers show it.
void muestraFallo(QWidget *window, const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, window);
}

} // namespace

FDescItem &FDescItem::Default()
{
    if (!gFDescItem)
        gFDescItem = new FDescItem;
    return *gFDescItem;
}

FDescItem *FDescItem::Cargada()
{
    return gFDescItem.data();
}

// The public control pointers are aliases of what setupUi creates; Qt's parent tree owns the
// widgets.
FDescItem::FDescItem(QWidget *parent) : QDialog(parent, FDescItemFlags), ui(new Ui::FDescItem)
{
    ui->setupUi(this);
    setWindowFlags(FDescItemFlags);
    setFixedSize(Twips::toPixels(DesignWidth), Twips::toPixels(DesignHeight));
    lblSel = ui->lblSel;
    Label19 = ui->Label19;
    lblDescRotulo = ui->lblDescRotulo;
    Label1 = ui->Label1;
    TDesc = ui->TDesc;
    acCodRotulo = ui->acCodRotulo;
    acValRotulo = ui->acValRotulo;
    cmdValid = ui->cmdValid;
    cmdCancel = ui->cmdCancel;

    acCodRotulo->setUpperCase(true);
    acCodRotulo->setMaxLength(14);
    acCodRotulo->setFixedLength(4);
    acCodRotulo->setNColumns(2);
    acCodRotulo->setTypeOfList(Entrel::ListCodes);
    acCodRotulo->setButtonVisible(true);
    acValRotulo->setUpperCase(true);
    acValRotulo->setMaxLength(50);
    acValRotulo->setButtonVisible(false);
    // Cancel must work while the label code is still wrong, so moving to it triggers no
    // validation.
    Entrel::setCausesValidation(cmdCancel, false);

    // Key presses and loss of focus in the box are handled in eventFilter; the length limit hangs
    // on textChanged instead, which also sees pasted text.
    TDesc->installEventFilter(this);
    connect(TDesc, &QPlainTextEdit::textChanged, this, &FDescItem::limitaIngreso);
    connect(cmdValid, &QPushButton::clicked, this, &FDescItem::cmdValid_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FDescItem::cmdCancel_Click);
    connect(acCodRotulo, &Entrel::CheckValue, this, &FDescItem::acCodRotulo_CheckValue);
    connect(acCodRotulo, &Entrel::ListRequest, this, [this](EntrelListRequest &request) {
        try {
            QString fecha = Inicio::baseDeDatos().OperDate();
            QString ista = Constantes::gIstaActual;
            // The code is placed between quotes in the filter below, so a quote inside it is
            // doubled: A'B becomes 'A''B'.
            ista.replace(QLatin1Char('\''), QStringLiteral("''"));
            CatAyuda::ArmaListaCatalogoFiltro(
                *acCodRotulo, QStringLiteral("RSR"), QStringLiteral("CRSRROT"),
                QStringLiteral("CRSRDROT"), fecha, QStringLiteral("DRSREFF"),
                QStringLiteral("DRSRFIN"), QStringLiteral("ISTA"), QStringLiteral("="),
                QLatin1Char('\'') + ista + QLatin1Char('\''), request, 800, 3000, 1, 0);
        } catch (const std::exception &e) {
            // Caught here because an exception must not leave a handler that Qt called.
            muestraFallo(this, e);
        }
    });
}

// Defined here because unique_ptr needs the complete Ui::FDescItem to delete it, and the header
// has just a forward declaration.
FDescItem::~FDescItem() = default;

void FDescItem::InitForm(QWidget *pForm, const QString &pIsta, const QString &pCartTyp,
                         bool pReadOnly)
{
    // The limit of the last opening must not cut the description this one shows.
    m_maxDesc = 0;
    // Setting the text fires textChanged; with the limit at 0, limitaIngreso just records the text
    // in m_previo as the base for the next comparison.
    muestraDesc(gDescArt);
    acCodRotulo->setValue(gCodRotulo);
    acValRotulo->setValue(gValRotulo);
    lblDescRotulo->clear();
    // Cleared before each opening, so that true afterwards means this opening was accepted.
    gVal = false;

    if (pReadOnly) {
        acCodRotulo->setTypeUse(Entrel::UseShown);
        acValRotulo->setTypeUse(Entrel::UseShown);
        // Tells cmdValid_Click not to demand a description the user cannot type.
        m_bloqueada = true;
        TDesc->setEnabled(true);
        TDesc->setReadOnly(true);
        // The box stays enabled when read only, so its text can still be selected and copied.
        TDesc->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    } else {
        bool aplicaDesc = false;
        bool aplicaRotulo = false;
        const qint16 bloques = TipoDest::ObtieneBloqueoNox(
            pIsta, pCartTyp, Inicio::baseDeDatos().OperDate(), aplicaDesc, aplicaRotulo);
        m_bloqueada = false;
        TDesc->setReadOnly(false);
        TDesc->setTextInteractionFlags(Qt::TextEditorInteraction);
        // The description is open when the flag says so and the block count is not -1; otherwise
        // it is emptied and disabled.
        if (aplicaDesc && bloques != -1) {
            m_maxDesc = BatchFnc::LargoMaximoDesc(bloques);
            TDesc->setEnabled(true);
            // The text was loaded before the limit was known, so a description that is too long is
            // cut now.
            limitaDesc();
        } else {
            TDesc->clear();
            // The member is emptied with the box, so the caller reads an empty description even
            // after Cancel.
            gDescArt.clear();
            m_maxDesc = 0;
            TDesc->setEnabled(false);
        }
        // One flag rules both label fields: code and value are mandatory together or not
        // applicable together.
        const int uso = aplicaRotulo ? Entrel::UseMandatory : Entrel::UseNotApplicable;
        acCodRotulo->setTypeUse(uso);
        acValRotulo->setTypeUse(uso);
    }

    // The flags are passed again because setParent without them would turn the dialog into a plain
    // child widget of pForm.
    if (pForm != parentWidget())
        setParent(pForm, FDescItemFlags);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    setWindowModality(Qt::ApplicationModal);
    exec();
}

// Each line break counts as two characters here: A, break, B is 3 characters in the box and 4 in
// the result.
QString FDescItem::textoDesc() const
{
    QString text = TDesc->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Replaces the whole document, which also resets the cursor and the undo history, so callers avoid
// it when nothing changed.
void FDescItem::muestraDesc(const QString &desc)
{
    QString text = desc;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    TDesc->setPlainText(text);
}

// The box's maximum length: whatever is typed or pasted beyond it is dropped, as a text box
// with a maximum length does.
void FDescItem::limitaDesc()
{
    if (m_maxDesc <= 0 || !TDesc->isEnabled())
        return;
    const QString text = textoDesc();
    if (text.size() <= m_maxDesc)
        return;
    QString kept = text.left(m_maxDesc);
    // The cut may fall inside a CR LF pair. With a limit of 5, "ABCD", a break and "E" leave
    // "ABCD" plus a lone CR, which is dropped.
    if (kept.endsWith(QLatin1Char('\r')))
        kept.chop(1);
    // Signals are blocked so that this rewrite does not call limitaIngreso; m_previo must
    // therefore be updated by hand below.
    const QSignalBlocker blocker(TDesc);
    muestraDesc(kept);
    TDesc->moveCursor(QTextCursor::End);
    m_previo = TDesc->toPlainText();
}

// What was just typed or pasted gives way from its end, so the text already in the box stays
// whole wherever the cursor stood.
void FDescItem::limitaIngreso()
{
    const QString ahora = TDesc->toPlainText();
    // Recorded before any early return, so that the next change is compared with the right text
    // even while no limit applies.
    const QString antes = std::exchange(m_previo, ahora);
    if (m_maxDesc <= 0 || !TDesc->isEnabled())
        return;
    // Example with limit 10: "XYZW" pasted after "AB" in "ABCDEFGH" gives 12 characters, an excess
    // of 2. The head shares 2 and the tail 6, so the new text is positions 2 to 6; its last two go
    // and "ABXYCDEFGH" remains.
    qsizetype exceso = textoDesc().size() - m_maxDesc;
    if (exceso <= 0)
        return;
    // The new text lies between what both texts share at the head and at the tail.
    const qsizetype comun = std::min(antes.size(), ahora.size());
    qsizetype cabeza = 0;
    while (cabeza < comun && antes.at(cabeza) == ahora.at(cabeza))
        ++cabeza;
    qsizetype cola = 0;
    // The tail may not reuse characters counted in the head: from "AA" to "AAA" the head takes 2
    // and the tail 0. Otherwise fin would fall before cabeza.
    while (cola < comun - cabeza &&
           antes.at(antes.size() - 1 - cola) == ahora.at(ahora.size() - 1 - cola))
        ++cola;
    const qsizetype fin = ahora.size() - cola;
    qsizetype desde = fin;
    while (exceso > 0 && desde > cabeza) {
        --desde;
        // A line break is kept as CR LF: two characters of the limit.
        exceso -= ahora.at(desde) == u'\n' ? 2 : 1;
    }
    // Dropping the whole insertion was not enough, as when the text was already over the limit, so
    // the end of the text is cut.
    if (exceso > 0) {
        limitaDesc();
        return;
    }
    // Cursor positions count a line break as one, like toPlainText, so these indexes fit; indexes
    // into textoDesc would not.
    QTextCursor cursor(TDesc->document());
    cursor.setPosition(int(desde));
    cursor.setPosition(int(fin), QTextCursor::KeepAnchor);
    // The removal fires textChanged again; that nested call stores the shortened text in m_previo
    // and returns, as no excess is left.
    cursor.removeSelectedText();
}

bool FDescItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TDesc) {
        // Returning true swallows the key; otherwise the box would insert the small letter after
        // the capital. FocusOut is passed on because the box needs it too.
        if (event->type() == QEvent::KeyPress && TDesc_KeyPress(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::FocusOut)
            TDesc_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// Typed letters become capitals ("ñ" too); everything else passes as it is.
bool FDescItem::TDesc_KeyPress(QKeyEvent *event)
{
    const QString typed = event->text();
    // Shortcuts (paste, undo) are no typing.
    if (typed.size() != 1 || TDesc->isReadOnly() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QChar c = typed.at(0);
    // Other accented letters, such as "é", are outside this test and go in unchanged.
    if (!((c >= u'a' && c <= u'z') || c == QChar(0xF1)))
        return false;
    // Replaces a selection as typing does, and fires textChanged, so the limit also holds for
    // capitals.
    TDesc->insertPlainText(c.toUpper());
    return true;
}

void FDescItem::TDesc_LostFocus()
{
    if (TDesc->isReadOnly())
        return;
    QString text = textoDesc();
    const QString limpio = UtilFnc::LimpiaTexto(text);
    // Rewritten just when cleaning changed something, to keep the cursor and undo history
    // otherwise.
    if (limpio != textoDesc())
        muestraDesc(limpio);
}

void FDescItem::acCodRotulo_CheckValue(bool &reject)
{
    try {
        QString descripcion;
        const QString codigo = acCodRotulo->text();
        // An empty code leaves the label out; the field is not required.
        if (!codigo.isEmpty() &&
            !TercerorsOrg::ValidaRotulo(Constantes::gIstaActual,
                                        Inicio::baseDeDatos().OperDate(), codigo, descripcion))
            reject = true;
        // Also runs after a refusal or for an empty code, so the label of an earlier code does not
        // linger.
        lblDescRotulo->setText(descripcion);
    } catch (const std::exception &e) {
        // A code that could not be looked up is refused, not let through.
        reject = true;
        muestraFallo(this, e);
    }
}

void FDescItem::cmdValid_Click()
{
    // Line breaks alone count as no description: they would come back empty.
    if (!m_bloqueada && TDesc->isEnabled() && BatchFnc::NormalizaDesc(textoDesc()).isEmpty()) {
        Dialogs::message(QStringLiteral("Debe informar la descripcion de la mercaderia"),
                         StringTable::text(100), Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                         this);
        return;
    }
    // A False here keeps the window open with the members untouched.
    if (!UtilFnc::ValidaControles(this))
        return;
    const QString desc = BatchFnc::NormalizaDesc(textoDesc());
    muestraDesc(desc);
    const QString codigo = acCodRotulo->value().toText();
    const QString valor = acValRotulo->value().toText().trimmed();
    // Compared before the members are overwritten; accepting without a change does not mark the
    // item as modified.
    if (desc != gDescArt || codigo != gCodRotulo || valor != gValRotulo)
        BatchFnc::MarcaItemModificado(true);
    gDescArt = desc;
    gCodRotulo = codigo;
    gValRotulo = valor;
    // Must precede accept(), which ends the exec() in InitForm and returns control to the caller.
    gVal = true;
    accept();
}

void FDescItem::cmdCancel_Click()
{
    reject();
}
