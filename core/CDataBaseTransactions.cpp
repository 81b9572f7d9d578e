// Transactions: the outermost level begins and commits, an inner one is a savepoint; and the
// scoped Transaction that rolls back unless committed.
#include "CDataBase.h"

#include "CDataBasePrivate.h"
#include "DbDialect.h"

namespace {
QString levelSavepoint(int depth)
{
    return QStringLiteral("zel_level_%1").arg(depth);
}
} // namespace

void CDataBase::BeginTrans()
{
    trapped(QStringLiteral("CDataBase.gDB.BeginTrans"), [&] {
        aseguraConexion();
        Query::control(*this, m_transactionDepth == 0 ? m_dialect->beginSql()
                                                      : QStringLiteral("SAVEPOINT ") +
                                                            levelSavepoint(m_transactionDepth));
        ++m_transactionDepth;
    });
}

void CDataBase::CommitTrans()
{
    trapped(QStringLiteral("CDataBase.gDB.CommitTrans"), [&] {
        if (m_transactionDepth == 0)
            throw ZelError(3034, QStringLiteral("No hay ninguna transacción activa."),
                           QStringLiteral("Zel"));
        Query::control(*this, m_transactionDepth == 1 ? QStringLiteral("COMMIT")
                                                      : QStringLiteral("RELEASE SAVEPOINT ") +
                                                            levelSavepoint(m_transactionDepth - 1));
        --m_transactionDepth;
    });
}

void CDataBase::RollBackTrans()
{
    trapped(QStringLiteral("CDataBase.gDB.RollBackTrans"), [&] {
        if (m_transactionDepth == 0)
            throw ZelError(3034, QStringLiteral("No hay ninguna transacción activa."),
                           QStringLiteral("Zel"));
        // A server that went away undid the whole transaction with its session: each level
        // only closes its own.
        if (conexionCaida()) {
            --m_transactionDepth;
            return;
        }
        if (m_transactionDepth == 1) {
            m_transactionDepth = 0;
            Query::control(*this, QStringLiteral("ROLLBACK"));
            return;
        }
        const QString savepoint = levelSavepoint(--m_transactionDepth);
        Query::control(*this, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        Query::control(*this, QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    });
}

Transaction::Transaction(CDataBase &db) : m_db(db)
{
    m_db.BeginTrans();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_db.RollBackTrans();
    } catch (...) {
        // The connection is gone; there is nothing left to undo.
    }
}

void Transaction::commit()
{
    m_db.CommitTrans();
    m_done = true;
}
