#pragma once

#include "InformeImp.h"

#include <optional>

class QWidget;

// The reverse side of the official form, printed on blank paper: fixed texts, rules and tick
// boxes, no data. Each run of the renderer prints it once.
class ReversoLaser : public InformeImp
{
public:
    ReversoLaser();
    void Detail_Format() override;

private:
    bool m_impresa = false;
};

namespace Impresiones {

// The most copies of the reverse side one request prints.
constexpr int MaximoCopias = 999;

// The copies an answer to the copies prompt asks for: a number under the regional settings
// whose leading figure is at least 1, rounded half to even, up to MaximoCopias; nothing when
// the answer is refused.
std::optional<int> CopiasPedidas(const QString &respuesta);

// Asks for the number of copies and prints the reverse side on the default printer. An empty
// answer or a cancel prints nothing; a refused one shows message 831.
void ImprimirReversos(QWidget *parent = nullptr);

} // namespace Impresiones
