// The free-zone windows' shared helpers and the entry procedures of the menu commands.
#include "ZonaFrancaVentanas.h"

#include "AnchoSegunFuente.h"
#include "BMainFields.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FormasZF.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "StringTable.h"
#include "UtilFncWindows.h"
#include "Value.h"
#include "ZelSrv.h"
#include "ZonaFranca.h"
#include "frmAnuDdt.h"
#include "frmConPosAra.h"
#include "frmDecOfic.h"
#include "frmHistorico.h"
#include "frmMercaderia.h"
#include "frmPreDdt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace ZonaFranca {

// Row 3 reads item 2, while rows 0 and 1 both read item 0. Where assertions are compiled out, a
// row the list does not have gives an empty text.
QString TextoLista(const QTreeWidget *pLista, qint16 pFila, qint16 pColumna)
{
    const QTreeWidgetItem *fila = pLista->topLevelItem(pFila == 0 ? 0 : pFila - 1);
    Q_ASSERT(fila && pColumna < pLista->columnCount());
    return fila ? fila->text(pColumna) : QString();
}

// The window goes back to its normal state first, so that the centring works on its normal size
// and not on a maximized or minimized one.
void CentraForm(QWidget *pForm)
{
    pForm->setWindowState(Qt::WindowNoState);
    UtilFnc::CentraForm(pForm);
}

void MuestraErrorEjecucion(const std::exception &e, QWidget *parent)
{
    Dialogs::message(
        QStringLiteral("Error: %1 (%2)").arg(ErrorTexto::numero(e)).arg(ErrorTexto::descripcion(e)),
        QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"), Dialogs::Icon::Critical,
        Dialogs::Buttons::Ok, parent);
}

// The text has already been shown when this gives True, so a caller only has to stop.
bool RespuestaRechazadaMuestra(const MensajeSrv &pMsg, QWidget *parent)
{
    QString texto;
    if (!RespuestaRechazada(pMsg, texto))
        return false;
    Dialogs::message(texto, StringTable::text(100) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, parent);
    return true;
}

// Row 0 of the request carries the number, the CUIT and the operation date, and the reply is read
// from the same msg after the call. Row 0 of the reply is its status and row 1 the declaration.
// The labels and gRefDeclaracion are written only after every check has passed, so a failure
// leaves the window's data as it was. The caller reads the remaining cells from the message
// returned.
std::unique_ptr<MensajeSrv> PideDeclaracion(const QString &pServicio, const QString &pNumero,
                                            const RotulosDeclaracion &pRotulos, QWidget *parent)
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, pNumero);
    msg->PoneCelda(0, 1, Inicio::gCuit);
    msg->PoneCelda(0, 2, FechaOperacionWire());
    QString error;
    if (!ZelSrv::LlamaServicio(pServicio, msg, error))
        return nullptr;
    // A reply without a single row brings no declaration, as one of its status row alone does:
    // both are 9134, not a refusal without words.
    if (msg->Filas() > 0 && RespuestaRechazadaMuestra(*msg, parent))
        return nullptr;
    if (msg->Filas() < 2) {
        Catalogo::MuestraError(9134);
        return nullptr;
    }
    gRefDeclaracion = msg->Celda(1, 0);
    pRotulos.importador->setText(msg->Celda(1, 1));
    pRotulos.importadorDesc->setText(msg->Celda(1, 2));
    // The declarant comes from the session and not from the reply, because the request was made
    // for that same CUIT.
    pRotulos.declarante->setText(Inicio::gCuit);
    pRotulos.declaranteDesc->setText(Inicio::gDescAgente);
    pRotulos.estado->setText(msg->Celda(1, 5));
    // The destination type is the number's own, from its sixth character.
    const QString tipoDest = pNumero.mid(5, 4);
    pRotulos.destino->setText(tipoDest);
    // DescDestinacion takes the date by non-const reference, so it needs a variable.
    QString fecha = Inicio::gDataBase->OperDate();
    pRotulos.destinoDesc->setText(DescDestinacion(tipoDest, fecha));
    return msg;
}

// The number is copied out before Descarga, after which picker must not be used. Leaving the
// picker without a choice replaces what the field held.
void EligeDeclaracion(Entrel *pCampo)
{
    frmDecOfic &picker = frmDecOfic::Carga();
    picker.adcHta->setTypeUse(Entrel::UseShown);
    picker.InitForm();
    const QString elegida = picker.gDeclaracion;
    frmDecOfic::Descarga();
    pCampo->setText(elegida);
    pCampo->SetFocus();
}

// The position is read while the query window still exists; it is destroyed when this returns.
void EligePosicion(Entrel *pCampo)
{
    frmConPosAra consulta(pCampo->window());
    consulta.InitForm();
    pCampo->setText(consulta.gpPosAran);
    pCampo->SetFocus();
}

// The window starts without a declaration: its state and data frames are hidden and Presentar is
// disabled. exec returns once the window closes, so the form can live on the stack.
void MuestraPreDdt()
{
    frmPreDdt f;
    CentraForm(&f);
    UtilFnc::LimpiaForm(&f);
    f.LAestado->setVisible(false);
    f.LAestadodesc->setVisible(false);
    f.BPrezfPresentar->setEnabled(false);
    f.SFdespacho->setVisible(false);
    f.SFdespacho->setEnabled(false);
    f.SFpaginas->setVisible(false);
    f.SFpaginas->setEnabled(false);
    BMain::MuestraEstadoCampo(f.adECdec, QStringLiteral("O"));
    f.exec();
}

// The centring comes before the hiding because the window keeps the size it is centred with; the
// data frame still counts towards it and finds its room when it is shown later.
// BAnuzfRecomenzar_Click brings back this same starting state, so a change here usually needs one
// there.
void MuestraAnuDdt()
{
    frmAnuDdt f;
    CentraForm(&f);
    UtilFnc::LimpiaForm(&f);
    f.LAestado->setVisible(false);
    f.LAestadodesc->setVisible(false);
    f.SFdespacho->setVisible(false);
    f.SFdespacho->setEnabled(false);
    f.BAnuZFAnular->setEnabled(false);
    f.exec();
}

// Only the frame adSFgeneral is hidden and disabled before the window runs; its fields are not
// cleared here.
void MuestraHistorico()
{
    frmHistorico f;
    CentraForm(&f);
    f.adSFgeneral->setVisible(false);
    f.adSFgeneral->setEnabled(false);
    f.exec();
}

void MuestraMercaderia(const QString &pTipo)
{
    frmMercaderia f;
    CentraForm(&f);
    UtilFnc::LimpiaForm(&f);
    // Set after LimpiaForm, so that the clearing cannot touch it.
    f.LATipoConsdesc->setText(pTipo);
    f.adSFgeneral->setVisible(false);
    f.adSFgeneral->setEnabled(false);
    // Keeps a caption and its field together, so that neither is shown without the other.
    auto muestra = [](QLabel *rotulo, Entrel *campo, bool visible) {
        rotulo->setVisible(visible);
        campo->setVisible(visible);
        // The field of the other kind stays out of the form's checks.
        campo->setTypeUse(visible ? Entrel::UseOptional : Entrel::UseNotApplicable);
    };
    // CON1 asks by deposit and CON2 by tariff position. Any other type leaves both fields and the
    // title as the form built them.
    if (pTipo == u"CON1") {
        muestra(f.LApos, f.adECpos, false);
        muestra(f.LAdepo, f.adECDep, true);
        f.setWindowTitle(QStringLiteral("Mercadería por depósito / CUIT"));
    } else if (pTipo == u"CON2") {
        muestra(f.LAdepo, f.adECDep, false);
        muestra(f.LApos, f.adECpos, true);
        f.setWindowTitle(QStringLiteral("Mercadería por CUIT/Posición"));
    }
    f.exec();
}

// The frame belongs to pVentana and the other widgets to the frame, so Qt deletes them with the
// window. The struct only carries pointers and can be copied freely.
MarcoNumero ArmaMarcoNumero(QWidget *pVentana, const char *pNombreMarco,
                            const char *pNombreAceptar, int pLongitudFija)
{
    using namespace FormasZF;
    MarcoNumero m;
    m.marco = marco(pVentana, pNombreMarco);
    m.LANumDec = rotulo(m.marco, "LANumDec");
    m.adECdec = campo(m.marco, "adECdec");
    m.adECdec->setUpperCase(true);
    if (pLongitudFija > 0) {
        m.adECdec->setFixedLength(pLongitudFija);
        m.adECdec->setMaxLength(pLongitudFija);
    }
    m.adECdec->setButtonVisible(true);
    m.adECdec->setTypeOfList(Entrel::ListSearch);
    // Room for 17 wide letters, one more than the 16 characters of a number such as
    // "26001ZFI1000001P".
    AnchoSegunFuente::campo(m.adECdec, QString(17, u'W'));
    m.LANumDec->setBuddy(m.adECdec);
    m.aceptar = boton(m.marco, pNombreAceptar, QString());
    m.LAestado = rotulo(m.marco, "LAestado");
    m.LAestadodesc = valor(m.marco, "LAestadodesc", 14);
    auto *fila = new QHBoxLayout(m.marco);
    fila->addWidget(m.LANumDec);
    fila->addWidget(m.adECdec);
    fila->addWidget(m.aceptar);
    fila->addSpacing(20);
    fila->addWidget(m.LAestado);
    fila->addWidget(m.LAestadodesc);
    fila->addStretch();
    m.LANumDec->setText(StringTable::text(113));
    m.LAestado->setText(StringTable::text(211));
    m.aceptar->setText(StringTable::text(12));

    // The connections below outlive m, so they capture these pointers by value and not the struct.
    Entrel *numero = m.adECdec;
    QPushButton *aceptar = m.aceptar;
    // Mode 1 accepts only the type of option 2 of TIPEMS. ValidaDestinacionZF shows the reason
    // itself, so nothing is told here.
    QObject::connect(numero, &Entrel::CheckValue, numero, [numero](bool &reject) {
        reject = !ValidaDestinacionZF(numero->text(), 1);
    });
    // This only ever enables the button; a number that fails leaves it as it was.
    QObject::connect(numero, &Entrel::Validate, numero, [aceptar](bool &cancel) {
        if (!cancel)
            aceptar->setEnabled(true);
    });
    QObject::connect(numero, &Entrel::ButtonClick, numero,
                     [numero] { EligeDeclaracion(numero); });
    return m;
}

// Each row is a caption, a boxed value and a description, in columns 0 to 2. The rows a window
// adds of its own must start at row 3.
void ArmaFilasDeclaracion(QWidget *pMarco, QGridLayout *pGrilla, FilasDeclaracion &f)
{
    using namespace FormasZF;
    f.Ladestinacion = rotulo(pMarco, "Ladestinacion");
    f.LAdestdesc = valor(pMarco, "LAdestdesc", 5);
    f.LAdestinaciondesc = descripcion(pMarco, "LAdestinaciondesc");
    f.LAimportador = rotulo(pMarco, "LAimportador");
    f.LAimpdesc = valor(pMarco, "LAimpdesc", 11);
    f.LAimpodesc = descripcion(pMarco, "LAimpodesc");
    f.LAdeclarante = rotulo(pMarco, "LAdeclarante");
    f.LAdecdesc = valor(pMarco, "LAdecdesc", 11);
    f.LAdeclarantedesc = descripcion(pMarco, "LAdeclarantedesc");
    const QList<QList<QLabel *>> filas = {{f.Ladestinacion, f.LAdestdesc, f.LAdestinaciondesc},
                                          {f.LAimportador, f.LAimpdesc, f.LAimpodesc},
                                          {f.LAdeclarante, f.LAdecdesc, f.LAdeclarantedesc}};
    for (int i = 0; i < filas.size(); ++i)
        for (int c = 0; c < filas[i].size(); ++c)
            pGrilla->addWidget(filas[i][c], i, c);
    f.Ladestinacion->setText(StringTable::text(114));
    f.LAimportador->setText(StringTable::text(321));
    f.LAdeclarante->setText(StringTable::text(837));
}

// False covers a failed call as well as a refusal. A caller that must tell an unknown outcome
// apart sets a MensajeSrv::UnknownOutcomeWatch around this call, as frmAnuDdt does.
bool EnviaAccion(const QString &pServicio, const QString &pNumero, const QString &pReferencia,
                 const std::function<void(MensajeSrv &)> &pResto, const QString &pConsejo,
                 QWidget *parent)
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, pNumero);
    msg->PoneCelda(0, 1, pReferencia);
    msg->PoneCelda(0, 2, Inicio::gCuit);
    msg->PoneCelda(0, 3, FechaOperacionWire());
    // Runs after the four common cells are in place, so an action adds its own from column 4 on
    // and must leave columns 0 to 3 alone.
    pResto(*msg);
    // Must be set before the call, since it is meant for a call whose outcome stays unknown.
    msg->setUnknownOutcomeAdvice(pConsejo);
    QString error;
    if (!ZelSrv::LlamaServicio(pServicio, msg, error))
        return false;
    return !RespuestaRechazadaMuestra(*msg, parent);
}

} // namespace ZonaFranca
