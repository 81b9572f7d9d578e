#include "FPacOri.h"
#include "FPacOriBus.h"
#include "PacOriFixture.h"

#include "Entrel.h"
#include "Globals.h"
#include "TextosCortados.h"
#include "WhenModal.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Item 0001 (Uruguay, 2000 units of 07) carries the export documents' marks DOCEX and DEXFA
// and the PAC mark CCPACAP, all of value 1; its invoice is stored in CCM, and DCM holds one
// line of 1.234,50 for it. A stale MMC row and a CCM row of an item the declaration no longer
// has stand for what the earlier certification left.
class FPacOriTest : public PacOriFixture
{
protected:
    void SetUp() override
    {
        PacOriFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        marca("0001", "DOCEX", 1);
        marca("0001", "DEXFA", 1);
        marca("0001", "CCPACAP", 1);
        exec(u"INSERT INTO CCM (IDDT, NART, CCCM, MCCM, DESARROLLO, CCCMNART) VALUES "
             "(?, '0001', 'FAC', '2024600000', 1, '1'), (?, '0009', 'FAC', '1', 1, '1')"_qs,
             {Iddt, Iddt});
        linea("25001EC01000123A", "1234.5");
        exec(u"INSERT INTO MMC (IDDT, NART, MARCA, VALOR, DESARROLLO) VALUES "
             "(?, '0002', 'CCROM', 1, 2)"_qs,
             {Iddt});
        Constantes::gPacOri = QStringLiteral("N");
    }

    void TearDown() override
    {
        m_form.reset();
        PacOriFixture::TearDown();
    }

    void linea(const char *destino, const char *cantidad)
    {
        exec(u"INSERT INTO DCM (IDDT, NART, CIDCM, CDCMNART, CDCMPAYPAC, DESARROLLO, CDCMUNTEST, "
             "QDCMUNTEST) VALUES (?, '0001', ?, '1', '200', 1, '07', ?)"_qs,
             {Iddt, QString::fromLatin1(destino), Decimal::parseDot(QString::fromLatin1(cantidad)).value()});
    }

    void abre()
    {
        m_form = std::make_unique<FPacOri>();
        m_form->Form_Load();
        m_form->show();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void pulsa(QPushButton *boton)
    {
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Space);
        QCoreApplication::processEvents();
    }

    QStringList cajas()
    {
        QStringList t;
        for (const Dialogs::MessageBox &b : m_dialogs->messages())
            t << b.title + u'|' + b.text;
        m_dialogs->clear();
        return t;
    }

    static QStringList filasDe(const QTreeWidget *lista)
    {
        QStringList t;
        for (const QStringList &f : FPacOri::Filas(lista))
            t << f.join(u'|');
        return t;
    }

    std::unique_ptr<FPacOri> m_form;
};
ZEL_DB_TEST_SUITE(FPacOriTest);

const QString Titulo = QString::fromUtf16(ApplicationTitle);

// Both tabs open with their lists; a PAC/ROM list that does not add up to the item's quantity
// is refused with its message and nothing of it stored; with the missing line the window
// stores CCM, DCM and MMC, sets the flag and closes.
TEST_P(FPacOriTest, AcceptingStoresBothTabsOnceTheListsPass)
{
    abre();
    EXPECT_TRUE(m_form->SSTab1->isTabEnabled(0));
    EXPECT_TRUE(m_form->SSTab1->isTabEnabled(1));
    EXPECT_EQ(m_form->SSTab1->currentIndex(), 0);
    EXPECT_EQ(m_form->windowTitle(), u"CERTIFICACION PAC/ORIGEN");
    EXPECT_EQ(m_form->AcCodigo->typeUse(), Entrel::UseOptional);
    EXPECT_EQ(m_form->AcCEst->typeUse(), Entrel::UseOptional);
    EXPECT_EQ(filasDe(m_form->lstDATOS), QStringList{u"0001|FAC|2024600000|1"_qs});
    EXPECT_EQ(filasDe(m_form->LstPAC), QStringList{u"0001|25001EC01000123A|1|200|07|1234,5"_qs});
    // At the window's own size each tab shows its captions, headers and lines whole.
    for (const int solapa : {1, 0}) {
        m_form->SSTab1->setCurrentIndex(solapa);
        const QStringList cortados = TextosCortados::de(m_form.get());
        EXPECT_TRUE(cortados.isEmpty()) << solapa << ": " << cortados.join(u'\n').toStdString();
    }

    pulsa(m_form->AceptarForm);
    EXPECT_EQ(cajas(), QStringList{Titulo + u"|Solapa 'Certificado PAC/ROM'. Error en las "
                                            "cantidades estadisticas para el Item:0001"_qs});
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(Constantes::gPacOri, u"N");
    EXPECT_EQ(dcm(), QStringList{u"0001|25001EC01000123A|1|200|1|07|1234.5"_qs});
    // The export documents passed and are stored, as the refused tab comes after them.
    EXPECT_EQ(ccm(), QStringList{u"0001|FAC|2024600000|1|1"_qs});

    new QTreeWidgetItem(m_form->LstPAC,
                        QStringList{u"0001"_qs, u"25001EC01000124B"_qs, u"2"_qs, u"200"_qs,
                                    u"07"_qs, u"765,50"_qs});
    pulsa(m_form->AceptarForm);
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    EXPECT_EQ(Constantes::gPacOri, u"S");
    EXPECT_EQ(dcm(), (QStringList{u"0001|25001EC01000123A|1|200|1|07|1234.5"_qs,
                                  u"0001|25001EC01000124B|2|200|1|07|765.5"_qs}));
    EXPECT_EQ(mmc(), QStringList{u"0001|CCPAC|1|1"_qs});
}

// An insert that fails while the tables are stored leaves every table as it was and the window
// open with its lists; the error is shown in the program's error box.
TEST_P(FPacOriTest, AFailedStoreLeavesTheEarlierRows)
{
    linea("25001EC01000124B", "765.5");
    abre();
    const QStringList ccmAntes = ccm();
    const QStringList mmcAntes = mmc();
    ASSERT_EQ(ccmAntes.size(), 2);
    exec(u"ALTER TABLE DCM RENAME COLUMN CDCMUNTEST TO CDCMUNTESTX"_qs);
    pulsa(m_form->AceptarForm);
    const QStringList vistas = cajas();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_TRUE(vistas[0].startsWith(Titulo + u" - Error|Error: ["_qs)) << vistas[0].toStdString();
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(Constantes::gPacOri, u"N");
    EXPECT_EQ(ccm(), ccmAntes);
    EXPECT_EQ(mmc(), mmcAntes);
    Recordset rs;
    db().GetRs(u"SELECT CIDCM FROM DCM WHERE IDDT = ? ORDER BY NDCMID"_qs, {Iddt}, rs);
    QStringList destinos;
    for (; !rs.eof(); rs.moveNext())
        destinos << rs.value(0).toText();
    EXPECT_EQ(destinos, (QStringList{u"25001EC01000123A"_qs, u"25001EC01000124B"_qs}));
    EXPECT_EQ(m_form->LstPAC->topLevelItemCount(), 2);
}

// Only the tab the marks call for opens: without PAC/ROM marks the PAC/ROM tab is closed with
// its fields and list, the documents' tab shows, and accepting touches CCM alone. Cancelling
// stores nothing and clears the flag.
TEST_P(FPacOriTest, OnlyTheTabsTheMarksCallForOpen)
{
    exec(u"DELETE FROM MRK WHERE MARCA = 'CCPACAP'"_qs);
    abre();
    EXPECT_TRUE(m_form->SSTab1->isTabEnabled(0));
    EXPECT_FALSE(m_form->SSTab1->isTabEnabled(1));
    EXPECT_EQ(m_form->SSTab1->currentIndex(), 0);
    EXPECT_EQ(m_form->AcPais->typeUse(), Entrel::UseShown);
    EXPECT_EQ(m_form->LstPAC->topLevelItemCount(), 0);
    Constantes::gPacOri = QStringLiteral("S");
    pulsa(m_form->CancelarForm);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(Constantes::gPacOri, u"N");
    EXPECT_EQ(ccm().size(), 2);

    abre();
    pulsa(m_form->AceptarForm);
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(Constantes::gPacOri, u"S");
    EXPECT_EQ(ccm(), QStringList{u"0001|FAC|2024600000|1|1"_qs});
    EXPECT_EQ(dcm().size(), 1) << "the closed tab's table stays as it was";
    EXPECT_EQ(mmc(), QStringList{u"0002|CCROM|1|2"_qs});

    exec(u"DELETE FROM MRK"_qs);
    marca("0001", "CCPACAP", 1);
    abre();
    EXPECT_FALSE(m_form->SSTab1->isTabEnabled(0));
    EXPECT_EQ(m_form->SSTab1->currentIndex(), 1);
    EXPECT_EQ(m_form->AcCodigo->typeUse(), Entrel::UseShown);
    EXPECT_EQ(m_form->lstDATOS->topLevelItemCount(), 0);
}

// The picker lists the items that may take the calling tab's rows; Enter takes the chosen one,
// four digits, into that tab's item field; Escape leaves the field empty.
TEST_P(FPacOriTest, ThePickerWritesTheChosenItemIntoTheCallingTab)
{
    marca("0003", "DOCEX", 0);
    abre();
    const struct
    {
        const char *tipo;
        int abajo;
        Qt::Key tecla;
        Entrel *campo;
        const char *item;
        int filas;
    } cases[] = {
        {"1", 1, Qt::Key_Return, m_form->AcNartext, "0003", 2},
        {"1", 0, Qt::Key_Escape, m_form->AcNartext, "", 2},
        {"2", 0, Qt::Key_Return, m_form->AcNartextPac, "0001", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.item);
        Constantes::gTipoAsignacion = QString::fromLatin1(c.tipo);
        c.campo->setText(QString());
        int filas = -1;
        WhenModalOf<FPacOriBus> picker([&](FPacOriBus &b) {
            filas = b.lstDatos->topLevelItemCount();
            EXPECT_EQ(b.windowTitle(), u"Seleccionar un item a asignar");
            for (int i = 0; i < c.abajo; ++i)
                QTest::keyClick(b.lstDatos, Qt::Key_Down);
            QTest::keyClick(b.lstDatos, c.tecla);
        });
        FPacOriBus bus(m_form.get());
        bus.exec();
        EXPECT_EQ(filas, c.filas);
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.item));
    }
}

} // namespace
