// The cancellation rules of an item on the item form, one table of cases per group of rules,
// against a velna-sim of the test's own (sd_canc, sd_cansal, sd_dbk).
#include "BatchFncValidaCancelaciones.h"
#include "CatalogoIdentificadores.h"
#include "Recordset.h"
#include "ValidaCancelacionesFixture.h"

#include <QApplication>
#include <QLineEdit>

#include <functional>

namespace {

// One case: data set up, lines listed, and what the check answers and shows (every box's text,
// in order).
struct Caso
{
    const char *nombre;
    // Receives the fixture itself, so a case can change the database, the form and the certificate
    // alike. A case written with {} leaves it empty.
    std::function<void(ValidaCancelacionesTest &)> prepara;
    QList<FilaCancelacion> filas;
    bool pasa;
    // Compared exactly, so an empty list also demands that no box was shown, and trailing spaces
    // in a message count.
    QStringList textos;
    // These two defaults come last so that a case can leave them out. Initialisation is
    // positional: a case that changes tipo has to spell out dbk first, as the one for item type D
    // does with "N", "D".
    QString dbk = QStringLiteral("N");
    QString tipo = QStringLiteral("G");
};

// Adds a table runner to the fixture. A group of rules that needs only the item form lists its
// cases and calls corre; tests that inspect requests, row cells, focus or titles drive the fixture
// directly.
class ValidaCancelacionesReglasTest : public ValidaCancelacionesTest
{
public:
    // Each case is prepared, filled with its lines, checked once and undone. The expectations are
    // EXPECT and not ASSERT, so a failing case still reaches its rollback and the remaining cases
    // run from a clean state.
    void corre(const QList<Caso> &casos)
    {
        for (const Caso &caso : casos) {
            SCOPED_TRACE(caso.nombre);
            // Each case from a clean state: the savepoint-free way is a transaction rolled back.
            db().BeginTrans();
            // The certificate and the two form lists live in memory, where the rollback cannot
            // reach them, so they are reset by hand. This must come before prepara, which may fill
            // the certificate or add rows to LVVen.
            m_ctc = CCtc();
            form().lstCancel->clear();
            form().LVVen->clear();
            // Calling an empty std::function throws std::bad_function_call, hence the test.
            if (caso.prepara)
                caso.prepara(*this);
            for (const FilaCancelacion &f : caso.filas)
                agrega(f);
            EXPECT_EQ(valida(caso.dbk, caso.tipo), caso.pasa);
            // Read before the rollback and apart from the answer, because a check can fail without
            // any box, as the quantity "diez" does in the Lines table.
            EXPECT_EQ(textos(), caso.textos);
            db().RollBackTrans();
        }
    }
};
ZEL_DB_TEST_SUITE(ValidaCancelacionesReglasTest);

// A line that differs from the default one only in declaration and quantity. The default row
// counts as verified and passes on its own, so what a case gets refused for comes from the fields
// it changes.
FilaCancelacion conCantidad(const QString &declaracion, const QString &cantidad)
{
    FilaCancelacion f;
    f.declaracion = declaracion;
    f.cantidad = cantidad;
    return f;
}

// Turns subregime IC04 into an exit. It takes the fixture by reference so that it serves both as a
// case's prepara and as a direct call with *this.
const auto salida = [](ValidaCancelacionesTest &t) {
    t.exec(QStringLiteral("UPDATE STA SET CSTASAL = 'S' WHERE ISTA = 'IC04'"));
};

// The gates, the empty list and the certificate's identity.
TEST_P(ValidaCancelacionesReglasTest, GatesEmptyListAndCertificate)
{
    if (IsSkipped())
        return;
    // Wrong in two ways, a quantity that is not a number and no weighting factor. Either one makes
    // the check fail once the line is read, so a pass with this line shows that the rule let the
    // item through before its lines were looked at.
    FilaCancelacion sinNumero = conCantidad(LineaItr1, QStringLiteral("abc"));
    sinNumero.factor.clear();
    // Only the requirement is set. The certificate stays the blank one that corre assigned, which
    // is what makes it missing.
    const auto requiereCtc = [](ValidaCancelacionesTest &t) {
        t.exec(QStringLiteral("UPDATE STA SET CSTARCTC = 'S', CSTAQITEMC = 'Q2' "
                              "WHERE ISTA = 'IC04'"));
    };
    corre({
        {"neither suspensive nor cancellable: even a bad line passes unread",
         [](ValidaCancelacionesTest &t) {
             // Both columns are cleared because one of them is enough to keep the item under
             // control: the quantity cases further down clear only CSTASUSPEN and still get
             // message 6006.
             t.exec(QStringLiteral("UPDATE STA SET CSTASUSPEN = NULL, CSTASUSTRS = NULL "
                                   "WHERE ISTA = 'IC04'"));
         },
         {sinNumero}, true, {}},
        {"item type D takes no part in cancellations", {}, {sinNumero}, true, {}, "N", "D"},
        {"item type G whose STR row says N takes no part",
         [](ValidaCancelacionesTest &t) {
             // The item type is the default G, which the other cases show taking part, so the N in
             // this row is what takes it out. The dates are bound as values, which avoids
             // depending on a text format.
             t.db().Execute(QStringLiteral("INSERT INTO STR (ISTA, CSTRTYPART, CSTRCANDDT, "
                                           "DSTREFF, DSTRFIN) VALUES ('IC04', 'G', 'N', ?, ?)"),
                            {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
         },
         {sinNumero}, true, {}},
        {"a suspensive item with no lines must cancel", {}, {}, false, {"6005 - Mensaje 6005"}},
        {"unless its subregime is free of the control (SINCTRL)",
         [](ValidaCancelacionesTest &t) { t.ptr("SINCTRL", 1, "IC04"); }, {}, true, {}},
        {"or it is a drawback subregime", {}, {}, true, {}, "S"},
        {"or an exempt subregime's item carries NOCANCDIT",
         [](ValidaCancelacionesTest &t) {
             // The exemption needs both halves, the STAEXC pointer and the NOCANCDIT row. The next
             // case repeats the row without the pointer and gets 6005.
             t.ptr("STAEXC", 1, "IC04");
             // Building the item with the list as parent inserts it and hands it over, so the
             // clear at the start of the next case deletes it.
             new QTreeWidgetItem(t.form().LVVen, {QStringLiteral("NOCANCDIT")});
         },
         {}, true, {}},
        {"NOCANCDIT counts only for an exempt subregime",
         [](ValidaCancelacionesTest &t) {
             new QTreeWidgetItem(t.form().LVVen, {QStringLiteral("NOCANCDIT")});
         },
         {}, false, {"6005 - Mensaje 6005"}},
        {"a verified line of the item passes", {}, {FilaCancelacion{}}, true, {}},
        {"a certificate required and missing", requiereCtc, {FilaCancelacion{}}, false,
         {"157 - Mensaje 157"}},
        {"a certificate of another unit",
         [](ValidaCancelacionesTest &t) {
             // The certificate is filled first and one field is then spoilt, so the unit is the
             // only thing that can cause message 158.
             t.certificado();
             t.m_ctc.UniMed = QStringLiteral("01");
         },
         {FilaCancelacion{}}, false, {"158 - Mensaje 158"}},
        {"a certificate of another position",
         [](ValidaCancelacionesTest &t) {
             // Same method for the position: 8471.30.13 instead of the item's 8471.30.12, with the
             // unit left matching.
             t.certificado();
             t.m_ctc.PosNCM = QStringLiteral("8471.30.13");
         },
         {FilaCancelacion{}}, false, {"158 - Mensaje 158"}},
    });
}

// The post-shipment forms must list their cancellations whatever SINCTRL says.
TEST_P(ValidaCancelacionesReglasTest, PostShipmentFormIsNotFreedBySinCtrl)
{
    if (IsSkipped())
        return;
    // One pointer serves both halves of the test: the post-shipment form is refused in spite of
    // it, while the item form with its empty list passes because of it.
    ptr("SINCTRL", 1, "IC04");
    // A bare QWidget stands for the form. It has no members of its own to offer, so the check has
    // to recognise the form and its list by their object names; renaming either one here changes
    // what is tested.
    QWidget post;
    post.setObjectName(QStringLiteral("FPostItem"));
    auto *lista = new QTreeWidget(&post);
    lista->setObjectName(QStringLiteral("lstCancel"));
    EXPECT_FALSE(BatchFnc::ValidaCancelaciones(post, QStringLiteral("15/05/2025"),
                                               QStringLiteral("8471.30.12.000B"),
                                               QStringLiteral("07"), Decimal(10), true,
                                               QStringLiteral("N"), m_ctc, QStringLiteral("G")));
    EXPECT_EQ(textos(), (QStringList{"6005 - Mensaje 6005"}));
    EXPECT_TRUE(valida()); // the item form's own
}

// On the post-shipment item form an exempt subregime's item is freed from listing what it
// cancels by the NOCANCDIT advantage stored for that item, and by no other item's.
TEST_P(ValidaCancelacionesReglasTest, PostShipmentItemFreedByItsStoredNoCancDit)
{
    if (IsSkipped())
        return;
    const QString iddt = QStringLiteral("25001IC04000123K");
    // The item judged is 0002 of this permit in all the cases. Only the first has both the exempt
    // subregime and a row for 0002; each of the others lacks one of the two and must give 6005.
    const struct
    {
        const char *nombre;
        bool exenta;
        const char *nartSrg; // item whose SRG row holds NOCANCDIT; null: none
        bool pasa;
    } casos[] = {
        {"exempt subregime, the item's own advantage", true, "0002", true},
        {"exempt subregime, another item's advantage", true, "0003", false},
        {"exempt subregime, no advantage", true, nullptr, false},
        {"advantage of a subregime that is not exempt", false, "0002", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case has its own transaction, otherwise the STAEXC pointer or the SRG row of an
        // earlier case would free the later ones.
        db().BeginTrans();
        if (c.exenta)
            ptr("STAEXC", 1, "IC04");
        if (c.nartSrg)
            exec(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES ('%1', '%2', "
                                "'NOCANCDIT')")
                     .arg(iddt, QString::fromLatin1(c.nartSrg)));
        // Built anew in each turn; the list and the quantity box are its children and are deleted
        // with it.
        QWidget post;
        post.setObjectName(QStringLiteral("FPostItem"));
        auto *lista = new QTreeWidget(&post);
        lista->setObjectName(QStringLiteral("lstCancel"));
        auto *cantidad = new Entrel(&post);
        cantidad->setObjectName(QStringLiteral("AcQartuntdcl"));
        cantidad->setValue(Value(Decimal(10)));
        // The check is called directly here and the rollback does not touch the recorded boxes, so
        // those of the previous case are dropped by hand.
        m_dialogs->clear();
        // The last argument identifies the permit and the item whose stored advantages are looked
        // up. The pointer to the permit's lines is null because the list is empty and there is no
        // line to add a quantity to.
        EXPECT_EQ(BatchFnc::ValidaCancelaciones(
                      post, QStringLiteral("15/05/2025"), QStringLiteral("8471.30.12.000B"),
                      QStringLiteral("07"), Decimal(10), true, QStringLiteral("N"), m_ctc,
                      QStringLiteral("G"), {nullptr, iddt, QStringLiteral("0002")}),
                  c.pasa);
        EXPECT_EQ(textos(), c.pasa ? QStringList() : QStringList{"6005 - Mensaje 6005"});
        db().RollBackTrans();
    }
}

// On the post-shipment item form a line is judged with what the permit itself cancelled on it,
// read from the permit's lines: a line taken off and typed back carries none of its own
// (column 17 is 0), yet may take the central balance (100) plus the permit's 10.
TEST_P(ValidaCancelacionesReglasTest, PostShipmentLineCountsThePermitsOwnQuantity)
{
    if (IsSkipped())
        return;
    const QString permiso = QStringLiteral("23001EC01900702@");
    // The permit's item 0002 already holds 10 units of item 1, subitem 1 of that declaration. This
    // row is what lifts the limit from 100 to 110.
    exec(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, "
                        "QDCNAPU) VALUES ('23001EC01900702@', '0002', '24001IC04000101S', '0001', "
                        "'0001', 10)"));
    // Read once for the three cases and passed by address, so it has to outlive the calls. It
    // holds whatever DCN contains, without filtering by permit or item; the third case shows that
    // the check does the selection.
    Recordset lineas;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM DCN"), {}, lineas));
    QWidget post;
    post.setObjectName(QStringLiteral("FPostItem"));
    auto *lista = new QTreeWidget(&post);
    lista->setObjectName(QStringLiteral("lstCancel"));
    auto *cantidad = new Entrel(&post);
    cantidad->setObjectName(QStringLiteral("AcQartuntdcl"));
    // The limit for item 0002 is 100 + 10 = 110, so 110,000000 passes and one millionth more is
    // refused. Item 0001 has no stored line, its limit stays at 100, and 100,000001 is already too
    // much.
    const struct
    {
        const char *nombre;
        const char *linea;
        const char *nart;
        bool pasa;
        QStringList textos;
    } casos[] = {
        {"the permit's quantity on top of the balance", "110,000000", "0002", true, {}},
        {"one more than both", "110,000001", "0002", false,
         {"2112 - Mensaje 2112 - " + LineaIc04 + " Item:1 Subitem:1"}},
        {"another item of the permit has none", "100,000001", "0001", false,
         {"2112 - Mensaje 2112 - " + LineaIc04 + " Item:1 Subitem:1"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        lista->clear();
        // The 21 empty cells give the row columns 0 to 20, so that the assignments by index below
        // stay in range.
        QStringList celdas(21);
        celdas[0] = LineaIc04;
        celdas[1] = QStringLiteral("0001");
        celdas[2] = QStringLiteral("0001");
        celdas[4] = QString::fromLatin1(c.linea);
        // Column 10 is the drawback mark; N keeps this an ordinary line.
        celdas[10] = QStringLiteral("N");
        celdas[17] = QStringLiteral("0,000000");
        lista->addTopLevelItem(new QTreeWidgetItem(celdas));
        m_dialogs->clear();
        EXPECT_EQ(BatchFnc::ValidaCancelaciones(
                      post, QStringLiteral("15/05/2025"), QStringLiteral("8471.30.12.000B"),
                      QStringLiteral("07"), Decimal(10), true, QStringLiteral("N"), m_ctc,
                      QStringLiteral("G"),
                      BatchFnc::CancelacionesDelPermiso{&lineas, permiso,
                                                        QString::fromLatin1(c.nart)}),
                  c.pasa);
        EXPECT_EQ(textos(), c.textos);
    }
}

// The check may be reached while a wait cursor is on. It has to be gone afterwards, or the user
// would face the message with a busy pointer.
TEST_P(ValidaCancelacionesReglasTest, MissingCertificateIsShownWithTheOrdinaryPointer)
{
    if (IsSkipped())
        return;
    exec(QStringLiteral("UPDATE STA SET CSTARCTC = 'S', CSTAQITEMC = 'Q2' WHERE ISTA = 'IC04'"));
    agrega(FilaCancelacion{});
    // Override cursors form a stack shared by the whole application. One entry is pushed here, so
    // a null overrideCursor() after the check means that exactly that entry was taken off.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EXPECT_FALSE(valida());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(ValidaCancelacionesReglasTest, EmptyListFocusesTheCancelledDeclaration)
{
    if (IsSkipped())
        return;
    FItem &f = form();
    // The focus is first put on another field, so that the final expectation cannot hold merely
    // because the declaration box had it from the start.
    f.AcQartuntdcl->SetFocus();
    EXPECT_FALSE(valida());
    EXPECT_TRUE(f.acIddtApu->lineEdit()->hasFocus());
}

// The lines themselves: weighting factor, the subregime permission, the central check of an
// unverified line, and a quantity that is not a number.
TEST_P(ValidaCancelacionesReglasTest, Lines)
{
    if (IsSkipped())
        return;
    FilaCancelacion sinFactor;
    sinFactor.factor.clear();
    // 500 is far over the central balance of 100 for this line. Tag N marks it as unverified,
    // which is what sends it to the central system; a line tagged as verified would not be asked
    // about.
    FilaCancelacion grande = conCantidad(LineaIc04, QStringLiteral("500,000000"));
    grande.etiqueta = QStringLiteral("N");
    grande.item = QStringLiteral("0001");
    // Copied from the line above, so the two differ only in quantity: 10 fits in the balance and
    // 500 does not.
    FilaCancelacion sinVerificar = grande;
    sinVerificar.cantidad = QStringLiteral("10,000000");
    corre({
        {"a line without weighting factor", {}, {sinFactor}, false,
         {QStringLiteral("Verificación de datos de las cancelaciones.Falta el campo 'Factor de "
                         "ponderación'. ")}},
        {"an agency line of a subregime the own one may not cancel", salida,
         {conCantidad(LineaIt14, QStringLiteral("10,000000"))}, false,
         {"IC04 No está habilitado a cancelar IT14"}},
        {"an agency line when sd_cansal has no server row (14)",
         [](ValidaCancelacionesTest &t) {
             // ITR1 may be cancelled on an exit while the server row exists, as the agency cases
             // of the balance table show. Without the row the answer is a refusal naming both
             // subregimes, not message 16, which is kept for a server that does not answer.
             salida(t);
             t.exec(QStringLiteral("DELETE FROM SRV"));
         },
         {conCantidad(LineaItr1, QStringLiteral("10,000000"))}, false,
         {"IC04 No está habilitado a cancelar ITR1"}},
        {"an unverified line over its balance: one box, the reason and the line", {}, {grande},
         false, {"2112 - Mensaje 2112 - " + LineaIc04 + " Item:1 Subitem:1"}},
        {"an unverified line within its balance passes; the item form keeps it unverified", {},
         {sinVerificar}, true, {}},
        {"a quantity that is not a number ends the check quietly", {},
         {conCantidad(LineaItr1, QStringLiteral("diez"))}, false, {}},
    });
}

// On an exit, unchecked lines of entries with an intervening agency go to sd_canito and its
// result is written into them.
TEST_P(ValidaCancelacionesReglasTest, UncheckedAgencyLinesAreSentAndMarked)
{
    if (IsSkipped())
        return;
    salida(*this);
    FilaCancelacion linea = conCantidad(LineaItr1, QStringLiteral("10,000000"));
    linea.etiqueta = QStringLiteral("N");
    // The row pointer is kept because the outcome is written into the row itself: its cells, font
    // and tag are read back after the check.
    QTreeWidgetItem *fila = agrega(linea);
    EXPECT_TRUE(valida());
    EXPECT_EQ(textos(), QStringList());
    const SimServer::Grid pedido = m_sim.server().lastRequest(QStringLiteral("sd_canito"));
    // One leading row and one row per line sent. ASSERT protects the index that follows.
    ASSERT_EQ(pedido.size(), 2);
    // The form's "10,000000" travels as "10.00", with a point and two decimals.
    EXPECT_EQ(pedido[1].join(u'|'), LineaItr1 + QStringLiteral("|1|1|10.00|10.00"));
    EXPECT_EQ(fila->text(3), u"8471.30.12.000B");
    EXPECT_EQ(FItemFilas::etiqueta(fila), u"S");

    // Over the line's balance of 50: the list's error, the line marked with the reason.
    form().lstCancel->clear();
    // 60 exceeds the 50 available. The line keeps tag N and so remains to be checked, while the
    // general message appears once, with the details left in the row.
    linea.cantidad = QStringLiteral("60,000000");
    fila = agrega(linea);
    EXPECT_FALSE(valida());
    EXPECT_EQ(textos(), QStringList{"Errores en las cancelaciones"});
    EXPECT_TRUE(fila->font(0).bold());
    EXPECT_EQ(fila->text(16), u"La cantidad a cancelar supera el saldo disponible (50.00)");
    EXPECT_EQ(FItemFilas::etiqueta(fila), u"N");
}

// Covers the titles. A refusal that concerns one declaration carries its number after the caption,
// while the missing factor is titled just "Error". Each check must leave a single box, so those of
// the previous check may not pile up.
TEST_P(ValidaCancelacionesReglasTest, RefusalBoxesNameTheLine)
{
    if (IsSkipped())
        return;
    salida(*this);
    agrega(conCantidad(LineaIt14, QStringLiteral("10,000000")));
    EXPECT_FALSE(valida());
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].title, caption() + QStringLiteral(" - ") + LineaIt14);
    EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Critical);
    // The permission is asked with the own subregime first and the one to be cancelled second, and
    // not with the declaration number.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_cansal")),
              (SimServer::Grid{{"IC04", "IT14"}}));

    form().lstCancel->clear();
    FilaCancelacion grande = conCantidad(LineaIc04, QStringLiteral("500,000000"));
    grande.etiqueta = QStringLiteral("N");
    // There is no rollback between the steps of this test, so the exit set by salida is undone by
    // hand before the central check is tried.
    exec(QStringLiteral("UPDATE STA SET CSTASAL = 'N' WHERE ISTA = 'IC04'"));
    agrega(grande);
    EXPECT_FALSE(valida());
    ASSERT_EQ(m_dialogs->messages().size(), 1) << textos().join(u'\n').toStdString();
    EXPECT_EQ(m_dialogs->messages()[0].title, caption() + QStringLiteral(" - ") + LineaIc04);
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_canc")),
              (SimServer::Grid{{LineaIc04, "1", "1"}}));

    form().lstCancel->clear();
    FilaCancelacion sinFactor;
    sinFactor.factor.clear();
    agrega(sinFactor);
    EXPECT_FALSE(valida());
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Error");
}

// A line the central system refuses with a text of its own: one box, that text and then the
// line it names.
TEST_P(ValidaCancelacionesReglasTest, ARefusedLineIsOneBoxWithItsReason)
{
    if (IsSkipped())
        return;
    // The control letter is calculated so that the number is well formed and the refusal can only
    // come from the declaration not being registered.
    const QString desconocida =
        QStringLiteral("24001IC04000999") + Catalogo::CalculaLetraControl(QStringLiteral("24001IC04000999"));
    // Builds the tail that names the line. The whole box reads as the server's sentence, " - ",
    // and then the declaration with its item and subitem.
    const auto linea = [](const QString &texto) {
        return texto + QStringLiteral(" Item:1 Subitem:1");
    };
    // Lines not verified yet, so that they go to the central system.
    const auto sinVerificar = [](const QString &declaracion, const char *cantidad) {
        FilaCancelacion f = conCantidad(declaracion, QString::fromLatin1(cantidad));
        f.etiqueta = QStringLiteral("N");
        return f;
    };
    corre({
        {"the central system's own text (ERR)", {}, {sinVerificar(desconocida, "10,000000")},
         false,
         {QStringLiteral("La destinación %1 no se encuentra registrada - ").arg(desconocida) +
          linea(desconocida)}},
    });
}

// Without a server there is no permission to read, and silence must not count as consent: the
// check fails and message 16 names the service in brackets.
TEST_P(ValidaCancelacionesReglasTest, SubregimePermissionWithoutAnswerIsMessage16)
{
    if (IsSkipped())
        return;
    salida(*this);
    agrega(conCantidad(LineaItr1, QStringLiteral("10,000000")));
    // Stopped only after the line is in place, and not started again, so nothing that needs the
    // server may follow in this test.
    m_sim.stop();
    EXPECT_FALSE(valida());
    EXPECT_EQ(textos(), (QStringList{"16 - Mensaje 16 [sd_cansal]"}));
}

// Drawback lines: sd_dbk's answer written into the rows, a refused line marked.
TEST_P(ValidaCancelacionesReglasTest, DrawbackRequestMarksTheRows)
{
    if (IsSkipped())
        return;
    certificado();
    FilaCancelacion aceptada;
    aceptada.etiqueta = QStringLiteral("N");
    aceptada.expte = QStringLiteral("200");
    aceptada.orden = QStringLiteral("7");
    // Copied once the drawback file and order are set, so both lines share them until the changes
    // below. The quantity of 90 is what gets this one refused.
    FilaCancelacion rechazada = aceptada;
    rechazada.item = QStringLiteral("0002");
    rechazada.cantidad = QStringLiteral("90,000000");
    rechazada.orden = QStringLiteral(" "); // as an ordinary line keeps it: order 0
    QTreeWidgetItem *primera = agrega(aceptada);
    QTreeWidgetItem *segunda = agrega(rechazada);
    EXPECT_FALSE(valida());
    EXPECT_EQ(textos(), (QStringList{"Errores en las cancelaciones"}));
    EXPECT_EQ(m_dialogs->messages()[0].title, caption());
    const SimServer::Grid pedido = m_sim.server().lastRequest(QStringLiteral("sd_dbk"));
    // One row for the item and the certificate, then one per line in list order. Both lines go in
    // a single request, yet each gets its own verdict.
    ASSERT_EQ(pedido.size(), 3);
    EXPECT_EQ(pedido[0], (QStringList{"20123456786", "8471.30.12.000B", "07", "10", "P1", "0"}));
    EXPECT_EQ(pedido[1], (QStringList{LineaIc04, "1", "1", "10.00", "200", "7", "50,00", "0.00"}));
    // Item "0002" is sent without its leading zeros.
    EXPECT_EQ(pedido[2][1], u"2");
    EXPECT_EQ(pedido[2][5], u"0");

    // Accepted: the drawback columns, the yes mark and tag.
    QStringList dbk;
    // Columns 16 and 17 are left out: 16 holds the reason of a refusal and belongs to the other
    // row's checks.
    for (int c : {10, 11, 12, 13, 14, 15, 18, 19})
        dbk.append(primera->text(c));
    EXPECT_EQ(dbk, (QStringList{"S", LineaIc04, "630", "5,00", "632", "2,00", "100,00", "150,00"}));
    EXPECT_EQ(FItemFilas::etiqueta(primera), u"S");
    EXPECT_FALSE(primera->font(0).bold());
    // Refused: bold with the reason in column 16 and as tool tip; still to be checked.
    EXPECT_TRUE(segunda->font(0).bold());
    // Only the start is compared, since the rest of the sentence carries the available balance.
    EXPECT_TRUE(segunda->text(16).startsWith(u"La cantidad a cancelar supera"));
    EXPECT_EQ(segunda->toolTip(0), segunda->text(16));
    EXPECT_EQ(FItemFilas::etiqueta(segunda), u"N");
    EXPECT_EQ(segunda->text(10), u"N");

    // Once the refused line is gone, the accepted one feeds no input (it was not verified
    // when the lines were walked): the certificate names no line.
    delete segunda;
    EXPECT_FALSE(valida());
    EXPECT_EQ(textos(), (QStringList{"Se se informa el CTC debe indicar las declaraciones que "
                                     "cancela"}));
}

// Inputs against products, the certificate's inputs, and the balance of the quantities.
TEST_P(ValidaCancelacionesReglasTest, InputsCertificateAndBalance)
{
    if (IsSkipped())
        return;
    // A line already accepted as drawback. With 10 units declared, qiim 2 and qeti 4 the allowance
    // is 10 x 2 / 4 = 5 for each pair of file and order: 3 + 2 fits, 3 + 3 = 6 does not, and 3 and
    // 3 under orders 7 and 8 are judged apart.
    const auto dbkLinea = [](const char *cantidad, const char *expte, const char *orden) {
        FilaCancelacion f = conCantidad(LineaIc04, QString::fromLatin1(cantidad));
        f.dbk = QStringLiteral("S");
        f.expte = QString::fromLatin1(expte);
        f.orden = QString::fromLatin1(orden);
        f.qeti = QStringLiteral("4,00");
        f.qiim = QStringLiteral("2,00");
        return f;
    };
    // A line that feeds input 1 of the certificate. The cases place its bounds: 6 is accepted, 9
    // is over the maximum and 4 is under the minimum. When the bounds are not compared the same 9
    // passes.
    const auto deCtc = [](const char *cantidad) {
        FilaCancelacion f = conCantidad(LineaIc04, QString::fromLatin1(cantidad));
        f.ordenCtc = QStringLiteral("1");
        return f;
    };
    // Returns a prepara that fills the certificate and sets how the subregime compares it. The
    // pointer is captured by value and refers to a string literal, so it stays valid after this
    // call returns. A null leaves the column as the fixture has it.
    const auto ctcConEcnc = [](const char *ecnc) {
        return [ecnc](ValidaCancelacionesTest &t) {
            t.certificado();
            if (ecnc)
                t.exec(QStringLiteral("UPDATE STA SET CSTAECNC = '%1' WHERE ISTA = 'IC04'")
                           .arg(QString::fromLatin1(ecnc)));
        };
    };
    // Own destination 24001IC04000101S: its lines are O, any other T.
    const auto canbi = [](bool suspension) {
        return [suspension](ValidaCancelacionesTest &t) {
            // Without a WHERE clause this reaches every DDT row, so it does not matter which of
            // them the check reads.
            t.exec(QStringLiteral("UPDATE DDT SET IDAL = '24001IC04000101S'"));
            t.exec(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNATOBJ) "
                                  "VALUES ('CANBI', 1, 'IC04', 'S'), ('ECANBI', 1, 'IC04', '')"));
            // Only the suspension mark goes. The item remains under control, but own lines are now
            // compared with the others: 5 against 5.01 is within 0.01, while 5 against 4.98 or
            // 5.02 is 0.02 apart and gives 6006.
            if (!suspension)
                t.exec(QStringLiteral("UPDATE STA SET CSTASUSPEN = NULL WHERE ISTA = 'IC04'"));
        };
    };
    // Same subregime but another number, so its lines count as those of others, not as the own
    // destination's.
    const QString otra = QStringLiteral("24001IC04000102Q");
    // The pairs sit on each side of a limit. Ordinary suspensive lines must add up to exactly 10,
    // so 9.99 and 10.01 both fail. With an own destination a gap of 0.01 is accepted and 0.011 is
    // not, in either direction. Agency lines on an exit are added together first: 4 + 6 matches
    // the 10 declared, 4 + 5 does not.
    corre({
        {"drawback group within its allowance (10 x 2 / 4)", {},
         {dbkLinea("3,000000", "E1", "7"), dbkLinea("2,000000", "E1", "7")}, true, {}},
        {"drawback group over its allowance",
         {},
         {dbkLinea("3,000000", "E1", "7"), dbkLinea("3,000000", "E1", "7")},
         false,
         {"1067 - Mensaje 1067 - Orden: 7 - Expediente: E1"}},
        {"two orders of one file are two groups", {},
         {dbkLinea("3,000000", "E1", "7"), dbkLinea("3,000000", "E1", "8")}, true, {}},
        {"a certificate no line fed", ctcConEcnc("E1"), {dbkLinea("1,000000", "E1", "7")}, false,
         {"Se se informa el CTC debe indicar las declaraciones que cancela"}},
        {"certificate inputs within their bounds", ctcConEcnc("E1"), {deCtc("6,000000")}, true,
         {}},
        {"certificate input over its maximum", ctcConEcnc("E1"), {deCtc("9,000000")}, false,
         {"161 - Mensaje 161 - CTC: CTC00000000001"}},
        {"certificate input under its minimum", ctcConEcnc("E1"), {deCtc("4,000000")}, false,
         {"160 - Mensaje 160 - CTC: CTC00000000001"}},
        {"certificate whose bounds are not compared", ctcConEcnc("E2"), {deCtc("9,000000")},
         true, {}},
        {"certificate of a subregime that compares nothing", ctcConEcnc(nullptr),
         {deCtc("9,000000")}, false, {"165 - Mensaje 165 - CTC: CTC00000000001"}},
        {"suspensive lines equal to the declared quantity", {},
         {conCantidad(LineaItr1, "4,000000"), conCantidad(LineaItr1, "6,000000")}, true, {}},
        {"suspensive lines short of it, no tolerance", {},
         {conCantidad(LineaItr1, "9,990000")}, false, {"6006 - Mensaje 6006"}},
        {"suspensive lines over it, no tolerance", {},
         {conCantidad(LineaItr1, "10,010000")}, false, {"6006 - Mensaje 6006"}},
        {"own destination 0.01 short of the declared quantity", canbi(true),
         {conCantidad(LineaIc04, "9,990000")}, true, {}},
        {"own destination 0.011 short of it", canbi(true), {conCantidad(LineaIc04, "9,989000")},
         false, {"6006 - Mensaje 6006"}},
        {"own destination 0.01 over the declared quantity", canbi(true),
         {conCantidad(LineaIc04, "10,010000")}, true, {}},
        {"own destination 0.011 over it", canbi(true), {conCantidad(LineaIc04, "10,011000")},
         false, {"6006 - Mensaje 6006"}},
        {"others over own", canbi(true),
         {conCantidad(LineaIc04, "10,000000"), conCantidad(otra, "10,011000")}, false,
         {"6006 - Mensaje 6006"}},
        {"own destination and others differ", canbi(true),
         {conCantidad(LineaIc04, "10,000000"), conCantidad(otra, "9,000000")}, false,
         {"6006 - Mensaje 6006"}},
        {"not a suspension destination: own and others within 0.01", canbi(false),
         {conCantidad(LineaIc04, "5,000000"), conCantidad(otra, "5,010000")}, true, {}},
        {"not a suspension destination: own and others apart", canbi(false),
         {conCantidad(LineaIc04, "5,000000"), conCantidad(otra, "4,980000")}, false,
         {"6006 - Mensaje 6006"}},
        {"not a suspension destination: others over own", canbi(false),
         {conCantidad(LineaIc04, "5,000000"), conCantidad(otra, "5,020000")}, false,
         {"6006 - Mensaje 6006"}},
        {"two lines of one agency add up to the declared quantity", salida,
         {conCantidad(LineaItr1, "4,000000"), conCantidad(LineaItr1, "6,000000")}, true, {}},
        {"two lines of one agency short of it", salida,
         {conCantidad(LineaItr1, "4,000000"), conCantidad(LineaItr1, "5,000000")}, false,
         {"Las cantidades declaradas no coinciden con las declaraciones de terceros "
          "organismos"}},
    });
}

// What the input lines received stays in the certificate.
TEST_P(ValidaCancelacionesReglasTest, VerifiedLinesFeedTheCertificate)
{
    if (IsSkipped())
        return;
    certificado();
    // With E2 the bounds are not compared, so the result depends on the sum alone and not on where
    // 5 falls between the minimum and the maximum.
    exec(QStringLiteral("UPDATE STA SET CSTAECNC = 'E2' WHERE ISTA = 'IC04'"));
    FilaCancelacion a;
    a.cantidad = QStringLiteral("2,500000");
    a.ordenCtc = QStringLiteral("1");
    agrega(a);
    // The same data gives a second row, and both point to input 1: 2.5 + 2.5 = 5. A check that
    // overwrote the used quantity instead of adding to it would leave 2.5.
    agrega(a);
    EXPECT_TRUE(valida());
    EXPECT_EQ(m_ctc.Insumos().Item(1)->CantUtil, Decimal(5));
}

} // namespace
