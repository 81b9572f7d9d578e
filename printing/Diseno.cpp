/*
 * Turns a print layout stored as a tab-separated resource into a Diseno holding its list of
 * controls. Carga finds the name in the size table, passes the resource text to Lee and then adds
 * the sizes, which the text does not carry. A failure in either raises a ZelError with number 5,
 * so a partly read layout is never returned.
 */
#include "Diseno.h"

#include "ZelError.h"

#include <QFile>

namespace {

struct Banda
{
    const char *nombre;
    int alto;
    int ancho;
    int altoPapel;
};

// Band heights and print widths of the stored designs.
const Banda Bandas[] = {
    {"CaratulaPunto", 17250, 12090, 17280},
    {"SubItemPunto", 16575, 11640, 17280},
    {"CaratulaLaser", 15600, 12090, 15840},
    {"SubItemLaser", 15600, 12075, 15840},
    {"ReversoLaser", 15540, 11805, 15840},
};

ZelError lineaMala(const QString &nombre, int linea, const QString &porque)
{
    return ZelError(5,
                    QStringLiteral("El diseño %1 no se puede leer en la línea %2: %3.")
                        .arg(nombre)
                        .arg(linea)
                        .arg(porque),
                    QStringLiteral("Diseno"));
}

} // namespace

Diseno Diseno::Carga(const QString &nombre)
{
    for (const Banda &b : Bandas) {
        // The match ignores case, but from here on the table's spelling is used, since resource
        // paths are case-sensitive.
        if (nombre.compare(QLatin1String(b.nombre), Qt::CaseInsensitive) != 0)
            continue;
        QFile file(QStringLiteral(":/zel/layouts/%1.tsv").arg(QLatin1String(b.nombre)));
        // An unreadable resource leaves the loop and ends in the same error as an unknown name.
        if (!file.open(QIODevice::ReadOnly))
            break;
        Diseno d = Lee(QLatin1String(b.nombre), QString::fromUtf8(file.readAll()));
        d.altoBanda = b.alto;
        d.anchoImpresion = b.ancho;
        d.altoPapel = b.altoPapel;
        return d;
    }
    throw ZelError(5, QStringLiteral("No existe el diseño de impresión %1.").arg(nombre),
                   QStringLiteral("Diseno"));
}

Diseno Diseno::Lee(const QString &nombre, const QString &texto)
{
    Diseno d;
    d.nombre = nombre;
    const QStringList lineas = texto.split(u'\n');
    for (int n = 0; n < lineas.size(); ++n) {
        QString linea = lineas.at(n);
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        // Skipped lines still advance n, so the n + 1 in an error is the line's position in the
        // whole text.
        if (linea.isEmpty() || linea.startsWith(u'#'))
            continue;
        // Empty columns are kept and counted, so a blank font or flags column still needs its tab;
        // a tab inside the text would make eleven columns and be rejected.
        const QStringList c = linea.split(u'\t');
        if (c.size() != 10)
            throw lineaMala(nombre, n + 1, QStringLiteral("se esperan 10 columnas"));
        ControlDiseno ctl;
        const QString tipo = c.at(0);
        if (tipo == u"F")
            ctl.tipo = ControlDiseno::Tipo::Campo;
        else if (tipo == u"L")
            ctl.tipo = ControlDiseno::Tipo::Etiqueta;
        else if (tipo == u"R")
            ctl.tipo = ControlDiseno::Tipo::Regla;
        else if (tipo == u"I")
            ctl.tipo = ControlDiseno::Tipo::Imagen;
        else
            throw lineaMala(nombre, n + 1, QStringLiteral("tipo de control desconocido"));
        ctl.nombre = c.at(1);
        bool ok[5];
        ctl.left = c.at(2).toInt(&ok[0]);
        ctl.top = c.at(3).toInt(&ok[1]);
        ctl.width = c.at(4).toInt(&ok[2]);
        ctl.height = c.at(5).toInt(&ok[3]);
        ctl.fuente = c.at(6);
        ctl.puntos = c.at(7).toDouble(&ok[4]);
        // An empty column fails conversion too, so position, size and points must be filled in for
        // every kind of control.
        for (bool b : ok)
            if (!b)
                throw lineaMala(nombre, n + 1, QStringLiteral("un número no es válido"));
        // Letters may come in any order and unknown ones are ignored: "kb" sets borde and negrita
        // only.
        const QString flags = c.at(8);
        ctl.borde = flags.contains(u'k');
        ctl.negrita = flags.contains(u'b');
        ctl.fondoGris = flags.contains(u'g');
        ctl.vertical = flags.contains(u'v');
        ctl.marcaDeAgua = flags.contains(u'w');
        ctl.centrado = flags.contains(u'c');
        ctl.varias = flags.contains(u'm');
        ctl.texto = c.at(9);
        d.controles.append(ctl);
    }
    return d;
}
