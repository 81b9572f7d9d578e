#include "LManFixture.h"

#include "AraCallFnc.h"
#include "CAraCall.h"
#include "Globals.h"
#include "LMan.h"
#include "Mandro.h"
#include "SimFixture.h"
#include "ZelError.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class LManTest : public LManFixture
{
protected:
    static void fila(QTreeWidget &lista, const QStringList &columnas)
    {
        lista.addTopLevelItem(new QTreeWidgetItem(columnas));
    }
    static QString textoDe(const QuelobConceptos &lista)
    {
        QStringList out;
        for (const QuelobConceptoRef &c : lista)
            out.append(QStringLiteral("%1 %2 %3 %4 %5 [%6]")
                           .arg(c->Codigo(), c->Monto().toDotString(), c->Base().toDotString(),
                                c->Tipo(), c->Coeficiente().toDotString(), c->MotivoGarantia()));
        return out.join(u" | ");
    }
};
ZEL_DB_TEST_SUITE(LManTest);

TEST_P(LManTest, ConceptLinesComeBackAsConcepts)
{
    QTreeWidget lista;
    fila(lista, {"DERECHOS", "*", "", "1.000,50", "P", " ", "010"});
    fila(lista, {"GARANTIA", "12,5000", "800,00", "100,00", "G", " 01 ", "011"});
    fila(lista, {"LMAN", "10,0000", " ", " ", "P", " ", "099"});
    auto conceptos = QuelobConceptos::nueva();
    conceptos->Agrega(QStringLiteral("VIEJO"), Decimal(1), Decimal(), QString(), Decimal(),
                      QString(), Decimal());
    LMan::Lst2LqaItem(*conceptos, lista);
    EXPECT_EQ(textoDe(*conceptos), u"010 1000.5 0 P 100 [] | 011 100 800 G 12.5 [01] | "
                                   u"099 0 0 P 10 []");

    // The list shows them again as the window lists them.
    LMan::LlenarLstLQA(lista, *conceptos, QStringLiteral("LIQM"));
    ASSERT_EQ(lista.topLevelItemCount(), 3);
    const QTreeWidgetItem *f = lista.topLevelItem(1);
    EXPECT_EQ(f->text(0), u"TASA EST");
    EXPECT_EQ(f->text(1), u"12,5000");
    EXPECT_EQ(f->text(2), u"800,00");
    EXPECT_EQ(f->text(3), u"100,00");
    EXPECT_EQ(lista.topLevelItem(0)->text(3), u"1.000,50");
    LMan::LlenarLstLQA(lista, *conceptos, QStringLiteral("LMAN"));
    EXPECT_EQ(lista.topLevelItem(1)->text(2), u"");
}

TEST_P(LManTest, TwoBenefitRowsOfOneCodeMakeOneBenefit)
{
    QTreeWidget lista;
    fila(lista, {"Reintegro", "10,00", "1.000,00", "100,00", "500"});
    fila(lista, {"Reintegro", "*", "200,00", "200,00", "500"});
    auto beneficios = QuelobConceptos::nueva();
    LMan::Lst2BnfItem(*beneficios, lista);
    EXPECT_EQ(textoDe(*beneficios), u"500 200 200  100 []");
    LMan::LlenarLstBNF(lista, *beneficios);
    ASSERT_EQ(lista.topLevelItemCount(), 1);
    EXPECT_EQ(lista.topLevelItem(0)->text(0), u"Reintegro parcial");
    EXPECT_EQ(lista.topLevelItem(0)->text(1), u"100,00");
}

TEST_P(LManTest, DocumentsArePresentByReferenceMomentAndTheTariffsAnswer)
{
    struct Caso
    {
        const char *codigo;
        const char *respuesta; // the tariff's answer; nullptr: not asked for
        const char *referencia;
        const char *presente;
    };
    const Caso casos[] = {
        {"D02", "SI", "", "NO"},       // moment 2 without reference
        {"D02", "SI", "R-1", "SI"},    // moment 2 with reference
        {"D01", "NO", "R-2", "NO"},    // moment 1, guaranteed, answered NO
        {"D01", "SI", "R-3", "SI"},    // answered SI
        {"D01", nullptr, "R-4", "SI"}, // not asked for
        {"D02", nullptr, "", "NO"},
    };
    for (const Caso &c : casos) {
        auto documentos = QuelobLista::nueva();
        if (c.respuesta)
            documentos->Agrega(QString::fromUtf8(c.codigo), QString::fromUtf8(c.respuesta),
                               QString());
        documentos->Agrega(QStringLiteral("D09"), QStringLiteral("SI"), QString());
        QTreeWidget lista;
        fila(lista, {QString::fromUtf8(c.codigo), QString::fromUtf8(c.referencia)});
        LMan::Lst2DvdItem(*documentos, lista);
        ASSERT_EQ(documentos->Cantidad(), 1) << c.codigo; // D09 is no longer listed
        QuelobItemRef d;
        documentos->ItemPorIndice(0, d);
        EXPECT_EQ(d->Valor(), QString::fromUtf8(c.presente)) << c.codigo << " " << c.referencia;
        EXPECT_EQ(d->Texto(), QString::fromUtf8(c.referencia));
    }
}

TEST_P(LManTest, RequiredDocumentsMustBeListedWithWhatTheyNeed)
{
    struct Caso
    {
        const char *codigo;
        const char *respuesta;
        QStringList filas; // code, reference, code, reference...
        bool valida;
    };
    const Caso casos[] = {
        {"D01", "SI", {"D01", "R"}, true},
        {"D01", "SI", {"D01", ""}, false},     // asked SI, no reference
        {"D02", "NO", {"D02", ""}, true},      // moment 2
        {"D01", "NO", {"D01", ""}, true},      // can be guaranteed
        {"D01", "SI", {"D02", "R"}, false},    // not listed
        {"D01", "SI", {"D01", "", "D01", "R"}, false}, // the walk stops at the first row
    };
    for (const Caso &c : casos) {
        m_dialogs->clear();
        QuelobLista documentos;
        documentos.Agrega(QString::fromUtf8(c.codigo), QString::fromUtf8(c.respuesta), QString());
        QTreeWidget lista;
        for (int i = 0; i + 1 < c.filas.size(); i += 2)
            fila(lista, {c.filas[i], c.filas[i + 1]});
        EXPECT_EQ(LMan::ValidaDocsExigidos(documentos, lista), c.valida) << c.codigo;
        if (!c.valida) {
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Falta información del Documento: ") +
                                              QString::fromUtf8(c.codigo)});
        }
    }
    QTreeWidget vacia;
    EXPECT_TRUE(LMan::ValidaDocsExigidos(QuelobLista(), vacia));
}

TEST_P(LManTest, AConceptLineNeedsItsFields)
{
    struct Caso
    {
        LMan::LineaConcepto linea;
        const char *tipo;
        bool valida;
    };
    const Caso casos[] = {
        {{"010", "10", "100", "P", ""}, "LIQM", true},
        {{"010", "10", "", "P", ""}, "LIQM", false},
        {{"010", "10", "", "P", ""}, "LMAN", true},
        {{"", "10", "100", "P", ""}, "LIQM", false},
        {{"010", "", "100", "P", ""}, "LIQM", false},
        {{"010", "10", "100", "", ""}, "LIQM", false},
        {{"010", "10", "100", "G", ""}, "LIQM", false},
        {{"010", "10", "100", "G", "01"}, "LIQM", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LMan::ValidaLineaConcepto(c.linea, QString::fromUtf8(c.tipo)), c.valida)
            << c.linea.concepto.toStdString() << "/" << c.linea.base.toStdString() << "/"
            << c.linea.obligacion.toStdString() << "/" << c.tipo;
}

// The exchange with the settlement service: what it computes is merged, what it refuses is not.
TEST_P(LManTest, TheSettlementServiceComputesTheManualConcepts)
{
    SimFixture sim;
    CAraCall ara;
    item(ara);
    exec("INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF, MBNFBAS, MBNFCOEFIC) "
         "VALUES (?, '0001', '600', 5, 50, 10)",
         {Iddt});
    ara.Conceptos()->Agrega(QStringLiteral("030"), Decimal(7), Decimal(), QStringLiteral("P"),
                            Decimal(), QString(), Decimal());
    Mandro mandro;
    mandro.setServer(sim.host());
    mandro.setInstancia(QStringLiteral("PRUEBA"));
    mandro.setService(QStringLiteral("mandro_shadow"));
    ara.CallNumber = 1;
    ASSERT_TRUE(AraCallFnc::MandroLoadInfo(Iddt, QStringLiteral("IC04"), QString(), mandro, ara));

    QTreeWidget liq;
    fila(liq, {"DERECHOS", "10,0000", " ", " ", "P", " ", "010"});
    fila(liq, {"TASA EST", "*", " ", "25,50", "P", " ", "011"});
    QTreeWidget bnf;
    fila(bnf, {"Reintegro", "50,00", "", "", "010"});
    qint32 hWnd = 0;
    ASSERT_TRUE(LMan::CallMandro(mandro, ara, hWnd, liq, bnf));
    // 10 % of the item's CIF for the line without amount; the typed amount for the other.
    EXPECT_EQ(textoDe(*ara.Conceptos()),
              u"030 7 0 P 0 [] | 010 100 1000 P 10 [] | 011 25.5 1000 P 3 []");
    // The stored benefits first, then the computed one.
    EXPECT_EQ(textoDe(*ara.Beneficios()), u"600 5 50  10 [] | 010 50 100 P 50 []");
    EXPECT_EQ(liq.currentItem(), liq.topLevelItem(1));

    // Settled again on the same lines, once the item was stored and its lines reloaded (as the
    // manual liquidation does before its window opens): each line once, not the stored one and
    // the computed one side by side.
    const QString primeraVez = textoDe(*ara.Conceptos());
    exec("DELETE FROM BNF", {});
    ASSERT_TRUE(ara.ActualizaLQA());
    ASSERT_TRUE(ara.ActualizaBNF());
    ASSERT_TRUE(ara.CargaConceptos());
    ASSERT_TRUE(ara.CargaBeneficios());
    ASSERT_TRUE(LMan::CallMandro(mandro, ara, hWnd, liq, bnf));
    EXPECT_EQ(textoDe(*ara.Conceptos()), primeraVez);
    EXPECT_EQ(textoDe(*ara.Beneficios()), u"600 5 50  10 [] | 010 50 100 P 50 []");

    // The stored benefits cannot be read back after the service answered: the accept fails,
    // the item's concepts are untouched, and the accept tried again merges them once.
    exec("ALTER TABLE BNF RENAME TO BNF_APARTE", {});
    EXPECT_THROW(LMan::CallMandro(mandro, ara, hWnd, liq, bnf), ZelError);
    EXPECT_EQ(textoDe(*ara.Conceptos()), primeraVez);
    exec("ALTER TABLE BNF_APARTE RENAME TO BNF", {});
    ASSERT_TRUE(LMan::CallMandro(mandro, ara, hWnd, liq, bnf));
    EXPECT_EQ(textoDe(*ara.Conceptos()), primeraVez);

    // A line the service cannot settle: nothing merged, the service's reason raised.
    const int antes = ara.Conceptos()->Cantidad();
    fila(liq, {"SIN TASA", "10,0000", " ", " ", "P", " ", "099"});
    try {
        LMan::CallMandro(mandro, ara, hWnd, liq, bnf);
        ADD_FAILURE() << "a refused settlement must raise";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), -9999);
        EXPECT_EQ(e.description(), u"El concepto 099 no puede liquidarse sin importe");
        EXPECT_EQ(e.source(), u"ExeAra - LMan.CallMandro");
    }
    EXPECT_EQ(ara.Conceptos()->Cantidad(), antes);

    // A benefit shown with "*" cannot be handed over: the control never runs.
    delete liq.takeTopLevelItem(2);
    fila(bnf, {"Otro", "*", "", "", "011"});
    EXPECT_THROW(LMan::CallMandro(mandro, ara, hWnd, liq, bnf), ZelError);
    EXPECT_EQ(ara.Conceptos()->Cantidad(), antes);
}

} // namespace
