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

TEST_P(GuardaItemTest, TheItemRowLinksWhatTheBudgetGaveAndMarksTheCataloguedItem)
{
    const struct
    {
        const char *caso;
        bool beneficio;
        bool infoCpl;
        bool catalogado;
        QString fila; // IBNF|ICPL|CARTCATAL|CARTCRC, "-" for null
    } casos[] = {
        {"nothing", false, false, false, QStringLiteral("-|-|N|-")},
        {"a benefit", true, false, false, Id + QStringLiteral("|-|N|-")},
        {"complementary data", false, true, false,
         QStringLiteral("-|") + Id + QStringLiteral("|N|-")},
        {"catalogued", false, false, true, QStringLiteral("-|-|S|")},
    };
    for (const auto &c : casos) {
        CAraCall a;
        a.Iddt = Id;
        a.Nart = QStringLiteral("0001");
        auto beneficios = QuelobConceptos::nueva();
        if (c.beneficio)
            beneficios->Agrega(QStringLiteral("V1"), Decimal(1), Decimal(5), QString(), Decimal(20),
                               QString(), Decimal());
        a.setBeneficios(beneficios);
        auto cpl = QuelobLista::nueva();
        if (c.infoCpl)
            cpl->Agrega(QStringLiteral("C01"), QStringLiteral("VALOR"), QString());
        a.setInfoCpl(cpl);
        a.CArtCatal = c.catalogado;
        QString err = QStringLiteral("0");
        EXPECT_TRUE(BatchFnc::GuardaItemPresupuestado(a, a.Nart, err)) << c.caso;
        EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT COALESCE(IBNF, '-'), COALESCE(ICPL, "
                                                  "'-'), CARTCATAL, COALESCE(CARTCRC, '-') "
                                                  "FROM ART WHERE NART = '0001'")),
                  QStringList{c.fila})
            << c.caso;
    }
}

TEST_P(GuardaItemTest, AFailingCatalogueStepOrItemRowWriteIsReportedAndStoresNothing)
{
    const bool pg = isPostgres();
    const struct
    {
        const char *caso;
        QStringList rompe;
        QStringList repara;
    } casos[] = {
        {"catalogue data unreadable",
         {QStringLiteral("ALTER TABLE SBT RENAME TO SBT_FUERA")},
         {QStringLiteral("ALTER TABLE SBT_FUERA RENAME TO SBT")}},
        {"item row refused",
         pg ? QStringList{QStringLiteral("CREATE FUNCTION sin_art() RETURNS trigger AS $$ BEGIN "
                                         "RAISE EXCEPTION 'sin item'; END $$ LANGUAGE plpgsql"),
                          QStringLiteral("CREATE TRIGGER sin_art BEFORE UPDATE ON ART FOR EACH "
                                         "ROW EXECUTE FUNCTION sin_art()")}
            : QStringList{QStringLiteral("CREATE TRIGGER sin_art BEFORE UPDATE ON ART BEGIN "
                                         "SELECT RAISE(ABORT, 'sin item'); END")},
         pg ? QStringList{QStringLiteral("DROP TRIGGER sin_art ON ART"),
                          QStringLiteral("DROP FUNCTION sin_art()")}
            : QStringList{QStringLiteral("DROP TRIGGER sin_art")}},
    };
    conceptos({"010"});
    const QStringList antes = resultados();
    for (const auto &c : casos) {
        for (const QString &sql : c.rompe)
            db().Execute(sql);
        QString err = QStringLiteral("0");
        EXPECT_FALSE(BatchFnc::GuardaItemPresupuestado(ara, ara.Nart, err)) << c.caso;
        EXPECT_TRUE(err.startsWith(u'[') && !err.startsWith(u"[0]")) << err.toStdString();
        EXPECT_EQ(resultados(), antes) << c.caso;
        for (const QString &sql : c.repara)
            db().Execute(sql);
    }
}

} // namespace
