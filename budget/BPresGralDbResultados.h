#pragma once

#include "Value.h"

#include <QList>
#include <QString>

class CAraCall;

// What an accepted or stored general budget writes of the declaration-level tariff
// calculation: header suffixes and complementary data (CPL), the header documents as the user
// confirmed them (DVD), the declaration's texts, channel, rule and amounts (DDT), and the
// header marks, rules and messages. Each writer joins the caller's transaction.
namespace BPresGralDb {

// A line of the header documents list: its code, presence and reference.
struct DocumentoCaratula
{
    QString codigo;
    QString presencia;
    QString referencia;
};

// Drops the header's value suffixes and complementary data before they are written again;
// False when the statement failed.
bool BorraCplCaratula(const QString &pIddt);

// The calculation's results of pAra: CPL rows of its suffixes ("S") and complementary data
// ("D") under pIddt, a DVD row a document under pIddtActual, the DDT texts, channel and rule,
// then marks, rules and messages of pIddtActual, stopping silently at the first that fails.
void GrabaResultadosArancel(const QString &pIddt, const QString &pIddtActual, CAraCall &pAra,
                            const QList<DocumentoCaratula> &pDocumentos);
void GrabaCplCaratula(const QString &pIddt, CAraCall &pAra);
void GrabaDocumentosCaratula(const QString &pIddtActual,
                             const QList<DocumentoCaratula> &pDocumentos);
void GrabaTextosDDT(const QString &pIddt, CAraCall &pAra);

// The declaration's taxable base, verified FOB (when the calculation asks for inspection
// certificates) and rule. A declaration without its row is left alone.
void GrabaMontosDDT(const QString &pIddt, CAraCall &pAra);

} // namespace BPresGralDb
