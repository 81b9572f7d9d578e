#pragma once

#include <QString>

// Whose print image a row of IMP is: the installation that prints and its print run. Two
// workstations on one office database, or two runs of one workstation, never meet.
struct ImpCorrida
{
    QString instalacion;
    QString corrida;

    bool isValid() const { return !instalacion.isEmpty() && !corrida.isEmpty(); }

    // A run of its own for the installation, unique across runs and workstations.
    static ImpCorrida Nueva(const QString &instalacion);
};
