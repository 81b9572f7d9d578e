// The message list and the message reader.
#include "frmMsgs.h"

#include "CDataBase.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncWindows.h"
#include "ZelError.h"
#include "ZelInfo.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The columns after the date are hidden and carry the message text, the read state and the message
// id, so ReadMessage can work from a row alone. FillMsgs builds each row in this same column
// order.
constexpr int ColTexto = 3;
constexpr int ColEstado = 4;
constexpr int ColId = 5;
// A row starts as NoLeido in FillMsgs and only MarkAsRead turns it to Leido. The tests compare
// with Leido alone.
const QString NoLeido = QStringLiteral("1");
const QString Leido = QStringLiteral("2");

// CustomizeWindowHint drops the default title bar buttons, leaving the title. Escape still closes
// these dialogs, through reject().
constexpr Qt::WindowFlags FijaSinBotones =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

QString tituloMensajes()
{
    return QString::fromUtf16(ApplicationTitle);
}

// With another card type a message can still be opened, but its row stays bold, Messages is not
// told, and closing gives no warning.
bool puedeMarcar()
{
    return Inicio::gTipoTarjeta == u"T";
}

// Covers the three visible columns; the hidden ones need no font. Each cell's own font is copied
// and changed, so its other attributes survive.
void negrita(QTreeWidgetItem *fila, bool on)
{
    for (int c = 0; c < 3; ++c) {
        QFont f = fila->font(c);
        f.setBold(on);
        fila->setFont(c, f);
    }
}

} // namespace

frmMsgs::frmMsgs(QWidget *parent) : QDialog(parent, FijaSinBotones)
{
    setObjectName(QStringLiteral("frmMsgs"));
    setWindowTitle(QStringLiteral("Mensajes"));
    setModal(true);
    lvwMsgs = new QTreeWidget(this);
    lvwMsgs->setObjectName(QStringLiteral("lvwMsgs"));
    lvwMsgs->setColumnCount(6);
    lvwMsgs->setHeaderLabels({QStringLiteral("De"), QStringLiteral("Asunto"), QStringLiteral("Fecha")});
    for (int c = ColTexto; c <= ColId; ++c)
        lvwMsgs->setColumnHidden(c, true);
    lvwMsgs->setRootIsDecorated(false);
    lvwMsgs->setIconSize(QSize(16, 16));
    // The sizes are in twips, 15 to a pixel at 96 dpi, and int() truncates: 3404.977 / 15 =
    // 226.998 gives 226 pixels.
    const double pixelesPorTwip = 1.0 / 15;
    lvwMsgs->setColumnWidth(0, int(3030.236 * pixelesPorTwip));
    lvwMsgs->setColumnWidth(1, int(3404.977 * pixelesPorTwip));
    lvwMsgs->setColumnWidth(2, int(2129.953 * pixelesPorTwip));
    lvwMsgs->setMinimumSize(int(9375 * pixelesPorTwip), int(5055 * pixelesPorTwip));
    // Key presses arrive at the tree itself but mouse events at its viewport, so eventFilter must
    // be installed on both.
    lvwMsgs->installEventFilter(this);
    lvwMsgs->viewport()->installEventFilter(this);

    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    auto *Label1 = new QLabel(QStringLiteral("Leídos:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblCountRead = new QLabel(this);
    lblCountRead->setObjectName(QStringLiteral("lblCountRead"));
    for (QLabel *l : {lblCount, Label1, lblCountRead}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
        l->setPalette(p);
    }
    cmdOk = new QPushButton(QStringLiteral("&Cerrar"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Push buttons in a QDialog are auto-default, which would let Enter close the list; here Enter
    // is the key that opens a message.
    cmdOk->setAutoDefault(false);

    auto *pie = new QHBoxLayout;
    pie->addWidget(lblCount);
    pie->addSpacing(20);
    pie->addWidget(Label1);
    pie->addWidget(lblCountRead);
    pie->addStretch();
    pie->addWidget(cmdOk);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(lvwMsgs);
    todo->addLayout(pie);

    connect(cmdOk, &QPushButton::clicked, this, &frmMsgs::cmdOk_Click);
}

frmMsgs::~frmMsgs() = default;

// An instance serves one showing: FillMsgs appends rows without clearing the list, and m_acusado
// stays true once set. Messages must live as long as exec() runs, because reading and closing both
// use it.
void frmMsgs::InitForm(QWidget *pParent, bool pSilent)
{
    Reloj reloj;
    try {
        Messages = std::make_unique<CMsgs>();
        if (Messages->GetMessages(Inicio::gCuit)) {
            FillMsgs();
            reloj.pausa();
            // setParent without flags would reset them and embed the dialog in its parent as a
            // plain child widget; passing windowFlags() keeps it a window.
            if (pParent)
                setParent(pParent, windowFlags());
            UtilFnc::CentraForm(this);
            lvwMsgs->setFocus();
            // Makes a row current and selected, as eventFilter requires, so Enter works at once.
            if (lvwMsgs->topLevelItemCount() > 0)
                lvwMsgs->setCurrentItem(lvwMsgs->topLevelItem(0));
            exec();
            return;
        }
        Messages.reset();
        reloj.pausa();
        // pSilent suppresses only this notice; the failures caught below are shown regardless.
        if (!pSilent)
            Dialogs::message(QStringLiteral("No hay mensajes para el declarante"),
                             StringTable::text(100), Dialogs::Icon::Information,
                             Dialogs::Buttons::Ok, pParent);
    } catch (const std::exception &e) {
        Messages.reset();
        reloj.pausa();
        Dialogs::message(QStringLiteral("Error: [%1] %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloMensajes() + QStringLiteral(" - Error"), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, pParent);
    }
}

void frmMsgs::FillMsgs()
{
    try {
        const QIcon noLeido = style()->standardIcon(QStyle::SP_FileIcon);
        for (const auto &m : *Messages) {
            // Passing the tree as parent appends the row and gives the tree its ownership.
            auto *fila = new QTreeWidgetItem(lvwMsgs, QStringList{m->From, m->Subject,
                                                                  m->MessageDate, m->MessageText,
                                                                  NoLeido,
                                                                  QString::number(m->MessageID)});
            fila->setIcon(0, noLeido);
            MarkAsNotRead(fila);
        }
        lblCount->setText(QStringLiteral("Mensajes: %1").arg(lvwMsgs->topLevelItemCount()));
        lblCountRead->setText(QString::number(Messages->ReadCount()));
    } catch (...) {
        Messages.reset();
        rethrowWithSource(QStringLiteral("frmMsgs.FillMsgs"));
    }
}

// The reader is modal, so the marking starts only after the user has closed it. A row already read
// is shown again without a second call to Messages.
void frmMsgs::ReadMessage(QTreeWidgetItem *pFila)
{
    try {
        frmReadMsg::InitForm(pFila->text(0), pFila->text(2), pFila->text(1), pFila->text(ColTexto),
                             this);
        if (!puedeMarcar() || pFila->text(ColEstado) == Leido)
            return;
        const QString id = pFila->text(ColId);
        Messages->ReadMessages(id);
        // Several rows may share an id. With unread rows 7, 9, 7, opening a 7 marks the first row,
        // then the third, and then the search returns null. The loop ends because MarkAsRead
        // changes the state that the search tests.
        while (QTreeWidgetItem *otra = FindMsgNotReadLv(id))
            MarkAsRead(otra);
        lblCountRead->setText(QString::number(Messages->ReadCount()));
    } catch (...) {
        rethrowWithSource(QStringLiteral("frmMsgs.ReadMessage"));
    }
}

QTreeWidgetItem *frmMsgs::FindMsgNotReadLv(const QString &pId) const
{
    for (int i = 0; i < lvwMsgs->topLevelItemCount(); ++i) {
        QTreeWidgetItem *fila = lvwMsgs->topLevelItem(i);
        if (fila->text(ColEstado) != Leido && fila->text(ColId) == pId)
            return fila;
    }
    return nullptr;
}

void frmMsgs::MarkAsRead(QTreeWidgetItem *pFila)
{
    pFila->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
    negrita(pFila, false);
    pFila->setText(ColEstado, Leido);
}

// Sets only the look; the state column keeps what FillMsgs wrote.
void frmMsgs::MarkAsNotRead(QTreeWidgetItem *pFila)
{
    pFila->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    negrita(pFila, true);
}

bool frmMsgs::eventFilter(QObject *watched, QEvent *event)
{
    const bool abre =
        (watched == lvwMsgs->viewport() && event->type() == QEvent::MouseButtonDblClick) ||
        (watched == lvwMsgs && event->type() == QEvent::KeyPress &&
         (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
          static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter));
    if (!abre)
        return QDialog::eventFilter(watched, event);
    // An empty list has no current item, and the current item can be unselected; in both cases
    // nothing opens.
    QTreeWidgetItem *fila = lvwMsgs->currentItem();
    if (fila && fila->isSelected()) {
        // Qt does not support exceptions leaving an event handler, so a failed reading is reported
        // here and the list stays open.
        try {
            ReadMessage(fila);
        } catch (const std::exception &e) {
            Dialogs::message(QStringLiteral("Error: %1 (%2)")
                                 .arg(ErrorTexto::numero(e))
                                 .arg(ErrorTexto::descripcion(e)),
                             tituloMensajes() + QStringLiteral(" - Error"),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        }
        lvwMsgs->viewport()->update();
    }
    // The event is consumed even when no row was opened, so Enter does not travel on to the
    // dialog.
    return true;
}

void frmMsgs::cmdOk_Click()
{
    // The warning does not prevent closing: with 5 rows and a ReadCount of 3 it shows, then the
    // receipts go out. It must come before EnviaAcuses, which releases Messages.
    if (puedeMarcar() && Messages && Messages->ReadCount() != lvwMsgs->topLevelItemCount())
        Dialogs::message(QStringLiteral("No ha leído todos sus mensajes."), tituloMensajes(),
                         Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
    EnviaAcuses();
    // Calling reject() here would recurse without end, since the override calls this method.
    done(QDialog::Rejected);
}

// Escape arrives here, so it gives the same warning and receipts as the button.
void frmMsgs::reject()
{
    cmdOk_Click();
}

void frmMsgs::EnviaAcuses()
{
    if (m_acusado || !Messages)
        return;
    // Set before sending, so a failed attempt is reported once and not repeated.
    m_acusado = true;
    try {
        if (Messages->ReadCount() > 0)
            Messages->UpdateMessages(Inicio::gIdUsuario, ZelInfo::GetZelId(false), Inicio::gCuit,
                                     Inicio::baseDeDatos().OperDate());
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloMensajes() + QStringLiteral(" - Error"), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
    Messages.reset();
}

frmReadMsg::frmReadMsg(QWidget *parent) : QDialog(parent, FijaSinBotones)
{
    setObjectName(QStringLiteral("frmReadMsg"));
    setWindowTitle(QStringLiteral("Mensaje al Declarante"));
    setModal(true);
    lblHead = new QLabel(this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lblSubject = new QLabel(this);
    lblSubject->setObjectName(QStringLiteral("lblSubject"));
    QFont negritaAsunto = lblSubject->font();
    negritaAsunto.setBold(true);
    lblSubject->setFont(negritaAsunto);
    for (QLabel *l : {lblHead, lblSubject}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
        l->setPalette(p);
    }
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Twips again, in integer division, less room for the other widgets: 527 - 20 = 507 by 376 -
    // 120 = 256 pixels.
    txtMessage->setMinimumSize(7905 / 15 - 20, 5640 / 15 - 120);
    cmdOK = new QPushButton(QStringLiteral("&Cerrar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto *pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(cmdOK);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(lblHead);
    todo->addWidget(lblSubject);
    todo->addWidget(txtMessage);
    todo->addLayout(pie);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmReadMsg::InitForm(const QString &pFrom, const QString &pDate, const QString &pSubject,
                          const QString &pText, QWidget *pParent)
{
    // The reader lives on the stack: exec() blocks until it closes, and it is destroyed on return,
    // before its parent could delete it.
    frmReadMsg lector(pParent);
    lector.lblHead->setText(QStringLiteral("De: ") + pFrom + QStringLiteral("\r\nFecha: ") + pDate);
    lector.lblSubject->setText(QStringLiteral("Asunto: ") + pSubject);
    // Set as plain text, so any markup in a message appears literally.
    lector.txtMessage->setPlainText(pText);
    UtilFnc::CentraForm(&lector);
    lector.cmdOK->setFocus();
    lector.exec();
}
