#include "BatchFncMercosur.h"

#include "ValidaFixture.h"

namespace {

// Countries of "PAYMRC" and masks of "FORMRC", at the operation date 15/03/2026.
class Mercosur : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({814, 1022, 9160, 9161, 9162, 9163, 9164, 9165, 9166, 9167, 9168, 9169, 9170,
                  9171, 9172, 9178});
        ptr("PAYMRC", 1, "105", "BRASIL");
        ptr("PAYMRC", 2, "221", "PARAGUAY");
        ptr("PAYMRC", 3, "225", "URUGUAY");
        ptr("PAYMRC", 4, "212", "CHILE");
        ptr("PAYMRC", 5, "226", "uruguay"); // names compare exactly as stored
        formato("105", "0000-000000", "S", "V");
        formato("221", "000000000", "N", "O");
        formato("225", "SIN NUMERO", "N", "P");
        formato("226", "00000", "N", "V");
    }

    void formato(const char *pais, const char *mascara, const char *objeto, const char *origen)
    {
        exec(QStringLiteral("INSERT INTO PTR (CTPT, CPTRNAT, LPTRNAT, LPTRNATOBJ, LPTRORI) "
                            "VALUES ('FORMRC', ?, ?, ?, ?)"),
             {QString::fromUtf8(pais), QString::fromUtf8(mascara), QString::fromUtf8(objeto),
              QString::fromUtf8(origen)});
    }

    void fecha(const char *operacion) { db().setOperDate(QString::fromUtf8(operacion)); }

    // A number check by its table: 0 accepted (the message untouched), else the message.
    void expectCheck(bool (*check)(const QString &, QString &), const char *numero, int expected,
                     const std::string &caso)
    {
        QString msg = QStringLiteral("sin tocar");
        EXPECT_EQ(check(QString::fromUtf8(numero), msg), expected == 0) << caso << " " << numero;
        EXPECT_EQ(msg, expected == 0 ? QStringLiteral("sin tocar") : mensaje(expected))
            << caso << " " << numero;
    }
};
ZEL_DB_TEST_SUITE(Mercosur);

TEST_P(Mercosur, BrazilianNumbers)
{
    const struct
    {
        const char *date;
        const char *number;
        int certOrigen;
        int destPacRom;
    } cases[] = {
        {"15/03/2026", "22500000010", 0, 9163},  // weighted sums 89 and 57
        {"15/03/2026", "22500000019", 9163, 0},
        {"15/03/2026", "22512345670", 0, 9163},
        {"15/03/2026", "22600000011", 0, 9163},  // the year of the operation date
        {"15/03/2025", "22600000011", 9162, 9162}, // a year after it
        {"15/03/2026", "22700000013", 9162, 9162},
        {"15/03/2026", "20400000016", 9162, 9162}, // before 2005
        {"15/03/2026", "12500000010", 9162, 9162}, // not starting with 2
        {"30/12/3000", "32500000010", 9162, 9162},
        {"15/03/2026", "22500000000", 9163, 9163}, // digits 4 to 11 all zero
        {"15/03/2026", "2250000001", 9160, 9160},
        {"15/03/2026", "225000000100", 9160, 9160},
        {"15/03/2026", "", 9160, 9160},
        {"15/03/2026", "2250000001A", 9161, 9161},
        {"15/03/2026", "22500 00010", 9161, 9161},
    };
    for (const auto &c : cases) {
        fecha(c.date);
        expectCheck(BatchFnc::ValidaCertOrigenBrasil, c.number, c.certOrigen,
                    std::string("export document at ") + c.date);
        expectCheck(BatchFnc::ValidaDestPacRomBrasil, c.number, c.destPacRom,
                    std::string("PAC/ROM destination at ") + c.date);
    }
}

TEST_P(Mercosur, ParaguayanNumbers)
{
    const struct
    {
        const char *date;
        const char *number;
        int expected;
    } cases[] = {
        {"15/03/2026", "24123EC01000045A", 0}, // any characters at 6 to 9
        {"15/03/2024", "24123EC01000045A", 0},
        {"15/03/2026", "05999XY99123456V", 0},
        {"15/03/2026", "26001AB..000001C", 0},
        {"15/03/2023", "24123EC01000045A", 9165}, // a year after the operation date
        {"15/03/2026", "04123EC01000045A", 9165},
        {"15/03/2026", "2A123EC01000045A", 9165},
        {"15/03/2026", "24123EC01000045", 9164},
        {"15/03/2026", "24123EC01000045AA", 9164},
        {"15/03/2026", "241A3EC01000045A", 9166},
        {"15/03/2026", "24123EC0100004XA", 9167},
        {"15/03/2026", "24123EC01000045B", 9168},
        // The year bound fits one byte: past it (the date before sign-in) the number is
        // refused with its message, nothing overflows.
        {"30/12/2255", "24123EC01000045A", 0},
        {"01/01/2256", "24123EC01000045A", 9165},
        {"30/12/3000", "24123EC01000045A", 9165},
        {"30/12/3000", "24123EC01000045", 9164}, // the length is tested first
    };
    for (const auto &c : cases) {
        fecha(c.date);
        expectCheck(BatchFnc::ValidaNroParaguay, c.number, c.expected, c.date);
    }
}

TEST_P(Mercosur, UruguayanNumbers)
{
    const struct
    {
        const char *date;
        const char *number;
        int certOrigen;
        int destPacRom;
    } cases[] = {
        {"15/03/2026", "2025500000", 0, 9171},
        {"15/03/2026", "2025659999", 0, 9171},
        {"15/03/2026", "2025660000", 9172, 9171},
        {"15/03/2026", "2025700000", 9172, 9171},
        {"15/03/2026", "2025749999", 9172, 9171},
        {"15/03/2026", "2025750000", 0, 9171},
        {"15/03/2026", "2025999999", 0, 9171},
        {"15/03/2026", "2025400000", 9172, 0},
        {"15/03/2026", "2025000001", 9172, 0},
        {"15/03/2026", "2025499999", 9172, 0},
        {"15/03/2026", "2025000000", 9172, 9171},
        {"15/03/2026", "2005500000", 0, 9171},
        {"15/03/2026", "2026500000", 0, 9171},
        {"15/03/2026", "2027500000", 9178, 9178},
        {"15/03/2026", "2004500000", 9178, 9178},
        {"15/03/2026", "20A5500000", 9178, 9178},
        {"15/03/2026", "2025A00000", 9170, 9170},
        {"15/03/2026", "202550000", 9169, 9169},
        {"15/03/2026", "20255000000", 9169, 9169},
    };
    for (const auto &c : cases) {
        fecha(c.date);
        expectCheck(BatchFnc::ValidaCertOrigenUruguay, c.number, c.certOrigen,
                    "export document");
        expectCheck(BatchFnc::ValidaDestPacRomUruguay, c.number, c.destPacRom,
                    "PAC/ROM destination");
    }
}

TEST_P(Mercosur, CountryDispatch)
{
    EXPECT_EQ(BatchFnc::ObtienePaisMercosur(QStringLiteral("105")), u"BRASIL");
    EXPECT_EQ(BatchFnc::ObtienePaisMercosur(QStringLiteral("999")), u"");
    EXPECT_EQ(BatchFnc::ObtienePaisMercosur(QStringLiteral("105' OR '1'='1")), u"");

    const struct
    {
        const char *country;
        const char *number;
        int certOrigen;
        int destPacRom;
    } cases[] = {
        {"105", "22500000010", 0, 9163},
        {"105", "22500000019", 9163, 0},
        {"221", "24123EC01000045A", 0, 0},
        {"221", "24123EC01000045B", 9168, 9168},
        {"225", "2025500000", 0, 9171},
        {"225", "2025400000", 9172, 0},
        // No known rule: every number passes.
        {"999", "x", 0, 0},
        {"212", "x", 0, 0},
        {"226", "x", 0, 0},
        {"", "", 0, 0},
    };
    for (const auto &c : cases) {
        const QString number = QString::fromUtf8(c.number);
        const QString country = QString::fromUtf8(c.country);
        QString msg = QStringLiteral("sin tocar");
        EXPECT_EQ(BatchFnc::ValidaCertOrigenMercosur(number, country, msg), c.certOrigen == 0)
            << c.country << " " << c.number;
        EXPECT_EQ(msg, c.certOrigen ? mensaje(c.certOrigen) : QStringLiteral("sin tocar"));
        msg = QStringLiteral("sin tocar");
        EXPECT_EQ(BatchFnc::ValidaDestPacRomMercosur(number, country, msg), c.destPacRom == 0)
            << c.country << " " << c.number;
        EXPECT_EQ(msg, c.destPacRom ? mensaje(c.destPacRom) : QStringLiteral("sin tocar"));
    }
}

TEST_P(Mercosur, BindingMask)
{
    QString format = QStringLiteral("antes");
    EXPECT_TRUE(BatchFnc::ObtieneFormatoDocExport(QStringLiteral("105"), format));
    EXPECT_EQ(format, u"0000-000000");
    for (const char *country : {"221", "999", ""}) {
        format = QStringLiteral("antes");
        EXPECT_FALSE(BatchFnc::ObtieneFormatoDocExport(QString::fromUtf8(country), format))
            << country;
        EXPECT_EQ(format, u"antes");
    }
}

TEST_P(Mercosur, MaskAppliedToATypedNumber)
{
    const struct
    {
        const char *country;
        const char *number;
        bool accepted;
        const char *after;
    } cases[] = {
        {"999", "12", true, "12"}, // no mask: left alone
        // "V" with a binding mask formats a number not longer than the mask.
        {"105", "1234567890", true, "1234-567890"},
        {"105", "1234-567890", true, "1234-567890"},
        {"105", "12345", true, "0000-012345"},
        {"105", "", true, ""},
        {"105", "123456789012", true, "123456789012"}, // longer than the mask: as typed
        // "O": an empty number, or one that formats to the mask itself, was not entered.
        {"221", "", false, ""},
        {"221", "000000000", false, "000000000"},
        {"221", "000", false, "000"},
        {"221", "0000000001234", false, "0000000001234"},
        {"221", "123456789", true, "123456789"},
        // "P": any number becomes the mask text; an empty one stays empty.
        {"225", "abc", true, "SIN NUMERO"},
        {"225", "", true, ""},
        // "V" without a binding mask changes nothing.
        {"226", "12", true, "12"},
    };
    for (const auto &c : cases) {
        QString number = QString::fromUtf8(c.number);
        QString msg = QStringLiteral("sin tocar");
        EXPECT_EQ(BatchFnc::FormateaNroDocExport(QString::fromUtf8(c.country), number, msg),
                  c.accepted)
            << c.country << " " << c.number;
        EXPECT_EQ(number, QString::fromUtf8(c.after)) << c.country << " " << c.number;
        EXPECT_EQ(msg, c.accepted ? QStringLiteral("sin tocar") : mensaje(1022));
    }
}

TEST_P(Mercosur, NumberAgainstAFormat)
{
    const struct
    {
        const char *number;
        const char *format;
        int expected;
    } cases[] = {
        {"1234567890", "0000000000", 0},
        {"12345", "0000000000", 1022},
        {"12A45", "00000", 814},
        {"12A4", "00000", 1022}, // the length is tested first
        {"", "", 814},
    };
    for (const auto &c : cases) {
        QString msg = QStringLiteral("sin tocar");
        EXPECT_EQ(BatchFnc::ValidaFormatoNumerico(QString::fromUtf8(c.number),
                                                  QStringLiteral("105"),
                                                  QString::fromUtf8(c.format), msg),
                  c.expected == 0)
            << c.number;
        EXPECT_EQ(msg, c.expected ? mensaje(c.expected) : QStringLiteral("sin tocar")) << c.number;
    }
}

TEST(MascaraDocExport, FormatsLikeADisplayMask)
{
    const struct
    {
        const char *number;
        const char *mask;
        const char *formatted;
    } cases[] = {
        {"123", "00-000000", "00-000123"},
        {"12345678", "00-000000", "12-345678"},
        {"12-345678", "00-000000", "12-345678"}, // typed with the separator
        {"123456789", "00-000000", "123-456789"}, // extra characters stay in front
        {"AB", "@@@@", "  AB"},
        {"AB", "&&&&", "AB"},
        {"12", "##-##", "-12"},
        {"", "0000", "0000"},
        // An optional place between fills takes the fill, as a second formatting would.
        {"12", "#@@#@-&", "   1-2"},
        {"1", "0#@", "001"},
        {"A", "@&@", "  A"},
        // Letters and digits fixed by the mask are written where it puts them; a text with
        // them in their places has the mask's shape and stays as it is.
        {"", "3", "3"},
        {"3", "3", "3"},
        {"", "3#", "3"},
        {"12", "3#", "132"},
        {"5", "AR-000", "AR-005"},
        {"AR-005", "AR-000", "AR-005"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BatchFnc::FormateaConMascara(QString::fromUtf8(c.number),
                                               QString::fromUtf8(c.mask)),
                  QString::fromUtf8(c.formatted))
            << c.number << " " << c.mask;
}

// A formatted number formatted again stays as it is, whatever the mask mixes: every mask of
// up to five places, fills, separators and fixed letters or digits, with numbers of none to
// eight characters.
TEST(MascaraDocExport, FormattingAFormattedNumberChangesNothing)
{
    const QString simbolos = QStringLiteral("0#@&-3A");
    const QStringList numeros = {"", "7", "12", "A3", "123", "12-34", "AB12CD", "00A0", "12391356"};
    QStringList mascaras = {QString()};
    for (int largo = 1; largo <= 5; ++largo) {
        QStringList mas;
        for (const QString &m : std::as_const(mascaras))
            if (m.size() == largo - 1)
                for (const QChar c : simbolos)
                    mas.append(m + c);
        mascaras += mas;
    }
    for (const QString &mascara : std::as_const(mascaras))
        for (const QString &numero : numeros) {
            const QString una = BatchFnc::FormateaConMascara(numero, mascara);
            ASSERT_EQ(BatchFnc::FormateaConMascara(una, mascara), una)
                << '"' << numero.toStdString() << "\" under \"" << mascara.toStdString() << '"';
        }
}

} // namespace
