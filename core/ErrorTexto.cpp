/*
 * Uses dynamic_cast to tell a ZelError from other exceptions, so a caller may pass whatever it
 * caught as std::exception.
 */
#include "ErrorTexto.h"

#include "ZelError.h"

namespace ErrorTexto {

int numero(const std::exception &error)
{
    const auto *e = dynamic_cast<const ZelError *>(&error);
    return e ? e->number() : ZelError::UnexpectedNumber;
}

QString descripcion(const std::exception &error)
{
    const auto *e = dynamic_cast<const ZelError *>(&error);
    return e ? e->description() : QString::fromLocal8Bit(error.what());
}

} // namespace ErrorTexto
