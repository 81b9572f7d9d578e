/*
 * Lets the user tick tables of one maintenance kind and starts the run for them. The constructor
 * loads the kind's catalogue into m_tablas, and LlenaLista turns it into lines with check boxes,
 * each carrying its table's index in the catalogue. Every change of a tick makes the list decide
 * anew whether the accept button is enabled. On accept, Confirma may ask first; then the indexes
 * of the ticked lines go to FrmPrgAux. As lines point into m_tablas by position, the catalogue
 * must keep its order while the list stands.
 */
#include "frmTablas.h"

#include "Dialogs.h"
#include "FrmPrgAux.h"
#include "Globals.h"
#include "Inicio.h"
#include "Registry.h"
#include "StringTable.h"
#include "UtilFncWindows.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

void frmTablas::InitForm(const QString &tipo, QWidget *owner)
{
    // Nothing is caught here: an error raised while the constructor loads the catalogue reaches
    // the caller, and no window opens.
    frmTablas form(tipo, owner);
    UtilFnc::CentraForm(&form);
    form.exec();
}

frmTablas::frmTablas(const QString &tipo, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_tipo(tipo)
{
    setObjectName(QStringLiteral("frmTablas"));
    setWindowModality(Qt::ApplicationModal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    lblSel = new QLabel(this);
    lblSel->setObjectName(QStringLiteral("lblSel"));
    lstTablas = new QListWidget(this);
    lstTablas->setObjectName(QStringLiteral("lstTablas"));
    // A lower limit only; anchoDeLineas raises the width when a line needs more.
    lstTablas->setMinimumSize(420, 260);
    cmdAcep = new QPushButton(this);
    cmdAcep->setObjectName(QStringLiteral("cmdAcep"));
    // No line is ticked at first; lstTablas_ItemCheck enables the button with the first tick.
    cmdAcep->setEnabled(false);
    cmdTodo = new QPushButton(QStringLiteral("&Seleccionar Todo"), this);
    cmdTodo->setObjectName(QStringLiteral("cmdTodo"));
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // A key press on the list never lands on a button by surprise.
    for (QPushButton *b : {cmdAcep, cmdTodo, cmdCancel})
        b->setAutoDefault(false);

    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(Image1);
    cabecera->addWidget(lblSel, 1);
    auto *botones = new QHBoxLayout;
    botones->addWidget(cmdTodo);
    botones->addStretch(1);
    botones->addWidget(cmdAcep);
    botones->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecera);
    layout->addWidget(lstTablas, 1);
    layout->addLayout(botones);
    // The window takes the size its layout asks for, so a wider list makes the whole window wider.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The order matters: the catalogue must be loaded before the list is filled, and the lines
    // must exist before their width can be measured.
    InitCarteles();
    RestTablas::CargaTablas(m_tipo, m_tablas);
    LlenaLista();
    anchoDeLineas();

    connect(cmdAcep, &QPushButton::clicked, this, &frmTablas::cmdAcep_Click);
    connect(cmdTodo, &QPushButton::clicked, this, &frmTablas::cmdTodo_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstTablas, &QListWidget::itemChanged, this, &frmTablas::lstTablas_ItemCheck);
    lstTablas->setFocus();
    if (lstTablas->count() > 0)
        lstTablas->setCurrentRow(0);
}

void frmTablas::InitCarteles()
{
    // A kind other than these four leaves the window without a title of its own.
    if (m_tipo == u"T")
        setWindowTitle(StringTable::text(1078));
    else if (m_tipo == u"R")
        setWindowTitle(StringTable::text(1079));
    else if (m_tipo == u"C")
        setWindowTitle(StringTable::text(1080));
    else if (m_tipo == u"A")
        setWindowTitle(StringTable::text(1081));
    lblSel->setText(StringTable::text(1082));
    cmdAcep->setText(StringTable::text(12));
    cmdCancel->setText(StringTable::text(13));
}

bool frmTablas::Confirma()
{
    // 0 stands for "no question": kinds such as "C" and "T" go ahead at once, while "R" and "A"
    // need an explicit Yes.
    int pregunta = 0;
    if (m_tipo == u"R")
        pregunta = 1084;
    else if (m_tipo == u"A")
        pregunta = 1085;
    if (pregunta == 0)
        return true;
    return Dialogs::message(StringTable::text(pregunta), Inicio::tituloAplicacion(),
                            Dialogs::Icon::Information, Dialogs::Buttons::YesNo,
                            this) == Dialogs::Answer::Yes;
}

void frmTablas::LlenaLista()
{
    // Holds back the list's own signals until the method returns, so that rebuilding the lines
    // does not set off the handlers.
    const QSignalBlocker quiet(lstTablas);
    lstTablas->clear();
    for (int i = 0; i < m_tablas.size(); ++i) {
        const RestTablas::Tabla &t = m_tablas[i];
        // Kind "T" offers only the tables marked "T" in telecarga, so from here on a row number
        // may differ from the catalogue index.
        if (m_tipo == u"T" && t.telecarga != u"T")
            continue;
        auto *linea = new QListWidgetItem(t.descripcion + QStringLiteral("   -   [ ") + t.codigo +
                                          QStringLiteral(" ]"));
        linea->setFlags(linea->flags() | Qt::ItemIsUserCheckable);
        // The flag alone shows no check box; the line also needs a check state, even an unchecked
        // one.
        linea->setCheckState(Qt::Unchecked);
        // Keeps the catalogue index with the line. If only tables 0 and 2 are listed, rows 0 and 1
        // carry 0 and 2, and cmdAcep_Click reads these values instead of the row numbers.
        linea->setData(Qt::UserRole, i);
        lstTablas->addItem(linea);
    }
    lstTablas->repaint();
}

// The list as wide as its longest line, check box and code included, beside the scroll bar its
// lines need: a table's name never runs behind a sideways scroll bar.
void frmTablas::anchoDeLineas()
{
    // Applies style and font now; before the first show the lines could otherwise be measured with
    // another font.
    lstTablas->ensurePolished();
    int lineas = 0;
    for (int i = 0; i < lstTablas->count(); ++i)
        lineas = std::max(lineas, lstTablas->sizeHintForIndex(lstTablas->model()->index(i, 0))
                                      .width());
    // With a longest line of 500, a frame of 1, no spacing and a scroll bar of 17 pixels, the
    // result is 500 + 2 + 17 = 519, which replaces the minimum of 420. A longest line of 300 gives
    // 319 and changes nothing.
    const int ancho = lineas + 2 * (lstTablas->frameWidth() + lstTablas->spacing()) +
                      lstTablas->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                      lstTablas);
    if (lstTablas->minimumWidth() < ancho)
        lstTablas->setMinimumWidth(ancho);
}

void frmTablas::lstTablas_ItemCheck()
{
    // Starts from disabled and looks for a first tick, so the result depends on the current ticks
    // alone and not on which line changed; an empty list stays disabled.
    cmdAcep->setEnabled(false);
    for (int i = 0; i < lstTablas->count(); ++i) {
        if (lstTablas->item(i)->checkState() == Qt::Checked) {
            cmdAcep->setEnabled(true);
            return;
        }
    }
}

void frmTablas::cmdTodo_Click()
{
    // The caption is the button's state: the letter after "&" is "S" when the next click ticks all
    // lines and "D" when it unticks them. Both captions must keep these letters. Ticking lines by
    // hand does not change the caption.
    const bool marcar = cmdTodo->text().mid(1, 1) == u"S";
    cmdTodo->setText(marcar ? QStringLiteral("&Deseleccionar Todo")
                            : QStringLiteral("&Seleccionar Todo"));
    // Each line whose state changes runs lstTablas_ItemCheck, so the accept button is right after
    // the last one.
    for (int i = 0; i < lstTablas->count(); ++i)
        lstTablas->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

void frmTablas::cmdAcep_Click()
{
    try {
        if (Confirma()) {
            QList<int> elegidas;
            // The check mark decides, not the current row. Going down the list gathers the
            // catalogue indexes in ascending order.
            for (int i = 0; i < lstTablas->count(); ++i) {
                lstTablas->setCurrentRow(i);
                if (lstTablas->item(i)->checkState() == Qt::Checked)
                    elegidas.append(lstTablas->item(i)->data(Qt::UserRole).toInt());
            }
            const QList<RestTablas::TablaSinFilas> sinFilas =
                FrmPrgAux::InitForm(elegidas, int(elegidas.size()), m_tipo, this);
            // Only the copy reports a result here. The count is the chosen tables less those
            // returned as having no rows: 5 chosen and 2 without rows give 3.
            if (m_tipo == u"C")
                Dialogs::message(
                    RestTablas::MensajeCopia(int(elegidas.size() - sinFilas.size()),
                                             Paths::outFolder(), sinFilas),
                    QStringLiteral("Copias de Tablas de Referencia a Archivos"),
                    Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok, this);
        }
        // Also reached when the question was not answered with Yes: the run is skipped and the
        // window closes.
        accept();
    } catch (const std::exception &e) {
        // The window stays open: the user may choose again.
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
}
