// The settings files over any bytes. As the program's settings file: the regional items read
// without an error box, each separator one character at most, the date one of the shapes the
// items describe, a grouping one digit; a file the program takes reads through QSettings' own
// INI reading to the very same names and values (the program reads the file as the format
// does), and a value the program writes into it reads back equal both ways. As the component
// registry (components.ini): a file that loads saves, unchanged, to its own bytes. As the
// installation identifier file (orlek.ini): the identifier read is one a row lock and a
// request can carry (printable, at most as long as the lock column), taken as the file reads
// it, and kept, so that the next start reads the same, with every line of the file kept; or
// the read says why and leaves the file as it was.
#include "ComponentRegistry.h"
#include "FuzzDialogs.h"
#include "IniText.h"
#include "FuzzSupport.h"
#include "LocInfo.h"
#include "Registry.h"
#include "Vorn.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace {

const QString &carpeta()
{
    static QTemporaryDir dir;
    static const QString ruta = dir.path();
    return ruta;
}

void escribe(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    Fuzz::require(f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                      f.write(bytes) == bytes.size(),
                  "the file is written");
}

QByteArray lee(const std::string &ruta)
{
    QFile f(QString::fromStdString(ruta));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void regional(const QByteArray &bytes)
{
    const QString ruta = QDir(carpeta()).filePath(QStringLiteral("settings.ini"));
    escribe(ruta, bytes);
    QString fecha, sepDecimal, sepMiles, sepFecha, sepMilesMon, sepDecimalMon;
    qint16 agrupamiento = -1, agrupamientoMon = -1;
    const int vistas = Fuzz::cajas().vistas;
    LocInfo::LeeConfigRegional(fecha, sepDecimal, sepMiles, sepFecha, agrupamiento,
                               agrupamientoMon, sepMilesMon, sepDecimalMon);
    Fuzz::require(Fuzz::cajas().vistas == vistas, "a settings file reads without an error box");
    for (const QString *s : {&sepDecimal, &sepMiles, &sepFecha, &sepMilesMon, &sepDecimalMon})
        Fuzz::require(s->size() <= 1, "a separator is one character at most");
    Fuzz::require(agrupamiento >= 0 && agrupamiento <= 9 && agrupamientoMon >= 0 &&
                      agrupamientoMon <= 9,
                  "a grouping is one digit");
    QStringList formas{QStringLiteral("DD/MM/YYYY")};
    for (const char *y : {"YYYY", "YY"})
        for (const char *d : {"DD", "D"})
            for (const char *m : {"MM", "M"}) {
                const QString Y = QLatin1String(y), D = QLatin1String(d), M = QLatin1String(m);
                formas << M + sepFecha + D + sepFecha + Y << D + sepFecha + M + sepFecha + Y
                       << Y + sepFecha + M + sepFecha + D;
            }
    Fuzz::require(formas.contains(fecha), "the date is a shape the items describe");
    LocInfo::ConfigRegionalOk();
    Registry::RegGetValor(QStringLiteral("Zel"), QStringLiteral("BAK"));
}

// What QSettings reads from the bytes, each value as text; nullopt when it reads an error or a
// value that is not text. A new file each time: QSettings keeps what it read of a file name.
std::optional<std::map<QString, QString>> comoQSettings(const std::string &bytes)
{
    static int numero = 0;
    const QString ruta = QDir(carpeta()).filePath(QStringLiteral("q%1.ini").arg(++numero));
    escribe(ruta, QByteArray::fromStdString(bytes));
    std::map<QString, QString> leido;
    bool texto = true;
    {
        QSettings settings(ruta, QSettings::IniFormat);
        for (const QString &clave : settings.allKeys()) {
            const QVariant valor = settings.value(clave);
            texto = texto && valor.typeId() == QMetaType::QString;
            leido[clave] = valor.toString();
        }
        texto = texto && settings.status() == QSettings::NoError;
    }
    QFile::remove(ruta);
    return texto ? std::optional(leido) : std::nullopt;
}

std::map<QString, QString> comoPrograma(const Ini::Document &doc)
{
    std::map<QString, QString> leido;
    std::vector<std::string> secciones = doc.sections();
    secciones.insert(secciones.begin(), std::string());
    for (const std::string &seccion : secciones) {
        const QString grupo = QString::fromStdString(seccion);
        const bool general = grupo.isEmpty() || grupo.compare(u"General", Qt::CaseInsensitive) == 0;
        for (const auto &[nombre, valor] : doc.values(seccion))
            leido[(general ? QString() : grupo + u'/') + QString::fromStdString(nombre)] =
                QString::fromStdString(valor);
    }
    return leido;
}

void comoAjustes(const QByteArray &bytes)
{
    Ini::Document doc(Ini::Reading::Settings);
    if (!doc.parse(bytes.toStdString())) {
        Fuzz::require(doc.problem() && !doc.problem()->why.empty(), "a refused file says why");
        return;
    }
    const auto leido = comoQSettings(bytes.toStdString());
    Fuzz::require(leido && *leido == comoPrograma(doc), "the program reads the file as QSettings");
    // A value made of the bytes' tail, written into the file, reads back equal both ways, and
    // every other line stays.
    const std::string valor = bytes.right(std::min<qsizetype>(bytes.size(), 12)).toStdString();
    Ini::Document escrito = doc;
    if (!escrito.setValue("ZelVelna", "Valor", valor))
        return;
    Ini::Document releido(Ini::Reading::Settings);
    Fuzz::require(releido.parse(escrito.text()), "a written file reads as written");
    Fuzz::require(releido.value("ZelVelna", "Valor") == valor, "a written value reads back");
    const auto releidoQ = comoQSettings(escrito.text());
    Fuzz::require(releidoQ && *releidoQ == comoPrograma(releido),
                  "QSettings reads the written file as the program");
}

void componentes(const QByteArray &bytes)
{
    const std::string ruta =
        QDir(carpeta()).filePath(QStringLiteral("components.ini")).toStdString();
    escribe(QString::fromStdString(ruta), bytes);
    com::ComponentRegistry leido(ruta);
    if (!leido.load())
        return;
    for (const std::string &k : leido.keys())
        Fuzz::require(leido.hasKey(k), "every key listed is found");
    Fuzz::require(leido.save(), "a registry read can be saved");
    Fuzz::require(lee(ruta) == bytes, "a registry saved unchanged keeps its bytes");
    com::ComponentRegistry releido(ruta);
    Fuzz::require(releido.load() && releido == leido, "a saved registry loads the same");
}

void instalacion(const QByteArray &bytes)
{
    const QString ruta = QDir(carpeta()).filePath(QStringLiteral("orlek.ini"));
    escribe(ruta, bytes);
    QString id;
    try {
        Vorn vorn(ruta);
        id = vorn.IdInstalacion();
    } catch (const ZelError &e) {
        Fuzz::require(!e.description().trimmed().isEmpty(), "a refused identifier says why");
        Fuzz::require(lee(ruta.toStdString()) == bytes, "a refused identifier's file stays");
        return;
    }
    Fuzz::require(!id.isEmpty() && id.size() <= Vorn::MaxIdInstalacion,
                  "an identifier fits the lock column");
    const QByteArray guardado = lee(ruta.toStdString());
    if (guardado == bytes) {
        Ini::Document leido(Ini::Reading::Settings);
        Fuzz::require(leido.parse(bytes.toStdString()) &&
                          QString::fromStdString(
                              leido.value("Orlek", "IdInstalacion").value_or(std::string()))
                                  .trimmed() == id,
                      "an identifier is taken as the file reads it");
    } else {
        Fuzz::require(guardado.contains(id.toUtf8()), "a file is rewritten only with a new one");
        // Every line of the file is still there, in its order.
        qsizetype desde = 0;
        for (const QByteArray &linea : bytes.split('\n')) {
            desde = guardado.indexOf(linea, desde);
            Fuzz::require(desde >= 0, "a new identifier keeps every line of the file");
            desde += linea.size();
        }
    }
    for (const QChar c : id)
        Fuzz::require(c.isPrint(), "an identifier is printable text");
    Vorn otra(ruta);
    Fuzz::require(otra.IdInstalacion() == id, "the identifier is kept");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool listo = [] {
        Fuzz::ensureApplication();
        Fuzz::cajas();
        qputenv("ZEL_CONFIG",
                QFile::encodeName(QDir(carpeta()).filePath(QStringLiteral("settings.ini"))));
        return true;
    }();
    (void)listo;
    const QByteArray bytes = Fuzz::bytes(data, size);
    regional(bytes);
    comoAjustes(bytes);
    componentes(bytes);
    instalacion(bytes);
    return 0;
}
