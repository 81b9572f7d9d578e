#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: the display version, the first connection of this program version and
// the installation identifier (filled by Version::MuestraVersion).
class frmVersion : public QDialog
{
    Q_OBJECT

public:
    explicit frmVersion(QWidget *parent = nullptr);

    // Shows the window modal, owned by the owner when one is given.
    void mostrar(QWidget *owner);

    QLabel *Image1;
    QLabel *lblVersion;
    QPushButton *cmdOK;
};
