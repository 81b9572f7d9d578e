/*
 * Checks the file that remembers, for each guarantee motive, the amount to guarantee (VALOR) and
 * how much of it lines have already taken (VALOR_AFECT). AcumulaMotivoGarantia creates the file
 * and adds amounts, ReservaMotivoGarantia and LiberaMotivoGarantia move the taken part up and
 * down, and the remaining calls round or delete it. That file is the state the calls share, so
 * each test is a sequence whose steps depend on the ones before, read back through filas() and
 * textos().
 */
#include "BPrgnMotivos.h"

#include "DbTest.h"
#include "Recordset.h"
#include "StringTable.h"

#include <QFile>

namespace motivos {

// The namespace matters: ConceptosLiqTest.cpp has a function with this name and signature, and the
// two would clash if linked into one program.
Decimal dec(const char *texto)
{
    return *Decimal::parseDot(QString::fromLatin1(texto));
}

// The rows of the memory as "CODIGO VALOR VALOR_AFECT", in file order.
QStringList filas()
{
    // Opens the file without looking for it first; the tests that expect no file ask QFile::exists
    // instead.
    Recordset rs = Recordset::openFile(BPrgn::ArchivoMotivosGarantia());
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.value(QStringLiteral("CODIGO")).toText() + u' ' +
                   rs.value(QStringLiteral("VALOR")).toDecimal().toDotString() + u' ' +
                   rs.value(QStringLiteral("VALOR_AFECT")).toDecimal().toDotString();
    return out;
}

class MotivosGarantiaTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The options are stored out of order and 10 holds 'EX', so the exemption test shows that
        // the option number decides and not the position of the row.
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('MOTGAR', 10, "
                                    "'EX'), ('MOTGAR', 1, '01')"));
        for (const auto &[numero, texto] :
             {std::pair{7021, "Global no vigente"}, std::pair{7023, "Excede lo disponible"},
              std::pair{7024, "Motivo inexistente"}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromLatin1(texto)});
    }

    // Builds what textos() gives for a numbered message: the box's title, a bar, then number and
    // text. The texts are those stored in ERR by SetUp().
    static QString error(const char *texto)
    {
        return StringTable::text(100) + QStringLiteral(" - Error|") + QString::fromLatin1(texto);
    }
    QStringList textos() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.title + u'|' + m.text;
        return out;
    }
};
ZEL_DB_TEST_SUITE(MotivosGarantiaTest);

// Both amounts end in an exact half cent after an even digit, so rounding half to even would give
// 150.12 and -10.12; 150.13 and -10.13 prove that halves go away from zero on either side.
TEST_P(MotivosGarantiaTest, AccumulatesOneRowPerMotiveAndRoundsHalfAwayFromZero)
{
    EXPECT_FALSE(QFile::exists(BPrgn::ArchivoMotivosGarantia()));
    EXPECT_TRUE(BPrgn::ArchivoMotivosGarantia().endsWith(u"/MOTMEM.LOG"));
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("01"), dec("100"));
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("02"), dec("-10.125"));
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("01"), dec("50.125"));
    // The trailing blank makes another motive here, so a caller that wants "01 " and "01" together
    // must join them before this call.
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("01 "), dec("1"));
    EXPECT_EQ(filas(), QStringList({"01 150.125 0", "02 -10.125 0", "01  1 0"}))
        << "codes compare exactly; rows keep the order of their first amount";

    BPrgn::RedondeaMotivosGarantia();
    EXPECT_EQ(filas(), QStringList({"01 150.13 0", "02 -10.13 0", "01  1 0"}));
}

TEST_P(MotivosGarantiaTest, WithoutAFileNothingIsRoundedOrDeleted)
{
    BPrgn::RedondeaMotivosGarantia();
    BPrgn::BorraMotivosGarantia();
    EXPECT_FALSE(QFile::exists(BPrgn::ArchivoMotivosGarantia()));
}

// Follows one motive of 100 through taking, refusal, release and growth; the file is read after
// each step because a refusal must leave it as it was.
TEST_P(MotivosGarantiaTest, LinesReserveAndReleaseWhatIsAvailable)
{
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("01"), dec("100"));
    ASSERT_TRUE(BPrgn::ReservaMotivoGarantia(QStringLiteral("01"), dec("60")));
    EXPECT_EQ(filas(), QStringList({"01 100 60"}));

    // 40 is left. The amount asked for is cut after its first decimal before it is compared, so
    // 40.10 counts as 40.1 and is refused, while 40.09 further down counts as 40.0 and passes.
    EXPECT_FALSE(BPrgn::ReservaMotivoGarantia(QStringLiteral("01"), dec("40.10")));
    EXPECT_EQ(textos(), QStringList({error("7023 - Excede lo disponible")}));
    EXPECT_EQ(filas(), QStringList({"01 100 60"})) << "a refused line reserves nothing";
    m_dialogs->clear();
    // The last argument refuses the line by itself: 10 would fit in the 40 that are left.
    EXPECT_FALSE(BPrgn::ReservaMotivoGarantia(QStringLiteral("01"), dec("10"), true))
        << "a global guarantee not in force";
    EXPECT_EQ(textos(), QStringList({error("7021 - Global no vigente")}));
    EXPECT_EQ(filas(), QStringList({"01 100 60"}));
    ASSERT_TRUE(BPrgn::ReservaMotivoGarantia(QStringLiteral("01"), dec("40.09")))
        << "what is left, cut after its first decimal";
    // Only the comparison uses the cut amount; the whole 40.09 is stored, so the taken part can
    // exceed the total. Releasing the same 40.09 then brings back exactly 60.
    EXPECT_EQ(filas(), QStringList({"01 100 100.09"}));

    ASSERT_TRUE(BPrgn::LiberaMotivoGarantia(QStringLiteral("01"), dec("40.09")));
    EXPECT_EQ(filas(), QStringList({"01 100 60"})) << "entering then removing changes nothing";

    // Adding to a motive also sets its taken part back to 0, so all accumulating has to come
    // before the first reservation.
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("01"), dec("5"));
    EXPECT_EQ(filas(), QStringList({"01 105 0"})) << "a grown amount is all available again";
}

// Without a file both calls give the same general message. With a file that lacks the motive they
// differ: a reservation names the missing motive, while a release still gives the general message.
TEST_P(MotivosGarantiaTest, AMissingFileOrMotiveStopsTheLine)
{
    const QString sinArchivo = QStringLiteral("ERROR|No se pudo reconstruir informacion necesaria");
    EXPECT_FALSE(BPrgn::ReservaMotivoGarantia(QStringLiteral("01"), dec("1")));
    EXPECT_FALSE(BPrgn::LiberaMotivoGarantia(QStringLiteral("01"), dec("1")));
    EXPECT_EQ(textos(), QStringList({sinArchivo, sinArchivo}));
    EXPECT_FALSE(QFile::exists(BPrgn::ArchivoMotivosGarantia())) << "no file is made";

    m_dialogs->clear();
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("01"), dec("10"));
    EXPECT_FALSE(BPrgn::ReservaMotivoGarantia(QStringLiteral("02"), dec("1")));
    EXPECT_FALSE(BPrgn::LiberaMotivoGarantia(QStringLiteral("02"), dec("1")));
    EXPECT_EQ(textos(), QStringList({error("7024 - Motivo inexistente"), sinArchivo}));
    EXPECT_EQ(filas(), QStringList({"01 10 0"}));
}

TEST_P(MotivosGarantiaTest, OnlyOptionTenOfTheMotivesIsExempt)
{
    EXPECT_TRUE(BPrgn::MotivoExentoDeMemoria(QStringLiteral("EX")));
    EXPECT_FALSE(BPrgn::MotivoExentoDeMemoria(QStringLiteral("01")));
    EXPECT_FALSE(BPrgn::MotivoExentoDeMemoria(QStringLiteral("ZZ")));
}

TEST_P(MotivosGarantiaTest, AFileThatIsNoMemoryRaises)
{
    QFile archivo(BPrgn::ArchivoMotivosGarantia());
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("no es una memoria");
    // Closing writes out what QFile has buffered, so the call below meets the bad content and not
    // an empty file.
    archivo.close();
    EXPECT_THROW(BPrgn::AcumulaMotivoGarantia(QStringLiteral("01"), dec("1")), ZelError);
    // Deleting does not depend on the content, so a damaged file can still be cleared away.
    BPrgn::BorraMotivosGarantia();
    EXPECT_FALSE(QFile::exists(BPrgn::ArchivoMotivosGarantia()));
}

} // namespace motivos
