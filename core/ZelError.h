#pragma once

#include <QString>

#include <exception>

// The one error type of the program: a number, a description and the chain of
// procedures it travelled through (" - Module.Proc" appended by each trap).
class ZelError : public std::exception
{
public:
    // Errors raised for a rule of the domain carry this number.
    static constexpr int DomainNumber = -9999;
    // Number given to failures that arrive as plain std::exception.
    static constexpr int UnexpectedNumber = -2147467259; // 0x80004005, "unspecified failure"

    ZelError(int number, QString description, QString source = QString());

    static ZelError domain(const QString &description, const QString &source = QString());

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }

    // Appends " - " + procedure to the source, as every trapping procedure does.
    void appendSource(const QString &procedure);

    const char *what() const noexcept override;

private:
    int m_number;
    QString m_description;
    QString m_source;
    mutable QByteArray m_what;
};

// For use inside a catch block only: appends " - procedure" to the pending error's source
// and raises it again; a foreign exception becomes a ZelError first.
[[noreturn]] void rethrowWithSource(const QString &procedure);

// Runs body; any failure leaves with " - procedure" appended to its source.
template <typename Body>
auto trapped(const QString &procedure, Body &&body) -> decltype(body())
{
    try {
        return body();
    } catch (...) {
        rethrowWithSource(procedure);
    }
}
