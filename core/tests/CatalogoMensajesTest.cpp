/*
 * Runs Catalogo's message functions against three rows that the fixture puts in table ERR, once
 * for each database that the suite is set up with. The texts travel from ERR through
 * ObtieneMensaje or ObtieneTextoMensaje to the caller, or through MuestraError and
 * MuestraAdvertencia to a dialog double whose recorded boxes are checked. The composing functions
 * turn a failure into an error text, while the bare text function throws. Some tests change the
 * rows or drop the connection halfway, so the order of their statements matters.
 */
#include "CatalogoMensajes.h"
#include "DbTest.h"
#include "Globals.h"
#include "ZelError.h"

#include <QSqlQuery>
#include <functional>

namespace {

class CatalogoMensajesTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                     {482, QStringLiteral("Debe ingresar el valor asegurado")});
        // A row that exists but whose text is Null: it must end in error 94 and not in the answer
        // for a missing row.
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                     {7, Value::null()});
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                     {-15, QStringLiteral("Negativo")});
    }
};
ZEL_DB_TEST_SUITE(CatalogoMensajesTest);

TEST_P(CatalogoMensajesTest, ComposesNumberTextAndSuffix)
{
    const struct
    {
        const char *name;
        int numero;
        const char *sufijo;
        const char *composed;
        // The suffix is passed in and out: it is kept when the row exists, even with a Null text,
        // and emptied when there is no row.
        const char *sufijoAfter;
        const char *bare; // what the optional out value receives; unchanged when not found
    } cases[] = {
        {"row with suffix", 482, " (DDT.MDDTASS)",
         "482 - Debe ingresar el valor asegurado (DDT.MDDTASS)", " (DDT.MDDTASS)",
         "Debe ingresar el valor asegurado"},
        {"row without suffix", 482, "", "482 - Debe ingresar el valor asegurado", "",
         "Debe ingresar el valor asegurado"},
        {"negative number", -15, "", "-15 - Negativo", "", "Negativo"},
        {"missing row empties the suffix", 999, " (X)", "No existe mensaje de error(999)", "",
         "untouched"},
        {"null text cannot be composed", 7, " (X)", "Error: 94 (Uso no válido de Null)", " (X)",
         "untouched"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString sufijo = QString::fromUtf8(c.sufijo);
        // A marker that no row holds, so a call that leaves the out value alone can be told from
        // one that writes an empty text.
        QString bare = QStringLiteral("untouched");
        EXPECT_EQ(Catalogo::ObtieneMensaje(c.numero, sufijo, &bare), QString::fromUtf8(c.composed));
        EXPECT_EQ(sufijo, QString::fromUtf8(c.sufijoAfter));
        EXPECT_EQ(bare, QString::fromUtf8(c.bare));
    }
}

TEST_P(CatalogoMensajesTest, BareText)
{
    EXPECT_EQ(Catalogo::ObtieneTextoMensaje(482), u"Debe ingresar el valor asegurado");
    EXPECT_EQ(Catalogo::ObtieneTextoMensaje(999), u"No existe mensaje de error(999)");
    // Failures reach the caller here.
    EXPECT_THROW(Catalogo::ObtieneTextoMensaje(7), ZelError);
    // The text of 482 has already been read above, so this also shows that a kept text is not
    // handed out once the connection is closed.
    db().Disconnect();
    EXPECT_THROW(Catalogo::ObtieneTextoMensaje(482), ZelError);
}

TEST_P(CatalogoMensajesTest, ErrorAndWarningBoxes)
{
    QString sufijo = QStringLiteral(" (DDT.MDDTASS)");
    Catalogo::MuestraError(482, sufijo);
    EXPECT_EQ(sufijo, u" (DDT.MDDTASS)");
    Catalogo::MuestraAdvertencia(482);
    // Number 999 has no row, so the box shows the not-found text without the suffix, and the
    // caller's variable is emptied as well.
    Catalogo::MuestraError(999, sufijo);
    EXPECT_EQ(sufijo, QString()); // a missing message empties the caller's suffix

    const auto boxes = m_dialogs->messages();
    // ASSERT and not EXPECT, because the lines below index the list and would read past its end if
    // a box were missing.
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].text, u"482 - Debe ingresar el valor asegurado (DDT.MDDTASS)");
    EXPECT_EQ(boxes[0].title, u"Sistema Informático VELNA - Error");
    EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(boxes[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(boxes[1].text, u"482 - Debe ingresar el valor asegurado");
    EXPECT_EQ(boxes[1].title, u"Sistema Informático VELNA - Advertencia");
    EXPECT_EQ(boxes[1].icon, Dialogs::Icon::Information);
    EXPECT_EQ(boxes[2].text, u"No existe mensaje de error(999)");
}

// Texts are kept between reads: every way a row of ERR can change is seen at the next read,
// the download's own statements through the connection included.
TEST_P(CatalogoMensajesTest, ReadsAgainOnceErrChanges)
{
    const struct
    {
        const char *name;
        // Returns void because the ASSERT macros inside need it; a failed one leaves only the
        // change, and the loop still goes on to the reads.
        std::function<void(CDataBase &)> change;
        int numero;
        const char *text;
    } steps[] = {
        {"an update", [](CDataBase &d) {
             d.Execute(QStringLiteral("UPDATE ERR SET MENSAJE = 'Otro texto' WHERE NUMERO = 482"));
         }, 482, "482 - Otro texto"},
        {"a row inserted where none was", [](CDataBase &d) {
             d.Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (999, 'Nuevo')"));
         }, 999, "999 - Nuevo"},
        {"rows written around the data layer, then committed", [](CDataBase &d) {
             Transaction t(d);
             QSqlQuery q(d.Connection());
             ASSERT_TRUE(q.exec(QStringLiteral("UPDATE ERR SET MENSAJE = 'Bajado' WHERE NUMERO = 999")));
             t.commit();
         }, 999, "999 - Bajado"},
        {"a row deleted", [](CDataBase &d) {
             d.Execute(QStringLiteral("DELETE FROM ERR WHERE NUMERO = 482"));
         }, 482, "No existe mensaje de error(482)"},
        {"a rollback of a written row", [](CDataBase &d) {
             // The transaction goes out of scope without a commit, so the row read inside it is
             // gone afterwards and its text must not have been kept.
             Transaction t(d);
             d.Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (482, 'Pasajero')"));
             ASSERT_EQ(Catalogo::ObtieneMensaje(482), u"482 - Pasajero");
         }, 482, "No existe mensaje de error(482)"},
    };
    // Both numbers are read before the first change, so that a found text and a not-found answer
    // are each there to go stale.
    EXPECT_EQ(Catalogo::ObtieneMensaje(482), u"482 - Debe ingresar el valor asegurado");
    EXPECT_EQ(Catalogo::ObtieneMensaje(999), u"No existe mensaje de error(999)");
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        s.change(db());
        EXPECT_EQ(Catalogo::ObtieneMensaje(s.numero), QString::fromUtf8(s.text));
        // The second read comes with no change in between and must give the same text as the
        // first.
        EXPECT_EQ(Catalogo::ObtieneMensaje(s.numero), QString::fromUtf8(s.text));
    }
}

// The box still comes up under its usual title, telling the failure.
TEST_P(CatalogoMensajesTest, BoxesWithoutADatabase)
{
    // Two different failures: first the connection object exists but is closed, then there is no
    // object at all, which gives error 91.
    db().Disconnect();
    Catalogo::MuestraError(482);
    Inicio::gDataBase = nullptr;
    Catalogo::MuestraAdvertencia(482);
    const auto boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].title, u"Sistema Informático VELNA - Error");
    // Only the frame "Error: ... )" is checked here; the number and wording of the failure are
    // left open.
    EXPECT_TRUE(boxes[0].text.startsWith(u"Error: ")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.endsWith(u")"));
    EXPECT_EQ(boxes[1].title, u"Sistema Informático VELNA - Advertencia");
    EXPECT_EQ(boxes[1].text, u"Error: 91 (Variable de objeto o bloque With no establecida)");
}

} // namespace
