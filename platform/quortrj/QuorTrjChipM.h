#pragma once

#include <QString>

// The broker's chip card as a software card: a card file in PEM form holding the card's
// private key, encrypted with the PIN, and its certificate, whose subject carries the CUIT
// (serialNumber), the user identifier (CN) and the card type (OU). Official numbers recorded
// on the card go to the card's own history file beside it ("<card file>.hist").
//
// Opera runs an operation with the six texts, the operation's name first, as the program
// calls the card control:
//   "Conexion"  asks the PIN and, when it opens the card, fills the properties from it;
//   "ChkPass"   asks the PIN and the new PIN twice, and encrypts the key with the new one;
//   "Hist"      records text 4 (official number), text 5 (date) and text 3 (user) in the
//               card's history; the card must be the one of the property `cuit`.
//   "ALTO"      the filing of a post-shipment: asks the PIN; the card must be the one of the
//               property `cuit` (when set) and of the user of text 3 (first 16 characters).
// False when the operation did not succeed (no card in the reader, PIN refused or not given,
// another card, a card file that cannot be read or written or is no card: damaged, cut short,
// past its size); the card shows its own message through the dialogs seam. Only an operation
// of no name above raises.
class QuorTrjChipM
{
public:
    // The card in the reader: setting "Tarjeta"; else $ZEL_TARJETA; else "tarjeta.pem" in the
    // program's data folder.
    static QString RutaTarjeta();

    bool Opera(QString &operacion, QString &texto2, QString &texto3, QString &texto4,
               QString &texto5, QString &texto6);

    // The card's properties, by their persisted names.
    QString apellnom;
    QString fechpers;        // the card's personalisation date, dd/mm/yyyy
    QString nroserietarjeta; // the card's serial number
    QString numorden;        // the user identifier the card holds
    QString cuit;
    QString tipotarj;

private:
    bool conexion(const QString &ruta);
    bool cambioDeClave(const QString &ruta);
    bool alta(const QString &ruta, const QString &usuario);
    bool historico(const QString &ruta, const QString &usuario, const QString &numero,
                   const QString &fecha);
};
