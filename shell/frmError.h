#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window of a fatal error: the description, the notice that the application will close,
// and a box of technical details that "&Detalles" uncovers.
class frmError : public QDialog
{
    Q_OBJECT

public:
    // Twips, as designed: the height with the details hidden and uncovered.
    static constexpr int ShortHeight = 2880;
    static constexpr int TallHeight = 4830;

    explicit frmError(QWidget *parent = nullptr);

    // Shows the window modally, owned by the parent when one is given; returns when the user
    // has closed it with "&Cerrar".
    static void InitError(QWidget *parent, const QString &descripcion, const QString &detalle,
                          const QString &titulo);

    // Fills the window as InitError does, without showing it.
    void fill(const QString &descripcion, const QString &detalle, const QString &titulo);

private:
    void cmdDet_Click();

    QLabel *Image1;
    QLabel *lblDescrip;
    QLabel *Label1;
    QLabel *Label2;
    QPushButton *cmdOk;
    QPushButton *cmdDet;
    QPlainTextEdit *txtDetails;
};

// Closes every top-level window of the program, each with its close event, ignoring failures:
// what UtilFnc::DescargaForms does in the program.
void unloadAllWindows();
// Makes UtilFnc::DescargaForms use unloadAllWindows; start-up calls it once.
void installWindowUnloader();
