#pragma once

#include <QDialog>

#include <functional>

class Entrel;
class QFrame;
class QLabel;
class QPushButton;

// "Ingreso": the second step of signing in. Shows the identified taxpayer, proposes the office
// last confirmed, and on OK runs the sign-in: the login of the customs connection component,
// the sign-in service that fixes the operation date and returns the messages for the user, and
// the bookkeeping rows of the connection. The main window reads gOk and gMsg once the form
// has hidden itself.
class FConexion : public QDialog
{
    Q_OBJECT

public:
    // The steps of the sign-in that belong to the shell, which owns the connection component
    // and the version history.
    struct Pasos
    {
        std::function<bool(QString &version)> iniciaSesion;
        std::function<void()> pideFechaFutura;
        std::function<void()> grabaFechaPrimerConexion;
        std::function<bool()> grabaZelID;
    };

    // Design size in twips.
    static constexpr int DesignWidth = 3870;
    static constexpr int DesignHeight = 2130;

    FConexion(Pasos pasos, QWidget *owner = nullptr);

    // True once the sign-in service answered.
    bool gOk = false;
    // The message lines of the sign-in reply, each followed by a line feed.
    QString gMsg;

    QFrame *Frame1;
    QLabel *LaHab;
    QLabel *laRuc;
    QLabel *LaAdu;
    Entrel *AcAduana;
    QPushButton *BOk;
    QPushButton *BCancel;
    QLabel *Image1;

    void BOk_Click();
    void BCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void AcAduana_CheckValue(bool &reject);
    void AcAduana_KeyPressed(qint16 &keyCode);
    void AcAduana_Validate(bool &cancel);
    void iniciaSesion();

    Pasos m_pasos;
    // Set by Enter in the office field: the validation that follows runs OK once.
    QString m_bOkTag;
};
