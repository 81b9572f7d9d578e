#pragma once

#include "DbTest.h"

#include <QDate>

// One declaration of subregime IC04 at office 001 (maritime, fluvial and air transport),
// operation date 15/03/2024, with its DDT and TPR rows and the reference rows the packages
// window reads: PTR codes (TABON S/N, STADDT V/I, MODTRN 1-4 and 10 "X", TIPEMB G/N/R/C,
// EMBTRN, IMPEXP I/E, CODDOC 2 "TIT", ESN S/N/O, OFP 3 "B"), the document TIT, the subregime
// and its header indicators, natures, ports and airlines.
class BultosFixture : public DbTest
{
protected:
    // The header store gives a declaration prepared in the program one identifier for both.
    static inline const QString Iddt = QStringLiteral("24001IC04000001X");
    static inline const QString Iddtext = Iddt;

    void SetUp() override;

    void ptr(const QString &tipo, int opcion, const QString &codigo);
    void mensaje(int numero, const QString &texto);
    // A package line of the declaration in BUL.
    void bulto(int linea, const QString &naturaleza, const Value &disponibles,
               const Value &declarados, const Value &peso);
    int cuenta(const QString &sql, const QList<Value> &params = {});
    QString texto(const QString &sql, const QList<Value> &params = {});
};
