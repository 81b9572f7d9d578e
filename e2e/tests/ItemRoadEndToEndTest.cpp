// The item road walked the way a broker walks it from a fresh installation, with the keyboard
// alone on the real windows: a new database, the sign-in with velna-sim's test card and
// its PIN, the reference download, a new declaration from the menu, its header accepted, three
// items typed, budgeted and accepted, one of them changed and another deleted; velna-sim (the
// central system) and the local database must hold the same declaration at each stop. Every
// reference row comes from velna-sim's download: the walk inserts none and switches no check off.
#include "BMainLookups.h"
#include "CaratulaGrabaDatos.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FBultos.h"
#include "FEligeIddt.h"
#include "FCaratula.h"
#include "FItem.h"
#include "FMain.h"
#include "Identificacion.h"
#include "ItemRoadDatos.h"
#include "LeeArchivoPasos.h"
#include "MainMenu.h"
#include "OrdenTab.h"
#include "FrmLMan.h"
#include "OficStore.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "ShellTest.h"
#include "SimFixture.h"
#include "SimServer.h"
#include "StringTable.h"
#include "TecleaCampo.h"
#include "ProgramaEnMarcha.h"
#include "Recorrido.h"
#include "Teclado.h"
#include "WhenModal.h"
#include "frmAvCarga.h"
#include "frmError.h"
#include "frmConBultos.h"
#include "frmConGtias.h"
#include "frmConstitGtias.h"
#include "frmDeposito.h"
#include "FDdtModelo.h"
#include "frmCruceExpo.h"
#include "frmDecOfic.h"
#include "frmIngDbk.h"
#include "frmLAPI.h"
#include "frmDetGar.h"
#include "frmSubCuenta.h"
#include "frmBatch.h"
#include "frmErroresComp.h"
#include "frmImpArchivo.h"
#include "frmLiqMan.h"
#include "frmPresup.h"
#include "frmPresupGral.h"
#include "frmPresupLQA.h"
#include "frmNewImpresion.h"
#include "frmRecupASCII_DDT.h"
#include "frmReimpresion.h"
#include "frmVerErrores.h"

#include <QAction>
#include <QMap>
#include <QCheckBox>
#include <QProcess>
#include <QProgressBar>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

namespace {

// Brings the page of the item form's tabs that holds the control to the front.
void solapa(FItem &f, QWidget *control)
{
    for (int i = 0; i < f.TInfo->count(); ++i)
        if (f.TInfo->widget(i)->isAncestorOf(control)) {
            pasaASolapa(f.TInfo, i);
            return;
        }
    FAIL() << control->objectName().toStdString() << " is on no page";
}

// One item as the broker types it; the lists are typed by the case's own steps.
struct Item
{
    const char *cantidad;     // declared and statistical quantity
    const char *kilos;
    const char *fob;          // empty: the quantities and FOB are the sub-items' sums
    std::function<void(FItem &)> listas;
    QString posicion = ItemRoad::Posicion;
    QString unidad = ItemRoad::Unidad;
    // The lines typed in the manual settlement window that the budget opens; none: no window.
    std::function<void(FrmLMan &)> manual = {};
};

class ItemRoadEndToEndTest : public ProgramaEnMarcha
{
protected:
    void TearDown() override
    {
        delete FItem::Cargada();
        delete FCaratula::instance();
        ProgramaEnMarcha::TearDown();
    }

    QAction *accion(const char *nombre)
    {
        return MainMenu::Accion(*FMain::Carga().menuBar(), QString::fromLatin1(nombre));
    }

    void orden(const char *nombre) { ordenDelMenu(nombre); }

    // The header and the item of an exchange file that other broker software wrote for the
    // road's importer, with the codes of the walk's own header and item; `tablas` (the header's
    // tables) goes between them.
    static QByteArray archivoDelCamino(const QByteArray &tablas = QByteArray())
    {
        return "[DDT]\r\nCDDTBUR=001\r\nISTA=IC04\r\nCDDTAGR=20314567898\r\n"
               "NDDTIMMIOE=30701234568\r\nCDDTDEVFOB=DOL\r\nMDDTFOB=3000\r\n"
               "CDDTDEVFLE=DOL\r\nMDDTFLE=300\r\nCDDTDEVASS=DOL\r\nMDDTASS=30\r\n" +
               tablas + "[ART]\r\nNARTEXT=0001\r\nCARTTYP=N\r\nIESPNCE=" +
               ItemRoad::Posicion.toLatin1() + "\r\nCARTPAYORI=203\r\nCARTUNTDCL=" +
               ItemRoad::Unidad.toLatin1() + "\r\nQARTUNTDCL=20\r\nCARTUNTEST=" +
               ItemRoad::Unidad.toLatin1() +
               "\r\nQARTUNTEST=20\r\nMARTFOB=3000\r\nQARTKGRNET=30\r\nCARTSBITEM=N\r\n";
    }

    // Acciones, Interfaz Despachantes, "&Lectura de archivos": the file written as
    // `nombre`.TXT, chosen in the load form by its name and stored. Returns the box's number.
    QString importa(const QString &nombre = QStringLiteral("IMPORTA"),
                    const QByteArray &contenido = archivoDelCamino())
    {
        const QString carpeta = tempPath(QStringLiteral("Despachos")) + u'/';
        EXPECT_TRUE(QDir().mkpath(carpeta));
        QFile archivo(carpeta + nombre + QStringLiteral(".TXT"));
        EXPECT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
        archivo.close();
        // The load form starts in the folder of the last import.
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("DirInterfaz"), carpeta);
        m_dialogs->clear();
        {
            CuandoAbra<frmRecupASCII_DDT> carga([&nombre](frmRecupASCII_DDT &f) {
                QLineEdit *campo = f.ACCaminoArchCompl->lineEdit();
                QTest::keyClicks(campo, nombre);
                QTest::keyClick(campo, Qt::Key_Return);
            });
            orden("mnuInterLectArchivos");
        }
        EXPECT_FALSE(archivo.exists()) << "stored: the input goes";
        const QList<Dialogs::MessageBox> cajas = m_dialogs->messages();
        const QString cargado = QStringLiteral("El archivo se ha cargado con éxito.\r\n"
                                               "El número provisorio de la declaración es: ");
        if (cajas.size() != 1 || !cajas[0].text.startsWith(cargado)) {
            ADD_FAILURE() << vistos();
            return QString();
        }
        EXPECT_EQ(cajas[0].title, u"Lectura de Archivos");
        return cajas[0].text.mid(cargado.size());
    }

    // F4: the picker lists the declaration among the broker's; Return opens its header in the
    // header form, which `enCabecera` leaves (Escape, or "Aceptar" to open the declaration).
    void modifica(const QString &id, const std::function<void(FCaratula &)> &enCabecera)
    {
        bool vista = false;
        {
            CuandoAbra<FEligeIddt> elige([&](FEligeIddt &p) {
                QAbstractItemModel *lista = p.LVDdt->model();
                const QModelIndexList fila =
                    lista->match(lista->index(0, 0), Qt::DisplayRole, id, 1, Qt::MatchExactly);
                ASSERT_EQ(fila.size(), 1) << "the declaration is listed";
                p.LVDdt->setCurrentIndex(fila.first());
                CuandoAbra<FCaratula> cabecera([&](FCaratula &f) {
                    vista = true;
                    EXPECT_EQ(hijo<QLabel>(&f, "LaIddtextDesc")->text(), id);
                    enCabecera(f);
                });
                QTest::keyClick(p.LVDdt, Qt::Key_Return);
            });
            tecla(Qt::Key_F4);
        }
        EXPECT_TRUE(vista) << "the header of " << id.toStdString();
    }

    // F2: the card asks for its PIN and identifies the declarant, the sign-in form takes the
    // office, the messages of the day are read and closed, and the reference tables come down.
    void ingresa()
    {
        m_dialogs->answerInput(QStringLiteral("1234"));
        {
            CuandoAbra<QDialog> ingreso([](QDialog &f) {
                QLineEdit *oficina = hijo<Entrel>(&f, "AcAduana")->lineEdit();
                oficina->selectAll();
                QTest::keyClicks(oficina, QStringLiteral("001"));
                QTest::keyClick(oficina, Qt::Key_Return);
            });
            tecla(Qt::Key_F2);
        }
        FMain &w = FMain::Carga();
        ASSERT_TRUE(w.FMsgs->isVisibleTo(&w)) << "the messages of the day";
        pulsa(w.BMsgOk);
    }

    // F3: the header typed and accepted. Returns the declaration's identifier.
    QString cabecera()
    {
        QString id;
        CuandoAbra<FCaratula> forma([&](FCaratula &f) {
            const auto campo = [&f](const char *n) { return hijo<Entrel>(&f, n); };
            const auto boton = [&f](const char *n) { return hijo<QPushButton>(&f, n); };
            tecleaCampo(campo("AcIsta"), QStringLiteral("IC04"));
            tecleaCampo(campo("AcNddtimmioe"), QStringLiteral("30701234568"));
            tecleaCampo(campo("AcCddtdevfob"), QStringLiteral("DOL"));
            tecleaCampo(campo("AcMddtfob"), QStringLiteral("3000"));
            tecleaCampo(campo("AcCddtdevfle"), QStringLiteral("DOL"));
            tecleaCampo(campo("AcMddtfle"), QStringLiteral("300"));
            tecleaCampo(campo("AcCddtdevass"), QStringLiteral("DOL"));
            tecleaCampo(campo("AcMddtass"), QStringLiteral("30"));
            tecleaCampo(campo("acPresencia"), QStringLiteral("S"));
            ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            tecleaCampo(campo("AcReferencia"), QStringLiteral("A-1"));
            pulsa(boton("BInsFac"));
            id = hijo<QLabel>(&f, "LaIddtextDesc")->text();
            pulsa(boton("BOk"));
        });
        tecla(Qt::Key_F3);
        return id;
    }

    // F12: the packages window of the open declaration, with the indicators and codes the
    // download brought: a title of velna-sim's manifests typed and checked, the transport data
    // and one package line typed, then accepted.
    void bultos(const QString &id)
    {
        bool aceptado = false;
        CuandoAbra<FBultos> forma([&](FBultos &f) {
            EXPECT_EQ(hijo<QLabel>(&f, "LaIddtextDesc")->text(), id);
            EXPECT_TRUE(hijo<QWidget>(&f, "FraBultos")->isEnabled())
                << "IC04 declares its packages";
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            tecleaCampo(f.AcCddtpfxtit, QStringLiteral("ARBUE"));
            tecleaCampo(f.AcCddtcrpzn1, QStringLiteral("HBL5501"));
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            EXPECT_EQ(f.LaIdsoDesc->text(), QStringLiteral("24001MANI000044X"));
            EXPECT_EQ(hijo<Entrel>(&f, "AcCddtmrqnum")->text(),
                      QStringLiteral("HBL5501 CAJAS 1/20"));
            EXPECT_TRUE(hijo<QPushButton>(&f, "BOk")->isEnabled());
            const auto campo = [&f](const char *n) { return hijo<Entrel>(&f, n); };
            tecleaCampo(campo("AcCddtmdetrn"), QStringLiteral("1"));
            tecleaCampo(campo("AcNddtimmtrn"), QStringLiteral("MSC FICTICIA"));
            tecleaCampo(campo("AcPresenciaDoc"), QStringLiteral("S"));
            tecleaCampo(campo("AcCbulnatemb"), QStringLiteral("CJ"));
            tecleaCampo(campo("AcCbulext"), QStringLiteral("N"));
            tecleaCampo(campo("AcQbulummbrt"), QStringLiteral("125,5"));
            tecleaCampo(campo("AcQbuldeclar"), QStringLiteral("10"));
            pulsa(hijo<QPushButton>(&f, "BInsBul"));
            EXPECT_EQ(f.LVBul->topLevelItemCount(), 1);
            ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            // The agent forgotten: one box, and the broker goes to the agent to type its CUIT.
            pulsa(hijo<QPushButton>(&f, "BOk"));
            ASSERT_EQ(m_dialogs->messages().size(), 1) << vistos();
            EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(u"2003")) << vistos();
            m_dialogs->clear();
            tecleaCampo(campo("AcCddttransp"), QStringLiteral("30701234568"));
            espera();
            EXPECT_EQ(hijo<QLabel>(&f, "LaLageDesc")->text(),
                      QStringLiteral("Transportes del Litoral Ficticio S.A."))
                << "the agent as velna-sim knows it";
            ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            pulsa(hijo<QPushButton>(&f, "BOk"));
            aceptado = f.aceptado();
        });
        tecla(Qt::Key_F12);
        EXPECT_TRUE(aceptado) << vistos();
    }

    // The "Bultos" tab of the package query: the line's unit of measure named from the units
    // the sign-in brought down (table UMM), as velna-sim's lines give its code.
    static void unidadDeLosBultos(frmConBultos &f)
    {
        pasaASolapa(hijo<QTabWidget>(&f, "tabManif"), 1);
        EXPECT_EQ(hijo<QLabel>(&f, "lblUMed")->text(), QStringLiteral("Kilogramo neto"));
    }

    // Consultas, Bultos: a title with transfers looked up at velna-sim.
    void consultaBultos()
    {
        CuandoAbra<frmConBultos> forma([&](frmConBultos &f) {
            tecleaCampo(hijo<Entrel>(&f, "adcPref"), QStringLiteral("BLTRS"));
            tecleaCampo(hijo<Entrel>(&f, "adcNro"), QStringLiteral("44001"));
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta de Bultos - 24001MANI000044X"));
            EXPECT_EQ(hijo<QTreeWidget>(&f, "lstTras")->topLevelItemCount(), 2);
            unidadDeLosBultos(f);
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        orden("MnuConsBul");
        espera();
    }

    // Consultas, Garantías: the declarant's guarantees at velna-sim, one seen in detail; then
    // Consultas, Subcuenta: the deposits of the road's importer since the start of 2024.
    void consultaGarantiasYSubcuenta()
    {
        CuandoAbra<frmConGtias> garantias([&](frmConGtias &f) {
            tecleaCampo(hijo<Entrel>(&f, "adcDisp"), QStringLiteral("S"));
            pulsa(hijo<QPushButton>(&f, "cmdCons"));
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            auto *lista = hijo<QTreeWidget>(&f, "lstDec");
            ASSERT_EQ(hijo<QLabel>(&f, "lblNumero")->text(), u"7");
            const auto fila = lista->findItems(QStringLiteral("24001G000001"), Qt::MatchExactly);
            ASSERT_EQ(fila.size(), 1);
            QString disponible;
            CuandoAbra<frmDetGar> detalle([&](frmDetGar &d) {
                disponible = d.lblTotD->text();
                QTest::keyClick(&d, Qt::Key_Escape);
            });
            tomaFila(lista, fila[0]);
            EXPECT_EQ(disponible, u"4.000,00");
            EXPECT_EQ(f.gpCGAR_IGAR, u"24001G000001");
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        orden("MnuGarantias");
        espera();
        CuandoAbra<frmSubCuenta> subcuenta([&](frmSubCuenta &f) {
            tecleaCampo(hijo<Entrel>(&f, "adcImport"), QStringLiteral("30701234568"));
            tecleaCampo(hijo<Entrel>(&f, "adcDde"), QStringLiteral("01/01/2024"));
            pulsa(hijo<QPushButton>(&f, "cmdCons"));
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            EXPECT_EQ(hijo<QTreeWidget>(&f, "lstResp")->topLevelItemCount(), 4);
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        orden("MnuSubcuenta");
        espera();
    }

    // Recaudación, Constitución garantías en efectivo: a cash guarantee of the road's importer
    // constituted with two of its dollar deposits, numbered by velna-sim; then changed without
    // opening its deposits, which go back with the identifiers velna-sim gave them.
    void garantiaEnEfectivo()
    {
        CuandoAbra<frmConstitGtias> alta([&](frmConstitGtias &f) {
            tecleaCampo(f.adcImpExp, QStringLiteral("30701234568"));
            tecleaCampo(f.adcClase, QStringLiteral("I"));
            tecleaCampo(f.adcMotivo, QStringLiteral("03"));
            tecleaCampo(f.adcMoneda, QStringLiteral("DOL"));
            tecleaCampo(f.adcImporte, QStringLiteral("1000"));
            ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            CuandoAbra<frmDeposito> depositos([&](frmDeposito &d) {
                for (const auto &[anio, medio, numero] :
                     {std::tuple{"23", "02", "000012352"}, std::tuple{"24", "01", "000012345"}}) {
                    tecleaCampo(d.adcYear, QString::fromLatin1(anio));
                    tecleaCampo(d.adcMedio, QString::fromLatin1(medio));
                    tecleaCampo(d.adcNro, QString::fromLatin1(numero));
                    pulsaAcceso(d.cmdInsert, Qt::Key_I);
                }
                EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
                EXPECT_EQ(d.lblNumero->text(), u"1.000,00");
                pulsaAcceso(d.cmdAcept, Qt::Key_A);
            });
            pulsaAcceso(f.cmdDep, Qt::Key_D);
            pulsaAcceso(f.cmdOk, Qt::Key_A);
        });
        accion("mnuIngresar")->trigger();
        espera();
        const auto cajas = m_dialogs->messages();
        ASSERT_EQ(cajas.size(), 1) << vistos();
        ASSERT_TRUE(cajas[0].text.startsWith(u"Garantía ID: ")) << vistos();
        const QString numero = cajas[0].text.mid(13, 12);
        EXPECT_TRUE(cajas[0].text.endsWith(u"\r\nIngresada"));
        m_dialogs->clear();

        CuandoAbra<frmConstitGtias> cambio([&](frmConstitGtias &f) {
            tecleaCampo(f.adcID, numero);
            EXPECT_EQ(f.adcImporte->text(), u"1.000,00");
            tecleaCampo(f.adcImporte, QStringLiteral("1000"));
            pulsaAcceso(f.cmdOk, Qt::Key_A);
        });
        accion("mnuModificar")->trigger();
        espera();
        EXPECT_EQ(m_dialogs->messages().size(), 1) << vistos();
        const SimServer::Grid pedido = m_sim->server().lastRequest(QStringLiteral("sd_cge"));
        ASSERT_EQ(pedido.size(), 6);
        EXPECT_EQ(pedido[0].value(17), numero);
        EXPECT_EQ(pedido[2].value(0), u"23000DOL02000012352");
        EXPECT_EQ(pedido[3].value(0), u"24000DOL01000012345");
        m_dialogs->clear();
    }

    // Consultas, Cruce de Exportación: the crossing of an export declaration velna-sim
    // holds, every tab filled, then started over.
    void consultaCruce()
    {
        CuandoAbra<frmCruceExpo> forma([&](frmCruceExpo &f) {
            tecleaCampo(f.EcDeclaracion, QStringLiteral("24001EC01000301N"));
            pulsaAcceso(f.SCMostrarDatos, Qt::Key_M);
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            EXPECT_TRUE(f.STDeclaracion->isVisible());
            for (int tab = 0; tab < f.STDeclaracion->count(); ++tab)
                EXPECT_TRUE(f.STDeclaracion->isTabEnabled(tab)) << "tab " << tab;
            EXPECT_EQ(hijo<QLabel>(&f, "LaMontosRein")->text(), u"1.234,50");
            EXPECT_EQ(f.GContenedores->topLevelItemCount(), 2);
            pulsaAcceso(f.SCReiniciar, Qt::Key_R);
            EXPECT_FALSE(f.STDeclaracion->isVisible());
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        orden("mnuConsCruceExp");
        espera();
    }

    // Destinación, Modelos, "&Guardar declaración modelo" (Ctrl+H): the open declaration kept as
    // a model under a name the broker types.
    void guardaModelo(const QString &nombre)
    {
        CuandoAbra<FrmIngMod> forma([&](FrmIngMod &f) {
            tecleaCampo(f.adcName, nombre);
            pulsaAcceso(f.cmdOK, Qt::Key_O);
        });
        FMain &w = FMain::Carga();
        w.activateWindow();
        QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier);
        espera();
    }

    // "&Presupuesto", and the budget window accepted as it comes.
    void presupuesta(FItem &f, const std::function<void(FrmLMan &)> &manual = {})
    {
        bool visto = false;
        {
            std::optional<CuandoAbra<FrmLMan>> liquidacion;
            if (manual)
                liquidacion.emplace([&](FrmLMan &l) {
                    manual(l);
                    pulsa(l.cmdOK);
                });
            CuandoAbra<frmPresup> ventana([&](frmPresup &p) {
                visto = true;
                EXPECT_GT(p.lstHead->topLevelItemCount(), 0) << "the concepts to pay";
                pulsa(p.cmdOk);
            });
            pulsa(f.BPresup);
        }
        ASSERT_TRUE(visto) << vistos();
    }

    // F7: a new item typed, its lists filled, budgeted and accepted.
    void itemNuevo(const Item &item)
    {
        CuandoAbra<FItem> forma([&](FItem &f) {
            tecleaCampo(f.AcCarttyp, QStringLiteral("N"));
            tecleaCampo(f.AcIespnce, item.posicion);
            tecleaCampo(f.AcCartpayori, QStringLiteral("203"));
            tecleaCampo(f.AcCartuntdcl, item.unidad);
            if (item.listas)
                item.listas(f);
            solapa(f, f.AcQartuntdcl);
            if (*item.fob) {
                tecleaCampo(f.AcQartuntdcl, QString::fromLatin1(item.cantidad));
                tecleaCampo(f.AcQartuntest, QString::fromLatin1(item.cantidad));
                tecleaCampo(f.AcMartfob, QString::fromLatin1(item.fob));
            } else {
                // The sub-items give the item its quantities and FOB, shown, not typed.
                EXPECT_EQ(f.AcQartuntdcl->typeUse(), Entrel::UseShown);
                EXPECT_EQ(f.AcQartuntdcl->value().toDecimal(),
                          Decimal(QString::fromLatin1(item.cantidad).toInt()));
                EXPECT_EQ(f.AcMartfob->typeUse(), Entrel::UseShown);
            }
            tecleaCampo(f.AcQartkgrnet, QString::fromLatin1(item.kilos));
            ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            presupuesta(f, item.manual);
            ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            pulsa(f.BOk);
        });
        tecla(Qt::Key_F7);
    }

    // F7: a new item typed and stored with "&Almacenar", without a budget: it stays invalid
    // and unsent, for the total validation.
    void itemAlmacenado(const Item &item)
    {
        CuandoAbra<FItem> forma([&](FItem &f) {
            tecleaCampo(f.AcCarttyp, QStringLiteral("N"));
            tecleaCampo(f.AcIespnce, item.posicion);
            tecleaCampo(f.AcCartpayori, QStringLiteral("203"));
            tecleaCampo(f.AcCartuntdcl, item.unidad);
            // From the origin, the last field open above the pages, Tab goes on into the first
            // amount of the page shown: the FOB typed next is the FOB.
            solapa(f, f.AcMartfob);
            tecleaCampo(f.AcCartpayori, QStringLiteral("203"));
            ASSERT_TRUE(f.AcMartfob->isAncestorOf(QApplication::focusWidget()))
                << "Tab from the origin lands on " << OrdenTab::nombre(QApplication::focusWidget()).toStdString();
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(item.fob));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            espera();
            tecleaCampo(f.AcQartuntdcl, QString::fromLatin1(item.cantidad));
            tecleaCampo(f.AcQartuntest, QString::fromLatin1(item.cantidad));
            tecleaCampo(f.AcQartkgrnet, QString::fromLatin1(item.kilos));
            EXPECT_EQ(f.AcMartfob->value().toDecimal(),
                      Decimal(QString::fromLatin1(item.fob).toInt()));
            ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            pulsa(f.BAlmacenar);
        });
        tecla(Qt::Key_F7);
    }

    // F11: "&Validar Items" in the total validation window, the documents stage answered by
    // `documentos` when the run ends on it, and the run's error list read and closed with
    // "&Aceptar". Returns the list's rows, "item|operation|description".
    QStringList validacionTotal(const std::function<void(frmBatch &)> &documentos = {})
    {
        QStringList filas;
        CuandoAbra<frmErroresComp> errores([&](frmErroresComp &l) {
            for (int i = 0; i < l.lstErr->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *fila = l.lstErr->topLevelItem(i);
                filas << fila->text(0) + u'|' + fila->text(1) + u'|' + fila->text(2);
            }
            pulsa(l.cmdOk);
        });
        CuandoAbra<frmBatch> ventana([&](frmBatch &b) {
            pulsa(b.cmdValidar);
            if (documentos) {
                ASSERT_TRUE(b.isVisible() && b.fraDocs->isVisible()) << "no documents stage";
                documentos(b);
            }
        });
        tecla(Qt::Key_F11);
        return filas;
    }

    // The FOB of an item as the central system received it (cell 29 of its ART row).
    static QString fobEnviado(OficStore &store, const QString &id, const char *nart)
    {
        const auto filas = store.filas(id, QStringLiteral("ART"), QString::fromLatin1(nart));
        return filas.size() == 1 ? filas[0].value(29)
                                 : QStringLiteral("(%1 filas)").arg(filas.size());
    }

    // The budget rows per item: "nart|count".
    QStringList liquidados(const QString &id)
    {
        return filasDe(db(), QStringLiteral("SELECT NART, COUNT(*) FROM LQA WHERE ILIQ = ? "
                                            "GROUP BY NART ORDER BY NART"),
                       {id});
    }

    // The stored print files and the reverse side, which the menu offers only off line: Shift+F2
    // disconnects (closing the declaration). "A&uxiliar", "&Otros", "I&mpresión", "&Desde
    // Archivo": the declaration's stored sheet 1 picked with the keyboard and printed again on
    // the "PDF" printer, page for page; then deleted, which takes its continuation sheets and
    // the register rows of both. "De Re&versos" prints the copies asked for of the reverse
    // side, a page each. F2 signs in again.
    void impresionesGuardadas(const QString &id, const QString &salida)
    {
        const QString cl = QStringLiteral("CL") + id + QStringLiteral(".imp");
        const QString sl = QStringLiteral("SL") + id + QStringLiteral(".imp");
        const int hojasGuardadas = paginasPdf(salida + cl).size();
        ASSERT_GT(hojasGuardadas, 0);
        ASSERT_TRUE(QFile::exists(salida + sl));
        ASSERT_FALSE(accion("mnuDesdeArchivo")->isEnabled()) << "signed in";
        {
            FMain &w = FMain::Carga();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            QTest::keyClick(&w, Qt::Key_F2, Qt::ShiftModifier);
            espera();
        }
        ASSERT_TRUE(Constantes::gIddtActual.isEmpty());
        ASSERT_TRUE(accion("mnuDesdeArchivo")->isEnabled());

        m_dialogs->clear();
        const QString impreso = tempPath(QStringLiteral("desde_archivo.pdf"));
        m_dialogs->answerMessage(Dialogs::Answer::Yes);
        m_dialogs->answerFile(impreso);
        m_dialogs->answerMessage(Dialogs::Answer::Yes);
        bool cerrada = false;
        {
            CuandoAbra<frmImpArchivo> ventana([&](frmImpArchivo &f) {
                QStringList nombres;
                for (int i = 0; i < f.lstArchivos->topLevelItemCount(); ++i)
                    nombres << f.lstArchivos->topLevelItem(i)->text(frmImpArchivo::ColNombre);
                nombres.sort();
                ASSERT_EQ(nombres, (QStringList{cl, sl}));
                ASSERT_TRUE(f.lstArchivos->hasFocus());
                // The cursor walks to the line; Space picks it (the first line is current
                // from the start, yet not picked).
                QTest::keyClick(f.lstArchivos, Qt::Key_Home);
                for (int i = 0; i < nombres.size() && f.lstArchivos->currentItem() &&
                                f.lstArchivos->currentItem()->text(frmImpArchivo::ColNombre) != cl;
                     ++i)
                    QTest::keyClick(f.lstArchivos, Qt::Key_Down);
                QTest::keyClick(f.lstArchivos, Qt::Key_Space);
                const QList<QTreeWidgetItem *> elegidas = f.lstArchivos->selectedItems();
                ASSERT_EQ(elegidas.size(), 1);
                ASSERT_EQ(elegidas.first()->text(frmImpArchivo::ColNombre), cl);

                pulsaAcceso(f.cmdImprimir, Qt::Key_I);
                ASSERT_EQ(mensajes(),
                          QStringList{QStringLiteral("Impresion desde Archivo: Esta Ud. seguro "
                                                     "que desea imprimir el archivo '%1'?")
                                          .arg(cl)});
                EXPECT_EQ(paginasPdf(impreso).size(), hojasGuardadas);
                EXPECT_TRUE(QFile::exists(salida + cl)) << "printing keeps the file";

                m_dialogs->clear();
                pulsaAcceso(f.cmdBorrar, Qt::Key_B);
                EXPECT_EQ(mensajes(),
                          QStringList{QStringLiteral("ZUR: Se borrarán todos los archivos del "
                                                     "despacho.\r\n¿Desea confirmar la "
                                                     "operación?")});
                EXPECT_EQ(f.lstArchivos->topLevelItemCount(), 0);

                pulsaAcceso(f.cmdSalir, Qt::Key_S);
                cerrada = !f.isVisible();
            });
            orden("mnuDesdeArchivo");
        }
        EXPECT_TRUE(cerrada);
        EXPECT_FALSE(QFile::exists(salida + cl));
        EXPECT_FALSE(QFile::exists(salida + sl));
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM IMP_FILE WHERE IDDT = ?"),
                          {id}),
                  QStringList{QStringLiteral("0")});

        m_dialogs->clear();
        const QString reversos = tempPath(QStringLiteral("reversos.pdf"));
        m_dialogs->answerInput(QStringLiteral("2"));
        m_dialogs->answerFile(reversos);
        ASSERT_TRUE(accion("mnuDeReversos")->isEnabled());
        orden("mnuDeReversos");
        espera();
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
        const QStringList hojas = paginasPdf(reversos);
        ASSERT_EQ(hojas.size(), 2);
        for (const QString &hoja : hojas)
            EXPECT_TRUE(hoja.contains(QStringLiteral("VERIFICACION")));

        m_dialogs->clear();
        ingresa();
        ASSERT_TRUE(accion("MnuIng")->isEnabled()) << "signed in again: " << vistos();
        EXPECT_FALSE(accion("mnuDesdeArchivo")->isEnabled());
    }

    // Ctrl+G again: the general budget accepted. The header's documents are answered present
    // with their references, the peso balance is paid from the importer's deposit
    // 24/PES/01/000012346 and what is left to guarantee from its guarantees of each motive; "&Ok"
    // sends it. Then Ctrl+O registers the declaration: the official forms go to the "PDF"
    // printer (the first layout's file is `pdf`) and the print window is left with "&Salir".
    // Returns the official number.
    QString oficializa(const QString &id, const QString &pdf)
    {
        m_dialogs->clear();
        bool aceptado = false;
        {
            CuandoAbra<frmPresupGral> presupuesto([&](frmPresupGral &b) {
                EXPECT_EQ(b.LaIddtextDesc->text(), id);
                {
                    CuandoAbra<frmPresupLQA> documentos([&](frmPresupLQA &d) {
                        // A row taken out for editing goes back at the end of the list.
                        const int cuantos = d.lstDVD->topLevelItemCount();
                        ASSERT_GT(cuantos, 0);
                        for (int i = 0; i < cuantos; ++i) {
                            QTreeWidgetItem *fila = d.lstDVD->topLevelItem(0);
                            const QString codigo = fila->text(4);
                            tomaFila(d.lstDVD, fila);
                            ASSERT_EQ(d.lblDvdDoc->text(), codigo);
                            tecleaCampo(d.adcPresen, Constantes::gSi);
                            tecleaCampo(d.adcRef, QStringLiteral("R-%1").arg(i + 1));
                            pulsa(d.cmdInsert);
                        }
                        ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
                        pulsa(d.cmdOk);
                    });
                    pulsa(b.BPresCar);
                }
                ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
                const auto sinMiles = [](const QLabel *l) { return l->text().remove(u'.'); };
                const auto solapaGral = [&b](int s) {
                    pasaASolapa(b.TPGral, s);
                };

                solapaGral(frmPresupGral::SolapaSubCta);
                tecleaCampo(b.adcYear, QStringLiteral("24"));
                tecleaCampo(b.AcSubCta, QStringLiteral("PES"));
                tecleaCampo(b.adcMedio, QStringLiteral("01"));
                tecleaCampo(b.adcNro, QStringLiteral("000012346"));
                tecleaCampo(b.adcImporte, sinMiles(b.LaSaldoPes));
                pulsa(b.BInsSubCta);
                ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
                EXPECT_EQ(b.LaSaldoPes->text(), u"0,00");
                EXPECT_EQ(b.LaTotSubCta->text(), u"0,00");

                solapaGral(frmPresupGral::SolapaGarantia);
                // One guarantee per motive, each for what the settlement's lines of that motive
                // guarantee, in dollars: the value in doubt of the items priced below their
                // reference, the suspensive regime's duty and the additional VAT. The VAT (03)
                // is 10% of the freight of the chapter 45 items 0002, 0003 and 0008 (FOB 1000,
                // 600 and 50, freight a tenth of it: 10 + 6 + 0,50) and 10% of what the items
                // pay, 208,13, among it their 5% on the customs value (FOB, a tenth of freight
                // and a hundredth of insurance: 55,50 + 33,30 + 2,78): 16,50 + 20,81.
                EXPECT_EQ(b.LaTotGar->text(), u"652,25");
                const struct
                {
                    const char *garantia, *motivo, *monto;
                } lineas[] = {{"24001G000002", "01", "579,42"},
                              {"24001G000010", "02", "35,52"},
                              {"24001G000009", "03", "37,31"}};
                for (const auto &l : lineas) {
                    tecleaCampo(b.AcCLGPGAR, QString::fromLatin1(l.garantia));
                    tecleaCampo(b.AcCLGPMGA, QString::fromLatin1(l.motivo));
                    tecleaCampo(b.AcMLGPIMPGAR, QString::fromLatin1(l.monto));
                    pulsa(b.BInsGar);
                    ASSERT_TRUE(m_dialogs->messages().isEmpty()) << l.garantia << vistos();
                }
                EXPECT_EQ(b.LaTotGar->text(), u"0,00");

                pulsaAcceso(b.BOk, Qt::Key_O);
                aceptado = b.gOk;
            });
            FMain &w = FMain::Carga();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
            espera();
        }
        if (!aceptado) {
            ADD_FAILURE() << "the general budget was not accepted: " << vistos();
            return QString();
        }
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"),
                          {id}),
                  QStringList{QStringLiteral("V")});

        m_dialogs->clear();
        EXPECT_TRUE(accion("MnuOfic")->isEnabled());
        // The declaration ready to be registered: kept as a model first.
        EXPECT_TRUE(accion("MnuGuardaDecMod")->isEnabled());
        guardaModelo(QStringLiteral("IMPORTACION BASE"));
        EXPECT_EQ(m_dialogs->messages().value(0).text, u"Declaración Modelo Generada") << vistos();
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDTEXT, ISTA FROM DDT_MOD")),
                  QStringList{QStringLiteral("IMPORTACION BASE|IC04")});
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM ART_MOD")),
                  filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"), {id}));
        m_dialogs->clear();
        m_dialogs->answerFile(pdf);
        m_dialogs->answerFile(tempPath(QStringLiteral("oficial_complementarias.pdf")));
        QString enImpresion;
        {
            CuandoAbra<frmNewImpresion> dialogo([&](frmNewImpresion &d) {
                enImpresion = hijo<QLabel>(&d, "lblDeclaracion")->text();
                pulsaAcceso(hijo<QPushButton>(&d, "cmdImprimir"), Qt::Key_I);
                ASSERT_TRUE(d.isVisible()) << "the print window waits for \"&Salir\"";
                pulsaAcceso(hijo<QPushButton>(&d, "cmdCancelar"), Qt::Key_S);
            });
            FMain &w = FMain::Carga();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
            espera();
        }
        // The number is told, then the print asks whether to print the selectivity channel;
        // the print window shows the declaration under its official number.
        const QString registrada = QStringLiteral("Estado: Declaración Oficializada: ");
        const QStringList vistas = mensajes();
        if (vistas.size() != 2 || !vistas.first().startsWith(registrada)) {
            ADD_FAILURE() << vistos();
            return QString();
        }
        EXPECT_TRUE(vistas[1].startsWith(u"Impresión con Canal de Selectividad")) << vistos();
        const QString numero = vistas.first().mid(registrada.size());
        EXPECT_EQ(enImpresion, numero);
        return numero;
    }

    // Destinación, "&Aviso de Carga" for the declaration just registered: its number typed (the
    // central system answers its importer), where, on which day and at what time it is loaded,
    // and "&Ok". velna-sim makes the notice, but the connection closes before its answer comes:
    // the box says that nobody knows whether the central system did it and names the query to
    // look at; "&Ok" stays off, so that this window asks for no second notice, and "&Cancelar"
    // leaves. The notice was asked for once. Returns the loading day typed.
    QString avisoDeCargaSinRespuesta(const QString &numero)
    {
        m_dialogs->clear();
        SimServer &sim = m_sim->server();
        const QString servicio = QStringLiteral("sd_avc");
        const int pedidos = sim.requestCount(servicio);
        const QString dia = db().OperDate();
        bool visto = false;
        {
            CuandoAbra<frmAvCarga> aviso([&](frmAvCarga &f) {
                visto = true;
                tecleaCampo(f.adcIddt, numero);
                ASSERT_EQ(f.LaImpoIden->text(), QStringLiteral("30701234568")) << vistos();
                tecleaCampo(f.AdCalle, QStringLiteral("Av. Costanera"));
                tecleaCampo(f.AdNroPta, QStringLiteral("1450"));
                tecleaCampo(f.AdLocalidad, QStringLiteral("Dock Sud"));
                tecleaCampo(f.AdTelefono, QStringLiteral("4201-7788"));
                tecleaCampo(f.adFecha, dia);
                tecleaCampo(f.AdHora, QStringLiteral("08:30"));
                ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
                sim.injectFailure(servicio, SimServer::Failure::DropAfterWork);
                pulsaAcceso(f.BOk, Qt::Key_O);
                sim.clearFailures();
                ASSERT_TRUE(f.isVisible()) << vistos();
                EXPECT_FALSE(f.BOk->isEnabled()) << "no second notice from this window";
                EXPECT_TRUE(f.BCancel->hasFocus());
                // The broker tries "&Ok" again: nothing goes.
                QTest::keyClick(teclado(), Qt::Key_O, Qt::AltModifier);
                espera();
                pulsaAcceso(f.BCancel, Qt::Key_C);
            });
            orden("mnuAvisoCarga");
        }
        EXPECT_TRUE(visto);
        EXPECT_EQ(sim.requestCount(servicio), pedidos + 1) << "asked for once";
        const QStringList cajas = mensajes();
        EXPECT_EQ(cajas.size(), 1) << vistos();
        for (const char *parte :
             {"cerró la conexión", "No se sabe si el sistema central hizo lo pedido",
              "Consultas, Declaraciones Oficializadas"})
            EXPECT_TRUE(cajas.value(0).contains(QString::fromUtf8(parte)))
                << parte << " in: " << vistos();
        m_dialogs->clear();
        return dia;
    }

    // Consultas, "&Declaraciones Oficializadas": the query of the operation date, as the form
    // opens, lists the declaration just registered with its importer; Return on it shows its
    // data, among them its load notice, the first it has, for `diaAviso`; "&Salir" leaves.
    void consultaOficializadas(const QString &numero, const QString &diaAviso)
    {
        m_dialogs->clear();
        CuandoAbra<frmDecOfic> forma([&](frmDecOfic &f) {
            pulsaAcceso(f.cmdCons, Qt::Key_C);
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            const auto filas = f.lstDec->findItems(numero, Qt::MatchExactly);
            ASSERT_EQ(filas.size(), 1) << "listed: " << f.lblNumero->text().toStdString();
            EXPECT_FALSE(filas.first()->text(1).trimmed().isEmpty()) << "its importer";
            ASSERT_NO_FATAL_FAILURE(tomaFila(f.lstDec, filas.first()));
            const QList<Dialogs::MessageBox> datos = m_dialogs->messages();
            ASSERT_EQ(datos.size(), 1) << vistos();
            EXPECT_EQ(datos.first().title, QStringLiteral("Datos de la declaración elegida"));
            QStringList lineas;
            for (const QString &l : datos.first().text.split(QStringLiteral("\r\n")))
                lineas << l.simplified();
            EXPECT_TRUE(lineas.contains(QStringLiteral("Despacho : ") + numero)) << vistos();
            EXPECT_TRUE(lineas.contains(QStringLiteral("Fecha AVC : ") + diaAviso)) << vistos();
            EXPECT_TRUE(lineas.contains(QStringLiteral("Identificador AVC : ") + numero +
                                        QStringLiteral("01")))
                << "one notice: " << vistos();
            if (f.isVisible())
                pulsaAcceso(f.cmdExit, Qt::Key_S);
        });
        orden("MnuDecOfic");
        espera();
        m_dialogs->clear();
    }

    // Ctrl+R, the number typed and Enter, the sheets printed to `pdf` (the complementary sheets
    // beside it) and the dialog left: no box on the way. The number the print dialog names.
    QString reimprimePorMenu(const QString &numero, const QString &pdf)
    {
        m_dialogs->answerFile(pdf);
        m_dialogs->answerFile(QString(pdf).replace(QStringLiteral(".pdf"),
                                                   QStringLiteral("_complementarias.pdf")));
        QString enImpresion;
        {
            CuandoAbra<frmReimpresion> reimpresion([&](frmReimpresion &f) {
                CuandoAbra<frmNewImpresion> dialogo([&](frmNewImpresion &d) {
                    enImpresion = hijo<QLabel>(&d, "lblDeclaracion")->text();
                    pulsaAcceso(hijo<QPushButton>(&d, "cmdImprimir"), Qt::Key_I);
                    pulsaAcceso(hijo<QPushButton>(&d, "cmdCancelar"), Qt::Key_S);
                });
                f.adcID->SetFocus();
                QTest::keyClicks(f.adcID->lineEdit(), numero);
                QTest::keyClick(f.adcID->lineEdit(), Qt::Key_Return);
                espera();
            });
            FMain &w = FMain::Carga();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
            espera();
        }
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
        return enImpresion;
    }

    // "&Reimpresión" (Ctrl+R): the official number typed and Enter. The declaration comes
    // back from velna-sim (its items under their own numbers, the deleted first one a gap), its
    // forms go again to the "PDF" printer page for page as the official print, now marked as a
    // reprint, and the downloaded copy goes.
    void reimprime(const QString &numero, const QString &oficial)
    {
        m_dialogs->clear();
        const QStringList antes = filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM DDT"));
        const QString pdf = tempPath(QStringLiteral("reimpresion.pdf"));
        const QString enImpresion = reimprimePorMenu(numero, pdf);
        EXPECT_EQ(enImpresion, numero);
        const QStringList hojas = paginasPdf(pdf);
        ASSERT_FALSE(hojas.isEmpty());
        EXPECT_EQ(hojas.size(), paginasPdf(oficial).size());
        EXPECT_TRUE(hojas.first().contains(QStringLiteral("REIMPRESIÓN")));
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM DDT")), antes)
            << "the downloaded copy goes";
        EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    }

    // "&Reimpresión" (Ctrl+R) of a declaration the central system held before the road (velna-sim
    // ships it whole): its print names its importer and its items' positions and duties, and the
    // downloaded copy goes.
    void reimprimeTenida()
    {
        const QString numero = QStringLiteral("24001IC04000101S");
        m_dialogs->clear();
        const QStringList antes = filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM DDT"));
        const QString pdf = tempPath(QStringLiteral("reimpresion_tenida.pdf"));
        reimprimePorMenu(numero, pdf);
        const QString hojas = paginasPdf(pdf).join(u'\n');
        for (const char *texto : {"Importadora Ficticia del Sur S.A.", "8471.30.12.000B",
                                  "3901.10.00.000C", "15.230,75", "Derecho de importación"})
            EXPECT_TRUE(hojas.contains(QString::fromUtf8(texto))) << texto;
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM DDT")), antes)
            << "the downloaded copy goes";
    }

    // Recaudación, "&Pagar/Garantizar una liquidación pendiente" on the declaration just
    // registered, whose budget was paid and guaranteed in full: velna-sim knows it and has
    // nothing pending for it, so the number is refused with that reason (not as unknown), and
    // the window is left with "&Cancelar"; nothing is stored.
    void sinLiquidacionPendiente(const QString &numero)
    {
        m_dialogs->clear();
        ASSERT_TRUE(accion("MnuPagGar")->isEnabled());
        bool vista = false;
        {
            CuandoAbra<frmLiqMan> elige([&](frmLiqMan &f) {
                vista = true;
                tecleaCampo(f.adcIddt, numero);
                EXPECT_EQ(f.lstLiq->count(), 0);
                pulsaAcceso(f.cmdCancel, Qt::Key_C);
            });
            orden("MnuPagGar");
        }
        EXPECT_TRUE(vista);
        EXPECT_EQ(mensajes(),
                  QStringList{QStringLiteral("Liquidación Manual: 7030 - La declaración no tiene "
                                             "liquidaciones pendientes en esta aduana.")});
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM LIQ UNION ALL "
                                               "SELECT COUNT(*) FROM LIT")),
                  (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
        m_dialogs->clear();
    }

    // "Ingr&eso Ventaja Draw - Back": the officialized declaration typed, Tab checks it with the
    // central system (its state shown), Alt+A records the benefit and closes the form.
    void ventajaDrawBack(const QString &numero)
    {
        m_dialogs->clear();
        ASSERT_TRUE(accion("mnuIngDbk")->isEnabled());
        QString estado;
        {
            CuandoAbra<frmIngDbk> forma([&](frmIngDbk &f) {
                tecleaCampo(f.AdcDec, numero);
                estado = f.lblDatos[2]->text();
                pulsaAcceso(f.cmdAceptar, Qt::Key_A);
                espera();
            });
            accion("mnuIngDbk")->trigger();
        }
        EXPECT_EQ(estado, u"OFIC") << vistos();
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral(": La ventaja fue Insertada")});
        EXPECT_TRUE(OficStore::of(m_sim->server()).recibidos(numero).contains(u"sd_ingdbk"));
    }

    // "&Conversión de licencias": the export regime EC01 and the officialized declaration typed,
    // Alt+A downloads and converts it: a new declaration under preparation under the next
    // provisional number, its items remembering their origin, to be validated again; nothing
    // of the download stays.
    void conviertePorLicencia(const QString &numero)
    {
        m_dialogs->clear();
        ASSERT_TRUE(accion("mnuConvLAPI2")->isEnabled());
        const QStringList antes = filasDe(db(), QStringLiteral("SELECT IDDT FROM DDT"));
        {
            CuandoAbra<frmLAPI2> forma([&](frmLAPI2 &f) {
                tecleaCampo(f.adcLAPI_Ista, QStringLiteral("EC01"));
                tecleaCampo(f.adcLAPI_Dec, numero);
                pulsaAcceso(f.cmdAcept, Qt::Key_A);
                espera();
            });
            accion("mnuConvLAPI2")->trigger();
        }
        const QStringList despues = filasDe(db(), QStringLiteral("SELECT IDDT FROM DDT WHERE ISTA = "
                                                                 "'EC01' AND CDDTETA IS NULL"));
        ASSERT_EQ(despues.size(), 1) << vistos();
        const QString nuevo = despues.first();
        EXPECT_FALSE(antes.contains(nuevo));
        EXPECT_TRUE(nuevo.startsWith(db().OperDate().mid(8, 2) + QStringLiteral("001EC01")));
        EXPECT_EQ(mensajes(),
                  QStringList{QStringLiteral("ZUR: Se ha generado la declaración  : ") + nuevo});
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT DISTINCT IDDTAPU, CARTETA FROM ART WHERE "
                                               "IDDT = ?"),
                          {nuevo}),
                  QStringList{numero + QStringLiteral("|I")});
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDTEXT = ?"),
                          {numero}),
                  QStringList{QStringLiteral("0")});
    }

};
ZEL_DB_TEST_SUITE(ItemRoadEndToEndTest);

// Two sub-items of the same position at different unit prices.
void subitems(FItem &f)
{
    solapa(f, f.AcSCant);
    for (const auto &[cantidad, fob] : {std::pair{"4", "400"}, std::pair{"6", "900"}}) {
        tecleaCampo(f.AcSCant, QString::fromLatin1(cantidad));
        tecleaCampo(f.acFob, QString::fromLatin1(fob));
        tecleaCampo(f.adcQsbtUntEst, QString::fromLatin1(cantidad));
        pulsa(f.BInsSbt);
    }
}

// The whole declared quantity (20) cancels 20 of the 500 units left of the temporary import.
void cancelaciones(FItem &f)
{
    solapa(f, f.acIddtApu);
    tecleaCampo(f.acIddtApu, ItemRoad::cancelada());
    tecleaCampo(f.acNartApu, QStringLiteral("1"));
    tecleaCampo(f.acNSbtAPu, QStringLiteral("1"));
    tecleaCampo(f.acQartuntApu, QStringLiteral("20"));
    tecleaCampo(f.adcCertif, QStringLiteral("50"));
    pulsa(f.cmdInsCanc);
}

void ventajas(FItem &f)
{
    solapa(f, f.AcCVen);
    tecleaCampo(f.AcCVen, ItemRoad::Ventaja);
    pulsa(f.BInsVen);
}

TEST_P(ItemRoadEndToEndTest, BrokerStoresBudgetsSendsChangesAndDeletesItems)
{
    ingresa();
    ASSERT_TRUE(accion("MnuIng")->isEnabled()) << "signed in: " << vistos();
    ASSERT_FALSE(m_dialogs->shown().isEmpty());
    EXPECT_EQ(m_dialogs->shown().first().kind, ScriptedDialogs::Shown::Kind::Input)
        << "the card asks for its PIN first";
    EXPECT_EQ(Inicio::gCuit, u"20314567898") << "the declarant of the card";
    // The reference tables came down from velna-sim: none was there before the sign-in.
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM INI WHERE tabini IN "
                                           "('PTR', 'ERR', 'NOX', 'STR', 'KSCA')")),
              QStringList{QStringLiteral("5")});
    m_dialogs->clear();

    // Interfaz Despachantes, "&Generación de archivos": the broker asks for the interface files
    // of what gets officialized.
    QAction *generacion = accion("mnuInterGenArchivos");
    ASSERT_TRUE(generacion->isEnabled());
    ASSERT_FALSE(generacion->isChecked());
    orden("mnuInterGenArchivos");
    ASSERT_TRUE(generacion->isChecked());

    // Before any declaration is open: the crossing of an export declaration.
    ASSERT_TRUE(accion("mnuConsCruceExp")->isEnabled());
    consultaCruce();
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    m_dialogs->clear();

    const QString id = cabecera();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_EQ(Constantes::gIddtActual, id) << vistos();
    ASSERT_TRUE(accion("MnuIngItem")->isEnabled());
    m_dialogs->clear();

    bultos(id);
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NBULLIG, CBULNATEMB, QBULDECLAR FROM BUL")),
              QStringList{QStringLiteral("1|CJ|10.00")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDDTSTUBUL FROM DDT")),
              QStringList{QStringLiteral("V")})
        << "velna-sim accepted the packages";
    EXPECT_EQ(OficStore::of(m_sim->server()).filas(id, QStringLiteral("BUL"),
                                                   QStringLiteral("0000")).size(),
              1);
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDSO = ?"),
                      {QStringLiteral("24001MANI000044X")}),
              QStringList{QStringLiteral("1")})
        << "the checked title is stored with the packages";
    ASSERT_TRUE(accion("MnuConsBul")->isEnabled());
    consultaBultos();
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    ASSERT_TRUE(accion("MnuGarantias")->isEnabled());
    ASSERT_TRUE(accion("MnuSubcuenta")->isEnabled());
    consultaGarantiasYSubcuenta();
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    ASSERT_TRUE(accion("mnuIngresar")->isEnabled());
    garantiaEnEfectivo();
    EXPECT_FALSE(accion("mnuIntPrev")->isEnabled()) << "no menu state enables it";

    itemNuevo({"10", "15", "", subitems});
    ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    itemNuevo({"20", "30", "1000", cancelaciones});
    ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    itemNuevo({"5", "8", "700", ventajas});
    ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    EXPECT_EQ(FItem::Cargada(), nullptr) << "each accept closes the form";

    // The central system holds the header (with its invoice) and the three items with their
    // budgets, and nothing else.
    OficStore &store = OficStore::of(m_sim->server());
    EXPECT_TRUE(store.tieneCabecera(id));
    EXPECT_EQ(store.bloques(id).join(u' '),
              QStringLiteral("ART/0001 ART/0002 ART/0003 BUL/0000 DCN/0002 DDT/0000 DVD/0000 "
                             "DVD/0001 DVD/0002 DVD/0003 LQA/0001 LQA/0002 LQA/0003 SBT/0001 "
                             "SRG/0003"));
    EXPECT_EQ(store.filas(id, QStringLiteral("SBT"), QStringLiteral("0001")).size(), 2);
    EXPECT_EQ(fobEnviado(store, id, "0003"), u"700.00");

    // And so does the local database: every item valid, with its lists and budget rows.
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDT, CDDTSTUSGG FROM DDT")),
              QStringList{id + QStringLiteral("|V")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NART, CARTETA, CARTSTUDEV, MARTFOB FROM ART "
                                           "WHERE IDDT = ? ORDER BY NART"),
                      {id}),
              (QStringList{QStringLiteral("0001|V|V|1300.00"), QStringLiteral("0002|V|V|1000.00"),
                           QStringLiteral("0003|V|V|700.00")}));
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NART, ISBT, MSBTFOB FROM SBT WHERE IDDT = ? "
                                           "ORDER BY ISBT"),
                      {id}),
              (QStringList{QStringLiteral("0001|0001|900.00"),
                           QStringLiteral("0001|0002|400.00")}));
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NDCNART, IDCNAPU, QDCNAPU FROM DCN WHERE IDCN = ?"),
                      {id}),
              QStringList{QStringLiteral("0002|") + ItemRoad::cancelada() + QStringLiteral("|20.00")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NART, CSRG FROM SRG WHERE ISRG = ?"), {id}),
              QStringList{QStringLiteral("0003|") + ItemRoad::Ventaja});
    EXPECT_EQ(liquidados(id), (QStringList{QStringLiteral("0001|2"), QStringLiteral("0002|2"),
                                           QStringLiteral("0003|2")}));

    // F8: the second item only looked at, every field of every page passed over with Tab: it
    // stays valid, and "Ac&eptar" closes it without storing or sending anything.
    m_dialogs->clear();
    {
        const int envios = m_sim->server().requestCount(QStringLiteral("so_art_c"));
        CuandoAbra<FItem> forma([&](FItem &f) {
            tecleaCampo(f.AcNartext, QStringLiteral("2"));
            ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            const QString estado = f.LaCartetaDesc->text();
            Recorrido::porCampos(f.TInfo);
            EXPECT_EQ(f.LaCartetaDesc->text(), estado) << "the item looked at is no longer valid";
            ASSERT_TRUE(f.BOk->isEnabled());
            pulsaAcceso(f.BOk, Qt::Key_E);
        });
        tecla(Qt::Key_F8);
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_art_c")), envios);
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CARTETA, CARTSTUDEV FROM ART WHERE IDDT = ? "
                                               "AND NART = '0002'"),
                          {id}),
                  QStringList{QStringLiteral("V|V")});
    }

    // F8: the third item reopened from its number, its FOB lowered (the items may not add up
    // to more than the header's 3000), budgeted and accepted.
    m_dialogs->clear();
    {
        CuandoAbra<FItem> forma([&](FItem &f) {
            tecleaCampo(f.AcNartext, QStringLiteral("3"));
            ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            EXPECT_EQ(f.LVVen->topLevelItemCount(), 1) << "the stored advantage";
            solapa(f, f.AcMartfob);
            // Raised first past what the header's FOB leaves: the message says so.
            tecleaCampo(f.AcMartfob, QStringLiteral("1100"));
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral(
                                      "Sistema Informático VELNA - Error: 2131 - La suma del "
                                      "FOB de los ítems supera el FOB de la declaración.")});
            m_dialogs->clear();
            tecleaCampo(f.AcMartfob, QStringLiteral("600"));
            presupuesta(f);
            ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            pulsa(f.BOk);
        });
        tecla(Qt::Key_F8);
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    EXPECT_EQ(fobEnviado(store, id, "0003"), u"600.00");
    EXPECT_EQ(store.bloques(id).filter(QStringLiteral("ART/")).size(), 3);
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CARTSTUDEV, MARTFOB FROM ART WHERE IDDT = ? "
                                           "AND NART = '0003'"),
                      {id}),
              QStringList{QStringLiteral("V|600.00")});

    // F9: the first item (with its sub-items) deleted, confirmed with Yes.
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    {
        CuandoAbra<FItem> forma([&](FItem &f) {
            tecleaCampo(f.AcNartext, QStringLiteral("1"));
            pulsa(f.BOk);
        });
        tecla(Qt::Key_F9);
    }
    ASSERT_EQ(mensajes().size(), 1) << vistos();
    EXPECT_TRUE(mensajes().first().contains(u"Se eliminará el item seleccionado")) << vistos();
    EXPECT_EQ(store.bloques(id).join(u' '),
              QStringLiteral("ART/0002 ART/0003 BUL/0000 DCN/0002 DDT/0000 DVD/0000 DVD/0002 "
                             "DVD/0003 LQA/0002 LQA/0003 SRG/0003"));
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NART FROM ART WHERE IDDT = ? ORDER BY NART"),
                      {id}),
              (QStringList{QStringLiteral("0002"), QStringLiteral("0003")}));
    EXPECT_TRUE(filasDe(db(), QStringLiteral("SELECT * FROM SBT WHERE IDDT = ?"), {id}).isEmpty());
    EXPECT_EQ(liquidados(id), (QStringList{QStringLiteral("0002|2"), QStringLiteral("0003|2")}));

    // F7 twice more: an item of a position with models, whose budget merges the runs of
    // models 1 and 2, and one whose budget asks for a manual settlement (its duty line typed
    // without amount, settled by velna-sim at the rate of the concept); both stored and sent.
    m_dialogs->clear();
    itemNuevo({"3", "9", "500", {}, QStringLiteral("8504.40.10.000T")});
    ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    itemNuevo({"40", "40", "400", {}, QStringLiteral("2008.19.00.000M"), QStringLiteral("01"),
               [](FrmLMan &l) {
                   tecleaCampo(l.AdcConcepto, QStringLiteral("040"));
                   tecleaCampo(l.adcCoefic, QStringLiteral("6"));
                   tecleaCampo(l.adcOblig, QStringLiteral("P"));
                   pulsa(l.cmdInsert);
               }});
    ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NART, CARTETA, MARTFOB FROM ART WHERE IDDT = ? "
                                           "AND NART > '0003' ORDER BY NART"),
                      {id}),
              (QStringList{QStringLiteral("0004|V|500.00"), QStringLiteral("0005|V|400.00")}));
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CMOD, CMOT FROM MAPL WHERE IDDT = ? ORDER BY CMOD"),
                      {id}),
              (QStringList{QStringLiteral("1|02"), QStringLiteral("2|01")}));
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CLQATAX, CLQATYP, MLQA FROM LQA WHERE ILIQ = ? "
                                           "AND NART = '0005' ORDER BY CLQATAX"),
                      {id}),
              QStringList{QStringLiteral("040|P|26.64")});
    EXPECT_TRUE(store.bloques(id).contains(QStringLiteral("ART/0004")));
    EXPECT_TRUE(store.bloques(id).contains(QStringLiteral("LQA/0005")));

    // Three items stored unbudgeted with "&Almacenar", then F11 validates them: the one of the
    // position with models is budgeted, stored and sent; the one that needs a manual settlement
    // is refused by the budget; the one whose budget asks for a document to present is stored
    // and waits for the documents stage, where its certificate is answered absent, as the
    // tariff says, and accepted: stored as its DVD row and sent. The list names the one that is
    // left.
    m_dialogs->clear();
    itemAlmacenado({"3", "9", "300", {}, QStringLiteral("8504.40.10.000T")});
    itemAlmacenado(
        {"10", "10", "100", {}, QStringLiteral("2008.19.00.000M"), QStringLiteral("01")});
    itemAlmacenado({"1", "2", "50", {}});
    ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    EXPECT_EQ(filasDe(db(),
                      QStringLiteral("SELECT NART, CARTETA FROM ART WHERE IDDT = ? "
                                     "AND NART > '0005' ORDER BY NART"),
                      {id}),
              (QStringList{QStringLiteral("0006|I"), QStringLiteral("0007|I"),
                           QStringLiteral("0008|I")}));
    EXPECT_FALSE(store.bloques(id).contains(QStringLiteral("ART/0006")));
    const auto certificado = [&](frmBatch &b) {
        EXPECT_TRUE(b.fraDocs->title().startsWith(u"Documentos - Item: 0008 - Estado: "))
            << b.fraDocs->title().toStdString();
        ASSERT_EQ(b.lstBody->topLevelItemCount(), 1);
        QTreeWidgetItem *fila = b.lstBody->topLevelItem(0);
        EXPECT_EQ(fila->data(0, Qt::UserRole).toString(), u"CI2");
        tomaFila(b.lstBody, fila);
        EXPECT_EQ(b.lblTXTDoc->text(), u"CI2");
        tecleaCampo(b.adcPresen, Constantes::gNo);
        pulsa(b.cmdInsert);
        pulsa(b.cmdOK);
    };
    EXPECT_EQ(validacionTotal(certificado),
              QStringList{QStringLiteral("0007|Liquidación Manual [LMan]|El ítem requiere una "
                                         "liquidación manual que no se hizo: queda sin "
                                         "presupuestar.")});
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    EXPECT_EQ(filasDe(db(),
                      QStringLiteral("SELECT NART, CARTETA, CARTSTUDEV FROM ART WHERE IDDT = ? "
                                     "AND NART > '0005' ORDER BY NART"),
                      {id}),
              (QStringList{QStringLiteral("0006|V|V"), QStringLiteral("0007|I|I"),
                           QStringLiteral("0008|V|V")}));
    EXPECT_TRUE(store.bloques(id).contains(QStringLiteral("ART/0006")));
    EXPECT_TRUE(store.bloques(id).contains(QStringLiteral("LQA/0006")));
    EXPECT_FALSE(store.bloques(id).contains(QStringLiteral("ART/0007")));
    EXPECT_TRUE(store.bloques(id).contains(QStringLiteral("ART/0008")));
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDVDDOC, CDVDPRSDOC FROM DVD WHERE IDVD = ? "
                                           "AND NART = '0008'"),
                      {id}),
              QStringList{QStringLiteral("CI2|N")});
    EXPECT_EQ(store.filas(id, QStringLiteral("DVD"), QStringLiteral("0008")).size(), 1);
    EXPECT_EQ(filasDe(db(),
                      QStringLiteral("SELECT CMOD FROM MAPL WHERE IDDT = ? AND NART = '0006' "
                                     "ORDER BY CMOD"),
                      {id}),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(liquidados(id).filter(QStringLiteral("0007")), QStringList{});
    EXPECT_EQ(liquidados(id).filter(QStringLiteral("0008|")).size(), 1);
    EXPECT_TRUE(accion("MnuValItem")->isEnabled());
    // The two items of the position with models, budgeted by F7 and by F11: model 2 valued
    // them at their statistical FOB, yet their customs value in the FOB currency (the dollar)
    // is their own, as their value in dollars, which the item sheets print side by side.
    EXPECT_EQ(filasDe(db(),
                      QStringLiteral("SELECT NART, MARTBASDIV, MARTBASIMP FROM ART WHERE IDDT = ? "
                                     "AND NART IN ('0004', '0006') ORDER BY NART"),
                      {id}),
              (QStringList{QStringLiteral("0004|555.00|555.00"),
                           QStringLiteral("0006|333.00|333.00")}));

    // Ctrl+G: the general budget waits for the PAC/origin step of the declaration; it says so
    // and leaves the menus as they were.
    m_dialogs->clear();
    ASSERT_TRUE(accion("MnuPresupGen")->isEnabled());
    {
        FMain &w = FMain::Carga();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
        espera();
    }
    EXPECT_EQ(mensajes(),
              QStringList{QStringLiteral("Zel Velna: Debe ingresar datos de Certificacion Pac / "
                                         "Origen ")});
    EXPECT_TRUE(accion("MnuValItem")->isEnabled());
    EXPECT_TRUE(filasDe(db(), QStringLiteral("SELECT ILIQ FROM LIQ WHERE ILIQEXT = ?"), {id})
                    .isEmpty());

    // Certificación Pac / Origen: refused while item 0007 waits for its manual settlement; F8
    // budgets it with its duty line typed (and its FOB raised so that the items add up to the
    // header's), and the step then finds no mark that asks for
    // certificates and lets the general budget start. Ctrl+G opens it on the declaration's settlement, which
    // "&Almacenar" stores without paying.
    m_dialogs->clear();
    ASSERT_TRUE(accion("MnuCerPACORI")->isEnabled());
    orden("MnuCerPACORI");
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral(
                              "Zel Velna: Debe validar todos los items antes de ingresar a "
                              "Certificación Pac / Origen.")});
    EXPECT_EQ(Constantes::gPacOri, u"N");
    m_dialogs->clear();
    {
        CuandoAbra<FItem> forma([&](FItem &f) {
            tecleaCampo(f.AcNartext, QStringLiteral("7"));
            // Its FOB raised by the 50 the items lack against the header's 3000.
            solapa(f, f.AcMartfob);
            tecleaCampo(f.AcMartfob, QStringLiteral("150"));
            presupuesta(f, [](FrmLMan &l) {
                tecleaCampo(l.AdcConcepto, QStringLiteral("040"));
                tecleaCampo(l.adcCoefic, QStringLiteral("6"));
                tecleaCampo(l.adcOblig, QStringLiteral("P"));
                pulsa(l.cmdInsert);
            });
            ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            pulsa(f.BOk);
        });
        tecla(Qt::Key_F8);
    }
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CARTETA FROM ART WHERE IDDT = ? "
                                           "AND NART = '0007'"),
                      {id}),
              QStringList{QStringLiteral("V")});
    m_dialogs->clear();
    orden("MnuCerPACORI");
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral(
                              "Zel Velna: No corresponde acceder a la opción Certificación PAC / "
                              "ORIGEN")});
    EXPECT_EQ(Constantes::gPacOri, u"S");
    m_dialogs->clear();
    QStringList conceptos;
    {
        CuandoAbra<frmPresupGral> presupuesto([&](frmPresupGral &b) {
            EXPECT_EQ(b.gModo, 0);
            EXPECT_EQ(b.LaIddtextDesc->text(), id);
            for (int i = 0; i < b.LvLiqGen->topLevelItemCount(); ++i)
                conceptos << b.LvLiqGen->topLevelItem(i)->text(0);
            ASSERT_TRUE(b.BAlacenar->isEnabled());
            pulsa(b.BAlacenar);
        });
        FMain &w = FMain::Carga();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
        espera();
    }
    EXPECT_FALSE(conceptos.isEmpty()) << vistos();
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    // The declaration's marks: velna-sim marks each item of 8504.40.10.000T with its net kilos
    // (KGNET) and its declared quantity (QMAX), which reach it with the item; the general budget
    // sends the declaration's calculation their sum and their largest, as velna-sim's
    // transformations of the marks (MDES, PTR TIPOMARCA) name them.
    {
        Decimal kilos, mayor;
        QStringList deItems, recibidas;
        for (const QString &fila :
             filasDe(db(), QStringLiteral("SELECT NART, QARTKGRNET, QARTUNTDCL FROM ART WHERE "
                                          "IDDT = ? AND IESPNCE = '8504.40.10.000T' ORDER BY NART"),
                     {id})) {
            const QStringList c = fila.split(u'|');
            const Decimal k = *Decimal::parseDot(c.value(1)), q = *Decimal::parseDot(c.value(2));
            kilos += k;
            mayor = std::max(mayor, q);
            deItems << c.value(0) + QStringLiteral("|KGNET|") + k.toDotString()
                    << c.value(0) + QStringLiteral("|QMAX|") + q.toDotString();
            for (const QStringList &marca : store.filas(id, QStringLiteral("MRK"), c.value(0)))
                if (marca.value(3) == u"KGNET" || marca.value(3) == u"QMAX")
                    recibidas << c.value(0) + u'|' + marca.value(3) + u'|' +
                                     Decimal::parseDot(marca.value(4)).value_or(Decimal(-1))
                                         .toDotString();
        }
        ASSERT_EQ(deItems.size(), 4) << "the two items of the position";
        recibidas.sort();
        EXPECT_EQ(recibidas, deItems);
        QMap<QString, QString> pedidas;
        for (const QStringList &fila : m_sim->server().lastRequest(QStringLiteral("arasrv")))
            if (fila.value(0) == u"MAE" || (fila.value(0) == u"CAR" && fila.value(1) == u"NIVEL"))
                pedidas.insert(fila.value(1), fila.value(2));
        EXPECT_EQ(pedidas.value(QStringLiteral("NIVEL")), u"C") << "the declaration's calculation";
        EXPECT_EQ(pedidas.value(QStringLiteral("KGNET")), kilos.toLocaleString());
        EXPECT_EQ(pedidas.value(QStringLiteral("QMAX")), mayor.toLocaleString());
    }
    // Stored: the settlement's lines, the header concepts and the documents to present (the
    // transport document the calculation asks for is the header's own, one row).
    EXPECT_EQ(filasDe(db(),
                      QStringLiteral("SELECT 'LQA', COUNT(*) FROM LQA WHERE ILIQ = ? AND NART = "
                                     "'0000' UNION ALL SELECT 'DVD', COUNT(*) FROM DVD WHERE "
                                     "IDVD = ? AND NART = '0000' UNION ALL SELECT 'LIT', "
                                     "COUNT(*) FROM LIT WHERE ILIQ = ?"),
                      {id, id, id}),
              (QStringList{QStringLiteral("LQA|2"), QStringLiteral("DVD|2"),
                           QStringLiteral("LIT|7")}));

    // Ctrl+I, "Impresión Pr&ovisoria": the declaration staged on the panel and printed
    // provisionally. A run cancelled from the panel while it stages says so and leaves no file
    // and no registration; the next one is not stopped by that request. "&Imprimir" prints on
    // the "PDF" printer (the machine has no other), which asks for its file per layout; then
    // "Imprimir en Archivo" stores the print files in the output folder, each registered.
    {
        m_dialogs->clear();
        ASSERT_TRUE(accion("MnuImpProv")->isEnabled());
        // The office's output folder, as the installation names it.
        const QString salida = tempPath(QStringLiteral("ZelOut")) + u'/';
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZelOut"), salida);
        const int items = filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"),
                                  {id})
                              .value(0)
                              .toInt();
        FMain &w = FMain::Carga();
        const auto ctrlI = [&w] {
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
            espera();
        };
        const auto archivos = [&salida] {
            return QDir(salida).entryList(QDir::Files, QDir::Name);
        };
        const QStringList antes = archivos();

        const QMetaObject::Connection cancela =
            QObject::connect(w.pgrLee, &QProgressBar::valueChanged, w.cmdCancelar, [&w](int p) {
                if (p >= 10 && w.picCancelar->isVisible())
                    pulsa(w.cmdCancelar);
            });
        ctrlI();
        QObject::disconnect(cancela);
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral(
                                  "ZUR - Error: Error: -9999 (Se cancelo la operacion)")});
        EXPECT_FALSE(w.picCancelar->isVisible());
        EXPECT_EQ(archivos(), antes);
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM IMP_FILE")),
                  QStringList{QStringLiteral("0")});
        EXPECT_EQ(Constantes::gIddtActual, id);

        m_dialogs->clear();
        const QString pdf = tempPath(QStringLiteral("provisoria.pdf"));
        const QString pdfComplementarias = tempPath(QStringLiteral("complementarias.pdf"));
        m_dialogs->answerFile(pdf);
        m_dialogs->answerFile(pdfComplementarias);
        int hojas = 0;
        {
            CuandoAbra<frmNewImpresion> dialogo([&](frmNewImpresion &d) {
                EXPECT_EQ(hijo<QLabel>(&d, "lblDeclaracion")->text(), id);
                // Item 0001 was deleted: sheet 1 is the header's alone, and every item has a
                // continuation sheet of its own.
                EXPECT_EQ(hijo<QLabel>(&d, "lblCaratula")->text(),
                          QStringLiteral("de 1 a %1").arg(items + 1));
                // Item 0002 cancels a temporary import: its section follows the item sheets.
                EXPECT_EQ(hijo<QLabel>(&d, "lblCancelacion")->text(),
                          QStringLiteral("de %1 a %1").arg(items + 2));
                hojas = hijo<Entrel>(&d, "adcHasta")->text().toInt();
                pulsa(hijo<QPushButton>(&d, "cmdImprimir"));
                pulsa(hijo<QPushButton>(&d, "cmdCancelar"));
            });
            ctrlI();
        }
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
        ASSERT_GT(hojas, items + 1);
        const QStringList caratulas = paginasPdf(pdf);
        ASSERT_EQ(caratulas.size(), items + 1);
        EXPECT_TRUE(caratulas.first().contains(QStringLiteral("IMPRESIÓN PROVISORIA")));
        EXPECT_TRUE(caratulas.first().contains(QStringLiteral("1 de %1").arg(hojas)));
        EXPECT_FALSE(caratulas.first().contains(ItemRoad::Posicion)) << "no item on sheet 1";
        EXPECT_TRUE(caratulas[1].contains(ItemRoad::Posicion)) << "item 0002 on sheet 2";
        const QStringList complementarias = paginasPdf(pdfComplementarias);
        ASSERT_EQ(complementarias.size(), hojas - items - 1);
        EXPECT_TRUE(complementarias.first().contains(ItemRoad::cancelada()));
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM IMP_FILE")),
                  QStringList{QStringLiteral("0")});

        m_dialogs->clear();
        m_dialogs->answerInput(QStringLiteral("Provisoria del recorrido"));
        {
            CuandoAbra<frmNewImpresion> dialogo([&](frmNewImpresion &d) {
                marca(hijo<QCheckBox>(&d, "chkImprimirArchivo"));
                pulsa(hijo<QPushButton>(&d, "cmdImprimir"));
                pulsa(hijo<QPushButton>(&d, "cmdCancelar"));
            });
            ctrlI();
        }
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
        const QString cl = QStringLiteral("CL") + id + QStringLiteral(".imp");
        const QString sl = QStringLiteral("SL") + id + QStringLiteral(".imp");
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDT, TIPO, NOMBRE, PATH, DESCRI "
                                               "FROM IMP_FILE")),
                  (QStringList{id + QStringLiteral("|CL|") + cl + u'|' + salida +
                                   QStringLiteral("|Provisoria del recorrido"),
                               id + QStringLiteral("|SL|") + sl + u'|' + salida +
                                   QStringLiteral("|Subitems, Terceros, Cancelaciones")}));
        EXPECT_EQ(paginasPdf(salida + cl).size(), items + 1);
        EXPECT_EQ(paginasPdf(salida + sl).size(), hojas - items - 1);
        EXPECT_EQ(Constantes::gIddtActual, id);
    }
    const QString oficial = tempPath(QStringLiteral("oficial.pdf"));
    QString numero;
    // The budget accepted and the declaration registered: velna-sim holds it under its
    // official number, the official forms are printed, the interface file the broker asked for
    // is in the output folder and the local copy is gone.
    {
        ASSERT_TRUE(Registry::RegGetGenInter(Constantes::gAplicacion));
        const int items =
            filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"), {id})
                .value(0)
                .toInt();
        numero = oficializa(id, oficial);
        ASSERT_FALSE(numero.isEmpty());
        const std::optional<OficStore::Registro> registro = store.registro(numero);
        ASSERT_TRUE(registro.has_value()) << numero.toStdString();
        EXPECT_EQ(registro->iddt, id);
        EXPECT_EQ(registro->items, items);
        EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT 'DDT', COUNT(*) FROM DDT WHERE IDDT = ? "
                                               "UNION ALL SELECT 'ART', COUNT(*) FROM ART WHERE "
                                               "IDDT = ? UNION ALL SELECT 'LIQ', COUNT(*) FROM "
                                               "LIQ WHERE ILIQ = ?"),
                          {id, id, id}),
                  (QStringList{QStringLiteral("DDT|0"), QStringLiteral("ART|0"),
                               QStringLiteral("LIQ|0")}))
            << "the local copy goes";
        const QStringList oficiales = paginasPdf(oficial);
        ASSERT_FALSE(oficiales.isEmpty());
        // Year, office, subregime, number and check letter, as the form spaces them.
        const QString espaciado = QStringList{numero.left(2), numero.mid(2, 3), numero.mid(5, 4),
                                              numero.mid(9, 6), numero.mid(15)}
                                      .join(u' ');
        EXPECT_TRUE(oficiales.first().contains(espaciado)) << oficiales.first().toStdString();
        EXPECT_FALSE(oficiales.first().contains(QStringLiteral("IMPRESIÓN PROVISORIA")));
        EXPECT_TRUE(QFile::exists(Registry::RegGetZelOut(Constantes::gAplicacion) + numero +
                                  QStringLiteral(".TXT")));
    }

    ASSERT_NO_FATAL_FAILURE(impresionesGuardadas(id, tempPath(QStringLiteral("ZelOut")) + u'/'));
    // The load notice whose answer is lost, then the query its box names: the notice is there,
    // made once.
    const QString diaAviso = avisoDeCargaSinRespuesta(numero);
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(consultaOficializadas(numero, diaAviso));
    EXPECT_EQ(store.recibidos(numero).filter(QStringLiteral("sd_avc ")).size(), 1)
        << "velna-sim made the notice once";
    ASSERT_NO_FATAL_FAILURE(reimprime(numero, oficial));
    ASSERT_NO_FATAL_FAILURE(reimprimeTenida());
    ASSERT_NO_FATAL_FAILURE(sinLiquidacionPendiente(numero));

    // Recaudación, "&Pagar/Garantizar una liquidación pendiente": an officialized declaration
    // of velna-sim typed, the first of its settlements pending at the office taken, and the
    // general budget opened on that settlement's lines, left with Cancel; the settlement's rows
    // go, nothing else changes.
    ASSERT_TRUE(Constantes::gIddtActual.isEmpty());
    ASSERT_TRUE(accion("MnuPagGar")->isEnabled());
    m_dialogs->clear();
    const QStringList propias = filasDe(
        db(), QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"), {id});
    QStringList lineasPendientes;
    {
        CuandoAbra<frmLiqMan> elige([](frmLiqMan &f) {
            tecleaCampo(f.adcIddt, QStringLiteral("24001IC04000101S"));
            EXPECT_EQ(f.lstLiq->count(), 2) << "the office's two settlements";
            QTest::keyClick(f.lstLiq, Qt::Key_Return);
        });
        CuandoAbra<frmPresupGral> presupuesto([&](frmPresupGral &b) {
            EXPECT_EQ(b.gModo, 1);
            EXPECT_EQ(b.gIliq, u"24001LM01000007K");
            EXPECT_EQ(b.LaIddtextDesc->text(), u"24001IC04000101S");
            for (int i = 0; i < b.LvLiqGen->topLevelItemCount(); ++i)
                lineasPendientes << b.LvLiqGen->topLevelItem(i)->text(0);
            pulsa(b.BCancel);
        });
        orden("MnuPagGar");
    }
    EXPECT_GE(lineasPendientes.size(), 3) << vistos();
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM LIT WHERE ILIQ = ?"),
                      {QStringLiteral("24001LM01000007K")}),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"), {id}),
              propias);
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());

    // The import: a new declaration under the next provisional number of the office and
    // subregime, its parts to be validated, its item and amounts as the file gave them.
    const QString importada = importa();
    ASSERT_EQ(importada.size(), 16) << vistos();
    EXPECT_TRUE(importada.startsWith(db().OperDate().mid(8, 2) + QStringLiteral("001IC04")))
        << importada.toStdString();
    EXPECT_NE(importada, id);
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDTEXT, CDDTAGR, NDDTIMMIOE, CDDTSTUSGG, "
                                           "CDDTSTUBUL, CDDTSTUDEV FROM DDT WHERE IDDT = ?"),
                      {importada}),
              QStringList{importada + QStringLiteral("|20314567898|30701234568|") +
                          Constantes::gInvalido + u'|' + Constantes::gInvalido + u'|' +
                          Constantes::gInvalido});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NART, IESPNCE, QARTUNTDCL, MARTFOB, CARTETA "
                                           "FROM ART WHERE IDDT = ?"),
                      {importada}),
              QStringList{QStringLiteral("0001|") + ItemRoad::Posicion +
                          QStringLiteral("|20.00|3000.00|") + Constantes::gInvalido});

    // F4: the picker lists it among the broker's declarations; Return opens its header in the
    // header form, with the file's subregime and the new number; Escape leaves it, F6 closes
    // the declaration.
    m_dialogs->clear();
    modifica(importada, [](FCaratula &f) {
        EXPECT_EQ(hijo<Entrel>(&f, "AcIsta")->text(), QStringLiteral("IC04"));
        EXPECT_EQ(hijo<Entrel>(&f, "AcNddtimmioe")->text(), QStringLiteral("30701234568"));
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    if (!Constantes::gIddtActual.isEmpty()) {
        EXPECT_EQ(Constantes::gIddtActual, importada);
        tecla(Qt::Key_F6);
    }
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());

    ASSERT_NO_FATAL_FAILURE(ventajaDrawBack(numero));
    ASSERT_NO_FATAL_FAILURE(conviertePorLicencia(numero));
}

// Acciones, Interfaz Despachantes, "&Lectura de archivos" with a file that holds a block of
// every kind the shipped reference data lets a declaration carry: stored whole (each table's
// rows as the file gave them, completed by the checks), its .ERR file with exactly the checks'
// notices, then opened in the header form and the item form.
TEST_P(ItemRoadEndToEndTest, AFileOfTheBlockKindsTheDataAllowsIsStoredAndOpens)
{
    ingresa();
    ASSERT_TRUE(accion("MnuIng")->isEnabled()) << "signed in: " << vistos();
    m_dialogs->clear();

    const QString carpeta = tempPath(QStringLiteral("Despachos")) + u'/';
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QByteArray posicion = ItemRoad::Posicion.toLatin1();
    const QByteArray unidad = ItemRoad::Unidad.toLatin1();
    QFile archivo(carpeta + QStringLiteral("BLOQUES.TXT"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(
        "[DDT]\r\nCDDTBUR=001\r\nISTA=IC04\r\nCDDTAGR=20314567898\r\nNDDTIMMIOE=30701234568\r\n"
        "CDDTDEVFOB=DOL\r\nMDDTFOB=3000\r\nCDDTDEVFLE=DOL\r\nMDDTFLE=300\r\nCDDTDEVASS=DOL\r\n"
        "MDDTASS=30\r\nQDDTBULTOS=10\r\n"
        "[BUL]\r\nCBULNATEMB=CJ\r\nCBULEXT=N\r\nQBULDSO=10\r\nQBULDECLAR=10\r\n"
        "QBULUMMBRT=125.5\r\nNBULLIG=7\r\n"
        "[TRC]\r\nCTRCTIPDOC=80\r\nCTRCNUMDOC=20123456786\r\n"
        "LTRCNOMBRE=Importadora de Prueba S.A.\r\n"
        "[CPL]\r\nNART=0000\r\nICPLDIF=S\r\nCCPL=REFCLI\r\nMCPL=Pedido 4471\r\n"
        "[DVD]\r\nNART=0000\r\nCDVDDOC=FACT\r\nCDVDPRSDOC=S\r\nLDVDREFDOC=A-0001-00004471\r\n"
        "[ART]\r\nNARTEXT=0001\r\nCARTTYP=N\r\nIESPNCE=" + posicion +
        "\r\nCARTPAYORI=203\r\nCARTUNTDCL=" + unidad + "\r\nQARTUNTDCL=20\r\nCARTUNTEST=" +
        unidad +
        "\r\nQARTUNTEST=20\r\nMARTFOB=3000\r\nQARTKGRNET=30\r\n"
        "[CPL]\r\nNART=0001\r\nICPLDIF=S\r\nCCPL=LOTE\r\nMCPL=L-77\r\n"
        "[DVD]\r\nNART=0001\r\nCDVDDOC=DGEN\r\nCDVDPRSDOC=S\r\nLDVDREFDOC=D-1234\r\n"
        "[SRG]\r\nNART=0001\r\nCSRG=" + ItemRoad::Ventaja.toLatin1() + "\r\n");
    archivo.close();
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("DirInterfaz"), carpeta);
    // The checks' notices are listed before the declaration is stored.
    QStringList avisos;
    {
        CuandoAbra<frmRecupASCII_DDT> carga([](frmRecupASCII_DDT &f) {
            QLineEdit *nombre = f.ACCaminoArchCompl->lineEdit();
            QTest::keyClicks(nombre, QStringLiteral("BLOQUES"));
            QTest::keyClick(nombre, Qt::Key_Return);
        });
        CuandoAbra<frmVerErrores> lista([&](frmVerErrores &l) {
            auto *filas = hijo<QTreeWidget>(&l, "lstErr");
            ASSERT_TRUE(filas);
            for (int i = 0; i < filas->topLevelItemCount(); ++i)
                avisos << filas->topLevelItem(i)->text(2) + u'|' +
                              filas->topLevelItem(i)->text(3);
            pulsa(hijo<QPushButton>(&l, "cmdAceptar"));
        });
        orden("mnuInterLectArchivos");
    }
    // The item's sub-item flag, missing from the file, is added with a notice.
    const QString aviso = QStringLiteral("Se agregó el campo CARTSBITEM de la tabla ART, , campo = "
                                         "CARTSBITEM");
    EXPECT_EQ(avisos, QStringList{QStringLiteral("-9999|") + aviso})
        << avisos.join(u'\n').toStdString();
    const QString cargado = QStringLiteral("El archivo se ha cargado con éxito.\r\n"
                                           "El número provisorio de la declaración es: ");
    const QList<Dialogs::MessageBox> cajas = m_dialogs->messages();
    ASSERT_FALSE(cajas.isEmpty()) << vistos();
    ASSERT_TRUE(cajas.last().text.startsWith(cargado)) << vistos();
    const QString id = cajas.last().text.mid(cargado.size());
    ASSERT_EQ(id.size(), 16) << vistos();
    EXPECT_FALSE(archivo.exists()) << "stored: the input goes";

    QFile err(carpeta + QStringLiteral("BLOQUES.ERR"));
    QStringList lineasErr;
    if (err.open(QIODevice::ReadOnly))
        lineasErr = QString::fromLatin1(err.readAll()).split(QStringLiteral("\r\n"),
                                                             Qt::SkipEmptyParts);
    EXPECT_EQ(lineasErr, QStringList{QString::fromUtf8("-9999\tVerificación de datos de los "
                                                      "ítems.\t") +
                                     aviso + QStringLiteral("\t0001")})
        << lineasErr.join(u'\n').toStdString();

    const auto filas = [&](const char *sql) {
        return filasDe(db(), QString::fromLatin1(sql), {id});
    };
    const QString inv = Constantes::gInvalido;
    EXPECT_EQ(filas("SELECT IDDTEXT, ISTA, CDDTAGR, NDDTIMMIOE, MDDTFOB, MDDTFLE, MDDTASS, "
                    "CDDTSTUSGG, CDDTSTUBUL, CDDTSTUDEV FROM DDT WHERE IDDT = ?"),
              QStringList{id + QStringLiteral("|IC04|20314567898|30701234568|3000.00|300.00|30.00|") +
                          inv + u'|' + inv + u'|' + inv});
    EXPECT_EQ(filas("SELECT NBULLIG, CBULNATEMB, CBULEXT, QBULDSO, QBULDECLAR, QBULUMMBRT, "
                    "CBULUNTMSR FROM BUL WHERE IDDT = ?"),
              QStringList{QStringLiteral("1|CJ|N|10.00|10.00|125.50|61")})
        << "the header check's number, not the file's";
    EXPECT_EQ(filas("SELECT CTRCTIPDOC, CTRCNUMDOC, LTRCNOMBRE FROM TRC WHERE IDDT = ?"),
              QStringList{QStringLiteral("80|20123456786|Importadora de Prueba S.A.")});
    EXPECT_EQ(filas("SELECT NART, CCPL, MCPL FROM CPL WHERE ICPL = ? ORDER BY NART"),
              (QStringList{QStringLiteral("0000|REFCLI|Pedido 4471"),
                           QStringLiteral("0001|LOTE|L-77")}));
    EXPECT_EQ(filas("SELECT NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD WHERE IDVD = ? "
                    "ORDER BY NART"),
              (QStringList{QStringLiteral("0000|FACT|S|A-0001-00004471"),
                           QStringLiteral("0001|DGEN|S|D-1234")}));
    EXPECT_EQ(filas("SELECT NART, NARTEXT, IESPNCE, QARTUNTDCL, MARTFOB, CARTETA FROM ART "
                    "WHERE IDDT = ?"),
              QStringList{QStringLiteral("0001|0001|") + ItemRoad::Posicion +
                          QStringLiteral("|20.00|3000.00|") + inv});
    EXPECT_EQ(filas("SELECT NART, CSRG FROM SRG WHERE ISRG = ?"),
              QStringList{QStringLiteral("0001|") + ItemRoad::Ventaja});

    // F4: the picker opens its header in the header form, accepted as it is; then the item
    // form shows its item.
    m_dialogs->clear();
    modifica(id, [](FCaratula &f) {
        EXPECT_EQ(hijo<Entrel>(&f, "AcIsta")->text(), QStringLiteral("IC04"));
        EXPECT_EQ(hijo<Entrel>(&f, "AcNddtimmioe")->text(), QStringLiteral("30701234568"));
        EXPECT_EQ(hijo<Entrel>(&f, "AcCddtdevfob")->text(), QStringLiteral("DOL"));
        // Accepted as it came: the declaration is the one open.
        pulsa(hijo<QPushButton>(&f, "BOk"));
    });
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    ASSERT_EQ(Constantes::gIddtActual, id);
    // F8: the item by its number, with its position, unit and lists as imported.
    bool itemVisto = false;
    {
        CuandoAbra<FItem> item([&](FItem &f) {
            tecleaCampo(f.AcNartext, QStringLiteral("1"));
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
            itemVisto = true;
            EXPECT_EQ(f.AcIespnce->text(), ItemRoad::Posicion);
            EXPECT_EQ(f.AcCartuntdcl->text(), ItemRoad::Unidad);
            EXPECT_EQ(f.LVVen->topLevelItemCount(), 1) << "the imported advantage";
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        tecla(Qt::Key_F8);
    }
    EXPECT_TRUE(itemVisto);
    tecla(Qt::Key_F6);
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
}

// "&Lectura de archivos" with three package lines, two of one packaging type ("N", carga
// general: the first two, numbered 1 and 2 by the file itself) and one of another: stored, each
// under the number the header check gives it, and listed in the packages window (F12) of the
// declaration opened with F4 (its header, with the invoice the file gives, accepted).
TEST_P(ItemRoadEndToEndTest, AFileWithTwoPackageLinesOfOneTypeIsStoredAndShown)
{
    ingresa();
    ASSERT_TRUE(accion("MnuIng")->isEnabled()) << "signed in: " << vistos();
    const QString id =
        importa(QStringLiteral("BULTOS"),
                archivoDelCamino("[BUL]\r\nCBULNATEMB=CJ\r\nCBULEXT=N\r\nQBULDSO=10\r\n"
                                 "QBULDECLAR=10\r\nQBULUMMBRT=125.5\r\nNBULLIG=1\r\n"
                                 "[BUL]\r\nCBULNATEMB=SC\r\nCBULEXT=N\r\nQBULDSO=4\r\n"
                                 "QBULDECLAR=4\r\nQBULUMMBRT=80\r\nNBULLIG=2\r\n"
                                 "[BUL]\r\nCBULNATEMB=PL\r\nCBULEXT=R\r\nQBULDSO=2\r\n"
                                 "QBULDECLAR=2\r\nQBULUMMBRT=300\r\n"
                                 "[DVD]\r\nNART=0000\r\nCDVDDOC=FACT\r\nCDVDPRSDOC=S\r\n"
                                 "LDVDREFDOC=A-0001-00004471\r\n"));
    ASSERT_EQ(id.size(), 16) << vistos();
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NBULLIG, CBULNATEMB, CBULEXT, QBULDSO, "
                                           "QBULDECLAR, QBULUMMBRT, CBULUNTMSR FROM BUL WHERE "
                                           "IDDT = ? ORDER BY NBULLIG"),
                      {id}),
              (QStringList{QStringLiteral("1|CJ|N|10.00|10.00|125.50|61"),
                           QStringLiteral("2|SC|N|4.00|4.00|80.00|61"),
                           QStringLiteral("3|PL|R|2.00|2.00|300.00|61")}));

    m_dialogs->clear();
    modifica(id, [](FCaratula &f) { pulsa(hijo<QPushButton>(&f, "BOk")); });
    ASSERT_EQ(Constantes::gIddtActual, id) << vistos();
    QStringList lineas;
    {
        CuandoAbra<FBultos> forma([&](FBultos &f) {
            EXPECT_EQ(hijo<QLabel>(&f, "LaIddtextDesc")->text(), id);
            for (int i = 0; i < f.LVBul->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *linea = f.LVBul->topLevelItem(i);
                lineas << linea->text(8) + u'|' + linea->text(0) + u'|' + linea->text(1);
            }
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        tecla(Qt::Key_F12);
    }
    lineas.sort();
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("1|CJ|N"), QStringLiteral("2|SC|N"),
                                   QStringLiteral("3|PL|R")}));
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
    tecla(Qt::Key_F6);
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
}

// Another program rewrites the file after the passes have read it and before the store: the
// declaration is what was read, the box says that the file stays, and the file keeps what was
// never imported.
TEST_P(ItemRoadEndToEndTest, AFileRewrittenWhileImportedIsStoredAsReadAndKept)
{
    ingresa();
    ASSERT_TRUE(accion("MnuIng")->isEnabled()) << "signed in: " << vistos();
    const QString carpeta = tempPath(QStringLiteral("Despachos")) + u'/';
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ruta = carpeta + QStringLiteral("REESCRITO.TXT");
    const auto escribe = [&ruta](const QByteArray &bytes) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    escribe(archivoDelCamino());
    QByteArray otro = archivoDelCamino();
    otro.replace("MDDTFOB=3000", "MDDTFOB=3100");
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("DirInterfaz"), carpeta);

    // Written again once the table pass shows its text: the syntax pass is over.
    FMain &w = FMain::Carga();
    bool reescrito = false;
    QTimer escritor;
    escritor.setInterval(0);
    QObject::connect(&escritor, &QTimer::timeout, [&] {
        if (!reescrito && w.lblMensajes->text() == StringTable::text(948)) {
            reescrito = true;
            escribe(otro);
        }
    });
    escritor.start();
    m_dialogs->clear();
    {
        CuandoAbra<frmRecupASCII_DDT> carga([](frmRecupASCII_DDT &f) {
            QLineEdit *campo = f.ACCaminoArchCompl->lineEdit();
            QTest::keyClicks(campo, QStringLiteral("REESCRITO"));
            QTest::keyClick(campo, Qt::Key_Return);
        });
        orden("mnuInterLectArchivos");
    }
    escritor.stop();
    ASSERT_TRUE(reescrito);
    const QList<Dialogs::MessageBox> cajas = m_dialogs->messages();
    const QString cargado = QStringLiteral("El archivo se ha cargado con éxito.\r\n"
                                           "El número provisorio de la declaración es: ");
    ASSERT_EQ(cajas.size(), 1) << vistos();
    ASSERT_TRUE(cajas[0].text.startsWith(cargado)) << vistos();
    const QString aviso = QStringLiteral("\r\n\r\n") + LeeArchivo::ArchivoConservado(ruta);
    EXPECT_TRUE(cajas[0].text.endsWith(aviso)) << vistos();
    const QString id = cajas[0].text.mid(cargado.size()).chopped(aviso.size());
    ASSERT_EQ(id.size(), 16) << vistos();
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT MDDTFOB FROM DDT WHERE IDDT = ?"), {id}),
              QStringList{QStringLiteral("3000.00")});
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the file stays";
    EXPECT_EQ(f.readAll(), otro);
}

} // namespace
