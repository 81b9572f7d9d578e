// The budget window's lists: a fresh calculation's, a stored budget's, and what goes back.
#include "AraCallFncPantalla.h"
#include "CAraCall.h"
#include "FItemFilas.h"
#include "FItemFixture.h"
#include "FItemPresupuesto.h"

#include <QDate>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The row must exist, because topLevelItem returns null outside the list; the tests check the row
// count first. The loop uses the row's own number of columns, so a comparison also fails when a
// column is missing or added.
QStringList textosFila(const QTreeWidget &lista, int fila)
{
    QStringList textos;
    const QTreeWidgetItem *item = lista.topLevelItem(fila);
    for (int c = 0; c < item->columnCount(); ++c)
        textos << item->text(c);
    return textos;
}

Decimal dec(const char *texto)
{
    // Dereferenced unchecked, so the text must be a valid number written with a decimal point.
    return *Decimal::parseDot(QString::fromLatin1(texto));
}

} // namespace

// Tests the ways between m_ara and the lists: a fresh result is shown, stored rows are loaded and
// shown, and edited references or returned data are merged back. The lists are plain widgets
// without a window, and the rows added to them are destroyed with them.
class PresupuestoPantallaTest : public FItemFixture
{
protected:
    void SetUp() override
    {
        FItemFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Only "010" and "020" get a description. Code "099", used below, has none and must show
        // an empty text.
        ptr("CODTAX", 1, "010", "Derecho de importación");
        ptr("CODTAX", 2, "020", "Tasa de estadística");
        ptr("DOCMOM", 1, "P", "Previo");
        ptr("DOCMOM", 2, "O", "Posterior");
        const Value desde(QDate(2000, 1, 1)), hasta(QDate(3999, 1, 1)),
            vencido(QDate(2001, 1, 1));
        // "G2" ended in 2001, so its name must not appear and the list falls back to the code.
        db().Execute(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) "
                                    "VALUES ('G1', ?, ?, 'Gar. uno'), ('G2', ?, ?, 'Vencida')"),
                     {desde, hasta, desde, vencido});
        // The blanks around the first description are deliberate: the lists must show it trimmed.
        db().Execute(QStringLiteral(
                         "INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, LDOCDESC, CDOCMOM) VALUES "
                         "('FAC', ?, ?, '  Factura comercial ', 'O'), "
                         "('CO', ?, ?, 'Certificado de origen', 'P')"),
                     {desde, hasta, desde, hasta});
        // Declaration and item number together pick out the stored rows, which the tests insert
        // under '0001'.
        m_ara.Iddt = Id;
        m_ara.Nart = QStringLiteral("0001");
    }

    CAraCall m_ara;
    QTreeWidget m_conceptos, m_documentos, m_beneficios;
};

TEST_P(PresupuestoPantallaTest, FreshBudgetFillsTheThreeLists)
{
    if (IsSkipped())
        return;
    // The amount 2.125 lies exactly halfway between two cents and must show as 2,13; its negative
    // in the next concept must show as -2,13.
    m_ara.Conceptos()->Agrega(QStringLiteral("010"), dec("2.125"), dec("1000"),
                              QStringLiteral("P"), dec("12.5"), QStringLiteral("G1"), Decimal());
    m_ara.Conceptos()->Agrega(QStringLiteral("020"), dec("-2.125"), dec("1234567.5"),
                              QStringLiteral("G"), dec("3"), QStringLiteral("G2"), Decimal());
    m_ara.Conceptos()->Agrega(QStringLiteral("099"), dec("0"), dec("0"), QStringLiteral("P"),
                              dec("0"), QString(), Decimal());
    const struct
    {
        const char *codigo, *respuesta, *referencia;
    } docs[] = {
        {"FAC", "SI", "F-1"},  {"CO", "NO", ""},     {"X1", "TAL VEZ", ""},
        {"X2", "SI", "R-2"}, // unknown too: same description as X1, a document of its own
        {"FAC", "NO", "F-2"}, // the code again: no second row
    };
    // Five documents are added but four rows are expected: the repeated "FAC" must leave the first
    // one's answer and reference as they were.
    for (const auto &d : docs)
        m_ara.Documentos()->Agrega(QString::fromLatin1(d.codigo),
                                   QString::fromLatin1(d.respuesta),
                                   QString::fromLatin1(d.referencia));
    m_ara.Beneficios()->Agrega(QStringLiteral("010"), dec("50.005"), dec("400"),
                               QString(), dec("5"), QString(), Decimal());
    // Rows of the budget shown before are not kept.
    m_conceptos.addTopLevelItem(new QTreeWidgetItem({"viejo"}));
    m_documentos.addTopLevelItem(new QTreeWidgetItem({"viejo"}));

    AraCallFnc::LlenaScreenPresup(m_ara, m_conceptos, m_documentos, m_beneficios);

    ASSERT_EQ(m_conceptos.topLevelItemCount(), 3);
    // The columns are description, amount, base, coefficient, type and guarantee motive. A fresh
    // budget shows no thousands separators, unlike a stored one. An empty motive gives a single
    // blank.
    EXPECT_EQ(textosFila(m_conceptos, 0),
              (QStringList{"Derecho de importación", "2,13", "1000,00", "12,50", "P",
                           "Gar. uno"}));
    // A motive not valid at the operation date shows its code; halves away from zero.
    EXPECT_EQ(textosFila(m_conceptos, 1),
              (QStringList{"Tasa de estadística", "-2,13", "1234567,50", "3,00", "G", "G2"}));
    EXPECT_EQ(textosFila(m_conceptos, 2), (QStringList{"", "0,00", "0,00", "0,00", "P", " "}));

    ASSERT_EQ(m_documentos.topLevelItemCount(), 4);
    // The third column is derived from the answer: "SI" gives S, "NO" gives N and other text a
    // blank. The answer itself stays in the last column.
    const QStringList esperadas[] = {
        {"Factura comercial", "Posterior", "S", "F-1", "SI"},
        {"Certificado de origen", "Previo", "N", "", "NO"},
        {"Sin Descripción", "Previo", " ", "", "TAL VEZ"},
        {"Sin Descripción", "Previo", "S", "R-2", "SI"},
    };
    // The code is in none of the columns, only in the row's label. X1 and X2 share a description,
    // so the label is what identifies each document.
    const char *etiquetas[] = {"FAC", "CO", "X1", "X2"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(textosFila(m_documentos, i), esperadas[i]) << i;
        EXPECT_EQ(FItemFilas::etiqueta(m_documentos.topLevelItem(i)),
                  QString::fromLatin1(etiquetas[i]));
    }

    ASSERT_EQ(m_beneficios.topLevelItemCount(), 1);
    EXPECT_EQ(textosFila(m_beneficios, 0),
              (QStringList{"010", "Derecho de importación", "5,00", "50,01", "400,00"}));

    // A budget without benefits leaves the list empty.
    m_ara.Beneficios()->Limpia();
    AraCallFnc::LlenaScreenPresup(m_ara, m_conceptos, m_documentos, m_beneficios);
    EXPECT_EQ(m_beneficios.topLevelItemCount(), 0);
}

TEST_P(PresupuestoPantallaTest, TypedReferencesGoBackIntoTheDocuments)
{
    if (IsSkipped())
        return;
    m_ara.Documentos()->Agrega(QStringLiteral("FAC"), QStringLiteral("SI"), QString());
    m_ara.Documentos()->Agrega(QStringLiteral("CO"), QStringLiteral("NO"), QStringLiteral("v"));
    AraCallFnc::LlenaScreenPresup(m_ara, m_conceptos, m_documentos, m_beneficios);
    m_documentos.topLevelItem(0)->setText(AraCallFnc::ColDocReferencia, QStringLiteral("F-9"));
    m_documentos.topLevelItem(1)->setText(AraCallFnc::ColDocReferencia, QString());
    // This row has no counterpart in the documents and has only four columns. The fifth, where the
    // answer is shown, is missing, and the new document's Valor is expected to be empty.
    auto *nueva = new QTreeWidgetItem({"Otro", "", "S", "R-3"});
    FItemFilas::ponEtiqueta(nueva, QStringLiteral("NUEVO"));
    m_documentos.addTopLevelItem(nueva);

    AraCallFnc::UpdateDocsAra(m_ara.Documentos(), m_documentos);

    const QuelobLista &docs = *m_ara.Documentos();
    // Two documents are updated in place and one is added, so the count is three and not five.
    ASSERT_EQ(docs.Cantidad(), 3);
    EXPECT_EQ(docs.Item(QStringLiteral("FAC"))->Texto(), u"F-9");
    EXPECT_EQ(docs.Item(QStringLiteral("FAC"))->Valor(), u"SI");
    EXPECT_EQ(docs.Item(QStringLiteral("CO"))->Texto(), u"");
    EXPECT_EQ(docs.Item(QStringLiteral("NUEVO"))->Valor(), u"");
    EXPECT_EQ(docs.Item(QStringLiteral("NUEVO"))->Texto(), u"R-3");
}

TEST_P(PresupuestoPantallaTest, ReturnedComplementaryDataMergeIntoTheItemList)
{
    if (IsSkipped())
        return;
    // The declaration holds CAB1 at header level, the item's list shows CAB2 and SUF1.
    db().Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES "
                                "(?, '0000', 'CAB1', 'D', 'x'), (?, '0000', 'CAB2', 'D', 'y')"),
                 {Id, Id});
    QTreeWidget lista;
    auto fila = [&](const char *codigo, const char *valor, const char *marca) {
        auto *f = new QTreeWidgetItem({QString::fromLatin1(codigo), QString::fromLatin1(valor)});
        FItemFilas::ponEtiqueta(f, QString::fromLatin1(marca));
        lista.addTopLevelItem(f);
    };
    fila("CAB2", "viejo", "N");
    fila("SUF1", "viejo", "D");
    m_ara.InfoCpl()->Agrega(QStringLiteral("CAB1"), QStringLiteral("1"), QString());
    m_ara.InfoCpl()->Agrega(QStringLiteral("CAB2"), QStringLiteral("2"), QString());
    m_ara.InfoCpl()->Agrega(QStringLiteral("NUE1"), QStringLiteral("3"), QString());
    m_ara.SufAra()->Agrega(QStringLiteral("SUF1"), QStringLiteral("4"), QString());
    m_ara.SufAra()->Agrega(QStringLiteral("SUF2"), QStringLiteral("5"), QString());

    // Values go to rows with the same code, and codes not in the list are added. CAB1 is the
    // exception: it is held at header level and not listed, so it is left out. CAB2 is at header
    // level too but already listed, so it is updated.
    AraCallFnc::UpdateInfCplAra(m_ara, lista);

    QStringList filas;
    for (int i = 0; i < lista.topLevelItemCount(); ++i)
        filas << textosFila(lista, i).join(u'=') + u'/' +
                     FItemFilas::etiqueta(lista.topLevelItem(i));
    // The marks are rewritten as well: D for data from InfoCpl and S for suffixes from SufAra,
    // whatever the row had before.
    EXPECT_EQ(filas, (QStringList{"CAB2=2/D", "SUF1=4/S", "NUE1=3/D", "SUF2=5/S"}));
}

TEST_P(PresupuestoPantallaTest, StoredBudgetIsShownFromItsRows)
{
    if (IsSkipped())
        return;
    db().Execute(QStringLiteral(
                     "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABAS, QLQACOEFIC, "
                     "CLQAMOTGAR) VALUES (?, '0001', '010', 'P', 1234567.5, 100, 12.5, 'NULO'), "
                     "(?, '0001', '020', 'G', 3, 10, 0.5, 'G1')"),
                 {Id, Id});
    db().Execute(QStringLiteral("INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF, MBNFBAS, "
                                "MBNFCOEFIC) VALUES (?, '0001', '020', 7.25, 1000, 2)"),
                 {Id});
    db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC) VALUES "
                                "(?, '0001', 'FAC', 'F-1'), (?, '0001', 'FAC', 'F-2'), "
                                "(?, '0001', 'ZZ', '')"),
                 {Id, Id, Id});
    ASSERT_TRUE(m_ara.CargaConceptos());
    ASSERT_TRUE(m_ara.CargaBeneficios());
    ASSERT_TRUE(m_ara.CargaDocumentos());

    // The documents come before the concepts here, the reverse of LlenaScreenPresup. All the lists
    // have the same type, so swapping them would still compile.
    FItemPresupuesto::CargaPresupDB(m_ara, m_documentos, m_conceptos);
    const bool conBeneficios =
        FItemPresupuesto::CargaBenefDB(m_ara, m_beneficios, m_conceptos);

    // The second FAC row adds nothing; a code DOC does not know keeps its defaults.
    ASSERT_EQ(m_documentos.topLevelItemCount(), 2);
    QStringList docs{textosFila(m_documentos, 0).join(u'|'),
                     textosFila(m_documentos, 1).join(u'|')};
    // Sorted because the test does not depend on the order in which the rows come back.
    docs.sort();
    EXPECT_EQ(docs, (QStringList{"Factura comercial|Posterior|S|F-1|",
                                 "Sin Descripción|Previo|N||"}));
    EXPECT_EQ(m_documentos.currentItem(), m_documentos.topLevelItem(0));

    ASSERT_EQ(m_conceptos.topLevelItemCount(), 2);
    QStringList conceptos{textosFila(m_conceptos, 0).join(u'|'),
                          textosFila(m_conceptos, 1).join(u'|')};
    conceptos.sort();
    // Stored amounts carry thousands separators, so 1234567.5 shows as 1.234.567,50. The motive
    // 'NULO' shows as a blank.
    EXPECT_EQ(conceptos,
              (QStringList{"Derecho de importación|1.234.567,50|100,00|12,50|P| ",
                           "Tasa de estadística|3,00|10,00|0,50|G|Gar. uno"}));
    // Only the length of the label is checked, since either tax code may be in the first row; both
    // have three characters.
    EXPECT_EQ(FItemFilas::etiqueta(m_conceptos.topLevelItem(0)).size(), 3);

    EXPECT_TRUE(conBeneficios);
    ASSERT_EQ(m_beneficios.topLevelItemCount(), 1);
    EXPECT_EQ(textosFila(m_beneficios, 0),
              (QStringList{"020", "Tasa de estadística", "2,00", "7,25", "1.000,00"}));
    EXPECT_EQ(m_conceptos.currentItem(), m_conceptos.topLevelItem(0));

    // Without benefits the list is emptied and the button goes off.
    m_ara.Beneficios()->Limpia();
    EXPECT_FALSE(FItemPresupuesto::CargaBenefDB(m_ara, m_beneficios, m_conceptos));
    EXPECT_EQ(m_beneficios.topLevelItemCount(), 0);
}

ZEL_DB_TEST_SUITE(PresupuestoPantallaTest);
