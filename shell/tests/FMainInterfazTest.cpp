/*
 * Checks the interface entries of the main window's menu against the stored settings and the disk.
 * The GenInter setting and the check mark of its entry are followed both ways:
 * MenuFnc::HabilitaMenuConexion sets the mark from the stored value, and triggering the entry
 * stores the new one. The last test calls the deletion slot directly, with different ZELOUT
 * folders, then looks at what is left on disk.
 */
#include "DbTest.h"
#include "MantenimientoTestSupport.h"
#include "FMain.h"
#include "Globals.h"
#include "MainMenu.h"
#include "MenuFnc.h"
#include "Registry.h"
#include "ShellTest.h"
#include "StringTable.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>

#include <optional>

namespace {

// The main window signed in at office 001: the interface entries are on.
class FMainInterfazTest : public VentanaPrincipalTest
{
protected:
    // A skip or fatal failure in the base SetUp returns only from that function, so it is tested
    // here before the database is used.
    void SetUp() override
    {
        VentanaPrincipalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gConTarjeta = true;
        db().setOperDate(QStringLiteral("15/03/2005"));
    }

    QAction *accion(const char *nombre)
    {
        return MainMenu::Accion(*FMain::instance()->menuBar(), QString::fromLatin1(nombre));
    }

    // Reads the setting afresh on each call, so the tests can compare what is stored with what the
    // mark shows.
    QString genInter() { return Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("GenInter")); }
};
ZEL_DB_TEST_SUITE(FMainInterfazTest);

TEST_P(FMainInterfazTest, TheInterfaceFilesSwitchFollowsItsCheckMark)
{
    // Stored before HabilitaMenuConexion, which takes the mark from it: "N" leaves the entry
    // unchecked.
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("GenInter"), QStringLiteral("N"));
    MenuFnc::HabilitaMenuConexion();
    QAction *generacion = accion("mnuInterGenArchivos");
    ASSERT_TRUE(generacion->isEnabled());
    EXPECT_TRUE(accion("mnuInterDepuRetornos")->isEnabled());
    EXPECT_TRUE(accion("mnuInterLectArchivos")->isEnabled());
    EXPECT_FALSE(generacion->isChecked());

    generacion->trigger();
    EXPECT_TRUE(generacion->isChecked());
    EXPECT_EQ(genInter(), u"S");
    generacion->trigger();
    EXPECT_FALSE(generacion->isChecked());
    EXPECT_EQ(genInter(), u"N");
    // The next connection shows the stored state.
    generacion->trigger();
    // setChecked does not emit triggered, so only the mark goes off while "S" stays stored from
    // the trigger above. Enabling the menu again must therefore bring the mark back.
    generacion->setChecked(false);
    MenuFnc::HabilitaMenuConexion();
    EXPECT_TRUE(generacion->isChecked());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

// A switch that cannot be stored is told, naming the settings file and why, and the mark shows
// the stored one again: the official registration generates the files by what is stored.
TEST_P(FMainInterfazTest, ASwitchThatCannotBeStoredIsToldAndTheMarkShowsTheStoredOne)
{
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("GenInter"), QStringLiteral("N"));
    MenuFnc::HabilitaMenuConexion();
    QAction *generacion = accion("mnuInterGenArchivos");
    ASSERT_FALSE(generacion->isChecked());
    // Called only after "N" is stored and the menu is set up, since writes fail from here on. The
    // returned path is the one the message must name.
    const QString ajustes = ajustesSinEscritura();
    // Qt flips the mark of a checkable action before it emits triggered, so the mark is already on
    // when storing fails and has to be taken back.
    generacion->trigger();
    EXPECT_FALSE(generacion->isChecked());
    EXPECT_EQ(genInter(), u"N");
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text,
              QStringLiteral("No se guardó la configuración \"GenInter\" en \"%1\": el nombre es "
                             "demasiado largo.")
                  .arg(ajustes));
    EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Critical);
}

TEST_P(FMainInterfazTest, TheReturnFilesOfTheOutputFolderAreDeleted)
{
    const QString salida = tempPath(QStringLiteral("SALIDA"));
    // Creates the output folder too. A directory with the .RET ending must survive, as only files
    // are deleted.
    QDir().mkpath(salida + QStringLiteral("/carpeta.RET"));
    // "tres.ret" shows that the case of the extension does not matter, and "RET", having no dot,
    // that the extension itself is needed.
    for (const char *f : {"uno.RET", "dos.RET", "tres.ret", "cuatro.TXT", "RET"}) {
        QFile file(QDir(salida).filePath(QString::fromLatin1(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The order matters, as the cases share one folder: the first deletes the files and the second
    // finds none, yet reports completion. The folder is given with and without its final slash; in
    // the error text "/no/" appears as "/no" in quotes, while an empty or blank setting leaves
    // nothing after "camino ".
    const struct
    {
        QString zelout;
        QString mensaje;
        Dialogs::Icon icono;
    } cases[] = {
        {salida + u'/', QStringLiteral("Depuración de Entorno Completa"),
         Dialogs::Icon::Information},
        // Again, with nothing left to delete.
        {salida, QStringLiteral("Depuración de Entorno Completa"), Dialogs::Icon::Information},
        {QString(), QStringLiteral("No se encuentra el camino "), Dialogs::Icon::Critical},
        {QStringLiteral("   "), QStringLiteral("No se encuentra el camino "), Dialogs::Icon::Critical},
        {salida + QStringLiteral("/no/"),
         QStringLiteral("No se encuentra el camino \"") + salida + QStringLiteral("/no\""),
         Dialogs::Icon::Critical},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zelout.toStdString());
        // Drops the previous case's message, so that exactly one is expected each time.
        m_dialogs->clear();
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), c.zelout);
        FMain::instance()->mnuInterDepuRetornos_Click();
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages()[0].text, c.mensaje);
        EXPECT_EQ(m_dialogs->messages()[0].icon, c.icono);
        EXPECT_EQ(m_dialogs->messages()[0].title, c.icono == Dialogs::Icon::Critical
                                                      ? StringTable::text(100)
                                                      : QStringLiteral("ZUR"));
    }
    // AllEntries lists directories as well, so carpeta.RET is seen. The plain sort compares by
    // character code, which puts the upper case "RET" before the lower case names.
    QStringList quedan = QDir(salida).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    quedan.sort();
    EXPECT_EQ(quedan.join(u' '), u"RET carpeta.RET cuatro.TXT");
}

} // namespace
