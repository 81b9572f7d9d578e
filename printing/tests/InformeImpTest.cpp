/*
 * Runs the InformeImp layouts over the five sheets stored by ImpFixture and checks which sheets
 * come out and with what texts. pasadas stands in for the print engine: it drives a layout pass by
 * pass and collects the texts of chosen fields until the layout reports that no pass is wanted.
 * Tests store or delete rows before they create the layout, and each run uses a layout of its own.
 * Failures are tested by calling Detail_Format directly, so that the exception can be examined.
 */
#include "InformeImp.h"
#include "ImpFixture.h"
#include "ZelError.h"

namespace {

class InformeImpDb : public ImpFixture
{
protected:
    // Runs the passes as the engine does; for each printed pass, the texts of the named
    // fields joined by "|".
    QStringList pasadas(InformeImp &informe, const QStringList &nombres = {QStringLiteral("c4")})
    {
        QStringList out;
        // Well above the five sheets stored, so a layout that never ends fails the test instead of
        // hanging it.
        for (int guard = 0; guard < 50; ++guard) {
            informe.NuevaPasada();
            informe.Detail_Format();
            // The answer is asked for after Detail_Format, and a pass that is not wanted is
            // dropped before its texts are read. The list therefore holds printed sheets only.
            if (!informe.PasadaPedida())
                return out;
            QStringList textos;
            for (const QString &n : nombres)
                textos << informe.Control(n)->texto;
            out << textos.join(u'|');
        }
        ADD_FAILURE() << "the layout never stopped";
        return out;
    }
};

TEST_P(InformeImpDb, EachLayoutPrintsTheSheetsOfItsFamilyInTheRange)
{
    struct Caso
    {
        const char *diseno;
        int desde, hasta;
        QStringList hojas;
    };
    // A layout prints where the range asked for meets its own family, with sheet 3 as the last of
    // the first family. Sub-items asked for from 2 to 10 thus start at 4, and those from 1 to 3
    // give nothing.
    const QList<Caso> casos = {
        {"CaratulaLaser", 1, 10, {"1 de 5", "2 de 5", "3 de 5"}},
        {"CaratulaPunto", 1, 10, {"1 de 5", "2 de 5", "3 de 5"}},
        {"CaratulaLaser", 2, 2, {"2 de 5"}},
        {"CaratulaPunto", 2, 3, {"2 de 5", "3 de 5"}},
        {"CaratulaLaser", 4, 10, {}},
        {"CaratulaPunto", 4, 10, {}},
        {"SubItemLaser", 4, 10, {"4 de 5", "5 de 5"}},
        {"SubItemPunto", 4, 10, {"4 de 5", "5 de 5"}},
        {"SubItemLaser", 2, 10, {"4 de 5", "5 de 5"}},
        {"SubItemPunto", 1, 4, {"4 de 5"}},
        {"SubItemLaser", 1, 3, {}},
    };
    for (const Caso &c : casos) {
        auto informe = CreaInforme(QLatin1String(c.diseno), rango(c.desde, c.hasta));
        EXPECT_EQ(pasadas(*informe), c.hojas) << c.diseno << " " << c.desde << "-" << c.hasta;
    }
}

TEST_P(InformeImpDb, AGapInTheNumberingEndsTheRun)
{
    // Sheet 3 is still stored and in range, but the run must stop at the missing 2 and not jump
    // over it.
    db().Execute(QStringLiteral("DELETE FROM IMP WHERE NRO_HOJA = 2"));
    auto informe = CreaInforme(QStringLiteral("CaratulaPunto"), rango(1, 10));
    EXPECT_EQ(pasadas(*informe), QStringList{"1 de 5"});
}

TEST_P(InformeImpDb, APositionWithoutARowPrintsItsDesignText)
{
    // Only sheet 1 gets these two fields. Sheet 2, printed next by the same layout object, must
    // show the design texts again and not what sheet 1 left in the controls.
    fila(1, 0, QStringLiteral("c35"), QStringLiteral("GAR 123"));
    fila(1, 0, QStringLiteral("c61"), QStringLiteral("FACTURA"));
    const QStringList nombres{QStringLiteral("c35"), QStringLiteral("c61")};

    auto laser = CreaInforme(QStringLiteral("CaratulaLaser"), rango(1, 2));
    const QStringList l = pasadas(*laser, nombres);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], QStringLiteral("GAR 123|FACTURA"));
    const QStringList l2 = l[1].split(u'|');
    // The laser text of c35 has no quotes, while the dot-matrix one below must have them.
    EXPECT_TRUE(l2[0].startsWith(QStringLiteral("***")) && !l2[0].contains(u'"'));
    EXPECT_TRUE(l2[1].startsWith(QStringLiteral("***")));

    auto punto = CreaInforme(QStringLiteral("CaratulaPunto"), rango(1, 2));
    const QStringList p = pasadas(*punto, nombres);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0], QStringLiteral("GAR 123|FACTURA"));
    EXPECT_TRUE(p[1].startsWith(QStringLiteral("***")) && p[1].contains(QStringLiteral("\" *")));
    // The two texts are joined by a bar, so a bar at the end means that the second one is empty.
    EXPECT_TRUE(p[1].endsWith(u'|')) << "c61 of the dot-matrix form prints nothing";
}

TEST_P(InformeImpDb, SheetZeroRowsPrintOnEverySheetAndLaterRowsWin)
{
    // Sheet 2 has its own row for c149, which replaces the common text there. Sheet 3 must go back
    // to "TODAS", so the replacement lasts for one sheet only.
    fila(0, 0, QStringLiteral("c149"), QStringLiteral("TODAS"));
    fila(2, 0, QStringLiteral("c149"), QStringLiteral("SOLO LA 2"));
    auto informe = CreaInforme(QStringLiteral("CaratulaPunto"), rango(1, 3));
    EXPECT_EQ(pasadas(*informe, {QStringLiteral("c149")}),
              (QStringList{"TODAS", "SOLO LA 2", "TODAS"}));
}

TEST_P(InformeImpDb, LaserSheetsShowTheCopyNumberTwice)
{
    for (const char *diseno : {"CaratulaLaser", "SubItemLaser"}) {
        auto informe = CreaInforme(QLatin1String(diseno), rango(1, 10, 2));
        const QStringList p =
            pasadas(*informe, {QStringLiteral("lblNumAngulo"), QStringLiteral("lblNumCentral")});
        // With no pass at all the loop below would check nothing and still succeed.
        ASSERT_FALSE(p.isEmpty()) << diseno;
        for (const QString &t : p)
            EXPECT_EQ(t, QStringLiteral("2|2")) << diseno;
    }
}

TEST_P(InformeImpDb, RowsOfOtherRunsAndInstallationsArePassedBy)
{
    // This row is numbered 6, right after the last sheet of the run under test. If the
    // installation were not part of the selection, it would print as a third sub-item sheet.
    ImpDb::GuardarCampo(db(), {QStringLiteral("ZEL-B"), QStringLiteral("run-1")}, 6, 1,
                        QStringLiteral("c4"), QStringLiteral("ajena"));
    // Here only the run differs. The field c5 of sheet 1 must keep its asterisks.
    ImpDb::GuardarCampo(db(), {QStringLiteral("ZEL-A"), QStringLiteral("run-2")}, 1, 0,
                        QStringLiteral("c5"), QStringLiteral("otra corrida"));
    auto sub = CreaInforme(QStringLiteral("SubItemPunto"), rango(4, 10));
    EXPECT_EQ(pasadas(*sub), (QStringList{"4 de 5", "5 de 5"}));
    auto car = CreaInforme(QStringLiteral("CaratulaPunto"), rango(1, 1));
    // value(0) gives an empty text when nothing was printed, so the check fails without reading
    // past the end of the list.
    EXPECT_TRUE(pasadas(*car, {QStringLiteral("c5")}).value(0).startsWith(QStringLiteral("***")));
}

TEST_P(InformeImpDb, FailuresReachTheCaller)
{
    // A row naming a field the layout does not carry.
    fila(2, 0, QStringLiteral("c150"), QStringLiteral("x"));
    auto informe = CreaInforme(QStringLiteral("CaratulaLaser"), rango(1, 3));
    // The first call takes sheet 1, which has no bad row, and must succeed. The second reaches
    // sheet 2 and its c150, and the error must name that field.
    informe->Detail_Format();
    try {
        informe->Detail_Format();
        FAIL();
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("c150")));
    }

    // A range that is not a number.
    RangoImpresion malo = rango(1, 3);
    // The bad limit is refused when the layout is created, before any pass is run.
    malo.adcHasta = QStringLiteral("tres");
    try {
        CreaInforme(QStringLiteral("CaratulaLaser"), malo);
        FAIL();
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 13);
    }

    // A layout created to carry stored pages reads nothing and must not be run.
    Constantes::gOrigenImp = QStringLiteral("A");
    // The origin changed above need not be restored, as SetUp puts "B" back before each test.
    auto portador = CreaInforme(QStringLiteral("SubItemLaser"), rango(1, 10));
    EXPECT_THROW(portador->Detail_Format(), ZelError);
}

// Tests written with TEST_P run only once their suite is instantiated, which is done here for the
// whole class.
ZEL_DB_TEST_SUITE(InformeImpDb);

} // namespace
