#pragma once

#include <QDialog>

#include <exception>
#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;
class Recordset;

namespace Ui {
class FCtcDetalle;
}

// The box of a certificate window that could not open: "Error: [n] - text", critical,
// titled with the application title and " - Error".
void muestraErrorAperturaCtc(QWidget *form, const std::exception &e);

// One version of a certificate with its input lines, as the certificate query found it.
class FCtcDetalle : public QDialog
{
    Q_OBJECT

public:
    explicit FCtcDetalle(QWidget *parent = nullptr);
    ~FCtcDetalle() override;

    // Shows the first record of pCtc and every record of pInsumos (both already filtered to
    // the version), modally; only reads them. Error -1 when pCtc has no record.
    void InitForm(Recordset &pCtc, Recordset &pInsumos);

    QTreeWidget *LVIns;
    QPushButton *cmdExit;

    QLabel *label(const char *nombre) const;

private:
    void CargaCtc(Recordset &pCtc);
    void CargaInsumos(Recordset &pInsumos);

    std::unique_ptr<Ui::FCtcDetalle> ui;
};
