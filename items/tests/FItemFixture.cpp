/*
 * Prepares the database and the global state that the item form tests share, and offers helpers
 * that add reference rows or read a field of the form. SetUp inserts one declaration and the rows
 * it refers to; the derived fixtures build on that and change it with UPDATE. The form is a single
 * default instance reached through FItem, so TearDown has to delete it for the next test to begin
 * with a new one.
 */
#include "FItemFixture.h"

#include "CAraCall.h"
#include "Entrel.h"

#include <QDate>

void FItemFixture::SetUp()
{
    DbTest::SetUp();
    // The base class may have skipped the test or failed; its return does not stop this function,
    // and the inserts below need a database.
    if (IsSkipped() || HasFatalFailure())
        return;
    // These are globals that outlive a test, so they are set again each time instead of relying on
    // what the previous test left.
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("X");
    Constantes::gIddtActual = Id;
    Constantes::gImpExp = QStringLiteral("I");
    Inicio::gCuit = QStringLiteral("20123456786");
    const struct
    {
        const char *ctpt;
        int aptr;
        const char *cptrnat;
        const char *lptrnat;
    } ptr[] = {
        {"TABON", 1, "S", "Si"},          {"TABON", 2, "N", "No"},
        {"STADDT", 1, "V", "Válido"},     {"STADDT", 2, "X", "No validado"},
        {"FP", 1, "SI", "Permitido"},     {"FP", 2, "NP", "No permitido"},
        {"IMPEXP", 0, "I", "Importación"}, {"IMPEXP", 1, "E", "Exportación"},
        {"ESN", 3, "DB", "Drawback"},
    };
    for (const auto &p : ptr)
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                    "VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(p.ctpt), p.aptr, QString::fromLatin1(p.cptrnat),
                      QString::fromUtf8(p.lptrnat)});
    // M1 ties the declaration to the MOT row inserted by motivo(); the two have to change
    // together.
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTMOT, CDDTPAIDST) "
                                "VALUES (?, ?, 'M1', '203')"),
                 {Id, Id});
    db().Execute(QStringLiteral("INSERT INTO TPR (IDDT) VALUES (?)"), {Id});
    // Neither the subregime nor the motive asks for certificates until a test says so.
    subregimen(QStringLiteral("N"));
    motivo(QStringLiteral("N"));
}

void FItemFixture::TearDown()
{
    // Done before the base class takes the database down. Deleting null is harmless when a test
    // opened no form or has already deleted it.
    delete FItem::Cargada();
    // Override cursors form a stack, and a test that ended early may leave several; the loop takes
    // them all off.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    DbTest::TearDown();
}

void FItemFixture::subregimen(const QString &cstarctc, const QString &cstaent)
{
    // The period from 2000 to 3999 makes the row valid on whatever ordinary date a test works
    // with.
    db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTARCTC, CSTAENT) "
                                "VALUES ('IC04', ?, ?, ?, ?)"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1)), cstarctc, cstaent});
}

void FItemFixture::motivo(const QString &cmotctc)
{
    db().Execute(QStringLiteral("INSERT INTO MOT (CMOTMOT, DMOTEFF, DMOTFIN, CMOTCTC) "
                                "VALUES ('M1', ?, ?, ?)"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1)), cmotctc});
}

// Column names cannot be bound as parameters, so they are joined into the SQL text, while the
// letters themselves are bound. The keys must therefore be real NOX columns.
void FItemFixture::nox(const QString &tipo, const QMap<QString, QString> &letras)
{
    QString columnas = QStringLiteral("ISTA, CARTTYP, DNOXEFF, DNOXFIN");
    QString marcas = QStringLiteral("'IC04', ?, ?, ?");
    QList<Value> valores{tipo, Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))};
    // Names, marks and values grow in step, in the map's key order. With one letter there are five
    // columns, four marks after the fixed 'IC04' and four values.
    for (auto it = letras.begin(); it != letras.end(); ++it) {
        columnas += QStringLiteral(", ") + it.key();
        marcas += QStringLiteral(", ?");
        valores.append(it.value());
    }
    db().Execute(QStringLiteral("INSERT INTO NOX (%1) VALUES (%2)").arg(columnas, marcas),
                 valores);
}

void FItemFixture::item(const QString &nart, int nartext)
{
    // The number is padded to four digits: 1 is stored as 0001 in NARTEXT.
    db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, CARTETA, "
                                "CARTSTUDEV) VALUES (?, ?, ?, 'N', 'V', 'V')"),
                 {Id, nart, QStringLiteral("%1").arg(nartext, 4, 10, QLatin1Char('0'))});
}

// The type is set by code, not typed, and the form is the shared default instance, so calling this
// twice without deleting the form returns the same one.
FItem &FItemFixture::formConTipo(const QString &tipo)
{
    FItem &form = FItem::Default();
    form.gAraCall->InitItem(Id);
    form.AcCarttyp->setText(tipo);
    return form;
}

// A wrong field name fails the test but does not crash it; the empty string returned, like the -1
// of typeUse, lets the test go on.
QString FItemFixture::tag(const FItem &form, const char *campo)
{
    auto *field = form.findChild<Entrel *>(QLatin1String(campo));
    EXPECT_TRUE(field) << campo;
    return field ? field->tag() : QString();
}

int FItemFixture::typeUse(const FItem &form, const char *campo)
{
    auto *field = form.findChild<Entrel *>(QLatin1String(campo));
    EXPECT_TRUE(field) << campo;
    return field ? field->typeUse() : -1;
}

void FItemFixture::ptr(const char *ctpt, int aptr, const char *cptrnat, const char *lptrnat)
{
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES (?, ?, ?, ?)"),
                 {QString::fromLatin1(ctpt), aptr, QString::fromLatin1(cptrnat),
                  QString::fromUtf8(lptrnat)});
}
