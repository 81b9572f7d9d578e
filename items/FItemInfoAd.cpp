// Item form: the complementary-information tab, the item's rows of table CPL.
#include "FItem.h"

#include "BMainFields.h"
#include "BatchFncItem.h"
#include "BatchFncMercosur.h"
#include "BatchFncValida.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Decimal.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "EstadoDb.h"
#include "FItemEventos.h"
#include "FItemTabsDb.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"
#include "ZelSrvMascara.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The row's origin (ICPLDIF): "N" typed here, "D" and "S" from the tariff calculation; a
// stored row without one carries no tag.
QVariant origenFila(const QTreeWidgetItem *fila)
{
    // A row without origin gives an invalid QVariant, not an empty text; ValidaInfCpl relies on
    // that difference to skip it.
    return fila->data(0, Qt::UserRole);
}

// The value as the checks and the list take it: a number with "." as decimal point and no
// thousands marks, any other kind as it reads.
QString valorComoTexto(const Entrel *campo)
{
    const int mascara = campo->typeMask();
    const ::Value valor = campo->value();
    // An empty numeric field falls through to its text, so a blank stays blank and does not become
    // a zero. A value shown as 1.234,5 comes out as 1234.5.
    if ((mascara == 4 || mascara == 6 || mascara == 7) && !valor.isEmpty())
        return valor.toDecimal().toDotString();
    return campo->text();
}

QTreeWidgetItem *filaElegida(QTreeWidget *lista)
{
    // Gives null when nothing is selected, which callers must test, and the first row when several
    // are.
    const QList<QTreeWidgetItem *> elegidas = lista->selectedItems();
    return elegidas.isEmpty() ? nullptr : elegidas.first();
}

} // namespace

// To be called once for each form: a second call would connect every handler again, and one click
// on BInsertar would then insert twice.
void FItem::conectaInfoAd()
{
    using FItemEventos::conErrores;
    // Sorted only when the user clicks a column.
    LVInfAd->setSortingEnabled(false);
    AcCzcp->setUpperCase(true);
    AcMcpl->setUpperCase(true);
    // Header clicks are taken here: a clickable header would flip the order once more by
    // itself.
    QHeaderView *cabecera = LVInfAd->header();
    cabecera->setSectionsClickable(false);
    // Installed on the viewport because a header, like other Qt scroll areas, receives its mouse
    // events there.
    cabecera->viewport()->installEventFilter(new FItemEventos::Filtro(
        cabecera, QEvent::MouseButtonRelease, [this, cabecera](QEvent *e) {
            const auto *clic = static_cast<QMouseEvent *>(e);
            if (clic->button() != Qt::LeftButton)
                return;
            const int columna = cabecera->logicalIndexAt(clic->position().toPoint());
            // logicalIndexAt returns -1 for a release beyond the last column, which must not start
            // a sort.
            if (columna >= 0)
                FItemEventos::conErrores(this, [&] { LVInfAd_ColumnClick(columna); });
        }));
    connect(AcCzcp, &Entrel::ListRequest, this, [this](EntrelListRequest &pedido) {
        conErrores(this, [&] { AcCzcp_ListRequest(pedido); });
    });
    // The handler answers by writing to the reference, so the connection has to stay direct; a
    // queued one would answer after the field had already read the flag.
    connect(AcCzcp, &Entrel::CheckValue, this, [this](bool &rechazo) {
        conErrores(this, [&] { AcCzcp_CheckValue(rechazo); });
    });
    connect(AcMcpl, &Entrel::CheckValue, this, [this](bool &rechazo) {
        conErrores(this, [&] { AcMcpl_CheckValue(rechazo); });
    });
    FItemEventos::alEnfocar(AcCzcp->lineEdit(), [this] { AcCzcp_GotFocus(); });
    // Shares the handler of AcCzcp, which does no more than bring this tab to the front.
    FItemEventos::alEnfocar(AcMcpl->lineEdit(), [this] { AcCzcp_GotFocus(); });
    connect(BInsertar, &QPushButton::clicked, this,
            [this] { conErrores(this, [this] { BInsertar_Click(); }); });
    connect(BBaja, &QPushButton::clicked, this,
            [this] { conErrores(this, [this] { BBaja_Click(); }); });
    connect(LVInfAd, &QTreeWidget::itemDoubleClicked, this,
            [this] { conErrores(this, [this] { LVInfAd_DblClick(); }); });
    FItemEventos::alPresionarTecla(LVInfAd, [this](int tecla) {
        // Delete is passed as 46, the one code LVInfAd_KeyDown acts on; other keys arrive as 0 and
        // do nothing.
        conErrores(this, [&] { LVInfAd_KeyDown(tecla == Qt::Key_Delete ? 46 : 0, 0); });
    });
}

void FItem::AcCzcp_GotFocus()
{
    TInfo->setCurrentIndex(TabInfAdicional);
}

void FItem::AcCzcp_ListRequest(EntrelListRequest &request)
{
    QString fecha;
    const QString d = Inicio::baseDeDatos().DBDate(fecha);
    // A code is valid from its first day up to, but not including, its last: one whose DZCPFIN
    // equals the date is not listed. A single arg call fills both places of %1.
    request.sql = QStringLiteral("SELECT LZCPDESC, CZCP FROM ZCP WHERE IZCPIG = 'I' AND "
                                 "DZCPINI <= %1 AND DZCPFIN > %1 ORDER BY LZCPDESC")
                      .arg(d);
    // These positions count the columns of the SELECT, description 0 and code 1, so they and the
    // headings below must change along with it.
    request.codeColumn = 1;
    request.descColumn = 0;
    request.columns = {EntrelColumn{StringTable::text(159), 5000, 0, QString()},
                       EntrelColumn{StringTable::text(158), 3000, 0, QString()}};
    AcCzcp->setListConnection(Inicio::baseDeDatos().Connection());
}

// Prepares AcMcpl for the code just entered: its mask, length, list and use. Both refusals return
// before AcMcpl is touched, so a rejected code leaves the value field as it was.
void FItem::AcCzcp_CheckValue(bool &reject)
{
    const QString codigo = AcCzcp->text();
    QString tipo;
    qint32 tipoIngreso = 0;
    qint16 largo = 0;
    QString mascara;
    QString errText;
    if (!BatchFnc::ValidaCzcp(codigo, tipo, tipoIngreso, largo, mascara, errText)) {
        reject = true;
        return;
    }
    if (codigo == u"NRODOCEXPORT" && !BatchFnc::ValidaCzcpItem(codigo)) {
        reject = true;
        return;
    }
    // The old value goes before the mask changes, so text typed for another code is not read under
    // the new rules.
    AcMcpl->setText(QString());
    AcMcpl->setProp78(true);
    // Type 7 takes its format from the code's own mask; for the rest the type is itself the mask
    // number. Type 4 with length 8 gives mask 4 and at most 8 characters.
    if (tipoIngreso == 7) {
        BMain::FijaMascaraNumerica(AcMcpl, mascara);
        AcMcpl->setProp78(false);
        // The mask bounds the digits; a length left from an earlier code must not.
        AcMcpl->setMaxLength(0);
    } else {
        AcMcpl->setTypeMask(tipoIngreso);
        AcMcpl->setMaxLength(largo);
    }
    AcMcpl->setTag(tipo);
    AcMcpl->setIsTextOk(false);
    // The order of the tests matters: entry type 5 gives list 3 even when the code's type is B; B
    // alone gives 1, anything else 0.
    AcMcpl->setTypeOfList(tipoIngreso == 5 ? 3 : tipo == u"B" ? 1 : 0);
    AcMcpl->setTypeUse(Entrel::UseOptional);
}

void FItem::AcMcpl_CheckValue(bool &reject)
{
    bool correcto = false;
    // Checks the same text that BInsertar_Click will put in the list, so a number is not accepted
    // in one form and stored in another.
    QString valor = valorComoTexto(AcMcpl);
    QString errText;
    // Refuses in two cases: when the check itself fails, and when it runs but finds the value
    // incorrect.
    if (!ZelSrv::ValidaMascaraZCP(correcto, AcCzcp->text(), valor, errText) || !correcto)
        reject = true;
}

void FItem::BInsertar_Click()
{
    const QString codigo = AcCzcp->text();
    if (codigo.isEmpty() || AcMcpl->text().isEmpty()) {
        Dialogs::message(StringTable::text(757), StringTable::text(560),
                         Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok, this);
        AcCzcp->SetFocus();
        return;
    }
    QTreeWidgetItem *fila = nullptr;
    // The list holds one row per code entered here: a repeated code leads to its existing row,
    // which is overwritten only if the user agrees. Answering no keeps the row, but the entry
    // fields are emptied all the same.
    const QList<QTreeWidgetItem *> iguales = LVInfAd->findItems(codigo, Qt::MatchExactly, 0);
    bool escribe = true;
    if (iguales.isEmpty()) {
        fila = new QTreeWidgetItem({codigo});
        LVInfAd->addTopLevelItem(fila);
    } else {
        fila = iguales.first();
        escribe = Dialogs::message(StringTable::text(844), StringTable::text(100),
                                   Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                                   this) == Dialogs::Answer::Yes;
    }
    if (escribe) {
        // Numbers go in with "." as decimal point, as the store and the tariff calculation
        // read them.
        fila->setText(1, valorComoTexto(AcMcpl));
        // An overwritten row becomes the user's own whatever it was. One that came with S, which
        // ValidaInfCpl skips, is checked from now on.
        fila->setData(0, Qt::UserRole, QStringLiteral("N"));
    }
    AcCzcp->setText(QString());
    AcMcpl->setText(QString());
    BatchFnc::MarcaItemModificado(true);
    AcCzcp->SetFocus();
}

void FItem::BBaja_Click()
{
    QTreeWidgetItem *fila = filaElegida(LVInfAd);
    if (!fila)
        return;
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    delete fila;
    if (gModo != 2)
        BatchFnc::MarcaItemModificado(true);
}

void FItem::LVInfAd_ColumnClick(int column)
{
    // OrdenaListView is given columns counted from 1 and Qt counts from 0: a click on the value
    // column arrives as 1 and is passed as 2.
    UtilFnc::OrdenaListView(LVInfAd, qint16(column + 1));
    // Sorting makes the header clickable again; its clicks stay ours.
    LVInfAd->header()->setSectionsClickable(false);
}

void FItem::LVInfAd_DblClick()
{
    QTreeWidgetItem *fila = filaElegida(LVInfAd);
    // The tooltip is the message ValidaInfCpl leaves on a row that failed; a row without one has
    // nothing to show.
    if (!fila || fila->toolTip(0).isEmpty())
        return;
    Dialogs::message(fila->toolTip(0), QString(), Dialogs::Icon::Information,
                     Dialogs::Buttons::Ok, this);
}

void FItem::LVInfAd_KeyDown(qint16 keyCode, qint16 shift)
{
    Q_UNUSED(shift);
    if (keyCode == 46)
        BBaja_Click();
}

void FItem::CargaInfoAd()
{
    Recordset rs;
    // Returns before the list is cleared, so when the read gives false the rows already shown
    // stay.
    if (!FItemTabsDb::LeeInfoAd(Constantes::gIddtActual, gAraCall->Nart, rs))
        return;
    LVInfAd->clear();
    for (; !rs.eof(); rs.moveNext()) {
        auto *fila = new QTreeWidgetItem(
            {UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CCPL"))),
             UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("MCPL")))});
        const ::Value origen = rs.value(QStringLiteral("ICPLDIF"));
        // A null origin must leave the role unset; storing an empty text would make the QVariant
        // valid, and ValidaInfCpl would then check the row.
        if (!origen.isNull())
            fila->setData(0, Qt::UserRole, origen.toText());
        LVInfAd->addTopLevelItem(fila);
    }
}

// Checks the rows again with the tests used on entry and stops at the first that fails, which it
// marks and brings into view. True also covers an empty list.
bool FItem::ValidaInfCpl()
{
    QString mensaje = QStringLiteral("-1");
    QTreeWidgetItem *fallida = nullptr;
    for (int i = 0; i < LVInfAd->topLevelItemCount() && !fallida; ++i) {
        QTreeWidgetItem *fila = LVInfAd->topLevelItem(i);
        const QVariant origen = origenFila(fila);
        // Value suffixes are the tariff calculation's; a row without origin is skipped too.
        if (!origen.isValid() || origen.toString() == u"S")
            continue;
        const QString codigo = fila->text(0);
        QString tipo, mascara;
        qint32 tipoIngreso = 0;
        qint16 largo = 0;
        if (!BatchFnc::ValidaCzcp(codigo, tipo, tipoIngreso, largo, mascara, mensaje)) {
            // Here the failed check leaves a message number, which is turned into its text; the
            // mask check further down leaves text that is used directly.
            mensaje = Catalogo::ObtieneMensaje(mensaje.toInt());
            fallida = fila;
            break;
        }
        bool correcto = false;
        // A copy, so whatever the check does to it does not reach the row.
        QString valor = fila->text(1);
        if (!ZelSrv::ValidaMascaraZCP(correcto, codigo, valor, mensaje) || !correcto)
            fallida = fila;
    }
    if (!fallida)
        return true;
    const QString aviso = fallida->text(0) + QStringLiteral(" - ") + mensaje;
    Dialogs::message(aviso, windowTitle(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    LVInfAd->clearSelection();
    LVInfAd->setCurrentItem(fallida);
    fallida->setSelected(true);
    QFont negrita = fallida->font(0);
    negrita.setBold(true);
    for (int c = 0; c < LVInfAd->columnCount(); ++c) {
        // LVInfAd_DblClick shows this text again, so the reason can still be read after the
        // message box is closed.
        fallida->setToolTip(c, aviso);
        fallida->setFont(c, negrita);
    }
    LVInfAd->scrollToItem(fallida);
    TInfo->setCurrentIndex(TabInfAdicional);
    return false;
}

// Searches the rows on screen, not the database, so values not yet stored count. An empty result
// means either no such row or a row without a value.
QString FItem::BuscaOPT()
{
    const QList<QTreeWidgetItem *> filas =
        LVInfAd->findItems(QStringLiteral("CERTOPC"), Qt::MatchExactly, 0);
    return filas.isEmpty() ? QString() : filas.first()->text(1);
}

bool FItem::EsTipoNumero(const QString &code)
{
    Recordset rs;
    QString fecha;
    // The type column is read only if a row was found, so an unknown code counts as not numeric.
    return Inicio::baseDeDatos().ValidaRef(QStringLiteral("ZCP"), QStringLiteral("CZCP"), code,
                                           fecha, QStringLiteral("DZCPINI"),
                                           QStringLiteral("DZCPFIN"), rs) &&
           UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CZCPTYP"))) == u"N";
}

// The item's own certificate number decides if there is one, and the declaration's is then not
// looked at. True means valid or nothing to check; false comes after a message, also when an
// exception ended the check.
bool FItem::ValidarInfComplMercosur(const QString &nart)
{
    try {
        const QString iddt = Constantes::gIddtActual;
        const QString pais = AcCartpayprc->value().toText();
        auto rechaza = [&](const QString &mensaje) {
            Dialogs::message(mensaje, QString(), Dialogs::Icon::None, Dialogs::Buttons::Ok,
                             this);
            // Runs for both kinds of refusal, before the method returns false: the item loses its
            // valid state and the gross-income data is invalidated with it.
            BCompartido::ActualizaEstadoItem(iddt, nart, false);
            BCompartido::InvalidaIngBrutos(iddt);
            Constantes::gPacOri = QStringLiteral("N");
        };
        QString mensaje;
        const QList<QTreeWidgetItem *> propias =
            LVInfAd->findItems(QStringLiteral("NRODOCEXPORT"), Qt::MatchExactly, 0);
        if (!propias.isEmpty()) {
            if (BatchFnc::ValidaCertOrigenMercosur(propias.first()->text(1), pais, mensaje))
                return true;
            rechaza(mensaje);
            return false;
        }
        Recordset rs;
        if (!FItemTabsDb::LeeDatoCabecera(iddt, QStringLiteral("NRODOCEXPORT"), rs))
            return true;
        if (BatchFnc::ValidaCertOrigenMercosur(
                UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("MCPL"))), pais, mensaje))
            return true;
        rechaza(mensaje);
        // Only a number taken from the header invalidates the whole declaration; a bad one in the
        // item's own row stops at the item.
        FItemTabsDb::EstadoDeclaracion(iddt, Constantes::gInvalido);
        return false;
    } catch (const std::exception &e) {
        Dialogs::message(ErrorTexto::descripcion(e), windowTitle(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        return false;
    }
}
