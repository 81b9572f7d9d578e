// The documents stage of the validation window: the documents the budget asked for, answered
// item by item, stored as the items' DVD rows and the items sent.
#include "frmBatch.h"

#include "AnchoSegunFuente.h"
#include "BCompartidoLog.h"
#include "BPrgnListas.h"
#include "BatchFncDocumentos.h"
#include "BatchFncValida.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "DocsPresup.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "EstadoDb.h"
#include "FilaConEnter.h"
#include "Globals.h"
#include "ItemDb.h"
#include "MensajeSrv.h"
#include "MenuFnc.h"
#include "Quelob.h"
#include "Screen.h"
#include "StringTable.h"
#include "TwipsLayout.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "ZelError.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTreeWidget>

using Twips::make;
using Twips::place;

namespace {

// Column 0 holds the description. These follow it in the order lstBody_DblClick reads a row back
// into the edit area, so the code that fills the list must use the same positions.
constexpr int ColDocMomento = 1;
constexpr int ColDocPresencia = 2;
constexpr int ColDocReferencia = 3;
constexpr int ColDocRespuesta = 4;

QString campoDoc(const Recordset &rs, const char *campo)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(campo)));
}

// Item numbers are handled as 16-bit values, the type gNartDoc is compared with, so they have to
// stay within 32767.
qint16 nartDe(const Recordset &rs)
{
    return qint16(rs.value(QStringLiteral("NART")).toInt());
}

// The DVD rows and the sending to the server use the item number as text padded with zeros: 7
// becomes "0007" and 123 becomes "0123". Four is a minimum width, so a five-digit number would
// come out whole.
QString nartCuatro(qint16 pNart)
{
    return QStringLiteral("%1").arg(pNart, 4, 10, QLatin1Char('0'));
}

// A label made to look like a field that can't be typed in. The Base colour shows only because
// autoFillBackground is on, as a plain label lets its parent's background through.
QLabel *etiquetaCaja(QWidget *padre, const char *nombre)
{
    auto *l = make<QLabel>(padre, nombre);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    l->setBackgroundRole(QPalette::Base);
    return l;
}

} // namespace

// Builds the controls of the stage inside fraDocs and connects them. The two framed labels,
// adcPresen and adcRef are the edit area for one document, and lstBody below lists the documents
// of the current item. The parent frame owns the widgets, so none is deleted here.
void frmBatch::construyeDocumentos()
{
    lblDoc = make<QLabel>(fraDocs, "lblDoc");
    place(lblDoc, 210, 435, 1935, 180);
    lblTXTDoc = etiquetaCaja(fraDocs, "lblTXTDoc");
    place(lblTXTDoc, 210, 675, 1935, 300);
    lblDesc = make<QLabel>(fraDocs, "lblDesc");
    place(lblDesc, 2250, 435, 1335, 180);
    lblTXTDesc = etiquetaCaja(fraDocs, "lblTXTDesc");
    place(lblTXTDesc, 2250, 675, 3495, 300);
    lblPres = make<QLabel>(fraDocs, "lblPres");
    place(lblPres, 5880, 360, 735, 255);
    adcPresen = make<Entrel>(fraDocs, "adcPresen");
    place(adcPresen, 5880, 600, 735, 375);
    adcPresen->setUpperCase(true);
    adcPresen->setButtonVisible(true);
    adcPresen->setNColumns(2);
    // The presence a document comes in with (its earlier answer, or the absence proposed) is
    // selected as the field takes the focus: the key typed replaces it.
    adcPresen->setProp60(true);
    adcPresen->setTypeUse(Entrel::UseOptional);
    lblRef = make<QLabel>(fraDocs, "lblRef");
    place(lblRef, 6765, 360, 1335, 255);
    adcRef = make<Entrel>(fraDocs, "adcRef");
    place(adcRef, 6720, 600, 2415, 375);
    adcRef->setUpperCase(true);
    adcRef->setButtonVisible(false);
    adcRef->setMaxLength(39);
    adcRef->setTypeUse(Entrel::UseOptional);
    lstBody = make<QTreeWidget>(fraDocs, "lstBody");
    place(lstBody, 210, 1050, 8940, 2010);
    lstBody->setRootIsDecorated(false);
    lstBody->setColumnCount(5);
    lstBody->setColumnHidden(ColDocRespuesta, true);
    lstBody->setSelectionMode(QAbstractItemView::SingleSelection);
    lstBody->setSortingEnabled(false);
    // Four widths for columns 0 to 3, adding up to 8925 twips within a list 8940 wide. The fifth
    // column, the answer, is hidden and needs none.
    int columna = 0;
    for (int ancho : {3105, 2850, 900, 2070})
        lstBody->setColumnWidth(columna++, Twips::toPixels(ancho));
    // A long description or reference wraps within the list rather than hide behind a sideways
    // scroll bar.
    AnchoSegunFuente::columnasQueCaben(lstBody);

    // The left positions make two pairs with a gap of 90 twips: 210 + 1380 = 1590 before 1680, and
    // 6300 + 1380 = 7680 before 7770. The last button ends at 9150, the right edge of the list
    // (210 + 8940).
    const auto boton = [this](const char *nombre, const QString &caption, int left) {
        auto *b = make<QPushButton>(fraDocs, nombre);
        b->setText(caption);
        b->setAutoDefault(false);
        place(b, left, 3150, 1380, 435);
        return b;
    };
    cmdAnt = boton("cmdAnt", QStringLiteral("<<   A&nterior"), 210);
    cmdSig = boton("cmdSig", QStringLiteral("Si&guiente   >>"), 1680);
    cmdOK = boton("cmdOK", QStringLiteral("&Aceptar"), 6300);
    // Accepting opens up after a move between items or an insertion; MueveBatch, cmdInsert_Click
    // and lstBody_DblClick switch this button.
    cmdOK->setEnabled(false);
    cmdInsert = boton("cmdInsert", QStringLiteral("&Insertar"), 7770);
    cmdInsert->setEnabled(false);
    // Leaving the stage never asks the fields first.
    Entrel::setCausesValidation(cmdCancel, false);

    connect(lstBody, &QTreeWidget::itemDoubleClicked, this, [this] { lstBody_DblClick(); });
    new FilaConEnter(lstBody, [this] { lstBody_DblClick(); });
    connect(adcPresen, &Entrel::ListRequest, this, &frmBatch::adcPresen_ListRequest);
    connect(adcPresen, &Entrel::CheckValue, this, &frmBatch::adcPresen_CheckValue);
    // The presence decides how the reference behaves, so the follow-up runs only when the field
    // lets go of its value. A cancelled validation keeps the focus and must not change adcRef.
    connect(adcPresen, &Entrel::Validate, this, [this](bool &cancel) {
        if (!cancel)
            adcPresen_LostFocus();
    });
    connect(cmdAnt, &QPushButton::clicked, this, &frmBatch::cmdAnt_Click);
    connect(cmdSig, &QPushButton::clicked, this, &frmBatch::cmdSig_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &frmBatch::cmdInsert_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmBatch::cmdOK_Click);
}

void frmBatch::tituloDocumentos(const QString &pNartext)
{
    fraDocs->setTitle(
        StringTable::text(611) + QStringLiteral(" - ") + StringTable::text(603) +
        QStringLiteral(": ") + pNartext + QStringLiteral(" - ") + StringTable::text(364) + u' ' +
        Inicio::baseDeDatos().NatLNat(QStringLiteral("STADDT"), Constantes::gInvalido));
}

// Opens the stage on the first item of the documents file. False means there is nothing to ask,
// either no file or a file without rows. When the list can't be loaded the recordset is closed and
// the pointer and menu are given back, yet the result is still true, so true does not by itself
// mean that the frame is showing.
bool frmBatch::MuestraDocumentos()
{
    gRsDocs.close();
    if (!QFile::exists(Constantes::gArchivoPresupDoc))
        return false;
    gRsDocs = BatchFnc::AbreDocsPresup();
    if (gRsDocs.recordCount() == 0) {
        gRsDocs.close();
        return false;
    }
    gRsDocs.moveFirst();
    gNartDoc = nartDe(gRsDocs);
    const QString nartext = campoDoc(gRsDocs, "NARTEXT");
    // The list is loaded from the rows of one item only. The filter is dropped again afterwards,
    // since the moves, the checks and the storing go over the rows of every item.
    gRsDocs.setFilter(QStringLiteral("NART = %1").arg(gNartDoc));
    lstBody->clear();
    if (!BatchFnc::CargaListaDocumentos(gRsDocs, lstBody)) {
        gRsDocs.close();
        Screen::setMousePointer(Screen::MousePointer::Default);
        MenuFnc::HabilitaMenuDeclaracion();
        return true;
    }
    gRsDocs.setFilter(QString());
    tituloDocumentos(nartext);
    fraDocs->show();
    cmdValidar->setEnabled(false);
    cmdAnt->setEnabled(true);
    cmdSig->setEnabled(true);
    // "Validar Items" went with the focus; Qt would hand it to "Cancelar", where one Return
    // leaves the stage. As every move between items does, the focus goes to "Siguiente".
    cmdSig->setFocus(Qt::OtherFocusReason);
    return true;
}

// Turns a direction into the filter of the item to show. With items 1, 2 and 5 and item 2 current,
// ">" leaves only 5 and "<" leaves only 1. Rows must be in ascending item order, because the
// nearest neighbour is taken as the last row below or the first row above. At either end nothing
// matches, so the current item's own number is returned and it is simply shown again.
QString frmBatch::Filtro(const QString &pOper)
{
    gRsDocs.setFilter(QString());
    gRsDocs.setFilter(QStringLiteral("NART %1 %2").arg(pOper).arg(gNartDoc));
    qint16 nart = gNartDoc;
    if (gRsDocs.recordCount() > 0) {
        if (pOper == u"<")
            gRsDocs.moveLast();
        else
            gRsDocs.moveFirst();
        nart = nartDe(gRsDocs);
    }
    gRsDocs.setFilter(QString());
    return QStringLiteral("NART = %1").arg(nart);
}

// Moves to the neighbouring item and reloads the list. It is reachable only with the edit area
// empty, as lstBody_DblClick disables both move buttons while a document is out of the list, so no
// half-typed answer is lost here.
void frmBatch::MueveBatch(const QString &pOper)
{
    cmdOK->setEnabled(true);
    cmdAnt->setEnabled(true);
    cmdSig->setEnabled(true);
    cmdInsert->setEnabled(false);
    cmdSig->setFocus();
    if (!gRsDocs.isOpen())
        return;
    if (gRsDocs.recordCount() == 0) {
        gRsDocs.setFilter(QString());
        return;
    }
    gRsDocs.setFilter(Filtro(pOper));
    // Read from the row the filter has just left current, so gNartDoc follows the item shown.
    // Filtro and UpdDoc both depend on it.
    gNartDoc = nartDe(gRsDocs);
    tituloDocumentos(campoDoc(gRsDocs, "NARTEXT"));
    lstBody->clear();
    lstBody->repaint();
    if (!BatchFnc::CargaListaDocumentos(gRsDocs, lstBody)) {
        gRsDocs.close();
        return;
    }
    gRsDocs.setFilter(QString());
}

void frmBatch::muestraError(const std::exception &e)
{
    Dialogs::message(
        QStringLiteral("Error: %1 (%2)").arg(ErrorTexto::numero(e)).arg(ErrorTexto::descripcion(e)),
        QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"), Dialogs::Icon::Critical,
        Dialogs::Buttons::Ok, this);
}

void frmBatch::cmdAnt_Click()
{
    try {
        MueveBatch(QStringLiteral("<"));
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

void frmBatch::cmdSig_Click()
{
    try {
        MueveBatch(QStringLiteral(">"));
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

// Takes the selected document out of the list and into the edit area. A non-empty lblTXTDoc is the
// mark that a document is being edited, and a second double click is ignored until cmdInsert_Click
// empties it. An unselected current row is ignored too.
void frmBatch::lstBody_DblClick()
{
    QTreeWidgetItem *fila = lstBody->currentItem();
    if (lstBody->topLevelItemCount() == 0 || !lblTXTDoc->text().isEmpty() || !fila ||
        !fila->isSelected())
        return;
    lblTXTDoc->setText(BatchFnc::CodigoDocumento(fila));
    lblTXTDesc->setText(fila->text(0));
    adcPresen->setTypeUse(Entrel::UseMandatory);
    adcPresen->setValue(Value(fila->text(ColDocPresencia).trimmed()));
    gDocMon = fila->text(ColDocMomento);
    adcRef->setValue(Value(fila->text(ColDocReferencia)));
    adcRef->setTypeUse(Entrel::UseOptional);
    gRtaAra = fila->text(ColDocRespuesta);
    // The row leaves the list while it is edited and cmdInsert_Click adds it back with the new
    // answer. Everything needed from it has to be copied before this point, including the hidden
    // answer kept in gRtaAra.
    delete fila;
    cmdAnt->setEnabled(false);
    cmdSig->setEnabled(false);
    // With one document out of the list, neither accepting nor moving is allowed: inserting is the
    // step that puts it back.
    cmdOK->setEnabled(false);
    cmdInsert->setEnabled(true);
    // A document of the second moment not answered yet is proposed as absent.
    if (gDocMon == Inicio::baseDeDatos().PtrLNat(QStringLiteral("DOCMOM"), 2) &&
        adcPresen->value().toText().isEmpty()) {
        // An absent document has no reference, so the reference field is closed along with the
        // proposal, the same state adcPresen_LostFocus sets for a typed gNo.
        adcPresen->setValue(Value(Constantes::gNo));
        adcRef->setTypeUse(Entrel::UseNotApplicable);
    }
    adcPresen->SetFocus();
}

void frmBatch::adcPresen_ListRequest(EntrelListRequest &pRequest)
{
    BPrgn::CargaListaPTR(*adcPresen, QStringLiteral("TABON"), pRequest, 800, 2000);
}

void frmBatch::adcPresen_CheckValue(bool &pReject)
{
    // Empty is an answer only outside the edit area; inside, the document needs one. A
    // refused code is told in a box either way, so the user learns why the field holds.
    const QString presencia = adcPresen->value().toText().trimmed();
    if (presencia.isEmpty() && lblTXTDoc->text().isEmpty()) {
        pReject = false;
        return;
    }
    QString error;
    pReject = !BatchFnc::ValidaPresencia(presencia, error);
}

// Sets the reference field by the presence typed: gSi makes it mandatory and takes the focus
// there, gNo closes it, and another value, such as an empty one, leaves it optional. In the last
// two cases the focus goes on to the insert button if a document is being edited.
void frmBatch::adcPresen_LostFocus()
{
    if (!isVisible() || !adcPresen->isTextOk())
        return;
    const QString presencia = adcPresen->value().toText().trimmed();
    if (presencia == Constantes::gSi) {
        adcRef->setTypeUse(Entrel::UseMandatory);
        adcRef->SetFocus();
    } else {
        adcRef->setTypeUse(presencia == Constantes::gNo ? Entrel::UseNotApplicable
                                                        : Entrel::UseOptional);
        if (cmdInsert->isEnabled())
            cmdInsert->setFocus();
    }
}

// Checks the answer, stores it in the recordset and returns the document to the list. The checks
// come before anything is changed, so a refusal leaves the edit area as it was, with the focus on
// the presence.
void frmBatch::cmdInsert_Click()
{
    try {
        if (!UtilFnc::ValidaControles(this))
            return;
        const QString codigo = lblTXTDoc->text();
        const QString presencia = adcPresen->value().toText().trimmed();
        const QString referencia = adcRef->value().toText().trimmed();
        // The presence may not contradict the answer kept with the document: "NO" refuses gSi and
        // "SI" refuses gNo. Another or an empty answer restricts nothing here.
        if ((gRtaAra == u"NO" && presencia == Constantes::gSi) ||
            (gRtaAra == u"SI" && presencia == Constantes::gNo)) {
            Catalogo::MuestraError(71);
            adcPresen->SetFocus();
            return;
        }
        if (presencia != Constantes::gSi &&
            ItemDb::DocObligatorio(QuelobItem(codigo, gRtaAra, QString()))) {
            Catalogo::MuestraError(2230);
            adcPresen->SetFocus();
            return;
        }
        // Must run before the labels and fields are cleared, as it reads the document code and the
        // answer from them. The copies taken above serve the list row.
        UpdDoc();
        BatchFnc::AgregaDocumentoLista(lstBody, lblTXTDesc->text(), gDocMon, presencia, referencia,
                                       gRtaAra, codigo);
        lblTXTDoc->clear();
        lblTXTDesc->clear();
        adcPresen->setValue(Value());
        adcPresen->setTypeUse(Entrel::UseNotApplicable);
        adcRef->setTypeUse(Entrel::UseNotApplicable);
        cmdOK->setEnabled(true);
        cmdAnt->setEnabled(true);
        cmdSig->setEnabled(true);
        cmdInsert->setEnabled(false);
        cmdSig->setFocus();
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

// Writes the answer into the row of the current item whose TAG is the code shown. The item filter
// matters because another item can ask for the same document. Only the first match is written.
void frmBatch::UpdDoc()
{
    const QString codigo = lblTXTDoc->text();
    gRsDocs.setFilter(QStringLiteral("NART = %1").arg(gNartDoc));
    for (gRsDocs.moveFirst(); !gRsDocs.eof(); gRsDocs.moveNext())
        if (campoDoc(gRsDocs, "TAG") == codigo) {
            gRsDocs.setValue(QStringLiteral("PRESENCIA"), adcPresen->value().toText().trimmed());
            gRsDocs.setValue(QStringLiteral("REFERENCIA"), adcRef->value().toText().trimmed());
            gRsDocs.update();
            break;
        }
    gRsDocs.updateBatch();
    gRsDocs.setFilter(QString());
    // Saved after the filter is dropped, so the recordset handed over shows the other items' rows
    // again.
    BatchFnc::GuardaArchivoDocs(gRsDocs);
}

// Checks the answers of all the items before anything is stored. A missing presence is reported
// ahead of a missing reference, and that ahead of an obligatory document answered gNo, whatever
// the row order. The first two messages name the last item found at fault, the third the first
// one.
bool frmBatch::VerificaDocs()
{
    return trapped(QStringLiteral("frmBatch.VerificaDocs"), [&] {
        // Returns false so that a check can report and leave in one statement. The pointer goes
        // back to normal first, because cmdOK_Click made it busy and returns at once on a false
        // result.
        const auto falla = [this](const QString &pTexto) {
            Screen::setMousePointer(Screen::MousePointer::Default);
            Dialogs::message(pTexto, StringTable::text(562), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            lstBody->setFocus();
            return false;
        };
        const auto faltan = [](const QString &pNartext) {
            return StringTable::text(587) + QStringLiteral(" - ") + StringTable::text(603) +
                   QStringLiteral(": ") + pNartext;
        };
        gRsDocs.setFilter(QString());
        QString sinPresencia, sinReferencia;
        for (gRsDocs.moveFirst(); !gRsDocs.eof(); gRsDocs.moveNext()) {
            const QString presencia = campoDoc(gRsDocs, "PRESENCIA").trimmed();
            if (presencia.isEmpty())
                sinPresencia = campoDoc(gRsDocs, "NARTEXT");
            else if (presencia == Constantes::gSi &&
                     campoDoc(gRsDocs, "REFERENCIA").trimmed().isEmpty())
                sinReferencia = campoDoc(gRsDocs, "NARTEXT");
        }
        if (!sinPresencia.isEmpty())
            return falla(faltan(sinPresencia));
        if (!sinReferencia.isEmpty())
            return falla(faltan(sinReferencia));
        for (gRsDocs.moveFirst(); !gRsDocs.eof(); gRsDocs.moveNext()) {
            const QString codigo = campoDoc(gRsDocs, "TAG");
            if (campoDoc(gRsDocs, "PRESENCIA").trimmed() == Constantes::gNo &&
                ItemDb::DocObligatorio(QuelobItem(codigo, campoDoc(gRsDocs, "RTAARA"), QString())))
                return falla(Catalogo::ObtieneTextoMensaje(2230) + QStringLiteral(" - ") + codigo +
                             QStringLiteral(" - ") + StringTable::text(603) + QStringLiteral(": ") +
                             campoDoc(gRsDocs, "NARTEXT"));
        }
        return true;
    });
}

// Stores each answer as a DVD row of the current declaration, in one transaction. An exception
// leaves before the commit, so the rows are committed together or not at all.
void frmBatch::GrabaDocs()
{
    CDataBase &db = Inicio::baseDeDatos();
    Transaction tx(db);
    gRsDocs.setFilter(QString());
    for (gRsDocs.moveFirst(); !gRsDocs.eof(); gRsDocs.moveNext()) {
        const QString nart = nartCuatro(nartDe(gRsDocs));
        const QString codigo = campoDoc(gRsDocs, "TAG").trimmed();
        const QString presencia = campoDoc(gRsDocs, "PRESENCIA").trimmed();
        // A document without reference is stored with an empty one, never a missing one.
        QString referencia = campoDoc(gRsDocs, "REFERENCIA").trimmed();
        if (referencia.isNull())
            referencia = QStringLiteral("");
        // The stage showed the document with the answer the item already stored, if any: that
        // row takes the new answer, so the item keeps one row of the document and any other
        // document it holds stays as it is.
        Recordset existentes;
        db.GetRs(QStringLiteral("SELECT LDVDREFDOC FROM DVD WHERE IDVD = ? AND NART = ? AND "
                                "CDVDDOC = ? ORDER BY LDVDREFDOC"),
                 {Constantes::gIddtActual, nart, codigo}, existentes);
        QString anterior;
        bool existe = false;
        for (; !existentes.eof(); existentes.moveNext()) {
            const QString ref = campoDoc(existentes, "LDVDREFDOC");
            // Picks the row to overwrite: the one that already has this reference, otherwise the
            // first by reference. With "A1" and "B2" stored, an answer "B2" updates the second
            // row, while "C3" turns "A1" into "C3".
            if (!existe || ref == referencia)
                anterior = ref;
            existe = true;
        }
        if (existe)
            db.Execute(QStringLiteral("UPDATE DVD SET CDVDPRSDOC = ?, LDVDREFDOC = ? WHERE "
                                      "IDVD = ? AND NART = ? AND CDVDDOC = ? AND LDVDREFDOC = ?"),
                       {presencia, referencia, Constantes::gIddtActual, nart, codigo, anterior});
        else
            db.Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, "
                                      "LDVDREFDOC) VALUES (?, ?, ?, ?, ?)"),
                       {Constantes::gIddtActual, nart, codigo, presencia, referencia});
    }
    tx.commit();
}

// Closes the stage in a set order: validate the fields, check every answer, store them, send each
// item, show the errors and check the totals. Storing comes before sending, and an item that fails
// to send does not undo what was stored nor stop the items after it.
void frmBatch::cmdOK_Click()
{
    Screen::setMousePointer(Screen::MousePointer::Busy);
    try {
        if (!UtilFnc::ValidaControles(this)) {
            Screen::setMousePointer(Screen::MousePointer::Default);
            return;
        }
        if (!VerificaDocs())
            return;
        GrabaDocs();
        bool enviado = false;
        QString anterior;
        gRsDocs.setFilter(QString());
        for (gRsDocs.moveFirst(); !gRsDocs.eof(); gRsDocs.moveNext()) {
            const QString nart = nartCuatro(nartDe(gRsDocs));
            // An item has a row per document but is sent once. Only the previous number is
            // compared, so the rows of an item must be adjacent: 0001, 0001, 0002 gives two sends.
            if (nart == anterior)
                continue;
            anterior = nart;
            // The stored settlement goes with the first item's mark, as in the run.
            QString errText = QStringLiteral("0");
            // Made anew for every item and before its send, so seen() speaks of that send alone
            // when the failure text is built.
            const MensajeSrv::UnknownOutcomeWatch incierto;
            if (!BatchFnc::EnviaItemServidor(nart, gIdRed, errText, !enviado))
                BCompartido::GrabaErrorLog(nart, QStringLiteral("Enviando Datos al Servidor"),
                                           QString(),
                                           BatchFnc::TextoEnvioFallido(errText, incierto.seen()));
            // Set after the first attempt whether or not it succeeded, so the settlement is asked
            // for with the first item only.
            enviado = true;
        }
        Screen::setMousePointer(Screen::MousePointer::Default);
        if (QFile::exists(Constantes::gArchivoBatchLog))
            MuestraErroresDocumentos();
        // The totals are checked only when gAraCall is there to supply them. The rate is parsed
        // from text, which gives the exact decimal 0.09 rather than a binary approximation.
        if (gAraCall)
            BatchFnc::ValidaTotalesFleteSeguro(gAraCall->MDDTFOB, gAraCall->MDDTFLE,
                                               gAraCall->MDdtAss,
                                               Decimal::parseDot(QStringLiteral("0.09")).value());
        Cierra();
    } catch (const std::exception &e) {
        Screen::setMousePointer(Screen::MousePointer::Default);
        muestraError(e);
    }
}
