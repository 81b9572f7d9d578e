#pragma once

#include "Decimal.h"

#include <QDialog>
#include <QString>

#include <memory>

class Entrel;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Recordset;
class frmConstitGtias;

namespace Ui {
class frmDeposito;
}

// "Depósitos": the bank deposits that back the cash guarantee of the guarantee form, each
// confirmed with the central system (sd_cma), with the amount the guarantee takes from it.
// Accepted only when the amounts add up to the guarantee amount; the lines then go into
// gRsDep, from which the guarantee request builds its deposit rows. Hidden, not destroyed,
// between openings: the guarantee form owns it and reads and fills its list directly.
class frmDeposito : public QDialog
{
    Q_OBJECT

public:
    // The list's columns; the mark of a line (1: registered with the guarantee) and the
    // identifier a registered deposit was read with ride on column 0.
    enum Columna { ColAno, ColMedio, ColNumero, ColMoneda, ColSaldo, ColImporte };
    static constexpr int RolMarca = Qt::UserRole;
    static constexpr int RolIdentificador = Qt::UserRole + 1;

    explicit frmDeposito(frmConstitGtias *garantia);
    ~frmDeposito() override;

    // The accepted lines: ano, medio, depo, mone, saldo, impo, marca and the identifier of a
    // deposit as the central system gave it (empty for a line entered here). None until the
    // dialog builds it; the guarantee form drops it when its importer changes.
    std::unique_ptr<Recordset> gRsDep;
    bool gEnEdicion = false;

    // Prepares the dialog for the guarantee form's operation and shows it modally.
    void InitForm();
    // The identifier of deposit pNro with the year and means of the entry row and the
    // guarantee currency.
    QString GetCmaPag(const QString &pNro) const;
    void ArmaRecordset();
    void SetIngreso();
    void SetModif();
    void SetBaja();
    // The guarantee's importer changed: the lines, their total and the record set go.
    void Descarta();
    // Adds a line to the list as the guarantee form's read does.
    QTreeWidgetItem *AgregaLinea(const QStringList &columnas, const QString &marca,
                                 const QString &identificador = QString());

    void cmdConsulta_Click();
    void cmdInsert_Click();
    void cmdBaja_Click();
    void cmdAcept_Click();
    void cmdCancel_Click();
    void lstDepos_DblClick();

    Entrel *adcYear, *adcMedio, *adcNro, *adcImporte;
    QLabel *lblMoneda, *lblSaldo, *lblImpGtia, *lblNumero;
    QTreeWidget *lstDepos;
    QPushButton *cmdConsulta, *cmdInsert, *cmdBaja, *cmdAcept, *cmdCancel;

public Q_SLOTS:
    void reject() override;

private:
    void InitCarteles();
    void CargaLista();
    void GrabaRecordset();
    bool VerifCampos();
    void adcYear_CheckValue(bool &reject);
    void adcMedio_CheckValue(bool &reject);
    void adcNro_CheckValue(bool &reject);
    void adcImporte_CheckValue(bool &reject);
    void limpiaDeposito();
    // The deposit fields emptied and the buttons set for the mode: changes allowed (accept,
    // removal, query) and inserts allowed; the exit button's caption by its text number.
    void preparaModo(bool pCambia, bool pInserta, int pTextoSalir);
    QString anioOperacion() const;
    Decimal importeGarantia() const;

    frmConstitGtias *m_garantia;
    // The registered deposit taken out of the list for editing: inserted again with the same
    // year, means and number, it goes back to the central system as it was read.
    struct Editado
    {
        QString anio, medio, numero, identificador;
    } m_editado;
    std::unique_ptr<Ui::frmDeposito> ui;
};
