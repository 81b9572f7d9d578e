#include "BCompartidoPosicion.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Dialogs.h"
#include "Globals.h"
#include "ZelError.h"

#include <array>

namespace BCompartido {
namespace {

bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Every character from position `desde` to `hasta` (counted from 1) is a digit.
bool digitosEnRango(const QString &texto, int desde, int hasta)
{
    for (int i = desde; i <= hasta; ++i) {
        if (i > texto.size() || !esDigito(texto.at(i - 1)))
            return false;
    }
    return true;
}

CDataBase &baseDeDatos()
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("BCompartido.ValidaDestinacionCancelada"));
    return *Inicio::gDataBase;
}

// The check digit of a number from outside the national system: year, office and counter.
QChar digitoNoVelna(const QString &numero)
{
    static constexpr std::array<int, 11> pesos{7, 1, 3, 9, 7, 1, 3, 9, 7, 1, 3};
    const QString digitos = numero.mid(0, 2) + numero.mid(2, 3) + numero.mid(9, 6);
    int suma = 0;
    for (int i = 0; i < 11; ++i) {
        const QChar c = digitos.at(i);
        suma += (esDigito(c) ? c.unicode() - u'0' : 0) * pesos[i];
    }
    const int digito = 10 - suma % 10;
    return QChar(u'0' + (digito == 10 ? 0 : digito));
}

} // namespace

bool ValidaFormatoPosicion(const QString &pPosicion)
{
    if (pPosicion.size() != 15)
        return false;
    if (pPosicion.at(4) != u'.' || pPosicion.at(7) != u'.' || pPosicion.at(10) != u'.')
        return false;
    if (esDigito(pPosicion.at(14)))
        return false;
    return digitosEnRango(pPosicion, 1, 4) && digitosEnRango(pPosicion, 6, 7) &&
           digitosEnRango(pPosicion, 9, 10) && digitosEnRango(pPosicion, 12, 14);
}

bool VerifLetraPosicion(const QString &pPosicion)
{
    static constexpr std::array<int, 12> pesos{31, 29, 19, 17, 13, 11, 9, 7, 5, 3, 2, 1};
    static const QString alfabeto = QStringLiteral("ABCDEFGHJKLMNPQRTUVWXYZ");
    if (pPosicion.isEmpty())
        return false;
    int suma = 0;
    std::size_t k = 0;
    for (int i = 0; i < pPosicion.size() - 1; ++i) {
        const QChar c = pPosicion.at(i);
        if (c == u'.')
            continue;
        if (k >= pesos.size())
            throw ZelError(9, QStringLiteral("El subíndice está fuera del intervalo"),
                           QStringLiteral("BCompartido.VerifLetraPosicion"));
        suma += pesos[k++] * (int(c.unicode()) - 48);
    }
    // A character below "0" weighs negative; the remainder is taken into the alphabet.
    const int indice = ((suma % 23) + 23) % 23;
    return alfabeto.at(indice) == pPosicion.back();
}

qint16 ValidaDestinacionCancelada(const QString &pAduana, const QString &pIddt)
{
    Q_UNUSED(pAduana);
    if (pIddt.size() == 12)
        return digitosEnRango(pIddt, 2, 12) ? 1 : -1;
    if (pIddt.size() != 16)
        return -1;

    CDataBase &db = baseDeDatos();
    QString fecha;
    if (!db.ValidaRefSimple(QStringLiteral("BUR"), QStringLiteral("CBUR"), pIddt.mid(2, 3), fecha,
                            QStringLiteral("DBUREFF"), QStringLiteral("DBURFIN")))
        return -3;
    fecha.clear();
    if (!db.ValidaRefSimple(QStringLiteral("STA"), QStringLiteral("ISTA"), pIddt.mid(5, 4), fecha,
                            QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN")))
        return -4;

    const QChar ultimo = pIddt.back();
    if (!esDigito(ultimo))
        return Catalogo::CalculaLetraControl(pIddt.left(15)) == QString(ultimo) ? 0 : -2;
    if (ultimo != digitoNoVelna(pIddt))
        return -1;
    Dialogs::message(QStringLiteral("Usted está cancelando la destinacion NO VELNA: ") + pIddt,
                     QStringLiteral("SISTEMA VELNA"), Dialogs::Icon::Information);
    return 1;
}

} // namespace BCompartido
