// The drawback benefit and the load notice against velna-sim's officialized declarations,
// driven with the keyboard as the broker uses them.
#include "frmAvCarga.h"
#include "frmIngDbk.h"

#include "CatalogoMensajes.h"
#include "DbTest.h"
#include "Entrel.h"
#include "Globals.h"
#include "PulsaTecla.h"
#include "ScriptedDialogs.h"
#include "SimData.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "WhenModal.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString DeclaranteOfic = QStringLiteral("20314567898");
// velna-sim's: office 001, this declarant, state OFIC (option 2 of ETADDT), with its deposit,
// branch and circuit.
const QString Oficializada = QStringLiteral("24001IC04000101S");
// velna-sim's: office 001, state CANC, with its deposit, branch and circuit.
const QString Cancelada = QStringLiteral("24001IC04000102T");

class OficializadasFormsTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Messages and codes as the download brings them.
        const SimTable err = SimTable::load(QStringLiteral(VELNA_SIM_DATA "/telecarga/ERR.txt"));
        for (int i = 0; i < err.size(); ++i)
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {err.row(i)[QStringLiteral("NUMERO")].toInt(),
                          err.row(i)[QStringLiteral("MENSAJE")]});
        const SimTable ptr = SimTable::load(QStringLiteral(VELNA_SIM_DATA "/telecarga/PTR.txt"));
        for (int i = 0; i < ptr.size(); ++i) {
            const QString tipo = ptr.row(i)[QStringLiteral("CTPT")];
            if (tipo == u"ETADDT" || tipo == u"PROCDDT")
                db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                            "VALUES (?, ?, ?, ?)"),
                             {tipo, ptr.row(i)[QStringLiteral("APTR")].toInt(),
                              ptr.row(i)[QStringLiteral("CPTRNAT")],
                              ptr.row(i)[QStringLiteral("LPTRNAT")]});
        }
        db().setOperDate(
            m_sim.server().data().operationDate().toString(QStringLiteral("dd/MM/yyyy")));
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gMainHost = QStringLiteral("NODOF");
        Inicio::gCuit = DeclaranteOfic;
        Inicio::gDescAgente = QStringLiteral("DESPACHANTE DE PRUEBA");
        m_sim.routeServices(db(), Constantes::gMainHost);
        m_dialogs->clear();
    }

    QStringList cajas() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text + u'|' + m.title;
        return out;
    }

    QStringList datos(const frmIngDbk &f) const
    {
        QStringList out;
        for (QLabel *l : f.lblDatos)
            out << l->text();
        return out;
    }

    // Opens the form, runs `act` on it while it is up, Escape if it stayed open.
    template <typename Form> bool abre(Form &f, const std::function<void()> &act)
    {
        bool cerrado = false;
        {
            WhenModal forma([&](QWidget *) {
                act();
                cerrado = !f.isVisible();
                if (f.isVisible())
                    QTest::keyClick(&f, Qt::Key_Escape);
            });
            if constexpr (std::is_same_v<Form, frmIngDbk>)
                f.InitForm();
            else
                f.exec();
        }
        return cerrado;
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(OficializadasFormsTest);

// The number checked ("VAL") shows the importer and the state; "&Aceptar" inserts the benefit
// and closes the form. A second benefit is refused by the central system with "ERR": its text
// is shown under "Ingreso Ventaja Draw - Back", never "La ventaja fue Insertada".
TEST_P(OficializadasFormsTest, DrawbackBenefitIsInsertedOnceAndTheSecondRefusalShowsTheServersText)
{
    {
        frmIngDbk f;
        EXPECT_TRUE(abre(f, [&] {
            tecleaCampo(f.AdcDec, Oficializada);
            EXPECT_EQ(datos(f), (QStringList{"30701234568", "Importadora Ficticia del Sur S.A.",
                                             "OFIC", "18/03/2024"}))
                << cajas().join(u'\n').toStdString();
            pulsaTecla(&f, Qt::Key_A, f.cmdAceptar);
        })) << "a successful insert closes the form";
        EXPECT_EQ(cajas(), QStringList{QStringLiteral("La ventaja fue Insertada|")});
        EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_ingdbk")),
                  (SimServer::Grid{{Oficializada, "001", DeclaranteOfic, "INS"}}));
    }
    m_dialogs->clear();
    frmIngDbk f;
    EXPECT_FALSE(abre(f, [&] {
        tecleaCampo(f.AdcDec, Oficializada);
        ASSERT_EQ(datos(f).value(2), u"OFIC");
        pulsaTecla(&f, Qt::Key_A, f.cmdAceptar);
        EXPECT_TRUE(f.AdcDec->text().isEmpty()) << "a refused insert empties the field";
        EXPECT_EQ(datos(f), QStringList(4));
        EXPECT_TRUE(f.AdcDec->lineEdit()->hasFocus());
    }));
    EXPECT_EQ(cajas(), QStringList{QStringLiteral("La declaración 24001IC04000101S ya tiene "
                                                  "ingresada la ventaja Draw-Back.|Ingreso "
                                                  "Ventaja Draw - Back")});
}

// The check's refusals: the central system's text of a two-row reply, message 16 for a
// failed status, and for an "ERR" without a text a box that says no reason was given, never
// an empty one; the field keeps the focus and "&Salir" still leaves without a request.
TEST_P(OficializadasFormsTest, DrawbackCheckRefusals)
{
    frmIngDbk f;
    abre(f, [&] {
        // Another declarant's declaration.
        tecleaCampo(f.AdcDec, QStringLiteral("24001EC01000303P"));
        EXPECT_TRUE(f.AdcDec->lineEdit()->hasFocus());
        EXPECT_EQ(datos(f), QStringList(4));
        m_sim.server().injectFailure(QStringLiteral("sd_ingdbk"), SimServer::Failure::NotOk,
                                     QStringLiteral("caído"));
        tecleaCampo(f.AdcDec, Oficializada);
        EXPECT_EQ(datos(f), QStringList(4));
        m_sim.server().injectFailure(QStringLiteral("sd_ingdbk"), SimServer::Failure::Err,
                                     QString());
        tecleaCampo(f.AdcDec, Oficializada);
        EXPECT_EQ(datos(f), QStringList(4));
        EXPECT_TRUE(f.AdcDec->lineEdit()->hasFocus());
        m_sim.server().clearFailures();
        const int pedidos = m_sim.server().requestCount(QStringLiteral("sd_ingdbk"));
        pulsaTecla(&f, Qt::Key_S, f.cmdSalir);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_ingdbk")), pedidos);
    });
    const QStringList vistas = cajas();
    ASSERT_EQ(vistas.size(), 3) << vistas.join(u'\n').toStdString();
    EXPECT_EQ(vistas[0], QStringLiteral("La declaración 24001EC01000303P pertenece a otro "
                                        "despachante.|Ingreso Ventaja Draw - Back"));
    EXPECT_TRUE(vistas[1].startsWith(QStringLiteral("16 - ")));
    EXPECT_TRUE(vistas[1].endsWith(QStringLiteral("|Ingreso Ventaja Draw - Back")));
    EXPECT_EQ(vistas[2], QStringLiteral("El sistema central rechazó el pedido sin decir el "
                                        "motivo.|Ingreso Ventaja Draw - Back"));
}

// The load notice of an officialized declaration: the check shows what the central system holds,
// the notice goes with the place, day and time typed and its identifier is shown.
TEST_P(OficializadasFormsTest, LoadNoticeIsCreatedAndItsIdentifierShown)
{
    const QString hoy = db().OperDate();
    frmAvCarga f;
    EXPECT_EQ(f.LaDespIden->text(), DeclaranteOfic);
    EXPECT_TRUE(abre(f, [&] {
        tecleaCampo(f.adcIddt, Oficializada);
        EXPECT_EQ(f.LaImpoIden->text(), u"30701234568") << cajas().join(u'\n').toStdString();
        EXPECT_EQ(f.LAimpodesc->text(), u"Importadora Ficticia del Sur S.A.");
        EXPECT_EQ(f.LaFoFi->text(), u"18/03/2024");
        EXPECT_EQ(f.LaDepoIden->text(), u"DF012");
        tecleaCampo(f.AdCalle, QStringLiteral("av. inventada"));
        tecleaCampo(f.AdNroPta, QStringLiteral("123"));
        tecleaCampo(f.AdLocalidad, QStringLiteral("ciudad"));
        tecleaCampo(f.AdTelefono, QStringLiteral("4444-5555"));
        tecleaCampo(f.adFecha, hoy);
        tecleaCampo(f.AdHora, QStringLiteral("08:30"));
        pulsaTecla(&f, Qt::Key_O, f.BOk);
    })) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(cajas(), QStringList{QStringLiteral("Se ha generado el Identificador de Aviso De "
                                                  "Carga: 24001IC04000101S01|ZUR")});
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_avc")),
              (SimServer::Grid{{"001", Oficializada, "30701234568", DeclaranteOfic, "DF012", hoy,
                                "08:30", "01", "R", "AV. INVENTADA", "123", "CIUDAD",
                                "4444-5555"}}))
        << "no remarks cell when the remarks are empty";
}

// A cancelled declaration, whose state takes no notice, is refused with 9134 titled "Error"; the
// labels keep what the last declaration that passed showed; a loading day before the operation date
// is refused with 8000, whose text speaks of a date, not of a shipment's expiry; a time that is
// not HH:MM is refused with 8018 before anything is sent.
TEST_P(OficializadasFormsTest, LoadNoticeRefusals)
{
    const QString ayer = QDate::fromString(db().OperDate(), QStringLiteral("dd/MM/yyyy"))
                             .addDays(-1)
                             .toString(QStringLiteral("dd/MM/yyyy"));
    frmAvCarga f;
    abre(f, [&] {
        tecleaCampo(f.adcIddt, Oficializada);
        ASSERT_EQ(f.LaImpoIden->text(), u"30701234568");
        m_dialogs->clear();
        tecleaCampo(f.adcIddt, Cancelada);
        EXPECT_EQ(f.LaImpoIden->text(), u"30701234568");
        EXPECT_TRUE(f.adcIddt->lineEdit()->hasFocus());
        tecleaCampo(f.adFecha, ayer);
        EXPECT_TRUE(f.adFecha->lineEdit()->hasFocus());
        tecleaCampo(f.AdHora, QStringLiteral("8:30"));
        EXPECT_TRUE(f.AdHora->lineEdit()->hasFocus());
    });
    const QStringList vistas = cajas();
    ASSERT_EQ(vistas.size(), 3) << vistas.join(u'\n').toStdString();
    EXPECT_TRUE(vistas[0].startsWith(QStringLiteral("9134 - "))) << vistas.join(u'\n').toStdString();
    EXPECT_TRUE(vistas[0].endsWith(QStringLiteral("|Error")));
    EXPECT_TRUE(vistas[1].startsWith(
        QStringLiteral("8000 - La fecha no puede ser anterior a la fecha de operación.|")))
        << vistas[1].toStdString();
    EXPECT_TRUE(vistas[2].startsWith(QStringLiteral("8018 - ")));
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_avc")), 0);
}

// Each refusal code of the two services gives its own message under the application's title:
// the check's (sd_acar) keeps the number refused, the notice's (sd_avc) keeps the form open with
// "&Ok" on, puts the focus on the date for a bad date, on Cancel otherwise, and the next "&Ok"
// sends a new request. A notice answered without its identifier (cell (1,0) empty, whatever
// else came) is message 8023 alone; only an empty cell counts as missing.
TEST_P(OficializadasFormsTest, LoadNoticeRefusalCodesAndTheirMessages)
{
    const SimServer::Handler verifica = m_sim.server().handler(QStringLiteral("sd_acar"));
    const auto fila2 = [](const char *importador, const char *ramo, const char *circuito) {
        return QStringList{QString::fromLatin1(importador), "18/03/2024", "Importadora", "OFIC",
                           "DF012", "Depósito", QString::fromLatin1(ramo),
                           QString::fromLatin1(circuito)};
    };
    const struct
    {
        SimServer::Grid respuesta;
        int mensaje;
    } chequeos[] = {
        {{{"OK"}, {"NOAVC"}}, 8013},
        {{{"OK"}, {"NOBUR"}}, 9106},
        {{{"OK"}, {""}, fila2("", "01", "R")}, 8014},
        {{{"OK"}, {""}, fila2("30701234568", "", "R")}, 8016},
        {{{"OK"}, {""}, fila2("30701234568", "01", "")}, 8017},
    };
    const struct
    {
        SimServer::Grid respuesta;
        int mensaje;
        bool enFecha;
    } avisos[] = {
        {{{"OK", "NOPRA"}}, 8019, false},      {{{"OK", "NONUMEROSEC"}}, 8020, false},
        {{{"OK", "MALFECHA"}}, 8021, true},    {{{"OK", "NODDT"}}, 8022, false},
        {{{"OK", ""}, {""}}, 8023, false},     {{{"OK"}}, 8023, false},
        {{{"OK", "OTRO"}}, 8023, false},       {{{"ACEPTADO", "nodd"}, {"", "x"}}, 8023, false},
    };
    frmAvCarga f;
    abre(f, [&] {
        for (const auto &c : chequeos) {
            SCOPED_TRACE(c.mensaje);
            m_sim.server().setHandler(QStringLiteral("sd_acar"),
                                      [c](const QString &, const SimServer::Grid &) {
                                          return c.respuesta;
                                      });
            m_dialogs->clear();
            tecleaCampo(f.adcIddt, Oficializada);
            ASSERT_EQ(cajas().size(), 1) << cajas().join(u'\n').toStdString();
            EXPECT_TRUE(cajas()[0].startsWith(QString::number(c.mensaje) + QStringLiteral(" - ")))
                << cajas()[0].toStdString();
            EXPECT_TRUE(cajas()[0].endsWith(u"|ZUR")) << cajas()[0].toStdString();
            EXPECT_FALSE(f.adcIddt->isTextOk());
            EXPECT_TRUE(f.LaImpoIden->text().isEmpty());
        }
        m_sim.server().setHandler(QStringLiteral("sd_acar"), verifica);
        tecleaCampo(f.adcIddt, Oficializada);
        ASSERT_EQ(f.LaImpoIden->text(), u"30701234568") << cajas().join(u'\n').toStdString();
        tecleaCampo(f.AdCalle, QStringLiteral("av. inventada"));
        tecleaCampo(f.AdNroPta, QStringLiteral("123"));
        tecleaCampo(f.AdLocalidad, QStringLiteral("ciudad"));
        tecleaCampo(f.AdTelefono, QStringLiteral("4444-5555"));
        tecleaCampo(f.adFecha, db().OperDate());
        tecleaCampo(f.AdHora, QStringLiteral("08:30"));
        for (const auto &a : avisos) {
            SCOPED_TRACE(a.mensaje);
            m_sim.server().setHandler(QStringLiteral("sd_avc"),
                                      [a](const QString &, const SimServer::Grid &) {
                                          return a.respuesta;
                                      });
            m_dialogs->clear();
            const int pedidos = m_sim.server().requestCount(QStringLiteral("sd_avc"));
            pulsaTecla(&f, Qt::Key_O, f.BOk);
            EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_avc")), pedidos + 1);
            EXPECT_EQ(cajas(), QStringList{Catalogo::ObtieneMensaje(a.mensaje) + QStringLiteral("|ZUR")});
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(f.BOk->isEnabled());
            if (a.enFecha)
                EXPECT_TRUE(f.adFecha->lineEdit()->hasFocus());
            else
                EXPECT_TRUE(f.BCancel->hasFocus());
        }
        // An identifier of blanks is one all the same.
        m_sim.server().setHandler(QStringLiteral("sd_avc"),
                                  [](const QString &, const SimServer::Grid &) {
                                      return SimServer::Grid{{"OK", ""}, {" "}};
                                  });
        m_dialogs->clear();
        pulsaTecla(&f, Qt::Key_O, f.BOk);
        EXPECT_EQ(cajas(), QStringList{QStringLiteral("Se ha generado el Identificador de Aviso "
                                                      "De Carga:  |ZUR")});
        EXPECT_FALSE(f.isVisible());
    });
}

// velna-sim makes the notice and answers "OK" alone (`--lose-answer sd_avc:empty`): the form
// reads it as a notice without its identifier, message 8023 alone with "&Ok" on, and the next
// "&Ok" sends a new request, which velna-sim answers with the next notice.
TEST_P(OficializadasFormsTest, LoadNoticeAnsweredOkAloneCanBeSentAgain)
{
    m_sim.server().injectFailureOnce(QStringLiteral("sd_avc"),
                                     SimServer::Failure::EmptyOkAfterWork);
    frmAvCarga f;
    EXPECT_TRUE(abre(f, [&] {
        tecleaCampo(f.adcIddt, Oficializada);
        ASSERT_EQ(f.LaImpoIden->text(), u"30701234568") << cajas().join(u'\n').toStdString();
        tecleaCampo(f.AdCalle, QStringLiteral("av. inventada"));
        tecleaCampo(f.AdNroPta, QStringLiteral("123"));
        tecleaCampo(f.AdLocalidad, QStringLiteral("ciudad"));
        tecleaCampo(f.AdTelefono, QStringLiteral("4444-5555"));
        tecleaCampo(f.adFecha, db().OperDate());
        tecleaCampo(f.AdHora, QStringLiteral("08:30"));
        pulsaTecla(&f, Qt::Key_O, f.BOk);
        EXPECT_EQ(cajas(), QStringList{QStringLiteral("8023 - No hay declaraciones oficializadas "
                                                      "para los datos de la consulta.|ZUR")});
        ASSERT_TRUE(f.isVisible());
        EXPECT_TRUE(f.BOk->isEnabled());
        EXPECT_TRUE(f.BCancel->hasFocus());
        m_dialogs->clear();
        pulsaTecla(&f, Qt::Key_O, f.BOk);
    })) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_avc")), 2);
    EXPECT_EQ(cajas(), QStringList{QStringLiteral("Se ha generado el Identificador de Aviso De "
                                                  "Carga: 24001IC04000101S02|ZUR")});
}

// Enter on the button that has the focus presses it, as on every window of the broker's desk:
// Tab from the checked number to "&Aceptar" and Enter inserts the benefit; Tab from the time
// past the remarks to "&Ok" and Enter sends the notice; Enter on "&Cancelar" leaves.
TEST_P(OficializadasFormsTest, EnterPressesTheFocusedButton)
{
    const auto enter = [](QPushButton *boton) {
        ASSERT_TRUE(boton->hasFocus()) << boton->objectName().toStdString();
        pulsaEnter(boton);
    };
    {
        frmIngDbk f;
        EXPECT_TRUE(abre(f, [&] {
            tecleaCampo(f.AdcDec, Oficializada);
            enter(f.cmdAceptar);
        })) << cajas().join(u'\n').toStdString();
        EXPECT_EQ(cajas(), QStringList{QStringLiteral("La ventaja fue Insertada|")});
    }
    m_dialogs->clear();
    {
        frmAvCarga f;
        EXPECT_TRUE(abre(f, [&] {
            tecleaCampo(f.adcIddt, Oficializada);
            tecleaCampo(f.AdCalle, QStringLiteral("av. inventada"));
            tecleaCampo(f.AdNroPta, QStringLiteral("123"));
            tecleaCampo(f.AdLocalidad, QStringLiteral("ciudad"));
            tecleaCampo(f.AdTelefono, QStringLiteral("4444-5555"));
            tecleaCampo(f.adFecha, db().OperDate());
            tecleaCampo(f.AdHora, QStringLiteral("08:30"));
            QTest::keyClick(f.AdObvs->lineEdit(), Qt::Key_Tab);
            enter(f.BOk);
        })) << cajas().join(u'\n').toStdString();
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_avc")), 1);
    }
    frmAvCarga f;
    EXPECT_TRUE(abre(f, [&] {
        f.BCancel->setFocus();
        enter(f.BCancel);
    }));
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_acar")), 1)
        << "leaving with Cancelar checks nothing";
}

} // namespace
