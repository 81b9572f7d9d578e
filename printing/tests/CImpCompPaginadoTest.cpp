// Paging of the complementary sections into the print image, their sheet ranges and footers.
#include "CImpCompFixture.h"

#include "ZelError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using S = CImpComp::Seccion;

// Adds numbered lines straight to a section, bypassing the loaders, so a paging test needs no
// declaration in the database. The number at the end of each value shows where that line landed.
void llena(CImpComp &comp, S seccion, int cantidad, const QString &prefijo = QStringLiteral("L"))
{
    for (int i = 1; i <= cantidad; ++i)
        CImpCompSecciones::agrega(comp, seccion, prefijo + QString::number(i));
}

// Gathers the first and last sheet of each section in a fixed order, so that one comparison covers
// them all. A section without lines reports 0 for both.
QList<std::pair<qint16, qint16>> rangos(const CImpComp &c)
{
    return {{c.CancelacionesDesde(), c.CancelacionesHasta()},
            {c.SubitemsDesde(), c.SubitemsHasta()},
            {c.TercerosDesde(), c.TercerosHasta()},
            {c.IBrutosDesde(), c.IBrutosHasta()},
            {c.InfoCatalogadaDesde(), c.InfoCatalogadaHasta()},
            {c.CuposDesde(), c.CuposHasta()},
            {c.CtcDesde(), c.CtcHasta()},
            {c.DSNDesde(), c.DSNHasta()},
            {c.PACORIDesde(), c.PACORIHasta()}};
}

} // namespace

// With no lines, GuardarDatos succeeds and leaves the sheet number alone. The footer then has no
// sheet to go on, because the last sheet equals the last one before the complementary sheets.
TEST_P(CImpCompTest, NothingToStoreWritesNothing)
{
    qint32 hoja = 3;
    EXPECT_TRUE(comp().GuardarDatos(hoja));
    EXPECT_EQ(hoja, 3);
    EXPECT_TRUE(comp().CargarPie(QStringLiteral("Rotulo"), hoja, 3));
    EXPECT_TRUE(filasImp().isEmpty());
    for (const auto &r : rangos(comp()))
        EXPECT_EQ(r, std::make_pair(qint16(0), qint16(0)));
}

// A sheet holds lines c5 to c65, which is 61. Line n lands on sheet 4 + (n - 1) / 61 in field 5 +
// (n - 1) % 61: for 123 that is sheet 6, c5. The cases sit on both sides of the first and second
// page breaks.
TEST_P(CImpCompTest, SixtyOneLinesFillASheet)
{
    struct Caso
    {
        int lineas;
        qint32 ultimaHoja;
        QString ultimaFila;
    };
    const Caso casos[] = {
        {61, 4, QStringLiteral("4 c65 L61")},
        {62, 5, QStringLiteral("5 c5 L62")},
        {122, 5, QStringLiteral("5 c65 L122")},
        {123, 6, QStringLiteral("6 c5 L123")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lineas);
        // All cases store under the same run, so rows left by the previous one would be counted
        // again by filasImp.
        db().Execute(QStringLiteral("DELETE FROM IMP"));
        // A new object for each case, because the lines added to comp() would pile up from one
        // case to the next.
        CImpComp local;
        local.BaseDeDatos(db());
        local.Corrida(Corrida);
        llena(local, CImpComp::Terceros, c.lineas);
        qint32 hoja = 3;
        local.GuardarDatos(hoja);
        EXPECT_EQ(hoja, c.ultimaHoja);
        EXPECT_EQ(local.TercerosDesde(), 4);
        EXPECT_EQ(local.TercerosHasta(), c.ultimaHoja);
        const QStringList filas = filasImp();
        ASSERT_EQ(filas.size(), c.lineas);
        EXPECT_EQ(filas.first(), QStringLiteral("4 c5 L1"));
        EXPECT_EQ(filas.last(), c.ultimaFila);
        if (c.lineas > 61) {
            // The list counts from 0, so index 60 is the sixty-first line and index 61 opens the
            // second sheet.
            EXPECT_EQ(filas[60], QStringLiteral("4 c65 L61"));
            EXPECT_EQ(filas[61], QStringLiteral("5 c5 L62"));
        }
    }
}

// The order on paper comes from GuardarDatos, not from the order of filling. Starting after sheet
// 2, the cancellations take 3, the 62 ctc lines take 4 and 5, dsn takes 6 and ori takes 7. Each
// section opens a new sheet even when the one before is nearly empty, and sections without lines
// use none.
TEST_P(CImpCompTest, SectionsFollowTheFixedOrderEachOnItsOwnSheets)
{
    // Filled in the reverse of their order on paper.
    llena(comp(), CImpComp::PACORI, 1, QStringLiteral("ori"));
    llena(comp(), CImpComp::DSN, 1, QStringLiteral("dsn"));
    llena(comp(), CImpComp::Ctc, 62, QStringLiteral("ctc"));
    llena(comp(), CImpComp::Cancelaciones, 2, QStringLiteral("can"));
    qint32 hoja = 2;
    comp().GuardarDatos(hoja);
    EXPECT_EQ(hoja, 7);
    EXPECT_EQ(rangos(comp()), (QList<std::pair<qint16, qint16>>{
                                  {3, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {4, 5}, {6, 6},
                                  {7, 7}}));
    const QStringList filas = filasImp();
    EXPECT_EQ(filas.first(), QStringLiteral("3 c5 can1"));
    EXPECT_EQ(filas[1], QStringLiteral("3 c6 can2"));
    EXPECT_EQ(filas[2], QStringLiteral("4 c5 ctc1"));
    EXPECT_TRUE(filas.contains(QStringLiteral("5 c5 ctc62")));
    EXPECT_TRUE(filas.contains(QStringLiteral("6 c5 dsn1")));
    EXPECT_EQ(filas.last(), QStringLiteral("7 c5 ori1"));
}

// A line of blanks is dropped at storing time without leaving a gap, so B follows A at c6. The
// section holding just a blank line still uses up sheet 3, where the footer is the one row stored.
TEST_P(CImpCompTest, BlankLinesTakeNoPlaceButABlankSectionKeepsItsSheet)
{
    for (const char *v : {"A", "   ", "B"})
        CImpCompSecciones::agrega(comp(), CImpComp::Cancelaciones, QString::fromLatin1(v));
    CImpCompSecciones::agrega(comp(), CImpComp::Subitems, QStringLiteral("  "));
    CImpCompSecciones::agrega(comp(), CImpComp::Terceros, QStringLiteral("O'Brien  "));
    qint32 hoja = 1;
    comp().GuardarDatos(hoja);
    EXPECT_EQ(comp().SubitemsDesde(), 3);
    EXPECT_EQ(comp().SubitemsHasta(), 3);
    EXPECT_EQ(comp().TercerosDesde(), 4);
    comp().CargarPie(QStringLiteral("Rótulo d'aduana"), hoja, 1);
    // Values keep their apostrophes and trailing blanks.
    EXPECT_EQ(filasImp(), (QStringList{
                              QStringLiteral("2 c5 A"),
                              QStringLiteral("2 c6 B"),
                              QStringLiteral("2 c150 Rótulo d'aduana"),
                              QStringLiteral("3 c150 Rótulo d'aduana"),
                              QStringLiteral("4 c5 O'Brien  "),
                              QStringLiteral("4 c150 Rótulo d'aduana"),
                          }));
}

// The third argument is the last sheet before the complementary ones, so 8 and 5 give footers on
// 6, 7 and 8. An empty text still stores its row, which is why the expected rows end in a blank.
TEST_P(CImpCompTest, FooterGoesOnTheComplementarySheetsOnly)
{
    comp().CargarPie(QString(), 8, 5);
    EXPECT_EQ(filasImp(), (QStringList{QStringLiteral("6 c150 "), QStringLiteral("7 c150 "),
                                       QStringLiteral("8 c150 ")}));
}

// An empty identifier adds nothing, not even the heading. With one, the heading names item 0000,
// since the cancellation belongs to the declaration and not to an item.
TEST_P(CImpCompTest, DeclarationLevelCancellationOpensTheSection)
{
    comp().CargarIdal(Iddt, QString());
    EXPECT_TRUE(lineas(CImpComp::Cancelaciones).isEmpty());
    comp().CargarIdal(Iddt, QStringLiteral("04001IC04000123K"));
    const QString guiones(170, u'-');
    EXPECT_EQ(lineas(CImpComp::Cancelaciones),
              (QStringList{guiones, QStringLiteral("  Destinaciones que se Cancelan, ítem: 0000"),
                           guiones,
                           QStringLiteral("  Declaración a canc.   Posición arancel.   Nº ítem   "
                                          "Nº subítem   Cantidad     Fact.Ponderación    Orden  "
                                          "Cert.Proc.Productivo           "),
                           QStringLiteral("04001IC04000123K")}));
    // The column heading is 138 characters wide including its eleven trailing blanks, which are
    // part of the value.
    EXPECT_EQ(lineas(CImpComp::Cancelaciones)[3].size(), 138);
}

// Renaming IMP makes the insert itself fail. Each method on the way out adds its name to the
// source of the error, innermost first, so the expected ending spells out the call path. The
// caller's sheet number is to change only when the store succeeds.
TEST_P(CImpCompTest, AFailedStoreLeavesNoLineAndTheSheetNumberAsItWas)
{
    llena(comp(), CImpComp::Cancelaciones, 3);
    llena(comp(), CImpComp::Subitems, 3);
    db().Execute(QStringLiteral("ALTER TABLE IMP RENAME TO IMP_APARTE"));
    qint32 hoja = 1;
    try {
        comp().GuardarDatos(hoja);
        FAIL() << "the store did not fail";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CImpComp.EjecutarInsertImp - "
                                                       "CImpComp.InsrtImp - CImpComp.GuardarDatos")))
            << e.source().toStdString();
    }
    EXPECT_EQ(hoja, 1);
    // The table must have its name back before filasImp can query it.
    db().Execute(QStringLiteral("ALTER TABLE IMP_APARTE RENAME TO IMP"));
    EXPECT_TRUE(filasImp().isEmpty());
}

// Sheet numbers must fit in 16 bits, whose highest value is 32767. Starting from 32766, the
// cancellations would take 32767 and the sub-items would need 32768. The failure must leave no
// cancellation rows behind either, even though their sheet was still in range.
TEST_P(CImpCompTest, ASheetNumberBeyondItsRangeFailsWithoutWriting)
{
    llena(comp(), CImpComp::Cancelaciones, 2);
    llena(comp(), CImpComp::Subitems, 1);
    qint32 hoja = 32766;
    try {
        comp().GuardarDatos(hoja);
        FAIL() << "no overflow";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CImpComp.GuardarDatos")));
    }
    EXPECT_EQ(hoja, 32766);
    EXPECT_TRUE(filasImp().isEmpty());
}

// A database alone is not enough: rows are stored under an installation and a run, so both storing
// methods throw until Corrida has been set.
TEST_P(CImpCompTest, StoringWithoutARunIsRefused)
{
    CImpComp sinCorrida;
    sinCorrida.BaseDeDatos(db());
    CImpCompSecciones::agrega(sinCorrida, CImpComp::Cupos, QStringLiteral("x"));
    qint32 hoja = 1;
    EXPECT_THROW(sinCorrida.GuardarDatos(hoja), ZelError);
    EXPECT_THROW(sinCorrida.CargarPie(QString(), 3, 1), ZelError);
    EXPECT_EQ(hoja, 1);
}

// Each loader passes a failure of the database on under its own name, keeping what it added.
TEST_P(CImpCompTest, LoadersPassFailuresOnUnderTheirName)
{
    // The item is marked "S" so that the sub-item loaders get as far as reading SBT.
    inserta(QStringLiteral("ART"), {{"IDDT", Iddt}, {"NART", "0001"}, {"NARTEXT", "0001"},
                                    {"CARTSBITEM", "S"}});
    inserta(QStringLiteral("MMC"), {{"IDDT", Iddt}, {"NART", "0001"}, {"MARCA", "CCPAC"},
                                    {"VALOR", dec(1)}});
    struct Caso
    {
        const char *tabla;
        std::function<void(CImpComp &)> carga;
        const char *fuente;
        CImpComp::Seccion seccion;
        int lineasQuedan;
    };
    const QString n = QStringLiteral("0001");
    // The expected names are compared with exact case, and the one for CargarCTC is spelled
    // CargarCtc. The lambdas hold n by reference, so it has to outlive this array.
    const Caso casos[] = {
        {"DCN", [&](CImpComp &c) { c.CargarCancelaciones(Iddt, n, n); },
         "CImpComp.CargarCancelaciones", CImpComp::Cancelaciones, 0},
        {"SBT", [&](CImpComp &c) { c.CargarSubItems(Iddt, n); }, "CImpComp.CargarSubItems",
         CImpComp::Subitems, 0},
        {"SBT", [&](CImpComp &c) { c.CargarDescripciones(Iddt, n); },
         "CImpComp.CargarDescripciones", CImpComp::DSN, 0},
        {"TRC", [&](CImpComp &c) { c.CargarTerceros(Iddt); }, "CImpComp.CargarTerceros",
         CImpComp::Terceros, 0},
        {"ICT", [&](CImpComp &c) { c.CargarCodProd(Iddt, n); }, "CImpComp.CargarCodProd",
         CImpComp::InfoCatalogada, 0},
        {"DCP", [&](CImpComp &c) { c.CargarCupos(Iddt, n, QString()); }, "CImpComp.CargarCupos",
         CImpComp::Cupos, 0},
        {"CID", [&](CImpComp &c) { c.CargarCTC(Iddt, n); }, "CImpComp.CargarCtc", CImpComp::Ctc,
         0},
        // The marks block is in when the certificates cannot be read.
        {"DCM", [&](CImpComp &c) { c.CargarPACORI(Iddt); }, "CImpComp.CargarPACORI",
         CImpComp::PACORI, 7},
        {"CIB", [&](CImpComp &c) { c.CargarIBrutos(Iddt); }, "CImpComp.CargarIBrutos",
         CImpComp::IBrutos, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.fuente);
        const QString tabla = QString::fromLatin1(c.tabla);
        // One table is out of reach at a time and gets its name back at the end of the pass. SBT
        // serves two cases in a row, so the second depends on that.
        db().Execute(QStringLiteral("ALTER TABLE %1 RENAME TO FUERA").arg(tabla));
        CImpComp local;
        local.BaseDeDatos(db());
        try {
            c.carga(local);
            ADD_FAILURE() << "no failure";
        } catch (const ZelError &e) {
            EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - ") + QString::fromLatin1(c.fuente)))
                << e.source().toStdString();
        }
        EXPECT_EQ(local.Lineas(c.seccion).Count(), c.lineasQuedan);
        db().Execute(QStringLiteral("ALTER TABLE FUERA RENAME TO %1").arg(tabla));
    }
}

ZEL_DB_TEST_SUITE(CImpCompTest);
