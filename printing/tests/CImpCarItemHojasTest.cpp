// A declaration of five items printed as the print run does: sheets 2 to 5 are the
// continuation sheets of items 0002 to 0005, compared with their expected rows.
#include "CImpCarItem.h"
#include "GoldenActual.h"
#include "GoldenFilas.h"
#include "ImpItemFixture.h"

#include "ImpDb.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <algorithm>

namespace {

QString goldenHojasItem()
{
    return QStringLiteral(ZEL_PRINTING_TESTDATA "/hojas-item.txt");
}

// SetUp fills the database, imprime turns the items into stored sheets, and filasImp reads those
// sheets back as text. The last two are tied by m_run: rows stored under one run are looked up
// under the same run, so both must use this member.
class CImpCarItemHojasTest : public ImpItemFixture
{
protected:
    void SetUp() override
    {
        ImpItemFixture::SetUp();
        // A skip or a fatal assertion in the base SetUp ends only that function and control comes
        // back here. Without this check, declaracion would insert rows into a database that may
        // not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        declaracion();
    }

    // Item "0001" (NART 0007, sheet 1) and four more: a full one, one with sub-items and a
    // quantity of its own, one with nothing but its key, and one whose settlement overflows.
    void declaracion()
    {
        fila("DDT", {{"IDDT", Id},
                     {"IDDTEXT", QStringLiteral("05001IC04000077X")},
                     {"ISTA", QStringLiteral("IC04")},
                     {"CDDTIMPEXP", QStringLiteral("I")},
                     {"CDDTPRD", QStringLiteral("P1")},
                     {"CDDTETA", QString()}});
        fila("EST", {{"CESTCOD", QStringLiteral("N")}, {"LDESCRI", QStringLiteral("Nuevo")}});
        // Only codes 203 and 212 get a row here, and item 0002 uses both. Items 0003 and 0005
        // carry origins 01 and 999, and item 0003 the unit XX, none of which this function adds,
        // so the sheets also cover codes without a seeded name.
        fila("PAY", {{"CPAY", QStringLiteral("203")},
                     {"DPAYEFF", Desde},
                     {"DPAYFIN", Hasta},
                     {"LPAYABR", QStringLiteral("BRASIL")}});
        fila("PAY", {{"CPAY", QStringLiteral("212")},
                     {"DPAYEFF", Desde},
                     {"DPAYFIN", Hasta},
                     {"LPAYABR", QStringLiteral("CHILE")}});
        fila("PRV", {{"CPRV", QStringLiteral("01")},
                     {"DPRVEFF", Desde},
                     {"DPRVFIN", Hasta},
                     {"LPRV", QStringLiteral("BUENOS AIRES")}});
        fila("UMM", {{"CUMMUNTMSR", QStringLiteral("07")},
                     {"DUMMEFF", Desde},
                     {"DUMMFIN", Hasta},
                     {"LUMMUNTMSR", QStringLiteral("UNIDAD")}});
        fila("UMM", {{"CUMMUNTMSR", QStringLiteral("01")},
                     {"DUMMEFF", Desde},
                     {"DUMMFIN", Hasta},
                     {"LUMMUNTMSR", QStringLiteral("KILOGRAMO")}});
        fila("DVD", {{"IDVD", Id},
                     {"NART", QStringLiteral("0000")},
                     {"CDVDDOC", QStringLiteral("CERT")},
                     {"LDVDREFDOC", QStringLiteral("C-1")}});

        // 0002: every block filled.
        articulo("0008", "0002",
                 {{"CARTTYP", QStringLiteral("N")},
                  {"IESPNCE", QStringLiteral("8471.30.12.000X")},
                  {"IESPNALGAT", QStringLiteral("8471.30.12")},
                  {"LISTA", QStringLiteral("L1")},
                  {"CARTPRO", QStringLiteral("P9")},
                  {"CARTUSO", QStringLiteral("N")},
                  {"QARTKGRNET", dec("1234.5")},
                  {"CARTPAYORI", QStringLiteral("203")},
                  {"CARTPAYPRC", QStringLiteral("212")},
                  {"CARTUNTEST", QStringLiteral("07")},
                  {"QARTUNTEST", dec("20")},
                  {"CARTCODEAN", QStringLiteral("779123")},
                  {"CARTSBITEM", QStringLiteral("N")},
                  {"MARTUNITAR", dec("61.0125")},
                  {"CARTUNTDCL", QStringLiteral("07")},
                  {"QARTUNTDCL", dec("20")},
                  {"MARTFOB", dec("1220.25")},
                  {"MARTFOBDOL", dec("1300")},
                  {"QARTDE", dec("0")},
                  {"MARTPREOFI", dec("10.5")},
                  {"CARTUNTOFI", QStringLiteral("07")},
                  {"MARTCOEFIC", dec("0.5")},
                  {"CARTLMAN", QStringLiteral("S")},
                  {"MARTAJUINC", dec("10")},
                  {"MARTBASDIV", dec("1230.25")},
                  {"MARTAJUDED", dec("5")},
                  {"MARTBASIMP", dec("1300")}});
        fila("DSC", {{"IDDT", Id},
                     {"NART", QStringLiteral("0008")},
                     {"CDSCLIN", QStringLiteral("01")},
                     {"LDSCDESC", QStringLiteral("COMPUTADORA   PORTATIL")}});
        fila("DSC", {{"IDDT", Id},
                     {"NART", QStringLiteral("0008")},
                     {"CDSCLIN", QStringLiteral("02")},
                     {"LDSCDESC", QStringLiteral("CON  PANTALLA")}});
        // Of the codes between hyphens, only XY7 equals a CSVLSVL added below, and it has a blank
        // on each side. AB01 shares just its first two letters with AB99. The trailing hyphen
        // leaves an empty last piece for code that splits on it.
        fila("SBT", {{"IDDT", Id},
                     {"NART", QStringLiteral("0008")},
                     {"ISBT", QStringLiteral("0000")},
                     {"CSBTSVL", QStringLiteral("AB01-AC00-ZZ9- XY7 -")}});
        fila("SVL", {{"IDDT", Id},
                     {"NART", QStringLiteral("0008")},
                     {"CSVLSVL", QStringLiteral("AB99")},
                     {"LSVLSVL", QStringLiteral("MARCA X")}});
        fila("SVL", {{"IDDT", Id},
                     {"NART", QStringLiteral("0008")},
                     {"CSVLSVL", QStringLiteral("XY7")},
                     {"LSVLSVL", QStringLiteral("MODELO Y")}});
        fila("CPL", {{"ICPL", Id},
                     {"NART", QStringLiteral("0008")},
                     {"CCPL", QStringLiteral("VINO")},
                     {"ICPLDIF", QStringLiteral("D")},
                     {"MCPL", QStringLiteral("TINTO")}});
        fila("CPL", {{"ICPL", Id},
                     {"NART", QStringLiteral("0008")},
                     {"CCPL", QStringLiteral("DATO-COMPRADOR")},
                     {"ICPLDIF", QStringLiteral("S")},
                     {"MCPL", QStringLiteral("no se imprime")}});
        fila("CPL", {{"ICPL", Id},
                     {"NART", QStringLiteral("0008")},
                     {"CCPL", QStringLiteral("X1")},
                     {"ICPLDIF", QStringLiteral("S")},
                     {"MCPL", QStringLiteral("5")}});
        fila("SRG",
             {{"ISRG", Id}, {"NART", QStringLiteral("0008")}, {"CSRG", QStringLiteral("R1")}});
        fila("DVD", {{"IDVD", Id},
                     {"NART", QStringLiteral("0008")},
                     {"CDVDDOC", QStringLiteral("FACT")},
                     {"LDVDREFDOC", QStringLiteral("F-1")}});
        concepto("0008", "010", "P", "100", "10", "1000", "NULO");
        concepto("0008", "020", "G", "273", "21", "1300", "01");
        fila("BNF", {{"IBNF", Id},
                     {"NART", QStringLiteral("0008")},
                     {"CBNFTAX", QStringLiteral("050")},
                     {"MBNF", dec("25")},
                     {"MBNFCOEFIC", dec("0.05")},
                     {"MBNFBAS", dec("500")}});
        fila("DBK", {{"IDBK", Id},
                     {"NDBKARTE", QStringLiteral("0008")},
                     {"IDBKAPU", QStringLiteral("A1")},
                     {"NDBKARTI", 1},
                     {"NDBKSBTI", 1},
                     {"CDBKTAX", QStringLiteral("630")},
                     {"MDBKTAX", dec("3")}});

        // 0003: sub-items, its own quantity and unit, a long additional information.
        articulo("0009", "0003",
                 {{"CARTSBITEM", QStringLiteral("S")},
                  {"CARTUNTEST", QStringLiteral("XX")},
                  {"CARTUNTDCL", QStringLiteral("XX")},
                  {"QARTDE", dec("2")},
                  {"MARTVALDE", dec("7.5")},
                  {"CARTUNDE", QStringLiteral("01")},
                  {"MARTCOEFIC", dec("0.5")},
                  {"CARTLMAN", QStringLiteral("M")},
                  {"CARTPAYORI", QStringLiteral("01")},
                  {"MARTINSTMP", dec("40")},
                  {"MARTINSCON", dec("0")}});
        fila("CPL", {{"ICPL", Id},
                     {"NART", QStringLiteral("0009")},
                     {"CCPL", QStringLiteral("LICENCIA")},
                     {"ICPLDIF", QStringLiteral("D")},
                     {"MCPL", QStringLiteral("LNA-445566")}});
        fila("SRG",
             {{"ISRG", Id}, {"NART", QStringLiteral("0009")}, {"CSRG", QStringLiteral("R2")}});
        concepto("0009", "021", "P", "16", "2", "800", "NULO");
        // These amounts are stored zeros, not nulls, which sets the row apart from the lines of
        // item 0005, whose base is null.
        concepto("0009", "030", "P", "0", "0", "0", "NULO");

        // 0004: nothing but its key.
        articulo("0010", "0004", {});

        // 0005: twelve settlement lines, a description with an apostrophe.
        articulo("0011", "0005", {{"CARTPAYORI", QStringLiteral("999")}});
        fila("DSC", {{"IDDT", Id},
                     {"NART", QStringLiteral("0011")},
                     {"CDSCLIN", QStringLiteral("01")},
                     {"LDSCDESC", QStringLiteral("O'HIGGINS  S.A.")}});
        // i is padded to two digits after a leading 1, so the codes run from 100 to 111 without
        // repeats. The temporary array behind constData lives until the whole call ends, and
        // concepto copies the text before that.
        for (int i = 0; i < 12; ++i)
            concepto("0011",
                     QStringLiteral("1%1").arg(i, 2, 10, QChar(u'0')).toLatin1().constData(), "P",
                     "1", "1", "", "NULO");
    }

    // Adds an item row: the three key columns, then columnas just as given, which may be empty.
    // nart is the key the other tables refer to, while nartext is the item's own number, so NART
    // 0008 is item 0002; do not swap them.
    void articulo(const char *nart, const char *nartext,
                  const QList<std::pair<const char *, Value>> &columnas)
    {
        QList<std::pair<const char *, Value>> todas{{"IDDT", Id},
                                                    {"NART", QString::fromLatin1(nart)},
                                                    {"NARTEXT", QString::fromLatin1(nartext)}};
        fila("ART", todas + columnas);
    }

    // Adds one settlement line. Amount and rate go through dec, so they must be written as decimal
    // numbers. The base is stored as text, or as null when it is an empty string; it is
    // dereferenced to find out, so it must not be a null pointer.
    void concepto(const char *nart, const char *codigo, const char *tipo, const char *monto,
                  const char *tasa, const char *base, const char *motivo)
    {
        fila("LQA", {{"ILIQ", Id},
                     {"NART", QString::fromLatin1(nart)},
                     {"CLQATAX", QString::fromLatin1(codigo)},
                     {"CLQATYP", QString::fromLatin1(tipo)},
                     {"MLQA", dec(monto)},
                     {"QLQACOEFIC", dec(tasa)},
                     {"MLQABAS", *base ? Value(QString::fromLatin1(base)) : Value::null()},
                     {"CLQAMOTGAR", QString::fromLatin1(motivo)}});
    }

    // Every item after the first, in item order, as the print run stages it: load, footer,
    // store under the item's place in the list, empty.
    void imprime()
    {
        // One sheet object serves all the items, so its fields carry over from one turn of the
        // loop to the next unless emptied. Database and run are set first because storing fails
        // without them.
        CImpCarItem hoja;
        hoja.BaseDeDatos(db());
        hoja.Corrida(m_run);
        Recordset ddt, art;
        // ASSERT_TRUE works here because imprime returns void, but it leaves only this function:
        // after a failed query the test body still goes on to compare whatever rows were stored.
        ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDT = ?"), {Id}, ddt));
        ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? ORDER BY NART"),
                               {Id}, art));
        // hojaNro also counts the skipped row, because continue still runs the loop's increment.
        // Item 0001 uses up number 1, NART 0008 becomes sheet 2 and NART 0011 sheet 5. The ORDER
        // BY above therefore decides which sheet an item gets.
        for (int hojaNro = 1; !art.eof(); art.moveNext(), ++hojaNro) {
            if (UtilFnc::LeeCampoTexto(art.value(QStringLiteral("NARTEXT"))) == u"0001")
                continue;
            hoja.CargarDatosItem(Id, QStringLiteral("I"), art, true, hojaNro);
            // Type 1 is the one CImpCarItemPieTest names Oficializacion: when the channel prints,
            // its mark is taken from the arguments, here M, and the caption gets the date
            // appended.
            hoja.CargarPie(ddt, 1, QStringLiteral("R"), QStringLiteral("M"),
                           QStringLiteral("OFICIALIZADO"), QStringLiteral("3"),
                           QStringLiteral("18/03/2005"));
            hoja.GuardarDatos(hojaNro);
            // Storing keeps the fields in the object. Without this step the next item would start
            // with those of the previous one and could store them under its own sheet number.
            hoja.LimpiarColCampos();
        }
    }

    // The run's rows of the sheet-1 family, "sheet field value", by sheet and field number.
    QStringList filasImp()
    {
        Recordset rs;
        ImpDb::LeerHojas(db(), m_run, 0, 0, 99, rs);
        // Sheet and field are held as integers so that they sort by number; as text, c125 would
        // come before c44. mid(1) drops the leading letter, turning c143 into 143.
        QList<std::tuple<int, int, QString>> filas;
        for (; !rs.eof(); rs.moveNext())
            filas.append({rs.value(0).toInt(), UtilFnc::LeeCampoTexto(rs.value(1)).mid(1).toInt(),
                          UtilFnc::LeeCampoTexto(rs.value(2))});
        // Tuples compare by sheet, then field, then value, so the result does not depend on the
        // order in which LeerHojas delivers the rows.
        std::sort(filas.begin(), filas.end());
        QStringList out;
        for (const auto &[hoja, campo, valor] : filas)
            out << QStringLiteral("%1 c%2 %3").arg(hoja).arg(campo).arg(valor);
        return out;
    }

    ImpCorrida m_run{QStringLiteral("ZEL-A"), QStringLiteral("run-1")};
};
ZEL_DB_TEST_SUITE(CImpCarItemHojasTest);

TEST_P(CImpCarItemHojasTest, SheetsTwoToFiveHoldTheItemsAfterTheFirst)
{
    imprime();
    const QStringList filas = filasImp();
    const QStringList esperado = GoldenFilas::lee(goldenHojasItem());
    // Stays empty when the rows agree. On a difference the rows are written out and their path
    // kept, so that the message, which the framework shows only on failure, can name a file to set
    // against the expected one.
    QString actual;
    if (filas != esperado) {
        actual = GoldenActual::ruta(QStringLiteral("hojas-item.txt"));
        GoldenFilas::escribe(actual, filas);
    }
    EXPECT_EQ(filas, esperado) << "the rows printed are in " << actual.toStdString();
}

} // namespace
