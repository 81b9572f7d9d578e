// The detail of one guarantee of the query's list.
#include "frmDetGar.h"
#include "ui_frmDetGar.h"

#include "CDataBase.h"
#include "ConsGar.h"
#include "Globals.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"
#include "frmConGtias.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// CustomizeWindowHint drops the default title bar buttons, so with WindowTitleHint alone the
// window has a caption but no close button. The fixed-size hint gives it the thin, non-resizable
// border on Windows.
constexpr Qt::WindowFlags DetGarFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// Converts the cell text to a decimal first, so the amounts of the window show two decimals
// however many the work file holds.
QString importe(const QString &celda)
{
    return UtilFnc::ConvierteDecimalPunto(celda).format(2);
}

} // namespace

frmDetGar::frmDetGar(frmConGtias *consulta)
    : QDialog(consulta, DetGarFlags), m_consulta(consulta), ui(new Ui::frmDetGar)
{
    ui->setupUi(this);
    setWindowFlags(DetGarFlags);
    setModal(true);
    lblGtia = ui->lblGtia;
    lblImp = ui->lblImp;
    lblCodClase = ui->lblCodClase;
    lblClase = ui->lblClase;
    lblCodTipo = ui->lblCodTipo;
    lblTipo = ui->lblTipo;
    lblCodMot = ui->lblCodMot;
    lblMot = ui->lblMot;
    lblCodGara = ui->lblCodGara;
    lblGara = ui->lblGara;
    lblNro = ui->lblNro;
    lblCodClMon = ui->lblCodClMon;
    lblClMon = ui->lblClMon;
    lblImporte = ui->lblImporte;
    lblTotA = ui->lblTotA;
    lblTotD = ui->lblTotD;
    lblFEst = ui->lblFEst;
    lblCodEstado = ui->lblCodEstado;
    lblEstado = ui->lblEstado;
    lblCre = ui->lblCre;
    lblCodBloq = ui->lblCodBloq;
    lblBloq = ui->lblBloq;
    lblFBloq = ui->lblFBloq;
    cmdExit = ui->cmdExit;
    // Labels drawn as boxes are found by their frame shape, so a box added to the form gets the
    // highlight colour without being listed here. This has to come after setupUi, which creates
    // the labels.
    for (QLabel *caja : findChildren<QLabel *>()) {
        if (caja->frameShape() == QFrame::Box)
            caja->setForegroundRole(QPalette::Highlight);
    }
    for (QLabel *derecha : {lblNro, lblImporte, lblTotA, lblTotD})
        derecha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *centro : {lblFEst, lblCre, lblFBloq})
        centro->setAlignment(Qt::AlignCenter);
    connect(cmdExit, &QPushButton::clicked, this, &frmDetGar::cmdExit_Click);
    InitCarteles();
}

frmDetGar::~frmDetGar() = default;

void frmDetGar::InitCarteles()
{
    setWindowTitle(StringTable::text(353));
    ui->lblCapGtia->setText(StringTable::text(350));
    // Each caption is paired with its string table number; a caption label added to the form needs
    // a row here to get its text.
    const struct
    {
        QLabel *cartel;
        int texto;
    } carteles[] = {
        {ui->lblCapImp, 321},    {ui->lblCapClase, 354},   {ui->lblCapTipo, 355},
        {ui->lblCapMot, 356},    {ui->lblCapGara, 357},    {ui->lblCapNro, 358},
        {ui->lblCapClMon, 359},  {ui->lblCapImporte, 360}, {ui->lblCapTotA, 361},
        {ui->lblCapTotD, 362},   {ui->lblCapFEst, 363},    {ui->lblCapEstado, 364},
        {ui->lblCapCre, 365},    {ui->lblCapBloq, 366},    {ui->lblCapFBloq, 367},
    };
    for (const auto &c : carteles)
        c.cartel->setText(StringTable::text(c.texto));
    cmdExit->setText(StringTable::text(316));
}

// The work file is read again at each opening and all value labels are rewritten, so nothing of
// the guarantee seen before remains. Both early returns come before exec, so the window does not
// appear.
void frmDetGar::InitForm()
{
    const QTreeWidgetItem *elegida = m_consulta->lstDec->currentItem();
    if (!elegida)
        return;
    // Column 0 of the query's list is the key by which the guarantee is looked up in the work
    // file.
    const auto garantia = ConsGar::LeeGarantia(elegida->text(0));
    if (!garantia)
        return;
    const ConsGar::Garantia &g = *garantia;
    CDataBase &db = Inicio::baseDeDatos();
    // Shows a code in one label and, in the other, the description NatLNat finds for it in the
    // named table.
    const auto codigo = [&](QLabel *cod, QLabel *desc, const char *tipo, const QString &valor) {
        cod->setText(valor);
        desc->setText(db.NatLNat(QString::fromLatin1(tipo), valor));
    };
    // The indexes are positions in ConsGar::Garantia and do not follow the order of the window.
    // The text for lblGara comes from the record itself, at 16, and not from a table lookup as for
    // the coded fields.
    lblGtia->setText(g[0]);
    codigo(lblCodClase, lblClase, "CLAGAR", g[1]);
    codigo(lblCodTipo, lblTipo, "TIPGAR", g[2]);
    codigo(lblCodMot, lblMot, "MOTGAR", g[3]);
    lblCodGara->setText(g[4]);
    lblNro->setText(g[5]);
    lblImporte->setText(importe(g[6]));
    lblFEst->setText(g[7]);
    codigo(lblCodEstado, lblEstado, "ETAGAR", g[8]);
    codigo(lblCodBloq, lblBloq, "TABON", g[9]);
    lblFBloq->setText(g[10]);
    lblTotA->setText(importe(g[11]));
    lblTotD->setText(importe(g[12]));
    lblImp->setText(g[13]);
    codigo(lblCodClMon, lblClMon, "DEVPAG", g[14]);
    lblCre->setText(g[15]);
    lblGara->setText(g[16]);
    UtilFnc::CentraForm(this);
    exec();
}

// The query window receives the texts of the labels, so gpCGAR_TOTALD carries the amount as
// formatted with two decimals. Changing how lblTotD is shown changes what is handed over.
void frmDetGar::cmdExit_Click()
{
    m_consulta->gpCGAR_CGARMOT = lblCodMot->text();
    m_consulta->gpCGAR_IGAR = lblGtia->text();
    m_consulta->gpCGAR_TOTALD = lblTotD->text();
    hide();
    done(QDialog::Rejected);
}

// Escape arrives here and must hand the values over just as the button does. There is no
// recursion, because done() does not call reject().
void frmDetGar::reject()
{
    cmdExit_Click();
}
