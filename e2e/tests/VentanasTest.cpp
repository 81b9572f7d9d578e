// Every window a broker opens from the main window's menus, or from a button of one of those
// windows, opened the way the broker opens it, with velna-sim's data as it ships: left alone, it
// keeps its size and leaves the processor idle, also once a window manager has resized it; it
// fits a 1600x1000 screen with its buttons on it; the first key typed lands in its first field
// (or the list or button the window is made to start on), replacing the value the field opens
// with; and the control with the focus shows it, a ring seen all round it. The windows of the
// free zone are reached as its authorised user reaches them, through the fiscal-key sign-in.
#include "AnilloVisible.h"
#include "BatchFncDocumentos.h"
#include "BMainLookups.h"
#include "CaratulaDb.h"
#include "CaratulaGrabaDatos.h"
#include "CatalogoIdentificadores.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FBultos.h"
#include "FConexion.h"
#include "FConexionLDAP.h"
#include "FCaratula.h"
#include "FEligeIddt.h"
#include "FItem.h"
#include "FMain.h"
#include "FPacOri.h"
#include "FPostCar.h"
#include "FPostItem.h"
#include "FocoDeVentanas.h"
#include "FrmLMan.h"
#include "Globals.h"
#include "Identificacion.h"
#include "MainMenu.h"
#include "MenuFnc.h"
#include "ModalWatch.h"
#include "MotorWeb.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "ShellTest.h"
#include "ScopedEnv.h"
#include "SimFixture.h"
#include "ProgramaEnMarcha.h"
#include "Teclado.h"
#include "TecleaCampo.h"
#include "TextosCortados.h"
#include "ZelOfic.h"
#include "frmBatch.h"
#include "frmConBultos.h"
#include "frmConPosAra.h"
#include "frmConGtias.h"
#include "frmConstitGtias.h"
#include "frmBNF.h"
#include "frmDVD.h"
#include "frmAnuDdt.h"
#include "frmError.h"
#include "frmHistorico.h"
#include "frmMercaderia.h"
#include "frmPosiCuit.h"
#include "frmPreDdt.h"
#include "frmLiqMan.h"
#include "frmNewImpresion.h"
#include "frmPresup.h"
#include "frmPresupGral.h"
#include "frmPresupLQA.h"
#include "frmRecupASCII_DDT.h"
#include "frmSubCuenta.h"
#include "frmReimpresion.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <ctime>
#include <unistd.h>
#include <functional>
#include <optional>

namespace {

// The screen a broker's desk gives a window.
const QSize Pantalla(1600, 1000);
// How long a window is left alone before it counts as settled, and then watched.
constexpr int AsientaMs = 200;
constexpr int QuietaMs = 1200;
// How much wider a window manager makes it, and how long it is watched after.
constexpr int Empujon = 40;
constexpr int QuietaTrasEmpujonMs = 500;

// Where the road stands when a window is opened.
enum class Estado {
    SinConexion,
    Conexion,
    Declaracion,
    // The declaration's items validated by F11 and its certification step done.
    Validada,
    // A declaration whose item carries the marks of origin certification, validated.
    Certificacion,
    // A declaration whose item the total validation refuses.
    Refusada,
    // A declaration of a subregime that carries gross income.
    IngresosBrutos,
    PostEmbarque,
    // A declaration whose item's budget asks for documents, not validated yet.
    Documentos,
    // Signed in with the fiscal key as the free zone's authorised user (agent type 13).
    ZonaFranca
};

class VentanasTest;

struct Ventana
{
    // The class of the window checked.
    const char *clase;
    Estado estado;
    // The keys that open it from the main window.
    std::function<void(VentanasTest &)> abre;
    // The control that takes the first key where the window starts on a list or a button (it
    // has no field open, or its first step is that control); else its first field.
    const char *primero = nullptr;
    // What else is seen of the focus in this window, once the first key has gone in.
    std::function<void(QWidget *)> ademas = {};
    // The state the window is checked in, brought about with the broker's keys once it is up:
    // a declaration loaded, a list filled by a query.
    std::function<void(QWidget *)> llena = {};
    // Where the middle of its frame stands, given the main window's frame and its own size;
    // by default over the middle of the main window.
    std::function<QPoint(const QRect &principal, const QSize &marco)> lugar = {};
    // The showing checked, counted from the first of its class while the row is opened: a
    // window shown again, once what it shows has changed.
    int vez = 1;
};

// The key typed first, another where the field holds that one: either replaces what the field
// held.
const QString Tecla = QStringLiteral("2");
const QString OtraTecla = QStringLiteral("3");

// The process's processor time, all threads.
qint64 tiempoDeProceso()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Counts what a window and what it holds go through while nobody touches it: resizes, moves and
// layouts asked for.
class Movimientos : public QObject
{
public:
    explicit Movimientos(QWidget *ventana) : m_ventana(ventana) { qApp->installEventFilter(this); }
    ~Movimientos() override { qApp->removeEventFilter(this); }

    QStringList vistos() const { return m_vistos; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type tipo = event->type();
        if ((tipo == QEvent::Resize || tipo == QEvent::Move || tipo == QEvent::LayoutRequest) &&
            watched->isWidgetType() && m_vistos.size() < 20) {
            auto *w = static_cast<QWidget *>(watched);
            if (w == m_ventana || m_ventana->isAncestorOf(w))
                m_vistos << QStringLiteral("%1 %2 %3")
                                .arg(tipo == QEvent::Resize ? QStringLiteral("resize")
                                     : tipo == QEvent::Move ? QStringLiteral("move")
                                                            : QStringLiteral("layout"))
                                .arg(QString::fromLatin1(w->metaObject()->className()),
                                     w->objectName());
        }
        return false;
    }

private:
    QWidget *m_ventana;
    QStringList m_vistos;
};

// The size a window of a class has right after it has shown (what it does on its own showing,
// the placing over its owner included, done; nothing it takes in afterwards yet), the `vez`th
// time it shows while this lasts.
class AlMostrarse : public QObject
{
public:
    AlMostrarse(const char *clase, int vez) : m_clase(clase), m_vez(vez)
    {
        qApp->installEventFilter(this);
    }
    ~AlMostrarse() override { qApp->removeEventFilter(this); }

    std::optional<QSize> tamano() const { return m_tamano; }
    int veces() const { return m_veces; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent && watched->isWidgetType()) {
            const auto *w = static_cast<const QWidget *>(watched);
            if (w->isWindow() && QLatin1String(w->metaObject()->className()) == m_clase &&
                ++m_veces == m_vez)
                m_tamano = w->size();
        }
        return false;
    }

private:
    QLatin1String m_clase;
    int m_vez;
    int m_veces = 0;
    std::optional<QSize> m_tamano;
};

// Waits until the window has gone one settling period untouched, a few seconds at the most: a
// loaded machine delivers the last layouts of an opening or a resize late. A window that never
// settles is caught by the count that follows.
void asienta(QWidget *v)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 5000) {
        const Movimientos movimientos(v);
        QTest::qWait(AsientaMs);
        if (movimientos.vistos().isEmpty())
            return;
    }
}

// A control that takes what is typed and shows its own cursor.
bool escribe(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLineEdit *>(w))
        return !l->isReadOnly();
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return !s->isReadOnly();
    if (const auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return !t->isReadOnly();
    if (const auto *t = qobject_cast<const QTextEdit *>(w))
        return !t->isReadOnly();
    return false;
}

QString textoDe(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLineEdit *>(w))
        return l->text();
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->text();
    if (const auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return t->toPlainText();
    if (const auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    return QString();
}

// The window's first field in its tab order: the first control Tab reaches that takes what is
// typed.
QWidget *primerCampo(QWidget *ventana)
{
    int tope = 1000;
    for (QWidget *w = ventana->nextInFocusChain(); w && w != ventana && tope-- > 0;
         w = w->nextInFocusChain())
        if (w->window() == ventana && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) &&
            w->isVisible() && w->isEnabled() &&
            (escribe(w) || qobject_cast<const QComboBox *>(w)))
            return w;
    return nullptr;
}

// A control by its class and name, a field's text box by its field's, for the messages.
std::string nombre(const QWidget *w)
{
    if (!w)
        return "nothing";
    const QWidget *conNombre = w;
    if (auto *campo = qobject_cast<const Entrel *>(w->parentWidget()))
        conNombre = campo;
    while (conNombre && conNombre->objectName().isEmpty() && !conNombre->isWindow())
        conNombre = conNombre->parentWidget();
    return QStringLiteral("%1 %2")
        .arg(QString::fromLatin1(conNombre->metaObject()->className()), conNombre->objectName())
        .toStdString();
}

// Every shown column of a list whole within it: as wide as its header and its values, and no
// part of it behind a horizontal scroll bar. A list that opens empty (the broker fills it) is
// checked by its headers.
enum class Filas { Con, PuedeEstarVacia };
void columnasEnteras(QWidget *ventana, const char *lista, Filas filas = Filas::Con)
{
    auto *l = ventana->findChild<QTreeView *>(QString::fromLatin1(lista));
    ASSERT_TRUE(l) << lista;
    const QAbstractItemModel *modelo = l->model();
    if (filas == Filas::Con) {
        ASSERT_GT(modelo->rowCount(), 0) << lista << " is empty";
    }
    const QHeaderView *cabecera = l->header();
    const QFontMetrics fm(l->font());
    const QFontMetrics fmCabecera(cabecera->font());
    EXPECT_FALSE(l->horizontalScrollBar()->isVisible()) << lista << " scrolls sideways";
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (cabecera->isSectionHidden(c))
            continue;
        const QString titulo = modelo->headerData(c, Qt::Horizontal).toString();
        int ancho = fmCabecera.horizontalAdvance(titulo);
        // A list that wraps its cells needs room for each word (its lines' height the cut-text
        // check sees); one that does not, for each value on one line.
        for (int f = 0; f < modelo->rowCount(); ++f) {
            const QString valor = modelo->index(f, c).data().toString();
            for (const QString &parte :
                 l->wordWrap() ? valor.split(u' ', Qt::SkipEmptyParts) : QStringList{valor})
                ancho = std::max(ancho, fm.horizontalAdvance(parte));
        }
        const int desde = cabecera->sectionViewportPosition(c);
        const int hasta = desde + cabecera->sectionSize(c);
        EXPECT_GE(cabecera->sectionSize(c), ancho) << lista << ": \"" << titulo.toStdString()
                                                    << "\" is cut";
        EXPECT_TRUE(desde >= 0 && hasta <= l->viewport()->width())
            << lista << ": \"" << titulo.toStdString() << "\" runs from " << desde << " to "
            << hasta << " in a list " << l->viewport()->width() << " wide";
    }
}

class VentanasTest : public ProgramaEnMarcha
{
public:
    VentanasTest() : ProgramaEnMarcha({.maximizada = true, .salidaPropia = true}) {}

    void orden(const char *nombre) { ordenDelMenu(nombre); }

    // The item form opened with `tecla` (F7, F8, F9); `act` works on it.
    void enItem(Qt::Key tecla, const std::function<void(FItem &)> &act)
    {
        CuandoAbra<FItem> forma([&](FItem &f) {
            act(f);
            cierra(&f);
        });
        this->tecla(tecla);
    }

    // F12: a title of velna-sim's manifests, the transport data and agent, a package line,
    // accepted: the packages are valid.
    void bultos()
    {
        CuandoAbra<FBultos> forma([&](FBultos &f) {
            const auto campo = [&f](const char *n) { return hijo<Entrel>(&f, n); };
            tecleaCampo(f.AcCddtpfxtit, QStringLiteral("ARBUE"));
            tecleaCampo(f.AcCddtcrpzn1, QStringLiteral("HBL5501"));
            tecleaCampo(campo("AcCddtmdetrn"), QStringLiteral("1"));
            tecleaCampo(campo("AcNddtimmtrn"), QStringLiteral("MSC FICTICIA"));
            tecleaCampo(campo("AcPresenciaDoc"), QStringLiteral("S"));
            tecleaCampo(campo("AcCddttransp"), QStringLiteral("30701234568"));
            tecleaCampo(campo("AcCbulnatemb"), QStringLiteral("CJ"));
            tecleaCampo(campo("AcCbulext"), QStringLiteral("N"));
            tecleaCampo(campo("AcQbulummbrt"), QStringLiteral("125,5"));
            tecleaCampo(campo("AcQbuldeclar"), QStringLiteral("10"));
            pulsa(hijo<QPushButton>(&f, "BInsBul"));
            pulsa(hijo<QPushButton>(&f, "BOk"));
        });
        tecla(Qt::Key_F12);
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDDTSTUBUL FROM DDT WHERE IDDT = ?"),
                          {Constantes::gIddtActual}),
                  QStringList{QStringLiteral("V")})
            << vistos();
        m_dialogs->clear();
    }

    // F7: a new item typed down to its amounts, as the broker types it before its budget.
    static void itemNuevo(FItem &f, const QString &posicion)
    {
        tecleaCampo(f.AcCarttyp, QStringLiteral("N"));
        tecleaCampo(f.AcIespnce, posicion);
        tecleaCampo(f.AcCartpayori, QStringLiteral("203"));
        tecleaCampo(f.AcCartuntdcl, QStringLiteral("07"));
        for (int i = 0; i < f.TInfo->count(); ++i)
            if (f.TInfo->widget(i)->isAncestorOf(f.AcQartuntdcl))
                pasaASolapa(f.TInfo, i);
        tecleaCampo(f.AcQartuntdcl, QStringLiteral("10"));
        tecleaCampo(f.AcQartuntest, QStringLiteral("10"));
        tecleaCampo(f.AcMartfob, QStringLiteral("100"));
        tecleaCampo(f.AcQartkgrnet, QStringLiteral("10"));
    }

    // Ctrl+P and the permit's number; `act` works on the loaded form.
    void postEmbarque(const QString &numero, const std::function<void(FPostCar &)> &act)
    {
        CuandoAbra<FPostCar> post([&](FPostCar &c) {
            QLineEdit *campo = c.AcIddtext->lineEdit();
            QTest::keyClicks(campo, numero);
            QTest::keyClick(campo, Qt::Key_Return);
            espera();
            ASSERT_EQ(c.gIddt.size(), 16) << vistos();
            m_dialogs->clear();
            act(c);
        });
        tecla(Qt::Key_P, Qt::ControlModifier);
    }

    // "&Items": every item passes the form, "Item &Siguiente" to the last, whose net kilos
    // change, and "Ac&eptar"; then "&Presup.Items".
    static void itemsPresupuestados(FPostCar &c, int items)
    {
        {
            CuandoAbra<FPostItem> item([&](FPostItem &f) {
                for (int i = 1; i < items; ++i)
                    pulsaAcceso(f.BItemSig, Qt::Key_S);
                tecleaCampo(f.AcQartkgrnet, QStringLiteral("88"));
                pulsaAcceso(f.BOk, Qt::Key_E);
            });
            pulsaAcceso(c.BItem, Qt::Key_I);
        }
        pulsaAcceso(c.BPresItem, Qt::Key_P);
    }

    // Escape, as the broker leaves a window, saying yes when asked whether to lose what was
    // typed.
    void cierra(QWidget *w)
    {
        const QPointer<QWidget> ventana(w);
        for (int vez = 0; vez < 2 && ventana && ventana->isVisible(); ++vez) {
            const qsizetype cajas = m_dialogs->shown().size();
            if (vez > 0)
                m_dialogs->answerMessage(Dialogs::Answer::Yes);
            ModalSafety::activate(ventana);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : ventana.data(),
                            Qt::Key_Escape);
            espera();
            if (m_dialogs->shown().size() == cajas)
                break;
        }
        // A window that gives Escape nothing to do is left by its own way out.
        if (ventana && ventana->isVisible())
            ModalSafety::forceClose(ventana);
    }

    // The windows of the table that open from `estado`, each checked and closed in turn.
    void recorre(Estado estado);
    void recorreUna(const Ventana &c);
    // The moves of the table that start from `estado`, each pressed every way a broker does.
    void recorreMovimientos(Estado estado);

    using DbTest::db;

    // An exchange file of another broker's software in the folder the load form starts in,
    // named `nombre`.TXT.
    void archivoDeDespacho(const QString &nombre, const QByteArray &contenido)
    {
        const QString carpeta = tempPath(QStringLiteral("Despachos")) + u'/';
        ASSERT_TRUE(QDir().mkpath(carpeta));
        QFile archivo(carpeta + nombre + QStringLiteral(".TXT"));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("DirInterfaz"), carpeta);
    }

protected:
    // F4: the declaration picked from the list, its header accepted as it stands: the
    // declaration is open.
    void abre(const QString &id)
    {
        bool abierta = false;
        {
            CuandoAbra<FEligeIddt> elige([&](FEligeIddt &p) {
                QAbstractItemModel *lista = p.LVDdt->model();
                const QModelIndexList fila =
                    lista->match(lista->index(0, 0), Qt::DisplayRole, id, 1, Qt::MatchExactly);
                ASSERT_EQ(fila.size(), 1) << "the declaration is listed";
                p.LVDdt->setCurrentIndex(fila.first());
                CuandoAbra<FCaratula> cabecera([&](FCaratula &f) {
                    pulsa(hijo<QPushButton>(&f, "BOk"));
                    abierta = Constantes::gIddtActual == id;
                });
                QTest::keyClick(p.LVDdt, Qt::Key_Return);
            });
            tecla(Qt::Key_F4);
        }
        ASSERT_TRUE(abierta) << vistos();
        m_dialogs->clear();
    }

    struct Item
    {
        const char *posicion, *cantidad, *kilos, *fob;
    };
    // A declaration of the road's importer, as the header form stores and sends it, with items
    // as "&Almacenar" leaves them (to be validated); its FOB theirs, freight and insurance in
    // dollars. By default the road's: the position of chapter 45 with its advantage and two of
    // the position with models; of the road's subregime unless another is given; of the seller
    // given, if any. Returns its identifier.
    QString declaracion(const QList<Item> &items = {{"4501.10.00.000A", "20", "25.5", "1300"},
                                                    {"8504.40.10.000T", "3", "9", "500"},
                                                    {"8504.40.10.000T", "12", "40", "1200"}},
                       const QString &subregimen = QStringLiteral("IC04"),
                       const QString &vendedor = QString())
    {
        const QString id = [&] {
            const QString sin = db().OperDate().mid(8, 2) + QStringLiteral("001") + subregimen +
                                QStringLiteral("90%1").arg(++m_declaraciones, 4, 10,
                                                           QLatin1Char('0'));
            return sin + Catalogo::CalculaLetraControl(sin);
        }();
        Decimal fob;
        for (const Item &i : items)
            fob = fob + Decimal::parseDot(QString::fromLatin1(i.fob)).value();
        CaratulaDb::Cabecera c;
        c.iddt = id;
        c.nueva = true;
        c.ista = subregimen;
        c.nddtimmioe = QStringLiteral("30701234568");
        if (!vendedor.isEmpty())
            c.lddtnomfod = vendedor;
        c.cddtdevfob = c.cddtdevfle = c.cddtdevass = QStringLiteral("DOL");
        c.mddtfob = fob;
        c.mddtfle = Decimal(300);
        c.mddtass = Decimal(30);
        c.presencia = Constantes::gNo;
        CaratulaDb::GrabaCaratula(c);
        QString err = QStringLiteral("0");
        EXPECT_TRUE(ZelOfic::EnviaOficializacion(id, QStringLiteral("0000"),
                                                 ZelOfic::OficDeclaracion, err))
            << err.toStdString();
        int n = 0;
        for (const Item &i : items) {
            const QString nart = QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0'));
            const Decimal cantidad = Decimal::parseDot(QString::fromLatin1(i.cantidad)).value();
            db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, IESPNCE, "
                                        "CARTPAYORI, CARTUNTDCL, QARTUNTDCL, QARTUNTEST, "
                                        "CARTUNTEST, QARTKGRNET, MARTFOB, CARTETA, CARTSTUDEV) "
                                        "VALUES (?, ?, ?, 'N', ?, '203', '07', ?, ?, '07', ?, ?, "
                                        "'I', 'I')"),
                         {id, nart, nart, QString::fromLatin1(i.posicion), cantidad, cantidad,
                          Decimal::parseDot(QString::fromLatin1(i.kilos)).value(),
                          Decimal::parseDot(QString::fromLatin1(i.fob)).value()});
            if (QLatin1String(i.posicion) == "4501.10.00.000A")
                db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, ?, "
                                            "'V001')"),
                             {id, nart});
        }
        return id;
    }

    // F11: "&Validar Items", a document the budget asks for answered as it comes at the
    // documents stage, and the run's error list, if any, read and closed.
    void valida()
    {
        CuandoAbra<frmBatch> ventana([&](frmBatch &v) {
            pulsa(v.cmdValidar);
            if (!v.isVisible() || !v.fraDocs->isVisible())
                return;
            ASSERT_GT(v.lstBody->topLevelItemCount(), 0);
            tomaFila(v.lstBody, v.lstBody->topLevelItem(0));
            QTest::keyClick(v.adcPresen->lineEdit(), Qt::Key_Tab);
            espera();
            pulsa(v.cmdInsert);
            pulsa(v.cmdOK);
        });
        tecla(Qt::Key_F11);
        m_dialogs->clear();
    }

    // F11 on `id`, then "Certificación Pac / Origen".
    void validaYCertifica(const QString &id)
    {
        abre(id);
        valida();
        EXPECT_TRUE(filasDe(db(), QStringLiteral("SELECT NART FROM ART WHERE IDDT = ? AND "
                                                 "CARTETA <> 'V'"),
                            {id})
                        .isEmpty())
            << "every item validated: " << vistos();
    }

    // The fiscal-key sign-in: the site's public key and the signing library the program checks
    // its tokens with, as `make run` registers them.
    void claveFiscal()
    {
        // Chromium refuses to run as root with its sandbox, as the program's start-up knows.
        MotorWeb::PreparaParaUsuario(::geteuid());
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ClavePublica"),
                              QStringLiteral(VELNA_SIM_DATA "/clave_fiscal_pub.pem"));
        m_componentes.emplace("ZEL_COMPONENTS",
                              QFile::encodeName(tempPath(QStringLiteral("components.ini"))));
        QProcess regsvr;
        regsvr.start(QStringLiteral(REGSVR_PATH), {QStringLiteral(LACRUM_PATH)});
        ASSERT_TRUE(regsvr.waitForFinished(30000));
        ASSERT_EQ(regsvr.exitCode(), 0);
    }

    // Acciones, "Conexión con clave fiscal", `menu` (Titular o Apoderado, Autorizado): the
    // CUIT, Tab, the key and Enter typed the moment the site's window appears, before its page
    // has shown, then the office 001; the messages of the day read. A key the window loses
    // makes another CUIT or key, which the site refuses.
    void ingresaConClaveFiscal(const char *menu, const QString &cuit, const QString &clave)
    {
        claveFiscal();
        if (HasFatalFailure())
            return;
        {
            CuandoAbra<FConexion> oficina([](FConexion &f) {
                QLineEdit *aduana = hijo<Entrel>(&f, "AcAduana")->lineEdit();
                aduana->selectAll();
                QTest::keyClicks(aduana, QStringLiteral("001"));
                QTest::keyClick(aduana, Qt::Key_Return);
            });
            CuandoAbra<FConexionLDAP> sitio([&](FConexionLDAP &f) {
                teclea(cuit);
                teclea(Qt::Key_Tab);
                teclea(clave);
                teclea(Qt::Key_Return);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 30000))
                    << "the site never reached its end page";
            });
            orden(menu);
        }
        FMain &w = FMain::Carga();
        ASSERT_EQ(Inicio::gCuit, cuit) << vistos();
        ASSERT_TRUE(w.FMsgs->isVisibleTo(&w)) << "the messages of the day";
        pulsa(w.BMsgOk);
        m_dialogs->clear();
    }

    // What the page's script answers, once it has.
    static QVariant script(QWebEnginePage *pagina, const QString &codigo)
    {
        QVariant resultado;
        bool hecho = false;
        pagina->runJavaScript(codigo, [&](const QVariant &r) {
            resultado = r;
            hecho = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return hecho; }, 30000)) << "the page's script";
        return resultado;
    }

    // The site's login page shown and the window done with it, as the broker sees it ready: its
    // cursor blinks in a field of the page (the browser learns of it from the page a moment
    // after the page has put it there).
    static void paginaCargada(FConexionLDAP &f)
    {
        auto *estado = hijo<QLabel>(&f, "Panel1");
        ASSERT_TRUE(estado);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return estado->text() == u"Listo." &&
                       script(f.browser()->page(),
                              QStringLiteral("document.getElementById('clave') !== null"))
                           .toBool();
            },
            30000))
            << "the login page never showed: " << estado->text().toStdString();
        asienta(&f);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return script(f.browser()->page(),
                              QStringLiteral("document.hasFocus() && document.activeElement "
                                             "!== null && document.activeElement.tagName == "
                                             "'INPUT'"))
                    .toBool();
            },
            30000))
            << "no field of the page has the focus: keys typed now are lost";
    }

    // Keys typed as the broker types them, each into what has the focus at that moment, once:
    // nothing looks at the page first or types them again.
    static void teclea(const QString &texto)
    {
        for (const QChar c : texto)
            QTest::keyClick(teclado(), c.toLatin1());
    }
    static void teclea(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
    {
        QTest::keyClick(teclado(), tecla, modificadores);
    }

    // The page's answer to `codigo` once it is `esperado` (the page takes the keys typed a
    // moment after they were sent), or as it stands after half a minute.
    static QString cuandoSea(FConexionLDAP &f, const QString &codigo, const QString &esperado)
    {
        QString visto;
        (void)QTest::qWaitFor(
            [&] {
                visto = script(f.browser()->page(), codigo).toString();
                return visto == esperado;
            },
            30000);
        return visto;
    }

    int m_declaraciones = 0;
    std::optional<ScopedEnv> m_componentes;
};
ZEL_DB_TEST_SUITE(VentanasTest);

// The window with its frame as the window manager drew it. A widget learns its frame only as it
// moves or resizes, and the manager may tell the frame after the window's last move: the
// widget's own frame then stays the bare window.
static QRect marcoDe(const QWidget *v)
{
    const QWindow *ventana = v->windowHandle();
    return ventana ? ventana->frameGeometry() : v->frameGeometry();
}

// What is checked of a window once it is up and active.
void revisa(QWidget *v, const Ventana &c, std::optional<QSize> alMostrarse)
{
    const std::string clase = c.clase;
    // What the window does as it opens settles first, as it does before the broker's first key.
    asienta(v);

    // It showed at the size it has once its data are in (a declaration loaded, a query's rows,
    // a stage of its own), and stands where it was placed: over the middle of the main window,
    // or where its own placing puts it. A window that grew after it was placed has moved its
    // middle to the right or down.
    if (alMostrarse) {
        EXPECT_EQ(v->size(), *alMostrarse)
            << clase << " grew after it was shown: " << alMostrarse->width() << "x"
            << alMostrarse->height() << " -> " << v->width() << "x" << v->height();
    }
    if (!v->isMaximized()) {
        // Under a window manager Qt learns the frame a moment after the window shows, and
        // reads a frame of 1x1 or none meanwhile: what the broker sees is the framed window. A
        // manager starved by a busy machine frames it seconds later; only one that never does
        // fails.
        if (QGuiApplication::platformName() == u"xcb") {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    const QSize f = marcoDe(v).size();
                    return f.width() >= v->width() && f.height() > v->height();
                },
                60000))
                << clase << ": the window manager never framed it";
        }
        const QRect principal = marcoDe(&FMain::Carga());
        const QRect marco = marcoDe(v);
        const QPoint esperado = c.lugar ? c.lugar(principal, marco.size()) : principal.center();
        // Placed before a window manager framed it, its frame was guessed from its owner's (a
        // dialog placed over its owner) or not counted: under a manager its middle ends up to a
        // few title bars and borders off. Without one, the platform's frame is not counted by a
        // window centred before it shows, and its middle is off by half that frame and a pixel
        // of rounding. A window placed at a size it then outgrew, or where its placing does not
        // put it, stands farther: offscreen, a window centred at a size a few pixels short of
        // the one it shows at.
        const QSize marcoPropio = marco.size() - v->size();
        const QSize holgura = QGuiApplication::platformName() == u"xcb"
                                  ? marcoPropio * 3 + QSize(16, 16)
                                  : marcoPropio + QSize(2, 2);
        const QPoint desvio = marco.center() - esperado;
        EXPECT_TRUE(std::abs(desvio.x()) <= holgura.width() &&
                    std::abs(desvio.y()) <= holgura.height())
            << clase << " stands " << desvio.x() << "," << desvio.y()
            << " px from where it belongs (" << esperado.x() << "," << esperado.y()
            << "), at " << marco.x() << "," << marco.y() << " " << marco.width() << "x"
            << marco.height();
    }

    // Left alone: the same place and size, nothing laid out again, the processor idle.
    const QRect antes = v->geometry();
    {
        const Movimientos movimientos(v);
        QElapsedTimer reloj;
        reloj.start();
        const qint64 proceso = tiempoDeProceso();
        QTest::qWait(QuietaMs);
        const qint64 usado = tiempoDeProceso() - proceso;
        const qint64 pasado = reloj.nsecsElapsed();
        EXPECT_EQ(v->geometry(), antes) << clase << " moved or resized itself: "
                                        << antes.width() << "x" << antes.height() << " -> "
                                        << v->width() << "x" << v->height();
        EXPECT_TRUE(movimientos.vistos().isEmpty())
            << clase << " keeps laying itself out: "
            << movimientos.vistos().join(QStringLiteral(", ")).toStdString();
        EXPECT_LT(usado, pasado / 4) << clase << " kept the processor busy: " << usado / 1000000
                                     << " ms in " << pasado / 1000000 << " ms";
    }

    // A window manager may resize it as it places it or fits it to the screen: it settles at the
    // size it was given, and goes back to the one it had. (A maximised window it leaves alone.)
    const bool maximizada = v->isMaximized();
    if (!maximizada) {
        v->resize(antes.width() + Empujon, antes.height());
        asienta(v);
        const QSize dado = v->size();
        {
            const Movimientos movimientos(v);
            QTest::qWait(QuietaTrasEmpujonMs);
            EXPECT_EQ(v->size(), dado) << clase << " keeps widening once resized: "
                                       << dado.width() << " -> " << v->width();
            EXPECT_TRUE(movimientos.vistos().isEmpty())
                << clase << " keeps laying itself out once resized: "
                << movimientos.vistos().join(QStringLiteral(", ")).toStdString();
        }
        v->resize(antes.size());
        asienta(v);
        EXPECT_EQ(v->size(), antes.size()) << clase << " cannot be narrowed back to "
                                           << antes.width() << "x" << antes.height();
    }

    // On the screen whole, frame and all, its buttons within reach; and a broker's 1600x1000
    // screen holds what it needs at the least (the screen of the test programs is that one).
    // (A maximised window's manager lays its borders past the screen's edge.)
    const QRect marco = maximizada ? v->geometry() : marcoDe(v);
    const QRect pantalla = v->screen()->availableGeometry();
    EXPECT_TRUE(pantalla.contains(marco))
        << clase << " at " << marco.x() << "," << marco.y() << " " << marco.width() << "x"
        << marco.height() << " on a screen of " << pantalla.width() << "x" << pantalla.height();
    const QSize minimo = v->minimumSize().expandedTo(v->minimumSizeHint()) +
                         marcoDe(v).size() - v->size();
    EXPECT_LE(minimo.width(), Pantalla.width()) << clase;
    EXPECT_LE(minimo.height(), Pantalla.height()) << clase;
    for (QAbstractButton *b : v->findChildren<QAbstractButton *>()) {
        if (b->window() != v || !b->isVisibleTo(v))
            continue;
        const QRect enVentana(b->mapTo(v, QPoint()), b->size());
        const QRect enPantalla(b->mapToGlobal(QPoint()), b->size());
        EXPECT_TRUE(v->rect().contains(enVentana) && pantalla.contains(enPantalla))
            << clase << ": " << nombre(b) << " \"" << b->text().toStdString()
            << "\" out of reach";
    }

    // Every text whole: the captions of labels, buttons and lists, the lists' cells, and the
    // title in its title bar.
    const QStringList cortados = TextosCortados::de(v) + TextosCortados::titulo(v);
    EXPECT_TRUE(cortados.isEmpty())
        << clase << " cuts " << cortados.join(QStringLiteral("; ")).toStdString();

    // The first key goes where the window starts or the tab order says, and the focus is seen.
    QWidget *foco = QApplication::focusWidget();
    QWidget *esperado = nullptr;
    if (c.primero) {
        // The control named, or the part of it that takes its keys.
        esperado = v->findChild<QWidget *>(QString::fromLatin1(c.primero));
        if (esperado && esperado->isAncestorOf(foco))
            esperado = foco;
    } else {
        esperado = primerCampo(v);
    }
    if (!esperado) {
        ADD_FAILURE() << clase << " has no " << (c.primero ? c.primero : "field")
                      << "; the focus is on " << nombre(foco);
        return;
    }
    if (foco != esperado) {
        ADD_FAILURE() << clase << ": the focus is on " << nombre(foco) << ", not on "
                      << nombre(esperado);
        return;
    }
    if (escribe(foco)) {
        EXPECT_TRUE(foco->isVisible() && foco->isEnabled()) << clase;
        const QString antesDeTeclear = textoDe(foco);
        // A key other than what the field holds, so that a key lost or added shows.
        const QString tecla = antesDeTeclear == Tecla ? OtraTecla : Tecla;
        QTest::keyClicks(foco, tecla);
        espera();
        EXPECT_EQ(textoDe(foco), tecla)
            << clase << ": " << nombre(foco) << " held \"" << antesDeTeclear.toStdString()
            << "\"";
    } else {
        const QFocusFrame *anillo = marcoDeFoco(v);
        EXPECT_TRUE(anillo && anillo->isVisible() && anillo->widget() == foco)
            << clase << ": nothing marks the focus on " << nombre(foco);
        // A list's seen, not only there: what holds it (a page of tabs, a frame it fills) does
        // not cut it off.
        if (qobject_cast<const QAbstractItemView *>(foco)) {
            EXPECT_EQ(AnilloVisible::ladosSinAnillo(foco), QStringList())
                << clase << ": the ring of " << nombre(foco) << " is not seen on those sides";
        }
    }
    if (c.ademas)
        c.ademas(v);
}

// Every column of each of the free-zone window's lists named whole, the lists filled.
void columnasDeLaZonaFranca(QWidget *v, std::initializer_list<const char *> listas)
{
    for (const char *lista : listas)
        columnasEnteras(v, lista);
}

// The longest reference a broker types for a document: as many characters as its field takes.
const QString ReferenciaLarga = QStringLiteral("BL MSCU4589271 PUERTO BUENOS AIRES 2026");

// Every document a budget can ask for, as the broker's answer puts it back in the list: each
// kind of the reference table with its description and moment, presented under the longest
// reference. Rows already listed are answered in place.
void todosLosDocumentos(QTreeWidget *lista)
{
    CDataBase &db = Inicio::baseDeDatos();
    const QStringList documentos =
        filasDe(db, QStringLiteral("SELECT CDOC, LDOCDESC, CDOCMOM FROM DOC"));
    ASSERT_FALSE(documentos.isEmpty()) << "no document kinds downloaded";
    for (const QString &d : documentos) {
        const QStringList c = d.split(u'|');
        BatchFnc::AgregaDocumentoLista(lista, c[1].trimmed(),
                                       db.NatLNat(QStringLiteral("DOCMOM"), c[2]),
                                       Constantes::gSi, ReferenciaLarga, QString(), c[0]);
    }
    espera();
}

// The item budget's concepts as long as a broker sees them: each tax's description beside each
// guarantee motive, with a budget's large amounts.
void todosLosConceptos(QTreeWidget *lista)
{
    CDataBase &db = Inicio::baseDeDatos();
    const QStringList motivos = filasDe(db, QStringLiteral("SELECT LMGAABR FROM MGA"));
    const QStringList impuestos = filasDe(
        db, QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CTPT = 'CODTAX'"));
    ASSERT_FALSE(motivos.isEmpty()) << "no guarantee motives downloaded";
    ASSERT_FALSE(impuestos.isEmpty()) << "no taxes downloaded";
    for (qsizetype i = 0; i < std::max(motivos.size(), impuestos.size()); ++i)
        new QTreeWidgetItem(lista, {impuestos[i % impuestos.size()].trimmed(),
                                    QStringLiteral("1.234.567,50"), QStringLiteral("24.691.350,00"),
                                    QStringLiteral("100,00"), QStringLiteral("G"),
                                    motivos[i % motivos.size()].trimmed()});
    espera();
}

// The merchandise query of the importer of velna-sim's free-zone goods, with `criterio` (the
// deposit or the position) typed in its field, accepted.
void consultaMercaderia(QWidget *v, const char *criterio, const QString &valor)
{
    auto &f = *qobject_cast<frmMercaderia *>(v);
    tecleaCampo(f.adECcuit, QStringLiteral("30701234568"));
    tecleaCampo(hijo<Entrel>(&f, criterio), valor);
    pulsa(f.BConzfAceptar);
    ASSERT_GT(f.LVMerc->topLevelItemCount(), 0) << "the query listed nothing";
}

// The windows, by the state of the road they open from. Each row opens its window with the
// broker's keys; a window opened from another's button is reached through that window.
const QList<Ventana> &ventanas()
{
    static const QList<Ventana> tabla = {
        {"frmVersion", Estado::SinConexion, [](VentanasTest &t) { t.orden("MnuVersion"); },
         "cmdOK"},
        {"frmTablas", Estado::SinConexion, [](VentanasTest &t) { t.orden("mnuTabAplic"); },
         "lstTablas"},
        {"frmTablas", Estado::SinConexion, [](VentanasTest &t) { t.orden("mnuTabRef"); },
         "lstTablas"},
        {"frmTablas", Estado::SinConexion, [](VentanasTest &t) { t.orden("mnuCopArch"); },
         "lstTablas"},
        {"frmTablas", Estado::SinConexion, [](VentanasTest &t) { t.orden("MnuForTele"); },
         "lstTablas"},
        {"frmIC05aIC04", Estado::SinConexion, [](VentanasTest &t) { t.orden("mnuPasIC05aIC04"); },
         "lstDeclaraciones"},
        {"frmImpArchivo", Estado::SinConexion, [](VentanasTest &t) { t.orden("mnuDesdeArchivo"); },
         "lstArchivos"},
        {"FConexion", Estado::SinConexion, [](VentanasTest &t) { t.tecla(Qt::Key_F2); }},

        {"FCaratula", Estado::Conexion, [](VentanasTest &t) { t.tecla(Qt::Key_F3); }},
        {"frmReimpresion", Estado::Conexion,
         [](VentanasTest &t) { t.tecla(Qt::Key_R, Qt::ControlModifier); }},
        {"frmDecOfic", Estado::Conexion,
         [](VentanasTest &t) {
             CuandoAbra<frmReimpresion> reimpresion([](frmReimpresion &f) {
                 QTest::keyClick(hijo<Entrel>(&f, "adcID")->lineEdit(), Qt::Key_F4);
             });
             t.tecla(Qt::Key_R, Qt::ControlModifier);
         }},
        {"FPostCar", Estado::Conexion,
         [](VentanasTest &t) { t.tecla(Qt::Key_P, Qt::ControlModifier); }},
        {"frmLAPI2", Estado::Conexion, [](VentanasTest &t) { t.orden("mnuConvLAPI2"); }},
        {"frmIngDbk", Estado::Conexion, [](VentanasTest &t) { t.orden("mnuIngDbk"); }},
        {"frmAvCarga", Estado::Conexion, [](VentanasTest &t) { t.orden("mnuAvisoCarga"); }},
        {"frmConPosAra", Estado::Conexion, [](VentanasTest &t) { t.orden("MnuNomenclador"); }},
        {"frmSubCuenta", Estado::Conexion, [](VentanasTest &t) { t.orden("MnuSubcuenta"); }},
        {"frmDecOfic", Estado::Conexion, [](VentanasTest &t) { t.orden("MnuDecOfic"); }},
        {"frmConGtias", Estado::Conexion, [](VentanasTest &t) { t.orden("MnuGarantias"); }},
        // The available guarantees of the road's importer listed, its name shown.
        {"frmConGtias", Estado::Conexion, [](VentanasTest &t) { t.orden("MnuGarantias"); },
         "lstDec", {},
         [](QWidget *v) {
             auto &f = *qobject_cast<frmConGtias *>(v);
             tecleaCampo(f.adcCUIT, QStringLiteral("30701234568"));
             ASSERT_FALSE(f.lblNomImp->text().isEmpty()) << "the importer's name never came";
             tecleaCampo(f.adcDisp, QStringLiteral("S"));
             pulsa(f.cmdCons);
             ASSERT_GT(f.lstDec->topLevelItemCount(), 0) << "the query listed nothing";
             f.lstDec->setFocus(Qt::TabFocusReason);
         }},
        {"frmConBultos", Estado::Conexion, [](VentanasTest &t) { t.orden("MnuConsBul"); }},
        {"frmCruceExpo", Estado::Conexion, [](VentanasTest &t) { t.orden("mnuConsCruceExp"); }},
        {"frmConstitGtias", Estado::Conexion, [](VentanasTest &t) { t.orden("mnuIngresar"); }},
        {"frmConstitGtias", Estado::Conexion, [](VentanasTest &t) { t.orden("mnuModificar"); }},
        {"frmConstitGtias", Estado::Conexion, [](VentanasTest &t) { t.orden("mnuBorrar"); }},
        {"frmLiqMan", Estado::Conexion, [](VentanasTest &t) { t.orden("MnuPagGar"); }},
        {"frmRecupASCII_DDT", Estado::Conexion,
         [](VentanasTest &t) { t.orden("mnuInterLectArchivos"); }},
        {"frmVersion", Estado::Conexion, [](VentanasTest &t) { t.orden("MnuVersion"); },
         "cmdOK"},
        // The windows the queries and the guarantees open: a guarantee's detail, a title's
        // manifests, the deposits of a guarantee, the general budget of a pending settlement.
        {"frmDetGar", Estado::Conexion,
         [](VentanasTest &t) {
             CuandoAbra<frmConGtias> garantias([](frmConGtias &f) {
                 tecleaCampo(f.adcDisp, QStringLiteral("S"));
                 pulsa(f.cmdCons);
                 const auto fila = f.lstDec->findItems(QStringLiteral("24001G000001"),
                                                       Qt::MatchExactly);
                 ASSERT_EQ(fila.size(), 1);
                 tomaFila(f.lstDec, fila[0]);
             });
             t.orden("MnuGarantias");
         },
         "cmdExit"},
        {"FEligeIdso", Estado::Conexion,
         [](VentanasTest &t) {
             CuandoAbra<frmConBultos> consulta([](frmConBultos &f) {
                 tecleaCampo(hijo<Entrel>(&f, "adcPref"), QStringLiteral("BLCNT"));
                 tecleaCampo(hijo<Entrel>(&f, "adcNro"), QStringLiteral("77001"));
             });
             t.orden("MnuConsBul");
         },
         "LVLmani"},
        {"frmDeposito", Estado::Conexion,
         [](VentanasTest &t) {
             CuandoAbra<frmConstitGtias> alta([](frmConstitGtias &f) {
                 tecleaCampo(f.adcImpExp, QStringLiteral("30701234568"));
                 tecleaCampo(f.adcClase, QStringLiteral("I"));
                 tecleaCampo(f.adcMotivo, QStringLiteral("03"));
                 tecleaCampo(f.adcMoneda, QStringLiteral("DOL"));
                 tecleaCampo(f.adcImporte, QStringLiteral("1000"));
                 pulsaAcceso(f.cmdDep, Qt::Key_D);
             });
             t.orden("mnuIngresar");
         }},
        // The findings of a declaration file whose importer is no one's.
        {"frmVerErrores", Estado::Conexion,
         [](VentanasTest &t) {
             t.archivoDeDespacho(QStringLiteral("AJENO"),
                                 "[DDT]\r\nCDDTBUR=001\r\nISTA=IC04\r\nNDDTIMMIOE=99999999999\r\n"
                                 "CDDTDEVFOB=DOL\r\nMDDTFOB=100\r\n");
             CuandoAbra<frmRecupASCII_DDT> carga([](frmRecupASCII_DDT &f) {
                 QLineEdit *nombre = f.ACCaminoArchCompl->lineEdit();
                 QTest::keyClicks(nombre, QStringLiteral("AJENO"));
                 QTest::keyClick(nombre, Qt::Key_Return);
             });
             t.orden("mnuInterLectArchivos");
         },
         "lstErr"},
        {"frmPresupGral", Estado::Conexion,
         [](VentanasTest &t) {
             CuandoAbra<frmLiqMan> elige([](frmLiqMan &f) {
                 tecleaCampo(f.adcIddt, QStringLiteral("24001IC04000101S"));
                 QTest::keyClick(f.lstLiq, Qt::Key_Return);
             });
             t.orden("MnuPagGar");
         },
         "LvLiqGen"},
        {"FDdtModelo", Estado::Conexion,
         [](VentanasTest &t) { t.tecla(Qt::Key_F, Qt::ControlModifier); }, "LVDdt"},
        {"FDdtModelo", Estado::Conexion,
         [](VentanasTest &t) { t.tecla(Qt::Key_B, Qt::ControlModifier); }, "LVDdt"},

        {"FItem", Estado::Declaracion, [](VentanasTest &t) { t.tecla(Qt::Key_F7); }},
        {"FItem", Estado::Declaracion, [](VentanasTest &t) { t.tecla(Qt::Key_F8); }},
        {"FItem", Estado::Declaracion, [](VentanasTest &t) { t.tecla(Qt::Key_F9); }},
        {"frmBatch", Estado::Declaracion, [](VentanasTest &t) { t.tecla(Qt::Key_F11); },
         "cmdValidar"},
        {"FBultos", Estado::Declaracion, [](VentanasTest &t) { t.tecla(Qt::Key_F12); },
         "AcCddtpfxtit"},
        // Over the main window, a little above its middle: its top a third and a half down the
        // room the main window leaves it.
        {"frmNewImpresion", Estado::Declaracion,
         [](VentanasTest &t) { t.tecla(Qt::Key_I, Qt::ControlModifier); }, nullptr, {}, {},
         [](const QRect &principal, const QSize &marco) {
             return QPoint(principal.center().x(),
                           principal.top() + int((principal.height() - marco.height()) / 3.5) +
                               marco.height() / 2);
         }},
        {"FCaratula", Estado::Declaracion, [](VentanasTest &t) { t.tecla(Qt::Key_F4); }},
        // The preview of the provisional print.
        {"frmPreviewImpresion", Estado::Declaracion,
         [](VentanasTest &t) {
             CuandoAbra<frmNewImpresion> impresion([](frmNewImpresion &d) {
                 marca(hijo<QCheckBox>(&d, "ChVistaPrevia"));
                 pulsa(hijo<QPushButton>(&d, "cmdImprimir"));
             });
             t.tecla(Qt::Key_I, Qt::ControlModifier);
         },
         "ARVCaratula"},
        // The item form's windows: the budget, the goods and position descriptions of item
        // 0001; the nomenclature from the position field (F4); the value suffixes of a position
        // that has them; the manual settlement the budget of a position settled by hand asks for.
        {"frmPresup", Estado::Declaracion,
         [](VentanasTest &t) {
             t.enItem(Qt::Key_F8, [](FItem &f) {
                 tecleaCampo(f.AcNartext, QStringLiteral("1"));
                 pulsa(f.BPresup);
             });
         },
         "lstHead"},
        // With every concept and document a budget can show, at their longest.
        {"frmPresup", Estado::Declaracion,
         [](VentanasTest &t) {
             t.enItem(Qt::Key_F8, [](FItem &f) {
                 tecleaCampo(f.AcNartext, QStringLiteral("1"));
                 pulsa(f.BPresup);
             });
         },
         "lstHead", {},
         [](QWidget *v) {
             auto &f = *qobject_cast<frmPresup *>(v);
             todosLosConceptos(f.lstHead);
             todosLosDocumentos(f.lstBody);
         }},
        {"frmDescrip", Estado::Declaracion,
         [](VentanasTest &t) {
             t.enItem(Qt::Key_F8, [](FItem &f) {
                 tecleaCampo(f.AcNartext, QStringLiteral("1"));
                 pulsa(f.cmdDesc);
             });
         },
         "txtDescrip"},
        {"frmConPosAra", Estado::Declaracion,
         [](VentanasTest &t) {
             t.enItem(Qt::Key_F7, [](FItem &f) {
                 tecleaCampo(f.AcCarttyp, QStringLiteral("N"));
                 f.AcIespnce->SetFocus();
                 QTest::keyClick(f.AcIespnce->lineEdit(), Qt::Key_F4);
             });
         }},
        {"frmSufijos", Estado::Declaracion,
         [](VentanasTest &t) {
             t.enItem(Qt::Key_F7, [](FItem &f) {
                 tecleaCampo(f.AcCarttyp, QStringLiteral("N"));
                 tecleaCampo(f.AcIespnce, QStringLiteral("8471.30.12.000B"));
                 pulsa(f.BSufijos);
             });
         },
         "lstSelect"},
        // The packages window's picker of the manifests a title's fractions lie in.
        {"FEligeIdso", Estado::Declaracion,
         [](VentanasTest &t) {
             CuandoAbra<FBultos> bultos([](FBultos &f) {
                 tecleaCampo(f.AcCddtpfxtit, QStringLiteral("ARBUE"));
                 tecleaCampo(f.AcCddtcrpzn1, QStringLiteral("FRC7702"));
             });
             t.tecla(Qt::Key_F12);
         },
         "LVLmani"},
        // F11 turned into its documents stage by the run: the documents the items' budgets ask
        // for. (Last of its state: the run budgets and stores the declaration's items.)
        {"frmBatch", Estado::Declaracion, [](VentanasTest &t) { t.tecla(Qt::Key_F11); },
         "cmdSig", {},
         [](QWidget *v) {
             auto &f = *qobject_cast<frmBatch *>(v);
             pulsaAcceso(f.cmdValidar, Qt::Key_V);
             ASSERT_TRUE(f.fraDocs->isVisible()) << "the run ended without its documents stage";
             todosLosDocumentos(f.lstBody);
         }},

        {"frmPresupGral", Estado::Validada,
         [](VentanasTest &t) { t.tecla(Qt::Key_G, Qt::ControlModifier); }, "LvLiqGen"},
        {"frmPresupLQA", Estado::Validada,
         [](VentanasTest &t) {
             CuandoAbra<frmPresupGral> presupuesto([](frmPresupGral &b) { pulsa(b.BPresCar); });
             t.tecla(Qt::Key_G, Qt::ControlModifier);
         },
         "lstLQA"},
        // A document of the header's taken up for its answer.
        {"frmPresupLQA", Estado::Validada,
         [](VentanasTest &t) {
             CuandoAbra<frmPresupGral> presupuesto([](frmPresupGral &b) { pulsa(b.BPresCar); });
             t.tecla(Qt::Key_G, Qt::ControlModifier);
         },
         "adcPresen", {},
         [](QWidget *v) {
             auto &f = *qobject_cast<frmPresupLQA *>(v);
             ASSERT_GT(f.lstDVD->topLevelItemCount(), 0) << "the header asks for no document";
             tomaFila(f.lstDVD, f.lstDVD->topLevelItem(0));
             ASSERT_FALSE(f.lblDvdDoc->text().isEmpty()) << "the document was not taken up";
         }},
        // Ready to be registered, as its general budget leaves it once accepted (which needs
        // its payments and guarantees typed): it is kept as a model under the name typed
        // (Ctrl+H).
        {"FrmIngMod", Estado::Validada,
         [](VentanasTest &t) {
             MenuFnc::HabilitaMenuOficializar();
             t.tecla(Qt::Key_H, Qt::ControlModifier);
         }},

        // The gross income of a subregime that carries it (Shift+F3).
        {"FIngBrutos", Estado::IngresosBrutos,
         [](VentanasTest &t) { t.tecla(Qt::Key_F3, Qt::ShiftModifier); }},

        {"FPacOri", Estado::Certificacion, [](VentanasTest &t) { t.orden("MnuCerPACORI"); }},
        // The picker of the item that takes the selected export documents, of a document the
        // broker typed at the first visit.
        {"FPacOriBus", Estado::Certificacion,
         [](VentanasTest &t) {
             t.db().Execute(QStringLiteral("INSERT INTO CCM (IDDT, NART, CCCM, MCCM, DESARROLLO, "
                                           "CCCMNART) VALUES (?, '0001', 'FAC', '2024600000', 1, "
                                           "'1')"),
                            {Constantes::gIddtActual});
             CuandoAbra<FPacOri> pacOri([](FPacOri &f) {
                 ASSERT_GT(f.lstDATOS->topLevelItemCount(), 0);
                 f.lstDATOS->setCurrentItem(f.lstDATOS->topLevelItem(0));
                 pulsa(f.cmdAsignar);
             });
             t.orden("MnuCerPACORI");
         },
         "lstDatos"},

        {"frmErroresComp", Estado::Refusada,
         [](VentanasTest &t) {
             CuandoAbra<frmBatch> ventana([](frmBatch &v) { pulsa(v.cmdValidar); });
             t.tecla(Qt::Key_F11);
         },
         "lstErr"},
        {"FrmLMan", Estado::Refusada,
         [](VentanasTest &t) {
             t.enItem(Qt::Key_F8, [](FItem &f) {
                 tecleaCampo(f.AcNartext, QStringLiteral("1"));
                 pulsa(f.BPresup);
             });
         }},
        // The manual settlement's benefits and documents, their lists' columns whole before the
        // broker has put anything in them.
        {"frmBNF", Estado::Refusada,
         [](VentanasTest &t) {
             t.enItem(Qt::Key_F8, [](FItem &f) {
                 tecleaCampo(f.AcNartext, QStringLiteral("1"));
                 CuandoAbra<FrmLMan> manual([](FrmLMan &l) { pulsa(l.cmdBenef); });
                 pulsa(f.BPresup);
             });
         },
         nullptr, [](QWidget *v) { columnasEnteras(v, "lstBNF", Filas::PuedeEstarVacia); }},
        // The benefits again, once the broker has accepted one on the largest base its field
        // takes: the dialog opens as wide as that row's amounts need, on the list the row went
        // into, where the broker left it.
        {"frmBNF", Estado::Refusada,
         [](VentanasTest &t) {
             t.enItem(Qt::Key_F8, [](FItem &f) {
                 tecleaCampo(f.AcNartext, QStringLiteral("1"));
                 CuandoAbra<FrmLMan> manual([](FrmLMan &l) {
                     {
                         CuandoAbra<frmBNF> beneficios([](frmBNF &b) {
                             tecleaCampo(b.AdcConcepto, QStringLiteral("510"));
                             tecleaCampo(b.adcCoefic, QStringLiteral("99,99"));
                             tecleaCampo(b.adcBase, QStringLiteral("999999999999,99"));
                             pulsaAcceso(b.cmdInsert, Qt::Key_I);
                             ASSERT_EQ(b.lstBNF->topLevelItemCount(), 1) << "nothing inserted";
                             pulsaAcceso(b.cmdOk, Qt::Key_A);
                         });
                         pulsa(l.cmdBenef);
                     }
                     pulsa(l.cmdBenef);
                 });
                 pulsa(f.BPresup);
             });
         },
         "lstBNF", [](QWidget *v) { columnasEnteras(v, "lstBNF"); }, {}, {}, 2},
        {"frmDVD", Estado::Refusada,
         [](VentanasTest &t) {
             t.enItem(Qt::Key_F8, [](FItem &f) {
                 tecleaCampo(f.AcNartext, QStringLiteral("1"));
                 CuandoAbra<FrmLMan> manual([](FrmLMan &l) { pulsa(l.cmdDocu); });
                 pulsa(f.BPresup);
             });
         },
         nullptr, [](QWidget *v) { columnasEnteras(v, "lstDVD", Filas::PuedeEstarVacia); }},
        // The documents again, once the broker has answered one with the longest reference its
        // field takes and left: the dialog opens as wide as that row needs, on the list the row
        // went into, where the broker left it.
        {"frmDVD", Estado::Refusada,
         [](VentanasTest &t) {
             t.enItem(Qt::Key_F8, [](FItem &f) {
                 tecleaCampo(f.AcNartext, QStringLiteral("1"));
                 CuandoAbra<FrmLMan> manual([](FrmLMan &l) {
                     {
                         CuandoAbra<frmDVD> documentos([](frmDVD &d) {
                             tecleaCampo(d.AdcCodigo, QStringLiteral("GAR"));
                             tecleaCampo(d.adcRefer, ReferenciaLarga);
                             pulsaAcceso(d.cmdInsert, Qt::Key_I);
                             ASSERT_EQ(d.lstDVD->topLevelItemCount(), 1) << "nothing inserted";
                             pulsaAcceso(d.cmdCancel, Qt::Key_C);
                         });
                         pulsa(l.cmdDocu);
                     }
                     pulsa(l.cmdDocu);
                 });
                 pulsa(f.BPresup);
             });
         },
         "lstDVD", [](QWidget *v) { columnasEnteras(v, "lstDVD"); }, {}, {}, 2},

        // Post-shipment: the item form of a permit, of one whose item has locally bought
        // inputs; the PAC/ROM lines of a permit that has them, the budget of a correction, the
        // manual settlement the budget of a permit's third item asks for.
        {"FPostItem", Estado::PostEmbarque,
         [](VentanasTest &t) {
             t.postEmbarque(QStringLiteral("23001EC01000701Z"),
                            [](FPostCar &c) { pulsaAcceso(c.BItem, Qt::Key_I); });
         }},
        {"FPostItem", Estado::PostEmbarque,
         [](VentanasTest &t) {
             t.postEmbarque(QStringLiteral("23001EC01000716W"),
                            [](FPostCar &c) { pulsaAcceso(c.BItem, Qt::Key_I); });
         }},
        // Its locally bought inputs: Tab from the page's fields reaches the list, ringed.
        {"FPostItem", Estado::PostEmbarque,
         [](VentanasTest &t) {
             t.postEmbarque(QStringLiteral("23001EC06000718G"),
                            [](FPostCar &c) { pulsaAcceso(c.BItem, Qt::Key_I); });
         },
         nullptr,
         [](QWidget *v) {
             auto &f = *qobject_cast<FPostItem *>(v);
             pasaASolapa(f.StItem, 3);
             llegaConTab(f.lVInsPlz);
             const QFocusFrame *anillo = marcoDeFoco(v);
             EXPECT_TRUE(anillo && anillo->isVisible() && anillo->widget() == f.lVInsPlz)
                 << "nothing marks the focus on the inputs' list";
         }},
        {"FPostPac", Estado::PostEmbarque,
         [](VentanasTest &t) {
             t.postEmbarque(QStringLiteral("23001EC01000702R"), [](FPostCar &c) {
                 VentanasTest::itemsPresupuestados(c, 2);
                 pulsa(c.BPacRom);
             });
         },
         "LstPAC"},
        {"fPresupPost", Estado::PostEmbarque,
         [](VentanasTest &t) {
             t.postEmbarque(QStringLiteral("23001EC01000701Z"), [](FPostCar &c) {
                 VentanasTest::itemsPresupuestados(c, 2);
                 pulsa(c.BPacRom);
                 pulsaAcceso(c.BPresGral, Qt::Key_G);
             });
         },
         "LvLiqGen"},
        {"FrmLMan", Estado::PostEmbarque,
         [](VentanasTest &t) {
             t.postEmbarque(QStringLiteral("23001EC01000716W"),
                            [](FPostCar &c) { VentanasTest::itemsPresupuestados(c, 3); });
         }},

        // The free zone, as its authorised user finds it: each window empty as it opens, then
        // with what its query or its declaration fills it with, every column of its lists whole.
        {"frmPreDdt", Estado::ZonaFranca, [](VentanasTest &t) { t.orden("mnuPreDdt"); }},
        // A declared declaration loaded: the items shown take the next key, not "Presentar".
        {"frmPreDdt", Estado::ZonaFranca, [](VentanasTest &t) { t.orden("mnuPreDdt"); }, "LVItem",
         [](QWidget *v) { columnasDeLaZonaFranca(v, {"LVItem", "LVDoc"}); },
         [](QWidget *v) {
             auto &f = *qobject_cast<frmPreDdt *>(v);
             tecleaCampo(f.adECdec, QStringLiteral("26001ZFI1000001P"));
             pulsa(f.BPrezfAceptar);
             ASSERT_TRUE(f.BPrezfPresentar->isEnabled()) << "the declaration never loaded";
         }},
        {"frmAnuDdt", Estado::ZonaFranca, [](VentanasTest &t) { t.orden("mnuAnuDdt"); }},
        // Loaded, the reason of the annulment takes the next key.
        {"frmAnuDdt", Estado::ZonaFranca, [](VentanasTest &t) { t.orden("mnuAnuDdt"); }, nullptr,
         {},
         [](QWidget *v) {
             auto &f = *qobject_cast<frmAnuDdt *>(v);
             tecleaCampo(f.adECdec, QStringLiteral("26001ZFI1000004S"));
             pulsa(f.BAnuzfAceptar);
             ASSERT_TRUE(f.BAnuZFAnular->isEnabled()) << "the declaration never loaded";
         }},
        {"frmHistorico", Estado::ZonaFranca, [](VentanasTest &t) { t.orden("mnuHistorico"); }},
        // The goods items of a declaration and position that has two, to pick one of.
        {"frmPosiCuit", Estado::ZonaFranca,
         [](VentanasTest &t) {
             CuandoAbra<frmHistorico> historico([](frmHistorico &f) {
                 tecleaCampo(f.adECdest, QStringLiteral("26001ZFI1000001P"));
                 tecleaCampo(f.adECpos, QStringLiteral("8471.30.12.100G"));
                 pulsa(f.BConzfAceptar);
             });
             t.orden("mnuHistorico");
         },
         "LVItem", [](QWidget *v) { columnasDeLaZonaFranca(v, {"LVItem"}); }},
        // The history of the item picked: the declarations it comes from, on a page of their own.
        {"frmHistorico", Estado::ZonaFranca, [](VentanasTest &t) { t.orden("mnuHistorico"); },
         "LVPre", [](QWidget *v) { columnasDeLaZonaFranca(v, {"LVPre", "LVDev"}); },
         [](QWidget *v) {
             auto &f = *qobject_cast<frmHistorico *>(v);
             CuandoAbra<frmPosiCuit> items([](frmPosiCuit &p) {
                 QTest::keyClick(p.LVItem, Qt::Key_Home);
                 QTest::keyClick(p.LVItem, Qt::Key_Return);
             });
             tecleaCampo(f.adECdest, QStringLiteral("26001ZFI1000001P"));
             tecleaCampo(f.adECpos, QStringLiteral("8471.30.12.100G"));
             pulsa(f.BConzfAceptar);
             ASSERT_TRUE(f.adSFgeneral->isVisible()) << "the history never loaded";
         }},
        {"frmMercaderia", Estado::ZonaFranca, [](VentanasTest &t) { t.orden("mnuPorDeposito"); }},
        {"frmMercaderia", Estado::ZonaFranca, [](VentanasTest &t) { t.orden("mnuPorPosicion"); }},
        // The goods of a taxpayer in a deposit, and of a taxpayer under a position.
        {"frmMercaderia", Estado::ZonaFranca, [](VentanasTest &t) { t.orden("mnuPorDeposito"); },
         "LVMerc", [](QWidget *v) { columnasDeLaZonaFranca(v, {"LVMerc"}); },
         [](QWidget *v) { consultaMercaderia(v, "adECDep", QStringLiteral("ZF01")); }},
        {"frmMercaderia", Estado::ZonaFranca, [](VentanasTest &t) { t.orden("mnuPorPosicion"); },
         "LVMerc", [](QWidget *v) { columnasDeLaZonaFranca(v, {"LVMerc"}); },
         [](QWidget *v) { consultaMercaderia(v, "adECpos", QStringLiteral("8471.30.12.100G")); }},
    };
    return tabla;
}

void VentanasTest::recorre(Estado estado)
{
    for (const Ventana &c : ventanas()) {
        if (c.estado != estado)
            continue;
        recorreUna(c);
        if (HasFatalFailure())
            return;
    }
}

// Under a window manager, a window closed a moment ago is let go by the manager in its own time,
// and the manager puts it back as it stood when it does: the same dialog shown again before
// that (the next row opens it at once) is moved and resized by it. A broker's hand is slower.
static void esperaQueElGestorSuelte()
{
    if (QGuiApplication::platformName() != u"xcb")
        return;
    QSet<QString> ocultas;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() && w->windowHandle() && w->windowHandle()->handle())
            ocultas << QStringLiteral("0x") + QString::number(w->winId(), 16);
    }
    if (ocultas.isEmpty())
        return;
    QStringList quedan;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                                  QStringLiteral("_NET_CLIENT_LIST")});
            if (!xprop.waitForFinished(30000))
                return false;
            const QString lista = QString::fromLatin1(xprop.readAllStandardOutput());
            static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
            quedan.clear();
            for (auto m = id.globalMatch(lista); m.hasNext();) {
                const QString visto = m.next().captured();
                if (ocultas.contains(visto))
                    quedan << visto;
            }
            return quedan.isEmpty();
        },
        30000))
        << "the window manager still holds closed windows: "
        << quedan.join(QStringLiteral(", ")).toStdString();
}

void VentanasTest::recorreUna(const Ventana &c)
{
    esperaQueElGestorSuelte();
    {
        SCOPED_TRACE(c.clase);
        bool vista = false;
        {
            const AlMostrarse alMostrarse(c.clase, c.vez);
            ModalWatch watch(
                [&c, &alMostrarse](QWidget *w) {
                    return QLatin1String(w->metaObject()->className()) == c.clase &&
                           alMostrarse.veces() >= c.vez;
                },
                [&](QWidget *w) {
                    vista = true;
                    if (c.llena)
                        c.llena(w);
                    if (!HasFatalFailure())
                        revisa(w, c, alMostrarse.tamano());
                    cierra(w);
                },
                ModalWatch::Options{.comeUpMs = 120000});
            c.abre(*this);
        }
        EXPECT_TRUE(vista) << c.clase << " never opened: " << vistos();
        m_dialogs->clear();
    }
}

TEST_P(VentanasTest, BeforeSigningIn)
{
    m_dialogs->answerInput(QStringLiteral("1234"));
    recorre(Estado::SinConexion);
}

TEST_P(VentanasTest, SignedIn)
{
    ingresa();
    recorre(Estado::Conexion);
}

// The declaration's items validated, its certification step done: the general budget.
TEST_P(VentanasTest, WithItsItemsValidated)
{
    ingresa();
    validaYCertifica(declaracion());
    bultos();
    orden("MnuCerPACORI");
    ASSERT_EQ(Constantes::gPacOri, u"S") << vistos();
    m_dialogs->clear();
    recorre(Estado::Validada);
}

// An item of the position whose treatment marks it for export documents and a PAC/ROM
// certificate.
TEST_P(VentanasTest, WithItemsToCertify)
{
    ingresa();
    validaYCertifica(declaracion({{"0901.11.10.000N", "100", "100", "1000"}}));
    recorre(Estado::Certificacion);
}

// An item whose budget asks for a manual settlement, which the total validation does not make.
TEST_P(VentanasTest, WithAnItemTheValidationRefuses)
{
    ingresa();
    abre(declaracion({{"2008.19.00.000M", "10", "10", "1000"}}));
    recorre(Estado::Refusada);
}

TEST_P(VentanasTest, OfASubregimeWithGrossIncome)
{
    ingresa();
    abre(declaracion({{"8504.40.10.000T", "3", "9", "500"}}, QStringLiteral("IB04")));
    recorre(Estado::IngresosBrutos);
}

TEST_P(VentanasTest, PostShipment)
{
    ingresa();
    recorre(Estado::PostEmbarque);
}

TEST_P(VentanasTest, WithADeclarationOpen)
{
    ingresa();
    const QString id = declaracion();
    // The picker itself, as F4 and F5 open it; the second time it lists a declaration whose
    // seller's name is as long as its field takes, wider than any row it showed before.
    for (const Qt::Key tecla : {Qt::Key_F4, Qt::Key_F5}) {
        if (tecla == Qt::Key_F5)
            declaracion({{"8504.40.10.000T", "3", "9", "500"}}, QStringLiteral("IC04"),
                        QStringLiteral("COMPAÑIA SUDAMERICANA DE VAPORES Y TRANSPORTES SRL"));
        const Ventana elige{"FEligeIddt", Estado::Conexion,
                            [tecla](VentanasTest &t) { t.tecla(tecla); }, "LVDdt",
                            [](QWidget *v) { columnasEnteras(v, "LVDdt"); }};
        recorreUna(elige);
    }
    abre(id);
    recorre(Estado::Declaracion);
}

// ---- The next key after a move, a query or a stage ----

// A window that moves to another record, starts again, answers a query or turns into its next
// stage, and the button that does it.
struct Movimiento
{
    const char *caso;
    // The class of the window that moves.
    const char *clase;
    // Conexion, PostEmbarque, Declaracion or Documentos.
    Estado estado;
    std::function<void(VentanasTest &)> abre;
    // What the broker does first, in the window opened: a field typed into keeps the focus.
    std::function<void(QWidget *)> prepara;
    // The button, and the letter of its access key.
    const char *boton;
    Qt::Key letra;
    // What the move has done, seen in the window.
    std::function<void(QWidget *)> hecho;
    // Where the window puts the focus after the move; nullptr: the first field of the window,
    // where a typed key replaces what the field holds.
    const char *primero = nullptr;
    // The focus stays where the press left it: in the field an access key was pressed from, on
    // the button Tab brought it to.
    bool seQueda = false;
    // The button is the window's default: Return presses it too.
    bool porDefecto = false;
    // Tab from where the window opens would pass a field that leaving changes the window:
    // Shift+Tab reaches the button.
    bool tabAtras = false;
};

// How the broker presses the button.
enum class Via {
    // Alt and its letter, from where the focus is.
    Acceso,
    // Tab to it and Space.
    TabEspacio,
    // Return, where it is the window's default button.
    Enter
};

const char *nombreDe(Via via)
{
    switch (via) {
    case Via::Acceso:
        return "access key";
    case Via::TabEspacio:
        return "Tab and Space";
    case Via::Enter:
        return "Return";
    }
    return "";
}

// `texto` typed into the field, replacing what it holds; the focus stays there.
void tecleaSinSalir(Entrel *campo, const QString &texto)
{
    ASSERT_TRUE(campo);
    campo->SetFocus();
    espera();
    ASSERT_TRUE(ModalSafety::activate(campo->window()));
    campo->lineEdit()->selectAll();
    QTest::keyClicks(campo->lineEdit(), texto);
}

// The value suffixes of the road's position with suffixes, from a new item.
void abreSufijos(VentanasTest &t)
{
    t.enItem(Qt::Key_F7, [](FItem &f) {
        tecleaCampo(f.AcCarttyp, QStringLiteral("N"));
        tecleaCampo(f.AcIespnce, QStringLiteral("8471.30.12.000B"));
        pulsa(f.BSufijos);
    });
}

const QList<Movimiento> &movimientos()
{
    static const QList<Movimiento> tabla = {
        // The queries: their list filled, the next key starts another query.
        {"Declaraciones Oficializadas", "frmDecOfic", Estado::Conexion,
         [](VentanasTest &t) { t.orden("MnuDecOfic"); },
         [](QWidget *v) {
             tecleaSinSalir(qobject_cast<frmDecOfic *>(v)->adcDde, QStringLiteral("01012024"));
         },
         "cmdCons", Qt::Key_C,
         [](QWidget *v) {
             EXPECT_GT(qobject_cast<frmDecOfic *>(v)->lstDec->topLevelItemCount(), 0)
                 << "the query listed nothing";
         }},
        {"Garantías", "frmConGtias", Estado::Conexion,
         [](VentanasTest &t) { t.orden("MnuGarantias"); },
         [](QWidget *v) { tecleaSinSalir(qobject_cast<frmConGtias *>(v)->adcDisp, "S"); },
         "cmdCons", Qt::Key_C,
         [](QWidget *v) {
             EXPECT_GT(qobject_cast<frmConGtias *>(v)->lstDec->topLevelItemCount(), 0)
                 << "the query listed nothing";
         }},
        {"Subcuenta", "frmSubCuenta", Estado::Conexion,
         [](VentanasTest &t) { t.orden("MnuSubcuenta"); },
         [](QWidget *v) {
             auto &f = *qobject_cast<frmSubCuenta *>(v);
             tecleaCampo(f.adcImport, QStringLiteral("30701234568"));
             tecleaSinSalir(f.adcDde, QStringLiteral("01012024"));
         },
         "cmdCons", Qt::Key_C,
         [](QWidget *v) {
             EXPECT_GT(qobject_cast<frmSubCuenta *>(v)->lstResp->topLevelItemCount(), 0)
                 << "the query listed nothing";
         }},
        {"Nomenclador", "frmConPosAra", Estado::Conexion,
         [](VentanasTest &t) { t.orden("MnuNomenclador"); },
         [](QWidget *v) {
             tecleaSinSalir(qobject_cast<frmConPosAra *>(v)->adcCod, QStringLiteral("8471.3"));
         },
         "cmdAcept", Qt::Key_B,
         [](QWidget *v) {
             EXPECT_GT(qobject_cast<frmConPosAra *>(v)->lstDesc->topLevelItemCount(), 0)
                 << "the query listed nothing";
         }},

        // The post-shipment items, from the field the window opens in.
        {"Item Siguiente", "FPostItem", Estado::PostEmbarque,
         [](VentanasTest &t) {
             t.postEmbarque(QStringLiteral("23001EC01000701Z"),
                            [](FPostCar &c) { pulsaAcceso(c.BItem, Qt::Key_I); });
         },
         [](QWidget *v) {
             EXPECT_EQ(qobject_cast<FPostItem *>(v)->LaNartextDesc->text(), u"0001");
         },
         "BItemSig", Qt::Key_S,
         [](QWidget *v) {
             EXPECT_EQ(qobject_cast<FPostItem *>(v)->LaNartextDesc->text(), u"0002");
         }},
        {"Item Anterior", "FPostItem", Estado::PostEmbarque,
         [](VentanasTest &t) {
             t.postEmbarque(QStringLiteral("23001EC01000702R"),
                            [](FPostCar &c) { pulsaAcceso(c.BItem, Qt::Key_I); });
         },
         [](QWidget *v) {
             auto &f = *qobject_cast<FPostItem *>(v);
             pulsaAcceso(f.BItemSig, Qt::Key_S);
             EXPECT_EQ(f.LaNartextDesc->text(), u"0002");
         },
         "BItmAnt", Qt::Key_A,
         [](QWidget *v) {
             EXPECT_EQ(qobject_cast<FPostItem *>(v)->LaNartextDesc->text(), u"0001");
         }},

        // The value suffixes: the walk's first group, and starting again, from the walk and from
        // the input field, which keeps the focus without being left.
        // (Tab from the selected answers passes the input field, and leaving it takes the manual
        // path.)
        {"Automático", "frmSufijos", Estado::Declaracion, abreSufijos, {}, "cmdAuto", Qt::Key_A,
         [](QWidget *v) { EXPECT_GT(hijo<QTreeWidget>(v, "lstAuto")->topLevelItemCount(), 0); },
         "cmdSel", false, false, true},
        // "Seleccionar", which was on, goes off: the button pressed takes the focus.
        {"Recomenzar, from the walk", "frmSufijos", Estado::Declaracion, abreSufijos,
         [](QWidget *v) { pulsaAcceso(hijo<QPushButton>(v, "cmdAuto"), Qt::Key_A); },
         "cmdRecomen", Qt::Key_R,
         [](QWidget *v) {
             EXPECT_TRUE(hijo<QPushButton>(v, "cmdAuto")->isEnabled());
             EXPECT_EQ(hijo<QTreeWidget>(v, "lstAuto")->topLevelItemCount(), 0);
         },
         "cmdRecomen"},
        {"Recomenzar, from the field", "frmSufijos", Estado::Declaracion, abreSufijos,
         [](QWidget *v) { llegaConTab(hijo<Entrel>(v, "adcSufVal")); }, "cmdRecomen", Qt::Key_R,
         [](QWidget *v) {
             EXPECT_TRUE(hijo<QPushButton>(v, "cmdAuto")->isEnabled()) << "Automático is off";
             EXPECT_FALSE(hijo<QPushButton>(v, "cmdValid")->isEnabled());
             EXPECT_EQ(hijo<Entrel>(v, "adcSufVal")->typeUse(), 2);
         },
         nullptr, true},

        // "Mas Información" shows the range: the next key goes to its first field; pressed
        // again, back to the copies.
        {"Mas Información", "frmNewImpresion", Estado::Declaracion,
         [](VentanasTest &t) { t.tecla(Qt::Key_I, Qt::ControlModifier); }, {}, "cmdMasInfo",
         Qt::Key_M, [](QWidget *v) { EXPECT_TRUE(hijo<QWidget>(v, "fraInferior")->isVisible()); },
         "adcDesde"},
        {"Mas Información, again", "frmNewImpresion", Estado::Declaracion,
         [](VentanasTest &t) { t.tecla(Qt::Key_I, Qt::ControlModifier); },
         [](QWidget *v) {
             pulsaAcceso(hijo<QPushButton>(v, "cmdMasInfo"), Qt::Key_M);
             ASSERT_TRUE(hijo<QWidget>(v, "fraInferior")->isVisible());
         },
         "cmdMasInfo", Qt::Key_M,
         [](QWidget *v) { EXPECT_FALSE(hijo<QWidget>(v, "fraInferior")->isVisible()); },
         "adcCopias"},

        // The total validation that turns into its documents stage: the next Return goes to
        // "Siguiente", as after every move between the items, not to "Cancelar".
        {"Validar Items", "frmBatch", Estado::Documentos,
         [](VentanasTest &t) { t.tecla(Qt::Key_F11); }, {}, "cmdValidar", Qt::Key_V,
         [](QWidget *v) { EXPECT_TRUE(hijo<QWidget>(v, "fraDocs")->isVisible()); }, "cmdSig",
         false, true},
    };
    return tabla;
}

void VentanasTest::recorreMovimientos(Estado estado)
{
    for (const Movimiento &m : movimientos()) {
        if (m.estado != estado)
            continue;
        for (const Via via : {Via::Acceso, Via::TabEspacio, Via::Enter}) {
            if (via == Via::Enter && !m.porDefecto)
                continue;
            SCOPED_TRACE(QStringLiteral("%1, by %2")
                             .arg(QString::fromUtf8(m.caso), QLatin1String(nombreDe(via)))
                             .toStdString());
            bool visto = false;
            {
                ModalWatch watch(
                    [&m](QWidget *w) {
                        return QLatin1String(w->metaObject()->className()) == m.clase;
                    },
                    [&](QWidget *v) {
                        visto = true;
                        asienta(v);
                        auto *boton = hijo<QPushButton>(v, m.boton);
                        ASSERT_TRUE(boton) << m.boton;
                        EXPECT_EQ(boton->isDefault(), m.porDefecto) << m.boton;
                        if (m.prepara)
                            m.prepara(v);
                        if (HasFatalFailure())
                            return;
                        QWidget *desde = QApplication::focusWidget();
                        switch (via) {
                        case Via::Acceso:
                            pulsaAcceso(boton, m.letra);
                            break;
                        case Via::TabEspacio:
                            for (int i = 0; m.tabAtras && i < 30 && !boton->hasFocus(); ++i) {
                                QTest::keyClick(teclado(), Qt::Key_Backtab, Qt::ShiftModifier);
                                espera();
                            }
                            llegaConTab(boton);
                            if (HasFatalFailure())
                                return;
                            QTest::keyClick(boton, Qt::Key_Space);
                            break;
                        case Via::Enter:
                            esperaActiva(v);
                            QTest::keyClick(teclado(), Qt::Key_Return);
                            break;
                        }
                        espera();
                        // The press may open a box that the window shows over itself.
                        esperaActiva(v);
                        if (m.hecho)
                            m.hecho(v);
                        QWidget *foco = QApplication::focusWidget();
                        QWidget *esperado = nullptr;
                        if (m.seQueda)
                            esperado = via == Via::TabEspacio ? boton : desde;
                        else if (m.primero)
                            esperado = v->findChild<QWidget *>(QString::fromLatin1(m.primero));
                        else
                            esperado = primerCampo(v);
                        if (esperado && foco && esperado->isAncestorOf(foco))
                            esperado = foco;
                        EXPECT_EQ(foco, esperado) << "the focus is on " << nombre(foco)
                                                  << ", not on " << nombre(esperado);
                        if (foco && foco == esperado && escribe(foco)) {
                            const QString antes = textoDe(foco);
                            const QString tecla = antes == Tecla ? OtraTecla : Tecla;
                            QTest::keyClicks(foco, tecla);
                            espera();
                            EXPECT_EQ(textoDe(foco), tecla)
                                << nombre(foco) << " held \"" << antes.toStdString() << "\"";
                        }
                        cierra(v);
                    },
                    ModalWatch::Options{.comeUpMs = 120000});
                m.abre(*this);
            }
            EXPECT_TRUE(visto) << m.clase << " never opened: " << vistos();
            m_dialogs->clear();
            if (HasFatalFailure())
                return;
        }
    }
}

// After the move the next key lands where the window puts the focus, or else in the first field
// of what it shows, replacing what that field holds, whichever way the button was pressed.
TEST_P(VentanasTest, TheNextKeyAfterAMove)
{
    ingresa();
    recorreMovimientos(Estado::PostEmbarque);
    abre(declaracion());
    recorreMovimientos(Estado::Declaracion);
}

// A query answered: the next key starts another.
TEST_P(VentanasTest, TheNextKeyAfterAQuery)
{
    ingresa();
    recorreMovimientos(Estado::Conexion);
}

// F11 on the road's declaration, whose item of chapter 45 has a document to present.
TEST_P(VentanasTest, TheNextKeyAfterTheValidationTurnsToItsDocuments)
{
    ingresa();
    abre(declaracion());
    recorreMovimientos(Estado::Documentos);
}

// The free-zone user signs in with the fiscal key as an authorised person, the only way velna-sim
// ships for agent type 13: the free-zone menus are on.
TEST_P(VentanasTest, SignedInForTheFreeZone)
{
    ingresaConClaveFiscal("MnuConexClaveExt", QStringLiteral("30709998885"),
                          QStringLiteral("zonafranca"));
    if (HasFatalFailure())
        return;
    recorre(Estado::ZonaFranca);
}

// "Conexión con clave fiscal", from each of its two commands: the CUIT typed the moment the
// window appears, before its page has shown, lands whole in the page's CUIT. Left alone, with the
// caret there or the focus on the page's button, the window stays still and leaves the processor
// mostly idle; it fits the screen; each Tab stop of the page, forwards and back and round its
// ends, shows the focus.
TEST_P(VentanasTest, TheFiscalKeyPage)
{
    claveFiscal();
    if (HasFatalFailure())
        return;
    const QString cuit = QStringLiteral("20314567898");
    // The control of the page with the keyboard focus, and whether it shows it.
    const QString foco = QStringLiteral(
        "(function () {"
        "  var a = document.activeElement;"
        "  if (!document.hasFocus() || !a || a === document.body) return 'nothing';"
        "  return a.id + (a.matches(':focus-visible') ? '' : ' with no focus seen');"
        "})()");
    const struct
    {
        Qt::KeyboardModifiers modificadores;
        const char *llega;
    } tabs[] = {
        {Qt::NoModifier, "clave"},      {Qt::NoModifier, "ingresar"},
        {Qt::NoModifier, "cuit"},       {Qt::ShiftModifier, "ingresar"},
        {Qt::ShiftModifier, "clave"},   {Qt::ShiftModifier, "cuit"},
        {Qt::ShiftModifier, "ingresar"},
    };
    for (const char *menu : {"MnuConexClaveTit", "MnuConexClaveExt"}) {
        SCOPED_TRACE(menu);
        bool vista = false;
        {
            CuandoAbra<FConexionLDAP> sitio([&](FConexionLDAP &f) {
                vista = true;
                teclea(cuit);
                paginaCargada(f);
                if (HasFatalFailure())
                    return;
                EXPECT_EQ(cuandoSea(f, QStringLiteral("document.getElementById('cuit').value"),
                                    cuit),
                          cuit)
                    << "keys typed as the window appeared were lost";
                EXPECT_EQ(script(f.browser()->page(), foco).toString(), u"cuit");

                // Left alone: the same place and size, nothing laid out again, the processor
                // mostly idle.
                const auto quieta = [&f](const char *donde) {
                    const QRect antes = f.geometry();
                    const Movimientos movimientos(&f);
                    QElapsedTimer reloj;
                    reloj.start();
                    const qint64 proceso = tiempoDeProceso();
                    QTest::qWait(QuietaMs);
                    const qint64 usado = tiempoDeProceso() - proceso;
                    EXPECT_EQ(f.geometry(), antes)
                        << "the window moved or resized itself, the focus on " << donde;
                    EXPECT_TRUE(movimientos.vistos().isEmpty())
                        << movimientos.vistos().join(QStringLiteral(", ")).toStdString();
                    EXPECT_LT(usado, reloj.nsecsElapsed() / 4)
                        << "the processor busy: " << usado / 1000000 << " ms, the focus on "
                        << donde;
                };
                quieta("the CUIT");
                EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));

                for (const auto &t : tabs) {
                    teclea(Qt::Key_Tab, t.modificadores);
                    const QString llega = QString::fromLatin1(t.llega);
                    const QString visto = cuandoSea(f, foco, llega);
                    if (visto != llega) {
                        ADD_FAILURE()
                            << (t.modificadores ? "Shift+Tab" : "Tab") << " should reach "
                            << t.llega << "; the page's focus is on " << visto.toStdString();
                        break;
                    }
                }
                quieta("the button");
                // What the caret blinking in the CUIT costs is measured by bench/ClaveFiscalBench.
                QTest::keyClick(teclado(), Qt::Key_Escape);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 30000));
            });
            orden(menu);
        }
        EXPECT_TRUE(vista);
        EXPECT_TRUE(Inicio::gIdUsuario.isEmpty());
        m_dialogs->clear();
    }
}

// The messages of the day in the main window's panel: "Ok" holds the focus as the sign-in
// leaves it there, and Tab takes it to the text and back; each is seen ringed.
TEST_P(VentanasTest, TheMessagesOfTheDayShowTheirFocus)
{
    m_dialogs->answerInput(QStringLiteral("1234"));
    {
        CuandoAbra<FConexion> ingreso([](FConexion &f) {
            QLineEdit *oficina = hijo<Entrel>(&f, "AcAduana")->lineEdit();
            oficina->selectAll();
            QTest::keyClicks(oficina, QStringLiteral("001"));
            QTest::keyClick(oficina, Qt::Key_Return);
        });
        tecla(Qt::Key_F2);
    }
    FMain &w = FMain::Carga();
    ASSERT_TRUE(w.FMsgs->isVisibleTo(&w)) << vistos();
    esperaActiva(&w);
    asienta(&w);
    for (QWidget *enfocado : {static_cast<QWidget *>(w.BMsgOk), static_cast<QWidget *>(w.TMsgs),
                              static_cast<QWidget *>(w.BMsgOk)}) {
        SCOPED_TRACE(enfocado->objectName().toStdString());
        if (QApplication::focusWidget() != enfocado)
            llegaConTab(enfocado);
        ASSERT_EQ(QApplication::focusWidget(), enfocado);
        espera();
        EXPECT_EQ(AnilloVisible::ladosSinAnillo(enfocado), QStringList());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    espera();
    EXPECT_FALSE(w.FMsgs->isVisible());
    m_dialogs->clear();
}

} // namespace
