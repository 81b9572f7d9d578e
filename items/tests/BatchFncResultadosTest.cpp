/*
 * Checks how a long description is cut into blocks and how the results held in a CAraCall are
 * written to the tables of an item. The fixture ties the record to one declaration and item
 * "0001"; a test fills the fields it needs, calls a writer and reads the table back as text, with
 * "|" between the columns. The writers report in two ways: false when there was nothing to copy,
 * and a ZelError when a statement fails.
 */
#include "BatchFncResultados.h"

#include "CAraCall.h"
#include "DbTest.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

const QString IddtB = QStringLiteral("04001IC04000001A");

TEST(DivideEnBloquesTest, CutsIntoBlocksOf250)
{
    const QString a250(250, u'a');
    // The length over 250 is rounded, halves to the even number, and that many blocks are cut; a
    // rest is added unless it is blank. So 300 characters give 1.2, one block, and the 50 blanks
    // go; 380 give 1.52, two blocks, and the 130 blanks stay as the second. An empty text still
    // gives one empty block.
    const struct
    {
        const char *name;
        QString text;
        QList<int> sizes;
    } casos[] = {
        {"empty", QString(), {0}},
        {"one block", a250, {250}},
        {"one more character", a250 + u'b', {250, 1}},
        {"a rest of blanks is dropped", a250 + QString(50, u' '), {250}},
        {"a cut block of blanks stays", a250 + QString(130, u' '), {250, 130}},
        {"2.5 blocks round to 2, the rest follows", QString(625, u'x'), {250, 250, 125}},
        {"3.5 blocks round to 4", QString(875, u'x'), {250, 250, 250, 125}},
    };
    for (const auto &caso : casos) {
        const QStringList bloques = BatchFnc::DivideEnBloques(caso.text);
        QList<int> sizes;
        for (const QString &b : bloques)
            sizes.append(int(b.size()));
        EXPECT_EQ(sizes, caso.sizes) << caso.name;
        // The blocks joined together must be the start of the text, so nothing but the end may be
        // dropped.
        EXPECT_EQ(bloques.join(QString()), caso.text.left(bloques.join(QString()).size()))
            << caso.name;
    }

    // At most 100 blocks: the last takes characters 24,751 to the end.
    QString largo;
    // The letters repeat after 26 and 250 is no multiple of that, so neighbouring blocks differ
    // and a swap would show. The 30,000 characters would fill 120 blocks; with 100 allowed, the
    // last one holds 5,250.
    for (int i = 0; i < 30000; ++i)
        largo.append(QChar(u'a' + i % 26));
    const QStringList bloques = BatchFnc::DivideEnBloques(largo);
    ASSERT_EQ(bloques.size(), 100);
    EXPECT_EQ(bloques[99], largo.mid(24750));
    EXPECT_EQ(bloques.join(QString()), largo);
}

class BatchFncResultadosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gIddtActual = IddtB;
        m_ara.Iddt = IddtB;
        m_ara.Nart = QStringLiteral("0001");
    }

    QStringList filas(const QString &sql) { return FilasTexto(db(), sql); }

    CAraCall m_ara;
};
ZEL_DB_TEST_SUITE(BatchFncResultadosTest);

TEST_P(BatchFncResultadosTest, ResultColumnsOfTheItemRow)
{
    // The row has to exist first, because CopiaResultadosART fills an open recordset and adds no
    // row.
    db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT) VALUES (?, '0001', '0001')"),
                 {IddtB});
    m_ara.CArtPro = QStringLiteral("PRO");
    m_ara.QartValst = *Decimal::parseDot(QStringLiteral("12.3456"));
    m_ara.CArtVerif = QStringLiteral("V1");
    m_ara.CArtRegla = QStringLiteral("RG1");
    m_ara.ConvMARTFOB = *Decimal::parseDot(QStringLiteral("1000.5"));
    m_ara.Dartimponi = QStringLiteral("05/03/2004");
    m_ara.CArtNorma = QStringLiteral("N1");
    // These two come back with two decimals, halves rounded away from zero: 10.125 as 10.13 and
    // -10.125 as -10.13. QARTVALST keeps its four.
    m_ara.MArtBasImp = *Decimal::parseDot(QStringLiteral("10.125"));
    m_ara.MArtBasDiv = *Decimal::parseDot(QStringLiteral("-10.125"));
    m_ara.Martvalde = Decimal(3);
    m_ara.CArtCirvis = QStringLiteral("R");
    m_ara.LArtTXT = QStringLiteral("texto");
    m_ara.CArtSBItem = QStringLiteral("N");
    m_ara.MArtMonDsp = Decimal(7);
    m_ara.LMan = QStringLiteral("L");
    // Exactly "S" in LiqM gives "M" in CARTLMAN; a small "s" or an "N" lets the value of LMan
    // through, here "L".
    for (const auto &[liqm, lman] : {std::pair{"S", "M"}, std::pair{"s", "L"},
                                     std::pair{"N", "L"}}) {
        m_ara.LiqM = QString::fromLatin1(liqm);
        Recordset rs;
        ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = ?"),
                               {IddtB, QStringLiteral("0001")}, rs, CDataBase::Updatable));
        BatchFnc::CopiaResultadosART(m_ara, rs);
        // The copy changes the recordset alone; the query below sees the values once they are
        // written here.
        rs.updateBatch();
        EXPECT_EQ(filas(QStringLiteral(
                      "SELECT CARTPRO, QARTVALST, CARTVERIF, CARTREGLA, MARTFOBDOL, DARTIMPONI, "
                      "CARTNORMA, MARTBASIMP, MARTBASDIV, MARTVALDE, CARTCIRVIS, LARTTXT, "
                      "CARTLMAN, CARTSBITEM, MARTMONDSP FROM ART")),
                  QStringList{QStringLiteral("PRO|12.3456|V1|RG1|1000.5|05/03/2004|N1|10.13|"
                                             "-10.13|3|R|texto|%1|N|7")
                                  .arg(QLatin1String(lman))})
            << liqm;
    }
}

TEST_P(BatchFncResultadosTest, DescriptionLinesSubItemRowSuffixesAndQuotas)
{
    // The 251 characters make a block of 250 and one of 1, stored as lines numbered from "00".
    m_ara.DescZUR = QString(250, u'a') + u'b';
    ASSERT_TRUE(BatchFnc::Actualiza_DSC(m_ara));
    EXPECT_EQ(filas(QStringLiteral("SELECT CDSCLIN, LENGTH(LDSCDESC) FROM DSC")),
              (QStringList{"00|250", "01|1"}));

    // The item-level sub-item row is changed in place; an EAN code "0" is no code.
    ASSERT_TRUE(BatchFnc::Actualiza_SBT_ITEM(IddtB, "0001", "S1 S2", Value("7790001")));
    // The second call finds the row of the first, so there is still one row: "S3" takes the place
    // of "S1 S2", and the code 7790001 gives way to null.
    ASSERT_TRUE(BatchFnc::Actualiza_SBT_ITEM(IddtB, "0001", "S3", Value("0")));
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, ISBT, CSBTCODEAN, CSBTSVL FROM SBT")),
              QStringList{"0001|0000|null|S3"});

    // No SUFVAL rows: False and nothing written; then every row is copied.
    EXPECT_FALSE(BatchFnc::Actualiza_SVL(IddtB, "0001"));
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM SVL")).isEmpty());
    db().Execute(QStringLiteral("INSERT INTO SUFVAL (SUFVAL, DESCRIP) VALUES "
                                "('AA(01)', 'Marca'), ('AB(02)', NULL)"));
    // The SUFVAL rows carry no item; the copy gives them the item number, and the null description
    // arrives as an empty text.
    ASSERT_TRUE(BatchFnc::Actualiza_SVL(IddtB, "0001"));
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, CSVLSVL, LSVLSVL FROM SVL")),
              (QStringList{"0001|AA(01)|Marca", "0001|AB(02)|"}));

    // Quotas: none used leaves DCP alone; one used replaces the rows of both codes.
    db().Execute(QStringLiteral("INSERT INTO DCP (IDDT, CCUP, CCUPDESC) VALUES "
                                "(?, '', 'vacía'), (?, 'C1', 'vieja'), (?, 'C9', 'otra')"),
                 {IddtB, IddtB, IddtB});
    ASSERT_TRUE(BatchFnc::Actualiza_DCP(m_ara));
    EXPECT_EQ(filas(QStringLiteral("SELECT CCUP FROM DCP")), (QStringList{"", "C1", "C9"}));
    m_ara.CupoV = QStringLiteral("C1");
    m_ara.DescCupoV = QStringLiteral("nueva");
    // The record's other quota code is still empty, so the row with the empty code goes too and
    // none replaces it. "C9" is neither of the two codes and stays.
    ASSERT_TRUE(BatchFnc::Actualiza_DCP(m_ara));
    EXPECT_EQ(filas(QStringLiteral("SELECT CCUP, CCUPDESC FROM DCP")),
              (QStringList{"C1|nueva", "C9|otra"}));
}

TEST_P(BatchFncResultadosTest, AFailedWriterNamesItselfAndWritesNothing)
{
    db().Execute(QStringLiteral("INSERT INTO DSC (IDDT, NART, CDSCLIN, LDSCDESC) "
                                "VALUES (?, '0001', '01', 'ya')"),
                 {IddtB});
    // 600 characters make three lines, "00" to "02", and "01" is already taken. A line "00"
    // written before the clash must be undone as well, which the last query checks.
    m_ara.DescZUR = QString(600, u'a');
    try {
        BatchFnc::Actualiza_DSC(m_ara);
        ADD_FAILURE() << "line 01 exists";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - BatchFnc.Actualiza_DSC")) << e.source().toStdString();
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT CDSCLIN FROM DSC")), QStringList{"01"});
}

} // namespace
