#pragma once

#include <QList>
#include <QString>

#include <memory>

// One message the central system keeps for the declarant.
struct CMsg
{
    QString MessageDate; // as received
    qint32 MessageID = 0;
    bool IsRead = false;
    QString MessageText; // line breaks as CR LF
    QString Subject;
    QString From;
};

// The declarant's messages of one showing, in the order they came, with their download
// (sd_gmsg) and the read receipts (sd_sdmsg). Positions count from 1.
class CMsgs
{
public:
    using Lista = QList<std::shared_ptr<CMsg>>;

    // A whole-number identifier, the text's line breaks made CR LF; raises 13 for an
    // identifier that is no whole number.
    std::shared_ptr<CMsg> Add(const QString &pFrom, const QString &pSubject,
                              const QString &pMessageText, const QString &pMsgDate,
                              const QString &pMsgID, bool pIsRead = false,
                              const QString &pKey = QString());
    // By position (from 1) or by key; raises 9 when there is none.
    CMsg &Item(int pIndex) const;
    CMsg &Item(const QString &pKey) const;
    qint32 Count() const { return qint32(m_mensajes.size()); }
    qint32 ReadCount() const;
    void Remove(int pIndex);
    void Remove(const QString &pKey);
    void Clear();
    Lista::const_iterator begin() const { return m_mensajes.begin(); }
    Lista::const_iterator end() const { return m_mensajes.end(); }

    // Replaces the messages with the declarant's; True when there is at least one. A failed
    // download, or a reply that cannot be read whole, raises 16 and leaves the messages as
    // they were.
    bool GetMessages(const QString &pCUIT);
    // Sends the identifiers of the messages read, one a row; raises 16 when refused.
    bool UpdateMessages(const QString &pIDTrj, const QString &pZelID, const QString &pCUIT,
                        const QString &pReadDate);
    // Marks read every message of that identifier.
    bool ReadMessages(const QString &pIdMsg);

    // A text's line breaks as the messages keep them: LF dropped, every CR made CR LF.
    static QString NormalizaTexto(const QString &pTexto);

private:
    int posicion(const QString &pKey) const;

    Lista m_mensajes;
    QList<QString> m_claves;
};
