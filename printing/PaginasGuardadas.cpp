#include "PaginasGuardadas.h"

#include "ArchivoAcotado.h"
#include "Impresoras.h"
#include "Registry.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace PaginasGuardadas {

namespace {

const QString Fuente = QStringLiteral("PaginasGuardadas");

ZelError ilegible(const QString &archivo, const QString &porque)
{
    return ZelError(ZelError::DomainNumber,
                    QStringLiteral("El archivo de impresión %1 no se puede leer: %2")
                        .arg(archivo, porque.trimmed()),
                    Fuente);
}

// Runs a poppler or CUPS program; its standard output, or raises with what it said.
QString corre(const QString &programa, const QStringList &argumentos, const QString &falta,
              const std::function<ZelError(const QString &)> &falla)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForStarted())
        throw ZelError(ZelError::DomainNumber, falta, Fuente);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0)
        throw falla(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The pages of `leido` as pdfinfo reads them; its failures name `archivo`.
int paginasDe(const QString &leido, const QString &archivo)
{
    const QString info = corre(
        QStringLiteral("pdfinfo"), {QStringLiteral("--"), leido},
        QStringLiteral("No se encontró pdfinfo (poppler-utils), que lee los archivos de "
                       "impresión."),
        [&](const QString &error) { return ilegible(archivo, QString(error).replace(leido, archivo)); });
    static const QRegularExpression paginas(QStringLiteral("^Pages:\\s+(\\d+)\\s*$"),
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = paginas.match(info);
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (n <= 0)
        throw ilegible(archivo, QStringLiteral("no tiene páginas."));
    return n;
}

} // namespace

int Paginas(const QString &archivo)
{
    if (!QFileInfo(archivo).isFile())
        throw ZelError(53, QStringLiteral("File not found: %1").arg(archivo), Fuente);
    // Larger than any print of ours: not handed to the readers, which would take minutes on it.
    ArchivoAcotado::Verifica(archivo, ArchivoAcotado::MaxImpresion, Fuente);
    return paginasDe(archivo, archivo);
}

int Imprime(const QString &archivo, const QString &impresora, const QString &documento,
            QWidget *parent)
{
    if (!QFileInfo(archivo).isFile())
        throw ZelError(53, QStringLiteral("File not found: %1").arg(archivo), Fuente);
    // Pages are counted, printed and copied from one copy taken within the limit and no
    // further than the file measured: another program changing the file meanwhile changes
    // nothing of what is printed, and a file still being written is refused.
    const QTemporaryDir trabajo(
        QDir(Paths::workFolder()).filePath(QStringLiteral("impresion-XXXXXX")));
    if (!trabajo.isValid())
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("No se puede crear la carpeta de trabajo: ") +
                           trabajo.errorString(),
                       Fuente);
    const QString leido = trabajo.filePath(QStringLiteral("impresion.pdf"));
    ArchivoAcotado::Copia(archivo, leido, ArchivoAcotado::MaxImpresion, Fuente);
    const int paginas = paginasDe(leido, archivo);
    const QString nombre = impresora.isEmpty() ? Impresoras::Predeterminada() : impresora;
    if (nombre == Impresoras::Pdf()) {
        const QString destino = Impresoras::ArchivoPdf(documento, parent);
        if (destino.isEmpty())
            return 0;
        if (QFileInfo(destino).absoluteFilePath() == QFileInfo(archivo).absoluteFilePath())
            return paginas;
        // A copy made beside the target first, so that a failed copy leaves no half file.
        const QString provisorio = destino + QStringLiteral(".tmp");
        QFile::remove(provisorio);
        if (!QFile::copy(leido, provisorio) ||
            (QFile::exists(destino) && !QFile::remove(destino)) ||
            !QFile::rename(provisorio, destino)) {
            QFile::remove(provisorio);
            throw ZelError(ZelError::DomainNumber,
                           QStringLiteral("No se pudo escribir el archivo %1.").arg(destino),
                           Fuente);
        }
        return paginas;
    }
    if (QPrinterInfo::printerInfo(nombre).isNull())
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("La impresora \"%1\" no está instalada.").arg(nombre),
                       Fuente);
    corre(QStringLiteral("lp"),
          {QStringLiteral("-d"), nombre, QStringLiteral("-t"), documento, QStringLiteral("--"),
           leido},
          QStringLiteral("No se encontró lp (CUPS), que envía los archivos a la impresora."),
          [&](const QString &error) {
              return ZelError(ZelError::DomainNumber,
                              QStringLiteral("La impresora \"%1\" no aceptó el archivo %2: %3")
                                  .arg(nombre, archivo, QString(error).replace(leido, archivo).trimmed()),
                              Fuente);
          });
    return paginas;
}

} // namespace PaginasGuardadas
