#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class frmConGtias;

namespace Ui {
class frmDetGar;
}

// "Detalle de Garantías": every field of the guarantee selected in the query's list, read
// from the query's work file. Leaving it hands the guarantee's number, motive and available
// total to the query window.
class frmDetGar : public QDialog
{
    Q_OBJECT

public:
    explicit frmDetGar(frmConGtias *consulta);
    ~frmDetGar() override;

    // Fills the window from the work file and shows it modally; without the file or the
    // guarantee in it nothing is shown.
    void InitForm();
    void cmdExit_Click();

    QLabel *lblGtia, *lblImp, *lblCodClase, *lblClase, *lblCodTipo, *lblTipo, *lblCodMot,
        *lblMot, *lblCodGara, *lblGara, *lblNro, *lblCodClMon, *lblClMon, *lblImporte, *lblTotA,
        *lblTotD, *lblFEst, *lblCodEstado, *lblEstado, *lblCre, *lblCodBloq, *lblBloq, *lblFBloq;
    QPushButton *cmdExit;

public Q_SLOTS:
    void reject() override;

private:
    void InitCarteles();

    frmConGtias *m_consulta;
    std::unique_ptr<Ui::frmDetGar> ui;
};
