// The export crossing query: the number, its check, the run of the queries and the reset.
#include "frmCruceExpo.h"
#include "ui_frmCruceExpo.h"

#include "AnchoSegunFuente.h"
#include "CruceExpo.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "frmDecOfic.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Checks an export declaration's number, runs a chain of queries on it and shows the results on a
// set of tabs. The form has two states: in the first the number can be entered and the tabs are
// hidden, in the second the number is locked and the tabs are shown. SCMostrarDatos_Click goes
// from the first to the second when ConsultaCruce succeeds as a whole, and Reinicia goes back. The
// queries share the header row in m_cabecera, which has to be read first, and the row arrays,
// which are emptied before each run.
constexpr int NoEsPermiso = 815;
constexpr int NoEsExportacion = 816;
// These four are positions in m_cabecera, read through Cabecera. They must follow the column order
// of the header row and stay below the 30 entries LimpiaValores gives it.
constexpr int ColumnaEstado = 0;
constexpr int ColumnaProcedimiento = 5;
constexpr int ColumnaRelacionada = 7;
constexpr int ColumnaClave = 24;

} // namespace

frmCruceExpo::frmCruceExpo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      ui(new Ui::frmCruceExpo)
{
    ui->setupUi(this);
    setModal(true);
    // Aliases of widgets created by setupUi. EtiquetasDeValor and Listas use some of them, so they
    // have to be set before either is called.
    SFDeclaracion = ui->SFDeclaracion;
    EcDeclaracion = ui->EcDeclaracion;
    SCMostrarDatos = ui->SCMostrarDatos;
    SCReiniciar = ui->SCReiniciar;
    SCSalir = ui->SCSalir;
    STDeclaracion = ui->STDeclaracion;
    LAcddteta = ui->LAcddteta;
    GMotivos = ui->GMotivos;
    GDocumentos = ui->GDocumentos;
    GItems = ui->GItems;
    GManifiestos = ui->GManifiestos;
    GContenedores = ui->GContenedores;
    GHisItem = ui->GHisItem;
    GHiscont = ui->GHiscont;

    EcDeclaracion->setUpperCase(true);
    EcDeclaracion->setButtonVisible(true);
    EcDeclaracion->setTypeOfList(Entrel::ListSearch);
    AnchoSegunFuente::campo(EcDeclaracion, QStringLiteral("WWWWWWWWWWWWWWWW"));
    ui->LADeclaracion->setBuddy(EcDeclaracion);
    Entrel::setCausesValidation(SCSalir, false);
    Entrel::setCausesValidation(SCReiniciar, false);

    // Value labels: white, single border, centred; wide enough for a date or a description.
    const int fecha = fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00"));
    const int descripcion = fontMetrics().horizontalAdvance(QString(32, u'X'));
    // Labels that show a description and get the wider minimum. A value label not named here gets
    // the width of a date.
    const QList<QLabel *> largas{ui->LADescDest, ui->LADescImpExp, ui->LADescDespachante,
                                 LAcddteta, ui->Lacddtpagore, ui->LACanal};
    for (QLabel *dato : EtiquetasDeValor()) {
        dato->setFrameShape(QFrame::Box);
        dato->setAlignment(Qt::AlignCenter);
        dato->setAutoFillBackground(true);
        QPalette blanco = dato->palette();
        blanco.setColor(QPalette::Window, Qt::white);
        dato->setPalette(blanco);
        dato->setMinimumWidth(largas.contains(dato) ? descripcion : fecha);
    }

    GMotivos->setHeaderLabels({QStringLiteral("Motivo"), QStringLiteral("Descripción")});
    GDocumentos->setHeaderLabels({QStringLiteral("Descripción"), QStringLiteral("Presentado")});
    GItems->setHeaderLabels({QStringLiteral("Ítem"), QStringLiteral("Cumplido Real")});
    GManifiestos->setHeaderLabels({QStringLiteral("Compañía"), QStringLiteral("Título"),
                                   QStringLiteral("Manifiesto"), QStringLiteral("Estado"),
                                   QStringLiteral("Fecha Pre.")});
    GContenedores->setHeaderLabels({QStringLiteral("Cumplidos"), QStringLiteral("Puesta a Bordo"),
                                    QStringLiteral("Cantidad"), QStringLiteral("Peso Cumplido"),
                                    QStringLiteral("Manifestado")});
    GHisItem->setHeaderLabels({QStringLiteral("Ítem"), QStringLiteral("Cumplido Real")});
    GHiscont->setHeaderLabels({QStringLiteral("Número"), QStringLiteral("Pab"),
                               QStringLiteral("Cant. Cum."), QStringLiteral("Peso Cum.")});
    // Done after the headings above, since they set how many columns each list has.
    for (QTreeWidget *lista : Listas()) {
        lista->setSortingEnabled(false);
        lista->setRootIsDecorated(false);
        AnchoSegunFuente::columnas(lista);
    }

    // Every tab caption in sight, and the tabs within reach of the keyboard from anywhere in
    // the form.
    STDeclaracion->tabBar()->setUsesScrollButtons(false);
    // Moves to the next enabled tab in the direction of paso, passing over disabled ones and
    // wrapping round. Adding n keeps the remainder from going negative: with 5 tabs, from tab 0
    // and paso -1, the first try is (0 - 1 + 5) % 5 = 4. If no other tab is enabled, the current
    // one stays.
    const auto pasaPestana = [this](int paso) {
        const int n = STDeclaracion->count();
        for (int i = 1; i < n; ++i) {
            const int tab = (STDeclaracion->currentIndex() + paso * i + n) % n;
            if (STDeclaracion->isTabEnabled(tab)) {
                STDeclaracion->setCurrentIndex(tab);
                return;
            }
        }
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated,
            this, [=] { pasaPestana(1); });
    // Qt reports Shift+Tab as Key_Backtab, so the shortcut has to name that key and not Key_Tab.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this),
            &QShortcut::activated, this, [=] { pasaPestana(-1); });

    // The form keeps its size while the tabs are hidden.
    QSizePolicy politica = STDeclaracion->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    STDeclaracion->setSizePolicy(politica);
    // The size is frozen only after the widths, the headings and the size policy are set. Fixed
    // earlier, it would not take them into account.
    adjustSize();
    setFixedSize(size());

    connect(EcDeclaracion, &Entrel::ButtonClick, this, &frmCruceExpo::EcDeclaracion_ButtonClick);
    connect(EcDeclaracion, &Entrel::CheckValue, this, &frmCruceExpo::EcDeclaracion_CheckValue);
    connect(SCMostrarDatos, &QPushButton::clicked, this, &frmCruceExpo::SCMostrarDatos_Click);
    connect(SCReiniciar, &QPushButton::clicked, this, &frmCruceExpo::SCReiniciar_Click);
    connect(SCSalir, &QPushButton::clicked, this, &frmCruceExpo::SCSalir_Click);

    UtilFnc::CentraForm(this);
    // Comes last because it needs the widget aliases, and it hides the tabs only after the form's
    // size has been fixed with them in it.
    Reinicia();
}

// Here, where ui_frmCruceExpo.h makes the Ui type complete, as deleting it requires.
frmCruceExpo::~frmCruceExpo() = default;

// The one list of labels that hold data. The constructor uses it to style them and Reinicia to
// blank them, so a label left out would keep the previous declaration's value after a reset.
QList<QLabel *> frmCruceExpo::EtiquetasDeValor() const
{
    return {LAcddteta,
            // Declaración
            ui->LAista, ui->LADescDest, ui->LAnddtimmoie, ui->LADescImpExp, ui->LAcddtagr,
            ui->LADescDespachante, ui->LAddtoficia, ui->LAdddtpresen, ui->Ladddtprecum,
            ui->LAdddtcumpli, ui->LAdddtpost, ui->LARamo, ui->Ladddtcantra, ui->LabulConf,
            ui->LAcddtcumpli, ui->Lacddtciecum, ui->Lacddtprecum, ui->Lacddtciepcu, ui->LACanal,
            ui->Lacddtrutrem,
            // Reintegros y Cruce
            ui->LAdddtcruser, ui->LAcddtbloqop, ui->Ladddtbloqop, ui->Lacddteco, ui->LaLapso,
            ui->Lacddtdevfob, ui->LaMontosRein, ui->Lacddtpagore, ui->LAddeocre,
            // Bultos
            ui->Laqbulcancum, ui->Laqbulpescum, ui->Laqbulcanpcu, ui->Laqbulpespcu,
            // Bajas Realizadas
            ui->Ladjcuprecum, ui->Lacjcucumpli, ui->Ladjcudate, ui->Lacjcuciecum,
            ui->Lanjcucancum, ui->Lacjcuprecum, ui->Lanjcupescum, ui->Lacjcuciepcu,
            ui->Lanjcucanpcu, ui->Ladjcucumpli, ui->Lanjcupespcu, ui->Laljcuresol,
            ui->Ladjcucantra, ui->Lacjcurutrem};
}

// The lists that the constructor prepares and Reinicia empties. A new list has to be added here to
// get both.
QList<QTreeWidget *> frmCruceExpo::Listas() const
{
    return {GMotivos, GDocumentos, GItems, GManifiestos, GContenedores, GHisItem, GHiscont};
}

void frmCruceExpo::EcDeclaracion_ButtonClick()
{
    frmDecOfic &picker = frmDecOfic::Carga();
    picker.adcHta->setTypeUse(3);
    picker.InitForm();
    // The number is copied out before Descarga releases the picker. IsTextOk is set to false after
    // the text, so a picked number is not marked as already accepted.
    EcDeclaracion->setText(picker.gDeclaracion);
    EcDeclaracion->setIsTextOk(false);
    frmDecOfic::Descarga();
}

void frmCruceExpo::EcDeclaracion_CheckValue(bool &pReject)
{
    Reloj reloj;
    pReject = false;
    try {
        const QString numero = EcDeclaracion->text();
        int mensaje = 0;
        QString ista;
        QString lsta;
        // The first test that fails decides the message, and the destination is looked up only for
        // a number that passed the first one. A mensaje of 0 means accepted, and the code and
        // description found on the way go straight to the labels.
        if (!CruceExpo::ValidaNroDeclaracion(numero))
            mensaje = NoEsPermiso;
        else if (!CruceExpo::ValidaDestinacion(numero, ista, lsta))
            mensaje = NoEsExportacion;
        if (mensaje == 0) {
            ui->LAista->setText(ista);
            ui->LADescDest->setText(lsta);
            return;
        }
        reloj.pausa();
        Dialogs::message(StringTable::text(mensaje), QString::fromUtf16(ApplicationTitle),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        pReject = true;
    } catch (const std::exception &e) {
        reloj.pausa();
        MuestraError(e);
        // A check that could not be completed counts as a rejection, so the number is not accepted
        // unverified.
        pReject = true;
    }
}

void frmCruceExpo::SCMostrarDatos_Click()
{
    Reloj reloj;
    try {
        // The controls are validated before any query runs. When either this or ConsultaCruce
        // returns false, the number stays open for editing and the tabs stay hidden.
        if (!UtilFnc::ValidaControles(this))
            return;
        if (!ConsultaCruce())
            return;
        // The number is locked before its data are shown, so the tabs cannot end up beside a
        // different number. Reinicia unlocks it.
        SFDeclaracion->setEnabled(false);
        MuestraDatos();
        STDeclaracion->setVisible(true);
        STDeclaracion->tabBar()->setFocus();
    } catch (const std::exception &e) {
        reloj.pausa();
        MuestraError(e);
    }
}

void frmCruceExpo::SCReiniciar_Click()
{
    // The reset comes first because it enables SFDeclaracion again, and a disabled widget cannot
    // take the focus.
    Reinicia();
    EcDeclaracion->SetFocus();
}

void frmCruceExpo::SCSalir_Click()
{
    done(QDialog::Rejected);
}

// Escape and the window's close button both arrive here, and so leave as the exit button does.
void frmCruceExpo::reject()
{
    SCSalir_Click();
}

// The handlers pause their Reloj before calling this, since the message waits for the user.
void frmCruceExpo::MuestraError(const std::exception &pError)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(pError))
                         .arg(ErrorTexto::descripcion(pError)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
}

void frmCruceExpo::LimpiaValores()
{
    // Sized with empty strings and not just cleared, so that each position exists before a query
    // fills it. The same goes for m_bultos and m_bajas below.
    m_cabecera = QStringList(30);
    m_reintegroCodigo.clear();
    m_reintegroFecha.clear();
    m_reintegroMonto.clear();
    m_bultos = QStringList(4);
    m_bajas = QStringList(15);
    m_argContenedores.clear();
    // Disables the whole run of tabs between the two constants, so a tab placed between them is
    // disabled at each reset and at the start of each query too.
    for (int tab = TabBultos; tab <= TabBajas; ++tab)
        STDeclaracion->setTabEnabled(tab, false);
}

void frmCruceExpo::Reinicia()
{
    // Stored results go first, then what is on screen. The tabs return to the first page and are
    // hidden at the end.
    LimpiaArreglos();
    LimpiaValores();
    for (QLabel *dato : EtiquetasDeValor())
        dato->clear();
    EcDeclaracion->setText(QString());
    for (QTreeWidget *lista : Listas())
        lista->clear();
    STDeclaracion->setCurrentIndex(TabDeclaracion);
    SCMostrarDatos->setEnabled(true);
    EcDeclaracion->setMaxLength(16);
    EcDeclaracion->setIsTextOk(false);
    EcDeclaracion->setProp60(true);
    EcDeclaracion->setProp66(true);
    SFDeclaracion->setEnabled(true);
    STDeclaracion->setVisible(false);
}

bool frmCruceExpo::ConsultaCruce()
{
    // Results of an earlier run are dropped before anything is asked, so a run that stops halfway
    // cannot mix two declarations.
    LimpiaArreglos();
    LimpiaValores();
    // Has to come first: LimpiaValores has just blanked the header, and the state, the procedure
    // and the keys below are all read from it.
    if (!ConsultaDeclaracion())
        return false;
    qint16 estado = 0;
    QString descripcion;
    if (!CruceExpo::LeePtrNat(QStringLiteral("ETADDT"), Cabecera(ColumnaEstado), estado,
                              descripcion))
        return false;
    QString p3;
    if (!CruceExpo::LeePtrAptr(QStringLiteral("PROCDDT"), ProcedimientoP3, p3, descripcion))
        return false;
    // The comparison binds tighter than the conditional, so both parts must hold to take column 7,
    // the related one. With the procedure equal to p3 but another state, or the reverse, the
    // declaration's own key in column 24 is used. It is set before the chain below, which includes
    // the container query.
    m_argContenedores = Cabecera(ColumnaProcedimiento) == p3 && estado == EstadoOrdinal2
                            ? Cabecera(ColumnaRelacionada)
                            : Cabecera(ColumnaClave);
    // The chain stops at the first query that returns false, and the later ones do not run. The
    // caller then shows nothing, and the partial results are cleared at the next run or reset.
    return ConsultaFechaReintegro() && ConsultaMontoReintegro() && ConsultaDocumentos() &&
           ConsultaBultos() && ConsultaItems() && ConsultaContenedores() &&
           ConsultaManifiestos() && ConsultaMotivos() && ConsultaBajas() && ConsultaHisItem() &&
           ConsultaHisCont();
}

QString frmCruceExpo::Cabecera(int pColumna) const
{
    // value() gives an empty string for a position outside the list, where at() or the index
    // operator would fail.
    return m_cabecera.value(pColumna);
}

QString frmCruceExpo::ObtieneIdDeclaracion() const
{
    // Empty until the header has been read, because LimpiaValores leaves the column blank.
    return Cabecera(ColumnaClave);
}

void frmCruceExpo::LimpiaArreglos()
{
    // The loop goes over pointers so that the members themselves are cleared. A braced list of the
    // arrays would hold copies.
    for (Filas *filas : {&aMotivos, &aDocumentos, &aItems, &aManifiestos, &aContenedores,
                         &aHisItem, &aHisCont})
        filas->clear();
}
