/*
 * Drives the tariff description window along two roads: shown modally through
 * Catalogo::MuestraDescripcion, and filled directly by InitDesc and InitSuf from replies that
 * respuesta builds in memory. The window installed in Catalogo and the stack of override cursors
 * belong to the process and not to a test, so the fixture sets up the first and clears both
 * afterwards. InitSuf adds to the text that InitDesc left, so the suffix test calls InitDesc
 * first.
 */
#include "frmDescrip.h"
#include "CatalogoMensajes.h"
#include "MensajeSrv.h"
#include "StringTable.h"
#include "TestEnvironment.h"
#include "WhenModal.h"
#include "ZelError.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {


class frmDescripTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        installDescripcionWindow();
    }
    void TearDown() override
    {
        Catalogo::setDescripcionWindow(nullptr);
        // Override cursors are stacked, so a single restore could leave an outer one in force; the
        // loop ends when overrideCursor() gives null.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ZelTest::TearDown();
    }
};

TEST_F(frmDescripTest, LoadsWithItsOwnCaptionAndOkButton)
{
    frmDescrip window;
    EXPECT_EQ(window.windowTitle(), StringTable::text(304));
    // The literal pins the wording itself: the comparison with entry 304 would still pass if the
    // table's text changed.
    EXPECT_EQ(window.windowTitle(), u"Descripción de la posición arancelaria.");
    auto *cmdOk = window.findChild<QPushButton *>(QStringLiteral("cmdOk"));
    ASSERT_TRUE(cmdOk);
    EXPECT_EQ(cmdOk->text(), u"&Ok");
    EXPECT_TRUE(cmdOk->isDefault());
    auto *box = window.findChild<QPlainTextEdit *>(QStringLiteral("txtDescrip"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isReadOnly());
}

// The road of Catalogo::MuestraDescripcion: the caller's caption, the text read only, modal
// over the parent; the pointer is normal meanwhile and as it was afterwards.
TEST_F(frmDescripTest, MuestraDescripcionShowsTheTextUnderTheCaption)
{
    QWidget parent;
    parent.show();
    // With a wait cursor set beforehand, a null cursor inside the modal shows that it was
    // suspended, and WaitCursor afterwards that it was put back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool seen = false;
    const WhenModal modal([&](QWidget *w) {
        seen = true;
        EXPECT_EQ(w->objectName(), u"frmDescrip");
        EXPECT_EQ(w->parentWidget(), &parent);
        EXPECT_EQ(w->windowTitle(), u"Estados de la destinación 24001IC04000123K : ");
        // The text goes in with \r\n and is compared with \n, because QPlainTextEdit returns its
        // lines joined by a single \n.
        EXPECT_EQ(w->findChild<QPlainTextEdit *>(QStringLiteral("txtDescrip"))->toPlainText(),
                  u"Carátula: válida\nItems: 3 inválidos");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        w->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    Catalogo::MuestraDescripcion(QStringLiteral("Carátula: válida\r\nItems: 3 inválidos"),
                                 QStringLiteral("Estados de la destinación 24001IC04000123K : "),
                                 &parent);
    // Without this flag the test could pass with no window shown, as the expectations in the
    // callback would not have run.
    EXPECT_TRUE(seen);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The window was unloaded when the call returned.
    EXPECT_EQ(parent.findChild<frmDescrip *>(), nullptr);
}

TEST_F(frmDescripTest, WithoutAnInstalledWindowTheCallerIsTold)
{
    Catalogo::setDescripcionWindow(nullptr);
    try {
        Catalogo::MuestraDescripcion(QStringLiteral("x"), QStringLiteral("y"), nullptr);
        ADD_FAILURE() << "a description with no window to show it went unnoticed";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_EQ(e.description(), u"No hay ventana de descripción instalada");
        EXPECT_EQ(e.source(), u"Catalogo.MuestraDescripcion");
    }
}

} // namespace

namespace {

// Row 0 takes the status cell "OK" and the data starts at row 1: {{"QB01", "Color"}} puts QB01 at
// (1, 0) and Color at (1, 1).
MensajeSrv respuesta(const QList<QStringList> &filas)
{
    MensajeSrv reply;
    reply.PoneCelda(0, 0, QStringLiteral("OK"));
    for (int i = 0; i < filas.size(); ++i)
        for (int j = 0; j < filas[i].size(); ++j)
            reply.PoneCelda(i + 1, j, filas[i][j]);
    return reply;
}

TEST_F(frmDescripTest, InitDescJoinsTheDescriptionLines)
{
    const struct
    {
        const char *caso;
        QList<QStringList> filas;
        bool completo;
        QString texto;
    } cases[] = {
        {"status row only", {}, true, QStringLiteral("\tNo posee\r\n")},
        {"lines carry their own breaks", {{"abc"}, {"def"}}, true, QStringLiteral("abcdef")},
        {"LF becomes a line break", {{"uno\ndos\n"}, {"tres"}}, true,
         QStringLiteral("uno\r\ndos\r\ntres")},
        {"an empty line ends it", {{"abc"}, {""}, {"def"}}, false, QStringLiteral("abc")},
    };
    for (const auto &c : cases) {
        // A new window for each case keeps the text of one from running into the next.
        frmDescrip window;
        EXPECT_EQ(window.InitDesc(respuesta(c.filas)), c.completo) << c.caso;
        EXPECT_EQ(window.Text(), c.texto) << c.caso;
        EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("cmdOk"))->text(), u"&Salir")
            << c.caso;
    }
}

TEST_F(frmDescripTest, InitSufAppendsOneLinePerSuffix)
{
    frmDescrip window;
    ASSERT_TRUE(window.InitDesc(respuesta({{"Artefactos"}})));
    EXPECT_TRUE(window.InitSuf(respuesta({{"QB01", "Marca\nreconocida"}, {"AD", "Color"}})));
    EXPECT_EQ(window.Text(), QStringLiteral("Artefactos\r\n") + QString(100, u'*') +
                                 QStringLiteral("\r\nQB01\tMarca\r\nreconocida\r\nAD\tColor\r\n"));
    // This second call adds to the same text. The row without a code ends the reading and makes
    // the result false, so ZE is not added and QC01 stays the last line.
    EXPECT_FALSE(window.InitSuf(respuesta({{"QC01", "Nuevo"}, {"", "sin código"}, {"ZE", "x"}})));
    EXPECT_TRUE(window.Text().endsWith(QStringLiteral("QC01\tNuevo\r\n")));
}

} // namespace
