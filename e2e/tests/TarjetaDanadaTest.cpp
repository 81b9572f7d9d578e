// A card file in the reader that is no card (past its size, empty, random, cut in half): F2 and
// "Cambio de Clave Tarjeta" tell it in the card's own box, as a wrong PIN is told; the sign-in
// or the change of PIN fails, and the program, its session and its work go on.
#include "ArchivoAcotado.h"
#include "ProgramaEnMarcha.h"
#include "QuorTrjChipM.h"

#include <QFile>
#include <QRandomGenerator>

#include <functional>

namespace {

class TarjetaDanadaTest : public ProgramaEnMarcha
{
protected:
    struct Danio
    {
        const char *caso;
        std::function<QByteArray(const QByteArray &genuina)> contenido;
        const char *dice; // in the box
    };
    static QList<Danio> danios()
    {
        return {
            {"past its size",
             [](const QByteArray &genuina) {
                 return genuina + QByteArray(ArchivoAcotado::MaxClavesPem + 1 - genuina.size(), '\n');
             },
             "262144"},
            {"empty", [](const QByteArray &) { return QByteArray(); }, "dañada"},
            {"random",
             [](const QByteArray &) {
                 QByteArray azar(4096, Qt::Uninitialized);
                 QRandomGenerator generador(147);
                 for (char &b : azar)
                     b = char(generador.bounded(256));
                 return azar;
             },
             "dañada"},
            {"cut in half",
             [](const QByteArray &genuina) { return genuina.left(genuina.size() / 2); }, "dañada"},
        };
    }

    QString tarjeta() const { return QuorTrjChipM::RutaTarjeta(); }
    QByteArray genuina() const
    {
        QFile f(QStringLiteral(VELNA_SIM_DATA "/tarjeta_prueba.pem"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void danaTarjeta(const Danio &d)
    {
        QFile f(tarjeta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes = d.contenido(genuina());
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The one box the card showed: its own, naming the card file.
    void unaCajaDeLaTarjeta(const Danio &d)
    {
        const QList<Dialogs::MessageBox> cajas = m_dialogs->messages();
        ASSERT_EQ(cajas.size(), 1) << vistos();
        EXPECT_EQ(cajas[0].title, u"Tarjeta");
        EXPECT_TRUE(cajas[0].text.contains(tarjeta()) &&
                    cajas[0].text.contains(QString::fromUtf8(d.dice)))
            << cajas[0].text.toStdString();
        EXPECT_TRUE(m_dialogs->errorWindows().isEmpty()) << "no fatal error";
        EXPECT_TRUE(FMain::Carga().isVisible()) << "the program goes on";
    }
    QAction *accion(const char *nombre)
    {
        return MainMenu::Accion(*FMain::Carga().menuBar(), QString::fromLatin1(nombre));
    }
};
ZEL_DB_TEST_SUITE(TarjetaDanadaTest);

// F2 with a card file that is no card: the card's box, no sign-in, and F2 works again once the
// broker puts the genuine card back.
TEST_P(TarjetaDanadaTest, F2WithADamagedCardFailsTheSignInWithABox)
{
    for (const Danio &d : danios()) {
        SCOPED_TRACE(d.caso);
        danaTarjeta(d);
        m_dialogs->clear();
        EXPECT_EQ(endsWith([this] { tecla(Qt::Key_F2); }), std::nullopt) << "the program ended";
        unaCajaDeLaTarjeta(d);
        EXPECT_TRUE(Inicio::gCuit.isEmpty());
        EXPECT_FALSE(accion("MnuIng")->isEnabled()) << "not signed in";
        EXPECT_TRUE(accion("MnuConex")->isEnabled()) << "F2 is there again";
    }
    ASSERT_TRUE(QFile::remove(tarjeta()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELNA_SIM_DATA "/tarjeta_prueba.pem"), tarjeta()));
    ingresa();
    EXPECT_TRUE(accion("MnuIng")->isEnabled()) << "signed in: " << vistos();
}

// "Cambio de Clave Tarjeta" while signed in, the card file damaged meanwhile: the card's box,
// the card file as it was, and the session as it was.
TEST_P(TarjetaDanadaTest, TheChangeOfPinWithADamagedCardKeepsTheSession)
{
    ingresa();
    ASSERT_TRUE(accion("MnuIng")->isEnabled()) << "signed in: " << vistos();
    const QString cuit = Inicio::gCuit, usuario = Inicio::gIdUsuario;
    ASSERT_FALSE(cuit.isEmpty());
    for (const Danio &d : danios()) {
        SCOPED_TRACE(d.caso);
        danaTarjeta(d);
        QFile f(tarjeta());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        m_dialogs->clear();
        EXPECT_EQ(endsWith([] { ordenDelMenu("MnuClave"); }), std::nullopt)
            << "the program ended";
        unaCajaDeLaTarjeta(d);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes) << "the card file is left as it is";
        EXPECT_EQ(Inicio::gCuit, cuit);
        EXPECT_EQ(Inicio::gIdUsuario, usuario);
        EXPECT_EQ(Constantes::gAduana, u"001");
        EXPECT_TRUE(accion("MnuIng")->isEnabled()) << "still signed in";
    }
}

} // namespace
