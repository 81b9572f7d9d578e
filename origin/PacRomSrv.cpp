// The sd_pac request of a PAC/ROM line and the judgement of its reply.
#include "PacRomSrv.h"

#include "BCompartido.h"
#include "BCompartidoDua.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "PacOriDb.h"
#include "Recordset.h"
#include "ZelSrv.h"

#include <memory>

namespace PacRomSrv {

namespace {

// Names the service in the call and also in the text shown when a failed reply brings no code.
const QString Servicio = QStringLiteral("sd_pac");

// "00" form of a two-digit code; a text that is no number travels as it is.
QString Codigo2(const QString &codigo)
{
    // "5" becomes "05" and "123" stays "123", as the width is a minimum; a negative number is
    // returned as typed.
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok && n >= 0 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : codigo;
}

// A null column reads as empty text, so callers can trim and compare without a null test of their
// own.
QString texto(const Recordset &rs, const char *campo)
{
    const Value v = rs.value(QString::fromLatin1(campo));
    return v.isNull() ? QString() : v.toText();
}

} // namespace

QString ItemPedido(const QString &itemDestino, const QString &pais)
{
    // An item typed as "12" travels as "0012" for country "200" and as "12" for any other.
    return pais == u"200" ? PacOriDb::Item4(itemDestino) : itemDestino;
}

int CheckPACFmtVelna(const QString & /*aduana*/, const QString &numero)
{
    // The emptiness test must come first, because back() may not be called on an empty text. The
    // comparison admits only the characters 0 to 9.
    if (numero.isEmpty() || !(numero.back() >= u'0' && numero.back() <= u'9'))
        return 0;
    // The whole number, its last digit included, is handed to DigitoDua, and the result is
    // compared with that last digit.
    return numero.back() == BCompartido::DigitoDua(numero) ? 1 : -1;
}

// The item is normalized here, so a plain number will do. The PTR row of the mark decides the
// result through LPTRNATOBJ, not the mark's own name.
QString MarcaControl(const QString &iddt, const QString &item)
{
    Recordset rs;
    if (!Inicio::gDataBase->GetRs(
            QStringLiteral("SELECT PTR.LPTRNATOBJ FROM MRK, ART, PTR WHERE MRK.IDDT = ? "
                           "AND ART.IDDT = MRK.IDDT AND ART.NART = MRK.NART AND ART.NARTEXT = ? "
                           "AND PTR.CTPT = 'MRCMER' AND PTR.LPTRNAT = MRK.MARCA "
                           "AND PTR.LPTRNATOBJ IN ('PAC', 'ROM') "
                           "AND PTR.CPTRNAT NOT IN ('EE', 'RC') AND MRK.VALOR = 1"),
            {iddt, PacOriDb::Item4(item)}, rs))
        return QString();
    // The query admits only 'PAC' and 'ROM', so whatever is not "PAC" here is a ROM mark.
    return texto(rs, "LPTRNATOBJ").trimmed() == u"PAC" ? QStringLiteral("CCPAC")
                                                       : QStringLiteral("CCROM");
}

bool ControlImportador()
{
    Recordset rs;
    if (!Inicio::gDataBase->GetRs(
            QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = 'CTRCUIT' AND APTR = 1"), rs))
        return false;
    return texto(rs, "CPTRNAT").trimmed() == u"S";
}

// The position of each text in the list is its column in the request: inserting or reordering an
// entry shifts the cells after it. Most texts are cut to a maximum length, while the certifying
// item goes whole.
void ArmaPedido(MensajeSrv &msg, const QString &iddt, const LineaPac &linea,
                const QString &marca, const QString &cierre)
{
    CDataBase &db = *Inicio::gDataBase;
    QString cuit;
    {
        Recordset rs;
        if (db.GetRs(QStringLiteral("SELECT NDDTIMMIOE FROM DDT WHERE IDDT = ?"), {iddt}, rs))
            cuit = texto(rs, "NDDTIMMIOE");
    }
    QString nart, posicion;
    {
        // When the declaration has no such item, both texts stay empty and the request is still
        // built; nothing here reports it.
        Recordset rs;
        if (db.GetRs(QStringLiteral("SELECT NART, IESPNCE FROM ART WHERE IDDT = ? AND NARTEXT = ?"),
                     {iddt, PacOriDb::Item4(linea.item)}, rs)) {
            // The cell carries the internal number NART, looked up through the external number of
            // the line, both in four-digit form.
            nart = PacOriDb::Item4(texto(rs, "NART"));
            posicion = texto(rs, "IESPNCE").left(10);
        }
    }
    // Empties the message before filling it, so that no cell of an earlier use travels along.
    msg.Limpia();
    const QStringList celdas{
        iddt.left(16),
        iddt.left(16),
        nart,
        linea.destino.left(16),
        ItemPedido(linea.itemDestino, linea.pais),
        linea.pais.left(3),
        marca.left(16),
        Constantes::gIstaActual.left(4),
        posicion,
        cuit.left(11),
        Codigo2(linea.unidad),
        linea.cantidad.toDotString(2),
        cierre,
    };
    for (int c = 0; c < celdas.size(); ++c)
        msg.PoneCelda(0, c, celdas[c]);
}

// Request and reply share one message pointer: it goes out filled by ArmaPedido, and after the
// call its first two cells are read as status and verdict. Both are trimmed because the codes are
// later compared exactly.
std::optional<Respuesta> Consulta(const QString &iddt, const LineaPac &linea,
                                  const QString &marca, const QString &cierre)
{
    auto msg = std::make_unique<MensajeSrv>();
    ArmaPedido(*msg, iddt, linea, marca, cierre);
    QString error;
    // A call can report success and still leave no message, so the pointer is tested before it is
    // read.
    if (!ZelSrv::LlamaServicio(Servicio, msg, error) || !msg)
        return std::nullopt;
    return Respuesta{msg->Celda(0, 0).trimmed(), msg->Celda(0, 1).trimmed()};
}

// The table is built on each call because its texts contain the line's destination and item. The
// item quoted is that of the certifying destination as typed, not the declaration's.
QString MensajeCodigo(const QString &codigo, const LineaPac &linea, bool controlImportador)
{
    const QString &item = linea.itemDestino;
    const QString &dest = linea.destino;
    const struct
    {
        const char16_t *codigo;
        // Marks the verdicts on the importer or exporter, which give no message while that control
        // is off.
        bool conControl;
        QString mensaje;
    } codigos[] = {
        {u"NOEST", false,
         QStringLiteral("Las unidades estadisticas son incorrectas(Item:") + item + QStringLiteral(" Destinacion:") + dest + QStringLiteral(")")},
        {u"NODSP", false,
         QStringLiteral("Las cantidades estadisticas superan lo disponible(Item:") + item + QStringLiteral(" Destinacion:") +
             dest + QStringLiteral(")")},
        {u"NODCL", false,
         QStringLiteral("Las cantidades estadisticas superan lo declarado/disponible en la importacion (Item:") +
             item + QStringLiteral(" Destinacion:") + dest + QStringLiteral(")")},
        {u"NOPAC", false,
         QStringLiteral("La Destinación no Certifica PAC/ROM(Item:") + item + QStringLiteral(" Destinacion:") + dest + QStringLiteral(")")},
        {u"NOEXS", false,
         QStringLiteral("La Destinación no Existe o su estado es incorrecto(Destinación:") + dest + QStringLiteral(")")},
        {u"NOETA", false, QStringLiteral("El estado de la destinación es incorrecto(Destinación:") + dest + QStringLiteral(")")},
        {u"NOPOS", false,
         QStringLiteral("La posición arancelaria no coincide con la declarada en el item ") + item +
             QStringLiteral("del despacho ") + dest},
        {u"NOIMP", true, QStringLiteral("El Importador/Exportador difiere al de la destinacion ") + dest},
        {u"NOPSC", false,
         QStringLiteral("Posición arancelaria incorrecta. Destinación: ") + dest + QStringLiteral(" Item:") + item},
        {u"NOIEX", true, QStringLiteral("Importador/Exportador incorrecto ") + dest},
        {u"NOMRC", true, QStringLiteral("Certificación PAC/ROM inválida.") + dest},
    };
    for (const auto &c : codigos)
        if (codigo == c.codigo)
            return c.conControl && !controlImportador ? QString() : c.mensaje;
    return QString();
}

// A missing status counts as a failure, so an empty reply cannot pass for an acceptance.
bool Respuesta::fallida() const
{
    const QString e = estado.trimmed();
    return e.isEmpty() || e == u"ERR" || e == u"!OK";
}

// The order of the tests decides the result. A known code refuses even with a good status; then
// the importer codes are let through; only then does the status count. With status "ERR" and code
// "NODSP" the quantity message is returned, with "ERR" and an unknown code that code itself is the
// text, and an unknown code without a failure status is accepted.
QString Rechazo(const Respuesta &r, const LineaPac &linea, bool controlImportador)
{
    static const QStringList codigosImportador{QStringLiteral("NOIMP"), QStringLiteral("NOIEX"),
                                               QStringLiteral("NOMRC")};
    // An empty message has two meanings, unknown code or importer code with the control off, and
    // the tests below tell them apart.
    const QString mensaje = MensajeCodigo(r.codigo, linea, controlImportador);
    if (!mensaje.isEmpty())
        return mensaje;
    // An importer/exporter verdict while that control is off is no refusal, whatever the status.
    if (codigosImportador.contains(r.codigo))
        return QString();
    // A failed service is no acceptance: the line waits until the central system answers.
    if (r.fallida())
        return r.codigo.isEmpty() ? Catalogo::ObtieneMensaje(16) + QStringLiteral(" - ") + Servicio
                                  : r.codigo;
    return QString();
}

// Needs the open declaration in gIddtActual. The closing cell is "N", the value for a check from
// the certification window.
bool SrvSdPac(const LineaPac &linea, const QString &marca, QWidget *parent)
{
    const bool control = ControlImportador();
    const std::optional<Respuesta> r =
        Consulta(Constantes::gIddtActual, linea, marca, QStringLiteral("N"));
    // Without a reply the line is not accepted, and no second box is shown here.
    if (!r)
        return false;
    const QString rechazo = Rechazo(*r, linea, control);
    if (rechazo.isEmpty())
        return true;
    Dialogs::message(rechazo, QStringLiteral("Errores Zel Velna"), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, parent);
    return false;
}

} // namespace PacRomSrv
