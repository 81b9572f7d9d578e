// The settlement lines of a general liquidation, in memory and into LIT and BNF.
#include "CLitMen.h"

#include "CDataBase.h"
#include "Globals.h"
#include "UtilFnc.h"

namespace {

// These widths serve both the stored columns and the searches: agrega pads with them and so do
// AddVerifConc and HayConcepto. A width changed on one side only would make a code miss its own
// line.
constexpr int AnchoTax = 3;
constexpr int AnchoTyp = 1;
constexpr int AnchoMot = 4;

// Names of the in-memory fields, not of the tables' columns: Carga reads CLITTAX from LIT and
// agrega stores it here as clittax.
const QString Ctax = QStringLiteral("clittax");
const QString Ctyp = QStringLiteral("clittyp");
const QString Mlit = QStringLiteral("mlit");
const QString Msal = QStringLiteral("mlitsal");
const QString Mboc = QStringLiteral("mlitboc");
const QString Dven = QStringLiteral("dlitven");
const QString Cmot = QStringLiteral("clitmot");

// A fixed-width text as the line set holds it. A longer text is kept whole: cutting a code
// would store another code.
QString ancho(const QString &text, int width)
{
    // The last argument turns truncation off: at width 3, "1" becomes "1" and two blanks, while
    // "1234" comes back unchanged.
    return text.leftJustified(width, u' ', false);
}

// Undoes ancho before a code goes to a table. Blanks at the start stay, and a text of blanks alone
// becomes empty.
QString sinRelleno(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}

// An amount as the line set keeps it: an exact decimal, or Null.
Value monto(const Value &v)
{
    // An empty value is held as Null too, not as 0, so GetMonto can still tell "no amount" from an
    // amount of zero.
    if (v.isNull() || v.isEmpty())
        return Value::null();
    return Value(v.toDecimal());
}

QDateTime fecha(const QDateTime &d)
{
    // The field holds a real date in each line; "no due date" is date zero, which ToArchivoLit
    // recognises through esFechaCero and writes as NULL.
    return d.isValid() ? d : Value::dateZero();
}

bool esFechaCero(const QDateTime &d)
{
    // Only the day is compared, so a time carried along with date zero does not turn it into a due
    // date.
    return d.date() == Value::dateZero().date();
}

} // namespace

CLitMen::CLitMen()
{
    // No table stands behind this set: its structure is what is appended here, and it must be
    // complete before open, after which agrega can add lines.
    m_rs.appendField(Ctax, AdType::Char, AnchoTax);
    m_rs.appendField(Ctyp, AdType::Char, AnchoTyp);
    m_rs.appendField(Mlit, AdType::Decimal);
    m_rs.appendField(Msal, AdType::Decimal);
    m_rs.appendField(Mboc, AdType::Decimal);
    m_rs.appendField(Dven, AdType::DBDate);
    m_rs.appendField(Cmot, AdType::Char, AnchoMot);
    m_rs.open();
}

CLitMen::~CLitMen()
{
    m_rs.close();
}

bool CLitMen::EsBeneficio(const Value &tipo)
{
    // The trimmed test is the one that catches lines held here: agrega pads an empty type to " ",
    // which is neither Null nor empty.
    return tipo.isNull() || tipo.isEmpty() || tipo.toText().trimmed().isEmpty();
}

// AddConc, AddVerifConc and Carga all add their lines through here, so the padding, the Null
// amounts and date zero are settled in one place.
void CLitMen::agrega(const QString &ctax, const QString &tipo, const Value &montoLin,
                     const Value &saldo, const Value &montoboc, const QDateTime &vencim,
                     const QString &motivo)
{
    m_rs.addNew();
    m_rs.setValue(Ctax, ancho(ctax, AnchoTax));
    m_rs.setValue(Ctyp, ancho(tipo, AnchoTyp));
    m_rs.setValue(Mlit, monto(montoLin));
    m_rs.setValue(Msal, monto(saldo));
    m_rs.setValue(Mboc, monto(montoboc));
    m_rs.setValue(Dven, fecha(vencim));
    m_rs.setValue(Cmot, ancho(motivo, AnchoMot));
    m_rs.update();
    m_rs.updateBatch();
}

void CLitMen::AddConc(const QString &pCtax, const QString &pTipo, const Value &pMonto,
                      const Value &pSaldo, const Value &pMontoboc, const QDateTime &pFVencim,
                      const QString &pMotivo)
{
    agrega(pCtax, pTipo, pMonto, pSaldo, pMontoboc, pFVencim, pMotivo);
}

void CLitMen::AddVerifConc(const QString &pCtax, const QString &pTipo, const Value &pMonto,
                           const Value &pSaldo, const Value &pMontoboc,
                           const QDateTime &pFVencim, const QString &pMotivo)
{
    // Both sides compared at the column's width, so that a short code finds its own line.
    const QString buscado = ancho(pCtax, AnchoTax);
    // The search moves the shared cursor. The count is tested first because an empty set has no
    // first line to go to.
    if (m_rs.recordCount() > 0) {
        m_rs.moveFirst();
        while (!m_rs.eof()) {
            // The first match ends the search, so of two lines with one code just the earlier
            // grows: 100 held and 50 passed leave 150 in it.
            if (m_rs.value(Ctax).toText() == buscado) {
                // A Null held adds as 0: the sum must not lose the amount added to it.
                m_rs.setValue(Mlit, UtilFnc::LeeCampoDecimal(m_rs.value(Mlit))
                                        + UtilFnc::LeeCampoDecimal(pMonto));
                m_rs.setValue(Mboc, UtilFnc::LeeCampoDecimal(m_rs.value(Mboc))
                                        + UtilFnc::LeeCampoDecimal(pMontoboc));
                m_rs.setValue(Msal, UtilFnc::LeeCampoDecimal(m_rs.value(Msal))
                                        + UtilFnc::LeeCampoDecimal(pSaldo));
                m_rs.update();
                m_rs.updateBatch();
                m_rs.moveNext();
                return;
            }
            m_rs.moveNext();
        }
    }
    agrega(pCtax, pTipo, pMonto, pSaldo, pMontoboc, pFVencim, pMotivo);
}

void CLitMen::AvanzaConcepto()
{
    m_rs.moveNext();
}

// Lines already held stay, and those of LIT come after them. True says that LIT has lines for the
// liquidation, not that one was added: when none has the type asked for, nothing is appended and
// the answer is still True.
bool CLitMen::Carga(const QString &pIddtext, const QString &pTipo)
{
    CDataBase &db = Inicio::baseDeDatos();
    Recordset lit;
    db.GetRs(QStringLiteral("SELECT * FROM LIT WHERE ILIQ = ?"), {pIddtext}, lit);
    if (lit.eof()) {
        lit.close();
        return false;
    }
    for (; !lit.eof(); lit.moveNext()) {
        const QString tipo = UtilFnc::LeeCampoTexto(lit.value(QStringLiteral("CLITTYP")));
        if (pTipo != QLatin1String("*") && pTipo != tipo)
            continue;
        // The amounts go on as raw values, not through LeeCampoDecimal, so that a NULL in LIT
        // stays Null in the line.
        agrega(UtilFnc::LeeCampoTexto(lit.value(QStringLiteral("CLITTAX"))), tipo,
               lit.value(QStringLiteral("MLIT")), lit.value(QStringLiteral("MLITSAL")),
               lit.value(QStringLiteral("MLITBOC")),
               UtilFnc::LeeCampoFecha(lit.value(QStringLiteral("DLITVEN"))),
               UtilFnc::LeeCampoTexto(lit.value(QStringLiteral("CLITMOT"))));
    }
    lit.close();
    return true;
}

bool CLitMen::FinLiquidacion() const
{
    return m_rs.eof();
}

QString CLitMen::GetCodigo() const
{
    return m_rs.value(Ctax).toText();
}

void CLitMen::GetConceptos(QString &pCtax, QString &pClittyp, Decimal &pMlit, Decimal &pMlitsal,
                           Decimal &pMlitboc, QDateTime &pDlitven, QString &pClitmot) const
{
    pCtax = UtilFnc::LeeCampoTexto(m_rs.value(Ctax));
    pClittyp = UtilFnc::LeeCampoTexto(m_rs.value(Ctyp));
    pMlit = UtilFnc::LeeCampoDecimal(m_rs.value(Mlit));
    pMlitsal = UtilFnc::LeeCampoDecimal(m_rs.value(Msal));
    pMlitboc = UtilFnc::LeeCampoDecimal(m_rs.value(Mboc));
    pDlitven = UtilFnc::LeeCampoFecha(m_rs.value(Dven));
    pClitmot = UtilFnc::LeeCampoTexto(m_rs.value(Cmot));
}

Value CLitMen::GetMonto() const
{
    return m_rs.value(Mlit);
}

Value CLitMen::GetMontoboc() const
{
    return m_rs.value(Mboc);
}

Value CLitMen::GetSaldo() const
{
    return m_rs.value(Msal);
}

QString CLitMen::GetSMonto() const
{
    return m_rs.value(Mlit).toText();
}

bool CLitMen::HayConcepto(const QString &pCtax)
{
    bool hay = false;
    const QString buscado = ancho(pCtax, AnchoTax);
    if (m_rs.recordCount() > 0) {
        for (m_rs.moveFirst(); !m_rs.eof(); m_rs.moveNext()) {
            if (m_rs.value(Ctax).toText() == buscado) {
                hay = true;
                break;
            }
        }
        // Done whether or not the code was found, so a caller in the middle of a walk loses its
        // place by asking.
        m_rs.moveFirst();
    }
    return hay;
}

bool CLitMen::HayLiquidacion() const
{
    // Counts the lines instead of looking at the cursor, so the answer does not depend on where a
    // walk stands.
    return m_rs.recordCount() == 0;
}

void CLitMen::PrimerConcepto()
{
    m_rs.moveFirst();
}

// EsBeneficio splits the set between this writer and ToArchivoLit: a line goes to exactly one of
// them, so both calls are needed to store a mixed set.
void CLitMen::ToArchivoBnf(const QString &pIddt)
{
    CDataBase &db = Inicio::baseDeDatos();
    Transaction tx(db);
    if (m_rs.recordCount() > 0) {
        for (m_rs.moveFirst(); !m_rs.eof(); m_rs.moveNext()) {
            if (!EsBeneficio(m_rs.value(Ctyp)))
                continue;
            // The amount goes as held, without the rounding to 2 places that ToArchivoLit applies;
            // a Null one is written as 0.
            db.Execute(QStringLiteral("INSERT INTO BNF (IBNF, CBNFTAX, MBNF, NART) "
                                      "VALUES (?, ?, ?, '0000')"),
                       {pIddt, sinRelleno(m_rs.value(Ctax).toText()),
                        UtilFnc::LeeCampoDecimal(m_rs.value(Mlit))});
        }
    }
    // Reached only when no insert raised; an exception leaves the loop before it, and with it the
    // function.
    tx.commit();
}

void CLitMen::ToArchivoLit(const QString &pIddt)
{
    CDataBase &db = Inicio::baseDeDatos();
    Transaction tx(db);
    if (m_rs.recordCount() > 0) {
        for (m_rs.moveFirst(); !m_rs.eof(); m_rs.moveNext()) {
            if (EsBeneficio(m_rs.value(Ctyp)))
                continue;
            // The padding comes off before the comparison, so a motive of four blanks counts as
            // empty.
            QString motivo = sinRelleno(UtilFnc::LeeCampoTexto(m_rs.value(Cmot)));
            // Always a text, never NULL: "NULO" is stored as an empty motive.
            if (motivo == QLatin1String("NULO") || motivo.isEmpty())
                motivo = QStringLiteral("");
            const QDateTime vence = UtilFnc::LeeCampoFecha(m_rs.value(Dven));
            // Date zero becomes NULL; any other due date is stored as a day, without its time.
            const Value vencimiento = esFechaCero(vence) ? Value::null() : Value(vence.date());
            db.Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITBOC, "
                                      "CLITMOT, MLITSAL, DLITVEN) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {pIddt, sinRelleno(m_rs.value(Ctax).toText()),
                        sinRelleno(m_rs.value(Ctyp).toText()),
                        UtilFnc::LeeCampoDecimal(m_rs.value(Mlit)).rounded(2),
                        UtilFnc::LeeCampoDecimal(m_rs.value(Mboc)).rounded(2), motivo,
                        UtilFnc::LeeCampoDecimal(m_rs.value(Msal)).rounded(2), vencimiento});
        }
    }
    // As in ToArchivoBnf, the commit waits for the last line, so that no part of the set is kept
    // alone.
    tx.commit();
}
