// The reference look-ups of intervening agencies: agency codes (ORG) and the description
// labels of a subregime (RSR).
#include "DbTest.h"
#include "TercerorsOrg.h"

#include <QDate>

namespace {

// Fills ORG and RSR with a few rows chosen around one operation date, so that the look-ups can be
// tested at the edges of a label's validity.
class TercerorsOrgConsultasTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // This is the date a look-up falls back on when it is given an empty one, so the case with
        // "" below depends on it.
        db().setOperDate(QStringLiteral("15/05/2025"));
        db().Execute(QStringLiteral("INSERT INTO ORG (CAGE, LAGE) VALUES ('SEN1', 'Sanidad'), "
                                    "('ORGX', NULL)"));
        // MARCA starts on 15/05/2025, the same day VIEJO ends, so a single day tests both edges:
        // on the 15th only MARCA is valid and on the 14th only VIEJO. MODELO belongs to another
        // subregime.
        const struct
        {
            const char *ista;
            const char *rotulo;
            QDate desde;
            QDate hasta;
            const char *descripcion;
        } rsr[] = {
            {"IC04", "MARCA", QDate(2025, 5, 15), QDate(2026, 1, 1), "Marca comercial"},
            {"IC04", "VIEJO", QDate(2020, 1, 1), QDate(2025, 5, 15), "Rótulo vencido"},
            {"EC01", "MODELO", QDate(2020, 1, 1), QDate(2030, 1, 1), "Modelo"},
        };
        for (const auto &r : rsr)
            db().Execute(QStringLiteral("INSERT INTO RSR (ISTA, CRSRROT, DRSREFF, DRSRFIN, "
                                        "CRSRDROT) VALUES (?, ?, ?, ?, ?)"),
                         {QString::fromLatin1(r.ista), QString::fromLatin1(r.rotulo),
                          Value(r.desde), Value(r.hasta), QString::fromUtf8(r.descripcion)});
    }
};
ZEL_DB_TEST_SUITE(TercerorsOrgConsultasTest);

TEST_P(TercerorsOrgConsultasTest, AgencyCodes)
{
    if (IsSkipped())
        return;
    // A code that is not found must leave the caller's name untouched, hence "sin tocar" in those
    // rows. The code with quotes has to be compared as plain text and so match no agency.
    const struct
    {
        const char *codigo;
        bool existe;
        const char *nombre;
    } casos[] = {
        {"SEN1", true, "Sanidad"},
        {"ORGX", true, ""},           // a Null name reads as empty
        {"NADA", false, "sin tocar"},
        {"S' OR '1'='1", false, "sin tocar"},
    };
    for (const auto &c : casos) {
        // Set again for each case, so that a name from the previous one cannot pass for an
        // untouched value.
        QString nombre = QStringLiteral("sin tocar");
        EXPECT_EQ(TercerorsOrg::ValidaOrganismo(QString::fromLatin1(c.codigo), nombre), c.existe)
            << c.codigo;
        EXPECT_EQ(nombre, QString::fromUtf8(c.nombre)) << c.codigo;
    }
}

// A label is valid from its first day inclusive to its last day exclusive.
TEST_P(TercerorsOrgConsultasTest, LabelsOfASubregimeAtADate)
{
    if (IsSkipped())
        return;
    // Dates are accepted as 15/05/2025 and also as 20250514, and an empty one means the operation
    // date. VIEJO, whose last day is the 15th, is found on the 14th and no longer on the 15th.
    const struct
    {
        const char *ista;
        const char *fecha;
        const char *rotulo;
        const char *descripcion; // nullptr: not found
    } casos[] = {
        {"IC04", "15/05/2025", "MARCA", "Marca comercial"},
        {"IC04", "14/05/2025", "MARCA", nullptr},
        {"IC04", "15/05/2025", "VIEJO", nullptr},
        {"IC04", "14/05/2025", "VIEJO", "Rótulo vencido"},
        {"IC04", "", "MARCA", "Marca comercial"}, // the operation date
        {"IC04", "20250514", "VIEJO", "Rótulo vencido"},
        {"EC01", "15/05/2025", "MARCA", nullptr}, // another subregime's
    };
    for (const auto &c : casos) {
        QString descripcion = QStringLiteral("sin tocar");
        EXPECT_EQ(TercerorsOrg::ValidaRotulo(QString::fromLatin1(c.ista),
                                             QString::fromLatin1(c.fecha),
                                             QString::fromLatin1(c.rotulo), descripcion),
                  c.descripcion != nullptr)
            << c.ista << " " << c.fecha << " " << c.rotulo;
        // Unlike ValidaOrganismo, this look-up empties the text when it finds nothing, so "sin
        // tocar" must not survive in any case.
        EXPECT_EQ(descripcion, c.descripcion ? QString::fromUtf8(c.descripcion) : QString())
            << c.ista << " " << c.fecha << " " << c.rotulo;
    }
}

} // namespace
