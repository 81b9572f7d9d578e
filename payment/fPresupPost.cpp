// The post-shipment budget form: frame, opening, the lists and totals, acceptance and
// cancellation.
#include "fPresupPost.h"
#include "ui_fPresupPost.h"

#include "AnchoSegunFuente.h"
#include "ArchivoAcotado.h"
#include "BMainLookups.h"
#include "BPresGralDb.h"
#include "BPrgnMotivos.h"
#include "CDataBase.h"
#include "CalculaCotiz.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "DrawBackDeclaracion.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FPostCar.h"
#include "Globals.h"
#include "Recordset.h"
#include "SolapasTeclado.h"
#include "Twips.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ValidaPost.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

const QColor RojoOscuro(192, 0, 0);

// The hourglass while the form fills, cleared on every way out.
struct Espera
{
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to an object's lifetime keeps them matched when an exception leaves the block.
    Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QApplication::restoreOverrideCursor(); }
};

QString tituloError()
{
    return QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error");
}

QTreeWidgetItem *fila(QTreeWidget *lista, const QStringList &columnas)
{
    // Building the item with the list as parent appends it as the last row and gives the list
    // ownership. Column 1 is right-aligned because it holds the amount.
    auto *item = new QTreeWidgetItem(lista, columnas);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

void negrita(QTreeWidgetItem *item, const QColor *color = nullptr)
{
    // The column count comes from the item's list, so the item must already be in one.
    for (int c = 0; c < item->treeWidget()->columnCount(); ++c) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
        if (color)
            item->setForeground(c, *color);
    }
}

void encabezado(QTreeWidget *lista, const QString &texto)
{
    QTreeWidgetItem *item = fila(lista, {texto});
    negrita(item);
    // Qt applies the span only to an item already placed in a tree, so this comes after fila().
    item->setFirstColumnSpanned(true);
}

void separador(QTreeWidget *lista)
{
    QTreeWidgetItem *item = fila(lista, {QStringLiteral(".")});
    negrita(item);
    item->setFirstColumnSpanned(true);
}

void total(QTreeWidget *lista, const QString &texto, const Decimal &monto)
{
    negrita(fila(lista, {texto, monto.format(2)}), &RojoOscuro);
}

// The validation component's lists are walked from their first row, as the component's own
// callers walk them.
Recordset *lista(int numero)
{
    // Null when there is no post-shipment form or it has no validation component. A number other
    // than 10 gives Lista12.
    FPostCar *post = FPostCar::instance();
    if (!post || !post->VPost)
        return nullptr;
    const Recordset &rs = numero == 10 ? post->VPost->Lista10() : post->VPost->Lista12();
    // The cast is needed because walking the list moves its cursor. The recordset stays the
    // component's property, and the cursor is shared by everyone who walks it.
    return const_cast<Recordset *>(&rs);
}

Decimal sumaSql(const QString &sql, const QList<Value> &params)
{
    Recordset rs;
    // A read that fails gives zero, which the callers cannot tell from a sum of zero. A SUM
    // without grouping returns one row even when nothing matches, so there is a row to read.
    if (!Inicio::baseDeDatos().GetRs(sql, params, rs))
        return Decimal();
    return UtilFnc::LeeCampoDecimal(rs.value(0));
}

// A concept without a description in CODTAX shows its code rather than an empty line.
QString descripcionTax(const QString &codigo)
{
    const QString descripcion = Inicio::baseDeDatos().NatLNat(QStringLiteral("CODTAX"), codigo);
    return descripcion.trimmed().isEmpty() ? codigo : descripcion;
}

} // namespace

namespace fPresupPostFmt {

// Drops the zero before the comma: "0,50" becomes ",50", "-0,50" becomes "-,50", and "10,50" stays
// as it is. Lee reads these forms back.
QString SinCero(const Decimal &pMonto)
{
    const QString texto = pMonto.format(2);
    if (texto.startsWith(QStringLiteral("0,")))
        return texto.mid(1);
    if (texto.startsWith(QStringLiteral("-0,")))
        return QStringLiteral("-") + texto.mid(2);
    return texto;
}

Decimal Lee(const QString &pTexto)
{
    const QString texto = pTexto.trimmed();
    if (texto.isEmpty())
        return Decimal();
    // Puts back the zero that SinCero drops before parsing: ",50" is read as "0,50", and "-,50" as
    // "-0" followed by ",50".
    const std::optional<Decimal> v = Decimal::parseLocale(texto.startsWith(u',')
                                                              ? QStringLiteral("0") + texto
                                                              : texto.startsWith(QStringLiteral("-,"))
                                                                    ? QStringLiteral("-0") + texto.mid(1)
                                                                    : texto);
    // Text that does not parse counts as zero, the same as an empty one.
    return v ? *v : Decimal();
}

} // namespace fPresupPostFmt

fPresupPost::fPresupPost(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::fPresupPost>())
{
    ui->setupUi(this);
    // With these hints the title bar has no close button, so the mouse leaves the window through
    // OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    LaIddtextDesc = ui->LaIddtextDesc;
    LvLiqGen = ui->LvLiqGen;
    TPGral = ui->TPGral;
    LvBen = ui->LvBen;
    LvSubCta = ui->LvSubCta;
    LVGar = ui->LVGar;
    LaSaldoPes = ui->LaSaldoPes;
    LaTotSubCta = ui->LaTotSubCta;
    LaTotGar = ui->LaTotGar;
    lblSaldo = ui->lblSaldo;
    adcYear = ui->adcYear;
    AcSubCta = ui->AcSubCta;
    adcMedio = ui->adcMedio;
    adcNro = ui->adcNro;
    adcImporte = ui->adcImporte;
    AcCLGPGAR = ui->AcCLGPGAR;
    AcCLGPMGA = ui->AcCLGPMGA;
    AcMLGPIMPGAR = ui->AcMLGPIMPGAR;
    BOk = ui->BOk;
    BCancel = ui->BCancel;
    BInsSubCta = ui->BInsSubCta;
    BBorSubCta = ui->BBorSubCta;
    BConsSubCta = ui->BConsSubCta;
    BInsGar = ui->BInsGar;
    BBorGar = ui->BBorGar;
    BConsGar = ui->BConsGar;
    setFixedSize(Twips::toPixels(11145), Twips::toPixels(7050));
    LvLiqGen->setColumnWidth(0, Twips::toPixels(4500));
    LvBen->setColumnWidth(0, Twips::toPixels(4500));
    // The first four columns get 1300 twips and the remaining ones 2000.
    for (int c = 0; c < LvSubCta->columnCount(); ++c)
        LvSubCta->setColumnWidth(c, Twips::toPixels(c < 4 ? 1300 : 2000));
    LVGar->setColumnWidth(0, Twips::toPixels(2447));
    LVGar->setColumnWidth(1, Twips::toPixels(1000));
    LVGar->setColumnWidth(2, Twips::toPixels(2447));
    LVGar->setColumnHidden(3, true);
    // The tab bar is included because the page being left is validated as a whole in TPGral_Click.
    for (QWidget *w : {static_cast<QWidget *>(BOk), static_cast<QWidget *>(BCancel),
                       static_cast<QWidget *>(TPGral->tabBar())})
        Entrel::setCausesValidation(w, false);
    new SolapasTeclado(TPGral);
    connect(BOk, &QPushButton::clicked, this, &fPresupPost::BOk_Click);
    connect(BCancel, &QPushButton::clicked, this, &fPresupPost::BCancel_Click);
    // Qt reports just the new page, so the old one is remembered here. It is updated before the
    // call, so a further page change made during validation starts from the right page.
    connect(TPGral, &QTabWidget::currentChanged, this, [this](int actual) {
        const int previa = mSolapaPrevia;
        mSolapaPrevia = actual;
        TPGral_Click(previa);
    });
    conectaSubCta();
    conectaGarantias();
    // Comes last because it uses the pointers set above. The page signal is already connected, so
    // its setCurrentIndex can reach TPGral_Click.
    Form_Load();
}

// Defined here, where ui_fPresupPost.h is included, because unique_ptr needs the complete type to
// delete it.
fPresupPost::~fPresupPost() = default;

QString fPresupPost::cuitPermiso()
{
    FPostCar *post = FPostCar::instance();
    // Read from the post-shipment form at each call rather than kept; empty when that form does
    // not exist.
    return post ? post->gNddtimmioe : QString();
}

QString fPresupPost::nombrePermiso()
{
    FPostCar *post = FPostCar::instance();
    return post ? post->gLddtimmioe : QString();
}

// Starting state: only the credit page can be reached and the only way out is Cancel.
// CargaPresupuesto later opens the sub-account page or enables OK, depending on what there is to
// pay.
void fPresupPost::Form_Load()
{
    TPGral->setCurrentIndex(SolapaFavor);
    TPGral->setTabEnabled(SolapaFavor, true);
    TPGral->setTabEnabled(SolapaSubCta, false);
    TPGral->setTabEnabled(SolapaGarantia, false);
    BOk->setEnabled(false);
    BCancel->setEnabled(true);
    adcImporte->setProp60(true);
}

void fPresupPost::InitPostPrgn(QWidget *pOwner, const QString &pIddtext, const QString &pIddt,
                               const QString &pCDdtImpExp)
{
    {
        // The inner block ends before exec(), so the hourglass is gone when the user gets the
        // window.
        Espera espera;
        // Both are set first because the sums, the deletions and the rate lookups below work from
        // them.
        gIddt = pIddt;
        gCddtImpExp = pCDdtImpExp;
        InitPostPresGral(pIddtext);
        QString mensaje;
        // Done before CargaPresupuesto, which reads the DBK rows. A failure is reported, but the
        // budget is still loaded.
        if (!BCompartido::GrabaDrawBack(pIddt, mensaje)) {
            // The hourglass is taken off for the message and put back afterwards, so that the
            // destructor of Espera still has one cursor to restore.
            QApplication::restoreOverrideCursor();
            Dialogs::message(mensaje, QString::fromUtf16(ApplicationTitle),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        CargaPresupuesto();
        // What is to be paid, the last row, in sight as the window opens.
        AnchoSegunFuente::filasEnteras(LvLiqGen);
    }
    // The flags are passed along because setParent without them would turn the dialog into a plain
    // child widget inside the owner.
    if (pOwner && pOwner != parentWidget())
        setParent(pOwner, windowFlags());
    setWindowModality(Qt::ApplicationModal);
    // Blocks until BOk_Click or BCancel_Click closes the dialog; the outcome is left in gOkLPost.
    exec();
}

void fPresupPost::InitPostPresGral(const QString &pIddtext)
{
    UtilFnc::LimpiaForm(this);
    CDataBase &db = Inicio::baseDeDatos();
    // The codes are read again at each opening. gTiptaxP decides which lines count as payable in
    // SumaLiquidacion and SumaDiferencias, and gPosdol whether a dollar total is worked out.
    gTipcmaDol = db.PtrCNat(QStringLiteral("TIPCMA"), 1);
    gTiptaxG = db.PtrCNat(QStringLiteral("TIPTAX"), 1);
    gTiptaxP = db.PtrCNat(QStringLiteral("TIPTAX"), 0);
    gPosdol = db.PtrCNat(QStringLiteral("POSDOL"), 1);
    gDevdol = db.PtrCNat(QStringLiteral("DEVDOL"), 1);
    gDevliq = db.PtrCNat(QStringLiteral("DEVLIQ"), 1);
    gDevloc = db.PtrCNat(QStringLiteral("DEVLOC"), 1);
    gOkLPost = false;
    // The dollar total must start at zero: CargaPresupuesto computes it only when gPosdol is gSi
    // and shows it in either case.
    gTotPag = gTotPagLoc = gTotPagDol = Decimal();
    if (gPosdol != Constantes::gNo && gPosdol != Constantes::gSi)
        Catalogo::TrataErrorDatos(this, QStringLiteral("InitPostPresGral"),
                                  {Value(QStringLiteral("ERROR: No se encuentra el registro PTR:POSDOL"))});
    LaIddtextDesc->setText(pIddtext);
    for (QTreeWidget *l : {LvLiqGen, LVGar, LvBen, LvSubCta})
        l->clear();
    SetIngresoSubCta();
    SetIngresoGar();
    AcSubCta->setTypeUse(2);
    AcSubCta->setValidateWithList(true);
    AcSubCta->setNColumns(2);
    adcMedio->setNColumns(2);
    AcCLGPMGA->setNColumns(2);
}

Decimal fPresupPost::SumaLiquidacion()
{
    // Counts lines of the payable type only, while CargaPresupuesto lists lines of every type.
    // With 100 payable and 40 of another type both rows appear, but the total is 100.
    return sumaSql(QStringLiteral("SELECT SUM(MLITSAL) FROM LIT WHERE ILIQ = ? AND CLITTYP = ?"),
                   {gIddt, gTiptaxP});
}

Decimal fPresupPost::SumaDiferencias()
{
    Decimal suma;
    Recordset *rs = lista(10);
    // No component and an empty list both give zero, and the cursor is not moved.
    if (!rs || rs->recordCount() == 0)
        return suma;
    // The same type filter as SumaLiquidacion, applied row by row because this list is in memory
    // and not in a table.
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        if (UtilFnc::LeeCampoTexto(rs->value(QStringLiteral("CLITTYP"))) == gTiptaxP)
            suma += UtilFnc::LeeCampoDecimal(rs->value(QStringLiteral("MLITSAL")));
    return suma;
}

Decimal fPresupPost::SumaDevoluciones()
{
    Decimal suma;
    Recordset *rs = lista(12);
    if (!rs || rs->recordCount() == 0)
        return suma;
    // Every row counts here; refunds have no type filter.
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        suma += UtilFnc::LeeCampoDecimal(rs->value(QStringLiteral("mdepimpdev")));
    return suma;
}

Decimal fPresupPost::SumaBeneficios()
{
    // Limited to the '0000' rows, the same condition that CargaPresupuesto uses to list them, so
    // total and rows agree.
    return sumaSql(QStringLiteral("SELECT SUM(MBNF) FROM BNF WHERE IBNF = ? AND NART = '0000'"),
                   {gIddt});
}

Decimal fPresupPost::SumaBeneficiosCaratula()
{
    return sumaSql(QStringLiteral("SELECT SUM(MBNC) FROM BNC WHERE IBNC = ?"), {gIddt});
}

// Fills the lists section by section, each one shown only if it has something to show, then works
// out the amount to pay and converts it. It ends by deciding whether the user can accept at once,
// must go through the sub-account page, or can only cancel.
void fPresupPost::CargaPresupuesto()
{
    // The motives kept for Cancel are read whole: a wrong file is told before anything is
    // emptied.
    ArchivoAcotado::Verifica(BPrgn::ArchivoMotivosGarantia(), ArchivoAcotado::MaxConjunto,
                             QStringLiteral("fPresupPost.CargaPresupuesto"));
    CDataBase &db = Inicio::baseDeDatos();
    for (QTreeWidget *l : {LvLiqGen, LvBen, LvSubCta, LVGar})
        l->clear();
    // Earlier payment and guarantee rows of the declaration are removed here, at loading;
    // BOk_Click writes the new ones from the lists.
    Catalogo::BorraRegistros(QStringLiteral("LPP"), QStringLiteral("IDDT"), gIddt);
    Catalogo::BorraRegistros(QStringLiteral("LGP"), QStringLiteral("IDDT"), gIddt);
    // Taken now, before the user can change any guarantee, so that Cancel has the state at opening
    // to go back to.
    guardaMotivos();

    auto lineaLiq = [&](const QString &tax, const Value &monto, const QString &typ,
                        const QString &mot) {
        fila(LvLiqGen, {descripcionTax(tax), UtilFnc::LeeCampoDecimal(monto).format(2), typ,
                        db.NatLNat(QStringLiteral("MOTGAR"), mot)});
    };

    // This total is for display: it does not enter gTotPag.
    const Decimal a = SumaLiquidacion();
    if (!a.isZero()) {
        Recordset rs;
        if (db.GetRs(QStringLiteral("SELECT * FROM LIT WHERE ILIQ = ? ORDER BY CLITTYP, CLITTAX"),
                     {gIddt}, rs))
            for (; !rs.eof(); rs.moveNext())
                lineaLiq(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CLITTAX"))),
                         rs.value(QStringLiteral("MLITSAL")),
                         UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CLITTYP"))),
                         UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CLITMOT"))));
        separador(LvLiqGen);
        total(LvLiqGen, QStringLiteral("TOTAL de la nueva liquidación "), a);
    }

    const Decimal b = SumaDiferencias();
    if (!b.isZero()) {
        encabezado(LvLiqGen, QStringLiteral("Saldos a pagar por diferencia en la liquidación"));
        Recordset *rs = lista(10);
        // The pointer is used unchecked because a sum other than zero proves that the list exists
        // and has rows. The refunds below rely on the same.
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            lineaLiq(UtilFnc::LeeCampoTexto(rs->value(QStringLiteral("CLITTAX"))),
                     rs->value(QStringLiteral("MLITSAL")),
                     UtilFnc::LeeCampoTexto(rs->value(QStringLiteral("CLITTYP"))),
                     UtilFnc::LeeCampoTexto(rs->value(QStringLiteral("CLITMOT"))));
        separador(LvLiqGen);
        total(LvLiqGen, QStringLiteral("TOTAL a Pagar"), b);
    }
    // Only the differences are to be paid: with a new settlement of 500 and differences of 120,
    // gTotPag is 120.
    gTotPag = b;

    const Decimal c = SumaDevoluciones();
    if (!c.isZero()) {
        Recordset *rs = lista(12);
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            fila(LvBen, {descripcionTax(UtilFnc::LeeCampoTexto(rs->value(QStringLiteral("cdeptax")))),
                         UtilFnc::LeeCampoDecimal(rs->value(QStringLiteral("mdepimpdev"))).format(2),
                         UtilFnc::LeeCampoTexto(rs->value(QStringLiteral("ideppag")))});
        separador(LvBen);
        total(LvBen, QStringLiteral("TOTAL a Favor"), c);
    }

    const Decimal d = SumaBeneficios();
    const Decimal e = SumaBeneficiosCaratula();
    // One heading serves both kinds of benefit, so it appears when either has an amount.
    if (!d.isZero() || !e.isZero())
        encabezado(LvBen, QStringLiteral("Beneficios / Reintegros"));
    if (!d.isZero()) {
        Recordset rs;
        if (db.GetRs(QStringLiteral("SELECT * FROM BNF WHERE IBNF = ? AND NART = '0000'"), {gIddt},
                     rs))
            for (; !rs.eof(); rs.moveNext())
                fila(LvBen, {descripcionTax(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CBNFTAX")))),
                             UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MBNF"))).format(2)});
    }
    if (!e.isZero()) {
        Recordset rs;
        if (db.GetRs(QStringLiteral("SELECT * FROM BNC WHERE IBNC = ?"), {gIddt}, rs))
            for (; !rs.eof(); rs.moveNext())
                fila(LvBen, {descripcionTax(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CBNCTAX")))),
                             UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MBNC"))).format(2)});
    }
    // The total adds both kinds: 30 and 20 show 50. The test is on the sum, so amounts that cancel
    // out get no total row.
    if (!(d + e).isZero()) {
        separador(LvBen);
        total(LvBen, QStringLiteral("TOTAL a Favor"), d + e);
    }

    Decimal f;
    Recordset dbk;
    if (db.GetRs(QStringLiteral("SELECT * FROM DBK WHERE IDBK = ? AND NDBKARTE = '0000'"), {gIddt},
                 dbk))
        for (; !dbk.eof(); dbk.moveNext()) {
            const QString tax = UtilFnc::LeeCampoTexto(dbk.value(QStringLiteral("CDBKTAX")));
            const QString monto =
                UtilFnc::LeeCampoDecimal(dbk.value(QStringLiteral("MDBKTAX"))).format(2);
            fila(LvBen, {tax, monto, BMain::ObtieneAbrevTax(tax)});
            // Adds the amount as shown, with two decimals, so that the total matches the rows: two
            // amounts of 1.004 appear as 1,00 each and total 2,00.
            f += Catalogo::ConvierteDecimal(monto);
        }
    if (!f.isZero()) {
        separador(LvBen);
        total(LvBen, QStringLiteral("TOTAL DrawBack"), f);
    }

    // OK and the sub-account page start closed, so each early return below leaves them that way
    // unless it opens one itself.
    BOk->setEnabled(false);
    TPGral->setTabEnabled(SolapaSubCta, false);
    LaTotGar->setText(Decimal().format(2));
    LaSaldoPes->clear();
    LaTotSubCta->clear();
    // With nothing to pay there are no payments to enter, so OK is available straight away.
    if (gTotPag.isZero()) {
        BOk->setEnabled(true);
        return;
    }
    const QString fecha = db.OperDate();
    QString interactivo;
    // Without a local rate the amount cannot be converted: the lists stay visible, but OK and the
    // sub-account page remain closed.
    if (!CalculaCotiz::ObtieneCotizLocal(fecha, gCddtImpExp, interactivo))
        return;
    CalculaCotiz::LiqALocal(gTotPag, gTotPagLoc, gCddtImpExp, interactivo);
    // When gPosdol is not gSi no dollar rate is asked for and the dollar balance stays at zero, so
    // it does not hold back AplicaReglaOk.
    if (gPosdol == Constantes::gSi) {
        if (!CalculaCotiz::ObtieneCotizDolar(fecha, gCddtImpExp, interactivo))
            return;
        CalculaCotiz::LiqADolar(gTotPag, gTotPagDol, fecha, gCddtImpExp, interactivo);
    }
    // These labels are more than display: AplicaReglaOk reads the pending balances back from their
    // text.
    LaSaldoPes->setText(fPresupPostFmt::SinCero(gTotPagLoc));
    LaTotSubCta->setText(fPresupPostFmt::SinCero(gTotPagDol));
    TPGral->setTabEnabled(SolapaSubCta, true);
}

void fPresupPost::AplicaReglaOk()
{
    // All three balances must be exactly zero; a negative one blocks OK as well. An empty label
    // counts as zero, because Lee reads it so.
    BOk->setEnabled(fPresupPostFmt::Lee(LaTotSubCta->text()).isZero() &&
                    fPresupPostFmt::Lee(LaTotGar->text()).isZero() &&
                    fPresupPostFmt::Lee(LaSaldoPes->text()).isZero());
}

void fPresupPost::TPGral_Click(int pPrevia)
{
    // The result is discarded on purpose: the page has already changed, so the check runs without
    // holding the user back.
    if (pPrevia != TPGral->currentIndex())
        (void)ValidaSolapa(pPrevia);
}

bool fPresupPost::ValidaSolapa(int pSolapa)
{
    switch (pSolapa) {
    case SolapaSubCta:
        return UtilFnc::ValidaControlesLista({adcYear, AcSubCta, adcMedio, adcNro, adcImporte});
    case SolapaGarantia:
        return UtilFnc::ValidaControlesLista({AcCLGPGAR, AcCLGPMGA, AcMLGPIMPGAR});
    default:
        // The other pages have no fields to check. The false here means that nothing was
        // validated, not that a field was refused.
        return false;
    }
}

void fPresupPost::BOk_Click()
{
    try {
        QList<BPresGralDb::LineaPago> pagos;
        for (int i = 0; i < LvSubCta->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = LvSubCta->topLevelItem(i);
            // The columns are handed over by position, so the order of the list's columns must
            // match the fields of LineaPago.
            pagos.append({l->text(0), l->text(1), l->text(2), l->text(3), l->text(4), l->text(5)});
        }
        QList<BPresGralDb::LineaGarantia> garantias;
        for (int i = 0; i < LVGar->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = LVGar->topLevelItem(i);
            garantias.append({l->text(0), l->text(1), l->text(2)});
        }
        // Both tables or neither: a second OK after a failure must not find half of the first.
        CDataBase &db = Inicio::baseDeDatos();
        Transaction tx(db);
        BPresGralDb::GrabaLPP(gIddt, pagos);
        BPresGralDb::GrabaLGP(gIddt, garantias);
        tx.commit();
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        // The window stays open with its lists intact. The saved motives are also kept, so the
        // user can try again or still cancel.
        return;
    }
    // Set only after the commit, so the caller never sees an acceptance that was not stored.
    gOkLPost = true;
    // The changes to the motives are now final; without the copy restauraMotivos does nothing.
    mMotivosAntes.reset();
    QDialog::accept();
}

void fPresupPost::BCancel_Click()
{
    gOkLPost = false;
    // Restored before the database is touched, so an error in the update below does not prevent
    // it.
    restauraMotivos();
    try {
        // Marks the declaration's CDDTSTUSGG as gInvalido. A failure is shown, but the window
        // closes all the same.
        Inicio::baseDeDatos().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = ? WHERE IDDT = ?"),
                                      {Constantes::gInvalido, gIddt});
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
    // The base class is named because a plain reject() would call the override below, which comes
    // back here without end.
    QDialog::reject();
}

void fPresupPost::reject()
{
    // Escape reaches the dialog through reject(), so it gets the same restoring and marking as the
    // Cancel button.
    BCancel_Click();
}

void fPresupPost::guardaMotivos()
{
    QFile archivo(BPrgn::ArchivoMotivosGarantia());
    // Emptied first, so that if the read raises, no copy from an earlier opening is left for
    // Cancel to write.
    mMotivosAntes.reset();
    if (archivo.open(QIODevice::ReadOnly))
        mMotivosAntes = ArchivoAcotado::Lee(archivo, ArchivoAcotado::MaxConjunto,
                                            QStringLiteral("fPresupPost.guardaMotivos"));
    else
        mMotivosAntes = QByteArray(); // no file: Cancel leaves none
    mHabiaMotivos = archivo.exists();
}

void fPresupPost::restauraMotivos()
{
    // No copy means nothing to undo: none was taken, the budget was accepted, or it has already
    // been restored.
    if (!mMotivosAntes)
        return;
    const QString ruta = BPrgn::ArchivoMotivosGarantia();
    // The flag decides, not the size of the copy: a file that was there but empty is written back
    // empty, while one created since the opening is deleted.
    if (!mHabiaMotivos) {
        QFile::remove(ruta);
    } else {
        QFile archivo(ruta);
        if (archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            archivo.write(*mMotivosAntes);
    }
    // Dropped after use, so a second call cannot overwrite the file again.
    mMotivosAntes.reset();
}
