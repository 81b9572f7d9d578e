/*
 * Signs and verifies from several threads at once, first through one shared object and then
 * through objects that the threads create themselves. The threads add their failures to an atomic
 * counter, and the main thread compares the total with zero after joining them, so a wrong answer
 * in any thread fails the test. Both of these tests end by asking whether the library may unload,
 * which shows up a reference lost under load. The last test makes calls fail together and looks at
 * the log they share.
 */
#include "LacrumTest.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

using lacrum::Iversign;

constexpr int Threads = 8;
constexpr int Rounds = 25;

class Concurrency : public LacrumTest
{
protected:
    // Each round signs, verifies its own signature, a tampered text and a foreign key.
    static int failuresOfARound(Iversign *versign, int thread, int round)
    {
        const TestKeys &keys = TestKeys::get();
        const QString text =
            QStringLiteral("hilo %1 vuelta %2 \u00F1\u20AC").arg(thread).arg(round);
        // Even rounds take the RSA pair and odd rounds the EC pair, so rounds 0 to 24 give each
        // thread 13 RSA and 12 EC signatures.
        const QString privateKey = round % 2 ? keys.ecPrivate : keys.rsaPrivate;
        const QString publicKey = round % 2 ? keys.ecPublic : keys.rsaPublic;
        const QString signature = sign(versign, text, privateKey);
        int failures = 0;
        // Each comparison adds 0 or 1, so a round returns 0 to 3. The answers must be exactly 1
        // for a match and 0 for a mismatch; any other number counts as a failure too.
        failures += verifySign(versign, text, signature, publicKey) != 1;
        failures += verifySign(versign, text + u'x', signature, publicKey) != 0;
        failures += verifySign(versign, text, signature, keys.otherPublic) != 0;
        return failures;
    }

    template <class Body> static void runThreads(Body body)
    {
        // Each thread gets its own copy of body, but the lambdas capture by reference. Joining
        // before the return keeps those captured locals alive for as long as a thread uses them.
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back(body, t);
        for (std::thread &thread : threads)
            thread.join();
    }
};

TEST_F(Concurrency, ManyThreadsOnOneObject)
{
    // Makes the key files before the threads start; otherwise one thread would run openssl while
    // the others waited for the static to be ready.
    TestKeys::get();
    com::ComPtr<Iversign> shared = newVersign();
    ASSERT_TRUE(shared);
    std::atomic<int> failures{0};
    runThreads([&](int thread) {
        for (int round = 0; round < Rounds; ++round)
            failures += failuresOfARound(shared.get(), thread, round);
    });
    EXPECT_EQ(failures, 0);
    // Neither a good signature nor a mismatch is an error to log, so the log must be empty or
    // absent.
    EXPECT_EQ(logLines(), QStringList());
    // The object has to go first, as a live object keeps canUnloadNow at S_FALSE.
    shared.reset();
    EXPECT_EQ(lib().canUnloadNow(), com::S_OK);
}

TEST_F(Concurrency, ManyThreadsEachCreatingItsOwnObjects)
{
    TestKeys::get();
    std::atomic<int> failures{0};
    runThreads([&](int thread) {
        for (int round = 0; round < Rounds; ++round) {
            // Declared inside the loop, both pointers let go at the end of each round, also on
            // continue, so creation and release in one thread overlap those in others.
            com::ComPtr<com::IClassFactory> factory;
            com::ComPtr<Iversign> versign;
            if (lib().getClassObject(lacrum::CLSID_versign, com::IClassFactory::Iid,
                                     factory.put()) != com::S_OK ||
                factory->CreateInstance(nullptr, Iversign::Iid, versign.put()) != com::S_OK) {
                ++failures;
                continue;
            }
            failures += failuresOfARound(versign.get(), thread, round);
        }
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(lib().canUnloadNow(), com::S_OK);
}

TEST_F(Concurrency, LogLinesOfSimultaneousCallsStayWhole)
{
    com::ComPtr<Iversign> shared = newVersign();
    ASSERT_TRUE(shared);
    const QString missing = tempPath(QStringLiteral("missing.pem"));
    runThreads([&](int) {
        for (int round = 0; round < Rounds; ++round)
            verifySign(shared.get(), QStringLiteral("x"), QString(), missing);
    });
    const QStringList lines = logLines();
    // 8 threads times 25 rounds make 200 lines. The size alone would miss two lines mixed into
    // each other, so the next check also counts the lines that match the whole message.
    EXPECT_EQ(lines.size(), Threads * Rounds);
    EXPECT_EQ(lines.count(QStringLiteral(">> Error 1 - inicializando public_key bio")),
              Threads * Rounds);
}

} // namespace
