#include "BCompartidoCampos.h"

#include "Entrel.h"

namespace BCompartido {

void LimpiaMontoSinDivisa(Entrel &pDivisa, Entrel &pMonto)
{
    const Value divisa = pDivisa.value();
    // A null never equals the empty text.
    if (divisa.isEmpty() || (!divisa.isNull() && divisa.toText().isEmpty()))
        pMonto.setText(QString());
}

} // namespace BCompartido
