// The post-shipment validation component over the local tables and the load's snapshots.
#include "ValidaPost.h"

#include "CDataBase.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QDate>
#include <QMap>

#include <array>

namespace {

using UtilFnc::LeeCampoDecimal;
using UtilFnc::LeeCampoTexto;

// Amounts go into the lists as text with a dot and two decimals, so 600 is handed over as
// "600.00".
QString importe(const Recordset &rs, const QString &columna)
{
    return LeeCampoDecimal(rs.value(columna)).toDotString(2);
}

// A date text dd/mm/yyyy as the tariff control reads it, ddmmyyyy; other texts as they are.
QString ochoDigitos(const QString &fecha)
{
    // "15/05/2023" becomes "15052023". An empty or differently written text gives an invalid date
    // and goes back unchanged.
    const QDate d = QDate::fromString(fecha, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : fecha;
}

// The ART columns whose change makes an item one to send again.
constexpr std::array<const char16_t *, 11> ValoresItem = {
    u"MARTFOB",    u"MARTFLE",    u"MARTASS", u"MARTAJUINC", u"MARTAJUDED", u"MARTINSTMP",
    u"MARTINSCON", u"QARTUNTDCL", u"QARTUNTEST", u"QARTDE",   u"QARTKGRNET",
};

// The rows of one item of a record set (its item column), each as its values in order. The
// record set is left on its first row.
QList<QList<Value>> filasDeItem(Recordset &rs, const QString &columnaItem, const QString &nart)
{
    // An empty result stands for an item without rows here; Oficializa reads it in the ART
    // snapshot as a new item. A missing column gives the same answer as no rows.
    QList<QList<Value>> out;
    if (rs.fieldIndex(columnaItem) < 0 || rs.recordCount() == 0)
        return out;
    // The scan starts from the first row wherever the last caller left the cursor, since one
    // record set is walked again for each item.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Item numbers are compared as exact texts, so "0001" and "1" would be different items.
        if (LeeCampoTexto(rs.value(columnaItem)) != nart)
            continue;
        QList<Value> fila;
        for (int c = 0; c < rs.fieldCount(); ++c)
            fila.append(rs.value(c));
        out.append(fila);
    }
    // Rewinding keeps the promise made to the caller for its snapshots, which Oficializa hands
    // here once per item.
    rs.moveFirst();
    return out;
}

// Two row lists equal cell by cell, numbers by value and texts as texts.
bool mismasFilas(const QList<QList<Value>> &a, const QList<QList<Value>> &b)
{
    // A row added or removed already decides the answer. After this, rows are paired by position,
    // so both lists must come from queries with the same order.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        for (qsizetype c = 0; c < a[i].size(); ++c) {
            const Value &x = a[i][c], &y = b[i][c];
            // A null against an empty text or a zero counts as a difference; only null against
            // null is equal.
            if (x.isNull() != y.isNull())
                return false;
            const bool numeros = x.isNumeric() && y.isNumeric();
            // By value, 50 and 50.00 are the same amount. When only one side is numeric both are
            // compared as texts, and two nulls end as equal.
            if (numeros ? !(x.toDecimal() == y.toDecimal())
                        : (x.isNull() ? false : x.toText() != y.toText()))
                return false;
        }
    }
    return true;
}

// A liquidation's lines by tax and type, from a query that gives per tax and type its code,
// type, amount, amount in the other currency and motive.
ValidaPost::Liquidacion lineasDe(CDataBase &base, const QString &sql, const QString &iddt)
{
    // The map keeps its keys in order of tax and then type, which later fixes the order of the
    // refunds. The queries group by those same two columns, so no line overwrites another. If
    // GetRs gives false the liquidation stays empty.
    ValidaPost::Liquidacion out;
    Recordset rs;
    if (base.GetRs(sql, {iddt}, rs))
        for (; !rs.eof(); rs.moveNext())
            out.insert({LeeCampoTexto(rs.value(0)), LeeCampoTexto(rs.value(1))},
                       {LeeCampoDecimal(rs.value(2)), LeeCampoDecimal(rs.value(3)),
                        LeeCampoTexto(rs.value(4))});
    return out;
}

// The permit's payment lines in the order they were made, each with its deposit identifier (as
// the sub-account tab and the deposit query build it) and what it paid in the settlement
// currency.
QList<ValidaPost::Pago> pagosDe(CDataBase &base, const QString &iddt)
{
    QList<ValidaPost::Pago> out;
    const QString central = base.PtrCNat(QStringLiteral("ADUCEN"), 0);
    const QString liquidacion = base.PtrCNat(QStringLiteral("DEVLIQ"), 1);
    // With a settlement in dollars, payments from accounts in other currencies can still be
    // counted, through the converted amount in MLPPIMPCON.
    const bool enDolares = liquidacion == base.PtrCNat(QStringLiteral("DEVDOL"), 1);
    Recordset rs;
    // The order is part of the result: Presupuesto2 gives money back to these payments from the
    // first to the last, so another order would name other deposits.
    if (!base.GetRs(QStringLiteral("SELECT CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPPAG, "
                                   "MLPPIMPCON FROM LPP WHERE IDDT = ? "
                                   "ORDER BY CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL"),
                    {iddt}, rs))
        return out;
    for (; !rs.eof(); rs.moveNext()) {
        const QString cuenta = LeeCampoTexto(rs.value(1));
        ValidaPost::Pago pago;
        // Year 23, central office 000, account DOL, means 01 and number 000070103 join into
        // 23000DOL01000070103.
        pago.deposito = LeeCampoTexto(rs.value(0)).trimmed() + central + cuenta +
                        LeeCampoTexto(rs.value(2)) + LeeCampoTexto(rs.value(3));
        // A payment from an account in the settlement currency counts by its own amount, any other
        // by the converted one. For 66500 paid from PES with 70 converted, 70 is kept. When
        // neither case holds, pagado stays without a value, which means an unknown limit and not
        // zero.
        if (!liquidacion.isEmpty() && cuenta == liquidacion)
            pago.pagado = LeeCampoDecimal(rs.value(4));
        else if (enDolares)
            pago.pagado = LeeCampoDecimal(rs.value(5));
        out.append(pago);
    }
    return out;
}

} // namespace

ValidaPost::ValidaPost(QObject *parent) : QObject(parent)
{
    // The lists are built at once so that the getters have open record sets to give before the
    // first run.
    limpiaListas();
}

// Each public operation asks for the database here before it touches any list, so a run without a
// connection throws and leaves the earlier results as they were.
CDataBase &ValidaPost::db(const char *operacion) const
{
    if (!m_db)
        throw ZelError(91, QStringLiteral("El componente de validación no tiene conexión."),
                       QStringLiteral("ValidaPost.") + QLatin1String(operacion));
    return *m_db;
}

void ValidaPost::limpiaListas()
{
    // The record sets are replaced and not just emptied, so their columns are declared again
    // before opening; Presupuesto2 fills them by these names.
    m_lista10 = Recordset();
    m_lista10.appendField(QStringLiteral("CLITTAX"), AdType::VarChar, 10);
    m_lista10.appendField(QStringLiteral("MLITSAL"), AdType::Decimal);
    m_lista10.appendField(QStringLiteral("CLITTYP"), AdType::VarChar, 10);
    m_lista10.appendField(QStringLiteral("CLITMOT"), AdType::VarChar, 10);
    m_lista10.open();
    m_lista12 = Recordset();
    m_lista12.appendField(QStringLiteral("cdeptax"), AdType::VarChar, 10);
    m_lista12.appendField(QStringLiteral("mdepimpdev"), AdType::Decimal);
    m_lista12.appendField(QStringLiteral("ideppag"), AdType::VarChar, 20);
    m_lista12.open();
    m_lista13 = QuelobLista::nueva();
    m_lista14 = QuelobLista::nueva();
    m_lista15 = QuelobLista::nueva();
    m_lista16 = QuelobLista::nueva();
    m_lista17 = QuelobLista::nueva();
}

// Adds the header's entries to list 17 without emptying it first, so limpiaListas must run before.
// It throws when the declaration has no DDT row.
void ValidaPost::cargaCaratula(const QString &pIddt, const QString &pNivel, const QString &pFecha)
{
    CDataBase &base = db("Caratula");
    Recordset ddt;
    if (!base.GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDT = ?"), {pIddt}, ddt))
        throw ZelError(-9999, QStringLiteral("La declaración %1 no está en la base local.").arg(pIddt),
                       QStringLiteral("ValidaPost"));
    QuelobLista &l = *m_lista17;
    l.Agrega(QStringLiteral("NIVEL"), pNivel, QString());
    l.Agrega(QStringLiteral("DDDTOFICIA"), ochoDigitos(pFecha), QString());
    // Codes go as their texts, while the amounts of the next loop pass through importe to get
    // their two decimals.
    for (const char *key : {"CDDTBUR", "ISTA", "CDDTIMPEXP", "CDDTAGR", "NDDTIMMIOE", "CDDTDEVFOB",
                            "CDDTDEVFLE", "CDDTDEVASS", "CDDTPAIDST", "CDDTCIRVIS"})
        l.Agrega(QString::fromLatin1(key), LeeCampoTexto(ddt.value(QString::fromLatin1(key))),
                 QString());
    for (const char *key : {"MDDTFOB", "MDDTFLE", "MDDTASS"})
        l.Agrega(QString::fromLatin1(key), importe(ddt, QString::fromLatin1(key)), QString());
}

void ValidaPost::ValidaItem(const QString &pIddt, const QString &pNart, const QString &pFechaOfic,
                            Decimal &pBaseDivisa, Decimal &pBaseImponible)
{
    CDataBase &base = db("ValidaItem");
    Q_EMIT Progreso(QStringLiteral("Validando Item %1").arg(pNart));
    // Emptying comes before the item is read, so a missing item leaves no data of the previous one
    // in the lists. The two bases and m_valor5 are not touched in that case.
    limpiaListas();
    Recordset art;
    if (!base.GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = ?"), {pIddt, pNart},
                    art))
        throw ZelError(-9999, QStringLiteral("El ítem %1 no está en la base local.").arg(pNart),
                       QStringLiteral("ValidaPost.ValidaItem"));
    cargaCaratula(pIddt, QStringLiteral("C"), pFechaOfic);

    // The factor from the permit's FOB currency to the settlement currency.
    Decimal cotizacion(1);
    Recordset ddt;
    base.GetRs(QStringLiteral("SELECT CDDTDEVFOB FROM DDT WHERE IDDT = ?"), {pIddt}, ddt);
    // Without a DDT row or a currency the text is empty, the condition below fails and the factor
    // stays 1.
    const QString moneda = ddt.eof() ? QString() : LeeCampoTexto(ddt.value(0)).trimmed();
    Recordset tpr;
    // Only a permit in the local currency that differs from the settlement one is converted. The
    // quote is read last, so TPR is not queried for the others.
    if (!moneda.isEmpty() && moneda != base.PtrCNat(QStringLiteral("DEVLIQ"), 1) &&
        moneda == base.PtrCNat(QStringLiteral("DEVLOC"), 1) &&
        base.GetRs(QStringLiteral("SELECT MTPRCOTIZ FROM TPR WHERE IDDT = ?"), {pIddt}, tpr)) {
        // A quote of 4 gives a factor of 1 / 4 = 0.25. A zero or negative quote is passed over,
        // which also avoids dividing by zero, and leaves the factor at 1.
        const Decimal c = LeeCampoDecimal(tpr.value(0));
        if (c.sign() > 0)
            cotizacion = Decimal(1) / c;
    }
    auto monto = [&](const char *columna) {
        return LeeCampoDecimal(art.value(QString::fromLatin1(columna)));
    };
    // With FOB 600, freight 60, insurance 12, 10 to include and 2 to deduct the base is 680; at a
    // factor of 0.25 the taxable base is 170.
    pBaseDivisa = monto("MARTFOB") + monto("MARTFLE") + monto("MARTASS") + monto("MARTAJUINC") -
                  monto("MARTAJUDED");
    pBaseImponible = pBaseDivisa * cotizacion;
    m_valor5 = cotizacion;

    QuelobLista &item = *m_lista16;
    // "4501.10.00.000A" is sent as "4501.10.00.000". The test for an empty position is needed
    // because chopped may not take more characters than the text has.
    const QString posicion = LeeCampoTexto(art.value(QStringLiteral("IESPNCE")));
    item.Agrega(QStringLiteral("NIVEL"), QStringLiteral("I"), QString());
    item.Agrega(QStringLiteral("DDDTOFICIA"), ochoDigitos(pFechaOfic), QString());
    // The position goes without its check letter, as the tariff control takes it.
    item.Agrega(QStringLiteral("IESPNCE"), posicion.isEmpty() ? posicion : posicion.chopped(1),
                QString());
    item.Agrega(QStringLiteral("SLLAMA"), QStringLiteral("1"), QString());
    item.Agrega(QStringLiteral("MODELO"), QStringLiteral("0"), QString());
    item.Agrega(QStringLiteral("NART"), pNart, QString());
    // Oficializa compares these same columns, so one added to ValoresItem enters list 16 and also
    // starts to count as a change of the item.
    for (const char16_t *c : ValoresItem)
        item.Agrega(QString::fromUtf16(c), importe(art, QString::fromUtf16(c)), QString());
    item.Agrega(QStringLiteral("CARTUNTEST"), LeeCampoTexto(art.value(QStringLiteral("CARTUNTEST"))),
                QString());

    Recordset rs;
    if (base.GetRs(QStringLiteral("SELECT CCPL, MCPL FROM CPL WHERE ICPL = ? AND NART = ? ORDER BY CCPL"),
                   {pIddt, pNart}, rs))
        for (; !rs.eof(); rs.moveNext())
            m_lista13->Agrega(LeeCampoTexto(rs.value(0)), LeeCampoTexto(rs.value(1)), QString());
    if (base.GetRs(QStringLiteral("SELECT CSVLSVL, LSVLSVL FROM SVL WHERE IDDT = ? AND NART = ? "
                                  "ORDER BY CSVLSVL"),
                   {pIddt, pNart}, rs))
        for (; !rs.eof(); rs.moveNext())
            m_lista14->Agrega(LeeCampoTexto(rs.value(0)), LeeCampoTexto(rs.value(1)), QString());
    // An advantage is only a key, so its entry has an empty value, unlike the pairs of lists 13
    // and 14.
    if (base.GetRs(QStringLiteral("SELECT CSRG FROM SRG WHERE ISRG = ? AND NART = ? ORDER BY CSRG"),
                   {pIddt, pNart}, rs))
        for (; !rs.eof(); rs.moveNext())
            m_lista15->Agrega(LeeCampoTexto(rs.value(0)), QString(), QString());
    // The empty text tells the listener of Progreso that the step is over.
    Q_EMIT Progreso(QString());
}

void ValidaPost::PresupuestoGral(QString &pIddt, const QString &pFechaOfic)
{
    CDataBase &base = db("PresupuestoGral");
    Q_EMIT Progreso(QStringLiteral("Presupuesto General"));
    limpiaListas();
    cargaCaratula(pIddt, QStringLiteral("C"), pFechaOfic);
    Recordset sumas;
    // Sums without a GROUP BY give one row even when the declaration has no items: the count is
    // then 0 and the sums are null.
    base.GetRs(QStringLiteral("SELECT SUM(MARTFOB), SUM(MARTFLE), SUM(MARTASS), COUNT(*) FROM ART "
                              "WHERE IDDT = ?"),
               {pIddt}, sumas);
    m_lista17->Agrega(QStringLiteral("SUMFOB"), LeeCampoDecimal(sumas.value(0)).toDotString(2),
                      QString());
    m_lista17->Agrega(QStringLiteral("SUMFLE"), LeeCampoDecimal(sumas.value(1)).toDotString(2),
                      QString());
    m_lista17->Agrega(QStringLiteral("SUMASS"), LeeCampoDecimal(sumas.value(2)).toDotString(2),
                      QString());
    m_lista17->Agrega(QStringLiteral("ITEMS"), LeeCampoTexto(sumas.value(3)), QString());
    Q_EMIT Progreso(QString());
}

void ValidaPost::Presupuesto2(QString &pIddt, const QString &pFechaOper)
{
    Q_UNUSED(pFechaOper);
    CDataBase &base = db("Presupuesto2");
    Q_EMIT Progreso(QStringLiteral("Calculando Diferencias"));
    limpiaListas();
    // What the permit was charged and how it paid: its tax and payment lines as the retrieval
    // brought them, read before a run puts the correction's in their place (and the budget
    // window deletes the payment lines) and kept for the later runs.
    if (!m_permisos.contains(pIddt))
        m_permisos.insert(
            pIddt, {lineasDe(base,
                             QStringLiteral("SELECT CLITTAX, CLITTYP, SUM(MLIT), SUM(MLITBOC), "
                                            "MAX(CLITMOT) FROM LIT WHERE ILIQ = ? "
                                            "GROUP BY CLITTAX, CLITTYP"),
                             pIddt),
                    pagosDe(base, pIddt)});
    // The reference points into m_permisos, so nothing may be inserted there while it is in use;
    // the only insertion is the one above.
    const Liquidacion &antes = m_permisos[pIddt].liquidacion;
    // The correction's: every concept its budgets settled, the declaration's own included.
    const Liquidacion ahora =
        lineasDe(base,
                 QStringLiteral("SELECT CLQATAX, CLQATYP, SUM(MLQA), SUM(MLQABOC), "
                                "MAX(CLQAMOTGAR) FROM LQA WHERE ILIQ = ? "
                                "GROUP BY CLQATAX, CLQATYP"),
                 pIddt);
    // Both type codes come from the PTR table. Types equal to neither can show a growth in
    // Lista10, but give no refund and enter no total.
    const QString aPagar = base.PtrCNat(QStringLiteral("TIPTAX"), 0);
    const QString aGarantizar = base.PtrCNat(QStringLiteral("TIPTAX"), 1);

    // What each payment can still give back, in the order the refunds take it.
    QList<Pago> pagos = m_permisos[pIddt].pagos;
    // Shares out one tax's refund over the payments and writes a Lista12 row for each part. The
    // list of payments is a working copy common to all taxes: with payments of 30 and 70, a refund
    // of 40 takes 30 and 10, and a following one of 5 comes from the second, which still has 60.
    // The amounts kept in m_permisos stay whole for the next run.
    const auto devuelve = [&](const QString &tax, Decimal monto) {
        const auto fila = [&](const QString &deposito, const Decimal &importe) {
            m_lista12.addNew();
            m_lista12.setValue(QStringLiteral("cdeptax"), tax);
            m_lista12.setValue(QStringLiteral("mdepimpdev"), importe);
            m_lista12.setValue(QStringLiteral("ideppag"), deposito);
            m_lista12.update();
        };
        // The last payment takes what the others could not give back.
        for (qsizetype i = 0; i < pagos.size() && monto.sign() > 0; ++i) {
            Pago &p = pagos[i];
            const bool ultimo = i == pagos.size() - 1;
            // A used up payment is skipped, or it would get a row of zero. The last one is exempt,
            // since it must take whatever remains.
            if (!ultimo && p.pagado && p.pagado->sign() <= 0)
                continue;
            Decimal parte = monto;
            // The part is cut only for a known limit. A payment without a value takes the whole
            // remainder even when others follow it.
            if (!ultimo && p.pagado && *p.pagado < monto)
                parte = *p.pagado;
            // The last payment's amount can fall below zero here; it is not read as a limit for
            // that payment.
            if (p.pagado)
                *p.pagado -= parte;
            monto -= parte;
            fila(p.deposito, parte);
        }
        // Something can remain only when the permit has no payment lines, and the refund is then
        // written with an empty deposit.
        if (monto.sign() > 0)
            fila(QString(), monto);
    };

    // The new lines are joined with the old keys missing from them, so that a tax gone from the
    // correction is compared too, as falling to zero. The new line wins for a key on both sides,
    // which makes the motive in Lista10 the correction's.
    Liquidacion claves = ahora;
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        if (!claves.contains(it.key()))
            claves.insert(it.key(), it.value());
    for (auto it = claves.cbegin(); it != claves.cend(); ++it) {
        // A key absent on one side reads as an empty line: a tax new at 7 differs by 7, and one
        // that went from 100 to 120 by 20. Equal amounts give no row.
        const Decimal diferencia = ahora.value(it.key()).monto - antes.value(it.key()).monto;
        if (diferencia.sign() > 0) {
            m_lista10.addNew();
            m_lista10.setValue(QStringLiteral("CLITTAX"), it.key().first);
            m_lista10.setValue(QStringLiteral("MLITSAL"), diferencia);
            m_lista10.setValue(QStringLiteral("CLITTYP"), it.key().second);
            m_lista10.setValue(QStringLiteral("CLITMOT"), it.value().motivo);
            m_lista10.update();
        } else if (diferencia.sign() < 0 && it.key().second == aPagar) {
            // The sign is turned because devuelve works with a positive amount: from 50 to 20 the
            // difference is -30 and the refund 30.
            devuelve(it.key().first, -diferencia);
        }
    }
    // The readers start at the first row, while adding leaves the cursor on the last; an empty
    // list has no row to go to.
    if (m_lista10.recordCount() > 0)
        m_lista10.moveFirst();
    if (m_lista12.recordCount() > 0)
        m_lista12.moveFirst();

    // The correction's liquidation takes the place of the permit's: the budget shows it, the
    // print settles the declaration with it and the filing sends it.
    Decimal pagar, garantizar;
    Transaction tx(base);
    // Once these lines are gone, the copy in m_permisos is what a later run compares with.
    base.Execute(QStringLiteral("DELETE FROM LIT WHERE ILIQ = ?"), {pIddt});
    for (auto it = ahora.cbegin(); it != ahora.cend(); ++it) {
        const Linea &l = it.value();
        // The balance MLITSAL starts equal to the amount. The motive "NULO" is stored as an empty
        // text, the others as they come.
        base.Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITBOC, "
                                    "MLITSAL, CLITMOT) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {pIddt, it.key().first, it.key().second, l.monto, l.boc, l.monto,
                      l.motivo == u"NULO" ? QStringLiteral("") : l.motivo});
        // Lines to pay of 120, 20, 10 and 7 make 157, and a guarantee of 5 goes to the other
        // total.
        if (it.key().second == aPagar)
            pagar += l.monto;
        else if (it.key().second == aGarantizar)
            garantizar += l.monto;
    }
    // This only updates, so the LIQ row must exist beforehand for the totals to be kept.
    base.Execute(QStringLiteral("UPDATE LIQ SET MLIQ = ?, MLIQGAR = ? WHERE ILIQ = ?"),
                 {pagar, garantizar, pIddt});
    tx.commit();
    Q_EMIT Progreso(QString());
}

Recordset ValidaPost::Oficializa(QString &pIddt, const QString &pFechaOper, Recordset &pArt,
                                 Recordset &pSbt, Recordset &pDcn, Recordset &pAfi)
{
    Q_UNUSED(pFechaOper);
    CDataBase &base = db("Oficializa");
    Q_EMIT Progreso(QStringLiteral("Seleccionando Items"));
    Recordset enviar;
    enviar.appendField(QStringLiteral("NART"), AdType::VarChar, 4);
    enviar.open();

    Recordset art, sbt, dcn, afi;
    // The rows are compared by position with the snapshots, so SBT, DCN and AFI must be read here
    // in the order the snapshots were taken.
    base.GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT"), {pIddt}, art);
    base.GetRs(QStringLiteral("SELECT * FROM SBT WHERE IDDT = ? ORDER BY NART, ISBT"), {pIddt}, sbt);
    base.GetRs(QStringLiteral("SELECT * FROM DCN WHERE IDCN = ? "
                              "ORDER BY NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU"),
               {pIddt}, dcn);
    base.GetRs(QStringLiteral("SELECT * FROM AFI WHERE IDDT = ? "
                              "ORDER BY NART, CAFIPARA, IAFIDOC, CAFICVEN"),
               {pIddt}, afi);
    // The item numbers are gathered first because filasDeItem moves the cursor of art, which would
    // upset a loop running over it.
    QStringList items;
    if (art.recordCount() > 0)
        for (art.moveFirst(); !art.eof(); art.moveNext())
            items.append(LeeCampoTexto(art.value(QStringLiteral("NART"))));
    for (const QString &nart : items) {
        bool cambia = false;
        // Values of the item against its snapshot row (a new item has none).
        const QList<QList<Value>> antes = filasDeItem(pArt, QStringLiteral("NART"), nart);
        const QList<QList<Value>> ahora = filasDeItem(art, QStringLiteral("NART"), nart);
        // An item without a snapshot row is new and is sent without comparing anything.
        if (antes.isEmpty() || ahora.isEmpty()) {
            cambia = true;
        } else {
            // Only the columns of ValoresItem count for ART; a change in another of its columns
            // does not send the item. A column missing from either record set is passed over.
            for (const char16_t *c : ValoresItem) {
                const QString col = QString::fromUtf16(c);
                const int ia = pArt.fieldIndex(col), ib = art.fieldIndex(col);
                if (ia < 0 || ib < 0)
                    continue;
                // The comparison is by decimal value, so a different number of decimals is no
                // change. One differing column is enough.
                if (!(LeeCampoDecimal(antes.first().value(ia)) ==
                      LeeCampoDecimal(ahora.first().value(ib)))) {
                    cambia = true;
                    break;
                }
            }
        }
        // The other three tables are compared over all their columns, and only while no difference
        // has been found.
        cambia = cambia ||
                 !mismasFilas(filasDeItem(pSbt, QStringLiteral("NART"), nart),
                              filasDeItem(sbt, QStringLiteral("NART"), nart)) ||
                 !mismasFilas(filasDeItem(pDcn, QStringLiteral("NDCNART"), nart),
                              filasDeItem(dcn, QStringLiteral("NDCNART"), nart)) ||
                 !mismasFilas(filasDeItem(pAfi, QStringLiteral("NART"), nart),
                              filasDeItem(afi, QStringLiteral("NART"), nart));
        if (cambia) {
            enviar.addNew();
            enviar.setValue(QStringLiteral("NART"), nart);
            enviar.update();
        }
    }
    // The result is handed over on its first row, so a caller can loop to the end without
    // rewinding.
    if (enviar.recordCount() > 0)
        enviar.moveFirst();
    Q_EMIT Progreso(QString());
    return enviar;
}

void ValidaPost::Cierra(QString &pIddt, const QString &pFechaOper)
{
    Q_UNUSED(pIddt);
    Q_UNUSED(pFechaOper);
    // Called only for its check: closing without a connection throws like the other operations.
    db("Cierra");
    Q_EMIT Progreso(QStringLiteral("Cerrando Post Embarque"));
    limpiaListas();
    // The factor goes back to its starting value, so Valor5 no longer speaks of the last item.
    m_valor5 = Decimal(1);
    Q_EMIT Progreso(QString());
}
