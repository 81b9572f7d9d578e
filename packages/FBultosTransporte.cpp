// The packages window: the transport and deposit fields and the transport agent's check.
#include "FBultos.h"
#include "ui_FBultos.h"

#include "BCompartido.h"
#include "BMainFields.h"
#include "BMainLookups.h"
#include "BultosDb.h"
#include "CDataBase.h"
#include "CatAyuda.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "Inicio.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ZelSrv.h"
#include "ZelSrvConsultas.h"

#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Runs a callback when a widget receives the focus.
class AlRecibirFoco : public QObject
{
public:
    // The widget becomes the parent of the filter, so the filter is destroyed together with the
    // widget it watches and the pointer returned by new need not be kept.
    AlRecibirFoco(QWidget *widget, std::function<void()> accion)
        : QObject(widget), m_accion(std::move(accion))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_accion();
        // False lets the focus event go on to the widget. Returning true would swallow it and the
        // field would never handle its own focus.
        return false;
    }

private:
    std::function<void()> m_accion;
};

// A text that is not in dd/MM/yyyy gives an invalid QDate, which Qt orders before every valid
// date.
QDate fechaOperacion()
{
    return QDate::fromString(Inicio::baseDeDatos().OperDate(), QStringLiteral("dd/MM/yyyy"));
}

// A field left empty while not mandatory is not the check's business: the acceptance relies
// on such fields passing.
bool vacioOpcional(const Entrel *campo)
{
    // Blanks count as empty. An empty field of weight 0 gives false, so it goes on to the real
    // checks and is refused there, while an empty field of weight 1 or 2 passes.
    return campo->text().trimmed().isEmpty() && BMain::PesoCampo(campo) != 0;
}

} // namespace

void FBultos::conectaTransporte()
{
    connect(ui->AcCddtdep, &Entrel::ListRequest, this,
            [this](EntrelListRequest &r) { AcCddtdep_ListRequest(r); });
    connect(ui->AcCddtpaytrn, &Entrel::ListRequest, this,
            [this](EntrelListRequest &r) { AcCddtpaytrn_ListRequest(r); });
    // The focus lands on the inner line edit and not on the Entrel around it, so the filter has to
    // watch the line edit.
    new AlRecibirFoco(ui->AcCddtdep->lineEdit(), [this] { AcCddtdep_GotFocus(); });
    connect(ui->AcCddtdep, &Entrel::Validate, this, [this](bool &c) { AcCddtdep_Validate(c); });
    conectaChequeos({
        {ui->AcCddtdep, &FBultos::AcCddtdep_CheckValue},
        {ui->AcCddtmdetrn, &FBultos::AcCddtmdetrn_CheckValue},
        {ui->AcCddtpaytrn, &FBultos::AcCddtpaytrn_CheckValue},
        {ui->AcCddttransp, &FBultos::AcCddttransp_CheckValue},
        {ui->AcDddtvenemb, &FBultos::AcDddtvenemb_CheckValue},
    });
}

void FBultos::AcCddtdep_ListRequest(EntrelListRequest &request)
{
    request.sql = BultosDb::SqlDepositos(request.params);
    // Columns count from zero: the code is the second of the two columns listed below, the
    // description the first.
    request.codeColumn = 1;
    request.descColumn = 0;
    request.columns = {{StringTable::text(159), 3000, 0, StringTable::text(159)},
                       {StringTable::text(158), 1000, 0, StringTable::text(158)}};
    ui->AcCddtdep->setListConnection(Inicio::baseDeDatos().Connection());
}

void FBultos::AcCddtpaytrn_ListRequest(EntrelListRequest &request)
{
    QString fecha = Inicio::baseDeDatos().OperDate();
    CatAyuda::ArmaListaCatalogo(*ui->AcCddtpaytrn, QStringLiteral("PAY"), QStringLiteral("CPAY"),
                                QStringLiteral("LPAYABR"), fecha, QStringLiteral("DPAYEFF"),
                                QStringLiteral("DPAYFIN"), request, 800, 2000, 1, 0);
}

// Holds the user on AcCddtcrpzn1 until that field has been accepted. With a weight below 1 the
// field is not required and the deposit can be entered freely.
void FBultos::AcCddtdep_GotFocus()
{
    if (BMain::PesoCampo(ui->AcCddtcrpzn1) < 1)
        return;
    // The verdict kept in gAcCddtcrpzn1 is put back on the field before it is read, so the
    // decision rests on the stored verdict and not on whatever the field holds now.
    ui->AcCddtcrpzn1->setIsTextOk(gAcCddtcrpzn1);
    if (ui->AcCddtcrpzn1->isTextOk())
        return;
    // Sent back once the deposit has taken the focus whole: moved away while it is still
    // taking it, the deposit would go on showing a caret beside the field that has the focus.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The queued call runs later, when the user may already be in another field. The focus
            // is pulled back only while the deposit still has it.
            if (ui->AcCddtdep->lineEdit()->hasFocus())
                ui->AcCddtcrpzn1->SetFocus();
        },
        Qt::QueuedConnection);
}

// AcCddtdep_CheckValue returns early for an optional empty deposit without touching LaDepDesc, so
// the description of the previous deposit is removed here. When the validation was already
// cancelled the description stays.
void FBultos::AcCddtdep_Validate(bool &cancel)
{
    if (!cancel && ui->AcCddtdep->text().trimmed().isEmpty())
        ui->LaDepDesc->clear();
}

void FBultos::AcCddtdep_CheckValue(bool &reject)
{
    // The five checks of this window clear this flag before anything else, so it is false
    // afterwards even when the check returns early or refuses the value.
    gEstadoLdsBul = false;
    // Starts as refused, so that each error path below only has to show its message and return.
    reject = true;
    const int peso = BMain::PesoCampo(ui->AcCddtdep);
    if ((peso != 0 && peso != 1) || vacioOpcional(ui->AcCddtdep)) {
        reject = false;
        return;
    }
    CDataBase &db = Inicio::baseDeDatos();
    const QString operacion = db.OperDate();
    const QString deposito = ui->AcCddtdep->text();
    // Both free zone types need a deposit marked for them, but only the first type goes on to
    // check the user against the deposit, hence the separate flag.
    const bool zf1 = TipoDest::EsTipoZF1(Constantes::gIstaActual, operacion);
    const bool zonaFranca = zf1 || TipoDest::EsTipoZF2(Constantes::gIstaActual, operacion);
    QString fecha = operacion;
    Recordset rs;
    // The key is composite: the deposit code must exist together with the current gAduana, within
    // its validity dates. The row found stays in rs for the two reads below.
    const bool existe = db.ValidaRefCompuestos(
        QStringLiteral("MAG"), QStringLiteral("CMAGCODBUR"), Constantes::gAduana,
        QStringLiteral("CMAG"), deposito, fecha, QStringLiteral("DMAGEFF"),
        QStringLiteral("DMAGFIN"), rs);
    if (zonaFranca) {
        // The order of the two tests matters, since rs is read only when a row was found. A
        // missing row and a row marked gNo give the same message here; outside the free zones a
        // missing row gives message 220.
        if (!existe ||
            UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("cmagindzf"))) == Constantes::gNo) {
            Catalogo::MuestraError(9083);
            return;
        }
        if (zf1 && !BCompartido::ValidaUsuarioDeposito(deposito)) {
            Catalogo::MuestraError(9084);
            return;
        }
    } else if (!existe) {
        Catalogo::MuestraError(220);
        return;
    }
    ui->LaDepDesc->setText(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LMAG"))));
    reject = false;
}

// On acceptance reject keeps the value it came in with; this method only ever sets it to true.
void FBultos::AcCddtmdetrn_CheckValue(bool &reject)
{
    gEstadoLdsBul = false;
    CDataBase &db = Inicio::baseDeDatos();
    SetIndicadores();
    const QString via = ui->AcCddtmdetrn->text();
    const qint16 modo = db.NatPtr(QStringLiteral("MODTRN"), via);
    // The agent's check depends on the mode, so a new mode makes an earlier acceptance stale. The
    // agent is marked as not accepted and validated again, and if it no longer passes, both its
    // code and its name are removed.
    auto sigueConAgente = [&] {
        if (ui->AcCddttransp->text().isEmpty())
            return;
        ui->AcCddttransp->setIsTextOk(false);
        bool cancel = false;
        ui->AcCddttransp->NewValidate(cancel);
        if (cancel) {
            ui->AcCddttransp->setText(QString());
            ui->LaLageDesc->clear();
            ui->AcCddttransp->setIsTextOk(false);
        }
    };
    switch (BMain::PesoCampo(ui->AcCddtmdetrn)) {
    case 0:
    case 1:
        // Leaves the switch instead of the method, so that the agent is still checked again when
        // the mode has been emptied.
        if (vacioOpcional(ui->AcCddtmdetrn))
            break;
        if (modo == -1) {
            Catalogo::MuestraError(110);
            reject = true;
            return;
        }
        // Fields of weight 2 take their state from the mode: 1 to 4 gives "O", 5 to 10 gives "F",
        // and a mode outside both ranges is refused. Mode 3, for example, sets "O" on each of the
        // three that has weight 2, and mode 7 sets "F".
        for (Entrel *campo : {ui->AcCddttransp, ui->AcNddtimmtrn, ui->AcCddtpaytrn}) {
            if (BMain::PesoCampo(campo) != 2)
                continue;
            if (modo >= 1 && modo <= 4) {
                BMain::MuestraEstadoCampo(campo, QStringLiteral("O"));
            } else if (modo >= 5 && modo <= 10) {
                BMain::MuestraEstadoCampo(campo, QStringLiteral("F"));
            } else {
                Catalogo::MuestraError(111);
                reject = true;
                return;
            }
            // The state has just changed, so an acceptance given under the old one no longer
            // counts.
            campo->setIsTextOk(false);
        }
        break;
    case 2:
        if (modo != 2) {
            Catalogo::MuestraError(112);
            reject = true;
        }
        // With weight 2 the deposit comes from position 1 of POSTAL. Its name is looked up from
        // the value just set, so these two lines must keep their order.
        ui->AcCddtdep->setText(db.PtrCNat(QStringLiteral("POSTAL"), 1));
        ui->LaDepDesc->setText(BMain::ObtieneNombreDeposito(ui->AcCddtdep->value().toText()));
        break;
    case 3:
        if (modo != 10) {
            Catalogo::MuestraError(113);
            reject = true;
            return;
        }
        break;
    default:
        break;
    }
    sigueConAgente();
}

void FBultos::AcCddtpaytrn_CheckValue(bool &reject)
{
    gEstadoLdsBul = false;
    reject = false;
    if (vacioOpcional(ui->AcCddtpaytrn))
        return;
    QString fecha = Inicio::baseDeDatos().OperDate();
    Recordset rs;
    // The code must exist in PAY and be valid between DPAYEFF and DPAYFIN for the operation date;
    // otherwise message 130 is shown.
    if (!Inicio::baseDeDatos().ValidaRef(QStringLiteral("PAY"), QStringLiteral("CPAY"),
                                         ui->AcCddtpaytrn->text(), fecha,
                                         QStringLiteral("DPAYEFF"), QStringLiteral("DPAYFIN"),
                                         rs)) {
        Catalogo::MuestraError(130);
        reject = true;
    }
}

void FBultos::AcCddttransp_CheckValue(bool &reject)
{
    gEstadoLdsBul = false;
    const int peso = BMain::PesoCampo(ui->AcCddttransp);
    if (peso < 0 || peso > 2 || vacioOpcional(ui->AcCddttransp))
        return;
    CDataBase &db = Inicio::baseDeDatos();
    const qint16 modo = db.NatPtr(QStringLiteral("MODTRN"), ui->AcCddtmdetrn->text());
    // Only modes 1, 2 and 4 have their agent looked up. In other modes the text is accepted as it
    // stands, and the name is cleared from both the label and gltransp so that an agent from an
    // earlier mode does not linger. ValidaAgenteTransporte uses the same three modes, so the two
    // lists must change together.
    if (modo != 1 && modo != 2 && modo != 4) {
        ui->LaLageDesc->clear();
        gltransp.clear();
        return;
    }
    const QString agente = ui->AcCddttransp->text();
    // Checked locally first, so a malformed number never costs a call to the service.
    if (!Catalogo::ValidaCuit(agente)) {
        Catalogo::MuestraError(2003);
        reject = true;
        return;
    }
    QString campo1, campo2, campo3, nombre, error;
    if (!ZelSrv::ConsultaAgente(Constantes::gAduana, agente, db.PtrCNat(QStringLiteral("TYPAGR"), 2),
                                db.OperDate(), campo1, campo2, campo3, nombre, error)) {
        reject = true;
        return;
    }
    // The label and gltransp are written only after a successful query; a refused agent leaves the
    // previous name in both.
    ui->LaLageDesc->setText(nombre);
    gltransp = nombre;
}

void FBultos::AcDddtvenemb_CheckValue(bool &reject)
{
    gEstadoLdsBul = false;
    const int peso = BMain::PesoCampo(ui->AcDddtvenemb);
    if (peso == 2)
        ui->AcDddtvenemb->setTypeUse(Entrel::UseMandatory);
    if (peso != 0 && peso != 2)
        return;
    // A mandatory date left empty reads as a date before any other: it is refused below.
    const QDate vencimiento = ui->AcDddtvenemb->value().toDateTime().date();
    const QDate operacion = fechaOperacion();
    // Weight 2 needs a date strictly after the operation date, while weight 0 also takes the same
    // day. With an operation date of 10/05, weight 2 refuses 10/05; weight 0 accepts it and
    // refuses 09/05 further down.
    if (peso == 2 && vencimiento <= operacion) {
        Catalogo::MuestraError(123);
        reject = true;
    }
    CDataBase &db = Inicio::baseDeDatos();
    const qint16 modo = db.NatPtr(QStringLiteral("MODTRN"), ui->AcCddtmdetrn->text());
    if (modo < 0) {
        Catalogo::MuestraError(120);
        reject = true;
        return;
    }
    ZelSrv::ConstantesCST cst;
    qint32 error = 0;
    if (!ZelSrv::ConsultaConstantes(cst, error)) {
        // A failure without an error number shows no message here, but the date is refused all the
        // same.
        if (error != 0)
            Dialogs::message(Catalogo::ObtieneMensaje(error), Catalogo::ObtieneMensaje(55),
                             Dialogs::Icon::Critical);
        reject = true;
        return;
    }
    // The longest term allowed depends on the mode. Campo3 applies by default and to mode 1 when
    // the destination office is the current gAduana; mode 1 to another office and mode 4 use
    // Campo1, and mode 2 uses Campo5.
    int dias = cst.Campo3;
    if (modo == 1)
        dias = BultosDb::OficinaDestino(Constantes::gIddtActual) == Constantes::gAduana
                   ? cst.Campo3
                   : cst.Campo1;
    else if (modo == 4)
        dias = cst.Campo1;
    else if (modo == 2)
        dias = cst.Campo5;
    // The last day of the term is still accepted. With an operation date of 28/02/2023 and a term
    // of 5 days, 05/03/2023 passes and 06/03/2023 is refused.
    if (vencimiento > operacion.addDays(dias)) {
        Catalogo::MuestraError(122);
        reject = true;
        return;
    }
    if (vencimiento < operacion) {
        Catalogo::MuestraError(8000);
        reject = true;
    }
}

// Repeats the agent's check against the service and refreshes gltransp. False means that the
// caller must not go on; an agent that is not required, or a mode that needs none, gives true
// without any call.
bool FBultos::ValidaAgenteTransporte()
{
    if (BMain::PesoCampo(ui->AcCddtcrpzn1) >= 1 && ui->AcCddtcrpzn1->text().isEmpty()) {
        Catalogo::MuestraError(221);
        ui->AcCddtcrpzn1->SetFocus();
        return false;
    }
    if (BMain::PesoCampo(ui->AcCddttransp) < 1)
        return true;
    const qint16 modo =
        Inicio::baseDeDatos().NatPtr(QStringLiteral("MODTRN"), ui->AcCddtmdetrn->text());
    if (modo != 1 && modo != 2 && modo != 4)
        return true;
    if (!Catalogo::ValidaCuit(ui->AcCddttransp->text())) {
        Catalogo::MuestraError(2003);
        return false;
    }
    // Row 0 carries the request: gAduana, the agent and two empty cells. The reply comes back in
    // the same message, with the status in the first cell of row 0 and the agent's data in row 1.
    auto msg = std::make_unique<MensajeSrv>();
    msg->PoneCelda(0, 0, Constantes::gAduana);
    msg->PoneCelda(0, 1, ui->AcCddttransp->text().trimmed());
    msg->PoneCelda(0, 2, QString());
    msg->PoneCelda(0, 3, QString());
    QString error;
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_age"), msg, 70, 15, error))
        return false;
    // A reply without the agent's row leaves the name as it was, as any other status does.
    if (msg->Celda(0, 0) == u"OK" && msg->Filas() > 1)
        gltransp = msg->Celda(1, 6).trimmed();
    return true;
}
