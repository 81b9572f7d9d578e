/*
 * Passes typed declaration numbers to Reimpresion::ValidaIddtext and checks both its return value
 * and the message boxes it raises, for a number that passes and for ones that fail on length,
 * check letter or office. The fixture first stores the error texts and sets the current office;
 * each case then clears the recorded dialogs, so the boxes it compares are its own.
 */
#include "Reimpresion.h"

#include "DbTest.h"
#include "Globals.h"

#include <gtest/gtest.h>

namespace {

class ReimpresionTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A return or a skip inside the base SetUp ends only that function, so without this check
        // the inserts would run on a fixture that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
                 {402, "La letra de control no es correcta."},
                 {7031, "El número de declaración debe tener 16 caracteres."},
                 {9106, "La declaración pertenece a otra aduana."}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        // The office the numbers are held against: 24001IC04000101S carries 001 after its first
        // two digits and passes, 24033IC05000210C carries 033 and is refused.
        Constantes::gAduana = QStringLiteral("001");
    }
};
ZEL_DB_TEST_SUITE(ReimpresionTest);

// Each check in its order, with its own box; the first that fails is the only one shown.
TEST_P(ReimpresionTest, ATypedDeclarationNumberIsCheckedInOrder)
{
    const struct
    {
        const char *why;
        const char *numero;
        const char *caja; // "text|title", or empty when the number passes
    } casos[] = {
        {"a good number of the office", "24001IC04000101S", ""},
        {"15 characters", "24001IC04000101",
         "7031 - El número de declaración debe tener 16 caracteres."
         "|Sistema Informático VELNA - Error"},
        {"17 characters", "24001IC04000101SS",
         "7031 - El número de declaración debe tener 16 caracteres."
         "|Sistema Informático VELNA - Error"},
        {"a wrong check letter", "24001IC04000101T",
         "402 - La letra de control no es correcta.|Sistema Informático VELNA - Error"},
        {"the letter in lower case", "24001IC04000101s",
         "402 - La letra de control no es correcta.|Sistema Informático VELNA - Error"},
        {"another office, letter right", "24033IC05000210C",
         "9106 - La declaración pertenece a otra aduana.|Reimpresión de Declaraciones"},
    };
    for (const auto &c : casos) {
        m_dialogs->clear();
        const bool esperado = QByteArray(c.caja).isEmpty();
        EXPECT_EQ(Reimpresion::ValidaIddtext(QString::fromLatin1(c.numero)), esperado) << c.why;
        QStringList cajas;
        for (const auto &m : m_dialogs->messages())
            cajas << m.text + u'|' + m.title;
        // Comparing whole lists also fails the case when a second box follows the first.
        EXPECT_EQ(cajas, esperado ? QStringList() : QStringList{QString::fromUtf8(c.caja)})
            << c.why;
    }
}

} // namespace
