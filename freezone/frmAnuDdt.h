/*
 * Declares a dialog that works in two server steps: one private method loads a declaration by its
 * number, another annuls it by number, reference and reason. Both return a bool, so the caller can
 * tell whether to go on. The four button handlers are plain public methods rather than slots, and
 * the widgets are public pointers that code outside the class can reach.
 */
#pragma once

#include "ZonaFrancaVentanas.h"

#include <QDialog>

class Entrel;
class QGroupBox;
class QLabel;
class QPushButton;

// "Zona Franca (Anulación)": a free-zone declaration asked with sd_infanu and annulled with a
// reason through sd_actanu. Nothing is stored locally.
class frmAnuDdt : public QDialog, public ZonaFranca::FilasDeclaracion
{
    Q_OBJECT

public:
    explicit frmAnuDdt(QWidget *parent = nullptr);
    ~frmAnuDdt() override;

    void InitCarteles();
    void BAnuzfAceptar_Click();
    void BAnuZFAnular_Click();
    void BAnuzfRecomenzar_Click();
    void BAnuzfSalir_Click();

    QGroupBox *fraSFgeneral, *SFdespacho;
    QLabel *LANumDec, *LAestado, *LAestadodesc;
    QLabel *LAprocedimiento, *LAprocdesc, *LAcantitem, *LAitemdesc;
    QLabel *LAcventa, *LAvendesc, *LAvenddesc;
    QLabel *LAautosusp, *LAautdesc, *LAdias, *LAcievta, *LAciedesc, *LApag, *LApagdesc;
    QLabel *LAdepo, *LAdepdesc, *LAdepddesc;
    QLabel *LAmonfob, *LAdevfobdesc, *LAmonfobdesc;
    QLabel *LAmonfle, *LAdevfledesc, *LAmonfledesc;
    QLabel *LAmonseg, *LAdevsegdesc, *LAmonsegdesc;
    QLabel *LAmotanu;
    Entrel *adECdec, *adECmotivo;
    QPushButton *BAnuzfAceptar, *BAnuzfRecomenzar, *BAnuZFAnular, *BAnuzfSalir;

public Q_SLOTS:
    // QDialog routes the Escape key and the window's close button through reject(), so this
    // override governs those exits too.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Activate();
    bool CargaDeclaracion(const QString &pNumero);
    bool AnulaDeclaracion(const QString &pNumero, const QString &pReferencia,
                          const QString &pMotivo);
};
