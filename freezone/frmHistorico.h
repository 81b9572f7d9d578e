#pragma once

#include <QDialog>

class Entrel;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Historico de Destinaciones": a goods item of a free-zone declaration (sd_meritem, with the
// picker when there are several) and the declarations that precede and derive from it
// (sd_histo). Nothing is stored locally.
class frmHistorico : public QDialog
{
    Q_OBJECT

public:
    explicit frmHistorico(QWidget *parent = nullptr);
    ~frmHistorico() override;

    void InitCarteles();
    void BConzfAceptar_Click();
    void BConzfRecomenzar_Click();
    void BConzfSalir_Click();

    QGroupBox *fraSFcri, *adSFgeneral, *adSFitem;
    QLabel *LAdestinacion, *LApos;
    Entrel *adECdest, *adECpos;
    QLabel *LAnumItem, *LAfecha, *LAdepo, *LApropietario, *LAunidad, *LAcdeclar, *LAmonto, *LAsaldo,
        *LAestado;
    QLabel *laitemdesc, *lafechadesc, *LAdepdesc, *LAcuitdesc, *LAunidesc, *LAcantdesc, *LAmondesc,
        *LAsaldesc, *LAetadesc;
    QTabWidget *STdest;
    QTreeWidget *LVPre, *LVDev;
    QPushButton *BConzfAceptar, *BConzfRecomenzar, *BConzfSalir;

public Q_SLOTS:
    void reject() override;

private:
    void adECdest_CheckValue(bool &reject);
    void adECpos_CheckValue(bool &reject);
    bool CargaItems(int &pItemOculto, int &pItemTexto);
    bool CargaHistorico(int pItemOculto, int pItemTexto);
    void MuestraItem(const QTreeWidgetItem *pFila);
};
