/*
 * Tests the summary a user gets on picking a declaration: whether the header form opens, the
 * choice is refused, or a text with a verdict is shown. The fixture replaces the description
 * window with a recorder and the message boxes with prepared answers, so each path can be followed
 * without a screen. ResumenDeclaracion returns 0 for the header form, -1 for a refusal, 1 when the
 * declaration may not be made official and 2 when it may. ResumenItems, which supplies the part
 * about the items, is also tested by itself.
 */
#include "BCompartidoResumen.h"

#include "CatalogoMensajes.h"
#include "DbTest.h"
#include "DeclaracionesDatos.h"

#include <optional>

namespace {

using namespace DeclaracionesDatos;

// Characters 6 to 9 of each number hold the subregime, which declaracion() cuts out to fill ISTA.
// The choice of number therefore also chooses the rules that apply.
const QString Ic04 = QStringLiteral("05001IC04000001K");
const QString Ec01 = QStringLiteral("05001EC01000002L");
const QString Zf01 = QStringLiteral("05001ZF01000003M");

// What the description window was given.
struct Descripcion
{
    QString texto;
    QString caption;
};

class ResumenDeclaracionTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cargaReferencias(db());
        // Mode 1 is the ordinary choice and 2 is picking for deletion. It is a global, so TearDown
        // puts it back to 0 for the tests that follow.
        BCompartido::gModoEleccion = 1;
        // The recorder captures this fixture by pointer, so it must not outlive it. The window
        // that was set before is kept in m_anterior, and TearDown puts it back.
        m_anterior = Catalogo::setDescripcionWindow(
            [this](const QString &texto, const QString &caption, QWidget *) {
                m_mostradas.append({texto, caption});
            });
    }
    void TearDown() override
    {
        Catalogo::setDescripcionWindow(m_anterior);
        BCompartido::gModoEleccion = 0;
        DbTest::TearDown();
    }

    // A declaration whose header was stored on the given day, with its three states (header,
    // packages, general budget: "V", "X" or "-" for null) and its items' states.
    void declaracion(const QString &id, const QDate &oficia, const char *estados,
                     const QString &items = QString())
    {
        // Reads one character of estados by position: 0 is the header, 1 the packages, 2 the
        // general budget. "V-X" gives valid, null and invalid. The text must have at least three
        // characters.
        auto estado = [&](int i) {
            return estados[i] == '-' ? Value::null() : Value(QString(QChar::fromLatin1(estados[i])));
        };
        // mid(5, 4) takes the subregime from the number: "05001IC04000001K" gives "IC04". A null
        // date is stored as a null column, which stands for a header that was never stored.
        insertaDdt(db(), id,
                   {{"ISTA", id.mid(5, 4)},
                    {"DDDTOFICIA", oficia.isNull() ? Value::null() : Value(oficia)},
                    {"CDDTSTUSGG", estado(0)},
                    {"CDDTSTUBUL", estado(1)},
                    {"CDDTSTUDEV", estado(2)}});
        insertaItems(db(), id, items);
    }

    QList<Descripcion> m_mostradas;
    Catalogo::DescripcionWindow m_anterior;
};
ZEL_DB_TEST_SUITE(ResumenDeclaracionTest);

// The cases that open the header form or refuse the declaration without a summary.
TEST_P(ResumenDeclaracionTest, WithoutSummary)
{
    const QDate ayer = FechaOperacion.addDays(-1);
    // The first six cases each depart in one point from a valid header stored today and picked in
    // mode 1, the combination that would bring up the question. The free zone is refused in both
    // modes, so the agent check cannot depend on the mode.
    const struct
    {
        const char *caso;
        QString id;
        QDate oficia;
        const char *estados;
        qint32 modo;
        qint16 resultado;
        bool pregunta;
    } cases[] = {
        {"no such declaration", QStringLiteral("05001IC04999999Z"), FechaOperacion, "VVV", 1, 0,
         false},
        {"stored on an earlier day, every state valid", Ic04, ayer, "VVV", 1, 0, false},
        {"never stored", Ic04, QDate(), "VVV", 1, 0, false},
        {"header not valid", Ic04, FechaOperacion, "XVV", 1, 0, false},
        {"header state null", Ic04, FechaOperacion, "-VV", 1, 0, false},
        {"picked for deletion", Ic04, FechaOperacion, "VVV", 2, 0, false},
        {"the agent may not declare a free zone of type 1", Zf01, FechaOperacion, "VVV", 1, -1,
         false},
        {"the agent check runs in deletion mode too", Zf01, FechaOperacion, "VVV", 2, -1, false},
    };
    for (const auto &c : cases) {
        // Cases reuse the same numbers, so the rows of the previous one have to go before
        // declaracion() inserts them again.
        db().Execute(QStringLiteral("DELETE FROM DDT"));
        db().Execute(QStringLiteral("DELETE FROM ART"));
        m_dialogs->clear();
        // The unknown number is asked for beside a stored declaration.
        const QString id = c.id.startsWith(QLatin1String("05001IC04999")) ? Ic04 : c.id;
        declaracion(id, c.oficia, c.estados, QStringLiteral("VV"));
        BCompartido::gModoEleccion = c.modo;
        EXPECT_EQ(BCompartido::ResumenDeclaracion(c.id), c.resultado) << c.caso;
        // The recorder is not cleared between cases, because no case in this table may open the
        // description window.
        EXPECT_TRUE(m_mostradas.isEmpty()) << c.caso;
        const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
        if (c.resultado == -1) {
            // An ASSERT, because boxes[0] is read next and must exist.
            ASSERT_EQ(boxes.size(), 1) << c.caso;
            EXPECT_EQ(boxes[0].text,
                      QStringLiteral("409 - Destinación no permitida para el tipo de agente"));
            EXPECT_EQ(boxes[0].title, QStringLiteral("Resumen para declaración  : ") + c.id);
            EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Exclamation);
            EXPECT_EQ(boxes[0].buttons, Dialogs::Buttons::Ok);
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << c.caso;
        }
    }
}

// A valid header stored today asks first; Yes opens the header form, and nothing is shown.
TEST_P(ResumenDeclaracionTest, YesToTheQuestionOpensTheHeaderForm)
{
    declaracion(Ic04, FechaOperacion, "VVV", QStringLiteral("V"));
    // The answer has to be prepared before the call, since the question is asked and answered
    // inside ResumenDeclaracion.
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    EXPECT_EQ(BCompartido::ResumenDeclaracion(Ic04), 0);
    const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("El segmento general es válido,\r\n desea hacer alguna modificación ?"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Confirmación :"));
    EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(boxes[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_TRUE(m_mostradas.isEmpty());
}

// No to the question: the summary in the description window, and its verdict.
TEST_P(ResumenDeclaracionTest, SummaryAndVerdict)
{
    const QString segmento = QStringLiteral(" Estado del segmento general : VALIDO\r\n");
    const QString bultosSi = QStringLiteral(" Estado de los bultos :     VALIDO\r\n");
    const QString bultosNo = QStringLiteral(" Estado de los bultos :     INVALIDO\r\n");
    const QString ibSi = QStringLiteral(" Estado de Ingresos Brutos :     VALIDO\r\n");
    const QString ibNo = QStringLiteral(" Estado de Ingresos Brutos :    INVALIDO\r\n");
    // This line gives the combined verdict, not just the stored budget state: with no items or
    // with invalid packages it reads INVALIDO even when the budget column holds 'V'.
    const QString puede = QStringLiteral(" Estado del presupuesto general : VALIDO\r\n"
                                         " Puede oficializar la declaración\r\n");
    const QString noPuede = QStringLiteral(" Estado del presupuesto general : INVALIDO\r\n"
                                           " No puede oficializar la declaración\r\n");
    const QString sinItems = QStringLiteral(" No hay ítems ingresados\r\n");
    // Builds the expected block from the total and the valid count, and the invalid count is the
    // difference: items(4, 2, ...) expects 2 invalid. The caller supplies the list line, which is
    // four blanks when there is nothing to list.
    auto items = [](int n, int validos, const QString &lista) {
        return QStringLiteral(" Estado de los ítems :\r\n"
                              "  Cantidad de ítems ingresados %1\r\n"
                              "  Cantidad de ítems válidos  %2\r\n"
                              "  Cantidad de ítems inválidos  %3\r\n")
                   .arg(n)
                   .arg(validos)
                   .arg(n - validos) +
               lista;
    };
    // Result 2 needs valid packages, a valid budget and at least one item. Invalid items and gross
    // income are reported but do not lower it, and a null state counts as invalid throughout.
    const struct
    {
        const char *caso;
        QString id;
        const char *estados;
        QString items;
        // A missing row and a row with 'X' give the same INVALIDO line. Ec01 has no row either,
        // but its subregime leaves the line out altogether.
        const char *ingBrutos; // CIB state, nullptr: no row
        qint16 resultado;
        QString texto;
    } cases[] = {
        {"everything valid", Ic04, "VVV", QStringLiteral("VV"), "V", 2,
         segmento + bultosSi + ibSi + items(2, 2, QStringLiteral("    \r\n")) + puede},
        {"invalid items are listed but do not stop the verdict", Ic04, "VVV",
         QStringLiteral("VXV-"), "V", 2,
         segmento + bultosSi + ibSi + items(4, 2, QStringLiteral("     0002 - 0004 -\r\n")) +
             puede},
        {"gross income invalid is shown and changes nothing", Ic04, "VVV", QStringLiteral("V"),
         "X", 2, segmento + bultosSi + ibNo + items(1, 1, QStringLiteral("    \r\n")) + puede},
        {"no gross-income row counts as invalid", Ic04, "VVV", QStringLiteral("V"), nullptr, 2,
         segmento + bultosSi + ibNo + items(1, 1, QStringLiteral("    \r\n")) + puede},
        {"a subregime without gross income has no such line", Ec01, "VVV", QStringLiteral("V"),
         nullptr, 2, segmento + bultosSi + items(1, 1, QStringLiteral("    \r\n")) + puede},
        {"no items, even with a valid budget", Ic04, "VVV", QString(), "V", 1,
         segmento + bultosSi + ibSi + sinItems + noPuede},
        {"invalid packages", Ic04, "VXV", QStringLiteral("V"), "V", 1,
         segmento + bultosNo + ibSi + items(1, 1, QStringLiteral("    \r\n")) + noPuede},
        {"packages state null", Ic04, "V-V", QStringLiteral("V"), "V", 1,
         segmento + bultosNo + ibSi + items(1, 1, QStringLiteral("    \r\n")) + noPuede},
        {"invalid budget", Ic04, "VVX", QStringLiteral("V"), "V", 1,
         segmento + bultosSi + ibSi + items(1, 1, QStringLiteral("    \r\n")) + noPuede},
        {"budget state null", Ic04, "VV-", QStringLiteral("V"), "V", 1,
         segmento + bultosSi + ibSi + items(1, 1, QStringLiteral("    \r\n")) + noPuede},
    };
    for (const auto &c : cases) {
        // The table name is put into the text because SQL parameters can stand for values only,
        // not for names. CIB is emptied too, or the row of an earlier case would hide the "no row"
        // cases.
        for (const char *tabla : {"DDT", "ART", "CIB"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        m_mostradas.clear();
        m_dialogs->clear();
        declaracion(c.id, FechaOperacion, c.estados, c.items);
        if (c.ingBrutos)
            db().Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBSTUIB) VALUES (?, ?)"),
                         {c.id, QString::fromLatin1(c.ingBrutos)});
        // No leads to the summary; Yes would end with 0 and no window, as the test above shows.
        m_dialogs->answerMessage(Dialogs::Answer::No);
        EXPECT_EQ(BCompartido::ResumenDeclaracion(c.id), c.resultado) << c.caso;
        ASSERT_EQ(m_mostradas.size(), 1) << c.caso;
        EXPECT_EQ(m_mostradas[0].texto, c.texto) << c.caso;
        EXPECT_EQ(m_mostradas[0].caption, QStringLiteral("Resumen para declaración ") + c.id +
                                              QStringLiteral(" : "))
            << c.caso;
        EXPECT_EQ(m_dialogs->messages().size(), 1) << c.caso << ": only the question";
    }
}

// Invalid items five to a line, each of the first four of a line followed by " -".
TEST_P(ResumenDeclaracionTest, ItemsListedFiveToALine)
{
    // Each line starts with four blanks, and each number adds a blank before it and " -" after it,
    // except the fifth, which ends the line and starts a new one. Six invalid items therefore
    // leave "0006 -" on a second line, and exactly five leave a second line with only the four
    // blanks.
    const struct
    {
        const char *caso;
        QString estados;
        bool hay;
        QString texto;
    } cases[] = {
        {"none", QString(), false, QStringLiteral(" No hay ítems ingresados\r\n")},
        {"six invalid", QStringLiteral("XXXXXX"), true,
         QStringLiteral(" Estado de los ítems :\r\n"
                        "  Cantidad de ítems ingresados 6\r\n"
                        "  Cantidad de ítems válidos  0\r\n"
                        "  Cantidad de ítems inválidos  6\r\n"
                        "     0001 - 0002 - 0003 - 0004 - 0005\r\n"
                        "     0006 -\r\n")},
        {"five invalid among valid ones", QStringLiteral("XVXXVXX"), true,
         QStringLiteral(" Estado de los ítems :\r\n"
                        "  Cantidad de ítems ingresados 7\r\n"
                        "  Cantidad de ítems válidos  2\r\n"
                        "  Cantidad de ítems inválidos  5\r\n"
                        "     0001 - 0003 - 0004 - 0006 - 0007\r\n"
                        "    \r\n")},
    };
    for (const auto &c : cases) {
        db().Execute(QStringLiteral("DELETE FROM ART"));
        insertaItems(db(), Ic04, c.estados);
        // Another declaration's items are not counted.
        insertaItems(db(), Ec01, QStringLiteral("X"));
        // Starts with some text to show that ResumenItems appends to what the caller has built so
        // far and does not replace it.
        QString texto = QStringLiteral("antes\r\n");
        // The result tells whether the declaration has items at all, not whether they are valid:
        // six invalid ones still give true.
        EXPECT_EQ(BCompartido::ResumenItems(Ic04, texto), c.hay) << c.caso;
        EXPECT_EQ(texto, QStringLiteral("antes\r\n") + c.texto) << c.caso;
        db().Execute(QStringLiteral("DELETE FROM ART"));
    }
}

// An item is valid only when both its state columns say so.
TEST_P(ResumenDeclaracionTest, AnItemNeedsBothStates)
{
    // Only 0004 has 'V' in both columns. The other three have an 'X' or a null in one of them, so
    // one item is valid and three are listed.
    db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTETA, CARTSTUDEV) VALUES "
                                "(?, '0001', '0001', 'V', 'X'), (?, '0002', '0002', 'X', 'V'), "
                                "(?, '0003', '0003', 'V', NULL), (?, '0004', '0004', 'V', 'V')"),
                 {Ic04, Ic04, Ic04, Ic04});
    QString texto;
    ASSERT_TRUE(BCompartido::ResumenItems(Ic04, texto));
    EXPECT_TRUE(texto.contains(QStringLiteral("  Cantidad de ítems válidos  1\r\n"))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("     0001 - 0002 - 0003 -\r\n"))) << texto.toStdString();
}

// Neither operation traps a database error.
TEST_P(ResumenDeclaracionTest, DatabaseErrorsReachTheCaller)
{
    declaracion(Ic04, FechaOperacion, "VVV", QStringLiteral("V"));
    // Answering No sends the call on to the summary, which needs the items and so runs into the
    // dropped table.
    m_dialogs->answerMessage(Dialogs::Answer::No);
    db().Execute(QStringLiteral("DROP TABLE ART"));
    EXPECT_THROW(BCompartido::ResumenDeclaracion(Ic04), ZelError);
    // The error comes before the window opens, so a half-built summary is not shown.
    EXPECT_TRUE(m_mostradas.isEmpty());
}

} // namespace
