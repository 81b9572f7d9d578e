#pragma once

#include "Decimal.h"
#include "Quelob.h"
#include "Recordset.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

#include <optional>

class CDataBase;

// Our stand-in of the customs service's post-shipment validation component (Bravik
// `ValidaPost`), written from what the post-shipment forms ask of it. It works over the local
// tables of the permit being corrected and the snapshots the form took at the load:
//
// - ValidaItem describes one item for the tariff control (lists 13 to 17) and gives its base
//   in foreign currency (FOB + freight + insurance + adjustments to include - adjustments to
//   deduct) and its taxable base, in the settlement currency (PTR DEVLIQ), as the declaration's
//   own budget keeps it: the same amount when the permit's FOB currency is the settlement
//   one; a permit in the local currency (DEVLOC) is divided by the permit's quote of the
//   settlement currency in the local one (TPR.MTPRCOTIZ); other currencies, of which the
//   stand-in knows no quote, are taken as they are. Valor5 is the divisor from the second to
//   the first.
// - PresupuestoGral describes the whole declaration (list 17 with level "C" and the sums of
//   its items; the item lists empty).
// - Presupuesto2 sets the new liquidation (the LQA lines of the items and of the declaration,
//   by tax and type) against the old one (the permit's LIT lines as retrieved, read at the
//   first run for the declaration): a tax that grew is a balance to pay (Lista10, whatever its
//   type: the budget window sums only those to pay); a tax to pay (PTR TIPTAX option 0) that
//   shrank is money the permit paid coming back (Lista12). A guarantee that shrank is released,
//   and an informative or exempt line was never paid: neither is a refund. A refund names the
//   deposit it goes back to (ideppag): the deposit identifier (year, central office, sub-account
//   type, means, number) of the permit's payment lines (LPP as retrieved, read with its tax
//   lines), taken in their order, each up to what it paid in the settlement currency; without
//   payment lines it names none. The new liquidation then takes the place of the old in LIT
//   and in the totals of LIQ (to pay and to guarantee, by their TIPTAX codes), in one
//   transaction.
// - Oficializa picks the items to send: those whose ART values, sub-items, cancellation lines
//   or informative allocations differ from the snapshots given.
// - Cierra ends the filing: the lists are emptied.
//
// Every operation reports its steps through Progreso. Errors are raised (ZelError) and reach
// the button that started the run. The component receives the database object itself: no
// connection text (and no password) is ever built or handed over.
class ValidaPost : public QObject
{
    Q_OBJECT

public:
    // A liquidation line: amount, amount in the other currency and guarantee motive, by tax
    // and type.
    struct Linea
    {
        Decimal monto, boc;
        QString motivo;
    };
    using Liquidacion = QMap<QPair<QString, QString>, Linea>;
    // A payment line of the permit: its deposit identifier and what it paid in the settlement
    // currency (none when its currency is neither that one nor, with a settlement in dollars,
    // the dollar).
    struct Pago
    {
        QString deposito;
        std::optional<Decimal> pagado;
    };

    explicit ValidaPost(QObject *parent = nullptr);

    // 1: the database the component reads.
    void setConexion(CDataBase *db) { m_db = db; }
    // 7: the host key of the signed-in office.
    void setClaveHost(const QString &clave) { m_claveHost = clave; }
    const QString &ClaveHost() const { return m_claveHost; }
    // 9: the installation identifier.
    void setIdInstalacion(const QString &id) { m_idInstalacion = id; }
    const QString &IdInstalacion() const { return m_idInstalacion; }

    // 2: one item; fills its base in foreign currency and its taxable base.
    void ValidaItem(const QString &pIddt, const QString &pNart, const QString &pFechaOfic,
                    Decimal &pBaseDivisa, Decimal &pBaseImponible);
    // 5: the divisor from the taxable base to the base in foreign currency of the last item.
    Decimal Valor5() const { return m_valor5; }
    // 3: the whole declaration.
    void PresupuestoGral(QString &pIddt, const QString &pFechaOfic);
    // 4: the differences between the new and the old liquidation.
    void Presupuesto2(QString &pIddt, const QString &pFechaOper);
    // 6: one row (column NART) per item to send. The snapshots are left on their first row.
    Recordset Oficializa(QString &pIddt, const QString &pFechaOper, Recordset &pArt,
                         Recordset &pSbt, Recordset &pDcn, Recordset &pAfi);
    // 11: ends the filing.
    void Cierra(QString &pIddt, const QString &pFechaOper);

    // 10: balances to pay (CLITTAX, MLITSAL, CLITTYP, CLITMOT).
    const Recordset &Lista10() const { return m_lista10; }
    // 12: amounts in the declarant's favour (cdeptax, mdepimpdev, ideppag).
    const Recordset &Lista12() const { return m_lista12; }
    // 13: complementary data; 14: value suffixes; 15: advantage keys; 16: the item's data;
    // 17: the header's data.
    const QuelobListaRef &Lista13() const { return m_lista13; }
    const QuelobListaRef &Lista14() const { return m_lista14; }
    const QuelobListaRef &Lista15() const { return m_lista15; }
    const QuelobListaRef &Lista16() const { return m_lista16; }
    const QuelobListaRef &Lista17() const { return m_lista17; }

Q_SIGNALS:
    void Progreso(const QString &texto);

private:
    CDataBase &db(const char *operacion) const;
    void limpiaListas();
    void cargaCaratula(const QString &pIddt, const QString &pNivel, const QString &pFecha);

    CDataBase *m_db = nullptr;
    QString m_claveHost, m_idInstalacion;
    Decimal m_valor5 = Decimal(1);
    Recordset m_lista10, m_lista12;
    // The permit's liquidation and payments, by declaration, as they were before the first
    // Presupuesto2: the correction's take their place in the tables afterwards.
    struct Permiso
    {
        Liquidacion liquidacion;
        QList<Pago> pagos;
    };
    QHash<QString, Permiso> m_permisos;
    QuelobListaRef m_lista13, m_lista14, m_lista15, m_lista16, m_lista17;
};
