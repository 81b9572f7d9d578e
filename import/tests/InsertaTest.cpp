#include "PasosTest.h"

#include <QDate>
#include <QFile>

namespace {

class InsertaTest : public PasosTest
{
protected:
    // The file written to disk and taken through every pass that comes before the insertion.
    Recordset verificado(const QByteArray &bytes, QString &ruta)
    {
        ruta = tempPath(QStringLiteral("D0001.TXT"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        Recordset rs;
        EXPECT_TRUE(LeeArchivo::VerificaSintaxis(ruta, rs, {}, &m_leido));
        EXPECT_TRUE(LeeArchivo::VerificaTablas(rs));
        EXPECT_TRUE(LeeArchivo::VerificaCampos(rs));
        EXPECT_TRUE(LeeArchivo::VerificaDatos(rs));
        EXPECT_TRUE(errores().isEmpty()) << errores().join(u'\n').toStdString();
        return rs;
    }
    Value uno(const QString &sql, const QList<Value> &params)
    {
        Recordset rs;
        EXPECT_TRUE(db().GetRs(sql, params, rs)) << sql.toStdString();
        return rs.eof() ? Value() : rs.value(0);
    }

    CargasDb::Huella m_leido; // what the syntax pass read of the last file written
};
ZEL_DB_TEST_SUITE(InsertaTest);

// A header with its own complementary datum and document, two packages, an item followed by an
// advantage and an item followed by a document.
const QByteArray Declaracion = "[DDT]\r\nCDDTBUR=001\r\nISTA=ic04\r\nLDDTNOMFOD=O'Brien\r\n"
                               "LDDTTXT=x'); DELETE FROM ART; --\r\nMDDTFOB=12.5\r\n"
                               "DDDTDJV=01/02/2005\r\n"
                               "[CPL]\r\nNART=0000\r\nCCPL=OBS\r\nMCPL=libre\r\n"
                               "[DVD]\r\nNART=0000\r\nCDVDDOC=FAC\r\nCDVDPRSDOC=N\r\n"
                               "LDVDREFDOC=A-1\r\n"
                               "[BUL]\r\nCBULEXT=1\r\nQBULDECLAR=2\r\n"
                               "[BUL]\r\nCBULEXT=2\r\nQBULDECLAR=3\r\n"
                               "[ART]\r\nNARTEXT=0001\r\nQARTKGRNET=2.5\r\n"
                               "[SRG]\r\nNART=0001\r\nCSRG=V1\r\n"
                               "[ART]\r\nNARTEXT=0002\r\nQARTKGRNET=1\r\n"
                               "[DVD]\r\nNART=0002\r\nCDVDDOC=CERT\r\n";

TEST_P(InsertaTest, ACleanDeclarationIsStoredWhole)
{
    QString ruta;
    Recordset rs = verificado(Declaracion, ruta);
    QString numero;
    LeeArchivo::InsertaDeclaracion(rs, numero, ruta, m_leido);
    ASSERT_EQ(numero, QStringLiteral("00001IC04000001@")) << errores().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(ruta)) << "the input goes once stored";
    EXPECT_EQ(Constantes::gIstaActual, u"IC04");

    EXPECT_EQ(filas(QStringLiteral("SELECT IDDTEXT, CDDTBUR, ISTA, LDDTNOMFOD, LDDTTXT, "
                                   "CDDTIMPEXP, ICPL, IDVD, CDDTSTUSGG, CDDTSTUBUL, CDDTSTUDEV "
                                   "FROM DDT WHERE IDDT = ?"),
                    {numero}),
              QStringList{numero + QStringLiteral("|001|ic04|O\"Brien|x\"); DELETE FROM ART; "
                                                  "--|I|") +
                          numero + u'|' + numero + QStringLiteral("|INV|INV|INV")});
    EXPECT_EQ(uno(QStringLiteral("SELECT MDDTFOB FROM DDT WHERE IDDT = ?"), {numero}).toDecimal(),
              Decimal::parseDot(QStringLiteral("12.5")).value());
    EXPECT_EQ(uno(QStringLiteral("SELECT DDDTDJV FROM DDT WHERE IDDT = ?"), {numero})
                  .toDateTime()
                  .date(),
              QDate(2005, 2, 1));
    EXPECT_EQ(uno(QStringLiteral("SELECT DDDTOFICIA FROM DDT WHERE IDDT = ?"), {numero})
                  .toDateTime()
                  .date(),
              QDate(3000, 12, 30))
        << "the operation date";

    // Each item links only the lists that follow it.
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, NARTEXT, ISRG, ICPL, IDVD, CARTETA, CARTSTUDEV "
                                   "FROM ART WHERE IDDT = ? ORDER BY NART"),
                    {numero}),
              (QStringList{QStringLiteral("0001|0001|") + numero +
                               QStringLiteral("|NULL|NULL|INV|INV"),
                           QStringLiteral("0002|0002|NULL|NULL|") + numero +
                               QStringLiteral("|INV|INV")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT QARTKGRNET FROM ART WHERE IDDT = ? AND NART = '0001'"),
                  {numero})
                  .toDecimal(),
              Decimal::parseDot(QStringLiteral("2.5")).value());
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, CCPL, MCPL FROM CPL WHERE ICPL = ?"), {numero}),
              QStringList{QStringLiteral("0000|OBS|libre")});
    // A document not presented keeps no reference; one without a reference gets an empty one.
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, CDVDDOC, LDVDREFDOC FROM DVD WHERE IDVD = ? "
                                   "ORDER BY NART"),
                    {numero}),
              (QStringList{QStringLiteral("0000|FAC|"), QStringLiteral("0002|CERT|")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, CSRG FROM SRG WHERE ISRG = ?"), {numero}),
              QStringList{QStringLiteral("0001|V1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT NBULLIG, CBULEXT FROM BUL WHERE IDDT = ? "
                                   "ORDER BY NBULLIG"),
                    {numero}),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("2|2")}));
}

// The header check numbers the package lines it accepts (the file's own numbers are dropped):
// each line is stored with that one number, on PostgreSQL too, which refuses a column named
// twice.
TEST_P(InsertaTest, PackageLinesKeepTheNumberTheHeaderCheckGave)
{
    QByteArray bytes = Declaracion;
    bytes.replace("[BUL]\r\nCBULEXT=1\r\n", "[BUL]\r\nCBULEXT=1\r\nNBULLIG=9\r\n");
    QString ruta;
    Recordset rs = verificado(bytes, ruta);
    // Blocks 4 and 5 are the packages; the second line's check found it at place 3.
    LeeArchivo::AgregaRegistro(rs, QStringLiteral("BUL"), QStringLiteral("NBULLIG"),
                               QStringLiteral("001"), 4, 0, QString(), 200);
    LeeArchivo::AgregaRegistro(rs, QStringLiteral("BUL"), QStringLiteral("NBULLIG"),
                               QStringLiteral("003"), 5, 0, QString(), 200);
    rs.updateBatch();
    QString numero;
    LeeArchivo::InsertaDeclaracion(rs, numero, ruta, m_leido);
    ASSERT_EQ(numero.size(), 16) << errores().join(u'\n').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT NBULLIG, CBULEXT FROM BUL WHERE IDDT = ? "
                                   "ORDER BY NBULLIG"),
                    {numero}),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("3|2")}));
}

TEST_P(InsertaTest, ARefusedStatementStoresNothingAndKeepsTheInput)
{
    // The same third party twice: the second row breaks the table's key.
    QString ruta;
    Recordset rs = verificado("[DDT]\r\nCDDTBUR=001\r\nISTA=IC04\r\n"
                              "[TRC]\r\nCTRCTIPDOC=80\r\nCTRCNUMDOC=1\r\n"
                              "[TRC]\r\nCTRCTIPDOC=80\r\nCTRCNUMDOC=1\r\n"
                              "[ART]\r\nQARTKGRNET=1\r\n",
                              ruta);
    QString numero = QStringLiteral("viejo");
    LeeArchivo::InsertaDeclaracion(rs, numero, ruta, m_leido);
    EXPECT_TRUE(numero.isEmpty());
    EXPECT_TRUE(QFile::exists(ruta));
    for (const char *tabla : {"DDT", "TRC", "ART"})
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))),
                  QStringList{QStringLiteral("0")})
            << tabla;
    ASSERT_EQ(errores().size(), 1);
    EXPECT_TRUE(errores()[0].startsWith(QString::fromUtf8("Inserción de la Declaración.|")));

    // The number it drew stays used.
    LeeArchivo::gRsErrores.reset();
    Recordset otro = verificado(Declaracion, ruta);
    LeeArchivo::InsertaDeclaracion(otro, numero, ruta, m_leido);
    EXPECT_EQ(numero, QStringLiteral("00001IC04000002@"));
}

// The field pass drops the file's identifier lines only where the column may not be null; the
// insertion's own keys still take the place of any the file left, on PostgreSQL (which refuses a
// column named twice) as on SQLite (which would keep the file's value).
TEST_P(InsertaTest, TheInsertionsKeysTakeThePlaceOfTheFilesLines)
{
    QString ruta;
    Recordset rs = verificado("[DDT]\r\nCDDTBUR=001\r\nISTA=IC04\r\nIDDT=X1\r\nIDDT=X2\r\n"
                              "IDDTEXT=05001IC04999999Z\r\nDDDTOFICIA=01/01/2005\r\n"
                              "DDDTOFICIA=02/01/2005\r\n[ART]\r\nQARTKGRNET=1\r\n",
                              ruta);
    QString numero;
    LeeArchivo::InsertaDeclaracion(rs, numero, ruta, m_leido);
    ASSERT_EQ(numero, QStringLiteral("00001IC04000001@")) << errores().join(u'\n').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT IDDT, IDDTEXT FROM DDT")),
              QStringList{numero + u'|' + numero});
    EXPECT_EQ(uno(QStringLiteral("SELECT DDDTOFICIA FROM DDT WHERE IDDT = ?"), {numero})
                  .toDateTime()
                  .date(),
              QDate(3000, 12, 30))
        << "the operation date, not the file's";
}

TEST_P(InsertaTest, TheStatementOfABlockBindsEveryValue)
{
    Recordset rs;
    LeeArchivo::CreaEstructura(rs);
    LeeArchivo::AgregaRegistro(rs, "DVD", "NART", "0000", 1, 0, "2", 200);
    LeeArchivo::AgregaRegistro(rs, "DVD", "QX", "12,5", 1, 0, "3", 131);
    LeeArchivo::AgregaRegistro(rs, "DVD", "QN", "", 1, 0, "4", 3);
    LeeArchivo::AgregaRegistro(rs, "DVD", "DX", "01/02/2005", 1, 0, "5", 135);
    LeeArchivo::AgregaRegistro(rs, "DVD", "LX", "a'b", 1, 0, "6", 200);
    rs.updateBatch();
    QList<int> lineas;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        lineas << rs.bookmark();
    const LeeArchivo::Insercion i = LeeArchivo::ArmaInsert(rs, lineas);
    EXPECT_EQ(i.sql, QStringLiteral("INSERT INTO DVD (NART, QX, QN, DX, LX, LDVDREFDOC) VALUES "
                                    "(?, ?, ?, ?, ?, ?)"));
    ASSERT_EQ(i.valores.size(), 6);
    EXPECT_EQ(i.valores[1].toDecimal(), Decimal::parseDot(QStringLiteral("12.5")).value());
    EXPECT_TRUE(i.valores[2].isNull()) << "an empty number is no value";
    EXPECT_EQ(i.valores[3].toDateTime().date(), QDate(2005, 2, 1));
    EXPECT_EQ(i.valores[4].toText(), QStringLiteral("a\"b"));
    EXPECT_EQ(i.valores[5].toText(), QString());

    // A name that is no identifier never reaches the statement.
    Recordset malo;
    LeeArchivo::CreaEstructura(malo);
    LeeArchivo::AgregaRegistro(malo, "DDT", "A B", "1", 1, 0, "2", 200);
    malo.updateBatch();
    malo.moveFirst();
    EXPECT_THROW(LeeArchivo::ArmaInsert(malo, {malo.bookmark()}), ZelError);
}

} // namespace
