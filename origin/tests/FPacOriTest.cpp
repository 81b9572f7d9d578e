#include "FPacOri.h"
#include "FPacOriBus.h"
#include "PacOriFixture.h"

#include "Entrel.h"
#include "FocoDeVentanas.h"
#include "Globals.h"
#include "Recorrido.h"
#include "TecleaCampo.h"
#include "TextosCortados.h"
#include "WhenModal.h"

#include <QApplication>
#include <QFocusFrame>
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

// A document's value is its number or reference as typed, up to 40 characters: leading zeros,
// letters and more digits than any amount keep every character once stored and the window
// opens again.
TEST_P(FPacOriTest, ADocumentsValueIsKeptAsTyped)
{
    exec(u"DELETE FROM MRK WHERE MARCA = 'CCPACAP'"_qs);
    marca("0002", "DOCEX", 1);
    marca("0002", "DEXFA", 0);
    const QStringList valores{u"0012345"_qs, u"A-123"_qs, u"1234567890123456789012"_qs,
                              u"1234,50"_qs, QString(40, u'9')};
    abre();
    for (const QString &valor : valores) {
        SCOPED_TRACE(valor.toStdString());
        tecleaCampo(m_form->AcNartext, u"2"_qs);
        tecleaCampo(m_form->AcCodigo, u"FAC"_qs);
        tecleaCampo(m_form->AcValor, valor);
        tecleaCampo(m_form->AcItemDE, u"1"_qs);
        pulsa(m_form->aceptar);
        EXPECT_EQ(cajas(), QStringList{});
    }
    tecleaCampo(m_form->AcValor, QString(41, u'8'));
    EXPECT_EQ(m_form->AcValor->text(), QString(40, u'8')) << "the field takes 40 characters";
    m_form->AcValor->setText(QString());
    pulsa(m_form->AceptarForm);
    EXPECT_EQ(cajas(), QStringList{});
    EXPECT_EQ(Constantes::gPacOri, u"S");
    QStringList esperado{u"0001|FAC|2024600000|1|1"_qs};
    for (const QString &valor : valores)
        esperado << u"0002|FAC|"_qs + valor + u"|1|1"_qs;
    EXPECT_EQ(ccm(), esperado);

    abre();
    QStringList mostrado{u"0001|FAC|2024600000|1"_qs};
    for (const QString &valor : valores)
        mostrado << u"0002|FAC|"_qs + valor + u"|1"_qs;
    EXPECT_EQ(filasDe(m_form->lstDATOS), mostrado);
}

// A document's value pasted takes what typing it would take: no tab, line break or other
// control character, capitals, 40 characters at most; so it is stored.
TEST_P(FPacOriTest, APastedValueIsStoredAsTypingWouldStoreIt)
{
    exec(u"DELETE FROM MRK WHERE MARCA = 'CCPACAP'"_qs);
    marca("0002", "DOCEX", 1);
    marca("0002", "DEXFA", 0);
    const struct
    {
        QString pegado, guardado;
    } casos[] = {
        {u"a-1\t23"_qs, u"A-123"_qs},
        {u"B-9\r\n"_qs, u"B-9"_qs},
        {u"c\n1\n2"_qs, u"C12"_qs},
        {u"d\u0001\u001b7\u007f"_qs, u"D7"_qs},
        {u"E"_qs + QString(44, u'9'), u"E"_qs + QString(39, u'9')},
    };
    abre();
    QStringList esperado{u"0001|FAC|2024600000|1|1"_qs};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pegado.toStdString());
        tecleaCampo(m_form->AcNartext, u"2"_qs);
        tecleaCampo(m_form->AcCodigo, u"FAC"_qs);
        pegaCampo(m_form->AcValor, c.pegado);
        EXPECT_EQ(m_form->AcValor->text(), c.guardado);
        tecleaCampo(m_form->AcItemDE, u"1"_qs);
        pulsa(m_form->aceptar);
        EXPECT_EQ(cajas(), QStringList{});
        esperado << u"0002|FAC|"_qs + c.guardado + u"|1|1"_qs;
    }
    pulsa(m_form->AceptarForm);
    EXPECT_EQ(cajas(), QStringList{});
    EXPECT_EQ(ccm(), esperado);
}

// Opened as the menu opens it, the window has the focus in the first field of the tab it
// shows: the first keys typed are that field's. Ctrl+Tab goes to the other tab's first field.
TEST_P(FPacOriTest, TheFirstKeysGoIntoTheFirstFieldOfTheTabShown)
{
    const struct
    {
        const char *caso;
        std::function<void()> marcas;
        Entrel *FPacOri::*primero;
        Entrel *FPacOri::*otro; // after Ctrl+Tab; null: one tab only
    } casos[] = {
        {"both tabs", [] {}, &FPacOri::AcNartext, &FPacOri::AcNartextPac},
        {"PAC/ROM only",
         [this] {
             exec(u"DELETE FROM MRK"_qs);
             marca("0001", "CCPACAP", 1);
         },
         &FPacOri::AcNartextPac, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        c.marcas();
        FPacOri form;
        bool visto = false;
        const WhenModal modal([&](QWidget *w) {
            visto = true;
            ASSERT_EQ(w, &form);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
            EXPECT_EQ((form.*c.primero)->text(), u"1");
            if (c.otro) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
                EXPECT_EQ((form.*c.otro)->text(), u"2");
            }
            form.CancelarForm->click();
        });
        form.InitForm();
        EXPECT_TRUE(visto);
    }
}

// Ctrl with Tab or the page keys turns the two tabs back and forth.
TEST_P(FPacOriTest, TheTabsTurnFromTheKeyboard)
{
    FPacOri form;
    const WhenModal modal([&](QWidget *) {
        EXPECT_EQ(Recorrido::pasosDeSolapas(form.SSTab1, [&form] { form.AcNartext->SetFocus(); }),
                  QStringList());
        form.CancelarForm->click();
    });
    form.InitForm();
}

// Tab from the last field of a tab goes to its list and then to "Insertar", each ringed while
// it holds the focus; Space there inserts what the fields hold (here nothing: message 2002).
TEST_P(FPacOriTest, TheFocusIsSeenOnTheListAndTheButtons)
{
    mensajes({2002});
    FPacOri form;
    QStringList marcados;
    const WhenModal modal([&](QWidget *) {
        form.AcItemDE->SetFocus();
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            QWidget *foco = QApplication::focusWidget();
            const QFocusFrame *marco = marcoDeFoco(&form);
            marcados << (marco && marco->isVisible() && marco->widget() == foco
                             ? foco->objectName()
                             : QStringLiteral("-"));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCoreApplication::processEvents();
        form.CancelarForm->click();
    });
    form.InitForm();
    EXPECT_EQ(marcados, (QStringList{u"lstDATOS"_qs, u"aceptar"_qs}));
    ASSERT_FALSE(m_dialogs->messages().isEmpty());
    EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(u"2002"))
        << m_dialogs->messages()[0].text.toStdString();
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
