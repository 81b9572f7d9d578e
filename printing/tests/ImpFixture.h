#pragma once

#include "DbTest.h"
#include "Globals.h"
#include "ImpDb.h"
#include "RangoImpresion.h"

// A hand-filled print image: sheets 1 to 3 of the sheet-1 family (TIPO 0) and 4 to 5 of
// complementary sheets (TIPO 1), each with its sheet number at c4, printed from the image.
class ImpFixture : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gOrigenImp = QStringLiteral("B");
        for (int hoja = 1; hoja <= 5; ++hoja)
            fila(hoja, hoja <= 3 ? 0 : 1, QStringLiteral("c4"),
                 QStringLiteral("%1 de 5").arg(hoja));
    }

    void fila(int hoja, int tipo, const QString &campo, const QString &valor)
    {
        ImpDb::GuardarCampo(db(), m_run, hoja, tipo, campo, valor);
    }

    RangoImpresion rango(int desde, int hasta, int copia = 1) const
    {
        RangoImpresion r;
        r.adcDesde = QString::number(desde);
        r.adcHasta = QString::number(hasta);
        r.caratulaHasta = 3;
        r.copia = copia;
        r.corrida = m_run;
        return r;
    }

    ImpCorrida m_run{QStringLiteral("ZEL-A"), QStringLiteral("run-1")};
};
