// The packages window: the package lines, their entry fields and the presence of the document.
#include "FBultos.h"
#include "ui_FBultos.h"

#include "BMainFields.h"
#include "BultosDb.h"
#include "CDataBase.h"
#include "CatAyuda.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Reloj.h"
#include "Entrel.h"
#include "Globals.h"
#include "Inicio.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A quantity as the whole-number fields take it: "#,##" without the thousands separator,
// which those fields do not accept, so 0 still shows as nothing.
QString textoCantidad(const Decimal &cantidad)
{
    return BultosDb::FormatoCantidad(cantidad).remove(u'.');
}

Decimal numero(const Entrel *campo)
{
    return Catalogo::ConvierteDecimal(campo->text());
}

} // namespace

void FBultos::conectaLineas()
{
    connect(ui->AcCbulnatemb, &Entrel::ListRequest, this,
            [this](EntrelListRequest &r) { AcCbulnatemb_ListRequest(r); });
    connect(ui->AcCbulnatemb, &Entrel::Validate, this,
            [this](bool &c) { AcCbulnatemb_Validate(c); });
    conectaChequeos({
        {ui->AcCbulnatemb, &FBultos::AcCbulnatemb_CheckValue},
        {ui->AcCbulext, &FBultos::AcCbulext_CheckValue},
        {ui->AcQbuldeclar, &FBultos::AcQbuldeclar_CheckValue},
        {ui->AcQbulummbrt, &FBultos::AcQbulummbrt_CheckValue},
        {ui->AcPresenciaDoc, &FBultos::AcPresenciaDoc_CheckValue},
    });
    // An exception must not leave a Qt slot, so both buttons share one guarded call. click is
    // captured by value because b is gone once the loop ends, before a button can be pressed.
    const struct
    {
        QPushButton *boton;
        void (FBultos::*click)();
    } botones[] = {{ui->BInsBul, &FBultos::BInsBul_Click}, {ui->BBajaBul, &FBultos::BBajaBul_Click}};
    for (const auto &b : botones)
        connect(b.boton, &QPushButton::clicked, this, [this, click = b.click] {
            try {
                (this->*click)();
            } catch (const std::exception &e) {
                Dialogs::message(Inicio::textoError(e), Inicio::tituloError(),
                                 Dialogs::Icon::Critical);
            }
        });
    connect(ui->LVBul, &QTreeWidget::itemDoubleClicked, this, [this] { LVBul_DblClick(); });
}

void FBultos::AcCbulnatemb_ListRequest(EntrelListRequest &request)
{
    QString fecha = Inicio::baseDeDatos().OperDate();
    CatAyuda::ArmaListaCatalogo(*ui->AcCbulnatemb, QStringLiteral("NEB"),
                                QStringLiteral("TNEBNATEMB"), QStringLiteral("LNEBNATEMB"), fecha,
                                QStringLiteral("DNEBEFF"), QStringLiteral("DNEBFIN"), request, 800,
                                2000, 1, 0);
}

// The entry fields stay empty after every insertion: an empty one passes here, Insert
// refuses an incomplete line itself.
void FBultos::AcCbulnatemb_CheckValue(bool &reject)
{
    // Checking an entry field drops this flag, even when the field is empty; GrabaAceptacion sets
    // it again. While it is false, AcSrvIdso_CheckValue marks the title's number to be checked
    // once more.
    gEstadoLdsBul = false;
    if (ui->AcCbulnatemb->text().trimmed().isEmpty())
        return;
    const Reloj reloj;
    qint32 error = 0;
    reject = !BultosDb::ValidaNatEmbalaje(ui->AcCbulnatemb->text(), ui->AcCddtmdetrn->text(),
                                          Constantes::gImpExp, error);
    if (error != 0)
        Catalogo::MuestraError(error);
}

void FBultos::AcCbulext_CheckValue(bool &reject)
{
    gEstadoLdsBul = false;
    if (ui->AcCbulext->text().trimmed().isEmpty())
        return;
    const Reloj reloj;
    qint32 error = 0;
    reject = !BultosDb::ValidaTipoEmbalaje(ui->AcCbulnatemb->text(), ui->AcCbulext->text(),
                                           gContenedor, Constantes::gImpExp, error);
    if (error != 0)
        Catalogo::MuestraError(error);
}

// A type is checked against its nature, so validating the nature puts the type through its check
// again and empties it if it no longer fits. The nature itself is not refused here.
void FBultos::AcCbulnatemb_Validate(bool &)
{
    bool cancel = false;
    // Without this the type could still count as checked from before, under the previous nature.
    ui->AcCbulext->setIsTextOk(false);
    ui->AcCbulext->NewValidate(cancel);
    if (cancel) {
        ui->AcCbulext->setText(QString());
        ui->AcCbulext->setIsTextOk(false);
    }
}

void FBultos::AcPresenciaDoc_CheckValue(bool &reject)
{
    gEstadoLdsBul = false;
    if (BMain::PesoCampo(ui->AcPresenciaDoc) != 0)
        return;
    const QString texto = ui->AcPresenciaDoc->text();
    if (texto != Constantes::gSi && texto != Constantes::gNo) {
        Catalogo::MuestraError(2150);
        reject = true;
    }
}

void FBultos::AcQbuldeclar_CheckValue(bool &reject)
{
    gEstadoLdsBul = false;
    if (ui->AcQbuldeclar->text().trimmed().isEmpty())
        return;
    const int peso = BMain::PesoCampo(ui->AcQbuldeclar);
    const Decimal cantidad = numero(ui->AcQbuldeclar);
    if (peso == 0 || peso == 1) {
        // Refused until shown otherwise: the early returns below keep this true, and the end of
        // the method clears it.
        reject = true;
        // With 10 in AcQbuldso, 10 or fewer can be declared and 12 is refused; ValidaLineas
        // repeats the limit on Accept.
        if (mOrigenBultos == 1 && numero(ui->AcQbuldso) < cantidad) {
            Catalogo::MuestraError(5024);
            return;
        }
        if (mOrigenBultos == 2) {
            if (cantidad <= Decimal()) {
                Catalogo::MuestraError(5022);
                return;
            }
            // The declared quantity also stands as AcQbuldso here: BInsBul_Click refuses an empty
            // one, and ValidaLineas wants both columns equal.
            ui->AcQbuldso->setText(textoCantidad(cantidad));
        }
        if (cantidad.isZero())
            ui->AcQbulummbrt->setValue(Value(Decimal()));
        if (ui->AcCbulext->text() == gAgranel)
            ui->AcQbulummbrt->setValue(Value(cantidad));
    }
    ui->AcQbuldeclar->setText(textoCantidad(cantidad));
    reject = false;
}

void FBultos::AcQbulummbrt_CheckValue(bool &reject)
{
    gEstadoLdsBul = false;
    if (ui->AcQbulummbrt->text().trimmed().isEmpty() || BMain::PesoCampo(ui->AcQbulummbrt) != 1)
        return;
    const Decimal peso = numero(ui->AcQbulummbrt);
    if ((mOrigenBultos == 2 && peso <= Decimal()) || peso < Decimal()) {
        Catalogo::MuestraError(5021);
        reject = true;
        return;
    }
    // For gAgranel the two figures follow each other: weight 1500 puts 1500 in the quantity, and
    // AcQbuldeclar_CheckValue does the same the other way.
    if (ui->AcCbulext->text() == gAgranel)
        ui->AcQbuldeclar->setText(textoCantidad(peso));
}

// Turns the entry fields into one line of the list: first completeness, then the derived figures,
// the fields' own checks and the duplicates, and only then AgregaLinea, so a refusal adds nothing
// to the list. AcLbulnumcls is the one entry not required.
void FBultos::BInsBul_Click()
{
    gEstadoLdsBul = false;
    for (const Entrel *campo :
         {ui->AcCbulnatemb, ui->AcCbulext, ui->AcQbuldso, ui->AcQbulummbrt, ui->AcQbuldeclar})
        if (campo->text().isEmpty()) {
            Catalogo::MuestraError(5003);
            return;
        }
    if (numero(ui->AcQbulummbrt).isZero()) {
        Catalogo::MuestraError(5015);
        ui->AcQbulummbrt->SetFocus();
        return;
    }
    if (mOrigenBultos == 2)
        ui->AcQbuldso->setText(ui->AcQbuldeclar->text());
    if (numero(ui->AcQbuldeclar).isZero())
        ui->AcQbulummbrt->setValue(Value(Decimal()));
    // The quantity wins over the weight: a weight of 500 entered with quantity 480 becomes 480.
    if (ui->AcCbulext->text() == gAgranel)
        ui->AcQbulummbrt->setValue(Value(numero(ui->AcQbuldeclar)));

    bool rechazo = false;
    // NewValidate runs before the ||, so every field is checked even after one has failed. The
    // quantity goes last, as its check can rewrite the weight.
    for (Entrel *campo :
         {ui->AcCbulnatemb, ui->AcCbulext, ui->AcQbuldso, ui->AcQbulummbrt, ui->AcQbuldeclar}) {
        bool cancel = false;
        campo->NewValidate(cancel);
        rechazo = rechazo || cancel;
    }
    if (rechazo) {
        Catalogo::MuestraError(5003);
        return;
    }
    const QString naturaleza = ui->AcCbulnatemb->text();
    const QString tipo = ui->AcCbulext->text();
    const QVector<QStringList> lineas = LineasLista();
    // A line being edited left the list in LVBul_DblClick, so it does not clash with itself here,
    // nor count as a second line below.
    if (mOrigenBultos == 2)
        for (const QStringList &l : lineas)
            if (l.value(0) == naturaleza && l.value(1) == tipo) {
                Catalogo::MuestraError(5012);
                return;
            }
    if (Inicio::baseDeDatos().NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 1 &&
        !lineas.isEmpty()) {
        Catalogo::MuestraError(5006);
        return;
    }
    // The order is the list's column order, which ValidaLineas and LVBul_DblClick read by index.
    // Column 8 is the next number, 3 when two lines are listed; an edited line gets its own column
    // 6 and number back below.
    QStringList linea = {naturaleza,
                         tipo,
                         BultosDb::FormatoCantidad(numero(ui->AcQbuldso)),
                         BultosDb::FormatoPeso(numero(ui->AcQbulummbrt)),
                         BultosDb::FormatoCantidad(numero(ui->AcQbuldeclar)),
                         ui->AcLbulnumcls->text(),
                         QStringLiteral("61"),
                         ui->AcQbuldeclar->text(),
                         QString::number(lineas.size() + 1)};
    if (!gNbullig.isEmpty()) {
        // Here the same nature and type may stand on several lines; only the same number as well
        // makes a duplicate.
        if (mOrigenBultos != 2)
            for (const QStringList &l : lineas)
                if (l.value(0) == naturaleza && l.value(1) == tipo && l.value(8) == gNbullig) {
                    Catalogo::MuestraError(5012);
                    return;
                }
        linea[6] = gCbuluntmsr;
        linea[8] = gNbullig;
    }
    AgregaLinea(linea);

    mEditandoBulto = false;
    for (Entrel *campo : {ui->AcCbulnatemb, ui->AcCbulext, ui->AcQbuldso, ui->AcQbulummbrt,
                          ui->AcQbuldeclar, ui->AcLbulnumcls}) {
        campo->setText(QString());
        campo->setIsTextOk(false);
    }
    // Left filled, it would give the next new line the number of this one.
    gNbullig.clear();
    if (mOrigenBultos == 1) {
        SetBultoValido();
        ui->LVBul->setFocus();
    } else if (mOrigenBultos == 2) {
        SetBultoIngreso();
        ui->AcLbulnumcls->SetFocus();
    }
    // LVBul_DblClick shuts Accept off while a line is out for editing; by now that line is back in
    // the list.
    ui->BOk->setEnabled(true);
}

// Moves the line from the list to the entry fields, where it stays until Insert puts it back.
// mEditandoBulto blocks a second pick meanwhile, which would overwrite the only copy of the first.
void FBultos::LVBul_DblClick()
{
    QTreeWidgetItem *item = ui->LVBul->currentItem();
    if (ui->LVBul->topLevelItemCount() == 0 || mEditandoBulto || !item)
        return;
    if (mOrigenBultos == 0) {
        for (Entrel *campo : {ui->AcCbulnatemb, ui->AcCbulext, ui->AcQbuldso, ui->AcQbulummbrt,
                              ui->AcQbuldeclar, ui->AcLbulnumcls})
            campo->setText(QString());
        gCbuluntmsr.clear();
        gNbullig.clear();
        SetBultoValido();
        return;
    }
    ui->AcCbulnatemb->setText(item->text(0));
    ui->AcCbulext->setText(item->text(1));
    ui->AcQbuldso->setText(item->text(2).remove(u'.'));
    ui->AcQbulummbrt->setText(item->text(3));
    ui->AcQbuldeclar->setText(item->text(4).remove(u'.'));
    ui->AcLbulnumcls->setText(item->text(5));
    gCbuluntmsr = item->text(6);
    gNbullig = item->text(8);
    mEditandoBulto = true;
    ui->BInsBul->setEnabled(true);
    // Deleting the item takes it out of the tree. The texts read above are copies, but the item
    // itself must not be touched after this.
    delete item;
    if (mOrigenBultos == 2) {
        SetBultoIngreso();
        ui->BBajaBul->setEnabled(true);
    } else {
        for (Entrel *campo : {ui->AcLbulnumcls, ui->AcCbulnatemb, ui->AcCbulext, ui->AcQbuldso})
            BMain::MuestraEstadoCampo(campo, QStringLiteral("V"));
        for (Entrel *campo : {ui->AcQbulummbrt, ui->AcQbuldeclar})
            BMain::MuestraEstadoCampo(campo, QStringLiteral("F"));
        ui->BBajaBul->setEnabled(false);
    }
    ui->AcQbulummbrt->SetFocus();
    // With a line out of the list, Accept would store the packages without it.
    ui->BOk->setEnabled(false);
}

// The other lines keep their numbers: after 2 is taken from 1, 2, 3 the list reads 1, 3 until
// ValidaLineas renumbers it, which it does with mOrigenBultos 2.
void FBultos::BBajaBul_Click()
{
    // Without a selected line there is nothing to take down.
    if (QTreeWidgetItem *item = ui->LVBul->currentItem())
        delete item;
}
