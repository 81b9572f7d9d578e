#pragma once

#include "CColImp.h"
#include "ImpCorrida.h"

#include <QString>

class CDataBase;
class Recordset;

// The complementary sheets of one print run: nine sections of plain text lines, gathered item
// by item and then paged 61 lines a sheet into the print image (kind 1), each section on
// sheets of its own, in a fixed order after the declaration's own sheets.
class CImpComp
{
public:
    CImpComp() = default;
    CImpComp(const CImpComp &) = delete;
    CImpComp &operator=(const CImpComp &) = delete;

    void BaseDeDatos(CDataBase &db) { m_db = &db; }
    // The print run whose rows the sheets are stored as.
    void Corrida(const ImpCorrida &corrida) { m_corrida = corrida; }

    // Section loaders: each appends lines to its own section only.
    bool CargarCancelaciones(const QString &pIddt, const QString &pNart, const QString &pNartext);
    bool CargarSubItems(const QString &pIddt, const QString &pNart);
    bool CargarDescripciones(const QString &pIddt, const QString &pNart);
    bool CargarTerceros(const QString &pIddt);
    void CargarPACORI(const QString &pIddt);
    void CargarIBrutos(const QString &pIddt);
    bool CargarCodProd(const QString &pIddt, const QString &pNart);
    bool CargarCupos(const QString &pIddt, const QString &pNart, const QString &pLista);
    bool CargarCTC(const QString &pIddt, const QString &pNart);
    // The heading of the earlier declaration that the declaration as a whole cancels.
    void CargarIdal(const QString &pIddt, const QString &pIdal);

    // Stores every section in one transaction. pNroHoja: on entry the last sheet already
    // used; afterwards the last sheet of the complementary sheets (unchanged when there was
    // nothing to store, or when the store failed).
    bool GuardarDatos(qint32 &pNroHoja);
    // The caption row of the sheets pCaratula + 1 to pHojas.
    bool CargarPie(const QString &pRotulo, qint32 pHojas, qint16 pCaratula);

    qint16 CancelacionesDesde() const { return m_hojas[Cancelaciones].desde; }
    qint16 CancelacionesHasta() const { return m_hojas[Cancelaciones].hasta; }
    qint16 SubitemsDesde() const { return m_hojas[Subitems].desde; }
    qint16 SubitemsHasta() const { return m_hojas[Subitems].hasta; }
    qint16 TercerosDesde() const { return m_hojas[Terceros].desde; }
    qint16 TercerosHasta() const { return m_hojas[Terceros].hasta; }
    qint16 IBrutosDesde() const { return m_hojas[IBrutos].desde; }
    qint16 IBrutosHasta() const { return m_hojas[IBrutos].hasta; }
    qint16 InfoCatalogadaDesde() const { return m_hojas[InfoCatalogada].desde; }
    qint16 InfoCatalogadaHasta() const { return m_hojas[InfoCatalogada].hasta; }
    qint16 CuposDesde() const { return m_hojas[Cupos].desde; }
    qint16 CuposHasta() const { return m_hojas[Cupos].hasta; }
    qint16 CtcDesde() const { return m_hojas[Ctc].desde; }
    qint16 CtcHasta() const { return m_hojas[Ctc].hasta; }
    qint16 DSNDesde() const { return m_hojas[DSN].desde; }
    qint16 DSNHasta() const { return m_hojas[DSN].hasta; }
    qint16 PACORIDesde() const { return m_hojas[PACORI].desde; }
    qint16 PACORIHasta() const { return m_hojas[PACORI].hasta; }

    // The sections in the order they are stored.
    enum Seccion {
        Cancelaciones,
        Subitems,
        Terceros,
        IBrutos,
        InfoCatalogada,
        Cupos,
        Ctc,
        DSN,
        PACORI,
        CantidadSecciones
    };
    // The lines gathered so far in one section.
    const CColImp &Lineas(Seccion seccion) const { return m_secciones[seccion]; }

    // Lines of a complementary sheet and the first field they take.
    static constexpr int LineasPorHoja = 61;
    static constexpr int PrimerCampo = 5;
    static constexpr int CampoPie = 150;

private:
    friend struct CImpCompSecciones; // tests fill sections line by line

    struct Hojas
    {
        qint16 desde = 0;
        qint16 hasta = 0;
    };

    CDataBase &db() const;
    void agrega(Seccion seccion, const QString &nombre, const QString &valor,
                const QString &posicion);
    void InsrtImp(qint32 &hoja, const CColImp &lineas) const;
    void EjecutarInsertImp(qint32 hoja, qint16 tipo, const QString &campo,
                           const QString &valor) const;

    void TituloCancelaciones(qint16 &contador, const QString &item);
    void TituloAFI(qint16 &contador);
    void JuramentoTerceros(qint16 &contador);
    QString LineaCancelacion(const Recordset &rs) const;
    QString LineaCTC(const Recordset &rs) const;
    QString LineaAFI(const Recordset &rs, const QString &item) const;
    void agregaSufijos(const QString &pIddt, const QString &nart, const QString &nartPrefijo,
                       const QString &sufijos, int &contador);
    void agregaBloqueDescripcion(const QString &nart, const QString &nartext,
                                 const QString &isbt, const QString &desc,
                                 const QString &rotulo, const QString &valor, int &contador);
    void agregaCertificadosPacRom(const QString &pIddt, int &contador);

    CDataBase *m_db = nullptr;
    ImpCorrida m_corrida;
    CColImp m_secciones[CantidadSecciones];
    Hojas m_hojas[CantidadSecciones];
};
