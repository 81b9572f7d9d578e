// The manual liquidation window: its opening, entry fields, concept lines and acceptance.
#include "FrmLMan.h"
#include "AnchoSegunFuente.h"
#include "BPrgnListas.h"
#include "ui_FrmLMan.h"

#include "AraCallFnc.h"
#include "BMainFields.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatAyuda.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "LMan.h"
#include "LManCampos.h"
#include "LManDb.h"
#include "FItemErrores.h"
#include "Mandro.h"
#include "Recordset.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelError.h"
#include "frmBNF.h"
#include "frmDVD.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr Qt::WindowFlags FrmLManFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// Clears itself when the window is destroyed, so Default can build a new one after Descarga and
// Cargada never returns a dangling pointer.
QPointer<FrmLMan> gFrmLMan;

// A failing validity rule: the message of its number with the code, and where it failed.
[[noreturn]] void faltaVigencia(int numero, const QString &codigo, const char *origen)
{
    // The origin texts carry accents, hence the UTF-8 decoding. A code X failing with 2300 raises
    // the text of that message followed by " - X".
    throw ZelError(numero, Catalogo::ObtieneTextoMensaje(numero) + QStringLiteral(" - ") + codigo,
                   QString::fromUtf8(origen));
}

QString tipoTax(const Recordset &rs)
{
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CTAXTIPCTO")));
}

} // namespace

// Builds the window on first use and then keeps returning the same one, so state from an earlier
// opening survives until preparaVentana resets it.
FrmLMan &FrmLMan::Default()
{
    if (!gFrmLMan)
        gFrmLMan = new FrmLMan;
    return *gFrmLMan;
}

FrmLMan *FrmLMan::Cargada()
{
    return gFrmLMan.data();
}

void FrmLMan::Descarga()
{
    delete gFrmLMan.data();
}

FrmLMan::FrmLMan(QWidget *parent)
    : QDialog(parent, FrmLManFlags), ui(new Ui::FrmLMan), m_mandro(std::make_unique<Mandro>())
{
    ui->setupUi(this);
    setWindowFlags(FrmLManFlags);
    UtilFnc::TamanoFijo(this);
    setMinimumSize(Twips::toPixels(DesignWidth), Twips::toPixels(DesignHeight));
    // A plain alias: m_mandro owns the object and MandroGral must not be deleted.
    MandroGral = m_mandro.get();
    Label1 = ui->Label1;
    Label2 = ui->Label2;
    Label3 = ui->Label3;
    Label4 = ui->Label4;
    Label5 = ui->Label5;
    Label6 = ui->Label6;
    Label7 = ui->Label7;
    Label8 = ui->Label8;
    lblIddtext = ui->lblIddtext;
    lblNartext = ui->lblNartext;
    lblDesc = ui->lblDesc;
    adcNorma = ui->adcNorma;
    AdcConcepto = ui->AdcConcepto;
    adcCoefic = ui->adcCoefic;
    adcBase = ui->adcBase;
    adcOblig = ui->adcOblig;
    adcMotivo = ui->adcMotivo;
    lstLiq = ui->lstLiq;
    cmdBenef = ui->cmdBenef;
    cmdDocu = ui->cmdDocu;
    cmdInsert = ui->cmdInsert;
    cmdBaja = ui->cmdBaja;
    cmdOK = ui->cmdOK;
    cmdCancel = ui->cmdCancel;
    // Cancel must not trigger the check of the field being left, or a refused value could keep the
    // user from cancelling.
    Entrel::setCausesValidation(cmdCancel, false);

    connect(cmdInsert, &QPushButton::clicked, this, &FrmLMan::cmdInsert_Click);
    connect(cmdBaja, &QPushButton::clicked, this, &FrmLMan::cmdBaja_Click);
    connect(cmdOK, &QPushButton::clicked, this, &FrmLMan::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmLMan::cmdCancel_Click);
    connect(cmdBenef, &QPushButton::clicked, this, &FrmLMan::cmdBenef_Click);
    connect(cmdDocu, &QPushButton::clicked, this, &FrmLMan::cmdDocu_Click);
    connect(lstLiq, &QTreeWidget::itemDoubleClicked, this, &FrmLMan::lstLiq_DblClick);
    connect(AdcConcepto, &Entrel::CheckValue, this, &FrmLMan::AdcConcepto_CheckValue);
    connect(AdcConcepto, &Entrel::ListRequest, this, &FrmLMan::AdcConcepto_ListRequest);
    connect(adcCoefic, &Entrel::KeyPressed, this,
            [](qint16 &keyCode) { LManCampos::FiltraPorcentaje(keyCode); });
    connect(adcCoefic, &Entrel::CheckValue, this,
            [this](bool &reject) { reject = !LManCampos::ValidaPorcentaje(*adcCoefic); });
    connect(adcBase, &Entrel::CheckValue, this, &FrmLMan::adcBase_CheckValue);
    connect(adcOblig, &Entrel::CheckValue, this, &FrmLMan::adcOblig_CheckValue);
    connect(adcOblig, &Entrel::ListRequest, this, [this](EntrelListRequest &request) {
        BPrgn::CargaListaPTR(*adcOblig, QStringLiteral("TIPTAX"), request, 800, 2000);
    });
    connect(adcMotivo, &Entrel::CheckValue, this, &FrmLMan::adcMotivo_CheckValue);
    connect(adcMotivo, &Entrel::ListRequest, this, &FrmLMan::adcMotivo_ListRequest);
    // The norm is not checked: leaving it only keeps what it holds.
    connect(adcNorma, &Entrel::Validate, this, [this](bool &) { m_norma = adcNorma->text(); });
    Form_Load();
}

FrmLMan::~FrmLMan()
{
    // The dialogs go with the window; the tariff object and the copies are only let go.
    gAraSrc = nullptr;
}

void FrmLMan::InitCarteles()
{
    setWindowTitle(StringTable::text(677));
    Label1->setText(StringTable::text(310));
    Label2->setText(StringTable::text(401));
    Label3->setText(StringTable::text(768));
    Label4->setText(StringTable::text(769));
    Label5->setText(StringTable::text(770));
    Label6->setText(StringTable::text(771));
    Label7->setText(StringTable::text(772));
    Label8->setText(StringTable::text(773));
    cmdBenef->setText(StringTable::text(774));
    cmdDocu->setText(StringTable::text(775));
    cmdOK->setText(StringTable::text(12));
    cmdCancel->setText(StringTable::text(13));
    // The rest of the class relies on this column order: 0 description, 1 coefficient, 2 base, 3
    // amount, 4 obligation, 5 motive, 6 concept code. Column 6 has width 0 and serves as the key
    // that the checks read. cmdInsert_Click builds its rows in this order and aligns columns 1 to
    // 3 to the right.
    LManCampos::Columnas(*lstLiq,
                         {StringTable::text(769), StringTable::text(770), StringTable::text(771),
                          StringTable::text(571), StringTable::text(772), StringTable::text(773),
                          QStringLiteral("clqatax")},
                         {2500, 900, 1700, 1700, 600, 772, 0}, {1, 2, 3});
    // The captions and amounts whole, whatever the desktop's font.
    AnchoSegunFuente::columnas(lstLiq);
    AnchoSegunFuente::listaEntera(lstLiq);
}

void FrmLMan::Form_Load()
{
    InitCarteles();
    for (Entrel *campo : {adcNorma, AdcConcepto, adcCoefic, adcBase, adcOblig, adcMotivo})
        campo->setUpperCase(true);
    adcNorma->setMaxLength(16);
    adcNorma->setButtonVisible(false);
    for (Entrel *campo : {AdcConcepto, adcOblig, adcMotivo}) {
        campo->setNColumns(2);
        campo->setButtonVisible(true);
        campo->setTypeOfList(Entrel::ListCodes);
    }
    adcOblig->setMaxLength(1);
    adcCoefic->setAlignment(1);
    adcCoefic->setMaxLength(5);
    adcBase->setAlignment(1);
    // Both dialogs are created now because preparaVentana fills their lists and cmdOK_Click reads
    // them even if the user never opens them.
    m_bnf = new frmBNF(*this);
    m_dvd = new frmDVD(*this);
}

// Runs one manual liquidation from opening to hand-back. gAraSrc must already point to the tariff
// object, since both the preparation and the hand-back go through it. When the preparation fails,
// the error is shown, pOk stays false and pNorma keeps its value; otherwise both are written, even
// after a cancel.
void FrmLMan::InitForm(const QString &pLlamado, QString &pNorma, const QString &pTipoLiq, bool &pOk)
{
    pOk = false;
    try {
        preparaVentana(pLlamado, pNorma, pTipoLiq);
    } catch (const std::exception &e) {
        // preparaVentana takes the override cursor off only at its end, so a failure on the way
        // has to do it here.
        QGuiApplication::restoreOverrideCursor();
        FItemErrores::muestra(this, e, true);
        return;
    }
    exec();
    // The copies go back on either outcome. A cancel does not write the lists into them, since in
    // this class that happens in cmdOK_Click alone. The resets afterwards only let go of this
    // window's own references.
    gAraSrc->setBeneficios(Beneficios);
    gAraSrc->setDocumentos(Documentos);
    gAraSrc->setConceptos(Conceptos);
    Conceptos.reset();
    Beneficios.reset();
    Documentos.reset();
    pOk = m_ok;
    pNorma = m_norma;
}

// Resets what an earlier opening left, then fills the window for pLlamado and pTipoLiq. The order
// matters: the entry fields of a line start in state F, and the POST and LIQM rules below overrule
// that field by field.
void FrmLMan::preparaVentana(const QString &pLlamado, const QString &pNorma,
                             const QString &pTipoLiq)
{
    gLlamado = pLlamado;
    gTipoLiq = pTipoLiq;
    m_norma = pNorma;
    m_ok = false;
    const bool post = gLlamado == u"POST";

    for (Entrel *campo : {AdcConcepto, adcCoefic, adcBase, adcOblig, adcMotivo}) {
        BMain::MuestraEstadoCampo(campo, QStringLiteral("F"));
        campo->setProp60(true);
    }
    BMain::MuestraEstadoCampo(adcNorma, QStringLiteral("V"));
    adcBase->setTypeMask(7);
    adcBase->setNIntegers(12);
    adcBase->setNDecimals(2);

    lblIddtext->setText(Constantes::gIddtActual);
    lblNartext->setText(gAraSrc->nartext);
    lblDesc->clear();

    // The window works on copies, so that editing does not touch the tariff object; InitForm gives
    // them to it once the window closes.
    Conceptos = AraCallFnc::CopyConcepts(gAraSrc->Conceptos());
    Beneficios = AraCallFnc::CopyConcepts(gAraSrc->Beneficios());
    Documentos = AraCallFnc::CopyVars(gAraSrc->Documentos());

    lstLiq->clear();
    m_bnf->lstBNF->clear();
    m_dvd->lstDVD->clear();

    if (post) {
        // gImpExp is changed only when the declaration's own value could be read; the concept and
        // benefit checks compare against it.
        QString impExp;
        if (LManDb::LeeImpExp(Constantes::gIddtActual, impExp))
            Constantes::gImpExp = impExp;
        for (Entrel *campo : {AdcConcepto, adcCoefic, adcOblig, adcMotivo})
            BMain::MuestraEstadoCampo(campo, QStringLiteral("V"));
        adcNorma->setValue(m_norma);
        BMain::MuestraEstadoCampo(adcNorma, QStringLiteral("V"));
        cmdBaja->setEnabled(false);
        // Under POST, lines can be added only for LIQM; for other types the line list and
        // cmdInsert are off, and the base field takes state V with them.
        const bool liqm = gTipoLiq == u"LIQM";
        lstLiq->setEnabled(liqm);
        cmdInsert->setEnabled(liqm);
        BMain::MuestraEstadoCampo(adcBase, liqm ? QStringLiteral("F") : QStringLiteral("V"));
        LMan::LlenarLstBNF(*m_bnf->lstBNF, *Beneficios);
        // The documents read for the declaration are preferred; the copies from the tariff object
        // are the fallback when that read fails.
        Recordset dvd;
        if (LManDb::LeeDocumentosCaratula(gAraSrc->Iddt, dvd))
            LMan::LlenarLstDVDRs(*m_dvd->lstDVD, dvd);
        else
            LMan::LlenarLstDVD(*m_dvd->lstDVD, *Documentos);
    } else {
        LMan::LlenarLstBNF(*m_bnf->lstBNF, *Beneficios);
        LMan::LlenarLstDVD(*m_dvd->lstDVD, *Documentos);
    }
    LMan::LlenarLstLQA(*lstLiq, *Conceptos, gTipoLiq);
    if (gTipoLiq == u"LIQM" && !post)
        BMain::MuestraEstadoCampo(adcNorma, QStringLiteral("F"));
    // The field shows the norm stored with the item, blank when the item cannot be read. m_norma
    // still holds the caller's norm and changes here only when the field is left, so InitForm
    // returns the caller's norm if the user never goes there.
    Recordset art;
    adcNorma->setValue(LManDb::LeeItem(gAraSrc->Iddt, gAraSrc->nartext, art)
                           ? UtilFnc::LeeCampoTexto(art.value(QStringLiteral("CARTNORMA")))
                           : QString());
    adcNorma->setIsTextOk(false);
    QGuiApplication::restoreOverrideCursor();
    unsetCursor();
    cmdBaja->setEnabled(lstLiq->topLevelItemCount() > 0 && !post);
}

qint16 FrmLMan::opcionObligacion(const QString &pCodigo) const
{
    return Inicio::baseDeDatos().NatPtr(QStringLiteral("TIPTAX"), pCodigo);
}

void FrmLMan::AdcConcepto_CheckValue(bool &reject)
{
    lblDesc->clear();
    const QString codigo = AdcConcepto->text();
    // Refusal is the starting point: the error branches only show their message, and the last
    // branch alone clears it. An empty field is accepted.
    reject = !codigo.isEmpty();
    if (codigo.isEmpty())
        return;
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    Recordset rs;
    // The order counts, since this lookup fills rs and the type test below reads it. The row must
    // be valid at the operation date with BTAXCON = 'S' (2300), must not be a DEOCON code (2307),
    // which ValBenefLMan demands of benefits instead, and its type must equal gImpExp or be A
    // (2309).
    if (!CatAyuda::ValidaRefCatalogo(QStringLiteral("TAX"), QStringLiteral("CTAX"), codigo, fecha,
                                     QStringLiteral("DTAXEFF"), QStringLiteral("DTAXFIN"),
                                     QStringLiteral("BTAXCON"), QStringLiteral("="),
                                     QStringLiteral("'S'"), rs)) {
        Catalogo::MuestraError(2300);
    } else if (db.NatPtr(QStringLiteral("DEOCON"), codigo) != -1) {
        Catalogo::MuestraError(2307);
    } else if (tipoTax(rs) != Constantes::gImpExp && tipoTax(rs) != u"A") {
        Catalogo::MuestraError(2309);
    } else {
        const QString abr = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LTAXABR")));
        lblDesc->setText(abr.isEmpty() ? QStringLiteral("Sin descripción") : abr);
        reject = false;
    }
}

void FrmLMan::AdcConcepto_ListRequest(EntrelListRequest &request)
{
    QString fecha = Inicio::baseDeDatos().OperDate();
    CatAyuda::ArmaListaCatalogoFiltro(*AdcConcepto, QStringLiteral("TAX"), QStringLiteral("CTAX"),
                                      QStringLiteral("LTAXABR"), fecha, QStringLiteral("DTAXEFF"),
                                      QStringLiteral("DTAXFIN"), QStringLiteral("BTAXCON"),
                                      QStringLiteral("="), QStringLiteral("'S'"), request, 1500,
                                      3000, 1, 0);
}

void FrmLMan::adcBase_CheckValue(bool &reject)
{
    reject = false;
    if (adcBase->text().isEmpty())
        return;
    const Decimal base = adcBase->value().toDecimal();
    // Zero is the value that tells the cases apart. Under POST, an item whose QARTUNTDCL is zero
    // accepts 0 and refuses only negative bases, while an item that cannot be read skips the
    // check. Otherwise 0 and below are refused with 520.
    if (gLlamado == u"POST") {
        Recordset art;
        if (!LManDb::LeeItem(gAraSrc->Iddt, gAraSrc->nartext, art))
            return;
        if (UtilFnc::LeeCampoDecimal(art.value(QStringLiteral("QARTUNTDCL"))).isZero()) {
            if (base.sign() < 0) {
                Dialogs::message(QStringLiteral("Debe ingresar una base imponible positiva."),
                                 StringTable::text(100), Dialogs::Icon::Critical,
                                 Dialogs::Buttons::Ok, this);
                adcBase->setIsTextOk(false);
                reject = true;
            }
            return;
        }
    }
    if (base.sign() <= 0) {
        Catalogo::MuestraError(520);
        adcBase->setIsTextOk(false);
        reject = true;
    }
}

void FrmLMan::adcOblig_CheckValue(bool &reject)
{
    reject = false;
    if (adcOblig->text().isEmpty())
        return;
    // The obligation decides the motive field: option 1 puts it in state F; other accepted options
    // put it in state P and empty it, so no motive is left from an earlier choice. A refused
    // obligation leaves the motive field as it was.
    const qint16 opcion = opcionObligacion(adcOblig->text());
    if (opcion == 1) {
        BMain::MuestraEstadoCampo(adcMotivo, QStringLiteral("F"));
    } else if (opcion == 2 || opcion == -1) {
        Catalogo::MuestraError(2302);
        reject = true;
    } else {
        BMain::MuestraEstadoCampo(adcMotivo, QStringLiteral("P"));
        adcMotivo->setValue(Value());
    }
}

void FrmLMan::adcMotivo_CheckValue(bool &reject)
{
    reject = false;
    const QString motivo = adcMotivo->text();
    if (motivo.isEmpty())
        return;
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    if (!db.ValidaRefSimple(QStringLiteral("MGA"), QStringLiteral("CMGA"), motivo, fecha,
                            QStringLiteral("DMGAEFF"), QStringLiteral("DMGAFIN"))) {
        Catalogo::MuestraError(2306);
        reject = true;
    }
}

void FrmLMan::adcMotivo_ListRequest(EntrelListRequest &request)
{
    QString fecha = Inicio::baseDeDatos().OperDate();
    CatAyuda::ArmaListaCatalogo(*adcMotivo, QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                QStringLiteral("LMGAABR"), fecha, QStringLiteral("DMGAEFF"),
                                QStringLiteral("DMGAFIN"), request, 800, 2000, 1, 0);
}

void FrmLMan::cmdInsert_Click()
{
    FItemErrores::conErrores(this, [&] {
        // A value its field refused never reaches a line.
        if (!UtilFnc::ValidaControles(this))
            return;
        const LMan::LineaConcepto linea{AdcConcepto->text(), adcCoefic->text(), adcBase->text(),
                                        adcOblig->text(), adcMotivo->text()};
        if (!LMan::ValidaLineaConcepto(linea, gTipoLiq)) {
            Catalogo::MuestraError(2202);
            return;
        }
        Recordset tax;
        QString descripcion = QStringLiteral("Sin descripción");
        if (LMan::LeeTax(linea.concepto, tax))
            descripcion = UtilFnc::LeeCampoTexto(tax.value(QStringLiteral("LTAXABR")));
        const bool garantia = opcionObligacion(linea.obligacion) == 1;
        // A line is a duplicate when concept and obligation match, except for guarantees (option
        // 1) with another motive: the same concept may be guaranteed under motives 01 and 02, but
        // twice under 01 gives 2001.
        for (int i = 0; i < lstLiq->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = lstLiq->topLevelItem(i);
            if (f->text(6) != linea.concepto || f->text(4) != linea.obligacion)
                continue;
            if (!(opcionObligacion(f->text(4)) == 1 && linea.motivo != f->text(5))) {
                Catalogo::MuestraError(2001);
                return;
            }
        }
        // A coefficient of * takes the whole base as the amount. Otherwise it is a percentage:
        // base 1000.00 at 12.5 gives 1000.00 x 12.5 / 100 = 125.00.
        const bool total = linea.coeficiente == u"*";
        const bool liqm = gTipoLiq == u"LIQM";
        QString base = QStringLiteral(" ");
        QString monto = QStringLiteral(" ");
        if (liqm) {
            base = linea.base;
            monto = total ? linea.base
                          : (adcBase->value().toDecimal() *
                             Catalogo::ConvierteDecimal(linea.coeficiente) / Decimal(100))
                                .rounded(2)
                                .format(2);
        }
        // The cell order has to follow the columns of InitCarteles. The motive is kept only for a
        // guarantee; otherwise the cell holds a blank, which aceptaCambiosPost trims before
        // searching.
        auto *fila = new QTreeWidgetItem(QStringList{
            descripcion,
            total ? QStringLiteral("*") : Catalogo::ConvierteDecimal(linea.coeficiente).format(4),
            base, monto, linea.obligacion, garantia ? linea.motivo : QStringLiteral(" "),
            linea.concepto});
        for (int c = 1; c <= 3; ++c)
            fila->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        lstLiq->addTopLevelItem(fila);
        for (Entrel *campo : {AdcConcepto, adcCoefic, adcBase, adcOblig, adcMotivo}) {
            campo->setValue(Value());
            campo->setIsTextOk(false);
        }
        // An empty lblDesc also tells lstLiq_DblClick that no concept is waiting in the fields, so
        // a row may be brought back.
        lblDesc->clear();
        BMain::MuestraEstadoCampo(adcMotivo, QStringLiteral("F"));
        cmdBaja->setEnabled(gLlamado != u"POST");
    });
}

// Takes a row back into the entry fields for editing: the row leaves the list and returns only
// through cmdInsert_Click. A text in lblDesc means a concept is already in the fields, and the
// double click is ignored so that it is not overwritten.
void FrmLMan::lstLiq_DblClick()
{
    QTreeWidgetItem *fila = lstLiq->currentItem();
    if (lstLiq->topLevelItemCount() == 0 || !fila || !lblDesc->text().isEmpty())
        return;
    AdcConcepto->setValue(fila->text(6));
    lblDesc->setText(fila->text(0));
    adcOblig->setValue(fila->text(4));
    if (opcionObligacion(fila->text(4)) == 1)
        BMain::MuestraEstadoCampo(adcMotivo,
                                  gLlamado == u"POST" ? QStringLiteral("V") : QStringLiteral("F"));
    else
        BMain::MuestraEstadoCampo(adcMotivo, QStringLiteral("P"));
    adcMotivo->setValue(fila->text(5));
    // An empty coefficient or * becomes *; a coefficient of zero or less leaves the field as it
    // is.
    const QString coef = fila->text(1);
    if (coef.isEmpty() || coef == u"*")
        adcCoefic->setValue(QStringLiteral("*"));
    else if (Catalogo::ConvierteDecimal(coef).sign() > 0)
        adcCoefic->setValue(coef);
    adcBase->setValue(fila->text(2));
    delete lstLiq->takeTopLevelItem(lstLiq->indexOfTopLevelItem(fila));
    adcBase->SetFocus();
}

// Without a selected row nothing is removed, yet the button is still turned off if the list is
// empty, as it can be after lstLiq_DblClick took the last row.
void FrmLMan::cmdBaja_Click()
{
    if (QTreeWidgetItem *fila = LManCampos::FilaSeleccionada(*lstLiq))
        delete lstLiq->takeTopLevelItem(lstLiq->indexOfTopLevelItem(fila));
    if (lstLiq->topLevelItemCount() == 0)
        cmdBaja->setEnabled(false);
}

void FrmLMan::cmdBenef_Click()
{
    unsetCursor();
    m_bnf->InitForm(this, gTipoLiq, gLlamado == u"POST");
}

void FrmLMan::cmdDocu_Click()
{
    unsetCursor();
    m_dvd->InitForm(this, gTipoLiq, gLlamado == u"POST");
}

void FrmLMan::cmdOK_Click()
{
    FItemErrores::conErrores(this, [&] {
        // Each return before the end leaves the window open with its rows for correction; m_ok
        // becomes true only on the two successful paths.
        const bool post = gLlamado == u"POST";
        if (!post && !ValidaVigenciasLMan(post))
            return;
        if (Inicio::baseDeDatos().NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 1 &&
            !aceptaCambiosPost())
            return;
        if (!post && !LMan::ValidaDocsExigidos(*Documentos, *m_dvd->lstDVD))
            return;
        // LIQM takes the amounts as they stand in the list and writes the three lists into the
        // copies. Other types go through CallMandro; if it fails, the window closes as rejected.
        if (gTipoLiq == u"LIQM") {
            m_ok = true;
            LMan::Lst2LqaItem(*Conceptos, *lstLiq);
            LMan::Lst2DvdItem(*Documentos, *m_dvd->lstDVD);
            LMan::Lst2BnfItem(*Beneficios, *m_bnf->lstBNF);
        } else {
            qint32 hWnd = qint32(winId());
            if (LMan::CallMandro(*MandroGral, *gAraSrc, hWnd, *lstLiq, *m_bnf->lstBNF)) {
                m_ok = true;
                // The hand-back gives the tariff object these copies: they carry the results.
                Conceptos = gAraSrc->Conceptos();
                Beneficios = gAraSrc->Beneficios();
            }
        }
        done(m_ok ? QDialog::Accepted : QDialog::Rejected);
    });
}

// Post-shipment changes of an export declaration's amounts all go one way, and no line may go.
bool FrmLMan::aceptaCambiosPost()
{
    if (Conceptos->Cantidad() == 0)
        return true;
    // With 100 and 50 before, 120 and 60 pass (both up), 100 and 50 pass (no change), 120 and 40
    // are refused (up and down), and so are 120 and 50 (up and equal).
    bool sube = false;
    bool baja = false;
    bool igual = false;
    for (int i = 0; i < lstLiq->topLevelItemCount(); ++i) {
        QTreeWidgetItem *f = lstLiq->topLevelItem(i);
        lstLiq->setCurrentItem(f);
        const QuelobConceptosRef iguales =
            Conceptos->Busca(f->text(6), f->text(4), f->text(5).trimmed());
        // A line with no counterpart among the concepts counts as a decrease.
        if (iguales->Cantidad() == 0) {
            baja = true;
            continue;
        }
        QuelobConceptoRef primero;
        iguales->ItemPorIndice(0, primero);
        const Decimal monto = Catalogo::ConvierteDecimal(f->text(3));
        if (monto > primero->Monto())
            sube = true;
        else if (monto < primero->Monto())
            baja = true;
        else
            igual = true;
    }
    // The rule binds only under POST; for other calls the comparison has no effect on the answer.
    if (gLlamado != u"POST")
        return true;
    // The count is tested too, since a line deleted from the list never appears in the loop above.
    if ((sube && baja) || lstLiq->topLevelItemCount() != Conceptos->Cantidad() ||
        (sube && igual) || (baja && igual)) {
        Catalogo::MuestraError(9144);
        return false;
    }
    return true;
}

void FrmLMan::cmdCancel_Click()
{
    // Fills the line list again from the copies. Closing happens outside the guarded block, so an
    // error shown here does not stop the cancel.
    FItemErrores::conErrores(this, [&] { LMan::LlenarLstLQA(*lstLiq, *Conceptos, gTipoLiq); });
    m_ok = false;
    done(QDialog::Rejected);
}

bool FrmLMan::ValidaVigenciasLMan(bool pPost)
{
    if (pPost)
        return true;
    // The && stops at the first group that fails, so later groups are not checked: benefits first,
    // then concepts, then documents.
    return ValBenefLMan() && ValConcLMan() && ValDocsLMan();
}

bool FrmLMan::ValBenefLMan()
{
    // The first bad row ends the check, since faltaVigencia throws; true is returned only when
    // every row passes, and also for an empty list.
    return trapped(QStringLiteral("FrmLMan.ValBenefLMan"), [&] {
        CDataBase &db = Inicio::baseDeDatos();
        QTreeWidget &lista = *m_bnf->lstBNF;
        for (int i = 0; i < lista.topLevelItemCount(); ++i) {
            const QString codigo = lista.topLevelItem(i)->text(4);
            // The reverse of the concept rule: a benefit has to be in DEOCON, and its type must
            // equal gImpExp, A not being enough. Column 4 of lstBNF holds the code.
            if (db.NatPtr(QStringLiteral("DEOCON"), codigo) == -1)
                faltaVigencia(2303, codigo, "Comprobación DEOCON");
            Recordset rs;
            if (!LMan::LeeTax(codigo, rs))
                faltaVigencia(2300, codigo, "Comprobación TAX");
            if (tipoTax(rs) != Constantes::gImpExp)
                faltaVigencia(2309, codigo, "Comprobación CTAXIMPCO");
        }
        return true;
    });
}

bool FrmLMan::ValConcLMan()
{
    return trapped(QStringLiteral("FrmLMan.ValConcLMan"), [&] {
        CDataBase &db = Inicio::baseDeDatos();
        // Applies the DEOCON and type rules of AdcConcepto_CheckValue to all rows, because those
        // loaded by LlenarLstLQA never went through the field.
        for (int i = 0; i < lstLiq->topLevelItemCount(); ++i) {
            const QString codigo = lstLiq->topLevelItem(i)->text(6);
            Recordset rs;
            if (!LMan::LeeTax(codigo, rs))
                faltaVigencia(2300, codigo, "Comprobación TAX");
            if (db.NatPtr(QStringLiteral("DEOCON"), codigo) != -1)
                faltaVigencia(2307, codigo, "Comprobación DEOCON");
            if (tipoTax(rs) != Constantes::gImpExp && tipoTax(rs) != u"A")
                faltaVigencia(2309, codigo, "Comprobación Ctaxtipcto");
        }
        return true;
    });
}

bool FrmLMan::ValDocsLMan()
{
    return trapped(QStringLiteral("FrmLMan.ValDocsLMan"), [&] {
        QTreeWidget &lista = *m_dvd->lstDVD;
        for (int i = 0; i < lista.topLevelItemCount(); ++i) {
            const QString codigo = lista.topLevelItem(i)->text(0);
            Recordset rs;
            if (!LMan::LeeDoc(codigo, rs))
                faltaVigencia(2304, codigo, "Comprobación DOC");
            // A null CDOCINT skips the exclusion test; otherwise the document is refused with 2305
            // when EsDocExcluido holds for it.
            const Value interno = rs.value(QStringLiteral("CDOCINT"));
            if (!interno.isNull() && LMan::EsDocExcluido(UtilFnc::LeeCampoTexto(interno)))
                faltaVigencia(2305, codigo, "Comprobación DOC");
        }
        return true;
    });
}
