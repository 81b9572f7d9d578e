// Item form: the product catalogue: the catalogue tab's check of an item or sub-item code, and
// a catalogued product taken into the item or the sub-item line.
#include "FItem.h"

#include "BatchFncItem.h"
#include "BatchFncMontos.h"
#include "CAraCall.h"
#include "CCodProd.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Entrel.h"
#include "FItemErrores.h"
#include "Globals.h"
#include "UtilFncValidation.h"
#include "ZelError.h"

#include <QApplication>
#include <QTreeWidget>

namespace {

// Columns of LVSItem read here: the sub-item's value suffixes and its EAN code.
constexpr int ColSufijosCatalogo = 10;
// QTreeWidget counts columns from zero, so 12 is the thirteenth column.
constexpr int ColEanCatalogo = 12;
// Number of the catalogue message raised when the chosen item or sub-item has no EAN code to look
// up.
constexpr int MensajeSinCodigo = 72;

// A short-lived catalogue object for one look-up, under the form's date and declarant.
std::unique_ptr<CCodProd> catalogoNuevo()
{
    // The caller owns the object. It is apart from gCatalogo, so a reply that fails its comparison
    // goes away with it and never enters the form's cache.
    auto catalogo = std::make_unique<CCodProd>();
    catalogo->setCUIT(Inicio::gCuit);
    // The date is read through gDataBase without a null test, so the database object must exist
    // before a look-up starts.
    catalogo->setFecha(Inicio::gDataBase->OperDate());
    return catalogo;
}

// A catalogued product's suffixes as the value-suffix checker normalises them. A product
// without suffixes has nothing to normalise: the checker would refuse it (9020) on a position
// that takes none.
QString sufijosCatalogados(FItem &form, const QString &sufijos)
{
    // SetSufijos rewrites its argument, and clears it before passing an error on. Working on a
    // copy leaves the catalogued product's own text as it was.
    QString texto = sufijos;
    if (!texto.isEmpty())
        form.SetSufijos(texto);
    return texto;
}

} // namespace

void FItem::conectaCatalogo()
{
    // The data are shown in the catalogue's order.
    lvwInfCat->setSortingEnabled(false);
    // The handler traps std::exception itself and answers through the reference, so the connection
    // needs no error wrapper.
    connect(adcInfCat, &Entrel::CheckValue, this,
            [this](bool &rechazo) { adcInfCat_CheckValue(rechazo); });
}

// Asks the central catalogue for exactly one code: the list of requested codes is emptied first,
// otherwise codes left from an earlier request would be asked for again. The reply is read
// afterwards from the Productos of the same object.
bool FItem::AddSingleCodCatalogo(const QString &pCodigo, CCodProd &pCatalogo)
{
    return trapped(QStringLiteral("FItem.AddSingleCodCatalogo"), [&] {
        pCatalogo.Codigos().Limpia();
        pCatalogo.Codigos().Agrega(pCodigo, QString());
        return pCatalogo.GetCatalogData();
    });
}

// Shows the catalogued data of one line. "0000" means the item itself and any other number a
// sub-item row counted from 1, the same codes that adcInfCat_ListRequest offers. A product is
// taken from gCatalogo when it is there and queried only when it is not.
void FItem::adcInfCat_CheckValue(bool &reject)
{
    // The value counts as refused until the data are listed, so every exception on the way leaves
    // it refused.
    reject = true;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lvwInfCat->clear();
    // Undoes the two steps above on both exits. Qt stacks override cursors, so each one set needs
    // exactly one restore.
    auto restablece = [this] {
        setEnabled(true);
        QApplication::restoreOverrideCursor();
    };
    try {
        const QString numero = adcInfCat->text();
        const auto sinCodigo = [] {
            return ZelError(MensajeSinCodigo, Catalogo::ObtieneTextoMensaje(MensajeSinCodigo),
                            QStringLiteral("Inf. Catalogada"));
        };
        const MavritProducto *producto = nullptr;
        if (numero == u"0000") {
            const QString codigo = adcCodEAN->value().toText();
            if (codigo.isEmpty())
                throw sinCodigo();
            producto = gCatalogo->Productos().Item(codigo);
            if (!producto) {
                // The reply enters the cache before the comparison, so a mismatch is shown
                // once and the product's data afterwards.
                AddSingleCodCatalogo(codigo, *gCatalogo);
                BatchFnc::MatchInfoEANItem(
                    gCatalogo->Productos().ItemPorIndice(codigo), codigo,
                    AcIespnalgat->value().toText(), AcIespnce->value().toText(),
                    AcCartpayori->value().toText(), gAraCall->SufijosIng);
                producto = &gCatalogo->Productos().ItemPorIndice(codigo);
            }
        } else {
            // "0003" gives fila 3 and is read from row index 2. Text that is no number, 0 and
            // numbers past the last row are refused here, before topLevelItem could return null.
            bool esNumero = false;
            const int fila = numero.toInt(&esNumero);
            if (!esNumero || fila < 1 || fila > LVSItem->topLevelItemCount())
                throw ZelError(ZelError::DomainNumber, QStringLiteral("Sub Item inexistente"));
            const QTreeWidgetItem *sbt = LVSItem->topLevelItem(fila - 1);
            const QString codigo = sbt->text(ColEanCatalogo);
            if (codigo.isEmpty())
                throw sinCodigo();
            producto = gCatalogo->Productos().Item(codigo);
            if (!producto) {
                // A sub-item's product is cached only once it matches the sub-item.
                const std::unique_ptr<CCodProd> consulta = catalogoNuevo();
                AddSingleCodCatalogo(codigo, *consulta);
                const MavritProducto &nuevo = consulta->Productos().ItemPorIndice(codigo);
                BatchFnc::MatchInfoEANItem(nuevo, codigo, AcIespnalgat->value().toText(),
                                           AcIespnce->value().toText(),
                                           AcCartpayori->value().toText(),
                                           sbt->text(ColSufijosCatalogo));
                gCatalogo->Productos().AgregaItem(nuevo);
                // nuevo belongs to consulta, which is destroyed at the end of this block, while
                // producto is still read below. The pointer is therefore taken again from the
                // cache.
                producto = gCatalogo->Productos().Item(codigo);
            }
        }
        // Passing lvwInfCat as parent appends the row and hands its ownership to the list.
        for (const MavritDato &dato : producto->Datos.Todos())
            new QTreeWidgetItem(lvwInfCat, QStringList{dato.Nombre, dato.Valor});
        reject = false;
        restablece();
    } catch (const std::exception &e) {
        // Rows already added are dropped, and the form is enabled again before the error box opens
        // on top of it.
        lvwInfCat->clear();
        restablece();
        FItemErrores::muestra(this, e, true);
    }
}

// Takes a catalogued product into the item: each value is put in its field and then run through
// that field's own check. The first refusal ends the method with false, and the fields filled up
// to then keep their new values.
bool FItem::SetInfoCatalog(const ProductoCatalogado &pProducto)
{
    return trapped(QStringLiteral("FItem.SetInfoCatalog"), [&] {
        bool rechazo = false;
        AcIespnce->setValue(Value(pProducto.Posicion));
        AcIespnce_CheckValue(rechazo);
        if (rechazo)
            return false;
        // This must follow the position, because SetSufijos checks the suffixes against the
        // position that AcIespnce holds at that moment.
        const QString sufijos = sufijosCatalogados(*this, pProducto.Sufijos);
        gAraCall->SufijosIng = sufijos;
        // Without SkipEmptyParts an empty text would split into one empty suffix instead of an
        // empty list.
        gListaSufijos = sufijos.split(u'-', Qt::SkipEmptyParts);
        // A field that does not apply, or a value the catalogue lacks, is passed over without
        // counting as a refusal.
        if (AcIespnalgat->typeUse() != Entrel::UseNotApplicable && !pProducto.Naladisa.isEmpty()) {
            AcIespnalgat->setValue(Value(pProducto.Naladisa));
            AcIespnalgat_CheckValue(rechazo);
            if (rechazo)
                return false;
        }
        if (AcCartpayori->typeUse() != Entrel::UseNotApplicable &&
            !pProducto.PaisOrigen.isEmpty()) {
            AcCartpayori->setValue(Value(pProducto.PaisOrigen));
            AcCartpayori_CheckValue(rechazo);
            if (rechazo)
                return false;
            AcCartpayori->RefreshDesc();
        }
        return true;
    });
}

// Takes the suffixes for the sub-item line from its EAN code. A line without a code is accepted as
// it is, and a product already in gCatalogo is used with no new query or comparison.
bool FItem::CargaInfoCatalogSBT()
{
    const QString codigo = adcCodEANSBT->value().toText();
    if (codigo.isEmpty())
        return true;
    // These three values are compared with the product below, and the suffix check reads the
    // position too.
    if (!UtilFnc::ValidaControlesLista({AcIespnce, AcIespnalgat, AcCartpayori}))
        return false;
    setEnabled(false);
    try {
        if (const MavritProducto *guardado = gCatalogo->Productos().Item(codigo)) {
            gAraCall->SufijosIng = sufijosCatalogados(*this, guardado->Sufijos);
            setEnabled(true);
            return true;
        }
        const std::unique_ptr<CCodProd> consulta = catalogoNuevo();
        AddSingleCodCatalogo(codigo, *consulta);
        const MavritProducto &producto = consulta->Productos().ItemPorIndice(0);
        // The product's own suffixes are passed for comparison, since the line takes its suffixes
        // from this same product.
        BatchFnc::MatchInfoEANItem(producto, codigo, AcIespnalgat->value().toText(),
                                   AcIespnce->value().toText(), AcCartpayori->value().toText(),
                                   producto.Sufijos);
        // The suffixes are normalised before the product is cached: if they are refused, the
        // exception skips AgregaItem and the next attempt queries again.
        gAraCall->SufijosIng = sufijosCatalogados(*this, producto.Sufijos);
        gCatalogo->Productos().AgregaItem(producto);
        setEnabled(true);
        return true;
    } catch (const std::exception &e) {
        setEnabled(true);
        FItemErrores::muestra(this, e, true);
        return false;
    }
}
