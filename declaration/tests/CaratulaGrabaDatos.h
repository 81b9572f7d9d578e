#pragma once

#include "CaratulaValidaDatos.h"
#include "Recordset.h"

// Further rows for storing headers, on top of those of the field checks: the invoice document
// FAC, the valid and invalid state codes, the destination kinds, the messages the store and the
// send show, motives of 30 days and two complementary codes of text.
inline void cargaDatosGraba(CDataBase &db)
{
    cargaDatosValida(db);
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("X");
    Constantes::gImpExp = QStringLiteral("I");
    Inicio::gCuit = QStringLiteral("20123456786");
    const char *const ptr[][3] = {
        {"CODDOC", "1", "FA"},     {"STADDT", "1", "V"}, {"STADDT", "2", "X"},
        {"STATD", "1", "C"},  {"STATD", "2", "D"},
        {"STATD", "5", "T"},
    };
    for (const auto &p : ptr)
        db.Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                  "VALUES (?, ?, ?, ?)"),
                   {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]).toInt(),
                    QString::fromLatin1(p[2]), QString::fromLatin1(p[2])});
    // Every destination type is of kind 1 (none of the kinds the deposit rules look at).
    db.Execute(QStringLiteral("UPDATE STA SET CSTATD = 'C'"));
    db.Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, CDOCINT) VALUES "
                              "('FAC', '1995-01-01 00:00:00', '3000-12-31 00:00:00', 'FA')"));
    // M30 asks for no authorisation, A30 does.
    for (const auto &[motivo, autorizacion] : {std::pair{"M30", "N"}, std::pair{"A30", "S"}})
        db.Execute(QStringLiteral("INSERT INTO MOT (CMOTMOT, DMOTEFF, DMOTFIN, LMOT, CMOTIMPEXP, "
                                  "NMOTPLA, CMOTAUT) VALUES (?, '1995-01-01 00:00:00', "
                                  "'3000-12-31 00:00:00', 'Motivo', 'I', 30, ?)"),
                   {QString::fromLatin1(motivo), QString::fromLatin1(autorizacion)});
    for (const char *codigo : {"DATO1", "DATO2"})
        db.Execute(QStringLiteral("INSERT INTO ZCP (CZCP, IZCPIG, DZCPINI, DZCPFIN, LZCPDESC, "
                                  "CZCPTYP, IZCPDIF) VALUES (?, 'G', '1995-01-01 00:00:00', "
                                  "'3000-12-31 00:00:00', 'Dato', 'A', 'D')"),
                   {QString::fromLatin1(codigo)});
    for (const auto &[numero, texto] : {std::pair{15, "El servicio no devolvió datos"},
                                        {16, "No se pudo enviar el pedido"},
                                        {450, "Motivo inexistente"},
                                        {452, "Plazo mayor al del motivo"},
                                        {487, "Faltan facturas"},
                                        {1700, "La declaración no fue grabada"},
                                        {1701, "La carátula no fue grabada"},
                                        {1704, "Falta la destinación"},
                                        {2001, "Factura ya ingresada"},
                                        {2002, "Faltan datos"},
                                        {2005, "El importador es un tercero"},
                                        {2100, "Oficialización"},
                                        {2202, "Falta código o valor"},
                                        {9006, "Monto sin moneda"},
                                        {9045, "Tercero ya ingresado"},
                                        {482, "Declaración inexistente"},
                                        {484, "Declaración anulada"},
                                        {485, "Declaración marcada"},
                                        {2063, "Depósito de otra clase"},
                                        {9076, "El depósito no es de almacenamiento"}}) {
        db.Execute(QStringLiteral("DELETE FROM ERR WHERE NUMERO = ?"), {numero});
        db.Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                   {numero, QString::fromUtf8(texto)});
    }
}

// The value of one column of the first row a query gives; Empty without rows.
inline Value valorDe(CDataBase &db, const QString &sql, const QList<Value> &params = {})
{
    Recordset rs;
    if (!db.GetRs(sql, params, rs))
        return Value();
    return rs.value(0);
}

// A cell as text: NULL for a null, amounts with two decimals and a point whatever the back end
// keeps (a float on SQLite, a numeric on PostgreSQL).
inline QString celdaDe(const Value &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.type() == Value::Type::Double || v.type() == Value::Type::Decimal)
        return v.toDecimal().toDotString(2);
    return v.toText();
}

// The rows of a query as texts joined by "|", one text per row.
inline QStringList filasDe(CDataBase &db, const QString &sql, const QList<Value> &params = {})
{
    Recordset rs;
    QStringList filas;
    if (!db.GetRs(sql, params, rs))
        return filas;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList celdas;
        for (int i = 0; i < rs.fieldCount(); ++i)
            celdas << celdaDe(rs.value(i));
        filas << celdas.join(u'|');
    }
    return filas;
}

// A fresh database with the rows of the header's checks and of its store.
class CaratulaGrabaDbTest : public CaratulaDbTest
{
protected:
    void SetUp() override
    {
        CaratulaDbTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            cargaDatosGraba(db());
    }
};
