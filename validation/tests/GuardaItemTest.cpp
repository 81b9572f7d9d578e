// Storing a budgeted item of the run: one set of results, all of it or nothing.
#include "BatchFncTotal.h"
#include "CAraCall.h"
#include "DeclaracionesDatos.h"
#include "FilasTexto.h"
#include "Quelob.h"
#include "ValidacionFixture.h"

namespace {

class GuardaItemTest : public ValidacionFixture
{
protected:
    void SetUp() override
    {
        ValidacionFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DeclaracionesDatos::insertaItems(db(), Id, QStringLiteral("X"));
        ara.Iddt = Id;
        ara.Nart = QStringLiteral("0001");
    }

    // The budget's concepts; a code given twice under the same type breaks the table's key.
    void conceptos(std::initializer_list<const char *> codigos)
    {
        auto lista = QuelobConceptos::nueva();
        for (const char *c : codigos)
            lista->Agrega(QString::fromLatin1(c), Decimal(5), Decimal(100), QStringLiteral("P"),
                          Decimal(5), QString(), Decimal());
        ara.setConceptos(lista);
    }
    QStringList resultados()
    {
        return FilasTexto(db(), QStringLiteral("SELECT 'LQA', CLQATAX FROM LQA UNION ALL "
                                               "SELECT 'BNF', CBNFTAX FROM BNF UNION ALL "
                                               "SELECT 'ART', COALESCE(IBNF, '-') || CARTCATAL "
                                               "FROM ART"));
    }

    CAraCall ara;
};
ZEL_DB_TEST_SUITE(GuardaItemTest);

TEST_P(GuardaItemTest, StoringAgainLeavesOneSetAndAFailedStoreLeavesTheEarlierOne)
{
    conceptos({"010", "031"});
    auto beneficios = QuelobConceptos::nueva();
    beneficios->Agrega(QStringLiteral("V1"), Decimal(1), Decimal(5), QString(), Decimal(20),
                       QString(), Decimal());
    ara.setBeneficios(beneficios);
    const QStringList guardado = {QStringLiteral("ART|24001IC04000001AN"), QStringLiteral("BNF|V1"),
                                  QStringLiteral("LQA|010"), QStringLiteral("LQA|031")};
    for (int vez = 1; vez <= 2; ++vez) {
        QString err = QStringLiteral("0");
        EXPECT_TRUE(BatchFnc::GuardaItemPresupuestado(ara, ara.Nart, err)) << err.toStdString();
        EXPECT_EQ(resultados(), guardado) << "store " << vez;
    }

    // The second concept breaks LQA's key after BNF and the first concept were written.
    conceptos({"040", "040"});
    QString err = QStringLiteral("0");
    EXPECT_FALSE(BatchFnc::GuardaItemPresupuestado(ara, ara.Nart, err));
    EXPECT_TRUE(err.startsWith(u'[')) << err.toStdString();
    EXPECT_EQ(resultados(), guardado);
}

TEST_P(GuardaItemTest, AnItemNoLongerStoredIsRefusedWithItsText)
{
    db().Execute(QStringLiteral("DELETE FROM ART"));
    QString err = QStringLiteral("0");
    EXPECT_FALSE(BatchFnc::GuardaItemPresupuestado(ara, ara.Nart, err));
    EXPECT_EQ(err, u"Error en la tabla ART");
    EXPECT_TRUE(FilasTexto(db(), QStringLiteral("SELECT NART FROM LQA")).isEmpty());
}

} // namespace
