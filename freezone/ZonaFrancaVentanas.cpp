// The free-zone windows' shared helpers and the entry procedures of the menu commands.
#include "ZonaFrancaVentanas.h"

#include "BMainFields.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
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

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace ZonaFranca {

QString TextoLista(const QTreeWidget *pLista, qint16 pFila, qint16 pColumna)
{
    const QTreeWidgetItem *fila = pLista->topLevelItem(pFila == 0 ? 0 : pFila - 1);
    Q_ASSERT(fila && pColumna < pLista->columnCount());
    return fila ? fila->text(pColumna) : QString();
}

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

bool RespuestaRechazadaMuestra(const MensajeSrv &pMsg, QWidget *parent)
{
    QString texto;
    if (!RespuestaRechazada(pMsg, texto))
        return false;
    Dialogs::message(texto, StringTable::text(100) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, parent);
    return true;
}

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
    pRotulos.declarante->setText(Inicio::gCuit);
    pRotulos.declaranteDesc->setText(Inicio::gDescAgente);
    pRotulos.estado->setText(msg->Celda(1, 5));
    // The destination type is the number's own, from its sixth character.
    const QString tipoDest = pNumero.mid(5, 4);
    pRotulos.destino->setText(tipoDest);
    QString fecha = Inicio::gDataBase->OperDate();
    pRotulos.destinoDesc->setText(DescDestinacion(tipoDest, fecha));
    return msg;
}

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

void EligePosicion(Entrel *pCampo)
{
    frmConPosAra consulta(pCampo->window());
    consulta.InitForm();
    pCampo->setText(consulta.gpPosAran);
    pCampo->SetFocus();
}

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
    f.LATipoConsdesc->setText(pTipo);
    f.adSFgeneral->setVisible(false);
    f.adSFgeneral->setEnabled(false);
    auto muestra = [](QLabel *rotulo, Entrel *campo, bool visible) {
        rotulo->setVisible(visible);
        campo->setVisible(visible);
        // The field of the other kind stays out of the form's checks.
        campo->setTypeUse(visible ? Entrel::UseOptional : Entrel::UseNotApplicable);
    };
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

} // namespace ZonaFranca
