#include "frmConPosAra.h"

#include "Entrel.h"
#include "Globals.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "Telecarga.h"
#include "ValidaFixture.h"
#include "WhenModal.h"
#include "frmDescrip.h"
#include "Recordset.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

// The nomenclature query against a velna-sim of the test's own
// (sim/data/nomenclador_consulta.txt for sa_cons; descripciones_zur.txt and sufijos.txt for
// the description window), at the operation date 15/03/2026.
class frmConPosAraTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({15, 16, 1065, 2100, 9145, 9146, 9147, 9148, 9149});
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        Telecarga::gPathTemp = tempPath(QStringLiteral("work/"));
        m_form = std::make_unique<frmConPosAra>();
        m_form->show();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void TearDown() override
    {
        m_form.reset();
        ValidaFixture::TearDown();
    }

    QStringList cajas()
    {
        QStringList t;
        for (const Dialogs::MessageBox &b : m_dialogs->messages())
            t << b.text;
        m_dialogs->clear();
        return t;
    }

    void busca(const QString &clave)
    {
        tecleaCampo(m_form->adcCod, clave);
        QTest::mouseClick(m_form->cmdAcept, Qt::LeftButton);
    }

    QStringList lista() const
    {
        QStringList filas;
        for (int i = 0; i < m_form->lstDesc->topLevelItemCount(); ++i)
            filas << m_form->lstDesc->topLevelItem(i)->text(0) + u'|' +
                         m_form->lstDesc->topLevelItem(i)->text(1);
        return filas;
    }

    void dobleClic(int fila)
    {
        QTreeWidgetItem *item = m_form->lstDesc->topLevelItem(fila);
        const QPoint p = m_form->lstDesc->visualItemRect(item).center();
        QTest::mouseClick(m_form->lstDesc->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(m_form->lstDesc->viewport(), Qt::LeftButton, {}, p);
    }

    void responde(const char *servicio, const SimServer::Grid &respuesta)
    {
        m_sim.server().setHandler(QString::fromLatin1(servicio),
                                  [respuesta](const QString &, const SimServer::Grid &) {
                                      return respuesta;
                                  });
    }

    // The description window that a double click or Enter opens, closed at once; its text.
    QString ventanaDescripcion(const std::function<void()> &abre)
    {
        QString texto;
        const WhenModal ventana([&](QWidget *w) {
            auto *d = qobject_cast<frmDescrip *>(w);
            ASSERT_TRUE(d);
            texto = d->text();
            d->close();
        });
        abre();
        return texto;
    }

    QString rutaTrabajo() const { return tempPath(QStringLiteral("work/CPOSAR.TMP")); }

    SimFixture m_sim;
    std::unique_ptr<frmConPosAra> m_form;
};
ZEL_DB_TEST_SUITE(frmConPosAraTest);

// The key's shapes: the first broken rule names the message; accepted keys show none.
TEST_P(frmConPosAraTest, KeyShapes)
{
    const struct
    {
        const char *clave;
        int mensaje;
    } cases[] = {
        {"8471", 9146},           {"8471.", 9146},           {"8471.3", 0},
        {"8471-30", 9147},        {"84A1.30", 9145},         {"8471.30-12", 9148},
        {"8471.3A", 9145},        {"8471.30.12-100", 9149},  {"8471.30.12.10A", 9145},
        {"8471.30.12.100", 0},    {"8471.30.", 0},           {"8471.30.12.", 0},
        {"8A71.30.12.100", 9145},
    };
    for (const auto &c : cases) {
        tecleaCampo(m_form->adcCod, QLatin1String(c.clave));
        const QStringList mostrados = cajas();
        if (c.mensaje == 0)
            EXPECT_TRUE(mostrados.isEmpty()) << c.clave;
        else
            EXPECT_EQ(mostrados, QStringList{QStringLiteral("%1 - Mensaje %1").arg(c.mensaje)})
                << c.clave;
    }
}

// A date after the operation date is refused; the operation date and earlier ones are not.
TEST_P(frmConPosAraTest, QueryDateNotAfterTheOperationDate)
{
    EXPECT_EQ(m_form->adcFecha->text(), u"15/03/2026");
    tecleaCampo(m_form->adcFecha, QStringLiteral("16/03/2026"));
    EXPECT_EQ(cajas(), QStringList{"1065 - Mensaje 1065"});
    for (const char *fecha : {"15/03/2026", "01/01/2001"}) {
        tecleaCampo(m_form->adcFecha, QLatin1String(fecha));
        EXPECT_TRUE(cajas().isEmpty()) << fecha;
    }
}

// A search lists each key with the first line of its description and a continuation row per
// further line; searching again keeps the keys' rows and appends the continuation rows again.
// A key without results shows its box and changes nothing; "Recomenzar" empties the list and
// deletes the work file.
TEST_P(frmConPosAraTest, SearchListsTheKeysLineByLine)
{
    busca(QStringLiteral("8471.3"));
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sa_cons")),
              (SimServer::Grid{{"8471.3", "20260315"}}));
    const QStringList primera{"8471.3|Máquinas ficticias portátiles",
                              " |De peso inferior a 10 kg",
                              "8471.30.12|Con teclado y pantalla",
                              "8471.30.12.000B|Las demás",
                              "8471.30.12.100C|De prueba\r",
                              " |Con batería\r"};
    EXPECT_EQ(lista(), primera);
    EXPECT_TRUE(QFile::exists(tempPath(QStringLiteral("work/CPOSAR.TMP"))));
    EXPECT_TRUE(m_form->cmdBorrar->isEnabled());

    busca(QStringLiteral("8471.30.12.100"));
    EXPECT_EQ(lista(), primera + QStringList{" |Con batería\r"});

    busca(QStringLiteral("9999.9"));
    const auto boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"La clave: 9999.9 no existe o se encuentra fuera de vigencia");
    EXPECT_EQ(boxes[0].title, u"ERROR");
    EXPECT_EQ(lista().size(), 7);

    QTest::mouseClick(m_form->cmdBorrar, Qt::LeftButton);
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_FALSE(m_form->cmdBorrar->isEnabled());
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("work/CPOSAR.TMP"))));
    EXPECT_EQ(m_form->adcFecha->text(), u"15/03/2026");
    EXPECT_EQ(m_form->adcCod->typeUse(), Entrel::UseMandatory);
}

// A continuation row is never left selected; a double click on a full position picks it and
// shows its description with its value suffixes; on a heading, the description and the note
// that suffixes belong to positions.
TEST_P(frmConPosAraTest, DoubleClickPicksAndDescribes)
{
    busca(QStringLiteral("7777.10"));
    ASSERT_EQ(lista().size(), 2);

    QString texto;
    {
        const WhenModal ventana([&](QWidget *w) {
            auto *d = qobject_cast<frmDescrip *>(w);
            ASSERT_TRUE(d);
            texto = d->text();
            d->close();
        });
        dobleClic(1);
    }
    EXPECT_EQ(m_form->gpPosAran, u"7777.10.20.300Q");
    EXPECT_TRUE(texto.contains(QStringLiteral("Sufijos de valor:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("   QB01 = Marca reconocida"))) << texto.toStdString();

    {
        const WhenModal ventana([&](QWidget *w) {
            texto = qobject_cast<frmDescrip *>(w)->text();
            w->close();
        });
        dobleClic(0);
    }
    EXPECT_EQ(m_form->gpPosAran, u"7777.10.20.300Q"); // a heading is no pick
    EXPECT_TRUE(texto.contains(QStringLiteral("Solicitarlos a nivel de posición arancelaria.")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral(" = ")));

    m_form->lstDesc->clearSelection();
    new QTreeWidgetItem(m_form->lstDesc, QStringList{QStringLiteral(" "), QStringLiteral("x")});
    QTreeWidgetItem *continuacion = m_form->lstDesc->topLevelItem(2);
    QTest::mouseClick(m_form->lstDesc->viewport(), Qt::LeftButton, {},
                      m_form->lstDesc->visualItemRect(continuacion).center());
    EXPECT_FALSE(continuacion->isSelected());
}

// Arrow keys that reach a continuation row leave it unselected, as a click does, so that Enter
// there asks the central system nothing; the next key row is selected again.
TEST_P(frmConPosAraTest, KeysOntoAContinuationRowSelectNothing)
{
    busca(QStringLiteral("8471.3"));
    ASSERT_EQ(lista().size(), 6);
    m_form->lstDesc->setFocus();
    m_form->lstDesc->setCurrentItem(m_form->lstDesc->topLevelItem(0));
    QTest::keyClick(m_form->lstDesc, Qt::Key_Down);
    ASSERT_EQ(m_form->lstDesc->currentItem()->text(0), u" ");
    EXPECT_FALSE(m_form->lstDesc->currentItem()->isSelected());
    QTest::keyClick(m_form->lstDesc, Qt::Key_Return);
    EXPECT_TRUE(m_sim.server().lastRequest(QStringLiteral("sd_zur")).isEmpty());
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_TRUE(m_form->gpPosAran.isEmpty());

    QTest::keyClick(m_form->lstDesc, Qt::Key_Down);
    ASSERT_EQ(m_form->lstDesc->currentItem()->text(0), u"8471.30.12");
    EXPECT_TRUE(m_form->lstDesc->currentItem()->isSelected());
}

// The work file keeps one record per reply row with the description rewritten (a leading line
// feed dropped, each carriage return followed by a line feed); the list cuts it at its line
// feeds, trimming blanks only.
TEST_P(frmConPosAraTest, WorkFileRewritesLineBreaksAndTheListCutsThem)
{
    responde("sa_cons", {{"OK"},
                         {"1111.11", "\nA\nB\n"},
                         {"2222.22", "A\rB\r"},
                         {"3333.33", "  solo  "}});
    busca(QStringLiteral("1111.11"));
    EXPECT_TRUE(cajas().isEmpty());
    Recordset rs = Recordset::openFile(rutaTrabajo());
    QStringList guardado;
    for (; !rs.eof(); rs.moveNext())
        guardado << rs.value(QStringLiteral("ZUR")).toText() + u'=' +
                        rs.value(QStringLiteral("DESC")).toText();
    EXPECT_EQ(guardado, (QStringList{"1111.11=A\nB\n", "2222.22=A\r\nB\r\n", "3333.33=  solo  "}));
    EXPECT_EQ(lista(), (QStringList{"1111.11|A", " |B", "2222.22|A\r", " |B\r", "3333.33|solo"}));
}

// A failed service leaves everything as it was: sa_cons's failure box comes from the service
// client (message 15 under title 2100); a work file that cannot be written is reported once
// and the form stays usable.
TEST_P(frmConPosAraTest, FailedSearchesChangeNothing)
{
    busca(QStringLiteral("7777.10"));
    const QStringList antes = lista();
    ASSERT_EQ(antes.size(), 2);

    const QString trabajo = Telecarga::gPathTemp;
    QFile tapon(tempPath(QStringLiteral("tapon")));
    ASSERT_TRUE(tapon.open(QIODevice::WriteOnly));
    tapon.close();
    Telecarga::gPathTemp = tempPath(QStringLiteral("tapon/"));
    busca(QStringLiteral("8471.3"));
    auto boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.startsWith(u"Error: 3004 (")) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(lista(), antes);
    m_dialogs->clear();
    Telecarga::gPathTemp = trabajo;

    responde("sa_cons", {{"!OK", "Fuera de servicio"}});
    busca(QStringLiteral("8471.3"));
    boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(u"Mensaje 15")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].title.contains(u"Mensaje 2100")) << boxes[0].title.toStdString();
    EXPECT_EQ(lista(), antes);
    EXPECT_TRUE(m_form->cmdBorrar->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(m_form->isVisible());
}

// Enter on a row acts as a double click. The pick is made before sd_zur is asked and stands
// when it fails; a reply without rows still opens the window with the suffixes; a reply whose
// row is empty is a key that does not exist. "&Salir" hands the pick over and deletes the work
// file.
TEST_P(frmConPosAraTest, PickStandsWhateverTheDescriptionReply)
{
    busca(QStringLiteral("8471.3"));
    ASSERT_EQ(lista().size(), 6);
    m_form->lstDesc->setFocus();
    m_form->lstDesc->setCurrentItem(m_form->lstDesc->topLevelItem(0));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_form->lstDesc, Qt::Key_Down);
    ASSERT_EQ(m_form->lstDesc->currentItem()->text(0), u"8471.30.12.000B");
    QString texto = ventanaDescripcion([&] { QTest::keyClick(m_form->lstDesc, Qt::Key_Return); });
    EXPECT_EQ(m_form->gpPosAran, u"8471.30.12.000B");
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_zur")),
              (SimServer::Grid{{"8471.30.12.000", "20260315"}}));
    EXPECT_TRUE(texto.contains(u"Sufijos de valor:")) << texto.toStdString();

    responde("sd_zur", {{"OK"}});
    texto = ventanaDescripcion([&] { QTest::keyClick(m_form->lstDesc, Qt::Key_Return); });
    EXPECT_TRUE(texto.contains(u"No posee")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"Sufijos de valor:")) << texto.toStdString();

    responde("sd_zur", {{"OK"}, {""}});
    QTest::keyClick(m_form->lstDesc, Qt::Key_Down);
    QTest::keyClick(m_form->lstDesc, Qt::Key_Return);
    auto boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"La clave: 8471.30.12.100 no existe o se encuentra fuera de vigencia");
    EXPECT_EQ(m_form->gpPosAran, u"8471.30.12.100C");
    m_dialogs->clear();

    responde("sd_zur", {{"!OK", "Fuera de servicio"}});
    QTest::keyClick(m_form->lstDesc, Qt::Key_Up);
    QTest::keyClick(m_form->lstDesc, Qt::Key_Return);
    boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(u"Mensaje 15")) << boxes[0].text.toStdString();
    EXPECT_EQ(m_form->gpPosAran, u"8471.30.12.000B");

    QTest::keyClick(m_form.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_FALSE(QFile::exists(rutaTrabajo()));
    EXPECT_EQ(m_form->gpPosAran, u"8471.30.12.000B");
}

// A click on a column header sorts every row, continuation rows too (they leave their keys),
// and turns the order at each click; the work file is not touched.
TEST_P(frmConPosAraTest, ColumnClickSortsAllRows)
{
    busca(QStringLiteral("7777.10"));
    busca(QStringLiteral("8471.3"));
    const QByteArray archivo = [&] {
        QFile f(rutaTrabajo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QHeaderView *cabecera = m_form->lstDesc->header();
    const auto clic = [&](int columna) {
        // Apart enough not to make a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                          QPoint(cabecera->sectionViewportPosition(columna) + 5,
                                 cabecera->height() / 2));
    };
    const auto claves = [&] {
        QStringList t;
        for (const QString &fila : lista())
            t << fila.section(u'|', 0, 0);
        return t;
    };
    clic(0);
    QStringList esperado = claves();
    std::sort(esperado.begin(), esperado.end(), std::greater<>());
    EXPECT_EQ(claves(), esperado);
    EXPECT_EQ(claves().last(), u" ");
    clic(0);
    std::reverse(esperado.begin(), esperado.end());
    EXPECT_EQ(claves(), esperado);
    {
        QFile f(rutaTrabajo());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), archivo);
    }

    // Keys a later search brings take their sorted place with their own description.
    responde("sa_cons", {{"OK"}, {"0101.01", "Caballos"}, {"9999.99.99.999Z", "Otra cosa"}});
    busca(QStringLiteral("0101.01"));
    const QStringList filas = lista();
    EXPECT_TRUE(filas.contains(u"0101.01|Caballos")) << filas.join(u'/').toStdString();
    EXPECT_TRUE(filas.contains(u"9999.99.99.999Z|Otra cosa")) << filas.join(u'/').toStdString();
    EXPECT_EQ(filas.last(), u"9999.99.99.999Z|Otra cosa");
}

// An opener's fixed date stays fixed through "&Recomenzar"; the pick survives it.
TEST_P(frmConPosAraTest, RestartKeepsAnOpenersFixedDate)
{
    m_form->adcFecha->setTypeUse(Entrel::UseShown);
    busca(QStringLiteral("7777.10"));
    m_form->gpPosAran = QStringLiteral("7777.10.20.300Q");
    // The access key clicks the button once it has shown itself pressed.
    QTest::keyClick(m_form.get(), Qt::Key_R, Qt::AltModifier);
    for (int i = 0; i < 200 && m_form->cmdBorrar->isDown(); ++i)
        QTest::qWait(5);
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_EQ(m_form->adcFecha->typeUse(), Entrel::UseShown);
    EXPECT_EQ(m_form->adcFecha->text(), u"15/03/2026");
    EXPECT_EQ(m_form->adcCod->typeUse(), Entrel::UseMandatory);
    EXPECT_TRUE(m_form->adcCod->lineEdit()->hasFocus());
    EXPECT_EQ(m_form->gpPosAran, u"7777.10.20.300Q");
}

} // namespace
