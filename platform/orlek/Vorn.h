#pragma once

#include "ZelInfo.h"

#include <QString>

// Our stand-in of the customs connection component (class Vorn of Orlek), hosted by the main
// window. So far the members the program reads for its identity: the installation identifier
// (member 5) and the user type (member 10).
class Vorn : public ZelInfo::Control
{
public:
    // The component keeps its own settings file, by default "orlek.ini" beside the program's.
    explicit Vorn(QString settingsPath = defaultSettingsPath());

    static QString defaultSettingsPath();

    // Member 5: this installation's identifier, a random identifier made at the first call on
    // an installation and kept in the settings file. Raises when it cannot be kept.
    QString IdInstalacion() override;
    // Member 10: the user type; empty until a sign-in sets it.
    QString TipoUsuario() override;

private:
    QString m_settingsPath;
    QString m_idInstalacion;
    QString m_tipoUsuario;
};
