#pragma once

#include "RangoImpresion.h"

#include <QDialog>
#include <QString>

#include <exception>
#include <memory>

class CImpresion;
class QEvent;
class QShowEvent;

namespace Ui {
class frmNewImpresion;
}

// "Impresiones": the one way into printing a declaration from its local tables. The entry
// stages every sheet through a print run while the main window's panel shows progress and a
// cancel button, then lets the user print the whole declaration or a range, with copies,
// printer kind, print files and a preview, as often as wanted, until "&Salir".
//
// The dialog's font (Arial 6.75 points, served by Liberation Sans) is also where printed
// texts are measured: the sheet loaders fit long texts by its widths while the run stages.
class frmNewImpresion : public QDialog
{
    Q_OBJECT

public:
    explicit frmNewImpresion(QWidget *parent = nullptr);
    ~frmNewImpresion() override;

    // The print run of the current call; alive while the dialog is open.
    std::unique_ptr<CImpresion> gImp;

    // Stages the declaration and shows the dialog modally over the main window. False, after
    // message 876, when there is no printer; true once the dialog has closed. Errors while
    // staging (the cancel of the run among them) are raised with this procedure's name.
    // pOper: 0 provisional print, 1 official registration, 4 reprint, 5 post-shipment.
    bool ImprimirDeclaracion(qint16 &pOper, QString &pCanal, QString &pRamo, QString &pMorado,
                             QString &pIdOrig, QString &pIdProv, QString &pFecOfi,
                             QString &pOrg, QString &pEta);
    // Prints the whole declaration (true) or the range of the two range fields.
    void EnviarAImprimir(bool pImprimirTodo);
    // What the layouts read while they print: the last sheet of the sheet-1 family and the
    // copy being printed, as decimal digits.
    QString GetCaratulaHasta() const;
    QString GetNumeroCopias() const;

    // The range fields and the getters above as the layouts take them when they start.
    RangoImpresion Rango() const;

    // The progress of the staging onto the main window's panel.
    void gImp_Progreso(const QString &pMsg, double pPrc);

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void Form_Activate();
    void optImprimirLaser_Click();
    void optImprimirPunto_Click();
    void adcCopias_CheckValue(bool &reject);
    void chkImprimirArchivo_Click();
    void cmdMasInfo_Click();
    void cmdImprimir_Click();
    void cmdDesdeHasta_Click();
    void cmdCancelar_Click();
    void fijaAltura(int twips);
    void muestraError(const std::exception &error);
    bool verificaRango();

    std::unique_ptr<Ui::frmNewImpresion> ui;
    qint32 m_primeraHoja = 0;
    qint32 m_ultimaHoja = 0;
    int m_alturaTwips = 0;
};
