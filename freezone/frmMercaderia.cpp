// The free-zone merchandise query: criteria, their checks and the list of goods.
#include "frmMercaderia.h"

#include "AnchoSegunFuente.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "EntrelList.h"
#include "FormasZF.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "ZelSrv.h"
#include "ZonaFranca.h"
#include "ZonaFrancaDb.h"
#include "ZonaFrancaVentanas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace FormasZF;

// Builds criteria, result list and buttons, then the tab order and the signals. Unlike
// frmHistorico, the captions are fixed here, so a restart has no need to set them again.
frmMercaderia::frmMercaderia(QWidget *parent) : QDialog(parent)
{
    ventanaFija(this, "frmMercaderia", QStringLiteral("Consulta de Mercadería"));
    // Adds the close button to the flags already set by ventanaFija, so it has to follow that
    // call. Changing flags hides a visible window, which does no harm in a constructor.
    setWindowFlags(windowFlags() | Qt::WindowCloseButtonHint);

    adSFcri = marco(this, "adSFcri");
    QWidget *c = adSFcri;
    LADesde = rotulo(c, "LADesde", QStringLiteral("Fecha desde"));
    adECDesde = campo(c, "adECDesde");
    LAHasta = rotulo(c, "LAHasta", QStringLiteral("Fecha Hasta"));
    adECHasta = campo(c, "adECHasta");
    for (Entrel *f : {adECDesde, adECHasta}) {
        f->setTypeMask(5);
        f->setTypeOfList(Entrel::ListDate);
        f->setButtonVisible(true);
        AnchoSegunFuente::campo(f, QStringLiteral("99/99/99999"));
    }
    LAcuit = rotulo(c, "LAcuit", QStringLiteral("C.U.I.T."));
    adECcuit = campo(c, "adECcuit");
    adECcuit->setTypeMask(0);
    adECcuit->setMaxLength(11);
    // The sample has 12 digits for a maximum of 11, which leaves a little room at the end of the
    // field.
    AnchoSegunFuente::campo(adECcuit, QString(12, u'9'));
    LAdepo = rotulo(c, "LAdepo", QStringLiteral("Deposito"));
    adECDep = campo(c, "adECDep");
    adECDep->setUpperCase(true);
    adECDep->setTypeOfList(Entrel::ListCodes);
    adECDep->setButtonVisible(true);
    adECDep->setNColumns(2);
    AnchoSegunFuente::campo(adECDep, QStringLiteral("WWWWWW"));
    LAdepodesc = rotulo(c, "LAdepodesc");
    // The label is tied to the field as its description, and adECDep_CheckValue also writes to it
    // directly.
    adECDep->setDescControl(LAdepodesc);
    LApos = rotulo(c, "LApos", QStringLiteral("Pos. Arancelaria"));
    adECpos = campo(c, "adECpos");
    adECpos->setUpperCase(true);
    adECpos->setMaxLength(17);
    adECpos->setButtonVisible(true);
    adECpos->setTypeOfList(Entrel::ListSearch);
    AnchoSegunFuente::campo(adECpos, QStringLiteral("9999.99.99.999WW"));
    OPdetalle = new QCheckBox(QStringLiteral("Ver detallado"), c);
    OPdetalle->setObjectName(QStringLiteral("OPdetalle"));
    LATipoConsdesc = rotulo(c, "LATipoConsdesc");
    // Never shown by this class: the label only holds a text that ConsultaMercaderia sends in cell
    // 5 of the request.
    LATipoConsdesc->setVisible(false);
    BConzfAceptar = boton(c, "BConzfAceptar", QStringLiteral("&Aceptar"));
    for (QLabel *l : {LADesde, LAHasta, LAcuit, LAdepo, LApos})
        l->setBuddy(l == LADesde   ? adECDesde
                    : l == LAHasta ? adECHasta
                    : l == LAcuit  ? adECcuit
                    : l == LAdepo  ? static_cast<QWidget *>(adECDep)
                                   : adECpos);
    auto *g = new QGridLayout(c);
    g->addWidget(LADesde, 0, 0);
    g->addWidget(adECDesde, 0, 1);
    g->addWidget(LAHasta, 0, 2);
    g->addWidget(adECHasta, 0, 3);
    g->addWidget(LAcuit, 1, 0);
    g->addWidget(adECcuit, 1, 1);
    g->addWidget(OPdetalle, 1, 3);
    g->addWidget(LAdepo, 2, 0);
    g->addWidget(adECDep, 2, 1);
    // Spans columns 2 to 4, so a long depot description can use the width left over by the other
    // rows.
    g->addWidget(LAdepodesc, 2, 2, 1, 3);
    g->addWidget(LApos, 3, 0);
    g->addWidget(adECpos, 3, 1, 1, 2);
    g->addWidget(BConzfAceptar, 3, 4);
    g->setColumnStretch(4, 1);

    adSFgeneral = marco(this, "adSFgeneral");
    // ConsultaMercaderia fills these eight columns by position, and the width samples below follow
    // the same order. A change in one needs the same change in the others.
    LVMerc = lista(adSFgeneral, "LVMerc",
                   {QStringLiteral("Destinación"), QStringLiteral("Fecha"),
                    QStringLiteral("Pos. Arancelaria"), QStringLiteral("Unidad"),
                    QStringLiteral("Cantidad"), QStringLiteral("Monto"), QStringLiteral("Saldo"),
                    QStringLiteral("Estado")});
    LVMerc->setMinimumWidth(fontMetrics().horizontalAdvance(QString(95, u'X')));
    AnchoSegunFuente::muestras(LVMerc, {Muestra::Declaracion, Muestra::Fecha, Muestra::Posicion,
                                        Muestra::Unidad, Muestra::Cantidad, Muestra::Monto,
                                        Muestra::Monto, Muestra::Estado});
    LVMerc->setMinimumHeight(fontMetrics().height() * 14);
    auto *resultado = new QVBoxLayout(adSFgeneral);
    resultado->addWidget(LVMerc);

    BConzfRecomenzar = boton(this, "BConzfRecomenzar", QStringLiteral("&Recomenzar"));
    BConzfSalir = boton(this, "BConzfSalir", QStringLiteral("&Salir"));
    // A wrong value in a criterion must not keep the user from restarting or leaving.
    Entrel::setCausesValidation(BConzfRecomenzar, false);
    Entrel::setCausesValidation(BConzfSalir, false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BConzfRecomenzar);
    botones->addWidget(BConzfSalir);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(adSFcri);
    todo->addWidget(adSFgeneral, 1);
    // Keeps the criteria together at the top while the result is hidden.
    todo->addStretch();
    todo->addLayout(botones);
    setTabOrder(adECDesde, adECHasta);
    setTabOrder(adECHasta, adECcuit);
    // The check box comes between the CUIT and the depot, following the rows of the grid and not
    // the order in which the widgets were created.
    setTabOrder(adECcuit, OPdetalle);
    setTabOrder(OPdetalle, adECDep);
    setTabOrder(adECDep, adECpos);
    setTabOrder(adECpos, BConzfAceptar);
    setTabOrder(BConzfAceptar, LVMerc);
    setTabOrder(LVMerc, BConzfRecomenzar);
    setTabOrder(BConzfRecomenzar, BConzfSalir);

    // The date fields get no handler of their own; that the range runs forwards is checked in
    // BConzfAceptar_Click, where both ends are at hand.
    connect(adECcuit, &Entrel::CheckValue, this, &frmMercaderia::adECcuit_CheckValue);
    connect(adECDep, &Entrel::ListRequest, this, &frmMercaderia::adECDep_ListRequest);
    connect(adECDep, &Entrel::CheckValue, this, &frmMercaderia::adECDep_CheckValue);
    connect(adECpos, &Entrel::CheckValue, this, &frmMercaderia::adECpos_CheckValue);
    connect(adECpos, &Entrel::ButtonClick, this, [this] { ZonaFranca::EligePosicion(adECpos); });
    connect(BConzfAceptar, &QPushButton::clicked, this, &frmMercaderia::BConzfAceptar_Click);
    connect(BConzfRecomenzar, &QPushButton::clicked, this, &frmMercaderia::BConzfRecomenzar_Click);
    connect(BConzfSalir, &QPushButton::clicked, this, &frmMercaderia::BConzfSalir_Click);
}

frmMercaderia::~frmMercaderia() = default;

// Catalogo::ValidaCuit only gives a verdict to this handler, which then shows the message itself.
void frmMercaderia::adECcuit_CheckValue(bool &reject)
{
    reject = !Catalogo::ValidaCuit(adECcuit->text());
    if (reject)
        Dialogs::message(StringTable::text(818), QString::fromUtf16(ApplicationTitle),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
}

// Supplies the depot list just before it opens. The slot fills the request by reference, so it
// must run directly, and Inicio::gDataBase has to be set because it is dereferenced.
void frmMercaderia::adECDep_ListRequest(EntrelListRequest &request)
{
    adECDep->setListConnection(Inicio::gDataBase->Connection());
    // The same call receives request.params, so the statement and its parameters are prepared
    // together and must not be set apart.
    request.sql = ZonaFrancaDb::consultaDepositos(*Inicio::gDataBase, request.params,
                                                  Constantes::gAduana, Inicio::gCuit);
    // These are zero-based positions in the query's result and match the columns below:
    // description at 0, code at 1.
    request.codeColumn = 1;
    request.descColumn = 0;
    request.columns = {EntrelColumn{QStringLiteral("Descripción"), 3000, 0, QString()},
                       EntrelColumn{QStringLiteral("Código"), 900, 0, QString()}};
}

// Looks up the typed depot code and shows its description beside the field.
void frmMercaderia::adECDep_CheckValue(bool &reject)
{
    // Starts as refused, and only a depot that was found lifts it. An empty code, an unknown one
    // and a failed lookup therefore all leave through the same verdict.
    reject = true;
    try {
        const QString codigo = adECDep->text().trimmed();
        if (codigo.isEmpty()) {
            LAdepodesc->clear();
            return;
        }
        // Searches with the same customs office and CUIT as the list, so a typed code is held to
        // the same limits as a picked one.
        const auto desc = ZonaFrancaDb::depositoDelUsuario(*Inicio::gDataBase, codigo,
                                                           Constantes::gAduana, Inicio::gCuit);
        if (!desc) {
            LAdepodesc->clear();
            Catalogo::MuestraError(220);
            return;
        }
        LAdepodesc->setText(*desc);
        reject = false;
    } catch (const std::exception &e) {
        ZonaFranca::MuestraErrorEjecucion(e, this);
    }
}

// Passes on the message number that VerifPosicion sets on a refusal; on acceptance the number is
// ignored.
void frmMercaderia::adECpos_CheckValue(bool &reject)
{
    int mensaje = 0;
    reject = !ZonaFranca::VerifPosicion(adECpos->text(), mensaje);
    if (reject)
        Catalogo::MuestraError(mensaje);
}

// Validates the criteria, checks the date range and runs the query. On success the criteria are
// locked and the focus goes to the first row; after a refusal the form stays open for correction.
void frmMercaderia::BConzfAceptar_Click()
{
    Reloj reloj;
    const QList<QPushButton *> botones{BConzfAceptar, BConzfRecomenzar, BConzfSalir};
    for (QPushButton *b : botones)
        b->setEnabled(false);
    try {
        // The field checks can open message boxes, so the hourglass is lifted while they run and
        // put back before the query.
        reloj.pausa();
        const bool validos = UtilFnc::ValidaControles(this);
        reloj.reanuda();
        if (validos) {
            const QDateTime desde = UtilFnc::ConvierteFecha(adECDesde->text());
            const QDateTime hasta = UtilFnc::ConvierteFecha(adECHasta->text());
            // Only an end before the start is refused: 10 March to 9 March fails, while the same
            // day at both ends passes.
            if (hasta < desde) {
                reloj.pausa();
                Catalogo::MuestraError(8001);
                adECHasta->SetFocus();
            } else if (ConsultaMercaderia()) {
                // Locks the criteria so they keep matching the list. A new query then has to go
                // through BConzfRecomenzar_Click, which also empties the list.
                adSFcri->setEnabled(false);
                LVMerc->setFocus();
                if (LVMerc->topLevelItemCount() > 0)
                    LVMerc->setCurrentItem(LVMerc->topLevelItem(0));
            }
        }
        // Runs after a refusal as well as after a success. BConzfAceptar is inside adSFcri, so
        // after a success it stays unusable until that frame is enabled again.
        for (QPushButton *b : botones)
            b->setEnabled(true);
    } catch (const std::exception &e) {
        reloj.pausa();
        // The window can still be left: the query failed, not the form.
        BConzfSalir->setEnabled(true);
        ZonaFranca::MuestraErrorEjecucion(e, this);
    }
}

// Sends the criteria as one row, each in a fixed cell, and appends the reply to LVMerc without
// clearing it first. Returns false when the call fails or brings no goods, leaving the result
// frame as it was.
bool frmMercaderia::ConsultaMercaderia()
{
    // Dates travel as day, month and year without separators: 5 March 2024 goes out as 05032024. A
    // blank date stays blank and is not converted.
    auto fechaWire = [](const Entrel *f) {
        return f->text().isEmpty()
                   ? QString()
                   : UtilFnc::ConvierteFecha(f->text()).toString(QStringLiteral("ddMMyyyy"));
    };
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, fechaWire(adECDesde));
    msg->PoneCelda(0, 1, fechaWire(adECHasta));
    msg->PoneCelda(0, 2, adECcuit->text());
    // Depot and position are optional, and their cells are written only when there is text. Cells
    // are addressed by number, so a skipped one does not shift those after it.
    if (!adECDep->text().isEmpty())
        msg->PoneCelda(0, 3, adECDep->text());
    if (!adECpos->text().isEmpty())
        msg->PoneCelda(0, 4, adECpos->text());
    msg->PoneCelda(0, 5, LATipoConsdesc->text());
    msg->PoneCelda(0, 6, Constantes::gAduana);
    msg->PoneCelda(0, 7, OPdetalle->isChecked() ? QStringLiteral("SI") : QStringLiteral("NO"));
    msg->PoneCelda(0, 8, Inicio::gCuit);
    msg->PoneCelda(0, 9, QString::number(FilasPedidas));
    QString error;
    if (!ZelSrv::LlamaServicio(QStringLiteral("sd_zonfra"), msg, error))
        return false;
    // Row 0 carries no goods, so at least two rows are needed for a result.
    if (msg->Filas() <= 1) {
        Catalogo::MuestraError(2201);
        return false;
    }
    const bool detallado = OPdetalle->isChecked();
    for (int i = 1; i < msg->Filas(); ++i) {
        auto c = [&](int columna) { return msg->Celda(i, columna); };
        // The && binds before the ?:, so both conditions must hold. In the detailed view a row
        // without a unit shows its quantity in brackets, "12" as "(12)"; with a unit, or in the
        // plain view, it stays "12".
        const QString cantidad = c(4).isEmpty() && detallado ? u'(' + c(5) + u')' : c(5);
        // Reply column 2 is not shown, so from there on each list column takes the reply column
        // one higher: list column 4 is the quantity from reply column 5.
        auto *fila = new QTreeWidgetItem(
            {c(0), c(1), c(3), ZonaFranca::DescUnidad(c(4)), cantidad, c(6), c(7), c(8)});
        // These are list columns, not reply columns: quantity, amount and balance.
        for (int col : {4, 5, 6})
            fila->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        LVMerc->addTopLevelItem(fila);
    }
    // The count includes row 0. The notice comes after the rows are loaded and does not hold back
    // the result.
    if (msg->Filas() >= FilasAviso)
        Dialogs::message(Catalogo::ObtieneMensaje(9131), StringTable::text(100),
                         Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
    // Must happen before returning, because BConzfAceptar_Click then moves the focus to LVMerc,
    // which a disabled frame would prevent.
    adSFgeneral->setVisible(true);
    adSFgeneral->setEnabled(true);
    return true;
}

// Returns the form to an empty query: hides the result, empties the list and the criteria, and
// unlocks the criteria frame.
void frmMercaderia::BConzfRecomenzar_Click()
{
    adSFgeneral->setVisible(false);
    adSFgeneral->setEnabled(false);
    // Needed because the next query appends its rows; without it they would follow the old ones.
    LVMerc->clear();
    for (Entrel *f : {adECcuit, adECHasta, adECDesde, adECDep, adECpos}) {
        f->setText(QString());
        // Drops the verdict on the earlier value, so it does not carry over to the emptied field.
        f->setIsTextOk(false);
    }
    LAdepodesc->clear();
    // Makes BConzfAceptar usable again, and must precede the SetFocus on adECDesde, which is
    // inside this frame.
    adSFcri->setEnabled(true);
    OPdetalle->setChecked(false);
    adECDesde->setTypeUse(Entrel::UseOptional);
    adECDesde->SetFocus();
}

void frmMercaderia::BConzfSalir_Click()
{
    // Uses done() because reject() is overridden to call this method, and calling it here would
    // loop.
    done(QDialog::Rejected);
}

// Escape and the window's close button arrive here and leave the same way as the Salir button.
void frmMercaderia::reject()
{
    BConzfSalir_Click();
}
