#include "FItemFixture.h"

#include "BMainFields.h"
#include "CAraCall.h"
#include "CCodProd.h"
#include "Entrel.h"
#include "OrdenTab.h"
#include "StringTable.h"
#include "WhenModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace {

using Dialogs::Answer;

class FItemTest : public FItemFixture
{
protected:
    // Opens the default form in a mode; `act` runs while it is up, then Escape closes it
    // unless `act` closed it.
    void abre(qint32 modo, const std::function<void(FItem &)> &act)
    {
        FItem &form = FItem::Default();
        form.gModo = modo;
        bool visto = false;
        const WhenModal modal([&](QWidget *w) {
            visto = true;
            auto *f = qobject_cast<FItem *>(w);
            ASSERT_TRUE(f);
            act(*f);
            if (f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
            // Typed values make Escape ask first; the question's default keeps the form.
            if (f->isVisible())
                f->BCancel->click();
        });
        form.InitForm();
        EXPECT_TRUE(visto);
    }

    static bool enabled(const FItem &form, const char *name)
    {
        auto *w = form.findChild<QWidget *>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w && w->isEnabled();
    }
};
ZEL_DB_TEST_SUITE(FItemTest);

// Every control the other parts of the program reach by name is in the form.
TEST_P(FItemTest, HoldsEveryControlUnderItsName)
{
    FItem &form = FItem::Default();
    for (const char *name :
         {"AcNartext", "AcCarttyp", "AcNartprdfin", "adcCodEAN", "AcIespnce", "AcIespnalgat",
          "AcLista", "AcCartuso", "AcCtc", "AcCartpayori", "acCartPagReg", "acCartCalDst",
          "AcCartpayprc", "AcMartfob", "AcMartass", "AcMartfle", "AcMartcoefic", "AcMartajuinc",
          "AcMartjuded", "AcMartunitar", "AcMartinstmp", "AcMartinscon", "AcMartpreofi",
          "AcCartuntofi", "AcQartkgrnet", "AcCartuntdcl", "AcQartuntdcl", "AcQartuntest",
          "AcQartunde", "AcCzcp", "AcMcpl", "AcCVen", "acIddtApu", "acNartApu", "acNSbtAPu",
          "acQartuntApu", "adcExpte", "adcNroOr", "adcCertif", "AcSCant", "AcSCantEsp", "acFob",
          "adcQsbtUntEst", "adcCodEANSBT", "adcInfCat", "AcICtc", "AcInsCtc", "AcIafidoc",
          "AcCaficVen", "ACNcm", "AcQaficanc"})
        EXPECT_TRUE(form.findChild<Entrel *>(QLatin1String(name))) << name;
    for (const char *name :
         {"LaCartetaDesc", "lblPayori", "lblPayPrc", "LaCartuntestDesc", "LaCartundeDesc",
          "LaCartdeDesc", "LaCantTotDesc", "lblTOTFOB", "LaCantEspTotDesc", "lblPunit",
          "lblProgreso"})
        EXPECT_TRUE(form.findChild<QLabel *>(QLatin1String(name))) << name;
    for (const char *name :
         {"cmdDesc", "BSufijos", "BDescMerca", "BInsertar", "BBaja", "BInsVen", "BBajaVen",
          "cmdInsCanc", "cmdDelCanc", "BInsSbt", "BBajSbt", "BSufItem", "cmdCopySuf", "BDescSub",
          "BInsCtc", "BDelCtc", "BInsPlz", "BDelPlz", "BPresup", "BOk", "BCancel", "BAlmacenar"})
        EXPECT_TRUE(form.findChild<QPushButton *>(QLatin1String(name))) << name;
    const QStringList captions{"Montos", "Información Adicional", "Ventajas", "Cancelaciones",
                               "Subitem", "Inf. Catalogada", "Cert. Tip. y Clasificación",
                               "Insumos Comprados en plaza"};
    ASSERT_EQ(form.TInfo->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(form.TInfo->tabText(i), captions[i]);
    // Eight columns with headers; the row's further texts stay hidden.
    int visibles = 0;
    for (int c = 0; c < form.lstCancel->columnCount(); ++c)
        visibles += form.lstCancel->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(visibles, 8);
    EXPECT_EQ(form.LVSItem->headerItem()->text(2), u"Monto FOB");
}

// The amounts tab names each field as the broker knows it from the printed form, the label
// beside the field.
TEST_P(FItemTest, AmountFieldsCarryTheirCaptions)
{
    const FItem &form = FItem::Default();
    const struct
    {
        const char *campo;
        const char16_t *rotulo;
    } casos[] = {
        {"AcMartfob", u"Fob total en divisa"},
        {"AcMartass", u"Monto seguro "},
        {"AcMartfle", u"Monto flete"},
        {"AcMartcoefic", u"Coeficiente"},
        {"AcMartajuinc", u"Ajuste incluir en div."},
        {"AcMartjuded", u"Ajuste deducir en div."},
        {"AcMartunitar", u"Fob unitario "},
        {"AcMartinstmp", u"Ins. import. temp."},
        {"AcMartinscon", u"Ins. import. cons."},
        {"AcMartpreofi", u"Precio oficial "},
        {"AcCartuntdcl", u"Unidad declarada"},
        {"AcQartuntdcl", u"Cantidad declarada"},
        {"AcQartuntest", u"Cant. unidades estadísticas"},
        {"AcQartunde", u"Cant. unidades específicas"},
        {"AcQartkgrnet", u"Total kilo neto "},
    };
    const QList<QLabel *> rotulos = form.TInfo->widget(0)->findChildren<QLabel *>();
    for (const auto &c : casos) {
        auto *campo = form.findChild<Entrel *>(QLatin1String(c.campo));
        ASSERT_TRUE(campo) << c.campo;
        const auto rotulo = std::find_if(rotulos.begin(), rotulos.end(),
                                         [campo](QLabel *l) { return l->buddy() == campo; });
        ASSERT_NE(rotulo, rotulos.end()) << c.campo << " has no label";
        EXPECT_EQ((*rotulo)->text(), QString::fromUtf16(c.rotulo)) << c.campo;
    }
}

// The load: tabs 5 to 7 off, fresh service objects with the operation date and the CUIT, the
// subregime taken from the open declaration.
TEST_P(FItemTest, LoadSetsUpTabsObjectsAndSubregime)
{
    Constantes::gIstaActual.clear();
    FItem &form = FItem::Default();
    EXPECT_FALSE(form.gActivo);
    for (int tab = 0; tab < 8; ++tab)
        EXPECT_EQ(form.TInfo->isTabEnabled(tab), tab < 5) << tab;
    ASSERT_TRUE(form.gAraCall);
    ASSERT_TRUE(form.gCatalogo);
    EXPECT_EQ(form.gCatalogo->Fecha(), db().OperDate());
    EXPECT_EQ(form.gCatalogo->CUIT(), u"20123456786");
    EXPECT_EQ(Constantes::gIstaActual, u"IC04");
}

// The input rules of the set-up, seen by typing into the fields.
TEST_P(FItemTest, FieldsTakeWhatTheirRulesAllow)
{
    FItem &form = FItem::Default();
    // The catalogue tab starts disabled; its field is typed into here all the same.
    form.TInfo->setTabEnabled(FItem::TabInfCatalogada, true);
    form.show();
    const struct
    {
        const char *campo;
        const char *tecleado;
        const char *queda; // the text once the field is left
    } cases[] = {
        {"AcIespnce", "8471300000000000000", "8471300000000000"},   // 16 characters at most
        {"AcCtc", "123456789012345", "12345678901234"},             // 14
        {"AcMartcoefic", "123456789012,1234567", "1.234.567.890,123456"}, // 10 and 6
        {"AcMartunitar", "1,1234567", "1,12345"},                   // 14 and 5
        {"AcQartunde", "2,123456", "2,1234"},                       // 14 and 4
        {"AcQartkgrnet", "3,123456", "3,1234"},
        {"acQartuntApu", "4,1234567", "4,123456"},                  // 14 and 6
        {"AcMartfob", "123456789012345,129", "12.345.678.901.234,12"}, // 14 and 2
        {"AcNartext", "7", "0007"},                                 // zero-filled to 4
        {"AcCarttyp", "NN", "N"},
        {"adcInfCat", "12345", "1234"},
    };
    for (const auto &c : cases) {
        auto *campo = form.findChild<Entrel *>(QLatin1String(c.campo));
        ASSERT_TRUE(campo) << c.campo;
        campo->setTypeUse(Entrel::UseOptional);
        // The form's own value checks are not the point here, only the field's rules.
        QObject::disconnect(campo, &Entrel::CheckValue, nullptr, nullptr);
        campo->SetFocus();
        QTest::keyClicks(campo->lineEdit(), QString::fromLatin1(c.tecleado));
        bool cancel = false;
        campo->NewValidate(cancel);
        EXPECT_FALSE(cancel) << c.campo;
        EXPECT_EQ(campo->text(), QString::fromLatin1(c.queda)) << c.campo;
    }
    EXPECT_EQ(form.AcCtc->fixedLength(), 14);
    EXPECT_TRUE(form.AcCartpayori->validateWithList());
    EXPECT_FALSE(form.adcInfCat->validateWithList());
    EXPECT_EQ(form.AcCartpayori->descControl(), form.lblPayori);
    EXPECT_EQ(form.AcCVen->descControl(), form.txtVenDesc);
}

// Insert mode proposes the next numbers, each from its own column.
TEST_P(FItemTest, InsertProposesTheNextItemNumbers)
{
    const struct
    {
        const char *caso;
        QList<std::pair<QString, int>> items;
        const char *nart;
        const char *nartext;
    } cases[] = {
        {"no items", {}, "0001", "0001"},
        {"columns apart", {{"0007", 2}, {"0003", 5}}, "0008", "0006"},
    };
    for (const auto &c : cases) {
        db().Execute(QStringLiteral("DELETE FROM ART"));
        for (const auto &[nart, nartext] : c.items)
            item(nart, nartext);
        abre(0, [&](FItem &form) {
            EXPECT_EQ(form.windowTitle(), u"Item - Ingresar") << c.caso;
            EXPECT_EQ(form.AcNartext->text(), QLatin1String(c.nartext)) << c.caso;
            EXPECT_EQ(form.gAraCall->Nart, QLatin1String(c.nart)) << c.caso;
            EXPECT_EQ(form.AcNartext->typeUse(), Entrel::UseShown) << c.caso;
            // Marked modified: the invalid state and its description.
            EXPECT_EQ(form.gAraCall->CArtEta, u"X");
            EXPECT_EQ(form.gAraCall->CArtStuDev, u"X");
            EXPECT_EQ(form.LaCartetaDesc->text(), u"No validado");
            EXPECT_FALSE(form.gNoUpdate);
        });
    }
}

// What each mode leaves open: the item number, type and position, and the buttons.
TEST_P(FItemTest, EachModeOpensItsOwnFieldsAndButtons)
{
    item(QStringLiteral("0001"), 1);
    const struct
    {
        qint32 modo;
        const char *caption;
        const char *nartext, *carttyp, *iespnce, *ean, *infcat; // tags after the set-up
        bool ok, descMerca;
    } cases[] = {
        {0, "Item - Ingresar", "-10", "0", "0", "1", "", false, false},
        {1, "Item - Modificar", "0", "0", "-10", "1", "", false, true},
        {2, "Item - Suprimir", "0", "1", "-10", "-10", "-10", true, true},
    };
    for (const auto &c : cases) {
        abre(c.modo, [&](FItem &form) {
            EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.caption));
            EXPECT_EQ(tag(form, "AcNartext"), QLatin1String(c.nartext)) << c.modo;
            EXPECT_EQ(tag(form, "AcCarttyp"), QLatin1String(c.carttyp)) << c.modo;
            EXPECT_EQ(tag(form, "AcIespnce"), QLatin1String(c.iespnce)) << c.modo;
            EXPECT_EQ(tag(form, "adcCodEAN"), QLatin1String(c.ean)) << c.modo;
            EXPECT_EQ(tag(form, "adcInfCat"), QLatin1String(c.infcat)) << c.modo;
            for (const char *cerrado : {"AcMartfob", "AcQartuntdcl", "acIddtApu", "AcSCant",
                                        "adcCodEANSBT", "AcCartpayori", "AcCzcp"})
                EXPECT_EQ(typeUse(form, cerrado), Entrel::UseShown) << c.modo << cerrado;
            // The certificate field keeps what the clearing gave it.
            EXPECT_EQ(typeUse(form, "AcCtc"), Entrel::UseOptional) << c.modo;
            EXPECT_EQ(enabled(form, "BOk"), c.ok) << c.modo;
            EXPECT_EQ(enabled(form, "BDescMerca"), c.descMerca) << c.modo;
            EXPECT_TRUE(enabled(form, "BCancel")) << c.modo;
            for (const char *off : {"BPresup", "BAlmacenar", "BInsSbt", "BInsertar", "BSufijos",
                                    "cmdInsCanc", "cmdDesc"})
                EXPECT_FALSE(enabled(form, off)) << c.modo << off;
            EXPECT_EQ(form.TInfo->currentIndex(), 0);
        });
    }
}

TEST_P(FItemTest, ALoadedItemOpensForChange)
{
    for (const bool conSubitems : {false, true}) {
        FItem &form = FItem::Default();
        form.gModo = 1;
        form.PreparaModif();
        if (conSubitems)
            new QTreeWidgetItem(form.LVSItem, QStringList{QStringLiteral("1,00")});
        form.HabilitaModif();
        EXPECT_EQ(tag(form, "AcQartuntdcl"), conSubitems ? u"0" : u"-10");
        EXPECT_EQ(tag(form, "AcIespnce"), u"1");
        EXPECT_EQ(tag(form, "AcCarttyp"), u"0");
        for (const char *campo : {"AcSCant", "AcCVen", "AcCzcp", "AcMcpl"})
            EXPECT_EQ(tag(form, campo), u"1") << campo;
        for (const char *on : {"BBaja", "BBajaVen", "BBajSbt", "BInsSbt", "BInsertar", "BInsVen"})
            EXPECT_TRUE(enabled(form, on)) << on;
        EXPECT_FALSE(enabled(form, "BSufijos"));
        EXPECT_FALSE(enabled(form, "BSufItem"));
        delete &form;
    }
}

// A mode the menu never sets opens the design caption and runs no set-up.
TEST_P(FItemTest, AnUnknownModeRunsNoSetup)
{
    abre(7, [&](FItem &form) {
        EXPECT_EQ(form.windowTitle(), u"Item");
        EXPECT_TRUE(form.AcNartext->text().isEmpty());
        EXPECT_TRUE(form.AcNartext->tag().isEmpty());
    });
}

// Gross-income data missing on a subregime that needs it: warning 9094 before the form, at
// the first opening of an instance only.
TEST_P(FItemTest, GrossIncomeWarningOnlyAtTheFirstOpening)
{
    db().Execute(QStringLiteral("UPDATE STA SET CSTAINGBT = 'S'"));
    db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (9094, ?)"),
                 {QStringLiteral("Faltan los ingresos brutos")});
    FItem &form = FItem::Default();
    form.gModo = 0;
    bool warnedBeforeForm = false;
    const WhenModal modal([&](QWidget *w) {
        warnedBeforeForm = m_dialogs->messages().size() == 1;
        w->hide(); // closed without unloading: the instance stays set up
        qobject_cast<QDialog *>(w)->done(0);
    });
    form.InitForm();
    EXPECT_TRUE(warnedBeforeForm);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(u"Faltan los ingresos brutos"));
    EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Information);

    // Set up already: nothing is cleared, no set-up runs, no warning.
    form.AcCarttyp->setText(QStringLiteral("N"));
    form.TInfo->setCurrentIndex(3);
    abre(1, [&](FItem &f) {
        EXPECT_EQ(f.AcCarttyp->text(), u"N");
        EXPECT_EQ(f.windowTitle(), u"Item - Ingresar");
        EXPECT_EQ(f.TInfo->currentIndex(), 0);
    });
    EXPECT_EQ(m_dialogs->messages().size(), 1);
}

// "&Cancelar": asks only for a validly budgeted item outside delete mode; No keeps the form,
// Yes or no question unloads it, and the next opening is a fresh form.
TEST_P(FItemTest, CancelAsksOnlyForAValidItem)
{
    const struct
    {
        const char *caso;
        qint32 modo;
        const char *estado;
        std::optional<Answer> respuesta; // none: no question
        bool cierra;
    } cases[] = {
        {"valid, No", 1, "V", Answer::No, false},
        {"valid, Yes", 1, "V", Answer::Yes, true},
        {"not valid", 1, "X", std::nullopt, true},
        {"delete mode", 2, "V", std::nullopt, true},
    };
    for (const auto &c : cases) {
        m_dialogs->clear();
        bool cerrado = false;
        abre(c.modo, [&](FItem &form) {
            form.gAraCall->CArtStuDev = QString::fromLatin1(c.estado);
            form.AcCarttyp->setText(QStringLiteral("Z"));
            if (c.respuesta)
                m_dialogs->answerMessage(*c.respuesta);
            QTest::mouseClick(form.BCancel, Qt::LeftButton);
            cerrado = !form.isVisible();
            if (!cerrado) {
                EXPECT_EQ(form.AcCarttyp->text(), u"Z") << c.caso;
                form.gAraCall->CArtStuDev = QStringLiteral("X");
            }
        });
        EXPECT_EQ(cerrado, c.cierra) << c.caso;
        const auto shown = m_dialogs->messages();
        ASSERT_EQ(shown.size(), c.respuesta ? 1 : 0) << c.caso;
        if (c.respuesta) {
            EXPECT_EQ(shown[0].text, u"El Item es válido ¿Desea salir?");
            EXPECT_EQ(shown[0].title, StringTable::text(100));
            EXPECT_EQ(shown[0].buttons, Dialogs::Buttons::YesNo);
            EXPECT_EQ(shown[0].icon, Dialogs::Icon::Question);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(FItem::Cargada(), nullptr) << c.caso;
        FItem &nuevo = FItem::Default();
        EXPECT_TRUE(nuevo.AcCarttyp->text().isEmpty()) << c.caso;
        EXPECT_FALSE(nuevo.gActivo) << c.caso;
        EXPECT_NE(nuevo.gAraCall.get(), nullptr);
    }
}

// The tab strip taking the focus validates a filled complementary-data code, and only then.
TEST_P(FItemTest, TabStripFocusValidatesAFilledComplementaryCode)
{
    for (const QString &codigo : {QString(), QStringLiteral("ZZ1")}) {
        FItem &form = FItem::Default();
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        int validaciones = 0;
        QObject::connect(form.AcCzcp, &Entrel::Validate, &form, [&](bool &cancel) {
            EXPECT_FALSE(cancel);
            ++validaciones;
        });
        form.AcCzcp->setText(codigo);
        form.BOk->setFocus();
        form.TInfo->tabBar()->setFocus();
        EXPECT_EQ(validaciones, codigo.isEmpty() ? 0 : 1) << codigo.toStdString();
        delete &form;
    }
}

// Escape with typed values asks before they are thrown away: No (the default) keeps the form
// and what was typed, Yes leaves; an untouched form leaves at once.
TEST_P(FItemTest, EscapeAsksBeforeThrowingTypedValuesAway)
{
    const struct
    {
        const char *caso;
        const char *tecleado;
        std::optional<Answer> respuesta; // none: no question
        bool cierra;
    } cases[] = {
        {"untouched", "", std::nullopt, true},
        {"typed, No", "N", Answer::No, false},
        {"typed, Yes", "N", Answer::Yes, true},
    };
    for (const auto &c : cases) {
        m_dialogs->clear();
        bool cerrado = false;
        abre(0, [&](FItem &form) {
            QLineEdit *tipo = form.AcCarttyp->lineEdit();
            tipo->setFocus();
            QTest::keyClicks(tipo, QString::fromLatin1(c.tecleado));
            if (c.respuesta)
                m_dialogs->answerMessage(*c.respuesta);
            QTest::keyClick(tipo, Qt::Key_Escape);
            cerrado = !form.isVisible();
            if (!cerrado) {
                EXPECT_EQ(form.AcCarttyp->text(), QString::fromLatin1(c.tecleado)) << c.caso;
                m_dialogs->answerMessage(Answer::Yes);
            }
        });
        EXPECT_EQ(cerrado, c.cierra) << c.caso;
        const auto shown = m_dialogs->messages();
        ASSERT_GE(shown.size(), c.respuesta ? 1 : 0) << c.caso;
        if (c.respuesta) {
            EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Se perderán los datos ingresados")));
            EXPECT_EQ(shown[0].buttons, Dialogs::Buttons::YesNo);
            EXPECT_EQ(shown[0].defaultAnswer, Answer::No);
        } else {
            EXPECT_TRUE(shown.isEmpty()) << c.caso;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Tab follows the header as it reads: from the item type along its row (the associated item
// only when it applies, then the EAN code) and on to the tariff position that opens the next.
TEST_P(FItemTest, TabFollowsTheHeaderRows)
{
    abre(0, [&](FItem &form) {
        auto siguiente = [](QWidget *desde) {
            QWidget *w = desde->nextInFocusChain();
            while (w && w != desde &&
                   (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible() ||
                    w->focusProxy()))
                w = w->nextInFocusChain();
            return w;
        };
        QWidget *codigo = siguiente(form.AcCarttyp->lineEdit());
        EXPECT_EQ(OrdenTab::nombre(codigo).toStdString(), "adcCodEAN");
        EXPECT_EQ(OrdenTab::nombre(siguiente(codigo)).toStdString(), "AcIespnce");
        BMain::MuestraEstadoCampo(form.AcNartprdfin, QStringLiteral("O"));
        EXPECT_EQ(OrdenTab::nombre(siguiente(form.AcCarttyp->lineEdit())).toStdString(),
                  "AcNartprdfin");
    });
}

} // namespace
