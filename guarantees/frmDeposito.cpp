// The deposits dialog of the cash-guarantee form: its entry row, its list and its record set.
#include "frmDeposito.h"
#include "ui_frmDeposito.h"

#include "AnchoSegunFuente.h"
#include "BPrgnListas.h"
#include "CDataBase.h"
#include "CajaError.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Entrel.h"
#include "FilaConEnter.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"
#include "ZelSrvConsultas.h"
#include "frmConstitGtias.h"
#include "frmSubCuenta.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Collects the bank deposits whose sum must equal the amount of the guarantee form. A deposit is
// keyed in the entry row, checked by query, and moved by cmdInsert_Click to the list; a double
// click takes it back to the row. The list is the working copy and gRsDep the saved one:
// cmdAcept_Click stores the list there, and InitForm reloads from it, so Cancel loses only unsaved
// work. lblNumero keeps the running total and must change with each line added or removed.
// Importer, currency and amount are read from m_garantia.
constexpr Qt::WindowFlags DepositoFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

Decimal importeDe(const QString &texto)
{
    return Catalogo::ConvierteDecimal(texto);
}

Decimal importeDe(const QLabel *rotulo)
{
    return Catalogo::ConvierteDecimal(rotulo->text());
}

// A marked line shows a balance from which its own amount is already taken; an unmarked one shows
// the balance whole. Empty text converts to 0 and so counts as unmarked.
bool marcada(const QTreeWidgetItem *linea)
{
    return linea->data(0, frmDeposito::RolMarca).toString().trimmed().toInt() != 0;
}

} // namespace

// m_garantia is both the Qt parent and the source of the guarantee data, so the dialog must not
// outlive it. The record set is built here but left closed, which tells InitForm that no lines
// have been saved yet.
frmDeposito::frmDeposito(frmConstitGtias *garantia)
    : QDialog(garantia, DepositoFlags), m_garantia(garantia), ui(new Ui::frmDeposito)
{
    ui->setupUi(this);
    setWindowFlags(DepositoFlags);
    setModal(true);
    adcYear = ui->adcYear;
    adcMedio = ui->adcMedio;
    adcNro = ui->adcNro;
    adcImporte = ui->adcImporte;
    lblMoneda = ui->lblMoneda;
    lblSaldo = ui->lblSaldo;
    lblImpGtia = ui->lblImpGtia;
    lblNumero = ui->lblNumero;
    lstDepos = ui->lstDepos;
    cmdConsulta = ui->cmdConsulta;
    cmdInsert = ui->cmdInsert;
    cmdBaja = ui->cmdBaja;
    cmdAcept = ui->cmdAcept;
    cmdCancel = ui->cmdCancel;

    for (Entrel *campo : {adcYear, adcMedio, adcNro, adcImporte}) {
        campo->setUpperCase(true);
        campo->setTypeUse(Entrel::UseOptional);
    }
    adcYear->setTypeMask(1);
    adcYear->setNIntegers(2);
    adcYear->setMaxLength(2);
    adcYear->setAlignment(1);
    adcMedio->setButtonVisible(true);
    adcMedio->setTypeOfList(Entrel::ListCodes);
    adcNro->setButtonVisible(false);
    adcImporte->setAlignment(1);
    for (QWidget *w : {static_cast<QWidget *>(cmdConsulta), static_cast<QWidget *>(cmdCancel)})
        Entrel::setCausesValidation(w, false);
    // Lines stay in the order they were entered, which is also the order in which they are saved
    // and sent.
    lstDepos->setSortingEnabled(false);

    connect(adcYear, &Entrel::CheckValue, this, &frmDeposito::adcYear_CheckValue);
    connect(adcMedio, &Entrel::CheckValue, this, &frmDeposito::adcMedio_CheckValue);
    connect(adcNro, &Entrel::CheckValue, this, &frmDeposito::adcNro_CheckValue);
    connect(adcImporte, &Entrel::CheckValue, this, &frmDeposito::adcImporte_CheckValue);
    connect(adcMedio, &Entrel::ListRequest, this, [this](EntrelListRequest &request) {
        BPrgn::CargaListaPTR(*adcMedio, QStringLiteral("MEDDEP"), request, 800, 2000);
    });
    // Insert is disabled by InitCarteles and wakes up when an amount is typed or proposed.
    connect(adcImporte, &Entrel::Changed, this, [this] { cmdInsert->setEnabled(true); });
    connect(cmdConsulta, &QPushButton::clicked, this, &frmDeposito::cmdConsulta_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &frmDeposito::cmdInsert_Click);
    connect(cmdBaja, &QPushButton::clicked, this, &frmDeposito::cmdBaja_Click);
    connect(cmdAcept, &QPushButton::clicked, this, &frmDeposito::cmdAcept_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDeposito::cmdCancel_Click);
    connect(lstDepos, &QTreeWidget::itemDoubleClicked, this, &frmDeposito::lstDepos_DblClick);
    new FilaConEnter(lstDepos, [this] { lstDepos_DblClick(); });

    ArmaRecordset();
    InitCarteles();
    for (Entrel *campo : {adcYear, adcMedio, adcNro, adcImporte})
        campo->setProp60(true);
    adcImporte->setTypeMask(7);
    adcImporte->setNIntegers(12);
    adcImporte->setNDecimals(2);
    lblNumero->setText(QStringLiteral("0"));
    lblImpGtia->setText(QStringLiteral("0"));
}

frmDeposito::~frmDeposito() = default;

void frmDeposito::InitCarteles()
{
    setWindowTitle(StringTable::text(528));
    ui->lblCartYear->setText(StringTable::text(520));
    ui->lblCartMedio->setText(StringTable::text(521));
    ui->lblCartNro->setText(StringTable::text(522));
    ui->lblCartMoneda->setText(StringTable::text(523));
    ui->lblCartSaldo->setText(StringTable::text(524));
    ui->lblCartImporte->setText(StringTable::text(525));
    ui->lblCartImpGtia->setText(StringTable::text(518));
    ui->lblTotal->setText(StringTable::text(532));
    cmdConsulta->setText(StringTable::text(529));
    cmdInsert->setText(StringTable::text(526));
    cmdBaja->setText(StringTable::text(527));
    cmdAcept->setText(StringTable::text(12));
    cmdCancel->setText(StringTable::text(13));
    if (lstDepos->topLevelItemCount() == 0) {
        lstDepos->clear();
        // Heading text number, width in twips and right alignment, in the column order that
        // AgregaLinea receives: year, means, number, currency, balance, amount.
        const struct
        {
            int texto, ancho;
            bool derecha;
        } columnas[] = {{520, 800, false}, {521, 800, false}, {522, 1200, false},
                        {523, 800, false}, {524, 2150, true}, {525, 2150, true}};
        for (int c = 0; c < 6; ++c) {
            lstDepos->headerItem()->setText(c, StringTable::text(columnas[c].texto));
            lstDepos->setColumnWidth(c, Twips::toPixels(columnas[c].ancho));
            if (columnas[c].derecha)
                lstDepos->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        AnchoSegunFuente::columnas(lstDepos);
    }
    // The number starts at position 10 of the deposit identifier, so nine characters bring it to
    // 19, the size of the ident field.
    adcNro->setMaxLength(9);
    adcMedio->setNColumns(2);
    cmdInsert->setEnabled(false);
    // Wide enough for a guarantee amount and the stars of nothing.
    for (QLabel *importe : {lblSaldo, lblImpGtia, lblNumero})
        importe->setMinimumWidth(
            importe->fontMetrics().horizontalAdvance(QStringLiteral("9.999.999.999,99  ")));
}

// The operation date ends in its year: 05/03/2025 gives 25.
QString frmDeposito::anioOperacion() const
{
    return Inicio::baseDeDatos().OperDate().right(2);
}

// Read from the guarantee form at each call, while lblImpGtia is a formatted copy made by
// preparaModo.
Decimal frmDeposito::importeGarantia() const
{
    return m_garantia->adcImporte->value().toDecimal();
}

// Replaces any earlier record set together with its rows. The new one is closed, and the callers
// open it before they add or read rows.
void frmDeposito::ArmaRecordset()
{
    gRsDep = std::make_unique<Recordset>();
    gRsDep->appendField(QStringLiteral("ano"), AdType::Char, 2);
    gRsDep->appendField(QStringLiteral("medio"), AdType::Char, 2);
    gRsDep->appendField(QStringLiteral("depo"), AdType::Char, 12);
    gRsDep->appendField(QStringLiteral("mone"), AdType::Char, 6);
    // Amounts kept exact, as every amount of the program.
    gRsDep->appendField(QStringLiteral("saldo"), AdType::Decimal);
    gRsDep->appendField(QStringLiteral("impo"), AdType::Decimal);
    gRsDep->appendField(QStringLiteral("marca"), AdType::Integer);
    gRsDep->appendField(QStringLiteral("ident"), AdType::VarChar, 19);
}

// Fills the list before the dialog is shown, according to the operation of the guarantee form, and
// blocks in exec() until it is accepted or cancelled. gEnEdicion is cleared because an edit cut
// short by Cancel would otherwise block the next double click.
void frmDeposito::InitForm()
{
    gEnEdicion = false;
    // A closed record set means the first opening after a read: the lines CargaGarantia put in the
    // list are saved, so that a later Cancel has something to go back to. An open one is the saved
    // state and overwrites the list. None at all, after Descarta, is built anew.
    const auto registrados = [this] {
        if (!gRsDep) {
            ArmaRecordset();
            GrabaRecordset();
        } else if (gRsDep->isOpen()) {
            CargaLista();
        } else {
            GrabaRecordset();
        }
    };
    switch (m_garantia->gpOper) {
    case 0:
        CargaLista();
        SetIngreso();
        break;
    case 1:
        SetIngreso();
        registrados();
        break;
    case 2:
        SetBaja();
        registrados();
        break;
    default:
        break;
    }
    UtilFnc::CentraForm(this);
    // In a deletion the year cannot be entered and Cancel is the one button that preparaModo
    // leaves enabled, so it takes the focus.
    if (adcYear->typeUse() != Entrel::UseShown)
        adcYear->SetFocus();
    else
        cmdCancel->setFocus();
    exec();
}

// Also serves a change, and lstDepos_DblClick calls it to empty the entry row before a line is put
// in it.
void frmDeposito::SetIngreso()
{
    adcYear->setTypeUse(Entrel::UseOptional);
    adcYear->setText(anioOperacion());
    for (Entrel *campo : {adcImporte, adcMedio, adcNro})
        campo->setTypeUse(Entrel::UseOptional);
    preparaModo(true, true, 13);
}

void frmDeposito::SetModif()
{
    adcYear->setTypeUse(Entrel::UseShown);
    adcYear->setText(QString());
    adcImporte->setTypeUse(Entrel::UseMandatory);
    for (Entrel *campo : {adcMedio, adcNro})
        campo->setTypeUse(Entrel::UseShown);
    preparaModo(true, false, 13);
}

void frmDeposito::SetBaja()
{
    adcYear->setTypeUse(Entrel::UseShown);
    adcYear->setText(anioOperacion());
    for (Entrel *campo : {adcImporte, adcMedio, adcNro})
        campo->setTypeUse(Entrel::UseShown);
    preparaModo(false, false, 539);
}

// The emptied fields are marked as checked, so that blank values are not refused before the user
// enters anything. Insert is set last, because a change signal from clearing adcImporte would
// enable it.
void frmDeposito::preparaModo(bool pCambia, bool pInserta, int pTextoSalir)
{
    for (Entrel *campo : {adcImporte, adcMedio, adcNro}) {
        campo->setText(QString());
        campo->setIsTextOk(true);
    }
    lblMoneda->clear();
    lblSaldo->clear();
    lblImpGtia->setText(importeGarantia().format(2));
    cmdAcept->setEnabled(pCambia);
    cmdBaja->setEnabled(pCambia);
    cmdConsulta->setEnabled(pCambia);
    cmdCancel->setText(StringTable::text(pTextoSalir));
    cmdInsert->setEnabled(pInserta);
}

// The order year, central office, currency, means, number is shared with ExecCGE, which builds new
// identifiers so, and with CargaGarantia, which cuts them by position. A change here must be made
// in all three.
QString frmDeposito::GetCmaPag(const QString &pNro) const
{
    return adcYear->text().trimmed() + Inicio::baseDeDatos().PtrCNat(QStringLiteral("ADUCEN"), 0) +
           m_garantia->adcMoneda->text() + adcMedio->text() + pNro;
}

// An empty currency or balance tells VerifCampos that the number has not been confirmed by a
// query.
void frmDeposito::limpiaDeposito()
{
    lblMoneda->clear();
    lblSaldo->clear();
}

// The year is part of the deposit identifier, so a new one makes the means, the number and the
// balance found for them meaningless.
void frmDeposito::adcYear_CheckValue(bool &)
{
    adcMedio->setText(QString());
    adcNro->setText(QString());
    limpiaDeposito();
}

// NatPtr gives -1 for a code that is not in the table. A valid means empties the number, which
// therefore has to be entered after it.
void frmDeposito::adcMedio_CheckValue(bool &reject)
{
    if (Inicio::baseDeDatos().NatPtr(QStringLiteral("MEDDEP"), adcMedio->text()) == -1) {
        Catalogo::MuestraError(7006);
        reject = true;
        return;
    }
    adcNro->setText(QString());
    limpiaDeposito();
}

// Queries the deposit by its full identifier and accepts it only if it belongs to the CUIT of this
// session, to the importer of the guarantee and to its currency. reject is true from the start, so
// each failed test just returns.
void frmDeposito::adcNro_CheckValue(bool &reject)
{
    reject = true;
    const QString identificador = GetCmaPag(adcNro->text());
    const QString importador = m_garantia->adcImpExp->text();
    QString cuitIE, cuitDesp, moneda, campo4, saldo;
    if (!ZelSrv::ConsultaCMA(identificador, importador, Inicio::gCuit, cuitIE, cuitDesp, moneda,
                             campo4, saldo)) {
        limpiaDeposito();
        return;
    }
    if (cuitDesp != Inicio::gCuit) {
        Catalogo::MuestraError(7015);
        return;
    }
    if (cuitIE != importador) {
        Catalogo::MuestraError(7016);
        return;
    }
    if (moneda != m_garantia->adcMoneda->text()) {
        Catalogo::MuestraError(7017);
        return;
    }
    const Decimal pendiente = importeDe(saldo);
    lblMoneda->setText(moneda);
    lblSaldo->setText(pendiente.format(2));
    const Decimal falta = importeDe(lblImpGtia) - importeDe(lblNumero);
    // Proposes the smaller of what the guarantee still lacks and what the deposit has left. With a
    // guarantee of 1000 and a total of 700, a balance of 500 gives 300,00 and a balance of 200
    // gives 200,00.
    adcImporte->setText((falta <= pendiente ? falta : pendiente).format(2));
    reject = false;
}

// The tests run in order and the first that fails gives the message. With a guarantee of 1000, a
// total of 700 and a balance of 500: 0 gives 7008, 600 gives 7002, 400 gives 7001 because the
// total would be 1100, and 300 passes.
void frmDeposito::adcImporte_CheckValue(bool &reject)
{
    const Decimal monto = importeDe(adcImporte->text());
    const Decimal saldo = importeDe(lblSaldo);
    int mensaje = 0;
    if (monto <= Decimal())
        mensaje = 7008;
    else if (saldo.isZero() || monto > saldo)
        mensaje = 7002;
    else if (importeDe(lblNumero) + monto > importeGarantia())
        mensaje = 7001;
    if (mensaje) {
        Catalogo::MuestraError(mensaje);
        reject = true;
    }
}

// Finds the first missing value and sends the focus there. A missing currency or balance is
// charged to the number, because the check of the number is what fills them.
bool frmDeposito::VerifCampos()
{
    Entrel *falta = nullptr;
    if (adcYear->text().isEmpty())
        falta = adcYear;
    else if (adcImporte->text().isEmpty())
        falta = adcImporte;
    else if (adcMedio->text().isEmpty())
        falta = adcMedio;
    else if (adcNro->text().isEmpty() || lblMoneda->text().isEmpty() || lblSaldo->text().isEmpty())
        falta = adcNro;
    if (!falta)
        return true;
    Catalogo::MuestraError(7018);
    falta->SetFocus();
    return false;
}

// The tree owns the new line, which is added at the end. The mark and the identifier are kept as
// hidden data of column 0. lblNumero is not touched, so each caller must bring the total up to
// date itself.
QTreeWidgetItem *frmDeposito::AgregaLinea(const QStringList &columnas, const QString &marca,
                                          const QString &identificador)
{
    auto *linea = new QTreeWidgetItem(lstDepos, columnas);
    for (int c : {ColSaldo, ColImporte})
        linea->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    linea->setData(0, RolMarca, marca);
    linea->setData(0, RolIdentificador, identificador);
    return linea;
}

void frmDeposito::cmdInsert_Click()
{
    try {
        if (!VerifCampos())
            return;
        bool cancel = false;
        // Runs the amount check again at the moment of insertion, since the total or the balance
        // may have changed after the amount was typed.
        adcImporte->NewValidate(cancel);
        if (cancel)
            return;
        const Decimal monto = importeDe(adcImporte->text());
        if (monto.isZero()) {
            Catalogo::MuestraError(7008);
            adcImporte->SetFocus();
            return;
        }
        const QString numero = adcNro->text();
        // A number already in the list is refused. A line being edited does not clash with itself,
        // because lstDepos_DblClick took it out of the list.
        for (int i = 0; i < lstDepos->topLevelItemCount(); ++i) {
            QTreeWidgetItem *linea = lstDepos->topLevelItem(i);
            for (int c = ColMedio; c <= ColImporte; ++c) {
                if (linea->text(c) == numero) {
                    lstDepos->scrollToItem(linea);
                    Catalogo::MuestraError(2001);
                    return;
                }
            }
        }
        const QString marca = adcImporte->tag();
        const bool conMarca = marca.trimmed().toInt() != 0;
        // Pads the code to two characters, so 1 becomes 01 and can be compared with the means kept
        // in m_editado.
        const QString medio = (QStringLiteral("00") + adcMedio->text()).right(2);
        // The tag comes from a marked line under edit, whose lblSaldo had the old amount added
        // back. A line with balance 200 and amount 300 is edited with 500 in the label; a new
        // amount of 250 leaves 250,00 in the list.
        const QString saldo = conMarca ? (importeDe(lblSaldo) - monto).format(2) : lblSaldo->text();
        // The identifier read from the central system is kept only while year, means and number
        // are unchanged. For another deposit it is left empty, and ExecCGE then builds one.
        const bool mismo = !m_editado.identificador.isEmpty() &&
                           m_editado.anio == adcYear->text() && m_editado.medio == medio &&
                           m_editado.numero == numero;
        AgregaLinea({adcYear->text(), medio, numero, lblMoneda->text(), saldo, monto.format(2)},
                    marca, mismo ? m_editado.identificador : QString());
        m_editado = {};
        gEnEdicion = false;
        lblNumero->setText((importeDe(lblNumero) + monto).format(2));
        adcYear->setText(anioOperacion());
        for (Entrel *campo : {adcMedio, adcNro, adcImporte})
            campo->setText(QString());
        limpiaDeposito();
        // The tag belongs to the line just inserted; left in place, it would make the next new
        // deposit count as marked.
        adcImporte->setTag(QString());
        if (adcYear->typeUse() == Entrel::UseShown)
            adcImporte->SetFocus();
        else
            adcYear->SetFocus();
        cmdBaja->setEnabled(true);
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

// Moves the selected line to the entry row and removes it from the list and the total, so Insert
// is needed to put it back. gEnEdicion allows one line at a time, as a second one would overwrite
// the first, already gone from the list.
void frmDeposito::lstDepos_DblClick()
{
    if (gEnEdicion || (m_garantia->gpOper != 0 && m_garantia->gpOper != 1))
        return;
    QTreeWidgetItem *linea = lstDepos->currentItem();
    if (!linea || !linea->isSelected())
        return;
    try {
        SetIngreso();
        adcYear->setText(linea->text(ColAno));
        adcMedio->setText(linea->text(ColMedio));
        adcNro->setText(linea->text(ColNumero));
        // The line's year and means stand as they are: checking them again would empty the
        // number they go with.
        adcYear->setIsTextOk(true);
        adcMedio->setIsTextOk(true);
        bool cancel = false;
        // Queries the deposit again, but the outcome is not used: the balance and currency of the
        // line are written over the labels below.
        adcNro->NewValidate(cancel);
        const Decimal monto = importeDe(linea->text(ColImporte));
        const Decimal saldo = importeDe(linea->text(ColSaldo));
        // The line's amount leaves the total so that adcImporte_CheckValue does not count it
        // twice: a total of 1000 with a line of 300 becomes 700.
        lblNumero->setText((importeDe(lblNumero) - monto).format(2));
        if (marcada(linea)) {
            adcImporte->setTag(QStringLiteral("1"));
            // The balance of a marked line is net of its amount, so the amount is added back to
            // give the most that can be entered now.
            lblSaldo->setText((saldo + monto).format(2));
        } else {
            adcImporte->setTag(QString());
            lblSaldo->setText(saldo.format(2));
        }
        lblMoneda->setText(linea->text(ColMoneda));
        // The texts are copied before the line is deleted, and cmdInsert_Click uses them to
        // recognise the same deposit.
        m_editado = {linea->text(ColAno), linea->text(ColMedio), linea->text(ColNumero),
                     linea->data(0, RolIdentificador).toString()};
        delete linea;
        // Replaces the amount that the query of the number proposed while this line was still in
        // the total.
        adcImporte->setText(monto.format(2));
        gEnEdicion = true;
        adcImporte->SetFocus();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

// The total is lowered before the line is deleted, as the amount is read from it. The record set
// is not changed, so the line returns if the dialog is cancelled.
void frmDeposito::cmdBaja_Click()
{
    QTreeWidgetItem *linea = lstDepos->currentItem();
    if (linea && lstDepos->topLevelItemCount() > 0) {
        lblNumero->setText((importeDe(lblNumero) - importeDe(linea->text(ColImporte))).format(2));
        delete linea;
    }
    if (lstDepos->topLevelItemCount() == 0)
        cmdBaja->setEnabled(false);
}

void frmDeposito::cmdConsulta_Click()
{
    try {
        frmSubCuenta consulta(this);
        consulta.gpCuitImp = m_garantia->adcImpExp->text();
        consulta.gpDescImp = m_garantia->lblImpExp->text();
        consulta.InitForm(QString(), m_garantia->adcMoneda->text(), nullptr, false);
        if (m_garantia->gpOper == 2)
            return;
        bool cancel = false;
        const struct
        {
            Entrel *campo;
            QString valor;
        } copia[] = {{adcYear, consulta.gpYear},
                     {adcMedio, consulta.gpMedioDep},
                     {adcNro, consulta.gpNroDep}};
        bool alguno = false;
        // The order year, means, number matters: the check of the year empties the means and
        // number, and that of the means empties the number. Each field is therefore filled after
        // the checks that would clear it.
        for (const auto &c : copia) {
            c.campo->setText(c.valor);
            if (!c.valor.isEmpty()) {
                alguno = true;
                cancel = false;
                c.campo->NewValidate(cancel);
            }
        }
        lblMoneda->setText(consulta.gpSubCta);
        lblSaldo->setText(consulta.gpNroDep.isEmpty() ? QString() : consulta.gpSaldo.format(2));
        if (!alguno && !consulta.gpSaldo.isZero())
            adcImporte->SetFocus();
        else if (adcYear->typeUse() != Entrel::UseShown)
            adcYear->SetFocus();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

// Saves the list only when its total equals the guarantee amount exactly; otherwise the dialog
// stays open with the lines as they are.
void frmDeposito::cmdAcept_Click()
{
    try {
        if (importeDe(lblImpGtia) != importeDe(lblNumero)) {
            Catalogo::MuestraError(7019);
            return;
        }
        GrabaRecordset();
        hide();
        done(QDialog::Accepted);
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

// The list is left as it is, but the record set still holds the last saved lines, and the next
// InitForm reloads them.
void frmDeposito::cmdCancel_Click()
{
    hide();
    done(QDialog::Rejected);
}

// Esc and closing the window take the same path as the Cancel button.
void frmDeposito::reject()
{
    cmdCancel_Click();
}

// Rebuilds the list and its total from the record set, creating or opening it if needed. An empty
// record set gives an empty list and a total of zero.
void frmDeposito::CargaLista()
{
    lstDepos->clear();
    if (!gRsDep)
        ArmaRecordset();
    if (!gRsDep->isOpen())
        gRsDep->open();
    Decimal total;
    for (gRsDep->moveFirst(); !gRsDep->eof(); gRsDep->moveNext()) {
        const Decimal monto = UtilFnc::LeeCampoDecimal(gRsDep->value(QStringLiteral("impo")));
        const Value marca = gRsDep->value(QStringLiteral("marca"));
        // A missing mark becomes an empty text, which marcada reads as unmarked.
        AgregaLinea({UtilFnc::LeeCampoTexto(gRsDep->value(QStringLiteral("ano"))),
                     UtilFnc::LeeCampoTexto(gRsDep->value(QStringLiteral("medio"))),
                     UtilFnc::LeeCampoTexto(gRsDep->value(QStringLiteral("depo"))),
                     UtilFnc::LeeCampoTexto(gRsDep->value(QStringLiteral("mone"))),
                     UtilFnc::LeeCampoDecimal(gRsDep->value(QStringLiteral("saldo"))).format(2),
                     monto.format(2)},
                    marca.isNull() || marca.isEmpty() ? QString() : UtilFnc::LeeCampoTexto(marca),
                    UtilFnc::LeeCampoTexto(gRsDep->value(QStringLiteral("ident"))));
        total += monto;
    }
    lblNumero->setText(total.format(2));
}

void frmDeposito::GrabaRecordset()
{
    if (!gRsDep)
        ArmaRecordset();
    if (!gRsDep->isOpen())
        gRsDep->open();
    // With no lines the record set is left open with the rows it had.
    if (lstDepos->topLevelItemCount() == 0)
        return;
    // The rows are replaced whole by the lines of the list.
    ArmaRecordset();
    gRsDep->open();
    for (int i = 0; i < lstDepos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *linea = lstDepos->topLevelItem(i);
        gRsDep->addNew();
        gRsDep->setValue(QStringLiteral("ano"), Value(linea->text(ColAno).trimmed()));
        gRsDep->setValue(QStringLiteral("medio"), Value(linea->text(ColMedio).trimmed()));
        gRsDep->setValue(QStringLiteral("depo"), Value(linea->text(ColNumero).trimmed()));
        gRsDep->setValue(QStringLiteral("mone"), Value(linea->text(ColMoneda).trimmed()));
        gRsDep->setValue(QStringLiteral("impo"), Value(importeDe(linea->text(ColImporte))));
        gRsDep->setValue(QStringLiteral("saldo"), Value(importeDe(linea->text(ColSaldo))));
        // The mark is stored as 1 or 0; CargaLista turns it back into the text that marcada reads.
        gRsDep->setValue(QStringLiteral("marca"), Value(marcada(linea) ? 1 : 0));
        gRsDep->setValue(QStringLiteral("ident"),
                         Value(linea->data(0, RolIdentificador).toString()));
        gRsDep->update();
    }
    gRsDep->updateBatch();
}

// Called when another importer is entered. Without a record set, InitForm builds a new one and
// ExecCGE falls back on the list, which is emptied here together with the total.
void frmDeposito::Descarta()
{
    gRsDep.reset();
    lstDepos->clear();
    lblNumero->setText(QStringLiteral("0"));
}
