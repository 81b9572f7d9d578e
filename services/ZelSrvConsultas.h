#pragma once

#include "MensajeSrv.h"
#include "Value.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <utility>

// The reference look-ups of the central system: one request, the reply read into the caller's
// variables, and not-found reported each in its own way. Error texts as in ZelSrv.h.
namespace ZelSrv {

// Reply row 1 of sd_ddt: campo[0] the destination type, [1] the state (PTR ETADDT), [3] a
// mark that must be empty for some checks, [4] the official date.
struct DatosDDT
{
    std::array<QString, 9> campo;
};

// Reply row 1 of sd_ipr: [0] category (PTR CATTIT), [1] yes/no, [5] name, [6] address,
// [7] register state (PTR ETAIPR), [8] a date dd/mm/yyyy, [9] yes/no.
struct DatosIPR
{
    std::array<QString, 10> campo;
};

// Reply row 1 of sd_cst: the deadline constants, whole numbers and texts as the central system
// sends them.
struct ConstantesCST
{
    qint16 Campo1 = 0;
    QString Campo2;
    qint16 Campo3 = 0;
    QString Campo4;
    qint16 Campo5 = 0;
    QString Campo6;
    qint16 Campo7 = 0;
    QString Campo8;
    qint16 Campo9 = 0;
    qint16 Campo10 = 0;
    qint16 Campo11 = 0;
    qint16 Campo12 = 0;
    qint16 Campo13 = 0;
    qint16 Campo14 = 0;
    QString Campo15;
    qint16 Campo16 = 0;
    QString Campo17;
};

// Key and value of the tariff data of a position (sa_ktax).
using ParClaveValor = std::pair<QString, QString>;

// sd_age: a transport agent. Fields: reply cells (1,1), (1,3), (1,5); the name (1,6).
bool ConsultaAgente(const QString &pAduana, const QString &pAgente, const QString &pTipo,
                    const QString &pFecha, QString &pCampo1, QString &pCampo2, QString &pCampo3,
                    QString &pNombre, QString &pErrText);

// sd_ddt: a previous declaration.
bool ConsultaDDT(const QString &pIddt, DatosDDT &pDatos, QString &pErrText);

// sd_ipr: an entry of the importer/exporter register. Not found: the box of message 422 when
// pMuestra is not zero (whatever the error text), else the error text "422".
bool ConsultaIPR(const QString &pCuit, DatosIPR &pDatos, qint16 pMuestra, QString &pErrText);

// sd_edt: the statistical value of an item, a decimal (0 and indicator "N" when the central
// system has none). Busy pointer while it runs.
bool ConsultaEDT(const QString &pPosicion, const QString &pSufijos, const QString &pOrigen,
                 const QString &pProcedencia, const QString &pEstado, const QString &pPagReg,
                 const QString &pCalDst, const QString &pImpExp, Value &pValor, QString &pIndicador,
                 QString &pErrText);

// sa_ktax: the tariff data of a position (without its check letter) at a date ddmmyyyy. In
// silent mode a failure leaves its text (the server's own, or a message number) in pErrText
// and the title in pTitulo. On success the pointer stays busy for the caller to restore.
bool ConsultaKTax(const QString &pPosicion, const QString &pFecha, QList<ParClaveValor> &pLista,
                  QString &pErrText, QString &pTitulo);

// sd_cst: the deadline constants. Not found sets pMsgNro to 4033 and shows nothing.
bool ConsultaConstantes(ConstantesCST &pCst, qint32 &pMsgNro);

// sd_nalad: a position of the regional nomenclature for the kind "N" or "G".
bool ValidaNalad(const QString &pPosicion, const QString &pFecha, const QString &pTipo,
                 QString &pErrText);

// sg_sufval: the value suffixes of a position, left in the caller's grid (rows 1.. with the
// code in column 0 and the description in column 1).
bool ConsultaSufijos(const QString &pPosicion, const QString &pFecha,
                     std::unique_ptr<MensajeSrv> &pMsg);

// sd_cma: a bank deposit. Fields: importer/exporter CUIT, declarant CUIT, currency, a fourth
// value, and the balance with "," as decimal separator.
bool ConsultaCMA(const QString &pDeposito, const QString &pCuitIE, const QString &pCuitDesp,
                 QString &pCuitIEDep, QString &pCuitDespDep, QString &pMoneda, QString &pCampo4,
                 QString &pSaldo);

// sg_desmsg: the operation date of the signed-in declarant (into Inicio::gDataBase) and, when
// pDevuelveMensajes is not zero, the messages for the declarant, one per line.
bool ObtieneDatosIngreso(qint16 pDevuelveMensajes, QString &pMensajes);

// The suffix list without the suffixes that begin with "A"; each suffix followed by "-".
QString FiltraSufijos(const QString &pSufijos);
// The message of a failed nomenclature check: 2045 for "N", 2046 for "G", else 0.
qint32 MensajeNalad(const QString &pTipo);

} // namespace ZelSrv
