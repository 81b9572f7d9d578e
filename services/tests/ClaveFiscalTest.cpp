/*
 * Signs small XML tokens with the simulator's site key, passes them to ClaveFiscal as the query of
 * an end page, and checks the sign-in globals and message boxes that result. A good token fills
 * the Inicio and Constantes values; a bad one shows one box and leaves them as SetUp set them.
 * Other tests use TokenWebZel directly to see when a signature answer is kept, classify page
 * addresses, and read the start and end pages from table URLZEL. The signing tests need the
 * registry file that registra() fills, so SetUp points the environment at it first.
 */
#include "ClaveFiscal.h"

#include "ComponentFactory.h"
#include "DbTest.h"
#include "Globals.h"
#include "MigrationFiles.h"
#include "Registry.h"
#include "SchemaUpgrade.h"
#include "ScopedEnv.h"
#include "TokenWebZel.h"
#include "ZelError.h"

#include <QFile>
#include <QProcess>
#include <QUrl>

#include <algorithm>

namespace {

const QString SiteKey = QStringLiteral(VELNA_SIM_DATA "/clave_fiscal_firma.pem");
const QString PublicKey = QStringLiteral(VELNA_SIM_DATA "/clave_fiscal_pub.pem");
// Expected when the signature check answers no. The tests compare the whole text, so a change of
// wording in the program has to be repeated here.
const QString FirmaMala = QStringLiteral("Se Produjo un Error con la firma y no se pudo realizar "
                                         "la conexion. Intente nuevamente en unos minutos.");
// Expected when the sign-in fails for another reason: a parameter missing from the query, a signed
// token that cannot be used, or no signing library.
const QString ErrorGeneral = QStringLiteral("Se Produjo un Error y no se pudo realizar la conexion. "
                                            "Intente nuevamente en unos minutos.");

// The view borrows the string's buffer and counts 16-bit units, so the QString must outlive it and
// stay unchanged meanwhile.
std::u16string_view units(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

// The elements go in unescaped, so the caller supplies well-formed XML.
QString tokenXml(const QString &elementos)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tokenZel>") + elementos +
           QStringLiteral("</tokenZel>");
}

// The cuit and cuil differ, so a mix-up of the two shows, and card type E differs from the T that
// SetUp leaves in gTipoTarjeta.
const QString Completo = QStringLiteral("<cuit>20314567898</cuit><cuil>20111222334</cuil>"
                                        "<tage>1</tage><tipoTarjeta>E</tipoTarjeta>");

// The signing library registered in a component registry of the test's own, as `make run`
// registers it; tokens signed with the authentication site's key through it.
class ClaveFiscalTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        qputenv("ZEL_COMPONENTS", QFile::encodeName(tempPath(QStringLiteral("components.ini"))));
        qputenv("LACRUM_LOG", QFile::encodeName(tempPath(QStringLiteral("signlog.txt"))));
        // Comes after qputenv because the child process inherits the environment. A failed ASSERT
        // inside only leaves registra(), but googletest then skips the test body.
        registra();
        resetGlobals();
        // Set after the reset. A value that is not empty lets expectNadaFijado tell "left alone"
        // from "cleared".
        Inicio::gTipoTarjeta = QStringLiteral("T");
    }
    void TearDown() override
    {
        qunsetenv("ZEL_COMPONENTS");
        qunsetenv("LACRUM_LOG");
        ZelTest::TearDown();
    }
    // Returns void because the ASSERT macros need it. A program that does not start, or runs past
    // 30 seconds, fails at the wait, before its exit code is read.
    static void registra()
    {
        QProcess regsvr;
        regsvr.start(QStringLiteral(REGSVR_PATH), {QStringLiteral(LACRUM_PATH)});
        ASSERT_TRUE(regsvr.waitForFinished(30000));
        ASSERT_EQ(regsvr.exitCode(), 0) << regsvr.readAllStandardError().toStdString();
    }

    // The Base64 signature of the text's ANSI bytes with the site's key.
    static QString firma(const QString &texto, const QString &clave = SiteKey)
    {
        const auto versign = Components::create<lacrum::Iversign>(lacrum::CLSID_versign);
        EXPECT_TRUE(versign);
        // ASSERT cannot be used in a function that returns a value, so the null component is
        // reported above and an empty signature is returned instead of calling through it.
        if (!versign)
            return {};
        com::Bstr t(units(texto)), k(units(clave)), salida;
        EXPECT_EQ(versign->Sign(t.address(), k.address(), salida.address()), com::S_OK);
        return QString::fromStdU16String(std::u16string(salida.view()));
    }
    static QString base64(const QString &texto) { return QString::fromLatin1(texto.toLatin1().toBase64()); }
    // Base64 can hold +, / and =; they become %2B, %2F and %3D and cannot be confused with the
    // query's own separators.
    static QString enc(const QString &texto)
    {
        return QString::fromLatin1(QUrl::toPercentEncoding(texto));
    }
    // The query of the end page as the site builds it.
    static QString consulta(const QString &texto, const QString &sign)
    {
        return QStringLiteral("token=") + enc(base64(texto)) + QStringLiteral("&sign=") + enc(sign);
    }

    // Compares with the state SetUp left, so it holds only while no earlier sign-in in the same
    // test has succeeded.
    void expectNadaFijado(const char *caso)
    {
        SCOPED_TRACE(caso);
        EXPECT_TRUE(Inicio::gIdUsuario.isEmpty());
        EXPECT_TRUE(Inicio::gCuit.isEmpty());
        EXPECT_EQ(Inicio::gTipoTarjeta, u"T");
        EXPECT_TRUE(Constantes::gTipoAgente.isEmpty());
    }
};

TEST_F(ClaveFiscalTest, AValidTokenSetsTheSignInValuesInTheirOrder)
{
    const QString texto = tokenXml(Completo);
    ClaveFiscal::FinDeIngreso(consulta(texto, firma(texto)), PublicKey);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_EQ(Inicio::gCuit, u"20314567898");
    EXPECT_EQ(Constantes::gTipoAgente, u"1");
    EXPECT_EQ(Inicio::gTipoTarjeta, u"E") << "the token's card type replaces the menu's";
    // The parts in order: LDAP, cuil 20111222334, tage 1, card type E, cuit 20314567898. The E
    // shows that the token's card type is used here too, not the menu's T.
    EXPECT_EQ(Inicio::gIdUsuario, u"LDAP201112223341E20314567898");
}

TEST_F(ClaveFiscalTest, EveryBadEndPageShowsItsBoxAndSetsNothing)
{
    const QString bueno = tokenXml(Completo);
    // Used twice: its signature is the wrong one for the complete token, and with its own
    // signature it is a correctly signed token that lacks only the cuil.
    const QString sinCuil = tokenXml(QStringLiteral("<cuit>20314567898</cuit><tage>1</tage>"
                                                    "<tipoTarjeta>T</tipoTarjeta>"));
    // Signed correctly below, so the failure comes from the content and not from the signature.
    const QString noXml = QStringLiteral("cuit=20314567898");
    // The expected box separates two kinds of failure: an empty token still counts as a bad
    // signature, while a missing token or sign parameter gives the general error.
    const struct
    {
        const char *caso;
        QString consulta;
        QString clave;
        QString caja;
    } cases[] = {
        {"extra parameter after the signature",
         consulta(bueno, firma(bueno)) + QStringLiteral("&otro=1"), PublicKey, FirmaMala},
        {"token that is not Base64",
         QStringLiteral("token=%%%no-es-base64&sign=") + enc(firma(bueno)), PublicKey, FirmaMala},
        {"empty token", QStringLiteral("token=&sign=") + enc(firma(bueno)), PublicKey, FirmaMala},
        {"signature of another text", consulta(bueno, firma(sinCuil)), PublicKey, FirmaMala},
        {"signature that is not Base64", consulta(bueno, QStringLiteral("***")), PublicKey,
         FirmaMala},
        {"another site's key", consulta(bueno, firma(bueno)),
         QStringLiteral(VELNA_SIM_DATA "/orlek_usuarios.txt"), FirmaMala},
        {"no public key file", consulta(bueno, firma(bueno)), QStringLiteral("/no/existe.pem"),
         FirmaMala},
        {"a token without one of its elements", consulta(sinCuil, firma(sinCuil)), PublicKey,
         ErrorGeneral},
        {"a token that is not XML", consulta(noXml, firma(noXml)), PublicKey, ErrorGeneral},
        {"no signature parameter", QStringLiteral("token=") + enc(base64(bueno)), PublicKey,
         ErrorGeneral},
        {"no token parameter", QStringLiteral("sign=") + enc(firma(bueno)), PublicKey,
         ErrorGeneral},
    };
    for (const auto &c : cases) {
        // Boxes accumulate in m_dialogs; without this the count of one would hold only for the
        // first case.
        m_dialogs->clear();
        ClaveFiscal::FinDeIngreso(c.consulta, c.clave);
        ASSERT_EQ(m_dialogs->messages().size(), 1) << c.caso;
        EXPECT_EQ(m_dialogs->messages()[0].text, c.caja) << c.caso;
        EXPECT_EQ(m_dialogs->messages()[0].title, u"ZUR") << c.caso;
        expectNadaFijado(c.caso);
    }
}

TEST_F(ClaveFiscalTest, WithoutTheSigningLibraryTheConnectionFails)
{
    QFile::remove(tempPath(QStringLiteral("components.ini")));
    const QString texto = tokenXml(Completo);
    // The signature is a fixed piece of well-formed Base64, because firma() itself needs the
    // library that was just unregistered.
    ClaveFiscal::FinDeIngreso(consulta(texto, QStringLiteral("AAAA")), PublicKey);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, ErrorGeneral);
    expectNadaFijado("no library");
}

TEST_F(ClaveFiscalTest, AValidAnswerIsKeptAndAFalseOneChecksAgain)
{
    const QString texto = tokenXml(Completo);
    const QString clave = tempPath(QStringLiteral("pubkey.pem"));

    // One object serves the whole test, since what is checked is the answer it keeps between
    // calls.
    TokenWebZel token;
    token.setTokenBase64(base64(texto));
    token.setSignBase64(firma(texto));
    EXPECT_FALSE(token.FirmaValida(clave)) << "no key file yet";
    EXPECT_TRUE(token.CUIT().isEmpty()) << "nothing is read before the signature is valid";
    ASSERT_TRUE(QFile::copy(PublicKey, clave));
    EXPECT_TRUE(token.FirmaValida(clave)) << "a False answer checks again";
    EXPECT_EQ(token.CUIT(), u"20314567898");
    EXPECT_EQ(token.Cuil(), u"20111222334");
    // Neither the key nor the library is needed for the kept answer.
    QFile::remove(clave);
    QFile::remove(tempPath(QStringLiteral("components.ini")));
    EXPECT_TRUE(token.FirmaValida(clave));
}

TEST_F(ClaveFiscalTest, TheTokenIsReadAsWindowsAnsiText)
{
    // "ñ" in the Windows code page is one byte; the site signs those bytes.
    const QByteArray bytes = QByteArrayLiteral("<tokenZel><cuit>20314567898</cuit><cuil>1</cuil>"
                                               "<tage>\xf1</tage><tipoTarjeta>T</tipoTarjeta></tokenZel>");
    TokenWebZel token;
    // Encodes the raw bytes directly. The XML declares no encoding, and f1 followed by "<" is not
    // valid UTF-8, so reading the token as UTF-8 could not give the expected letter.
    token.setTokenBase64(QString::fromLatin1(bytes.toBase64()));
    token.setSignBase64(firma(QString::fromLatin1(bytes)));
    ASSERT_TRUE(token.FirmaValida(PublicKey));
    EXPECT_EQ(token.TipoAgente(), u"ñ");
}

// The end page is recognised by its path in upper or lower case, on another host and with more
// path after it, but not inside a query. The start page must match the whole address exactly:
// /t/login or an added ?x=1 makes it Otra.
TEST(ClaveFiscalPaginas, TheCompletedAddressSaysWhatTheWindowDoes)
{
    using P = ClaveFiscal::Pagina;
    const QString inicio = QStringLiteral("http://127.0.0.1:47800/clavefiscal/T/login");
    const struct
    {
        const char *direccion;
        P esperada;
    } cases[] = {
        {"http://127.0.0.1:47800/clavefiscal/fin?token=a&sign=b", P::Fin},
        {"HTTP://127.0.0.1:47800/CLAVEFISCAL/FIN", P::Fin},
        {"http://otro/x/clavefiscal/fin/mas?y", P::Fin},
        {"http://127.0.0.1:47800/clavefiscal/T/login?volver=/clavefiscal/fin", P::Otra},
        {"http://127.0.0.1:47800/clavefiscal/T/login", P::Inicio},
        {"http://127.0.0.1:47800/clavefiscal/t/login", P::Otra},
        {"http://127.0.0.1:47800/clavefiscal/T/login?x=1", P::Otra},
    };
    ClaveFiscal paginas;
    EXPECT_EQ(paginas.clasifica(QString::fromLatin1(cases[0].direccion)), P::Nada)
        << "no pages: not even the end page is known";
    paginas.setPaginas(inicio, QStringLiteral("/clavefiscal/fin"));
    for (const auto &c : cases)
        EXPECT_EQ(paginas.clasifica(QString::fromLatin1(c.direccion)), c.esperada) << c.direccion;
    // Without a start page the end page is still recognised, but any other address tried is Nada
    // instead of Otra.
    paginas.setPaginas(QString(), QStringLiteral("/clavefiscal/fin"));
    EXPECT_EQ(paginas.clasifica(QStringLiteral("http://x/clavefiscal/fin")), P::Fin);
    EXPECT_EQ(paginas.clasifica(QStringLiteral("http://x/otra")), P::Nada);

    // The query starts after the first question mark; a later one belongs to the value, so
    // "token=x?y" stays whole.
    EXPECT_EQ(ClaveFiscal::consulta(QStringLiteral("http://a/b?token=x?y&sign=z")),
              u"token=x?y&sign=z");
    EXPECT_EQ(ClaveFiscal::consulta(QStringLiteral("http://a/b")), u"");
    EXPECT_FALSE(ClaveFiscal::accesoDenegado(QStringLiteral("Ingrese su clave")));
    // Capitals matter: the lower-case phrase is not taken as a refusal, while the capitalised one
    // below comes back without its surrounding blanks and line breaks.
    EXPECT_FALSE(ClaveFiscal::accesoDenegado(QStringLiteral("acceso denegado al sistema")));
    EXPECT_EQ(ClaveFiscal::accesoDenegado(QStringLiteral("  \nAcceso Denegado al sistema. Clave.\n")),
              u"Acceso Denegado al sistema. Clave.");
}

class ClaveFiscalDbTest : public DbTest
{
};
ZEL_DB_TEST_SUITE(ClaveFiscalDbTest);

// The pages of a card type as the window reads them.
std::pair<QString, QString> paginasDe(const char *tipo)
{
    // ObtienePaginas takes no argument and reads the card type from this global, which keeps the
    // new value after the call.
    Inicio::gTipoTarjeta = QString::fromLatin1(tipo);
    ClaveFiscal paginas;
    paginas.ObtienePaginas();
    return {paginas.paginaInicio(), paginas.paginaFin()};
}

// A new database's sign-in pages are on this workstation's central system, wherever it
// listens, as the server rows are.
TEST_P(ClaveFiscalDbTest, ANewDatabaseHasThePagesOfBothCardTypesOnTheCentralSystem)
{
    const ScopedEnv sinEntorno("ZEL_VELNA", QByteArray());
    for (const char *direccion : {"", "127.0.0.1:48123"}) {
        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"),
                                          QString::fromLatin1(direccion)));
        const QString central =
            *direccion ? QString::fromLatin1(direccion) : QStringLiteral("127.0.0.1:47800");
        for (const char *tipo : {"T", "E"}) {
            SCOPED_TRACE(std::string(tipo) + " at " + central.toStdString());
            const auto [inicio, fin] = paginasDe(tipo);
            EXPECT_EQ(inicio, QStringLiteral("http://%1/clavefiscal/%2/login").arg(central, tipo));
            // The end page is a bare path without a host, so it is the same for both addresses and
            // both card types.
            EXPECT_EQ(fin, u"/clavefiscal/fin");
        }
    }
    // A card type without a row: no pages. A quote in it is only a value.
    const auto [inicio, fin] = paginasDe("X' OR 'a'='a");
    EXPECT_TRUE(inicio.isEmpty());
    EXPECT_TRUE(fin.isEmpty());

    ClaveFiscal paginas;
    db().Disconnect();
    try {
        paginas.ObtienePaginas();
        // Records a failure if nothing was thrown; otherwise the test would pass without reaching
        // the catch.
        FAIL() << "a closed database raises";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - FConexionLDAP.ObtienePaginas")) << e.source().toStdString();
    }
}

// Only a page whose host is the central system's name moves with the setting; a page an
// office set elsewhere stays where it points.
TEST_P(ClaveFiscalDbTest, OnlyAPageOnTheCentralSystemFollowsTheSetting)
{
    ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"),
                                      QStringLiteral("127.0.0.1:48123")));
    const struct
    {
        const char *fila;
        const char *pagina;
    } cases[] = {
        {"http://(velna)/clavefiscal/T/login", "http://127.0.0.1:48123/clavefiscal/T/login"},
        {"https://(VELNA)?x=1", "https://127.0.0.1:48123?x=1"},
        {"https://clave.example/T/login", "https://clave.example/T/login"},
        {"http://(VELNA).example/T/login", "http://(VELNA).example/T/login"},
        {"(VELNA)/T/login", "(VELNA)/T/login"},
    };
    for (const auto &c : cases) {
        // The same text goes into both columns, so one row checks the start page and the end page.
        db().Execute(QStringLiteral("UPDATE URLZEL SET curlpagini = ?, curlpagfin = ? "
                                    "WHERE curltiptrj = 'T'"),
                     {QString::fromLatin1(c.fila), QString::fromLatin1(c.fila)});
        const auto [inicio, fin] = paginasDe("T");
        EXPECT_EQ(inicio, QString::fromLatin1(c.pagina)) << c.fila;
        EXPECT_EQ(fin, QString::fromLatin1(c.pagina)) << c.fila;
    }
}

class ClaveFiscalUpgradeTest : public SchemaUpgradeFixture
{
};

INSTANTIATE_TEST_SUITE_P(Backends, ClaveFiscalUpgradeTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto &info) { return backendName(info).toStdString(); });

// A database created before the sign-in pages followed the central system: opened by this
// program, its pages as created follow the setting; one the office changed stays.
TEST_P(ClaveFiscalUpgradeTest, TheCreatedPagesOfAnEarlierDatabaseFollowTheCentralSystem)
{
    const qsizetype traslado =
        std::find_if(
            m_files.begin(), m_files.end(),
            [](const QString &f) { return f.endsWith(u"-fiscal-key-pages-central-system.sql"); }) -
        m_files.begin();
    // A search without a match gives the list's size, so this stops the test before it builds the
    // older database from every migration.
    ASSERT_LT(traslado, m_files.size());
    useNewDatabase();
    // Takes the files before the one found and leaves that one out, which gives the schema as it
    // stood before the pages moved.
    useMigrations(m_files.first(traslado));
    const QString propia = QStringLiteral("https://clave.example/E/login");
    {
        // The block ends the older connection before the same database is opened again.
        auto older = open();
        ASSERT_TRUE(older);
        older->Execute(QStringLiteral("UPDATE URLZEL SET curlpagini = ? WHERE curltiptrj = 'E'"),
                       {propia});
    }
    // Lifts the limit to the shortened list, so that the next open can apply the remaining
    // migrations.
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    setting("VELNA", QStringLiteral("127.0.0.1:48123"));
    Inicio::gDataBase = db.get();
    EXPECT_EQ(paginasDe("T").first, u"http://127.0.0.1:48123/clavefiscal/T/login");
    EXPECT_EQ(paginasDe("E").first, propia);
    // The global only borrows the pointer; it is cleared before db is destroyed at the end of the
    // test, so it cannot dangle.
    Inicio::gDataBase = nullptr;
}

} // namespace
