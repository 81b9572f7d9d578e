/*
 * Drives the dialogs for declaration models and for turning an IC05 declaration into an IC04 one,
 * using key presses, and judges the outcome by the database rows and the messages recorded. Each
 * fixture seeds its rows first. A test then registers a WhenModal callback, opens the form with a
 * call that returns once the callback has closed it, and compares snapshots built by filasDe and
 * contenido. The open declaration's identifier, the operation date and the scripted dialogs are
 * shared state set in SetUp. Answers to confirmation questions have to be queued before the form
 * opens.
 */
#include "FDdtModelo.h"
#include "frmIC05aIC04.h"

#include "DbTest.h"
#include "Entrel.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "Globals.h"
#include "ScriptedDialogs.h"
#include "TecleaCampo.h"
#include "TextoLegible.h"
#include "WhenModal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Sixteen characters: year 24, office 001, subregime IC04, number 000123 and a closing sign. The
// tests on refused names depend on this layout.
const QString Declaracion = QStringLiteral("24001IC04000123@");

// An access key pressed; the button clicks once it has shown itself pressed.
void pulsaAcceso(QWidget *form, Qt::Key letra, QPushButton *boton)
{
    QTest::keyClick(form, letra, Qt::AltModifier);
    // The wait is bounded at 200 rounds of 5 ms, about one second, so a button that stays down
    // cannot hang the test. Events are processed meanwhile, which lets the click take effect
    // before the caller looks at the form.
    for (int i = 0; i < 200 && boton->isDown(); ++i)
        QTest::qWait(5);
}

// The rows of a query, cells joined by "|", in the query's order.
QStringList filasDe(CDataBase &db, const QString &sql, const QList<Value> &params = {})
{
    Recordset rs;
    QStringList filas;
    // A query that fails gives the same empty list as one that finds no rows.
    if (!db.GetRs(sql, params, rs))
        return filas;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList celdas;
        for (int c = 0; c < rs.fieldCount(); ++c)
            celdas << UtilFnc::LeeCampoTexto(rs.value(c));
        filas << celdas.join(u'|');
    }
    return filas;
}

// A declaration under preparation with what a model keeps (items, sub-items, complementary
// data, advantages, gross income) and what it does not (documents, third parties).
void creaDeclaracion(CDataBase &db, const QString &id, const QString &ista)
{
    // The same id goes into IDDT, IDDTEXT, IDVD and ICPL, so the child rows below can be found
    // through whichever key their table uses. The three status columns start as 'V' and CDDTZELID
    // as 'PC-1', values the tests later expect to see changed or emptied.
    db.Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTAGR, CDDTBUR, ISTA, CDDTZELID, "
                              "CDDTSTUDEV, CDDTSTUBUL, CDDTSTUSGG, NDDTIMMIOE, LDDTNOMFOD, IDVD, "
                              "ICPL) VALUES (?, ?, '20314567898', '001', ?, 'PC-1', 'V', 'V', 'V', "
                              "'30701234568', 'VENDEDOR SA', ?, ?)"),
               {id, id, ista, id, id});
    // Two items, so that a copy or move that handles just the first one shows up. Each carries the
    // id in four key columns: IDDT, IDVD, ISRG and IBNF.
    for (const char *nart : {"0001", "0002"})
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, IDVD, ISRG, IBNF, CARTETA, "
                                  "CARTSTUDEV, IESPNCE) VALUES (?, ?, ?, ?, ?, 'V', 'V', "
                                  "'4501.10.00.000A')"),
                   {id, QString::fromLatin1(nart), id, id, id});
    // Both sub-items hang from item 0001; item 0002 has none.
    db.Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT) VALUES (?, '0001', '0001'), "
                              "(?, '0001', '0002')"),
               {id, id});
    db.Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL) VALUES (?, '0001', 'ZZ')"), {id});
    db.Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, '0002', 'V1')"), {id});
    db.Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBEXENTO) VALUES (?, 'N')"), {id});
    db.Execute(QStringLiteral("INSERT INTO DIB (IDDT, CDIBJURIS, QDIBCOEFIC) VALUES (?, '901', 1)"),
               {id});
    db.Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC) VALUES (?, "
                              "'0001', 'FACT', 'F-1')"),
               {id});
    db.Execute(QStringLiteral("INSERT INTO TRC (IDDT, CTRCTIPDOC, CTRCNUMDOC) VALUES (?, '80', "
                              "'30701234568')"),
               {id});
}

// What a declaration or a model holds, table by table, its identifier left out.
QStringList contenido(CDataBase &db, const QString &id, bool modelo)
{
    // The same queries serve both sides, so the snapshot of a model can be compared directly with
    // that of the declaration it came from.
    const QString sufijo = modelo ? QStringLiteral("_MOD") : QString();
    QStringList t;
    // The header row has to stay first: SaveGenerateAndDeleteAModel edits element 0 to clear the
    // lock cell.
    t << filasDe(db, QStringLiteral("SELECT CDDTAGR, CDDTBUR, ISTA, CDDTZELID, NDDTIMMIOE FROM DDT%1 "
                                    "WHERE IDDT = ?").arg(sufijo), {id});
    // Filtering on three keys at once makes an item vanish from the snapshot if one of them still
    // points to another declaration, so a half-changed row fails the comparison.
    t << filasDe(db, QStringLiteral("SELECT NART, IESPNCE, CARTETA FROM ART%1 WHERE IDDT = ? AND "
                                    "IDVD = ? AND ISRG = ? ORDER BY NART").arg(sufijo),
                 {id, id, id});
    t << filasDe(db, QStringLiteral("SELECT NART, ISBT FROM SBT%1 WHERE IDDT = ? ORDER BY ISBT")
                         .arg(sufijo), {id});
    t << filasDe(db, QStringLiteral("SELECT CCPL FROM CPL%1 WHERE ICPL = ?").arg(sufijo), {id});
    t << filasDe(db, QStringLiteral("SELECT CSRG FROM SRG%1 WHERE ISRG = ?").arg(sufijo), {id});
    // CIB and DIB take no suffix: a model's rows sit in the same tables as those of declarations,
    // told apart by IDDT alone. A model named like a declaration would therefore share its rows,
    // which is why such names are refused.
    t << filasDe(db, QStringLiteral("SELECT CCIBEXENTO FROM CIB WHERE IDDT = ?"), {id});
    t << filasDe(db, QStringLiteral("SELECT CDIBJURIS FROM DIB WHERE IDDT = ?"), {id});
    return t;
}

// Fixture with one open declaration, Declaracion, and recorded dialogs. Its helpers guarda and
// eligeModelo run a whole form from opening to closing, so a test reads just the messages and rows
// left behind.
class ModelosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The year of this date matches the 24 with which the generated identifier is expected to
        // start.
        db().setOperDate(QStringLiteral("20/03/2024"));
        // The same number that creaDeclaracion writes to CDDTAGR.
        Inicio::gCuit = QStringLiteral("20314567898");
        // The text for error 6002 is read from this table; the test on a duplicate name expects it
        // as "6002 - Ya existe...".
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (6002, 'Ya existe "
                                    "un modelo de declaración con ese nombre.')"));
        creaDeclaracion(db(), Declaracion, QStringLiteral("IC04"));
        // Saving a model copies the declaration named by this global, so it must match the row
        // just inserted.
        Constantes::gIddtActual = Declaracion;
        m_dialogs = ScriptedDialogs::install();
    }

    // Texts recorded since the last clear(), in the order shown. Titles and icons are left out; a
    // test that needs them reads m_dialogs itself.
    QStringList mensajes() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.text;
        return textos;
    }

    // Saves the open declaration as a model under `nombre`, typed as a broker does, or pasted.
    void guarda(const QString &nombre, bool pegado = false)
    {
        FDdtModelo modelos;
        // The callback has to be registered before Init, because Init does not return until the
        // name form has closed.
        WhenModal nombrar([&](QWidget *w) {
            auto *f = qobject_cast<FrmIngMod *>(w);
            ASSERT_TRUE(f);
            if (pegado)
                pegaCampo(f->adcName, nombre);
            else
                tecleaCampo(f->adcName, nombre);
            if (f->isVisible())
                pulsaAcceso(f, Qt::Key_O, f->cmdOK);
            // A refused name leaves the form open. Escape closes it so that Init can return, which
            // lets the same helper serve accepted and refused names.
            if (f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        modelos.Init(1, nullptr);
    }

    // The models list in `modo` with the model `nombre` taken with Enter.
    void eligeModelo(qint16 modo, const QString &nombre)
    {
        // Mode 0 generates a declaration from the model and mode 2 deletes the model. Both ask for
        // confirmation, so the caller queues the answer beforehand.
        FDdtModelo modelos;
        WhenModal lista([&](QWidget *w) {
            auto *f = qobject_cast<FDdtModelo *>(w);
            ASSERT_TRUE(f);
            const QList<QTreeWidgetItem *> filas =
                f->LVDdt->findItems(nombre, Qt::MatchExactly);
            // Checked before first(), which needs a non-empty list; it also proves that the model
            // is listed once.
            ASSERT_EQ(filas.size(), 1);
            f->LVDdt->setCurrentItem(filas.first());
            QTest::keyClick(f->LVDdt, Qt::Key_Return);
            // Closes the list if taking the model has left it open, so that Init returns.
            if (f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        modelos.Init(modo, nullptr);
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs;
};
ZEL_DB_TEST_SUITE(ModelosTest);

// A model saved, a declaration generated from it, the model deleted.
TEST_P(ModelosTest, SaveGenerateAndDeleteAModel)
{
    guarda(QStringLiteral("importacion base"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Declaración Modelo Generada")});
    const QString modelo = QStringLiteral("IMPORTACION BASE");
    QStringList esperado = contenido(db(), Declaracion, false);
    // Element 0 goes from "20314567898|001|IC04|PC-1|30701234568" to
    // "20314567898|001|IC04||30701234568". The cell stays, but empty.
    esperado[0].replace(QStringLiteral("PC-1"), QString()); // the lock is not copied
    EXPECT_EQ(contenido(db(), modelo, true), esperado);
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDTEXT FROM DDT_MOD")), QStringList{modelo});

    m_dialogs->clear();
    // Queued before the list opens, since the question appears while Init is still running.
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    eligeModelo(0, modelo);
    ASSERT_EQ(mensajes().size(), 2) << mensajes().join(u'|').toStdString();
    // The first message is the confirmation and the second announces the result, with the new
    // identifier after its first colon. Hence the ASSERT on two messages before indexing.
    const QString nuevo = mensajes()[1].section(u':', 1).trimmed();
    EXPECT_TRUE(nuevo.startsWith(u"24001IC04") && nuevo.endsWith(u'@')) << nuevo.toStdString();
    EXPECT_NE(nuevo, Declaracion);
    EXPECT_EQ(contenido(db(), nuevo, false), esperado);
    // The source had 'V' in these three status columns; the generated declaration starts them at
    // 'I'. IDDTEXT equals the new IDDT.
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDTEXT, CDDTSTUDEV, CDDTSTUBUL, CDDTSTUSGG FROM "
                                           "DDT WHERE IDDT = ?"),
                      {nuevo}),
              QStringList{nuevo + QStringLiteral("|I|I|I")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM DVD WHERE IDVD = ?"), {nuevo}),
              QStringList{QStringLiteral("0")})
        << "documents are no part of a model";

    m_dialogs->clear();
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    eligeModelo(2, modelo);
    // value(1) gives an empty string when there is no second message, so the comparison fails
    // instead of reading past the end.
    EXPECT_EQ(mensajes().value(1), QStringLiteral("Se ha Borrado el Modelo de Declaración: ") + modelo);
    for (const char *tabla : {"DDT_MOD", "ART_MOD", "SBT_MOD", "CPL_MOD", "SRG_MOD"})
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))),
                  QStringList{QStringLiteral("0")})
            << tabla;
    // Counted by identifier, unlike the _MOD tables above, because CIB still holds the rows of the
    // two declarations.
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM CIB WHERE IDDT = ?"), {modelo}),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(contenido(db(), nuevo, false), esperado) << "the generated declaration stays";
}

// A name pasted takes what typing it would take: no tab, line break or other control
// character, capitals, 16 characters at most; so it is stored.
TEST_P(ModelosTest, APastedNameIsStoredAsTypingWouldStoreIt)
{
    // Control characters are dropped, not turned into blanks: "modelo\r\nuno" becomes MODELOUNO.
    // The last case is cut after 16 characters, "nombre muy largo", before it is put in capitals.
    const struct
    {
        QString pegado, guardado;
    } casos[] = {
        {QStringLiteral("imp\tbase"), QStringLiteral("IMPBASE")},
        {QStringLiteral("modelo\r\nuno"), QStringLiteral("MODELOUNO")},
        {QStringLiteral("linea\nsola\n"), QStringLiteral("LINEASOLA")},
        {QStringLiteral("c\u0001tr\u001bl\u007f"), QStringLiteral("CTRL")},
        {QStringLiteral("nombre muy largo para un modelo"), QStringLiteral("NOMBRE MUY LARGO")},
    };
    QStringList guardados;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pegado.toStdString());
        m_dialogs->clear();
        guarda(c.pegado, true);
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Declaración Modelo Generada")});
        guardados << c.guardado;
    }
    // Models pile up from case to case, so the final check covers the whole table. The expected
    // names start with different letters, so sorting here and ORDER BY in the database agree
    // whatever the collation.
    guardados.sort();
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDTEXT FROM DDT_MOD ORDER BY IDDTEXT")),
              guardados);
}

// A name that is a declaration's identifier (the open one's, or another's, which the refusal
// names), that has the form every declaration's identifier has (so that no declaration made
// later can take it), or that is an existing model's, is refused and nothing is stored; names
// of other forms are taken.
TEST_P(ModelosTest, NamesThatWouldShareRowsAreRefused)
{
    creaDeclaracion(db(), QStringLiteral("24001IC04000124@"), QStringLiteral("IC04"));
    // A registered declaration: its IDDT and its official number differ.
    creaDeclaracion(db(), QStringLiteral("23001EC01900702@"), QStringLiteral("EC01"));
    db().Execute(QStringLiteral("UPDATE DDT SET IDDTEXT = '23001EC01000702R' WHERE IDDT = "
                                "'23001EC01900702@'"));
    // Gives the duplicate-name case a model to collide with, and is the one model counted before
    // the loop starts.
    guarda(QStringLiteral("BASE"));
    const QString invalida = QStringLiteral("Descripción Inválida, ");
    const QString forma = invalida + QStringLiteral("no puede tener la forma de un identificador "
                                                    "de Declaración (año, aduana, subrégimen y "
                                                    "número de 16 caracteres)");
    // An identifier already in use also has the 16-character form, yet its case expects the
    // message that names the declaration. The message about the form is for identifiers nobody
    // holds yet. The three accepted cases each break the form in one place: length, year or
    // counter.
    const struct
    {
        const char *por;
        QString nombre;
        QString mensaje; // empty: taken
    } casos[] = {
        {"the open declaration", Declaracion,
         invalida + QStringLiteral("debe ser distinta al identificador de la Declaración Activa")},
        {"another declaration", QStringLiteral("24001IC04000124@"),
         invalida + QStringLiteral("debe ser distinta al identificador de la Declaración "
                                   "24001IC04000124@")},
        {"a registered declaration's IDDT names its official number",
         QStringLiteral("23001EC01900702@"),
         invalida + QStringLiteral("debe ser distinta al identificador de la Declaración "
                                   "23001EC01000702R")},
        {"a registered declaration's official number", QStringLiteral("23001EC01000702R"),
         invalida + QStringLiteral("debe ser distinta al identificador de la Declaración "
                                   "23001EC01000702R")},
        {"a provisional number not given yet", QStringLiteral("24001IC04000125@"), forma},
        {"an official number of another office", QStringLiteral("26073ZF01999999A"), forma},
        {"typed in lower case", QStringLiteral("25001ec01000001x"), forma},
        {"an existing model", QStringLiteral("BASE"),
         QStringLiteral("6002 - Ya existe un modelo de declaración con ese nombre.")},
        {"15 characters", QStringLiteral("24001IC04000125"), QString()},
        {"a year that is no number", QStringLiteral("X4001IC04000126@"), QString()},
        {"a counter that is no number", QStringLiteral("24001IC0400012A@"), QString()},
    };
    // Starts at 1 for BASE and grows with each accepted name, ending at 4. Checking the count
    // after each case shows which name was wrongly stored or lost.
    int modelos = 1;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.por);
        m_dialogs->clear();
        guarda(c.nombre);
        if (c.mensaje.isEmpty()) {
            ++modelos;
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Declaración Modelo Generada")});
        } else {
            // Looks for the message among those shown, so others may accompany it.
            EXPECT_TRUE(mensajes().contains(c.mensaje)) << mensajes().join(u'|').toStdString();
        }
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM DDT_MOD")),
                  QStringList{QString::number(modelos)});
    }
}

// Ok with no name, or only blanks, is refused with the message of every mandatory field; the
// name form stays open with the focus on the name, and nothing is stored.
TEST_P(ModelosTest, AnEmptyNameIsRefused)
{
    for (const QString &nombre : {QString(), QStringLiteral("   ")}) {
        // The trace shows the length, 0 or 3, because the blanks themselves would be unreadable in
        // a failure report.
        SCOPED_TRACE(nombre.size());
        m_dialogs->clear();
        // Both flags start false, so the checks after Init also fail if the callback never gets to
        // them.
        bool abierta = false;
        bool enElNombre = false;
        FDdtModelo modelos;
        // guarda cannot be used here: the state of the form has to be read between the press of OK
        // and the Escape that closes it.
        WhenModal nombrar([&](QWidget *w) {
            auto *f = qobject_cast<FrmIngMod *>(w);
            ASSERT_TRUE(f);
            tecleaCampo(f->adcName, nombre);
            pulsaAcceso(f, Qt::Key_O, f->cmdOK);
            abierta = f->isVisible();
            enElNombre = f->adcName->lineEdit()->hasFocus();
            if (f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        modelos.Init(1, nullptr);
        EXPECT_TRUE(abierta);
        EXPECT_TRUE(enElNombre);
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Campo Obligatorio, debe informarlo")});
        for (const char *tabla : {"DDT_MOD", "ART_MOD", "SBT_MOD", "CPL_MOD", "SRG_MOD"})
            EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))),
                      QStringList{QStringLiteral("0")})
                << tabla;
        // Counts the whole table, so a row stored under an empty or blank name would make it 2.
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM CIB")),
                  QStringList{QStringLiteral("1")})
            << "the declaration's own gross-income row only";
    }
}

// The models list says what it is for, generating (621) or deleting (622), above the column
// 623; a model that cannot be stored ends with 628 under the application's title.
TEST_P(ModelosTest, TheModelsWindowsCaptionsAndAFailedSave)
{
    // Captions are compared to the letter, including the trailing space of the first and the
    // double space in the second. No model has been saved yet, so the list must open even when
    // empty.
    const struct
    {
        qint16 modo;
        const char *titulo;
    } casos[] = {{0, "Generar Declaración detallada "}, {2, "Borrar  Modelo Declaración detallada"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modo);
        QString titulo, columna;
        FDdtModelo modelos;
        WhenModal lista([&](QWidget *w) {
            auto *f = qobject_cast<FDdtModelo *>(w);
            ASSERT_TRUE(f);
            // Captions are read while the window is open and checked once Init has returned.
            titulo = f->windowTitle();
            columna = f->LVDdt->headerItem()->text(0);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        modelos.Init(c.modo, nullptr);
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(columna, QStringLiteral("Identificador DDT Modelo"));
    }

    // Makes the insert of the model's header fail inside the database. PostgreSQL needs a function
    // behind the trigger, while the other branch can raise the error in the trigger's own body.
    if (isPostgres()) {
        db().Execute(QStringLiteral("CREATE FUNCTION zel_falla() RETURNS trigger AS $$ BEGIN "
                                    "RAISE EXCEPTION 'no se guarda'; END $$ LANGUAGE plpgsql"));
        db().Execute(QStringLiteral("CREATE TRIGGER zel_no_guarda BEFORE INSERT ON DDT_MOD FOR "
                                    "EACH ROW EXECUTE FUNCTION zel_falla()"));
    } else {
        db().Execute(QStringLiteral("CREATE TRIGGER zel_no_guarda BEFORE INSERT ON DDT_MOD BEGIN "
                                    "SELECT RAISE(ABORT, 'no se guarda'); END"));
    }
    m_dialogs->clear();
    guarda(QStringLiteral("BASE"));
    // last() needs a non-empty list, so a save that shows no message must stop the test here.
    ASSERT_FALSE(m_dialogs->messages().isEmpty());
    // The last message is the one judged; others may come before it.
    const Dialogs::MessageBox ultima = m_dialogs->messages().last();
    EXPECT_EQ(ultima.text, QStringLiteral("Error al Generar Declaración detallada Modelo"));
    EXPECT_EQ(ultima.title, QStringLiteral("ZUR"));
    EXPECT_EQ(ultima.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM DDT_MOD")),
              QStringList{QStringLiteral("0")});
}

// A delete statement that fails leaves the whole model in place.
TEST_P(ModelosTest, AFailedDeletionLeavesTheModelWhole)
{
    guarda(QStringLiteral("BASE"));
    const QStringList antes = contenido(db(), QStringLiteral("BASE"), true);
    // The trigger fires per deleted row, and the model has a DIB row because creaDeclaracion seeds
    // one that is copied with it. Rows of the model deleted before that point have to come back,
    // or the snapshot below differs.
    if (isPostgres()) {
        db().Execute(QStringLiteral("CREATE FUNCTION zel_falla() RETURNS trigger AS $$ BEGIN "
                                    "RAISE EXCEPTION 'no se borra'; END $$ LANGUAGE plpgsql"));
        db().Execute(QStringLiteral("CREATE TRIGGER zel_no_borra BEFORE DELETE ON DIB FOR EACH ROW "
                                    "EXECUTE FUNCTION zel_falla()"));
    } else {
        db().Execute(QStringLiteral("CREATE TRIGGER zel_no_borra BEFORE DELETE ON DIB BEGIN "
                                    "SELECT RAISE(ABORT, 'no se borra'); END"));
    }
    m_dialogs->clear();
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    eligeModelo(2, QStringLiteral("BASE"));
    EXPECT_TRUE(mensajes().contains(QStringLiteral("Error al intentar eliminar la Declaración")))
        << mensajes().join(u'|').toStdString();
    EXPECT_EQ(contenido(db(), QStringLiteral("BASE"), true), antes);
}

// Adds an IC05 declaration to the base fixture, with a MRK row, a package and the tables the
// conversion consults. The IC04 declaration from ModelosTest stays in the database beside it.
class PasajeIC05Test : public ModelosTest
{
protected:
    void SetUp() override
    {
        ModelosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        creaDeclaracion(db(), Viejo, QStringLiteral("IC05"));
        db().Execute(QStringLiteral("INSERT INTO MRK (IDDT, NART, KRGLID, MARCA) VALUES (?, "
                                    "'0001', 'R1', 'DOCEX')"),
                     {Viejo});
        db().Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG) VALUES (?, '1')"), {Viejo});
        // Valid from 1995 to 3999, so the type is in force on the operation date set below. 'N' is
        // the case where packages move with the declaration; PackagesGoWhenTheOldTypeSaysSo
        // changes it to 'S'.
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTACANDSO) VALUES "
                                    "('IC05', ?, ?, 'N')"),
                     {Value(QDate(1995, 1, 1)), Value(QDate(3999, 1, 1))});
        // Cleared first so that the two rows inserted next are the only ones of type TABON.
        db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'TABON'"));
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('TABON', 1, "
                                    "'S'), ('TABON', 2, 'N')"));
        // Has to follow ModelosTest::SetUp, which sets a date in 2024.
        db().setOperDate(QStringLiteral("30/12/3000"));
    }

    // The declaration chosen with the keyboard and accepted.
    void pasa()
    {
        frmIC05aIC04 pasaje;
        WhenModal lista([&](QWidget *w) {
            auto *f = qobject_cast<frmIC05aIC04 *>(w);
            ASSERT_TRUE(f);
            // Two declarations exist but one row is expected: the IC04 one must not be offered.
            ASSERT_EQ(f->lstDeclaraciones->topLevelItemCount(), 1);
            f->lstDeclaraciones->setFocus();
            QCoreApplication::processEvents();
            // Focus alone leaves the row current but unselected. This key press selects it;
            // without it Aceptar refuses, as NothingMovesUntilTheBrokerChoosesARow shows.
            QTest::keyClick(f->lstDeclaraciones, Qt::Key_Down);
            pulsaAcceso(f, Qt::Key_A, f->cmdAceptar);
            // Accepting leaves the form open, so Salir is pressed for InitForm to return.
            pulsaAcceso(f, Qt::Key_S, f->cmdSalir);
        });
        pasaje.InitForm();
    }

    // Old and new identifier differ in the subregime alone: 24 001 IC05 000777 @ becomes 24 001
    // IC04 000777 @. Office, number and closing sign are kept.
    const QString Viejo = QStringLiteral("24001IC05000777@");
    const QString Nuevo = QStringLiteral("24001IC04000777@");
};
ZEL_DB_TEST_SUITE(PasajeIC05Test);

TEST_P(PasajeIC05Test, ReKeysTheDeclarationAndWhatHangsFromIt)
{
    pasa();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La transacción se ha realizado con éxito.") +
                                      Nuevo});
    // Besides the new key, the header must carry the parts of the identifier in their own columns:
    // 000777 in NDDTSEQ and @ in CDDTLTECLE. The status goes from the seeded 'V' back to 'I'.
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDTEXT, ISTA, CDDTTYPDEC, NDDTSEQ, CDDTLTECLE, "
                                           "CDDTSTUDEV FROM DDT WHERE IDDT = ?"),
                      {Nuevo}),
              QStringList{Nuevo + QStringLiteral("|IC04|IC04|000777|@|I")});
    // Asking for the new identifier in four key columns finds an item only if each of them was
    // changed. CARTETA was seeded as 'V' and must come back as 'I'.
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NART, CARTETA FROM ART WHERE IDDT = ? AND IDVD = "
                                           "? AND ISRG = ? AND IBNF = ? ORDER BY NART"),
                      {Nuevo, Nuevo, Nuevo, Nuevo}),
              (QStringList{"0001|I", "0002|I"}));
    // Each table is paired with the column that ties it to the declaration. Nothing may remain
    // under the old key and something must exist under the new one; "not 0" is used because SBT
    // holds two rows and the others one.
    for (const auto &[tabla, columna] :
         {std::pair{"SBT", "IDDT"}, std::pair{"TRC", "IDDT"}, std::pair{"DVD", "IDVD"},
          std::pair{"SRG", "ISRG"}, std::pair{"CPL", "ICPL"}, std::pair{"BUL", "IDDT"}}) {
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(QLatin1String(tabla), QLatin1String(columna)),
                          {Viejo}),
                  QStringList{QStringLiteral("0")})
            << tabla;
        EXPECT_NE(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(QLatin1String(tabla), QLatin1String(columna)),
                          {Nuevo}),
                  QStringList{QStringLiteral("0")})
            << tabla;
    }
    // The MRK row is deleted by the conversion, not moved to the new identifier.
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM MRK")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM CIB WHERE IDDT = ?"), {Viejo}),
              QStringList{QStringLiteral("1")})
        << "gross income stays under the old identifier";
}

// Under an old destination type whose packages go with a cancelled declaration (CSTACANDSO the
// yes code) the packages are deleted, not moved.
TEST_P(PasajeIC05Test, PackagesGoWhenTheOldTypeSaysSo)
{
    db().Execute(QStringLiteral("UPDATE STA SET CSTACANDSO = 'S' WHERE ISTA = 'IC05'"));
    pasa();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La transacción se ha realizado con éxito.") +
                                      Nuevo});
    // Counts the whole table, so it rules out packages under the old identifier as well as the new
    // one.
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM BUL")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDT = ?"), {Nuevo}),
              QStringList{QStringLiteral("1")});
}

// The list takes the focus with its first row current but not selected: Aceptar then has no
// declaration to move, whatever the outline shows.
TEST_P(PasajeIC05Test, NothingMovesUntilTheBrokerChoosesARow)
{
    const QStringList antes = contenido(db(), Viejo, false);
    // Repeats the steps of pasa without the Down key, so the row has the focus but is not
    // selected.
    frmIC05aIC04 pasaje;
    WhenModal lista([&](QWidget *w) {
        auto *f = qobject_cast<frmIC05aIC04 *>(w);
        ASSERT_TRUE(f);
        f->lstDeclaraciones->setFocus();
        QCoreApplication::processEvents();
        pulsaAcceso(f, Qt::Key_A, f->cmdAceptar);
        pulsaAcceso(f, Qt::Key_S, f->cmdSalir);
    });
    pasaje.InitForm();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Debe seleccionar una Declaración.")});
    EXPECT_EQ(contenido(db(), Viejo, false), antes);
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDT = ?"), {Nuevo}),
              QStringList{QStringLiteral("0")});
}

// A statement that fails, or a new identifier another declaration has, moves nothing.
TEST_P(PasajeIC05Test, AFailureOrATakenIdentifierMovesNothing)
{
    // contenido does not read BUL or MRK, which the conversion moves or deletes, so they are added
    // here. BUL is read with its key and without a filter, so a package that moved would show.
    const auto todo = [this] {
        QStringList t = contenido(db(), Viejo, false);
        t << filasDe(db(), QStringLiteral("SELECT IDDT, NBULLIG FROM BUL ORDER BY IDDT"));
        t << filasDe(db(), QStringLiteral("SELECT IDDT, MARCA FROM MRK"));
        return t;
    };
    const QStringList antes = todo();
    // Occupies the target identifier. The snapshot reads the old declaration's rows, so this extra
    // header does not alter it.
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, ISTA) VALUES (?, ?, 'IC04')"),
                 {Nuevo, Nuevo});
    pasa();
    ASSERT_FALSE(mensajes().isEmpty());
    EXPECT_TRUE(mensajes()[0].startsWith(u"ERROR, No se ha podido realizar la transacción."));
    EXPECT_EQ(todo(), antes);

    // Frees the identifier so that the second attempt can fail only because of the trigger.
    db().Execute(QStringLiteral("DELETE FROM DDT WHERE IDDT = ?"), {Nuevo});
    // The failure comes when the CPL row is re-keyed. Changes made before that point must be
    // undone, or the snapshot taken at the start no longer matches.
    if (isPostgres()) {
        db().Execute(QStringLiteral("CREATE FUNCTION zel_falla() RETURNS trigger AS $$ BEGIN "
                                    "RAISE EXCEPTION 'no se mueve'; END $$ LANGUAGE plpgsql"));
        db().Execute(QStringLiteral("CREATE TRIGGER zel_no_mueve BEFORE UPDATE ON CPL FOR EACH ROW "
                                    "EXECUTE FUNCTION zel_falla()"));
    } else {
        db().Execute(QStringLiteral("CREATE TRIGGER zel_no_mueve BEFORE UPDATE ON CPL BEGIN "
                                    "SELECT RAISE(ABORT, 'no se mueve'); END"));
    }
    // Without this, mensajes()[0] would still be the error of the first attempt.
    m_dialogs->clear();
    pasa();
    ASSERT_FALSE(mensajes().isEmpty());
    EXPECT_TRUE(mensajes()[0].startsWith(u"ERROR, No se ha podido realizar la transacción."));
    EXPECT_EQ(todo(), antes);
}

} // namespace
