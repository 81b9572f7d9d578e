#include "FEligeIddt.h"

#include "AnchoSegunFuente.h"
#include "BCompartidoLocks.h"
#include "BCompartidoResumen.h"
#include "CatalogoIdentificadores.h"
#include "Dialogs.h"
#include "EligeIddtDb.h"
#include "FCaratula.h"
#include "FMain.h"
#include "Globals.h"
#include "Inicio.h"
#include "MenuFnc.h"
#include "StringTable.h"
#include "TwipsLayout.h"
#include "UtilFncWindows.h"
#include "ZelInfo.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

FEligeIddt *cargado = nullptr;

constexpr int MaximoSupresion = 20;

QString enUso(const QString &iddtext)
{
    return QStringLiteral("La Destinación: ") + iddtext +
           QStringLiteral(" está siendo utilizada por otro usuario");
}

void anchosColumnas(QTreeWidget *lista, const int (&twips)[4])
{
    for (int i = 0; i < 4; ++i)
        lista->setColumnWidth(i, Twips::toPixels(twips[i]));
}

// A row of the list holding its four texts and its tag itself: QTreeWidgetItem's own storage
// costs a handful of allocations per column, which for an office's thousands of declarations
// took longer than reading them. Every change still goes through the item's own setData, so
// that the view hears of it as it would of a plain item.
class FilaDdt final : public QTreeWidgetItem
{
public:
    explicit FilaDdt(EligeIddtDb::Declaracion &&d)
        : QTreeWidgetItem(UserType),
          m_textos{std::move(d.iddtext), std::move(d.importador), std::move(d.vendedor),
                   std::move(d.externo)},
          m_impExp(std::move(d.impExp))
    {
    }

    QVariant data(int column, int role) const override
    {
        if (const QString *propio = campo(column, role))
            return *propio;
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant &value) override
    {
        QString *propio = const_cast<QString *>(campo(column, role));
        if (!propio) {
            QTreeWidgetItem::setData(column, role, value);
            return;
        }
        QString texto = value.toString();
        if (texto == *propio)
            return;
        *propio = texto;
        // The base keeps a copy of every text set here and so never takes a change for none;
        // it tells the view.
        QTreeWidgetItem::setData(column, role, QVariant(std::move(texto)));
    }

    QTreeWidgetItem *clone() const override { return new FilaDdt(*this); }

private:
    FilaDdt(const FilaDdt &) = default;

    const QString *campo(int column, int role) const
    {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 && column < 4)
            return &m_textos[column];
        if (role == Qt::UserRole && column == 0)
            return &m_impExp;
        return nullptr;
    }

    QString m_textos[4];
    QString m_impExp;
};

} // namespace

// The normal pointer on every way out, and while a box or another window waits for the user.
class FEligeIddt::Espera
{
public:
    Espera() { reanuda(); }
    ~Espera() { restaura(); }
    Espera(const Espera &) = delete;
    Espera &operator=(const Espera &) = delete;

    void restaura()
    {
        if (m_activa)
            QApplication::restoreOverrideCursor();
        m_activa = false;
    }
    void reanuda()
    {
        if (!m_activa)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        m_activa = true;
    }

private:
    bool m_activa = false;
};

FEligeIddt::FEligeIddt()
    : QDialog(&FMain::Carga(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    using Twips::make;
    using Twips::place;
    setObjectName(QStringLiteral("FEligeIddt"));
    setFixedSize(Twips::toPixels(7890), Twips::toPixels(6090));

    LVDdt = make<QTreeWidget>(this, "LVDdt");
    place(LVDdt, 105, 105, 7680, 5370);
    LVDdt->setRootIsDecorated(false);
    LVDdt->setUniformRowHeights(true);
    LVDdt->setAllColumnsShowFocus(true);
    LVDdt->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVDdt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVDdt->installEventFilter(this);

    BOk = make<QPushButton>(this, "BOk");
    place(BOk, 2363, 5565, 1485, 435);
    BCancel = make<QPushButton>(this, "BCancel");
    place(BCancel, 4043, 5565, 1485, 435);
    // Enter belongs to the list, which takes the chosen rows as "Aceptar" does.
    BOk->setAutoDefault(false);
    BCancel->setAutoDefault(false);

    connect(BOk, &QPushButton::clicked, this, &FEligeIddt::BOk_Click);
    connect(BCancel, &QPushButton::clicked, this, &FEligeIddt::BCancel_Click);
    connect(LVDdt, &QTreeWidget::itemDoubleClicked, this, [this] { BOk_Click(); });
    connect(LVDdt->header(), &QHeaderView::sectionClicked, this, &FEligeIddt::LVDdt_ColumnClick);

    FormateaLista();
    AnchoSegunFuente::columnas(LVDdt);
    BOk->setText(StringTable::text(12));
    BCancel->setText(StringTable::text(13));
    cargado = this;
}

FEligeIddt::~FEligeIddt()
{
    if (cargado == this)
        cargado = nullptr;
}

FEligeIddt &FEligeIddt::Carga()
{
    if (!cargado)
        new FEligeIddt;
    return *cargado;
}

FEligeIddt *FEligeIddt::instance()
{
    return cargado;
}

void FEligeIddt::FormateaLista()
{
    LVDdt->setSortingEnabled(false);
    LVDdt->setColumnCount(4);
    LVDdt->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clickable while the list is not sorted yet, so that the first click sorts it.
    LVDdt->header()->setSectionsClickable(true);
    anchosColumnas(LVDdt, {2000, 1500, 2490, 1680});
}

void FEligeIddt::InitForm()
{
    {
        Espera espera;
        UtilFnc::LimpiaForm(this);
        setWindowTitle(StringTable::text(160 + gModo));
        LVDdt->setHeaderLabels({StringTable::text(163), StringTable::text(164),
                                StringTable::text(165), StringTable::text(879)});
        anchosColumnas(LVDdt, {1635, 1170, 2940, 1680});
        CargaDeclaraciones();
        LVDdt->setSelectionMode(gModo == 2 ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
    }
    UtilFnc::CentraForm(this);
    LVDdt->setFocus();
    exec();
}

void FEligeIddt::CargaDeclaraciones()
{
    QList<EligeIddtDb::Declaracion> filas =
        EligeIddtDb::Declaraciones(Inicio::gCuit, Constantes::gAduana, gModo == 2);
    if (filas.isEmpty())
        return;
    QList<QTreeWidgetItem *> items;
    items.reserve(filas.size());
    for (EligeIddtDb::Declaracion &d : filas)
        items.append(new FilaDdt(std::move(d)));
    // One sort after the whole list is in, by the column and order the user chose last.
    const bool ordenada = LVDdt->isSortingEnabled();
    LVDdt->setSortingEnabled(false);
    LVDdt->addTopLevelItems(items);
    LVDdt->setSortingEnabled(ordenada);
    LVDdt->header()->setSectionsClickable(true);
    LVDdt->setCurrentItem(LVDdt->topLevelItem(0));
}

void FEligeIddt::LVDdt_ColumnClick(int section)
{
    // The header has already flipped its own indicator; the order is the picker's to flip,
    // one order for the whole list whatever column was clicked before.
    QHeaderView *header = LVDdt->header();
    {
        const QSignalBlocker bloqueo(header);
        header->setSortIndicator(m_columnaOrden, m_orden);
    }
    UtilFnc::OrdenaListView(LVDdt, qint16(section + 1));
    m_columnaOrden = header->sortIndicatorSection();
    m_orden = header->sortIndicatorOrder();
}

bool FEligeIddt::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LVDdt && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BOk_Click();
            return true;
        }
        if (key == Qt::Key_Delete && gModo == 2) {
            BOk_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QList<QTreeWidgetItem *> FEligeIddt::seleccionadas() const
{
    QList<QTreeWidgetItem *> filas;
    for (int i = 0; i < LVDdt->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *item = LVDdt->topLevelItem(i); item->isSelected())
            filas.append(item);
    return filas;
}

void FEligeIddt::BCancel_Click()
{
    Constantes::gIddtActual.clear();
    Constantes::gImpExp.clear();
    done(QDialog::Rejected);
}

void FEligeIddt::reject()
{
    BCancel_Click();
}

void FEligeIddt::BOk_Click()
{
    Espera espera;
    try {
        const QList<QTreeWidgetItem *> filas = seleccionadas();
        if (filas.isEmpty()) {
            espera.restaura();
            done(QDialog::Accepted);
            return;
        }
        BCompartido::gModoEleccion = gModo;
        if (gModo == 1)
            aceptaModificacion(filas.first(), espera);
        else if (gModo == 2)
            aceptaSupresion(filas, espera);
    } catch (const std::exception &e) {
        espera.restaura();
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
}

void FEligeIddt::liberaEleccion()
{
    Constantes::gIddtActual.clear();
    Constantes::gImpExp.clear();
    MenuFnc::HabilitaMenuConexion();
}

void FEligeIddt::aceptaModificacion(QTreeWidgetItem *fila, Espera &espera)
{
    Constantes::gIddtActual = fila->text(0);
    Constantes::gImpExp = fila->data(0, Qt::UserRole).toString();
    QString titular;
    if (!BCompartido::LockDDT(Constantes::gIddtActual, ZelInfo::GetZelId(), titular)) {
        espera.restaura();
        Dialogs::message(enUso(Constantes::gIddtActual) + QStringLiteral("\r\nZelID: ") + titular,
                         Inicio::tituloAplicacion(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        liberaEleccion();
        return;
    }
    const qint16 resultado =
        BCompartido::ResumenDeclaracion(Constantes::gIddtActual, FMain::instance());
    if (resultado == -1) {
        BCompartido::UnlockDDT(Constantes::gIddtActual);
        liberaEleccion();
        return;
    }
    espera.restaura();
    if (resultado == 1 || resultado == 2) {
        Constantes::gIstaActual = Constantes::gIddtActual.mid(5, 4);
        Inicio::ArmaCaption(FMain::Carga());
        if (resultado == 1)
            MenuFnc::HabilitaMenuDeclaracion();
        else
            MenuFnc::HabilitaMenuOficializar();
        done(QDialog::Accepted);
        return;
    }
    done(QDialog::Accepted);
    // The menu command set the header form's mode.
    FCaratula::Carga().InitForm();
}

void FEligeIddt::aceptaSupresion(const QList<QTreeWidgetItem *> &filas, Espera &espera)
{
    if (filas.size() > MaximoSupresion) {
        espera.restaura();
        Dialogs::message(QStringLiteral("No se pueden eliminar más de 20 ítems a la vez.\r\n"
                                        "Seleccione una cantidad inferior."),
                         windowTitle(), Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
        LVDdt->setFocus();
        return;
    }
    QString confirmacion = StringTable::text(686) + u'\n';
    for (QTreeWidgetItem *fila : filas) {
        Constantes::gIddtActual = fila->text(0);
        Constantes::gImpExp = fila->data(0, Qt::UserRole).toString();
        QString titular;
        if (!BCompartido::LockDDT(Constantes::gIddtActual, ZelInfo::GetZelId(), titular)) {
            espera.restaura();
            Dialogs::message(enUso(Constantes::gIddtActual), Inicio::tituloAplicacion(),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
            liberaEleccion();
            return;
        }
        // In this mode only the agent-type check answers.
        if (BCompartido::ResumenDeclaracion(Constantes::gIddtActual, FMain::instance()) == -1) {
            BCompartido::UnlockDDT(Constantes::gIddtActual);
            liberaEleccion();
            return;
        }
        confirmacion += u'\t' + Constantes::gIddtActual + u'\n';
    }

    espera.restaura();
    if (Dialogs::message({confirmacion, StringTable::text(685), Dialogs::Icon::Question,
                          Dialogs::Buttons::YesNo, Dialogs::Answer::No},
                         this) != Dialogs::Answer::Yes) {
        LVDdt->setFocus();
        return;
    }
    espera.reanuda();
    // Bottom-up, so that removing a row moves none of those still to come. A declaration whose
    // deletion failed (the failure has been shown) stays in the list.
    for (int i = LVDdt->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *fila = LVDdt->topLevelItem(i);
        if (fila->isSelected()) {
            const QString iddtext = fila->text(0);
            if (Catalogo::BorraDetallado(iddtext, QString()) || !EligeIddtDb::Existe(iddtext))
                delete fila;
        }
        LVDdt->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    }
    Constantes::gIddtActual.clear();
    Constantes::gImpExp.clear();
}
