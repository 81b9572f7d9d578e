// Descriptions and labels of items and sub-items: reading, checking, storing, the run's check.
#include "BatchFncDesc.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Globals.h"
#include "ItemWritersDb.h"
#include "Recordset.h"
#include "TercerorsOrg.h"
#include "UtilFnc.h"
#include "UtilFncText.h"
#include "ZelError.h"

namespace BatchFnc {

namespace {

// Keeps the goods descriptions (DSN) and labels (RTL) of an item, either under sub-item "0000" or
// under numbered sub-items. Typed data passes through ValidaDescYRotulo, which may change its
// arguments, and then goes to EscribeRotulos and EscribeDescripciones, which replace the item's
// rows; RecuperoDescYRotulo joins the blocks again. ValidaDescYRotuloBatch tests the stored rows
// of the open declaration and also deletes those that do not apply. TipoDest::ObtieneBloqueoNox
// decides which kinds apply and how many blocks are allowed. The writers check nothing themselves,
// so validation has to come first.
const QString SinSubitem = QStringLiteral("0000");

// Throws with the number negated, 2242 as -2242, and never returns, so callers need no return
// after it.
void rechazaRotulo(int numero)
{
    throw ZelError(-numero, Catalogo::ObtieneTextoMensaje(numero), QStringLiteral("Rotulo"));
}

// Judges by the open declaration's subregime, unlike ValidaDescYRotulo, which uses the one it is
// given.
bool esRotulo(const QString &codigo)
{
    QString descripcion;
    return TercerorsOrg::ValidaRotulo(Constantes::gIstaActual,
                                      Inicio::baseDeDatos().OperDate(), codigo, descripcion);
}

// The label tests of one stored row: a number for the first that fails, else 0.
int pruebaRotulo(const Recordset &rs)
{
    if (!esRotulo(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CRTLROT")))))
        return 2242;
    if (UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CRTLVALOR"))).isEmpty())
        return 2243;
    return 0;
}

// ISBT is written as padded text such as "0003" but compared with counters, so it is read as a
// number here.
qint64 numeroColumna(const Recordset &rs, const char *columna)
{
    return rs.value(QLatin1String(columna)).toInt();
}

// The description blocks of the item: 0 when they pass, else the message number.
int revisaDescripciones(CDataBase &db, const QString &iddt, const QString &nart, bool aplica,
                        bool subitems, qint16 bloques)
{
    // A check that also cleans: descriptions left from a type that allowed them are removed, and
    // the item passes.
    if (!aplica) {
        db.ExecuteSQL(QStringLiteral("DELETE FROM DSN WHERE IDDT = ? AND NART = ?"), {iddt, nart});
        return 0;
    }
    Recordset rs;
    if (!subitems) {
        // Without sub-items only "0000" may hold text, so rows left from former sub-items go
        // before the count.
        db.ExecuteSQL(QStringLiteral("DELETE FROM DSN WHERE IDDT = ? AND NART = ? AND ISBT <> ?"),
                      {iddt, nart, SinSubitem});
        db.GetRs(QStringLiteral("SELECT ISBT, NDSNBLQ FROM DSN WHERE IDDT = ? AND NART = ? "
                                "AND ISBT = ? ORDER BY NDSNBLQ"),
                 {iddt, nart, SinSubitem}, rs);
        // The blocks must run 1, 2, 3 without gap or repeat: 1, 3 stops at the second row with
        // 2238. No rows at all leaves k at 0 and passes.
        qint64 k = 0;
        for (; !rs.eof(); rs.moveNext())
            if (numeroColumna(rs, "NDSNBLQ") != ++k)
                return 2238;
        return k > bloques ? 2239 : 0;
    }
    // The opposite case: once there are sub-items, the item's own "0000" text is dropped, or it
    // would disturb the sequence below.
    db.ExecuteSQL(QStringLiteral("DELETE FROM DSN WHERE IDDT = ? AND NART = ? AND ISBT = ?"),
                  {iddt, nart, SinSubitem});
    db.GetRs(QStringLiteral("SELECT ISBT, NDSNBLQ FROM DSN WHERE IDDT = ? AND NART = ? "
                            "ORDER BY ISBT, NDSNBLQ"),
             {iddt, nart}, rs);
    // esperado is the current sub-item and vistos its blocks so far. With bloques = 2, rows (1,1),
    // (1,2), (2,1) pass: vistos reaches 2, then sub-item 2 raises esperado and restarts vistos at
    // 1. Rows (1,1), (3,1) give 2240, and (1,1), (1,3) give 2238.
    qint64 esperado = 1;
    qint64 vistos = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 isbt = numeroColumna(rs, "ISBT");
        const qint64 bloque = numeroColumna(rs, "NDSNBLQ");
        if (isbt == esperado) {
            if (bloque != ++vistos)
                return 2238;
            continue;
        }
        // A sub-item's block count is known only when the next one begins, so the limit is tested
        // here for the one just finished.
        if (vistos > bloques)
            return 2239;
        if (isbt != ++esperado)
            return 2240;
        vistos = 1;
        if (bloque != 1)
            return 2238;
    }
    // The last sub-item has no successor to trigger the test in the loop.
    return vistos > bloques ? 2239 : 0;
}

int revisaRotulos(CDataBase &db, const QString &iddt, const QString &nart, bool aplica,
                  bool subitems)
{
    if (!aplica) {
        db.ExecuteSQL(QStringLiteral("DELETE FROM RTL WHERE IDDT = ? AND NART = ?"), {iddt, nart});
        return 0;
    }
    Recordset rs;
    if (!subitems) {
        db.ExecuteSQL(QStringLiteral("DELETE FROM RTL WHERE IDDT = ? AND NART = ? AND ISBT <> ?"),
                      {iddt, nart, SinSubitem});
        // A label is optional: no row passes, and only a stored one has to hold a valid code and a
        // value.
        if (!db.GetRs(QStringLiteral("SELECT CRTLROT, CRTLVALOR FROM RTL WHERE IDDT = ? "
                                     "AND NART = ? AND ISBT = ?"),
                      {iddt, nart, SinSubitem}, rs))
            return 0;
        return pruebaRotulo(rs);
    }
    db.ExecuteSQL(QStringLiteral("DELETE FROM RTL WHERE IDDT = ? AND NART = ? AND ISBT = ?"),
                  {iddt, nart, SinSubitem});
    db.GetRs(QStringLiteral("SELECT CRTLROT, CRTLVALOR FROM RTL WHERE IDDT = ? AND NART = ? "
                            "ORDER BY ISBT"),
             {iddt, nart}, rs);
    // Stops at the first failing label in sub-item order; which sub-item it was is not reported.
    for (; !rs.eof(); rs.moveNext())
        if (const int fallo = pruebaRotulo(rs))
            return fallo;
    return 0;
}

// The rows of one kind for the item, replacing its earlier ones in one transaction.
void reemplazaFilas(const QString &table, const QString &iddt, const QString &nart,
                    const QList<ItemWritersDb::Fila> &filas)
{
    CDataBase &db = Inicio::baseDeDatos();
    Transaction tx(db);
    // A table name cannot be bound, so it is put into the text; the callers here pass only the
    // fixed names "RTL" and "DSN". The delete comes first so that the new rows do not meet the old
    // ones.
    db.Execute(QStringLiteral("DELETE FROM %1 WHERE IDDT = ? AND NART = ?").arg(table),
               {iddt, nart});
    ItemWritersDb::AgregaFilas(table, filas);
    tx.commit();
}

} // namespace

int LargoMaximoDesc(qint16 bloques)
{
    // Computed in full width: a count above 131 overflowed the 16-bit product.
    return int(bloques) * LargoBloqueDesc;
}

QString NormalizaDesc(const QString &desc)
{
    QString text = desc;
    // A line break becomes one blank before the length is measured, so it counts as one character,
    // not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return UtilFnc::TrimBlancos(text);
}

QStringList BloquesDesc(const QString &desc)
{
    QStringList bloques;
    // The last block may be shorter, and an empty description gives no block, hence no DSN row.
    for (qsizetype inicio = 0; inicio < desc.size(); inicio += LargoBloqueDesc)
        bloques.append(desc.mid(inicio, LargoBloqueDesc));
    return bloques;
}

QString NumeroSubitem(int posicion)
{
    // Position 7 gives "0007". The padding makes text order equal number order, which the ORDER BY
    // ISBT queries depend on.
    return QString::number(posicion).rightJustified(4, u'0').right(4);
}

QString RecuperoDescYRotulo(bool cargaDesc, bool cargaRotulo, const QString &iddt,
                            const QString &nart, const QString &isbt, QString &codRotulo,
                            QString &valRotulo)
{
    return trapped(QStringLiteral("BatchFnc.RecuperoDescYRotulo"), [&] {
        QString desc;
        // Cleared even when cargaRotulo is false, so a caller never keeps the label of an item
        // read before.
        codRotulo.clear();
        valRotulo.clear();
        CDataBase &db = Inicio::baseDeDatos();
        if (cargaDesc) {
            Recordset rs;
            db.GetRs(QStringLiteral("SELECT CDSNDSC FROM DSN WHERE IDDT = ? AND NART = ? "
                                    "AND ISBT = ? ORDER BY NDSNBLQ"),
                     {iddt, nart, isbt}, rs);
            // Joined in block order with nothing between, the reverse of BloquesDesc.
            for (; !rs.eof(); rs.moveNext())
                desc += UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDSNDSC")));
        }
        if (cargaRotulo) {
            Recordset rs;
            if (db.GetRs(QStringLiteral("SELECT CRTLROT, CRTLVALOR FROM RTL WHERE IDDT = ? "
                                        "AND NART = ? AND ISBT = ?"),
                         {iddt, nart, isbt}, rs)) {
                codRotulo = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CRTLROT")));
                valRotulo = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CRTLVALOR")));
            }
        }
        return desc;
    });
}

bool ValidaDescYRotulo(const QString &subregime, const QString &itemType, QString &desc,
                       QString &codRotulo, QString &valRotulo)
{
    // A refusal is thrown; the body itself returns only true. The arguments are changed in place,
    // so the caller must store them as they come back and not the text first typed.
    return trapped(QStringLiteral("BatchFnc.ValidaDescYRotulo"), [&] {
        const QString fecha = Inicio::baseDeDatos().OperDate();
        bool aplicaDesc = false;
        bool aplicaRotulo = false;
        const qint16 bloques =
            TipoDest::ObtieneBloqueoNox(subregime, itemType, fecha, aplicaDesc, aplicaRotulo);
        // What the item type does not allow is emptied and not refused, here for both kinds and
        // further down for each alone.
        if (!aplicaDesc && !aplicaRotulo) {
            desc.clear();
            codRotulo.clear();
            valRotulo.clear();
            return true;
        }
        desc = NormalizaDesc(desc);
        if (aplicaDesc) {
            const int maximo = LargoMaximoDesc(bloques);
            // Measured after NormalizaDesc; a text of exactly the maximum length passes.
            if (desc.size() > maximo)
                throw ZelError(ZelError::DomainNumber,
                               QStringLiteral("La descripcion de la mercaderia no puede superar "
                                              "los %1 Caracteres")
                                   .arg(maximo),
                               QStringLiteral("Descripcion de la mercaderia"));
        } else {
            desc.clear();
        }
        if (!aplicaRotulo) {
            codRotulo.clear();
            // An empty code means no label and passes whatever valRotulo holds; EscribeRotulos
            // then writes no row for it.
            valRotulo.clear();
        } else if (!codRotulo.isEmpty()) {
            QString descripcion;
            if (!TercerorsOrg::ValidaRotulo(subregime, fecha, codRotulo, descripcion))
                rechazaRotulo(2242);
            if (valRotulo.isEmpty())
                rechazaRotulo(2243);
        }
        return true;
    });
}

void EscribeRotulos(const QString &iddt, const QString &nart, const QList<DescYRotulo> &subitems,
                    const DescYRotulo &item)
{
    QList<ItemWritersDb::Fila> filas;
    auto agrega = [&](const QString &isbt, const DescYRotulo &d) {
        if (!d.codRotulo.isEmpty())
            filas.append({{QStringLiteral("IDDT"), iddt},
                          {QStringLiteral("NART"), nart},
                          {QStringLiteral("ISBT"), isbt},
                          {QStringLiteral("CRTLROT"), d.codRotulo},
                          {QStringLiteral("CRTLVALOR"), d.valRotulo}});
    };
    // List index 0 becomes "0001", so "0000" stays free for the item itself.
    for (int i = 0; i < subitems.size(); ++i)
        agrega(NumeroSubitem(i + 1), subitems.at(i));
    // The item's own label is written only when there are no sub-items; otherwise it is ignored.
    // If no label has a code, the earlier rows are still deleted.
    if (subitems.isEmpty())
        agrega(SinSubitem, item);
    reemplazaFilas(QStringLiteral("RTL"), iddt, nart, filas);
}

void EscribeDescripciones(const QString &iddt, const QString &nart,
                          const QList<DescYRotulo> &subitems, const DescYRotulo &item)
{
    QList<ItemWritersDb::Fila> filas;
    auto agrega = [&](const QString &isbt, const DescYRotulo &d) {
        const QStringList bloques = BloquesDesc(d.desc);
        // Blocks are numbered from 1 without gaps, the sequence revisaDescripciones later demands.
        for (int k = 0; k < bloques.size(); ++k)
            filas.append({{QStringLiteral("IDDT"), iddt},
                          {QStringLiteral("NART"), nart},
                          {QStringLiteral("ISBT"), isbt},
                          {QStringLiteral("NDSNBLQ"), k + 1},
                          {QStringLiteral("CDSNDSC"), bloques.at(k)}});
    };
    for (int i = 0; i < subitems.size(); ++i)
        agrega(NumeroSubitem(i + 1), subitems.at(i));
    if (subitems.isEmpty())
        agrega(SinSubitem, item);
    reemplazaFilas(QStringLiteral("DSN"), iddt, nart, filas);
}

bool ValidaDescYRotuloBatch(const QString &nart, const QString &itemType, QString &error,
                            bool tieneSubitems)
{
    CDataBase &db = Inicio::baseDeDatos();
    // The declaration comes from the globals, so nart must be an item of the one now open.
    const QString iddt = Constantes::gIddtActual;
    bool aplicaDesc = false;
    bool aplicaRotulo = false;
    const qint16 bloques = TipoDest::ObtieneBloqueoNox(Constantes::gIstaActual, itemType,
                                                       db.OperDate(), aplicaDesc, aplicaRotulo);
    int fallo = revisaDescripciones(db, iddt, nart, aplicaDesc, tieneSubitems, bloques);
    // Labels are looked at only once the descriptions pass, so after a description failure their
    // leftover rows stay until the next run.
    if (fallo == 0)
        fallo = revisaRotulos(db, iddt, nart, aplicaRotulo, tieneSubitems);
    if (fallo == 0)
        return true;
    // Only the bare number is returned, such as "2239"; finding its text is left to the caller.
    error = QString::number(fallo);
    return false;
}

} // namespace BatchFnc
