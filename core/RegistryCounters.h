#pragma once

class CDataBase;

// The counters of table PRM. Each draw runs in a transaction under the exclusive lock of PRM,
// so that workstations sharing a database never receive the same number.
namespace Registry {

// The next provisional declaration number (row "NroInt"), 1 to 999999; after 999999 comes 1.
int RegGetNroInt();
// The next product-certificate number (row "NroCtc"), 1 to 999999; after 999999 comes 1, and a
// number that a certificate awaiting registration (KETI) still holds is passed over.
int RegGetNroCtc();

// The same on a given database object (the ones above use Inicio::gDataBase).
int RegGetNroInt(CDataBase &db);
int RegGetNroCtc(CDataBase &db);

} // namespace Registry
