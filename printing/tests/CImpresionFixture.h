#pragma once

#include "CImpresion.h"
#include "CaratulaFixture.h"
#include "TextoLegible.h"

#include <QStringList>

#include <memory>

class CDataBase;

// The register of print files, "iddt|tipo|nombre|path|descri", ordered by path and name.
QStringList registroDeArchivos(CDataBase &db);
// The names of the files in a folder, sorted; none when it does not exist.
QStringList archivosEn(const QString &carpeta);

// The declaration of CaratulaFixture (office 001 "ADUANA CAPITAL", subregime IC04,
// number 24001IC04000123X, operation date 15/03/2024) ready to be printed by installation
// "ZEL-A", with the output folder "salida/" of the test's folder as the setting "ZelOut".
// Each test adds the items and complementary rows it is about.
class CImpresionTest : public CaratulaFixture
{
protected:
    static inline const QString Instalacion = QStringLiteral("ZEL-A");

    void SetUp() override;
    void TearDown() override;

    // An item; with sub-items, two of them.
    void item(const char *nart, bool conSubitems = false);
    // So many third parties of the declaration (four lines each on the complementary sheet).
    void terceros(int cantidad);
    // A print run for a provisional print, as the print dialog prepares it.
    std::unique_ptr<CImpresion> nuevaCorrida();

    // The fields the run itself stores on every sheet, "sheet/type/field=value", in sheet and
    // field order.
    QStringList encabezados(const ImpCorrida &corrida);
    // The run's fields of one sheet, "cN=value", in field-number order.
    QStringList campos(const ImpCorrida &corrida, int hoja);
    // Each sheet of the image once, "sheet/type".
    QStringList hojas(const ImpCorrida &corrida);
    // Every row of the installation's image, of whatever run.
    int filasDe(const QString &instalacion);
    QStringList registro() { return registroDeArchivos(db()); }
    QStringList archivos() const { return archivosEn(carpeta()); }

    QString carpeta() const { return tempPath(QStringLiteral("salida")) + u'/'; }
};
