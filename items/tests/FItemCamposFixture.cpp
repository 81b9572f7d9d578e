/*
 * Prepares the item form for tests that type into its fields, either as a new item through form()
 * or in a stored item's mode through abreGuardado(). Both keep the shown form in m_form, which
 * later form() calls return as it stands. The other helpers seed message texts and declaration
 * data, or read back the boxes and the modified mark.
 */
#include "FItemCamposFixture.h"

#include "BMainFields.h"
#include "BatchFncItem.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "SimFixture.h"

#include <QDate>

#include <QLineEdit>
#include <QTest>

void FItemCamposFixture::SetUp()
{
    FItemFixture::SetUp();
    // A skip or fatal failure in the base only leaves that function, so it has to be tested again
    // here.
    if (IsSkipped() || HasFatalFailure())
        return;
    Constantes::gIstaActual = QStringLiteral("IC04");
}

FItem &FItemCamposFixture::form()
{
    if (m_form)
        return *m_form;
    FItem &f = FItem::Default();
    f.gAraCall->InitItem(Id);
    f.gAraCall->MDDTFOB = Decimal(1000);
    f.gAraCall->MDdtAss = Decimal(100);
    f.gAraCall->MDDTFLE = Decimal(50);
    f.AcNartext->setText(QStringLiteral("0001"));
    for (Entrel *campo : f.findChildren<Entrel *>())
        BMain::MuestraEstadoCampo(campo, QStringLiteral("F"));
    // The number of an item already chosen: leaving it does not load the item again.
    f.AcNartext->setIsTextOk(true);
    f.show();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    // Cleared last, so that a mark found later comes from what the test did and not from this
    // preparation.
    BatchFnc::MarcaItemModificado(false);
    m_form = &f;
    return f;
}

FItem &FItemCamposFixture::abreGuardado(int modo)
{
    // The loaded form is destroyed first, so references from an earlier form() call must not be
    // used after this. m_form is set again below.
    delete FItem::Cargada();
    FItem &f = FItem::Default();
    f.gModo = modo;
    f.gAraCall->InitItem(Id);
    if (modo == 1)
        f.PreparaModif();
    else
        f.SetValsIndsSupr();
    f.show();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    m_form = &f;
    return f;
}

QList<int> FItemCamposFixture::mensajesMostrados() const
{
    QList<int> numeros;
    // Takes the text up to the first space: "2041 Mensaje" gives 2041, and a box that starts with
    // a word gives 0.
    for (const Dialogs::MessageBox &box : m_dialogs->messages())
        numeros.append(box.text.section(u' ', 0, 0).toInt());
    return numeros;
}

bool FItemCamposFixture::modificado(const FItem &form)
{
    return form.gAraCall->CArtEta == Constantes::gInvalido &&
           form.gAraCall->CArtStuDev == Constantes::gInvalido;
}

void FItemCamposFixture::mensajes(std::initializer_list<int> numeros)
{
    for (int numero : numeros)
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                     {numero, QStringLiteral("Mensaje %1").arg(numero)});
}

void FItemCamposFixture::declaracionEnSim(const SimFixture &sim)
{
    // The host is set first because routeServices receives it as an argument.
    Constantes::gMainHost = QStringLiteral("NODOT");
    Constantes::gAduana = QStringLiteral("001");
    sim.routeServices(db(), Constantes::gMainHost);
    db().setOperDate(QStringLiteral("15/05/2025"));
    db().Execute(QStringLiteral("UPDATE DDT SET NDDTIMMIOE = '20123456786'"));
    // The validity range, 2000 to 3999, covers the operation date set above.
    db().Execute(QStringLiteral("INSERT INTO BUR (CBUR, DBUREFF, DBURFIN) VALUES ('001', ?, ?)"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
}
