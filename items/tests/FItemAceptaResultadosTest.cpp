// "Ac&eptar" of items whose budget velna-sim's engine settles with models or through the manual
// settlement, driven with the keyboard: what is stored and sent, the same item accepted again,
// and the accept failing at each step after the store.
#include "BCompartido.h"
#include "BMainFields.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "FItemAceptaFixture.h"
#include "FItemGraba.h"
#include "FrmLMan.h"
#include "OficStore.h"
#include "Recordset.h"
#include "WhenModal.h"
#include "ZelError.h"
#include "frmPresup.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace {

// Answers the modal windows of one press by their kind, each once: the manual liquidation
// window, then the budget window. A kind that was expected and never came up fails the test.
class Ventanas
{
public:
    Ventanas(std::function<void(FrmLMan &)> liquidacion, std::function<void(frmPresup &)> presupuesto)
    {
        if (liquidacion)
            m_liquidacion.emplace(std::move(liquidacion));
        if (presupuesto)
            m_presupuesto.emplace(std::move(presupuesto));
    }

private:
    std::optional<WhenModalOf<FrmLMan>> m_liquidacion;
    std::optional<WhenModalOf<frmPresup>> m_presupuesto;
};

class FItemAceptaResultadosTest : public FItemAceptaFixture
{
protected:
    void SetUp() override
    {
        FItemAceptaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_posModelos = conLetra(QStringLiteral("5678.90.12.340"));
        m_posManual = conLetra(QStringLiteral("2345.10.00.010"));

        ptr("TIPTAX", 0, "P", "Pagar");
        ptr("TIPTAX", 1, "G", "Garantizar");
        ptr("TIPTAX", 4, "X", "Exento");
        ptr("TABON", 1, "SI", "Si");
        ptr("TABON", 2, "NO", "No");
        const Value desde(QDate(1995, 1, 1)), hasta(QDate(3999, 1, 1));
        for (const char *motivo : {"01", "02", "04", "05", "07"})
            db().Execute(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(motivo), desde, hasta,
                          QStringLiteral("Modelo ") + QLatin1String(motivo)});
        // The complementary data the manual settlement adds to the item, checked when the
        // item is budgeted again.
        for (const char *codigo : {"LIQMAN", "CPL09"})
            db().Execute(QStringLiteral("INSERT INTO ZCP (CZCP, IZCPIG, DZCPINI, DZCPFIN, "
                                        "LZCPDESC) VALUES (?, 'I', ?, ?, ?)"),
                         {QString::fromLatin1(codigo), desde, hasta, QString::fromLatin1(codigo)});
        db().Execute(QStringLiteral("INSERT INTO TAX (CTAX, DTAXEFF, DTAXFIN, LTAXABR, BTAXCON, "
                                    "CTAXTIPCTO) VALUES ('010', ?, ?, 'DERECHOS', 'S', 'I')"),
                     {desde, hasta});
    }
    // velna-sim's position with models and its position settled by the manual-settlement
    // control, under the full form with check letter that the item form takes.
    void agregaDatos(const QString &datos) override
    {
        copiaPosicion(datos, QStringLiteral("5678.90.12.3401"), QStringLiteral("5678.90.12.340"));
        copiaPosicion(datos, QStringLiteral("2345.10.00.0100"), QStringLiteral("2345.10.00.010"));
        agrega(datos, "posiciones.txt",
               "5678.90.12.340 | Aparatos imaginarios con modelos | 01/01/2000 |\n");
        // Statistical FOB 1200 for the 4 units: the model runs that take it settle more.
        agrega(datos, "valores_estadisticos.txt", "5678.90.12.340 | * | 300.00 | N\n");
        agrega(datos, "datos_posicion.txt",
               "5678.90.12.340 | UMM | 06\n5678.90.12.340 | SUFV | N\n5678.90.12.340 | MyM | N\n"
               "2345.10.00.010 | UMM | 06\n2345.10.00.010 | SUFV | N\n2345.10.00.010 | MyM | N\n");
        agrega(datos, "sufijos.txt", "4501.10.00.000 | AA | Marca\n");
    }
    void TearDown() override
    {
        FItemGraba::setObservadorPaso({});
        FrmLMan::Descarga();
        FItemAceptaFixture::TearDown();
    }

    // The rows of one position in the engine's files given to another.
    static void copiaPosicion(const QString &datos, const QString &de, const QString &a)
    {
        for (const char *archivo : {"arancel_conceptos.txt", "arancel_resultados.txt",
                                    "posiciones.txt", "valores_estadisticos.txt"}) {
            QFile f(datos + u'/' + QLatin1String(archivo));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << archivo;
            QByteArray nuevas;
            for (const QByteArray &linea : f.readAll().split('\n')) {
                if (linea.split('|').value(0).trimmed() == de.toLatin1())
                    nuevas += QByteArray(linea).replace(de.toLatin1(), a.toLatin1()) + '\n';
            }
            f.close();
            agrega(datos, archivo, nuevas);
        }
    }
    static void agrega(const QString &datos, const char *archivo, const QByteArray &filas)
    {
        QFile f(datos + u'/' + QLatin1String(archivo));
        ASSERT_TRUE(f.open(QIODevice::Append | QIODevice::Text)) << archivo;
        f.write(filas);
    }
    static QString conLetra(const QString &posicion)
    {
        for (char letra = 'A'; letra <= 'Z'; ++letra) {
            if (BCompartido::VerifLetraPosicion(posicion + QLatin1Char(letra)))
                return posicion + QLatin1Char(letra);
        }
        ADD_FAILURE() << "no check letter for " << posicion.toStdString();
        return QString();
    }

    // A new item of the position, typed as in insert mode.
    FItem &itemDe(const QString &posicion)
    {
        FItem &f = itemNuevo();
        f.AcIespnce->setText(posicion);
        return f;
    }

    // The budget window taken with its own button.
    static void aceptaVentana(frmPresup &ventana)
    {
        QApplication::setActiveWindow(&ventana);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
        ventana.cmdOk->setFocus();
        QTest::keyClick(ventana.cmdOk, Qt::Key_Space);
        if (ventana.isVisible()) {
            ADD_FAILURE() << "the budget window did not take its accept";
            ventana.cmdCancel->click();
        }
    }

    // "&Presupuesto" of an item the engine sends to the manual settlement: the manual
    // liquidation window gets the broker's part, then the budget window is accepted.
    void presupuestaManual(FItem &f, const std::function<void(FrmLMan &)> &broker)
    {
        {
            const Ventanas ventanas(
                [&](FrmLMan &w) {
                    w.activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
                    broker(w);
                    if (w.isVisible()) {
                        ADD_FAILURE() << "the manual liquidation window stayed open: "
                                      << mostrados();
                        QTest::keyClick(w.cmdCancel, Qt::Key_Escape);
                    }
                },
                aceptaVentana);
            pulsa(f, Qt::Key_P);
        }
        ASSERT_FALSE(modificado(f)) << mostrados();
        ASSERT_TRUE(f.BOk->isEnabled());
    }

    // One concept line of the manual liquidation typed into its entry row and inserted.
    static void lineaManual(FrmLMan &w, const char *concepto, const char *porcentaje,
                            const char *obligacion)
    {
        for (const auto &[campo, texto] : {std::pair{w.AdcConcepto, concepto},
                                           std::pair{w.adcCoefic, porcentaje},
                                           std::pair{w.adcOblig, obligacion}}) {
            campo->lineEdit()->setFocus();
            campo->lineEdit()->selectAll();
            QTest::keyClicks(campo->lineEdit(), QString::fromLatin1(texto));
            QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
        }
        QTest::mouseClick(w.cmdInsert, Qt::LeftButton);
    }

    // The item's rows of a table, selected columns joined by "|", sorted.
    QStringList filas(const QString &sql)
    {
        Recordset rs;
        db().GetRs(sql, {Id}, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList celdas;
            for (int i = 0; i < rs.fieldCount(); ++i)
                celdas << (rs.value(i).isNull() ? QStringLiteral("<null>") : rs.value(i).toText());
            out << celdas.join(u'|');
        }
        out.sort();
        return out;
    }

    // Every row the item has in the tables an accept writes, as text.
    QStringList itemGuardado()
    {
        QStringList out;
        for (const auto &[tabla, clave] :
             std::initializer_list<std::pair<const char *, const char *>>{
                 {"ART", "IDDT"}, {"LQA", "ILIQ"}, {"BNF", "IBNF"}, {"DVD", "IDVD"},
                 {"MAPL", "IDDT"}, {"CPL", "ICPL"}, {"SRG", "ISRG"}, {"DSC", "IDDT"}}) {
            for (const QString &fila :
                 filas(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND NART = '0001'")
                           .arg(QLatin1String(tabla), QLatin1String(clave))))
                out << QLatin1String(tabla) + u'|' + fila;
        }
        return out;
    }

    // The item's rows as velna-sim holds them in one block.
    QList<QStringList> enviadas(const char *bloque) const
    {
        return OficStore::of(m_sim->server())
            .filas(Id, QString::fromLatin1(bloque), QStringLiteral("0001"));
    }

    QString m_posModelos;
    QString m_posManual;
};
ZEL_DB_TEST_SUITE(FItemAceptaResultadosTest);

const QStringList ConceptosConModelos{
    "010|G|02", "010|G|03", "010|G|04", "010|G|05", "010|G|07", "010|P|NULO",
};
const QStringList ModelosGuardados{"1|01", "2|02", "3|03", "4|04", "5|05", "7|07"};

// An item whose position has models: the walk leaves one concept to pay and a guarantee of it
// for every model that raises it, and returns two models twice. Accepted, all of it is stored
// and sent; opened again, budgeted and accepted again, nothing is doubled.
TEST_P(FItemAceptaResultadosTest, ModelItemIsStoredSentAndAcceptedAgain)
{
    if (IsSkipped())
        return;
    for (const int vez : {1, 2}) {
        SCOPED_TRACE(vez == 1 ? "new item" : "opened again");
        FItem &f = vez == 1 ? itemDe(m_posModelos) : abre(1);
        // Changed, so that the budget is calculated again rather than shown from the rows.
        if (vez == 2)
            tecleaCampo(f.AcMartfob, QStringLiteral("1100"));
        presupuesta(f);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(f.gAraCall->Modelos()->Cantidad(), 8);
        m_dialogs->clear();
        pulsa(f, Qt::Key_E);
        ASSERT_EQ(FItem::Cargada(), nullptr) << mostrados();
        m_form = nullptr;
        EXPECT_EQ(estadoGuardado(), u"V/V");
        EXPECT_EQ(filas(QStringLiteral("SELECT CLQATAX, CLQATYP, CLQAMOTGAR FROM LQA "
                                       "WHERE ILIQ = ? AND NART = '0001'")),
                  ConceptosConModelos)
            << filas(QStringLiteral("SELECT CLQATAX, CLQATYP, CLQAMOTGAR FROM LQA WHERE ILIQ = ? "
                                    "AND NART = '0001'"))
                   .join(u' ')
                   .toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT CMOD, CMOT FROM MAPL WHERE IDDT = ? AND "
                                       "NART = '0001'")),
                  ModelosGuardados);
        EXPECT_EQ(enviadas("LQA").size(), ConceptosConModelos.size());
        EXPECT_EQ(enviadas("MAPL").size(), ModelosGuardados.size());
    }
}

// An item the engine sends to the manual settlement: the broker lists the concept, the control
// settles it, and the item is stored and sent. Opened again and settled again on the stored
// line, the item holds that line once and is accepted again.
TEST_P(FItemAceptaResultadosTest, ManualSettlementIsStoredSentAndSettledAgain)
{
    if (IsSkipped())
        return;
    for (const int vez : {1, 2}) {
        SCOPED_TRACE(vez == 1 ? "new item" : "opened again");
        FItem &f = vez == 1 ? itemDe(m_posManual) : abre(1);
        if (vez == 2)
            tecleaCampo(f.AcMartfob, QStringLiteral("1100"));
        presupuestaManual(f, [&](FrmLMan &w) {
            if (vez == 1) {
                ASSERT_EQ(w.lstLiq->topLevelItemCount(), 0);
                lineaManual(w, "010", "10", "P");
            } else {
                // The stored line comes back listed; the broker confirms it as it stands.
                ASSERT_EQ(w.lstLiq->topLevelItemCount(), 1);
                EXPECT_EQ(w.lstLiq->topLevelItem(0)->text(6), u"010");
            }
            ASSERT_EQ(w.lstLiq->topLevelItemCount(), 1) << mostrados();
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        if (HasFatalFailure())
            return;
        EXPECT_EQ(f.gAraCall->Conceptos()->Cantidad(), 1);
        m_dialogs->clear();
        pulsa(f, Qt::Key_E);
        ASSERT_EQ(FItem::Cargada(), nullptr) << mostrados();
        m_form = nullptr;
        EXPECT_EQ(estadoGuardado(), u"V/V");
        EXPECT_EQ(filas(QStringLiteral("SELECT CLQATAX, CLQATYP, CLQAMOTGAR FROM LQA "
                                       "WHERE ILIQ = ? AND NART = '0001'")),
                  QStringList{"010|P|NULO"});
        EXPECT_EQ(enviadas("LQA").size(), 1);
    }
}

// A failure at each step of the accept between the store and the send, answered False or
// raised: the item stays as it was stored before (a new one is not there), the form stays open
// and usable, and once budgeted again the accept stores and sends it once.
TEST_P(FItemAceptaResultadosTest, FailureBeforeTheSendLeavesTheStoredItemAsItWas)
{
    if (IsSkipped())
        return;
    const struct
    {
        const char *caso;
        int paso;
        bool lanza;
        bool guardado;
    } casos[] = {
        {"benefits refused, new item", FItemGraba::PasoBNF, false, false},
        {"documents raise, new item", FItemGraba::PasoDVD, true, false},
        {"concepts refused, stored item", FItemGraba::PasoLQA, false, true},
        {"benefits raise, stored item", FItemGraba::PasoBNF, true, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        if (!c.guardado) {
            db().Execute(QStringLiteral("DELETE FROM ART"));
            OficStore::of(m_sim->server()).borraItem(Id, QStringLiteral("0001"));
        }
        FItem &f = c.guardado ? abre(1) : itemDe(m_posModelos);
        if (c.guardado)
            tecleaCampo(f.AcMartfob, QStringLiteral("800"));
        presupuesta(f);
        if (HasFatalFailure())
            return;
        const QStringList antes = itemGuardado();
        const int envios = m_sim->server().requestCount(QStringLiteral("so_art_c"));
        FItemGraba::setObservadorPaso([&](int n) {
            if (n == c.paso && c.lanza)
                throw ZelError(5, QStringLiteral("falla inyectada"));
            return n != c.paso;
        });
        m_dialogs->clear();
        pulsa(f, Qt::Key_E);
        FItemGraba::setObservadorPaso({});

        ASSERT_EQ(FItem::Cargada(), &f);
        EXPECT_TRUE(f.isEnabled());
        EXPECT_EQ(itemGuardado(), antes);
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_art_c")), envios);
        EXPECT_EQ(f.gModo, c.guardado ? 1 : 0);
        if (c.lanza) {
            EXPECT_EQ(mostrados(), "ZUR - Error: Error: 5 (falla inyectada)");
        }

        m_dialogs->clear();
        presupuesta(f);
        if (HasFatalFailure())
            return;
        pulsa(f, Qt::Key_E);
        EXPECT_EQ(FItem::Cargada(), nullptr) << mostrados();
        m_form = nullptr;
        EXPECT_EQ(estadoGuardado(), u"V/V");
        EXPECT_GT(m_sim->server().requestCount(QStringLiteral("so_art_c")), envios);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?")), 1);
    }
}

// A failure after the store was committed (right after the send, or while the sent item is
// marked valid): the form is open, no longer in insert mode, and the next "Ac&eptar" rewrites
// the stored item instead of adding it again.
TEST_P(FItemAceptaResultadosTest, FailureAfterTheStoreLeavesTheFormModifyingTheItem)
{
    if (IsSkipped())
        return;
    for (const int paso : {int(FItemGraba::PasoEnvio), int(FItemGraba::PasoValido)}) {
        SCOPED_TRACE(paso);
        FItem &f = itemDe(m_posModelos);
        presupuesta(f);
        if (HasFatalFailure())
            return;
        FItemGraba::setObservadorPaso([&](int n) {
            if (n == paso)
                throw ZelError(5, QStringLiteral("falla inyectada"));
            return true;
        });
        m_dialogs->clear();
        pulsa(f, Qt::Key_E);
        FItemGraba::setObservadorPaso({});

        ASSERT_EQ(FItem::Cargada(), &f);
        EXPECT_TRUE(f.isEnabled());
        EXPECT_EQ(mostrados(), "ZUR - Error: Error: 5 (falla inyectada)");
        EXPECT_EQ(f.gModo, 1);
        // The item is stored, not yet valid; the central system has it only when the send ran.
        EXPECT_EQ(estadoGuardado(), u"X/X");
        EXPECT_EQ(enviadas("ART").size(), paso == FItemGraba::PasoEnvio ? 0 : 1);

        m_dialogs->clear();
        if (!f.BOk->isEnabled()) {
            presupuesta(f);
            if (HasFatalFailure())
                return;
        }
        pulsa(f, Qt::Key_E);
        EXPECT_EQ(FItem::Cargada(), nullptr) << mostrados();
        m_form = nullptr;
        EXPECT_EQ(estadoGuardado(), u"V/V");
        EXPECT_EQ(enviadas("ART").size(), 1);
        EXPECT_EQ(filas(QStringLiteral("SELECT CMOD, CMOT FROM MAPL WHERE IDDT = ? AND "
                                       "NART = '0001'")),
                  ModelosGuardados);
        db().Execute(QStringLiteral("DELETE FROM ART"));
        OficStore::of(m_sim->server()).borraItem(Id, QStringLiteral("0001"));
    }
}

// The central system is asked for the position's value suffixes before the store's
// transaction opens, and told of the item only once the store is committed.
TEST_P(FItemAceptaResultadosTest, NoExchangeWithTheCentralSystemWhileTheStoreIsOpen)
{
    if (IsSkipped())
        return;
    QStringList durante;
    SimServer &sim = m_sim->server();
    for (const QString &servicio : {QStringLiteral("sg_sufval"), QStringLiteral("so_art_c")}) {
        const SimServer::Handler propio = sim.handler(servicio);
        sim.setHandler(servicio, [&durante, servicio, propio](const QString &instancia,
                                                               const SimServer::Grid &pedido) {
            durante << servicio + (Inicio::baseDeDatos().inTransaction()
                                       ? QStringLiteral(" in a transaction")
                                       : QString());
            return propio(instancia, pedido);
        });
    }
    FItem &f = itemNuevo();
    presupuesta(f);
    if (HasFatalFailure())
        return;
    // A position with value suffixes: the store fills its suffix rows from the central system.
    f.gAraCall->PosTieneSuf = true;
    pulsa(f, Qt::Key_E);
    EXPECT_EQ(FItem::Cargada(), nullptr) << mostrados();
    m_form = nullptr;
    ASSERT_FALSE(durante.isEmpty());
    EXPECT_EQ(durante.first(), u"sg_sufval");
    EXPECT_TRUE(durante.contains(QStringLiteral("so_art_c"))) << durante.join(u',').toStdString();
    EXPECT_TRUE(durante.filter(QStringLiteral("transaction")).isEmpty())
        << durante.join(u',').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT CSVLSVL FROM SVL WHERE IDDT = ? AND NART = '0001'")),
              QStringList{"AA"});
}

} // namespace
