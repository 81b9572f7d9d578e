#pragma once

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

private:
    CDataBase &m_db;
};
