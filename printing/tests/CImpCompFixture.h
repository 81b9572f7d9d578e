#pragma once

#include "CImpComp.h"
#include "DbTest.h"
#include "Globals.h"
#include "TextoLegible.h"
#include "Value.h"

#include <QStringList>

#include <ostream>
#include <utility>

// A decimal column's value as a program writes it.
inline Value dec(double v)
{
    return Value(Decimal::fromDouble(v));
}

// Reaches the sections of a CImpComp to fill them line by line.
struct CImpCompSecciones
{
    static void agrega(CImpComp &comp, CImpComp::Seccion seccion, const QString &valor)
    {
        comp.agrega(seccion, QStringLiteral("Prueba"), valor, QString());
    }
};

// A fresh database with the yes/no codes and the subregimes the cancellation lines ask about:
// IC04 an entry with an intervening organism, EC01 an entry without one, operation date
// 15/03/2005.
class CImpCompTest : public DbTest
{
protected:
    void SetUp() override;

    CImpComp &comp() { return m_comp; }
    // A row of any table, columns and values in order.
    void inserta(const QString &tabla, const QList<std::pair<const char *, Value>> &columnas);
    // The rows of the complementary sheets in the print image, "hoja cNN valor", ordered by
    // sheet and line.
    QStringList filasImp();
    // The values of a section, in order.
    QStringList lineas(CImpComp::Seccion seccion) const;

    static inline const QString Iddt = QStringLiteral("05001IC04000001@");
    static inline const ImpCorrida Corrida{QStringLiteral("inst-1"), QStringLiteral("corrida-1")};

private:
    CImpComp m_comp;
};
