// The item checks over the exchange file with every block kind, with the reference rows that
// velna-sim ships downloaded as at a sign-in.
#include "DepuraItemsFixture.h"

#include "PanelTelecarga.h"
#include "Telecarga.h"
#include "Vorn.h"
#include "ZelInfo.h"

#include <QFile>
#include <QWidget>

namespace {

// Runs the item checks over a complete file and downloaded reference tables, in place of the few
// rows that the base fixture inserts by hand.
class DepuraItemsArchivoTest : public DepuraItemsFixture
{
protected:
    void SetUp() override
    {
        // Calls DbTest::SetUp and not that of DepuraItemsFixture, so the hand-made rows of the
        // base are not mixed with the downloaded ones. What the base would have prepared has to be
        // repeated here, such as reinicia(), the operation date and the S and N letters.
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        reinicia();
        // ZelInfo gets a plain pointer while the fixture keeps ownership, so the object has to
        // outlive its use there.
        m_vorn = std::make_unique<Vorn>(tempPath(QStringLiteral("orlek.ini")));
        ZelInfo::setControl(m_vorn.get());
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gMainHost = QStringLiteral("NODO2");
        // Clears what is stored for this host before routeServices() sets up its services against
        // the test's own velna-sim.
        db().Execute(QStringLiteral("DELETE FROM SRV WHERE MAINHOST = 'NODO2'"));
        m_sim.routeServices(db(), Constantes::gMainHost);
        // The parent is declared before the panel, so the panel is destroyed first and is not
        // deleted a second time by its parent.
        QWidget principal;
        PanelTelecarga panel(&principal);
        ASSERT_TRUE(Telecarga::DescargaTablas(panel));
        db().setOperDate(QStringLiteral("15/03/2026"));
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        // What the header check run leaves for the items of this file.
        Constantes::gIstaActual = QStringLiteral("IC05");
        LeeArchivo::gEsEntrada = true;
        LeeArchivo::gMddtFob = 1100;
        LeeArchivo::gMddtFle = 10;
        LeeArchivo::gMddtAss = 5;
    }
    void TearDown() override
    {
        // Must come before the fixture object is destroyed, since m_vorn goes with it and ZelInfo
        // would keep a dangling pointer.
        ZelInfo::setControl(nullptr);
        DepuraItemsFixture::TearDown();
    }

    // The file as the reading passes leave it, with one line changed.
    void leeArchivo(const QByteArray &de = {}, const QByteArray &a = {})
    {
        // A failed assertion in this helper returns from the helper alone; the calling test goes
        // on with whatever m_rs holds.
        QFile f(QStringLiteral(IMPORT_TEST_DATA "/COMPLETO.TXT"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        // Replaces each occurrence of the text, so it has to be specific enough to hit one line.
        // With the default arguments the file is read unchanged.
        if (!de.isEmpty())
            bytes.replace(de, a);
        // The syntax pass fills m_rs from the bytes and the next two passes work on that same
        // record set, so the order is fixed.
        ASSERT_TRUE(LeeArchivo::VerificaSintaxisBytes(bytes, m_rs));
        ASSERT_TRUE(LeeArchivo::VerificaTablas(m_rs));
        ASSERT_TRUE(LeeArchivo::VerificaClaves(m_rs));
    }

    std::unique_ptr<Vorn> m_vorn;
};
ZEL_DB_TEST_SUITE(DepuraItemsArchivoTest);

TEST_P(DepuraItemsArchivoTest, EveryBlockKindIsCheckedCorrectedAndKept)
{
    leeArchivo();
    // The run succeeds although it writes four entries: corrections and removed suffixes are
    // notices, recorded in gHayAvisos, and do not refuse the declaration.
    EXPECT_TRUE(LeeArchivo::DepuraItems(m_rs));
    const QString items = QString::fromUtf8("Verificación de datos de los ítems.");
    EXPECT_EQ(errores(),
              (QStringList{
                  linea(items, QString::fromUtf8("Se corrigió la suma de las cantidades de los subítems "
                                                 "del ítem , campo = QARTUNTDCL"),
                        "0001"),
                  // The subregime is a courier's: its positions take no value suffixes.
                  linea(items, QString::fromUtf8("No se deben informar sufijos de valor - Ítem Nº 0001, "
                                                 "subítem: 0001, campo = CSBTSVL"),
                        "0001"),
                  linea(items, QString::fromUtf8("No se deben informar sufijos de valor - Ítem Nº 0001, "
                                                 "subítem: 0002, campo = CSBTSVL"),
                        "0001"),
                  linea(items, QString::fromUtf8("Se agregó el campo CARTSBITEM de la tabla ART, , "
                                                 "campo = CARTSBITEM"),
                        "0002"),
              }));
    EXPECT_TRUE(LeeArchivo::gHayAvisos);
    // Rows read from the file carry their line number, so an empty LINEA picks out the rows that
    // the run added.
    EXPECT_EQ(filas(QStringLiteral("TABLA = 'ART' AND ITEM = 1 AND LINEA = ''")),
              (QStringList{"MARTCOEFIC|0||10|1", "CARTUNTEST|07||10|1", "CARTUNDE|01||10|1",
                           "NART|0001||10|1"}));
    EXPECT_EQ(filas(QStringLiteral("TABLA = 'ART' AND CAMPO = 'QARTUNTDCL'")),
              (QStringList{"QARTUNTDCL|5|48|10|1", "QARTUNTDCL|100|104|19|2"}));
    // No CSBTSVL row comes back, so both suffix lines are gone, as the two notices say. The unit
    // prices have no line number because the run writes them itself, to four decimals.
    EXPECT_EQ(filas(QStringLiteral("TABLA = 'SBT' AND (CAMPO = 'MSBTUNITAR' OR CAMPO = 'CSBTSVL')")),
              (QStringList{"MSBTUNITAR|300||11|1",
                           "MSBTUNITAR|133,3333||12|1"}));
    EXPECT_EQ(filas(QStringLiteral("TABLA = 'ART' AND ITEM = 2 AND LINEA = ''")),
              (QStringList{"MARTCOEFIC|0||19|2", "CARTUNTEST|01||19|2", "CARTSBITEM|N||19|2",
                           "NART|0002||19|2"}));
}

TEST_P(DepuraItemsArchivoTest, OneBlockingFaultRefusesTheDeclaration)
{
    // The second item now calls itself 3. The reading passes still accept the file, and it is the
    // item check that compares the number with the item's place.
    leeArchivo("NARTEXT=0002", "NARTEXT=0003");
    EXPECT_FALSE(LeeArchivo::DepuraItems(m_rs));
    EXPECT_TRUE(errores().contains(linea(QString::fromUtf8("Verificación de datos de los ítems."),
                                         QString::fromUtf8("El número de ítem 0003, no corresponde en "
                                                           "esta ubicación. Linea Nº 99, campo = NARTEXT"),
                                         "0002")))
        << errores().join(u'\n').toStdString();
}

} // namespace
