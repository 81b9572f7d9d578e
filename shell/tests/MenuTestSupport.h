#pragma once

#include "MenuFnc.h"
#include "MenuStates.h"

// Puts the menus into a state through the operations the rest of the program calls.
inline void entraEstado(MenuStates::Estado estado)
{
    using MenuStates::Estado;
    switch (estado) {
    case Estado::Apagado:
        MenuFnc::DeshabilitaMenus();
        break;
    case Estado::SinConexion:
        MenuFnc::HabilitaMenuSinConexion();
        break;
    case Estado::Conexion:
        MenuFnc::HabilitaMenuConexion();
        break;
    case Estado::Declaracion:
        MenuFnc::HabilitaMenuDeclaracion();
        break;
    case Estado::Oficializar:
        MenuFnc::HabilitaMenuOficializar();
        break;
    }
}
