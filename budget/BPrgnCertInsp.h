#pragma once

#include "BPresGralDb.h"

namespace BPrgn {

// The certificate list of the general budget as stored for the declaration: the header-level
// DVD rows of the CODDOC option 4 codes (marked "0") and option 6 codes (marked "1").
QList<BPresGralDb::CertInsp> CargaCertInsp(const QString &pIddt);

} // namespace BPrgn
