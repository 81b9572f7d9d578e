// The settlement concepts of the general budget and their due dates.
#include "BPrgnConceptos.h"

#include "BPrgn.h"
#include "BPrgnLiqDb.h"
#include "BPrgnMotivos.h"
#include "CDataBase.h"
#include "CLitMen.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Plazos.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <limits>

namespace BPrgn {
namespace {

CDataBase &baseConceptos()
{
    return Inicio::baseDeDatos(QStringLiteral("BPrgn"));
}

// Days go to the term calculation as a 16-bit integer, as they were kept.
qint16 dias(const Value &pDias)
{
    const Decimal d = UtilFnc::LeeCampoDecimal(pDias);
    if (d > Decimal(std::numeric_limits<qint16>::max()) ||
        d < Decimal(std::numeric_limits<qint16>::min()))
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return qint16(Value(d).toInt());
}

bool motivoVigente(const QString &pMotivo, const QString &pFecha, Recordset &pMga)
{
    QString fecha = pFecha;
    return baseConceptos().ValidaRef(QStringLiteral("MGA"), QStringLiteral("CMGA"), pMotivo, fecha,
                                     QStringLiteral("DMGAEFF"), QStringLiteral("DMGAFIN"), pMga);
}

void muestraError(const QString &pTexto)
{
    Dialogs::message(pTexto, QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical);
}

// Each jurisdiction takes its coefficient's share of what the group owes; a group that owes
// nothing, or less, gives every jurisdiction 0.
Decimal parte(const Decimal &pCoeficiente, const Decimal &pMonto)
{
    return pMonto > Decimal(0) ? pCoeficiente * pMonto : Decimal(0);
}

// The "900" group over the declaration's jurisdictions. False, with the box shown and no line
// added, when it cannot be spread.
bool reparte900(const QString &pIliq, CLitMen &pLit, const QString &pTipo, const Decimal &pMonto,
                const Decimal &pMontoBoc, const QDateTime &pVence, const QString &pMotivo)
{
    Recordset rs;
    if (!BPrgnLiqDb::LeeJurisdicciones(pIliq, rs)) {
        muestraError(QStringLiteral("Si utiliza el concepto 900 debe tener al menos una "
                                    "jurisdicción con Ingresos Brutos"));
        return false;
    }
    for (; !rs.eof(); rs.moveNext()) {
        if (UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CJRD"))).isEmpty())
            break;
        const Decimal coeficiente = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QDIBCOEFIC")));
        const Decimal monto = parte(coeficiente, pMonto);
        pLit.AddConc(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CJRDTAX"))), pTipo,
                     Value(monto), Value(monto), Value(parte(coeficiente, pMontoBoc)), pVence,
                     pMotivo);
    }
    rs.close();
    return true;
}

} // namespace

bool CargaConceptosLiq(const QString &pIliq, CLitMen &pLit, const QString &pTiptaxG,
                       const Value &pQddtRegSus)
{
    // A file left by a run that did not end through the form must not add to this budget.
    BorraMotivosGarantia();
    const QString operacion = baseConceptos().OperDate();
    bool resultado = true;
    Recordset rs;
    BPrgnLiqDb::LeeConceptosLiq(pIliq, rs);
    const auto texto = [&](const char *campo) {
        return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(campo)));
    };
    while (!rs.eof()) {
        const QString tax = texto("CLQATAX");
        const QString tipo = texto("CLQATYP");
        const QString motivo = texto("CLQAMOTGAR");
        Decimal monto(0);
        Decimal montoBoc(0);
        while (!rs.eof() && texto("CLQATYP") == tipo && texto("CLQATAX") == tax &&
               texto("CLQAMOTGAR").trimmed() == motivo.trimmed()) {
            monto += UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MLQA")));
            montoBoc += UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MLQABOC")));
            rs.moveNext();
        }

        QDateTime vence = Value::dateZero();
        if (tipo == pTiptaxG) {
            vence =
                UtilFnc::ConvierteFecha(CalculaVencimientoGarantia(motivo, operacion, pQddtRegSus));
            // The blanks are no part of the code the guarantee lines look up.
            AcumulaMotivoGarantia(motivo.trimmed(), monto);
        }
        if (tax != u"900")
            pLit.AddConc(tax, tipo, Value(monto), Value(monto), Value(montoBoc), vence, motivo);
        else if (!reparte900(pIliq, pLit, tipo, monto, montoBoc, vence, motivo))
            resultado = false;
    }
    rs.close();
    RedondeaMotivosGarantia();
    return resultado;
}

QString CalculaVencimientoGarantia(const QString &pMotivo, const QString &pFecha,
                                   const Value &pQddtRegSus)
{
    Recordset mga;
    const QString indicador = motivoVigente(pMotivo, pFecha, mga)
                                  ? UtilFnc::LeeCampoTexto(mga.value(QStringLiteral("CMGAINDSUS")))
                                  : QString();
    mga.close();
    if (EsRegimenSuspensivo(Constantes::gIstaActual) && indicador == Constantes::gSi) {
        QString fecha = pFecha;
        return Plazos::CalculaPlazo(Constantes::gAduana, fecha, dias(pQddtRegSus));
    }
    return CalculaPlazoMotivo(pMotivo, pFecha);
}

QString CalculaPlazoMotivo(const QString &pMotivo, const QString &pFecha)
{
    Recordset mga;
    if (!motivoVigente(pMotivo, pFecha, mga))
        return pFecha;
    const qint16 d = dias(mga.value(QStringLiteral("QMGADIA")));
    mga.close();
    QString fecha = pFecha;
    return Plazos::CalculaPlazo(Constantes::gAduana, fecha, d);
}

void CargaMotivosGarantia(CLitMen &pLit, const QString &pTiptaxG)
{
    BorraMotivosGarantia();
    for (pLit.PrimerConcepto(); !pLit.FinLiquidacion(); pLit.AvanzaConcepto()) {
        QString tax, tipo, motivo;
        Decimal monto, saldo, montoBoc;
        QDateTime vence;
        pLit.GetConceptos(tax, tipo, monto, saldo, montoBoc, vence, motivo);
        // The lines keep their codes padded to the field's width.
        if (tipo.trimmed() == pTiptaxG)
            AcumulaMotivoGarantia(motivo.trimmed(), monto);
    }
}

} // namespace BPrgn
