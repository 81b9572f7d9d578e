/*
 * Pairs an installation with a fresh UUID to identify one run.
 */
#include "ImpCorrida.h"

#include <QUuid>

ImpCorrida ImpCorrida::Nueva(const QString &instalacion)
{
    return {instalacion, QUuid::createUuid().toString(QUuid::WithoutBraces)};
}
