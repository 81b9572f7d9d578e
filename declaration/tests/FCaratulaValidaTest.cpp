/*
 * Runs the LeeArchivo validators with no form and compares the refusal and the message each one
 * gives with a table of expected outcomes. The message text is both input and output: it goes in
 * as "0", stays "0" on acceptance and is replaced on an ordinary refusal. Many cases pass through
 * a helper that calls the validator a second time with an empty text and requires the same
 * verdict; validators with other signatures are called directly. The tests share the base
 * fixture's database rows, recorded dialogs and simulated server, so a test that counts boxes
 * needs the record empty beforehand.
 */
#include "FCaratulaValida.h"
#include "CaratulaValidaDatos.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The validators as the file import calls them: no form. Each case runs twice, asking for the
// message ("0") and for the verdict alone (empty text); neither shows a box.
class ValidaCaratulaArchivo : public CaratulaValidaTest
{
protected:
    using Validador = std::function<void(bool &rechazo, QString &mensaje)>;

    // The message the import gets back, or "0" when accepted.
    QString corre(const Validador &valida, bool &rechazo)
    {
        // Seeded with "0" because an accepting validator leaves the text alone, which lets callers
        // read "0" as acceptance.
        QString mensaje = QStringLiteral("0");
        rechazo = false;
        valida(rechazo, mensaje);
        // A separate flag keeps the first verdict in rechazo, both for the comparison below and
        // for the caller, who gets it back by reference.
        bool rechazoSinTexto = false;
        QString vacio;
        valida(rechazoSinTexto, vacio);
        // These are EXPECT checks, so a mismatch is recorded and the first run's message is still
        // returned for the caller's own comparison.
        EXPECT_EQ(rechazoSinTexto, rechazo) << "the verdict does not depend on the text";
        EXPECT_TRUE(vacio.isEmpty()) << "an empty text asks for the verdict alone";
        return mensaje;
    }

    static QString numerado(int numero, const char *sufijo = "")
    {
        // The first arg fills both %1 places and the second fills %2, so 440 with the default
        // suffix becomes "440 - Mensaje 440". Zero is the acceptance value and maps to the bare
        // "0" that corre starts from.
        return numero == 0 ? QStringLiteral("0")
                           : QStringLiteral("%1 - Mensaje %1%2")
                                 .arg(numero)
                                 .arg(QString::fromLatin1(sufijo));
    }

    // One row of a code table. The text in why appears only in failure output, and valor is
    // decoded as UTF-8 before the call.
    struct CasoCodigo
    {
        const char *why;
        const char *valor;
        int mensaje; // 0: accepted
    };

    // Runs a table against a validator whose signature is exactly code, refusal, form and message,
    // so it can be passed by name. Validators with further arguments need a lambda of their own
    // and call corre directly. The name in validador only labels failures.
    void codigos(const char *validador,
                 void (*valida)(const QString &, bool &, CaratulaForm *, QString &),
                 std::initializer_list<CasoCodigo> casos)
    {
        for (const CasoCodigo &c : casos) {
            bool rechazo = false;
            // Adapts the four-argument validator to the two arguments corre supplies, fixing the
            // code and a null form. Capturing by reference is fine because corre finishes with the
            // lambda before the row goes out of scope.
            const QString m = corre(
                [&](bool &r, QString &t) { valida(QString::fromUtf8(c.valor), r, nullptr, t); },
                rechazo);
            EXPECT_EQ(rechazo, c.mensaje != 0) << validador << ": " << c.why;
            EXPECT_EQ(m, numerado(c.mensaje)) << validador << ": " << c.why;
        }
        // Checked once after the whole table, so a box raised by some row fails here under the
        // validator's name, without saying which row raised it.
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << validador;
    }
};
ZEL_DB_TEST_SUITE(ValidaCaratulaArchivo);

// An expired code and an unknown one give the same number, for example 440 for both countries 999
// and 777, so the message does not tell the two apart.
TEST_P(ValidaCaratulaArchivo, CodesAreCheckedAgainstTheirReferenceRowsAtTheOperationDate)
{
    // Code "S" exists under another type, so the look-up has to match the type as well as the
    // code; matching the code alone would accept it.
    codigos("IVA", LeeArchivo::ValidaCddtiva,
            {{"a CONTRI code", "I", 0},
             {"another CONTRI code", "M", 0},
             {"no CONTRI code", "X", 2020},
             {"a code of another PTR type", "S", 2020},
             {"empty: nothing to check", "", 0}});
    codigos("country", LeeArchivo::ValidaCddtpaidst,
            {{"valid", "203", 0}, {"expired", "999", 440}, {"unknown", "777", 440}});
    codigos("office", LeeArchivo::ValidaCddtBurdst,
            {{"valid", "002", 0},
             {"valid, no transit row: without a form the deadline is not looked at", "005", 0},
             {"expired", "004", 430},
             {"unknown", "ZZZ", 430}});
    codigos("FOB currency", LeeArchivo::ValidaCddtdevfob,
            {{"valid", "DOL", 0}, {"expired", "OLD", 500}, {"unknown", "ZZZ", 500}});
    codigos("freight currency", LeeArchivo::ValidaCddtdevfle,
            {{"valid", "EUR", 0}, {"expired", "OLD", 500}});
    codigos("insurance currency", LeeArchivo::ValidaCddtdevass,
            {{"valid", "DOL", 0}, {"unknown", "ZZZ", 500}});
    codigos("payment facility", LeeArchivo::ValidaCddtfacpag,
            {{"yes", "S", 0}, {"no", "N", 0}, {"neither", "X", 510}});
    codigos("sale condition", LeeArchivo::ValidaCddtincote,
            {{"valid", "FOB", 0}, {"expired", "XXX", 470}, {"unknown", "DDP", 470}});
    // The number has 16 characters and its check letter is the last. "05001AL01" has 9, so it has
    // no letter in that place and is refused with the same 402 as a wrong letter.
    codigos("storage deposit", LeeArchivo::ValidaIdal,
            {{"wrong check letter", "05001AL01000001A", 402},
             {"too short for its letter", "05001AL01", 402}});
}

// Each refused row spoils one part of an otherwise good number, so the message shows which check
// refused it: 9106 for the office, 410 for the destination type, 9076 for a known type that is not
// a storage deposit.
TEST_P(ValidaCaratulaArchivo, TheStorageDepositDeclarationIsCheckedInItsOrder)
{
    const struct
    {
        const char *why;
        QString numero;
        int mensaje;
    } casos[] = {
        {"a deposit of the office", numeroDeposito("001", "AL01", "000123"), 0},
        {"another office", numeroDeposito("002", "AL01", "000123"), 9106},
        {"unknown destination type", numeroDeposito("001", "ZZ99", "000123"), 410},
        {"expired destination type", numeroDeposito("001", "OLD1", "000123"), 410},
        {"not a storage deposit", numeroDeposito("001", "IC04", "000123"), 9076},
    };
    for (const auto &c : casos) {
        bool rechazo = false;
        const QString m = corre(
            [&](bool &r, QString &t) { LeeArchivo::ValidaIdal(c.numero, r, nullptr, t); }, rechazo);
        EXPECT_EQ(rechazo, c.mensaje != 0) << c.why;
        EXPECT_EQ(m, numerado(c.mensaje)) << c.why;
    }
    // A right office and destination type do not save a wrong check letter.
    QString numero = numeroDeposito("001", "AL01", "000123");
    // Index 15 is the check letter, the last of 16 characters. Turning A into B and anything else
    // into A gives a wrong letter whatever the right one was, so the test need not know how it is
    // computed.
    numero[15] = numero[15] == u'A' ? u'B' : u'A';
    bool rechazo = false;
    EXPECT_EQ(
        corre([&](bool &r, QString &t) { LeeArchivo::ValidaIdal(numero, r, nullptr, t); }, rechazo),
        numerado(402));
}

TEST_P(ValidaCaratulaArchivo, TheMotiveMustBeValidAndOfTheDeclarationsKind)
{
    const struct
    {
        const char *why;
        const char *motivo;
        const char *impExp;
        int mensaje;
    } casos[] = {
        {"an import motive on an import", "M01", "I", 0},
        {"an export motive on an import", "E01", "I", 450},
        {"an import motive on an export", "M01", "E", 450},
        {"an export motive on an export", "E01", "E", 0},
        {"expired", "VEN", "I", 450},
        {"unknown", "ZZZ", "I", 450},
    };
    for (const auto &c : casos) {
        // The validator has no argument for the kind of declaration, so the global must be set
        // before each call. That is what makes E01 give 450 on an import and pass on an export.
        Constantes::gImpExp = QString::fromLatin1(c.impExp);
        bool rechazo = false;
        // A marker value: if the validator wrote a deadline in either of the two runs, the -7
        // would be gone.
        qint16 plazo = -7;
        const QString m = corre(
            [&](bool &r, QString &t) {
                LeeArchivo::ValidaCddtmot(QString::fromLatin1(c.motivo), r, plazo, nullptr, t);
            },
            rechazo);
        EXPECT_EQ(rechazo, c.mensaje != 0) << c.why;
        EXPECT_EQ(m, numerado(c.mensaje)) << c.why;
        EXPECT_EQ(plazo, -7) << "without a form the deadline is not handed back";
    }
}

// This validator returns the message number itself, with 0 for acceptance, so corre is not used.
// The motive is judged before the missing authorisation: "ZZZ" with no authorisation gives 450 and
// not 451, and giving one does not rescue the expired "VEN".
TEST_P(ValidaCaratulaArchivo, TheAuthorisationIsCheckedAgainstTheMotiveOnly)
{
    const struct
    {
        const char *why;
        const char *motivo;
        const char *autorizacion;
        int resultado;
    } casos[] = {
        {"no authorisation needed, none given", "M01", "", 0},
        {"needed and given", "M02", "A-123", 0},
        {"needed and missing", "M02", "", 451},
        {"an export motive: the kind is not looked at", "E01", "", 0},
        {"expired motive", "VEN", "A-1", 450},
        {"unknown motive", "ZZZ", "", 450},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LeeArchivo::ValidaMotivoAutorizacion(QString::fromLatin1(c.motivo),
                                                       QString::fromLatin1(c.autorizacion)),
                  c.resultado)
            << c.why;
}

// The result has the opposite sense of rechazo elsewhere: true means the deadline is valid. On
// refusal the text receives the bare number "2135", while the box shows the full "2135 - Mensaje
// 2135".
TEST_P(ValidaCaratulaArchivo, TheDeadlineMustBePositive)
{
    const struct
    {
        const char *why;
        Value plazo;
        bool valido;
    } casos[] = {
        {"one day", Value(1), true}, {"a text read from a file", Value("30"), true},
        {"zero", Value(0), false},   {"negative", Value(-5), false},
        {"empty", Value(), false},   {"not a number", Value("abc"), false},
    };
    for (const auto &c : casos) {
        // Renewed for each row, because a refusal overwrites the text and the next accepted row
        // must still find "0".
        QString mensaje = QStringLiteral("0");
        EXPECT_EQ(LeeArchivo::ValidaQddtregsus(c.plazo, mensaje), c.valido) << c.why;
        EXPECT_EQ(mensaje, c.valido ? QStringLiteral("0") : QStringLiteral("2135")) << c.why;
    }
    // Has to come before the blank-text call below, which does raise a box; it also makes sure
    // that the single box counted there belongs to that call.
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    // A blank text asks for the box.
    QString blanco = QStringLiteral("  ");
    EXPECT_FALSE(LeeArchivo::ValidaQddtregsus(Value(0), blanco));
    // ASSERT stops the test here if no box was recorded, since first() must not be called on an
    // empty list.
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().first().text, numerado(2135));
}

// The operation date is 15 March 2005 and the limit includes it: that day is accepted and the 16th
// gives 460. An empty date is accepted too.
TEST_P(ValidaCaratulaArchivo, TheSaleDateMayNotBeAfterTheOperationDate)
{
    const struct
    {
        const char *why;
        Value fecha;
        int mensaje;
    } casos[] = {
        {"the operation date", Value(QDate(2005, 3, 15)), 0},
        {"the day after", Value(QDate(2005, 3, 16)), 460},
        {"long before", Value(QDate(1999, 1, 1)), 0},
        {"empty", Value(), 0},
    };
    for (const auto &c : casos) {
        bool rechazo = false;
        const QString m =
            corre([&](bool &r, QString &t) { LeeArchivo::ValidaDddtdjv(c.fecha, r, nullptr, t); },
                  rechazo);
        EXPECT_EQ(m, numerado(c.mensaje)) << c.why;
    }
}

TEST_P(ValidaCaratulaArchivo, AmountsMustBePositiveAndNameTheirColumn)
{
    using Monto = void (*)(const Value &, bool &, CaratulaForm *, QString &);
    // The FOB and freight validators take two more texts, so these lambdas fill them with empty
    // strings to fit the Monto signature. They must stay without captures, or they would no longer
    // convert to a plain function pointer.
    const auto fob = [](const Value &v, bool &r, CaratulaForm *f, QString &t) {
        LeeArchivo::ValidaMddtfob(v, r, f, QString(), QString(), t);
    };
    const auto flete = [](const Value &v, bool &r, CaratulaForm *f, QString &t) {
        LeeArchivo::ValidaMddtfle(v, r, f, QString(), QString(), t);
    };
    const struct
    {
        const char *columna;
        Monto valida;
    } montos[] = {
        {"DDT.MDDTFOB", fob}, {"DDT.MDDTFLE", flete}, {"DDT.MDDTASS", LeeArchivo::ValidaMddtass}};
    // The boundary lies between zero, which is refused, and one cent, which is accepted. The text
    // "1.234,50" uses the dot for grouping and the comma for decimals, unlike the literals given
    // to parseDot, where the dot is the decimal sign.
    const struct
    {
        const char *why;
        Value valor;
        bool valido;
    } casos[] = {
        {"a cent", Value(*Decimal::parseDot(QStringLiteral("0.01"))), true},
        {"a large amount", Value(*Decimal::parseDot(QStringLiteral("99999999999999.99"))), true},
        {"a text with the decimal comma", Value("1.234,50"), true},
        {"zero", Value(Decimal(0)), false},
        {"negative", Value(Decimal(-1)), false},
        {"not a number", Value("diez"), false},
    };
    // Crosses the three columns with the six values, 18 combinations in all. Message 520 is common
    // to the columns, so the name in brackets, as in "520 - Mensaje 520 (DDT.MDDTFOB)", is what
    // catches a validator reporting the wrong one.
    for (const auto &m : montos)
        for (const auto &c : casos) {
            bool rechazo = false;
            const QString texto =
                corre([&](bool &r, QString &t) { m.valida(c.valor, r, nullptr, t); }, rechazo);
            EXPECT_EQ(rechazo, !c.valido) << m.columna << ": " << c.why;
            EXPECT_EQ(texto,
                      c.valido
                          ? QStringLiteral("0")
                          : QStringLiteral("520 - Mensaje 520 (%1)").arg(QLatin1String(m.columna)))
                << m.columna << ": " << c.why;
        }
}

// These three validators take no message argument, so there is no text in which to return a
// refusal, and corre cannot be used. The test reads the box instead.
TEST_P(ValidaCaratulaArchivo, PercentageAndAdjustmentsShowTheirRefusalEvenWithoutAForm)
{
    using Sin = void (*)(const Value &, bool &, CaratulaForm *);
    const struct
    {
        Sin valida;
        const char *mensaje;
    } casos[] = {{LeeArchivo::ValidaPorcen, "521 - Mensaje 521"},
                 {LeeArchivo::ValidaAjuinc, "520 - Mensaje 520 (AJUINC)"},
                 {LeeArchivo::ValidaAjuDed, "520 - Mensaje 520 (AJUDED)"}};
    for (const auto &c : casos) {
        // Drops the box left by the previous case; otherwise the empty check and the count of one
        // below would fail from the second case on.
        m_dialogs->clear();
        bool rechazo = false;
        c.valida(Value(*Decimal::parseDot(QStringLiteral("0.01"))), rechazo, nullptr);
        EXPECT_FALSE(rechazo) << c.mensaje;
        EXPECT_TRUE(m_dialogs->shown().isEmpty());
        // Uses the same flag that the accepted amount has just left false, so the validator itself
        // has to set it to true.
        c.valida(Value(Decimal(0)), rechazo, nullptr);
        EXPECT_TRUE(rechazo) << c.mensaje;
        ASSERT_EQ(m_dialogs->messages().size(), 1) << c.mensaje;
        EXPECT_EQ(m_dialogs->messages().first().text, QString::fromUtf8(c.mensaje));
    }
}

// On acceptance the validator fills in the kind, mask and length that the value check in the next
// test takes as input: "NUM1" gives "N", 7 and 13. On refusal it leaves them untouched.
TEST_P(ValidaCaratulaArchivo, TheComplementaryCodeHandsBackTheKindOfItsValue)
{
    const struct
    {
        const char *why;
        const char *codigo;
        int mensaje;
        const char *tipo;
        int mascara;
        int largo;
    } casos[] = {
        {"a number", "NUM1", 0, "N", 7, 13},
        {"a text", "TXT1", 0, "T", 0, 40},
        {"a yes/no code", "BOOL", 0, "B", 0, 1},
        {"a date", "FEC1", 0, "D", 5, 0},
        {"a kind without option: one character of text", "RARO", 0, "T", 0, 1},
        {"a code of the items only", "ITEM1", 300, "", -1, -1},
        {"expired", "VENC", 300, "", -1, -1},
        {"a quote in the code is only a character", "NUM1' OR '1'='1", 300, "", -1, -1},
    };
    for (const auto &c : casos) {
        QString tipo;
        // Starts at -1, which no accepted row expects, so a refused code that wrote a mask or
        // length would be noticed. The variables are shared by both runs inside corre, so the
        // values compared are those left after the second.
        int mascara = -1;
        int largo = -1;
        bool rechazo = false;
        const QString m = corre(
            [&](bool &r, QString &t) {
                LeeArchivo::ValidaCzcp(QString::fromLatin1(c.codigo), r, nullptr, tipo, mascara,
                                       largo, t);
            },
            rechazo);
        EXPECT_EQ(m, numerado(c.mensaje)) << c.why;
        EXPECT_EQ(tipo, QString::fromLatin1(c.tipo)) << c.why;
        EXPECT_EQ(mascara, c.mascara) << c.why;
        EXPECT_EQ(largo, c.largo) << c.why;
    }
}

// The kind decides what the value may be: "X" with length 1 is refused as "B" and accepted as "T".
// A length of 0 does not limit a date, since the ten characters of "28/02/2005" pass, while 14
// digits exceed the 13 of a number. Numbers here take a decimal point, so "1234.5" passes and
// "1,234.5" does not.
TEST_P(ValidaCaratulaArchivo, TheComplementaryValueIsCheckedByItsKind)
{
    const struct
    {
        const char *why;
        const char *tipo;
        int mascara;
        int largo;
        const char *valor;
        const char *mensaje; // empty: accepted
    } casos[] = {
        {"a date", "D", 5, 0, "28/02/2005", ""},
        {"a day that does not exist", "D", 5, 0, "30/02/2005", "fecha no válida"},
        {"a date without its slashes", "D", 5, 0, "28022005", "fecha no válida"},
        {"a number", "N", 7, 13, "1234.5", ""},
        {"a number with a grouping comma", "N", 7, 13, "1,234.5", "dato no numérico"},
        {"letters as a number", "N", 7, 13, "doce", "dato no numérico"},
        {"a number longer than its kind", "N", 7, 13, "12345678901234", "tamaño"},
        {"40 characters of text", "T", 0, 40, "1234567890123456789012345678901234567890", ""},
        {"41 characters of text", "T", 0, 40, "12345678901234567890123456789012345678901",
         "tamaño"},
        {"a yes code", "B", 0, 1, "S", ""},
        {"not a yes/no code", "B", 0, 1, "X", "código inválido"},
        {"the same value as text", "T", 0, 1, "X", ""},
        {"two characters for a kind without option", "T", 0, 1, "AB", "tamaño"},
    };
    for (const auto &c : casos) {
        bool rechazo = false;
        const QString m = corre(
            [&](bool &r, QString &t) {
                LeeArchivo::ValidaMcpl(QString(), r, QString::fromLatin1(c.tipo),
                                       QString::fromUtf8(c.valor), nullptr, c.mascara, c.largo, t);
            },
            rechazo);
        EXPECT_EQ(rechazo, *c.mensaje != 0) << c.why;
        // Looks for a fragment, so the rest of the message can change without breaking the test;
        // an accepted value must still leave exactly "0".
        if (*c.mensaje)
            EXPECT_TRUE(m.contains(QString::fromUtf8(c.mensaje)))
                << c.why << ": " << m.toStdString();
        else
            EXPECT_EQ(m, QStringLiteral("0")) << c.why;
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

// Refusals come back as the bare number, "422" and not "422 - Mensaje 422", so numerado does not
// apply. The name is filled in only for an accepted entry. The habitual rule turns at 365 days:
// 364 gives 421 and 365 is accepted.
TEST_P(ValidaCaratulaArchivo, TheImporterIsLookedUpInTheRegisterOfTheCentralSystem)
{
    const struct
    {
        const char *why;
        const char *cuit;
        const char *destino;
        const char *mensaje; // "0": accepted
        const char *nombre;
    } casos[] = {
        {"an active entry", "30701234568", "IC04", "0", "Importadora Ficticia del Sur S.A."},
        {"no entry", "20314567898", "IC04", "422", ""},
        {"a suspended entry", "20123456786", "IC04", "420", ""},
        {"habitual, entered 364 days ago", "30722222225", "IC04", "421", ""},
        {"habitual, entered exactly 365 days ago", "30733333339", "IC04", "0", "Antigua S.A."},
        {"outside the group, on a destination of the group", "30701234568", "EC03", "412", ""},
        {"of the group, on a destination of the group", "30744444442", "EC03", "0",
         "Del Grupo S.A."},
        {"empty: nothing to ask", "", "IC04", "0", ""},
    };
    for (const auto &c : casos) {
        bool rechazo = false;
        bool interactivo = false;
        QString nombre;
        // The validator is called directly and once per row, so the text is seeded here with "0"
        // as corre would do.
        QString mensaje = QStringLiteral("0");
        LeeArchivo::ValidaNddtimmioe(QString::fromLatin1(c.cuit), rechazo, interactivo,
                                     QString::fromLatin1(c.destino), nombre, nullptr, mensaje);
        EXPECT_EQ(rechazo, QByteArray(c.mensaje) != "0") << c.why;
        EXPECT_EQ(mensaje, QString::fromLatin1(c.mensaje)) << c.why;
        EXPECT_EQ(nombre, QString::fromUtf8(c.nombre)) << c.why;
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    // The last row has an empty CUIT, yet the last request recorded is that of the row before it,
    // which shows that an empty CUIT sends no query.
    EXPECT_EQ(m_sim->server().lastRequest(QStringLiteral("sd_ipr")),
              (SimServer::Grid{{"30744444442", "001"}}))
        << "the CUIT and the signed-in office";
}

// A failed query differs from an ordinary refusal: the CUIT is refused and a box appears, but the
// text stays "0". A caller must therefore go by rechazo and not take "0" alone as acceptance.
TEST_P(ValidaCaratulaArchivo, AFailedRegisterQueryIsShownEvenToTheImport)
{
    bool rechazo = false;
    bool interactivo = false;
    QString nombre;
    QString mensaje = QStringLiteral("0");
    LeeArchivo::ValidaNddtimmioe(QStringLiteral("20314567890"), rechazo, interactivo,
                                 QStringLiteral("IC04"), nombre, nullptr, mensaje);
    EXPECT_TRUE(rechazo);
    EXPECT_EQ(mensaje, QStringLiteral("0"));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().first().text, QStringLiteral("CUIT inválido: 20314567890"));

    // The first box is dropped so that the check on the last message sees only what the stopped
    // server causes.
    m_dialogs->clear();
    m_sim->stop();
    // Set back to false because the first call left it true, which would hide a validator that no
    // longer refuses. The CUIT used next is the active entry accepted in the previous test, so the
    // refusal can only come from the server being down.
    rechazo = false;
    LeeArchivo::ValidaNddtimmioe(QStringLiteral("30701234568"), rechazo, interactivo,
                                 QStringLiteral("IC04"), nombre, nullptr, mensaje);
    EXPECT_TRUE(rechazo) << "an unreachable register refuses the CUIT";
    // The service client's own boxes, the last one naming the service.
    ASSERT_FALSE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(m_dialogs->messages().last().text, QStringLiteral("16 - Mensaje 16 - sd_ipr"));
}

TEST_P(ValidaCaratulaArchivo, ABrokenLookUpRefusesWithTheErrorInTheMessage)
{
    // The sale condition is looked up in this table. "FOB" is accepted while the table exists, so
    // the refusal below comes from the failed query and not from the code.
    db().Execute(QStringLiteral("DROP TABLE INC"));
    bool rechazo = false;
    QString mensaje = QStringLiteral("0");
    LeeArchivo::ValidaCddtincote(QStringLiteral("FOB"), rechazo, nullptr, mensaje);
    EXPECT_TRUE(rechazo);
    // The error text begins with a bracket, which sets it apart from the numbered refusals such as
    // "470 - Mensaje 470".
    EXPECT_TRUE(mensaje.startsWith(u'[')) << mensaje.toStdString();
    // Unlike the failed register query, a database error goes back to the import in the text and
    // raises no box.
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

} // namespace
