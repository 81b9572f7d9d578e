#pragma once

#include "Entrel.h"
#include "ModalWatch.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A form of three filled data-entry fields, shown and active, whose value checks are counted
// and refused on demand.
class FormsTest : public ZelTest
{
protected:
    struct Checks
    {
        int count = 0;
        bool refuse = false;
    };

    void SetUp() override
    {
        ZelTest::SetUp();
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("FPrueba"));
        layout = new QVBoxLayout(window.get());
        for (int i = 0; i < 3; ++i) {
            auto *field = new Entrel;
            field->setObjectName(QStringLiteral("Ac%1").arg(i + 1));
            // A text to check: an optional field left empty passes without the form's check.
            field->setText(QStringLiteral("V%1").arg(i + 1));
            layout->addWidget(field);
            fields << field;
            QObject::connect(field, &Entrel::CheckValue, field, [this, i](bool &reject) {
                ++checks[i].count;
                reject = checks[i].refuse;
            });
        }
        window->show();
        ASSERT_TRUE(ModalSafety::activate(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        ZelTest::TearDown();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QList<QObject *> all() const { return {fields[0], fields[1], fields[2]}; }

    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
    QList<Entrel *> fields;
    Checks checks[3];
};
