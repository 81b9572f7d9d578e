/*
 * Triggers two printing entries of the main window's menu bar and checks what each one brings up.
 * Both tests call MenuFnc::HabilitaMenuSinConexion first and assert that the entry is enabled,
 * because triggering a disabled QAction does nothing. The first entry opens a real modal window,
 * which a WhenModal callback inspects and closes; the second asks through the dialogs recorded in
 * m_dialogs.
 */
#include "DbTest.h"
#include "FMain.h"
#include "Globals.h"
#include "MainMenu.h"
#include "MantenimientoTestSupport.h"
#include "MenuFnc.h"
#include "Registry.h"
#include "WhenModal.h"

#include <QAction>
#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The printing entries of "A&uxiliar", "&Otros", "I&mpresión", before the sign-in.
class FMainImpresionTest : public VentanaPrincipalTest
{
protected:
    QAction *accion(const char *nombre)
    {
        return MainMenu::Accion(*FMain::instance()->menuBar(), QString::fromLatin1(nombre));
    }
};
ZEL_DB_TEST_SUITE(FMainImpresionTest);

TEST_P(FMainImpresionTest, TheStoredPrintFilesWindowOpensFromTheMenu)
{
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    const QString carpeta = tempPath(QStringLiteral("ZelOut")) + u'/';
    // Stored before the trigger, so that the window finds this folder setting when it opens.
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZelOut"), carpeta);
    MenuFnc::HabilitaMenuSinConexion();
    QAction *desdeArchivo = accion("mnuDesdeArchivo");
    ASSERT_TRUE(desdeArchivo->isEnabled());

    QString abierta;
    {
        // Set up before trigger(), which does not return until the modal window closes; the click
        // on cmdSalir closes it. If no window opens, abierta stays empty and the comparison below
        // fails.
        WhenModal cierra([&](QWidget *w) {
            abierta = w->objectName() + u'/' + w->windowTitle();
            EXPECT_TRUE(w->findChild<QTreeWidget *>(QStringLiteral("lstArchivos")));
            QPushButton *salir = w->findChild<QPushButton *>(QStringLiteral("cmdSalir"));
            ASSERT_TRUE(salir);
            QTest::mouseClick(salir, Qt::LeftButton);
        });
        desdeArchivo->trigger();
    }
    EXPECT_EQ(abierta, u"frmImpArchivo/Impresiones");
    // The window found its folder, which it made.
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(FMainImpresionTest, TheReverseSideAsksForItsCopiesFromTheMenu)
{
    MenuFnc::HabilitaMenuSinConexion();
    QAction *reversos = accion("mnuDeReversos");
    ASSERT_TRUE(reversos->isEnabled());
    reversos->trigger();
    ASSERT_EQ(m_dialogs->shown().size(), 1);
    EXPECT_EQ(m_dialogs->shown().at(0).input.prompt, u"Ingrese la cantidad de copias que desea.");
}

} // namespace
