#pragma once

#include <QString>

class Recordset;
class Value;

// What the header-field validators reach of the header form. The form implements it; the
// file import calls the same validators with no form at all. Fields and labels are named as
// on the form (AcOrganismo, LaIstaDesc, ...); the form's members have their own setters.
class CaratulaForm
{
public:
    virtual ~CaratulaForm() = default;

    // Members of the form.
    virtual void setDDTModif(bool modified) = 0;
    virtual void setCddttin(const QString &value) = 0;
    virtual void setCddtetaaux(const QString &value) = 0;

    // Controls, by name.
    virtual void setCaption(const QString &label, const QString &text) = 0;
    virtual void setFieldValue(const QString &field, const Value &value) = 0;
    // Applies a state letter to the field ("O", "F", "V", "P", ...), its state code kept in
    // the field's tag.
    virtual void setFieldState(const QString &field, const QString &letter) = 0;
    virtual void setFieldUse(const QString &field, int use) = 0;
    virtual void setPagesEnabled(bool enabled) = 0;

    // The indicator procedures of the pages, run with the destination type's GEN row.
    virtual void IndicadoresInfGral(Recordset &gen) = 0;
    virtual void IndicadoresMontos(Recordset &gen) = 0;
    virtual void IndicadoresTerceros(Recordset &gen) = 0;
    virtual void IndicadoresInfCompl(Recordset &gen) = 0;
    virtual void IndicadoresFactura() = 0;

    // The other fields, by name, for the validators that read or reset them.
    virtual QString fieldText(const QString &field) const = 0;
    virtual Value fieldValue(const QString &field) const = 0;
    virtual void setFieldText(const QString &field, const QString &text) = 0;
    virtual int fieldUse(const QString &field) const = 0;
    virtual void setFieldTextOk(const QString &field, bool ok) = 0;
    // Checks the field again, as leaving it would (NewValidate); true when it passed.
    virtual bool revalidateField(const QString &field) = 0;
    // Input mask kind, largest length (-1 keeps it) and list kind of a field.
    virtual void setFieldInput(const QString &field, int typeMask, int maxLength,
                               int typeOfList) = 0;
    // The numeric mask of a digit pattern such as "999.99".
    virtual void setFieldNumericMask(const QString &field, const QString &pattern) = 0;
    // The kind letter of the complementary-information code kept with its value field.
    virtual QString valueKind(const QString &field) const = 0;
    virtual void setICPLDIFF(const QString &value) = 0;
    // The insurance amount from FOB, freight and the percentage (Montos_Porcent).
    virtual void recalculaSeguro() = 0;
    // An amount whose currency field is empty loses its text.
    virtual void borraImporteSinMoneda(const QString &moneda, const QString &monto) = 0;

    // The hourglass while a check runs.
    virtual void setBusy(bool busy) = 0;
};
