/*
 * Answers the item form's questions about reference codes, item states, position formats, amounts
 * and tariff descriptions. Most answers come from the database, one from a pure text test and one
 * from a remote service. The functions that test Inicio::gDataBase raise error 91 when it is not
 * set. ExistePTR and FormatoPosicion also serve as building blocks for the rules in the other
 * ItemDb sources.
 */
#include "ItemDb.h"

#include "BatchFncDb.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrv.h"

namespace ItemDb {

bool ExistePTR(const QString &ctpt, const QString &cptrnat, const QString &lptrnatobj)
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("Zel"));
    QString sql = QStringLiteral("SELECT CTPT FROM PTR WHERE CTPT = ? AND CPTRNAT = ?");
    QList<Value> params{ctpt, cptrnat};
    // The condition and its parameter are added together, so the number of marks always equals the
    // number of values.
    if (!lptrnatobj.isEmpty()) {
        sql += QStringLiteral(" AND LPTRNATOBJ = ?");
        params.append(lptrnatobj);
    }
    Recordset rs;
    return Inicio::gDataBase->GetRs(sql, params, rs);
}

bool HayItemsModificados(const QString &pIddt, bool &pEncontrado)
{
    // Set before the first return, so the caller gets a defined value on every path.
    pEncontrado = false;
    if (pIddt.isEmpty())
        return false;
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("Zel"));
    Recordset rs;
    if (!Inicio::gDataBase->GetRs(
            QStringLiteral("SELECT CARTETA, CARTSTUDEV FROM ART WHERE IDDT = ?"), {pIddt}, rs))
        return false;
    for (; !rs.eof(); rs.moveNext()) {
        // Both columns must hold the invalid code in the same row; one such row settles the answer
        // and ends the loop.
        if (UtilFnc::LeeCampoTexto(rs.value(0)) == Constantes::gInvalido &&
            UtilFnc::LeeCampoTexto(rs.value(1)) == Constantes::gInvalido) {
            pEncontrado = true;
            break;
        }
    }
    return true;
}

qint16 FormatoPosicion(const QString &pPosicion)
{
    // The pattern of each notation: "9" a digit, "." itself.
    static const QString naladisa = QStringLiteral("9999.99.99");
    static const QString gatt = QStringLiteral("99.99.99.99");
    auto encaja = [&](const QString &patron) {
        if (pPosicion.size() != patron.size())
            return false;
        for (int i = 0; i < patron.size(); ++i) {
            const QChar c = pPosicion.at(i);
            const bool ok = patron.at(i) == u'9' ? (c >= u'0' && c <= u'9') : c == patron.at(i);
            if (!ok)
                return false;
        }
        return true;
    };
    if (encaja(naladisa))
        return 1;
    if (encaja(gatt))
        return 2;
    return 0;
}

bool VerifSumaItems(const Decimal &pValor, const QString &pColumna, const Decimal &pTotal,
                    const QString &pTipo, const QString &pNartext)
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("ItemDb.VerifSumaItems"));
    // A column name cannot be bound as a parameter the way a value can, so it must be a plain
    // identifier before it is used.
    if (!CDataBase::isIdentifier(pColumna))
        throw ZelError(5, QStringLiteral("Nombre de columna no válido: ") + pColumna,
                       QStringLiteral("ItemDb.VerifSumaItems"));
    // The other items' sum as the spread of freight and insurance reads it: added up exactly,
    // and kept while the item is edited.
    const Decimal suma = BatchFncDb::SumaColumnaItems(pColumna, pNartext) +
                         (pTipo == u"G" ? Decimal() : pValor);
    // With a total of 100.00, a sum of 100.009 is above it but equal after the cut to two
    // decimals, so it fits; 100.01 does not.
    return suma <= pTotal || Catalogo::ComparaImportes(suma, pTotal, 2);
}

bool ObtieneDescPosicion(const QString &pPosicion, const QString &pFecha, QString &pDescripcion,
                         QString &pErrText, bool pMuestra)
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    // The same message object carries the request in row 0 and, after the call, the reply.
    msg->PoneCelda(0, 0, pPosicion);
    msg->PoneCelda(0, 1, pFecha);
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_desczur"), msg, 59, 2042, pErrText))
        return false;
    // The description is read from row 1, so a reply of one row or none has no description.
    if (msg->Filas() > 1) {
        pDescripcion = msg->Celda(1, 0);
        return true;
    }
    if (pMuestra)
        Dialogs::message(Catalogo::ObtieneMensaje(2042), Catalogo::ObtieneMensaje(59),
                         Dialogs::Icon::Critical);
    else
        pErrText = QStringLiteral("2042");
    return false;
}

} // namespace ItemDb
