// An item typed on the form and budgeted against velna-sim's calculation engine: the budget
// window's lists, the references typed there, and the same budget shown again once stored.
#include "AraCallFncPantalla.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "FItemFilas.h"
#include "FItemPresupuesto.h"
#include "FItemSimFixture.h"
#include "TextosCortados.h"
#include "WhenModal.h"
#include "frmPresup.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// The rows of a list, one per line, columns split by "|".
std::string filas(const QTreeWidget &lista, bool ordenadas = false)
{
    QStringList out;
    for (int i = 0; i < lista.topLevelItemCount(); ++i) {
        QStringList textos;
        for (int c = 0; c < lista.topLevelItem(i)->columnCount(); ++c)
            textos << lista.topLevelItem(i)->text(c);
        out << textos.join(u'|');
    }
    if (ordenadas)
        out.sort();
    return out.join(u'\n').toStdString();
}

class FItemPresupuestoSimTest : public FItemSimFixture
{
protected:
    QTreeWidget m_conceptos, m_documentos, m_beneficios;
};
ZEL_DB_TEST_SUITE(FItemPresupuestoSimTest);

TEST_P(FItemPresupuestoSimTest, TypedItemIsBudgetedAndItsStoredBudgetShownAgain)
{
    if (IsSkipped())
        return;
    FItem &f = itemTecleado();
    ASSERT_TRUE(modificado(f));
    ASSERT_TRUE(m_dialogs->messages().isEmpty()) << m_dialogs->messages().last().text.toStdString();

    ASSERT_TRUE(f.PresupuestoNuevo())
        << (m_dialogs->messages().isEmpty() ? std::string()
                                            : m_dialogs->messages().last().text.toStdString());
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(f.Barra1->value(), 100);
    EXPECT_EQ(f.lblProgreso->text(), u"Finalizando");

    AraCallFnc::LlenaScreenPresup(*f.gAraCall, m_conceptos, m_documentos, m_beneficios);
    // The engine charges 5% of the customs value and 10% of the freight spread over the item
    // (the form's declaration totals: FOB 1000, freight 50, insurance 100, so the item of FOB
    // 1000 is worth 1150) under motive 03.
    EXPECT_EQ(filas(m_conceptos), "Derecho de importación|57,50|1150,00|5,00|P| \n"
                                  "Tasa sobre el flete|5,00|50,00|10,00|G|Flete");
    EXPECT_EQ(filas(m_documentos), "Certificado de inspección|Previo|N||NO");
    EXPECT_EQ(m_beneficios.topLevelItemCount(), 0);

    // The broker gives the document's reference; the item is then accepted and stored.
    m_documentos.topLevelItem(0)->setText(AraCallFnc::ColDocReferencia, QStringLiteral("CI-77"));
    AraCallFnc::UpdateDocsAra(f.gAraCall->Documentos(), m_documentos);
    ASSERT_TRUE(f.gAraCall->ActualizaLQA());
    ASSERT_TRUE(f.gAraCall->ActualizaBNF());
    ASSERT_TRUE(f.gAraCall->ActualizaDVD());

    // Later the item is opened again: its object holds nothing until the stored rows are read.
    f.gAraCall->CArtStuDev = Constantes::gValido;
    f.gAraCall->setConceptos(nullptr);
    f.gAraCall->setDocumentos(nullptr);
    f.RecargaPresupuestoGuardado();
    QTreeWidget documentos, conceptos, beneficios;
    FItemPresupuesto::CargaPresupDB(*f.gAraCall, documentos, conceptos);
    EXPECT_FALSE(FItemPresupuesto::CargaBenefDB(*f.gAraCall, beneficios, conceptos));
    EXPECT_EQ(filas(conceptos, true), "Derecho de importación|57,50|1.150,00|5,00|P| \n"
                                      "Tasa sobre el flete|5,00|50,00|10,00|G|Flete");
    EXPECT_EQ(filas(documentos), "Certificado de inspección|Previo|S|CI-77|");

    // An item whose budget is not valid reloads nothing.
    f.gAraCall->CArtStuDev = Constantes::gInvalido;
    f.RecargaPresupuestoGuardado();
    EXPECT_EQ(f.gAraCall->Conceptos()->Cantidad(), 0);
    EXPECT_EQ(f.gAraCall->Documentos()->Cantidad(), 0);
}

// A calculation stopped by one of the form's answers leaves no results, the progress hidden
// and the form usable.
TEST_P(FItemPresupuestoSimTest, StoppedCalculationHidesTheProgress)
{
    if (IsSkipped())
        return;
    FItem &f = itemTecleado();
    // The central system does not answer the totals' statistical value: the totals answer
    // shows it and stops the run.
    m_sim->stop();
    m_dialogs->clear();
    EXPECT_FALSE(f.PresupuestoNuevo());
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages().first().text.startsWith(u"Error [16]: "));
    EXPECT_EQ(f.gAraCall->Conceptos()->Cantidad(), 0);
    EXPECT_TRUE(f.isEnabled());
    EXPECT_FALSE(f.Barra1->isVisible());
    EXPECT_EQ(f.lblProgreso->text(), u"");
    EXPECT_EQ(f.Barra1->value(), f.Barra1->minimum());
}

// The button: the window comes up with the engine's answer; the broker types a reference and
// leaves with "&Cancelar", so the item stays to be budgeted while the reference is kept.
TEST_P(FItemPresupuestoSimTest, ButtonShowsTheFreshBudgetInItsWindow)
{
    if (IsSkipped())
        return;
    FItem &f = itemTecleado();
    std::string conceptos, documentos;
    QStringList cortados;
    bool valido = true;
    {
        const WhenModal modal([&](QWidget *w) {
            auto *ventana = qobject_cast<frmPresup *>(w);
            ASSERT_TRUE(ventana);
            conceptos = filas(*ventana->lstHead);
            documentos = filas(*ventana->lstBody);
            valido = ventana->PresupValido;
            cortados = TextosCortados::de(ventana);
            ventana->lstBody->topLevelItem(0)->setText(AraCallFnc::ColDocReferencia,
                                                       QStringLiteral("CI-77"));
            QTest::keyClick(ventana, Qt::Key_Escape);
        });
        QTest::mouseClick(f.BPresup, Qt::LeftButton);
    }
    EXPECT_EQ(conceptos, "Derecho de importación|57,50|1150,00|5,00|P| \n"
                         "Tasa sobre el flete|5,00|50,00|10,00|G|Flete")
        << "a fresh budget's amounts without thousands separator";
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
    EXPECT_EQ(documentos, "Certificado de inspección|Previo|N||NO");
    EXPECT_FALSE(valido);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_TRUE(modificado(f));
    EXPECT_EQ(f.gAraCall->Documentos()->Item(QStringLiteral("CI2"))->Texto(), u"CI-77");
    EXPECT_FALSE(f.Barra1->isVisible());
    EXPECT_EQ(f.Barra1->value(), f.Barra1->minimum());
    EXPECT_TRUE(f.isEnabled());

    // Shown again from the object (the budget state made valid): "&Cancelar" marks it
    // modified, "&Aceptar" valid.
    for (const bool acepta : {false, true}) {
        BatchFnc::MarcaItemModificado(false);
        const WhenModal modal([&](QWidget *w) {
            auto *ventana = qobject_cast<frmPresup *>(w);
            ASSERT_TRUE(ventana);
            EXPECT_TRUE(ventana->PresupValido);
            if (acepta)
                QTest::mouseClick(ventana->cmdOk, Qt::LeftButton);
            else
                QTest::keyClick(ventana, Qt::Key_Escape);
        });
        QTest::mouseClick(f.BPresup, Qt::LeftButton);
        EXPECT_EQ(modificado(f), !acepta) << acepta;
    }
}

// An error inside the press is shown once and leaves the item to be budgeted.
TEST_P(FItemPresupuestoSimTest, ErrorOfTheCalculationIsShownByTheButton)
{
    if (IsSkipped())
        return;
    mensajes({2217});
    // Without a taxable-moment rule the calculation raises 2217.
    db().Execute(QStringLiteral("DELETE FROM STR"));
    FItem &f = itemTecleado();
    m_dialogs->clear();
    QTest::mouseClick(f.BPresup, Qt::LeftButton);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().first().text, u"Error [2217]: Mensaje 2217");
    EXPECT_EQ(m_dialogs->messages().first().title, u"ZUR - Error");
    EXPECT_EQ(m_dialogs->messages().first().icon, Dialogs::Icon::Critical);
    EXPECT_FALSE(frmPresup::Cargada() && frmPresup::Cargada()->isVisible());
    EXPECT_TRUE(modificado(f));
    EXPECT_FALSE(f.Barra1->isVisible());
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A stored budget comes back from the item's rows when the object holds none; without rows
// nothing is shown and the state stays valid.
TEST_P(FItemPresupuestoSimTest, ButtonShowsTheStoredBudget)
{
    if (IsSkipped())
        return;
    FItem &f = form();
    f.gAraCall->Iddt = Id;
    f.gAraCall->Nart = QStringLiteral("0001");
    BatchFnc::MarcaItemModificado(false);
    QTest::mouseClick(f.BPresup, Qt::LeftButton);
    EXPECT_FALSE(modificado(f));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABAS, "
                                "QLQACOEFIC, CLQAMOTGAR) VALUES (?, '0001', '010', 'P', "
                                "1234567.5, 100, 5, 'NULO')"),
                 {Id});
    db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC) VALUES "
                                "(?, '0001', 'CI2', 'CI-77')"),
                 {Id});
    std::string conceptos, documentos;
    QStringList cortados;
    {
        const WhenModal modal([&](QWidget *w) {
            auto *ventana = qobject_cast<frmPresup *>(w);
            ASSERT_TRUE(ventana);
            conceptos = filas(*ventana->lstHead);
            documentos = filas(*ventana->lstBody);
            cortados = TextosCortados::de(ventana);
            EXPECT_FALSE(ventana->cmdBenef->isEnabled());
            QTest::keyClick(ventana, Qt::Key_Escape);
        });
        QTest::mouseClick(f.BPresup, Qt::LeftButton);
    }
    EXPECT_EQ(conceptos, "Derecho de importación|1.234.567,50|100,00|5,00|P| ");
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
    EXPECT_EQ(documentos, "Certificado de inspección|Previo|S|CI-77|");
    // The window's outcome is not looked at on this path.
    EXPECT_FALSE(modificado(f));
}

} // namespace
