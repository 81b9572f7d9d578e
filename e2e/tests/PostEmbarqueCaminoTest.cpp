// The post-shipment road walked with the keyboard alone from a fresh installation against
// velna-sim with the data it ships: the sign-in with its test card, Ctrl+P on its shipment
// permits, "&Items", "&Presup.Items", the PAC/ROM step, "Presup.&General" and "&Oficializar":
// velna-sim then holds the correction, the print's PDF and the interface file exist and the local
// copy is gone. One permit is corrected down (a balance in favour, reckoned from the duty it
// paid), one files its PAC/ROM line with a lower freight, one corrects its locally bought inputs.
// The walk inserts no reference row and switches no check off.
#include "CaratulaGrabaDatos.h"
#include "Convert.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "FPostCar.h"
#include "FilasTexto.h"
#include "ModalWatch.h"
#include "Globals.h"
#include "Identificacion.h"
#include "OficStore.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "ShellTest.h"
#include "SimFixture.h"
#include "SimServer.h"
#include "TecleaCampo.h"
#include "ProgramaEnMarcha.h"
#include "Teclado.h"
#include "WhenModal.h"
#include "fPresupPost.h"
#include "frmError.h"
#include "frmNewImpresion.h"

#include "FPostItem.h"
#include "FPostPac.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

const QString Permiso = QStringLiteral("23001EC01000701Z"); // channel R, two items
const QString Iddt = QStringLiteral("23001EC01900701@");
const QString PermisoPac = QStringLiteral("23001EC01000702R"); // a PAC/ROM line on item 0002
const QString PermisoInsumos = QStringLiteral("23001EC06000718G"); // subregime EC06
// The exporter's dollar deposits that paid the settlements of 701Z and 702R, as velna-sim's
// payment lines of the permits name them (depositos.txt): year, the central office, the
// sub-account, the means and the number.
const QString DepositoPermiso = QStringLiteral("23000DOL01000070103");
const QString DepositoPermisoPac = QStringLiteral("23000DOL01000070104");

// The cells of a line of a list.
QStringList celdas(const QTreeWidget *lista, int fila)
{
    QStringList out;
    for (int c = 0; c < lista->columnCount(); ++c)
        out << lista->topLevelItem(fila)->text(c);
    return out;
}

// The lines of a list, their cells joined by "|".
QStringList lineas(const QTreeWidget *lista)
{
    QStringList out;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        out << celdas(lista, i).join(u'|');
    return out;
}

// The line of a list whose first cell is `texto`; empty when there is none.
QStringList linea(const QTreeWidget *lista, const QString &texto)
{
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->text(0) == texto)
            return celdas(lista, i);
    return {};
}

// A percentage of an amount, in cents, as the tariff treatment settles it.
Decimal porciento(const Decimal &base, int tasa)
{
    return (base * Decimal(tasa) / Decimal(100)).rounded(2);
}

} // namespace

class PostEmbarqueCaminoTest : public ProgramaEnMarcha
{
protected:
    PostEmbarqueCaminoTest() : ProgramaEnMarcha({.salidaPropia = true}) {}

    void TearDown() override
    {
        FPostCar::Descarga();
        ProgramaEnMarcha::TearDown();
    }

    QString uno(const QString &sql, const QList<Value> &params = {})
    {
        return filasDe(db(), sql, params).value(0);
    }
    Decimal importe(const QString &sql, const QList<Value> &params)
    {
        return Decimal::parseDot(uno(sql, params)).value_or(Decimal());
    }

    // Ctrl+P and the permit's number typed with Enter; `act` works on the loaded form.
    void postEmbarque(const QString &numero, const std::function<void(FPostCar &)> &act)
    {
        postEmbarque(numero, QString(), act);
    }
    // The same with `copiado` pasted into the number with Ctrl+V, then Tab.
    void postEmbarque(const QString &numero, const QString &copiado,
                      const std::function<void(FPostCar &)> &act)
    {
        bool abierto = false;
        CuandoAbra<FPostCar> post([&](FPostCar &c) {
            abierto = true;
            QLineEdit *campo = c.AcIddtext->lineEdit();
            if (copiado.isEmpty()) {
                QTest::keyClicks(campo, numero);
                QTest::keyClick(campo, Qt::Key_Return);
            } else {
                pegaCampo(c.AcIddtext, copiado);
            }
            espera();
            EXPECT_EQ(campo->text(), numero);
            ASSERT_EQ(c.gIddt.size(), 16) << vistos();
            m_dialogs->clear();
            act(c);
        });
        tecla(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(abierto) << "Ctrl+P: " << vistos();
    }

    // "&Presup.Items", then the PAC/ROM step: the certification window's lines accepted as
    // they stand when the permit has any, else the notice that none needs settling.
    void presupuestaItems(FPostCar &c, int lineasPac)
    {
        m_dialogs->clear();
        pulsaAcceso(c.BPresItem, Qt::Key_P);
        ASSERT_TRUE(c.BPacRom->isEnabled()) << "the item budget went through: " << vistos();
        bool certificado = false;
        {
            WhenModalOf<FPostPac> pac([&](FPostPac &p) {
                certificado = true;
                EXPECT_EQ(p.LstPAC->topLevelItemCount(), lineasPac);
                pulsaAcceso(p.AceptarForm, Qt::Key_A);
                EXPECT_TRUE(p.gOkPostPac) << vistos();
            });
            if (lineasPac == 0)
                pac.notExpected();
            pulsa(c.BPacRom);
        }
        EXPECT_EQ(certificado, lineasPac > 0) << vistos();
        ASSERT_TRUE(c.BPresGral->isEnabled()) << vistos();
        m_dialogs->clear();
    }

    // "Presup.&General": `act` sees the budget window, then "&Ok" is pressed; filing is offered.
    void presupuestoGeneral(FPostCar &c, const QString &numero,
                            const std::function<void(fPresupPost &)> &act)
    {
        bool visto = false;
        {
            CuandoAbra<fPresupPost> presupuesto([&](fPresupPost &p) {
                visto = true;
                EXPECT_EQ(p.LaIddtextDesc->text(), numero);
                act(p);
                if (!HasFatalFailure())
                    pulsa(p.BOk);
            });
            pulsaAcceso(c.BPresGral, Qt::Key_G);
        }
        ASSERT_TRUE(visto);
        ASSERT_TRUE(c.BOfic->isEnabled()) << vistos();
        EXPECT_FALSE(c.BPresGral->isEnabled());
        EXPECT_EQ(uno(QStringLiteral("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"), {c.gIddt}),
                  QStringLiteral("V"));
    }

    // "Saldos a &Favor" brought to the front by its letter: its lines, the refunds first. No
    // line names a concept that the new liquidation guarantees.
    QStringList saldosAFavor(fPresupPost &p)
    {
        solapaPorAcceso(p.TPGral, fPresupPost::SolapaFavor, Qt::Key_F);
        EXPECT_TRUE(p.LvBen->isVisible());
        const QStringList saldos = lineas(p.LvBen);
        for (int i = 0; i < p.LvLiqGen->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = p.LvLiqGen->topLevelItem(i);
            if (l->text(2) != u"G")
                continue;
            for (const QString &s : saldos)
                EXPECT_NE(s.section(u'|', 0, 0), l->text(0)) << "the guarantee is not in favour:\n"
                                                             << saldos.join(u'\n').toStdString();
        }
        return saldos;
    }

    // What the print run staged of a sheet, by field: "c<field>" -> text.
    QMap<QString, QString> hoja(int numero, int tipo)
    {
        QMap<QString, QString> campos;
        for (const QString &f : filasDe(db(), QStringLiteral("SELECT NRO_CAMPO, VALOR FROM IMP "
                                                             "WHERE NRO_HOJA = ? AND TIPO = ?"),
                                        {numero, tipo}))
            campos.insert(f.section(u'|', 0, 0), f.section(u'|', 1));
        return campos;
    }
    // Every text the print run staged on its complementary sheets.
    QStringList complementarias()
    {
        return filasDe(db(), QStringLiteral("SELECT VALOR FROM IMP WHERE TIPO = 1"), {});
    }

    // "&Oficializar": the card's PIN, the correction printed to the "PDF" printer (`alImprimir`
    // reads what the run staged), and the form closed. Returns the PDF of the sheets.
    QString oficializa(FPostCar &c, const QString &numero,
                       const std::function<void()> &alImprimir = {})
    {
        const QString pdf = tempPath(numero + QStringLiteral(".pdf"));
        m_dialogs->clear();
        m_dialogs->answerInput(QStringLiteral("1234"));
        m_dialogs->answerFile(pdf);
        m_dialogs->answerFile(tempPath(numero + QStringLiteral("-complementarias.pdf")));
        bool impreso = false;
        {
            ModalWatch impresion(
                [](QWidget *w) { return qobject_cast<frmNewImpresion *>(w) != nullptr; },
                [&](QWidget *w) {
                    auto &d = *qobject_cast<frmNewImpresion *>(w);
                    EXPECT_EQ(hijo<QLabel>(&d, "lblDeclaracion")->text(), numero);
                    pulsaAcceso(hijo<QPushButton>(&d, "cmdImprimir"), Qt::Key_I);
                    impreso = true;
                    if (alImprimir)
                        alImprimir();
                    pulsaAcceso(hijo<QPushButton>(&d, "cmdCancelar"), Qt::Key_S);
                },
                ModalWatch::Options{});
            pulsaAcceso(c.BOfic, Qt::Key_O);
        }
        EXPECT_TRUE(impreso) << vistos();
        EXPECT_FALSE(c.isVisible()) << "the filing closes the form: " << vistos();
        return pdf;
    }

    // What a filing leaves: velna-sim holds the correction in place of the permit, its filing
    // opened and closed; the interface file is written and the local copy is gone.
    void archivado(const QString &numero, int filings)
    {
        OficStore &store = OficStore::of(m_sim->server());
        EXPECT_TRUE(store.recibidos(numero).contains(QStringLiteral("so_ddt_c")));
        EXPECT_TRUE(store.bloques(numero).isEmpty()) << "the closed filing corrected the permit";
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("or_oficializa_post")), 2 * filings);
        EXPECT_TRUE(QFile::exists(Convert::archivo(m_salida, numero)));
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDTEXT = ?"), {numero}),
                  QStringLiteral("0"));
        EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    }

};
ZEL_DB_TEST_SUITE(PostEmbarqueCaminoTest);

// 23001EC01000701Z, channel R: its item 0002 shipped 48 of its 50 units (velna-sim's verified
// quantities), so the corrected FOB is 984 where the permit declared 1.000. The broker's
// arithmetic on chapter 45's treatment (5 % of the FOB to pay, an export's duty, 10 % of the
// freight to guarantee): the permit paid 5 % of 1.000; the correction owes 5 % of 600 and of
// 48 x 8, and the difference is in his favour; the freight of 100 spread again over the new FOB
// guarantees what it guaranteed. Nothing is left to pay, so the budget is accepted as it opens.
TEST_P(PostEmbarqueCaminoTest, ACorrectionDownIsFiledWithItsBalanceInFavour)
{
    ASSERT_NO_FATAL_FAILURE(ingresa());
    const Decimal pagado = porciento(Decimal(1000), 5);
    const Decimal fob1 = Decimal(600), fob2 = Decimal(48) * Decimal(8);
    const Decimal derecho1 = porciento(fob1, 5), derecho2 = porciento(fob2, 5);
    const Decimal nuevo = derecho1 + derecho2;
    const Decimal favor = pagado - nuevo;
    const Decimal flete = Decimal(100);
    const Decimal garantia1 =
        porciento((flete * fob1 / (fob1 + fob2)).rounded(2), 10);
    const Decimal garantia2 =
        porciento((flete * fob2 / (fob1 + fob2)).rounded(2), 10);
    ASSERT_EQ(garantia1 + garantia2, porciento(flete, 10)) << "the guarantee stays as it was";

    QString pdf;
    postEmbarque(Permiso, [&](FPostCar &c) {
        ASSERT_EQ(c.gIddt, Iddt);
        EXPECT_EQ(c.LaPagDesc->text(), pagado.format(2)) << "what the permit paid";
        // "&Items": the channel R keeps the quantities closed; the shipped net kilos of the
        // first item are corrected, "Item &Siguiente" stores it and shows the second, "Ac&eptar"
        // stores that one too (every item must pass the form before the budget).
        {
            CuandoAbra<FPostItem> item([&](FPostItem &f) {
                ASSERT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
                EXPECT_EQ(f.LaMartunitarDesc->text(), QStringLiteral("6,00000")) << "as registered";
                EXPECT_EQ(f.LaCartpayoriDesc->text(), QStringLiteral("901"));
                EXPECT_EQ(f.LaCartPayprcDesc->text(), QStringLiteral("203"));
                tecleaCampo(f.AcQartkgrnet, QStringLiteral("240"));
                pulsaAcceso(f.BItemSig, Qt::Key_S);
                ASSERT_EQ(f.LaNartextDesc->text(), QStringLiteral("0002")) << vistos();
                pulsaAcceso(f.BOk, Qt::Key_E);
            });
            pulsaAcceso(c.BItem, Qt::Key_I);
        }
        EXPECT_EQ(importe(QStringLiteral("SELECT QARTKGRNET FROM ART WHERE IDDT = ? AND "
                                         "NART = '0001'"),
                          {Iddt}),
                  Decimal(240))
            << vistos();
        EXPECT_EQ(importe(QStringLiteral("SELECT MARTFOB FROM ART WHERE IDDT = ? AND NART = "
                                         "'0002'"),
                          {Iddt}),
                  fob2);
        ASSERT_NO_FATAL_FAILURE(presupuestaItems(c, 0));

        presupuestoGeneral(c, Permiso, [&](fPresupPost &p) {
            const QStringList total = linea(p.LvLiqGen, QStringLiteral("TOTAL de la nueva "
                                                                      "liquidación "));
            EXPECT_EQ(total.value(1), nuevo.format(2)) << lineas(p.LvLiqGen).join(u'\n').toStdString();
            EXPECT_TRUE(linea(p.LvLiqGen, QStringLiteral("TOTAL a Pagar")).isEmpty())
                << "nothing to pay by difference";
            // The duty paid beyond what the correction owes goes back to the deposit that paid
            // it; the guarantee, as it was, is neither given back nor listed.
            const QStringList saldos = saldosAFavor(p);
            EXPECT_EQ(saldos.mid(0, 3),
                      (QStringList{QStringLiteral("Derecho de exportación|") + favor.format(2) +
                                       u'|' + DepositoPermiso,
                                   QStringLiteral(".||"),
                                   QStringLiteral("TOTAL a Favor|") + favor.format(2) + u'|'}))
                << saldos.join(u'\n').toStdString();
            EXPECT_TRUE(p.BOk->isEnabled());
        });
        if (HasFatalFailure())
            return;
        pdf = oficializa(c, Permiso, [&] {
            // Sheet 1: item 0001's lines beside the correction's general lines of their
            // concepts, the correction's totals in the footer.
            const QMap<QString, QString> h = hoja(1, 0);
            EXPECT_EQ(h.value(QStringLiteral("c73")), derecho1.format(2)) << "item 0001, 020";
            EXPECT_EQ(h.value(QStringLiteral("c76")), nuevo.format(2)) << "declaration, 020";
            EXPECT_EQ(h.value(QStringLiteral("c79")), garantia1.format(2)) << "item 0001, 031";
            EXPECT_EQ(h.value(QStringLiteral("c82")), porciento(flete, 10).format(2));
            EXPECT_EQ(h.value(QStringLiteral("c131")), derecho1.format(2));
            EXPECT_EQ(h.value(QStringLiteral("c132")), garantia1.format(2));
            EXPECT_EQ(h.value(QStringLiteral("c137")), nuevo.format(2)) << "paid, the footer";
            EXPECT_EQ(h.value(QStringLiteral("c138")), porciento(flete, 10).format(2));
        });
    });
    archivado(Permiso, 1);
    EXPECT_TRUE(OficStore::of(m_sim->server()).recibidos(Permiso).contains(QStringLiteral("so_art_c")));
    // Item 0002 shipped 48 of its 50 units: FOB 384,00, and in dollars the registered 400,00.
    EXPECT_TRUE(paginasPdf(pdf).join(u'\f').contains(QStringLiteral("400,00")));

    // Retrieved again, the permit is the correction, its settlement the one it was filed with.
    postEmbarque(Permiso, [&](FPostCar &c) {
        EXPECT_EQ(importe(QStringLiteral("SELECT QARTKGRNET FROM ART WHERE IDDT = ? AND "
                                         "NART = '0001'"),
                          {Iddt}),
                  Decimal(240));
        EXPECT_EQ(c.LaPagDesc->text(), nuevo.format(2));
        pulsaAcceso(c.BCancel, Qt::Key_C);
    });
}

// 23001EC01000702R: its item 0002 carries a PAC line. The freight, 50 as registered, is
// corrected to 40, as the carrier billed it. Item 0001 (8471.30.12.000B, sub-items of FOB 500)
// pays 14 % duty and 3 % statistics on its CIF, item 0002 (chapter 45, FOB 400) 5 % duty on its
// FOB, the duties an export's (020), and guarantees 10 % of its freight; freight and insurance (10) follow the items' FOB. Less
// freight: the duty and the statistics paid beyond come back to the deposit that paid the permit;
// item 0002's guarantee shrinks and is released, not given back. The filing sends the PAC line
// first, under the permit's number, before velna-sim has any header of it; then the declaration
// and the changed item. The print's origin-certification sheet names the line's country.
TEST_P(PostEmbarqueCaminoTest, APermitWithPacRomLinesIsFiled)
{
    ASSERT_NO_FATAL_FAILURE(ingresa());
    const Decimal fob1(500), fob2(400), seguro(10);
    const auto parte = [&](const Decimal &monto, const Decimal &fob) {
        return (monto * fob / (fob1 + fob2)).rounded(2);
    };
    struct Liquidacion
    {
        Decimal derecho, estadistica, garantia;
    };
    const auto liquida = [&](const Decimal &flete) {
        const Decimal cif1 = fob1 + parte(flete, fob1) + parte(seguro, fob1);
        return Liquidacion{porciento(cif1, 14) + porciento(fob2, 5), porciento(cif1, 3),
                           porciento(parte(flete, fob2), 10)};
    };
    const Liquidacion permiso = liquida(Decimal(50)), nueva = liquida(Decimal(40));
    ASSERT_LT(nueva.garantia, permiso.garantia) << "item 0002's share of the freight shrinks";
    const Decimal derechoAFavor = permiso.derecho - nueva.derecho;
    const Decimal estadisticaAFavor = permiso.estadistica - nueva.estadistica;

    postEmbarque(PermisoPac, [&](FPostCar &c) {
        EXPECT_EQ(c.LaPagDesc->text(), (permiso.derecho + permiso.estadistica).format(2))
            << "what the permit paid";
        EXPECT_EQ(c.LaGarDesc->text(), permiso.garantia.format(2));
        ASSERT_NO_FATAL_FAILURE(llegaConTab(c.adcMddtFle));
        tecleaCampo(c.adcMddtFle, QStringLiteral("40"));
        ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
        {
            CuandoAbra<FPostItem> item([&](FPostItem &f) {
                ASSERT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
                pulsaAcceso(f.BItemSig, Qt::Key_S);
                ASSERT_EQ(f.LaNartextDesc->text(), QStringLiteral("0002")) << vistos();
                tecleaCampo(f.AcQartkgrnet, QStringLiteral("88"));
                pulsaAcceso(f.BOk, Qt::Key_E);
            });
            pulsaAcceso(c.BItem, Qt::Key_I);
        }
        ASSERT_NO_FATAL_FAILURE(presupuestaItems(c, 1));
        presupuestoGeneral(c, PermisoPac, [&](fPresupPost &p) {
            EXPECT_EQ(linea(p.LvLiqGen, QStringLiteral("TOTAL de la nueva liquidación ")).value(1),
                      (nueva.derecho + nueva.estadistica).format(2))
                << lineas(p.LvLiqGen).join(u'\n').toStdString();
            EXPECT_TRUE(linea(p.LvLiqGen, QStringLiteral("TOTAL a Pagar")).isEmpty())
                << "less freight, nothing more to pay";
            const QStringList saldos = saldosAFavor(p);
            EXPECT_EQ(saldos,
                      (QStringList{QStringLiteral("Tasa de estadística|") +
                                       estadisticaAFavor.format(2) + u'|' + DepositoPermisoPac,
                                   QStringLiteral("Derecho de exportación|") +
                                       derechoAFavor.format(2) + u'|' + DepositoPermisoPac,
                                   QStringLiteral(".||"),
                                   QStringLiteral("TOTAL a Favor|") +
                                       (derechoAFavor + estadisticaAFavor).format(2) + u'|'}))
                << saldos.join(u'\n').toStdString();
            EXPECT_TRUE(p.BOk->isEnabled());
        });
        if (HasFatalFailure())
            return;
        oficializa(c, PermisoPac, [&] {
            EXPECT_EQ(complementarias().filter(QStringLiteral("PAIS PAC : BRASIL")).size(), 1)
                << complementarias().join(u'\n').toStdString();
        });
    });
    archivado(PermisoPac, 1);
    OficStore &store = OficStore::of(m_sim->server());
    EXPECT_TRUE(store.recibidos(PermisoPac).contains(QStringLiteral("so_art_c")));
    EXPECT_EQ(store.filas(QStringLiteral("23001EC01900702@"), QStringLiteral("DCM"),
                          QStringLiteral("0002"))
                  .value(0)
                  .value(7),
              QStringLiteral("80.00"))
        << "the permit's certification is the one filed";
    QStringList liquidacion;
    for (const QStringList &f : store.filas(QStringLiteral("23001EC01900702@"),
                                            QStringLiteral("LIT"), QStringLiteral("0000")))
        liquidacion << f.mid(1, 3).join(u'|');
    liquidacion.sort();
    EXPECT_EQ(liquidacion, (QStringList{QStringLiteral("011|P|") + nueva.estadistica.toDotString(2),
                                        QStringLiteral("020|P|") + nueva.derecho.toDotString(2),
                                        QStringLiteral("031|G|") + nueva.garantia.toDotString(2)}))
        << "the correction's liquidation is the one filed";
}

// 23001EC06000718G, subregime EC06: the broker pastes the permit's number as a spreadsheet's
// cell copies it, with a line break, and the field takes what typing it would take. Its item has
// a product certificate, so its locally bought input is open: the line is taken back, its
// quantity corrected and put back, the item stored; the correction is filed with it.
TEST_P(PostEmbarqueCaminoTest, ACorrectedLocalInputIsFiled)
{
    ASSERT_NO_FATAL_FAILURE(ingresa());
    const QString iddt = QStringLiteral("23001EC06900718@");
    postEmbarque(PermisoInsumos, PermisoInsumos + QStringLiteral("\r\n"), [&](FPostCar &c) {
        ASSERT_EQ(c.gIddt, iddt);
        {
            CuandoAbra<FPostItem> item([&](FPostItem &f) {
                ASSERT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
                ASSERT_TRUE(f.StItem->isTabEnabled(3)) << "Insumos Comprados en plaza";
                tecleaCampo(f.AcQartkgrnet, QStringLiteral("88"));
                ASSERT_NO_FATAL_FAILURE(llegaConTab(f.StItem));
                ASSERT_NO_FATAL_FAILURE(pasaASolapa(f.StItem, 3));
                EXPECT_EQ(lineas(f.lVInsPlz).value(0).section(u'|', 0, 3),
                          QStringLiteral("F-0001-00000456|30701234568|4501.10.00|30,00"));
                ASSERT_NO_FATAL_FAILURE(tomaFila(f.lVInsPlz, f.lVInsPlz->topLevelItem(0)));
                EXPECT_EQ(f.lVInsPlz->topLevelItemCount(), 0) << "taken back into the fields";
                tecleaCampo(f.AcQaficanc, QStringLiteral("25"));
                pulsaAcceso(f.BInsPlz, Qt::Key_I);
                EXPECT_EQ(lineas(f.lVInsPlz).value(0).section(u'|', 0, 3),
                          QStringLiteral("F-0001-00000456|30701234568|4501.10.00|25,00"))
                    << vistos();
                pulsaAcceso(f.BOk, Qt::Key_E);
            });
            pulsaAcceso(c.BItem, Qt::Key_I);
        }
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IAFIDOC, QAFICANC FROM AFI WHERE IDDT = ?"),
                          {iddt}),
                  QStringList{QStringLiteral("F-0001-00000456|25.00")})
            << vistos();
        ASSERT_NO_FATAL_FAILURE(presupuestaItems(c, 0));
        presupuestoGeneral(c, PermisoInsumos, [](fPresupPost &) {});
        if (HasFatalFailure())
            return;
        oficializa(c, PermisoInsumos);
    });
    archivado(PermisoInsumos, 1);
    EXPECT_EQ(OficStore::of(m_sim->server())
                  .filas(iddt, QStringLiteral("AFI"), QStringLiteral("0001"))
                  .value(0)
                  .value(5),
              QStringLiteral("25.00"))
        << "velna-sim holds the corrected input";
}
