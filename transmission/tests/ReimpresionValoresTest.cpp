// The blocks of the retrieval replies as their readers store them: the value of every kind of
// cell, the cells skipped, the per-item replacement, a block out of order.
#include "Reimpresion.h"
#include "ReimpresionBloques.h"

#include "DbTest.h"
#include "FilasTexto.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

using FilasReply = QList<QStringList>;

// Holds the two ends of the trip that the tests check: bloque() builds the grid a reader consumes,
// and filas() reads back what that reader left in the table. The reader runs in between, called by
// the test itself with its own row cursor.
class ReimpresionValoresTest : public DbTest
{
protected:
    // A grid holding one block of the table with these data rows, from row 0.
    static MensajeSrv bloque(const QString &tabla, const FilasReply &filas)
    {
        MensajeSrv grid;
        int fila = 0;
        // The table's name takes row 0 and the increment moves on to row 1, where the data starts.
        // With no data rows the grid is just the two name rows, 0 and 1.
        grid.PoneCelda(fila++, 0, tabla);
        for (const QStringList &celdas : filas) {
            // A cell's column is its position in the list, so a cell that the reader skips still
            // needs a filler in the case, or the later ones would shift left. The loop goes by
            // each row's own length, since blocks differ in width.
            for (int c = 0; c < celdas.size(); ++c)
                grid.PoneCelda(fila, c, celdas[c]);
            ++fila;
        }
        // After the loop fila is one past the last data row, so the closing name lands at row n +
        // 1 for n data rows.
        grid.PoneCelda(fila, 0, tabla);
        return grid;
    }

    // One text per row, its columns joined by "|". A Null reads as "null" and an empty text as
    // nothing between the bars, which is how the cases tell the two apart. The comparisons count
    // on the rows coming back sorted as whole texts.
    QStringList filas(const QString &sql) { return FilasLeidas(db(), sql); }
};
ZEL_DB_TEST_SUITE(ReimpresionValoresTest);

// One block and what it must leave in its table. The cells of filas follow the order of the reply,
// while those of esperado follow the column list of consulta, so the two can differ in number and
// order.
struct CasoBloque
{
    const char *por;
    // Used both as the name written around the block and as the name handed to LeeBloque, so in
    // these cases they always agree.
    const char *tabla;
    FilasReply filas;
    const char *consulta;
    // May be listed in any order: the test sorts a copy before comparing.
    QStringList esperado;
};

// Sends each block through LeeBloque, which is given the table's name, and then compares the whole
// content of the table. Checking stored rows rather than return values is what shows a cell that
// landed in the wrong column or an empty text stored as Null.
TEST_P(ReimpresionValoresTest, EveryKindOfCellIsStoredAsItsBlockSays)
{
    // The same empty cell ends differently by column, so copy no rule from one block to another.
    // In LIT, "x" and "" in amount columns both become Null, yet the empty CLITMOT stays an empty
    // text. An empty item is 0000 in RGD and DVD but stays empty in LMSG. An empty sub-item is
    // 0000 in RTL and stays empty in SBT. A "*" is Null as a value in MRK and is kept as text in
    // RGD. Long numbers differ too: 12345 is cut to 2345 as an item in ARL and MRK, but kept whole
    // as a sub-item in SBT.
    const CasoBloque casos[] = {
        // Settlement.
        {"a tax line's amounts and due date; a date that does not exist is Null", "LIT",
         {{"I1", "010", "PAG", "100.5", "0", "", "M", "05/03/2024"},
          {"I1", "011", "PAG", "-0.5", "x", "", "", "31/02/2024"}},
         "SELECT ILIQ, CLITTAX, CLITTYP, MLIT, MLITBOC, MLITSAL, CLITMOT, DLITVEN FROM LIT",
         {"I1|010|PAG|100.5|0|null|M|05/03/2024", "I1|011|PAG|-0.5|null|null||null"}},
        {"a payment line carries the paid amount after the concept's", "LPP",
         {{"D1", "CTA", "EF", "B1", "1.5", "2.5", "2024"}},
         "SELECT IDDT, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPCON, MLPPIMPPAG, CLPPEXE FROM LPP",
         {"D1|CTA|EF|B1|1.5|2.5|2024"}},
        {"a guarantee line", "LGP", {{"D1", "G1", "MOT", "10"}},
         "SELECT IDDT, CLGPGAR, CLGPMOT, MLGPIMPGAR FROM LGP", {"D1|G1|MOT|10"}},
        {"a fiscal credit line", "LCF", {{"D1", "L1", "DGI", "010", "1.25", ""}},
         "SELECT IDDT, ILCF, CLCFDGI, CLCFTAX, MLCFIMPPAG, MLCFIMPCON FROM LCF",
         {"D1|L1|DGI|010|1.25|null"}},
        {"an application line with its guarantee code", "APT",
         {{"I1", "C1", "7", "010", "PAG", "", "F", "SF", "P1", "DOL", "1234.5", "D", "02/04/2024",
           "N", "G"}},
         "SELECT ILIQ, CAPTCOM, NAPTCOM, CAPTTAX, CAPTTIP, CAPTMOT, CAPTFDO, CAPTSFD, IAPTPAG, "
         "CAPTMON, MAPTPAG, CAPTDEB, DAPTDEB, BAPTMIG, CAPTGTIA FROM APT",
         {"I1|C1|7|010|PAG||F|SF|P1|DOL|1234.5|D|02/04/2024|N|G"}},
        {"an application with its two dates", "APL",
         {{"I1", "C1", "7", "18/03/2024", "M", "O", "S", "", "N", "N"}},
         "SELECT ILIQ, CAPLCOM, NAPLCOM, DAPLCRE, CAPLMOT, CAPLOPE, BAPLTRA, DAPLTRA, "
         "CAPLDEBPEN, BAPLMIG FROM APL",
         {"I1|C1|7|18/03/2024|M|O|S|null|N|N"}},
        {"items in litigation: 7 is item 0007, five digits keep the last four", "ARL",
         {{"D1", "7", "P", "1.5"}, {"D1", "12345", "P", ""}},
         "SELECT IRVI, NART, CRVIPER, NARLREAL FROM ARL", {"D1|0007|P|1.5", "D1|2345|P|null"}},
        // Sub-items and item texts.
        {"a sub-item number keeps four digits or more; a code EAN is Null only when empty", "SBT",
         {{"D1", "7", "1", "10.5", "2", "3.25", "MARCA", "1", "S1", "EXT", "REF", "4", "5", "6",
           "", "7"},
          {"D1", "7", "0000", "", "", "", "", "", "", "", "", "", "", "", "779", ""},
          {"D1", "7", "12345", "", "", "", "", "", "", "", "", "", "", "", "", ""},
          {"D1", "7", "A1", "", "", "", "", "", "", "", "", "", "", "", "", ""},
          {"D1", "7", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
         "SELECT IDDT, NART, ISBT, MSBTFOB, QSBTUNTDCL, MSBTUNITAR, LSBTMARCA, QSBTDE, CSBTSVL, "
         "IEXT, ISBTREF, QSBTUNTEST, MSBTFOBDOL, QSBTVALST, CSBTCODEAN, QSBTUNTDSP FROM SBT",
         {"D1|0007||null|null|null||null||||null|null|null|null|null",
          "D1|0007|0000|null|null|null||null||||null|null|null|779|null",
          "D1|0007|0001|10.5|2|3.25|MARCA|1|S1|EXT|REF|4|5|6|null|7",
          "D1|0007|12345|null|null|null||null||||null|null|null|null|null",
          "D1|0007|A1|null|null|null||null||||null|null|null|null|null"}},
        {"an advantage", "SRG", {{"D1", "7", "V1"}}, "SELECT ISRG, NART, CSRG FROM SRG",
         {"D1|0007|V1"}},
        {"a value suffix", "SVL", {{"D1", "7", "S1", "Descripción"}},
         "SELECT IDDT, NART, CSVLSVL, LSVLSVL FROM SVL", {"D1|0007|S1|Descripción"}},
        {"description lines keep the numbers they came with", "DSC",
         {{"D1", "7", "1", "uno"}, {"D1", "7", "02", "dos"}, {"D1", "7", "3", "tres"}},
         "SELECT IDDT, NART, CDSCLIN, LDSCDESC FROM DSC",
         {"D1|0007|02|dos", "D1|0007|1|uno", "D1|0007|3|tres"}},
        // Tariff results.
        {"a concept without guarantee reason is NULO", "LQA",
         {{"D1", "3", "010", "PAG", "", "1.5", "12.5", "", "100"},
          {"D1", "3", "011", "PAG", "MG1", "", "", "", ""}},
         "SELECT ILIQ, NART, CLQATAX, CLQATYP, CLQAMOTGAR, QLQACOEFIC, MLQA, MLQABOC, MLQABAS "
         "FROM LQA",
         {"D1|0003|010|PAG|NULO|1.5|12.5|null|100", "D1|0003|011|PAG|MG1|null|null|null|null"}},
        {"a benefit's amounts; letters are Null", "BNF", {{"D1", "3", "010", "5.25", "", "abc"}},
         "SELECT IBNF, NART, CBNFTAX, MBNF, MBNFBAS, MBNFCOEFIC FROM BNF",
         {"D1|0003|010|5.25|null|null"}},
        {"a mark valued * is Null", "MRK",
         {{"D1", "3", "R1", "M1", "*"}, {"D1", "12345", "R1", "M2", "-0.5"}},
         "SELECT IDDT, NART, KRGLID, MARCA, VALOR FROM MRK",
         {"D1|0003|R1|M1|null", "D1|2345|R1|M2|-0.5"}},
        {"a rule keeps * and an empty third field; an empty item is the declaration's", "RGD",
         {{"D1", "", "R1", "*", ""}}, "SELECT IDDT, NART, KRGLID, AZAR, CORRIDA FROM RGD",
         {"D1|0000|R1|*|"}},
        {"a message keeps its item number as it came", "LMSG",
         {{"D1", "3", "T1", "R1"}, {"D1", "", "T2", "R2"}},
         "SELECT IDDT, NART, CLMSGTPL, CLMSGRID FROM LMSG", {"D1|3|T1|R1", "D1||T2|R2"}},
        // Complementary data and documents.
        {"a complementary value stays the text it came as", "CPL",
         {{"D1", "7", "C1", "D", "12.5"}}, "SELECT ICPL, NART, CCPL, ICPLDIF, MCPL FROM CPL",
         {"D1|0007|C1|D|12.5"}},
        {"a document without item is the declaration's", "DVD", {{"D1", "", "DOC", "S", "REF"}},
         "SELECT IDVD, NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD", {"D1|0000|DOC|S|REF"}},
        {"a gross-income registration leaves its validation state to the default", "CIB",
         {{"D1", "E", "S", "123"}},
         "SELECT IDDT, CCIBEXENTO, CCIBINSCON, CCIBNUMINS, CCIBSTUIB FROM CIB",
         {"D1|E|S|123|null"}},
        {"a distribution coefficient is a number, Null when empty", "DIB",
         {{"D1", "J1", "12.5", "V"}, {"D1", "J2", "", "V"}},
         "SELECT IDDT, CDIBJURIS, QDIBCOEFIC, CDIBVEN FROM DIB", {"D1|J1|12.5|V", "D1|J2|null|V"}},
        // Cancellations.
        {"a cancellation: the items as four-digit texts, order and version as they came", "DCN",
         {{"D1", "3", "APU", "3", "0", "ESP", "12.5", "E", "05/03/2024", "NCM", "EXP", "5", "RES",
           "CTC", "2"}},
         "SELECT IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, IDCNESPNCE, QDCNAPU, CDCNETA, "
         "DDCNETA, CDCNNCM, CDCNEXPAPU, NDCNORDEN, CDCNRESOL, IDCNCTC, NDCNVER FROM DCN",
         {"D1|0003|APU|0003|0000|ESP|12.5|E|05/03/2024|NCM|EXP|5|RES|CTC|2"}},
        {"drawback lines: four-digit items, cells 8 and 9 read by nobody", "DBK",
         {{"D1", "0", "0", "0", "0", "0", "010", "7.25", "X", "Y", ""},
          {"D1", "12", "APU", "2", "1", "NCM", "011", "1", "X", "Y", "05/03/2024"}},
         "SELECT IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKNCM, CDBKTAX, MDBKTAX, DDBKREG "
         "FROM DBK",
         {"D1|0000|0|0|0|0|010|7.25|null", "D1|0012|APU|2|1|NCM|011|1|05/03/2024"}},
        {"drawback detail: cells 14 and 15 skipped, the last three from 16 to 18", "TDB",
         {{"T1", "EXTE", "D1", "3", "EXTI", "DI", "2", "1", "NCM", "1.5", "POS", "2.5", "3.5",
           "ETA", "SKIP", "SKIP", "KG", "4.5", "POSE"}},
         "SELECT ITDB, ITDBEXTE, ITDBIDDTE, NTDBARTE, ITDBEXTI, ITDBIDDTI, NTDBARTI, NTDBSBTI, "
         "CTDBNCM, QTDB, CTDBPOST, MTDBDER, MTDBEST, CTDBETA, CTDBUMME, QTDBDCLE, CTDBPOSE "
         "FROM TDB",
         {"T1|EXTE|D1|0003|EXTI|DI|2|1|NCM|1.5|POS|2.5|3.5|ETA|KG|4.5|POSE"}},
        {"a local input without quantity", "AFI", {{"D1", "5", "POS", "DOC1", "20123456789", ""}},
         "SELECT IDDT, NART, CAFIPARA, IAFIDOC, CAFICVEN, QAFICANC FROM AFI",
         {"D1|0005|POS|DOC1|20123456789|null"}},
        {"a product certificate's numbers", "CID", {{"D1", "5", "ETI", "2", "1", "3.5"}},
         "SELECT IDDT, NART, IETI, NETIVER, NIIMORDEN, NCIDSRES FROM CID",
         {"D1|0005|ETI|2|1|3.5"}},
        // Labels, descriptions, catalogued information.
        {"a label without sub-item is the item's", "RTL",
         {{"D1", "5", "", "ROT", "VAL"}, {"D1", "5", "3", "ROT", "V2"}},
         "SELECT IDDT, NART, ISBT, CRTLROT, CRTLVALOR FROM RTL",
         {"D1|0005|0000|ROT|VAL", "D1|0005|0003|ROT|V2"}},
        {"a description block's number", "DSN", {{"D1", "5", "", "1", "texto"}},
         "SELECT IDDT, NART, ISBT, NDSNBLQ, CDSNDSC FROM DSN", {"D1|0005|0000|1|texto"}},
        {"catalogued information as it came", "ICT", {{"D1", "5", "2", "Nombre", "vAlor mixto"}},
         "SELECT IDDT, NART, ISBT, CCTG, CICT FROM ICT", {"D1|0005|0002|Nombre|vAlor mixto"}},
        // Origin certification.
        {"a certification mark", "MMC", {{"D1", "3", "M1", ""}},
         "SELECT IDDT, NART, MARCA, VALOR FROM MMC", {"D1|0003|M1|null"}},
        {"an export document's value as it came, an empty one empty", "CCM",
         {{"D1", "3", "C1", "12,5", "0001"}, {"D1", "3", "C2", "1.5", "0002"},
          {"D1", "4", "C3", "", "0003"}, {"D1", "4", "C4", "0012345", "0004"},
          {"D1", "4", "C5", "A-123", "0005"}, {"D1", "4", "C6", "1234567890123456789012", "0006"}},
         "SELECT IDDT, NART, CCCM, MCCM, CCCMNART FROM CCM",
         {"D1|0003|C1|12,5|0001", "D1|0003|C2|1.5|0002", "D1|0004|C3||0003",
          "D1|0004|C4|0012345|0004", "D1|0004|C5|A-123|0005",
          "D1|0004|C6|1234567890123456789012|0006"}},
        {"a destination document; an empty development is none", "DCM",
         {{"D1", "3", "ID1", "0001", "AR", "KG", "2.5", "1"},
          {"D1", "3", "ID2", "0002", "AR", "KG", "", ""}},
         "SELECT IDDT, NART, CIDCM, CDCMNART, CDCMPAYPAC, CDCMUNTEST, QDCMUNTEST, DESARROLLO "
         "FROM DCM",
         {"D1|0003|ID1|0001|AR|KG|2.5|1", "D1|0003|ID2|0002|AR|KG|null|null"}},
    };
    // Nothing is deleted between cases, which works because each case has a table of its own. A
    // second case for the same table would also read back the rows of the first, so new rows for a
    // table belong in its existing case.
    for (const CasoBloque &c : casos) {
        const QString tabla = QString::fromLatin1(c.tabla);
        const MensajeSrv grid = bloque(tabla, c.filas);
        qint32 fila = 0;
        // A ZelError is turned into a failure that carries its description and source, so the
        // remaining blocks are still tried and the report says which reader stopped.
        try {
            EXPECT_TRUE(Reimpresion::LeeBloque(grid, fila, tabla)) << c.por;
        } catch (const ZelError &e) {
            ADD_FAILURE() << c.por << ": " << e.description().toStdString() << " in "
                          << e.source().toStdString();
        }
        // The reader must leave the cursor just past the closing name, where the next block of a
        // reply would open. The LIT case has names at rows 0 and 3 and data at rows 1 and 2, so
        // fila ends at 4, its two rows plus two.
        EXPECT_EQ(fila, c.filas.size() + 2) << c.por;
        QStringList esperado = c.esperado;
        // Plain text order, not numeric: in DSC the line "02" comes before "1", and "1" before
        // "3".
        esperado.sort();
        // Joined into one text, so that a failure prints the full stored and expected rows in
        // readable form.
        EXPECT_EQ(filas(QString::fromLatin1(c.consulta)).join(u'\n').toStdString(),
                  esperado.join(u'\n').toStdString())
            << c.por;
    }
}

// The three origin-certification blocks replace, row by row, what the item held before the
// block; other items and other declarations keep their rows.
TEST_P(ReimpresionValoresTest, OriginCertificationBlocksReplaceTheItemsRows)
{
    const struct
    {
        const char *tabla;
        // Names the column in both the INSERT and the SELECT, so it must be one that tells the
        // rows of an item apart.
        const char *columnas; // the columns after IDDT and NART, the first of the key
        QStringList previas;  // third cell of rows stored before, per item "0003" and "0004"
        FilasReply filas;
        QStringList esperado; // IDDT|NART|third column
    } casos[] = {
        {"MMC", "MARCA", {"OLD"}, {{"D1", "3", "M1", "1.5"}, {"D1", "3", "M2", ""}},
         {"D1|0003|M1", "D1|0003|M2", "D1|0004|OLD", "D2|0003|OLD"}},
        {"CCM", "CCCM", {"OLD"}, {{"D1", "3", "C1", "1", "0001"}, {"D1", "3", "C2", "2", "0002"}},
         {"D1|0003|C1", "D1|0003|C2", "D1|0004|OLD", "D2|0003|OLD"}},
        {"DCM", "CIDCM", {"OLD"},
         {{"D1", "3", "I1", "0001", "AR", "KG", "1", "1"},
          {"D1", "3", "I2", "0002", "AR", "KG", "2", "1"}},
         {"D1|0003|I1", "D1|0003|I2", "D1|0004|OLD", "D2|0003|OLD"}},
    };
    for (const auto &c : casos) {
        const QString tabla = QString::fromLatin1(c.tabla);
        const QString columna = QString::fromLatin1(c.columnas);
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // values stay as bound parameters.
        const QString inserta = QStringLiteral("INSERT INTO %1 (IDDT, NART, %2) VALUES (?, ?, ?)")
                                    .arg(tabla, columna);
        // The row of D1 0003 is the one to be replaced. D1 0004 shares only its declaration and D2
        // 0003 only its item, so a delete that forgot either half of the key would take one of
        // them too.
        for (const auto &[iddt, nart] : {std::pair{"D1", "0003"}, {"D1", "0004"}, {"D2", "0003"}})
            db().Execute(inserta, {QString::fromLatin1(iddt), QString::fromLatin1(nart),
                                   QStringLiteral("OLD")});
        // The numbered places are filled by number, not by position: for the first case this gives
        // SELECT IDDT, NART, MARCA FROM MMC.
        const QString consulta =
            QStringLiteral("SELECT IDDT, NART, %2 FROM %1").arg(tabla, columna);

        // An empty block deletes nothing.
        qint32 fila = 0;
        // With no data row there is no item to clear, so the three old rows must survive, and the
        // cursor still has to pass both name rows and end at 2.
        EXPECT_TRUE(Reimpresion::LeeBloque(bloque(tabla, {}), fila, tabla)) << c.tabla;
        EXPECT_EQ(fila, 2);
        EXPECT_EQ(filas(consulta), (QStringList{"D1|0003|OLD", "D1|0004|OLD", "D2|0003|OLD"}))
            << c.tabla;

        // The empty block left the cursor at 2, but the new grid starts again at row 0.
        fila = 0;
        EXPECT_TRUE(Reimpresion::LeeBloque(bloque(tabla, c.filas), fila, tabla)) << c.tabla;
        // Both new rows must be there: if the second row cleared the item again, it would wipe the
        // first and only M2 would remain in MMC.
        EXPECT_EQ(filas(consulta), c.esperado) << c.tabla;

        // An identifier with a quote is one value: it deletes nothing of the others.
        fila = 0;
        QStringList conComilla = c.filas.first();
        // Pasted into the text of a DELETE, this identifier would close the quote and add a
        // condition that is true for every row, emptying the table. As a bound value it matches no
        // stored row, so the only change is one new row.
        conComilla[0] = QStringLiteral("D1' OR '1'='1");
        EXPECT_TRUE(Reimpresion::LeeBloque(bloque(tabla, {conComilla}), fila, tabla)) << c.tabla;
        QStringList conEsa = c.esperado;
        conEsa << QStringLiteral("D1' OR '1'='1|0003|") + conComilla[2];
        // The appended row has to move: the quote sorts before "|", so "D1' OR..." goes ahead of
        // the "D1|..." rows.
        conEsa.sort();
        EXPECT_EQ(filas(consulta), conEsa) << c.tabla;
    }
}

// A block that opens with another table's name stores nothing and names its reader.
TEST_P(ReimpresionValoresTest, ABlockOutOfOrderStopsItsReader)
{
    const struct
    {
        // The table the reader would fill, checked at the end to have stayed empty; it differs
        // from the name in abre in each case.
        const char *tabla;
        // The readers are called directly and not through LeeBloque, so that the choice of reader
        // does not depend on the name the grid opens with.
        bool (*lector)(const MensajeSrv &, qint32 &);
        const char *abre; // the name the grid opens with
        const char *fuente;
    } casos[] = {
        {"RTL", Reimpresion::GetRTL, "DSN", "Reimpresion.GetRTL"},
        {"CPL", Reimpresion::GetCPL, "DVD", "Reimpresion.GetCPL"},
        {"DIB", Reimpresion::GetDIB, "CIB", "Reimpresion.GetDIB"},
        {"BNF", Reimpresion::GetBNF, "LQA", "Reimpresion.GetBNF"},
        {"LMSG", Reimpresion::GetLMsg, "RGD", "Reimpresion.GetLMsg"},
        {"ICT", Reimpresion::GetIct, "AFI", "Reimpresion.GetIct"},
        {"LCF", Reimpresion::GetLCF, "APT", "Reimpresion.GetLCF"},
    };
    for (const auto &c : casos) {
        // One row of five cells serves all the readers, whatever their real width, because they
        // are expected to stop at the name in row 0 before reading any data.
        const MensajeSrv grid = bloque(QString::fromLatin1(c.abre), {{"D1", "5", "0", "A", "B"}});
        qint32 fila = 0;
        try {
            c.lector(grid, fila);
            // Reached only when the reader returns without throwing; its return value is not
            // looked at, since a plain false would not be enough.
            ADD_FAILURE() << c.tabla << " read another table's block";
        } catch (const ZelError &e) {
            // Number and description are the same for all the readers, so only the source tells
            // which block was out of order. For RTL it must be the service's prefix followed by
            // "Reimpresion.GetRTL".
            EXPECT_EQ(e.number(), -9999) << c.tabla;
            EXPECT_EQ(e.description(), QStringLiteral("Orden incorrecto de las tablas."));
            EXPECT_EQ(e.source(), QStringLiteral("Serv. de Reimpresión de Declaraciones - ") +
                                      QString::fromLatin1(c.fuente));
        }
        const QString tabla = QString::fromLatin1(c.tabla);
        // Looks at the reader's own table, to show that the error came before any row was stored.
        EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM ") + tabla).isEmpty()) << c.tabla;
    }
}

} // namespace
