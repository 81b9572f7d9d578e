// The copy of reference tables to "@"-delimited text files.
#include "RestTablas.h"

#include "ArchivoAcotado.h"
#include "CDataBase.h"
#include "Cp1252.h"
#include "MantenimientoDb.h"
#include "ZelError.h"

#include <QDir>
#include <QFileInfo>

namespace RestTablas {

namespace {

// The line of one row: "@", then each value followed by "@"; a null writes nothing.
QString lineaDeFila(const Recordset &rs, const QString &tabla, int fila)
{
    QString linea(1, u'@');
    for (int c = 0; c < rs.fieldCount(); ++c) {
        const Value v = rs.value(c);
        const QString texto = v.isNull() ? QString() : v.toText();
        // The files carry no quoting: such a value would move every later column.
        if (texto.contains(u'@') || texto.contains(u'\n') || texto.contains(u'\r'))
            throw ZelError(ZelError::DomainNumber,
                           QStringLiteral("La tabla %1 no se puede copiar: el valor de la columna "
                                          "%2 de la fila %3 contiene \"@\" o un salto de línea.")
                               .arg(tabla, rs.fieldInfo(c).name)
                               .arg(fila),
                           QStringLiteral("RestTablas.CopiaTablas"));
        linea += texto;
        linea += u'@';
    }
    linea += QStringLiteral("\r\n");
    return linea;
}

// False when the table had no rows and nothing was written.
bool copiaTabla(CDataBase &db, const QString &tabla, const QString &archivo)
{
    Recordset rs;
    MantenimientoDb::LeeTabla(db, tabla, rs);
    std::string bytes;
    int fila = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString linea = lineaDeFila(rs, tabla, ++fila);
        bytes += Cp1252::fromUtf16(
            std::u16string_view(reinterpret_cast<const char16_t *>(linea.utf16()),
                                std::size_t(linea.size())));
    }
    rs.close();
    // A table without rows writes no file: an earlier copy of it stays as it was.
    if (fila == 0)
        return false;
    // Written whole or not at all: a failed copy leaves the earlier file as it was.
    QString motivo;
    if (!ArchivoAcotado::Reemplaza(archivo, bytes, &motivo))
        throw ZelError(75, QStringLiteral("No se puede escribir el archivo '%1': %2").arg(archivo, motivo),
                       QStringLiteral("RestTablas.CopiaTablas"));
    return true;
}

} // namespace

QList<TablaSinFilas> CopiaTablas(CDataBase &db, const CatalogoTablas &catalogo,
                                 const QList<int> &elegidas, const QString &carpeta,
                                 const Progreso &progreso)
{
    QList<TablaSinFilas> sinFilas;
    const int n = int(elegidas.size());
    for (int k = 1; k <= n; ++k) {
        const int indice = elegidas[k - 1];
        const QString &codigo = catalogo.at(indice).codigo;
        if (progreso)
            progreso(indice, k, n);
        const QString archivo = carpeta + codigo + QStringLiteral(".txt");
        if (!copiaTabla(db, codigo, archivo))
            sinFilas.append({codigo, QFileInfo::exists(archivo) ? archivo : QString()});
    }
    return sinFilas;
}

QString MensajeCopia(int copiadas, const QString &carpeta, const QList<TablaSinFilas> &sinFilas)
{
    QStringList partes;
    if (copiadas > 0)
        partes.append(QStringLiteral("Las copias se han realizado con éxito en la carpeta:\n") +
                      QDir::toNativeSeparators(carpeta));
    QStringList vacias;
    for (const TablaSinFilas &t : sinFilas)
        vacias.append(
            t.archivoAnterior.isEmpty()
                ? QStringLiteral("La tabla %1 no tiene filas: no se copió.").arg(t.codigo)
                // The earlier file looks like a copy of today's table, and is not.
                : QStringLiteral("La tabla %1 no tiene filas: no se copió, y el archivo \"%2\" "
                                 "conserva las filas de una copia anterior.")
                      .arg(t.codigo, QDir::toNativeSeparators(t.archivoAnterior)));
    if (!vacias.isEmpty())
        partes.append(vacias.join(u'\n'));
    return partes.join(QStringLiteral("\n\n"));
}

} // namespace RestTablas
