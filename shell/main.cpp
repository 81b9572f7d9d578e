#include "Globals.h"
#include "QtDialogs.h"
#include "StringTable.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zel"));
    QApplication::setApplicationVersion(QStringLiteral(ZEL_VERSION));
    Dialogs::install(std::make_shared<QtDialogs>());
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Constantes::gVersion = QStringLiteral(ZEL_VERSION);

    QMainWindow window;
    window.setWindowTitle(StringTable::text(100));
    window.showMaximized();
    return QApplication::exec();
}
