#pragma once

#include "Decimal.h"
#include "DepuraItems.h"
#include "Recordset.h"

#include <QHash>
#include <QList>
#include <QString>

// The state of one item check run and its sections, shared by the files that hold them.
namespace LeeArchivo::Items {

// Small helpers over the work record set, used by the run and the per-table checks.
// Clears the filter, sets `criterio`, and tells whether a line shows.
bool filtra(Recordset &rs, const QString &criterio);
// Deletes the current line and saves at once.
void borraActual(Recordset &rs);
// Writes a value into the current line and saves at once.
void escribeValor(Recordset &rs, const QString &valor);
// The lines' last value of each field shown, from the current line to the end; then back to
// the first line. A field without a line reads as empty.
struct Campo
{
    QString valor;
    QString linea;
};
QHash<QString, Campo> valoresBloque(Recordset &rs);
// "0003" for 3.
QString cuatro(qint64 numero);
// A text that reads as a whole number, digits only with an optional sign.
bool enteroDe(const QString &texto, qint64 &numero);
// Message n of table ERR with an empty suffix: "n - text".
QString err(int numero);
// The description forms: "<msg>, campo = <col>" and "<msg> Linea Nº <LINEA>, campo = <CAMPO>"
// of the current line.
QString formaCampo(const QString &mensaje, const QString &columna);
QString formaLinea(const QString &mensaje, const Recordset &rs);
QString texto(int numero);

class Corrida
{
public:
    Corrida(Recordset &rs, const AvanceItems &avance, const ChequeosAjenos &ajenos)
        : m_rs(rs), m_avance(avance), m_ajenos(ajenos)
    {
    }
    bool ejecuta();

private:
    // Item field sections, in the order the run calls them.
    void tipoItem();
    void bloqueItem();
    void posicion();
    void coeficiente();
    void unidadDeclarada();
    // Quantities and amounts against the sub-items.
    void cantidadDeclarada();
    void cantidadEstadistica();
    void cantidadEspecifica();
    void kilosNetos();
    void consistencia();
    void ajustes();
    void fob();
    // Sub-item flag, insurance and freight, type value, numbering, EAN, linked item.
    void indicadorSubitems();
    void montoArt(const QString &columna, int textoFalta, Decimal &total);
    void valorTipo();
    void numeroExterno();
    void codigoEan();
    void itemAsociado();
    // The item's tables and the close.
    void subtablas();
    void recorreBloques(const QString &tabla, const std::function<bool(int orden, int bloque)> &chequeo,
                        bool aunVacio = false);
    void totales();

    // Helpers.
    QString filtroArt(const QString &campo) const;
    bool lineaArt(const QString &campo) { return filtra(m_rs, filtroArt(campo)); }
    QString estadoNox(const QString &columna) const;
    void error(const QString &descripcion);
    void bloquea(const QString &descripcion)
    {
        error(descripcion);
        m_resultado = false;
    }
    void corrige(const QString &descripcion)
    {
        error(descripcion);
        gHayAvisos = true;
    }
    void agregaLinea(const QString &campo, const QString &valor, int tipo);
    // Sum of a sub-item column over the item and its number of lines.
    Decimal sumaSubitems(const QString &campo, int &lineas);
    // The quantity correction rule on the item line shown; the quantity read back into `cantidad`.
    void corrigeCantidad(const QString &columna, const Decimal &suma, int lineas, Decimal &cantidad);

    Recordset &m_rs;
    const AvanceItems &m_avance;
    const ChequeosAjenos &m_ajenos;
    Recordset m_nox;
    bool m_resultado = true;
    int m_n = 0;
    int m_i = 0;
    int m_bloque = 0;
    bool m_descPermitida = false;
    bool m_rotPermitido = false;
    qint16 m_bloquesDesc = 0;
    Decimal m_sumaFob, m_sumaFle, m_sumaAss;
    // Kept from item to item when an item does not set them: the run's result is False then.
    QString m_tipo, m_posicion, m_indSufijos;
    // Per item.
    QString m_unidadEst, m_unidadEsp, m_unidadDcl;
    Decimal m_cantEst, m_cantEsp, m_cantDcl, m_kilos;
};

} // namespace LeeArchivo::Items
