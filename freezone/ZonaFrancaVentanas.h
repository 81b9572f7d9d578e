#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>

class Entrel;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;
class MensajeSrv;

// The free-zone module's window helpers and the entry procedures of the menu commands.
namespace ZonaFranca {

// The text of a list row (rows from 1; 0 reads row 1) and column (0 the row's own text).
QString TextoLista(const QTreeWidget *pLista, qint16 pFila, qint16 pColumna);
void CentraForm(QWidget *pForm);

void MuestraPreDdt();
void MuestraAnuDdt();
void MuestraHistorico();
void MuestraMercaderia(const QString &pTipo);

// The error box of the windows' buttons: "Error: n (description)".
void MuestraErrorEjecucion(const std::exception &e, QWidget *parent);
// A reply whose status refuses the request: the central system's text in an error box; True
// when it was refused.
bool RespuestaRechazadaMuestra(const MensajeSrv &pMsg, QWidget *parent);

// The labels of a declaration's data that the presentation and annulment windows share.
struct RotulosDeclaracion
{
    QLabel *destino, *destinoDesc, *importador, *importadorDesc, *declarante, *declaranteDesc,
        *estado;
};
// Asks `pServicio` for the declaration `pNumero` of the signed-in declarant and shows its data
// in `pRotulos`; the reply, or nullptr once a failed call, a refusal or a reply without the
// declaration was told.
std::unique_ptr<MensajeSrv> PideDeclaracion(const QString &pServicio, const QString &pNumero,
                                            const RotulosDeclaracion &pRotulos, QWidget *parent);
// The declaration field's search button: the officialized-declarations picker with its end
// date fixed; the number chosen (or nothing) goes into the field.
void EligeDeclaracion(Entrel *pCampo);
// The tariff-position field's search button: the nomenclature query.
void EligePosicion(Entrel *pCampo);

// The top frame of the presentation and annulment windows: the declaration number with its
// search button, "&Aceptar" and the declaration's state, with their captions.
struct MarcoNumero
{
    QGroupBox *marco;
    QLabel *LANumDec;
    Entrel *adECdec;
    QPushButton *aceptar;
    QLabel *LAestado, *LAestadodesc;
};
// pLongitudFija: the number's fixed length; 0 leaves it free. The number is checked as a
// free-zone declaration of this office, "&Aceptar" is enabled once it passes, and its search
// button picks an officialized declaration.
MarcoNumero ArmaMarcoNumero(QWidget *pVentana, const char *pNombreMarco,
                            const char *pNombreAceptar, int pLongitudFija);
// The first three rows of the declaration's data, which both windows show and hold by deriving
// from this: destination type, importer or exporter, declarant.
struct FilasDeclaracion
{
    QLabel *Ladestinacion, *LAdestdesc, *LAdestinaciondesc;
    QLabel *LAimportador, *LAimpdesc, *LAimpodesc;
    QLabel *LAdeclarante, *LAdecdesc, *LAdeclarantedesc;
};
// Builds the rows into pFilas, in rows 0 to 2 of pGrilla, with their captions.
void ArmaFilasDeclaracion(QWidget *pMarco, QGridLayout *pGrilla, FilasDeclaracion &pFilas);
// The action on a declaration (sd_actpre, sd_actanu): row 0 holds the number, the reference
// of the data request, the declarant and the operation date; pResto adds what the action
// sends besides. pConsejo: what to do when the outcome is unknown. True when the request was
// sent and not refused.
bool EnviaAccion(const QString &pServicio, const QString &pNumero, const QString &pReferencia,
                 const std::function<void(MensajeSrv &)> &pResto, const QString &pConsejo,
                 QWidget *parent);

} // namespace ZonaFranca
