#pragma once

#include "Decimal.h"

#include <QString>

#include <optional>

class CDataBase;

// The look-ups of the shared declaration checks. Every value is bound; failures reach the caller.
namespace ChequeosDb {

// The program's database; raises error 91 when none is open.
CDataBase &baseDatos();

// Whether UDD lists the declarant as a user of the deposit at the office, valid at the
// operation date.
bool ExisteUsuarioDeposito(const QString &aduana, const QString &cuit, const QString &deposito);

// The sum of MARTFOBDOL of the items whose CARTVERIF is the yes code (0 when none); nothing when
// the read gives no row.
std::optional<Decimal> SumaFobVerificado(const QString &iddt, const QString &codigoSi);

// TPLZTRAS of the office pair (a null reads as 0); nothing without a row.
std::optional<Decimal> PlazoTransito(const QString &aduana, const QString &destino);

// The certificate of the first cancellation line of the item that carries one.
struct CertificadoItem
{
    QString ictc;
    qint16 version = 0;
};
std::optional<CertificadoItem> CertificadoDeItem(const QString &iddt, const QString &nart);

} // namespace ChequeosDb
