// The reader of declaration exchange files: any bytes give rows that fit their fields, or
// error lines of four columns each; the table passes run on whatever the reader accepted.
#include "FuzzSupport.h"
#include "LeeArchivo.h"
#include "Recordset.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::ensureApplication();
    LeeArchivo::gCancelar = false;
    LeeArchivo::gRsErrores.reset();
    Recordset rs;
    const bool leido = LeeArchivo::VerificaSintaxisBytes(Fuzz::bytes(data, size), rs);
    const int lineas = int(LeeArchivo::SeparaLineas(Fuzz::bytes(data, size)).size());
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
    if (leido) {
        if (LeeArchivo::VerificaTablas(rs))
            LeeArchivo::VerificaClaves(rs);
    }
    if (LeeArchivo::gRsErrores) {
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
    LeeArchivo::gRsErrores.reset();
    return 0;
}
