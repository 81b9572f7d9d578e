// The lines of the certification window's two tabs: entering, checking, assigning to items,
// unassigning, deleting, taking back and sorting.
#include "FPacOri.h"

#include "BCompartido.h"
#include "BMainFields.h"
#include "BatchFncMercosur.h"
#include "BatchFncValida.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "EntrelList.h"
#include "FPacOriBus.h"
#include "FilaConEnter.h"
#include "Globals.h"
#include "PacOriValida.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncWindows.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QString ZelVelna = QStringLiteral("Zel Velna");
const QString Errores = QStringLiteral("Errores Zel Velna");

QString titulo()
{
    return QString::fromUtf16(ApplicationTitle);
}

void caja(const QString &texto, const QString &tit, Dialogs::Icon icono, QWidget *padre)
{
    Dialogs::message(texto, tit, icono, Dialogs::Buttons::Ok, padre);
}

// True only for an explicit Yes; any other answer counts as No. noPorDefecto only chooses which
// button is the default, so a question whose Yes loses rows passes true.
bool pregunta(const QString &texto, QWidget *padre, bool noPorDefecto)
{
    Dialogs::MessageBox b;
    b.text = texto;
    b.title = titulo();
    b.icon = Dialogs::Icon::Question;
    b.buttons = Dialogs::Buttons::YesNo;
    b.defaultAnswer = noPorDefecto ? Dialogs::Answer::No : Dialogs::Answer::Yes;
    return Dialogs::message(b, padre) == Dialogs::Answer::Yes;
}

QString celda(const QTreeWidgetItem *fila, int c)
{
    return fila->text(c);
}

// The list is empty or nothing is selected: the box, and no further work.
bool sinSeleccion(QTreeWidget *lista, QWidget *padre)
{
    if (lista->topLevelItemCount() == 0) {
        caja(QStringLiteral("No hay elementos en la lista"), titulo(), Dialogs::Icon::None, padre);
        return true;
    }
    if (lista->selectedItems().isEmpty()) {
        caja(QStringLiteral("No hay elementos seleccionados"), titulo(), Dialogs::Icon::None,
             padre);
        return true;
    }
    return false;
}

// The selected rows, top to bottom.
QList<QTreeWidgetItem *> seleccionadas(QTreeWidget *lista)
{
    QList<QTreeWidgetItem *> filas;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->isSelected())
            filas << lista->topLevelItem(i);
    return filas;
}

// Goes from the last row to the first because taking a row out shifts the ones below it: removing
// row 2 on the way down would move row 3 into its place and skip it. takeTopLevelItem hands the
// row over to the caller, hence the delete.
void quitaSeleccionadas(QTreeWidget *lista)
{
    for (int i = lista->topLevelItemCount() - 1; i >= 0; --i)
        if (lista->topLevelItem(i)->isSelected())
            delete lista->takeTopLevelItem(i);
}

// "0000" in column 0 stands for a row without an item; it is the value desasigna writes.
bool algunaAsignada(QTreeWidget *lista)
{
    for (const QTreeWidgetItem *f : seleccionadas(lista))
        if (f->text(0) != u"0000")
            return true;
    return false;
}

void desasigna(QTreeWidget *lista, QWidget *padre)
{
    if (sinSeleccion(lista, padre))
        return;
    if (!pregunta(QStringLiteral("¿Desea desasignar los elementos seleccionados?"), padre, false))
        return;
    for (QTreeWidgetItem *f : seleccionadas(lista))
        f->setText(0, QStringLiteral("0000"));
    caja(QStringLiteral("Finalizó la desasignación"), titulo(), Dialogs::Icon::None, padre);
}

// The test is on the current row, which must itself be selected, but the deletion takes all the
// selected rows. The question defaults to No. The rows leave only the list here; no table is
// touched.
void suprime(QTreeWidget *lista, QWidget *padre)
{
    if (lista->topLevelItemCount() == 0) {
        caja(QStringLiteral("No hay elementos en la lista"), titulo(), Dialogs::Icon::None, padre);
        return;
    }
    if (!lista->currentItem() || !lista->currentItem()->isSelected()) {
        caja(QStringLiteral("No hay elementos seleccionados"), titulo(), Dialogs::Icon::None,
             padre);
        return;
    }
    if (pregunta(QStringLiteral("¿Desea suprimir los items seleccionados?"), padre, true))
        quitaSeleccionadas(lista);
}

// Shared by the item lists of both tabs. The code comes from the second column and the description
// from the first, so the rows of PacOriDb::ListaItems must keep this column order.
void columnasItems(EntrelListRequest &request)
{
    request.codeColumn = 1;
    request.descColumn = 0;
    request.columns = {{StringTable::text(604), 2500, 0, QString()},
                       {StringTable::text(603), 1000, 0, QString()},
                       {StringTable::text(606), 2000, 0, QString()},
                       {StringTable::text(874), 2500, 0, QString()}};
}

// The single form in which both tabs look up, compare and store item numbers. lineaDup and
// lineaDupPAC compare cells as text, so an item that did not pass through here could miss its
// duplicate.
QString item4(const QString &texto)
{
    return PacOriDb::Item4(texto.trimmed());
}

} // namespace

// Wires both tabs. The fields' and the headers' signals go straight to their handlers, while the
// buttons and the taking back of a row go through protegido, since those are the actions that
// change the lists. The widget pointers must already be set, and a second call would make each
// handler run twice.
void FPacOri::conectaLineas()
{
    connect(AcNartext, &Entrel::ListRequest, this, &FPacOri::AcNartext_ListRequest);
    connect(AcNartext, &Entrel::CheckValue, this, &FPacOri::AcNartext_CheckValue);
    connect(AcNartext, &Entrel::Validate, this, &FPacOri::AcNartext_Validate);
    connect(AcCodigo, &Entrel::ListRequest, this, &FPacOri::AcCodigo_ListRequest);
    connect(AcCodigo, &Entrel::CheckValue, this, &FPacOri::AcCodigo_CheckValue);
    connect(AcCodigo, &Entrel::Validate, this, &FPacOri::AcCodigo_Validate);
    connect(AcNartextPac, &Entrel::ListRequest, this, &FPacOri::AcNartextPac_ListRequest);
    connect(AcNartextPac, &Entrel::CheckValue, this, &FPacOri::AcNartextPac_CheckValue);
    connect(AcNartextPac, &Entrel::Validate, this, &FPacOri::AcNartextPac_Validate);
    connect(AcPais, &Entrel::ListRequest, this, &FPacOri::AcPais_ListRequest);
    connect(AcPais, &Entrel::CheckValue, this, &FPacOri::AcPais_CheckValue);
    connect(AcPais, &Entrel::Validate, this, &FPacOri::AcPais_Validate);
    connect(AcUEst, &Entrel::ListRequest, this, &FPacOri::AcUEst_ListRequest);
    connect(AcUEst, &Entrel::CheckValue, this, &FPacOri::AcUEst_CheckValue);
    connect(AcUEst, &Entrel::Validate, this, &FPacOri::AcUEst_Validate);

    const auto boton = [this](QPushButton *b, void (FPacOri::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { protegido([this, handler] {
                    (this->*handler)();
                }); });
    };
    boton(aceptar, &FPacOri::aceptar_Click);
    boton(cmdAsignar, &FPacOri::cmdAsignar_Click);
    boton(cmdDesasignar, &FPacOri::cmdDesasignar_Click);
    boton(Suprimir, &FPacOri::Suprimir_Click);
    boton(aceptarPAC, &FPacOri::aceptarPAC_Click);
    boton(cmdAsignarPAC, &FPacOri::cmdAsignarPAC_Click);
    boton(cmdDesasignarPAC, &FPacOri::cmdDesasignarPAC_Click);
    boton(suprimirPAC, &FPacOri::suprimirPAC_Click);
    connect(lstDATOS, &QTreeWidget::itemDoubleClicked, this,
            [this] { protegido([this] { lstDatos_DblClick(); }); });
    connect(LstPAC, &QTreeWidget::itemDoubleClicked, this,
            [this] { protegido([this] { LstPAC_DblClick(); }); });
    new FilaConEnter(lstDATOS, [this] { protegido([this] { lstDatos_DblClick(); }); });
    new FilaConEnter(LstPAC, [this] { protegido([this] { LstPAC_DblClick(); }); });
    for (QTreeWidget *l : {lstDATOS, LstPAC})
        l->header()->setSectionsClickable(true);
    connect(lstDATOS->header(), &QHeaderView::sectionClicked, this,
            &FPacOri::lstDatos_ColumnClick);
    connect(LstPAC->header(), &QHeaderView::sectionClicked, this, &FPacOri::LstPAC_ColumnClick);
}

// Copies both lists and the ten fields before running the handler, so that an exception leaves no
// half-done work: if an assignment throws on its third row, the first two go back to their former
// items. Ordinary refusals are not exceptions; the handler just returns and what it changed so far
// stays. Only exceptions derived from std::exception are caught.
void FPacOri::protegido(const std::function<void()> &handler)
{
    const PacOriDb::Filas doc = Filas(lstDATOS), pac = Filas(LstPAC);
    // Texts are saved and put back by position in this list. A field added to either tab has to be
    // added here too, or an error would leave it changed.
    const QList<Entrel *> campos{AcNartext,    AcCodigo, AcValor, AcItemDE, AcNartextPac,
                                 acDest,       AcItem,   AcPais,  AcUEst,   AcCEst};
    QStringList textos;
    for (const Entrel *c : campos)
        textos << c->text();
    try {
        handler();
    } catch (const std::exception &e) {
        PoneFilas(lstDATOS, doc);
        PoneFilas(LstPAC, pac);
        for (int i = 0; i < campos.size(); ++i)
            campos[i]->setText(textos[i]);
        muestraError(e);
    }
}

// Remembers the last verdict together with the field and the text it was given for. There is room
// for one verdict only, so checking another field replaces it.
void FPacOri::chequeado(Entrel *campo, bool rechazo)
{
    m_chequeado = campo;
    m_textoChequeado = campo->text();
    m_rechazado = rechazo;
}

// Uses the remembered verdict only if it belongs to this field and the text has not changed since;
// otherwise it returns false and the caller has to check again. A used verdict is dropped, so it
// serves one Validate. cancel can only be raised here: a true that came in stays true even if the
// check had passed.
bool FPacOri::yaChequeado(Entrel *campo, bool &cancel)
{
    if (m_chequeado != campo || m_textoChequeado != campo->text())
        return false;
    m_chequeado = nullptr;
    cancel = cancel || m_rechazado;
    return true;
}

// --- Export documents -------------------------------------------------------------------------

void FPacOri::limpiaDoc()
{
    for (Entrel *c : {AcNartext, AcValor, AcCodigo, AcItemDE}) {
        c->setText(QString());
        BMain::MuestraEstadoCampo(c, QStringLiteral("F"));
    }
}

void FPacOri::AcNartext_ListRequest(EntrelListRequest &request)
{
    columnasItems(request);
    for (const QStringList &f : PacOriDb::ListaItems(Constantes::gIddtActual, 1))
        AcNartext->AddItem(f);
}

bool FPacOri::ValidaNartext_PAC(const QString &item)
{
    return PacOriDb::TieneMarcaDocumentoItem(Constantes::gIddtActual, item);
}

void FPacOri::AcNartext_CheckValue(bool &reject)
{
    // An empty field is left alone: the insert asks for what it lacks.
    if (AcNartext->text().trimmed().isEmpty())
        return;
    // The lambda is run on the spot so that its early return leaves only the check and still
    // reaches chequeado below. Returning from the method itself would leave a passed check
    // unrecorded, and Validate would query the item again. The other value checks are built the
    // same way.
    [&] {
        if (ValidaNartext_PAC(item4(AcNartext->text())))
            return;
        reject = true;
        Catalogo::MuestraError(9181);
        aceptar->setFocus();
    }();
    chequeado(AcNartext, reject);
}

// Takes the verdict of CheckValue when the same text was just judged, which avoids a second error
// box. Otherwise it runs the check now, with cancel as the flag the check raises. Nothing is
// checked if the change is already cancelled.
void FPacOri::AcNartext_Validate(bool &cancel)
{
    if (!yaChequeado(AcNartext, cancel) && !cancel)
        AcNartext_CheckValue(cancel);
}

// Unlike the item lists, which are filled row by row with AddItem, this one hands over a query,
// and so it also needs the connection to run it on.
void FPacOri::AcCodigo_ListRequest(EntrelListRequest &request)
{
    request.sql = QStringLiteral("SELECT CPTRNAT, LPTRNAT FROM PTR WHERE CTPT = 'CCMLST' "
                                 "ORDER BY CPTRNAT");
    request.codeColumn = 0;
    request.descColumn = 1;
    request.columns = {{StringTable::text(158), 2000, 0, QString()},
                       {QStringLiteral("Descripcion"), 4000, 0, QString()}};
    AcCodigo->setListConnection(Inicio::gDataBase->Connection());
}

bool FPacOri::ValidaCodigo(const QString &codigo)
{
    return PacOriDb::EsDocumento(codigo);
}

void FPacOri::AcCodigo_CheckValue(bool &reject)
{
    // An empty field is left alone: the insert asks for what it lacks.
    if (AcCodigo->text().trimmed().isEmpty())
        return;
    [&] {
        if (ValidaCodigo(AcCodigo->text().trimmed()))
            return;
        reject = true;
        Catalogo::MuestraError(300);
        aceptar->setFocus();
    }();
    chequeado(AcCodigo, reject);
}

void FPacOri::AcCodigo_Validate(bool &cancel)
{
    if (!yaChequeado(AcCodigo, cancel) && !cancel)
        AcCodigo_CheckValue(cancel);
}

// A duplicate needs all four cells equal as exact text, so item and itemDE must come in the form
// in which rows are stored. The same document with the same value may appear twice if the item or
// the item of the export document differs.
bool FPacOri::lineaDup(const QString &item, const QString &codigo, const QString &valor,
                       const QString &itemDE) const
{
    for (int i = 0; i < lstDATOS->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *f = lstDATOS->topLevelItem(i);
        if (celda(f, 0) == item && celda(f, 1) == codigo && celda(f, 2) == valor &&
            celda(f, 3) == itemDE)
            return true;
    }
    return false;
}

// Adds the row only after every check has passed, so a refusal never leaves a partial row. The
// order matters: the item gives the country, the country's mask may rewrite the export document's
// item, and only that final text is compared with the list. A duplicate empties the fields; the
// other refusals keep them so that the user can correct the line.
void FPacOri::aceptar_Click()
{
    Reloj reloj;
    const QString item = item4(AcNartext->text());
    // AcItemDE is not among the required fields: whether it may be empty depends on the country's
    // rule, which is known only after the item has been found.
    if (AcCodigo->text().isEmpty() || AcValor->text().isEmpty() || AcNartext->text().isEmpty()) {
        Catalogo::MuestraError(2002);
        aceptar->setFocus();
        return;
    }
    QString pais, unidad;
    if (!PacOriDb::DatosItem(Constantes::gIddtActual, item, pais, unidad)) {
        // An item the declaration does not have (taken back from an unassigned row).
        Catalogo::MuestraError(9181);
        AcNartext->SetFocus();
        return;
    }
    QString itemDE = AcItemDE->text();
    QString mascara, regla;
    if (PacOriDb::FormatoPais(pais, mascara, regla)) {
        // Under rule "O" the export document's item must be given, and a text that formats to the
        // bare mask counts as not given. With a mask of "0000", an entry that comes out as "0000"
        // is refused just like an empty one. An entry that passes is kept as typed, because only
        // rule "V" reformats it.
        if (regla == u"O" && (itemDE.isEmpty() || BatchFnc::FormateaConMascara(
                                                      itemDE.left(mascara.size()), mascara) ==
                                                      mascara)) {
            Catalogo::MuestraError(1022);
            caja(QStringLiteral("El item del documento de exportación debe ser informado"),
                 ZelVelna, Dialogs::Icon::Critical, this);
            aceptar->setFocus();
            return;
        }
        // An empty entry becomes the mask itself under the remaining rules. Rule "P" always ends
        // with the mask: a different entry brings an information box, but the line goes on.
        if (itemDE.isEmpty()) {
            itemDE = mascara;
        } else if (regla == u"P") {
            if (itemDE != mascara)
                caja(QStringLiteral("El item del documento de exportación no debe ser informado"),
                     ZelVelna, Dialogs::Icon::Information, this);
            itemDE = mascara;
        } else if (regla == u"V") {
            itemDE = BatchFnc::FormateaConMascara(itemDE, mascara);
        }
        // Shown in the field at once, so a later refusal leaves the user looking at the value that
        // was actually checked.
        AcItemDE->setText(itemDE);
    }
    // Digits only, as the acceptance checks it: "1.5" or "1e3" would be refused there.
    if (!PacOriValida::Numerico(itemDE)) {
        Catalogo::MuestraError(814);
        aceptar->setFocus();
        return;
    }
    // Has to come after the mask was applied. Comparing the typed text would miss a stored row
    // whose export document's item was filled in or reformatted from the same entry.
    if (lineaDup(item, AcCodigo->text(), AcValor->text(), itemDE)) {
        Catalogo::MuestraError(2001);
        limpiaDoc();
        aceptar->setFocus();
        return;
    }
    if (PacOriDb::DocumentosPidenMarca()) {
        // Three outcomes: no value at all means the item has no such mark and the document is
        // refused; a value of 1 also requires AcValor to pass as a Mercosur origin certificate for
        // the item's country; a null, non-numeric or other value lets the line through without
        // that check. The null and numeric tests come first so that toDecimal is reached only with
        // a number.
        const std::optional<Value> valor = PacOriDb::ValorMarcaDocumento(Constantes::gIddtActual, item);
        if (!valor) {
            caja(QStringLiteral("No es necesario ingresar para el item ") + item +
                     QStringLiteral(" el documento ") + AcCodigo->text() + QStringLiteral("."),
                 ZelVelna, Dialogs::Icon::Critical, this);
            AcValor->SetFocus();
            return;
        }
        QString mensaje;
        if (!valor->isNull() && valor->isNumeric() && valor->toDecimal() == Decimal(1) &&
            !BatchFnc::ValidaCertOrigenMercosur(AcValor->text(), pais, mensaje)) {
            caja(mensaje, ZelVelna, Dialogs::Icon::Critical, this);
            AcValor->SetFocus();
            return;
        }
    }
    QString formato, mensaje;
    // Applies only to countries for which a format is found; for the others this check is skipped.
    if (BatchFnc::ObtieneFormatoDocExport(pais, formato) &&
        !BatchFnc::ValidaFormatoNumerico(itemDE, pais, formato, mensaje)) {
        caja(mensaje, ZelVelna, Dialogs::Icon::Critical, this);
        AcItemDE->SetFocus();
        return;
    }
    // The list given as parent owns the new row. The cell order (item, code, value, export
    // document's item) is the one lineaDup and lstDatos_DblClick rely on.
    new QTreeWidgetItem(lstDATOS, {item, AcCodigo->text(), AcValor->text(), itemDE});
    limpiaDoc();
}

// Gives one chosen item to all the selected rows, judging each row on its own: a refused row shows
// its box, keeps its former item, and the loop goes on. The two questions read in opposite
// directions: Yes to the first one stops, Yes to the second one proceeds.
void FPacOri::cmdAsignar_Click()
{
    Constantes::gTipoAsignacion = QStringLiteral("1");
    if (sinSeleccion(lstDATOS, this))
        return;
    if (algunaAsignada(lstDATOS) &&
        pregunta(QStringLiteral("Existe al menos un elemento seleccionado con un item ya "
                                "asignado. ¿Desea Cancelar?"),
                 this, true))
        return;
    if (pregunta(QStringLiteral("¿Desea asignar a un item los elementos seleccionados?"), this,
                 false)) {
        // The field is the channel through which the picker answers. It is emptied first so that
        // leftover text is not taken for a choice when the user leaves with "Salir".
        AcNartext->setText(QString());
        {
            // The inner block destroys the picker before the rows are worked on, so the boxes
            // below belong to this window alone.
            FPacOriBus bus(this);
            bus.exec();
        }
        QString resultado = QStringLiteral("Asignación no efectuada");
        if (!AcNartext->text().isEmpty()) {
            const QString elegido = item4(AcNartext->text());
            const bool pideMarca = PacOriDb::DocumentosPidenMarca();
            for (QTreeWidgetItem *f : seleccionadas(lstDATOS)) {
                // Looks at the list as it stands now, including rows assigned earlier in this
                // loop. Of two selected rows with equal code, value and export document's item,
                // the first gets the item and the second is refused with 2001. A row that already
                // has the chosen item finds itself and is refused the same way.
                if (lineaDup(elegido, celda(f, 1), celda(f, 2), celda(f, 3))) {
                    Catalogo::MuestraError(2001);
                    continue;
                }
                if (pideMarca) {
                    const std::optional<Value> valor =
                        PacOriDb::ValorMarcaDocumento(Constantes::gIddtActual, elegido);
                    if (!valor) {
                        caja(QStringLiteral("No es necesario ingresar para el item ") + elegido +
                                 QStringLiteral(" el documento ") + celda(f, 1) +
                                 QStringLiteral("."),
                             ZelVelna, Dialogs::Icon::Critical, this);
                        continue;
                    }
                    if (!valor->isNull() && valor->isNumeric() && valor->toDecimal() == Decimal(1)) {
                        QString pais, unidad, mensaje;
                        // The certificate is checked for the country of the chosen item, because
                        // the row may come from another item or from none.
                        PacOriDb::DatosItem(Constantes::gIddtActual, elegido, pais, unidad);
                        if (!BatchFnc::ValidaCertOrigenMercosur(celda(f, 2), pais, mensaje)) {
                            caja(mensaje, ZelVelna, Dialogs::Icon::Critical, this);
                            continue;
                        }
                    }
                }
                f->setText(0, elegido);
            }
            resultado = QStringLiteral("Finalizó la asignación");
        }
        AcNartext->setText(QString());
        caja(resultado, titulo(), Dialogs::Icon::None, this);
    }
    limpiaDoc();
}

void FPacOri::cmdDesasignar_Click()
{
    desasigna(lstDATOS, this);
}

void FPacOri::Suprimir_Click()
{
    suprime(lstDATOS, this);
}

// Moves a row back to the fields for editing. The texts are copied before the removal because the
// removal deletes the row that f points to. The line returns to the list only through
// aceptar_Click, with all its checks.
void FPacOri::lstDatos_DblClick()
{
    QTreeWidgetItem *f = lstDATOS->currentItem();
    if (!f)
        return;
    AcNartext->setText(celda(f, 0));
    AcCodigo->setText(celda(f, 1));
    AcValor->setText(celda(f, 2));
    AcItemDE->setText(celda(f, 3));
    // The row taken back leaves the list even when the click did not select it.
    f->setSelected(true);
    quitaSeleccionadas(lstDATOS);
}

void FPacOri::lstDatos_ColumnClick(int columna)
{
    // Qt counts header sections from 0 and the sort is given the column counted from 1, so a click
    // on the first header passes 1.
    UtilFnc::OrdenaListView(lstDATOS, qint16(columna + 1));
}

// --- PAC/ROM lines ----------------------------------------------------------------------------

void FPacOri::limpiaPac()
{
    for (Entrel *c : {AcNartextPac, acDest, AcItem, AcPais, AcUEst, AcCEst}) {
        c->setText(QString());
        BMain::MuestraEstadoCampo(c, QStringLiteral("F"));
    }
}

void FPacOri::AcNartextPac_ListRequest(EntrelListRequest &request)
{
    columnasItems(request);
    for (const QStringList &f : PacOriDb::ListaItems(Constantes::gIddtActual, 2))
        AcNartextPac->AddItem(f);
}

// The answer rests on the item's mark alone; error is never filled, so callers show message 9182
// themselves.
bool FPacOri::ValidaNartext_PACMRC(const QString &item, QString & /*error*/)
{
    return PacOriDb::TieneMarcaPacRom(Constantes::gIddtActual, item);
}

void FPacOri::AcNartextPac_CheckValue(bool &reject)
{
    // An empty field is left alone: the insert asks for what it lacks.
    if (AcNartextPac->text().trimmed().isEmpty())
        return;
    [&] {
        QString error;
        if (ValidaNartext_PACMRC(item4(AcNartextPac->value().toText()), error))
            return;
        reject = true;
        Catalogo::MuestraError(9182);
        aceptarPAC->setFocus();
    }();
    chequeado(AcNartextPac, reject);
}

// Repeats the test here instead of calling AcNartextPac_CheckValue as the other fields do. The
// refusal shows the same 9182, but does not move the focus to aceptarPAC and does not record a
// verdict.
void FPacOri::AcNartextPac_Validate(bool &cancel)
{
    if (yaChequeado(AcNartextPac, cancel) || cancel || AcNartextPac->text().trimmed().isEmpty())
        return;
    QString error;
    if (ValidaNartext_PACMRC(item4(AcNartextPac->text()), error))
        return;
    cancel = true;
    Catalogo::MuestraError(9182);
}

void FPacOri::AcPais_ListRequest(EntrelListRequest &request)
{
    request.codeColumn = 0;
    request.descColumn = 1;
    request.columns = {{QStringLiteral("País"), 2000, 0, QString()},
                       {QStringLiteral("Descripcion"), 4000, 0, QString()}};
    for (const QStringList &f : PacOriDb::ListaPtr(QStringLiteral("PAYMRC")))
        AcPais->AddItem(f);
}

void FPacOri::AcPais_CheckValue(bool &reject)
{
    // An empty field is left alone: the insert asks for what it lacks.
    if (AcPais->text().trimmed().isEmpty())
        return;
    [&] {
        // A country is accepted when it has a Mercosur equivalent; an empty answer means that it
        // has none.
        if (!BatchFnc::ObtienePaisMercosur(AcPais->text().trimmed()).isEmpty())
            return;
        reject = true;
        Catalogo::MuestraError(9159);
    }();
    chequeado(AcPais, reject);
}

void FPacOri::AcPais_Validate(bool &cancel)
{
    if (!yaChequeado(AcPais, cancel) && !cancel)
        AcPais_CheckValue(cancel);
}

void FPacOri::AcUEst_ListRequest(EntrelListRequest &request)
{
    request.codeColumn = 0;
    request.descColumn = 1;
    request.columns = {{QStringLiteral("Unidad Estadistica"), 2000, 0, QString()},
                       {QStringLiteral("Descripcion"), 4000, 0, QString()}};
    for (const QStringList &f : PacOriDb::ListaUnidades())
        AcUEst->AddItem(f);
}

void FPacOri::ValidaUnidadEstadistica(bool &resultado)
{
    QString error;
    if (!BatchFnc::ValidaUnidadMedida(AcUEst->text(), error)) {
        resultado = true;
        return;
    }
    QString pais, unidad;
    const QString item = item4(AcNartextPac->text());
    // The units are compared as text, so "7" and "07" would differ; AcUEst_CheckValue pads the
    // entry before it calls this. If the declaration does not have the item there is no unit to
    // compare with, and the result stays true.
    if (PacOriDb::DatosItem(Constantes::gIddtActual, item, pais, unidad) &&
        unidad != AcUEst->text()) {
        caja(QStringLiteral("La unidad estadistica debe ser igual a la unidad estadistica "
                            "declarada en el item: ") +
                 AcNartextPac->text(),
             Errores, Dialogs::Icon::Critical, this);
        resultado = false;
        return;
    }
    resultado = true;
}

void FPacOri::AcUEst_CheckValue(bool &reject)
{
    // An empty field is left alone: the insert asks for what it lacks.
    if (AcUEst->text().trimmed().isEmpty())
        return;
    [&] {
        bool ok = false;
        const int n = AcUEst->text().trimmed().toInt(&ok);
        // Pads a whole number to two digits: "7" becomes "07", while "12" and "123" stay as they
        // are. Text that is not a number, or is negative, is left untouched.
        if (ok && n >= 0)
            AcUEst->setText(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        bool resultado = true;
        ValidaUnidadEstadistica(resultado);
        // A unit other than the item's declared one is refused here already, with the check's
        // own box and no other: the country's message 9159 would speak of a country that is
        // right. The acceptance of the window compares the units again.
        if (!resultado)
            reject = true;
    }();
    // Recorded after the padding, so the remembered text is the one now in the field and Validate
    // recognises it. Recording the typed "7" would not match "07" and the check would run twice.
    chequeado(AcUEst, reject);
}

void FPacOri::AcUEst_Validate(bool &cancel)
{
    if (!yaChequeado(AcUEst, cancel) && !cancel)
        AcUEst_CheckValue(cancel);
}

// Unit and quantity are not part of the comparison: a line with the same item, destination,
// destination item and country is a duplicate even if its quantity differs.
bool FPacOri::lineaDupPAC(const QString &item, const QString &destino, const QString &itemDestino,
                          const QString &pais) const
{
    for (int i = 0; i < LstPAC->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *f = LstPAC->topLevelItem(i);
        if (celda(f, 0) == item && celda(f, 1) == destino && celda(f, 2) == itemDestino &&
            celda(f, 3) == pais)
            return true;
    }
    return false;
}

// Country "200" is the one its messages call Argentina, and its rules are checked here; any other
// country goes to the general Mercosur check. Each refusal shows its own box, so callers only have
// to stop.
bool FPacOri::ValidaDestino(const QString &destino, const QString &pais)
{
    if (pais != u"200") {
        QString mensaje;
        if (BatchFnc::ValidaDestPacRomMercosur(destino, pais, mensaje))
            return true;
        caja(mensaje, ZelVelna, Dialogs::Icon::Critical, this);
        return false;
    }
    const auto rechaza = [this](const char *texto) {
        caja(QString::fromUtf8(texto), titulo(), Dialogs::Icon::None, this);
        return false;
    };
    // A result of 0 means the text is not a DUA number and goes on to the other format below. With
    // 1 or -1 it is treated as a DUA, and whether DUAs are admitted is asked first: if they are
    // not, even a right check digit does not help.
    const int r = CheckPACFmtVelna(Constantes::gAduana, destino);
    if (r != 0) {
        if (!PacOriDb::AdmiteDua())
            return rechaza("No puede ingresar DUA");
        if (r != 1)
            return rechaza("DUA - Formato Incorrecto");
        return true;
    }
    if (BCompartido::ValidaDestinacionCancelada(Constantes::gAduana, destino) != 0)
        return rechaza("Formato inválido para Argentina");
    // Takes four characters starting at the sixth: from "ABCDEFGHIJ" it would take "FGHI". The
    // format check above comes first, so a text it refuses never gets this far.
    if (!PacOriDb::SubregimenImportacion(destino.mid(5, 4)))
        return rechaza("Tipo de destinación inválida para Argentina");
    return true;
}

// Adds a PAC/ROM line once all six fields are filled, the quantity is above zero and the line is
// new. ControlesPAC comes last because it may have to ask the central system, which is pointless
// for a line the local checks refuse. A duplicate empties the fields; other refusals leave them
// for correction.
void FPacOri::aceptarPAC_Click()
{
    Reloj reloj;
    for (const Entrel *c : {AcNartextPac, acDest, AcItem, AcPais, AcUEst, AcCEst})
        if (c->text().isEmpty()) {
            Catalogo::MuestraError(2002);
            return;
        }
    if (LineaCampos().cantidad.sign() <= 0) {
        Catalogo::MuestraError(2135);
        return;
    }
    const QString item = item4(AcNartextPac->text());
    const QString pais = AcPais->text();
    // The destination item is brought to the form for its country before it is compared and
    // stored, so both the duplicate check and the new row use the same text.
    const QString itemDestino = PacRomSrv::ItemPedido(AcItem->text(), pais);
    if (lineaDupPAC(item, acDest->text(), itemDestino, pais)) {
        Catalogo::MuestraError(2001);
        limpiaPac();
        return;
    }
    if (!ValidaDestino(acDest->text(), pais)) {
        acDest->SetFocus();
        return;
    }
    QString mensaje;
    // ControlesPAC has already shown its refusal, so mensaje is not displayed here.
    if (!ControlesPAC(mensaje, item))
        return;
    new QTreeWidgetItem(LstPAC, {item, acDest->text(), itemDestino, pais, AcUEst->text(),
                                 LineaCampos().cantidad.format(2)});
    limpiaPac();
}

// Follows the same course as cmdAsignar_Click, but each row must also pass the destination check
// and ControlesPAC for the chosen item before it takes it.
void FPacOri::cmdAsignarPAC_Click()
{
    Constantes::gTipoAsignacion = QStringLiteral("2");
    if (sinSeleccion(LstPAC, this))
        return;
    if (algunaAsignada(LstPAC) &&
        pregunta(QStringLiteral("Existe al menos un elemento seleccionado con un item ya "
                                "asignado. ¿Desea Cancelar?"),
                 this, true))
        return;
    if (pregunta(QStringLiteral("¿Desea asignar a un item los elementos seleccionados?"), this,
                 false)) {
        AcNartextPac->setText(QString());
        {
            FPacOriBus bus(this);
            bus.exec();
        }
        QString resultado = QStringLiteral("Asignación no efectuada");
        if (!AcNartextPac->text().isEmpty()) {
            const QString elegido = item4(AcNartextPac->text());
            for (QTreeWidgetItem *f : seleccionadas(LstPAC)) {
                if (lineaDupPAC(elegido, celda(f, 1), celda(f, 2), celda(f, 3))) {
                    Catalogo::MuestraError(2001);
                    continue;
                }
                // ControlesPAC receives only the item and works on the line in the fields, so the
                // row is copied there first. Without this it would judge the previous row or
                // whatever the user had typed.
                acDest->setText(celda(f, 1));
                AcPais->setText(celda(f, 3));
                AcItem->setText(celda(f, 2));
                AcUEst->setText(celda(f, 4));
                AcCEst->setText(celda(f, 5));
                if (!ValidaDestino(celda(f, 1), celda(f, 3)))
                    continue;
                QString mensaje;
                Reloj reloj;
                if (!ControlesPAC(mensaje, elegido))
                    continue;
                // Written only after acceptance, so a row refused above keeps its former item, or
                // "0000".
                f->setText(0, elegido);
            }
            resultado = QStringLiteral("Finalizó la asignación");
        }
        AcNartextPac->setText(QString());
        caja(resultado, titulo(), Dialogs::Icon::None, this);
    }
    // Also clears the fields the loop filled from the last row, and any line being typed when the
    // assignment began.
    limpiaPac();
}

void FPacOri::cmdDesasignarPAC_Click()
{
    desasigna(LstPAC, this);
}

void FPacOri::suprimirPAC_Click()
{
    suprime(LstPAC, this);
}

void FPacOri::LstPAC_DblClick()
{
    QTreeWidgetItem *f = LstPAC->currentItem();
    if (!f)
        return;
    // The position in this list is the column number, so it must follow the cell order used by
    // aceptarPAC_Click: item, destination, destination item, country, unit, quantity.
    const QList<Entrel *> campos{AcNartextPac, acDest, AcItem, AcPais, AcUEst, AcCEst};
    for (int c = 0; c < campos.size(); ++c)
        campos[c]->setText(celda(f, c));
    // quitaSeleccionadas goes by the selection, so the current row has to be selected to leave the
    // list.
    f->setSelected(true);
    quitaSeleccionadas(LstPAC);
}

void FPacOri::LstPAC_ColumnClick(int columna)
{
    UtilFnc::OrdenaListView(LstPAC, qint16(columna + 1));
}
