/*
 * Carries an error with its number, description and growing source chain, and adds a procedure to
 * that chain at each trap. The readable message is built from these parts on demand and cached.
 */
#include "ZelError.h"

ZelError::ZelError(int number, QString description, QString source)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source))
{
}

ZelError ZelError::domain(const QString &description, const QString &source)
{
    return ZelError(DomainNumber, description, source);
}

void ZelError::appendSource(const QString &procedure)
{
    m_source += QStringLiteral(" - ") + procedure;
    // Drops the cached message, which still shows the shorter chain.
    m_what.clear();
}

const char *ZelError::what() const noexcept
{
    if (m_what.isEmpty())
        m_what = QStringLiteral("[%1] %2 (%3)").arg(m_number).arg(m_description, m_source).toUtf8();
    return m_what.constData();
}

void rethrowWithSource(const QString &procedure)
{
    try {
        // Raises the pending exception again just to sort it by type; one not derived from
        // std::exception matches neither handler and passes on unchanged.
        throw;
    } catch (ZelError &e) {
        e.appendSource(procedure);
        throw;
    } catch (const std::exception &e) {
        ZelError converted(ZelError::UnexpectedNumber, QString::fromLocal8Bit(e.what()));
        converted.appendSource(procedure);
        throw converted;
    }
}
