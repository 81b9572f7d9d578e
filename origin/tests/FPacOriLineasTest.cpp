#include "FPacOri.h"
#include "FPacOriBus.h"
#include "PacOriFixture.h"

#include "Entrel.h"
#include "Globals.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "TextoLegible.h"
#include "WhenModal.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using Grid = SimServer::Grid;

// The lines typed into the window, against a velna-sim of the test's own. Item 0001 (Uruguay,
// unit 07) carries the export-document marks DOCEX and DEXFA and the PAC mark CCPACAP; item
// 0002 (unit 01) the ROM mark CCROMIZ. A DUA may certify (CTRDUA "S"); the importer verdicts
// are off. sd_pac answers what the test says, or as velna-sim itself when it says nothing.
class FPacOriLineasTest : public PacOriFixture
{
protected:
    void SetUp() override
    {
        PacOriFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({16, 300, 2001, 2002, 2101, 2135, 9159, 9171, 9181, 9182});
        marca("0001", "DOCEX", 1);
        marca("0001", "DEXFA", 1);
        marca("0001", "CCPACAP", 1);
        marca("0002", "CCROMIZ", 1);
        ptr("PAYMRC", 2, "200", "ARGENTINA");
        ptr("CTRDUA", 1, "S");
        ptr("CTRCUIT", 1, "N");
        for (const char *u : {"01", "07"})
            exec(u"INSERT INTO UMM (CUMMUNTMSR, LUMMUNTMSR, DUMMEFF, DUMMFIN) "
                 "VALUES (?, 'Unidad', ?, ?)"_qs,
                 {QString::fromLatin1(u), Value(QDate(1995, 1, 1)), Value(QDate(3999, 1, 1))});
        exec(u"INSERT INTO BUR (CBUR, DBUREFF, DBURFIN) VALUES ('001', ?, ?)"_qs,
             {Value(QDate(2000, 1, 1)), Value(QDate(2100, 1, 1))});
        for (const char *sta : {"IC04:I", "EC01:E"})
            exec(u"INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAIMPEXP) VALUES (?, ?, ?, ?)"_qs,
                 {QString::fromLatin1(sta).left(4), Value(QDate(2000, 1, 1)),
                  Value(QDate(2100, 1, 1)), QString::fromLatin1(sta).right(1)});
        exec(u"INSERT INTO DDT (IDDT, NDDTIMMIOE) VALUES (?, '30701234568')"_qs, {Iddt});
        Constantes::gMainHost = QStringLiteral("NODOT");
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gIstaActual = QStringLiteral("EC01");
        m_sim.routeServices(db(), Constantes::gMainHost);
        m_propio = m_sim.server().handler(QStringLiteral("sd_pac"));
        m_sim.server().setHandler(QStringLiteral("sd_pac"),
                                  [this](const QString &instancia, const Grid &pedido) {
                                      m_pedidos << pedido;
                                      if (m_respuestas.isEmpty())
                                          return m_propio(instancia, pedido);
                                      return m_respuestas.takeFirst();
                                  });
    }

    void TearDown() override
    {
        m_form.reset();
        PacOriFixture::TearDown();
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
        if (!boton->window()->isActiveWindow()) {
            boton->window()->activateWindow();
            // A platform that activates no window still delivers the key to the button.
            (void)QTest::qWaitForWindowActive(boton->window());
        }
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Space);
        QCoreApplication::processEvents();
    }

    // The PAC/ROM line typed field by field.
    void lineaPac(const char *item, const char *destino, const char *itemDestino,
                  const char *pais, const char *unidad, const char *cantidad)
    {
        m_form->SSTab1->setCurrentIndex(1);
        tecleaCampo(m_form->AcNartextPac, QString::fromLatin1(item));
        tecleaCampo(m_form->acDest, QString::fromLatin1(destino));
        tecleaCampo(m_form->AcItem, QString::fromLatin1(itemDestino));
        tecleaCampo(m_form->AcPais, QString::fromLatin1(pais));
        tecleaCampo(m_form->AcUEst, QString::fromLatin1(unidad));
        tecleaCampo(m_form->AcCEst, QString::fromLatin1(cantidad));
    }

    QStringList campos(std::initializer_list<Entrel *> lista)
    {
        QStringList t;
        for (const Entrel *c : lista)
            t << c->text();
        return t;
    }
    QStringList camposPac()
    {
        return campos({m_form->AcNartextPac, m_form->acDest, m_form->AcItem, m_form->AcPais,
                       m_form->AcUEst, m_form->AcCEst});
    }

    // Every box shown since the last call: its text, and its title when it is not the
    // numbered messages' error box.
    QStringList cajas()
    {
        QStringList t;
        for (const Dialogs::MessageBox &b : m_dialogs->messages())
            t << (b.title.endsWith(u" - Error") && b.text.front().isDigit()
                      ? b.text
                      : b.title + u'|' + b.text);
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

    void selecciona(QTreeWidget *lista, std::initializer_list<int> filas)
    {
        lista->clearSelection();
        for (int f : filas) {
            lista->setCurrentItem(lista->topLevelItem(f), 0, QItemSelectionModel::NoUpdate);
            lista->topLevelItem(f)->setSelected(true);
        }
    }

    SimFixture m_sim;
    SimServer::Handler m_propio;
    QList<Grid> m_respuestas;
    QList<Grid> m_pedidos;
    std::unique_ptr<FPacOri> m_form;
};
ZEL_DB_TEST_SUITE(FPacOriLineasTest);

const QString TituloApp = QString::fromUtf16(ApplicationTitle);
const QString ErroresSrv = QStringLiteral("Errores Zel Velna|");
// A DUA number velna-sim certifies (item 0001, PAC, unit 07, 100 units).
constexpr const char *Dua = "24001IC040005550";

// Refusals of the central system keep the line in the fields and out of the list: two codes,
// then a failure status with the server's text; the accepted line goes in, its item in the
// national form, its quantity as the list shows it, and the fields are emptied.
TEST_P(FPacOriLineasTest, TheCentralSystemRefusesOrAcceptsTheTypedLine)
{
    exec(u"DELETE FROM DCM"_qs);
    abre();
    m_respuestas = {Grid{{"OK", "NOEST"}}, Grid{{"OK", "NODSP"}},
                    Grid{{"ERR", "Servicio sd_pac fuera de línea"}}};
    lineaPac("1", Dua, "1", "200", "7", "150");
    EXPECT_EQ(m_form->AcUEst->text(), u"07");
    const QStringList tecleados = camposPac();
    const QString dest = QString::fromLatin1(Dua);
    const QStringList esperadas[] = {
        {ErroresSrv + u"Las unidades estadisticas son incorrectas(Item:1 Destinacion:"_qs + dest + u")"_qs},
        {ErroresSrv + u"Las cantidades estadisticas superan lo disponible(Item:1 Destinacion:"_qs +
         dest + u")"_qs},
        {ErroresSrv + u"Servicio sd_pac fuera de línea"_qs},
        // velna-sim's own verdict: 150 is above the 100 it certifies.
        {ErroresSrv + u"Las cantidades estadisticas superan lo disponible(Item:1 Destinacion:"_qs +
         dest + u")"_qs},
    };
    for (const QStringList &esperada : esperadas) {
        SCOPED_TRACE(esperada.join(u' ').toStdString());
        pulsa(m_form->aceptarPAC);
        EXPECT_EQ(cajas(), esperada);
        EXPECT_EQ(camposPac(), tecleados);
        EXPECT_EQ(m_form->LstPAC->topLevelItemCount(), 0);
    }
    ASSERT_EQ(m_pedidos.size(), 4);
    EXPECT_EQ(m_pedidos.back().value(0).value(6), u"CCPAC");
    EXPECT_EQ(m_pedidos.back().value(0).value(11), u"150.00");

    tecleaCampo(m_form->AcCEst, QStringLiteral("99,5"));
    pulsa(m_form->aceptarPAC);
    EXPECT_EQ(cajas(), QStringList{});
    EXPECT_EQ(filasDe(m_form->LstPAC), QStringList{u"0001|24001IC040005550|0001|200|07|99,50"_qs});
    EXPECT_EQ(camposPac(), QStringList(6));
}

// Every check before the central system's, in its order; none of them asks velna-sim.
TEST_P(FPacOriLineasTest, InsertChecksBeforeTheRemoteOne)
{
    exec(u"DELETE FROM DCM"_qs);
    abre();
    new QTreeWidgetItem(m_form->LstPAC,
                        QStringList{u"0001"_qs, u"05001IC04000123V"_qs, u"0007"_qs, u"200"_qs,
                                    u"01"_qs, u"3,00"_qs});
    const QString fin = TituloApp + u'|';
    const struct
    {
        const char *nombre, *destino, *item, *pais, *cantidad;
        QStringList cajas;
        bool limpia;
    } casos[] = {
        {"no destination", "", "1", "200", "5", {mensaje(2002)}, false},
        {"no quantity", "05001IC04000123V", "1", "200", "", {mensaje(2002)}, false},
        {"quantity zero", "05001IC04000123V", "1", "200", "0", {mensaje(2135)}, false},
        {"the same item of the destination, typed without zeros", "05001IC04000123V", "7",
         "200", "9", {mensaje(2001)}, true},
        {"a DUA with a wrong check digit", "24001IC040005551", "1", "200", "5",
         {fin + u"DUA - Formato Incorrecto"_qs}, false},
        {"a national number with a wrong letter", "05001IC04000123A", "1", "200", "5",
         {fin + u"Formato inválido para Argentina"_qs}, false},
        {"an export subregime", "05001EC01000123Y", "1", "200", "5",
         {fin + u"Tipo de destinación inválida para Argentina"_qs}, false},
        {"Uruguay's number out of its range", "2024600000", "1", "225", "5",
         {u"Zel Velna|"_qs + mensaje(9171)}, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        lineaPac("1", c.destino, c.item, c.pais, "7", c.cantidad);
        cajas();
        const QStringList tecleados = camposPac();
        pulsa(m_form->aceptarPAC);
        EXPECT_EQ(cajas(), c.cajas);
        EXPECT_EQ(camposPac(), c.limpia ? QStringList(6) : tecleados);
        EXPECT_EQ(m_form->LstPAC->topLevelItemCount(), 1);
    }
    EXPECT_TRUE(m_pedidos.isEmpty());

    // Without the switch a DUA is refused whatever its digit.
    exec(u"UPDATE PTR SET CPTRNAT = 'N' WHERE CTPT = 'CTRDUA'"_qs);
    lineaPac("1", Dua, "1", "200", "7", "5");
    pulsa(m_form->aceptarPAC);
    EXPECT_EQ(cajas(), QStringList{fin + u"No puede ingresar DUA"_qs});
    EXPECT_TRUE(m_pedidos.isEmpty());
}

// The fields' own checks: an item without an active PAC/ROM mark, a country outside the
// Mercosur list, a unit other than the item's declared one.
TEST_P(FPacOriLineasTest, FieldChecks)
{
    marca("0003", "CCPACEE", 1);
    abre();
    m_form->SSTab1->setCurrentIndex(1);
    tecleaCampo(m_form->AcNartextPac, QStringLiteral("3"));
    EXPECT_EQ(cajas(), (QStringList{u"Sistema Informático VELNA|El valor ingresado no figura en "
                                    "la lista"_qs,
                                    mensaje(9182)}));
    tecleaCampo(m_form->AcNartextPac, QStringLiteral("2"));
    EXPECT_EQ(cajas(), QStringList{});
    tecleaCampo(m_form->AcUEst, QStringLiteral("7"));
    EXPECT_EQ(cajas(), (QStringList{ErroresSrv + u"La unidad estadistica debe ser igual a la unidad "
                                              "estadistica declarada en el item: 0002"_qs,
                                    mensaje(9159)}));
    tecleaCampo(m_form->AcUEst, QStringLiteral("1"));
    EXPECT_EQ(cajas(), QStringList{});
    EXPECT_EQ(m_form->AcUEst->text(), u"01");
}

// Rows the import left without an item take one through the picker: the one velna-sim
// accepts is assigned, the one it refuses keeps "0000"; then unassigning, deleting, taking
// back and sorting.
TEST_P(FPacOriLineasTest, AssigningThroughThePickerAndTheListOperations)
{
    exec(u"DELETE FROM DCM"_qs);
    abre();
    FPacOri::PoneFilas(m_form->LstPAC,
                       {{u"0000"_qs, QString::fromLatin1(Dua), u"0001"_qs, u"200"_qs, u"07"_qs,
                         u"60,00"_qs},
                        {u"0000"_qs, QString::fromLatin1(Dua), u"0009"_qs, u"200"_qs, u"07"_qs,
                         u"5,00"_qs}});
    selecciona(m_form->LstPAC, {0, 1});
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    {
        WhenModalOf<FPacOriBus> picker([](FPacOriBus &b) {
            EXPECT_EQ(b.lstDatos->topLevelItemCount(), 2);
            QTest::keyClick(b.lstDatos, Qt::Key_Return);
        });
        pulsa(m_form->cmdAsignarPAC);
        EXPECT_TRUE(picker.fired());
    }
    EXPECT_EQ(cajas(), (QStringList{TituloApp + u"|¿Desea asignar a un item los elementos "
                                             "seleccionados?"_qs,
                                    ErroresSrv + u"La Destinación no Certifica PAC/ROM(Item:0009 "
                                              "Destinacion:24001IC040005550)"_qs,
                                    TituloApp + u"|Finalizó la asignación"_qs}));
    EXPECT_EQ(filasDe(m_form->LstPAC),
              (QStringList{u"0001|24001IC040005550|0001|200|07|60,00"_qs,
                           u"0000|24001IC040005550|0009|200|07|5,00"_qs}));
    EXPECT_EQ(camposPac(), QStringList(6));

    // Picking nothing assigns nothing.
    selecciona(m_form->LstPAC, {1});
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    {
        WhenModalOf<FPacOriBus> picker(
            [](FPacOriBus &b) { QTest::keyClick(b.lstDatos, Qt::Key_Escape); });
        pulsa(m_form->cmdAsignarPAC);
    }
    EXPECT_EQ(cajas().value(1), TituloApp + u"|Asignación no efectuada"_qs);
    EXPECT_EQ(filasDe(m_form->LstPAC).value(1), u"0000|24001IC040005550|0009|200|07|5,00");

    // Sorting by the item column: the first click descending, the next one ascending.
    m_form->LstPAC->header()->sectionClicked(2);
    EXPECT_EQ(m_form->LstPAC->topLevelItem(0)->text(2), u"0009");
    m_form->LstPAC->header()->sectionClicked(2);
    EXPECT_EQ(m_form->LstPAC->topLevelItem(0)->text(2), u"0001");

    selecciona(m_form->LstPAC, {0});
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    pulsa(m_form->cmdDesasignarPAC);
    EXPECT_EQ(cajas().value(1), TituloApp + u"|Finalizó la desasignación"_qs);
    EXPECT_EQ(m_form->LstPAC->topLevelItem(0)->text(0), u"0000");

    m_form->SSTab1->setCurrentIndex(1);
    // The double click takes the current row back into the fields and out of the list.
    const QRect r = m_form->LstPAC->visualItemRect(m_form->LstPAC->topLevelItem(1));
    QTest::mouseClick(m_form->LstPAC->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(m_form->LstPAC->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(camposPac(), (QStringList{u"0000"_qs, QString::fromLatin1(Dua), u"0009"_qs,
                                        u"200"_qs, u"07"_qs, u"5,00"_qs}));
    EXPECT_EQ(m_form->LstPAC->topLevelItemCount(), 1);

    m_form->LstPAC->clearSelection();
    pulsa(m_form->suprimirPAC);
    EXPECT_EQ(cajas(), QStringList{TituloApp + u"|No hay elementos seleccionados"_qs});
    selecciona(m_form->LstPAC, {0});
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    pulsa(m_form->suprimirPAC);
    EXPECT_EQ(m_form->LstPAC->topLevelItemCount(), 0);
    cajas();
    pulsa(m_form->cmdAsignarPAC);
    EXPECT_EQ(cajas(), QStringList{TituloApp + u"|No hay elementos en la lista"_qs});
}

// A broker at the keyboard takes a row back with Enter on it, in either tab: its cells go into
// the fields and the row leaves the list, as with the double click.
TEST_P(FPacOriLineasTest, EnterTakesTheCurrentRowBack)
{
    exec(u"DELETE FROM DCM"_qs);
    exec(u"DELETE FROM CCM"_qs);
    abre();
    FPacOri::PoneFilas(m_form->lstDATOS, {{u"0001"_qs, u"FAC"_qs, u"2024600000"_qs, u"1"_qs},
                                          {u"0001"_qs, u"FAC"_qs, u"2024600001"_qs, u"2"_qs}});
    FPacOri::PoneFilas(m_form->LstPAC,
                       {{u"0001"_qs, QString::fromLatin1(Dua), u"0001"_qs, u"200"_qs, u"07"_qs,
                         u"60,00"_qs},
                        {u"0000"_qs, QString::fromLatin1(Dua), u"0009"_qs, u"200"_qs, u"07"_qs,
                         u"5,00"_qs}});
    struct Caso
    {
        int solapa;
        QTreeWidget *lista;
        std::function<QStringList()> campos;
        QStringList esperados, queda;
    };
    const Caso casos[] = {
        {0, m_form->lstDATOS,
         [this] {
             return campos({m_form->AcNartext, m_form->AcCodigo, m_form->AcValor,
                            m_form->AcItemDE});
         },
         {u"0001"_qs, u"FAC"_qs, u"2024600001"_qs, u"2"_qs}, {u"0001|FAC|2024600000|1"_qs}},
        {1, m_form->LstPAC, [this] { return camposPac(); },
         {u"0000"_qs, QString::fromLatin1(Dua), u"0009"_qs, u"200"_qs, u"07"_qs, u"5,00"_qs},
         {u"0001|24001IC040005550|0001|200|07|60,00"_qs}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.solapa);
        m_form->SSTab1->setCurrentIndex(c.solapa);
        c.lista->setFocus();
        QTest::keyClick(c.lista, Qt::Key_Home);
        QTest::keyClick(c.lista, Qt::Key_Down);
        QTest::keyClick(c.lista, Qt::Key_Return);
        EXPECT_EQ(cajas(), QStringList{});
        EXPECT_EQ(c.campos(), c.esperados);
        EXPECT_EQ(filasDe(c.lista), c.queda);
    }
    EXPECT_TRUE(m_form->isVisible()) << "Enter on the list does not close the window";
}

// An export document typed and inserted, refused as a duplicate, its item assigned through
// the picker; then the window accepted with both tabs filled stores both tables.
TEST_P(FPacOriLineasTest, BothTabsFilledAndAccepted)
{
    exec(u"DELETE FROM DCM"_qs);
    exec(u"DELETE FROM CCM"_qs);
    exec(u"DELETE FROM MRK WHERE NART = '0002'"_qs);
    abre();
    const auto documento = [this](const char *item, const char *valor) {
        m_form->SSTab1->setCurrentIndex(0);
        tecleaCampo(m_form->AcNartext, QString::fromLatin1(item));
        tecleaCampo(m_form->AcCodigo, QStringLiteral("FAC"));
        tecleaCampo(m_form->AcValor, QString::fromLatin1(valor));
        tecleaCampo(m_form->AcItemDE, QStringLiteral("1"));
        pulsa(m_form->aceptar);
    };
    documento("1", "2024600000");
    EXPECT_EQ(cajas(), QStringList{});
    EXPECT_EQ(filasDe(m_form->lstDATOS), QStringList{u"0001|FAC|2024600000|1"_qs});
    documento("1", "2024600000");
    EXPECT_EQ(cajas(), QStringList{mensaje(2001)});
    EXPECT_EQ(campos({m_form->AcNartext, m_form->AcCodigo, m_form->AcValor, m_form->AcItemDE}),
              QStringList(4));
    tecleaCampo(m_form->AcCodigo, QStringLiteral("XX"));
    EXPECT_EQ(cajas(), (QStringList{u"Sistema Informático VELNA|El valor ingresado no figura en "
                                    "la lista"_qs,
                                    mensaje(300)}));
    tecleaCampo(m_form->AcCodigo, QString());
    EXPECT_EQ(cajas(), QStringList{}) << "an empty field is left alone";

    // A row without an item takes item 0001 through the picker.
    FPacOri::PoneFilas(m_form->lstDATOS, {{u"0001"_qs, u"FAC"_qs, u"2024600000"_qs, u"1"_qs},
                                          {u"0000"_qs, u"FAC"_qs, u"2024600001"_qs, u"1"_qs}});
    selecciona(m_form->lstDATOS, {1});
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    {
        WhenModalOf<FPacOriBus> picker(
            [](FPacOriBus &b) { QTest::keyClick(b.lstDatos, Qt::Key_Return); });
        pulsa(m_form->cmdAsignar);
    }
    EXPECT_EQ(cajas().value(1), TituloApp + u"|Finalizó la asignación"_qs);
    EXPECT_EQ(filasDe(m_form->lstDATOS).value(1), u"0001|FAC|2024600001|1");
    // Its second document is not one the item's marks ask for twice: the acceptance takes
    // one invoice per mark, so the extra row goes.
    selecciona(m_form->lstDATOS, {1});
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    pulsa(m_form->Suprimir);
    EXPECT_EQ(cajas(), QStringList{TituloApp + u"|¿Desea suprimir los items seleccionados?"_qs});
    EXPECT_EQ(m_form->lstDATOS->topLevelItemCount(), 1);

    lineaPac("1", Dua, "1", "200", "7", "100");
    pulsa(m_form->aceptarPAC);
    EXPECT_EQ(cajas(), QStringList{});
    // The item's 2000 units: the rest from an Uruguayan destination velna-sim certifies.
    lineaPac("1", "2024000123", "1", "225", "7", "1900");
    m_respuestas = {Grid{{"OK", ""}}};
    pulsa(m_form->aceptarPAC);
    EXPECT_EQ(cajas(), QStringList{});
    ASSERT_EQ(m_form->LstPAC->topLevelItemCount(), 2);

    pulsa(m_form->AceptarForm);
    EXPECT_EQ(cajas(), QStringList{});
    EXPECT_EQ(Constantes::gPacOri, u"S");
    EXPECT_EQ(ccm(), QStringList{u"0001|FAC|2024600000|1|1"_qs});
    EXPECT_EQ(dcm(), (QStringList{u"0001|24001IC040005550|0001|200|1|07|100"_qs,
                                  u"0001|2024000123|1|225|1|07|1900"_qs}));
}

// The item of the export document under the rule of the item's country (Uruguay, mask "000"):
// "O" asks for it, "P" puts the mask in its place and says so when something else was typed,
// "V" formats it with the mask; without a rule it must be numeric as typed (814).
TEST_P(FPacOriLineasTest, ExportDocumentItemFollowsTheCountrysRule)
{
    exec(u"DELETE FROM CCM"_qs);
    abre();
    const QString debe = u"Zel Velna|El item del documento de exportación debe ser informado"_qs;
    const struct
    {
        const char *regla; // nullptr: the country has no FORMRC row
        const char *itemDE;
        QStringList cajas;
        const char *fila; // nullptr: nothing added
    } casos[] = {
        {nullptr, "A1", {mensaje(814)}, nullptr},
        {nullptr, "", {mensaje(814)}, nullptr},
        {nullptr, "12", {}, "0001|FAC|2024600000|12"},
        {"P", "5",
         {u"Zel Velna|El item del documento de exportación no debe ser informado"_qs},
         "0001|FAC|2024600000|000"},
        {"P", "", {}, "0001|FAC|2024600000|000"},
        {"O", "", {mensaje(1022), debe}, nullptr},
        {"O", "000", {mensaje(1022), debe}, nullptr},
        {"O", "7", {}, "0001|FAC|2024600000|7"},
        {"V", "5", {}, "0001|FAC|2024600000|005"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.regla ? c.regla : "-") + " '" + c.itemDE + "'");
        exec(u"DELETE FROM PTR WHERE CTPT = 'FORMRC'"_qs);
        if (c.regla)
            formato("225", "000", "", c.regla);
        m_form->lstDATOS->clear();
        m_form->SSTab1->setCurrentIndex(0);
        tecleaCampo(m_form->AcNartext, QStringLiteral("1"));
        tecleaCampo(m_form->AcCodigo, QStringLiteral("FAC"));
        tecleaCampo(m_form->AcValor, QStringLiteral("2024600000"));
        tecleaCampo(m_form->AcItemDE, QString::fromLatin1(c.itemDE));
        cajas();
        pulsa(m_form->aceptar);
        EXPECT_EQ(cajas(), c.cajas);
        EXPECT_EQ(filasDe(m_form->lstDATOS),
                  c.fila ? QStringList{QString::fromLatin1(c.fila)} : QStringList());
    }
}

// A document taken back onto an item that carries no export-document mark is refused on the
// insert, naming item and code; a row assigned to an item that already has its twin keeps
// "0000" (2001), and the assignment still ends as finished.
TEST_P(FPacOriLineasTest, ExportDocumentsNeedTheItemsMarkAndNoTwin)
{
    exec(u"DELETE FROM CCM"_qs);
    abre();
    FPacOri::PoneFilas(m_form->lstDATOS, {{u"0002"_qs, u"FAC"_qs, u"X-1"_qs, u"1"_qs}});
    m_form->SSTab1->setCurrentIndex(0);
    m_form->lstDATOS->setFocus();
    m_form->lstDATOS->setCurrentItem(m_form->lstDATOS->topLevelItem(0));
    QTest::keyClick(m_form->lstDATOS, Qt::Key_Return);
    ASSERT_EQ(m_form->AcNartext->text(), u"0002");
    cajas();
    pulsa(m_form->aceptar);
    EXPECT_EQ(cajas(), QStringList{u"Zel Velna|No es necesario ingresar para el item 0002 el "
                                   "documento FAC."_qs});
    EXPECT_EQ(m_form->lstDATOS->topLevelItemCount(), 0);
    EXPECT_TRUE(m_form->AcValor->lineEdit()->hasFocus());

    FPacOri::PoneFilas(m_form->lstDATOS, {{u"0001"_qs, u"FAC"_qs, u"2024600000"_qs, u"1"_qs},
                                          {u"0000"_qs, u"FAC"_qs, u"2024600000"_qs, u"1"_qs}});
    selecciona(m_form->lstDATOS, {1});
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    {
        WhenModalOf<FPacOriBus> picker([](FPacOriBus &b) {
            ASSERT_GT(b.lstDatos->topLevelItemCount(), 0);
            EXPECT_EQ(b.lstDatos->topLevelItem(0)->text(0), u"0001");
            QTest::keyClick(b.lstDatos, Qt::Key_Return);
        });
        pulsa(m_form->cmdAsignar);
        EXPECT_TRUE(picker.fired());
    }
    EXPECT_EQ(cajas(), (QStringList{TituloApp + u"|¿Desea asignar a un item los elementos "
                                             "seleccionados?"_qs,
                                    mensaje(2001), TituloApp + u"|Finalizó la asignación"_qs}));
    EXPECT_EQ(filasDe(m_form->lstDATOS), (QStringList{u"0001|FAC|2024600000|1"_qs,
                                                      u"0000|FAC|2024600000|1"_qs}));
}

// An unexpected error inside a handler shows the program's error box and leaves the list and
// the fields as they were.
TEST_P(FPacOriLineasTest, AnUnexpectedErrorLeavesTheListAndTheFields)
{
    exec(u"DELETE FROM DCM"_qs);
    abre();
    lineaPac("1", Dua, "1", "200", "7", "10");
    cajas();
    const QStringList tecleados = camposPac();
    exec(u"ALTER TABLE MRK RENAME TO MRKX"_qs);
    pulsa(m_form->aceptarPAC);
    const QStringList vistas = cajas();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_TRUE(vistas[0].startsWith(TituloApp + u" - Error|Error: ["_qs)) << vistas[0].toStdString();
    EXPECT_EQ(camposPac(), tecleados);
    EXPECT_EQ(m_form->LstPAC->topLevelItemCount(), 0);
    exec(u"ALTER TABLE MRKX RENAME TO MRK"_qs);
}

} // namespace
