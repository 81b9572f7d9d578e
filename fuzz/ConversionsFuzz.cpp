// The helpers' conversions of texts and numbers that arrive from outside (typed, read from a
// file or a reply): each answers a value or raises the program's error, never undefined
// behaviour. The first byte picks the kind of input, the rest is the text or the number.
#include "CatalogoIdentificadores.h"
#include "CatalogoServidor.h"
#include "Decimal.h"
#include "EntrelMask.h"
#include "FuzzSupport.h"
#include "UtilFnc.h"
#include "Value.h"
#include "ZelError.h"

#include <cstring>

namespace {

template <typename Body> void tolerate(Body &&body)
{
    try {
        body();
    } catch (const ZelError &) {
    }
}

void convert(const Value &v)
{
    tolerate([&] { (void)v.toDecimal(); });
    tolerate([&] { (void)v.toInt(); });
    tolerate([&] { (void)v.toBool(); });
    tolerate([&] { (void)v.toDateTime(); });
    tolerate([&] { (void)v.toText(); });
    for (int mode = 0; mode <= 6; ++mode)
        tolerate([&] { (void)Catalogo::FormatoCampo(v, qint16(mode)); });
    for (int decimals : {0, 2, 6})
        tolerate([&] { (void)UtilFnc::Redondea(v, qint16(decimals)); });
    tolerate([&] { (void)UtilFnc::LeeCampoFecha(v); });
    tolerate([&] { (void)UtilFnc::LeeCampoDecimal(v); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t kind = data[0] % 4;
    ++data;
    --size;
    if (kind == 0) {
        // A number as the database or a file hands it over.
        double d = 0;
        std::memcpy(&d, data, qMin(size, sizeof d));
        convert(Value(d));
        qint64 n = 0;
        std::memcpy(&n, data, qMin(size, sizeof n));
        convert(Value(n));
        return 0;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (kind == 1) {
        convert(Value(text));
        return 0;
    }
    if (kind == 2) {
        const auto regional = Decimal::parseLocale(text);
        Fuzz::require(regional == UtilFnc::leeNumeroRegional(text), "one regional reader");
        if (regional)
            convert(Value(*regional));
        if (const auto dot = Decimal::parseDot(text))
            convert(Value(*dot));
        (void)UtilFnc::ConvierteDecimalPunto(text);
        (void)Catalogo::ConvierteDecimal(text);
        tolerate([&] { (void)UtilFnc::ConvierteFecha(text); });
        (void)UtilFnc::esNumeroConMascara(text, QStringLiteral("#.##0,0"));
        return 0;
    }
    // A typed field: every mask over the same text.
    for (int mask = 0; mask <= 7; ++mask) {
        for (int integers : {0, 4, 19, 25}) {
            EntrelMask::Settings s;
            s.kind = mask;
            s.nIntegers = integers;
            s.negative = true;
            s.zeroFill = integers == 4;
            QString typed = text;
            (void)EntrelMask::check(s, typed);
            const auto shown = EntrelMask::normalize(s, text);
            const Value v = EntrelMask::valueOf(s, text);
            if (shown && !shown->isEmpty() && EntrelMask::isNumeric(mask))
                Fuzz::require(!v.isEmpty(), "a number that is shown has a value");
            tolerate([&] { (void)EntrelMask::textOf(s, v); });
        }
    }
    return 0;
}
