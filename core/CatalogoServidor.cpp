/*
 * Turns a service name into a host, instance and port, and turns field values into request text.
 * ObtieneServidor wraps BuscaServidor: it supplies the open database and the office's main host,
 * then reports a failure in a box or through pErrCode. BuscaServidor scans the SRV rows and asks
 * DireccionCentral for the address when a row carries the HostCentral marker. FormatoCampo stands
 * apart from the lookup and shares no state with it.
 */
#include "CatalogoServidor.h"

#include "CDataBase.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Recordset.h"
#include "Registry.h"
#include "StringTable.h"
#include "ZelError.h"

#include <QCoreApplication>

#include <limits>

namespace Catalogo {
namespace {

QString textOf(const Value &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toText();
}

// Also counts a zero-length text as empty, so FormatoCampo gives "0" for it in modes 2 to 6
// instead of trying to convert it. A text of blanks is not empty here and goes on to the
// conversion.
bool isEmptyValue(const Value &v)
{
    return v.isEmpty() || v.isNull() || (v.type() == Value::Type::Text && v.toText().isEmpty());
}

} // namespace

const QString HostCentral = QStringLiteral("(VELNA)");

QString DireccionCentral()
{
    // Trimmed before the test, so a setting holding only blanks falls through to the environment
    // variable.
    const QString setting =
        Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("VELNA")).trimmed();
    if (!setting.isEmpty())
        return setting;
    const QString fromEnvironment = qEnvironmentVariable("ZEL_VELNA").trimmed();
    return fromEnvironment.isEmpty() ? QStringLiteral("127.0.0.1:47800") : fromEnvironment;
}

bool BuscaServidor(CDataBase &db, const QString &pMainHost, const QString &pServicio,
                   QString &pHost, QString &pInstancia, QString &pPort)
{
    Recordset rs;
    if (db.GetRs(QStringLiteral("SELECT * FROM SRV WHERE MAINHOST = ?"), {pMainHost}, rs)) {
        // Writes all three out values together, so a later row replaces the earlier choice
        // completely and no port or instance of a fallback row survives beside another row's host.
        auto take = [&] {
            pInstancia = textOf(rs.value(QStringLiteral("instance")));
            if (pInstancia.isEmpty())
                pInstancia = QStringLiteral("PRUEBA");
            pPort = textOf(rs.value(QStringLiteral("port"))).trimmed();
            pHost = textOf(rs.value(QStringLiteral("srvhost"))).trimmed();
            if (pHost.compare(HostCentral, Qt::CaseInsensitive) == 0) {
                pHost = DireccionCentral();
                // The central address already has the form host:port, so the row's own port must
                // not be added to it.
                pPort.clear();
            }
        };
        // The service's own row ends the scan; a later fallback row replaces an earlier one.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const Value service = rs.value(QStringLiteral("service"));
            if (service.isNull() || service.isEmpty())
                continue;
            const QString name = service.toText();
            if (name == pServicio) {
                take();
                break;
            }
            if (name.toUpper() == u"DEFAULT")
                take();
        }
    }
    // The host alone decides: a chosen row with a blank host answers False even though the
    // instance was filled in.
    return !pHost.isEmpty();
}

bool ObtieneServidor(const QString &pServicio, QString &pHost, QString &pInstancia, QString &pPort,
                     QString &pErrCode)
{
    // Read once at the start, because pErrCode is both the caller's switch and the place where the
    // result code is written.
    const bool silent = !pErrCode.isEmpty();
    try {
        // Thrown inside the try so that a missing database is reported the same way as a failed
        // query.
        if (!Inicio::gDataBase)
            throw ZelError(91, QStringLiteral("No hay base de datos abierta"),
                           QStringLiteral("Catalogo.ObtieneServidor"));
        if (BuscaServidor(*Inicio::gDataBase, Constantes::gMainHost, pServicio, pHost, pInstancia,
                          pPort))
            return true;
    } catch (const std::exception &failure) {
        if (silent) {
            pErrCode = QStringLiteral("14");
        } else {
            const ZelError *e = dynamic_cast<const ZelError *>(&failure);
            Dialogs::message(
                QStringLiteral("Error: %1 (%2)")
                    .arg(e ? e->number() : ZelError::UnexpectedNumber)
                    .arg(e ? e->description() : QString::fromLocal8Bit(failure.what())),
                QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                Dialogs::Icon::Critical);
        }
        return false;
    }
    if (silent)
        pErrCode = QStringLiteral("14");
    else
        Dialogs::message(StringTable::text(14), StringTable::text(100), Dialogs::Icon::Critical);
    return false;
}

QString FormatoCampo(const Value &pCampo, int pModo)
{
    if (isEmptyValue(pCampo)) {
        if (pModo >= 2 && pModo <= 6)
            return QStringLiteral("0");
        return QString();
    }
    switch (pModo) {
    case 0:
        return pCampo.toText();
    case 1:
        return pCampo.toDateTime().date().toString(QStringLiteral("ddMMyyyy"));
    case 2: {
        const qint64 n = pCampo.toInt();
        // Checked on the 64-bit value: 2147483648 raises error 6 instead of being sent as a number
        // beyond 32 bits.
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
        return QString::number(n);
    }
    case 3:
    case 4:
    case 5:
    case 6: {
        // Indexed by mode minus 3, so mode 5 takes places[2] = 4 decimals and mode 6 takes
        // places[3] = 6, not 5.
        static constexpr int places[] = {2, 3, 4, 6};
        const int decimals = places[pModo - 3];
        return pCampo.toDecimal().rounded(decimals).toDotString(decimals);
    }
    default:
        return QString();
    }
}

} // namespace Catalogo
