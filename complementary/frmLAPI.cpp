// The conversion forms: the regime and origin checks, the download and the conversion.
#include "frmLAPI.h"

#include "AnchoSegunFuente.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "LAPI.h"
#include "LAPIDb.h"
#include "Recordset.h"
#include "Reimpresion.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Converts an officialized declaration to another regime from a two-field dialog. Typing drives
// the flow: the field checks look the regime and the origin's type up in STA through one helper,
// and Aceptar then validates the controls again, downloads the origin, converts it and shows the
// new identifier. The base class holds that sequence and calls four virtual hooks where the two
// derived forms differ. A step that fails leaves the dialog open with its fields intact, and just
// a finished conversion or Cancelar closes it.
constexpr int TextoCaption = 716;
constexpr int TextoRegimen = 717;
constexpr int TextoOrigen = 718;
constexpr int TextoAceptar = 12;
constexpr int TextoCancelar = 13;
constexpr int TextoGenerada = 632;
constexpr int TextoSistema = 100;

// These numbers are keys for Catalogo::MuestraError, while the Texto ones above index StringTable.
// The two sets are separate, so a number can't be moved from one to the other.
constexpr int DestinacionInvalida = 410;
constexpr int SubregimenInvalido = 200;
constexpr int LetraControl = 402;
constexpr int OtraAduana = 9106;

// The STA row of a destination type valid at the operation date; "" when none, else the
// flag column read null-safe (`hay` tells the two apart).
QString banderaSta(const QString &pIsta, const char *pColumna, bool &hay)
{
    // The row has to be valid at the operation date, not today's: ValidaRef gets that date with
    // the DSTAEFF and DSTAFIN columns that bound the row's validity.
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    Recordset sta;
    hay = db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), pIsta, fecha,
                       QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta);
    return hay ? UtilFnc::LeeCampoTexto(sta.value(QString::fromLatin1(pColumna))) : QString();
}

} // namespace

// Builds the controls, the tab order and the connections once. The caption passed in doesn't last:
// InitCarteles, the last call, replaces it with string 716, so both derived forms end up with the
// same title.
frmLAPIBase::frmLAPIBase(const QString &pCaptionDiseno, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(pCaptionDiseno);
    setModal(true);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lblLAPI_Ista = new QLabel(Frame1);
    lblLAPI_Ista->setObjectName(QStringLiteral("lblLAPI_Ista"));
    lblLAPI_Dec = new QLabel(Frame1);
    lblLAPI_Dec->setObjectName(QStringLiteral("lblLAPI_Dec"));
    for (QLabel *l : {lblLAPI_Ista, lblLAPI_Dec})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    adcLAPI_Ista = new Entrel(Frame1);
    adcLAPI_Ista->setObjectName(QStringLiteral("adcLAPI_Ista"));
    adcLAPI_Ista->setUpperCase(true);
    adcLAPI_Ista->setButtonVisible(true);
    adcLAPI_Ista->setTypeOfList(Entrel::ListCodes);
    adcLAPI_Ista->setNColumns(2);
    adcLAPI_Ista->setMaxLength(4);
    adcLAPI_Ista->setTypeUse(Entrel::UseMandatory);
    // The sample text has as many letters as the field's maximum length, four here and sixteen for
    // the origin. Change a length and its sample together.
    AnchoSegunFuente::campo(adcLAPI_Ista, QStringLiteral("WWWW"));
    adcLAPI_Dec = new Entrel(Frame1);
    adcLAPI_Dec->setObjectName(QStringLiteral("adcLAPI_Dec"));
    adcLAPI_Dec->setUpperCase(true);
    adcLAPI_Dec->setTypeMask(0);
    adcLAPI_Dec->setMaxLength(16);
    adcLAPI_Dec->setTypeUse(Entrel::UseMandatory);
    AnchoSegunFuente::campo(adcLAPI_Dec, QStringLiteral("WWWWWWWWWWWWWWWW"));
    lblLAPI_Ista->setBuddy(adcLAPI_Ista);
    lblLAPI_Dec->setBuddy(adcLAPI_Dec);
    auto *lineas = new QGridLayout(Frame1);
    lineas->addWidget(lblLAPI_Ista, 0, 0);
    lineas->addWidget(adcLAPI_Ista, 0, 1, Qt::AlignLeft);
    lineas->addWidget(lblLAPI_Dec, 1, 0);
    lineas->addWidget(adcLAPI_Dec, 1, 1, Qt::AlignLeft);

    cmdAcept = new QPushButton(this);
    cmdAcept->setObjectName(QStringLiteral("cmdAcept"));
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdAcept->setDefault(true);
    cmdCancel->setAutoDefault(false);
    Entrel::setCausesValidation(cmdCancel, false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAcept);
    botones->addWidget(cmdCancel);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(Frame1);
    todo->addLayout(botones);
    setTabOrder(adcLAPI_Ista, adcLAPI_Dec);
    setTabOrder(adcLAPI_Dec, cmdAcept);
    setTabOrder(cmdAcept, cmdCancel);

    connect(adcLAPI_Ista, &Entrel::ListRequest, this, [this](EntrelListRequest &pedido) {
        LAPI::CargaListaRegimenes(*adcLAPI_Ista, pedido, 800, 5000);
    });
    connect(adcLAPI_Ista, &Entrel::CheckValue, this, &frmLAPIBase::adcLAPI_Ista_CheckValue);
    connect(adcLAPI_Dec, &Entrel::CheckValue, this, &frmLAPIBase::adcLAPI_Dec_CheckValue);
    connect(cmdAcept, &QPushButton::clicked, this, &frmLAPIBase::cmdAcept_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLAPIBase::cmdCancel_Click);
    InitCarteles();
}

// Loads the captions from the string table. It is public and touches nothing but texts, so it can
// be run again on a form already built.
void frmLAPIBase::InitCarteles()
{
    setWindowTitle(StringTable::text(TextoCaption));
    lblLAPI_Ista->setText(StringTable::text(TextoRegimen));
    lblLAPI_Dec->setText(StringTable::text(TextoOrigen));
    cmdAcept->setText(StringTable::text(TextoAceptar));
    cmdCancel->setText(StringTable::text(TextoCancelar));
}

// Clearing here rather than in the constructor means a form object shown a second time doesn't
// keep the previous regime and number. Focus goes to the regime last, once the dialog has been
// centred.
void frmLAPIBase::showEvent(QShowEvent *event)
{
    // Every opening starts with empty fields.
    adcLAPI_Ista->setText(QString());
    adcLAPI_Dec->setText(QString());
    QDialog::showEvent(event);
    UtilFnc::CentraForm(this);
    adcLAPI_Ista->SetFocus();
}

void frmLAPIBase::keyPressEvent(QKeyEvent *event)
{
    // Escape takes the same path as the Cancelar button. Other keys go on to QDialog, which
    // handles Enter for the default button.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Accepts a regime whose STA row has CSTASAL equal to gSi. A missing row gives 410 and a row with
// another flag gives 200; `hay` is needed because an empty flag and no row both return "".
void frmLAPIBase::adcLAPI_Ista_CheckValue(bool &reject)
{
    Reloj reloj;
    // Rejection is the starting value, so a path that shows an error needs no assignment of its
    // own.
    reject = true;
    bool hay = false;
    const QString salida = banderaSta(adcLAPI_Ista->text(), "CSTASAL", hay);
    reloj.pausa();
    if (!hay)
        Catalogo::MuestraError(DestinacionInvalida);
    else if (salida == Constantes::gSi)
        reject = false;
    else
        Catalogo::MuestraError(SubregimenInvalido);
}

// Checks the number by position, cheapest test first. In 24001IC04000101S the letter S must match
// the first 15 characters, 001 must be the office in gAduana, and IC04 must have a valid STA row
// with the entry flag.
void frmLAPIBase::adcLAPI_Dec_CheckValue(bool &reject)
{
    reject = true;
    const QString numero = adcLAPI_Dec->text();
    // With 15 characters or fewer, mid(15, 1) is empty and doesn't match the computed letter, so a
    // short number is refused here and the later mid() calls see a full one.
    if (Catalogo::CalculaLetraControl(numero.left(15)) != numero.mid(15, 1)) {
        Catalogo::MuestraError(LetraControl);
        return;
    }
    if (numero.mid(2, 3) != Constantes::gAduana) {
        Catalogo::MuestraError(OtraAduana);
        return;
    }
    bool hay = false;
    const QString entrada = banderaSta(numero.mid(5, 4), "CSTAENT", hay);
    if (!hay) {
        Catalogo::MuestraError(DestinacionInvalida);
        return;
    }
    if (entrada != Constantes::gSi) {
        Catalogo::MuestraError(SubregimenInvalido);
        return;
    }
    reject = false;
}

// Runs validation, download and conversion in that order, since the conversion works on the local
// copy that the download leaves. A false result from one of them returns without closing the form.
void frmLAPIBase::cmdAcept_Click()
{
    Reloj reloj;
    try {
        if (!UtilFnc::ValidaControles(this))
            return;
        const QString origen = adcLAPI_Dec->text();
        const QString regimen = adcLAPI_Ista->text();
        QString canal, ramo, fecha, estado;
        if (!Reimpresion::TraeDeclaracion(origen, QStringLiteral("X"), canal, ramo, fecha, estado))
            return;
        QString nuevo;
        if (!LAPI::ConvierteDeclaracion(origen, regimen, nuevo, conCancelaciones()))
            return;
        // The hook runs before the success message, so an exception in it is reported as an error
        // and the success message is not shown.
        despuesDeConvertir(nuevo);
        reloj.pausa();
        muestraExito(StringTable::text(TextoGenerada) + nuevo);
        accept();
    } catch (const std::exception &e) {
        // The pause comes before the message box here and on the success path, as both boxes wait
        // for the user while `reloj` is still in scope.
        reloj.pausa();
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

void frmLAPIBase::cmdCancel_Click()
{
    reject();
}

frmLAPI::frmLAPI(QWidget *parent)
    : frmLAPIBase(QStringLiteral("Conversión a Nivel Carátula/Item"), parent)
{
    setObjectName(QStringLiteral("frmLAPI"));
}

void frmLAPI::muestraExito(const QString &pTexto)
{
    Dialogs::message(pTexto, StringTable::text(TextoSistema), Dialogs::Icon::Information,
                     Dialogs::Buttons::Ok, this);
}

QString frmLAPI::tituloError() const
{
    return QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error");
}

frmLAPI2::frmLAPI2(QWidget *parent)
    : frmLAPIBase(QStringLiteral("Conversión de declaración en definitiva"), parent)
{
    setObjectName(QStringLiteral("frmLAPI2"));
}

// Works on the new identifier, not the origin's, and so needs the conversion to have returned it.
void frmLAPI2::despuesDeConvertir(const QString &pNuevo)
{
    LAPIDb::InvalidaEstados(pNuevo);
}

void frmLAPI2::muestraExito(const QString &pTexto)
{
    Dialogs::message(pTexto, QString::fromUtf16(ApplicationTitle), Dialogs::Icon::None,
                     Dialogs::Buttons::Ok, this);
}

QString frmLAPI2::tituloError() const
{
    return QString::fromUtf16(ApplicationTitle);
}
