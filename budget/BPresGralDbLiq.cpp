// The settlement header of the general budget (LIQ) and the quote kept in TPR.
#include "BPresGralDb.h"

#include "CDataBase.h"
#include "CLitMen.h"
#include "CalculaCotiz.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace BPresGralDb {

namespace {

Value fechaOperacion(const CDataBase &db)
{
    return Value(UtilFnc::ConvierteFecha(db.OperDate()).date());
}

} // namespace

bool LeeDDT(const QString &pIddtext, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDTEXT = ?"),
                                       {Value(pIddtext)}, pRs);
}

// The same tax can appear twice, once from each table: the amounts are listed side by side and not
// added up.
QList<Beneficio> LeeBeneficiosCaratula(const QString &pIddt)
{
    CDataBase &db = Inicio::baseDeDatos();
    QList<Beneficio> lista;
    const struct
    {
        const char *sql, *tax, *monto;
    } fuentes[] = {
        {"SELECT CBNFTAX, MBNF FROM BNF WHERE IBNF = ? AND NART = '0000'", "CBNFTAX", "MBNF"},
        {"SELECT CDBKTAX, MDBKTAX FROM DBK WHERE IDBK = ? AND NDBKARTE = '0000'", "CDBKTAX",
         "MDBKTAX"},
    };
    // The order of the sources fixes the order of the result, BNF before DBK; within a table no
    // order is asked of the database.
    for (const auto &f : fuentes) {
        Recordset rs;
        db.GetRs(QLatin1String(f.sql), {Value(pIddt)}, rs);
        for (; !rs.eof(); rs.moveNext())
            lista.append({UtilFnc::LeeCampoTexto(rs.value(QLatin1String(f.tax))),
                          UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(f.monto)))});
    }
    return lista;
}

void GrabaLIQ(const CabeceraLiq &pCab, CLitMen *pLineas)
{
    const QString &id = pCab.iddt;
    // The header's key columns are cut from the identifier: a shorter one would store a
    // header the central system cannot place.
    if (id.size() != 16)
        throw ZelError::domain(
            QStringLiteral("El identificador de la declaración \"%1\" no tiene 16 caracteres")
                .arg(id),
            QStringLiteral("BPresGralDb.GrabaLIQ"));

    CDataBase &db = Inicio::baseDeDatos();
    // Read once, so that the issue, DLIQMIM and stage dates of the row are the same day.
    const Value hoy = fechaOperacion(db);
    const auto texto = [](const Value &v) { return UtilFnc::LeeCampoTexto(v); };
    // A missing option gives an empty code, stored as a text: the header is still whole.
    const auto ptr = [&db](const char *tipo, qint16 opcion) {
        const QString codigo = db.PtrCNat(QString::fromLatin1(tipo), opcion);
        return codigo.isNull() ? QStringLiteral("") : codigo;
    };

    Transaction tx(db);
    // Without lines the stored LIT rows are left untouched. With them, the delete and the rewrite
    // share the header's transaction, and an exception in either leaves before the commit.
    if (pLineas) {
        db.Execute(QStringLiteral("DELETE FROM LIT WHERE ILIQ = ?"), {id});
        pLineas->ToArchivoLit(id);
    }
    db.Execute(QStringLiteral("DELETE FROM LIQ WHERE ILIQ = ?"), {id});
    // The values follow the column list by position, so both must change together. The first five
    // cut the 16 characters into 2, 3, 4, 6 and 1: "24001IC04000123X" gives "24", "001", "IC04",
    // "000123" and "X". ILIQ and CLIQDOCREF take the IDDT of the declaration row, ILIQEXT the
    // identifier of the window; CLIQNUMEXP and DLIQVTO are stored as Null.
    db.Execute(QStringLiteral(
                   "INSERT INTO LIQ (CLIQEXE, CLIQBUR, CLIQTYPDEC, NLIQSEQ, CLIQLTECLE, ILIQ, "
                   "ILIQEXT, CLIQIMPEXP, CLIQDSP, CLIQTIPREF, CLIQDOCREF, CLIQNUMEXP, CLIQIMP, "
                   "CLIQAUT, DLIQEMI, DLIQVTO, DLIQMIM, CLIQETA, DLIQETA, CLIQMON, MLIQ, MLIQGAR, "
                   "CLIQMOTLIQ, CLIQTRAPEN) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               QList<Value>{id.mid(0, 2), id.mid(2, 3), id.mid(5, 4), id.mid(9, 6), id.mid(15, 1),
                            texto(pCab.ddtIddt), id, texto(pCab.ddtImmioe), Inicio::gCuit,
                            ptr("TIPDOC", 2), texto(pCab.ddtIddt),
                            Value::null(), Constantes::gImpExp,
                            ptr("AUTMAN", 0), hoy, Value::null(), hoy,
                            ptr("ETACPT", 1), hoy, pCab.tipcmaDol,
                            pCab.totPag, pCab.totGar, ptr("MOTLIQ", 1),
                            ptr("TRAPEN", 0)});
    tx.commit();
}

// The failures handled are those raised as ZelError; an exception of another type passes through
// to the caller.
void GrabaCotizTPR(const QString &pIddt)
{
    try {
        const std::optional<Decimal> cotiz = CalculaCotiz::GetCotizLocal();
        // Thrown only to reach the catch below, so a missing quote is shown in the same box as a
        // database error. It happens before the transaction opens, so TPR is not touched.
        if (!cotiz)
            throw ZelError::domain(QStringLiteral("No se obtuvo la cotización de la moneda de "
                                                  "liquidación"),
                                   QStringLiteral("BPresGralDb.GrabaCotizTPR"));
        CDataBase &db = Inicio::baseDeDatos();
        Transaction tx(db);
        Recordset rs;
        // The row is looked up inside the transaction with the database's own for-update clause,
        // because the choice between insert and update rests on it still being as read when the
        // write comes.
        db.GetRs(QStringLiteral("SELECT IDDT FROM TPR WHERE IDDT = ?") + db.forUpdate(), {pIddt},
                 rs);
        if (rs.eof())
            db.Execute(QStringLiteral("INSERT INTO TPR (IDDT, MTPRCOTIZ) VALUES (?, ?)"),
                       {pIddt, *cotiz});
        else
            db.Execute(QStringLiteral("UPDATE TPR SET MTPRCOTIZ = ? WHERE IDDT = ?"),
                       {*cotiz, pIddt});
        tx.commit();
    } catch (const ZelError &e) {
        // By the time this runs, unwinding has already destroyed the transaction object and the
        // recordset, so this call's own transaction is not held open while the user reads the box.
        Dialogs::current().message(
            nullptr, {QStringLiteral("Error: %1 (%2)").arg(e.number()).arg(e.description()),
                      QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                      Dialogs::Icon::Critical});
    }
}

} // namespace BPresGralDb

namespace BPresGralDb {

// An empty optional means that there is no LIQ row. A row with a blank CLIQDOCREF still gives a
// value, so callers must test the optional and not the text.
std::optional<QString> DocumentoReferidoLiq(const QString &pIliq)
{
    Recordset rs;
    if (!Inicio::baseDeDatos(QStringLiteral("BPresGralDb"))
             .GetRs(QStringLiteral("SELECT CLIQDOCREF FROM LIQ WHERE ILIQ = ?"), {pIliq}, rs))
        return std::nullopt;
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CLIQDOCREF")));
}

} // namespace BPresGralDb
