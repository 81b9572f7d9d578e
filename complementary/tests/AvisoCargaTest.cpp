// The loading day and time of a load notice, with operation date 10/03/2005.
#include "AvisoCarga.h"

#include <gtest/gtest.h>

namespace {

using AvisoCarga::Fecha;

// Checks the two rules of a load notice against tables of cases, without a form or a database. The
// date limits are traced from 10/03/2005: 21 days reach 31 March and 8 more reach 8 April, the
// 29th and last valid day.
TEST(AvisoCargaTest, LoadingDayRunsFromTheOperationDateForTwentyNineDays)
{
    const QDate operacion(2005, 3, 10);
    const struct
    {
        QDate fecha;
        Fecha esperada;
        const char *why;
    } casos[] = {
        {QDate(2005, 3, 10), Fecha::Valida, "the operation date itself"},
        {QDate(2005, 4, 8), Fecha::Valida, "29 days after"},
        {QDate(2005, 3, 9), Fecha::Anterior, "the day before: 8000"},
        {QDate(2005, 4, 9), Fecha::MasDeUnMes, "30 days after: the fixed text"},
        {QDate(), Fecha::Anterior, "an empty date"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(AvisoCarga::ReglaFecha(c.fecha, operacion), c.esperada) << c.why;
}

// Beyond the ranges, the cases fix the shape: "8:30" lacks its leading zero, and "08:-1" has five
// characters and a minute part that would parse as a number, yet must fail.
TEST(AvisoCargaTest, LoadingTimeIsFiveCharactersHoursAndMinutes)
{
    const struct
    {
        const char *hora;
        bool pasa;
    } casos[] = {
        {"08:30", true}, {"23:59", true}, {"00:00", true}, {"8:30", false},
        {"24:00", false}, {"08.30", false}, {"12:5", false}, {"12:60", false},
        {"", false},     {"08:300", false}, {"ab:cd", false}, {"08:-1", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(AvisoCarga::ReglaHora(QString::fromLatin1(c.hora)), c.pasa) << c.hora;
}

} // namespace
