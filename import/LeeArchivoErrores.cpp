// The error list of an import and the error file written beside the input file.
#include "LeeArchivo.h"

#include "Cp1252.h"
#include "Dialogs.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QFile>
#include <QFileInfo>

namespace LeeArchivo {

// VerificaDatos reads it once, between the item numbers and the values.
bool gCancelar = false;
bool gHayAvisos = false;
QString gIndBul;
QString gIndTrc;
Decimal gMddtFob;
Decimal gMddtFle;
Decimal gMddtAss;
QString gIdalDDT;
// Null until AgregaError records the first error, and again once EscribeMensajes has taken the
// list over.
std::unique_ptr<Recordset> gRsErrores;

namespace {

// The size comes from the record set itself, so the cuts in AgregaError follow any change in the
// definition of its fields.
int tamano(const Recordset &rs, const char *campo)
{
    return rs.fieldInfo(rs.fieldIndex(QLatin1String(campo))).definedSize;
}

// A tab or line break inside a text would forge a column or a line of the file.
QString enUnaColumna(QString texto)
{
    // One space for each character: a "\r\n" becomes two, and the length stays the same.
    for (QChar &c : texto)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return texto;
}

QString descripcion(const std::exception &e)
{
    if (const auto *z = dynamic_cast<const ZelError *>(&e))
        return z->description();
    return QString::fromLocal8Bit(e.what());
}

// Runs a step until it succeeds or the user gives up; false when the user cancelled.
template <typename Accion> bool conReintento(Accion &&paso)
{
    // The step runs again from its beginning, so it must bear being repeated after failing
    // halfway. Only exceptions derived from std::exception bring up the box; others pass through
    // to the caller.
    for (;;) {
        try {
            paso();
            return true;
        } catch (const std::exception &e) {
            const Dialogs::Answer a =
                Dialogs::message(QStringLiteral("Error al Escribir Mensajes - ") + descripcion(e),
                                 QStringLiteral("Lectura de Archivos"), Dialogs::Icon::Critical,
                                 Dialogs::Buttons::RetryCancel);
            if (a != Dialogs::Answer::Retry)
                return false;
        }
    }
}

} // namespace

void AgregaError(const QString &item, const QString &source, const QString &numero,
                 const QString &texto)
{
    // The set is built in a local and moved in only when complete; if CreaRsErrores throws, the
    // global stays null and the next call starts anew.
    if (!gRsErrores) {
        auto rs = std::make_unique<Recordset>();
        UtilFnc::CreaRsErrores(*rs);
        gRsErrores = std::move(rs);
    }
    int nro = ZelError::DomainNumber;
    // A text that is no whole number throws before a row is added, which can leave a list with no
    // rows.
    if (!numero.isEmpty()) {
        bool ok = false;
        nro = numero.trimmed().toInt(&ok);
        if (!ok)
            throw ZelError(13, QStringLiteral("No coinciden los tipos"),
                           QStringLiteral("LeeArchivo.AgregaError"));
    }
    Recordset &rs = *gRsErrores;
    const QString nart = Recorta(item, tamano(rs, "NART"));
    UtilFnc::AgregaError(rs, nro, Recorta(source, tamano(rs, "SOURCE")),
                         Recorta(texto, tamano(rs, "DESC")), nart, nart);
}

// "in/D1.txt" gives "in/D1.ERR", while "in/D1.dat" keeps its extension: "in/D1.dat.ERR". Without a
// slash, lastIndexOf gives -1 and the folder part is empty.
QString NombreArchivoErrores(const QString &archivo)
{
    const QFileInfo info(archivo);
    QString nombre = info.fileName();
    if (nombre.endsWith(QStringLiteral(".TXT"), Qt::CaseInsensitive))
        nombre.chop(4);
    nombre += QStringLiteral(".ERR");
    const qsizetype barra = archivo.lastIndexOf(u'/');
    return archivo.left(barra + 1) + nombre;
}

// Moves the record set's cursor and leaves it at the end. An empty set gives no bytes.
QByteArray TextoArchivoErrores(Recordset &errores)
{
    QByteArray bytes;
    for (errores.moveFirst(); !errores.eof(); errores.moveNext()) {
        const QString linea =
            QString::number(errores.value(QStringLiteral("ERRNRO")).toInt()) + u'\t' +
            enUnaColumna(UtilFnc::LeeCampoTexto(errores.value(QStringLiteral("SOURCE")))) + u'\t' +
            enUnaColumna(UtilFnc::LeeCampoTexto(errores.value(QStringLiteral("DESC")))) + u'\t' +
            enUnaColumna(UtilFnc::LeeCampoTexto(errores.value(QStringLiteral("NART")))) +
            QStringLiteral("\r\n");
        const std::string enPagina = Cp1252::fromUtf16(linea.toStdU16String());
        bytes.append(enPagina.data(), qsizetype(enPagina.size()));
    }
    return bytes;
}

void EscribeMensajes(const QString &archivoErrores, const VerErrores &verErrores)
{
    // Taking the list first leaves the global empty on every way out, so the next import does not
    // inherit these errors.
    std::unique_ptr<Recordset> lista = std::move(gRsErrores);
    // Done before looking at the list, so an import without errors does not leave the file of an
    // earlier one. A missing file must not reach remove(), which would report failure.
    const bool borrado = conReintento([&] {
        QFile viejo(archivoErrores);
        if (viejo.exists() && !viejo.remove())
            throw ZelError(75, viejo.errorString());
    });
    if (!borrado || !lista || lista->recordCount() == 0)
        return;

    QFile file(archivoErrores);
    const bool escrito = conReintento([&] {
        file.close(); // a retry starts the file again
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ZelError(76, file.errorString());
        const QByteArray bytes = TextoArchivoErrores(*lista);
        // write() may only fill a buffer; flush() brings out a failure such as a full disk while
        // the user can still retry.
        if (file.write(bytes) != bytes.size() || !file.flush())
            throw ZelError(61, file.errorString());
        file.close();
    });
    if (!escrito)
        return;
    // Runs once the file is closed, with the list still alive. An exception from the viewer gets
    // the same retry box.
    if (verErrores)
        conReintento([&] { verErrores(archivoErrores, *lista); });
}

// The two parts joined give `ruta` again: "a/b.txt" splits into "a/" and "b.txt", and a bare name
// leaves `carpeta` empty. `ruta` must not be the same string as `carpeta`, which is written before
// `ruta` is read again.
void SeparaRuta(const QString &ruta, QString &carpeta, QString &archivo)
{
    const qsizetype barra = ruta.lastIndexOf(u'/');
    carpeta = ruta.left(barra + 1);
    archivo = ruta.mid(barra + 1);
}

} // namespace LeeArchivo
