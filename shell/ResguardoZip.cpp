/*
 * Packs files from disk into a zip archive and unpacks its entries under size limits, using
 * libzip. Escribe first queues each file as an entry; the files are read, compressed and written
 * when zip_close runs. Lector copies the declared sizes and methods of the entries into
 * m_entradas, and extrae takes both its checks and its libzip index from that list. Failures leave
 * as a ZelError built by falla, and each path releases its libzip handles before or while the
 * error travels up.
 */
#include "ResguardoZip.h"

#include "ArchivoAcotado.h"
#include "ZelError.h"

#include <QFile>

#include <zip.h>

namespace ResguardoZip {

namespace {

const QString Fuente = QStringLiteral("ResguardoZip");

ZelError falla(const QString &texto)
{
    return ZelError(ZelError::DomainNumber, texto, Fuente);
}

QString textoDe(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString textoDe(int codigo)
{
    // zip_open gives a bare code when it has no archive to ask, so a temporary error object is
    // built from it. The text belongs to that object and is copied before zip_error_fini frees it.
    zip_error_t error;
    zip_error_init_with_code(&error, codigo);
    const QString texto = textoDe(&error);
    zip_error_fini(&error);
    return texto;
}

// The archive of no entries, which libzip does not write: its end record alone.
void escribeVacio(const QString &archivo)
{
    // The initialiser sets four bytes and the language fills the other 18 with zeros, so the
    // record declares zero entries and no comment.
    static const char fin[22] = {'P', 'K', 5, 6};
    QString motivo;
    if (!ArchivoAcotado::Reemplaza(archivo, QByteArrayView(fin, sizeof fin), &motivo))
        throw falla(QStringLiteral("No se puede escribir el archivo '%1': %2").arg(archivo, motivo));
}

} // namespace

void Escribe(const QString &archivo, const QList<std::pair<QString, QString>> &entradas)
{
    if (entradas.isEmpty())
        return escribeVacio(archivo);
    int codigo = 0;
    // ZIP_TRUNCATE ignores the entries of an earlier archive, so the new one starts empty.
    zip_t *za = zip_open(QFile::encodeName(archivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!za)
        throw falla(QStringLiteral("No se puede crear el archivo '%1': %2")
                        .arg(archivo, textoDe(codigo)));
    // Builds the message while za still exists, then drops the queued entries unwritten. It also
    // serves a failed zip_close, which leaves the handle open. After this call za is gone, so the
    // caller has to throw.
    auto descarta = [&](const QString &texto) {
        const ZelError error = falla(texto + textoDe(zip_get_error(za)));
        zip_discard(za);
        return error;
    };
    for (const auto &[nombre, ruta] : entradas) {
        // Start 0 and length -1 mean the whole file. It is read during zip_close, so the files
        // must stay on disk until Escribe returns.
        zip_source_t *fuente = zip_source_file(za, QFile::encodeName(ruta).constData(), 0, -1);
        if (!fuente)
            throw descarta(QStringLiteral("No se puede leer '%1': ").arg(ruta));
        // With ZIP_FL_OVERWRITE a repeated name replaces the earlier entry instead of failing.
        const zip_int64_t i =
            zip_file_add(za, nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (i < 0) {
            // libzip takes over the source only when the add succeeds; after a failure it is still
            // ours to free.
            zip_source_free(fuente);
            throw descarta(QStringLiteral("No se puede agregar '%1': ").arg(nombre));
        }
        if (zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_DEFLATE, 9) < 0)
            throw descarta(QStringLiteral("No se puede comprimir '%1': ").arg(nombre));
    }
    // libzip writes a temporary file beside the archive and renames it only when complete.
    if (zip_close(za) < 0)
        throw descarta(QStringLiteral("No se puede escribir el archivo '%1': ").arg(archivo));
}

struct Lector::Impl
{
    zip_t *za = nullptr;
    // A throw in the Lector constructor skips ~Lector, but m is already built, so this still
    // closes the archive.
    ~Impl()
    {
        if (za)
            zip_discard(za);
    }
};

Lector::Lector(const QString &archivo) : m(std::make_unique<Impl>())
{
    int codigo = 0;
    m->za = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!m->za)
        throw falla(QStringLiteral("No se puede abrir el archivo de resguardo '%1': %2")
                        .arg(archivo, textoDe(codigo)));
    const zip_int64_t n = zip_get_num_entries(m->za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m->za, zip_uint64_t(i), 0, &st) < 0)
            throw falla(QStringLiteral("El archivo de resguardo está dañado: ") +
                        textoDe(zip_get_error(m->za)));
        // libzip sets a bit for each field it could fill; the sizes and methods below mean nothing
        // without theirs.
        const zip_uint64_t necesarios = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE |
                                        ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        if ((st.valid & necesarios) != necesarios)
            throw falla(QStringLiteral("El archivo de resguardo está dañado: la entrada %1 no "
                                       "declara su tamaño.")
                            .arg(i + 1));
        Entrada e;
        e.nombre = QString::fromUtf8(st.name);
        e.tamano = st.size;
        e.comprimido = st.comp_size;
        // An unreadable entry does not stop the opening; extrae refuses it later.
        e.legible = st.encryption_method == ZIP_EM_NONE &&
                    (st.comp_method == ZIP_CM_DEFLATE || st.comp_method == ZIP_CM_STORE);
        if (st.comp_method == ZIP_CM_STORE && st.size != st.comp_size)
            e.comprimido = 0; // stored data of another size than declared: never believed
        // Appended in libzip's order, so a position in this list is also the index that extrae
        // passes to libzip.
        m_entradas.append(e);
    }
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
Lector::~Lector() = default;

QString TamanoAbsurdo(const Entrada &e)
{
    if (e.tamano > MaxEntrada())
        return QStringLiteral("declara %1 bytes, más de los %2 que puede tener una tabla.")
            .arg(e.tamano)
            .arg(MaxEntrada());
    // With 10 compressed bytes the limit is 10 * 1100 = 11000: a declared 11000 passes and 11001
    // is refused. An empty entry passes whatever its compressed size.
    if (e.tamano > 0 && e.tamano > e.comprimido * MaxRazon)
        return QStringLiteral("declara %1 bytes, que sus %2 bytes comprimidos no pueden contener.")
            .arg(e.tamano)
            .arg(e.comprimido);
    return QString();
}

void Lector::extrae(int i, const QString &destino) const
{
    const Entrada &e = m_entradas.at(i);
    if (!e.legible)
        throw falla(QStringLiteral("La entrada %1 del archivo de resguardo está cifrada o "
                                   "comprimida de un modo que este programa no escribe.")
                        .arg(e.nombre));
    if (const QString absurdo = TamanoAbsurdo(e); !absurdo.isEmpty())
        throw falla(QStringLiteral("La entrada %1 del archivo de resguardo ").arg(e.nombre) +
                    absurdo);
    // Opened after the refusals above, which therefore leave an existing file untouched. A later
    // failure leaves there whatever had been written.
    QFile salida(destino);
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw falla(QStringLiteral("No se puede escribir el archivo '%1': %2")
                        .arg(destino, salida.errorString()));
    zip_file_t *zf = zip_fopen_index(m->za, zip_uint64_t(i), 0);
    if (!zf)
        throw falla(QStringLiteral("No se puede leer la entrada %1 del archivo de resguardo: %2")
                        .arg(e.nombre, textoDe(zip_get_error(m->za))));
    QByteArray bloque(64 * 1024, Qt::Uninitialized);
    quint64 leidos = 0;
    // Errors are collected instead of thrown inside the loop, so that zip_fclose runs on every
    // path. The first one found is the one reported.
    QString error;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, bloque.data(), zip_uint64_t(bloque.size()));
        if (n < 0) {
            error = textoDe(zip_file_get_error(zf));
            break;
        }
        if (n == 0)
            break;
        leidos += quint64(n);
        // Tested before writing, so the disk never gets more than the declared size. With 100000
        // declared, a first block of 65536 is written; a second of 40000 makes 105536 and is
        // dropped whole.
        if (leidos > e.tamano) {
            error = QStringLiteral("trae más datos de los que declara");
            break;
        }
        if (salida.write(bloque.constData(), n) != n) {
            error = salida.errorString();
            break;
        }
    }
    const int cierre = zip_fclose(zf);
    if (error.isEmpty() && cierre != 0)
        error = textoDe(cierre);
    if (error.isEmpty() && leidos != e.tamano)
        error = QStringLiteral("trae menos datos de los que declara");
    // QFile buffers its writes, so a full disk may show up only here; the destructor could not
    // report it.
    if (error.isEmpty() && !salida.flush())
        error = salida.errorString();
    if (!error.isEmpty())
        throw falla(QStringLiteral("La entrada %1 del archivo de resguardo está dañada: %2")
                        .arg(e.nombre, error));
}

} // namespace ResguardoZip
