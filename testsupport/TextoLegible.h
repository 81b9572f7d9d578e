#pragma once

#include <QString>

#include <ostream>

// Texts shown as texts in a test's failures, not as bytes; line breaks visible.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"'
        << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("<CRLF>")).toStdString()
        << '"';
}
