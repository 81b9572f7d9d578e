#pragma once

#include "Decimal.h"
#include "Value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class Recordset;

// The declaration header in the local database: its row in DDT, the adjustments row of TPR,
// the header rows of CPL, DVD and TRC, and the items' shares of freight and insurance.
namespace CaratulaDb {

// One row of the complementary-information list: code, value and the code's IZCPDIF.
struct InfComp
{
    QString codigo;
    QString valor;
    QString dif;
};

// One row of the third-party list.
struct Tercero
{
    QString tipo;
    QString numero;
    QString nombre;
    QString domicilio;
};

// Everything the header form stores. Field values are as the fields give them (an empty
// Value for an empty field); they are NULL-converted where the table says so.
struct Cabecera
{
    QString iddt; // the identifier shown on the form; IDDT and IDDTEXT
    Value ista, idal, cddtprd, cddtburdst, cddtpaidst, nddtnumcvt, lddtnomfod, nddtimmioe,
        lddtnomioe, cddtiva, cddtdevass, cddtdevfle, cddtdevfob, cddtmot, qddtregsus, mddtass,
        mddtfle, mddtfob, cddtincote, cddtfacpag, dddtdjv, cddtorg;
    QString cddtpfxtit, cddtcrpzn1, cddttin, cddtetaaux;
    // The package state kept for an existing declaration; a new one stores the invalid code.
    bool nueva = false;
    QString cddtstubul;
    Value ajuinc, ajuded;

    // The lists. A disabled complementary-information list keeps no rows.
    bool infCompHabilitada = true;
    QList<InfComp> infComp;
    QString presencia;
    QStringList facturas;
    QList<Tercero> terceros;

    // What the accept implies before the header is written: the importer or exporter changed
    // (its gross-income rows go), the header changed (items and gross income become invalid,
    // the general liquidation goes).
    bool borraIngBrutos = false;
    bool invalidaDependientes = false;
};

// Writes the header, its spreading, its child rows and the TPR row, together with the
// implied deletions, in one transaction: on any failure nothing is kept and the error
// reaches the caller. The operation date of the database is the date of the store.
void GrabaCaratula(const Cabecera &cabecera);

// The header's child rows, each set rewritten from its list: its rows are deleted, then one
// is inserted per entry. They run inside the header store's transaction and raise on any
// failure. ActualizaInfCompDDT returns the number of rows written (none while the list is
// disabled); ActualizaFacturas writes one row with the no code and an empty reference when not
// all invoices are present, else one per invoice.
int ActualizaInfCompDDT(const Cabecera &cabecera);
void ActualizaFacturas(const Cabecera &cabecera);
void ActualizaTerceros(const Cabecera &cabecera);

// Every item's freight and insurance share in proportion to its FOB, rounded to 2 places; 0
// for all when the FOB total is not above 0.
void MultiplicaItems(const QString &iddt, const Decimal &fob, const Decimal &flete,
                     const Decimal &seguro);

// The freight and insurance shares of the declaration's items in proportion to their FOB
// value; the last item (highest external number) takes the rounding remainder when the
// items' FOB adds up to the header's. A FOB of 0 gives every item 0. True when done.
bool ProrrateaFobItem(const QString &iddt, const Decimal &fob, const Decimal &flete,
                      const Decimal &seguro);

// Whether the motive is the transit motive (option 20 of MOTLIQ).
bool EsTransito(const QString &motivo);

// Reading the stored header for the form's loader; the null-safe readers apply to each.
// The DDT row by its identifier; False without a row.
bool LeeDDT(const QString &iddt, Recordset &ddt);
// The TPR row; False without a row.
bool LeeTPR(const QString &iddt, Recordset &tpr);
QList<InfComp> LeeInfComp(const QString &iddt);
// The header invoice rows of the invoice document: presence code and reference of each.
QList<std::pair<QString, QString>> LeeFacturas(const QString &iddt);
QList<Tercero> LeeTerceros(const QString &iddt);

// The general-budget state of a declaration in its header row: valid with the mark "H", or
// not valid without it. Reports nothing.
void ActualizaEstadoDDT(const QString &pIddt, bool pValido);

} // namespace CaratulaDb

namespace BCompartido {
// Deletes the declaration's general liquidation: its LIT lines, then its LIQ row. Raises.
void BorraLiquidacionGeneral(const QString &pIddt);
} // namespace BCompartido
