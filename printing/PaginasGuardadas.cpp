#include "PaginasGuardadas.h"

#include "Diseno.h"
#include "MotorInforme.h"
#include "ZelError.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace PaginasGuardadas {

namespace {

constexpr int Ppp = 300; // dots per inch of the drawn pages: a printer's ordinary resolution
constexpr int TwipsPorPulgada = 1440;
const QString Fuente = QStringLiteral("PaginasGuardadas");

ZelError ilegible(const QString &archivo, const QString &porque)
{
    return ZelError(ZelError::DomainNumber,
                    QStringLiteral("El archivo de impresión %1 no se puede leer: %2")
                        .arg(archivo, porque.trimmed()),
                    Fuente);
}

// Every page of the document drawn as an image file in the folder, in page order.
QStringList dibujaPaginas(const QString &archivo, const QString &carpeta)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(Ppp), QStringLiteral("-png"), archivo,
             QDir(carpeta).filePath(QStringLiteral("p"))});
    if (!p.waitForStarted())
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("No se encontró pdftoppm (poppler-utils), que imprime los "
                                      "archivos de impresión."),
                       Fuente);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0)
        throw ilegible(archivo, QString::fromLocal8Bit(p.readAllStandardError()));
    QStringList paginas = QDir(carpeta).entryList({QStringLiteral("p-*.png")}, QDir::Files);
    QCollator numerico;
    numerico.setNumericMode(true);
    std::sort(paginas.begin(), paginas.end(), numerico);
    for (QString &pagina : paginas)
        pagina = QDir(carpeta).filePath(pagina);
    return paginas;
}

} // namespace

int Imprime(const QString &archivo, MotorInforme::Salida &salida)
{
    if (!QFileInfo(archivo).isFile())
        throw ZelError(53, QStringLiteral("File not found: %1").arg(archivo), Fuente);
    QTemporaryDir carpeta;
    if (!carpeta.isValid())
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("No se pudo crear una carpeta temporal: %1")
                           .arg(carpeta.errorString()),
                       Fuente);
    const QStringList paginas = dibujaPaginas(archivo, carpeta.path());
    if (paginas.isEmpty())
        throw ilegible(archivo, QStringLiteral("no tiene páginas."));
    // Every page's size is known before the first prints, so that a bad page prints nothing;
    // the pages themselves are read one at a time, as a long file would not fit in memory.
    QList<QSize> tamanos;
    for (const QString &pagina : paginas) {
        const QSize tamano = QImageReader(pagina).size();
        if (!tamano.isValid())
            throw ilegible(archivo, QStringLiteral("una página no se pudo dibujar."));
        tamanos.append(tamano);
    }
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        const QImage imagen(paginas.at(i));
        if (imagen.isNull())
            throw ilegible(archivo, QStringLiteral("una página no se pudo dibujar."));
        Diseno papel;
        papel.nombre = QFileInfo(archivo).fileName();
        papel.anchoPapel = tamanos.at(i).width() * TwipsPorPulgada / Ppp;
        papel.altoPapel = tamanos.at(i).height() * TwipsPorPulgada / Ppp;
        QPainter &p = salida.NuevaPagina(papel);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, papel.anchoPapel, papel.altoPapel), imagen);
    }
    return int(paginas.size());
}

} // namespace PaginasGuardadas
