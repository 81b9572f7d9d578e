/*
 * Decides how an existing declaration is opened and, when the user keeps its header, builds and
 * shows a text on its state. The header is read once, and a run of early exits settles the cases
 * that need no summary before the user is asked anything. ResumenItems then appends its section to
 * the same text, and its answer joins the header states in choosing the result. gModoEleccion is
 * shared state that has to be set before the call.
 */
#include "BCompartidoResumen.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "EstadoDb.h"
#include "Globals.h"
#include "ResumenDb.h"
#include "StringTable.h"
#include "UtilFnc.h"

namespace BCompartido {

qint32 gModoEleccion = 0;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A null state is never the valid code.
bool esValido(const Value &estado)
{
    return !estado.isNull() && estado.toText() == Constantes::gValido;
}

} // namespace

qint16 ResumenDeclaracion(const QString &pIddtext, QWidget *pPrincipal)
{
    const std::optional<ResumenDb::Cabecera> ddt = ResumenDb::LeeCabecera(pIddtext);
    if (!ddt)
        return 0;

    const QString fecha = Inicio::baseDeDatos().OperDate();
    if (!TipoDest::ValidaTipoAgente(Constantes::gTipoAgente, ddt->ista, fecha)) {
        Dialogs::message(Catalogo::ObtieneMensaje(409, QString()),
                         StringTable::text(176) + QStringLiteral(" : ") + pIddtext,
                         Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok);
        return -1;
    }
    // Tested after the agent type, so a destination that is not allowed is refused for deletion
    // too.
    if (gModoEleccion == 2)
        return 0;
    if (ddt->oficia.isNull() || ddt->oficia != TextoAFecha(fecha))
        return 0;

    const bool bultosValidos = esValido(ddt->stubul);
    const bool segmentoValido = esValido(ddt->stusgg);
    // This only picks a line of the summary, and only for subregimes that use it; it takes no part
    // in the result.
    const bool ingBrutosValidos = !IngBrutosNoValido(pIddtext);
    if (!segmentoValido)
        return 0;

    if (Dialogs::message(StringTable::text(167), StringTable::text(168), Dialogs::Icon::Question,
                         Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes)
        return 0;

    QString resumen = StringTable::text(169);
    resumen += StringTable::text(bultosValidos ? 170 : 171);
    if (SubregimenConIngBrutos(pIddtext))
        resumen += StringTable::text(ingBrutosValidos ? 1087 : 1088);
    // Called on its own line, not inside the condition below: there a false state would skip it
    // and the summary would lose its items section.
    const bool conItems = ResumenItems(ddt->iddt, resumen);
    qint16 resultado = 1;
    if (esValido(ddt->studev) && bultosValidos && conItems) {
        resumen += StringTable::text(172) + StringTable::text(173);
        resultado = 2;
    } else {
        resumen += StringTable::text(174) + StringTable::text(175);
    }
    Catalogo::MuestraDescripcion(resumen, StringTable::text(176) + pIddtext + QStringLiteral(" : "),
                                 pPrincipal);
    return resultado;
}

bool ResumenItems(const QString &pIddt, QString &pResumen)
{
    const QList<ResumenDb::EstadoItem> items = ResumenDb::LeeItems(pIddt);
    if (items.isEmpty()) {
        pResumen += StringTable::text(177);
        return false;
    }
    pResumen += StringTable::text(178);
    QString invalidos = QStringLiteral("    ");
    int validos = 0;
    int cantInvalidos = 0;
    int posicion = 0;
    for (const ResumenDb::EstadoItem &item : items) {
        // Both states must be valid, so each item falls in exactly one of the two counts and they
        // add up to the total shown.
        if (esValido(item.studev) && esValido(item.eta)) {
            ++validos;
            continue;
        }
        ++cantInvalidos;
        invalidos += u' ' + UtilFnc::LeeCampoTexto(item.nartext);
        // posicion runs from 0 to 4 within a line. Five numbers print as "1 - 2 - 3 - 4 - 5", and
        // the fifth takes a line break and a new indent instead of a dash.
        if (posicion == 4) {
            invalidos += CrLf + QStringLiteral("    ");
            posicion = 0;
        } else {
            invalidos += QStringLiteral(" -");
            ++posicion;
        }
    }
    invalidos += CrLf;
    pResumen += StringTable::text(179) + QString::number(items.size()) + CrLf;
    pResumen += StringTable::text(180) + QString::number(validos) + CrLf;
    pResumen += StringTable::text(181) + QString::number(cantInvalidos) + CrLf;
    pResumen += invalidos;
    return true;
}

} // namespace BCompartido
