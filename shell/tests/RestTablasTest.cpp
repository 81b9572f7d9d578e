/*
 * Exercises the table catalogues, the restore, the forced download and the copy to text files of
 * RestTablas, the last three against a test database. A catalogue is loaded by a one-letter kind
 * (A application tables, R reference tables, T forced download, C copy), and a run receives that
 * catalogue with the indices of the chosen entries, so the two must come from the same load. The
 * fixtures build on each other: one sets up two valid declarations of which one is open, the next
 * adds an output folder. The open declaration is a global that the state reset reads, so it has to
 * be set before a run. The remaining checks look at row counts, state letters, INI rows and file
 * bytes after a run has succeeded or thrown.
 */
#include "DbTest.h"
#include "Globals.h"
#include "LimiteDeArchivo.h"
#include "MantenimientoTestSupport.h"
#include "RestTablas.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

using RestTablas::CatalogoTablas;

// Loads into an empty catalogue, so a kind that CargaTablas does not know gives back an empty
// list.
CatalogoTablas catalogo(const char *tipo)
{
    CatalogoTablas c;
    RestTablas::CargaTablas(QString::fromLatin1(tipo), c);
    return c;
}

// Finds the first entry with that code, or null. The pointer goes into the caller's catalogue, so
// it must not outlive it: name the catalogue first, do not pass a temporary and keep the result.
const RestTablas::Tabla *entrada(const CatalogoTablas &c, const char *codigo)
{
    const auto it = std::find_if(c.begin(), c.end(), [&](const RestTablas::Tabla &t) {
        return t.codigo == QLatin1String(codigo);
    });
    return it == c.end() ? nullptr : &*it;
}

// Turns the pointer into a position by subtracting the start of the list's storage; a code that is
// absent gives -1.
int indice(const CatalogoTablas &c, const char *codigo)
{
    const RestTablas::Tabla *t = entrada(c, codigo);
    return t ? int(t - c.data()) : -1;
}

TEST(CatalogosDeTablas, SizesAndDownloadFlagsByKind)
{
    // For R, 46 entries of which 38 carry the download flag "T"; A and C carry none.
    const struct
    {
        const char *tipo;
        int entradas;
        int marcadas;
    } cases[] = {{"A", 39, 0}, {"R", 46, 38}, {"T", 46, 39}, {"C", 29, 0}};
    for (const auto &c : cases) {
        const CatalogoTablas tablas = catalogo(c.tipo);
        EXPECT_EQ(tablas.size(), c.entradas) << c.tipo;
        EXPECT_EQ(std::count_if(tablas.begin(), tablas.end(),
                                [](const RestTablas::Tabla &t) { return t.telecarga == u"T"; }),
                  c.marcadas)
            << c.tipo;
    }
}

TEST(CatalogosDeTablas, AnotherKindLeavesTheCallersCatalogueAlone)
{
    // Kinds are matched whole and with their case: lower case, a leading blank and two letters
    // together are all unknown.
    for (const char *tipo : {"a", "r", "t", "c", "", "X", "AR", " A"}) {
        // The catalogue starts with one row so that both clearing it and appending to it would
        // show; an empty one would hide the first.
        CatalogoTablas tablas = {{QStringLiteral("PRE"), QStringLiteral("previa"), {}, {}}};
        RestTablas::CargaTablas(QString::fromLatin1(tipo), tablas);
        // Fatal, because the next line indexes the first element.
        ASSERT_EQ(tablas.size(), 1) << '"' << tipo << '"';
        EXPECT_EQ(tablas[0].codigo, u"PRE");
    }
}

TEST(CatalogosDeTablas, RestoreAndDownloadListsDiffer)
{
    const CatalogoTablas r = catalogo("R"), t = catalogo("T"), c = catalogo("C");
    // Positions are checked as well as presence, since a run takes indices: ERR and EST are 7 and
    // 8 in R but 8 and 7 in T. The flag belongs to the catalogue too: ORG has none in R and "T" in
    // T.
    const struct
    {
        const char *codigo;
        int enR, enT, enC; // index, -1 when absent
        const char *marcaR, *marcaT;
    } cases[] = {
        {"POR", -1, 25, 25, "", ""},       {"PRM", 24, -1, -1, "T", ""},
        {"ORG", 37, 35, -1, "", "T"},      {"SCT", 45, 45, -1, "", "T"},
        {"ERR", 7, 8, -1, "T", "T"},       {"EST", 8, 7, 8, "T", "T"},
        {"TAX", 29, 30, 22, "T", "T"},     {"SUFVAL", 30, 29, -1, "", ""},
        {"UDD", 32, 37, 26, "T", "T"},     {"VER", 35, 34, -1, "", ""},
        {"CIE", -1, -1, 3, "", ""},        {"INI", 13, 13, 10, "", ""},
        {"BUR", 1, 1, 1, "T", "T"},        {"SRV", 28, 28, -1, "T", "T"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.codigo);
        EXPECT_EQ(indice(r, k.codigo), k.enR);
        EXPECT_EQ(indice(t, k.codigo), k.enT);
        EXPECT_EQ(indice(c, k.codigo), k.enC);
        // An index of -1 cannot be used on the list; for those rows the expected flag is an unused
        // "".
        if (k.enR >= 0) {
            EXPECT_EQ(r[k.enR].telecarga, QLatin1String(k.marcaR));
        }
        if (k.enT >= 0) {
            EXPECT_EQ(t[k.enT].telecarga, QLatin1String(k.marcaT));
        }
    }
    EXPECT_EQ(entrada(r, "TAX")->descripcion, u"Conceptos o tasas");
    EXPECT_EQ(entrada(t, "UDD")->descripcion, entrada(c, "UDD")->descripcion);
}

TEST(CatalogosDeTablas, ApplicationTablesEmptyTheirDependentsFirst)
{
    const CatalogoTablas a = catalogo("A");
    // Returns a copy of the list, and dereferences the entry unchecked, so the code asked for must
    // be in catalogue A.
    const auto dependientes = [&](const char *codigo) { return entrada(a, codigo)->dependientes; };
    EXPECT_EQ(dependientes("ART").size(), 19);
    EXPECT_EQ(dependientes("DDT").size(), 30);
    EXPECT_TRUE(dependientes("ART").contains(u"DSN"));
    EXPECT_TRUE(dependientes("DDT").contains(u"DSN"));
    EXPECT_EQ(dependientes("KETI"), QStringList{QStringLiteral("KIIM")});
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(dependientes("DDT_MOD"), (QStringList{QStringLiteral("SBT_MOD"), QStringLiteral("SRG_MOD"), QStringLiteral("CPL_MOD")}));
    // The order of the list is checked here as well as its content: ART comes first among DDT's
    // dependents.
    EXPECT_EQ(dependientes("DDT").first(), u"ART");
    // DSN and KIIM are entries of their own too, without dependents.
    EXPECT_TRUE(dependientes("DSN").isEmpty());
    EXPECT_TRUE(dependientes("KIIM").isEmpty());
    // The catalogue has 39 entries, so 38 is the last position.
    EXPECT_EQ(indice(a, "DSN"), 38);
    EXPECT_EQ(indice(a, "KIIM"), 22);
}

// Every table a catalogue lists is one the maintenance can empty, mark or copy.
class CatalogosEnLaBase : public DbTest
{
};
// A TEST_P suite has to be instantiated under its own fixture name, so each fixture here has such
// a line, including the one that derives from another.
ZEL_DB_TEST_SUITE(CatalogosEnLaBase);

TEST_P(CatalogosEnLaBase, EveryTableOfEveryCatalogueIsInTheSchema)
{
    for (const char *tipo : {"A", "R", "T", "C"}) {
        // The temporary catalogue lives until the inner loop ends, because it is itself the range
        // being walked.
        for (const RestTablas::Tabla &t : catalogo(tipo)) {
            EXPECT_TRUE(db().tableExists(t.codigo)) << tipo << ' ' << t.codigo.toStdString();
            for (const QString &d : t.dependientes)
                EXPECT_TRUE(db().tableExists(d)) << tipo << ' ' << d.toStdString();
        }
    }
}

const QString IddtAbierta = QStringLiteral("05001IC04000001K");
const QString IddtOtra = QStringLiteral("05001IC04000002L");

// Two declarations, every state of theirs valid; the first one is open.
class RestTablasTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The counts are the test's own: no row that a new database is seeded with.
        db().Execute(QStringLiteral("DELETE FROM PTR"));
        // One header, one item and one CIB row for each declaration: the counts of 2 and the
        // one-row join in estados() rest on this.
        for (const QString &id : {IddtAbierta, IddtOtra}) {
            db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT) VALUES (?, ?)"), {id, id});
            db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART) VALUES (?, '0001')"), {id});
            db().Execute(QStringLiteral("INSERT INTO CIB (IDDT) VALUES (?)"), {id});
        }
        // The inserts give no states, so this has to follow them.
        validaTodo();
        // InvalidaEstados receives just an area, no declaration; it finds the open one through
        // this global.
        Constantes::gIddtActual = IddtAbierta;
    }

    // The updates have no WHERE, so both declarations become valid again, whatever an earlier case
    // left.
    void validaTodo()
    {
        db().Execute(QStringLiteral(
            "UPDATE DDT SET cddtstusgg = 'V', cddtstubul = 'V', cddtstudev = 'V'"));
        db().Execute(QStringLiteral("UPDATE ART SET carteta = 'V', cartstudev = 'V'"));
        db().Execute(QStringLiteral("UPDATE CIB SET CCIBSTUIB = 'V'"));
    }

    // The states of a declaration: sgg, bul, dev of DDT, eta and dev of ART, CIB's.
    QString estados(const QString &id)
    {
        // The join gives one row as long as the declaration has one row in each of the three
        // tables; do not use it after a test has emptied ART.
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT d.cddtstusgg, d.cddtstubul, d.cddtstudev, a.carteta, "
                                  "a.cartstudev, c.CCIBSTUIB FROM DDT d, ART a, CIB c WHERE "
                                  "d.IDDT = ? AND a.IDDT = d.IDDT AND c.IDDT = d.IDDT"),
                   {id}, rs);
        QString s;
        // The letters follow the SELECT's column order: "VVVIIV" means DDT untouched, both ART
        // states reset and CIB untouched.
        for (int i = 0; i < rs.fieldCount(); ++i)
            s += rs.value(i).toText();
        return s;
    }

    // Translates codes into positions of the same catalogue that the run receives. What the
    // restore throws passes through to the caller, which the EXPECT_THROW tests need.
    void restaura(const char *tipo, std::initializer_list<const char *> codigos)
    {
        const CatalogoTablas c = catalogo(tipo);
        QList<int> elegidas;
        for (const char *codigo : codigos) {
            elegidas.append(indice(c, codigo));
            // Ends this helper, not the test: with an unknown code nothing is restored and the
            // test goes on, already failed.
            ASSERT_GE(elegidas.last(), 0) << codigo;
        }
        RestTablas::RestauraTablas(db(), QString::fromLatin1(tipo), c, elegidas, {});
    }

    // The expected lists are compared in alphabetical order, not in the order of insertion.
    QStringList ini() { return tablasEnIni(db()); }

    void llenaIni(std::initializer_list<const char *> tablas)
    {
        for (const char *t : tablas)
            db().Execute(QStringLiteral("INSERT INTO INI (tabini) VALUES (?)"),
                         {QString::fromLatin1(t)});
    }
};
ZEL_DB_TEST_SUITE(RestTablasTest);

TEST_P(RestTablasTest, InvalidaEstadosResetsTheAreasStatesOfTheOpenDeclarationOnly)
{
    const struct
    {
        const char *area;
        const char *abierta; // sgg bul dev | eta dev | cib
    } cases[] = {
        {"A", "IIIIII"},  {"IB", "VVVVVI"}, {"I", "VVVIIV"}, {"G", "IIIVVV"},
        {"B", "VIVIIV"},  {"P", "VVIVVV"},  {"a", "VVVVVV"}, {"ib", "VVVVVV"},
        {"", "VVVVVV"},   {"X", "VVVVVV"},  {"A ", "VVVVVV"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.area);
        // Each case starts from all valid; otherwise the "I" letters of the one before would
        // remain and be counted as its own.
        validaTodo();
        RestTablas::InvalidaEstados(QString::fromLatin1(c.area));
        EXPECT_EQ(estados(IddtAbierta), QLatin1String(c.abierta));
        EXPECT_EQ(estados(IddtOtra), u"VVVVVV");
    }
    // No new validaTodo() is needed: the last case, "A ", leaves the states valid.
    Constantes::gIddtActual.clear();
    RestTablas::InvalidaEstados(QStringLiteral("A"));
    EXPECT_EQ(estados(IddtAbierta), u"VVVVVV") << "no declaration open: no row changes";
}

TEST_P(RestTablasTest, AResetThatCannotRunIsReported)
{
    // Area IB resets just the CIB state, so without that table its one update cannot run.
    db().Execute(QStringLiteral("DROP TABLE CIB"));
    EXPECT_THROW(RestTablas::InvalidaEstados(QStringLiteral("IB")), ZelError);
}

TEST_P(RestTablasTest, RestoringItemsEmptiesTheirDependentsAndResetsTheOpenDeclaration)
{
    // These rows belong to the declaration that is not open: emptying covers the whole table,
    // while the state reset is limited to the open declaration.
    db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT) VALUES (?, '0001', '0000')"),
                 {IddtOtra});
    db().Execute(QStringLiteral("INSERT INTO DSN (IDDT, NART, ISBT, NDSNBLQ) VALUES (?, '0001', "
                                "'0000', 1)"),
                 {IddtOtra});
    db().Execute(QStringLiteral("INSERT INTO MRK (IDDT, NART, KRGLID, MARCA) VALUES (?, '0001', "
                                "'R', 'M')"),
                 {IddtOtra});
    db().Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG) VALUES (?, 1)"), {IddtOtra});

    restaura("A", {"ART"});

    for (const char *t : {"ART", "SBT", "DSN", "MRK"})
        EXPECT_EQ(filas(db(), QString::fromLatin1(t)), 0) << t;
    EXPECT_EQ(filas(db(), QStringLiteral("BUL")), 1) << "not a dependent of ART";
    // Restoring ART goes down to its dependents, not up to the headers: both DDT rows stay.
    EXPECT_EQ(filas(db(), QStringLiteral("DDT")), 2);
    // The open declaration's header states are reset; its items are gone.
    EXPECT_EQ(filas(db(), QStringLiteral("DDT"), QStringLiteral("cddtstudev = 'I'")), 1);
    EXPECT_EQ(filas(db(), QStringLiteral("CIB"), QStringLiteral("CCIBSTUIB = 'I'")), 1);
}

TEST_P(RestTablasTest, RestoringDeclarationsEmptiesEveryDeclarationTable)
{
    db().Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG) VALUES (?, 1)"), {IddtOtra});
    db().Execute(QStringLiteral("INSERT INTO DSN (IDDT, NART, ISBT, NDSNBLQ) VALUES (?, '0001', "
                                "'0000', 1)"),
                 {IddtOtra});
    // Choosing DDT alone is enough: the items, BUL and DSN are emptied as its dependents.
    restaura("A", {"DDT"});
    for (const char *t : {"DDT", "ART", "BUL", "DSN"})
        EXPECT_EQ(filas(db(), QString::fromLatin1(t)), 0) << t;
    EXPECT_EQ(filas(db(), QStringLiteral("CIB")), 2) << "CIB is not one of DDT's dependents";
}

TEST_P(RestTablasTest, RestoringReferenceTablesPutsBackTheDefaultRowsAndMarksTheDownload)
{
    // What a new database starts with is what a restore puts back.
    const auto contenido = [&](const char *tabla, const char *orden) {
        Recordset rs;
        // Table and column names go into the text itself, because placeholders can stand for
        // values but not for names. The ORDER BY makes two readings comparable.
        db().GetRs(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(tabla),
                                                                       QLatin1String(orden)),
                   rs);
        QStringList lineas;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList valores;
            // A null is written as "<null>" so that it does not compare equal to an empty text.
            for (int i = 0; i < rs.fieldCount(); ++i)
                valores.append(rs.value(i).isNull() ? QStringLiteral("<null>")
                                                    : rs.value(i).toText());
            lineas.append(valores.join(u'|'));
        }
        return lineas;
    };
    // Taken before the changes below, while the tables still hold their initial rows.
    const QStringList srv = contenido("SRV", "MAINHOST"), bur = contenido("BUR", "CBUR"),
                      ver = contenido("VER", "nverint");
    // Without these sizes, two empty readings would compare equal and the restore would seem to
    // work.
    ASSERT_EQ(srv.size(), 3);
    ASSERT_EQ(bur.size(), 6);
    ASSERT_EQ(ver.size(), 1);
    // Three kinds of difference to undo: a row missing (SRV), values changed (BUR) and a row too
    // many (VER). PTR also gets a row, which goes without any coming back.
    db().Execute(QStringLiteral("DELETE FROM SRV WHERE MAINHOST = 'NODO1'"));
    db().Execute(QStringLiteral("UPDATE BUR SET LBUR = 'OTRA'"));
    db().Execute(QStringLiteral("INSERT INTO VER (nverint, nvernro) VALUES (2, 41.0)"));
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('TABON', 1, 'S')"));
    // A restore marks a table for download by deleting its INI row. Of these six, BUR, SRV and PTR
    // are flagged and chosen, so theirs go and three remain.
    llenaIni({"BUR", "SRV", "VER", "ORG", "PTR", "DOC"});

    restaura("R", {"BUR", "SRV", "VER", "ORG", "PTR"});

    EXPECT_EQ(contenido("SRV", "MAINHOST"), srv);
    EXPECT_EQ(contenido("BUR", "CBUR"), bur);
    EXPECT_EQ(contenido("VER", "nverint"), ver);
    EXPECT_EQ(filas(db(), QStringLiteral("PTR")), 0);
    // Unflagged entries (VER, ORG) and tables not chosen (DOC) keep their INI rows.
    EXPECT_EQ(ini(), (QStringList{QStringLiteral("DOC"), QStringLiteral("ORG"), QStringLiteral("VER")}));
}

TEST_P(RestTablasTest, RestoringIniEmptiesIt)
{
    llenaIni({"BUR", "DOC"});
    // INI is itself an entry of R. Restoring it removes all its rows, also that of DOC, which was
    // not chosen.
    restaura("R", {"INI"});
    EXPECT_TRUE(ini().isEmpty());
}

TEST_P(RestTablasTest, TheForcedDownloadOnlyDeletesIniRows)
{
    llenaIni({"BUR", "SRV", "DOC"});
    restaura("T", {"BUR", "SRV"});
    EXPECT_EQ(ini(), QStringList{QStringLiteral("DOC")});
    // The reference tables keep their 6 and 3 initial rows: this kind touches neither their
    // content nor, below, the declaration's states.
    EXPECT_EQ(filas(db(), QStringLiteral("BUR")), 6);
    EXPECT_EQ(filas(db(), QStringLiteral("SRV")), 3);
    EXPECT_EQ(estados(IddtAbierta), u"VVVVVV");
}

TEST_P(RestTablasTest, AStatementThatFailsRollsTheWholeRunBack)
{
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('TABON', 1, 'S')"));
    llenaIni({"BUR", "PTR", "SRV"});
    // The protected table is the last of those chosen, so that work on PTR, BUR and their INI rows
    // would show if it were not undone.
    protegeDelBorrado(db(), QStringLiteral("SRV"));
    EXPECT_THROW(restaura("R", {"PTR", "BUR", "SRV"}), ZelError);
    EXPECT_EQ(filas(db(), QStringLiteral("PTR")), 1);
    EXPECT_EQ(filas(db(), QStringLiteral("BUR")), 6);
    EXPECT_EQ(filas(db(), QStringLiteral("SRV")), 3);
    // The INI deletions are undone with the table changes; otherwise a table could be marked for
    // download by a run that failed.
    EXPECT_EQ(ini().size(), 3);
    // The failed run must also close its transaction, or the statements that follow would fall
    // inside it.
    EXPECT_FALSE(db().inTransaction());

    // Application tables: the state reset is part of the run.
    protegeDelBorrado(db(), QStringLiteral("SBT"));
    // SBT is not chosen below; it is reached as a dependent of ART, and this row gives its
    // deletion something to hit.
    db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT) VALUES (?, '0001', '0000')"),
                 {IddtOtra});
    EXPECT_THROW(restaura("A", {"CIB", "ART"}), ZelError);
    EXPECT_EQ(filas(db(), QStringLiteral("CIB")), 2);
    EXPECT_EQ(filas(db(), QStringLiteral("ART")), 2);
    // The states stay valid even though restoring ART resets them when it succeeds.
    EXPECT_EQ(estados(IddtAbierta), u"VVVVVV");
}

class CopiaTablasTest : public RestTablasTest
{
protected:
    QByteArray lee(const QString &ruta)
    {
        QFile f(ruta);
        // Not an ASSERT, which needs a void function. If the file does not open, the result is
        // empty and the caller's comparison fails too.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        return f.readAll();
    }
    // Replaces any earlier content. The file is closed on return, so its bytes are on disk before
    // the copy under test runs.
    void escribe(const QString &ruta, const QByteArray &contenido)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    // The codes must be in catalogue C, since an absent one would enter the list as -1. Returns
    // the tables that had no rows, and lets a failure through.
    QList<RestTablas::TablaSinFilas> copia(std::initializer_list<const char *> codigos,
                                           const QString &carpeta)
    {
        const CatalogoTablas c = catalogo("C");
        QList<int> elegidas;
        for (const char *codigo : codigos)
            elegidas.append(indice(c, codigo));
        return RestTablas::CopiaTablas(db(), c, elegidas, carpeta, {});
    }
    // The final slash matters: the folder's text and the file name are joined without one being
    // added.
    QString carpeta() { return tempPath(QStringLiteral("salida/")); }
    void SetUp() override
    {
        RestTablasTest::SetUp();
        QDir().mkpath(carpeta());
    }
};
ZEL_DB_TEST_SUITE(CopiaTablasTest);

TEST_P(CopiaTablasTest, OneLinePerRowBetweenAtSignsInWindows1252)
{
    // In Windows-1252 the í is the single byte ED and the € is 80; in UTF-8 they would take two
    // and three bytes.
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                "('TABON', 1, 'S', 'Sí €')"));
    db().Execute(QStringLiteral("DELETE FROM BUR WHERE CBUR <> '073'"));
    copia({"PTR", "BUR"}, carpeta());

    // CTPT, APTR, CPTRNAT, LPTRNAT and three empty columns.
    EXPECT_EQ(lee(carpeta() + QStringLiteral("PTR.txt")), QByteArray("@TABON@1@S@S\xED \x80@@@@\r\n"));
    const QByteArray bur = lee(carpeta() + QStringLiteral("BUR.txt"));
    EXPECT_TRUE(bur.startsWith("@073@01/01/1990@31/12/3000@EZEIZA@NODO1@")) << bur.constData();
    EXPECT_TRUE(bur.endsWith("@\r\n"));
    // Each column is preceded by an at sign and one more closes the line, so n columns give n + 1:
    // PTR's seven give eight.
    EXPECT_EQ(bur.count('@'), db().columns(QStringLiteral("BUR")).size() + 1);
    EXPECT_EQ(bur.count('\n'), 1);
}

// The earlier copy of an empty table keeps its content; one that had none gets no file.
TEST_P(CopiaTablasTest, AnEmptyTableWritesNoFileAndKeepsAnEarlierOne)
{
    // Both tables are empty but just PTR has an earlier file, which is what archivoAnterior tells
    // apart: a path for PTR, empty for MOT.
    db().Execute(QStringLiteral("DELETE FROM PTR"));
    db().Execute(QStringLiteral("DELETE FROM MOT"));
    escribe(carpeta() + QStringLiteral("PTR.txt"), "@vieja@\r\n");
    const QList<RestTablas::TablaSinFilas> sinFilas = copia({"PTR", "MOT", "BUR"}, carpeta());
    ASSERT_EQ(sinFilas.size(), 2) << "the tables not copied are told";
    EXPECT_EQ(sinFilas[0].codigo, u"PTR");
    EXPECT_EQ(sinFilas[0].archivoAnterior, carpeta() + QStringLiteral("PTR.txt"));
    EXPECT_EQ(sinFilas[1].codigo, u"MOT");
    EXPECT_TRUE(sinFilas[1].archivoAnterior.isEmpty());
    EXPECT_EQ(lee(carpeta() + QStringLiteral("PTR.txt")), QByteArray("@vieja@\r\n"));
    EXPECT_FALSE(QFileInfo::exists(carpeta() + QStringLiteral("MOT.txt")));
    EXPECT_EQ(lee(carpeta() + QStringLiteral("BUR.txt")).count('\n'), 6) << "the tables after it";
}

TEST_P(CopiaTablasTest, AValueThatWouldSplitTheLineRefusesTheTable)
{
    // The at sign separates values and both line-end characters separate rows, so a value holding
    // one of them could not be read back from the file.
    for (const char *valor : {"a@b", "línea\nnueva", "retorno\r"}) {
        SCOPED_TRACE(valor);
        // Each round needs its single PTR row and the earlier file anew.
        db().Execute(QStringLiteral("DELETE FROM PTR"));
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                    "('TABON', 1, 'S', ?)"),
                     {QString::fromUtf8(valor)});
        escribe(carpeta() + QStringLiteral("PTR.txt"), "@vieja@\r\n");
        try {
            copia({"BUR", "PTR"}, carpeta());
            // Reached when nothing was thrown; without it the test would pass for a value that was
            // accepted.
            ADD_FAILURE() << "copied";
        } catch (const ZelError &e) {
            EXPECT_TRUE(e.description().contains(u"PTR")) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(u"LPTRNAT", Qt::CaseInsensitive));
        }
        EXPECT_EQ(lee(carpeta() + QStringLiteral("PTR.txt")), QByteArray("@vieja@\r\n"));
        EXPECT_EQ(lee(carpeta() + QStringLiteral("BUR.txt")).count('\n'), 6) << "copied before the failure";
    }
}

// A copy past a file size limit (ulimit -f, a quota) fails naming the file, as a copy that
// cannot be written does: the earlier file stays as it was and no part of the new one is left
// beside it; the tables before it are copied.
TEST_P(CopiaTablasTest, ACopyPastAFileSizeLimitKeepsTheEarlierFile)
{
    escribe(carpeta() + QStringLiteral("BUR.txt"), "@vieja@\r\n");
    // An unlimited copy is made first to learn the size of BUR's file. Its prefix puts it outside
    // the output folder, so it stays out of the listing at the end.
    const QByteArray bur = [this] {
        copia({"BUR"}, tempPath(QStringLiteral("sin-limite-")));
        return lee(tempPath(QStringLiteral("sin-limite-BUR.txt")));
    }();
    db().Execute(QStringLiteral("DELETE FROM PTR"));
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('TABON', 1, 'S')"));
    // Half of BUR's size cannot hold BUR. PTR's line "@TABON@1@S@@@@@" and its line end take 17
    // bytes, which fit in a limit above 20.
    const qsizetype limite = bur.size() / 2;
    ASSERT_GT(limite, 20) << "PTR's one line fits, BUR's lines do not";
    try {
        // Local to the try block, so it is destroyed before the handler runs and before the files
        // are read below.
        const LimiteDeArchivo tope{rlim_t(limite)};
        ASSERT_TRUE(tope);
        copia({"PTR", "BUR"}, carpeta());
        ADD_FAILURE() << "copied past the limit";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_EQ(e.description(), QStringLiteral("No se puede escribir el archivo '%1BUR.txt': el "
                                                  "archivo pasa del tamaño que el sistema permite")
                                       .arg(carpeta()));
    }
    EXPECT_EQ(lee(carpeta() + QStringLiteral("BUR.txt")), QByteArray("@vieja@\r\n"));
    EXPECT_EQ(lee(carpeta() + QStringLiteral("PTR.txt")), QByteArray("@TABON@1@S@@@@@\r\n"));
    // Hidden files are listed too, so that a partial copy left under a hidden name would show.
    EXPECT_EQ(QDir(carpeta()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("BUR.txt"), QStringLiteral("PTR.txt")}));
}

TEST_P(CopiaTablasTest, TheFolderTextIsJoinedAsItStands)
{
    // Without the slash the folder's name becomes a prefix: the file is "salidaBUR.txt", beside
    // the folder and not in it.
    copia({"BUR"}, tempPath(QStringLiteral("salida")));
    EXPECT_TRUE(QFileInfo::exists(tempPath(QStringLiteral("salidaBUR.txt"))));
}

TEST_P(CopiaTablasTest, ATableTheDatabaseLacksEndsTheCopyThere)
{
    // ADG is dropped between loading the fixture and copying: it is still in the catalogue, so the
    // failure comes from the database. BUR, chosen before it, keeps its file.
    db().Execute(QStringLiteral("DROP TABLE ADG"));
    EXPECT_THROW(copia({"BUR", "ADG", "PTR"}, carpeta()), ZelError);
    EXPECT_TRUE(QFileInfo::exists(carpeta() + QStringLiteral("BUR.txt")));
    EXPECT_FALSE(QFileInfo::exists(carpeta() + QStringLiteral("PTR.txt")));
}

} // namespace
