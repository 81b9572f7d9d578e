#pragma once

// The program as a broker starts it, for the walks that drive its real windows: velna-sim with
// its data as it ships on a port of its own, the reader holding a copy of its test card, the
// work files of the run in the work folder, the main window up and active.
#include "BMainLookups.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "Identificacion.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "ShellTest.h"
#include "SimFixture.h"
#include "Teclado.h"
#include "frmError.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class ProgramaEnMarcha : public DbTest
{
public: // the walks' tables of cases drive the fixture
    struct Arranque
    {
        // Maximised, as the start-up shows it, rather than at its own size.
        bool maximizada = false;
        // The print files in a folder of the test's (`m_salida`), not in the default one.
        bool salidaPropia = false;
    };

    ProgramaEnMarcha() = default;
    explicit ProgramaEnMarcha(Arranque arranque) : m_arranque(arranque) {}

    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        installWindowUnloader();
        Identificacion::instalaPrograma();
        // The run's work files in the work folder, as the start-up places them.
        Constantes::gArchivoBatchLog.clear();
        Constantes::gArchivoPresupDoc.clear();
        BMain::BorraArchivosTrabajo();

        // velna-sim with its own data as it ships, in a folder of the test's (it keeps what it
        // receives there), on a port of its own that the workstation's setting names.
        ASSERT_TRUE(m_datosSim.isValid());
        SimFixture::copyData(m_datosSim.path());
        m_sim.emplace(m_datosSim.path());
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"), m_sim->host());

        // The reader holds a copy of velna-sim's test card, as `make run` leaves it.
        const QString tarjeta = tempPath(QStringLiteral("tarjeta.pem"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELNA_SIM_DATA "/tarjeta_prueba.pem"), tarjeta));
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("Tarjeta"), tarjeta);

        if (m_arranque.salidaPropia) {
            m_salida = tempPath(QStringLiteral("ZelOut"));
            ASSERT_TRUE(QDir().mkpath(m_salida));
            Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), m_salida);
        }

        FMain &w = FMain::Carga();
        if (m_arranque.maximizada)
            w.showMaximized();
        else
            w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 30000));
    }

    // A walk that leaves windows of its own deletes them, then calls this.
    void TearDown() override
    {
        ::Identificacion::instala({});
        delete FMain::instance();
        m_sim.reset();
        m_scope.reset();
        Constantes::gIddtActual.clear();
        DbTest::TearDown();
    }

    // The texts of the boxes shown, each after its title.
    QStringList mensajes() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.title + QStringLiteral(": ") + m.text;
        return textos;
    }
    std::string vistos() const { return mensajes().join(u'\n').toStdString(); }

    // A key on the main window, as the broker presses it there.
    void tecla(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        FMain &w = FMain::Carga();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, key, mod);
        espera();
    }

    // F2: the card's PIN, the office, the messages of the day; the reference tables come down.
    void ingresa()
    {
        m_dialogs->answerInput(QStringLiteral("1234"));
        {
            CuandoAbra<QDialog> ingreso([](QDialog &f) {
                QLineEdit *oficina = hijo<Entrel>(&f, "AcAduana")->lineEdit();
                oficina->selectAll();
                QTest::keyClicks(oficina, QStringLiteral("001"));
                QTest::keyClick(oficina, Qt::Key_Return);
            });
            tecla(Qt::Key_F2);
        }
        FMain &w = FMain::Carga();
        ASSERT_TRUE(w.FMsgs->isVisibleTo(&w)) << "the messages of the day";
        pulsa(w.BMsgOk);
        m_dialogs->clear();
    }

    std::optional<ShellScope> m_scope;
    QTemporaryDir m_datosSim;
    std::optional<SimFixture> m_sim;
    QString m_salida;

private:
    Arranque m_arranque{};
};
