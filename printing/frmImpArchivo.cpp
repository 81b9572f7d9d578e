// The stored-print-files window: loading the list, printing, copying and deleting a file.
#include "frmImpArchivo.h"
#include "ui_frmImpArchivo.h"

#include "ArchivoAcotado.h"
#include "ArchivoDurable.h"
#include "CDataBase.h"
#include "CImpresion.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "ImpArchivoDb.h"
#include "Impresoras.h"
#include "MotorInforme.h"
#include "PaginasGuardadas.h"
#include "StringTable.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QTreeWidget>

namespace {

const QString TituloImpresion = QStringLiteral("Impresion desde Archivo");
const QString TituloBorrado = QStringLiteral("Impresión desde Archivo");
// Goes in the description column of a line whose file is not among the .imp files found in the
// folder, alone or before the row's own description.
const QString MarcaFalta = QStringLiteral("(No se encuentra el archivo)");
const QString PreguntaBorrado = QStringLiteral("¿Está seguro que desea borrar el archivo?");

QString titulo()
{
    return QString::fromUtf16(ApplicationTitle);
}

// A name that stays inside its folder: no folder part, not "." nor "..".
bool nombreSeguro(const QString &nombre)
{
    // Register names are joined to a folder path for printing, copying and deleting, so anything
    // that could lead elsewhere is refused: "sub/a.imp" fails for its slash, while "a..b.imp"
    // passes because only a name that is exactly ".." is turned down.
    return !nombre.isEmpty() && !nombre.contains(u'/') && nombre != u"." && nombre != u"..";
}

// Shared end of the load, print and delete handlers: they catch everything here, since an
// exception must not pass through Qt's event loop. Copying shows a message of its own.
void muestraError(QWidget *form, const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     titulo() + QStringLiteral(" - Error"), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, form);
}

// Builds the error without throwing it; the caller throws. `archivo` may be one path or several
// joined with commas, as at the end of borra.
ZelError archivoNoBorrado(const QString &archivo)
{
    return ZelError(75, QStringLiteral("No se pudo borrar el archivo %1.").arg(archivo),
                    QStringLiteral("frmImpArchivo.cmdBorrar_Click"));
}

} // namespace

// The order matters: setupUi creates the widgets that the pointers below refer to, the list is
// loaded before its columns are measured, and the window size is fixed last, from the minimum
// sizes that the measuring set.
frmImpArchivo::frmImpArchivo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmImpArchivo>())
{
    ui->setupUi(this);
    lstArchivos = ui->lstArchivos;
    cmdGrabar = ui->cmdGrabar;
    cmdImprimir = ui->cmdImprimir;
    cmdBorrar = ui->cmdBorrar;
    cmdSalir = ui->cmdSalir;
    // The hidden columns are the line's own storage: printing, copying and deleting read the type,
    // the identifier and the folder back from them instead of asking the register again.
    for (int c : {ColIddt, ColTipo, ColPath})
        lstArchivos->setColumnHidden(c, true);

    // A click on a line that is already selected changes no selection, so the click has its own
    // connection. A click on another line may run the handler twice, which does no harm because it
    // only enables buttons.
    connect(lstArchivos, &QTreeWidget::itemClicked, this, [this] { lstArchivos_ItemClick(); });
    // Moving along the list with the keyboard picks a line as a click does.
    connect(lstArchivos, &QTreeWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when the selection is cleared, as borra does after deleting; there
        // is no line to act on then.
        if (lineaElegida())
            lstArchivos_ItemClick();
    });
    connect(cmdImprimir, &QPushButton::clicked, this, &frmImpArchivo::cmdImprimir_Click);
    connect(cmdGrabar, &QPushButton::clicked, this, &frmImpArchivo::cmdGrabar_Click);
    connect(cmdBorrar, &QPushButton::clicked, this, &frmImpArchivo::cmdBorrar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &frmImpArchivo::cmdSalir_Click);

    Form_Load();
    ajustaColumnas();
    setFixedSize(sizeHint());
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    lstArchivos->setFocus();
}

frmImpArchivo::~frmImpArchivo() = default;

// Runs once, from the constructor: it adds to the list and to m_archivos without emptying them
// first. Errors are shown and not passed on, so the window still opens with the lines loaded up to
// that point.
void frmImpArchivo::Form_Load()
{
    // From now on a layout made to print stored pages reads nothing of the print image.
    Constantes::gOrigenImp = QStringLiteral("A");
    try {
        m_carpeta = CImpresion::CarpetaArchivos();
        if (m_carpeta.isEmpty()) {
            Dialogs::message(StringTable::text(813), titulo(), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            // Without a folder the list stays empty; the rest of the constructor still runs.
            return;
        }
        // mkdir makes the last level only, so a folder whose parent does not exist ends in this
        // error.
        if (!QFileInfo(m_carpeta).isDir() && !QDir().mkdir(m_carpeta))
            throw ZelError(76, QStringLiteral("No se pudo crear la carpeta %1.").arg(m_carpeta),
                           QStringLiteral("frmImpArchivo.Form_Load"));
        // A print run that died before its file took its name left only that unfinished file;
        // one that died after its commit left the files it replaced.
        ArchivoDurable::DescartaProvisorios(m_carpeta);
        // Both clean-ups come before the register query and the folder listing, so that the two
        // are compared after leftovers have been dealt with.
        ArchivoDurable::TerminaBajas(Inicio::baseDeDatos(), m_carpeta);
        const QList<ImpArchivoDb::Registro> registros =
            ImpArchivoDb::DeCarpeta(Inicio::baseDeDatos(), m_carpeta);
        // The match is case-sensitive: a file "X.IMP" is not listed, and a row that names it would
        // be shown as missing.
        const QStringList presentes =
            QDir(m_carpeta).entryList({QStringLiteral("*.imp")}, QDir::Files | QDir::CaseSensitive,
                                      QDir::Name);
        for (const ImpArchivoDb::Registro &r : registros)
            if (presentes.contains(r.nombre))
                m_archivos.append(r.nombre);
        QStringList faltan;
        for (const ImpArchivoDb::Registro &r : registros) {
            // A row with such a name gets no line and is not reported as missing either.
            if (!nombreSeguro(r.nombre))
                continue;
            // A row whose file is gone stays in the list, marked, so that it can be deleted.
            const bool falta = !m_archivos.contains(r.nombre);
            if (falta)
                faltan << r.nombre;
            auto *linea = new QTreeWidgetItem(lstArchivos);
            linea->setText(ColNombre, r.nombre);
            linea->setText(ColIddt, r.iddt);
            // Three cases: a present file shows its description, a missing one without description
            // shows the mark alone, and a missing one with a description shows the mark, a space
            // and the description.
            linea->setText(ColDescri, !falta           ? r.descri
                                      : r.descri.isEmpty() ? MarcaFalta
                                                           : MarcaFalta + u' ' + r.descri);
            linea->setText(ColTipo, r.tipo);
            linea->setText(ColPath, r.path);
        }
        faltan.sort();
        // One message names all the missing files together. It appears during construction, before
        // the window itself is on screen.
        if (!faltan.isEmpty())
            Dialogs::message(QStringLiteral("No se encuentran estos archivos de impresión "
                                            "registrados:\r\n%1\r\nSe muestran marcados en la "
                                            "lista; puede borrarlos.")
                                 .arg(faltan.join(QStringLiteral("\r\n"))),
                             titulo(), Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok, this);
    } catch (const std::exception &e) {
        muestraError(this, e);
    }
}

void frmImpArchivo::ajustaColumnas()
{
    // "Nombre" wide enough for the longest name, "Descripción" about twice as wide.
    const QFontMetrics fm = lstArchivos->fontMetrics();
    // The sample name sets a lower bound, so an empty list or one of short names still gets a
    // usable column.
    int nombre = fm.horizontalAdvance(QStringLiteral("CL0000000000000000A.imp"));
    for (int i = 0; i < lstArchivos->topLevelItemCount(); ++i)
        nombre = qMax(nombre, fm.horizontalAdvance(lstArchivos->topLevelItem(i)->text(0)));
    nombre += 3 * fm.averageCharWidth();
    lstArchivos->setColumnWidth(ColNombre, nombre);
    lstArchivos->header()->setStretchLastSection(false);
    lstArchivos->header()->setSectionResizeMode(ColDescri, QHeaderView::Stretch);
    // With a name column of 200 pixels the list is at least 600 wide plus its frame, which leaves
    // about 400 for the description, the only other visible column.
    lstArchivos->setMinimumWidth(3 * nombre + lstArchivos->frameWidth() * 2);
    lstArchivos->setMinimumHeight(12 * fm.height());
}

void frmImpArchivo::lstArchivos_ItemClick()
{
    habilitaBotones();
}

// Buttons are only ever enabled here, also when one is pressed with no line chosen. An enabled
// button therefore proves nothing about the selection, and each handler asks lineaElegida itself.
void frmImpArchivo::habilitaBotones()
{
    cmdImprimir->setEnabled(true);
    cmdBorrar->setEnabled(true);
    cmdGrabar->setEnabled(true);
}

// Null when nothing is selected. The tree owns the item, so the pointer is good only until the
// line is deleted.
QTreeWidgetItem *frmImpArchivo::lineaElegida() const
{
    const QList<QTreeWidgetItem *> elegidas = lstArchivos->selectedItems();
    return elegidas.isEmpty() ? nullptr : elegidas.first();
}

// Uses the folder stored in the line, not m_carpeta. Since it throws for a bad name, the click
// handlers call it inside their try blocks.
QString frmImpArchivo::archivoDe(const QTreeWidgetItem &linea) const
{
    const QString nombre = linea.text(ColNombre);
    if (!nombreSeguro(nombre))
        throw ZelError(52,
                       QStringLiteral("El nombre de archivo \"%1\" no es válido.").arg(nombre),
                       QStringLiteral("frmImpArchivo"));
    return QDir(linea.text(ColPath)).filePath(nombre);
}

// Asks for confirmation, then for the paper if the type needs it, and only then looks for the file
// and hands its stored pages to PaginasGuardadas.
void frmImpArchivo::cmdImprimir_Click()
{
    QTreeWidgetItem *linea = lineaElegida();
    if (!linea) {
        habilitaBotones();
        return;
    }
    try {
        const QString nombre = linea->text(ColNombre);
        if (Dialogs::message({QStringLiteral("Esta Ud. seguro que desea imprimir el archivo '%1'?")
                                  .arg(nombre),
                              TituloImpresion, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                              Dialogs::Answer::Yes},
                             this) != Dialogs::Answer::Yes)
            return;
        const QString tipo = linea->text(ColTipo);
        QString aviso;
        // CP and SP wait for the user to load a form, CL and SL go straight on, and a line of
        // another type ends here without printing.
        if (tipo == u"CP")
            aviso = QStringLiteral("Coloque el formulario único y presione Enter ( para continuar )");
        else if (tipo == u"SP")
            aviso = QStringLiteral("Cargue el formulario correspondiente a Subitems/Cta. y Orden "
                                   "de Terceros y presione Enter ( para continuar )");
        else if (tipo != u"CL" && tipo != u"SL")
            return;
        if (!aviso.isEmpty() &&
            Dialogs::message({aviso, titulo(), Dialogs::Icon::None, Dialogs::Buttons::YesNo,
                              Dialogs::Answer::Yes},
                             this) != Dialogs::Answer::Yes)
            return;
        const QString archivo = archivoDe(*linea);
        if (!QFileInfo(archivo).isFile())
            throw ZelError(53, QStringLiteral("File not found: %1").arg(archivo),
                           QStringLiteral("frmImpArchivo.cmdImprimir_Click"));
        // The empty name selects the default printer. The document title is the file name up to
        // its last dot: "CL01A.imp" gives "CL01A", which is also the name offered if that printer
        // is the PDF one.
        PaginasGuardadas::Imprime(archivo, QString(), QFileInfo(nombre).completeBaseName(), this);
    } catch (const std::exception &e) {
        muestraError(this, e);
    }
}

// Copies the line's file to a place the user picks, going through a temporary file beside the
// target so that the target name only ever receives a finished copy.
void frmImpArchivo::cmdGrabar_Click()
{
    QTreeWidgetItem *linea = lineaElegida();
    if (!linea) {
        habilitaBotones();
        return;
    }
    try {
        const QString origen = archivoDe(*linea);
        const QString nombre = linea->text(ColNombre);
        // Offered beside the file; where its folder is gone, in the user's home folder.
        const QString propuesto = QFileInfo(linea->text(ColPath)).isDir()
                                      ? origen
                                      : QDir(QDir::homePath()).filePath(nombre);
        const QString destino = Dialogs::chooseFile(
            {Dialogs::FileChooser::Mode::Save, QString(), propuesto,
             QStringLiteral("Archivos de Impresión Velna (*.imp)")},
            this);
        if (destino.isEmpty())
            return;
        if (!QFileInfo(origen).isFile())
            throw ZelError(53, QStringLiteral("File not found: %1").arg(origen),
                           QStringLiteral("frmImpArchivo.cmdGrabar_Click"));
        const QFileInfo elegido(destino);
        // Canonical paths resolve links and relative parts, so the same file reached by another
        // route is recognised. The path is empty for a file that does not exist, hence the exists
        // test first.
        if (elegido.exists() && elegido.canonicalFilePath() == QFileInfo(origen).canonicalFilePath())
            return; // already there
        // A file of that name, which the chooser let the user replace, goes only once the copy
        // is complete beside it.
        const QString provisorio = destino + QStringLiteral(".tmp");
        // Clears what an interrupted copy may have left under the temporary name.
        QFile::remove(provisorio);
        // Within the limit of a print file and no further than it measured.
        ArchivoAcotado::Copia(origen, provisorio, ArchivoAcotado::MaxImpresion,
                              QStringLiteral("frmImpArchivo.cmdGrabar_Click"));
        // QFile::rename does not overwrite, so an existing target has to be removed first; the
        // rename is tried only if that worked.
        if ((elegido.exists() && !QFile::remove(destino)) || !QFile::rename(provisorio, destino)) {
            QFile::remove(provisorio);
            throw ZelError(75, QStringLiteral("No se pudo escribir %1.").arg(destino),
                           QStringLiteral("frmImpArchivo.cmdGrabar_Click"));
        }
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error al Copiar: ") + ErrorTexto::descripcion(e),
                         titulo(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

// Decides which register types go with the chosen line and words the question to match; nothing is
// deleted before the user answers Yes.
void frmImpArchivo::cmdBorrar_Click()
{
    QTreeWidgetItem *linea = lineaElegida();
    if (!linea)
        return;
    try {
        const QString tipo = linea->text(ColTipo);
        const QString clase = tipo.left(2);
        // A continuation line (SL or SP) is deleted by its own type alone, leaving sheet 1
        // registered.
        QStringList tipos{tipo};
        bool todos = false;
        Dialogs::MessageBox pregunta{PreguntaBorrado, titulo(), Dialogs::Icon::None,
                                     Dialogs::Buttons::YesNo, Dialogs::Answer::No};
        if (clase == u"CL" || clase == u"CP") {
            // Sheet 1 goes with the continuation sheets of the same printer.
            const QString continuacion = clase == u"CL" ? QStringLiteral("SL") : QStringLiteral("SP");
            tipos = {clase};
            // Any continuation row of the same identifier widens the deletion: for a CL line with
            // SL rows, `tipos` becomes SL and CL and the question warns that all files go. With
            // none, only CL is deleted.
            if (!ImpArchivoDb::DeDeclaracion(Inicio::baseDeDatos(), linea->text(ColIddt),
                                             {continuacion})
                     .isEmpty()) {
                pregunta.text = QStringLiteral("Se borrarán todos los archivos del despacho.\r\n"
                                               "¿Desea confirmar la operación?");
                tipos = {continuacion, clase};
                todos = true;
            } else if (clase == u"CL") {
                pregunta.icon = Dialogs::Icon::Question;
                pregunta.title = TituloBorrado;
            }
        }
        if (Dialogs::message(pregunta, this) != Dialogs::Answer::Yes)
            return;
        // borra frees the line, so `linea` must not be used after this call.
        borra(linea, tipos, todos);
        habilitaBotones();
    } catch (const std::exception &e) {
        muestraError(this, e);
    }
}

// Works in a fixed order: collect the file names while their rows still exist, delete the rows and
// the chosen file together, then the other files, then the lines of the list.
void frmImpArchivo::borra(QTreeWidgetItem *linea, const QStringList &tipos, bool todosLosArchivos)
{
    CDataBase &db = Inicio::baseDeDatos();
    // The texts are copied now because the line is deleted further down, while its identifier and
    // folder are still needed to find the others.
    const QString iddt = linea->text(ColIddt);
    const QString archivo = archivoDe(*linea);
    const QString carpeta = linea->text(ColPath);

    // The declaration's other files in this folder, with the unregistered copies (".imp2",
    // ".imp3", ...) of each, when the user agreed to delete them all.
    QStringList otros;
    if (todosLosArchivos) {
        const QStringList presentes = QDir(carpeta).entryList(QDir::Files);
        for (const ImpArchivoDb::Registro &r : ImpArchivoDb::DeDeclaracion(db, iddt, tipos)) {
            if (r.path != carpeta || !nombreSeguro(r.nombre))
                continue;
            // The name is escaped and anchored, then followed by optional digits: for "SL01.imp"
            // it takes "SL01.imp" and "SL01.imp2", but not "SL01.imp.tmp" or "XSL01.imp".
            const QRegularExpression copia(QRegularExpression::anchoredPattern(
                QRegularExpression::escape(r.nombre) + QStringLiteral("\\d*")));
            for (const QString &p : presentes)
                if (copia.match(p).hasMatch())
                    otros.append(QDir(carpeta).filePath(p));
        }
    }
    // The chosen file is removed inside the transaction below, so it must not be tried a second
    // time with the rest.
    otros.removeAll(archivo);

    {
        // The commit is reached only once the chosen file is gone; a failed removal throws before
        // it. A file that was already missing counts as removed, which lets the user delete a
        // marked line.
        Transaction t(db);
        ImpArchivoDb::Borra(db, iddt, tipos);
        if (QFileInfo::exists(archivo) && !QFile::remove(archivo))
            throw archivoNoBorrado(archivo);
        t.commit();
    }
    // Their rows are gone: a file left behind would only be clutter, never listed again.
    QStringList quedan;
    // A failure does not stop the loop; the names are kept and reported at the end.
    for (const QString &otro : std::as_const(otros))
        if (!QFile::remove(otro))
            quedan << otro;

    delete linea;
    if (todosLosArchivos) {
        // Goes backwards because each deletion shifts the indexes of the lines after it.
        for (int i = lstArchivos->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *l = lstArchivos->topLevelItem(i);
            if (l->text(ColIddt) == iddt && tipos.contains(l->text(ColTipo)) &&
                l->text(ColPath) == carpeta)
                delete l;
        }
    }
    // Qt may move the current line to a neighbour after a deletion. Clearing it means that
    // pressing delete again does not act on a line the user did not pick.
    lstArchivos->clearSelection();
    lstArchivos->setCurrentItem(nullptr);
    // Thrown last, when rows and lines are already gone, so the caller has only the message left
    // to show.
    if (!quedan.isEmpty())
        throw archivoNoBorrado(quedan.join(QStringLiteral(", ")));
}

void frmImpArchivo::cmdSalir_Click()
{
    close();
}
