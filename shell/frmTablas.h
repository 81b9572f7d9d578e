#pragma once

#include "RestTablas.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The choice window of the local table maintenance: the tables of one maintenance kind's
// catalogue, each with a check mark; "&Aceptar" asks the kind's question and runs the chosen
// tables in the run window.
class frmTablas : public QDialog
{
    Q_OBJECT

public:
    // Opens the window for the kind ("A", "R", "C" or "T"), modal over the owner; returns when
    // it has closed.
    static void InitForm(const QString &tipo, QWidget *owner);

    QLabel *lblSel;
    QListWidget *lstTablas;
    QPushButton *cmdAcep;
    QPushButton *cmdTodo;
    QPushButton *cmdCancel;
    QLabel *Image1;

private:
    frmTablas(const QString &tipo, QWidget *owner);

    void InitCarteles();
    bool Confirma();
    void LlenaLista();
    void anchoDeLineas();

    void cmdAcep_Click();
    void cmdTodo_Click();
    void lstTablas_ItemCheck();

    QString m_tipo;
    RestTablas::CatalogoTablas m_tablas;
};
