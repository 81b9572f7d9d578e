// The manifest picker: the manifests of a title or of one fraction group, and their details.
#include "FEligeIdso.h"

#include "AnchoSegunFuente.h"
#include "BCompartido.h"
#include "BMainLookups.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "FMain.h"
#include "Globals.h"
#include "Inicio.h"
#include "Recordset.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"
#include "Reloj.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by Form_Unload or the destructor. While it is null, the next
// Carga builds a new picker.
FEligeIdso *pickerCargado = nullptr;

QString textoFila(const Recordset &rs, const char *nombre)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(nombre)));
}

void encabezados(QTreeWidget *lista, const QStringList &textos, std::initializer_list<int> anchos)
{
    // The labels go first because they create the columns; a width can only be given to a column
    // that exists. The widths come in twips and follow the order of the labels.
    lista->setHeaderLabels(textos);
    int c = 0;
    for (int ancho : anchos)
        lista->setColumnWidth(c++, Twips::toPixels(ancho));
}

} // namespace

FEligeIdso &FEligeIdso::Carga()
{
    // The constructor registers the new object in pickerCargado, so the pointer returned by new is
    // not lost.
    if (!pickerCargado)
        new FEligeIdso;
    return *pickerCargado;
}

FEligeIdso *FEligeIdso::Cargado()
{
    return pickerCargado;
}

// Goes through the shared pointer because cancelling releases the picker during InitForm. A caller
// must therefore ask here afterwards and not read gIdso through a reference obtained before the
// dialog was shown.
QString FEligeIdso::Elegido()
{
    return pickerCargado ? pickerCargado->gIdso : QString();
}

FEligeIdso::FEligeIdso()
    : QDialog(FMain::instance(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    pickerCargado = this;
    setObjectName(QStringLiteral("FEligeIdso"));
    LVLmani = new QTreeWidget(this);
    LVLmani->setObjectName(QStringLiteral("LVLmani"));
    LVInfo = new QTreeWidget(this);
    LVInfo->setObjectName(QStringLiteral("LVInfo"));
    BOk = new QPushButton(this);
    BOk->setObjectName(QStringLiteral("BOk"));
    BCancel = new QPushButton(this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    cmdOkMan = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOkMan->setObjectName(QStringLiteral("cmdOkMan"));
    // Qt makes the push buttons of a dialog auto-default, so Enter could press one of them. It is
    // turned off here, and Enter in the lists is handled by eventFilter.
    for (QPushButton *b : {BOk, BCancel, cmdOkMan})
        b->setAutoDefault(false);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOk);
    botones->addWidget(cmdOkMan);
    botones->addWidget(BCancel);
    botones->addStretch();
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(LVLmani);
    principal->addWidget(LVInfo);
    principal->addLayout(botones);
    // The dialog follows the size its layout asks for, so it adapts when muestraLista swaps the
    // lists and the user cannot resize it.
    principal->setSizeConstraint(QLayout::SetFixedSize);
    // The designed size at the least; wider where the manifests' columns need it.
    for (QTreeWidget *lista : {LVLmani, LVInfo}) {
        lista->setFixedHeight(Twips::toPixels(5370));
        lista->setMinimumWidth(Twips::toPixels(7680));
    }
    AnchoSegunFuente::columnas(LVLmani);
    AnchoSegunFuente::listaEntera(LVLmani);

    connect(BOk, &QPushButton::clicked, this, [this] { BOk_Click(); });
    // Both Ok buttons share one handler, which tells the two views apart by mDetalle.
    connect(cmdOkMan, &QPushButton::clicked, this, [this] { BOk_Click(); });
    connect(BCancel, &QPushButton::clicked, this, [this] { BCancel_Click(); });
    connect(LVLmani, &QTreeWidget::itemDoubleClicked, this, [this] { LVLmani_DblClick(); });
    LVLmani->installEventFilter(this);
    LVInfo->installEventFilter(this);
    Form_Load();
}

FEligeIdso::~FEligeIdso()
{
    // Form_Unload defers the deletion, so a newer picker may be registered by the time this runs.
    // The comparison keeps this object from clearing the pointer to the newer one.
    if (pickerCargado == this)
        pickerCargado = nullptr;
}

void FEligeIdso::Form_Load()
{
    setWindowTitle(StringTable::text(209));
    BOk->setText(StringTable::text(12));
    BCancel->setText(StringTable::text(13));
    ConfiguraListas();
    muestraLista(true);
}

void FEligeIdso::ConfiguraListas()
{
    for (QTreeWidget *lista : {LVLmani, LVInfo}) {
        lista->setRootIsDecorated(false);
        lista->setAllColumnsShowFocus(true);
        // Without sorting the rows stay in the order in which they are added, which is the order
        // of the recordset and, in the details, the order of the labels.
        lista->setSortingEnabled(false);
        lista->header()->setVisible(true);
    }
    LVLmani->setColumnCount(4);
    for (int c = 2; c < 4; ++c)
        LVLmani->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    encabezados(LVInfo, {QStringLiteral("Descripción"), QStringLiteral("Información")},
                {3550, 3250});
}

// The dialog has two views in one window: the list with BOk and BCancel, and the details with
// cmdOkMan alone. Exactly one of them is visible after this call.
void FEligeIdso::muestraLista(bool lista)
{
    LVLmani->setVisible(lista);
    BOk->setVisible(lista);
    BCancel->setVisible(lista);
    LVInfo->setVisible(!lista);
    cmdOkMan->setVisible(!lista);
}

// gModo, gRsMani and, for the fractions, gNtitnumfra and gCtitltcfra must be set before this call.
// It blocks until the dialog closes, and the result is then read with Elegido.
void FEligeIdso::InitForm(QWidget *pForm)
{
    UtilFnc::LimpiaForm(this);
    mDetalle = false;
    muestraLista(true);
    // Clears the choice of an earlier use, so that Elegido cannot return an old manifest.
    gIdso.clear();
    if (gModo == 4) {
        setWindowTitle(StringTable::text(209));
        encabezados(LVLmani,
                    {StringTable::text(184), StringTable::text(211), StringTable::text(212),
                     StringTable::text(213)},
                    {2000, 1500, 1000, 1000});
        encabezados(LVInfo, {QString(), QString()}, {3550, 3250});
        CargaManifiestos();
    } else {
        setWindowTitle(StringTable::text(231));
        encabezados(LVLmani,
                    {StringTable::text(184), StringTable::text(104), StringTable::text(216),
                     StringTable::text(407)},
                    {2000, 2500, 1500, 1500});
        CargaFracciones();
    }
    LVLmani->repaint();
    muestraModal(pForm);
}

// Neither the lists nor gIdso are reset, so the earlier choice remains readable until another row
// is accepted.
void FEligeIdso::Muestra(QWidget *pForm)
{
    muestraModal(pForm);
}

void FEligeIdso::muestraModal(QWidget *pForm)
{
    // Changing the parent without passing the flags would reset them and turn the dialog into a
    // plain child widget. setParent also hides it, and exec shows it again.
    if (pForm && parentWidget() != pForm)
        setParent(pForm, windowFlags());
    UtilFnc::CentraForm(this);
    exec();
}

void FEligeIdso::CargaManifiestos()
{
    Q_ASSERT(gRsMani);
    Recordset &rs = *gRsMani;
    CDataBase &db = Inicio::baseDeDatos();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Only rows marked Primera_Fraccion are listed, so a fraction group takes one line here;
        // its other rows appear in the details.
        if (!rs.value(QStringLiteral("Primera_Fraccion")).toBool())
            continue;
        auto *fila = new QTreeWidgetItem(LVLmani);
        fila->setText(0, textoFila(rs, "ititdecper"));
        fila->setText(1, db.NatLNat(QStringLiteral("ETADSO"), textoFila(rs, "cdsoeta")));
        // This column is more than display: LVLmani_DblClick compares it with gSi to decide
        // between the details of one manifest and those of a whole fraction group. Its text must
        // stay exactly gSi or gNo.
        fila->setText(2, textoFila(rs, "ntitnumfra").isEmpty() ? Constantes::gNo : Constantes::gSi);
        fila->setText(3, db.NatLNat(QStringLiteral("TABON"), textoFila(rs, "ttitietgrp")));
        for (int c = 2; c < 4; ++c)
            fila->setTextAlignment(c, Qt::AlignCenter);
    }
    // A row is made current from the start, so that Ok works without the user having to click one
    // first.
    if (LVLmani->topLevelItemCount() > 0)
        LVLmani->setCurrentItem(LVLmani->topLevelItem(0));
    rs.setFilter(Recordset::FilterNone);
}

void FEligeIdso::CargaFracciones()
{
    Q_ASSERT(gRsMani);
    Recordset &rs = *gRsMani;
    rs.setFilter(BCompartido::FiltroFraccion(gNtitnumfra, gCtitltcfra));
    // There is no moveFirst here: the walk relies on setFilter leaving the cursor on the first
    // matching row.
    for (; !rs.eof(); rs.moveNext()) {
        auto *fila = new QTreeWidgetItem(LVLmani);
        fila->setText(0, textoFila(rs, "ititdecper"));
        fila->setText(1, textoFila(rs, "lage"));
        fila->setText(2, textoFila(rs, "medio"));
        fila->setText(3, textoFila(rs, "ltitmarbul"));
    }
    if (LVLmani->topLevelItemCount() > 0)
        LVLmani->setCurrentItem(LVLmani->topLevelItem(0));
    rs.setFilter(Recordset::FilterNone);
}

void FEligeIdso::LVLmani_DblClick()
{
    Reloj espera;
    // Mode 5 has no details view, so a double click chooses the row at once.
    if (gModo == 5) {
        BOk_Click();
        return;
    }
    if (LVLmani->topLevelItemCount() == 0)
        return;
    if (!LVLmani->currentItem())
        LVLmani->setCurrentItem(LVLmani->topLevelItem(0));
    const QTreeWidgetItem *fila = LVLmani->currentItem();
    LVInfo->clear();
    try {
        if (fila->text(2) != Constantes::gSi)
            MuestraDetalleManifiesto(fila->text(0));
        else
            MuestraDetalleFracciones(fila->text(0));
    } catch (const std::exception &e) {
        // The exception may have come while a filter was on. It is removed because the rows belong
        // to the caller, who expects them unfiltered.
        gRsMani->setFilter(Recordset::FilterNone);
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical);
        return;
    }
    muestraLista(false);
    cmdOkMan->setFocus();
    // From now on Ok means going back to the list, until BOk_Click clears this again.
    mDetalle = true;
}

void FEligeIdso::MuestraDetalleManifiesto(const QString &pManifiesto)
{
    Recordset &rs = *gRsMani;
    rs.setFilter(BCompartido::FiltroManifiesto(pManifiesto));
    if (!rs.eof())
        MuestraDetalleTitulo();
    rs.setFilter(Recordset::FilterNone);
}

void FEligeIdso::MuestraDetalleFracciones(const QString &pManifiesto)
{
    Recordset &rs = *gRsMani;
    // Works in two passes: the manifest's own row gives the number and letter of its fraction
    // group, then a second filter brings up every row of that group.
    rs.setFilter(BCompartido::FiltroManifiesto(pManifiesto));
    const QString numero = textoFila(rs, "ntitnumfra");
    const QString letra = textoFila(rs, "ctitltcfra");
    rs.setFilter(Recordset::FilterNone);
    rs.setFilter(BCompartido::FiltroFraccion(numero, letra));
    for (int k = 1; !rs.eof(); ++k) {
        agregaDetalle(StringTable::text(227), QStringLiteral("( %1 )").arg(k), true);
        MuestraDetalleTitulo();
        rs.moveNext();
        // The blank line goes only between fractions, never after the last: three fractions give
        // the headings ( 1 ), ( 2 ) and ( 3 ) with two blank lines.
        if (!rs.eof())
            agregaDetalle(QString(), QString());
    }
    rs.setFilter(Recordset::FilterNone);
}

// Describes the row under the cursor and does not move it. The callers set the filter, and in a
// fraction group they advance the rows between calls.
void FEligeIdso::MuestraDetalleTitulo()
{
    const Recordset &rs = *gRsMani;
    CDataBase &db = Inicio::baseDeDatos();
    const QString tabon = QStringLiteral("TABON");
    const Value arribo = rs.value(QStringLiteral("ddsoarvdpt"));
    agregaDetalle(StringTable::text(210), textoFila(rs, "ititdecper"));
    agregaDetalle(StringTable::text(215), textoFila(rs, "lage"));
    agregaDetalle(StringTable::text(216), textoFila(rs, "medio"));
    agregaDetalle(StringTable::text(217),
                  arribo.isNull() || arribo.isEmpty()
                      ? QString()
                      : arribo.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    agregaDetalle(StringTable::text(218), textoFila(rs, "ltitmarbul"));
    agregaDetalle(StringTable::text(219),
                  db.NatLNat(QStringLiteral("MODTRN"), textoFila(rs, "tdsomdetrn")));
    agregaDetalle(StringTable::text(220), BMain::ObtieneNombrePais(textoFila(rs, "cdsontn")));
    agregaDetalle(StringTable::text(221), BMain::ObtieneNombreDeposito(textoFila(rs, "clma")));
    agregaDetalle(StringTable::text(222), db.NatLNat(tabon, textoFila(rs, "ttitindcie")));
    agregaDetalle(StringTable::text(224), db.NatLNat(tabon, textoFila(rs, "ctiteta")));
    // The ievs line appears only for a title whose ctiteta is gSi.
    if (textoFila(rs, "ctiteta") == Constantes::gSi)
        agregaDetalle(StringTable::text(225), textoFila(rs, "ievs"));
}

void FEligeIdso::agregaDetalle(const QString &etiqueta, const QString &valor, bool negrita)
{
    auto *fila = new QTreeWidgetItem(LVInfo, {etiqueta, valor});
    if (negrita) {
        QFont f = fila->font(0);
        f.setBold(true);
        fila->setFont(0, f);
        fila->setFont(1, f);
    }
}

// Ok has two meanings: in the details view it returns to the list without choosing, and in the
// list it takes the current row and closes.
void FEligeIdso::BOk_Click()
{
    try {
        if (mDetalle && gModo != 5) {
            mDetalle = false;
            muestraLista(true);
            LVLmani->setFocus();
            return;
        }
        const QTreeWidgetItem *fila = LVLmani->currentItem();
        // With no current row there is nothing to choose, so the picker is unloaded and Elegido
        // gives "", just as after a cancel.
        if (!fila) {
            Catalogo::MuestraError(213);
            Form_Unload();
            return;
        }
        gIdso = fila->text(0);
        // Closing this way hides the dialog but keeps it registered, which is what lets Elegido
        // read gIdso afterwards.
        done(QDialog::Accepted);
    } catch (const std::exception &e) {
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical);
    }
}

void FEligeIdso::BCancel_Click()
{
    Form_Unload();
}

void FEligeIdso::reject()
{
    // Escape is the cancel button.
    BCancel_Click();
}

bool FEligeIdso::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == LVLmani || watched == LVInfo) {
                BOk_Click();
                // The key is consumed here, so the list does not act on the same Enter as well.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FEligeIdso::Form_Unload()
{
    // Several paths can end here for the same object; the flag makes every call after the first do
    // nothing.
    if (m_descargado)
        return;
    m_descargado = true;
    // Released before the dialog closes, so the code that continues after exec already finds no
    // picker loaded.
    if (pickerCargado == this)
        pickerCargado = nullptr;
    if (isVisible())
        done(QDialog::Rejected);
    // This can run inside a click handler of the picker's own button or inside its exec, so the
    // object must outlive the current call. Qt deletes it later, from the event loop.
    deleteLater();
}
