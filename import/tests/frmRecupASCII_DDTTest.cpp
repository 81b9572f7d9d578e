/*
 * Drives the dialog that picks a declaration file for import with key presses and mouse clicks,
 * against temporary folders and the DirInterfaz setting. The setting must be written before the
 * form is constructed, because construction takes the starting folder from it. A name then comes
 * from typing or from the file chooser, is completed and looked up on accepting, and ends as a
 * full path in gArchivo, while the file's folder goes back into DirInterfaz. Message boxes and
 * choosers land in m_dialogs, which records them and gives prepared answers, so the tests clear it
 * between steps.
 */
#include "frmRecupASCII_DDT.h"

#include "Entrel.h"
#include "Globals.h"
#include "Registry.h"
#include "TecleaCampo.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class frmRecupASCII_DDTTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        m_carpeta = tempPath(QStringLiteral("Despachos")) + u'/';
        // QFile creates no folders, so this one must exist before crea opens a file in it.
        QDir().mkpath(m_carpeta);
    }

    void crea(const QString &nombre)
    {
        QFile f(m_carpeta + nombre);
        // ASSERT leaves only this helper: the test is marked as failed, but the caller goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[DDT]\r\n");
    }
    QString dirInterfaz()
    {
        return Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("DirInterfaz"));
    }
    void ponDirInterfaz(const QString &carpeta)
    {
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("DirInterfaz"), carpeta);
    }
    // Types the name into the open form and presses Enter in the field.
    void acepta(frmRecupASCII_DDT &form, const QString &nombre)
    {
        QLineEdit *edit = form.ACCaminoArchCompl->lineEdit();
        form.ACCaminoArchCompl->SetFocus();
        // Emptying the field first means that an empty nombre, which types nothing, is accepted as
        // an empty field.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, nombre);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Hands over the boxes shown so far as "title:text" and empties the record, so the next call
    // tells only of newer ones.
    QStringList cajas()
    {
        QStringList out;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            out.append(m.title + u':' + m.text);
        m_dialogs->clear();
        return out;
    }

    // Ends in a slash, so names can be appended as they are and it compares equal to the folder
    // the form shows.
    QString m_carpeta;
};

TEST_F(frmRecupASCII_DDTTest, StartsInTheLastFolderWhenItStillHoldsFiles)
{
    const QString casa = QDir::homePath() + u'/';
    const QString vacia = tempPath(QStringLiteral("Vacia"));
    QDir().mkpath(vacia);
    crea(QStringLiteral("D1.TXT"));
    const struct
    {
        QString setting;
        QString carpeta;
        const char *why;
    } cases[] = {
        {QString(), casa, "unset"},
        {vacia, casa, "a folder without files"},
        {tempPath(QStringLiteral("NoExiste")), casa, "a folder that is gone"},
        {m_carpeta.chopped(1), m_carpeta, "the folder, its slash added"},
        {m_carpeta, m_carpeta, "the folder with its slash"},
    };
    for (const auto &c : cases) {
        ponDirInterfaz(c.setting);
        frmRecupASCII_DDT form;
        // The form is never shown here, so the label has its text from construction alone.
        EXPECT_EQ(form.lblDirectorio->text(), c.carpeta) << c.why;
        // Room for a name of 100 characters and the four of ".TXT".
        EXPECT_EQ(form.ACCaminoArchCompl->maxLength(), 104) << c.why;
        EXPECT_EQ(form.windowTitle(), u"Carga de un despacho");
    }
}

TEST_F(frmRecupASCII_DDTTest, TheTypedNameIsCompletedAndLookedUpInTheFolder)
{
    crea(QStringLiteral("d0001.txt"));
    crea(QStringLiteral("X.DAT.TXT"));
    crea(QStringLiteral("Y.DAT"));
    // This file exists, so the refusal of its name below is due to the length and not to a missing
    // file. The 101 letters still fit the field, so they reach the check uncut.
    crea(QString(101, u'L') + QStringLiteral(".TXT"));
    // A folder elsewhere, in mixed case, and one below the current folder.
    const QString otra = tempPath(QStringLiteral("Otra Carpeta/Envios")) + u'/';
    QDir().mkpath(otra);
    QDir().mkpath(m_carpeta + QStringLiteral("Sub"));
    // These are left empty: the form has to find a file, not to read it.
    for (const QString &ruta : {otra + QStringLiteral("Decl7.txt"),
                                m_carpeta + QStringLiteral("Sub/Decl8.TXT")}) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString noEsta = QStringLiteral("Error:No se encuentra el archivo");
    const QString largo =
        QStringLiteral("Error:La longitud del nombre de archivo permite hasta 100 caracteres");
    // x.dat does not end in .TXT, so it is looked up as x.dat.TXT and finds X.DAT.TXT; y.dat
    // becomes y.dat.TXT, which is not there although Y.DAT is. The part before the point must have
    // 1 to 100 characters, so ".TXT" alone gets the length message, while an empty field gets the
    // one for a missing file. Case is ignored in the file name but not in the folder.
    const struct
    {
        QString tecleado;
        QString archivo; // the accepted path; empty when refused
        QString caja;
        const char *why;
    } cases[] = {
        {otra + QStringLiteral("Decl7.txt"), otra + QStringLiteral("Decl7.txt"), QString(),
         "a full path typed keeps its case and is found"},
        {otra + QStringLiteral("decl7"), otra + QStringLiteral("Decl7.txt"), QString(),
         "its name in any case"},
        {QStringLiteral("Sub/decl8"), m_carpeta + QStringLiteral("Sub/Decl8.TXT"), QString(),
         "a path from the current folder"},
        {otra.toUpper() + QStringLiteral("DECL7.TXT"), QString(), noEsta,
         "a folder in other capitals is another folder"},
        {QStringLiteral("d0001"), m_carpeta + QStringLiteral("d0001.txt"), QString(),
         "found in any case, .TXT appended"},
        {QStringLiteral("D0001.txt"), m_carpeta + QStringLiteral("d0001.txt"), QString(),
         "an extension in small letters is the extension"},
        {QStringLiteral("x.dat"), m_carpeta + QStringLiteral("X.DAT.TXT"), QString(),
         "another extension gets .TXT after it"},
        {QStringLiteral("y.dat"), QString(), noEsta, "unless the doubled name exists"},
        {QString(), QString(), noEsta, "empty"},
        {QStringLiteral(".TXT"), QString(), largo, "no name before the point"},
        {QString(101, u'L'), QString(), largo, "101 characters before the point"},
        {QStringLiteral("NADA"), QString(), noEsta, "a file that is not there"},
    };
    for (const auto &c : cases) {
        ponDirInterfaz(m_carpeta);
        frmRecupASCII_DDT form;
        form.show();
        // Typing depends on focus, which the field gets only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        acepta(form, c.tecleado);
        // The path carries the file name in the letters it has on disk, not as typed: decl7 gives
        // Decl7.txt.
        EXPECT_EQ(form.gArchivo, c.archivo) << c.why;
        EXPECT_EQ(form.result(), c.archivo.isEmpty() ? 0 : int(QDialog::Accepted)) << c.why;
        EXPECT_EQ(cajas(), c.caja.isEmpty() ? QStringList() : QStringList(c.caja)) << c.why;
        // A result of 0 is also what a rejected dialog gives, so the form must still be open to
        // show that the name was refused and can be corrected.
        if (c.archivo.isEmpty()) {
            EXPECT_TRUE(form.isVisible()) << c.why;
        }
        // Only the start is compared, since the extension may have been added to the text.
        EXPECT_TRUE(form.ACCaminoArchCompl->text().startsWith(c.tecleado)) << c.why;
    }
    // Each round sets the folder again and the last one is refused, so this shows that a refused
    // name leaves the setting alone.
    EXPECT_EQ(dirInterfaz(), m_carpeta);
}

// The folder of the file taken is kept for the next import; one that cannot be kept is told,
// naming the settings file and why, and the file is taken all the same.
TEST_F(frmRecupASCII_DDTTest, AFolderThatCannotBeKeptIsToldAndTheFileIsTakenAllTheSame)
{
    crea(QStringLiteral("D0001.TXT"));
    ponDirInterfaz(QString());
    // Comes after the setting is emptied, because from here on writing it fails. The returned path
    // is the one the message must name.
    const QString ajustes = ajustesSinEscritura();
    frmRecupASCII_DDT form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // With no folder set the form starts in the home folder, so the name is typed with its full
    // path.
    acepta(form, m_carpeta + QStringLiteral("D0001"));
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(form.gArchivo, m_carpeta + QStringLiteral("D0001.TXT"));
    EXPECT_EQ(cajas(), QStringList(QStringLiteral("Sistema Informático VELNA:No se guardó la "
                                                  "configuración \"DirInterfaz\" en \"%1\": el "
                                                  "nombre es demasiado largo.")
                                       .arg(ajustes)));
    // The failed write left the old, empty value in place.
    EXPECT_EQ(dirInterfaz(), QString());
}

TEST_F(frmRecupASCII_DDTTest, TheSearchButtonFillsTheFieldAndTheFolder)
{
    const QString otra = tempPath(QStringLiteral("Otra")) + u'/';
    QDir().mkpath(otra);
    {
        QFile f(otra + QStringLiteral("Desp.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ponDirInterfaz(QString());
    frmRecupASCII_DDT form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // Cancelled: nothing changes.
    QTest::keyClick(form.ACCaminoArchCompl->lineEdit(), Qt::Key_F4);
    // F4 in the field opens the same chooser as the button. No answer was prepared, so it comes
    // back as cancelled.
    ASSERT_EQ(m_dialogs->shown().size(), 1);
    const Dialogs::FileChooser chooser = m_dialogs->shown()[0].chooser;
    EXPECT_EQ(chooser.title, u"Carga de un despacho");
    EXPECT_EQ(chooser.folder, QDir::homePath() + u'/');
    EXPECT_TRUE(chooser.filter.contains(QStringLiteral("*.txt")));
    EXPECT_TRUE(form.ACCaminoArchCompl->text().isEmpty());
    m_dialogs->clear();

    // A name of 101 characters before its extension is refused.
    m_dialogs->answerFile(otra + QString(101, u'n') + QStringLiteral(".TXT"));
    QTest::keyClick(form.ACCaminoArchCompl->lineEdit(), Qt::Key_F4);
    // No such file was created: the length is checked as soon as the chooser returns, before the
    // form is accepted.
    EXPECT_EQ(cajas(),
              QStringList(QStringLiteral(
                  "Error:La longitud del nombre de archivo permite hasta 100 caracteres")));
    EXPECT_TRUE(form.ACCaminoArchCompl->text().isEmpty());

    m_dialogs->answerFile(otra + QStringLiteral("Desp.TXT"));
    QTest::keyClick(form.ACCaminoArchCompl->lineEdit(), Qt::Key_F4);
    EXPECT_EQ(form.lblDirectorio->text(), otra);
    // The field shows the name in capitals, so accepting has to find the file again without regard
    // to case.
    EXPECT_EQ(form.ACCaminoArchCompl->text(), u"DESP.TXT");
    m_dialogs->clear();
    QTest::mouseClick(form.BAceptar, Qt::LeftButton);
    EXPECT_EQ(form.gArchivo, otra + QStringLiteral("Desp.TXT")) << "the file as it is on disk";
    // The setting was empty until now; it takes the folder of the chosen file on accepting.
    EXPECT_EQ(dirInterfaz(), otra);
    EXPECT_TRUE(cajas().isEmpty());
}

// The "..." button is in the Tab order, after the field and before the buttons; Space on it
// opens the chooser, and the chosen file comes back into the field.
TEST_F(frmRecupASCII_DDTTest, TheSearchButtonIsReachedWithTab)
{
    crea(QStringLiteral("D2.TXT"));
    ponDirInterfaz(m_carpeta);
    frmRecupASCII_DDT form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.ACCaminoArchCompl->lineEdit()->hasFocus());
    QStringList recorrido;
    // Four presses make a full round: the search button, BAceptar, BCancel and the field again.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *foco = QApplication::focusWidget();
        // The search button is told by its pointer and written as "..."; the null check covers a
        // Tab that leaves no widget with the focus.
        recorrido << (foco == form.ACCaminoArchCompl->button() ? QStringLiteral("...")
                      : foco == form.ACCaminoArchCompl->lineEdit()
                          ? form.ACCaminoArchCompl->objectName()
                          : foco ? foco->objectName() : QStringLiteral("(nada)"));
    }
    EXPECT_EQ(recorrido.join(u' '),
              QStringLiteral("... BAceptar BCancel ACCaminoArchCompl"));
    EXPECT_TRUE(cajas().isEmpty()) << "passing the empty field asks nothing";

    // A fifth Tab goes from the field to the button once more, this time to use it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.ACCaminoArchCompl->button());
    m_dialogs->answerFile(m_carpeta + QStringLiteral("D2.TXT"));
    QTest::keyClick(form.ACCaminoArchCompl->button(), Qt::Key_Space);
    ASSERT_EQ(m_dialogs->shown().size(), 1);
    EXPECT_EQ(m_dialogs->shown()[0].chooser.title, u"Carga de un despacho");
    EXPECT_EQ(form.ACCaminoArchCompl->text(), u"D2.TXT");
    // Focus goes back to the field, so Enter can accept the chosen file at once.
    EXPECT_TRUE(form.ACCaminoArchCompl->lineEdit()->hasFocus());
}

TEST_F(frmRecupASCII_DDTTest, CancellingLeavesTheFolderSettingAlone)
{
    crea(QStringLiteral("D1.TXT"));
    ponDirInterfaz(m_carpeta);
    // Both ways out are tried, first the button and then Escape. The name typed belongs to an
    // existing file, so gArchivo stays empty because of the cancelling and not because the lookup
    // failed.
    for (bool escape : {false, true}) {
        frmRecupASCII_DDT form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keyClicks(form.ACCaminoArchCompl->lineEdit(), QStringLiteral("D1"));
        if (escape)
            QTest::keyClick(form.ACCaminoArchCompl->lineEdit(), Qt::Key_Escape);
        else
            QTest::mouseClick(form.BCancel, Qt::LeftButton);
        EXPECT_TRUE(form.gArchivo.isEmpty());
        EXPECT_EQ(form.result(), int(QDialog::Rejected));
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(dirInterfaz(), m_carpeta);
    }
}

} // namespace
