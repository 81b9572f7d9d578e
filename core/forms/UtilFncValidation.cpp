/*
 * Runs a form's pending checks field by field and answers whether the form may go on. Each loop
 * skips the fields its own filter leaves out and hands the rest to one shared step, which calls
 * the field's validation and moves the focus on a refusal. The first refusal returns false at
 * once, so later fields stay unexamined; a loop with nothing to check returns true.
 */
#include "UtilFncValidation.h"

#include "Dialogs.h"
#include "Globals.h"
#include "Entrel.h"
#include "EntrelMask.h"
#include "FormOrder.h"
#include "StringTable.h"

#include <QApplication>

namespace UtilFnc {

namespace {

// The common step: validate the field; a refusal puts the focus on it.
bool passes(Entrel *field, bool &cancel)
{
    // The field answers through cancel, which the callers set to false once before their loop; a
    // true value ends that loop.
    field->NewValidate(cancel);
    if (!cancel)
        return true;
    field->SetFocus();
    return false;
}

bool windowEnabled(const Entrel *field)
{
    // Asks the window, not the field: a disabled field in an enabled window is still checked.
    return field->window()->isEnabled();
}

// A field shown only (use 3) or not applicable (use 4) is not the user's to fill: a form-wide
// check passes it over, though its own validation, called by the form, checks it.
bool enUso(const Entrel *field)
{
    return field->typeUse() < Entrel::UseShown;
}

} // namespace

bool ValidaControles(QWidget *window)
{
    bool cancel = false;
    // A null window gives an empty list, and so true.
    for (QWidget *control : FormOrder::controls(window)) {
        auto *field = qobject_cast<Entrel *>(control);
        if (!field || !windowEnabled(field) || !enUso(field) || field->isTextOk())
            continue;
        if (!passes(field, cancel))
            return false;
    }
    return true;
}

bool ValidaControlesConTexto(QWidget *window)
{
    bool cancel = false;
    for (QWidget *control : FormOrder::controls(window)) {
        auto *field = qobject_cast<Entrel *>(control);
        if (!field || !enUso(field) || field->text().isEmpty())
            continue;
        // Inside this switch, break goes on to the validation below, while continue moves to the
        // next field. A numeric field showing 0 holds a text but is skipped; one showing 5 is
        // validated.
        switch (field->typeMask()) {
        case EntrelMask::Text:
        case EntrelMask::Date:
            break;
        case EntrelMask::Whole:
        case EntrelMask::WholeAlt:
        case EntrelMask::NumberQty:
        case EntrelMask::NumberPlain:
        case EntrelMask::Number:
            if (field->value().toDecimal().isZero())
                continue;
            break;
        default:
            continue;
        }
        if (!passes(field, cancel))
            return false;
    }
    return true;
}

bool ValidaControlesLista(const QList<QObject *> &fields)
{
    bool cancel = false;
    for (QObject *element : fields) {
        // The try is inside the loop, so an exception costs only the field that threw it.
        try {
            auto *field = qobject_cast<Entrel *>(element);
            if (!field || field->typeUse() >= Entrel::UseShown || field->isTextOk())
                continue;
            if (!passes(field, cancel))
                return false;
        } catch (const std::exception &) {
            // A field that fails while it is examined is not taken as refused.
        }
    }
    return true;
}

bool ValidaObligatorios(QWidget *window, const QList<QObject *> &fields)
{
    bool cancel = false;
    for (QObject *element : fields) {
        auto *field = qobject_cast<Entrel *>(element);
        if (!field || !windowEnabled(field))
            continue;
        // Tested before isTextOk, so a mandatory field holding only blanks is refused even when
        // already marked as validated.
        if (field->text().trimmed().isEmpty() && field->typeUse() == Entrel::UseMandatoryAmount) {
            if (window && QApplication::activeWindow() == window) {
                Dialogs::message(StringTable::text(1076), StringTable::text(100),
                                 Dialogs::Icon::Critical, Dialogs::Buttons::Ok, window);
                field->SetFocus();
            }
            // The refusal stands without the box too: with a null or inactive window the caller
            // just gets false and the focus stays put.
            return false;
        }
        if (field->typeUse() == Entrel::UseShown || field->typeUse() == Entrel::UseNotApplicable ||
            field->isTextOk())
            continue;
        if (!passes(field, cancel))
            return false;
    }
    return true;
}

bool ValidaControlesInformados(const QList<QObject *> &fields)
{
    bool cancel = false;
    for (QObject *element : fields) {
        auto *field = qobject_cast<Entrel *>(element);
        if (!field || field->typeUse() >= Entrel::UseShown)
            continue;
        if (!field->isTextOk()) {
            if (!passes(field, cancel))
                return false;
        } else if (field->text().isEmpty()) {
            // The text is not trimmed here, so blanks count as filled in, unlike in
            // ValidaObligatorios.
            Dialogs::message(QStringLiteral("Falta Informar Datos"), QString::fromUtf16(ApplicationTitle),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, field->window());
            field->SetFocus();
            return false;
        }
    }
    return true;
}

} // namespace UtilFnc
