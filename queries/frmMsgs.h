#pragma once

#include "CMsgs.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Mensajes": the declarant's messages of one showing. Opening one marks it read (card type
// "T" only); closing warns of the unread ones and sends the read receipts.
class frmMsgs : public QDialog
{
    Q_OBJECT

public:
    explicit frmMsgs(QWidget *parent = nullptr);
    ~frmMsgs() override;

    // Downloads the messages and shows the list modally; returns at once when there is none
    // (saying so unless pSilent) or the download failed (saying why).
    void InitForm(QWidget *pParent, bool pSilent);

    void FillMsgs();
    void ReadMessage(QTreeWidgetItem *pFila);
    void MarkAsRead(QTreeWidgetItem *pFila);
    void MarkAsNotRead(QTreeWidgetItem *pFila);
    QTreeWidgetItem *FindMsgNotReadLv(const QString &pId) const;
    void cmdOk_Click();

    std::unique_ptr<CMsgs> Messages;
    QTreeWidget *lvwMsgs;
    QLabel *lblCount, *lblCountRead;
    QPushButton *cmdOk;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The read receipts of the showing, once, as the list closes.
    void EnviaAcuses();
    bool m_acusado = false;
};

// "Mensaje al Declarante": one message, read only.
class frmReadMsg : public QDialog
{
    Q_OBJECT

public:
    explicit frmReadMsg(QWidget *parent = nullptr);
    static void InitForm(const QString &pFrom, const QString &pDate, const QString &pSubject,
                         const QString &pText, QWidget *pParent);

    QLabel *lblHead, *lblSubject;
    QPlainTextEdit *txtMessage;
    QPushButton *cmdOK;
};
