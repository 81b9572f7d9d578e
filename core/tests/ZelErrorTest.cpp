/*
 * Shows how an error gathers a trail of procedure names as it passes through nested handlers.
 * rethrowWithSource appends a name from inside a catch block, and trapped does the same around a
 * callable, so the names read from the innermost outwards.
 */
#include "ZelError.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

void inner()
{
    try {
        throw ZelError(3021, QStringLiteral("No hay registro actual"), QStringLiteral("Provider"));
    } catch (...) {
        rethrowWithSource(QStringLiteral("CDataBase.GetRs"));
    }
}

void outer()
{
    trapped(QStringLiteral("Catalogo.ObtieneMensaje"), [] { inner(); });
}

TEST(ZelError, EachTrapAppendsItsNameAndKeepsNumberAndDescription)
{
    try {
        outer();
        FAIL() << "nothing raised";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 3021);
        EXPECT_EQ(e.description(), u"No hay registro actual");
        EXPECT_EQ(e.source(), u"Provider - CDataBase.GetRs - Catalogo.ObtieneMensaje");
    }
}

TEST(ZelError, ForeignExceptionsJoinTheChain)
{
    try {
        trapped(QStringLiteral("UtilFnc.Proc"), []() -> int { throw std::runtime_error("boom"); });
        FAIL() << "nothing raised";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), ZelError::UnexpectedNumber);
        EXPECT_EQ(e.description(), u"boom");
        // The std exception carries no source, so the chain starts with an empty part before the
        // separator.
        EXPECT_EQ(e.source(), u" - UtilFnc.Proc");
    }
}

TEST(ZelError, DomainErrorsUseTheirNumber)
{
    ZelError e = ZelError::domain(QStringLiteral("Falta el campo"));
    EXPECT_EQ(e.number(), -9999);
    // Without an exception, trapped hands back the callable's result.
    EXPECT_EQ(trapped(QStringLiteral("X.Y"), [] { return 5; }), 5);
}

} // namespace
