// The continuation sheet of an item: the object's members, loading, footer and storing.
#include "CImpCarItem.h"

#include "CDataBase.h"
#include "CImpCaratulaPie.h"
#include "FuentesImpresion.h"
#include "ImpDb.h"
#include "ImpItem.h"
#include "ImpLiquidacion.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "UtilFncText.h"
#include "ZelError.h"

namespace {

const QString ClaseCarItem = QStringLiteral("CImpCarItem");

// The sheets printed with the declaration-sheet layouts.
constexpr int TipoCarItem = 0;

} // namespace

CImpCarItem::CImpCarItem() = default;
CImpCarItem::~CImpCarItem() = default;

void CImpCarItem::BaseDeDatos(CDataBase &db)
{
    // Only the address is kept, so the database must outlive its use here.
    m_db = &db;
}

void CImpCarItem::Corrida(const ImpCorrida &corrida)
{
    m_corrida = corrida;
}

// The methods here reach the database through this check, so loading or storing before BaseDeDatos
// raises error 91 instead of following a null pointer.
CDataBase &CImpCarItem::Base() const
{
    if (!m_db)
        throw ZelError(91, QStringLiteral("Object variable or With block variable not set"),
                       ClaseCarItem);
    return *m_db;
}

// Made afresh for each loader over the same m_campos, so what successive loaders add gathers in
// one sheet.
HojaImp CImpCarItem::Hoja()
{
    HojaImp h{Base(), m_campos, FuentesImpresion::SuperficieMedida(), ClaseCarItem};
    h.continuacion = true;
    return h;
}

void CImpCarItem::CargarDatosItem(const QString &pIddt, const QString &pImpExp,
                                  const Recordset &pRsArt, bool pPresupGral, qint32 /*pNroHoja*/)
{
    trapped(ClaseCarItem + QStringLiteral(".CargarDatosItem"), [&] {
        HojaImp h = Hoja();
        const QString nart = UtilFnc::LeeCampoTexto(pRsArt.value(QStringLiteral("NART")));
        ImpItem::CargarCabItem(h, pIddt, pRsArt);
        ImpItem::CargarSufijos(h, pIddt, nart, 51);
        ImpItem::CargarInfoCpl(h, pIddt, nart, 52);
        ImpItem::CargarMontos(h, pIddt, pImpExp, pRsArt);
        // The settlement goes through the public method, which builds its own HojaImp and can
        // therefore also be called alone.
        CargarLiqItem(pIddt, nart, pPresupGral);
    });
}

bool CImpCarItem::CargarLiqItem(const QString &pIddt, const QString &pNart, bool /*pPresupGral*/)
{
    HojaImp h = Hoja();
    // An item sheet prints its own lines, with their concepts, whatever the general budget.
    QStringList sinLineasGenerales;
    return ImpLiquidacion::CargarLiqItem(h, sinLineasGenerales, pIddt, false, pNart);
}

void CImpCarItem::CargarPie(const Recordset &pDdt, qint16 pTipoOp, const QString &pCanal,
                            const QString &pMorado, const QString &pRotulo, const QString &pRamo,
                            const QString &pFecOfi)
{
    CColImp &campos = m_campos;
    CaratulaPie(
        Base(),
        [&campos](const QString &n, const QString &v, int p) {
            // The footer gives its positions as numbers and the collection holds texts: 143 is
            // added as "143". The fields join those of the item, so after LimpiarColCampos the
            // footer has to be loaded again.
            campos.Add(n, v, QString::number(p));
        },
        true)
        .CargarPie(pDdt, pTipoOp, pCanal, pMorado, pRotulo, pRamo, pFecOfi);
}

bool CImpCarItem::GuardarDatos(qint32 pNroHoja)
{
    return trapped(ClaseCarItem + QStringLiteral(".GuardarDatos"), [&] {
        // Checked before the transaction opens, so an object without a run raises without touching
        // the tables.
        if (!m_corrida.isValid())
            throw ZelError(5, QStringLiteral("La impresión no tiene corrida."), ClaseCarItem);
        CDataBase &db = Base();
        Transaction tx(db);
        for (const auto &campo : m_campos) {
            // Trimming only decides whether the text is blank; what gets stored is the untrimmed
            // value.
            if (UtilFnc::TrimBlancos(campo->Valor()).isEmpty())
                continue;
            // The position becomes a name with a "c" in front, so "71" is stored as "c71". Fields
            // go in the order they were appended, which is why a later text for the same position
            // prevails.
            ImpDb::GuardarCampo(db, m_corrida, pNroHoja, TipoCarItem, u'c' + campo->Posicion(),
                                campo->Valor());
        }
        // Reached only when every field was accepted; an error in the loop leaves before it, with
        // nothing committed.
        tx.commit();
        return true;
    });
}

void CImpCarItem::LimpiarColCampos()
{
    // Only the fields go; the database and the run stay set for the next item.
    trapped(ClaseCarItem + QStringLiteral(".LimpiarColCampos"), [&] { m_campos.Clear(); });
}

// Adds to the sheet being built, apart from CargarDatosItem and without the trapped wrapper, so an
// error reaches the caller as it was raised.
void CImpCarItem::CargarValorAduanaDivisa(const QString &pMartbasdiv)
{
    HojaImp h = Hoja();
    ImpItem::CargarValorAduanaDivisa(h, pMartbasdiv, 63);
}

void CImpCarItem::CargarValorAduanaDolar(const QString &pMartbasimp)
{
    HojaImp h = Hoja();
    ImpItem::CargarValorAduanaDolar(h, pMartbasimp, 68);
}
