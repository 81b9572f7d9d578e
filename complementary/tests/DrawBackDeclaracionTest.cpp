#include "DrawBack.h"
#include "DrawBackDeclaracion.h"
#include "DrawBackGraba.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ValidaFixture.h"
#include "ZelError.h"

#include <tuple>

namespace {

const QString Iddt = QStringLiteral("26001EC03000001X");

// Destination types by drawback code (ESN option 2 "N", option 3 "O") at the operation date
// 15/03/2026: EC01 and IC04 have option 2, EC03 option 3, IC05 neither, and IT14 only from a
// later date.
class DrawBackDeclaracionTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({410, 9151});
        ptr("ESN", 2, "N");
        ptr("ESN", 3, "O");
        ptr("DRAWBK", 1, "V", "DBK"); // the advantage code is the long text
        ptr("TRADBK", 2, "T2");
        ptr("PAGORE", 1, "P1");
        ptr("CODTAX", 31, "630");
        ptr("CODTAX", 115, "632");
        ptr("ETADBK", 1, "P");
        for (const auto &[ista, dbk, desde] :
             {std::tuple{"EC01", "N", "2020-01-01"}, std::tuple{"IC04", "N", "2020-01-01"},
              std::tuple{"EC03", "O", "2020-01-01"}, std::tuple{"IC05", "S", "2020-01-01"},
              std::tuple{"IT14", "N", "2026-03-16"}})
            exec(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTADBK) VALUES "
                                "(?, ?, ?, ?)"),
                 {QString::fromLatin1(ista),
                  QDateTime(QDate::fromString(QString::fromLatin1(desde), Qt::ISODate), QTime()),
                  QDateTime(QDate(2100, 1, 1), QTime()), QString::fromLatin1(dbk)});
        exec(QStringLiteral("INSERT INTO DDT (IDDT) VALUES (?)"), {Iddt});
    }

    void dbk(const char *nart, const char *apu, const char *tax, const char *monto)
    {
        exec(QStringLiteral("INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKNCM, "
                            "CDBKTAX, MDBKTAX) VALUES (?, ?, ?, 1, 1, '3901.10.00', ?, ?)"),
             {Iddt, QString::fromLatin1(nart), QString::fromLatin1(apu), QString::fromLatin1(tax),
              *Decimal::parseDot(QString::fromLatin1(monto))});
    }

    void cancela(const char *apu)
    {
        exec(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU) "
                            "VALUES (?, '0001', ?, '0001', '0001')"),
             {Iddt, QString::fromLatin1(apu)});
    }

    bool graba(const char *subregimen, QString &msg)
    {
        Constantes::gIstaActual = QLatin1String(subregimen);
        msg = QStringLiteral("antes");
        return BCompartido::GrabaDrawBack(Iddt, msg);
    }

    // CDDTDWB, DDDTDWB as dd/mm/yyyy, CDDTPAGDWB; "-" for NULL.
    QStringList columnas()
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT CDDTDWB, DDDTDWB, CDDTPAGDWB FROM DDT WHERE IDDT = ?"),
                   {Iddt}, rs);
        QStringList c;
        for (int i = 0; i < 3; ++i)
            c << (rs.value(i).isNull() ? QStringLiteral("-") : rs.value(i).toText().left(10));
        return c;
    }

    // The header-level DBK rows as "tax=amount", and the CDB row.
    QStringList cabecera()
    {
        Recordset rs;
        QStringList filas;
        if (db().GetRs(QStringLiteral("SELECT CDBKTAX, MDBKTAX, IDBKAPU, NDBKARTI, CDBKNCM, DDBKREG "
                                      "FROM DBK WHERE IDBK = ? AND NDBKARTE = '0000' "
                                      "ORDER BY CDBKTAX"),
                       {Iddt}, rs)) {
            for (; !rs.eof(); rs.moveNext()) {
                EXPECT_EQ(rs.value(2).toText(), u"0");
                EXPECT_EQ(rs.value(3).toInt(), 0);
                EXPECT_EQ(rs.value(4).toText(), u"0");
                EXPECT_EQ(rs.value(5).toText().left(10), u"15/03/2026");
                filas << rs.value(0).toText() + u'=' + rs.value(1).toDecimal().format(2);
            }
        }
        if (db().GetRs(QStringLiteral("SELECT ICDB, CCDBRESOL, DCDBCRE, MCDB, CCDBETA FROM CDB"), {},
                       rs)) {
            for (; !rs.eof(); rs.moveNext())
                filas << QStringLiteral("CDB %1 %2 %3 %4 %5")
                             .arg(rs.value(0).toText(),
                                  rs.value(1).isNull() ? QStringLiteral("-") : rs.value(1).toText(),
                                  rs.value(2).toText().left(10), rs.value(3).toDecimal().format(2),
                                  rs.value(4).toText());
        }
        return filas;
    }
};
ZEL_DB_TEST_SUITE(DrawBackDeclaracionTest);

// A subregime of drawback option 2 marks the declaration when it claims the drawback
// advantage on any item, and clears the mark once it no longer does.
TEST_P(DrawBackDeclaracionTest, OwnDrawbackFollowsTheAdvantage)
{
    exec(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, '0002', 'DBK')"), {Iddt});
    QString msg;
    EXPECT_TRUE(graba("EC01", msg));
    EXPECT_EQ(msg, u"");
    EXPECT_EQ(columnas(), (QStringList{"T2", "15/03/2026", "-"}));

    exec(QStringLiteral("DELETE FROM SRG"));
    EXPECT_TRUE(graba("EC01", msg));
    EXPECT_EQ(columnas(), (QStringList{"-", "-", "-"}));
    EXPECT_TRUE(cabecera().isEmpty());
}

// Without a subregime option that calls for drawback every column is cleared: an advantage in
// a subregime without option 2, a subregime whose STA row is not valid yet, one without STA.
TEST_P(DrawBackDeclaracionTest, OtherSubregimesClearTheColumns)
{
    exec(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, '0001', 'DBK')"), {Iddt});
    for (const char *subregimen : {"IC05", "IT14", "ZZ99"}) {
        SCOPED_TRACE(subregimen);
        exec(QStringLiteral("UPDATE DDT SET CDDTDWB = 'T2', DDDTDWB = ?, CDDTPAGDWB = 'P1'"),
             {QDateTime(QDate(2026, 1, 1), QTime())});
        QString msg;
        EXPECT_TRUE(graba(subregimen, msg));
        EXPECT_EQ(msg, u"");
        EXPECT_EQ(columnas(), (QStringList{"-", "-", "-"}));
    }
}

// Option 3 takes the drawback from the cancelled declarations: the first one whose subregime
// has option 2 rebuilds the header rows from the item rows, and the summary.
TEST_P(DrawBackDeclaracionTest, DrawbackFromTheCancelledDeclarations)
{
    cancela("24001IC05000101S"); // neither option
    cancela("24001IC04000101S"); // option 2
    dbk("0001", "24001IC04000101S", "630", "12.34");
    dbk("0002", "24001IC04000101S", "630", "0.5");
    dbk("0001", "24001IC04000101S", "631", "100");
    // An earlier header row of a code no longer returned goes too.
    dbk("0000", "0", "999", "7");
    QString msg;
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_TRUE(graba("EC03", msg));
        EXPECT_EQ(msg, u"");
        EXPECT_EQ(columnas(), (QStringList{"-", "-", "P1"}));
        EXPECT_EQ(cabecera(), (QStringList{QStringLiteral("630=") + Decimal(*Decimal::parseDot(
                                                                         QStringLiteral("12.84")))
                                                                         .format(2),
                                           QStringLiteral("632=") + Decimal().format(2),
                                           QStringLiteral("CDB %1 - 15/03/2026 %2 P")
                                               .arg(Iddt, Decimal(*Decimal::parseDot(
                                                              QStringLiteral("12.84")))
                                                              .format(2))}));
    }
}

// Option 3 with no cancelled declaration that qualifies is message 9151; the header rows and
// the summary of an earlier call stay.
TEST_P(DrawBackDeclaracionTest, NoQualifyingCancellationIs9151)
{
    QString msg;
    exec(QStringLiteral("UPDATE DDT SET CDDTPAGDWB = 'P1'"));
    EXPECT_FALSE(graba("EC03", msg));
    EXPECT_EQ(msg, mensaje(9151));
    EXPECT_EQ(columnas(), (QStringList{"-", "-", "-"}));

    cancela("24001IC04000101S");
    dbk("0001", "24001IC04000101S", "630", "10");
    ASSERT_TRUE(graba("EC03", msg));
    const QStringList antes = cabecera();
    ASSERT_EQ(antes.size(), 3);

    exec(QStringLiteral("DELETE FROM DCN"));
    cancela("24001IC05000101S");
    cancela("24001EC03000101S");
    EXPECT_FALSE(graba("EC03", msg));
    EXPECT_EQ(msg, mensaje(9151));
    EXPECT_EQ(cabecera(), antes);
    EXPECT_EQ(columnas(), (QStringList{"-", "-", "-"}));
}

// A failure inside the rebuild is raised with the procedures' names and undoes the rebuild.
TEST_P(DrawBackDeclaracionTest, FailedRebuildLeavesTheEarlierRows)
{
    cancela("24001IC04000101S");
    dbk("0001", "24001IC04000101S", "630", "10");
    QString msg;
    ASSERT_TRUE(graba("EC03", msg));
    const QStringList antes = cabecera();
    // Neither tax code known: the second header row clashes with the first.
    exec(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'CODTAX'"));
    dbk("0002", "24001IC04000101S", "630", "5");
    try {
        graba("EC03", msg);
        FAIL() << "the clash was not raised";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - BCompartido.InsertoDBK - BCompartido.GrabaDrawBack"))
            << e.source().toStdString();
    }
    EXPECT_EQ(msg, u"");
    EXPECT_EQ(cabecera(), antes);
    EXPECT_FALSE(db().inTransaction());
}

// The drawback code of a subregime, and message 410 for one without a valid STA row in both
// message modes; a cancelled number of another system is never a drawback line.
TEST_P(DrawBackDeclaracionTest, DrawbackCodeOfASubregime)
{
    QString codigo = QStringLiteral("sin leer");
    QString msg;
    EXPECT_TRUE(DrawBack::ObtieneCstaDbk(QStringLiteral("EC03"), codigo, msg));
    EXPECT_EQ(codigo, u"O");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    codigo = QStringLiteral("sin leer");
    for (const QString &modo : {QString(), QStringLiteral("0")}) {
        m_dialogs->clear();
        msg = modo;
        EXPECT_FALSE(DrawBack::ObtieneCstaDbk(QStringLiteral("IT14"), codigo, msg));
        EXPECT_EQ(codigo, u"sin leer");
        if (modo.isEmpty()) {
            ASSERT_EQ(m_dialogs->messages().size(), 1);
            EXPECT_EQ(m_dialogs->messages()[0].text, mensaje(410));
        } else {
            EXPECT_EQ(msg, u"410");
            EXPECT_TRUE(m_dialogs->messages().isEmpty());
        }
    }

    msg = QStringLiteral("0");
    EXPECT_TRUE(DrawBack::EsCancelDbk(QStringLiteral("O"), QStringLiteral("24001IC04000101S"), 0, msg));
    EXPECT_FALSE(DrawBack::EsCancelDbk(QStringLiteral("O"), QStringLiteral("24001EC03000101S"), 0, msg));
    EXPECT_FALSE(DrawBack::EsCancelDbk(QStringLiteral("N"), QStringLiteral("24001IC04000101S"), 0, msg));
    EXPECT_FALSE(DrawBack::EsCancelDbk(QStringLiteral("O"), QStringLiteral("24001IT14000101S"), 1, msg));
    EXPECT_EQ(msg, u"0") << "STA is not read for a number of another system";
}

// A cancellation line's detail row holds each argument in its own column: the two amounts,
// the two quantities and the two positions never trade places, and the open declaration is
// marked only when asked.
TEST_P(DrawBackDeclaracionTest, DetailRowKeepsEachValueInItsColumn)
{
    const auto dec = [](const char *t) { return *Decimal::parseDot(QString::fromLatin1(t)); };
    Constantes::gIddtActual = QStringLiteral("26001EC03000009Z");
    ASSERT_TRUE(DrawBack::GrabaTDB(Iddt, QStringLiteral("0001"), QStringLiteral("24001IC04000101S"),
                                   QStringLiteral("24001IC04000101"), 3, 2,
                                   QStringLiteral("3901.10.00.123"), dec("2.5"), dec("10.25"),
                                   dec("7.75"), QStringLiteral("07"), dec("12.5"),
                                   QStringLiteral("8471.30.12.999"), true));
    ASSERT_TRUE(DrawBack::GrabaTDB(Iddt, QStringLiteral("0002"), QStringLiteral("24001IC04000101S"),
                                   QStringLiteral("24001IC04000101"), 4, 0, QString(), dec("1"),
                                   dec("0"), dec("3"), QString(), dec("1"), QString(), false));
    const struct
    {
        const char *columna;
        const char *primera, *segunda; // as text; "-" for NULL
    } columnas[] = {
        {"ITDBEXTE", "26001EC03000009Z", "-"},
        {"ITDBEXTI", "24001IC04000101S", "24001IC04000101S"},
        {"ITDBIDDTI", "24001IC04000101", "24001IC04000101"},
        {"NTDBARTI", "3", "4"},
        {"NTDBSBTI", "2", "0"},
        {"CTDBNCM", "3901.10.00", "-"},
        {"QTDB", "2.500", "1.000"},
        {"MTDBDER", "10.25", "0.00"},
        {"MTDBEST", "7.75", "3.00"},
        {"CTDBETA", "P", "P"},
        {"CTDBUMME", "07", "-"},
        {"QTDBDCLE", "12.500", "1.000"},
        {"CTDBPOSE", "8471.30.12", "-"},
    };
    for (const auto &c : columnas) {
        Recordset rs;
        ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT %1 FROM TDB WHERE ITDBIDDTE = ? "
                                              "ORDER BY NTDBARTE")
                                   .arg(QLatin1String(c.columna)),
                               {Iddt}, rs));
        QStringList leidos;
        for (; !rs.eof(); rs.moveNext()) {
            const Value v = rs.value(0);
            leidos << (v.isNull()                  ? QStringLiteral("-")
                       : c.columna[0] == 'Q'       ? v.toDecimal().toDotString(3)
                       : c.columna[0] == 'M'       ? v.toDecimal().toDotString(2)
                                                   : v.toText());
        }
        EXPECT_EQ(leidos, (QStringList{QString::fromLatin1(c.primera),
                                       QString::fromLatin1(c.segunda)}))
            << c.columna;
    }
}

} // namespace
