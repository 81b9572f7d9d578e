#pragma once

#include <QDialog>

class Entrel;
class QLabel;
class QPushButton;
class QSpacerItem;

// The one-field input dialog: the caller may set the field's mask and list before InitForm,
// and reads Selection afterwards (empty when cancelled).
class frmInputBox : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Selection READ Selection WRITE setSelection)

public:
    explicit frmInputBox(QWidget *parent = nullptr);

    // Shows the dialog modally with the prompt, under the given caption or, without one, that
    // of the value suffixes; the pointer is normal while it shows and busy again once it has
    // been hidden.
    void InitForm(const QString &prompt, const QString &title = QString());

    QString Selection() const { return m_selection; }
    void setSelection(const QString &text) { m_selection = text; }
    Entrel *campo() const { return adcInput; }

    // Escape and the window's close cancel as "&Cancelar" does.
    void reject() override;

private:
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    QLabel *lblInput;
    Entrel *adcInput;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;
    QString m_selection;
    QSpacerItem *m_anchoTitulo = nullptr;
};
