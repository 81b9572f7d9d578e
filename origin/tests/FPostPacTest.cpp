// The post-shipment PAC/ROM certification window over the declaration of PacOriFixture.
#include "FPostPac.h"
#include "PacOriFixture.h"

#include "Entrel.h"
#include "WhenModal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class FPostPacTest : public PacOriFixture
{
protected:
    void linea(const char *nart, const char *destino, int cantidad)
    {
        exec(u"INSERT INTO DCM (IDDT, NART, CIDCM, CDCMNART, CDCMPAYPAC, DESARROLLO, CDCMUNTEST, "
             "QDCMUNTEST) VALUES (?, ?, ?, '1', '200', 1, '07', ?)"_qs,
             {Iddt, QString::fromLatin1(nart), QString::fromLatin1(destino), cantidad});
    }
    void marcaMmc(const char *nart, const char *marca, int valor)
    {
        exec(u"INSERT INTO MMC (IDDT, NART, MARCA, VALOR) VALUES (?, ?, ?, ?)"_qs,
             {Iddt, QString::fromLatin1(nart), QString::fromLatin1(marca), valor});
    }
    void cantidadItem(const char *nart, int cantidad)
    {
        exec(u"UPDATE ART SET QARTUNTEST = ? WHERE IDDT = ? AND NART = ?"_qs,
             {cantidad, Iddt, QString::fromLatin1(nart)});
    }
};
ZEL_DB_TEST_SUITE(FPostPacTest);

// Goods not shipped: a line put back with quantity 0 goes in without a word, and the store
// writes it with 0. Every line's development level follows its item's active "CCROM" mark in
// MMC: 2 for item 0001, 1 for the inactive mark of 0002 and for the PAC mark of 0003, whatever
// the stored rows held. Item 0002 has no active mark, so no remote check is asked for.
TEST_P(FPostPacTest, ALineOfZeroIsStoredAndTheLevelFollowsTheRomMark)
{
    linea("0001", "24001IC04000101S", 5);
    linea("0002", "24001IC04000102T", 7);
    linea("0003", "24001IC04000103U", 4);
    exec(u"UPDATE DCM SET DESARROLLO = 2 WHERE NART = '0003'"_qs);
    marcaMmc("0001", "CCROM", 1);
    marcaMmc("0002", "CCROM", 0);
    marcaMmc("0003", "CCPAC", 1);
    cantidadItem("0001", 5);
    cantidadItem("0002", 0);
    cantidadItem("0003", 4);

    bool abierta = false, guardada = false;
    FPostPac pac(Iddt, nullptr);
    {
        WhenModalOf<FPostPac> modal([&](FPostPac &p) {
            abierta = true;
            ASSERT_EQ(p.LstPAC->topLevelItemCount(), 3);
            p.LstPAC->setFocus();
            p.LstPAC->setCurrentItem(p.LstPAC->topLevelItem(1));
            QTest::keyClick(p.LstPAC, Qt::Key_Return);
            ASSERT_EQ(p.AcNartextPac->text(), u"0002");
            QLineEdit *edit = p.AcCEst->lineEdit();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QStringLiteral("0"));
            QTest::keySequence(edit, QKeySequence(Qt::AltModifier | Qt::Key_I));
            for (int n = 0; n < 200 && p.aceptarPAC->isDown(); ++n)
                QTest::qWait(5);
            QCoreApplication::processEvents();
            EXPECT_TRUE(m_dialogs->messages().isEmpty())
                << m_dialogs->messages().value(0).text.toStdString();
            ASSERT_EQ(p.LstPAC->topLevelItemCount(), 3);
            EXPECT_EQ(p.LstPAC->topLevelItem(2)->text(5), u"0,00");
            p.AceptarForm->setFocus();
            QTest::keyClick(p.AceptarForm, Qt::Key_Space);
            guardada = p.gOkPostPac;
            if (p.isVisible())
                QTest::keyClick(p.LstPAC, Qt::Key_Escape);
        });
        pac.InitForm();
    }
    ASSERT_TRUE(abierta);
    EXPECT_TRUE(guardada) << m_dialogs->messages().value(0).text.toStdString();
    EXPECT_EQ(dcm(), (QStringList{u"0001|24001IC04000101S|1|200|2|07|5"_qs,
                                  u"0003|24001IC04000103U|1|200|1|07|4"_qs,
                                  u"0002|24001IC04000102T|1|200|1|07|0"_qs}));
}

// Every field of the window is a data-entry field in capitals; none has a look-up list, so
// none shows the look-up button.
TEST_P(FPostPacTest, TheFieldsAreInCapitalsWithoutLookUpButtons)
{
    FPostPac pac(Iddt, nullptr);
    for (Entrel *campo : {pac.AcNartextPac, pac.acDest, pac.AcItem, pac.AcPais, pac.AcUEst,
                          pac.AcCEst}) {
        SCOPED_TRACE(campo->objectName().toStdString());
        EXPECT_TRUE(campo->upperCase());
        EXPECT_FALSE(campo->buttonVisible());
    }
}

} // namespace
