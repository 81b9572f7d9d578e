// The main window's certificate commands and the transfer to the centralizer.
#include "FMain.h"

#include "FConCtc.h"
#include "FTrfDec.h"
#include "frmCtc.h"
#include "frmDecOfic.h"

namespace {

// Opens the certificate dialogs and the transfer form, each as a local object that is destroyed
// when its command returns. The entry, change and deletion commands share one form and differ in
// the mode number they pass: 0, 1 or 2.
void abreCertificado(int modo, FMain *ventana)
{
    frmCtc certificado(ventana);
    certificado.InitForm(modo);
}

} // namespace

void FMain::MnuConCtc_Click()
{
    FConCtc consulta(this);
    consulta.InitForm();
}

void FMain::MnuIngCtc_Click()
{
    abreCertificado(0, this);
}

void FMain::MnuModCtc_Click()
{
    abreCertificado(1, this);
}

void FMain::MnuSupCtc_Click()
{
    abreCertificado(2, this);
}

void FMain::mnuTrans_Click()
{
    // The transfer form gets its declaration picker as a callback. The chosen text is copied
    // before Descarga, so the result does not depend on the picker staying loaded.
    FTrfDec transferencia(this, [](QWidget *) {
        frmDecOfic &picker = frmDecOfic::Carga();
        picker.InitForm();
        const QString elegida = picker.gDeclaracion;
        frmDecOfic::Descarga();
        return elegida;
    });
    transferencia.InitForm();
}
