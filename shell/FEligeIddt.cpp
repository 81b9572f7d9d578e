/*
 * A modal picker of declarations that works in two modes, given by gModo: 1 opens one declaration,
 * 2 deletes up to 20 at once. InitForm fills the list and runs the dialog; the button, a double
 * click or a key leads to BOk_Click, which branches by mode. Each chosen declaration is locked
 * first and then checked by ResumenDeclaracion before anything is done with it. The choice is
 * shared through the globals gIddtActual and gImpExp, which are cleared on cancel or when a lock
 * or check refuses. Espera keeps the wait cursor up during the work.
 */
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
#include "ListaDdt.h"
#include "MenuFnc.h"
#include "StringTable.h"
#include "TwipsLayout.h"
#include "UtilFncWindows.h"
#include "ZelInfo.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>

#include <algorithm>

namespace {

// The loaded picker or null. The constructor sets it and the destructor clears it, so Carga can
// build a new one afterwards.
FEligeIddt *cargado = nullptr;

// The warning in aceptaSupresion spells this number out in its text; change both together.
constexpr int MaximoSupresion = 20;

QString enUso(const QString &iddtext)
{
    return QStringLiteral("La Destinación: ") + iddtext +
           QStringLiteral(" está siendo utilizada por otro usuario");
}

// Takes four widths in twips, one for each column. More than four do not compile, but a shorter
// list would be filled up with zero widths.
void anchosColumnas(QTreeView *lista, const int (&twips)[4])
{
    for (int i = 0; i < 4; ++i)
        lista->setColumnWidth(i, Twips::toPixels(twips[i]));
}

} // namespace

// The normal pointer on every way out, and while a box or another window waits for the user.
class FEligeIddt::Espera
{
public:
    Espera() { reanuda(); }
    ~Espera() { restaura(); }
    Espera(const Espera &) = delete;
    Espera &operator=(const Espera &) = delete;

    // May be called repeatedly: before a box and again by the destructor, yet the cursor is
    // restored once.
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
    // Whether this object has a cursor on Qt's stack of override cursors. Each one set needs
    // exactly one restore; a second restore would remove a cursor set by someone else.
    bool m_activa = false;
};

FEligeIddt::FEligeIddt()
    : QDialog(&FMain::Carga(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    using Twips::make;
    setObjectName(QStringLiteral("FEligeIddt"));
    // Laid out, so that the window widens with its list when a column widens; fixed once shown.
    resize(Twips::toPixels(7890), Twips::toPixels(6090));
    UtilFnc::TamanoFijo(this);

    LVDdt = make<QTreeView>(this, "LVDdt");
    m_lista = new ListaDdt(LVDdt);
    LVDdt->setModel(m_lista);
    LVDdt->setRootIsDecorated(false);
    LVDdt->setUniformRowHeights(true);
    LVDdt->setAllColumnsShowFocus(true);
    LVDdt->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVDdt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets eventFilter see the keys before the list handles them.
    LVDdt->installEventFilter(this);

    BOk = make<QPushButton>(this, "BOk");
    BCancel = make<QPushButton>(this, "BCancel");
    auto *raiz = new QVBoxLayout(this);
    const int margen = Twips::toPixels(105);
    raiz->setContentsMargins(margen, margen, margen, margen);
    raiz->setSpacing(Twips::toPixels(90));
    raiz->addWidget(LVDdt, 1);
    auto *botones = new QHBoxLayout;
    botones->setSpacing(Twips::toPixels(195));
    botones->addStretch();
    for (QPushButton *b : {BOk, BCancel}) {
        b->setFixedSize(Twips::toPixels(1485), Twips::toPixels(435));
        botones->addWidget(b);
    }
    botones->addStretch();
    raiz->addLayout(botones);
    // Enter belongs to the list, which takes it in one mode only.
    BOk->setAutoDefault(false);
    BCancel->setAutoDefault(false);

    connect(BOk, &QPushButton::clicked, this, &FEligeIddt::BOk_Click);
    connect(BCancel, &QPushButton::clicked, this, &FEligeIddt::BCancel_Click);
    connect(LVDdt, &QTreeView::doubleClicked, this, [this] { BOk_Click(); });
    connect(LVDdt->header(), &QHeaderView::sectionClicked, this, &FEligeIddt::LVDdt_ColumnClick);

    FormateaLista();
    AnchoSegunFuente::columnas(LVDdt, [lista = m_lista](int fila, int columna) -> const QString & {
        return lista->texto(fila, columna);
    });
    // Every column whole, the identifier included, as far as the screen has room.
    AnchoSegunFuente::listaEntera(LVDdt);
    BOk->setText(StringTable::text(12));
    BCancel->setText(StringTable::text(13));
    // Recorded last, so that a constructor that throws leaves no pointer to a half-built window.
    cargado = this;
}

FEligeIddt::~FEligeIddt()
{
    if (cargado == this)
        cargado = nullptr;
}

FEligeIddt &FEligeIddt::Carga()
{
    // The result of new is not lost: the constructor stores the window in cargado, and the main
    // window owns it as its parent.
    if (!cargado)
        new FEligeIddt;
    return *cargado;
}

// Never creates the window: null while none is loaded.
FEligeIddt *FEligeIddt::instance()
{
    return cargado;
}

void FEligeIddt::FormateaLista()
{
    // CargaDeclaraciones reads this flag to decide whether to sort, so at first the list keeps the
    // order of the query. Switching sorting off also makes the header unclickable, hence the order
    // of these calls.
    LVDdt->setSortingEnabled(false);
    LVDdt->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clickable while the list is not sorted yet, so that the first click sorts it.
    LVDdt->header()->setSectionsClickable(true);
    anchosColumnas(LVDdt, {2000, 1500, 2490, 1680});
}

// gModo must be set before this call: title, rows and selection mode depend on it. It returns only
// when the dialog is closed.
void FEligeIddt::InitForm()
{
    {
        // Its block ends before exec, so the normal cursor is back while the user chooses.
        Espera espera;
        // Message 161 in mode 1 and 162 in mode 2.
        setWindowTitle(StringTable::text(160 + gModo));
        m_lista->setTitulos({StringTable::text(163), StringTable::text(164),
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
    // Only deletion lists declarations that already carry a state; mode 1 offers those with
    // CDDTETA null.
    m_lista->carga(EligeIddtDb::Declaraciones(Inicio::gCuit, Constantes::gAduana, gModo == 2));
    // By the column and order the user chose last.
    if (LVDdt->isSortingEnabled())
        LVDdt->sortByColumn(LVDdt->header()->sortIndicatorSection(),
                            LVDdt->header()->sortIndicatorOrder());
    LVDdt->header()->setSectionsClickable(true);
    // After the sort, so that the row at the top of the sorted list becomes current.
    if (m_lista->rowCount() > 0)
        LVDdt->setCurrentIndex(m_lista->index(0, 0));
}

void FEligeIddt::LVDdt_ColumnClick(int section)
{
    // The header has already flipped its own indicator; the order is the picker's to flip,
    // one order for the whole list whatever column was clicked before.
    QHeaderView *header = LVDdt->header();
    {
        // The indicator's change signal would make a view with sorting enabled sort itself here,
        // before OrdenaListView does.
        const QSignalBlocker bloqueo(header);
        header->setSortIndicator(m_columnaOrden, m_orden);
    }
    // Columns are passed counting from 1: section 0 goes as 1.
    UtilFnc::OrdenaListView(LVDdt, qint16(section + 1));
    // Remembered so that the next click can undo the header's own flip and start from this state.
    m_columnaOrden = header->sortIndicatorSection();
    m_orden = header->sortIndicatorOrder();
}

bool FEligeIddt::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LVDdt && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter chooses the declaration to modify; a deletion goes by Delete or "Aceptar".
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (gModo == 1)
                BOk_Click();
            // Taken in mode 2 as well, where Enter does nothing, so it cannot start a deletion.
            return true;
        }
        if (key == Qt::Key_Delete && gModo == 2) {
            BOk_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Selected rows in ascending order, since the selection model promises none. The deletion relies
// on this when it walks the list backwards.
QList<int> FEligeIddt::seleccionadas() const
{
    QList<int> filas;
    for (const QModelIndex &i : LVDdt->selectionModel()->selectedRows())
        filas.append(i.row());
    std::sort(filas.begin(), filas.end());
    return filas;
}

void FEligeIddt::BCancel_Click()
{
    Constantes::gIddtActual.clear();
    Constantes::gImpExp.clear();
    done(QDialog::Rejected);
}

// Escape arrives here. Going through BCancel_Click clears the globals too, and that one ends with
// done, so it does not come back to this method.
void FEligeIddt::reject()
{
    BCancel_Click();
}

// With nothing selected the dialog closes as accepted and the globals stay untouched. An exception
// from either branch ends in a box, and the picker stays open.
void FEligeIddt::BOk_Click()
{
    Espera espera;
    try {
        const QList<int> filas = seleccionadas();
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

// Forgets the choice and sets the connection menu again. It does not release the lock: a caller
// that holds one must call UnlockDDT first, while gIddtActual still names the declaration.
void FEligeIddt::liberaEleccion()
{
    Constantes::gIddtActual.clear();
    Constantes::gImpExp.clear();
    MenuFnc::HabilitaMenuConexion();
}

// Once the lock is held there are three outcomes. A result of -1 gives the lock back and leaves
// the picker open; 1 or 2 closes it and enables the matching menu; other results close it and open
// the header form. In the last two the lock is kept.
void FEligeIddt::aceptaModificacion(int fila, Espera &espera)
{
    Constantes::gIddtActual = m_lista->declaracion(fila).iddtext;
    Constantes::gImpExp = m_lista->declaracion(fila).impExp;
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
        // The sixth to ninth characters of the identifier: "12345ABCD678" gives "ABCD".
        Constantes::gIstaActual = Constantes::gIddtActual.mid(5, 4);
        Inicio::ArmaCaption(FMain::Carga());
        if (resultado == 1)
            MenuFnc::HabilitaMenuDeclaracion();
        else
            MenuFnc::HabilitaMenuOficializar();
        done(QDialog::Accepted);
        return;
    }
    // Closes the picker before the header form opens.
    done(QDialog::Accepted);
    // The menu command set the header form's mode.
    FCaratula::Carga().InitForm();
}

// Works in two passes. The first locks and checks each selected declaration and collects its
// identifier for the question; deletion starts only after all have passed and the user has
// answered yes. The picker stays open afterwards with the rows that remain.
void FEligeIddt::aceptaSupresion(const QList<int> &filas, Espera &espera)
{
    // Tested before the first lock is taken. Twenty rows are allowed, 21 are not.
    if (filas.size() > MaximoSupresion) {
        espera.restaura();
        Dialogs::message(QStringLiteral("No se pueden eliminar más de 20 ítems a la vez.\r\n"
                                        "Seleccione una cantidad inferior."),
                         windowTitle(), Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
        LVDdt->setFocus();
        return;
    }
    QString confirmacion = StringTable::text(686) + u'\n';
    for (const int fila : filas) {
        Constantes::gIddtActual = m_lista->declaracion(fila).iddtext;
        Constantes::gImpExp = m_lista->declaracion(fila).impExp;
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
    // No is the preset answer, and anything but Yes leaves the declarations undeleted.
    if (Dialogs::message({confirmacion, StringTable::text(685), Dialogs::Icon::Question,
                          Dialogs::Buttons::YesNo, Dialogs::Answer::No},
                         this) != Dialogs::Answer::Yes) {
        LVDdt->setFocus();
        return;
    }
    espera.reanuda();
    // Bottom-up, so that removing a row moves none of those still to come. A declaration whose
    // deletion failed (the failure has been shown) stays in the list.
    for (auto fila = filas.crbegin(); fila != filas.crend(); ++fila) {
        const QString iddtext = m_lista->declaracion(*fila).iddtext;
        // The table is asked only when the deletion reports failure: a declaration that is gone
        // from DDT leaves the list all the same.
        if (Catalogo::BorraDetallado(iddtext, QString()) || !EligeIddtDb::Existe(iddtext))
            m_lista->quita(*fila);
        // Leaves no current row after a removal; NoUpdate keeps the selection as it is.
        LVDdt->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }
    // The first pass left the last checked declaration in these globals.
    Constantes::gIddtActual.clear();
    Constantes::gImpExp.clear();
}
