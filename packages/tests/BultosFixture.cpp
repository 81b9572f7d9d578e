/*
 * Prepares the common ground for the package tests: session globals, code tables, one declaration
 * with its title and transport data, and the message texts. SetUp runs before each test on top of
 * the database that DbTest opens, so a test may change or delete rows and globals freely. The
 * helpers then add package lines for that declaration or read back the first cell of a query. Many
 * expected results in the tests come straight from the values inserted here, so changing one can
 * break tests that never mention it.
 */
#include "BultosFixture.h"

#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

// The globals are assigned anew each time because they outlive a test, and some tests change them.
void BultosFixture::SetUp()
{
    DbTest::SetUp();
    // A skip or a fatal failure inside DbTest::SetUp leaves just that function, so without this
    // check the inserts would run without a usable database.
    if (IsSkipped() || HasFatalFailure())
        return;
    // Lies inside the validity range given to nearly all rows below and after the end of port
    // AROLD, which is how that port comes to be out of date.
    db().setOperDate(QStringLiteral("15/03/2024"));
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("I");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gIddtActual = Iddtext;
    Constantes::gIstaActual = QStringLiteral("IC04");
    Constantes::gImpExp = QStringLiteral("I");
    Constantes::gAplicacion = QStringLiteral("ZelVelna");
    // Type, option number and code of each PTR row. The option is what tells codes apart by role:
    // TIPEMB 2 is "N", the type that nature 99 needs on export. EMBTRN has no "9", which makes the
    // class of nature 32 an unknown one; adding it would change that case.
    const struct
    {
        const char *tipo;
        int opcion;
        const char *codigo;
    } codigos[] = {
        {"TABON", 1, "S"},   {"TABON", 2, "N"},  {"STADDT", 1, "V"},   {"STADDT", 2, "I"},
        {"MODTRN", 1, "1"},  {"MODTRN", 2, "2"}, {"MODTRN", 3, "3"},   {"MODTRN", 4, "4"},
        {"MODTRN", 10, "X"}, {"TIPEMB", 1, "G"}, {"TIPEMB", 2, "N"},   {"TIPEMB", 3, "R"},
        {"TIPEMB", 4, "C"},  {"EMBTRN", 0, "0"}, {"EMBTRN", 1, "1"},   {"EMBTRN", 3, "3"},
        {"IMPEXP", 0, "I"},  {"IMPEXP", 1, "E"}, {"CODDOC", 2, "TIT"}, {"ESN", 1, "S"},
        {"ESN", 2, "N"},     {"ESN", 3, "O"},    {"OFP", 3, "B"},
    };
    for (const auto &c : codigos)
        ptr(QString::fromLatin1(c.tipo), c.opcion, QString::fromLatin1(c.codigo));
    const Value desde(QDate(1995, 1, 1)), hasta(QDate(3000, 12, 31));
    db().Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, LDOCDESC, CDOCINT) "
                                "VALUES ('TIT', ?, ?, 'Título de transporte', 'TIT')"),
                 {desde, hasta});
    // Titles on and deposit off is the starting state; the DVD test switches each flag in turn.
    db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTATIT, CSTADEPALM, "
                                "CSTACANDSO) VALUES ('IC04', ?, ?, 'S', 'N', 'N')"),
                 {desde, hasta});
    db().Execute(QStringLiteral("INSERT INTO GEN (ISTA, DGENEFF, DGENFIN, IBUL, CDDTPRFTIT, "
                                "CDDTCRPZN1, CDDTMRQNUM, CDDTDEP, CDDTMDETRN, CDDTPAYTRN, "
                                "DDDTVENEMB, NDDTIMMTRN, CDDTTRANSP, DDDTARVTRN) VALUES "
                                "('IC04', ?, ?, '1', 'F', 'F', 'O', 'O', 'O', 'F', 'F', 'O', 'F', "
                                "'F')"),
                 {desde, hasta});
    // Clears any row already there for this office, so that the one inserted next, with modes 1, 2
    // and 3, is the one the tests find.
    db().Execute(QStringLiteral("DELETE FROM BUR WHERE CBUR = '001'"));
    db().Execute(
        QStringLiteral("INSERT INTO BUR (CBUR, DBUREFF, DBURFIN, LBUR, CBURTRN1, "
                       "CBURTRN2, CBURTRN3) VALUES ('001', ?, ?, 'ADUANA CAPITAL', 1, 2, 3)"),
        {desde, hasta});
    // The last value is the class compared with the mode of transport: 0 accepts any mode, 3 fits
    // mode 3.
    db().Execute(QStringLiteral("INSERT INTO NEB (TNEBNATEMB, DNEBEFF, DNEBFIN, CNEBNATEMB) VALUES "
                                "('CJ', ?, ?, '0'), ('99', ?, ?, '1'), ('32', ?, ?, '9'), "
                                "('PL', ?, ?, '3')"),
                 {desde, hasta, desde, hasta, desde, hasta, desde, hasta});
    // The last port takes an end date of its own in place of hasta, and one name contains a real
    // percent sign for the search of literal text.
    db().Execute(
        QStringLiteral("INSERT INTO POR (CPOR, DPOREFF, DPORFIN, LPOR) VALUES "
                       "('ARBUE', ?, ?, 'BUENOS AIRES'), ('ARBHI', ?, ?, 'BAHIA BLANCA'), "
                       "('ARZAR', ?, ?, 'ZARATE'), ('ARPCT', ?, ?, '100% PUERTO'), "
                       "('AROLD', ?, ?, 'BUENOS VIEJO')"),
        {desde, hasta, desde, hasta, desde, hasta, desde, hasta, desde, Value(QDate(2020, 1, 1))});
    db().Execute(QStringLiteral("INSERT INTO CIE (CCIE, LCIE) VALUES ('AR', 'AEROLINEAS'), "
                                "('LA', 'LATAM')"));
    // The package status starts as "V", so that a test can see GrabaDDT change it or leave it
    // alone.
    db().Execute(
        QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTBUR, CDDTSTUBUL, ITIT, IDSO, "
                       "CDDTPFXTIT, CDDTCRPZN1, CDDTCRPZN2, CDDTCRPZN3, CDDTMDETRN, "
                       "CDDTFRAC, CDDTFALSOB, CDDTFRAAFE, QDDTBULTOS, QDDTPDSBRT, IDAL) "
                       "VALUES (?, ?, '001', 'V', 'ARBUE BL1              24001MANI000002C', "
                       "'24001MANI000002C', 'ARBUE', 'BL1', '2', 'C', '1', 'N', 'S', 'S', 3, "
                       "12.5, '24001IC04000101M')"),
        {Iddt, Iddtext});
    // This ITIT is the reference expected in DVD when the deposit flag is on.
    db().Execute(QStringLiteral("INSERT INTO TPR (IDDT, ITIT, LTPRTRANSP, NLDSMSRBRT) "
                                "VALUES (?, 'TITULO DEPOSITO', 'NAVIERA SA', 1250.375)"),
                 {Iddt});
    // These texts have accents and go through fromUtf8; fromLatin1, enough for the plain codes
    // above, would turn each accented letter into two characters.
    for (const auto &[n, t] : std::initializer_list<std::pair<int, const char *>>{
             {5011, "La declaración no tiene datos de transporte."},
             {492, "La destinación no tiene indicadores."},
             {5010, "Los bultos no tienen cantidad o peso."},
             {5030, "El sistema central no tiene bultos de la declaración."},
             {5032, "Los bultos de la declaración no tienen cantidad a despachar."},
             {45, "Bultos de la declaración anterior"}})
        mensaje(n, QString::fromUtf8(t));
}

// The description is made from type and option, as in "TABON1", so each row has a text of its own
// without listing it.
void BultosFixture::ptr(const QString &tipo, int opcion, const QString &codigo)
{
    db().Execute(
        QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES (?, ?, ?, ?)"),
        {tipo, opcion, codigo, tipo + QString::number(opcion)});
}

void BultosFixture::mensaje(int numero, const QString &texto)
{
    db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                 {numero, texto});
}

// Adds a line to the fixture's declaration. The caller picks the line number, nature, quantities
// and weight; type, unit, numbers and a QBULDSP of 0 are fixed.
void BultosFixture::bulto(int linea, const QString &naturaleza, const Value &disponibles,
                          const Value &declarados, const Value &peso)
{
    db().Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB, CBULEXT, QBULDSO, "
                                "QBULDECLAR, QBULUMMBRT, QBULDSP, CBULUNTMSR, LBULNUMCLS) "
                                "VALUES (?, ?, ?, 'N', ?, ?, ?, 0, 'KG', 'B1')"),
                 {Iddt, linea, naturaleza, disponibles, declarados, peso});
}

// Returns the first cell as a whole number, so it serves for a COUNT and also for a numeric
// column. A query without rows gives 0, the same as a count of zero.
int BultosFixture::cuenta(const QString &sql, const QList<Value> &params)
{
    Recordset rs;
    db().GetRs(sql, params, rs);
    return rs.eof() ? 0 : int(rs.value(0).toInt());
}

// A missing row and an empty cell both give an empty text. To prove that a row exists with an
// empty value, count it with cuenta, as the TPR test does.
QString BultosFixture::texto(const QString &sql, const QList<Value> &params)
{
    Recordset rs;
    db().GetRs(sql, params, rs);
    return rs.eof() ? QString() : UtilFnc::LeeCampoTexto(rs.value(0));
}
