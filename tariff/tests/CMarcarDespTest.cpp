/*
 * Checks how marks, rules and messages to the declarant are stored for a declaration and item, and
 * how the marks are controlled. CMarcarDesp and CMsgDesp hold lists in memory; the Actualiza
 * methods write them to MRK, RGD and LMSG, and the Load methods read marks and rules back. Storing
 * marks also controls the open declaration, the one in Constantes::gIddtActual, and a refusal
 * shows a dialog and changes the item's state in ART. A failed store of marks or messages throws
 * with declaration and item in the source and leaves no rows of that call.
 */
#include "CAraCall.h"
#include "CMarcarDesp.h"
#include "CMsgDesp.h"
#include "DbTest.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

// SetUp() opens IddtM; OtraM is a second declaration without items, used to show which of the two
// is controlled.
const QString IddtM = QStringLiteral("04001IC04000001A");
const QString OtraM = QStringLiteral("04001IC04000002B");

class CMarcarDespTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The control of the marks takes its declaration from here and not from the arguments of
        // the store. gValido and gInvalido are the codes seen later in the two state columns of
        // ART.
        Constantes::gIddtActual = IddtM;
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("X");
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                    "('MRCMER', 1, '1', 'PAC'), ('MRCMER', 2, '2', 'ROM')"));
        for (const char *nart : {"0001", "0002"})
            db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTSTUDEV, "
                                        "CARTETA) VALUES (?, ?, '0001', 'V', 'V')"),
                         {IddtM, QString::fromLatin1(nart)});
    }

    // Gives one text per row, with the columns joined by '|' and NULL written as null; an empty
    // text stays empty. The expected rows are listed in ascending order, not in the order of the
    // inserts.
    QStringList filas(const QString &sql) { return FilasTexto(db(), sql); }

    // Sorted, so the comparison does not depend on the order in which the database returned the
    // rows.
    static QStringList entradas(const QuelobLista &lista)
    {
        QStringList out;
        for (const QuelobItemRef &i : lista)
            out.append(i->Clave() + u'|' + i->Valor() + u'|' + i->Texto());
        out.sort();
        return out;
    }
};
ZEL_DB_TEST_SUITE(CMarcarDespTest);

TEST_P(CMarcarDespTest, MarksAreStoredAsNumbersAndReloaded)
{
    CAraCall ara;
    CMarcarDesp &marcas = ara.MarcaDesp();
    EXPECT_EQ(&marcas, &ara.MarcaDesp());
    // Covers the conversions to a number: point and comma both give 1.5, '*' and the empty text
    // give NULL, and the other texts, blanks included, give 0.
    const struct
    {
        const char *code, *value, *rule;
    } casos[] = {
        {"PUNTO", "1.5", "R1"}, {"COMA", "1,5", "R1"}, {"ESTRELLA", "*", "R2"},
        {"VACIA", "", "R2"},    {"TEXTO", "abc", "R3"}, {"BLANCOS", "  ", "R3"},
    };
    for (const auto &c : casos)
        marcas.Marcas()->Agrega(QString::fromLatin1(c.code), QString::fromLatin1(c.value),
                                QString::fromLatin1(c.rule));
    ASSERT_TRUE(marcas.ActualizaMarcas(IddtM, QStringLiteral("0001")));
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, KRGLID, MARCA, VALOR FROM MRK")),
              (QStringList{"0001|R1|COMA|1.5", "0001|R1|PUNTO|1.5", "0001|R2|ESTRELLA|null",
                           "0001|R2|VACIA|null", "0001|R3|BLANCOS|0", "0001|R3|TEXTO|0"}));

    CMarcarDesp cargadas;
    ASSERT_TRUE(cargadas.LoadMarcas(IddtM, QStringLiteral("0001")));
    const QStringList leidas = entradas(*cargadas.Marcas());
    ASSERT_EQ(leidas.size(), 6);
    // NULL comes back as the empty text, so a stored '*' is not recovered as such.
    EXPECT_TRUE(leidas.contains(u"ESTRELLA||R2"));
    EXPECT_TRUE(leidas.contains(u"VACIA||R2"));
    // The number is read back with a decimal comma, though the table shows 1.5.
    EXPECT_TRUE(leidas.filter(QStringLiteral("PUNTO|1,5")).size() == 1) << leidas.join(u' ').toStdString();

    // An item without rows leaves the list as it was.
    ASSERT_TRUE(cargadas.LoadMarcas(IddtM, QStringLiteral("0009")));
    EXPECT_EQ(cargadas.Marcas()->Cantidad(), 6);
    CMarcarDesp nueva;
    // Kept to compare addresses: loading without rows must leave the same list in place, neither
    // replaced nor set to null.
    const QuelobListaRef primera = nueva.Marcas();
    ASSERT_TRUE(nueva.LoadMarcas(IddtM, QStringLiteral("0009")));
    EXPECT_EQ(nueva.Marcas(), primera);
    EXPECT_EQ(primera->Cantidad(), 0);
    nueva.setMarcas(nullptr);
    EXPECT_NE(nueva.Marcas(), nullptr);
}

TEST_P(CMarcarDespTest, RulesAreStoredAndReloaded)
{
    CMarcarDesp marcas;
    // Here the value keeps its point on reload, unlike a mark's. '*' and the empty value both
    // become NULL, while an empty CORRIDA stays an empty text.
    marcas.Reglas()->Agrega(QStringLiteral("RG1"), QStringLiteral("0.73"), QStringLiteral("1"));
    marcas.Reglas()->Agrega(QStringLiteral("RG2"), QStringLiteral("*"), QStringLiteral("2"));
    marcas.Reglas()->Agrega(QStringLiteral("RG3"), QString(), QString());
    ASSERT_TRUE(marcas.ActualizaReglas(IddtM, QStringLiteral("0000")));
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, KRGLID, AZAR, CORRIDA FROM RGD")),
              (QStringList{"0000|RG1|0.73|1", "0000|RG2|null|2", "0000|RG3|null|"}));
    CMarcarDesp cargadas;
    ASSERT_TRUE(cargadas.LoadReglas(IddtM, QStringLiteral("0000")));
    EXPECT_EQ(entradas(*cargadas.Reglas()),
              (QStringList{"RG1|0.73|1", "RG2||2", "RG3||"}));
}

TEST_P(CMarcarDespTest, AnItemCertifyingBothMercosurOriginsIsRefused)
{
    // Item 0002 of the open declaration carries PAC and ROM; storing item 0001 finds it.
    CMarcarDesp otro;
    otro.Marcas()->Agrega(QStringLiteral("PAC"), QStringLiteral("1"), QStringLiteral("R"));
    ASSERT_TRUE(otro.ActualizaMarcas(IddtM, QStringLiteral("0002"))) << "one mark alone";
    // Empties the list in memory but not the table: the stored PAC row stays, so storing ROM alone
    // completes the forbidden pair.
    otro.Marcas()->Limpia();
    otro.Marcas()->Agrega(QStringLiteral("ROM"), QStringLiteral("1"), QStringLiteral("R"));
    EXPECT_FALSE(otro.ActualizaMarcas(IddtM, QStringLiteral("0002")));
    // Drops the messages of the refusal above, so the count below covers one store.
    m_dialogs->clear();

    CMarcarDesp vacia;
    EXPECT_FALSE(vacia.ActualizaMarcas(OtraM, QStringLiteral("0001")))
        << "the open declaration is checked, whatever declaration is stored";
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text,
              u"Error en la declaracion de las marcas de mercosur para el Item:0002.Si Certifica "
              u"PAC no debería Certificar ROM y viceversa en el mismo item");
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Errores en la declaracion");
    // The item with both marks is set to gInvalido in both columns; its neighbour keeps its state.
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, CARTSTUDEV, CARTETA FROM ART")),
              (QStringList{"0001|V|V", "0002|X|X"}));

    // Another declaration is open: its items are fine.
    Constantes::gIddtActual = OtraM;
    // Runs the control by itself, without a store; the rows of IddtM are unchanged, and the new
    // open declaration alone turns the result to true.
    EXPECT_TRUE(vacia.ControlarMarcas());
}

// Only the Mercosur list counts: a mark of the export-document list (MRCCCM) beside one
// Mercosur mark is no second certification, nor is a mark named like a description of another
// list.
TEST_P(CMarcarDespTest, MarksOfOtherListsAreNoMercosurCertification)
{
    // These rows reuse positions 1 and 2 of the MRCMER list under another CTPT, so a lookup by
    // position without the list name would take DEXEX2 for ROM.
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                "('MRCCCM', 1, 'DEXEX1', 'DEXEX1'), "
                                "('MRCCCM', 2, 'DEXEX2', 'DEXEX2'), "
                                "('TIPOMARCA', 1, 'SUMA', 'SUMA')"));
    CMarcarDesp marcas;
    for (const char *marca : {"PAC", "DEXEX2", "SUMA"})
        marcas.Marcas()->Agrega(QString::fromLatin1(marca), QStringLiteral("1"),
                                QStringLiteral("R"));
    EXPECT_TRUE(marcas.ActualizaMarcas(IddtM, QStringLiteral("0001")));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(filas(QStringLiteral("SELECT NART, CARTSTUDEV, CARTETA FROM ART")),
              (QStringList{"0001|V|V", "0002|V|V"}));
}

TEST_P(CMarcarDespTest, AFailedStoreNamesTheItemAndStoresNothing)
{
    CMarcarDesp marcas;
    marcas.Marcas()->Agrega(QStringLiteral("M1"), QStringLiteral("1"), QStringLiteral("R"));
    // Same mark, item and rule with another value: the store fails here, and the empty table below
    // shows that the first mark was taken back as well.
    marcas.Marcas()->Agrega(QStringLiteral("M1"), QStringLiteral("2"), QStringLiteral("R"));
    try {
        marcas.ActualizaMarcas(IddtM, QStringLiteral("0001"));
        ADD_FAILURE() << "a duplicate mark";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.source(), QStringLiteral("CMarcarDesp:ActualizaMarcas[%1,0001]").arg(IddtM));
    }
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM MRK")).isEmpty());
}

// The messages to the declarant: one LMSG row each, a repeated code and rule too; a failed
// store raises under the procedure's own source in place of the error's, and stores nothing.
TEST_P(CMarcarDespTest, MessagesToTheDeclarant)
{
    CAraCall ara;
    CMsgDesp &msgs = ara.MsgsDeclarante();
    EXPECT_TRUE(msgs.ActualizaMsgs(IddtM, QStringLiteral("0001")));
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM LMSG")).isEmpty());

    msgs.MsgGrl()->Agrega(QStringLiteral("M1"), QString(), QStringLiteral("R1"));
    msgs.MsgGrl()->Agrega(QStringLiteral("M2"), QString(), QStringLiteral("R1"));
    EXPECT_TRUE(msgs.ActualizaMsgs(IddtM, QStringLiteral("0001")));
    EXPECT_EQ(filas(QStringLiteral("SELECT IDDT, NART, CLMSGTPL, CLMSGRID FROM LMSG")),
              (QStringList{IddtM + QStringLiteral("|0001|M1|R1"),
                           IddtM + QStringLiteral("|0001|M2|R1")}));

    // The engine may give one message twice: both are kept.
    msgs.MsgGrl()->Agrega(QStringLiteral("M1"), QString(), QStringLiteral("R1"));
    // Storing does not empty the list, so item 0002 gets the two earlier messages as well as the
    // repeated one: three rows.
    EXPECT_TRUE(msgs.ActualizaMsgs(IddtM, QStringLiteral("0002")));
    EXPECT_EQ(filas(QStringLiteral("SELECT CLMSGTPL, CLMSGRID FROM LMSG WHERE NART = '0002'")),
              (QStringList{QStringLiteral("M1|R1"), QStringLiteral("M1|R1"),
                           QStringLiteral("M2|R1")}));

    // A message without a rule cannot be stored: the ones before it go back too.
    msgs.MsgGrl()->Agrega(QStringLiteral("M3"), QString(), QString());
    // The list now holds four entries and the last one fails, so the three before it must not
    // remain for item 0003.
    try {
        msgs.ActualizaMsgs(IddtM, QStringLiteral("0003"));
        ADD_FAILURE() << "a message without rule";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.source(), QStringLiteral("CMsgDesp:ActualizaMsgs[%1,0003]").arg(IddtM));
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM LMSG WHERE NART = '0003'")).isEmpty());
}

// The first message of a code, the code compared exactly; the list read is the one kept.
TEST(CMsgDesp, FindMsg)
{
    CMsgDesp msgs;
    const QuelobListaRef lista = msgs.MsgGrl();
    EXPECT_EQ(msgs.MsgGrl(), lista) << "a new object keeps the list it created";
    EXPECT_EQ(msgs.FindMsg(QStringLiteral("M1")), nullptr);

    lista->Agrega(QStringLiteral("M1"), QString(), QStringLiteral("R1"));
    lista->Agrega(QStringLiteral("M2"), QString(), QStringLiteral("R2"));
    lista->Agrega(QStringLiteral("M1"), QString(), QStringLiteral("R3"));
    // M1 is in the list twice, and R1, the earlier entry, has to win over R3. Other case, a mere
    // prefix and a trailing blank must all miss.
    const struct
    {
        const char *codigo, *regla; // regla null: not found
    } cases[] = {{"M1", "R1"}, {"M2", "R2"}, {"m1", nullptr}, {"M", nullptr}, {"M1 ", nullptr}};
    for (const auto &c : cases) {
        const QuelobItemRef msg = msgs.FindMsg(QString::fromLatin1(c.codigo));
        if (!c.regla) {
            EXPECT_EQ(msg, nullptr) << c.codigo;
            continue;
        }
        ASSERT_NE(msg, nullptr) << c.codigo;
        EXPECT_EQ(msg->Texto(), QLatin1String(c.regla)) << c.codigo;
    }

    const QuelobListaRef otra = QuelobLista::nueva();
    otra->Agrega(QStringLiteral("M9"), QString(), QStringLiteral("R9"));
    // The search follows the list just set: M1 is no longer found, although lista still holds it.
    msgs.setMsgGrl(otra);
    EXPECT_EQ(msgs.MsgGrl(), otra);
    EXPECT_EQ(msgs.FindMsg(QStringLiteral("M1")), nullptr);
    EXPECT_NE(msgs.FindMsg(QStringLiteral("M9")), nullptr);
}

} // namespace
