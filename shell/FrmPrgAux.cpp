/*
 * Runs a copy or a restoration of chosen tables inside a modal dialog, on the same thread as its
 * event loop. InitForm enters exec(); the first paint, activation or 500 ms timer reaches
 * programaInicio, which queues Form_Activate once. That does the work, keeps any exception in
 * m_error and calls termina, which ends exec() so that InitForm can raise the error or return the
 * result.
 */
#include "FrmPrgAux.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Registry.h"
#include "MantenimientoDb.h"
#include "Screen.h"
#include "StringTable.h"
#include "UtilFncWindows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

QList<RestTablas::TablaSinFilas> FrmPrgAux::InitForm(const QList<int> &elegidas, int n,
                                                     const QString &tipo, QWidget *owner)
{
    // Only the first n entries of the list are treated.
    FrmPrgAux form(elegidas.mid(0, n), tipo, owner);
    UtilFnc::CentraForm(&form);
    form.exec();
    // Raised here because an exception must not pass through Qt's event loop.
    if (form.m_error)
        std::rethrow_exception(form.m_error);
    return form.m_sinFilas;
}

void FrmPrgAux::Llena_Especiales(const QString &tabla)
{
    // Checked in debug builds only; the caller must have created the database object.
    Q_ASSERT(Inicio::gDataBase);
    MantenimientoDb::LlenaEspeciales(*Inicio::gDataBase, tabla);
}

FrmPrgAux::FrmPrgAux(const QList<int> &elegidas, const QString &tipo, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint),
      m_tipo(tipo), m_elegidas(elegidas)
{
    setObjectName(QStringLiteral("FrmPrgAux"));
    setWindowModality(Qt::ApplicationModal);
    // Must be loaded before the run, since ActualizaProgreso looks up its table in this catalogue
    // by index.
    RestTablas::CargaTablas(m_tipo, m_tablas);

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblProgreso = new QLabel(this);
    lblProgreso->setObjectName(QStringLiteral("lblProgreso"));
    lblProgreso->setMinimumWidth(380);
    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setTextVisible(false);
    lblPorc = new QLabel(QStringLiteral("0 %"), this);
    lblPorc->setObjectName(QStringLiteral("lblPorc"));
    lblPorc->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(lblProgreso);
    layout->addWidget(barra);
    layout->addWidget(lblPorc);
    // The dialog follows its layout's size hint, and the minimum width of lblProgreso keeps it
    // from shrinking with short table names.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Form_Load
    barra->setRange(0, 100);
    barra->setValue(0);
    lblTitulo->setText(StringTable::text(1083));
    setWindowTitle(StringTable::text(1083));
}

void FrmPrgAux::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window the platform never paints nor activates still does its work.
    QTimer::singleShot(500, this, &FrmPrgAux::programaInicio);
}

bool FrmPrgAux::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::Paint || event->type() == QEvent::WindowActivate)
        programaInicio();
    return handled;
}

void FrmPrgAux::programaInicio()
{
    // From the event loop of the window's own exec(), so that the work can close it.
    if (!m_programado) {
        // Set before queuing, because later paints and the 500 ms timer come here again.
        m_programado = true;
        QTimer::singleShot(0, this, &FrmPrgAux::Form_Activate);
    }
}

void FrmPrgAux::Form_Activate()
{
    if (m_iniciado)
        return;
    m_iniciado = true;
    // Paints at once, as the work below keeps the event loop from doing it.
    repaint();
    try {
        // C copies; any other kind restores.
        if (m_tipo == u"C")
            CopiaTablas();
        else
            RestauraTablas();
    } catch (...) {
        m_error = std::current_exception();
    }
    // Reached after success and failure alike, so the busy pointer does not stay.
    Screen::setMousePointer(Screen::MousePointer::Default);
    termina();
}

void FrmPrgAux::termina()
{
    // Set before done(), because closeEvent and reject refuse to close until it is true.
    m_terminado = true;
    done(QDialog::Accepted);
}

void FrmPrgAux::closeEvent(QCloseEvent *event)
{
    if (m_terminado)
        event->accept();
    else
        event->ignore();
}

void FrmPrgAux::reject()
{
    // Escape does not stop a run.
    if (m_terminado)
        QDialog::reject();
}

void FrmPrgAux::ActualizaProgreso(int indice, int n, int k)
{
    const RestTablas::Tabla &t = m_tablas.at(indice);
    lblProgreso->setText(t.codigo + QStringLiteral(" - ") + t.descripcion);
    // k × 100 / n as a single-precision value, shown as it is with the decimal comma.
    const float valor = float(k * 100) / float(n);
    // The bar takes the whole part and the label up to seven significant digits: k = 1 and n = 3
    // give 33 and "33,33333 %".
    barra->setValue(int(valor));
    lblPorc->setText(QString::number(valor, 'g', 7).replace(u'.', u',') + QStringLiteral(" %"));
    barra->setToolTip(lblPorc->text());
    barra->repaint();
    repaint();
}

void FrmPrgAux::CopiaTablas()
{
    Screen::setMousePointer(Screen::MousePointer::Busy);
    const QString carpeta = Paths::outFolder();
    // The callback receives k before n, while ActualizaProgreso takes n before k, so the lambda
    // swaps them.
    m_sinFilas = RestTablas::CopiaTablas(*Inicio::gDataBase, m_tablas, m_elegidas, carpeta,
                            [this](int indice, int k, int n) { ActualizaProgreso(indice, n, k); });
}

void FrmPrgAux::RestauraTablas()
{
    Screen::setMousePointer(Screen::MousePointer::Busy);
    RestTablas::RestauraTablas(*Inicio::gDataBase, m_tipo, m_tablas, m_elegidas,
                               [this](int indice, int k, int n) { ActualizaProgreso(indice, n, k); });
}
