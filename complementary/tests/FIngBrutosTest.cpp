// The gross-income form accepted with the keyboard against velna-sim: a changed condition is
// sent, marked valid and leaves the items to be validated again, all of it or none.
#include "FIngBrutos.h"

#include "DbTest.h"
#include "Entrel.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "OficStore.h"
#include "PulsaTecla.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString Id = QStringLiteral("24001IC04000101@");
const QString Externo = QStringLiteral("24001IC04000101S");

class Instalacion : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// Declaration Id, its header at velna-sim, registered (condition "S", outside the Convenio,
// valid) with two items budgeted under that condition and marked valid.
class FIngBrutosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gIddtActual = Id;
        Constantes::gIstaActual = QStringLiteral("IC04");
        Constantes::gMainHost = QStringLiteral("NODOF");
        ZelInfo::setControl(&m_instalacion);
        ZelOfic::setIdRed([] { return QStringLiteral("USR0001"); });
        m_sim.routeServices(db(), Constantes::gMainHost);

        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTBUR, NDDTIMMIOE) "
                                    "VALUES (?, ?, '001', '30701234568')"),
                     {Id, Externo});
        QString err;
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(Id, QStringLiteral("0000"),
                                                 ZelOfic::OficDeclaracion, err, true, true))
            << err.toStdString();
        db().Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBEXENTO, CCIBINSCON, CCIBNUMINS, "
                                    "CCIBSTUIB) VALUES (?, 'S', 'N', '901-123456-3', 'V')"),
                     {Id});
        for (const char *nart : {"0001", "0002"})
            db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, CARTETA, CARTSTUDEV) "
                                        "VALUES (?, ?, 'V', 'V')"),
                         {Id, QString::fromLatin1(nart)});
        m_dialogs->clear();
    }

    void TearDown() override
    {
        ZelOfic::setIdRed(nullptr);
        ZelInfo::setControl(nullptr);
        DbTest::TearDown();
    }

    // The items' state cannot be written any more.
    void bloqueaItems()
    {
        if (isPostgres()) {
            db().Execute(
                QStringLiteral("CREATE FUNCTION zel_falla() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'ART bloqueada'; END $$ LANGUAGE plpgsql"));
            db().Execute(QStringLiteral("CREATE TRIGGER zel_falla BEFORE UPDATE ON ART FOR EACH "
                                        "ROW EXECUTE FUNCTION zel_falla()"));
        } else {
            db().Execute(QStringLiteral("CREATE TRIGGER zel_falla BEFORE UPDATE ON ART BEGIN "
                                        "SELECT RAISE(ABORT, 'ART bloqueada'); END"));
        }
    }

    // The form opened, the condition changed to "N" (NO INSCRIPTO) and "&Aceptar" pressed;
    // answers whether the form closed.
    bool aceptaNoInscripto()
    {
        bool cerrado = false;
        {
            WhenModalOf<FIngBrutos> cuando([&](FIngBrutos &f) {
                tecleaCampo(f.AcCcibexento, QStringLiteral("N"));
                pulsaTecla(&f, Qt::Key_A, f.findChild<QPushButton *>(QStringLiteral("CmdOk")));
                cerrado = !f.isVisible();
                if (f.isVisible())
                    QTest::keyClick(&f, Qt::Key_Escape);
            });
            FIngBrutos f;
            f.exec();
        }
        return cerrado;
    }

    QStringList filas(const char *sql) { return FilasTexto(db(), QString::fromLatin1(sql)); }

    SimFixture m_sim;
    Instalacion m_instalacion;
};
ZEL_DB_TEST_SUITE(FIngBrutosTest);

// The valid mark and the items' invalidation are one store: when the invalidation fails, the
// data sent stay marked as not sent, so that the next opening knows the items were budgeted
// under the old condition.
TEST_P(FIngBrutosTest, TheValidMarkStandsOrFallsWithTheItemsInvalidation)
{
    const struct
    {
        const char *caso;
        bool bloqueadas;
        bool cerrado;
        const char *marca;
        const char *items;
    } casos[] = {
        {"the items can be invalidated", false, true, "N|V", "I|I"},
        {"the items' state cannot be written", true, false, "N|I", "V|V"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("UPDATE CIB SET CCIBEXENTO = 'S', CCIBSTUIB = 'V'"));
        if (c.bloqueadas)
            bloqueaItems();
        m_dialogs->clear();
        EXPECT_EQ(aceptaNoInscripto(), c.cerrado);
        EXPECT_EQ(OficStore::of(m_sim.server()).filas(Id, QStringLiteral("CIB")).value(0).value(1),
                  u"N")
            << "sent";
        EXPECT_EQ(filas("SELECT CCIBEXENTO, CCIBSTUIB FROM CIB"),
                  QStringList{QString::fromLatin1(c.marca)});
        EXPECT_EQ(filas("SELECT DISTINCT CARTETA, CARTSTUDEV FROM ART"),
                  QStringList{QString::fromLatin1(c.items)});
        EXPECT_EQ(m_dialogs->messages().size(), c.bloqueadas ? 1 : 0);
        if (!c.bloqueadas)
            db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V', CARTSTUDEV = 'V'"));
    }
}

} // namespace
