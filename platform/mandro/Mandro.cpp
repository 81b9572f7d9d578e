/*
 * Sends one settlement request as a grid and turns the reply into three result lists. Ejecuta
 * writes the stored inputs into the grid under three-letter tags, runs the exchange and hands the
 * same grid to LeeRespuesta, which sorts the reply rows by their first cell. Failures end as false
 * plus a message. Inputs survive a run, so a second Ejecuta sends them again unless ClearAllData
 * comes first.
 */
#include "Mandro.h"

#include "MensajeSrv.h"
#include "QuelobWire.h"
#include "ZelError.h"

const QuelobConceptosRef &Mandro::Conceptos() const
{
    // With two concepts, cursor 0 and 1 give the concepts and 2 gives the benefits; with no
    // concepts, the benefits come at once.
    return m_cursor < m_conceptos->Cantidad() ? m_conceptos : m_beneficios;
}

void Mandro::ClearAllData()
{
    m_mensajeError.clear();
    m_datosCaratula.reset();
    m_datosItem.reset();
    m_infoCpl.reset();
    m_sufijos.reset();
    m_conceptosEntrada.reset();
    m_beneficiosEntrada.reset();
    // Result lists are emptied, not reset like the inputs, because Conceptos and LeeRespuesta
    // dereference them unchecked.
    m_conceptos->Limpia();
    m_beneficios->Limpia();
    m_resultado->Limpia();
    m_cursor = 0;
}

bool Mandro::Ejecuta(qint32 &hWnd)
{
    Q_UNUSED(hWnd);
    m_mensajeError.clear();
    m_conceptos->Limpia();
    m_beneficios->Limpia();
    m_resultado->Limpia();
    m_cursor = 0;

    MensajeSrv grid;
    grid.setHost(m_server);
    grid.setInstancia(m_instancia);
    grid.setServicio(m_service);
    try {
        grid.PoneCelda(0, 0, QStringLiteral("MANDRO"));
        QuelobWire::agregaLista(grid, QStringLiteral("CAR"), m_datosCaratula.get());
        QuelobWire::agregaLista(grid, QStringLiteral("ITM"), m_datosItem.get());
        QuelobWire::agregaLista(grid, QStringLiteral("ICE"), m_infoCpl.get());
        QuelobWire::agregaLista(grid, QStringLiteral("SUE"), m_sufijos.get());
        QuelobWire::agregaConceptos(grid, QStringLiteral("COE"), m_conceptosEntrada.get());
        QuelobWire::agregaConceptos(grid, QStringLiteral("BEE"), m_beneficiosEntrada.get());
        grid.Ejecuta();
    } catch (const std::exception &failure) {
        // Only ZelError has a description; other exceptions give their what() text.
        const auto *e = dynamic_cast<const ZelError *>(&failure);
        m_mensajeError = e ? e->description() : QString::fromLocal8Bit(failure.what());
        return false;
    }
    return LeeRespuesta(grid);
}

bool Mandro::LeeRespuesta(const MensajeSrv &grid)
{
    // Repeated from Ejecuta because this method is public and may be called alone.
    m_mensajeError.clear();
    m_conceptos->Limpia();
    m_beneficios->Limpia();
    m_resultado->Limpia();
    m_cursor = 0;
    const QuelobWire::Estado estado = QuelobWire::estado(grid, m_service);
    if (!estado.ok) {
        m_mensajeError = estado.mensaje;
        return false;
    }
    // Rows gather in temporary lists, so a bad row halfway leaves the results empty.
    auto conceptos = QuelobConceptos::nueva();
    auto beneficios = QuelobConceptos::nueva();
    auto resultado = QuelobLista::nueva();
    QString motivo;
    for (int r = 1; r < grid.Filas(); ++r) {
        const QStringList &row = grid.grid().at(r);
        // An empty row yields an empty name here and is rejected as an unknown list.
        const QString lista = row.value(0);
        bool fits;
        if (lista == u"CON")
            fits = QuelobWire::leeConcepto(row, *conceptos, motivo);
        else if (lista == u"BEN")
            fits = QuelobWire::leeConcepto(row, *beneficios, motivo);
        else if (lista == u"RES")
            fits = QuelobWire::leeItem(row, *resultado, motivo);
        else {
            fits = false;
            motivo = QStringLiteral("lista desconocida \"%1\"").arg(lista);
        }
        if (!fits) {
            m_mensajeError =
                QStringLiteral("Respuesta inválida del servicio de liquidación manual: %1")
                    .arg(motivo);
            return false;
        }
    }
    for (const QuelobConceptoRef &c : *conceptos)
        m_conceptos->AgregaItem(c);
    for (const QuelobConceptoRef &c : *beneficios)
        m_beneficios->AgregaItem(c);
    m_resultado->AgregaLista(*resultado);
    return true;
}
