#include "FConexionLDAP.h"

#include "Dialogs.h"
#include "Globals.h"
#include "TeclasRetenidas.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QQuickWindow>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

constexpr int AnchoForm = 9015;
constexpr int AltoForm = 4785;
constexpr int AltoPicture = 4500;
// How long the window waits for the page to hold the focus once it has put it in a field
// (the window may not be the active one yet) before it lets the held keys go anyway.
constexpr int EsperaDeFocoMs = 50;
constexpr int EsperasDeFoco = 40;

// Puts the focus in the page's first field unless the page put it somewhere itself; answers
// whether the page holds the keyboard focus.
const char *const EnfocaPrimerCampo =
    "(function () {"
    "  var a = document.activeElement;"
    "  if (!a || a === document.body || a === document.documentElement) {"
    "    var campos = document.querySelectorAll('input, select, textarea');"
    "    for (var i = 0; i < campos.length; ++i) {"
    "      var c = campos[i];"
    "      if (c.disabled || c.readOnly || !(c.offsetWidth || c.offsetHeight) ||"
    "          /^(hidden|submit|button|image|reset)$/i.test(c.type)) continue;"
    "      c.focus();"
    "      break;"
    "    }"
    "  }"
    "  return document.hasFocus();"
    "})()";

// The site opens no other window: a request for one gets none.
class PaginaSinVentanas : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};

} // namespace

FConexionLDAP::FConexionLDAP(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FConexionLDAP"));
    setWindowTitle(QStringLiteral("Conexión con clave fiscal"));
    setFixedSize(Twips::toPixels(AnchoForm), Twips::toPixels(AltoForm));

    // A broker types the CUIT as soon as he has chosen the sign-in; the web engine, above all
    // the first time in a run, takes a while to start and then before its page can take keys,
    // and loses those it gets before. Held from here, before the engine starts.
    m_teclas = new TeclasRetenidas(this);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 0, Twips::toPixels(AnchoForm), Twips::toPixels(AltoPicture));

    // The page is drawn by the processor rather than through OpenGL, which on a desktop without
    // a graphics card goes through a software rasteriser: there every blink of the caret in a
    // field of the page kept up to a tenth of a core busy while the window waited for the broker.
    // Before the first browser of the run; the program draws nothing else through Qt Quick.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    WebBrowser1 = new QWebEngineView(Picture1);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setPage(new PaginaSinVentanas(WebBrowser1));
    WebBrowser1->setContextMenuPolicy(Qt::NoContextMenu);
    // A page that cannot be opened is told in the window's own words, on its status bar.
    WebBrowser1->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    ubica(-150, -300, 10000, 5000);

    StbStatus = new QStatusBar(this);
    StbStatus->setObjectName(QStringLiteral("StbStatus"));
    StbStatus->setSizeGripEnabled(false);
    StbStatus->setGeometry(0, Twips::toPixels(AltoPicture), Twips::toPixels(AnchoForm),
                           Twips::toPixels(AltoForm - AltoPicture));
    m_estado = new QLabel(StbStatus);
    m_estado->setObjectName(QStringLiteral("Panel1"));
    // The address and the engine's reason come from outside: shown as they are, never as markup.
    m_estado->setTextFormat(Qt::PlainText);
    StbStatus->addWidget(m_estado, 1);

    connect(WebBrowser1, &QWebEngineView::loadStarted, this, &FConexionLDAP::DownloadBegin);
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, &FConexionLDAP::DocumentComplete);
    connect(WebBrowser1->page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                    paginaFallida(info.url(), info.errorString());
            });

    // Escape closes the window, wherever in the page the focus is: the sign-in then failed,
    // as when the window is closed.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);
}

FConexionLDAP::~FConexionLDAP() = default;

void FConexionLDAP::Muestra(QWidget *owner)
{
    FConexionLDAP form(owner);
    // The keys typed while the engine started wait in the window system's queue. Taken now,
    // held for the page; once the window is up they would go to the window it was chosen from,
    // which it then keeps from any key.
    QCoreApplication::processEvents();
    form.exec();
}

void FConexionLDAP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWidget *owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    Form_Activate();
}

bool FConexionLDAP::focusNextPrevChild(bool next)
{
    // The page hands the focus on past its last (or first) control. The window has nothing else
    // to take it: it goes round to the page's other end, shown there as Tab shows it, rather
    // than to the page with no control focused.
    QWidget *pagina = WebBrowser1->focusProxy();
    if (pagina && pagina->hasFocus()) {
        pagina->clearFocus();
        pagina->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QDialog::focusNextPrevChild(next);
}

void FConexionLDAP::Form_Activate()
{
    WebBrowser1->setFocus(Qt::OtherFocusReason);
    m_paginas.ObtienePaginas();
    if (const QString motivo = m_paginas.motivoSinInicio(); !motivo.isEmpty()) {
        muestraFallo(m_paginas.paginaInicio().isEmpty() ? QStringLiteral("de ingreso")
                                                        : m_paginas.paginaInicio(),
                     motivo);
        return;
    }
    WebBrowser1->setUrl(QUrl(m_paginas.paginaInicio()));
}

void FConexionLDAP::DownloadBegin()
{
    m_estado->setText(QStringLiteral("Cargando..."));
}

void FConexionLDAP::DocumentComplete(bool ok)
{
    // A page that failed to load is no page of the site: paginaFallida tells why.
    if (m_terminada || !ok)
        return;
    m_estado->setText(QStringLiteral("Listo."));
    const QString direccion = WebBrowser1->url().toString(QUrl::FullyEncoded);
    switch (m_paginas.clasifica(direccion)) {
    case ClaveFiscal::Pagina::Fin:
        terminaEnPaginaFin(direccion);
        return;
    case ClaveFiscal::Pagina::Nada:
        m_teclas->suelta();
        return;
    case ClaveFiscal::Pagina::Inicio:
        enfocaPagina();
        WebBrowser1->page()->runJavaScript(
            QStringLiteral("document.documentElement ? document.documentElement.innerText : ''"),
            [this, self = QPointer<FConexionLDAP>(this)](const QVariant &texto) {
                if (self)
                    accesoDenegado(texto.toString());
            });
        return;
    case ClaveFiscal::Pagina::Otra:
        enfocaPagina();
        ubica(-5400, -1820, Picture1->width() * 15 + 11000, Picture1->height() * 15 + 2500);
        return;
    }
}

void FConexionLDAP::paginaFallida(const QUrl &direccion, const QString &motivo)
{
    muestraFallo(direccion.toString(QUrl::RemoveUserInfo), motivo);
}

void FConexionLDAP::muestraFallo(const QString &direccion, const QString &motivo)
{
    if (m_terminada)
        return;
    // No page will take the keys held.
    m_teclas->suelta();
    QString texto = QStringLiteral("No se pudo abrir la página ") + direccion;
    if (!motivo.isEmpty())
        texto += QStringLiteral(" (") + motivo + u')';
    m_estado->setText(texto);
    // The window widens to show the whole text, and stays on its owner.
    const int margenes = StbStatus->width() - m_estado->width();
    const int ancho = qMax(Twips::toPixels(AnchoForm), m_estado->sizeHint().width() + margenes);
    if (ancho > width()) {
        const QPoint centro = geometry().center();
        setFixedWidth(ancho);
        Picture1->resize(ancho, Picture1->height());
        StbStatus->resize(ancho, StbStatus->height());
        move(centro - rect().center());
    }
}

void FConexionLDAP::terminaEnPaginaFin(const QString &direccion)
{
    m_terminada = true;
    m_teclas->descarta();
    hide();
    ClaveFiscal::FinDeIngreso(ClaveFiscal::consulta(direccion), ClaveFiscal::RutaClavePublica());
    // Out of the browser's own signal before the modal loop ends.
    QTimer::singleShot(0, this, &QDialog::reject);
}

void FConexionLDAP::accesoDenegado(const QString &texto)
{
    if (m_terminada)
        return;
    if (const std::optional<QString> denegado = ClaveFiscal::accesoDenegado(texto)) {
        m_terminada = true;
        m_teclas->descarta();
        hide();
        Dialogs::message(*denegado, QString::fromUtf16(ApplicationTitle), Dialogs::Icon::None,
                         Dialogs::Buttons::Ok);
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    ubica(-150, -300, 20000, 20000);
}

// The first key lands in the page's first field (the CUIT of the login page), unless the page
// put the focus somewhere itself. The page answers whether it holds the keyboard focus: only
// then do the keys typed meanwhile reach the field.
void FConexionLDAP::enfocaPagina()
{
    WebBrowser1->setFocus(Qt::OtherFocusReason);
    WebBrowser1->page()->runJavaScript(
        QString::fromLatin1(EnfocaPrimerCampo),
        [self = QPointer<FConexionLDAP>(this)](const QVariant &lista) {
            if (self)
                self->paginaEnfocada(lista.toBool());
        });
}

void FConexionLDAP::paginaEnfocada(bool lista)
{
    if (m_terminada || !m_teclas->reteniendo())
        return;
    if (lista || ++m_esperasDeFoco >= EsperasDeFoco) {
        m_teclas->suelta();
        return;
    }
    QTimer::singleShot(EsperaDeFocoMs, this, [this] {
        if (!m_terminada && m_teclas->reteniendo())
            enfocaPagina();
    });
}

void FConexionLDAP::ubica(int left, int top, int width, int height)
{
    WebBrowser1->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                             Twips::toPixels(height));
}
