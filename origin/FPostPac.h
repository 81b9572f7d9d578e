#pragma once

#include <QDialog>

class Entrel;
class QPushButton;
class QTreeWidget;

// "Certificacion PAC/ROM" of a permit being corrected after shipment: its PAC/ROM lines, of
// which only the statistical quantity may change (zero for goods not shipped). A line is
// taken out with a double click, its quantity corrected and checked with the central system
// when its item carries an active certification mark, and put back with "Insertar"; "Aceptar"
// checks each item's lines against its statistical quantity and rewrites the lines.
// Hidden, not unloaded, by "Aceptar" and "Cancelar": shown again it keeps the list.
class FPostPac : public QDialog
{
    Q_OBJECT

public:
    FPostPac(const QString &pIddt, QWidget *parent);

    // Shows the form modally; gOkPostPac says afterwards whether the lines were stored.
    void InitForm();

    bool gOkPostPac = false;

    void CargarDCM(const QString &pIddt);
    void LstPAC_DblClick();
    void aceptarPAC_Click();
    bool ControlesPACPost(const QString &pItem);
    bool SrvSdPacPost(const QString &pMarca);
    void AceptarForm_Click();
    void CancelarForm_Click();
    void GrabarDCM();

    QTreeWidget *LstPAC = nullptr;
    Entrel *AcNartextPac = nullptr, *acDest = nullptr, *AcItem = nullptr, *AcPais = nullptr,
           *AcUEst = nullptr, *AcCEst = nullptr;
    QPushButton *aceptarPAC = nullptr, *AceptarForm = nullptr, *CancelarForm = nullptr;

protected:
    void reject() override { CancelarForm_Click(); }

private:
    void Form_Load();
    void campos(int pTypeUse);

    QString m_iddt;
};
