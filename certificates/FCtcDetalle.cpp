// One certificate version with its input lines.
#include "FCtcDetalle.h"
#include "ui_FCtcDetalle.h"

#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"
#include "ZelError.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Shows one certificate version in a modal box: labels take the fields of the first record of one
// record set, and the list gets a row for each record of the other. InitForm clears the form, runs
// both loaders and centres the window before it opens it, so a failed load ends in an error box
// instead of a half-filled window. The loaders rethrow with their own name added to the error's
// source, and InitForm is where that error stops.
constexpr Qt::WindowFlags CtcDetalleFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// The labels that show a field of the certificate's first record.
constexpr std::pair<const char *, const char *> etiquetasCtcDetalle[] = {
    {"lblCTC", "C1"},           {"lblVersion", "C2"},  {"lblFecReg", "C3"},
    {"lblEstado", "C4"},        {"lblFecEst", "C15"},  {"lblCuitIE", "C5"},
    {"lblObservaciones", "C6"}, {"lblIdCert", "C7"},   {"lblFecCert", "C8"},
    {"lblDocumento", "C9"},     {"lblDictamen", "C10"}, {"lblFecIntervencion", "C11"},
    {"lblposAra", "C12"},       {"lblUnidad", "C13"},  {"lblCantidad", "C14"}};

// The error passed on with the loader's name added to its source.
[[noreturn]] void relanzaCtcDetalle(const std::exception &e, const QString &procedimiento)
{
    // Only a ZelError carries a source. With source "A" the new one reads "A -
    // FCtcDetalle.CargaCtc"; another exception type, or an empty source, leaves the procedure name
    // alone.
    const auto *z = dynamic_cast<const ZelError *>(&e);
    const QString origen = z && !z->source().isEmpty()
                               ? z->source() + QStringLiteral(" - ") + procedimiento
                               : procedimiento;
    throw ZelError(ErrorTexto::numero(e), ErrorTexto::descripcion(e), origen);
}

} // namespace

void muestraErrorAperturaCtc(QWidget *form, const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error: [%1] - %2")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, form);
}

FCtcDetalle::FCtcDetalle(QWidget *parent) : QDialog(parent, CtcDetalleFlags), ui(new Ui::FCtcDetalle)
{
    ui->setupUi(this);
    setWindowFlags(CtcDetalleFlags);
    setModal(true);
    LVIns = ui->LVIns;
    cmdExit = ui->cmdExit;
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

FCtcDetalle::~FCtcDetalle() = default;

QLabel *FCtcDetalle::label(const char *nombre) const
{
    // Searches the child widgets by object name and gives null when none matches. CargaCtc uses
    // the pointer directly, so a name in etiquetasCtcDetalle must match a label of the form.
    return findChild<QLabel *>(QString::fromLatin1(nombre));
}

void FCtcDetalle::InitForm(Recordset &pCtc, Recordset &pInsumos)
{
    try {
        UtilFnc::LimpiaForm(this);
        CargaCtc(pCtc);
        CargaInsumos(pInsumos);
        UtilFnc::CentraForm(this);
    } catch (const std::exception &e) {
        muestraErrorAperturaCtc(this, e);
        return;
    }
    exec();
}

void FCtcDetalle::CargaCtc(Recordset &pCtc)
{
    try {
        // Checked before moving, since the labels need a record to read. The catch below adds the
        // procedure name to this error too.
        if (pCtc.recordCount() == 0)
            throw ZelError(-1, QStringLiteral("No se encontraron datos en el recordset"));
        pCtc.moveFirst();
        for (const auto &[etiqueta, campo] : etiquetasCtcDetalle)
            label(etiqueta)->setText(
                UtilFnc::LeeCampoTexto(pCtc.value(QString::fromLatin1(campo))));
        // The declarant is not a field of the record: it comes from the session's global CUIT.
        label("lblCuitDeclarante")->setText(Inicio::gCuit);
    } catch (const std::exception &e) {
        relanzaCtcDetalle(e, QStringLiteral("FCtcDetalle.CargaCtc"));
    }
}

void FCtcDetalle::CargaInsumos(Recordset &pInsumos)
{
    try {
        // Starts at the first record wherever the caller left the set. C1 to C6 fill columns 0 to
        // 5 in that order.
        for (pInsumos.moveFirst(); !pInsumos.eof(); pInsumos.moveNext()) {
            QStringList fila;
            for (const char *campo : {"C1", "C2", "C3", "C4", "C5", "C6"})
                fila.append(UtilFnc::LeeCampoTexto(pInsumos.value(QString::fromLatin1(campo))));
            new QTreeWidgetItem(LVIns, fila);
        }
    } catch (const std::exception &e) {
        relanzaCtcDetalle(e, QStringLiteral("FCtcDetalle.CargaInsumos"));
    }
}
