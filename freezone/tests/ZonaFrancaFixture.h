#pragma once

#include "DbTest.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"

#include <QStringList>

#include <functional>
#include <memory>

// The free zone as its user works it: the free-zone user 30709998885 (agent type 13, velna-sim's
// fiscal-key identity "zonafranca") at office 001, today's operation date, the reference rows
// of velna-sim's download and a velna-sim of the test's own serving the services.
class ZonaFrancaTest : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The rows of a table of velna-sim's download, loaded as the download loads them.
    void cargaTabla(const QString &tabla);

    // Alt and a letter on the window, as the broker presses a button's access key; returns once
    // the button's click has run.
    static void pulsaAcceso(QWidget *ventana, Qt::Key letra);

    // A data service that answers without data: `pide` asks it once with the status row alone
    // for an answer, and once with no row at all; the boxes are cleared before each.
    void sinDatos(const QString &servicio, const std::function<void()> &pide);

    // "title|text" of every box shown so far.
    QStringList mensajes() const;
    // The text of a numbered message as the program shows it ("n - text").
    QString mensaje(int numero);

    std::shared_ptr<ScriptedDialogs> m_dialogs;
    SimFixture m_sim;
};
