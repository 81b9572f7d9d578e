// The quantity a line cancels keeps its six places from the cancellations tab to the stored
// line, back into the tab when the item is loaded again, and into the item's message to
// velna-sim; a seventh place rounds to six.
#include "FItemAceptaFixture.h"

#include "CAraCall.h"
#include "Entrel.h"
#include "OficStore.h"
#include "Recordset.h"

#include <QDate>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class FItemCantidadCanceladaTest : public FItemAceptaFixture
{
protected:
    void SetUp() override
    {
        FItemAceptaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The importer of the lines velna-sim holds, on their operation date.
        db().setOperDate(QStringLiteral("15/05/2025"));
        db().Execute(QStringLiteral("UPDATE DDT SET NDDTIMMIOE = '20123456786'"));
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN) VALUES ('IT14', ?, ?)"),
                     {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
        db().Execute(QStringLiteral("UPDATE STA SET CSTASAL = 'N', CSTAREGZF = 'N'"));
        ptr("ETADDT", 6, "PRES");
        ptr("PROCDDT", 1, "P1");
        mensajes({2001, 2002, 2051, 2052, 2064, 2112, 2135});
    }

    // A line typed into the tab and inserted; its check answered by velna-sim.
    void linea(FItem &f, const char *iddt, const char *nart, const char *isbt,
               const char *cantidad)
    {
        tecleaCampo(f.acIddtApu, QString::fromLatin1(iddt));
        tecleaCampo(f.acNartApu, QString::fromLatin1(nart));
        tecleaCampo(f.acNSbtAPu, QString::fromLatin1(isbt));
        tecleaCampo(f.acQartuntApu, QString::fromLatin1(cantidad));
        tecleaCampo(f.adcCertif, QStringLiteral("50"));
        f.cmdInsCanc->setFocus();
        QTest::keyClick(f.cmdInsCanc, Qt::Key_Space);
    }

    // Each line's declaration and quantity, "|" between, in declaration order.
    static QStringList lista(const FItem &f)
    {
        QStringList out;
        for (int i = 0; i < f.lstCancel->topLevelItemCount(); ++i)
            out << f.lstCancel->topLevelItem(i)->text(0) + u'|' +
                       f.lstCancel->topLevelItem(i)->text(1) + u'|' +
                       f.lstCancel->topLevelItem(i)->text(4);
        out.sort();
        return out;
    }
};
ZEL_DB_TEST_SUITE(FItemCantidadCanceladaTest);

TEST_P(FItemCantidadCanceladaTest, SixPlacesAreStoredReloadedAndSent)
{
    FItem &f = itemNuevo();
    f.TInfo->setTabEnabled(FItem::TabCancelaciones, true);
    f.TInfo->setCurrentIndex(FItem::TabCancelaciones);
    linea(f, "24001IC04000101S", "1", "1", "1,234567");
    linea(f, "24001IC04000101S", "2", "1", "0,0004");
    // The field takes six places: a seventh typed is not taken.
    linea(f, "24001IT14000102Y", "1", "1", "1,2345678");
    ASSERT_EQ(f.lstCancel->topLevelItemCount(), 3) << mostrados();
    EXPECT_EQ(lista(f), (QStringList{"24001IC04000101S|1|1,234567", "24001IC04000101S|2|0,000400",
                                     "24001IT14000102Y|1|1,234567"}));
    // A quantity with more places than the list's format, as a row may carry it: the store
    // rounds it to six.
    for (int i = 0; i < f.lstCancel->topLevelItemCount(); ++i)
        if (f.lstCancel->topLevelItem(i)->text(0) == u"24001IT14000102Y")
            f.lstCancel->topLevelItem(i)->setText(4, QStringLiteral("1,2345678"));

    presupuesta(f);
    if (HasFatalFailure())
        return;
    pulsa(f, Qt::Key_E);
    ASSERT_EQ(FItem::Cargada(), nullptr) << mostrados();
    m_form = nullptr;

    Recordset rs;
    db().GetRs(QStringLiteral("SELECT IDCNAPU, NDCNARTAPU, QDCNAPU FROM DCN WHERE IDCN = ? "
                              "ORDER BY IDCNAPU, NDCNARTAPU"),
               {Id}, rs);
    QStringList guardadas;
    for (; !rs.eof(); rs.moveNext())
        guardadas << rs.value(0).toText() + u'|' + rs.value(1).toText() + u'|' +
                         rs.value(2).toDecimal().toDotString();
    EXPECT_EQ(guardadas, (QStringList{"24001IC04000101S|1|1.234567", "24001IC04000101S|2|0.0004",
                                      "24001IT14000102Y|1|1.234568"}));

    // velna-sim's store: the cancelled declaration, item and quantity of each line it took.
    QStringList enviadas;
    for (const QStringList &fila :
         OficStore::of(m_sim->server()).filas(Id, QStringLiteral("DCN"), QStringLiteral("0001")))
        enviadas << fila.value(2) + u'|' + fila.value(3) + u'|' + fila.value(6);
    enviadas.sort();
    EXPECT_EQ(enviadas, (QStringList{"24001IC04000101S|1|1.234567", "24001IC04000101S|2|0.000400",
                                     "24001IT14000102Y|1|1.234568"}));

    FItem &cargado = abre(1);
    EXPECT_EQ(lista(cargado), (QStringList{"24001IC04000101S|0001|1,234567",
                                           "24001IC04000101S|0002|0,000400",
                                           "24001IT14000102Y|0001|1,234568"}));
}

} // namespace
