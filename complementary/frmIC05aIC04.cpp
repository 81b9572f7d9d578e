// The re-keying of an IC05 declaration under preparation as IC04.
#include "frmIC05aIC04.h"

#include "AnchoSegunFuente.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "PasajeIC05Db.h"
#include "StringTable.h"
#include "UtilFncWindows.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// String table entries. Exito is followed by the new identifier, ErrorPasaje by the reason on a
// second line.
constexpr int Exito = 823;
constexpr int SinEleccion = 824;
constexpr int ErrorPasaje = 825;

} // namespace

// Builds the form with an empty list; the rows come with InitForm.
frmIC05aIC04::frmIC05aIC04(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmIC05aIC04"));
    setWindowTitle(QStringLiteral("Elija la Declaración a pasar."));
    setModal(true);
    lstDeclaraciones = new QTreeWidget(this);
    lstDeclaraciones->setObjectName(QStringLiteral("lstDeclaraciones"));
    lstDeclaraciones->setHeaderLabels({QStringLiteral("Declaración"),
                                       QStringLiteral("Import/Export"),
                                       QStringLiteral("Compr./Vend.")});
    lstDeclaraciones->setRootIsDecorated(false);
    AnchoSegunFuente::columnas(lstDeclaraciones);
    lstDeclaraciones->setMinimumWidth(fontMetrics().horizontalAdvance(QString(60, u'X')));
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    for (QPushButton *b : {cmdAceptar, cmdSalir})
        b->setAutoDefault(false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdSalir);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(lstDeclaraciones);
    todo->addLayout(botones);
    // A click on the row already selected changes no selection, so this signal is needed besides
    // the next one. When both fire, they store the same row.
    connect(lstDeclaraciones, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *fila) { lstDeclaraciones_ItemClick(fila); });
    // The keyboard chooses as the click does, by selecting a row: the row the list makes
    // current as it takes the focus is not selected, and not chosen.
    connect(lstDeclaraciones, &QTreeWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when a selection is removed; the empty list is then ignored and
        // the earlier choice stands.
        const QList<QTreeWidgetItem *> elegidas = lstDeclaraciones->selectedItems();
        if (!elegidas.isEmpty())
            lstDeclaraciones_ItemClick(elegidas.first());
    });
    lstDeclaraciones->installEventFilter(this);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmIC05aIC04::cmdAceptar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &frmIC05aIC04::cmdSalir_Click);
}

// The list is filled before exec, which returns once cmdSalir_Click hides the form.
void frmIC05aIC04::InitForm()
{
    CargaDeclaraciones();
    UtilFnc::CentraForm(this);
    lstDeclaraciones->setFocus();
    exec();
}

void frmIC05aIC04::CargaDeclaraciones()
{
    // Dropped before clear() deletes the rows, since the pointer would otherwise refer to a
    // deleted item. The blocker keeps the clearing from reaching the selection handler.
    m_elegida = nullptr;
    {
        const QSignalBlocker sinEleccion(lstDeclaraciones);
        lstDeclaraciones->clear();
    }
    // Off for an empty list and on with the first row, even though nothing is chosen yet;
    // cmdAceptar_Click answers that case with its own box.
    cmdAceptar->setEnabled(false);
    for (const PasajeIC05Db::Declaracion &d : PasajeIC05Db::Declaraciones()) {
        const QSignalBlocker sinEleccion(lstDeclaraciones);
        new QTreeWidgetItem(lstDeclaraciones, QStringList{d.iddtext, d.importador,
                                                          d.compradorVendedor});
        cmdAceptar->setEnabled(true);
    }
}

// Keeps a pointer to a row the list owns, valid until CargaDeclaraciones empties it.
void frmIC05aIC04::lstDeclaraciones_ItemClick(QTreeWidgetItem *pFila)
{
    m_elegida = pFila;
    cmdAceptar->setEnabled(true);
}

void frmIC05aIC04::cmdAceptar_Click()
{
    if (!m_elegida) {
        Dialogs::message(StringTable::text(SinEleccion), QString(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        return;
    }
    // Column 0 holds the identifier. By the rule in PasajeIC05Db, "24001IC05000123X" gives
    // "24001IC04000123X": only characters 6 to 9 change.
    const QString viejo = m_elegida->text(0).trimmed();
    const QString nuevo = PasajeIC05Db::NuevoIdentificador(viejo);
    try {
        // The new identifier taken by another declaration: nothing is moved onto it.
        if (PasajeIC05Db::Existe(nuevo)) {
            Dialogs::message(StringTable::text(ErrorPasaje) + QStringLiteral("\r\n") +
                                 QStringLiteral("Ya existe la declaración %1.").arg(nuevo),
                             QString(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
            return;
        }
        PasajeIC05Db::Actualiza(nuevo, viejo);
    } catch (const std::exception &e) {
        Dialogs::message(StringTable::text(ErrorPasaje) + QStringLiteral("\r\n") +
                             ErrorTexto::descripcion(e),
                         QString(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        // The list is not reloaded after a failure, so the chosen row is still valid and can be
        // tried again.
        return;
    }
    Dialogs::message(StringTable::text(Exito) + nuevo, QString(), Dialogs::Icon::Exclamation,
                     Dialogs::Buttons::Ok, this);
    // The list is read again because the re-keyed declaration is no longer an IC05 one; this also
    // drops the choice, so a second press cannot repeat the change.
    CargaDeclaraciones();
}

// Hiding is enough to end exec, and the object remains usable for another InitForm.
void frmIC05aIC04::cmdSalir_Click()
{
    hide();
}

// The filter sees FocusIn before the list handles it, so the clearing is queued to run after the
// list has set its current row. The event itself is passed on.
bool frmIC05aIC04::eventFilter(QObject *watched, QEvent *event)
{
    // Taking the focus, the list makes its first row current without selecting it; with no
    // row current, the first arrow key selects, and so chooses, the first row.
    if (watched == lstDeclaraciones && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A row chosen earlier stays current when the focus comes back.
                if (lstDeclaraciones->selectedItems().isEmpty())
                    lstDeclaraciones->selectionModel()->clearCurrentIndex();
            },
            Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

// Escape and the closing of the window arrive here through QDialog and leave the same way as
// "&Salir".
void frmIC05aIC04::reject()
{
    cmdSalir_Click();
}
