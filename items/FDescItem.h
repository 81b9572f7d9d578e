#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Entrel;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class FDescItem;
}

// The goods description and label of an item or of a sub-item. The window works on its
// public members only: the caller fills them, opens the window and reads them back. One
// instance serves the program; it stays loaded, hidden, between openings.
class FDescItem : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 9120;
    static constexpr int DesignHeight = 4680;

    // The one instance, created on first use.
    static FDescItem &Default();
    // The instance when one is loaded, else nullptr.
    static FDescItem *Cargada();

    explicit FDescItem(QWidget *parent = nullptr);
    ~FDescItem() override;

    QString gDescArt;   // the description
    QString gCodRotulo; // the label code (table RSR of the subregime)
    QString gValRotulo; // the label value
    bool gVal = false;  // closed with Accept since the last opening

    // Fills the controls from the members, sets them up for the subregime and item type (or
    // read only) and shows the window modally over pForm; returns when it is hidden.
    void InitForm(QWidget *pForm, const QString &pIsta, const QString &pCartTyp, bool pReadOnly);

    // Controls, by their names in the form.
    QLabel *lblSel, *Label19, *lblDescRotulo, *Label1;
    QPlainTextEdit *TDesc;
    Entrel *acCodRotulo, *acValRotulo;
    QPushButton *cmdValid, *cmdCancel;

    void cmdValid_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The description as the program keeps it: line breaks as CR LF.
    QString textoDesc() const;
    void muestraDesc(const QString &desc);
    void limitaDesc();
    void limitaIngreso();
    bool TDesc_KeyPress(QKeyEvent *event);
    void TDesc_LostFocus();
    void acCodRotulo_CheckValue(bool &reject);

    std::unique_ptr<Ui::FDescItem> ui;
    int m_maxDesc = 0; // 0: no limit
    QString m_previo;  // the box's text before the last change
    bool m_bloqueada = false;
};
