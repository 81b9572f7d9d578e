// The packages window: "Aceptar" checks the lines, stores them with the transport data and
// sends the packages to the central system.
#include "FBultos.h"
#include "ui_FBultos.h"

#include "BultosDb.h"
#include "CDataBase.h"
#include "CaratulaDb.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "KillPoint.h"
#include "Inicio.h"
#include "MenuFnc.h"
#include "Recordset.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "ZelOfic.h"

#include <QApplication>
#include <QFont>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A store's failure box: "[DDT] ", "[DVD] " or "[TPR] " before the common text.
void fallaGrabacion(const char *tabla)
{
    Dialogs::message(QStringLiteral("[%1] ").arg(QLatin1String(tabla)) + StringTable::text(561),
                     StringTable::text(562), Dialogs::Icon::Critical);
}

} // namespace

// BOk_Click catches its own exceptions, so this slot needs no guard, unlike the buttons wired in
// conectaLineas.
void FBultos::conectaAceptar()
{
    connect(ui->BOk, &QPushButton::clicked, this, [this] { BOk_Click(); });
}

// pLinea must be the index of an existing line: topLevelItem gives null outside the list and the
// item is used untested.
void FBultos::MarcaLinea(int pLinea)
{
    QTreeWidgetItem *item = ui->LVBul->topLevelItem(pLinea);
    for (int c = 0; c < ui->LVBul->columnCount(); ++c) {
        QFont fuente = item->font(c);
        fuente.setBold(true);
        item->setFont(c, fuente);
    }
}

// Goes line by line and stops at the first faulty one, which rechaza marks in bold and explains.
// The columns hold what BInsBul_Click put there: 0 nature, 1 type, 2 AcQbuldso, 3 weight, 4
// declared quantity, 8 line number. An empty list passes. Texts are changed on the way, so a
// refusal can leave earlier lines already adjusted.
bool FBultos::ValidaLineas()
{
    CDataBase &db = Inicio::baseDeDatos();
    const int cuantas = ui->LVBul->topLevelItemCount();
    if (db.NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 1 && cuantas > 1) {
        Catalogo::MuestraError(5006);
        return false;
    }
    auto columna = [this](int i, int c) { return ui->LVBul->topLevelItem(i)->text(c); };
    auto valor = [&](int i, int c) { return Catalogo::ConvierteDecimal(columna(i, c)); };
    auto rechaza = [this](int i, qint32 mensaje) {
        MarcaLinea(i);
        Catalogo::MuestraError(mensaje);
        return false;
    };
    for (int i = 0; i < cuantas; ++i) {
        if (valor(i, 4) > Decimal() && valor(i, 3).isZero())
            return rechaza(i, 5015);
        // A line that declares nothing carries no weight: quantity 0 with weight 12 is rewritten
        // to weight 0. valor reads the cell anew, so the tests below see the 0, and with
        // mOrigenBultos 2 such a line does not pass.
        if (valor(i, 4).isZero())
            ui->LVBul->topLevelItem(i)->setText(3, QStringLiteral("0"));
        if (mOrigenBultos == 2) {
            if (valor(i, 2) != valor(i, 4))
                return rechaza(i, 5024);
            if (valor(i, 2) <= Decimal() || valor(i, 3) <= Decimal())
                return rechaza(i, 5021);
            qint32 error = 0;
            // The || stops at the first failure, so error holds the code of the check that
            // refused, and the type is not tested under a refused nature.
            if (!BultosDb::ValidaNatEmbalaje(columna(i, 0), ui->AcCddtmdetrn->text(),
                                             Constantes::gImpExp, error) ||
                !BultosDb::ValidaTipoEmbalaje(columna(i, 0), columna(i, 1), gContenedor,
                                              Constantes::gImpExp, error))
                return rechaza(i, error);
            for (int j = 0; j < cuantas; ++j)
                if (j != i && columna(j, 0) == columna(i, 0) && columna(j, 1) == columna(i, 1))
                    return rechaza(i, 5012);
            // Renumbers from 1 in list order, since taking lines down leaves gaps: 1, 3 becomes 1,
            // 2.
            ui->LVBul->topLevelItem(i)->setText(8, QString::number(i + 1));
        }
        if (mOrigenBultos == 1 && valor(i, 2) < valor(i, 4))
            return rechaza(i, 5024);
        // For the type gAgranel weight and quantity are one figure, compared as whole numbers:
        // 1000.2 against 1000 passes, 1002 against 1000 does not.
        if (columna(i, 1) == gAgranel && valor(i, 3).roundedEven(0) != valor(i, 4).roundedEven(0))
            return rechaza(i, 5015);
        if (valor(i, 3) < Decimal())
            return rechaza(i, 5021);
    }
    return true;
}

// The four stores in one transaction: the package lines (while the frame is enabled), the
// declaration's manifest and transport columns, its transport document and its transport
// row. pIddt receives the IDDT of the declaration's row.
bool FBultos::GrabaAceptacion(QString &pIddt)
{
    CDataBase &db = Inicio::baseDeDatos();
    // Each refusal below returns before the commit at the end, so a failed store leaves none of
    // the earlier ones committed.
    Transaction transaccion(db);
    if (ui->FraBultos->isEnabled() && BultosDb::GrabaBultos(gIddt, LineasLista()) < 1) {
        Catalogo::MuestraError(5013);
        return false;
    }
    gEstadoLdsBul = true;
    gCddtstubul = Constantes::gValido;
    QString fecha = db.OperDate();
    Recordset gen;
    if (!db.ValidaRef(QStringLiteral("GEN"), QStringLiteral("ISTA"), Constantes::gIstaActual, fecha,
                      QStringLiteral("DGENEFF"), QStringLiteral("DGENFIN"), gen)) {
        Catalogo::MuestraError(492);
        return false;
    }
    gen.close();
    BultosDb::DatosDDT ddt;
    ddt.prefijo = ui->AcCddtpfxtit->text();
    ddt.numero = ui->AcCddtcrpzn1->text();
    ddt.manifiesto = ui->LaIdsoDesc->text();
    ddt.numeroManifiesto = ui->LaCddtcrpzn2Desc->text();
    ddt.letraManifiesto = ui->LaCddtcrpzn3Desc->text();
    ddt.marcas = ui->AcCddtmrqnum->text();
    ddt.deposito = ui->AcCddtdep->text();
    ddt.via = ui->AcCddtmdetrn->text();
    ddt.nombreTransporte = ui->AcNddtimmtrn->text();
    ddt.bandera = ui->AcCddtpaytrn->text();
    ddt.transportista = ui->AcCddttransp->text();
    ddt.vencimientoEmbarque = ui->AcDddtvenemb->value();
    ddt.arribo = ui->AcDdtarvtrn->value();
    ddt.fraccionado = gFraccionado;
    // With the frame enabled, TotalizaBultos has set these two totals in BOk_Click just before;
    // otherwise they keep the values they had.
    ddt.bultos = gBulDeclar;
    ddt.pesoBruto = gPesoBruto;
    ddt.afectaFraccion = gAfectaFraccion;
    ddt.faltaSobra = gFalSob;
    // Has to come before the other two: it fills pIddt, which GrabaDVD and GrabaTPR take to store
    // their rows.
    if (!BultosDb::GrabaDDT(Constantes::gIddtActual, pIddt, ddt, gItit)) {
        fallaGrabacion("DDT");
        return false;
    }
    if (!BultosDb::GrabaDVD(pIddt, ui->AcPresenciaDoc->text(), gItit)) {
        fallaGrabacion("DVD");
        return false;
    }
    if (!BultosDb::GrabaTPR(pIddt, {gIgco, gltransp, gCtprdapreg, gNldsmsrbrt, gctprtld})) {
        fallaGrabacion("TPR");
        return false;
    }
    transaccion.commit();
    return true;
}

void FBultos::BOk_Click()
{
    try {
        {
            const Reloj reloj;
            // The checks run from left to right and the first refusal ends the click before
            // GrabaAceptacion is reached, with the window left open.
            if (!UtilFnc::ValidaControles(this) || !ValidaLineas() || !ValidaAgenteTransporte())
                return;
            // The totals must be ready before GrabaAceptacion, which copies gBulDeclar and
            // gPesoBruto into the declaration's data.
            if (ui->FraBultos->isEnabled() &&
                !BultosDb::TotalizaBultos(LineasLista(), gBulDeclar, gPesoBruto))
                return;
            QString iddt;
            if (!GrabaAceptacion(iddt))
                return;
            // Without the declaration's row by its external number nothing is sent.
            Recordset declaracion;
            if (!BultosDb::LeeDeclaracion(Constantes::gIddtActual, declaracion))
                return;
            declaracion.close();
            // Stored as to be sent: only the central system's acceptance makes it valid.
            QString error;
            // GrabaAceptacion has committed by now, so the stored data stays whatever the answer.
            // A false result does not stop the click: it decides which state is marked below.
            const bool enviado = ZelOfic::EnviaOficializacion(
                iddt, QStringLiteral("0000"), ZelOfic::OficBultos, error, false, true);
            KillPoint::reached("packages.after-send");
            // The packages' mark and the general budget's invalidation stand or fall
            // together: packages marked alone would leave the budget made before them valid.
            Transaction marca(Inicio::baseDeDatos());
            if (!BultosDb::MarcaEstadoBultos(Constantes::gIddtActual,
                                             enviado ? Constantes::gValido
                                                     : Constantes::gInvalido))
                return;
            KillPoint::reached("packages.after-mark");
            CaratulaDb::ActualizaEstadoDDT(Constantes::gIddtActual, false);
            marca.commit();
            MenuFnc::HabilitaMenuDeclaracion();
        }
        // Reached only with the marks committed; the earlier returns leave mAceptado untouched.
        // The inner block has ended, so Reloj is destroyed before cierra runs.
        mAceptado = true;
        cierra();
    } catch (const std::exception &e) {
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical);
    }
}
