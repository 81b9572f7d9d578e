/*
 * Checks that the static Dialogs calls reach the installed backend, which answers from a script
 * and records every box, and that a message with no backend raises an error instead of returning
 * an answer.
 */
#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

TEST(Dialogs, RecorderSeesEveryBoxAndAnswersFromItsScript)
{
    auto recorder = ScriptedDialogs::install();
    recorder->answerMessage(Dialogs::Answer::No);
    EXPECT_EQ(Dialogs::message(QStringLiteral("¿Continuar?"), QStringLiteral("Título"),
                               Dialogs::Icon::Question, Dialogs::Buttons::YesNo),
              Dialogs::Answer::No);
    // Unscripted boxes take their default answer.
    EXPECT_EQ(Dialogs::message(QStringLiteral("Otra"), QStringLiteral("T"), Dialogs::Icon::Critical,
                               Dialogs::Buttons::RetryCancel),
              Dialogs::Answer::Retry);
    recorder->answerInput(QStringLiteral("01/01/2030"));
    EXPECT_EQ(Dialogs::input({QStringLiteral("Ingrese Fecha Futura:"), QString(), QString()}),
              std::optional<QString>(QStringLiteral("01/01/2030")));
    // The scripted date went to the first input, so this one gets the default: no value, which is
    // distinct from an empty text.
    EXPECT_EQ(Dialogs::input({QStringLiteral("Otra"), QString(), QString()}), std::nullopt);

    const auto boxes = recorder->messages();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, u"¿Continuar?");
    EXPECT_EQ(boxes[0].title, u"Título");
    EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(boxes[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(boxes[1].icon, Dialogs::Icon::Critical);
    // Two messages and two inputs; messages() leaves the inputs out.
    EXPECT_EQ(recorder->shown().size(), 4);
    // The backend is process-wide, so it is removed before other tests run.
    Dialogs::install(nullptr);
}

TEST(Dialogs, WithoutABackendNothingIsAskedSilently)
{
    Dialogs::install(nullptr);
    EXPECT_THROW(Dialogs::message(QStringLiteral("x"), QStringLiteral("y")), ZelError);
}

} // namespace
