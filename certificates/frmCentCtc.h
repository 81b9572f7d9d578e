#pragma once

#include <QDialog>

class Entrel;
class QLabel;
class QPushButton;
class QTreeWidget;

// "Transferencia individual de declaraciones al centralizador": the declaration field asks the
// central system for the declaration's transfer data (sd_gtrfddt) and "&Cancelar" leaves. The
// transfer itself is FTrfDec's; nothing opens this window.
class frmCentCtc : public QDialog
{
    Q_OBJECT

public:
    explicit frmCentCtc(QWidget *parent = nullptr);

    void InitForm();
    void BCancelar_Click();

    Entrel *AcIddtext, *AcNartext, *AcICtc, *AcInsCtc;
    QLabel *LaNddtimmioeDesc, *LaExpDesc, *LaDddtoficiaDesc, *Label1, *LaCartuntdclDesc,
        *LaQartuntdclDesc, *LaQartdeDesc;
    QTreeWidget *lVCtc;
    QPushButton *BInsCtc, *BDelCtc, *BOk, *BCancelar;

public Q_SLOTS:
    void reject() override;

private:
    void AcIddtext_CheckValue(bool &reject);
};
