// Stored procedures: the data layer's C++ functions by name, called over the one shared
// parameter list.
#include "CDataBase.h"

#include "CDataBasePrivate.h"

#include <map>

namespace {

std::map<QString, CDataBase::Procedure> &procedures()
{
    // Built on the first call, so a procedure registered while another file's statics are
    // initialised already finds the map.
    static std::map<QString, CDataBase::Procedure> registry;
    return registry;
}

} // namespace

void CDataBase::registerProcedure(const QString &name, Procedure procedure)
{
    // Lower-cased here and in callProcedure, so look-ups ignore case; registering a name again
    // replaces the earlier function.
    procedures()[name.toLower()] = std::move(procedure);
}

void CDataBase::AddParamSP(const QString &pName, int pType, int pDirection, int pSize,
                           const Value &pValue)
{
    // Values add up in call order, and callProcedure does not empty the list: without ClearParamSP
    // in between, the next call gets these too.
    m_params.append(SpParam{pName, pType, pDirection, pSize, pValue});
}

void CDataBase::ClearParamSP()
{
    m_params.clear();
}

bool CDataBase::ExecSP(const QString &pSP)
{
    trapped(QStringLiteral("CDataBase.ExecSP"), [&] { (void)callProcedure(pSP); });
    return true;
}

Recordset CDataBase::ExecSPRs(const QString &pSP)
{
    return trapped(QStringLiteral("CDataBase.ExecSPRs"), [&] { return callProcedure(pSP); });
}

Recordset CDataBase::callProcedure(const QString &pSP)
{
    {
        aseguraConexion();
        const auto it = procedures().find(pSP.toLower());
        if (it == procedures().end())
            throw ZelError(ProviderFailureNumber,
                           QStringLiteral("No se encontró el procedimiento almacenado '%1'.").arg(pSP),
                           isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
        QList<Value> inputs;
        for (const SpParam &p : std::as_const(m_params)) {
            // Only values go on, by position, without name, type or size: entries with directions
            // 4, 1, 1 reach the procedure as inputs 0 and 1.
            if (p.direction != 4)
                inputs.append(p.value);
        }
        return it->second(*this, inputs);
    }
}
