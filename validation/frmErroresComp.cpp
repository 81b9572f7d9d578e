/*
 * Shows the rows of an error log in a three-column list and uses up the log in doing so. InitForm
 * drives it: it settles gBatch first, and the captions, column widths and loading that follow all
 * choose by that flag before the dialog runs modally. CargaErrores fills the list, can copy the
 * rows to a text file in the import layout, and removes the log last. An exception while loading
 * leaves InitForm before the dialog appears.
 */
#include "frmErroresComp.h"

#include "AnchoSegunFuente.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "TwipsLayout.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

using Twips::make;
using Twips::place;

namespace {

QString campo(const Recordset &rs, const char *nombre)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(nombre)));
}

} // namespace

frmErroresComp::frmErroresComp(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmErroresComp"));
    setFixedSize(Twips::toPixels(10380), Twips::toPixels(5025));
    lstErr = make<QTreeWidget>(this, "lstErr");
    place(lstErr, 112, 105, 10200, 4320);
    lstErr->setRootIsDecorated(false);
    lstErr->setColumnCount(3);
    // A finding's whole text, however long: it wraps within the list, whose window keeps the
    // size it was placed with.
    AnchoSegunFuente::columnasQueCaben(lstErr);
    cmdOk = make<QPushButton>(this, "cmdOk");
    place(cmdOk, 8992, 4515, 1320, 450);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
}

void frmErroresComp::InitCarteles()
{
    if (gBatch) {
        setWindowTitle(StringTable::text(614));
        lstErr->setHeaderLabels(
            {StringTable::text(615), StringTable::text(616), StringTable::text(618)});
    } else {
        setWindowTitle(QStringLiteral("Errores - Carga de un despacho"));
        lstErr->setHeaderLabels(
            {QStringLiteral("Campo"), QStringLiteral("Proceso"), StringTable::text(618)});
    }
    cmdOk->setText(StringTable::text(12));
    // A caption wider in the desktop's font than the button grows it leftwards, under the
    // list's right edge.
    if (const int falta = cmdOk->sizeHint().width() - cmdOk->width(); falta > 0)
        cmdOk->setGeometry(cmdOk->x() - falta, cmdOk->y(), cmdOk->width() + falta, cmdOk->height());
}

void frmErroresComp::InitForm(const QString &pPathArch, const QString &pNomArch, QDialog *pForm)
{
    QString carpeta = pPathArch;
    QString archivo = pNomArch;
    if (archivo.isEmpty()) {
        carpeta.clear();
        gBatch = true;
    }
    InitCarteles();
    // Row 0 is the import layout and row 1 the run layout, in twips. The fraction is cut off
    // before the conversion, so 1905.7874 counts as 1905.
    const double anchos[2][3] = {{1905.7874, 2470.142, 10708.953}, {764.7874, 2970.142, 6449.953}};
    for (int i = 0; i < 3; ++i)
        lstErr->setColumnWidth(i, Twips::toPixels(int(anchos[gBatch ? 1 : 0][i])));
    // The run's list is always loaded: a message shown earlier in the session does not hide it.
    CargaErrores(carpeta, archivo, gBatch);
    // Passing the current flags matters: setParent with the parent alone would reset them and turn
    // this dialog into a child widget inside pForm.
    if (pForm)
        setParent(pForm, windowFlags());
    // Centred on the screen, not over the window that called it, which may stand elsewhere.
    UtilFnc::CentraForm(this);
    exec();
    if (pForm)
        pForm->done(QDialog::Accepted);
}

void frmErroresComp::CargaErrores(const QString &pPath, const QString &pArchivo, bool pBatch)
{
    const QString origen = pBatch ? Constantes::gArchivoBatchLog : pPath + pArchivo;
    QFile texto;
    // The text file is opened before the log is read, so a path that can't be written raises the
    // error while the log is still there to be loaded again.
    if (!pBatch && !gArchivoError.isEmpty()) {
        texto.setFileName(gArchivoError);
        if (!texto.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ZelError(
                75, QStringLiteral("No se puede escribir el archivo '%1'.").arg(gArchivoError),
                QStringLiteral("frmErroresComp.CargaErrores"));
    }
    Recordset rs = Recordset::openFile(origen);
    lstErr->clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        lstErr->addTopLevelItem(
            new QTreeWidgetItem({campo(rs, "ID"), campo(rs, "OPERAC"), campo(rs, "ERRDESC")}));
        // The text line has four fields separated by tabs, one more than the list: ERRNRO appears
        // only here.
        if (texto.isOpen())
            texto.write((campo(rs, "ID") + u'\t' + campo(rs, "OPERAC") + u'\t' +
                         campo(rs, "ERRNRO") + u'\t' + campo(rs, "ERRDESC") +
                         QStringLiteral("\r\n"))
                            .toUtf8());
    }
    rs.close();
    if (texto.isOpen())
        texto.close();
    // Comes after the rows are in the list and the text file is closed; an earlier exception keeps
    // the log.
    QFile::remove(origen);
}
