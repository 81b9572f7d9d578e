/*
 * Builds the world the general budget form runs in (database rows, globals, a simulated central
 * system and the control object) and drives the form through real mouse clicks. SetUp() stores one
 * declaration whose amounts make the header concepts easy to work out; a test then calls abre(),
 * which shows the form and runs the test's steps inside its modal loop, and often
 * confirmaDocumentos() from within those steps. TearDown() undoes the globals and forms in an
 * order that matters, since the forms outlive a single test unless unloaded.
 */
#include "PresupGralFixture.h"

#include "CAraCall.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "TecleaCampo.h"
#include "TextosCortados.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "frmPresupGral.h"
#include "frmPresupLQA.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

void PresupGralFixture::SetUp()
{
    DbTest::SetUp();
    // A skip or fatal failure in the base only ends the base's SetUp(); without this check the
    // lines below would go on without a usable database.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_sim = std::make_unique<SimFixture>();
    m_vorn = std::make_unique<Vorn>(tempPath(QStringLiteral("orlek.ini")));
    // ZelInfo gets a bare pointer while m_vorn keeps ownership, so TearDown() has to take it back
    // before the fixture is destroyed.
    ZelInfo::setControl(m_vorn.get());
    Constantes::gMainHost = QStringLiteral("NODOT");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gIstaActual = QStringLiteral("IC04");
    Constantes::gImpExp = QStringLiteral("I");
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("I");
    Constantes::gIddtActual = Id;
    Constantes::gMarcasOk = true;
    Constantes::gFechaFutura.clear();
    Inicio::gCuit = QStringLiteral("20314567898");
    // The declaration arrived on 01/02/2004, well before this date, which is what makes the
    // arrival late and brings in concept 090.
    db().setOperDate(QStringLiteral("15/03/2004"));
    // Needs the simulator, the database and gMainHost, so it comes after all three are set.
    m_sim->routeServices(db(), Constantes::gMainHost);

    for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
             {15, "El servicio no devolvió datos."},
             {30, "Cotizaciones"},
             {232, "Debe ingresar al menos un certificado de inspección."},
             {2100, "Consulta al sistema central"},
             {2200, "Debe indicar la presencia de todos los documentos a presentar."}})
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                     {numero, QString::fromUtf8(texto)});
    // Columns are the table, the option number, the code and the description. The option is kept
    // as text so that all four fit one array, and it is turned into a number when stored.
    const char *const codigos[][4] = {
        {"DEVLIQ", "1", "PES", "Pesos"},    {"DEVLOC", "1", "PES", "Pesos"},
        {"DEVDOL", "1", "DOL", "Dólares"},  {"TIPCMA", "1", "DOL", "Dólares"},
        {"POSDOL", "1", "N", ""},           {"TABON", "1", "S", "Si"},
        {"TABON", "2", "N", "No"},          {"TIPTAX", "0", "P", "A pagar"},
        {"TIPTAX", "1", "G", "A garantizar"}, {"STADDT", "1", "V", "Válido"},
        {"STADDT", "2", "I", "Inválido"},   {"IMPEXP", "0", "I", ""},
        {"IMPEXP", "1", "E", ""},           {"ESN", "1", "NS", ""},
        {"ESN", "2", "SU", ""},             {"CODTAX", "1", "010", "Derecho de importación"},
        {"CODTAX", "2", "011", "Tasa de estadística"}, {"CODTAX", "3", "031", "Tasa sobre el flete"},
        {"CODTAX", "4", "090", "Multa por arribo tardío"}, {"MOTGAR", "1", "03", "Flete"},
        {"CODDOC", "1", "FAC", "Factura"},  {"CODDOC", "2", "ITIT", "Título"},
        {"DOCMOM", "1", "1", "Antes del despacho"},
    };
    for (const auto &c : codigos)
        ptr(c[0], QString::fromLatin1(c[1]).toInt(), c[2], c[3]);
    const Value desde(QDate(2000, 1, 1)), hasta(QDate(3999, 1, 1));
    db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTASUSTRS, CSTASUSPEN, "
                                "CSTAFAC, CSTATIT) VALUES ('IC04', ?, ?, 'NS', 'NS', 'N', 'N')"),
                 {desde, hasta});
    // velna-sim's descriptions of its header concept 011 and of the document BL.
    db().Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, CDOCMOM, LDOCDESC) "
                                "VALUES ('BL', ?, ?, '1', 'Conocimiento de embarque')"),
                 {desde, hasta});
    db().Execute(QStringLiteral("INSERT INTO TAX (CTAX, DTAXEFF, DTAXFIN, LTAXABR) VALUES "
                                "('011', ?, ?, 'Tasa estadística')"),
                 {desde, hasta});
    // The declaration starts in state 'I', so a later 'V' can only come from the budget being
    // accepted. The FOB of 1000 is the base for concept 090: 1 % gives 10.
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTIMPEXP, MDDTFOB, "
                                "MDDTFLE, MDDTASS, CDDTDEVFOB, CDDTDEVFLE, DDDTARVTRN, CDDTBUR, "
                                "NDDTSEQ, NDDTIMMIOE, CDDTSTUDEV) VALUES (?, ?, 'IC04', 'I', 1000, "
                                "100, 50, 'DOL', 'PES', ?, '001', '000011', '30701234568', 'I')"),
                 {Id, Id, Value(QDate(2004, 2, 1))});
    db().Execute(QStringLiteral("INSERT INTO TPR (IDDT, CTPRIGCO) VALUES (?, 'N')"), {Id});
    // The three bases add up to 1000, which gives concept 011 its 0.5 %, that is 5.
    for (const auto &[nart, base] :
         {std::pair{"0001", 600}, std::pair{"0002", 300}, std::pair{"0003", 100}})
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, MARTBASIMP, CARTETA, "
                                    "CARTSTUDEV) VALUES (?, ?, ?, ?, 'V', 'V')"),
                     {Id, QString::fromLatin1(nart), QString::fromLatin1(nart), base});
    // Only the rows of type P count towards concept 031: 200 + 100 = 300, and 10 % of it is 30.
    // Including the 50 to guarantee would give 35.
    for (const auto &[nart, tax, tipo, monto, motivo] :
         {std::tuple{"0001", "010", "P", 200, ""}, std::tuple{"0002", "010", "P", 100, ""},
          std::tuple{"0003", "030", "G", 50, "01"}})
        db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, "
                                    "CLQAMOTGAR) VALUES (?, ?, ?, ?, ?, ?)"),
                     {Id, QString::fromLatin1(nart), QString::fromLatin1(tax),
                      QString::fromLatin1(tipo), monto, QString::fromLatin1(motivo)});
}

// Runs even when SetUp() stopped early, so it has to cope with no form loaded and no simulator
// made.
void PresupGralFixture::TearDown()
{
    // Cargado() is asked, not Carga(), so that no form is loaded just to be unloaded. The object
    // that gAraCall points to is detached before the form goes.
    if (frmPresupGral *f = frmPresupGral::Cargado())
        if (f->gAraCall)
            f->gAraCall->AraObj = nullptr;
    frmPresupGral::Descarga();
    frmPresupLQA::Descarga();
    // The forms are unloaded first, while the control object and the simulator they worked with
    // still exist.
    ZelInfo::setControl(nullptr);
    m_sim.reset();
    Constantes::gIddtActual.clear();
    DbTest::TearDown();
}

// Codes are read as Latin-1 and descriptions as UTF-8, so accents belong in the description only.
void PresupGralFixture::ptr(const char *tipo, int opcion, const char *codigo,
                            const char *descripcion)
{
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES (?, ?, ?, ?)"),
                 {QString::fromLatin1(tipo), opcion, QString::fromLatin1(codigo),
                  QString::fromUtf8(descripcion)});
}

// The rows stay and only their amounts go to 0, so the items' concepts still appear as lines of
// the budget.
void PresupGralFixture::sinMontos()
{
    db().Execute(QStringLiteral("UPDATE LQA SET MLQA = 0 WHERE ILIQ = ?"), {Id});
    db().Execute(QStringLiteral("UPDATE DDT SET MDDTFOB = 0 WHERE IDDT = ?"), {Id});
}

// InitPrgn() does not return until the form closes, so the steps have to be armed beforehand and
// run from inside its modal loop.
void PresupGralFixture::abre(bool arancel, const std::function<void(frmPresupGral &)> &act)
{
    frmPresupGral &f = frmPresupGral::Carga();
    f.gModo = 0;
    f.gArancel = arancel;
    bool visto = false;
    {
        WhenModal cuando([&](QWidget *w) {
            // Set before the check of the window, so that a wrong window is reported as such and
            // not as a form that was never shown.
            visto = true;
            ASSERT_EQ(w, &f);
            act(f);
            // A step that failed leaves the form up: it is closed so that the run goes on.
            if (f.isVisible())
                QMetaObject::invokeMethod(&f, "reject", Qt::QueuedConnection);
        });
        // The inner block ends the watcher's life right after the form closes, before the flag is
        // read.
        f.InitPrgn(nullptr);
    }
    EXPECT_TRUE(visto) << "the form was never shown";
}

// Meant to be called from the steps given to abre(), with the form already on screen. The watcher
// comes before the click because that click opens the second window and returns only when it is
// closed.
void PresupGralFixture::confirmaDocumentos(frmPresupGral &f)
{
    bool visto = false;
    {
        WhenModal cuando([&](QWidget *w) {
            auto *d = qobject_cast<frmPresupLQA *>(w);
            ASSERT_TRUE(d);
            visto = true;
            ASSERT_EQ(d->lstDVD->topLevelItemCount(), 1);
            // The concepts' and documents' descriptions and every caption show whole.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d->window()));
            const QStringList cortados = TextosCortados::de(d);
            EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
            QTreeWidgetItem *tit = d->lstDVD->topLevelItem(0);
            d->lstDVD->setCurrentItem(tit);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d->window()));
            // visualItemRect() is in the coordinates of the viewport, so the clicks go there and
            // not to the list itself. The double click brings the document into the fields below,
            // which the check of lblDvdDoc confirms.
            QTest::mouseClick(d->lstDVD->viewport(), Qt::LeftButton, {}, d->lstDVD->visualItemRect(tit).center());
            QTest::mouseDClick(d->lstDVD->viewport(), Qt::LeftButton, {},
                               d->lstDVD->visualItemRect(tit).center());
            ASSERT_EQ(d->lblDvdDoc->text(), u"BL");
            tecleaCampo(d->adcPresen, QStringLiteral("S"));
            tecleaCampo(d->adcRef, QStringLiteral("T-1"));
            // The fields have to be inserted into the list before the window is accepted; Ok comes
            // second for that reason.
            QTest::mouseClick(d->cmdInsert, Qt::LeftButton);
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
            // If a check above stopped short of Ok the lambda has already returned, so this covers
            // only an Ok that was refused.
            if (d->isVisible())
                QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
        });
        QTest::mouseClick(f.BPresCar, Qt::LeftButton);
    }
    EXPECT_TRUE(visto);
}

// The identifier is put in already quoted, so a query must write %1 without quotes around it.
QStringList PresupGralFixture::filas(const QString &sql)
{
    return FilasTexto(db(), sql.arg(QLatin1Char('\'') + Id + QLatin1Char('\'')));
}
