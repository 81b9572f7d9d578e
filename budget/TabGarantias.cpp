// The guarantees tab that the general budget and the post-shipment budget share.
#include "TabGarantias.h"

#include "BPrgnGarantias.h"
#include "BPrgnMotivos.h"
#include "CDataBase.h"
#include "CajaError.h"
#include "CatAyuda.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Entrel.h"
#include "Inicio.h"
#include "Reloj.h"
#include "frmConGtias.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

// Copies the struct of pointers, not the widgets: those remain the window's and must exist for as
// long as the tab uses them.
TabGarantias::TabGarantias(const Controles &controles, const Reglas &r) : c(controles), reglas(r) {}

QString TabGarantias::iddt() const
{
    return QString();
}

void TabGarantias::conecta()
{
    c.AcCLGPGAR->setUpperCase(true);
    c.AcCLGPGAR->setFixedLength(12);
    c.AcCLGPGAR->setMaxLength(12);
    c.AcCLGPMGA->setUpperCase(true);
    c.AcCLGPMGA->setButtonVisible(true);
    c.AcCLGPMGA->setTypeOfList(Entrel::ListCodes);
    c.AcMLGPIMPGAR->setTypeMask(7);
    c.AcMLGPIMPGAR->setNIntegers(14);
    c.AcMLGPIMPGAR->setNDecimals(2);
    c.AcMLGPIMPGAR->setMaxLength(21);
    c.AcMLGPIMPGAR->setAlignment(1);
    // Moving to these does not set off the check of the field being left, so an unfinished entry
    // does not stand in the way of deleting, querying or picking a line. BInsGar is not among
    // them.
    for (QWidget *w : {static_cast<QWidget *>(c.BBorGar), static_cast<QWidget *>(c.BConsGar),
                       static_cast<QWidget *>(c.LVGar)})
        Entrel::setCausesValidation(w, false);
    // The form is the context object, so Qt drops these connections when it is destroyed. The
    // lambdas hold the tab by its address: it must live as long as the controls can still send
    // signals.
    QObject *form = c.form;
    QObject::connect(c.AcCLGPMGA, &Entrel::CheckValue, form,
                     [this](bool &rechaza) { AcCLGPMGA_CheckValue(rechaza); });
    QObject::connect(c.AcCLGPMGA, &Entrel::ListRequest, form, [this](EntrelListRequest &request) {
        c.TPGral->setCurrentIndex(c.solapa);
        QString fecha = Inicio::baseDeDatos().OperDate();
        CatAyuda::ArmaListaCatalogo(*c.AcCLGPMGA, QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                    QStringLiteral("LMGAABR"), fecha, QStringLiteral("DMGAEFF"),
                                    QStringLiteral("DMGAFIN"), request, 800, 2000, 1, 0);
    });
    // Without this rule an amount of 0 or less gets no message from the field and goes as typed
    // into the line that ValidaGarantia checks.
    if (reglas.compruebaImporte)
        QObject::connect(c.AcMLGPIMPGAR, &Entrel::CheckValue, form,
                         [this](bool &rechaza) { AcMLGPIMPGAR_CheckValue(rechaza); });
    QObject::connect(c.BInsGar, &QPushButton::clicked, form, [this] { BInsGar_Click(); });
    QObject::connect(c.BBorGar, &QPushButton::clicked, form, [this] { BBorGar_Click(); });
    QObject::connect(c.BConsGar, &QPushButton::clicked, form, [this] { BConsGar_Click(); });
    QObject::connect(c.LVGar, &QTreeWidget::itemDoubleClicked, form, [this] { LVGar_DblClick(); });
}

// The state for a new line. It also undoes SetGarModif, since number and motive become open for
// entry again, and the empty fields are marked as still to be checked.
void TabGarantias::SetIngresoGar()
{
    for (Entrel *campo : {c.AcCLGPGAR, c.AcCLGPMGA, c.AcMLGPIMPGAR}) {
        campo->setTypeUse(2);
        campo->setText(QString());
        campo->setIsTextOk(false);
    }
    c.BInsGar->setEnabled(true);
    c.BConsGar->setEnabled(true);
    c.BBorGar->setEnabled(c.LVGar->topLevelItemCount() > 0);
}

// Number and motive are locked here, so a line taken back can change its amount only. The texts
// are emptied too, which is why LVGar_DblClick calls this before it fills them.
void TabGarantias::SetGarModif()
{
    c.AcCLGPGAR->setTypeUse(3);
    c.AcCLGPMGA->setTypeUse(3);
    c.AcMLGPIMPGAR->setTypeUse(0);
    for (Entrel *campo : {c.AcCLGPGAR, c.AcCLGPMGA, c.AcMLGPIMPGAR}) {
        campo->setText(QString());
        campo->setIsTextOk(true);
    }
    c.BInsGar->setEnabled(true);
    c.BBorGar->setEnabled(c.LVGar->topLevelItemCount() > 0);
}

void TabGarantias::AcCLGPMGA_CheckValue(bool &pRechaza)
{
    // pRechaza is written only on refusal: a caller must pass it in as false to read an acceptance
    // from it.
    if ((reglas.motivoVacioPasa && c.AcCLGPMGA->text().isEmpty()) ||
        BPrgn::MotivoGarantiaVigente(c.AcCLGPMGA->text()))
        return;
    Catalogo::MuestraError(2306);
    pRechaza = true;
}

void TabGarantias::AcMLGPIMPGAR_CheckValue(bool &pRechaza)
{
    // An empty text would read as 0 through lee, so it is refused with the same message as a zero.
    if (!c.AcMLGPIMPGAR->text().isEmpty() && lee(c.AcMLGPIMPGAR->text()) > Decimal())
        return;
    Catalogo::MuestraError(5021);
    pRechaza = true;
}

// The balance handed over is the one before this line is taken off. True means that the amount is
// already reserved under the motive, unless the motive is exempt, so the caller must then add the
// line; otherwise nothing in the list could release it later.
bool TabGarantias::ValidaGarantia()
{
    BPrgn::LineaGarantiaNueva linea;
    linea.numero = c.AcCLGPGAR->text();
    linea.motivo = c.AcCLGPMGA->text();
    linea.monto = lee(c.AcMLGPIMPGAR->text());
    linea.pendiente = lee(c.LaTotGar->text());
    linea.cuitImp = cuitImportador();
    linea.tipcmaDol = tipcmaDol();
    linea.iddt = iddt();
    return BPrgn::ValidaGarantia(linea);
}

void TabGarantias::BInsGar_Click()
{
    Reloj reloj;
    try {
        // A locked field cannot be completed by the user, so the focus goes to the amount, which
        // stays open after a take-back.
        if (c.AcCLGPGAR->text().isEmpty()) {
            (c.AcCLGPGAR->typeUse() == 3 ? c.AcMLGPIMPGAR : c.AcCLGPGAR)->SetFocus();
            return;
        }
        if (c.AcCLGPMGA->text().isEmpty()) {
            (c.AcCLGPMGA->typeUse() == 3 ? c.AcMLGPIMPGAR : c.AcCLGPMGA)->SetFocus();
            return;
        }
        if (c.AcMLGPIMPGAR->text().isEmpty()) {
            c.AcMLGPIMPGAR->SetFocus();
            return;
        }
        const QString numero = c.AcCLGPGAR->text();
        // The number alone decides: the same guarantee under another motive is also a repeat. The
        // search comes before ValidaGarantia, so a repeated number reserves nothing.
        for (int i = 0; i < c.LVGar->topLevelItemCount(); ++i) {
            if (c.LVGar->topLevelItem(i)->text(0) == numero) {
                reloj.pausa();
                Catalogo::MuestraError(4030);
                if (reglas.reglaOkTrasRepetida)
                    aplicaReglaOk();
                return;
            }
        }
        reloj.pausa();
        if (ValidaGarantia()) {
            const Decimal monto = lee(c.AcMLGPIMPGAR->text());
            // Column 2 is the amount as shown and column 3 a second text of it. The release and
            // the balance on removal work from column 3, the entry field on a take-back from
            // column 2.
            auto *l = new QTreeWidgetItem(
                c.LVGar, {numero, c.AcCLGPMGA->text(), monto.format(2), monto.toLocaleString()});
            if (reglas.motivoCentrado)
                l->setTextAlignment(1, Qt::AlignCenter);
            c.BBorGar->setEnabled(true);
            // The balance is kept by steps, not summed from the list: 1000 pending and a line of
            // 250 leave 750, and removing that line adds the 250 back.
            c.LaTotGar->setText((lee(c.LaTotGar->text()) - monto).format(2));
            SetIngresoGar();
            c.AcCLGPGAR->SetFocus();
        }
        // Runs after a refused line as well as after an accepted one.
        aplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(c.form, e);
    }
}

void TabGarantias::BBorGar_Click()
{
    Reloj reloj;
    try {
        QTreeWidgetItem *linea = c.LVGar->currentItem();
        // In a tree widget the current item can remain set with nothing selected, so both are
        // tested before a line is removed.
        if (!linea || !linea->isSelected()) {
            c.BBorGar->setEnabled(false);
            return;
        }
        const QString motivo = linea->text(1);
        const Decimal monto = lee(linea->text(3));
        reloj.pausa();
        // The release comes before the balance and the list change: if it fails, all three still
        // agree. An exempt motive was never reserved, so the call is skipped for it.
        if (!BPrgn::MotivoExentoDeMemoria(motivo) && !BPrgn::LiberaMotivoGarantia(motivo, monto))
            return;
        c.LaTotGar->setText((lee(c.LaTotGar->text()) + monto).format(2));
        // Deleting the item also takes it out of the list; motive and amount were copied above
        // because its texts go with it.
        delete linea;
        if (c.LVGar->topLevelItemCount() == 0)
            c.BBorGar->setEnabled(false);
        aplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(c.form, e);
    }
}

void TabGarantias::BConsGar_Click()
{
    try {
        const QString cuit = cuitImportador();
        frmConGtias consulta(c.form);
        consulta.gpCuitImp = cuit;
        consulta.adcCUIT->setText(cuit);
        consulta.lblNomImp->setText(nombreImportador());
        consulta.InitForm();
        // No number after the query means that no guarantee was taken from it, and the entry
        // fields keep what they had.
        if (consulta.gpCGAR_IGAR.isEmpty())
            return;
        c.AcCLGPGAR->setText(consulta.gpCGAR_IGAR);
        // Marked as ok because the text comes from the query and not from the keyboard.
        c.AcCLGPGAR->setIsTextOk(true);
        c.AcCLGPMGA->setText(consulta.gpCGAR_CGARMOT);
        c.AcCLGPMGA->setIsTextOk(true);
        c.AcMLGPIMPGAR->setText(
            PropuestaGarantia(lee(c.LaTotGar->text()), lee(consulta.gpCGAR_TOTALD)).format(2));
        c.AcMLGPIMPGAR->SetFocus();
    } catch (const std::exception &e) {
        muestraErrorGarantias(c.form, e);
    }
}

// The smaller of the two: 500 pending and 300 available propose 300, while 200 pending and 300
// available propose 200.
Decimal TabGarantias::PropuestaGarantia(const Decimal &pPendiente, const Decimal &pDisponible)
{
    return pPendiente > pDisponible ? pDisponible : pPendiente;
}

void TabGarantias::LVGar_DblClick()
{
    try {
        // A complete entry is not overwritten: the double click does nothing until at least one of
        // the three fields is empty.
        if (!c.AcCLGPGAR->text().isEmpty() && !c.AcCLGPMGA->text().isEmpty() &&
            !c.AcMLGPIMPGAR->text().isEmpty())
            return;
        QTreeWidgetItem *linea = c.LVGar->currentItem();
        if (!linea || !linea->isSelected())
            return;
        const QString motivo = linea->text(1);
        const Decimal monto = lee(linea->text(3));
        // The amount goes back to the motive first: when it cannot, the line stays as it was
        // and so does the balance.
        if (!BPrgn::MotivoExentoDeMemoria(motivo) && !BPrgn::LiberaMotivoGarantia(motivo, monto))
            return;
        SetGarModif();
        if (reglas.motivoAlRetomar) {
            c.AcCLGPGAR->setText(linea->text(0));
            c.AcCLGPMGA->setText(motivo);
            // One no longer valid shows its message, and the take-back goes on.
            bool rechaza = false;
            AcCLGPMGA_CheckValue(rechaza);
        } else {
            // NewValidate needs a place for its verdict; here it is not read, and the take-back
            // goes on in either case.
            bool cancela = false;
            c.AcCLGPGAR->setText(linea->text(0));
            c.AcCLGPGAR->NewValidate(cancela);
            c.AcCLGPMGA->setText(motivo);
            c.AcCLGPMGA->NewValidate(cancela);
        }
        c.AcMLGPIMPGAR->setText(lee(linea->text(2)).format(2));
        c.LaTotGar->setText((lee(c.LaTotGar->text()) + monto).format(2));
        // Last use of the line: its number and both amount texts have been read by now, and the
        // button below depends on the count without it.
        delete linea;
        c.BBorGar->setEnabled(c.LVGar->topLevelItemCount() > 0);
        c.AcMLGPIMPGAR->SetFocus();
        aplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(c.form, e);
    }
}
