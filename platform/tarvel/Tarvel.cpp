#include "Tarvel.h"

void Tarvel::clear()
{
    *this = Tarvel();
}
