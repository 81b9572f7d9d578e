#pragma once

#include <QDialog>

#include <memory>

class Entrel;
class MavritProductos;
class OrdenCabecera;
class QLabel;
class QPushButton;
class QTreeWidget;

// "Consulta de Código de Producto": the catalogued products that match a product code, brand,
// publisher or description, with their position, suffixes and country of origin.
class frmConCodProd : public QDialog
{
    Q_OBJECT

public:
    explicit frmConCodProd(QWidget *parent = nullptr);
    ~frmConCodProd() override;

    // Empties the list and the fields; modal until the form is hidden.
    void InitForm();

    void cmdCons_Click();
    void cmdExit_Click();
    void lstProd_DblClick();

    QLabel *lblNombre;
    Entrel *adcCodProd, *adcMarca, *adcPublicador, *adcDesc;
    QTreeWidget *lstProd;
    QPushButton *cmdCons, *cmdExit;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CargarLista(const MavritProductos &pProductos);
    QString DescPaisDeOrigen(const QString &pCodigo);
    void ValidaCodigo(Entrel *pCampo, bool &pReject);

    std::unique_ptr<OrdenCabecera> m_orden;
};
