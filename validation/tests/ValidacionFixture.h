#pragma once

#include "DbTest.h"

#include <QString>

#include <array>
#include <initializer_list>

// A declaration of subregime IC04 (which needs gross-income data) open, with the reference rows
// of DeclaracionesDatos ("V" valid, "X" invalid) and the run's work files in the test's folder.
class ValidacionFixture : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Document moments P (first) and L (second); FACT of the first, CI2 of the second, VIEJO
    // no longer valid at the operation date.
    static void cargaDocumentos(CDataBase &db);
    // The documents file takes the documents a budget of the item asks for: {code, tariff
    // answer, proposed reference}.
    static void guardaDocumentos(const char *nart,
                                 std::initializer_list<std::array<const char *, 3>> docs);

protected:
    static inline const QString Id = QStringLiteral("24001IC04000001A");
};
