// The quota query: the quotas of an agreement and the balances per position of each.
#include "frmConCupos.h"

#include "AnchoSegunFuente.h"
#include "BPrgnListas.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "EntrelList.h"
#include "ErrorTexto.h"
#include "FMain.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int TituloConsultaCupos = 2100;
constexpr int FallaConsultaCupos = 401;
constexpr int SinCupos = 74;
// Number of the text used as the title of the message shown when there are no quotas.
constexpr int ServicioManifiesto = 46;

QString tituloCupos()
{
    return QString::fromUtf16(ApplicationTitle);
}

// Shared by the handlers that Qt calls directly, where an exception has to end in a message
// instead of passing into the event loop.
void muestraFallaCupos(const std::exception &e, QWidget *parent)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     tituloCupos(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, parent);
}

} // namespace

// Builds the form in code: fields, two lists side by side and the buttons. The mandatory marks and
// the signal connections come last, when every widget exists.
frmConCupos::frmConCupos(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmConCupos"));
    setWindowTitle(QStringLiteral("Consulta de Cupos"));
    setModal(true);

    auto *lblDesp = new QLabel(QStringLiteral("Despachante:"), this);
    lblDesp->setObjectName(QStringLiteral("lblDesp"));
    lblNombre = new QLabel(this);
    lblNombre->setObjectName(QStringLiteral("lblNombre"));
    lblNombre->setFrameShape(QFrame::Box);
    lblNombre->setStyleSheet(QStringLiteral("color: darkblue"));
    lblNombre->setMinimumWidth(fontMetrics().horizontalAdvance(QString(40, u'X')));

    // Only creates and names the field; the settings differ too much between the three to be
    // shared.
    auto campo = [this](const char *nombre) {
        auto *c = new Entrel(this);
        c->setObjectName(QLatin1String(nombre));
        return c;
    };
    adcCodAcuerdo = campo("adcCodAcuerdo");
    adcCodAcuerdo->setMaxLength(16);
    adcCodAcuerdo->setValidateWithList(true);
    // The list's rows are supplied by this form: CargaAcuerdos adds them when the field asks for
    // its list.
    adcCodAcuerdo->setTypeOfList(Entrel::ListOwnRows);
    adcCodAcuerdo->setNColumns(1);
    adcCodAcuerdo->setButtonVisible(true);
    adcCodAcuerdo->setUpperCase(false);
    adcCodCupo = campo("adcCodCupo");
    adcCodCupo->setTypeMask(3);
    adcCodCupo->setNIntegers(8);
    adcCodCupo->setMaxLength(10);
    adcCodCupo->setAlignment(Qt::AlignRight);
    adcCodCupo->setUpperCase(true);
    adcCodCupo->setButtonVisible(false);
    adcVigente = campo("adcVigente");
    adcVigente->setMaxLength(1);
    adcVigente->setValidateWithList(true);
    adcVigente->setTypeOfList(Entrel::ListCodes);
    adcVigente->setNColumns(2);
    adcVigente->setButtonVisible(true);
    adcVigente->setUpperCase(true);
    AnchoSegunFuente::campo(adcCodAcuerdo, QString(16, u'W'));
    AnchoSegunFuente::campo(adcCodCupo, QString(10, u'9'));
    AnchoSegunFuente::campo(adcVigente, QStringLiteral("WW"));

    auto etiqueta = [this](const char *nombre, const QString &texto, Entrel *buddy) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QLatin1String(nombre));
        l->setBuddy(buddy);
        return l;
    };

    lstCupos = new QTreeWidget(this);
    lstCupos->setObjectName(QStringLiteral("lstCupos"));
    // The twelve headers stand for cells 1 to 12 of a quota row, in that order. Column 0, the
    // quota code, is also what lstCupos_ItemClick compares.
    lstCupos->setHeaderLabels(
        {QStringLiteral("Cod. Cupo"), QStringLiteral("Desc. Cupo"), QStringLiteral("Inicio Vigencia"),
         QStringLiteral("Hora activación"), QStringLiteral("Fin Vigencia"),
         QStringLiteral("Régimen arancelario"), QStringLiteral("Efecto aplicación cupo"),
         QStringLiteral("Prc. máx. permitido"), QStringLiteral("Tipo unidad"),
         QStringLiteral("Cod. unidad"), QStringLiteral("Saldo Inicial"),
         QStringLiteral("Saldo disponible")});
    lstSaldos = new QTreeWidget(this);
    lstSaldos->setObjectName(QStringLiteral("lstSaldos"));
    lstSaldos->setHeaderLabels({QStringLiteral("Posición arancelaria"), QStringLiteral("Saldo")});
    // Sorting is off so that the rows stay where the insertions put them.
    for (QTreeWidget *lista : {lstCupos, lstSaldos}) {
        lista->setRootIsDecorated(false);
        lista->setSortingEnabled(false);
        AnchoSegunFuente::columnas(lista);
    }
    lstCupos->setMinimumWidth(fontMetrics().horizontalAdvance(QString(70, u'X')));

    cmdCons = new QPushButton(QStringLiteral("&Consultar"), this);
    cmdCons->setObjectName(QStringLiteral("cmdCons"));
    cmdExit = new QPushButton(QStringLiteral("&Salir"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Keeps Enter in a field from pressing one of the buttons, which Qt would otherwise make
    // auto-default in a dialog.
    for (QPushButton *b : {cmdCons, cmdExit})
        b->setAutoDefault(false);
    Entrel::setCausesValidation(cmdExit, false);

    auto *datos = new QGridLayout;
    datos->addWidget(lblDesp, 0, 0);
    datos->addWidget(lblNombre, 0, 1, 1, 3);
    datos->addWidget(etiqueta("lblCodAcuerdo", QStringLiteral("Código de Acuerdo"), adcCodAcuerdo),
                     1, 0);
    datos->addWidget(adcCodAcuerdo, 1, 1);
    datos->addWidget(etiqueta("lblCupo", QStringLiteral("Código de Cupo"), adcCodCupo), 1, 2);
    datos->addWidget(adcCodCupo, 1, 3);
    datos->addWidget(etiqueta("lblVigentes", QStringLiteral("Sólo Vigentes?"), adcVigente), 2, 0);
    datos->addWidget(adcVigente, 2, 1);
    datos->setColumnStretch(4, 1);
    auto *listas = new QHBoxLayout;
    listas->addWidget(lstCupos, 3);
    listas->addWidget(lstSaldos, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdCons);
    botones->addWidget(cmdExit);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(datos);
    todo->addLayout(listas);
    todo->addLayout(botones);
    // Each call places its second widget straight after its first, so the pairs form one chain and
    // have to be given in this order.
    setTabOrder(adcCodAcuerdo, adcCodCupo);
    setTabOrder(adcCodCupo, adcVigente);
    setTabOrder(adcVigente, cmdCons);
    setTabOrder(cmdCons, cmdExit);
    setTabOrder(cmdExit, lstCupos);
    setTabOrder(lstCupos, lstSaldos);

    adcCodAcuerdo->setTypeUse(Entrel::UseMandatory);
    adcCodCupo->setTypeUse(Entrel::UseOptional);
    adcVigente->setTypeUse(Entrel::UseMandatory);

    connect(adcCodAcuerdo, &Entrel::ListRequest, this, &frmConCupos::adcCodAcuerdo_ListRequest);
    connect(adcVigente, &Entrel::ListRequest, this, &frmConCupos::adcVigente_ListRequest);
    connect(cmdCons, &QPushButton::clicked, this, &frmConCupos::cmdCons_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmConCupos::cmdExit_Click);
    // A click on a new row arrives through this signal and through the one below. That does no
    // harm, since lstCupos_ItemClick empties the balances before filling them.
    connect(lstCupos, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *fila) { lstCupos_ItemClick(fila); });
    // The keyboard takes a quota as the click does.
    connect(lstCupos, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *fila) { lstCupos_ItemClick(fila); });
}

frmConCupos::~frmConCupos() = default;

// Shows the form and blocks in exec until it is closed. The quotas of an earlier showing are
// removed first, while the criteria fields are not touched here.
void frmConCupos::InitForm()
{
    lstCupos->clear();
    lblNombre->setText(Constantes::gDescDesp);
    UtilFnc::CentraForm(this);
    adcCodAcuerdo->SetFocus();
    exec();
}

void frmConCupos::adcCodAcuerdo_ListRequest(EntrelListRequest &pLista)
{
    pLista.codeColumn = 0;
    pLista.columns = {EntrelColumn{QStringLiteral("Código"), 2500, 0,
                                   QStringLiteral("Código de Acuerdo")}};
    // The rows are fetched each time the list is asked for. A failure is shown here and the list
    // stays without the agreements that were not read.
    try {
        CargaAcuerdos(*adcCodAcuerdo);
    } catch (const std::exception &e) {
        muestraFallaCupos(e, this);
    }
}

// Asks the central system for the agreements and adds one row to the field's list for each. When
// the service reports failure it returns quietly with nothing added; exceptions go on to the list
// handler with this method's name.
void frmConCupos::CargaAcuerdos(Entrel &pADC)
{
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        // The request asks nothing; the wire carries no grid without a cell, so one empty.
        msg->PoneCelda(0, 0, QString());
        QString error;
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_consacuerdos"), msg, TituloConsultaCupos,
                                     FallaConsultaCupos, error))
            return;
        // Row 0 of the reply is not an agreement, so reading starts at row 1.
        for (int fila = 1; fila < msg->Filas(); ++fila)
            pADC.AddItem(QStringList{msg->Celda(fila, 0)});
    } catch (...) {
        rethrowWithSource(QStringLiteral("frmConCupos.CargaAcuerdos"));
    }
}

void frmConCupos::adcVigente_ListRequest(EntrelListRequest &pLista)
{
    BPrgn::CargaListaPTR(*adcVigente, QStringLiteral("TABON"), pLista, 800, 2000);
}

// Sends the three criteria and shows the reply. It can end early without a message of its own when
// a mandatory field fails its check or the service reports failure; both leave the lists as they
// were.
void frmConCupos::cmdCons_Click()
{
    Reloj reloj;
    try {
        if (!UtilFnc::ValidaObligatorios(this, {adcCodAcuerdo, adcVigente}))
            return;
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, adcCodAcuerdo->value().toText());
        const QString cupo = adcCodCupo->text();
        // A typed "0" travels as "-1"; other texts go as they are, so "25" stays "25" and an empty
        // field sends an empty cell.
        msg->PoneCelda(0, 1, cupo == u"0" ? QStringLiteral("-1") : cupo);
        msg->PoneCelda(0, 2, adcVigente->value().toText());
        QString error;
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_conscupos"), msg, TituloConsultaCupos,
                                     FallaConsultaCupos, error))
            return;
        // Row 0 is always set apart, so a count of one means a reply without data. With more rows
        // the lists are loaded first and the number of quotas found decides whether the message
        // below is needed.
        if (msg->Filas() != 1) {
            CargarCupos(*msg);
            CargarSaldos();
            // Rows of other kinds only are no quota either: said as a reply without rows.
            if (lstCupos->topLevelItemCount() > 0)
                return;
        }
        // Reached by a reply without data rows and by one whose rows held no quota.
        reloj.pausa();
        Dialogs::message(Catalogo::ObtieneMensaje(SinCupos), StringTable::text(ServicioManifiesto),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        adcCodAcuerdo->SetFocus();
        // With no data rows CargarCupos has not run, so the results of the previous query are
        // still showing and are removed here.
        lstCupos->clear();
        lstSaldos->clear();
    } catch (const std::exception &e) {
        reloj.pausa();
        muestraFallaCupos(e, this);
    }
}

// Splits the reply by the type in cell 0: "1" is a quota and "2" a balance of the last quota read,
// so row order matters. Rows 1/A, 2/P1/50, 1/B, 2/P2/7 give m_claves "A|P1", "B|P2" and m_saldos
// "50", "7". Other types are skipped.
void frmConCupos::CargarCupos(const MensajeSrv &pMsg)
{
    try {
        lstCupos->clear();
        lstSaldos->clear();
        m_claves.clear();
        m_saldos.clear();
        QString cupo;
        for (int fila = 1; fila < pMsg.Filas(); ++fila) {
            const QString tipo = pMsg.Celda(fila, 0);
            if (tipo == u"1") {
                QStringList columnas;
                for (int c = 1; c <= 12; ++c)
                    columnas << pMsg.Celda(fila, c);
                // Inserting at 0 puts each quota above the one before, so the last of the reply is
                // shown first.
                lstCupos->insertTopLevelItem(0, new QTreeWidgetItem(columnas));
                cupo = pMsg.Celda(fila, 1);
            } else if (tipo == u"2") {
                // Key and balance are appended together; the two lists are later read with the
                // same index.
                m_claves << cupo + u'|' + pMsg.Celda(fila, 1);
                m_saldos << pMsg.Celda(fila, 2);
            }
        }
    } catch (...) {
        rethrowWithSource(QStringLiteral("frmConCupos.CargarCupos"));
    }
}

// Right after a query no quota has been taken yet, so the balances pane starts empty;
// lstCupos_ItemClick fills it from what CargarCupos stored.
void frmConCupos::CargarSaldos()
{
    lstSaldos->clear();
}

void frmConCupos::lstCupos_ItemClick(QTreeWidgetItem *pFila)
{
    lstSaldos->clear();
    // The current row can be none, for instance once the list has been emptied; the balances are
    // then just cleared.
    if (!pFila)
        return;
    for (int k = 0; k < m_claves.size(); ++k) {
        const QString &clave = m_claves[k];
        // The first bar separates quota from position: "A|P1" gives "A" and "P1". The whole left
        // part must equal the code, so quota "1" does not pick up the balances of "12".
        const qsizetype barra = clave.indexOf(u'|');
        if (clave.left(barra) == pFila->text(0))
            lstSaldos->insertTopLevelItem(
                0, new QTreeWidgetItem(QStringList{clave.mid(barra + 1), m_saldos.value(k)}));
    }
}

void frmConCupos::cmdExit_Click()
{
    // Ends the exec in InitForm. It has to be done and not reject, because reject is overridden to
    // call this method and the two would call each other without end.
    done(QDialog::Rejected);
}

void frmConCupos::reject()
{
    cmdExit_Click();
}
