#pragma once

#include <QDialog>

#include <optional>

class Entrel;
class QLabel;
class QPushButton;
class QTreeWidget;

// The value-suffix dialog: one answer per suffix group of a tariff position, given through
// the automatic walk over the groups or typed as codes, handed back as the suffix text
// ("QB01-QC00-AD(ROJO)-ZE(120)-": each answer followed by "-").
class frmSufijos : public QDialog
{
    Q_OBJECT

public:
    explicit frmSufijos(QWidget *parent = nullptr);

    // In: the position whose suffixes are asked and the suffix text it has. Out: gSufijo, the
    // suffix text chosen; rewritten only by a successful "Validar".
    QString gZUR;
    QString gSufijo;

    // Brings SUFVAL up to date for gZUR and shows the dialog modally over the owner; returns
    // at once, without showing it, when the suffixes cannot be had.
    void InitForm(QWidget *owner = nullptr);

    // Answers the group of the list's selected row; False when the typed text or number was
    // refused (or no row is selected).
    bool Seleccionar(QTreeWidget *lista);

    // The description of an answer: that of its code, of its group for a text or number,
    // "NINGUNA" for none, empty when SUFVAL does not hold it.
    QString DescripcionSufijo(const QString &respuesta) const;

    void reject() override;

private:
    void InitCarteles();
    void aLaPrimera();
    void CargaSufijosGrupo(const QString &prefijo);
    void SiguienteGrupo();
    bool ValidaTexto(QString &texto) const;
    bool ValidaValor(const QString &texto) const;
    bool VerificaCompletos() const;

    void adcSufVal_ListRequest();
    void adcSufVal_CheckValue(bool &reject);
    void adcSufVal_Validate(bool &cancel);
    void cmdInsert_Click();
    void cmdDel_Click();
    void cmdCancel_Click();
    void cmdAuto_Click();
    void cmdSel_Click();
    void cmdNinguna_Click();
    void cmdRecomen_Click();
    void cmdValid_Click();
    void lstAuto_DblClick();

    // Shows an unexpected failure of a button as its error box.
    template <typename Body> void atrapa(Body &&body);

    QLabel *lblSel, *Label1, *Label2, *lblTit;
    QTreeWidget *lstSelect, *lstMan, *lstAuto;
    Entrel *adcSufVal;
    QPushButton *cmdInsert, *cmdDel, *cmdAuto, *cmdSel, *cmdNinguna, *cmdRecomen, *cmdValid,
        *cmdCancel;
    bool m_preguntaCancelada = false;
    // How many times "Recomenzar" was pressed, and how many when the input field was left
    // (none while the field has the focus).
    int m_recomienzos = 0;
    std::optional<int> m_recomienzosAlSalir;
};
