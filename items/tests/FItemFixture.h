#pragma once

#include "DbTest.h"
#include "FItem.h"
#include "Globals.h"

#include <QApplication>
#include <QMap>

// An open import declaration of subregime IC04 with its reference rows: PTR codes, the STA
// row and the motive (neither asking for certificates; tests change them with UPDATE), and a
// NOX row per item type given by the test. The item form is the
// default instance, released after each test.
class FItemFixture : public DbTest
{
protected:
    static inline const QString Id = QStringLiteral("04001IC04000001A");

    void SetUp() override;
    void TearDown() override;

    // The STA row of IC04 (CSTARCTC: certificates required; CSTAENT: an entry subregime).
    void subregimen(const QString &cstarctc, const QString &cstaent = QStringLiteral("S"));
    // The declaration's motive and whether it asks for certificates.
    void motivo(const QString &cmotctc);
    // A NOX row of IC04 for the item type, valid now, with the given letters by column.
    void nox(const QString &tipo, const QMap<QString, QString> &letras);
    // A PTR row: option aptr of type ctpt, its national code and description.
    void ptr(const char *ctpt, int aptr, const char *cptrnat, const char *lptrnat = "");
    // An item of the declaration.
    void item(const QString &nart, int nartext);

    // The default form, loaded, with an item type typed into its field.
    FItem &formConTipo(const QString &tipo);

    static QString tag(const FItem &form, const char *campo);
    static int typeUse(const FItem &form, const char *campo);
};
