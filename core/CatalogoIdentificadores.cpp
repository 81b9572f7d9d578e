/*
 * Builds and checks identifiers, compares amounts and hands out table lists in memory, while the
 * document code lookup and the deletions go through the connection from Inicio::baseDeDatos(). The
 * constant arrays at the top are the source of the table lists, which ListaTablas copies into two
 * lists matched by index. Failures surface in different ways, so callers must know which they
 * face: the check letter, the title line and the amount comparison throw ZelError, BorraDetallado
 * turns exceptions into a message box and false, and ConvierteDecimal falls back to zero.
 */
#include "CatalogoIdentificadores.h"

#include "CDataBase.h"
#include "Cp1252.h"
#include "DeclarationTables.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <array>

namespace Catalogo {

namespace {


struct TableKey
{
    const char16_t *table;
    const char16_t *key;
};

// The 27 tables of a declaration and the column of each that holds the declaration id.
constexpr std::array<TableKey, 27> DeclarationTables = {{
    {u"ART", u"IDDT"}, {u"BNF", u"IBNF"},      {u"BNC", u"IBNC"}, {u"BUL", u"IDDT"},
    {u"CPL", u"ICPL"}, {u"DVD", u"IDVD"},      {u"LCF", u"IDDT"}, {u"LGP", u"IDDT"},
    {u"LPP", u"IDDT"}, {u"LIQ", u"ILIQ"},      {u"LIT", u"ILIQ"}, {u"LQA", u"ILIQ"},
    {u"SRG", u"ISRG"}, {u"SBT", u"IDDT"},      {u"SVL", u"IDDT"}, {u"TRC", u"IDDT"},
    {u"DSC", u"IDDT"}, {u"TPR", u"IDDT"},      {u"APT", u"ILIQ"}, {u"APL", u"ILIQ"},
    {u"ARL", u"IRVI"}, {u"CIB", u"IDDT"},      {u"DIB", u"IDDT"}, {u"DCN", u"IDCN"},
    {u"DBK", u"IDBK"}, {u"TDB", u"ITDBIDDTE"}, {u"CDB", u"ICDB"},
}};

// The model tables and their declaration counterparts; only the first seven keys are
// written (the model code pairs key i with tables i and i + 5).
constexpr std::array<const char16_t *, 12> ModelTables = {
    u"DDT_MOD", u"ART_MOD", u"CPL_MOD", u"SRG_MOD", u"SBT_MOD", u"DDT",
    u"ART",     u"CPL",     u"SRG",     u"SBT",     u"CIB",     u"DIB"};
constexpr std::array<const char16_t *, 7> ModelKeys = {u"IDDT", u"IDDT", u"ICPL", u"ISRG",
                                                       u"IDDT", u"IDDT", u"IDDT"};

// What the backup saves beyond the declaration tables.
constexpr std::array<TableKey, 11> BackupTables = {{
    {u"DDT_MOD", u"IDDT"},
    {u"ART_MOD", u"IDDT"},
    {u"CPL_MOD", u"ICPL"},
    {u"SRG_MOD", u"ISRG"},
    {u"SBT_MOD", u"IDDT"},
    {u"DDT", u"IDDT"},
    {u"PRM", u""},
    {u"CID", u"IDDT"},
    {u"AFI", u"IDDT"},
    {u"KETI", u""},
    {u"KIIM", u""},
}};

// Cuts the tail or pads with empty strings; entries below the new size keep their text, which
// ListaTablas relies on for kind 2.
void resize(QStringList &list, qsizetype size)
{
    if (list.size() > size)
        list.resize(size);
    while (list.size() < size)
        list.append(QString());
}


} // namespace

QString ArmaIddtext(const QString &year, const QString &office, const QString &subregime,
                    qint32 counter, const QString &closing)
{
    // Widened to 64 bits because the absolute value of the lowest qint32 does not fit in 32. The
    // sign comes after the padding, so -5 gives "-000005", seven characters, and a counter above
    // 999999 also lengthens the identifier instead of being cut.
    QString digits = QString::number(qAbs(qint64(counter))).rightJustified(6, u'0');
    if (counter < 0)
        digits.prepend(u'-');
    return year + office + subregime + digits + closing;
}

QString CalculaLetraControl(const QString &text)
{
    const std::string bytes = Cp1252::fromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), text.size()));
    int sum = 0;
    for (const char byte : bytes) {
        // Without the cast, codes from 128 up would count as negative where char is signed.
        sum += static_cast<unsigned char>(byte);
        if (sum > 32767)
            throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    }
    // The remainder runs from 0 to 22, so the letter is A to W and the substitutes X, Y and Z
    // never clash with a direct result. For "AB", 65 + 66 = 131, the remainder is 16, which is Q,
    // and the answer is Z. An empty text gives A.
    QChar letter(u'A' + sum % 23);
    if (letter == u'I')
        letter = u'X';
    else if (letter == u'O')
        letter = u'Y';
    else if (letter == u'Q')
        letter = u'Z';
    return QString(letter);
}

bool EsIddtextNumerico(const QString &text)
{
    // Only the last character is tested; the first fifteen may be anything. An identifier closed
    // with "@" therefore answers false.
    return text.size() == 16 && text.at(15) >= u'0' && text.at(15) <= u'9';
}

bool ValidaCuit(const QString &text)
{
    if (text.size() != 11)
        return false;
    for (const QChar c : text) {
        // Restricted to ASCII digits because the sum below subtracts the code of '0'.
        if (c < u'0' || c > u'9')
            return false;
    }
    static constexpr std::array<int, 10> Weights = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += (text.at(i).unicode() - u'0') * Weights[i];
    const int r = sum % 11;
    // Remainders 0 and 1 are used as they are, since 11 - r would have two digits. Example: a 1
    // followed by nine zeros sums to 5, so the expected last digit is 11 - 5 = 6.
    const int expected = r <= 1 ? r : 11 - r;
    return text.at(10).unicode() - u'0' == expected;
}

QString JustificaLinea(const QString &first, const QString &second, const QString &last)
{
    // Zero blanks is still valid; parts of 10, 5 and 4 characters get 20.
    const qsizetype blanks = 39 - first.size() - second.size() - last.size();
    if (blanks < 0)
        throw ZelError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"),
                       QStringLiteral("Zel"));
    return first + second + QString(blanks, u' ') + last;
}

bool ComparaImportes(const Value &first, const Value &second, qint16 decimals)
{
    Q_ASSERT(decimals >= 0);
    const auto cut = [decimals](const Value &amount) {
        QString text = amount.toText();
        const qsizetype comma = text.indexOf(u',');
        // Cutting the text drops the extra decimals without rounding: with two decimals "12,349"
        // becomes "12,34", equal to a cut "12,345". Negative amounts are thus cut toward zero. The
        // qMax treats negative decimals as 0 in builds where the assertion is compiled out.
        if (comma >= 0)
            text.truncate(comma + 1 + qMax<qint16>(decimals, 0));
        const std::optional<Decimal> value = UtilFnc::leeNumeroRegional(text);
        if (!value)
            throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
        return *value;
    };
    return cut(first) == cut(second);
}

void ListaTablas(QStringList &tables, QStringList &keys, int kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 3: {
        const qsizetype size =
            kind == 3 ? DeclarationTables.size() + BackupTables.size() : DeclarationTables.size();
        resize(tables, size);
        resize(keys, size);
        // Shared by both loops, so for kind 3 the backup tables continue at index 27, after the
        // declaration tables.
        qsizetype i = 0;
        for (const TableKey &t : DeclarationTables) {
            tables[i] = QString::fromUtf16(t.table);
            keys[i++] = QString::fromUtf16(t.key);
        }
        if (kind == 3) {
            for (const TableKey &t : BackupTables) {
                tables[i] = QString::fromUtf16(t.table);
                keys[i++] = QString::fromUtf16(t.key);
            }
        }
        break;
    }
    case 2:
        resize(tables, ModelTables.size());
        resize(keys, ModelTables.size());
        for (std::size_t i = 0; i < ModelTables.size(); ++i)
            tables[qsizetype(i)] = QString::fromUtf16(ModelTables[i]);
        // Only keys 0 to 6 are written, though the list has twelve entries; the rest stay empty or
        // keep what an earlier call left there.
        for (std::size_t i = 0; i < ModelKeys.size(); ++i)
            keys[qsizetype(i)] = QString::fromUtf16(ModelKeys[i]);
        break;
    default:
        break;
    }
}

QString ObtieneCodDoc(qint16 option)
{
    CDataBase &db = Inicio::baseDeDatos();
    const QString code = db.PtrCNat(QStringLiteral("CODDOC"), option);
    // A local copy, because ValidaRef rewrites the date it receives.
    QString date = db.OperDate();
    Recordset rs;
    // Two steps: the option gives the internal code, and that code is then looked up in DOC among
    // the rows valid on the date.
    if (!db.ValidaRef(QStringLiteral("DOC"), QStringLiteral("CDOCINT"), code, date,
                      QStringLiteral("DDOCINI"), QStringLiteral("DDOCFIN"), rs))
        return QString();
    return rs.value(QStringLiteral("CDOC")).toText();
}

QString ObtieneCodDoc1()
{
    return ObtieneCodDoc(1);
}
QString ObtieneCodDoc2()
{
    return ObtieneCodDoc(2);
}
QString ObtieneCodDoc4()
{
    return ObtieneCodDoc(4);
}
QString ObtieneCodDoc5()
{
    return ObtieneCodDoc(5);
}
QString ObtieneCodDoc6()
{
    return ObtieneCodDoc(6);
}

bool BorraDetallado(const QString &iddtext, const QString &iddt)
{
    try {
        CDataBase &db = Inicio::baseDeDatos();
        QString id = iddt;
        if (id.isEmpty()) {
            Recordset rs;
            // A declaration that is not found answers false without any message, unlike an
            // exception.
            if (!db.GetRs(QStringLiteral("SELECT IDDT FROM DDT WHERE IDDTEXT = ?"), {iddtext}, rs))
                return false;
            id = rs.value(0).toText();
        }
        // Before "::" only a namespace or type can be meant, so this does not refer to the array
        // of the same name above.
        DeclarationTables::registerProcedures();
        // Parameters are gathered on the connection object before ExecSP, so the list is cleared
        // first to keep those of an earlier call out of this one.
        db.ClearParamSP();
        db.AddParamSP(QStringLiteral("RETURN_VALUE"), AdType::Integer, 4, 0);
        db.AddParamSP(QStringLiteral("@IDDT_1"), AdType::VarChar, 1, 16, id);
        return db.ExecSP(QStringLiteral("sp_BorraDetallado"));
    } catch (const ZelError &e) {
        Dialogs::message(QString::number(e.number()) + QStringLiteral(" - ") + e.description(),
                         QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical);
    } catch (const std::exception &e) {
        Dialogs::message(QString::number(ZelError::UnexpectedNumber) + QStringLiteral(" - ") +
                             QString::fromLocal8Bit(e.what()),
                         QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical);
    }
    // Reached only after one of the handlers has shown its message.
    return false;
}

bool BorraRegistros(const QString &table, const QString &column, const QString &value)
{
    // Table and column come from the program; anything else is refused like a failed statement.
    if (!CDataBase::isIdentifier(table) || !CDataBase::isIdentifier(column))
        return false;
    // The names are spliced in after the check above, while the value is bound.
    return Inicio::baseDeDatos().ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, column),
                                 {value});
}

Decimal ConvierteDecimal(const QString &text)
{
    // The caller cannot tell an unreadable text from a real zero; ComparaImportes uses the same
    // reader but throws instead.
    return UtilFnc::leeNumeroRegional(text).value_or(Decimal());
}

} // namespace Catalogo
