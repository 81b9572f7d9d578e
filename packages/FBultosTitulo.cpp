// The packages window's manifest title: prefix, number, manifest asked about, marks, and the
// check of the title against the central system's manifest.
#include "FBultos.h"
#include "ui_FBultos.h"

#include "BCompartido.h"
#include "BMainLookups.h"
#include "BultosDb.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FEligeIdso.h"
#include "Globals.h"
#include "Inicio.h"
#include "Recordset.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncText.h"
#include "ZelSrvDb.h"

#include <QApplication>

namespace {

QString campoTitulo(const Recordset &rs, const char *nombre)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(nombre)));
}

// Whether the subregime is of destination class 1 or 3 at the operation date.
bool clase1(const QString &subregimen)
{
    return TipoDest::EsTipoDest1(subregimen, Inicio::baseDeDatos().OperDate());
}

bool clase3(const QString &subregimen)
{
    return TipoDest::EsTipoDest3(subregimen, Inicio::baseDeDatos().OperDate());
}

template <typename Body> void atrapaTitulo(Body &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical);
    }
}

} // namespace

void FBultos::conectaTitulo()
{
    // A check of the title empties the transport fields and the package lines: it runs when
    // the title changed or was marked to be checked again, not each time the focus passes.
    for (Entrel *e : {ui->AcSrvIdso, ui->AcCddtpfxtit, ui->AcCddtcrpzn1})
        e->setRevalidate(false);
    connect(ui->AcCddtpfxtit, &Entrel::CheckValue, this,
            [this](bool &reject) { atrapaTitulo([&] { AcCddtpfxtit_CheckValue(reject); }); });
    connect(ui->AcCddtcrpzn1, &Entrel::CheckValue, this, [this](bool &reject) {
        reject = true;
        atrapaTitulo([&] { AcCddtcrpzn1_CheckValue(reject); });
    });
    connect(ui->AcSrvIdso, &Entrel::CheckValue, this,
            [this](bool &reject) { atrapaTitulo([&] { AcSrvIdso_CheckValue(reject); }); });
    connect(ui->AcSrvIdso, &Entrel::Validate, this,
            [this](bool &cancel) { atrapaTitulo([&] { AcSrvIdso_Validate(cancel); }); });
    connect(ui->AcCddtmrqnum, &Entrel::Validate, this,
            [this](bool &cancel) { atrapaTitulo([&] { AcCddtmrqnum_Validate(cancel); }); });
}

// The manifest field's default start: the year of the operation date, the office and "MANI".
QString FBultos::inicioManifiesto() const
{
    return Inicio::baseDeDatos().OperDate().mid(8, 2) + Constantes::gAduana +
           QStringLiteral("MANI");
}

void FBultos::AcCddtpfxtit_CheckValue(bool &reject)
{
    gEstadoLdsBul = false;
    const QString separador = QString(25, u'*').left(ui->AcCddtpfxtit->maxLength());
    if (ui->AcCddtpfxtit->text() == separador) {
        reject = true;
        Dialogs::message(StringTable::text(715), StringTable::text(100), Dialogs::Icon::Critical);
        ui->AcCddtcrpzn1->setText(QString());
        ui->AcCddtcrpzn1->setIsTextOk(false);
        ui->BOk->setEnabled(false);
        return;
    }
    ui->LaCddtcrpzn2Desc->clear();
    ui->LaCddtcrpzn3Desc->clear();
    ui->BOk->setEnabled(false);
    ui->AcCddtcrpzn1->setIsTextOk(false);
}

void FBultos::AcCddtcrpzn1_CheckValue(bool &reject)
{
    // A number needs its prefix before anything is asked of the central system.
    if (ui->AcCddtpfxtit->text().isEmpty() && !ui->AcCddtcrpzn1->text().isEmpty()) {
        Catalogo::MuestraError(9150);
        ui->AcCddtcrpzn1->setText(QString());
        reject = true;
        // After the field has taken the focus back for its refusal.
        QMetaObject::invokeMethod(
            ui->AcCddtpfxtit, [prefijo = ui->AcCddtpfxtit] { prefijo->SetFocus(); },
            Qt::QueuedConnection);
        return;
    }
    chequeaTitulo(reject);
}

void FBultos::AcSrvIdso_Validate(bool &cancel)
{
    Q_UNUSED(cancel);
    if (ui->AcSrvIdso->text().trimmed().isEmpty()) {
        ui->AcSrvIdso->setText(inicioManifiesto());
        // The default start asks for no manifest: there is nothing in it to check.
        ui->AcSrvIdso->setIsTextOk(true);
    }
}

void FBultos::AcSrvIdso_CheckValue(bool &reject)
{
    Entrel *manifiesto = ui->AcSrvIdso;
    const QString texto = manifiesto->text();
    if (texto.trimmed().isEmpty()) {
        // Left empty: the default start and nothing else; the title keeps its check.
        manifiesto->setText(inicioManifiesto());
        return;
    }
    if (texto.size() == 16) {
        if (texto.mid(15, 1) != Catalogo::CalculaLetraControl(texto.left(15))) {
            Catalogo::MuestraError(402);
            ui->AcCddtcrpzn1->setIsTextOk(false);
            reject = true;
        }
        if (texto.mid(2, 3) != Constantes::gAduana) {
            Catalogo::MuestraError(9106);
            ui->AcCddtcrpzn1->setIsTextOk(false);
            reject = true;
        }
    } else if (texto.trimmed() != inicioManifiesto()) {
        Catalogo::MuestraError(204);
        ui->AcCddtcrpzn1->setIsTextOk(false);
        reject = true;
    }
    if (!gEstadoLdsBul)
        ui->AcCddtcrpzn1->setIsTextOk(false);
}

void FBultos::AcCddtmrqnum_Validate(bool &cancel)
{
    if (cancel)
        return;
    QString texto = ui->AcCddtmrqnum->text().trimmed();
    const QString limpio = UtilFnc::LimpiaTexto(texto);
    if (limpio == ui->AcCddtmrqnum->text())
        return;
    ui->AcCddtmrqnum->setText(limpio);
    ui->AcCddtmrqnum->NewValidate(cancel);
}

void FBultos::limpiaTitulo(bool conTransporte)
{
    gCtprdapreg.clear();
    gctprtld.clear();
    ui->LaCddtcrpzn2Desc->clear();
    ui->LaCddtcrpzn3Desc->clear();
    ui->LaIdsoDesc->clear();
    ui->AcCddtmrqnum->setText(QString());
    ui->AcLbulnumcls->setText(QString());
    ui->LVBul->clear();
    if (!conTransporte)
        return;
    if (ui->AcCddtdep->typeUse() == Entrel::UseShown) {
        ui->AcCddtdep->setText(QString());
        ui->LaDepDesc->clear();
    }
    for (Entrel *e : {ui->AcCddtmdetrn, ui->AcCddtpaytrn, ui->AcNddtimmtrn, ui->AcDddtvenemb,
                      ui->AcDdtarvtrn, ui->AcCddttransp})
        e->setText(QString());
    ui->LaLageDesc->clear();
}

void FBultos::chequeaTitulo(bool &reject)
{
    gEstadoLdsBul = false;
    gAcCddtcrpzn1 = false;
    reject = true;
    Reloj reloj;
    // Whatever comes of the check, the general budget has to be made again.
    BultosDb::InvalidaPresupuesto(Constantes::gIddtActual);
    // A declaration reopened with its packages still to be sent has its stored title checked
    // again (a fresh window, after a restart): that check must not throw away the transport data
    // stored with that very title, or the accept finds the mode empty ("110").
    const bool mismoTitulo = ui->AcCddtpfxtit->text() == m_prefijoGuardado &&
                             ui->AcCddtcrpzn1->text() == m_numeroGuardado;
    limpiaTitulo(!mismoTitulo);

    const QString pedido = ui->AcSrvIdso->text().size() == 16 ? ui->AcSrvIdso->text() : QString();
    Recordset titulos;
    qint16 cantidad = 0;
    qint32 error = 0;
    if (!ZelSrvDb::ConsultaManifiesto(ui->AcCddtpfxtit->text(), ui->AcCddtcrpzn1->text(), pedido,
                                      QStringLiteral("B"), cantidad, titulos, error)) {
        if (error != 0) {
            Dialogs::message(Catalogo::ObtieneMensaje(error), StringTable::text(46),
                             Dialogs::Icon::Critical);
            ui->AcCddtcrpzn1->setText(QString());
        }
        return;
    }
    if (cantidad < 1) {
        Catalogo::MuestraError(210);
        return;
    }

    QString elegido;
    reloj.pausa();
    const bool hayManifiesto = eligeManifiesto(titulos, cantidad, elegido);
    reloj.reanuda();
    // The picker keeps its lists, not the rows it was lent.
    if (FEligeIdso *picker = FEligeIdso::Cargado())
        picker->gRsMani = nullptr;
    if (!hayManifiesto || !chequeaDestino(titulos))
        return;

    ui->LaIdsoDesc->setText(elegido);
    QString cancela;
    if (!BCompartido::ValidaTituloManifiesto(titulos, cancela, gCddtprd, gCtprdapreg, error)) {
        Catalogo::MuestraError(error);
        ui->LaIdsoDesc->clear();
        ui->LaCddtcrpzn2Desc->clear();
        ui->LaCddtcrpzn3Desc->clear();
        ui->AcCddtmrqnum->setText(QString());
        return;
    }
    aceptaTitulo(titulos, cancela, reject);
}

// The manifest of the title, with the fraction flags: asked of the user when the title lies
// in several manifests, and again for a fraction group that other manifests share. Leaves the
// rows on the chosen manifest's first line of the title.
bool FBultos::eligeManifiesto(Recordset &pTitulos, qint16 pCantidad, QString &pElegido)
{
    const QString &si = Constantes::gSi;
    const QString &no = Constantes::gNo;
    if (pCantidad == 1) {
        gFraccionado = no;
        gAfectaFraccion = campoTitulo(pTitulos, "ttitindfra") == si ? si : no;
        pTitulos.setFilter(Recordset::FilterNone);
        pElegido = campoTitulo(pTitulos, "ititdecper");
        return true;
    }
    Dialogs::message(Catalogo::ObtieneTextoMensaje(222), StringTable::text(208),
                     Dialogs::Icon::Information);
    FEligeIdso &picker = FEligeIdso::Carga();
    picker.gModo = 4;
    picker.gRsMani = &pTitulos;
    picker.InitForm(this);
    pElegido = FEligeIdso::Elegido();
    if (pElegido.size() != 16) {
        Catalogo::MuestraError(213);
        return false;
    }
    pTitulos.setFilter(BCompartido::FiltroManifiesto(pElegido));
    if (!BCompartido::FraccionEnOtraDeclaracion(pElegido, pTitulos) ||
        !pTitulos.value(QStringLiteral("Primera_Fraccion")).toBool()) {
        gFraccionado = no;
        gAfectaFraccion = campoTitulo(pTitulos, "ttitindfra") == si ? si : no;
        return true;
    }
    if (!eligeFraccion(pTitulos, pElegido))
        return false;
    pTitulos.setFilter(Recordset::FilterNone);
    pTitulos.setFilter(BCompartido::FiltroManifiesto(pElegido));
    return true;
}

// The chosen line is the first fraction of a group that other manifests hold too: the whole
// title by its fractions, or one fraction of the group.
bool FBultos::eligeFraccion(Recordset &pTitulos, QString &pElegido)
{
    const QString &si = Constantes::gSi;
    const QString &no = Constantes::gNo;
    FEligeIdso &picker = FEligeIdso::Carga();
    picker.gModo = 5;
    picker.gRsMani = &pTitulos;
    picker.gNtitnumfra = campoTitulo(pTitulos, "ntitnumfra");
    picker.gCtitltcfra = campoTitulo(pTitulos, "ctitltcfra");

    CDataBase &db = Inicio::baseDeDatos();
    const qint16 procedimiento = db.NatPtr(QStringLiteral("PROCDDT"), gCddtprd);
    const bool zonaFranca = TipoDest::EsTipoZF1(Constantes::gIstaActual, db.OperDate());
    auto unaFraccion = [&](bool prepara) {
        if (prepara)
            FEligeIdso::Carga().InitForm(this);
        else
            FEligeIdso::Carga().Muestra(this);
        pElegido = FEligeIdso::Elegido();
        if (pElegido.isEmpty()) {
            Catalogo::MuestraError(213);
            return false;
        }
        gFraccionado = no;
        gAfectaFraccion = si;
        return true;
    };
    if ((procedimiento == 1 && zonaFranca) || (procedimiento == 2 && !zonaFranca))
        return unaFraccion(false);
    if (BCompartido::VerifEstadoTitulo(pTitulos)) {
        Dialogs::message(Catalogo::ObtieneTextoMensaje(208), StringTable::text(208),
                         Dialogs::Icon::Information);
        return unaFraccion(true);
    }
    if (Dialogs::message(Catalogo::ObtieneTextoMensaje(207), StringTable::text(228),
                         Dialogs::Icon::Question,
                         Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes) {
        gFraccionado = si;
        gAfectaFraccion = no;
        return true;
    }
    return unaFraccion(true);
}

// Whether the open declaration's subregime may clear the title of the current row.
bool FBultos::chequeaDestino(const Recordset &pTitulos)
{
    const QString &si = Constantes::gSi;
    const QString &sta = Constantes::gIstaActual;
    if (campoTitulo(pTitulos, "ttitietgrp") == si && !clase1(sta) && !clase3(sta)) {
        Catalogo::MuestraError(223);
        return false;
    }
    const bool corresponde = campoTitulo(pTitulos, "ttitcori") == si;
    if (corresponde && !clase3(sta)) {
        Catalogo::MuestraError(227);
        return false;
    }
    if (!corresponde && clase3(sta)) {
        Catalogo::MuestraError(235);
        return false;
    }
    if (campoTitulo(pTitulos, "haytld") == si) {
        gctprtld = campoTitulo(pTitulos, "idtld");
        const QString subregimen = gctprtld.size() == 16 ? gctprtld.mid(5, 4) : QString(4, u' ');
        if (clase3(subregimen) && clase1(sta)) {
            Catalogo::MuestraError(236);
            return false;
        }
    }
    return true;
}

// Takes the checked title: its line, marks and, for a subregime that cancels a manifest, the
// transport data of the manifest; then the package lines of the new title.
void FBultos::aceptaTitulo(const Recordset &pTitulos, const QString &pCancela, bool &reject)
{
    const QString manifiesto = ui->LaIdsoDesc->text();
    gItit =
        Catalogo::JustificaLinea(ui->AcCddtpfxtit->text(), ui->AcCddtcrpzn1->text(), manifiesto);
    ui->AcCddtmrqnum->setText(campoTitulo(pTitulos, "ltitmarbul"));
    if (pCancela == Constantes::gSi) {
        ui->AcSrvIdso->setText(campoTitulo(pTitulos, "ititdecper"));
        // The manifest the title was just checked on: passing through it later asks nothing.
        ui->AcSrvIdso->setIsTextOk(true);
        ui->AcCddtdep->setText(campoTitulo(pTitulos, "clma"));
        ui->LaDepDesc->setText(BMain::ObtieneNombreDeposito(campoTitulo(pTitulos, "clma")));
        ui->AcCddttransp->setText(campoTitulo(pTitulos, "nageimm"));
        gltransp = campoTitulo(pTitulos, "lage");
        ui->LaLageDesc->setText(gltransp);
        ui->AcCddtmdetrn->setText(campoTitulo(pTitulos, "tdsomdetrn"));
        ui->AcNddtimmtrn->setText(campoTitulo(pTitulos, "medio"));
        ui->AcCddtpaytrn->setText(campoTitulo(pTitulos, "cdsontn"));
        const Value arribo = pTitulos.value(QStringLiteral("ddsoarvdpt"));
        ui->AcDdtarvtrn->setText(
            arribo.isNull() || arribo.isEmpty()
                ? QString()
                : arribo.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    }
    ui->LaCddtcrpzn2Desc->setText(manifiesto.mid(9, 6));
    ui->LaCddtcrpzn3Desc->setText(manifiesto.mid(15));
    gIgco = campoTitulo(pTitulos, "igco");
    reject = false;
    gAcCddtcrpzn1 = true;
    bool mantiene = false;
    if (CargaBultos(mantiene)) {
        ui->BOk->setEnabled(true);
    } else {
        ui->BOk->setEnabled(false);
        reject = true;
        gAcCddtcrpzn1 = false;
    }
}
