#pragma once

#include "EntrelList.h"
#include "EntrelMask.h"
#include "Value.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

// The data-entry field of almost every form: a line of text with an input mask, an optional
// look-up button with a help list or a date picker, and the validation that runs when the
// user leaves the field.
//
// Members, by the names the forms use (all but Value and the two object members are also Qt
// properties of exactly these names, so that code can reach them by name; the C++ accessors
// follow Qt's style):
//
//   Text            text()/setText()            the text shown
//   Value           value()/setValue()          the typed value (see "Masks")
//   IsTextOk        isTextOk()/setIsTextOk()    true once the current text was accepted;
//                                               any change of the text makes it false
//   TypeUse         typeUse()/setTypeUse()      0 mandatory, 1 mandatory (item form's amount),
//                                               2 optional, 3 shown only, 4 does not apply
//   TypeMask        typeMask()/setTypeMask()    kind of input mask (see "Masks")
//   NIntegers       nIntegers()/setNIntegers()  integer digits of a numeric mask (default 14)
//   NDecimals       nDecimals()/setNDecimals()  decimal digits of a numeric mask (default 2)
//   MaxLength       maxLength()/setMaxLength()  largest length of the text (0: no limit)
//   FixedLength     fixedLength()/...           exact length of a filled text (0: any)
//   NColumns        nColumns()/setNColumns()    columns the help list shows (0: all)
//   ValidateWithList validateWithList()/...     a filled text must be a code of the list
//   TypeOfList      typeOfList()/...            what the button and F4 open (see "Look-up")
//   ListConnection  listConnection()/...        the connection the list query runs on
//   DescControl     descControl()/...           label or line edit that shows the
//                                               description of the code in the field
//   UpperCase       upperCase()/setUpperCase()  typed letters become capitals
//   ButtonVisible   buttonVisible()/...         the look-up button is shown
//   Alignment       alignment()/setAlignment()  0 left, 1 right, 2 centred
//   Negative        negative()/setNegative()    a numeric field takes a leading "-"
//   Revalidate      revalidate()/...            leaving the field validates it even when
//                                               IsTextOk is already true
//   Tag             tag()/setTag()              free text of the form (the field's state code)
//   NewValidate(cancel), AddItem(...), RefreshDesc(), SetFocus(): see below.
//
// Events are Qt signals named after them; their by-reference arguments need a direct
// connection (the default for widgets of one thread):
//   CheckValue(bool &reject)      the form checks the value; reject refuses it
//   ListRequest(EntrelListRequest &) the form supplies the help list
//   KeyPressed(qint16 &keyCode)   a character key (its code), Enter 13, Backspace 8 or
//                                 Escape 27 is about to be handled; set 0 to drop the key,
//                                 or another character code to type that one instead
//   ButtonClick()                 the button of a search field was pressed
//   Changed()                     the text changed (typed, chosen or set by the program)
//   Validate(bool &cancel)        the container's event on leaving the field, after the
//                                 field's own NewValidate; cancel keeps the focus there
//
// Masks (TypeMask): 0 text; 1, 2 and 3 whole numbers of at most NIntegers digits (3 never
// signed); 4 and 7 numbers with NIntegers and NDecimals digits, shown "1.234,50" once the
// field is left; 6 the same without thousands separators ("1234,50"); 5 a date dd/mm/yyyy
// (typed with or without the slashes: "01022024" becomes "01/02/2024"); any other value is
// text. Numbers use the program's fixed convention whatever the locale: "," decimal point,
// "." between thousands; the keypad's decimal key types ",". Value is Empty for an empty
// text, else a whole number (1, 2, 3), a Decimal (4, 6, 7), a date (5) or the text.
//
// Validation. NewValidate(cancel) always checks: it puts the text into its shown form and
// refuses (with its own message, cancel true) a text that is no value of the mask, a filled
// text whose length is not FixedLength, and, with ValidateWithList, a filled text that is not
// a code of the help list; then it raises CheckValue. When nothing refused, IsTextOk becomes
// true and DescControl shows the code's description. An empty text is not refused by the
// field itself, whatever TypeUse says: the form's CheckValue decides on empty fields. An
// optional field (use 2) that holds nothing, never filled or emptied by the program, passes
// without CheckValue; one the user has emptied raises it, for erasing a value is a change.
// A field in use 3 or 4 is not the user's to fill: leaving it does not validate it and the
// form-wide loops pass it over; NewValidate, which the form calls on a value it put there,
// checks it while its text is not accepted and passes it as it stands once it is, or empty.
//
// Leaving the field (Tab, Enter, a click elsewhere in the window) validates it when
// IsTextOk is false (always with Revalidate) and then raises Validate; a refusal keeps the
// focus in the field with its text selected. A text the program put in (setText, setValue)
// is no change of the user's: until the user edits it, or the program asks for a new check
// with setIsTextOk(false), leaving the field does not check it, and Validate is raised as for
// an accepted text (IsTextOk reads true and NewValidate accepts while it runs). The text stays
// as accepted as it was, so the form-wide loops still check it. A text the form puts in while
// ButtonClick is raised is the user's choice from its search window. leftUnchanged() tells the
// Validate handlers a leave of a text the user has not edited. Moving to a widget marked with
// setCausesValidation(widget, false) (a Cancel button), to a popup or to another window does
// not validate.
//
// Keyboard: Enter validates and moves to the next field; F4 or Alt+Down does what the button
// does; in the list, Up/Down/Page keys move, Enter or a double click takes the row, Escape or
// F4 closes the list; Escape in the field itself goes to the window (its Cancel button). A
// paste goes in as typed keys (EntrelPaste.h): it takes what typing would take.
//
// Look-up (the button, F4): TypeOfList 3 opens a date picker; 4 raises ButtonClick; any
// other kind raises ListRequest. The form answers with a query text, run on ListConnection
// with the values the form binds (EntrelListRequest::params), or adds the rows itself with
// AddItem and gives no query. The list shows those rows with the column headers and widths
// (twips) of the request; a header click sorts by that column, a second click reverses.
// The chosen row's code goes into the field (IsTextOk false, to be validated on leaving)
// and its description into DescControl. A request answered with neither query nor rows
// raises ButtonClick instead. The rows added with AddItem are dropped before each request.
// Codes match without regard to letter case or surrounding blanks, as the database compares.
// A code column index outside the rows takes the first column.
//
// Use: 0 and 1 show a pale yellow field; 3 is read only (reached by mouse, skipped by Tab);
// 4 is disabled.
//
// Numbered options the forms set by number, with the behaviour chosen here:
//   Prop60  select the whole text when the field gets the focus, so typing replaces it
//   Prop66  trim surrounding blanks from the text when the field is validated
//   Prop71  1-based list column by which the list is sorted when it opens (0: query order)
//   Prop78  whole numbers are zero-filled to NIntegers digits when validated ("1" -> "0001")
//   Prop79  the same setting as TypeOfList
//   Prop7C  start of the selected text (0-based); Prop7D  length of the selected text
class Entrel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(bool IsTextOk READ isTextOk WRITE setIsTextOk)
    Q_PROPERTY(int TypeUse READ typeUse WRITE setTypeUse)
    Q_PROPERTY(int TypeMask READ typeMask WRITE setTypeMask)
    Q_PROPERTY(int NIntegers READ nIntegers WRITE setNIntegers)
    Q_PROPERTY(int NDecimals READ nDecimals WRITE setNDecimals)
    Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(int FixedLength READ fixedLength WRITE setFixedLength)
    Q_PROPERTY(int NColumns READ nColumns WRITE setNColumns)
    Q_PROPERTY(bool ValidateWithList READ validateWithList WRITE setValidateWithList)
    Q_PROPERTY(int TypeOfList READ typeOfList WRITE setTypeOfList)
    Q_PROPERTY(bool UpperCase READ upperCase WRITE setUpperCase)
    Q_PROPERTY(bool ButtonVisible READ buttonVisible WRITE setButtonVisible)
    Q_PROPERTY(int Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool Negative READ negative WRITE setNegative)
    Q_PROPERTY(bool Revalidate READ revalidate WRITE setRevalidate)
    Q_PROPERTY(QString Tag READ tag WRITE setTag)
    Q_PROPERTY(bool Prop60 READ prop60 WRITE setProp60)
    Q_PROPERTY(bool Prop66 READ prop66 WRITE setProp66)
    Q_PROPERTY(int Prop71 READ prop71 WRITE setProp71)
    Q_PROPERTY(bool Prop78 READ prop78 WRITE setProp78)
    Q_PROPERTY(int Prop79 READ typeOfList WRITE setTypeOfList)
    Q_PROPERTY(int Prop7C READ selStart WRITE setSelStart)
    Q_PROPERTY(int Prop7D READ selLength WRITE setSelLength)

public:
    enum Use {
        UseMandatory = 0,
        UseMandatoryAmount = 1,
        UseOptional = 2,
        UseShown = 3,
        UseNotApplicable = 4
    };
    enum ListKind { ListNone = 0, ListCodes = 1, ListOwnRows = 2, ListDate = 3, ListSearch = 4 };

    using ListColumn = EntrelColumn;
    using ListRequestArgs = EntrelListRequest;

    explicit Entrel(QWidget *parent = nullptr);
    ~Entrel() override;

    QString text() const;
    void setText(const QString &text);
    ::Value value() const;
    void setValue(const ::Value &value);
    bool isTextOk() const { return m_isTextOk; }
    void setIsTextOk(bool ok);
    // While Validate is raised by leaving the field: true when the user has not edited the
    // text since the program put it in or since it was last accepted. A handler that answers a
    // change (marking a record modified, clearing what depended on the old value) has nothing
    // to answer then. False at any other time.
    bool leftUnchanged() const { return m_leftUnchanged; }
    int typeUse() const { return m_typeUse; }
    void setTypeUse(int use);
    int typeMask() const { return m_mask.kind; }
    void setTypeMask(int mask);
    int nIntegers() const { return m_mask.nIntegers; }
    void setNIntegers(int digits) { m_mask.nIntegers = digits; }
    int nDecimals() const { return m_mask.nDecimals; }
    void setNDecimals(int digits) { m_mask.nDecimals = digits; }
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    int fixedLength() const { return m_fixedLength; }
    void setFixedLength(int length);
    int nColumns() const { return m_nColumns; }
    void setNColumns(int columns) { m_nColumns = columns; }
    bool validateWithList() const { return m_validateWithList; }
    void setValidateWithList(bool on) { m_validateWithList = on; }
    int typeOfList() const { return m_typeOfList; }
    void setTypeOfList(int kind);
    QSqlDatabase listConnection() const { return m_listConnection; }
    void setListConnection(const QSqlDatabase &connection) { m_listConnection = connection; }
    QWidget *descControl() const { return m_descControl; }
    void setDescControl(QWidget *control) { m_descControl = control; }
    bool upperCase() const { return m_mask.upperCase; }
    void setUpperCase(bool on) { m_mask.upperCase = on; }
    bool buttonVisible() const { return m_buttonVisible; }
    void setButtonVisible(bool visible);
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    bool negative() const { return m_mask.negative; }
    void setNegative(bool on) { m_mask.negative = on; }
    bool revalidate() const { return m_revalidate; }
    void setRevalidate(bool on) { m_revalidate = on; }
    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    bool prop60() const { return m_selectOnEntry; }
    void setProp60(bool on) { m_selectOnEntry = on; }
    bool prop66() const { return m_trimOnValidate; }
    void setProp66(bool on) { m_trimOnValidate = on; }
    int prop71() const { return m_sortColumn; }
    void setProp71(int column) { m_sortColumn = column; }
    bool prop78() const { return m_mask.zeroFill; }
    void setProp78(bool on) { m_mask.zeroFill = on; }
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);

    // Validates the text as leaving the field would; cancel becomes true when it is refused.
    // A failure of the help list (ValidateWithList, DescControl) raises a ZelError.
    void NewValidate(bool &cancel);
    // Adds one row to the field's own help list, values in column order; meant for the
    // form's ListRequest handler.
    void AddItem(const QStringList &values);
    void AddItem(const QString &description, const QString &code);
    // Moves the focus into the field. The program moves it, not the user: the field left
    // behind does not validate.
    void SetFocus();
    // Shows again in DescControl the description of the code in the field (the help list is
    // requested for it); an empty field clears it.
    void RefreshDesc();

    // A widget that takes the focus without validating the field left (a Cancel button).
    static void setCausesValidation(QWidget *widget, bool causes);
    static bool causesValidation(const QWidget *widget);

    // A window whose fields bring their tab page to the front when they get the focus: there
    // SetFocus shows the field's page first, so that a field refused on a page not shown
    // keeps the focus when a message box gives the window back.
    static void setPagesFollowFocus(QWidget *window, bool follow);

    // The inner parts, for tests and for the rare form that styles them.
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *button() const { return m_button; }
    EntrelPopup *listPopup() const { return m_popup; }
    EntrelCalendar *calendarPopup() const { return m_calendar; }

Q_SIGNALS:
    void CheckValue(bool &reject);
    void ListRequest(EntrelListRequest &request);
    void KeyPressed(qint16 &keyCode);
    void ButtonClick();
    void Changed();
    void Validate(bool &cancel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    void pressButton();
    void enterPressed();
    void leftByFocus();
    bool validateOnLeaving();
    void refocus();
    std::optional<EntrelRows> fetchList();
    void showDescription(const QString &description);
    void takeRow(int row);
    void applyUse();
    void applyMaxLength();
    void setTextKeepingDescription(const QString &text);
    void userEdited();
    void searchByTheForm();
    void refuse(const QString &message);
    void showError(const class ZelError &error);

    QLineEdit *m_edit;
    QToolButton *m_button;
    EntrelPopup *m_popup = nullptr;
    EntrelCalendar *m_calendar = nullptr;
    EntrelMask::Settings m_mask;
    bool m_isTextOk = false;
    int m_typeUse = UseOptional;
    int m_maxLength = 0;
    int m_fixedLength = 0;
    int m_nColumns = 0;
    bool m_validateWithList = false;
    int m_typeOfList = ListNone;
    QSqlDatabase m_listConnection;
    QPointer<QWidget> m_descControl;
    bool m_buttonVisible = false;
    int m_alignment = 0;
    bool m_revalidate = false;
    QString m_tag;
    bool m_selectOnEntry = false;
    bool m_trimOnValidate = false;
    int m_sortColumn = 0;
    QVector<QStringList> m_ownRows;
    bool m_keepDescription = false;
    bool m_validating = false;
    bool m_leavePending = false;
    bool m_programText = false;
    int m_okWrites = 0;
    // Validate is being raised for a program's text left untouched.
    bool m_leavingUntouched = false;
    bool m_leftUnchanged = false;
    // The user has edited the text since the program put it in or since it was accepted.
    bool m_edited = false;
    // The value of the text last read, under the mask it was read with.
    struct ValueOfText
    {
        QString text;
        EntrelMask::Settings mask;
        ::Value value;
    };
    mutable std::optional<ValueOfText> m_lastValue;
};
