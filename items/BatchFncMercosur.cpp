#include "BatchFncMercosur.h"

#include "BatchFncDb.h"
#include "BatchFncProtocolo.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "UtilFnc.h"

#include <array>
#include <vector>

namespace BatchFnc {
namespace {

bool falla(int numero, QString &mensaje)
{
    mensaje = Catalogo::ObtieneMensaje(numero);
    return false;
}

// The characters from `desde` to `hasta` (counted from 1) are all digits.
bool sonDigitos(const QString &texto, int desde, int hasta)
{
    if (desde < 1 || hasta > texto.size() || desde > hasta)
        return false;
    for (int i = desde; i <= hasta; ++i) {
        const QChar c = texto.at(i - 1);
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The digits from `desde` to `hasta` read as a number (the caller made sure they are digits).
int numeroEn(const QString &texto, int desde, int hasta)
{
    return texto.mid(desde - 1, hasta - desde + 1).toInt();
}

int anioActual()
{
    const QString fecha = BatchFncProtocolo::base().OperDate();
    return fecha.right(4).toInt();
}

enum class Clase { CertOrigen, DestPacRom };

bool validaBrasil(const QString &numero, Clase clase, QString &mensaje)
{
    if (numero.size() != 11)
        return falla(9160, mensaje);
    if (!sonDigitos(numero, 1, 11))
        return falla(9161, mensaje);
    // The year's code: its first digit and its last two (2026 gives 226).
    const int anio = anioActual();
    const int codigoAnio = (anio / 1000) * 100 + anio % 100;
    const int inicio = numeroEn(numero, 1, 3);
    if (numero.at(0) != u'2' || inicio < 205 || inicio > codigoAnio)
        return falla(9162, mensaje);
    if (numero.mid(3).toLongLong() == 0)
        return falla(9163, mensaje);
    static constexpr std::array<int, 10> pesosCertOrigen{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr std::array<int, 10> pesosDestPacRom{3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const auto &pesos = clase == Clase::CertOrigen ? pesosCertOrigen : pesosDestPacRom;
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += (numero.at(i).unicode() - u'0') * pesos[i];
    const int resto = suma % 11;
    const int digito = resto <= 1 ? 0 : 11 - resto;
    if (numero.at(10).unicode() - u'0' != digito)
        return falla(9163, mensaje);
    return true;
}

bool validaUruguay(const QString &numero, Clase clase, QString &mensaje)
{
    if (numero.size() != 10)
        return falla(9169, mensaje);
    if (!sonDigitos(numero, 1, 4) || numeroEn(numero, 1, 4) < 2005 ||
        numeroEn(numero, 1, 4) > anioActual())
        return falla(9178, mensaje);
    if (!sonDigitos(numero, 5, 10))
        return falla(9170, mensaje);
    const int n = numeroEn(numero, 5, 10);
    if (clase == Clase::CertOrigen) {
        if (!((n >= 500000 && n <= 659999) || (n >= 750000 && n <= 999999)))
            return falla(9172, mensaje);
    } else if (n < 1 || n > 499999) {
        return falla(9171, mensaje);
    }
    return true;
}

bool validaPorPais(const QString &numero, const QString &pais, Clase clase, QString &mensaje)
{
    const QString nombre = ObtienePaisMercosur(pais);
    if (nombre == u"BRASIL")
        return validaBrasil(numero, clase, mensaje);
    if (nombre == u"PARAGUAY")
        return ValidaNroParaguay(numero, mensaje);
    if (nombre == u"URUGUAY")
        return validaUruguay(numero, clase, mensaje);
    return true;
}

bool esPosicionDeMascara(QChar c)
{
    return c == u'0' || c == u'#' || c == u'@' || c == u'&';
}

// Whether the text already has the mask's shape, as formatting leaves it: read from the right,
// every fixed character of the mask in its place, a character of the number (or a fill) in
// every place, the optional places taken or not, and only characters of the number in front.
// A fixed letter or digit of the mask is told from the number's own characters this way only.
// Every reading is followed at once, so a long text under many optional places stays quick.
template <typename EsSeparador>
bool yaFormateado(const QString &pTexto, const QString &pMascara, EsSeparador esSeparador)
{
    const int n = int(pMascara.size());
    // estados[k]: the k rightmost characters of the mask have been read.
    std::vector<char> estados(std::size_t(n) + 1, 0);
    const auto cierra = [&](std::vector<char> &e) {
        for (int k = 0; k < n; ++k) {
            const QChar m = pMascara.at(n - 1 - k);
            if (e[std::size_t(k)] && (m == u'#' || m == u'&'))
                e[std::size_t(k) + 1] = 1;
        }
    };
    estados[0] = 1;
    cierra(estados);
    for (qsizetype p = pTexto.size() - 1; p >= 0; --p) {
        const QChar c = pTexto.at(p);
        std::vector<char> siguientes(estados.size(), 0);
        bool alguno = false;
        for (int k = 0; k <= n; ++k) {
            if (!estados[std::size_t(k)])
                continue;
            if (k == n) {
                if (!esSeparador(c)) {
                    siguientes[std::size_t(n)] = 1;
                    alguno = true;
                }
                continue;
            }
            const QChar m = pMascara.at(n - 1 - k);
            bool pasa = false;
            if (!esPosicionDeMascara(m))
                pasa = c == m;
            else if (m == u'0')
                pasa = !esSeparador(c);
            else if (m == u'@')
                pasa = !esSeparador(c) || c == u' ';
            else
                pasa = !esSeparador(c) || c == u' ' || c == u'0';
            if (pasa) {
                siguientes[std::size_t(k) + 1] = 1;
                alguno = true;
            }
        }
        if (!alguno)
            return false;
        cierra(siguientes);
        estados.swap(siguientes);
    }
    return estados[std::size_t(n)] != 0;
}

} // namespace

QString ObtienePaisMercosur(const QString &pPais)
{
    return BatchFncDb::NombrePaisMercosur(pPais);
}

bool ValidaCertOrigenMercosur(const QString &pNumero, const QString &pPais, QString &pMensaje)
{
    return validaPorPais(pNumero, pPais, Clase::CertOrigen, pMensaje);
}

bool ValidaDestPacRomMercosur(const QString &pNumero, const QString &pPais, QString &pMensaje)
{
    return validaPorPais(pNumero, pPais, Clase::DestPacRom, pMensaje);
}

bool ValidaCertOrigenBrasil(const QString &pNumero, QString &pMensaje)
{
    return validaBrasil(pNumero, Clase::CertOrigen, pMensaje);
}

bool ValidaDestPacRomBrasil(const QString &pNumero, QString &pMensaje)
{
    return validaBrasil(pNumero, Clase::DestPacRom, pMensaje);
}

bool ValidaNroParaguay(const QString &pNumero, QString &pMensaje)
{
    if (pNumero.size() != 16)
        return falla(9164, pMensaje);
    // The bound is kept in one byte where these numbers are made: an operation date past
    // 2255 (or before 2000), such as the one before sign-in, has no bound and refuses.
    const int cota = anioActual() - 2000;
    if (cota < 0 || cota > 255 || !sonDigitos(pNumero, 1, 2) || numeroEn(pNumero, 1, 2) < 5 ||
        numeroEn(pNumero, 1, 2) > cota)
        return falla(9165, pMensaje);
    if (!sonDigitos(pNumero, 3, 5))
        return falla(9166, pMensaje);
    if (!sonDigitos(pNumero, 10, 15))
        return falla(9167, pMensaje);
    if (Catalogo::CalculaLetraControl(pNumero.left(15)) != pNumero.right(1))
        return falla(9168, pMensaje);
    return true;
}

bool ValidaCertOrigenUruguay(const QString &pNumero, QString &pMensaje)
{
    return validaUruguay(pNumero, Clase::CertOrigen, pMensaje);
}

bool ValidaDestPacRomUruguay(const QString &pNumero, QString &pMensaje)
{
    return validaUruguay(pNumero, Clase::DestPacRom, pMensaje);
}

bool ObtieneFormatoDocExport(const QString &pPais, QString &pFormato)
{
    const auto formato = BatchFncDb::LeeFormatoDocExport(pPais, true);
    if (!formato)
        return false;
    pFormato = formato->mascara;
    return true;
}

bool ValidaFormatoNumerico(const QString &pNumero, const QString &pPais, const QString &pFormato,
                           QString &pMensaje)
{
    Q_UNUSED(pPais);
    if (pNumero.size() != pFormato.size())
        return falla(1022, pMensaje);
    if (!UtilFnc::leeNumeroRegional(pNumero))
        return falla(814, pMensaje);
    return true;
}

bool FormateaNroDocExport(const QString &pPais, QString &pNumero, QString &pMensaje)
{
    const auto formato = BatchFncDb::LeeFormatoDocExport(pPais, false);
    if (!formato)
        return true;
    const QString &mascara = formato->mascara;
    if (formato->origen == u"O") {
        // A number that formats to the mask itself (zeros under a mask of zeros) was not
        // entered.
        if (pNumero.isEmpty() ||
            FormateaConMascara(pNumero.left(mascara.size()), mascara) == mascara)
            return falla(1022, pMensaje);
    }
    if (formato->origen == u"P" && !pNumero.isEmpty())
        pNumero = mascara;
    if (formato->origen == u"V" && formato->objeto == u"S" && !pNumero.isEmpty() &&
        pNumero.size() <= mascara.size())
        pNumero = FormateaConMascara(pNumero, mascara);
    return true;
}

QString FormateaConMascara(const QString &pNumero, const QString &pMascara)
{
    // The mask's separators: dropped from the number wherever they stand.
    const auto esSeparador = [&](QChar c) {
        return !c.isLetterOrNumber() && !esPosicionDeMascara(c) && pMascara.contains(c);
    };
    if (yaFormateado(pNumero, pMascara, esSeparador))
        return pNumero;
    QString resto;
    for (const QChar c : pNumero) {
        if (!esSeparador(c))
            resto.append(c);
    }
    // Once the characters run out, an optional place with a filled place further left takes
    // that fill too: left empty, the fill would slide into it when the text is formatted again.
    auto rellenoDe = [](QChar m) { return m == u'0' ? u'0' : m == u'@' ? u' ' : QChar(); };
    QString salida;
    int j = int(resto.size()) - 1;
    for (int i = int(pMascara.size()) - 1; i >= 0; --i) {
        const QChar m = pMascara.at(i);
        if (!esPosicionDeMascara(m)) {
            salida.prepend(m);
        } else if (j >= 0) {
            salida.prepend(resto.at(j--));
        } else {
            for (int k = i; k >= 0; --k) {
                const QChar relleno = rellenoDe(pMascara.at(k));
                if (!relleno.isNull()) {
                    salida.prepend(relleno);
                    break;
                }
            }
        }
    }
    return resto.left(j + 1) + salida;
}

} // namespace BatchFnc
