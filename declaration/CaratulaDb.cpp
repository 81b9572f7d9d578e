/*
 * Stores and reloads the header of a customs declaration in the local database. GrabaCaratula
 * drives the store: in one transaction it drops or invalidates what hung on the old header, writes
 * the DDT row, spreads freight and insurance over the ART items and rewrites the header's rows in
 * CPL, DVD, TPR and TRC. The order counts, because the old deposit is read before the DDT row is
 * overwritten and the spreading reads its amounts back from the new row. The Lee functions query
 * the same tables for the form, with the declaration identifier as the common key.
 */
#include "CaratulaDb.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "EstadoDb.h"
#include "Globals.h"
#include "UtilFnc.h"

#include <QDate>

namespace {

CDataBase &baseCaratula()
{
    return Inicio::baseDeDatos();
}

Value nulo(const Value &v)
{
    return UtilFnc::ConvierteNulo(v);
}

// The NART value that sets the header's own rows in CPL and DVD apart from rows with another NART;
// the deletes and reads filter on it, so rows of items stay untouched.
const QString HeaderNart = QStringLiteral("0000");

// The DDT columns the header store writes, in the order it assigns them, with their values.
QList<std::pair<const char *, Value>> columnasDDT(const CaratulaDb::Cabecera &c)
{
    // Three columns are cut from fixed positions of the identifier. With an identifier such as
    // 24001EC01000123A, CDDTEXE gets "24", NDDTSEQ gets "000123" and CDDTLTECLE gets "A".
    const QString &id = c.iddt;
    // The text must be day first, as in 15/03/2024; any other form gives an invalid QDate, and
    // DDDTOFICIA is then stored as NULL instead of failing the store.
    const QDate fecha = QDate::fromString(baseCaratula().OperDate(), QStringLiteral("dd/MM/yyyy"));
    // An update writes this whole list too, so the columns given as null lose earlier content at
    // each store. CDDTSTUDEV and CDDTSTUSGG fall back to invalid and stay so until a later
    // validation writes them again; CDDTSTUBUL keeps the state carried in the header unless the
    // declaration is new.
    return {
        {"IDDTEXT", nulo(id)},
        {"IDDT", nulo(id)},
        {"ISTA", nulo(c.ista)},
        {"IDAL", nulo(c.idal)},
        {"IRVI", Value::null()},
        {"CDDTEXE", id.left(2)},
        {"CDDTBUR", Constantes::gAduana},
        {"CDDTTYPDEC", c.ista.toText()},
        {"NDDTSEQ", id.mid(9, 6)},
        {"CDDTLTECLE", id.mid(15, 1)},
        {"CDDTPRD", nulo(c.cddtprd)},
        {"CDDTAGR", Inicio::gCuit},
        {"DDDTOFICIA", fecha.isValid() ? Value(fecha) : Value::null()},
        {"CDDTSTUDEV", Constantes::gInvalido},
        {"CDDTSTUSGG", Constantes::gInvalido},
        {"CDDTSTUBUL", c.nueva ? Constantes::gInvalido : c.cddtstubul},
        {"CDDTGEN", QStringLiteral("1")},
        {"CDDTIMPEXP", Constantes::gImpExp},
        {"CDDTCIRVIS", Value::null()},
        {"CDDTRAMO", Value::null()},
        {"CDDTISPAFF", Value::null()},
        {"CDDTBURDST", nulo(c.cddtburdst)},
        {"CDDTPAIDST", nulo(c.cddtpaidst)},
        {"IDDTRECTIF", Value::null()},
        {"NDDTNUMCVT", nulo(c.nddtnumcvt)},
        {"LDDTNOMFOD", nulo(c.lddtnomfod)},
        {"NDDTIMMIOE", nulo(c.nddtimmioe)},
        {"LDDTNOMIOE", nulo(c.lddtnomioe)},
        {"CDDTIVA", nulo(c.cddtiva)},
        {"CDDTDEVASS", nulo(c.cddtdevass)},
        {"CDDTDEVFLE", nulo(c.cddtdevfle)},
        {"CDDTDEVFOB", nulo(c.cddtdevfob)},
        {"CDDTMOT", nulo(c.cddtmot)},
        {"QDDTREGSUS", nulo(c.qddtregsus)},
        {"MDDTASS", nulo(c.mddtass)},
        {"MDDTFLE", nulo(c.mddtfle)},
        {"MDDTFOB", nulo(c.mddtfob)},
        {"CDDTINCOTE", nulo(c.cddtincote)},
        {"CDDTFACPAG", nulo(c.cddtfacpag)},
        {"DDDTDJV", nulo(c.dddtdjv)},
        {"CDDTPFXTIT", nulo(c.cddtpfxtit)},
        {"CDDTCRPZN1", nulo(c.cddtcrpzn1)},
        {"CDDTORG", nulo(c.cddtorg)},
        {"CDDTTIN", nulo(c.cddttin)},
        {"CDDTETAAUX", nulo(c.cddtetaaux)},
    };
}

// Inserts the row, or updates the existing one, of the header.
void escribeDDT(CDataBase &db, const CaratulaDb::Cabecera &c, bool nuevaFila)
{
    // Names and values are split into two parallel lists. The placeholders are matched by
    // position, so both must keep the order of columnasDDT; a new column is added there and needs
    // no change here.
    const auto columnas = columnasDDT(c);
    QStringList nombres;
    QList<Value> valores;
    for (const auto &[nombre, valor] : columnas) {
        nombres << QString::fromLatin1(nombre);
        valores << valor;
    }
    if (nuevaFila) {
        QStringList marcas;
        for (int i = 0; i < nombres.size(); ++i)
            marcas << QStringLiteral("?");
        db.Execute(QStringLiteral("INSERT INTO DDT (%1) VALUES (%2)")
                       .arg(nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                   valores);
        return;
    }
    QStringList asignaciones;
    for (const QString &n : nombres)
        asignaciones << n + QStringLiteral(" = ?");
    // One value more than the assignments: it fills the placeholder of the WHERE clause, so it has
    // to be appended last.
    valores << c.iddt;
    db.Execute(QStringLiteral("UPDATE DDT SET %1 WHERE IDDTEXT = ?")
                   .arg(asignaciones.join(QStringLiteral(", "))),
               valores);
}

// Keeps the one TPR row of the declaration: inserted when the look-up finds none, updated
// otherwise. ITIT is touched only when an existing row meets a header without deposit, and is then
// cleared; with a deposit it keeps what it had.
void actualizaTPR(CDataBase &db, const CaratulaDb::Cabecera &c)
{
    Recordset rs;
    const bool existe =
        db.GetRs(QStringLiteral("SELECT IDDT FROM TPR WHERE IDDT = ?"), {c.iddt}, rs);
    rs.close();
    const bool sinDeposito = c.idal.toText().isEmpty();
    if (!existe) {
        db.Execute(
            QStringLiteral("INSERT INTO TPR (IDDT, MTPRAJUINC, MTPRAJUDED) VALUES (?, ?, ?)"),
            {c.iddt, nulo(c.ajuinc), nulo(c.ajuded)});
        return;
    }
    db.Execute(sinDeposito ? QStringLiteral("UPDATE TPR SET MTPRAJUINC = ?, MTPRAJUDED = ?, "
                                            "ITIT = NULL WHERE IDDT = ?")
                           : QStringLiteral("UPDATE TPR SET MTPRAJUINC = ?, MTPRAJUDED = ? "
                                            "WHERE IDDT = ?"),
               {nulo(c.ajuinc), nulo(c.ajuded), c.iddt});
}

// An ART row as ProrrateaFobItem needs it. nart is the key for the update, nartext decides which
// item is the last, and sumable says whether its amounts enter the sums of the others.
struct Item
{
    QString nart;
    Value nartext;
    bool sumable = false;
    Decimal fob, flete, seguro;
};

// Whether the item counts in the sums of the other items: an item of type "G" does not, nor
// one without a type (the sums compare CARTTYP <> 'G', which a NULL never meets).
bool sumaEnTotales(const Value &tipo)
{
    // The comparison ignores case, so "g" is left out just like "G".
    return !tipo.isNull() && !tipo.isEmpty() &&
           tipo.toText().compare(QStringLiteral("G"), Qt::CaseInsensitive) != 0;
}

} // namespace

namespace CaratulaDb {

void GrabaCaratula(const Cabecera &c)
{
    CDataBase &db = baseCaratula();
    trapped(QStringLiteral("FCaratula.ChangeCaratula"), [&] {
        // Leaving the block through an error skips the commit at the end, so none of the
        // statements below is kept. The functions called here that open a Transaction of their own
        // run nested in this one.
        Transaction transaccion(db);
        if (c.borraIngBrutos) {
            db.Execute(QStringLiteral("DELETE FROM DIB WHERE IDDT = ?"), {c.iddt});
            db.Execute(QStringLiteral("DELETE FROM CIB WHERE IDDT = ?"), {c.iddt});
        }
        // Marks the items and the gross-income rows invalid and deletes the general liquidation,
        // since they were worked out from the header that is about to be replaced.
        if (c.invalidaDependientes) {
            BCompartido::InvalidaItems(c.iddt);
            BCompartido::InvalidaIngBrutos(c.iddt);
            BCompartido::BorraLiquidacionGeneral(c.iddt);
        }

        Recordset ddt;
        const bool existe =
            db.GetRs(QStringLiteral("SELECT IDAL FROM DDT WHERE IDDTEXT = ?"), {c.iddt}, ddt);
        // The packages belong to the deposit they came from.
        const QString deposito = c.idal.toText();
        // Compares the deposit still stored with the new one, so it has to run before escribeDDT
        // overwrites IDAL. Going from deposit A to B deletes the packages; a header with no
        // deposit leaves them alone, and a declaration without a row has nothing to compare.
        if (existe && !deposito.isEmpty() &&
            UtilFnc::LeeCampoTexto(ddt.value(QStringLiteral("IDAL"))) != deposito)
            db.Execute(QStringLiteral("DELETE FROM BUL WHERE IDDT = ?"), {c.iddt});
        ddt.close();
        // The row must exist from here on: the spreading reads it back and the later UPDATE of
        // ICPL and IDVD changes it.
        escribeDDT(db, c, !existe);

        // The spreading works on the amounts as the row keeps them.
        db.GetRs(
            QStringLiteral("SELECT IDDT, MDDTFOB, MDDTFLE, MDDTASS FROM DDT WHERE IDDTEXT = ?"),
            {c.iddt}, ddt);
        // An amount left empty on the form is NULL in the row and reads as 0 here; with a FOB of 0
        // every item then gets a share of 0.
        ProrrateaFobItem(UtilFnc::LeeCampoTexto(ddt.value(QStringLiteral("IDDT"))),
                         UtilFnc::LeeCampoDecimal(ddt.value(QStringLiteral("MDDTFOB"))),
                         UtilFnc::LeeCampoDecimal(ddt.value(QStringLiteral("MDDTFLE"))),
                         UtilFnc::LeeCampoDecimal(ddt.value(QStringLiteral("MDDTASS"))));
        ddt.close();

        // The count decides ICPL below: with no rows written, because the list is empty or
        // disabled, the pointer becomes NULL.
        const int infComp = ActualizaInfCompDDT(c);
        ActualizaFacturas(c);
        // The pointers name the rows just written: a disabled list writes none.
        db.Execute(QStringLiteral("UPDATE DDT SET ICPL = ?, IDVD = ? WHERE IDDTEXT = ?"),
                   {infComp > 0 ? Value(c.iddt) : Value::null(),
                    c.facturas.isEmpty() ? Value::null() : Value(c.iddt), c.iddt});
        actualizaTPR(db, c);
        ActualizaTerceros(c);
        transaccion.commit();
    });
}

// Deletes first and inserts afterwards, so entries taken off the list disappear from the table
// without comparing old and new.
int ActualizaInfCompDDT(const Cabecera &c)
{
    CDataBase &db = baseCaratula();
    return trapped(QStringLiteral("FCaratula.ActualizaInfCompDDT"), [&] {
        db.Execute(QStringLiteral("DELETE FROM CPL WHERE ICPL = ? AND NART = ?"),
                   {c.iddt, HeaderNart});
        // Placed after the delete, so disabling the list also removes the rows of an earlier
        // store.
        if (!c.infCompHabilitada)
            return 0;
        for (const InfComp &i : c.infComp)
            db.Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {c.iddt, HeaderNart, i.dif, i.codigo, i.valor});
        return int(c.infComp.size());
    });
}

// Rewrites only the rows of the document code that ObtieneCodDoc1 gives; header rows in DVD with
// other document codes are not touched.
void ActualizaFacturas(const Cabecera &c)
{
    CDataBase &db = baseCaratula();
    trapped(QStringLiteral("FCaratula.ActualizaFacturas"), [&] {
        const QString codigo = Catalogo::ObtieneCodDoc1();
        db.Execute(QStringLiteral("DELETE FROM DVD WHERE IDVD = ? AND NART = ? AND CDVDDOC = ?"),
                   {c.iddt, HeaderNart, codigo});
        const QString inserta =
            QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC) "
                           "VALUES (?, ?, ?, ?, ?)");
        // With the no code, the entries of c.facturas are ignored and a single row stands for the
        // whole list. With another code, an empty list leaves no row at all.
        if (c.presencia == Constantes::gNo) {
            // An empty reference, not a null: the column is part of the key.
            db.Execute(inserta, {c.iddt, HeaderNart, codigo, Constantes::gNo, QStringLiteral("")});
            return;
        }
        for (const QString &referencia : c.facturas)
            db.Execute(inserta, {c.iddt, HeaderNart, codigo, Constantes::gSi, referencia});
    });
}

// TRC is cleared by declaration alone, with no NART filter, and then filled from the list, so an
// empty list leaves the declaration without third parties.
void ActualizaTerceros(const Cabecera &c)
{
    CDataBase &db = baseCaratula();
    trapped(QStringLiteral("FCaratula.ActualizaTerceros"), [&] {
        db.Execute(QStringLiteral("DELETE FROM TRC WHERE IDDT = ?"), {c.iddt});
        for (const Tercero &t : c.terceros)
            db.Execute(QStringLiteral("INSERT INTO TRC (IDDT, CTRCTIPDOC, CTRCNUMDOC, LTRCNOMBRE, "
                                      "LTRCDOMIC) VALUES (?, ?, ?, ?, ?)"),
                       {c.iddt, t.tipo, t.numero, t.nombre, t.domicilio});
    });
}

// Gives each item the fraction of freight and insurance that its FOB is of the header's. With a
// FOB of 1000, freight of 100 and insurance of 10, an item of 333 has a proportion of 0.333 and
// gets 33.30 and 3.33. Each share is rounded alone, so their sum can miss the total by some cents;
// ProrrateaFobItem settles that afterwards.
void MultiplicaItems(const QString &iddt, const Decimal &fob, const Decimal &flete,
                     const Decimal &seguro)
{
    CDataBase &db = baseCaratula();
    trapped(QStringLiteral("FCaratula.MultiplicaItems"), [&] {
        Recordset rs;
        // Without items it returns before a transaction is opened.
        if (!db.GetRs(QStringLiteral("SELECT NART, MARTFOB FROM ART WHERE IDDT = ?"), {iddt}, rs))
            return;
        // The rows are copied out and the recordset closed before the updates start, so no cursor
        // is open on ART while it is being changed.
        QList<std::pair<QString, Decimal>> items;
        for (; !rs.eof(); rs.moveNext())
            items.append({UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NART"))),
                          UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MARTFOB")))});
        rs.close();
        Transaction transaccion(db);
        for (const auto &[nart, fobItem] : std::as_const(items)) {
            // A header without FOB gives no share to anyone.
            const Decimal proporcion = fob.sign() > 0 ? fobItem / fob : Decimal();
            // MARTASS comes before MARTFLE in the statement, so insurance is bound first, although
            // the parameters of the function give freight first. Rounding is applied to the
            // product, not to the proportion, which would lose precision on large amounts.
            db.Execute(QStringLiteral("UPDATE ART SET MARTASS = ?, MARTFLE = ? "
                                      "WHERE IDDT = ? AND NART = ?"),
                       {(proporcion * seguro).rounded(2), (proporcion * flete).rounded(2), iddt,
                        nart});
        }
        transaccion.commit();
    });
}

// Runs MultiplicaItems for the plain shares and then corrects one item. With three items of FOB
// 100, a header FOB of 300 and freight of 100, each share is 33.33 and the sum 99.99; the last
// item then takes 100 - 66.66 = 33.34. Failures leave as errors, so the result is true whenever it
// returns.
bool ProrrateaFobItem(const QString &iddt, const Decimal &fob, const Decimal &flete,
                      const Decimal &seguro)
{
    CDataBase &db = baseCaratula();
    return trapped(QStringLiteral("FCaratula.ProrrateaFobItem"), [&] {
        Transaction transaccion(db);
        MultiplicaItems(iddt, fob, flete, seguro);
        Recordset rs;
        // Must follow MultiplicaItems, since it reads the shares just written. The descending
        // order puts the item with the highest NARTEXT first in the list, where it is picked up as
        // the last one.
        if (!db.GetRs(QStringLiteral("SELECT NART, NARTEXT, CARTTYP, MARTFOB, MARTFLE, MARTASS "
                                     "FROM ART WHERE IDDT = ? ORDER BY NARTEXT DESC"),
                      {iddt}, rs)) {
            transaccion.commit();
            return true;
        }
        QList<Item> items;
        for (; !rs.eof(); rs.moveNext()) {
            Item i;
            i.nart = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NART")));
            i.nartext = rs.value(QStringLiteral("NARTEXT"));
            i.sumable = sumaEnTotales(rs.value(QStringLiteral("CARTTYP")));
            i.fob = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MARTFOB")));
            i.flete = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MARTFLE")));
            i.seguro = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MARTASS")));
            items.append(i);
        }
        rs.close();

        // The last item takes what the rounding left, when the items' FOB is the header's.
        Item &ultimo = items.first();
        // Sums of the other items that count. An item left out, of type G or without type, still
        // has the share MultiplicaItems gave it, but that share is not subtracted from the total.
        // Entries with the same NARTEXT as the last item are skipped as well.
        Decimal otrosFob, otrosFlete, otrosSeguro;
        for (const Item &i : std::as_const(items).mid(1))
            if (i.sumable && i.nartext.toText() != ultimo.nartext.toText()) {
                otrosFob += i.fob;
                otrosFlete += i.flete;
                otrosSeguro += i.seguro;
            }
        const auto iguales = [](const Decimal &a, const Decimal &b) {
            return Catalogo::ComparaImportes(Value(a), Value(b), 1);
        };
        // When the FOB values do not add up to the header's, for instance while items are still to
        // be entered, the missing freight belongs to no item yet; the last one then keeps its
        // plain share.
        if (iguales(otrosFob + ultimo.fob, fob)) {
            // The floor of 0 covers shares rounded up. Freight of 0.03 over five equal items gives
            // 0.006 each, stored as 0.01; the other four hold 0.04, and the remainder of -0.01
            // becomes 0.
            if (!iguales(otrosFlete + ultimo.flete, flete))
                ultimo.flete = std::max(flete - otrosFlete, Decimal());
            if (!iguales(otrosSeguro + ultimo.seguro, seguro))
                ultimo.seguro = std::max(seguro - otrosSeguro, Decimal());
        }
        // Runs in every case with items; when nothing was corrected it writes back the same two
        // values.
        db.Execute(QStringLiteral("UPDATE ART SET MARTASS = ?, MARTFLE = ? "
                                  "WHERE IDDT = ? AND NART = ?"),
                   {ultimo.seguro, ultimo.flete, iddt, ultimo.nart});
        transaccion.commit();
        return true;
    });
}

// The code of the transit motive is looked up at each call, and the match is exact, including
// case.
bool EsTransito(const QString &motivo)
{
    return trapped(QStringLiteral("FCaratula.EsTransito"),
                   [&] { return baseCaratula().PtrLNat(QStringLiteral("MOTLIQ"), 20) == motivo; });
}

// The recordset is filled for the caller and left open; it is selected by IDDTEXT, while LeeTPR
// goes by IDDT. The header store writes the same identifier to both.
bool LeeDDT(const QString &iddt, Recordset &ddt)
{
    return baseCaratula().GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDTEXT = ?"), {iddt}, ddt);
}

bool LeeTPR(const QString &iddt, Recordset &tpr)
{
    return baseCaratula().GetRs(QStringLiteral("SELECT * FROM TPR WHERE IDDT = ?"), {iddt}, tpr);
}

// The values are listed in the order of the InfComp fields (codigo, valor, dif), which differs
// from the column order of the insert. Rows come back sorted by CCPL, not in the order in which
// they were stored.
QList<InfComp> LeeInfComp(const QString &iddt)
{
    Recordset rs;
    QList<InfComp> filas;
    if (!baseCaratula().GetRs(QStringLiteral("SELECT * FROM CPL WHERE ICPL = ? AND NART = ? "
                                             "ORDER BY CCPL"),
                              {iddt, HeaderNart}, rs))
        return filas;
    for (; !rs.eof(); rs.moveNext())
        filas.append({UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CCPL"))),
                      UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("MCPL"))),
                      UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("ICPLDIF")))});
    return filas;
}

// A header stored with the no code comes back as a single pair of that code and an empty
// reference, so the caller has to look at the first member before counting invoices.
QList<std::pair<QString, QString>> LeeFacturas(const QString &iddt)
{
    Recordset rs;
    QList<std::pair<QString, QString>> filas;
    if (!baseCaratula().GetRs(QStringLiteral("SELECT * FROM DVD WHERE IDVD = ? AND NART = ? "
                                             "AND CDVDDOC = ? ORDER BY LDVDREFDOC"),
                              {iddt, HeaderNart, Catalogo::ObtieneCodDoc1()}, rs))
        return filas;
    for (; !rs.eof(); rs.moveNext())
        filas.append({UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDVDPRSDOC"))),
                      UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LDVDREFDOC")))});
    return filas;
}

QList<Tercero> LeeTerceros(const QString &iddt)
{
    Recordset rs;
    QList<Tercero> filas;
    if (!baseCaratula().GetRs(QStringLiteral("SELECT * FROM TRC WHERE IDDT = ? "
                                             "ORDER BY CTRCTIPDOC, CTRCNUMDOC"),
                              {iddt}, rs))
        return filas;
    // Takes the recordset by reference, so each call reads the row on which the loop currently
    // stands.
    const auto texto = [&rs](const char *columna) {
        return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(columna)));
    };
    for (; !rs.eof(); rs.moveNext())
        filas.append(
            {texto("CTRCTIPDOC"), texto("CTRCNUMDOC"), texto("LTRCNOMBRE"), texto("LTRCDOMIC")});
    return filas;
}

// Writes the same CDDTSTUDEV as BCompartido::ActualizaEstadoPresupuesto and sets or removes the
// mark in CDDTCIRCAR in the same statement, so the two cannot drift apart here. It goes through
// ExecuteSQL without trapped, unlike the writers of the header store.
void ActualizaEstadoDDT(const QString &pIddt, bool pValido)
{
    baseCaratula().ExecuteSQL(
        QStringLiteral("UPDATE DDT SET CDDTSTUDEV = ?, CDDTCIRCAR = ? WHERE IDDT = ?"),
        {pValido ? Constantes::gValido : Constantes::gInvalido,
         pValido ? QStringLiteral("H") : QString(), pIddt});
}

} // namespace CaratulaDb

namespace BCompartido {

// The lines go before the row they belong to, so a failure between the two deletes cannot leave
// lines without their LIQ row. It opens no transaction: both deletes stand or fall together only
// inside the caller's, as in GrabaCaratula.
void BorraLiquidacionGeneral(const QString &pIddt)
{
    CDataBase &db = baseCaratula();
    trapped(QStringLiteral("BCompartido.BorraLiquidacionGeneral"), [&] {
        db.Execute(QStringLiteral("DELETE FROM LIT WHERE ILIQ = ?"), {pIddt});
        db.Execute(QStringLiteral("DELETE FROM LIQ WHERE ILIQEXT = ?"), {pIddt});
    });
}

} // namespace BCompartido
