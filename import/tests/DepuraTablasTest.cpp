/*
 * Exercises the checks on the blocks of an imported declaration (packages, third parties,
 * destination documents, complementary data) and the closing pass over its header lines. Small
 * helpers build rows as Linea lists, which then go either through corre, the whole run, or through
 * revisa, which calls one block check under a filter. Afterwards the recorded findings are
 * compared as a complete, ordered list, and the set is read back to see which lines were added,
 * rewritten or dropped. Findings, the warning flag and the destination type are shared import
 * state, so loops over cases reset it before the next one starts.
 */
#include "DepuraCabeceraDatos.h"

namespace {

// These three texts are the source part of the expected findings. The comparison is on whole
// strings, so an accent or full stop changed in a check fails the tests here.
const QString Bultos = QStringLiteral("Verificación de datos de los bultos.");
const QString Terceros = QStringLiteral("Verificación de datos de terceros.");
const QString Documentos = QStringLiteral("Verificación de Documentos.");

// Adds the single-check route to the base fixture: tests of the run use corre with a local
// Recordset, tests of one check use revisa and find the rows afterwards in m_rs.
class DepuraTablasTest : public DepuraTest
{
protected:
    // One block check over `lineas`, the set filtered to the block as the run does it.
    bool revisa(bool (*check)(Recordset &), const QList<Linea> &lineas, const char *tabla,
                int bloque = 2, int item = 0)
    {
        // Several cases of one test come through here, and errores() is compared as a whole list,
        // so the findings of the previous case must be gone first.
        resetImport();
        // The check is called directly and not through the run, so the destination type it may
        // consult is set by hand. It is a global and stays set after the call.
        Constantes::gIstaActual = QStringLiteral("IC04");
        carga(m_rs, lineas);
        // With the defaults and table DCM this gives TABLA = 'DCM' AND ITEM = 0 AND BLOQUE = 2,
        // which matches the default item and block of the row builders. A case on another item or
        // block has to pass both here, or the check sees an empty set.
        m_rs.setFilter(QStringLiteral("TABLA = '%1' AND ITEM = %2 AND BLOQUE = %3")
                           .arg(QLatin1String(tabla))
                           .arg(item)
                           .arg(bloque));
        // The check is handed the set positioned on the first row of its block.
        m_rs.moveFirst();
        const QString filtro = m_rs.filter();
        const bool ok = check(m_rs);
        // A check may narrow the set for its own lookups but must put the caller's filter back,
        // because a walk over further blocks goes on with the same Recordset. The expectation is
        // not fatal, so the result is still returned to the case.
        EXPECT_EQ(m_rs.filter(), filtro);
        return ok;
    }

    // A member and not a local, so that a test can read the corrected lines after revisa has
    // returned. It still carries the filter of the last block then.
    Recordset m_rs;
};

// A package line on block b: nature, type, manifest, declared and unit quantities, unit code.
QList<Linea> bulto(int b, const char *naturaleza, const char *tipo, const char *manifiesto,
                   const char *declarada, const char *unidad, const char *codigoUnidad = nullptr)
{
    // All fields of a package share one source line number derived from the block: block 2 gives
    // 80, block 3 gives 90, block 4 gives 100. The expected texts rely on it, as in "Linea Nº 80"
    // or "@90/3".
    const QString linea = QString::number(60 + 10 * b);
    QList<Linea> l;
    const std::pair<const char *, const char *> campos[] = {
        {"CBULNATEMB", naturaleza}, {"CBULEXT", tipo},       {"QBULDSO", manifiesto},
        {"QBULDECLAR", declarada},  {"QBULUMMBRT", unidad}, {"CBULUNTMSR", codigoUnidad}};
    // A null value leaves the field out altogether, which is how a case expresses a missing field;
    // an empty string would still create a row.
    for (const auto &[campo, valor] : campos)
        if (valor)
            l.append({"BUL", campo, QString::fromLatin1(valor), b, 0, linea});
    return l;
}

// One faulty package among three must not keep the others from being completed. Block 2 lacks a
// unit code, block 3 lacks the manifest quantity and has code 99, and block 4 has code KG.
TEST_P(DepuraTablasTest, PackageLinesAreNumberedAndGetTheirUnit)
{
    Recordset rs;
    EXPECT_FALSE(corre(rs, bulto(2, "01", "02", "10", "10", "5") +
                               bulto(3, "01", "02", nullptr, "10", "5", "99") +
                               bulto(4, "01", "02", "3", "3", "2", "KG")));
    EXPECT_EQ(errores(), QStringList{E(Bultos, QStringLiteral(
                                                   "Falta el campo QBULDSO en la tabla BUL."))});
    // lineasDe renders a row as FIELD=value@source line/block. A row that the check adds has no
    // source line, so it shows "@/2", while a rewritten row keeps its number, as in "@90/3".
    const QStringList bul = lineasDe(rs, "BUL");
    EXPECT_TRUE(bul.contains(QStringLiteral("NBULLIG=001@/2")));
    EXPECT_TRUE(bul.contains(QStringLiteral("CBULUNTMSR=61@/2")));
    // Code 99 is replaced by 61 although this block has a finding, so the unit is set
    // independently of the numbering.
    EXPECT_TRUE(bul.contains(QStringLiteral("CBULUNTMSR=61@90/3")));
    // The third package gets 003 and not 002: the refused block 3 goes without a number, but its
    // place in the count is not given to the next one.
    EXPECT_TRUE(bul.contains(QStringLiteral("NBULLIG=003@/4")));
    EXPECT_TRUE(bul.contains(QStringLiteral("CBULUNTMSR=61@100/4")));
    // The totals catch what contains() cannot: a number written to the refused block, or a second
    // unit row added beside an existing one.
    EXPECT_EQ(bul.filter(QStringLiteral("NBULLIG")).size(), 2) << bul.join(u' ').toStdString();
    EXPECT_EQ(bul.filter(QStringLiteral("CBULUNTMSR")).size(), 3) << bul.join(u' ').toStdString();
}

// Two package lines of one type and one of another: each numbered by the check, none a repeat
// for the key pass that follows.
TEST_P(DepuraTablasTest, PackageLinesOfOneTypeAreNoRepeatOnceNumbered)
{
    Recordset rs;
    // Blocks 2 and 3 share type 02 and block 4 has type 01. Its unit quantity 7 differs from the
    // declared 3 on purpose, since equal quantities with type 01 are a finding of their own, 5015.
    EXPECT_TRUE(corre(rs, bulto(2, "01", "02", "10", "10", "5") +
                              bulto(3, "99", "02", "4", "4", "2") +
                              bulto(4, "01", "01", "3", "3", "7")));
    EXPECT_EQ(errores(), QStringList());
    const QStringList bul = lineasDe(rs, "BUL");
    for (const char *numero : {"NBULLIG=001@/2", "NBULLIG=002@/3", "NBULLIG=003@/4"})
        EXPECT_TRUE(bul.contains(QLatin1String(numero))) << numero;
    // The key pass works on the same set and has to come after the run, because the NBULLIG rows
    // it needs to tell the packages apart are added there.
    EXPECT_TRUE(LeeArchivo::VerificaClaves(rs));
    EXPECT_EQ(errores(), QStringList());
}

// Every case spoils one thing in an otherwise acceptable package and expects exactly one finding.
// The quantities are compared as written: "10" against "10,0" is refused although the amounts are
// equal, and a missing declared quantity gives the same message as a differing one.
TEST_P(DepuraTablasTest, PackageLineFindings)
{
    const struct
    {
        const char *why;
        QList<Linea> lineas;
        // A single text is enough because each case here stops the run with one finding; no case
        // is expected to pass.
        QString esperado;
    } cases[] = {
        {"quantities compared as texts", bulto(2, "01", "02", "10", "10,0", "5"),
         E(Bultos, QStringLiteral("La cantidad declarada en el Manifiesto debe ser igual a la "
                                  "cantidad declarada."))},
        {"no declared quantity", bulto(2, "01", "02", "10", nullptr, "5"),
         E(Bultos, QStringLiteral("La cantidad declarada en el Manifiesto debe ser igual a la "
                                  "cantidad declarada."))},
        {"refused package type", bulto(2, "01", "04", "10", "10", "5"),
         E(QStringLiteral("Tipo de embalaje"), M(5019), 5019)},
        {"unknown nature", bulto(2, "77", "02", "10", "10", "5"),
         E(QStringLiteral("Codigo de embalaje"), M(5016), 5016)},
        {"unit quantity equal to the declared one for unit packages",
         bulto(2, "01", "01", "10", "10", "10"),
         E(QStringLiteral("Cantidad Unidad de medida"), M(5015), 5015)},
    };
    for (const auto &c : cases) {
        resetImport();
        Recordset rs;
        EXPECT_FALSE(corre(rs, c.lineas)) << c.why;
        EXPECT_EQ(errores(), QStringList{c.esperado}) << c.why;
        // The line number is given only to a package without findings, so no NBULLIG row may
        // appear for any of these cases.
        EXPECT_FALSE(lineasDe(rs, "BUL").join(u' ').contains(QStringLiteral("NBULLIG"))) << c.why;
    }
}

TEST_P(DepuraTablasTest, PackagesTheDestinationTypeForbidsOrDrops)
{
    Recordset rs;
    // The indicator P in the type's GEN row forbids the table. The change concerns IC04 alone, so
    // the NB01 part further down is not affected by it.
    db().Execute(QStringLiteral("UPDATE GEN SET IBUL = 'P' WHERE ISTA = 'IC04'"));
    EXPECT_FALSE(corre(rs, bulto(2, "01", "02", "10", "10", "5")));
    EXPECT_EQ(errores(),
              QStringList{E(Bultos, QStringLiteral("La tabla BUL esta prohibida para esta "
                                                   "destinación. Linea Nº 80"))});
    // bulto without a unit code makes five rows: nature, type and three quantities. Still five
    // means that a forbidden table is reported but neither completed with number and unit nor
    // removed.
    EXPECT_EQ(lineasDe(rs, "BUL").size(), 5);

    // NB01 drops its packages: a correction that leaves the result alone.
    resetImport();
    // The package would fail twice if it were examined, with type 04 and with 10 against 1. Only
    // the prohibition is reported and corre returns true, so the rows are dropped before their
    // contents are checked.
    EXPECT_TRUE(corre(rs,
                      bulto(2, "01", "04", "10", "1", "5") +
                          QList<Linea>{{"DDT", "ISTA", QStringLiteral("NB01"), 1, 0,
                                        QStringLiteral("3")}},
                      {QStringLiteral("ISTA")}));
    EXPECT_EQ(errores(), QStringList{E(Bultos, QStringLiteral("La tabla BUL esta prohibida para "
                                                              "esta destinación."))});
    // The finding counts as a warning: it is listed for the user and raises this flag, while the
    // result of the run stays true.
    EXPECT_TRUE(LeeArchivo::gHayAvisos);
    EXPECT_EQ(lineasDe(rs, "BUL"), QStringList());
}

// A third party on block b: document type and number.
QList<Linea> tercero(int b, const char *tipo, const char *numero)
{
    const QString linea = QString::number(120 + 10 * b);
    QList<Linea> l;
    if (numero)
        l.append({"TRC", "CTRCNUMDOC", QString::fromLatin1(numero), b, 0, linea});
    // The character is appended to the text, not added to the number, so the type of block 2 sits
    // on line "1401". That lets a message show whether the number row or the type row was named.
    if (tipo)
        l.append({"TRC", "CTRCTIPDOC", QString::fromLatin1(tipo), b, 0, linea + u'1'});
    return l;
}

// The indicator of the GEN row decides first: F lets the table be absent, O requires it, P forbids
// it. Only then are the parties examined, the number before the type, so a party without a number
// yields one finding even if its type is wrong too.
TEST_P(DepuraTablasTest, ThirdParties)
{
    // The importer is recognised by the text of the number: 30701234568 is refused as a third
    // party, while 30-70123456-8 does not match and passes. In the last case block 2 is valid and
    // block 3 is faulty, which shows that the walk goes past the first party.
    const struct
    {
        const char *why;
        const char *indicador;
        QList<Linea> lineas;
        QStringList esperado;
    } cases[] = {
        {"none where they may be absent", "F", {}, {}},
        {"none where required", "O", {},
         {E(Terceros, QStringLiteral("Falta la tabla TRC. Linea Nº "))}},
        {"forbidden: the first line named, nothing else examined", "P",
         tercero(2, "99", "30701234568"),
         {E(Terceros, QStringLiteral("La tabla TRC esta prohibida en esta destinación. Linea Nº "
                                     "140"))}},
        {"valid", "O", tercero(2, "80", "20222222223"), {}},
        {"no number: its type is not looked at", "F", tercero(2, "99", nullptr),
         {E(Terceros, QStringLiteral("Falta el campo CTRCNUMDOC en la tabla TRC., campo = "
                                     "CTRCNUMDOC"))}},
        {"the importer itself with a wrong type", "F", tercero(2, "99", "30701234568"),
         {E(Terceros, M(2005) + QStringLiteral(" Linea Nº 140, campo = CTRCNUMDOC")),
          E(Terceros, M(2020) + QStringLiteral(" Linea Nº 1401 ( 99 ), campo = CTRCTIPDOC"))}},
        {"the importer written otherwise is another party", "F",
         tercero(2, "80", "30-70123456-8"), {}},
        {"no type, second party", "F", tercero(2, "80", "20222222223") + tercero(3, nullptr, "1"),
         {E(Terceros, QStringLiteral("Falta el campo CTRCTIPDOC en la tabla TRC., campo = "
                                     "CTRCTIPDOC"))}},
    };
    for (const auto &c : cases) {
        resetImport();
        // The indicator stays in the table from one case to the next, so each case writes its own
        // value before the run instead of relying on the initial one.
        db().Execute(QStringLiteral("UPDATE GEN SET ITRC = ? WHERE ISTA = 'IC04'"),
                     {QString::fromLatin1(c.indicador)});
        Recordset rs;
        // No case here expects a mere warning, so an empty list of findings and a true result go
        // together.
        EXPECT_EQ(corre(rs, c.lineas), c.esperado.isEmpty()) << c.why;
        EXPECT_EQ(errores(), c.esperado) << c.why;
    }
}

// A PAC/ROM destination block (block 2) from field and value pairs.
QList<Linea> bloque(const char *tabla, std::initializer_list<std::pair<const char *, const char *>> campos,
                    int item = 0, int b = 2)
{
    QList<Linea> l;
    // Rows take consecutive source lines from 200 in the order given, so the caller decides the
    // file order of the fields. The counter starts again with each call, and two blocks may
    // therefore carry the same line numbers.
    int n = 200;
    for (const auto &[campo, valor] : campos)
        l.append({tabla, campo, QString::fromUtf8(valor), b, item, QString::number(n++)});
    return l;
}

// Each case starts from one valid DCM block and changes it, so a finding can be traced to the
// changed field. Together the cases fix both the texts and the number attached to each finding.
TEST_P(DepuraTablasTest, PacRomDestinationBlocks)
{
    const QString F = QStringLiteral("9183 - Mensaje 9183");
    // Returns the valid block with the given changes applied: a value replaces or adds a field,
    // null removes it. So IDDT, which is not in the base, becomes an extra row, and a null NART
    // takes that row away.
    const auto dcm = [](std::initializer_list<std::pair<const char *, const char *>> cambios) {
        std::map<std::string, std::string> campos = {
            {"NART", "0"},       {"CIDCM", "ABC-1"},   {"CDCMNART", "3"},
            {"CDCMPAYPAC", "CL"}, {"CDCMUNTEST", "01"}, {"QDCMUNTEST", "5"}};
        for (const auto &[campo, valor] : cambios) {
            if (valor)
                campos[campo] = valor;
            else
                campos.erase(campo);
        }
        QList<Linea> l;
        int n = 200;
        for (const auto &[campo, valor] : campos)
            l.append({QStringLiteral("DCM"), QString::fromStdString(campo),
                      QString::fromStdString(valor), 2, 0, QString::number(n++)});
        return l;
    };
    // NART must be zero as a number: "0" and "00" pass, "0001" does not. The number -9999 marks
    // findings recorded without one of their own, even where the text comes from message 9160. The
    // last case expects NART, CIDCM, CDCMNART, the opposite of the map's order, so the sequence
    // comes from the steps of the check and not from the rows.
    const struct
    {
        const char *why;
        QList<Linea> lineas;
        QStringList esperado;
    } cases[] = {
        {"valid, a country without a format of its own", dcm({}), {}},
        {"NART of 00", dcm({{"NART", "00"}}), {}},
        {"no NART", dcm({{"NART", nullptr}}), {E(F, M(9189) + QStringLiteral(" DCM."), 9189, "0")}},
        {"NART of an item", dcm({{"NART", "0001"}}),
         {E(F, M(9190) + QStringLiteral(" DCM."), 9190, "0")}},
        {"item not numeric, with a tab", dcm({{"CDCMNART", "a\tb"}}),
         {E(F, M(9191) + QStringLiteral(" Valor erroneo= a b"), 9191, "0")}},
        {"not a Mercosur country: no format held against it",
         dcm({{"CDCMPAYPAC", "XX"}, {"CIDCM", "1"}}),
         {E(F, M(9159) + QStringLiteral(". Campo = CDCMPAYPAC , valor erroneo = XX"), 9159, "0")}},
        {"Brazilian number of the wrong length", dcm({{"CDCMPAYPAC", "BR"}, {"CIDCM", "123"}}),
         {E(F, M(9160) + QStringLiteral(". Campo CIDCM, valor = 123"), -9999, "0")}},
        {"no number with a Brazilian country", dcm({{"CDCMPAYPAC", "BR"}, {"CIDCM", nullptr}}),
         {E(F, M(9184), 9184, "0")}},
        {"unit not numeric", dcm({{"CDCMUNTEST", "ABC"}}),
         {E(F, QStringLiteral(". Campo CDCMUNTEST valor obligatorio."), -9999, "0")}},
        {"unit unknown", dcm({{"CDCMUNTEST", "77"}}),
         {E(F, QStringLiteral(". Campo CDCMUNTEST inválido."), -9999, "0")}},
        {"no quantity", dcm({{"QDCMUNTEST", nullptr}}),
         {E(F, QStringLiteral(". Campo QDCMUNTEST valor obligatorio."), -9999, "0")}},
        {"zero quantity", dcm({{"QDCMUNTEST", "0"}}),
         {E(F, QStringLiteral(". Campo QDCMUNTEST inválido, valor = 0"), -9999, "0")}},
        {"negative quantity", dcm({{"QDCMUNTEST", "-1"}}),
         {E(F, QStringLiteral(". Campo QDCMUNTEST inválido, valor = -1"), -9999, "0")}},
        {"a declaration key line alone", dcm({{"IDDT", "X"}}),
         {E(F, M(9187) + QStringLiteral(" DCM."), 9187, "0")}},
        {"several findings in the order of the steps",
         dcm({{"NART", nullptr}, {"CIDCM", nullptr}, {"CDCMNART", nullptr}}),
         {E(F, M(9189) + QStringLiteral(" DCM."), 9189, "0"), E(F, M(9184), 9184, "0"),
          E(F, M(9185), 9185, "0")}},
    };
    for (const auto &c : cases) {
        // The return value must agree with the list: false as soon as one finding is expected,
        // true when there is none.
        EXPECT_EQ(revisa(LeeArchivo::DepuraDCM, c.lineas, "DCM"), c.esperado.isEmpty()) << c.why;
        EXPECT_EQ(errores(), c.esperado) << c.why;
    }
}

TEST_P(DepuraTablasTest, ExportDocumentBlocks)
{
    const QString F = QStringLiteral("9192 - Mensaje 9192");
    // The fields are independent of one another: a block without value and item reports both,
    // after the NART finding. In the last case the rows that may not be present stand behind a
    // valid CCCM, yet the findings are theirs, DESARROLLO before IDDT. The code is matched with
    // its case, so ex1 is not EX1.
    const struct
    {
        const char *why;
        QList<Linea> lineas;
        QStringList esperado;
    } cases[] = {
        {"valid",
         bloque("CCM", {{"NART", "0000"}, {"CCCM", "EX1"}, {"MCCM", "10"}, {"CCCMNART", "1"}}),
         {}},
        {"code differing in case",
         bloque("CCM", {{"NART", "0"}, {"CCCM", "ex1"}, {"MCCM", "10"}, {"CCCMNART", "1"}}),
         {E(F, M(9195) + QStringLiteral("Campo CCCM, valor =ex1"), 9195, "0")}},
        {"no code", bloque("CCM", {{"NART", "0"}, {"MCCM", "10"}, {"CCCMNART", "1"}}),
         {E(F, M(9193), 9193, "0")}},
        {"no value and no item", bloque("CCM", {{"NART", "1"}, {"CCCM", "EX1"}}),
         {E(F, M(9190) + QStringLiteral(" CCM."), 9190, "0"), E(F, M(9194), 9194, "0"),
          E(F, QStringLiteral(". Campo CCCMNART obligatorio."), -9999, "0")}},
        {"lines the file may not carry come first",
         bloque("CCM", {{"CCCM", "EX1"}, {"DESARROLLO", "x"}, {"IDDT", "y"}, {"NART", "0"},
                        {"MCCM", "10"}, {"CCCMNART", "1"}}),
         {E(F, M(9188) + QStringLiteral(" CCM."), 9188, "0"),
          E(F, M(9187) + QStringLiteral(" CCM."), 9187, "0")}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(revisa(LeeArchivo::DepuraCCM, c.lineas, "CCM"), c.esperado.isEmpty()) << c.why;
        EXPECT_EQ(errores(), c.esperado) << c.why;
    }

    // Comes after the loop because the valid cases above need these rows. Without them a block
    // that would otherwise pass must fail with a finding about the select, not be accepted
    // unchecked.
    db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'CCMLST'"));
    EXPECT_FALSE(revisa(LeeArchivo::DepuraCCM,
                        bloque("CCM", {{"NART", "0"}, {"CCCM", "EX1"}, {"MCCM", "1"},
                                       {"CCCMNART", "1"}}),
                        "CCM"));
    EXPECT_EQ(errores(),
              QStringList{E(F, QStringLiteral("Error al ejecutar Select en PTR"), -9999, "0")});
}

TEST_P(DepuraTablasTest, ComplementaryInformationBlocks)
{
    // Each field has a fixed line, 300 to 302, whether or not the others are present, so leaving
    // one out does not shift the rest.
    const auto cpl = [](const char *indicador, const char *codigo, const char *valor) {
        QList<Linea> l;
        if (indicador)
            l.append({"CPL", "ICPLDIF", QString::fromLatin1(indicador), 2, 0, QStringLiteral("300")});
        if (codigo)
            l.append({"CPL", "CCPL", QString::fromLatin1(codigo), 2, 0, QStringLiteral("301")});
        if (valor)
            l.append({"CPL", "MCPL", QString::fromLatin1(valor), 2, 0, QStringLiteral("302")});
        return l;
    };
    // Builds a finding that ends in the name of the field, with no message number and with item 0,
    // the form shared by the missing and wrongly typed fields.
    const auto falta = [](const char *texto, const char *campo) {
        return E(Documentos, QString::fromUtf8(texto) + QStringLiteral(", campo = ") +
                                 QLatin1String(campo), -9999, QStringLiteral("0"));
    };
    const QString c5 = E(Documentos, M(2000) + QStringLiteral(" ( ITM1 ), campo = CCPL"), -9999,
                         QStringLiteral("0"));
    const QString c6 = falta("El campo MCPL de la tabla CPL, contiene un tipo de dato erroneo.",
                             "MCPL");
    // The kind of code decides what the value may be: NUM1 takes 12 but not 01/02/2005, FEC1 takes
    // the date, LIB1 takes free text. Indicator X is reported only if the three fields are there;
    // without the value, the missing field is the sole finding. The last case holds one unrelated
    // row, so the filter finds a block that lacks all three fields.
    const struct
    {
        const char *why;
        QList<Linea> lineas;
        QStringList esperado;
    } cases[] = {
        {"numeric code and value", cpl("D", "NUM1", "12"), {}},
        {"date code and a date", cpl("D", "FEC1", "01/02/2005"), {}},
        {"numeric code and a date", cpl("D", "NUM1", "01/02/2005"), {c6}},
        {"a code of any kind", cpl("D", "LIB1", "texto libre"), {}},
        {"an item code on the header", cpl("D", "ITM1", "1"), {c5}},
        {"indicator S: the code is not looked up", cpl("S", "NADA", "1"), {}},
        {"another indicator", cpl("X", "NUM1", "1"),
         {E(Documentos,
            QStringLiteral("Error en la información complementaria., campo = ICPLDIF"))}},
        {"another indicator without value", cpl("X", "NUM1", nullptr),
         {falta("Falta el campo MCPL en la tabla CPL.", "MCPL")}},
        {"nothing at all", QList<Linea>{{"CPL", "OTRO", QStringLiteral("1"), 2, 0, QStringLiteral("300")}},
         {falta("Falta el campo ICPLDIF en la tabla CPL.", "ICPLDIF"),
          falta("Falta el campo CCPL en la tabla CPL.", "CCPL"),
          falta("Falta el campo MCPL en la tabla CPL.", "MCPL")}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(revisa(LeeArchivo::DepuraCPL, c.lineas, "CPL"), c.esperado.isEmpty()) << c.why;
        EXPECT_EQ(errores(), c.esperado) << c.why;
    }

    // A numeric value takes the decimal comma.
    EXPECT_TRUE(revisa(LeeArchivo::DepuraCPL, cpl("D", "NUM1", "12.5"), "CPL"));
    EXPECT_TRUE(lineasDe(m_rs, "CPL").contains(QStringLiteral("MCPL=12,5@302/2")));
    EXPECT_FALSE(LeeArchivo::gHayAvisos);

    // An item's block may use the item codes; a quote in a code is only a code.
    QList<Linea> deItem = cpl("D", "ITM1", "1");
    // ITM1 was refused above for item 0. Moving the same rows to item 1, and filtering on item 1
    // as well, is the only difference that makes them pass.
    for (Linea &l : deItem)
        l.item = 1;
    EXPECT_TRUE(revisa(LeeArchivo::DepuraCPL, deItem, "CPL", 2, 1));
    EXPECT_FALSE(revisa(LeeArchivo::DepuraCPL, cpl("D", "X' OR '1'='1", "1"), "CPL"));
}

TEST_P(DepuraTablasTest, DocumentBlocks)
{
    const auto dvd = [](const char *codigo, const char *referencia, const char *indicador) {
        QList<Linea> l;
        if (codigo)
            l.append({"DVD", "CDVDDOC", QString::fromLatin1(codigo), 2, 0, QStringLiteral("400")});
        if (referencia)
            l.append({"DVD", "LDVDREFDOC", QString::fromLatin1(referencia), 2, 0,
                      QStringLiteral("401")});
        if (indicador)
            l.append({"DVD", "CDVDPRSDOC", QString::fromLatin1(indicador), 2, 0,
                      QStringLiteral("402")});
        return l;
    };
    // Findings on documents carry the item as four digits, 0000, where the other block checks
    // record a plain 0.
    const auto e = [](const QString &texto) {
        return E(Documentos, texto, -9999, QStringLiteral("0000"));
    };
    // A missing indicator is derived from the reference: S if there is one, N if not. An indicator
    // that is present stays as it was, even when it contradicts the reference or has the wrong
    // case.
    const struct
    {
        const char *why;
        QList<Linea> lineas;
        // Kept apart from the list of findings because the two can differ: the lower case s is
        // recorded and raises the warning flag, yet the check still returns true.
        bool ok;
        QStringList esperado;
        QStringList indicador; // the block's presence lines afterwards
        bool aviso;
    } cases[] = {
        {"reference without indicator", dvd("D1", "R-1", nullptr), true, {},
         {QStringLiteral("CDVDPRSDOC=S@/2")}, false},
        {"no reference, no indicator", dvd("D1", nullptr, nullptr), true, {},
         {QStringLiteral("CDVDPRSDOC=N@/2")}, false},
        {"no code with the no code", dvd("D1", "R-1", "N"), false,
         {e(QStringLiteral("El indicador de presencia es 'N' pero existe la referncia del "
                           "documento. Ítem Nº 0000, campo = LDVDREFDOC"))},
         {QStringLiteral("CDVDPRSDOC=N@402/2")}, false},
        {"indicator in lower case", dvd("D1", "R-1", "s"), true,
         {e(QStringLiteral("El indicador de presencia inválido. Ítem Nº 0000, campo = "
                           "CDVDPRSDOC"))},
         {QStringLiteral("CDVDPRSDOC=s@402/2")}, true},
        {"no code and no reference under yes", dvd(nullptr, nullptr, "S"), false,
         {e(QStringLiteral("Falta el campo CDVDDOC en la tabla DVD., campo = CDVDDOC")),
          e(QStringLiteral("Falta el campo LDVDREFDOC en la tabla DVD. Ítem Nº 0000, campo = "
                           "LDVDREFDOC"))},
         {QStringLiteral("CDVDPRSDOC=S@402/2")}, false},
        {"a document that ends at the operation date", dvd("D2", "R", "S"), false,
         {e(M(1064) + QStringLiteral(" ( D2 ), campo = CDVDDOC"))},
         {QStringLiteral("CDVDPRSDOC=S@402/2")}, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(revisa(LeeArchivo::DepuraDVD, c.lineas, "DVD"), c.ok) << c.why;
        EXPECT_EQ(errores(), c.esperado) << c.why;
        EXPECT_EQ(LeeArchivo::gHayAvisos, c.aviso) << c.why;
        // Comparing the whole filtered list also shows that there is exactly one presence row, so
        // none was added beside an existing one.
        EXPECT_EQ(lineasDe(m_rs, "DVD").filter(QStringLiteral("CDVDPRSDOC")), c.indicador)
            << c.why;
    }
}

TEST_P(DepuraTablasTest, TheRunWalksTheHeaderBlocksAndClosesWhateverItFound)
{
    Recordset rs;
    // Four header blocks of different tables follow one another, and block 7 repeats the faulty
    // CPL data of block 2 under item 1. One CPL finding in the result, not two, shows that the
    // header run leaves it alone.
    const QList<Linea> lineas =
        bloque("CPL", {{"ICPLDIF", "X"}, {"CCPL", "NUM1"}, {"MCPL", "1"}}, 0, 2) +
        bloque("DCM", {{"NART", "1"}, {"CIDCM", "A"}, {"CDCMNART", "1"}, {"CDCMPAYPAC", "CL"},
                       {"CDCMUNTEST", "01"}, {"QDCMUNTEST", "1"}},
               0, 3) +
        bloque("CCM", {{"NART", "0"}, {"CCCM", "EX1"}, {"MCCM", "1"}}, 0, 4) +
        bloque("DVD", {{"CDVDDOC", "D1"}}, 0, 5) +
        // An item's blocks are the item run's.
        bloque("CPL", {{"ICPLDIF", "X"}, {"CCPL", "NUM1"}, {"MCPL", "1"}}, 1, 7);
    EXPECT_FALSE(corre(rs, lineas));
    // The findings come in block order: the CPL indicator of block 2, the NART of block 3, the
    // absent CCCMNART of block 4.
    EXPECT_EQ(errores(),
              (QStringList{
                  E(Documentos,
                    QStringLiteral("Error en la información complementaria., campo = ICPLDIF")),
                  E(QStringLiteral("9183 - Mensaje 9183"), M(9190) + QStringLiteral(" DCM."),
                    9190, QStringLiteral("0")),
                  E(QStringLiteral("9192 - Mensaje 9192"),
                    QStringLiteral(". Campo CCCMNART obligatorio."), -9999, QStringLiteral("0")),
              }));
    // This block lies behind three refused ones. Its added N shows that a finding does not end the
    // walk.
    EXPECT_TRUE(lineasDe(rs, "DVD").contains(QStringLiteral("CDVDPRSDOC=N@/5")));
    // The agent's line has its GEN column: the close kept it.
    EXPECT_TRUE(lineasDe(rs, "DDT").join(u' ').contains(QStringLiteral("CDDTAGR")));
    // The run must leave the set unfiltered, or whoever reads it next would see just the last
    // block.
    EXPECT_EQ(rs.filter(), QString());
}

TEST_P(DepuraTablasTest, WithoutAnIndicatorRowTheCloseRemovesNothing)
{
    Recordset rs;
    // A header line of a column that no indicator row carries.
    QList<Linea> lineas = cabeceraValida();
    // The valid header plus one extra field: the same set serves both halves of the test, first to
    // show that it stays whole, then to show that this row goes.
    lineas.append({"DDT", "LDDTOBS", QStringLiteral("x"), 1, 0, QStringLiteral("11")});
    carga(rs, lineas);
    Constantes::gIstaActual = QStringLiteral("XX01");
    // No indicator row is found for XX01, so nothing tells which columns are allowed. The close
    // reports failure and keeps the rows instead of treating every field as unwanted.
    EXPECT_FALSE(LeeArchivo::DepuraCamposDDT(rs));
    EXPECT_EQ(lineasDe(rs, "DDT").size(), lineas.size());

    Constantes::gIstaActual = QStringLiteral("NB01");
    EXPECT_TRUE(LeeArchivo::DepuraCamposDDT(rs));
    QStringList campos;
    // Cuts FIELD=value@line/block at the first equals sign, leaving the field name.
    for (const QString &l : lineasDe(rs, "DDT"))
        campos.append(l.section(u'=', 0, 0));
    // NB01's row has every header column but that one, which goes; the office always stays.
    EXPECT_EQ(campos, (QStringList{QStringLiteral("CDDTBUR"), QStringLiteral("ISTA"),
                                   QStringLiteral("NDDTIMMIOE"), QStringLiteral("CDDTAGR"),
                                   QStringLiteral("DDDTDJV"),
                                   QStringLiteral("CDDTFACPAG"), QStringLiteral("CDDTDEVFOB"),
                                   QStringLiteral("MDDTFOB"), QStringLiteral("CDDTINCOTE")}));
}

// Tests written with TEST_P run only when parameters are supplied for their suite, which is left
// to this macro; a new suite of this kind needs its own line.
ZEL_DB_TEST_SUITE(DepuraTablasTest);

} // namespace
