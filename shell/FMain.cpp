/*
 * Builds the application's main window, runs its menu commands and takes the program through its
 * exit. The constructor creates the menus, the panels and the connection component, which it lends
 * to ZelInfo, ZelOfic and Reimpresion until the destructor withdraws it. A triggered menu entry
 * passes through ejecutaComando, which shows a failure and then gives the keyboard back to the
 * window. The exit can start from the menu or from the close box; the flags m_saliendo and
 * m_descargada let both paths cross without repeating the unloading. The open declaration is held
 * in Constantes::gIddtActual, which is empty when there is none.
 */
#include "FMain.h"

#include "BCompartidoLocks.h"
#include "BMainLookups.h"
#include "CDataBase.h"
#include "Dialogs.h"
#include "ExitHook.h"
#include "FCaratula.h"
#include "FBultos.h"
#include "FEligeIddt.h"
#include "FItem.h"
#include "FocoDeVentanas.h"
#include "Globals.h"
#include "Inicio.h"
#include "MainMenu.h"
#include "PanelTelecarga.h"
#include "Reimpresion.h"
#include "MenuFnc.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFncLog.h"
#include "UtilFncWindows.h"
#include "Version.h"
#include "Vorn.h"
#include "ZelInfo.h"
#include "ZelOfic.h"
#include "frmConBultos.h"
#include "FPostItem.h"
#include "frmBatch.h"
#include "frmVersion.h"
#include "TwipsLayout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>

#include <optional>

namespace {

// Set as the last step of the constructor, so instance() still gives nullptr while the window is
// being built. Code called from the constructor must not go through Carga(), which would start a
// second window.
FMain *loaded = nullptr;

// The operation date that StatusVELNA takes to mean that nobody is signed in. It is compared as
// text, so it must match the format of OperDate() exactly.
const QString SinSesion = QStringLiteral("30/12/3000");

using Twips::place;

using Twips::make;

// Width and height are in twips. The panel starts hidden and without a position: whoever shows it
// must place it, as the constructor does for FMsgs.
QFrame *panel(QWidget *parent, const char *name, int width, int height)
{
    auto *frame = make<QFrame>(parent, name);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(true);
    frame->resize(Twips::toPixels(width), Twips::toPixels(height));
    frame->hide();
    return frame;
}

// Runs an event's work; a failure is shown, as the outermost handler does.
template <typename Work> void muestraErrores(Work &&work)
{
    // Returns normally after a failure, so a caller that must know whether the work succeeded has
    // to find out by itself, as keyPressEvent does with its optional. An exception not derived
    // from std::exception passes through.
    try {
        work();
    } catch (const std::exception &e) {
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical);
    }
}

} // namespace

FMain::FMain()
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("-"));
    resize(Twips::toPixels(DesignWidth), Twips::toPixels(DesignHeight));
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));

    // The menu tree has to exist before conectaMenus, which looks its actions up by name in the
    // menu bar.
    MainMenu::Construye(*menuBar());
    conectaMenus();
    // While every menu is off the exit still answers its key, which would otherwise die with
    // its menu "&Acciones".
    addAction(MainMenu::Accion(*menuBar(), QStringLiteral("MnuSalir")));

    // The panels below are children of this widget, not of the window, so they lie over the
    // central area and are destroyed with it.
    auto *workspace = make<QWidget>(this, "workspace");
    workspace->setBackgroundRole(QPalette::Dark);
    workspace->setAutoFillBackground(true);
    setCentralWidget(workspace);

    stbStatus = make<QStatusBar>(this, "stbStatus");
    stbStatus->setSizeGripEnabled(false);
    stbPanel1 = make<QLabel>(stbStatus, "stbPanel1", QStringLiteral("Fecha de Operación VELNA"));
    stbStatus->addWidget(stbPanel1, 1);
    setStatusBar(stbStatus);

    picImp = panel(workspace, "picImp", 6135, 1335);
    lblImp = make<QLabel>(picImp, "lblImp");
    lblImp->setAlignment(Qt::AlignCenter);
    // Positions inside a panel are in twips too, with a margin of 120 on both sides: 6135 - 2 *
    // 120 gives the width of 5895.
    place(lblImp, 120, 120, 5895, 495);
    pgrImp = make<QProgressBar>(picImp, "pgrImp");
    pgrImp->setRange(0, 100);
    place(pgrImp, 120, 720, 5895, 375);

    filePreDesp = make<QListWidget>(workspace, "filePreDesp");
    filePreDesp->setStyleSheet(QStringLiteral("background: white"));
    filePreDesp->hide();

    picCancelar = panel(workspace, "picCancelar", 5055, 1815);
    lblMensajes = make<QLabel>(picCancelar, "lblMensajes");
    lblMensajes->setAlignment(Qt::AlignCenter);
    lblMensajes->setWordWrap(true);
    place(lblMensajes, 120, 120, 4815, 615);
    pgrLee = make<QProgressBar>(picCancelar, "pgrLee");
    place(pgrLee, 120, 840, 4815, 315);
    cmdCancelar = make<QPushButton>(picCancelar, "cmdCancelar", QStringLiteral("&Cancelar"));
    cmdCancelar->setDefault(true);
    place(cmdCancelar, 1920, 1290, 1215, 375);
    connect(cmdCancelar, &QPushButton::clicked, this, &FMain::cmdCancelar_Click);

    FMsgs = panel(workspace, "FMsgs", 5535, 3375);
    place(FMsgs, 240, 120, 5535, 3375);
    TMsgs = make<QPlainTextEdit>(FMsgs, "TMsgs");
    TMsgs->setReadOnly(true);
    TMsgs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text area of a QPlainTextEdit is its viewport, which has a cursor of its own; setting it
    // on TMsgs itself would leave the text beam over the messages.
    TMsgs->viewport()->setCursor(Qt::ArrowCursor);
    QPalette lightYellow = TMsgs->palette();
    lightYellow.setColor(QPalette::Base, QColor(255, 255, 224));
    TMsgs->setPalette(lightYellow);
    place(TMsgs, 120, 120, 5295, 2535);
    BMsgOk = make<QPushButton>(FMsgs, "BMsgOk", QStringLiteral("&Ok"));
    place(BMsgOk, 2160, 2820, 1215, 375);
    connect(BMsgOk, &QPushButton::clicked, this, &FMain::BMsgOk_Click);
    // The panel answers as a box does: Enter takes "Ok", and so does Escape, its only answer.
    // While it shows nothing else of the window takes keys, so the keys are the window's: a
    // window manager that hands the window back without a focused widget leaves them working.
    for (const QKeySequence &tecla : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                                     QKeySequence(Qt::Key_Escape)}) {
        // The shortcut's parent is FMsgs, and Qt does not fire a shortcut whose parent widget is
        // hidden. Hiding the panel therefore gives Enter and Escape back to the rest of the
        // window.
        auto *atajo = new QShortcut(tecla, FMsgs, nullptr, nullptr, Qt::WindowShortcut);
        connect(atajo, &QShortcut::activated, BMsgOk, &QPushButton::click);
    }
    // Its text and its button show the focus as a box's do, though it is no box of its own.
    anilloEnPanel(FMsgs);
    // The sign-in that stopped at the messages goes on.
    connect(this, &FMain::mensajesLeidos, this, [this] { muestraErrores([this] { ConectarZel(); }); });

    FTelecarga = new PanelTelecarga(workspace);
    place(FTelecarga, 120, 5280, PanelTelecarga::DesignWidth, PanelTelecarga::DesignHeight);

    // m_zelSp owns the component; ZelSp is a plain pointer to the same object for the rest of the
    // program and must not be deleted.
    m_zelSp = std::make_unique<Vorn>();
    ZelSp = m_zelSp.get();
    ZelInfo::setControl(ZelSp, this);
    // The forms that send a declaration take the network user from the connection control.
    ZelOfic::setIdRed([this] { return ZelSp->IdRed(); });
    // The retrieval brings the header of an officialized declaration through it.
    Reimpresion::setComponente(ZelSp);
    // The post-shipment form's "&Items" step.
    FPostItem::InstalaPaso();

    // What the window says while it loads; the start-up replaces it.
    setWindowTitle(StringTable::text(100));
    // From here on Carga() and instance() give this window.
    loaded = this;
}

FMain::~FMain()
{
    // The destructor's body runs before the members are destroyed, so the three modules let go of
    // the component while m_zelSp still holds it. The test keeps a window that is not the
    // registered one from clearing the registrations of the one that is.
    if (loaded == this) {
        loaded = nullptr;
        ZelInfo::setControl(nullptr);
        ZelOfic::setIdRed(nullptr);
        Reimpresion::setComponente(nullptr);
    }
}

FMain &FMain::Carga()
{
    // The result of new is not kept here because the constructor stores it in loaded. If the
    // constructor throws, loaded stays null and the next call tries again.
    if (!loaded)
        new FMain;
    return *loaded;
}

FMain *FMain::instance()
{
    return loaded;
}

// An empty label asks for the text to be worked out again. Without a database, or with an
// operation date that is empty or equal to "30/12/3000", the panel shows the application title;
// otherwise it shows the date after its caption.
void FMain::StatusVELNA(const QString &label)
{
    QString text = label;
    if (text.isEmpty()) {
        const QString fecha = Inicio::gDataBase ? Inicio::gDataBase->OperDate() : QString();
        text = fecha != SinSesion && !fecha.isEmpty()
                   ? QStringLiteral("Fecha de Operación VELNA: ") + fecha
                   : Inicio::tituloAplicacion();
    }
    stbPanel1->setText(text);
}

void FMain::MnuSalir_Click()
{
    // Must be set before close(): closeEvent tests it and would otherwise start this command
    // again.
    m_saliendo = true;
    // A lock that cannot be released is reported, but the exit goes on. This comes before
    // Form_Unload, which disconnects the database.
    if (!Constantes::gIddtActual.isEmpty())
        muestraErrores([] { BCompartido::UnlockDDT(Constantes::gIddtActual); });
    // Does nothing more when the close box started the exit.
    close();
    // When the command came from the menu, close() has already unloaded through closeEvent and
    // this call returns at once. When it came from the close box, the window is already closing,
    // close() sends no second event, and the unloading happens here.
    Form_Unload();
    UtilFnc::DescargaForms();
    ExitHook::endProgram(0);
}

void FMain::MnuTerminar_Click()
{
    // A release that fails leaves the declaration open: its menus come back as they were,
    // this command among them, so that it can be tried again.
    QHash<QAction *, bool> antes;
    // Taken before HabilitaMenuConexion changes the entries, so that the catch block can put back
    // the exact state of each action.
    for (QAction *accion : menuBar()->findChildren<QAction *>())
        antes.insert(accion, accion->isEnabled());
    try {
        MenuFnc::HabilitaMenuConexion();
        BCompartido::UnlockDDT(Constantes::gIddtActual);
    } catch (...) {
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            it.key()->setEnabled(it.value());
        // Passed on so that ejecutaComando shows the error. The declaration's values below are not
        // reached and keep describing the one still open.
        throw;
    }
    // Cleared only once the lock is released; MnuSalir_Click relies on this value to know whether
    // a declaration is still to be released.
    Constantes::gIddtActual.clear();
    Constantes::gIstaActual.clear();
    Constantes::gPacOri = QStringLiteral("N");
    Inicio::ArmaCaption(*this);
}

void FMain::MnuIng_Click()
{
    MenuFnc::DeshabilitaMenus();
    // This command does not go through the picker, so a 1 or 2 left by an earlier modification or
    // deletion has to be reset before the header form opens.
    FEligeIddt::gModo = 0;
    FCaratula &caratula = FCaratula::Carga();
    caratula.gModo = 0;
    caratula.InitForm();
}

void FMain::MnuVersion_Click()
{
    frmVersion form(this);
    Version::MuestraVersion(&form, this);
}

// The mode is 0 to enter, 1 to modify and 2 to delete an item. It is set before InitForm opens the
// form, since the form object is obtained from Default() and may carry the mode of an earlier use.
void FMain::abreItem(qint32 modo)
{
    FItem &form = FItem::Default();
    form.gModo = modo;
    form.InitForm(this);
}

void FMain::MnuIngItem_Click()
{
    abreItem(0);
}

void FMain::MnuModItem_Click()
{
    abreItem(1);
}

void FMain::MnuSupItem_Click()
{
    abreItem(2);
}

void FMain::MnuBultos_Click()
{
    FBultos::Carga().InitForm();
}

void FMain::MnuConsBul_Click()
{
    frmConBultos form(this);
    form.InitForm();
}

void FMain::MnuValItem_Click()
{
    Constantes::gMarcasOk = true;
    frmBatch ventana(this);
    ventana.gIdRed = ZelOfic::IdRed();
    ventana.InitForm(Constantes::gIddtActual);
    QCoreApplication::processEvents();
}

void FMain::conectaMenus()
{
    // To add a command, add a row here with the name under which MainMenu::Accion finds its entry,
    // and a handler without parameters.
    const struct
    {
        const char *nombre;
        void (FMain::*handler)();
    } comandos[] = {
        {"MnuSalir", &FMain::MnuSalir_Click},
        {"MnuTerminar", &FMain::MnuTerminar_Click},
        {"MnuIng", &FMain::MnuIng_Click},
        {"mnuModif", &FMain::mnuModif_Click},
        {"mnuSuprimir", &FMain::mnuSuprimir_Click},
        {"MnuVersion", &FMain::MnuVersion_Click},
        {"MnuConex", &FMain::MnuConex_Click},
        {"MnuConexClaveTit", &FMain::MnuConexClaveTit_Click},
        {"MnuConexClaveExt", &FMain::MnuConexClaveExt_Click},
        {"MnuDescon", &FMain::MnuDescon_Click},
        {"MnuClave", &FMain::MnuClave_Click},
        {"MnuIngItem", &FMain::MnuIngItem_Click},
        {"MnuNomenclador", &FMain::MnuNomenclador_Click},
        {"MnuGarantias", &FMain::MnuGarantias_Click},
        {"MnuSubcuenta", &FMain::MnuSubcuenta_Click},
        {"mnuIntPrev", &FMain::mnuIntPrev_Click},
        {"mnuConsCruceExp", &FMain::mnuConsCruceExp_Click},
        {"MnuGuardaDecMod", &FMain::MnuGuardaDecMod_Click},
        {"mnuRecDec", &FMain::mnuRecDec_Click},
        {"MnuBorrarDec", &FMain::MnuBorrarDec_Click},
        {"mnuPasIC05aIC04", &FMain::mnuPasIC05aIC04_Click},
        {"mnuPreDdt", &FMain::mnuPreDdt_Click},
        {"mnuAnuDdt", &FMain::mnuAnuDdt_Click},
        {"mnuHistorico", &FMain::mnuHistorico_Click},
        {"mnuPorDeposito", &FMain::mnuPorDeposito_Click},
        {"mnuPorPosicion", &FMain::mnuPorPosicion_Click},
        {"mnuConvLAPI2", &FMain::mnuConvLAPI2_Click},
        {"mnuConvLAPI", &FMain::mnuConvLAPI_Click},
        {"mnuIngDbk", &FMain::mnuIngDbk_Click},
        {"mnuAvisoCarga", &FMain::mnuAvisoCarga_Click},
        {"MnuIngBr", &FMain::MnuIngBr_Click},
        {"mnuConsCupos", &FMain::mnuConsCupos_Click},
        {"mnuMsgs", &FMain::mnuMsgs_Click},
        {"mnuCodProd", &FMain::mnuCodProd_Click},
        {"mnuResCup", &FMain::mnuResCup_Click},
        {"MnuDecOfic", &FMain::MnuDecOfic_Click},
        {"MnuConCtc", &FMain::MnuConCtc_Click},
        {"MnuIngCtc", &FMain::MnuIngCtc_Click},
        {"MnuModCtc", &FMain::MnuModCtc_Click},
        {"MnuSupCtc", &FMain::MnuSupCtc_Click},
        {"mnuTrans", &FMain::mnuTrans_Click},
        {"MnuModItem", &FMain::MnuModItem_Click},
        {"MnuSupItem", &FMain::MnuSupItem_Click},
        {"MnuBultos", &FMain::MnuBultos_Click},
        {"MnuConsBul", &FMain::MnuConsBul_Click},
        {"MnuValItem", &FMain::MnuValItem_Click},
        {"MnuPagGar", &FMain::MnuPagGar_Click},
        {"mnuIngresar", &FMain::mnuIngresar_Click},
        {"mnuModificar", &FMain::mnuModificar_Click},
        {"mnuBorrar", &FMain::mnuBorrar_Click},
        {"MnuPresupGen", &FMain::MnuPresupGen_Click},
        {"MnuImpProv", &FMain::MnuImpProv_Click},
        {"MnuReimp", &FMain::MnuReimp_Click},
        {"menuPostEmbarque", &FMain::menuPostEmbarque_Click},
        {"MnuCerPACORI", &FMain::MnuCerPACORI_Click},
        {"MnuOfic", &FMain::MnuOfic_Click},
        {"MnuCopiaResg", &FMain::MnuCopiaResg_Click},
        {"MnuRecResg", &FMain::MnuRecResg_Click},
        {"mnuTabAplic", &FMain::mnuTabAplic_Click},
        {"mnuTabRef", &FMain::mnuTabRef_Click},
        {"mnuCopArch", &FMain::mnuCopArch_Click},
        {"MnuForTele", &FMain::MnuForTele_Click},
        {"mnuInterGenArchivos", &FMain::mnuInterGenArchivos_Click},
        {"mnuInterDepuRetornos", &FMain::mnuInterDepuRetornos_Click},
        {"mnuInterLectArchivos", &FMain::mnuInterLectArchivos_Click},
        {"mnuDesdeArchivo", &FMain::mnuDesdeArchivo_Click},
        {"mnuDeReversos", &FMain::mnuDeReversos_Click},
    };
    for (const auto &c : comandos) {
        QAction *accion = MainMenu::Accion(*menuBar(), QString::fromLatin1(c.nombre));
        // Stops a debug build when a name in the table has no menu entry; release builds of Qt
        // programs leave this check out.
        Q_ASSERT(accion);
        // The handler is copied into the lambda because the table is local to this method and is
        // gone by the time an entry is triggered.
        connect(accion, &QAction::triggered, this,
                [this, handler = c.handler] { ejecutaComando(handler); });
    }
}

void FMain::ejecutaComando(void (FMain::*handler)())
{
    // The outermost handler: an error is shown here and goes no further.
    muestraErrores([&] { (this->*handler)(); });
    // Reached after a reported error as well, since muestraErrores does not pass it on.
    recuperaFoco();
}

void FMain::recuperaFoco()
{
    // A hidden window or an open modal dialog means the keyboard belongs elsewhere.
    if (!isVisible() || QApplication::activeModalWidget())
        return;
    QWidget *activa = QApplication::activeWindow();
    if (activa && activa != this && activa->isVisible())
        return;
    activateWindow();
    raise();
    // When no widget has the focus, isAncestorOf receives null and answers false, so the window
    // takes the focus itself. A focused widget inside the window keeps it.
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::ActiveWindowFocusReason);
}

void FMain::Form_Unload()
{
    if (m_descargada)
        return;
    // Set before the work, so a failure is shown once and not repeated when the other exit path
    // calls this method. The locks are released first, while the database is still connected.
    m_descargada = true;
    muestraErrores([] {
        BCompartido::UnlockAllDDT();
        if (Inicio::gDataBase)
            Inicio::gDataBase->Disconnect();
    });
}

void FMain::closeEvent(QCloseEvent *event)
{
    // The close box starts the exit, which is never refused.
    if (!m_saliendo)
        MnuSalir_Click();
    // Does the unloading when MnuSalir_Click itself called close(); after an exit begun by the
    // close box it has already been done.
    Form_Unload();
    event->accept();
}

void FMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The constructor resizes the window before FTelecarga exists. Qt holds back the resize event
    // of a hidden widget until it is shown, by which time the panel is there.
    UtilFnc::CentraForm(FTelecarga);
    // Replaces whatever label was set before with the operation date or the title.
    StatusVELNA(QString());
}

void FMain::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Menu)
        return QMainWindow::keyPressEvent(event);
    // Stays without a value when the office lookup fails; the error has then been shown and the
    // key does nothing more. True means no office name, which leads to the connection command, and
    // false opens the pop-up menu.
    std::optional<bool> sinOficina;
    muestraErrores([&] { sinOficina = BMain::ObtieneNombreAduana().isEmpty(); });
    if (!sinOficina)
        return;
    // The command itself, not its entry: the entry it disabled when it refused would swallow
    // the key the next time, and the refusal would not be told again.
    if (*sinOficina)
        ejecutaComando(&FMain::MnuConex_Click);
    else
        muestraMenuDestinacion(QPoint(Twips::toPixels(3900), Twips::toPixels(1300)));
}

void FMain::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        muestraMenuDestinacion(event->position().toPoint());
    else
        QMainWindow::mousePressEvent(event);
}

void FMain::muestraMenuDestinacion(const QPoint &pos)
{
    // The position is relative to this window and is turned into screen coordinates here. popup()
    // returns at once, without waiting for a choice.
    if (auto *menu = menuBar()->findChild<QMenu *>(QStringLiteral("MnuDespa")))
        menu->popup(mapToGlobal(pos));
}

void FMain::cmdCancelar_Click()
{
    // Listeners connected directly have run when the signal returns; the events still waiting are
    // then handled before the click ends.
    Q_EMIT cancelacionPedida();
    QCoreApplication::processEvents();
}

void FMain::changeEvent(QEvent *event)
{
    // The condition below must test the event type first: the constructor's setWindowTitle already
    // sends a change event before FMsgs has a value, and the short circuit keeps it from being
    // read.
    QMainWindow::changeEvent(event);
    // A window manager activates the window once the sign-in's windows have gone, after the
    // panel asked for the focus: the panel's button takes it then.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FMsgs->isVisible() &&
        !FMsgs->isAncestorOf(QApplication::focusWidget()))
        BMsgOk->setFocus(Qt::ActiveWindowFocusReason);
}

void FMain::BMsgOk_Click()
{
    // The panel is hidden and the window repainted before the signal because its listener runs
    // ConectarZel directly inside the emit. Otherwise the panel could stay on the screen during
    // that work.
    FMsgs->hide();
    repaint();
    Q_EMIT mensajesLeidos();
}
