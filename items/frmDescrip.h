#pragma once

#include <QDialog>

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

    // What Catalogo::MuestraDescripcion shows: the text under the caption with the normal
    // pointer, the pointer as it was afterwards.
    static void MuestraDescripcion(const QString &texto, const QString &caption, QWidget *parent);

private:
    QPlainTextEdit *txtDescrip;
    QPushButton *cmdOk;
};

// Makes Catalogo::MuestraDescripcion use this window; start-up calls it once.
void installDescripcionWindow();
