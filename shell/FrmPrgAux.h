#pragma once

#include "RestTablas.h"

#include <QDialog>

#include <exception>

class QLabel;
class QProgressBar;

// The run window of the local table maintenance: treats the chosen tables one after the other
// on its first activation, shows which one and how far it has come, and closes itself. The
// user cannot close it.
class FrmPrgAux : public QDialog
{
    Q_OBJECT

public:
    // Runs the chosen catalogue entries of the kind, modal over the owner (the choice window);
    // returns when the run has ended and the window has closed. An error that ended the run
    // is raised again here, after the window has closed. A copy answers the chosen tables that
    // had no rows.
    static QList<RestTablas::TablaSinFilas> InitForm(const QList<int> &elegidas, int n,
                                                     const QString &tipo, QWidget *owner);

    // The default rows of VER, SRV or BUR, put back right after the table was emptied;
    // nothing for any other table.
    static void Llena_Especiales(const QString &tabla);

    QLabel *lblTitulo;
    QLabel *lblProgreso;
    QProgressBar *barra;
    QLabel *lblPorc;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    FrmPrgAux(const QList<int> &elegidas, const QString &tipo, QWidget *owner);

    // Starts the work once the window is on the screen: when it is first painted or activated.
    void programaInicio();
    void Form_Activate();
    void ActualizaProgreso(int indice, int n, int k);
    void CopiaTablas();
    void RestauraTablas();
    void termina();

    bool m_programado = false;
    bool m_iniciado = false;
    bool m_terminado = false;
    QString m_tipo;
    RestTablas::CatalogoTablas m_tablas;
    QList<int> m_elegidas;
    std::exception_ptr m_error;
    QList<RestTablas::TablaSinFilas> m_sinFilas;
};
