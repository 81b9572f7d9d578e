#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A file whose size says nothing of what it gives: the environment of a child process as the
// system shows it, which measures 0 bytes and yields the whole environment, as a file that
// another program is still writing gives more than it measured. The child holds the text in its
// environment after a line break, so that a reader of lines finds it on lines of its own.
class ArchivoSinMedida
{
public:
    explicit ArchivoSinMedida(const QByteArray &contenido)
    {
        QProcessEnvironment entorno;
        entorno.insert(QStringLiteral("ZEL_CONTENIDO"), u'\n' + QString::fromLatin1(contenido));
        m_hijo.setProcessEnvironment(entorno);
        m_hijo.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
        m_hijo.waitForStarted();
    }
    ~ArchivoSinMedida()
    {
        m_hijo.kill();
        m_hijo.waitForFinished();
    }
    ArchivoSinMedida(const ArchivoSinMedida &) = delete;
    ArchivoSinMedida &operator=(const ArchivoSinMedida &) = delete;

    QString ruta() const { return QStringLiteral("/proc/%1/environ").arg(m_hijo.processId()); }

private:
    QProcess m_hijo;
};
