// The certificate form: opening by mode, the header fields with their lists and checks, the
// load of a stored certificate and the input-lines list.
#include "frmCtc.h"
#include "ui_frmCtc.h"

#include "BCompartido.h"
#include "BPrgnListas.h"
#include "BatchFncValida.h"
#include "CDataBase.h"
#include "CatAyuda.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CtcDb.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Reloj.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelSrv.h"
#include "ZelSrvConsultas.h"
#include "frmConPosAra.h"
#include "FilaConEnter.h"

#include <QFontMetrics>

#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// CustomizeWindowHint drops the default title bar buttons, so the window shows a title and no
// close button. The ways out are the form's own buttons and Esc, which Qt delivers to reject().
constexpr Qt::WindowFlags CtcFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

constexpr int TituloSaCons = 2100;
constexpr int FallaSaCons = 15;

QString tituloError()
{
    return QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error");
}

} // namespace

// "Error: [n] - text" under the application title and " - Error": the unexpected errors of the
// form's handlers.
void muestraErrorCtc(QWidget *form, const std::exception &e)
{
    // The number goes in before the description: arg() fills the lowest marker still present, so a
    // description that happened to hold "%1" would catch the second value if it were inserted
    // first.
    Dialogs::message(QStringLiteral("Error: [%1] - %2")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, form);
}

// A list quantity as the form shows it, and back.
QString formatoCtc(const Decimal &valor)
{
    // Two decimals match what the quantity, merma and resid fields accept. The list keeps the
    // figure as this text, and LVIns_DblClick, ValidaInsumos and GraboCtc turn it back into a
    // number with Catalogo::ConvierteDecimal.
    return valor.format(2);
}

// Builds the widgets and wires their signals. Masks, lengths and mandatory or optional use are
// left to ConfiguraControles, which InitForm runs at each opening, so a form that was constructed
// but not opened through InitForm is not ready for use.
frmCtc::frmCtc(QWidget *parent) : QDialog(parent, CtcFlags), ui(new Ui::frmCtc)
{
    ui->setupUi(this);
    setWindowFlags(CtcFlags);
    setModal(true);
    // The public pointers are aliases of the widgets setupUi created. Qt deletes those with the
    // form, so nothing here or outside may delete them.
    AcKieti = ui->AcKieti;
    AcCuit = ui->AcCuit;
    AcIespnce = ui->AcIespnce;
    AcKcetiunivta = ui->AcKcetiunivta;
    AcKQetiunivta = ui->AcKQetiunivta;
    AcClaseCert = ui->AcClaseCert;
    AcDocInicio = ui->AcDocInicio;
    AcDictamen = ui->AcDictamen;
    AcKciimncm = ui->AcKciimncm;
    AcKciimumm = ui->AcKciimumm;
    AcKQiimumm = ui->AcKQiimumm;
    AcKniimmerma = ui->AcKniimmerma;
    AcKniimresid = ui->AcKniimresid;
    LaDescCuit = ui->LaDescCuit;
    Frame1 = ui->Frame1;
    FKiim = ui->FKiim;
    LVIns = ui->LVIns;
    BIns = ui->BIns;
    BDel = ui->BDel;
    BReg = ui->BReg;
    BOk = ui->BOk;
    BSalir = ui->BSalir;

    // These four buttons do not trigger the check of the field being left. BOk and BIns run their
    // own validation in their handlers, while BSalir and BDel need none. BReg is not in the group.
    for (QWidget *b : {static_cast<QWidget *>(BOk), static_cast<QWidget *>(BSalir),
                       static_cast<QWidget *>(BIns), static_cast<QWidget *>(BDel)})
        Entrel::setCausesValidation(b, false);
    const QList<Entrel *> campos{AcKieti,     AcCuit,     AcIespnce,  AcKcetiunivta,
                                 AcKQetiunivta, AcClaseCert, AcDocInicio, AcDictamen,
                                 AcKciimncm,  AcKciimumm, AcKQiimumm, AcKniimmerma,
                                 AcKniimresid};
    for (Entrel *c : campos)
        c->setUpperCase(true);

    connect(AcKieti, &Entrel::ListRequest, this, &frmCtc::AcKieti_ListRequest);
    connect(AcKieti, &Entrel::CheckValue, this, &frmCtc::AcKieti_CheckValue);
    connect(AcCuit, &Entrel::CheckValue, this, &frmCtc::AcCuit_CheckValue);
    // The position, unit and quantity handlers each serve one header field and one input-line
    // field, so the lambda passes the field along. It must capture c by value, because the loop
    // variable is gone when the signal arrives.
    for (Entrel *c : {AcIespnce, AcKciimncm}) {
        connect(c, &Entrel::CheckValue, this, [this, c](bool &r) { posicion_CheckValue(c, r); });
        connect(c, &Entrel::ButtonClick, this, [this, c] { posicion_ButtonClick(c); });
    }
    for (Entrel *c : {AcKcetiunivta, AcKciimumm}) {
        connect(c, &Entrel::ListRequest, this,
                [this, c](EntrelListRequest &l) { unidad_ListRequest(c, l); });
        connect(c, &Entrel::CheckValue, this, [this, c](bool &r) { unidad_CheckValue(c, r); });
    }
    for (Entrel *c : {AcKQetiunivta, AcKQiimumm})
        connect(c, &Entrel::CheckValue, this, [this, c](bool &r) { cantidad_CheckValue(c, r); });
    connect(AcClaseCert, &Entrel::ListRequest, this, &frmCtc::AcClaseCert_ListRequest);
    // Leaving one of these fields re-evaluates whether the input lines may be entered. AcKieti is
    // not here because its own check calls HabilitaInsumos after the load.
    for (Entrel *c : {AcCuit, AcIespnce, AcKcetiunivta, AcKQetiunivta, AcClaseCert, AcDocInicio,
                      AcDictamen})
        connect(c, &Entrel::Validate, this, [this, c](bool &cancel) { cabecera_Validate(c, cancel); });

    connect(BIns, &QPushButton::clicked, this, &frmCtc::BIns_Click);
    connect(BDel, &QPushButton::clicked, this, &frmCtc::BDel_Click);
    connect(BReg, &QPushButton::clicked, this, &frmCtc::BReg_Click);
    connect(BOk, &QPushButton::clicked, this, &frmCtc::BOk_Click);
    connect(BSalir, &QPushButton::clicked, this, &frmCtc::BSalir_Click);
    connect(LVIns, &QTreeWidget::itemDoubleClicked, this, &frmCtc::LVIns_DblClick);
    new FilaConEnter(LVIns, [this] { LVIns_DblClick(); });
}

// Defined here and not in the header because unique_ptr needs the complete Ui::frmCtc to delete
// it, and this source includes ui_frmCtc.h.
frmCtc::~frmCtc() = default;

// Resets the form, applies the common configuration, then adjusts it to the mode and blocks in
// exec() until the window closes. If the preparation throws, the error is shown and the window
// does not open.
void frmCtc::InitForm(int pModo)
{
    {
        // The inner block ends the life of reloj before exec(); declared outside it, it would last
        // as long as the modal window.
        Reloj reloj;
        try {
            UtilFnc::LimpiaForm(this);
            LVIns->clear();
            gModo = pModo;
            UtilFnc::ReseteaControles(this);
            // Must come before the mode is applied below: it makes AcKieti optional, and then mode
            // 0 turns it into a shown field through GenNroCtc, and modes 1 and 2 make it
            // mandatory.
            ConfiguraControles();
            BDel->setEnabled(false);
            BReg->setEnabled(false);
            // The line fields start closed and HabilitaInsumos opens them once the header is
            // filled in.
            FKiim->setEnabled(false);
            if (gModo == 0) {
                // May throw a ZelError, which the catch below shows, so an insertion does not open
                // without its provisional number.
                GenNroCtc();
            } else {
                AcKieti->setTypeUse(Entrel::UseMandatory);
            }
            UtilFnc::CentraForm(this);
        } catch (const std::exception &e) {
            reloj.pausa();
            muestraErrorCtc(this, e);
            return;
        }
    }
    // In mode 0 the number is already given, so entry starts at the CUIT. In modes 1 and 2 it
    // starts at the number, whose check loads the certificate.
    if (gModo == 0)
        AcCuit->SetFocus();
    else
        AcKieti->SetFocus();
    exec();
}

// Sets the fields to the state of an insertion or modification. Running it again also undoes the
// UseShown that AcKieti_CheckValue gives the header fields in mode 2.
void frmCtc::ConfiguraControles()
{
    AcKieti->setTypeUse(Entrel::UseOptional);
    AcKieti->setTypeMask(3);
    // Seven digits and no decimals give 9999999 at most, which fits the int that the load, store
    // and delete calls convert the number to.
    AcKieti->setNIntegers(7);
    AcKieti->setNDecimals(0);
    AcKieti->setNColumns(4);
    AcKieti->setButtonVisible(true);
    AcKieti->setTypeOfList(Entrel::ListCodes);

    AcCuit->setTypeUse(Entrel::UseMandatory);
    AcCuit->setTypeMask(0);
    AcCuit->setMaxLength(11);
    AcCuit->setFixedLength(11);

    // Ten characters is the dotted position, as in 0000.00.00. CallSaCons and posicion_ButtonClick
    // cut longer codes to the same ten, so the three lengths must change together.
    for (Entrel *c : {AcIespnce, AcKciimncm}) {
        c->setTypeMask(0);
        c->setMaxLength(10);
        c->setFixedLength(10);
        c->setButtonVisible(true);
        c->setTypeOfList(Entrel::ListSearch);
    }
    for (Entrel *c : {AcKcetiunivta, AcKciimumm}) {
        c->setTypeMask(0);
        c->setMaxLength(2);
        c->setNColumns(2);
        c->setButtonVisible(true);
        c->setTypeOfList(Entrel::ListCodes);
    }
    for (Entrel *c : {AcKQetiunivta, AcKQiimumm}) {
        c->setTypeMask(7);
        c->setNIntegers(16);
        c->setNDecimals(2);
        c->setAlignment(1);
    }
    // Two integers and two decimals, so the highest merma or resid that can be entered is 99.99.
    for (Entrel *c : {AcKniimmerma, AcKniimresid}) {
        c->setTypeMask(7);
        c->setNIntegers(2);
        c->setNDecimals(2);
        c->setAlignment(1);
    }
    AcClaseCert->setMaxLength(3);
    AcClaseCert->setNColumns(2);
    AcClaseCert->setTypeOfList(Entrel::ListCodes);
    AcClaseCert->setButtonVisible(true);
    // The class has no CheckValue handler in this form: its check is against the list that
    // AcClaseCert_ListRequest supplies.
    AcClaseCert->setValidateWithList(true);
    for (Entrel *c : {AcDocInicio, AcDictamen}) {
        c->setTypeMask(0);
        c->setMaxLength(39);
    }
    for (Entrel *c : {AcIespnce, AcKcetiunivta, AcKQetiunivta, AcClaseCert})
        c->setTypeUse(Entrel::UseMandatory);
    // The line fields are optional so that the header can be validated and stored while they are
    // empty. BIns_Click demands them together when a line is added.
    for (Entrel *c : {AcDocInicio, AcDictamen, AcKciimncm, AcKciimumm, AcKQiimumm, AcKniimmerma,
                      AcKniimresid})
        c->setTypeUse(Entrel::UseOptional);
    LaDescCuit->clear();

    // Each column as the form sets it, wider where its header or widest value needs it in the
    // desktop's font.
    const QFontMetrics fm(LVIns->font());
    // Sample texts of the widest expected content, in column order. A column takes the larger of
    // its twips width and its widest text plus 24 pixels: at 96 dpi 1400 twips are about 93
    // pixels, so a text of 80 pixels gives 104 and that wins, while one of 60 gives 84 and the
    // column stays at 93.
    const QString anchos[] = {QStringLiteral("0000.00.00 "), QStringLiteral("Unidad"),
                              QStringLiteral("9.999.999.999,99"), QStringLiteral("Porc.Merma"),
                              QStringLiteral("Porc.Res.o Desp.")};
    const int twips[] = {1400, 1400, 1600, 1600, 1600};
    for (int c = 0; c < 5; ++c)
        LVIns->setColumnWidth(
            c, std::max({Twips::toPixels(twips[c]),
                         std::max(fm.horizontalAdvance(anchos[c]),
                                  fm.horizontalAdvance(LVIns->headerItem()->text(c))) +
                             24}));
    int total = 0;
    for (int c = 0; c < 5; ++c)
        total += LVIns->columnWidth(c);
    // The frame allowance is added to the sum of the columns so that the layout cannot squeeze the
    // list below their width.
    LVIns->setMinimumWidth(total + 4 * LVIns->frameWidth());
    QTreeWidgetItem *cab = LVIns->headerItem();
    cab->setTextAlignment(1, Qt::AlignCenter);
    for (int c = 2; c <= 4; ++c)
        cab->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

// Opens the input-line frame when the five mandatory header fields hold text, and closes it again
// if one is emptied. It looks at presence and not at validity, which is the business of the
// CheckValue handlers; AcDocInicio and AcDictamen do not count because they are optional.
void frmCtc::HabilitaInsumos()
{
    bool completos = true;
    for (const Entrel *c : {AcCuit, AcIespnce, AcKcetiunivta, AcKQetiunivta, AcClaseCert})
        completos = completos && !c->text().isEmpty();
    FKiim->setEnabled(completos);
}

// Leaves cancel untouched, so it does not hold the user in the field; refusing a value belongs to
// CheckValue.
void frmCtc::cabecera_Validate(Entrel *campo, bool &cancel)
{
    Q_UNUSED(campo);
    Q_UNUSED(cancel);
    HabilitaInsumos();
}

// Offers the certificates of the current Inicio::gCuit, the same key that AcKieti_CheckValue loads
// with, so that what the list shows can be opened. Column 0 is the value that goes to the field
// and column 1 its description.
void frmCtc::AcKieti_ListRequest(EntrelListRequest &request)
{
    request.sql = CtcDb::ListaCertificadosSql();
    request.params = {Inicio::gCuit};
    request.codeColumn = 0;
    request.descColumn = 1;
    request.columns = {{QStringLiteral("Certificado"), 1200, 0,
                        QStringLiteral("Identificador del certificado provisorio")},
                       {QStringLiteral("Imp/Exp"), 1200, 0,
                        QStringLiteral("CUIT Importador/exportador")},
                       {QStringLiteral("Clase"), 1200, 0, QStringLiteral("Clase del certificado")},
                       {QStringLiteral("Pos.NCM"), 1200, 0,
                        QStringLiteral("Posicion arancelaria producto final")}};
    if (Inicio::gDataBase)
        AcKieti->setListConnection(Inicio::gDataBase->Connection());
}

// Loads the stored certificate whose number was entered: header first, then the lines, then the
// uses and buttons that suit the mode. The number is rejected if it does not exist for
// Inicio::gCuit or if the load throws.
void frmCtc::AcKieti_CheckValue(bool &reject)
{
    Reloj reloj;
    // Rejected until the load has run to its end, so both the early return and the catch leave the
    // number refused without setting it again.
    reject = true;
    try {
        CtcDb::Certificado ctc;
        const int numero = int(AcKieti->value().toInt());
        if (!CtcDb::LeeCertificado(numero, Inicio::gCuit, ctc)) {
            reloj.pausa();
            Dialogs::message(QStringLiteral("No existe el certificado solicitado"),
                             StringTable::text(100), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            return;
        }
        BReg->setEnabled(false);
        AcCuit->setText(ctc.impexp);
        AcIespnce->setText(ctc.ncm);
        AcClaseCert->setText(ctc.clase);
        AcKcetiunivta->setText(ctc.univta);
        AcKQetiunivta->setValue(Value(ctc.qunivta));
        AcDocInicio->setText(ctc.ditr);
        AcDictamen->setText(ctc.dtcn);
        // Opens the line frame from the values just loaded, without waiting for the user to leave
        // a header field.
        HabilitaInsumos();

        LVIns->clear();
        const QList<CtcDb::Insumo> insumos = CtcDb::LeeInsumos(numero);
        for (const CtcDb::Insumo &i : insumos) {
            auto *fila = new QTreeWidgetItem(
                QStringList{i.ncm, i.umm, formatoCtc(i.cantidad), formatoCtc(i.merma),
                            formatoCtc(i.resid)});
            // An empty mark means the line comes from the tables and has not been checked in this
            // window. ValidaInsumos checks such lines before registering and skips those marked
            // "S".
            fila->setData(0, Qt::UserRole, QString());
            for (int c = 2; c <= 4; ++c)
                fila->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            fila->setTextAlignment(1, Qt::AlignCenter);
            // Inserting at 0 puts the last line read on top, the same place BIns_Click gives a new
            // one: lines read as A, B, C show as C, B, A.
            LVIns->insertTopLevelItem(0, fila);
        }
        if (!insumos.isEmpty()) {
            BDel->setEnabled(true);
            BReg->setEnabled(true);
        }
        const bool modifica = gModo == 1;
        // Mode 2 just shows the header. cabeceraCompleta asks for fields whose use is
        // UseMandatory, so this choice also decides what it demands.
        for (Entrel *c : {AcCuit, AcIespnce, AcKcetiunivta, AcKQetiunivta, AcClaseCert})
            c->setTypeUse(modifica ? Entrel::UseMandatory : Entrel::UseShown);
        for (Entrel *c : {AcDocInicio, AcDictamen})
            c->setTypeUse(modifica ? Entrel::UseOptional : Entrel::UseShown);
        // The mode has the last word over the states set from the lines. In mode 1 BReg stays
        // enabled even with an empty list, which BReg_Click refuses itself; in mode 2 the three
        // line and registration buttons end up disabled and BOk does the deletion.
        BIns->setEnabled(modifica);
        BReg->setEnabled(modifica);
        if (!modifica)
            BDel->setEnabled(false);
        reject = false;
    } catch (const std::exception &e) {
        reloj.pausa();
        muestraErrorCtc(this, e);
    }
}

// Accepts the CUIT when ZelSrv::ConsultaIPR finds its data, and shows field 5 of the answer beside
// it.
void frmCtc::AcCuit_CheckValue(bool &reject)
{
    Reloj reloj;
    reject = true;
    ZelSrv::DatosIPR datos;
    QString error;
    reloj.pausa();
    if (!ZelSrv::ConsultaIPR(AcCuit->text(), datos, 1, error)) {
        // Otherwise the description of the previous CUIT would remain next to the refused one.
        LaDescCuit->clear();
        return;
    }
    LaDescCuit->setText(datos.campo[5]);
    reject = false;
}

// Serves the product position of the header and that of the input line. An empty line position
// passes, but an empty header position goes on to the checks.
void frmCtc::posicion_CheckValue(Entrel *campo, bool &reject)
{
    // The input-line fields are optional until "&Insertar" asks for them whole.
    if (campo == AcKciimncm && campo->text().isEmpty()) {
        reject = false;
        return;
    }
    Reloj reloj;
    reloj.pausa();
    QString error;
    // The order matters: the central service is consulted when ValidaPosicionNCM has accepted the
    // position, so a malformed one costs no exchange.
    reject = !BatchFnc::ValidaPosicionNCM(campo->text(), error) || !CallSaCons(campo->text());
}

// Asks the sa_cons service whether a position is in force at the operation date and returns true
// when a row of the answer matches it. Exceptions are shown here and give false, so callers see a
// plain refusal. ValidaInsumos uses it too, for stored lines.
bool frmCtc::CallSaCons(const QString &pClave)
{
    // Returns false so that the exits below can show the box and leave in one statement.
    const auto noExiste = [&] {
        Dialogs::message(QStringLiteral("La clave: ") + pClave +
                             QStringLiteral(" no existe o se encuentra fuera de vigencia"),
                         QStringLiteral("ERROR"), Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                         this);
        return false;
    };
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, pClave);
        const QString fecha = Inicio::gDataBase ? Inicio::gDataBase->OperDate() : QString();
        msg->PoneCelda(0, 1, BCompartido::ConvierteFecha(fecha));
        QString error;
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sa_cons"), msg, TituloSaCons, FallaSaCons,
                                     error))
            return false;
        // Row 0 of the answer is not compared, so fewer than two rows means there is no position
        // to look at.
        if (msg->Filas() < 2)
            return noExiste();
        for (int f = 1; f < msg->Filas(); ++f) {
            const QString clave = msg->Celda(f, 0);
            // A full 15-character code also counts when its first ten are the key: 8471.30.12
            // matches 8471.30.12.100A, but not a 12-character 8471.30.12.1.
            if (clave == pClave || (clave.size() == 15 && clave.left(10) == pClave))
                return true;
        }
        return noExiste();
    } catch (const std::exception &e) {
        muestraErrorCtc(this, e);
        return false;
    }
}

// Opens the position query with the field's current value and brings back the choice. The date is
// shown but not editable there. If nothing was chosen the field keeps its value; a longer code is
// cut to the ten characters the field holds.
void frmCtc::posicion_ButtonClick(Entrel *campo)
{
    frmConPosAra consulta(parentWidget() ? parentWidget() : this);
    consulta.adcFecha->setTypeUse(Entrel::UseShown);
    consulta.adcCod->setValue(campo->value());
    consulta.InitForm();
    if (!consulta.gpPosAran.isEmpty())
        campo->setValue(Value(consulta.gpPosAran.left(10)));
}

void frmCtc::unidad_ListRequest(Entrel *campo, EntrelListRequest &request)
{
    // Two columns, in step with the setNColumns(2) of both unit fields.
    request.columns = {EntrelColumn{}, EntrelColumn{}};
    QString fecha;
    CatAyuda::ArmaListaCatalogo(*campo, QStringLiteral("UMM"), QStringLiteral("CUMMUNTMSR"),
                                QStringLiteral("LUMMUNTMSR"), fecha, QStringLiteral("DUMMEFF"),
                                QStringLiteral("DUMMFIN"), request, 800, 2000, 1, 0);
}

// As with the position, an empty unit passes in the input line and is checked in the header.
void frmCtc::unidad_CheckValue(Entrel *campo, bool &reject)
{
    if (campo == AcKciimumm && campo->text().isEmpty()) {
        reject = false;
        return;
    }
    QString error;
    reject = !BatchFnc::ValidaUnidadMedida(campo->text(), error);
}

// Refuses zero and negative quantities with message 2135: 0.00 is rejected and 0.01 passes. An
// empty quantity is let through in the input line, where BIns_Click asks for it.
void frmCtc::cantidad_CheckValue(Entrel *campo, bool &reject)
{
    if (campo == AcKQiimumm && campo->text().isEmpty()) {
        reject = false;
        return;
    }
    const Decimal valor = campo->value().toDecimal();
    reject = valor.sign() <= 0;
    if (reject)
        Catalogo::MuestraError(2135);
}

void frmCtc::AcClaseCert_ListRequest(EntrelListRequest &request)
{
    BPrgn::CargaListaPTR(*AcClaseCert, QStringLiteral("CLACER"), request, 800, 2000);
}

// Two lines are the same when position and unit both match, whatever their quantities, so one
// position may appear once in each unit. A line under edition does not clash with itself, because
// LVIns_DblClick has already taken it out of the list.
bool frmCtc::InsumoDuplicado(const QString &pPosicion, const QString &pUnidad) const
{
    for (int i = 0; i < LVIns->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *fila = LVIns->topLevelItem(i);
        if (fila->text(0) == pPosicion && fila->text(1) == pUnidad)
            return true;
    }
    return false;
}

void frmCtc::LimpiaInsumo()
{
    for (Entrel *c : {AcKciimncm, AcKciimumm, AcKQiimumm, AcKniimmerma, AcKniimresid}) {
        c->setText(QString());
        c->setProp60(true);
    }
}

// Registration needs at least one line and no earlier attempt whose answer was lost. Call it after
// the list or m_registroIncierto changes, since it reads both as they stand.
void frmCtc::habilitaRegistrar()
{
    BReg->setEnabled(false);
    BReg->setEnabled(!m_registroIncierto && LVIns->topLevelItemCount() > 0);
}

// Moves the five line fields to a new row of the list. It validates them, demands them complete,
// refuses duplicates, and then clears them for the next line. The tables are not touched until
// GraboCtc.
void frmCtc::BIns_Click()
{
    if (gModo == 2)
        return;
    Reloj reloj;
    try {
        if (!UtilFnc::ValidaControlesLista(
                {AcKciimncm, AcKciimumm, AcKQiimumm, AcKniimmerma, AcKniimresid}))
            return;
        // The quantity is tested by value, so a typed 0 counts as missing. Merma and resid are
        // tested by text, so a typed 0 is accepted there and an empty field is not.
        if (AcKciimncm->text().isEmpty() || AcKciimumm->text().isEmpty() ||
            AcKQiimumm->value().toDecimal().isZero() || AcKniimmerma->text().isEmpty() ||
            AcKniimresid->text().isEmpty()) {
            reloj.pausa();
            Catalogo::MuestraError(2002);
            AcKciimncm->SetFocus();
            return;
        }
        if (InsumoDuplicado(AcKciimncm->value().toText(), AcKciimumm->value().toText())) {
            reloj.pausa();
            Dialogs::message(
                QStringLiteral("Insumo duplicado. Ha ingresado un insumo con los mismos datos"),
                StringTable::text(100), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
            AcKciimncm->SetFocus();
            return;
        }
        auto *fila = new QTreeWidgetItem(QStringList{
            AcKciimncm->text().trimmed(), AcKciimumm->text(),
            formatoCtc(AcKQiimumm->value().toDecimal()),
            formatoCtc(AcKniimmerma->value().toDecimal()),
            formatoCtc(AcKniimresid->value().toDecimal())});
        // Marks the line as already checked by its fields, so ValidaInsumos does not consult the
        // central system for it again.
        fila->setData(0, Qt::UserRole, QStringLiteral("S"));
        fila->setTextAlignment(1, Qt::AlignCenter);
        for (int c = 2; c <= 4; ++c)
            fila->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        LVIns->insertTopLevelItem(0, fila);
        BDel->setEnabled(true);
        habilitaRegistrar();
        LimpiaInsumo();
        AcKciimncm->SetFocus();
    } catch (const std::exception &e) {
        reloj.pausa();
        muestraErrorCtc(this, e);
    }
}

void frmCtc::BDel_Click()
{
    QTreeWidgetItem *fila = LVIns->currentItem();
    // The current row can remain without being selected, so both are required before acting on it.
    if (!fila || !fila->isSelected() || gModo == 2)
        return;
    // Deleting the item also takes it out of the tree, so the count habilitaRegistrar reads next
    // is the new one. The stored certificate changes when GraboCtc runs.
    delete fila;
    habilitaRegistrar();
}

// Moves the selected row back to the line fields to be changed, replacing what they held. Until
// BIns_Click inserts it again the line is not in the list, and GraboCtc would store the
// certificate without it.
void frmCtc::LVIns_DblClick()
{
    QTreeWidgetItem *fila = LVIns->currentItem();
    if (!fila || !fila->isSelected() || gModo == 2)
        return;
    AcKciimncm->setText(fila->text(0));
    AcKciimumm->setText(fila->text(1));
    AcKQiimumm->setValue(Value(Catalogo::ConvierteDecimal(fila->text(2))));
    AcKniimmerma->setValue(Value(Catalogo::ConvierteDecimal(fila->text(3))));
    AcKniimresid->setValue(Value(Catalogo::ConvierteDecimal(fila->text(4))));
    // Must follow the reads above, which take their texts from this row.
    delete fila;
    habilitaRegistrar();
    AcKciimncm->SetFocus();
}

void frmCtc::BSalir_Click()
{
    // Closes without storing. It calls done() and not reject(), which is overridden below to come
    // back here and would recurse.
    done(QDialog::Rejected);
}

// Esc arrives here, so it leaves by the same path as BSalir.
void frmCtc::reject()
{
    BSalir_Click();
}
