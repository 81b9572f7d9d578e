// The item form's tariff position: its check, and bringing the form in line with an accepted
// position (description, units, suffix buttons, the data that hung on the former position).
#include "FItem.h"

#include "BMainFields.h"
#include "BatchFncItem.h"
#include "BatchFncResultados.h"
#include "BatchFncValida.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FItemCampo.h"
#include "FItemCamposDb.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Columns of hidden data in the sub-item and cancellation rows.
constexpr int ColumnaSufijosSubitem = 10;
// Rows of lstCancel whose text here equals Constantes::gSi are the ones AplicaPosicion removes
// when question 922 is answered yes.
constexpr int ColumnaDrawbackCancelacion = 9;

// The form disabled while the position is applied, enabled again on every way out. Disabling
// takes the focus away from the field the Tab went to; it goes back there, or the next
// keystroke would land nowhere and the Tab after it on the form's first field.
class FormDeshabilitado
{
public:
    // The focus widget is read in the initializer list, before the body disables the form, because
    // afterwards Qt has already moved the focus away.
    explicit FormDeshabilitado(QWidget *form) : m_form(form), m_foco(form->window()->focusWidget())
    {
        m_form->setEnabled(false);
    }
    ~FormDeshabilitado()
    {
        // Has to come before the test below: a child of a disabled form reports isEnabled() as
        // false, so the focus would not go back.
        m_form->setEnabled(true);
        // Focus is returned only if nothing else in the window holds it and the field is still
        // enabled and visible, since applying a position can change field states.
        if (m_foco && m_foco->isEnabled() && m_foco->isVisible() &&
            !m_form->window()->focusWidget())
            m_foco->setFocus(Qt::OtherFocusReason);
    }
    // A copy would enable the form again when it was destroyed, while the original still needs it
    // disabled.
    FormDeshabilitado(const FormDeshabilitado &) = delete;
    FormDeshabilitado &operator=(const FormDeshabilitado &) = delete;

private:
    QWidget *m_form;
    // Becomes null if the widget is destroyed in the meantime, which the destructor tests before
    // using it.
    QPointer<QWidget> m_foco;
};

bool pregunta(int texto, QWidget *padre)
{
    return Dialogs::message(StringTable::text(texto), StringTable::text(100),
                            Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                            padre) == Dialogs::Answer::Yes;
}

} // namespace

// AplicaPosicion gets a copy of the text and writes the accepted position into the field itself.
// The cancellations are invalidated on rejection too, InvalidaLlamadoEDT runs only on acceptance.
void FItem::AcIespnce_CheckValue(bool &Reject)
{
    FItemCampo::Espera espera;
    QString posicion = AcIespnce->text();
    QString errText;
    Reject = !AplicaPosicion(posicion, errText);
    if (!Reject)
        InvalidaLlamadoEDT();
    InvalidaCancelaciones();
}

// Returns false when validation fails, the specific unit is not found or the item type's record
// cannot be read. gIespnceAnt changes only at the very end, so after a false return the next call
// still compares with the former position.
bool FItem::AplicaPosicion(QString &pPosicion, QString &pErrText)
{
    FormDeshabilitado deshabilitado(this);

    QString fecha, unidadEst, sufijos, unidadEsp, myM, descripcion, titulo;
    if (!BatchFnc::ValidaIespnce(pPosicion, fecha, unidadEst, sufijos, unidadEsp, myM,
                                 descripcion, pErrText, titulo))
        return false;

    gLineasDescPos = BatchFnc::DivideEnBloques(descripcion);
    gAraCall->DescZUR = descripcion;
    // Validation takes pPosicion by reference, so the field is set from it afterwards; the
    // comparison with gIespnceAnt further down reads the field, not the parameter.
    AcIespnce->setValue(pPosicion);

    LaCartuntestDesc->setText(unidadEst);
    gAraCall->CArtUntEst = unidadEst;

    CDataBase &db = Inicio::baseDeDatos();
    // A reply without the specific unit has none to show, as one that says "N".
    if (!unidadEsp.isEmpty() && unidadEsp != u"N" && db.NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) != 1) {
        // From here on this label decides whether there is a specific unit: the lookup, CArtUnDE
        // and the quantity's state after clearing sub-items all test its text.
        LaCartundeDesc->setText(unidadEsp);
        BMain::MuestraEstadoCampo(AcQartunde, QStringLiteral("O"));
    } else {
        LaCartundeDesc->clear();
        BMain::MuestraEstadoCampo(AcQartunde, QStringLiteral("P"));
        // A position without a specific unit closes the quantity: a value left from the
        // previous position would be stored and sent with it.
        AcQartunde->setValue(Value());
    }
    if (!LaCartundeDesc->text().isEmpty()) {
        BMain::MuestraEstadoCampo(AcSCantEsp, QString());
        Recordset rs;
        QString hoy = db.OperDate();
        if (!db.ValidaRef(QStringLiteral("UMM"), QStringLiteral("cummuntmsr"),
                          LaCartundeDesc->text(), hoy, QStringLiteral("dummeff"),
                          QStringLiteral("dummfin"), rs)) {
            rs.close();
            // In silent mode the caller gets the message number in pErrText; otherwise the message
            // is shown here.
            if (FItemCampo::silencioso(pErrText))
                pErrText = QStringLiteral("2101");
            else
                Catalogo::MuestraError(2101);
            return false;
        }
        LaCartdeDesc->setText(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LUMMUNTMSR"))));
        rs.close();
    } else {
        AcSCantEsp->setTypeUse(Entrel::UseNotApplicable);
        LaCartdeDesc->clear();
    }
    // "*" stands for no specific unit: a reply of "N" leaves the label empty and gives "*", while
    // a unit that was shown is passed as it is.
    gAraCall->CArtUnDE =
        LaCartundeDesc->text().isEmpty() ? QStringLiteral("*") : LaCartundeDesc->text();

    if (sufijos == u"S") {
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (QWidget *boton : {static_cast<QWidget *>(BSufijos), static_cast<QWidget *>(BSufItem),
                               static_cast<QWidget *>(cmdDesc)})
            boton->setEnabled(true);
        gAraCall->PosTieneSuf = true;
    } else {
        BSufijos->setEnabled(false);
        BSufItem->setEnabled(false);
        cmdDesc->setEnabled(true);
        gAraCall->SufijosIng.clear();
        gAraCall->PosTieneSuf = false;
        gListaSufijos.clear();
    }

    // Entering the same position again skips this whole block, so sub-items, lists and
    // cancellations stay; the units and suffix buttons above are still refreshed.
    const QString nueva = FItemCampo::codigo(AcIespnce);
    if (nueva != gIespnceAnt) {
        if (!gIespnceAnt.isEmpty())
            BatchFnc::MarcaItemModificado(true);
        // Needed even when the new position has suffixes, as the branch for "S" above leaves the
        // former ones in place.
        gAraCall->SufijosIng.clear();
        if (LVSItem->topLevelItemCount() == 0) {
            gAraCall->CArtSBItem = Constantes::gNo;
            BSufijos->setEnabled(gAraCall->PosTieneSuf);
        } else if (pregunta(721, this)) {
            LVSItem->clear();
            gAraCall->CArtSBItem = Constantes::gNo;
            // The running quantity belongs to the sub-items just removed, so it restarts with
            // them.
            gCantEstSbt = Decimal();
            Recordset rs;
            if (!FItemCamposDb::LeeNox(AcCarttyp->text(), rs)) {
                Dialogs::message(StringTable::text(437), StringTable::text(100),
                                 Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
                return false;
            }
            SetItemIndicadoresMon(rs);
            rs.close();
            if (!LaCartundeDesc->text().isEmpty())
                BMain::MuestraEstadoCampo(AcQartunde, QStringLiteral("O"));
            LaCantTotDesc->clear();
            lblTOTFOB->clear();
            LaCantEspTotDesc->clear();
        } else {
            // The user kept the sub-items, but their suffixes belonged to the former position, so
            // only that column is emptied.
            for (int i = 0; i < LVSItem->topLevelItemCount(); ++i)
                LVSItem->topLevelItem(i)->setText(ColumnaSufijosSubitem, QString());
        }

        if (!gIespnceAnt.isEmpty()) {
            // The question appears only if one of the lists has rows; answering no keeps both.
            // With no former position, the else branch empties them without asking.
            if ((LVVen->topLevelItemCount() > 0 || LVInfAd->topLevelItemCount() > 0) &&
                pregunta(722, this)) {
                LVInfAd->clear();
                LVVen->clear();
                for (Entrel *campo : {AcQartuntdcl, AcQartuntest, AcCartuntdcl, AcQartkgrnet})
                    BMain::MuestraEstadoCampo(campo, QString());
                gAraCall->CArtSBItem = Constantes::gNo;
            }
            if (gAraCall->CStaDbk == u"S" && pregunta(922, this)) {
                // Runs backwards because taking a row shifts the later ones down: with rows 1 and
                // 2 marked, a rising index would remove 1, find the old 2 at 1 and skip it.
                // takeTopLevelItem hands over ownership, hence the delete.
                for (int i = lstCancel->topLevelItemCount() - 1; i >= 0; --i) {
                    if (lstCancel->topLevelItem(i)->text(ColumnaDrawbackCancelacion) ==
                        Constantes::gSi)
                        delete lstCancel->takeTopLevelItem(i);
                }
            }
        } else {
            LVInfAd->clear();
            LVVen->clear();
        }
        // Stored last, since the steps above use the old value to tell a first position from a
        // replaced one.
        gIespnceAnt = nueva;
    }
    return true;
}
