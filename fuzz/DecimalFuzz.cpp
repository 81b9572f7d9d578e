// Decimal over two numbers from outside (texts split at the first new line; the first byte
// picks the operation): every text that reads writes back to the same number in both
// conventions, every result that the type can hold exactly is exact, and a result it cannot
// hold is an overflow error, never a wrong number or undefined behaviour.
#include "Decimal.h"
#include "FuzzSupport.h"
#include "ZelError.h"

#include <boost/multiprecision/cpp_int.hpp>

namespace {

using Entero = boost::multiprecision::cpp_int;

// A decimal as an integer and a power of ten: value = mantisa / 10^escala.
struct Exacto
{
    Entero mantisa;
    int escala = 0;
};

Entero potencia(int n)
{
    Entero p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

Exacto exacto(const Decimal &d)
{
    const QString t = d.toDotString();
    const qsizetype punto = t.indexOf(u'.');
    Exacto e;
    e.escala = punto < 0 ? 0 : int(t.size() - punto - 1);
    QString digitos = t;
    digitos.remove(u'.');
    const bool negativo = digitos.startsWith(u'-');
    if (negativo)
        digitos.remove(0, 1);
    // A leading zero would read as octal.
    while (digitos.size() > 1 && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    e.mantisa = Entero(digitos.toStdString());
    if (negativo)
        e.mantisa = -e.mantisa;
    return e;
}

// Whether the exact value has a form of at most 38 digits and 28 places.
bool cabe(Exacto e)
{
    while (e.escala > 0 && e.mantisa % 10 == 0) {
        e.mantisa /= 10;
        --e.escala;
    }
    return e.escala <= Decimal::MaxScale && abs(e.mantisa) < potencia(38);
}

bool igual(const Decimal &d, const Exacto &e)
{
    const Exacto de = exacto(d);
    const int escala = qMax(de.escala, e.escala);
    return de.mantisa * potencia(escala - de.escala) == e.mantisa * potencia(escala - e.escala);
}

// The operation, or nothing when it raises its overflow or division-by-zero error.
template <typename Operacion>
auto intenta(Operacion &&operacion) -> std::optional<decltype(operacion())>
{
    try {
        return operacion();
    } catch (const ZelError &e) {
        Fuzz::require(e.number() == 6 || e.number() == 11,
                      "only an overflow or a division by zero");
        return std::nullopt;
    }
}

void textos(const Decimal &d)
{
    const auto punto = Decimal::parseDot(d.toDotString());
    Fuzz::require(punto && *punto == d, "the wire text reads back as the same number");
    const auto local = Decimal::parseLocale(d.toLocaleString());
    Fuzz::require(local && *local == d, "the regional text reads back as the same number");
    for (const int decimales : {0, 2, 3}) {
        // Rounding up the largest numbers leaves the range: an overflow, for every form.
        const auto redondeado = intenta([&] { return d.rounded(decimales); });
        const auto formato = intenta([&] { return d.format(decimales); });
        const auto fijo = intenta([&] { return d.toDotString(decimales); });
        Fuzz::require(redondeado.has_value() == formato.has_value() &&
                          redondeado.has_value() == fijo.has_value(),
                      "a number rounds in every form or in none");
        if (!redondeado)
            continue;
        Fuzz::require(Decimal::parseLocale(*formato) == redondeado,
                      "a formatted number reads back rounded");
        Fuzz::require(Decimal::parseDot(*fijo) == redondeado,
                      "a fixed-place text reads back rounded");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int operacion = data[0] % 4;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(data + 1),
                                            qsizetype(size - 1));
    const qsizetype corte = texto.indexOf(u'\n');
    const auto a = Decimal::parseDot(texto.left(corte < 0 ? texto.size() : corte));
    const auto b = Decimal::parseDot(corte < 0 ? QString() : texto.mid(corte + 1));
    (void)Decimal::parseLocale(texto);
    if (a)
        textos(*a);
    if (b)
        textos(*b);
    if (!a || !b)
        return 0;

    const Exacto x = exacto(*a), y = exacto(*b);
    const int escala = qMax(x.escala, y.escala);
    const Entero mx = x.mantisa * potencia(escala - x.escala);
    const Entero my = y.mantisa * potencia(escala - y.escala);
    switch (operacion) {
    case 0: {
        const auto suma = intenta([&] { return *a + *b; });
        const Exacto e{mx + my, escala};
        if (cabe(e))
            Fuzz::require(suma && igual(*suma, e), "a sum that fits is exact");
        if (suma)
            Fuzz::require(intenta([&] { return *b + *a; }) == suma, "the sum commutes");
        break;
    }
    case 1: {
        const auto resta = intenta([&] { return *a - *b; });
        const Exacto e{mx - my, escala};
        if (cabe(e))
            Fuzz::require(resta && igual(*resta, e), "a difference that fits is exact");
        break;
    }
    case 2: {
        const auto producto = intenta([&] { return *a * *b; });
        const Exacto e{x.mantisa * y.mantisa, x.escala + y.escala};
        if (cabe(e))
            Fuzz::require(producto && igual(*producto, e), "a product that fits is exact");
        if (producto)
            Fuzz::require(intenta([&] { return *b * *a; }) == producto, "the product commutes");
        break;
    }
    default: {
        const auto cociente = intenta([&] { return *a / *b; });
        if (b->isZero())
            Fuzz::require(!cociente, "a division by zero is an error");
        // A quotient that is exact in few places is exact: (a * b) / b gives a back.
        if (const auto producto = intenta([&] { return *a * *b; });
            producto && !b->isZero() && cabe(Exacto{x.mantisa * y.mantisa, x.escala + y.escala}))
            Fuzz::require(intenta([&] { return *producto / *b; }) == a,
                          "dividing a product by a factor gives the other");
        break;
    }
    }
    return 0;
}
