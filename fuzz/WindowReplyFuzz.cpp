// The windows' own readers of the central system's replies, each over any reply: the first byte
// of the input chooses the window and its request (guarantees, deposits, sub-accounts,
// certificate registration, free zone, origin, load notice, drawback, quotas, officialized
// declarations, messages, product catalogue, tariff nomenclature, certificate position, package
// query, transfer to the centraliser), the rest is the reply every service answers (rows split
// at new lines, cells at tabs), served by a velna-sim of the run's own; the windows that ask
// several times read one part per request, between form feeds. The windows are
// made afresh for each input, offscreen, and driven through their buttons and field checks
// with the fields already taken; a window that opens a picker has it left at once. Whatever
// the reply, the window either fills its rows (or takes the answer) or says why in a box whose
// text is not blank, and what it fills is what the reply's rows say; a call that raises says
// why. What a call stores is undone after it.
#include "CCodProd.h"
#include "CDataBase.h"
#include "CMsgs.h"
#include "CancelacionRespuesta.h"
#include "CtcDb.h"
#include "Cupos.h"
#include "DrawBack.h"
#include "Entrel.h"
#include "FTrfDec.h"
#include "FuzzDatabase.h"
#include "FuzzDialogs.h"
#include "FuzzSim.h"
#include "FuzzSupport.h"
#include "Globals.h"
#include "PacRomSrv.h"
#include "Quelob.h"
#include "SimData.h"
#include "ZelError.h"
#include "ZelInfo.h"
#include "frmAnuDdt.h"
#include "frmAvCarga.h"
#include "frmConBultos.h"
#include "frmConCupos.h"
#include "frmConGtias.h"
#include "frmConPosAra.h"
#include "frmConsResCupos.h"
#include "frmConstitGtias.h"
#include "frmCtc.h"
#include "frmDecOfic.h"
#include "frmDeposito.h"
#include "frmHistorico.h"
#include "frmIngDbk.h"
#include "frmMercaderia.h"
#include "frmPosiCuit.h"
#include "frmPreDdt.h"
#include "frmSubCuenta.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// A picker a window opens while it reads (the free-zone item picker) is left at once, as a
// broker who presses Escape leaves it, so that no input waits for a hand.
class DejaModales : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *d = qobject_cast<QDialog *>(watched);
            if (d && d->isModal() && d->isWindow())
                QTimer::singleShot(0, d, [d] { d->reject(); });
        }
        return false;
    }
};

class Instalacion : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-FUZZ"); }
    QString TipoUsuario() override { return QString(); }
};

void prepara()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    Fuzz::offscreenApplication<QApplication>().installEventFilter(new DejaModales);
    // The font library keeps what it reads at the first window shown for the process's life:
    // read here, before the first input, so that it is not taken for that input's leak.
    {
        frmPosiCuit &picker = frmPosiCuit::Carga();
        picker.LVItem->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("0001")}));
        picker.show();
        QCoreApplication::processEvents();
        picker.hide();
        frmPosiCuit::Descarga();
    }
    CDataBase &db = Fuzz::database();
    Fuzz::cajas().anotaTextos = true;
    ZelInfo::setControl(new Instalacion);
    // The services the windows below ask for.
    Fuzz::sirveRespuesta(
        db, {"sd_cge",          "sd_gar2",      "sd_ipr",        "sd_cma",      "sd_ccm",
             "sd_consgar",      "sd_regctc",    "sd_infpre",     "sd_actpre",   "sd_infanu",
             "sd_actanu",       "sd_zonfra",    "sd_meritem",    "sd_histo",    "sd_pac",
             "sd_acar",         "sd_avc",       "sd_dbk",        "sd_ingdbk",   "sd_catprod",
             "sd_consacuerdos", "sd_conscupos", "sd_conscupres", "sd_valcupos", "sd_consddt",
             "sd_gmsg",         "sd_sdmsg",     "sa_cons",       "sd_zur",      "sg_sufval",
             "sd_mani",         "sd_lineas",    "sd_constld",    "sd_ctrfddt"});
    db.setOperDate(QStringLiteral("15/03/2026"));
    // The message texts, so that a numbered message says what it says in the program.
    const SimTable &err = SimTable::load(QStringLiteral(VELNA_SIM_DATA "/telecarga/ERR.txt"));
    for (int i = 0; i < err.size(); ++i)
        db.Execute(
            QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
            {err.row(i)[QStringLiteral("NUMERO")].toInt(), err.row(i)[QStringLiteral("MENSAJE")]});
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("I");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gIddtActual = QStringLiteral("26001EC01000001X");
    Constantes::gIstaActual = QStringLiteral("EC01");
    Inicio::gCuit = QStringLiteral("20314567898");
    Inicio::gDescAgente = QStringLiteral("Despachante de Prueba");
}

// Reply rows from row `desde` on whose first cell is `tipo`.
int filasDeTipo(int desde, const QString &tipo)
{
    int n = 0;
    for (int f = desde; f < Fuzz::filas(); ++f)
        n += Fuzz::celda(f, 0) == tipo;
    return n;
}

int cajas()
{
    return int(Fuzz::cajas().textos.size());
}

// The fields as a broker leaves them typed and accepted: the window's checks of other
// requests are not this driver's subject.
void tomados(QWidget &ventana, std::initializer_list<std::pair<Entrel *, QString>> textos)
{
    for (const auto &[campo, texto] : textos)
        campo->setText(texto);
    for (Entrel *campo : ventana.findChildren<Entrel *>())
        campo->setIsTextOk(true);
}

// What a call did with the reply: true when it filled the window or took the answer; the
// driver then asks for no box. False asks for a box.
using Llamada = std::function<bool()>;

template <typename T> T *hijo(QWidget &ventana, const char *nombre)
{
    T *w = ventana.findChild<T *>(QLatin1String(nombre));
    Fuzz::require(w, "the window has the control");
    return w;
}

const Llamada llamadas[] = {
    // Guarantees: the constitution, and the read of a guarantee with its deposits.
    [] {
        frmConstitGtias f;
        f.gpOper = 0;
        tomados(f, {{f.adcImpExp, QStringLiteral("30701234568")},
                    {f.adcMoneda, QStringLiteral("DOL")}});
        return f.ExecCGE(Constantes::gNo);
    },
    [] {
        frmConstitGtias f;
        f.gpOper = 1;
        f.adcID->setText(QStringLiteral("24001G000002"));
        bool rechazo = false;
        Q_EMIT f.adcID->CheckValue(rechazo);
        if (!rechazo) {
            Fuzz::require(
                f.Deposito().lstDepos->topLevelItemCount() ==
                    (Fuzz::celda(2, 0) != Fuzz::celda(3, 0) ? qMax(0, Fuzz::filas() - 4) : 0),
                "every deposit row of the reply is listed");
        }
        return !rechazo;
    },
    // Sub-accounts.
    [] {
        frmSubCuenta f;
        tomados(f, {{f.adcImport, QStringLiteral("30701234568")},
                    {f.adcDde, QStringLiteral("01/01/2026")},
                    {f.adcHta, QStringLiteral("15/03/2026")}});
        f.cmdCons_Click();
        const int listadas = f.lstResp->topLevelItemCount();
        if (listadas > 0)
            Fuzz::require(listadas == Fuzz::filas() - 1, "every sub-account row is listed");
        return listadas > 0;
    },
    // Guarantee query.
    [] {
        frmConGtias f;
        tomados(f, {{f.adcDde, QStringLiteral("01/01/2026")},
                    {f.adcHta, QStringLiteral("15/03/2026")}});
        f.cmdCons_Click();
        return f.lstDec->topLevelItemCount() > 0;
    },
    // Certificate registration.
    [] {
        CtcDb::Certificado c;
        c.kieti = 7;
        c.agr = Inicio::gCuit;
        c.impexp = QStringLiteral("30701234568");
        c.ncm = QStringLiteral("8471.30.12");
        c.clase = QStringLiteral("TYC");
        c.univta = QStringLiteral("07");
        c.qunivta = Decimal(5);
        CtcDb::GrabaCertificado(c, {{1, QStringLiteral("3901.10.00"), QStringLiteral("01"),
                                     Decimal(1), Decimal(), Decimal()}});
        frmCtc f;
        f.AcKieti->setValue(Value(qint64(7)));
        QString ictc;
        if (!f.CallSdRegCtc(ictc))
            return false;
        // Any status but "!OK" and "ERR" registered it; the identifier comes as (0,1) gives it,
        // empty or blank included.
        Fuzz::require(ictc == Fuzz::celda(0, 1),
                      "a registration shows the identifier the reply gives");
        return true;
    },
    // Free-zone presentation: the declaration's data, then the presentation.
    [] {
        frmPreDdt f;
        tomados(f, {{f.adECdec, QStringLiteral("26001ZF01000001X")}});
        f.BPrezfAceptar_Click();
        if (!f.BPrezfPresentar->isEnabled())
            return false;
        Fuzz::require(f.LVItem->topLevelItemCount() == filasDeTipo(2, QStringLiteral("ART")) &&
                          f.LVDoc->topLevelItemCount() == filasDeTipo(2, QStringLiteral("DVD")),
                      "every item and document row is listed");
        return true;
    },
    [] {
        frmPreDdt f;
        tomados(f, {{f.adECdec, QStringLiteral("26001ZF01000001X")}});
        f.BPrezfPresentar_Click();
        return false;
    },
    // Free-zone annulment: the declaration's data, then the annulment.
    [] {
        frmAnuDdt f;
        tomados(f, {{f.adECdec, QStringLiteral("26001ZF02000001X")}});
        f.BAnuzfAceptar_Click();
        return f.BAnuZFAnular->isEnabled();
    },
    [] {
        frmAnuDdt f;
        tomados(f, {{f.adECdec, QStringLiteral("26001ZF02000001X")},
                    {f.adECmotivo, QStringLiteral("ERROR DE CARGA")}});
        f.BAnuZFAnular_Click();
        return false;
    },
    // Free-zone merchandise, detailed or not.
    [] {
        for (const bool detallado : {false, true}) {
            frmMercaderia f;
            f.LATipoConsdesc->setText(QStringLiteral("CON1"));
            f.OPdetalle->setChecked(detallado);
            tomados(f, {{f.adECcuit, QStringLiteral("30701234568")}});
            const int antes = cajas();
            f.BConzfAceptar_Click();
            const int listadas = f.LVMerc->topLevelItemCount();
            if (listadas == 0 && cajas() == antes)
                return false;
            Fuzz::require(listadas == 0 || listadas == Fuzz::filas() - 1,
                          "every merchandise row is listed");
        }
        return true;
    },
    // Free-zone history: the items of the declaration, then the history of the one taken.
    [] {
        frmPosiCuit::Carga().LVItem->clear();
        frmHistorico f;
        tomados(f, {{f.adECdest, QStringLiteral("26001ZF01000001X")},
                    {f.adECpos, QStringLiteral("8471.30.12.000B")}});
        f.BConzfAceptar_Click();
        // Recomenzar is offered once both replies were taken; several items are listed for a
        // choice, which nobody here makes.
        if (!f.BConzfRecomenzar->isEnabled()) {
            const int enLista = frmPosiCuit::Carga().LVItem->topLevelItemCount();
            if (Fuzz::filas() <= 2 || enLista == 0)
                return false;
            Fuzz::require(enLista == Fuzz::filas() - 1, "every item row is listed for the choice");
            return true;
        }
        Fuzz::require(f.LVPre->topLevelItemCount() == filasDeTipo(1, QStringLiteral("PRE")) &&
                          f.LVDev->topLevelItemCount() == filasDeTipo(1, QStringLiteral("DEV")),
                      "every precedent and derived row is listed");
        return !f.laitemdesc->text().isEmpty();
    },
    // Origin: a PAC/ROM line checked.
    [] {
        PacRomSrv::LineaPac linea{QStringLiteral("0001"), QStringLiteral("23001IC04000101S"),
                                  QStringLiteral("1"),    QStringLiteral("200"),
                                  QStringLiteral("07"),   Decimal(3)};
        return PacRomSrv::SrvSdPac(linea, QStringLiteral("CCPAC"));
    },
    // Load notice: the declaration checked, the notice created.
    [] {
        frmAvCarga f;
        f.Form_Load();
        if (!f.VerificaDeclaracion(QStringLiteral("26001EC01000001X")))
            return false;
        Fuzz::require(!f.LaImpoIden->text().isEmpty() && !f.gpRamo.isEmpty() &&
                          !f.gpCDdtCirvis.isEmpty(),
                      "a declaration taken shows its importer, branch and circuit");
        return true;
    },
    [] {
        frmAvCarga f;
        f.Form_Load();
        f.GeneraAviso();
        return false;
    },
    // Drawback: the lines checked, silently, and the benefit's declaration and insertion.
    [] {
        QList<DrawBack::LineaDbk> lineas;
        QList<RespuestaCancelacion> respuesta;
        DrawBack::CreaRsDbk(lineas, respuesta);
        DrawBack::AgregaRegDbk(QStringLiteral("24001IC04000101S"), QStringLiteral("0001"),
                               QStringLiteral("0001"), Decimal(2), QString(), 1, QString(),
                               Decimal(2), lineas);
        QString msg = QStringLiteral("0");
        if (DrawBack::SrvSdDbk(QStringLiteral("20314567898"), QStringLiteral("8471.30.12"),
                               QStringLiteral("07"), Decimal(2), QStringLiteral("P1"), lineas,
                               respuesta, msg))
            return true;
        Fuzz::require(!msg.trimmed().isEmpty() && msg != u"0", "a refusal says why");
        return true;
    },
    [] {
        frmIngDbk f;
        f.AdcDec->setText(QStringLiteral("24001EC01000101S"));
        bool rechazo = false;
        Q_EMIT f.AdcDec->CheckValue(rechazo);
        if (rechazo)
            return false;
        // An acceptance shows what it carries, however little.
        for (int i = 0; i < 4; ++i)
            Fuzz::require(f.lblDatos[i]->text() == Fuzz::celda(i + 1, 0),
                          "the declaration's data are the reply's");
        return true;
    },
    [] {
        frmIngDbk f;
        f.AdcDec->setText(QStringLiteral("24001EC01000101S"));
        f.cmdAceptar_Click();
        return false;
    },
    // Product catalogue.
    [] {
        CCodProd catalogo;
        catalogo.setFecha(QStringLiteral("15/03/2026"));
        catalogo.Codigos().Agrega(QStringLiteral("7790001000012"), QString());
        if (!catalogo.GetCatalogData())
            return false;
        Fuzz::require(catalogo.Productos().Cantidad() > 0, "a catalogue taken holds products");
        return true;
    },
    // Quotas: the agreements' list, the quotas, the reservations, the item's check.
    [] {
        frmConCupos f;
        f.CargaAcuerdos(*f.adcCodAcuerdo);
        return true;
    },
    [] {
        frmConCupos f;
        tomados(f,
                {{f.adcCodAcuerdo, QStringLiteral("ACE18")}, {f.adcVigente, QStringLiteral("S")}});
        f.cmdCons_Click();
        if (f.lstCupos->topLevelItemCount() == 0)
            return false;
        Fuzz::require(f.lstCupos->topLevelItemCount() == filasDeTipo(1, QStringLiteral("1")),
                      "every quota row is listed");
        return true;
    },
    [] {
        frmConsResCupos f;
        tomados(f, {{f.AcIespnce, QStringLiteral("0901.11.10.000N")},
                    {f.AcNddtimmioe, QStringLiteral("30701234568")}});
        f.cmdCons_Click();
        return f.lstRes->topLevelItemCount() > 0;
    },
    [] {
        QuelobLista cupos;
        cupos.Agrega(QStringLiteral("CUPO"), QStringLiteral("C18"), QString());
        QString cupoV, descV, cupoL, descL, acu, acuV;
        Cupos::ControlCupos(cupos, cupoV, descV, cupoL, descL, acu, acuV, QStringLiteral("07"),
                            Value(Decimal(3)), Value(Decimal(100)), QStringLiteral("30701234568"),
                            Inicio::gCuit, QStringLiteral("0901.11.10.000N"), QStringLiteral("I"));
        Fuzz::require(cupoV == Fuzz::celda(1, 0) && cupoL == Fuzz::celda(2, 0),
                      "the quotas taken are the reply's");
        return true;
    },
    // Officialized declarations.
    [] {
        frmDecOfic &f = frmDecOfic::Carga();
        f.lstDec->clear();
        tomados(f, {{f.adcDde, QStringLiteral("01/01/2026")},
                    {f.adcHta, QStringLiteral("15/03/2026")}});
        f.cmdCons_Click();
        const int listadas = f.lstDec->topLevelItemCount();
        frmDecOfic::Descarga();
        if (listadas > 0)
            Fuzz::require(listadas == Fuzz::filas() - 1, "every declaration row is listed");
        return listadas > 0;
    },
    // Messages to the declarant: the download and the read receipts.
    [] {
        CMsgs mensajes;
        mensajes.GetMessages(Inicio::gCuit);
        Fuzz::require(mensajes.Count() == qMax(0, Fuzz::filas() - 1), "every message row is taken");
        return true;
    },
    [] {
        CMsgs mensajes;
        mensajes.Add(QStringLiteral("VELNA"), QStringLiteral("Aviso"), QStringLiteral("Texto"),
                     QStringLiteral("15/03/2026"), QStringLiteral("12"), true);
        return mensajes.UpdateMessages(QStringLiteral("T1"), QStringLiteral("ZEL-1"), Inicio::gCuit,
                                       QStringLiteral("15/03/2026"));
    },
    // From here on the windows read one reply part per request.
    // Tariff nomenclature: the keys under a key, then the description of the first one listed.
    [] {
        frmConPosAra f;
        tomados(f, {{f.adcCod, QStringLiteral("8471.30")}});
        f.cmdAcept_Click();
        if (!f.cmdBorrar->isEnabled())
            return false;
        for (int fila = 1; fila < Fuzz::filas(); ++fila) {
            const QString clave = Fuzz::celda(fila, 0);
            bool listada = false;
            for (int i = 0; i < f.lstDesc->topLevelItemCount() && !listada; ++i)
                listada = f.lstDesc->topLevelItem(i)->text(0) == clave;
            Fuzz::require(listada, "every key of the reply is listed");
        }
        for (int i = 0; i < f.lstDesc->topLevelItemCount(); ++i) {
            QTreeWidgetItem *fila = f.lstDesc->topLevelItem(i);
            if (fila->text(0).trimmed().isEmpty())
                continue;
            f.lstDesc->setCurrentItem(fila);
            fila->setSelected(true);
            f.BuscaDescSuf();
            break;
        }
        return true;
    },
    // A certificate's position checked against the nomenclature.
    [] {
        frmCtc f;
        if (!f.CallSaCons(QStringLiteral("8471.30.12")))
            return false;
        bool nombrada = false;
        for (int fila = 1; fila < Fuzz::filas() && !nombrada; ++fila) {
            const QString clave = Fuzz::celda(fila, 0);
            nombrada =
                clave == u"8471.30.12" || (clave.size() == 15 && clave.startsWith(u"8471.30.12"));
        }
        Fuzz::require(nombrada, "a position taken is one the reply names");
        return true;
    },
    // The package query: the titles, the lines and the transfers of a transport document.
    [] {
        frmConBultos f;
        hijo<Entrel>(f, "adcPref")->setText(QStringLiteral("HBL"));
        Entrel *numero = hijo<Entrel>(f, "adcNro");
        numero->setText(QStringLiteral("5501"));
        bool rechazo = false;
        Q_EMIT numero->CheckValue(rechazo);
        if (rechazo)
            return false;
        Fuzz::require(hijo<QTreeWidget>(f, "lstTras")->topLevelItemCount() <=
                          qMax(0, Fuzz::filasDe(2) - 1),
                      "a transfer is listed once per reply row at most");
        return true;
    },
    // The transfer of a declaration to the centraliser, its items backed.
    [] {
        FTrfDec f;
        f.CreaRsItemsCtc();
        f.AgregaRegItem(QStringLiteral("0001"), QStringLiteral("0001"),
                        QStringLiteral("8471.30.12"), QStringLiteral("07"), Decimal(10), Decimal());
        f.AgregaRegCtc(QStringLiteral("0001"), QStringLiteral("CTC00000000003"), 1, 1, 0);
        f.MuestraItem(QStringLiteral("0001"));
        f.AcIddtext->setText(QStringLiteral("24001EC01000203Y"));
        f.BOk_Click();
        return f.result() == QDialog::Accepted;
    },
};

// The first call whose window asks several times.
constexpr size_t primeraEnTurnos = 25;

} // namespace

// Set up before the first input, so that no input's time limit pays for the set-up.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    prepara();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    prepara();
    const size_t llamada = data[0] % std::size(llamadas);
    if (llamada < primeraEnTurnos)
        Fuzz::tomaRespuesta(data + 1, size - 1);
    else
        Fuzz::tomaTurnos(data + 1, size - 1);
    // Whatever a call stores is undone, so that one input never meets another's rows.
    Transaction deshecha(Fuzz::database());
    Fuzz::cajas().textos.clear();
    bool tomada = false;
    try {
        tomada = llamadas[llamada]();
    } catch (const ZelError &e) {
        Fuzz::require(!e.description().trimmed().isEmpty(), "a failure says why");
        tomada = true;
    }
    // A picker is never left loaded: as a static it would go after Qt's own at the exit.
    frmPosiCuit::Descarga();
    for (const QString &texto : Fuzz::cajas().textos)
        Fuzz::require(!texto.trimmed().isEmpty(), "a box says something");
    Fuzz::require(tomada || !Fuzz::cajas().textos.isEmpty(),
                  "a reply fills the window or a box says why");
    return 0;
}
