// The national-language look-ups in table PTR, as the database's procedures and the members
// that call them.
#include "CDataBase.h"

#include "CDataBasePrivate.h"

namespace {

// GetRs's answer is not needed: without a match the record set is simply empty, and the members
// below test for that. The inputs fill the marks in order.
Recordset ptrRow(CDataBase &db, const QString &sql, const QList<Value> &inputs)
{
    Recordset rs;
    db.GetRs(sql, inputs, rs);
    return rs;
}

} // namespace

namespace CDataBasePrivate {

// The national-language look-ups of table PTR, as the database's procedures.
const bool ptrProceduresRegistered = [] {
    // The enclosing lambda runs while static data is initialised, so registration is a side effect
    // of setting the bool. Each SELECT takes CTPT first and the code or number second, the order
    // in which the members below add their parameters.
    CDataBase::registerProcedure(QStringLiteral("sp_NatLNat"), [](CDataBase &db, const QList<Value> &in) {
        return ptrRow(db, QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CTPT = ? AND CPTRNAT = ?"), in);
    });
    CDataBase::registerProcedure(QStringLiteral("sp_NatPtr"), [](CDataBase &db, const QList<Value> &in) {
        return ptrRow(db, QStringLiteral("SELECT APTR FROM PTR WHERE CTPT = ? AND CPTRNAT = ?"), in);
    });
    // The reverse of sp_NatPtr: from APTR back to CPTRNAT.
    CDataBase::registerProcedure(QStringLiteral("sp_PtrCNat"), [](CDataBase &db, const QList<Value> &in) {
        return ptrRow(db, QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = ? AND APTR = ?"), in);
    });
    CDataBase::registerProcedure(QStringLiteral("sp_PtrLNat"), [](CDataBase &db, const QList<Value> &in) {
        return ptrRow(db, QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CTPT = ? AND APTR = ?"), in);
    });
    // Both texts in one read; PtrNat picks them by column name, so their order here does not
    // matter.
    CDataBase::registerProcedure(QStringLiteral("sp_PtrNat"), [](CDataBase &db, const QList<Value> &in) {
        return ptrRow(db, QStringLiteral("SELECT LPTRNAT, CPTRNAT FROM PTR WHERE CTPT = ? AND APTR = ?"), in);
    });
    return true;
}();

} // namespace CDataBasePrivate

namespace {

// The procedure's rows; while a run keeps reference rows (LecturasDeCorrida), read once per
// procedure and inputs: the budget of every item asks the same few list rows.
template <typename Result, typename Body>
Result lookUp(CDataBase &db, const QString &procedure, const QString &suffix,
              const QList<Value> &inputs, Recordset (*copia)(const Recordset &), Body &&read)
{
    // Expects the caller to have added the procedure's parameters already. It gets the rows, lets
    // read turn them into the result, and clears the parameters on success and failure alike, so
    // that none are left for the next procedure.
    try {
        Recordset rs;
        // The inputs serve only for the key; ExecSPRs runs with the parameters added beforehand.
        // Both must carry the same values, or a kept row would be returned for other inputs.
        CDataBasePrivate::leeReferencia(
            db, QStringLiteral("PTR"), CDataBasePrivate::claveDeLectura(procedure, inputs),
            [&] { return db.ExecSPRs(procedure); }, rs, copia);
        Result result = read(rs);
        db.ClearParamSP();
        return result;
    } catch (...) {
        db.ClearParamSP();
        // Rethrows the exception being handled, so it must be called from within the catch block.
        rethrowWithSource(suffix);
    }
}

// The range is tested on the 64-bit value before narrowing: 32767 passes, while 32768 throws error
// 6 instead of wrapping to -32768.
qint16 toInt16(const Value &v)
{
    const qint64 n = v.toInt();
    if (n < -32768 || n > 32767)
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return qint16(n);
}

} // namespace

QString CDataBase::NatLNat(const QString &pCtpt, const QString &pCptrnat)
{
    // Clears whatever an earlier call may have left, since AddParamSP adds to the same object's
    // list.
    ClearParamSP();
    AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    AddParamSP(QStringLiteral("@CTPT_1"), 200, 1, 10, pCtpt);
    AddParamSP(QStringLiteral("@CPTRNAT_2"), 200, 1, 10, pCptrnat);
    return lookUp<QString>(*this, QStringLiteral("sp_NatLNat"), QStringLiteral("CDataBase.NatLNat"),
                           {Value(pCtpt), Value(pCptrnat)}, &Query::copiaLeida,
                           [](Recordset &rs) {
                               // No row gives an empty string, which the caller cannot tell from a
                               // row whose text is empty.
                               return rs.eof() && rs.bof() ? QString() : rs.value(0).toText();
                           });
}

qint16 CDataBase::NatPtr(const QString &pCtpt, const QString &pCptrnat)
{
    ClearParamSP();
    AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    AddParamSP(QStringLiteral("@CTPT_1"), 200, 1, 10, pCtpt);
    AddParamSP(QStringLiteral("@CPTRNAT_2"), 200, 1, 10, pCptrnat);
    return lookUp<qint16>(*this, QStringLiteral("sp_NatPtr"), QStringLiteral("CDataBase.gDB.NatPtr"),
                          {Value(pCtpt), Value(pCptrnat)}, &Query::copiaLeida,
                          [](Recordset &rs) -> qint16 {
                              // -1 stands for no row. A number that does not fit 16 bits throws
                              // from toInt16, and lookUp still clears the parameters on the way
                              // out.
                              return rs.eof() && rs.bof() ? qint16(-1) : toInt16(rs.value(0));
                          });
}

QString CDataBase::PtrCNat(const QString &pCtpt, qint16 pAptr)
{
    ClearParamSP();
    AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    AddParamSP(QStringLiteral("@CTPT_1"), 200, 1, 10, pCtpt);
    // Widened to int here and in the inputs below, so that the parameter and the key hold the
    // number in the same form.
    AddParamSP(QStringLiteral("@APTR_2"), 3, 1, 0, int(pAptr));
    return lookUp<QString>(*this, QStringLiteral("sp_PtrCNat"), QStringLiteral("CDataBase.PtrCNat"),
                           {Value(pCtpt), Value(int(pAptr))}, &Query::copiaLeida,
                           [](Recordset &rs) {
                               return rs.eof() && rs.bof() ? QString() : rs.value(0).toText();
                           });
}

QString CDataBase::PtrLNat(const QString &pCtpt, qint16 pAptr)
{
    ClearParamSP();
    AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    AddParamSP(QStringLiteral("@CTPT_1"), 200, 1, 10, pCtpt);
    AddParamSP(QStringLiteral("@APTR_2"), 3, 1, 0, int(pAptr));
    // The inputs are the same as in PtrCNat; the procedure's name in the key keeps the two results
    // apart.
    return lookUp<QString>(*this, QStringLiteral("sp_PtrLNat"), QStringLiteral("CDataBase.PtrLNat"),
                           {Value(pCtpt), Value(int(pAptr))}, &Query::copiaLeida,
                           [](Recordset &rs) {
                               return rs.eof() && rs.bof() ? QString() : rs.value(0).toText();
                           });
}

QString CDataBase::PtrNat(const QString &pCtpt, qint16 pAptr, QString &pCptrnat)
{
    // Emptied first, so that a missing row or an error does not leave the caller with an earlier
    // code. It must therefore be a different string from pCtpt, which is read afterwards.
    pCptrnat.clear();
    ClearParamSP();
    AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    AddParamSP(QStringLiteral("@CTPT_1"), 200, 1, 10, pCtpt);
    AddParamSP(QStringLiteral("@APTR_2"), 3, 1, 0, int(pAptr));
    return lookUp<QString>(*this, QStringLiteral("sp_PtrNat"), QStringLiteral("CDataBase.PtrNat"),
                           {Value(pCtpt), Value(int(pAptr))}, &Query::copiaLeida,
                           [&](Recordset &rs) {
                               if (rs.eof() && rs.bof())
                                   return QString();
                               const QString description = rs.value(QStringLiteral("LPTRNAT")).toText();
                               pCptrnat = rs.value(QStringLiteral("CPTRNAT")).toText();
                               return description;
                           });
}
