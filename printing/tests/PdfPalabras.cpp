#include "PdfPalabras.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

QString correr(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programa + QStringLiteral(" failed: ") +
               QString::fromLocal8Bit(p.readAllStandardError());
    return QString();
}

QList<Pagina> palabras(const QString &pdf)
{
    const QString html = pdf + QStringLiteral(".html");
    const QString error = correr(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html});
    if (!error.isEmpty()) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    QFile f(html);
    f.open(QIODevice::ReadOnly);
    const QString texto = QString::fromUtf8(f.readAll());
    f.close();
    QFile::remove(html);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    QList<Pagina> paginas;
    for (const QString &trozo : texto.split(QStringLiteral("<page ")).mid(1)) {
        Pagina pagina;
        for (auto m = word.globalMatch(trozo); m.hasNext();) {
            const auto w = m.next();
            const QPointF a(w.captured(1).toDouble() * 20, w.captured(2).toDouble() * 20);
            const QPointF b(w.captured(3).toDouble() * 20, w.captured(4).toDouble() * 20);
            QString t = w.captured(5);
            for (const auto &[entidad, c] : {std::pair{"&quot;", "\""},
                                             {"&apos;", "'"},
                                             {"&lt;", "<"},
                                             {"&gt;", ">"},
                                             {"&amp;", "&"}})
                t.replace(QLatin1String(entidad), QLatin1String(c));
            pagina.append({QRectF(a, b), t});
        }
        paginas.append(pagina);
    }
    return paginas;
}

QString textoEn(const Pagina &pagina, const ControlDiseno &c)
{
    const QRectF caja(c.left, c.top, c.width, c.height);
    QStringList out;
    for (const Palabra &p : pagina)
        if (p.caja.height() < 1000 && caja.contains(p.caja.center()))
            out << p.texto;
    return out.join(u' ');
}

ControlDiseno controlDe(const QString &diseno, const QString &nombre)
{
    for (const ControlDiseno &c : Diseno::Carga(diseno).controles)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return c;
    ADD_FAILURE() << "no control " << nombre.toStdString() << " in " << diseno.toStdString();
    return {};
}
