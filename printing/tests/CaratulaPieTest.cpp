/*
 * Checks the footer of the cover sheet: the selectivity channel at position 143, the caption at
 * 144 and the totals at 137 to 139. The tests change columns of the stored declaration, run
 * CargarPie through carga, and judge it by the appended fields, the boxes shown, the requests the
 * simulator counted and the rows left in CPL. The central point is the question about the channel:
 * a Yes calls sd_nimp, and an answer from it leaves a CPL row that later prints rely on.
 * Table-driven tests that change rows wrap each case in a transaction and roll it back, so the
 * cases do not affect one another.
 */
#include "CImpCaratulaPie.h"
#include "CaratulaFixture.h"

#include "FilasTexto.h"
#include "Globals.h"
#include "ZelError.h"

#include <QRegularExpression>

#include <optional>

namespace {

using Dialogs::Answer;

// Adds the stored declaration and short readers for the traces a footer leaves. The readers look
// at the latest state, so fields and boxes have to be cleared between two prints, while the
// request count keeps growing during a test.
class CaratulaPieTest : public CaratulaFixture
{
protected:
    // Compared whole by preguntado, so any change of wording in the footer makes the question
    // count as not asked.
    static inline const QString Pregunta =
        QStringLiteral("¿Desea obtener la impresión con conocimiento del canal de selectividad "
                       "asignado conforme la normativa vigente?");
    // Only the beginning of the box; the detail sent by the service follows it.
    static inline const QString AvisoServicio =
        QStringLiteral("Error en el servicio sd_nimp - Avisar a sistemas");

    void SetUp() override
    {
        CaratulaFixture::SetUp();
        // The base may have stopped early, and then there are no tables to store the declaration
        // in.
        if (IsSkipped() || HasFatalFailure())
            return;
        guardaDeclaracion();
        // The official number velna-sim knows from its data.
        Inicio::gNroOficializacion = QStringLiteral("24001IC04000101S");
    }

    // Prints one footer with fixed filing data: channel V, branch 3 and the date 18/03/2024. Only
    // the print type and the qualifier vary between calls.
    void carga(qint16 tipo, const QString &morado = QString())
    {
        m_campos.clear();
        // The row is opened anew at each call, so changes a case made to DDT just before are seen.
        Recordset rs = ddt();
        CaratulaPie(db(), agrega())
            .CargarPie(rs, tipo, QStringLiteral("V"), morado, QStringLiteral("ROTULO"),
                       QStringLiteral("3"), QStringLiteral("18/03/2024"));
    }

    // The channel field: nothing when it was not appended.
    std::optional<QString> canal() const
    {
        // Keeps a missing field (nullopt) apart from one appended with an empty text; the
        // provisional print gives the first, a refused channel the second.
        const QList<CampoImpreso> c = en(143);
        if (c.isEmpty())
            return std::nullopt;
        return c.first().valor;
    }

    // Looks through all boxes since the last clear, because a notice may follow the question.
    bool preguntado() const
    {
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            if (m.text == Pregunta)
                return true;
        return false;
    }

    QStringList registro()
    {
        // Reads the mark that the channel was asked for and granted, whatever declaration it
        // belongs to. The columns come joined by bars, as in 24001IC04000123@|0000|S|CCN000001.
        return FilasTexto(db(), QStringLiteral("SELECT ICPL, NART, ICPLDIF, MCPL FROM CPL "
                                               "WHERE CCPL = 'IMPRIMECONCANAL'"));
    }

    int pedidos() { return m_sim->server().requestCount(QStringLiteral("sd_nimp")); }
};
ZEL_DB_TEST_SUITE(CaratulaPieTest);

// The stored declaration was officialized on 18/03/2024, and the PTR row of its subregime holds
// the threshold. A threshold of 19/03/2024 gives no channel and no question, while one of
// 18/03/2024 asks, so the threshold day itself counts as reached.
TEST_P(CaratulaPieTest, TheChannelPrintsAsTheRuleSays)
{
    // Takes the stored import under P1 out of the rule. It does not do so for an export, nor for
    // procedure P2 with CTPRDAPREG at S: those cases apply it too and still expect the question.
    const QString noRegla = QStringLiteral("UPDATE STA SET CSTADEPALM = 'S' WHERE ISTA = 'IC04'");
    const struct
    {
        const char *caso;
        // Statements run on top of the stored declaration, in this order, before the print.
        QStringList cambios;
        qint16 tipo;
        // Qualifier of the filing. After the filing A gives VERDE (A) 3, but a reprint ignores it
        // and takes ROTDDT from the row, as the case with M shows.
        const char *morado;
        // nullopt expects no field at 143, an empty text expects the field without a channel. An
        // unknown code without a branch still leaves the one blank that separates the two.
        std::optional<QString> canal;
        bool pregunta;
    } casos[] = {
        {"provisional print: no channel field",
         {},
         CaratulaPie::Provisoria,
         "",
         std::nullopt,
         false},
        {"outside the rule, after the filing: the filing's channel",
         {noRegla},
         CaratulaPie::Oficializacion,
         "",
         "VERDE 3",
         false},
        {"outside the rule, after the filing with a qualifier",
         {noRegla},
         CaratulaPie::Oficializacion,
         "A",
         "VERDE (A) 3",
         false},
        {"outside the rule, reprint: the declaration's channel",
         {noRegla},
         CaratulaPie::Reimpresion,
         "A",
         "VERDE 3",
         false},
        {"outside the rule, reprint with the declaration's qualifier",
         {noRegla, "UPDATE DDT SET ROTDDT = 'M', CDDTCIRVIS = 'R'"},
         CaratulaPie::PostEmbarque,
         "",
         "ROJO (M) 3",
         false},
        {"an unknown channel code without branch is one blank",
         {noRegla, "UPDATE DDT SET CDDTCIRVIS = 'X', CDDTRAMO = NULL"},
         CaratulaPie::Reimpresion,
         "",
         " ",
         false},
        {"procedure P2 without the extra-data flag is outside the rule",
         {noRegla, "UPDATE DDT SET CDDTPRD = 'P2'"},
         CaratulaPie::Oficializacion,
         "",
         "VERDE 3",
         false},
        {"a licence subregime in an invalid state is outside the rule",
         {"UPDATE STA SET CSTADEPALM = 'S', CSTALICAUT = 'S' WHERE ISTA = 'IC04'",
          "UPDATE DDT SET CDDTETA = 'CANC'"},
         CaratulaPie::Oficializacion,
         "",
         "VERDE 3",
         false},
        {"under the rule by its subregime, no threshold for it: no channel",
         {"UPDATE DDT SET ISTA = 'IT14'"},
         CaratulaPie::Oficializacion,
         "",
         "",
         false},
        {"export without threshold: no channel",
         {noRegla, "UPDATE DDT SET ISTA = 'IT14', CDDTIMPEXP = 'E'"},
         CaratulaPie::Reimpresion,
         "",
         "",
         false},
        {"officialized before the threshold: no channel",
         {"UPDATE PTR SET LPTRNAT = '19/03/2024' WHERE CTPT = 'IMPCCN' AND CPTRNAT = 'IC04'"},
         CaratulaPie::Oficializacion,
         "",
         "",
         false},
        {"no official date: no channel",
         {"UPDATE DDT SET DDDTOFICIA = NULL"},
         CaratulaPie::Oficializacion,
         "",
         "",
         false},
        {"reprint after the threshold, never asked: no channel",
         {},
         CaratulaPie::Reimpresion,
         "",
         "",
         false},
        {"post-shipment print after the threshold: no channel",
         {},
         CaratulaPie::PostEmbarque,
         "",
         "",
         false},
        {"asked at an earlier print: the reprint prints it",
         {"INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES ('24001IC04000123@', "
          "'0000', 'S', 'IMPRIMECONCANAL', 'CCN000099')"},
         CaratulaPie::Reimpresion,
         "",
         "VERDE 3",
         false},
        {"after the filing under the rule: asked, No: no channel",
         {},
         CaratulaPie::Oficializacion,
         "",
         "",
         true},
        {"officialized on the threshold day: asked",
         {"UPDATE PTR SET LPTRNAT = '18/03/2024' WHERE CTPT = 'IMPCCN' AND CPTRNAT = 'IC04'"},
         CaratulaPie::Oficializacion,
         "",
         "",
         true},
        {"export under the rule: asked",
         {noRegla, "UPDATE DDT SET CDDTIMPEXP = 'E'"},
         CaratulaPie::Oficializacion,
         "",
         "",
         true},
        {"procedure P2 with the extra-data flag: asked",
         {noRegla, "UPDATE DDT SET CDDTPRD = 'P2'", "UPDATE TPR SET CTPRDAPREG = 'S'"},
         CaratulaPie::Oficializacion,
         "",
         "",
         true},
        {"a licence subregime in the officialized state (option 2): asked",
         {"UPDATE STA SET CSTADEPALM = 'S', CSTALICAUT = 'S' WHERE ISTA = 'IC04'",
          "UPDATE DDT SET CDDTETA = 'OFIC'"},
         CaratulaPie::Oficializacion,
         "",
         "",
         true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Without the transaction a changed flag or threshold would carry over into the next case.
        db().BeginTrans();
        for (const QString &sql : c.cambios)
            ejecuta(sql);
        m_dialogs->clear();
        // The answer is set before the print because the box opens inside CargarPie. It is set for
        // the cases that must not ask as well, and there preguntado has to stay false.
        m_dialogs->answerMessage(Answer::No);
        carga(c.tipo, QString::fromLatin1(c.morado));
        // The checks up to the rollback are EXPECT, not ASSERT: a fatal one would return with the
        // transaction still open.
        EXPECT_EQ(canal(), c.canal);
        EXPECT_EQ(preguntado(), c.pregunta);
        // The count is not reset between cases, so zero here covers the earlier cases as well.
        EXPECT_EQ(pedidos(), 0) << "only a Yes calls the central system";
        // A row may exist only where the case inserted it itself, which is the reprint asked at an
        // earlier print. Answering No must leave none, or later prints would show the channel.
        EXPECT_TRUE(registro().isEmpty() || c.tipo == CaratulaPie::Reimpresion);
        db().RollBackTrans();
    }
}

// Follows one declaration from the first Yes through its later prints, without rolling back: the
// CPL row written by the first print is what the following ones depend on.
TEST_P(CaratulaPieTest, YesRecordsTheRequestAndLaterPrintsShowTheChannel)
{
    m_dialogs->answerMessage(Answer::Yes);
    carga(CaratulaPie::Oficializacion);
    EXPECT_EQ(canal(), QStringLiteral("VERDE 3"));
    ASSERT_TRUE(preguntado());
    // The question is the first box because carga was the first thing here that could open one.
    const Dialogs::MessageBox pregunta = m_dialogs->messages().first();
    EXPECT_EQ(pregunta.title, QStringLiteral("Impresión con Canal de Selectividad  -   Zel Velna"));
    EXPECT_EQ(pregunta.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(pregunta.icon, Dialogs::Icon::Exclamation);
    EXPECT_EQ(pedidos(), 1);
    const SimServer::Grid pedido = m_sim->server().lastRequest(QStringLiteral("sd_nimp"));
    // The number sent is the global one set in SetUp, not the declaration's own 24001IC04000123X.
    EXPECT_EQ(pedido.value(0).value(0), QStringLiteral("24001IC04000101S"));
    // The minutes may have one digit, as fechaHoraPedido writes them; a pattern with two would
    // fail in the first ten minutes of each hour.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2}-\\d{2}-\\d{4} \\d{2}:\\d{1,2}:\\d{2}$"))
                    .match(pedido.value(0).value(1))
                    .hasMatch())
        << pedido.value(0).value(1).toStdString();
    // The row hangs from the internal number ending in @, at article 0000, and would be missed by
    // a search for the number sent to the service.
    EXPECT_EQ(registro(), QStringList{"24001IC04000123@|0000|S|CCN000001"});

    // No answer is set for these prints: the stored row alone makes the channel appear.
    for (qint16 tipo : {CaratulaPie::Reimpresion, CaratulaPie::PostEmbarque}) {
        SCOPED_TRACE(tipo);
        m_dialogs->clear();
        carga(tipo);
        EXPECT_EQ(canal(), QStringLiteral("VERDE 3"));
        EXPECT_FALSE(preguntado());
    }
    m_dialogs->clear();
    // Printing again as after the filing finds the stored row, so there is no second question,
    // request or row.
    carga(CaratulaPie::Oficializacion);
    EXPECT_FALSE(preguntado()) << "asked once a declaration";
    EXPECT_EQ(pedidos(), 1);
    EXPECT_EQ(registro().size(), 1);
}

// Only an answer of the central system prints the channel; nothing is recorded otherwise, so
// a reprint shows none either.
TEST_P(CaratulaPieTest, YesWithoutAnAnswerPrintsNoChannel)
{
    const struct
    {
        const char *caso;
        const char *numero;
        // Stops the simulator for the case. Nothing starts it again, so such a case must stay last
        // in the table.
        bool detenido;
        // Detail expected at the end of the box; null where the service gave no answer and the
        // ending is not checked.
        const char *detalle;
    } casos[] = {
        {"refused: not an officialized number", "99001IC04999999Z", false,
         "La declaración 99001IC04999999Z no está oficializada"},
        {"refused: no filing since start", "", false,
         "Falta el número de la declaración oficializada"},
        {"not sent: the central system is down", "24001IC04000101S", true, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.detenido)
            m_sim->stop();
        // Replaces the number from SetUp, which is the value the service accepts or refuses.
        Inicio::gNroOficializacion = QString::fromLatin1(c.numero);
        m_dialogs->clear();
        m_dialogs->answerMessage(Answer::Yes);
        carga(CaratulaPie::Oficializacion);
        // The field must be there with an empty text; a missing field would be nullopt and would
        // not compare equal.
        EXPECT_EQ(canal(), QString());
        // Fatal, because last() needs at least one box.
        ASSERT_FALSE(m_dialogs->messages().isEmpty());
        const Dialogs::MessageBox aviso = m_dialogs->messages().last();
        EXPECT_TRUE(aviso.text.startsWith(AvisoServicio)) << aviso.text.toStdString();
        if (c.detalle) {
            // The detail holds accented letters, so it is decoded as UTF-8; the number above is
            // plain ASCII.
            EXPECT_TRUE(aviso.text.endsWith(QString::fromUtf8(c.detalle)));
        }
        EXPECT_EQ(aviso.icon, Dialogs::Icon::Critical);
        // The cases run without a transaction and depend on this: a row left here would keep the
        // next case from asking.
        EXPECT_TRUE(registro().isEmpty());

        m_dialogs->clear();
        // A reprint asks nothing and finds no row, so it shows that the failed request left no
        // trace.
        carga(CaratulaPie::Reimpresion);
        EXPECT_EQ(canal(), QString());
        EXPECT_FALSE(preguntado());
    }
}

// The central system took the request, but its answer was lost or could not be read: this
// print goes without the channel and records nothing, and the one box says that the outcome is
// unknown and that a reprint shows the channel if it was recorded, not that the service failed.
TEST_P(CaratulaPieTest, YesWhoseAnswerIsLostSaysTheOutcomeIsUnknown)
{
    for (const SimServer::Failure falla :
         {SimServer::Failure::DropAfterWork, SimServer::Failure::CutAfterWork,
          SimServer::Failure::BadGatewayAfterWork}) {
        SCOPED_TRACE(int(falla));
        // Set again in each round, before the print whose request has to meet it.
        m_sim->server().injectFailure(QStringLiteral("sd_nimp"), falla);
        // The simulator's count runs on through the loop, so each round compares with its own
        // start.
        const int antes = pedidos();
        m_dialogs->clear();
        m_dialogs->answerMessage(Answer::Yes);
        carga(CaratulaPie::Oficializacion);
        EXPECT_EQ(canal(), QString());
        // Exactly one more request: the work may already be done on the other side, so the footer
        // must not send it again by itself.
        EXPECT_EQ(pedidos(), antes + 1);
        const QList<Dialogs::MessageBox> cajas = m_dialogs->messages();
        // Fatal, since the second box is read by index below. The first is the question.
        ASSERT_EQ(cajas.size(), 2) << "the question and what became of it";
        EXPECT_TRUE(cajas[1].text.contains(QStringLiteral("No se sabe si el sistema central hizo "
                                                          "lo pedido: esta impresión sale sin el "
                                                          "canal")))
            << cajas[1].text.toStdString();
        EXPECT_TRUE(cajas[1].text.contains(QStringLiteral("Destinación, Reimpresión")))
            << cajas[1].text.toStdString();
        EXPECT_FALSE(cajas[1].text.contains(AvisoServicio)) << cajas[1].text.toStdString();
        // An unknown outcome is not recorded here, which also lets the next round ask again.
        EXPECT_TRUE(registro().isEmpty());
    }
}

// The totals come from the LIT lines unless a LIQ row exists. Lines of 1000.5 and 20 of type P
// print 1.020,50, and 30.25 of type G prints 30,25. With a LIQ row of 2500.1 the same kind of line
// is ignored, and a LIQ row without amounts prints 0,00 rather than falling back to the lines.
TEST_P(CaratulaPieTest, CaptionAndTotals)
{
    const struct
    {
        const char *caso;
        QStringList cambios;
        qint16 tipo;
        // At 139 the benefit of article 0000 and the drawback add up: 10.1 + 5 prints 15,10, and
        // the 99 of article 0001 stays out. The caption carries the date, after four blanks, at
        // the reprint but not at the provisional print.
        QStringList esperado; // 144, 137, 138, 139
    } casos[] = {
        {"provisional print, nothing settled",
         {},
         CaratulaPie::Provisoria,
         {"ROTULO", "0,00", "0,00", "0,00"}},
        {"general lines without a settlement row",
         {"INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT) VALUES ('24001IC04000123@', '010', "
          "'P', 1000.5), ('24001IC04000123@', '020', 'P', 20), ('24001IC04000123@', '010', "
          "'G', 30.25)"},
         CaratulaPie::Reimpresion,
         {"ROTULO    18/03/2024", "1.020,50", "30,25", "0,00"}},
        {"a settlement row counts alone",
         {"INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT) VALUES ('24001IC04000123@', '010', "
          "'P', 1000.5)",
          "INSERT INTO LIQ (ILIQ, MLIQ, MLIQGAR) VALUES ('24001IC04000123@', 2500.1, 7)"},
         CaratulaPie::Provisoria,
         {"ROTULO", "2.500,10", "7,00", "0,00"}},
        {"a settlement row without amounts",
         {"INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT) VALUES ('24001IC04000123@', '010', "
          "'P', 1000.5)",
          "INSERT INTO LIQ (ILIQ) VALUES ('24001IC04000123@')"},
         CaratulaPie::Provisoria,
         {"ROTULO", "0,00", "0,00", "0,00"}},
        {"declaration-level benefits and drawback to collect",
         {"INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF) VALUES ('24001IC04000123@', '0000', "
          "'630', 10.1), ('24001IC04000123@', '0001', '630', 99)",
          "INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKTAX, MDBKTAX) "
          "VALUES ('24001IC04000123@', '0000', '24001IT14000102Y', 1, 1, '632', 5)"},
         CaratulaPie::Provisoria,
         {"ROTULO", "0,00", "0,00", "15,10"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().BeginTrans();
        for (const QString &sql : c.cambios)
            ejecuta(sql);
        carga(c.tipo);
        QStringList valores;
        // value(0) gives an empty field when nothing was appended, so a missing total shows up as
        // a difference in the list instead of an invalid access.
        for (int p : {144, 137, 138, 139})
            valores.append(en(p).value(0).valor);
        EXPECT_EQ(valores, c.esperado);
        db().RollBackTrans();
    }
    carga(CaratulaPie::Provisoria);
    // The order matters as well as the set: caption first, then the totals, with no channel field
    // at a provisional print.
    EXPECT_EQ(posiciones(), (QList<int>{144, 137, 138, 139}));
    carga(CaratulaPie::Reimpresion);
    // The reprint puts the channel field first, even though for this declaration its text is
    // empty.
    EXPECT_EQ(posiciones(), (QList<int>{143, 144, 137, 138, 139}));
}

// A bad value in the tables must come out of CargarPie as a ZelError and not as a half-filled
// footer. The first case also sets the subregime flag to S, because otherwise the reprint would
// not get as far as reading the channel code.
TEST_P(CaratulaPieTest, FailuresLeaveThroughTheFooter)
{
    const struct
    {
        const char *caso;
        QStringList cambios;
        // Error number expected: 94 for the Null values, 13 for a threshold text that cannot be
        // read as a date.
        int numero;
        bool aviso;
    } casos[] = {
        {"channel code Null at a reprint that prints it",
         {"UPDATE STA SET CSTADEPALM = 'S' WHERE ISTA = 'IC04'",
          "UPDATE DDT SET CDDTCIRVIS = NULL"},
         94,
         false},
        {"subregime flag Null",
         {"UPDATE STA SET CSTADEPALM = NULL WHERE ISTA = 'IC04'"},
         94,
         false},
        {"threshold that is no date",
         {"UPDATE PTR SET LPTRNAT = 'pronto' WHERE CTPT = 'IMPCCN'"},
         13,
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().BeginTrans();
        for (const QString &sql : c.cambios)
            ejecuta(sql);
        m_dialogs->clear();
        try {
            carga(CaratulaPie::Reimpresion);
            // Not fatal, so a print that wrongly succeeds still reaches the rollback below.
            ADD_FAILURE() << "no error";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), c.numero);
            // Only the end is compared: the name of the routine is appended to whatever source the
            // error already had.
            EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CImpCaratula.CargarPie")));
        }
        // All three values are read before the first field is appended, so nothing may have been
        // printed when the error leaves.
        EXPECT_TRUE(m_campos.isEmpty());
        db().RollBackTrans();
    }
}

TEST_P(CaratulaPieTest, ADeclarationGoneFromTheTableIsReportedBeforeTheFailure)
{
    // The row is opened before the delete, so the footer gets a declaration that the table no
    // longer has. carga cannot be used here because it would open the row again.
    Recordset rs = ddt();
    ejecuta(QStringLiteral("DELETE FROM DDT"));
    try {
        CaratulaPie(db(), agrega())
            .CargarPie(rs, CaratulaPie::Reimpresion, QString(), QString(), QStringLiteral("R"),
                       QString(), QString());
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CImpCaratula.CargarPie")));
    }
    // One box and no more: the notice is shown once, and the error still reaches the caller.
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, QStringLiteral("ERROR - Avise a sistemas"));
}

// Needs neither database nor simulator, so it is a plain TEST outside the fixture.
TEST(CaratulaPieNombres, ChannelNamesAndRequestTime)
{
    // Only the capital codes have a name; a lower-case v or an unknown letter gives an empty text.
    const std::pair<const char *, const char *> nombres[] = {
        {"R", "ROJO"}, {"V", "VERDE"}, {"N", "NARANJA"}, {"v", ""}, {"X", ""}, {"", ""},
    };
    for (const auto &[codigo, nombre] : nombres)
        EXPECT_EQ(CaratulaPie::NombreCanal(QString::fromLatin1(codigo)), QLatin1String(nombre))
            << codigo;
    // Day, month, hour and seconds are padded to two digits but the minutes are not: 14:07:09 is
    // sent as 14:7:09.
    EXPECT_EQ(CaratulaPie::fechaHoraPedido(QDateTime(QDate(2007, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("05-03-2007 14:7:09"));
    // The hour 8 becomes 08, which shows that only the minutes go without padding.
    EXPECT_EQ(CaratulaPie::fechaHoraPedido(QDateTime(QDate(2024, 12, 31), QTime(8, 45, 0))),
              QStringLiteral("31-12-2024 08:45:00"));
}

} // namespace
