/*
 * Checks how a declaration's marks decide whether it needs the PAC / origin certification, how
 * those marks are copied into MMC and how the menu command leads to the certification window. Each
 * test starts from the same open declaration and adds marks to it with marca(). The first two
 * tests call the MenuFnc functions directly, and the others trigger the command on the main
 * window. Results are read from the recorded boxes, the tables and gPacOri, which becomes "S" when
 * there is nothing to certify and is "N" otherwise.
 */
#include "DbTest.h"
#include "FMain.h"
#include "FPacOri.h"
#include "Globals.h"
#include "MenuFncPacOri.h"
#include "MenuTestSupport.h"
#include "ShellTest.h"
#include "WhenModal.h"
#include "ZelError.h"

#include <QTabWidget>
#include <QTest>

#include <QAction>

#include <functional>

#include <optional>

namespace {

using MenuStates::Estado;

// Its last letter, K, is what mmc() prints to tell its rows from those of the declaration ending
// in L.
const QString Declaracion = QStringLiteral("05001IC04000001K");

// The open declaration with two validated items, the mark lists MRCMER (M01 PAC, M02 ROM, M03
// PAC exempt by its code EE) and MRCCCM (code X1), and no marks yet.
class PacOriMenuTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp does not leave this function, so it must stop
        // here.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        Constantes::gInvalido = QStringLiteral("X");
        Constantes::gIddtActual = Declaracion;
        Constantes::gPacOri = QStringLiteral("N");
        // CARTETA 'V' marks an item as validated; the step refuses to go on while one of them has
        // another value.
        for (const char *nart : {"0001", "0002"})
            db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, CARTETA, CARTSTUDEV) "
                                        "VALUES (?, ?, 'V', 'X')"),
                         {Declaracion, QString::fromLatin1(nart)});
        const struct
        {
            // MRCMER marks are found in MRK by texto (M01), but the MRCCCM one by codigo (X1). For
            // MRCMER, objeto says whether the mark asks for PAC or ROM.
            const char *tipo, *codigo, *texto, *objeto;
        } listas[] = {{"MRCMER", "P1", "M01", "PAC"},
                      {"MRCMER", "R1", "M02", "ROM"},
                      {"MRCMER", "EE", "M03", "PAC"},
                      {"MRCCCM", "X1", "Exportación", ""}};
        // Runs on across both lists: M01 to M03 get options 1 to 3, and X1 gets 4.
        int opcion = 0;
        for (const auto &l : listas)
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT, "
                                        "LPTRNATOBJ) VALUES (?, ?, ?, ?, ?)"),
                         {QString::fromLatin1(l.tipo), ++opcion, QString::fromLatin1(l.codigo),
                          QString::fromUtf8(l.texto), QString::fromLatin1(l.objeto)});
    }

    void TearDown() override
    {
        // The window goes first, while the scope and the database it works with still exist.
        delete FMain::instance();
        m_scope.reset();
        DbTest::TearDown();
    }

    // Takes a Value so that a case can store a null, as the X1 and M02 marks do.
    void marca(const char *nart, const char *marca, const Value &valor)
    {
        db().Execute(QStringLiteral("INSERT INTO MRK (IDDT, NART, MARCA, VALOR) VALUES (?, ?, ?, ?)"),
                     {Declaracion, QString::fromLatin1(nart), QString::fromLatin1(marca), valor});
    }

    // Gives one line for each row, such as "K 0001 CCPAC 1 1": last letter of the declaration,
    // item, mark, value and DESARROLLO. A null value is spelled "null" so that it cannot pass for
    // a number.
    QStringList mmc()
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT NART, MARCA, VALOR, DESARROLLO, IDDT FROM MMC "
                                  "ORDER BY IDDT, NART, MARCA"),
                   rs);
        QStringList filas;
        for (; !rs.eof(); rs.moveNext())
            filas << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(rs.value(4).toText().right(1), rs.value(0).toText(),
                              rs.value(1).toText(),
                              rs.value(2).isNull() ? QStringLiteral("null")
                                                   : QString::number(rs.value(2).toInt()),
                              rs.value(3).toText());
        return filas;
    }

    std::optional<ShellScope> m_scope;
};
ZEL_DB_TEST_SUITE(PacOriMenuTest);

// Whether the certification window must open, and the message and flag when it need not.
TEST_P(PacOriMenuTest, TheStepOpensTheWindowOnlyForMarksThatNeedIt)
{
    const struct
    {
        const char *caso;
        std::function<void()> prepara;
        bool abre;
        const char *mensaje; // nullptr: none
        const char *bandera;
    } cases[] = {
        {"no marks", [] {}, false,
         "No corresponde acceder a la opción Certificación PAC / ORIGEN", "S"},
        {"PAC mark of value 1", [this] { marca("0001", "M01", 1); }, true,
         nullptr, "N"},
        {"ROM mark of value 1", [this] { marca("0002", "M02", 1); }, true,
         nullptr, "N"},
        {"PAC mark of another value", [this] { marca("0001", "M01", 2); },
         false, "No corresponde acceder a la opción Certificación PAC / ORIGEN", "S"},
        {"only exempt marks", [this] { marca("0001", "M03", 1); }, false,
         "No es necesario acceder a la opción Certificación PAC / ORIGEN", "S"},
        {"export-document mark", [this] { marca("0002", "X1", Value::null()); },
         true, nullptr, "N"},
        {"an item not validated",
         [this] {
             // This mark alone would open the window, so the expected false shows that the check
             // of the items comes before the marks.
             marca("0001", "M01", 1);
             db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'X' WHERE NART = '0002'"));
         },
         false, "Debe validar todos los items antes de ingresar a Certificación Pac / Origen.",
         "N"},
    };
    for (const auto &c : cases) {
        // The cases share the tables, so each one starts again without marks, with validated items
        // and with the flag at "N".
        db().Execute(QStringLiteral("DELETE FROM MRK"));
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V'"));
        Constantes::gPacOri = QStringLiteral("N");
        m_dialogs->clear();
        c.prepara();
        // A mark of the MRCMER list counts only with value 1 and when it is not exempt, while the
        // export-document mark counts even with a null value.
        EXPECT_EQ(MenuFnc::CorrespondePacOri(), c.abre) << c.caso;
        const auto mensajes = m_dialogs->messages();
        if (c.mensaje) {
            ASSERT_EQ(mensajes.size(), 1) << c.caso;
            EXPECT_EQ(mensajes[0].text, QString::fromUtf8(c.mensaje)) << c.caso;
            EXPECT_EQ(mensajes[0].title, u"Zel Velna") << c.caso;
        } else {
            EXPECT_TRUE(mensajes.isEmpty()) << c.caso;
        }
        EXPECT_EQ(Constantes::gPacOri, QLatin1String(c.bandera)) << c.caso;
    }
}

// MMC holds every MRCMER mark of the declaration whatever its value, rebuilt on each call;
// another declaration's rows stay.
TEST_P(PacOriMenuTest, MarksAreCopiedIntoMmc)
{
    // A row of another declaration, present during both calls, shows that the rebuild deletes only
    // the rows of the open one.
    db().Execute(QStringLiteral("INSERT INTO MMC (IDDT, NART, MARCA, VALOR, DESARROLLO) VALUES "
                                "('05001IC04000002L', '0001', 'CCPAC', 1, 1)"));
    marca("0001", "M01", 1);
    marca("0002", "M02", Value::null());
    marca("0002", "X1", 1);
    MenuFnc::GrabarMMC();
    // M01 has the object PAC and becomes CCPAC; M02 has ROM and becomes CCROM, keeping its null.
    // X1 is not in MRCMER and gives no row.
    EXPECT_EQ(mmc(), (QStringList{u"K 0001 CCPAC 1 1"_qs, u"K 0002 CCROM null 2"_qs,
                                  u"L 0001 CCPAC 1 1"_qs}));

    // The second call must drop the CCROM row and must not duplicate CCPAC.
    db().Execute(QStringLiteral("DELETE FROM MRK WHERE MARCA = 'M02'"));
    MenuFnc::GrabarMMC();
    EXPECT_EQ(mmc(), (QStringList{u"K 0001 CCPAC 1 1"_qs, u"L 0001 CCPAC 1 1"_qs}));
}

// From the menu: with nothing to certify the general budget may start; certificate rows that
// no mark asks for any more are dropped.
TEST_P(PacOriMenuTest, TheCommandLetsTheGeneralBudgetStart)
{
    // A certificate row for an item without marks, which the command is expected to delete.
    db().Execute(QStringLiteral("INSERT INTO DCM (IDDT, NART, CIDCM) VALUES (?, '0001', '1')"),
                 {Declaracion});
    FMain &w = FMain::Carga();
    entraEstado(Estado::Declaracion);
    auto *accion = w.findChild<QAction *>(QStringLiteral("MnuCerPACORI"));
    ASSERT_TRUE(accion);
    ASSERT_TRUE(accion->isEnabled()) << "the command is available with a declaration open";
    accion->trigger();
    EXPECT_EQ(Constantes::gPacOri, u"S");
    Recordset rs;
    // False means that no row was found, so the DCM table is empty.
    EXPECT_FALSE(db().GetRs(QStringLiteral("SELECT * FROM DCM"), rs));

    // With a mark that asks for PAC/ROM lines the command opens the certification window on
    // the PAC/ROM tab; Escape leaves it as "Cancelar" does.
    marca("0001", "M01", 1);
    m_dialogs->clear();
    bool pacRom = false;
    {
        // Must be set up before the trigger, which does not return until the modal window closes;
        // the Escape sent from here closes it.
        WhenModalOf<FPacOri> ventana([&](FPacOri &f) {
            pacRom = f.SSTab1->isTabEnabled(1) && !f.SSTab1->isTabEnabled(0);
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        accion->trigger();
    }
    // Set only inside the callback, so it also proves that the window opened.
    EXPECT_TRUE(pacRom);
    // The first trigger left "S"; leaving the window without certifying puts the flag at "N".
    EXPECT_EQ(Constantes::gPacOri, u"N");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// The command has no handler of its own: a failure is shown by the menu's, as "Error: number
// (description)" under "ZUR - Error", and the flag stays as it was.
TEST_P(PacOriMenuTest, AFailureIsShownByTheMenusHandler)
{
    FMain &w = FMain::Carga();
    entraEstado(Estado::Declaracion);
    marca("0001", "M01", 1);
    // The mark requires the certification, so the command reaches the copy into MMC and fails on
    // the missing table.
    db().Execute(QStringLiteral("DROP TABLE MMC"));
    m_dialogs->clear();
    w.findChild<QAction *>(QStringLiteral("MnuCerPACORI"))->trigger();
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const auto &box = m_dialogs->messages()[0];
    // Only the frame of the text is checked, not the number or the description; a number in
    // brackets must not appear.
    EXPECT_TRUE(box.text.startsWith(u"Error: ") && !box.text.startsWith(u"Error: [") &&
                box.text.endsWith(u')'))
        << box.text.toStdString();
    EXPECT_EQ(box.title, u"ZUR - Error");
    EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(Constantes::gPacOri, u"N");
}

} // namespace
