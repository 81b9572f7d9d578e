#include "PacOriFixture.h"

#include "Globals.h"
#include "MenuFncPacOri.h"
#include "ZelError.h"

namespace {

using PacOriDbTest = PacOriFixture;
ZEL_DB_TEST_SUITE(PacOriDbTest);

QStringList textos(const PacOriDb::Filas &filas)
{
    QStringList t;
    for (const QStringList &f : filas)
        t << f.join(u'|');
    return t;
}

// The lists show assigned rows first, then the rows not assigned; a row of an item the
// declaration no longer has is not shown and is gone after the next store.
TEST_P(PacOriDbTest, ListsLoadAssignedRowsFirst)
{
    for (const auto &[nart, codigo] : {std::pair{"0000", "FAC"}, std::pair{"0002", "CO"},
                                       std::pair{"0009", "FAC"}})
        exec(QStringLiteral("INSERT INTO CCM (IDDT, NART, CCCM, MCCM, DESARROLLO, CCCMNART) "
                            "VALUES (?, ?, ?, '101', 1, '12')"),
             {Iddt, QString::fromLatin1(nart), QString::fromLatin1(codigo)});
    exec(QStringLiteral("INSERT INTO DCM (IDDT, NART, CIDCM, CDCMNART, CDCMPAYPAC, DESARROLLO, "
                        "CDCMUNTEST, QDCMUNTEST) VALUES (?, '0000', '25001EC01000123A', '1', "
                        "'200', 1, '07', 1234.5)"),
         {Iddt});
    exec(QStringLiteral("INSERT INTO DCM (IDDT, NART, CIDCM, CDCMNART, CDCMPAYPAC, DESARROLLO, "
                        "CDCMUNTEST, QDCMUNTEST) VALUES (?, '0001', '25001EC01000124B', '2', "
                        "'225', 1, '07', 765.5)"),
         {Iddt});

    EXPECT_EQ(textos(PacOriDb::CargaCCM(Iddt)),
              (QStringList{u"0002|CO|101|12"_qs, u"0000|FAC|101|12"_qs}));
    EXPECT_EQ(textos(PacOriDb::CargaDCM(Iddt)),
              (QStringList{u"0001|25001EC01000124B|2|225|07|765,5"_qs,
                           u"0000|25001EC01000123A|1|200|07|1234,5"_qs}));

    PacOriDb::GrabaCCM(Iddt, PacOriDb::CargaCCM(Iddt).mid(0, 1));
    EXPECT_EQ(ccm(), QStringList{u"0002|CO|101|1|12"_qs});
    PacOriDb::GrabaCCM(Iddt, {});
    EXPECT_TRUE(ccm().isEmpty());
}

// A line's development is 2 when its item carries one of the ROM marks CCROMCO, CCROMIZ or
// CCROMEX with value 1; the quantity is read as the list shows it, grouping points and all.
TEST_P(PacOriDbTest, StoredLinesTakeTheirDevelopmentAndQuantity)
{
    marca("0001", "CCROMIZ", 1);
    marca("0002", "CCROMIZ", 0);
    marca("0003", "CCPACAP", 1);
    PacOriDb::GrabaDCM(Iddt, filas({"0001|D1|1|200|07|1.234,50", "2|D2|1|200|01|12,5",
                                    "0003|D3|1|200|07|", "0003|D3|1|200|07|abc"}));
    EXPECT_EQ(dcm(), (QStringList{u"0001|D1|1|200|2|07|1234.5"_qs, u"0002|D2|1|200|1|01|12.5"_qs,
                                  u"0003|D3|1|200|1|07|0"_qs, u"0003|D3|1|200|1|07|0"_qs}));
}

// A store that fails leaves the rows it would have replaced.
TEST_P(PacOriDbTest, AFailedStoreKeepsTheEarlierRows)
{
    PacOriDb::GrabaDCM(Iddt, filas({"0001|D1|1|225|07|2000"}));
    PacOriDb::GrabaCCM(Iddt, filas({"0001|FAC|5|1"}));
    try {
        PacOriDb::GrabaDCM(Iddt, filas({"0002|D2|1|200|01|10", "0007|D3|1|200|01|1"}));
        FAIL() << "an item the declaration lacks cannot be stored";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - FPacOri.GrabarDCM")) << e.source().toStdString();
    }
    EXPECT_THROW(PacOriDb::GrabaCCM(Iddt, filas({"0009|FAC|5|1"})), ZelError);
    EXPECT_EQ(dcm(), QStringList{u"0001|D1|1|225|1|07|2000"_qs});
    EXPECT_EQ(ccm(), QStringList{u"0001|FAC|5|1|1"_qs});
}

// Two ROM marks of one item give two CCROM rows (the table takes rows, not keys).
TEST_P(PacOriDbTest, MarksOfOneObjectGiveOneRowEach)
{
    marca("0002", "CCROMIZ", 1);
    marca("0002", "CCROMCO", 0);
    marca("0001", "CCPACAP", Value::null());
    marca("0001", "DOCEX", 1);
    MenuFnc::GrabarMMC();
    QStringList filas = mmc();
    filas.sort();
    EXPECT_EQ(filas, (QStringList{u"0001|CCPAC|null|1"_qs, u"0002|CCROM|0|2"_qs,
                                  u"0002|CCROM|1|2"_qs}));
}

// The picker: kind 1 offers the items with "DOCEX" whatever its value; kind 2 one row per
// MRCMER mark of value 1 other than national code EE (RC included).
TEST_P(PacOriDbTest, ThePickerOffersTheItemsOfTheCallingTab)
{
    marca("0001", "DOCEX", 0);
    marca("0003", "DOCEX", 1);
    marca("0001", "CCPACAP", 1);
    marca("0001", "CCROMIZ", 1);
    marca("0002", "CCPACEE", 1);
    marca("0003", "CCROMRC", 1);
    marca("0002", "CCROMCO", 0);
    EXPECT_EQ(textos(PacOriDb::ItemsAsignables(Iddt, 1)),
              (QStringList{u"0001|0101.21.00.1001"_qs, u"0003|0101.21.00.1003"_qs}));
    EXPECT_EQ(textos(PacOriDb::ItemsAsignables(Iddt, 2)),
              (QStringList{u"0001|0101.21.00.1001"_qs, u"0001|0101.21.00.1001"_qs,
                           u"0003|0101.21.00.1003"_qs}));
}

} // namespace
