// Item form: the sub-item entry line and the sub-item list with its totals.
#include "FItem.h"

#include "CCodProd.h"

#include "BMainFields.h"
#include "BatchFncDesc.h"
#include "BatchFncItem.h"
#include "BatchFncValida.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FDescItem.h"
#include "ErrorTexto.h"
#include "FItemErrores.h"
#include "FItemSubitemsDb.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "frmSufijos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Runs the sub-item page of the item form: an entry line feeds a list, and the list feeds the
// item's header amounts. Field handlers validate what is typed, mirror quantities between fields
// that share a unit and refresh the price in lblPunit. CargoSubItm fills the list from stored
// records; later insertions and removals go through ActSumas, which keeps the total labels,
// gCantEstSbt and the header fields in step. Rows hold their data as cell text, so the column
// positions are a contract between loading, inserting and restoring.
constexpr int ColumnasSubitem = 16;

// Deletes on the list run the removal button.
class TeclaBajaSubitem : public QObject
{
public:
    // The form is also the QObject parent, so Qt deletes the filter together with the form it
    // points to.
    TeclaBajaSubitem(FItem *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            m_form->LVSItem_KeyDown(static_cast<QKeyEvent *>(event)->key());
            // Consuming Delete keeps the tree from handling the key after its row has gone; other
            // keys fall through, so navigation still works.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FItem *m_form;
};

// Cells are the store of a row's figures, so sums and comparisons work at the precision written in
// the text.
Decimal celdaSubitem(const QTreeWidgetItem *fila, int columna)
{
    return Catalogo::ConvierteDecimal(fila->text(columna));
}

Decimal numeroCampoSBT(const Entrel *campo)
{
    return campo->value().toDecimal();
}

} // namespace

// Call it once per form: a second call would connect the lambdas again and run each button click
// twice.
void FItem::conectaSubitems()
{
    // Rows keep the order they were inserted or loaded in: it numbers them when stored.
    LVSItem->setSortingEnabled(false);
    if (LVSItem->columnCount() < ColumnasSubitem)
        LVSItem->setColumnCount(ColumnasSubitem);
    // Columns 0 to 3 stay visible (price, quantity, FOB, specific quantity); 4 to 15 carry data
    // such as the suffixes in 10 and the product code in 12.
    for (int columna = 4; columna < ColumnasSubitem; ++columna)
        LVSItem->setColumnHidden(columna, true);

    // These handlers answer through a bool reference, which works because a same-thread connection
    // runs them directly, before the emitter goes on.
    connect(acFob, &Entrel::Validate, this, &FItem::acFob_Validate);
    connect(AcSCant, &Entrel::Validate, this, &FItem::AcSCant_Validate);
    connect(AcSCantEsp, &Entrel::Validate, this, &FItem::AcSCantEsp_Validate);
    connect(adcQsbtUntEst, &Entrel::Validate, this, &FItem::adcQsbtUntEst_Validate);
    connect(acFob, &Entrel::CheckValue, this, &FItem::acFob_CheckValue);
    connect(AcSCant, &Entrel::CheckValue, this, &FItem::AcSCant_CheckValue);
    connect(AcSCantEsp, &Entrel::CheckValue, this, &FItem::AcSCantEsp_CheckValue);
    connect(adcQsbtUntEst, &Entrel::CheckValue, this, &FItem::adcQsbtUntEst_CheckValue);
    connect(adcCodEANSBT, &Entrel::CheckValue, this, &FItem::adcCodEANSBT_CheckValue);

    // Entering a field of the line shows its tab (the quantity field has no such handler).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ahora) {
        // Qt passes a null widget when focus leaves the application.
        if (!ahora)
            return;
        // The ancestor test covers focus landing on a child widget inside a field instead of on
        // the field itself.
        for (QWidget *campo : {static_cast<QWidget *>(acFob), static_cast<QWidget *>(AcSCantEsp),
                               static_cast<QWidget *>(adcQsbtUntEst),
                               static_cast<QWidget *>(adcCodEANSBT)})
            if (campo == ahora || campo->isAncestorOf(ahora))
                TInfo->setCurrentIndex(TabSubitem);
    });

    connect(LVSItem, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *fila) { LVSItem_ItemClick(fila); });
    connect(LVSItem, &QTreeWidget::itemDoubleClicked, this, [this] {
        FItemErrores::conErrores(this, [this] { LVSItem_DblClick(); });
    });
    LVSItem->installEventFilter(new TeclaBajaSubitem(this));
    connect(BBajSbt, &QPushButton::clicked, this,
            [this] { FItemErrores::conErrores(this, [this] { BBajSbt_Click(); }); });
    connect(BSufItem, &QPushButton::clicked, this,
            [this] { FItemErrores::conErrores(this, [this] { BSufItem_Click(); }); });
    connect(cmdCopySuf, &QPushButton::clicked, this,
            [this] { FItemErrores::conErrores(this, [this] { cmdCopySuf_Click(); }); });
    // Needs no conErrores wrapper because BInsSbt_Click catches its own exceptions.
    connect(BInsSbt, &QPushButton::clicked, this, [this] { BInsSbt_Click(); });
}

// --- entry line --------------------------------------------------------------------------

void FItem::MuestraPrecioUnitarioSBT()
{
    // The label changes when both figures are positive, which also rules out a division by zero;
    // otherwise the old text stays until validaCampoSBT clears it. A FOB of 100 over a quantity of
    // 3 shows 33.33333.
    const Decimal fob = numeroCampoSBT(acFob);
    const Decimal cantidad = numeroCampoSBT(AcSCant);
    if (fob.sign() > 0 && cantidad.sign() > 0)
        lblPunit->setText((fob / cantidad).rounded(5).format(5));
}

// Copies a quantity between two fields whose units match: rule A pairs declared with statistical,
// B declared with specific, C specific with statistical. With declared and statistical units both
// "01", rule A writes a quantity of 12 into adcQsbtUntEst too. The empty-unit tests matter because
// two blank units would otherwise count as equal.
void FItem::copiaCantidadSBT(char regla, bool inversa)
{
    const QString declarada = AcCartuntdcl->text();
    const QString estadistica = LaCartuntestDesc->text();
    const QString especifica = LaCartundeDesc->text();
    Entrel *origen = nullptr;
    Entrel *destino = nullptr;
    switch (regla) {
    case 'A':
        if (declarada.isEmpty() || estadistica != declarada)
            return;
        origen = AcSCant;
        destino = adcQsbtUntEst;
        break;
    case 'B':
        if (declarada.isEmpty() || especifica != declarada)
            return;
        origen = AcSCant;
        destino = AcSCantEsp;
        break;
    default: // 'C'
        if (estadistica.isEmpty() || especifica != estadistica)
            return;
        origen = AcSCantEsp;
        destino = adcQsbtUntEst;
        break;
    }
    // The unit test is symmetric, so a reversed copy just swaps the ends, letting the field just
    // edited act as the source.
    if (inversa)
        std::swap(origen, destino);
    destino->setValue(origen->value());
}

// Common end of the four Validate handlers. It may turn cancel on but does not turn it off, and a
// call that arrives cancelled skips the copies and the price and goes straight to the clearing
// rules.
void FItem::validaCampoSBT(Entrel *campo, bool &cancel, bool limpiaSiCancel)
{
    if (!cancel) {
        if (campo == acFob) {
            // An empty source is skipped, so leaving the FOB field does not blank a quantity typed
            // elsewhere.
            if (!AcSCant->text().isEmpty()) {
                copiaCantidadSBT('A', false);
                copiaCantidadSBT('B', false);
            }
            if (!AcSCantEsp->text().isEmpty())
                copiaCantidadSBT('C', false);
        }
        MuestraPrecioUnitarioSBT();
        const QString precio = lblPunit->text().trimmed();
        // The limit is inclusive: a price of exactly 1000000000000 is refused.
        if (!precio.isEmpty() &&
            Catalogo::ConvierteDecimal(precio) >= Decimal::parseLocale(QStringLiteral("1000000000000")).value()) {
            Dialogs::message(QStringLiteral("Precio unitario inválido"),
                             QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            cancel = true;
            // Leaves before the clearing rules, so the rejected price remains on display.
            return;
        }
    }
    // FOB and quantity clear the price when they are zero themselves or were cancelled; the other
    // two fields clear it when either operand of the division is zero.
    bool limpia = false;
    if (campo == acFob)
        limpia = numeroCampoSBT(acFob).isZero() || (limpiaSiCancel && cancel);
    else if (campo == AcSCant)
        limpia = numeroCampoSBT(AcSCant).isZero() || (limpiaSiCancel && cancel);
    else
        limpia = numeroCampoSBT(acFob).isZero() || numeroCampoSBT(AcSCant).isZero();
    if (limpia) {
        lblPunit->clear();
        LaCartdeDesc->clear();
    }
}

void FItem::acFob_Validate(bool &cancel) { validaCampoSBT(acFob, cancel, true); }
void FItem::AcSCant_Validate(bool &cancel) { validaCampoSBT(AcSCant, cancel, true); }
void FItem::AcSCantEsp_Validate(bool &cancel) { validaCampoSBT(AcSCantEsp, cancel, false); }
void FItem::adcQsbtUntEst_Validate(bool &cancel) { validaCampoSBT(adcQsbtUntEst, cancel, false); }

void FItem::acFob_CheckValue(bool &reject)
{
    QString error;
    if (!BatchFnc::ValidaFobSubitem(numeroCampoSBT(acFob), error))
        reject = true;
}

void FItem::AcSCant_CheckValue(bool &reject)
{
    QString error;
    if (!BatchFnc::ValidaSCant(numeroCampoSBT(AcSCant), error)) {
        reject = true;
        return;
    }
    if (LaCartundeDesc->text().isEmpty())
        AcSCantEsp->setTypeUse(4);
    else
        BMain::MuestraEstadoCampo(AcSCantEsp, QString());
    const bool conSufijos = gAraCall->PosTieneSuf;
    BSufItem->setEnabled(conSufijos);
    cmdCopySuf->setEnabled(conSufijos);
    // An empty list has no row to copy suffixes from, so the button goes off unless gModo is 2.
    if (LVSItem->topLevelItemCount() == 0 && gModo != 2)
        cmdCopySuf->setEnabled(false);
    else
        cmdCopySuf->setEnabled(conSufijos);
    // Rule C comes last and reads AcSCantEsp, which rule B may just have filled. When the three
    // units agree, a quantity of 5 therefore reaches both other fields.
    copiaCantidadSBT('A', false);
    copiaCantidadSBT('B', false);
    copiaCantidadSBT('C', false);
    BatchFnc::MarcaItemModificado(true);
}

void FItem::AcSCantEsp_CheckValue(bool &reject)
{
    QString error;
    if (!BatchFnc::ValidaSCantEsp(numeroCampoSBT(AcSCantEsp), error)) {
        reject = true;
        return;
    }
    // Here the specific quantity is the source: C passes it to the statistical field, reversed B
    // to AcSCant, and reversed A then copies the statistical figure, which is already the same
    // when the three units match.
    copiaCantidadSBT('C', false);
    copiaCantidadSBT('B', true);
    copiaCantidadSBT('A', true);
    BatchFnc::MarcaItemModificado(true);
}

void FItem::adcQsbtUntEst_CheckValue(bool &reject)
{
    // Starts as rejected, so a failed validation or an exception leaves the value refused;
    // acceptance comes after the copies have finished.
    reject = true;
    QString error;
    if (!BatchFnc::ValidaQsbtUntEst(numeroCampoSBT(adcQsbtUntEst), error))
        return;
    copiaCantidadSBT('C', true);
    copiaCantidadSBT('A', true);
    copiaCantidadSBT('B', true);
    reject = false;
}

void FItem::adcCodEANSBT_CheckValue(bool &reject)
{
    reject = true;
    // A code is refused when the validation throws. Catching here also keeps the exception from
    // travelling through Qt's signal delivery.
    try {
        QString error;
        BatchFnc::ValidaCodEAN(adcCodEANSBT->text(), error);
        reject = false;
    } catch (const std::exception &e) {
        FItemErrores::muestra(this, e, true);
    }
}

// Also empties the shared description and label texts, so the next sub-item does not inherit them.
// The suffixes in gAraCall are left to the caller.
void FItem::ClearLineSBT()
{
    lblPunit->clear();
    AcSCant->setText(QString());
    acFob->setText(QString());
    AcSCantEsp->setText(QString());
    lblPunit->setProperty("Tag", QString());
    adcQsbtUntEst->setText(QString());
    adcCodEANSBT->setText(QString());
    FDescItem &desc = FDescItem::Default();
    desc.gCodRotulo.clear();
    desc.gValRotulo.clear();
    desc.gDescArt.clear();
}

void FItem::LVSItem_ItemClick(QTreeWidgetItem *item)
{
    cmdCopySuf->setEnabled(gAraCall->PosTieneSuf);
    BSufItem->setEnabled(gAraCall->PosTieneSuf);
    // Makes the row both current and selected, since the copy and double-click handlers test for
    // both.
    if (item) {
        LVSItem->setCurrentItem(item);
        item->setSelected(true);
    }
}

void FItem::LVSItem_KeyDown(int keyCode)
{
    if (keyCode == Qt::Key_Delete)
        FItemErrores::conErrores(this, [this] { BBajSbt_Click(); });
}

// --- the list and its totals ------------------------------------------------------------

namespace {

// Columns 0 to 15 of a loaded row from the current record.
void llenaFilaCargada(QTreeWidgetItem *fila, const Recordset &rs, const QString &nart)
{
    auto texto = [&rs](const char *columna) {
        return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
    };
    auto importe = [&rs](const char *columna, int decimales) {
        return UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(columna))).format(decimales);
    };
    // A missing specific quantity becomes a single blank, the same placeholder BInsSbt_Click
    // writes.
    const Value especifica = rs.value(QStringLiteral("QSBTDE"));
    QString codRotulo;
    QString valRotulo;
    const QString desc = BatchFnc::RecuperoDescYRotulo(
        true, true, Constantes::gIddtActual, nart, texto("ISBT"), codRotulo, valRotulo);
    fila->setText(0, importe("MSBTUNITAR", 4));
    fila->setText(1, importe("QSBTUNTDCL", 2));
    fila->setText(2, importe("MSBTFOB", 2));
    fila->setText(3, especifica.isNull() || especifica.isEmpty()
                         ? QStringLiteral(" ")
                         : UtilFnc::LeeCampoDecimal(especifica).format(2));
    fila->setText(4, texto("IEXT"));
    fila->setText(5, texto("ISBTREF"));
    fila->setText(6, texto("MSBTFOBDOL"));
    fila->setText(7, texto("QSBTUNTEST"));
    fila->setText(8, texto("QSBTVALST"));
    fila->setText(9, QString());
    fila->setText(10, texto("CSBTSVL"));
    // Marks a loaded row; inserted rows carry gSi in this column.
    fila->setText(11, QStringLiteral("N"));
    fila->setText(12, texto("CSBTCODEAN"));
    fila->setText(13, desc);
    fila->setText(14, codRotulo);
    fila->setText(15, valRotulo);
}

// Sums are taken from the cells, so the totals match what the list shows. A factor of -1 takes a
// row back out.
struct TotalesSBT {
    Decimal cantidad, fob, especifica, estadistica;

    void suma(const QTreeWidgetItem *fila, int factor)
    {
        const Decimal f(factor);
        cantidad = cantidad + celdaSubitem(fila, 1) * f;
        fob = fob + celdaSubitem(fila, 2) * f;
        especifica = especifica + celdaSubitem(fila, 3) * f;
        estadistica = estadistica + celdaSubitem(fila, 7) * f;
    }
};

} // namespace

// Returns true both for a loaded list and for an item without sub-items; false means the load
// threw.
bool FItem::CargoSubItm()
{
    try {
        Recordset rs;
        if (!FItemSubitemsDb::LeeSubitems(Constantes::gIddtActual, gAraCall->Nart, rs)) {
            gAraCall->CArtSBItem = Constantes::gNo;
            QString sufijos;
            if (FItemSubitemsDb::LeeSufijosItem(Constantes::gIddtActual, gAraCall->Nart,
                                                sufijos)) {
                gAraCall->SufijosIng = sufijos;
                // Splitting an empty text would give a list with one empty entry, hence the test.
                if (!sufijos.isEmpty())
                    gListaSufijos = sufijos.split(u'-');
            } else {
                gAraCall->SufijosIng.clear();
            }
            return true;
        }
        gAraCall->CArtSBItem = Constantes::gSi;
        LVSItem->clear();
        TotalesSBT totales;
        bool duplicados = false;
        for (; !rs.eof(); rs.moveNext()) {
            const QString sufijos = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSBTSVL")));
            const Decimal precio = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MSBTUNITAR")));
            // The result is a position counted from 1, so 0 means that no row has this suffix and
            // price yet.
            const qint32 k = BuscaSubItem(sufijos, precio);
            QTreeWidgetItem *fila = nullptr;
            if (k == 0) {
                fila = new QTreeWidgetItem(LVSItem);
            } else {
                duplicados = true;
                fila = LVSItem->topLevelItem(k - 1);
                // The row must leave the totals before its cells are overwritten: replacing a
                // quantity of 10 with 4 gives 10 - 10 + 4 = 4. The later record wins.
                totales.suma(fila, -1);
            }
            llenaFilaCargada(fila, rs, gAraCall->Nart);
            totales.suma(fila, 1);
        }
        LaCantTotDesc->setText(totales.cantidad.format(2));
        lblTOTFOB->setText(totales.fob.format(2));
        LaCantEspTotDesc->setText(totales.especifica.format(2));
        AcMartfob->setValue(Value(totales.fob));
        AcQartuntest->setValue(Value(totales.estadistica));
        AcQartunde->setValue(Value(totales.especifica));
        AcQartuntdcl->setValue(Value(totales.cantidad));
        // No label holds the statistical total, so ActSumas continues from this member.
        gCantEstSbt = totales.estadistica;
        if (duplicados)
            Dialogs::message(QStringLiteral("Se han encontrado subitems duplicados, los cuales "
                                            "han sido eliminados"),
                             QStringLiteral("Item"), Dialogs::Icon::Information,
                             Dialogs::Buttons::Ok, this);
        return true;
    } catch (const std::exception &e) {
        // A partial list would be stored back over the rows it lacks: none is kept, and the
        // caller does not open the item for modification.
        LVSItem->clear();
        Dialogs::message(ErrorTexto::descripcion(e), QString::fromUtf16(ApplicationTitle),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        return false;
    }
}

// Suffix text and unit price together identify a sub-item. A match on the third row returns 3, so
// callers subtract 1 to reach the row.
qint32 FItem::BuscaSubItem(const QString &sufijos, const Decimal &precio) const
{
    const int filas = LVSItem->topLevelItemCount();
    for (int i = 0; i < filas; ++i) {
        const QTreeWidgetItem *fila = LVSItem->topLevelItem(i);
        if (fila->text(10) == sufijos && celdaSubitem(fila, 0) == precio)
            return i + 1;
    }
    return 0;
}

// Adds a row to the running totals with factor 1 and removes it with -1; a total of 10.00 less a
// row of 4.00 becomes 6.00. It reads the cells, so call it before deleting the row. Results below
// zero are stored as zero.
void FItem::ActSumas(QTreeWidgetItem *fila, int factor)
{
    const Decimal f(factor);
    auto noNegativo = [](const Decimal &d) { return d.sign() < 0 ? Decimal() : d; };
    const Decimal cantidad = noNegativo(Catalogo::ConvierteDecimal(LaCantTotDesc->text()) +
                                        celdaSubitem(fila, 1) * f);
    const Decimal fob =
        noNegativo(Catalogo::ConvierteDecimal(lblTOTFOB->text()) + celdaSubitem(fila, 2) * f);
    const Decimal especifica = noNegativo(Catalogo::ConvierteDecimal(LaCantEspTotDesc->text()) +
                                          celdaSubitem(fila, 3) * f);
    const Decimal estadistica = noNegativo(gCantEstSbt + celdaSubitem(fila, 7) * f);

    LaCantTotDesc->setText(cantidad.format(2));
    lblTOTFOB->setText(fob.format(2));
    LaCantEspTotDesc->setText(especifica.format(2));
    gCantEstSbt = estadistica;

    // The header fields are re-checked when they are next left or the item is budgeted.
    AcMartfob->setValue(Value(fob));
    AcMartfob->setIsTextOk(false);
    AcQartuntdcl->setValue(Value(cantidad));
    AcQartuntdcl->setIsTextOk(false);
    AcQartunde->setValue(Value(especifica));
    AcQartunde->setIsTextOk(false);
    AcQartuntest->setValue(Value(estadistica));
    AcQartuntest->setIsTextOk(false);
}

// An empty list returns a null Value, which keeps "no sub-items" apart from a total of zero.
Value FItem::GetCantEstSBT() const
{
    const int filas = LVSItem->topLevelItemCount();
    if (filas == 0)
        return Value();
    Decimal suma;
    for (int i = 0; i < filas; ++i)
        suma = suma + celdaSubitem(LVSItem->topLevelItem(i), 7);
    return Value(suma);
}

bool FItem::aplicaMontosNox()
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    Recordset rs;
    // Looks up the settings for the item's type that apply on the operation date; on failure the
    // form's amount fields are left untouched.
    if (!db.ValidaRefCompuestos(QStringLiteral("NOX"), QStringLiteral("ISTA"),
                                Constantes::gIstaActual, QStringLiteral("CARTTYP"),
                                AcCarttyp->text(), fecha, QStringLiteral("DNOXEFF"),
                                QStringLiteral("DNOXFIN"), rs)) {
        Dialogs::message(StringTable::text(437), StringTable::text(100), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        return false;
    }
    SetItemIndicadoresMon(rs);
    if (!LaCartundeDesc->text().isEmpty())
        BMain::MuestraEstadoCampo(AcQartunde, QStringLiteral("O"));
    return true;
}

bool FItem::reabreMontosSinSubitems()
{
    if (!aplicaMontosNox())
        return false;
    // Reached after a successful lookup, so a failure leaves the flag and the suffix button as
    // they were.
    gAraCall->CArtSBItem = Constantes::gNo;
    BSufijos->setEnabled(gAraCall->PosTieneSuf);
    BMain::MuestraEstadoCampo(adcCodEAN, QString());
    return true;
}

void FItem::quitaSubitems()
{
    // Returning early keeps an item that had no sub-items from being marked as modified.
    if (LVSItem->topLevelItemCount() == 0)
        return;
    LVSItem->clear();
    LaCantTotDesc->clear();
    lblTOTFOB->clear();
    LaCantEspTotDesc->clear();
    gCantEstSbt = Decimal();
    // Set here as well because reabreMontosSinSubitems skips it when its lookup fails.
    gAraCall->CArtSBItem = Constantes::gNo;
    reabreMontosSinSubitems();
    BatchFnc::MarcaItemModificado(true);
}

void FItem::BBajSbt_Click()
{
    QTreeWidgetItem *fila = LVSItem->currentItem();
    if (!fila)
        return;
    // Zeroing first makes the last removal end at exactly zero: subtracting 7.5 from 0 is
    // negative, and ActSumas turns that into 0.
    if (LVSItem->topLevelItemCount() == 1)
        gCantEstSbt = Decimal();
    ActSumas(fila, -1);
    if (AcCartuntdcl->text() == LaCartuntestDesc->text())
        AcQartuntest->setValue(AcQartuntdcl->value());
    // For unit "01" the net weight follows the declared quantity.
    if (AcCartuntdcl->text() == u"01")
        AcQartkgrnet->setValue(AcQartuntdcl->value());
    gCatalogo->Productos().Quita(fila->text(12));
    // Deleting the item also takes it out of the tree, so the count below no longer includes it.
    delete fila;
    const int quedan = LVSItem->topLevelItemCount();
    // An emptied list always changes the item, whatever the mode.
    if (gModo != 2 || quedan == 0)
        BatchFnc::MarcaItemModificado(true);
    // One lone sub-item cannot be budgeted; ValidaSubitems refuses it too.
    BPresup->setEnabled(quedan != 1);
    if (quedan == 0)
        reabreMontosSinSubitems();
}

// A line counts as incomplete when FOB, quantity and statistical quantity are zero together, or
// when a specific unit exists without its quantity. It reports the error itself, so callers just
// return.
bool FItem::lineaSBTIncompleta()
{
    const bool sinValores = numeroCampoSBT(acFob).isZero() && numeroCampoSBT(AcSCant).isZero() &&
                            numeroCampoSBT(adcQsbtUntEst).isZero();
    const bool sinEspecifica =
        numeroCampoSBT(AcSCantEsp).isZero() && !LaCartundeDesc->text().isEmpty();
    if (!sinValores && !sinEspecifica)
        return false;
    QApplication::restoreOverrideCursor();
    Catalogo::MuestraError(2002);
    AcSCant->SetFocus();
    return true;
}

void FItem::BSufItem_Click()
{
    if (lineaSBTIncompleta())
        return;
    frmSufijos sufijos(this);
    sufijos.gZUR = AcIespnce->value().toText();
    sufijos.gSufijo = gAraCall->SufijosIng;
    sufijos.InitForm(this);
    gListaSufijos = sufijos.gSufijo.split(u'-');
    gAraCall->SufijosIng = sufijos.gSufijo;
    // Insertion stays closed while the position takes suffixes and neither a suffix nor a product
    // code has been given.
    if (gAraCall->PosTieneSuf && adcCodEANSBT->text().isEmpty() &&
        gAraCall->SufijosIng.isEmpty()) {
        BInsSbt->setEnabled(false);
        AcSCant->SetFocus();
    } else {
        BInsSbt->setEnabled(true);
        BInsSbt->setFocus();
    }
}

void FItem::cmdCopySuf_Click()
{
    QTreeWidgetItem *fila = LVSItem->currentItem();
    if (!fila)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A row can be current without being selected, and then nothing is copied.
    if (fila->isSelected())
        gAraCall->SufijosIng = fila->text(10);
    else
        Catalogo::MuestraError(2138);
    QApplication::restoreOverrideCursor();
}
