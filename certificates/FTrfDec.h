#pragma once

#include "Decimal.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Entrel;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace Ui {
class FTrfDec;
}

// "Transferencia individual de delcaraciones al centralizador": an officialized declaration
// (sd_gtrfddt) with the certificate input lines that back each of its items, each line checked
// with the central system (sd_verctc), sent whole (sd_ctrfddt). Nothing is stored locally.
class FTrfDec : public QDialog
{
    Q_OBJECT

public:
    // The officialized-declaration picker belongs to a later subsystem: the opener hands it in
    // (it returns the number chosen, empty for none).
    using ElegirDeclaracion = std::function<QString(QWidget *)>;

    explicit FTrfDec(QWidget *parent = nullptr, ElegirDeclaracion elegir = {});
    ~FTrfDec() override;

    struct Item
    {
        QString NARTEXT, NART, IESPNCE, CARTUNTDCL;
        std::optional<Decimal> QARTUNTDCL, QARTUNTDSP;
    };
    struct Linea
    {
        QString NART, ICTC;
        qint32 VERSION = 0, ORDEN = 0;
        double NCIDSRES = 0;
    };

    void InitForm();

    void CreaRsItemsCtc();
    void AgregaRegItem(const QString &pNartext, const QString &pNart, const QString &pIespnce,
                       const QString &pCartuntdcl, const std::optional<Decimal> &pCantidad,
                       const std::optional<Decimal> &pSaldo);
    void AgregaRegCtc(const QString &pNart, const QString &pIctc, qint16 pVersion, qint16 pOrden,
                      double pResiduo);
    bool ExisteCtcNart(const QString &pNart) const;
    void BorraCtcNart(const QString &pNart);
    void CargaCtcNart(const QString &pNart);
    void MuestraItem(const QString &pNartext);
    void AgregaCTCNart(const QString &pNart);
    bool ValidaTrfCtc();
    bool ValidaItemsWCtc();

    void BInfo_Click();
    void BInsCtc_Click();
    void BDelCtc_Click();
    void BItemSig_Click();
    void BItmAnt_Click();
    void BOk_Click();
    void BCancelar_Click();

    // The record sets: absent until a declaration is loaded.
    const std::optional<QList<Item>> &items() const { return m_items; }
    const std::optional<QList<Linea>> &lineas() const { return m_lineas; }

    QFrame *FIngDec;
    QGroupBox *FItem;
    Entrel *AcIddtext, *AcICtc, *AcInsCtc;
    QLabel *LaMensaje, *LaNddtimmioe, *LaExp, *LaDddtoficia, *LaNartext, *LaIespnce,
        *LaCartuntdcl, *LaQartuntdcl, *LaQartuntdsp;
    QTreeWidget *lVCtc;
    QPushButton *BInfo, *BInsCtc, *BDelCtc, *BItmAnt, *BItemSig, *BOk, *BCancelar;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AcIddtext_CheckValue(bool &reject);
    void AcIddtext_ButtonClick();
    void AcICtc_ButtonClick();
    void lVCtc_DblClick();
    void Form_Unload();
    bool cargaDeclaracion();

    std::unique_ptr<Ui::FTrfDec> ui;
    ElegirDeclaracion m_elegir;
    std::optional<QList<Item>> m_items;
    std::optional<QList<Linea>> m_lineas;
    QString m_nart;
};
