#pragma once

#include "Value.h"

#include <QString>

#include <memory>

class Recordset;

// The criteria of Recordset::setFilter and find, in the ADO form the program writes:
//   CTPT = 'TABON' AND (APTR > 1 OR APTR = NULL)
//   LDOC LIKE 'FACT*'    CDDTETA <> 'A'    DDDTOFI >= #15/03/2024#
// Text comparisons ignore case; LIKE takes * or % for any run and _ or ? for one character;
// "= NULL" and "<> NULL" test for null; #dd/mm/yyyy# and #yyyy-mm-dd# are dates.
class RecordsetFilter
{
public:
    // Raises a ZelError (3001, invalid argument) for criteria it cannot read.
    static std::shared_ptr<RecordsetFilter> parse(const QString &criteria, const Recordset &rs);
    virtual ~RecordsetFilter() = default;
    virtual bool matches(const Recordset &rs, int row) const = 0;

protected:
    static Value cell(const Recordset &rs, int row, int column);
};
