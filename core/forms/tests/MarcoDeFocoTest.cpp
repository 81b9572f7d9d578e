#include "MarcoDeFoco.h"

#include "ModalWatch.h"

#include <QApplication>
#include <QDialog>
#include <QFocusFrame>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A field, an empty list and a button, reached with Tab: the ring stands around the list and
// the button while each holds the focus, drawn in the window's text colour on the pixels just
// outside it, and is gone on the field.
TEST(MarcoDeFocoTest, TheFocusedListOrButtonIsRingedAndTheFieldIsNot)
{
    QDialog ventana;
    auto *campo = new QLineEdit(&ventana);
    auto *lista = new QTreeWidget(&ventana);
    auto *boton = new QPushButton(QStringLiteral("Insertar"), &ventana);
    auto *todo = new QVBoxLayout(&ventana);
    for (QWidget *w : {static_cast<QWidget *>(campo), static_cast<QWidget *>(lista),
                       static_cast<QWidget *>(boton)})
        todo->addWidget(w);
    const MarcoDeFoco *foco = new MarcoDeFoco(&ventana);
    ventana.show();
    ASSERT_TRUE(ModalSafety::activate(&ventana));
    campo->setFocus(Qt::TabFocusReason);

    const struct
    {
        QWidget *enfocado;
        bool marcado;
    } pasos[] = {{lista, true}, {boton, true}, {campo, false}};
    for (const auto &p : pasos) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), p.enfocado) << p.enfocado->metaObject()->className();
        QFocusFrame *marco = foco->marco();
        EXPECT_EQ(marco->isVisible(), p.marcado) << p.enfocado->metaObject()->className();
        if (!p.marcado)
            continue;
        EXPECT_EQ(marco->widget(), p.enfocado);
        const QImage imagen = ventana.grab().toImage();
        const QRect r = p.enfocado->geometry();
        const QColor texto = ventana.palette().color(QPalette::WindowText);
        for (const QPoint fuera :
             {QPoint(r.center().x(), r.top() - 1), QPoint(r.left() - 1, r.center().y()),
              QPoint(r.right() + 1, r.center().y())})
            EXPECT_EQ(QColor(imagen.pixel(fuera * imagen.devicePixelRatio())), texto)
                << p.enfocado->metaObject()->className() << " at " << fuera.x() << "," << fuera.y();
    }
}

} // namespace
