// Verified FOB total, transit deadline and item certificate.
#include "BCompartido.h"

#include "CCtc.h"
#include "CDataBase.h"
#include "CalculaCotiz.h"
#include "CatalogoMensajes.h"
#include "ChequeosDb.h"
#include "Dialogs.h"
#include "Globals.h"
#include "ZelError.h"

#include <limits>

namespace BCompartido {
namespace {

void cajaSinCotizacion()
{
    Dialogs::message(Catalogo::ObtieneMensaje(15), Catalogo::ObtieneMensaje(30),
                     Dialogs::Icon::Critical);
}

} // namespace

bool TotalFobVerificado(const QString &pIddt, Decimal &pTotal)
{
    try {
        // No value here means a quotation was missing, which differs from a sum of zero; pTotal is
        // then left untouched.
        const auto suma = ChequeosDb::SumaFobVerificado(pIddt, Constantes::gSi);
        if (!suma) {
            cajaSinCotizacion();
            return false;
        }
        pTotal = Decimal(0);
        // A sum of zero needs no conversion, so it succeeds even on a day without a quotation.
        if (*suma > Decimal(0)) {
            if (!CalculaCotiz::DolarALocal(*suma, pTotal, ChequeosDb::baseDatos().OperDate(),
                                           QString())) {
                cajaSinCotizacion();
                return false;
            }
        }
        return true;
    } catch (const std::exception &failure) {
        const auto *e = dynamic_cast<const ZelError *>(&failure);
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(e ? e->number() : ZelError::UnexpectedNumber)
                             .arg(e ? e->description() : QString::fromLocal8Bit(failure.what())),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical);
        return false;
    }
}

qint16 PlazoTransito(const QString &pDestino, QString &pErrText)
{
    const auto plazo = ChequeosDb::PlazoTransito(Constantes::gAduana, pDestino);
    if (plazo) {
        // Halves go to the even neighbour: 2.5 days give 2 and 3.5 give 4. The range is tested
        // after rounding, so 32767.5 becomes 32768 and raises error 6 instead of wrapping in the
        // cast.
        const Decimal dias = plazo->roundedEven(0);
        if (dias > Decimal(std::numeric_limits<qint16>::max()) ||
            dias < Decimal(std::numeric_limits<qint16>::min()))
            throw ZelError(6, QStringLiteral("Desbordamiento"),
                           QStringLiteral("BCompartido.PlazoTransito"));
        return qint16(dias.toLongLong());
    }
    // A blank pErrText shows the message; otherwise only its number is handed back as text. Both
    // ways return -1.
    if (pErrText.trimmed().isEmpty())
        Catalogo::MuestraError(2222);
    else
        pErrText = QStringLiteral("2222");
    return -1;
}

QString GetICtc(const QString &pIddt, const QString &pNart, std::shared_ptr<CCtc> &pCtc)
{
    // The new object is assigned before the lookup, so the caller never keeps the previous item's
    // certificate, even if the lookup throws. With no certificate found, the result is the ICTC of
    // a fresh CCtc.
    pCtc = std::make_shared<CCtc>();
    return trapped(QStringLiteral("BCompartido.GetICtc"), [&] {
        if (const auto certificado = ChequeosDb::CertificadoDeItem(pIddt, pNart)) {
            pCtc->ICTC = certificado->ictc;
            pCtc->Version = certificado->version;
        }
        return pCtc->ICTC;
    });
}

} // namespace BCompartido
