// The item form's tab "Insumos Comprados en plaza": the item's locally bought inputs, checked
// against its product certificate when the item is stored.
#include "FPostItem.h"

#include "AnchoSegunFuente.h"
#include "BatchFncValida.h"
#include "CCtc.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CtcFncListas.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FilaConEnter.h"
#include "FItemFilas.h"
#include "Globals.h"
#include "PostCancelDb.h"
#include "Recordset.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFnc.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Columns 0 to 3 hold the invoice, the seller's CUIT, the NCM position and the quantity. Columns 4
// and 5, hidden, hold the Orden of the matched certificate input and the text of the last
// rejection.
constexpr int ColumnasInsumo = 6;

// Catches the keys of the list for its KeyDown handler.
class TeclasLista : public QObject
{
public:
    // The parent owns the filter, so a filter created with the list as parent lives as long as the
    // list and needs no delete.
    TeclasLista(QObject *parent, std::function<void(QKeyEvent *)> alPulsar)
        : QObject(parent), m_alPulsar(std::move(alPulsar))
    {
    }

protected:
    // Delete is handed to the callback and stopped here. Other keys go on to the list, so moving
    // through the lines with the keyboard still works.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *tecla = static_cast<QKeyEvent *>(event);
            if (tecla->key() == Qt::Key_Delete) {
                m_alPulsar(tecla);
                return true;
            }
        }
        return false;
    }

private:
    std::function<void(QKeyEvent *)> m_alPulsar;
};

// The numbered test a stored input line fails, 0 when it passes the field checks.
int fallaDeLinea(const QTreeWidgetItem *fila)
{
    // The first failing check decides the number: a line with a bad CUIT and a bad position gives
    // 2003, and the position is reported once the CUIT is right.
    if (!Catalogo::ValidaCuit(fila->text(1)))
        return 2003;
    // The position check reports its reason as a number in text form. Text "2004" would give 2004,
    // while "0" or text that is no number falls back to 9145, so a failed check cannot come out as
    // 0, which means passed.
    QString err = QStringLiteral("0");
    if (!BatchFnc::ValidaPosicionNCM(fila->text(2), err)) {
        bool ok = false;
        const int n = err.trimmed().toInt(&ok);
        return ok && n != 0 ? n : 9145;
    }
    err = QStringLiteral("0");
    if (!BatchFnc::ValidaQaficanc(Catalogo::ConvierteDecimal(fila->text(3)), err))
        return 2135;
    return 0;
}

} // namespace

// Meant to run once per form: a second call would connect the handlers again, and one double click
// would then take two lines back.
void FPostItem::ConectaInsumos()
{
    if (!lVInsPlz)
        return;
    lVInsPlz->setColumnCount(ColumnasInsumo);
    lVInsPlz->setColumnHidden(4, true);
    lVInsPlz->setColumnHidden(5, true);
    // An invoice number is told from the next one by its last digits: no column is cut.
    AnchoSegunFuente::columnas(lVInsPlz);
    connect(lVInsPlz, &QTreeWidget::itemDoubleClicked, this, [this] { lVInsPlz_DblClick(); });
    // Enter takes the current line back as a double click on it does, the line first made the
    // selected one as the click of the double click makes it.
    new FilaConEnter(lVInsPlz, [this] {
        if (QTreeWidgetItem *fila = lVInsPlz->currentItem()) {
            // lVInsPlz_DblClick ignores a current line that is not selected, which can happen when
            // the line is reached by keyboard, so the selection is moved to it first.
            lVInsPlz->clearSelection();
            fila->setSelected(true);
        }
        lVInsPlz_DblClick();
    });
    lVInsPlz->installEventFilter(new TeclasLista(lVInsPlz, [this](QKeyEvent *e) { lVInsPlz_KeyDown(e); }));
    if (BInsPlz)
        connect(BInsPlz, &QPushButton::clicked, this, &FPostItem::BInsPlz_Click);
    if (BDelPlz)
        connect(BDelPlz, &QPushButton::clicked, this, &FPostItem::BDelPlz_Click);
}

// Fills the list with the stored lines, which arrive without an Orden and with an empty label.
// That label makes GrabaInsumosPlaza check them again and match them to the certificate, unlike
// lines added by BInsPlz_Click.
void FPostItem::CargaInsumosPlaza(const QString &pNart)
{
    lVInsPlz->clear();
    Recordset rs;
    Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT * FROM AFI WHERE IDDT = ? AND NART = ?"),
                                {gIddt, pNart}, rs);
    for (; !rs.eof(); rs.moveNext()) {
        auto *fila = new QTreeWidgetItem(lVInsPlz);
        fila->setText(0, UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IAFIDOC"))));
        fila->setText(1, UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CAFICVEN"))));
        fila->setText(2, UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CAFIPARA"))));
        // The quantity lives in the list as text with two decimals. GrabaInsumosPlaza later parses
        // this text, so two decimals are what it counts and stores.
        fila->setText(3, UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QAFICANC"))).format(2));
        fila->setText(4, QString());
        fila->setText(5, QString());
        FItemFilas::ponEtiqueta(fila, QString());
    }
}

void FPostItem::BInsPlz_Click()
{
    try {
        // The field with the focus may hold an entry not yet accepted; the checks below must not
        // read it before that.
        if (!CampoConFocoAceptado())
            return;
        Reloj reloj;
        // All four fields are required and the quantity must be above zero: 0 and -1 are both
        // refused with 2002.
        if (AcIafidoc->text().isEmpty() || AcCaficVen->text().isEmpty() || ACNcm->text().isEmpty() ||
            valor(AcQaficanc).sign() <= 0) {
            Catalogo::MuestraError(2002);
            AcIafidoc->SetFocus();
            return;
        }
        // A line is a duplicate when invoice and position both match; the seller's CUIT takes no
        // part. One invoice may therefore appear several times with different positions.
        for (int i = 0; i < lVInsPlz->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = lVInsPlz->topLevelItem(i);
            if (f->text(0) == AcIafidoc->text() && f->text(2) == ACNcm->text()) {
                Catalogo::MuestraError(2001);
                return;
            }
        }
        // The position must belong to an input of the item's certificate. Without a certificate
        // the pointer stays null and the line is refused with 154 as well.
        const std::shared_ptr<CInsumo> insumo =
            CtcItem ? CtcItem->Insumos().FindPosNcm(ACNcm->text()) : nullptr;
        if (!insumo) {
            Catalogo::MuestraError(154);
            return;
        }
        auto *fila = new QTreeWidgetItem(lVInsPlz);
        fila->setText(0, AcIafidoc->text());
        fila->setText(1, AcCaficVen->text());
        fila->setText(2, ACNcm->text());
        fila->setText(3, valor(AcQaficanc).format(2));
        // Keeping the Orden lets GrabaInsumosPlaza add the quantity straight to this input without
        // searching by position again.
        fila->setText(4, QString::number(insumo->Orden));
        fila->setText(5, QString());
        // The gSi label says the line has been matched to the certificate; GrabaInsumosPlaza then
        // skips its field checks.
        FItemFilas::ponEtiqueta(fila, Constantes::gSi);
        for (Entrel *c : {AcIafidoc, AcCaficVen, ACNcm, AcQaficanc}) {
            c->setValue(Value());
            estado(c, QStringLiteral("F"));
        }
        // A changed list makes the stored item state invalid until BOk_Click has run its checks
        // and marks it valid again.
        MarcaEstadoItem(false);
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

// Takes a line back into the entry fields for correction. The line leaves the list and returns
// only through BInsPlz_Click, which checks it anew.
void FPostItem::lVInsPlz_DblClick()
{
    try {
        QTreeWidgetItem *fila = lVInsPlz->currentItem();
        if (!fila || !fila->isSelected())
            return;
        // Column 5 is filled when GrabaInsumosPlaza rejected the line, so the user sees the reason
        // before correcting it.
        if (!fila->text(5).isEmpty())
            Dialogs::message(fila->text(5), fila->text(0), Dialogs::Icon::Exclamation,
                             Dialogs::Buttons::Ok, this);
        AcIafidoc->setText(fila->text(0));
        AcCaficVen->setText(fila->text(1));
        ACNcm->setText(fila->text(2));
        ponValor(AcQaficanc, Catalogo::ConvierteDecimal(fila->text(3)));
        // Deleting the item also removes it from the tree, so its texts must be copied to the
        // fields first.
        delete fila;
        MarcaEstadoItem(false);
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

void FPostItem::BDelPlz_Click()
{
    try {
        for (int i = lVInsPlz->topLevelItemCount() - 1; i >= 0; --i)
            if (lVInsPlz->topLevelItem(i)->isSelected())
                delete lVInsPlz->takeTopLevelItem(i);
        MarcaEstadoItem(false);
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

void FPostItem::lVInsPlz_KeyDown(QKeyEvent *event)
{
    if (event && event->key() == Qt::Key_Delete)
        BDelPlz_Click();
}

// Works in two passes: the first checks and matches the lines, the second collects and stores
// them. One rejected line stops the method before anything is written; an empty list passes and is
// stored as empty.
bool FPostItem::GrabaInsumosPlaza(const QString &pNart)
{
    try {
        const int lineas = lVInsPlz->topLevelItemCount();
        // This check also protects the loop below, which uses CtcItem without testing it: with
        // lines present, CtcItem is set from here on.
        if ((!CtcItem || CtcItem->ICTC.isEmpty()) && lineas > 0) {
            Dialogs::message(QStringLiteral("No puede haber insumos comprados en plaza si no existen CTC"),
                             windowTitle(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
            return false;
        }
        bool conErrores = false;
        for (int i = 0; i < lineas; ++i) {
            QTreeWidgetItem *fila = lVInsPlz->topLevelItem(i);
            const Decimal cantidad = Catalogo::ConvierteDecimal(fila->text(3));
            if (FItemFilas::etiqueta(fila) == Constantes::gSi) {
                // Column 4 holds the Orden written when the line was matched.
                CtcItem->Insumos().SumaCantUtil(qint16(fila->text(4).toInt()), cantidad);
                continue;
            }
            int falla = fallaDeLinea(fila);
            std::shared_ptr<CInsumo> insumo;
            if (falla == 0) {
                insumo = CtcItem->Insumos().FindPosNcm(fila->text(2));
                if (!insumo)
                    falla = 154;
            }
            // A rejected line does not end the loop, so one attempt marks all the failing lines.
            if (falla != 0) {
                CtcFnc::MarcaErrorLista(fila, Catalogo::ObtieneMensaje(falla));
                fila->setText(5, Catalogo::ObtieneMensaje(falla));
                conErrores = true;
                continue;
            }
            fila->setText(4, QString::number(insumo->Orden));
            // Clears the marks of an earlier rejection, now that the line passes.
            FItemFilas::limpiaRechazo(fila, 5);
            FItemFilas::ponEtiqueta(fila, Constantes::gSi);
            // The line adds to what the input has already used: 10 used and a line of 2.50 give
            // 12.50.
            insumo->CantUtil = insumo->CantUtil + cantidad;
        }
        if (conErrores) {
            Dialogs::message(StringTable::text(1095), windowTitle(), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            return false;
        }
        // Only the four visible columns are stored; the Orden and the rejection text serve the
        // form alone.
        QList<QStringList> filas;
        for (int i = 0; i < lineas; ++i) {
            const QTreeWidgetItem *f = lVInsPlz->topLevelItem(i);
            filas.append({f->text(0), f->text(1), f->text(2), f->text(3)});
        }
        PostCancelDb::GrabaInsumosPlaza(gIddt, pNart, filas);
        return true;
    } catch (const std::exception &e) {
        Dialogs::message(ErrorTexto::descripcion(e), windowTitle(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        // An exception counts as a failed store, so BOk_Click stops before it marks the item
        // valid.
        return false;
    }
}
