// The footer of an item's continuation sheet: the assigned channel and the caption.
#include "CImpCarItem.h"
#include "CaratulaFixture.h"

#include "ScriptedDialogs.h"
#include "ZelError.h"

#include <optional>

namespace {

// Each call to carga loads the footer on a new sheet and copies its fields to m_campos, because
// the sheet is gone when carga returns. The tests then look at the copies by position: 143 for the
// channel, 144 for the caption.
class CImpCarItemPieTest : public CaratulaFixture
{
protected:
    void SetUp() override
    {
        CaratulaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        guardaDeclaracion();
    }

    // Loads the footer on a fresh sheet and keeps its fields.
    void carga(qint16 tipo, const QString &morado = QString())
    {
        // leeCampos only appends, so without clearing first a second load would mix its fields
        // with the earlier ones.
        m_campos.clear();
        CImpCarItem hoja;
        hoja.BaseDeDatos(db());
        Recordset rs = ddt();
        try {
            hoja.CargarPie(rs, tipo, QStringLiteral("V"), morado, QStringLiteral("ROTULO"),
                           QStringLiteral("3"), QStringLiteral("18/03/2024"));
        } catch (...) {
            // The fields are copied on failure too, so a test can see what the sheet held when the
            // load broke off. The bare throw then passes on the same error, with its number and
            // source intact.
            leeCampos(hoja);
            throw;
        }
        leeCampos(hoja);
    }

    void leeCampos(const CImpCarItem &hoja)
    {
        for (const auto &campo : hoja.Campos())
            m_campos.append({campo->Posicion().toInt(), campo->Nombre(), campo->Valor()});
    }

    // Keeps two outcomes apart: no value means that field 143 was not added at all, while an empty
    // string means that it was added with nothing in it.
    std::optional<QString> canal() const
    {
        const QList<CampoImpreso> c = en(143);
        if (c.isEmpty())
            return std::nullopt;
        return c.first().valor;
    }
};
ZEL_DB_TEST_SUITE(CImpCarItemPieTest);

enum : qint16 { Provisoria = 0, Oficializacion = 1, Reimpresion = 4, PostEmbarque = 5 };

TEST_P(CImpCarItemPieTest, TheChannelPrintsOnlyOutsideTheChannelRule)
{
    // The declaration's subregime keeps the channel off until this change.
    const QString fuera = QStringLiteral("UPDATE STA SET CSTADEPALM = 'S' WHERE ISTA = 'IC04'");
    const struct
    {
        const char *caso;
        QStringList cambios;
        qint16 tipo;
        const char *morado;
        std::optional<QString> canal;
    } casos[] = {
        {"provisional print: no channel field", {fuera}, Provisoria, "", std::nullopt},
        {"a subregime that keeps the channel off", {}, Oficializacion, "", ""},
        {"a request recorded at an earlier print does not count here",
         {"INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES ('24001IC04000123@', "
          "'0000', 'S', 'IMPRIMECONCANAL', 'CCN000099')"},
         Reimpresion,
         "",
         ""},
        {"after the filing: the filing's channel and branch",
         {fuera},
         Oficializacion,
         "",
         "VERDE 3"},
        {"after the filing with a mark", {fuera}, Oficializacion, "A", "VERDE (A) 3"},
        {"reprint: the declaration's channel, the arguments ignored",
         {fuera},
         Reimpresion,
         "A",
         "VERDE 3"},
        {"post-shipment with the declaration's mark",
         {fuera, "UPDATE DDT SET ROTDDT = 'M', CDDTCIRVIS = 'R'"},
         PostEmbarque,
         "",
         "ROJO (M) 3"},
        {"an unknown channel code and a Null branch: one blank",
         {fuera, "UPDATE DDT SET CDDTCIRVIS = 'X', CDDTRAMO = NULL"},
         Reimpresion,
         "",
         " "},
        {"orange", {fuera, "UPDATE DDT SET CDDTCIRVIS = 'N'"}, Reimpresion, "", "NARANJA 3"},
        {"procedure P2 without the extra-data flag",
         {fuera, "UPDATE DDT SET CDDTPRD = 'P2'"},
         Oficializacion,
         "",
         "VERDE 3"},
        {"procedure P2 with the extra-data flag",
         {fuera, "UPDATE DDT SET CDDTPRD = 'P2'", "UPDATE TPR SET CTPRDAPREG = 'S'"},
         Oficializacion,
         "",
         ""},
        {"the extra-data flag under another procedure",
         {fuera, "UPDATE TPR SET CTPRDAPREG = 'S'"},
         Oficializacion,
         "",
         "VERDE 3"},
        {"an export never prints the channel",
         {fuera, "UPDATE DDT SET CDDTIMPEXP = 'E'"},
         Oficializacion,
         "",
         ""},
        {"a subregime without a valid row keeps nothing off",
         {"UPDATE DDT SET ISTA = 'ZZ99'"},
         Oficializacion,
         "",
         "VERDE 3"},
        {"a licence subregime in another state",
         {"UPDATE STA SET CSTADEPALM = 'S', CSTALICAUT = 'S' WHERE ISTA = 'IC04'",
          "UPDATE DDT SET CDDTETA = 'CANC'"},
         Oficializacion,
         "",
         "VERDE 3"},
        {"a licence subregime in the officialized state (option 2)",
         {"UPDATE STA SET CSTADEPALM = 'S', CSTALICAUT = 'S' WHERE ISTA = 'IC04'",
          "UPDATE DDT SET CDDTETA = 'OFIC'"},
         Oficializacion,
         "",
         ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case changes shared rows, so it runs in a transaction that is rolled back at the
        // end; otherwise an UPDATE such as the one setting CDDTPRD to P2 would still hold in the
        // cases after it.
        db().BeginTrans();
        for (const QString &sql : c.cambios)
            ejecuta(sql);
        m_dialogs->clear();
        carga(c.tipo, QString::fromLatin1(c.morado));
        // With type Oficializacion and mark A the expected text is VERDE (A) 3. For PostEmbarque
        // the row's own R and M give ROJO (M) 3, although carga still passes V as the channel and
        // an empty mark.
        EXPECT_EQ(canal(), c.canal);
        // Nobody is asked and the central system is not called for an item sheet.
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        // The count is not reset between cases, so one request in an early case would also fail
        // the later ones.
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("sd_nimp")), 0);
        // No totals: those belong to sheet 1.
        EXPECT_EQ(posiciones(), c.canal ? (QList<int>{143, 144}) : (QList<int>{144}));
        db().RollBackTrans();
    }
}

TEST_P(CImpCarItemPieTest, TheCaptionCarriesTheOfficialDateExceptOnAProvisionalPrint)
{
    carga(Provisoria);
    EXPECT_EQ(en(144), (QList<CampoImpreso>{{144, "CanalAsignado", "ROTULO"}}));
    carga(Oficializacion);
    // Four blanks separate the caption from the date; the provisional print above has the caption
    // alone, without trailing blanks.
    EXPECT_EQ(en(144), (QList<CampoImpreso>{{144, "CanalAsignado", "ROTULO    18/03/2024"}}));
    // Both footer fields bear the same name, so only the position tells them apart. Taking first()
    // relies on this type having added field 143.
    EXPECT_EQ(en(143).first().nombre, QStringLiteral("CanalAsignado"));
}

TEST_P(CImpCarItemPieTest, AFailureLeavesThroughTheItemFooterWithoutTheCaption)
{
    ejecuta(QStringLiteral("UPDATE STA SET CSTADEPALM = NULL WHERE ISTA = 'IC04'"));
    try {
        carga(Reimpresion);
        // FAIL records the failure and returns rather than throwing a ZelError, so the handler
        // below cannot take it for the expected error.
        FAIL() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 94);
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CImpCarItem.CargarPie")))
            << e.source().toStdString();
    }
    // carga copies the fields before rethrowing, so an empty list shows that the load stopped
    // before adding either the channel or the caption.
    EXPECT_TRUE(m_campos.isEmpty());
}

} // namespace
