/*
 * Tests how the item form uses EAN codes, both its own and those of the sub-items in LVSItem. The
 * list supplies the codes for the all-coded check and for the F4 list of the catalogue field,
 * which falls back on the item's own code when there are no sub-items. The tests with several
 * cases delete the loaded form after each one, so that the next Default() starts with an empty
 * list.
 */
#include "FItemFixture.h"

#include "CAraCall.h"
#include "Entrel.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class FItemEanTest : public FItemFixture
{
protected:
    // Sub-items with their EAN codes (column 12) and statistical-value marks (column 11).
    static void subitems(FItem &form, const QStringList &eans)
    {
        // Passing the list as parent adds the row to it. Every row starts with a valid statistical
        // value, so that its loss can be seen.
        for (const QString &ean : eans) {
            auto *f = new QTreeWidgetItem(form.LVSItem, QStringList{QStringLiteral("1")});
            f->setText(11, Constantes::gSi);
            f->setText(12, ean);
        }
    }
};
ZEL_DB_TEST_SUITE(FItemEanTest);

TEST_P(FItemEanTest, EveryRowHasACode)
{
    // An empty list answers false: having no sub-items does not count as all of them having a
    // code.
    const struct
    {
        QStringList eans;
        bool todos;
    } cases[] = {
        {{}, false},
        {{"7790001", "", "7790003"}, false},
        {{"7790001", "7790002"}, true},
    };
    for (const auto &c : cases) {
        FItem &form = FItem::Default();
        subitems(form, c.eans);
        EXPECT_EQ(form.SbtWhitCodEan(), c.todos) << c.eans.join(u',').toStdString();
        delete FItem::Cargada();
    }
}

TEST_P(FItemEanTest, StatisticalValuesGoOutOfDate)
{
    FItem &form = FItem::Default();
    form.InvalidaLlamadoEDT(); // nothing to do on an empty list
    subitems(form, {"1", "", "3"});
    // One mark is blanked beforehand, so the loop also proves that a row without a mark ends up as
    // gNo.
    form.LVSItem->topLevelItem(1)->setText(11, QString());
    form.InvalidaLlamadoEDT();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form.LVSItem->topLevelItem(i)->text(11), Constantes::gNo) << i;
}

// The list of the catalogue tab (F4 in its field) offers the sub-items with a code,
// numbered by position, or the item's own code when there are no sub-items.
TEST_P(FItemEanTest, CatalogueListOffersTheCodedRows)
{
    // Numbers follow the position in the list, gaps included: the second row has no code, so the
    // third stays 0003. The item's own code is 0000 and is offered only without sub-items.
    const struct
    {
        QStringList eans;
        QStringList filas; // number=code
    } cases[] = {
        {{}, {"0000=7790000"}},
        {{"7790001", "", "7790003"}, {"0001=7790001", "0003=7790003"}},
    };
    for (const auto &c : cases) {
        FItem &form = FItem::Default();
        form.adcCodEAN->setText(QStringLiteral("7790000"));
        subitems(form, c.eans);
        form.TInfo->setTabEnabled(FItem::TabInfCatalogada, true);
        form.adcInfCat->setTypeUse(Entrel::UseOptional);
        form.show();
        form.TInfo->setCurrentIndex(FItem::TabInfCatalogada);
        form.adcInfCat->SetFocus();
        QTest::keyClick(form.adcInfCat->lineEdit(), Qt::Key_F4);
        ASSERT_TRUE(form.adcInfCat->listPopup());
        const EntrelRows &rows = form.adcInfCat->listPopup()->rows();
        EXPECT_EQ(rows.codeColumn, 0);
        EXPECT_EQ(rows.descColumn, 1);
        QStringList vistas;
        for (const QStringList &r : rows.rows)
            vistas << r.value(0) + u'=' + r.value(1);
        EXPECT_EQ(vistas, c.filas) << vistas.join(u'|').toStdString();
        delete FItem::Cargada();
    }
}

// A typed EAN code is accepted as it is and marks the item modified.
TEST_P(FItemEanTest, TypedCodeMarksTheItem)
{
    FItem &form = FItem::Default();
    form.gAraCall->InitItem(Id);
    // Starts as valid, because the change to invalid is how the modification is recognised.
    form.gAraCall->CArtStuDev = Constantes::gValido;
    form.adcCodEAN->setTypeUse(Entrel::UseOptional);
    form.show();
    form.adcCodEAN->SetFocus();
    QTest::keyClicks(form.adcCodEAN->lineEdit(), QStringLiteral("7790001000012"));
    QTest::keyClick(form.adcCodEAN->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(form.adcCodEAN->isTextOk());
    EXPECT_EQ(form.adcCodEAN->text(), u"7790001000012");
    EXPECT_EQ(form.gAraCall->CArtStuDev, Constantes::gInvalido);
    EXPECT_TRUE(form.isEnabled());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

} // namespace
