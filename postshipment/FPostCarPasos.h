#pragma once

#include <QList>

#include <utility>

class FPostCar;
class QPushButton;

// The general budget and the filing of the post-shipment form, installed as its steps.
namespace FPostCarPasos {

// Installs "Presup.&General" and "&Oficializar" on the form (FPostCar::setPaso).
void Instala();

// The form's six buttons off for the length of a scope and put back as they were: a run
// yields to the message loop, and a click meanwhile must not start a second run or a filing.
class Bloqueo
{
public:
    explicit Bloqueo(FPostCar &f);
    ~Bloqueo();
    Bloqueo(const Bloqueo &) = delete;
    Bloqueo &operator=(const Bloqueo &) = delete;

private:
    QList<std::pair<QPushButton *, bool>> m_estados;
};

} // namespace FPostCarPasos
