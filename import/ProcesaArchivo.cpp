// The import driver: the passes in their order, the progress panel, the end of a run.
#include "ProcesaArchivo.h"

#include "CDataBase.h"
#include "CargasDb.h"
#include "DepuraCabecera.h"
#include "DepuraItems.h"
#include "Dialogs.h"
#include "FMain.h"
#include "Globals.h"
#include "Inicio.h"
#include "LeeArchivo.h"
#include "LeeArchivoPasos.h"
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
#include <QPushButton>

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
    // Ends a run that stores nothing, saying so when a file was read.
    bool fin(bool avisa = true);
    void escribeErrores() { EscribeMensajes(m_archivoErrores, muestraErrores); }
    void pasa(int texto)
    {
        m_main.lblMensajes->setText(StringTable::text(texto));
        cede();
    }
    // How the passes ended: a pass failed, a later check found errors (the error list is the
    // whole answer), the run simply ends, or the declaration is to be stored.
    enum class Fin { PasoFallido, Repetidos, Terminada, Almacenar };
    Fin verificaArchivo();
    // Stores the checked declaration and says how it went; True only without notices.
    bool almacena();

    FMain &m_main;
    QString &m_archivo;
    QString m_archivoErrores;
    qint64 m_tamano = -1;      // the file's size, checked against the limit
    CargasDb::Huella m_leido;  // what the syntax pass read of it
    Recordset m_rs;
    bool m_hayErrores = false; // a check that lets the run go on found errors
};

bool Corrida::ejecuta()
{
    // The header checks move the session to the declaration's office and destination type;
    // the session is the user's again once the import ends, however it ends.
    const GuardaSesion sesion;
    gCancelar = false;
    gHayAvisos = false;
    gIndBul.clear();
    gIndTrc.clear();
    gMddtFob = gMddtFle = gMddtAss = Decimal();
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
    // The broker stops the run with Enter or Space, as with the mouse.
    m_main.cmdCancelar->setFocus(Qt::OtherFocusReason);
    pasa(947);
    if (!QFileInfo(m_archivo).isFile()) {
        AgregaError(QString(), QStringLiteral("Archivo"), QString(),
                    QStringLiteral("No se encuentra el archivo."));
        escribeErrores();
        return fin();
    }
    try {
        // A file larger than any declaration is refused before anything reads it.
        const qint64 tamano = QFileInfo(m_archivo).size();
        const qint64 limite = TamanoMaximoArchivo(Inicio::gDataBase->CatalogoColumnas());
        if (tamano > limite) {
            panel.hide();
            AgregaError(QString(), QStringLiteral("Archivo"), QString(),
                        ArchivoDemasiadoGrande(tamano, limite));
            escribeErrores();
            return fin();
        }
        // A file stored before and left behind (its deletion did not happen) is not read again.
        CargasDb::Huella anteriorHuella;
        if (const QString anterior = DeclaracionDelArchivo(m_archivo, &anteriorHuella);
            !anterior.isEmpty()) {
            const bool quitado = QuitaArchivoLeido(m_archivo, anteriorHuella);
            panel.hide();
            AgregaError(QString(), QStringLiteral("Archivo"), QString(),
                        YaCargado(m_archivo, anterior, quitado));
            escribeErrores();
            return fin();
        }
        m_tamano = tamano;
        // The exchange file is Windows-1252; one saved in UTF-8 would store its accents
        // garbled, so the broker is told before anything is read into the declaration.
        if (ArchivoEnUtf8(m_archivo, tamano)) {
            const Dialogs::MessageBox aviso{
                QStringLiteral("El archivo %1 está grabado en UTF-8, no en Windows-1252 como lo "
                               "pide el formato de intercambio: sus letras acentuadas y eñes se "
                               "guardarían alteradas (\"Ã‘\" en lugar de \"Ñ\").\r\n"
                               "¿Desea cargarlo de todos modos?")
                    .arg(QFileInfo(m_archivo).fileName()),
                Inicio::tituloAplicacion(), Dialogs::Icon::Exclamation, Dialogs::Buttons::YesNo,
                Dialogs::Answer::No};
            Screen::setMousePointer(Screen::MousePointer::Default);
            if (Dialogs::message(aviso, &m_main) != Dialogs::Answer::Yes) {
                panel.hide();
                return fin(false);
            }
            Screen::setMousePointer(Screen::MousePointer::Busy);
        }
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
        case Fin::Almacenar:
            return almacena();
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
    // No further than the size checked against the limit: a file that grew since, or grows
    // while read, is refused by the pass.
    if (!VerificaSintaxis(m_archivo, m_rs, paso, &m_leido, m_tamano))
        return Fin::PasoFallido;
    if (gCancelar)
        return Fin::Terminada;
    pasa(948);
    if (!VerificaTablas(m_rs, paso))
        return Fin::PasoFallido;
    if (gCancelar)
        return Fin::Terminada;
    pasa(949);
    const Rotulo rotulo = [this](const QString &texto) { m_main.lblMensajes->setText(texto); };
    if (!VerificaCampos(m_rs, paso, rotulo))
        return Fin::PasoFallido;
    if (gCancelar)
        return Fin::Terminada;
    pasa(950);
    if (!VerificaDatos(m_rs, paso))
        return Fin::PasoFallido;
    if (gCancelar)
        return Fin::Terminada;
    pasa(951);
    if (!DepuraDeclaracion(m_rs))
        return Fin::PasoFallido;
    if (gCancelar)
        return Fin::Terminada;
    pasa(953);
    const AvanceItems avance{rotulo, paso};
    if (!DepuraItems(m_rs, avance, {DepuraCPL, DepuraDVD}))
        m_hayErrores = true;
    if (gCancelar)
        return Fin::Terminada;

    if (!m_hayErrores)
        pasa(986);
    m_main.pgrLee->setValue(m_main.pgrLee->minimum());
    m_main.picCancelar->hide();
    if (!VerificaClaves(m_rs))
        m_hayErrores = true;
    Screen::setMousePointer(Screen::MousePointer::Default);
    return m_hayErrores ? Fin::Repetidos : Fin::Almacenar;
}

bool Corrida::almacena()
{
    const bool conAvisos = gHayAvisos;
    if (conAvisos)
        escribeErrores();
    Screen::setMousePointer(Screen::MousePointer::Busy);
    QString numero;
    QString conservado; // why the file stays in its folder, when it changed after it was read
    InsertaDeclaracion(m_rs, numero, m_archivo, m_leido, &conservado);
    Screen::setMousePointer(Screen::MousePointer::Default);
    bool resultado = false;
    if (!numero.isEmpty()) {
        Dialogs::message(QStringLiteral("El archivo se ha cargado con éxito.\r\n"
                                        "El número provisorio de la declaración es: ") +
                             numero +
                             (conservado.isEmpty() ? QString()
                                                   : QStringLiteral("\r\n\r\n") + conservado),
                         conAvisos ? Inicio::tituloAplicacion()
                                   : QStringLiteral("Lectura de Archivos"),
                         Dialogs::Icon::Information, Dialogs::Buttons::Ok, &m_main);
        resultado = !conAvisos;
    } else {
        // Why the database refused the declaration is in the error file, beside the input.
        escribeErrores();
        Dialogs::message(QStringLiteral("No se pudo cargar la nueva Declaración."),
                         Inicio::tituloAplicacion(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                         &m_main);
    }
    m_rs = Recordset();
    gRsErrores.reset();
    return resultado;
}

bool Corrida::fin(bool avisa)
{
    m_rs = Recordset();
    gRsErrores.reset();
    m_main.pgrLee->setValue(m_main.pgrLee->minimum());
    m_main.picCancelar->hide();
    Screen::setMousePointer(Screen::MousePointer::Default);
    if (avisa)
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
