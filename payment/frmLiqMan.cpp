// The pending-settlement picker: the declaration's number, its settlements, the chosen one
// brought into LIQ and LIT.
#include "frmLiqMan.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "LiqMan.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "Reimpresion.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelError.h"
#include "frmDecOfic.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Set by the constructor and cleared by the destructor, so this pointer is non-null exactly while
// the form exists. Carga, instance and Descarga all work through it.
frmLiqMan *cargadoLiqMan = nullptr;

// Two separate number ranges: the title and NoRecuperada are looked up with StringTable::text, the
// other three are message numbers for Catalogo. Passing one to the other lookup would bring up an
// unrelated text.
constexpr int TituloLiqManual = 677;
constexpr int SinLiquidaciones = 7030;
constexpr int NoRecuperada = 680;
constexpr int NoLeida = 7027;
constexpr int DeOtroDeclarante = 7028;

// The hourglass while the central system or the database works.
class Espera
{
public:
    // Qt stacks override cursors, so each one set needs exactly one restore. Doing it in the
    // destructor covers the early returns and the exceptions of the handlers, and a nested Espera
    // leaves the outer hourglass in place.
    Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QApplication::restoreOverrideCursor(); }
    Espera(const Espera &) = delete;
    Espera &operator=(const Espera &) = delete;
};

// An unexpected failure of a handler, as the program's handlers show it.
void muestraInesperado(const ZelError &e, QWidget *parent)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)").arg(e.number()).arg(e.description()),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, parent);
}

void cajaLiqManual(const QString &texto, QWidget *parent)
{
    Dialogs::message(texto, StringTable::text(TituloLiqManual), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, parent);
}

} // namespace

// The main window is the parent and so deletes the form with itself if Descarga has not done it
// before. Either way the destructor runs and clears the shared pointer.
frmLiqMan::frmLiqMan() : QDialog(FMain::instance())
{
    cargadoLiqMan = this;
    setObjectName(QStringLiteral("frmLiqMan"));
    // Fixed, without the window's own buttons: Cancelar is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblIDDT = new QLabel(this);
    lblIDDT->setObjectName(QStringLiteral("lblIDDT"));
    adcIddt = new Entrel(this);
    adcIddt->setObjectName(QStringLiteral("adcIddt"));
    adcIddt->setMaxLength(16);
    adcIddt->setFixedLength(16);
    adcIddt->setUpperCase(true);
    adcIddt->setButtonVisible(true);
    lblIDDT->setBuddy(adcIddt);
    lblLiqAPag = new QLabel(this);
    lblLiqAPag->setObjectName(QStringLiteral("lblLiqAPag"));
    lstLiq = new QListWidget(this);
    lstLiq->setObjectName(QStringLiteral("lstLiq"));
    lblLiqAPag->setBuddy(lstLiq);
    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Cancelar takes no part in validation, so an unfinished or refused declaration number does
    // not keep the user in the form.
    Entrel::setCausesValidation(cmdCancel, false);
    cmdCancel->setAutoDefault(false);

    // Wide enough for a settlement number and a few of them one under the other.
    const int ancho = fontMetrics().horizontalAdvance(QStringLiteral("W").repeated(16));
    lstLiq->setMinimumWidth(ancho + 4 * fontMetrics().averageCharWidth());
    lstLiq->setMinimumHeight(6 * fontMetrics().height());

    auto *grid = new QGridLayout(this);
    // The window takes the size the layout asks for and cannot be resized, so the minimum width
    // and height given to the list are what really decide how big the form is.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(lblIDDT, 0, 0);
    grid->addWidget(adcIddt, 1, 0);
    grid->addWidget(lblLiqAPag, 2, 0);
    grid->addWidget(lstLiq, 3, 0);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdOk);
    botones->addWidget(cmdCancel);
    grid->addLayout(botones, 4, 0);
    setTabOrder(adcIddt, lstLiq);
    setTabOrder(lstLiq, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    connect(adcIddt, &Entrel::CheckValue, this, &frmLiqMan::adcIddt_CheckValue);
    connect(adcIddt, &Entrel::ButtonClick, this, &frmLiqMan::adcIddt_ButtonClick);
    connect(adcIddt, &Entrel::Validate, this, [this](bool &cancel) {
        // The field's own validation has run; nothing more to check on leaving it.
        Q_UNUSED(cancel);
    });
    // A double click can also deselect a row (with Ctrl held, for instance), so it counts as OK
    // only when the row ends up selected.
    connect(lstLiq, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *fila) {
        if (fila && fila->isSelected())
            cmdOK_Click();
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmLiqMan::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLiqMan::cmdCancel_Click);
    InitCarteles();
}

frmLiqMan::~frmLiqMan()
{
    if (cargadoLiqMan == this)
        cargadoLiqMan = nullptr;
}

frmLiqMan &frmLiqMan::Carga()
{
    // The result of new is not stored here because the constructor registers the object itself. It
    // must go on doing so, or the return below would dereference null.
    if (!cargadoLiqMan)
        new frmLiqMan;
    return *cargadoLiqMan;
}

frmLiqMan *frmLiqMan::instance()
{
    return cargadoLiqMan;
}

void frmLiqMan::Descarga()
{
    // Deleting null does nothing, so this may be called when the form is not loaded. The
    // destructor resets the pointer, and the next Carga builds a new form.
    delete cargadoLiqMan;
}

void frmLiqMan::InitCarteles()
{
    setWindowTitle(StringTable::text(TituloLiqManual));
    lblIDDT->setText(StringTable::text(678));
    lblLiqAPag->setText(StringTable::text(679));
    cmdOk->setText(StringTable::text(12));
    cmdCancel->setText(StringTable::text(13));
}

void frmLiqMan::InitForm()
{
    // The results of an earlier run are wiped before exec, which blocks until the form is accepted
    // or hidden. The caller reads gCancel, gCuitImpExp and gIliq after this method returns, so
    // they must not carry old values.
    gCancel = false;
    gCuitImpExp.clear();
    gIliq.clear();
    adcIddt->setTypeMask(0);
    adcIddt->setTypeUse(Entrel::UseMandatory);
    adcIddt->setTypeOfList(Entrel::ListSearch);
    adcIddt->setText(QString());
    adcIddt->setIsTextOk(false);
    lstLiq->clear();
    UtilFnc::CentraForm(this);
    adcIddt->SetFocus();
    exec();
}

void frmLiqMan::CargaLiq(const MensajeSrv &pMsg)
{
    lstLiq->clear();
    // Settlement numbers are read from row 1 on, so a reply with a single row or none leaves the
    // list empty.
    for (int fila = 1; fila < pMsg.Filas(); ++fila) {
        const QString numero = pMsg.Celda(fila, 0);
        // The third to fifth characters of the number are its office: with gAduana "001", a number
        // beginning "25001" is listed and one beginning "25033" is left out.
        if (numero.mid(2, 3) == Constantes::gAduana)
            lstLiq->addItem(numero);
    }
}

void frmLiqMan::adcIddt_CheckValue(bool &reject)
{
    // Refusal is the starting point, so every early return and an exception leave the number
    // rejected. Only the last step, with at least one settlement listed, accepts it.
    reject = true;
    try {
        Espera espera;
        // Emptied before the number is checked, so that a refused number does not leave the
        // settlements of the previous one on offer.
        lstLiq->clear();
        const QString numero = adcIddt->text();
        if (!Reimpresion::ValidaIddtext(numero))
            return;
        auto msg = std::make_unique<MensajeSrv>();
        if (!LiqMan::SrvSdLiq(msg, numero, QStringLiteral("1")))
            return;
        CargaLiq(*msg);
        if (lstLiq->count() == 0) {
            cajaLiqManual(Catalogo::ObtieneMensaje(SinLiquidaciones), this);
            return;
        }
        // Making the first row current also selects it, which cmdOK_Click requires, so OK works
        // without touching the list.
        lstLiq->setCurrentRow(0);
        reject = false;
    } catch (const ZelError &e) {
        muestraInesperado(e, this);
    }
}

void frmLiqMan::adcIddt_ButtonClick()
{
    frmDecOfic &picker = frmDecOfic::Carga();
    picker.adcHta->setTypeUse(Entrel::UseShown);
    picker.InitForm();
    // The choice is copied before Descarga, after which picker must no longer be used. The text is
    // then marked as not yet checked, as in InitForm, because putting it in by code has not listed
    // its settlements.
    adcIddt->setText(picker.gDeclaracion);
    adcIddt->setIsTextOk(false);
    frmDecOfic::Descarga();
}

void frmLiqMan::cmdOK_Click()
{
    try {
        if (!UtilFnc::ValidaControles(this))
            return;
        QListWidgetItem *fila = lstLiq->currentItem();
        if (!fila || !fila->isSelected() || fila->text().trimmed().isEmpty())
            return;
        // The form closes only when the settlement was stored and passed its checks. After a
        // refusal it stays open for another choice.
        if (cargaLiquidacion(fila->text().trimmed()))
            accept();
    } catch (const ZelError &e) {
        muestraInesperado(e, this);
    }
}

bool frmLiqMan::cargaLiquidacion(const QString &numero)
{
    Espera espera;
    auto msg = std::make_unique<MensajeSrv>();
    if (!LiqMan::SrvSdLiq(msg, numero, QStringLiteral("0"))) {
        cajaLiqManual(StringTable::text(NoRecuperada), this);
        return false;
    }
    // The rows are stored under the number the reply gives them, which is the one to find and
    // delete them by.
    const QString iliq = LiqMan::IdentificadorLiq(*msg);
    // Rows left by an earlier load are removed under both the number asked for and the number in
    // the reply, before CargaLIT_LIQ writes. Bringing in the same settlement twice therefore does
    // not add to its old rows.
    LiqMan::BorraLiquidacion(numero);
    LiqMan::BorraLiquidacion(iliq);
    // Kept before the load, which makes the settlement's declaration the open one, so that rechaza
    // can put the previous one back.
    const QString abierta = Constantes::gIddtActual;
    LiqMan::CargaLIT_LIQ(*msg);
    // A settlement refused here leaves nothing stored and the open declaration as it was.
    const auto rechaza = [&](int mensaje) {
        LiqMan::BorraLiquidacion(iliq);
        Constantes::gIddtActual = abierta;
        Catalogo::MuestraError(mensaje);
        return false;
    };
    Recordset liq;
    if (!Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT * FROM LIQ WHERE ILIQ = ?"),
                                     {iliq}, liq))
        return rechaza(NoLeida);
    if (UtilFnc::LeeCampoTexto(liq.value(QStringLiteral("CLIQDSP"))) != Inicio::gCuit)
        return rechaza(DeOtroDeclarante);
    // Assigned only after both checks, so a refused settlement leaves gCuitImpExp and gIliq empty,
    // as InitForm set them.
    gCuitImpExp = UtilFnc::LeeCampoTexto(liq.value(QStringLiteral("CLIQIMPEXP")));
    Constantes::gImpExp = UtilFnc::LeeCampoTexto(liq.value(QStringLiteral("CLIQIMP")));
    gIliq = iliq;
    return true;
}

void frmLiqMan::cmdCancel_Click()
{
    // The flag is set before hiding, because hiding ends the exec in InitForm and the caller looks
    // at the flag next.
    gCancel = true;
    hide();
}

void frmLiqMan::reject()
{
    // Escape arrives here and not at the button, so it takes the same path and also counts as
    // Cancelar.
    cmdCancel_Click();
    QDialog::reject();
}
