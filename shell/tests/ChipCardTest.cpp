#include "Identificacion.h"

#include "ArchivoAcotado.h"
#include "Globals.h"
#include "LimiteDeArchivo.h"
#include "QuorTrjChipM.h"
#include "Registry.h"
#include "ShellTest.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

const QString Pin = QStringLiteral("4321");

// A software card made with the openssl tool, as a card issuer would personalise it.
class ChipCardTest : public ZelTest
{
public: // the table of damaged cards prepares the fixture from outside
    void SetUp() override
    {
        ZelTest::SetUp();
        m_scope.emplace();
        m_tarjeta = tempPath(QStringLiteral("tarjeta.pem"));
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("Tarjeta"), m_tarjeta);
        Constantes::gConTarjeta = true;
    }
    void TearDown() override
    {
        m_scope.reset();
        ZelTest::TearDown();
    }

    // Personalised on a fixed day, 15/03/2024, which the card gives back as its first datum.
    void creaTarjeta(const QString &ruta, const QString &subject, const QString &pin = Pin,
                     bool cifrada = true)
    {
        const QString key = tempPath(QStringLiteral("k.pem")), cert = tempPath(QStringLiteral("c.pem")),
                      pedido = tempPath(QStringLiteral("r.csr")),
                      config = tempPath(QStringLiteral("ca.cnf")),
                      indice = tempPath(QStringLiteral("index.txt")),
                      serie = tempPath(QStringLiteral("serial"));
        const auto escribe = [](const QString &archivo, const QByteArray &texto) {
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(texto);
        };
        escribe(indice, QByteArray());
        escribe(serie, "1A2B\n");
        escribe(config, "[ca]\ndefault_ca = emisor\n[emisor]\ndatabase = " +
                            QFile::encodeName(indice) + "\nserial = " + QFile::encodeName(serie) +
                            "\nnew_certs_dir = " + QFile::encodeName(m_dir.path()) +
                            "\ndefault_md = sha256\npolicy = libre\nunique_subject = no\n"
                            "[libre]\n");
        const QStringList clave = cifrada ? QStringList{QStringLiteral("-passout"),
                                                        QStringLiteral("pass:") + pin}
                                          : QStringList{QStringLiteral("-noenc")};
        const QStringList claveDada =
            cifrada ? QStringList{QStringLiteral("-passin"), QStringLiteral("pass:") + pin}
                    : QStringList();
        const QList<QStringList> pasos = {
            QStringList{QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"),
                        QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                        QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-keyout"), key,
                        QStringLiteral("-subj"), subject, QStringLiteral("-out"), pedido} +
                clave,
            QStringList{QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-config"),
                        config, QStringLiteral("-selfsign"), QStringLiteral("-keyfile"), key,
                        QStringLiteral("-in"), pedido, QStringLiteral("-startdate"),
                        QStringLiteral("20240315103000Z"), QStringLiteral("-enddate"),
                        QStringLiteral("20340315103000Z"), QStringLiteral("-preserveDN"),
                        QStringLiteral("-notext"), QStringLiteral("-out"), cert} +
                claveDada,
        };
        for (const QStringList &args : pasos) {
            QProcess openssl;
            openssl.start(QStringLiteral(OPENSSL_TOOL), args);
            ASSERT_TRUE(openssl.waitForFinished(60000));
            ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        }
        QFile out(ruta), k(key), c(cert);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && k.open(QIODevice::ReadOnly) &&
                    c.open(QIODevice::ReadOnly));
        out.write(k.readAll() + c.readAll());
    }
    void creaTarjeta() { creaTarjeta(m_tarjeta, QStringLiteral("/CN=USR0001/serialNumber=20314567898/OU=T")); }

    bool opera(const char *operacion, QString texto3 = QString(), QString texto4 = QString(),
               QString texto5 = QString(), bool claveFiscal = false)
    {
        QString op = QString::fromLatin1(operacion), texto2 = QStringLiteral("T"), texto6;
        return Identificacion::ConTarjetaOClaveFiscal(m_card, op, texto2, texto3, texto4, texto5,
                                                      texto6, claveFiscal, nullptr);
    }
    void valoresPrevios()
    {
        Inicio::gDescAgente = QStringLiteral("Nombre de antes");
        Inicio::gIdUsuario = QStringLiteral("antes-usuario");
        Inicio::gCuit = QStringLiteral("antes-cuit");
        Inicio::gTipoTarjeta = QStringLiteral("E");
        Inicio::gDatoTarjeta1 = QStringLiteral("antes-1");
        Inicio::gDatoTarjeta2 = QStringLiteral("antes-2");
    }
    QStringList valores() const
    {
        return {Inicio::gDescAgente, Inicio::gIdUsuario, Inicio::gCuit, Inicio::gTipoTarjeta,
                Inicio::gDatoTarjeta1, Inicio::gDatoTarjeta2};
    }
    QByteArray contenido(const QString &ruta) const
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::optional<ShellScope> m_scope;
    QuorTrjChipM m_card;
    QString m_tarjeta;
};

TEST_F(ChipCardTest, SignInWithTheRightPinTakesTheCardsValues)
{
    creaTarjeta();
    valoresPrevios();
    m_dialogs->answerInput(Pin);
    EXPECT_TRUE(opera("Conexion"));
    ASSERT_EQ(m_dialogs->shown().size(), 1);
    EXPECT_TRUE(m_dialogs->shown()[0].input.secret) << "the PIN is not shown as typed";
    EXPECT_EQ(Inicio::gIdUsuario, u"USR0001");
    EXPECT_EQ(Inicio::gCuit, u"20314567898");
    EXPECT_EQ(Inicio::gTipoTarjeta, u"T");
    EXPECT_EQ(Inicio::gDatoTarjeta1, u"15/03/2024");
    EXPECT_EQ(Inicio::gDatoTarjeta2, u"1A2B");
    EXPECT_EQ(Inicio::gDescAgente, u"Nombre de antes") << "the name never comes back from the card";
    EXPECT_EQ(m_card.apellnom, u"Nombre de antes") << "but it goes to the card";
}

TEST_F(ChipCardTest, AFailedCardOperationLeavesEveryValueAsItWas)
{
    const struct
    {
        const char *caso;
        bool conTarjeta;
        std::optional<QString> pin; // nullopt: the prompt is cancelled
        const char *mensaje;        // the card's own message; nullptr: none
    } cases[] = {
        {"wrong PIN", true, QStringLiteral("0000"), "PIN incorrecto."},
        {"PIN prompt cancelled", true, std::nullopt, nullptr},
        {"no card in the reader", false, Pin, "No hay una tarjeta en el lector"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        QFile::remove(m_tarjeta);
        if (c.conTarjeta)
            creaTarjeta();
        valoresPrevios();
        const QStringList antes = valores();
        m_dialogs->clear();
        if (c.conTarjeta)
            m_dialogs->answerInput(c.pin);
        EXPECT_FALSE(opera("Conexion"));
        EXPECT_EQ(valores(), antes);
        const auto messages = m_dialogs->messages();
        EXPECT_EQ(messages.size(), c.mensaje ? 1 : 0);
        if (c.mensaje && !messages.isEmpty()) {
            EXPECT_TRUE(messages[0].text.startsWith(QString::fromUtf8(c.mensaje)))
                << messages[0].text.toStdString();
        }
    }
}

// A card file is the broker's to replace: one that is no card fails each operation with the
// card's own box, as a wrong PIN does, never the end of the program; the values stay as they
// were and the file as it is.
TEST_F(ChipCardTest, ACardThatIsNotACardFailsWithTheCardsOwnBox)
{
    const auto escribe = [](const QString &ruta, const QByteArray &bytes) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const struct
    {
        const char *caso;
        std::function<void(ChipCardTest &)> prepara;
        const char *dice; // in the box
        // "Hist", the official number recorded after a registration, reads the certificate
        // alone.
        QStringList operaciones = {"Conexion", "ChkPass", "ALTO", "Hist"};
    } cases[] = {
        {"key without PIN",
         [](ChipCardTest &t) {
             t.creaTarjeta(t.m_tarjeta, QStringLiteral("/CN=U/serialNumber=20314567898/OU=T"),
                           Pin, false);
         },
         "su clave no está protegida por un PIN", {"Conexion", "ChkPass", "ALTO"}},
        {"no certificate",
         [&](ChipCardTest &t) {
             escribe(t.m_tarjeta, "-----BEGIN ENCRYPTED PRIVATE KEY-----\nAAAA\n-----END "
                                  "ENCRYPTED PRIVATE KEY-----\n");
         },
         "no tiene certificado"},
        // Only the sign-in takes the CUIT from the card.
        {"certificate without CUIT",
         [](ChipCardTest &t) { t.creaTarjeta(t.m_tarjeta, QStringLiteral("/CN=USR0001/OU=T")); },
         "le faltan la CUIT", {"Conexion"}},
        {"empty", [&](ChipCardTest &t) { escribe(t.m_tarjeta, QByteArray()); },
         "no tiene certificado"},
        {"cut in half",
         [&](ChipCardTest &t) {
             t.creaTarjeta();
             const QByteArray entera = t.contenido(t.m_tarjeta);
             escribe(t.m_tarjeta, entera.left(entera.size() / 2));
         },
         "dañada"},
        {"past its size",
         [&](ChipCardTest &t) {
             t.creaTarjeta();
             const QByteArray entera = t.contenido(t.m_tarjeta);
             escribe(t.m_tarjeta,
                     entera + QByteArray(ArchivoAcotado::MaxClavesPem + 1 - entera.size(), '\n'));
         },
         "262144"},
    };
    for (const auto &c : cases) {
        for (const QString &operacion : c.operaciones) {
            SCOPED_TRACE(std::string(c.caso) + ", " + operacion.toStdString());
            QFile::remove(m_tarjeta);
            c.prepara(*this);
            const QByteArray archivo = contenido(m_tarjeta);
            valoresPrevios();
            const QStringList antes = valores();
            m_dialogs->clear();
            // Every PIN the operation could ask for: the current one and the new one twice.
            for (int i = 0; i < 3; ++i)
                m_dialogs->answerInput(Pin);
            std::optional<int> fin;
            bool hecho = true;
            fin = endsWith(
                [&] { hecho = opera(operacion.toLatin1().constData(), QStringLiteral("USR0001")); });
            EXPECT_EQ(fin, std::nullopt) << "the program ended";
            EXPECT_FALSE(hecho);
            EXPECT_TRUE(m_dialogs->errorWindows().isEmpty());
            const auto cajas = m_dialogs->messages();
            ASSERT_EQ(cajas.size(), 1);
            EXPECT_EQ(cajas[0].title, u"Tarjeta");
            EXPECT_EQ(cajas[0].icon, Dialogs::Icon::Exclamation);
            EXPECT_TRUE(cajas[0].text.contains(QString::fromUtf8(c.dice)) &&
                        cajas[0].text.contains(m_tarjeta))
                << cajas[0].text.toStdString();
            EXPECT_EQ(valores(), antes);
            EXPECT_EQ(contenido(m_tarjeta), archivo) << "the card file is left as it is";
        }
    }
}

TEST_F(ChipCardTest, TheChangeOfPinReplacesTheCardWholeOnlyWhenBothNewPinsAgree)
{
    creaTarjeta();
    const QByteArray original = contenido(m_tarjeta);

    for (const char *repetido : {"9999", ""}) {
        m_dialogs->answerInput(Pin);
        m_dialogs->answerInput(QStringLiteral("1111"));
        m_dialogs->answerInput(repetido[0] ? std::optional(QString::fromLatin1(repetido)) : std::nullopt);
        EXPECT_FALSE(opera("ChkPass")) << repetido;
        EXPECT_EQ(contenido(m_tarjeta), original) << repetido;
    }

    m_dialogs->clear();
    m_dialogs->answerInput(Pin);
    m_dialogs->answerInput(QStringLiteral("1111"));
    m_dialogs->answerInput(QStringLiteral("1111"));
    EXPECT_TRUE(opera("ChkPass"));
    EXPECT_FALSE(contenido(m_tarjeta).contains(original.left(200)));

    m_dialogs->answerInput(Pin);
    EXPECT_FALSE(opera("Conexion")) << "the old PIN no longer opens the card";
    m_dialogs->answerInput(QStringLiteral("1111"));
    EXPECT_TRUE(opera("Conexion"));
    EXPECT_EQ(Inicio::gCuit, u"20314567898") << "the card keeps its certificate";
}

// The card after a change of PIN is read with the limit of a card file: a new card that would
// pass it is not written, the card says so in its box, and the old PIN still opens it. Here the
// card's key came with shorter encryption parameters than the change writes, and the limit is
// lowered to the card's own size.
TEST_F(ChipCardTest, ANewCardPastTheLimitItIsReadWithIsNotWritten)
{
    creaTarjeta();
    const QByteArray entera = contenido(m_tarjeta);
    const qsizetype fin = entera.indexOf("-----END ENCRYPTED PRIVATE KEY-----\n");
    ASSERT_GT(fin, 0);
    const qsizetype corte = fin + qsizetype(qstrlen("-----END ENCRYPTED PRIVATE KEY-----\n"));
    const QString clave = tempPath(QStringLiteral("clave.pem")),
                  corta = tempPath(QStringLiteral("corta.pem"));
    {
        QFile f(clave);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(entera.left(corte));
    }
    QProcess openssl;
    openssl.start(QStringLiteral(OPENSSL_TOOL),
                  {QStringLiteral("pkcs8"), QStringLiteral("-topk8"), QStringLiteral("-in"), clave,
                   QStringLiteral("-passin"), QStringLiteral("pass:") + Pin, QStringLiteral("-v2"),
                   QStringLiteral("aes-256-cbc"), QStringLiteral("-v2prf"),
                   QStringLiteral("hmacWithSHA1"), QStringLiteral("-passout"),
                   QStringLiteral("pass:") + Pin, QStringLiteral("-out"), corta});
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    const QByteArray tarjeta = contenido(corta) + entera.mid(corte);
    {
        QFile f(m_tarjeta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tarjeta);
    }
    const ArchivoAcotado::Rebaja rebaja(ArchivoAcotado::MaxClavesPem, tarjeta.size());
    m_dialogs->answerInput(Pin);
    m_dialogs->answerInput(QStringLiteral("1111"));
    m_dialogs->answerInput(QStringLiteral("1111"));
    EXPECT_FALSE(opera("ChkPass"));
    const auto cajas = m_dialogs->messages();
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].text.contains(m_tarjeta) &&
                cajas[0].text.contains(QString::number(tarjeta.size())) &&
                cajas[0].text.contains(u"no se escribió"))
        << cajas[0].text.toStdString();
    EXPECT_EQ(contenido(m_tarjeta), tarjeta);
    m_dialogs->answerInput(Pin);
    EXPECT_TRUE(opera("Conexion")) << "the old PIN opens the card";
}

// A new card past a file size limit (ulimit -f, a quota) is not put in place cut short: the
// change of PIN fails naming the card, the old card stays whole beside nothing else, and the
// old PIN still opens it.
TEST_F(ChipCardTest, AChangeOfPinPastAFileSizeLimitKeepsTheOldCard)
{
    creaTarjeta();
    const QByteArray original = contenido(m_tarjeta);
    const QStringList antes = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
    m_dialogs->answerInput(Pin);
    m_dialogs->answerInput(QStringLiteral("1111"));
    m_dialogs->answerInput(QStringLiteral("1111"));
    {
        const LimiteDeArchivo limite(rlim_t(original.size() / 2));
        ASSERT_TRUE(limite);
        EXPECT_FALSE(opera("ChkPass"));
    }
    const auto cajas = m_dialogs->messages();
    ASSERT_FALSE(cajas.isEmpty());
    EXPECT_TRUE(cajas.last().text.contains(
        QStringLiteral("No se puede escribir la tarjeta %1: el archivo pasa del tamaño que el "
                       "sistema permite.")
            .arg(m_tarjeta)))
        << cajas.last().text.toStdString();
    EXPECT_EQ(contenido(m_tarjeta), original);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden), antes);
    m_dialogs->answerInput(Pin);
    EXPECT_TRUE(opera("Conexion")) << "the old PIN opens the card";
}

TEST_F(ChipCardTest, OfficialNumbersAreRecordedOnTheCardOfTheDeclarant)
{
    creaTarjeta();
    Inicio::gCuit = QStringLiteral("20314567898");
    EXPECT_TRUE(opera("Hist", QStringLiteral("USR0001"), QStringLiteral("24001IC04000042X"),
                      QStringLiteral("05/03/2024")));
    EXPECT_TRUE(opera("Hist", QStringLiteral("USR0001"), QStringLiteral("24001IC04000043Y"),
                      QStringLiteral("06/03/2024")));
    EXPECT_EQ(contenido(m_tarjeta + QStringLiteral(".hist")),
              "05/03/2024|24001IC04000042X|USR0001\n06/03/2024|24001IC04000043Y|USR0001\n");
    EXPECT_FALSE(QFile::permissions(m_tarjeta + QStringLiteral(".hist")) &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        << "the official numbers are for the card's owner only";
    EXPECT_TRUE(m_dialogs->shown().isEmpty()) << "recording asks nothing";

    Inicio::gCuit = QStringLiteral("27287654321");
    EXPECT_FALSE(opera("Hist", QStringLiteral("U"), QStringLiteral("N"), QStringLiteral("D")));
    EXPECT_EQ(contenido(m_tarjeta + QStringLiteral(".hist")).count('\n'), 2);
}

// The filing of a post-shipment asks the card: the PIN, and the card of the signed-in
// declarant and user.
TEST_F(ChipCardTest, TheFilingAsksThePinOfTheDeclarantsOwnCard)
{
    creaTarjeta();
    const struct
    {
        const char *caso;
        const char *pin; // nullptr: the broker gives none
        const char *cuit, *usuario;
        bool autoriza;
    } casos[] = {
        {"the card of the user", "PIN", "20314567898", "USR0001", true},
        {"a wrong PIN", "0000", "20314567898", "USR0001", false},
        {"no PIN", nullptr, "20314567898", "USR0001", false},
        {"another declarant's card", "PIN", "27287654321", "USR0001", false},
        {"another user's card", "PIN", "20314567898", "USR0002", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        m_dialogs->clear();
        Inicio::gCuit = QString::fromLatin1(c.cuit);
        if (c.pin)
            m_dialogs->answerInput(qstrcmp(c.pin, "PIN") == 0 ? Pin : QString::fromLatin1(c.pin));
        else
            m_dialogs->answerInput(QString());
        EXPECT_EQ(opera("ALTO", QString::fromLatin1(c.usuario)), c.autoriza);
        const bool otra = QString::fromLatin1(c.caso).startsWith(u"another");
        EXPECT_EQ(!m_dialogs->messages().isEmpty() &&
                      m_dialogs->messages().last().text.contains(u"no es la del usuario"),
                  otra)
            << "a card of another is told";
    }
}

TEST_F(ChipCardTest, WithoutCardModeAndWithoutTheFlagNothingIsDone)
{
    Constantes::gConTarjeta = false;
    valoresPrevios();
    const QStringList antes = valores();
    EXPECT_TRUE(opera("Hist", QStringLiteral("U"), QStringLiteral("N"), QStringLiteral("D")));
    EXPECT_EQ(valores(), antes);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_FALSE(QFile::exists(m_tarjeta + QStringLiteral(".hist")));
}

} // namespace
