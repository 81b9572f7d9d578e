/*
 * Loads the library, makes the key files and wraps the interface calls for the other tests. The
 * library and the keys are function statics, set up at their first use and then shared by the
 * whole process; if either cannot be made the process aborts, since the tests could not go on.
 * SetUp points the library's registry and log at the test's own folder through environment
 * variables, so it has to run before the library is called. The helpers that return a value report
 * with EXPECT, because gtest's ASSERT needs a function that returns void.
 */
#include "LacrumTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <dlfcn.h>

#include <cstdlib>

namespace {

// Borrows the QString's buffer, so the view lasts only while that string lives unchanged. The
// length counts UTF-16 units: a character outside the basic plane counts as two.
std::u16string_view units(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

// dlsym gives a bare address, so F has to match the signature of the exported function. A missing
// name is reported before the abort, which otherwise would not tell which one it was.
template <class F> F entry(void *handle, const char *name)
{
    auto *function = reinterpret_cast<F>(dlsym(handle, name));
    if (!function) {
        ADD_FAILURE() << "lacrum lacks " << name;
        std::abort();
    }
    return function;
}

} // namespace

const LacrumLibrary &LacrumLibrary::get()
{
    static const LacrumLibrary library = [] {
        // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a test, and
        // RTLD_LOCAL keeps the library's symbols out of later lookups by others. The handle is not
        // closed, so the function pointers stay good until the process ends.
        void *handle = dlopen(LACRUM_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            ADD_FAILURE() << "lacrum not loaded: " << dlerror();
            std::abort();
        }
        return LacrumLibrary{
            entry<com::DllCanUnloadNowFn>(handle, "DllCanUnloadNow"),
            entry<com::DllGetClassObjectFn>(handle, "DllGetClassObject"),
            entry<com::DllRegisterServerFn>(handle, "DllRegisterServer"),
            entry<com::DllUnregisterServerFn>(handle, "DllUnregisterServer"),
            entry<com::DllRegistrationProblemFn>(handle, "DllRegistrationProblem"),
        };
    }();
    return library;
}

int runOpenssl(const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.start(QStringLiteral(OPENSSL_TOOL), arguments);
    // False covers a tool that could not be started as well as one still running after 60 seconds;
    // both return -1.
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "openssl did not finish: " << arguments.join(u' ').toStdString();
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    // The exit code means nothing after a crash, so that case gives -1 too and callers need only
    // compare with 0.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

const TestKeys &TestKeys::get()
{
    // Static like the keys, as the folder and the files in it are deleted when this object is
    // destroyed; the paths handed out must work until the end of the run.
    static QTemporaryDir dir;
    static const TestKeys keys = [] {
        const auto path = [](const char *name) { return dir.filePath(QLatin1String(name)); };
        // The paths fill the members by position, so this order must follow the declaration of
        // TestKeys; swapping two would still compile.
        TestKeys k{path("rsa.pem"),    path("rsa.pub.pem"),   path("ec.pem"),
                   path("ec.pub.pem"), path("other.pub.pem"), path("protected.pem")};
        // This private key is needed only to derive otherPublic, so its path is not handed out.
        const QString other = path("other.pem");
        const QStringList rsa = {QStringLiteral("genpkey"),
                                 QStringLiteral("-algorithm"),
                                 QStringLiteral("RSA"),
                                 QStringLiteral("-pkeyopt"),
                                 QStringLiteral("rsa_keygen_bits:2048"),
                                 QStringLiteral("-out")};
        // The order counts: each pkey step reads a private key that an earlier step wrote. The rsa
        // list ends in "-out", so the one path appended to it completes the command.
        const QList<QStringList> steps = {
            rsa + QStringList{k.rsaPrivate},
            {QStringLiteral("pkey"), QStringLiteral("-in"), k.rsaPrivate, QStringLiteral("-pubout"),
             QStringLiteral("-out"), k.rsaPublic},
            {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("EC"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"),
             QStringLiteral("-out"), k.ecPrivate},
            {QStringLiteral("pkey"), QStringLiteral("-in"), k.ecPrivate, QStringLiteral("-pubout"),
             QStringLiteral("-out"), k.ecPublic},
            rsa + QStringList{other},
            {QStringLiteral("pkey"), QStringLiteral("-in"), other, QStringLiteral("-pubout"),
             QStringLiteral("-out"), k.otherPublic},
            {QStringLiteral("pkey"), QStringLiteral("-in"), k.rsaPrivate, QStringLiteral("-aes256"),
             QStringLiteral("-passout"), QStringLiteral("pass:only-for-this-test"),
             QStringLiteral("-out"), k.protectedPrivate},
        };
        for (const QStringList &step : steps) {
            if (runOpenssl(step) != 0) {
                ADD_FAILURE() << "openssl failed: " << step.join(u' ').toStdString();
                std::abort();
            }
        }
        return k;
    }();
    return keys;
}

void LacrumTest::SetUp()
{
    // Checked first, as the paths below lie in this folder. A fatal failure in SetUp keeps gtest
    // from running the test body.
    ASSERT_TRUE(m_dir.isValid());
    m_components.set(QFile::encodeName(registryPath()));
    m_log.set(QFile::encodeName(logPath()));
}

// Returns an empty pointer when a step fails, so callers check it with ASSERT_TRUE. The factory is
// released on return, which leaves the object as the only thing here that holds the library.
com::ComPtr<lacrum::Iversign> LacrumTest::newVersign()
{
    com::ComPtr<com::IClassFactory> factory;
    EXPECT_EQ(lib().getClassObject(lacrum::CLSID_versign, com::IClassFactory::Iid, factory.put()),
              com::S_OK);
    com::ComPtr<lacrum::Iversign> versign;
    if (factory) {
        EXPECT_EQ(factory->CreateInstance(nullptr, lacrum::Iversign::Iid, versign.put()),
                  com::S_OK);
    }
    return versign;
}

QStringList LacrumTest::logLines() const
{
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // A final newline leaves an empty last piece: "a\nb\n" splits into "a", "b" and "", and the
    // last one is dropped. Empty lines elsewhere are kept, and a log that cannot be opened reads
    // as no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The name is relative to the test's folder and an existing file is replaced. A failed ASSERT here
// ends only this function; the calling test is marked as failed but runs on.
void LacrumTest::writeFile(const QString &name, const QByteArray &contents) const
{
    QFile file(tempPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(contents), contents.size());
}

std::int32_t verifySign(lacrum::Iversign *versign, const QString &text, const QString &signature,
                        const QString &keyFile)
{
    com::Bstr t(units(text)), s(units(signature)), k(units(keyFile));
    // Starts at a value that is neither 0 nor 1, so a call that reports success without storing an
    // answer is not taken for a result.
    std::int32_t salida = -7;
    EXPECT_EQ(versign->VerifySign(t.address(), s.address(), k.address(), &salida), com::S_OK);
    return salida;
}

QString sign(lacrum::Iversign *versign, const QString &text, const QString &keyFile)
{
    com::Bstr t(units(text)), k(units(keyFile)), salida;
    EXPECT_EQ(versign->Sign(t.address(), k.address(), salida.address()), com::S_OK);
    // Built from the view's length, so the text does not depend on a terminator.
    return QString::fromUtf16(salida.view().data(), qsizetype(salida.view().size()));
}
