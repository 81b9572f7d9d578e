/*
 * Seeds a test database with one import item, the rule rows that govern its fields and the code
 * tables the checks look up, then runs the item checks and returns their log as text. SetUp() ends
 * with letras() and item(), which a test may call again for a variation, since each deletes its
 * rows before inserting. verifica() loads the item and its rule row, runs the checks and keeps the
 * outcome in fallo and the changed row in items, which columnas() reads, so it has to come first.
 * The log file is shared between runs: verifica() removes it beforehand and log() after reading
 * it.
 */
#include "ChequeosItemFixture.h"

#include "BatchFncVerif.h"
#include "Globals.h"
#include "ValidacionDb.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTextStream>

namespace {

// These letters go with the defaults of item(): a column under O needs the value given there,
// while IESPNCE, IESPNALGAT, CLISTA and CARTCODEAN are under F because item() leaves those fields
// empty. Changing one side alone can make the clean item fail.
const QList<std::pair<const char *, const char *>> LetrasLimpias = {
    {"IESPNCE", "F"},    {"IESPNALGAT", "F"}, {"CARTUSO", "O"},    {"CARTPAYORI", "O"},
    {"CARTPAYPRC", "O"}, {"CARTPAGREGS", "O"}, {"CARTCALDST", "O"},  {"CARTCODEAN", "F"},
    {"CLISTA", "F"},     {"MARTFOB", "O"},    {"MARTASS", "F"},    {"MARTFLE", "F"},
    {"MARTAJUINC", "O"}, {"MARTAJUDED", "O"}, {"MARTPREOFI", "O"}, {"CARTUNTDCL", "O"},
    {"QARTUNTDCL", "O"}, {"QARTKGRNET", "O"}, {"MARTINSTMP", "O"}, {"MARTINSCON", "O"},
};

// Table and column names go into the SQL text and values are bound to the marks. The three lists
// grow in the same pass, so the nth mark belongs to the nth name. A column named twice would be
// listed twice in the INSERT, so callers must pass each name once.
void inserta(CDataBase &db, const char *tabla, const QList<std::pair<const char *, Value>> &fila)
{
    QStringList nombres, marcas;
    QList<Value> valores;
    for (const auto &[nombre, valor] : fila) {
        nombres << QString::fromLatin1(nombre);
        marcas << QStringLiteral("?");
        valores << valor;
    }
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QLatin1String(tabla), nombres.join(u','), marcas.join(u',')),
               valores);
}

} // namespace

void ChequeosItemFixture::SetUp()
{
    ValidacionFixture::SetUp();
    // A fatal assertion or a skip leaves just the function it occurs in, so the base class's
    // outcome has to be asked for here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    // The message texts of the central system's table, as velna-sim ships them.
    QFile err(QStringLiteral(VELNA_SIM_DATA "/telecarga/ERR.txt"));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&err);
    in.setEncoding(QStringConverter::Utf8);
    // A line such as "2043 | text" gives the number 2043 and the text; a line of another form is
    // passed over.
    static const QRegularExpression fila(QStringLiteral("^(\\d+)\\s*\\|\\s*(.*)$"));
    while (!in.atEnd()) {
        const auto m = fila.match(in.readLine());
        if (m.hasMatch() && m.captured(1).toInt() != 409)
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {m.captured(1).toInt(), m.captured(2).trimmed()});
    }

    Constantes::gImpExp = QStringLiteral("I");
    db().Execute(QStringLiteral("UPDATE STA SET CSTAENT = 'N', CSTASAL = 'N'"));
    // The range is wide so that the seeded codes are in force whatever day the tests run.
    const Value desde(QDate(1995, 1, 1));
    const Value hasta(QDate(3000, 12, 31));
    const std::pair<const char *, std::pair<int, const char *>> ptr[] = {
        {"TYPART", {1, "N"}}, {"TYPART", {2, "G"}}, {"TYPART", {3, "D"}},
        {"IMPEXP", {1, "E"}}, {"IMPEXP", {2, "I"}},
    };
    for (const auto &[tipo, opcion] : ptr)
        inserta(db(), "PTR",
                {{"CTPT", QString::fromLatin1(tipo)},
                 {"APTR", opcion.first},
                 {"CPTRNAT", QString::fromLatin1(opcion.second)}});
    // One row per item type, because tests switch CARTTYP from "N" to "D".
    for (const char *tipo : {"N", "G", "D"})
        inserta(db(), "STR",
                {{"ISTA", QStringLiteral("IC04")},
                 {"CSTRTYPART", QString::fromLatin1(tipo)},
                 {"DSTREFF", desde},
                 {"DSTRFIN", hasta},
                 {"CSTRPROHIB", QStringLiteral("N")}});
    inserta(db(), "PAY",
            {{"CPAY", QStringLiteral("200")}, {"DPAYEFF", desde}, {"DPAYFIN", hasta},
             {"CPAYALA", QStringLiteral("S")}});
    inserta(db(), "EST", {{"CESTCOD", QStringLiteral("1")}});
    inserta(db(), "LST", {{"CODLISTA", QStringLiteral("L1")}, {"INDNALGAT", QStringLiteral("N")}});
    // The default item has both quantities in "07"; "01" is there for cases that need a
    // statistical unit other than the declared one.
    for (const char *unidad : {"07", "01"})
        inserta(db(), "UMM",
                {{"CUMMUNTMSR", QString::fromLatin1(unidad)}, {"DUMMEFF", desde}, {"DUMMFIN", hasta}});
    inserta(db(), "DEV", {{"CDEV", QStringLiteral("DOL")}, {"DDEVEFF", desde}, {"DDEVFIN", hasta}});
    inserta(db(), "VEN", {{"CVEN", QStringLiteral("V1")}, {"DVENEFF", desde}, {"DVENFIN", hasta}});
    letras();
    item();
}

// Starts from LetrasLimpias on each call, so changes of an earlier call don't accumulate. A change
// applies to the rows of the three types alike, and one for a column missing from LetrasLimpias
// has no effect.
void ChequeosItemFixture::letras(const QList<std::pair<const char *, const char *>> &pCambios)
{
    db().Execute(QStringLiteral("DELETE FROM NOX"));
    for (const char *tipo : {"N", "G", "D"}) {
        Columnas fila = {{"ISTA", QStringLiteral("IC04")},
                         {"CARTTYP", QString::fromLatin1(tipo)},
                         {"DNOXEFF", Value(QDate(1995, 1, 1))},
                         {"DNOXFIN", Value(QDate(3000, 12, 31))},
                         {"CNOXDESC", QStringLiteral("N")},
                         {"CNOXQBLQ", 0},
                         {"CNOXROTU", QStringLiteral("N")}};
        for (const auto &[columna, letra] : LetrasLimpias) {
            const char *valor = letra;
            // Names are compared by content, as equal literals may have different addresses. The
            // loop doesn't stop at a match, so the last change of a column wins.
            for (const auto &[cambiada, nueva] : pCambios)
                if (qstrcmp(cambiada, columna) == 0)
                    valor = nueva;
            fila.append({columna, QString::fromLatin1(valor)});
        }
        inserta(db(), "NOX", fila);
    }
}

// Empties the sub-item, CPL and SRG tables too, so rows for those must be inserted after this
// call, not before.
void ChequeosItemFixture::item(const Columnas &pCambios)
{
    db().Execute(QStringLiteral("DELETE FROM ART"));
    db().Execute(QStringLiteral("DELETE FROM SBT"));
    db().Execute(QStringLiteral("DELETE FROM CPL"));
    db().Execute(QStringLiteral("DELETE FROM SRG"));
    Columnas fila = {
        {"IDDT", Id},
        {"NART", QStringLiteral("0001")},
        {"NARTEXT", QStringLiteral("0001")},
        {"CARTETA", QStringLiteral("X")},
        {"CARTSTUDEV", QStringLiteral("X")},
        {"CARTTYP", QStringLiteral("N")},
        {"CARTPAGREG", QStringLiteral("S")},
        {"CARTCALDST", QStringLiteral("N")},
        {"CARTUSO", QStringLiteral("1")},
        {"CARTPAYORI", QStringLiteral("200")},
        {"CARTPAYPRC", QStringLiteral("200")},
        {"MARTFOB", dec("100")},
        {"MARTAJUINC", dec("0")},
        {"MARTAJUDED", dec("0")},
        {"MARTINSTMP", dec("0")},
        {"MARTINSCON", dec("0")},
        {"CARTUNTOFI", QStringLiteral("DOL")},
        {"CARTUNTDCL", QStringLiteral("07")},
        {"QARTUNTDCL", dec("10")},
        {"CARTUNTEST", QStringLiteral("07")},
        {"QARTUNTEST", dec("10")},
        {"QARTKGRNET", dec("5")},
    };
    // A default is overwritten in place and another column is appended: CARTUSO "99" replaces "1",
    // while LISTA "L9" is added. This keeps a name from reaching the INSERT twice.
    for (const auto &[columna, valor] : pCambios) {
        bool reemplazada = false;
        for (auto &[nombre, actual] : fila)
            if (qstrcmp(nombre, columna) == 0) {
                actual = valor;
                reemplazada = true;
            }
        if (!reemplazada)
            fila.append({columna, valor});
    }
    inserta(db(), "ART", fila);
}

// The columns are appended without replacing, so they must not repeat IDDT, NART or ISBT.
void ChequeosItemFixture::subitem(const char *pIsbt, const Columnas &pColumnas)
{
    Columnas fila = {{"IDDT", Id}, {"NART", QStringLiteral("0001")},
                     {"ISBT", QString::fromLatin1(pIsbt)}};
    fila.append(pColumnas);
    inserta(db(), "SBT", fila);
}

QStringList ChequeosItemFixture::verifica(const char *pSeguroDdt, const char *pFleteDdt)
{
    // Lines left by an earlier run would otherwise be read as this one's.
    QFile::remove(Constantes::gArchivoBatchLog);
    CAraCall &ara = ventana.NuevoAraCall();
    ara.MDDTFOB = dec("1000");
    ara.MDdtAss = dec(pSeguroDdt);
    ara.MDDTFLE = dec(pFleteDdt);
    items = Recordset();
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_TRUE(ValidacionDb::ItemsInvalidos(Id, items));
    Recordset nox;
    EXPECT_TRUE(ValidacionDb::FilaNox(QStringLiteral("IC04"),
                                      items.value(QStringLiteral("CARTTYP")).toText(), nox));
    fallo = BatchFnc::VerificaItem(ventana, items, nox, ara);
    const QStringList filas = log();
    // The returned flag and the log must agree: a refusal leaves at least one line and a pass
    // leaves none.
    EXPECT_EQ(fallo, !filas.isEmpty());
    return filas;
}

QStringList ChequeosItemFixture::log()
{
    QStringList filas;
    // A run that logged nothing may leave no file, which counts as no lines.
    if (!QFile::exists(Constantes::gArchivoBatchLog))
        return filas;
    Recordset rs = Recordset::openFile(Constantes::gArchivoBatchLog);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        filas << QStringLiteral("%1|%2|%3|%4")
                     .arg(rs.value(QStringLiteral("ID")).toText(),
                          rs.value(QStringLiteral("OPERAC")).toText(),
                          rs.value(QStringLiteral("ERRNRO")).toText(),
                          rs.value(QStringLiteral("ERRDESC")).toText());
    QFile::remove(Constantes::gArchivoBatchLog);
    return filas;
}

QString ChequeosItemFixture::columnas(const QStringList &pNombres)
{
    QStringList valores;
    for (const QString &nombre : pNombres) {
        const Value v = items.value(nombre);
        // Tells a field left Null ("null") from one cleared to empty text, which shows as nothing
        // between the bars.
        valores << (v.isNull() ? QStringLiteral("null") : v.toText());
    }
    return valores.join(u'|');
}
