// Catalogued information, quotas, product certificates, origin certification and gross income
// on the complementary sheets.
#include "CImpCompFixture.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Rules of fixed length: 58 dashes for the item blocks, 120 underscores for the origin
// certification.
const QString G58(58, u'-');
const QString U120(120, u'_');

} // namespace

class CImpCompCatalogoTest : public CImpCompTest
{
protected:
    // Extra columns are appended without replacing anything, so otras must not name IDDT, NART or
    // NARTEXT again.
    void item(const char *nart, const QList<std::pair<const char *, Value>> &otras = {})
    {
        QList<std::pair<const char *, Value>> c = {{"IDDT", Iddt}, {"NART", nart}, {"NARTEXT", nart}};
        c.append(otras);
        inserta(QStringLiteral("ART"), c);
    }
};

TEST_P(CImpCompCatalogoTest, CataloguedInformationGroupedBySubItem)
{
    // Called before any row exists. The lines are checked only at the end, so this call must add
    // none, or the full comparison below would fail.
    EXPECT_FALSE(comp().CargarCodProd(Iddt, QStringLiteral("0001")));
    const QString valor80 = QString(72, u'v');  // "Valor:  " and 72 characters: one line
    // 192 characters in all. The label takes 8 of the first line's 80, leaving 72 for the x's, and
    // the 120 y's fill one continuation line without a label.
    const QString valor200 = QString(80 - 8, u'x') + QString(120, u'y');
    // Inserted out of order on purpose: the output must go by sub-item and then by code, with one
    // rule and title per sub-item, not per code.
    const std::tuple<const char *, const char *, QString> filas[] = {
        {"0002", "C1", QStringLiteral("rojo")},
        {"0001", "C2", valor200},
        {"0001", "C1", valor80},
    };
    for (const auto &[isbt, cctg, cict] : filas)
        inserta(QStringLiteral("ICT"), {{"IDDT", Iddt}, {"NART", "0001"}, {"ISBT", isbt},
                                        {"CCTG", cctg}, {"CICT", cict}});
    EXPECT_TRUE(comp().CargarCodProd(Iddt, QStringLiteral("0001")));
    const QString titulo =
        QStringLiteral("Información Catalogada     Nro. Item: 0001     Nro. Subitem: ");
    EXPECT_EQ(lineas(CImpComp::InfoCatalogada),
              (QStringList{G58, titulo + QStringLiteral("0001"), QStringLiteral("Código:  C1"),
                           QStringLiteral("Valor:  ") + valor80, QStringLiteral("Código:  C2"),
                           QStringLiteral("Valor:  ") + QString(72, u'x'), QString(120, u'y'), G58,
                           titulo + QStringLiteral("0002"), QStringLiteral("Código:  C1"),
                           QStringLiteral("Valor:  rojo")}));
}

TEST_P(CImpCompCatalogoTest, QuotasOncePerPairUnderTheirTitle)
{
    // Both pairs of this item hold Q1 with AC1, so they must print as one quota.
    item("0001", {{"NARTCUPO", "Q1"}, {"CARTCUPO", "AC1"}, {"NARTOCUPO", "Q1"}, {"CARTOCUPO", "AC1"}});
    // The agreement text has 90 characters and is printed cut to 70. This item has no second pair.
    item("0002", {{"NARTCUPO", "Q1"}, {"CARTCUPO", QString(90, u'a')}});
    // Items hold just the quota's code; the description printed after Cupo comes from this table.
    inserta(QStringLiteral("DCP"), {{"IDDT", Iddt}, {"CCUP", "Q1"}, {"CCUPDESC", "Cupo uno"}});

    // Item 0003 has no row, so the result is false and no title is written. Each later call adds
    // its own title, and the third argument, when it has text, ends it as in Acuerdo:L7.
    EXPECT_FALSE(comp().CargarCupos(Iddt, QStringLiteral("0003"), QString()));
    EXPECT_TRUE(comp().CargarCupos(Iddt, QStringLiteral("0001"), QString()));
    EXPECT_TRUE(comp().CargarCupos(Iddt, QStringLiteral("0002"), QStringLiteral("L7")));
    EXPECT_EQ(lineas(CImpComp::Cupos),
              (QStringList{QStringLiteral("Información de Cupos    Nro. Item: 0001"), G58,
                           QStringLiteral("Cupo:  Cupo uno"), QStringLiteral("Acuerdo:  AC1"),
                           QStringLiteral("Información de Cupos    Nro. Item: 0002 Acuerdo:L7"),
                           G58, QStringLiteral("Cupo:  Cupo uno"),
                           QStringLiteral("Acuerdo:  ") + QString(70, u'a')}));
}

TEST_P(CImpCompCatalogoTest, ProductCertificates)
{
    EXPECT_FALSE(comp().CargarCTC(Iddt, QStringLiteral("0001")));
    inserta(QStringLiteral("CID"), {{"IDDT", Iddt}, {"NART", "0001"}, {"IETI", "CTC0000000000009"},
                                    {"NETIVER", 3}, {"NIIMORDEN", 1}});
    // Inserted second but printed first, since the certificates come out by their number. A null
    // version keeps its label with nothing after it, and both certificates share one title.
    inserta(QStringLiteral("CID"), {{"IDDT", Iddt}, {"NART", "0001"}, {"IETI", "CTC0000000000002"},
                                    {"NETIVER", Value::null()}, {"NIIMORDEN", 1}});
    EXPECT_TRUE(comp().CargarCTC(Iddt, QStringLiteral("0001")));
    EXPECT_EQ(lineas(CImpComp::Ctc),
              (QStringList{G58, QStringLiteral("Información de CTC    Nro. Item: 0001"),
                           QStringLiteral("CTC:  CTC0000000000002"), QStringLiteral("Version:  "),
                           QStringLiteral("CTC:  CTC0000000000009"),
                           QStringLiteral("Version:  3")}));
}

// Fills the tables behind all three blocks at once, so that their order, their separating blank
// lines and the closing line can be checked together.
TEST_P(CImpCompCatalogoTest, OriginCertificationBlocks)
{
    // With no data there is not even a title. The same object is used again below, so anything
    // added here would show up there.
    comp().CargarPACORI(Iddt);
    EXPECT_TRUE(lineas(CImpComp::PACORI).isEmpty());

    item("0001");
    item("0002");
    for (const char *marca : {"CCPAC", "CCROM"})
        inserta(QStringLiteral("MMC"),
                {{"IDDT", Iddt}, {"NART", "0001"}, {"MARCA", marca}, {"VALOR", dec(1)}});
    // A mark with value 0 is not printed, while value 1 prints as S; item 0002 is therefore
    // missing from the first block.
    inserta(QStringLiteral("MMC"), {{"IDDT", Iddt}, {"NART", "0002"}, {"MARCA", "CCPAC"},
                                    {"VALOR", dec(0)}});
    // Country names for the certificates are looked up here by code.
    inserta(QStringLiteral("PTR"), {{"CTPT", "PAYMRC"}, {"APTR", 1}, {"CPTRNAT", "203"},
                                    {"LPTRORI", "BRASIL"}});
    // Two values are shortened on their way to the sheet: the destination loses its first two
    // characters and becomes 04001IC04000011Z, and country 2039 is found under 203, BRASIL.
    inserta(QStringLiteral("DCM"), {{"IDDT", Iddt}, {"NART", "0001"},
                                    {"CIDCM", "0404001IC04000011Z"}, {"CDCMNART", "0003"},
                                    {"CDCMPAYPAC", "2039"}, {"CDCMUNTEST", "07"},
                                    {"QDCMUNTEST", dec(12.5)}});
    // A certificate without its country still prints; an unknown country prints blanks.
    inserta(QStringLiteral("DCM"), {{"IDDT", Iddt}, {"NART", "0002"}, {"CIDCM", "A1"},
                                    {"CDCMNART", "1"}, {"CDCMPAYPAC", Value::null()},
                                    {"CDCMUNTEST", "7"}, {"QDCMUNTEST", Value::null()}});
    inserta(QStringLiteral("DCM"), {{"IDDT", Iddt}, {"NART", "0002"}, {"CIDCM", "A2"},
                                    {"CDCMNART", "1"}, {"CDCMPAYPAC", "999"},
                                    {"CDCMUNTEST", "7"}, {"QDCMUNTEST", dec(1)}});
    // The value is text and prints as stored, with its leading zeros.
    inserta(QStringLiteral("CCM"), {{"IDDT", Iddt}, {"NART", "0002"}, {"CCCM", "DCEXP1"},
                                    {"MCCM", "001234,50"}, {"CCCMNART", "0004"}});
    comp().CargarPACORI(Iddt);
    EXPECT_EQ(lineas(CImpComp::PACORI),
              (QStringList{
                  U120, QStringLiteral("CERTIFICACION  PAC - ORIGEN"), U120,
                  QStringLiteral("ITEM         MARCA                   VALOR"), QString(80, u'-'),
                  QStringLiteral("0001        CCPAC                S"),
                  QStringLiteral("0001        CCROM                S"), QStringLiteral(" "),
                  U120, U120, QStringLiteral("CERTIFICADO PAC/ROM"), U120,
                  QStringLiteral("ITEM : 0001 DESTINACION ROM : 04001IC04000011Z ITEM ROM : 0003 "
                                 "PAIS ROM : BRASIL  U.Estadistica : 07 Cant.Estadistica : 12,5"),
                  QStringLiteral("ITEM : 0002 DESTINACION PAC : A1 ITEM PAC : 1 PAIS PAC :   "
                                 "U.Estadistica : 7 Cant.Estadistica : "),
                  QStringLiteral("ITEM : 0002 DESTINACION PAC : A2 ITEM PAC : 1 PAIS PAC :      "
                                 "U.Estadistica : 7 Cant.Estadistica : 1"),
                  QStringLiteral(" "), U120, QStringLiteral("DOCUMENTOS DE EXPORTACION"), U120,
                  QStringLiteral("ITEM         CODIGO         VALOR                  ITEM DEL DOC. "
                                 "EXPORTACION (DCEXP)"),
                  QString(107, u'-'),
                  QStringLiteral("0002        DCEXP1        001234,50        0004"),
                  QStringLiteral(" "),
                  QString(40, u'_') + QStringLiteral("FIN DE IMPRESION") + QString(64, u'_'),
              }));
}

// Runs each block with the other two tables empty, to show which line ends the output. Of the
// three, only the export documents bring the closing line.
TEST_P(CImpCompCatalogoTest, OriginCertificationBlocksAlone)
{
    item("0001");
    struct Caso
    {
        const char *tabla;
        QList<std::pair<const char *, Value>> fila;
        QString ultima;
    };
    const Caso casos[] = {
        // Marks alone end with their blank line, without the closing line.
        {"MMC", {{"MARCA", "CCROM"}, {"VALOR", dec(1)}}, QStringLiteral(" ")},
        // A country whose text is missing prints none.
        {"DCM", {{"CIDCM", "X1"}, {"CDCMPAYPAC", "204"}}, QStringLiteral(" ")},
        {"CCM", {{"CCCM", "E1"}, {"MCCM", "5"}},
         QString(40, u'_') + QStringLiteral("FIN DE IMPRESION") + QString(64, u'_')},
    };
    // Here the country has a row but a null name. It prints like a missing country, with three
    // blanks after the colon, and not like 999 above, which has no row.
    inserta(QStringLiteral("PTR"), {{"CTPT", "PAYMRC"}, {"APTR", 2}, {"CPTRNAT", "204"},
                                    {"LPTRORI", Value::null()}});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabla);
        // All three tables are emptied for each case; the item and the country row stay.
        for (const char *t : {"MMC", "DCM", "CCM"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        QList<std::pair<const char *, Value>> fila = {{"IDDT", Iddt}, {"NART", "0001"}};
        fila.append(c.fila);
        inserta(QString::fromLatin1(c.tabla), fila);
        // A new object per case, because lines pile up in the one they were loaded into. The
        // loader needs only the database here; no run is set.
        CImpComp local;
        local.BaseDeDatos(db());
        local.CargarPACORI(Iddt);
        const CColImp &l = local.Lineas(CImpComp::PACORI);
        // Items are numbered from 1, so Item(Count()) is the last one. An empty list must stop the
        // test here, before it is indexed.
        ASSERT_GT(l.Count(), 0);
        EXPECT_EQ(l.Item(l.Count())->Valor(), c.ultima);
        if (qstrcmp(c.tabla, "DCM") == 0) {
            // The last line is the blank one, so the certificate is the line before it. Columns
            // left out of the row print as bare labels.
            EXPECT_EQ(l.Item(l.Count() - 1)->Valor(),
                      QStringLiteral("ITEM : 0001 DESTINACION PAC : X1 ITEM PAC :  PAIS PAC :   "
                                     "U.Estadistica :  Cant.Estadistica : "));
        }
    }
}

// A jurisdiction is pieced together from four tables: DIB gives its code and coefficient, JRD its
// name, dates and tax, and LIT the amount settled for that tax. CIB holds the registration printed
// above them.
class CImpCompIBrutosTest : public CImpCompTest
{
protected:
    void SetUp() override
    {
        CImpCompTest::SetUp();
        // After a skipped or failed base SetUp there may be no usable database, so the inserts
        // below must not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Jurisdiction 901 ends on the operation date, 902 begins on it.
        const std::tuple<const char *, QDate, QDate, const char *, const char *> jrd[] = {
            {"901", QDate(2000, 1, 1), QDate(2005, 3, 15), "T01", "Buenos Aires"},
            {"902", QDate(2005, 3, 15), QDate(3000, 1, 1), "T02",
             "Provincia de Tierra del Fuego e Islas"},
            {"903", QDate(2000, 1, 1), QDate(3000, 1, 1), "T03", "Córdoba"},
        };
        for (const auto &[cjrd, eff, fin, tax, desc] : jrd)
            inserta(QStringLiteral("JRD"), {{"CJRD", cjrd}, {"DJRDEFF", Value(eff)},
                                            {"DJRDFIN", Value(fin)}, {"CJRDTAX", tax},
                                            {"LJRD", QString::fromUtf8(desc)}});
    }
    // The registration varies only in exento; the agreement flag and the number are fixed, so a
    // missing line comes from exento and not from missing data.
    void cib(const char *exento)
    {
        inserta(QStringLiteral("CIB"), {{"IDDT", Iddt}, {"CCIBEXENTO", exento},
                                        {"CCIBINSCON", "S"}, {"CCIBNUMINS", "901-123456-7"}});
    }
    // ven is a Value so that a test can pass null. S adds the closing text about adhering
    // jurisdictions to the line; null adds nothing.
    void dib(const char *juris, double coef, const Value &ven)
    {
        inserta(QStringLiteral("DIB"), {{"IDDT", Iddt}, {"CDIBJURIS", juris},
                                        {"QDIBCOEFIC", dec(coef)}, {"CDIBVEN", ven}});
    }
    // The tax has to match the CJRDTAX of a jurisdiction: an amount for T02 goes to 902.
    void lit(const char *tax, double monto)
    {
        inserta(QStringLiteral("LIT"), {{"ILIQ", Iddt}, {"CLITTAX", tax}, {"CLITTYP", "1"},
                                        {"MLIT", dec(monto)}});
    }
    const QString Titulo = QStringLiteral("DECLARACION PARA LA PERCEPCION DE INGRESOS BRUTOS");
    const QString Cierre =
        QString(38, u'-') + QStringLiteral("FIN IMPRESION INGRESOS BRUTOS") + QString(41, u'-');
};

TEST_P(CImpCompIBrutosTest, JurisdictionsValidAtTheOperationDate)
{
    cib("S");
    // This one has a coefficient and, below, an amount too, so only its dates can keep it off the
    // sheet.
    dib("901", 0.25, "S");
    // Its name starts with Provincia de, which is dropped in print while the blank after it stays,
    // hence the two blanks before Tierra.
    dib("902", 1, "S");
    dib("903", 0.5, Value::null());
    lit("T01", 10);
    lit("T02", 1234.5);
    // The amount with its decimals would take 22 characters; 20 are printed, so the text ends at
    // the comma.
    lit("T03", 123456789012345.0);
    comp().CargarIBrutos(Iddt);
    EXPECT_EQ(lineas(CImpComp::IBrutos),
              (QStringList{
                  Titulo, QStringLiteral("Condicion frente a los Ingresos Brutos (S/N/E):  S"),
                  QStringLiteral("Inscripto en Convenio Multilateral (S/N):  S"),
                  QStringLiteral("Nro. de Inscripcion:  901-123456-7"),
                  QStringLiteral("COEFICIENTES DE DISTRIBUCION"),
                  QStringLiteral("Concepto        Coeficiente        Importe                  "
                                 "Jurisdicción"),
                  QString(120, u'-'),
                  QStringLiteral("T02                   1,0000             1.234,50                       "
                                 "902 -  Tierra del Fuego e Islas- Inscripto en jurisdiciones "
                                 "adheridas y no adheridas"),
                  QStringLiteral("T03                   0,5000             123.456.789.012.345,             "
                                 "          903 - Córdoba"),
                  Cierre}));
}

// Covers what is printed when no jurisdiction qualifies: the coefficient title and its column
// names are left out as well, and the closing line follows the registration directly.
TEST_P(CImpCompIBrutosTest, RegistrationAloneWithoutPrintableJurisdictions)
{
    struct Caso
    {
        const char *exento;
        bool conCib;
        QStringList esperado;
    };
    // E prints the agreement and the number, N stops after the condition. Both have one blank
    // before the letter, where S in the test above has two. Without a registration nothing is
    // printed, not even the title, although a jurisdiction row exists.
    const Caso casos[] = {
        {"E", true,
         {Titulo, QStringLiteral("Condicion frente a los Ingresos Brutos (S/N/E): E"),
          QStringLiteral("Inscripto en Convenio Multilateral (S/N):  S"),
          QStringLiteral("Nro. de Inscripcion:  901-123456-7"), Cierre}},
        {"N", true,
         {Titulo, QStringLiteral("Condicion frente a los Ingresos Brutos (S/N/E): N"), Cierre}},
        {"S", false, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.exento);
        // Rows of the previous case would otherwise remain: its registration would spoil the last
        // case, which needs none. The jurisdictions from SetUp are kept.
        db().Execute(QStringLiteral("DELETE FROM CIB"));
        db().Execute(QStringLiteral("DELETE FROM DIB"));
        if (c.conCib)
            cib(c.exento);
        // A jurisdiction without a settlement line of its tax does not print.
        dib("903", 0.5, "S");
        CImpComp local;
        local.BaseDeDatos(db());
        local.Corrida(Corrida);
        local.CargarIBrutos(Iddt);
        QStringList l;
        // The collection counts from 1, so the loop includes Count().
        for (int i = 1; i <= local.Lineas(CImpComp::IBrutos).Count(); ++i)
            l << local.Lineas(CImpComp::IBrutos).Item(i)->Valor();
        EXPECT_EQ(l, c.esperado);
    }
}

// TEST_P bodies run only for suites that are instantiated, so each of the two fixtures needs its
// own line.
ZEL_DB_TEST_SUITE(CImpCompCatalogoTest);
ZEL_DB_TEST_SUITE(CImpCompIBrutosTest);
