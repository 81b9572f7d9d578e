#include "AnchoSegunFuente.h"

#include "TestEnvironment.h"
#include "TextosCortados.h"
#include "UtilFncWindows.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Room the columns leave around a value's text.
constexpr int Margen = 16;

struct Columna
{
    const char *caso;
    QStringList textos;
};

// Many values whose characters have the same widths, so that most are never shaped; the
// widest somewhere among them, or a value that must be shaped.
const QList<Columna> Columnas = [] {
    QStringList codigos;
    for (int i = 0; i < 500; ++i)
        codigos << QStringLiteral("05001IC04%1X").arg(i * 7919 % 1000003, 6, 10, QLatin1Char('0'));
    QStringList cortosYUnLargoAlFinal = codigos.mid(0, 50);
    cortosYUnLargoAlFinal << QStringLiteral("Proveedor de artículos de ferretería y bazar");
    QStringList pares = codigos.mid(0, 50);
    pares << QStringLiteral("AVAVAVAVAVAVAVAVAVAVAVAVAV") << QStringLiteral("WWWWWWWWWWWWWWWWWWWWWW")
          << QStringLiteral("To Ty Yo LT 11111111111111");
    QStringList conformados = codigos.mid(0, 50);
    conformados << QStringLiteral("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
                                  "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301")
                << QStringLiteral("مرحبا بالعالم مرحبا بالعالم مرحبا بالعالم مرحبا")
                << QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
                                  "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600");
    // A mark, once met, keeps every later value that holds it from being summed.
    QStringList marcaOtraVez = codigos.mid(0, 50);
    marcaOtraVez << QStringLiteral("a\u0301") << codigos.mid(50, 50)
                 << QStringLiteral("i\u0301\u0301\u0301").repeated(60);
    return QList<Columna>{{"same widths, many values", codigos},
                          {"a mark met again, in the widest value", marcaOtraVez},
                          {"the widest value last", cortosYUnLargoAlFinal},
                          {"kerning pairs", pares},
                          {"values that must be shaped", conformados},
                          {"no values but the header", {}}};
}();

class AnchoSegunFuenteTest : public ZelTest
{};

// Every column ends at least as wide as its header and its widest value and at most a few
// pixels wider, whichever values are shaped and which are summed.
TEST_F(AnchoSegunFuenteTest, ColumnsTakeTheirWidestValue)
{
    QTreeWidget lista;
    lista.setColumnCount(int(Columnas.size()));
    lista.header()->setStretchLastSection(false);
    lista.setHeaderLabels(QStringList(Columnas.size(), QStringLiteral("Col")));
    for (int c = 0; c < lista.columnCount(); ++c)
        lista.setColumnWidth(c, 10);
    AnchoSegunFuente::columnas(&lista);

    qsizetype filas = 0;
    for (const Columna &c : Columnas)
        filas = qMax(filas, c.textos.size());
    QList<QTreeWidgetItem *> items;
    for (qsizetype i = 0; i < filas; ++i) {
        auto *item = new QTreeWidgetItem;
        for (qsizetype c = 0; c < Columnas.size(); ++c)
            item->setText(int(c), Columnas[c].textos.value(i));
        items << item;
    }
    lista.addTopLevelItems(items);
    QCoreApplication::processEvents();

    const QFontMetrics fm(lista.font());
    const QFontMetrics fmCabecera(lista.header()->font());
    for (qsizetype c = 0; c < Columnas.size(); ++c) {
        SCOPED_TRACE(Columnas[c].caso);
        int widest = fmCabecera.horizontalAdvance(QStringLiteral("Col"));
        for (const QString &t : Columnas[c].textos)
            widest = qMax(widest, fm.horizontalAdvance(t));
        EXPECT_GE(lista.columnWidth(int(c)), widest + Margen);
        EXPECT_LE(lista.columnWidth(int(c)), widest + Margen + 3);
    }
}

// A hidden column is neither measured nor takes another column's values.
TEST_F(AnchoSegunFuenteTest, AHiddenColumnIsLeftOut)
{
    QTreeWidget lista;
    lista.setColumnCount(3);
    lista.header()->setStretchLastSection(false);
    for (int c = 0; c < 3; ++c)
        lista.setColumnWidth(c, 10);
    lista.setColumnHidden(1, true);
    AnchoSegunFuente::columnas(&lista);
    const QString corto = QStringLiteral("X");
    const QString largo = QStringLiteral("Proveedor de artículos de ferretería y bazar");
    lista.addTopLevelItem(new QTreeWidgetItem({corto, largo, largo + largo}));
    QCoreApplication::processEvents();

    const QFontMetrics fm(lista.font());
    EXPECT_LE(lista.columnWidth(0), fm.horizontalAdvance(corto) + Margen + 3);
    EXPECT_GE(lista.columnWidth(2), fm.horizontalAdvance(largo + largo) + Margen);
    EXPECT_LE(lista.columnWidth(2), fm.horizontalAdvance(largo + largo) + Margen + 3);
    EXPECT_TRUE(lista.isColumnHidden(1));
}

// A column the form made wider than its values keeps its width.
TEST_F(AnchoSegunFuenteTest, AWiderColumnIsNotNarrowed)
{
    QTreeWidget lista;
    lista.setColumnCount(1);
    lista.setColumnWidth(0, 900);
    AnchoSegunFuente::columnas(&lista);
    lista.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("05001IC04000001X")}));
    QCoreApplication::processEvents();
    EXPECT_EQ(lista.columnWidth(0), 900);
}

// A list over its own model widens when the model is reset, whether its texts come through
// the model or straight from the rows.
TEST_F(AnchoSegunFuenteTest, AListOverItsOwnModel)
{
    const QString largo = QStringLiteral("Proveedor de artículos de ferretería y bazar");
    const QStringList textos{QStringLiteral("05001IC04000001X"), largo, QStringLiteral("X")};
    for (const bool directos : {false, true}) {
        SCOPED_TRACE(directos ? "texts straight from the rows" : "texts through the model");
        QStringListModel modelo;
        QTreeView lista;
        lista.setModel(&modelo);
        lista.header()->setStretchLastSection(false);
        lista.setColumnWidth(0, 10);
        if (directos)
            AnchoSegunFuente::columnas(&lista, [&textos](int fila, int) -> const QString & {
                return textos.at(fila);
            });
        else
            AnchoSegunFuente::columnas(&lista);
        modelo.setStringList(textos);
        QCoreApplication::processEvents();
        const int ancho = QFontMetrics(lista.font()).horizontalAdvance(largo);
        EXPECT_GE(lista.columnWidth(0), ancho + Margen);
        EXPECT_LE(lista.columnWidth(0), ancho + Margen + 3);
    }
}

// Counts the resizes a window and what it holds go through.
class Redimensiones : public QObject
{
public:
    explicit Redimensiones(QWidget *ventana) : m_ventana(ventana)
    {
        qApp->installEventFilter(this);
    }
    ~Redimensiones() override { qApp->removeEventFilter(this); }

    int cuenta() const { return m_cuenta; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched->isWidgetType() &&
            (watched == m_ventana || m_ventana->isAncestorOf(static_cast<QWidget *>(watched))))
            ++m_cuenta;
        return false;
    }

private:
    QWidget *m_ventana;
    int m_cuenta = 0;
};

// A list that must show its columns whole, the header stretching its last column over what is
// left, in a window laid out around it: alone, with one row or with more rows than it shows (its
// vertical scroll bar then takes room beside the columns, never over the last of them), or on a
// tab page between a row of fields wider than the list and a column of buttons. The window opens
// as wide as the columns ask (or the fields), keeps its size while nobody touches it, and a broker
// who widens it can narrow it back: what the stretch gave the last column is never asked for
// again. A list wider than the screen leaves the window inside the screen and scrolls.
TEST_F(AnchoSegunFuenteTest, AWholeListAsksForItsColumnsAndNoMore)
{
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    const QString cabecera = QStringLiteral("Cantidad Estadistica PAC/ROM %1");
    const int porColumna = QFontMetrics(QTreeWidget().header()->font())
                               .horizontalAdvance(cabecera.arg(10)) + Margen;
    const struct
    {
        const char *caso;
        int columnas;
        bool enSolapa;
        int filas;
    } casos[] = {
        {"the list alone", pantalla.width() / 2 / porColumna, false, 1},
        {"more rows than the list shows", pantalla.width() / 2 / porColumna, false, 200},
        {"on a page with fields and buttons", pantalla.width() / 4 / porColumna, true, 1},
        {"more rows than the list shows, on a page", pantalla.width() / 4 / porColumna, true, 200},
        {"more columns than the screen holds", 2 * pantalla.width() / porColumna, false, 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_GE(c.columnas, 1);
        QDialog ventana;
        auto *lista = new QTreeWidget;
        QStringList cabeceras;
        for (int i = 0; i < c.columnas; ++i)
            cabeceras << cabecera.arg(i + 10);
        lista->setHeaderLabels(cabeceras);
        lista->setRootIsDecorated(false);
        for (int i = 1; i <= c.filas; ++i)
            new QTreeWidgetItem(lista,
                                QStringList(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))));
        auto *todo = new QVBoxLayout(&ventana);
        if (c.enSolapa) {
            auto *solapas = new QTabWidget;
            auto *pagina = new QWidget;
            auto *enPagina = new QVBoxLayout(pagina);
            auto *campos = new QGridLayout;
            for (int i = 0; i < 8; ++i) {
                campos->addWidget(new QLabel(QStringLiteral("Item Doc. Exportacion")), 0, i);
                campos->addWidget(new QLineEdit, 1, i);
            }
            enPagina->addLayout(campos);
            auto *fila = new QHBoxLayout;
            fila->addWidget(lista);
            auto *botones = new QVBoxLayout;
            for (const char *b : {"Insertar", "Suprimir", "Desasignar Items", "Asignar Items"})
                botones->addWidget(new QPushButton(QString::fromLatin1(b)));
            botones->addStretch();
            fila->addLayout(botones);
            enPagina->addLayout(fila);
            solapas->addTab(pagina, QStringLiteral("DOCUMENTOS EXPORTACION"));
            todo->addWidget(solapas);
        } else {
            todo->addWidget(lista);
        }
        todo->addWidget(new QPushButton(QStringLiteral("Aceptar")));
        AnchoSegunFuente::columnas(lista);
        AnchoSegunFuente::listaEntera(lista);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        QTest::qWait(100);

        const QSize abierta = ventana.size();
        {
            const Redimensiones redimensiones(&ventana);
            QTest::qWait(500);
            EXPECT_EQ(ventana.width(), abierta.width());
            EXPECT_EQ(ventana.height(), abierta.height());
            EXPECT_EQ(redimensiones.cuenta(), 0);
        }
        const int columnas = c.columnas * porColumna;
        EXPECT_EQ(lista->verticalScrollBar()->isVisible(), c.filas > 1) << "the rows it shows";
        if (columnas + 100 < pantalla.width()) {
            EXPECT_GE(lista->viewport()->width(), columnas) << "a column hides";
            EXPECT_FALSE(lista->horizontalScrollBar()->isVisible());
        } else {
            EXPECT_LE(ventana.frameGeometry().width(), pantalla.width());
            EXPECT_LT(lista->viewport()->width(), columnas);
        }

        const int minimo = lista->minimumWidth();
        ventana.resize(abierta.width() + 120, abierta.height());
        QTest::qWait(200);
        EXPECT_EQ(lista->minimumWidth(), minimo) << "widened by hand";
        ventana.resize(abierta);
        QTest::qWait(200);
        EXPECT_EQ(ventana.width(), abierta.width()) << "narrowed back";
    }
}

} // namespace

namespace {

// Rows loaded just before the window shows, as a picker loads its list and opens: the window
// opens as wide as its columns, and is not resized once it is on the screen, where a window
// manager may place it anew.
TEST_F(AnchoSegunFuenteTest, AWholeListLoadedBeforeItsWindowShowsOpensAtItsWidth)
{
    QDialog ventana;
    auto *todo = new QVBoxLayout(&ventana);
    auto *lista = new QTreeView;
    auto *modelo = new QStringListModel(&ventana);
    lista->setModel(modelo);
    lista->setRootIsDecorated(false);
    todo->addWidget(lista);
    ventana.resize(200, 200);
    AnchoSegunFuente::columnas(lista);
    AnchoSegunFuente::listaEntera(lista);

    const QString valor = QStringLiteral("26001IC04000001@ %1").arg(QString(40, u'W'));
    modelo->setStringList({valor});
    int alMostrar = 0;
    {
        const Redimensiones redimensiones(&ventana);
        ventana.show();
        alMostrar = ventana.width();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        QTest::qWait(200);
        EXPECT_EQ(ventana.width(), alMostrar) << "resized once shown";
    }
    EXPECT_GE(lista->viewport()->width(), QFontMetrics(lista->font()).horizontalAdvance(valor))
        << "the value is cut";
}

// A list in a window whose size is decided as it shows: the rows that come once it is up wrap
// their words within the list, each cell whole, rather than widen the window or hide behind a
// sideways scroll bar; values of one word keep a line of their own; the form's widths stay
// where the values leave room.
TEST_F(AnchoSegunFuenteTest, AListThatKeepsItsWidthWrapsWhatDoesNotFit)
{
    const QString referencia = QStringLiteral("BL MSCU4589271 PUERTO BUENOS AIRES 2026");
    const struct
    {
        const char *caso;
        QStringList fila;
        bool envuelve;
    } casos[] = {
        {"short values: the form's widths", {QStringLiteral("FACT"), QStringLiteral("S"),
                                              QStringLiteral("R-1")}, false},
        {"a long description and reference",
         {QStringLiteral("Certificado de inspección posterior de la mercadería"),
          QStringLiteral("S"), referencia},
         true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QDialog ventana;
        auto *todo = new QVBoxLayout(&ventana);
        auto *lista = new QTreeWidget;
        lista->setObjectName(QStringLiteral("lista"));
        lista->setRootIsDecorated(false);
        lista->setHeaderLabels({QStringLiteral("Documento"), QStringLiteral("Presencia"),
                                QStringLiteral("Referencia")});
        lista->setFixedWidth(320);
        for (int col = 0; col < 3; ++col)
            lista->setColumnWidth(col, 90);
        todo->addWidget(lista);
        AnchoSegunFuente::columnasQueCaben(lista);
        UtilFnc::TamanoDefinitivo(&ventana);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        const QSize alMostrar = ventana.size();
        const int unaLinea = lista->visualItemRect(new QTreeWidgetItem(lista, {QStringLiteral("x")}))
                                 .height();
        auto *fila = new QTreeWidgetItem(lista, c.fila);
        QTest::qWait(100);
        EXPECT_EQ(ventana.size(), alMostrar) << "the rows widened the window";
        EXPECT_FALSE(lista->horizontalScrollBar()->isVisible());
        EXPECT_EQ(TextosCortados::de(&ventana), QStringList());
        EXPECT_EQ(lista->visualItemRect(fila).height() > unaLinea, c.envuelve);
        if (!c.envuelve) {
            EXPECT_EQ(lista->columnWidth(0), 90) << "the form's width";
        }
        // The single letter never wraps, its header whole.
        EXPECT_GE(lista->columnWidth(1),
                  QFontMetrics(lista->header()->font()).horizontalAdvance(QStringLiteral("Presencia")));
    }
}

} // namespace

namespace {

// A row of captions placed by hand over their fields, as a form lays out a document being
// edited: each caption that its text outgrows widens with its field, and every pair after it
// moves right by as much, so that no two pairs overlap and the gaps between them stay; the row
// grows by the sum.
TEST_F(AnchoSegunFuenteTest, AWidenedCaptionPushesThePairsAfterItToTheRight)
{
    const QString largo = QStringLiteral("Documentación faltante de la mercadería");
    const struct
    {
        const char *caso;
        QStringList textos; // the captions, left to right
    } casos[] = {
        {"the first caption outgrown", {largo, QStringLiteral("Pres."), QStringLiteral("Ref.")}},
        {"the middle caption outgrown", {QStringLiteral("Doc."), largo, QStringLiteral("Ref.")}},
        {"two captions outgrown", {largo, QStringLiteral("Pres."), largo}},
        {"every caption fits",
         {QStringLiteral("Doc."), QStringLiteral("Pres."), QStringLiteral("Ref.")}},
    };
    constexpr int Ancho = 60, Hueco = 8;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget ventana;
        QList<QLabel *> rotulos;
        QList<QLineEdit *> campos;
        for (int i = 0; i < c.textos.size(); ++i) {
            auto *rotulo = new QLabel(c.textos[i], &ventana);
            auto *campo = new QLineEdit(&ventana);
            rotulo->setGeometry(10 + i * (Ancho + Hueco), 10, Ancho, 20);
            campo->setGeometry(10 + i * (Ancho + Hueco), 32, Ancho, 24);
            rotulos << rotulo;
            campos << campo;
        }
        int crece = 0;
        for (const QLabel *r : rotulos)
            crece += std::max(0, r->sizeHint().width() - Ancho);

        EXPECT_EQ(AnchoSegunFuente::rotulosSobreCampos(
                      {{rotulos[0], campos[0]}, {rotulos[1], campos[1]}, {rotulos[2], campos[2]}}),
                  crece);
        for (int i = 0; i < rotulos.size(); ++i) {
            EXPECT_GE(rotulos[i]->width(), rotulos[i]->sizeHint().width()) << i;
            EXPECT_EQ(campos[i]->x(), rotulos[i]->x()) << "the field stays under its caption";
            EXPECT_EQ(campos[i]->width(), rotulos[i]->width()) << i;
            if (i > 0) {
                EXPECT_EQ(rotulos[i]->x(), rotulos[i - 1]->geometry().right() + 1 + Hueco)
                    << "pair " << i << " right after the one before it";
                EXPECT_FALSE(campos[i]->geometry().intersects(campos[i - 1]->geometry())) << i;
            }
        }
        EXPECT_EQ(rotulos.last()->geometry().right() + 1, 10 + 3 * Ancho + 2 * Hueco + crece);
    }
}

} // namespace
