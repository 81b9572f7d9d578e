/*
 * Runs Tarvel against a simulated service and checks what it sends, what it reads back and how it
 * reports a failure. The tests fill the input lists, through loadItem or directly, call run, and
 * compare the results as plain strings made by entries and concepts, so order and format count as
 * much as the values. One Tarvel and one simulator last for a whole test. Tests that loop over
 * cases therefore call Limpia, connect and the loading again in each round, in that order, because
 * Limpia drops both the inputs and the server.
 */
#include "Tarvel.h"

#include "GoldenActual.h"
#include "SimFixture.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace {

// Keeps the order of the pairs and passes an empty text for each item. Keys are not checked here,
// so a repeated key goes to Agrega as it is.
QuelobListaRef listOf(const QList<std::pair<QString, QString>> &entries)
{
    auto list = QuelobLista::nueva();
    for (const auto &[key, value] : entries)
        list->Agrega(key, value, QString());
    return list;
}

// Puts key, value and text of an item in one string, so a single comparison also checks the order
// of the list. Key 501 with text R0123 reads "501=Presentar certificado de origen/R0123"; an item
// without a text has no slash, and one without a value still ends in the equals sign, as in
// "Verificar rotulado=".
QStringList entries(const QuelobLista &list)
{
    QStringList out;
    for (const QuelobItemRef &item : list) {
        QString text = item->Clave() + u'=' + item->Valor();
        if (!item->Texto().isEmpty())
            text += u'/' + item->Texto();
        out.append(text);
    }
    return out;
}

QStringList concepts(const QuelobConceptos &list)
{
    QStringList out;
    for (const QuelobConceptoRef &c : list)
        out.append(QStringList{c->Codigo(), c->Tipo(), c->Monto().toDotString(2),
                               c->Base().toDotString(2), c->Coeficiente().toDotString(),
                               c->MotivoGarantia(), c->MontoBoc().toDotString(2)}
                       .join(u' '));
    return out;
}

// GoogleTest builds a new object of this class for each test, so nothing passes from one test to
// another; within a test, the rounds of a loop share the same Tarvel.
class TarvelTest : public ZelTest
{
public:
    // The order matters: connect reads the host from the simulator, which has to exist by then.
    void SetUp() override
    {
        ZelTest::SetUp();
        m_sim = std::make_unique<SimFixture>();
        connect(m_tarvel);
    }

    // Called again after each Limpia in the tests that loop, since the run that follows needs the
    // server, port and instance once more.
    void connect(Tarvel &tarvel)
    {
        tarvel.setServer(m_sim->host());
        tarvel.setPort(QStringLiteral("80"));
        tarvel.setInstancia(QStringLiteral("PRUEBA"));
        tarvel.setOnline(true);
    }

    // One item of a declaration, as the input loaders hand it over.
    void loadItem(const QString &position, const QStringList &advantages = {})
    {
        m_tarvel.setInfoCplEntrada(listOf({{"CPL05", "ABC"}}));
        m_tarvel.setSufijosEntrada(listOf({{"SUF1", "AB"}}));
        // Without advantages the only key is "*", so a run prepared here has at least one key in
        // either case.
        for (const QString &code : advantages)
            m_tarvel.AgregaClave(code);
        if (advantages.isEmpty())
            m_tarvel.AgregaClave(QStringLiteral("*"));
        m_tarvel.setDatosCaratula(listOf({{"CSTAREGARA", "IC"},
                                          {"CDDTBUR", "001"},
                                          {"ISTA", "IC04"},
                                          {"DDDTOFICIA", "05032004"},
                                          {"MDDTFOB", "2000.00"}}));
        // The amounts make up the customs value the item tests rely on: MARTFOB, MARTFLE, MARTASS
        // and MARTAJUINC add to it and MARTAJUDED is taken off. A change to one of them moves the
        // expected concepts, and the recorded request too.
        m_tarvel.setDatosItem(listOf({{"CSTAREGARA", "IC"},
                                      {"NIVEL", "I"},
                                      {"DDDTOFICIA", "05032004"},
                                      {"IESPNCE", position},
                                      {"SLLAMA", "1"},
                                      {"MODELO", "0"},
                                      {"CARTPAYORI", "203"},
                                      {"MARTFOB", "1000.00"},
                                      {"MARTASS", "10.00"},
                                      {"MARTFLE", "100.00"},
                                      {"MARTAJUDED", "20.00"},
                                      {"MARTAJUINC", "50.00"},
                                      {"QARTDE", "4.0000"},
                                      {"CARTCODEAN", "*"}}));
        // Added to the held list in place, as the cancellation loader does.
        m_tarvel.DatosItem()->Agrega(QStringLiteral("INDNCM"), QStringLiteral("N"), QString());
    }

    // Passes on the result of Ejecuta. After a false the reason is in MensajeError, which is why
    // most asserts on a run print it.
    bool run()
    {
        qint32 hWnd = 77;
        return m_tarvel.Ejecuta(hWnd);
    }

    // Declared before m_tarvel so that it is destroyed after it: the simulator is still there
    // while the Tarvel goes away.
    std::unique_ptr<SimFixture> m_sim;
    Tarvel m_tarvel;
};

// Compares the whole request with a recorded file, so a change in the order of lists, rows or
// cells fails here even when the results stay the same.
TEST_F(TarvelTest, SendsTheInputListsAsRecordedForAKnownDeclaration)
{
    loadItem(QStringLiteral("1234.56.78.9001"), {QStringLiteral("AC01"), QStringLiteral("AC02")});
    // loadItem sets no marks; they are put here so that the recorded request holds this list as
    // well.
    m_tarvel.setMarcasEntrada(listOf({{"MRC1", "S"}}));
    ASSERT_TRUE(run()) << m_tarvel.MensajeError().toStdString();

    // One row of the request a line, as the service received it.
    QByteArray actual;
    // Each row is rendered as a grid of one row and loses the outer brackets: [["A","B"]] becomes
    // ["A","B"]. A difference then shows up in the line of its row.
    for (const QStringList &row : m_sim->server().lastRequest(QStringLiteral("arasrv")))
        actual += SimServer::renderGrid({row}).mid(1).chopped(1) + '\n';
    // Both sides are trimmed, so a line end at the end of the recorded file makes no difference.
    actual = actual.trimmed();
    const QString golden = QStringLiteral(TARVEL_TEST_DATA "/arasrv-item.json");
    QFile file(golden);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << golden.toStdString();
    const QByteArray expected = file.readAll().trimmed();
    QString escrito;
    // On a difference the request received is written out, to be compared with the recorded one or
    // to take its place after an intended change. If it can't be written the test still fails at
    // the comparison below.
    if (actual != expected) {
        escrito = GoldenActual::ruta(QStringLiteral("arasrv-item.json"));
        QFile out(escrito);
        if (out.open(QIODevice::WriteOnly))
            out.write(actual + '\n');
    }
    EXPECT_EQ(actual, expected) << "the request sent is in " << escrito.toStdString();
}

TEST_F(TarvelTest, ReadsEveryKindOfResult)
{
    loadItem(QStringLiteral("1234.56.78.9001"), {QStringLiteral("AC01"), QStringLiteral("AC02")});
    ASSERT_TRUE(run()) << m_tarvel.MensajeError().toStdString();
    EXPECT_EQ(m_tarvel.MensajeError(), u"");

    // CIF = 1000 + 100 + 10 + 50 - 20 = 1140.
    EXPECT_EQ(concepts(*m_tarvel.Conceptos()),
              QStringList({"010 P 136.80 1140.00 12  136.80", "011 P 34.20 1140.00 3  34.20",
                           "030 G 239.40 1140.00 21 01 239.40"}));
    // The base of a benefit is the amount of the concept it relieves, not the customs value: 50%
    // of the 136.80 of concept 010 is 68.40, and 100% of the 239.40 of concept 030 is all of it.
    EXPECT_EQ(concepts(*m_tarvel.Beneficios()),
              QStringList({"010 P 68.40 136.80 50  68.40", "030 G 239.40 239.40 100  239.40"}));

    const std::map<QString, QStringList> expected = {
        {"Variables",
         {"CANAL=R", "DERECHOESPECIFI=6.00", "VERIF=S", "RGLID=R0123", "CARTPRO=P01"}},
        {"Documentos", {"FACT=SI", "CINSP=NO"}},
        {"InfoCpl", {"CPL01=X", "CPL02=123"}},
        {"Sufijos", {"SUF1=AB"}},
        {"Marcas", {"M01=S"}},
        {"Reglas", {"R01=Regla de prueba"}},
        {"MsgDeclarante", {"501=Presentar certificado de origen/R0123"}},
        {"Textos", {"Artefacto sujeto a licencia=", "Verificar rotulado="}},
        {"Modelos", {"1=02", "2=01"}},
        {"Cupos", {"CU01=AC01/Cupo de prueba"}},
        {"Sito", {"SENA=Sanidad animal"}},
    };
    // The names must match those of the map above. A list added only here makes at() throw and
    // fails the test; a name added only above is never compared.
    const std::map<QString, const QuelobListaRef *> lists = {
        {"Variables", &m_tarvel.Variables()}, {"Documentos", &m_tarvel.Documentos()},
        {"InfoCpl", &m_tarvel.InfoCpl()},     {"Sufijos", &m_tarvel.Sufijos()},
        {"Marcas", &m_tarvel.Marcas()},       {"Reglas", &m_tarvel.Reglas()},
        {"MsgDeclarante", &m_tarvel.MsgDeclarante()},
        {"Textos", &m_tarvel.Textos()},       {"Modelos", &m_tarvel.Modelos()},
        {"Cupos", &m_tarvel.Cupos()},         {"Sito", &m_tarvel.Sito()},
    };
    for (const auto &[name, list] : lists)
        EXPECT_EQ(entries(**list), expected.at(name)) << name.toStdString();
}

TEST_F(TarvelTest, AModelRunOnTheSameInputsReplacesTheResultsInTheHeldLists)
{
    loadItem(QStringLiteral("1234.56.78.9001"));
    ASSERT_TRUE(run());
    // Keeps the list of the first run. The checks through it below pass only if later runs refill
    // this same object instead of putting a new one in its place.
    const QuelobConceptosRef held = m_tarvel.Conceptos();
    EXPECT_EQ(m_tarvel.Modelos()->Cantidad(), 2);
    EXPECT_EQ(m_tarvel.Beneficios()->Cantidad(), 0) << "no advantage claimed";

    // The model walk changes the item inputs in place and runs again without clearing.
    m_tarvel.DatosItem()->Item(QStringLiteral("MODELO"))->setValor(QStringLiteral("1"));
    ASSERT_TRUE(run()) << m_tarvel.MensajeError().toStdString();
    // With model 1, concept 010 is 6% of 1140, 68.40, and 011 is 3%, 34.20. The comparison is of
    // the whole list, so a row left over from the first run would fail it.
    EXPECT_EQ(concepts(*held), QStringList({"010 P 68.40 1140.00 6  68.40",
                                            "011 P 34.20 1140.00 3  34.20"}));
    EXPECT_EQ(m_tarvel.Modelos()->Cantidad(), 0) << "models come with the item's own run";
    EXPECT_EQ(m_tarvel.Cupos()->Cantidad(), 0);
    EXPECT_EQ(entries(*m_tarvel.Documentos()), QStringList({"FACT=SI", "CINSP=NO"}));

    // Model 2 guarantees the import duty, 12% of the customs value 1140.
    m_tarvel.DatosItem()->Item(QStringLiteral("MODELO"))->setValor(QStringLiteral("2"));
    ASSERT_TRUE(run());
    EXPECT_EQ(concepts(*held), QStringList({"010 G 136.80 1140.00 12 02 136.80"}));
}

TEST_F(TarvelTest, PositionsWithoutRowsOfTheirOwnTakeTheirChapters)
{
    // Chapter 45: the import duty 5% of the customs value 1140, relieved whole by ZF1; 10% of
    // the freight guaranteed.
    loadItem(QStringLiteral("4567.21.00.0011"), {QStringLiteral("ZF1")});
    ASSERT_TRUE(run()) << m_tarvel.MensajeError().toStdString();
    // Concept 031 takes the freight, 100.00, as its base and not the customs value, so its 10%
    // gives 10.00, with guarantee reason 03.
    EXPECT_EQ(concepts(*m_tarvel.Conceptos()),
              QStringList({"010 P 57.00 1140.00 5  57.00", "031 G 10.00 100.00 10 03 10.00"}));
    EXPECT_EQ(concepts(*m_tarvel.Beneficios()), QStringList({"010 P 57.00 57.00 100  57.00"}));
    EXPECT_EQ(entries(*m_tarvel.Variables()), QStringList({"CANAL=N"}));
    EXPECT_EQ(entries(*m_tarvel.Documentos()), QStringList({"CI2=NO"}));
}

TEST_F(TarvelTest, TheManualLiquidationFlagsAndQuotasComeFromThePosition)
{
    struct Case
    {
        const char *position;
        QStringList variables;
        int quotas;
    };
    // LIQM and LMAN are separate flags that come with different positions, and the third position
    // has neither. As the lists are compared whole, a flag or quota kept from the round before
    // would fail the next one.
    const Case cases[] = {
        {"1234.56.78.9002", {"CANAL=V", "LIQM=S"}, 0},
        {"2345.10.00.0100", {"CANAL=N", "LMAN=S"}, 2},
        {"3456.90.11.0000", {"CANAL=V"}, 3},
    };
    for (const Case &c : cases) {
        // Limpia goes first, since it would also drop whatever connect and loadItem had already
        // set.
        m_tarvel.Limpia();
        connect(m_tarvel);
        loadItem(QString::fromUtf8(c.position));
        ASSERT_TRUE(run()) << c.position << m_tarvel.MensajeError().toStdString();
        EXPECT_EQ(entries(*m_tarvel.Variables()), c.variables) << c.position;
        EXPECT_EQ(m_tarvel.Cupos()->Cantidad(), c.quotas) << c.position;
    }
}

TEST_F(TarvelTest, TheDeclarationLevelComputesFromTheTotals)
{
    struct Case
    {
        const char *plazo;
        QStringList concepts;
    };
    // Concept 011 is 0.5% of MDDTBASIMP, 2000, which is 10.00; 031 is 10% of TOTG, 800, which is
    // 80.00. MPLAZO at S adds concept 090, 1% of MDDTFOB, 1500, which is 15.00, and it comes
    // between the other two.
    const Case cases[] = {
        {"N", {"011 P 10.00 2000.00 0.5  10.00", "031 G 80.00 800.00 10 03 80.00"}},
        {"S",
         {"011 P 10.00 2000.00 0.5  10.00", "090 P 15.00 1500.00 1  15.00",
          "031 G 80.00 800.00 10 03 80.00"}},
    };
    for (const Case &c : cases) {
        m_tarvel.Limpia();
        connect(m_tarvel);
        m_tarvel.AgregaClave(QStringLiteral("*"));
        // Only the header list is put. After Limpia there is no item list, so the run has to do
        // without one at NIVEL C.
        m_tarvel.setDatosCaratula(listOf({{"NIVEL", "C"},
                                          {"MDDTFOB", "1500.00"},
                                          {"TOTP", "1000.00"},
                                          {"TOTG", "800.00"},
                                          {"TOTC", "0.00"},
                                          {"MPLAZO", c.plazo},
                                          {"MDDTBASIMP", "2000.00"}}));
        ASSERT_TRUE(run()) << m_tarvel.MensajeError().toStdString();
        EXPECT_EQ(concepts(*m_tarvel.Conceptos()), c.concepts) << c.plazo;
        EXPECT_EQ(entries(*m_tarvel.Documentos()), QStringList({"BL=SI"}));
        EXPECT_EQ(entries(*m_tarvel.MsgDeclarante()),
                  QStringList({"900=Declaración con gravámenes a nivel carátula/RC01"}));
    }
}

TEST_F(TarvelTest, InputListsAreHeldByReference)
{
    // Neither a header list nor a key is put: at this level the item list is enough for a run.
    auto item = listOf({{"NIVEL", "I"}, {"IESPNCE", "1234.56.78.9002"}});
    m_tarvel.setDatosItem(item);
    EXPECT_EQ(m_tarvel.DatosItem(), item) << "the very list that was put";
    // Changed after it was put: sent as it stands at the run.
    item->Agrega(QStringLiteral("MARTFOB"), QStringLiteral("100.00"), QString());
    ASSERT_TRUE(run());
    // Both concepts have 100.00 as their base, the amount added after the list was put: 8% gives
    // 8.00 and 0.5% gives 0.50. A copy taken by setDatosItem would have lacked it.
    EXPECT_EQ(concepts(*m_tarvel.Conceptos()),
              QStringList({"010 P 8.00 100.00 8  8.00", "011 P 0.50 100.00 0.5  0.50"}));

    m_tarvel.Limpia();
    // Limpia lets go of an input list, so its getter gives null, but a result list stays in place
    // and is only emptied: the next line uses it without a check.
    EXPECT_EQ(m_tarvel.DatosItem(), nullptr);
    EXPECT_EQ(m_tarvel.Conceptos()->Cantidad(), 0);
    EXPECT_EQ(m_tarvel.server(), u"");
}

// Each way a run can fail: False, the reason in MensajeError, and no result left from before.
TEST_F(TarvelTest, FailuresReturnFalseWithTheReasonAndNoResults)
{
    using F = SimServer::Failure;
    struct Case
    {
        const char *name;
        // Receives the fixture as a parameter because the table is built once, while the change
        // has to be made in each round, between the good run and the one that must fail.
        std::function<void(TarvelTest &)> arrange;
        const char *message; // part of MensajeError
    };
    // The order follows the path of a run: inputs the service can't compute, answers that refuse
    // or are empty, a transport that breaks, and replies that arrive but can't be read.
    const std::vector<Case> cases = {
        {"no treatment for the position",
         [](TarvelTest &t) {
             // The item list is held by reference, so changing the item is enough; the list
             // needn't be put again.
             t.m_tarvel.DatosItem()->Item(QStringLiteral("IESPNCE"))->setValor(
                 QStringLiteral("9999.99.99.9999"));
         },
         "Posición arancelaria sin tratamiento: 9999.99.99.9999"},
        {"no position",
         [](TarvelTest &t) { t.m_tarvel.DatosItem()->Quita(QStringLiteral("IESPNCE")); },
         "Falta la posición arancelaria (IESPNCE)"},
        {"amount not a number",
         [](TarvelTest &t) {
             // An amount with a thousands point and a decimal comma is refused whole, not read up
             // to the first sign that doesn't fit.
             t.m_tarvel.DatosItem()->Item(QStringLiteral("MARTFOB"))->setValor(
                 QStringLiteral("1.000,00"));
         },
         "El dato MARTFOB no es un número: 1.000,00"},
        {"refused with a text",
         [](TarvelTest &t) {
             t.m_sim->server().injectFailure(QStringLiteral("arasrv"), F::Err,
                                             QStringLiteral("Servicio suspendido"));
         },
         "Servicio suspendido"},
        {"refused without a text",
         [](TarvelTest &t) { t.m_sim->server().injectFailure(QStringLiteral("arasrv"), F::NotOk); },
         "El servicio arasrv rechazó el cálculo."},
        {"empty reply",
         [](TarvelTest &t) {
             t.m_sim->server().injectFailure(QStringLiteral("arasrv"), F::EmptyStatus);
         },
         "El servicio arasrv no devolvió respuesta."},
        {"reply without rows",
         [](TarvelTest &t) {
             t.m_sim->server().injectFailure(QStringLiteral("arasrv"), F::NoStatusRow);
         },
         "El servicio arasrv no devolvió respuesta."},
        {"server error",
         [](TarvelTest &t) {
             t.m_sim->server().injectFailure(QStringLiteral("arasrv"), F::HttpError);
         },
         ""},
        {"connection dropped",
         [](TarvelTest &t) { t.m_sim->server().injectFailure(QStringLiteral("arasrv"), F::Drop); },
         ""},
        {"server gone", [](TarvelTest &t) { t.m_sim->stop(); }, ""},
        {"concept amount not a number",
         [](TarvelTest &t) {
             t.m_sim->server().setHandler(QStringLiteral("arasrv"), [](auto &, auto &) {
                 // A good variable row comes before the bad amount. The check on Variables further
                 // down then shows that a reply failing halfway leaves nothing of its earlier
                 // rows.
                 return SimServer::Grid{{"OK"},
                                        {"VAR", "CANAL", "R"},
                                        {"CON", "010", "12,5", "100", "P", "12.5", "", "0"}};
             });
         },
         "Respuesta inválida del servicio de arancel: importe \"12,5\" del concepto 010"},
        {"unknown list in the reply",
         [](TarvelTest &t) {
             t.m_sim->server().setHandler(QStringLiteral("arasrv"), [](auto &, auto &) {
                 // The status row says OK, yet one row of a list that isn't known fails the whole
                 // reply instead of being skipped.
                 return SimServer::Grid{{"OK"}, {"XYZ", "A", "1"}};
             });
         },
         "lista desconocida \"XYZ\""},
    };
    for (const Case &c : cases) {
        // The case before may have stopped the server or replaced its handler; the good run below
        // needs it up and answering as usual.
        m_sim->restart();
        m_tarvel.Limpia();
        connect(m_tarvel);
        loadItem(QStringLiteral("1234.56.78.9001"), {QStringLiteral("AC01")});
        // A good run first fills the results. Without it the counts of zero at the end would hold
        // even if a failed run cleared nothing.
        ASSERT_TRUE(run()) << c.name;
        ASSERT_GT(m_tarvel.Conceptos()->Cantidad(), 0);

        // Comes after the good run, which the arranged failure would otherwise hit.
        c.arrange(*this);
        EXPECT_FALSE(run()) << c.name;
        EXPECT_FALSE(m_tarvel.MensajeError().isEmpty()) << c.name;
        EXPECT_TRUE(m_tarvel.MensajeError().contains(QString::fromUtf8(c.message)))
            << c.name << ": " << m_tarvel.MensajeError().toStdString();
        EXPECT_EQ(m_tarvel.Conceptos()->Cantidad(), 0) << c.name;
        EXPECT_EQ(m_tarvel.Beneficios()->Cantidad(), 0) << c.name;
        EXPECT_EQ(m_tarvel.Variables()->Cantidad(), 0) << c.name;
        EXPECT_EQ(m_tarvel.Documentos()->Cantidad(), 0) << c.name;
    }
}

// The reply asks for CPL02 to be checked by the host. The handler gets the verdict and the value
// by reference and may change both.
TEST_F(TarvelTest, TheHostValidatesTheComplementaryValuesTheReplyAsksFor)
{
    struct Case
    {
        const char *name;
        bool valid;
        const char *corrected; // nullptr: the value stays
        bool ok;
        QStringList infoCpl;
    };
    const Case cases[] = {
        {"accepted", true, nullptr, true, {"CPL01=X", "CPL02=123"}},
        {"corrected by the host", true, "0123", true, {"CPL01=X", "CPL02=0123"}},
        {"refused", false, nullptr, false, {}},
    };
    for (const Case &c : cases) {
        QStringList asked;
        // Set before Limpia and still called in the run, so Limpia must leave the handler in
        // place. It refers to locals of this round, which is why each round sets its own.
        m_tarvel.setValidaValorCpl([&](bool &result, const QString &code, QString &value) {
            // Noted before anything is changed, so that asked shows the value as the reply gave it
            // and the verdict the handler was handed.
            asked.append(code + u'=' + value + (result ? QStringLiteral("/T") : QStringLiteral("/F")));
            result = c.valid;
            if (c.corrected)
                value = QString::fromUtf8(c.corrected);
        });
        m_tarvel.Limpia();
        connect(m_tarvel);
        loadItem(QStringLiteral("1234.56.78.9001"));
        EXPECT_EQ(run(), c.ok) << c.name;
        EXPECT_EQ(asked, QStringList({"CPL02=123/T"})) << c.name << ": asked once, True at first";
        // A corrected value takes the place of the one in the reply, 0123 for 123. A refusal fails
        // the run and empties the list, CPL01 included, although nobody was asked about that one.
        EXPECT_EQ(entries(*m_tarvel.InfoCpl()), c.infoCpl) << c.name;
        if (!c.ok) {
            EXPECT_EQ(m_tarvel.MensajeError(),
                      u"El valor \"123\" del dato complementario CPL02 no es válido.");
        }
    }
}

} // namespace
