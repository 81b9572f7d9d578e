// The package lines of the packages window from the central system or the manifest.
#include "Inicio.h"

#include "BCompartido.h"
#include "BultosDb.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FBultos.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelSrv.h"
#include "ZelSrvDb.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Fills the package list of the loaded FBultos window, which must exist before any entry point is
// called. RecargaBultos relies on ConsultaBultos to ask the central service, replace the stored
// lines through BultosDb and list them. CargaBultosManifiesto shows the stored lines or works them
// out from the manifest title without storing them. Both close line entry through cierraEntrada,
// the first only after success, the second on each normal return.
FBultos &ventana()
{
    FBultos *f = FBultos::Cargado();
    Q_ASSERT(f);
    return *f;
}

void cierraEntrada(FBultos &f)
{
    Inicio::HabilitaControl(f.BInsBul, false);
    Inicio::HabilitaControl(f.BBajaBul, false);
    f.SetBultoValido();
}

void muestra45(int numero)
{
    Dialogs::message(Catalogo::ObtieneMensaje(numero), Catalogo::ObtieneMensaje(45),
                     Dialogs::Icon::Critical);
}

} // namespace

namespace Inicio {

bool RecargaBultos()
{
    FBultos &f = ventana();
    try {
        // Empties only the window's list; the stored lines are not touched until ReemplazaBultos
        // runs.
        f.LVBul->clear();
        if (!ConsultaBultos())
            return false;
        cierraEntrada(f);
        return true;
    } catch (const std::exception &e) {
        // ConsultaBultos shows its own standard exceptions and returns false, so this handler
        // serves the other steps.
        Dialogs::message(textoError(e), tituloError(), Dialogs::Icon::Critical);
        return false;
    }
}

bool ConsultaBultos()
{
    FBultos &f = ventana();
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        // The earlier declaration's identifier is the only value sent with the request.
        msg->PoneCelda(0, 0, f.gIdal);
        QString errText;
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_bul"), msg, 45, 15, errText))
            return false;
        // Row 0 holds no package line, so a reply of one row counts as empty; with three rows,
        // rows 1 and 2 are read.
        if (msg->Filas() <= 1) {
            muestra45(5030);
            return false;
        }
        QList<QStringList> filas;
        for (int i = 1; i < msg->Filas(); ++i) {
            QStringList fila;
            for (int c = 0; c < 9; ++c)
                fila.append(msg->Celda(i, c));
            filas.append(fila);
        }
        Decimal total;
        // Also sets total, which decides the result below.
        const QVector<QStringList> lineas = BultosDb::ReemplazaBultos(f.gIddt, filas, total);
        f.LVBul->clear();
        for (const QStringList &linea : lineas)
            f.AgregaLinea(linea);
        // The new lines are already stored and listed at this point; a zero total only makes the
        // result false, so RecargaBultos leaves line entry open.
        if (total.isZero()) {
            muestra45(5032);
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        Dialogs::message(textoError(e), tituloError(), Dialogs::Icon::Critical);
        return false;
    }
}

bool CargaBultosManifiesto(bool &pMantiene)
{
    FBultos &f = ventana();
    f.LVBul->clear();
    bool resultado = false;
    const QVector<QStringList> guardadas = BultosDb::LeeBultosManifiesto(f.gIddt);
    if (!guardadas.isEmpty()) {
        for (const QStringList &linea : guardadas)
            f.AgregaLinea(linea);
        resultado = true;
        // Without pMantiene the stored lines stay listed while the manifest is consulted, and the
        // query's result replaces the true set above.
        if (pMantiene) {
            cierraEntrada(f);
            return true;
        }
    }
    // When gEstadoLdsBul is set no query is made, and the result only tells whether stored lines
    // were found.
    if (!f.gEstadoLdsBul) {
        Recordset lineas;
        Decimal pesoTotal;
        QString errText;
        resultado = ZelSrvDb::ConsultaLineas(f.LaIdsoDesc->text(), f.AcCddtpfxtit->text(),
                                             f.AcCddtcrpzn1->text(), f.gFraccionado,
                                             QStringLiteral("B"), lineas, pesoTotal, errText);
        if (resultado) {
            CDataBase &db = baseDeDatos();
            f.gNldsmsrbrt = pesoTotal;
            // The procedure and the free-zone test do not depend on the line, so they are worked
            // out once before the loop.
            const qint16 procedimiento = db.NatPtr(QStringLiteral("PROCDDT"), f.gCddtprd);
            const bool zonaFranca = TipoDest::EsTipoZF1(Constantes::gIstaActual, db.OperDate());
            bool primera = true;
            for (lineas.moveFirst(); !lineas.eof(); lineas.moveNext()) {
                Decimal cantidad;
                Decimal peso;
                QString falSob;
                BCompartido::CalculaFaltaSobra(falSob, lineas, cantidad, procedimiento, zonaFranca,
                                               peso);
                f.gFalSob = falSob;
                // The list is emptied only when a first manifest line arrives, so a query without
                // lines leaves the stored ones on view.
                if (primera) {
                    f.LVBul->clear();
                    primera = false;
                }
                auto texto = [&](const char *c) {
                    return UtilFnc::LeeCampoTexto(lineas.value(QLatin1String(c)));
                };
                // Rounded to whole units and used for both the fifth and the eighth column: a
                // quantity of 12.4 gives 12 in each.
                const QString aDeclarar = cantidad.rounded(0).format(0);
                f.AgregaLinea({texto("cldsnatemb"), texto("tldsext"),
                               BultosDb::FormatoCantidad(UtilFnc::LeeCampoDecimal(
                                   lineas.value(QStringLiteral("cant_total")))),
                               BultosDb::FormatoPeso(peso), aDeclarar, texto("lldsnumcls"),
                               texto("tldsuntmsr"), aDeclarar,
                               QString::number(UtilFnc::LeeCampoDecimal(
                                                   lineas.value(QStringLiteral("nldsnumlin")))
                                                   .rounded(0)
                                                   .toLongLong())});
            }
        }
    }
    // Line entry is closed even when the query failed and the result is false.
    cierraEntrada(f);
    return resultado;
}

} // namespace Inicio
