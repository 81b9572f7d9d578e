#pragma once

#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QProgressBar;

// The window on the screen while the program starts: the system's name, the display version
// and the progress bar that the start-up drives. Keeps the hourglass up while it lives.
class frmSplash : public QWidget
{
    Q_OBJECT

public:
    ~frmSplash() override;

    // Switches the pointer to the hourglass, fills the labels and shows the window modeless.
    // A failure is shown and ends the program.
    static std::unique_ptr<frmSplash> InitForm();

    QFrame *Frame1;
    QLabel *Image2;
    QLabel *lblName;
    QLabel *lblVer;
    QLabel *lblInit;
    QProgressBar *PBStatus;

private:
    frmSplash();
};
