#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;
class Recordset;

// "Manifiestos de titulos no cancelados": the choice of one manifest among the title rows of a
// manifest reply, in mode 4 among the manifests that hold the title, in mode 5 among those
// that hold one fraction group. One shared instance: a choice hides it and keeps it loaded
// with its lists; cancelling unloads it.
class FEligeIdso : public QDialog
{
    Q_OBJECT

public:
    // The shared instance, loaded when it is not.
    static FEligeIdso &Carga();
    // The loaded instance, or nullptr.
    static FEligeIdso *Cargado();
    // The manifest the picker holds as chosen: "" once it was unloaded without a choice.
    static QString Elegido();
    ~FEligeIdso() override;

    // Prepares the lists for gModo from gRsMani (and, in mode 5, the fraction group) and shows
    // the picker modal over pForm.
    void InitForm(QWidget *pForm);
    // Shows the picker modal over pForm again as it stands, in the mode the caller has set.
    void Muestra(QWidget *pForm);
    // Unloads the picker: the shared instance is released; a later use loads a fresh one.
    void Form_Unload();

    QString gIdso;
    QString gNtitnumfra;
    QString gCtitltcfra;
    qint32 gModo = 0;
    // The caller's title rows; the picker filters and walks them and leaves them unfiltered.
    Recordset *gRsMani = nullptr;

    QTreeWidget *LVLmani = nullptr;
    QTreeWidget *LVInfo = nullptr;
    QPushButton *BOk = nullptr;
    QPushButton *BCancel = nullptr;
    QPushButton *cmdOkMan = nullptr;

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FEligeIdso();

    void Form_Load();
    void ConfiguraListas();
    void CargaManifiestos();
    void CargaFracciones();
    void MuestraDetalleManifiesto(const QString &pManifiesto);
    void MuestraDetalleFracciones(const QString &pManifiesto);
    void MuestraDetalleTitulo();
    void agregaDetalle(const QString &etiqueta, const QString &valor, bool negrita = false);
    void muestraLista(bool lista);
    void BOk_Click();
    void BCancel_Click();
    void LVLmani_DblClick();
    void muestraModal(QWidget *pForm);

    bool mDetalle = false;
    bool m_descargado = false;
};
