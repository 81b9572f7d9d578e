#include "LeeArchivoCaratula.h"
#include "CaratulaDatos.h"
#include "DbTest.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

// The destination-type check as the file import calls it: no form, no boxes.
class ValidaIstaArchivo : public CaratulaDbTest
{
protected:
    void SetUp() override
    {
        CaratulaDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gImpExp = QStringLiteral("antes");
        LeeArchivo::gEsEntrada = false;
    }

    struct Veredicto
    {
        bool rechazo = false;
        QString numero;
        QString procedimiento;
        QString impExp;
        QString mensaje;
    };

    Veredicto valida(const QString &valor, const QString &mensaje = QStringLiteral("0"),
                     const QString &numero = QString(), const QString &pedido = QString())
    {
        Veredicto v;
        v.mensaje = mensaje;
        LeeArchivo::ValidaIsta(valor, v.rechazo, nullptr, numero, v.numero, v.procedimiento,
                               &v.impExp, v.mensaje, pedido);
        return v;
    }
};
ZEL_DB_TEST_SUITE(ValidaIstaArchivo);

TEST_P(ValidaIstaArchivo, RefusesWithTheNumberOfEachFailedCheck)
{
    const struct
    {
        const char *why;
        const char *valor;
        const char *tipoAgente;
        const char *aduana;
        int mensaje; // 0: accepted
    } cases[] = {
        {"a valid import", "IC04", "", "001", 0},
        {"unknown destination type", "ZZ99", "", "001", 410},
        {"destination type expired before the operation date", "OLD1", "", "001", 410},
        {"no header indicators", "XX01", "", "001", 492},
        {"free-zone agent on a destination outside the free zone", "IC04", "Z", "001", 409},
        {"ordinary agent on an ordinary destination", "IC04", "D", "001", 0},
        {"group destination at an office outside the group", "EC03", "", "001", 411},
        {"group destination at an office without a valid row", "EC03", "", "999", 411},
    };
    for (const auto &c : cases) {
        Constantes::gTipoAgente = QString::fromLatin1(c.tipoAgente);
        Constantes::gAduana = QString::fromLatin1(c.aduana);
        const Veredicto v = valida(QString::fromLatin1(c.valor));
        EXPECT_EQ(v.rechazo, c.mensaje != 0) << c.why;
        EXPECT_EQ(v.mensaje, c.mensaje == 0 ? QStringLiteral("0")
                                            : QStringLiteral("%1 - Mensaje %1").arg(c.mensaje))
            << c.why;
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty()) << "the file mode never shows a box";
}

TEST_P(ValidaIstaArchivo, AnEmptyMessageTextAsksForTheVerdictAlone)
{
    const Veredicto v = valida(QStringLiteral("ZZ99"), QString());
    EXPECT_TRUE(v.rechazo);
    EXPECT_TRUE(v.mensaje.isEmpty());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_P(ValidaIstaArchivo, AGroupOfficeAcceptsItsGroupDestination)
{
    db().Execute(QStringLiteral("UPDATE BUR SET CBURGOPER = 'S' WHERE CBUR = '001'"));
    const Veredicto v = valida(QStringLiteral("EC03"));
    EXPECT_FALSE(v.rechazo) << v.mensaje.toStdString();
    EXPECT_EQ(v.impExp, QStringLiteral("E"));
    EXPECT_EQ(Constantes::gImpExp, QStringLiteral("E"));
    EXPECT_FALSE(LeeArchivo::gEsEntrada);
}

TEST_P(ValidaIstaArchivo, GivesNumberAndProcedureAndTakesACounterValueOnlyWhenAsked)
{
    Veredicto v = valida(QStringLiteral("IC04"));
    EXPECT_FALSE(v.rechazo);
    EXPECT_EQ(v.procedimiento, QStringLiteral("1"));
    EXPECT_EQ(v.impExp, QStringLiteral("I"));
    EXPECT_TRUE(v.numero.isEmpty());
    EXPECT_EQ(contadorNroInt(db()), 0) << "no number asked, no counter value taken";
    EXPECT_EQ(Constantes::gImpExp, QStringLiteral("I"));
    EXPECT_TRUE(LeeArchivo::gEsEntrada);

    v = valida(QStringLiteral("IC04"), QStringLiteral("0"), QStringLiteral("05001IC04000123X"));
    EXPECT_EQ(v.numero, QStringLiteral("05001IC04000123X")) << "a declaration keeps its number";
    EXPECT_EQ(contadorNroInt(db()), 0);

    v = valida(QStringLiteral("IC04"), QStringLiteral("0"), QString(), QStringLiteral("S"));
    EXPECT_EQ(v.numero, QStringLiteral("05001IC04000001@"));
    v = valida(QStringLiteral("IC05"), QStringLiteral("0"), QString(), QStringLiteral("S"));
    EXPECT_EQ(v.numero, QStringLiteral("05001IC05000002@"));
}

TEST_P(ValidaIstaArchivo, ValuesTakenBeforeALaterRefusalStay)
{
    // Refused at the office group: the entry flag and the import/export output are already
    // written, the program-wide indicator is not.
    const Veredicto v = valida(QStringLiteral("EC03"));
    ASSERT_TRUE(v.rechazo);
    EXPECT_EQ(v.impExp, QStringLiteral("E"));
    EXPECT_FALSE(LeeArchivo::gEsEntrada);
    EXPECT_EQ(Constantes::gImpExp, QStringLiteral("antes"));

    // Refused at the indicators: the counter value drawn for the number is gone.
    const Veredicto sinGen =
        valida(QStringLiteral("XX01"), QStringLiteral("0"), QString(), QStringLiteral("S"));
    ASSERT_TRUE(sinGen.rechazo);
    EXPECT_TRUE(sinGen.numero.isEmpty());
    EXPECT_EQ(contadorNroInt(db()), 1);
}

TEST_P(ValidaIstaArchivo, ABrokenLookUpRefusesWithTheErrorInTheMessage)
{
    db().Execute(QStringLiteral("DROP TABLE GEN"));
    const Veredicto v = valida(QStringLiteral("IC04"));
    EXPECT_TRUE(v.rechazo);
    EXPECT_TRUE(v.mensaje.startsWith(u'[')) << v.mensaje.toStdString();
    EXPECT_TRUE(v.mensaje.contains(QStringLiteral("] - "))) << v.mensaje.toStdString();
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

} // namespace
