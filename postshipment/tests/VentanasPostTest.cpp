// The dialogs of the post-shipment forms are fixed dialogs: shown, each keeps the size it opens
// with, so that a window manager offers neither resizing nor maximising it, and none asks for a
// minimise or maximise box.
#include "DbTest.h"
#include "FPostCar.h"
#include "FPostItem.h"
#include "FPostPac.h"
#include "FrmLMan.h"
#include "fPresupPost.h"
#include "frmConGtias.h"
#include "frmDecOfic.h"
#include "frmSubCuenta.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class VentanasPostTest : public DbTest
{
};
ZEL_DB_TEST_SUITE(VentanasPostTest);

TEST_P(VentanasPostTest, TheDialogsKeepTheirSizeAndHaveNoMinimiseOrMaximise)
{
    const struct
    {
        const char *nombre;
        std::function<QDialog *()> abre;
        std::function<void()> cierra;
    } ventanas[] = {
        {"FPostCar", [] { return &FPostCar::Carga(); }, [] { FPostCar::Descarga(); }},
        {"FPostItem", [] { return new FPostItem; }, [] {}},
        {"FPostPac", [] { return new FPostPac(QStringLiteral("23001EC01900799@"), nullptr); },
         [] {}},
        {"fPresupPost", [] { return new fPresupPost; }, [] {}},
        {"FrmLMan", [] { return new FrmLMan; }, [] {}},
        {"frmDecOfic", [] { return &frmDecOfic::Carga(); }, [] { frmDecOfic::Descarga(); }},
        {"frmConGtias", [] { return new frmConGtias; }, [] {}},
        {"frmSubCuenta", [] { return new frmSubCuenta; }, [] {}},
    };
    for (const auto &v : ventanas) {
        SCOPED_TRACE(v.nombre);
        QDialog *d = v.abre();
        const bool propia = QString::fromLatin1(v.nombre) != u"FPostCar" &&
                            QString::fromLatin1(v.nombre) != u"frmDecOfic";
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        // Under a window manager a list may ask for more room once the window is up, and the
        // window grows with it: the size it opens with is the one it settles on.
        QSize abierta;
        for (int i = 0; i < 40 && abierta != d->size(); ++i) {
            abierta = d->size();
            QTest::qWait(50);
        }
        EXPECT_EQ(d->minimumSize(), abierta);
        EXPECT_EQ(d->maximumSize(), abierta);
        d->resize(abierta + QSize(80, 60));
        QCoreApplication::processEvents();
        EXPECT_EQ(d->size(), abierta) << "resized";
        EXPECT_FALSE(d->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        d->hide();
        if (propia)
            delete d;
        v.cierra();
    }
}

} // namespace
