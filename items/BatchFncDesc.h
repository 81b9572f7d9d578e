#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Descriptions (table DSN, in numbered blocks of 250 characters) and labels (table RTL) of an
// item ("0000") or of its sub-items ("0001", ...), under the rule of table NOX for the
// subregime and item type at the operation date.
namespace BatchFnc {

// The characters of one description block.
constexpr int LargoBloqueDesc = 250;

// The description of an item or sub-item (blocks in order, joined); codRotulo and valRotulo
// receive its label ("" when none or not asked for). Errors gain
// " - BatchFnc.RecuperoDescYRotulo".
QString RecuperoDescYRotulo(bool cargaDesc, bool cargaRotulo, const QString &iddt,
                            const QString &nart, const QString &isbt, QString &codRotulo,
                            QString &valRotulo);

// Normalises the three texts in place (line breaks to blanks and trimmed; emptied where the
// rule does not apply) and checks them; True, or raises -9999 (too long), -2242 (not a label
// of the subregime) or -2243 (label without value), with " - BatchFnc.ValidaDescYRotulo"
// added to the source.
bool ValidaDescYRotulo(const QString &subregime, const QString &itemType, QString &desc,
                       QString &codRotulo, QString &valRotulo);

// The longest description, in characters, for the rule's block count.
int LargoMaximoDesc(qint16 bloques);

// The description's CR LF pairs turned into one blank, then blanks trimmed at both ends.
QString NormalizaDesc(const QString &desc);

// The blocks a description is stored in: 250 characters each, the last one the rest.
QStringList BloquesDesc(const QString &desc);

// A sub-item number: its position in the item's list, from 1, as four digits.
QString NumeroSubitem(int posicion);

// What the item form holds for one item or sub-item.
struct DescYRotulo
{
    QString desc;
    QString codRotulo;
    QString valRotulo;
};

// The labels and descriptions of an item of the declaration, each in one transaction (a
// savepoint inside the caller's): the item's earlier rows go, then one row per sub-item
// with a label (one block row per 250 characters of its description), numbered by its
// position; without sub-items the item's own ("0000"). Failures are raised; the earlier rows
// are then kept.
void EscribeRotulos(const QString &iddt, const QString &nart, const QList<DescYRotulo> &subitems,
                    const DescYRotulo &item);
void EscribeDescripciones(const QString &iddt, const QString &nart,
                          const QList<DescYRotulo> &subitems, const DescYRotulo &item);

// The total validation run's check of an item of the open declaration: tidies the rows the
// rule or the item's sub-items rule out, then checks what is stored. False with "2238"
// (block numbers), "2239" (too many blocks), "2240" (sub-item numbers with a gap), "2242"
// (not a label) or "2243" (label without value) in error. tieneSubitems: the run's tariff
// object says the item has sub-items. Failures of the database reach the caller.
bool ValidaDescYRotuloBatch(const QString &nart, const QString &itemType, QString &error,
                            bool tieneSubitems);

} // namespace BatchFnc
