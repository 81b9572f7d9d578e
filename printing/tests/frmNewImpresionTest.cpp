/*
 * Drives the print dialog and its preview through real mouse and key events and compares the
 * outcome with the database, the stored settings and the text of the PDF files produced. The
 * fixture builds one declaration of four sheets, and the expected ranges, page counts and file
 * names follow from that. Most tests hand a callback to imprime, which runs it inside the dialog's
 * modal loop and then closes the dialog; tests that need to close it themselves or catch an
 * exception call provisoria. Message boxes, typed answers and file choices go through m_dialogs,
 * so an answer has to be queued before the click that asks for it.
 */
#include "BMainLookups.h"
#include "CImpresion.h"
#include "CaratulaFixture.h"
#include "Entrel.h"
#include "FMain.h"
#include "FilasTexto.h"
#include "FuentesImpresion.h"
#include "Globals.h"
#include "LeeArchivo.h"
#include "Recorrido.h"
#include "Registry.h"
#include "TecleaCampo.h"
#include "WhenModal.h"
#include "ZelError.h"
#include "frmNewImpresion.h"
#include "frmPreviewImpresion.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// The text of each page of a PDF, as poppler reads it back.
QStringList paginas(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Both a run longer than 30 seconds and a non-zero exit record a non-fatal failure. The caller
    // then gets an empty list, so its page count check fails as well.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext " << pdf.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    // Each page's text ends in a form feed, so three pages split into four pieces, the last one
    // empty. Just one trailing piece is dropped, so a blank last page still counts as a page.
    QStringList hojas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!hojas.isEmpty() && hojas.last().trimmed().isEmpty())
        hojas.removeLast();
    return hojas;
}

// The search is recursive and matches both type and object name, so a widget inside a frame or a
// tab page is found from its window. A miss is a non-fatal failure and returns null, which clic
// turns into a fatal one; callers that use the pointer directly need the name and type to be
// right.
template <typename T>
T *hijo(QWidget *w, const char *nombre)
{
    T *c = w->findChild<T *>(QString::fromLatin1(nombre));
    EXPECT_TRUE(c) << nombre;
    return c;
}

// A check box or an option is clicked on its mark, a button in its middle.
void clic(QWidget *w)
{
    // A failed ASSERT leaves this function alone; the test that called it goes on with its next
    // statement.
    ASSERT_TRUE(w);
    // Qt drops mouse events sent to a disabled widget, so without this check the click would have
    // no effect and the failure would show up later, somewhere less clear.
    ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // A check box or option may be much wider than its mark and text, and a click on the empty
    // part does not toggle it. One 200 wide and 20 high is clicked at (10, 10), not at (100, 10).
    const bool marca = qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w);
    const QPoint punto = marca ? QPoint(w->height() / 2, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, punto);
}

} // namespace

// A declaration of three items ("0001" on sheet 1, "0002" and "0003" on sheets 2 and 3) whose
// one sub-item fills a complementary sheet (sheet 4), opened on a main window that is shown,
// with the print files going to a folder of the test.
class frmNewImpresionTest : public CaratulaFixture
{
protected:
    void SetUp() override
    {
        CaratulaFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so it has
        // to be tested here before the database and the main window are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        guardaDeclaracion();
        BMain::CargaCodigosTabon();
        // Only "0002" is marked as having sub-items, matching the single SBT row inserted below
        // for that item.
        for (const char *nart : {"0001", "0002", "0003"})
            ejecuta(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTETA, CARTSBITEM) "
                                   "VALUES (?, ?, ?, 'V', ?)"),
                    {Iddt, QString::fromLatin1(nart), QString::fromLatin1(nart),
                     QLatin1String(nart) == QLatin1String("0002") ? Constantes::gSi
                                                                  : Constantes::gNo});
        // This row is what makes the fourth sheet. Its code, 7790001000012, is looked for later in
        // the text of the complementary sheet.
        ejecuta(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, CSBTCODEAN, MSBTFOB) "
                               "VALUES (?, '0002', '0001', '7790001000012', 5)"),
                {Iddt});
        // The trailing slash matters: the tests append file names straight to this path and expect
        // the same text in the PATH column.
        m_salida = tempPath(QStringLiteral("ZelOut/"));
        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZelOut"),
                                          m_salida));
        Constantes::gIddtActual = Iddtext;
        FMain &w = FMain::Carga();
        w.show();
        w.activateWindow();
        // The tests check keyboard focus and send keys to the focused widget, which needs an
        // active window, so setup fails here if the window does not become active in time.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    void TearDown() override
    {
        // The main window is destroyed first, while what the base fixture set up is still in
        // place.
        delete FMain::instance();
        CaratulaFixture::TearDown();
    }

    // The provisional print of the open declaration; `enDialogo` acts on the dialog once it
    // is up, and "&Salir" closes it after.
    bool imprime(const std::function<void(frmNewImpresion &)> &enDialogo)
    {
        frmNewImpresion dialogo(&FMain::Carga());
        // This must be set up before provisoria is called, because that call does not return until
        // the dialog has closed.
        WhenModal cuandoAbra([&](QWidget *) {
            enDialogo(dialogo);
            // Runs even when an ASSERT fails inside enDialogo, since that returns from the
            // callback alone. Without this click the modal loop would have nothing to end it and
            // the test would hang.
            clic(hijo<QPushButton>(&dialogo, "cmdCancelar"));
        });
        return provisoria(dialogo);
    }

    // Takes the dialog from the caller, so a test can arrange its own way of closing it or inspect
    // it after an exception. Only the provisional number and the date carry a value; the operation
    // is 0 and the other texts are empty.
    static bool provisoria(frmNewImpresion &dialogo)
    {
        qint16 oper = 0;
        QString canal, ramo, morado, oficial, estado;
        QString provisorio = Iddtext;
        QString fecha = QStringLiteral("15/03/2024");
        QString organismo;
        return dialogo.ImprimirDeclaracion(oper, canal, ramo, morado, oficial, provisorio, fecha,
                                           organismo, estado);
    }

    // Reads the setting back on each call, so a check sees what was really stored and not merely
    // which option is selected: "L" goes with laser, "P" with dot matrix.
    QString imp() { return Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("IMP")); }

    QStringList textos() const
    {
        QStringList t;
        for (const auto &m : m_dialogs->messages())
            t << m.text;
        return t;
    }

    // Each row comes back as one string with its columns joined by "|", in the order of the
    // SELECT: kind, file name, folder, description.
    QStringList registrados()
    {
        return FilasTexto(db(), QStringLiteral("SELECT TIPO, NOMBRE, PATH, DESCRI FROM IMP_FILE"));
    }

    QString m_salida;
};

TEST_P(frmNewImpresionTest, ShowsTheProvisionalNumberAndTheSheetsOfEachSection)
{
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("IMP"), QString());
    QString visto;
    ASSERT_TRUE(imprime([&](frmNewImpresion &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Impresiones"));
        EXPECT_EQ(hijo<QLabel>(&d, "lblDeclaracion")->text(), Iddtext);
        EXPECT_EQ(hijo<Entrel>(&d, "adcCopias")->text(), QStringLiteral("1"));
        EXPECT_EQ(hijo<Entrel>(&d, "adcDesde")->text(), QStringLiteral("1"));
        // Three item sheets plus one complementary sheet make 4, which is the range a full print
        // covers.
        EXPECT_EQ(hijo<Entrel>(&d, "adcHasta")->text(), QStringLiteral("4"));
        EXPECT_EQ(hijo<QLabel>(&d, "lblCaratula")->text(), QStringLiteral("de 1 a 3"));
        EXPECT_EQ(hijo<QLabel>(&d, "lblSubitem")->text(), QStringLiteral("de 4 a 4"));
        // A section without sheets leaves its label blank; it does not show a range such as "de 0
        // a 0".
        for (const char *vacia : {"lblTercero", "lblCancelacion", "lblIBrutos", "lblCertifPac",
                                  "lblCatalogada", "lblCupos", "lblCtc", "lbldsn"})
            EXPECT_EQ(hijo<QLabel>(&d, vacia)->text(), QString()) << vacia;
        EXPECT_EQ(d.GetCaratulaHasta(), QStringLiteral("3"));
        // An empty setting selects laser and stores it, without a warning.
        EXPECT_TRUE(hijo<QRadioButton>(&d, "optImprimirLaser")->isChecked());
        EXPECT_EQ(imp(), QStringLiteral("L"));
        EXPECT_EQ(Constantes::gOrigenImp, QStringLiteral("B"));
        // Measured on while it is loaded.
        EXPECT_EQ(FuentesImpresion::SuperficieMedida(), &d);
        // Copied out so that the check after the call proves the callback ran; otherwise the
        // expectations inside it could be skipped unnoticed.
        visto = hijo<QLabel>(&d, "lblDeclaracion")->text();
    }));
    EXPECT_EQ(visto, Iddtext);
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << textos().join(u'\n').toStdString();
    EXPECT_EQ(Constantes::gIddtActual, Iddtext);
    // The main window's progress panel must be hidden again once the print is over.
    EXPECT_FALSE(FMain::Carga().picCancelar->isVisible());
}

TEST_P(frmNewImpresionTest, TheMeasuringSurfaceHasTheDialogsFontWhetherOrNotOneIsLoaded)
{
    // Taken before any dialog exists in this test, so it is the surface used when none is loaded.
    // Its width is the reference for the one measured on the dialog below.
    QWidget *suelta = FuentesImpresion::SuperficieMedida();
    const QString texto = QStringLiteral("IMPORTADORA DEL SUR SA - Mercadería varia");
    const int ancho = QFontMetrics(suelta->font()).horizontalAdvance(texto);
    frmNewImpresion dialogo;
    // Constructing the dialog is enough to make it the measuring surface; it is never shown here.
    // Equal widths mean that text is measured alike on both.
    ASSERT_EQ(FuentesImpresion::SuperficieMedida(), &dialogo);
    EXPECT_EQ(QFontMetrics(dialogo.font()).horizontalAdvance(texto), ancho);
    EXPECT_EQ(dialogo.font().family(), QStringLiteral("Liberation Sans"));
}

TEST_P(frmNewImpresionTest, TheDotMatrixSettingSelectsItsOptionAndEachSwitchWarnsOnce)
{
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("IMP"), QStringLiteral("P"));
    // Named after the option being switched to. The text itself opens with the other kind, the one
    // the print was generated for.
    const QString aLaser = QStringLiteral(
        "La impresion fué generada para ser impresa en una impresora matriz de punto. Deje "
        "seleccionada la opción Impresion Laser y vuelva a lanzar la impresión");
    const QString aPunto = QStringLiteral(
        "La impresion fué generada para ser impresa en una impresora laser. Deje seleccionada "
        "la opción Impresion Matriz de Punto y vuelva a lanzar la impresión");
    ASSERT_TRUE(imprime([&](frmNewImpresion &d) {
        Entrel *copias = hijo<Entrel>(&d, "adcCopias");
        EXPECT_TRUE(hijo<QRadioButton>(&d, "optImprimirPunto")->isChecked());
        EXPECT_EQ(copias->text(), QStringLiteral("1"));
        EXPECT_EQ(copias->typeUse(), int(Entrel::UseShown));
        // Selecting the stored option while the dialog loads must not count as a switch, so no
        // warning has appeared yet.
        EXPECT_TRUE(m_dialogs->messages().isEmpty());

        clic(hijo<QRadioButton>(&d, "optImprimirLaser"));
        EXPECT_EQ(imp(), QStringLiteral("L"));
        EXPECT_EQ(copias->typeUse(), int(Entrel::UseMandatory));
        // Copies can be changed only under laser. Typing 3 first shows that going back to dot
        // matrix resets the field to 1, and does not just lock it.
        tecleaCampo(copias, QStringLiteral("3"));
        clic(hijo<QRadioButton>(&d, "optImprimirPunto"));
        EXPECT_EQ(imp(), QStringLiteral("P"));
        EXPECT_EQ(copias->text(), QStringLiteral("1"));
    }));
    // Compares the whole list, so a second warning for the same switch, or one on closing, would
    // fail too.
    EXPECT_EQ(textos(), (QStringList{aLaser, aPunto}));
    for (const auto &m : m_dialogs->messages()) {
        EXPECT_EQ(m.icon, Dialogs::Icon::Exclamation);
        EXPECT_EQ(m.title, QString());
    }
}

// A printer kind that cannot be stored gets text 813, with the settings file and why.
TEST_P(frmNewImpresionTest, APrinterKindThatCannotBeStoredShows813AndWhy)
{
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("IMP"), QStringLiteral("P"));
    // Has to follow the store of "P" above, since settings can no longer be written after it. The
    // path it returns is the one the error text must quote.
    const QString ajustes = ajustesSinEscritura();
    ASSERT_TRUE(imprime([&](frmNewImpresion &d) {
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << "the kind stored is not written again";
        clic(hijo<QRadioButton>(&d, "optImprimirLaser"));
    }));
    // The click selected laser on screen, but the stored kind stays as it was because the write
    // failed.
    EXPECT_EQ(imp(), QStringLiteral("P"));
    const QStringList vistos = textos();
    // The warning about the switch comes first and the storage error second; the size is asserted
    // so that indexing both entries is valid.
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_TRUE(vistos[0].startsWith(u"La impresion fué generada para ser impresa en una "
                                     u"impresora matriz de punto."));
    EXPECT_EQ(vistos[1], QStringLiteral("El sistema no esta instalado correctamente.\r\nNo se "
                                        "guardó la configuración \"IMP\" en \"%1\": el nombre es "
                                        "demasiado largo.")
                             .arg(ajustes));
    EXPECT_EQ(m_dialogs->messages()[1].icon, Dialogs::Icon::Critical);
}

TEST_P(frmNewImpresionTest, CopiesBelowOneAreRefusedAndKeepTheFocus)
{
    ASSERT_TRUE(imprime([&](frmNewImpresion &d) {
        Entrel *copias = hijo<Entrel>(&d, "adcCopias");
        tecleaCampo(copias, QStringLiteral("0"));
        // Asks by ancestry because the focus may sit on a widget inside the field and not on the
        // field itself.
        EXPECT_TRUE(copias->isAncestorOf(QApplication::focusWidget()));
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        const auto m = m_dialogs->messages().at(0);
        EXPECT_EQ(m.text, QStringLiteral("La cantidad de copias debe estar entre 1 y 9 inclusive."));
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        tecleaCampo(copias, QStringLiteral("2"));
        EXPECT_FALSE(copias->isAncestorOf(QApplication::focusWidget()));
    }));
    // Still the single message from the 0: neither the accepted 2 nor leaving the dialog adds
    // another.
    EXPECT_EQ(m_dialogs->messages().size(), 1);
}

TEST_P(frmNewImpresionTest, MoreInformationTogglesTheDetailsAndPutsTheRangeBack)
{
    ASSERT_TRUE(imprime([&](frmNewImpresion &d) {
        QWidget *detalles = hijo<QWidget>(&d, "fraDetalles");
        QPushButton *imprimir = hijo<QPushButton>(&d, "cmdImprimir");
        EXPECT_FALSE(detalles->isVisible());
        EXPECT_TRUE(imprimir->isEnabled());
        const int plegada = d.height();

        clic(hijo<QPushButton>(&d, "cmdMasInfo"));
        EXPECT_TRUE(detalles->isVisible());
        // While the details are open the full print is disabled, leaving cmdDesdeHasta as the
        // button that prints, with the range shown.
        EXPECT_FALSE(imprimir->isEnabled());
        EXPECT_GT(d.height(), plegada);
        // 2 to 3 is a valid range inside 1 to 4, so what restores the ends below is the folding of
        // the details and not a refusal of the values.
        tecleaCampo(hijo<Entrel>(&d, "adcDesde"), QStringLiteral("2"));
        tecleaCampo(hijo<Entrel>(&d, "adcHasta"), QStringLiteral("3"));

        clic(hijo<QPushButton>(&d, "cmdMasInfo"));
        EXPECT_FALSE(detalles->isVisible());
        EXPECT_TRUE(imprimir->isEnabled());
        EXPECT_EQ(hijo<Entrel>(&d, "adcDesde")->text(), QStringLiteral("1"));
        EXPECT_EQ(hijo<Entrel>(&d, "adcHasta")->text(), QStringLiteral("4"));

        // A range always goes to the printer.
        QCheckBox *archivo = hijo<QCheckBox>(&d, "chkImprimirArchivo");
        // The details are folded at this point; isEnabled still reports the button's own state, as
        // it does not depend on being visible.
        clic(archivo);
        EXPECT_FALSE(hijo<QPushButton>(&d, "cmdDesdeHasta")->isEnabled());
        clic(archivo);
        EXPECT_TRUE(hijo<QPushButton>(&d, "cmdDesdeHasta")->isEnabled());
    }));
}

TEST_P(frmNewImpresionTest, ARangeOutsideTheSheetsIsRefusedAndNothingPrints)
{
    // Each case must raise exactly one message, so the order of the checks shows. With 1 to 0 the
    // first sheet is also above the last, yet the expected text is the one about Hasta being below
    // the first sheet, so that check has to come earlier.
    const struct
    {
        const char *caso;
        const char *desde;
        const char *hasta;
        const char *mensaje;
    } casos[] = {
        {"last below first sheet", "1", "0",
         "El valor Hasta no puede ser menor a la primer hoja."},
        {"last above last sheet", "1", "5",
         "El valor Hasta no puede ser mayor a la última hoja."},
        {"first above last", "3", "2", "El valor Desde no puede ser mayor al valor Hasta."},
        {"first below one", "0", "2", "El valor Desde no puede ser menor a la primer hoja."},
    };
    ASSERT_TRUE(imprime([&](frmNewImpresion &d) {
        clic(hijo<QPushButton>(&d, "cmdMasInfo"));
        for (const auto &c : casos) {
            // The cases share one dialog, so the messages of the previous case are cleared before
            // counting this one's.
            m_dialogs->clear();
            tecleaCampo(hijo<Entrel>(&d, "adcDesde"), QString::fromLatin1(c.desde));
            tecleaCampo(hijo<Entrel>(&d, "adcHasta"), QString::fromLatin1(c.hasta));
            clic(hijo<QPushButton>(&d, "cmdDesdeHasta"));
            // On failure this leaves the callback and skips the remaining cases, but imprime still
            // closes the dialog.
            ASSERT_EQ(m_dialogs->messages().size(), 1) << c.caso;
            EXPECT_EQ(m_dialogs->messages().at(0).text, QString::fromUtf8(c.mensaje)) << c.caso;
            EXPECT_EQ(m_dialogs->messages().at(0).icon, Dialogs::Icon::Critical) << c.caso;
        }
    }));
    EXPECT_TRUE(QDir(m_salida).entryList(QDir::Files).isEmpty());
}

TEST_P(frmNewImpresionTest, LaserToFilesWritesAndRegistersOneFilePerLayoutWithItsCopies)
{
    // Queued before the dialog opens, for the description asked for when printing to files. It
    // ends up on the CL row, while the SL row carries a fixed description.
    m_dialogs->answerInput(QStringLiteral("Provisoria de marzo"));
    ASSERT_TRUE(imprime([&](frmNewImpresion &d) {
        tecleaCampo(hijo<Entrel>(&d, "adcCopias"), QStringLiteral("2"));
        clic(hijo<QCheckBox>(&d, "chkImprimirArchivo"));
        clic(hijo<QPushButton>(&d, "cmdImprimir"));
    }));
    const QString cl = m_salida + QStringLiteral("CL") + Iddtext + QStringLiteral(".imp");
    const QString sl = m_salida + QStringLiteral("SL") + Iddtext + QStringLiteral(".imp");
    // Two copies of two layouts make four files but just two rows. A second copy is named by
    // adding "2" after the extension, giving a name that ends in ".imp2".
    EXPECT_EQ(registrados(),
              (QStringList{QStringLiteral("CL|CL%1.imp|%2|Provisoria de marzo").arg(Iddtext, m_salida),
                           QStringLiteral("SL|SL%1.imp|%2|Subitems, Terceros, Cancelaciones")
                               .arg(Iddtext, m_salida)}));
    // Sheets 1 to 3 with the sheet-1 layout, sheet 4 with the continuation layout; the second
    // copy beside each, unregistered.
    const QStringList caratulas = paginas(cl);
    ASSERT_EQ(caratulas.size(), 3);
    // The total on each sheet counts the whole declaration: the second page says 4 although this
    // file holds only three pages.
    EXPECT_TRUE(caratulas[1].contains(QStringLiteral("2 de 4")));
    EXPECT_EQ(paginas(cl + QStringLiteral("2")).size(), 3);
    const QStringList complementarias = paginas(sl);
    ASSERT_EQ(complementarias.size(), 1);
    EXPECT_TRUE(complementarias[0].contains(QStringLiteral("4 de 4")));
    EXPECT_TRUE(complementarias[0].contains(QStringLiteral("7790001000012")));
    EXPECT_TRUE(QFile::exists(sl + QStringLiteral("2")));
}

// The keyboard alone: Enter on the focused button presses it, as on every window of the
// broker's desk; Enter elsewhere presses nothing, the dialog having no default button.
TEST_P(frmNewImpresionTest, EnterPressesTheFocusedButton)
{
    m_dialogs->answerInput(QStringLiteral("Provisoria de marzo"));
    ASSERT_TRUE(imprime([&](frmNewImpresion &d) {
        QCheckBox *archivo = hijo<QCheckBox>(&d, "chkImprimirArchivo");
        archivo->setFocus();
        // Space toggles the check box. It also makes the later Enter on cmdImprimir print to
        // files, which is what the count of registered rows relies on.
        QTest::keyClick(archivo, Qt::Key_Space);
        ASSERT_TRUE(archivo->isChecked());
        pulsaEnter(archivo);
        EXPECT_FALSE(hijo<QWidget>(&d, "fraDetalles")->isVisible())
            << "Enter on a check box presses no button";
        // Sends Tab to whichever widget has the focus at each step, as a user would. It gives up
        // after 20 presses or when nothing has the focus, so an unreachable button fails the test
        // and does not loop forever.
        const auto llegaConTab = [](QWidget *destino) {
            for (int i = 0; i < 20 && !destino->hasFocus() && QApplication::focusWidget(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return destino->hasFocus();
        };
        // "Mas Información" leaves the next key in the range it shows, then in the copies.
        QPushButton *masInfo = hijo<QPushButton>(&d, "cmdMasInfo");
        ASSERT_TRUE(llegaConTab(masInfo));
        pulsaEnter(masInfo);
        EXPECT_TRUE(hijo<QWidget>(&d, "fraDetalles")->isVisible());
        // Opening the details moves the focus into the range, so the next step has to tab back to
        // the button before pressing it again.
        EXPECT_TRUE(hijo<Entrel>(&d, "adcDesde")->isAncestorOf(QApplication::focusWidget()));
        ASSERT_TRUE(llegaConTab(masInfo));
        pulsaEnter(masInfo);
        EXPECT_FALSE(hijo<QWidget>(&d, "fraDetalles")->isVisible());
        EXPECT_TRUE(hijo<Entrel>(&d, "adcCopias")->isAncestorOf(QApplication::focusWidget()));
        QPushButton *imprimir = hijo<QPushButton>(&d, "cmdImprimir");
        ASSERT_TRUE(llegaConTab(imprimir));
        pulsaEnter(imprimir);
    }));
    EXPECT_EQ(registrados().size(), 2) << "Enter on Imprimir printed to files";

    // Uses its own dialog and provisoria because imprime clicks cmdCancelar itself, which would
    // hide whether Enter had closed the dialog.
    frmNewImpresion dialogo(&FMain::Carga());
    bool cerrado = false;
    WhenModal cuandoAbra([&](QWidget *) {
        QPushButton *salir = hijo<QPushButton>(&dialogo, "cmdCancelar");
        salir->setFocus();
        pulsaEnter(salir);
        // The result is stored before the fallback click below; that click is there so a dialog
        // Enter did not close cannot keep the modal loop running.
        cerrado = !dialogo.isVisible();
        if (dialogo.isVisible())
            clic(salir);
    });
    provisoria(dialogo);
    EXPECT_TRUE(cerrado) << "Enter on Salir leaves";
}

TEST_P(frmNewImpresionTest, DotMatrixToFilesHasNoPreview)
{
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("IMP"), QStringLiteral("P"));
    m_dialogs->answerInput(QStringLiteral("matriz"));
    ASSERT_TRUE(imprime([&](frmNewImpresion &d) {
        // The preview is ticked on purpose, to show that the tick has no effect for dot matrix
        // output to files.
        clic(hijo<QCheckBox>(&d, "ChVistaPrevia"));
        clic(hijo<QCheckBox>(&d, "chkImprimirArchivo"));
        // A preview would be a modal window of its own, which nothing here would close.
        clic(hijo<QPushButton>(&d, "cmdImprimir"));
        // The click returns only when the print is done, so finding the dialog as the active modal
        // window means no other one stayed open over it.
        EXPECT_EQ(QApplication::activeModalWidget(), &d);
    }));
    // One copy of each form; the complementary sheet holds more than four rows, so it prints.
    const QString cp = m_salida + QStringLiteral("CP") + Iddtext + QStringLiteral(".imp");
    EXPECT_EQ(paginas(cp).size(), 3);
    EXPECT_EQ(paginas(m_salida + QStringLiteral("SP") + Iddtext + QStringLiteral(".imp")).size(),
              1);
    EXPECT_EQ(registrados(),
              (QStringList{QStringLiteral("CP|CP%1.imp|%2|matriz").arg(Iddtext, m_salida),
                           QStringLiteral("SP|SP%1.imp|%2|Subitems, Terceros, Cancelaciones")
                               .arg(Iddtext, m_salida)}));
    // Exactly one CP file and one SP file, with no extra copy beside them.
    EXPECT_EQ(QDir(m_salida).entryList(QDir::Files).size(), 2);
}

// Which tabs the preview offers for a range, and that the print goes on with the same range
// once it has closed.
TEST_P(frmNewImpresionTest, ThePreviewShowsTheTabsOfTheRangeAndThePrintFollows)
{
    // The page counts follow from sheets 1 to 3 being the sheet-1 family and sheet 4 the
    // complementary one: 2 to 3 gives 2 pages, 4 to 4 gives 1, and 1 to 4 gives 3 + 1 = 4.
    const struct
    {
        const char *caso;
        const char *desde;
        const char *hasta;
        bool caratula;
        bool complementarias;
        int paginas;
    } casos[] = {
        {"sheet-1 family only", "2", "3", true, false, 2},
        {"complementary only", "4", "4", false, true, 1},
        {"across both", "1", "4", true, true, 4},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The "PDF" printer asks for its file once per layout that prints.
        QStringList pdfs;
        if (c.caratula)
            pdfs << tempPath(QString::fromLatin1(c.caso) + QStringLiteral(" CL.pdf"));
        if (c.complementarias)
            pdfs << tempPath(QString::fromLatin1(c.caso) + QStringLiteral(" SL.pdf"));
        // Answers are queued with the sheet-1 file first. A case that prints one layout queues one
        // answer, so nothing is left over for the next case.
        for (const QString &pdf : pdfs)
            m_dialogs->answerFile(pdf);
        // Set inside the preview's handler, so the check after the print fails if no preview
        // opened at all.
        bool vista = false;
        ASSERT_TRUE(imprime([&](frmNewImpresion &d) {
            clic(hijo<QPushButton>(&d, "cmdMasInfo"));
            clic(hijo<QCheckBox>(&d, "ChVistaPrevia"));
            tecleaCampo(hijo<Entrel>(&d, "adcDesde"), QString::fromLatin1(c.desde));
            tecleaCampo(hijo<Entrel>(&d, "adcHasta"), QString::fromLatin1(c.hasta));
            // A second handler, nested in the dialog's own one. It has to exist before
            // cmdDesdeHasta is clicked, because that click blocks while the preview is open.
            WhenModal previa([&](QWidget *w) {
                vista = true;
                EXPECT_EQ(w->objectName(), QStringLiteral("frmPreviewImpresion"));
                EXPECT_EQ(w->windowTitle(), QStringLiteral("Vista Previa"));
                auto *tabs = hijo<QTabWidget>(w, "SSPrincipal");
                EXPECT_EQ(tabs->isTabEnabled(0), c.caratula);
                EXPECT_EQ(tabs->isTabEnabled(1), c.complementarias);
                // The preview opens on the first tab when the sheet-1 family is in the range, and
                // on the second otherwise.
                EXPECT_EQ(tabs->currentIndex(), c.caratula ? 0 : 1);
                // Lets pending events run before the page count of the preview widget is read.
                QCoreApplication::processEvents();
                auto *visor = hijo<QPrintPreviewWidget>(w, c.caratula ? "ARVCaratula"
                                                                      : "ARVDatosCpl");
                // Each tab counts its own family only. For 1 to 4 the first tab has 3 pages, as
                // the fourth belongs to the other tab; 2 to 3 gives 2, and 4 to 4 gives 1 on the
                // second tab.
                EXPECT_EQ(visor->pageCount(), c.caratula ? (c.complementarias ? 3 : 2) : 1);
                clic(hijo<QPushButton>(w, "cmdImprimir"));
            });
            ASSERT_TRUE(hijo<QCheckBox>(&d, "ChVistaPrevia")->isChecked());
            clic(hijo<QPushButton>(&d, "cmdDesdeHasta"));
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << textos().join(u'\n').toStdString();
        }));
        EXPECT_TRUE(vista);
        int impresas = 0;
        for (const QString &pdf : pdfs)
            impresas += int(paginas(pdf).size());
        // Adds up the pages of the files actually written, so it catches a print that ignores the
        // range even when the preview respected it.
        EXPECT_EQ(impresas, c.paginas);
        m_dialogs->clear();
    }
}

TEST_P(frmNewImpresionTest, ThePreviewCalledWithNeitherFamilyShowsTwoDisabledEmptyTabs)
{
    RangoImpresion rango;
    WhenModal previa([&](QWidget *w) {
        auto *tabs = hijo<QTabWidget>(w, "SSPrincipal");
        EXPECT_FALSE(tabs->isTabEnabled(0));
        EXPECT_FALSE(tabs->isTabEnabled(1));
        // With no family to show, the selection still falls on the second tab, the same rule as
        // for a range without sheet-1 pages.
        EXPECT_EQ(tabs->currentIndex(), 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(hijo<QPrintPreviewWidget>(w, "ARVCaratula")->pageCount(), 0);
        EXPECT_EQ(hijo<QPrintPreviewWidget>(w, "ARVDatosCpl")->pageCount(), 0);
        clic(hijo<QPushButton>(w, "cmdImprimir"));
    });
    frmPreviewImpresion::ShowPreview(false, false, rango, &FMain::Carga());
}

// Ctrl with Tab or the page keys turns the preview's two pages back and forth.
TEST_P(frmNewImpresionTest, ThePreviewsPagesTurnFromTheKeyboard)
{
    RangoImpresion rango;
    WhenModal previa([&](QWidget *w) {
        auto *tabs = hijo<QTabWidget>(w, "SSPrincipal");
        // An empty list is the passing result. The lambda gives the tab bar the focus, so the keys
        // start from there.
        EXPECT_EQ(Recorrido::pasosDeSolapas(tabs, [tabs] { tabs->tabBar()->setFocus(); }),
                  QStringList());
        clic(hijo<QPushButton>(w, "cmdImprimir"));
    });
    frmPreviewImpresion::ShowPreview(true, true, rango, &FMain::Carga());
}

TEST_P(frmNewImpresionTest, ProgressAtTheBarsMaximumChangesOnlyTheText)
{
    FMain &w = FMain::Carga();
    frmNewImpresion dialogo(&w);
    // The range is fixed here so that 100 is the maximum. The first call, at 5, moves the bar; the
    // second, at 100, must change the label and leave the bar at 5.
    w.pgrLee->setRange(0, 100);
    dialogo.gImp_Progreso(QStringLiteral("Cargando Cabecera de la Carátula"), 5);
    EXPECT_EQ(w.lblMensajes->text(), QStringLiteral("Cargando Cabecera de la Carátula"));
    EXPECT_EQ(w.pgrLee->value(), 5);
    dialogo.gImp_Progreso(QStringLiteral("Guardando Datos de la Caratula"), 100);
    EXPECT_EQ(w.lblMensajes->text(), QStringLiteral("Guardando Datos de la Caratula"));
    EXPECT_EQ(w.pgrLee->value(), 5);
}

TEST_P(frmNewImpresionTest, CancelWhileStagingRaisesAndShowsNoDialog)
{
    FMain &w = FMain::Carga();
    // The user presses "&Cancelar" once the panel shows the first item.
    QObject::connect(w.pgrLee, &QProgressBar::valueChanged, w.cmdCancelar, [&w](int valor) {
        if (valor >= 10 && w.picCancelar->isVisible())
            w.cmdCancelar->click();
    });
    frmNewImpresion dialogo(&w);
    try {
        provisoria(dialogo);
        // Reached only if the call returns normally. Cancelling must surface as an exception and
        // not as a false result.
        ADD_FAILURE() << "the staging was not stopped";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), -9999);
        EXPECT_EQ(e.description(), QStringLiteral("Se cancelo la operacion"));
        // Only the end of the source is compared, so whatever precedes the name of the raising
        // method may vary.
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - frmNewImpresion.ImprimirDeclaracion")))
            << e.source().toStdString();
    }
    EXPECT_FALSE(dialogo.isVisible());
    // After the cancel nothing may remain: no print object in the dialog, no progress panel, no
    // output file and no registered row.
    EXPECT_FALSE(dialogo.gImp);
    EXPECT_FALSE(w.picCancelar->isVisible());
    EXPECT_TRUE(QDir(m_salida).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(registrados().isEmpty());
}

// Tests written with TEST_P run only once their suite is instantiated with parameters, so the
// suite depends on this line to run at all.
ZEL_DB_TEST_SUITE(frmNewImpresionTest);
