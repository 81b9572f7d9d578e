#pragma once

#include "CaratulaFormato.h"

#include <QString>

class CDataBase;
class Recordset;

// The header block of sheet 1, positions 5 to 37: parties, transport and cargo, then terms,
// values, guarantees and complementary information, from the declaration's DDT row. Every
// procedure raises its failures with " - CImpCaratula.<procedure>" added to the source; the
// fields appended before a failure stay appended.
class CaratulaCabecera
{
public:
    CaratulaCabecera(CDataBase &db, Caratula::AgregaCampo agrega, Caratula::AjustaLinea ajusta);

    // pDdt stands on the declaration's row; it is neither moved nor closed. When PTR knows
    // neither the transport mode nor the IVA condition, nothing is appended.
    void CargarCabecera(const Recordset &pDdt);

private:
    // Positions 5 to 22.
    void CargarImpExp(const QString &nombre, const QString &iva);
    void CargarCuitImpExp(const QString &cuit);
    void CargarDespachante();
    void CargarCuitDespachante(const QString &cuit);
    void CargarAgenteDeTransporteAduanero(const QString &iddt);
    void CargarCUITAgente(const QString &cuit);
    void CargarVendedor(const QString &vendedor);
    void CargarVia(const QString &via);
    void CargarDocTransporte(const QString &documento);
    void CargarIdManifiesto(const QString &iddt, const QString &idso);
    void CargarNombreTransporte(const QString &nombre);
    void CargarBandera(const QString &pais);
    void CargarPuertoEmbarque(const QString &pais);
    void CargarFechaArribo(const QString &fecha);
    void CargarMarcas(const QString &marcas);
    void CargarEmbalaje(const QString &iddt);
    void CargarTotalBultos(const QString &bultos);
    void CargarPesoBruto(const QString &peso);
    // Positions 23 to 37.
    void CargarDeposito(const QString &aduana, const QString &deposito);
    void CargarVtoEmbarque(const QString &vencimiento);
    void CargarPlazo(const QString &plazo);
    void CargarMotivo(const QString &autorizacion, const QString &motivo);
    void CargarAduana(const QString &aduana);
    void CargarCondicionVenta(const QString &condicion);
    void CargarFOBTotal(const QString &importe);
    void CargarDivisaFOB(const QString &divisa);
    void CargarFleteTotal(const QString &importe);
    void CargarDivisaFlete(const QString &divisa);
    void CargarSeguroTotal(const QString &importe);
    void CargarDivisaSeguro(const QString &divisa);
    void CargarGarantias(const QString &iddt);
    void CargarInfoComplementaria(const QString &iddt);
    // The document codes of the invoice, the inspection certificate and the third kind valid
    // at the operation date (options 1, 4 and 5 of "CODDOC"); an option without a valid type
    // leaves its code as it was.
    void DameDescripcionDocs(QString &factura, QString &certificado, QString &tercero);

    QString paisAbreviado(const QString &pais, bool &hallado);
    QString divisa(const QString &codigo);
    QString infoCotizacion(const QString &iddt);
    QString infoPesoYDocumentos(const QString &iddt);

    CDataBase &m_db;
    Caratula::AgregaCampo m_agrega;
    Caratula::AjustaLinea m_ajusta;
};
