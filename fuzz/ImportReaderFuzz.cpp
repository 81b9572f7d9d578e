// The import of declaration exchange files over any bytes, against a database of the run's own.
// The reader gives rows that fit their fields, or error lines of four columns each; the table,
// field and data passes and the check runs record their findings rather than fail; and a file
// that passed the reading passes is either refused with a message and nothing of it stored,
// or stored whole: every block of the file one row of its table under the new number.
#include "CargasDb.h"
#include "DepuraCabecera.h"
#include "DepuraItems.h"
#include "FuzzDatabase.h"
#include "FuzzDialogs.h"
#include "LeeArchivo.h"
#include "LeeArchivoPasos.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QFile>
#include <QMap>
#include <QSet>

namespace {

// The tables an import stores and the column that names the declaration in each.
const QMap<QString, QString> &columnaDeclaracion()
{
    static const QMap<QString, QString> columnas = [] {
        QMap<QString, QString> m{{QStringLiteral("DCN"), QStringLiteral("IDCN")},
                                 {QStringLiteral("SRG"), QStringLiteral("ISRG")},
                                 {QStringLiteral("CPL"), QStringLiteral("ICPL")},
                                 {QStringLiteral("DVD"), QStringLiteral("IDVD")}};
        for (const char *t : {"DDT", "ART", "BUL", "TRC", "SBT", "DSN", "RTL", "AFI", "CID", "CIB",
                              "DIB", "DCM", "CCM"})
            m.insert(QLatin1String(t), QStringLiteral("IDDT"));
        return m;
    }();
    return columnas;
}

qint64 cuenta(CDataBase &db, const QString &tabla, const QString &numero = QString())
{
    Recordset rs;
    if (numero.isEmpty())
        db.GetRs(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla), {}, rs);
    else
        db.GetRs(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                     .arg(tabla, columnaDeclaracion().value(tabla)),
                 {numero}, rs);
    return rs.value(0).toInt();
}

void reinicia()
{
    LeeArchivo::gCancelar = false;
    LeeArchivo::gHayAvisos = false;
    LeeArchivo::gRsErrores.reset();
    LeeArchivo::gIndBul.clear();
    LeeArchivo::gIndTrc.clear();
    LeeArchivo::gMddtFob = LeeArchivo::gMddtFle = LeeArchivo::gMddtAss = 0;
}

// The syntax pass with the properties of its work record set.
bool leeSintaxis(const QByteArray &bytes, Recordset &rs)
{
    const bool leido = LeeArchivo::VerificaSintaxisBytes(bytes, rs);
    const int lineas = int(LeeArchivo::SeparaLineas(bytes).size());
    const struct
    {
        int campo, tam;
    } tamanos[] = {{0, LeeArchivo::TamTabla},
                   {1, LeeArchivo::TamCampo},
                   {2, LeeArchivo::TamValor},
                   {3, LeeArchivo::TamLinea}};
    int bloqueAnterior = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        for (const auto &t : tamanos)
            Fuzz::require(rs.value(t.campo).toText().size() <= t.tam, "a text fits its field");
        const qint64 linea = rs.value(3).toText().toLongLong();
        Fuzz::require(linea >= 1 && linea <= lineas, "a row names a line of the file");
        const int bloque = int(rs.value(4).toInt());
        Fuzz::require(bloque >= bloqueAnterior, "blocks follow the file");
        bloqueAnterior = bloque;
    }
    Fuzz::require(leido == !LeeArchivo::gRsErrores, "the reader fails exactly when it recorded");
    return leido;
}

void revisaArchivoErrores()
{
    if (!LeeArchivo::gRsErrores)
        return;
    const QByteArray err = LeeArchivo::TextoArchivoErrores(*LeeArchivo::gRsErrores);
    const QList<QByteArray> filas = err.split('\n');
    Fuzz::require(filas.size() == LeeArchivo::gRsErrores->recordCount() + 1,
                  "one error file line per error");
    for (qsizetype i = 0; i + 1 < filas.size(); ++i) {
        Fuzz::require(filas[i].endsWith('\r') && filas[i].count('\r') == 1,
                      "a line break only at the end of an error line");
        Fuzz::require(filas[i].count('\t') == 3, "four columns on every error line");
    }
}

// A pass either answers or raises an error of the program's, which the import records.
template <typename F>
bool pasa(F &&paso)
{
    try {
        return paso();
    } catch (const ZelError &) {
        return false;
    }
}

bool sinErrores()
{
    return !LeeArchivo::gRsErrores || LeeArchivo::gRsErrores->recordCount() == 0;
}

// The insertion of a file that passed the reading passes.
void almacena(CDataBase &db, Recordset &rs, const QString &archivo)
{
    QMap<QString, qint64> bloques; // per stored table
    QSet<int> vistos;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const int b = int(rs.value(4).toInt());
        if (vistos.contains(b))
            continue;
        vistos.insert(b);
        ++bloques[rs.value(0).toText().toUpper()];
    }
    QMap<QString, qint64> antes;
    for (const QString &t : columnaDeclaracion().keys())
        antes[t] = cuenta(db, t);

    QString numero;
    LeeArchivo::InsertaDeclaracion(rs, numero, archivo, CargasDb::DeArchivo(archivo));
    if (numero.isEmpty()) {
        Fuzz::require(!sinErrores(), "a refused declaration says why");
        for (const QString &t : columnaDeclaracion().keys())
            Fuzz::require(cuenta(db, t) == antes[t], "a refused declaration stores nothing");
        return;
    }
    Fuzz::require(!QFile::exists(archivo), "a stored file is removed");
    for (auto it = bloques.cbegin(); it != bloques.cend(); ++it) {
        if (!columnaDeclaracion().contains(it.key()))
            continue;
        Fuzz::require(cuenta(db, it.key(), numero) == it.value(),
                      "a stored declaration has every block of its file");
    }
    // Gone again, so that one input never meets what an earlier one stored.
    for (const QString &t : columnaDeclaracion().keys())
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                       .arg(t, columnaDeclaracion().value(t)),
                   {numero});
}

} // namespace

// Set up before the first input, so that no input's time limit pays for the set-up.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::database();
    Fuzz::cajas();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CDataBase &db = Fuzz::database();
    Fuzz::cajas();
    const QByteArray bytes = Fuzz::bytes(data, size);

    // The reading passes and the check runs, as the import runs them.
    reinicia();
    {
        Recordset rs;
        if (leeSintaxis(bytes, rs) && LeeArchivo::VerificaTablas(rs)) {
            LeeArchivo::VerificaClaves(rs);
            if (pasa([&] { return LeeArchivo::VerificaCampos(rs); }) &&
                pasa([&] { return LeeArchivo::VerificaDatos(rs); }) &&
                pasa([&] { return LeeArchivo::DepuraDeclaracion(rs); }))
                pasa([&] {
                    return LeeArchivo::DepuraItems(rs, {},
                                                   {LeeArchivo::DepuraCPL, LeeArchivo::DepuraDVD});
                });
        }
        revisaArchivoErrores();
    }

    // The insertion of what the reading passes accept, whatever the check runs would say:
    // the database is the judge of what reaches it.
    reinicia();
    Recordset rs;
    if (LeeArchivo::VerificaSintaxisBytes(bytes, rs) && LeeArchivo::VerificaTablas(rs) &&
        pasa([&] { return LeeArchivo::VerificaCampos(rs); }) &&
        pasa([&] { return LeeArchivo::VerificaDatos(rs); }) && sinErrores()) {
        const QString ruta = Fuzz::carpeta() + QStringLiteral("/D0001.TXT");
        QFile f(ruta);
        Fuzz::require(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(),
                      "the input file is written");
        f.close();
        almacena(db, rs, ruta);
        QFile::remove(ruta);
    }
    revisaArchivoErrores();
    LeeArchivo::gRsErrores.reset();
    return 0;
}
