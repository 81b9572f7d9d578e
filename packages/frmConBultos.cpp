// The package query: opening, the manifest, prefix and number checks, the title and its lines.
#include "frmConBultos.h"
#include "ui_frmConBultos.h"

#include "BCompartido.h"
#include "BMainLookups.h"
#include "BultosListas.h"
#include "CDataBase.h"
#include "Carteles.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Reloj.h"
#include "FEligeIdso.h"
#include "Globals.h"
#include "Inicio.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"
#include "ZelSrvDb.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

QString dato(const Recordset &rs, const char *nombre)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(nombre)));
}

// An amount of a line, "#,##0.00".
QString monto(const Recordset &rs, const char *nombre)
{
    return UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(nombre))).format(2);
}

// The description of a reference code valid at the operation date; "" without such a row.
QString descripcionVigente(const char *tabla, const char *columna, const QString &codigo,
                           const char *desde, const char *hasta, const char *descripcion)
{
    QString fecha;
    Recordset rs;
    if (!Inicio::baseDeDatos().ValidaRef(QLatin1String(tabla), QLatin1String(columna), codigo,
                                         fecha, QLatin1String(desde), QLatin1String(hasta), rs))
        return QString();
    return dato(rs, descripcion);
}

// Turns an exception into a message, since none may escape from a Qt slot. The reject flag keeps
// the value it had when the exception was thrown, which is why the manifest and number checks set
// it to true before doing any work.
template <typename Body> void atrapaConsulta(Body &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical);
    }
}

// Pairs the object name of a widget with its text number in StringTable. The names are plain
// strings, so the compiler does not notice when a widget is renamed in the form; the entry here
// has to follow by hand.
constexpr Cartel CartelesConsulta[] = {
    {"capCancel", 373},  {"capCierre", 374}, {"capCons", 375},  {"capFrac", 376},
    {"capTras", 387},    {"capEstado", 385}, {"capMarca", 377}, {"capDep", 378},
    {"capVia", 380},     {"capNomTr", 381},  {"capBand", 382},  {"capAge", 383},
    {"capFec", 384},     {"capCTot", 392},   {"capCPar", 393},  {"capPeso", 394},
    {"capUMed", 395},    {"capNroBul", 396}, {"capAfec", 397},  {"capFalt", 398},
    {"capCodCEmb", 390}, {"capCodTip", 391}, {"capManif", 371}, {"fraEmb", 389},
    {"cmdAnt", 399},     {"cmdSig", 500},    {"cmdExit", 316},
};

} // namespace

frmConBultos::frmConBultos(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmConBultos>())
{
    ui->setupUi(this);
    InitCarteles();
    // Leaving must work even while a field holds a value that its check would refuse.
    Entrel::setCausesValidation(ui->cmdExit, false);
    connect(ui->adcManif, &Entrel::CheckValue, this,
            [this](bool &reject) { atrapaConsulta([&] { adcManif_CheckValue(reject); }); });
    connect(ui->adcPref, &Entrel::CheckValue, this,
            [this](bool &reject) { atrapaConsulta([&] { adcPref_CheckValue(reject); }); });
    connect(ui->adcPref, &Entrel::ListRequest, this,
            [this](EntrelListRequest &r) { atrapaConsulta([&] { adcPref_ListRequest(r); }); });
    connect(ui->adcNro, &Entrel::CheckValue, this, [this](bool &reject) {
        reject = true;
        atrapaConsulta([&] { adcNro_CheckValue(reject); });
    });
    connect(ui->cmdSig, &QPushButton::clicked, this,
            [this] { atrapaConsulta([&] { muestraLinea(1); }); });
    connect(ui->cmdAnt, &QPushButton::clicked, this,
            [this] { atrapaConsulta([&] { muestraLinea(-1); }); });
    connect(ui->cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(ui->lstTras, &QTreeWidget::itemDoubleClicked, this,
            [this] { atrapaConsulta([&] { lstTras_DblClick(); }); });
    connect(ui->cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ui->lstTras->installEventFilter(this);
}

frmConBultos::~frmConBultos()
{
    // The picker lent to this form goes with it.
    if (FEligeIdso *picker = FEligeIdso::Cargado())
        picker->Form_Unload();
}

void frmConBultos::InitCarteles()
{
    setWindowTitle(StringTable::text(369));
    PonCarteles(*this, CartelesConsulta);
    ui->tabManif->setTabText(0, StringTable::text(379));
    ui->tabManif->setTabText(1, StringTable::text(388));
    ui->tabManif->setTabText(2, StringTable::text(387));
    ui->lstTras->setHeaderLabels({StringTable::text(501), StringTable::text(502),
                                  StringTable::text(503), StringTable::text(504),
                                  QStringLiteral("Transportista")});
}

void frmConBultos::LimpiaEtiquetas()
{
    // Labels that show data are told from captions by their box frame alone. A new data label
    // needs that frame, or it will keep the text of the previous query.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->frameShape() == QFrame::Box)
            l->clear();
}

QString frmConBultos::prefijoManifiesto() const
{
    // Takes the last two digits of the year from a dd/MM/yyyy date. With 15/03/2024 and a gAduana
    // of 001 the result is 24001MANI, the first 9 of a manifest's 16 characters.
    return Inicio::baseDeDatos().OperDate().mid(8, 2) + Constantes::gAduana +
           QStringLiteral("MANI");
}

// Prepares the fields and lists and then blocks in exec until the user leaves, so all the setting
// up has to come before that last call.
void frmConBultos::InitForm()
{
    LimpiaEtiquetas();
    const struct
    {
        Entrel *entrada;
        int uso;
        int largo;
    } campos[] = {{ui->adcManif, Entrel::UseOptional, 16},
                  {ui->adcPref, Entrel::UseMandatory, 5},
                  {ui->adcNro, Entrel::UseOptional, 18}};
    for (const auto &c : campos) {
        c.entrada->setTypeMask(0);
        c.entrada->setTypeUse(c.uso);
        c.entrada->setMaxLength(c.largo);
        c.entrada->setUpperCase(true);
    }
    // The prefix list is supplied by adcPref_ListRequest, and typed values are not validated
    // against it.
    ui->adcPref->setTypeOfList(Entrel::ListOwnRows);
    ui->adcPref->setNColumns(2);
    ui->adcPref->setValidateWithList(false);
    ui->adcPref->setButtonVisible(true);
    ui->tabManif->setCurrentIndex(0);
    // The lines and transfers tabs stay closed until a query has something for them: CargaBultos
    // opens the first, and LlenaTitulo decides on the second.
    ui->tabManif->setTabEnabled(1, false);
    ui->tabManif->setTabEnabled(2, false);
    ui->adcManif->setText(prefijoManifiesto());

    const double anchos[] = {1980.284, 2190.047, 3764.977, 2145.26, 0};
    for (int c = 0; c < 5; ++c)
        ui->lstTras->setColumnWidth(c, Twips::toPixels(qRound(anchos[c])));
    // The carrier is kept in the row but not shown.
    ui->lstTras->setColumnHidden(4, true);
    ui->lstTras2->setHeaderLabels({StringTable::text(501), QStringLiteral("Transportista"),
                                   QStringLiteral("Cantidad"), QStringLiteral("Envase")});
    const double anchos2[] = {1920.189, 2835.213, 1440, 2310.236};
    for (int c = 0; c < 4; ++c)
        ui->lstTras2->setColumnWidth(c, Twips::toPixels(qRound(anchos2[c])));
    ui->lstTras->show();
    ui->lstTras2->hide();
    ui->cmdOk->hide();

    UtilFnc::CentraForm(this);
    ui->adcManif->SetFocus();
    exec();
}

// Accepts a complete manifest number or none at all. A text of any other length is replaced by the
// bare prefix and accepted, which the number check then treats as no manifest given.
void frmConBultos::adcManif_CheckValue(bool &reject)
{
    reject = true;
    const QString texto = ui->adcManif->text();
    if (texto.size() == 16) {
        // The last character is a control letter computed from the first 15. In 24001MANI000123X
        // the X must match what CalculaLetraControl gives for 24001MANI000123.
        if (texto.mid(15, 1) != Catalogo::CalculaLetraControl(texto.left(15))) {
            Catalogo::MuestraError(402);
            return;
        }
        // Characters 3 to 5 name the customs office, 001 in 24001MANI000123X, and only manifests
        // of the current gAduana are admitted.
        if (texto.mid(2, 3) != Constantes::gAduana) {
            Catalogo::MuestraError(9106);
            return;
        }
    } else {
        ui->adcManif->setText(prefijoManifiesto());
    }
    reject = false;
    // The title was looked up with the previous manifest, so its number has to be checked again. A
    // change of prefix does the same.
    ui->adcNro->setIsTextOk(false);
}

void frmConBultos::adcPref_CheckValue(bool &reject)
{
    // Refuses a field filled to its limit with asterisks: with the length of 5 set in InitForm
    // that is exactly *****. Fewer asterisks pass this test.
    if (ui->adcPref->text() == QString(25, u'*').left(ui->adcPref->maxLength())) {
        reject = true;
        Dialogs::message(StringTable::text(715), StringTable::text(100), Dialogs::Icon::Critical);
        return;
    }
    ui->adcNro->setIsTextOk(false);
}

void frmConBultos::adcPref_ListRequest(EntrelListRequest &request)
{
    BultosDb::CargaListaPrefijo(*ui->adcPref, request);
}

// Checking the number is what runs the query: it finds the title, settles the manifest, reads the
// lines and fills the tabs. The number is accepted only when all of that has succeeded.
void frmConBultos::adcNro_CheckValue(bool &reject)
{
    reject = true;
    Reloj reloj;
    if (ui->adcPref->text().isEmpty()) {
        Dialogs::message(StringTable::text(207), StringTable::text(100), Dialogs::Icon::Critical);
        // Queued, so that the focus moves only after the current validation and its own focus
        // change have finished.
        QMetaObject::invokeMethod(
            ui->adcPref, [prefijo = ui->adcPref] { prefijo->SetFocus(); }, Qt::QueuedConnection);
        return;
    }
    // Kept so that a failed title query or a choice not made can put back the manifest that was
    // there before.
    const QString anterior = mManifiesto;
    // Anything shorter than a complete number, such as the bare prefix, is sent as no manifest,
    // and the title is then searched for across manifests.
    mManifiesto = ui->adcManif->text().size() == 16 ? ui->adcManif->text() : QString();
    Recordset titulos;
    qint16 cantidad = 0;
    qint32 error = 0;
    if (!ZelSrvDb::ConsultaManifiesto(ui->adcPref->text(), ui->adcNro->text(), mManifiesto,
                                      QStringLiteral("C"), cantidad, titulos, error)) {
        if (error != 0)
            Dialogs::message(Catalogo::ObtieneMensaje(error), StringTable::text(46),
                             Dialogs::Icon::Critical);
        mManifiesto = anterior;
        return;
    }
    bool elegido = true;
    if (cantidad > 1) {
        // The wait indication is suspended while the user is choosing and resumed for the queries
        // that follow.
        reloj.pausa();
        elegido = eligeManifiesto(titulos, cantidad);
        reloj.reanuda();
    }
    if (!elegido) {
        mManifiesto = anterior;
        return;
    }
    // When the title lies in a single manifest and none was typed, its number is taken from the
    // row found. The cursor is tested first because there may be no row.
    if (mManifiesto.trimmed().isEmpty() && !titulos.eof() && !titulos.bof())
        mManifiesto = dato(titulos, "ititdecper");
    setWindowTitle(StringTable::text(369) + QStringLiteral(" - ") + mManifiesto);
    if (FEligeIdso *picker = FEligeIdso::Cargado())
        picker->Form_Unload();

    // Read apart, so that a refused lines query leaves the lines in view as they were.
    Recordset lineas;
    Decimal peso;
    QString errText;
    if (!ZelSrvDb::ConsultaLineas(mManifiesto, ui->adcPref->text(), ui->adcNro->text(),
                                  Constantes::gNo, QStringLiteral("C"), lineas, peso, errText))
        return;
    // Only now are the old lines replaced. CargaBultos must come next, because the bookmarks in
    // mOrden still belong to the previous rows.
    mRsLineas = std::move(lineas);
    CargaBultos();
    LlenaTitulo(titulos);
    // LlenaTitulo has just switched this tab on or off according to haytraslado, so it has to run
    // before this test.
    if (ui->tabManif->isTabEnabled(2))
        CargaTraslados();
    titulos.close();
    // The manifest may have come from the query or the picker and not from the keyboard. It is
    // written back, and both fields are marked as accepted because the query has already confirmed
    // them.
    ui->adcManif->setText(mManifiesto);
    ui->adcManif->setIsTextOk(true);
    ui->adcNro->setIsTextOk(true);
    reject = false;
    ui->tabManif->setCurrentIndex(0);
}

// The title lies in several manifests: the user picks one, and one fraction when its group
// lies in other manifests too. Leaves the rows on the chosen manifest.
bool frmConBultos::eligeManifiesto(Recordset &pTitulos, qint16 pCantidad)
{
    Q_UNUSED(pCantidad);
    Dialogs::message(Catalogo::ObtieneTextoMensaje(222), StringTable::text(208),
                     Dialogs::Icon::Information);
    FEligeIdso &picker = FEligeIdso::Carga();
    picker.gModo = 4;
    picker.gRsMani = &pTitulos;
    picker.InitForm(this);
    // Read through the static call, because a cancel has already released the picker that the
    // reference above points to.
    mManifiesto = FEligeIdso::Elegido();
    // The common way out when nothing was chosen. It takes the rows away from a picker that is
    // still loaded, tells the user, and closes the rows.
    auto sinEleccion = [&] {
        if (FEligeIdso *p = FEligeIdso::Cargado())
            p->gRsMani = nullptr;
        Catalogo::MuestraError(213);
        pTitulos.close();
        return false;
    };
    if (mManifiesto.isEmpty())
        return sinEleccion();
    // Puts the cursor on the chosen manifest, so that the fraction fields read below are those of
    // its row.
    pTitulos.setFilter(BCompartido::FiltroManifiesto(mManifiesto));
    // A second choice is needed only when the title is a fraction and its group also appears in
    // another declaration. A title without a fraction number skips the lookup.
    if (!dato(pTitulos, "ntitnumfra").isEmpty() &&
        BCompartido::FraccionEnOtraDeclaracion(mManifiesto, pTitulos)) {
        // Asks for the picker again instead of reusing the first reference, so that a fresh one is
        // loaded if needed.
        FEligeIdso &fracciones = FEligeIdso::Carga();
        fracciones.gModo = 5;
        fracciones.gRsMani = &pTitulos;
        // Both values are copied before InitForm, which changes the filter and with it the current
        // row.
        fracciones.gNtitnumfra = dato(pTitulos, "ntitnumfra");
        fracciones.gCtitltcfra = dato(pTitulos, "ctitltcfra");
        fracciones.InitForm(this);
        mManifiesto = FEligeIdso::Elegido();
        if (mManifiesto.isEmpty())
            return sinEleccion();
        // The picker has left the rows unfiltered. The filter is set again for the fraction now
        // chosen, so that LlenaTitulo reads that row and not the one of the first choice.
        pTitulos.setFilter(Recordset::FilterNone);
        pTitulos.setFilter(BCompartido::FiltroManifiesto(mManifiesto));
    }
    // The rows are a local variable of adcNro_CheckValue, so a picker that stays loaded must not
    // keep pointing to them.
    if (FEligeIdso *p = FEligeIdso::Cargado())
        p->gRsMani = nullptr;
    return true;
}

QString frmConBultos::DescSiNo(const QString &pCodigo) const
{
    // An empty code counts as gNo, so a missing indicator reads as a no and does not leave the
    // label blank.
    return Inicio::baseDeDatos().NatLNat(QStringLiteral("TABON"),
                                         pCodigo.isEmpty() ? Constantes::gNo : pCodigo);
}

// Reads the row under the cursor, which must already be on the chosen manifest. All the values are
// gathered before the first label is written.
void frmConBultos::LlenaTitulo(const Recordset &pTitulos)
{
    CDataBase &db = Inicio::baseDeDatos();
    const QString deposito = dato(pTitulos, "clma");
    const Value arribo = pTitulos.value(QStringLiteral("ddsoarvdpt"));
    const struct
    {
        QLabel *etiqueta;
        QString valor;
    } valores[] = {
        {ui->lblCancel, DescSiNo(dato(pTitulos, "ctiteta"))},
        {ui->lblCierre, DescSiNo(dato(pTitulos, "ttitindcie"))},
        {ui->lblCons, DescSiNo(dato(pTitulos, "ttitietgrp"))},
        {ui->lblFrac,
         db.NatLNat(QStringLiteral("TABON"),
                    dato(pTitulos, "ntitnumfra").isEmpty() ? Constantes::gNo : Constantes::gSi)},
        {ui->lblTras, DescSiNo(dato(pTitulos, "haytraslado"))},
        {ui->lblEstado, db.NatLNat(QStringLiteral("ETADSO"), dato(pTitulos, "cdsoeta"))},
        {ui->lblMarca, dato(pTitulos, "ltitmarbul")},
        {ui->lblCodDep, deposito},
        {ui->lblDep, BMain::ObtieneNombreDeposito(deposito)},
        {ui->lblCodVia, dato(pTitulos, "tdsomdetrn")},
        {ui->lblVia, db.NatLNat(QStringLiteral("MODTRN"), dato(pTitulos, "tdsomdetrn"))},
        {ui->lblNomTr, dato(pTitulos, "medio")},
        {ui->lblCodBand, dato(pTitulos, "cdsontn")},
        {ui->lblBand, BMain::ObtieneNombrePais(dato(pTitulos, "cdsontn"))},
        {ui->lblCodAge, dato(pTitulos, "nageimm")},
        {ui->lblAge, dato(pTitulos, "lage")},
        {ui->lblFec, arribo.isNull() || arribo.isEmpty()
                         ? QString()
                         : arribo.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"))},
    };
    for (const auto &v : valores)
        v.etiqueta->setText(v.valor);
    // Only titles with transfers open the third tab. It is also closed again here when a later
    // query finds a title without them.
    ui->tabManif->setTabEnabled(2, dato(pTitulos, "haytraslado") == Constantes::gSi);
}

// Sorts bookmarks and not the rows themselves. Lines numbered 3, 1 and 2 stay where they are in
// mRsLineas, while mOrden leads to them as 1, 2, 3, and mLinea is a position in mOrden.
void frmConBultos::CargaBultos()
{
    mOrden.clear();
    for (mRsLineas.moveFirst(); !mRsLineas.eof(); mRsLineas.moveNext())
        mOrden.append(mRsLineas.bookmark());
    // Each comparison moves the cursor of mRsLineas, so its place afterwards means nothing;
    // LlenaTitBUL sets it again by bookmark. The stable sort keeps lines with equal numbers in the
    // order of the reply.
    std::stable_sort(mOrden.begin(), mOrden.end(), [this](auto a, auto b) {
        mRsLineas.setBookmark(a);
        const qint64 na = mRsLineas.value(QStringLiteral("nldsnumlin")).toInt();
        mRsLineas.setBookmark(b);
        return na < mRsLineas.value(QStringLiteral("nldsnumlin")).toInt();
    });
    mLinea = 0;
    if (!mOrden.isEmpty()) {
        LlenaTitBUL();
        // Both buttons start enabled as soon as there are two lines, even the one for going back
        // from the first. muestraLinea disables it when it is pressed there.
        ui->cmdAnt->setEnabled(mOrden.size() >= 2);
        ui->cmdSig->setEnabled(mOrden.size() >= 2);
    } else {
        ui->cmdAnt->setEnabled(false);
        ui->cmdSig->setEnabled(false);
    }
    ui->tabManif->setTabEnabled(1, true);
}

// One step through the lines: a step past either end shows the same line again and disables
// the button pressed.
void frmConBultos::muestraLinea(int pPaso)
{
    QPushButton *pulsado = pPaso > 0 ? ui->cmdSig : ui->cmdAnt;
    QPushButton *otro = pPaso > 0 ? ui->cmdAnt : ui->cmdSig;
    // With three lines and the second in view, a step of 1 gives position 2, which exists and is
    // shown. The following step would give 3, so cmdSig is disabled and cmdAnt enabled.
    const int destino = mLinea + pPaso;
    if (destino < 0 || destino >= mOrden.size()) {
        if (!mOrden.isEmpty())
            LlenaTitBUL();
        // mLinea is left unchanged, so the next press in the other direction starts from the line
        // in view.
        pulsado->setEnabled(false);
        return;
    }
    mLinea = destino;
    LlenaTitBUL();
    otro->setEnabled(true);
    const int siguiente = mLinea + pPaso;
    pulsado->setEnabled(siguiente >= 0 && siguiente < mOrden.size());
}

void frmConBultos::LlenaTitBUL()
{
    // The callers make sure that mOrden is not empty and that mLinea lies within it before
    // calling.
    mRsLineas.setBookmark(mOrden.value(mLinea));
    CDataBase &db = Inicio::baseDeDatos();
    const QString embalaje = dato(mRsLineas, "cldsnatemb");
    const QString tipo = dato(mRsLineas, "tldsext");
    // A type missing from TIPEMB gives a negative position, which cannot be turned into a
    // description. In that case the code is still shown and its description stays empty.
    const qint16 opcionTipo = db.NatPtr(QStringLiteral("TIPEMB"), tipo);
    ui->lblCTot->setText(monto(mRsLineas, "nldsnbrcls"));
    ui->lblCPar->setText(monto(mRsLineas, "nldsnbrpar"));
    ui->lblPeso->setText(monto(mRsLineas, "nldsmsrbrt"));
    ui->lblUMed->setText(descripcionVigente("UMM", "CUMMUNTMSR", dato(mRsLineas, "tldsuntmsr"),
                                            "DUMMEFF", "DUMMFIN", "LUMMUNTMSR"));
    ui->lblNroBul->setText(dato(mRsLineas, "lldsnumcls"));
    ui->lblAfec->setText(monto(mRsLineas, "nldsdspded"));
    ui->lblFalt->setText(monto(mRsLineas, "nldsfalsob"));
    ui->lblCodCEmb->setText(embalaje);
    ui->lblCEmb->setText(
        descripcionVigente("NEB", "TNEBNATEMB", embalaje, "DNEBEFF", "DNEBFIN", "LNEBNATEMB"));
    ui->lblCodTip->setText(tipo);
    ui->lblTip->setText(opcionTipo >= 0 ? db.PtrLNat(QStringLiteral("TIPEMB"), opcionTipo)
                                        : QString());
    repaint();
}

void frmConBultos::cmdExit_Click()
{
    // Ends the exec in InitForm, which returns to its caller. The result is the same whether or
    // not a query was made.
    done(QDialog::Rejected);
}

void frmConBultos::reject()
{
    // Escape is the exit button.
    cmdExit_Click();
}
