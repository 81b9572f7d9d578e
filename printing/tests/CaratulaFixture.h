#pragma once

#include "CaratulaFormato.h"
#include "DbTest.h"
#include "Recordset.h"
#include "SimFixture.h"

#include <QList>
#include <QString>

#include <memory>
#include <ostream>

// A printed field as a loader appended it.
struct CampoImpreso
{
    int posicion;
    QString nombre;
    QString valor;
    friend bool operator==(const CampoImpreso &, const CampoImpreso &) = default;
};
void PrintTo(const CampoImpreso &c, std::ostream *os);

// A fresh database on either back end holding velna-sim's reference tables as its download
// brings them, with services routed to that velna-sim, signed in at office 001 on the
// operation date 15/03/2024. The declaration of a test is its own: stored by
// guardaDeclaracion, with every header column the sheet prints.
class CaratulaFixture : public DbTest
{
protected:
    static inline const QString Iddt = QStringLiteral("24001IC04000123@");
    static inline const QString Iddtext = QStringLiteral("24001IC04000123X");

    void SetUp() override;
    void TearDown() override;

    // The declaration of the tests: header (DDT, TPR), packages (BUL), budget (LGP, LPP,
    // LIQ), complementary data (CPL) and documents (DVD). Tests change single columns after.
    void guardaDeclaracion();
    // The DDT row as the print run opens it.
    Recordset ddt();
    void ejecuta(const QString &sql, const QList<Value> &params = {});

    Caratula::AgregaCampo agrega()
    {
        return [this](const QString &n, const QString &v, int p) { m_campos.append({p, n, v}); };
    }
    // Fits as the printed line does, with widths that can be foreseen: 100 twips a character,
    // 50 a point.
    static Caratula::AjustaLinea ajustaPorCaracteres();
    // The fields at one position, in the order appended.
    QList<CampoImpreso> en(int posicion) const;
    QList<int> posiciones() const;

    QList<CampoImpreso> m_campos;
    std::unique_ptr<SimFixture> m_sim;
};
