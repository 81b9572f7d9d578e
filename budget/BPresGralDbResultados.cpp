/*
 * Stores what the declaration-level tariff calculation produced, taking it from the CAraCall
 * object and from the answered documents. GrabaResultadosArancel leads the sequence: suffixes and
 * complementary data to CPL, documents to DVD, texts to DDT, then marks, rules and messages.
 * BorraCplCaratula and GrabaMontosDDT stand outside that sequence and are called separately. Rows
 * of the article-keyed tables are written under article '0000', which marks the header.
 */
#include "BPresGralDbResultados.h"

#include "BCompartido.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "CMsgDesp.h"
#include "Globals.h"
#include "Quelob.h"
#include "Recordset.h"
#include "Tarvel.h"

namespace BPresGralDb {
namespace {

const QString Caratula = QStringLiteral("0000");

CDataBase &baseResultados()
{
    return Inicio::baseDeDatos(QStringLiteral("BPresGralDb"));
}

// Only inserts: the earlier "S" and "D" rows stay until BorraCplCaratula removes them.
void insertaCpl(CDataBase &db, const QString &pIddt, const QString &pDif, const QuelobLista &pLista)
{
    for (const QuelobItemRef &item : pLista)
        db.Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {Value(pIddt), Value(Caratula), Value(pDif), Value(item->Clave()),
                    Value(item->Valor())});
}

// A text column that the calculation may leave without a value is written empty, not Null.
Value textoDe(const QString &pTexto)
{
    return Value(pTexto.isNull() ? QStringLiteral("") : pTexto);
}

// Trailing blanks only: a leading blank belongs to the code.
QString sinBlancosFinales(QString pCodigo)
{
    // " AB  " becomes " AB"; trimmed() would also take the leading blank and change the code.
    while (pCodigo.endsWith(u' '))
        pCodigo.chop(1);
    return pCodigo;
}

} // namespace

bool BorraCplCaratula(const QString &pIddt)
{
    return baseResultados().ExecuteSQL(QStringLiteral("DELETE FROM CPL WHERE ICPL = ? AND NART = '0000' AND "
                                            "( ICPLDIF = 'S' OR ICPLDIF = 'D' )"),
                             {Value(pIddt)});
}

// Two identifiers are in play: pIddt keys the CPL and DDT rows, pIddtActual the documents, marks,
// rules and messages. No transaction is opened here around the steps, so atomicity across them
// depends on one opened by the caller.
void GrabaResultadosArancel(const QString &pIddt, const QString &pIddtActual, CAraCall &pAra,
                            const QList<DocumentoCaratula> &pDocumentos)
{
    GrabaCplCaratula(pIddt, pAra);
    GrabaDocumentosCaratula(pIddtActual, pDocumentos);
    GrabaTextosDDT(pIddt, pAra);
    // A budget accepted again (after the central system refused it) replaces the header's
    // marks, rules and messages of the earlier try.
    CDataBase &db = baseResultados();
    for (const char *tabla : {"MRK", "RGD", "LMSG"})
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE IDDT = ? AND NART = '0000'")
                       .arg(QLatin1String(tabla)),
                   {Value(pIddtActual)});
    // Marks, rules and messages are written in that order, and a False answer ends the sequence
    // without raising. The earlier rows of all three tables are already deleted by then.
    if (!pAra.MarcaDesp().ActualizaMarcas(pIddtActual, Caratula))
        return;
    if (!pAra.MarcaDesp().ActualizaReglas(pIddtActual, Caratula))
        return;
    (void)pAra.MsgsDeclarante().ActualizaMsgs(pIddtActual, Caratula);
}

void GrabaCplCaratula(const QString &pIddt, CAraCall &pAra)
{
    CDataBase &db = baseResultados();
    Transaction t(db);
    // The letters are the ones BorraCplCaratula deletes by; a new kind of row needs its letter
    // there too.
    insertaCpl(db, pIddt, QStringLiteral("S"), *pAra.AraObj->Sufijos());
    insertaCpl(db, pIddt, QStringLiteral("D"), *pAra.AraObj->InfoCpl());
    t.commit();
}

void GrabaDocumentosCaratula(const QString &pIddtActual,
                             const QList<DocumentoCaratula> &pDocumentos)
{
    CDataBase &db = baseResultados();
    Transaction t(db);
    // The delete and the insert use the same shortened code, so "AB" and "AB " are one document.
    // If the list holds both, the later one replaces the earlier.
    for (const DocumentoCaratula &d : pDocumentos) {
        // The row an earlier try of this budget wrote gives way to this one.
        db.Execute(QStringLiteral("DELETE FROM DVD WHERE IDVD = ? AND NART = ? AND CDVDDOC = ?"),
                   {Value(pIddtActual), Value(Caratula), Value(sinBlancosFinales(d.codigo))});
        db.Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {Value(pIddtActual), Value(Caratula), Value(sinBlancosFinales(d.codigo)),
                    Value(d.presencia),
                    // A document answered without reference keeps an empty one: the column
                    // takes no Null.
                    Value(d.referencia.isNull() ? QStringLiteral("") : d.referencia)});
    }
    t.commit();
}

void GrabaTextosDDT(const QString &pIddt, CAraCall &pAra)
{
    // Each key is followed by '@', the last one included: keys "A1" and "B2" are stored as
    // "A1@B2@". An empty list stores Null, unlike the two code columns, which textoDe turns into
    // empty text.
    const QuelobLista &textos = *pAra.AraObj->Textos();
    Value texto = Value::null();
    if (textos.Cantidad() != 0) {
        QString t;
        for (const QuelobItemRef &item : textos)
            t += item->Clave() + u'@';
        texto = Value(t);
    }
    baseResultados().Execute(QStringLiteral("UPDATE DDT SET LDDTTXT = ?, CDDTCIRCAR = ?, CDDTREGLA = ? "
                                  "WHERE IDDT = ?"),
                   {texto, textoDe(pAra.CArtCirvis), textoDe(pAra.CArtRegla), Value(pIddt)});
}

// Here pIddt is matched against IDDTEXT, whereas GrabaTextosDDT matches IDDT. Both write CDDTREGLA
// from the same field of the calculation.
void GrabaMontosDDT(const QString &pIddt, CAraCall &pAra)
{
    Decimal verificado;
    // The verified FOB total is asked for only when CertifInsp is set. If that call fails,
    // whatever it left in the variable is discarded and the default amount is stored.
    if (pAra.CertifInsp && !BCompartido::TotalFobVerificado(pIddt, verificado))
        verificado = Decimal();
    baseResultados().Execute(QStringLiteral("UPDATE DDT SET MDDTBASIMP = ?, MDDTSEN = ?, CDDTREGLA = ? "
                                  "WHERE IDDTEXT = ?"),
                   {Value(pAra.MDdtBasImp.toDecimal()), Value(verificado), textoDe(pAra.CArtRegla),
                    Value(pIddt)});
}

} // namespace BPresGralDb
