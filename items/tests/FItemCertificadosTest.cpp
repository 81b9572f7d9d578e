/*
 * Exercises the certificate and local-input lists of the item form: rows typed in and added with a
 * button, rows loaded from CID and AFI, and the validation that runs before a budget. The tests
 * work on a database and on a simulated central system, joined in SetUp by routing the services of
 * the main host to the simulator. A row's tag carries the state from one stage to the next: S
 * marks an accepted row, an empty tag one still to be checked. Typed rows get S when they are
 * added, loaded rows start without it, and the validation tags the rows that pass and marks the
 * others with their reason. CMOTCTC in MOT switches the certificate list on and CSTARCTC in STA
 * the local inputs; both start as N, so a test must turn them on first.
 */
#include "FItemCamposFixture.h"

#include "BatchFncCtc.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "Globals.h"
#include "CCtc.h"
#include "CtcFnc.h"
#include "Entrel.h"
#include "FItemFilas.h"
#include "SimFixture.h"
#include "ZelError.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Reads as many cells as the list has columns, so a row built with fewer texts gives empty strings
// for the rest. The index must name an existing row: topLevelItem returns null past the end and
// the result is used at once, which is why several tests ASSERT the row count before calling this.
QStringList textosFila(const QTreeWidget *lista, int i)
{
    QStringList textos;
    const QTreeWidgetItem *f = lista->topLevelItem(i);
    for (int c = 0; c < lista->columnCount(); ++c)
        textos.append(f->text(c));
    return textos;
}

// Moves the focus to the button before pressing Space, so that the field being left goes through
// its focus-out handling as it would for a user. QPushButton::click() would press the button
// without moving the focus.
void pulsaBoton(QPushButton *boton)
{
    boton->setFocus();
    QTest::keyClick(boton, Qt::Key_Space);
}

// The certificates and locally bought inputs tabs of an item of the declaration's importer
// 20123456786, position 8471.30.12.000B and unit 07 (sim/data/certificados*.txt).
class FItemCertificadosTest : public FItemCamposFixture
{
protected:
    // Order matters here: the base class opens the database and creates the declaration, then the
    // services are routed, and the form's fields are filled last.
    void SetUp() override
    {
        FItemCamposFixture::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, so it has to be
        // asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Set before the next line, because the services are routed for the host named here.
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        // No WHERE is needed, as the fixture inserts a single DDT row. The tests expect this
        // number as the first cell of the sd_verctc request.
        db().Execute(QStringLiteral("UPDATE DDT SET NDDTIMMIOE = '20123456786'"));
        // The numbers that several tests provoke; a box then reads like "2002 - Mensaje 2002".
        // Tests that need 9148 or 152 add them themselves.
        mensajes({2001, 2002, 2003, 2135, 154, 16});
        FItem &f = form();
        // Qt disables the page of a disabled tab together with its widgets, and these could then
        // take neither the focus nor the keys the tests send.
        f.TInfo->setTabEnabled(FItem::TabCtc, true);
        f.TInfo->setTabEnabled(FItem::TabInsumos, true);
        // Given in full, although the sd_verctc request carries only its first ten characters:
        // 8471.30.12.000B goes out as 8471.30.12.
        f.AcIespnce->setText(QStringLiteral("8471.30.12.000B"));
        f.AcCartuntdcl->setText(QStringLiteral("07"));
        f.gAraCall->Nart = QStringLiteral("0001");
    }

    // Built anew with the fixture object for each test, so a test that stops the simulator does
    // not take it away from the next one.
    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(FItemCertificadosTest);

// A certificate line verified by sd_verctc is added with its version and residue, verified;
// the same certificate with another line is welcome, the same line twice is not (2001).
TEST_P(FItemCertificadosTest, CertificateLineIsVerifiedAndAdded)
{
    FItem &f = form();
    tecleaCampo(f.AcICtc, QStringLiteral("CTC00000000001"));
    tecleaCampo(f.AcInsCtc, QStringLiteral("1"));
    pulsaBoton(f.BInsCtc);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    // The request is a grid: one heading row with importer, shortened position and unit, then a
    // row for each certificate line to verify.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_verctc")),
              (SimServer::Grid{{"20123456786", "8471.30.12", "07"}, {"CTC00000000001", "1"}}));
    ASSERT_EQ(f.lVCtc->topLevelItemCount(), 1);
    // Version 3 and residue 0,50 were not typed; they come from the answer. The last column is for
    // a refusal reason and stays empty on an accepted row.
    EXPECT_EQ(textosFila(f.lVCtc, 0), (QStringList{"CTC00000000001", "1", "3", "0,50", ""}));
    // With this tag the row is left out of the request made before a budget.
    EXPECT_EQ(FItemFilas::etiqueta(f.lVCtc->topLevelItem(0)), u"S");
    EXPECT_TRUE(f.AcICtc->text().isEmpty());
    EXPECT_TRUE(f.AcInsCtc->text().isEmpty());
    EXPECT_TRUE(modificado(f));

    tecleaCampo(f.AcICtc, QStringLiteral("CTC00000000001"));
    tecleaCampo(f.AcInsCtc, QStringLiteral("2"));
    pulsaBoton(f.BInsCtc);
    EXPECT_EQ(f.lVCtc->topLevelItemCount(), 2);
    EXPECT_EQ(textosFila(f.lVCtc, 1)[3], u"2,00");

    tecleaCampo(f.AcICtc, QStringLiteral("CTC00000000001"));
    // "01" must collide with the "1" already in the list: line numbers are compared by value, and
    // a comparison of texts would let the same line in twice.
    tecleaCampo(f.AcInsCtc, QStringLiteral("01"));
    m_dialogs->clear();
    pulsaBoton(f.BInsCtc);
    EXPECT_EQ(mensajesMostrados(), QList<int>{2001});
    EXPECT_EQ(f.lVCtc->topLevelItemCount(), 2);
}

// Incomplete lines (2002) and lines the central system refuses add nothing; the refusal shows
// the server's reason titled "Certificado de tipificacion y clasificacion".
TEST_P(FItemCertificadosTest, RefusedCertificateLinesAddNothing)
{
    // The first case has no line number and gets the form's own message 2002. The other three are
    // complete, so they reach the central system and its reason is shown instead; the title is
    // compared for these alone.
    const struct
    {
        const char *ctc, *linea, *mensaje;
    } casos[] = {
        {"CTC00000000001", "", "2002 - Mensaje 2002"},
        {"CTC00000000001", "7", "La línea 7 no existe en el certificado CTC00000000001"},
        {"CTC00000000009", "1", "El certificado CTC00000000009 no pertenece al CUIT"},
        {"CTC00000000077", "1", "El certificado CTC00000000077 no existe"},
    };
    FItem &f = form();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensaje);
        tecleaCampo(f.AcICtc, QString::fromLatin1(c.ctc));
        tecleaCampo(f.AcInsCtc, QString::fromLatin1(c.linea));
        m_dialogs->clear();
        pulsaBoton(f.BInsCtc);
        // An ASSERT, since element 0 is read next and the loop should not go on without it.
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages()[0].text, QString::fromUtf8(c.mensaje));
        if (*c.linea) {
            EXPECT_EQ(m_dialogs->messages()[0].title,
                      u"Certificado de tipificacion y clasificacion");
        }
        EXPECT_EQ(f.lVCtc->topLevelItemCount(), 0);
        // A refusal leaves the certificate in its field to be corrected, whereas an accepted line
        // empties both fields.
        EXPECT_EQ(f.AcICtc->text(), QString::fromLatin1(c.ctc));
    }
    // The central system out of reach: message 16.
    m_sim.stop();
    // AcICtc still holds CTC00000000077 from the last case, so the line is complete and the
    // message comes from the failed call, not from a missing field.
    tecleaCampo(f.AcInsCtc, QStringLiteral("1"));
    m_dialogs->clear();
    pulsaBoton(f.BInsCtc);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"16 - Mensaje 16");
    EXPECT_EQ(f.lVCtc->topLevelItemCount(), 0);
}

// One sd_verctc request answers several lines, refused ones with their reasons.
TEST_P(FItemCertificadosTest, VerificationAnswersEveryLine)
{
    QList<CtcFnc::VerificacionCtc> respuesta;
    QString mensaje = QStringLiteral("0");
    // Calls the service function directly, without the form. True means that the exchange worked,
    // not that the lines were accepted: the second line here is refused and the result is still
    // true, so a caller has to look at the answer for each line.
    ASSERT_TRUE(CtcFnc::SrvSdVerCtc(QStringLiteral("20123456786"), QStringLiteral("8471.30.12.000B"),
                                    QStringLiteral("07"),
                                    {{QStringLiteral("CTC00000000001"), 2},
                                     {QStringLiteral("CTC00000000002"), 1}},
                                    respuesta, mensaje));
    // The answers come in the order of the lines asked for, which lets a caller match them by
    // index.
    ASSERT_EQ(respuesta.size(), 2);
    EXPECT_EQ(respuesta[0].OK, u"OK");
    EXPECT_EQ(respuesta[0].C3, 3);
    EXPECT_EQ(respuesta[0].C4, Decimal(2));
    EXPECT_EQ(respuesta[1].OK, u"La línea 1 no existe en el certificado CTC00000000002");
    EXPECT_EQ(respuesta[1].C1, u"CTC00000000002");
    EXPECT_EQ(respuesta[1].C2, 1);
}

// Loading: CID rows only when the declaration's motive asks for certificates, unverified.
TEST_P(FItemCertificadosTest, StoredCertificatesAreLoaded)
{
    FItem &f = form();
    // The row exists before the first load, so the empty list after it is due to the motive's N
    // and not to a lack of data.
    db().Execute(QStringLiteral("INSERT INTO CID (IDDT, NART, IETI, NETIVER, NIIMORDEN, NCIDSRES) "
                                "VALUES (?, '0001', 'CTC00000000001', 3, 2, 1234.5)"),
                 {Id});
    f.CargaCtc();
    EXPECT_EQ(f.lVCtc->topLevelItemCount(), 0);
    db().Execute(QStringLiteral("UPDATE MOT SET CMOTCTC = 'S'"));
    f.CargaCtc();
    ASSERT_EQ(f.lVCtc->topLevelItemCount(), 1);
    // The columns do not follow the INSERT: line number 2 (NIIMORDEN) comes before version 3
    // (NETIVER). The stored 1234.5 is shown with a thousands point and two decimals, 1.234,50.
    EXPECT_EQ(textosFila(f.lVCtc, 0), (QStringList{"CTC00000000001", "2", "3", "1.234,50", ""}));
    // A stored row is not taken as accepted; the empty tag sends it to the central system again
    // before a budget.
    EXPECT_EQ(FItemFilas::etiqueta(f.lVCtc->topLevelItem(0)), u"");

    // Removing with nothing selected removes nothing but marks the item modified.
    BatchFnc::MarcaItemModificado(false);
    f.lVCtc->setFocus();
    f.lVCtc->clearSelection();
    QTest::keyClick(f.lVCtc, Qt::Key_Delete);
    EXPECT_EQ(f.lVCtc->topLevelItemCount(), 1);
    EXPECT_TRUE(modificado(f));
    f.lVCtc->selectAll();
    QTest::keyClick(f.lVCtc, Qt::Key_Delete);
    EXPECT_EQ(f.lVCtc->topLevelItemCount(), 0);
}

// An input bought locally must be an input line of the item's certificate: it takes the order
// number of the first line of its position. The same invoice and position twice is refused
// whatever the seller; the same invoice with another position is welcome.
TEST_P(FItemCertificadosTest, LocalInputIsOneOfTheCertificatesLines)
{
    // The certificate is filled in by hand, so this test needs no answer from the simulator to
    // have input lines to match.
    FItem &f = form();
    CCtc &ctc = f.gAraCall->CTC();
    ctc.ICTC = QStringLiteral("CTC00000000001");
    // Orders 4 and 5 share position 3901.10.00 on purpose: a local input of that position must
    // take 4, the first of them.
    ctc.Insumos().Add(4, QStringLiteral("3901.10.00"), QStringLiteral("01"), Decimal(200), 0, 0);
    ctc.Insumos().Add(5, QStringLiteral("3901.10.00"), QStringLiteral("01"), Decimal(10), 0, 0);
    ctc.Insumos().Add(6, QStringLiteral("7318.15.00"), QStringLiteral("07"), Decimal(40), 0, 0);
    // Fills the four fields and presses the add button. The boxes are cleared between the two, so
    // a caller sees only what the button itself brought up and not a complaint of a field's own
    // check.
    const auto entrada = [&](const char *doc, const char *cuit, const char *ncm, const char *qty) {
        tecleaCampo(f.AcIafidoc, QString::fromLatin1(doc));
        tecleaCampo(f.AcCaficVen, QString::fromLatin1(cuit));
        tecleaCampo(f.ACNcm, QString::fromLatin1(ncm));
        tecleaCampo(f.AcQaficanc, QString::fromLatin1(qty));
        m_dialogs->clear();
        pulsaBoton(f.BInsPlz);
    };
    entrada("FAC-0001", "20123456786", "3901.10.00", "12,5");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    ASSERT_EQ(f.lVInsPlz->topLevelItemCount(), 1);
    // The typed 12,5 is rewritten with two decimals, and the fifth column holds the order number 4
    // found in the certificate.
    EXPECT_EQ(textosFila(f.lVInsPlz, 0),
              (QStringList{"FAC-0001", "20123456786", "3901.10.00", "12,50", "4", ""}));
    EXPECT_EQ(FItemFilas::etiqueta(f.lVInsPlz->topLevelItem(0)), u"S");
    for (Entrel *campo : {f.AcIafidoc, f.AcCaficVen, f.ACNcm, f.AcQaficanc})
        EXPECT_TRUE(campo->text().isEmpty()) << campo->objectName().toStdString();
    EXPECT_TRUE(modificado(f));

    // Only the seller differs from the first row, and the line is still refused: the seller is not
    // part of what makes a row unique.
    entrada("FAC-0001", "30701234568", "3901.10.00", "1");
    EXPECT_EQ(mensajesMostrados(), QList<int>{2001});
    entrada("FAC-0001", "20123456786", "7318.15.00", "1");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(textosFila(f.lVInsPlz, 1)[4], u"6");
    // 8471.30.12 is the position of the item itself and not one of the certificate's inputs, hence
    // message 154, no new row and the invoice number kept in its field.
    entrada("FAC-0002", "20123456786", "8471.30.12", "1");
    EXPECT_EQ(mensajesMostrados(), QList<int>{154});
    EXPECT_EQ(f.lVInsPlz->topLevelItemCount(), 2);
    EXPECT_EQ(f.AcIafidoc->text(), u"FAC-0002");
}

// The input fields' own checks and the incomplete line.
TEST_P(FItemCertificadosTest, LocalInputFieldsAreChecked)
{
    FItem &f = form();
    // The last digit of a CUIT is a check digit. For 2012345678 the weighted sum is 148, which
    // leaves 5 when divided by 11, and 11 - 5 = 6; ending in 0 the number is refused, ending in 6
    // it is accepted below.
    tecleaCampo(f.AcCaficVen, QStringLiteral("20123456780"));
    EXPECT_EQ(mensajesMostrados(), QList<int>{2003});
    EXPECT_TRUE(f.AcCaficVen->lineEdit()->hasFocus());
    m_dialogs->clear();
    tecleaCampo(f.AcCaficVen, QStringLiteral("20123456786"));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    tecleaCampo(f.AcQaficanc, QStringLiteral("0"));
    EXPECT_EQ(mensajesMostrados(), QList<int>{2135});
    m_dialogs->clear();
    // The position was never typed, so the line is incomplete. The focus goes to the invoice field
    // although that one is filled: it returns to the start of the line, not to the gap.
    tecleaCampo(f.AcIafidoc, QStringLiteral("R-1"));
    pulsaBoton(f.BInsPlz);
    EXPECT_EQ(mensajesMostrados(), QList<int>{2002});
    EXPECT_TRUE(f.AcIafidoc->lineEdit()->hasFocus());
}

// Loading: AFI rows only when the subregime asks for a product certificate, unverified.
TEST_P(FItemCertificadosTest, StoredLocalInputsAreLoaded)
{
    FItem &f = form();
    db().Execute(QStringLiteral("INSERT INTO AFI (IDDT, NART, CAFIPARA, IAFIDOC, CAFICVEN, QAFICANC) "
                                "VALUES (?, '0001', '3901.10.00', 'FAC-9', '20123456786', 1500)"),
                 {Id});
    // A leftover row shows that the load empties the list even when the subregime asks for no
    // certificate and nothing is read.
    f.lVInsPlz->addTopLevelItem(new QTreeWidgetItem(QStringList{"previa"}));
    f.CargaAfi();
    EXPECT_EQ(f.lVInsPlz->topLevelItemCount(), 0);
    db().Execute(QStringLiteral("UPDATE STA SET CSTARCTC = 'S'"));
    f.CargaAfi();
    ASSERT_EQ(f.lVInsPlz->topLevelItemCount(), 1);
    // The order column stays empty on loading; the check before a budget looks the order up and
    // fills it in.
    EXPECT_EQ(textosFila(f.lVInsPlz, 0),
              (QStringList{"FAC-9", "20123456786", "3901.10.00", "1.500,00", "", ""}));
    EXPECT_EQ(FItemFilas::etiqueta(f.lVInsPlz->topLevelItem(0)), u"");
}

// Before a budget: the accepted inputs are counted by their recorded line, the others checked
// again in list order; every failing row is marked and the walk goes on.
TEST_P(FItemCertificadosTest, LocalInputsAreCheckedAgainBeforeABudget)
{
    db().Execute(QStringLiteral("UPDATE STA SET CSTARCTC = 'S'"));
    mensajes({9148});
    FItem &f = form();
    f.setWindowTitle(QStringLiteral("Item 0001"));
    CCtc &ctc = f.gAraCall->CTC();
    ctc.Cantidad = Decimal(10);
    ctc.Insumos().Add(1, QStringLiteral("3901.10.00"), QStringLiteral("01"), Decimal(200), 0, 0);
    ctc.Insumos().Add(2, QStringLiteral("7318.15.00"), QStringLiteral("07"), Decimal(40), 0, 0);
    // Builds a row directly in the list, past the checks of the entry fields, so that faulty rows
    // can be there. The message column starts as "viejo", which tells apart a message that was
    // replaced, one that was emptied and one that was not touched.
    const auto fila = [&](const char *doc, const char *cuit, const char *ncm, const char *qty,
                          const char *orden, const char *etiqueta) {
        auto *item = new QTreeWidgetItem(QStringList{QString::fromLatin1(doc),
                                                     QString::fromLatin1(cuit),
                                                     QString::fromLatin1(ncm),
                                                     QString::fromLatin1(qty),
                                                     QString::fromLatin1(orden), "viejo"});
        FItemFilas::ponEtiqueta(item, QString::fromLatin1(etiqueta));
        f.lVInsPlz->addTopLevelItem(item);
    };
    fila("F-1", "20123456786", "3901.10.00", "5,00", "2", "S");   // counted on line 2 unseen
    fila("F-2", "20123456780", "3901.10.00", "1,00", "", "");     // seller's CUIT
    fila("F-3", "20123456786", "3901.10", "1,00", "", "");        // position form
    fila("F-4", "20123456786", "3901.10.00", "0,00", "", "");     // quantity
    fila("F-5", "20123456786", "8471.30.12", "1,00", "", "");     // no input line
    fila("F-6", "20123456786", "3901.10.00", "1.234,50", "", ""); // passes
    // Puts the used quantities back to zero, as the last check of this test shows, so it has to
    // run before each validation that counts them.
    ctc.CalculoMinIns(Decimal(1));

    const QString fecha = Inicio::baseDeDatos().OperDate();
    EXPECT_FALSE(BatchFnc::ValidaInsumosPlazaCtc(f, fecha, Constantes::gIstaActual, ctc));
    // Four rows fail, but there is one box for the whole list; the separate reasons are in the
    // rows.
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Errores en insumos comprados en plaza");
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Item 0001");
    // The accepted first row keeps its old message because it is not examined again. Failing rows
    // get their message in bold and no tag. The last one passes: it gets order 1, an emptied
    // message and the tag S.
    const struct
    {
        const char *orden, *mensaje, *etiqueta;
        bool negrita;
    } esperado[] = {
        {"2", "viejo", "S", false},
        {"", "2003 - Mensaje 2003", "", true},
        {"", "9148 - Mensaje 9148", "", true},
        {"", "2135 - Mensaje 2135", "", true},
        {"", "154 - Mensaje 154", "", true},
        {"1", "", "S", false},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QTreeWidgetItem *item = f.lVInsPlz->topLevelItem(i);
        EXPECT_EQ(item->text(4), QString::fromLatin1(esperado[i].orden));
        EXPECT_EQ(item->text(5), QString::fromUtf8(esperado[i].mensaje));
        EXPECT_EQ(FItemFilas::etiqueta(item), QString::fromLatin1(esperado[i].etiqueta));
        EXPECT_EQ(item->font(0).bold(), esperado[i].negrita);
        if (esperado[i].negrita) {
            EXPECT_EQ(item->toolTip(2), item->text(5));
        }
    }
    EXPECT_EQ(ctc.Insumos().Item(1)->CantUtil, *Decimal::parseDot(QStringLiteral("1234.5")));
    EXPECT_EQ(ctc.Insumos().Item(2)->CantUtil, Decimal(5));

    // Mended rows pass the next time; the accepted ones count again from their lines.
    for (int i = 1; i < 5; ++i)
        delete f.lVInsPlz->takeTopLevelItem(1);
    // Rows move up after each removal, so taking index 1 four times removed F-2 to F-5 and left
    // F-1 and F-6, both tagged S by now.
    m_dialogs->clear();
    ctc.CalculoMinIns(Decimal(1));
    EXPECT_TRUE(BatchFnc::ValidaInsumosPlazaCtc(f, fecha, Constantes::gIstaActual, ctc));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(ctc.Insumos().Item(1)->CantUtil, *Decimal::parseDot(QStringLiteral("1234.5")));
    EXPECT_EQ(ctc.Insumos().Item(2)->CantUtil, Decimal(5));

    // A subregime without certificates looks at nothing.
    db().Execute(QStringLiteral("UPDATE STA SET CSTARCTC = 'N'"));
    // The seller's CUIT is wrong and would give message 2003 if the row were examined; an
    // unchanged "viejo" proves that it was not.
    fila("F-7", "20123456780", "3901.10.00", "1,00", "", "");
    ctc.CalculoMinIns(Decimal(1));
    EXPECT_TRUE(BatchFnc::ValidaInsumosPlazaCtc(f, fecha, Constantes::gIstaActual, ctc));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(f.lVInsPlz->topLevelItem(2)->text(5), u"viejo");
    EXPECT_FALSE(f.lVInsPlz->topLevelItem(2)->font(0).bold());
    // With certificates switched off even the accepted F-1 and F-6 are not counted.
    EXPECT_TRUE(ctc.Insumos().Item(1)->CantUtil.isZero());
}

// Before a budget the certificate lines not yet accepted go to the central system in one
// request; accepted ones are completed, refused ones marked, and the refusal told once.
TEST_P(FItemCertificadosTest, CertificateLinesAreVerifiedAgainBeforeABudget)
{
    mensajes({152});
    FItem &f = form();
    f.setWindowTitle(QStringLiteral("Item 0001"));
    const QString posicion = f.AcIespnce->text();
    const QString unidad = f.AcCartuntdcl->text();
    // The motive asks for no certificates: nothing is looked at.
    f.lVCtc->addTopLevelItem(new QTreeWidgetItem(QStringList{"CTC00000000077", "1"}));
    // The simulator does not know CTC00000000077, so sending this row would bring a refusal; the
    // true result and the absent request show that it was not sent.
    EXPECT_TRUE(BatchFnc::ValidaCtcItem(f, posicion, unidad));
    EXPECT_TRUE(m_sim.server().lastRequest(QStringLiteral("sd_verctc")).isEmpty());

    db().Execute(QStringLiteral("UPDATE MOT SET CMOTCTC = 'S'"));
    f.lVCtc->clear();
    // A widget on a tab that is not the current one is hidden and cannot hold the focus, so the
    // tab is opened before the focus is checked.
    f.TInfo->setCurrentIndex(FItem::TabCtc);
    // Once the motive asks for certificates, an empty list is itself a reason to refuse.
    EXPECT_FALSE(BatchFnc::ValidaCtcItem(f, posicion, unidad));
    EXPECT_EQ(mensajesMostrados(), QList<int>{152});
    EXPECT_TRUE(f.AcICtc->lineEdit()->hasFocus());

    // Version and residue start blank and the message as "previo", so the checks below can see
    // which cells the validation wrote.
    const auto linea = [&](const char *ctc, const char *n, const char *etiqueta) {
        auto *item = new QTreeWidgetItem(QStringList{QString::fromLatin1(ctc),
                                                     QString::fromLatin1(n), "", "", "previo"});
        FItemFilas::ponEtiqueta(item, QString::fromLatin1(etiqueta));
        f.lVCtc->addTopLevelItem(item);
    };
    linea("CTC00000000002", "1", "S"); // accepted before: not sent again
    linea("CTC00000000001", "2", "");
    linea("CTC00000000001", "7", "");
    m_dialogs->clear();
    EXPECT_FALSE(BatchFnc::ValidaCtcItem(f, posicion, unidad));
    // The accepted row is missing from the request, so an answer's index is not the row's index in
    // the list: the first answer belongs to row 1.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_verctc")),
              (SimServer::Grid{{"20123456786", "8471.30.12", "07"},
                               {"CTC00000000001", "2"},
                               {"CTC00000000001", "7"}}));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text,
              u"Errores en los Certificado de tipificacion y clasificacion");
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Item 0001");
    // Not even the blank version and residue of an accepted row are filled in.
    EXPECT_EQ(textosFila(f.lVCtc, 0), (QStringList{"CTC00000000002", "1", "", "", "previo"}));
    EXPECT_EQ(textosFila(f.lVCtc, 1), (QStringList{"CTC00000000001", "2", "3", "2,00", ""}));
    EXPECT_EQ(FItemFilas::etiqueta(f.lVCtc->topLevelItem(1)), u"S");
    EXPECT_FALSE(f.lVCtc->topLevelItem(1)->font(0).bold());
    const QString rechazo = QStringLiteral("La línea 7 no existe en el certificado CTC00000000001");
    // The reason is put both in the message column and in the tool tip, and the tag stays empty so
    // that the line is sent again next time.
    EXPECT_EQ(f.lVCtc->topLevelItem(2)->text(4), rechazo);
    EXPECT_EQ(f.lVCtc->topLevelItem(2)->toolTip(0), rechazo);
    EXPECT_TRUE(f.lVCtc->topLevelItem(2)->font(0).bold());
    EXPECT_EQ(FItemFilas::etiqueta(f.lVCtc->topLevelItem(2)), u"");

    // Without the refused line only accepted lines remain: nothing is asked.
    delete f.lVCtc->takeTopLevelItem(2);
    m_dialogs->clear();
    // The count is compared before and after because the earlier validation has already made
    // requests.
    const int pedidos = m_sim.server().requestCount(QStringLiteral("sd_verctc"));
    EXPECT_TRUE(BatchFnc::ValidaCtcItem(f, posicion, unidad));
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_verctc")), pedidos);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // The central system out of reach: the service client's box, then message 16, and a
    // refusal.
    linea("CTC00000000001", "1", "");
    m_sim.stop();
    EXPECT_FALSE(BatchFnc::ValidaCtcItem(f, posicion, unidad));
    // Two boxes here, against the single one of the add button; message 16 is the second.
    ASSERT_EQ(m_dialogs->messages().size(), 2);
    EXPECT_EQ(m_dialogs->messages()[1].text, u"16 - Mensaje 16");
    // A call that failed must not leave the line accepted, or the next validation would skip it.
    EXPECT_EQ(FItemFilas::etiqueta(f.lVCtc->topLevelItem(2)), u"");
}

} // namespace
