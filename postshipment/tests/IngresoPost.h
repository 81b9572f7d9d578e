#pragma once

#include "CDataBase.h"
#include "FMain.h"
#include "Globals.h"
#include "MenuStates.h"
#include "Reimpresion.h"
#include "Vorn.h"

#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// The declarant signed in through the connection component at the office and main host already
// set, as the main window's sign-in leaves it, and the main window up and active: where the
// post-shipment road starts. False when the window never became active.
inline bool ingresaPost(std::optional<Vorn> &vorn, CDataBase &db, const QString &archivo,
                        const QString &declarante)
{
    FMain &w = FMain::Carga();
    vorn.emplace(archivo);
    vorn->setConexion(db);
    vorn->setClaveHost(Constantes::gMainHost);
    QString cuit = declarante, usuario = QStringLiteral("USR1"),
            version = QStringLiteral("40.0"), aduana = Constantes::gAduana;
    vorn->Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);
    Reimpresion::setComponente(&*vorn);
    MenuStates::Habilita(*w.menuBar(), MenuStates::Estado::Conexion);
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Ctrl+P on the main window, brought forward first, as the broker opens "&Post Embarque".
inline void pulsaPostEmbarque()
{
    FMain *w = FMain::instance();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
}
