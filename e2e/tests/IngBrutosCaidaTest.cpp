// "Ingresos brutos" accepted and killed between its store, its send and its mark: the program
// started again on the same database shows the data as not sent, and the next accept sends them
// and marks them valid, in agreement with velna-sim.
#include "DeclaracionDelCamino.h"

#include "Entrel.h"
#include "FIngBrutos.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "KilledChild.h"
#include "OficStore.h"
#include "ScriptedDialogs.h"
#include "TecleaCampo.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <iostream>

namespace {

const QString HijoAcepta = QStringLiteral("IngBrutosCaidaHijo.DISABLED_Acepta");

// A button by its access key, as the broker presses it; it clicks once it has shown itself
// pressed.
void alt(FIngBrutos &f, Qt::Key letra)
{
    QTest::keyClick(&f, letra, Qt::AltModifier);
    const QList<QPushButton *> botones = f.findChildren<QPushButton *>();
    for (int i = 0; i < 200 && std::any_of(botones.begin(), botones.end(),
                                           [](QPushButton *b) { return b->isDown(); });
         ++i)
        QTest::qWait(5);
    QCoreApplication::processEvents();
}

class IngBrutosCaidaTest : public DeclaracionDelCamino
{
protected:
    void SetUp() override
    {
        DeclaracionDelCamino::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cabecera());
    }

    // The accept in a child on this database, with this test's installation identifier; the
    // child types the registration with `numero` when the form has nothing stored.
    KilledChild::Run acepta(const QString &muereEn, const QString &numero)
    {
        return KilledChild::run(HijoAcepta, muereEn,
                                {{"ORLEK", tempPath(QStringLiteral("orlek.ini"))},
                                 {"IDDT", Id},
                                 {"HOST", Constantes::gMainHost},
                                 {"NUMERO", numero}});
    }

};
ZEL_DB_TEST_SUITE(IngBrutosCaidaTest);

TEST_P(IngBrutosCaidaTest, AnAcceptKilledAnywhereIsShownNotSentAndTheNextAcceptRepairsIt)
{
    const QString importador = QStringLiteral("30701234568");
    // Each kill types its own inscription number, so that what velna-sim holds tells which
    // accept reached it.
    const struct
    {
        const char *muereEn, *numero;
        bool guardado; // the local rows were written (as not sent)
        bool recibido; // velna-sim has the new data
    } casos[] = {
        {"grossincome.before-commit", "121", false, false},
        {"grossincome.after-commit", "122", true, false},
        {"grossincome.after-send", "123", true, true},
    };
    QList<QStringList> previo;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.muereEn);
        for (const char *tabla : {"CIB", "DIB", "VIB"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        const QString numero = QString::fromLatin1(c.numero);
        const QList<QStringList> nuevo{{Id, "S", "N", numero}};
        const int antes = envios();

        const KilledChild::Run caida = acepta(QString::fromLatin1(c.muereEn), numero);
        ASSERT_TRUE(caida.killed) << caida.output.toStdString();
        EXPECT_EQ(filas("SELECT CCIBEXENTO, CCIBNUMINS, CCIBSTUIB FROM CIB"),
                  c.guardado ? QStringList{"S|" + numero + "|I"} : QStringList{})
            << "not sent";
        EXPECT_EQ(filas("SELECT COUNT(*) FROM DIB"), QStringList{c.guardado ? "1" : "0"})
            << "stored whole or not at all";
        EXPECT_EQ(recibido("CIB"), c.recibido ? nuevo : previo);

        // Started again: the form opened and accepted, typed only when nothing was stored.
        const KilledChild::Run otra = acepta(QString(), numero);
        ASSERT_EQ(otra.exitCode, 0) << otra.output.toStdString();
        EXPECT_FALSE(otra.output.contains(QStringLiteral("MENSAJE=")))
            << otra.output.toStdString();
        EXPECT_EQ(filas("SELECT CCIBEXENTO, CCIBINSCON, CCIBNUMINS, CCIBSTUIB FROM CIB"),
                  QStringList{"S|N|" + numero + "|V"});
        EXPECT_EQ(filas("SELECT CDIBJURIS, QDIBCOEFIC FROM DIB"), QStringList{"901|1"});
        EXPECT_EQ(filas("SELECT CVIBIPR, CVIBJURIS, QVIBCOEFIC FROM VIB"),
                  QStringList{importador + "|901|1"});
        EXPECT_EQ(recibido("CIB"), nuevo) << "both sides agree";
        EXPECT_EQ(envios(), antes + (c.recibido ? 2 : 1));
        previo = nuevo;
    }
}

// The condition changed from "NO INSCRIPTO" to "INSCRIPTO" on a declaration whose items were
// budgeted under the old one, killed between the valid mark and the items' invalidation: the
// data never show as accepted while the items stay valid, and the next accept leaves the items
// to be validated again.
TEST_P(IngBrutosCaidaTest, AChangedConditionKilledAtItsValidMarkLeavesTheItemsToValidateAgain)
{
    items();
    db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V', CARTSTUDEV = 'V'"));
    db().Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBEXENTO, CCIBINSCON, CCIBNUMINS, "
                                "CCIBSTUIB) VALUES (?, 'N', '', '', 'V')"),
                 {Id});
    const QString numero = QStringLiteral("124");

    const KilledChild::Run caida = acepta(QStringLiteral("grossincome.after-mark"), numero);
    ASSERT_TRUE(caida.killed) << caida.output.toStdString();
    EXPECT_EQ(recibido("CIB"), (QList<QStringList>{{Id, "S", "N", numero}})) << "sent";
    EXPECT_EQ(filas("SELECT CCIBEXENTO, CCIBSTUIB FROM CIB"), QStringList{"S|I"})
        << "not marked valid without the items' invalidation";
    EXPECT_EQ(filas("SELECT DISTINCT CARTETA, CARTSTUDEV FROM ART"), QStringList{"V|V"});

    const KilledChild::Run otra = acepta(QString(), numero);
    ASSERT_EQ(otra.exitCode, 0) << otra.output.toStdString();
    EXPECT_EQ(filas("SELECT CCIBEXENTO, CCIBINSCON, CCIBNUMINS, CCIBSTUIB FROM CIB"),
              QStringList{"S|N|" + numero + "|V"});
    EXPECT_EQ(filas("SELECT DISTINCT CARTETA, CARTSTUDEV FROM ART"), QStringList{"I|I"})
        << "budgeted under the old condition";
}

// The child: "Ingresos brutos" of the declaration as Shift+F3 opens it; registered, outside the
// Convenio, all of it in 901, typed when the form has nothing stored; then "&Aceptar".
TEST(IngBrutosCaidaHijo, DISABLED_Acepta)
{
    if (!KilledChild::inChild())
        GTEST_SKIP() << "run by IngBrutosCaidaTest";
    const auto dialogos = ScriptedDialogs::install();
    const std::unique_ptr<CDataBase> db = KilledChild::openParentDatabase();
    ASSERT_TRUE(db);
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("I");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gIddtActual = KilledChild::arg(QStringLiteral("IDDT"));
    Constantes::gIstaActual = QStringLiteral("IC04");
    Constantes::gMainHost = KilledChild::arg(QStringLiteral("HOST"));
    Vorn vorn(KilledChild::arg(QStringLiteral("ORLEK")));
    ZelInfo::setControl(&vorn);
    ZelOfic::setIdRed([] { return QStringLiteral("USR0001"); });
    bool aceptado = false;
    {
        WhenModalOf<FIngBrutos> cuando([&](FIngBrutos &f) {
            QApplication::setActiveWindow(&f);
            auto campo = [&f](const char *n) { return f.findChild<Entrel *>(QLatin1String(n)); };
            if (f.lstBody->topLevelItemCount() == 0) {
                tecleaCampo(campo("AcCcibexento"), QStringLiteral("S"));
                tecleaCampo(campo("AcCcibinscon"), QStringLiteral("N"));
                tecleaCampo(campo("AcCcibnumins"), KilledChild::arg(QStringLiteral("NUMERO")));
                tecleaCampo(campo("AcCdibjuris"), QStringLiteral("901"));
                tecleaCampo(campo("AcQdibcoefic"), QStringLiteral("1"));
                alt(f, Qt::Key_I);
            }
            alt(f, Qt::Key_A);
            aceptado = !f.isVisible();
            if (f.isVisible())
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        FIngBrutos f;
        f.exec();
    }
    for (const Dialogs::MessageBox &m : dialogos->messages())
        std::cout << "MENSAJE=" << m.text.toStdString() << "\n";
    EXPECT_TRUE(aceptado);
    ZelOfic::setIdRed(nullptr);
    ZelInfo::setControl(nullptr);
    Inicio::gDataBase = nullptr;
}

} // namespace
