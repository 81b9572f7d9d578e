#pragma once

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

// The program's own migrations ("NNNN-what.sql"), in the order they apply.
inline QStringList migrationFiles()
{
    static const QRegularExpression numbered(QStringLiteral("^\\d{4}-.+\\.sql$"));
    return QDir(QStringLiteral(":/zel/migrations"))
        .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)
        .filter(numbered);
}

// The schema version a migration file brings the database to.
inline int migrationVersion(const QString &file)
{
    return file.left(4).toInt();
}
