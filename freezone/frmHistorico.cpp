// The free-zone history query: the referenced goods item and its linked declarations.
#include "frmHistorico.h"

#include "AnchoSegunFuente.h"
#include "CatalogoMensajes.h"
#include "Decimal.h"
#include "Entrel.h"
#include "FormasZF.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelSrv.h"
#include "ZonaFranca.h"
#include "ZonaFrancaVentanas.h"
#include "frmPosiCuit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace FormasZF;

namespace {

// A quantity of the reply ("." as decimal point) as "#,##0"; shown as received when it is no
// number.
QString cantidadEntera(const QString &texto)
{
    // Rounding to no decimals comes before the formatting, so "1234.6" is shown as 1,235 and not
    // cut to 1,234.
    const auto d = Decimal::parseDot(texto);
    return d ? d->rounded(0).format(0) : texto;
}

} // namespace

// Builds criteria, result and buttons from top to bottom, then the tab order and the signals.
// Labels and buttons created without a caption get theirs from InitCarteles at the end.
frmHistorico::frmHistorico(QWidget *parent) : QDialog(parent)
{
    ventanaFija(this, "frmHistorico", QStringLiteral("Historico de Destinaciones"));

    fraSFcri = marco(this, "fraSFcri");
    LAdestinacion = rotulo(fraSFcri, "LAdestinacion");
    adECdest = campo(fraSFcri, "adECdest");
    adECdest->setUpperCase(true);
    adECdest->setButtonVisible(true);
    adECdest->setTypeOfList(Entrel::ListSearch);
    AnchoSegunFuente::campo(adECdest, QString(17, u'W'));
    LApos = rotulo(fraSFcri, "LApos");
    adECpos = campo(fraSFcri, "adECpos");
    adECpos->setUpperCase(true);
    adECpos->setMaxLength(17);
    adECpos->setButtonVisible(true);
    adECpos->setTypeOfList(Entrel::ListSearch);
    AnchoSegunFuente::campo(adECpos, QStringLiteral("9999.99.99.999WW"));
    LAdestinacion->setBuddy(adECdest);
    LApos->setBuddy(adECpos);
    BConzfAceptar = boton(fraSFcri, "BConzfAceptar", QString());
    auto *cri = new QGridLayout(fraSFcri);
    cri->addWidget(LAdestinacion, 0, 0);
    cri->addWidget(adECdest, 0, 1);
    cri->addWidget(LApos, 1, 0);
    cri->addWidget(adECpos, 1, 1);
    cri->addWidget(BConzfAceptar, 1, 2);
    // Column 3 holds no widget and takes the spare width, so the fields and the button stay packed
    // at the left.
    cri->setColumnStretch(3, 1);

    adSFgeneral = marco(this, "adSFgeneral");
    adSFitem = marco(adSFgeneral, "adSFitem");
    QWidget *it = adSFitem;
    LAnumItem = rotulo(it, "LAnumItem");
    LAfecha = rotulo(it, "LAfecha");
    LAdepo = rotulo(it, "LAdepo");
    LApropietario = rotulo(it, "LApropietario");
    LAunidad = rotulo(it, "LAunidad");
    LAcdeclar = rotulo(it, "LAcdeclar");
    LAmonto = rotulo(it, "LAmonto");
    LAsaldo = rotulo(it, "LAsaldo");
    LAestado = rotulo(it, "LAestado");
    laitemdesc = valor(it, "laitemdesc", 4);
    lafechadesc = valor(it, "lafechadesc", 9);
    LAdepdesc = valor(it, "LAdepdesc", 5);
    LAcuitdesc = valor(it, "LAcuitdesc", 11);
    LAunidesc = valor(it, "LAunidesc", 5);
    LAcantdesc = valor(it, "LAcantdesc", 9, true);
    LAmondesc = valor(it, "LAmondesc", 9, true);
    LAsaldesc = valor(it, "LAsaldesc", 9, true);
    LAetadesc = valor(it, "LAetadesc", 6);
    auto *items = new QGridLayout(it);
    // The position in this list is the grid column: each caption goes in row 0 with its value
    // below it in row 1.
    const QList<std::pair<QLabel *, QLabel *>> pares{
        {LAnumItem, laitemdesc},     {LAfecha, lafechadesc}, {LAdepo, LAdepdesc},
        {LApropietario, LAcuitdesc}, {LAunidad, LAunidesc},  {LAcdeclar, LAcantdesc},
        {LAmonto, LAmondesc},        {LAsaldo, LAsaldesc},   {LAestado, LAetadesc}};
    for (int i = 0; i < pares.size(); ++i) {
        items->addWidget(pares[i].first, 0, i);
        items->addWidget(pares[i].second, 1, i);
        // Values that were created right-aligned keep that alignment; the others are centred under
        // their caption.
        if (!pares[i].second->alignment().testFlag(Qt::AlignRight))
            pares[i].second->setAlignment(Qt::AlignCenter);
    }
    STdest = new QTabWidget(adSFgeneral);
    STdest->setObjectName(QStringLiteral("STdest"));
    // CargaHistorico fills both lists by position, so a change of headers needs the same change
    // there. This list has no date column and LVDev has one, which shifts its later columns by
    // one.
    LVPre = lista(STdest, "LVPre",
                  {QStringLiteral("Destinación"), QStringLiteral("DEP"), QStringLiteral("CUIT"),
                   QStringLiteral("Pos. Arancelaria"), QStringLiteral("Unid."),
                   QStringLiteral("Cantidad"), QStringLiteral("Estado")});
    LVDev = lista(STdest, "LVDev",
                  {QStringLiteral("Destinación"), QStringLiteral("Fecha"), QStringLiteral("DEP"),
                   QStringLiteral("CUIT"), QStringLiteral("Pos.Arancelaria"),
                   QStringLiteral("Unid."), QStringLiteral("Cantidad"), QStringLiteral("Estado")});
    AnchoSegunFuente::muestras(LVPre, {Muestra::Declaracion, Muestra::Deposito, Muestra::Cuit,
                                       Muestra::Posicion, Muestra::Unidad, Muestra::Cantidad,
                                       Muestra::Estado});
    AnchoSegunFuente::muestras(LVDev, {Muestra::Declaracion, Muestra::Fecha, Muestra::Deposito,
                                       Muestra::Cuit, Muestra::Posicion, Muestra::Unidad,
                                       Muestra::Cantidad, Muestra::Estado});
    STdest->addTab(LVPre, QStringLiteral("Declaraciones Precedentes  "));
    STdest->addTab(LVDev, QStringLiteral("Declaraciones Derivadas  "));
    STdest->setMinimumWidth(fontMetrics().horizontalAdvance(QString(90, u'X')));
    auto *general = new QVBoxLayout(adSFgeneral);
    general->addWidget(adSFitem);
    general->addWidget(STdest, 1);

    BConzfRecomenzar = boton(this, "BConzfRecomenzar", QString());
    BConzfSalir = boton(this, "BConzfSalir", QStringLiteral("&Salir"));
    // Restarting or leaving must work even while a criterion is blank or wrong, so these two
    // buttons are exempt from the field checks.
    Entrel::setCausesValidation(BConzfRecomenzar, false);
    Entrel::setCausesValidation(BConzfSalir, false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BConzfRecomenzar);
    botones->addWidget(BConzfSalir);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(fraSFcri);
    todo->addWidget(adSFgeneral, 1);
    // Keeps the criteria together at the top while the result is hidden.
    todo->addStretch();
    todo->addLayout(botones);
    // Each call puts its second widget right after its first, so the calls have to run as a chain,
    // in the order wanted.
    setTabOrder(adECdest, adECpos);
    setTabOrder(adECpos, BConzfAceptar);
    setTabOrder(BConzfAceptar, STdest);
    setTabOrder(STdest, BConzfRecomenzar);
    setTabOrder(BConzfRecomenzar, BConzfSalir);

    // CheckValue hands over its verdict by reference, so the slot has to run directly within the
    // emit; a queued connection could not return it.
    connect(adECdest, &Entrel::CheckValue, this, &frmHistorico::adECdest_CheckValue);
    connect(adECdest, &Entrel::ButtonClick, this,
            [this] { ZonaFranca::EligeDeclaracion(adECdest); });
    connect(adECpos, &Entrel::CheckValue, this, &frmHistorico::adECpos_CheckValue);
    connect(adECpos, &Entrel::ButtonClick, this, [this] { ZonaFranca::EligePosicion(adECpos); });
    connect(BConzfAceptar, &QPushButton::clicked, this, &frmHistorico::BConzfAceptar_Click);
    connect(BConzfRecomenzar, &QPushButton::clicked, this, &frmHistorico::BConzfRecomenzar_Click);
    connect(BConzfSalir, &QPushButton::clicked, this, &frmHistorico::BConzfSalir_Click);

    // Comes last because it writes to widgets created all through the constructor.
    InitCarteles();
}

frmHistorico::~frmHistorico() = default;

// Sets the starting state of criteria, buttons and captions. It runs from the constructor and
// again from BConzfRecomenzar_Click, so it must stay repeatable. It does not touch the visibility
// of the result frame.
void frmHistorico::InitCarteles()
{
    adECdest->setTypeUse(Entrel::UseMandatory);
    adECpos->setTypeUse(Entrel::UseMandatory);
    BConzfSalir->setEnabled(true);
    BConzfRecomenzar->setText(StringTable::text(549));
    BConzfRecomenzar->setEnabled(false);
    BConzfAceptar->setText(StringTable::text(12));
    BConzfAceptar->setEnabled(true);
    adSFitem->setTitle(StringTable::text(852));
    LAdestinacion->setText(StringTable::text(113));
    LApos->setText(StringTable::text(604));
    LAnumItem->setText(StringTable::text(615));
    LAfecha->setText(StringTable::text(302));
    LAdepo->setText(StringTable::text(188));
    LApropietario->setText(StringTable::text(853));
    LAunidad->setText(StringTable::text(854));
    LAcdeclar->setText(StringTable::text(855));
    LAmonto->setText(StringTable::text(856));
    LAsaldo->setText(StringTable::text(857));
    LAestado->setText(StringTable::text(211));
}

// The field's verdict is the negated result of the check; this handler shows no message of its
// own.
void frmHistorico::adECdest_CheckValue(bool &reject)
{
    reject = !ZonaFranca::ValidaDestinacionZF(adECdest->text(), 2);
}

// VerifPosicion reports the number of its message through the second argument, which is used only
// when the position is refused.
void frmHistorico::adECpos_CheckValue(bool &reject)
{
    int mensaje = 0;
    reject = !ZonaFranca::VerifPosicion(adECpos->text(), mensaje);
    if (reject)
        Catalogo::MuestraError(mensaje);
}

// Runs the query in two steps: CargaItems settles which goods item is meant, then CargaHistorico
// loads its linked declarations. The result is revealed only when both succeed; otherwise the
// criteria stay open for another try.
void frmHistorico::BConzfAceptar_Click()
{
    if (!UtilFnc::ValidaControles(this))
        return;
    // Created after the validation, so messages raised by the field checks do not appear under the
    // hourglass.
    Reloj reloj;
    BConzfAceptar->setEnabled(false);
    try {
        int itemOculto = 0;
        int itemTexto = 0;
        // The && matters: the item numbers are valid only after CargaItems returns true, and the
        // history must not be asked without them.
        if (CargaItems(itemOculto, itemTexto) && CargaHistorico(itemOculto, itemTexto)) {
            STdest->setCurrentIndex(0);
            // BConzfAceptar lies inside this frame, so it cannot be used again until
            // BConzfRecomenzar_Click enables the frame, whatever its own enabled flag says.
            fraSFcri->setEnabled(false);
            adSFgeneral->setVisible(true);
            // Must come before the setFocus below, since a disabled widget does not accept the
            // focus.
            adSFgeneral->setEnabled(true);
            LVPre->setFocus();
            BConzfRecomenzar->setEnabled(true);
        }
        BConzfAceptar->setEnabled(true);
    } catch (const std::exception &e) {
        reloj.pausa();
        ZonaFranca::MuestraErrorEjecucion(e, this);
    }
}

// Asks for the goods items that match declaration and tariff position, has one chosen and returns
// its number in the two output arguments. Returns false on a failed call, a rejection, an empty
// reply or a picker left without a choice.
bool frmHistorico::CargaItems(int &pItemOculto, int &pItemTexto)
{
    pItemOculto = 0;
    pItemTexto = 0;
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, adECdest->text());
    msg->PoneCelda(0, 1, adECpos->text());
    msg->PoneCelda(0, 2, Inicio::gCuit);
    QString error;
    // The reply comes back in the same msg that carried the request, so the criteria cells cannot
    // be read from it afterwards.
    if (!ZelSrv::LlamaServicio(QStringLiteral("sd_meritem"), msg, error))
        return false;
    // The ERR mark alone does not end the method; RespuestaRechazadaMuestra must also return true,
    // otherwise the rows are read as usual.
    if (msg->Celda(0, 0) == u"ERR" && ZonaFranca::RespuestaRechazadaMuestra(*msg, this))
        return false;
    // Row 0 is no goods item, so a reply of one row means nothing was found.
    if (msg->Filas() <= 1) {
        Catalogo::MuestraError(2201);
        return false;
    }
    // The picker is obtained by reference and not owned here. It is cleared first because the rows
    // below are appended to its list.
    frmPosiCuit &picker = frmPosiCuit::Carga();
    UtilFnc::LimpiaForm(&picker);
    for (int i = 1; i < msg->Filas(); ++i) {
        auto c = [&](int columna) { return msg->Celda(i, columna); };
        // Pads to four digits: "7" becomes "0007". Text that is no number converts to 0 and shows
        // as "0000".
        const QString numero =
            QStringLiteral("%1").arg(c(1).trimmed().toInt(), 4, 10, QLatin1Char('0'));
        // The order here differs from the reply: row column 4 holds reply column 1 and row column
        // 5 holds reply column 4. MuestraItem and the reads at the end of this method use the
        // row's numbering, so all of them must change together.
        auto *fila =
            new QTreeWidgetItem({numero, c(2), ZonaFranca::DescUnidad(c(3)), cantidadEntera(c(6)),
                                 c(1), c(4), c(5), c(7), c(8), c(9)});
        fila->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        picker.LVItem->addTopLevelItem(fila);
    }
    const QTreeWidgetItem *tomada = nullptr;
    // Two rows are row 0 plus a single item, which is taken without opening the picker.
    if (msg->Filas() == 2) {
        tomada = picker.LVItem->topLevelItem(0);
    } else {
        // The hourglass of the query gives way while the broker chooses.
        QGuiApplication::restoreOverrideCursor();
        picker.exec();
        // Set again before testing the choice, so the cursor pushed matches the one popped above
        // even when the user cancels.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Leaving without a choice is no error, so it ends the query without a message.
        if (picker.LAitemdesc->text().trimmed().isEmpty() || !picker.filaElegida())
            return false;
        tomada = picker.filaElegida();
    }
    // Both texts were built from reply column 1. toInt reads base 10, so the padded "0007" gives
    // 7, just like the plain "7".
    pItemOculto = tomada->text(4).trimmed().toInt();
    pItemTexto = tomada->text(0).toInt();
    MuestraItem(tomada);
    return true;
}

// Copies the chosen row into the labels by the column order set in CargaItems. The row belongs to
// the picker's list, so only its texts are taken and the pointer is not kept.
void frmHistorico::MuestraItem(const QTreeWidgetItem *pFila)
{
    laitemdesc->setText(QStringLiteral("%1").arg(pFila->text(0).toInt(), 4, 10, QLatin1Char('0')));
    lafechadesc->setText(pFila->text(6));
    LAdepdesc->setText(pFila->text(1));
    LAcuitdesc->setText(pFila->text(5));
    LAunidesc->setText(pFila->text(2));
    LAcantdesc->setText(pFila->text(3));
    LAmondesc->setText(pFila->text(7));
    LAsaldesc->setText(pFila->text(8));
    LAetadesc->setText(pFila->text(9));
}

// Loads the declarations linked to the item and sorts them into the two lists. It appends without
// clearing, so the lists must be empty on entry; after a success the locked criteria force a
// restart before the next query.
bool frmHistorico::CargaHistorico(int pItemOculto, int pItemTexto)
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, adECdest->text());
    // The request takes the two numbers in the opposite order to the parameters: pItemTexto in
    // cell 1, pItemOculto in cell 2.
    msg->PoneCelda(0, 1, QString::number(pItemTexto));
    msg->PoneCelda(0, 2, QString::number(pItemOculto));
    msg->PoneCelda(0, 3, Inicio::gCuit);
    QString error;
    if (!ZelSrv::LlamaServicio(QStringLiteral("sd_histo"), msg, error))
        return false;
    if (msg->Celda(0, 0) == u"ERR" && ZonaFranca::RespuestaRechazadaMuestra(*msg, this))
        return false;
    if (msg->Filas() <= 1) {
        Catalogo::MuestraError(2201);
        return false;
    }
    for (int i = 1; i < msg->Filas(); ++i) {
        auto c = [&](int columna) { return msg->Celda(i, columna); };
        // The first cell decides the list by exact comparison. A row that is neither PRE nor DEV
        // is skipped, so the method can return true with both lists empty.
        const QString tipo = c(0);
        const QString unidad = ZonaFranca::DescUnidad(c(6));
        if (tipo == u"PRE")
            LVPre->addTopLevelItem(
                new QTreeWidgetItem({c(1), c(3), c(4), c(5), unidad, c(7), c(8)}));
        else if (tipo == u"DEV")
            LVDev->addTopLevelItem(
                new QTreeWidgetItem({c(1), c(2), c(3), c(4), c(5), unidad, c(7), c(8)}));
    }
    return true;
}

void frmHistorico::BConzfRecomenzar_Click()
{
    UtilFnc::LimpiaForm(this);
    // Has to follow LimpiaForm, so that captions, mandatory fields and button states are set on
    // the cleared form.
    InitCarteles();
    adSFgeneral->setVisible(false);
    adSFgeneral->setEnabled(false);
    // Enabled before the focus moves to adECdest, which lies inside this frame.
    fraSFcri->setEnabled(true);
    adECdest->SetFocus();
}

void frmHistorico::BConzfSalir_Click()
{
    // Calls done() and not reject(): the override below leads back here, so reject() would recurse
    // without end.
    done(QDialog::Rejected);
}

// Brings Escape and the window's close button to the same exit as the Salir button.
void frmHistorico::reject()
{
    BConzfSalir_Click();
}
