#pragma once

#include "Decimal.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include <initializer_list>
#include <memory>

class Entrel;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class Recordset;
struct EntrelListRequest;

namespace Ui {
class FBultos;
}

// "Manifiesto/Medio de transporte": the manifest title, transport data and package lines of
// the open declaration. One shared instance, loaded on first use and released when it closes;
// the shell's package loaders and the packages data layer work on its members and controls.
class FBultos : public QDialog
{
    Q_OBJECT

public:
    // The shared instance, loaded (and Form_Load run) when it is not.
    static FBultos &Carga();
    // The loaded instance, or nullptr.
    static FBultos *Cargado();
    ~FBultos() override;

    // The only way the window opens: reads the declaration, applies the field states, loads
    // the package lines and runs modally. Refuses (5011: no DDT or TPR row; 492: no GEN row)
    // by unloading. When the lines cannot be loaded the window stays up, not modal, without Ok.
    void InitForm();
    // Reads the open declaration's stored manifest, transport and package-state data.
    bool fLoadMani();

    // The six package-line entry fields: "F" to fill (the available quantity "V"), or all "V".
    void SetBultoIngreso();
    void SetBultoValido();
    // The declaration's stored lines into the list (editable); enables "Dar de baja" when
    // there are any.
    bool CargaBultosDeclaracion();

    // The list's lines as nine texts each (see BultosDb).
    QVector<QStringList> LineasLista() const;
    void AgregaLinea(const QStringList &linea);

    QString gAfectaFraccion;
    QString gFalSob;
    QString gltransp;
    QString gctprtld;
    QString gCddtstubul;
    QString gIddt;
    QString gCbuluntmsr;
    QString gNbullig;
    QString gItit;
    QString gFraccionado;
    QString gIgco;
    QString gCddtprd;
    QString gCtprdapreg;
    bool gEstadoLdsBul = false;
    QString gIdal;
    QString gContenedor;
    QString gAgranel;
    Decimal gNldsmsrbrt;
    Decimal gBulDeclar;
    Decimal gPesoBruto;
    // Until the opening or a title check sets it, the title counts as not checked.
    bool gAcCddtcrpzn1 = false;

    // The controls other modules reach by name.
    QTreeWidget *LVBul = nullptr;
    QLabel *LaIddtextDesc = nullptr;
    QLabel *LaIdsoDesc = nullptr;
    Entrel *AcCddtpfxtit = nullptr;
    Entrel *AcCddtcrpzn1 = nullptr;
    QPushButton *BInsBul = nullptr;
    QPushButton *BBajaBul = nullptr;
    QGroupBox *FraBultos = nullptr;

    // Where the package lines come from: 0 the manifest title, 1 the earlier declaration,
    // 2 entered by hand.
    qint32 origenBultos() const { return mOrigenBultos; }

    // transport and deposit
    // The title number when required and, for transport modes 1, 2 and 4, the transport agent
    // against the central system (its name into gltransp). False after its message.
    bool ValidaAgenteTransporte();

    // accept
    // True once the window was closed by a completed acceptance (stored, sent or not).
    bool aceptado() const { return mAceptado; }

protected:
    void reject() override;

private:
    FBultos();

    void Form_Load();
    void Form_Unload();
    void InitControles();
    void InitCarteles();
    void conectaListas();
    bool SetIndicadores();
    bool CargaBultos(bool &pMantiene);
    void BCancel_Click();
    void cierra();

    void AcCddtpfxtit_ListRequest(EntrelListRequest &request);

    // manifest title
    void conectaTitulo();
    QString inicioManifiesto() const;
    void AcCddtpfxtit_CheckValue(bool &reject);
    void AcCddtcrpzn1_CheckValue(bool &reject);
    void AcSrvIdso_Validate(bool &cancel);
    void AcSrvIdso_CheckValue(bool &reject);
    void AcCddtmrqnum_Validate(bool &cancel);
    void chequeaTitulo(bool &reject);
    // Empties what the title's check fills again; the transport data typed for the stored title
    // stay when that same title is checked again.
    void limpiaTitulo(bool conTransporte);
    // The title the declaration was stored with (prefix, number), as fLoadMani read it.
    QString m_prefijoGuardado;
    QString m_numeroGuardado;
    bool eligeManifiesto(Recordset &pTitulos, qint16 pCantidad, QString &pElegido);
    bool eligeFraccion(Recordset &pTitulos, QString &pElegido);
    bool chequeaDestino(const Recordset &pTitulos);
    void aceptaTitulo(const Recordset &pTitulos, const QString &pCancela, bool &reject);
    // Each field's value check; a failure it raises is shown and rejects the value.
    struct Chequeo
    {
        Entrel *campo;
        void (FBultos::*check)(bool &);
    };
    void conectaChequeos(std::initializer_list<Chequeo> chequeos);

    // transport and deposit
    void conectaTransporte();
    void AcCddtdep_ListRequest(EntrelListRequest &request);
    void AcCddtpaytrn_ListRequest(EntrelListRequest &request);
    void AcCddtdep_GotFocus();
    void AcCddtdep_Validate(bool &cancel);
    void AcCddtdep_CheckValue(bool &reject);
    void AcCddtmdetrn_CheckValue(bool &reject);
    void AcCddtpaytrn_CheckValue(bool &reject);
    void AcCddttransp_CheckValue(bool &reject);
    void AcDddtvenemb_CheckValue(bool &reject);

    // package lines
    void conectaLineas();
    void AcCbulnatemb_ListRequest(EntrelListRequest &request);
    void AcCbulnatemb_CheckValue(bool &reject);
    void AcCbulext_CheckValue(bool &reject);
    void AcCbulnatemb_Validate(bool &cancel);
    void AcPresenciaDoc_CheckValue(bool &reject);
    void AcQbuldeclar_CheckValue(bool &reject);
    void AcQbulummbrt_CheckValue(bool &reject);
    void BInsBul_Click();
    void LVBul_DblClick();
    void BBajaBul_Click();

    // accept
    void conectaAceptar();
    void BOk_Click();
    bool ValidaLineas();
    bool GrabaAceptacion(QString &pIddt);
    void MarcaLinea(int pLinea);
    bool mAceptado = false;

    std::unique_ptr<Ui::FBultos> ui;
    qint32 mOrigenBultos = 0;
    bool mEditandoBulto = false;
    bool m_descargado = false;
};
