#include "AnchoSegunFuente.h"

#include "Entrel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace AnchoSegunFuente {
namespace {

// Room around a cell's text: the item's margins and the sort arrow of a header.
constexpr int MargenCelda = 16;
// Room between a window's edge and what is placed nearest to it.
constexpr int MargenVentana = 8;
// Room the title bar takes besides the title: the window's icon and its buttons.
constexpr int MarcoTitulo = 120;

// Shaping every value of a long list costs more than loading it. The advances of its single
// characters, summed, come within a pixel of the shaped width of plain text (kerning is all
// that differs), so only the values that can be the widest are shaped; the others count with
// their sum and a pixel more. Marks, surrogates, controls and the scripts that join or reorder
// are always shaped.
class Medidor
{
public:
    explicit Medidor(const QFont &fuente) : m_exacta(fuente), m_f(fuente) {}

    int exacto(const QString &texto) const { return m_exacta.horizontalAdvance(texto); }

    // The summed advances of a plain text; nothing for a text that must be shaped.
    std::optional<qreal> suma(const QString &texto)
    {
        qreal total = 0;
        for (const QChar c : texto) {
            const char16_t u = c.unicode();
            if (u >= Sencillos || m_avance[u] < 0)
                return sumaClasificando(texto);
            total += m_avance[u];
        }
        return total;
    }

private:
    // The way of a text with a character not met yet or one that must be shaped; apart, so
    // that the common way keeps its sum in a register.
    Q_NEVER_INLINE std::optional<qreal> sumaClasificando(const QString &texto)
    {
        for (const QChar c : texto) {
            const char16_t u = c.unicode();
            if (u >= Sencillos)
                return std::nullopt;
            qreal &avance = m_avance[u];
            if (avance == Desconocido)
                avance = clasifica(c);
            if (avance == Conformar)
                return std::nullopt;
        }
        qreal total = 0;
        for (const QChar c : texto)
            total += m_avance[c.unicode()];
        return total;
    }

    // Latin, Greek and Cyrillic: below Armenian nothing joins or reorders.
    static constexpr char16_t Sencillos = 0x0530;
    // What the table holds for a character not met yet, and for one that must be shaped.
    static constexpr qreal Desconocido = -1;
    static constexpr qreal Conformar = -2;

    // Each character is looked at once per measure, not once per value it appears in.
    qreal clasifica(QChar c) const
    {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || c.isMark())
            return Conformar;
        return m_f.horizontalAdvance(c);
    }

    QFontMetrics m_exacta;
    QFontMetricsF m_f;
    std::array<qreal, Sencillos> m_avance = [] {
        std::array<qreal, Sencillos> a{};
        a.fill(Desconocido);
        return a;
    }();
};

// The widest of a column's values as QFontMetrics::horizontalAdvance measures it, or a pixel or
// two more where many sums come close. Values come row by row; the rows of the largest sums
// are shaped at the end.
class Columna
{
public:
    explicit Columna(int filas) { m_sumas.reserve(filas); }

    void suma(Medidor &medidor, const QString &texto, int fila)
    {
        if (const std::optional<qreal> s = medidor.suma(texto))
            m_sumas.emplace_back(*s, fila);
        else
            m_ancho = qMax(m_ancho, medidor.exacto(texto));
    }

    template <typename Texto>
    int ancho(Medidor &medidor, Texto &&textoDeFila)
    {
        // The values shaped among those of the largest sums.
        constexpr qsizetype Candidatos = 8;
        const auto mayor = [](const auto &a, const auto &b) { return a.first > b.first; };
        const auto corte =
            m_sumas.begin() + std::min<qsizetype>(Candidatos, qsizetype(m_sumas.size()));
        std::partial_sort(m_sumas.begin(), corte, m_sumas.end(), mayor);
        int ancho = m_ancho;
        for (auto it = m_sumas.begin(); it != corte; ++it)
            ancho = qMax(ancho, medidor.exacto(textoDeFila(it->second)));
        if (corte != m_sumas.end())
            ancho = qMax(ancho, int(std::ceil(corte->first)) + 1);
        return ancho;
    }

private:
    int m_ancho = 0;
    std::vector<std::pair<qreal, int>> m_sumas;
};

// The measure of a list's rows, once they have come. A window shown before it measures them
// takes it first, so that it opens at its size and is not resized once on the screen.
class MedidaPendiente : public QTimer
{
public:
    MedidaPendiente(QTreeView *lista, std::function<void()> mide)
        : QTimer(lista), m_mide(std::move(mide))
    {
        setObjectName(QStringLiteral("medidaPendiente"));
        setSingleShot(true);
        setInterval(0);
        connect(this, &QTimer::timeout, this, [this] { m_mide(); });
    }

    void ahora()
    {
        if (!isActive())
            return;
        stop();
        m_mide();
    }

private:
    std::function<void()> m_mide;
};

// The widths `ensancha` found last, by column, for a list that must show them whole.
const char *const AnchosMedidos = "anchoSegunFuente";

// Keeps a list at least as wide as its shown columns. The header stretches its last column
// over whatever room the list has: the room that column asks for is its header's and its
// values', never what the stretch gave it, or each widening of the list would ask for the next.
// A window that would not fit the screen then gives the list what the screen leaves, and the
// list scrolls.
class ListaEntera : public QObject
{
public:
    explicit ListaEntera(QTreeView *lista) : QObject(lista), m_lista(lista)
    {
        setObjectName(QStringLiteral("listaEntera"));
        connect(lista->header(), &QHeaderView::sectionResized, this, [this] { ajusta(); });
        connect(lista->header(), &QHeaderView::sectionCountChanged, this, [this] { ajusta(); });
        lista->window()->installEventFilter(this);
        ajusta();
    }

    static ListaEntera *de(QTreeView *lista)
    {
        return lista->findChild<ListaEntera *>(QStringLiteral("listaEntera"),
                                               Qt::FindDirectChildrenOnly);
    }

    void ajusta()
    {
        // A column that becomes the last shown (the list built, the columns after it hidden)
        // has not been stretched yet: its size then is its least.
        const QHeaderView *cabecera = m_lista->header();
        int ultima = -1;
        for (int v = cabecera->count() - 1; v >= 0 && ultima < 0; --v)
            if (!cabecera->isSectionHidden(cabecera->logicalIndex(v)))
                ultima = cabecera->logicalIndex(v);
        if (ultima != m_ultima) {
            m_ultima = ultima;
            m_ultimaSinEstirar = ultima >= 0 ? cabecera->sectionSize(ultima) : 0;
        }
        // A window whose size was decided as it showed keeps it: what comes in afterwards is
        // wrapped or scrolled within the list.
        QWidget *ventana = m_lista->window();
        if (ventana->isVisible() &&
            ventana->findChild<QObject *>(QStringLiteral("tamanoDefinitivo"),
                                          Qt::FindDirectChildrenOnly))
            return;
        const int ancho = std::min(necesita(), m_tope);
        if (m_lista->minimumWidth() != ancho)
            m_lista->setMinimumWidth(ancho);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == m_lista->window()) {
            if (auto *medida = m_lista->findChild<MedidaPendiente *>(
                    QStringLiteral("medidaPendiente"), Qt::FindDirectChildrenOnly)) {
                medida->ahora();
                if (QLayout *disposicion = m_lista->window()->layout())
                    disposicion->activate();
            }
            cabeEnPantalla(m_lista->window());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int necesita() const
    {
        const QHeaderView *cabecera = m_lista->header();
        const QList<int> medidos = m_lista->property(AnchosMedidos).value<QList<int>>();
        int columnas = 0;
        int ultima = -1;
        for (int v = 0; v < cabecera->count(); ++v) {
            const int c = cabecera->logicalIndex(v);
            if (cabecera->isSectionHidden(c))
                continue;
            columnas += cabecera->sectionSize(c);
            ultima = c;
        }
        // The header stretches its last column over the room left, but never below the size
        // that column had before it stretched (the header's default, or the form's), which a
        // narrow caption and narrow values do not reach.
        if (ultima >= 0 && cabecera->stretchLastSection())
            columnas += std::max({cabecera->sectionSizeHint(ultima), medidos.value(ultima),
                                  cabecera->minimumSectionSize(),
                                  ultima == m_ultima ? m_ultimaSinEstirar : 0}) -
                        cabecera->sectionSize(ultima);
        const int barra = m_lista->verticalScrollBar()->sizeHint().width();
        return columnas + 2 * m_lista->frameWidth() + barra;
    }

    // Shown, a window wider than the screen's room gives the list what is missing, as far as
    // the list has it to give.
    void cabeEnPantalla(QWidget *ventana)
    {
        const QScreen *pantalla = ventana->screen();
        if (!pantalla)
            return;
        // Before a window manager has framed the window its frame is not known: room for one.
        const int marco = ventana->testAttribute(Qt::WA_WState_Created) &&
                                  ventana->frameGeometry().width() > ventana->width()
                              ? ventana->frameGeometry().width() - ventana->width()
                              : 2 * MargenVentana;
        const int sobra = ventana->width() + marco - pantalla->availableGeometry().width();
        if (sobra <= 0)
            return;
        // A list squeezed to nothing would show nothing: a third of the screen at least.
        const int minimo = std::min(necesita(), pantalla->availableGeometry().width() / 3);
        m_tope = std::max(minimo, m_lista->width() - sobra);
        ajusta();
        QLayout *disposicion = ventana->layout();
        if (disposicion)
            disposicion->activate();
        // A window of fixed size (its size decided as it was centred) gives up the room too.
        if (ventana->minimumWidth() == ventana->maximumWidth()) {
            const int menor = disposicion ? disposicion->totalMinimumSize().width() : 0;
            ventana->setFixedWidth(std::max(menor, ventana->width() - sobra));
        } else {
            ventana->resize(std::max(ventana->minimumWidth(), ventana->width() - sobra),
                            ventana->height());
        }
    }

    QTreeView *m_lista;
    int m_tope = std::numeric_limits<int>::max();
    // The last shown column, and its size when it became the last, before the header stretched
    // it: the least the header stretches it to.
    int m_ultima = -1;
    int m_ultimaSinEstirar = 0;
};

// `texto(fila, columna)` is the text of a cell of the list's model.
template <typename Texto>
void ensancha(QTreeView *lista, const Texto &texto)
{
    const QAbstractItemModel *modelo = lista->model();
    Medidor medidor(lista->font());
    const QFontMetrics fmCabecera(lista->header()->font());
    QList<int> columnas;
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (!lista->isColumnHidden(c))
            columnas.append(c);
    // Each row is reached once for all its columns, and each value summed as it is read.
    const int filas = modelo->rowCount();
    std::vector<Columna> medidas;
    medidas.reserve(columnas.size());
    for (qsizetype k = 0; k < columnas.size(); ++k)
        medidas.emplace_back(filas);
    for (int i = 0; i < filas; ++i)
        for (qsizetype k = 0; k < columnas.size(); ++k)
            medidas[k].suma(medidor, texto(i, columnas[k]), i);
    QList<int> medidos(modelo->columnCount());
    for (qsizetype k = 0; k < columnas.size(); ++k) {
        const int c = columnas[k];
        const int valores =
            medidas[k].ancho(medidor, [&texto, c](int fila) { return QString(texto(fila, c)); });
        const int cabecera =
            fmCabecera.horizontalAdvance(modelo->headerData(c, Qt::Horizontal).toString());
        const int ancho = qMax(cabecera, valores) + MargenCelda;
        medidos[c] = ancho;
        if (lista->columnWidth(c) < ancho)
            lista->setColumnWidth(c, ancho);
    }
    lista->setProperty(AnchosMedidos, QVariant::fromValue(medidos));
    if (ListaEntera *entera = ListaEntera::de(lista))
        entera->ajusta();
}

// Measures now, and again once the loading is over: rows come one by one.
void vigila(QTreeView *lista, std::function<void()> mide)
{
    mide();
    auto *pendiente = new MedidaPendiente(lista, std::move(mide));
    const auto programa = [pendiente] { pendiente->start(); };
    QAbstractItemModel *modelo = lista->model();
    QObject::connect(modelo, &QAbstractItemModel::rowsInserted, pendiente, programa);
    QObject::connect(modelo, &QAbstractItemModel::dataChanged, pendiente, programa);
    QObject::connect(modelo, &QAbstractItemModel::headerDataChanged, pendiente, programa);
    QObject::connect(modelo, &QAbstractItemModel::modelReset, pendiente, programa);
}

// The widest word of a text, as the lines of a wrapped cell break at blanks.
int palabraMasAncha(const QFontMetrics &fm, const QString &texto)
{
    int ancho = 0;
    for (const QStringView palabra : QStringView(texto).split(u' ', Qt::SkipEmptyParts))
        ancho = std::max(ancho, fm.horizontalAdvance(palabra.toString()));
    return ancho;
}

// A list's rows as high as their wrapped cells need: a tree view asks a cell's height without
// its column's width, and would give a wrapped cell one line.
class DelegadoQueEnvuelve : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem conAncho(option);
        if (const auto *lista = qobject_cast<const QTreeView *>(option.widget))
            conAncho.rect = QRect(0, 0, lista->columnWidth(index.column()),
                                  option.fontMetrics.height());
        return QStyledItemDelegate::sizeHint(conAncho, index);
    }
};

// Keeps a list's columns within the list's own width (see columnasQueCaben).
class Cabida : public QObject
{
public:
    explicit Cabida(QTreeView *lista) : QObject(lista), m_lista(lista)
    {
        setObjectName(QStringLiteral("cabida"));
        for (int c = 0; c < lista->model()->columnCount(); ++c)
            m_disenio.append(lista->columnWidth(c));
        // A width the form or the user sets later counts as the form's.
        connect(lista->header(), &QHeaderView::sectionResized, this,
                [this](int columna, int, int ancho) {
                    // The header's stretch of its last column is no one's choice.
                    const QHeaderView *cabecera = m_lista->header();
                    if (m_ajustando || (cabecera->stretchLastSection() &&
                                        cabecera->visualIndex(columna) ==
                                            cabecera->count() - 1 - cabecera->hiddenSectionCount()))
                        return;
                    if (m_disenio.size() <= columna)
                        m_disenio.resize(columna + 1);
                    m_disenio[columna] = ancho;
                });
        lista->setWordWrap(true);
        lista->setUniformRowHeights(false);
        lista->setItemDelegate(new DelegadoQueEnvuelve(lista));
        lista->installEventFilter(this);
    }

    void ajusta()
    {
        const QAbstractItemModel *modelo = m_lista->model();
        const QFontMetrics fm(m_lista->font());
        const QFontMetrics fmCabecera(m_lista->header()->font());
        QList<int> columnas;
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (!m_lista->isColumnHidden(c))
                columnas.append(c);
        if (columnas.isEmpty())
            return;
        // What each column wants (its header and its longest value on one line, or the form's
        // width where that is more) and the least it can do with (its header and its longest
        // word, its values wrapped).
        QList<int> quiere, minimo, unaLinea;
        for (const int c : columnas) {
            const int titulo =
                fmCabecera.horizontalAdvance(modelo->headerData(c, Qt::Horizontal).toString());
            int valores = 0, palabras = 0;
            for (int f = 0; f < modelo->rowCount(); ++f) {
                const QString texto = modelo->index(f, c).data().toString();
                valores = std::max(valores, fm.horizontalAdvance(texto));
                palabras = std::max(palabras, palabraMasAncha(fm, texto));
            }
            const int menos = std::max(titulo, palabras) + MargenCelda;
            minimo.append(menos);
            unaLinea.append(std::max(menos, valores + MargenCelda));
            quiere.append(std::max(unaLinea.last(), m_disenio.value(c)));
        }
        // The room of the rows beside a vertical scroll bar, whether or not it shows, so that
        // the bar coming or going never changes the widths.
        const int hueco = m_lista->width() - 2 * m_lista->frameWidth() -
                          m_lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                        m_lista);
        int total = 0;
        for (const int q : quiere)
            total += q;
        QList<int> anchos = quiere;
        if (total > hueco) {
            // First what the form's widths give beyond the values, then the wrapping columns,
            // each in proportion to what it can give.
            const auto cede = [&](const QList<int> &hasta) {
                int puede = 0;
                for (qsizetype k = 0; k < anchos.size(); ++k)
                    puede += anchos[k] - hasta[k];
                const int falta = total - hueco;
                if (puede <= 0 || falta <= 0)
                    return;
                int dado = 0;
                for (qsizetype k = 0; k < anchos.size(); ++k) {
                    const int parte = int(std::ceil(double(anchos[k] - hasta[k]) * falta / puede));
                    const int menos = std::min({parte, anchos[k] - hasta[k], falta - dado});
                    anchos[k] -= menos;
                    dado += menos;
                }
                total -= dado;
            };
            cede(unaLinea);
            cede(minimo);
        }
        bool cambio = false;
        m_ajustando = true;
        for (qsizetype k = 0; k < columnas.size(); ++k) {
            if (m_lista->columnWidth(columnas[k]) != anchos[k]) {
                m_lista->setColumnWidth(columnas[k], anchos[k]);
                cambio = true;
            }
        }
        m_ajustando = false;
        // The rows' heights follow their columns' widths.
        if (cambio)
            m_lista->doItemsLayout();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_lista && event->type() == QEvent::Resize)
            ajusta();
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeView *m_lista;
    QList<int> m_disenio;
    bool m_ajustando = false;
};

} // namespace

void columnasQueCaben(QTreeView *lista)
{
    auto *cabida = new Cabida(lista);
    vigila(lista, [cabida] { cabida->ajusta(); });
}

void muestras(QTreeView *lista, const QStringList &valores)
{
    const QAbstractItemModel *modelo = lista->model();
    const QFontMetrics fm(lista->font());
    const QFontMetrics fmCabecera(lista->header()->font());
    for (int c = 0; c < std::min(modelo->columnCount(), int(valores.size())); ++c) {
        const int ancho =
            std::max(fm.horizontalAdvance(valores[c]),
                     fmCabecera.horizontalAdvance(modelo->headerData(c, Qt::Horizontal).toString())) +
            MargenCelda;
        if (lista->columnWidth(c) < ancho)
            lista->setColumnWidth(c, ancho);
    }
    if (ListaEntera *entera = ListaEntera::de(lista))
        entera->ajusta();
}

void columnas(QTreeView *lista)
{
    vigila(lista, [lista] {
        const QAbstractItemModel *modelo = lista->model();
        ensancha(lista, [modelo](int fila, int columna) {
            return modelo->data(modelo->index(fila, columna)).toString();
        });
    });
}

void columnas(QTreeView *lista, TextoDeCelda texto)
{
    vigila(lista, [lista, texto = std::move(texto)] { ensancha(lista, texto); });
}

void listaEntera(QTreeView *lista)
{
    new ListaEntera(lista);
}

void midePendientes(QWidget *ventana)
{
    // Measured in the style the window shows with: frames and scroll bars are the polished
    // ones.
    ventana->ensurePolished();
    for (QTimer *pendiente : ventana->findChildren<QTimer *>(QStringLiteral("medidaPendiente")))
        static_cast<MedidaPendiente *>(pendiente)->ahora();
    for (QObject *entera : ventana->findChildren<QObject *>(QStringLiteral("listaEntera")))
        static_cast<ListaEntera *>(entera)->ajusta();
    if (QLayout *disposicion = ventana->layout())
        disposicion->activate();
}

void filasEnteras(QTreeView *lista)
{
    QWidget *ventana = lista->window();
    if (QLayout *disposicion = ventana->layout())
        disposicion->activate();
    const QAbstractItemModel *modelo = lista->model();
    int filas = 0;
    for (int f = 0; f < modelo->rowCount(); ++f)
        filas += std::max(lista->sizeHintForRow(f), 0);
    const QHeaderView *cabecera = lista->header();
    const int titulos = cabecera->isHidden() ? 0 : cabecera->sizeHint().height();
    // Columns wider than the list bring a sideways scroll bar under the rows.
    const int barra = cabecera->length() > lista->viewport()->width()
                          ? lista->horizontalScrollBar()->sizeHint().height()
                          : 0;
    const int falta = filas + titulos + barra + 2 * lista->frameWidth() - lista->height();
    if (falta <= 0)
        return;
    int crece = falta;
    if (const QScreen *pantalla = ventana->screen()) {
        // Before a window manager has framed the window its frame is not known: room for a
        // title bar.
        const int marco = ventana->testAttribute(Qt::WA_WState_Created) &&
                                  ventana->frameGeometry().height() > ventana->height()
                              ? ventana->frameGeometry().height() - ventana->height()
                              : 5 * MargenVentana;
        crece = std::min(crece, pantalla->availableGeometry().height() - ventana->height() - marco);
    }
    if (crece <= 0)
        return;
    lista->setMinimumHeight(lista->height() + crece);
    if (ventana->minimumHeight() == ventana->maximumHeight())
        ventana->setFixedHeight(ventana->height() + crece);
    else
        ventana->resize(ventana->width(), ventana->height() + crece);
    if (QLayout *disposicion = ventana->layout())
        disposicion->activate();
}

void campo(Entrel *campo, const QString &muestra)
{
    QLineEdit *edit = campo->lineEdit();
    QStyleOptionFrame opcion;
    opcion.initFrom(edit);
    const QSize texto(QFontMetrics(edit->font()).horizontalAdvance(muestra), edit->height());
    const int ancho =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &opcion, texto, edit).width() +
        QFontMetrics(edit->font()).averageCharWidth();
    if (edit->minimumWidth() < ancho)
        edit->setMinimumWidth(ancho);
}

namespace {

// The window of a control placed by hand holds it, and its margin beside it.
void ventanaHasta(QWidget *control)
{
    QWidget *ventana = control->window();
    const int derecha = control->mapTo(ventana, QPoint(control->width(), 0)).x() + MargenVentana;
    if (ventana->width() >= derecha)
        return;
    if (ventana->minimumWidth() == ventana->maximumWidth())
        ventana->setFixedWidth(derecha);
    else
        ventana->resize(derecha, ventana->height());
}

} // namespace

int anchoDeTitulo(const QString &titulo)
{
    return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(titulo) +
           MarcoTitulo;
}

void titulo(QWidget *ventana)
{
    const int ancho = anchoDeTitulo(ventana->windowTitle());
    if (ventana->minimumWidth() < ancho)
        ventana->setMinimumWidth(ancho);
}

void rotulo(QLabel *rotulo)
{
    const int ancho = rotulo->sizeHint().width();
    if (rotulo->width() >= ancho)
        return;
    rotulo->resize(ancho, rotulo->height());
    ventanaHasta(rotulo);
}

void botones(std::initializer_list<QAbstractButton *> grupo)
{
    int ancho = 0;
    for (const QAbstractButton *boton : grupo)
        ancho = std::max({ancho, boton->width(), boton->sizeHint().width()});
    for (QAbstractButton *boton : grupo) {
        if (boton->width() >= ancho)
            continue;
        boton->resize(ancho, boton->height());
        ventanaHasta(boton);
    }
}

int rotulosSobreCampos(std::initializer_list<std::pair<QLabel *, QWidget *>> columnas)
{
    int corrimiento = 0;
    for (const auto &[rotulo, campo] : columnas) {
        rotulo->move(rotulo->x() + corrimiento, rotulo->y());
        campo->move(campo->x() + corrimiento, campo->y());
        const int falta = rotulo->sizeHint().width() - rotulo->width();
        if (falta > 0) {
            rotulo->resize(rotulo->width() + falta, rotulo->height());
            campo->resize(campo->width() + falta, campo->height());
            corrimiento += falta;
        }
    }
    return corrimiento;
}

} // namespace AnchoSegunFuente
