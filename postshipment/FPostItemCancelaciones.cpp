// The item form's tab "Cancelaciones": the working list of the item's cancellation lines, and
// its store with the drawback rows.
#include "FPostItem.h"

#include "BCompartido.h"
#include "BMainFields.h"
#include "BatchFncCancelacion.h"
#include "BatchFncValidaCancelaciones.h"
#include "CCtc.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CancelacionRespuesta.h"
#include "Dialogs.h"
#include "DrawBack.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FilaConEnter.h"
#include "FItemFilas.h"
#include "FPostCar.h"
#include "Globals.h"
#include "ItemDb.h"
#include "PostCancelDb.h"
#include "PostItemDb.h"
#include "Recordset.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFnc.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Columns 0 to 7 are what the user sees; 8 to 20 are hidden and carry the data needed to edit and
// store the line. The column numbers are a contract between the loading, the insertion, the double
// click and PostCancelDb, so moving one means changing all of them.
constexpr int ColumnasCancelacion = 21;
constexpr int ColumnasVisibles = 8;

// Pads on the left and keeps the last four characters: "7" becomes "00007" and then "0007".
QString cuatroDigitos(const QString &texto)
{
    return (QStringLiteral("0000") + texto).right(4);
}

// A stored item or sub-item number as the list shows it ("0###").
QString mascaraItem(const Value &v)
{
    const QString texto = UtilFnc::LeeCampoTexto(v).trimmed();
    bool ok = false;
    const qlonglong n = texto.toLongLong(&ok);
    // Four is a minimum width: 12 gives "0012" and 12345 stays whole. Text that is not a number,
    // the empty one included, comes back trimmed but otherwise unchanged.
    return ok ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) : texto;
}

// The recordset filter is built as text, with no parameters, so a quote inside a value has to be
// doubled or it would end the literal early.
QString comillas(QString texto)
{
    return texto.replace(u'\'', QStringLiteral("''"));
}

QString tituloCancelaciones()
{
    return StringTable::text(415);
}

// The permit's own lines as they were loaded, for the shown item.
BatchFnc::CancelacionesDelPermiso permisoDe(const FPostItem &f)
{
    FPostCar *car = FPostCar::instance();
    // Only a borrowed pointer is handed over, null without the declaration form. The result must
    // therefore be used while that form still holds its recordset.
    return {car ? car->grsDCNORI.get() : nullptr, f.gIddt, f.gNart};
}

} // namespace

void FPostItem::ConectaCancelaciones()
{
    // Without the list the two buttons stay unconnected as well, because their handlers use
    // lstCancel without testing it.
    if (!lstCancel)
        return;
    lstCancel->setColumnCount(ColumnasCancelacion);
    for (int c = ColumnasVisibles; c < ColumnasCancelacion; ++c)
        lstCancel->setColumnHidden(c, true);
    lstCancel->headerItem()->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    lstCancel->headerItem()->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    connect(lstCancel, &QTreeWidget::itemDoubleClicked, this, [this] { lstCancel_DblClick(); });
    // Enter takes the current line back as a double click on it does, the line first made the
    // selected one as the click of the double click makes it.
    new FilaConEnter(lstCancel, [this] {
        // lstCancel_DblClick turns away a current line that is not selected, so without this step
        // Enter could have no effect.
        if (QTreeWidgetItem *fila = lstCancel->currentItem()) {
            lstCancel->clearSelection();
            fila->setSelected(true);
        }
        lstCancel_DblClick();
    });
    if (cmdInsCanc)
        connect(cmdInsCanc, &QPushButton::clicked, this, &FPostItem::cmdInsCanc_Click);
    if (cmdDelCanc)
        connect(cmdDelCanc, &QPushButton::clicked, this, &FPostItem::cmdDelCanc_Click);
}

// Rebuilds the working list from the stored lines and decides whether the tab can be used. Changes
// made in the list but not yet stored are lost.
void FPostItem::CargaCancelaciones(const QString &pNart)
{
    QString msg;
    // Has to come first: gCSTADBK decides below, line by line, whether a cancellation counts as
    // drawback.
    DrawBack::ObtieneCstaDbk(Constantes::gIstaActual, gCSTADBK, msg);
    lstCancel->clear();
    CDataBase &db = Inicio::baseDeDatos();
    Recordset rs;
    db.GetRs(QStringLiteral("SELECT * FROM DCN WHERE IDCN = ? AND NDCNART = ? "
                            "ORDER BY IDCNAPU, NDCNARTAPU, NDCNSBTAPU"),
             {gIddt, pNart}, rs);
    if (rs.eof()) {
        // With no stored lines the tab stays open only for a subregime without control whose item
        // lacks the NOCANCDIT advantage; the list is then simply empty. In the other cases the tab
        // is disabled. The advantage is looked up only when the first test has not settled it.
        if (!PostItemDb::SubregimenSinControl(Constantes::gIstaActual) ||
            PostCancelDb::TieneVentaja(gIddt, pNart, QStringLiteral("NOCANCDIT"))) {
            StItem->setTabEnabled(2, false);
            return;
        }
    }
    StItem->setTabEnabled(2, true);
    lstCancel->clear();
    FPostCar *car = FPostCar::instance();
    for (; !rs.eof(); rs.moveNext()) {
        auto texto = [&rs](const char *col) { return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(col))); };
        auto numero = [&rs](const char *col) { return UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(col))); };
        auto *fila = new QTreeWidgetItem(lstCancel);
        fila->setText(0, texto("IDCNAPU"));
        fila->setText(1, mascaraItem(rs.value(QStringLiteral("NDCNARTAPU"))));
        fila->setText(2, mascaraItem(rs.value(QStringLiteral("NDCNSBTAPU"))));
        fila->setText(3, texto("IDCNESPNCE"));
        fila->setText(4, numero("QDCNAPU").format(6));
        fila->setText(5, texto("CDCNEXPAPU"));
        fila->setText(6, numero("NDCNORDEN").toLocaleString());
        fila->setText(7, texto("CDCNRESOL"));
        // The type is not read from the row but derived again from the declaration number, because
        // EsCancelDbk needs it.
        const qint16 tipo = BCompartido::ValidaDestinacionCancelada(Constantes::gAduana, fila->text(0));
        QString msgDbk;
        const bool dbk = DrawBack::EsCancelDbk(gCSTADBK, fila->text(0), tipo, msgDbk);
        QString tax1, tax2, ncm;
        Decimal monto1, monto2;
        // Taxes and amounts are read by item and not by line, so all drawback lines of one item
        // show the same ones. The ncm obtained here is not used; column 8 takes the line's own
        // CDCNNCM.
        if (dbk)
            DrawBack::ObtieneDbkDeItem(gIddt, pNart, tax1, monto1, tax2, monto2, ncm);
        fila->setText(8, texto("CDCNNCM"));
        // The available quantity is not taken from the stored row. It stays 0 until the line is
        // validated again on its way back into the list.
        fila->setText(9, QStringLiteral("0"));
        fila->setText(10, dbk ? Constantes::gSi : Constantes::gNo);
        fila->setText(11, QString());
        fila->setText(12, dbk ? tax1 : QString());
        fila->setText(13, dbk ? monto1.toLocaleString() : QString());
        fila->setText(14, dbk ? tax2 : QString());
        fila->setText(15, dbk ? monto2.toLocaleString() : QString());
        // Column 16 holds a message about the line, which lstCancel_DblClick shows when it is not
        // empty.
        fila->setText(16, QString());
        // Looked up with the texts already placed in columns 0 to 2, so the numbers go in with
        // their leading zeros. It reads grsDCN, not the grsDCNORI used by permisoDe, and gives 0
        // without the declaration form.
        const Decimal permiso =
            car && car->grsDCN ? GetApuOriginal(gIddt, pNart, fila->text(0), fila->text(1),
                                                fila->text(2), *car->grsDCN)
                               : Decimal();
        fila->setText(17, permiso.format(6));
        fila->setText(18, numero("QETI").format(2));
        fila->setText(19, numero("QIIM").format(2));
        fila->setText(20, QString());
        fila->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        fila->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        FItemFilas::ponEtiqueta(fila, QString());
    }
}

// A line is identified by declaration, item and sub-item; the quantity plays no part. A line being
// edited cannot collide with itself, since the double click has removed it from the list.
bool FPostItem::CancelDupPost(const QString &pIddtApu, const QString &pNartApu, const QString &pNsbtApu)
{
    for (int i = 0; i < lstCancel->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *f = lstCancel->topLevelItem(i);
        if (f->text(0) == pIddtApu && f->text(1) == pNartApu && f->text(2) == pNsbtApu)
            return true;
    }
    return false;
}

// Lets a caller choose the recordset to search. It is only borrowed for this one call.
Decimal FPostItem::GetApuOriginal(const QString &pIddt, const QString &pNart, const QString &pIddtApu,
                                  const QString &pNartApu, const QString &pNsbtApu, Recordset &pRs)
{
    return BatchFnc::CancelacionesDelPermiso{&pRs, pIddt, pNart}.cantidad(pIddtApu, pNartApu,
                                                                          pNsbtApu);
}

// Searches by the form's declaration and the typed one, without the item number, so a temporal
// cancelled under another item of the same permit counts as found.
int FPostItem::BuscaTemporal(Recordset &pRs)
{
    // Left before moveFirst, as there is no row to move to.
    if (pRs.recordCount() == 0)
        return 0;
    pRs.moveFirst();
    pRs.setFilter(QStringLiteral("IDCN = '%1' AND IDCNAPU = '%2' ")
                      .arg(comillas(gIddt), comillas(acIddtApu ? acIddtApu->text() : QString())));
    const int hallada = pRs.eof() ? 0 : 1;
    // The recordset belongs to the declaration form and is shared, so the filter must be removed
    // again; otherwise later readers would see just the rows matching this search.
    pRs.setFilter(QString());
    return hallada;
}

// Turns the entry fields into a line of the list: presence and duplicate checks, then validation
// when the line is new or its quantity changed, then the new row and empty fields. Each early
// return leaves the typed data in place, so the user can correct it and press the button again.
// Nothing is stored here; GrabaCancelaciones does that.
void FPostItem::cmdInsCanc_Click()
{
    try {
        // Nothing goes on until the field that has the focus accepts its content, so a value that
        // its own check refuses does not get into the list.
        if (!CampoConFocoAceptado())
            return;
        Reloj reloj;
        const auto texto = [](const Entrel *c) { return c->text(); };
        const auto vacio = [](const Entrel *c) { return c->text().isEmpty(); };
        const auto enF = [](const Entrel *c) { return c->typeUse() == 2; };
        // The four identity and quantity fields are always required, the certificate only while
        // its typeUse is 2.
        if (vacio(acIddtApu) || vacio(acNartApu) || vacio(acNSbtAPu) || vacio(acQartuntApu) ||
            (vacio(adcCertif) && enF(adcCertif))) {
            Catalogo::MuestraError(2002);
            acIddtApu->SetFocus();
            return;
        }
        const QString iddtApu = acIddtApu->value().toText();
        if (CancelDupPost(iddtApu, texto(acNartApu), texto(acNSbtAPu))) {
            Catalogo::MuestraError(2001);
            return;
        }
        QString expte = adcExpte->value().toText();
        QString nroOrden = adcNroOr->value().toText();
        QString certif = adcCertif->value().toText();
        // The validations fill this copy and not gCancelacion, so a refused attempt leaves the
        // line's original data intact for the next one.
        LineaCancelacion copia = gCancelacion;
        QString ordenInsumo = QString::number(copia.ordenInsumo);
        const qint16 tipo = BCompartido::ValidaDestinacionCancelada(Constantes::gAduana, iddtApu);
        cmdInsCanc->setProperty("Tag", QString::number(tipo));
        // Done before the validation, so the item loses its valid state even if the line is then
        // refused. A line taken out for editing has already changed the list at this point.
        MarcaEstadoItem(false);
        const Decimal cantidad = valor(acQartuntApu);

        // A line is validated when it is new, with no position yet, or when its quantity differs
        // from the permit's. One taken back with 100 in the permit returns directly if 100 is
        // still typed, and goes through validation with 90.
        if (copia.posicion.isEmpty() || copia.cantPermiso != cantidad) {
            QString msgDbk;
            if (DrawBack::EsCancelDbk(gCSTADBK, iddtApu, tipo, msgDbk)) {
                if ((vacio(adcExpte) && enF(adcExpte)) || (vacio(adcNroOr) && enF(adcNroOr)) ||
                    (vacio(adcCertif) && enF(adcCertif))) {
                    Catalogo::MuestraError(2002);
                    acIddtApu->SetFocus();
                    return;
                }
                CDataBase &db = Inicio::baseDeDatos();
                RespuestaCancelacion resp;
                QString msg;
                // A false result ends the insertion. A true one only means there is a reply, which
                // can still be a refusal: aceptada() tells, and the reply's OK field then holds
                // the text to show.
                if (!DrawBack::ValidaCancelacionDbk(
                        iddtApu, acNartApu->value().toText(), acNSbtAPu->value().toText(), cantidad,
                        texto(adcExpte), qint16(valor(adcNroOr).truncated().toLongLong()), certif,
                        resp, ItemDb::ObtieneCuitImpExp(Constantes::gIddtActual),
                        LaIespnceDesc->text(), LaCartuntdclDesc->text(), valor(AcQartuntdcl),
                        db.PtrCNat(QStringLiteral("PROCDDT"), 1), cantidad, msg))
                    return;
                if (!resp.aceptada()) {
                    Dialogs::message(resp.campo(QStringLiteral("OK")), tituloCancelaciones(),
                                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
                    return;
                }
                expte = adcExpte->value().toText();
                nroOrden = adcNroOr->value().toText();
                certif = adcCertif->value().toText();
                const auto monto = [&resp](const char *campo) {
                    // The reply's amounts are read by a different conversion from the one used for
                    // the list's texts, so the two must not be swapped.
                    return UtilFnc::ConvierteDecimalPunto(resp.campo(QLatin1String(campo)));
                };
                copia.flagPosicion = resp.campo(QStringLiteral("ncms"));
                copia.drawback = Constantes::gSi;
                copia.declImportacion = resp.campo(QStringLiteral("c1"));
                copia.posicion = resp.campo(QStringLiteral("c2"));
                copia.tax1 = resp.campo(QStringLiteral("C3"));
                copia.monto1 = monto("Q630");
                copia.tax2 = resp.campo(QStringLiteral("TAX632"));
                copia.monto2 = monto("Q632");
                copia.qeti = monto("QETI");
                copia.qiim = monto("QIIM");
                // A drawback line that was just validated goes in with an empty column 20, while
                // the other lines keep the number in ordenInsumo.
                ordenInsumo.clear();
            } else {
                QString vencimiento, msg;
                if (!BatchFnc::ValidaCancelacionPost_Srv(
                        iddtApu, acNartApu->value().toText(), acNSbtAPu->value().toText(),
                        vencimiento, copia.disponible, cantidad, LaIespnceDesc->text(),
                        copia.flagPosicion, copia.posicion, msg, tipo, permisoDe(*this))) {
                    // On a refusal the expiry and the available quantity are shown first, so they
                    // are on the form behind the message and help to correct the entry.
                    lblDDDTVenSus->setText(vencimiento);
                    lblQARTUNTDSP->setText(copia.disponible.format(6));
                    if (!msg.isEmpty())
                        Dialogs::message(msg, tituloCancelaciones(), Dialogs::Icon::Critical,
                                         Dialogs::Buttons::Ok, this);
                    return;
                }
                copia.drawback = Constantes::gNo;
                expte = adcExpte->value().toText();
                certif = adcCertif->value().toText();
                // Here the line has been accepted, so a message is only a warning and the
                // insertion goes on. The text "0" counts as no message.
                if (!msg.isEmpty() && msg != u"0")
                    Dialogs::message(msg, tituloCancelaciones(), Dialogs::Icon::Exclamation,
                                     Dialogs::Buttons::Ok, this);
            }
        }

        // The row is created only after the last early return, so a refused line never appears in
        // the list. Its columns follow the layout used by CargaCancelaciones.
        auto *fila = new QTreeWidgetItem(lstCancel);
        fila->setText(0, texto(acIddtApu));
        fila->setText(1, cuatroDigitos(texto(acNartApu)));
        fila->setText(2, cuatroDigitos(texto(acNSbtAPu)));
        // An empty position is written as one space. Read back by the double click it is no longer
        // empty, so from then on the quantity alone decides whether the line is validated.
        fila->setText(3, copia.posicion.isEmpty() ? QStringLiteral(" ") : copia.posicion);
        fila->setText(4, cantidad.format(6));
        fila->setText(5, expte);
        fila->setText(6, nroOrden);
        fila->setText(7, certif);
        fila->setText(8, copia.flagPosicion);
        fila->setText(9, copia.disponible.format(6));
        fila->setText(10, copia.drawback);
        fila->setText(11, copia.declImportacion);
        fila->setText(12, copia.tax1);
        fila->setText(13, copia.monto1.format(2));
        fila->setText(14, copia.tax2);
        fila->setText(15, copia.monto2.format(2));
        fila->setText(16, QString());
        // Stays at the permit's quantity and does not follow the edit. After a change from 100 to
        // 90, column 4 shows 90 and this one still 100, the value the next edit is compared with.
        fila->setText(17, copia.cantPermiso.format(6));
        fila->setText(18, copia.qeti.format(2));
        fila->setText(19, copia.qiim.format(2));
        fila->setText(20, ordenInsumo);
        fila->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        fila->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        FItemFilas::ponEtiqueta(fila, QString());

        for (Entrel *c : {acIddtApu, acNartApu, acNSbtAPu, adcExpte, adcNroOr, adcCertif, acQartuntApu})
            c->setValue(Value());
        lblQARTUNTDSP->clear();
        lblDDDTVenSus->clear();
        // Clears the data of the line just inserted. Otherwise the next typed line would inherit
        // its position and quantity and could skip the validation.
        LimpiaCancelacion();
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

// Moves a line from the list back to the entry fields. The row is removed, so until
// cmdInsCanc_Click puts it back the line exists only in the fields and gCancelacion.
void FPostItem::lstCancel_DblClick()
{
    try {
        QTreeWidgetItem *fila = lstCancel->currentItem();
        if (!fila || !fila->isSelected())
            return;
        if (!fila->text(16).isEmpty())
            Dialogs::message(fila->text(16), fila->text(0), Dialogs::Icon::Exclamation,
                             Dialogs::Buttons::Ok, this);
        const auto num = [fila](int c) { return Catalogo::ConvierteDecimal(fila->text(c)); };
        LineaCancelacion l;
        l.posicion = fila->text(3);
        l.flagPosicion = fila->text(8);
        l.disponible = num(9);
        l.drawback = fila->text(10);
        l.declImportacion = fila->text(11);
        l.tax1 = fila->text(12);
        l.monto1 = num(13);
        l.tax2 = fila->text(14);
        l.monto2 = num(15);
        l.cantPermiso = num(17);
        l.qeti = num(18);
        l.qiim = num(19);
        // Keeps the columns that have no entry field, so cmdInsCanc_Click can write them back and
        // can tell an unchanged quantity from a changed one.
        gCancelacion = l;
        acIddtApu->setText(fila->text(0));
        acNartApu->setText(fila->text(1));
        acNSbtAPu->setText(fila->text(2));
        ponValor(acQartuntApu, num(4));
        adcExpte->setText(fila->text(5));
        adcNroOr->setText(fila->text(6));
        adcCertif->setText(fila->text(7));
        // Deleting the item also takes it out of the tree. From here on the number must be read
        // from acIddtApu, not from the row.
        delete fila;
        const qint16 tipo = BCompartido::ValidaDestinacionCancelada(Constantes::gAduana, acIddtApu->text());
        QString msg;
        const bool dbk = DrawBack::EsCancelDbk(gCSTADBK, acIddtApu->text(), tipo, msg);
        // For a drawback line the three identity fields keep their present state; for others they
        // go to V.
        if (!dbk)
            for (Entrel *c : {acIddtApu, acNartApu, acNSbtAPu})
                estado(c, QStringLiteral("V"));
        estado(adcExpte, dbk ? QStringLiteral("F") : QStringLiteral("V"));
        estado(adcNroOr, dbk ? QStringLiteral("F") : QStringLiteral("P"));
        estado(adcCertif, dbk ? QStringLiteral("F") : QStringLiteral("V"));
        // The quantity gets the same state for both kinds of line.
        estado(acQartuntApu, QStringLiteral("O"));
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

void FPostItem::cmdDelCanc_Click()
{
    try {
        // Runs from the last row to the first, because removing a row shifts the ones after it.
        // takeTopLevelItem gives up ownership, hence the delete.
        for (int i = lstCancel->topLevelItemCount() - 1; i >= 0; --i)
            if (lstCancel->topLevelItem(i)->isSelected())
                delete lstCancel->takeTopLevelItem(i);
        // The item is marked even if no row was selected. This also makes GrabaCancelaciones
        // process the list instead of taking its shortcut for valid items.
        MarcaEstadoItem(false);
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

// Validates the list and stores it for the item. True means the item can be left; false means a
// check failed or an error was shown.
bool FPostItem::GrabaCancelaciones(const QString &pNart)
{
    try {
        // A valid item is taken as already stored. This holds only as long as each handler that
        // changes the list calls MarcaEstadoItem(false).
        if (ItemValido(gIddt, pNart))
            return true;
        // The check reads the suffixes of the post-shipment's own item, by the form's
        // declaration id (the open declaration number holds the permit's external one).
        CCtc sinCertificado;
        // An item without a certificate works with an empty local one, so the calls below have an
        // object to refer to in both cases.
        CCtc &ctc = CtcItem ? *CtcItem : sinCertificado;
        if (!BatchFnc::ValidaCancelaciones(*this, gDddtoficia, LaIespnceDesc->text(),
                                           LaCartuntdclDesc->text(), valor(AcQartuntdcl), true,
                                           gCSTADBK, ctc, LaCarttypDesc->text(),
                                           permisoDe(*this))) {
            // The user is taken to the list that failed, and nothing has been written yet.
            muestraSolapa(2);
            lstCancel->setFocus();
            return false;
        }
        QList<QStringList> lineas;
        for (int i = 0; i < lstCancel->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = lstCancel->topLevelItem(i);
            QStringList l;
            // All 21 columns go along, hidden ones included, as texts in column order.
            for (int c = 0; c < ColumnasCancelacion; ++c)
                l.append(f->text(c));
            lineas.append(l);
        }
        // Carries the declared quantity from the label, whereas the check above received the
        // shipped one from AcQartuntdcl.
        const PostCancelDb::ItemDbk item{LaCartuntdclDesc->text(),
                                         Catalogo::ConvierteDecimal(LaQartuntdclDesc->text()),
                                         LaIespnceDesc->text()};
        return PostCancelDb::GrabaCancelaciones(gIddt, pNart, lineas, ctc.ICTC, ctc.Version, item);
    } catch (const std::exception &e) {
        // An exception ends as a message and a false result, so the caller sees it like a refused
        // store.
        Dialogs::message(ErrorTexto::descripcion(e), windowTitle(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        return false;
    }
}
