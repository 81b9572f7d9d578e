/*
 * Exercises the gross income checks of a declaration header at two levels. The validators for
 * registration number, coefficient, repeated value and jurisdiction are called directly, with
 * out-parameters preset so that a missing write shows. The whole section then runs through corre()
 * over lines that cib() and dib() build in memory, and the error list it leaves is compared in
 * order with texts from enLinea() and corto(). The builders give fixed line and block numbers, so
 * a case can predict the line a message names. The last tests cover when the section is refused
 * outright, stays silent or leaves its coefficients untested.
 */
#include "DepuraCabeceraDatos.h"
#include "DepuraDeclaracionCorrida.h"

namespace {

class DepuraIngresosTest : public DepuraTest
{
};

// Source text for the entries of the gross income section itself.
// AnEarlierFindingSkipsTheCoefficients passes another source to E(), because the entry it expects
// comes from an earlier check.
const QString Fuente = QStringLiteral("800 - Mensaje 800");

// Message of a finding tied to one line. arg() applies to the literal alone, so a percent sign in
// the text of M(n) is left as it is.
QString enLinea(int n, int linea, const char *campo)
{
    return QStringLiteral("- ") + M(n) + QStringLiteral(" Linea Nº %1, campo = ").arg(linea) +
           QLatin1String(campo);
}

// Message of a finding about the section as a whole, which names neither line nor field.
QString corto(int n)
{
    return QStringLiteral("- ") + M(n);
}

// The CIB section on block 2 (lines 30 to 32); a null leaves its line out.
QList<Linea> cib(const char *exento, const char *inscripto = nullptr, const char *numero = nullptr)
{
    QList<Linea> l;
    if (exento)
        l.append({"CIB", "CCIBEXENTO", QString::fromLatin1(exento), 2, 0, QStringLiteral("30")});
    if (inscripto)
        l.append({"CIB", "CCIBINSCON", QString::fromLatin1(inscripto), 2, 0,
                  QStringLiteral("31")});
    if (numero)
        l.append({"CIB", "CCIBNUMINS", QString::fromLatin1(numero), 2, 0, QStringLiteral("32")});
    return l;
}

// DIB section n (block 2 + n, lines 40 + 10 n on).
QList<Linea> dib(int n, const char *jurisdiccion, const char *coeficiente = nullptr,
                 const char *vende = nullptr)
{
    const int b = 2 + n;
    const int base = 40 + 10 * n;
    QList<Linea> l{{"DIB", "CDIBJURIS", QString::fromLatin1(jurisdiccion), b, 0,
                    QString::number(base)}};
    if (coeficiente)
        l.append({"DIB", "QDIBCOEFIC", QString::fromLatin1(coeficiente), b, 0,
                  QString::number(base + 1)});
    if (vende)
        l.append({"DIB", "CDIBVEN", QString::fromLatin1(vende), b, 0, QString::number(base + 2)});
    return l;
}

TEST_P(DepuraIngresosTest, RegistrationNumbersCoefficientsAndRepeats)
{
    // A valid number comes back written as 3, 6 and 1 digits whichever of its dashes were given,
    // and a refused one comes back unchanged. 9090 stands for a wrong form and 9092 for a wrong
    // check digit: 901-234567-1 passes, so 901-234567-2 has the right form and fails on its last
    // digit alone.
    const struct
    {
        const char *numero;
        const char *queda;
        int error; // 0: valid
    } numeros[] = {
        {"901-234567-1", "901-234567-1", 0},
        {"9012345671", "901-234567-1", 0},
        {"901234-567-1", "901-234567-1", 0},
        {"901-234567-2", "901-234567-2", 9092},
        {"90123456711", "90123456711", 9090},
        {"A01-234567-1", "A01-234567-1", 9090},
        {"901-2345671", "901-234567-1", 0},
        {"901-234567-12", "901-234567-12", 9090},
        {"12", "12", 9090},
        // A group that reads as a number is not therefore digits.
        {"901-23.567-1", "901-23.567-1", 9090},
        {"901-2,4567-1", "901-2,4567-1", 9090},
        {"+01-234567-1", "+01-234567-1", 9090},
        {"901-+34567-1", "901-+34567-1", 9090},
        {"901-234567- ", "901-234567- ", 9090},
    };
    for (const auto &n : numeros) {
        QString numero = QString::fromLatin1(n.numero);
        // Both results start at values that no valid number may leave behind, so the validator has
        // to write them on success too.
        bool error = true;
        int nro = -1;
        LeeArchivo::ValidaNroIIBB(numero, error, nro);
        EXPECT_EQ(error, n.error != 0) << n.numero;
        EXPECT_EQ(nro, n.error) << n.numero;
        EXPECT_EQ(numero, QString::fromLatin1(n.queda)) << n.numero;
    }

    // The accepted range excludes 0 and includes 1; the cases sit on both ends and one
    // ten-thousandth beyond or inside them.
    const struct
    {
        const char *coeficiente;
        bool valido;
    } coeficientes[] = {{"0", false}, {"-1", false}, {"0,0001", true}, {"1", true},
                        {"1,0001", false}};
    for (const auto &c : coeficientes) {
        // Starts as the opposite of the expected result, so a validator that leaves it alone fails
        // in either direction.
        bool error = !c.valido;
        int nro = 0;
        // The parsed value is dereferenced without a test, so a text added to the table must be
        // readable as a number with a decimal comma.
        LeeArchivo::ValidaCoeficiente(*Decimal::parseLocale(QString::fromLatin1(c.coeficiente)),
                                      error, nro);
        EXPECT_EQ(error, !c.valido) << c.coeficiente;
        EXPECT_EQ(nro, c.valido ? 0 : 9091) << c.coeficiente;
    }

    // A appears twice and is not unique, B appears once and is. The lower case a is absent from
    // the list and still counts as unique, which shows that case matters and that a value need not
    // be in the list.
    const QStringList lista{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")};
    EXPECT_FALSE(LeeArchivo::VerifUnico(QStringLiteral("A"), lista));
    EXPECT_TRUE(LeeArchivo::VerifUnico(QStringLiteral("B"), lista));
    EXPECT_TRUE(LeeArchivo::VerifUnico(QStringLiteral("a"), lista));

    for (const auto &[codigo, adherida] :
         {std::pair{"901", true}, std::pair{"903", false}, std::pair{"999", false}}) {
        // The flag starts as the opposite of the expected one. The number starts at 77 and must
        // still be 77 for an adhered jurisdiction: unlike ValidaNroIIBB, this validator leaves the
        // number alone on success.
        bool error = adherida;
        int nro = 77;
        LeeArchivo::ValidaJurisdiccion(QString::fromLatin1(codigo), error, nro);
        EXPECT_EQ(error, !adherida) << codigo;
        EXPECT_EQ(nro, adherida ? 77 : 2020) << codigo;
    }
}

TEST_P(DepuraIngresosTest, TheGrossIncomeSection)
{
    // Joins the parts in the order given, which becomes the order of the lines and so also that of
    // the findings expected.
    const auto mas = [](std::initializer_list<QList<Linea>> partes) {
        QList<Linea> todo;
        for (const auto &p : partes)
            todo += p;
        return todo;
    };
    // The table also fixes which findings shut out others. With 0,5 and 0,4 the sum is 0,9 and 805
    // is reported, but with 0 and 1 the refused coefficient gives 9091 and no 805 follows. A
    // repeated jurisdiction has the same effect: 0,2 three times makes 0,6, yet just the two 9097
    // entries appear.
    const struct
    {
        const char *why;
        // With a single jurisdiction the CDIBVEN line decides: coefficient 1 with S passes, 1 with
        // N gives 9096, 1 without the line gives 811, and 0,5 with S gives 810.
        QList<Linea> lineas;
        // An empty list means that the section must pass; the loop derives the expected return
        // value of corre() from it.
        QStringList esperado;
    } cases[] = {
        {"DIB without CIB", mas({dib(1, "901"), dib(2, "902")}),
         {enLinea(801, 50, "CDIBJURIS")}},
        {"no condition line", cib(nullptr, "S", "9012345671"), {corto(808)}},
        {"condition in lower case", cib("s"),
         {QStringLiteral("-") + M(802) + QStringLiteral(" Linea Nº 30 ( s ), campo = CCIBEXENTO")}},
        {"not liable with registration, number and DIB",
         mas({cib("N", "S", "1"), dib(1, "901"), dib(2, "902")}),
         {enLinea(807, 31, "CCIBINSCON"), enLinea(807, 32, "CCIBNUMINS"), corto(806)}},
        {"exempt, not registered, any number", cib("E", "N", "cualquiera"), {}},
        {"exempt, not registered, no number", cib("E", "N"), {corto(813)}},
        {"liable without registration line", cib("S", nullptr, "9012345671"), {corto(812)}},
        {"registration neither S nor N", cib("S", "X", "9012345671"),
         {QStringLiteral("- Solo se permiten valores 'S' ó 'N' Linea Nº 31, campo = CCIBINSCON")}},
        {"exempt, registered, malformed number and DIB",
         mas({cib("E", "S", "90-1"), dib(1, "901")}),
         {enLinea(9090, 32, "CCIBNUMINS"), corto(806)}},
        {"wrong check digit", mas({cib("S", "S", "901-234567-2"), dib(1, "901", "1", "S")}),
         {enLinea(9092, 32, "CCIBNUMINS")}},
        {"liable, not registered, two jurisdictions",
         mas({cib("S", "N", "1"), dib(1, "903"), dib(2, "999")}), {corto(804)}},
        {"liable, not registered, not adhered", mas({cib("S", "N", "1"), dib(1, "903")}),
         {QStringLiteral("- ") + M(2020) +
          QStringLiteral(" - Juris. no adh. Linea Nº 50, campo = CDIBJURIS")}},
        {"liable, registered, no DIB", cib("S", "S", "9012345671"), {corto(803)}},
        {"repeated jurisdiction: every occurrence, no coefficient test",
         mas({cib("S", "S", "9012345671"), dib(1, "901", "0,2"), dib(2, "902", "0,2"),
              dib(3, "901", "0,2")}),
         {enLinea(9097, 50, "CDIBJURIS"), enLinea(9097, 70, "CDIBJURIS")}},
        {"the walk stops at the first jurisdiction not adhered",
         mas({cib("S", "S", "9012345671"), dib(1, "903", "0,5"), dib(2, "999", "0,5")}),
         {QStringLiteral("- ") + M(2020) +
          QStringLiteral(" - Juris. no adh. Linea Nº 50, campo = CDIBJURIS")}},
        {"coefficients adding up to 1",
         mas({cib("S", "S", "9012345671"), dib(1, "901", "0,5"), dib(2, "902", "0,5")}), {}},
        {"coefficients not adding up to 1",
         mas({cib("S", "S", "9012345671"), dib(1, "901", "0,5"), dib(2, "902", "0,4")}),
         {corto(805)}},
        {"an invalid coefficient stays out, no sum test",
         mas({cib("S", "S", "9012345671"), dib(1, "901", "0"), dib(2, "902", "1")}),
         {enLinea(9091, 51, "QDIBCOEFIC")}},
        {"one coefficient below 1",
         mas({cib("S", "S", "9012345671"), dib(1, "901", "0,5", "S")}),
         {enLinea(810, 52, "CDIBVEN")}},
        {"one coefficient of 1 not sold there",
         mas({cib("S", "S", "9012345671"), dib(1, "901", "1", "N")}),
         {enLinea(9096, 52, "CDIBVEN")}},
        {"one coefficient without its flag", mas({cib("S", "S", "9012345671"), dib(1, "901", "1")}),
         {corto(811)}},
        {"one coefficient of 1 sold there", mas({cib("S", "S", "9012345671"), dib(1, "901", "1", "S")}),
         {}},
    };
    for (const auto &c : cases) {
        // The comparison below covers the complete error list, so nothing of the previous case may
        // remain in it.
        resetImport();
        Recordset rs;
        EXPECT_EQ(corre(rs, c.lineas), c.esperado.isEmpty()) << c.why;
        QStringList esperado;
        for (const QString &e : c.esperado)
            esperado.append(E(Fuente, e));
        EXPECT_EQ(errores(), esperado) << c.why;
    }
}

TEST_P(DepuraIngresosTest, AValidNumberIsStoredWithItsDashes)
{
    Recordset rs;
    EXPECT_TRUE(corre(rs, cib("S", "S", "9012345671") + dib(1, "901", "1", "S")));
    EXPECT_TRUE(lineasDe(rs, "CIB").contains(QStringLiteral("CCIBNUMINS=901-234567-1@32/2")));
    // Adding the dashes does not count as a correction the user has to be told about.
    EXPECT_FALSE(LeeArchivo::gHayAvisos);
}

TEST_P(DepuraIngresosTest, DestinationTypeDecidesWhetherGrossIncomeIsAdmitted)
{
    // Condition x and jurisdiction 999 would each be a finding of their own, so a single 809 shows
    // that the section ends before it looks at its lines.
    Recordset rs;
    // NB01 does not admit gross income: one entry, whatever the lines hold.
    EXPECT_FALSE(corre(rs,
                       cib("x") + dib(1, "999") +
                           QList<Linea>{{"DDT", "ISTA", QStringLiteral("NB01"), 1, 0,
                                         QStringLiteral("3")}},
                       {QStringLiteral("ISTA")}));
    EXPECT_EQ(errores(), QStringList{E(Fuente, corto(809))});

    // Without a valid STA row the section says nothing.
    resetImport();
    db().Execute(QStringLiteral("UPDATE STA SET DSTAFIN = '2005-03-15 00:00:00' WHERE ISTA = 'IC04'"));
    // The section is called directly here and not through corre(), so the test sets the current
    // destination type itself before loading the lines.
    Constantes::gIstaActual = QStringLiteral("IC04");
    carga(rs, cib("x") + dib(1, "999"));
    LeeArchivo::Cabecera::Corrida c(rs);
    LeeArchivo::Cabecera::SeccionIngresosBrutos(c);
    EXPECT_TRUE(c.resultado);
    EXPECT_EQ(errores(), QStringList());
}

TEST_P(DepuraIngresosTest, AnEarlierFindingSkipsTheCoefficients)
{
    // The coefficients 1 and 1 add up to 2 and would fail the sum test. The zero amount in MDDTFOB
    // is found first, and its entry must remain the only one.
    Recordset rs;
    EXPECT_FALSE(corre(rs,
                       cib("S", "S", "9012345671") + dib(1, "901", "1") + dib(2, "902", "1") +
                           QList<Linea>{{"DDT", "MDDTFOB", QStringLiteral("0"), 1, 0,
                                         QStringLiteral("9")}},
                       {QStringLiteral("MDDTFOB")}));
    EXPECT_EQ(errores(), QStringList{E(QStringLiteral("Verificación de datos de la carátula."),
                                       QStringLiteral("El monto debe ser mayor que 0.CDDTDEVFOB, "
                                                      "MDDTFOB"))});
}

ZEL_DB_TEST_SUITE(DepuraIngresosTest);

} // namespace
