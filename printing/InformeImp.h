#pragma once

#include "Diseno.h"
#include "RangoImpresion.h"
#include "Recordset.h"

#include <QStringList>

#include <memory>

// A layout that prints the print image, one sheet per pass of its detail band: the report
// object the renderer drives (MotorInforme). Creating it reads the range and the image's
// rows; each Detail_Format fills the band for the next sheet and asks for a pass while there
// is one.
class InformeImp
{
public:
    virtual ~InformeImp();
    InformeImp(const InformeImp &) = delete;
    InformeImp &operator=(const InformeImp &) = delete;

    // Before each pass of the band.
    virtual void Detail_Format() = 0;
    // Releases the rows and the design texts; the destructor calls it.
    void ActiveReport_Terminate();

    // The renderer's side: the band and its controls, and whether the last Detail_Format
    // asked for one more pass (the pass that does not ask prints nothing).
    const Diseno &Banda() const { return m_diseno; }
    // The band's control of that name, any letter case; nullptr when there is none.
    ControlDiseno *Control(const QString &nombre);
    void NuevaPasada() { m_otraPasada = false; }
    bool PasadaPedida() const { return m_otraPasada; }
    // The sheet the next pass prints.
    int Hoja() const { return m_hoja; }

protected:
    enum class Familia { Caratula, SubItem };
    InformeImp(const QString &diseno, Familia familia, const RangoImpresion &rango);

    // Run by each layout's constructor, as the report engine runs it on creation.
    void ActiveReport_Initialize();
    void RestaurarCampos();
    // Filters the rows to the current sheet; false when it has none.
    bool FiltraHoja(bool mueveAlPrimero, bool filtroVacio);
    // Widens the filter to the sheet's rows and those of sheet 0.
    void FiltraHojaYComunes();
    void LlenaCampos();
    void PoneNumeroDeCopia();
    void PideOtraPasada() { m_otraPasada = true; }
    void SiguienteHoja() { ++m_hoja; }
    const RangoImpresion &Rango() const { return m_rango; }

private:
    Recordset &filas();

    Diseno m_diseno;
    Familia m_familia;
    RangoImpresion m_rango;
    qint16 m_hoja = 0;
    qint16 m_hasta = 0;
    std::unique_ptr<Recordset> m_filas;
    QStringList m_textosDiseno;
    bool m_otraPasada = false;
};

// The four layouts of the print image: sheet 1 and its item continuation sheets (TIPO 0) and
// the complementary sheets (TIPO 1), each on the dot-matrix form and on laser paper.
class CaratulaPunto : public InformeImp
{
public:
    explicit CaratulaPunto(const RangoImpresion &rango);
    void Detail_Format() override;
};

class SubItemPunto : public InformeImp
{
public:
    explicit SubItemPunto(const RangoImpresion &rango);
    void Detail_Format() override;
};

class CaratulaLaser : public InformeImp
{
public:
    explicit CaratulaLaser(const RangoImpresion &rango);
    void Detail_Format() override;
};

class SubItemLaser : public InformeImp
{
public:
    explicit SubItemLaser(const RangoImpresion &rango);
    void Detail_Format() override;
};

// The layout of that name (any of the four), created for the range.
std::unique_ptr<InformeImp> CreaInforme(const QString &nombre, const RangoImpresion &rango);
