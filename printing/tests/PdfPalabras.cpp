/*
 * Reads printed PDFs back for the tests by running poppler's command-line tools and parsing what
 * they write. palabras turns the output of pdftotext into pages of words measured in twips, the
 * unit of the layout's controls, so that textoEn can match words to a control by plain geometry.
 * comparaConPaginaGolden goes through an image drawn by pdftoppm instead. Both start their tool
 * through correr, and what goes wrong is reported to the running test.
 */
#include "PdfPalabras.h"

#include "GoldenActual.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

QString correr(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    // waitForFinished is false after 60 seconds and also when the program could not start. The
    // exit status is asked before the exit code, which means nothing after a crash.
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
    // Compiled once for all calls. The text group can stop at the first "<" because one inside a
    // word arrives as an entity.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    QList<Pagina> paginas;
    // The first piece is what stands before page one, so mid(1) drops it. A page without words
    // still adds an empty Pagina, which keeps the index equal to the page's position.
    for (const QString &trozo : texto.split(QStringLiteral("<page ")).mid(1)) {
        Pagina pagina;
        for (auto m = word.globalMatch(trozo); m.hasNext();) {
            const auto w = m.next();
            // pdftotext measures in points, and a point is 20 twips: 36.5 becomes 730.
            const QPointF a(w.captured(1).toDouble() * 20, w.captured(2).toDouble() * 20);
            const QPointF b(w.captured(3).toDouble() * 20, w.captured(4).toDouble() * 20);
            QString t = w.captured(5);
            // "&amp;" has to come last. A printed "&lt;" arrives as "&amp;lt;"; undoing the
            // ampersand first would turn it into "<".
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
    // Judging by the middle lets a word overhang its box a little and still count once. The height
    // limit of 1000 twips is 50 points.
    for (const Palabra &p : pagina)
        if (p.caja.height() < 1000 && caja.contains(p.caja.center()))
            out << p.texto;
    return out.join(u' ');
}

ControlDiseno controlDe(const QString &diseno, const QString &nombre)
{
    // Letter case is ignored and the first match wins. A miss fails the test but still returns a
    // default control, so the caller runs on.
    for (const ControlDiseno &c : Diseno::Carga(diseno).controles)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return c;
    ADD_FAILURE() << "no control " << nombre.toStdString() << " in " << diseno.toStdString();
    return {};
}

void comparaConPaginaGolden(const QString &pdf, const QString &base, const QString &nombre)
{
    const QDir golden(QStringLiteral(ZEL_PRINTING_GOLDEN));
    // With -singlefile the tool adds no page number, so the image is found at base plus ".png".
    const QString error =
        correr(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"),
                QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QImage actual(base + QStringLiteral(".png"));
    ASSERT_FALSE(actual.isNull());
    const QString esperada = golden.filePath(nombre + QStringLiteral(".png"));
    // An updating run stores the new image and compares nothing.
    if (qEnvironmentVariableIsSet("ZEL_UPDATE_GOLDEN")) {
        actual.save(esperada);
        return;
    }
    const QImage gold(esperada);
    ASSERT_FALSE(gold.isNull()) << "no golden page " << esperada.toStdString();
    // The loop below reads both images at the same coordinates, so the sizes must agree first.
    ASSERT_EQ(actual.size(), gold.size()) << nombre.toStdString();
    const QImage a = actual.convertToFormat(QImage::Format_Grayscale8);
    const QImage g = gold.convertToFormat(QImage::Format_Grayscale8);
    qint64 distintos = 0;
    // A pixel counts when its grey differs by more than 64 levels of 255. A Letter page at 40 dpi
    // has 340 x 440 = 149600 pixels, so the share of 0.0001 lets 14 of them differ.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            distintos +=
                qAbs(int(a.pixelColor(x, y).value()) - int(g.pixelColor(x, y).value())) > 64;
    const double parte = double(distintos) / (a.width() * a.height());
    QString guardada;
    // The same bound as the expectation below, so an image is kept just when that one fails.
    if (parte > 0.0001) {
        guardada = GoldenActual::ruta(nombre + QStringLiteral(".png"));
        actual.save(guardada, "PNG");
    }
    EXPECT_LE(parte, 0.0001) << nombre.toStdString() << ": " << distintos
                             << " pixels differ; the page rendered is " << guardada.toStdString();
}
