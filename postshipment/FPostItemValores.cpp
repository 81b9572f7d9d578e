// The post-shipment item's values: recomputing them, their field states, storing them, their
// checks, the item's state and the acceptance of the item.
#include "FPostItem.h"

#include "BMainFields.h"
#include "BPost.h"
#include "CCtc.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FPostCar.h"
#include "Globals.h"
#include "PostDb.h"
#include "PostItemDb.h"
#include "Recordset.h"
#include "Reloj.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

bool canalRojo(const QString &pCanal)
{
    return pCanal == QLatin1String("R");
}

void cajaCritica(QWidget *padre, const QString &texto, const QString &titulo = QString())
{
    Dialogs::message(texto, titulo.isEmpty() ? QString::fromUtf16(ApplicationTitle) : titulo,
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, padre);
}

} // namespace

// Gives the tolerance as a percentage; the callers turn 5 into the factor 1.05.
Decimal FPostItem::tolerancia()
{
    // A missing or unreadable option reads as 0 %: the limit is the declared quantity itself.
    QString texto;
    try {
        texto = Inicio::gDataBase->PtrCNat(QStringLiteral("PORTOL"), 1);
    } catch (const std::exception &) {
        return Decimal();
    }
    return Catalogo::ConvierteDecimal(texto.trimmed());
}

// Derives the item's other quantities and its FOB from the declared quantity, in the form only;
// GrabaValoresItem stores them. If the item's record cannot be read, the fields stay as they are.
void FPostItem::RecalculaValores(const QString &pNart)
{
    Recordset rs;
    if (!PostItemDb::LeeItem(gIddt, pNart, rs))
        return;
    // In the red channel the verified quantity replaces the entered one. When none is found, the
    // field keeps its value.
    if (canalRojo(gCddtcirvis)) {
        Decimal real;
        if (PostItemDb::LeeCantidadVerificada(gIddt, pNart, real))
            ponValor(AcQartuntdcl, real);
    }
    // Nothing shipped means no other quantities and no insurance amounts either.
    if (valor(AcQartuntdcl).isZero())
        for (Entrel *c : {AcQartuntest, AcQartde, AcQartkgrnet, AcMartinstmp, AcMartinscon})
            ponValor(c, Decimal());

    const QString dcl = LaCartuntdclDesc->text();
    const QString est = LaCartuntestDesc->text();
    const QString de = LaCartundeDesc->text();
    // The statistical quantity is settled before the specific one, which may be copied from it
    // below. A quantity whose unit is blank ends as empty text rather than 0, even if two blank
    // units compared equal just before.
    if (est == dcl)
        ponValor(AcQartuntest, valor(AcQartuntdcl));
    if (est.isEmpty())
        AcQartuntest->setText(QString());
    if (de == dcl)
        ponValor(AcQartde, valor(AcQartuntdcl));
    if (de == est)
        ponValor(AcQartde, valor(AcQartuntest));
    if (de.isEmpty())
        AcQartde->setText(QString());
    // The net weight follows whichever quantity is in kilograms. When several are, the last
    // assignment wins: specific over statistical over declared.
    const QString kilo = QStringLiteral("01");
    if (dcl == kilo)
        ponValor(AcQartkgrnet, valor(AcQartuntdcl));
    if (est == kilo)
        ponValor(AcQartkgrnet, valor(AcQartuntest));
    if (de == kilo)
        ponValor(AcQartkgrnet, valor(AcQartde));

    Decimal fob;
    // Without sub-items the FOB is the permit's unit price times the shipped quantity; with them
    // it is the sum of their stored FOB amounts.
    if (UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CARTSBITEM"))) != Constantes::gSi) {
        if (buscaEnSnapshot()) {
            Recordset *snap = snapshot();
            const Decimal fobPermiso = UtilFnc::LeeCampoDecimal(snap->value(QStringLiteral("MARTFOB")));
            const Decimal cantPermiso = UtilFnc::LeeCampoDecimal(snap->value(QStringLiteral("QARTUNTDCL")));
            // Without a permit quantity there is no unit price: the permit's FOB stays.
            if (cantPermiso.isZero())
                fob = fobPermiso;
            else
                fob = UtilFnc::Redondea(Value(fobPermiso / cantPermiso), 5) * valor(AcQartuntdcl);
        } else {
            // With no permit row to take a price from, the FOB already shown is kept.
            fob = Catalogo::ConvierteDecimal(LaMartfobDesc->text());
        }
    } else {
        fob = PostItemDb::SumaFobSubItems(gIddt, pNart);
    }
    LaMartfobDesc->setText(fob.format(2));
}

// Sets the field states from the permit snapshot, the channel and the units. Later calls override
// earlier ones, so the general rules come first and the exceptions for zero quantity, sub-items
// and red channel after them.
void FPostItem::HabilitaCamposItem()
{
    const bool enSnap = buscaEnSnapshot();
    Recordset *snap = snapshot();
    auto snapDec = [&](const char *col) {
        // An item not found in the snapshot reads as zero here, so the four adjustment and
        // insurance fields get V.
        return enSnap ? UtilFnc::LeeCampoDecimal(snap->value(QLatin1String(col))) : Decimal();
    };
    const QString F = QStringLiteral("F"), V = QStringLiteral("V"), O = QStringLiteral("O");
    estado(AcMartajuinc, snapDec("MARTAJUINC").isZero() ? V : F);
    estado(AcMartjuded, snapDec("MARTAJUDED").isZero() ? V : F);
    estado(AcMartinstmp, snapDec("MARTINSTMP").isZero() ? V : F);
    estado(AcMartinscon, snapDec("MARTINSCON").isZero() ? V : F);

    const bool rojo = canalRojo(gCddtcirvis);
    const QString dcl = LaCartuntdclDesc->text();
    const QString est = LaCartuntestDesc->text();
    const QString de = LaCartundeDesc->text();
    estado(AcQartuntdcl, rojo ? V : O);
    // V goes to quantities that RecalculaValores copies from another one or blanks for lack of a
    // unit; the others get O. The net weight below follows the same idea, with V as soon as one
    // unit is kilograms.
    estado(AcQartuntest, (est == dcl || est.isEmpty()) ? V : O);
    estado(AcQartde, (de == dcl || de == est || de.isEmpty()) ? V : O);
    const QString kilo = QStringLiteral("01");
    estado(AcQartkgrnet, (dcl == kilo || est == kilo || de == kilo) ? V : O);

    StItem->setTabEnabled(1, gHaySbt);

    const QString sbItem = enSnap ? UtilFnc::LeeCampoTexto(snap->value(QStringLiteral("CARTSBITEM")))
                                  : QString();
    // An empty or unreadable number converts to 0, which disables the previous button just as item
    // 1 does.
    const int numero = enSnap ? UtilFnc::LeeCampoTexto(snap->value(QStringLiteral("NARTEXT"))).toInt() : 0;
    BItmAnt->setEnabled(numero > 1);
    // Steps the shared snapshot past this item to learn whether another follows, so this item's
    // columns must be read before it. The cursor stays there: a method that needs the item's row
    // again must first call buscaEnSnapshot(), as RecalculaValores and ValidaCantidades do.
    if (enSnap)
        snap->moveNext();
    BItemSig->setEnabled(true);
    BOk->setEnabled(true);
    if (!snap || snap->eof())
        BItemSig->setEnabled(false);

    // RecalculaValores sets these quantities to zero along with the declared one, so they are not
    // left at O.
    if (valor(AcQartuntdcl).isZero())
        for (Entrel *c : {AcQartuntest, AcQartde, AcQartkgrnet})
            estado(c, V);
    // With sub-items the quantities come from their totals, and in the red channel the declared
    // one comes from the verification, so O would be wrong here.
    if (sbItem == Constantes::gSi || rojo)
        estado(AcQartuntdcl, V);
    if (sbItem == Constantes::gSi) {
        estado(AcQartuntest, V);
        estado(AcQartde, V);
    }
    LimpiaCancelacion();
}

// Copies the form's values to the item's stored record, found by the displayed number. BOk_Click
// needs this done before it sums the FOB of the declaration.
void FPostItem::GrabaValoresItem()
{
    Recordset rs;
    if (!PostItemDb::LeeItemPorNumero(gIddt, LaNartextDesc->text(), rs)) {
        rs.close();
        return;
    }
    rs.setValue(QStringLiteral("MARTFOB"), Catalogo::ConvierteDecimal(LaMartfobDesc->text()));
    rs.setValue(QStringLiteral("MARTUNITAR"), Catalogo::ConvierteDecimal(LaMartunitarDesc->text()));
    rs.setValue(QStringLiteral("MARTAJUINC"), valor(AcMartajuinc));
    rs.setValue(QStringLiteral("MARTAJUDED"), valor(AcMartjuded));
    rs.setValue(QStringLiteral("MARTINSTMP"), valor(AcMartinstmp));
    rs.setValue(QStringLiteral("MARTINSCON"), valor(AcMartinscon));
    rs.setValue(QStringLiteral("QARTUNTDCL"), valor(AcQartuntdcl));
    // The flag is read from the record being written, not from the list on the form.
    const bool conSubItems =
        UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CARTSBITEM"))) == Constantes::gSi;
    // For an item with sub-items this quantity is kept on each sub-item, where BInsSbt_Click
    // writes QSBTUNTDSP, so the item itself holds 0.
    rs.setValue(QStringLiteral("QARTUNTDSP"), conSubItems ? Decimal() : valor(AcQartuntdcl));
    rs.setValue(QStringLiteral("QARTUNTEST"), valor(AcQartuntest));
    rs.setValue(QStringLiteral("QARTDE"), valor(AcQartde));
    rs.setValue(QStringLiteral("QARTKGRNET"), valor(AcQartkgrnet));
    rs.update();
    rs.updateBatch();
    rs.close();
}

void FPostItem::SumaSubItems(Decimal &pDeclarada, Decimal &pEspecifica, Decimal &pEstadistica)
{
    // The results start from zero whatever the caller passes in, so an empty list gives three
    // zeros.
    pDeclarada = pEspecifica = pEstadistica = Decimal();
    for (int i = 0; i < LVSItem->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *fila = LVSItem->topLevelItem(i);
        pDeclarada = pDeclarada + Catalogo::ConvierteDecimal(fila->text(1));
        pEspecifica = pEspecifica + Catalogo::ConvierteDecimal(fila->text(3));
        pEstadistica = pEstadistica + Catalogo::ConvierteDecimal(fila->text(4));
    }
}

// Checks the sub-items against the shipped quantity and then against the item's own totals. An
// item without sub-items passes at once, and an exception counts as a failure.
bool FPostItem::ValidaCantidades(const QString &pNart)
{
    if (LVSItem->topLevelItemCount() == 0)
        return true;
    try {
        Decimal declarada, especifica, estadistica;
        SumaSubItems(declarada, especifica, estadistica);
        const Decimal embarcada = valor(AcQartuntdcl);
        // Outside the red channel the sum may reach the declared quantity plus tolerance; exactly
        // the limit is accepted.
        if (!canalRojo(gCddtcirvis)) {
            const Decimal limite = Catalogo::ConvierteDecimal(LaQartuntdclDesc->text()) *
                                   (Decimal(1) + tolerancia() / Decimal(100));
            if (declarada > limite) {
                Catalogo::MuestraError(9036);
                return false;
            }
        } else {
            // In the red channel no tolerance applies: the shipped quantity must equal the
            // verified one or, when there is none, the quantity declared in the permit. If neither
            // is found, the item cannot pass.
            Decimal real;
            if (PostItemDb::LeeCantidadVerificada(gIddt, pNart, real)) {
                if (!Catalogo::ComparaImportes(Value(embarcada), Value(real), 2)) {
                    cajaCritica(this, QStringLiteral("Las cantidades deben ser iguales a las cumplidas."));
                    return false;
                }
            } else if (!buscaEnSnapshot()) {
                Dialogs::message(QStringLiteral("No se encuentran las cantidades declaradas."),
                                 QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                                 Dialogs::Buttons::OkCancel, this);
                return false;
            } else if (!Catalogo::ComparaImportes(
                           Value(embarcada),
                           Value(UtilFnc::LeeCampoDecimal(snapshot()->value(QStringLiteral("QARTUNTDCL")))),
                           2)) {
                cajaCritica(this, QStringLiteral("Las cantidades deben ser iguales que las declaradas."));
                return false;
            }
        }
        // Each pair sets an item quantity beside the sum of its sub-items, compared with two
        // decimals. An item at 100 with sub-items of 60 and 39.50 fails. The first mismatch is
        // reported and the rest are not checked.
        const struct
        {
            Decimal item, suma;
            const char *texto;
        } pares[] = {
            {embarcada, declarada,
             "La suma de las cantidades declaradas de los subitems no coincide con la del ítem."},
            {valor(AcQartde), especifica,
             "La suma de las cantidades de derecho específico de los subitems no coincide con la del ítem."},
            {valor(AcQartuntest), estadistica,
             "La suma de las cantidades estadísticas de los subitems no coincide con la del ítem."},
        };
        for (const auto &p : pares) {
            if (!Catalogo::ComparaImportes(Value(p.item), Value(p.suma), 2)) {
                cajaCritica(this, QString::fromUtf8(p.texto) + QStringLiteral("\r\n") +
                                      QStringLiteral("Para dejar el ítem válido deberá corregirlas"));
                return false;
            }
        }
        return true;
    } catch (const std::exception &e) {
        muestraError(e);
        return false;
    }
}

// Stores the item's state under its displayed number and reports a failed write itself, so a
// caller only has to stop on false.
bool FPostItem::MarcaEstadoItem(bool pValido)
{
    if (PostItemDb::GrabaEstado(gIddt, LaNartextDesc->text(),
                                pValido ? Constantes::gValido : Constantes::gInvalido))
        return true;
    Dialogs::message(QStringLiteral("Error: no se pudo grabar el estado del ítem %1.")
                         .arg(LaNartextDesc->text()),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    return false;
}

bool FPostItem::TodosItemsValidos()
{
    return !PostDb::HayItemsInvalidos(gIddt);
}

// Brings the total shown on the declaration form into line with the items: 1000 shown and a total
// of 950 changes the label to 950. A label that reads as zero is left alone, as is one that
// already agrees.
void FPostItem::AjustaTotalesCaratula(const Decimal &pTotal)
{
    FPostCar *car = FPostCar::instance();
    if (!car)
        return;
    const Decimal mostrado = Catalogo::ConvierteDecimal(car->LaMddtfobDesc->text());
    if (mostrado.isZero() || pTotal == mostrado)
        return;
    car->LaMddtfobDesc->setText(pTotal.format(2));
}

// Puts the cancellation fields back to state F and drops the line being edited, so nothing from
// one item carries over to the next.
void FPostItem::LimpiaCancelacion()
{
    for (Entrel *c : {acIddtApu, acNartApu, acNSbtAPu, acQartuntApu, adcExpte, adcNroOr, adcCertif})
        estado(c, QStringLiteral("F"));
    gCancelacion = LineaCancelacion();
}

// Accepts the item in a fixed order: store its values, check and store its parts, mark it valid,
// then check and total the whole declaration. A failed step returns and leaves the form open, with
// whatever was stored before it still in place.
void FPostItem::BOk_Click()
{
    try {
        if (gNart.isEmpty() || bloqueaMovimiento())
            return;
        Reloj reloj;
        GrabaValoresItem();
        if (!ValidaCantidades(gNart)) {
            // The values have just been stored, so the stored state must say that they do not
            // pass.
            MarcaEstadoItem(false);
            return;
        }
        if (deduccionesExceden())
            return;
        // Done before GrabaInsumosPlaza, which adds the locally bought quantities to the
        // certificate inputs' CantUtil.
        if (CtcItem)
            CtcItem->CalculoMinIns(valor(AcQartuntdcl));
        if (!GrabaInsumosPlaza(gNart))
            return;
        if (!GrabaCancelaciones(gNart))
            return;
        const Value cancelado = PostItemDb::SumaCancelada(gIddt, gNart);
        // With nothing shipped there is nothing to cancel, so a cancelled sum other than zero is
        // refused. A null or empty sum means no cancellations.
        if (valor(AcQartuntdcl).isZero() && !cancelado.isNull() && !cancelado.isEmpty() &&
            !UtilFnc::LeeCampoDecimal(cancelado).isZero()) {
            reloj.pausa();
            Dialogs::message(QStringLiteral("No puede cancelar cantidades mayores a : ") +
                                 valor(AcQartuntdcl).toLocaleString(),
                             QStringLiteral("Sistema Velna"), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            return;
        }
        if (!MarcaEstadoItem(true))
            return;
        if (!TodosItemsValidos()) {
            reloj.pausa();
            cajaCritica(this, QStringLiteral("Existen ítems invalidos."));
            return;
        }
        FPostCar *car = FPostCar::instance();
        // Outside the red channel, acceptance needs ArtModificado to confirm a change against the
        // rows held by the declaration form. Without that form or its rows the check is skipped.
        if (!canalRojo(gCddtcirvis) && car && car->gRsArt && !BPost::ArtModificado(gIddt, *car->gRsArt)) {
            reloj.pausa();
            Catalogo::MuestraError(9038);
            return;
        }
        // Adds up the stored MARTFOB of the declaration's items; this item's value is included
        // because GrabaValoresItem ran first.
        const Decimal total = BPost::SumaCampo(QStringLiteral("ART"), QStringLiteral("MARTFOB"),
                                               QStringLiteral("IDDT"), gIddt);
        AjustaTotalesCaratula(total);
        if (!PostItemDb::GrabaFobDdt(gIddt, total)) {
            reloj.pausa();
            Dialogs::message(QStringLiteral("Error: no se pudo grabar el FOB total de la declaración."),
                             QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
            return;
        }
        if (car) {
            // An amount left blank on the declaration form counts as zero in the proration.
            const auto monto = [](const Entrel *c) {
                const Value v = c->value();
                return v.isEmpty() || v.isNull() ? Decimal() : v.toDecimal();
            };
            // Runs last because it spreads the two amounts using the new FOB total, and needs the
            // declaration form to read them from.
            FPostCar::ProrrateaItems(gIddt, total, monto(car->adcMddtFle), monto(car->adcMddtAss));
        }
        reloj.pausa();
        hide();
        // The method reaches this result only after the checks and stores above have passed.
        done(QDialog::Accepted);
    } catch (const std::exception &e) {
        muestraError(e);
    }
}
