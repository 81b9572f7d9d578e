// The guarantee motive memory file of the general budget.
#include "BPrgnMotivos.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Recordset.h"
#include "Registry.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QFile>

namespace BPrgn {
namespace {

const QString Codigo = QStringLiteral("CODIGO");
const QString Valor = QStringLiteral("VALOR");
const QString ValorAfect = QStringLiteral("VALOR_AFECT");

// The amounts stay decimal in the file: the budget's sums are exact and must come back so.
Recordset nuevaMemoria()
{
    Recordset rs;
    rs.appendField(Codigo, AdType::BSTR, 10);
    rs.appendField(Valor, AdType::Decimal);
    rs.appendField(ValorAfect, AdType::Decimal);
    rs.open();
    return rs;
}

void guarda(Recordset &pRs, const QString &pRuta)
{
    pRs.updateBatch();
    pRs.save(pRuta);
    pRs.close();
}

bool buscaMotivo(Recordset &pRs, const QString &pMotivo)
{
    for (pRs.moveFirst(); !pRs.eof(); pRs.moveNext()) {
        if (UtilFnc::LeeCampoTexto(pRs.value(Codigo)) == pMotivo)
            return true;
    }
    return false;
}

void sinReconstruir()
{
    Dialogs::message(QStringLiteral("No se pudo reconstruir informacion necesaria"),
                     QStringLiteral("ERROR"), Dialogs::Icon::Critical);
}

// The memory on the motive's row, for a guarantee line. False, with the box shown, without a
// file or without the row (the box the caller gives).
bool abreMotivo(const QString &pMotivo, Recordset &pRs, void (*pSinMotivo)())
{
    const QString ruta = ArchivoMotivosGarantia();
    if (!QFile::exists(ruta)) {
        sinReconstruir();
        return false;
    }
    pRs = Recordset::openFile(ruta);
    if (!buscaMotivo(pRs, pMotivo)) {
        pSinMotivo();
        return false;
    }
    return true;
}

} // namespace

QString ArchivoMotivosGarantia()
{
    return Paths::workFile(QStringLiteral("MOTMEM.LOG"));
}

void AcumulaMotivoGarantia(const QString &pMotivo, const Decimal &pMonto)
{
    const QString ruta = ArchivoMotivosGarantia();
    Recordset rs = QFile::exists(ruta) ? Recordset::openFile(ruta) : nuevaMemoria();
    if (buscaMotivo(rs, pMotivo)) {
        rs.setValue(Valor, Value(UtilFnc::LeeCampoDecimal(rs.value(Valor)) + pMonto));
    } else {
        rs.addNew();
        rs.setValue(Codigo, Value(pMotivo));
        rs.setValue(Valor, Value(pMonto));
    }
    rs.setValue(ValorAfect, Value(Decimal(0)));
    rs.update();
    guarda(rs, ruta);
}

void RedondeaMotivosGarantia()
{
    const QString ruta = ArchivoMotivosGarantia();
    if (!QFile::exists(ruta))
        return;
    Recordset rs = Recordset::openFile(ruta);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        rs.setValue(Valor, Value(UtilFnc::Redondea(rs.value(Valor), 2)));
        rs.update();
    }
    guarda(rs, ruta);
}

void BorraMotivosGarantia()
{
    const QString ruta = ArchivoMotivosGarantia();
    if (QFile::exists(ruta) && !QFile::remove(ruta))
        throw ZelError(3004, QStringLiteral("No se puede borrar el archivo '%1'.").arg(ruta),
                       QStringLiteral("Zel"));
}

bool MotivoExentoDeMemoria(const QString &pMotivo)
{
    return Inicio::baseDeDatos(QStringLiteral("BPrgn")).NatPtr(QStringLiteral("MOTGAR"), pMotivo) ==
           10;
}

bool ReservaMotivoGarantia(const QString &pMotivo, const Decimal &pMonto, bool pGlobalNoVigente)
{
    Recordset rs;
    if (!abreMotivo(pMotivo, rs, [] { Catalogo::MuestraError(7024); }))
        return false;
    if (pGlobalNoVigente) {
        Catalogo::MuestraError(7021);
        return false;
    }
    const Decimal afectado = UtilFnc::LeeCampoDecimal(rs.value(ValorAfect));
    const Decimal disponible = UtilFnc::LeeCampoDecimal(rs.value(Valor)) - afectado;
    // Amounts that agree to the first decimal count as equal: the settlement's rounding may
    // leave a few cents between the motive's amount and the guarantees that cover it.
    if (!(pMonto < disponible) &&
        !Catalogo::ComparaImportes(Value(pMonto), Value(disponible), 1)) {
        Catalogo::MuestraError(7023);
        return false;
    }
    rs.setValue(ValorAfect, Value(afectado + pMonto));
    rs.update();
    guarda(rs, ArchivoMotivosGarantia());
    return true;
}

bool LiberaMotivoGarantia(const QString &pMotivo, const Decimal &pMonto)
{
    Recordset rs;
    if (!abreMotivo(pMotivo, rs, sinReconstruir))
        return false;
    rs.setValue(ValorAfect, Value(UtilFnc::LeeCampoDecimal(rs.value(ValorAfect)) - pMonto));
    rs.update();
    guarda(rs, ArchivoMotivosGarantia());
    return true;
}

} // namespace BPrgn
