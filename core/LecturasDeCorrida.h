#pragma once

#include <QtGlobal>

class CDataBase;

// While one lives, the validity look-ups of reference rows (CDataBase::ValidaRef and
// ValidaRefCompuestos) read each row once: a run over every item of a declaration asks the
// same few rows for each item. A write to a table read this way, or a change of the schema,
// forgets what was kept; so does the end of the last such scope on that database.
class LecturasDeCorrida
{
public:
    explicit LecturasDeCorrida(CDataBase &db);
    ~LecturasDeCorrida();
    LecturasDeCorrida(const LecturasDeCorrida &) = delete;
    LecturasDeCorrida &operator=(const LecturasDeCorrida &) = delete;

    // The run that keeps reference rows of db now, by a number no other run had in this
    // process; 0 when none does. What a run asks of the central system can be kept by it.
    static quint64 corrida(const CDataBase &db);

private:
    CDataBase &m_db;
};
