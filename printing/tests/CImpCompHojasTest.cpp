// The complementary sheets of a whole declaration, stored as the program stores its rows and
// printed in the order of a print run, against the golden image of the sheets.
#include "CImpCompFixture.h"
#include "GoldenActual.h"
#include "GoldenFilas.h"

#include "BatchFncResultadosDb.h"
#include "CaratulaDb.h"
#include "ItemWritersDb.h"

#include <QDate>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

using Fila = ItemWritersDb::Fila;

// The macro is joined to the file name by literal concatenation, so the build has to define it as
// a quoted string.
QString goldenPath()
{
    return QStringLiteral(ZEL_PRINTING_TESTDATA "/complementarias.txt");
}

} // namespace

// Each run has two halves: guardaDeclaracion fills the tables and imprime then loads, pages and
// stores the sheets. The order matters, because the loaders read what the first half wrote.
class CImpCompHojasTest : public CImpCompTest
{
protected:
    // Two items: 0001 with eight sub-items, cancellations, catalogued data, quotas and
    // certificates; 0002 without sub-items, with locally bought inputs and a description; the
    // header's sixteen third parties, gross income and origin certification.
    void guardaDeclaracion()
    {
        const QString nombres[] = {QStringLiteral("0001"), QStringLiteral("0002")};
        ItemWritersDb::AgregaFilas(
            QStringLiteral("ART"),
            {Fila{{"IDDT", Iddt}, {"NART", nombres[0]}, {"NARTEXT", nombres[0]},
                  {"IESPNCE", "8471.30.12.000X"}, {"CARTSBITEM", "S"}, {"NARTCUPO", "Q1"},
                  {"CARTCUPO", "ACE18"}, {"LISTA", "L1"}},
             Fila{{"IDDT", Iddt}, {"NART", nombres[1]}, {"NARTEXT", nombres[1]},
                  {"IESPNCE", "3926.90.90.900Y"}, {"CARTSBITEM", "N"}}});
        // Rows are gathered over the whole loop and written in one call per table afterwards.
        QList<Fila> subitems, descripciones, rotulos;
        for (int i = 1; i <= 8; ++i) {
            const QString isbt = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            // Every sub-item prints eight lines: separator, heading, amounts, brand, product code,
            // suffix title and one line for each of the two suffixes. Eight sub-items therefore
            // make 64 lines, three more than a sheet holds. QSBTDE is zero for odd sub-items and
            // 1.5 for even ones, so both forms of the amounts line appear. Changing any field here
            // can shift the page break checked in the test.
            subitems << Fila{{"IDDT", Iddt}, {"NART", nombres[0]}, {"ISBT", isbt},
                             {"MSBTFOB", dec(1000.25 * i)}, {"QSBTUNTDCL", dec(i)},
                             {"MSBTUNITAR", dec(1000.25)}, {"QSBTDE", dec(i % 2 ? 0 : 1.5)},
                             {"LSBTMARCA", QStringLiteral("Marca %1").arg(i)},
                             {"CSBTCODEAN", QStringLiteral("77900000000%1").arg(i)},
                             {"CSBTSVL", "AA01-BB00-"}};
            // The phrase is 30 characters long with its trailing blank, so six copies give 180:
            // one full piece of 120 and a second of 60.
            descripciones << Fila{{"IDDT", Iddt}, {"NART", nombres[0]}, {"ISBT", isbt},
                                  {"NDSNBLQ", 1},
                                  {"CDSNDSC", QStringLiteral("Computadora portátil modelo %1 ")
                                                  .arg(i)
                                                  .repeated(6)}};
            rotulos << Fila{{"IDDT", Iddt}, {"NART", nombres[0]}, {"ISBT", isbt},
                            {"CRTLROT", "MODELO"}, {"CRTLVALOR", QStringLiteral("NB-%1").arg(i)}};
        }
        // Item 0002 has no sub-items, so its description is filed under sub-item number 0000.
        descripciones << Fila{{"IDDT", Iddt}, {"NART", nombres[1]}, {"ISBT", "0000"},
                              {"NDSNBLQ", 1}, {"CDSNDSC", "Partes de plástico"}};
        ItemWritersDb::AgregaFilas(QStringLiteral("SBT"), subitems);
        ItemWritersDb::AgregaFilas(QStringLiteral("DSN"), descripciones);
        ItemWritersDb::AgregaFilas(QStringLiteral("RTL"), rotulos);
        // Only AA01 gets a description. BB00, the other suffix of the sub-items, has none and so
        // covers the line for a suffix without a value.
        BatchFncResultadosDb::AgregaSVL(Iddt, nombres[0], QStringLiteral("AA01"),
                                        QStringLiteral("Nuevo"));
        // Q1 is the same code as NARTCUPO of item 0001.
        BatchFncResultadosDb::AgregaCupo(Iddt, QStringLiteral("Q1"),
                                         QStringLiteral("Cupo de máquinas de oficina"));

        // Two cancellations for item 0001: the first carries a certificate and its version, the
        // second an order number instead, so different columns of the printed row are left without
        // data.
        ItemWritersDb::AgregaFilas(
            QStringLiteral("DCN"),
            {Fila{{"IDCN", Iddt}, {"NDCNART", nombres[0]}, {"IDCNAPU", "04001EC01000123A"},
                  {"NDCNARTAPU", "0001"}, {"NDCNSBTAPU", "0001"},
                  {"IDCNESPNCE", "8471.30.12.000X"}, {"QDCNAPU", dec(4)},
                  {"IDCNCTC", "CTC0000000000001"}, {"NDCNVER", "1"}},
             Fila{{"IDCN", Iddt}, {"NDCNART", nombres[0]}, {"IDCNAPU", "04001EC01000124B"},
                  {"NDCNARTAPU", "0003"}, {"NDCNSBTAPU", "0000"},
                  {"IDCNESPNCE", "8471.30.12.000X"}, {"QDCNAPU", dec(4000.5)},
                  {"NDCNORDEN", "2"}}});
        ItemWritersDb::AgregaFilas(
            QStringLiteral("AFI"),
            {Fila{{"IDDT", Iddt}, {"NART", nombres[1]}, {"CAFIPARA", "3926.90.90.900Y"},
                  {"IAFIDOC", "05001IC04000009T"}, {"CAFICVEN", "30500001735"},
                  {"QAFICANC", dec(250)}}});
        ItemWritersDb::AgregaFilas(
            QStringLiteral("ICT"),
            {Fila{{"IDDT", Iddt}, {"NART", nombres[0]}, {"ISBT", "0001"}, {"CCTG", "MEM"},
                  {"CICT", "16 GB"}},
             Fila{{"IDDT", Iddt}, {"NART", nombres[0]}, {"ISBT", "0002"}, {"CCTG", "MEM"},
                  {"CICT", "32 GB"}}});
        // The certificate number repeats the one in the first cancellation above.
        ItemWritersDb::AgregaFilas(
            QStringLiteral("CID"),
            {Fila{{"IDDT", Iddt}, {"NART", nombres[0]}, {"IETI", "CTC0000000000001"},
                  {"NETIVER", 1}, {"NIIMORDEN", 1}}});
        ItemWritersDb::AgregaFilas(
            QStringLiteral("MMC"),
            {Fila{{"IDDT", Iddt}, {"NART", nombres[1]}, {"MARCA", "CCPAC"}, {"VALOR", dec(1)}}});
        ItemWritersDb::AgregaFilas(
            QStringLiteral("DCM"),
            {Fila{{"IDDT", Iddt}, {"NART", nombres[1]}, {"CIDCM", "04001EC01000555W"},
                  {"CDCMNART", "0001"}, {"CDCMPAYPAC", "203"}, {"CDCMUNTEST", "07"},
                  {"QDCMUNTEST", dec(30)}}});
        // MCCM is given as text with a decimal comma, unlike the amounts built with dec().
        ItemWritersDb::AgregaFilas(
            QStringLiteral("CCM"),
            {Fila{{"IDDT", Iddt}, {"NART", nombres[1]}, {"CCCM", "EXP-0001"},
                  {"MCCM", "980,4"}, {"CCCMNART", "0001"}}});
        // CPTRNAT matches the CDCMPAYPAC of the certificate stored above, 203.
        ItemWritersDb::AgregaFilas(
            QStringLiteral("PTR"),
            {Fila{{"CTPT", "PAYMRC"}, {"APTR", 1}, {"CPTRNAT", "203"}, {"LPTRORI", "BRASIL"}}});

        ItemWritersDb::AgregaFilas(QStringLiteral("CIB"),
                                   {Fila{{"IDDT", Iddt}, {"CCIBEXENTO", "N"},
                                         {"CCIBINSCON", "S"}, {"CCIBNUMINS", "901-000001-2"}}});
        // These rows are tied by their codes: 901 joins JRD to DIB, and T01 joins JRD to LIT. The
        // dates of the JRD row span the operation date set by the fixture.
        ItemWritersDb::AgregaFilas(QStringLiteral("JRD"),
                                   {Fila{{"CJRD", "901"}, {"DJRDEFF", Value(QDate(2000, 1, 1))},
                                         {"DJRDFIN", Value(QDate(3000, 1, 1))}, {"CJRDTAX", "T01"},
                                         {"LJRD", "Buenos Aires"}}});
        ItemWritersDb::AgregaFilas(QStringLiteral("DIB"),
                                   {Fila{{"IDDT", Iddt}, {"CDIBJURIS", "901"},
                                         {"QDIBCOEFIC", dec(1)}, {"CDIBVEN", "S"}}});
        ItemWritersDb::AgregaFilas(QStringLiteral("LIT"),
                                   {Fila{{"ILIQ", Iddt}, {"CLITTAX", "T01"}, {"CLITTYP", "1"},
                                         {"MLIT", dec(3150.75)}}});

        CaratulaDb::Cabecera cabecera;
        cabecera.iddt = Iddt;
        // Third parties print five opening lines, four lines each and one closing line. Sixteen of
        // them give 5 + 64 + 1 = 70 lines, enough to pass the 61 of one sheet. The padded number
        // keeps every document the same length, from 2030000001 to 2030000016.
        for (int i = 1; i <= 16; ++i)
            cabecera.terceros << CaratulaDb::Tercero{
                QStringLiteral("80"), QStringLiteral("2030000%1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("Tercero %1 SA").arg(i), QStringLiteral("Calle %1").arg(i)};
        CaratulaDb::ActualizaTerceros(cabecera);
    }

    // The loaders in the order of a print run, after a declaration sheet and two item sheets.
    qint32 imprime()
    {
        // Has to come before the item cancellations, because lines are kept in the order they are
        // added and this one opens the section.
        comp().CargarIdal(Iddt, QStringLiteral("04001EC01000100K"));
        const std::pair<QString, QString> items[] = {{QStringLiteral("0001"), QStringLiteral("L1")},
                                                     {QStringLiteral("0002"), QString()}};
        // Both items add to the same sections, so 0001 stands before 0002 within each section.
        // Item 0002 has no list and passes an empty string.
        for (const auto &[nart, lista] : items) {
            comp().CargarCancelaciones(Iddt, nart, nart);
            comp().CargarSubItems(Iddt, nart);
            comp().CargarCodProd(Iddt, nart);
            comp().CargarCupos(Iddt, nart, lista);
            comp().CargarCTC(Iddt, nart);
            comp().CargarDescripciones(Iddt, nart);
        }
        comp().CargarTerceros(Iddt);
        comp().CargarIBrutos(Iddt);
        comp().CargarPACORI(Iddt);
        // Sheets 1 to 3 are taken, so the first complementary sheet is 4. GuardarDatos moves this
        // variable on to the last sheet it used.
        qint32 hoja = 3;
        comp().GuardarDatos(hoja);
        // Must follow GuardarDatos, since it needs the final sheet number. The footer goes on the
        // sheets after 3, up to and including hoja.
        comp().CargarPie(QStringLiteral("OFICIALIZADA 15/03/2005"), hoja, 3);
        return hoja;
    }
};

TEST_P(CImpCompHojasTest, EveryComplementarySheetMatchesTheGoldenImage)
{
    guardaDeclaracion();
    const qint32 ultima = imprime();
    const QStringList filas = filasImp();
    const QStringList golden = GoldenFilas::lee(goldenPath());
    QString actual;
    // The printed rows are written out only on a mismatch, which leaves a file to compare with the
    // golden one. When the lists agree, actual stays empty and the message is not shown.
    if (filas != golden) {
        actual = GoldenActual::ruta(QStringLiteral("complementarias.txt"));
        GoldenFilas::escribe(actual, filas);
    }
    EXPECT_EQ(filas, golden) << "the rows printed are in " << actual.toStdString();

    // Sub-items and third parties each overflow their first sheet.
    EXPECT_EQ(comp().CancelacionesDesde(), 4);
    // The 64 sub-item lines take sheets 5 and 6, and the 70 third-party lines take 7 and 8.
    EXPECT_EQ(comp().SubitemsDesde(), 5);
    EXPECT_EQ(comp().SubitemsHasta(), 6);
    EXPECT_EQ(comp().TercerosDesde(), 7);
    EXPECT_EQ(comp().TercerosHasta(), 8);
    // PACORI is the last section on paper, so its end is the sheet number that GuardarDatos
    // returned.
    EXPECT_EQ(comp().PACORIHasta(), ultima);
    // Line 61 of a sheet, then the first line of the next one.
    for (const auto &[linea61, siguiente] :
         {std::pair{QStringLiteral("5 c65 Código de Producto:  779000000008"),
                    QStringLiteral("6 c5 Sufijos de valor:")},
          std::pair{QStringLiteral("7 c65 ") + QString(58, u'-'),
                    QStringLiteral("8 c5 Documento:  80  2030000015")}}) {
        const qsizetype i = filas.indexOf(linea61);
        ASSERT_GE(i, 0) << linea61.toStdString();
        // The footer of the full sheet sorts between them.
        EXPECT_EQ(filas.value(i + 2), siguiente);
    }
}

ZEL_DB_TEST_SUITE(CImpCompHojasTest);
