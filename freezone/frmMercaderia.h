#pragma once

#include <QDialog>

class Entrel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
struct EntrelListRequest;

// "Consulta de Mercadería": the free-zone goods of a taxpayer in a period (sd_zonfra), by
// deposit (kind "CON1") or by tariff position ("CON2"). Nothing is stored locally.
class frmMercaderia : public QDialog
{
    Q_OBJECT

public:
    explicit frmMercaderia(QWidget *parent = nullptr);
    ~frmMercaderia() override;

    void BConzfAceptar_Click();
    void BConzfRecomenzar_Click();
    void BConzfSalir_Click();

    QGroupBox *adSFcri, *adSFgeneral;
    QLabel *LADesde, *LAHasta, *LAcuit, *LAdepo, *LApos, *LAdepodesc, *LATipoConsdesc;
    Entrel *adECDesde, *adECHasta, *adECcuit, *adECDep, *adECpos;
    QCheckBox *OPdetalle;
    QTreeWidget *LVMerc;
    QPushButton *BConzfAceptar, *BConzfRecomenzar, *BConzfSalir;

    // The most rows a query asks for, and the reply size from which the broker is told that
    // there are more goods than listed.
    static constexpr int FilasPedidas = 250;
    static constexpr int FilasAviso = 300;

public Q_SLOTS:
    void reject() override;

private:
    void adECcuit_CheckValue(bool &reject);
    void adECDep_ListRequest(EntrelListRequest &request);
    void adECDep_CheckValue(bool &reject);
    void adECpos_CheckValue(bool &reject);
    bool ConsultaMercaderia();
};
