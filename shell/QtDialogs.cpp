#include "QtDialogs.h"

#include "AnchoSegunFuente.h"
#include "Entrel.h"
#include "Globals.h"
#include "frmError.h"
#include "frmInputBox.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <utility>

namespace {

using Dialogs::Answer;

constexpr std::pair<Answer, QMessageBox::StandardButton> ButtonOf[] = {
    {Answer::Ok, QMessageBox::Ok},         {Answer::Cancel, QMessageBox::Cancel},
    {Answer::Abort, QMessageBox::Abort},   {Answer::Retry, QMessageBox::Retry},
    {Answer::Ignore, QMessageBox::Ignore}, {Answer::Yes, QMessageBox::Yes},
    {Answer::No, QMessageBox::No},
};

QMessageBox::StandardButton toButton(Answer a)
{
    for (auto [answer, button] : ButtonOf) {
        if (answer == a)
            return button;
    }
    return QMessageBox::Ok;
}

Answer toAnswer(int button)
{
    for (auto [answer, b] : ButtonOf) {
        if (b == button)
            return answer;
    }
    return Answer::Cancel;
}

QMessageBox::StandardButtons buttonsOf(Dialogs::Buttons buttons)
{
    switch (buttons) {
    case Dialogs::Buttons::Ok:
        return QMessageBox::Ok;
    case Dialogs::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Dialogs::Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Dialogs::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Dialogs::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Dialogs::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::None:
        return QMessageBox::NoIcon;
    case Dialogs::Icon::Critical:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::Exclamation:
        return QMessageBox::Warning;
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

namespace {

// The program's questions set "¿" and "?" off by spaces: a line may not break there, or a
// wrapped question ends with a "?" alone on its last line.
QString signosConSuPalabra(QString texto)
{
    texto.replace(QStringLiteral(" ?"), QStringLiteral("\u00A0?"));
    texto.replace(QStringLiteral("¿ "), QStringLiteral("¿\u00A0"));
    return texto;
}

} // namespace

Dialogs::Answer QtDialogs::message(QWidget *parent, const Dialogs::MessageBox &box)
{
    // A box without a title of its own bears the program's title, not the process's name.
    const QString titulo = box.title.isEmpty() ? QString::fromUtf16(ApplicationTitle) : box.title;
    QMessageBox dialog(iconOf(box.icon), titulo, signosConSuPalabra(box.text),
                       buttonsOf(box.buttons), parent);
    dialog.setDefaultButton(toButton(box.defaultAnswer));
    // A box sizes itself from its text alone; a longer title would be cut in the title bar.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        grid->addItem(new QSpacerItem(AnchoSegunFuente::anchoDeTitulo(titulo), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // A box of no window while none of the program's has the focus (the start-up, a refused
    // second copy) would open under whatever window is in front: it goes on top and takes
    // the focus.
    if (!parent && !QApplication::activeWindow()) {
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.raise();
            dialog.activateWindow();
        });
    }
    const int result = dialog.exec();
    // Closing the box with Escape or the window button answers as its escape button does.
    return toAnswer(result);
}

std::optional<QString> QtDialogs::input(QWidget *parent, const Dialogs::InputBox &box)
{
    if (!box.secret) {
        frmInputBox dialog(parent);
        dialog.campo()->setUpperCase(box.upperCase);
        dialog.campo()->setTypeMask(box.typeMask);
        dialog.campo()->setTypeOfList(box.typeOfList);
        dialog.campo()->setMaxLength(box.maxLength);
        if (box.nIntegers > 0)
            dialog.campo()->setNIntegers(box.nIntegers);
        dialog.campo()->setText(box.defaultText);
        dialog.InitForm(box.prompt, box.title);
        if (dialog.result() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Selection();
    }
    bool ok = false;
    const QString text = QInputDialog::getText(parent, box.title, box.prompt, QLineEdit::Password,
                                               box.defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtDialogs::errorWindow(QWidget *parent, const Dialogs::ErrorWindow &window)
{
    frmError::InitError(parent, window.shortDescription, window.detail, window.title);
}

QString QtDialogs::chooseFile(QWidget *parent, const Dialogs::FileChooser &chooser)
{
    if (chooser.mode == Dialogs::FileChooser::Mode::Save)
        return QFileDialog::getSaveFileName(parent, chooser.title, chooser.folder, chooser.filter);
    return QFileDialog::getOpenFileName(parent, chooser.title, chooser.folder, chooser.filter);
}

QtDialogs::~QtDialogs()
{
    endWait();
}

void QtDialogs::beginWait(const Dialogs::Wait &wait, std::function<void()> cancel)
{
    endWait();
    m_cancel = std::move(cancel);
    // A window of its own: the window that waits is often disabled meanwhile, and a child of it
    // would be too. It is centred over that window instead.
    QWidget *sobre = QApplication::activeWindow();
    auto *dialog =
        new QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setObjectName(QStringLiteral("frmEspera"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(wait.title);
    dialog->setWindowModality(Qt::ApplicationModal);
    auto *texto = new QLabel(wait.text, dialog);
    texto->setObjectName(QStringLiteral("lblEspera"));
    auto *barra = new QProgressBar(dialog);
    barra->setRange(0, 0);
    barra->setTextVisible(false);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), dialog);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cancelar->setDefault(true);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cancelar);
    botones->addStretch();
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(texto);
    layout->addWidget(barra);
    layout->addLayout(botones);
    // "Cancelar", Escape and the window's close all stop the wait.
    QObject::connect(cancelar, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(dialog, &QDialog::rejected, dialog, [this] {
        if (auto cancel = std::exchange(m_cancel, nullptr))
            cancel();
    });
    m_wait = dialog;
    m_waitOver = sobre;
    dialog->adjustSize();
    if (sobre)
        dialog->move(sobre->geometry().center() - dialog->rect().center());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    cancelar->setFocus();
}

void QtDialogs::endWait()
{
    // The waiting exchange is over: a late click must not reach it.
    m_cancel = nullptr;
    if (m_wait) {
        QDialog *dialog = m_wait;
        m_wait = nullptr;
        QObject::disconnect(dialog, &QDialog::rejected, nullptr, nullptr);
        dialog->close();
    }
    // The keys go back to the window that waited.
    if (QWidget *anterior = m_waitOver) {
        m_waitOver = nullptr;
        if (anterior->isVisible())
            anterior->activateWindow();
    }
}

QTranslator *QtDialogs::installSpanishTranslations()
{
    auto *traductor = new QTranslator(QCoreApplication::instance());
    if (!traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return nullptr;
    }
    QCoreApplication::installTranslator(traductor);
    return traductor;
}
