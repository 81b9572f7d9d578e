#include "CtcFixture.h"
#include "Entrel.h"
#include "FTrfDec.h"
#include "SimServices.h"
#include "WhenModal.h"
#include "frmCentCtc.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <string_view>

namespace {

const QString Declaracion = QStringLiteral("24001EC01000203Y");
const QString TituloTrf =
    QStringLiteral("Servicio de Transferencia individual de declaracion al centralizador");
const QString TituloCtc = QStringLiteral("Certificado de tipificacion y clasificacion");

// The transfer of the declaration 24001EC01000203Y of sim/data/transferencias*.txt: item 0001
// (8471.30.12) backed by CTC00000000003, item 0002 (8471.30.19) by CTC00000000004.
class FTrfDecTest : public CtcFixture
{
protected:
    // Opens the form, runs `act` while it is up; true when it closed itself.
    bool conForm(const std::function<void(FTrfDec &)> &act)
    {
        bool cerrado = true;
        {
            const WhenModalOf<FTrfDec> modal([&](FTrfDec &f) {
                act(f);
                cerrado = !f.isVisible();
                if (!cerrado)
                    pulsa(f.BCancelar);
            });
            FTrfDec form;
            form.InitForm();
            EXPECT_TRUE(modal.fired());
        }
        return cerrado;
    }

    void carga(FTrfDec &f, const QString &numero = Declaracion)
    {
        tecleaCampo(f.AcIddtext, numero);
        pulsa(f.BInfo);
    }

    void linea(FTrfDec &f, const char *ictc, const char *nro)
    {
        tecleaCampo(f.AcICtc, QString::fromLatin1(ictc));
        tecleaCampo(f.AcInsCtc, QString::fromLatin1(nro));
        pulsa(f.BInsCtc);
    }

    // Both items backed and accepted.
    void transfiere(FTrfDec &f)
    {
        carga(f);
        linea(f, "CTC00000000003", "1");
        linea(f, "CTC00000000003", "2");
        pulsa(f.BItemSig);
        linea(f, "CTC00000000004", "1");
        pulsa(f.BOk);
    }
};
ZEL_DB_TEST_SUITE(FTrfDecTest);

// A declaration transferred with a line per item is kept by the central system; a second
// transfer is refused with its text and leaves the form with its lines.
TEST_P(FTrfDecTest, TransfersOnceWithALinePerItem)
{
    EXPECT_TRUE(conForm([&](FTrfDec &f) {
        carga(f);
        EXPECT_FALSE(f.FIngDec->isEnabled());
        EXPECT_TRUE(f.FItem->isVisible());
        EXPECT_EQ(f.LaNddtimmioe->text(), u"30701234568");
        EXPECT_EQ(f.LaDddtoficia->text(), u"16/02/2026");
        EXPECT_EQ(f.LaNartext->text(), u"0001");
        EXPECT_EQ(f.LaQartuntdcl->text(), u"10,00");
        EXPECT_FALSE(f.BItmAnt->isEnabled());
        EXPECT_TRUE(f.BItemSig->isEnabled());
        EXPECT_TRUE(cajas().isEmpty());
        pulsa(f.BOk);
        EXPECT_EQ(cajas(), QStringList{"Sistema Informático VELNA - Error|" + mensaje(152)});
        linea(f, "CTC00000000003", "1");
        linea(f, "CTC00000000003", "2");
        EXPECT_EQ(f.lVCtc->topLevelItemCount(), 2);
        pulsa(f.BItemSig);
        EXPECT_EQ(f.LaNartext->text(), u"0002");
        EXPECT_EQ(f.LaQartuntdsp->text(), u"0,00");
        EXPECT_FALSE(f.BItemSig->isEnabled());
        EXPECT_EQ(f.lVCtc->topLevelItemCount(), 0);
        // The next key is the certificate of the item shown, as after the load.
        EXPECT_TRUE(f.AcICtc->lineEdit()->hasFocus());
        linea(f, "CTC00000000004", "1");
        pulsa(f.BItmAnt);
        EXPECT_EQ(f.lVCtc->topLevelItemCount(), 2);
        EXPECT_TRUE(f.AcICtc->lineEdit()->hasFocus());
        pulsa(f.BOk);
    }));
    EXPECT_EQ(cajas(), QStringList{"ZUR|La declaracion fue centralizada exitosamente"});
    EXPECT_EQ(SimServices::lineasTransferidas(m_sim.server(), Declaracion),
              (QList<QStringList>{{"0002", "CTC00000000004", "2", "1", "0"},
                                  {"0001", "CTC00000000003", "1", "1", "0"},
                                  {"0001", "CTC00000000003", "1", "2", "0"}}));

    EXPECT_FALSE(conForm([&](FTrfDec &f) {
        transfiere(f);
        EXPECT_EQ(f.lVCtc->topLevelItemCount(), 1);
    }));
    EXPECT_EQ(cajas(), QStringList{TituloTrf + QStringLiteral("|La destinación ") + Declaracion +
                                   QStringLiteral(" ya fue transferida al centralizador")});
}

// A refusal without a reason, of the declaration's data or of the transfer, still says that
// the central system refused; the form stays with its lines.
TEST_P(FTrfDecTest, ARefusalWithoutReasonSaysSo)
{
    const QString sinMotivo =
        TituloTrf + QStringLiteral("|El sistema central rechazó el pedido sin decir el motivo.");
    for (const char *servicio : {"sd_gtrfddt", "sd_ctrfddt"}) {
        SCOPED_TRACE(servicio);
        const SimServer::Handler real = m_sim.server().handler(QString::fromLatin1(servicio));
        m_sim.server().setHandler(QString::fromLatin1(servicio),
                                  [](const QString &, const SimServer::Grid &) {
                                      return SimServer::Grid{{"ERR", " "}};
                                  });
        EXPECT_FALSE(conForm([&](FTrfDec &f) {
            if (servicio == std::string_view("sd_gtrfddt")) {
                carga(f);
                EXPECT_EQ(cajas(), QStringList{sinMotivo});
                EXPECT_TRUE(f.FIngDec->isEnabled());
            } else {
                transfiere(f);
                EXPECT_EQ(cajas(), QStringList{sinMotivo});
                EXPECT_EQ(f.lVCtc->topLevelItemCount(), 1);
            }
        }));
        m_sim.server().setHandler(QString::fromLatin1(servicio), real);
    }
}

// The transfer went out and its answer was lost after velna-sim had done it: "Ac&eptar" goes
// off, for a second press could transfer it twice, and Cancelar takes the focus; the form keeps
// the items and their lines, and "Item &Anterior" and "Item &Siguiente", which send nothing,
// still move through them, keys as the broker presses them.
TEST_P(FTrfDecTest, AfterAnUnknownOutcomeOnlyAceptarIsOff)
{
    m_sim.server().injectFailureOnce(QStringLiteral("sd_ctrfddt"),
                                     SimServer::Failure::DropAfterWork);
    EXPECT_FALSE(conForm([&](FTrfDec &f) {
        carga(f);
        linea(f, "CTC00000000003", "1");
        linea(f, "CTC00000000003", "2");
        pulsaPorLetra(&f, Qt::Key_S);
        ASSERT_EQ(f.LaNartext->text(), u"0002");
        linea(f, "CTC00000000004", "1");
        cajas();
        pulsaPorLetra(&f, Qt::Key_E);
        const QStringList vistas = cajas();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas[0].contains(QStringLiteral("No se sabe si el sistema central hizo lo "
                                                      "pedido")))
            << vistas[0].toStdString();
        EXPECT_FALSE(f.BOk->isEnabled());
        EXPECT_TRUE(f.BCancelar->hasFocus());
        EXPECT_TRUE(f.BItmAnt->isEnabled());
        EXPECT_FALSE(f.BItemSig->isEnabled()) << "the last item is shown";

        pulsaPorLetra(&f, Qt::Key_A);
        EXPECT_EQ(f.LaNartext->text(), u"0001");
        EXPECT_EQ(f.lVCtc->topLevelItemCount(), 2);
        EXPECT_FALSE(f.BItmAnt->isEnabled());
        EXPECT_TRUE(f.BItemSig->isEnabled());
        pulsaPorLetra(&f, Qt::Key_S);
        EXPECT_EQ(f.LaNartext->text(), u"0002");
        ASSERT_EQ(f.lVCtc->topLevelItemCount(), 1);
        EXPECT_EQ(f.lVCtc->topLevelItem(0)->text(0), u"CTC00000000004");
        EXPECT_FALSE(f.BOk->isEnabled()) << "moving through the items does not offer it again";
        pulsaPorLetra(&f, Qt::Key_E);
        EXPECT_TRUE(cajas().isEmpty());
    }));
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_ctrfddt")), 1);
    EXPECT_FALSE(SimServices::lineasTransferidas(m_sim.server(), Declaracion).isEmpty())
        << "velna-sim did it";
}

// The declaration number: its check letter and office; a declaration without items.
TEST_P(FTrfDecTest, DeclarationNumberChecks)
{
    conForm([&](FTrfDec &f) {
        tecleaCampo(f.AcIddtext, QStringLiteral("24001EC01000203K"));
        EXPECT_EQ(cajas(), QStringList{"Sistema Informático VELNA - Error|" + mensaje(402)});
        Constantes::gAduana = QStringLiteral("073");
        tecleaCampo(f.AcIddtext, Declaracion);
        EXPECT_EQ(cajas(), QStringList{"Sistema Informático VELNA - Error|" + mensaje(9106)});
        Constantes::gAduana = QStringLiteral("001");
        m_sim.server().setHandler(QStringLiteral("sd_gtrfddt"),
                                  [](const QString &, const SimServer::Grid &) {
                                      return SimServer::Grid{{"OK"}, {"30701234568", "X", "1"}};
                                  });
        carga(f);
        EXPECT_EQ(cajas(), QStringList{TituloTrf + "|No se encontraron items para la destinacion"});
        EXPECT_TRUE(f.FIngDec->isEnabled());
        EXPECT_FALSE(f.FItem->isVisible());
    });
}

// Lines: missing fields, a duplicate, a line the central system refuses, a reply that names no
// line; and an item left without lines stops the transfer.
TEST_P(FTrfDecTest, LineChecks)
{
    conForm([&](FTrfDec &f) {
        carga(f);
        pulsa(f.BInsCtc);
        EXPECT_EQ(cajas(), QStringList{"Sistema Informático VELNA - Error|" + mensaje(2002)});
        linea(f, "CTC00000000003", "1");
        linea(f, "CTC00000000003", "1");
        EXPECT_EQ(cajas(), QStringList{"Sistema Informático VELNA - Error|" + mensaje(2001)});
        linea(f, "CTC00000000004", "1");
        EXPECT_EQ(cajas(), QStringList{TituloCtc + "|El certificado CTC00000000004 no "
                                                   "corresponde a la posición y unidad"});
        linea(f, "CTC00000000003", "9");
        EXPECT_EQ(cajas(), QStringList{TituloCtc + "|La línea 9 no existe en el certificado "
                                                   "CTC00000000003"});
        EXPECT_EQ(f.lVCtc->topLevelItemCount(), 1);
        EXPECT_EQ(f.lVCtc->topLevelItem(0)->text(2), u"1");
        EXPECT_EQ(f.lVCtc->topLevelItem(0)->text(3), u"0");

        m_sim.server().setHandler(QStringLiteral("sd_verctc"),
                                  [](const QString &, const SimServer::Grid &) {
                                      return SimServer::Grid{{"OK"}};
                                  });
        linea(f, "CTC00000000003", "2");
        const QStringList vistas = cajas();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas[0].startsWith(TituloCtc + u'|'));
        EXPECT_EQ(f.lVCtc->topLevelItemCount(), 1);

        pulsa(f.BOk);
        EXPECT_EQ(cajas(), QStringList{TituloTrf + "|Existen Items sin informar CTC"});
        EXPECT_TRUE(m_sim.server().lastRequest(QStringLiteral("sd_ctrfddt")).isEmpty());

        f.lVCtc->topLevelItem(0)->setSelected(true);
        f.lVCtc->setFocus();
        QTest::keyClick(f.lVCtc, Qt::Key_Delete);
        EXPECT_EQ(f.lVCtc->topLevelItemCount(), 0);
        pulsa(f.BItemSig);
        EXPECT_EQ(cajas(), QStringList{"Sistema Informático VELNA - Error|" + mensaje(152)});
        EXPECT_EQ(f.LaNartext->text(), u"0001");
    });
}

// The individual transfer window asks for the declaration's data and shows nothing of it;
// "&Cancelar" leaves at once.
TEST_P(FTrfDecTest, IndividualTransferWindow)
{
    {
        const WhenModalOf<frmCentCtc> modal([&](frmCentCtc &f) {
            tecleaCampo(f.AcIddtext, QStringLiteral("24001EC01000299Z"));
            EXPECT_EQ(cajas(), QStringList{mensaje(16) + "|La destinación 24001EC01000299Z no se "
                                                         "encuentra registrada"});
            tecleaCampo(f.AcIddtext, Declaracion);
            EXPECT_TRUE(cajas().isEmpty());
            EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_gtrfddt")),
                      (SimServer::Grid{{Declaracion, "20314567898"}}));
            EXPECT_TRUE(f.LaExpDesc->text().isEmpty());
            f.AcIddtext->lineEdit()->setText(QStringLiteral("X"));
            pulsa(f.BCancelar);
            EXPECT_FALSE(f.isVisible());
        });
        frmCentCtc form;
        form.InitForm();
        EXPECT_TRUE(modal.fired());
    }
    EXPECT_TRUE(cajas().isEmpty());
}

} // namespace
