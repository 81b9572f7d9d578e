#pragma once

#include <QDialog>

class MensajeSrv;
class QPlainTextEdit;
class QPushButton;

// The read-only description window: a long text in a scrolling box, closed with one button.
class frmDescrip : public QDialog
{
    Q_OBJECT

public:
    explicit frmDescrip(QWidget *parent = nullptr);

    // Puts the text into the box and shows the window modally, owned by the parent; returns
    // when the user has closed it. A caller that wants another caption sets it before.
    void InitDescGral(const QString &texto, QWidget *parent);

    QString text() const;

    // The description lines of a reply (rows 1 on, column 0, each with its own line breaks)
    // as the text, the button reading "&Salir"; "\tNo posee" for a reply without data. False
    // at a row without text, the lines before it kept. Does not show the window.
    bool InitDesc(const MensajeSrv &reply);
    // Appends a line of asterisks and one line "code<TAB>description" per suffix of the reply;
    // False at a row without code, the lines before it kept.
    bool InitSuf(const MensajeSrv &reply);
    // The text as the window holds it, lines ending in CR LF.
    QString Text() const;

    // What Catalogo::MuestraDescripcion shows: the text under the caption with the normal
    // pointer, the pointer as it was afterwards.
    static void MuestraDescripcion(const QString &texto, const QString &caption, QWidget *parent);

private:
    QPlainTextEdit *txtDescrip;
    QPushButton *cmdOk;
};

// Makes Catalogo::MuestraDescripcion use this window; start-up calls it once.
void installDescripcionWindow();
