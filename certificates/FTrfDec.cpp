// The transfer of an officialized declaration to the centralizer with its certificate lines.
#include "FTrfDec.h"
#include "ui_FTrfDec.h"

#include "BMainFields.h"
#include "BatchFncListas.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CtcFnc.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FConCtc.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Reimpresion.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Loads an officialized declaration, lets the user attach certificate lines to its items and sends
// the whole to the central system. BInfo_Click fills m_items and shows the first item. The list
// lVCtc holds the lines of the item on screen, while m_lineas collects those already stored, keyed
// by NART. Moving to another item or pressing BOk first copies the list into m_lineas through
// AgregaCTCNart; MuestraItem then rebuilds the list for the item it shows. BOk_Click sends once
// ValidaItemsWCtc finds a line for each item, and Form_Unload drops both sets on the way out.
constexpr Qt::WindowFlags TrfFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

QString tituloCtc()
{
    return StringTable::text(1091);
}

QString tituloTrf()
{
    return StringTable::text(1096);
}

void caja(const QString &texto, const QString &titulo, QWidget *form,
          Dialogs::Icon icono = Dialogs::Icon::Critical)
{
    Dialogs::message(texto, titulo, icono, Dialogs::Buttons::Ok, form);
}

void errorBoton(QWidget *form, const std::exception &e)
{
    caja(QStringLiteral("Error: [%1] - %2").arg(ErrorTexto::numero(e)).arg(ErrorTexto::descripcion(e)),
         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"), form);
}

// Keeps the number and text and extends the source: an error of entero16, whose source is "Zel",
// leaves AgregaCTCNart as "Zel - FTrfDec.AgregarCTCNart".
[[noreturn]] void relanzaTrf(const std::exception &e, const QString &procedimiento)
{
    const auto *z = dynamic_cast<const ZelError *>(&e);
    const QString origen = z && !z->source().isEmpty()
                               ? z->source() + QStringLiteral(" - ") + procedimiento
                               : procedimiento;
    throw ZelError(ErrorTexto::numero(e), ErrorTexto::descripcion(e), origen);
}

QString formatoCantidad(const std::optional<Decimal> &v)
{
    return (v ? *v : Decimal()).format(2);
}

// Text that does not read as an int raises 13, an int outside -32768 to 32767 raises 6. So " 12 "
// gives 12, "" and "1a" raise 13, and "40000" raises 6. A number too long for int, such as
// "3000000000", already fails in toInt and raises 13.
qint16 entero16(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
    if (n < -32768 || n > 32767)
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return qint16(n);
}

// Turns a null or empty Value into nullopt, so an item can keep a missing quantity apart from a
// real one until formatoCantidad shows it.
std::optional<Decimal> decimalONull(const QString &texto)
{
    const Value v = Reimpresion::DecimalONull(texto);
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    return v.toDecimal();
}

} // namespace

FTrfDec::FTrfDec(QWidget *parent, ElegirDeclaracion elegir)
    : QDialog(parent, TrfFlags), ui(new Ui::FTrfDec), m_elegir(std::move(elegir))
{
    ui->setupUi(this);
    setWindowFlags(TrfFlags);
    setModal(true);
    FIngDec = ui->FIngDec;
    FItem = ui->FItem;
    AcIddtext = ui->AcIddtext;
    AcICtc = ui->AcICtc;
    AcInsCtc = ui->AcInsCtc;
    LaMensaje = ui->LaMensaje;
    LaNddtimmioe = ui->LaNddtimmioe;
    LaExp = ui->LaExp;
    LaDddtoficia = ui->LaDddtoficia;
    LaNartext = ui->LaNartext;
    LaIespnce = ui->LaIespnce;
    LaCartuntdcl = ui->LaCartuntdcl;
    LaQartuntdcl = ui->LaQartuntdcl;
    LaQartuntdsp = ui->LaQartuntdsp;
    lVCtc = ui->lVCtc;
    BInfo = ui->BInfo;
    BInsCtc = ui->BInsCtc;
    BDelCtc = ui->BDelCtc;
    BItmAnt = ui->BItmAnt;
    BItemSig = ui->BItemSig;
    BOk = ui->BOk;
    BCancelar = ui->BCancelar;

    // The version and residue of a line travel in the list without a column header.
    lVCtc->setColumnCount(4);
    lVCtc->setColumnHidden(2, true);
    lVCtc->setColumnHidden(3, true);
    // Sends the list's key presses through eventFilter, where Delete acts as BDelCtc.
    lVCtc->installEventFilter(this);
    Entrel::setCausesValidation(BCancelar, false);
    AcIddtext->setUpperCase(true);
    AcIddtext->setButtonVisible(true);
    AcIddtext->setTypeOfList(Entrel::ListSearch);
    AcICtc->setUpperCase(true);
    AcICtc->setButtonVisible(true);
    AcICtc->setTypeOfList(Entrel::ListSearch);
    AcInsCtc->setAlignment(1);
    const QFontMetrics fm(font());
    // The sample texts have the 16 and 14 characters that InitForm sets as fixed lengths, so a
    // whole number fits at the current font; the 48 pixels are added for the rest of the field.
    AcIddtext->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00000XX00000000X")) + 48);
    AcICtc->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("CTC00000000000")) + 48);
    lVCtc->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("CTC00000000000")) + 24);

    connect(AcIddtext, &Entrel::CheckValue, this, &FTrfDec::AcIddtext_CheckValue);
    connect(AcIddtext, &Entrel::ButtonClick, this, &FTrfDec::AcIddtext_ButtonClick);
    connect(AcICtc, &Entrel::ButtonClick, this, &FTrfDec::AcICtc_ButtonClick);
    connect(BInfo, &QPushButton::clicked, this, &FTrfDec::BInfo_Click);
    connect(BInsCtc, &QPushButton::clicked, this, &FTrfDec::BInsCtc_Click);
    connect(BDelCtc, &QPushButton::clicked, this, &FTrfDec::BDelCtc_Click);
    connect(BItemSig, &QPushButton::clicked, this, &FTrfDec::BItemSig_Click);
    connect(BItmAnt, &QPushButton::clicked, this, &FTrfDec::BItmAnt_Click);
    connect(BOk, &QPushButton::clicked, this, &FTrfDec::BOk_Click);
    connect(BCancelar, &QPushButton::clicked, this, &FTrfDec::BCancelar_Click);
    connect(lVCtc, &QTreeWidget::itemDoubleClicked, this, &FTrfDec::lVCtc_DblClick);
}

FTrfDec::~FTrfDec() = default;

void FTrfDec::InitForm()
{
    // Puts the window in its state before a load: the declaration frame is open and the item group
    // hidden. BOk is enabled again here because a transfer whose outcome stayed unknown turns it
    // off. exec blocks until BOk_Click or BCancelar_Click calls done.
    UtilFnc::LimpiaForm(this);
    FIngDec->setEnabled(true);
    AcIddtext->setText(QString());
    AcIddtext->setTypeMask(0);
    AcIddtext->setFixedLength(16);
    AcIddtext->setMaxLength(16);
    BMain::MuestraEstadoCampo(AcIddtext, QStringLiteral("O"));
    AcICtc->setTypeMask(0);
    AcICtc->setFixedLength(14);
    AcICtc->setMaxLength(14);
    BMain::MuestraEstadoCampo(AcICtc, QStringLiteral("F"));
    AcInsCtc->setText(QString());
    AcInsCtc->setTypeMask(2);
    AcInsCtc->setNIntegers(2);
    BMain::MuestraEstadoCampo(AcInsCtc, QStringLiteral("F"));
    lVCtc->clear();
    for (QLabel *l : {LaCartuntdcl, LaDddtoficia, LaExp, LaNddtimmioe, LaMensaje, LaQartuntdcl,
                      LaQartuntdsp, LaNartext, LaIespnce})
        l->clear();
    FItem->setVisible(false);
    BItemSig->setEnabled(false);
    BItmAnt->setEnabled(false);
    BOk->setEnabled(true);
    BCancelar->setEnabled(true);
    UtilFnc::CentraForm(this);
    AcIddtext->SetFocus();
    exec();
}

void FTrfDec::AcIddtext_CheckValue(bool &reject)
{
    const Reloj reloj;
    const QString numero = AcIddtext->text();
    // Refused until both checks pass, so each early return leaves the number rejected. The letter
    // at position 16 must be the one calculated from the first 15 characters.
    reject = true;
    if (numero.mid(15, 1) != Catalogo::CalculaLetraControl(numero.left(15))) {
        Catalogo::MuestraError(402);
        return;
    }
    // Characters 3 to 5 are the customs office: a number that starts "24001" gives "001", which
    // must equal gAduana.
    if (numero.mid(2, 3) != Constantes::gAduana) {
        Catalogo::MuestraError(9106);
        return;
    }
    reject = false;
}

void FTrfDec::AcIddtext_ButtonClick()
{
    // The picker is optional; without one the button does nothing.
    if (!m_elegir)
        return;
    AcIddtext->setValue(Value(m_elegir(parentWidget() ? parentWidget() : this)));
}

void FTrfDec::AcICtc_ButtonClick()
{
    FConCtc consulta(parentWidget() ? parentWidget() : this);
    // The text already typed goes in as the starting identifier. InitForm is modal, so gpIctc can
    // be read as soon as it returns, and an empty one leaves the field as it was.
    consulta.AcIctc->setText(AcICtc->text());
    consulta.InitForm();
    if (!consulta.gpIctc.isEmpty())
        AcICtc->setValue(Value(consulta.gpIctc));
}

void FTrfDec::CreaRsItemsCtc()
{
    // emplace also discards sets that already exist, so a load never adds to the items of an
    // earlier one.
    m_items.emplace();
    m_lineas.emplace();
}

void FTrfDec::AgregaRegItem(const QString &pNartext, const QString &pNart, const QString &pIespnce,
                            const QString &pCartuntdcl, const std::optional<Decimal> &pCantidad,
                            const std::optional<Decimal> &pSaldo)
{
    m_items->append({pNartext, pNart, pIespnce, pCartuntdcl, pCantidad, pSaldo});
}

void FTrfDec::AgregaRegCtc(const QString &pNart, const QString &pIctc, qint16 pVersion,
                           qint16 pOrden, double pResiduo)
{
    m_lineas->append({pNart, pIctc, pVersion, pOrden, pResiduo});
}

// Compares the key as text, so "1" does not find the lines stored under "0001". Gives false as
// well when no declaration is loaded.
bool FTrfDec::ExisteCtcNart(const QString &pNart) const
{
    if (!m_lineas)
        return false;
    for (const Linea &l : *m_lineas)
        if (l.NART == pNart)
            return true;
    return false;
}

void FTrfDec::BorraCtcNart(const QString &pNart)
{
    if (m_lineas)
        m_lineas->removeIf([&](const Linea &l) { return l.NART == pNart; });
}

void FTrfDec::CargaCtcNart(const QString &pNart)
{
    // The list is emptied even when there are no sets. The columns are identifier, input line,
    // version and residue, the same order in which AgregaCTCNart reads them back.
    lVCtc->clear();
    if (!m_lineas)
        return;
    for (const Linea &l : *m_lineas)
        if (l.NART == pNart)
            new QTreeWidgetItem(lVCtc, {l.ICTC, QString::number(l.ORDEN),
                                        QString::number(l.VERSION), QString::number(l.NCIDSRES)});
}

void FTrfDec::MuestraItem(const QString &pNartext)
{
    if (!m_items)
        return;
    // An empty number stands for the first item, which is how BInfo_Click asks for it. A number
    // that no item has leaves the screen unchanged.
    const QString nartext = pNartext.isEmpty() ? QStringLiteral("0001") : pNartext;
    const Item *item = nullptr;
    for (const Item &i : *m_items)
        if (i.NARTEXT == nartext) {
            item = &i;
            break;
        }
    if (!item)
        return;
    LaIespnce->setText(item->IESPNCE);
    LaCartuntdcl->setText(item->CARTUNTDCL);
    LaNartext->setText(item->NARTEXT);
    // Two numbers are in play: NARTEXT finds and labels the item, while NART is the key of its
    // certificate lines. m_nart remembers the key so that the list can be stored under it later.
    m_nart = item->NART;
    LaQartuntdcl->setText(formatoCantidad(item->QARTUNTDCL));
    LaQartuntdsp->setText(formatoCantidad(item->QARTUNTDSP));
    CargaCtcNart(m_nart);
    const int numero = item->NARTEXT.toInt();
    // With three items, item 1 offers only the next one, item 2 both directions and item 3 only
    // the previous one; a single item offers neither. This relies on NARTEXT running from 1 to the
    // number of items without gaps.
    BItmAnt->setEnabled(numero != 1);
    BItemSig->setEnabled(!(m_items->size() == 1 || m_items->size() == numero));
}

bool FTrfDec::cargaDeclaracion()
{
    auto msg = std::make_unique<MensajeSrv>();
    LaMensaje->setText(QStringLiteral("Recupera informacion de la declaracion"));
    msg->Limpia();
    msg->PoneCelda(0, 0, AcIddtext->value().toText());
    msg->PoneCelda(0, 1, Inicio::gCuit);
    QString error;
    // Clears the progress text, shows the reason and gives false, so a failing step can return its
    // result directly.
    const auto falla = [&](const QString &texto) {
        LaMensaje->clear();
        caja(texto, tituloTrf(), this);
        return false;
    };
    // The same message carries the request out and the reply back, and the pointer may come back
    // null, hence the second test before any cell is read.
    if (!ZelSrv::LlamaServicio(QStringLiteral("sd_gtrfddt"), msg, error) || !msg)
        return falla(Catalogo::ObtieneMensaje(16));
    if (msg->Celda(0, 0) != u"OK")
        return falla(ZelSrv::MotivoRechazo(msg->Celda(0, 1)));
    // Row 0 holds the status and the reason, row 1 the general data, and the items start at row 2.
    // Fewer than three rows therefore means no item.
    if (msg->Filas() < 3)
        return falla(QStringLiteral("No se encontraron items para la destinacion"));
    LaMensaje->setText(QStringLiteral("Muestra informacion gral. de la declaracion"));
    LaNddtimmioe->setText(msg->Celda(1, 0));
    LaExp->setText(msg->Celda(1, 1));
    LaDddtoficia->setText(msg->Celda(1, 2));
    LaMensaje->setText(QStringLiteral("Recupera informacion de los items"));
    // Created only after the reply has been accepted, so a refusal does not touch the sets.
    CreaRsItemsCtc();
    // MuestraItem and ValidaItemsWCtc look items up by four digits with leading zeros, so both
    // numbers must be stored in that form.
    for (int f = 2; f < msg->Filas(); ++f)
        AgregaRegItem(Reimpresion::FormatoItem(msg->Celda(f, 0)),
                      Reimpresion::FormatoItem(msg->Celda(f, 1)), msg->Celda(f, 2),
                      msg->Celda(f, 3), decimalONull(msg->Celda(f, 4)),
                      decimalONull(msg->Celda(f, 5)));
    return true;
}

void FTrfDec::BInfo_Click()
{
    if (!UtilFnc::ValidaControlesLista({AcIddtext}))
        return;
    Reloj reloj;
    try {
        if (!cargaDeclaracion())
            return;
        FItem->setVisible(true);
        MuestraItem(QString());
        LaMensaje->clear();
        // Locked from here on: BOk_Click sends the number in this field, and it has to stay the
        // one whose items were loaded.
        FIngDec->setEnabled(false);
        AcICtc->SetFocus();
    } catch (const std::exception &e) {
        reloj.pausa();
        // An error may leave the sets partly filled. Without them MuestraItem does nothing and
        // ValidaItemsWCtc gives false, as before a load.
        m_items.reset();
        m_lineas.reset();
        LaMensaje->clear();
        caja(QStringLiteral("Error :%1 - %2").arg(ErrorTexto::numero(e)).arg(ErrorTexto::descripcion(e)),
             QString::fromUtf16(ApplicationTitle), this);
    }
}

void FTrfDec::BInsCtc_Click()
{
    Reloj reloj;
    try {
        if (AcICtc->text().isEmpty() || AcInsCtc->text().isEmpty()) {
            reloj.pausa();
            Catalogo::MuestraError(2002);
            AcICtc->SetFocus();
            return;
        }
        const QString ictc = AcICtc->text();
        const qint16 linea = entero16(AcInsCtc->text());
        // Compares with the rows of the list, that is, with the item on screen; lines stored for
        // other items are not looked at here.
        if (BatchFnc::ExisteCtcItem(lVCtc, ictc, linea)) {
            reloj.pausa();
            Catalogo::MuestraError(2001);
            return;
        }
        QList<CtcFnc::VerificacionCtc> respuesta;
        QString mensaje = QStringLiteral("0");
        // The certificate line is checked against the exporter, tariff position and unit shown for
        // the item. On failure mensaje holds the text for the box.
        if (!CtcFnc::VerificaCtc(ictc, linea, respuesta, LaNddtimmioe->text(), LaIespnce->text(),
                                 LaCartuntdcl->text(), mensaje)) {
            reloj.pausa();
            caja(mensaje, tituloCtc(), this);
            return;
        }
        // A reply that names no line cannot back the item: nothing is added.
        if (respuesta.isEmpty()) {
            reloj.pausa();
            caja(QStringLiteral("El sistema central no informó la línea %1 del certificado %2")
                     .arg(linea)
                     .arg(ictc),
                 tituloCtc(), this);
            return;
        }
        // The first reply decides. Its OK field holds either "OK" or the reason for the refusal,
        // which is shown as it came.
        if (respuesta.first().OK != u"OK") {
            reloj.pausa();
            caja(respuesta.first().OK, tituloCtc(), this);
            return;
        }
        // The version comes from the reply, not from the user, and the residue starts at 0. The
        // row lives only in the list until AgregaCTCNart stores it.
        new QTreeWidgetItem(lVCtc, {ictc, AcInsCtc->text(), QString::number(respuesta.first().C3),
                                    QStringLiteral("0")});
        AcICtc->setText(QString());
        AcInsCtc->setText(QString());
        BMain::MuestraEstadoCampo(AcICtc, QStringLiteral("F"));
        BMain::MuestraEstadoCampo(AcInsCtc, QStringLiteral("F"));
        AcICtc->SetFocus();
    } catch (const std::exception &e) {
        reloj.pausa();
        errorBoton(this, e);
    }
}

void FTrfDec::BDelCtc_Click()
{
    // Goes from the last row to the first because taking a row moves up those after it: going
    // upwards, removing row 1 would put the old row 2 in its place and skip it. A taken item
    // belongs to the caller, hence the delete. m_lineas changes when the item is next stored.
    for (int i = lVCtc->topLevelItemCount() - 1; i >= 0; --i)
        if (lVCtc->topLevelItem(i)->isSelected())
            delete lVCtc->takeTopLevelItem(i);
}

// Guards both item buttons and BOk, so an item cannot be stored with an empty list. An exception
// counts as not valid and is not passed on.
bool FTrfDec::ValidaTrfCtc()
{
    try {
        if (lVCtc->topLevelItemCount() > 0)
            return true;
        Catalogo::MuestraError(152);
        AcICtc->SetFocus();
        return false;
    } catch (const std::exception &) {
        return false;
    }
}

void FTrfDec::AgregaCTCNart(const QString &pNart)
{
    try {
        // Removing the old lines first makes the list replace them: rows deleted on screen
        // disappear from the set, and storing the same item twice does not double its lines.
        BorraCtcNart(pNart);
        for (int i = 0; i < lVCtc->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = lVCtc->topLevelItem(i);
            // The list has the input line in column 1 and the version in column 2, but
            // AgregaRegCtc takes the version first. A row with "3" and "2" there becomes ORDEN 3,
            // VERSION 2.
            AgregaRegCtc(pNart, f->text(0), entero16(f->text(2)), entero16(f->text(1)),
                         f->text(3).toDouble());
        }
    } catch (const std::exception &e) {
        relanzaTrf(e, QStringLiteral("FTrfDec.AgregarCTCNart"));
    }
}

bool FTrfDec::ValidaItemsWCtc()
{
    try {
        if (!m_items)
            return false;
        // Rebuilds the four-digit key before searching, so NART "7" looks for lines under "0007".
        // One item without lines is enough to give false.
        for (const Item &i : *m_items)
            if (!ExisteCtcNart(QStringLiteral("%1").arg(i.NART.toInt(), 4, 10, QLatin1Char('0'))))
                return false;
        return true;
    } catch (const std::exception &e) {
        relanzaTrf(e, QStringLiteral("FTrfDec.ValidaItemsWCtc"));
    }
}

void FTrfDec::BItemSig_Click()
{
    Reloj reloj;
    try {
        if (!ValidaTrfCtc()) {
            lVCtc->setFocus();
            return;
        }
        // Must come before MuestraItem, which clears the list and changes m_nart; afterwards the
        // lines of the item being left would be lost.
        AgregaCTCNart(m_nart);
        // "0009" becomes 9 + 1 and then "0010", the form in which NARTEXT is searched.
        MuestraItem(QStringLiteral("%1").arg(LaNartext->text().toInt() + 1, 4, 10, QLatin1Char('0')));
        // The next key is a certificate of the item now shown, as after the load.
        UtilFnc::FocoAlPrimerCampo(FItem);
    } catch (const std::exception &e) {
        reloj.pausa();
        errorBoton(this, e);
    }
}

void FTrfDec::BItmAnt_Click()
{
    Reloj reloj;
    try {
        if (!ValidaTrfCtc()) {
            lVCtc->setFocus();
            return;
        }
        AgregaCTCNart(m_nart);
        // "0010" goes back to "0009". MuestraItem disables this button on item 1, so number 0 is
        // not asked for.
        MuestraItem(QStringLiteral("%1").arg(LaNartext->text().toInt() - 1, 4, 10, QLatin1Char('0')));
        // The next key is a certificate of the item now shown, as after the load.
        UtilFnc::FocoAlPrimerCampo(FItem);
    } catch (const std::exception &e) {
        reloj.pausa();
        errorBoton(this, e);
    }
}

void FTrfDec::BOk_Click()
{
    Reloj reloj;
    try {
        if (!ValidaTrfCtc()) {
            lVCtc->setFocus();
            return;
        }
        // The lines of the item on screen may exist only in the list. Without this step both the
        // check below and the message would miss them.
        AgregaCTCNart(m_nart);
        if (!ValidaItemsWCtc()) {
            reloj.pausa();
            caja(QStringLiteral("Existen Items sin informar CTC"), tituloTrf(), this);
            lVCtc->setFocus();
            return;
        }
        auto msg = std::make_unique<MensajeSrv>();
        LaMensaje->setText(QStringLiteral("Centralizando la declaracion"));
        msg->Limpia();
        msg->PoneCelda(0, 0, AcIddtext->value().toText());
        msg->PoneCelda(0, 1, Inicio::gCuit);
        // Row 0 carries the declaration and the CUIT, so the lines start at row 1. All items
        // travel together, each line naming its NART, and here the version precedes the input
        // line, unlike in the list.
        int fila = 0;
        for (const Linea &l : *m_lineas) {
            ++fila;
            msg->PoneCelda(fila, 0, l.NART);
            msg->PoneCelda(fila, 1, l.ICTC);
            msg->PoneCelda(fila, 2, QString::number(l.VERSION));
            msg->PoneCelda(fila, 3, QString::number(l.ORDEN));
            msg->PoneCelda(fila, 4, QString::number(l.NCIDSRES));
        }
        // Set before the call so that the advice is already there if the outcome turns out to be
        // unknown.
        msg->setUnknownOutcomeAdvice(
            QStringLiteral("ninguna consulta de este programa muestra las transferencias: "
                           "consulte en el sistema central si la declaración %1 quedó "
                           "transferida al centralizador antes de transferirla de nuevo. Esta "
                           "ventana ya no la envía: ciérrela con Cancelar.")
                .arg(AcIddtext->value().toText()));
        QString error;
        // Has to exist before the call, since seen() is asked afterwards whether the outcome of
        // that call stayed unknown.
        const MensajeSrv::UnknownOutcomeWatch incierto;
        if (!ZelSrv::LlamaServicio(QStringLiteral("sd_ctrfddt"), msg, error) || !msg) {
            reloj.pausa();
            LaMensaje->clear();
            // It may have been transferred: a second press could transfer it twice. The items
            // and their lines stay to be looked at; moving through them sends nothing.
            if (incierto.seen()) {
                BOk->setEnabled(false);
                BCancelar->setFocus();
                return;
            }
            caja(Catalogo::ObtieneMensaje(16), tituloTrf(), this);
            return;
        }
        // A refusal is a definite answer, so BOk stays enabled and the user can correct the lines
        // and send again.
        if (msg->Celda(0, 0) != u"OK") {
            reloj.pausa();
            LaMensaje->clear();
            caja(ZelSrv::MotivoRechazo(msg->Celda(0, 1)), tituloTrf(), this);
            return;
        }
        reloj.pausa();
        LaMensaje->clear();
        caja(QStringLiteral("La declaracion fue centralizada exitosamente"),
             QString::fromUtf16(ApplicationTitle), this, Dialogs::Icon::Information);
        Form_Unload();
        done(QDialog::Accepted);
    } catch (const std::exception &e) {
        reloj.pausa();
        errorBoton(this, e);
    }
}

void FTrfDec::lVCtc_DblClick()
{
    const QTreeWidgetItem *f = lVCtc->currentItem();
    // Needs a selected row with a version. The box shows that version, whose column is hidden,
    // under the certificate's identifier as title.
    if (!f || !f->isSelected() || f->text(2).isEmpty())
        return;
    Dialogs::message(f->text(2), f->text(0), Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok,
                     this);
}

void FTrfDec::BCancelar_Click()
{
    Form_Unload();
    done(QDialog::Rejected);
}

void FTrfDec::reject()
{
    // Esc reaches a dialog through reject, so it drops the sets just as the Cancelar button does.
    BCancelar_Click();
}

void FTrfDec::Form_Unload()
{
    m_items.reset();
    m_lineas.reset();
}

bool FTrfDec::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lVCtc && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        BDelCtc_Click();
        // Returning true ends the handling of the key here, so the list does not receive it as
        // well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
