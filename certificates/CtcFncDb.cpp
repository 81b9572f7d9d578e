// The certificate check of the declaration's motive.
#include "CtcFnc.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace CtcFnc {

// Joins the declaration to its motive and compares the motive's code with gSi. When GetRs gives no
// row set the answer is false, the same as for a motive that asks for no certificates.
bool VerifIngCtc(const QString &pIddt, QString &pMensaje)
{
    Q_UNUSED(pMensaje);
    return trapped(QStringLiteral("CtcFnc.VerifIngCtc"), [&] {
        if (!Inicio::gDataBase)
            throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                           QStringLiteral("Zel"));
        CDataBase &db = *Inicio::gDataBase;
        QString fecha = db.OperDate();
        const QString d = db.DBDate(fecha);
        Recordset rs;
        // The validity period is half open: a motive row ending on the operation date no longer
        // counts, one starting that day does. The date goes into the text twice through %1, while
        // the identifier is bound.
        if (!db.GetRs(QStringLiteral("SELECT MOT.CMOTCTC FROM MOT INNER JOIN DDT ON "
                                     "MOT.CMOTMOT = DDT.CDDTMOT WHERE MOT.DMOTEFF <= %1 AND "
                                     "MOT.DMOTFIN > %1 AND DDT.IDDT = ?")
                          .arg(d),
                      {pIddt}, rs))
            return false;
        return UtilFnc::LeeCampoTexto(rs.value(0)) == Constantes::gSi;
    });
}

} // namespace CtcFnc
