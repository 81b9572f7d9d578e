// The validation window's progress display and the run's error list.
#include "frmBatch.h"
#include "BCompartidoLog.h"
#include "CAraCall.h"
#include "DeclaracionesDatos.h"
#include "FilasTexto.h"
#include "Twips.h"
#include "ValidacionFixture.h"
#include "WhenModal.h"
#include "frmErroresComp.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The suite adds nothing to the fixture: db(), Id and m_dialogs come from ValidacionFixture. A
// window opened through InitForm holds the test until it closes, so tests register a WhenModal
// callback first; it inspects the open window and then sends the key that closes it. Values needed
// afterwards are copied out of the callback.
class frmBatchTest : public ValidacionFixture
{
};
ZEL_DB_TEST_SUITE(frmBatchTest);

TEST_P(frmBatchTest, ProgressWrapsAtTheBarsEndAndTheCalculationSetsItDirectly)
{
    // Each case starts from its own bar value. A sum below 100 is kept, as 80 + 10 gives 90; a sum
    // that reaches or passes 100 returns the bar to 0, so 90 + 10 gives 0 just as 95 + 10 does.
    // The text is set either way.
    const struct
    {
        int antes;
        int incremento;
        int despues;
    } casos[] = {{80, 10, 90}, {95, 10, 0}, {90, 10, 0}, {0, 100, 0}};
    frmBatch f;
    for (const auto &c : casos) {
        f.barra->setValue(c.antes);
        f.Progreso(QStringLiteral("Presupuestando..."), c.incremento);
        EXPECT_EQ(f.barra->value(), c.despues) << c.antes << "+" << c.incremento;
        EXPECT_EQ(f.lblProgres->text(), u"Presupuestando...");
    }
    // A percentage signalled by the calculation replaces the bar's value instead of being added:
    // from 95 the bar must read 70, where an addition would have passed 100 and wrapped to 0.
    CAraCall &ara = f.NuevoAraCall();
    f.barra->setValue(95);
    QString texto = QStringLiteral("Llamando al Arancel...");
    int porcentaje = 70;
    Q_EMIT ara.Progress(texto, porcentaje);
    EXPECT_EQ(f.barra->value(), 70);
    EXPECT_EQ(f.lblProgres->text(), texto);
}

TEST_P(frmBatchTest, ACancelClickTakenWhileTheBarWrapsIsSeenByTheRun)
{
    frmBatch f;
    f.cmdCancel->show();
    // 95 + 10 takes the wrapping path, the one under test.
    f.barra->setValue(95);
    // Queued, the click waits for events to be processed. The test never does that itself, so
    // Cancelado() can be true only if Progreso lets pending events through while it wraps.
    QMetaObject::invokeMethod(f.cmdCancel, "click", Qt::QueuedConnection);
    f.Progreso(QStringLiteral("Iniciando..."), 10);
    EXPECT_TRUE(f.Cancelado());
}

TEST_P(frmBatchTest, OpensReadyDropsALeftDocumentsFileAndClosesAtOnceWithoutInvalidItems)
{
    // IC04 needs gross-income data, and the declaration has none: a warning, then the window.
    db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (9094, ?)"),
                 {QStringLiteral("La declaración no tiene ingresos brutos válidos.")});
    const QString id = Id;
    DeclaracionesDatos::insertaItems(db(), id, QStringLiteral("V"));
    // An empty file stands for the documents left by an earlier declaration; the window must have
    // removed it by the time it is open.
    QFile docs(Constantes::gArchivoPresupDoc);
    ASSERT_TRUE(docs.open(QIODevice::WriteOnly));
    docs.close();
    frmBatch f;
    // A failed ASSERT inside the callback leaves only the callback, and a window that never opened
    // is not visible either. This flag proves that the checks ran through to the key press.
    bool listo = false;
    WhenModal alAbrir([&](QWidget *w) {
        ASSERT_EQ(w, &f);
        EXPECT_FALSE(QFile::exists(Constantes::gArchivoPresupDoc));
        EXPECT_EQ(f.lblDeclara->text(), id);
        EXPECT_EQ(f.windowTitle(), u"Validación Total de Items");
        EXPECT_TRUE(f.cmdValidar->isVisible());
        EXPECT_TRUE(f.cmdSalir->isVisible());
        EXPECT_FALSE(f.cmdCancel->isVisible());
        EXPECT_FALSE(f.barra->isVisible());
        listo = true;
        // With no invalid items the run has nothing to list, so this one key press must also end
        // in the window closing and InitForm returning.
        QTest::keyClick(f.cmdValidar, Qt::Key_Space);
    });
    f.InitForm(id);
    EXPECT_TRUE(listo);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(QFile::exists(Constantes::gArchivoBatchLog));
    // The gross-income warning is the only message: a run without errors adds none of its own.
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages().first().text.contains(u"ingresos brutos válidos"));
}

// The window opens at its drawn size, 9510 x 5250 twips inside, with its frames and buttons
// where they were drawn; a caption wider in the desktop's font than its place widens the window
// by what the documents frame then needs, never lengthens it.
TEST_P(frmBatchTest, OpensAtItsDrawnSizeWithItsControlsInPlace)
{
    DeclaracionesDatos::insertaItems(db(), Id, QStringLiteral("V"));
    frmBatch f;
    // Sizes are taken while the window is open, once it has been laid out for display, and
    // compared after it closes.
    QSize dentro;
    QRect declara, docs;
    QList<QRect> botones;
    WhenModal alAbrir([&](QWidget *) {
        dentro = f.size();
        declara = f.fraDeclara->geometry();
        docs = f.fraDocs->geometry();
        for (const QPushButton *b : {f.cmdCancel, f.cmdValidar, f.cmdSalir})
            botones << b->geometry();
        QTest::keyClick(&f, Qt::Key_S, Qt::AltModifier);
    });
    f.InitForm(Id);
    EXPECT_FALSE(f.isVisible()) << "Alt+S is Salir";
    // 9510 x 5250 twips at 15 twips a pixel.
    EXPECT_EQ(dentro.height(), 350);
    EXPECT_EQ(declara.topLeft(), QPoint(8, 0));
    EXPECT_EQ(declara.height(), 49);
    EXPECT_EQ(docs.topLeft(), QPoint(5, 56));
    EXPECT_EQ(docs.height(), 253);
    for (const QRect &b : botones) {
        EXPECT_EQ(b.top(), 314);
        EXPECT_EQ(b.height(), 29);
    }
    // The margin is compared, not the frame's width, so the check also holds in a widened window.
    // As drawn, the window is 9510 / 15 = 634 pixels wide and the frame ends at 629, leaving 5.
    EXPECT_EQ(dentro.width() - (docs.x() + docs.width()), 634 - 629)
        << "the frame's margin as drawn";
    EXPECT_EQ(botones[2].right(), docs.right()) << "Salir under the frame's right edge";

    // Where every caption fits its drawn width, nothing widens; otherwise the window widens by
    // no more than the captions lack.
    const struct
    {
        const QWidget *control;
        int twips;
    } dibujados[] = {{f.lblDoc, 1935},     {f.lblDesc, 1335},   {f.lblPres, 735},
                     {f.lblRef, 1335},     {f.cmdAnt, 1380},    {f.cmdSig, 1380},
                     {f.cmdOK, 1380},      {f.cmdInsert, 1380}, {f.cmdCancel, 1380},
                     {f.cmdValidar, 1380}, {f.cmdSalir, 1380}};
    // Adds up the pixels each caption lacks. A 1380-twip button has 92 pixels: a hint of 100 adds
    // 8, while a hint of 80 adds 0, because spare room in one control must not offset a shortage
    // in another. The sum is an upper limit, since captions in different rows can share the same
    // widening.
    int falta = 0;
    for (const auto &d : dibujados)
        falta += std::max(0, d.control->sizeHint().width() - Twips::toPixels(d.twips));
    if (falta == 0)
        EXPECT_EQ(dentro.width(), 634);
    else
        EXPECT_LE(dentro.width(), 634 + falta);
}

TEST_P(frmBatchTest, AnErrorOfTheRunIsShownAndClosesTheWindow)
{
    DeclaracionesDatos::insertaItems(db(), Id, QStringLiteral("X"));
    // The earlier log cannot be dropped: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(Constantes::gArchivoBatchLog));
    frmBatch f;
    WhenModal alAbrir([&](QWidget *) { QTest::keyClick(f.cmdValidar, Qt::Key_Space); });
    f.InitForm(Id);
    EXPECT_FALSE(f.isVisible());
    const auto mostrados = m_dialogs->messages();
    // The size is asserted first because the checks below index the second message.
    ASSERT_EQ(mostrados.size(), 2) << "the gross-income warning, then the error";
    EXPECT_EQ(mostrados[1].title, u"ZUR - Error");
    EXPECT_EQ(mostrados[1].text, QStringLiteral("Error [75]: No se puede borrar el archivo '%1'.")
                                     .arg(Constantes::gArchivoBatchLog));
    EXPECT_EQ(mostrados[1].icon, Dialogs::Icon::Critical);
    // The item still holds the X it was inserted with, so the failed run did not change it.
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT CARTETA FROM ART")),
              QStringList{QStringLiteral("X")});
}

TEST_P(frmBatchTest, TheRunsListShowsItemOperationAndTextThenDropsTheLog)
{
    // The two entries differ in their first field: only the part before the bar, 0002, is expected
    // in the item column. The third argument, here a function name and below a number, must not
    // appear in the list.
    BCompartido::GrabaErrorLog(QStringLiteral("0002|detalle"), QStringLiteral("Validación NOX"),
                               QStringLiteral("fValida_RefCompuestos"),
                               QStringLiteral("Destinación no parametrizada en NOX."));
    BCompartido::GrabaErrorLog(QStringLiteral("0003"), QStringLiteral("Liquidación Manual [LMan]"),
                               QStringLiteral("58"), QStringLiteral("Requiere liquidación manual"));
    QStringList filas;
    QString titulo;
    QStringList cabeceras;
    WhenModal alAbrir([&](QWidget *w) {
        // The cast confirms that the modal window is the error list before its widgets are read.
        auto *lista = qobject_cast<frmErroresComp *>(w);
        ASSERT_TRUE(lista);
        titulo = lista->windowTitle();
        for (int i = 0; i < 3; ++i)
            cabeceras << lista->lstErr->headerItem()->text(i);
        for (int i = 0; i < lista->lstErr->topLevelItemCount(); ++i) {
            QTreeWidgetItem *f = lista->lstErr->topLevelItem(i);
            filas << f->text(0) + u'|' + f->text(1) + u'|' + f->text(2);
        }
        EXPECT_EQ(lista->lstErr->columnCount(), 3);
        // 10380 x 5025 twips, the list and the button where they were drawn.
        EXPECT_EQ(lista->size(), QSize(692, 335));
        EXPECT_EQ(lista->lstErr->geometry(), QRect(7, 7, 680, 288));
        // QRect's right and bottom are inclusive: the list spans 7 to 7 + 680 - 1 = 686, so the
        // button ends flush with it.
        EXPECT_EQ(lista->cmdOk->geometry().bottomRight(), QPoint(686, 330));
        EXPECT_EQ(lista->cmdOk->height(), 30);
        QTest::keyClick(lista->cmdOk, Qt::Key_Space);
    });
    frmErroresComp lista;
    // Set before InitForm, which opens the list and returns only after it closes; the batch title
    // and the logged rows are expected in this mode.
    lista.gBatch = true;
    lista.InitForm(QString(), QString(), nullptr);
    EXPECT_EQ(titulo, u"Errores - Validación Total de Items");
    EXPECT_EQ(cabeceras, (QStringList{QStringLiteral("Nº Item"), QStringLiteral("Causante"),
                                      QStringLiteral("Descripción")}));
    EXPECT_EQ(filas,
              (QStringList{
                  QStringLiteral("0002|Validación NOX|Destinación no parametrizada en NOX."),
                  QStringLiteral("0003|Liquidación Manual [LMan]|Requiere liquidación manual")}));
    EXPECT_FALSE(QFile::exists(Constantes::gArchivoBatchLog));
}

// The list opens centred on the screen, also when the window that called it stands elsewhere
// (the broker moved it aside). Placed before it shows, it is centred without its frame, which
// the platform adds round it.
TEST_P(frmBatchTest, TheRunsListIsCentredOnTheScreenWhereverItsCallerStands)
{
    BCompartido::GrabaErrorLog(QStringLiteral("0003"), QStringLiteral("Liquidación Manual [LMan]"),
                               QStringLiteral("58"), QStringLiteral("Requiere liquidación manual"));
    QDialog llamador;
    // A small window near the top left corner, so that a list centred on its caller would stand
    // clearly away from the screen's middle.
    llamador.setGeometry(40, 60, 400, 300);
    llamador.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&llamador));
    // A default QRect is invalid, so it still tells afterwards whether the callback ever ran.
    QRect marco;
    QSize tamano;
    QRect area;
    WhenModal alAbrir([&](QWidget *w) {
        marco = w->frameGeometry();
        tamano = w->size();
        area = w->screen()->availableGeometry();
        QTest::keyClick(qobject_cast<frmErroresComp *>(w)->cmdOk, Qt::Key_Space);
    });
    frmErroresComp lista;
    lista.gBatch = true;
    lista.InitForm(QString(), QString(), &llamador);
    ASSERT_TRUE(marco.isValid()) << "the list never opened";
    // The allowance is what the frame adds to the content, plus one pixel for rounding. Content of
    // 692 x 335 in a frame of 694 x 365 would allow 3 pixels across and 31 down, enough for the
    // shift caused by centring without the frame.
    const QSize holgura = marco.size() - tamano + QSize(1, 1);
    const QPoint desvio = marco.center() - area.center();
    EXPECT_TRUE(std::abs(desvio.x()) <= holgura.width() &&
                std::abs(desvio.y()) <= holgura.height())
        << "the list stands " << desvio.x() << "," << desvio.y() << " px off the middle, at "
        << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
    EXPECT_FALSE(llamador.isVisible()) << "the caller closes with the list";
}

} // namespace
