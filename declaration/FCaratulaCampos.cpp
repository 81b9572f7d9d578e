// The header form: the fields' events and the validators they call.
#include "FCaratula.h"

#include "ui_FCaratula.h"

#include "CDataBase.h"
#include "CatAyuda.h"
#include "Entrel.h"
#include "Globals.h"
#include "LeeArchivoCaratula.h"

// The handlers answer through the signals' reference arguments, so these connections must stay
// direct. CheckValue carries the check itself, Validate only moves the focus on once nothing has
// cancelled, and ListRequest fills the help list.
void FCaratula::conectaCampos()
{
    connect(ui->AcIsta, &Entrel::Validate, this, [this](bool &cancel) { AcIsta_Validate(cancel); });
    connect(ui->AcIsta, &Entrel::CheckValue, this,
            [this](bool &rechazo) { AcIsta_CheckValue(rechazo); });
    connect(ui->AcIsta, &Entrel::ListRequest, this,
            [this](EntrelListRequest &pedido) { AcIsta_ListRequest(pedido); });
}

void FCaratula::AcIsta_Validate(bool &cancel)
{
    if (!cancel)
        ui->AcNddtimmioe->SetFocus();
}

// InitForm also calls this directly in mode 1, so it must work without the user having touched the
// field. ValidaIsta gets the form as its CaratulaForm and can set captions, field uses and pages
// through it; the number, procedure and message it returns are dropped here.
void FCaratula::AcIsta_CheckValue(bool &rechazo)
{
    QString numero;
    QString procedimiento;
    QString mensaje;
    LeeArchivo::ValidaIsta(ui->AcIsta->text(), rechazo, this, Constantes::gIddtActual, numero,
                           procedimiento, nullptr, mensaje, QString());
    repaint();
}

void FCaratula::AcIsta_ListRequest(EntrelListRequest &pedido)
{
    QString fecha = Inicio::gDataBase->OperDate();
    QString organismo = ui->AcOrganismo->value().toText();
    if (organismo.isEmpty()) {
        CatAyuda::ArmaListaCatalogo(*ui->AcIsta, QStringLiteral("STA"), QStringLiteral("ISTA"),
                                    QStringLiteral("LSTA"), fecha, QStringLiteral("DSTAEFF"),
                                    QStringLiteral("DSTAFIN"), pedido, 800, 5700, 1, 0);
    } else {
        // The organism travels as a quoted text, bound by the list.
        organismo.replace(QLatin1Char('\''), QStringLiteral("''"));
        // The value goes in between quotes with inner quotes doubled: ab'c is passed as 'ab''c'.
        CatAyuda::ArmaListaCatalogoFiltro(
            *ui->AcIsta, QStringLiteral("STA"), QStringLiteral("ISTA"), QStringLiteral("LSTA"),
            fecha, QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), QStringLiteral("CSTAORG"),
            QStringLiteral("="), QLatin1Char('\'') + organismo + QLatin1Char('\''), pedido, 800,
            5700, 1, 0);
    }
}

// TInfo_GotFocus calls this too, when the page strip takes the focus and the code is not empty.
void FCaratula::AcCzcp_Validate(bool &cancel)
{
    limpiaValorComplementario();
    ui->AcCzcp->NewValidate(cancel);
}
