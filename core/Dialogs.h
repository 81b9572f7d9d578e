#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// Every box, input box, file chooser and error window of the program goes through this seam:
// the program installs the Qt dialogs, tests install a scripted answerer.
namespace Dialogs {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct MessageBox
{
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = Answer::Ok;
};

struct InputBox
{
    QString prompt;
    QString title;
    QString defaultText;
    bool secret = false; // the typed text is not shown (a PIN)
    // The one-field box upper-cases what is typed, as designed; a caller whose answer keeps
    // its case (a free description) says so.
    bool upperCase = true;
    // The field's input mask and look-up, as the data-entry field numbers them (TypeMask,
    // TypeOfList); 0 and 0 for plain text.
    int typeMask = 0;
    int typeOfList = 0;
    // The field's largest length (0: no limit) and, for a whole-number mask, its digits (0:
    // the field's own).
    int maxLength = 0;
    int nIntegers = 0;
};

struct ErrorWindow
{
    QString shortDescription;
    QString detail;
    QString title;
};

struct FileChooser
{
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;
    QString folder;
    QString filter; // Qt filter text, "Texto (*.txt)"
};

// The program waits on something outside it (the central system): the user sees that it
// waits, on what, and may stop waiting.
struct Wait
{
    QString text;
    QString title;
};

class Backend
{
public:
    virtual ~Backend() = default;
    virtual Answer message(QWidget *parent, const MessageBox &box) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> input(QWidget *parent, const InputBox &box) = 0;
    virtual void errorWindow(QWidget *parent, const ErrorWindow &window) = 0;
    // Empty when the user cancels.
    virtual QString chooseFile(QWidget *parent, const FileChooser &chooser) = 0;
    // Shows the wait until endWait; `cancel` is called when the user stops waiting. A backend
    // with nobody to show it to shows nothing.
    virtual void beginWait(const Wait &, std::function<void()>) {}
    virtual void endWait() {}
};

// Installs the backend; returns the one it replaces.
std::shared_ptr<Backend> install(std::shared_ptr<Backend> backend);
Backend &current();

Answer message(const MessageBox &box, QWidget *parent = nullptr);
Answer message(const QString &text, const QString &title, Icon icon = Icon::None,
               Buttons buttons = Buttons::Ok, QWidget *parent = nullptr);
std::optional<QString> input(const InputBox &box, QWidget *parent = nullptr);
void errorWindow(const ErrorWindow &window, QWidget *parent = nullptr);
QString chooseFile(const FileChooser &chooser, QWidget *parent = nullptr);

} // namespace Dialogs
