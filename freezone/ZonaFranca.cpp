// The free-zone module's checks, descriptions and reply reading.
#include "ZonaFranca.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrv.h"
#include "ZonaFrancaDb.h"

#include <array>

namespace ZonaFranca {

// PideDeclaracion sets it from cell (1,0) once the reply has passed its status and row checks; a
// request that fails leaves the earlier value in place.
QString gRefDeclaracion;

namespace {

// gDataBase must be set before any check or lookup here runs; the assertion tests it in debug
// builds only.
CDataBase &db()
{
    Q_ASSERT(Inicio::gDataBase);
    return *Inicio::gDataBase;
}

// Gives False so that a check can show its message and leave in one statement.
bool falla(int mensaje)
{
    Catalogo::MuestraError(mensaje);
    return false;
}

QString fechaOperacionSql()
{
    QString fecha = db().OperDate();
    return db().DBDate(fecha);
}

} // namespace

// The number is read by position: in "26001ZFI1000001P" the office is "001" (characters 3 to 5),
// the type is "ZFI1" (6 to 9) and the last character is the check letter, computed from the first
// 15. The first failure ends the check, so falla runs at most once.
bool ValidaDestinacionZF(const QString &pDestinacion, qint16 pModo)
{
    if (pDestinacion.right(1) != Catalogo::CalculaLetraControl(pDestinacion.left(15)))
        return falla(402);
    QString fecha = db().OperDate();
    Recordset sta;
    if (!db().ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), pDestinacion.mid(5, 4),
                        fecha, QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta))
        return falla(401);
    const QString regimen = UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("CSTAREGZF")));
    const QString tipo = UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("CSTATIPZF")));
    // A type whose regime equals gNo fails in both modes, whatever its CSTATIPZF says. With
    // another mode the two columns are read but not judged.
    if (pModo == 1) {
        if (regimen == Constantes::gNo || tipo != db().PtrCNat(QStringLiteral("TIPEMS"), 2))
            return falla(9132);
    } else if (pModo == 2) {
        if (regimen == Constantes::gNo || (tipo != db().PtrCNat(QStringLiteral("TIPEMS"), 1) &&
                                           tipo != db().PtrCNat(QStringLiteral("TIPEMS"), 2)))
            return falla(9120);
    }
    if (pDestinacion.mid(2, 3) != Constantes::gAduana)
        return falla(610);
    return true;
}

// A condition whose validity starts on the operation date itself is found, because the start is
// not strict here.
QString DescCondicionVenta(const QString &pCodigo)
{
    return trapped(QStringLiteral("ZonaFranca.DescCondicionVenta"), [&] {
        return ZonaFrancaDb::descripcion(db(), QStringLiteral("INC"), QStringLiteral("LINC"),
                                         QStringLiteral("CINC"), pCodigo, QStringLiteral("DINCEFF"),
                                         QStringLiteral("DINCFIN"), fechaOperacionSql(), false);
    });
}

// An empty code gives an empty text without a query. The start is strict: a deposit valid from 10
// March is found for 11 March but not for 10 March.
QString DescDepositoAduana(const QString &pDeposito, QString &pFecha, const QString &pAduana)
{
    return trapped(QStringLiteral("ZonaFranca.DescDepositoAduana"), [&] {
        if (pDeposito.isEmpty())
            return QString();
        const QString fecha = db().DBDate(pFecha);
        return ZonaFrancaDb::descripcion(db(), QStringLiteral("MAG"), QStringLiteral("LMAG"),
                                         QStringLiteral("CMAG"), pDeposito,
                                         QStringLiteral("DMAGEFF"), QStringLiteral("DMAGFIN"),
                                         fecha, true, QStringLiteral("CMAGCODBUR"), pAduana);
    });
}

QString DescDestinacion(const QString &pDestinacion, QString &pFecha)
{
    return trapped(QStringLiteral("ZonaFranca.DescDestinacion"), [&] {
        if (pDestinacion.isEmpty())
            return QString();
        const QString fecha = db().DBDate(pFecha);
        return ZonaFrancaDb::descripcion(
            db(), QStringLiteral("STA"), QStringLiteral("LSTA"), QStringLiteral("ISTA"),
            pDestinacion, QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), fecha, true);
    });
}

QString DescUnidad(const QString &pUnidad)
{
    return ZonaFrancaDb::descripcion(
        db(), QStringLiteral("UMM"), QStringLiteral("LUMMABR"), QStringLiteral("CUMMUNTMSR"),
        pUnidad, QStringLiteral("DUMMEFF"), QStringLiteral("DUMMFIN"), fechaOperacionSql(), false);
}

namespace {

// A piece of the text "reads as a number": digits only, at least one.
bool esNumerico(const QString &pieza)
{
    if (pieza.isEmpty())
        return false;
    // isDigit also accepts the digits of other scripts, so the limit of 127 keeps this to 0 to 9.
    for (QChar c : pieza)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

} // namespace

bool VerifFormatoPosicion(const QString &pPosicion)
{
    // Counts from 1, and mid gives an empty text past the end. So the 14 characters
    // "0101.21.00.100" pass, since position 15 need only not be a digit; VerifPosicion then
    // refuses them because their last character is not a letter.
    auto pieza = [&](int desde, int largo) { return pPosicion.mid(desde - 1, largo); };
    return esNumerico(pieza(1, 4)) && pieza(5, 1) == u"." && esNumerico(pieza(6, 2)) &&
           pieza(8, 1) == u"." && esNumerico(pieza(9, 2)) && pieza(11, 1) == u"." &&
           esNumerico(pieza(12, 3)) && !esNumerico(pieza(15, 1));
}

bool VerifPosicion(const QString &pPosicion, int &pMensaje)
{
    pMensaje = 0;
    if (!VerifFormatoPosicion(pPosicion) || pPosicion.size() > 16) {
        pMensaje = MsgPosicionInvalida;
        return false;
    }
    // One weight for each character that is not a point, from the left, leaving out the final
    // letter. A 15-character position uses the first 11; the twelfth meets the non-digit at
    // position 15 of a 16-character text, which adds 0.
    static constexpr std::array<int, 12> pesos{31, 29, 19, 17, 13, 11, 9, 7, 5, 3, 2, 1};
    int suma = 0;
    size_t peso = 0;
    for (qsizetype i = 0; i + 1 < pPosicion.size(); ++i) {
        const QChar c = pPosicion[i];
        if (c == u'.')
            continue;
        const int digito = (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
        if (peso < pesos.size())
            suma += pesos[peso] * digito;
        ++peso;
    }
    // The remainder picks one of 23 letters; I, O and S are not among them. For "0101.21.00.100"
    // the sum is 29 + 17 + 26 + 11 + 5 = 88, and 88 % 23 = 19 gives W, so "0101.21.00.100W"
    // passes.
    static const QString letras = QStringLiteral("ABCDEFGHJKLMNPQRTUVWXYZ");
    if (pPosicion.right(1) != letras.at(suma % 23)) {
        pMensaje = MsgPosicionInvalida;
        return false;
    }
    return true;
}

// 5 March 2026 goes out as "05032026", with its leading zeros.
QString FechaOperacionWire()
{
    return UtilFnc::ConvierteFecha(db().OperDate()).toString(QStringLiteral("ddMMyyyy"));
}

// Any other status counts as accepted, and pTexto is then left untouched.
bool RespuestaRechazada(const MensajeSrv &pMsg, QString &pTexto)
{
    const QString estado = pMsg.Celda(0, 0);
    if (!estado.isEmpty() && estado != u"!OK" && estado != u"ERR")
        return false;
    pTexto = ZelSrv::MotivoRechazo(pMsg.Celda(0, 1));
    return true;
}

} // namespace ZonaFranca
