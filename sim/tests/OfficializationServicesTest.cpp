// velna-sim's checks of the officialization blocks and what it keeps.
#include "OficStore.h"
#include "SimFixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QEventLoop>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

// The declaration most messages are about; Otra serves to check that a message or a row refers to
// another one.
const QString D = QStringLiteral("24001IC04000101@");
const QString Otra = QStringLiteral("24001IC04000102@");
// A row with this single character closes each block; a message that ends without it is refused.
const QString Fin = QString(QChar(8));
// The five leading blanks are part of the value: the services refuse the same name without them.
const QString Zel = QStringLiteral("     ZEL-1");

// Posts the grid to a service and waits for the answer. An answer that cannot be parsed is
// recorded as a failure without stopping the test, and the comparison made by the caller then
// works on whatever g holds.
Grid envia(SimFixture &sim, const QString &service, const Grid &request)
{
    QNetworkAccessManager manager;
    QNetworkRequest r(QUrl(QStringLiteral("http://%1/PRUEBA/%2").arg(sim.host(), service)));
    r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = manager.post(r, SimServer::renderGrid(request));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Grid g;
    EXPECT_TRUE(SimServer::parseGrid(reply->readAll(), g));
    reply->deleteLater();
    return g;
}

// The five cells that open a block: declaration, installation, table, item and user. Item 0000
// stands for the declaration itself, which is why it is the default; blocks of an item need its
// four-digit number.
QStringList header(const QString &table, const QString &item = QStringLiteral("0000"),
                   const QString &decl = D)
{
    return {decl, Zel, table, item, QStringLiteral("usuario1")};
}

QStringList trc(const QString &num)
{
    return {D, "80", num, "ACME", "Calle 1"};
}

// A cancellation of item 0001, the one block of its message.
QStringList dcn()
{
    return {D, "0001", Otra, "0002", "0000", "4501.10.00.000", "2.500000", "A", "", "4501", "",
            "", "", "", "", "", "", "0", "0"};
}

// A header row of 101 cells whose office is known.
QStringList ddt(const QString &office = QStringLiteral("001"), const QString &date = QString())
{
    // The identifier goes in cell 1 here, and cell 0 stays empty.
    QStringList row;
    for (int i = 0; i < 101; ++i)
        row << QString();
    row[1] = D;
    row[12] = office;
    // These cells are sent as 0 and not blank. Cell 14 is the one the refusal cases overwrite with
    // values such as 12.5 and 1e3.
    for (const int i : {14, 27, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52})
        row[i] = QStringLiteral("0");
    // A ddmmaaaa date, or empty as by default, which the service accepts.
    row[66] = date;
    return row;
}

class Oficializacion : public ::testing::Test
{
protected:
    SimFixture sim;
    // Direct access to the store of the server under test, so that a test can see what a service
    // kept without relying on another service. The fixture is new for each test, and the store
    // with it.
    OficStore &store() { return OficStore::of(sim.server()); }
};

TEST_F(Oficializacion, KeepsWhatItAccepts)
{
    // The DVD block has a header and an end but no rows, which is a valid message.
    Grid ok = envia(sim, "so_ddt_c",
                   {header("DDT"), ddt("001", "18032024"), {Fin}, header("TRC"), trc("1"),
                    trc("2"), {Fin}, header("DVD"), {Fin}});
    EXPECT_EQ(ok, (Grid{{"OK"}}));
    EXPECT_EQ(store().filas(D, "TRC"), (QList<QStringList>{trc("1"), trc("2")}));
    // DVD is not listed: a block without rows is accepted but leaves nothing to list.
    EXPECT_EQ(store().bloques(D), (QStringList{"DDT/0000", "TRC/0000"}));
    // A block received again replaces its rows; a table the message leaves out keeps them.
    envia(sim, "so_ddt_c", {header("DDT"), ddt(), {Fin}, header("TRC"), trc("3"), {Fin}});
    EXPECT_EQ(store().filas(D, "TRC"), QList<QStringList>{trc("3")});
    // Another service that also carries the header must leave alone the TRC rows that so_ddt_c
    // brought.
    envia(sim, "so_bul_c", {header("DDT"), ddt(), {Fin}});
    EXPECT_EQ(store().filas(D, "TRC"), QList<QStringList>{trc("3")});
}

// Each malformed message is refused with the block and row at fault, and nothing is kept.
TEST_F(Oficializacion, RefusesMalformedBlocks)
{
    // Eight digits in the right form but no such day, so the check has to know the calendar and
    // not just the pattern.
    QStringList badDate = ddt("001", "31022024");
    QStringList shortRow = trc("1");
    shortRow.removeLast();
    // Two decimals where the cell needs exactly four; 0.2500 would have the right form.
    QStringList badDecimal = {D, "901", "0.25", "V"};
    // Cell 14 is the sequence number, a whole number on the wire.
    const auto conSecuencia = [](const char *secuencia) {
        // Starts from a valid row and changes one cell, so that a refusal can only be due to that
        // cell.
        QStringList row = ddt();
        row[14] = QString::fromLatin1(secuencia);
        return row;
    };
    // Rows are counted from 0 over the whole message, headers and end rows included. In "cells per
    // row" the DDT block takes rows 0 to 2, the TRC header is row 3 and the short row is 4. Faults
    // of a block as a whole are reported at its header, and a missing end at the row where it
    // should have been. An empty data row counts as no record.
    struct
    {
        const char *caso;
        const char *service;
        Grid request;
        const char *message;
    } cases[] = {
        {"short header", "so_ddt_c", {{D, Zel, "DDT"}, {Fin}},
         "Bloque DDT, fila 0: se esperaba una fila de cabecera de 5 celdas"},
        {"table of another service", "so_bul_c", {header("TRC"), {Fin}},
         "Bloque TRC, fila 0: la tabla no viaja en el servicio so_bul_c"},
        {"no declaration", "so_ddt_c", {header("CIB", "0000", ""), {Fin}},
         "Bloque CIB, fila 0: falta el identificador de la declaración"},
        {"item number", "so_ddt_c", {header("DVD", "1"), {Fin}},
         "Bloque DVD, fila 0: el número de ítem \"1\" no tiene 4 cifras"},
        {"cells per row", "so_ddt_c", {header("DDT"), ddt(), {Fin}, header("TRC"), shortRow, {Fin}},
         "Bloque TRC, fila 4: se esperaban 5 celdas y llegaron 4"},
        {"date", "so_ddt_c", {header("DDT"), badDate, {Fin}},
         "Bloque DDT, fila 1: la celda 66 (\"31022024\") no es una fecha ddmmaaaa"},
        {"whole number with decimals", "so_ddt_c", {header("DDT"), conSecuencia("12.5"), {Fin}},
         "Bloque DDT, fila 1: la celda 14 (\"12.5\") no es un número entero"},
        {"whole number with a decimal comma", "so_ddt_c",
         {header("DDT"), conSecuencia("12,0"), {Fin}},
         "Bloque DDT, fila 1: la celda 14 (\"12,0\") no es un número entero"},
        {"whole number with an exponent", "so_ddt_c", {header("DDT"), conSecuencia("1e3"), {Fin}},
         "Bloque DDT, fila 1: la celda 14 (\"1e3\") no es un número entero"},
        {"decimal", "so_ddt_c", {header("CIB"), {Fin}, header("DIB"), badDecimal, {Fin}},
         "Bloque DIB, fila 3: la celda 2 (\"0.25\") no es un número con 4 decimales"},
        {"end row", "so_ddt_c", {header("DDT"), ddt()},
         "Bloque DDT, fila 2: falta la fila de fin de bloque"},
        {"office", "so_ddt_c", {header("DDT"), ddt("999"), {Fin}},
         "Bloque DDT, fila 1: la aduana 999 no existe"},
        {"item without its declaration", "so_art_c", {header("DCN", "0001"), dcn(), {Fin}},
         "Bloque DCN, fila 0: la declaración 24001IC04000101@ no fue recibida"},
        {"installation without its blanks", "so_ddt_c",
         {{D, "ZEL-1", "DDT", "0000", "u"}, ddt(), {Fin}},
         "Bloque DDT, fila 0: la instalación \"ZEL-1\" no va tras cinco blancos"},
        // A declaration's table under an item would be kept apart from the declaration.
        {"declaration's block under an item", "so_ddt_c",
         {header("DDT"), ddt(), {Fin}, header("DVD", "0001"), {Fin}},
         "Bloque DVD, fila 3: el servicio so_ddt_c lleva bloques de la declaración, con el número "
         "de ítem 0000 y no \"0001\""},
        // An item's block under "0000" would replace the declaration's own rows.
        {"item's block under the declaration", "so_art_c", {header("DCN"), dcn(), {Fin}},
         "Bloque DCN, fila 0: el servicio so_art_c lleva bloques de un ítem, no de la "
         "declaración (0000)"},
        {"blocks of a second item", "so_art_c",
         {header("MMC", "0001"), {Fin}, header("DCM", "0002"), {Fin}},
         "Bloque DCM, fila 2: el bloque es del ítem 0002 y el mensaje del ítem 0001"},
        // The item message opens with the item's own block.
        {"item detail without its item", "so_art_c",
         {header("SRG", "0001"), {D, "0001", "ADV"}, {Fin}},
         "Bloque SRG, fila 0: un mensaje del servicio so_art_c no empieza con este bloque"},
        {"header after another block", "so_bul_c",
         {header("DVD"), {Fin}, header("DDT"), ddt(), {Fin}},
         "Bloque DVD, fila 0: un mensaje del servicio so_bul_c no empieza con este bloque"},
        {"blocks out of order", "so_bul_c",
         {header("DDT"), ddt(), {Fin}, header("BUL"), {Fin}, header("DVD"), {Fin}},
         "Bloque DVD, fila 5: el bloque no va tras el bloque BUL en el servicio so_bul_c"},
        {"a block twice", "so_ddt_c",
         {header("DDT"), ddt(), {Fin}, header("TRC"), {Fin}, header("TRC"), {Fin}},
         "Bloque TRC, fila 5: el bloque no va tras el bloque TRC en el servicio so_ddt_c"},
        {"deletion", "so_delart", {{D, Zel, "0001"}}, "Fila 0: se esperaba una sola fila de 4 celdas"},
        {"deletion item", "so_delart", {{D, Zel, "1", "u"}},
         "Fila 0: el número de ítem \"1\" no tiene 4 cifras"},
        {"deletion of the declaration's rows", "so_delart", {{D, Zel, "0000", "u"}},
         "Fila 0: el ítem 0000 es la declaración y no se borra"},
        {"deletion without the installation's blanks", "so_delart", {{D, "ZEL-1", "0001", "u"}},
         "Fila 0: la instalación \"ZEL-1\" no va tras cinco blancos"},
        {"header without its record", "so_ddt_c", {header("DDT"), {}, {Fin}, header("TRC"), {Fin}},
         "Bloque DDT, fila 0: falta el registro de cabecera de la declaración 24001IC04000101@"},
        {"item without its record", "so_art_c", {header("ART", "0001"), {}, {Fin}},
         "Bloque ART, fila 0: falta el registro del ítem 0001 de la declaración "
         "24001IC04000101@"},
        {"blocks of a second declaration", "so_ddt_c",
         {header("DDT"), ddt(), {Fin}, header("TRC", "0000", Otra), trc("1"), {Fin}},
         "Bloque TRC, fila 3: el bloque es de la declaración 24001IC04000102@ y el mensaje de la "
         "declaración 24001IC04000101@"},
    };
    for (const auto &c : cases) {
        const Grid reply = envia(sim, QString::fromUtf8(c.service), c.request);
        // The whole reply is compared, so the text, the block and the row must all match, and the
        // refusal must be a single row.
        EXPECT_EQ(reply, (Grid{{"ERR", QString::fromUtf8(c.message)}})) << c.caso;
    }
    // Several of the messages carry a valid DDT block before the faulty one, so an empty store
    // shows that a message is kept whole or not at all. The cases share one server: had one of
    // them left D behind, the case that expects it not to have been received would answer
    // differently.
    EXPECT_TRUE(store().bloques(D).isEmpty());
    EXPECT_TRUE(store().bloques(Otra).isEmpty());
}

// The gross-income message (CIB and DIB) of a declaration it holds: the codes of the condition
// and the Convenio, jurisdictions in force (901, 902 adhered, 903, 904 not, 905 expired) and
// coefficients that add up to 1. A refused message leaves what was kept before.
TEST_F(Oficializacion, ChecksTheGrossIncomeDataAgainstItsJurisdictions)
{
    // Builds a message with one CIB row and any number of DIB rows. Without DIB rows the block
    // still travels, as a header and an end.
    const auto ingBrutos = [](const QStringList &cib, const QList<QStringList> &dib) {
        Grid g{header("CIB"), cib, {Fin}, header("DIB")};
        // Appending a list to a list adds its rows one by one.
        g.append(dib);
        g.append({Fin});
        return g;
    };
    const QStringList cib{D, "S", "S", "901-123456-3"};
    // The data is valid in itself (one jurisdiction in force with coefficient 1.0000), so the
    // refusal is due just to the declaration's absence; the same kind of message passes once the
    // header below is received.
    EXPECT_EQ(envia(sim, "so_ddt_c", ingBrutos(cib, {{D, "901", "1.0000", ""}})),
              (Grid{{"ERR", "Bloque CIB, fila 0: la declaración 24001IC04000101@ no fue recibida"}}));
    ASSERT_EQ(envia(sim, "so_ddt_c", {header("DDT"), ddt(), {Fin}}), (Grid{{"OK"}}));
    // 0.5000 + 0.5000 = 1, with one adhered jurisdiction and one that is not. This is the state
    // that the refusals below must leave untouched.
    const QList<QStringList> buena{{D, "901", "0.5000", "S"}, {D, "903", "0.5000", "S"}};
    ASSERT_EQ(envia(sim, "so_ddt_c", ingBrutos(cib, buena)), (Grid{{"OK"}}));
    EXPECT_EQ(store().filas(D, "DIB"), buena);
    // Here the row is counted inside its block, unlike in the checks of form: the DIB header is
    // row 3 of the message, yet the first jurisdiction is reported as fila 1. The sum is reported
    // at the last row: 3 x 0.3333 = 0.9999, which is refused because no rounding margin is
    // allowed.
    const struct
    {
        const char *caso;
        QStringList cib;
        QList<QStringList> dib;
        const char *message;
    } cases[] = {
        {"condition", {D, "X", "S", ""}, {}, "Bloque CIB, fila 1: la condición \"X\" no es S, N ni E"},
        {"Convenio", {D, "E", "Q", ""}, {},
         "Bloque CIB, fila 1: la inscripción en el convenio \"Q\" no es S ni N"},
        {"expired jurisdiction", cib, {{D, "905", "1.0000", ""}},
         "Bloque DIB, fila 1: la jurisdicción 905 no existe o no está vigente"},
        {"unknown jurisdiction", cib, {{D, "999", "1.0000", ""}},
         "Bloque DIB, fila 1: la jurisdicción 999 no existe o no está vigente"},
        {"coefficient above 1", cib, {{D, "901", "1.5000", ""}},
         "Bloque DIB, fila 1: el coeficiente 1.5000 no está entre 0 y 1"},
        {"sum", cib, {{D, "901", "0.3333", ""}, {D, "902", "0.3333", ""}, {D, "904", "0.3333", ""}},
         "Bloque DIB, fila 3: los coeficientes suman 0.9999 y deben sumar 1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(envia(sim, "so_ddt_c", ingBrutos(c.cib, c.dib)),
                  (Grid{{"ERR", QString::fromUtf8(c.message)}}))
            << c.caso;
    // None of the refused messages replaced the rows, not even those whose CIB block was valid.
    EXPECT_EQ(store().filas(D, "DIB"), buena);
    // Exempt and not registered: no distribution, which empties the one kept.
    ASSERT_EQ(envia(sim, "so_ddt_c", ingBrutos({D, "E", "", ""}, {})), (Grid{{"OK"}}));
    // The DIB block arrived without rows, and replacing the old rows with none clears them;
    // leaving the block out would have kept them.
    EXPECT_TRUE(store().filas(D, "DIB").isEmpty());
    EXPECT_EQ(store().filas(D, "CIB"), (QList<QStringList>{{D, "E", "", ""}}));
}

// Deleting removes what was received; an item (or a whole declaration) never received is
// already absent, so its deletion succeeds and changes nothing: the broker can always remove
// an item that was only stored locally.
TEST_F(Oficializacion, DeletesAnItemOnceAndAcceptsDeletingOneNeverReceived)
{
    EXPECT_EQ(envia(sim, "so_delart", {{D, Zel, "0001", "u"}}), (Grid{{"OK"}}))
        << "declaration never received";
    ASSERT_EQ(envia(sim, "so_ddt_c", {header("DDT"), ddt(), {Fin}}), (Grid{{"OK"}}));
    ASSERT_EQ(envia(sim, "so_art_c", {header("DCN", "0001"), dcn(), {Fin}}), (Grid{{"OK"}}));
    // The declaration exists but this item does not, and the answer is still OK.
    EXPECT_EQ(envia(sim, "so_delart", {{D, Zel, "0002", "u"}}), (Grid{{"OK"}}));
    // Both blocks are still there after deleting the other item. DDT was received first, yet DCN
    // comes first in the list: the order is by table name, not by arrival.
    EXPECT_EQ(store().bloques(D), (QStringList{"DCN/0001", "DDT/0000"}));
    EXPECT_EQ(envia(sim, "so_delart", {{D, Zel, "0001", "u"}}), (Grid{{"OK"}}));
    // Deleting the item removes its blocks and leaves the declaration's own, kept under 0000.
    EXPECT_EQ(store().bloques(D), QStringList{"DDT/0000"});
    EXPECT_EQ(envia(sim, "so_delart", {{D, Zel, "0001", "u"}}), (Grid{{"OK"}})) << "twice";
    EXPECT_EQ(store().bloques(D), QStringList{"DDT/0000"});
}

// A post-shipment filing sends the permit's PAC/ROM lines under its official number before its
// header: a declaration the central system holds registered takes them, one it never received
// still needs its header first.
TEST_F(Oficializacion, TakesTheCertificationOfARegisteredDeclarationBeforeItsHeader)
{
    // The block headers carry the official number while the data rows carry the identifier ending
    // in @, so the two differ within one message. MMC goes before DCM, and both are of item 0002,
    // since a message may not mix items.
    const auto certificacion = [](const QString &numero) {
        const QString iddt = QStringLiteral("23001EC01900702@");
        return Grid{header("MMC", "0002", numero), {iddt, "0002", "CCPACAP", "1.0000", "1"},
                    {Fin}, header("DCM", "0002", numero),
                    {iddt, "0002", "22400000122", "3", "203", "1", "07", "60.00"}, {Fin}};
    };
    const struct
    {
        const char *caso, *numero;
        bool acepta;
    } casos[] = {
        {"a shipped permit", "23001EC01000702R", true},
        {"a number it never registered", "23001EC01000799Z", false},
    };
    for (const auto &c : casos) {
        const QString numero = QString::fromLatin1(c.numero);
        const Grid r = envia(sim, "so_art_c", certificacion(numero));
        if (c.acepta) {
            EXPECT_EQ(r, (Grid{{"OK"}})) << c.caso;
            // The rows are kept under the number in the header, not under the identifier in the
            // rows. value gives empty defaults, so a missing block fails the comparison instead of
            // stopping the program.
            EXPECT_EQ(store().filas(numero, "DCM", "0002").value(0).value(7), "60.00") << c.caso;
        } else {
            EXPECT_EQ(r.value(0).value(0), "ERR") << c.caso;
            EXPECT_TRUE(r.value(0).value(1).contains("no fue recibida")) << c.caso;
            // The refusal must not create an entry for the unknown number.
            EXPECT_TRUE(store().bloques(numero).isEmpty()) << c.caso;
        }
    }
}

// The executable keeps what it received in a file, across restarts.
TEST_F(Oficializacion, FileStoreSurvivesReopening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("recibidas.sqlite");
    // The server's own store is moved to the file before the message is sent, so that what the
    // service keeps is written there.
    store().open(path);
    envia(sim, "so_ddt_c", {header("DDT"), ddt(), {Fin}});
    OficStore::Registro r;
    r.numero = QStringLiteral("24001IC04000009K");
    r.iddt = D;
    r.canal = QStringLiteral("R");
    r.items = 2;
    // Registered directly in the store, so the file has to keep two kinds of data: the blocks
    // received and the official registrations.
    store().registra(r);
    // A second store on the same path stands for the restarted program: it shares no memory with
    // the first, so what it finds must come from the file.
    OficStore other;
    other.open(path);
    EXPECT_EQ(other.filas(D, "DDT").value(0).value(1), D);
    const auto kept = other.registro(r.numero);
    // Fatal on purpose, since the lines below dereference the result.
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->iddt, D);
    EXPECT_EQ(kept->canal, "R");
    EXPECT_EQ(kept->items, 2);
    // D is the iddt of the record just found, so it exists in the file but must not work as a key.
    EXPECT_FALSE(other.registro(D)) << "looked up by official number only";
    EXPECT_EQ(other.registros().size(), 1);
}

} // namespace
