#include "FItemCamposFixture.h"

#include "CAraCall.h"
#include "Entrel.h"
#include "FItemFilas.h"
#include "SimFixture.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The cancellations tab of an IC04 item, its checks answered by a velna-sim of the test's own
// (sim/data/cancelaciones.txt). The lines' subregimes IC04, ITR1 (temporary import) and IT14
// (a drawback entry) are valid; the operation date is 15/05/2025.
class FItemCancelacionesTest : public FItemCamposFixture
{
protected:
    void SetUp() override
    {
        FItemCamposFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        declaracionEnSim(m_sim);
        for (const char *ista : {"ITR1", "IT14"})
            db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN) VALUES (?, ?, ?)"),
                         {QString::fromLatin1(ista), Value(QDate(2000, 1, 1)),
                          Value(QDate(3999, 1, 1))});
        db().Execute(QStringLiteral("UPDATE STA SET CSTASAL = 'N', CSTAREGZF = 'N'"));
        db().Execute(QStringLiteral("UPDATE STA SET CSTADBK = 'DI' WHERE ISTA = 'IT14'"));
        for (const auto &[ctpt, aptr, cptrnat] :
             {std::tuple{"ETADDT", 6, "PRES"}, std::tuple{"ETADDT", 8, "ANUL"},
              std::tuple{"ESN", 2, "DI"}, std::tuple{"PROCDDT", 1, "P1"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                         {QString::fromLatin1(ctpt), aptr, QString::fromLatin1(cptrnat)});
        mensajes({2001, 2002, 2051, 2052, 2064, 2112, 2135, 16});
        FItem &f = form();
        f.TInfo->setTabEnabled(FItem::TabCancelaciones, true);
        f.AcIespnce->setText(QStringLiteral("8471.30.12.000B"));
        f.AcCartuntdcl->setText(QStringLiteral("07"));
        f.AcQartuntdcl->setValue(Value(Decimal(10)));
        f.gAraCall->Nart = QStringLiteral("0001");
    }

    // Types the entry line; an empty text leaves the field alone.
    void linea(const QString &iddt, const QString &nart, const QString &isbt,
               const QString &cantidad, const QString &factor = QStringLiteral("50"))
    {
        FItem &f = form();
        tecleaCampo(f.acIddtApu, iddt);
        tecleaCampo(f.acNartApu, nart);
        tecleaCampo(f.acNSbtAPu, isbt);
        tecleaCampo(f.acQartuntApu, cantidad);
        if (!factor.isEmpty())
            tecleaCampo(f.adcCertif, factor);
    }

    void inserta()
    {
        m_dialogs->clear();
        FItem &f = form();
        f.cmdInsCanc->setFocus();
        QTest::keyClick(f.cmdInsCanc, Qt::Key_Space);
    }

    QStringList fila(int i) const
    {
        QStringList textos;
        const QTreeWidgetItem *f = m_form->lstCancel->topLevelItem(i);
        for (int c = 0; c < 21; ++c)
            textos.append(f->text(c));
        return textos;
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(FItemCancelacionesTest);

// An ordinary cancellation asks sd_canc with the line, fills the row from its answer, marks it
// verified and gives a fresh entry line; a line of another position warns (2064) and sets the
// position indicator.
TEST_P(FItemCancelacionesTest, OrdinaryLineIsCheckedAndAdded)
{
    FItem &f = form();
    linea(QStringLiteral("24001IC04000101S"), QStringLiteral("1"), QStringLiteral("1"),
          QStringLiteral("10"), QStringLiteral("12.5"));
    EXPECT_EQ(f.adcCertif->text(), u"12,50");
    EXPECT_EQ(f.cmdInsCanc->property("Tag").toString(), u"0");
    inserta();
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_canc")),
              (SimServer::Grid{{"24001IC04000101S", "1", "1"}}));
    ASSERT_EQ(f.lstCancel->topLevelItemCount(), 1);
    QStringList esperada(21);
    esperada[0] = QStringLiteral("24001IC04000101S");
    esperada[1] = QStringLiteral("1");
    esperada[2] = QStringLiteral("1");
    esperada[3] = QStringLiteral("8471.30.12.000B");
    esperada[4] = QStringLiteral("10,000000");
    esperada[5] = QString();
    esperada[6] = QStringLiteral(" ");
    esperada[7] = QStringLiteral("12,50");
    esperada[8] = QStringLiteral("N");
    esperada[9] = QStringLiteral("100,000000");
    esperada[10] = QStringLiteral("N");
    EXPECT_EQ(fila(0), esperada);
    EXPECT_EQ(FItemFilas::etiqueta(f.lstCancel->topLevelItem(0)), u"S");
    for (Entrel *campo : {f.acIddtApu, f.acNartApu, f.acNSbtAPu, f.acQartuntApu, f.adcCertif})
        EXPECT_TRUE(campo->text().isEmpty()) << campo->objectName().toStdString();
    EXPECT_TRUE(f.acIddtApu->lineEdit()->hasFocus());
    EXPECT_EQ(f.cmdInsCanc->property("Tag").toString(), u"0");
    EXPECT_TRUE(modificado(f));

    // Item 2 is of another position; its available quantity is the second balance.
    linea(QStringLiteral("24001IC04000101S"), QStringLiteral("2"), QStringLiteral("1"),
          QStringLiteral("80"));
    inserta();
    ASSERT_EQ(m_dialogs->messages().size(), 2);
    // Another importer's CUIT, then the warning of another position.
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ZEL Velna -   24001IC04000101S");
    EXPECT_EQ(m_dialogs->messages()[1].text, u"Advertencia - 2064 - Mensaje 2064");
    EXPECT_EQ(m_dialogs->messages()[1].icon, Dialogs::Icon::Exclamation);
    ASSERT_EQ(f.lstCancel->topLevelItemCount(), 2);
    EXPECT_EQ(fila(1)[3], u"3901.10.00.000C");
    EXPECT_EQ(fila(1)[8], u"S");
    EXPECT_EQ(fila(1)[9], u"80,000000");
}

// Refusals add nothing and keep the entry line; after the ordinary check the labels show the
// line's expiry date and available quantity.
TEST_P(FItemCancelacionesTest, RefusedLinesAddNothing)
{
    const struct
    {
        const char *iddt, *nart, *isbt, *cantidad;
        const char *mensaje;
        const char *vencimiento, *disponible;
    } casos[] = {
        {"24001IC04000103U", "1", "1", "5",
         "La destinación 24001IC04000103U no se encuentra registrada", "", "0,000000"},
        {"24001IC04000101S", "9", "1", "5",
         "No existe el item 0009 subitem 0001 de la destinación 24001IC04000101S", "", "0,000000"},
        {"24001IC04000101S", "1", "1", "100,5", "2112 - Mensaje 2112", "31/12/2030",
         "100,000000"},
        // Refused before the balance is read: it stays as the form passed it.
        {"23001ITR1000050W", "1", "1", "5", "2052 - Mensaje 2052", "01/01/2024", "0,000000"},
        {"23001ITR1000050W", "1", "2", "5", "2051 - Mensaje 2051", "31/12/2030", "0,000000"},
    };
    FItem &f = form();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensaje);
        f.lblDDDTVenSus->clear();
        f.lblQARTUNTDSP->clear();
        linea(QString::fromLatin1(c.iddt), QString::fromLatin1(c.nart),
              QString::fromLatin1(c.isbt), QString::fromLatin1(c.cantidad));
        inserta();
        ASSERT_FALSE(m_dialogs->messages().isEmpty());
        const Dialogs::MessageBox caja = m_dialogs->messages().last();
        EXPECT_EQ(caja.text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(caja.title, u"Cancelaciones...");
        EXPECT_EQ(caja.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(f.lstCancel->topLevelItemCount(), 0);
        EXPECT_EQ(f.lblDDDTVenSus->text(), QString::fromLatin1(c.vencimiento));
        EXPECT_EQ(f.lblQARTUNTDSP->text(), QString::fromLatin1(c.disponible));
        EXPECT_EQ(f.acIddtApu->text(), QString::fromLatin1(c.iddt));
    }
}

// A quantity not above 0 (2135), an incomplete line (2002), a missing product certificate
// (157) and the same declaration, item and sub-item texts twice (2001);
// a loaded row's "0001" is another text than a typed "1".
TEST_P(FItemCancelacionesTest, IncompleteAndRepeatedLinesAreRefused)
{
    FItem &f = form();
    f.TInfo->setCurrentIndex(FItem::TabCancelaciones);
    tecleaCampo(f.acQartuntApu, QStringLiteral("0"));
    EXPECT_EQ(mensajesMostrados(), QList<int>{2135});
    EXPECT_TRUE(f.acQartuntApu->lineEdit()->hasFocus());
    tecleaCampo(f.acQartuntApu, QString());
    tecleaCampo(f.acIddtApu, QStringLiteral("24001IC04000101S"));
    inserta();
    EXPECT_EQ(mensajesMostrados(), QList<int>{2002});
    EXPECT_TRUE(f.acIddtApu->lineEdit()->hasFocus());

    linea(QStringLiteral("24001IC04000101S"), QStringLiteral("1"), QStringLiteral("1"),
          QStringLiteral("1"));
    inserta();
    ASSERT_EQ(f.lstCancel->topLevelItemCount(), 1);
    linea(QStringLiteral("24001IC04000101S"), QStringLiteral("1"), QStringLiteral("1"),
          QStringLiteral("1"));
    inserta();
    EXPECT_EQ(mensajesMostrados(), QList<int>{2001});
    EXPECT_EQ(f.lstCancel->topLevelItemCount(), 1);
    tecleaCampo(f.acNartApu, QStringLiteral("0001"));
    inserta();
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(f.lstCancel->topLevelItemCount(), 2);

    // A subregime that asks a product certificate of each item: none entered, 157.
    mensajes({157});
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('QITEMC', 2, 'Q2')"));
    db().Execute(QStringLiteral("UPDATE STA SET CSTARCTC = 'S', CSTAQITEMC = 'Q2' "
                                "WHERE ISTA = 'IC04'"));
    linea(QStringLiteral("24001IC04000101S"), QStringLiteral("2"), QStringLiteral("1"),
          QStringLiteral("1"));
    inserta();
    EXPECT_EQ(mensajesMostrados(), QList<int>{157});
    EXPECT_EQ(f.lstCancel->topLevelItemCount(), 2);
}

// A drawback line (open subregime's code ESN 3, the cancelled one's ESN 2) needs the order
// number and goes to sd_dbk with the weighting factor, order number and certificate; the row
// takes the reply's taxes and quantities.
TEST_P(FItemCancelacionesTest, DrawbackLineTakesTheDrawbackReply)
{
    FItem &f = form();
    f.gAraCall->CStaDbk = QStringLiteral("DB");
    f.SetItemIndicadoresCancs(&f);
    EXPECT_EQ(typeUse(f, "adcExpte"), 3) << "a drawback subregime shows it closed";
    tecleaCampo(f.acIddtApu, QStringLiteral("23001IT14000077B"));
    EXPECT_EQ(typeUse(f, "adcNroOr"), 2);
    tecleaCampo(f.acNartApu, QStringLiteral("1"));
    tecleaCampo(f.acNSbtAPu, QStringLiteral("1"));
    tecleaCampo(f.acQartuntApu, QStringLiteral("10"));
    tecleaCampo(f.adcCertif, QStringLiteral("50"));
    inserta();
    EXPECT_EQ(mensajesMostrados(), QList<int>{2002}) << "order number and certificate missing";

    tecleaCampo(f.adcNroOr, QStringLiteral("5"));
    tecleaCampo(f.adcExpte, QStringLiteral("CPP1"));
    inserta();
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_dbk")),
              (SimServer::Grid{{"20123456786", "8471.30.12.000B", "07", "10", "P1", "0"},
                               {"23001IT14000077B", "1", "1", "10.00", "50,00", "5", "CPP1",
                                "10.00"}}));
    ASSERT_EQ(f.lstCancel->topLevelItemCount(), 1);
    const QStringList r = fila(0);
    EXPECT_EQ(r.mid(3, 5), (QStringList{"3901.10.00.000C", "10,000000", "CPP1", "5", "50,00"}));
    EXPECT_EQ(r[8], u"S");
    EXPECT_EQ(r[9], u"");
    EXPECT_EQ(r.mid(10, 6), (QStringList{"S", "23001IT14000077B", "630", "6,25", "632", "2,50"}));
    EXPECT_EQ(r.mid(18, 3), (QStringList{"300,00", "300,00", ""}));
    EXPECT_EQ(typeUse(f, "adcNroOr"), 4);

    // Each typed value shows under the column named as the field's caption.
    const struct
    {
        Entrel *campo;
        const char *tecleado;
    } campos[] = {{f.adcCertif, "50,00"}, {f.adcNroOr, "5"}, {f.adcExpte, "CPP1"}};
    for (const auto &c : campos) {
        QString rotulo;
        for (const QLabel *l : f.findChildren<QLabel *>())
            if (l->buddy() == c.campo)
                rotulo = l->text();
        SCOPED_TRACE(c.campo->objectName().toStdString() + " captioned " + rotulo.toStdString());
        int columna = -1;
        for (int i = 0; i < f.lstCancel->columnCount(); ++i)
            if (!f.lstCancel->isColumnHidden(i) && f.lstCancel->headerItem()->text(i) == rotulo)
                columna = i;
        ASSERT_GE(columna, 0) << "no column of that caption";
        EXPECT_EQ(r[columna], QString::fromUtf8(c.tecleado));
    }
}

// With a product certificate the line goes to sd_canctc and the row names the input line; an
// exit cancelling an entry with an intervening agency goes to sd_canito.
TEST_P(FItemCancelacionesTest, CertificateAndAgencyChecks)
{
    FItem &f = form();
    f.AcCtc->setText(QStringLiteral("CTC00000000001"));
    linea(QStringLiteral("24001IC04000101S"), QStringLiteral("1"), QStringLiteral("1"),
          QStringLiteral("3"));
    inserta();
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_canctc")),
              (SimServer::Grid{{"20123456786", "8471.30.12", "07", "CTC00000000001", "P1"},
                               {"24001IC04000101S", "1", "1", "3.00", "3.00"}}));
    ASSERT_EQ(f.lstCancel->topLevelItemCount(), 1);
    EXPECT_EQ(fila(0)[3], u"8471.30.12.000B");
    EXPECT_EQ(fila(0)[20], u"1"); // the certificate's input line the line feeds
    EXPECT_EQ(fila(0)[8], u"");

    // The certificate of another importer is refused with the central system's reason.
    f.AcCtc->setText(QStringLiteral("CTC00000000009"));
    linea(QStringLiteral("24001IC04000101S"), QStringLiteral("2"), QStringLiteral("1"),
          QStringLiteral("3"));
    inserta();
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"El certificado CTC00000000009 no pertenece al CUIT");
    EXPECT_EQ(f.lstCancel->topLevelItemCount(), 1);

    // An exit subregime cancelling IC04, an entry with an agency.
    f.AcCtc->setText(QString());
    db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTASAL) "
                                "VALUES ('EC01', ?, ?, 'S')"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
    db().Execute(QStringLiteral("UPDATE STA SET CSTAORG = 'ORG1' WHERE ISTA = 'IC04'"));
    Constantes::gIstaActual = QStringLiteral("EC01");
    linea(QStringLiteral("24001IC04000101S"), QStringLiteral("2"), QStringLiteral("1"),
          QStringLiteral("90"));
    inserta();
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text,
              u"La cantidad a cancelar supera el saldo disponible (80.00)");
    tecleaCampo(f.acQartuntApu, QStringLiteral("20"));
    inserta();
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    const SimServer::Grid pedido = m_sim.server().lastRequest(QStringLiteral("sd_canito"));
    ASSERT_EQ(pedido.size(), 2);
    // The header starts with the open declaration's importer and carries the item's position
    // cut and whole; the line its numbers without leading zeros and quantities with 2 places.
    EXPECT_EQ(pedido[0].value(0), u"20123456786");
    EXPECT_EQ(pedido[0].mid(6, 2), (QStringList{"8471.30.12", "8471.30.12.000B"}));
    EXPECT_EQ(pedido[1], (QStringList{"24001IC04000101S", "2", "1", "20.00", "20.00"}));
    ASSERT_EQ(f.lstCancel->topLevelItemCount(), 2);
    EXPECT_EQ(fila(1)[3], u"3901.10.00.000C");
    EXPECT_EQ(fila(1)[10], u"N");
}

// The weighting factor's own check: each refusal its fixed text in a box titled "Error".
TEST_P(FItemCancelacionesTest, WeightingFactorCheck)
{
    const struct
    {
        const char *tecleado, *mostrado, *error;
    } casos[] = {
        {"100", "100,00", ""},
        {"12.5", "12,50", ""},
        {"0,01", "0,01", ""},
        {"100,01", "", "El valor ingresado debe ser mayor a cero y menor o igual a 100."},
        {"0", "", "El valor ingresado debe ser mayor a cero y menor o igual a 100."},
        {"1234,5", "", "El valor ingresado debe ser mayor a cero y menor o igual a 100."},
        {"1A", "", "El campo solo admite valores numéricos."},
    };
    FItem &f = form();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecleado);
        m_dialogs->clear();
        tecleaCampo(f.adcCertif, QString::fromLatin1(c.tecleado));
        if (*c.error == 0) {
            EXPECT_TRUE(m_dialogs->messages().isEmpty());
            EXPECT_EQ(f.adcCertif->text(), QString::fromLatin1(c.mostrado));
            continue;
        }
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages()[0].text, QString::fromUtf8(c.error));
        EXPECT_EQ(m_dialogs->messages()[0].title, u"Error");
        EXPECT_TRUE(f.adcCertif->lineEdit()->hasFocus());
    }
}

// Loading a stored item's cancellations: item and sub-item as four digits, drawback rows with
// the item's first two DBK lines, every tag empty; no DCN row leaves the list as it was.
TEST_P(FItemCancelacionesTest, StoredCancellationsAreLoaded)
{
    FItem &f = form();
    f.gAraCall->CStaDbk = QStringLiteral("DB");
    f.lstCancel->addTopLevelItem(new QTreeWidgetItem(QStringList{"previa"}));
    f.CargaCancel();
    EXPECT_EQ(f.lstCancel->topLevelItemCount(), 1);

    const auto dcn = [this](const char *apu, const char *art, const char *sbt, const char *qty,
                            const QVariant &orden, const char *ncm, const char *ctc) {
        db().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, "
                                    "NDCNSBTAPU, IDCNESPNCE, QDCNAPU, CDCNEXPAPU, NDCNORDEN, "
                                    "CDCNRESOL, CDCNNCM, QETI, QIIM, IDCNCTC) "
                                    "VALUES (?, '0001', ?, ?, ?, 'P', ?, 'E', ?, '10,00', ?, "
                                    "7.5, 2, ?)"),
                     {Id, QString::fromLatin1(apu), QString::fromLatin1(art),
                      QString::fromLatin1(sbt), Value(*Decimal::parseDot(QString::fromLatin1(qty))),
                      orden.isNull() ? Value() : Value(orden.toString()), QString::fromLatin1(ncm),
                      QString::fromLatin1(ctc)});
    };
    dcn("24001IC04000101S", "3", "12", "1234.5", QVariant(), "N", "CTC00000000001");
    dcn("23001IT14000077B", "1", "1", "10", QVariant(7), "S", "");
    for (const auto &[apu, tax, monto] :
         {std::tuple{"23001IT14000077B", "630", "6.25"}, std::tuple{"23001IT14000077C", "632", "2.5"}})
        db().Execute(QStringLiteral("INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, "
                                    "CDBKTAX, CDBKNCM, MDBKTAX) VALUES (?, '0001', ?, 1, 1, ?, 'S', ?)"),
                     {Id, QString::fromLatin1(apu), QString::fromLatin1(tax),
                      Value(*Decimal::parseDot(QString::fromLatin1(monto)))});
    f.CargaCancel();
    ASSERT_EQ(f.lstCancel->topLevelItemCount(), 2);
    QMap<QString, QStringList> filas;
    for (int i = 0; i < 2; ++i) {
        filas.insert(fila(i)[0], fila(i));
        EXPECT_EQ(FItemFilas::etiqueta(f.lstCancel->topLevelItem(i)), u"");
    }
    const QStringList comun = filas.value(QStringLiteral("24001IC04000101S"));
    EXPECT_EQ(comun.mid(1, 11), (QStringList{"0003", "0012", "P", "1.234,500000", "E", "0", "10,00",
                                             "N", "", "N", ""}));
    EXPECT_EQ(comun.mid(18, 3), (QStringList{"7,50", "2,00", "CTC00000000001"}));
    const QStringList dbk = filas.value(QStringLiteral("23001IT14000077B"));
    EXPECT_EQ(dbk.mid(6, 10), (QStringList{"7", "10,00", "S", "", "S", "", "630", "6,25", "632", "2,5"}));
    EXPECT_TRUE(f.ExisteRegEnCanc(QStringLiteral("23001IT14000077B")));
    EXPECT_FALSE(f.ExisteRegEnCanc(QStringLiteral("23001IT14000077")));

    // Removing: the selected rows go, with the Delete key; with none selected nothing goes but
    // the item is marked modified all the same.
    BatchFnc::MarcaItemModificado(false);
    f.lstCancel->clearSelection();
    f.lstCancel->setFocus();
    QTest::keyClick(f.lstCancel, Qt::Key_Delete);
    EXPECT_EQ(f.lstCancel->topLevelItemCount(), 2);
    EXPECT_TRUE(modificado(f));
    f.lstCancel->selectAll();
    QTest::keyClick(f.lstCancel, Qt::Key_Delete);
    EXPECT_EQ(f.lstCancel->topLevelItemCount(), 0);
}

// A row's stored error shows on a double click; a row without one shows nothing.
TEST_P(FItemCancelacionesTest, DoubleClickShowsTheRowsError)
{
    FItem &f = form();
    QStringList textos(21);
    textos[0] = QStringLiteral("24001IC04000101S");
    auto *sin = new QTreeWidgetItem(textos);
    textos[16] = QStringLiteral("Saldo insuficiente");
    auto *con = new QTreeWidgetItem(textos);
    f.lstCancel->addTopLevelItems({sin, con});
    f.TInfo->setCurrentIndex(FItem::TabCancelaciones);
    QCoreApplication::processEvents();
    for (QTreeWidgetItem *fila : {sin, con}) {
        m_dialogs->clear();
        const QPoint centro = f.lstCancel->visualItemRect(fila).center();
        QTest::mouseClick(f.lstCancel->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(f.lstCancel->viewport(), Qt::LeftButton, {}, centro);
        if (fila == sin) {
            EXPECT_TRUE(m_dialogs->messages().isEmpty());
            continue;
        }
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages()[0].text, u"Saldo insuficiente");
        EXPECT_EQ(m_dialogs->messages()[0].title, u"24001IC04000101S");
    }
}

} // namespace
