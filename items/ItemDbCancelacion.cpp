// The importer of another declaration and the cancellation rules between destination types.
#include "ItemDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QSet>

namespace {

CDataBase &cancelacionDatabase()
{
    // Tested here once, so that callers can use the reference without a null test of their own.
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("Zel"));
    return *Inicio::gDataBase;
}

// The STA flags the rules compare.
struct Destinacion
{
    QString sustrs, suspen, dbk, regzf, tipzf;
};

bool leeDestinacion(CDataBase &db, const QString &ista, const QString &fecha, Destinacion &d)
{
    // ValidaRef gets a copy of the date, because the caller's text is const and serves two
    // lookups.
    QString dia = fecha;
    Recordset rs;
    if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), ista, dia,
                      QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), rs))
        return false;
    auto campo = [&rs](const char *nombre) {
        return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(nombre)));
    };
    // The values are assigned by position, so their order must follow the field order of
    // Destinacion.
    d = {campo("CSTASUSTRS"), campo("CSTASUSPEN"), campo("CSTADBK"), campo("CSTAREGZF"),
         campo("CSTATIPZF")};
    return true;
}

// A group is itself a PTR list: its name is the CTPT and its members are the CPTRNAT values. A
// group without rows gives an empty set.
QSet<QString> miembrosDelGrupo(CDataBase &db, const QString &grupo)
{
    QSet<QString> miembros;
    Recordset rs;
    if (db.GetRs(QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = ?"), {grupo}, rs)) {
        for (; !rs.eof(); rs.moveNext())
            miembros.insert(UtilFnc::LeeCampoTexto(rs.value(0)));
    }
    return miembros;
}

// A subregime in a group may cancel only members of its group; one outside every group may
// cancel no member of any group.
qint16 reglaDeGrupos(CDataBase &db, const QString &cancelado)
{
    Recordset rs;
    // The ISTADEF row of the current subregime names its group in LPTRNAT; without such a row the
    // search over all groups below applies.
    if (db.GetRs(QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CPTRNAT = ? AND CTPT = 'ISTADEF'"),
                 {Constantes::gIstaActual}, rs)) {
        const QSet<QString> miembros =
            miembrosDelGrupo(db, UtilFnc::LeeCampoTexto(rs.value(0)));
        // An empty group forbids nothing and gives 0; otherwise the cancelled subregime must be
        // among the members.
        return !miembros.isEmpty() && !miembros.contains(cancelado) ? 2077 : 0;
    }
    Recordset grupos;
    if (db.GetRs(QStringLiteral("SELECT DISTINCT LPTRNAT FROM PTR WHERE CTPT = 'ISTADEF'"),
                 grupos)) {
        for (; !grupos.eof(); grupos.moveNext()) {
            // Costs one query per group and stops at the first group that holds the cancelled
            // subregime.
            if (miembrosDelGrupo(db, UtilFnc::LeeCampoTexto(grupos.value(0))).contains(cancelado))
                return 2077;
        }
    }
    return 0;
}

} // namespace

namespace ItemDb {

QString ObtieneCuitImpExp(const QString &pIddtext)
{
    Recordset rs;
    if (!cancelacionDatabase().GetRs(
            QStringLiteral("SELECT NDDTIMMIOE FROM DDT WHERE IDDTEXT = ?"), {pIddtext}, rs))
        return QString();
    return UtilFnc::LeeCampoTexto(rs.value(0));
}

// Works through the rules in order and returns at the first that decides. The PTR lists come first
// and settle every case except an own subregime listed in CANBI with "S"; only that one goes on to
// the STA flags, first the free zone rules, then nature, then groups.
qint16 ValidaCancelacionDestinacion(const QString &pPropio, const QString &pCancelado,
                                    const QString &pFecha)
{
    CDataBase &db = cancelacionDatabase();
    Destinacion cancelado;
    Destinacion propio;
    if (!leeDestinacion(db, pCancelado, pFecha, cancelado))
        return 491;
    if (!leeDestinacion(db, pPropio, pFecha, propio))
        return 491;

    // Without the third argument ExistePTR ignores LPTRNATOBJ, so any row of the list with that
    // code counts.
    const auto en = [](const char *lista, const QString &ista, const QString &objeto = QString()) {
        return ExistePTR(QString::fromLatin1(lista), ista, objeto);
    };
    // The condition of the return is the whole "or": a member of either list gives 0, anything
    // else 2077.
    if (en("CANBI", pPropio, QStringLiteral("N")))
        return en("ECANBI", pCancelado) || en("TRCANBI", pCancelado) ? 0 : 2077;
    if (!en("CANBI", pPropio, QStringLiteral("S"))) {
        if (en("TRCANBI", pPropio))
            return en("ECANBI", pCancelado) ? 0 : 2077;
        // An own subregime in none of these lists may not cancel a member of ECANBI or TRCANBI;
        // other targets are allowed without looking at the flags.
        return en("ECANBI", pCancelado) || en("TRCANBI", pCancelado) ? 2077 : 0;
    }

    // An own regzf other than the no code is decided wholly in this block. Own type t3 against
    // cancelled t1 gives 0, own t1 gives 9086, and own t2 against cancelled t3 gives 9087.
    if (propio.regzf != Constantes::gNo) {
        const QString t1 = db.PtrCNat(QStringLiteral("TIPEMS"), 1);
        const QString t2 = db.PtrCNat(QStringLiteral("TIPEMS"), 2);
        const QString t3 = db.PtrCNat(QStringLiteral("TIPEMS"), 3);
        if (cancelado.regzf == Constantes::gNo)
            return 9085;
        if (propio.tipzf != t2 && propio.tipzf != t3)
            return 9086;
        if (cancelado.tipzf != t2 && cancelado.tipzf != t1)
            return 9087;
        return 0;
    }

    const QString e2 = db.PtrCNat(QStringLiteral("ESN"), 2);
    const QString e3 = db.PtrCNat(QStringLiteral("ESN"), 3);
    // The cancelled side needs e2 in at least one of its two flags; when it has none, the own dbk
    // flag only chooses which message is returned.
    if (cancelado.sustrs != e2 && cancelado.suspen != e2)
        return propio.dbk == e3 ? 9152 : 2075;
    if (propio.sustrs != e3 && propio.suspen != e3)
        return 2076;
    // The two tests above accept either flag, but here e2 and e3 must meet in the same one. A
    // cancelled side with e2 only in sustrs and an own side with e3 only in suspen passes both
    // tests and still gets 2077.
    if (!(cancelado.sustrs == e2 && propio.sustrs == e3) &&
        !(cancelado.suspen == e2 && propio.suspen == e3))
        return 2077;
    // Reached only when the flags agree, so the group rule can refuse a pair but never rescue one.
    return reglaDeGrupos(db, pCancelado);
}

} // namespace ItemDb
