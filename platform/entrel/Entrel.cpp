#include "Entrel.h"

#include "Dialogs.h"
#include "EntrelPaste.h"
#include "StringTable.h"
#include "ZelError.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// While the field moves the focus itself (Enter, or back to a refused field), the widgets
// that lose it must not validate.
int quietFocusMoves = 0;

const char *const CausesValidationProperty = "causesValidation";
const char *const PagesFollowFocusProperty = "pagesFollowFocus";

// Typing stays inside the mask and the length limit; a text that the program put in and that
// is already too long may still be shortened.
class EntrelValidator : public QValidator
{
public:
    EntrelValidator(std::function<EntrelMask::Settings()> settings, std::function<int()> limit,
                    QLineEdit *edit)
        : QValidator(edit), m_settings(std::move(settings)), m_limit(std::move(limit))
    {
    }

    State validate(QString &input, int &) const override
    {
        const State state = EntrelMask::check(m_settings(), input);
        if (state == Invalid)
            return Invalid;
        const int limit = m_limit();
        if (limit > 0 && input.size() > limit && input.size() >= m_previousLength)
            return Invalid;
        return state;
    }

    void remember(int length) { m_previousLength = length; }

private:
    std::function<EntrelMask::Settings()> m_settings;
    std::function<int()> m_limit;
    int m_previousLength = 0;
};

QString applicationTitle()
{
    return StringTable::text(100);
}

} // namespace

Entrel::Entrel(QWidget *parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edit"));
    {
        // A field holds codes, amounts, dates and names in Latin letters, which need no
        // shaping: laying out each new text without it is a fraction of the cost, and a form
        // lays out a field's text at every value the program puts there.
        QFont unshaped = m_edit->font();
        unshaped.setStyleStrategy(QFont::PreferNoShaping);
        m_edit->setFont(unshaped);
    }
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setArrowType(Qt::DownArrow);
    m_button->setVisible(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);

    auto *validator = new EntrelValidator([this] { return m_mask; },
                                          [this] {
                                              if (m_maxLength > 0 && m_fixedLength > 0)
                                                  return qMin(m_maxLength, m_fixedLength);
                                              return qMax(m_maxLength, m_fixedLength);
                                          },
                                          m_edit);
    m_edit->setValidator(validator);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, [this, validator](const QString &text) {
        validator->remember(int(text.size()));
        m_isTextOk = false;
        if (!m_keepDescription)
            showDescription(QString());
        Q_EMIT Changed();
    });
    connect(m_edit, &QLineEdit::textEdited, this, [this] { userEdited(); });
    connect(m_button, &QToolButton::clicked, this, &Entrel::pressButton);
    applyUse();
}

Entrel::~Entrel() = default;

QString Entrel::text() const
{
    return m_edit->text();
}

void Entrel::setText(const QString &text)
{
    // The text it already shows changes nothing a user sees: laying it out again is most of
    // what a form's running totals cost, and the selection and cursor stay where they are.
    const QString before = m_edit->text();
    if (text == before)
        return;
    m_edit->setText(text);
    if (m_edit->text() != before) {
        m_programText = !m_edit->text().isEmpty();
        m_edited = false;
    }
}

void Entrel::userEdited()
{
    m_programText = false;
    m_edited = true;
}

void Entrel::setIsTextOk(bool ok)
{
    m_isTextOk = ok;
    ++m_okWrites;
    // The program asks for the text to be checked again, whoever put it there.
    if (!ok)
        m_programText = false;
}

::Value Entrel::value() const
{
    // The checks of a form read the same fields many times between two changes of them.
    const QString shown = text();
    if (!m_lastValue || m_lastValue->text != shown || !(m_lastValue->mask == m_mask))
        m_lastValue = ValueOfText{shown, m_mask, EntrelMask::valueOf(m_mask, shown)};
    return m_lastValue->value;
}

void Entrel::setValue(const ::Value &value)
{
    setText(EntrelMask::textOf(m_mask, value));
}

void Entrel::setTypeUse(int use)
{
    m_typeUse = use;
    applyUse();
}

void Entrel::applyUse()
{
    const bool shownOnly = m_typeUse == UseShown;
    const bool off = m_typeUse == UseNotApplicable;
    m_edit->setReadOnly(shownOnly);
    m_edit->setEnabled(!off);
    m_button->setEnabled(!shownOnly && !off);
    m_edit->setFocusPolicy(shownOnly ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette palette = QApplication::palette(m_edit);
    if (m_typeUse == UseMandatory || m_typeUse == UseMandatoryAmount)
        palette.setColor(QPalette::Base, QColor(255, 255, 224));
    else if (shownOnly)
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_edit->setPalette(palette);
}

void Entrel::setTypeMask(int mask)
{
    m_mask.kind = mask;
}

void Entrel::setMaxLength(int length)
{
    m_maxLength = qMax(0, length);
}

void Entrel::setFixedLength(int length)
{
    m_fixedLength = qMax(0, length);
}

void Entrel::setTypeOfList(int kind)
{
    m_typeOfList = kind;
    if (kind == ListSearch) {
        m_button->setArrowType(Qt::NoArrow);
        m_button->setText(QStringLiteral("..."));
    } else {
        m_button->setArrowType(Qt::DownArrow);
        m_button->setText(QString());
    }
}

void Entrel::setButtonVisible(bool visible)
{
    m_buttonVisible = visible;
    m_button->setVisible(visible);
}

void Entrel::setAlignment(int alignment)
{
    m_alignment = alignment;
    const Qt::Alignment horizontal = alignment == 1   ? Qt::AlignRight
                                     : alignment == 2 ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    m_edit->setAlignment(horizontal | Qt::AlignVCenter);
}

int Entrel::selStart() const
{
    return m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
}

void Entrel::setSelStart(int start)
{
    m_edit->setCursorPosition(start);
}

int Entrel::selLength() const
{
    return int(m_edit->selectedText().size());
}

void Entrel::setSelLength(int length)
{
    const int start = selStart();
    m_edit->setSelection(start, length);
}

void Entrel::setCausesValidation(QWidget *widget, bool causes)
{
    widget->setProperty(CausesValidationProperty, causes);
}

void Entrel::setPagesFollowFocus(QWidget *window, bool follow)
{
    window->setProperty(PagesFollowFocusProperty, follow);
}

bool Entrel::causesValidation(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant v = w->property(CausesValidationProperty);
        if (v.isValid() && !v.toBool())
            return false;
    }
    return true;
}

void Entrel::AddItem(const QStringList &values)
{
    m_ownRows.push_back(values);
}

void Entrel::AddItem(const QString &description, const QString &code)
{
    AddItem(QStringList{description, code});
}

std::optional<EntrelRows> Entrel::fetchList()
{
    EntrelListRequest request;
    request.columns.resize(qMax(m_nColumns, 2));
    m_ownRows.clear();
    Q_EMIT ListRequest(request);

    EntrelRows rows;
    if (!request.sql.trimmed().isEmpty())
        rows = EntrelQuery::run(m_listConnection, request.sql, request.params);
    else if (!m_ownRows.isEmpty())
        rows.rows = std::exchange(m_ownRows, {});
    else
        return std::nullopt;
    rows.countColumns();
    rows.columns = request.columns;
    rows.codeColumn = request.codeColumn;
    rows.descColumn = request.descColumn;
    if (rows.codeColumn < 0 || rows.codeColumn >= rows.columnCount())
        rows.codeColumn = 0;
    return rows;
}

void Entrel::showDescription(const QString &description)
{
    if (!m_descControl)
        return;
    if (auto *label = qobject_cast<QLabel *>(m_descControl.data()))
        label->setText(description);
    else if (auto *line = qobject_cast<QLineEdit *>(m_descControl.data()))
        line->setText(description);
    else
        m_descControl->setProperty("text", description);
}

void Entrel::RefreshDesc()
{
    if (!m_descControl)
        return;
    if (text().trimmed().isEmpty() ||
        !isSignalConnected(QMetaMethod::fromSignal(&Entrel::ListRequest))) {
        showDescription(QString());
        return;
    }
    std::optional<EntrelRows> rows = fetchList();
    const int row = rows ? rows->findCode(text()) : -1;
    showDescription(row >= 0 ? rows->description(row) : QString());
}

void Entrel::refuse(const QString &message)
{
    Dialogs::message(message, applicationTitle(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                     window());
}

void Entrel::showError(const ZelError &error)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)").arg(error.number()).arg(error.description()),
                     applicationTitle() + QStringLiteral(" - Error"), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, window());
}

void Entrel::NewValidate(bool &cancel)
{
    if (m_validating || m_leavingUntouched)
        return;
    // A field the user cannot change whose value stands accepted has nothing new to check:
    // checking it again would apply its consequences again. The form asks for the check of a
    // value it puts there (or marks for a new check) through IsTextOk.
    if ((m_typeUse == UseShown || m_typeUse == UseNotApplicable) && m_isTextOk)
        return;
    QScopedValueRollback<bool> busy(m_validating, true);

    const QString typed = m_trimOnValidate ? text().trimmed() : text();
    const std::optional<QString> shown = EntrelMask::normalize(m_mask, typed);
    if (!shown) {
        if (m_mask.kind == EntrelMask::Date)
            refuse(QStringLiteral("Fecha inválida: ingrésela como dd/mm/aaaa"));
        else if (EntrelMask::isWhole(m_mask.kind))
            refuse(QStringLiteral("Número inválido: admite hasta %1 dígitos enteros")
                       .arg(m_mask.nIntegers));
        else
            refuse(QStringLiteral("Número inválido: admite hasta %1 dígitos enteros y %2 "
                                  "decimales")
                       .arg(m_mask.nIntegers)
                       .arg(m_mask.nDecimals));
        cancel = true;
        return;
    }
    if (*shown != text()) {
        // The text in its shown form is still the one its author put in.
        const bool programText = m_programText;
        const bool edited = m_edited;
        setText(*shown);
        m_programText = programText;
        m_edited = edited;
    }

    // An optional field that holds nothing has nothing to check: it passes as it stands, so
    // that the loops that validate a whole form pass the empty entry lines of its lists. One
    // the user has emptied is a change, which the form judges. Nor has an empty field out of
    // use, which the user cannot fill.
    const bool outOfUse = m_typeUse == UseShown || m_typeUse == UseNotApplicable;
    if (shown->isEmpty() && ((m_typeUse == UseOptional && !m_edited) || outOfUse)) {
        if (m_descControl)
            showDescription(QString());
        m_isTextOk = true;
        return;
    }

    std::optional<EntrelRows> rows;
    const bool answersLists = isSignalConnected(QMetaMethod::fromSignal(&Entrel::ListRequest));
    if (!shown->isEmpty()) {
        if (m_fixedLength > 0 && shown->size() != m_fixedLength) {
            refuse(QStringLiteral("Debe ingresar %1 caracteres").arg(m_fixedLength));
            cancel = true;
            return;
        }
        if (m_validateWithList && answersLists) {
            rows = fetchList();
            if (!rows || rows->findCode(*shown) < 0) {
                refuse(QStringLiteral("El valor ingresado no figura en la lista"));
                cancel = true;
                return;
            }
        }
    }

    bool reject = false;
    Q_EMIT CheckValue(reject);
    if (reject) {
        cancel = true;
        return;
    }
    if (m_descControl) {
        if (text().trimmed().isEmpty() || !answersLists) {
            showDescription(QString());
        } else {
            if (!rows || text() != *shown)
                rows = fetchList();
            const int row = rows ? rows->findCode(text()) : -1;
            showDescription(row >= 0 ? rows->description(row) : QString());
        }
    }
    m_isTextOk = true;
    m_edited = false;
}

bool Entrel::validateOnLeaving()
{
    bool cancel = false;
    const bool unchanged = !m_edited;
    if (m_programText && m_typeUse < UseShown) {
        // Only looked at: nothing to check, and the form's handlers see an accepted text, so
        // that a stored value passed over marks nothing as changed. The code's description
        // shows as a check would have shown it.
        if (!m_isTextOk || m_revalidate) {
            try {
                RefreshDesc();
            } catch (const ZelError &e) {
                showError(e);
            }
        }
        const bool wasOk = m_isTextOk;
        const int writes = m_okWrites;
        m_isTextOk = true;
        {
            QScopedValueRollback<bool> untouched(m_leavingUntouched, true);
            QScopedValueRollback<bool> unchanged(m_leftUnchanged, true);
            Q_EMIT Validate(cancel);
        }
        if (m_okWrites == writes && m_isTextOk)
            m_isTextOk = wasOk;
        return !cancel;
    }
    const bool checks = m_typeUse < UseShown && (!m_isTextOk || m_revalidate);
    if (checks) {
        try {
            NewValidate(cancel);
        } catch (const ZelError &e) {
            showError(e);
            cancel = true;
        }
    }
    QScopedValueRollback<bool> leftUnchanged(m_leftUnchanged, unchanged);
    Q_EMIT Validate(cancel);
    return !cancel;
}

void Entrel::SetFocus()
{
    // A field on a page not shown takes the focus with its page. A window given back by a
    // message box returns the focus only to a widget it shows, so a refused field on a hidden
    // page would otherwise lose it to the first button.
    if (isEnabled() && window()->property(PagesFollowFocusProperty).toBool()) {
        // Outer pages first, so that an inner tab control is shown before its page is chosen.
        QList<QPair<QTabWidget *, int>> paginas;
        for (QWidget *w = parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
            auto *solapas = qobject_cast<QTabWidget *>(w);
            if (!solapas)
                continue;
            for (int i = 0; i < solapas->count(); ++i)
                if (solapas->widget(i)->isAncestorOf(this))
                    paginas.prepend({solapas, i});
        }
        for (const auto &[solapas, pagina] : paginas)
            if (solapas->currentIndex() != pagina)
                solapas->setCurrentIndex(pagina);
        // A form may check the page left when its page changes; a field refused there has
        // taken the focus and its page back, and keeps them.
        for (const auto &[solapas, pagina] : paginas)
            if (solapas->currentIndex() != pagina)
                return;
    }
    ++quietFocusMoves;
    m_edit->setFocus(Qt::OtherFocusReason);
    --quietFocusMoves;
}

void Entrel::refocus()
{
    SetFocus();
    m_edit->selectAll();
}

void Entrel::leftByFocus()
{
    if (m_leavePending)
        return;
    m_leavePending = true;
    // The focus has already moved; validating after the event lets the move finish first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_leavePending = false;
            if (!isVisible())
                return;
            // Focus that went nowhere (the form disabled while a check ran, the program left
            // for another) did not move to another control: nothing to validate yet.
            QWidget *now = QApplication::focusWidget();
            if (!now || now == m_edit || now->window() != window() || !causesValidation(now))
                return;
            // A field switched off while it held the focus was not left by the user: it can
            // hold no focus, so its leaving checks do not run.
            if (m_typeUse == UseNotApplicable)
                return;
            if (!validateOnLeaving())
                refocus();
        },
        Qt::QueuedConnection);
}

void Entrel::enterPressed()
{
    if (!validateOnLeaving()) {
        m_edit->selectAll();
        return;
    }
    // The Validate handler may have closed the window or moved the focus itself.
    if (!isVisible() || !m_edit->hasFocus())
        return;
    ++quietFocusMoves;
    focusNextPrevChild(true);
    --quietFocusMoves;
}

void Entrel::pressButton()
{
    if (m_typeUse == UseShown || m_typeUse == UseNotApplicable)
        return;
    try {
        if (m_typeOfList == ListDate) {
            if (!m_calendar) {
                m_calendar = new EntrelCalendar(this);
                connect(m_calendar, &EntrelCalendar::chosen, this, [this](const QDate &date) {
                    setText(EntrelMask::textOf(EntrelMask::Settings{EntrelMask::Date}, date));
                    userEdited();
                    m_edit->setFocus(Qt::OtherFocusReason);
                });
            }
            const ::Value current =
                EntrelMask::valueOf(EntrelMask::Settings{EntrelMask::Date}, text());
            m_calendar->open(current.isEmpty() ? QDate() : current.toDateTime().date(), m_edit);
            return;
        }
        if (m_typeOfList == ListSearch) {
            searchByTheForm();
            return;
        }
        std::optional<EntrelRows> rows = fetchList();
        if (!rows) {
            searchByTheForm();
            return;
        }
        if (!m_popup) {
            m_popup = new EntrelPopup(this);
            connect(m_popup, &EntrelPopup::chosen, this, &Entrel::takeRow);
        }
        m_popup->open(std::move(*rows), m_nColumns, m_sortColumn, text(), m_edit);
    } catch (const ZelError &e) {
        showError(e);
    }
}

void Entrel::searchByTheForm()
{
    // What the form's search window puts in was the user's choice, as a row of the field's own
    // list is.
    const QString before = text();
    Q_EMIT ButtonClick();
    if (text() != before)
        userEdited();
}

void Entrel::takeRow(int row)
{
    const EntrelRows &rows = m_popup->rows();
    {
        QScopedValueRollback<bool> keep(m_keepDescription, true);
        setText(rows.code(row));
    }
    userEdited();
    showDescription(rows.description(row));
    m_edit->setFocus(Qt::OtherFocusReason);
}

bool Entrel::handleKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_F4 || (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        pressButton();
        return true;
    }
    const QString typed = event->text();
    qint16 code = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        code = 13;
    else if (key == Qt::Key_Backspace)
        code = 8;
    else if (key == Qt::Key_Escape)
        code = 27;
    else if (!typed.isEmpty() && typed.at(0).isPrint())
        code = qint16(typed.at(0).unicode());
    else
        return false;
    if (EntrelMask::isDecimal(m_mask.kind) && code == '.' &&
        (event->modifiers() & Qt::KeypadModifier))
        code = ',';

    const qint16 before = code;
    Q_EMIT KeyPressed(code);
    if (code == 0)
        return true;
    switch (code) {
    case 13:
        enterPressed();
        return true;
    case 27:
    case 8:
        return false;
    default:
        break;
    }
    if (code != before || typed.isEmpty() || code != typed.at(0).unicode()) {
        m_edit->insert(QString(QChar(char16_t(code))));
        return true;
    }
    return false;
}

bool Entrel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (EntrelPaste::handle(m_edit, event) || handleKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
        if (EntrelPaste::handle(m_edit, event))
            return true;
        break;
    case QEvent::FocusIn:
        if (m_selectOnEntry)
            QTimer::singleShot(0, m_edit, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool byUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                            reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
                            reason == Qt::OtherFocusReason;
        if (byUser && quietFocusMoves == 0 && !m_validating)
            leftByFocus();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
