#pragma once

#include <QString>

// What a record-set file reads as, for comparing two readings: every field, every row with its
// status and typed values, then what is left once the pending changes are cancelled; or the
// error raised. Shared by the record-set tests and the file reader's fuzz driver.
QString LecturaRecordset(const QString &path);
