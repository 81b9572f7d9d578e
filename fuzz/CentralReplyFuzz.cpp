// The readers of the central system's replies that the declaration's steps ask for, each over
// any reply: the first byte of the input chooses the call (the description of a position, the
// manifest titles and lines, the payment of a settlement, the cancellation between
// subregimes, the print with the selectivity channel), the rest is the replies every service
// answers in turn, one part per request between form feeds (rows split at new lines, cells at
// tabs), served by a velna-sim of the run's own. Whatever the reply, a call takes it (and what
// it takes is what the reply says) or tells why: in its error text in silent mode, in a box
// whose text is not blank, or in an error it raises; it never asks forever. What a call
// stores is undone after it.
#include "BatchFncSubregimen.h"
#include "CDataBase.h"
#include "CImpCaratulaPie.h"
#include "FuzzDatabase.h"
#include "FuzzDialogs.h"
#include "FuzzSim.h"
#include "FuzzSupport.h"
#include "FuzzTurnos.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Recordset.h"
#include "ZelError.h"
#include "ZelSrvDb.h"

#include <QGuiApplication>

#include <functional>

namespace {

const QString Declaracion = QStringLiteral("26001EC01000001X");

void prepara()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    // The calls set the wait pointer, as they do under the program's window.
    Fuzz::offscreenApplication<QGuiApplication>();
    CDataBase &db = Fuzz::database();
    Fuzz::cajas().anotaTextos = true;
    Fuzz::sirveRespuesta(db,
                         {"sd_desczur", "sd_mani", "sd_lineas", "sd_pago", "sd_cansal", "sd_nimp"});
    db.setOperDate(QStringLiteral("15/03/2026"));
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gIddtActual = Declaracion;
    Inicio::gNroOficializacion = QStringLiteral("26001EC01000001X");
    // An export officialized after the channel's threshold, whose print asks the central
    // system for the channel.
    for (const auto &[tipo, opcion, codigo, nombre] :
         {std::tuple{"IMPEXP", 0, "I", "IMPORTACION"}, std::tuple{"IMPEXP", 1, "E", "EXPORTACION"},
          std::tuple{"IMPCCN", 1, "EC01", "01/01/2020"}})
        db.Execute(
            QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(tipo), opcion, QString::fromLatin1(codigo),
             QString::fromLatin1(nombre)});
    db.Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTIMPEXP, DDDTOFICIA) "
                              "VALUES (?, ?, 'EC01', 'E', ?)"),
               {Declaracion, Declaracion, Value(QDate(2026, 3, 15))});
}

int cajas()
{
    return int(Fuzz::cajas().textos.size());
}

qint64 filasDe(const QString &sql)
{
    Recordset rs;
    Fuzz::database().GetRs(sql, {}, rs);
    return rs.value(0).toInt();
}

// A call fails saying why: in the silent call's error text, or in a box.
void diceFalla(const QString &errText, int cajasAntes)
{
    Fuzz::require(!errText.trimmed().isEmpty() || cajas() > cajasAntes,
                  "a reply not taken says why");
}

const std::function<void()> llamadas[] = {
    // The description of a position, silent and shown.
    [] {
        for (const bool muestra : {false, true}) {
            QString descripcion, error;
            const int antes = cajas();
            if (ItemDb::ObtieneDescPosicion(QStringLiteral("8471.30.12"),
                                            QStringLiteral("20260315"), descripcion, error,
                                            muestra))
                Fuzz::require(descripcion == Fuzz::celdaDe(muestra, 1, 0),
                              "the description is the reply's");
            else
                diceFalla(muestra ? QString() : error, antes);
        }
    },
    // The manifest's titles, page after page.
    [] {
        Recordset titulos;
        qint16 cantidad = 0;
        qint32 error = 0;
        const int antes = cajas();
        if (ZelSrvDb::ConsultaManifiesto(QStringLiteral("HBL"), QStringLiteral("5501"), QString(),
                                         QStringLiteral("C"), cantidad, titulos, error)) {
            Fuzz::require(cantidad > 0 && titulos.recordCount() >= cantidad,
                          "every manifest counted has its titles");
        } else {
            Fuzz::require(error != 0 || cajas() > antes, "a refused manifest query says why");
        }
    },
    // The lines of a title.
    [] {
        Recordset lineas;
        Decimal peso;
        for (const bool silenciosa : {true, false}) {
            QString error = silenciosa ? QStringLiteral("0") : QString();
            const int antes = cajas();
            bool tomada = false;
            try {
                tomada = ZelSrvDb::ConsultaLineas(QStringLiteral("26001MANI000044X"),
                                                  QStringLiteral("HBL"), QStringLiteral("5501"),
                                                  QStringLiteral("N"), QStringLiteral("C"), lineas,
                                                  peso, error);
            } catch (const ZelError &e) {
                Fuzz::require(!e.description().trimmed().isEmpty() && lineas.recordCount() == 0,
                              "a line that cannot be read says why and gives no line");
                continue;
            }
            if (tomada)
                Fuzz::require(lineas.recordCount() == Fuzz::filasDe(silenciosa ? 0 : 1) - 1,
                              "every line of the reply is taken");
            else
                diceFalla(silenciosa && error != u"0" ? error : QString(), antes);
        }
    },
    // The payment of a settlement.
    [] {
        const int antes = cajas();
        if (!ZelSrvDb::EnviaPago(QStringLiteral("26001LIQ0000001X")))
            diceFalla(QString(), antes);
    },
    // Whether one subregime cancels another.
    [] {
        qint32 numero = 0;
        BatchFnc::ValidaSCT_Srv(QStringLiteral("IT14"), QStringLiteral("EC01"), numero);
    },
    // The print after the filing, with the channel asked for and its receipt kept.
    [] {
        Recordset ddt;
        Fuzz::database().GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDT = ?"), {Declaracion},
                               ddt);
        QList<std::pair<int, QString>> campos;
        const qint64 antes = filasDe(QStringLiteral("SELECT COUNT(*) FROM CPL"));
        CaratulaPie(Fuzz::database(),
                    [&](const QString &, const QString &valor, int posicion) {
                        campos.append({posicion, valor});
                    })
            .CargarPie(ddt, CaratulaPie::Oficializacion, QStringLiteral("V"), QString(),
                       QStringLiteral("ROTULO"), QStringLiteral("3"), QStringLiteral("15/03/2026"));
        const qint64 guardados = filasDe(QStringLiteral("SELECT COUNT(*) FROM CPL"));
        Fuzz::require(guardados == antes || guardados == antes + 1,
                      "a channel print keeps at most its receipt");
        QString canal;
        for (const auto &[posicion, valor] : campos)
            if (posicion == 143)
                canal = valor;
        Fuzz::require(guardados == antes || canal.startsWith(QStringLiteral("VERDE")),
                      "a receipt kept prints the channel");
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
