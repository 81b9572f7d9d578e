#pragma once

#include "PacOriDb.h"
#include "PacRomSrv.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class Entrel;
struct EntrelListRequest;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace Ui {
class FPacOri;
}

// "CERTIFICACION PAC/ORIGEN": the export documents (CCM, tab 0, list lstDATOS) and PAC/ROM
// certificate lines (DCM, tab 1, list LstPAC) of the open declaration's items. Each tab is
// open only when the items' marks call for it. The lists are worked on in the window; the
// tables change when it is accepted, after the checks of both lists, in one transaction with
// the rebuilt certification marks (MMC). Accepting sets Constantes::gPacOri "S"; loading and
// cancelling set "N".
class FPacOri : public QDialog
{
    Q_OBJECT

public:
    explicit FPacOri(QWidget *parent = nullptr);
    ~FPacOri() override;

    // Loads the window and shows it modally until one of its two buttons closes it. A failed
    // load shows the error and does not open it.
    void InitForm();
    void Form_Load();

    void AceptarForm_Click();
    void CancelarForm_Click();

    // The lists from the tables and back (the stores replace the declaration's rows).
    void CargarCCM();
    void CargarDCM();
    void GrabarCCM();
    void GrabarDCM();

    // The acceptance checks over the lists; False with the message of the first failure.
    bool ValidaDocExportacion(QString &mensaje);
    bool ValidaItemsPAC(QString &mensaje);
    bool ValidaMarcasPAC(QString &mensaje);
    bool ValidaUnidadesPAC(QString &mensaje);
    bool ValidaCantidadesPAC(QString &mensaje);

    // The PAC/ROM line in the fields, checked against the central system (sd_pac). A DUA
    // number's check digit: 0 no DUA number, 1 right, -1 wrong.
    static int CheckPACFmtVelna(const QString &aduana, const QString &numero);
    // True when the line of the item (four digits) may enter the list: no active PAC/ROM mark,
    // or sd_pac accepts it. A refusal has been shown; the message is left as it came.
    bool ControlesPAC(QString &mensaje, const QString &item);
    bool SrvSdPac(const QString &marca);
    PacRomSrv::LineaPac LineaCampos() const;

    // The export documents tab's fields and buttons.
    void AcNartext_ListRequest(EntrelListRequest &request);
    void AcNartext_CheckValue(bool &reject);
    void AcNartext_Validate(bool &cancel);
    void AcCodigo_ListRequest(EntrelListRequest &request);
    void AcCodigo_CheckValue(bool &reject);
    void AcCodigo_Validate(bool &cancel);
    void aceptar_Click();
    void cmdAsignar_Click();
    void cmdDesasignar_Click();
    void Suprimir_Click();
    void lstDatos_DblClick();
    void lstDatos_ColumnClick(int columna);
    bool ValidaNartext_PAC(const QString &item);
    bool ValidaCodigo(const QString &codigo);
    bool lineaDup(const QString &item, const QString &codigo, const QString &valor,
                  const QString &itemDE) const;

    // The PAC/ROM tab's fields and buttons.
    void AcNartextPac_ListRequest(EntrelListRequest &request);
    void AcNartextPac_CheckValue(bool &reject);
    void AcNartextPac_Validate(bool &cancel);
    void AcPais_ListRequest(EntrelListRequest &request);
    void AcPais_CheckValue(bool &reject);
    void AcPais_Validate(bool &cancel);
    void AcUEst_ListRequest(EntrelListRequest &request);
    void AcUEst_CheckValue(bool &reject);
    void AcUEst_Validate(bool &cancel);
    void aceptarPAC_Click();
    void cmdAsignarPAC_Click();
    void cmdDesasignarPAC_Click();
    void suprimirPAC_Click();
    void LstPAC_DblClick();
    void LstPAC_ColumnClick(int columna);
    bool ValidaNartext_PACMRC(const QString &item, QString &error);
    bool lineaDupPAC(const QString &item, const QString &destino, const QString &itemDestino,
                     const QString &pais) const;
    void ValidaUnidadEstadistica(bool &resultado);
    // The destination of a line for its country; False after the refusal's box.
    bool ValidaDestino(const QString &destino, const QString &pais);

    // The rows of a list, every cell as text, and a list filled from rows.
    static PacOriDb::Filas Filas(const QTreeWidget *lista);
    static void PoneFilas(QTreeWidget *lista, const PacOriDb::Filas &filas);

    QTabWidget *SSTab1;
    Entrel *AcNartext, *AcCodigo, *AcValor, *AcItemDE;
    Entrel *AcNartextPac, *acDest, *AcItem, *AcPais, *AcUEst, *AcCEst;
    QTreeWidget *lstDATOS, *LstPAC;
    QPushButton *aceptar, *Suprimir, *cmdDesasignar, *cmdAsignar;
    QPushButton *aceptarPAC, *suprimirPAC, *cmdDesasignarPAC, *cmdAsignarPAC;
    QPushButton *AceptarForm, *CancelarForm;

public Q_SLOTS:
    // Escape: the window closes only through its two buttons.
    void reject() override;

private:
    void abreSolapa(int solapa, bool abierta);
    void conectaLineas();
    void limpiaDoc();
    void limpiaPac();
    // Runs a handler of the tabs; an unexpected error shows the error box and puts the lists
    // and fields back as they were before it.
    void protegido(const std::function<void()> &handler);
    void muestraError(const std::exception &e);
    // Leaving a field runs its value check and then Validate: the check is not run twice.
    void chequeado(Entrel *campo, bool rechazo);
    bool yaChequeado(Entrel *campo, bool &cancel);
    Entrel *m_chequeado = nullptr;
    QString m_textoChequeado;
    bool m_rechazado = false;

    std::unique_ptr<Ui::FPacOri> ui;
};
