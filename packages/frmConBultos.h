#pragma once

#include "Recordset.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class MensajeSrv;
struct EntrelListRequest;

namespace Ui {
class frmConBultos;
}

// "Consulta de Bultos": what the central system knows of one transport document of a manifest
// (its title flags, deposit and means of transport, its package lines and its transfers). It
// only reads: the whole query runs when the document number is left.
class frmConBultos : public QDialog
{
    Q_OBJECT

public:
    explicit frmConBultos(QWidget *parent = nullptr);
    ~frmConBultos() override;

    // Sets the form up and shows it modally until it is closed.
    void InitForm();

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InitCarteles();
    void LimpiaEtiquetas();
    QString prefijoManifiesto() const;
    void adcManif_CheckValue(bool &reject);
    void adcPref_CheckValue(bool &reject);
    void adcPref_ListRequest(EntrelListRequest &request);
    void adcNro_CheckValue(bool &reject);
    bool eligeManifiesto(Recordset &pTitulos, qint16 pCantidad);
    void CargaBultos();
    void LlenaTitBUL();
    void LlenaTitulo(const Recordset &pTitulos);
    QString DescSiNo(const QString &pCodigo) const;
    void muestraLinea(int pPaso);
    void cmdExit_Click();

    // transfers
    void CargaTraslados();
    void CreaRsTrans();
    void CargaRsTrans(const MensajeSrv &pBuf);
    void LlenaTraslados();
    void CargaTrans2(const QString &pIdso, const QString &pLage);
    void lstTras_DblClick();
    void cmdOk_Click();

    std::unique_ptr<Ui::frmConBultos> ui;
    QString mManifiesto;
    Recordset mRsLineas;
    Recordset mRsTrans;
    // The lines in line-number order (bookmarks of mRsLineas) and the one shown.
    QVector<Recordset::Bookmark> mOrden;
    int mLinea = 0;
};
