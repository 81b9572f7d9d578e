#pragma once

#include <QString>

class CaratulaForm;
class Value;

// The validators of the header's fields after the destination type, shared by the header
// form and the file import as LeeArchivo::ValidaIsta is (see LeeArchivoCaratula.h): with a
// form they mark the header modified, show a refusal in a plain message box and update the
// form; without one they set the reject flag and, when the message text handed in is not
// empty, replace it with the numbered message. Callers pass reject false. An empty value is
// not checked (whether the field must be filled is its state's business when the header is
// stored), except where a validator says otherwise.
namespace LeeArchivo {

// --- Parties and places ------------------------------------------------------------------

// The importer's or exporter's CUIT in the register of the central system (sd_ipr at the
// signed-in office). Refuses when the register has no entry (interactive: the query's own
// box, 422), when the entry is not active (420), when it was entered less than 365 days ago
// and is marked habitual (421), and when the destination type is reserved to a group of
// offices the entry does not belong to (412). `interactivo` replaces the test for a form. Not
// interactive, `mensaje` (when not empty) receives the number of the refusal as text, which
// the import turns back into its message; `nombre` receives the entry's name. Interactive,
// the name goes to the caption LaLddtnomioeDesc.
void ValidaNddtimmioe(const QString &cuit, bool &rechazo, bool &interactivo,
                      const QString &destinacion, QString &nombre, CaratulaForm *form,
                      QString &mensaje);

// The IVA registration: a code of PTR CONTRI (2020).
void ValidaCddtiva(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje);
// The country of origin or destination: a PAY row valid at the operation date (440).
void ValidaCddtpaidst(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje);
// The office of destination or exit: a BUR row valid at the operation date (430). With a
// form, outside the free zone, an import to another office takes the transit deadline of
// PLZ into the locked deadline field (no PLZ row: 2222 is shown and the office refused; a
// deadline of 0 refuses silently); otherwise the motive is checked again, which gives the
// deadline back.
void ValidaCddtBurdst(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje);

// --- General page ------------------------------------------------------------------------

// The motive: a MOT row valid at the operation date of the declaration's import/export kind
// (450). With a form `plazo` receives the motive's deadline (NMOTPLA, null as 0).
void ValidaCddtmot(const QString &motivo, bool &rechazo, qint16 &plazo, CaratulaForm *form,
                   QString &mensaje);
// The motive against its authorisation number when the header is stored: 0 valid, 450 no
// valid MOT row, 451 the motive needs a number and none was given.
int ValidaMotivoAutorizacion(const QString &motivo, const QString &autorizacion);
// The deadline in days: valid when greater than 0. Otherwise 2135, shown when `mensaje` is
// blank, else written into it as "2135". An empty value is no deadline.
bool ValidaQddtregsus(const Value &plazo, QString &mensaje);
// The storage-deposit declaration: check letter (402), signed-in office (9106), destination
// type valid (410) and of a storage deposit, STA.CSTADEPALM option 2 of ESN (9076).
void ValidaIdal(const QString &numero, bool &rechazo, CaratulaForm *form, QString &mensaje);
// The date of the sale's closing: not after the operation date (460).
void ValidaDddtdjv(const Value &fecha, bool &rechazo, CaratulaForm *form, QString &mensaje);

// --- Amounts and sale condition ----------------------------------------------------------

// Currencies: a DEV row valid at the operation date (500). An accepted freight currency
// makes the freight amount mandatory.
void ValidaCddtdevfob(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje);
void ValidaCddtdevfle(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje);
void ValidaCddtdevass(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje);
// Amounts greater than 0 (520 with the column as suffix). An accepted FOB or freight amount
// is erased when the currency field named is empty, then the insurance amount follows the
// percentage.
void ValidaMddtfob(const Value &valor, bool &rechazo, CaratulaForm *form,
                   const QString &campoMoneda, const QString &campoMonto, QString &mensaje);
void ValidaMddtfle(const Value &valor, bool &rechazo, CaratulaForm *form,
                   const QString &campoMoneda, const QString &campoMonto, QString &mensaje);
void ValidaMddtass(const Value &valor, bool &rechazo, CaratulaForm *form, QString &mensaje);
// The insurance percentage (521) and the adjustments (520 " (AJUINC)", " (AJUDED)"): greater
// than 0; a refusal is always shown, form or not. An accepted percentage recomputes the
// insurance amount.
void ValidaPorcen(const Value &valor, bool &rechazo, CaratulaForm *form);
void ValidaAjuinc(const Value &valor, bool &rechazo, CaratulaForm *form);
void ValidaAjuDed(const Value &valor, bool &rechazo, CaratulaForm *form);
// The payment facility: a yes/no code of PTR TABON (510).
void ValidaCddtfacpag(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje);
// The sale condition: an INC row valid at the operation date (470).
void ValidaCddtincote(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje);

// --- Complementary information -----------------------------------------------------------

// The kinds of a complementary-information value, from the option of PTR TIPO of the code.
struct TipoValorCpl
{
    QString letra;     // "N", "T", "B" or "D"
    int mascara = 0;   // TypeMask of the value: 7 number, 0 text, 5 date
    int largo = 0;     // largest length (0: no limit)
    int tipoLista = 0; // TypeOfList of the value field
};
TipoValorCpl TipoValorComplementario(int opcion);

// A header complementary-information code: a ZCP row of level "G" valid at the operation
// date (300). Hands back the kind letter, the value's input mask and its largest length;
// with a form, it gives the value field AcMcpl its mask, length and list kind, marks it
// unchecked and keeps the code's IZCPDIF in gICPLDIFF.
void ValidaCzcp(const QString &codigo, bool &rechazo, CaratulaForm *form, QString &tipo,
                int &mascara, int &largo, QString &mensaje);
// A complementary-information value. With the value field named (and a form), the kind and
// the value come from the field and only a yes/no kind is checked (848), shown in a plain
// box. Without one, the value of the given kind is checked against the mask (5 date: 846; 7
// number: 845), the largest length (847) and, for the yes/no kind, PTR TABON (848).
void ValidaMcpl(const QString &campoValor, bool &rechazo, const QString &tipo, const QString &valor,
                CaratulaForm *form, int mascara, int largo, QString &mensaje);

} // namespace LeeArchivo
