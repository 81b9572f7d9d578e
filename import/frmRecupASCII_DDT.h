#pragma once

#include <QDialog>

class Entrel;
class QLabel;
class QPushButton;

// "Carga de un despacho": the choice of the declaration file to import. The folder of the
// last accepted file is kept in the setting "DirInterfaz".
class frmRecupASCII_DDT : public QDialog
{
    Q_OBJECT

public:
    explicit frmRecupASCII_DDT(QWidget *parent = nullptr);

    // Full path of the accepted file as it stands on disk; empty when the user cancelled.
    QString gArchivo;

    void reject() override;

    QLabel *Label1;
    QLabel *lblDirectorio;
    QLabel *LACaminoArchCompl;
    Entrel *ACCaminoArchCompl;
    QPushButton *BAceptar;
    QPushButton *BCancel;

private:
    void Form_Load();
    void ACCaminoArchCompl_ButtonClick();
    void ACCaminoArchCompl_Validate(bool &cancel);
    void BAceptar_Click();
    void BCancel_Click();
    void error(int texto);

    // The name the file chooser gave, in its own letter case.
    QString m_elegido;
};
