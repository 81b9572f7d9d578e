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

    // The hourglass while a check runs.
    virtual void setBusy(bool busy) = 0;
};
