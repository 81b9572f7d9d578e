/*
 * Checks two passes over an import file that is already in a Recordset: VerificaTablas, which
 * judges which table sections may stand where, and VerificaClaves, which looks for blocks of one
 * table with the same key. A file comes as inline bytes or from the test data, goes through the
 * syntax pass in lee or leeDato, and the Recordset that results is handed to the pass under test.
 * The passes answer with a bool and leave their error lines in gRsErrores, which belongs to
 * LeeArchivo and not to a Recordset, so the loops reset it before each case.
 */
#include "ImportTest.h"

#include <gtest/gtest.h>

namespace {

class TablasTest : public ImportTest
{
protected:
    // The file through the syntax pass, which must accept it.
    Recordset lee(const QByteArray &bytes)
    {
        Recordset rs;
        // EXPECT and not ASSERT: ASSERT returns without a value, so it cannot stand in a function
        // that returns a Recordset. A refused file marks the test as failed, and the test goes on
        // with whatever rows were read.
        EXPECT_TRUE(LeeArchivo::VerificaSintaxisBytes(bytes, rs));
        return rs;
    }
    Recordset leeDato(const char *nombre)
    {
        Recordset rs;
        EXPECT_TRUE(LeeArchivo::VerificaSintaxis(dato(nombre), rs));
        return rs;
    }
};

TEST_F(TablasTest, EachTableFaultOfTheDataFilesGivesItsErrorLine)
{
    // An error line has four fields split by tabs: code, source, text and a last one. Table faults
    // leave the last field empty, hence the tab that closes each expected line.
    const QString fuente = QString::fromUtf8("-9999\tVerificación de Tablas.\t");
    const struct
    {
        const char *archivo;
        QString linea;
    } cases[] = {
        {"SIN_DDT.TXT",
         fuente + QString::fromUtf8("La primer tabla debe ser la DDT. Linea Nº 1\t")},
        {"DOS_DDT.TXT",
         fuente + QString::fromUtf8("La tabla DDT debe existir una sola vez. Linea Nº 6\t")},
        {"SIN_ART.TXT", fuente + QStringLiteral("Falta tabla ART.\t")},
        {"BUL_EN_ITEM.TXT",
         fuente + QString::fromUtf8("La tabla BUL, no es válida en esta posición. Linea Nº 6\t")},
        {"SRG_EN_CARATULA.TXT",
         fuente + QString::fromUtf8("La tabla SRG, no es válida en esta posición. Linea Nº 4\t")},
    };
    for (const auto &c : cases) {
        LeeArchivo::gRsErrores.reset();
        Recordset rs = leeDato(c.archivo);
        EXPECT_FALSE(LeeArchivo::VerificaTablas(rs)) << c.archivo;
        // Comparing the whole list also shows that one fault gives one line, with no further
        // errors following from it.
        EXPECT_EQ(lineasErr(), QStringList(c.linea)) << c.archivo;
    }
}

TEST_F(TablasTest, WhereEachTableMayStand)
{
    // CPL and DVD may stand both before the first ART and under an item, so the full file holds
    // them twice. DCM and CCM stand before the first ART, and the same sections under an item are
    // refused.
    const struct
    {
        QByteArray bytes;
        const char *error; // empty when the tables stand as allowed
        const char *why;
    } cases[] = {
        {"[DDT]\r\nA=1\r\n[ART]\r\nN=1\r\n", "", "the least file"},
        {"[DDT]\r\nA=1\r\n[CIB]\r\nB=1\r\n[DIB]\r\nB=1\r\n[CPL]\r\nB=1\r\n[DCM]\r\nB=1\r\n"
         "[CCM]\r\nB=1\r\n[DVD]\r\nB=1\r\n[BUL]\r\nB=1\r\n[TRC]\r\nB=1\r\n[ART]\r\nN=1\r\n"
         "[CPL]\r\nB=1\r\n[DVD]\r\nB=1\r\n[SRG]\r\nB=1\r\n[DCN]\r\nB=1\r\n[SBT]\r\nB=1\r\n"
         "[DSN]\r\nB=1\r\n[RTL]\r\nB=1\r\n[AFI]\r\nB=1\r\n[CID]\r\nB=1\r\n[ART]\r\nN=2\r\n",
         "", "every table in its place"},
        {"[DDT]\r\nA=1\r\n", "Falta tabla ART.", "only the header"},
        {"[DDT]\r\nA=1\r\nB=2\r\n[DDT]\r\nC=3\r\n[ART]\r\nN=1\r\n",
         "La tabla DDT debe existir una sola vez. Linea Nº 5",
         "two DDT sections one after the other"},
        {"[DDT]\r\nA=1\r\n[ART]\r\nN=1\r\n[DDT]\r\nC=3\r\n",
         "La tabla DDT debe existir una sola vez. Linea Nº 6", "a DDT among the items"},
        {"[DDT]\r\n[CIB]\r\nA=1\r\n[ART]\r\nN=1\r\n", "La primer tabla debe ser la DDT. Linea Nº 3",
         "a DDT without fields: the CIB takes block 1"},
        {"[DDT]\r\nA=1\r\n[ART]\r\nN=1\r\n[DCM]\r\nB=1\r\n",
         "La tabla DCM, no es válida en esta posición. Linea Nº 6", "DCM only in the header"},
        {"[DDT]\r\nA=1\r\n[ART]\r\nN=1\r\n[CCM]\r\nB=1\r\n",
         "La tabla CCM, no es válida en esta posición. Linea Nº 6", "CCM only in the header"},
        {"[DDT]\r\nA=1\r\n[XYZ]\r\nB=1\r\n[ART]\r\nN=1\r\n",
         "La tabla XYZ, no es válida en esta posición. Linea Nº 4", "an unknown table"},
    };
    for (const auto &c : cases) {
        LeeArchivo::gRsErrores.reset();
        Recordset rs = lee(c.bytes);
        const QString error = QString::fromUtf8(c.error);
        EXPECT_EQ(LeeArchivo::VerificaTablas(rs), error.isEmpty()) << c.why;
        // The prefix and the closing tab are added here, so the table of cases holds the bare
        // message.
        EXPECT_EQ(lineasErr(),
                  error.isEmpty()
                      ? QStringList()
                      : QStringList(QString::fromUtf8("-9999\tVerificación de Tablas.\t") + error +
                                    u'\t'))
            << c.why;
    }
}

TEST_F(TablasTest, TheTablePassStepsOncePerRowItWalks)
{
    // One DDT row, then two of BUL, one of ART and one of CPL: the callback runs 2 + 1 + 1 = 4
    // times. Section lines are not rows.
    Recordset rs = lee("[DDT]\r\nA=1\r\n[BUL]\r\nB=1\r\nC=1\r\n[ART]\r\nN=1\r\n[CPL]\r\nD=1\r\n");
    int pasos = 0;
    EXPECT_TRUE(LeeArchivo::VerificaTablas(rs, [&] { ++pasos; }));
    EXPECT_EQ(pasos, 4) << "every row after the DDT rows";
}

TEST_F(TablasTest, TheRepeatsOfTheDataFileNameTheLaterRowsItem)
{
    Recordset rs = leeDato("REPETIDOS.TXT");
    // The tables must be in order first, so that the failure that follows comes from the keys
    // alone.
    ASSERT_TRUE(LeeArchivo::VerificaTablas(rs));
    EXPECT_FALSE(LeeArchivo::VerificaClaves(rs));
    const QString fuente = QString::fromUtf8("-9999\tVerificación de Registros.\t");
    // The last field is filled here, with the item in four digits. The parts of a key are joined
    // without a separator, which is why 1 with 23 and 12 with 3 both give 123 and count as a
    // repeat.
    EXPECT_EQ(lineasErr(),
              QStringList({
                  // code 1 with item 23 and code 12 with item 3 join to the same key
                  fuente + QStringLiteral("Existen registros repetidos en la tabla CPL\t0001"),
                  fuente + QStringLiteral("Existen registros repetidos en la tabla ART\t0003"),
              }));
}

TEST_F(TablasTest, KeysAreTheJoinedKeyColumnsOfABlockInLineOrder)
{
    const QByteArray ddt = "[DDT]\r\nA=1\r\n";
    // With CCPL=7 under items 1 and 2 the keys are 71 and 72, so both stand; without the NART
    // lines both are 7 and the second is a repeat. For DVD, F then R gives FR, but R then F gives
    // RF, so swapped lines make another key.
    const struct
    {
        QByteArray cuerpo;
        const char *tabla; // the table reported, empty when none
        const char *why;
    } cases[] = {
        {"[ART]\r\nNART=1\r\n[CPL]\r\nCCPL=7\r\nNART=1\r\n[ART]\r\nNART=2\r\n[CPL]\r\nCCPL=7\r\n"
         "NART=2\r\n",
         "", "same code under different items"},
        {"[ART]\r\nNART=1\r\n[CPL]\r\nCCPL=7\r\n[ART]\r\nNART=2\r\n[CPL]\r\nCCPL=7\r\n", "CPL",
         "same code without NART lines"},
        {"[ART]\r\nNART=1\r\n[DVD]\r\nCDVDDOC=F\r\nLDVDREFDOC=R\r\n[DVD]\r\nLDVDREFDOC=R\r\n"
         "CDVDDOC=F\r\n",
         "", "the same values in another line order"},
        {"[ART]\r\nNART=1\r\n[DVD]\r\nCDVDDOC=F\r\nLDVDREFDOC=R\r\nX=1\r\n[DVD]\r\nCDVDDOC=F\r\n"
         "LDVDREFDOC=R\r\nX=2\r\n",
         "DVD", "other columns take no part in the key"},
        {"[BUL]\r\nCBULEXT=C\r\nNBULLIG=1\r\n[BUL]\r\nCBULEXT=C\r\nNBULLIG=1\r\n[ART]\r\nNART="
         "1\r\n",
         "BUL", "package lines"},
        {"[TRC]\r\nCTRCTIPDOC=80\r\nCTRCNUMDOC=1\r\n[TRC]\r\nCTRCTIPDOC=80\r\nCTRCNUMDOC=2\r\n"
         "[ART]\r\nNART=1\r\n",
         "", "third parties with other numbers"},
        {"[ART]\r\nNART=1\r\n[SRG]\r\nCSRG=A\r\nNART=1\r\n[SRG]\r\nCSRG=A\r\nNART=1\r\n", "SRG",
         "the repeat in the last row of a table"},
        {"[ART]\r\nNART=1\r\n[DCN]\r\nNDCNART=1\r\nIDCNAPU=X\r\nNDCNARTAPU=1\r\nNDCNSBTAPU=0\r\n"
         "[DCN]\r\nNDCNART=1\r\nIDCNAPU=X\r\nNDCNARTAPU=1\r\nNDCNSBTAPU=0\r\n",
         "DCN", "cancellations"},
        {"[ART]\r\nNART=1\r\n[SBT]\r\nNART=1\r\nISBT=1\r\n[SBT]\r\nNART=1\r\nISBT=2\r\n", "",
         "other sub-items"},
        {"[ART]\r\nNART=1\r\n[DSN]\r\nLDSN=A\r\n[DSN]\r\nLDSN=A\r\n", "",
         "tables without keys are not checked"},
    };
    for (const auto &c : cases) {
        LeeArchivo::gRsErrores.reset();
        Recordset rs = lee(ddt + c.cuerpo);
        const QString tabla = QString::fromLatin1(c.tabla);
        EXPECT_EQ(LeeArchivo::VerificaClaves(rs), tabla.isEmpty()) << c.why;
        const QStringList lineas = lineasErr();
        if (tabla.isEmpty()) {
            EXPECT_TRUE(lineas.isEmpty()) << c.why;
        } else {
            // Guards lineas[0] below against an empty list; a failure here ends the whole test,
            // not just this case.
            ASSERT_EQ(lineas.size(), 1) << c.why;
            // The item number is left out of the comparison. The tab after the name makes sure the
            // table name ends there.
            EXPECT_TRUE(lineas[0].contains(QStringLiteral("en la tabla ") + tabla + u'\t'))
                << c.why << ": " << lineas[0].toStdString();
        }
    }
}

// The header check adds each package line's number after every row of the file: the number
// still joins its own block's type, so lines of one type differ by their numbers.
TEST_F(TablasTest, APackageLineNumberAddedAfterTheFileJoinsItsBlocksKey)
{
    // The DDT is block 1, so the three package lines are blocks 2 to 4 and the ART is block 5.
    const QByteArray archivo = "[DDT]\r\nA=1\r\n[BUL]\r\nCBULEXT=N\r\n[BUL]\r\nCBULEXT=N\r\n"
                               "[BUL]\r\nCBULEXT=R\r\n[ART]\r\nNART=1\r\n";
    const struct
    {
        // The first case gives the keys N001, N002 and R003, the second N001 twice, and the third
        // N001 and R001, which differ by type alone.
        const char *numeros[3]; // of blocks 2, 3 and 4
        bool repetido;
        const char *why;
    } cases[] = {
        {{"001", "002", "003"}, false, "two lines of one type and one of another"},
        {{"001", "001", "002"}, true, "the same type under the same number"},
        {{"001", "002", "001"}, false, "another type under the same number"},
    };
    for (const auto &c : cases) {
        LeeArchivo::gRsErrores.reset();
        Recordset rs = lee(archivo);
        for (int b = 2; b <= 4; ++b)
            LeeArchivo::AgregaRegistro(rs, QStringLiteral("BUL"), QStringLiteral("NBULLIG"),
                                       QLatin1String(c.numeros[b - 2]), b, 0, QString(), 200);
        rs.updateBatch();
        EXPECT_EQ(LeeArchivo::VerificaClaves(rs), !c.repetido) << c.why;
        // The item is 0000 because package lines belong to no item.
        EXPECT_EQ(lineasErr(),
                  c.repetido ? QStringList(QString::fromUtf8("-9999\tVerificación de Registros.\t"
                                                             "Existen registros repetidos en la "
                                                             "tabla BUL\t0000"))
                             : QStringList())
            << c.why;
    }
}

TEST_F(TablasTest, AnEmptyFilteredSetIsNoRepeat)
{
    Recordset rs;
    // Gives the set its columns but no rows.
    LeeArchivo::CreaEstructura(rs);
    bool encontrado = false;
    LeeArchivo::VerificaRepetidos(rs, encontrado);
    EXPECT_FALSE(encontrado);
    // Starting from true shows that an empty set does not write false either, so a caller that
    // passes one flag through several calls keeps a repeat found earlier.
    encontrado = true;
    LeeArchivo::VerificaRepetidos(rs, encontrado);
    EXPECT_TRUE(encontrado) << "the flag is left alone";
}

} // namespace
