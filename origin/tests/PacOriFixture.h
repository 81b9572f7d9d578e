#pragma once

#include "PacOriDb.h"
#include "ValidaFixture.h"

// The open declaration 26001EC01000001@ at the operation date 15/03/2026, with its mark lists:
// - CCMLST: FAC (ordinal 1), CO (2); MRCCCM: DEXFA asks for FAC, DEXCO for CO.
// - MRCMER: CCPACAP (PAC, AP), CCPACEZ (PAC, EZ), CCROMIZ (ROM, IZ), CCROMCO (ROM, CO),
//   CCPACEE (PAC, EE), CCROMRC (ROM, RC).
// - PAYMRC: 225 URUGUAY; FORMRC: none.
// Items 0001 (country 225, unit 07, 2000 units), 0002 (country 200, unit 01, 10 units) and
// 0003 (country 200, unit 07, no quantity); marks as each test sets them.
class PacOriFixture : public ValidaFixture
{
protected:
    static const QString Iddt;

    void SetUp() override;

    void marca(const char *nart, const char *marca, const Value &valor);
    void formato(const char *pais, const char *mascara, const char *objeto, const char *origen);
    // Rows of a table as "NART|col|col...", in the order the store wrote them.
    QStringList ccm();
    QStringList dcm();
    QStringList mmc();

    static PacOriDb::Filas filas(std::initializer_list<const char *> textos);
};
