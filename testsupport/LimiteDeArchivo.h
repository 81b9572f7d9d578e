#pragma once

#include <QProcess>

#include <csignal>

#include <sys/resource.h>

// A file size limit, as `ulimit -f` or a quota sets it: a file cannot grow past it, and a write
// past it fails with EFBIG, or ends a process that does not ignore SIGXFSZ.

// While it lives, this process writes no file past `bytes`; a write past it fails (SIGXFSZ is
// ignored meanwhile, as the programs ignore it). A limit that holds for root too.
class LimiteDeArchivo
{
public:
    explicit LimiteDeArchivo(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_antes);
        m_senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_antes;
        limite.rlim_cur = bytes;
        m_puesto = ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~LimiteDeArchivo()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_senal);
    }
    LimiteDeArchivo(const LimiteDeArchivo &) = delete;
    LimiteDeArchivo &operator=(const LimiteDeArchivo &) = delete;

    explicit operator bool() const { return m_puesto; }

private:
    rlimit m_antes{};
    void (*m_senal)(int) = SIG_DFL;
    bool m_puesto = false;
};

// The process starts as from a shell under `ulimit -f`: its files cannot grow past `bytes`, and
// SIGXFSZ has its default action (ending it) unless the program sets another.
inline void limitaArchivosDe(QProcess &proceso, rlim_t bytes)
{
    proceso.setChildProcessModifier([bytes] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limite{};
        ::getrlimit(RLIMIT_FSIZE, &limite);
        limite.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    });
}
