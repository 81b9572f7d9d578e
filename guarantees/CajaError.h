#pragma once

#include <exception>

class QWidget;

// The box of an unexpected error in a button of the guarantee and sub-account windows:
// "Error: <n> (<description>)", critical icon, titled with the application title and
// " - Error".
void muestraErrorGarantias(QWidget *form, const std::exception &e);
