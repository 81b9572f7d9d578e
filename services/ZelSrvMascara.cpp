#include "ZelSrvMascara.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncText.h"
#include "Value.h"
#include "ZelError.h"

#include <QDate>
#include <QRegularExpression>

#include <limits>

namespace ZelSrv {
namespace {

enum Tipo { Numero = 1, Texto = 2, Logico = 3, Fecha = 4 };

qint16 aEntero16(qsizetype n)
{
    if (n > std::numeric_limits<qint16>::max())
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return qint16(n);
}

// A number as the user types it: what the regional reading accepts ("," decimal, "."
// thousands), or digits with a sign and one decimal separator, "," or ".".
bool esNumerico(const QString &text)
{
    static const QRegularExpression simple(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return Value(text).isNumeric() || simple.match(text).hasMatch();
}

// A date as the platform reads one, day first.
bool esFecha(const QString &text)
{
    try {
        Value(text).toDateTime();
        return true;
    } catch (const ZelError &) {
        return false;
    }
}

// The number formed by the leading digits of a text; 0 when it begins with none.
int digitosIniciales(const QString &text)
{
    int n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9' || n > 100000)
            break;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// The date of a year, month and day, months and days out of range carried into the
// neighbouring months and years; written dd/mm/yyyy.
QString fechaSerial(int anio, int mes, int dia)
{
    // Callers pass a year from 1800 on, so the month count stays positive.
    const int meses = anio * 12 + (mes - 1);
    const QDate primero(meses / 12, meses % 12 + 1, 1);
    const QDate fecha = primero.addDays(dia - 1);
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

struct Zcp
{
    int tipo = Texto;
    QString mascara;
};

// The database object, as every other look-up reaches it: error 91 while there is none.
CDataBase &baseMascara()
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de objeto o bloque With no establecida"),
                       QStringLiteral("Zel"));
    return *Inicio::gDataBase;
}

// The kind of a ZCP code at the operation date (the option of its czcptyp in PTR TIPO) and its
// mask; a code without a valid row is a text.
Zcp leeZcp(const QString &codigo)
{
    CDataBase &db = baseMascara();
    Recordset rs;
    QString fecha;
    if (!db.ValidaRef(QStringLiteral("ZCP"), QStringLiteral("CZCP"), codigo, fecha,
                      QStringLiteral("DZCPINI"), QStringLiteral("DZCPFIN"), rs))
        return {};
    return {db.NatPtr(QStringLiteral("TIPO"),
                      UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("czcptyp")))),
            UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CZCPMASCAR")))};
}

// The string-table text of the first rule the value breaks; 0 when it passes.
int reglaIncumplida(const Zcp &zcp, QString &valor)
{
    switch (zcp.tipo) {
    case Numero: {
        if (!esNumerico(valor))
            return 589;
        valor.replace(u',', u'.');
        const QString punto = QStringLiteral(".");
        const bool cabe = CuentaEnteros(valor, punto) <= CuentaEnteros(zcp.mascara, punto) &&
                          CuentaDecimales(valor, punto) <= CuentaDecimales(zcp.mascara, punto);
        return cabe ? 0 : 590;
    }
    case Texto:
        return valor.size() <= 40 ? 0 : 592;
    case Logico:
        if (!esNumerico(valor) && valor.size() == 1)
            return baseMascara().NatPtr(QStringLiteral("TABON"), valor) != -1 ? 0 : 593;
        return 594;
    case Fecha: {
        if (!esFecha(valor))
            return 595;
        const int dia = digitosIniciales(valor.mid(0, 2));
        const int mes = digitosIniciales(valor.mid(3, 2));
        const int anio = digitosIniciales(valor.mid(6, 4));
        if (anio < 1800)
            return 877;
        return valor == fechaSerial(anio, mes, dia) ? 0 : 595;
    }
    default:
        return esNumerico(valor) ? 591 : 0;
    }
}

} // namespace

qint16 CuentaEnteros(const QString &pTexto, const QString &pSeparador)
{
    const qsizetype at = pTexto.indexOf(pSeparador);
    return aEntero16(at < 0 ? pTexto.size() : at);
}

qint16 CuentaDecimales(const QString &pTexto, const QString &pSeparador)
{
    const qsizetype at = pTexto.indexOf(pSeparador);
    return aEntero16(at < 0 ? 0 : pTexto.size() - at - pSeparador.size());
}

bool ValidaMascaraZCP(bool &pResultado, const QString &pCodigo, QString &pValor, QString &pErrText)
{
    pResultado = false;
    pValor = pValor.toUpper();
    UtilFnc::LimpiaTexto(pValor);

    if (pValor.trimmed().isEmpty()) {
        if (!pErrText.isEmpty())
            pErrText = Catalogo::ObtieneMensaje(9006);
        else
            Catalogo::MuestraError(9006);
        return false;
    }

    const int regla = reglaIncumplida(leeZcp(pCodigo), pValor);
    if (regla != 0) {
        if (!pErrText.isEmpty())
            pErrText = StringTable::text(regla);
        else
            Dialogs::message(StringTable::text(regla), StringTable::text(596),
                             Dialogs::Icon::Critical);
        return false;
    }
    pResultado = true;
    return true;
}

} // namespace ZelSrv
