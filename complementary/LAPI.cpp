// The conversion into a definitive declaration: new number, re-keying, clean-up.
#include "LAPI.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "LAPIDb.h"
#include "PasajeIC05Db.h"
#include "Recordset.h"
#include "RegistryCounters.h"
#include "ZelError.h"

namespace LAPI {

namespace {

// Message numbers for Catalogo::MuestraError: no counter could be drawn, the regime has no valid
// GEN row, the origin has no local header.
constexpr int SinNumero = 490;
constexpr int SinIndicadores = 492;
constexpr int NoEncontrada = 1103;

CDataBase &dbLapi()
{
    return Inicio::baseDeDatos();
}

void muestraErrorLapi(const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical);
}

} // namespace

// pNuevo is filled before the conversion is known to work, so its content counts only when the
// result is true. viejo and nuevoPropio record how far the run got, and the clean-up after an
// error depends on them.
bool ConvierteDeclaracion(const QString &pOrigen, const QString &pRegimen, QString &pNuevo,
                          bool pConCancelaciones)
{
    QString viejo;
    bool nuevoPropio = false;
    try {
        const qint32 contador = Registry::RegGetNroInt();
        if (contador == 0) {
            Catalogo::MuestraError(SinNumero);
            return false;
        }
        // The operation date is dd/mm/yyyy, so mid(8, 2) takes the last two digits of the year:
        // 15/03/2024 gives 24.
        pNuevo = Catalogo::ArmaIddtext(dbLapi().OperDate().mid(8, 2), Constantes::gAduana, pRegimen,
                                       contador, QStringLiteral("@"));
        // Another declaration under that identifier (the counter went round) is never
        // touched: the download goes and nothing is converted.
        if (PasajeIC05Db::Existe(pNuevo)) {
            Dialogs::message(QStringLiteral("Ya existe la declaración %1: la declaración %2 no se "
                                            "convirtió.")
                                 .arg(pNuevo, pOrigen),
                             QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical);
            Catalogo::BorraDetallado(pOrigen, QString());
            return false;
        }
        // Set only after Existe found nothing: an error raised earlier must not make the catch
        // block delete another declaration's rows under pNuevo.
        nuevoPropio = true;
        // viejo stays empty when the origin has no local header, and then nothing is deleted. When
        // the GEN row is missing it is already filled, so the download goes.
        if (!ConviertoGral(pOrigen, pRegimen, contador, pNuevo, viejo, pConCancelaciones)) {
            // A download that cannot be converted would only stand in the way of the next one.
            if (!viejo.isEmpty())
                Catalogo::BorraDetallado(pOrigen, viejo);
            return false;
        }
        // ReKey has moved the main rows off viejo by now; this clears what the download still
        // holds under its old identifiers.
        Catalogo::BorraDetallado(pOrigen, viejo);
        return true;
    } catch (const std::exception &e) {
        muestraErrorLapi(e);
        Catalogo::BorraDetallado(pOrigen, viejo);
        if (nuevoPropio)
            Catalogo::BorraDetallado(pNuevo, QString());
        return false;
    }
}

bool ConviertoGral(const QString &pOrigen, const QString &pRegimen, qint32 pContador,
                   const QString &pNuevo, QString &pViejo, bool pConCancelaciones)
{
    try {
        // Read straight into the caller's variable, so that a later false or exception still tells
        // ConvierteDeclaracion which rows to delete.
        pViejo = LAPIDb::IddtDeIddtext(pOrigen);
        if (pViejo.isEmpty()) {
            Catalogo::MuestraError(NoEncontrada);
            return false;
        }
        QString fecha = dbLapi().OperDate();
        Recordset gen;
        if (!dbLapi().ValidaRef(QStringLiteral("GEN"), QStringLiteral("ISTA"), pRegimen, fecha,
                            QStringLiteral("DGENEFF"), QStringLiteral("DGENFIN"), gen)) {
            Catalogo::MuestraError(SinIndicadores);
            return false;
        }
        const Value cddtprd = gen.value(QStringLiteral("CDDTPRD"));
        // The header update needs this code, so a null is raised as error 94 before the
        // transaction opens and before a row is touched.
        if (cddtprd.isNull())
            throw ZelError(94, QStringLiteral("Uso no válido de Null"));
        const LAPIDb::Cabecera cabecera{pRegimen,      dbLapi().OperDate().mid(8, 2),
                                        Constantes::gAduana, pContador,
                                        Inicio::gCuit, dbLapi().OperDate(),
                                        cddtprd.toText()};
        // All or nothing: a statement that fails leaves the download as it came.
        Transaction conversion(dbLapi());
        LAPIDb::ReKey(pNuevo, pViejo, pOrigen, cabecera);
        // Must follow ReKey: the lines are selected from items already stored under pNuevo.
        if (pConCancelaciones)
            LAPIDb::AgregaCancelaciones(pNuevo, pOrigen);
        conversion.commit();
        return true;
    } catch (...) {
        rethrowWithSource(QStringLiteral("LAPI.ConviertoGral"));
    }
}

} // namespace LAPI
