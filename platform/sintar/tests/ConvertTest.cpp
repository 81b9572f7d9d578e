#include "Convert.h"
#include "DbTest.h"
#include "DeclaracionesDatos.h"
#include "LimiteDeArchivo.h"
#include "ZelError.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <optional>

namespace {

const QString D = QStringLiteral("24001IC04000123K");
const QString Oficial = QStringLiteral("26001IC04000500A");

class ConvertTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        dir = tempPath(QStringLiteral("ZelOut"));
        ASSERT_TRUE(QDir().mkpath(dir));
        DeclaracionesDatos::insertaDdt(
            db(), D,
            {{"MDDTFOB", Value(Decimal::fromMantissa(30005, 1))},
             {"DDDTARVTRN", Value(QDate(2026, 3, 14))},
             {"NDDTIMMTRN", QStringLiteral("Compañía\r\nDos")}});
        DeclaracionesDatos::insertaItems(db(), D, QStringLiteral("V-"));
        db().Execute(QStringLiteral("UPDATE ART SET MARTFOB = 1300 WHERE NART = '0002'"));
        db().Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB, QBULDECLAR) "
                                    "VALUES (?, 1, 'CJ', 10)"),
                     {D});
        convert.setConexion(db());
        convert.setDirSalida(dir);
        convert.setDeclaracion(D);
        convert.setOpcion(1);
        convert.setNroOficial(Oficial);
        convert.setFechaOficial(QStringLiteral("14/12/2026"));
        convert.setCanal(QStringLiteral("R"));
    }

    // The error Genera raises, if any.
    std::optional<ZelError> genera(QString ramo = QStringLiteral("1"))
    {
        try {
            convert.Genera(ramo);
        } catch (const ZelError &e) {
            return e;
        }
        return std::nullopt;
    }
    QByteArray lee(const QString &nombre)
    {
        QFile f(QDir(dir).filePath(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
    }

    QString dir;
    Convert convert;
};
ZEL_DB_TEST_SUITE(ConvertTest);

TEST_P(ConvertTest, WritesTheDeclarationAndItsReturnFile)
{
    ASSERT_FALSE(genera());
    const QByteArray bytes = lee(Oficial + QStringLiteral(".TXT"));
    EXPECT_FALSE(bytes.contains("\n\n") || bytes.contains("\r\r")) << "one line per value";
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.contains("NDDTIMMTRN=Compa\xf1\xed" "a  Dos\r\n"))
        << "Windows-1252, the line break a blank: " << bytes.toStdString();
    const QStringList lineas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lineas.mid(0, 7),
              (QStringList{"[OFICIALIZACION]", "DECLARACION=" + D, "NROOFICIAL=" + Oficial,
                           "FECHAOFICIAL=14/12/2026", "CANAL=R", "RAMO=1", "OPCION=1"}));
    EXPECT_EQ(lineas.filter(QRegularExpression(QStringLiteral("^\\["))),
              (QStringList{"[OFICIALIZACION]", "[DDT]", "[ART]", "[ART]", "[BUL]"}));
    for (const char *linea : {"IDDTEXT=24001IC04000123K", "MDDTFOB=3000.5",
                              "DDDTARVTRN=14/03/2026", "CARTETA=", "MARTFOB=1300",
                              "QBULDECLAR=10", "CBULNATEMB=CJ"})
        EXPECT_TRUE(lineas.contains(QString::fromLatin1(linea)))
            << linea << "\n" << lineas.filter(QString::fromLatin1(linea).section(u'=', 0, 0)).join(u'|').toStdString();
    const qsizetype primero = lineas.indexOf(QStringLiteral("NART=0001"));
    EXPECT_TRUE(primero > 0 && primero < lineas.indexOf(QStringLiteral("NART=0002")))
        << "items by number";

    const QStringList retorno =
        QString::fromLatin1(lee(Oficial + QStringLiteral(".RET"))).split(QStringLiteral("\r\n"));
    EXPECT_EQ(retorno.mid(0, 2), (QStringList{"ESTADO=OK", "ARCHIVO=" + Oficial + ".TXT"}));
    EXPECT_TRUE(retorno.value(2).startsWith(u"GENERADO="));
}

// Every failure is raised with its reason and leaves no file in the folder.
TEST_P(ConvertTest, RefusesWhatItCannotWrite)
{
    const struct
    {
        const char *caso;
        std::function<void(Convert &)> cambia;
        const char *motivo;
    } casos[] = {
        {"a number that would leave the folder",
         [](Convert &c) { c.setNroOficial(QStringLiteral("../../etc/x")); },
         "Número oficial inválido"},
        {"no number", [](Convert &c) { c.setNroOficial(QString()); }, "Número oficial inválido"},
        {"no folder setting", [](Convert &c) { c.setDirSalida(QString()); },
         "No se indicó la carpeta"},
        {"a folder that does not exist",
         [this](Convert &c) { c.setDirSalida(dir + QStringLiteral("/falta")); },
         "No existe la carpeta"},
        {"a declaration not in the local tables",
         [](Convert &c) { c.setDeclaracion(QStringLiteral("24001IC04000999X")); },
         "no está en las tablas locales"},
    };
    for (const auto &c : casos) {
        Convert otro = convert;
        c.cambia(otro);
        std::swap(otro, convert);
        const auto error = genera();
        std::swap(otro, convert);
        ASSERT_TRUE(error) << c.caso;
        EXPECT_TRUE(error->description().contains(QString::fromUtf8(c.motivo)))
            << c.caso << ": " << error->what();
        EXPECT_EQ(error->source(), u"Convert.Genera");
    }
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
}

// A file past a file size limit (ulimit -f, a quota) is raised with its name and reason, and
// no part of it is left in the folder under any name.
TEST_P(ConvertTest, AFilePastAFileSizeLimitIsRaisedAndNotLeftCut)
{
    ASSERT_FALSE(genera());
    const qsizetype tamano = lee(Oficial + QStringLiteral(".TXT")).size();
    for (const QString &f : QDir(dir).entryList(QDir::Files))
        ASSERT_TRUE(QDir(dir).remove(f));
    std::optional<ZelError> error;
    {
        const LimiteDeArchivo limite(rlim_t(tamano / 2));
        ASSERT_TRUE(limite);
        error = genera();
    }
    ASSERT_TRUE(error) << "written past the limit";
    EXPECT_EQ(error->description(),
              QStringLiteral("No se puede escribir el archivo de interfaz %1: el archivo pasa del "
                             "tamaño que el sistema permite")
                  .arg(QDir(dir).filePath(Oficial + QStringLiteral(".TXT"))));
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(dir).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
}

} // namespace
