/*
 * Gives download tests an in-memory panel and a database whose services are routed to a simulator
 * reading the test's own copy of the data. Setup makes the copy, starts the simulator on it, loads
 * error texts, then signs in; teardown undoes this in reverse. A test can rewrite the copied
 * files, run the download against the panel, and then read the outcome from two sides: the states
 * the panel recorded and the rows left in INI and other tables.
 */
#include "TelecargaTest.h"

#include "Globals.h"
#include "Recordset.h"

#include <QDir>
#include <QFile>

void PanelDePrueba::agrega(const QString &texto, bool alPrincipio)
{
    auto e = std::make_shared<Entrada>();
    e->texto = texto;
    if (alPrincipio)
        m_entradas.prepend(e);
    else
        m_entradas.append(e);
}

QString PanelDePrueba::subItem(int entrada, int subItem) const
{
    return m_entradas.at(entrada)->sub[subItem];
}

void PanelDePrueba::poneSubItem(int entrada, int subItem, const QString &texto)
{
    Entrada &e = *m_entradas[entrada];
    e.sub[subItem] = texto;
    // Only writes to the state column enter the history, and a repeated state is added again, so
    // the list shows each write and not just each change.
    if (subItem == Estado)
        e.estados.append(texto);
}

void PanelDePrueba::muestra(const Geometria &g)
{
    geometria = g;
    visible = true;
    ++muestras;
}

QStringList PanelDePrueba::codigos() const
{
    QStringList out;
    for (const auto &e : m_entradas)
        out.append(e->sub[Codigo]);
    return out;
}

// The first match from the top wins if a code is listed twice. The fallback text keeps an unlisted
// table distinct from a listed one whose state is still empty.
QString PanelDePrueba::estado(const QString &codigo) const
{
    for (const auto &e : m_entradas) {
        if (e->sub[Codigo] == codigo)
            return e->sub[Estado];
    }
    return QStringLiteral("(no listada)");
}

void TelecargaTest::SetUp()
{
    DbTest::SetUp();
    // A skip or fatal failure in the base setup returns only from that function, so it has to be
    // checked here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_data = SimFixture::copyData(tempPath(QStringLiteral("sim")));
    m_sim = std::make_unique<SimFixture>(m_data);
    for (const auto &[numero, texto] :
         {std::pair{5, "El sistema central respondió con un error."},
          std::pair{16, "No se pudo enviar el pedido al sistema central."},
          std::pair{2100, "Consulta al sistema central"}})
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                     {numero, QString::fromUtf8(texto)});
    signInAt(QStringLiteral("001"), QStringLiteral("NODO2"));
}

void TelecargaTest::TearDown()
{
    // The simulator goes before the base teardown, and resetting is harmless if setup stopped
    // early and never created it. The temp path is global and would otherwise carry over into the
    // next test.
    m_sim.reset();
    Telecarga::gPathTemp.clear();
    DbTest::TearDown();
}

void TelecargaTest::signInAt(const QString &aduana, const QString &mainHost)
{
    Constantes::gAduana = aduana;
    Constantes::gMainHost = mainHost;
    // Until SRV is downloaded, the main host reaches the test's simulator.
    db().Execute(QStringLiteral("DELETE FROM SRV WHERE MAINHOST = ?"), {mainHost});
    m_sim->routeServices(db(), mainHost);
}

QString TelecargaTest::dataPath(const QString &name) const
{
    return m_data + u'/' + name;
}

void TelecargaTest::writeData(const QString &name, const QString &text) const
{
    // Replaces the whole file. A failed open ends only this function, so the calling test carries
    // on with the failure recorded.
    QFile f(dataPath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

void TelecargaTest::writeCatalog(const QStringList &rows) const
{
    QString text = QStringLiteral("tabla | version | tipo | descripcion\n");
    // The description is built from the first field: "ABC | 01/02/2020 | X" becomes "ABC |
    // 01/02/2020 | X | Tabla ABC". An empty list leaves just the heading row.
    for (const QString &row : rows)
        text += row + QStringLiteral(" | Tabla ") + row.section(u'|', 0, 0).trimmed() + u'\n';
    writeData(QStringLiteral("telecarga.txt"), text);
}

int TelecargaTest::count(const QString &table, const QString &where, const QList<Value> &params)
{
    Recordset rs;
    // The table and condition become part of the SQL text, while values belong in params, in the
    // order of their question marks.
    db().GetRs(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                   (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
               params, rs);
    return int(rs.value(0).toInt());
}

QString TelecargaTest::version(const QString &table)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT fecini FROM INI WHERE tabini = ?"), {table}, rs))
        return QStringLiteral("-");
    const Value v = rs.value(0);
    return v.isNull() ? QString() : v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

// Gives "-" without a row and "" for Null, so a stored empty text reads the same as Null.
QString TelecargaTest::aduini(const QString &table)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT aduini FROM INI WHERE tabini = ?"), {table}, rs))
        return QStringLiteral("-");
    return rs.value(0).isNull() ? QString() : rs.value(0).toText();
}
