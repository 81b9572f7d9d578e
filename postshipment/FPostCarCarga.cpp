// The post-shipment declaration form: the load of a permit and the freight and insurance fields.
#include "FPostCar.h"

#include "BCompartido.h"
#include "BMainFields.h"
#include "BPost.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "EstadoDb.h"
#include "Globals.h"
#include "PostDb.h"
#include "Reimpresion.h"
#include "Reloj.h"
#include "UtilFnc.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace {

// The first officialization date a permit may carry to be corrected.
const QDate PrimeraOficializacion(1995, 3, 28);

// A null or empty column gives a blank label, and the date reader is not called for it. Otherwise
// 5 March 1999 shows as 05/03/1999.
QString fecha(const Recordset &rs, const char *columna)
{
    const Value v = rs.value(QString::fromLatin1(columna));
    return v.isNull() || v.isEmpty()
               ? QString()
               : UtilFnc::LeeCampoFecha(v).toString(QStringLiteral("dd/MM/yyyy"));
}

QString texto(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(columna)));
}

Decimal monto(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoDecimal(rs.value(QString::fromLatin1(columna)));
}

// Takes the PostDb reader as a function pointer so that the four secondary tables share one path.
// Each call builds a new record set instead of refilling the old one, so whoever still holds the
// pointer of an earlier load keeps its rows unchanged. The pointer returned is not null.
std::shared_ptr<Recordset> snapshot(bool (*abre)(const QString &, Recordset &), const QString &iddt)
{
    auto rs = std::make_shared<Recordset>();
    abre(iddt, *rs);
    return rs;
}

} // namespace

void FPostCar::AcIddtext_CheckValue(bool &reject)
{
    // Refusal is the starting value: the early returns of CargaPermiso rely on it and do not set
    // the flag themselves.
    reject = true;
    // Nothing the load meets may end the program: an unexpected error is shown and the number
    // stays refused; what was retrieved before it stays in the local tables.
    try {
        CargaPermiso(reject);
    } catch (const std::exception &e) {
        // Removes the progress text of whichever stage raised the error; otherwise the form would
        // go on announcing a stage that has ended.
        LaMensajeDesc->clear();
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

// Works in stages whose order matters: the number is checked without touching any table, the local
// copy is replaced by a fresh one, the header is read and its dates checked, the permit is marked
// for re-validation, the labels are filled and the snapshots taken. Each early return clears the
// progress text if one was shown.
void FPostCar::CargaPermiso(bool &reject)
{
    Reloj reloj;
    const QString numero = AcIddtext->text();
    CDataBase &db = *Inicio::gDataBase;

    // The length is tested first, so the control letter is only computed over exactly 15
    // characters; the 16th must match it.
    if (numero.size() != 16 || numero.mid(15, 1) != Catalogo::CalculaLetraControl(numero.left(15))) {
        reloj.pausa();
        Catalogo::MuestraError(402);
        return;
    }
    // Characters 3 to 5 must be the customs code this program runs for: in a number shaped like
    // 24001EC01000123X that part is 001.
    if (numero.mid(2, 3) != Constantes::gAduana) {
        reloj.pausa();
        Catalogo::MuestraError(9106);
        return;
    }

    muestraEstado(QStringLiteral("Preparando Archivos"));
    // Done only after both checks on the number, so a mistyped one removes nothing, and before the
    // retrieval, so that old detail rows do not mix with those that arrive.
    Catalogo::BorraDetallado(numero, QString());

    muestraEstado(QStringLiteral("Recibiendo Perm-Embarque"));
    QString canal, ramo, fechaOfic, etaAux;
    reloj.pausa();
    // The four strings are there because the call takes them; nothing below reads them. What the
    // load uses is the header row read back from the local tables.
    const bool traida = Reimpresion::TraeDeclaracion(numero, QStringLiteral("0"), canal, ramo,
                                                     fechaOfic, etaAux);
    reloj.reanuda();
    if (!traida) {
        LaMensajeDesc->clear();
        return;
    }

    muestraEstado(QStringLiteral("Leyendo Archivos"));
    Recordset ddt;
    if (!PostDb::LeeCabecera(numero, ddt)) {
        LaMensajeDesc->clear();
        reloj.pausa();
        Catalogo::MuestraError(9079);
        return;
    }

    const QDate operacion = BCompartido::TextoAFecha(db.OperDate());
    const Value cumplido = ddt.value(QStringLiteral("DDDTCUMPLI"));
    // Only a warning: the load goes on after it. The limit is two days, so with an operation date
    // of the 10th a permit fulfilled on the 8th passes silently and one fulfilled on the 7th,
    // three days back, is announced.
    if (!cumplido.isNull() && !cumplido.isEmpty() &&
        UtilFnc::LeeCampoFecha(cumplido).date().daysTo(operacion) > 2) {
        LaMensajeDesc->clear();
        reloj.pausa();
        Catalogo::MuestraAdvertencia(9035);
        reloj.reanuda();
    }
    // daysTo is negative when the officialization lies before the first date allowed: 27/03/1995
    // gives -1 and is refused, 28/03/1995 gives 0 and passes.
    if (PrimeraOficializacion.daysTo(
            UtilFnc::LeeCampoFecha(ddt.value(QStringLiteral("DDDTOFICIA"))).date()) < 0) {
        LaMensajeDesc->clear();
        reloj.pausa();
        Catalogo::MuestraError(9002);
        BItem->setEnabled(true);
        LaMensajeDesc->clear();
        return;
    }

    // Set only once every refusal above is behind, so a rejected number leaves the current
    // permit's identifiers as they were. gIddt is taken from the header row, not from the text
    // typed, and is the key for all that follows.
    Constantes::gIddtActual = numero;
    // Characters 6 to 9 of the number: EC01 in 24001EC01000123X.
    Constantes::gIstaActual = numero.mid(5, 4);
    gIddt = texto(ddt, "IDDT");

    // A permit whose re-validation marks cannot be written must not go on as valid: each of
    // these raises, and the load stops with the error shown.
    BCompartido::InvalidaItems(gIddt);
    BCompartido::InvalidaIngBrutos(gIddt);
    Constantes::gPacOri = QStringLiteral("N");
    PostDb::InvalidaCabecera(gIddt);

    LaCddtagrDesc->setText(texto(ddt, "CDDTAGR"));
    LaLddtagrDesc->setText(Inicio::gDescAgente);
    LaNddtimmioeDesc->setText(texto(ddt, "NDDTIMMIOE"));
    LaExpDesc->setText(texto(ddt, "LDDTNOMIOE"));
    LaDddtoficiaDesc->setText(fecha(ddt, "DDDTOFICIA"));
    LaDddtvenembDesc->setText(fecha(ddt, "DDDTVENEMB"));
    LaDddtembarqDesc->setText(fecha(ddt, "DDDTEMBARQ"));
    LaMddtfobDesc->setText(monto(ddt, "MDDTFOB").format(2));
    // Both fields are filled by code, so they are flagged as holding accepted text here instead of
    // through MontoCheckValue. The state shown depends on the amount: 0.00 gives P, 125.50 gives
    // O.
    const std::pair<Entrel *, Decimal> montos[] = {{adcMddtFle, monto(ddt, "MDDTFLE")},
                                                   {adcMddtAss, monto(ddt, "MDDTASS")}};
    for (const auto &[campo, valor] : montos) {
        campo->setText(valor.format(2));
        campo->setIsTextOk(true);
        BMain::MuestraEstadoCampo(campo, valor.isZero() ? QStringLiteral("P") : QStringLiteral("O"));
    }
    // The totals from here to the packages are summed from the detail tables just retrieved, not
    // read from the header, so they depend on the retrieval having finished.
    LaPagDesc->setText(BPost::SumaCampo(QStringLiteral("LIQ"), QStringLiteral("MLIQ"),
                                        QStringLiteral("ILIQ"), gIddt)
                           .format(2));
    LaGarDesc->setText(BPost::SumaCampo(QStringLiteral("LIQ"), QStringLiteral("MLIQGAR"),
                                        QStringLiteral("ILIQ"), gIddt)
                           .format(2));
    // Two sums in one label, the BNF part being asked for with 0000, the declaration level. For
    // example, 100.00 from BNF and 25.50 from BNC show as 125.50.
    LaReintDesc->setText((BPost::SumaCampo(QStringLiteral("BNF"), QStringLiteral("MBNF"),
                                           QStringLiteral("IBNF"), gIddt, QStringLiteral("0000")) +
                          BPost::SumaCampo(QStringLiteral("BNC"), QStringLiteral("MBNC"),
                                           QStringLiteral("IBNC"), gIddt))
                             .format(2));
    LaBulDecDesc->setText(BPost::SumaCampo(QStringLiteral("BUL"), QStringLiteral("QBULDECLAR"),
                                           QStringLiteral("IDDT"), gIddt)
                              .format(0));
    LaBulCumpDesc->setText(BPost::SumaCampo(QStringLiteral("BUL"), QStringLiteral("QBULCANCUM"),
                                            QStringLiteral("IDDT"), gIddt)
                               .format(0));
    LaCtrlUnidDesc->setText(texto(ddt, "CDDTECO"));
    gCddtcirvis = texto(ddt, "CDDTCIRVIS");
    gCddtimpexp = texto(ddt, "CDDTIMPEXP");
    gNddtimmioe = texto(ddt, "NDDTIMMIOE");
    gLddtimmioe = texto(ddt, "LDDTNOMIOE");

    reject = false;

    auto art = std::make_shared<Recordset>();
    // The snapshot goes into a local first and reaches gRsArt only on success. On failure gRsArt
    // is emptied, so that the items of a permit loaded earlier are not taken for this one's;
    // Oficializa refuses to file while it is null.
    if (!PostDb::SnapshotArt(gIddt, *art)) {
        gRsArt.reset();
        reloj.pausa();
        Catalogo::MuestraError(1068);
        return;
    }
    gRsArt = art;
    gRsSbt = snapshot(PostDb::SnapshotSbt, gIddt);
    gRsApt = snapshot(PostDb::SnapshotApt, gIddt);
    grsDCN = snapshot(PostDb::SnapshotDcn, gIddt);
    grsAFI = snapshot(PostDb::SnapshotAfi, gIddt);
    // Copies the pointer, not the rows: moving the cursor or changing a row through either name is
    // seen through the other.
    grsDCNORI = grsDCN;

    ddt.close();
    BItem->setEnabled(true);
    LaMensajeDesc->clear();
    AcIddtext->setTypeUse(Entrel::UseShown);
    // Left for the end, when the marks are written and the snapshots exist, because an enabled
    // button lets its step use them at once.
    HabilitaBotones();
}

void FPostCar::adcMddtFle_CheckValue(bool &reject)
{
    MontoCheckValue(adcMddtFle, QStringLiteral(" (DDT.MDDTFLE)"), reject);
}

void FPostCar::adcMddtAss_CheckValue(bool &reject)
{
    MontoCheckValue(adcMddtAss, QStringLiteral(" (DDT.MDDTASS)"), reject);
}

void FPostCar::MontoCheckValue(Entrel *campo, const QString &sufijo, bool &reject)
{
    // A value that cannot be converted raises before the flag is cleared, so the field stays
    // refused.
    reject = true;
    try {
        const Value v = campo->value();
        const Decimal valor = v.isEmpty() || v.isNull() ? Decimal() : v.toDecimal();
        if (valor.sign() <= 0) {
            Catalogo::MuestraError(520, sufijo);
            return;
        }
        reject = false;
        gMontosModif = true;
        // A new amount closes the four later steps, so none can be started straight after the
        // change. BItem is left out of the list and keeps its state.
        for (QPushButton *b : {BPresItem, BPacRom, BPresGral, BOfic})
            b->setEnabled(false);
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}
