// The continuation sheet of an item: the object's members, loading and storing the sheet.
#include "CImpCarItem.h"

#include "CDataBase.h"
#include "Recordset.h"
#include "ZelError.h"

CImpCarItem::CImpCarItem() = default;
CImpCarItem::~CImpCarItem() = default;

void CImpCarItem::BaseDeDatos(CDataBase &db)
{
    m_db = &db;
}

void CImpCarItem::Corrida(const ImpCorrida &corrida)
{
    m_corrida = corrida;
}

CDataBase &CImpCarItem::Base() const
{
    if (!m_db)
        throw ZelError(91, QStringLiteral("Object variable or With block variable not set"),
                       QStringLiteral("CImpCarItem"));
    return *m_db;
}

void CImpCarItem::CargarDatosItem(const QString &, const QString &, const Recordset &, bool,
                                  qint32)
{
}

void CImpCarItem::CargarPie(const Recordset &, qint16, const QString &, const QString &,
                            const QString &, const QString &, const QString &)
{
}

bool CImpCarItem::GuardarDatos(qint32)
{
    return true;
}

void CImpCarItem::LimpiarColCampos()
{
    m_campos.Clear();
}

bool CImpCarItem::CargarLiqItem(const QString &, const QString &, bool)
{
    return true;
}

void CImpCarItem::CargarValorAduanaDivisa(const QString &) {}

void CImpCarItem::CargarValorAduanaDolar(const QString &) {}
