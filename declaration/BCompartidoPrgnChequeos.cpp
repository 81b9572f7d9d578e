// The checks of a declaration before its general budget opens.
#include "BCompartidoPresupuesto.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "DrawBackDeclaracion.h"
#include "EstadoDb.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QSet>

namespace BCompartido {
namespace {

const QString Crlf = QStringLiteral("\r\n");

CDataBase &baseChequeos()
{
    return Inicio::baseDeDatos(QStringLiteral("BCompartido"));
}

QString texto(const Recordset &rs, const char *campo)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(campo)));
}

Decimal monto(const Recordset &rs, const char *campo)
{
    return UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(campo)));
}

QString mensaje(int numero)
{
    return Catalogo::ObtieneMensaje(numero);
}

// The subregime in characters 6 to 9 of a declaration number.
QString subregimen(const QString &pIddt)
{
    // The position is zero-based: "24001EC01000123A" gives "EC01". A shorter number gives a
    // shorter or empty text, not an error.
    return pIddt.mid(5, 4);
}

// Whether the subregime is listed under the PTR type (STAEXC, SINCTRL).
bool listadoEnPtr(const QString &pTipo, const QString &pCodigo)
{
    Recordset rs;
    baseChequeos().GetRs(QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CPTRNAT = ? AND CTPT = ?"),
                 {Value(pCodigo), Value(pTipo)}, rs);
    return !rs.eof();
}

// A declaration of a STAEXC subregime whose every item claims NOCANCDIT needs its own
// subregime listed under SINCTRL.
bool refusaNoCancDit(const QString &pIddtInterno, const QString &pIsta, const QString &pIddt)
{
    // True means refused. The PTR lookup comes first because other subregimes need no counting at
    // all.
    if (!listadoEnPtr(QStringLiteral("STAEXC"), pIsta))
        return false;
    CDataBase &db = baseChequeos();
    Recordset srg, art;
    // The && skips the second count when the first read fails, and a failed read ends below as not
    // refused.
    const bool leidos =
        db.GetRs(QStringLiteral("SELECT COUNT(*) FROM SRG WHERE ISRG = ? AND CSRG = 'NOCANCDIT'"),
                 {Value(pIddtInterno)}, srg) &&
        db.GetRs(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"), {Value(pIddtInterno)},
                 art);
    // Equal counts are taken as every item claiming it. With 3 items, 3 claims go on to the
    // SINCTRL lookup, while 2 claims end here as not refused.
    if (!leidos || srg.eof() || art.eof() || srg.value(0).toInt() != art.value(0).toInt())
        return false;
    // The STAEXC test used the header's ISTA, but this one uses the subregime written in the
    // external number.
    return !listadoEnPtr(QStringLiteral("SINCTRL"), subregimen(pIddt));
}

} // namespace

bool VerifOkPrgn(const QString &pIddt, bool &pOk, QString &pMensaje)
{
    // Set before any check, so pOk is still true on the paths that return false. It has a meaning
    // only when the function returns true.
    pOk = true;
    pMensaje.clear();
    try {
        CDataBase &db = baseChequeos();
        Recordset ddt;
        db.GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDTEXT = ?"), {Value(pIddt)}, ddt);
        if (ddt.eof()) {
            pMensaje = mensaje(1103);
            return false;
        }
        QString fecha = db.OperDate();
        Recordset gen;
        // The GEN row in force on the operation date is required here, and its IBUL is needed
        // later by the weight check of ValItemsSec.
        if (!db.ValidaRef(QStringLiteral("GEN"), QStringLiteral("ISTA"), texto(ddt, "ISTA"), fecha,
                          QStringLiteral("DGENEFF"), QStringLiteral("DGENFIN"), gen)) {
            pMensaje = mensaje(492);
            return false;
        }
        const QString ibul = texto(gen, "IBUL");
        if (texto(ddt, "CDDTSTUSGG") != Constantes::gValido) {
            pMensaje = mensaje(1102);
            return false;
        }
        const QString iddtInterno = texto(ddt, "IDDT");
        QString trabajo;
        qint16 codigo = 5;
        // The item checks take the internal IDDT, while the checks after them take the external
        // number. Swapping the two would look up other rows.
        if (!ValItemsSec(iddtInterno, monto(ddt, "MDDTFOB"), monto(ddt, "MDDTFLE"),
                         monto(ddt, "MDDTASS"), monto(ddt, "QDDTPDSBRT"), trabajo, codigo, ibul)) {
            pMensaje = trabajo;
            return false;
        }
        // The first finding of this chain wins and gives the only notice. If CDDTSTUBUL is not
        // valid, a finding left in trabajo by ValItemsSec is not shown, but the tariff is off in
        // any case.
        if (texto(ddt, "CDDTSTUBUL") != Constantes::gValido) {
            pMensaje = mensaje(1101) + Crlf;
            pOk = false;
        } else if (SubregimenConIngBrutos(pIddt) && IngBrutosNoValido(pIddt)) {
            pMensaje = mensaje(1115) + Crlf;
            pOk = false;
        } else if (FaltanCertificados(pIddt)) {
            pMensaje = mensaje(166) + Crlf;
            pOk = false;
        } else if (!trabajo.isEmpty()) {
            pMensaje = trabajo;
            // A weight below the items' is a warning; every other finding stops the tariff.
            if (codigo != 3)
                pOk = false;
        }
        // GrabaDrawBack may write to the declaration, so it runs only while the tariff is still
        // allowed. Its failure text replaces a weight notice already in pMensaje; on success its
        // text is dropped.
        if (pOk) {
            QString drawback;
            if (!GrabaDrawBack(iddtInterno, drawback)) {
                pMensaje = drawback;
                pOk = false;
            }
        }
        // Kept last because it matters only if everything before it has passed. Message 6005 also
        // takes the place of a weight notice.
        if (pOk && refusaNoCancDit(iddtInterno, texto(ddt, "ISTA"), pIddt)) {
            pMensaje = mensaje(6005);
            pOk = false;
        }
        return true;
    } catch (...) {
        rethrowWithSource(QStringLiteral("BCompartido.VerifOkPrgn"));
    }
}

bool ValItemsSec(const QString &pIddt, const Decimal &pFob, const Decimal &pFlete,
                 const Decimal &pSeguro, const Decimal &pPesoBruto, QString &pMensaje,
                 qint16 &pCodigo, const QString &pIbul)
{
    // The code stays 5 on several paths that return false: no items, a gap in the numbering, a
    // final product without inputs, no VEN row. The caller must go by the return value first and
    // use the code only to grade a true.
    pCodigo = 5;
    try {
        CDataBase &db = baseChequeos();
        Recordset art;
        db.GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT"),
                 {Value(pIddt)}, art);
        if (art.eof()) {
            pMensaje = mensaje(9032);
            return false;
        }
        // The final products that have input items, and the items that claim the advantage:
        // each read once for the whole declaration.
        QSet<QString> conInsumos;
        // A full pass of its own, because a type G item may come before the type D items that name
        // it. The set has to be complete before the main pass tests it.
        for (art.moveFirst(); !art.eof(); art.moveNext())
            if (texto(art, "CARTTYP") == u"D")
                conInsumos.insert(texto(art, "NARTPRDFIN"));
        QString fecha = db.OperDate();
        bool venLeida = false;
        QSet<QString> conVentaja;

        Decimal fob, flete, seguro, fobVentaja, kilos;
        qint16 previo = 0;
        for (art.moveFirst(); !art.eof(); art.moveNext()) {
            const qint16 numero = qint16(art.value(QStringLiteral("NARTEXT")).toInt());
            // Zero in previo marks the first row, which is not compared. Each later number must be
            // the one before plus 1: 1, 2, 4 stops at 4, and a repeated 2 stops as well.
            if (previo != 0 && numero != previo + 1) {
                pMensaje = mensaje(9033);
                return false;
            }
            if (texto(art, "CARTSTUDEV") != Constantes::gValido ||
                texto(art, "CARTETA") != Constantes::gValido) {
                pMensaje = mensaje(1100);
                pCodigo = 1;
                return false;
            }
            // A type G item must be named by some type D item, and its own amounts and weight are
            // left out of the sums. With item 1 of type G and items 2 and 3 of type D naming it,
            // only 2 and 3 are added, so nothing counts twice.
            if (texto(art, "CARTTYP") == u"G") {
                if (!conInsumos.contains(texto(art, "NARTEXT"))) {
                    pMensaje = mensaje(9034);
                    return false;
                }
            } else {
                fob = fob + monto(art, "MARTFOB");
                flete = flete + monto(art, "MARTFLE");
                seguro = seguro + monto(art, "MARTASS");
                // Read at the first item that is not type G and kept for the rest, so the two
                // lookups run at most once. The set holds NART values, not the NARTEXT used for
                // the numbering and the final products.
                if (!venLeida) {
                    Recordset ven;
                    if (!db.ValidaRef(QStringLiteral("VEN"), QStringLiteral("CVENINT"),
                                      db.PtrCNat(QStringLiteral("VENVEN"), 1), fecha,
                                      QStringLiteral("DVENEFF"), QStringLiteral("DVENFIN"), ven)) {
                        pMensaje = mensaje(9037);
                        return false;
                    }
                    Recordset srg;
                    db.GetRs(QStringLiteral("SELECT NART FROM SRG WHERE ISRG = ? AND CSRG = ?"),
                             {Value(pIddt), Value(texto(ven, "CVEN"))}, srg);
                    for (; !srg.eof(); srg.moveNext())
                        conVentaja.insert(texto(srg, "NART"));
                    venLeida = true;
                }
                // The dollar FOB is summed apart from fob, which is compared with the header
                // amount.
                if (conVentaja.contains(texto(art, "NART")))
                    fobVentaja = fobVentaja + monto(art, "MARTFOBDOL");
                kilos = kilos + monto(art, "QARTKGRNET");
            }
            previo = numero;
        }

        // One differing amount is enough, and then all three pairs are listed, header figure
        // before item sum.
        if (!Catalogo::ComparaImportes(Value(fob), Value(pFob), 1) ||
            !Catalogo::ComparaImportes(Value(seguro), Value(pSeguro), 1) ||
            !Catalogo::ComparaImportes(Value(flete), Value(pFlete), 1)) {
            pMensaje = QStringList{mensaje(1104),
                                   StringTable::text(633) + pFob.toLocaleString(),
                                   StringTable::text(634) + fob.toLocaleString(),
                                   StringTable::text(635) + pFlete.toLocaleString(),
                                   StringTable::text(636) + flete.toLocaleString(),
                                   StringTable::text(637) + pSeguro.toLocaleString(),
                                   StringTable::text(638) + seguro.toLocaleString()}
                           .join(Crlf);
            pCodigo = 2;
        } else {
            Recordset sta;
            // The weight is looked at only when the amounts agree. The STA row is that of the
            // current subregime gIstaActual, not one taken from pIddt. Without a row in force,
            // with CSTAENT "S" or with the OFP 3 office, no weight is compared. Equal weights
            // pass: 1000 against 1000 is fine, against 1000.5 gives the notice.
            if (db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), Constantes::gIstaActual,
                             fecha, QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta) &&
                texto(sta, "CSTAENT") != u"S" &&
                pIbul != db.PtrCNat(QStringLiteral("OFP"), 3) && pPesoBruto < kilos) {
                pMensaje = mensaje(1108) + Crlf + StringTable::text(639) +
                           pPesoBruto.toLocaleString() + Crlf + StringTable::text(640) +
                           kilos.toLocaleString() + Crlf;
                pCodigo = 3;
            }
        }
        // Exactly 100 passes and 100.01 does not. The text is appended to an earlier notice but
        // the code is overwritten: a weight finding, 3, becomes 4, and VerifOkPrgn then switches
        // the tariff off.
        if (fobVentaja > Decimal(100)) {
            pMensaje += mensaje(1114);
            pCodigo = 4;
        }
        return true;
    } catch (...) {
        rethrowWithSource(QStringLiteral("BCompartido.ValItemsSec"));
    }
}

bool FaltanCertificados(const QString &pIddt)
{
    CDataBase &db = baseChequeos();
    if (!Catalogo::RequiereCtc(db.OperDate(), subregimen(pIddt)))
        return false;
    Recordset dcn;
    // One line with a certificate is enough. No cancellation lines at all also counts as missing.
    db.GetRs(QStringLiteral("SELECT IDCN FROM DCN WHERE IDCN = ? AND IDCNCTC IS NOT NULL"),
             {Value(pIddt)}, dcn);
    return dcn.eof();
}

} // namespace BCompartido
