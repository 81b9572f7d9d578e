#include "ImpItemFixture.h"

#include "CImpCaratula.h"
#include "Globals.h"

#include <QDate>

void ImpItemFixture::SetUp()
{
    DbTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it must be
    // tested here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    db().setOperDate(QStringLiteral("15/03/2005"));
    // These are global values, set anew so that a test does not depend on what another one left in
    // them.
    Constantes::gSi = QStringLiteral("S");
    Constantes::gInvalido = QStringLiteral("X");
    const char *const codigos[][4] = {
        {"TABON", "1", "S", "Si"},          {"TABON", "2", "N", "No"},
        {"IMPEXP", "0", "I", "Importación"}, {"IMPEXP", "1", "E", "Exportación"},
        {"TIPTAX", "0", "P", "A pagar"},    {"TIPTAX", "1", "G", "A garantizar"},
        {"TIPTAX", "2", "B", "Beneficio"},  {"CODTAX", "1", "010", "Derecho"},
        {"CODTAX", "2", "011", "Tasa"},     {"CODTAX", "9", "020", "IVA"},
        {"CODTAX", "11", "021", "IVA adicional"}, {"CODTAX", "13", "030", "Ganancias"},
        {"CODTAX", "39", "050", "Reintegro"},   {"CODTAX", "142", "051", "Reembolso"},
        {"CODTAX", "60", "630", "Drawback"},    {"CODTAX", "61", "632", "Drawback adicional"},
    };
    // The option number is kept as text so that one array of strings can hold the whole table.
    for (const auto &c : codigos)
        ptr(c[0], QString::fromLatin1(c[1]).toInt(), c[2], c[3]);
    // item only updates, so without this row its changes would touch nothing.
    fila("ART", {{"IDDT", Id}, {"NART", Nart}, {"NARTEXT", QStringLiteral("0001")}});
}

Value ImpItemFixture::dec(const char *texto)
{
    return Value(Decimal::parseDot(QString::fromLatin1(texto)).value());
}

void ImpItemFixture::fila(const char *tabla, const QList<std::pair<const char *, Value>> &columnas)
{
    QStringList nombres, marcas;
    QList<Value> valores;
    for (const auto &[nombre, valor] : columnas) {
        nombres << QString::fromLatin1(nombre);
        marcas << QStringLiteral("?");
        valores << valor;
    }
    // Table and column names go into the statement itself and values are bound in the same order:
    // three columns give VALUES (?,?,?).
    db().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(QString::fromLatin1(tabla), nombres.join(u','), marcas.join(u',')),
                 valores);
}

void ImpItemFixture::item(const QList<std::pair<const char *, Value>> &columnas)
{
    for (const auto &[nombre, valor] : columnas)
        db().Execute(QStringLiteral("UPDATE ART SET %1 = ? WHERE IDDT = ? AND NART = ?")
                         .arg(QString::fromLatin1(nombre)),
                     {valor, Id, Nart});
}

void ImpItemFixture::ptr(const char *tipo, int opcion, const char *codigo, const char *descripcion)
{
    // The description is read as UTF-8 because it may carry accents, as in "Importación".
    fila("PTR", {{"CTPT", QString::fromLatin1(tipo)},
                 {"APTR", opcion},
                 {"CPTRNAT", QString::fromLatin1(codigo)},
                 {"LPTRNAT", QString::fromUtf8(descripcion)}});
}

void ImpItemFixture::carga(const QString &impExp, qint16 tipoOp, const QString &estado)
{
    CImpCaratula hoja;
    hoja.BaseDeDatos(db());
    hoja.CargarDatosItem(Id, impExp, tipoOp, estado, m_presupGral);
    // The texts are copied because the sheet is local and ends with this call. Clearing first
    // keeps fields of an earlier carga out.
    m_campos.clear();
    for (const auto &campo : hoja.Campos())
        m_campos.append({campo->Posicion().toInt(), campo->Valor()});
    m_colLiq = hoja.GetColLiq();
}

QString ImpItemFixture::en(int posicion) const
{
    const QStringList textos = todos(posicion);
    // The marker tells a position never written from one that was given an empty text.
    return textos.isEmpty() ? QStringLiteral("(none)") : textos.last();
}

QStringList ImpItemFixture::todos(int posicion) const
{
    QStringList textos;
    for (const auto &[p, valor] : m_campos)
        if (p == posicion)
            textos << valor;
    return textos;
}

QStringList ImpItemFixture::campos() const
{
    QStringList out;
    for (const auto &[p, valor] : m_campos)
        out << QString::number(p) + u'=' + valor;
    return out;
}
