// The certification window: its frame, the load of both tabs, acceptance and cancellation.
#include "FPacOri.h"
#include "ui_FPacOri.h"

#include "AnchoSegunFuente.h"
#include "CDataBase.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MenuFncPacOri.h"
#include "PacOriValida.h"
#include "Reloj.h"
#include "SolapasTeclado.h"
#include "Twips.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// CustomizeWindowHint drops the default title bar hints, so the window shows a title but no system
// menu or close button; the user leaves through the two closing buttons or Escape.
constexpr Qt::WindowFlags PacOriFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Takes the owner of the box as an argument because InitForm reports a failed load on the parent,
// the dialog itself not being on screen yet.
void muestraErrorPacOri(QWidget *form, const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error: [%1] - %2")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, form);
}

// The design values every field starts from; the load opens those of the enabled tabs.
void disena(Entrel *campo, int largo)
{
    campo->setUpperCase(true);
    campo->setTypeUse(Entrel::UseShown);
    // Zero means that no maximum is set here, as for AcValor and AcItemDE, which get theirs in
    // Form_Load.
    if (largo)
        campo->setMaxLength(largo);
}

void disenaLista(Entrel *campo, int largo)
{
    disena(campo, largo);
    campo->setButtonVisible(true);
    campo->setValidateWithList(true);
    campo->setTypeOfList(Entrel::ListCodes);
    // The one length serves as both maximum and fixed length; fields that accept shorter codes
    // must reset the fixed length to 0 after this call.
    campo->setFixedLength(largo);
}

// A whole-number code field with its list: the settings the load gives the item, country and
// unit fields.
void codigoConLista(Entrel *campo, int enteros, int columnas)
{
    // Replaces the ListCodes set by disenaLista, so this has to run after the constructor's design
    // values.
    campo->setTypeOfList(Entrel::ListOwnRows); // Prop79 2
    campo->setTypeMask(1);
    campo->setNDecimals(0);
    campo->setNIntegers(enteros);
    campo->setProp78(true);
    campo->setNColumns(columnas);
    campo->setProp71(2);
}

void texto(Entrel *campo, int largo)
{
    campo->setTypeMask(0);
    campo->setMaxLength(largo);
    campo->setNColumns(2);
}

} // namespace

FPacOri::FPacOri(QWidget *parent) : QDialog(parent, PacOriFlags), ui(new Ui::FPacOri)
{
    ui->setupUi(this);
    setWindowFlags(PacOriFlags);
    setModal(true);
    // At 96 dpi a pixel is 15 twips, which makes the window 709 by 450 pixels.
    resize(Twips::toPixels(10635), Twips::toPixels(6750));
    // These members are shortcuts to the widgets setupUi has just created, so they can be filled
    // only after it.
    SSTab1 = ui->SSTab1;
    AcNartext = ui->AcNartext;
    AcCodigo = ui->AcCodigo;
    AcValor = ui->AcValor;
    AcItemDE = ui->AcItemDE;
    AcNartextPac = ui->AcNartextPac;
    acDest = ui->acDest;
    AcItem = ui->AcItem;
    AcPais = ui->AcPais;
    AcUEst = ui->AcUEst;
    AcCEst = ui->AcCEst;
    lstDATOS = ui->lstDATOS;
    LstPAC = ui->LstPAC;
    aceptar = ui->aceptar;
    Suprimir = ui->Suprimir;
    cmdDesasignar = ui->cmdDesasignar;
    cmdAsignar = ui->cmdAsignar;
    aceptarPAC = ui->aceptarPAC;
    suprimirPAC = ui->suprimirPAC;
    cmdDesasignarPAC = ui->cmdDesasignarPAC;
    cmdAsignarPAC = ui->cmdAsignarPAC;
    AceptarForm = ui->AceptarForm;
    CancelarForm = ui->CancelarForm;

    disenaLista(AcNartext, 4);
    disenaLista(AcCodigo, 5);
    // Undoes the fixed length of 5 from the line above while the maximum stays at 5, so shorter
    // codes pass.
    AcCodigo->setFixedLength(0);
    disena(AcValor, 0);
    AcValor->setRevalidate(true);
    disena(AcItemDE, 0);
    AcItemDE->setRevalidate(true);
    disenaLista(AcNartextPac, 4);
    disena(acDest, 16);
    acDest->setRevalidate(true);
    disena(AcItem, 18);
    AcItem->setRevalidate(true);
    disenaLista(AcPais, 3);
    disenaLista(AcUEst, 3);
    // Unit codes have two digits: a fixed length of three would refuse every one of them.
    AcUEst->setFixedLength(0);
    disena(AcCEst, 21);
    AcCEst->setRevalidate(true);
    AcCEst->setAlignment(1);
    AcCEst->setTypeMask(4);
    AcCEst->setNIntegers(14);
    AcCEst->setNDecimals(2);
    AcCEst->setNColumns(14);

    // Every header and line whole, every column in sight.
    for (QTreeWidget *lista : {lstDATOS, LstPAC}) {
        AnchoSegunFuente::columnas(lista);
        AnchoSegunFuente::listaEntera(lista);
    }

    // The strip is no Tab stop of its own, where a key typed would be lost: Tab stays among
    // the fields, lists and buttons; Ctrl+Tab turns the tabs and goes into the page.
    SSTab1->tabBar()->setFocusPolicy(Qt::ClickFocus);
    new SolapasTeclado(SSTab1);

    // Neither closing button validates the field being left.
    Entrel::setCausesValidation(AceptarForm, false);
    Entrel::setCausesValidation(CancelarForm, false);
    connect(AceptarForm, &QPushButton::clicked, this, &FPacOri::AceptarForm_Click);
    connect(CancelarForm, &QPushButton::clicked, this, &FPacOri::CancelarForm_Click);
    conectaLineas();
}

void FPacOri::muestraError(const std::exception &e)
{
    muestraErrorPacOri(this, e);
}

FPacOri::~FPacOri() = default;

// Loads first and shows the window only if that worked. The result of exec() is dropped: the
// outcome is left in Constantes::gPacOri, "S" after acceptance and "N" after a cancellation or a
// failed load.
void FPacOri::InitForm()
{
    try {
        // Lives only inside the try block, so it is gone before the error box opens or exec()
        // starts waiting for the user.
        const Reloj reloj;
        Form_Load();
    } catch (const std::exception &e) {
        muestraErrorPacOri(parentWidget(), e);
        return;
    }
    exec();
}

// Opens or closes a tab as a whole: the page, its line buttons and its fields change together.
// Index 0 is the export-document tab; any other value picks the widgets of the second one.
void FPacOri::abreSolapa(int solapa, bool abierta)
{
    SSTab1->setTabEnabled(solapa, abierta);
    const QList<QPushButton *> botones =
        solapa == 0 ? QList<QPushButton *>{aceptar, Suprimir, cmdDesasignar, cmdAsignar}
                    : QList<QPushButton *>{aceptarPAC, suprimirPAC, cmdDesasignarPAC,
                                           cmdAsignarPAC};
    for (QPushButton *b : botones)
        b->setEnabled(abierta);
    const QList<Entrel *> campos =
        solapa == 0 ? QList<Entrel *>{AcCodigo, AcNartext, AcValor, AcItemDE}
                    : QList<Entrel *>{AcNartextPac, acDest, AcItem, AcPais, AcUEst, AcCEst};
    for (Entrel *c : campos)
        c->setTypeUse(abierta ? Entrel::UseOptional : Entrel::UseShown);
}

void FPacOri::Form_Load()
{
    // Set before anything can fail, so an error in the load already leaves the refused state; only
    // AceptarForm_Click changes it to "S".
    Constantes::gPacOri = QStringLiteral("N");
    const bool docExpo = MenuFnc::TieneMarcasDocExpo();
    const bool pacRom = MenuFnc::TieneMarcasPacRom();

    abreSolapa(0, docExpo);
    if (docExpo) {
        codigoConLista(AcNartext, 4, 4);
        // Set up by hand because codigoConLista would give it the whole-number mask, while this
        // code uses the text mask that texto sets.
        AcCodigo->setTypeOfList(Entrel::ListOwnRows);
        texto(AcCodigo, 5);
        AcCodigo->setProp71(2);
        AcCodigo->setProp78(true);
        texto(AcValor, 40);
        texto(AcItemDE, 18);
        CargarCCM();
    } else {
        // The emptied list is never stored over existing rows, because AceptarForm_Click skips
        // disabled tabs.
        lstDATOS->clear();
    }

    abreSolapa(1, pacRom);
    if (pacRom) {
        codigoConLista(AcNartextPac, 4, 4);
        texto(acDest, 16);
        texto(AcItem, 18);
        codigoConLista(AcPais, 3, 2);
        codigoConLista(AcUEst, 2, 2);
        // Replaces the mask 4 of the constructor. The 21 characters leave room for 14 integer
        // digits, 4 group separators, a decimal sign and 2 decimals.
        AcCEst->setTypeMask(7);
        AcCEst->setMaxLength(21);
        AcCEst->setNDecimals(2);
        AcCEst->setNIntegers(14);
        CargarDCM();
    } else {
        LstPAC->clear();
    }

    // The first tab wins when both are open.
    SSTab1->setCurrentIndex(docExpo ? 0 : 1);
    // The first key typed goes into the first field of the tab shown.
    (docExpo ? AcNartext : AcNartextPac)->SetFocus();
}

// The lists are the working data of the window, so checks and stores read the cell texts back from
// here. Every row gets columnCount() cells, with empty text where an item has none, and an empty
// list gives no rows.
PacOriDb::Filas FPacOri::Filas(const QTreeWidget *lista)
{
    PacOriDb::Filas filas;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QStringList celdas;
        for (int c = 0; c < lista->columnCount(); ++c)
            celdas << lista->topLevelItem(i)->text(c);
        filas << celdas;
    }
    return filas;
}

void FPacOri::PoneFilas(QTreeWidget *lista, const PacOriDb::Filas &filas)
{
    lista->clear();
    // Each item is appended to and owned by the list passed as its parent; the clear() above
    // deletes the old ones.
    for (const QStringList &f : filas)
        new QTreeWidgetItem(lista, f);
}

void FPacOri::CargarCCM()
{
    PoneFilas(lstDATOS, PacOriDb::CargaCCM(Constantes::gIddtActual));
}

void FPacOri::CargarDCM()
{
    PoneFilas(LstPAC, PacOriDb::CargaDCM(Constantes::gIddtActual));
}

void FPacOri::GrabarCCM()
{
    PacOriDb::GrabaCCM(Constantes::gIddtActual, Filas(lstDATOS));
}

void FPacOri::GrabarDCM()
{
    PacOriDb::GrabaDCM(Constantes::gIddtActual, Filas(LstPAC));
}

bool FPacOri::ValidaDocExportacion(QString &mensaje)
{
    // A local copy that the check can alter; the loop below carries only column 3 back to the
    // screen.
    PacOriDb::Filas filas = Filas(lstDATOS);
    const bool ok = PacOriValida::ValidaDocExportacion(Constantes::gIddtActual, filas, mensaje);
    // The rows checked keep the export-document item in their country's form, also when a
    // later row failed.
    for (int i = 0; i < filas.size() && i < lstDATOS->topLevelItemCount(); ++i)
        if (filas[i].size() > 3)
            lstDATOS->topLevelItem(i)->setText(3, filas[i][3]);
    return ok;
}

// Unlike the export-document check, this and the three checks below pass a temporary copy of the
// rows, so nothing they do to it reaches the list.
bool FPacOri::ValidaItemsPAC(QString &mensaje)
{
    return PacOriValida::ValidaItemsPAC(Constantes::gIddtActual, Filas(LstPAC), mensaje);
}

bool FPacOri::ValidaMarcasPAC(QString &mensaje)
{
    return PacOriValida::ValidaMarcasPAC(Constantes::gIddtActual, Filas(LstPAC), mensaje);
}

bool FPacOri::ValidaUnidadesPAC(QString &mensaje)
{
    return PacOriValida::ValidaUnidadesPAC(Constantes::gIddtActual, Filas(LstPAC), mensaje);
}

bool FPacOri::ValidaCantidadesPAC(QString &mensaje)
{
    return PacOriValida::ValidaCantidadesPAC(Constantes::gIddtActual, Filas(LstPAC), mensaje);
}

int FPacOri::CheckPACFmtVelna(const QString &aduana, const QString &numero)
{
    return PacRomSrv::CheckPACFmtVelna(aduana, numero);
}

// Collects the entry fields of the second tab, not a row of LstPAC, into one line for SrvSdPac.
PacRomSrv::LineaPac FPacOri::LineaCampos() const
{
    const auto texto = [](const Entrel *c) { return c->value().toText().trimmed(); };
    const Value cantidad = AcCEst->value();
    // Null gives a default Decimal, a non-text value is converted directly and text is parsed by
    // locale. Text that does not parse, such as "abc", also gives the default, so the caller
    // cannot tell it from an empty field.
    const Decimal c = cantidad.isNull()                   ? Decimal()
                      : cantidad.type() != Value::Type::Text ? cantidad.toDecimal()
                          : Decimal::parseLocale(cantidad.toText()).value_or(Decimal());
    // The values are matched by position, so their order must follow LineaPac.
    return {texto(AcNartextPac), texto(acDest), texto(AcItem), texto(AcPais), texto(AcUEst), c};
}

bool FPacOri::ControlesPAC(QString & /*mensaje*/, const QString &item)
{
    const QString marca = PacRomSrv::MarcaControl(Constantes::gIddtActual, item);
    // No control mark for the item means there is nothing to ask, and the line passes.
    if (marca.isEmpty())
        return true;
    return SrvSdPac(marca);
}

bool FPacOri::SrvSdPac(const QString &marca)
{
    return PacRomSrv::SrvSdPac(LineaCampos(), marca, this);
}

// Checks and stores the enabled tabs in order, the second only if the first passed, then closes
// the window. On a refusal or an error it stays open with the lists still filled, so the user can
// correct and accept again.
void FPacOri::AceptarForm_Click()
{
    QString mensaje;
    bool aceptado = true;
    try {
        const Reloj reloj;
        // The stores and the rebuilt marks go together: an error leaves every table as it was.
        // A refused check keeps what the tabs before it stored, as a broker who fixes the
        // refused tab expects to find the other one.
        Transaction tx(*Inicio::gDataBase);
        if (SSTab1->isTabEnabled(0)) {
            aceptado = ValidaDocExportacion(mensaje);
            if (aceptado)
                GrabarCCM();
        }
        if (aceptado && SSTab1->isTabEnabled(1)) {
            aceptado = ValidaItemsPAC(mensaje);
            if (aceptado) {
                // The marks are rebuilt after the item check and before the mark check, within the
                // same transaction.
                MenuFnc::GrabarMMC();
                // The && stops at the first refusal, so mensaje is the text of the check that
                // failed.
                aceptado = ValidaMarcasPAC(mensaje) && ValidaUnidadesPAC(mensaje) &&
                           ValidaCantidadesPAC(mensaje);
            }
            if (aceptado)
                GrabarDCM();
        }
        // Reached after a refusal too. If the first tab passes and the units of the second are
        // refused, the rows of GrabarCCM and the rebuilt marks are committed, and GrabarDCM has
        // not run.
        tx.commit();
    } catch (const std::exception &e) {
        muestraErrorPacOri(this, e);
        return;
    }
    // Shown outside the try block, so the transaction is already closed while the box waits for
    // the user.
    if (!aceptado) {
        Dialogs::message(mensaje, QString::fromUtf16(ApplicationTitle), Dialogs::Icon::None,
                         Dialogs::Buttons::Ok, this);
        return;
    }
    Constantes::gPacOri = QStringLiteral("S");
    done(QDialog::Accepted);
}

void FPacOri::CancelarForm_Click()
{
    Constantes::gPacOri = QStringLiteral("N");
    // Must call done() and not reject(), which is overridden below to call this method and would
    // recurse without end.
    done(QDialog::Rejected);
}

void FPacOri::reject()
{
    // Escape goes to the cancel button, as the window's own way out.
    CancelarForm_Click();
}
