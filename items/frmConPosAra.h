#pragma once

#include <QDialog>

#include <memory>

class Entrel;
class MensajeSrv;
class OrdenCabecera;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The tariff nomenclature query ("Consulta del Nomenclador"): the keys under a typed key at a
// date (sa_cons), listed one row per description line, and the description and value suffixes
// of a listed key. It is also the picker of a tariff position: gpPosAran holds the full
// position on which the user last double-clicked or pressed Enter. The results pass through
// the work file CPOSAR.TMP. The opener unloads it (delete) so each opening starts afresh.
class frmConPosAra : public QDialog
{
    Q_OBJECT

public:
    explicit frmConPosAra(QWidget *parent = nullptr);
    ~frmConPosAra() override;

    QString gpPosAran;

    // Shows the form modally over the main window; returns once "&Salir" hid it.
    void InitForm();
    void InitCarteles();
    void GuardaTablaTMP(const MensajeSrv &pMsg);
    bool CargaTablaTMP();
    void AgregaItems(QString &pDesc, int pFila);
    void BuscaDescSuf();

    void adcCod_CheckValue(bool &reject);
    void adcFecha_CheckValue(bool &reject);
    void cmdAcept_Click();
    void lstDesc_ItemClick(QTreeWidgetItem *fila);
    void lstDesc_ColumnClick(int columna);
    void cmdBorrar_Click();
    void cmdCancel_Click();

    QLabel *lblCod, *lblFecha;
    Entrel *adcCod, *adcFecha;
    QPushButton *cmdAcept, *cmdBorrar, *cmdCancel;
    QTreeWidget *lstDesc;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    QString rutaTemporal() const;
    QString fechaConsulta() const;

    std::unique_ptr<OrdenCabecera> m_orden;
};
