#pragma once

#include "Entrel.h"
#include "ModalWatch.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// A small form: three fields, a description label, OK and Cancel, shown and active so that
// key events and focus moves behave as on the desk.
class EntrelForm : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        window = std::make_unique<QDialog>();
        window->setObjectName(QStringLiteral("FPrueba"));
        auto *layout = new QVBoxLayout(window.get());
        for (Entrel **field : {&a, &b, &c}) {
            *field = new Entrel;
            layout->addWidget(*field);
        }
        a->setObjectName(QStringLiteral("AcA"));
        b->setObjectName(QStringLiteral("AcB"));
        c->setObjectName(QStringLiteral("AcC"));
        desc = new QLabel;
        desc->setObjectName(QStringLiteral("LaADesc"));
        layout->addWidget(desc);
        ok = new QPushButton(QStringLiteral("&Aceptar"));
        cancel = new QPushButton(QStringLiteral("&Cancelar"));
        layout->addWidget(ok);
        layout->addWidget(cancel);
        Entrel::setCausesValidation(cancel, false);
        QObject::connect(cancel, &QPushButton::clicked, window.get(), &QDialog::reject);
        window->show();
        ASSERT_TRUE(ModalSafety::activate(window.get()));
        a->setFocus();
        settle();
    }

    void TearDown() override
    {
        window.reset();
        ZelTest::TearDown();
    }

    // Lets the queued work of focus moves run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static void type(Entrel *field, const QString &keys)
    {
        QTest::keyClicks(field->lineEdit(), keys);
    }
    static void key(Entrel *field, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(field->lineEdit(), k, m);
        settle();
    }

    // Counts the value checks of a field and refuses while `refuse` is set.
    struct Checks
    {
        int count = 0;
        bool refuse = false;
    };
    static void countChecks(Entrel *field, Checks &checks)
    {
        QObject::connect(field, &Entrel::CheckValue, field, [&checks](bool &reject) {
            ++checks.count;
            if (checks.refuse)
                reject = true;
        });
    }

    std::unique_ptr<QDialog> window;
    Entrel *a = nullptr;
    Entrel *b = nullptr;
    Entrel *c = nullptr;
    QLabel *desc = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
