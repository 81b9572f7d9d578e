// The official registration of the open declaration and the interface files.
#include "InicioOficializacion.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoSubregimen.h"
#include "Convert.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "FMain.h"
#include "Globals.h"
#include "Identificacion.h"
#include "Inicio.h"
#include "LeeArchivo.h"
#include "MensajeSrv.h"
#include "MenuFnc.h"
#include "Recordset.h"
#include "Registry.h"
#include "Reimpresion.h"
#include "Screen.h"
#include "StringTable.h"
#include "Vorn.h"
#include "ZelInfo.h"
#include "frmNewImpresion.h"

#include <utility>

namespace Inicio {
namespace {

const QString Oficializando = QStringLiteral("Oficializando");
const QString TituloTarjeta = QStringLiteral("Tarjeta del Despachante");

// The function-local static is built on first use and returned by reference, so
// instalaImpresionOficial replaces the very object that imprime reads. It starts empty, which
// selects the print dialog.
ImpresionOficial &impresionInstalada()
{
    static ImpresionOficial impresion;
    return impresion;
}

// The description goes in with the last arg call, so a percent marker inside an error text is not
// taken for a placeholder.
QString numeroYDescripcion(const std::exception &e)
{
    return QStringLiteral("%1 - %2").arg(ErrorTexto::numero(e)).arg(ErrorTexto::descripcion(e));
}

void pointer(Screen::MousePointer p)
{
    Screen::setMousePointer(p);
}

// The official forms printed; false, after telling why, when they were not.
bool imprime(qint16 &pOper, QString &pCanal, QString &pRamo, QString &pMorado, QString &pIdOrig,
             QString &pIdProv, QString &pFecOfi, QString &pOrg, QString &pEta)
{
    // %1 takes the provisional identifier, %2 the official number and %3 an optional reason in
    // parentheses. The three are filled by one arg call, so markers inside one value are not
    // replaced by the next.
    const QString sinImprimir =
        QStringLiteral("La declaración %1 quedó oficializada con el número %2, pero sus "
                       "formularios oficiales no se imprimieron%3. La copia local de la "
                       "declaración se conserva; los formularios se pueden imprimir de nuevo "
                       "con la reimpresión.");
    // The declaration is already registered when this runs, so a failure to print must not escape
    // as an exception: it becomes a message and false, which makes OficializaDeclaracion keep the
    // local copy.
    try {
        bool impreso = false;
        // The condition tests whether the std::function holds a target; calling an empty one would
        // throw std::bad_function_call.
        if (const ImpresionOficial &instalada = impresionInstalada()) {
            impreso = instalada(pOper, pCanal, pRamo, pMorado, pIdOrig, pIdProv, pFecOfi, pOrg,
                                pEta);
        } else {
            // A cancel left by an earlier run must not stop this one.
            LeeArchivo::gCancelar = false;
            frmNewImpresion dialogo(FMain::instance());
            impreso = dialogo.ImprimirDeclaracion(pOper, pCanal, pRamo, pMorado, pIdOrig, pIdProv,
                                                  pFecOfi, pOrg, pEta);
        }
        // The empty third argument removes %3, so the sentence ends without a reason when the run
        // simply answered false.
        if (!impreso)
            Dialogs::message(sinImprimir.arg(pIdProv, pIdOrig, QString()), Oficializando,
                             Dialogs::Icon::Exclamation);
        return impreso;
    } catch (const std::exception &e) {
        // An exception can leave the print run halfway, so the pointer and the shared cancel flag
        // are put back before the message waits for the user.
        pointer(Screen::MousePointer::Default);
        LeeArchivo::gCancelar = false;
        Dialogs::message(sinImprimir.arg(pIdProv, pIdOrig,
                                         QStringLiteral(" (%1)").arg(numeroYDescripcion(e))),
                         Oficializando, Dialogs::Icon::Exclamation);
        return false;
    }
}

} // namespace

// Moves the new function in and hands the old one back in one step, so a caller can reinstall the
// result later. Passing an empty function returns to the print dialog.
ImpresionOficial instalaImpresionOficial(ImpresionOficial impresion)
{
    return std::exchange(impresionInstalada(), std::move(impresion));
}

// RegistraOficializacion is the point of no return: only its failure gives false. After it, the
// handled failures in stamping, interface files, printing and the card are shown and the remaining
// steps still run, because the registration cannot be undone from here.
bool OficializaDeclaracion()
{
    QString idOrig, canal, morado, ramo, fecOfi;
    // The watch has to exist before the call, since it reports the unknown outcomes noted while it
    // is in scope. What it saw decides which menu state follows a failure.
    const MensajeSrv::UnknownOutcomeWatch sinRespuesta;
    if (!RegistraOficializacion(idOrig, canal, morado, ramo, fecOfi)) {
        // A registration that may have been done is not offered again until the declaration is
        // opened anew, after the broker has looked it up.
        if (sinRespuesta.seen())
            MenuFnc::HabilitaMenuDeclaracion();
        else
            MenuFnc::HabilitaMenuOficializar();
        return false;
    }
    CDataBase &db = baseDeDatos(QStringLiteral("Inicio.OficializaDeclaracion"));

    // The central system holds the registration from here on: what fails below is told, and
    // the local copy is kept unless the state was stamped and the forms printed.
    bool estampada = false;
    // The flag is set only after GrabaEstadoDDT returns, so an exception leaves it false and the
    // deletion further down is skipped even if the forms print.
    try {
        qint16 oficializada = 2;
        GrabaEstadoDDT(oficializada);
        estampada = true;
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("La declaración %1 quedó oficializada con el número %2, "
                                        "pero su estado no se pudo grabar (%3). La copia local "
                                        "de la declaración se conserva.")
                             .arg(Constantes::gIddtActual, idOrig, numeroYDescripcion(e)),
                         Oficializando, Dialogs::Icon::Critical);
    }
    // idOrig is passed on by non-const reference to the interface and print steps, so the number
    // for the card is copied before either can alter it.
    const QString numeroTarjeta = idOrig;

    if (Registry::RegGetGenInter(Constantes::gAplicacion)) {
        // GeneraArchivosInterfaz ends by setting the default pointer, whatever it was before; the
        // earlier shape is saved here and restored after the call.
        const Screen::MousePointer antes = Screen::mousePointer();
        QString declaracion = Constantes::gIddtActual;
        // True makes GeneraArchivosInterfaz skip the download and use the number, channel and
        // branch just received.
        bool recien = true;
        GeneraArchivosInterfaz(declaracion, recien, idOrig, canal, ramo);
        pointer(antes);
    }

    // The operation date is read once, so the lookup of the organismo and the card record use the
    // same day.
    const QString operacion = db.OperDate();
    QString organismo = QStringLiteral(" ");
    // mid(5, 4) takes the sixth to ninth characters: from "ABCDEFGHIJ" it gives "FGHI". When the
    // lookup fails the text is emptied, so the initial blank does not reach the forms.
    if (!TipoDest::ObtieneOrganismo(Constantes::gIddtActual.mid(5, 4), operacion, organismo))
        organismo.clear();
    QString estado = db.PtrCNat(QStringLiteral("ESTAAUX"), 1);
    qint16 tipo = 1;
    QString provisorio = Constantes::gIddtActual;
    const bool impreso =
        imprime(tipo, canal, ramo, morado, idOrig, provisorio, fecOfi, organismo, estado);
    // The print run works on the declaration it prints, which is this one.
    Constantes::gIddtActual = provisorio;

    // Both conditions are required: with the forms printed but the state not stamped, the copy
    // stays. This must come before gIddtActual is cleared below, because the deletion needs the
    // identifier.
    if (estampada && impreso)
        Catalogo::BorraDetallado(Constantes::gIddtActual, QString());
    MenuFnc::HabilitaMenuConexion();
    Constantes::gIddtActual.clear();
    // The certification was the registered declaration's; none is open now.
    Constantes::gPacOri = QStringLiteral("N");
    if (FMain *principal = FMain::instance())
        ArmaCaption(*principal);

    QString tipoUsuario = ZelInfo::GetZelTipo();
    if (tipoUsuario == u"D")
        return true;
    QString historia = QStringLiteral("Hist");
    // At most the first 16 characters of the user name go to the card; a shorter name is passed
    // whole.
    QString usuario = gIdUsuario.left(16);
    QString numero = numeroTarjeta;
    QString fecha = operacion;
    QString vacio;
    bool claveFiscal = false;
    // A failed card record is shown but the result stays true, since the registration itself
    // stands.
    if (!CallTrj(historia, tipoUsuario, usuario, numero, fecha, vacio, claveFiscal, nullptr))
        Dialogs::message(QStringLiteral("Error al registrar el Nro. de oficializacion en la "
                                        "tarjeta"),
                         TituloTarjeta, Dialogs::Icon::Critical);
    return true;
}

// Works in two stages: the article count is read first, and a failure there returns before the
// central system is called, so no outcome can be in doubt. pIdOrig is written only on success,
// while the other four texts go straight to the component and mean nothing to the caller after a
// false.
bool RegistraOficializacion(QString &pIdOrig, QString &pCanal, QString &pMorado, QString &pRamo,
                            QString &pFecOfi)
{
    pointer(Screen::MousePointer::Busy);
    Recordset rs;
    try {
        baseDeDatos(QStringLiteral("Inicio.RegistraOficializacion"))
            .GetRs(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"),
                   {Constantes::gIddtActual}, rs);
        // COUNT(*) without grouping yields one row even when nothing matches, so a declaration
        // with no articles arrives as a row holding 0 and goes on; eof means that the query gave
        // no result at all.
        if (rs.eof()) {
            Dialogs::message(StringTable::text(666), StringTable::text(303),
                             Dialogs::Icon::Critical);
            pointer(Screen::MousePointer::Default);
            return false;
        }
    } catch (const std::exception &e) {
        pointer(Screen::MousePointer::Default);
        Dialogs::message(numeroYDescripcion(e), TituloTarjeta, Dialogs::Icon::Critical);
        return false;
    }

    // This watch only chooses the wording of the error below; the one in OficializaDeclaracion
    // decides the menus.
    const MensajeSrv::UnknownOutcomeWatch sinRespuesta;
    try {
        Vorn &componente = *FMain::Carga().ZelSp;
        componente.setClaveHost(Constantes::gMainHost);
        // The count is taken while rs is still open; it is closed only after the component has
        // answered.
        const auto items = qint32(rs.value(0).toInt());
        // The component receives a local copy, so a change made to its argument would not reach
        // gIddtActual, which the later steps and messages rely on.
        QString iddt = Constantes::gIddtActual;
        QString numero = componente.Oficializa(iddt, items, pCanal, pRamo, pMorado, pFecOfi);
        rs.close();
        // A reply without a number registers nothing the program could print or keep, yet
        // the central system may have registered it: its outcome is unknown.
        if (numero.trimmed().isEmpty()) {
            // No exception marks this case, so it is noted by hand; the caller's watch then sees
            // it and does not offer the registration again.
            MensajeSrv::UnknownOutcomeWatch::note();
            pointer(Screen::MousePointer::Default);
            Dialogs::message(QStringLiteral("El sistema central no devolvió el número de "
                                            "oficialización de la declaración %1: no se la da "
                                            "por oficializada y queda como estaba. Consulte en "
                                            "el sistema central si quedó oficializada antes de "
                                            "oficializarla de nuevo (Consultas, Declaraciones "
                                            "Oficializadas, las del día); Oficializar vuelve "
                                            "cuando se la abre otra vez.")
                                 .arg(Constantes::gIddtActual),
                             Oficializando, Dialogs::Icon::Critical);
            return false;
        }
        pIdOrig = numero;
        Dialogs::message(StringTable::text(671) + pIdOrig, StringTable::text(313),
                         Dialogs::Icon::Information);
        gNroOficializacion = pIdOrig;
        pointer(Screen::MousePointer::Default);
        return true;
    } catch (const std::exception &e) {
        pointer(Screen::MousePointer::Default);
        QString texto = numeroYDescripcion(e);
        // A plain refusal shows just the number and description. The extra sentence is added only
        // when the call's outcome is unknown, so the user does not read the error as proof that
        // nothing was registered.
        if (sinRespuesta.seen())
            texto += QStringLiteral("\nNo se sabe si la declaración %1 quedó oficializada; en "
                                    "esta estación queda como estaba y no se borró nada.")
                         .arg(Constantes::gIddtActual);
        Dialogs::message(texto, Oficializando, Dialogs::Icon::Critical);
        return false;
    }
}

// The option is translated to its stored code through PtrCNat and bound first, the identifier
// second, in the order of the question marks. OficializaDeclaracion passes 2, and its own try
// block handles whatever is thrown here.
void GrabaEstadoDDT(qint16 &pOpcion)
{
    CDataBase &db = baseDeDatos(QStringLiteral("Inicio.GrabaEstadoDDT"));
    db.Execute(QStringLiteral("UPDATE DDT SET CDDTETA = ? WHERE IDDT = ?"),
               {db.PtrCNat(QStringLiteral("ETADDT"), pOpcion), Constantes::gIddtActual});
}

void GeneraArchivosInterfaz(QString &pDeclaracion, bool &pRecienOficializada,
                            QString &pNroOficial, QString &pCanal, QString &pRamo)
{
    pointer(Screen::MousePointer::Busy);
    try {
        QString canal, ramo, fecha, estado;
        // The short circuit keeps a declaration just registered from being downloaded; otherwise
        // TraeDeclaracion fills the local texts that the second branch below uses.
        if (!pRecienOficializada &&
            !Reimpresion::TraeDeclaracion(pDeclaracion, QStringLiteral("2"), canal, ramo, fecha,
                                          estado)) {
            pointer(Screen::MousePointer::Default);
            return;
        }
        CDataBase &db = baseDeDatos(QStringLiteral("Inicio.GeneraArchivosInterfaz"));
        Convert convert;
        convert.setConexion(db);
        convert.setDirSalida(Registry::RegGetZelOut(Constantes::gAplicacion));
        convert.setDeclaracion(pDeclaracion);
        // Genera comes last in both branches, after the connection, folder, identifier, number,
        // date and channel have been set on the converter.
        convert.setOpcion(1);
        if (pRecienOficializada) {
            convert.setNroOficial(pNroOficial);
            convert.setFechaOficial(db.OperDate());
            convert.setCanal(pCanal);
            convert.Genera(pRamo);
        } else {
            convert.setCanal(canal);
            // Here pDeclaracion is itself an official number, so it serves both as the declaration
            // to read and as the number to write.
            convert.setNroOficial(pDeclaracion);
            convert.setFechaOficial(fecha);
            convert.Genera(ramo);
        }
    } catch (const std::exception &e) {
        // The error ends here, so OficializaDeclaracion goes on to print the forms even when the
        // interface files could not be written.
        pointer(Screen::MousePointer::Default);
        Dialogs::message(QStringLiteral("[%1] %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloAplicacion(), Dialogs::Icon::Critical);
        return;
    }
    pointer(Screen::MousePointer::Default);
}

} // namespace Inicio
