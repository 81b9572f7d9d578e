// The services of intervening agencies: sd_consip and sd_canito.
#include "TercerorsOrgSrv.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "ItemDb.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QApplication>

#include <memory>

namespace TercerorsOrg {

namespace {

const QString FuenteSrv = QStringLiteral("TercerosOrg.EsdCallSrv");

// Lines a sd_canito request carries: rows 1 to 239.
constexpr int LineasPorPedido = 239;

// A width of 0 marks a Decimal field, any other a VarChar of that width: {"qsbtapu", 0} is a
// number, {"IddApu", 16} a text of 16. The assignment drops the fields and rows the variable had,
// so a record set can be prepared again, and the fields are added before it is opened.
void campos(Recordset &rs, const QList<std::pair<const char *, int>> &lista)
{
    rs = Recordset();
    for (const auto &[nombre, largo] : lista) {
        rs.appendField(QString::fromLatin1(nombre), largo == 0 ? int(AdType::Decimal)
                                                               : int(AdType::VarChar),
                       largo);
    }
    rs.open();
}

// The wait pointer for the time of a request.
class PunteroEspera
{
public:
    // Qt stacks override cursors, so each set needs exactly one restore. The destructor gives it
    // on every way out of the request, and copying is barred because a copy would restore a second
    // time.
    PunteroEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PunteroEspera() { QApplication::restoreOverrideCursor(); }
    PunteroEspera(const PunteroEspera &) = delete;
    PunteroEspera &operator=(const PunteroEspera &) = delete;
};

bool interactivo(const QString &pMsg)
{
    return pMsg.trimmed().isEmpty();
}

// A number as sd_canito reads it: "0012" is "12"; anything else is the conversion error.
QString entero(const Value &valor)
{
    bool ok = false;
    // Outer spaces are dropped and the whole rest must be a number: " 0012 " gives 12, while "12A"
    // or an empty text raises error 13.
    const qint64 n = UtilFnc::LeeCampoTexto(valor).trimmed().toLongLong(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"));
    return QString::number(n);
}

QString dos(const Decimal &valor)
{
    return ItemDb::FormateaNumero(valor, 2);
}

} // namespace

void CreaRsConSip(Recordset &pRsSip, Recordset &pRsSaldos)
{
    campos(pRsSip, {{"C1", 14}, {"C2", 100}, {"C3", 14}, {"C4", 14}, {"C5", 20}, {"C6", 20},
                    {"C7", 120}});
    campos(pRsSaldos, {{"C1", 14}, {"C2", 20}, {"C3", 14}, {"C4", 30}, {"C5", 30}, {"C6", 30}});
}

// The record sets must already be open, as CreaRsConSip leaves them; rows are added to those they
// hold.
bool CallSrvConSip(const QString &pDestinacion, Recordset &pRsSip, Recordset &pRsSaldos)
{
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, pDestinacion);
        // A text that is not blank keeps the service layer from showing boxes; the failure is
        // raised here instead.
        QString silencio = QStringLiteral("0");
        // msg goes out as the request and comes back as the reply. It is tested for null before
        // the first Celda call, which would otherwise go through a null pointer.
        if (!ZelSrv::LlamaServicio(QStringLiteral("sd_consip"), msg, silencio) || !msg)
            throw ZelError(16, Catalogo::ObtieneTextoMensaje(16), FuenteSrv);
        const QString estado = msg->Celda(0, 0);
        // "ERR" brings the server's text as everywhere else.
        if (estado.isEmpty() || estado == u"!OK" || estado == u"ERR")
            throw ZelError(ZelError::DomainNumber, msg->Celda(0, 1), FuenteSrv);
        const int filas = msg->Filas();
        // Row 0 holds the status and its text, so the data starts at row 1.
        for (int fila = 1; fila < filas; ++fila) {
            const bool sip = msg->Celda(fila, 0) == u"SIP";
            Recordset &rs = sip ? pRsSip : pRsSaldos;
            rs.addNew();
            // Cell 0 is the row's mark, so cell c goes to field Cc: seven fields for an
            // intervention, five for a balance, whose C6 is not filled here.
            for (int c = 1; c <= (sip ? 7 : 5); ++c)
                rs.setValue(QStringLiteral("C%1").arg(c), msg->Celda(fila, c));
            rs.updateBatch();
        }
        for (Recordset *rs : {&pRsSip, &pRsSaldos}) {
            if (rs->recordCount() > 0)
                rs->moveFirst();
        }
        return true;
    } catch (ZelError &e) {
        // Adds this function to the error's source and passes the same error on; exceptions of
        // other types go by without it.
        e.appendSource(QStringLiteral("TercerorsOrg.CallSrvConSip"));
        throw;
    }
}

void CreaRsCanIto(Recordset &pRsLineas, Recordset &pRsResultado)
{
    // CallSrvCanIto reads these fields in capitals, as IDDAPU, so finding them depends on field
    // names being matched without regard to case.
    campos(pRsLineas, {{"IddApu", 16}, {"NartApu", 4}, {"IsbtApu", 4}, {"qsbtapu", 0},
                       {"qsbtapu_ori", 0}});
    campos(pRsResultado, {{"OK", 100}, {"C1", 16}, {"C2", 20}, {"C3", 10}, {"C4", 20}});
}

void AgregaLineaApu(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                    const Decimal &pCantidad, const Decimal &pCantOri, Recordset &pRsLineas)
{
    pRsLineas.addNew();
    pRsLineas.setValue(QStringLiteral("IddApu"), pIddApu);
    pRsLineas.setValue(QStringLiteral("NartApu"), pNartApu);
    pRsLineas.setValue(QStringLiteral("IsbtApu"), pIsbtApu);
    pRsLineas.setValue(QStringLiteral("qsbtapu"), pCantidad);
    pRsLineas.setValue(QStringLiteral("qsbtapu_ori"), pCantOri);
    pRsLineas.updateBatch();
}

bool CallSrvCanIto(const DatosItemIto &pItem, Recordset &pRsLineas, Recordset &pRsResultado,
                   QString &pMsg)
{
    const PunteroEspera espera;
    // Read once at the start, because pMsg stops being the mode and becomes the message as soon as
    // a failure is written to it.
    const bool conCajas = interactivo(pMsg);
    try {
        QStringList ddt;
        {
            Recordset rs;
            if (!Inicio::baseDeDatos().GetRs(
                    QStringLiteral("SELECT NDDTIMMIOE, CDDTINCOTE, CDDTPAIDST, CDDTIMPEXP, "
                                   "cddtdevfob FROM DDT WHERE IDDTEXT = ?"),
                    {pItem.iddt}, rs)) {
                pMsg = QStringLiteral("No existen datos de la declaracion");
                return false;
            }
            // Read by position, so the order of the SELECT decides what ddt[0] to ddt[4] are; a
            // column put in between would shift the header.
            for (int c = 0; c < 5; ++c)
                ddt.append(UtilFnc::LeeCampoTexto(rs.value(c)));
        }
        // The place in this list is the cell number in row 0. The DDT values are not in the order
        // read: ddt[3], CDDTIMPEXP, goes to cell 1 and ddt[4], cddtdevfob, to cell 11. The
        // position is sent twice, cut to ten characters and whole.
        const QStringList cabecera = {ddt[0], ddt[3], ddt[1], ddt[2], pItem.origen,
                                      pItem.procedencia, pItem.posicion.left(10), pItem.posicion,
                                      dos(pItem.precioUnitario), pItem.unidad, pItem.procDdt,
                                      ddt[4], dos(pItem.cantDcl), pItem.unidadEst,
                                      dos(pItem.cantEst), pItem.estado, pItem.sufijos};

        auto msg = std::make_unique<MensajeSrv>();
        // Adding lines leaves the set away from its start, so it is rewound before the first
        // request.
        if (pRsLineas.recordCount() > 0)
            pRsLineas.moveFirst();
        bool fin = false;
        while (!fin) {
            // From the second round on msg holds the last reply, so it is emptied and the header
            // written again.
            msg->Limpia();
            for (int c = 0; c < cabecera.size(); ++c)
                msg->PoneCelda(0, c, cabecera[c]);
            // The row set keeps its place between requests, so each goes on where the last
            // stopped: 500 lines go as 239, 239 and 22.
            for (int fila = 1; !pRsLineas.eof() && fila <= LineasPorPedido; ++fila) {
                msg->PoneCelda(fila, 0, UtilFnc::LeeCampoTexto(pRsLineas.value(QStringLiteral("IDDAPU"))));
                msg->PoneCelda(fila, 1, entero(pRsLineas.value(QStringLiteral("NARTAPU"))));
                msg->PoneCelda(fila, 2, entero(pRsLineas.value(QStringLiteral("ISBTAPU"))));
                msg->PoneCelda(fila, 3, dos(pRsLineas.value(QStringLiteral("QSBTAPU")).toDecimal()));
                msg->PoneCelda(fila, 4,
                               dos(pRsLineas.value(QStringLiteral("QSBTAPU_ORI")).toDecimal()));
                pRsLineas.moveNext();
            }
            // Decided after the lines are loaded: exactly 239 lines end with one request, and an
            // empty set still sends one with the header alone.
            fin = pRsLineas.eof();
            QString error = conCajas ? QString() : QStringLiteral("0");
            if (!ZelSrv::LlamaServicio(QStringLiteral("sd_canito"), msg, error) || !msg) {
                // In boxes the service layer has already said why.
                bool numero = false;
                // The failure comes back as a message number or as plain text: "14" is replaced by
                // the catalogue's message 14, anything that is not a number is passed on as it is.
                const int n = error.trimmed().toInt(&numero);
                if (!conCajas)
                    pMsg = numero ? Catalogo::ObtieneMensaje(n) : error;
                return false;
            }
            const QString estado = msg->Celda(0, 0);
            // "ERR" brings the server's text as everywhere else.
            if (estado.isEmpty() || estado == u"!OK" || estado == u"ERR") {
                const QString texto = msg->Celda(0, 1);
                if (conCajas)
                    Dialogs::message(texto, Catalogo::ObtieneMensaje(16), Dialogs::Icon::Critical);
                else
                    pMsg = texto;
                return false;
            }
            const int filas = msg->Filas();
            for (int fila = 1; fila < filas; ++fila) {
                pRsResultado.addNew();
                pRsResultado.setValue(QStringLiteral("OK"), msg->Celda(fila, 0));
                pRsResultado.setValue(QStringLiteral("C1"), msg->Celda(fila, 1));
                pRsResultado.setValue(QStringLiteral("C2"), msg->Celda(fila, 2));
                pRsResultado.setValue(QStringLiteral("C3"), msg->Celda(fila, 3));
                // The fifth cell is taken only from an accepted line; for the others C4 is left
                // unset.
                if (msg->Celda(fila, 0) == u"OK")
                    pRsResultado.setValue(QStringLiteral("C4"), msg->Celda(fila, 4));
                pRsResultado.updateBatch();
            }
        }
        if (pRsResultado.recordCount() > 0)
            pRsResultado.moveFirst();
        return true;
    } catch (const std::exception &e) {
        // Conversion errors from entero end here too, so a failure is reported by False and a
        // text, unlike CallSrvConSip, which raises.
        const QString texto = ErrorTexto::descripcion(e);
        if (conCajas)
            Dialogs::message(texto, StringTable::text(145), Dialogs::Icon::Critical);
        else
            pMsg = texto;
        return false;
    }
}

bool ValidaCancelacionIto(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                          const Decimal &pCantidad, const Decimal &pCantOri,
                          const DatosItemIto &pItem, Recordset &pRsResultado, QString &pMsg)
{
    Recordset lineas;
    // This prepares pRsResultado anew, so results of an earlier check are lost; call CallSrvCanIto
    // directly to gather several.
    CreaRsCanIto(lineas, pRsResultado);
    AgregaLineaApu(pIddApu, pNartApu, pIsbtApu, pCantidad, pCantOri, lineas);
    return CallSrvCanIto(pItem, lineas, pRsResultado, pMsg);
}

} // namespace TercerorsOrg
