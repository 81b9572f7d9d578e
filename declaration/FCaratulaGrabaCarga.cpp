// The header form: loading a stored header and its three lists.
#include "FCaratula.h"

#include "ui_FCaratula.h"

#include "CDataBase.h"
#include "CaratulaDb.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "UtilFnc.h"
#include "ZelSrvConsultas.h"

#include <QTreeWidget>

namespace {

// Amounts and dates reach their fields as the text the reader gives; a null leaves the field
// empty.
Value textoLeido(const Recordset &rs, const char *columna)
{
    const QString texto = UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(columna)));
    return texto.isEmpty() ? Value() : Value(texto);
}

} // namespace

bool FCaratula::ObtieneCaratula(bool pCargaListas)
{
    try {
        Recordset ddt;
        if (!CaratulaDb::LeeDDT(ui->LaIddtextDesc->text(), ddt))
            return false;
        CDataBase &db = Inicio::baseDeDatos();

        const struct
        {
            const char *columna;
            Entrel *campo;
        } primeros[] = {
            {"ISTA", ui->AcIsta},
            {"IDAL", ui->AcIdal},
            {"CDDTBURDST", ui->AcCddtBurdst},
            {"CDDTPAIDST", ui->AcCddtpaidst},
            {"NDDTNUMCVT", ui->AcNddtnumcvt},
            {"LDDTNOMFOD", ui->AcLddtnomfod},
            {"NDDTIMMIOE", ui->AcNddtimmioe},
            {"CDDTIVA", ui->AcCddtiva},
            {"CDDTDEVASS", ui->AcCddtdevass},
            {"CDDTDEVFLE", ui->AcCddtdevfle},
            {"CDDTDEVFOB", ui->AcCddtdevfob},
            {"CDDTMOT", ui->AcCddtmot},
        };
        ui->LaIddtextDesc->setText(textoLeido(ddt, "IDDTEXT").toText());
        // The destination type was accepted by the opening; the same code stays accepted, so
        // that its check does not run again and empty what is loaded here.
        const bool istaAceptada = ui->AcIsta->isTextOk();
        const QString istaAbierta = ui->AcIsta->text();
        for (const auto &p : primeros) {
            if (p.campo == ui->AcNddtnumcvt)
                p.campo->setText(textoLeido(ddt, p.columna).toText());
            else
                p.campo->setValue(textoLeido(ddt, p.columna));
            if (p.campo == ui->AcIdal)
                ui->LaCddtprdDesc->setText(textoLeido(ddt, "CDDTPRD").toText());
            if (p.campo == ui->AcNddtimmioe) {
                gNddtimmioe = ui->AcNddtimmioe->text();
                ui->LaLddtnomioeDesc->setText(textoLeido(ddt, "LDDTNOMIOE").toText());
            }
        }
        if (ui->AcIsta->text() == istaAbierta)
            ui->AcIsta->setIsTextOk(istaAceptada);
        // A header stored without the importer's name (an import names only the CUIT) shows
        // it as a typed one does: the register is asked quietly; when it cannot answer,
        // leaving the field checks the importer, saying why.
        if (ui->LaLddtnomioeDesc->text().isEmpty() && !ui->AcNddtimmioe->text().isEmpty()) {
            ZelSrv::DatosIPR importador;
            // "0": the service's failures are returned, not shown.
            QString silencio = QStringLiteral("0");
            if (ZelSrv::ConsultaIPR(ui->AcNddtimmioe->text(), importador, 0, silencio) &&
                !importador.campo[5].isEmpty())
                ui->LaLddtnomioeDesc->setText(importador.campo[5]);
            else
                ui->AcNddtimmioe->setIsTextOk(false);
        }
        // A header stored without a deadline opens without one: a 0 there is refused by the
        // deadline's own check, and the header could never be accepted again.
        const Value plazo = ddt.value(QStringLiteral("QDDTREGSUS"));
        if (plazo.isNull() || UtilFnc::LeeCampoTexto(plazo).isEmpty())
            ui->AcQddtregsus->setValue(Value());
        else
            ui->AcQddtregsus->setValue(UtilFnc::LeeCampoDecimal(plazo));

        // The stored office and motive are checked again at today's date.
        bool cancel = false;
        const QString oficina = ui->AcCddtBurdst->value().toText();
        if (oficina != Constantes::gAduana) {
            if (ui->AcCddtBurdst->typeUse() != Entrel::UseNotApplicable &&
                ui->AcCddtBurdst->typeUse() != Entrel::UseShown) {
                ui->AcCddtBurdst->setIsTextOk(false);
                if (!oficina.isEmpty())
                    ui->AcCddtBurdst->NewValidate(cancel);
            }
        } else {
            ui->AcCddtBurdst->setIsTextOk(true);
        }
        cancel = false;
        ui->AcCddtmot->setIsTextOk(false);
        ui->AcCddtmot->NewValidate(cancel);

        const struct
        {
            const char *columna;
            Entrel *campo;
        } montos[] = {
            {"MDDTASS", ui->AcMddtass},       {"MDDTFLE", ui->AcMddtfle},
            {"MDDTFOB", ui->AcMddtfob},       {"CDDTINCOTE", ui->AcCddtincote},
            {"CDDTFACPAG", ui->AcCddtfacpag}, {"DDDTDJV", ui->AcDddtdjv},
        };
        for (const auto &m : montos)
            m.campo->setValue(textoLeido(ddt, m.columna));

        // Modified unless the header was sent with success on this operation date.
        const Value estado = ddt.value(QStringLiteral("CDDTSTUSGG"));
        gDDTModif = estado.isNull() || estado.isEmpty() || estado.toText() != Constantes::gValido;
        const Value oficializacion = ddt.value(QStringLiteral("DDDTOFICIA"));
        if (!oficializacion.isNull() && !oficializacion.isEmpty() &&
            oficializacion.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")) !=
                db.OperDate())
            gDDTModif = true;

        gCddtpfxtit = textoLeido(ddt, "CDDTPFXTIT").toText();
        gCddtcrpzn1 = textoLeido(ddt, "CDDTCRPZN1").toText();
        // The package state goes back unchanged when the header is stored again.
        gCddtstubul = textoLeido(ddt, "CDDTSTUBUL").toText();

        // The insurance percentage, when the three amounts share one currency and there is
        // something to take the percentage of.
        const QString divisaSeguro = textoLeido(ddt, "CDDTDEVASS").toText();
        const Decimal seguro = UtilFnc::LeeCampoDecimal(ddt.value(QStringLiteral("MDDTASS")));
        if (textoLeido(ddt, "CDDTDEVFOB").toText() == divisaSeguro &&
            textoLeido(ddt, "CDDTDEVFLE").toText() == divisaSeguro && !seguro.isZero()) {
            const Decimal base =
                ui->AcMddtfob->value().toDecimal() + ui->AcMddtfle->value().toDecimal();
            if (!base.isZero()) {
                setFieldState(QStringLiteral("AcPorcen"), QStringLiteral("O"));
                ponPorcentaje(ui->AcMddtass->value().toDecimal() * Decimal(100) / base);
                for (Entrel *campo : {ui->AcPorcen, ui->AcMddtfob, ui->AcMddtass, ui->AcMddtfle})
                    campo->setIsTextOk(true);
            }
        }
        ddt.close();

        Recordset tpr;
        if (CaratulaDb::LeeTPR(ui->LaIddtextDesc->text(), tpr)) {
            const struct
            {
                const char *columna;
                Entrel *campo;
            } ajustes[] = {{"MTPRAJUINC", ui->AcAjuinc}, {"MTPRAJUDED", ui->AcAjuDed}};
            for (const auto &a : ajustes) {
                const Value v = tpr.value(QString::fromLatin1(a.columna));
                if (UtilFnc::LeeCampoTexto(v).isEmpty())
                    a.campo->setValue(Value());
                else
                    a.campo->setValue(UtilFnc::LeeCampoDecimal(v));
            }
        }
        tpr.close();

        ObtieneInfComp();
        if (pCargaListas) {
            ui->lstFact->clear();
            gDestConFact = Catalogo::TieneCstaFac(ui->AcIsta->text(), db.OperDate());
            if (gDestConFact) {
                ObtieneFacturas();
                setFieldState(QStringLiteral("acPresencia"), QStringLiteral("O"));
                setFieldState(QStringLiteral("AcReferencia"), QStringLiteral("F"));
            } else {
                setFieldState(QStringLiteral("acPresencia"), QStringLiteral("P"));
                setFieldState(QStringLiteral("AcReferencia"), QStringLiteral("P"));
            }
            ui->BInsFac->setEnabled(gDestConFact);
            ui->BBajaFac->setEnabled(gDestConFact);
            if (ui->lstFact->topLevelItemCount() > 0) {
                ui->acPresencia->setValue(Constantes::gSi);
                ui->BInsFac->setEnabled(true);
                ui->BBajaFac->setEnabled(true);
                setFieldState(QStringLiteral("AcReferencia"), QString());
            }
            ui->lstTrf->clear();
            if (ui->TInfo->isTabEnabled(4))
                ObtieneTerceros();
        }
        // What was stored was checked when it was stored: accepting the header again checks
        // only what the load itself found doubtful (type, office, motive) and what is typed
        // afterwards, so that an unchanged header is not taken as modified and sent again.
        const QList<Entrel *> revisados = {ui->AcIsta, ui->AcCddtBurdst, ui->AcCddtmot};
        for (Entrel *campo : findChildren<Entrel *>())
            if (!revisados.contains(campo))
                campo->setIsTextOk(true);
        return true;
    } catch (const ZelError &e) {
        Catalogo::TrataErrorDatos(e, FMain::instance(), QStringLiteral("ObtieneCaratula"),
                                  {QStringLiteral("ObtieneCaratula")});
    }
}

void FCaratula::ObtieneInfComp()
{
    for (const CaratulaDb::InfComp &fila : CaratulaDb::LeeInfComp(ui->LaIddtextDesc->text())) {
        auto *item = new QTreeWidgetItem(ui->lstInfo, {fila.codigo, fila.valor});
        item->setData(0, Qt::UserRole, fila.dif);
    }
}

void FCaratula::ObtieneFacturas()
{
    const auto filas = CaratulaDb::LeeFacturas(ui->LaIddtextDesc->text());
    if (filas.isEmpty())
        return;
    ui->lstFact->clear();
    // Not every invoice present: the one row says so, and lists none.
    if (filas.first().first == Constantes::gNo) {
        ui->acPresencia->setValue(Constantes::gNo);
        return;
    }
    for (const auto &fila : filas)
        new QTreeWidgetItem(ui->lstFact, {fila.second});
}

void FCaratula::ObtieneTerceros()
{
    const auto filas = CaratulaDb::LeeTerceros(ui->LaIddtextDesc->text());
    if (filas.isEmpty())
        return;
    ui->lstTrf->clear();
    for (const CaratulaDb::Tercero &t : filas)
        new QTreeWidgetItem(ui->lstTrf, {t.tipo, t.numero, t.nombre, t.domicilio});
    ui->lstTrf->setCurrentItem(ui->lstTrf->topLevelItem(0));
}
