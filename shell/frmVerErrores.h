#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Recordset;

// The errors found while a declaration file was imported: one row per error (its source's
// heading, item, number and text), the whole source on a double click, and the list appended
// to a text file with "&Guardar".
class frmVerErrores : public QDialog
{
    Q_OBJECT

public:
    explicit frmVerErrores(QWidget *parent = nullptr);

    // Fills the list from the error record set (SOURCE, NARTEXT, ERRNRO, DESC) and shows the
    // window modally; the record set must outlive the window.
    void InitForm(const QString &pIddt, Recordset &pRs);
    // The list without showing the window.
    void LlenaLista();
    // Appends every error of the record set and the closing lines to the file.
    void GrabaArchivo(const QString &pRuta);

private:
    void lstErr_DblClick(QTreeWidgetItem *item);
    void cmdSave_Click();

    QTreeWidget *lstErr;
    QPushButton *cmdSave;
    QPushButton *cmdAceptar;
    Recordset *m_rs = nullptr;
};
