#include "frmInputBox.h"

#include "AnchoSegunFuente.h"
#include "Entrel.h"
#include "Screen.h"
#include "StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

frmInputBox::frmInputBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmInputBox"));
    lblInput = new QLabel(this);
    lblInput->setObjectName(QStringLiteral("lblInput"));
    lblInput->setWordWrap(true);
    adcInput = new Entrel(this);
    adcInput->setObjectName(QStringLiteral("adcInput"));
    adcInput->setUpperCase(true);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    // Cancel leaves without validating the field.
    Entrel::setCausesValidation(cmdCancelar, false);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblInput);
    layout->addWidget(adcInput);
    layout->addLayout(botones);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdAceptar, &QPushButton::clicked, this, &frmInputBox::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmInputBox::cmdCancelar_Click);
    // Enter on the one field answers the box, as it does in every input box; the field alone
    // would only move on to the buttons.
    connect(adcInput, &Entrel::KeyPressed, this, [this](qint16 &code) {
        if (code != 13)
            return;
        code = 0;
        cmdAceptar_Click();
    });
}

void frmInputBox::InitForm(const QString &prompt, const QString &title)
{
    lblInput->setText(prompt);
    setWindowTitle(title.isEmpty() ? StringTable::text(554) : title);
    // The box sizes itself from the prompt; a longer title would be cut in the title bar.
    if (m_anchoTitulo)
        layout()->removeItem(m_anchoTitulo);
    delete m_anchoTitulo;
    m_anchoTitulo = new QSpacerItem(AnchoSegunFuente::anchoDeTitulo(windowTitle()), 0,
                                    QSizePolicy::Minimum, QSizePolicy::Minimum);
    layout()->addItem(m_anchoTitulo);
    Screen::setMousePointer(Screen::MousePointer::Default);
    adcInput->setFocus();
    exec();
    Screen::setMousePointer(Screen::MousePointer::Busy);
}

void frmInputBox::cmdAceptar_Click()
{
    // The field validates on leaving; a refused text keeps the dialog open.
    bool cancel = false;
    adcInput->NewValidate(cancel);
    if (cancel)
        return;
    m_selection = adcInput->text();
    accept();
}

void frmInputBox::cmdCancelar_Click()
{
    m_selection.clear();
    reject();
}

void frmInputBox::reject()
{
    m_selection.clear();
    QDialog::reject();
}
