/*
 * Sets up a database whose services are routed to the simulated server, and gives the tests
 * helpers to insert rows and to summarize a sent grid. SetUp fills global state, such as the host,
 * the open declaration, the installation control and the network id source, and TearDown clears
 * the last two. declaracion and item write their rows through inserta.
 */
#include "OficTest.h"

#include "Decimal.h"
#include "Globals.h"
#include "ZelOfic.h"

void OficTest::SetUp()
{
    DbTest::SetUp();
    // A skip in the base SetUp only leaves that function, so this one must stop by itself.
    if (IsSkipped())
        return;
    ZelInfo::setControl(&m_installation);
    for (const auto &[numero, texto] :
         {std::pair{15, "El servicio no devolvió datos"}, {16, "No se pudo enviar el pedido"},
          {1700, "La declaración no fue aceptada"}, {2100, "Oficialización"}})
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                     {numero, QString::fromUtf8(texto)});
    Constantes::gMainHost = QStringLiteral("NODOF");
    m_sim.routeServices(db(), Constantes::gMainHost);
    Constantes::gIddtActual = D;
    ZelOfic::setIdRed([] { return QStringLiteral("usuario1"); });
}

void OficTest::TearDown()
{
    ZelOfic::setIdRed(nullptr);
    // The control is a member of this fixture, so the global pointer must not outlive it.
    ZelInfo::setControl(nullptr);
    DbTest::TearDown();
}

void OficTest::inserta(const char *tabla, const Fila &fila)
{
    QStringList columnas;
    QStringList marcas;
    QList<Value> valores;
    for (const auto &[columna, valor] : fila) {
        columnas.append(QString::fromUtf8(columna));
        marcas.append(QStringLiteral("?"));
        valores.append(valor);
    }
    db().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(QString::fromUtf8(tabla), columnas.join(u", "), marcas.join(u", ")),
                 valores);
}

void OficTest::declaracion()
{
    inserta("DDT", {{"IDDT", D}, {"IDDTEXT", "24001IC04000101S"}, {"CDDTBUR", "001"}});
}

void OficTest::item(const QString &nart, const QString &posicion)
{
    inserta("ART", {{"IDDT", D}, {"NART", nart}, {"IESPNCE", posicion}});
}

QStringList OficTest::blocks(const Grid &grid)
{
    QStringList result;
    qsizetype i = 0;
    while (i < grid.size()) {
        // Cells 2 and 3 of a block's first row hold the table and the item: that row, two data
        // rows and Fin give "SRG/0001:2".
        const QString name = grid[i].value(2) + u'/' + grid[i].value(3);
        int rows = 0;
        for (++i; i < grid.size() && grid[i] != QStringList{Fin}; ++i)
            ++rows;
        if (i >= grid.size())
            return result << name + QStringLiteral(":unclosed");
        ++i;
        result.append(name + u':' + QString::number(rows));
    }
    return result;
}

Value OficTest::dec(const char *text)
{
    return *Decimal::parseDot(QString::fromUtf8(text));
}
