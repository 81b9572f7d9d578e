// The gross-income rules (the Convenio number, the coefficients) and tables (CIB, DIB, VIB).
#include "IngBrutos.h"
#include "IngBrutosDb.h"

#include "DbTest.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Sets the yes, no, valid and invalid codes held in Constantes, which are shared global state. The
// tests below write their expectations as the literals "S", "N" and "I", so a test that depends on
// these codes calls this before the code under test instead of counting on what another test left
// behind.
void codigosSiNo()
{
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("I");
}

} // namespace

// The check digit is 11 less S mod 11, with the two results that do not fit one digit folded back.
// S = 85 leaves 8 and gives 3, a remainder of 0 would give 11 and becomes 1, and a remainder of 1
// would give 10 and becomes 0.
TEST(IngBrutosInscripcion, NumbersAreNormalisedAndTheirCheckDigitVerified)
{
    const struct
    {
        const char *caso, *tecleado, *normalizado;
        // 0 accepts the number, 9090 refuses its shape and 9092 refuses a well-shaped number whose
        // check digit does not match.
        int error;
    } casos[] = {
        {"with its dashes, S = 85 gives 3", "901-123456-3", "901-123456-3", 0},
        {"ten digits get their dashes", "9011234563", "901-123456-3", 0},
        {"dashes anywhere are put back in place", "90-11234-563", "901-123456-3", 0},
        {"a wrong check digit", "901-123456-4", "901-123456-4", 9092},
        {"nine digits are not normalised", "901123456", "901123456", 9090},
        {"letters", "901-12345A-3", "901-12345A-3", 9090},
        {"eleven digits leave two check digits", "90112345634", "901-123456-34", 9090},
        {"empty", "", "", 9090},
        // S = 0 + 3*1 + 9*0 + 7*0 + 1*0 + 3*0... : S mod 11 = 0 gives 1, 1 gives 0.
        {"S mod 11 = 0 gives check digit 1", "000-000000-1", "000-000000-1", 0},
        {"S mod 11 = 1 gives check digit 0", "000-100000-0", "000-100000-0", 0},
        {"S mod 11 = 1 refuses 1", "000-100000-1", "000-100000-1", 9092},
    };
    for (const auto &c : casos) {
        QString numero = QString::fromLatin1(c.tecleado);
        // The number is rewritten in place, and the check then runs on that result. The order
        // matters for "9011234563", which is typed without dashes and is verified as
        // "901-123456-3". Text that cannot be normalised is left as typed and still has to be
        // refused by the check.
        IngBrutos::FormateaInscripcion(numero);
        EXPECT_EQ(numero, QString::fromLatin1(c.normalizado)) << c.caso;
        EXPECT_EQ(IngBrutos::VerificaFormatoInscripcion(numero), c.error) << c.caso;
    }
}

// A non-adhered share is spread over the adhered rows in proportion to their own coefficients, and
// the non-adhered row drops to "0". With 0,3 + 0,3 + 0,1 adhered and 0,3 not, each adhered row is
// divided by 0,7, giving 0,4286, 0,4286 and 0,1429. These add up to 1,0001, so the result is
// SumaSuperior. The sum has no tolerance: 0,9999 is refused as well.
TEST(IngBrutosCoeficientes, TheRulesSpreadRoundAndAddUp)
{
    codigosSiNo();
    using R = IngBrutos::Resultado;
    struct Entrada
    {
        // Text as typed in the form, with a decimal comma. It may be unreadable, in which case it
        // counts as 0.
        const char *coeficiente;
        bool adherida;
    };
    const struct
    {
        const char *caso;
        // The registration condition, whether the Convenio applies, and the answer to the question
        // raised by a single row under the Convenio. An empty answer means it has not been given
        // yet.
        const char *condicion, *convenio, *respuesta;
        std::vector<Entrada> filas;
        R resultado;
        // Tells that a single row outside the Convenio was raised to 1. It stays true when that
        // row is non-adhered and ends at 0, since there is no adhered row to receive its share.
        bool cambiadoAUno;
        // The coefficients left in the rows after the call, in the same order. Refused cases are
        // compared too, because rows can be rewritten before the sum is found wrong.
        QStringList despues;
    } casos[] = {
        {"0,6 adhered and 0,4 non-adhered: the adhered takes all",
         "S", "S", "", {{"0,6000", true}, {"0,4000", false}}, R::Correcto, false,
         {"1,0000", "0"}},
        {"0,3333 twice and 0,3334 non-adhered: half each",
         "S", "S", "", {{"0,3333", true}, {"0,3333", true}, {"0,3334", false}}, R::Correcto,
         false, {"0,5000", "0,5000", "0"}},
        {"three times 0,3333 fall short of 1",
         "S", "S", "", {{"0,3333", true}, {"0,3333", true}, {"0,3333", true}}, R::SumaInferior,
         false, {"0,3333", "0,3333", "0,3333"}},
        {"above 1", "S", "S", "", {{"0,7000", true}, {"0,4000", true}}, R::SumaSuperior, false,
         {"0,7000", "0,4000"}},
        {"a single adhered 0,5 outside the Convenio becomes 1",
         "S", "N", "", {{"0,5000", true}}, R::Correcto, true, {"1,0000"}},
        {"a single non-adhered becomes 1, then 0", "S", "N", "", {{"0,5000", false}},
         R::SumaInferior, true, {"0"}},
        {"a single row under the Convenio needs the answer yes", "S", "S", "",
         {{"1,0000", true}}, R::SinRespuesta, false, {"1,0000"}},
        {"with the answer yes it passes", "S", "S", "S", {{"1,0000", true}}, R::Correcto, false,
         {"1,0000"}},
        {"no rows for an INSCRIPTO", "S", "S", "", {}, R::SinFilas, false, {}},
        {"no rows for a NO INSCRIPTO", "N", "", "", {}, R::Correcto, false, {}},
        {"an unreadable coefficient counts 0", "S", "S", "", {{"x", true}, {"1,0000", true}},
         R::Correcto, false, {"0,0000", "1,0000"}},
        {"the spread is rounded to 4 places, which can leave the sum above 1",
         "S", "S", "", {{"0,3000", true}, {"0,3000", true}, {"0,1000", true}, {"0,3000", false}},
         R::SumaSuperior, false, {"0,4286", "0,4286", "0,1429", "0"}},
    };
    for (const auto &c : casos) {
        QList<IngBrutos::Fila> filas;
        int n = 0;
        // Rows get the codes 901, 902 and so on by position. Adherence comes from the flag of the
        // entry, not from the code.
        for (const Entrada &e : c.filas)
            filas.append({QString::fromUtf8(e.coeficiente), e.adherida,
                          QStringLiteral("90%1").arg(++n)});
        // The rows are both input and output: the call changes their coefficients, which is why
        // they are read again after the result is checked.
        const IngBrutos::Verificacion v = IngBrutos::VerificaCoeficientes(
            filas, QString::fromLatin1(c.condicion), QString::fromLatin1(c.convenio),
            QString::fromLatin1(c.respuesta));
        EXPECT_EQ(v.resultado, c.resultado) << c.caso;
        EXPECT_EQ(v.cambiadoAUno, c.cambiadoAUno) << c.caso;
        QStringList despues;
        for (const IngBrutos::Fila &f : filas)
            despues << f.coeficiente;
        EXPECT_EQ(despues, c.despues) << c.caso;
    }
}

// The answer is the code of the adhered jurisdiction at zero, or nullopt when there is none. A
// non-adhered row at zero is normal, as the spread leaves it that way.
TEST(IngBrutosCoeficientes, OnlyAnAdheredJurisdictionMayNotHaveZero)
{
    codigosSiNo();
    using F = IngBrutos::Fila;
    EXPECT_EQ(IngBrutos::CoeficienteCero({F{"1,0000", true, "901"}, F{"0,0000", true, "902"}}),
              QStringLiteral("902"));
    EXPECT_EQ(IngBrutos::CoeficienteCero({F{"1,0000", true, "901"}, F{"0", false, "903"}}),
              std::nullopt);
    EXPECT_EQ(IngBrutos::CoeficienteCero({F{"", true, "904"}}), QStringLiteral("904"))
        << "an empty coefficient is 0";
}

// The tables on a fresh database: jurisdictions 901 (adhered), 903 (not adhered) and 905
// (adhered, expired), declaration D of importer 30701234568.
class IngBrutosDbTest : public DbTest
{
protected:
    // The external number, under which the header is looked up. The internal number of the same
    // declaration ends in @ instead of K.
    static inline const QString D = QStringLiteral("25001IB04000001K");

    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        codigosSiNo();
        // Validity of the JRD rows is judged at this operation date, so the results do not depend
        // on the day the tests run.
        db().setOperDate(QStringLiteral("15/05/2025"));
        const Value desde(QDate(2000, 1, 1)), hasta(QDate(3000, 12, 31)), vencida(QDate(2020, 12, 31));
        // 905 carries "N" just like 903. Only its end date, 31/12/2020, keeps it from counting as
        // non-adhered on 15/05/2025.
        db().Execute(QStringLiteral("INSERT INTO JRD (CJRD, DJRDEFF, DJRDFIN, LJRD, CJRDINDADH) "
                                    "VALUES ('901', ?, ?, 'BUENOS AIRES', 'S'), "
                                    "('903', ?, ?, 'SANTA FE', 'N'), "
                                    "('905', ?, ?, 'TUCUMAN', 'N')"),
                     {desde, hasta, desde, hasta, desde, vencida});
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, NDDTIMMIOE) VALUES "
                                    "('25001IB04000001@', ?, '30701234568')"),
                     {D});
    }

    // One string per row, with the columns joined by "|" and a NULL shown as "null".
    QStringList filas(const char *sql) { return FilasTexto(db(), QString::fromLatin1(sql)); }
};
ZEL_DB_TEST_SUITE(IngBrutosDbTest);

TEST_P(IngBrutosDbTest, JurisdictionsAreAdheredUnlessAValidRowSaysNo)
{
    EXPECT_FALSE(IngBrutosDb::EsJurisdiccionNoAdherida(QStringLiteral("901")));
    EXPECT_TRUE(IngBrutosDb::EsJurisdiccionNoAdherida(QStringLiteral("903")));
    EXPECT_FALSE(IngBrutosDb::EsJurisdiccionNoAdherida(QStringLiteral("905")))
        << "expired: no valid row, so adhered";
    // A code without any row counts as adhered too. Being adhered therefore does not prove that a
    // jurisdiction exists; JurisdiccionVigente answers that separately.
    EXPECT_FALSE(IngBrutosDb::EsJurisdiccionNoAdherida(QStringLiteral("999")));
    EXPECT_TRUE(IngBrutosDb::JurisdiccionVigente(QStringLiteral("903")));
    EXPECT_FALSE(IngBrutosDb::JurisdiccionVigente(QStringLiteral("905")));
    // A quote inside the code is plain data: the lookup finds no jurisdiction and raises no SQL
    // error.
    EXPECT_FALSE(IngBrutosDb::JurisdiccionVigente(QStringLiteral("9'1")));
    QList<Value> params;
    // The call also fills the parameters that belong to its SQL, so it has to come before GetRs
    // and both must be passed on together.
    const QString sql = IngBrutosDb::SqlJurisdicciones(params);
    Recordset rs;
    QStringList lista;
    for (db().GetRs(sql, params, rs); !rs.eof(); rs.moveNext())
        lista << UtilFnc::LeeCampoTexto(rs.value(0)) + u'|' + UtilFnc::LeeCampoTexto(rs.value(1));
    EXPECT_EQ(lista, QStringList{QStringLiteral("BUENOS AIRES|901")})
        << "the help list offers the adhered jurisdictions in force";
}

TEST_P(IngBrutosDbTest, StoringReplacesTheRowsAndLoadingReadsThemBack)
{
    EXPECT_EQ(IngBrutosDb::LeeCib(D), std::nullopt);
    EXPECT_FALSE(IngBrutosDb::ExisteIngBrutosInvalido(D)) << "no row, nothing invalid";
    EXPECT_EQ(IngBrutosDb::LeeNroImpExp(D), QStringLiteral("30701234568"));
    EXPECT_EQ(IngBrutosDb::LeeNroImpExp(QStringLiteral("25001IB04000001@")), QString())
        << "looked up by the external number";

    // The last field, the answer, is left empty on purpose: the "S" found in the tables afterwards
    // comes from the separate argument of GrabaDib and GrabaVib.
    const QList<IngBrutosDb::Distribucion> dos{{QStringLiteral("901"), Decimal(1), QString()},
                                               {QStringLiteral("903"), Decimal(), QString()}};
    // The second pass would leave duplicate rows, or clash with the first, if storing only
    // inserted.
    for (int vez = 0; vez < 2; ++vez) {
        IngBrutosDb::GrabaCib(D, {QStringLiteral("S"), QStringLiteral("S"),
                                  QStringLiteral("901-123456-3")});
        IngBrutosDb::GrabaDib(D, dos, QStringLiteral("S"));
        IngBrutosDb::GrabaVib(QStringLiteral("30701234568"), dos, QStringLiteral("S"));
    }
    EXPECT_EQ(filas("SELECT IDDT, CCIBEXENTO, CCIBINSCON, CCIBNUMINS, CCIBSTUIB FROM CIB"),
              QStringList{D + QStringLiteral("|S|S|901-123456-3|I")})
        << "stored twice, one row, invalid until the central system accepts it";
    EXPECT_EQ(filas("SELECT CDIBJURIS, QDIBCOEFIC, CDIBVEN FROM DIB ORDER BY CDIBJURIS"),
              (QStringList{"901|1|S", "903|0|S"}));
    // VIB is kept by importer number, not by declaration as DIB is.
    EXPECT_EQ(filas("SELECT CVIBIPR, CVIBJURIS, QVIBCOEFIC, CVIBVEN FROM VIB ORDER BY CVIBJURIS"),
              (QStringList{"30701234568|901|1|S", "30701234568|903|0|S"}));
    EXPECT_TRUE(IngBrutosDb::ExisteIngBrutosInvalido(D));
    const auto cib = IngBrutosDb::LeeCib(D);
    ASSERT_TRUE(cib);
    EXPECT_EQ(cib->numins, QStringLiteral("901-123456-3"));
    const auto dib = IngBrutosDb::LeeDib(D);
    ASSERT_EQ(dib.size(), 2);
    EXPECT_EQ(dib[0].coeficiente, Decimal(1));
    EXPECT_EQ(dib[1].ven, QStringLiteral("S"));
    EXPECT_EQ(IngBrutosDb::LeeVib(QStringLiteral("30701234568")).size(), 2);

    // Storing leaves the state at "I"; this separate step is what lifts it, so storing again calls
    // for marking again.
    IngBrutosDb::MarcaValido(D);
    EXPECT_FALSE(IngBrutosDb::ExisteIngBrutosInvalido(D));
    db().Execute(QStringLiteral("UPDATE CIB SET CCIBSTUIB = NULL"));
    EXPECT_TRUE(IngBrutosDb::ExisteIngBrutosInvalido(D)) << "no state counts as invalid";

    // Without the answer yes the column stays null; an empty list empties both.
    IngBrutosDb::GrabaDib(D, {{QStringLiteral("901"), Decimal::parseDot("0.25").value(), {}}},
                          QString());
    // The earlier row of 903 is gone although the new list does not mention it: the whole set of
    // the declaration is replaced, not merged by jurisdiction.
    EXPECT_EQ(filas("SELECT CDIBJURIS, QDIBCOEFIC, CDIBVEN FROM DIB"),
              QStringList{"901|0.25|null"});
    IngBrutosDb::GrabaDib(D, {}, QString());
    // VIB still held its two rows here, because the GrabaDib calls above touch DIB alone. Each
    // table has to be emptied by its own call.
    IngBrutosDb::GrabaVib(QStringLiteral("30701234568"), {}, QString());
    EXPECT_TRUE(filas("SELECT * FROM DIB").isEmpty());
    EXPECT_TRUE(filas("SELECT * FROM VIB").isEmpty());
}
