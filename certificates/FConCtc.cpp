// The declarant's certificate query and its detail window.
#include "FConCtc.h"
#include "ui_FConCtc.h"

#include "BPrgnListas.h"
#include "CtcFnc.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FCtcDetalle.h"
#include "FItemCamposDb.h"
#include "Globals.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"
#include "ZelSrvConsultas.h"
#include "Reloj.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr Qt::WindowFlags ConCtcFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// Reports an exception caught in a slot with its number and description, in a box that belongs to
// the form.
void muestraErrorConCtc(QWidget *form, const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, form);
}

// Goes through LeeCampoTexto, so that text fields and the whole-number version both come out as
// text for the list.
QString textoConCtc(const Recordset &rs, const char *campo)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(campo)));
}

} // namespace

// Sets the limits of the entry fields and connects the signals to the slots. The member pointers
// are short cuts to widgets created by setupUi, so they are valid only after it has run.
FConCtc::FConCtc(QWidget *parent) : QDialog(parent, ConCtcFlags), ui(new Ui::FConCtc)
{
    ui->setupUi(this);
    setWindowFlags(ConCtcFlags);
    setModal(true);
    AcIctc = ui->AcIctc;
    AcCuit = ui->AcCuit;
    AcEstado = ui->AcEstado;
    LaDescCuit = ui->LaDescCuit;
    LVIns = ui->LVIns;
    cmdCons = ui->cmdCons;
    cmdExit = ui->cmdExit;

    AcIctc->setUpperCase(true);
    AcIctc->setMaxLength(14);
    AcIctc->setFixedLength(14);
    AcIctc->setButtonVisible(false);
    AcCuit->setUpperCase(true);
    AcCuit->setMaxLength(11);
    AcEstado->setUpperCase(true);
    AcEstado->setMaxLength(4);
    AcEstado->setButtonVisible(true);
    AcEstado->setTypeOfList(Entrel::ListCodes);
    AcEstado->setNColumns(2);
    AcEstado->setValidateWithList(true);
    // The exit button does not trigger validation, so the user can leave while a field holds a
    // value that would be refused.
    Entrel::setCausesValidation(cmdExit, false);
    // Lets eventFilter see the keys pressed in the list before the list handles them.
    LVIns->installEventFilter(this);

    connect(AcCuit, &Entrel::Validate, this, &FConCtc::AcCuit_Validate);
    connect(AcCuit, &Entrel::CheckValue, this, &FConCtc::AcCuit_CheckValue);
    connect(AcEstado, &Entrel::ListRequest, this, &FConCtc::AcEstado_ListRequest);
    connect(cmdCons, &QPushButton::clicked, this, &FConCtc::cmdCons_Click);
    connect(cmdExit, &QPushButton::clicked, this, &FConCtc::cmdExit_Click);
    connect(LVIns, &QTreeWidget::itemDoubleClicked, this, &FConCtc::LVIns_DblClick);
}

FConCtc::~FConCtc() = default;

// Opens the query and returns when the window closes. gpIctc is emptied first, so it stays empty
// unless a row is chosen; a failure while preparing is shown and the window does not open.
void FConCtc::InitForm()
{
    try {
        UtilFnc::LimpiaForm(this);
        gpIctc.clear();
        LaDescCuit->clear();
        UtilFnc::CentraForm(this);
    } catch (const std::exception &e) {
        QGuiApplication::restoreOverrideCursor();
        muestraErrorAperturaCtc(this, e);
        return;
    }
    exec();
}

// An emptied field has no name to show, so the description of the previous CUIT is removed.
void FConCtc::AcCuit_Validate(bool &cancel)
{
    if (!cancel && AcCuit->text().isEmpty())
        LaDescCuit->clear();
}

void FConCtc::AcCuit_CheckValue(bool &reject)
{
    const Reloj reloj;
    // Refused until the lookup succeeds, so each early return below leaves the value rejected.
    reject = true;
    const QString cuit = AcCuit->text();
    if (cuit.isEmpty()) {
        LaDescCuit->clear();
        return;
    }
    ZelSrv::DatosIPR datos;
    QString error;
    if (!ZelSrv::ConsultaIPR(cuit, datos, 1, error)) {
        AcCuit->SetFocus();
        return;
    }
    LaDescCuit->setText(datos.campo[5]);
    reject = false;
}

void FConCtc::AcEstado_ListRequest(EntrelListRequest &request)
{
    BPrgn::CargaListaPTR(*AcEstado, QStringLiteral("ESTCER"), request, 800, 2000);
}

// Starts each query from new record sets and an empty list, so a failed query shows no rows of the
// previous one. The sets stay open afterwards because the detail window reads from them.
void FConCtc::cmdCons_Click()
{
    const Reloj reloj;
    try {
        for (Recordset *rs : {&m_rsCtc, &m_rsIns})
            if (rs->isOpen())
                rs->close();
        CtcFnc::CreaRsConCtc(m_rsCtc, m_rsIns);
        LVIns->clear();
        // Passed in empty, which makes the service report its failure in a box; that is why the
        // code below just returns.
        QString error;
        if (!CtcFnc::SrvSdConCtc(AcIctc->text(), AcEstado->text(), AcCuit->text(), m_rsCtc,
                                 m_rsIns, error))
            return;
        // Columns 0 and 1 must remain certificate and version: LVIns_DblClick builds its filters
        // from them and LVIns_Elige takes column 0. The list owns the items created here.
        for (m_rsCtc.moveFirst(); !m_rsCtc.eof(); m_rsCtc.moveNext())
            new QTreeWidgetItem(LVIns, {textoConCtc(m_rsCtc, "C1"), textoConCtc(m_rsCtc, "C2"),
                                        textoConCtc(m_rsCtc, "C3"), textoConCtc(m_rsCtc, "C4"),
                                        textoConCtc(m_rsCtc, "C5")});
    } catch (const std::exception &e) {
        muestraErrorConCtc(this, e);
    }
}

// Narrows both record sets to the current row's certificate and version and hands them to the
// detail window. The filters stay set afterwards; the next double click replaces them.
void FConCtc::LVIns_DblClick()
{
    const QTreeWidgetItem *fila = LVIns->currentItem();
    if (!fila || !fila->isSelected())
        return;
    try {
        // The row's own texts come from the reply: quoted so that a quote in them cannot
        // change the criteria.
        const auto literal = [](QString texto) {
            // Doubling the quotes keeps the text one literal: A'1 becomes 'A''1'.
            return QStringLiteral("'") + texto.replace(u'\'', QStringLiteral("''")) +
                   QStringLiteral("'");
        };
        m_rsCtc.setFilter(QStringLiteral("C1 = ") + literal(fila->text(0)) +
                          QStringLiteral(" AND C2 = ") + literal(fila->text(1)));
        m_rsIns.setFilter(QStringLiteral("CTC = ") + literal(fila->text(0)) +
                          QStringLiteral(" AND VERSION = ") + literal(fila->text(1)));
        FCtcDetalle detalle(this);
        detalle.InitForm(m_rsCtc, m_rsIns);
    } catch (const std::exception &e) {
        muestraErrorConCtc(this, e);
    }
}

// Chooses the current row and closes the window. The certificate is left in gpIctc, where the
// caller finds it after InitForm.
void FConCtc::LVIns_Elige()
{
    const QTreeWidgetItem *fila = LVIns->currentItem();
    if (!fila || !fila->isSelected())
        return;
    gpIctc = fila->text(0);
    cmdExit_Click();
}

// Both the exit and a choice end here with the result Rejected, so the dialog result does not tell
// them apart; gpIctc does.
void FConCtc::cmdExit_Click()
{
    for (Recordset *rs : {&m_rsCtc, &m_rsIns})
        if (rs->isOpen())
            rs->close();
    hide();
    done(QDialog::Rejected);
}

// Esc and the window's close request arrive here in a QDialog, so they also close the record sets.
void FConCtc::reject()
{
    cmdExit_Click();
}

bool FConCtc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LVIns && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            LVIns_Elige();
            // Consuming the key keeps it from going on to the dialog, where Enter would press the
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
