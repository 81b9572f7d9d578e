#pragma once

#include "Decimal.h"

#include <QString>

#include <optional>

class Recordset;

// The SQL of the post-shipment item budget and of its PAC/ROM step: an item's liquidation,
// benefits, complementary data and result columns, its cancellation lines, the header state.
// Every value is bound; every statement raises when it fails, so that the caller's
// transaction rolls the item back whole.
namespace PostPresupDb {

struct FilaLQA
{
    QString codigo, tipo, motivo; // motivo empty when the concept has none
    Decimal monto, montoBoc, base, coeficiente;
};

struct FilaBNF
{
    QString codigo;
    Decimal monto, base, coeficiente;
};

// The row checks over the values as the run gave them (motive empty, numbers unrounded).
qint16 ControlLQA(const QString &pIddt, const QString &pNart, const FilaLQA &pFila);
qint16 ControlBNF(const QString &pIddt, const QString &pNart, const FilaBNF &pFila);

void BorraLQA(const QString &pIddt, const QString &pNart);
void BorraBNF(const QString &pIddt, const QString &pNart);
// LQA keeps its amounts rounded to 2 decimals and "NULO" for no motive; BNF as given.
void AgregaLQA(const QString &pIddt, const QString &pNart, const FilaLQA &pFila);
void AgregaBNF(const QString &pIddt, const QString &pNart, const FilaBNF &pFila);

// A complementary code already recorded for the item or for the declaration ("0000").
bool ExisteCpl(const QString &pIddt, const QString &pNart, const QString &pCodigo);
void AgregaCpl(const QString &pIddt, const QString &pNart, const QString &pCodigo,
               const QString &pDif, const QString &pValor);

// The item's stored row (MARTFOB, QARTUNTDCL read by the caller); False when none.
bool LeeItem(const QString &pIddt, const QString &pNart, Recordset &pRs);

struct ResultadosArt
{
    QString norma, canal, regla, verif;
    Decimal basDiv, basImp;
    std::optional<Decimal> valde; // Null when the run gave no number
    std::optional<QString> cartpro;      // unchanged when absent
    std::optional<Decimal> unitario;     // unchanged when absent
};
void GrabaResultadosArt(const QString &pIddt, const QString &pNart, const ResultadosArt &pArt);

void BorraMarcas(const QString &pIddt, const QString &pNart);
void BorraReglas(const QString &pIddt, const QString &pNart);
void BorraMensajes(const QString &pIddt, const QString &pNart);

// The item's rows of each table, read only; True when there is at least one.
bool LeeLQA(const QString &pIddt, const QString &pNart, Recordset &pRs);
bool LeeBNF(const QString &pIddt, const QString &pNart, Recordset &pRs);
bool LeeDVD(const QString &pIddt, const QString &pNart, Recordset &pRs);
bool LeeCancelaciones(const QString &pIddt, const QString &pNart, Recordset &pRs);

// DDT.CDDTSTUSGG of the declaration; raises when the statement fails or finds no row.
void GrabaEstadoGeneral(const QString &pIddt, const QString &pEstado);

// True when the declaration has PAC/ROM certificate lines.
bool HayLineasPac(const QString &pIddt);

} // namespace PostPresupDb
