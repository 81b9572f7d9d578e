/*
 * Checks the export crossing query in layers: the number and destination checks, the PTR look-ups,
 * the run of consra queries, and what the tabs and labels show at the end. The fixture loads the
 * reference tables and wraps the simulator's consra handler, so each request is recorded in
 * m_pedidos and may be answered from m_respuestas instead. Tests fill m_respuestas, open the form
 * with abre, send a number with consulta, and compare the codes asked, the enabled tabs and the
 * texts. Canned replies persist within a test, so the tests that run several cases clear or
 * replace them. The reply to query 24 decides most of what follows, which is why cabecera builds a
 * valid one to vary.
 */
#include "frmCruceExpo.h"

#include "CatalogoIdentificadores.h"
#include "CruceExpo.h"
#include "DbTest.h"
#include "Entrel.h"
#include "Globals.h"
#include "Recorrido.h"
#include "ScriptedDialogs.h"
#include "SimData.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "TextoLegible.h"

#include <QApplication>
#include <QFrame>
#include <QTabBar>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

// velna-sim's crossed declarations (sim/data/cruce_*.txt): one that fills every tab, one
// without refund, write-offs or lists, and one of another declarant.
const QString Completa = QStringLiteral("24001EC01000301N");
const QString SinReintegro = QStringLiteral("24001EC01000302Y");
const QString DeOtro = QStringLiteral("24001EC01000303P");

// Adds the right control letter to 15 characters. A test number built this way can fail only for
// the part under test and not for its letter.
QString conLetra(const QString &quince)
{
    return quince + Catalogo::CalculaLetraControl(quince);
}

// The crossing query at office 001 on 20/03/2024, signed in with the test card's CUIT, over the
// reference rows velna-sim's download ships (PTR, STA, DOC) and a velna-sim of its own.
class CruceExpoTest : public DbTest
{
protected:
    // Reference rows and the error text go in before the form exists, since its checks read them.
    // The consra handler is wrapped after routeServices, and the dialogs are installed before a
    // form can show one.
    void SetUp() override
    {
        DbTest::SetUp();
        // The base may have been skipped or have failed, and then there is no database to prepare.
        if (IsSkipped() || HasFatalFailure())
            return;
        db().setOperDate(QStringLiteral("20/03/2024"));
        Constantes::gAduana = QStringLiteral("001");
        Inicio::gCuit = QStringLiteral("20314567898");
        Inicio::gDescAgente = QStringLiteral("Despachante Ejemplar, Juan");
        Constantes::gMainHost = QStringLiteral("NODOT");
        cargaReferencias();
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (16, ?)"),
                     {QStringLiteral("No se pudo enviar el pedido")});
        m_sim.routeServices(db(), Constantes::gMainHost);
        m_dialogs = ScriptedDialogs::install();
        // Every consra request, code and argument, in order.
        const SimServer::Handler real = m_sim.server().handler(QStringLiteral("consra"));
        // Records each request, then answers from m_respuestas if the code is there and from the
        // simulator's own handler if not. That handler was fetched beforehand and captured by
        // copy; fetched in here, it would be this wrapper calling itself.
        m_sim.server().setHandler(QStringLiteral("consra"), [this, real](const QString &instancia,
                                                                         const Grid &pedido) {
            // The query code is the first cell of row 0 and the argument the first cell of row 1.
            // value() gives an empty default when either is missing, so a request without argument
            // is noted as its code and a bare "|".
            m_pedidos.append(pedido.value(0).value(0) + u'|' + pedido.value(1).value(0));
            const QString codigo = pedido.value(0).value(0);
            if (m_respuestas.contains(codigo))
                return m_respuestas.value(codigo);
            return real(instancia, pedido);
        });
    }

    // Destroys the form while the base's database still stands.
    void TearDown() override
    {
        m_form.reset();
        DbTest::TearDown();
    }

    // Loads PTR, STA and DOC from the files of the simulator's download. PTR rows are replaced one
    // by one, by type and national code, so seeded rows that the download does not mention stay.
    void cargaReferencias()
    {
        const QString carpeta = QStringLiteral(VELNA_SIM_DATA "/telecarga/");
        const SimTable ptr = SimTable::load(carpeta + QStringLiteral("PTR.txt"));
        for (int i = 0; i < ptr.size(); ++i) {
            const SimTable::Row r = ptr.row(i);
            // The download replaces what a new database was seeded with.
            db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = ? AND CPTRNAT = ?"),
                         {r[QStringLiteral("CTPT")], r[QStringLiteral("CPTRNAT")]});
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                        "(?, ?, ?, ?)"),
                         {r[QStringLiteral("CTPT")], r[QStringLiteral("APTR")].toInt(),
                          r[QStringLiteral("CPTRNAT")], r[QStringLiteral("LPTRNAT")]});
        }
        // The files hold dates as dd/MM/yyyy text. They are bound as dates so that validity ranges
        // are compared by day and not as strings.
        const auto fecha = [](const QString &texto) {
            return Value(QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")));
        };
        const SimTable sta = SimTable::load(carpeta + QStringLiteral("STA.txt"));
        for (int i = 0; i < sta.size(); ++i) {
            const SimTable::Row r = sta.row(i);
            agregaSta(r[QStringLiteral("ISTA")], fecha(r[QStringLiteral("DSTAEFF")]),
                      fecha(r[QStringLiteral("DSTAFIN")]), r[QStringLiteral("LSTA")],
                      r[QStringLiteral("CSTAIMPEXP")]);
        }
        const SimTable doc = SimTable::load(carpeta + QStringLiteral("DOC.txt"));
        for (int i = 0; i < doc.size(); ++i) {
            const SimTable::Row r = doc.row(i);
            db().Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, LDOCDESC) "
                                        "VALUES (?, ?, ?, ?)"),
                         {r[QStringLiteral("CDOC")], fecha(r[QStringLiteral("DDOCINI")]),
                          fecha(r[QStringLiteral("DDOCFIN")]), r[QStringLiteral("LDOCDESC")]});
        }
    }

    // Adds one destination type with its first day, its end and its import/export indicator. The
    // loader uses it, and so do tests that need a type whose validity touches the operation date.
    void agregaSta(const QString &ista, const Value &desde, const Value &hasta,
                   const QString &descripcion, const QString &impExp)
    {
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, LSTA, CSTAIMPEXP) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {ista, desde, hasta, descripcion, impExp});
    }

    // Starts from a new form even when one is open: the new form is built first, then the
    // assignment destroys the old one. Tests with several cases call it per case so that nothing
    // carries over.
    frmCruceExpo &abre()
    {
        m_form = std::make_unique<frmCruceExpo>();
        m_form->show();
        m_form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        return *m_form;
    }

    // The number typed and "&Mostrar Datos" pressed with its access key.
    void consulta(const QString &numero)
    {
        tecleaCampo(m_form->EcDeclaracion, numero);
        pulsa(Qt::Key_M, m_form->SCMostrarDatos);
    }

    // Sends Alt and the key, then lets events run until the button is no longer down, for up to
    // 200 waits of 5 ms. The query or reset has run by the time the button is released.
    void pulsa(Qt::Key tecla, QPushButton *boton)
    {
        QTest::keyClick(m_form.get(), tecla, Qt::AltModifier);
        for (int i = 0; i < 200 && boton->isDown(); ++i)
            QTest::qWait(5);
    }

    // Finds a label by its object name. A wrong name fails the test and reads as empty, so the
    // test goes on to its other checks instead of crashing on a null pointer.
    QString dato(const char *nombre) const
    {
        const QLabel *etiqueta = m_form->findChild<QLabel *>(QLatin1String(nombre));
        EXPECT_TRUE(etiqueta) << nombre;
        return etiqueta ? etiqueta->text() : QString();
    }

    // Rows as strings with "|" between the cells, in display order, for comparing a whole list at
    // once.
    static QStringList filas(const QTreeWidget *lista)
    {
        QStringList t;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < lista->columnCount(); ++c)
                celdas << lista->topLevelItem(i)->text(c);
            t << celdas.join(u'|');
        }
        return t;
    }

    // The enabled state of each tab in index order, whether or not the tab widget is visible.
    QList<bool> pestanas() const
    {
        QList<bool> habilitadas;
        for (int i = 0; i < m_form->STDeclaracion->count(); ++i)
            habilitadas << m_form->STDeclaracion->isTabEnabled(i);
        return habilitadas;
    }

    // The codes without their arguments, in the order asked, which is the trace that the run tests
    // compare.
    QStringList codigosPedidos() const
    {
        QStringList codigos;
        for (const QString &p : m_pedidos)
            codigos << p.section(u'|', 0, 0);
        return codigos;
    }

    QStringList mensajes() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.text;
        return textos;
    }

    // A reply of query 24 for a declaration of the signed-in declarant, with `cambios` over
    // the columns.
    static Grid cabecera(const QMap<int, QString> &cambios = {})
    {
        // 30 cells, empty unless set here. Cell 4 must be the signed-in CUIT, or the run ends at
        // this reply; cell 5 is the procedure and cell 24 the key the detail queries ask by.
        QStringList fila(30);
        fila[0] = QStringLiteral("OFIC");
        fila[2] = QStringLiteral("30701234568");
        fila[3] = QStringLiteral("Importadora Ficticia del Sur S.A.");
        fila[4] = QStringLiteral("20314567898");
        fila[5] = QStringLiteral("P1");
        fila[6] = QStringLiteral("02/02/2024");
        fila[24] = QStringLiteral("CLAVE");
        // Applied last, so a change wins over the defaults. The keys index the row directly and
        // must be from 0 to 29.
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            fila[it.key()] = it.value();
        return {{QStringLiteral("OK")}, fila};
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs;
    SimFixture m_sim;
    std::unique_ptr<frmCruceExpo> m_form;
    // One entry per consra request, as "code|argument". Tests that send more than one declaration
    // clear it in between.
    QStringList m_pedidos;
    QMap<QString, Grid> m_respuestas; // canned replies by query code
};
ZEL_DB_TEST_SUITE(CruceExpoTest);

TEST_P(CruceExpoTest, NumberAndDestinationChecks)
{
    // This type starts on the operation date and EC99 below ends on it. Together they fix the
    // range: the first day counts as valid, the end day does not.
    agregaSta(QStringLiteral("EC98"), Value(QDate(2024, 3, 20)), Value(QDate(3000, 12, 31)),
              QStringLiteral("Empieza hoy"), QStringLiteral("E"));
    agregaSta(QStringLiteral("EC99"), Value(QDate(1995, 1, 1)), Value(QDate(2024, 3, 20)),
              QStringLiteral("Termina hoy"), QStringLiteral("E"));
    // Valid by date, but its indicator "Z" is in no PTR row, so it cannot be taken for an export.
    agregaSta(QStringLiteral("XX01"), Value(QDate(1995, 1, 1)), Value(QDate(3000, 12, 31)),
              QStringLiteral("Sin indicador"), QStringLiteral("Z"));
    // The two checks are independent, so each case states both results. A number reads as year,
    // office, type, counter and letter: 24, 001, EC01, 000301, N. The destination check looks at
    // the type alone, so a wrong letter or office can still give true there.
    const struct
    {
        const char *caso;
        QString numero;
        bool numeroValido;
        bool exportacion;
    } casos[] = {
        {"an export of the office", Completa, true, true},
        {"empty", QString(), false, false},
        {"15 characters: the type alone is checked", Completa.left(15), false, true},
        {"17 characters", Completa + u'X', false, true},
        {"another office, right letter", conLetra(QStringLiteral("24073EC01000301")), false, true},
        {"the letter in lower case", Completa.left(15) + u'n', false, true},
        {"a wrong letter", Completa.left(15) + u'A', false, true},
        {"a year that is no number", conLetra(QStringLiteral("2X001EC01000301")), false, true},
        {"a counter that is no number", conLetra(QStringLiteral("24001EC01A00301")), false, true},
        {"a type STA does not hold", conLetra(QStringLiteral("24001ZZ99000301")), true, false},
        {"an import", QStringLiteral("24001IC04000101S"), true, false},
        {"a type valid from today", conLetra(QStringLiteral("24001EC98000301")), true, true},
        {"a type valid until today", conLetra(QStringLiteral("24001EC99000301")), true, false},
        {"an indicator PTR does not hold", conLetra(QStringLiteral("24001XX01000301")), true,
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(CruceExpo::ValidaNroDeclaracion(c.numero), c.numeroValido);
        // A marker that no look-up would return; finding it unchanged shows that a refusal does
        // not write to its output arguments.
        QString ista = QStringLiteral("antes");
        QString lsta = QStringLiteral("antes");
        const bool exportacion = CruceExpo::ValidaDestinacion(c.numero, ista, lsta);
        EXPECT_EQ(exportacion, c.exportacion);
        if (!exportacion) {
            EXPECT_EQ(ista + lsta, QStringLiteral("antesantes")) << "refused: nothing set";
        }
    }
    QString ista;
    QString lsta;
    ASSERT_TRUE(CruceExpo::ValidaDestinacion(Completa, ista, lsta));
    EXPECT_EQ(ista, u"EC01");
    EXPECT_EQ(lsta, u"Exportación a consumo");
}

TEST_P(CruceExpoTest, PtrLookUpsBothWays)
{
    // The doubled quote stores the code A'B. The look-up below has to find it, so a quote in the
    // value must not break the statement it runs.
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                "('PRUEBA', 7, 'A''B', NULL)"));
    // Ordinal and description start with values that no row holds, to tell a written result from
    // an untouched one.
    qint16 ordinal = -5;
    QString descripcion = QStringLiteral("antes");
    EXPECT_TRUE(CruceExpo::LeePtrNat(QStringLiteral("PRUEBA"), QStringLiteral("A'B"), ordinal,
                                     descripcion));
    EXPECT_EQ(ordinal, 7);
    EXPECT_EQ(descripcion, QString()) << "a null description reads empty";
    // OFIC is ordinal 2 of ETADDT, the state on which the display rules tested further down
    // depend.
    EXPECT_TRUE(CruceExpo::LeePtrNat(QStringLiteral("ETADDT"), QStringLiteral("OFIC"), ordinal,
                                     descripcion));
    EXPECT_EQ(ordinal, 2);
    EXPECT_EQ(descripcion, u"Oficializada");

    QString nacional = QStringLiteral("antes");
    descripcion = QStringLiteral("antes");
    EXPECT_TRUE(CruceExpo::LeePtrAptr(QStringLiteral("PROCDDT"), 3, nacional, descripcion));
    EXPECT_EQ(nacional, u"P3");
    nacional = descripcion = QStringLiteral("antes");
    ordinal = -5;
    // Neither direction finds a row here. Both must return false and leave the code, the
    // description and the ordinal as they were.
    EXPECT_FALSE(CruceExpo::LeePtrAptr(QStringLiteral("PROCDDT"), 99, nacional, descripcion));
    EXPECT_FALSE(CruceExpo::LeePtrNat(QStringLiteral("PROCDDT"), QStringLiteral("P9"), ordinal,
                                      descripcion));
    EXPECT_EQ(nacional + descripcion, QStringLiteral("antesantes"));
    EXPECT_EQ(ordinal, -5);
}

// A declaration velna-sim crossed: the queries in their order, every tab filled and enabled,
// the number frame disabled until "&Reiniciar"; then one that crossed less shows nothing of the
// first.
TEST_P(CruceExpoTest, CrossingFillsEveryTabAndTheResetStartsOver)
{
    abre();
    EXPECT_EQ(m_form->windowTitle(), u"Cruce de Exportación");
    EXPECT_FALSE(m_form->STDeclaracion->isVisible());
    consulta(Completa);
    EXPECT_EQ(mensajes(), QStringList());
    // The full run is 14 queries. Code 37 follows 31 because containers were found, and 33 and 34
    // follow 32 because its reply brought a write-off key; the shorter declaration further down
    // skips these three.
    EXPECT_EQ(codigosPedidos(), (QStringList{"24", "35", "27", "26", "28", "29", "31", "37", "30",
                                             "25", "32", "33", "34", "14"}));
    EXPECT_EQ(m_pedidos.value(2), u"27|K2400130100") << "the detail queries ask by the key";
    EXPECT_EQ(m_pedidos.value(11), u"33|BJ24000777") << "the history by the write-off key";
    EXPECT_TRUE(m_form->STDeclaracion->isVisible());
    EXPECT_FALSE(m_form->SFDeclaracion->isEnabled());
    EXPECT_EQ(pestanas(), (QList<bool>{true, true, true, true, true, true, true, true}));

    EXPECT_EQ(dato("LAcddteta"), u"Oficializada");
    EXPECT_EQ(dato("LAista") + u'|' + dato("LADescDest"), u"EC01|Exportación a consumo");
    // The 11 digits of the CUIT arrive plain and are shown grouped 2-8-1: 30701234568 becomes
    // 30-70123456-8.
    EXPECT_EQ(dato("LAnddtimmoie"), u"30-70123456-8");
    EXPECT_EQ(dato("LADescImpExp"), u"Importadora Ficticia del Sur S.A.");
    EXPECT_EQ(dato("LAcddtagr") + u'|' + dato("LADescDespachante"),
              u"20-31456789-8|Despachante Ejemplar, Juan");
    EXPECT_EQ(dato("LAddtoficia"), u"02/02/2024");
    EXPECT_EQ(dato("LAdddtpost"), QString()) << "general procedure";
    EXPECT_EQ(dato("LAdddtpresen"), u"01/02/2024");
    EXPECT_EQ(dato("LabulConf"), u"SI");
    EXPECT_EQ(dato("LAcddtcumpli"), u"Sí");
    EXPECT_EQ(dato("LACanal"), u"VERDE");
    EXPECT_EQ(dato("LARamo"), u"2/DOC");
    EXPECT_EQ(dato("Lacddtpagore"), u"Draw-back por cancelación");
    // The refund amount is shown with a point for thousands and a comma for decimals, while the
    // quantities of the next lines keep the decimal point of the reply.
    EXPECT_EQ(dato("LaMontosRein"), u"1.234,50");
    EXPECT_EQ(dato("LAddeocre"), u"01/05/2024");
    EXPECT_EQ(dato("LaLapso"), u"9") << "refund 01/05/2024, blocked 10/05/2024";
    EXPECT_EQ(dato("Laqbulcancum") + u'|' + dato("Laqbulpespcu"), u"12|5400.250");
    EXPECT_EQ(dato("Laljcuresol"), u"RG 1234/24");
    EXPECT_EQ(dato("Lacjcuciepcu"), u"No");
    EXPECT_EQ(filas(m_form->GDocumentos),
              (QStringList{"Factura comercial|Sí", "Conocimiento de embarque|No"}));
    // The last column comes from query 37, joined to the rows of query 31 by container.
    // TGHU7654321 has no manifested value, so its cell stays empty.
    EXPECT_EQ(filas(m_form->GContenedores),
              (QStringList{"MSCU1234567|Sí|10|4500.250|10", "TGHU7654321|No|2|900|"}))
        << "the manifested value of a container query 31 did not list is dropped";
    EXPECT_EQ(filas(m_form->GMotivos), (QStringList{"M01|Demora en puerto de salida"}));
    EXPECT_EQ(filas(m_form->GManifiestos),
              (QStringList{"MAERSK|BL77001|24001MANI000045X|CANC|07/02/2024"}));
    EXPECT_EQ(filas(m_form->GItems), (QStringList{"0001|11"}));
    EXPECT_EQ(filas(m_form->GHisItem), (QStringList{"0001|12"}));
    EXPECT_EQ(filas(m_form->GHiscont), (QStringList{"MSCU1234567|S|10|4500.250"}));

    // The tabs are walked with the keyboard: the tab bar has the focus, Ctrl+Tab goes on.
    EXPECT_EQ(QApplication::focusWidget(), m_form->STDeclaracion->tabBar());
    // Right moves from the first tab to the next one. Afterwards the focus is put on a button, to
    // show that Ctrl+Tab turns pages from there too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(m_form->STDeclaracion->currentIndex(), frmCruceExpo::TabReintegros);
    m_form->SCReiniciar->setFocus();
    QTest::keyClick(m_form->SCReiniciar, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(m_form->STDeclaracion->currentIndex(), frmCruceExpo::TabBultos);
    QTest::keyClick(m_form->SCReiniciar, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_form->STDeclaracion->currentIndex(), frmCruceExpo::TabReintegros);
    // Every key that turns pages, from every page the query opened.
    EXPECT_EQ(Recorrido::pasosDeSolapas(m_form->STDeclaracion,
                                        [this] { m_form->SCReiniciar->setFocus(); }),
              QStringList());

    // The reset has to undo the whole display: tabs hidden, number frame enabled again, field,
    // labels and lists empty.
    pulsa(Qt::Key_R, m_form->SCReiniciar);
    EXPECT_FALSE(m_form->STDeclaracion->isVisible());
    EXPECT_TRUE(m_form->SFDeclaracion->isEnabled());
    EXPECT_EQ(m_form->EcDeclaracion->text(), QString());
    // The first two tabs stay enabled without data. The other six are enabled only by a reply that
    // has something for them.
    EXPECT_EQ(pestanas(), (QList<bool>{true, true, false, false, false, false, false, false}));
    // The labels that show data are told from the captions by their box frame, so a data label
    // added later is covered without naming it here.
    for (QLabel *etiqueta : m_form->findChildren<QLabel *>())
        if (etiqueta->frameShape() == QFrame::Box) {
            EXPECT_EQ(etiqueta->text(), QString()) << etiqueta->objectName().toStdString();
        }
    for (QTreeWidget *lista : m_form->findChildren<QTreeWidget *>())
        EXPECT_EQ(lista->topLevelItemCount(), 0) << lista->objectName().toStdString();

    // Forgets the first run, so that the codes compared below belong to the second declaration.
    m_pedidos.clear();
    consulta(SinReintegro);
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(codigosPedidos(),
              (QStringList{"24", "35", "27", "26", "28", "29", "31", "30", "25", "32", "14"}))
        << "no write-off key: the histories are not asked";
    EXPECT_TRUE(m_form->STDeclaracion->isVisible());
    EXPECT_EQ(pestanas(), (QList<bool>{true, true, false, false, false, false, false, false}));
    EXPECT_EQ(dato("LAnddtimmoie"), u"30-70999888-5");
    EXPECT_EQ(dato("LabulConf"), u"NO");
    // Fields that the first declaration filled and this one has no data for; any text here would
    // be left over from it.
    for (const char *vacio : {"LaMontosRein", "LAddeocre", "LaLapso", "Laqbulcancum",
                              "Laljcuresol", "Lacddtpagore"})
        EXPECT_EQ(dato(vacio), QString()) << vacio;
    for (QTreeWidget *lista : m_form->findChildren<QTreeWidget *>())
        EXPECT_EQ(lista->topLevelItemCount(), 0) << lista->objectName().toStdString();
}

// velna-sim's crossing of a declaration cancelled since: beside an officialized one, which
// hides them, its channel and branch are shown.
TEST_P(CruceExpoTest, ACrossingNoLongerOfficializedShowsItsChannelAndBranch)
{
    // Channel and branch are filled in both cases and differ just in being hidden. The branch
    // reads "2/" when nothing follows its number.
    const struct
    {
        const char *numero, *estado;
        bool oculta;
        const char *canal, *ramo;
    } casos[] = {
        {"24001EC01000304Z", "Cancelada", false, "ROJO", "1/FIS"},
        {"24001EC01000302Y", "Oficializada", true, "VERDE", "2/"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        abre();
        consulta(QString::fromLatin1(c.numero));
        EXPECT_EQ(mensajes(), QStringList());
        ASSERT_TRUE(m_form->STDeclaracion->isVisible());
        EXPECT_EQ(dato("LAcddteta"), QString::fromUtf8(c.estado));
        // isHidden asks for the label's own flag. isVisible would also be false for a label on a
        // page that is not in front.
        for (const char *etiqueta : {"LACanal", "LARamo"})
            EXPECT_EQ(m_form->findChild<QLabel *>(QLatin1String(etiqueta))->isHidden(), c.oculta)
                << etiqueta;
        EXPECT_EQ(dato("LACanal"), QString::fromLatin1(c.canal));
        EXPECT_EQ(dato("LARamo"), QString::fromLatin1(c.ramo));
    }
}

// Refused numbers never reach the central system; another declarant's declaration stops the
// run at its first reply; Escape leaves whatever the field holds.
TEST_P(CruceExpoTest, RefusedNumbersAndAnotherDeclarant)
{
    abre();
    // The first two numbers fail the check of the number itself. The third is well formed but of
    // an import type, so it passes that check and gets the other message.
    const struct
    {
        const char *caso;
        QString numero;
        QString mensaje;
    } casos[] = {
        {"a wrong letter", Completa.left(15) + u'A',
         QStringLiteral("La Declaración no es un permiso de embarque válido.")},
        {"another office", conLetra(QStringLiteral("24073EC01000301")),
         QStringLiteral("La Declaración no es un permiso de embarque válido.")},
        {"an import", QStringLiteral("24001IC04000101S"),
         QStringLiteral("La Declaración no es un permiso de embarque de una exportación.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        m_dialogs->clear();
        consulta(c.numero);
        // Once as the field is left, once more as "&Mostrar Datos" validates it again.
        EXPECT_EQ(mensajes(), (QStringList{c.mensaje, c.mensaje}));
        // The refusal happens in the form: not one consra request was recorded.
        EXPECT_TRUE(m_pedidos.isEmpty());
        EXPECT_FALSE(m_form->STDeclaracion->isVisible());
    }

    m_dialogs->clear();
    // A number the form accepts, so query 24 is sent. Its reply names another declarant, and
    // neither query 35 nor any later one follows.
    consulta(DeOtro);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral(
                              "El CUIT del despachante, no pertenece al despachante de conexión.")});
    EXPECT_EQ(codigosPedidos(), QStringList{"24"});
    EXPECT_FALSE(m_form->STDeclaracion->isVisible());
    EXPECT_TRUE(m_form->SFDeclaracion->isEnabled());

    // Set directly, not typed, so an invalid value sits in the focused field without having been
    // checked. Escape must close the form without a box complaining about it.
    m_form->EcDeclaracion->setText(QStringLiteral("NO ES UN NUMERO"));
    m_form->EcDeclaracion->SetFocus();
    m_dialogs->clear();
    QTest::keyClick(m_form->EcDeclaracion->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(mensajes(), QStringList());
}

// How each query's answer steers the run, with canned replies of the central system.
TEST_P(CruceExpoTest, RepliesSteerTheRun)
{
    // The two unsuccessful statuses, "!OK" for nothing found and "ERR" for a failure, are not
    // treated alike. Query 35 lets the run go on after the first and stops it after the second;
    // query 27 does the opposite.
    const Grid nada{{QStringLiteral("!OK")}};
    const Grid err{{QStringLiteral("ERR"), QStringLiteral("falla")}};
    // A write-off row of 15 cells, all "x". Cell 14, the last one, is the write-off key, so this
    // reply makes the run ask for the histories 33 and 34.
    const Grid bajasSinClave{{QStringLiteral("OK")}, QStringList(15, QStringLiteral("x"))};
    Grid bajasSinClaveVacia = bajasSinClave;
    // The same row with the key emptied: the write-offs still enable their tab, but 33 and 34 are
    // not asked.
    bajasSinClaveVacia[1][14].clear();
    // Each case overrides some replies and gives the codes then asked, whether the tabs appear,
    // and which tabs beyond the first two are enabled. Query 28 enables tab 2 for a single row
    // with some quantity in it: four empty cells or two rows do not, while "", "", "", "4" does.
    const struct
    {
        const char *caso;
        QMap<QString, Grid> respuestas;
        QStringList pedidos;
        bool mostrado;
        QList<int> pestanasHabilitadas;
    } casos[] = {
        {"24 finds nothing", {{"24", nada}}, {"24"}, false, {}},
        {"24 with a status row alone", {{"24", {{"OK"}}}}, {"24"}, false, {}},
        {"27 finds nothing: the run stops", {{"27", nada}}, {"24", "35", "27"}, false, {}},
        {"27 fails: the run goes on", {{"27", err}},
         {"24", "35", "27", "26", "28", "29", "31", "30", "25", "32", "14"}, true, {}},
        {"35 fails: the run stops", {{"35", err}}, {"24", "35"}, false, {}},
        {"28 with two rows", {{"28", {{"OK"}, {"1", "2", "3", "4"}, {"5", "6", "7", "8"}}}},
         {"24", "35", "27", "26", "28", "29", "31", "30", "25", "32", "14"}, true, {}},
        {"28 with four empty cells", {{"28", {{"OK"}, {"", "", "", ""}}}},
         {"24", "35", "27", "26", "28", "29", "31", "30", "25", "32", "14"}, true, {}},
        {"28 with one quantity", {{"28", {{"OK"}, {"", "", "", "4"}}}},
         {"24", "35", "27", "26", "28", "29", "31", "30", "25", "32", "14"}, true, {2}},
        {"31 finds containers, 37 fails", {{"31", {{"OK"}, {"C1", "S", "1", "2"}}}, {"37", err}},
         {"24", "35", "27", "26", "28", "29", "31", "37"}, false, {6}},
        {"32 with a write-off key", {{"32", bajasSinClave}},
         {"24", "35", "27", "26", "28", "29", "31", "30", "25", "32", "33", "34", "14"}, true,
         {7}},
        {"32 without a write-off key", {{"32", bajasSinClaveVacia}},
         {"24", "35", "27", "26", "28", "29", "31", "30", "25", "32", "14"}, true, {7}},
        {"26 with a reason status", {{"26", {{"!OK", "motivo"}}}}, {"24", "35", "27", "26"},
         false, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Replaces the whole map, so the replies of the previous case are gone. The lines below
        // add a default for each code the case left out.
        m_respuestas = c.respuestas;
        if (!m_respuestas.contains(QStringLiteral("24")))
            m_respuestas.insert(QStringLiteral("24"), cabecera());
        // No refund: the status row alone, which lets the run go on.
        if (!m_respuestas.contains(QStringLiteral("27")))
            m_respuestas.insert(QStringLiteral("27"), {{QStringLiteral("OK")}});
        // Nothing found for the remaining codes. With these defaults the run reaches query 14, so
        // a shorter list of codes comes from the reply under test.
        for (const char *codigo : {"25", "26", "28", "29", "30", "31", "32", "35", "27", "33",
                                      "34", "37", "14"})
            if (!m_respuestas.contains(QLatin1String(codigo)))
                m_respuestas.insert(QLatin1String(codigo), nada);
        m_pedidos.clear();
        m_dialogs->clear();
        abre();
        consulta(Completa);
        EXPECT_EQ(codigosPedidos(), c.pedidos);
        // A stopped run may already have enabled a tab: when 37 fails after 31 found containers,
        // tab 6 is on although the tabs are not shown.
        EXPECT_EQ(m_form->STDeclaracion->isVisible(), c.mostrado);
        EXPECT_EQ(mensajes(), QStringList()) << "the run stops without a box of its own";
        // Starts at TabBultos because the two tabs before it are enabled in any case. The tabs
        // without a mention in the case must be disabled.
        for (int tab = frmCruceExpo::TabBultos; tab <= frmCruceExpo::TabBajas; ++tab)
            EXPECT_EQ(m_form->STDeclaracion->isTabEnabled(tab), c.pestanasHabilitadas.contains(tab))
                << "tab " << tab;
    }
}

// The display's rules: conforming packages, the delay, the refund amount, the dates by
// procedure, and what the state of ordinal 2 hides.
TEST_P(CruceExpoTest, DisplayRules)
{
    // Each case gives the cells to change in the reply to query 24, the optional refund date and
    // amount, and the texts expected by label name. The delay is a number of days without sign: a
    // refund on 01/05/2024 gives 9 against 10/05/2024 and 11 against 20/04/2024.
    const struct
    {
        const char *caso;
        QMap<int, QString> cabecera;
        QString reintegro; // refund date, query 35
        QString monto;     // refund amount, query 27
        QMap<QString, QString> esperado;
    } casos[] = {
        {"pre-fulfilment S, fulfilment empty", {{10, "S"}}, "", "", {{"LabulConf", "SI"}}},
        {"both S", {{10, "S"}, {11, "S"}}, "", "", {{"LabulConf", "SI"}}},
        {"fulfilment S alone", {{11, "S"}}, "", "", {{"LabulConf", "SI"}}},
        {"an N wins", {{10, "S"}, {11, "N"}}, "", "", {{"LabulConf", "NO"}}},
        {"N before", {{10, "N"}, {11, "S"}}, "", "", {{"LabulConf", "NO"}}},
        {"neither", {}, "", "", {{"LabulConf", ""}}},
        {"other letters", {{10, "X"}, {11, "Y"}}, "", "", {{"LabulConf", ""}}},
        {"blocked after the refund", {{15, "10/05/2024"}}, "01/05/2024", "",
         {{"LaLapso", "9"}, {"Ladddtbloqop", "10/05/2024"}}},
        {"the other date before the refund", {{13, "20/04/2024"}}, "01/05/2024", "",
         {{"LaLapso", "11"}}},
        {"no refund date", {{13, "20/04/2024"}}, "", "", {{"LaLapso", ""}}},
        {"an amount with a point", {}, "", "1234.5", {{"LaMontosRein", "1.234,50"}}},
        {"an empty amount", {}, "", " ", {{"LaMontosRein", "0,00"}}},
        {"a large amount", {}, "", "1234567.891", {{"LaMontosRein", "1.234.567,89"}}},
        {"general procedure", {{5, "P1"}, {6, "02/02/2024"}, {8, "01/02/2024"}}, "", "",
         {{"LAddtoficia", "02/02/2024"}, {"LAdddtpost", ""}, {"LAdddtpresen", "01/02/2024"}}},
        {"courier procedure without a related declaration",
         {{5, "P3"}, {6, "02/02/2024"}, {8, "01/02/2024"}}, "", "",
         {{"LAddtoficia", ""}, {"LAdddtpost", "01/02/2024"}}},
        {"courier procedure with a related declaration",
         {{5, "P3"}, {7, "24001EC01000302Y"}, {8, "01/02/2024"}}, "", "",
         {{"LAddtoficia", "05/02/2024"}, {"LAdddtpost", "01/02/2024"}}},
        {"another procedure", {{5, "P2"}, {6, "02/02/2024"}, {8, "01/02/2024"}}, "", "",
         {{"LAddtoficia", ""}, {"LAdddtpost", ""}}},
        {"courier declaration in state option 2: the display stops after the dates",
         {{0, "OFIC"}, {5, "P3"}, {8, "01/02/2024"}, {11, "S"}}, "", "",
         {{"LAcddteta", "Oficializada"}, {"LAdddtpost", "01/02/2024"}, {"LabulConf", ""},
          {"LAdddtpresen", ""}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        m_respuestas.clear();
        // Keeps the other queries quiet so that the labels depend on 24, 35 and 27. Code 14 is not
        // canned, so the simulator answers it.
        for (const char *codigo : {"25", "26", "28", "29", "30", "31", "32", "33", "34", "37"})
            m_respuestas.insert(QLatin1String(codigo), {{QStringLiteral("!OK")}});
        m_respuestas.insert(QStringLiteral("24"), cabecera(c.cabecera));
        // No date means that query 35 finds nothing, which lets the run go on. Otherwise the date
        // travels in the second cell of the row after the status.
        m_respuestas.insert(QStringLiteral("35"),
                            c.reintegro.isEmpty()
                                ? Grid{{QStringLiteral("!OK")}}
                                : Grid{{QStringLiteral("OK")}, {QStringLiteral("R"), c.reintegro}});
        // Without an amount the reply is ERR, because "!OK" would stop the run at this query. The
        // case with a single space is not empty, so it is sent as a blank amount and shows as
        // 0,00.
        m_respuestas.insert(QStringLiteral("27"),
                            c.monto.isEmpty() ? Grid{{QStringLiteral("ERR")}}
                                              : Grid{{QStringLiteral("OK")}, {c.monto}});
        abre();
        consulta(Completa);
        ASSERT_TRUE(m_form->STDeclaracion->isVisible());
        for (auto it = c.esperado.begin(); it != c.esperado.end(); ++it)
            EXPECT_EQ(dato(it.key().toLatin1().constData()), it.value()) << it.key().toStdString();
    }
}

// The officialized state (option 2 of ETADDT) hides the channel and the branch; with the courier
// procedure it also sends query 31 with the related declaration.
TEST_P(CruceExpoTest, OfficializedStateHidesChannelAndCourierAsksContainersByTheRelatedNumber)
{
    // Nothing found for the detail queries. What the run asks and hides then depends on the reply
    // to query 24 alone.
    for (const char *codigo : {"25", "26", "28", "29", "30", "32", "33", "34", "35", "37", "31"})
        m_respuestas.insert(QLatin1String(codigo), {{QStringLiteral("!OK")}});
    m_respuestas.insert(QStringLiteral("27"), {{QStringLiteral("OK")}});
    // Cells 16 to 18 hold values, so the two labels are hidden because of the state and not for
    // want of data.
    m_respuestas.insert(QStringLiteral("24"),
                        cabecera({{0, "OFIC"}, {5, "P1"}, {16, "R"}, {17, "1"}, {18, "X"}}));
    abre();
    consulta(Completa);
    ASSERT_TRUE(m_form->STDeclaracion->isVisible());
    const QLabel *canal = m_form->findChild<QLabel *>(QStringLiteral("LACanal"));
    const QLabel *ramo = m_form->findChild<QLabel *>(QStringLiteral("LARamo"));
    EXPECT_TRUE(canal->isHidden());
    EXPECT_TRUE(ramo->isHidden());
    // With the general procedure P1, query 31 asks by the key from cell 24.
    EXPECT_TRUE(m_pedidos.contains(QStringLiteral("31|CLAVE")));

    m_pedidos.clear();
    // Procedure P3 in state OFIC, with a related declaration in cell 7: query 31 now asks by that
    // number instead of the key. The requests were cleared just before, so the entry found is of
    // this run.
    m_respuestas.insert(QStringLiteral("24"),
                        cabecera({{0, "OFIC"}, {5, "P3"}, {7, "24001EC01000302Y"}}));
    abre();
    consulta(Completa);
    EXPECT_TRUE(m_pedidos.contains(QStringLiteral("31|24001EC01000302Y")));

    m_pedidos.clear();
    // The same procedure in state CANC. The related number is present but not used, which shows
    // that the state and the procedure are both needed, and the channel is visible again.
    m_respuestas.insert(QStringLiteral("24"), cabecera({{0, "CANC"}, {5, "P3"}, {7, "OTRA"}}));
    abre();
    consulta(Completa);
    EXPECT_TRUE(m_pedidos.contains(QStringLiteral("31|CLAVE")));
    EXPECT_FALSE(m_form->findChild<QLabel *>(QStringLiteral("LACanal"))->isHidden());
}

} // namespace

namespace {

// A run that failed half-way leaves the form ready for another number; what it stored (the
// refund, an enabled tab) is not shown with the next declaration's data.
TEST_P(CruceExpoTest, AFailedRunLeavesNothingForTheNextOne)
{
    // Codes 24, 26, 27, 28 and 35 are missing here because each gets its own reply below.
    for (const char *codigo : {"25", "29", "30", "31", "32", "33", "34", "37"})
        m_respuestas.insert(QLatin1String(codigo), {{QStringLiteral("!OK")}});
    m_respuestas.insert(QStringLiteral("24"), cabecera());
    // Queries 35, 27 and 26 come before 28 in the run. By the time 28 fails, the refund date, the
    // amount and the documents have been received.
    m_respuestas.insert(QStringLiteral("35"),
                        {{QStringLiteral("OK")}, {QStringLiteral("R"), QStringLiteral("01/05/2024")}});
    m_respuestas.insert(QStringLiteral("27"), {{QStringLiteral("OK")}, {QStringLiteral("99.5")}});
    m_respuestas.insert(QStringLiteral("26"),
                        {{QStringLiteral("OK")}, {QStringLiteral("FACT"), QStringLiteral("S")}});
    // This is the failure that stops the run half-way, after the values above were stored and
    // before the tabs are shown.
    m_respuestas.insert(QStringLiteral("28"), {{QStringLiteral("ERR"), QStringLiteral("falla")}});
    abre();
    consulta(Completa);
    ASSERT_FALSE(m_form->STDeclaracion->isVisible());
    ASSERT_TRUE(m_form->SFDeclaracion->isEnabled());

    // The same queries now bring nothing, so a refund or a document seen after the second run can
    // only be left over from the first.
    m_respuestas.insert(QStringLiteral("35"), {{QStringLiteral("!OK")}});
    m_respuestas.insert(QStringLiteral("27"), {{QStringLiteral("OK")}});
    m_respuestas.insert(QStringLiteral("26"), {{QStringLiteral("!OK")}});
    m_respuestas.insert(QStringLiteral("28"), {{QStringLiteral("!OK")}});
    // The number is still in the field and the form is the same one; abre is not called again
    // because a new form would have nothing left over to detect.
    pulsa(Qt::Key_M, m_form->SCMostrarDatos);
    ASSERT_TRUE(m_form->STDeclaracion->isVisible());
    EXPECT_EQ(dato("LaMontosRein"), QString());
    EXPECT_EQ(dato("LAddeocre"), QString());
    // The documents tab was enabled by query 26 of the failed run and must be disabled again, with
    // its list empty.
    EXPECT_FALSE(m_form->STDeclaracion->isTabEnabled(frmCruceExpo::TabDocumentos));
    EXPECT_EQ(m_form->GDocumentos->topLevelItemCount(), 0);
}

} // namespace
