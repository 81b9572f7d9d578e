#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

// The error list of a total validation run (the run's log) or of a declaration file import:
// item or field, operation and description of every row; "&Aceptar" is the only way out.
class frmErroresComp : public QDialog
{
    Q_OBJECT

public:
    explicit frmErroresComp(QWidget *parent = nullptr);

    // The run's log when pNomArch is empty (then in the run layout), else the log at
    // pPathArch + pNomArch; loaded, deleted and shown modally. A pForm given is closed when
    // the list is.
    void InitForm(const QString &pPathArch, const QString &pNomArch, QDialog *pForm);
    // Caption and headers by gBatch.
    void InitCarteles();
    // The log into the list (and, in the import layout, into the text file gArchivoError),
    // then deleted. Errors reach the caller.
    void CargaErrores(const QString &pPath, const QString &pArchivo, bool pBatch);

    bool gBatch = false;
    QString gArchivoError;

    QTreeWidget *lstErr;
    QPushButton *cmdOk;
};
