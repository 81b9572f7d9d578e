// The main window's on-line queries.
#include "FMain.h"

#include "frmConGtias.h"
#include "frmConPosAra.h"
#include "frmConCodProd.h"
#include "frmConCupos.h"
#include "frmConTerOrg.h"
#include "frmConsResCupos.h"
#include "frmCruceExpo.h"
#include "frmDecOfic.h"
#include "frmMsgs.h"
#include "frmSubCuenta.h"

// Opens the on-line queries, nearly all as local forms parented to this window, so every opening
// starts from a new object and nothing is kept after the command returns. Some forms are started
// through InitForm and others directly with exec. The officialized-declaration query works instead
// on an instance obtained from Carga.
void FMain::MnuNomenclador_Click()
{
    frmConPosAra consulta(this);
    consulta.InitForm();
}

void FMain::MnuGarantias_Click()
{
    frmConGtias consulta(this);
    consulta.InitForm();
}

void FMain::MnuSubcuenta_Click()
{
    frmSubCuenta consulta(this);
    consulta.InitForm(QStringLiteral("MENU"), QString(), nullptr, true);
}

void FMain::mnuIntPrev_Click()
{
    frmConTerOrg consulta(this);
    consulta.InitForm();
}

void FMain::mnuConsCruceExp_Click()
{
    frmCruceExpo consulta(this);
    consulta.exec();
}

void FMain::mnuConsCupos_Click()
{
    frmConCupos consulta(this);
    consulta.InitForm();
}

void FMain::mnuResCup_Click()
{
    frmConsResCupos consulta(this);
    consulta.InitForm();
}

void FMain::mnuMsgs_Click()
{
    frmMsgs mensajes(this);
    mensajes.InitForm(this, false);
}

void FMain::mnuCodProd_Click()
{
    frmConCodProd consulta(this);
    consulta.InitForm();
}

void FMain::MnuDecOfic_Click()
{
    // This form is not a local object, so it has to be released explicitly with Descarga. The
    // declaration picked is not read here, unlike in the transfer command.
    frmDecOfic::Carga().InitForm();
    frmDecOfic::Descarga();
}
