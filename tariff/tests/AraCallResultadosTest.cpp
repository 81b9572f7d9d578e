/*
 * Checks how the result lists of a CAraCall object are written to their tables and loaded back.
 * The usual path is to fill a list, call its writer, read the raw rows as text and, where there is
 * a loader, load them again; the differences show what is rounded, cut, merged or dropped. The
 * object is fixed to one declaration and item, and rows stored for other items show that they are
 * left alone. A writer that fails must leave no rows of its own and must not end a transaction
 * begun by its caller.
 */
#include "AraCallResultadosDb.h"
#include "CAraCall.h"
#include "DbTest.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

const QString IddtR = QStringLiteral("04001IC04000001A");

Decimal dec(const char *text)
{
    return *Decimal::parseDot(QString::fromLatin1(text));
}

class AraCallResultadosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gSi = QStringLiteral("SI");
        Constantes::gNo = QStringLiteral("NO");
        m_ara.Iddt = IddtR;
        m_ara.Nart = QStringLiteral("0001");
    }

    // The queries passed in have no ORDER BY, and the expected rows stand in text order:
    // "0001|12|" comes before "0001|7|01".
    QStringList filas(const char *sql) { return FilasTexto(db(), QString::fromLatin1(sql)); }

    // The fields come out as code, type, motive, amount, second amount, base and coefficient,
    // which is not the argument order of Agrega. The lines are sorted, so the order of loading
    // does not count.
    static QStringList conceptos(const QuelobConceptos &lista)
    {
        QStringList out;
        for (const QuelobConceptoRef &c : lista)
            out.append(QStringList{c->Codigo(), c->Tipo(), c->MotivoGarantia(),
                                   c->Monto().toDotString(), c->MontoBoc().toDotString(),
                                   c->Base().toDotString(), c->Coeficiente().toDotString()}
                           .join(u'|'));
        out.sort();
        return out;
    }

    // GoogleTest builds a new fixture object for each test, so the lists start out fresh every
    // time.
    CAraCall m_ara;
};
ZEL_DB_TEST_SUITE(AraCallResultadosTest);

TEST_P(AraCallResultadosTest, ConceptsAreStoredRoundedAndReloaded)
{
    // Stored values have two decimals with halves away from zero: 10.125 becomes 10.13, -10.125
    // becomes -10.13 and 100.004 becomes 100. The empty motive is written as NULO.
    m_ara.Conceptos()->Agrega(QStringLiteral("010"), dec("10.125"), dec("100.004"),
                              QStringLiteral("P"), dec("0.125"), QString(), dec("10.125"));
    m_ara.Conceptos()->Agrega(QStringLiteral("030"), dec("-10.125"), dec("50"),
                              QStringLiteral("G"), dec("21"), QStringLiteral("01"), dec("7"));
    ASSERT_TRUE(m_ara.ActualizaLQA());
    EXPECT_EQ(filas("SELECT CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, QLQACOEFIC, CLQAMOTGAR "
                    "FROM LQA"),
              (QStringList{"010|P|10.13|10.13|100|0.13|NULO", "030|G|-10.13|7|50|21|01"}));

    // A motive stored in lower case is not the "no motive" word; a row written without one
    // reads as empty.
    db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, "
                                "CLQAMOTGAR) VALUES (?, '0001', '020', 'P', NULL, 'nulo'), "
                                "(?, '0002', '099', 'P', 1, '')"),
                 {IddtR, IddtR});
    db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA) "
                                "VALUES (?, '0001', '021', 'P', 1)"),
                 {IddtR});
    // Present in the list but not in the table, so it has to be gone after the load:
    // CargaConceptos replaces the list.
    m_ara.Conceptos()->Agrega(QStringLiteral("XXX"), Decimal(), Decimal(), QString(), Decimal(),
                              QString(), Decimal());
    ASSERT_TRUE(m_ara.CargaConceptos());
    // NULO comes back as an empty motive and the Null amount of 020 as 0. Concept 099 is missing
    // because it belongs to item 0002.
    EXPECT_EQ(conceptos(*m_ara.Conceptos()),
              (QStringList{"010|P||10.13|10.13|100|0.13", "020|P|nulo|0|0|0|0",
                           "021|P||1|0|0|0", "030|G|01|-10.13|7|50|21"}));
}

// The model walk keeps the concept of the item run and adds a guarantee of the same concept for
// each model that raises it, under the model's own motive: every line is stored and reloaded.
TEST_P(AraCallResultadosTest, GuaranteesOfOneConceptUnderSeveralMotivesAreAllStored)
{
    m_ara.Conceptos()->Agrega("010", dec("100"), dec("1000"), "P", dec("10"), {}, dec("100"));
    // Code and type are the same in all three, so the motive alone keeps these rows apart. Two
    // lines that agree in the motive too are refused, as AFailedWriterLeavesTheTablesAsTheyWere
    // shows.
    for (const char *motivo : {"02", "03", "04"})
        m_ara.Conceptos()->Agrega("010", dec("15"), dec("1150"), "G", dec("10"),
                                  QString::fromLatin1(motivo), dec("115"));
    ASSERT_TRUE(m_ara.ActualizaLQA());
    EXPECT_EQ(filas("SELECT CLQATAX, CLQATYP, CLQAMOTGAR, MLQA FROM LQA"),
              (QStringList{"010|G|02|15", "010|G|03|15", "010|G|04|15", "010|P|NULO|100"}));
    ASSERT_TRUE(m_ara.CargaConceptos());
    EXPECT_EQ(conceptos(*m_ara.Conceptos()),
              (QStringList{"010|G|02|15|115|1150|10", "010|G|03|15|115|1150|10",
                           "010|G|04|15|115|1150|10", "010|P||100|100|1000|10"}));
}

TEST_P(AraCallResultadosTest, BenefitsAreStoredAsHeld)
{
    m_ara.Beneficios()->Agrega(QStringLiteral("010"), dec("10.125"), dec("0.125"),
                               QStringLiteral("P"), dec("12.5"), QStringLiteral("01"), dec("3"));
    ASSERT_TRUE(m_ara.ActualizaBNF());
    // Benefits are not rounded: 10.125 and 0.125 are stored with all three decimals, unlike the
    // same figures in LQA.
    EXPECT_EQ(filas("SELECT CBNFTAX, MBNF, MBNFBAS, MBNFCOEFIC FROM BNF"),
              QStringList{"010|10.125|0.125|12.5"});
    m_ara.Beneficios()->Limpia();
    ASSERT_TRUE(m_ara.CargaBeneficios());
    // Type, motive and second amount are not kept.
    EXPECT_EQ(conceptos(*m_ara.Beneficios()), QStringList{"010|||10.125|0|0.125|12.5"});
}

TEST_P(AraCallResultadosTest, RowChecksCoverTheValuesAsHeld)
{
    using namespace AraCallResultadosDb;
    const FilaLQA a{"010", "P", "", dec("10.125"), dec("1"), dec("100"), dec("2")};
    // The second amount is not covered by the check, so 1 and 99 must give the same number.
    FilaLQA otroBoc = a;
    otroBoc.montoBoc = dec("99");
    FilaLQA otroMonto = a;
    otroMonto.monto = dec("10.13"); // the rounded amount is another row
    EXPECT_EQ(ControlLQA(IddtR, "0001", a), ControlLQA(IddtR, "0001", otroBoc));
    EXPECT_NE(ControlLQA(IddtR, "0001", a), ControlLQA(IddtR, "0001", otroMonto));
    EXPECT_NE(ControlLQA(IddtR, "0001", a), ControlLQA(IddtR, "0002", a));

    m_ara.Conceptos()->Agrega(a.codigo, a.monto, a.base, a.tipo, a.coeficiente, a.motivo,
                              a.montoBoc);
    m_ara.Beneficios()->Agrega("010", dec("5"), dec("6"), QString(), dec("7"), QString(), {});
    ASSERT_TRUE(m_ara.ActualizaLQA());
    ASSERT_TRUE(m_ara.ActualizaBNF());
    // The check is taken from the amount before rounding, 10.125, while the row itself holds
    // 10.13. Computing it again from the stored amount would give another number.
    EXPECT_EQ(filas("SELECT CLQA_ FROM LQA"),
              QStringList{QString::number(ControlLQA(IddtR, "0001", a))});
    EXPECT_EQ(filas("SELECT CBNF_ FROM BNF"),
              QStringList{QString::number(
                  ControlBNF(IddtR, "0001", {"010", dec("5"), dec("6"), dec("7")}))});
}

TEST_P(AraCallResultadosTest, DocumentsAreCutAndAppendedOnReload)
{
    // The code is cut to sixteen characters, which drops the XXXX. The value "v" is stored as SI
    // and the empty value of CERT as NO; on reload neither mark comes back as a value.
    m_ara.Documentos()->Agrega(QStringLiteral("DOC4567890123456XXXX"), QStringLiteral("v"),
                               QStringLiteral("REF-1"));
    m_ara.Documentos()->Agrega(QStringLiteral("CERT"), QString(), QString());
    ASSERT_TRUE(m_ara.ActualizaDVD());
    EXPECT_EQ(filas("SELECT CDVDDOC, LDVDREFDOC, CDVDPRSDOC FROM DVD"),
              (QStringList{"CERT||NO", "DOC4567890123456|REF-1|SI"}));

    m_ara.Documentos()->Limpia();
    // Unlike the concepts, documents are added to those already held, which is why the list is
    // emptied first and then given one entry of its own.
    m_ara.Documentos()->Agrega(QStringLiteral("NUEVO"), QStringLiteral("SI"), QString());
    ASSERT_TRUE(m_ara.CargaDocumentos());
    QStringList docs;
    for (const QuelobItemRef &d : *m_ara.Documentos())
        docs.append(d->Clave() + u'|' + d->Valor() + u'|' + d->Texto());
    ASSERT_EQ(docs.size(), 3);
    EXPECT_EQ(docs[0], u"NUEVO|SI|") << "the documents held stay first";
    QStringList cargados = docs.mid(1);
    cargados.sort();
    EXPECT_EQ(cargados, (QStringList{"CERT||", "DOC4567890123456||REF-1"}));
}

TEST_P(AraCallResultadosTest, EmptyListsWriteNothingAndAnItemWithoutRowsLoadsEmpty)
{
    for (auto op : {&CAraCall::ActualizaLQA, &CAraCall::ActualizaBNF, &CAraCall::ActualizaDVD,
                    &CAraCall::ActualizaInfCpl, &CAraCall::ActualizarModelos})
        EXPECT_TRUE((m_ara.*op)());
    // A table name cannot be bound, so it goes into the text. The temporary byte array lives until
    // the whole expression ends, so the pointer stays valid while filas runs.
    for (const char *table : {"LQA", "BNF", "DVD", "CPL", "MAPL"})
        EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))
                              .toLatin1()
                              .constData())
                        .isEmpty())
            << table;
    // One entry in each list, so that a count of zero after loading shows that the loaders empty
    // them.
    m_ara.Conceptos()->Agrega("1", {}, {}, "P", {}, {}, {});
    m_ara.Beneficios()->Agrega("1", {}, {}, "P", {}, {}, {});
    ASSERT_TRUE(m_ara.CargaConceptos());
    ASSERT_TRUE(m_ara.CargaBeneficios());
    ASSERT_TRUE(m_ara.CargaDocumentos());
    EXPECT_EQ(m_ara.Conceptos()->Cantidad(), 0);
    EXPECT_EQ(m_ara.Beneficios()->Cantidad(), 0);
    EXPECT_EQ(m_ara.Documentos()->Cantidad(), 0);
}

// A writer that fails stores none of its rows and tells its caller; inside the caller's
// transaction its rows go with the caller's rollback.
TEST_P(AraCallResultadosTest, AFailedWriterLeavesTheTablesAsTheyWere)
{
    m_ara.Conceptos()->Agrega("010", dec("1"), dec("1"), "P", dec("1"), {}, {});
    m_ara.Conceptos()->Agrega("011", dec("1"), dec("1"), "P", dec("1"), {}, {});
    m_ara.Conceptos()->Agrega("010", dec("2"), dec("1"), "P", dec("1"), {}, {}); // same key
    try {
        m_ara.ActualizaLQA();
        ADD_FAILURE() << "a duplicate key";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - CAraCall.ActualizaLQA")) << e.source().toStdString();
    }
    // The two rows before the duplicate were valid and must be gone as well.
    EXPECT_TRUE(filas("SELECT * FROM LQA").isEmpty());

    m_ara.Beneficios()->Agrega("010", dec("1"), dec("1"), {}, dec("1"), {}, {});
    m_ara.Documentos()->Agrega("DOC", {}, "R");
    db().BeginTrans();
    ASSERT_TRUE(m_ara.ActualizaBNF());
    ASSERT_TRUE(m_ara.ActualizaDVD());
    // Inside the caller's transaction the failing writer may neither commit nor roll back; it just
    // reports the error.
    EXPECT_THROW(m_ara.ActualizaLQA(), ZelError);
    EXPECT_TRUE(db().inTransaction()) << "the caller decides";
    db().RollBackTrans();
    EXPECT_TRUE(filas("SELECT * FROM BNF").isEmpty());
    EXPECT_TRUE(filas("SELECT * FROM DVD").isEmpty());

    // The same writers with the caller's commit keep their rows.
    db().BeginTrans();
    // The rollback touched the tables alone; the benefit is still in the object and can be written
    // again.
    ASSERT_TRUE(m_ara.ActualizaBNF());
    db().CommitTrans();
    EXPECT_EQ(filas("SELECT CBNFTAX FROM BNF"), QStringList{"010"});
}

TEST_P(AraCallResultadosTest, ComplementaryDataAndSuffixesUpdateOrAddTheirRow)
{
    const char *rows[][4] = {
        {"0000", "SOLOCAB", "D", "cab"}, // declaration level only
        {"0000", "SUFCAB", "S", "cab"},  // declaration level only, a suffix comes back
        {"0001", "ERASUF", "S", "viejo"},
        {"0001", "QUEDA", "D", "sin cambio"},
        {"0002", "SOLOCAB", "D", "otro item"},
    };
    for (const auto &row : rows)
        db().Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {IddtR, QString::fromLatin1(row[0]), QString::fromLatin1(row[1]),
                      QString::fromLatin1(row[2]), QString::fromLatin1(row[3])});
    // SOLOCAB exists at declaration level alone, so its row "0000" is updated and item 0001 gets
    // none. ERASUF changes from "S" to "D" in its own row, and NUEVO, found nowhere, is added to
    // the item.
    m_ara.InfoCpl()->Agrega("SOLOCAB", "nuevo", {});
    m_ara.InfoCpl()->Agrega("ERASUF", "dato", {});
    m_ara.InfoCpl()->Agrega("NUEVO", "n", {});
    // A suffix does not overwrite the declaration's row: SUFCAB keeps "cab" under 0000 and gets a
    // new row with AB under 0001. QUEDA has an item row already and turns from "D" into "S" there.
    m_ara.SufAra()->Agrega("SUFCAB", "AB", {});
    m_ara.SufAra()->Agrega("QUEDA", "CD", {});
    ASSERT_TRUE(m_ara.ActualizaInfCpl());
    EXPECT_EQ(filas("SELECT NART, CCPL, ICPLDIF, MCPL FROM CPL"),
              (QStringList{"0000|SOLOCAB|D|nuevo", "0000|SUFCAB|S|cab", "0001|ERASUF|D|dato",
                           "0001|NUEVO|D|n", "0001|QUEDA|S|CD", "0001|SUFCAB|S|AB",
                           "0002|SOLOCAB|D|otro item"}));
}

TEST_P(AraCallResultadosTest, ModelsAreStoredByNumber)
{
    // The number is stored without its leading zero, "07" as 7.
    m_ara.Modelos()->Agrega("07", "01", {});
    m_ara.Modelos()->Agrega("12", "", {});
    ASSERT_TRUE(m_ara.ActualizarModelos());
    EXPECT_EQ(filas("SELECT NART, CMOD, CMOT FROM MAPL"),
              (QStringList{"0001|12|", "0001|7|01"}));

    // A model run returns models 2 and 4 again: the walk applies each number once, the first
    // entry of that number in list order, and the item keeps that one.
    db().Execute(QStringLiteral("DELETE FROM MAPL"));
    m_ara.Modelos()->Limpia();
    // Numbers are compared by value, so "04" repeats "4": model 4 keeps motive 04 and not 08, and
    // model 2 keeps 02 and not 09. Eight entries leave six rows.
    for (const auto &[numero, motivo] : std::initializer_list<std::pair<const char *, const char *>>{
             {"3", "03"}, {"7", "07"}, {"5", "05"}, {"1", "01"}, {"4", "04"}, {"2", "02"},
             {"2", "09"}, {"04", "08"}})
        m_ara.Modelos()->Agrega(QString::fromLatin1(numero), QString::fromLatin1(motivo), {});
    ASSERT_TRUE(m_ara.ActualizarModelos());
    EXPECT_EQ(filas("SELECT CMOD, CMOT FROM MAPL"),
              (QStringList{"1|01", "2|02", "3|03", "4|04", "5|05", "7|07"}));
    EXPECT_EQ(m_ara.Modelos()->Cantidad(), 8) << "the walk's list stays as it was returned";

    for (const char *bad : {"X", "40000"}) {
        db().Execute(QStringLiteral("DELETE FROM MAPL"));
        m_ara.Modelos()->Limpia();
        // A valid model goes first, so the empty table at the end shows that it was not kept when
        // the second one failed.
        m_ara.Modelos()->Agrega("3", "a", {});
        m_ara.Modelos()->Agrega(QString::fromLatin1(bad), "b", {});
        try {
            m_ara.ActualizarModelos();
            ADD_FAILURE() << bad;
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), *bad == 'X' ? 13 : 6) << bad;
            EXPECT_EQ(e.source(), u"Zel - CAraCall.ActualizarModelos");
        }
        EXPECT_TRUE(filas("SELECT * FROM MAPL").isEmpty()) << bad;
    }
}

} // namespace
