// The quota reservations query of a tariff position and an importer or exporter.
#include "frmConsResCupos.h"

#include "AnchoSegunFuente.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncWindows.h"
#include "ZelError.h"
#include "ZelSrv.h"
#include "ZelSrvConsultas.h"
#include "frmConPosAra.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Asks the central system for the quota reservations of a tariff position and an importer or
// exporter, and lists them. The position can be typed or picked in frmConPosAra, and the other
// field is looked up in a register when it is checked, to show the name. cmdCons_Click sends both
// values with the user's own number as row 0 of a message, which then brings the reply back, and
// CargarReservas turns the reply's rows into list rows. Failures in the check and in the query end
// in the same error message.
constexpr int TituloConsultaReservas = 2100;
constexpr int FallaConsultaReservas = 401;
constexpr int SinReservas = 74;
// A number of the string table, used as the title of the message, whereas SinReservas is looked up
// in the message catalogue. The two numberings are separate.
constexpr int ServicioManifiestoReservas = 46;
constexpr int NombreIPR = 5; // the register's sixth field

// The number goes in first and the description last, so a percent mark inside the description is
// not taken for a placeholder. Number 13 with the text "abc" reads "Error: 13 (abc)".
void muestraFallaReservas(const std::exception &e, QWidget *parent)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, parent);
}

} // namespace

frmConsResCupos::frmConsResCupos(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmConsResCupos"));
    setWindowTitle(QStringLiteral("Consulta Reserva de Cupos"));
    setModal(true);

    auto *lblDesp = new QLabel(QStringLiteral("Despachante:"), this);
    lblDesp->setObjectName(QStringLiteral("lblDesp"));
    lblNombre = new QLabel(this);
    lblNombre->setObjectName(QStringLiteral("lblNombre"));
    lblNombre->setFrameShape(QFrame::Box);
    lblNombre->setStyleSheet(QStringLiteral("color: darkblue"));
    // One width for both name labels, the declarant's and that of the importer or exporter.
    const int nombre = fontMetrics().horizontalAdvance(QString(40, u'X'));
    lblNombre->setMinimumWidth(nombre);

    AcIespnce = new Entrel(this);
    AcIespnce->setObjectName(QStringLiteral("AcIespnce"));
    AcIespnce->setTypeUse(Entrel::UseOptional);
    AcIespnce->setTypeMask(0);
    AcIespnce->setTypeOfList(Entrel::ListSearch);
    AcIespnce->setUpperCase(true);
    AcIespnce->setButtonVisible(true);
    AcNddtimmioe = new Entrel(this);
    AcNddtimmioe->setObjectName(QStringLiteral("AcNddtimmioe"));
    AcNddtimmioe->setTypeUse(Entrel::UseOptional);
    AcNddtimmioe->setMaxLength(11);
    AcNddtimmioe->setUpperCase(true);
    AcNddtimmioe->setButtonVisible(false);
    AnchoSegunFuente::campo(AcIespnce, QStringLiteral("9999.99.99.999WW"));
    AnchoSegunFuente::campo(AcNddtimmioe, QString(11, u'9'));
    LaLddtnomioeDesc = new QLabel(this);
    LaLddtnomioeDesc->setObjectName(QStringLiteral("LaLddtnomioeDesc"));
    LaLddtnomioeDesc->setFrameShape(QFrame::Panel);
    LaLddtnomioeDesc->setFrameShadow(QFrame::Sunken);
    LaLddtnomioeDesc->setMinimumWidth(nombre);

    auto *Label1 = new QLabel(QStringLiteral("Posicion Arancelaria"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(AcIespnce);
    auto *LaImpExp = new QLabel(QStringLiteral("Import/Export"), this);
    LaImpExp->setObjectName(QStringLiteral("LaImpExp"));
    LaImpExp->setBuddy(AcNddtimmioe);

    lstRes = new QTreeWidget(this);
    lstRes->setObjectName(QStringLiteral("lstRes"));
    // The eight captions follow the order of the reply's columns 0 to 7, which CargarReservas
    // copies by position. A column added or moved here has to change there too.
    lstRes->setHeaderLabels({QStringLiteral("Cod. Acuerdo"), QStringLiteral("Desc. Cupo"),
                             QStringLiteral("Cuit Impo/Expo"), QStringLiteral("Posicion Arancelaria"),
                             QStringLiteral("Cant. Reservada"), QStringLiteral("Fecha Reserva"),
                             QStringLiteral("Hora Reserva"), QStringLiteral("Plazo Reserva")});
    lstRes->setRootIsDecorated(false);
    // Without sorting, the rows stay in the order in which CargarReservas inserts them.
    lstRes->setSortingEnabled(false);
    AnchoSegunFuente::columnas(lstRes);

    cmdCons = new QPushButton(QStringLiteral("&Consultar"), this);
    cmdCons->setObjectName(QStringLiteral("cmdCons"));
    cmdExit = new QPushButton(QStringLiteral("&Salir"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // In a QDialog, Enter presses an auto-default button. With this off on both, Enter in a field
    // neither starts the query nor closes the form.
    for (QPushButton *b : {cmdCons, cmdExit})
        b->setAutoDefault(false);
    Entrel::setCausesValidation(cmdExit, false);

    auto *datos = new QGridLayout;
    datos->addWidget(lblDesp, 0, 0);
    datos->addWidget(lblNombre, 0, 1, 1, 2);
    datos->addWidget(Label1, 1, 0);
    datos->addWidget(AcIespnce, 1, 1);
    datos->addWidget(LaImpExp, 2, 0);
    datos->addWidget(AcNddtimmioe, 2, 1);
    datos->addWidget(LaLddtnomioeDesc, 2, 2);
    // Column 3 holds no widget. It takes the spare width, so the fields stay together on the left.
    datos->setColumnStretch(3, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdCons);
    botones->addWidget(cmdExit);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(datos);
    todo->addWidget(lstRes);
    todo->addLayout(botones);
    setTabOrder(AcIespnce, AcNddtimmioe);
    setTabOrder(AcNddtimmioe, cmdCons);
    setTabOrder(cmdCons, cmdExit);
    setTabOrder(cmdExit, lstRes);

    connect(AcIespnce, &Entrel::ButtonClick, this, &frmConsResCupos::AcIespnce_ButtonClick);
    connect(AcNddtimmioe, &Entrel::CheckValue, this, &frmConsResCupos::AcNddtimmioe_CheckValue);
    connect(AcNddtimmioe, &Entrel::Validate, this, &frmConsResCupos::AcNddtimmioe_Validate);
    connect(cmdCons, &QPushButton::clicked, this, &frmConsResCupos::cmdCons_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmConsResCupos::cmdExit_Click);
}

// Nothing to delete by hand: the widgets were created with the dialog as parent and go with it.
frmConsResCupos::~frmConsResCupos() = default;

void frmConsResCupos::InitForm()
{
    // Only the list and the declarant's name are renewed. The position and the importer or
    // exporter keep what they held when the form is opened again.
    lstRes->clear();
    lblNombre->setText(Constantes::gDescDesp);
    UtilFnc::CentraForm(this);
    AcIespnce->SetFocus();
    exec();
}

void frmConsResCupos::AcIespnce_ButtonClick()
{
    // The picker starts from the position already typed, with its date field put in UseShown. Its
    // result is read after InitForm returns, and an empty one leaves the current position as it
    // was.
    frmConPosAra consulta(this);
    consulta.adcFecha->setTypeUse(Entrel::UseShown);
    consulta.adcCod->setValue(AcIespnce->value());
    consulta.InitForm();
    if (!consulta.gpPosAran.isEmpty())
        AcIespnce->setValue(Value(consulta.gpPosAran));
}

void frmConsResCupos::AcNddtimmioe_CheckValue(bool &pReject)
{
    // Declared outside the try because the handler has to pause it before showing its message.
    Reloj reloj;
    // The old name goes first, so whatever way the check ends, no name of an earlier number stays
    // beside the new one.
    LaLddtnomioeDesc->clear();
    const QString cuit = AcNddtimmioe->value().toText();
    // An empty number is rejected without asking the register and without a message.
    if (cuit.isEmpty()) {
        pReject = true;
        return;
    }
    try {
        ZelSrv::DatosIPR datos;
        QString error;
        // Paused only for the length of the register query, then resumed for the rest of the
        // check.
        reloj.pausa();
        const bool registrado = ZelSrv::ConsultaIPR(cuit, datos, 1, error);
        reloj.reanuda();
        if (registrado) {
            LaLddtnomioeDesc->setText(datos.campo[NombreIPR]);
            return;
        }
        // A number the register does not hold is rejected, and the focus goes back to the field to
        // correct it.
        AcNddtimmioe->SetFocus();
        pReject = true;
    } catch (const std::exception &e) {
        reloj.pausa();
        muestraFallaReservas(e, this);
    }
}

void frmConsResCupos::AcNddtimmioe_Validate(bool &pCancel)
{
    // Covers the field left empty when the validation was not cancelled: no name may stay beside
    // an empty number.
    if (!pCancel && AcNddtimmioe->value().toText().isEmpty())
        LaLddtnomioeDesc->clear();
}

void frmConsResCupos::cmdCons_Click()
{
    Reloj reloj;
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        // The request is a single row: position, importer or exporter, and the user's own number,
        // in that order.
        msg->PoneCelda(0, 0, AcIespnce->value().toText());
        msg->PoneCelda(0, 1, AcNddtimmioe->value().toText());
        msg->PoneCelda(0, 2, Inicio::gCuit);
        QString error;
        // The same message object carries the request out and the reply back. On failure the list
        // keeps the rows of the previous query.
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_conscupres"), msg, TituloConsultaReservas,
                                     FallaConsultaReservas, error))
            return;
        // Row 0 of the reply is not a reservation, so exactly one row means that none was found.
        // Any other count goes to CargarReservas, where a reply of no rows at all just empties the
        // list.
        if (msg->Filas() != 1) {
            CargarReservas(*msg);
            return;
        }
        reloj.pausa();
        Dialogs::message(Catalogo::ObtieneMensaje(SinReservas),
                         StringTable::text(ServicioManifiestoReservas), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        lstRes->clear();
    } catch (const std::exception &e) {
        reloj.pausa();
        muestraFallaReservas(e, this);
    }
}

void frmConsResCupos::CargarReservas(const MensajeSrv &pMsg)
{
    try {
        lstRes->clear();
        // Starts at 1 to skip row 0, and each row is inserted at the top, so the list shows the
        // reply in reverse. A reply of four rows gives rows 3, 2 and 1, from top to bottom.
        for (int fila = 1; fila < pMsg.Filas(); ++fila) {
            QStringList columnas;
            for (int c = 0; c < 8; ++c)
                columnas << pMsg.Celda(fila, c);
            lstRes->insertTopLevelItem(0, new QTreeWidgetItem(columnas));
        }
    } catch (...) {
        // The exception goes on to the caller with this method's name as its source, and
        // cmdCons_Click shows it.
        rethrowWithSource(QStringLiteral("frmConsResCupos.CargarReservas"));
    }
}

void frmConsResCupos::cmdExit_Click()
{
    done(QDialog::Rejected);
}

// Escape reaches the dialog as reject, and so leaves by the same path as the button.
void frmConsResCupos::reject()
{
    cmdExit_Click();
}
