// The readers of the central system's replies to the customs connection component and its
// callers, each over any reply: the first byte of the input chooses the call (the sign-in, the
// officialization, the post-shipment's, the header of an officialized declaration, each
// straight and through the main window's steps, and the package lines of the packages
// window), the rest is the replies every service answers in turn, one part per request
// between form feeds (rows split at new lines, cells at tabs), served by a velna-sim of the
// run's own. Whatever the reply, a call takes it (and what it takes is what the reply says)
// or says why, in a box or an error whose text is not blank; a registration is never taken
// without its number, and stored package lines are replaced whole or not at all. What a call
// stores is undone after it.
#include "CDataBase.h"
#include "FBultos.h"
#include "FMain.h"
#include "FuzzDatabase.h"
#include "FuzzDialogs.h"
#include "FuzzSim.h"
#include "FuzzSupport.h"
#include "FuzzTurnos.h"
#include "Globals.h"
#include "Inicio.h"
#include "InicioOficializacion.h"
#include "InicioSesion.h"
#include "Recordset.h"
#include "Reimpresion.h"
#include "Vorn.h"
#include "ZelError.h"

#include <QApplication>
#include <QTreeWidget>

#include <functional>

namespace {

const QString Declaracion = QStringLiteral("26001EC01000001X");

void prepara()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    Fuzz::offscreenApplication<QApplication>();
    CDataBase &db = Fuzz::database();
    Fuzz::cajas().anotaTextos = true;
    Fuzz::sirveRespuesta(
        db, {"or_ingreso", "or_oficializa", "or_oficializa_post", "or_declaracion", "sd_bul"});
    db.setOperDate(QStringLiteral("15/03/2026"));
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gIddtActual = Declaracion;
    Inicio::gCuit = QStringLiteral("20314567898");
    Inicio::gIdUsuario = QStringLiteral("USR0001");
    // The main window, never shown: its connection component is the one the steps use.
    FMain::Carga();
    FBultos &bultos = FBultos::Carga();
    bultos.gIddt = Declaracion;
    bultos.gIdal = QStringLiteral("25001IC04000101S");
    // The line the earlier reply left, which a reply not taken keeps.
    db.Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB, QBULDSP) "
                              "VALUES (?, 1, 'CJ', 4)"),
               {Declaracion});
}

int cajas()
{
    return int(Fuzz::cajas().textos.size());
}

qint64 cuenta(const QString &sql)
{
    Recordset rs;
    Fuzz::database().GetRs(sql, {Declaracion}, rs);
    return rs.value(0).toInt();
}

Vorn &componente()
{
    Vorn &v = *FMain::Carga().ZelSp;
    v.setConexion(Fuzz::database());
    v.setClaveHost(Constantes::gMainHost);
    return v;
}

// A sign-in straight to the component, with the first reply; true when it was taken.
bool ingresa(Vorn &v)
{
    QString cuit = Inicio::gCuit, usuario = Inicio::gIdUsuario, version = QStringLiteral("4.0"),
            aduana = Constantes::gAduana;
    try {
        const QString nombre = v.Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);
        Fuzz::require(
            nombre == Fuzz::celdaDe(0, 1, 0) && v.TipoAgente() == Fuzz::celdaDe(0, 1, 1) &&
                v.TipoUsuario() == Fuzz::celdaDe(0, 1, 2) && v.IdRed() == Fuzz::celdaDe(0, 1, 3),
            "a sign-in takes the reply's name, agent and user type and network user");
        return true;
    } catch (const ZelError &e) {
        Fuzz::require(!e.description().trimmed().isEmpty(), "a refused sign-in says why");
        Fuzz::require(v.TipoAgente().isEmpty() && v.IdRed().isEmpty(),
                      "a refused sign-in keeps nothing of an earlier one");
        return false;
    }
}

// The main window's sign-in step with the first reply.
bool iniciaSesion()
{
    QString version = QStringLiteral("4.0");
    const int antes = cajas();
    const bool ok = Inicio::IniciaSesion(version);
    Fuzz::require(ok || cajas() > antes, "a refused sign-in shows why");
    return ok;
}

const std::function<void()> llamadas[] = {
    // The component's own members, each after a sign-in.
    [] { ingresa(componente()); },
    [] {
        Vorn &v = componente();
        if (!ingresa(v))
            return;
        QString iddt = Declaracion, canal, ramo, morado, fecha;
        const QString numero = v.Oficializa(iddt, 2, canal, ramo, morado, fecha);
        Fuzz::require(numero == Fuzz::celdaDe(1, 1, 0) && canal == Fuzz::celdaDe(1, 1, 1) &&
                          ramo == Fuzz::celdaDe(1, 1, 2) && morado == Fuzz::celdaDe(1, 1, 3) &&
                          fecha == Fuzz::celdaDe(1, 1, 4),
                      "an officialization takes the reply's number, channel, branch and date");
    },
    [] {
        Vorn &v = componente();
        if (!ingresa(v))
            return;
        QString iddt = Declaracion;
        v.OficializaPost(iddt, 1);
    },
    [] {
        Vorn &v = componente();
        QString numero = Declaracion, item = QStringLiteral("0000"), modo = QStringLiteral("0"),
                cuit = Inicio::gCuit;
        Fuzz::require(!v.ObtieneDeclaracion(numero, item, modo, cuit).isEmpty(),
                      "a declaration read is not empty");
    },
    // The main window's steps.
    [] { iniciaSesion(); },
    [] {
        if (!iniciaSesion())
            return;
        QString iddt = Declaracion;
        qint16 valor = 1;
        const int antes = cajas();
        Fuzz::require(Inicio::EnviaIddtSesion(iddt, valor) || cajas() > antes,
                      "a refused post-shipment says why");
    },
    [] {
        if (!iniciaSesion())
            return;
        QString numero, canal, morado, ramo, fecha;
        const int antes = cajas();
        Inicio::gNroOficializacion.clear();
        if (Inicio::RegistraOficializacion(numero, canal, morado, ramo, fecha)) {
            Fuzz::require(!numero.trimmed().isEmpty() && numero == Fuzz::celdaDe(1, 1, 0) &&
                              Inicio::gNroOficializacion == numero,
                          "a registration taken has the reply's number");
        } else {
            Fuzz::require(cajas() > antes && Inicio::gNroOficializacion.isEmpty(),
                          "a registration not taken says why and keeps no number");
        }
    },
    [] {
        qint16 items = 0;
        QString iddt, canal, ramo, fecha, eta;
        const qint64 antes = cuenta(QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDT = ?"));
        const int cajasAntes = cajas();
        if (!Reimpresion::TraeCaratula(Declaracion, QStringLiteral("0000"), QStringLiteral("0"),
                                       Inicio::gCuit, items, iddt, canal, ramo, fecha, eta))
            Fuzz::require(cajas() > cajasAntes &&
                              cuenta(QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDT = ?")) ==
                                  antes,
                          "a header not read says why and stores nothing");
    },
    // The package lines of the earlier declaration, replacing the stored ones.
    [] {
        FBultos &f = FBultos::Carga();
        const int antes = cajas();
        const bool ok = Inicio::ConsultaBultos();
        const qint64 guardadas = cuenta(QStringLiteral("SELECT COUNT(*) FROM BUL WHERE IDDT = ?"));
        if (ok) {
            Fuzz::require(guardadas == Fuzz::filas() - 1 &&
                              f.LVBul->topLevelItemCount() == guardadas,
                          "every package line of the reply is stored and listed");
        } else {
            Fuzz::require(cajas() > antes, "package lines not taken say why");
            Fuzz::require(guardadas == 1 || guardadas == Fuzz::filas() - 1,
                          "the stored lines are replaced whole or not at all");
        }
    },
};

} // namespace

// Set up before the first input, so that no input's time limit pays for the set-up.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    prepara();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    prepara();
    return Fuzz::correEnTurnos(data, size, llamadas);
}
