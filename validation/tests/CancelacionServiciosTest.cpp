// The cancellation services sd_canc, sd_canctc and sd_dbk: each request grid cell by cell, and
// each reply read back, against a velna-sim of the test's own whose answers the cases script.
#include "BatchFncCancelacion.h"
#include "CancelacionRespuesta.h"
#include "CtcFnc.h"
#include "DrawBack.h"
#include "DrawBackGraba.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "SimFixture.h"
#include "StringTable.h"
#include "ValidaFixture.h"

#include <QDate>

namespace {

using Grid = SimServer::Grid;

// SetUp stores Abierta in DDT and makes it the current declaration. It stores no DDT row for
// Cancelada, so what the checks learn of that one comes from the scripted replies.
const QString Abierta = QStringLiteral("26001IC04000001@");
const QString Cancelada = QStringLiteral("24001IC04000101S");
const QString Posicion = QStringLiteral("8471.30.12.000B");
const QString Cuit = QStringLiteral("20123456786");

// The open declaration is an IC04 of importer 20123456786 at 15/03/2026; IT14 and the free
// zone subregime ZF02 (free-zone kind 2) are valid too; no list forbids one to cancel another.
class CancelacionServicios : public ValidaFixture
{
protected:
    // The base fixture may skip or fail when it starts. The early return then keeps the inserts
    // below from running on a setup that is not complete.
    void SetUp() override
    {
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({15, 16, 491, 2051, 2052, 2055, 2064, 2112, 9084});
        // The position in the list matters: a line's state has to be option 6 of ETADDT, so CONF
        // passes, while ANUL, option 5, gives message 2051.
        ptr("ETADDT", 5, "ANUL");
        ptr("ETADDT", 6, "CONF");
        ptr("TIPEMS", 2, "ZI");
        // The validity runs from 2000 to 3999, so the operation date of 15/03/2026 falls inside it
        // for each subregime. Only ZF02 is marked as free zone, with the kind that TIPEMS lists as
        // option 2.
        for (const auto &[ista, zf, tipo] : {std::tuple{"IC04", "N", ""},
                                             std::tuple{"IT14", "N", ""},
                                             std::tuple{"ZF02", "S", "ZI"}})
            exec(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAREGZF, CSTATIPZF) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(ista), Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1)),
                  QString::fromLatin1(zf), QString::fromLatin1(tipo)});
        // This CUIT is the one the last cell of an sd_canc reply is compared with; a different one
        // there brings up the warning box.
        exec(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, NDDTIMMIOE) VALUES (?, ?, ?)"),
             {Abierta, Abierta, Cuit});
        // These globals outlive a test. Setting them for each one lets a test switch gIstaActual
        // without affecting the next.
        Constantes::gIddtActual = Abierta;
        Constantes::gIstaActual = QStringLiteral("IC04");
        Constantes::gMainHost = QStringLiteral("NODOT");
        // Comes after gMainHost is set, because the routes are registered under that host name.
        m_sim.routeServices(db(), Constantes::gMainHost);
    }

    // The service answers this grid, whatever it is asked.
    void responde(const char *servicio, const Grid &respuesta)
    {
        // The lambda keeps its own copy of the grid, so a reply built as a temporary stays valid
        // after this call. Calling responde again for the same service replaces the answer, which
        // the table loops rely on.
        m_sim.server().setHandler(QString::fromLatin1(servicio),
                                  [respuesta](const QString &, const Grid &) { return respuesta; });
    }

    Grid pedido(const char *servicio)
    {
        return m_sim.server().lastRequest(QString::fromLatin1(servicio));
    }

    // A count of 0 shows that a check decided before anything was sent, which the returned values
    // alone could not prove.
    int pedidos(const char *servicio)
    {
        return m_sim.server().requestCount(QString::fromLatin1(servicio));
    }

    // Reads the named fields in the given order, so a whole reply line compares with one list.
    // QString treats null and empty as equal, so this does not tell a field never filled from one
    // filled with empty text.
    static QStringList campos(const RespuestaCancelacion &r, const QStringList &nombres)
    {
        QStringList valores;
        for (const QString &n : nombres)
            valores.append(r.campo(n));
        return valores;
    }

    // Googletest builds a new fixture object for each test, so scripted answers, injected failures
    // and request counts start afresh.
    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(CancelacionServicios);

// What sd_canc's check hands back.
struct Canc
{
    bool pasa = false;
    QString vencimiento, indicador, posicionApu, msg;
    Decimal disponible;
};

class Sdcanc : public CancelacionServicios
{
protected:
    // The outputs start as "antes" and -1, values no reply here contains, so a case can tell an
    // output left alone from one that was written. The default quantity of 10 fits within both
    // balances of filaCanc, and msg goes in as "0" because the check both reads and writes it.
    Canc valida(const QString &msg = QStringLiteral("0"), qint16 tipo = 0,
                const QString &posicion = Posicion, const Decimal &cantidad = Decimal(10))
    {
        Canc c;
        c.msg = msg;
        c.vencimiento = QStringLiteral("antes");
        c.indicador = QStringLiteral("antes");
        c.posicionApu = QStringLiteral("antes");
        c.disponible = Decimal(-1);
        c.pasa = BatchFnc::ValidaCancelacion_Srv(Cancelada, QStringLiteral("0001"),
                                                 QStringLiteral("1"), c.vencimiento, c.disponible,
                                                 cantidad, posicion, c.indicador, c.posicionApu,
                                                 c.msg, tipo);
        return c;
    }
};
ZEL_DB_TEST_SUITE(Sdcanc);

// Row 1 of an accepted line: subregime, state, deposit, due date, position, (unused), the TABON
// code that picks the balance, the two balances, the importer's CUIT.
QStringList filaCanc(std::initializer_list<std::pair<int, const char *>> cambios = {})
{
    // With "S" in cell 6 the balance is cell 8, 100.25; with another code it is cell 7, 150.5. The
    // two differ so that a wrong pick shows up in the result.
    QStringList f{"IT14", "CONF", "D01", "31/12/2030", "8471.30.12.000B", "",
                  "S",    "150.5", "100.25", "20123456786"};
    // Cells are replaced by index, counted from 0, and must already exist in the row: 0 to 9.
    for (const auto &[celda, valor] : cambios)
        f[celda] = QString::fromLatin1(valor);
    return f;
}

TEST_P(Sdcanc, TheRequestIsTheLineAsGiven)
{
    responde("sd_canc", {{"OK"}, filaCanc()});
    valida();
    // Item and sub-item go out exactly as typed, "0001" and "1", without adding or dropping zeros.
    // Quantity and position are not sent; they are compared with the reply afterwards.
    EXPECT_EQ(pedido("sd_canc"), (Grid{{Cancelada, "0001", "1"}}));
}

TEST_P(Sdcanc, RepliesReadAsTheirCellsSay)
{
    // The warning is returned in msg although the check passes, so a msg other than "0" does not
    // by itself mean a refusal.
    const QString aviso = StringTable::text(560) + QStringLiteral(" - ") + mensaje(2064);
    // The untouched outputs show how far each check got. A wrong state or a past due date leaves
    // the balance at -1 but has already written the due date. A short balance has written both,
    // but not the indicator or the position. The limits are inclusive: 150.5 against 150.5 passes
    // and 100.26 against 100.25 does not, and a line due on the operation date itself is still
    // accepted.
    const struct
    {
        const char *nombre;
        Grid respuesta;
        const char *cantidad;
        const char *posicion;
        bool pasa;
        const char *vencimiento, *disponible, *indicador, *posicionApu;
        QString msg;
    } casos[] = {
        {"accepted: cell (1,8) is the balance of TABON option 1", {{"OK"}, filaCanc()}, "10",
         "8471.30.12.000B", true, "31/12/2030", "100.25", "N", "8471.30.12.000B", "0"},
        {"another position: TABON yes and the warning", {{"OK"}, filaCanc()}, "10",
         "8471.30.12.000C", true, "31/12/2030", "100.25", "S", "8471.30.12.000B", aviso},
        {"any other TABON code: cell (1,7)", {{"OK"}, filaCanc({{6, "N"}})}, "150.5",
         "8471.30.12.000B", true, "31/12/2030", "150.5", "N", "8471.30.12.000B", "0"},
        {"an empty balance is 0", {{"OK"}, filaCanc({{8, ""}})}, "10", "8471.30.12.000B", false,
         "31/12/2030", "0", "antes", "antes", mensaje(2112)},
        {"more than the balance", {{"OK"}, filaCanc()}, "100.26", "8471.30.12.000B", false,
         "31/12/2030", "100.25", "antes", "antes", mensaje(2112)},
        {"an empty status is a success", {{""}, filaCanc()}, "10", "8471.30.12.000B", true,
         "31/12/2030", "100.25", "N", "8471.30.12.000B", "0"},
        {"!OK is message 15", {{"!OK", "no"}, filaCanc()}, "10", "8471.30.12.000B", false,
         "antes", "-1", "antes", "antes", mensaje(15)},
        {"ERR is the server's text", {{"ERR", "Texto del servidor"}}, "10", "8471.30.12.000B",
         false, "antes", "-1", "antes", "antes", "Texto del servidor"},
        {"a state not of option 6", {{"OK"}, filaCanc({{1, "ANUL"}})}, "10", "8471.30.12.000B",
         false, "31/12/2030", "-1", "antes", "antes", mensaje(2051)},
        {"due at the operation date", {{"OK"}, filaCanc({{3, "15/03/2026"}})}, "10",
         "8471.30.12.000B", true, "15/03/2026", "100.25", "N", "8471.30.12.000B", "0"},
        {"due the day before", {{"OK"}, filaCanc({{3, "14/03/2026"}})}, "10", "8471.30.12.000B",
         false, "14/03/2026", "-1", "antes", "antes", mensaje(2052)},
        {"the rule reads the subregime of cell (1,0)", {{"OK"}, filaCanc({{0, "XX99"}})}, "10",
         "8471.30.12.000B", false, "31/12/2030", "-1", "antes", "antes", mensaje(491)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Boxes pile up across cases, so they are cleared here for the check at the end of the
        // loop to speak of this case alone.
        m_dialogs->clear();
        responde("sd_canc", c.respuesta);
        // The numbers in the table are written with a decimal point, as parseDot expects; its
        // result is dereferenced unchecked, so each text must be a valid number.
        const Canc r = valida(QStringLiteral("0"), 0, QString::fromLatin1(c.posicion),
                              *Decimal::parseDot(QString::fromLatin1(c.cantidad)));
        EXPECT_EQ(r.pasa, c.pasa);
        EXPECT_EQ(r.vencimiento, QString::fromLatin1(c.vencimiento));
        EXPECT_EQ(r.disponible, *Decimal::parseDot(QString::fromLatin1(c.disponible)));
        EXPECT_EQ(r.indicador, QString::fromLatin1(c.indicador));
        EXPECT_EQ(r.posicionApu, QString::fromLatin1(c.posicionApu));
        EXPECT_EQ(r.msg, c.msg);
        // Refusals and the position warning come back through msg alone. The CUIT in filaCanc
        // matches the importer's, so no box is due in these cases.
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
    }
}

// A line of another importer or exporter is a warning box with the line's number in its title;
// the check goes on.
TEST_P(Sdcanc, AnotherCuitIsAWarningOnly)
{
    // An empty CUIT in the reply counts as a different one and warns too.
    for (const char *cuit : {"30701234568", ""}) {
        SCOPED_TRACE(cuit);
        m_dialogs->clear();
        responde("sd_canc", {{"OK"}, filaCanc({{9, cuit}})});
        EXPECT_TRUE(valida().pasa);
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        const Dialogs::MessageBox &box = m_dialogs->messages()[0];
        // The leading space belongs to the expected text, as do the three spaces after the hyphen
        // in the title; both are compared exactly.
        EXPECT_EQ(box.text, QStringLiteral(" Sr. Declarante, la CUIT del Importador/Exportador "
                                           "declarada en la presente destinación no coincide con "
                                           "la CUIT declarada en la destinación que intenta "
                                           "cancelar"));
        EXPECT_EQ(box.title, QStringLiteral("ZEL Velna -   ") + Cancelada);
        EXPECT_EQ(box.icon, Dialogs::Icon::Exclamation);
    }
}

// The kinds that never ask: an invalid number, and a number of the earlier system (refused in
// a free-zone subregime).
TEST_P(Sdcanc, KindsThatDoNotAsk)
{
    // An accepting answer is in place, so a request sent by mistake would be answered normally and
    // be caught by the count at the end.
    responde("sd_canc", {{"OK"}, filaCanc()});
    // Type -1 is refused before the indicator is written. Type 1 sets the indicator to "X" first
    // and looks at the free zone afterwards, so the "X" stays even when ZF02 refuses the line.
    const struct
    {
        const char *nombre;
        const char *ista;
        qint16 tipo;
        bool pasa;
        const char *indicador;
        QString msg;
    } casos[] = {
        {"invalid number", "IC04", -1, false, "antes", mensaje(2055)},
        {"earlier system", "IC04", 1, true, "X", "0"},
        {"earlier system in a free zone", "ZF02", 1, false, "X", mensaje(2055)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The subregime reaches the check through this global, not through an argument, so it has
        // to be set before each call.
        Constantes::gIstaActual = QString::fromLatin1(c.ista);
        const Canc r = valida(QStringLiteral("0"), c.tipo);
        EXPECT_EQ(r.pasa, c.pasa);
        EXPECT_EQ(r.indicador, QString::fromLatin1(c.indicador));
        EXPECT_EQ(r.msg, c.msg);
        // Both values are read from a reply, and with nothing asked they keep what the caller had
        // in them.
        EXPECT_EQ(r.vencimiento, u"antes");
        EXPECT_EQ(r.posicionApu, u"antes");
    }
    // Covers the three cases together, since the count is not reset between them.
    EXPECT_EQ(pedidos("sd_canc"), 0);
}

// A free-zone kind 2 subregime needs a deposit relation for the line's deposit.
TEST_P(Sdcanc, FreeZoneDepositWithoutRelation)
{
    Constantes::gIstaActual = QStringLiteral("ZF02");
    // This same reply is accepted under IC04, so message 9084 comes from the deposit check, made
    // on the D01 of cell (1,2). This test stores no relation for that deposit.
    responde("sd_canc", {{"OK"}, filaCanc()});
    EXPECT_EQ(valida().msg, mensaje(9084));
}

// A call that does not go out is the service layer's message.
TEST_P(Sdcanc, AFailedSendIsMessage16)
{
    // The failure is in the transport, not in the reply, so no answer is scripted. It must differ
    // from a "!OK" reply, which gives message 15.
    m_sim.server().injectFailure(QStringLiteral("sd_canc"), SimServer::Failure::HttpError);
    const Canc r = valida();
    EXPECT_FALSE(r.pasa);
    EXPECT_EQ(r.msg, mensaje(16));
}

// A line of a post-shipment item: what the permit itself cancelled on the same line, read from
// the permit's lines by its item, the cancelled declaration, item and sub-item, adds to the
// central balance (100.25); nothing else of the permit does.
TEST_P(Sdcanc, APostShipmentLineCountsWhatThePermitCancelledOnIt)
{
    const QString permiso = QStringLiteral("23001EC01900702@");
    // Each row after the first differs from it in one key: the sub-item, the permit's item or the
    // cancelled declaration. The quantities are all different, so the total shows which row was
    // counted: 180.25 can only be 100.25 plus 80.
    const struct
    {
        const char *nart, *iddtApu, *itemApu, *subApu, *cantidad;
    } lineas[] = {{"0002", "24001IC04000101S", "0001", "0001", "80"},
                  {"0002", "24001IC04000101S", "0001", "0002", "7"},
                  {"0003", "24001IC04000101S", "0001", "0001", "9"},
                  {"0002", "24001IT14000102Y", "0001", "0001", "11"}};
    for (const auto &l : lineas)
        exec(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, "
                            "QDCNAPU) VALUES (?, ?, ?, ?, ?, ?)"),
             {permiso, QString::fromLatin1(l.nart), QString::fromLatin1(l.iddtApu),
              QString::fromLatin1(l.itemApu), QString::fromLatin1(l.subApu),
              Value(*Decimal::parseDot(QString::fromLatin1(l.cantidad)))});
    Recordset delPermiso;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM DCN WHERE IDCN = ?"), {permiso},
                           delPermiso));
    // An open recordset without rows and a null pointer are two different inputs, and both must
    // leave the central balance as it is.
    Recordset vacio;
    db().GetRs(QStringLiteral("SELECT * FROM DCN WHERE IDCN = 'NINGUNO'"), {}, vacio);
    responde("sd_canc", {{"OK"}, filaCanc()});

    // The quantities sit at the edge of the total. For item 0002 and sub-item 1 it is 100.25 + 80
    // = 180.25, so 180.25 passes and 180.26 is refused. Sub-item 2 gives 100.25 + 7 = 107.25, and
    // item 0003 gives 100.25 + 9 = 109.25. Permit item 0001 has no row, so its limit stays at
    // 100.25.
    const struct
    {
        const char *nombre;
        Recordset *lineas;
        const char *nart, *item, *sub, *cantidad;
        bool pasa;
        const char *disponible;
    } casos[] = {
        {"the permit's line: its 80 on top of the balance", &delPermiso, "0002", "0001", "1",
         "180.25", true, "180.25"},
        {"one more than that", &delPermiso, "0002", "0001", "0001", "180.26", false, "180.25"},
        {"item and sub-item typed without their zeros", &delPermiso, "0002", "1", "1", "180.25",
         true, "180.25"},
        {"another sub-item of the line: its own 7", &delPermiso, "0002", "1", "2", "107.25", true,
         "107.25"},
        {"another item of the permit", &delPermiso, "0003", "1", "1", "109.25", true, "109.25"},
        {"an item that did not cancel the line", &delPermiso, "0001", "1", "1", "100.26", false,
         "100.25"},
        {"a permit that cancelled nothing", &vacio, "0002", "1", "1", "100.26", false, "100.25"},
        {"no lines at all", nullptr, "0002", "1", "1", "100.25", true, "100.25"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // An empty recordset has no last row to move to, so only one with rows is positioned.
        if (c.lineas && c.lineas->recordCount() > 0) {
            // Left past its last row by an earlier reader: still read whole.
            c.lineas->moveLast();
            c.lineas->moveNext();
        }
        Canc r;
        r.msg = QStringLiteral("0");
        r.disponible = Decimal(-1);
        // The permit's lines travel with the permit number and its item, because the recordset
        // holds lines of several items and the check has to select among them.
        r.pasa = BatchFnc::ValidaCancelacionPost_Srv(
            Cancelada, QString::fromLatin1(c.item), QString::fromLatin1(c.sub), r.vencimiento,
            r.disponible, *Decimal::parseDot(QString::fromLatin1(c.cantidad)), Posicion,
            r.indicador, r.posicionApu, r.msg, 0,
            BatchFnc::CancelacionesDelPermiso{c.lineas, permiso, QString::fromLatin1(c.nart)});
        EXPECT_EQ(r.pasa, c.pasa);
        EXPECT_EQ(r.disponible, *Decimal::parseDot(QString::fromLatin1(c.disponible)));
        // On success the incoming "0" must come back unchanged. A refusal gives the same message
        // as the ordinary check, even where the permit's own quantity raised the limit.
        EXPECT_EQ(r.msg, c.pasa ? QStringLiteral("0") : mensaje(2112));
        if (c.lineas) {
            // The cases share delPermiso, so a filter left on it would hide rows from the next
            // case. The count of 4 also includes the rows that were not added to the balance.
            EXPECT_EQ(c.lineas->recordCount(), c.lineas == &vacio ? 0 : 4) << "left unfiltered";
        }
    }
}

// The post-shipment check warns of another position as the ordinary one does, and leaves the
// message as it came when the positions agree.
TEST_P(Sdcanc, APostShipmentLineOfAnotherPositionWarns)
{
    responde("sd_canc", {{"OK"}, filaCanc()});
    // The call passes an empty permit argument, so only the central balance of 100.25 applies and
    // the quantity of 10 fits. The prefix is spelled out here, whereas the ordinary check's case
    // takes it from string 560.
    const struct
    {
        const char *nombre;
        const char *posicion;
        const char *indicador;
        QString msg;
    } casos[] = {
        {"same position", "8471.30.12.000B", "N", QStringLiteral("0")},
        {"another position", "8471.30.12.000C", "S",
         QStringLiteral("Advertencia - ") + mensaje(2064)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Canc r;
        r.msg = QStringLiteral("0");
        EXPECT_TRUE(BatchFnc::ValidaCancelacionPost_Srv(
            Cancelada, QStringLiteral("0001"), QStringLiteral("1"), r.vencimiento, r.disponible,
            Decimal(10), QString::fromLatin1(c.posicion), r.indicador, r.posicionApu, r.msg, 0,
            {}));
        EXPECT_EQ(r.indicador, QString::fromLatin1(c.indicador));
        EXPECT_EQ(r.posicionApu, u"8471.30.12.000B");
        EXPECT_EQ(r.msg, c.msg);
    }
}

class Sdcanctc : public CancelacionServicios
{
protected:
    // The arguments are chosen to show the conversions: an item with leading zeros, an amount with
    // one decimal, a negative one without decimals and a position longer than what is sent. msg
    // goes in as well as out, and its incoming value decides whether the call is made and how a
    // refusal is reported.
    bool valida(RespuestaCancelacion &r, QString &msg, const QString &item = QStringLiteral("0007"))
    {
        return CtcFnc::ValidaCancelacionCtc(Cancelada, item, QStringLiteral("0001"),
                                            *Decimal::parseDot(QStringLiteral("1234.5")),
                                            QStringLiteral("CTC00000000001"), r, Cuit,
                                            QStringLiteral("8401.10.00.000X"), QStringLiteral("07"),
                                            QStringLiteral("P1"), Decimal(-3), msg);
    }
};
ZEL_DB_TEST_SUITE(Sdcanctc);

TEST_P(Sdcanctc, TheRequestIsTheHeaderAndTheLine)
{
    // The first row is the status of the request as a whole and the second the result of the line;
    // the two are judged separately.
    responde("sd_canctc", {{"OK"}, {"OK", Cancelada, "7", "1", Posicion, "3"}});
    RespuestaCancelacion r;
    QString msg = QStringLiteral("0");
    ASSERT_TRUE(valida(r, msg));
    // The header's position is cut to its first ten characters, 8401.10.00. Item "0007" becomes
    // "7" and "0001" becomes "1", and amounts always carry two decimals after a point: 1234.5 goes
    // as "1234.50" and -3 as "-3.00".
    EXPECT_EQ(pedido("sd_canctc"),
              (Grid{{Cuit, "8401.10.00", "07", "CTC00000000001", "P1"},
                    {Cancelada, "7", "1", "1234.50", "-3.00"}}));
    EXPECT_EQ(msg, u"0");
}

TEST_P(Sdcanctc, RepliesReadAsTheirCellsSay)
{
    const QStringList nombres{"OK", "C1", "C2", "C3", "C4", "C5"};
    // True means that the request was answered, not that the line was accepted, so a caller must
    // also read OK. A refused line leaves C4 and C5 empty even if the reply has text there. The
    // order number is converted, so "03" reads as 3, and "x" fails the call and leaves the whole
    // record empty. Unlike in sd_canc, an empty status is a refusal and ERR is not.
    const struct
    {
        const char *nombre;
        Grid respuesta;
        bool pasa;
        QStringList campos;
        QString msg;
    } casos[] = {
        {"accepted", {{"OK"}, {"OK", Cancelada, "0007", "0001", Posicion, "03"}}, true,
         {"OK", Cancelada, "0007", "0001", Posicion, "3"}, "0"},
        {"refused: the text in cell 0, the line in 1 to 3", {{"OK"}, {"No", Cancelada, "7", "1", "x", "y"}},
         true, {"No", Cancelada, "7", "1", "", ""}, "0"},
        {"ERR is an answer", {{"ERR", "?"}, {"OK", Cancelada, "7", "1", Posicion, "2"}}, true,
         {"OK", Cancelada, "7", "1", Posicion, "2"}, "0"},
        {"an empty status refuses the request", {{"", "Sin servicio"}}, false,
         {"", "", "", "", "", ""}, "Sin servicio"},
        {"!OK refuses the request", {{"!OK", "Certificado inexistente"}}, false,
         {"", "", "", "", "", ""}, "Certificado inexistente"},
        {"an order number that does not read", {{"OK"}, {"OK", Cancelada, "7", "1", Posicion, "x"}},
         false, {"", "", "", "", "", ""}, "No coinciden los tipos"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        responde("sd_canctc", c.respuesta);
        RespuestaCancelacion r;
        QString msg = QStringLiteral("0");
        EXPECT_EQ(valida(r, msg), c.pasa);
        EXPECT_EQ(campos(r, nombres), c.campos);
        EXPECT_EQ(msg, c.msg);
    }
    // With "0" passed in as msg, errors come back as text and no box is shown, the refused
    // requests included.
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(Sdcanctc, WhatIsNotSent)
{
    responde("sd_canctc", {{"OK"}, {"OK", Cancelada, "7", "1", Posicion, "3"}});
    // The first case fails while the item is being turned into a number. In the second the
    // incoming "x" already counts as an error, so the call is refused and the text is replaced by
    // message 16.
    const struct
    {
        const char *nombre;
        const char *item;
        const char *msgAntes;
        QString msg;
    } casos[] = {
        {"an item number that is no number", "A1", "0", "No coinciden los tipos"},
        {"an error text the service client refuses", "0007", "x", mensaje(16)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        RespuestaCancelacion r;
        QString msg = QString::fromLatin1(c.msgAntes);
        EXPECT_FALSE(valida(r, msg, QString::fromLatin1(c.item)));
        EXPECT_EQ(msg, c.msg);
    }
    // An accepting answer was scripted, so a count of 0 means that both cases stopped before the
    // service was reached.
    EXPECT_EQ(pedidos("sd_canctc"), 0);
}

// Interactive, a refused request is shown under the text of message 16.
TEST_P(Sdcanctc, ARefusalShownUnderMessage16)
{
    responde("sd_canctc", {{"!OK", "Certificado inexistente"}});
    RespuestaCancelacion r;
    // An empty msg, rather than "0", selects the interactive way: the server's text goes into a
    // box and msg stays empty for the caller.
    QString msg;
    EXPECT_FALSE(valida(r, msg));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Certificado inexistente");
    EXPECT_EQ(m_dialogs->messages()[0].title, mensaje(16));
    EXPECT_TRUE(msg.isEmpty());
}

class Sddbk : public CancelacionServicios
{
protected:
    // CreaRsDbk prepares both lists, so it comes before the lines are added; SrvSdDbk then sends
    // them in the order they were added. The second line has null texts, a zero and a third
    // decimal, to show how such values are written.
    bool examina(QList<RespuestaCancelacion> &r, QString &msg,
                 const QString &item = QStringLiteral("0003"))
    {
        QList<DrawBack::LineaDbk> lineas;
        DrawBack::CreaRsDbk(lineas, r);
        DrawBack::AgregaRegDbk(Cancelada, item, QStringLiteral("0001"),
                               *Decimal::parseDot(QStringLiteral("1234.5")), QStringLiteral("E1"),
                               7, QStringLiteral("C1"), Decimal(12), lineas);
        DrawBack::AgregaRegDbk(QStringLiteral("23001IT14000077B"), QStringLiteral("12"),
                               QStringLiteral("0"), Decimal(12), QString(), 0, QString(),
                               *Decimal::parseDot(QStringLiteral("12.005")), lineas);
        return DrawBack::SrvSdDbk(Cuit, Posicion, QStringLiteral("07"),
                                  *Decimal::parseDot(QStringLiteral("1234.5")),
                                  QStringLiteral("P1"), lineas, r, msg);
    }
};
ZEL_DB_TEST_SUITE(Sddbk);

TEST_P(Sddbk, TheRequestIsTheHeaderAndTheLines)
{
    responde("sd_dbk", {{"OK"}});
    QList<RespuestaCancelacion> r;
    QString msg = QStringLiteral("0");
    ASSERT_TRUE(examina(r, msg));
    // The header carries the full position and its quantity as "1234,5", with a comma and no
    // padding, while the lines use a point and two decimals. 12.005 goes out as 12.01: the half is
    // rounded up, where rounding to even would give 12.00. Null texts become empty cells.
    EXPECT_EQ(pedido("sd_dbk"),
              (Grid{{Cuit, Posicion, "07", "1234,5", "P1", "0"},
                    {Cancelada, "3", "1", "1234.50", "E1", "7", "C1", "12.00"},
                    {"23001IT14000077B", "12", "0", "12.00", "", "0", "", "12.01"}}));
    // A status without lines is a successful answer with nothing in it.
    EXPECT_TRUE(r.isEmpty());
}

TEST_P(Sddbk, RepliesReadAsTheirCellsSay)
{
    // The first nine names follow the cells of a reply row. The last three are not in the reply:
    // NCMS tells whether the position differs from the item's, and IDDAPU and NARTAPU name the
    // line asked for that the row was tied to.
    const QStringList nombres{"OK",  "C1",   "C2",   "C3",     "Q630",   "TAX632",
                              "Q632", "QETI", "QIIM", "NCMS", "IDDAPU", "NARTAPU"};
    const QStringList aceptada{"OK", "ID1", Posicion, "630", "1234.56", "632", "2.5", "4", "2"};
    QStringList otraPosicion = aceptada;
    // Only the case of the last letter changes, which is enough for NCMS to be "S": positions are
    // compared exactly.
    otraPosicion[2] = QStringLiteral("8471.30.12.000b");
    // Lowercase "ok" is not an acceptance, so the cells from the fifth on are ignored although
    // they hold readable numbers.
    const QStringList rechazada{"ok", "ID2", "P2", "T2", "1", "632", "2", "3", "4"};
    const QStringList vacia{"", "", "", "", "", "", "", "", "", "", "", ""};
    // ID1 names no line asked for, so such an accepted row goes to the first line not yet taken:
    // the first two rows of the first case reach lines one and two. When a refused row has already
    // taken 23001IT14000077B, the accepted row after it gets Cancelada. NARTAPU keeps the item as
    // the caller gave it, "0003", though the request sent "3". An amount such as "1,5" fails the
    // call, but the rows read before it remain, with their last three fields empty, because tying
    // rows to lines comes after all have been read.
    const struct
    {
        const char *nombre;
        Grid respuesta;
        bool pasa;
        QList<QStringList> filas;
        QString msg;
    } casos[] = {
        {"accepted, one with the item's position, one not",
         {{"OK"}, aceptada, otraPosicion},
         true,
         {{"OK", "ID1", Posicion, "630", "1234.56", "632", "2.5", "4", "2", "N", Cancelada, "0003"},
          {"OK", "ID1", "8471.30.12.000b", "630", "1234.56", "632", "2.5", "4", "2", "S",
           "23001IT14000077B", "12"}},
         "0"},
        {"a refused line fills OK and C1 to C3 only; naming no line asked for, it is tied to none",
         {{"OK"}, rechazada},
         true,
         {{"ok", "ID2", "P2", "T2", "", "", "", "", "", "", "", ""}},
         "0"},
        {"rows in another order than the lines reach the lines they name",
         {{"OK"}, {"Sin saldo", "23001IT14000077B", "12", "0"}, aceptada},
         true,
         {{"Sin saldo", "23001IT14000077B", "12", "0", "", "", "", "", "", "", "23001IT14000077B",
           "12"},
          {"OK", "ID1", Posicion, "630", "1234.56", "632", "2.5", "4", "2", "N", Cancelada, "0003"}},
         "0"},
        {"an accepted row goes to the first line of the declaration it names",
         {{"OK"}, {"OK", "23001IT14000077B", Posicion, "630", "1", "632", "2", "4", "2"}},
         true,
         {{"OK", "23001IT14000077B", Posicion, "630", "1", "632", "2", "4", "2", "N",
           "23001IT14000077B", "12"}},
         "0"},
        {"ERR is an answer", {{"ERR"}, aceptada}, true,
         {{"OK", "ID1", Posicion, "630", "1234.56", "632", "2.5", "4", "2", "N", Cancelada, "0003"}},
         "0"},
        {"an empty status refuses the request", {{"", "Sin servicio"}, aceptada}, false, {},
         "Sin servicio"},
        {"!OK refuses the request", {{"!OK", "Fuera de servicio"}}, false, {}, "Fuera de servicio"},
        {"an amount that does not read", {{"OK"}, aceptada, {"OK", "ID1", Posicion, "630", "1,5"}},
         false, {{"OK", "ID1", Posicion, "630", "1234.56", "632", "2.5", "4", "2", "", "", ""}},
         "No coinciden los tipos"},
        {"an answer without lines", {{"OK"}}, true, {}, "0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        responde("sd_dbk", c.respuesta);
        // A fresh list for each case, since a failed call can leave rows behind in it.
        QList<RespuestaCancelacion> r;
        QString msg = QStringLiteral("0");
        EXPECT_EQ(examina(r, msg), c.pasa);
        QList<QStringList> filas;
        for (const RespuestaCancelacion &f : r)
            filas.append(campos(f, nombres));
        EXPECT_EQ(filas, c.filas);
        EXPECT_EQ(msg, c.msg);
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(Sddbk, WhatIsNotSent)
{
    responde("sd_dbk", {{"OK"}});
    // AgregaRegDbk is given no message to fill, so the bad item number is reported by SrvSdDbk
    // when it builds the request. In the second case the incoming "1" is taken for an earlier
    // error and nothing is sent.
    const struct
    {
        const char *nombre;
        const char *item;
        const char *msgAntes;
        QString msg;
    } casos[] = {
        {"an item number with a letter", "0A03", "0", "No coinciden los tipos"},
        {"an error text other than empty and \"0\"", "0003", "1", mensaje(16)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<RespuestaCancelacion> r;
        QString msg = QString::fromLatin1(c.msgAntes);
        EXPECT_FALSE(examina(r, msg, QString::fromLatin1(c.item)));
        EXPECT_EQ(msg, c.msg);
    }
    EXPECT_EQ(pedidos("sd_dbk"), 0);
}

// One line alone: the first reply line comes back.
TEST_P(Sddbk, OneLine)
{
    responde("sd_dbk", {{"OK"}, {"OK", "ID1", "3901.10.00.000C", "630", "1", "632", "2", "3", "4"}});
    RespuestaCancelacion r;
    QString msg = QStringLiteral("0");
    // The assertion also guards the indexing of the request below, which needs one to have been
    // sent.
    ASSERT_TRUE(DrawBack::ValidaCancelacionDbk(Cancelada, QStringLiteral("0002"),
                                               QStringLiteral("0001"), Decimal(5),
                                               QStringLiteral("E1"), 3, QString(), r, Cuit,
                                               Posicion, QStringLiteral("07"), Decimal(10),
                                               QStringLiteral("P1"), Decimal(5), msg));
    // Row 0 is the header, so row 1 is the single line. It is written like the lines of a longer
    // request: no leading zeros, two decimals and an empty cell for the null code.
    EXPECT_EQ(pedido("sd_dbk")[1],
              (QStringList{Cancelada, "2", "1", "5.00", "E1", "3", "", "5.00"}));
    // The reply's position differs from the item's, hence the "S": the comparison is made for a
    // single line too.
    EXPECT_EQ(campos(r, {"OK", "C2", "NCMS", "QETI", "QIIM"}),
              (QStringList{"OK", "3901.10.00.000C", "S", "3", "4"}));
}

// A line's DBK rows: one per tax code; without a first code one row, with the second code,
// empty (never null) when both are empty or null.
TEST_P(CancelacionServicios, DrawbackRowsPerTaxCode)
{
    // The position is stored cut to its first ten characters. Each code keeps its own amount: 1.5
    // with the first and 2.25 with the second. When the first code is empty its 1.5 is not stored,
    // and the one row carries 2.25 even if the second code is empty as well.
    const struct
    {
        const char *nombre;
        QString tax1, tax2;
        QStringList filas; // CDBKNCM|CDBKTAX|MDBKTAX
    } casos[] = {
        {"two codes", QStringLiteral("630"), QStringLiteral("632"),
         {"8471.30.12|630|1.5", "8471.30.12|632|2.25"}},
        {"only the first", QStringLiteral("630"), QStringLiteral(""), {"8471.30.12|630|1.5"}},
        {"only the second", QStringLiteral(""), QStringLiteral("632"), {"8471.30.12|632|2.25"}},
        {"both empty", QStringLiteral(""), QStringLiteral(""), {"8471.30.12||2.25"}},
        {"both null", QString(), QString(), {"8471.30.12||2.25"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The query below reads the whole table, so rows of the previous case would otherwise be
        // counted in this one.
        exec(QStringLiteral("DELETE FROM DBK"));
        QString error = QStringLiteral("antes");
        EXPECT_TRUE(DrawBack::GrabaDBK(Abierta, QStringLiteral("0001"), Cancelada, 3, 1, Posicion,
                                       c.tax1, *Decimal::parseDot(QStringLiteral("1.5")), c.tax2,
                                       *Decimal::parseDot(QStringLiteral("2.25")), error));
        EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT CDBKNCM, CDBKTAX, MDBKTAX FROM DBK")),
                  c.filas);
        // On success the error text is left as the caller had it, not cleared, so the return value
        // is what tells the outcome.
        EXPECT_EQ(error, u"antes");
    }
}

} // namespace
