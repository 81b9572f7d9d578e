#include "EntrelFixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpressionValidator>

#include <functional>

namespace {

// A one-line field of one kind, made anew for each case in the fixture's window.
struct Kind
{
    const char *name;
    std::function<QLineEdit *(QDialog &)> make;
};

QLineEdit *entrel(QDialog &window, const std::function<void(Entrel &)> &setUp)
{
    auto *field = new Entrel;
    setUp(*field);
    window.layout()->addWidget(field);
    return field->lineEdit();
}

QLineEdit *plain(QDialog &window, const std::function<void(QLineEdit &)> &setUp)
{
    auto *field = new QLineEdit;
    setUp(*field);
    window.layout()->addWidget(field);
    return field;
}

const Kind UpperText{"text in capitals, 8 at most", [](QDialog &w) {
                         return entrel(w, [](Entrel &f) {
                             f.setUpperCase(true);
                             f.setMaxLength(8);
                         });
                     }};
const Kind Whole{"whole number of 4 digits", [](QDialog &w) {
                     return entrel(w, [](Entrel &f) {
                         f.setTypeMask(EntrelMask::Whole);
                         f.setNIntegers(4);
                     });
                 }};
const Kind Digits{"digits only", [](QDialog &w) {
                      return entrel(w, [](Entrel &f) {
                          f.setTypeMask(EntrelMask::WholeDigits);
                          f.setNIntegers(6);
                          f.setNegative(true);
                      });
                  }};
const Kind Amount{"amount of 6 and 2 digits", [](QDialog &w) {
                      return entrel(w, [](Entrel &f) {
                          f.setTypeMask(EntrelMask::Number);
                          f.setNIntegers(6);
                          f.setNDecimals(2);
                          f.setNegative(true);
                      });
                  }};
const Kind PlainAmount{"amount without thousands", [](QDialog &w) {
                           return entrel(w, [](Entrel &f) {
                               f.setTypeMask(EntrelMask::NumberPlain);
                               f.setNIntegers(4);
                               f.setNDecimals(2);
                           });
                       }};
const Kind Date{"date", [](QDialog &w) {
                    return entrel(w, [](Entrel &f) { f.setTypeMask(EntrelMask::Date); });
                }};
// A form that lets only digits and "," through its key event, as the percentage fields do.
const Kind Filtered{"text the form filters by key", [](QDialog &w) {
                        return entrel(w, [](Entrel &f) {
                            QObject::connect(&f, &Entrel::KeyPressed, &f, [](qint16 &code) {
                                if (!(code >= '0' && code <= '9') && code != ',')
                                    code = 0;
                            });
                        });
                    }};
const Kind Line{"plain line edit, 8 at most",
                [](QDialog &w) { return plain(w, [](QLineEdit &f) { f.setMaxLength(8); }); }};
const Kind LineDigits{"plain line edit of 5 digits", [](QDialog &w) {
                          return plain(w, [](QLineEdit &f) {
                              f.setValidator(new QRegularExpressionValidator(
                                  QRegularExpression(QStringLiteral("\\d{0,5}")), &f));
                          });
                      }};

class PasteIntoFields : public EntrelForm
{
protected:
    // A field of the kind holding `before`, shown with the focus, the clipboard holding `clip`.
    static QLineEdit *field(const Kind &kind, QDialog &window, const QString &before,
                            const QString &clip)
    {
        QLineEdit *edit = kind.make(window);
        settle();
        edit->setText(before);
        edit->setFocus();
        settle();
        QGuiApplication::clipboard()->setText(clip);
        return edit;
    }
    QLineEdit *field(const Kind &kind, const QString &before, const QString &clip)
    {
        return field(kind, *window, before, clip);
    }

    // The field gone, a data-entry field with its line.
    static void remove(QLineEdit *edit)
    {
        if (qobject_cast<Entrel *>(edit->parentWidget()))
            delete edit->parentWidget();
        else
            delete edit;
    }

    // What typing the clipboard's keys into a field of the kind gives: its characters but the
    // control ones, which type nothing into one line.
    QString typed(const Kind &kind, const QString &before, const QString &clip)
    {
        QLineEdit *edit = field(kind, before, QString());
        for (const QChar c : clip)
            if (c.isPrint())
                QTest::keyClick(edit, c.toLatin1());
        const QString text = edit->text();
        remove(edit);
        return text;
    }
};

// Ctrl+V into every kind of one-line field takes exactly what typing the clipboard would: no tab,
// line break or other control character, nothing past the length, no letter into a number, the
// field's capitals and its form's key filter. What was there stays; a selection is replaced.
TEST_F(PasteIntoFields, CtrlVTakesWhatTypingWouldTake)
{
    const struct
    {
        const Kind &kind;
        const char *clip;
        const char *before;
        const char *after;
    } cases[] = {
        {UpperText, "ab\tcd", "", "ABCD"},
        {UpperText, "ab\ncd\n", "", "ABCD"},
        {UpperText, "ab\r\ncd", "", "ABCD"},
        {UpperText, "a\x01" "b\x1b" "c\x7f" "d", "", "ABCD"},
        {UpperText, "abcdefghijkl", "", "ABCDEFGH"},
        {UpperText, "xy", "ABCDEFG", "ABCDEFGX"},
        {Whole, "12\t34", "", "1234"},
        {Whole, "123456", "", "1234"},
        {Digits, "1a2b3c", "", "123"},
        {Digits, "-12\r\n", "", "12"},
        {Amount, "1.234,5\t", "", "1.234,5"},
        {Amount, "-12,345", "", "-12,34"},
        {Amount, "12a,5", "", "12,5"},
        {PlainAmount, "12345,67", "", "1234,67"},
        {Date, "01/02/\n2024", "", "01/02/2024"},
        {Date, "o1o22024", "", "122024"},
        {Filtered, "12 %\t,5", "", "12,5"},
        {Line, "ab\tcd\r\nef", "", "abcdef"},
        {Line, "abcdefghijkl", "", "abcdefgh"},
        {Line, "x\x07y", "12", "12xy"},
        {LineDigits, "12a34\n56", "", "12345"},
    };
    for (const auto &c : cases) {
        const QString clip = QString::fromLatin1(c.clip);
        SCOPED_TRACE(std::string(c.kind.name) + " <- " + QString(clip).toStdString());
        QLineEdit *edit = field(c.kind, QString::fromLatin1(c.before), clip);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.after));
        EXPECT_TRUE(edit->hasFocus()) << "a pasted tab moves nothing";
        remove(edit);
        EXPECT_EQ(typed(c.kind, QString::fromLatin1(c.before), clip), QString::fromLatin1(c.after))
            << "as typed";
    }

    // A selection is replaced, as the first key typed replaces it; the text beyond the cursor
    // stays.
    QLineEdit *edit = field(UpperText, QStringLiteral("ABCDEF"), QStringLiteral("x\ty"));
    edit->setSelection(1, 2);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("AXYDEF"));
}

// The other ways to paste go the same way: Shift+Insert, the context menu's "Paste" and a drop
// of text from elsewhere.
TEST_F(PasteIntoFields, EveryWayOfPastingTypes)
{
    const std::function<void(QLineEdit *)> ways[] = {
        [](QLineEdit *e) { QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier); },
        [](QLineEdit *e) {
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                   e->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(e, &menu);
            auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_TRUE(shown);
            QAction *paste = shown->findChild<QAction *>(QStringLiteral("edit-paste"));
            ASSERT_TRUE(paste);
            paste->trigger();
            shown->close();
        },
        [](QLineEdit *e) {
            QMimeData data;
            data.setText(QGuiApplication::clipboard()->text());
            const QPoint punto(e->width() - 2, 2);
            QDragEnterEvent entra(punto, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(e, &entra);
            QDropEvent drop(punto, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(e, &drop);
        },
    };
    const char *const names[] = {"Shift+Insert", "context menu", "drop"};
    for (int i = 0; i < int(std::size(ways)); ++i) {
        SCOPED_TRACE(names[i]);
        for (const Kind *kind : {&Digits, &Line}) {
            SCOPED_TRACE(kind->name);
            QLineEdit *edit = field(*kind, QStringLiteral("9"), QStringLiteral("1\t2a\r\n3"));
            edit->end(false);
            ways[i](edit);
            settle();
            EXPECT_EQ(edit->text(),
                      kind == &Digits ? QStringLiteral("9123") : QStringLiteral("912a3"));
            remove(edit);
        }
    }
}

} // namespace
