// The post-shipment PAC/ROM certification form.
#include "FPostPac.h"

#include "AnchoSegunFuente.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "PacRomSrv.h"
#include "PostPacDb.h"
#include "Recordset.h"
#include "Reloj.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString TituloErrores = QStringLiteral("Errores Zel Velna");

// Pads a numeric item number to four digits so that rows, fields and database items compare equal
// as plain text: " 7 " gives "0007". Text that is not a number, the empty one included, comes back
// only trimmed.
QString itemPost4(const QString &texto)
{
    bool numero = false;
    const int n = texto.trimmed().toInt(&numero);
    return numero ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) : texto.trimmed();
}

// A quantity as the list holds it (plain "1234,5" or masked "1.234,50"), counted with two
// decimals as the mask shows it.
Decimal cantidadDeLista(const QString &texto)
{
    return Catalogo::ConvierteDecimal(Catalogo::ConvierteDecimal(texto).format(2));
}

} // namespace

FPostPac::FPostPac(const QString &pIddt, QWidget *parent) : QDialog(parent), m_iddt(pIddt)
{
    // The object names repeat the member names, so each widget can be found by name from outside.
    setObjectName(QStringLiteral("FPostPac"));
    UtilFnc::TamanoFijo(this);
    setWindowTitle(QStringLiteral("Certificacion PAC/ROM"));
    auto *raiz = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The member pointer is taken by reference, so the call both creates the field and sets the
    // member. Rows appear in the form in the order of the calls.
    const auto campo = [&](Entrel *&e, const char *nombre, const char *rotulo) {
        e = new Entrel(this);
        e->setObjectName(QString::fromLatin1(nombre));
        // A data-entry field takes capitals; none of these has a list, so none shows a button.
        e->setUpperCase(true);
        auto *l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setBuddy(e);
        form->addRow(l, e);
    };
    campo(AcNartextPac, "AcNartextPac", "Item Destinacion");
    campo(acDest, "acDest", "Destinacion PAC/ROM");
    campo(AcItem, "AcItem", "Item PAC/ROM");
    campo(AcPais, "AcPais", "Pais PAC/ROM");
    campo(AcUEst, "AcUEst", "Unidad Estadistica");
    campo(AcCEst, "AcCEst", "Cant.Estadistica");
    raiz->addLayout(form);

    LstPAC = new QTreeWidget(this);
    LstPAC->setObjectName(QStringLiteral("LstPAC"));
    LstPAC->setRootIsDecorated(false);
    LstPAC->setSelectionMode(QAbstractItemView::SingleSelection);
    LstPAC->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Destinacion PAC/ROM"),
                             QStringLiteral("Item PAC/ROM"), QStringLiteral("Pais PAC/ROM"),
                             QStringLiteral("Unidad Estadistica PAC/ROM"),
                             QStringLiteral("Cantidad Estadistica PAC/ROM")});
    // Every header and line whole; the last column is the statistical quantity the broker
    // changes: it never hides.
    AnchoSegunFuente::columnas(LstPAC);
    AnchoSegunFuente::listaEntera(LstPAC);
    raiz->addWidget(LstPAC);

    auto *botones = new QHBoxLayout;
    aceptarPAC = new QPushButton(QStringLiteral("&Insertar"), this);
    aceptarPAC->setObjectName(QStringLiteral("aceptarPAC"));
    AceptarForm = new QPushButton(QStringLiteral("&Aceptar"), this);
    AceptarForm->setObjectName(QStringLiteral("AceptarForm"));
    CancelarForm = new QPushButton(QStringLiteral("&Cancelar"), this);
    CancelarForm->setObjectName(QStringLiteral("CancelarForm"));
    for (QPushButton *b : {aceptarPAC, AceptarForm, CancelarForm}) {
        // In a QDialog a push button is auto-default unless told otherwise, and Enter in a field
        // would then press one of these.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    raiz->addLayout(botones);

    // itemActivated also fires for the platform's activation key, so a line can be taken out
    // without the mouse.
    connect(LstPAC, &QTreeWidget::itemActivated, this, [this] { LstPAC_DblClick(); });
    connect(aceptarPAC, &QPushButton::clicked, this, [this] { aceptarPAC_Click(); });
    connect(AceptarForm, &QPushButton::clicked, this, [this] { AceptarForm_Click(); });
    connect(CancelarForm, &QPushButton::clicked, this, [this] { CancelarForm_Click(); });
    // Must stay last: it sets up the fields and fills the list, so all widgets have to exist by
    // now.
    Form_Load();
}

// Runs once, from the constructor. Masks and lengths are set before CargarDCM, and campos(3)
// leaves the six fields in the state they keep until a line is taken out.
void FPostPac::Form_Load()
{
    gOkPostPac = false;
    aceptarPAC->setEnabled(true);
    AcNartextPac->setTypeMask(1);
    AcNartextPac->setNIntegers(4);
    for (auto [e, largo] : {std::pair{acDest, 16}, {AcItem, 18}}) {
        e->setTypeMask(0);
        e->setMaxLength(largo);
    }
    AcPais->setTypeMask(1);
    AcPais->setNIntegers(3);
    AcUEst->setTypeMask(1);
    AcUEst->setNIntegers(2);
    AcCEst->setTypeMask(4);
    AcCEst->setNIntegers(14);
    AcCEst->setNDecimals(2);
    // A minus sign can be typed here; aceptarPAC_Click is what refuses a negative quantity, with
    // its own message.
    AcCEst->setNegative(true);
    AcCEst->setMaxLength(21);
    CargarDCM(m_iddt);
    campos(3);
}

// Gives all six fields the same type use, so a field that needs another one has to receive it
// after this call.
void FPostPac::campos(int pTypeUse)
{
    for (Entrel *e : {AcNartextPac, acDest, AcItem, AcPais, AcUEst, AcCEst})
        e->setTypeUse(pTypeUse);
}

// Blocks in exec() until AceptarForm_Click or CancelarForm_Click calls done(). The list is not
// read again here: it holds what CargarDCM or the previous showing left.
void FPostPac::InitForm()
{
    if (LstPAC->topLevelItemCount() > 0 && !LstPAC->currentItem())
        LstPAC->setCurrentItem(LstPAC->topLevelItem(0));
    LstPAC->setFocus();
    exec();
}

// Replaces the whole list. The column order set here (item, destination, destination item,
// country, unit, quantity) is the one LstPAC_DblClick, AceptarForm_Click and GrabarDCM rely on by
// index.
void FPostPac::CargarDCM(const QString &pIddt)
{
    try {
        LstPAC->clear();
        Recordset rs;
        // The list is already cleared, so a declaration without lines shows an empty one.
        if (!PostPacDb::LeeLineas(pIddt, rs))
            return;
        const auto texto = [&](const char *c) {
            return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(c)));
        };
        for (; !rs.eof(); rs.moveNext()) {
            // A null quantity becomes an empty cell, which keeps it apart from a declared zero.
            const Value cantidad = rs.value(QStringLiteral("QDCMUNTEST"));
            new QTreeWidgetItem(
                LstPAC, {itemPost4(texto("NARTEXT")), texto("CIDCM"), texto("CDCMNART"),
                         texto("CDCMPAYPAC"), texto("CDCMUNTEST"),
                         cantidad.isNull() ? QString()
                                           : UtilFnc::LeeCampoDecimal(cantidad).toLocaleString()});
        }
    } catch (...) {
        rethrowWithSource(QStringLiteral("FPostPac.CargarDCM"));
    }
}

// Moves the selected row from the list to the fields. From then on only the fields hold it, until
// aceptarPAC_Click puts it back; the totals of AceptarForm_Click count list rows alone. With 100
// declared and rows of 60 and 40, taking out the 40 leaves 60 and "Aceptar" refuses. The texts are
// copied before the row is deleted, and the deletion runs backwards so the remaining indexes stay
// valid.
void FPostPac::LstPAC_DblClick()
{
    const QList<QTreeWidgetItem *> elegidas = LstPAC->selectedItems();
    if (elegidas.isEmpty())
        return;
    QTreeWidgetItem *fila = elegidas.first();
    AcNartextPac->setText(fila->text(0));
    acDest->setText(fila->text(1));
    AcItem->setText(fila->text(2));
    AcPais->setText(fila->text(3));
    AcUEst->setText(fila->text(4));
    AcCEst->setText(fila->text(5));
    // Taken as they stand now: removing one row moves the current row, which selects it.
    for (int i = LstPAC->topLevelItemCount() - 1; i >= 0; --i)
        if (elegidas.contains(LstPAC->topLevelItem(i)))
            delete LstPAC->takeTopLevelItem(i);
    // The order matters: campos(3) covers all six fields, so the quantity gets its own type use
    // afterwards.
    campos(3);
    AcCEst->setTypeUse(2);
    AcCEst->SetFocus();
}

// Checks the quantity, then the item's mark and the server, and only then adds the row. Each
// refusal returns before anything is changed, so the fields keep what was typed and can be
// corrected.
void FPostPac::aceptarPAC_Click()
{
    // An empty quantity is refused although zero is allowed: goods not shipped need a written 0.
    if (AcCEst->text().trimmed().isEmpty()) {
        Catalogo::MuestraError(2002);
        return;
    }
    const Decimal cantidad = Catalogo::ConvierteDecimal(AcCEst->text());
    if (cantidad.sign() < 0) {
        Dialogs::message(QStringLiteral("La cantidad estadistica debe ser mayor a cero o igual a "
                                        "cero para los no embarcados"),
                         TituloErrores, Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        return;
    }
    // The padded number goes into the row because AceptarForm_Click matches rows to items by exact
    // text: "7" would never equal "0007".
    const QString item = itemPost4(AcNartextPac->text());
    if (!ControlesPACPost(item))
        return;
    auto *fila = new QTreeWidgetItem(LstPAC, {item, acDest->text(), AcItem->text(),
                                              AcPais->text(), AcUEst->text(), cantidad.format(2)});
    LstPAC->setCurrentItem(fila);
    // Cleared only now, since the new row has just copied their texts.
    for (Entrel *e : {AcNartextPac, acDest, AcItem, AcPais, AcUEst, AcCEst})
        e->setText(QString());
    campos(3);
    LstPAC->setFocus();
}

// Only an item with an active mark goes to the server; without one the line is accepted with no
// query.
bool FPostPac::ControlesPACPost(const QString &pItem)
{
    Reloj reloj;
    const QString marca = PostPacDb::MarcaActiva(m_iddt, pItem);
    if (marca.isEmpty())
        return true;
    // Paused before SrvSdPacPost, which starts its own clock and may open a message.
    reloj.pausa();
    return SrvSdPacPost(marca);
}

// Builds the query from the fields, because the line is not in the list at this point. Returns
// true only when there is a reply and it gives no reason for refusal.
bool FPostPac::SrvSdPacPost(const QString &pMarca)
{
    PacRomSrv::LineaPac linea;
    linea.item = itemPost4(AcNartextPac->text());
    linea.destino = acDest->text();
    linea.itemDestino = AcItem->text();
    linea.pais = AcPais->text();
    linea.unidad = AcUEst->text();
    linea.cantidad = Catalogo::ConvierteDecimal(AcCEst->text());
    // Declared outside the block so the reply outlives the clock, which ends with the block,
    // before any message is shown.
    std::optional<PacRomSrv::Respuesta> r;
    {
        Reloj reloj;
        r = PacRomSrv::Consulta(m_iddt, linea, pMarca, m_iddt.left(16));
    }
    // No reply means the line is not accepted; no message is shown from here.
    if (!r)
        return false;
    // Holds the reason for refusal; left empty, the line is accepted.
    QString texto;
    // Tested before the general failure, so this code gets a text naming the item and destination.
    if (r->codigo.trimmed() == u"NODSP") {
        texto = QStringLiteral("Las cantidades estadisticas superan lo disponible(Item:") +
                AcItem->text() + QStringLiteral(" Destinacion:") + acDest->text() +
                QStringLiteral(")");
    } else if (r->fallida()) {
        // A reply that failed says nothing of the line: it is refused with the server's text,
        // as the certification window does.
        texto = PacRomSrv::Rechazo(r.value(), linea, PacRomSrv::ControlImportador());
        // With no text for the failure the bare code is used, since an empty text would count as
        // acceptance below.
        if (texto.isEmpty())
            texto = r->codigo;
    }
    if (texto.isEmpty())
        return true;
    Dialogs::message(texto, TituloErrores, Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    return false;
}

// Adds up the list rows of each item and compares the total with the declared quantity. The first
// difference stops everything before any write and leaves the form open.
void FPostPac::AceptarForm_Click()
{
    gOkPostPac = false;
    try {
        Reloj reloj;
        Recordset rs;
        if (PostPacDb::LeeCantidades(m_iddt, rs)) {
            for (; !rs.eof(); rs.moveNext()) {
                const QString item = itemPost4(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NARTEXT"))));
                const Value declarada = rs.value(QStringLiteral("QARTUNTEST"));
                // An item with no declared quantity has nothing to compare with, so its rows are
                // not checked.
                if (declarada.isNull())
                    continue;
                // Starts again for each item. For a declared 150, rows of 100 and 50 pass, while
                // 100 and 49,99 are refused: the comparison has no tolerance.
                Decimal suma;
                for (int i = 0; i < LstPAC->topLevelItemCount(); ++i)
                    if (LstPAC->topLevelItem(i)->text(0) == item)
                        suma = suma + cantidadDeLista(LstPAC->topLevelItem(i)->text(5));
                if (UtilFnc::LeeCampoDecimal(declarada) != suma) {
                    reloj.pausa();
                    Dialogs::message(QStringLiteral("Solapa 'Certificado PAC/ROM'. Error en las "
                                                    "cantidades estadisticas para el Item:") +
                                         item,
                                     QStringLiteral("SISTEMA INFORMATICO VELNA"),
                                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
                    return;
                }
            }
        }
        // Inside the try, so a failed write is shown, the form stays open and gOkPostPac remains
        // false.
        GrabarDCM();
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         TituloErrores, Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        return;
    }
    // Set only after the write has returned; the caller reads it once InitForm ends.
    gOkPostPac = true;
    hide();
    done(QDialog::Accepted);
}

// Also reached through reject(), which covers Escape and the window's close button. It must end
// with done(): calling reject() here would come straight back to this method.
void FPostPac::CancelarForm_Click()
{
    gOkPostPac = false;
    hide();
    done(QDialog::Rejected);
}

// Sends the whole list in a single call, in the order shown, with item numbers padded and
// quantities turned from text into Decimal.
void FPostPac::GrabarDCM()
{
    try {
        QList<PostPacDb::Linea> lineas;
        for (int i = 0; i < LstPAC->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = LstPAC->topLevelItem(i);
            lineas.append({itemPost4(f->text(0)), f->text(1), f->text(2), f->text(3), f->text(4),
                           Catalogo::ConvierteDecimal(f->text(5))});
        }
        PostPacDb::GrabaLineas(m_iddt, lineas);
    } catch (...) {
        rethrowWithSource(QStringLiteral("FPostPac.GrabarDCM"));
    }
}
