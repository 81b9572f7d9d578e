/*
 * Runs the tariff control against the simulator, with a test database behind it, and checks how
 * CAraCall takes over the results. SetUp() fills the PTR lookup rows and gives the object its
 * control, currency and rate; corre() performs one run; leeTodo() then calls the readers in
 * sequence. CallNumber, set before reading, decides whether requests and rules start again or are
 * appended. Constantes::gImpExp and the PTR rows are inputs shared with the code under test, so
 * they must be set before the call that uses them. The last test takes the quota check through its
 * switch: no row, off, on.
 */
#include "AraCallFnc.h"
#include "CAraCall.h"
#include "CMarcarDesp.h"

#include "DbTest.h"
#include "Globals.h"
#include "SimFixture.h"
#include "Tarvel.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

class LectorProbe : public CAraCall
{
public:
    using CAraCall::GetInfoAraConcepts;
    using CAraCall::GetInfoAraDocs;
    using CAraCall::GetInfoAraItem;
    using CAraCall::GetInfoAraRgd;
    using CAraCall::GetInfoSIto;

    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves just this helper, so
    // a caller that must not go on has to ask HasFatalFailure().
    void leeTodo()
    {
        ASSERT_TRUE(GetInfoAraItem());
        ASSERT_TRUE(GetInfoAraConcepts());
        ASSERT_TRUE(GetInfoAraDocs());
        ASSERT_TRUE(GetInfoSIto());
        ASSERT_TRUE(GetInfoAraRgd());
    }
};

// Writes each entry as key=value/text in list order, so a comparison also checks the order of the
// entries.
QStringList lecturaEntradas(const QuelobLista &list)
{
    QStringList out;
    for (const QuelobItemRef &item : list)
        out.append(item->Clave() + u'=' + item->Valor() + u'/' + item->Texto());
    return out;
}

// A real run of the simulator's calculation engine, read into the object.
class CAraCallLecturaTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp() does not end this override by itself;
        // without the return, the inserts below would run on a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gImpExp = QStringLiteral("I");
        db().Execute(QStringLiteral(
            "INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
            "('IMPEXP', 0, 'I', 'Importación'), ('IMPEXP', 1, 'E', 'Exportación'), "
            "('DEVLIQ', 1, 'PES', 'Pesos'), ('CODTAX', 1, '010', 'Derechos de importación'), "
            "('CODTAX', 15, '011', 'Derechos de exportación')"));
        m_tarvel.setServer(m_sim.host());
        m_tarvel.setPort(QStringLiteral("80"));
        m_tarvel.setInstancia(QStringLiteral("PRUEBA"));
        m_tarvel.setOnline(true);
        m_ara.AraObj = &m_tarvel;
        // 'DOL' differs from the DEVLIQ row 'PES', so by default the duty base is divided by
        // CotDivisa.
        m_ara.cddtdevfob = QStringLiteral("DOL");
        m_ara.CotDivisa = Decimal(2);
        m_ara.Iespnalgat = QStringLiteral("8471.30");
    }

    void TearDown() override
    {
        // The destructor of CAraCall clears the control it still holds; letting go here leaves
        // m_tarvel out of it.
        m_ara.AraObj = nullptr;
        DbTest::TearDown();
    }

    // Performs one simulator run and leaves the results in m_tarvel, where the readers find them.
    // The modelo text goes to the engine; whether the readers restart or append depends on
    // CallNumber, which the test sets separately.
    bool corre(const QString &posicion, const QString &modelo)
    {
        // Limpia() also empties the server and the keys, so the connection and the '*' key have to
        // be set again before the run.
        m_tarvel.Limpia();
        m_tarvel.setServer(m_sim.host());
        m_tarvel.setPort(QStringLiteral("80"));
        m_tarvel.setInstancia(QStringLiteral("PRUEBA"));
        m_tarvel.setOnline(true);
        m_tarvel.AgregaClave(QStringLiteral("*"));
        auto caratula = QuelobLista::nueva();
        // The element type is deduced from the first entry, so that one has to stay a written-out
        // std::pair; the others convert to it.
        for (const auto &[k, v] : {std::pair{"CSTAREGARA", "IC"}, {"CDDTBUR", "001"},
                                   {"ISTA", "IC04"}, {"DDDTOFICIA", "05032004"},
                                   {"MDDTFOB", "2000.00"}})
            caratula->Agrega(QString::fromLatin1(k), QString::fromLatin1(v), QString());
        m_tarvel.setDatosCaratula(caratula);
        auto item = QuelobLista::nueva();
        // The amounts add up to the CIF value the tests expect: 1000 + 10 + 100 - 20 + 50 = 1140.
        // QARTDE 4 is the quantity behind the specific duty of 6.
        for (const auto &[k, v] :
             {std::pair{"CSTAREGARA", "IC"}, {"NIVEL", "I"}, {"DDDTOFICIA", "05032004"},
              {"SLLAMA", "1"}, {"CARTPAYORI", "203"}, {"MARTFOB", "1000.00"},
              {"MARTASS", "10.00"}, {"MARTFLE", "100.00"}, {"MARTAJUDED", "20.00"},
              {"MARTAJUINC", "50.00"}, {"QARTDE", "4.0000"}, {"CARTCODEAN", "*"},
              {"INDNCM", "N"}})
            item->Agrega(QString::fromLatin1(k), QString::fromLatin1(v), QString());
        item->Agrega(QStringLiteral("IESPNCE"), posicion, QString());
        item->Agrega(QStringLiteral("MODELO"), modelo, QString());
        m_tarvel.setDatosItem(item);
        qint32 hWnd = 0;
        return m_tarvel.Ejecuta(hWnd);
    }

    SimFixture m_sim;
    Tarvel m_tarvel;
    LectorProbe m_ara;
};
ZEL_DB_TEST_SUITE(CAraCallLecturaTest);

const QString PosicionLectura = QStringLiteral("1234.56.78.9001");

TEST_P(CAraCallLecturaTest, ItemOwnRunTakesEveryResultKind)
{
    ASSERT_TRUE(corre(PosicionLectura, QStringLiteral("0"))) << m_tarvel.MensajeError().toStdString();
    m_ara.CallNumber = 1;
    m_ara.LiqM = QStringLiteral("antes");
    m_ara.leeTodo();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(m_ara.CArtCirvis, u"R");
    EXPECT_EQ(m_ara.Martvalde.toDecimal(), Decimal(6)); // QARTDE 4 * 1.5, read with its point
    EXPECT_EQ(m_ara.CArtPro, u"P01");
    EXPECT_EQ(m_ara.CArtVerif, u"S");
    EXPECT_EQ(m_ara.CArtRegla, u"R0123");
    EXPECT_EQ(m_ara.LiqM, u"antes") << "a key the run does not return keeps the field";
    EXPECT_EQ(m_ara.LArtTXT.toText(), u"Artefacto sujeto a licencia@Verificar rotulado@");
    // The duty base 1140 (CIF) in a foreign FOB currency at rate 2.
    EXPECT_EQ(m_ara.MArtBasDiv.toDecimal(), Decimal(570));
    EXPECT_NE(m_ara.Conceptos(), m_tarvel.Conceptos()) << "a copy, not the control's list";
    EXPECT_EQ(m_ara.Conceptos()->Cantidad(), m_tarvel.Conceptos()->Cantidad());
    EXPECT_EQ(m_ara.Documentos()->Cantidad(), 2);
    ASSERT_TRUE(m_ara.gSito);
    EXPECT_NE(m_ara.gSito, m_tarvel.Sito());
    EXPECT_EQ(lecturaEntradas(*m_ara.gSito), QStringList{QStringLiteral("SENA=Sanidad animal/")});
    // The text after the slash matches the CallNumber in force at the read, which later tells the
    // rules of two runs apart.
    EXPECT_EQ(lecturaEntradas(*m_ara.MarcaDesp().Reglas()),
              QStringList{QStringLiteral("R01=Regla de prueba/1")});

    // A model run appends its documents, requests and rules after the own run's.
    ASSERT_TRUE(corre(PosicionLectura, QStringLiteral("1")));
    m_ara.CallNumber = 2;
    m_ara.leeTodo();
    EXPECT_EQ(m_ara.Documentos()->Cantidad(), 4);
    EXPECT_EQ(m_ara.gSito->Cantidad(), 2);
    EXPECT_EQ(lecturaEntradas(*m_ara.MarcaDesp().Reglas()),
              (QStringList{QStringLiteral("R01=Regla de prueba/1"), QStringLiteral("R01=Regla de prueba/2")}));

    // A new own run starts the requests and rules again.
    m_ara.CallNumber = 1;
    // No new run comes first: m_tarvel still holds the model run's results, so CallNumber 1 alone
    // makes the reader start the lists again.
    m_ara.leeTodo();
    EXPECT_EQ(m_ara.gSito->Cantidad(), 1);
    EXPECT_EQ(m_ara.MarcaDesp().Reglas()->Cantidad(), 1);
}

TEST_P(CAraCallLecturaTest, ExportAndCurrencyRulesOfTheDutyBase)
{
    struct Caso
    {
        const char *nombre;
        const char *impExp;
        const char *devFob;
        int cotizacion;
        const char *nalgat;
        Decimal valde;
        // With the FOB currency equal to the settlement currency the base stays 1140; a foreign
        // one divides it by the rate, 1140 / 4 = 285, and a rate of 0 gives 0 in place of a
        // division.
        Decimal basDiv;
        const char *pro;
    };
    // Export: duty concept 011 (CIF 1140 at 3%) and no specific duty.
    const Caso casos[] = {
        {"import, settlement currency", "I", "PES", 2, "8471.30", Decimal(6), Decimal(1140), "P01"},
        {"import, no rate", "I", "DOL", 0, "", Decimal(6), Decimal(0), ""},
        {"export, foreign currency", "E", "DOL", 4, "8471.30", Decimal(0), Decimal(285), "P01"},
    };
    // One run serves all the cases, since they differ in what the object and gImpExp hold, not in
    // the engine's results. They share one object, so a leftover would show: the export expects 0
    // where the import left a specific duty of 6.
    ASSERT_TRUE(corre(PosicionLectura, QStringLiteral("0")));
    for (const Caso &c : casos) {
        Constantes::gImpExp = QString::fromLatin1(c.impExp);
        m_ara.cddtdevfob = QString::fromLatin1(c.devFob);
        m_ara.CotDivisa = Decimal(c.cotizacion);
        m_ara.Iespnalgat = QString::fromLatin1(c.nalgat);
        m_ara.CallNumber = 1;
        m_ara.leeTodo();
        EXPECT_EQ(m_ara.Martvalde.toDecimal(), c.valde) << c.nombre;
        EXPECT_EQ(m_ara.MArtBasDiv.toDecimal(), c.basDiv) << c.nombre;
        EXPECT_EQ(m_ara.CArtPro, QString::fromLatin1(c.pro)) << c.nombre;
    }
}

TEST_P(CAraCallLecturaTest, WithoutConceptsTheBaseKeepsItsValue)
{
    ASSERT_TRUE(corre(PosicionLectura, QStringLiteral("0")));
    // Conceptos() hands out the control's own list, so this empties what the reader is about to
    // copy.
    m_tarvel.Conceptos()->Limpia();
    m_ara.MArtBasDiv = Decimal(77);
    ASSERT_TRUE(m_ara.GetInfoAraConcepts());
    EXPECT_EQ(m_ara.Conceptos()->Cantidad(), 0);
    EXPECT_EQ(m_ara.MArtBasDiv.toDecimal(), Decimal(77));
}

TEST_P(CAraCallLecturaTest, WithoutAControlEveryReaderFailsNamingItself)
{
    m_ara.AraObj = nullptr;
    const std::pair<const char *, bool (LectorProbe::*)()> lectores[] = {
        {"GetInfoAraItem", &LectorProbe::GetInfoAraItem},
        {"GetInfoAraConcepts", &LectorProbe::GetInfoAraConcepts},
        {"GetInfoAraDocs", &LectorProbe::GetInfoAraDocs},
        {"GetInfoSIto", &LectorProbe::GetInfoSIto},
        {"GetInfoAraRgd", &LectorProbe::GetInfoAraRgd},
    };
    for (const auto &[nombre, lector] : lectores) {
        try {
            (m_ara.*lector)();
            // ADD_FAILURE() records without throwing, so a reader that does not fail is reported
            // and the loop goes on to the rest.
            ADD_FAILURE() << nombre << " did not fail";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 91) << nombre;
            EXPECT_TRUE(e.source().contains(QStringLiteral("CAraCall.") + QString::fromLatin1(nombre)))
                << nombre;
        }
    }
    EXPECT_THROW(AraCallFnc::CopyVars(nullptr), ZelError);
}

} // namespace

namespace {

class ControlCuposProbe : public CAraCall
{
public:
    using CAraCall::ControlaCuposItem;
};

TEST_P(CAraCallLecturaTest, TheQuotaCheckRunsOnlyWithItsSwitchOn)
{
    Constantes::gMainHost = QStringLiteral("NODOT");
    m_sim.routeServices(db(), Constantes::gMainHost);
    const QString servicio = QStringLiteral("sd_valcupos");
    ControlCuposProbe ara;
    ara.Cupos()->Agrega(QStringLiteral("CU01"), QStringLiteral("AC01"), QString());
    ara.Iespnce = PosicionLectura;
    ara.Qartuntdcl = Decimal(3);
    ara.ConvMARTFOB = Decimal(100);
    ara.CupoV = QStringLiteral("antes");

    // No switch row at all: its column cannot be read, and that error ends the check before
    // anything is asked or changed.
    try {
        ara.ControlaCuposItem();
        ADD_FAILURE() << "a database without the switch row passed the check";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 3021);
        // The check adds its own name behind the source it received, so the test looks at the end
        // of the text.
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CAraCall.ControlaCuposItem")))
            << e.source().toStdString();
    }
    EXPECT_TRUE(m_sim.server().lastRequest(servicio).isEmpty());
    EXPECT_EQ(ara.CupoV, QStringLiteral("antes"));

    // With 'N' the check returns true just as it does with 'S'; the empty last request is what
    // proves that the service was not asked.
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('CTRCUPO', 1, 'N')"));
    EXPECT_TRUE(ara.ControlaCuposItem());
    EXPECT_TRUE(m_sim.server().lastRequest(servicio).isEmpty());

    db().Execute(QStringLiteral("UPDATE PTR SET CPTRNAT = 'S' WHERE CTPT = 'CTRCUPO'"));
    EXPECT_TRUE(ara.ControlaCuposItem());
    EXPECT_FALSE(m_sim.server().lastRequest(servicio).isEmpty());
    EXPECT_EQ(ara.CupoV, QStringLiteral("CU01"));
    EXPECT_EQ(ara.DescCupoV, QStringLiteral("Cupo de prueba"));
    EXPECT_EQ(ara.CodAcuV, QStringLiteral("AC01"));
    EXPECT_TRUE(ara.CupoL.isEmpty());

    // A refusal reaches the caller with the object's name on the source.
    m_sim.server().setHandler(servicio, [](auto &, auto &) {
        // The '!OK' row takes the place of the service's normal answer and turns the next check
        // into an error, whose source then reads from the inner call outwards.
        return SimServer::Grid{{QStringLiteral("!OK"), QStringLiteral("Cupo agotado")}};
    });
    try {
        ara.ControlaCuposItem();
        ADD_FAILURE() << "a refused quota passed";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), -9999);
        EXPECT_TRUE(e.source().endsWith(QStringLiteral("Cupos.ControlCupos - CAraCall.ControlaCuposItem")));
    }
}

} // namespace
