/*
 * Runs LeeArchivo::DepuraDeclaracion over a header that passes, changed by each test through
 * corre(), and compares the findings, the rewritten lines and the values left in the globals. The
 * run starts with a chain of office, destination type, importer and agent that stops at its first
 * finding. The sections after it, from the currency pairs to the incoterm, record their findings
 * and go on. Results are kept in LeeArchivo and Constantes globals that outlive a run, so a test
 * with several runs calls resetImport() before the next one.
 */
#include "DepuraCabeceraDatos.h"

#include "CatalogoIdentificadores.h"
#include "LeeArchivoCaratula.h"
#include "ZelError.h"

namespace {

// Source column of the errors the header run records, passed to E() as its first argument.
const QString Caratula = QStringLiteral("Verificación de datos de la carátula.");
// Stands between a message and its line number. Findings about an absent field have no line to
// cite and go without it.
const QString EnLinea = QStringLiteral(" Linea Nº ");

// Adds nothing to DepuraTest but a suite name, so that these tests are listed and instantiated
// apart from others on the same fixture.
class DepuraDeclaracionTest : public DepuraTest
{
};

TEST_P(DepuraDeclaracionTest, AValidHeaderPassesAndKeepsItsAcceptedValues)
{
    Recordset rs;
    EXPECT_TRUE(corre(rs));
    EXPECT_EQ(errores(), QStringList());
    // "1500,50" in the header is 15005 with one decimal, 1500.5.
    EXPECT_EQ(LeeArchivo::gMddtFob, Decimal::fromMantissa(15005, 1));
    // Both indicators are copied from IC04's GEN row, where IBUL is "O" and ITRC is "F".
    EXPECT_EQ(LeeArchivo::gIndBul, u"O");
    EXPECT_EQ(LeeArchivo::gIndTrc, u"F");
    EXPECT_EQ(Constantes::gIstaActual, u"IC04");
    EXPECT_EQ(Constantes::gMainHost, u"NODO2");
    // The product code is the destination type's, on a line of its own; the agent's line has
    // its GEN column and stays, the office's stays whatever GEN holds.
    const QStringList ddt = lineasDe(rs, "DDT");
    // Nothing stands between '@' and '/' because the run added this line itself and it has no line
    // in the file. The 1 is CDDTPRD of IC04's GEN row.
    EXPECT_TRUE(ddt.contains(QStringLiteral("CDDTPRD=1@/1"))) << ddt.join(u' ').toStdString();
    EXPECT_TRUE(ddt.join(u' ').contains(QStringLiteral("CDDTAGR")));
    EXPECT_TRUE(ddt.contains(QStringLiteral("CDDTBUR=001@2/1")));
    EXPECT_EQ(rs.filter(), QString());
}

TEST_P(DepuraDeclaracionTest, TheChainEndsAtItsFirstFinding)
{
    // The cases follow the chain: office, destination type, importer, agent. Office 002 is valid
    // in itself but is not the one signed in, and XX01 has its STA row, so it gets past 410 and
    // fails at the GEN row with 492.
    const struct
    {
        const char *why;
        // Replacing a field takes its name here and the new line in `mas`; with the line alone the
        // header would hold the field twice.
        QStringList sin;
        QList<Linea> mas;
        // Of these findings, 9106 is the one recorded under its own number; the others keep the
        // -9999 that E() fills in, even where the text starts with a message number.
        QString esperado;
    } cases[] = {
        {"no office", {QStringLiteral("CDDTBUR")}, {},
         E(Caratula, QStringLiteral("No existe el campo CDDTBUR de la tabla DDT., campo = CDDTBUR"))},
        {"another office", {QStringLiteral("CDDTBUR")},
         {{"DDT", "CDDTBUR", QStringLiteral("002"), 1, 0, QStringLiteral("2")}},
         E(Caratula, M(9106) + EnLinea + QStringLiteral("2, campo = CDDTBUR"), 9106)},
        {"no destination type", {QStringLiteral("ISTA")}, {},
         E(Caratula, QStringLiteral("No existe el campo ISTA de la tabla DDT., campo = ISTA"))},
        {"unknown destination type", {QStringLiteral("ISTA")},
         {{"DDT", "ISTA", QStringLiteral("ZZ99"), 1, 0, QStringLiteral("3")}},
         E(Caratula, M(410) + EnLinea + QStringLiteral("3, campo = ISTA"))},
        {"destination type without GEN row", {QStringLiteral("ISTA")},
         {{"DDT", "ISTA", QStringLiteral("XX01"), 1, 0, QStringLiteral("3")}},
         E(Caratula, M(492) + EnLinea + QStringLiteral("3, campo = ISTA"))},
        {"no importer", {QStringLiteral("NDDTIMMIOE")}, {},
         E(Caratula,
           QStringLiteral("No existe el campo NDDTIMMIOE en la tabla DDT., campo = NDDTIMMIOE"))},
        {"importer not in the register", {QStringLiteral("NDDTIMMIOE")},
         {{"DDT", "NDDTIMMIOE", QStringLiteral("30999999995"), 1, 0, QStringLiteral("4")}},
         E(Caratula, M(422) + EnLinea + QStringLiteral("4, campo = NDDTIMMIOE"))},
        {"suspended importer", {QStringLiteral("NDDTIMMIOE")},
         {{"DDT", "NDDTIMMIOE", QStringLiteral("20123456786"), 1, 0, QStringLiteral("4")}},
         E(Caratula, M(420) + EnLinea + QStringLiteral("4, campo = NDDTIMMIOE"))},
        {"no agent", {QStringLiteral("CDDTAGR")}, {},
         E(Caratula, QStringLiteral("No existe el campo CDDTAGR en la tabla DDT., campo = CDDTAGR"))},
        {"another agent", {QStringLiteral("CDDTAGR")},
         {{"DDT", "CDDTAGR", QStringLiteral("20999999995"), 1, 0, QStringLiteral("5")}},
         E(Caratula, QStringLiteral("El CUIT del despachante, no pertenece al despachante de "
                                    "conexión. Linea Nº 5, campo = CDDTAGR"))},
    };
    for (const auto &c : cases) {
        resetImport();
        Recordset rs;
        // Findings of later sections would show here: the IDAL line is refused.
        EXPECT_FALSE(corre(rs, c.mas + QList<Linea>{{"DDT", "IDAL", QStringLiteral("X"), 1, 0,
                                                     QStringLiteral("20")}},
                           c.sin))
            << c.why;
        EXPECT_EQ(errores(), QStringList{c.esperado}) << c.why;
        // The package indicator is set after the chain, so it must still be as empty as
        // resetImport() left it.
        EXPECT_TRUE(LeeArchivo::gIndBul.isEmpty()) << c.why;
    }
}

TEST_P(DepuraDeclaracionTest, TheDestinationTypeIsStoredInUpperCaseAndTheProductCodeReplaced)
{
    Recordset rs;
    EXPECT_TRUE(corre(rs,
                      {{"DDT", "ISTA", QStringLiteral("ic04"), 1, 0, QStringLiteral("3")},
                       {"DDT", "CDDTPRD", QStringLiteral("9"), 1, 0, QStringLiteral("11")}},
                      {QStringLiteral("ISTA")}));
    EXPECT_EQ(errores(), QStringList());
    EXPECT_EQ(Constantes::gIstaActual, u"IC04");
    const QStringList ddt = lineasDe(rs, "DDT");
    EXPECT_TRUE(ddt.contains(QStringLiteral("ISTA=IC04@3/1")));
    EXPECT_TRUE(ddt.contains(QStringLiteral("CDDTPRD=1@11/1")));
}

TEST_P(DepuraDeclaracionTest, WithoutAnOfficeSignedInTheFilesOfficeIsTakenUntilTheGuardGoes)
{
    // These values all differ from what a run over IC04 sets, so that both the change and the
    // later restoring can be seen. They must be in place before the guard is built, since it puts
    // back what it found.
    Constantes::gAduana.clear();
    Constantes::gMainHost = QStringLiteral("NODOX");
    Constantes::gIstaActual = QStringLiteral("AL01");
    Constantes::gImpExp = QStringLiteral("E");
    LeeArchivo::gEsEntrada = false;
    {
        // The guard needs a name and a block of its own: a nameless temporary would end at once,
        // and the checks below need its destructor to have run.
        const LeeArchivo::GuardaSesion sesion;
        Recordset rs;
        EXPECT_TRUE(corre(rs));
        EXPECT_EQ(Constantes::gAduana, u"001");
        // The host follows the office taken from the file: NODO2 is the node of office 001.
        EXPECT_EQ(Constantes::gMainHost, u"NODO2");
        EXPECT_EQ(Constantes::gIstaActual, u"IC04");
        EXPECT_EQ(Constantes::gImpExp, u"I");
        EXPECT_TRUE(LeeArchivo::gEsEntrada);
    }
    EXPECT_EQ(Constantes::gAduana, QString());
    EXPECT_EQ(Constantes::gMainHost, u"NODOX");
    EXPECT_EQ(Constantes::gIstaActual, u"AL01");
    EXPECT_EQ(Constantes::gImpExp, u"E");
    EXPECT_FALSE(LeeArchivo::gEsEntrada);

    // An import that fails with an error put the session back as well.
    try {
        const LeeArchivo::GuardaSesion sesion;
        Recordset rs;
        corre(rs);
        // Unwinding destroys the guard before the handler is entered, so the session is already
        // restored when the checks below run.
        throw std::runtime_error("stop");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(Constantes::gAduana, QString());
    EXPECT_EQ(Constantes::gIstaActual, u"AL01");
}

TEST_P(DepuraDeclaracionTest, AnUnreachableRegisterIsOneFindingNamingTheService)
{
    // Stops the simulated services after SetUp has routed them, so the importer look-up finds no
    // one answering. The importer belongs to the chain, which is why the run ends with this single
    // finding.
    m_sim->stop();
    Recordset rs;
    EXPECT_FALSE(corre(rs));
    EXPECT_EQ(errores(), QStringList{E(Caratula, M(16) + QStringLiteral(" - sd_ipr") + EnLinea +
                                                     QStringLiteral("4, campo = NDDTIMMIOE"))});
}

TEST_P(DepuraDeclaracionTest, ForbiddenFieldsDisappearAndOptionalOnesMayBeAbsent)
{
    Recordset rs;
    // LDDTNOMFOD is "P" for IC04; IDAL is "F", so its absence is no finding.
    EXPECT_TRUE(corre(rs, {{"DDT", "LDDTNOMFOD", QStringLiteral("Nombre"), 1, 0,
                            QStringLiteral("12")}}));
    EXPECT_EQ(errores(), QStringList());
    // A field marked "P" in the GEN row is removed from the record set without a finding, and the
    // run still succeeds.
    EXPECT_FALSE(lineasDe(rs, "DDT").join(u' ').contains(QStringLiteral("LDDTNOMFOD")));
}

TEST_P(DepuraDeclaracionTest, CurrencyAndAmountPairs)
{
    // A null pointer leaves the line out, so a case can give one half of the pair or none.
    const auto fob = [](const char *moneda, const char *monto) {
        QList<Linea> l;
        if (moneda)
            l.append({"DDT", "CDDTDEVFOB", QString::fromLatin1(moneda), 1, 0,
                      QStringLiteral("8")});
        if (monto)
            l.append({"DDT", "MDDTFOB", QString::fromLatin1(monto), 1, 0, QStringLiteral("9")});
        return l;
    };
    const struct
    {
        const char *why;
        QList<Linea> lineas;
        // The text is the message followed directly by the two field names, with no line number.
        // An incomplete pair has one text of its own, whichever half is missing.
        QString error; // empty: accepted
        // Written with a dot for parseDot, while the file's amounts use a comma. A refused or
        // absent pair leaves the zero set by resetImport(). The long amount has 18 significant
        // digits, more than a double can hold.
        const char *aceptado;
    } cases[] = {
        {"valid pair", fob("DOL", "10,25"), {}, "10.25"},
        {"an amount past a double's digits kept to the cent", fob("DOL", "1234567890123456,78"),
         {}, "1234567890123456.78"},
        {"negative amount is no zero", fob("DOL", "-5"), {}, "-5"},
        {"neither field: nothing", fob(nullptr, nullptr), {}, "0"},
        {"zero amount", fob("DOL", "0,00"),
         QStringLiteral("El monto debe ser mayor que 0.CDDTDEVFOB, MDDTFOB"), "0"},
        {"expired currency", fob("OLD", "3"),
         QStringLiteral("No es una moneda válida.CDDTDEVFOB, MDDTFOB"), "0"},
        {"unknown currency", fob("XYZ", "3"),
         QStringLiteral("No es una moneda válida.CDDTDEVFOB, MDDTFOB"), "0"},
        {"amount alone", fob(nullptr, "3"),
         QStringLiteral("Falta la divisa o el importe en el monto FOB."), "0"},
        {"currency alone", fob("DOL", nullptr),
         QStringLiteral("Falta la divisa o el importe en el monto FOB."), "0"},
    };
    for (const auto &c : cases) {
        resetImport();
        Recordset rs;
        // Both fields of the valid header are taken out first, so the case's lines are the whole
        // pair. With neither present there is no finding, although IC04's GEN row marks both "O".
        const bool ok = corre(rs, c.lineas, {QStringLiteral("CDDTDEVFOB"), QStringLiteral("MDDTFOB")});
        EXPECT_EQ(ok, c.error.isEmpty()) << c.why;
        EXPECT_EQ(errores(), c.error.isEmpty() ? QStringList() : QStringList{E(Caratula, c.error)})
            << c.why;
        EXPECT_EQ(LeeArchivo::gMddtFob, *Decimal::parseDot(QString::fromLatin1(c.aceptado)))
            << c.why;
    }

    // Freight and insurance follow the same rule with their own texts.
    resetImport();
    // The freight has an amount without a currency and the insurance a currency with amount 0, so
    // each gives a different error. They come in that order, and the first does not keep the
    // second from being checked.
    Recordset rs;
    EXPECT_FALSE(corre(rs, {{"DDT", "MDDTFLE", QStringLiteral("5"), 1, 0, QStringLiteral("20")},
                            {"DDT", "CDDTDEVASS", QStringLiteral("DOL"), 1, 0, QStringLiteral("21")},
                            {"DDT", "MDDTASS", QStringLiteral("0"), 1, 0, QStringLiteral("22")}}));
    EXPECT_EQ(errores(),
              (QStringList{
                  E(Caratula, QStringLiteral("Falta la divisa o el importe en el monto del FLETE.")),
                  E(Caratula, QStringLiteral("El monto debe ser mayor que 0.CDDTDEVASS, MDDTASS"))}));
    EXPECT_EQ(LeeArchivo::gMddtFle, Decimal());
    EXPECT_EQ(LeeArchivo::gMddtAss, Decimal());
}

TEST_P(DepuraDeclaracionTest, TheCurrencyAndAmountCheckAlone)
{
    // The order of the tests shows in the texts: a missing currency comes first, then a zero
    // amount, then an invalid currency. XYZ with 0 is therefore reported for its amount and XYZ
    // with 7 for its currency. A negative amount such as -7 is accepted.
    const struct
    {
        const char *moneda;
        int monto;
        const char *mensaje;
    } cases[] = {
        {"", 0, "Ni la moneda ni el monto fueron informados."},
        {"", 7, "La moneda no fue informada."},
        {"XYZ", 0, "El monto debe ser mayor que 0."},
        {"XYZ", 7, "No es una moneda válida."},
        {"DOL", -7, ""},
    };
    for (const auto &c : cases) {
        // Starts with some text so that the accepted pair shows the message being emptied, not
        // merely left alone.
        QString mensaje = QStringLiteral("0");
        EXPECT_EQ(LeeArchivo::ValidaMonedaMonto(QString::fromLatin1(c.moneda), Decimal(c.monto),
                                                mensaje),
                  !*c.mensaje)
            << c.moneda << c.monto;
        EXPECT_EQ(mensaje, QString::fromUtf8(c.mensaje)) << c.moneda << c.monto;
    }
}

TEST_P(DepuraDeclaracionTest, CodesOfTheHeaderAreCheckedEachWhateverTheOthersFound)
{
    Recordset rs;
    // Three wrong codes in one run give three findings, in the order IVA, country, office. Office
    // 004 exists but expired on 31/12/2004, before the operation date 15/03/2005.
    EXPECT_FALSE(corre(rs, {{"DDT", "CDDTIVA", QStringLiteral("99"), 1, 0, QStringLiteral("20")},
                            {"DDT", "CDDTPAIDST", QStringLiteral("999"), 1, 0, QStringLiteral("21")},
                            {"DDT", "CDDTBURDST", QStringLiteral("004"), 1, 0,
                             QStringLiteral("22")}}));
    EXPECT_EQ(errores(), (QStringList{
                             E(Caratula, M(2020) + EnLinea + QStringLiteral("20, campo = CDDTIVA")),
                             E(Caratula, M(440) + EnLinea + QStringLiteral("21, campo = CDDTPAIDST")),
                             E(Caratula, M(430) + EnLinea + QStringLiteral("22, campo = CDDTBURDST")),
                         }));

    // Another valid office than the declaration's is accepted.
    resetImport();
    EXPECT_TRUE(corre(rs, {{"DDT", "CDDTIVA", QStringLiteral("01"), 1, 0, QStringLiteral("20")},
                           {"DDT", "CDDTPAIDST", QStringLiteral("203"), 1, 0, QStringLiteral("21")},
                           {"DDT", "CDDTBURDST", QStringLiteral("002"), 1, 0,
                            QStringLiteral("22")}}));
    EXPECT_EQ(errores(), QStringList());
}

TEST_P(DepuraDeclaracionTest, MotiveDepositSaleClosingPaymentAndIncoterm)
{
    // The check letter is calculated by the program's own function, so the good IDAL is the 15
    // characters of the base plus that letter. The case with a wrong letter uses the same base,
    // which leaves the letter as its one fault.
    const QString idalBueno = [] {
        const QString base = QStringLiteral("05001AL01000001");
        return base + Catalogo::CalculaLetraControl(base);
    }();
    const struct
    {
        const char *why;
        // Motive and term are looked up only when both are given: ZZZ alone is reported for its
        // missing term, and with a term it gives 450 on the term's line, 12. M01 allows 30 days,
        // so 30 passes and 31 gives 452; M02 has no limit and takes 999. The sale closing may fall
        // on the operation date, 15/03/2005, but not on the 16th.
        QList<Linea> mas;
        QStringList sin;
        // The order is that of the sections: motive and term, sale closing, payment facility. A
        // quoted value has its tab turned into a blank, as in "C IF", so it cannot add a column to
        // the tab-separated line. A missing incoterm gives no finding even though the GEN row
        // marks it "O".
        QStringList esperado;
    } cases[] = {
        {"motive without term, even unknown",
         {{"DDT", "CDDTMOT", QStringLiteral("ZZZ"), 1, 0, QStringLiteral("11")}},
         {},
         {E(Caratula, QStringLiteral("Falta el campo QDDTREGSUS de la tabla DDT., campo = QDDTREGSUS"))}},
        {"term without motive",
         {{"DDT", "QDDTREGSUS", QStringLiteral("10"), 1, 0, QStringLiteral("12")}},
         {},
         {E(Caratula, QStringLiteral("Falta el campo CDDTMOT de la tabla DDT., campo = QDDTREGSUS"))}},
        {"unknown motive cites the term's line",
         {{"DDT", "CDDTMOT", QStringLiteral("ZZZ"), 1, 0, QStringLiteral("11")},
          {"DDT", "QDDTREGSUS", QStringLiteral("10"), 1, 0, QStringLiteral("12")}},
         {},
         {E(Caratula, M(450) + EnLinea + QStringLiteral("12 ( ZZZ ), campo = QDDTREGSUS"))}},
        {"term equal to the motive's passes",
         {{"DDT", "CDDTMOT", QStringLiteral("M01"), 1, 0, QStringLiteral("11")},
          {"DDT", "QDDTREGSUS", QStringLiteral("30"), 1, 0, QStringLiteral("12")}},
         {},
         {}},
        {"term longer than the motive's",
         {{"DDT", "CDDTMOT", QStringLiteral("M01"), 1, 0, QStringLiteral("11")},
          {"DDT", "QDDTREGSUS", QStringLiteral("31"), 1, 0, QStringLiteral("12")}},
         {},
         {E(Caratula, M(452) + EnLinea + QStringLiteral("12, campo = QDDTREGSUS"))}},
        {"motive without a longest term accepts any",
         {{"DDT", "CDDTMOT", QStringLiteral("M02"), 1, 0, QStringLiteral("11")},
          {"DDT", "QDDTREGSUS", QStringLiteral("999"), 1, 0, QStringLiteral("12")}},
         {},
         {}},
        {"IDAL with a wrong check letter",
         {{"DDT", "IDAL", QStringLiteral("05001AL01000001A"), 1, 0, QStringLiteral("13")}},
         {},
         {E(Caratula, M(402) + EnLinea + QStringLiteral("13, campo = IDAL"))}},
        {"valid IDAL", {{"DDT", "IDAL", idalBueno, 1, 0, QStringLiteral("13")}}, {}, {}},
        {"sale closing on the operation date",
         {{"DDT", "DDDTDJV", QStringLiteral("15/03/2005"), 1, 0, QStringLiteral("6")}},
         {QStringLiteral("DDDTDJV")},
         {}},
        {"sale closing a day later",
         {{"DDT", "DDDTDJV", QStringLiteral("16/03/2005"), 1, 0, QStringLiteral("6")}},
         {QStringLiteral("DDDTDJV")},
         {E(Caratula, M(460) + EnLinea + QStringLiteral("6, campo = DDDTDJV"))}},
        {"no sale closing while mandatory",
         {},
         {QStringLiteral("DDDTDJV")},
         {E(Caratula, QStringLiteral("No es una fecha de cierre de venta válida., campo = DDDTDJV"))}},
        {"payment facility yes",
         {{"DDT", "CDDTFACPAG", QStringLiteral("S"), 1, 0, QStringLiteral("7")}},
         {QStringLiteral("CDDTFACPAG")},
         {}},
        {"payment facility not a yes/no code",
         {{"DDT", "CDDTFACPAG", QStringLiteral("Q"), 1, 0, QStringLiteral("7")}},
         {QStringLiteral("CDDTFACPAG")},
         {E(Caratula, M(510) + EnLinea + QStringLiteral("7, campo = CDDTFACPAG"))}},
        {"no payment facility while mandatory",
         {},
         {QStringLiteral("CDDTFACPAG")},
         {E(Caratula, QStringLiteral("No es una facilidad de pago válida., campo = CDDTFACPAG"))}},
        {"unknown incoterm",
         {{"DDT", "CDDTINCOTE", QStringLiteral("C\tIF"), 1, 0, QStringLiteral("10")}},
         {QStringLiteral("CDDTINCOTE")},
         {E(Caratula, M(470) + EnLinea + QStringLiteral("10 ( C IF ), campo = CDDTINCOTE"))}},
        {"no incoterm is never a finding", {}, {QStringLiteral("CDDTINCOTE")}, {}},
        {"several findings in section order",
         {{"DDT", "QDDTREGSUS", QStringLiteral("10"), 1, 0, QStringLiteral("12")},
          {"DDT", "CDDTFACPAG", QStringLiteral("X"), 1, 0, QStringLiteral("7")}},
         {QStringLiteral("DDDTDJV"), QStringLiteral("CDDTFACPAG")},
         {E(Caratula, QStringLiteral("Falta el campo CDDTMOT de la tabla DDT., campo = QDDTREGSUS")),
          E(Caratula, QStringLiteral("No es una fecha de cierre de venta válida., campo = DDDTDJV")),
          E(Caratula, M(510) + EnLinea + QStringLiteral("7, campo = CDDTFACPAG"))}},
    };
    for (const auto &c : cases) {
        resetImport();
        // Left over on purpose: resetImport() does not touch this global, so the run itself has to
        // clear it when the file gives no valid IDAL.
        LeeArchivo::gIdalDDT = QStringLiteral("de una importación anterior");
        Recordset rs;
        EXPECT_EQ(corre(rs, c.mas, c.sin), c.esperado.isEmpty()) << c.why;
        EXPECT_EQ(errores(), c.esperado) << c.why;
        // Looks at the first added line alone, so a new case with the good IDAL has to put it
        // first. The test for an empty list must come before first().
        const bool conIdalBueno = !c.mas.isEmpty() && c.mas.first().valor == idalBueno;
        // A refused IDAL counts as none: the case with the wrong letter also ends with an empty
        // value.
        EXPECT_EQ(LeeArchivo::gIdalDDT, conIdalBueno ? idalBueno : QString()) << c.why;
    }
}

TEST_P(DepuraDeclaracionTest, AMissingIdalIsAFindingWhereTheDestinationTypeRequiresIt)
{
    Recordset rs;
    // AL01's GEN row marks IDAL "O", whereas IC04's has "F", so the same header without IDAL fails
    // here. It is also the one finding, since AL01 passes the chain.
    const QList<Linea> al01 = {{"DDT", "ISTA", QStringLiteral("AL01"), 1, 0, QStringLiteral("3")}};
    EXPECT_FALSE(corre(rs, al01, {QStringLiteral("ISTA")}));
    EXPECT_EQ(errores(),
              QStringList{E(Caratula, QStringLiteral("Falta el campo IDAL en la tabla DDT., campo = IDAL"))});
}

// The run traps nothing: a look-up that fails is raised, and what was recorded before stays; the
// failure is never taken for a code the file got wrong.
TEST_P(DepuraDeclaracionTest, AFailingLookUpLeavesTheRunWithTheFindingsSoFar)
{
    // INC is read for the incoterm FOB of the valid header. That section comes after the payment
    // facility, so the wrong code Q is already recorded when the look-up fails.
    db().Execute(QStringLiteral("DROP TABLE INC"));
    Recordset rs;
    EXPECT_THROW(corre(rs, {{"DDT", "CDDTFACPAG", QStringLiteral("Q"), 1, 0, QStringLiteral("7")}},
                       {QStringLiteral("CDDTFACPAG")}),
                 ZelError);
    // The list holds the earlier finding and no 470, which is the message for an incoterm that is
    // really unknown.
    EXPECT_EQ(errores(),
              QStringList{E(Caratula, M(510) + EnLinea + QStringLiteral("7, campo = CDDTFACPAG"))});
}

ZEL_DB_TEST_SUITE(DepuraDeclaracionTest);

} // namespace
