// The total validation run: every invalid item of the open declaration budgeted, stored and
// sent, its failures in the run's error log.
#include "BatchFncTotal.h"

#include "AraCallFnc.h"
#include "BCompartidoLog.h"
#include "BatchFncVerif.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "DocsPresup.h"
#include "ErrorTexto.h"
#include "EstadoDb.h"
#include "Globals.h"
#include "LecturasDeCorrida.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "Screen.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ValidacionDb.h"
#include "ZelError.h"

#include <QFile>

namespace BatchFnc {

namespace {

QString texto(const Recordset &rs, const char *campo)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(campo)));
}

void registra(const QString &pId, const QString &pOperac, const QString &pErrNro,
              const QString &pErrDesc)
{
    BCompartido::GrabaErrorLog(pId, pOperac, pErrNro, pErrDesc);
}

void registraError(const QString &pId, const QString &pOperac, const std::exception &e)
{
    registra(pId, pOperac, QString::number(ErrorTexto::numero(e)), ErrorTexto::descripcion(e));
}

// One item from its field-rule row to its send. Answers whether the item reached the send.
class Item
{
public:
    Item(VentanaValidacion &pVentana, Recordset &pItems)
        : m_ventana(pVentana), m_items(pItems), m_nartext(texto(pItems, "NARTEXT")),
          m_nart(texto(pItems, "NART"))
    {
    }

    // False when the run must end here (the declaration's amounts could not be loaded, or
    // the user cancelled); the window is then closed.
    bool procesa(bool &pEnviado);

private:
    bool cancelado()
    {
        if (!m_ventana.Cancelado())
            return false;
        m_ventana.Cierra();
        return true;
    }
    bool presupuesta(CAraCall &pAra);
    void guardaYEnvia(CAraCall &pAra, bool &pEnviado);

    VentanaValidacion &m_ventana;
    Recordset &m_items;
    const QString m_nartext;
    const QString m_nart;
};

bool Item::procesa(bool &pEnviado)
{
    if (cancelado())
        return false;
    CAraCall &ara = m_ventana.NuevoAraCall();
    if (!ara.InitItem(Constantes::gIddtActual)) {
        m_ventana.Cierra();
        return false;
    }
    ara.IddtApu = texto(m_items, "IDDTAPU");
    ara.Nart = m_nart;
    m_ventana.Progreso(StringTable::text(645), 10);
    m_ventana.TituloDeclaracion(StringTable::text(609) + QStringLiteral(" - ") +
                                StringTable::text(647) + m_nartext);
    if (cancelado())
        return false;

    Recordset nox;
    if (!ValidacionDb::FilaNox(Constantes::gIstaActual, texto(m_items, "CARTTYP"), nox)) {
        registra(m_nartext, QStringLiteral("Validación NOX"),
                 QStringLiteral("fValida_RefCompuestos"),
                 QStringLiteral("Destinación no parametrizada en NOX."));
        return true;
    }
    m_ventana.Progreso(StringTable::text(646), 10);
    const bool fallo = VerificaItem(m_ventana, m_items, nox, ara);
    if (cancelado())
        return false;
    if (fallo) {
        BCompartido::ActualizaEstadoItem(Constantes::gIddtActual, ara.Nart, false);
        return true;
    }

    m_ventana.Progreso(StringTable::text(649), 10);
    LoadAraProperties(m_items, ara, m_ventana.ControlArancel(), m_ventana.Handle());
    if (presupuesta(ara))
        guardaYEnvia(ara, pEnviado);
    return true;
}

// The budget and the requests of other agencies; every failure is logged and leaves the item
// as it was.
bool Item::presupuesta(CAraCall &pAra)
{
    bool ok = false;
    try {
        ok = pAra.PresupuestarItem();
    } catch (const std::exception &e) {
        registraError(m_nartext, QStringLiteral("Presupuestando"), e);
    }
    try {
        if (!AraCallFnc::CheckSito_DB(pAra)) {
            registra(m_nartext, QStringLiteral("Terceros Organismos"), QStringLiteral("0"),
                     QString());
            ok = false;
        }
    } catch (const std::exception &e) {
        registraError(m_nartext, QStringLiteral("Terceros Organismos"), e);
        ok = false;
    }
    return ok;
}

void Item::guardaYEnvia(CAraCall &pAra, bool &pEnviado)
{
    m_items.setValue(QStringLiteral("martcoefic"), pAra.Martcoefic);
    m_items.update();
    m_items.updateBatch();
    m_ventana.Progreso(StringTable::text(651), 10);
    QString errText = QStringLiteral("0");
    if (!GuardaItemPresupuestado(pAra, m_nart, errText)) {
        // Results that did not reach the tables must not reach the central system either,
        // nor wait for the documents stage, which sends what it holds.
        registra(m_nartext, QStringLiteral("Actualizando"), QString(), errText);
        BCompartido::ActualizaEstadoItem(Constantes::gIddtActual, m_nart, false);
        return;
    }
    GuardaDocsPresup(pAra);
    // An item with documents to present stays invalid: the documents stage sends it.
    if (TieneDocs(m_nart))
        return;
    m_ventana.Progreso(StringTable::text(652), 10);
    // The declaration's stored settlement goes with the first item's mark after its send: a
    // run that sends nothing keeps it.
    errText = QStringLiteral("0");
    const MensajeSrv::UnknownOutcomeWatch incierto;
    if (!EnviaItemServidor(m_nart, m_ventana.IdRed(), errText, !pEnviado))
        registra(m_nartext, QStringLiteral("Enviando Datos al Servidor"), QString(),
                 TextoEnvioFallido(errText, incierto.seen()));
    pEnviado = true;
}

} // namespace

void ValidacionTotal(VentanaValidacion &pVentana)
{
    const QString iddt = Constantes::gIddtActual;
    Screen::setMousePointer(Screen::MousePointer::Busy);
    try {
        // Each run lists its own failures only: rows of a run that never showed them go.
        if (QFile::exists(Constantes::gArchivoBatchLog) &&
            !QFile::remove(Constantes::gArchivoBatchLog))
            throw ZelError(75,
                           QStringLiteral("No se puede borrar el archivo '%1'.")
                               .arg(Constantes::gArchivoBatchLog),
                           QStringLiteral("ValidacionTotal"));
        // Every item checks its codes against the same reference rows: each is read once.
        const LecturasDeCorrida referencias(Inicio::baseDeDatos());
        Recordset items;
        if (!ValidacionDb::ItemsInvalidos(iddt, items)) {
            Screen::setMousePointer(Screen::MousePointer::Default);
            pVentana.Cierra();
            return;
        }
        pVentana.BarraAlMinimo();
        pVentana.MuestraProgreso(true);

        bool enviado = false;
        while (!items.eof()) {
            Item item(pVentana, items);
            if (!item.procesa(enviado)) {
                Screen::setMousePointer(Screen::MousePointer::Default);
                return;
            }
            items.moveNext();
        }

        pVentana.Progreso(StringTable::text(650), pVentana.BarraMaximo());
        pVentana.MuestraProgreso(false);
        items.close();
        Screen::setMousePointer(Screen::MousePointer::Default);
        if (pVentana.MuestraDocumentos())
            return;
        if (QFile::exists(Constantes::gArchivoBatchLog)) {
            pVentana.MuestraErrores();
        } else if (CAraCall *ara = pVentana.AraCall()) {
            ValidaTotalesFleteSeguro(ara->MDDTFOB, ara->MDDTFLE, ara->MDdtAss,
                                     Decimal::parseDot(QStringLiteral("0.09")).value());
        }
        pVentana.Cierra();
    } catch (...) {
        Screen::setMousePointer(Screen::MousePointer::Default);
        rethrowWithSource(QStringLiteral("BatchFnc.ValidacionTotal"));
    }
}

} // namespace BatchFnc
