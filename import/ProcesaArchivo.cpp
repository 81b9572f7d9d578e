// The import driver: the passes in their order, the progress panel, the end of a run.
#include "ProcesaArchivo.h"

#include "DepuraCabecera.h"
#include "Dialogs.h"
#include "FMain.h"
#include "Globals.h"
#include "LeeArchivo.h"
#include "Recordset.h"
#include "Screen.h"
#include "StringTable.h"
#include "ZelError.h"
#include "frmRecupASCII_DDT.h"
#include "frmVerErrores.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace LeeArchivo {

namespace {

void cede()
{
    QCoreApplication::processEvents();
}

// The bar cycles between 1 and 99: it shows activity, not a share of the work.
void avanza(QProgressBar &bar)
{
    if (bar.value() >= 100)
        bar.setValue(1);
    bar.setValue(bar.value() + 1);
    if (bar.value() >= 100)
        bar.setValue(1);
    cede();
}

void muestraErrores(const QString &titulo, Recordset &errores)
{
    frmVerErrores ventana;
    ventana.InitForm(titulo, errores);
}

class Corrida
{
public:
    Corrida(FMain &main, QString &archivo) : m_main(main), m_archivo(archivo) {}
    bool ejecuta();

private:
    // Ends a run that stores nothing.
    bool fin();
    void escribeErrores() { EscribeMensajes(m_archivoErrores, muestraErrores); }
    void pasa(int texto)
    {
        m_main.lblMensajes->setText(StringTable::text(texto));
        cede();
    }
    // How the passes ended: a pass failed, the final check found repeats (the error list is
    // the whole answer), or the run simply ends.
    enum class Fin { PasoFallido, Repetidos, Terminada };
    Fin verificaArchivo();

    FMain &m_main;
    QString &m_archivo;
    QString m_archivoErrores;
    Recordset m_rs;
};

bool Corrida::ejecuta()
{
    gCancelar = false;
    gHayAvisos = false;
    gIndBul.clear();
    gIndTrc.clear();
    gMddtFob = gMddtFle = gMddtAss = 0;
    gRsErrores.reset();
    QWidget &panel = *m_main.picCancelar;
    const QWidget &area = panel.parentWidget() ? *panel.parentWidget() : m_main;
    panel.move((area.width() - panel.width()) / 2, (area.height() - panel.height()) / 2);
    if (!Constantes::gArchivoBatchLog.isEmpty())
        QFile::remove(Constantes::gArchivoBatchLog);

    if (m_archivo.isEmpty()) {
        frmRecupASCII_DDT form(&m_main);
        form.exec();
        m_archivo = form.gArchivo;
        if (m_archivo.isEmpty())
            return fin();
    }
    Screen::setMousePointer(Screen::MousePointer::Busy);
    m_archivoErrores = NombreArchivoErrores(m_archivo);
    panel.show();
    panel.raise();
    pasa(947);
    if (!QFileInfo(m_archivo).isFile()) {
        AgregaError(QString(), QStringLiteral("Archivo"), QString(),
                    QStringLiteral("No se encuentra el archivo."));
        escribeErrores();
        return fin();
    }
    try {
        switch (verificaArchivo()) {
        case Fin::PasoFallido:
            panel.hide();
            escribeErrores();
            break;
        case Fin::Repetidos:
            escribeErrores();
            m_rs = Recordset();
            return false;
        case Fin::Terminada:
            break;
        }
    } catch (const std::exception &e) {
        // A fault in reading an outside file ends the run like a failed pass.
        const auto *z = dynamic_cast<const ZelError *>(&e);
        panel.hide();
        AgregaError(QString(), QStringLiteral("Archivo"), QString(),
                    z ? z->description() : QString::fromLocal8Bit(e.what()));
        escribeErrores();
    }
    return fin();
}

Corrida::Fin Corrida::verificaArchivo()
{
    const Paso paso = [this] { avanza(*m_main.pgrLee); };
    if (!VerificaSintaxis(m_archivo, m_rs, paso))
        return Fin::PasoFallido;
    if (gCancelar)
        return Fin::Terminada;
    pasa(948);
    if (!VerificaTablas(m_rs, paso))
        return Fin::PasoFallido;
    if (gCancelar)
        return Fin::Terminada;

    m_main.pgrLee->setValue(m_main.pgrLee->minimum());
    m_main.picCancelar->hide();
    const bool sinRepetidos = VerificaClaves(m_rs);
    Screen::setMousePointer(Screen::MousePointer::Default);
    if (!sinRepetidos)
        return Fin::Repetidos;
    // The header run moves the session to the declaration's office and destination type; the
    // session is the user's again once the import ends, however it ends.
    const GuardaSesion sesion;
    if (!DepuraDeclaracion(m_rs))
        return Fin::PasoFallido;
    // The checks of the columns and values and the storing of the declaration come later:
    // a file that passed the checks so far is said plainly not to be stored.
    Dialogs::message(QStringLiteral("El archivo no tiene errores de sintaxis, de tablas ni "
                                    "registros repetidos, pero la verificación de campos y "
                                    "datos y la carga de declaraciones importadas todavía no "
                                    "están disponibles: la declaración no se cargó."),
                     QStringLiteral("Lectura de Archivos"), Dialogs::Icon::Exclamation,
                     Dialogs::Buttons::Ok, &m_main);
    return Fin::Terminada;
}

bool Corrida::fin()
{
    m_rs = Recordset();
    gRsErrores.reset();
    m_main.pgrLee->setValue(m_main.pgrLee->minimum());
    m_main.picCancelar->hide();
    Screen::setMousePointer(Screen::MousePointer::Default);
    Dialogs::message(QStringLiteral("Lectura de Archivos Finalizada"), StringTable::text(100),
                     Dialogs::Icon::Information, Dialogs::Buttons::Ok, &m_main);
    Constantes::gIddtActual.clear();
    return false;
}

} // namespace

bool ProcesaArchivo(FMain &main, QString &archivo)
{
    Corrida corrida(main, archivo);
    return corrida.ejecuta();
}

} // namespace LeeArchivo
