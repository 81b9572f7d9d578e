/*
 * Follows a declaration from its stored rows to the printed page, checking the caption, sheet
 * ranges, page numbers, headings, progress reports, print files and PDF pages. The database tests
 * store items and third parties first, then take a run from the fixture and call CargarCampos,
 * which fills the IMP table and the public sheet counters. The rows are read back as text and
 * compared with lists built by the helpers below. The Progreso signal serves both as a trace of
 * the order of steps and as the hook through which two tests cancel a run or drop its table
 * midway. Print calls come after a successful CargarCampos, with the dialog answers queued
 * beforehand.
 */
#include "CImpresionFixture.h"

#include "ImpDb.h"
#include "LeeArchivo.h"
#include "PdfPalabras.h"
#include "ZelError.h"

#include <QDir>

namespace {

using Reporte = std::pair<QString, double>;

// The headings every sheet of the fixture's declaration carries, for `total` sheets of which
// the first `caratulas` are of the sheet-1 family.
QStringList encabezadosEsperados(int total, int caratulas, const QString &numero,
                                 const QString &fecha, const QString &rotulo)
{
    // The lists are compared as they stand, so the order counts: within a sheet the fields go in
    // text order (c1, c149, c150, c2, c3, c4), not in numeric order.
    QStringList out;
    for (int i = 1; i <= total; ++i) {
        // Type 0 is the sheet-1 family and type 1 the complementary sheets. With 6 sheets and 3
        // caratulas, sheet 3 gives "3/0/" and sheet 4 gives "4/1/".
        const int t = i > caratulas ? 1 : 0;
        const QString hoja = QStringLiteral("%1/%2/").arg(i).arg(t);
        out << hoja + QStringLiteral("c1=ADUANA CAPITAL");
        out << hoja + QStringLiteral("c149=Importación a consumo");
        // The caption c150 is expected on complementary sheets only, so a declaration without them
        // can pass an empty rotulo.
        if (t == 1)
            out << hoja + QStringLiteral("c150=") + rotulo;
        out << hoja + QStringLiteral("c2=") + fecha;
        out << hoja + QStringLiteral("c3=") + numero;
        // The total counts the sheets of both families, so the numbering runs on from the last
        // item sheet to the first complementary one.
        out << hoja + QStringLiteral("c4=%1 de %2").arg(i).arg(total);
    }
    return out;
}

// Seven reports per item, in the order the sections are loaded and all with the same percentage:
// the figure moves from item to item, not from section to section.
QList<Reporte> reportesDeItem(const QString &n, double p)
{
    return {{QStringLiteral("Cargando datos del Item ") + n, p},
            {QStringLiteral("Cargando Cancelaciones del item ") + n, p},
            {QStringLiteral("Cargando Subitems del item ") + n, p},
            {QStringLiteral("Cargando Información Catalogada del item ") + n, p},
            {QStringLiteral("Cargando Cupos del item ") + n, p},
            {QStringLiteral("Cargando Certificados de Producto del item ") + n, p},
            {QStringLiteral("Cargando Descripciones y Rotulos del item ") + n, p}};
}

// The run's progress reports, as the print dialog receives them.
void anota(CImpresion &imp, QList<Reporte> &reportes)
{
    // The list is captured by reference and the connection has no context object, so the caller
    // must keep the list alive for as long as the run can emit.
    QObject::connect(&imp, &CImpresion::Progreso,
                     [&reportes](const QString &m, double p) { reportes.append({m, p}); });
}

} // namespace

// Needs no database: DefineRotulo works on its arguments and the caption already held. Operation 4
// with "ANMAT" and "APROBADO" gives three parts joined by " - "; a blank agency drops the state
// too, while a blank state drops only itself.
TEST(CImpresionRotulo, CaptionFromOperationAgencyAndState)
{
    struct Caso
    {
        const char *nombre;
        qint16 tipo;
        QString organismo;
        QString estado;
        QString esperado;
    };
    // Exactly 25 characters, five more than the caption takes, so the expected text ends at
    // "NACIO".
    const QString agencia25 = QStringLiteral("ADMINISTRACION NACIONAL D");
    const QList<Caso> casos = {
        {"provisional alone", 0, QString(), QString(), QStringLiteral("IMPRESIÓN PROVISORIA")},
        {"officialized, agency cut to 20, no state", 1, agencia25, QString(),
         QStringLiteral("OFICIALIZADO - ADMINISTRACION NACIO")},
        {"reprint with agency and state", 4, QStringLiteral("ANMAT"), QStringLiteral("APROBADO"),
         QStringLiteral("REIMPRESIÓN - ANMAT - APROBADO")},
        {"post-shipment, blank state not appended", 5, QStringLiteral("SENASA"),
         QStringLiteral("   "), QStringLiteral("POSTEMBARQUE - SENASA")},
        {"a state without agency is not shown", 0, QStringLiteral("  "),
         QStringLiteral("APROBADO"), QStringLiteral("IMPRESIÓN PROVISORIA")},
        {"an unknown operation keeps the caption", 3, QString(), QString(),
         QStringLiteral("ANTERIOR")},
    };
    for (const Caso &c : casos) {
        CImpresion imp(QStringLiteral("ZEL-A"));
        // Preset so that the case with operation 3 can show that an unknown operation leaves the
        // earlier caption in place. In the other cases it must be replaced, not extended.
        imp.gRotulo = QStringLiteral("ANTERIOR");
        imp.DefineRotulo(c.tipo, c.organismo, c.estado);
        EXPECT_EQ(imp.gRotulo, c.esperado) << c.nombre;
    }
}

// Three items, the second with sub-items, and fifteen third parties: sheets 2 and 3 are the
// items' continuation sheets, sheet 4 the sub-items and 5 to 6 the third parties (66 lines).
TEST_P(CImpresionTest, StagesEverySheetWithPageNumbersAndHeadings)
{
    item("0001");
    item("0002", true);
    item("0003");
    terceros(15);
    auto imp = nuevaCorrida();
    QList<Reporte> reportes;
    anota(*imp, reportes);

    ASSERT_TRUE(imp->CargarCampos(Iddtext, QString(), QStringLiteral("15/03/2024")));

    // The first item shares sheet 1 with the header, so three items need sheets 1 to 3 and not 1
    // to 4.
    EXPECT_EQ(imp->gCaratula_Hasta, 3);
    EXPECT_EQ(imp->gNro_Hojas, 6);
    // Both ends of a section's range are inclusive, and 0 to 0 stands for a section that has no
    // sheets of its own.
    const QList<std::pair<const char *, std::pair<qint16, qint16>>> rangos = {
        {"cancelaciones", {imp->gCancelaciones_Desde, imp->gCancelaciones_Hasta}},
        {"subitems", {imp->gSubitems_Desde, imp->gSubitems_Hasta}},
        {"terceros", {imp->gTerceros_Desde, imp->gTerceros_Hasta}},
        {"ibrutos", {imp->gIBrutos_Desde, imp->gIBrutos_Hasta}},
        {"pacori", {imp->gPACORI_Desde, imp->gPACORI_Hasta}},
        {"catalogada", {imp->gInfCatalogada_Desde, imp->gInfCatalogada_Hasta}},
        {"cupos", {imp->gCupos_Desde, imp->gCupos_Hasta}},
        {"ctc", {imp->gCtc_Desde, imp->gCtc_Hasta}},
        {"dsn", {imp->gDSN_Desde, imp->gDSN_Hasta}},
    };
    for (const auto &[seccion, rango] : rangos) {
        // The name is wrapped in QByteArray because == between two const char pointers would
        // compare addresses, not text.
        const std::pair<qint16, qint16> esperado =
            QByteArray(seccion) == "subitems"   ? std::pair<qint16, qint16>{4, 4}
            : QByteArray(seccion) == "terceros" ? std::pair<qint16, qint16>{5, 6}
                                                : std::pair<qint16, qint16>{0, 0};
        EXPECT_EQ(rango, esperado) << seccion;
    }

    const ImpCorrida &corrida = imp->Corrida();
    // Each entry is the sheet number and its type. The type changes once, after sheet 3, where the
    // complementary sheets begin.
    EXPECT_EQ(hojas(corrida), (QStringList{"1/0", "2/0", "3/0", "4/1", "5/1", "6/1"}));
    EXPECT_EQ(encabezados(corrida),
              encabezadosEsperados(6, 3, QStringLiteral("24   001   IC04   000123   X"),
                                   QStringLiteral("15/03/2024"),
                                   QStringLiteral("IMPRESIÓN PROVISORIA")));

    // The reports are compared with their percentages and in sequence, so adding, dropping or
    // moving a step of the run means changing this list.
    QList<Reporte> esperados = {{QStringLiteral("Cargando Cabecera de la Carátula"), 5},
                                {QStringLiteral("Cargando datos del Item de la Carátula"), 10}};
    // The percentage is item number x 90 / number of items + 10: 1 x 90 / 3 + 10 = 40, then 70 and
    // 100.
    esperados += reportesDeItem(QStringLiteral("0001"), 40);
    esperados += reportesDeItem(QStringLiteral("0002"), 70);
    esperados += reportesDeItem(QStringLiteral("0003"), 100);
    // The closing steps start from the last item's percentage. Storing the complementary data
    // reports one more, 101, the caratula goes back to 100, and paging and headings end at 101 and
    // 102. A receiver must therefore accept values above 100 and a step backwards.
    esperados += QList<Reporte>{{QStringLiteral("Cargando Terceros"), 100},
                                {QStringLiteral("Cargando Ingresos Brutos"), 100},
                                {QStringLiteral("Cargando Certificacion Pac/Origen"), 100},
                                {QStringLiteral("Guardando Datos Complementarios"), 101},
                                {QStringLiteral("Guardando Datos de la Caratula"), 100},
                                {QStringLiteral("Paginando"), 101},
                                {QStringLiteral("Cargando Encabezados"), 102}};
    EXPECT_EQ(reportes, esperados);
}

// A declaration without items is sheet 1 alone; its declaration-level reports carry 0.
TEST_P(CImpresionTest, ADeclarationWithoutItemsIsOneSheet)
{
    auto imp = nuevaCorrida();
    QList<Reporte> reportes;
    anota(*imp, reportes);

    ASSERT_TRUE(imp->CargarCampos(Iddtext, QString(), QStringLiteral("15/03/2024")));

    EXPECT_EQ(imp->gCaratula_Hasta, 1);
    EXPECT_EQ(imp->gNro_Hojas, 1);
    EXPECT_EQ(hojas(imp->Corrida()), QStringList{"1/0"});
    // The single sheet is of type 0, so no c150 is built and the empty caption passed here is not
    // used.
    EXPECT_EQ(encabezados(imp->Corrida()),
              encabezadosEsperados(1, 1, QStringLiteral("24   001   IC04   000123   X"),
                                   QStringLiteral("15/03/2024"), QString()));
    // Two header reports and seven closing ones. With no items there are no blocks of seven
    // between them, so index 2 is already the third parties.
    ASSERT_EQ(reportes.size(), 9);
    EXPECT_EQ(reportes[2], Reporte(QStringLiteral("Cargando Terceros"), 0));
    // One above the last percentage, as in a run with items: there 100 becomes 101, here 0 becomes
    // 1.
    EXPECT_EQ(reportes[5], Reporte(QStringLiteral("Guardando Datos Complementarios"), 1));
}

// Item 0001 deleted, items 0002 and 0003 kept with their numbers. Sheet 1 is the header and
// the footer alone: no other item takes the first item's block, and the settlement grid, whose
// general lines stand beside the first item's, stays empty with it; the general totals still
// print in the footer. Each item gets a continuation sheet of its own and no sheet is lost.
TEST_P(CImpresionTest, WithoutItem0001EveryItemTakesAContinuationSheet)
{
    item("0002");
    item("0003");
    terceros(1);
    // Two general settlement lines of the declaration: the P line of 100 must come out as c137 and
    // the G line of 40 as c138 in the footer of sheet 1.
    ejecuta(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, CLITMOT) VALUES "
                           "(?, '010', 'P', 100, 'NULO'), (?, '011', 'G', 40, 'NULO')"),
            {Iddt, Iddt});
    // One settlement line of item 0002 itself. It belongs on that item's continuation sheet, sheet
    // 2, and must not show up on sheet 1.
    ejecuta(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, QLQACOEFIC) "
                           "VALUES (?, '0002', '010', 'P', 60, 10)"),
            {Iddt});
    auto imp = nuevaCorrida();
    QList<Reporte> reportes;
    anota(*imp, reportes);

    ASSERT_TRUE(imp->CargarCampos(Iddtext, QString(), QStringLiteral("15/03/2024")));

    // Two items but three sheets of the first family, since sheet 1 has no item on it. The third
    // party then starts at sheet 4.
    EXPECT_EQ(imp->gCaratula_Hasta, 3);
    EXPECT_EQ(imp->gNro_Hojas, 4);
    EXPECT_EQ(std::make_pair(imp->gTerceros_Desde, imp->gTerceros_Hasta),
              (std::pair<qint16, qint16>{4, 4}));
    const ImpCorrida &corrida = imp->Corrida();
    EXPECT_EQ(hojas(corrida), (QStringList{"1/0", "2/0", "3/0", "4/1"}));
    EXPECT_EQ(encabezados(corrida),
              encabezadosEsperados(4, 3, QStringLiteral("24   001   IC04   000123   X"),
                                   QStringLiteral("15/03/2024"),
                                   QStringLiteral("IMPRESIÓN PROVISORIA")));
    // nart x 90 / 2 items + 10
    QList<Reporte> items = reportesDeItem(QStringLiteral("0002"), 100);
    // The item's own number enters the formula, not its place in the list: 2 x 90 / 2 + 10 = 100
    // and 3 x 90 / 2 + 10 = 145. With item 0001 gone the figure passes 100 while items are still
    // loading.
    items += reportesDeItem(QStringLiteral("0003"), 145);
    // Skips the two header reports and compares the fourteen that belong to the items.
    EXPECT_EQ(reportes.mid(2, items.size()), items);

    // Sheet 1 from the first item's heading to the end of the grid: the footer's fields only,
    // the channel (143) aside. Paid and guaranteed are the general lines of each type.
    QStringList bloqueItem;
    for (const QString &c : campos(corrida, 1)) {
        // Turns a row such as "c137=100,00" into 137: the part before the first equals sign,
        // without its leading letter.
        const int posicion = c.section(u'=', 0, 0).mid(1).toInt();
        if (posicion >= 38 && posicion <= 148 && posicion != 143)
            bloqueItem << c;
    }
    EXPECT_EQ(bloqueItem, (QStringList{"c137=100,00", "c138=40,00", "c139=0,00",
                                       "c144=IMPRESIÓN PROVISORIA"}));
    // Guards against an empty sheet 1 passing the check above: the header has to be there even
    // though the item block is not.
    EXPECT_EQ(campos(corrida, 1).filter(QStringLiteral("c5=IMPORTADORA DEL SUR SA")).size(), 1)
        << "the header prints as usual";
    // Sheet 2 carries item 0002 with the figures of its LQA row: coefficient 10, type P and amount
    // 60, which is also the total in c131 because it is the item's only line.
    const QStringList hoja2 = campos(corrida, 2);
    for (const char *campo : {"c38=0002", "c71=10,00", "c72=P", "c73=60,00", "c131=60,00"})
        EXPECT_TRUE(hoja2.contains(QLatin1String(campo))) << campo;
    EXPECT_TRUE(campos(corrida, 3).contains(QStringLiteral("c38=0003")));

    // Printed: the item number's box of sheet 1 keeps its design text, the items are on the
    // next pages; sheet 1 as the golden page shows it.
    imp->gTipo_Impresion = 1;
    imp->gImpresora = QString(); // this machine's default: the PDF printer
    const QString pdf = tempPath(QStringLiteral("sin-item-0001.pdf"));
    // Queued before printing, since the print call asks for the output file while it runs.
    m_dialogs->answerFile(pdf);
    ASSERT_TRUE(imp->PrintCaratulaLaser(1, 3));
    // The positions of c38 and c4 come from the layout itself, so the text is looked up where the
    // design puts each control.
    const ControlDiseno c38 = controlDe(QStringLiteral("CaratulaLaser"), QStringLiteral("c38"));
    const ControlDiseno c4 = controlDe(QStringLiteral("CaratulaLaser"), QStringLiteral("c4"));
    QStringList impresas;
    for (const Pagina &p : palabras(pdf))
        impresas << textoEn(p, c4) + u'|' + textoEn(p, c38);
    // No c38 was stored for sheet 1, so the control still shows the text it has in the design.
    // That text is simplified because the page is read back word by word.
    EXPECT_EQ(impresas, (QStringList{QStringLiteral("1 de 4|") + c38.texto.simplified(),
                                     QStringLiteral("2 de 4|0002"),
                                     QStringLiteral("3 de 4|0003")}));
    comparaConPaginaGolden(pdf, tempPath(QStringLiteral("sin-item-0001")),
                           QStringLiteral("CaratulaSinItem0001"));
}

// An official print shows the official number and closes the complementary caption with the
// official date.
TEST_P(CImpresionTest, AnOfficialPrintShowsTheOfficialNumberAndDate)
{
    item("0001");
    terceros(1);
    auto imp = nuevaCorrida();
    // Operation and caption are set before CargarCampos, because the headings of the complementary
    // sheets are written during that call and take the caption as it stands then.
    imp->gTipoOperacion = 4;
    imp->DefineRotulo(4, QStringLiteral("ANMAT"), QStringLiteral("APROBADO"));

    // The official number passed here replaces the declaration's own in c3 and is split into
    // groups of 2, 3, 4, 6 and 1 characters. The date goes into c2 without its time, while c150
    // keeps the whole text after four blanks.
    ASSERT_TRUE(imp->CargarCampos(Iddtext, QStringLiteral("24001IC04000999Z"),
                                  QStringLiteral("18/03/2024 10:20:00")));

    EXPECT_EQ(encabezados(imp->Corrida()),
              encabezadosEsperados(2, 1, QStringLiteral("24   001   IC04   000999   Z"),
                                   QStringLiteral("18/03/2024"),
                                   QStringLiteral("REIMPRESIÓN - ANMAT - APROBADO    "
                                                  "18/03/2024 10:20:00")));
}

// Calls CargarEncabezados directly, without loading a declaration. The expected rows have no c4,
// which the paging step writes, and no c150, since no caption was defined.
TEST_P(CImpresionTest, HeadingsOfNumberOfficeAndSubregime)
{
    struct Caso
    {
        const char *nombre;
        QString numero;
        QString ista;
        QString bur;
        QStringList hoja1;
    };
    // The last character decides the form of c3: X is shown as a fifth group, while @ marks a
    // provisional number and is left out. An office or subregime not found takes its own heading
    // away, c1 or c149, and leaves c2 and c3 as they are.
    const QList<Caso> casos = {
        {"official number with its check letter", QStringLiteral("24001IC04000123X"),
         QStringLiteral("IC04"), QStringLiteral("001"),
         {"c1=ADUANA CAPITAL", "c149=Importación a consumo", "c2=18/03/2024",
          "c3=24   001   IC04   000123   X"}},
        {"a provisional number shows its four groups", QStringLiteral("24001IC04000123@"),
         QStringLiteral("IC04"), QStringLiteral("001"),
         {"c1=ADUANA CAPITAL", "c149=Importación a consumo", "c2=18/03/2024",
          "c3=24   001   IC04   000123"}},
        {"office and subregime without a valid row are left out",
         QStringLiteral("24001IC04000123@"), QStringLiteral("ZZ99"), QStringLiteral("999"),
         {"c2=18/03/2024", "c3=24   001   IC04   000123"}},
    };
    for (const Caso &c : casos) {
        CImpresion imp(Instalacion);
        // The cases share one workstation, and each writes the same sheets 1 and 2. Without
        // clearing, rows of the case before would mix into the comparison.
        imp.ClearImp();
        // The last two arguments are the number of sheets and the last one of the sheet-1 family,
        // so sheet 1 is of type 0 and sheet 2 of type 1.
        imp.CargarEncabezados(c.numero, c.ista, QStringLiteral("18/03/2024 10:20:00"), c.bur, 2,
                              1);
        QStringList esperado;
        for (const QString &campo : c.hoja1)
            esperado << QStringLiteral("1/0/") + campo;
        for (const QString &campo : c.hoja1)
            esperado << QStringLiteral("2/1/") + campo;
        EXPECT_EQ(encabezados(imp.Corrida()), esperado) << c.nombre;
    }
}

TEST_P(CImpresionTest, AMissingDeclarationEmptiesTheImageAndReportsNothing)
{
    auto imp = nuevaCorrida();
    // Same workstation, different run: the row stored under it must go although the new run finds
    // nothing to load.
    const ImpCorrida anterior{Instalacion, QStringLiteral("corrida-anterior")};
    ImpDb::GuardarCampo(db(), anterior, 1, 0, QStringLiteral("c5"), QStringLiteral("viejo"));
    int reportes = 0;
    QObject::connect(imp.get(), &CImpresion::Progreso, [&] { ++reportes; });

    EXPECT_FALSE(imp->CargarCampos(QStringLiteral("24001IC04999999@"), QString(),
                                   QStringLiteral("15/03/2024")));
    // Counted for the whole workstation and not for one run, so the leftover row of the earlier
    // run would show here.
    EXPECT_EQ(filasDe(Instalacion), 0);
    EXPECT_EQ(reportes, 0);
}

// "&Cancelar" while the third item is staged: the run stops at the next report; nothing is
// printed or registered. The request it leaves does not stop the next run, which also clears
// what the cancelled one stored. Another workstation's image is never touched.
TEST_P(CImpresionTest, CancelStopsTheRunAndTheNextRunStartsClean)
{
    item("0001");
    item("0002");
    item("0003");
    terceros(1);
    const ImpCorrida otra{QStringLiteral("ZEL-B"), QStringLiteral("su-corrida")};
    ImpDb::GuardarCampo(db(), otra, 1, 0, QStringLiteral("c5"), QStringLiteral("ajeno"));

    auto imp = nuevaCorrida();
    QStringList vistos;
    QObject::connect(imp.get(), &CImpresion::Progreso, [&](const QString &m, double) {
        vistos << m;
        // Raised from inside the signal handler, which is how a click on the button reaches a run
        // in progress. No report after this one gets to the list.
        if (m == u"Cargando datos del Item 0003")
            LeeArchivo::gCancelar = true;
    });
    try {
        imp->CargarCampos(Iddtext, QString(), QStringLiteral("15/03/2024"));
        FAIL() << "the run went on after the cancel";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), -9999);
        EXPECT_EQ(e.description(), u"Se cancelo la operacion");
        // The source names the innermost step first and each caller after it, joined by " - ".
        EXPECT_EQ(e.source(), u"CImpresion.EnviarEvento - CImpresion.CargarCampos");
    }
    EXPECT_EQ(vistos.last(), u"Cargando datos del Item 0003");
    // The continuation sheet of the second item stays; nothing is paged or headed.
    EXPECT_TRUE(encabezados(imp->Corrida()).isEmpty());
    // Sheet 1 is missing because its data are stored only after all the items are loaded, and the
    // third item was stopped before its sheet was stored.
    EXPECT_EQ(hojas(imp->Corrida()), QStringList{"2/0"});
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_TRUE(archivos().isEmpty());

    // The flag is static and outlives the run that was cancelled. Asserting it here makes sure
    // that the next CargarCampos has something to reset.
    ASSERT_TRUE(LeeArchivo::gCancelar);
    // Keeps the identity of the cancelled run, so that its rows can be looked up after the next
    // run has cleared them.
    const ImpCorrida cancelada = imp->Corrida();
    auto siguiente = nuevaCorrida();
    ASSERT_TRUE(siguiente->CargarCampos(Iddtext, QString(), QStringLiteral("15/03/2024")));
    EXPECT_EQ(siguiente->gNro_Hojas, 4);
    EXPECT_TRUE(hojas(cancelada).isEmpty());
    EXPECT_EQ(hojas(siguiente->Corrida()), (QStringList{"1/0", "2/0", "3/0", "4/1"}));
    EXPECT_EQ(filasDe(QStringLiteral("ZEL-B")), 1);
}

// A failing step reaches the caller with the run's name appended to its source.
TEST_P(CImpresionTest, AFailingStepCarriesTheRunInItsSource)
{
    item("0001");
    auto imp = nuevaCorrida();
    // The report is emitted before the paging work starts, so dropping the table in the handler
    // makes the first statement of NumerarPaginas the one that fails.
    QObject::connect(imp.get(), &CImpresion::Progreso, [&](const QString &m, double) {
        if (m == u"Paginando")
            db().Execute(QStringLiteral("DROP TABLE IMP"));
    });
    try {
        imp->CargarCampos(Iddtext, QString(), QStringLiteral("15/03/2024"));
        FAIL() << "the run went on without its table";
    } catch (const ZelError &e) {
        // Only the end is compared, as the beginning comes from the layer that raised the error.
        // Reading from left to right goes outwards, from the insert to the paging and to the run.
        EXPECT_TRUE(e.source().endsWith(
            QStringLiteral(" - CImpresion.EjecutarInsertImp - CImpresion.NumerarPaginas - "
                           "CImpresion.CargarCampos")))
            << e.source().toStdString();
    }
}


// The staged declaration printed provisionally, to print files and on the PDF printer: the
// declaration sheets go to the sheet-1 layout, the complementary ones to the continuation
// layout, each page with its number.
TEST_P(CImpresionTest, AStagedDeclarationPrintsToFilesAndToPdf)
{
    item("0001");
    item("0002");
    terceros(15);
    auto imp = nuevaCorrida();
    ASSERT_TRUE(imp->CargarCampos(Iddtext, QString(), QStringLiteral("15/03/2024")));
    // Two item sheets and two sheets for the fifteen third parties. The page texts below depend on
    // this split.
    ASSERT_EQ(imp->gNro_Hojas, 4);

    // The answer to the input prompt ends up as the description of the CL entry in the register.
    // The SL entry gets a fixed text instead.
    m_dialogs->answerInput(QStringLiteral("Provisoria"));
    // With no file name given, the names are made from the prefix CL or SL, the declaration number
    // and ".imp".
    imp->gNom_Archivo.clear();
    imp->gTipo_Impresion = 0;
    // Both calls get the full range 1 to 4, and each prints only the sheets of its own family: 1
    // and 2 here, 3 and 4 in the next call.
    ASSERT_TRUE(imp->PrintCaratulaLaser(1, 4));
    imp->PrintSubItemLaser(1, 4);

    const QString cl = QStringLiteral("CL") + Iddtext + QStringLiteral(".imp");
    const QString sl = QStringLiteral("SL") + Iddtext + QStringLiteral(".imp");
    EXPECT_EQ(archivos(), (QStringList{cl, sl}));
    EXPECT_EQ(registro(),
              (QStringList{Iddtext + QStringLiteral("|CL|") + cl + u'|' + carpeta() +
                               QStringLiteral("|Provisoria"),
                           Iddtext + QStringLiteral("|SL|") + sl + u'|' + carpeta() +
                               QStringLiteral("|Subitems, Terceros, Cancelaciones")}));
    // Reads the office (c1) and the page number (c4) of each printed page. The layout is a
    // parameter because the two designs may place these controls differently.
    const auto hojasDe = [](const QString &path, const QString &diseno) {
        QStringList out;
        const ControlDiseno c4 = controlDe(diseno, QStringLiteral("c4"));
        const ControlDiseno c1 = controlDe(diseno, QStringLiteral("c1"));
        for (const Pagina &p : palabras(path))
            out << textoEn(p, c1) + u'|' + textoEn(p, c4);
        return out;
    };
    EXPECT_EQ(hojasDe(carpeta() + cl, QStringLiteral("CaratulaLaser")),
              (QStringList{"ADUANA CAPITAL|1 de 4", "ADUANA CAPITAL|2 de 4"}));
    EXPECT_EQ(hojasDe(carpeta() + sl, QStringLiteral("SubItemLaser")),
              (QStringList{"ADUANA CAPITAL|3 de 4", "ADUANA CAPITAL|4 de 4"}));

    imp->gTipo_Impresion = 1;
    imp->gImpresora = QString(); // this machine's default: the PDF printer
    // The answers are taken in the order they are queued, so this order must match the two print
    // calls below.
    m_dialogs->answerFile(tempPath(QStringLiteral("despacho.pdf")));
    m_dialogs->answerFile(tempPath(QStringLiteral("complementarias.pdf")));
    // A range across the boundary between the families: of sheets 2 and 3, this call prints 2 and
    // the next one prints 3.
    ASSERT_TRUE(imp->PrintCaratulaLaser(2, 3));
    imp->PrintSubItemLaser(2, 3);
    EXPECT_EQ(hojasDe(tempPath(QStringLiteral("despacho.pdf")), QStringLiteral("CaratulaLaser")),
              QStringList{"ADUANA CAPITAL|2 de 4"});
    EXPECT_EQ(hojasDe(tempPath(QStringLiteral("complementarias.pdf")),
                      QStringLiteral("SubItemLaser")),
              QStringList{"ADUANA CAPITAL|3 de 4"});
    // Still the two entries of the print files: output sent to the printer is not registered.
    EXPECT_EQ(registro().size(), 2);
}

ZEL_DB_TEST_SUITE(CImpresionTest);
