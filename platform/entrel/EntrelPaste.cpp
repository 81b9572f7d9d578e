/*
 * Turns the ways text gets pasted into a line edit into key presses, so that the field's own key
 * handling decides about each character. An application-wide event filter, added once by install,
 * hands line edit events to handle, which picks out the pastes and returns true so that Qt's own
 * paste does not run as well. handle takes the text from the clipboard, the X selection or the
 * drop and passes it to type, which sends it one character at a time.
 */
#include "EntrelPaste.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

namespace {

// A spin box keeps its own line edit and checks what reaches it.
bool ownLineEdit(QObject *watched, QLineEdit *&edit)
{
    edit = qobject_cast<QLineEdit *>(watched);
    return edit && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget());
}

class Filter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Called for objects of the whole application, so the event type is tested before the cast.
    // The presses that type sends come through here again; without modifiers they do not match
    // Paste and go on to the field.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop: {
            QLineEdit *edit = nullptr;
            return ownLineEdit(watched, edit) && EntrelPaste::handle(edit, event);
        }
        default:
            return false;
        }
    }
};

void pasteFrom(QLineEdit *edit, QClipboard::Mode mode)
{
    EntrelPaste::type(edit, QGuiApplication::clipboard()->text(mode));
}

} // namespace

namespace EntrelPaste {

void type(QLineEdit *edit, const QString &text)
{
    // A handler of one of the keys may delete the field; the guarded pointer then ends the loop.
    const QPointer<QLineEdit> field(edit);
    for (qsizetype i = 0; i < text.size() && field; ++i) {
        char32_t c = text.at(i).unicode();
        QString typed(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            typed.append(text.at(++i));
        }
        // Tab, Enter and the other control keys type nothing into the line.
        if (!QChar::isPrint(c))
            continue;
        // Qt's key codes for letters are those of the capitals: "a" (0x61) is sent as Qt::Key_A
        // (0x41), with "a" as its text.
        const int key = c < 0x10000 ? int(QChar::toUpper(c)) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(field, &press);
        if (!field)
            break;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(field, &release);
    }
}

bool handle(QLineEdit *edit, QEvent *event)
{
    if (edit->isReadOnly() || !edit->isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            return false;
        pasteFrom(edit, QClipboard::Clipboard);
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
            return false;
        // type would replace a selection; a middle click only inserts.
        edit->deselect();
        pasteFrom(edit, QClipboard::Selection);
        return true;
    case QEvent::ContextMenu: {
        QMenu *menu = edit->createStandardContextMenu();
        // The menu's "Paste" is the one action the line edit's own paste answers (connected by
        // name in this Qt, by member in others).
        const QPointer<QLineEdit> field(edit);
        for (QAction *action : menu->actions()) {
            const bool byMember =
                QObject::disconnect(action, &QAction::triggered, edit, &QLineEdit::paste);
            const bool byName =
                QObject::disconnect(action, SIGNAL(triggered()), edit, SLOT(paste()));
            // A disconnect that succeeded marks the paste action and also keeps Qt from pasting a
            // second time.
            if (!byMember && !byName)
                continue;
            action->setObjectName(QStringLiteral("edit-paste"));
            QObject::connect(action, &QAction::triggered, edit, [field] {
                if (field)
                    pasteFrom(field, QClipboard::Clipboard);
            });
        }
        // popup returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // Text moved within the field was typed there already.
        if (drop->source() == edit || !drop->mimeData()->hasText())
            return false;
        edit->deselect();
        edit->setCursorPosition(edit->cursorPositionAt(drop->position().toPoint()));
        type(edit, drop->mimeData()->text());
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

void install()
{
    // The filter belongs to qApp; when that is destroyed the pointer turns null and a later
    // install makes a new one.
    static QPointer<Filter> filter;
    if (filter)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace EntrelPaste
