// The post-shipment general budget: the declaration-level results it stores under item "0000",
// and the run from "Presup.&General" against velna-sim up to the budget window's verdict.
#include "PostEmbarqueSim.h"

#include "CMarcarDesp.h"
#include "ModalWatch.h"
#include "PostPresupDb.h"
#include "PostDb.h"
#include "Tarvel.h"
#include "fPresupPost.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString Iddt = QStringLiteral("23001EC01900701@");

// A concept list entry as the tariff run gives it.
void concepto(const QuelobConceptosRef &lista, const char *codigo, const char *monto,
              const char *motivo = "")
{
    lista->Agrega(QString::fromLatin1(codigo), *Decimal::parseDot(QString::fromLatin1(monto)),
                  Decimal(1000), QStringLiteral("P"), *Decimal::parseDot(QStringLiteral("0.0125")),
                  QString::fromLatin1(motivo), Decimal(0));
}

} // namespace

// The writers over a form whose tariff control holds a run's results: no velna-sim needed.
class ResultadosCaratulaTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('CODTAX', 79, 'GAR79')"));
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTCIRCAR, CDDTREGLA, LDDTTXT) "
                                    "VALUES (?, ?, 'X', 'R0', 'VIEJO@')"),
                     {Iddt, QStringLiteral("23001EC01000701Z")});
        // What an earlier run and the item budget left.
        const char *const previas[] = {
            "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, CLQA_) VALUES ('23001EC01900701@', '0000', 'VIE', 'P', 1, 0)",
            "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, CLQA_) VALUES ('23001EC01900701@', '0001', 'GAR79', 'P', 7, 0)",
            "INSERT INTO BNC (IBNC, CBNCTAX, MBNC) VALUES ('23001EC01900701@', 'BVIE', 2)",
            "INSERT INTO BNC (IBNC, CBNCTAX, MBNC) VALUES ('OTRA', 'BVIE', 2)",
            "INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES ('23001EC01900701@', '0001', 'DITEM', 'D', 'del item')",
            "INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES ('23001EC01900701@', '0000', 'DCAB', 'D', 'ya estaba')",
            "INSERT INTO MRK (IDDT, NART, KRGLID, MARCA) VALUES ('23001EC01900701@', '0000', 'R', 'MVIE')",
            "INSERT INTO MRK (IDDT, NART, KRGLID, MARCA) VALUES ('23001EC01900701@', '0001', 'R', 'MITEM')",
            "INSERT INTO RGD (IDDT, NART, KRGLID) VALUES ('23001EC01900701@', '0000', 'RVIE')",
            "INSERT INTO LMSG (IDDT, NART, CLMSGTPL, CLMSGRID) VALUES ('23001EC01900701@', '0000', 'LVIE', 'R')",
        };
        for (const char *sql : previas)
            db().Execute(QString::fromLatin1(sql));
        m_form = &FPostCar::Carga();
        m_form->gIddt = Iddt;
    }

    void TearDown() override
    {
        FPostCar::Descarga();
        DbTest::TearDown();
    }

    Tarvel &ara() { return *m_form->AraPost; }

    QStringList filas(const QString &sql)
    {
        Recordset rs;
        QStringList out;
        if (!db().GetRs(sql, {}, rs))
            return out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList celdas;
            for (int c = 0; c < rs.fieldCount(); ++c)
                celdas << (rs.value(c).isNull() ? QStringLiteral("<null>") : rs.value(c).toText());
            out << celdas.join(u'|');
        }
        return out;
    }

    FPostCar *m_form = nullptr;
};
ZEL_DB_TEST_SUITE(ResultadosCaratulaTest);

TEST_P(ResultadosCaratulaTest, TheRunReplacesTheDeclarationRowsAndAddsNewComplementaryData)
{
    concepto(ara().Conceptos(), "DEX", "2.125");
    concepto(ara().Conceptos(), "GAR", "-2.125", "M1");
    concepto(ara().Conceptos(), "CERO", "0");
    concepto(ara().Conceptos(), "GAR79", "5"); // settled apart: never a header row
    concepto(ara().Beneficios(), "REI", "3.3333333");
    concepto(ara().Beneficios(), "NADA", "0");
    ara().InfoCpl()->Agrega(QStringLiteral("DITEM"), QStringLiteral("cabecera"), QString());
    ara().InfoCpl()->Agrega(QStringLiteral("DCAB"), QStringLiteral("nuevo"), QString());
    ara().Sufijos()->Agrega(QStringLiteral("SUF"), QStringLiteral("AA(1)"), QString());
    ara().Textos()->Agrega(QStringLiteral("T1"), QStringLiteral("uno"), QString());
    ara().Textos()->Agrega(QStringLiteral("T2"), QStringLiteral("dos"), QString());
    ara().Variables()->Agrega(QStringLiteral("CANAL"), QStringLiteral("V"), QString());
    auto marcas = QuelobLista::nueva();
    marcas->Agrega(QStringLiteral("M1"), QStringLiteral("2"), QStringLiteral("R1"));
    m_form->gMarcarDesp->setMarcas(marcas);

    m_form->GrabaResultadosCaratula();

    EXPECT_EQ(filas(QStringLiteral("SELECT NART, CLQATAX, MLQA, CLQAMOTGAR FROM LQA ORDER BY NART, CLQATAX")),
              (QStringList{"0000|DEX|2,13|NULO", "0000|GAR|-2,13|M1", "0001|GAR79|7|NULO"}));
    const qint16 control = PostPresupDb::ControlLQA(
        Iddt, QStringLiteral("0000"), {QStringLiteral("GAR"), QStringLiteral("P"), QStringLiteral("M1"),
               *Decimal::parseDot(QStringLiteral("-2.125")), Decimal(0), Decimal(1000),
               *Decimal::parseDot(QStringLiteral("0.0125"))});
    EXPECT_EQ(filas(QStringLiteral("SELECT CLQA_ FROM LQA WHERE NART = '0000' AND CLQATAX = 'GAR'")),
              QStringList{QString::number(control)})
        << "the check is over the numbers before rounding";
    EXPECT_NE(control, PostPresupDb::ControlLQA(
                           Iddt, QStringLiteral("0000"), {QStringLiteral("GAR"), QStringLiteral("P"), QStringLiteral("M1"),
                                  *Decimal::parseDot(QStringLiteral("-2.13")), Decimal(0),
                                  Decimal(1000), *Decimal::parseDot(QStringLiteral("0.0125"))}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IBNC, CBNCTAX, MBNC, MBNCBAS FROM BNC ORDER BY IBNC")),
              (QStringList{"23001EC01900701@|REI|3,3333333|1000", "OTRA|BVIE|2|<null>"}))
        << "benefits unrounded; other declarations untouched";
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, CCPL, ICPLDIF, MCPL FROM CPL ORDER BY NART, CCPL")),
              (QStringList{"0000|DCAB|D|ya estaba", "0000|DITEM|D|cabecera", "0000|SUF|S|AA(1)",
                           "0001|DITEM|D|del item"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT CDDTCIRCAR, CDDTREGLA, LDDTTXT FROM DDT")),
              QStringList{"V||T1@T2@"})
        << "a variable the run did not give is empty";
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, MARCA, VALOR FROM MRK ORDER BY NART")),
              (QStringList{"0000|M1|2", "0001|MITEM|<null>"}));
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM RGD")).isEmpty());
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM LMSG")).isEmpty());
}

// One store: a row refused half-way leaves every table as it was before the run.
TEST_P(ResultadosCaratulaTest, AFailedRowLeavesEveryTableAsItWas)
{
    const QString antes = filas(QStringLiteral("SELECT * FROM LQA")).join(u';') +
                          filas(QStringLiteral("SELECT * FROM BNC")).join(u';') +
                          filas(QStringLiteral("SELECT * FROM CPL")).join(u';') +
                          filas(QStringLiteral("SELECT * FROM DDT")).join(u';') +
                          filas(QStringLiteral("SELECT * FROM MRK")).join(u';');
    concepto(ara().Conceptos(), "DEX", "10");
    ara().InfoCpl()->Agrega(QStringLiteral("NUEVO"), QStringLiteral("x"), QString());
    concepto(ara().Beneficios(), "REI", "1");
    concepto(ara().Beneficios(), "REI", "2"); // the same key twice: the second insert fails
    ara().Textos()->Agrega(QStringLiteral("T1"), QString(), QString());

    EXPECT_ANY_THROW(m_form->GrabaResultadosCaratula());

    const QString despues = filas(QStringLiteral("SELECT * FROM LQA")).join(u';') +
                            filas(QStringLiteral("SELECT * FROM BNC")).join(u';') +
                            filas(QStringLiteral("SELECT * FROM CPL")).join(u';') +
                            filas(QStringLiteral("SELECT * FROM DDT")).join(u';') +
                            filas(QStringLiteral("SELECT * FROM MRK")).join(u';');
    EXPECT_EQ(despues, antes);
}

// An empty run: no texts, no marks, no benefits; a declaration without its header row still
// gets its other rows.
TEST_P(ResultadosCaratulaTest, AnEmptyRunEmptiesTheRowsAndTheTexts)
{
    m_form->GrabaResultadosCaratula();
    EXPECT_EQ(filas(QStringLiteral("SELECT CDDTCIRCAR, CDDTREGLA, LDDTTXT FROM DDT")), QStringList{"||"});
    EXPECT_EQ(filas(QStringLiteral("SELECT NART FROM LQA")), QStringList{"0001"});
    EXPECT_EQ(filas(QStringLiteral("SELECT IBNC FROM BNC")), QStringList{"OTRA"});
    EXPECT_EQ(filas(QStringLiteral("SELECT NART FROM MRK")), QStringList{"0001"});

    db().Execute(QStringLiteral("DELETE FROM DDT"));
    concepto(ara().Conceptos(), "DEX", "10");
    EXPECT_NO_THROW(m_form->GrabaResultadosCaratula());
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, CLQATAX FROM LQA ORDER BY NART")),
              (QStringList{"0000|DEX", "0001|GAR79"}));
}

// The run from the button, against velna-sim's tariff service.
class PresupGralTest : public PostEmbarqueSim
{
protected:
    // The budget window answered: refused with Escape when it shows (it may be not there yet,
    // then the run goes on as refused).
    void presupuestoGeneral(FPostCar &f)
    {
        ModalWatch ventana([](QWidget *w) { return qobject_cast<fPresupPost *>(w) != nullptr; },
                           [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); },
                           ModalWatch::Options{.expected = false});
        pulsaAlt(f, f.BPresGral, Qt::Key_G);
    }

    QStringList apt()
    {
        Recordset rs;
        QStringList out;
        db().GetRs(QStringLiteral("SELECT ILIQ, CAPTCOM, NAPTCOM, CAPTTAX, MAPTPAG FROM APT "
                                  "ORDER BY ILIQ, CAPTCOM, NAPTCOM, CAPTTAX"),
                   {}, rs);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << QStringList{rs.value(0).toText(), rs.value(1).toText(), rs.value(2).toText(),
                               rs.value(3).toText(), rs.value(4).toText()}
                       .join(u'|');
        return out;
    }

    // Application lines at the load, then changed as the budget window would change them.
    void aplicacionesDelPermiso(FPostCar &f)
    {
        for (const char *sql : {
                 "INSERT INTO APT (ILIQ, CAPTCOM, NAPTCOM, CAPTTAX, MAPTPAG) VALUES ('23001EC01900701@', 'SC', '1', 'DEX', 100)",
                 "INSERT INTO APT (ILIQ, CAPTCOM, NAPTCOM, CAPTTAX, MAPTPAG) VALUES ('23001EC01900701@', 'SC', '2', 'TAS', 5)",
             })
            db().Execute(QString::fromLatin1(sql));
        auto snapshot = std::make_shared<Recordset>();
        PostDb::SnapshotApt(f.gIddt, *snapshot);
        f.gRsApt = snapshot;
        db().Execute(QStringLiteral("DELETE FROM APT WHERE NAPTCOM = '1'"));
        db().Execute(QStringLiteral("UPDATE APT SET MAPTPAG = 9 WHERE NAPTCOM = '2'"));
        db().Execute(QStringLiteral("INSERT INTO APT (ILIQ, CAPTCOM, NAPTCOM, CAPTTAX, MAPTPAG) "
                                    "VALUES ('23001EC01900701@', 'SC', '3', 'DEX', 40)"));
        db().Execute(QStringLiteral("INSERT INTO APT (ILIQ, CAPTCOM, NAPTCOM, CAPTTAX, MAPTPAG) "
                                    "VALUES ('OTRA', 'SC', '1', 'DEX', 1)"));
    }
};
ZEL_DB_TEST_SUITE(PresupGralTest);

// Refused: the declaration's application lines are the loaded ones again (other declarations
// untouched), the state is invalid and the budget may run again; the results stay stored.
TEST_P(PresupGralTest, ARefusedBudgetPutsBackTheLoadedApplicationLines)
{
    conPermiso([&](FPostCar &f) {
        pasosAnterioresHechos(f);
        aplicacionesDelPermiso(f);
        db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, CLQA_) "
                                    "VALUES (?, '0000', 'VIE', 'P', 1, 0)"),
                     {f.gIddt});
        db().Execute(QStringLiteral("INSERT INTO BNC (IBNC, CBNCTAX, MBNC) VALUES (?, 'BVIE', 2)"),
                     {f.gIddt});
        db().Execute(QStringLiteral("UPDATE DDT SET LDDTTXT = 'VIEJO@' WHERE IDDT = ?"), {f.gIddt});
        f.BPresGral->setEnabled(true);
        const int calculos = pedidos("arasrv");

        presupuestoGeneral(f);

        EXPECT_TRUE(vistos().isEmpty()) << vistos().join(u'\n').toStdString();
        EXPECT_EQ(pedidos("arasrv"), calculos + 1);
        EXPECT_EQ(apt(), (QStringList{"23001EC01900701@|SC|1|DEX|100", "23001EC01900701@|SC|2|TAS|5",
                                      "OTRA|SC|1|DEX|1"}));
        EXPECT_EQ(texto(QStringLiteral("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"), {f.gIddt}),
                  QStringLiteral("I"));
        EXPECT_TRUE(f.BPresGral->isEnabled());
        EXPECT_FALSE(f.BOfic->isEnabled());
        EXPECT_TRUE(f.LaMensajeDesc->text().isEmpty());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM LQA WHERE ILIQ = ? AND CLQATAX = 'VIE'"),
                         {f.gIddt}) +
                      cuenta(QStringLiteral("SELECT COUNT(*) FROM BNC WHERE CBNCTAX = 'BVIE'"), {}),
                  0)
            << "the run's declaration results replace the earlier ones whatever the verdict";
        EXPECT_EQ(texto(QStringLiteral("SELECT LDDTTXT FROM DDT WHERE IDDT = ?"), {f.gIddt}),
                  QString());
    });
}

// A snapshot row the table refuses: the lines as they were before the restore, and a message.
TEST_P(PresupGralTest, AFailedRestoreKeepsTheLinesAndSaysSo)
{
    conPermiso([&](FPostCar &f) {
        pasosAnterioresHechos(f);
        aplicacionesDelPermiso(f);
        f.gRsApt->moveFirst();
        f.gRsApt->setValue(QStringLiteral("CAPTTAX"), Value::null()); // NOT NULL in APT
        f.BPresGral->setEnabled(true);
        const QStringList antes = apt();

        presupuestoGeneral(f);

        EXPECT_EQ(apt(), antes);
        ASSERT_EQ(vistos().size(), 1);
        EXPECT_TRUE(vistos().first().contains(u"líneas de aplicación")) << vistos().first().toStdString();
        EXPECT_TRUE(f.BPresGral->isEnabled()) << "the broker may run it again";
        EXPECT_FALSE(f.BOfic->isEnabled());
    });
}

// The calculation cannot be reached: its text in a critical box, the buttons as they were for
// another run, nothing stored, the state untouched.
TEST_P(PresupGralTest, AFailedCalculationStopsBeforeAnythingIsStored)
{
    conPermiso([&](FPostCar &f) {
        pasosAnterioresHechos(f);
        db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, CLQA_) "
                                    "VALUES (?, '0000', 'VIE', 'P', 1, 0)"),
                     {f.gIddt});
        f.BPresGral->setEnabled(true);
        m_sim.stop();
        pulsaAlt(f, f.BPresGral, Qt::Key_G);
        m_sim.restart();
        ASSERT_EQ(m_dialogs->messages().size(), 1) << vistos().join(u'\n').toStdString();
        EXPECT_EQ(m_dialogs->messages().first().icon, Dialogs::Icon::Critical);
        EXPECT_TRUE(f.BPresGral->isEnabled());
        EXPECT_FALSE(f.BOfic->isEnabled());
        EXPECT_TRUE(f.BCancel->isEnabled());
        EXPECT_TRUE(f.LaMensajeDesc->text().isEmpty());
        EXPECT_EQ(texto(QStringLiteral("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"), {f.gIddt}),
                  QStringLiteral("V"));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM LQA WHERE ILIQ = ? AND CLQATAX = 'VIE'"),
                         {f.gIddt}),
                  1);
    });
}
