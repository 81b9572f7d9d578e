#include "BCompartido.h"

#include "ChequeosFixture.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

TEST(PosicionArancelaria, VerifLetraPosicionChecksTheLastCharacter)
{
    const struct
    {
        const char *posicion;
        bool valida;
    } casos[] = {
        {"8471.30.12.000B", true}, // 576 mod 23 = 1
        {"0101.21.00.100W", true}, // 88 mod 23 = 19
        {"8471.30.12.000C", false},
        {"8471.30.12.000b", false}, // the letter compares exactly
        {"84713012000B", true},     // dots are skipped, so the compact form checks the same
        {"12X", true},              // 1x31 + 2x29 = 89, index 20
        {"123", false},
        {"847130120000", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(BCompartido::VerifLetraPosicion(QString::fromLatin1(c.posicion)), c.valida)
            << c.posicion;
}

TEST(PosicionArancelaria, VerifLetraPosicionRaisesPastTheTwelveWeights)
{
    for (const char *posicion : {"847130120000012", "1234567890123A"}) {
        try {
            BCompartido::VerifLetraPosicion(QString::fromLatin1(posicion));
            ADD_FAILURE() << posicion << ": no error";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 9) << posicion;
        }
    }
}

TEST(PosicionArancelaria, ValidaPosicionArancelariaRegroupsOrReplacesTheText)
{
    const struct
    {
        const char *entrada;
        bool valida;
        const char *salida;
    } casos[] = {
        {"84713012000B", true, "8471.30.12.000B"},
        {"8471.30.12.000B", true, "8471.30.12.000B"},
        {"0101.21.00.100W", true, "0101.21.00.100W"},
        {"847130120000", false, "Dígito verificador incorrecto."},
        {"8471.30.12.000C", false, "Dígito verificador incorrecto."},
        {"8471.301200B", false, "Formato incorrecto."},
        {"8471.30.12.00B", false, "Formato incorrecto."},
        {"8471.30.12.000BB", false, "Formato incorrecto."},
        {"123", false, "Dígito verificador incorrecto."},
        {"12X", true, "12X"}, // shorter than 12: only the letter is checked
    };
    for (const auto &c : casos) {
        QString texto = QString::fromUtf8(c.entrada);
        EXPECT_EQ(BCompartido::ValidaPosicionArancelaria(texto), c.valida) << c.entrada;
        EXPECT_EQ(texto, QString::fromUtf8(c.salida)) << c.entrada;
    }
}

TEST(PosicionArancelaria, ValidaFormatoPosicionWantsTheFullForm)
{
    const struct
    {
        const char *posicion;
        bool valida;
    } casos[] = {
        {"8471.30.12.000B", true},
        {"8471.30.12.000C", true}, // the letter is not checked here
        {"8471.30.12.0001", false},
        {"8471-30.12.000B", false},
        {"8471.30-12.000B", false},
        {"8471.30.12-000B", false},
        {"8A71.30.12.000B", false},
        {"8471.3A.12.000B", false},
        {"8471.30.1A.000B", false},
        {"8471.30.12.0A0B", false},
        {"84713012000B", false},
        {"8471.30.12.000BB", false},
        {"", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(BCompartido::ValidaFormatoPosicion(QString::fromLatin1(c.posicion)), c.valida)
            << c.posicion;
}

class DestinacionCanceladaTest : public ChequeosTest
{
protected:
    void SetUp() override
    {
        ChequeosTest::SetUp();
        if (IsSkipped())
            return;
        bur("001");
        bur("002", Value(QDate(2001, 1, 1))); // closed long ago
        sta("IC04");
    }
};

TEST_P(DestinacionCanceladaTest, GivesTheResultOfEachKindOfNumber)
{
    const struct
    {
        const char *nombre;
        const char *numero;
        qint16 resultado;
        bool aviso;
    } casos[] = {
        {"12 characters, digits after the first", "A12345678901", 1, false},
        {"12 characters ending in a letter", "A1234567890B", -1, false},
        {"national number with its check letter", "05001IC04000123V", 0, false},
        {"national number with a wrong letter", "05001IC04000123A", -2, false},
        {"office not in BUR, right letter", "05009IC04000123V", -3, false},
        {"office no longer valid", "05002IC04000123V", -3, false},
        {"subregime not in STA", "05001XX99000123V", -4, false},
        {"outside number with its check digit", "05001IC040001230", 1, true},
        {"outside number with another digit", "05001IC040001231", -1, false},
        {"15 characters", "05001IC04000123", -1, false},
        {"empty", "", -1, false},
        {"a quote in the office", "05'1'IC04000123", -1, false},
        {"a quote in the office, 16 characters", "05'1'IC04000123V", -3, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        m_dialogs->clear();
        const QString numero = QString::fromLatin1(c.numero);
        EXPECT_EQ(BCompartido::ValidaDestinacionCancelada(QStringLiteral("999"), numero),
                  c.resultado);
        if (c.aviso) {
            ASSERT_EQ(m_dialogs->messages().size(), 1);
            const Dialogs::MessageBox box = m_dialogs->messages().first();
            EXPECT_EQ(box.text,
                      QStringLiteral("Usted está cancelando la destinacion NO VELNA: ") + numero);
            EXPECT_EQ(box.title, u"SISTEMA VELNA");
            EXPECT_EQ(box.icon, Dialogs::Icon::Information);
        } else {
            EXPECT_TRUE(m_dialogs->messages().isEmpty());
        }
    }
}

ZEL_DB_TEST_SUITE(DestinacionCanceladaTest);

TEST(CalculaChecksum, IsAStableNumberThatDependsOnEveryValueAndItsPlace)
{
    using BCompartido::CalculaChecksum;
    const QList<Value> linea = {QStringLiteral("IVA"), Decimal(21), QStringLiteral("0001"),
                                *Decimal::parseDot(QStringLiteral("1234.50"))};
    const qint16 base = CalculaChecksum(linea);
    EXPECT_EQ(CalculaChecksum(linea), base);
    EXPECT_GE(base, 0);

    const struct
    {
        const char *nombre;
        QList<Value> valores;
        bool igual;
    } casos[] = {
        {"a number reads as its general text",
         {QStringLiteral("IVA"), QStringLiteral("21"), QStringLiteral("0001"),
          QStringLiteral("1234,5")},
         true},
        {"surrounding blanks do not count",
         {QStringLiteral(" IVA "), Decimal(21), QStringLiteral("0001 "), 1234.5},
         true},
        {"another amount",
         {QStringLiteral("IVA"), Decimal(21), QStringLiteral("0001"),
          *Decimal::parseDot(QStringLiteral("1234.51"))},
         false},
        {"two values swapped",
         {Decimal(21), QStringLiteral("IVA"), QStringLiteral("0001"),
          *Decimal::parseDot(QStringLiteral("1234.5"))},
         false},
        {"characters swapped in a value",
         {QStringLiteral("VIA"), Decimal(21), QStringLiteral("0001"), 1234.5},
         false},
        {"a character moved to the next value",
         {QStringLiteral("IV"), QStringLiteral("A21"), QStringLiteral("0001"), 1234.5},
         false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CalculaChecksum(c.valores) == base, c.igual) << c.nombre;

    // Long lines of high characters stay inside 16 bits.
    QList<Value> larga;
    for (int i = 0; i < 300; ++i)
        larga.append(QString(200, QChar(0x00FF)));
    const qint16 grande = CalculaChecksum(larga);
    EXPECT_GE(grande, 0);
    EXPECT_LT(grande, 32749);
    EXPECT_EQ(CalculaChecksum({}), 0);
}

} // namespace
