#pragma once

// What the benchmarks that send declarations to velna-sim share.

#include "Dialogs.h"
#include "PrintedDialogs.h"
#include "SimBench.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <memory>

// While it lives: boxes are printed, and the sends name a fixed installation and user; the
// program's own are back afterwards.
class SesionEnvio
{
public:
    SesionEnvio() : m_previous(Dialogs::install(std::make_shared<PrintedDialogs>()))
    {
        ZelInfo::setControl(&m_installation);
        ZelOfic::setIdRed([] { return QStringLiteral("usuario1"); });
    }
    ~SesionEnvio()
    {
        ZelOfic::setIdRed(nullptr);
        ZelInfo::setControl(nullptr);
        Dialogs::install(m_previous);
    }
    SesionEnvio(const SesionEnvio &) = delete;
    SesionEnvio &operator=(const SesionEnvio &) = delete;

private:
    std::shared_ptr<Dialogs::Backend> m_previous;
    InstalacionFija m_installation;
};
