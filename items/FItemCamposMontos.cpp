// The item form's amount and quantity fields of tab "Montos": their checks, the quantities
// copied between units, and what each accepted value marks for a new check.
#include "FItem.h"

#include "BatchFncItem.h"
#include "BatchFncProrrateo.h"
#include "BatchFncValida.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "FItemCampo.h"

#include <QLabel>
#include <QTabWidget>

using FItemCampo::codigo;
using FItemCampo::copia;
using FItemCampo::numero;

namespace {

// The kilogram: a quantity in this unit is also the item's net kilos.
const QString Kilogramo = QStringLiteral("01");

// The statistical and specific units the tariff position left in their labels.
QString unidad(const QLabel *etiqueta)
{
    // The checks compare this text directly with a unit code, so anything written to the label
    // takes part in deciding which quantities are copied.
    return etiqueta->text();
}

} // namespace

// Connects the amount and quantity fields in two rounds. CheckValue judges a value and, for
// quantities, copies it to fields in the same unit. Validate is handled for three fields only: FOB
// and declared quantity go on to prorrateaMontos, and the coefficient marks the item.
void FItem::conectaCamposMontos()
{
    const QList<Entrel *> montos = {AcMartfob,    AcMartass,    AcMartfle,    AcMartcoefic,
                                    AcMartajuinc, AcMartjuded,  AcMartunitar, AcMartinstmp,
                                    AcMartinscon, AcMartpreofi, AcQartuntdcl, AcQartuntest,
                                    AcQartunde,   AcQartkgrnet};
    // Entering any amount or quantity brings its tab to the front.
    for (Entrel *campo : montos)
        FItemCampo::alEntrar(campo, [this] { TInfo->setCurrentIndex(TabMontos); });
    using Check = void (FItem::*)(bool &);
    const QList<QPair<Entrel *, Check>> checks = {
        {AcMartfob, &FItem::AcMartfob_CheckValue},
        {AcMartass, &FItem::AcMartass_CheckValue},
        {AcMartfle, &FItem::AcMartfle_CheckValue},
        {AcMartcoefic, &FItem::AcMartcoefic_CheckValue},
        {AcMartajuinc, &FItem::AcMartajuinc_CheckValue},
        {AcMartjuded, &FItem::AcMartjuded_CheckValue},
        {AcMartinstmp, &FItem::AcMartinstmp_CheckValue},
        {AcMartinscon, &FItem::AcMartinscon_CheckValue},
        {AcMartpreofi, &FItem::AcMartpreofi_CheckValue},
        {AcMartunitar, &FItem::AcMartunitar_CheckValue},
        {AcQartuntdcl, &FItem::AcQartuntdcl_CheckValue},
        {AcQartuntest, &FItem::AcQartuntest_CheckValue},
        {AcQartunde, &FItem::AcQartunde_CheckValue},
        {AcQartkgrnet, &FItem::AcQartkgrnet_CheckValue},
    };
    // The member pointer is copied into the slot because the loop variable is gone when the signal
    // arrives. An exception in a check ends in atrapa's message.
    for (const auto &[campo, check] : checks)
        connect(campo, &Entrel::CheckValue, this, [this, check = check](bool &reject) {
            FItemCampo::atrapa(this, [&] { (this->*check)(reject); });
        });
    const QList<QPair<Entrel *, Check>> validaciones = {
        {AcMartfob, &FItem::AcMartfob_Validate},
        {AcQartuntdcl, &FItem::AcQartuntdcl_Validate},
        {AcMartcoefic, &FItem::AcMartcoefic_Validate},
    };
    for (const auto &[campo, validacion] : validaciones)
        connect(campo, &Entrel::Validate, this, [this, validacion = validacion](bool &cancel) {
            FItemCampo::atrapa(this, [&] { (this->*validacion)(cancel); });
        });
}

// --- Validate ------------------------------------------------------------------------------

void FItem::AcMartfob_Validate(bool &Cancel)
{
    FItemCampo::validaCampo(AcMartfob, Cancel);
    // The shares are worked out only from an accepted FOB. Passing true sends the adjustments now
    // in the fields along with it.
    if (!Cancel)
        prorrateaMontos(true);
}

void FItem::AcQartuntdcl_Validate(bool &Cancel)
{
    FItemCampo::validaCampo(AcQartuntdcl, Cancel);
    // Starting from the quantity, false makes both adjustments go in as zero, which changes how
    // the results are written back.
    if (!Cancel)
        prorrateaMontos(false);
}

void FItem::AcMartcoefic_Validate(bool &Cancel)
{
    FItemCampo::validaCampo(AcMartcoefic, Cancel);
    // Any coefficient left in the field marks the item, accepted or not, typed or passed over.
    if (!AcMartcoefic->text().isEmpty())
        BatchFnc::MarcaItemModificado(true);
}

// Works out the item's insurance, freight, adjustments and unit price and writes them to the
// fields. The flag tells which field started it, FOB or declared quantity, and so how the
// adjustments are read and written.
void FItem::prorrateaMontos(bool pDesdeFob)
{
    // Insurance and freight are shares of the declaration's by FOB: without a declaration
    // FOB there is nothing to share, and the fields keep what they hold.
    if (gAraCall->MDDTFOB.toDecimal().isZero())
        return;
    const Decimal fob = numero(AcMartfob);
    const Decimal cantidad = numero(AcQartuntdcl);
    // These variables carry the present amounts into ProrrateaMontosItem and the new ones out of
    // it. The fields are written only after the call, so an exception inside it leaves the form
    // unchanged.
    Decimal seguro = numero(AcMartass);
    Decimal flete = numero(AcMartfle);
    // From the quantity the adjustments start at zero, so a zero coming back means there is
    // nothing to write.
    Decimal ajuInc = pDesdeFob ? numero(AcMartajuinc) : Decimal();
    Decimal ajuDed = pDesdeFob ? numero(AcMartjuded) : Decimal();
    Decimal precio;
    BatchFnc::ProrrateaMontosItem(*gAraCall, fob, seguro, flete, ajuInc, ajuDed, precio,
                                  cantidad, AcNartext->text());
    AcMartass->setValue(seguro);
    // Records the calculated amount as accepted text. The same flag is what validaCampo asks for
    // before it runs a field's own validation.
    AcMartass->setIsTextOk(true);
    AcMartfle->setValue(flete);
    AcMartfle->setIsTextOk(true);
    // From the FOB both adjustments went in with the fields' own values, so both results are
    // written back, a zero included.
    if (pDesdeFob) {
        AcMartajuinc->setValue(ajuInc);
        AcMartjuded->setValue(ajuDed);
    } else {
        for (const auto &[campo, ajuste] : {std::pair{AcMartajuinc, ajuInc},
                                            std::pair{AcMartjuded, ajuDed}}) {
            // With 50 in the field and 0 coming back, the 50 stays; with 8 coming back, the 8
            // replaces it and is recorded as accepted.
            if (ajuste.isZero())
                continue;
            campo->setValue(ajuste);
            campo->setIsTextOk(true);
        }
    }
    // No unit price without a quantity to divide by.
    if (cantidad.sign() > 0)
        AcMartunitar->setValue(precio);
    else
        AcMartunitar->setValue(Value());
}

// --- CheckValue: amounts -------------------------------------------------------------------

void FItem::AcMartfob_CheckValue(bool &Reject)
{
    QString errText;
    // The item's FOB is judged together with the declaration's total, the item type and the tariff
    // position, so the same amount can pass in one item and fail in another.
    Reject = !BatchFnc::ValidaMartfob(numero(AcMartfob), gAraCall->MDDTFOB.toDecimal(),
                                      codigo(AcCarttyp), AcNartext->text(), errText);
    // A refused FOB leaves the item modified all the same. The stored FOB that a loaded item
    // keeps is no change of it; one that no longer passes makes the item not valid.
    if (Reject || !m_cargandoMontos)
        BatchFnc::MarcaItemModificado(true);
}

void FItem::AcMartass_CheckValue(bool &Reject)
{
    QString errText;
    // Unlike the FOB, a refused insurance amount does not mark the item, and an accepted one marks
    // it even while the amounts are being loaded.
    Reject = !BatchFnc::ValidaMartass(FItemCampo::estado(AcMartass), numero(AcMartass),
                                      gAraCall->MDdtAss.toDecimal(), codigo(AcCarttyp),
                                      AcNartext->text(), errText);
    if (!Reject)
        BatchFnc::MarcaItemModificado(true);
}

void FItem::AcMartfle_CheckValue(bool &Reject)
{
    QString errText;
    // Freight follows the insurance rule, with the declaration's freight total in place of its
    // insurance.
    Reject = !BatchFnc::ValidaMartfle(FItemCampo::estado(AcMartfle), numero(AcMartfle),
                                      gAraCall->MDDTFLE.toDecimal(), codigo(AcCarttyp),
                                      AcNartext->text(), errText);
    if (!Reject)
        BatchFnc::MarcaItemModificado(true);
}

namespace {

// The amount checks that take the amount alone.
template <typename Check> void compruebaMonto(Entrel *campo, Check check, bool &reject)
{
    // Check is a validator taking the amount and an error text, and returning true when the amount
    // passes. A blank field is judged as 0, because numero reads it so. A refused amount leaves
    // the item unmarked.
    QString errText;
    reject = !check(numero(campo), errText);
    if (!reject)
        BatchFnc::MarcaItemModificado(true);
}

} // namespace

void FItem::AcMartcoefic_CheckValue(bool &Reject)
{
    compruebaMonto(AcMartcoefic, &BatchFnc::ValidaMartcoefic, Reject);
}

void FItem::AcMartajuinc_CheckValue(bool &Reject)
{
    compruebaMonto(AcMartajuinc, &BatchFnc::ValidaMartajuinc, Reject);
}

void FItem::AcMartjuded_CheckValue(bool &Reject)
{
    compruebaMonto(AcMartjuded, &BatchFnc::ValidaMartjuded, Reject);
}

void FItem::AcMartinstmp_CheckValue(bool &Reject)
{
    compruebaMonto(AcMartinstmp, &BatchFnc::ValidaMartinstmp, Reject);
}

void FItem::AcMartinscon_CheckValue(bool &Reject)
{
    compruebaMonto(AcMartinscon, &BatchFnc::ValidaMartinscon, Reject);
}

void FItem::AcMartpreofi_CheckValue(bool &Reject)
{
    // No validator stands behind this amount: Reject keeps the caller's value and the item is
    // marked each time.
    Q_UNUSED(Reject);
    BatchFnc::MarcaItemModificado(true);
}

void FItem::AcMartunitar_CheckValue(bool &Reject)
{
    // The unit price can be typed here, but prorrateaMontos and the check of AcQartuntdcl also
    // write it, replacing what was typed.
    Q_UNUSED(Reject);
    BatchFnc::MarcaItemModificado(true);
}

// --- CheckValue: quantities ----------------------------------------------------------------

void FItem::AcQartuntdcl_CheckValue(bool &Reject)
{
    // D is the unit chosen in AcCartuntdcl; E and S are the statistical and specific units read
    // from the labels. The copies below depend on which of the three are equal.
    const QString D = codigo(AcCartuntdcl);
    const QString E = unidad(LaCartuntestDesc);
    const QString S = unidad(LaCartundeDesc);
    // Only the unit price is taken from the check; the copies follow the rules below.
    Decimal precio;
    Decimal cantEst = numero(AcQartuntest);
    Decimal kilos = numero(AcQartkgrnet);
    Decimal cantEsp = numero(AcQartunde);
    QString errText;
    Reject = !BatchFnc::ValidaQartuntdcl(numero(AcQartuntdcl), numero(AcMartfob), precio, D, E,
                                         cantEst, kilos, S, cantEsp, errText);
    // A refused quantity stops here, before the unit price or another quantity has been written.
    if (Reject)
        return;
    InvalidaCancelaciones();
    AcMartunitar->setValue(precio);
    // The test for an empty D matters because two blank units would compare equal and copy a
    // quantity with no unit. With D and E "01", S "07" and 250 typed, the statistical quantity and
    // the net kilos become 250 and the specific one stays.
    if (!D.isEmpty() && E == D)
        copia(AcQartuntdcl, AcQartuntest);
    if (!D.isEmpty() && S == D)
        copia(AcQartuntdcl, AcQartunde);
    if (D == Kilogramo)
        copia(AcQartuntdcl, AcQartkgrnet);
    // Covers specific and statistical units that agree with each other but not with D. It comes
    // last so that it reads the statistical quantity after the copy above.
    if (!S.isEmpty() && S == E)
        copia(AcQartuntest, AcQartunde);
    BatchFnc::MarcaItemModificado(true);
}

void FItem::AcQartuntest_CheckValue(bool &Reject)
{
    const QString D = codigo(AcCartuntdcl);
    const QString E = unidad(LaCartuntestDesc);
    const QString S = unidad(LaCartundeDesc);
    // kilos goes in with the present net kilos and copiaDcl as zero. The validator may change
    // both; below, a zero in either means that its field is not written.
    Decimal kilos = numero(AcQartkgrnet);
    Decimal copiaDcl;
    QString errText;
    Reject = !BatchFnc::ValidaQartuntest(numero(AcQartuntest), AcCartuntdcl->text(), E, kilos,
                                         copiaDcl, errText);
    if (Reject)
        return;
    if (!copiaDcl.isZero())
        AcQartuntdcl->setValue(copiaDcl);
    if (!kilos.isZero())
        AcQartkgrnet->setValue(kilos);
    if (!D.isEmpty() && E == D)
        copia(AcQartuntest, AcQartuntdcl);
    if (!D.isEmpty() && S == D)
        copia(AcQartuntest, AcQartunde);
    // Comes after the copy into AcQartuntdcl because it reads that field. With D and E "01" and 40
    // typed, the declared quantity becomes 40 first and the net kilos then take 40. In this unit
    // it also overrides the kilos the validator gave.
    if (D == Kilogramo)
        copia(AcQartuntdcl, AcQartkgrnet);
    if (!E.isEmpty() && S == E)
        copia(AcQartuntest, AcQartunde);
    InvalidaCancelaciones();
    BatchFnc::MarcaItemModificado(true);
}

void FItem::AcQartunde_CheckValue(bool &Reject)
{
    Q_UNUSED(Reject);
    const QString D = codigo(AcCartuntdcl);
    const QString E = unidad(LaCartuntestDesc);
    const QString S = unidad(LaCartundeDesc);
    // The specific quantity has no validator and is the source here. It must reach the declared
    // quantity first, because the next two copies read from there: with all three units "01", 15
    // passes to declared, then statistical, then net kilos. In another order they would receive
    // the old declared quantity.
    if (!S.isEmpty() && S == D)
        copia(AcQartunde, AcQartuntdcl);
    if (!E.isEmpty() && E == D)
        copia(AcQartuntdcl, AcQartuntest);
    if (D == Kilogramo)
        copia(AcQartuntdcl, AcQartkgrnet);
    // Needed when S and E agree but D is another unit, since the declared quantity then plays no
    // part.
    if (!E.isEmpty() && S == E)
        copia(AcQartunde, AcQartuntest);
    BatchFnc::MarcaItemModificado(true);
}

void FItem::AcQartkgrnet_CheckValue(bool &Reject)
{
    const QString D = codigo(AcCartuntdcl);
    const QString E = unidad(LaCartuntestDesc);
    const QString S = unidad(LaCartundeDesc);
    QString errText;
    Reject = !BatchFnc::ValidaQartkgrnet(numero(AcQartkgrnet), E, numero(AcQartuntest), errText);
    if (Reject)
        return;
    // The mark comes before the branch below because that branch returns early, and accepted net
    // kilos are a change in both cases.
    BatchFnc::MarcaItemModificado(true);
    // A declared quantity that is only shown must not be overwritten from here, so no copy is
    // made. If it is in kilograms, the net kilos become display-only as well, since they are the
    // same figure.
    if (AcQartuntdcl->typeUse() == Entrel::UseShown) {
        if (D == Kilogramo)
            AcQartkgrnet->setTypeUse(Entrel::UseShown);
        return;
    }
    if (!D.isEmpty() && E == D)
        copia(AcQartuntdcl, AcQartuntest);
    if (!D.isEmpty() && S == D)
        copia(AcQartunde, AcQartuntdcl);
    if (!E.isEmpty() && S == E)
        copia(AcQartunde, AcQartuntest);
    if (D == Kilogramo)
        copia(AcQartkgrnet, AcQartuntdcl);
}
