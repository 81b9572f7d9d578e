// Tariff-position and declaration-number checks, and the control number of stored lines.
#include "BCompartido.h"
#include "BCompartidoDua.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "ChequeosDb.h"
#include "Cp1252.h"
#include "Dialogs.h"
#include "Globals.h"
#include "ZelError.h"

#include <array>

namespace BCompartido {
namespace {

// 23 letters, without I, O and S; the remainder of a division by 23 picks one by its index, so the
// order matters.
constexpr QStringView AlfabetoLetra = u"ABCDEFGHJKLMNPQRTUVWXYZ";
// One weight for each character before the letter, dots not counted; a full position uses the
// first eleven.
constexpr std::array<int, 12> PesosLetra = {31, 29, 19, 17, 13, 11, 9, 7, 5, 3, 2, 1};
constexpr std::array<int, 11> PesosDigitoExterno = {7, 1, 3, 9, 7, 1, 3, 9, 7, 1, 3};

// The control number's fixed modulus: a prime that keeps the result inside 16 bits.
constexpr int ModuloChecksum = 32749;

bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Positions count from 1 and both ends are included; a text that is too short fails.
bool DigitosEnRango(const QString &texto, int desde, int hasta)
{
    for (int i = desde; i <= hasta; ++i) {
        if (i > texto.size() || !esDigito(texto.at(i - 1)))
            return false;
    }
    return true;
}

// Each byte is weighted by its place in the text and by the index of its value, so swapped
// characters or values normally change the result. A as the first value gives 65 * (7 + 131) =
// 8970. The remainder is taken at every byte, which keeps the sum small however long the text is.
int SumaChecksumTexto(const QString &texto, int indice, int suma)
{
    const std::string bytes = Cp1252::fromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t *>(texto.utf16()), texto.size()));
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int peso = int(i + 1) * 7 + (indice + 1) * 131;
        suma = (suma + int(static_cast<unsigned char>(bytes[i])) * peso) % ModuloChecksum;
    }
    return suma;
}

} // namespace

QChar DigitoDua(const QString &numero)
{
    int suma = 0;
    int k = 0;
    // Positions past the end count 0, as characters that are not digits do.
    auto suma1 = [&](int posicion) {
        const QChar c = posicion <= numero.size() ? numero.at(posicion - 1) : QChar();
        suma += (esDigito(c) ? c.digitValue() : 0) * PesosDigitoExterno.at(k++);
    };
    for (int p = 1; p <= 5; ++p)
        suma1(p);
    // The weights run on from the first loop, so character 10 takes the sixth weight, 1.
    for (int p = 10; p <= 15; ++p)
        suma1(p);
    // A sum of 57 gives 3; a sum of 60 gives 10, which is written as 0.
    const int digito = 10 - suma % 10;
    return QChar(u'0' + (digito == 10 ? 0 : digito));
}

// For 0101.21.00.100W the weighted sum is 29 + 17 + 26 + 11 + 5 = 88, and 88 % 23 = 19 is the
// index of W. The last character is compared as it stands, so a lower-case letter fails.
bool VerifLetraPosicion(const QString &pPosicion)
{
    if (pPosicion.isEmpty())
        return false;
    int suma = 0;
    size_t k = 0;
    for (qsizetype i = 0; i + 1 < pPosicion.size(); ++i) {
        const QChar c = pPosicion.at(i);
        if (c == u'.')
            continue;
        // A thirteenth counted character has no weight left.
        if (k >= PesosLetra.size())
            throw ZelError(9, QStringLiteral("Subíndice fuera del intervalo"),
                           QStringLiteral("BCompartido.VerifLetraPosicion"));
        suma += PesosLetra.at(k++) * (c.unicode() - 48);
    }
    // Characters below "0" can give a negative sum: no letter matches it.
    if (suma < 0)
        return false;
    return AlfabetoLetra.at(suma % AlfabetoLetra.size()) == pPosicion.back();
}

// pPosicion is input and output: twelve characters come back with dots, 01012100100W as
// 0101.21.00.100W, and a failure replaces the position with the message to show. Shorter texts go
// to the letter check unchanged.
bool ValidaPosicionArancelaria(QString &pPosicion)
{
    if (pPosicion.size() == 12) {
        if (pPosicion.contains(u'.')) {
            pPosicion = QStringLiteral("Formato incorrecto.");
            return false;
        }
        pPosicion = pPosicion.left(4) + u'.' + pPosicion.mid(4, 2) + u'.' + pPosicion.mid(6, 2) +
                    u'.' + pPosicion.mid(8, 4);
    } else if (pPosicion.size() > 12 && pPosicion.size() != 15) {
        pPosicion = QStringLiteral("Formato incorrecto.");
        return false;
    }
    if (!VerifLetraPosicion(pPosicion)) {
        pPosicion = QStringLiteral("Dígito verificador incorrecto.");
        return false;
    }
    return true;
}

// Checks the shape only, four, two, two and three digits between dots and a last character that is
// no digit; whether the letter is right is left to VerifLetraPosicion.
bool ValidaFormatoPosicion(const QString &pPosicion)
{
    if (pPosicion.size() != 15)
        return false;
    if (pPosicion.at(4) != u'.' || pPosicion.at(7) != u'.' || pPosicion.at(10) != u'.')
        return false;
    if (esDigito(pPosicion.at(14)))
        return false;
    return DigitosEnRango(pPosicion, 1, 4) && DigitosEnRango(pPosicion, 6, 7) &&
           DigitosEnRango(pPosicion, 9, 10) && DigitosEnRango(pPosicion, 12, 14);
}

// Returns 0 for a number with a valid control letter and 1 for one of twelve characters or with a
// valid DUA digit. Negative results tell the failure: -1 format or DUA digit, -2 letter, -3
// customs code, -4 STA code.
qint16 ValidaDestinacionCancelada(const QString &pAduana, const QString &pDestinacion)
{
    Q_UNUSED(pAduana)
    if (pDestinacion.size() == 12) {
        // Starts at the second character; the first may be anything.
        for (qsizetype i = 1; i < 12; ++i) {
            if (!esDigito(pDestinacion.at(i)))
                return -1;
        }
        return 1;
    }
    if (pDestinacion.size() != 16)
        return -1;
    CDataBase &db = ChequeosDb::baseDatos();
    QString fecha;
    if (!db.ValidaRefSimple(QStringLiteral("BUR"), QStringLiteral("CBUR"), pDestinacion.mid(2, 3),
                            fecha, QStringLiteral("DBUREFF"), QStringLiteral("DBURFIN")))
        return -3;
    fecha.clear();
    if (!db.ValidaRefSimple(QStringLiteral("STA"), QStringLiteral("ISTA"), pDestinacion.mid(5, 4),
                            fecha, QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN")))
        return -4;
    const QChar ultimo = pDestinacion.back();
    // The last character chooses the scheme: a letter is checked against the first 15 characters,
    // a digit through DigitoDua.
    if (!esDigito(ultimo))
        return Catalogo::CalculaLetraControl(pDestinacion.left(15)) == QString(ultimo) ? 0 : -2;
    if (ultimo != DigitoDua(pDestinacion))
        return -1;
    Dialogs::message(QStringLiteral("Usted está cancelando la destinacion NO VELNA: ") +
                         pDestinacion,
                     QStringLiteral("SISTEMA VELNA"), Dialogs::Icon::Information);
    return 1;
}

// Null and blank values add nothing but still use up their index, so the order of the list is part
// of the result.
qint16 CalculaChecksum(const QList<Value> &pValores)
{
    int suma = 0;
    for (qsizetype i = 0; i < pValores.size(); ++i) {
        const Value &v = pValores.at(i);
        const QString texto = v.isNull() ? QString() : v.toText().trimmed();
        suma = SumaChecksumTexto(texto, int(i), suma);
    }
    // The sum is below ModuloChecksum, so the narrowing loses nothing.
    return qint16(suma);
}

} // namespace BCompartido
