// The messages of each operation type, velna-sim's refusals and a broken exchange.
#include "OficTest.h"

#include "Globals.h"
#include "Recordset.h"
#include "MensajeSrv.h"
#include "ZelError.h"
#include "ZelOfic.h"
#include "ZelOficDb.h"

#include <gtest/gtest.h>

namespace {

class Mensajes : public OficTest
{
protected:
    void SetUp() override
    {
        OficTest::SetUp();
        if (IsSkipped())
            return;
        declaracion();
        item();
    }
    bool envia(int tipo, QString &err, bool post = false, bool liq = true,
               const QString &nart = QStringLiteral("0001"))
    {
        return ZelOfic::EnviaOficializacion(D, nart, tipo, QStringLiteral("usuario1"), err, post,
                                            liq);
    }
    QString lastBox()
    {
        const auto shown = m_dialogs->messages();
        return shown.isEmpty() ? QString() : shown.last().text;
    }
};
ZEL_DB_TEST_SUITE(Mensajes);

// Which blocks each message carries, in order, and how many data rows each has.
TEST_P(Mensajes, BlocksOfEachMessage)
{
    inserta("TRC", {{"IDDT", D}, {"CTRCTIPDOC", "80"}, {"CTRCNUMDOC", "1"}});
    inserta("TRC", {{"IDDT", D}, {"CTRCTIPDOC", "80"}, {"CTRCNUMDOC", "2"}});
    inserta("TRC", {{"IDDT", D}, {"CTRCTIPDOC", "80"}, {"CTRCNUMDOC", "3"}});
    inserta("LIQ", {{"ILIQ", D}});
    inserta("BUL", {{"IDDT", D}, {"NBULLIG", 1}});
    inserta("MRK", {{"IDDT", D}, {"NART", "0000"}, {"MARCA", "M"}});
    inserta("DCN", {{"IDCN", D}, {"NDCNART", "0001"}, {"IDCNAPU", "X"}, {"NDCNARTAPU", "0001"},
                    {"NDCNSBTAPU", "0000"}});
    struct
    {
        const char *caso;
        int tipo;
        bool post, liq;
        const char *servicio;
        QStringList bloques;
    } casos[] = {
        {"declaration", 0, false, true, "so_ddt_c",
         {"DDT/0000:1", "TRC/0000:3", "DVD/0000:0", "CPL/0000:0"}},
        {"post-shipment declaration: tables with rows only", 0, true, true, "so_ddt_c",
         {"DDT/0000:1", "TRC/0000:3", "BUL/0000:1", "LIQ/0000:1", "MRK/0000:1"}},
        {"post-shipment declaration without the liquidation flag", 0, true, false, "so_ddt_c",
         {"DDT/0000:1", "TRC/0000:3", "BUL/0000:1", "MRK/0000:1"}},
        {"gross income starts at row 0", 2, false, true, "so_ddt_c",
         {"CIB/0000:0", "DIB/0000:0"}},
        {"item", 1, false, true, "so_art_c",
         {"DCN/0001:1"}}, // the cancellations message goes last
        {"packages", 3, false, true, "so_bul_c", {"DDT/0000:1", "DVD/0000:0", "BUL/0000:1"}},
        {"general budget", 4, false, true, "so_prg_c",
         {"DDT/0000:1", "LIQ/0000:1", "LIT/0000:0", "LPP/0000:0", "LGP/0000:0", "LCF/0000:0",
          "BNF/0000:0", "BNC/0000:0", "LQA/0000:0", "DVD/0000:0", "CPL/0000:0", "DBK/0000:0",
          "CDB/0000:0", "MRK/0000:1", "RGD/0000:0", "LMSG/0000:0"}},
        {"post-shipment general budget keeps its benefits block", 4, true, true, "so_prg_c",
         {"DDT/0000:1", "LIQ/0000:1", "BNC/0000:0", "MRK/0000:1"}},
    };
    for (const auto &c : casos) {
        QString err;
        EXPECT_TRUE(envia(c.tipo, err, c.post, c.liq)) << c.caso;
        EXPECT_EQ(blocks(sent(QString::fromUtf8(c.servicio))), c.bloques) << c.caso;
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(Mensajes, ItemMessageCarriesEighteenBlocks)
{
    QString err;
    ASSERT_TRUE(envia(0, err));
    ASSERT_TRUE(ZelOfic::EnviaDatosItem(D, "0001", "usuario1", err, false));
    QStringList expected{"ART/0001:1"};
    for (const char *t : {"SRG", "CPL", "DVD", "LQA", "BNF", "DBK", "TDB", "SBT", "MRK", "RGD",
                          "LMSG", "MAPL", "ICT", "AFI", "CID", "DSN", "RTL"})
        expected << QString::fromUtf8(t) + QStringLiteral("/0001:0");
    EXPECT_EQ(blocks(sent("so_art_c")), expected);
    // Under the post-shipment flag only the tables with rows travel.
    inserta("SBT", {{"IDDT", D}, {"NART", "0001"}, {"ISBT", "0000"}});
    ASSERT_TRUE(ZelOfic::EnviaDatosItem(D, "0001", "usuario1", err, true));
    EXPECT_EQ(blocks(sent("so_art_c")), (QStringList{"ART/0001:1", "SBT/0001:1"}));
}

// A declaration without its header record still sends rows 0 to 2, which the central system
// refuses: a header without its record is none.
TEST_P(Mensajes, MissingHeaderLeavesRowOneEmpty)
{
    db().Execute(QStringLiteral("DELETE FROM DDT"));
    QString err;
    EXPECT_FALSE(envia(0, err));
    const Grid g = sent("so_ddt_c");
    EXPECT_EQ(g.value(1), QStringList());
    EXPECT_EQ(g.value(2), QStringList{Fin});
    EXPECT_EQ(g.value(3).value(2), u"TRC");
    const auto shown = m_dialogs->messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(u"falta el registro de cabecera"))
        << shown[0].text.toStdString();
}

TEST_P(Mensajes, DispatcherOutcomes)
{
    // No operation type 5: nothing sent, the error text untouched.
    QString err = QStringLiteral("x");
    EXPECT_FALSE(envia(5, err));
    EXPECT_EQ(err, u"x");
    // An item the declaration does not have: nothing sent, "16" whatever the text held.
    err.clear();
    EXPECT_FALSE(envia(1, err, false, true, QStringLiteral("0009")));
    EXPECT_EQ(err, u"16");
    for (const char *s : {"so_ddt_c", "so_art_c", "so_bul_c", "so_prg_c", "so_delart"})
        EXPECT_EQ(count(QString::fromUtf8(s)), 0) << s;
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// Packages, budget and deletion always report in boxes and never touch the caller's text.
TEST_P(Mensajes, RefusalsReachTheCaller)
{
    for (const char *s : {"so_ddt_c", "so_art_c", "so_bul_c", "so_prg_c", "so_delart"})
        m_sim.server().injectFailure(QString::fromUtf8(s), SimServer::Failure::Err,
                                     QStringLiteral("Rechazado"));
    struct
    {
        int tipo;
        const char *err, *errDespues;
        bool caja;
    } casos[] = {{0, "", "", true},   {0, "0", "1700", false}, {1, "0", "15", false},
                 {2, "0", "1700", false}, {3, "0", "0", true},   {4, "0", "0", true},
                 {6, "0", "0", true}};
    for (const auto &c : casos) {
        m_dialogs->clear();
        QString err = QString::fromUtf8(c.err);
        EXPECT_FALSE(envia(c.tipo, err)) << c.tipo;
        EXPECT_EQ(err, QString::fromUtf8(c.errDespues)) << c.tipo;
        EXPECT_EQ(lastBox(), c.caja ? QStringLiteral("Rechazado") : QString()) << c.tipo;
    }
    // A refused item message sends no cancellations.
    EXPECT_EQ(count("so_art_c"), 1);
}

// velna-sim's own checks, through the program: the message names the block and the row.
TEST_P(Mensajes, CentralSystemChecks)
{
    QString err;
    // The item before its declaration's header.
    EXPECT_FALSE(envia(1, err));
    EXPECT_EQ(lastBox(), u"Bloque ART, fila 0: la declaración 24001IC04000101@ no fue recibida");
    ASSERT_TRUE(envia(0, err));
    db().Execute(QStringLiteral("UPDATE ART SET IESPNCE = '9999.99.99.9999'"));
    EXPECT_FALSE(envia(1, err));
    EXPECT_EQ(lastBox(), u"Bloque ART, fila 1: la posición 9999.99.99.9999 no existe");
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTBUR = '999'"));
    EXPECT_FALSE(envia(0, err));
    EXPECT_EQ(lastBox(), u"Bloque DDT, fila 1: la aduana 999 no existe");
    // What was refused is not kept: the header as first received stays.
    EXPECT_EQ(store().filas(D, "DDT").value(0).value(12), u"001");
    EXPECT_TRUE(store().filas(D, "ART", "0001").isEmpty());
}

// The exchange breaks: the program reports it, and neither side changes.
TEST_P(Mensajes, InterruptedExchangeChangesNothing)
{
    QString err;
    ASSERT_TRUE(envia(0, err));
    inserta("TRC", {{"IDDT", D}, {"CTRCTIPDOC", "80"}, {"CTRCNUMDOC", "1"}});
    m_sim.server().injectFailure("so_ddt_c", SimServer::Failure::Drop);
    m_sim.server().injectFailure("so_art_c", SimServer::Failure::Drop);
    EXPECT_FALSE(envia(0, err));
    EXPECT_FALSE(envia(1, err));
    EXPECT_FALSE(lastBox().isEmpty());
    EXPECT_EQ(store().bloques(D), QStringList{"DDT/0000"});
    EXPECT_TRUE(store().filas(D, "TRC").isEmpty());
    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT COUNT(*) FROM TRC"), {}, rs));
    EXPECT_EQ(rs.value(0).toInt(), 1);
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT COUNT(*) FROM ART"), {}, rs));
    EXPECT_EQ(rs.value(0).toInt(), 1);
}

// A message of the declaration whose answer is lost or unreadable after velna-sim took it:
// the box says that the outcome is unknown and what sending again does, in place of "16"; the
// caller gets "16" and sends it again when the broker accepts again.
TEST_P(Mensajes, AMessageWhoseAnswerIsLostSaysTheOutcomeIsUnknown)
{
    QString err;
    ASSERT_TRUE(envia(0, err));
    ASSERT_TRUE(envia(1, err));
    const struct
    {
        const char *caso;
        int tipo;
        bool post;
        const char *servicio;
        const char *dice;
    } casos[] = {
        {"header", 0, false, "so_ddt_c",
         "el encabezado de la declaración 24001IC04000101@ no se da aquí por enviado: al "
         "aceptarlo de nuevo se envía otra vez"},
        {"gross income", 2, false, "so_ddt_c",
         "el formulario de ingresos brutos de la declaración 24001IC04000101@ no se da aquí"},
        {"packages", 3, false, "so_bul_c",
         "el detalle de bultos de la declaración 24001IC04000101@ no se da aquí"},
        {"general budget", 4, false, "so_prg_c",
         "el presupuesto general de la declaración 24001IC04000101@ no se da aquí"},
        {"item", 1, false, "so_art_c",
         "El ítem queda guardado y marcado para enviar: al aceptarlo de nuevo se envía otra vez"},
        {"post-shipment header", 0, true, "so_ddt_c",
         "el post embarque de la declaración 24001IC04000101@ no se da aquí por oficializado: al "
         "oficializarlo de nuevo se envía otra vez"},
        {"post-shipment item", 1, true, "so_art_c",
         "el post embarque de la declaración 24001IC04000101@ no se da aquí por oficializado"},
        {"item deletion", 6, false, "so_delart", "quedó borrado"},
    };
    for (const auto &c : casos) {
        for (const SimServer::Failure falla :
             {SimServer::Failure::DropAfterWork, SimServer::Failure::CutAfterWork,
              SimServer::Failure::BadGatewayAfterWork}) {
            SCOPED_TRACE(std::string(c.caso) + ", failure " + std::to_string(int(falla)));
            const QString servicio = QString::fromUtf8(c.servicio);
            m_sim.server().injectFailure(servicio, falla);
            const int antes = count(servicio);
            m_dialogs->clear();
            QString interactivo;
            EXPECT_FALSE(envia(c.tipo, interactivo, c.post));
            EXPECT_EQ(count(servicio), antes + 1);
            const auto shown = m_dialogs->messages();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].text.contains(u"No se sabe si el sistema central hizo lo pedido"))
                << shown[0].text.toStdString();
            EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(c.dice)))
                << shown[0].text.toStdString();
            m_sim.server().clearFailures();
            // The item deleted above is the central system's no more: put it back.
            if (c.tipo == 6) {
                ASSERT_TRUE(envia(1, err));
            }
        }
    }
}

// The deletion row: one row of four cells; velna-sim forgets the item.
TEST_P(Mensajes, DeletingAnItem)
{
    QString err;
    ASSERT_TRUE(envia(0, err));
    ASSERT_TRUE(envia(1, err));
    ASSERT_FALSE(store().filas(D, "ART", "0001").isEmpty());
    ASSERT_TRUE(envia(6, err));
    EXPECT_EQ(sent("so_delart"), (Grid{{D, ZelId, "0001", "usuario1"}}));
    EXPECT_TRUE(store().filas(D, "ART", "0001").isEmpty());
    EXPECT_TRUE(store().filas(D, "DCN", "0001").isEmpty());
    EXPECT_FALSE(store().filas(D, "DDT").isEmpty());
}

// The item message asks once which of its tables hold rows of the item and reads only those:
// each table alone must be found, rows of another item or declaration must not count, and
// what changed since the last send must show in the next one.
TEST_P(Mensajes, ItemBlocksFollowTheTablesAsTheyAreNow)
{
    const QString otra = QStringLiteral("23001IC04000009@");
    inserta("DCN", {{"IDCN", D}, {"NDCNART", "0001"}, {"IDCNAPU", otra}, {"NDCNARTAPU", "0002"},
                    {"NDCNSBTAPU", "0000"}});
    struct Tabla
    {
        const char *nombre, *declaracion, *item;
        Fila resto; // the columns beside the declaration and the item
    };
    const Tabla tablas[] = {
        {"SRG", "ISRG", "NART", {{"CSRG", "ADV1"}}},
        {"CPL", "ICPL", "NART", {{"CCPL", "SUF"}}},
        {"DVD", "IDVD", "NART", {{"CDVDDOC", "FACT"}, {"LDVDREFDOC", "A-1"}}},
        {"LQA", "ILIQ", "NART", {{"CLQATAX", "010"}, {"CLQATYP", "PAG"}}},
        {"BNF", "IBNF", "NART", {{"CBNFTAX", "010"}}},
        {"DBK", "IDBK", "NDBKARTE",
         {{"IDBKAPU", otra}, {"NDBKARTI", 2}, {"NDBKSBTI", 0}, {"CDBKTAX", "010"}}},
        {"TDB", "ITDBIDDTE", "NTDBARTE",
         {{"ITDB", "T1"}, {"ITDBEXTI", otra}, {"NTDBARTI", 2}, {"NTDBSBTI", 0}}},
        {"SBT", "IDDT", "NART", {{"ISBT", "0000"}}},
        {"MRK", "IDDT", "NART", {{"KRGLID", "R1"}, {"MARCA", "M1"}}},
        {"RGD", "IDDT", "NART", {{"KRGLID", "R1"}}},
        {"LMSG", "IDDT", "NART", {{"CLMSGTPL", "M1"}, {"CLMSGRID", "R1"}}},
        {"MAPL", "IDDT", "NART", {{"CMOD", 3}}},
        {"ICT", "IDDT", "NART", {{"ISBT", "0000"}, {"CCTG", "COLOR"}}},
        {"AFI", "IDDT", "NART", {{"IAFIDOC", "DOC-1"}}},
        {"CID", "IDDT", "NART", {{"IETI", "ETI1"}, {"NIIMORDEN", 1}}},
        {"DSN", "IDDT", "NART", {{"ISBT", "0000"}, {"NDSNBLQ", 1}}},
        {"RTL", "IDDT", "NART", {{"ISBT", "0000"}, {"CRTLROT", "MARCA"}}},
    };
    auto inserta = [&](const Tabla &t, const QString &iddt, const char *nart) {
        Fila fila = t.resto;
        fila.emplace_back(t.declaracion, iddt);
        fila.emplace_back(t.item, nart);
        OficTest::inserta(t.nombre, fila);
    };
    QString err;
    ASSERT_TRUE(envia(0, err));
    item(QStringLiteral("0002"));
    for (const Tabla &t : tablas) {
        inserta(t, D, "0002");
        inserta(t, otra, "0001");
    }
    for (const Tabla &t : tablas) {
        inserta(t, D, "0001");
        for (bool post : {false, true}) {
            ASSERT_TRUE(ZelOfic::EnviaDatosItem(D, "0001", "usuario1", err, post)) << t.nombre;
            QStringList esperado{"ART/0001:1"};
            for (const Tabla &u : tablas)
                if (!post || &u == &t)
                    esperado << QString::fromUtf8(u.nombre) +
                                    (&u == &t ? QStringLiteral("/0001:1") : QStringLiteral("/0001:0"));
            EXPECT_EQ(blocks(sent("so_art_c")), esperado) << t.nombre << (post ? " post" : "");
        }
        db().Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                         .arg(QString::fromUtf8(t.nombre), QString::fromUtf8(t.declaracion),
                              QString::fromUtf8(t.item)),
                     {D, QStringLiteral("0001")});
    }
    // A drawback line without the cancellation it names has no rows in its block.
    db().Execute(QStringLiteral("DELETE FROM DCN"));
    inserta(tablas[6], D, "0001");
    ASSERT_TRUE(ZelOfic::EnviaDatosItem(D, "0001", "usuario1", err, true));
    EXPECT_EQ(blocks(sent("so_art_c")), QStringList{"ART/0001:1"});
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(Mensajes, ATableWithoutAnItemBlockRaises)
{
    EXPECT_THROW(ZelOficDb::TablasConFilas({QStringLiteral("SRG"), QStringLiteral("XYZ")}, D,
                                           QStringLiteral("0001")),
                 ZelError);
    MensajeSrv grid;
    qint32 fila = 0;
    EXPECT_THROW(ZelOfic::AgregaItem(QStringLiteral("DDT"), true, fila, grid, D,
                                     QStringLiteral("0001"), QString(), false),
                 ZelError);
}

// The item's blocks are read in a transaction that ends before the message travels: the
// wire never waits under a lock, a caller's transaction stays open and its rows travel, and
// nothing is left locked for another workstation, whether the item was found or not.
TEST_P(Mensajes, ItemMessageHoldsNoTransactionOfItsOwnOnTheWire)
{
    QString err;
    ASSERT_TRUE(envia(0, err));
    const SimServer::Handler original = m_sim.server().handler(QStringLiteral("so_art_c"));
    ASSERT_TRUE(original);
    QList<bool> enTransaccion;
    m_sim.server().setHandler(QStringLiteral("so_art_c"),
                              [&](const QString &instancia, const Grid &pedido) {
                                  enTransaccion.append(db().inTransaction());
                                  return original(instancia, pedido);
                              });
    struct
    {
        const char *caso;
        bool delLlamador;
        const char *nart;
        bool enviado;
    } casos[] = {
        {"on its own", false, "0001", true},
        {"an item the declaration does not have", false, "0009", false},
        {"inside the caller's transaction", true, "0001", true},
        {"a missing item inside the caller's transaction", true, "0009", false},
    };
    for (const auto &c : casos) {
        enTransaccion.clear();
        if (c.delLlamador) {
            db().BeginTrans();
            db().Execute(QStringLiteral("UPDATE ART SET MARTFOB = 777 WHERE IDDT = ?"), {D});
        }
        err.clear();
        EXPECT_EQ(ZelOfic::EnviaDatosItem(D, QString::fromLatin1(c.nart),
                                          QStringLiteral("usuario1"), err, false),
                  c.enviado)
            << c.caso;
        EXPECT_EQ(db().inTransaction(), c.delLlamador) << c.caso;
        EXPECT_EQ(enTransaccion, c.enviado ? QList<bool>{c.delLlamador} : QList<bool>{})
            << c.caso;
        if (c.delLlamador) {
            if (c.enviado) {
                EXPECT_TRUE(sent("so_art_c").value(1).contains(QStringLiteral("777.00")))
                    << sent("so_art_c").value(1).join(u'|').toStdString();
            }
            db().RollBackTrans();
        }
        auto otra = openAnother();
        ASSERT_TRUE(otra);
        EXPECT_NO_THROW(otra->Execute(QStringLiteral("UPDATE DDT SET CDDTBUR = CDDTBUR "
                                                     "WHERE IDDT = ?"),
                                      {D}))
            << c.caso;
    }
}

// A form sends with the network user of the signed-in user.
TEST_P(Mensajes, FormEntryTakesTheSignedInUser)
{
    QString err;
    ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, QString(), ZelOfic::OficDeclaracion, err));
    EXPECT_EQ(sent("so_ddt_c").value(0).value(4), u"usuario1");
}

} // namespace
