// Dates in SQL text and the validity checks of reference codes (valid-from, valid-to), which a
// run's kept reference rows may answer.
#include "CDataBase.h"

#include "CDataBasePrivate.h"
#include "DbDialect.h"

#include <QRegularExpression>

// Works on the caller's string in place: an empty pDate becomes m_operDate and a compact one is
// rewritten with slashes, so the caller sees the normalized text afterwards, even when the
// conversion then fails. The result already carries its single quotes and goes into SQL as it is.
QString CDataBase::DBDate(QString &pDate) const
{
    // The slash test matters because "1/2/2024" also has eight characters; only "20240315" is
    // rearranged, to "15/03/2024". m_operDate skips this branch, so it must already be in the
    // slash form.
    if (pDate.isEmpty())
        pDate = m_operDate;
    else if (pDate.size() == 8 && !pDate.contains(u'/'))
        pDate = pDate.mid(6, 2) + u'/' + pDate.mid(4, 2) + u'/' + pDate.left(4);
    // dd/mm/yyyy, with one-digit day and month accepted as the original server read them.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(pDate);
    const QDate date = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(),
                                            m.captured(1).toInt())
                                    : QDate();
    // Catches both a text that misses the pattern and a well-formed date that does not exist, such
    // as 31/02/2024.
    if (!date.isValid())
        throw ZelError(241,
                       QStringLiteral("Error de conversión al convertir la fecha '%1'.").arg(pDate),
                       isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    return u'\'' + DbDialect::dateText(QDateTime(date, QTime(0, 0))) + u'\'';
}

bool CDataBase::isIdentifier(const QString &name)
{
    // Asked before every statement that names a table or column: a loop, not a pattern.
    if (name.isEmpty() || name.size() > 63)
        return false;
    const auto letter = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    // Digits are accepted only after the first character: "A1" passes, "1A" does not. Accented
    // letters, dots, quotes and blanks are refused too, so a schema-qualified name fails.
    if (!letter(name.front().unicode()))
        return false;
    for (const QChar c : name)
        if (!letter(c.unicode()) && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

namespace CDataBasePrivate {

// Stops at the first bad name with error 5. Call it before the names are put into SQL text, since
// they cannot be bound as parameters.
void requireIdentifiers(std::initializer_list<QString> names)
{
    for (const QString &n : names) {
        if (!CDataBase::isIdentifier(n))
            throw ZelError(5, QStringLiteral("Nombre de tabla o columna no válido: '%1'").arg(n),
                           QStringLiteral("Zel"));
    }
}

} // namespace CDataBasePrivate

bool CDataBase::ValidaRef(const QString &pTable, const QString &pField, const QString &pFieldValue,
                          QString &pDate, const QString &pDateIni, const QString &pDateEnd,
                          Recordset &pRs)
{
    return trapped(QStringLiteral("CDataBase.ValidaRef"), [&] {
        // Checked before DBDate runs, so a refused name leaves pDate untouched.
        CDataBasePrivate::requireIdentifiers({pTable, pField, pDateIni, pDateEnd});
        const QString from = DBDate(pDate);
        // The first call has normalized pDate, so this one yields the same literal.
        const QString to = DBDate(pDate);
        // The start is inclusive and the end exclusive: for 15/03/2024, a row starting that day
        // matches and a row ending that day does not.
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 <= %4 AND %5 > %6")
                                .arg(pTable, pField, pDateIni, from, pDateEnd, to);
        return CDataBasePrivate::leeReferencia(*this, pTable, sql, {Value(pFieldValue)}, pRs,
                                               &Query::copiaLeida);
    });
}

bool CDataBase::ValidaRefCompuestos(const QString &pTable, const QString &pField1,
                                    const QString &pFieldValue1, const QString &pField2,
                                    const QString &pFieldValue2, QString &pDate,
                                    const QString &pDateIni, const QString &pDateEnd,
                                    Recordset &pRs)
{
    return trapped(QStringLiteral("CDataBase.ValidaRefCompuestos"), [&] {
        CDataBasePrivate::requireIdentifiers({pTable, pField1, pField2, pDateIni, pDateEnd});
        const QString from = DBDate(pDate);
        const QString to = DBDate(pDate);
        const QString sql =
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ? AND %4 <= %5 AND %6 > %7")
                .arg(pTable, pField1, pField2, pDateIni, from, pDateEnd, to);
        // The values are bound by position, so their order must follow pField1 and pField2 in the
        // statement.
        return CDataBasePrivate::leeReferencia(*this, pTable, sql,
                                               {Value(pFieldValue1), Value(pFieldValue2)}, pRs,
                                               &Query::copiaLeida);
    });
}

bool CDataBase::ValidaRefSimple(const QString &pTable, const QString &pField,
                                const QString &pFieldValue, QString &pDate,
                                const QString &pDateIni, const QString &pDateEnd)
{
    // The row read is dropped and only its existence is answered; pDate is still normalized for
    // the caller.
    Recordset rs;
    return ValidaRef(pTable, pField, pFieldValue, pDate, pDateIni, pDateEnd, rs);
}
