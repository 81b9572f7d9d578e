/*
 * Prepares each free-zone test: the session globals, the reference tables, the simulated services
 * and the scripted dialogs. SetUp() runs after the base has opened the database, because the
 * tables are loaded into it and the services are routed through it. The helpers then let a test
 * provoke replies without data, press access keys and read the boxes that were shown. TearDown()
 * drops the shared item picker before the base cleans up.
 */
#include "ZonaFrancaFixture.h"

#include "CatalogoMensajes.h"
#include "Globals.h"
#include "TecleaCampo.h"
#include "SimData.h"
#include "Value.h"
#include "ZonaFranca.h"
#include "frmPosiCuit.h"

#include <QDate>
#include <QPushButton>
#include <QTest>

void ZonaFrancaTest::SetUp()
{
    DbTest::SetUp();
    // A skip or a fatal failure in the base returns here as usual, so it has to be checked before
    // the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    db().setOperDate(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gMainHost = QStringLiteral("NODOT");
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Inicio::gCuit = QStringLiteral("30709998885");
    Inicio::gDescAgente = QStringLiteral("Usuario de Zona Franca Ficticio");
    // A global outlives the test that filled it; without this, one declaration's reference would
    // reach the next test.
    ZonaFranca::gRefDeclaracion.clear();
    for (const char *t : {"PTR", "ERR", "STA", "INC", "MAG", "UDD", "UMM"})
        cargaTabla(QLatin1String(t));
    m_sim.routeServices(db(), Constantes::gMainHost);
    m_dialogs = ScriptedDialogs::install();
}

void ZonaFrancaTest::TearDown()
{
    // The picker sits in a static pointer and would otherwise carry its widgets and rows into the
    // next test.
    frmPosiCuit::Descarga();
    DbTest::TearDown();
}

void ZonaFrancaTest::cargaTabla(const QString &tabla)
{
    const SimTable t = SimTable::load(QStringLiteral(VELNA_SIM_DATA "/telecarga/") + tabla +
                                      QStringLiteral(".txt"));
    QStringList locales;
    // Only columns that both the file and the local table have are loaded, compared without regard
    // to case; the others are skipped.
    for (const FieldInfo &f : db().columns(tabla))
        locales << f.name.toUpper();
    QStringList columnas;
    for (const QString &c : t.columns())
        if (locales.contains(c.toUpper()))
            columnas << c;
    // The download replaces what a new database was seeded with.
    db().Execute(QStringLiteral("DELETE FROM ") + tabla);
    // One placeholder per column kept: for columns A and B the statement ends in "(A,B) VALUES
    // (?,?)".
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabla, columnas.join(u','),
                                 QStringList(columnas.size(), QStringLiteral("?")).join(u','));
    for (int i = 0; i < t.size(); ++i) {
        QList<Value> valores;
        for (const QString &c : columnas) {
            const QString texto = t.row(i)[c];
            const QDate fecha = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
            // The file holds only text, so the type is chosen by column: a D column whose text is
            // a valid date becomes a date, NUMERO and APTR become integers, and the rest stays
            // text, including a D column with no valid date.
            if (c.startsWith(u'D') && fecha.isValid())
                valores << Value(fecha);
            else if (c == u"NUMERO" || c == u"APTR")
                valores << Value(texto.toInt());
            else
                valores << Value(texto);
        }
        db().Execute(sql, valores);
    }
}

void ZonaFrancaTest::sinDatos(const QString &servicio, const std::function<void()> &pide)
{
    m_sim.server().setHandler(servicio, [](const QString &, const SimServer::Grid &) {
        return SimServer::Grid{{QStringLiteral("OK")}};
    });
    for (const bool sinFilas : {false, true}) {
        SCOPED_TRACE(sinFilas ? "no row" : "the status row alone");
        m_dialogs->clear();
        if (sinFilas)
            m_sim.server().injectFailure(servicio, SimServer::Failure::NoStatusRow);
        pide();
    }
}

void ZonaFrancaTest::pulsaAcceso(QWidget *ventana, Qt::Key letra)
{
    pulsaPorLetra(ventana, letra);
}

QStringList ZonaFrancaTest::mensajes() const
{
    QStringList textos;
    for (const Dialogs::MessageBox &m : m_dialogs->messages())
        textos << m.title + u'|' + m.text;
    return textos;
}

QString ZonaFrancaTest::mensaje(int numero)
{
    return Catalogo::ObtieneMensaje(numero);
}
