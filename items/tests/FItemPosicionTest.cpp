#include "FItemCamposFixture.h"

#include "BMainFields.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "EntrelList.h"
#include "Recordset.h"
#include "SimFixture.h"
#include "Telecarga.h"
#include "WhenModal.h"
#include "frmConPosAra.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The Naladisa/GATT position checked by a velna-sim of the test's own (sim/data/nalad.txt),
// and the agreement lists of both nomenclatures.
class FItemPosicionTest : public FItemCamposFixture
{
protected:
    void SetUp() override
    {
        FItemCamposFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({2047, 2048});
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        db().Execute(QStringLiteral("INSERT INTO LST (CODLISTA, INDNALGAT, DESCLISTA) VALUES "
                                    "('LN1', 'N', 'Lista Naladisa'), "
                                    "('LG1', 'G', 'Lista GATT'), ('LG2', 'G', 'Otra GATT')"));
    }

    // The codes the agreement list offers: its query run as the field runs it.
    QStringList listas(FItem &f)
    {
        EntrelListRequest pedido;
        f.AcLista_ListRequest(pedido);
        EXPECT_EQ(pedido.codeColumn, 1);
        EXPECT_EQ(pedido.columns.value(1).header, u"Lista");
        Recordset rs;
        db().GetRs(pedido.sql, pedido.params, rs);
        QStringList codigos;
        for (; !rs.eof(); rs.moveNext())
            codigos.append(rs.value(QStringLiteral("CODLISTA")).toText());
        codigos.sort();
        return codigos;
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(FItemPosicionTest);

// On a fresh form the agreement list offers the GATT lists; an accepted position decides the
// nomenclature by its notation, makes the list mandatory and marks origin and item.
TEST_P(FItemPosicionTest, PositionKindChoosesTheAgreementLists)
{
    FItem &f = form();
    EXPECT_EQ(listas(f), (QStringList{"LG1", "LG2"}));

    const struct
    {
        const char *posicion;
        QStringList listas;
    } cases[] = {
        {"8471.30.12", {"LN1"}},
        {"84.71.30.12", {"LG1", "LG2"}},
    };
    for (const auto &c : cases) {
        BMain::MuestraEstadoCampo(f.AcIespnalgat, QStringLiteral("F"));
        BMain::MuestraEstadoCampo(f.AcLista, QStringLiteral("F"));
        f.AcCartpayori->setIsTextOk(true);
        BatchFnc::MarcaItemModificado(false);
        tecleaCampo(f.AcIespnalgat, QLatin1String(c.posicion));
        EXPECT_TRUE(mensajesMostrados().isEmpty()) << c.posicion;
        EXPECT_EQ(f.AcLista->typeUse(), Entrel::UseMandatory) << c.posicion;
        EXPECT_FALSE(f.AcLista->isTextOk()) << c.posicion;
        EXPECT_FALSE(f.AcCartpayori->isTextOk()) << c.posicion;
        EXPECT_TRUE(modificado(f)) << c.posicion;
        EXPECT_EQ(listas(f), c.listas) << c.posicion;
    }

    // Emptying the position: Naladisa lists again, and the list back to its own state.
    tecleaCampo(f.AcIespnalgat, QString());
    EXPECT_EQ(f.AcLista->typeUse(), Entrel::UseOptional);
    EXPECT_EQ(listas(f), (QStringList{"LN1"}));
}

// In the states that do not check it, any text passes, and still marks origin and item; a
// refused position (2047) marks neither.
TEST_P(FItemPosicionTest, UncheckedStatesAcceptAnyTextRefusalsMarkNothing)
{
    FItem &f = form();
    for (const char *letra : {"O", "V", "P"}) {
        BMain::MuestraEstadoCampo(f.AcIespnalgat, QLatin1String(letra));
        f.AcIespnalgat->setText(QStringLiteral("cualquiera"));
        f.AcIespnalgat->setIsTextOk(false);
        f.AcCartpayori->setIsTextOk(true);
        BatchFnc::MarcaItemModificado(false);
        bool reject = false;
        f.AcIespnalgat_CheckValue(reject);
        EXPECT_FALSE(reject) << letra;
        EXPECT_FALSE(f.AcCartpayori->isTextOk()) << letra;
        EXPECT_TRUE(modificado(f)) << letra;
    }
    EXPECT_TRUE(mensajesMostrados().isEmpty());

    BMain::MuestraEstadoCampo(f.AcIespnalgat, QStringLiteral("1"));
    f.AcCartpayori->setIsTextOk(true);
    BatchFnc::MarcaItemModificado(false);
    tecleaCampo(f.AcIespnalgat, QStringLiteral("8471-30"));
    EXPECT_EQ(mensajesMostrados(), QList<int>{2047});
    EXPECT_TRUE(f.AcCartpayori->isTextOk());
    EXPECT_FALSE(modificado(f));
}

// Leaving the agreement list marks the item modified, also when the list is refused (2048),
// and also when it is passed over as it stood.
TEST_P(FItemPosicionTest, LeavingTheAgreementListMarksTheItem)
{
    FItem &f = form();
    BMain::MuestraEstadoCampo(f.AcLista, QStringLiteral("O"));
    f.AcLista->setValidateWithList(false);
    f.AcIespnalgat->setText(QStringLiteral("8471.30.12"));
    for (const auto &[lista, mensaje] : {std::pair{"LN1", 0}, std::pair{"LG1", 2048}}) {
        m_dialogs->clear();
        BatchFnc::MarcaItemModificado(false);
        tecleaCampo(f.AcLista, QLatin1String(lista));
        EXPECT_EQ(mensajesMostrados(), mensaje ? QList<int>{mensaje} : QList<int>{}) << lista;
        EXPECT_TRUE(modificado(f)) << lista;
    }

    f.AcLista->setText(QStringLiteral("LN1"));
    f.AcLista->SetFocus();
    BatchFnc::MarcaItemModificado(false);
    m_dialogs->clear();
    QTest::keyClick(f.AcLista->lineEdit(), Qt::Key_Tab);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(f.AcLista->lineEdit()->hasFocus());
    EXPECT_TRUE(mensajesMostrados().isEmpty());
    EXPECT_TRUE(modificado(f));
}

// Leaving the Naladisa/GATT position as it stood still does what its leaving does: the list
// takes back its own state, origin and provenance are to be checked again, and an empty
// position chooses the Naladisa lists.
TEST_P(FItemPosicionTest, PassingOverThePositionStillActsOnWhatDependsOnIt)
{
    FItem &f = form();
    const auto paso = [&f] {
        f.AcIespnalgat->SetFocus();
        QTest::keyClick(f.AcIespnalgat->lineEdit(), Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(f.AcIespnalgat->lineEdit()->hasFocus());
    };
    BMain::MuestraEstadoCampo(f.AcIespnalgat, QStringLiteral("F"));
    BMain::MuestraEstadoCampo(f.AcLista, QStringLiteral("F"));
    ASSERT_EQ(listas(f), (QStringList{"LG1", "LG2"}));
    f.AcCartpayori->setIsTextOk(true);
    f.AcCartpayprc->setIsTextOk(true);
    paso();
    EXPECT_EQ(listas(f), (QStringList{"LN1"}));
    EXPECT_FALSE(f.AcCartpayori->isTextOk());
    EXPECT_FALSE(f.AcCartpayprc->isTextOk());

    // An accepted position made the list mandatory; passed over, the list is its own again.
    tecleaCampo(f.AcIespnalgat, QStringLiteral("84.71.30.12"));
    ASSERT_TRUE(mensajesMostrados().isEmpty());
    ASSERT_EQ(f.AcLista->typeUse(), Entrel::UseMandatory);
    f.AcCartpayori->setIsTextOk(true);
    paso();
    EXPECT_EQ(f.AcLista->typeUse(), Entrel::UseOptional);
    EXPECT_FALSE(f.AcCartpayori->isTextOk());
    EXPECT_FALSE(f.AcLista->isTextOk());
    EXPECT_TRUE(mensajesMostrados().isEmpty());
}

// The position's search button opens the nomenclature query on the field's value with the
// query date fixed; the position picked there becomes the field's value, and leaving without a
// pick keeps it.
TEST_P(FItemPosicionTest, SearchButtonPicksAPosition)
{
    Telecarga::gPathTemp = tempPath(QStringLiteral("work/"));
    FItem &f = form();
    f.AcIespnce->setText(QStringLiteral("7777.10"));
    for (const bool elige : {false, true}) {
        const WhenModal consulta([&](QWidget *w) {
            auto *q = qobject_cast<frmConPosAra *>(w);
            ASSERT_TRUE(q);
            EXPECT_EQ(q->adcCod->text(), u"7777.10");
            EXPECT_EQ(q->adcFecha->typeUse(), Entrel::UseShown);
            if (elige) {
                QTest::mouseClick(q->cmdAcept, Qt::LeftButton);
                ASSERT_EQ(q->lstDesc->topLevelItemCount(), 2);
                q->lstDesc->setCurrentItem(q->lstDesc->topLevelItem(1));
                q->gpPosAran = q->lstDesc->topLevelItem(1)->text(0);
            }
            QTest::mouseClick(q->cmdCancel, Qt::LeftButton);
        });
        f.AcIespnce->SetFocus();
        QTest::keyClick(f.AcIespnce->lineEdit(), Qt::Key_F4);
        EXPECT_EQ(f.AcIespnce->text(), elige ? u"7777.10.20.300Q" : u"7777.10") << elige;
    }
}

} // namespace
