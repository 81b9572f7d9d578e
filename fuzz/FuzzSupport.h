#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What every driver shares: the Qt application object some readers need, and a hard stop for
// a property that does not hold (libFuzzer and the regression run both report an abort).
namespace Fuzz {

inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "zel-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// The offscreen GUI application (App: QGuiApplication or QApplication) that readers showing
// boxes or windows need, made once. Kept to the end of the process, like the database: Qt's
// routines run after the statics.
template <typename App>
App &offscreenApplication()
{
    static App *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zel-fuzz";
        static char *argv[] = {name, nullptr};
        return new App(argc, argv);
    }();
    return *app;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

[[noreturn]] inline void broken(const char *what)
{
    qFatal("fuzz property broken: %s", what);
    std::abort();
}

inline void require(bool holds, const char *what)
{
    if (!holds)
        broken(what);
}

} // namespace Fuzz
