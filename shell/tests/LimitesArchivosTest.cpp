// Every reader of a file from outside, fed a file past its limit and a genuine one padded to it.

#include "ArchivoAcotado.h"
#include "ClaveFiscal.h"
#include "ComponentFactory.h"
#include "ComponentRegistry.h"
#include "DbTest.h"
#include "Globals.h"
#include "HttpExchange.h"
#include "Inicio.h"
#include "InstanciaUnica.h"
#include "PaginasGuardadas.h"
#include "QuorTrjChipM.h"
#include "Registry.h"
#include "Resguardo.h"
#include "ShellTest.h"
#include "Vorn.h"
#include "ZelError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <functional>

// Named: the test files are compiled as one unit.
namespace LimitesArchivos {

constexpr int Espera = 60000;
const QString SiteKey = QStringLiteral(VELNA_SIM_DATA "/clave_fiscal_firma.pem");
const QString PublicKey = QStringLiteral(VELNA_SIM_DATA "/clave_fiscal_pub.pem");
const QString Pin = QStringLiteral("4321");

std::u16string_view units(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

QByteArray leeTodo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a reader made of a file: the text it told (box, error or log line) and, when it read the
// file through, what it read from it.
struct Resultado
{
    QString dicho;
    QString leido;
};

class LimitesArchivosTest : public DbTest
{
public: // the table's rows reach the fixture
    using DbTest::db;
    using DbTest::m_dialogs;
    using DbTest::tempPath;

    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        qputenv("ZEL_COMPONENTS", QFile::encodeName(tempPath(QStringLiteral("components.ini"))));
        qputenv("LACRUM_LOG", QFile::encodeName(tempPath(QStringLiteral("signlog.txt"))));
        QProcess regsvr;
        regsvr.start(QStringLiteral(REGSVR_PATH), {QStringLiteral(LACRUM_PATH)});
        ASSERT_TRUE(regsvr.waitForFinished(Espera));
        ASSERT_EQ(regsvr.exitCode(), 0) << regsvr.readAllStandardError().toStdString();
        db().Execute(QStringLiteral("INSERT INTO PRM (CPRMPARAM, CPRMVAL) VALUES ('NroInt', '7')"));
        m_configuracion = leeTodo(Registry::settingsFilePath());
    }
    void TearDown() override
    {
        qunsetenv("ZEL_COMPONENTS");
        qunsetenv("LACRUM_LOG");
        m_scope.reset();
        DbTest::TearDown();
    }

    // What the database holds that a reader could store into or empty.
    std::string contenido()
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT CPRMPARAM, CPRMVAL FROM PRM ORDER BY CPRMPARAM"), rs);
        std::string texto;
        for (; !rs.eof(); rs.moveNext())
            texto +=
                rs.value(0).toText().toStdString() + '=' + rs.value(1).toText().toStdString() + ';';
        return texto;
    }

    // Runs the openssl tool; its standard output.
    QByteArray openssl(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(OPENSSL_TOOL), args);
        EXPECT_TRUE(p.waitForFinished(Espera));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }

    // A self-signed card as an issuer would personalise it: key under the PIN, then certificate.
    QByteArray tarjeta()
    {
        const QString key = tempPath(QStringLiteral("k.pem")),
                      cert = tempPath(QStringLiteral("c.pem"));
        openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                 QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-keyout"), key,
                 QStringLiteral("-passout"), QStringLiteral("pass:") + Pin, QStringLiteral("-subj"),
                 QStringLiteral("/CN=USR0001/serialNumber=20314567898/OU=T"),
                 QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-out"), cert});
        return leeTodo(key) + leeTodo(cert);
    }

    // The Base64 signature of the text with the key of the file, through the signing library;
    // empty when it did not sign.
    static QString firma(const QString &texto, const QString &clave)
    {
        const auto versign = Components::create<lacrum::Iversign>(lacrum::CLSID_versign);
        if (!versign)
            return QString();
        com::Bstr t(units(texto)), k(units(clave)), salida;
        if (versign->Sign(t.address(), k.address(), salida.address()) != com::S_OK)
            return QString();
        return QString::fromStdU16String(std::u16string(salida.view()));
    }

    // The query of the sign-in site's end page for a complete token signed with its key.
    static QString consulta()
    {
        const QString texto = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tokenZel><cuit>20314567898</cuit>"
            "<cuil>20111222334</cuil><tage>1</tage><tipoTarjeta>E</tipoTarjeta></tokenZel>");
        const auto enc = [](const QString &s) {
            return QString::fromLatin1(QUrl::toPercentEncoding(s));
        };
        return QStringLiteral("token=") + enc(QString::fromLatin1(texto.toLatin1().toBase64())) +
               QStringLiteral("&sign=") + enc(firma(texto, SiteKey));
    }

    QString avisos() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos.append(m.text);
        for (const Dialogs::ErrorWindow &e : m_dialogs->errorWindows())
            textos.append(e.shortDescription + u' ' + e.detail);
        return textos.join(u'\n');
    }

    std::optional<ShellScope> m_scope;
    QByteArray m_configuracion; // the settings file as the fixture left it
};
ZEL_DB_TEST_SUITE(LimitesArchivosTest);

using Fixture = LimitesArchivosTest;

struct Lector
{
    const char *nombre;
    qint64 limite;
    // Where the file lives (the reader finds it there, through its setting where it has one).
    std::function<QString(Fixture &)> ruta;
    // A genuine file of its kind, well under the limit.
    std::function<QByteArray(Fixture &)> genuino;
    // What is added to reach the limit: a byte that the format takes as nothing more.
    char relleno;
    // Reads the file as the program does.
    std::function<Resultado(Fixture &, const QString &ruta)> lee;
    // What the reader reads from the genuine file ("" when it takes only the file's size in).
    QString esperado;
};

// What Qt's warnings said while it lives.
class AvisosDeQt
{
public:
    AvisosDeQt()
    {
        s_texto.clear();
        m_anterior = qInstallMessageHandler(&AvisosDeQt::guarda);
    }
    ~AvisosDeQt() { qInstallMessageHandler(m_anterior); }
    QString texto() const { return s_texto; }

private:
    static void guarda(QtMsgType, const QMessageLogContext &, const QString &mensaje)
    {
        s_texto += mensaje + u'\n';
    }
    static inline QString s_texto;
    QtMessageHandler m_anterior;
};

Resultado deError(const std::function<QString()> &lectura)
{
    try {
        return {QString(), lectura()};
    } catch (const ZelError &e) {
        return {e.description(), QString()};
    }
}

// The genuine file at the front; the padding that brings it to its size.
void escribe(const QString &ruta, const QByteArray &genuino, char relleno, qint64 tamano)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_LE(genuino.size(), tamano);
    ASSERT_EQ(f.write(genuino), genuino.size());
    const QByteArray bloque(1 << 16, relleno);
    for (qint64 falta = tamano - genuino.size(); falta > 0;) {
        const qint64 n = std::min<qint64>(falta, bloque.size());
        ASSERT_EQ(f.write(bloque.constData(), n), n);
        falta -= n;
    }
}

const QList<Lector> &lectores()
{
    static const QList<Lector> tabla = {
        {"settings file", ArchivoAcotado::MaxConfiguracion,
         [](Fixture &) { return Registry::settingsFilePath(); },
         [](Fixture &t) { return t.m_configuracion; }, '\n',
         [](Fixture &t, const QString &) {
             const bool leido = !Registry::RegGetValor(Constantes::gAplicacion, "EXE").isEmpty();
             const bool escrito = Registry::RegSetValor(Constantes::gAplicacion, "Otra", "1");
             if (leido && escrito)
                 return Resultado{QString(), QStringLiteral("leído y escrito")};
             // The program does not start on settings it did not read.
             InstanciaUnica instancia;
             const std::optional<int> fin = endsWith([&] { Inicio::Main(instancia); });
             EXPECT_TRUE(fin && *fin != 0) << "a start on settings that were not read";
             return Resultado{t.avisos(),
                              leido || escrito ? QStringLiteral("a medias") : QString()};
         },
         "leído y escrito"},
        {"installation identifier", ArchivoAcotado::MaxConfiguracion,
         [](Fixture &t) { return t.tempPath("orlek.ini"); },
         [](Fixture &) { return QByteArray("[Orlek]\nIdInstalacion=ZEL-GENUINO\n"); }, '\n',
         [](Fixture &, const QString &ruta) {
             return deError([&] { return Vorn(ruta).IdInstalacion(); });
         },
         "ZEL-GENUINO"},
        {"component registry", qint64(com::ComponentRegistry::MaxFileBytes),
         [](Fixture &t) { return t.tempPath("components.ini"); },
         [](Fixture &t) { return leeTodo(t.tempPath("components.ini")); }, '\n',
         [](Fixture &, const QString &) {
             com::HRESULT hr = com::S_OK;
             QString avisos;
             {
                 const AvisosDeQt captura;
                 Components::create<lacrum::Iversign>(lacrum::CLSID_versign, &hr);
                 avisos = captura.texto();
             }
             return hr == com::S_OK ? Resultado{avisos, QStringLiteral("creado")}
                                    : Resultado{avisos, QString()};
         },
         "creado"},
        {"chip card", ArchivoAcotado::MaxClavesPem,
         [](Fixture &t) {
             const QString ruta = t.tempPath("tarjeta.pem");
             Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("Tarjeta"), ruta);
             return ruta;
         },
         [](Fixture &t) { return t.tarjeta(); }, '\n',
         [](Fixture &t, const QString &) {
             t.m_dialogs->answerInput(Pin);
             // A card file refused is told in the card's own box.
             QuorTrjChipM card;
             QString op = QStringLiteral("Conexion"), a, b, c, d, e;
             return card.Opera(op, a, b, c, d, e) ? Resultado{t.avisos(), card.cuit}
                                                  : Resultado{t.avisos(), QString()};
         },
         "20314567898"},
        {"public key of the sign-in site", ArchivoAcotado::MaxClavesPem,
         [](Fixture &t) { return t.tempPath("pubkey.pem"); },
         [](Fixture &) { return leeTodo(PublicKey); }, '\n',
         [](Fixture &t, const QString &ruta) {
             Inicio::gTipoTarjeta = QStringLiteral("T");
             ClaveFiscal::FinDeIngreso(Fixture::consulta(), ruta);
             return Resultado{t.avisos(), Inicio::gCuit};
         },
         "20314567898"},
        {"key the signing library signs with", 256 * 1024,
         [](Fixture &t) { return t.tempPath("firma.pem"); },
         [](Fixture &) { return leeTodo(SiteKey); }, '\n',
         [](Fixture &t, const QString &ruta) {
             if (!Fixture::firma(QStringLiteral("texto"), ruta).isEmpty())
                 return Resultado{QString(), QStringLiteral("firmado")};
             return Resultado{QString::fromUtf8(leeTodo(t.tempPath("signlog.txt"))), QString()};
         },
         "firmado"},
        {"certificates of the central system's authority", ArchivoAcotado::MaxCertificados,
         [](Fixture &t) { return t.tempPath("autoridad.pem"); },
         [](Fixture &t) {
             return t.openssl(
                 {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-noenc",
                  "-keyout", t.tempPath("autoridad.key"), "-subj", "/CN=autoridad", "-days", "30"});
         },
         '\n',
         [](Fixture &, const QString &ruta) {
             // A port where nothing listens: past the file, the connection fails.
             ZelSock::Endpoint lugar{true, QStringLiteral("127.0.0.1"), 1, "/x", "sd_x"};
             ZelSock::ExchangeOptions opciones;
             opciones.caFile = ruta;
             opciones.timeoutMs = 5000;
             try {
                 ZelSock::post(lugar, "[]", opciones);
             } catch (const ZelError &e) {
                 if (e.description().contains(ruta))
                     return Resultado{e.description(), QString()};
                 return Resultado{QString(), QStringLiteral("conectando")};
             }
             return Resultado{QString(), QStringLiteral("conectado")};
         },
         "conectando"},
        {"table file of a backup", ArchivoAcotado::MaxConjunto,
         [](Fixture &t) {
             QDir().mkpath(t.tempPath("extraidos"));
             return t.tempPath("extraidos/PRM");
         },
         [](Fixture &) { return QByteArray(); }, '\0',
         [](Fixture &t, const QString &ruta) {
             const bool hecho = Resguardo::RecuperarTablas(t.db(), {QStringLiteral("PRM")},
                                                           QFileInfo(ruta).absolutePath(), {});
             return Resultado{t.avisos(), hecho ? QStringLiteral("recuperado") : QString()};
         },
         ""},
        {"print file", ArchivoAcotado::MaxImpresion,
         [](Fixture &t) { return t.tempPath("Salida.imp"); },
         [](Fixture &) { return QByteArray(); }, '\0',
         [](Fixture &, const QString &ruta) {
             return deError([&] { return QString::number(PaginasGuardadas::Paginas(ruta)); });
         },
         ""},
    };
    return tabla;
}

// Past its limit, each file is refused unread with its name, its size and the limit, and nothing
// changes; padded to exactly its limit, a genuine file is read as usual. The large kinds are
// tried with sparse files: past the limit the reader must not even look.
TEST_P(LimitesArchivosTest, EveryFileFromOutsideIsReadOnlyWithinItsLimit)
{
    for (const Lector &l : lectores()) {
        SCOPED_TRACE(l.nombre);
        const QString ruta = l.ruta(*this);
        const QByteArray genuino = l.genuino(*this);
        const bool disperso = genuino.isEmpty();

        // Past the limit: one byte of padding more, or far more in a sparse file.
        const qint64 pasado = disperso ? l.limite * 4 : l.limite + 1;
        if (disperso) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(pasado));
        } else {
            escribe(ruta, genuino, l.relleno, pasado);
        }
        m_dialogs->clear();
        const std::string antes = contenido();
        const QByteArray huella = QCryptographicHash::hash(disperso ? QByteArray() : leeTodo(ruta),
                                                           QCryptographicHash::Sha256);
        const Resultado refusado = l.lee(*this, ruta);
        EXPECT_TRUE(refusado.leido.isEmpty()) << refusado.leido.toStdString();
        const QString tamano = QString::number(pasado), limite = QString::number(l.limite);
        EXPECT_TRUE(refusado.dicho.contains(tamano) && refusado.dicho.contains(limite))
            << "the size " << tamano.toStdString() << " and the limit " << limite.toStdString()
            << " in: " << refusado.dicho.toStdString();
        EXPECT_TRUE(refusado.dicho.contains(ruta)) << refusado.dicho.toStdString();
        EXPECT_EQ(contenido(), antes) << "nothing stored nor emptied";
        EXPECT_EQ(QFileInfo(ruta).size(), pasado) << "the file is left as it is";
        if (!disperso) {
            EXPECT_EQ(QCryptographicHash::hash(leeTodo(ruta), QCryptographicHash::Sha256), huella);
        }
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            EXPECT_FALSE(m.text.isEmpty());

        // At the limit: the genuine file, or a sparse file of the limit that the reader takes
        // in and finds no file of its kind.
        if (disperso) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(l.limite));
        } else {
            escribe(ruta, genuino, l.relleno, l.limite);
        }
        m_dialogs->clear();
        const Resultado leido = l.lee(*this, ruta);
        EXPECT_FALSE(leido.dicho.contains(QStringLiteral("%1 bytes").arg(l.limite)))
            << leido.dicho.toStdString();
        EXPECT_EQ(leido.leido, l.esperado) << leido.dicho.toStdString();
        EXPECT_EQ(contenido(), antes);

        // The genuine file back for the rows after it (the settings, the component registry).
        if (disperso)
            QFile::remove(ruta);
        else
            escribe(ruta, genuino, l.relleno, genuino.size());
    }
}

} // namespace LimitesArchivos
