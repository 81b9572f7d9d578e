/*
 * Prepares the database and the CImpComp that the printing tests work on, and turns its results
 * into string lists they can compare. SetUp sets the operation date and the global codes, inserts
 * the rows shared by the tests and binds m_comp to the database and the run. Tests then add rows
 * with inserta, call the loaders, and read the unsaved lines with lineas or the stored ones with
 * filasImp.
 */
#include "CImpCompFixture.h"

#include "Recordset.h"
#include "UtilFnc.h"

#include <QDate>

#include <algorithm>

void CImpCompTest::SetUp()
{
    DbTest::SetUp();
    // A skip or fatal failure in the base SetUp does not stop this function by itself, so it
    // returns before touching db().
    if (IsSkipped() || HasFatalFailure())
        return;
    db().setOperDate(QStringLiteral("15/03/2005"));
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gIddtActual = Iddt;
    for (const auto &[aptr, nat] : {std::pair{1, "S"}, std::pair{2, "N"}})
        inserta(QStringLiteral("PTR"), {{"CTPT", "TABON"}, {"APTR", aptr}, {"CPTRNAT", nat}});
    inserta(QStringLiteral("STA"), {{"ISTA", "IC04"}, {"DSTAEFF", Value(QDate(1995, 1, 1))},
                                    {"DSTAFIN", Value(QDate(3000, 12, 31))}, {"CSTAENT", "S"},
                                    {"CSTAORG", "ANMAT"}});
    inserta(QStringLiteral("STA"), {{"ISTA", "EC01"}, {"DSTAEFF", Value(QDate(1995, 1, 1))},
                                    {"DSTAFIN", Value(QDate(3000, 12, 31))}, {"CSTAENT", "S"}});
    m_comp.BaseDeDatos(db());
    m_comp.Corrida(Corrida);
}

void CImpCompTest::inserta(const QString &tabla,
                           const QList<std::pair<const char *, Value>> &columnas)
{
    QStringList nombres;
    QStringList marcas;
    QList<Value> valores;
    for (const auto &[nombre, valor] : columnas) {
        nombres << QString::fromLatin1(nombre);
        marcas << QStringLiteral("?");
        valores << valor;
    }
    // Table and column names go into the SQL text, while values are bound to one "?" per column,
    // in the same order.
    db().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(tabla, nombres.join(u','), marcas.join(u',')),
                 valores);
}

QStringList CImpCompTest::filasImp()
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT NRO_HOJA, NRO_CAMPO, VALOR FROM IMP WHERE TIPO = 1 "
                              "AND INSTALACION = ? AND CORRIDA = ?"),
               {Corrida.instalacion, Corrida.corrida}, rs);
    QList<std::pair<std::pair<qint64, int>, QString>> filas;
    for (; !rs.eof(); rs.moveNext()) {
        const QString campo = rs.value(QStringLiteral("NRO_CAMPO")).toText();
        // The sort key holds numbers, with the leading "c" cut off: as text, c150 would sort
        // before c5.
        filas.append({{rs.value(QStringLiteral("NRO_HOJA")).toInt(), campo.mid(1).toInt()},
                      QStringLiteral("%1 %2 %3")
                          .arg(rs.value(QStringLiteral("NRO_HOJA")).toInt())
                          .arg(campo, UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("VALOR"))))});
    }
    std::sort(filas.begin(), filas.end());
    QStringList out;
    for (const auto &f : filas)
        out << f.second;
    return out;
}

QStringList CImpCompTest::lineas(CImpComp::Seccion seccion) const
{
    QStringList out;
    const CColImp &col = m_comp.Lineas(seccion);
    // CColImp counts from 1, so the last valid index is Count() itself.
    for (int i = 1; i <= col.Count(); ++i)
        out << col.Item(i)->Valor();
    return out;
}
