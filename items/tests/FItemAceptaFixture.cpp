/*
 * Prepares items the item form can accept, against a velna-sim that already holds the
 * declaration's header, and reads back what the accept left on the server and in the database.
 * itemNuevo() fills a form, presupuesta() takes it through the budget window, after which BOk must
 * be enabled, and Alt+E accepts. itemAceptado() runs that whole path; itemModificado() fills a new
 * form again and changes it.
 */
#include "FItemAceptaFixture.h"

#include "BMainFields.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "OficStore.h"
#include "Recordset.h"
#include "WhenModal.h"
#include "ZelOfic.h"
#include "frmPresup.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTest>

void FItemAceptaFixture::SetUp()
{
    FItemSimFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    ZelOfic::setIdRed([] { return QStringLiteral("usuario1"); });
    mensajes({15, 16, 2100, 2210, 6003});
    // Item types the store checks again.
    ptr("TYPART", 1, "N", "Normal");
    ptr("TYPART", 2, "G", "Producto final");
    nox(QStringLiteral("N"), {{QStringLiteral("MARTFOB"), QStringLiteral("F")}});
    // velna-sim takes items only of a declaration whose header it received.
    OficStore::of(m_sim->server())
        .guarda(Id, {OficStore::Bloque{
                        QStringLiteral("DDT"), QStringLiteral("0000"), {QStringList{Id}}}});
    Constantes::gPacOri = QStringLiteral("S");
    // The budget's document may be guaranteed: the budget window takes it as not presented.
    db().Execute(QStringLiteral("UPDATE DOC SET CDOCGAR = 'S' WHERE CDOC = 'CI2'"));
    // The origin, the agreement list and the statistical unit the fields hold, checked again
    // by the store.
    db().Execute(QStringLiteral("INSERT INTO PAY (CPAY, DPAYEFF, DPAYFIN, LPAYABR) "
                                "VALUES ('203', ?, ?, 'Brasil')"),
                 {Value(QDate(1995, 1, 1)), Value(QDate(3999, 1, 1))});
    db().Execute(QStringLiteral("INSERT INTO LST (CODLISTA, INDNALGAT) VALUES ('*', 'N')"));
    db().Execute(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, DUMMEFF, DUMMFIN, LUMMUNTMSR) "
                                "VALUES ('06', ?, ?, 'Kilogramo')"),
                 {Value(QDate(1995, 1, 1)), Value(QDate(3999, 1, 1))});
}

void FItemAceptaFixture::TearDown()
{
    // The function given in SetUp is set through a static call and would otherwise stay in force
    // for later tests.
    ZelOfic::setIdRed(nullptr);
    FItemSimFixture::TearDown();
}

void FItemAceptaFixture::pulsa(FItem &f, Qt::Key letra)
{
    // A closed dialog (the budget window) leaves no window active here, where no window
    // manager gives the form its activation back.
    if (QApplication::activeWindow() != &f) {
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    QTest::keyClick(&f, letra, Qt::AltModifier);
    // A mnemonic clicks the button as a mouse would, after showing it pressed a moment.
    QTest::qWait(250);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void FItemAceptaFixture::presupuesta(FItem &f)
{
    {
        // Has to exist before pulsa(), which does not return while the budget window is up.
        const WhenModal modal([](QWidget *w) {
            auto *ventana = qobject_cast<frmPresup *>(w);
            if (!ventana) {
                ADD_FAILURE() << "the modal window is not the budget window";
                w->close();
                return;
            }
            QApplication::setActiveWindow(ventana);
            EXPECT_TRUE(QTest::qWaitForWindowActive(ventana));
            ventana->cmdOk->setFocus();
            QTest::keyClick(ventana->cmdOk, Qt::Key_Space);
            // A window that refuses its accept is cancelled, so that the test fails instead of
            // hanging.
            if (ventana->isVisible()) {
                ADD_FAILURE() << "the budget window did not take its accept";
                ventana->cmdCancel->click();
            }
        });
        pulsa(f, Qt::Key_P);
    }
    // A failed ASSERT leaves only this method; a caller has to look at HasFatalFailure() before
    // going on, as itemAceptado() does.
    ASSERT_FALSE(modificado(f)) << mostrados();
    ASSERT_TRUE(f.BOk->isEnabled());
}

FItem &FItemAceptaFixture::abre(int modo)
{
    FItem &f = abreGuardado(modo);
    tecleaCampo(f.AcNartext, QStringLiteral("1"));
    return f;
}

FItem &FItemAceptaFixture::itemNuevo()
{
    FItem &f = itemTecleado();
    f.AcIespnce->setText(posicionConLetra());
    BMain::MuestraEstadoCampo(f.AcNartext, QStringLiteral("V"));
    return f;
}

FItem &FItemAceptaFixture::itemModificado()
{
    // The form is deleted and m_form cleared so that itemNuevo() fills a new form with its usual
    // values; the 800 typed afterwards makes the item differ from them.
    delete FItem::Cargada();
    m_form = nullptr;
    FItem &f = itemNuevo();
    f.gModo = 1;
    tecleaCampo(f.AcMartfob, QStringLiteral("800"));
    return f;
}

void FItemAceptaFixture::itemAceptado()
{
    FItem &f = itemNuevo();
    presupuesta(f);
    if (HasFatalFailure())
        return;
    pulsa(f, Qt::Key_E);
    // The form being gone is the sign of an accepted item. The dialogs are cleared at the end so
    // that a test counts only its own messages.
    ASSERT_EQ(FItem::Cargada(), nullptr) << mostrados();
    m_form = nullptr;
    ASSERT_EQ(enviado().size(), 1);
    m_dialogs->clear();
}

QList<QStringList> FItemAceptaFixture::enviado() const
{
    return OficStore::of(m_sim->server())
        .filas(Id, QStringLiteral("ART"), QStringLiteral("0001"));
}

QString FItemAceptaFixture::estadoGuardado()
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT CARTETA, CARTSTUDEV FROM ART WHERE IDDT = ? AND "
                                   "NART = '0001'"),
                    {Id}, rs))
        return QString();
    // The two fields are joined by a slash, so a row with both empty gives "/" and stays distinct
    // from the empty text returned when nothing was read.
    return rs.value(0).toText() + u'/' + rs.value(1).toText();
}

int FItemAceptaFixture::cuenta(const QString &sql)
{
    // The query takes Id as its one parameter and must give a row whose first column is the
    // number, as a COUNT does.
    Recordset rs;
    db().GetRs(sql, {Id}, rs);
    return rs.value(0).toInt();
}

std::string FItemAceptaFixture::mostrados() const
{
    QStringList textos;
    for (const auto &m : m_dialogs->messages())
        textos << m.title + QStringLiteral(": ") + m.text;
    // A std::string can be streamed into a failed assertion; two messages read "title: text |
    // title: text".
    return textos.join(u" | ").toStdString();
}
