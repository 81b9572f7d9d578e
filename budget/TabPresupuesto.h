#pragma once

#include "Decimal.h"

#include <QString>

class Entrel;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;

// What the budget windows' shared tabs (TabSubCuentas, TabGarantias) ask of the window they
// serve: its OK rule and its importer, and how it reads the amounts it shows.
class TabPresupuesto
{
public:
    // The window, its tab widget and the tab's index, which a list request brings to the front.
    struct Solapa
    {
        QWidget *form = nullptr;
        QTabWidget *TPGral = nullptr;
        int solapa = 0;
    };

    virtual ~TabPresupuesto();
    TabPresupuesto(const TabPresupuesto &) = delete;
    TabPresupuesto &operator=(const TabPresupuesto &) = delete;

protected:
    TabPresupuesto() = default;

    virtual void aplicaReglaOk() = 0;
    virtual QString cuitImportador() const = 0;
    virtual QString nombreImportador() const = 0;
    // A balance caption or an amount text as a decimal; empty reads 0.
    virtual Decimal lee(const QString &texto) const;
};
