#pragma once

#include "CaratulaForm.h"
#include "Decimal.h"

#include <QDialog>

#include <memory>

class CambiosTecleados;
class Entrel;
class QTreeWidget;
struct EntrelListRequest;

namespace Ui {
class FCaratula;
}

// The header form ("Declaración Detallada"): creates a declaration (mode 0) or edits the
// header of the open one (mode 1). The destination type decides, through its GEN row, which
// fields and pages apply. Its public members are the form state that the validators, the
// loader and the writer share; they are also Qt properties of the same names.
//
// The class is split over files by subject: FCaratula.cpp (frame, modes, pages, closing),
// FCaratulaIndicadores.cpp (field states by destination type, insurance percentage),
// FCaratulaCampos.cpp (the fields' events and their validators), FCaratulaGraba.cpp (accept,
// store, the header's writer), FCaratulaGrabaCarga.cpp (the header's loader) and
// FCaratulaListas.cpp (the three lists).
class FCaratula : public QDialog, public CaratulaForm
{
    Q_OBJECT
    Q_PROPERTY(int gModo MEMBER gModo)
    Q_PROPERTY(bool gDDTModif MEMBER gDDTModif)
    Q_PROPERTY(bool gDestConFact MEMBER gDestConFact)
    Q_PROPERTY(QString gNddtimmioe MEMBER gNddtimmioe)
    Q_PROPERTY(QString gCddtpfxtit MEMBER gCddtpfxtit)
    Q_PROPERTY(QString gCddtcrpzn1 MEMBER gCddtcrpzn1)
    Q_PROPERTY(QString gCddtstubul MEMBER gCddtstubul)
    Q_PROPERTY(QString gICPLDIFF MEMBER gICPLDIFF)
    Q_PROPERTY(QString gCddttin MEMBER gCddttin)
    Q_PROPERTY(QString gCddtetaaux MEMBER gCddtetaaux)

public:
    ~FCaratula() override;

    // The form's one instance, loaded (Form_Load) on first use; closing the form releases it,
    // so that every opening starts afresh.
    static FCaratula &Carga();
    static FCaratula *instance();

    // Prepares the form for gModo (set it first) and shows it modally over the main window;
    // returns once it is closed. In mode 1 a destination type that no longer passes its
    // check closes the form as Cancel does, without showing it.
    void InitForm();

    // The page indicators (field states by destination type) and the insurance amount.
    void IndicadoresInfGral(Recordset &gen) override;
    void IndicadoresMontos(Recordset &gen) override;
    void IndicadoresTerceros(Recordset &gen) override;
    void IndicadoresInfCompl(Recordset &gen) override;
    void IndicadoresFactura() override;
    void Montos_Porcent();
    // The state of the insurance percentage: optional only while FOB, freight and insurance
    // are in one currency. The currency fields and the insurance amount call it when left.
    void IndicadorPorcentaje();

    // The closing buttons.
    void BCancel_Click();
    void BOk_Click();
    void BAlmacenar_Click();
    // The importer or exporter is not among the third parties.
    bool ValidaTerceros();
    // The motive is the transit motive.
    static bool EsTransito(const QString &motivo);

    // The stored header of LaIddtextDesc into the form; False without a header row. With
    // pCargaListas the invoices and third parties are loaded too.
    bool ObtieneCaratula(bool pCargaListas);
    void ObtieneInfComp();
    void ObtieneFacturas();
    void ObtieneTerceros();

    // Mode: 0 a new declaration, 1 the open declaration.
    int gModo = 0;
    // The header must be stored (changed here, or not valid as stored).
    bool gDDTModif = false;
    // The destination type lists its invoices.
    bool gDestConFact = false;
    // Stored values kept across the edit.
    QString gNddtimmioe;
    QString gCddtpfxtit;
    QString gCddtcrpzn1;
    QString gCddtstubul;
    // IZCPDIF of the complementary-information code last accepted.
    QString gICPLDIFF;
    // CSTATIN and the auxiliary state given by the destination type.
    QString gCddttin;
    QString gCddtetaaux;

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FCaratula();

    // FCaratula.cpp
    void Form_Load();
    void Form_Unload();
    void InicializaControles();
    void InitCarteles();
    void TInfo_Click(int paginaDejada);
    void TInfo_GotFocus();
    bool ValidaSolapa(int pagina);
    void cierra();

    // CaratulaForm, for the validators.
    void setDDTModif(bool modified) override;
    void setCddttin(const QString &value) override;
    void setCddtetaaux(const QString &value) override;
    void setCaption(const QString &label, const QString &text) override;
    void setFieldValue(const QString &field, const Value &value) override;
    void setFieldState(const QString &field, const QString &letter) override;
    void setFieldUse(const QString &field, int use) override;
    void setPagesEnabled(bool enabled) override;
    void setBusy(bool busy) override;
    QString fieldText(const QString &field) const override;
    Value fieldValue(const QString &field) const override;
    void setFieldText(const QString &field, const QString &text) override;
    int fieldUse(const QString &field) const override;
    void setFieldTextOk(const QString &field, bool ok) override;
    bool revalidateField(const QString &field) override;
    void setFieldInput(const QString &field, int typeMask, int maxLength,
                       int typeOfList) override;
    void setFieldNumericMask(const QString &field, const QString &pattern) override;
    QString valueKind(const QString &field) const override;
    void setICPLDIFF(const QString &value) override;
    void recalculaSeguro() override;
    void borraImporteSinMoneda(const QString &moneda, const QString &monto) override;
    Entrel &campo(const QString &name) const;

    // FCaratulaGraba.cpp
    bool GrabaCaratula(bool pBorraIngBrutos);
    bool ValidaMontosMonedas();
    bool ValidaFacturas();
    // Writes the header and everything it holds; False (nothing written) on any failure, with
    // its cause in pCausa.
    bool ChangeCaratula(QString &pCausa, bool pBorraIngBrutos = false, bool pInvalida = false);

    // FCaratulaListas.cpp
    void conectaListas();
    void BInsertar_Click();
    void BBaja_Click();
    void BInsFac_Click();
    void BBajaFac_Click();
    void lstFact_DblClick();
    void BInsTrc_Click();
    void BBajaTrc_Click();
    void lstTrf_DblClick();
    bool ExisteTercero(const QString &pTipo, const QString &pNumero) const;

    // FCaratulaIndicadores.cpp
    void aplicaPagina(Recordset &gen, const char *columna, int pagina,
                      const QList<Entrel *> &campos, QWidget *alta, QWidget *baja,
                      QTreeWidget *lista);

    // FCaratulaCampos.cpp
    void conectaCampos();
    void AcIsta_Validate(bool &cancel);
    void AcIsta_CheckValue(bool &rechazo);
    void AcIsta_ListRequest(EntrelListRequest &pedido);
    void AcCzcp_Validate(bool &cancel);

    // FCaratulaValidaCampos.cpp: the events of the fields after the destination type.
    void conectaValidadores();
    void AcOrganismo_CheckValue(bool &rechazo);
    void AcCddtmot_CheckValue(bool &rechazo);
    void AcIdal_ButtonClick();
    void monedaSale(Entrel *moneda, Entrel *monto, bool &cancel);
    void AcMddtass_Validate(bool &cancel);
    void acPresencia_LostFocus();
    void limpiaValorComplementario();
    void AcCzcp_CheckValue(bool &rechazo);
    void AcTipo_Validate(bool &cancel);
    void AcTipo_CheckValue(bool &rechazo);
    void AcNumero_Validate(bool &cancel);
    void AcNumero_CheckValue(bool &rechazo);
    void porcentajeDeMontos();
    void ponPorcentaje(const Decimal &exacto);
    Decimal porcentaje() const;

    std::unique_ptr<Ui::FCaratula> ui;
    CambiosTecleados *m_tecleados = nullptr;
    int m_paginaActual = 0;
    int m_cursoresEspera = 0;
    bool m_validandoSolapa = false; // a page is being checked as it is left
    // The percentage taken from the amounts, before the field rounds it to two decimals, and
    // the text the field shows for it.
    Decimal m_porcentajeExacto;
    QString m_porcentajeMostrado;
};
