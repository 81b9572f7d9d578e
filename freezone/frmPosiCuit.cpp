// The goods-item picker of the free-zone history.
#include "frmPosiCuit.h"

#include "AnchoSegunFuente.h"
#include "FormasZF.h"
#include "StringTable.h"
#include "UtilFncWindows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace FormasZF;

namespace {

// The one pointer is a local static, built empty, so no widget is created before Carga() asks for
// one. It is handed out by reference because Carga() and Descarga() both reset it.
std::unique_ptr<frmPosiCuit> &instancia()
{
    static std::unique_ptr<frmPosiCuit> f;
    return f;
}

} // namespace

frmPosiCuit &frmPosiCuit::Carga()
{
    if (!instancia())
        instancia().reset(new frmPosiCuit);
    return *instancia();
}

// Destroys the window together with the rows in LVItem. A reference kept from Carga() or a row
// from filaElegida() dangles afterwards; the next Carga() builds a new picker.
void frmPosiCuit::Descarga()
{
    instancia().reset();
}

frmPosiCuit::frmPosiCuit() : QDialog(nullptr)
{
    ventanaFija(this, "frmPosiCuit", QStringLiteral("Lista de Items"));
    fraSFgeneral = marco(this, "fraSFgeneral");
    QStringList columnas{QStringLiteral("Nro. Item"), QStringLiteral("Depósito"),
                         QStringLiteral("Unidad"), QStringLiteral("Cantidad Decl.")};
    // Four titled columns and six untitled ones make ten, 0 to 9; the loop below hides 4 to 9, so
    // both counts must change together.
    for (int i = 0; i < 6; ++i)
        columnas << QString();
    LVItem = lista(fraSFgeneral, "LVItem", columnas);
    for (int c = 4; c < 10; ++c)
        LVItem->setColumnHidden(c, true);
    LVItem->setMinimumWidth(fontMetrics().horizontalAdvance(QString(50, u'X')));
    AnchoSegunFuente::muestras(
        LVItem, {Muestra::Item, Muestra::Deposito, Muestra::Unidad, Muestra::Cantidad});
    auto *marcoLayout = new QVBoxLayout(fraSFgeneral);
    marcoLayout->addWidget(LVItem);
    LAitemdesc = rotulo(this, "LAitemdesc");
    LAitemdesc->setVisible(false);
    BConzfAceptar = boton(this, "BConzfAceptar", QString());
    BConzfAceptar->setDefault(true);
    BConzSalir = boton(this, "BConzSalir", QString());
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BConzfAceptar);
    botones->addWidget(BConzSalir);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(fraSFgeneral);
    todo->addLayout(botones);
    connect(BConzfAceptar, &QPushButton::clicked, this, &frmPosiCuit::BConzfAceptar_Click);
    connect(BConzSalir, &QPushButton::clicked, this, &frmPosiCuit::BConzSalir_Click);
    connect(LVItem, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *fila) { toma(fila); });
    // Where the platform activates on double click, both signals arrive for one gesture; taking
    // the same row twice ends in the same state.
    connect(LVItem, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *fila) { toma(fila); });
    InitCarteles();
}

frmPosiCuit::~frmPosiCuit() = default;

void frmPosiCuit::showEvent(QShowEvent *event)
{
    // Each use starts without a choice: the rows of an earlier one are gone.
    m_elegida = nullptr;
    QDialog::showEvent(event);
    LVItem->setFocus();
    // A row the caller made current is kept. Otherwise the first one is, so that Aceptar has a row
    // to take at once; an empty list leaves none.
    if (!LVItem->currentItem() && LVItem->topLevelItemCount() > 0)
        LVItem->setCurrentItem(LVItem->topLevelItem(0));
}

void frmPosiCuit::InitCarteles()
{
    BConzSalir->setText(StringTable::text(316));
    BConzfAceptar->setText(StringTable::text(12));
}

// Keeps a pointer to the row, which LVItem still owns, so the caller must read the choice before
// clearing the list. hide() ends a modal exec() without an accepted result: the choice is told by
// filaElegida() alone.
void frmPosiCuit::toma(QTreeWidgetItem *fila)
{
    m_elegida = fila;
    LAitemdesc->setText(fila ? fila->text(0) : QString());
    hide();
}

void frmPosiCuit::BConzfAceptar_Click()
{
    toma(LVItem->currentItem());
}

void frmPosiCuit::BConzSalir_Click()
{
    m_elegida = nullptr;
    LAitemdesc->clear();
    hide();
}

// Escape and the window's close button arrive here, and must drop the choice as Salir does.
void frmPosiCuit::reject()
{
    BConzSalir_Click();
}
