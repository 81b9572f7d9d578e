#pragma once

#include "ZelInfo.h"

#include <QString>
#include <QStringList>

#include <memory>

class CDataBase;
class MensajeSrv;

// Our stand-in of the customs connection component (class Vorn of Orlek), hosted by the main
// window: this installation's identity, the sign-in to the central system, the official
// registration of a declaration and of a post-shipment filing, and the header of an
// officialized declaration. The central system answers through services of the component's
// own, on the server that table SRV names for its host key:
//
//   or_ingreso           sign-in: declarant's name, agent type, user type, network user id
//   or_oficializa        official registration: the official number and four texts
//   or_oficializa_post   opening (-1) and closing (items sent) of a post-shipment filing
//   or_declaracion       the header reply of an officialized declaration
//
// A refusal of the central system, a failed exchange or a missing server is raised as an error;
// returned texts are taken as they come.
class Vorn : public ZelInfo::Control
{
public:
    // The number of the errors by which the component refuses a call.
    static constexpr int RefusalNumber = -2147220992; // 0x80040200

    // The component keeps its own settings file, by default "orlek.ini" beside the program's.
    explicit Vorn(QString settingsPath = defaultSettingsPath());
    ~Vorn() override;

    static QString defaultSettingsPath();

    // Member 1: the database whose table SRV names the component's servers. The program hands
    // the database object itself rather than a connection text with its password.
    void setConexion(CDataBase &db);
    // Member 2: the network user id of the signed-in user; empty before a sign-in.
    QString IdRed() const;
    // Member 3: signs in; returns the declarant's name. The arguments are sent as they are.
    QString Ingresa(QString &pCuit, QString &pIdUsuario, QString &pVersion, const QString &pTipo,
                    QString &pAduana);
    // Member 4: the agent type of the signed-in user.
    QString TipoAgente() const;
    // Member 5: this installation's identifier, a random identifier made at the first call on
    // an installation and kept in the settings file (only its line is written). Raises when it
    // cannot be kept, for an identifier in the file that a row lock or a request cannot carry
    // (longer than MaxIdInstalacion, or not printable), and for a file that does not read as it
    // is written (Ini::Reading::Settings: a bare comma or ";", quotes inside, a "\" before a
    // letter, a line that is no "name=value"), naming the file, the line and the setting, and
    // for one that cannot be read (a link to nothing, a path through a file), naming the file
    // and the reason; such a file is never rewritten.
    QString IdInstalacion() override;
    // The width of the columns that hold the identifier of the installation holding a lock.
    static constexpr int MaxIdInstalacion = 50;
    // Member 6: the host key (table SRV's MAINHOST) of the servers the component calls.
    void setClaveHost(const QString &pClave);
    // Member 7: registers the declaration officially; returns the official number and fills
    // the channel, the branch, the "morado" indicator and the registration date.
    QString Oficializa(QString &pIddt, qint32 pItems, QString &pCanal, QString &pRamo,
                       QString &pMorado, QString &pFecha);
    // Member 8: -1 opens the post-shipment filing of an officialized declaration; the number
    // of items sent closes it.
    void OficializaPost(QString &pDeclaracion, qint32 pValor);
    // Member 9: the header reply of an officialized declaration, as the text a reply grid
    // loads (MensajeSrv::setTexto): number, item ("0000"), mode, declarant's CUIT.
    QString ObtieneDeclaracion(QString &pNro, QString &pItem, QString &pModo, QString &pCuit);
    // Member 10: the user type; empty until a sign-in sets it.
    QString TipoUsuario() override;

private:
    // Sends one request row to the component's service and checks the reply's status.
    std::unique_ptr<MensajeSrv> pide(const QString &servicio, const QStringList &fila,
                                     const QString &miembro);
    // The server and instance of a service for the host key: its own SRV row, else "default".
    void servidor(const QString &servicio, QString &host, QString &instancia) const;

    QString m_settingsPath;
    QString m_idInstalacion;
    CDataBase *m_db = nullptr;
    QString m_claveHost;
    // Of the last sign-in.
    QString m_cuit;
    QString m_aduana;
    QString m_tipoUsuario;
    QString m_tipoAgente;
    QString m_idRed;
};
