#include "GoldenActual.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace GoldenActual {

QString ruta(const QString &nombre)
{
    QString prueba = QStringLiteral("fuera-de-una-prueba");
    if (const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info())
        prueba = QString::fromUtf8(info->test_suite_name()) + u'.' +
                 QString::fromUtf8(info->name());
    // A parameterised test's name holds "/": one folder, not a tree.
    prueba.replace(u'/', u'_');
    const QDir carpeta(QCoreApplication::applicationDirPath() + QStringLiteral("/golden-actual/") +
                       prueba);
    carpeta.mkpath(QStringLiteral("."));
    // Before the extension, so that the file opens as its kind does.
    const qsizetype punto = nombre.lastIndexOf(u'.');
    if (punto <= 0)
        return carpeta.filePath(nombre + QStringLiteral(".actual"));
    return carpeta.filePath(nombre.left(punto) + QStringLiteral(".actual") + nombre.mid(punto));
}

} // namespace GoldenActual
