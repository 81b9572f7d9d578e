// The main window's origin-certification command.
#include "FMain.h"

#include "CDataBase.h"
#include "FPacOri.h"
#include "Globals.h"
#include "MenuFncPacOri.h"
#include "Recordset.h"

// Prepares the origin certification of the open declaration and opens its form when it applies.
// GrabarMMC runs before the MRK marks are queried. Each GetRs that returns false, for the PAC or
// ROM marks with value 1 and then for the MRCCCM marks, deletes the declaration's rows from DCM or
// CCM respectively. CorrespondePacOri is asked only after that clean-up, and gPacOri is set to "N"
// before the form starts.
void FMain::MnuCerPACORI_Click()
{
    // No handler of its own: an error reaches the menu's, as for every other command.
    CDataBase &db = *Inicio::gDataBase;
    const QString &iddt = Constantes::gIddtActual;
    MenuFnc::GrabarMMC();
    Recordset rs;
    if (!db.GetRs(QStringLiteral("SELECT * FROM MRK, PTR WHERE MRK.IDDT = ? "
                                 "AND PTR.LPTRNATOBJ IN ('PAC', 'ROM') "
                                 "AND MRK.MARCA = PTR.LPTRNAT AND PTR.CTPT = 'MRCMER' "
                                 "AND MRK.VALOR = 1"),
                  {iddt}, rs))
        db.ExecuteSQL(QStringLiteral("DELETE FROM DCM WHERE IDDT = ?"), {iddt});
    if (!db.GetRs(QStringLiteral("SELECT * FROM MRK, PTR WHERE MRK.IDDT = ? "
                                 "AND MRK.MARCA = PTR.CPTRNAT AND PTR.CTPT = 'MRCCCM'"),
                  {iddt}, rs))
        db.ExecuteSQL(QStringLiteral("DELETE FROM CCM WHERE IDDT = ?"), {iddt});
    if (MenuFnc::CorrespondePacOri()) {
        Constantes::gPacOri = QStringLiteral("N");
        FPacOri pacOri(this);
        pacOri.InitForm();
    }
}
