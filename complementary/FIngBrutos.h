#pragma once

#include "IngBrutos.h"
#include "IngBrutosDb.h"

#include <QDialog>

#include <exception>
#include <memory>

class Entrel;
class QTreeWidget;
class QTreeWidgetItem;
struct EntrelListRequest;

namespace Ui {
class FIngBrutos;
}

// "Ingresos Brutos": the gross-income data of the open declaration (condition, Convenio
// Multilateral registration and number) with their distribution over jurisdictions. Accepting
// stores CIB, DIB and VIB in one transaction and sends them to the central system; the CIB
// row becomes valid when the central system accepts them.
//
// The rows of lstBody hold four texts: column 0 the code (with " (no adh.)" when the
// jurisdiction is not adhered), column 1 the coefficient "#,##0.0000", and in Qt::UserRole of
// column 0 the adhered flag (the yes or the no code) and of column 1 the bare code.
class FIngBrutos : public QDialog
{
    Q_OBJECT

public:
    explicit FIngBrutos(QWidget *parent = nullptr);
    ~FIngBrutos() override;

    // The loaders and writers of the declaration's gross-income tables.
    bool CargarCib();
    void CargarDib();
    void GrabarCib();
    void GrabarDib();
    void GrabarVib();
    bool EsJurisdiccionNoAdherida(const QString &pCodigo);
    bool ExisteIngBrutosInvalido();

    // The form's handlers, by the names of the events that run them.
    void AcCcibexento_ListRequest(EntrelListRequest &pRequest);
    void AcCcibexento_CheckValue(bool &pReject);
    void AcCcibinscon_ListRequest(EntrelListRequest &pRequest);
    void AcCcibinscon_CheckValue(bool &pReject);
    void AcCcibinscon_Validate(bool &pCancel);
    void AcCcibnumins_CheckValue(bool &pReject);
    void AcCdibjuris_ListRequest(EntrelListRequest &pRequest);
    void AcCdibjuris_CheckValue(bool &pReject);
    void AcQdibcoefic_CheckValue(bool &pReject);
    void cmdIns_Click();
    void cmdSup_Click();
    void cmdDef_Click();
    void cmdOK_Click();
    void cmdCancelar_Click();
    bool VerificaCoeficientes();
    bool VerificaCoeficienteCero();
    // 1-based index of the first row whose bare code is the code; 0 when none.
    int BuscaJurisdiccion(const QString &pCodigo) const;

    QString gExentoCargado;
    QString gInsConCargado;
    QString gNroImpExp;
    QString gInscAdhNoAdh;

    Entrel *AcCcibexento, *AcCcibinscon, *AcCcibnumins, *AcCdibjuris, *AcQdibcoefic;
    QTreeWidget *lstBody;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void MuestraFalla(const std::exception &pError);
    void Form_Load();
    void InitControles();
    void HabilitaInscripto();
    void DeshabilitaDistribucion();
    void HabilitaBotones(bool pHabilitados);
    void RestableceRegistro();
    void AgregaFila(const QString &pCodigo, const QString &pCoeficiente);
    QList<IngBrutos::Fila> Filas() const;
    void PoneFilas(const QList<IngBrutos::Fila> &pFilas);
    QList<IngBrutosDb::Distribucion> Distribucion() const;

    std::unique_ptr<Ui::FIngBrutos> ui;
};
