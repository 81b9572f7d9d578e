#include "RegistryCounters.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

#include <limits>

namespace Registry {
namespace {

constexpr int LastNumber = 999999;

// The stored counter must read as a 32-bit whole number; anything else is a damaged row, never
// a number to hand out.
qint64 storedCounter(const Value &stored)
{
    const QString text = stored.toText().trimmed(); // a null raises "invalid use of Null"
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return value;
}

// A number handed out again after the counter wraps must not land on a certificate that still
// awaits registration under it: the draw moves on past the numbers KETI holds.
bool heldByCertificate(CDataBase &db, int number)
{
    Recordset rs;
    return db.GetRs(QStringLiteral("SELECT KIETI FROM KETI WHERE KIETI = ?"), {number}, rs);
}

int draw(CDataBase *database, const QString &counter, const QString &procedure,
         bool skipHeldCertificates = false)
{
    try {
        if (!database)
            throw ZelError(91, QStringLiteral("Variable de objeto o bloque With no establecida"),
                           QStringLiteral("Zel"));
        CDataBase &db = *database;
        Transaction transaction(db);
        db.lockTableExclusive(QStringLiteral("PRM"));
        Recordset rs;
        int next = 1;
        const auto advance = [](qint64 n) { return n + 1 > LastNumber ? 1 : int(n + 1); };
        const auto skipHeld = [&](int n) {
            for (int tries = 0; skipHeldCertificates && heldByCertificate(db, n); ++tries) {
                if (tries >= LastNumber)
                    throw ZelError(-9999, QStringLiteral("No quedan numeros de certificado "
                                                         "provisorio libres"),
                                   QStringLiteral("Zel"));
                n = advance(n);
            }
            return n;
        };
        if (db.GetRs(QStringLiteral("SELECT cprmparam, cprmval FROM PRM WHERE cprmparam = ?"),
                     {counter}, rs, CDataBase::Updatable)) {
            next = skipHeld(advance(storedCounter(rs.value(QStringLiteral("cprmval")))));
            rs.setValue(QStringLiteral("cprmval"), QString::number(next));
            rs.updateBatch();
            rs.close();
        } else {
            next = skipHeld(1);
            // A row that could not be created would hand out 1 again at the next draw.
            const int inserted =
                db.Execute(QStringLiteral("INSERT INTO PRM (CPRMPARAM, CPRMVAL) VALUES (?, ?)"),
                           {counter, QString::number(next)});
            if (inserted != 1)
                throw ZelError(CDataBase::ProviderFailureNumber,
                               QStringLiteral("No se pudo crear el contador %1").arg(counter));
        }
        transaction.commit();
        return next;
    } catch (const ZelError &e) {
        throw ZelError(e.number(), e.description(), procedure);
    } catch (const std::exception &e) {
        throw ZelError(ZelError::UnexpectedNumber, QString::fromLocal8Bit(e.what()), procedure);
    }
}

} // namespace

int RegGetNroInt()
{
    return draw(Inicio::gDataBase, QStringLiteral("NroInt"),
                QStringLiteral("Registry.RegGetNroInt"));
}

int RegGetNroCtc()
{
    return draw(Inicio::gDataBase, QStringLiteral("NroCtc"),
                QStringLiteral("Registry.RegGetNroCtc"), true);
}

int RegGetNroInt(CDataBase &db)
{
    return draw(&db, QStringLiteral("NroInt"), QStringLiteral("Registry.RegGetNroInt"));
}

int RegGetNroCtc(CDataBase &db)
{
    return draw(&db, QStringLiteral("NroCtc"), QStringLiteral("Registry.RegGetNroCtc"), true);
}

} // namespace Registry
