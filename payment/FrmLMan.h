#pragma once

#include "Quelob.h"

#include <QDialog>
#include <QString>

#include <memory>

class CAraCall;
class Entrel;
class Mandro;
class QLabel;
class QPushButton;
class QTreeWidget;
class frmBNF;
class frmDVD;
struct EntrelListRequest;

namespace Ui {
class FrmLMan;
}

// The manual liquidation of one item: concept lines (concept, percentage, base, amount,
// obligation, guarantee motive), with the item's benefits and documents in two dialogs. It works
// on copies of the item's concepts, benefits and documents taken from the tariff object in
// gAraSrc and hands the copies back when it closes. In the kind "LIQM" the lines become the
// liquidation; in "LMAN" the manual-settlement control computes it from them. The caller unloads
// the window (Descarga) after InitForm returns; the two dialogs go with it.
class FrmLMan : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 8520;
    static constexpr int DesignHeight = 3960;

    // The one instance, loaded on first use; the loaded one or nullptr; unloads it.
    static FrmLMan &Default();
    static FrmLMan *Cargada();
    static void Descarga();

    explicit FrmLMan(QWidget *parent = nullptr);
    ~FrmLMan() override;

    CAraCall *gAraSrc = nullptr;
    QString gLlamado; // "ITEM" or "POST"
    QString gTipoLiq; // "LIQM" or "LMAN"
    QuelobConceptosRef Conceptos;
    QuelobConceptosRef Beneficios;
    QuelobListaRef Documentos;
    // The settlement control the "LMAN" kind runs: the window's own unless the caller binds
    // the one the tariff object holds.
    Mandro *MandroGral = nullptr;

    // The dialogs, loaded with the window.
    frmBNF &Bnf() { return *m_bnf; }
    frmDVD &Dvd() { return *m_dvd; }

    // Prepares the window and shows it modally; returns once it is hidden, with the working
    // copies handed back to gAraSrc, pOk True when the user accepted and pNorma the norm.
    void InitForm(const QString &pLlamado, QString &pNorma, const QString &pTipoLiq, bool &pOk);

    // The validity checks of acceptance; the first failing line raises its message number.
    bool ValidaVigenciasLMan(bool pPost);
    bool ValBenefLMan();
    bool ValConcLMan();
    bool ValDocsLMan();

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
    QLabel *lblIddtext, *lblNartext, *lblDesc;
    Entrel *adcNorma, *AdcConcepto, *adcCoefic, *adcBase, *adcOblig, *adcMotivo;
    QTreeWidget *lstLiq;
    QPushButton *cmdBenef, *cmdDocu, *cmdInsert, *cmdBaja, *cmdOK, *cmdCancel;

    void cmdInsert_Click();
    void cmdBaja_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdBenef_Click();
    void cmdDocu_Click();
    void lstLiq_DblClick();

protected:
    void reject() override { cmdCancel_Click(); }

private:
    void InitCarteles();
    void Form_Load();
    void preparaVentana(const QString &pLlamado, const QString &pNorma, const QString &pTipoLiq);
    void AdcConcepto_CheckValue(bool &reject);
    void AdcConcepto_ListRequest(EntrelListRequest &request);
    void adcBase_CheckValue(bool &reject);
    void adcOblig_CheckValue(bool &reject);
    void adcMotivo_CheckValue(bool &reject);
    void adcMotivo_ListRequest(EntrelListRequest &request);
    bool aceptaCambiosPost();
    qint16 opcionObligacion(const QString &pCodigo) const;

    std::unique_ptr<Ui::FrmLMan> ui;
    std::unique_ptr<Mandro> m_mandro;
    frmBNF *m_bnf = nullptr;
    frmDVD *m_dvd = nullptr;
    bool m_ok = false;
    QString m_norma;
};
