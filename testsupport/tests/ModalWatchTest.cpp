// The safety of the modal watches: a fault inside a window test costs that test, within
// seconds, with the window named; it never hangs the test binary.
#include "ModalWatch.h"
#include "WhenModal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A form left only by its "&Salir" button, as many of the program's are: Escape and the close
// box do nothing. "&Otra" opens a second one over it.
class Terca : public QDialog
{
public:
    explicit Terca(const QString &titulo, QWidget *parent = nullptr) : QDialog(parent)
    {
        setObjectName(QStringLiteral("Terca"));
        setWindowTitle(titulo);
        campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("campo"));
        auto *otra = new QPushButton(QStringLiteral("&Otra"), this);
        auto *salir = new QPushButton(QStringLiteral("&Salir"), this);
        salir->setAutoDefault(false);
        otra->setAutoDefault(false);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(campo);
        layout->addWidget(otra);
        layout->addWidget(salir);
        connect(salir, &QPushButton::clicked, this, [this] { done(Accepted); });
        connect(otra, &QPushButton::clicked, this, [this] {
            Terca segunda(QStringLiteral("Segunda ventana"), this);
            segunda.exec();
        });
        campo->setFocus();
    }

    void reject() override {}

    QLineEdit *campo = nullptr;
};

// --- Faults planted on purpose: run only as child processes of the cases further down.

bool plantado()
{
    return qEnvironmentVariableIsSet("ZEL_PLANTED_FAULT");
}

TEST(PlantedFault, AnAssertFailsInsideTheAct)
{
    if (!plantado())
        GTEST_SKIP() << "a planted fault; run by ModalWatchSafety";
    const WhenModal modal([](QWidget *w) {
        ASSERT_EQ(w->windowTitle(), u"otro título") << "planted";
        QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    });
    Terca(QStringLiteral("Ventana de prueba")).exec();
}

TEST(PlantedFault, AKeyClosesNothing)
{
    if (!plantado())
        GTEST_SKIP() << "a planted fault; run by ModalWatchSafety";
    const WhenModal modal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    Terca(QStringLiteral("Ventana de prueba")).exec();
}

TEST(PlantedFault, ASecondBoxTheActDidNotExpect)
{
    if (!plantado())
        GTEST_SKIP() << "a planted fault; run by ModalWatchSafety";
    const WhenModal modal([](QWidget *w) {
        QTest::keyClick(w, Qt::Key_O, Qt::AltModifier);
        QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    });
    Terca(QStringLiteral("Ventana de prueba")).exec();
}

TEST(PlantedFault, AWindowAfterTheActThatNobodyAnswers)
{
    if (!plantado())
        GTEST_SKIP() << "a planted fault; run by ModalWatchSafety";
    const WhenModal modal([](QWidget *w) { QTest::keyClick(w, Qt::Key_S, Qt::AltModifier); });
    Terca(QStringLiteral("Primera ventana")).exec();
    Terca(QStringLiteral("Ventana de prueba")).exec();
}

TEST(PlantedFault, AWindowNoWatchAnswers)
{
    if (!plantado())
        GTEST_SKIP() << "a planted fault; run by ModalWatchSafety";
    Terca(QStringLiteral("Ventana de prueba")).exec();
}

// --- The safety itself.

// Each planted fault runs in a child process: it must end failed, by the watch's own limit that
// its message names, naming the window that was left open with its title and the focused widget.
TEST(ModalWatchSafety, APlantedFaultFailsItsTestWithinSecondsNamingTheWindow)
{
    const struct
    {
        const char *prueba;
        const char *motivo;
        const char *ventana;
        const char *limite = nullptr; // ZEL_TEST_STUCK_SECONDS
    } casos[] = {
        {"AnAssertFailsInsideTheAct", "is still open after", "\"Ventana de prueba\""},
        {"AKeyClosesNothing", "is still open after", "\"Ventana de prueba\""},
        {"ASecondBoxTheActDidNotExpect", "no watch answers", "\"Segunda ventana\""},
        {"AWindowAfterTheActThatNobodyAnswers", "no watch answers", "\"Ventana de prueba\""},
        // Nothing watches it: the last guard of the test main closes it.
        {"AWindowNoWatchAnswers", "modal windows closed now", "\"Ventana de prueba\"", "5"},
    };
    std::vector<std::unique_ptr<QProcess>> hijos;
    QElapsedTimer reloj;
    reloj.start();
    for (const auto &c : casos) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZEL_PLANTED_FAULT"), QStringLiteral("1"));
        if (c.limite)
            env.insert(QStringLiteral("ZEL_TEST_STUCK_SECONDS"), QString::fromLatin1(c.limite));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=PlantedFault.") + QString::fromLatin1(c.prueba)});
        hijos.push_back(std::move(p));
    }
    for (size_t i = 0; i < hijos.size(); ++i) {
        const auto &c = casos[i];
        QProcess &p = *hijos[i];
        SCOPED_TRACE(c.prueba);
        // Only a bound for a child that hangs: each fails by its own watch's limits, which a
        // loaded machine may take a while to start and run.
        const bool acabo = p.waitForFinished(int(std::max<qint64>(0, 180000 - reloj.elapsed())));
        if (!acabo) {
            p.kill();
            p.waitForFinished();
        }
        const QString salida = QString::fromUtf8(p.readAll());
        ASSERT_TRUE(acabo) << "still running after 180 s:\n" << salida.toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << salida.toStdString();
        EXPECT_EQ(p.exitCode(), 1) << "one failed test, not a stopped binary:\n"
                                   << salida.toStdString();
        EXPECT_TRUE(salida.contains(QStringLiteral("[  FAILED  ] PlantedFault.") +
                                    QString::fromLatin1(c.prueba)))
            << salida.toStdString();
        EXPECT_TRUE(salida.contains(QString::fromLatin1(c.motivo))) << salida.toStdString();
        EXPECT_TRUE(salida.contains(QStringLiteral("Terca ") + QString::fromUtf8(c.ventana)))
            << salida.toStdString();
        EXPECT_TRUE(salida.contains(QStringLiteral("focus on QLineEdit campo")))
            << salida.toStdString();
    }
}

// The act's keys reach the window: it runs only once the window is the active one, though the
// watch looks before the platform has activated it (the test sleeps past the watch's first
// look before the window comes up).
TEST(ModalWatchSafety, TheActWaitsUntilTheWindowIsActive)
{
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        SCOPED_TRACE(vuelta);
        bool activa = false;
        Terca t(QStringLiteral("Ventana de prueba"));
        {
            const WhenModal modal([&](QWidget *w) {
                activa = QApplication::activeWindow() == w;
                QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
            });
            QThread::msleep(20);
            EXPECT_EQ(t.exec(), QDialog::Accepted);
        }
        EXPECT_TRUE(activa);
    }
}

// A box the act opens and a watch of its own answers is no stray; that inner watch takes the
// box, not the window the outer act is still driving, though it looks before the box is up.
TEST(ModalWatchSafety, AWatchInsideTheActAnswersTheBoxOverTheWindow)
{
    QString interior;
    bool exterior = false;
    {
        const WhenModal modal([&](QWidget *w) {
            exterior = true;
            {
                const WhenModal segunda([&](QWidget *s) {
                    interior = s->windowTitle();
                    QTest::keyClick(s, Qt::Key_S, Qt::AltModifier);
                });
                QTest::qWait(50);
                // A mnemonic clicks its button a moment later, from the event loop.
                QTest::keyClick(w, Qt::Key_O, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !interior.isEmpty(); }));
            }
            EXPECT_TRUE(w->isActiveWindow());
            QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
        });
        EXPECT_EQ(Terca(QStringLiteral("Primera ventana")).exec(), QDialog::Accepted);
    }
    EXPECT_TRUE(exterior);
    EXPECT_EQ(interior, u"Segunda ventana");
}

// A form loaded once and shown again by another exec() at once (nothing runs in between) is
// the next watch's; the first one has let it go when it hid.
TEST(ModalWatchSafety, AFormShownAgainIsTheNextWatchs)
{
    Terca t(QStringLiteral("Ventana de prueba"));
    int primera = 0;
    int segunda = 0;
    const WhenModal uno([&](QWidget *w) {
        ++primera;
        QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    });
    EXPECT_EQ(t.exec(), QDialog::Accepted);
    {
        const WhenModal dos([&](QWidget *w) {
            ++segunda;
            QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
        });
        // A window closed by force ends its exec() rejected.
        EXPECT_EQ(t.exec(), QDialog::Accepted) << "answered, not closed by force";
    }
    EXPECT_EQ(primera, 1);
    EXPECT_EQ(segunda, 1);
}

// Closing by force ends the exec() of a form that refuses every other way out.
TEST(ModalWatchSafety, ForceCloseEndsTheExecOfAFormThatRefusesToClose)
{
    Terca t(QStringLiteral("Ventana de prueba"));
    QTimer::singleShot(0, &t, [&t] {
        QTest::keyClick(&t, Qt::Key_Escape);
        t.close();
        ASSERT_TRUE(t.isVisible()) << "the form should refuse";
        ModalSafety::forceClose(&t);
    });
    EXPECT_EQ(t.exec(), QDialog::Rejected);
    EXPECT_FALSE(t.isVisible());
}

} // namespace
