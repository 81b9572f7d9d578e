/*
 * Runs the post-shipment form against a simulated server, with a database behind it. SetUp fills
 * the shared state the program reads (sign-in globals, registry value, reprint component) and
 * installs two callbacks, one for the chip card and one for the official print, which record what
 * they are handed and answer at once. conPermiso then opens the form from the main window, loads
 * the permit and hands the form to the test's own steps. Afterwards the test reads the recorded
 * calls, the dialogs and the tables through the small query helpers. TearDown undoes the
 * process-wide settings, because they point into the fixture or its windows.
 */
#pragma once
// A signed-in main window beside velna-sim, ready for Ctrl+P on one of its shipment permits,
// with the chip card and the official print answered by the test.
#include "DbTest.h"
#include "FMain.h"
#include "FPostCar.h"
#include "Globals.h"
#include "Identificacion.h"
#include "IngresoPost.h"
#include "InicioOficializacion.h"
#include "MenuStates.h"
#include "Recordset.h"
#include "Registry.h"
#include "Reimpresion.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "SimServer.h"
#include "TextoLegible.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZelInfo.h"

#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>

// Lists of texts shown as texts in failures.
inline void PrintTo(const QStringList &textos, std::ostream *os)
{
    *os << '[' << textos.join(QStringLiteral(" ; ")).toStdString() << ']';
}

class PostEmbarqueSim : public DbTest
{
public:
    static inline const QString Permiso = QStringLiteral("23001EC01000701Z"); // two items
    // The number the form must hold in gIddt once Permiso is loaded; conPermiso compares the two
    // before it runs the test's steps.
    static inline const QString IddtPermiso = QStringLiteral("23001EC01900701@");

    // Fixed answers about the installation. ZelInfo is given the address of the fixture's member,
    // so TearDown has to set the control back to null before the fixture goes.
    class Instalacion : public ZelInfo::Control
    {
    public:
        QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
        QString TipoUsuario() override { return QStringLiteral("D"); }
    };

    // The sign-in values of the declarant at office 001, main host NODOF.
    static void globales()
    {
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        Constantes::gMainHost = QStringLiteral("NODOF");
        Constantes::gAduana = QStringLiteral("001");
        Inicio::gCuit = QStringLiteral("20314567898");
        Inicio::gIdUsuario = QStringLiteral("USUARIO-DE-VEINTE-CAR");
        Inicio::gDescAgente = QStringLiteral("Despachante de Prueba");
    }

    // The main window's connection component signed in on the database, as the sign-in leaves
    // it, and the reprint's retrieval through it.
    static void ingresa(CDataBase &base)
    {
        // The component belongs to the main window's side, so the reprint pointer set at the end
        // here is cleared in TearDown before that window is deleted.
        Vorn &vorn = *FMain::Carga().ZelSp;
        vorn.setConexion(base);
        vorn.setClaveHost(Constantes::gMainHost);
        QString cuit = Inicio::gCuit, usuario = QStringLiteral("USR1"),
                version = QStringLiteral("40.0"), aduana = Constantes::gAduana;
        vorn.Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);
        Reimpresion::setComponente(&vorn);
    }

    // The main window with the connected menus, shown and active.
    static bool principalActiva()
    {
        FMain &w = FMain::Carga();
        MenuStates::Habilita(*w.menuBar(), MenuStates::Estado::Conexion);
        w.show();
        w.activateWindow();
        // Shortcuts such as Ctrl+P reach a window only while it is active, so the result tells
        // whether key presses can work at all; it is false when the wait times out.
        return QTest::qWaitForWindowActive(&w);
    }

    // The permit's number typed into the form and Enter, which loads it.
    static void tecleaPermiso(FPostCar &f)
    {
        f.AcIddtext->SetFocus();
        QLineEdit *edit = f.AcIddtext->lineEdit();
        QTest::keyClicks(edit, Permiso);
        QTest::keyClick(edit, Qt::Key_Return);
        // Several rounds, because handling one queued event may post another; the caller checks
        // gIddt straight afterwards.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // What the earlier steps leave: every item stored and budgeted, the PAC/ROM step accepted.
    static void pasosAnterioresHechos(CDataBase &base, FPostCar &f)
    {
        // Writes the marks straight into the tables without telling the form. The permit must be
        // loaded first, since gIddt selects the rows.
        base.Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V', CARTSTUDEV = 'V' WHERE IDDT = ?"),
                     {f.gIddt});
        base.Execute(QStringLiteral("UPDATE DDT SET CDDTSTUDEV = 'V', CDDTSTUSGG = 'V' "
                                    "WHERE IDDT = ?"),
                     {f.gIddt});
    }

    // A step button pressed with Alt and its caption's letter; the click comes once the
    // button has shown itself pressed.
    static void pulsaAlt(FPostCar &f, QPushButton *boton, Qt::Key letra)
    {
        // For a caption such as "&Items" the mnemonic is Alt+I. A caption with another letter ends
        // the helper here, before any key is sent.
        ASSERT_EQ(QKeySequence::mnemonic(boton->text()), QKeySequence(Qt::AltModifier | letra));
        // The click may close the form and destroy the button, so the wait below follows it
        // through a pointer that turns null by then.
        const QPointer<QPushButton> vivo(boton);
        QTest::keyClick(&f, letra, Qt::AltModifier);
        // Waits in steps of 5 ms, at most 200 of them, so about one second, and stops as soon as
        // the button is released or gone.
        for (int i = 0; i < 200 && vivo && vivo->isDown(); ++i)
            QTest::qWait(5);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

protected:
    // What the official print was asked for. copiaLocal tells whether the permit already had its
    // row in DDT at the moment of printing, which a count made after the test could not show.
    struct Impresion
    {
        qint16 oper = 0;
        QStringList textos; // canal, ramo, morado, idOrig, idProv, fecOfi, org, eta
        bool copiaLocal = false;
    };

    void SetUp() override
    {
        DbTest::SetUp();
        // A skipped or failed base leaves nothing to build on, and an assertion there returns only
        // from its own function.
        if (IsSkipped() || HasFatalFailure())
            return;
        ZelInfo::setControl(&m_instalacion);
        for (const auto &[aptr, nat] : {std::pair{1, "S"}, {2, "N"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) "
                                        "VALUES ('TABON', ?, ?)"),
                         {aptr, QString::fromLatin1(nat)});
        db().setOperDate(QStringLiteral("20/06/2023"));
        globales();
        m_sim.routeServices(db(), Constantes::gMainHost);

        // The folder has to exist before its path goes into the registry value the program looks
        // up.
        m_salida = tempPath(QStringLiteral("ZelOut"));
        ASSERT_TRUE(QDir().mkpath(m_salida));
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), m_salida);

        ingresa(db());
        // The handler installed before is returned and kept, so that TearDown can put it back.
        // Each request is recorded as seven texts: the six arguments as they arrived and a word
        // for the claveFiscal flag.
        m_tarjetaAnterior = Identificacion::instala(
            [this](QString &op, QString &t2, QString &t3, QString &t4, QString &t5, QString &t6,
                   bool &claveFiscal, QWidget *) {
                m_tarjeta.append(QStringList{op, t2, t3, t4, t5, t6} +
                                 QStringList{claveFiscal ? QStringLiteral("clave fiscal")
                                                         : QStringLiteral("sin clave fiscal")});
                // Read at the time of the call, so a test can set it to false beforehand to have
                // the card refuse.
                return m_tarjetaResponde;
            });
        Inicio::instalaImpresionOficial([this](qint16 &oper, QString &canal, QString &ramo,
                                               QString &morado, QString &orig, QString &prov,
                                               QString &fecha, QString &org, QString &eta) {
            // A new print replaces the record of the one before, so only the latest is kept.
            m_impresion.emplace();
            m_impresion->oper = oper;
            m_impresion->textos = {canal, ramo, morado, orig, prov, fecha, org, eta};
            m_impresion->copiaLocal = locales() > 0;
            return true;
        });
        ASSERT_TRUE(principalActiva());
        // Messages shown while preparing are dropped, so that vistos() lists just those of the
        // test.
        m_dialogs->clear();
    }

    void TearDown() override
    {
        // The step handlers are static and would outlast the test, so each of the five is reset.
        // The form goes next, then the callbacks that capture this fixture, then the main window;
        // the database is left to the base class at the very end.
        for (FPostCar::Paso p : {FPostCar::Paso::Items, FPostCar::Paso::PresItems,
                                 FPostCar::Paso::PacRom, FPostCar::Paso::PresGral,
                                 FPostCar::Paso::Oficializar})
            FPostCar::setPaso(p, nullptr);
        FPostCar::Descarga();
        Inicio::instalaImpresionOficial({});
        Identificacion::instala(m_tarjetaAnterior);
        Reimpresion::setComponente(nullptr);
        delete FMain::instance();
        ZelInfo::setControl(nullptr);
        Constantes::gIddtActual.clear();
        DbTest::TearDown();
    }

    // Ctrl+P, the permit's number typed and Enter; then `act` on the loaded form. Escape leaves
    // it when `act` left it open.
    void conPermiso(const std::function<void(FPostCar &)> &act)
    {
        bool abierto = false;
        // Armed before the shortcut is pressed, because the steps have to run while the form is
        // open. abierto shows afterwards whether they were reached, so a form that never opened
        // fails the test.
        WhenModal modal([&](QWidget *w) {
            auto *f = qobject_cast<FPostCar *>(w);
            ASSERT_TRUE(f) << w->objectName().toStdString();
            abierto = true;
            tecleaPermiso(*f);
            ASSERT_EQ(f->gIddt, IddtPermiso) << vistos().join(u'\n').toStdString();
            act(*f);
            // The test's steps may have closed the form already; a key is sent only to one still
            // showing.
            if (f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        pulsaPostEmbarque();
        EXPECT_TRUE(abierto);
    }

    void pasosAnterioresHechos(FPostCar &f) { pasosAnterioresHechos(db(), f); }
    // Reads the first column of the first row, so it suits queries that give a row in every case,
    // such as COUNT(*).
    int cuenta(const QString &sql, const QList<Value> &params = {})
    {
        Recordset rs;
        db().GetRs(sql, params, rs);
        return int(rs.value(0).toInt());
    }
    // Keeps a missing row apart from a null column: the first gives "(sin fila)", the second an
    // empty text.
    QString texto(const QString &sql, const QList<Value> &params = {})
    {
        Recordset rs;
        if (!db().GetRs(sql, params, rs))
            return QStringLiteral("(sin fila)");
        return rs.value(0).isNull() ? QString() : rs.value(0).toText();
    }
    // Counts the DDT rows under the permit's external number: 0 means it has not been stored
    // locally.
    int locales() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDTEXT = ?"), {Permiso}); }
    int pedidos(const char *servicio)
    {
        return m_sim.server().requestCount(QString::fromLatin1(servicio));
    }
    QStringList vistos() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.title + QStringLiteral(": ") + m.text;
        return out;
    }

    SimFixture m_sim;
    Instalacion m_instalacion;
    QString m_salida;
    Identificacion::CallTrj m_tarjetaAnterior;
    // One entry per card request, in the order they came.
    QList<QStringList> m_tarjeta;
    bool m_tarjetaResponde = true;
    // Empty until the official print is called, so a test can also check that nothing was printed.
    std::optional<Impresion> m_impresion;
};
