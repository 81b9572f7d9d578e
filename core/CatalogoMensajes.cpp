#include "CatalogoMensajes.h"

#include "CDataBase.h"
#include "Dialogs.h"
#include "EscriturasDeTablas.h"
#include "ExitHook.h"
#include "Globals.h"
#include "Recordset.h"
#include "Registry.h"
#include "StringTable.h"
#include "UtilFncLog.h"
#include "ZelError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <exception>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Catalogo {
namespace {

const QString CrLf = QStringLiteral("\r\n");
constexpr int FatalExitCode = 1;


// Each line ends with CR LF, the last one too.
QString lines(const QStringList &list)
{
    QString out;
    for (const QString &line : list)
        out += line + CrLf;
    return out;
}

QString missingMessage(int numero)
{
    return StringTable::text(109) + u'(' + QString::number(numero) + u')';
}

QString failureText(int number, const QString &description)
{
    return QStringLiteral("Error: ") + QString::number(number) + QStringLiteral(" (") +
           description + u')';
}

// The exception being handled, as the one error type of the program.
ZelError pendingError()
{
    if (!std::current_exception())
        return ZelError(0, QString(), QString());
    try {
        throw;
    } catch (const ZelError &e) {
        return e;
    } catch (const std::exception &e) {
        return ZelError(ZelError::UnexpectedNumber, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return ZelError(ZelError::UnexpectedNumber, QStringLiteral("Error desconocido"));
    }
}

DescripcionWindow &descripcionSlot()
{
    static DescripcionWindow window;
    return window;
}

QString executableName()
{
    if (!QCoreApplication::instance())
        return QString();
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// Null and values that do not convert print as nothing, as text concatenation treats them.
QString parameterText(const Value &value)
{
    try {
        return value.isNull() ? QString() : value.toText();
    } catch (...) {
        return QString();
    }
}

QString parameterLines(const QList<Value> &parametros)
{
    QStringList out;
    for (qsizetype i = 0; i < parametros.size(); ++i)
        out << StringTable::text(7) + u' ' + QString::number(i) + QStringLiteral(": ") +
                   parameterText(parametros[i]);
    return lines(out);
}

// Where the log goes when the work folder cannot take it: the shared temporary folder, where
// anybody may have put a link or a file of theirs under the fixed name. The file is made new
// and owner-only, never through a link; our own from an earlier failure is reused, anything
// else gives way to a unique name. Empty when nothing can be created.
QString privateFallbackLog()
{
    const QByteArray fixed =
        QFile::encodeName(QDir::tempPath() + u'/' + QString::fromUtf16(UtilFnc::LogFileName));
    int fd = ::open(fixed.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        fd = ::open(fixed.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        struct stat st;
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() ||
                        st.st_nlink != 1 || (st.st_mode & 077) != 0)) {
            ::close(fd);
            fd = -1;
        }
    }
    QByteArray path = fixed;
    if (fd < 0) {
        path = fixed + ".XXXXXX";
        fd = ::mkostemp(path.data(), O_CLOEXEC); // exclusive, owner-only
    }
    if (fd < 0)
        return QString();
    ::close(fd);
    return QFile::decodeName(path);
}

QString resolveLogPath()
{
    try {
        const QString path = UtilFnc::LogFilePath();
        if (QFileInfo(QFileInfo(path).absolutePath()).isDir())
            return path;
    } catch (...) {
    }
    return privateFallbackLog();
}

using DetailFor = std::function<QString(const QString &logPath)>;

// The report of a fatal failure, in the order the handlers keep; the program ends whatever
// fails on the way, so that nothing of the failed operation runs after the handler.
[[noreturn]] void endAfterFatal(QWidget *parent, const QString &title,
                                const QString &shortDescription, const DetailFor &detailFor,
                                bool disconnect)
{
    const QString logPath = resolveLogPath();
    try {
        Dialogs::ErrorWindow window;
        window.shortDescription = maskSecrets(shortDescription);
        window.detail = maskSecrets(detailFor(logPath));
        window.title = title;
        Dialogs::errorWindow(window, parent);
    } catch (...) {
        // A window that cannot be shown does not keep the program alive.
    }
    try {
        if (logPath.isEmpty())
            throw ZelError(ZelError::UnexpectedNumber, QStringLiteral("Sin carpeta para el log"));
        UtilFnc::WriteLogFile(maskSecrets(detailFor(logPath)), logPath);
    } catch (...) {
        try {
            const QString fallback = logPath.isEmpty() ? QString() : privateFallbackLog();
            if (!fallback.isEmpty() && fallback != logPath)
                UtilFnc::WriteLogFile(maskSecrets(detailFor(fallback)), fallback);
        } catch (...) {
            // Nowhere to write: the program ends all the same.
        }
    }
    UtilFnc::DescargaForms();
    if (disconnect && Inicio::gDataBase) {
        try {
            Inicio::gDataBase->Disconnect();
        } catch (...) {
        }
    }
    ExitHook::endProgram(FatalExitCode);
}

} // namespace

namespace {

struct MensajesLeidos
{
    const CDataBase *db = nullptr;
    quint64 escrituras = 0;
    QHash<int, std::optional<QString>> textos;
};

// The text of a message, none when ERR has no such row. A check run over every row of a list
// shows the same few messages again and again: each is read once while ERR stays as it was
// read. A null text is not kept: reading it fails each time, as a database error does.
std::optional<QString> textoDeErr(int numero)
{
    CDataBase &db = Inicio::baseDeDatos();
    thread_local MensajesLeidos leidos;
    const quint64 escrituras = escriturasDeTabla(QStringLiteral("ERR"));
    if (leidos.db != &db || leidos.escrituras != escrituras) {
        leidos.textos.clear();
        leidos.db = &db;
        leidos.escrituras = escrituras;
    }
    const auto it = leidos.textos.constFind(numero);
    if (it != leidos.textos.cend())
        return *it;
    Recordset rs;
    std::optional<QString> mensaje;
    if (db.GetRs(QStringLiteral("SELECT * FROM ERR WHERE NUMERO = ?"), {numero}, rs))
        mensaje = rs.value(QStringLiteral("MENSAJE")).toText();
    leidos.textos.insert(numero, mensaje);
    return mensaje;
}

} // namespace

QString ObtieneMensaje(int numero, QString &sufijo, QString *texto)
{
    try {
        if (const std::optional<QString> leido = textoDeErr(numero)) {
            const QString &mensaje = *leido;
            if (texto)
                *texto = mensaje;
            return QString::number(numero) + QStringLiteral(" - ") + mensaje + sufijo;
        }
        if (!sufijo.isEmpty())
            sufijo.clear();
        return missingMessage(numero);
    } catch (const ZelError &e) {
        return failureText(e.number(), e.description());
    } catch (const std::exception &e) {
        return failureText(ZelError::UnexpectedNumber, QString::fromLocal8Bit(e.what()));
    }
}

QString ObtieneMensaje(int numero, const QString &sufijo, QString *texto)
{
    QString copy = sufijo;
    return ObtieneMensaje(numero, copy, texto);
}

QString ObtieneTextoMensaje(int numero)
{
    if (const std::optional<QString> leido = textoDeErr(numero))
        return *leido;
    return missingMessage(numero);
}

void MuestraError(int numero, QString &sufijo)
{
    Dialogs::message(ObtieneMensaje(numero, sufijo),
                     StringTable::text(100) + QStringLiteral(" - Error"), Dialogs::Icon::Critical);
}

void MuestraError(int numero, const QString &sufijo)
{
    QString copy = sufijo;
    MuestraError(numero, copy);
}

void MuestraAdvertencia(int numero, QString &sufijo)
{
    Dialogs::message(ObtieneMensaje(numero, sufijo),
                     StringTable::text(100) + QStringLiteral(" - Advertencia"),
                     Dialogs::Icon::Information);
}

void MuestraAdvertencia(int numero, const QString &sufijo)
{
    QString copy = sufijo;
    MuestraAdvertencia(numero, copy);
}

void MuestraDescripcion(const QString &texto, const QString &caption, QWidget *parent)
{
    const DescripcionWindow window = descripcionSlot();
    if (!window)
        throw ZelError(5, QStringLiteral("No hay ventana de descripción instalada"),
                       QStringLiteral("Catalogo.MuestraDescripcion"));
    window(texto, caption, parent);
}

DescripcionWindow setDescripcionWindow(DescripcionWindow window)
{
    DescripcionWindow previous = std::move(descripcionSlot());
    descripcionSlot() = std::move(window);
    return previous;
}

void TrataErrorFatal(const QString &procedimiento, QWidget *parent, const QList<Value> &parametros)
{
    TrataErrorFatal(pendingError(), procedimiento, parent, parametros);
}

void TrataErrorFatal(const ZelError &error, const QString &procedimiento, QWidget *parent,
                     const QList<Value> &parametros)
{
    const QString executable = executableName();
    const DetailFor detail = [&](const QString &logPath) {
        return lines({
                   StringTable::text(1) + executable,
                   StringTable::text(3) + QString::number(error.number()),
                   StringTable::text(4) + error.description(),
                   StringTable::text(2) + error.source(),
                   QString(),
                   StringTable::text(5) + procedimiento,
               }) +
               parameterLines(parametros) +
               lines({
                   QString(),
                   QStringLiteral("Errores en ") + logPath,
               });
    };
    endAfterFatal(parent, QStringLiteral("Error Fatal de en la Aplicación"),
                  error.description() + QStringLiteral(" [") + error.source() + u']', detail, true);
}

void TrataErrorDatos(QWidget *parent, const QString &procedimiento, const QList<Value> &parametros)
{
    TrataErrorDatos(pendingError(), parent, procedimiento, parametros);
}

void TrataErrorDatos(const ZelError &error, QWidget *parent, const QString &procedimiento,
                     const QList<Value> &parametros)
{
    const QString executable = executableName();
    QString providerLines;
    if (Inicio::gDataBase) {
        for (const ProviderError &p : Inicio::gDataBase->providerErrors())
            providerLines += lines({
                StringTable::text(3) + QString::number(p.number),
                StringTable::text(4) + p.description,
                StringTable::text(2) + p.source,
            });
    }
    const DetailFor detail = [&](const QString &logPath) {
        return lines({
                   StringTable::text(1) + executable,
                   StringTable::text(4) + error.description(),
                   StringTable::text(2) + error.source(),
                   QString(),
                   QString(),
                   QStringLiteral("Errores de la capa de Datos: "),
               }) +
               providerLines +
               lines({
                   QString(),
                   StringTable::text(5) + procedimiento,
               }) +
               parameterLines(parametros) +
               lines({
                   QString(),
                   QStringLiteral("Errores en ") + logPath,
               });
    };
    endAfterFatal(parent, QStringLiteral("Error Fatal de Acceso a Datos"),
                  error.description() + u'[' + error.source() + u']', detail, false);
}

QString maskSecrets(const QString &text)
{
    static const QRegularExpression keyValue(
        QStringLiteral(R"((\b(?:pwd|password|passwd|pass|contraseña|clave)\s*=\s*))"
                       R"(('[^']*'|"[^"]*"|\{[^}]*\}|[^;\s]*))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression urlUserInfo(QStringLiteral(R"((://[^/:@\s]*:)[^@\s/]*@)"));
    QString masked = text;
    masked.replace(keyValue, QStringLiteral("\\1****"));
    masked.replace(urlUserInfo, QStringLiteral("\\1****@"));
    // The database password of the settings, wherever a driver may have echoed it. Very short
    // ones would mask ordinary words and are left to the patterns above.
    const QString password =
        Registry::RegGetValor(QString::fromUtf16(ApplicationName), QStringLiteral("DBPassword"));
    if (password.size() >= 4)
        masked.replace(password, QStringLiteral("****"));
    return masked;
}

} // namespace Catalogo
