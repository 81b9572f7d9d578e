// The export-document number mask over any mask and number (split at the first new line):
// formatting keeps every letter and digit of the number in order, and formatting a formatted
// number again changes nothing.
#include "BatchFncMercosur.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype corte = texto.indexOf(u'\n');
    if (corte < 0)
        return 0;
    const QString mascara = texto.left(corte);
    const QString numero = texto.mid(corte + 1);
    const QString formateado = BatchFnc::FormateaConMascara(numero, mascara);

    qsizetype j = 0;
    for (const QChar c : numero) {
        if (!c.isLetterOrNumber())
            continue;
        j = formateado.indexOf(c, j);
        Fuzz::require(j >= 0, "every letter and digit of the number is kept, in order");
        ++j;
    }
    Fuzz::require(BatchFnc::FormateaConMascara(formateado, mascara) == formateado,
                  "a formatted number formats to itself");
    return 0;
}
