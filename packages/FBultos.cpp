// The packages window: frame, opening, stored data, field states and the package lines' source.
#include "FBultos.h"
#include "ui_FBultos.h"

#include "BMainFields.h"
#include "BMainLookups.h"
#include "BPrgnListas.h"
#include "BultosDb.h"
#include "BultosListas.h"
#include "CDataBase.h"
#include "Carteles.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "Inicio.h"
#include "Recordset.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"
#include "Reloj.h"

#include <QApplication>
#include <QTreeWidget>

namespace {

// Runs the packages window from creation to release around one shared instance, which this pointer
// tracks. Opening is a fixed sequence in InitForm: the stored declaration is read, field states
// are set from it, the package lines are loaded, and then the modal loop starts. The order
// matters, since the states depend on texts already loaded and the line source on the title
// fields. A failure in the first two steps unloads the window, and closing it ends in the same
// unloading, which clears the pointer before the object is destroyed.
FBultos *cargado = nullptr;

// A field's state weight (kept in its Tag by the state setter).
int peso(const Entrel *campo)
{
    return BMain::PesoCampo(campo);
}

// Each name has to equal the control's object name, odd spellings included, because PonCarteles
// looks the control up by it and asserts that it was found.
constexpr Cartel Carteles[] = {
    {"LaDelaracion", 183}, {"FraMani", 184},     {"LaMani", 185},          {"LaDocTrans", 186},
    {"LaIdMani", 198},     {"LaMarca", 187},     {"LADepo", 188},          {"FraTrans", 190},
    {"LaVia", 191},        {"LaNomTrans", 192},  {"LaBandera", 193},       {"LaVencEmb", 194},
    {"laAgrTrn", 195},     {"LaFecArribo", 196}, {"LaTransportista", 197}, {"FraBultos", 199},
    {"BOk", 12},           {"BCancel", 13},      {"LaNumBul", 200},        {"FraEmb", 201},
    {"LaCodEmb", 202},     {"LaTipEmb", 203},    {"LaCanDisp", 204},       {"LaPeso", 205},
    {"LaCanDesp", 206},    {"BInsBul", 150},     {"BBajaBul", 151},
};

// Field formats: mask, length (text) or integer and decimal digits, help-list columns,
// select-on-entry.
constexpr struct
{
    // Object name used by findChild in InitControles; a name with no matching Entrel trips the
    // assertion there.
    const char *campo;
    int mascara;
    // Read only for masks other than 3 and 7; 0 sets no maximum length, as in the two rows with
    // mask 5.
    int largo;
    // Integer and decimal digits are read only for masks 3 and 7: AcQbulummbrt, with mask 7, gets
    // 9 integers and 3 decimals.
    int enteros;
    int decimales;
    // 0 leaves the field's own column count as it is.
    int columnas;
    bool prop60;
} Formatos[] = {
    {"AcSrvIdso", 0, 16, 0, 0, 0, false},     {"AcCddtpfxtit", 0, 5, 0, 0, 2, true},
    {"AcCddtcrpzn1", 0, 18, 0, 0, 0, true},   {"AcCddtmrqnum", 0, 35, 0, 0, 0, false},
    {"AcCddtdep", 0, 3, 0, 0, 2, false},      {"AcCddtmdetrn", 0, 1, 0, 0, 2, false},
    {"AcNddtimmtrn", 0, 20, 0, 0, 0, false},  {"AcDddtvenemb", 5, 0, 0, 0, 2, false},
    {"AcCddttransp", 0, 11, 0, 0, 0, true},   {"AcCddtpaytrn", 0, 3, 0, 0, 2, false},
    {"AcDdtarvtrn", 5, 0, 0, 0, 2, false},    {"AcPresenciaDoc", 0, 1, 0, 0, 2, false},
    {"AcCbulnatemb", 0, 2, 0, 0, 2, false},   {"AcCbulext", 0, 1, 0, 0, 2, false},
    {"AcLbulnumcls", 0, 100, 0, 0, 0, false}, {"AcQbuldso", 3, 0, 9, 0, 0, false},
    {"AcQbulummbrt", 7, 0, 9, 3, 0, false},   {"AcQbuldeclar", 3, 0, 9, 0, 0, true},
};

} // namespace

FBultos &FBultos::Carga()
{
    // The result of new is not kept here because the constructor stores itself in cargado.
    if (!cargado)
        new FBultos;
    return *cargado;
}

FBultos *FBultos::Cargado()
{
    return cargado;
}

FBultos::FBultos() : QDialog(FMain::instance()), ui(std::make_unique<Ui::FBultos>())
{
    // Set before Form_Load, so a call to Carga made during loading gets this instance instead of
    // building a second one.
    cargado = this;
    ui->setupUi(this);
    // These public pointers are copies of the form's own and can only be taken after setupUi has
    // created the controls.
    LVBul = ui->LVBul;
    LaIddtextDesc = ui->LaIddtextDesc;
    LaIdsoDesc = ui->LaIdsoDesc;
    AcCddtpfxtit = ui->AcCddtpfxtit;
    AcCddtcrpzn1 = ui->AcCddtcrpzn1;
    BInsBul = ui->BInsBul;
    BBajaBul = ui->BBajaBul;
    FraBultos = ui->FraBultos;
    Form_Load();
}

FBultos::~FBultos()
{
    // Deletion is deferred, so a newer window may already be registered by now; only the
    // instance's own registration is cleared.
    if (cargado == this)
        cargado = nullptr;
}

void FBultos::Form_Load()
{
    InitControles();
    InitCarteles();
    ui->AcCddtdep->setDescControl(ui->LaDepDesc);
    Entrel::setCausesValidation(ui->BCancel, false);
    conectaListas();
    conectaTitulo();
    connect(ui->BCancel, &QPushButton::clicked, this, [this] { BCancel_Click(); });
    conectaTransporte();
    conectaLineas();
    conectaAceptar();
}

void FBultos::InitControles()
{
    for (const auto &f : Formatos) {
        auto *campo = findChild<Entrel *>(QLatin1String(f.campo));
        Q_ASSERT(campo);
        campo->setTypeMask(f.mascara);
        // The two numeric masks take digit counts instead of a maximum length.
        if (f.mascara == 3 || f.mascara == 7) {
            campo->setNDecimals(f.decimales);
            campo->setNIntegers(f.enteros);
            campo->setAlignment(1);
        } else if (f.largo > 0) {
            campo->setMaxLength(f.largo);
        }
        if (f.columnas > 0)
            campo->setNColumns(f.columnas);
        if (f.prop60)
            campo->setProp60(true);
        // AcCddtmrqnum is the one field in the table that keeps lower case as typed.
        campo->setUpperCase(campo != ui->AcCddtmrqnum);
        campo->setRevalidate(campo != ui->AcLbulnumcls && campo != ui->AcCddtmrqnum &&
                             campo != ui->AcDdtarvtrn && campo != ui->AcPresenciaDoc);
    }
    // These nine fields get a list button; the next loop gives six of them a code list, and the
    // prefix and the two dates get their own list types after it.
    for (Entrel *campo :
         {ui->AcCddtpfxtit, ui->AcCddtdep, ui->AcCddtmdetrn, ui->AcCddtpaytrn, ui->AcDddtvenemb,
          ui->AcDdtarvtrn, ui->AcPresenciaDoc, ui->AcCbulnatemb, ui->AcCbulext})
        campo->setButtonVisible(true);
    for (Entrel *campo : {ui->AcCddtdep, ui->AcCddtmdetrn, ui->AcCddtpaytrn, ui->AcPresenciaDoc,
                          ui->AcCbulnatemb, ui->AcCbulext})
        campo->setTypeOfList(Entrel::ListCodes);
    // Matches CargaListaPrefijo, which adds the rows itself and leaves the request's query empty.
    ui->AcCddtpfxtit->setTypeOfList(Entrel::ListOwnRows);
    ui->AcDddtvenemb->setTypeOfList(Entrel::ListDate);
    ui->AcDdtarvtrn->setTypeOfList(Entrel::ListDate);

    // Five columns shown; package numbers, unit, QBULDSP and line number travel hidden.
    QTreeWidget *lista = ui->LVBul;
    // LineasLista reads nine columns by position, so this count, that loop and the texts given to
    // AgregaLinea must change together.
    lista->setColumnCount(9);
    const int anchos[] = {1000, 1000, 2000, 2000, 2000};
    for (int i = 0; i < 5; ++i)
        lista->setColumnWidth(i, Twips::toPixels(anchos[i]));
    for (int i = 5; i < 9; ++i)
        lista->setColumnHidden(i, true);
    // The type is centred and the three quantities right-aligned, headers with their cells.
    lista->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    for (int i = 2; i <= 4; ++i)
        lista->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
}

void FBultos::conectaChequeos(std::initializer_list<Chequeo> chequeos)
{
    // The member pointer is copied into the lambda because the initializer list no longer exists
    // when the signal fires. The signal hands over reject by reference, so the result goes
    // straight back to the emitter.
    for (const Chequeo &c : chequeos)
        connect(c.campo, &Entrel::CheckValue, this, [this, check = c.check](bool &reject) {
            // An exception must not travel out through Qt's signal delivery, so it ends here as a
            // message and a rejected value.
            try {
                (this->*check)(reject);
            } catch (const std::exception &e) {
                reject = true;
                Dialogs::message(Inicio::textoError(e), Inicio::tituloError(),
                                 Dialogs::Icon::Critical);
            }
        });
}

void FBultos::InitCarteles()
{
    setWindowTitle(StringTable::text(182));
    PonCarteles(*this, Carteles);
}

void FBultos::conectaListas()
{
    connect(ui->AcCddtpfxtit, &Entrel::ListRequest, this,
            [this](EntrelListRequest &r) { AcCddtpfxtit_ListRequest(r); });
    const struct
    {
        Entrel *campo;
        const char *tipo;
    } ptr[] = {
        {ui->AcCddtmdetrn, "MODTRN"}, {ui->AcCbulext, "TIPEMB"}, {ui->AcPresenciaDoc, "TABON"}};
    // The field and the type are captured by value because the array is local and gone by the time
    // a list is requested.
    for (const auto &p : ptr)
        connect(p.campo, &Entrel::ListRequest, this,
                [campo = p.campo, tipo = QString::fromLatin1(p.tipo)](EntrelListRequest &r) {
                    BPrgn::CargaListaPTR(*campo, tipo, r, 800, 2000);
                });
}

void FBultos::AcCddtpfxtit_ListRequest(EntrelListRequest &request)
{
    // Rows added before a failure are not taken out here, so a section marker can already be in
    // the field when the message appears.
    try {
        BultosDb::CargaListaPrefijo(*ui->AcCddtpfxtit, request);
    } catch (const std::exception &e) {
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical);
    }
}

void FBultos::InitForm()
{
    {
        // Lives only in this block, so it is gone before exec starts, and the early returns
        // destroy it as well.
        Reloj espera;
        UtilFnc::LimpiaForm(this);
        ui->LaIddtextDesc->setText(Constantes::gIddtActual);
        if (!fLoadMani()) {
            const QString texto = Catalogo::ObtieneMensaje(5011);
            Dialogs::message(texto, texto, Dialogs::Icon::Critical);
            // The window has not been shown yet, so cierra only unloads it. The object still
            // exists until its deferred deletion, but nothing should use it after this return.
            cierra();
            return;
        }
        ui->LaDepDesc->setText(BMain::ObtieneNombreDeposito(ui->AcCddtdep->text()));
        // Has to follow fLoadMani, because the deposit's state depends on the transport mode text
        // loaded there.
        if (!SetIndicadores()) {
            cierra();
            return;
        }
        // Replaces the IDSO text that fLoadMani put in this field; the stored value stays visible
        // in LaIdsoDesc. The first part is the ninth and tenth characters of the operating date,
        // so it depends on the layout of that text.
        ui->AcSrvIdso->setText(Inicio::baseDeDatos().OperDate().mid(8, 2) + Constantes::gAduana +
                               QStringLiteral("MANI"));
        ui->AcSrvIdso->setIsTextOk(true);
        // Both flags start at gNo on each opening, whatever fLoadMani read for them.
        gFalSob = Constantes::gNo;
        gAfectaFraccion = Constantes::gNo;
        // Ok stays disabled while the lines load, so a failed load leaves it that way.
        ui->BOk->setEnabled(false);
        show();
        // Paints at once, since no event loop runs between show and the end of the loading.
        repaint();
        bool mantiene = true;
        if (!CargaBultos(mantiene))
            return;
        ui->BOk->setEnabled(true);
        if (peso(ui->AcCddtpfxtit) >= 1) {
            // Marks the title as not checked, even when a stored one was loaded.
            gAcCddtcrpzn1 = false;
            if (ui->AcCddtpfxtit->text().isEmpty())
                ui->AcCddtpfxtit->SetFocus();
            else
                ui->AcCddtcrpzn1->SetFocus();
        }
    }
    // Qt applies a change of modality only when a window is shown, so the window that is already
    // up is hidden first and exec shows it again as modal.
    hide();
    exec();
}

bool FBultos::fLoadMani()
{
    Recordset rs;
    if (!BultosDb::LeeDeclaracion(Constantes::gIddtActual, rs))
        return false;
    auto texto = [&](const char *c) { return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(c))); };
    auto numero = [&](const char *c) {
        return UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(c)));
    };
    gItit = texto("ITIT");
    gFraccionado = texto("CDDTFRAC");
    gAfectaFraccion = texto("CDDTFRAAFE");
    gFalSob = texto("CDDTFALSOB");
    gCddtstubul = texto("CDDTSTUBUL");
    // Decides below whether the four title fields count as validated: only a stored package state
    // equal to gValido makes them so.
    gEstadoLdsBul = gCddtstubul == Constantes::gValido;
    gCddtprd = texto("CDDTPRD");
    gBulDeclar = numero("QDDTBULTOS");
    gPesoBruto = numero("QDDTPDSBRT");
    gIdal = texto("IDAL");
    gIddt = texto("IDDT");
    const struct
    {
        Entrel *campo;
        const char *columna;
    } validados[] = {{ui->AcCddtpfxtit, "CDDTPFXTIT"},
                     {ui->AcCddtcrpzn1, "CDDTCRPZN1"},
                     {ui->AcSrvIdso, "IDSO"},
                     {ui->AcNddtimmtrn, "NDDTIMMTRN"}};
    for (const auto &v : validados) {
        v.campo->setText(texto(v.columna));
        v.campo->setIsTextOk(gEstadoLdsBul);
    }
    // Taken from the controls after loading, so later comparisons use the text as the fields hold
    // it.
    m_prefijoGuardado = ui->AcCddtpfxtit->text();
    m_numeroGuardado = ui->AcCddtcrpzn1->text();
    // Pads to six digits: "42" becomes "00000042" and its last six characters give "000042". An
    // empty value shows as "000000", and a longer one keeps only its last six characters.
    ui->LaCddtcrpzn2Desc->setText((QStringLiteral("000000") + texto("CDDTCRPZN2")).right(6));
    ui->LaCddtcrpzn3Desc->setText(texto("CDDTCRPZN3"));
    ui->LaIdsoDesc->setText(texto("IDSO"));
    ui->AcCddtmrqnum->setText(texto("CDDTMRQNUM"));
    ui->AcCddtdep->setText(texto("CDDTDEP"));
    ui->AcCddtmdetrn->setText(texto("CDDTMDETRN"));
    ui->AcCddtpaytrn->setText(texto("CDDTPAYTRN"));
    ui->AcCddttransp->setText(texto("CDDTTRANSP"));
    auto fecha = [&](const char *c) {
        const Value v = rs.value(QLatin1String(c));
        // A null or empty date leaves the field blank; otherwise 5 March 2024 is written as
        // 05/03/2024.
        return v.isNull() || v.isEmpty()
                   ? QString()
                   : v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    };
    ui->AcDdtarvtrn->setText(fecha("DDDTARVTRN"));
    ui->AcDddtvenemb->setText(fecha("DDDTVENEMB"));
    // These stay not validated: the acceptance checks them again. Passed over unchanged they are
    // no change, so leaving them does not.
    rs.close();

    CDataBase &db = Inicio::baseDeDatos();
    if (Catalogo::TieneCstaTit(Constantes::gIstaActual, db.OperDate()))
        ui->AcPresenciaDoc->setText(BultosDb::PresenciaDocumento(gIddt));
    else
        ui->AcPresenciaDoc->setText(QString());

    Recordset tpr;
    // A failure here comes after the controls were filled, so the caller must not go on with the
    // window; InitForm closes it.
    if (!BultosDb::LeeTransporte(gIddt, tpr))
        return false;
    gIgco = UtilFnc::LeeCampoTexto(tpr.value(QStringLiteral("CTPRIGCO")));
    gltransp = UtilFnc::LeeCampoTexto(tpr.value(QStringLiteral("LTPRTRANSP")));
    gCtprdapreg = UtilFnc::LeeCampoTexto(tpr.value(QStringLiteral("CTPRDAPREG")));
    gctprtld = UtilFnc::LeeCampoTexto(tpr.value(QStringLiteral("CTPRTLD")));
    gNldsmsrbrt = UtilFnc::LeeCampoDecimal(tpr.value(QStringLiteral("NLDSMSRBRT")));
    ui->LaLageDesc->setText(gltransp);
    return true;
}

bool FBultos::SetIndicadores()
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha;
    Recordset gen;
    if (!db.ValidaRef(QStringLiteral("GEN"), QStringLiteral("ISTA"), Constantes::gIstaActual, fecha,
                      QStringLiteral("DGENEFF"), QStringLiteral("DGENFIN"), gen)) {
        Catalogo::MuestraError(492);
        return false;
    }
    auto letra = [&](const char *c) { return UtilFnc::LeeCampoTexto(gen.value(QLatin1String(c))); };
    // The prefix goes first because the state of AcSrvIdso below is decided from the weight this
    // call stores.
    BMain::MuestraEstadoCampo(ui->AcCddtpfxtit, letra("cddtprftit"));
    BMain::MuestraEstadoCampo(ui->AcCddtcrpzn1, letra("cddtcrpzn1"));
    // The weight is read back from the state just set: any weight of 1 or more is replaced by "F",
    // and a lower one keeps the configured letter.
    if (peso(ui->AcCddtcrpzn1) >= 1)
        BMain::MuestraEstadoCampo(ui->AcCddtcrpzn1, QStringLiteral("F"));
    // Follows the prefix: "F" when the prefix weighs 1 or more, otherwise the prefix's own letter.
    BMain::MuestraEstadoCampo(ui->AcSrvIdso, peso(ui->AcCddtpfxtit) >= 1 ? QStringLiteral("F")
                                                                         : letra("cddtprftit"));
    BMain::MuestraEstadoCampo(ui->AcCddtmrqnum, letra("cddtmrqnum"));
    // A transport mode of nature 10 forces "V" on the deposit, whatever letter the GEN row holds.
    BMain::MuestraEstadoCampo(ui->AcCddtdep,
                              db.NatPtr(QStringLiteral("MODTRN"), ui->AcCddtmdetrn->text()) == 10
                                  ? QStringLiteral("V")
                                  : letra("cddtdep"));
    BMain::MuestraEstadoCampo(ui->AcCddtmdetrn, letra("cddtmdetrn"));
    BMain::MuestraEstadoCampo(ui->AcCddtpaytrn, letra("cddtpaytrn"));
    BMain::MuestraEstadoCampo(ui->AcDddtvenemb, letra("dddtvenemb"));
    BMain::MuestraEstadoCampo(ui->AcNddtimmtrn, letra("nddtimmtrn"));
    BMain::MuestraEstadoCampo(ui->AcCddttransp, letra("cddttransp"));
    BMain::MuestraEstadoCampo(ui->AcDdtarvtrn, letra("dddtarvtrn"));
    // Uses the same test as fLoadMani, so the field is "O" exactly when its value was looked up
    // and "P" when it was left blank.
    BMain::MuestraEstadoCampo(ui->AcPresenciaDoc,
                              Catalogo::TieneCstaTit(Constantes::gIstaActual, db.OperDate())
                                  ? QStringLiteral("O")
                                  : QStringLiteral("P"));
    ui->FraBultos->setEnabled(letra("ibul") != db.PtrCNat(QStringLiteral("OFP"), 3));
    // A line taken out for editing is not in the list: Ok waits until it is put back.
    Inicio::HabilitaControl(ui->BOk, !mEditandoBulto);
    Inicio::HabilitaControl(ui->BCancel, true);
    SetBultoIngreso();
    Inicio::HabilitaControl(ui->BInsBul, true);
    Inicio::HabilitaControl(ui->BBajaBul, true);
    return true;
}

bool FBultos::CargaBultos(bool &pMantiene)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha;
    Recordset sta;
    // Without a valid STA row the source of the lines is unknown, so the package state becomes
    // invalid and nothing is loaded.
    if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), Constantes::gIstaActual, fecha,
                      QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta)) {
        gCddtstubul = Constantes::gInvalido;
        return false;
    }
    // The order sets the priority: when cstacandso equals gSi the source is 0, even if cstadepalm
    // would also match. Source 2 is what remains when neither does.
    if (UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("cstacandso"))) == Constantes::gSi)
        mOrigenBultos = 0;
    else if (UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("cstadepalm"))) ==
             db.PtrCNat(QStringLiteral("ESN"), 3))
        mOrigenBultos = 1;
    else
        mOrigenBultos = 2;
    sta.close();
    gContenedor = db.PtrCNat(QStringLiteral("TIPEMB"), 4);
    gAgranel = db.PtrCNat(QStringLiteral("TIPEMB"), 1);
    gFalSob = Constantes::gNo;

    bool resultado = true;
    switch (mOrigenBultos) {
    case 0:
        // Loading from the manifest needs the IDSO, the number and the prefix. If one is empty,
        // the entry fields go to "V" and the result stays true, so the window still opens and
        // waits for a title.
        if (ui->LaIdsoDesc->text().isEmpty() || ui->AcCddtcrpzn1->text().isEmpty() ||
            ui->AcCddtpfxtit->text().isEmpty())
            SetBultoValido();
        else
            resultado = Inicio::CargaBultosManifiesto(pMantiene);
        break;
    case 1:
        resultado = Inicio::RecargaBultos();
        break;
    default:
        resultado = CargaBultosDeclaracion();
        break;
    }
    // A failed load also invalidates the state read from the declaration, so later code does not
    // take the old one as valid.
    if (!resultado)
        gCddtstubul = Constantes::gInvalido;
    return resultado;
}

bool FBultos::CargaBultosDeclaracion()
{
    // Cleared first so that loading again does not repeat lines.
    ui->LVBul->clear();
    const QVector<QStringList> lineas = BultosDb::LeeBultos(gIddt);
    for (const QStringList &linea : lineas)
        AgregaLinea(linea);
    // Only ever enables the button; a declaration with no lines leaves its state alone and still
    // counts as a successful load.
    if (!lineas.isEmpty())
        Inicio::HabilitaControl(ui->BBajaBul, true);
    SetBultoIngreso();
    return true;
}

void FBultos::SetBultoIngreso()
{
    BMain::MuestraEstadoCampo(ui->AcLbulnumcls, QStringLiteral("F"));
    BMain::MuestraEstadoCampo(ui->AcCbulnatemb, QStringLiteral("F"));
    BMain::MuestraEstadoCampo(ui->AcCbulext, QStringLiteral("F"));
    BMain::MuestraEstadoCampo(ui->AcQbuldso, QStringLiteral("V"));
    BMain::MuestraEstadoCampo(ui->AcQbulummbrt, QStringLiteral("F"));
    BMain::MuestraEstadoCampo(ui->AcQbuldeclar, QStringLiteral("F"));
}

void FBultos::SetBultoValido()
{
    for (Entrel *campo : {ui->AcLbulnumcls, ui->AcCbulnatemb, ui->AcCbulext, ui->AcQbuldso,
                          ui->AcQbulummbrt, ui->AcQbuldeclar})
        BMain::MuestraEstadoCampo(campo, QStringLiteral("V"));
}

QVector<QStringList> FBultos::LineasLista() const
{
    QVector<QStringList> lineas;
    for (int i = 0; i < ui->LVBul->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ui->LVBul->topLevelItem(i);
        QStringList linea;
        // Hidden columns are read too, in the order AgregaLinea wrote them, so a line survives the
        // round trip through the list.
        for (int c = 0; c < 9; ++c)
            linea.append(item->text(c));
        lineas.append(linea);
    }
    return lineas;
}

void FBultos::AgregaLinea(const QStringList &linea)
{
    // Building the item with the tree as parent appends it and gives the tree its ownership. The
    // texts fill the columns from 0, and a column left without text reads back as empty in
    // LineasLista.
    auto *item = new QTreeWidgetItem(ui->LVBul, linea);
    // Header alignment does not carry over to cells, so each new item repeats it.
    item->setTextAlignment(1, Qt::AlignCenter);
    for (int c = 2; c <= 4; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

void FBultos::BCancel_Click()
{
    cierra();
}

void FBultos::cierra()
{
    // Unloading comes before done, so cargado is already clear when exec returns and the next
    // Carga builds a fresh window.
    Form_Unload();
    // Skipped when InitForm gives up before showing the window, since there is no modal loop to
    // end.
    if (isVisible())
        done(QDialog::Rejected);
}

void FBultos::Form_Unload()
{
    // Makes a second call harmless, for instance when closing is asked for again before the
    // deferred deletion has run.
    if (m_descargado)
        return;
    m_descargado = true;
    if (cargado == this)
        cargado = nullptr;
    // Deferred because the callers, such as the Cancel button's handler or InitForm, are still
    // running inside this object.
    deleteLater();
}

// Replaces QDialog's own handling so that these ways of closing also unload the shared instance;
// the dialog itself is ended by done in cierra.
void FBultos::reject()
{
    // The close box and Escape store nothing either.
    BCancel_Click();
}
