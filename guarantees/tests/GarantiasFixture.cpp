/*
 * Seeds the codes, means of deposit and message texts that the guarantee windows read, signs in a
 * declarant and points the services at the simulator, on top of what ValidaFixture sets up. A test
 * opens a window, drives its list with dobleClic or enterEnFila, and compares what filas and cajas
 * return as lines joined with "|". A derived fixture calls SetUp first and then adds its own rows.
 */
#include "GarantiasFixture.h"

#include "Dialogs.h"
#include "Globals.h"
#include "ScriptedDialogs.h"

#include <QTest>
#include <QTreeWidget>

void GarantiasFixture::SetUp()
{
    ValidaFixture::SetUp();
    // A skipped or failed base leaves nothing to build on, and returning from its SetUp does not
    // end this one.
    if (IsSkipped() || HasFatalFailure())
        return;
    mensajes({15, 34, 401, 422, 1065, 2020, 2100, 5200, 5201, 5202, 5204, 5205, 5206, 5207, 8001,
              9099});
    ptr("DEVPAG", 1, "DOL", "Dólar estadounidense");
    ptr("DEVPAG", 2, "PES", "Moneda local");
    ptr("TIPCMA", 1, "DOL", "Dólar estadounidense");
    ptr("TIPCMA", 2, "PES", "Moneda local");
    ptr("CLAGAR", 1, "I", "Individual");
    ptr("TIPGAR", 4, "EFE", "Efectivo");
    ptr("MOTGAR", 3, "03", "Documentación faltante");
    ptr("ETAGAR", 1, "VIG", "Vigente");
    ptr("ADUCEN", 0, "000", "Aduana Central");
    // The second row's validity ended in 2000, so only the first is in force at the dates the
    // tests use.
    exec(QStringLiteral("INSERT INTO MPA (CMPA, DMPAEFF, DMPAFIN, LMPAABR) VALUES "
                        "('01', '1995-01-01 00:00:00', '3000-12-31 00:00:00', 'Depósito bancario'), "
                        "('03', '1995-01-01 00:00:00', '2000-12-31 00:00:00', 'Cheque')"));
    Constantes::gMainHost = QStringLiteral("NODOT");
    m_sim.routeServices(db(), Constantes::gMainHost);
    Inicio::gCuit = QStringLiteral("20314567898");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gDescDesp = QStringLiteral("Despachante de Prueba");
}

QStringList GarantiasFixture::cajas()
{
    QStringList t;
    for (const Dialogs::MessageBox &b : m_dialogs->messages())
        t << b.title + u'|' + b.text;
    // Clearing here is what makes a second call return only the boxes shown in between.
    m_dialogs->clear();
    return t;
}

QStringList GarantiasFixture::filas(const QTreeWidget *lista)
{
    QStringList filas;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QStringList celdas;
        for (int c = 0; c < lista->columnCount(); ++c)
            celdas << lista->topLevelItem(i)->text(c);
        filas << celdas.join(u'|');
    }
    return filas;
}

void GarantiasFixture::dobleClic(QTreeWidget *lista, int fila)
{
    QTreeWidgetItem *item = lista->topLevelItem(fila);
    const QPoint p = lista->visualItemRect(item).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
}

void GarantiasFixture::enterEnFila(QTreeWidget *lista, int fila)
{
    lista->setFocus(Qt::TabFocusReason);
    // Home makes the starting row known, so that row 6 takes exactly six Down keys; the assertion
    // below stops before Enter opens another row.
    QTest::keyClick(lista, Qt::Key_Home);
    for (int i = 0; i < fila; ++i)
        QTest::keyClick(lista, Qt::Key_Down);
    ASSERT_EQ(lista->currentItem(), lista->topLevelItem(fila));
    QTest::keyClick(lista, Qt::Key_Return);
}
