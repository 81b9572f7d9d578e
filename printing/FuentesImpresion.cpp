/*
 * Serves the layouts' font names with font files registered in Qt, and keeps the widget by whose
 * font printed text is measured. Familia calls Carga first, and EnTwips and FuenteMedida go
 * through Familia, so the name table fills on first use and a missing file can raise from any of
 * them. The table and the widget pointers are function statics shared by all callers; widgets and
 * their fonts belong to the GUI thread.
 */
#include "FuentesImpresion.h"

#include "ZelError.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace FuentesImpresion {

namespace {

struct Sustituta
{
    const char *nombre;  // as the layouts name it
    const char *familia; // the family of the files below
    const char *archivos[2];
};

// Liberation keeps the widths of Arial, Arial Narrow, Courier New and Times New Roman; Open
// Sans stands for Trebuchet MS, a humanist sans of the same use.
const Sustituta Sustitutas[] = {
    {"Arial", "Liberation Sans", {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"}},
    {"Arial Narrow",
     "Liberation Sans Narrow",
     {"LiberationSansNarrow-Regular.ttf", "LiberationSansNarrow-Bold.ttf"}},
    {"Courier New", "Liberation Mono", {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"}},
    {"Times New Roman",
     "Liberation Serif",
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"}},
    {"Trebuchet MS", "Open Sans", {"OpenSans-Regular.ttf", "OpenSans-Bold.ttf"}},
};

const char *const Carpetas[] = {
    "/usr/share/fonts/truetype/liberation2/",
    "/usr/share/fonts/truetype/liberation/",
    "/usr/share/fonts/truetype/open-sans/",
};

// Folders are tried in order and the first hit wins, so a file in liberation2 hides its namesake
// in liberation. The result is empty when no folder has it.
QString buscaArchivo(const char *archivo)
{
    for (const char *carpeta : Carpetas) {
        const QString ruta = QString::fromLatin1(carpeta) + QString::fromLatin1(archivo);
        if (QFile::exists(ruta))
            return ruta;
    }
    return QString();
}

QHash<QString, QString> &familias()
{
    static QHash<QString, QString> f;
    return f;
}

} // namespace

void Carga()
{
    // The table is assigned only after every file has loaded, so a filled table means a complete
    // load; after a failure it stays empty and the next call starts over.
    if (!familias().isEmpty())
        return;
    QHash<QString, QString> cargadas;
    for (const Sustituta &s : Sustitutas) {
        for (const char *archivo : s.archivos) {
            const QString ruta = buscaArchivo(archivo);
            // addApplicationFont answers -1 for a file it cannot load, so an absent file and an
            // unreadable one raise the same error.
            const int id = ruta.isEmpty() ? -1 : QFontDatabase::addApplicationFont(ruta);
            if (id < 0)
                throw ZelError(
                    53,
                    QStringLiteral("No se encuentra la fuente de impresión %1 (%2); "
                                   "instálela con scripts/install-deps.")
                        .arg(QString::fromLatin1(archivo), QString::fromLatin1(s.nombre)),
                    QStringLiteral("FuentesImpresion.Carga"));
        }
        cargadas.insert(QString::fromLatin1(s.nombre).toLower(), QString::fromLatin1(s.familia));
    }
    familias() = cargadas;
}

QString Familia(const QString &nombre)
{
    Carga();
    // Keys are in lower case: "ARIAL" and "Arial" both give "Liberation Sans".
    return familias().value(nombre.toLower(), nombre);
}

QFont EnTwips(const QString &nombre, double puntos, bool negrita)
{
    QFont font(Familia(nombre));
    // A point is 20 twips, so 6.75 points give 135; the floor of 1 is there because Qt rejects a
    // pixel size of zero or less.
    font.setPixelSize(qMax(1, int(std::lround(puntos * 20))));
    font.setBold(negrita);
    // Kerning would make a letter's width depend on its neighbour, and hinting would fit glyphs to
    // the pixel grid; both would shift the measured widths.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont FuenteMedida()
{
    QFont font(Familia(QStringLiteral("Arial")));
    font.setPixelSize(9); // 6.75 points at 96 dots an inch: 135 twips
    font.setKerning(false);
    return font;
}

namespace {

QPointer<QWidget> &dialogoCargado()
{
    static QPointer<QWidget> dialogo;
    return dialogo;
}

} // namespace

QWidget *SuperficieMedida()
{
    // The pointer clears itself when the dialog is destroyed, and measuring then falls back to the
    // hidden widget.
    if (QWidget *dialogo = dialogoCargado())
        return dialogo;
    // QApplication deletes it with the other top-level widgets; then a new one is made.
    static QPointer<QWidget> superficie;
    if (!superficie) {
        superficie = new QWidget;
        superficie->setObjectName(QStringLiteral("frmNewImpresion"));
        superficie->setFont(FuenteMedida());
    }
    return superficie;
}

void FijaSuperficieMedida(QWidget *dialogo)
{
    dialogoCargado() = dialogo;
}

} // namespace FuentesImpresion
