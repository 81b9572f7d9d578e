#include "UtilFncWindows.h"

#include "AnchoSegunFuente.h"

#include "FormOrder.h"
#include "FormsFixture.h"
#include "Twips.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

TEST_F(FormsTest, FormOrderIsTheTabOrderWithoutTheFieldsInnerParts)
{
    auto *label = new QLabel(QStringLiteral("x"));
    layout->insertWidget(1, label); // put on the window after the fields: comes last
    auto *button = new QPushButton(QStringLiteral("ok"));
    layout->addWidget(button);
    EXPECT_EQ(FormOrder::controls(window.get()),
              (QList<QWidget *>{fields[0], fields[1], fields[2], label, button}));

    QWidget::setTabOrder(fields[2], fields[0]);
    QWidget::setTabOrder(fields[0], fields[1]);
    const QList<QWidget *> order = FormOrder::controls(window.get());
    EXPECT_LT(order.indexOf(fields[2]), order.indexOf(fields[0]));
    EXPECT_LT(order.indexOf(fields[0]), order.indexOf(fields[1]));
    EXPECT_EQ(order.size(), 5);
}

TEST_F(FormsTest, LimpiaFormClearsFieldsDescriptionsAndLists)
{
    auto *desc = new QLabel(QStringLiteral("Argentina"));
    desc->setObjectName(QStringLiteral("LaPaisDesc"));
    auto *caption = new QLabel(QStringLiteral("País"));
    caption->setObjectName(QStringLiteral("LaPais"));
    auto *upper = new QLabel(QStringLiteral("Brasil"));
    upper->setObjectName(QStringLiteral("LBLDESC"));
    auto *list = new QTreeWidget;
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("1")}));
    for (QWidget *w : {static_cast<QWidget *>(desc), static_cast<QWidget *>(caption),
                       static_cast<QWidget *>(upper), static_cast<QWidget *>(list)})
        layout->addWidget(w);
    for (Entrel *f : fields) {
        f->setText(QStringLiteral("X"));
        f->setIsTextOk(true);
        f->setTypeUse(0);
    }

    UtilFnc::LimpiaForm(window.get());
    for (Entrel *f : fields) {
        EXPECT_EQ(f->text(), QString());
        EXPECT_FALSE(f->isTextOk());
        EXPECT_EQ(f->typeUse(), 2);
    }
    EXPECT_EQ(desc->text(), QString());
    EXPECT_EQ(upper->text(), QString());
    EXPECT_EQ(caption->text(), QStringLiteral("País"));
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(FormsTest, ReseteaControlesPutsEveryFieldOutOfUse)
{
    for (Entrel *f : fields) {
        f->setIsTextOk(true);
        f->setTypeUse(0);
        f->setText(QStringLiteral("X"));
        f->setIsTextOk(true);
    }
    UtilFnc::ReseteaControles(window.get());
    for (Entrel *f : fields) {
        EXPECT_FALSE(f->isTextOk());
        EXPECT_EQ(f->typeUse(), 4);
        EXPECT_EQ(f->text(), QStringLiteral("X"));
    }
}

TEST_F(FormsTest, OrdenaListViewReversesAtEachCall)
{
    auto *list = new QTreeWidget;
    list->setColumnCount(2);
    for (const char *code : {"B", "C", "A"})
        list->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QString::fromUtf8(code), QStringLiteral("-")}));
    layout->addWidget(list);
    const auto order = [list] {
        QString s;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            s += list->topLevelItem(i)->text(0);
        return s;
    };
    UtilFnc::OrdenaListView(list, 1);
    EXPECT_EQ(order(), QStringLiteral("CBA"));
    UtilFnc::OrdenaListView(list, 1);
    EXPECT_EQ(order(), QStringLiteral("ABC"));
    UtilFnc::OrdenaListView(list, 1);
    EXPECT_EQ(order(), QStringLiteral("CBA"));
    EXPECT_TRUE(list->isSortingEnabled());
    EXPECT_EQ(list->header()->sortIndicatorSection(), 0);
}

// A window that sorts on its header's clicks: once the list is sorted the header flips its own
// indicator before the window hears of the click, and the second click must still reverse.
TEST_F(FormsTest, OrdenaListViewOnHeaderClicksReversesAtEachClick)
{
    auto *list = new QTreeWidget;
    list->setColumnCount(2);
    for (const char *code : {"B", "C", "A"})
        list->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QString::fromUtf8(code), QStringLiteral("-")}));
    list->header()->setSectionsClickable(true);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [list](int section) { UtilFnc::OrdenaListView(list, qint16(section + 1)); });
    layout->addWidget(list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto order = [list] {
        QString s;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            s += list->topLevelItem(i)->text(0);
        return s;
    };
    const auto click = [list] {
        QHeaderView *header = list->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    };
    click();
    EXPECT_EQ(order(), QStringLiteral("CBA"));
    click();
    EXPECT_EQ(order(), QStringLiteral("ABC"));
    click();
    EXPECT_EQ(order(), QStringLiteral("CBA"));
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(FormsTest, CentraFormCentresOnTheScreen)
{
    QWidget dialog;
    dialog.resize(300, 200);
    dialog.show();
    UtilFnc::CentraForm(&dialog);
    const QRect screen = dialog.screen()->geometry();
    const QRect frame = dialog.frameGeometry();
    EXPECT_LE(qAbs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(qAbs(frame.center().y() - screen.center().y()), 1);
}

// A form taller or wider than the screen's room keeps its title bar and its left edge on the
// screen, where the broker can reach them.
TEST_F(FormsTest, CentraFormKeepsALargeFormsCornerOnTheScreen)
{
    QWidget dialog;
    dialog.show();
    const QRect area = dialog.screen()->availableGeometry();
    dialog.resize(area.width() + 300, area.height() + 200);
    UtilFnc::CentraForm(&dialog);
    const QRect frame = dialog.frameGeometry();
    EXPECT_EQ(frame.left(), area.left());
    EXPECT_EQ(frame.top(), area.top());
}

// A form laid out by code is centred at the size its layout gives it, before it is shown.
TEST_F(FormsTest, CentraFormCentresALaidOutFormBeforeItIsShown)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *field = new QLineEdit(&dialog);
    field->setFixedWidth(400);
    layout->addWidget(field);
    UtilFnc::CentraForm(&dialog);
    dialog.show();
    const QRect screen = dialog.screen()->geometry();
    EXPECT_GE(dialog.width(), 400);
    EXPECT_LE(qAbs(dialog.geometry().center().x() - screen.center().x()), 2);
    EXPECT_LE(qAbs(dialog.geometry().center().y() - screen.center().y()), 2);
}

// A fixed window keeps the size it opens with against a resize, and grows, fixed still, when a
// field in it needs more room than it had.
TEST_F(FormsTest, TamanoFijoKeepsTheOpeningSizeAndGrowsWithWhatItShows)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *field = new QLineEdit(&dialog);
    field->setMinimumWidth(300);
    layout->addWidget(field);
    UtilFnc::TamanoFijo(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QSize abierta = dialog.size();
    EXPECT_EQ(dialog.minimumSize(), abierta);
    EXPECT_EQ(dialog.maximumSize(), abierta);
    dialog.resize(abierta + QSize(100, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.size(), abierta);

    field->setMinimumWidth(abierta.width() + 200);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_GE(dialog.width(), abierta.width() + 200);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// A size the window system reports in passing (the size the native window had a moment before,
// reported late on a busy desktop) is not the size the window keeps: a layout asked for then
// leaves it at the size it opened with.
TEST_F(FormsTest, TamanoFijoKeepsItsSizeWhenTheWindowSystemReportsAnotherInPassing)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(QStringLiteral("Numero de Item"), &dialog);
    layout->addWidget(label);
    dialog.resize(500, 300);
    UtilFnc::TamanoFijo(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
    const QSize abierta = dialog.size();
    ASSERT_EQ(abierta, QSize(500, 300));

    dialog.windowHandle()->resize(100, 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.size() == QSize(100, 30); }, 30000));
    label->setText(QStringLiteral("Declaración de Post Embarque"));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.minimumSize() == abierta && dialog.maximumSize() == abierta)
        << "fixed at " << dialog.minimumWidth() << "x" << dialog.minimumHeight() << " to "
        << dialog.maximumWidth() << "x" << dialog.maximumHeight();
}

// A fixed window shown again once its list holds wider rows is centred at the size those rows
// give it, not at the size it had before: it does not widen once it is up.
TEST_F(FormsTest, TamanoFijoIsDecidedBeforeTheWindowIsCentred)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *lista = new QTreeWidget(&dialog);
    lista->setHeaderLabels({QStringLiteral("Identificador DDT"), QStringLiteral("Vendedor")});
    layout->addWidget(lista);
    const auto llena = [lista](const QString &vendedor) {
        lista->clear();
        lista->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QStringLiteral("26001IC04000001R"), vendedor}));
    };
    llena(QStringLiteral("MSC"));
    dialog.resize(400, 300);
    UtilFnc::TamanoFijo(&dialog);
    AnchoSegunFuente::columnas(lista);
    AnchoSegunFuente::listaEntera(lista);
    UtilFnc::CentraForm(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
    const int antes = dialog.width();
    dialog.hide();

    llena(QStringLiteral("COMPAÑIA SUDAMERICANA DE VAPORES Y TRANSPORTES MARITIMOS SA"));
    UtilFnc::CentraForm(&dialog);
    const QSize centrada = dialog.size();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_GT(centrada.width(), antes + 100) << "the wider rows did not widen the window";
    EXPECT_EQ(dialog.size(), centrada) << "centred " << centrada.width() << " wide, shown "
                                       << dialog.width() << " wide";
    const QRect area = dialog.screen()->availableGeometry();
    const QRect frame = dialog.frameGeometry();
    EXPECT_LE(qAbs(frame.center().x() - area.center().x()), 1)
        << "the window stands at " << frame.x() << ", " << frame.width() << " wide";
    EXPECT_LE(qAbs(frame.center().y() - area.center().y()), 1);
}

// A fixed window whose list holds more than the screen's width, centred before it shows, opens
// within the screen; the list scrolls.
TEST_F(FormsTest, TamanoFijoCentredBeforeItShowsStaysWithinTheScreen)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *lista = new QTreeWidget(&dialog);
    lista->setHeaderLabels({QStringLiteral("Identificador DDT"), QStringLiteral("Vendedor")});
    layout->addWidget(lista);
    const QRect area = dialog.screen()->availableGeometry();
    const QFontMetrics fm(lista->font());
    QString largo = QStringLiteral("COMPAÑIA SUDAMERICANA DE VAPORES ");
    while (fm.horizontalAdvance(largo) < area.width())
        largo += largo;
    lista->addTopLevelItem(
        new QTreeWidgetItem(QStringList{QStringLiteral("26001IC04000001R"), largo}));
    UtilFnc::TamanoFijo(&dialog);
    AnchoSegunFuente::columnas(lista);
    AnchoSegunFuente::listaEntera(lista);
    UtilFnc::CentraForm(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QRect frame = dialog.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << "the window stands at " << frame.x() << ", "
                                      << frame.width() << " wide";
    EXPECT_TRUE(lista->horizontalScrollBar()->isVisible());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "no longer fixed";
}

// A window whose size is decided before it shows: a frame hidden then keeps its room, so that
// the window is centred at the size it keeps when the frame shows; a field that later asks for
// more room does not widen it.
TEST_F(FormsTest, TamanoDefinitivoIsDecidedBeforeTheWindowIsCentred)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *field = new QLineEdit(&dialog);
    layout->addWidget(field);
    auto *etapa = new QLineEdit(&dialog);
    etapa->setMinimumSize(500, 300);
    layout->addWidget(etapa);
    UtilFnc::TamanoDefinitivo(&dialog, {etapa});
    etapa->hide();
    UtilFnc::CentraForm(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect centrada = dialog.frameGeometry();
    const QRect area = dialog.screen()->availableGeometry();
    EXPECT_GE(dialog.width(), 500);
    EXPECT_GE(dialog.height(), 300);
    EXPECT_LE(qAbs(centrada.center().x() - area.center().x()), 2);
    EXPECT_LE(qAbs(centrada.center().y() - area.center().y()), 2);

    etapa->show();
    field->setMinimumWidth(dialog.width() + 200);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.frameGeometry(), centrada);
}

// Widths are measured in the window's font, as the procedure measures them.
class AjustaTextoTest : public FormsTest
{
protected:
    qint32 twips(const QString &text) const
    {
        return qint32(QFontMetricsF(window->font()).horizontalAdvance(text) * Twips::PerPixel);
    }
    QString fit(const QString &text, qint32 width, qint32 lines) const
    {
        return UtilFnc::AjustaTexto(window.get(), text, width, lines);
    }
};

TEST_F(AjustaTextoTest, OneLine)
{
    const QString text = QStringLiteral("ADUANA DE BUENOS AIRES");
    EXPECT_EQ(fit(QStringLiteral("  ") + text + QStringLiteral(" "), twips(text) + 1, 1), text)
        << "a text that fits comes back trimmed";
    EXPECT_EQ(fit(QString(), 1000, 1), QString());

    // Cut at the shortest prefix that is too wide ("ADUANA DE "), less three characters,
    // then "...".
    EXPECT_EQ(fit(text, twips(QStringLiteral("ADUANA DE")) + 1, 1), u"ADUANA ...");
    EXPECT_EQ(fit(text, twips(QStringLiteral("ADUANA DE B")) + 1, 1), u"ADUANA DE...");
}

TEST_F(AjustaTextoTest, SeveralLinesWrapAtBlanks)
{
    const qint32 width = twips(QStringLiteral("UNO DOS")) + 1;
    EXPECT_EQ(fit(QStringLiteral("UNO DOS TRES"), width, 2), QStringLiteral("UNO DOS\r\nTRES\r\n"));
    EXPECT_EQ(fit(QStringLiteral("UNO DOS"), width, 3), QStringLiteral("UNO DOS\r\n"));
    EXPECT_EQ(fit(QString(), width, 2), QStringLiteral("\r\n"));

    // Out of room: the last line less its last two characters, then "...". Words of one
    // letter make the widths follow the lengths.
    const qint32 wide = twips(QStringLiteral("MMM MMM MMM")) + 1;
    EXPECT_EQ(fit(QStringLiteral("MMM MMM MMM MMMM MM MMM MMMMM MM"), wide, 2),
              QStringLiteral("MMM MMM MMM\r\nMMMM MM M...\r\n"));
    // With no blank left, the accepted words of the last line get "..." whole.
    EXPECT_EQ(fit(QStringLiteral("MMM MMM MMM MMMM MM MMM MMMMM"), wide, 2),
              QStringLiteral("MMM MMM MMM\r\nMMMM MM MMM...\r\n"));
    EXPECT_EQ(fit(QStringLiteral("MMM MMM MMM MMMM MM MMM MMMMM"), wide, 3),
              QStringLiteral("MMM MMM MMM\r\nMMMM MM MMM\r\nMMMMM\r\n"));
    // The last word that does not fit beside the others starts a line of its own.
    EXPECT_EQ(fit(QStringLiteral("MMM MMM MMMMMMM"), wide, 2),
              QStringLiteral("MMM MMM\r\nMMMMMMM\r\n"));
}

TEST_F(AjustaTextoTest, AWordWiderThanTheLineIsCutAcrossLines)
{
    const qint32 width = twips(QStringLiteral("MMMMM")) + 1;
    EXPECT_EQ(fit(QStringLiteral("MMMMMMMMMM MM"), width, 3),
              QStringLiteral("MMMMM\r\nMMMMM\r\nMM\r\n"));
    EXPECT_EQ(fit(QStringLiteral("MMMMMMMMMMMMMMM"), width, 2),
              QStringLiteral("MMMMM\r\nMMM...\r\n"));
    EXPECT_EQ(fit(QStringLiteral("X"), 0, 2), QString());
    EXPECT_EQ(fit(QStringLiteral("X"), 1000, 0), QString());
}
