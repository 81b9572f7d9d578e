/*
 * Prepares the database and global constants that the item checks rely on, and runs one check
 * under the three kinds of error text. SetUp fixes the operation date and loads the yes/no and
 * import/export codes through ptr, which like mensajes inserts by way of exec. A test that expects
 * an error box needs its number passed to mensajes first, because enTresModos compares the box
 * with the text that mensaje builds.
 */
#include "ValidaFixture.h"

#include "Globals.h"

void ValidaFixture::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    db().setOperDate(QStringLiteral("15/03/2026"));
    // The same codes as the TABON rows below; the two must change together.
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    ptr("TABON", 1, "S", "Si");
    ptr("TABON", 2, "N", "No");
    ptr("IMPEXP", 0, "I", "Importación");
    ptr("IMPEXP", 1, "E", "Exportación");
}

void ValidaFixture::exec(const QString &sql, const QList<Value> &params)
{
    db().Execute(sql, params);
}

void ValidaFixture::ptr(const char *type, int option, const char *code, const char *description)
{
    exec(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES (?, ?, ?, ?)"),
         {QString::fromUtf8(type), option, QString::fromUtf8(code),
          QString::fromUtf8(description)});
}

void ValidaFixture::mensajes(std::initializer_list<int> numeros)
{
    for (int n : numeros)
        exec(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
             {n, QStringLiteral("Mensaje %1").arg(n)});
}

QString ValidaFixture::mensaje(int numero)
{
    // arg replaces both %1 marks at once: 15 gives "15 - Mensaje 15". The wording after the dash
    // must match what mensajes stores.
    return QStringLiteral("%1 - Mensaje %1").arg(numero);
}

void ValidaFixture::enTresModos(const std::function<bool(QString &)> &check, int expected,
                                const std::string &caso, const QString &title)
{
    for (const QString &modo : {QString(), QStringLiteral("  "), QStringLiteral("0")}) {
        SCOPED_TRACE(caso + " with error text \"" + modo.toStdString() + "\"");
        // Boxes from an earlier pass or from the test itself would spoil the count below.
        m_dialogs->clear();
        // A fresh copy for each pass, as the check may write its message number into it.
        QString errText = modo;
        const bool accepted = check(errText);
        const auto boxes = m_dialogs->messages();
        if (expected == 0) {
            EXPECT_TRUE(accepted);
            EXPECT_EQ(errText, modo);
            EXPECT_TRUE(boxes.isEmpty());
        } else if (modo != u"0") {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(errText, modo);
            // Fatal, because boxes[0] is read next; it leaves the function, so the remaining modes
            // are not run.
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].text, mensaje(expected));
            EXPECT_EQ(boxes[0].title, title.isEmpty()
                                          ? QStringLiteral("Sistema Informático VELNA - Error")
                                          : title);
            EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Critical);
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(errText, QString::number(expected));
            EXPECT_TRUE(boxes.isEmpty());
        }
    }
    m_dialogs->clear();
}
