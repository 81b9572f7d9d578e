// The export crossing query's look-ups and number checks.
#include "CruceExpo.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace CruceExpo {

namespace {

constexpr qint16 Exportacion = 1;

// The platform's general numeric test, for the digit groups of a number.
bool esNumerico(const QString &texto)
{
    // The result of the conversion is ignored and only its success counts; an empty group fails.
    bool ok = false;
    texto.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

bool LeePtrNat(const QString &pTipo, const QString &pNat, qint16 &pAptr, QString &pDesc)
{
    Recordset rs;
    // The values travel as parameters in the order of the question marks. On False the function
    // returns before writing its outputs, so the caller's variables keep what they had.
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT aptr, lptrnat FROM PTR WHERE ctpt = ? AND cptrnat = ?"),
            {Value(pTipo), Value(pNat)}, rs))
        return false;
    pAptr = qint16(rs.value(0).toInt());
    pDesc = UtilFnc::LeeCampoTexto(rs.value(1));
    return true;
}

bool LeePtrAptr(const QString &pTipo, qint16 pAptr, QString &pNat, QString &pDesc)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = ? AND aptr = ?"),
            {Value(pTipo), Value(int(pAptr))}, rs))
        return false;
    pNat = UtilFnc::LeeCampoTexto(rs.value(0));
    pDesc = UtilFnc::LeeCampoTexto(rs.value(1));
    return true;
}

bool ValidaNroDeclaracion(const QString &pNumero)
{
    // The length is settled first so that every slice below is complete. Counting from 0,
    // characters 0-1 are the year, 2-4 the office, 5-8 the destination type, 9-14 the counter and
    // 15 the check letter. The type is not looked at here; ValidaDestinacion does that.
    if (pNumero.size() != 16)
        return false;
    if (!esNumerico(pNumero.mid(0, 2)) || pNumero.mid(2, 3) != Constantes::gAduana ||
        !esNumerico(pNumero.mid(9, 6)))
        return false;
    // The letter is compared exactly, so case matters.
    return Catalogo::CalculaLetraControl(pNumero.left(15)) == pNumero.mid(15, 1);
}

bool ValidaDestinacion(const QString &pNumero, QString &pIsta, QString &pLsta)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString hoy;
    const QString fecha = db.DBDate(hoy);
    Recordset rs;
    // The one date text fills both places marked %1, while the type code goes as a parameter. The
    // start date is included and the end date is not: a type ending on the 10th is no longer found
    // on the 10th.
    if (!db.GetRs(QStringLiteral("SELECT ista, lsta, CSTAIMPEXP FROM STA WHERE ista = ? AND "
                                 "dstaeff <= %1 AND dstafin > %1")
                      .arg(fecha),
                  {Value(pNumero.mid(5, 4))}, rs))
        return false;
    // The outputs are written only after this test, so a valid type that is not an export leaves
    // them alone.
    if (db.NatPtr(QStringLiteral("IMPEXP"), UtilFnc::LeeCampoTexto(rs.value(2))) != Exportacion)
        return false;
    pIsta = UtilFnc::LeeCampoTexto(rs.value(0));
    pLsta = UtilFnc::LeeCampoTexto(rs.value(1));
    return true;
}

} // namespace CruceExpo
