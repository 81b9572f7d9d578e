/*
 * Lists the errors held in a record set and can append them to a text file. InitForm borrows the
 * caller's record set while the window is open: LlenaLista reads it once for the rows, and each
 * save walks it again from the start in GrabaArchivo. Both walks move the record set's position
 * and leave it at the end, so the caller cannot count on the position it had. Without a record
 * set, or with an empty one, the list is empty and a save writes only the closing lines.
 */
#include "frmVerErrores.h"

#include "BCompartidoLog.h"
#include "CDataBase.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Inicio.h"
#include "Recordset.h"
#include "Registry.h"
#include "Screen.h"
#include "Twips.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString Raya = QString(80, u'-');
// Written out because the file is opened without text translation; the line ends are thus the same
// on every platform.
const QString Fin = QStringLiteral("\r\n");

QString texto(const Recordset &rs, const char *campo)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(campo)));
}

} // namespace

frmVerErrores::frmVerErrores(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmVerErrores"));
    setWindowTitle(QStringLiteral("Errores Producidos en el Proceso"));

    lstErr = new QTreeWidget(this);
    lstErr->setObjectName(QStringLiteral("lstErr"));
    lstErr->setRootIsDecorated(false);
    lstErr->setHeaderLabels({QStringLiteral("Causante"), QStringLiteral("Item"),
                             QStringLiteral("Número"), QStringLiteral("Descripción")});
    // In twips; together they take 9745 of the list's minimum width of 9900, so all four columns
    // fit.
    const int anchos[] = {1300, 840, 885, 6720};
    for (int i = 0; i < 4; ++i)
        lstErr->setColumnWidth(i, Twips::toPixels(anchos[i]));
    lstErr->setMinimumSize(Twips::toPixels(9900), Twips::toPixels(3600));

    cmdSave = new QPushButton(QStringLiteral("&Guardar"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setAutoDefault(false);
    cmdAceptar = new QPushButton(QStringLiteral("&Salir"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdSave);
    botones->addWidget(cmdAceptar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstErr);
    layout->addLayout(botones);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(lstErr, &QTreeWidget::itemDoubleClicked, this, &frmVerErrores::lstErr_DblClick);
    connect(cmdSave, &QPushButton::clicked, this, &frmVerErrores::cmdSave_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
}

void frmVerErrores::InitForm(const QString &pIddt, Recordset &pRs)
{
    // Put in front of the constructor's caption: "X" gives "X - Errores Producidos en el Proceso".
    setWindowTitle(pIddt + QStringLiteral(" - ") + windowTitle());
    // A borrowed pointer: the caller keeps ownership, and the list and the save button read
    // through it until exec returns.
    m_rs = &pRs;
    LlenaLista();
    Screen::setMousePointer(Screen::MousePointer::Default);
    exec();
    // The record set may be destroyed once this method returns, so the pointer is not kept.
    m_rs = nullptr;
}

void frmVerErrores::LlenaLista()
{
    lstErr->clear();
    // Tested first so that moveFirst is not called on an empty record set.
    if (!m_rs || m_rs->recordCount() == 0)
        return;
    for (m_rs->moveFirst(); !m_rs->eof(); m_rs->moveNext()) {
        const QString source = texto(*m_rs, "SOURCE");
        auto *fila = new QTreeWidgetItem(lstErr, {BCompartido::TextoAntesDeBarra(source),
                                                  texto(*m_rs, "NARTEXT"),
                                                  texto(*m_rs, "ERRNRO"), texto(*m_rs, "DESC")});
        // The first column shows only the shortened source; the full text travels with the row for
        // the double click, which then needs no record set.
        fila->setData(0, Qt::UserRole, source);
    }
}

void frmVerErrores::lstErr_DblClick(QTreeWidgetItem *)
{
    // A double click makes its row the current one, so the argument is not needed; with no current
    // row nothing is shown.
    if (QTreeWidgetItem *fila = lstErr->currentItem())
        Dialogs::message(fila->data(0, Qt::UserRole).toString(), QStringLiteral("Detalle del Error"),
                         Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok, this);
}

void frmVerErrores::cmdSave_Click()
{
    try {
        Dialogs::FileChooser dialogo;
        dialogo.mode = Dialogs::FileChooser::Mode::Save;
        dialogo.folder = Paths::workFile(QStringLiteral("ErrZEL.txt"));
        dialogo.filter = QStringLiteral("Archivos de Texto (*.txt)");
        QString ruta = Dialogs::chooseFile(dialogo, this);
        // Cancelled: leaves before the pointer turns busy, with nothing written.
        if (ruta.isEmpty())
            return;
        // "errores" becomes "errores.txt", while "errores.log" keeps its own extension.
        if (QFileInfo(ruta).suffix().isEmpty())
            ruta += QStringLiteral(".txt");
        Screen::setMousePointer(Screen::MousePointer::Busy);
        GrabaArchivo(ruta);
        Screen::setMousePointer(Screen::MousePointer::Default);
    } catch (const std::exception &e) {
        // Before the box, so that the user does not have to answer it under a busy pointer.
        Screen::setMousePointer(Screen::MousePointer::Default);
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
}

void frmVerErrores::GrabaArchivo(const QString &pRuta)
{
    QString salida;
    // The whole text is built in memory before the file is opened, so a failure while reading the
    // records leaves the file untouched.
    if (m_rs && m_rs->recordCount() > 0) {
        for (m_rs->moveFirst(); !m_rs->eof(); m_rs->moveNext())
            salida += QStringLiteral("Err. Nro.: ") + texto(*m_rs, "ERRNRO") + Fin +
                      QStringLiteral("Descripción: ") + texto(*m_rs, "DESC") + Fin +
                      QStringLiteral("Causas: ") + texto(*m_rs, "SOURCE") + Fin + Raya + Fin;
    }
    // The date is the database's operation date but the time is this computer's clock, which the
    // label says. As saves add to the same file, these lines and the blank one after them mark
    // where each save ends.
    salida += QStringLiteral("Fecha: ") + Inicio::gDataBase->OperDate() +
              QStringLiteral(" - Hora del Equipo: ") +
              QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + Fin + Raya + Fin + Fin;
    QFile file(pRuta);
    const QByteArray bytes = salida.toUtf8();
    // Append creates a missing file and keeps what an existing one holds. The count is compared in
    // bytes, since a letter such as "ó" takes two in UTF-8. The flush brings out a failure, such
    // as a full disk, while it can still be reported; the destructor would close the file without
    // a word.
    if (!file.open(QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush())
        throw ZelError(75, QStringLiteral("No se puede escribir el archivo '%1'.").arg(pRuta),
                       QStringLiteral("frmVerErrores.GrabaArchivo"));
}
