// The item form's control set-up: input rules of the fields, list columns, start tabs and
// the form's two service objects.
#include "FItem.h"

#include "AnchoSegunFuente.h"
#include "CAraCall.h"
#include "CCodProd.h"
#include "CDataBase.h"
#include "Entrel.h"
#include "Globals.h"
#include "Twips.h"

#include <QHeaderView>
#include <QLayout>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// One property of one field, set in the order of the table. A DescControl value names the
// label that shows the description.
struct Ajuste
{
    // Object name of the field, as findChild looks it up. The row AcMartfob, NDecimals, 2 sets the
    // property NDecimals to 2 on the child named AcMartfob.
    const char *campo;
    // Must be spelled exactly as the field declares it: for an unknown name QObject::setProperty
    // creates a dynamic property and raises no error, so the rule would silently not apply.
    // DescControl is the exception and goes through its setter.
    const char *propiedad;
    // A variant, because the table mixes numbers, flags and label names.
    QVariant valor;
};

// clang-format off
const Ajuste ajustes[] = {
    {"AcNartext", "Prop79", 2}, {"AcNartext", "TypeMask", 1}, {"AcNartext", "NDecimals", 0},
    {"AcNartext", "NIntegers", 4}, {"AcNartext", "Prop78", true}, {"AcNartext", "NColumns", 4},
    {"AcNartext", "Prop71", 2},
    {"AcCarttyp", "TypeMask", 0}, {"AcCarttyp", "MaxLength", 1}, {"AcCarttyp", "Prop71", 2},
    {"AcNartprdfin", "Prop79", 2}, {"AcNartprdfin", "TypeMask", 1}, {"AcNartprdfin", "NDecimals", 0},
    {"AcNartprdfin", "NIntegers", 4}, {"AcNartprdfin", "Prop78", true},
    {"AcNartprdfin", "NColumns", 4}, {"AcNartprdfin", "Prop71", 2},
    {"AcIespnce", "TypeMask", 0}, {"AcIespnce", "MaxLength", 16},
    {"AcIespnalgat", "TypeMask", 0}, {"AcIespnalgat", "MaxLength", 18},
    {"AcLista", "TypeMask", 0}, {"AcLista", "MaxLength", 16},
    {"AcCtc", "TypeMask", 0}, {"AcCtc", "MaxLength", 14}, {"AcCtc", "FixedLength", 14},
    {"AcCartuso", "TypeMask", 0}, {"AcCartuso", "MaxLength", 1},
    {"AcCartpayori", "TypeMask", 0}, {"AcCartpayori", "NColumns", 2}, {"AcCartpayori", "Prop79", 2},
    {"AcCartpayori", "DescControl", "lblPayori"}, {"AcCartpayori", "ValidateWithList", true},
    {"AcCartpayori", "Prop71", 2}, {"AcCartpayori", "MaxLength", 3},
    {"AcCartpayprc", "TypeMask", 0}, {"AcCartpayprc", "NColumns", 2}, {"AcCartpayprc", "Prop79", 1},
    {"AcCartpayprc", "DescControl", "lblPayPrc"}, {"AcCartpayprc", "ValidateWithList", true},
    {"AcCartpayprc", "Prop71", 2}, {"AcCartpayprc", "MaxLength", 3},
    {"AcMartfob", "TypeMask", 7}, {"AcMartfob", "NDecimals", 2}, {"AcMartfob", "NIntegers", 14},
    {"acQartuntApu", "TypeMask", 7}, {"acQartuntApu", "NDecimals", 6},
    {"acQartuntApu", "NIntegers", 14}, {"acQartuntApu", "Prop78", true},
    {"AcMartass", "TypeMask", 7}, {"AcMartass", "NDecimals", 2}, {"AcMartass", "NIntegers", 14},
    {"AcMartfle", "TypeMask", 7}, {"AcMartfle", "NDecimals", 2}, {"AcMartfle", "NIntegers", 14},
    {"AcMartcoefic", "TypeMask", 7}, {"AcMartcoefic", "NDecimals", 6},
    {"AcMartcoefic", "NIntegers", 10},
    {"AcMartajuinc", "TypeMask", 7}, {"AcMartajuinc", "NDecimals", 2},
    {"AcMartajuinc", "NIntegers", 14},
    {"AcMartjuded", "TypeMask", 7}, {"AcMartjuded", "NDecimals", 2},
    {"AcMartjuded", "NIntegers", 14},
    {"AcMartpreofi", "TypeMask", 7}, {"AcMartpreofi", "NDecimals", 2},
    {"AcMartpreofi", "NIntegers", 14},
    {"AcCartuntofi", "TypeMask", 0}, {"AcCartuntofi", "MaxLength", 3},
    {"AcMartunitar", "TypeMask", 7}, {"AcMartunitar", "NDecimals", 5},
    {"AcMartunitar", "NIntegers", 14},
    {"AcCartuntdcl", "TypeMask", 0}, {"AcCartuntdcl", "MaxLength", 2},
    {"AcQartuntdcl", "TypeMask", 7}, {"AcQartuntdcl", "NDecimals", 2},
    {"AcQartuntdcl", "NIntegers", 14},
    {"AcQartunde", "TypeMask", 7}, {"AcQartunde", "NDecimals", 4}, {"AcQartunde", "NIntegers", 14},
    {"AcQartuntest", "TypeMask", 7}, {"AcQartuntest", "NDecimals", 2},
    {"AcQartuntest", "NIntegers", 14},
    {"AcQartkgrnet", "TypeMask", 7}, {"AcQartkgrnet", "NDecimals", 4},
    {"AcQartkgrnet", "NIntegers", 14},
    {"AcMartinstmp", "TypeMask", 7}, {"AcMartinstmp", "NDecimals", 2},
    {"AcMartinstmp", "NIntegers", 14},
    {"AcMartinscon", "TypeMask", 7}, {"AcMartinscon", "NDecimals", 2},
    {"AcMartinscon", "NIntegers", 14},
    {"AcCVen", "TypeMask", 0}, {"AcCVen", "MaxLength", 20}, {"AcCVen", "DescControl", "txtVenDesc"},
    {"acIddtApu", "TypeMask", 0}, {"acIddtApu", "MaxLength", 16},
    {"acNartApu", "TypeMask", 1}, {"acNartApu", "NDecimals", 0}, {"acNartApu", "NIntegers", 4},
    {"acNartApu", "Prop78", false},
    {"AcCzcp", "TypeMask", 0}, {"AcCzcp", "MaxLength", 16},
    {"AcMcpl", "TypeMask", 0}, {"AcMcpl", "MaxLength", 1},
    {"AcSCant", "TypeMask", 7}, {"AcSCant", "NDecimals", 2}, {"AcSCant", "NIntegers", 14},
    {"AcSCant", "Prop60", true},
    {"AcSCantEsp", "TypeMask", 7}, {"AcSCantEsp", "NDecimals", 2}, {"AcSCantEsp", "NIntegers", 14},
    {"AcCarttyp", "NColumns", 2}, {"AcLista", "NColumns", 2}, {"AcCartuso", "NColumns", 2},
    {"AcCartuntofi", "NColumns", 2}, {"AcCartuntdcl", "NColumns", 2}, {"AcCzcp", "NColumns", 2},
    {"AcCVen", "NColumns", 2},
    {"acFob", "TypeMask", 7}, {"acFob", "NDecimals", 2}, {"acFob", "NIntegers", 14},
    {"acFob", "Prop60", true},
    {"adcQsbtUntEst", "TypeMask", 7}, {"adcQsbtUntEst", "NIntegers", 14},
    {"adcQsbtUntEst", "NDecimals", 2}, {"adcQsbtUntEst", "Prop60", true},
    {"acCartCalDst", "Prop79", 1}, {"acCartCalDst", "NColumns", 2},
    {"acCartCalDst", "MaxLength", 1},
    {"acCartPagReg", "Prop79", 1}, {"acCartPagReg", "NColumns", 2},
    {"acCartPagReg", "MaxLength", 1},
    {"acNSbtAPu", "TypeMask", 1}, {"acNSbtAPu", "NIntegers", 4},
    {"adcExpte", "MaxLength", 14},
    {"adcNroOr", "TypeMask", 2}, {"adcNroOr", "NIntegers", 2},
    {"adcCertif", "TypeMask", 0}, {"adcCertif", "MaxLength", 10},
    {"adcInfCat", "TypeMask", 1}, {"adcInfCat", "NIntegers", 4}, {"adcInfCat", "Prop79", 2},
    {"adcInfCat", "ValidateWithList", false}, {"adcInfCat", "NColumns", 2},
    {"adcCodEANSBT", "Prop60", true},
};
// clang-format on

int twips(double value)
{
    // Twips::toPixels is given a whole number, so the width is rounded first: 2894.74 becomes
    // 2895.
    return Twips::toPixels(int(std::lround(value)));
}

// The width of a list that spans its tab page. Hidden pages are laid out only when first
// shown, so it is taken from the tab control, which the form's own layout has sized.
int anchoTwips(const QTreeWidget *list, const QTabWidget *tabs)
{
    // The list must sit directly on a page that has a layout, since neither pointer is tested.
    const QMargins margenes = list->parentWidget()->layout()->contentsMargins();
    // Takes off the page margins, the list's frame on both sides and the tab control's frame on
    // both sides. With a control 800 pixels wide, margins of 9, a list frame of 1 and a tab frame
    // of 2, 800 - 18 - 2 - 4 leaves 776.
    const int ancho = tabs->width() - margenes.left() - margenes.right() - 2 * list->frameWidth() -
                      2 * tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
    // A tab control that is still very narrow would give a negative width, which is raised to 0
    // before conversion.
    return Twips::fromPixels(std::max(ancho, 0));
}

// Widths are given for columns numbered from 1, as the form numbers its column headers.
void anchoColumna(QTreeWidget *list, int columna, double ancho)
{
    // Header sections count from zero, so column 1 is section 0.
    list->header()->resizeSection(columna - 1, twips(ancho));
}

} // namespace

// Brings the form to its starting state: field rules, column widths, disabled tabs, then the two
// service objects. The child widgets must already exist under the names in the table, and TInfo
// must have its size, because three lists take their widths or part of them from it.
void FItem::InicializaControles()
{
    // Rows are applied from top to bottom, so if a field had the same property twice the later row
    // would win.
    for (const Ajuste &a : ajustes) {
        auto *campo = findChild<Entrel *>(QLatin1String(a.campo));
        // Q_ASSERT is compiled out of release builds, where a name without a matching field would
        // lead to a null pointer below. A renamed field must be renamed in the table too.
        Q_ASSERT(campo);
        // The table can hold only the label's name, while the field needs the widget, so this
        // property is resolved with findChild: "lblPayori" becomes a pointer to that label.
        if (qstrcmp(a.propiedad, "DescControl") == 0)
            campo->setDescControl(findChild<QWidget *>(a.valor.toString()));
        else
            campo->setProperty(a.propiedad, a.valor);
    }

    // The widths below are in twips and the columns count from 1; anchoColumna converts both.
    anchoColumna(LVVen, 1, 2894.74);
    anchoColumna(LVVen, 2, 6870.047);
    anchoColumna(LVInfAd, 1, 2670.236);
    anchoColumna(LVInfAd, 2, 6765.166);
    // The first three columns each get a quarter of the list less 100 twips. For a list of 8000
    // twips that is 2000 - 100 = 1900 each, and with the 2100 of the fourth column 7800 are used.
    const double cuarto = anchoTwips(LVSItem, TInfo) / 4.0 - 100;
    for (int columna = 1; columna <= 3; ++columna)
        anchoColumna(LVSItem, columna, cuarto);
    anchoColumna(LVSItem, 4, 2100);
    // One width for each of the eight columns, first to last. The array starts at index 0, hence
    // columna - 1 in the loop, and its length must stay equal to the loop's starting value.
    const double cancel[] = {1534.835, 799.9371, 840.189, 1574.929,
                             1399.748, 1500.095, 959.8111, 1170.142};
    for (int columna = 8; columna >= 1; --columna)
        anchoColumna(lstCancel, columna, cancel[columna - 1]);
    // Two halves, less 300 and 100 twips: a list of 8000 twips gets 3700 and 3900, leaving 400
    // free.
    anchoColumna(lvwInfCat, 1, anchoTwips(lvwInfCat, TInfo) / 2.0 - 300);
    anchoColumna(lvwInfCat, 2, anchoTwips(lvwInfCat, TInfo) / 2.0 - 100);
    // Runs after the widths above have been set, so that they do not overwrite its result. lVCtc
    // and lVInsPlz are given no width in this method and are only passed through here.
    for (QTreeWidget *lista : {LVVen, LVInfAd, LVSItem, lstCancel, lvwInfCat, lVCtc, lVInsPlz})
        AnchoSegunFuente::columnas(lista);
    // The longest tariff position with its check letter and a suffix mark.
    for (Entrel *posicion : {AcIespnce, ACNcm})
        AnchoSegunFuente::campo(posicion, QStringLiteral("0000.00.00.000X"));

    // These tabs start disabled. While TabCtc stays so, enfocaPestana answers a focus on the
    // certificate fields by showing the amounts tab.
    TInfo->setTabEnabled(TabInsumos, false);
    TInfo->setTabEnabled(TabCtc, false);
    TInfo->setTabEnabled(TabInfCatalogada, false);

    // The same reset that vaciaSubitemsDelItem makes when the sub-items are removed.
    gCantEstSbt = Decimal();
    // Created before the connections below, as conectaAraCall works with this object. Running the
    // method again would replace it and lose the suffixes and other item state it holds.
    gAraCall = std::make_unique<CAraCall>();
    conectaAraCall();
    conectaEventosTotales();
    conectaPresupuesto();
    // A new catalogue object starts the form with no products carried over from earlier use; the
    // EAN look-ups later fill it as a cache.
    gCatalogo = std::make_unique<CCodProd>();
    // The date is set only when there is a database object with an operation date. Otherwise the
    // catalogue keeps the date it was created with.
    if (Inicio::gDataBase && !Inicio::gDataBase->OperDate().isEmpty())
        gCatalogo->setFecha(Inicio::gDataBase->OperDate());
    gCatalogo->setCUIT(Inicio::gCuit);
}
