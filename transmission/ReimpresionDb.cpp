/*
 * Builds and runs the SQL with which the reply readers store a declaration, on the connection from
 * Inicio::baseDeDatos(). A reader takes the text widths and an empty updatable record set, then
 * adds its rows there; quota descriptions and the deletion of an item's old rows go as direct
 * statements. Values are bound, while table and column names passed in cannot be, so nombre checks
 * them before they join the SQL text.
 */
#include "ReimpresionDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

namespace ReimpresionDb {
namespace {

// Table and column names come from the layout table, never from a reply.
QString nombre(const QString &n)
{
    if (!CDataBase::isIdentifier(n))
        throw ZelError(ZelError::DomainNumber, QStringLiteral("Nombre inválido: ") + n,
                       QStringLiteral("ReimpresionDb"));
    return n;
}

} // namespace

void AbreTabla(const QString &pTabla, Recordset &pRs)
{
    // The condition is false for any row, so the query brings the columns alone.
    Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT * FROM ") + nombre(pTabla) +
                                    QStringLiteral(" WHERE 1 = 0"),
                                pRs, CDataBase::CmdText, CDataBase::Updatable);
}

QHash<QString, int> AnchosDeTexto(const QString &pTabla)
{
    QHash<QString, int> anchos;
    for (const FieldInfo &c : Inicio::baseDeDatos().columns(nombre(pTabla))) {
        switch (c.type) {
        case AdType::BSTR:
        case AdType::Char:
        case AdType::WChar:
        case AdType::VarChar:
        case AdType::LongVarChar:
        case AdType::VarWChar:
        case AdType::LongVarWChar:
            // Keyed in lower case because the readers lower the layout's column name before the
            // lookup; with width 6 they pad "101" to "000101".
            anchos.insert(c.name.toLower(), c.definedSize);
            break;
        default:
            break;
        }
    }
    return anchos;
}

bool InsertaCupo(const QString &pIddt, const QString &pCupo, const QString &pDescripcion)
{
    return Inicio::baseDeDatos().ExecuteSQL(
        QStringLiteral("INSERT INTO DCP (IDDT, CCUP, CCUPDESC) VALUES (?, ?, ?)"),
        {pIddt, pCupo, pDescripcion});
}

bool BorraItem(const QString &pTabla, const QString &pColIddt, const QString &pIddt,
               const QString &pColNart, const QString &pNart)
{
    return Inicio::baseDeDatos().ExecuteSQL(QStringLiteral("DELETE FROM ") + nombre(pTabla) +
                                                QStringLiteral(" WHERE ") + nombre(pColIddt) +
                                                QStringLiteral(" = ? AND ") + nombre(pColNart) +
                                                QStringLiteral(" = ?"),
                                            {pIddt, pNart});
}

} // namespace ReimpresionDb
