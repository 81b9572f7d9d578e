#pragma once

#include <QString>

#include <exception>

// The number and description by which a box tells an error: a ZelError's own, else the
// unexpected-failure number and the exception's text.
namespace ErrorTexto {

int numero(const std::exception &error);
QString descripcion(const std::exception &error);

} // namespace ErrorTexto
