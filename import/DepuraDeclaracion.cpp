// The header check run: its frame, the chain of office, destination type, importer, agent,
// product code and indicator row, and the close.
#include "DepuraCabecera.h"
#include "DepuraDeclaracionCorrida.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "FCaratulaValida.h"
#include "Globals.h"
#include "LeeArchivoCaratula.h"
#include "StringTable.h"
#include "UtilFnc.h"

namespace LeeArchivo {

namespace Cabecera {

// Leaves the record set on the first matching line, which valor, linea and campo then read; false
// means there is no line to read. The filter stays in place, so a later search must set its own.
bool Corrida::filtra(const QString &criterio)
{
    rs.setFilter(QString());
    rs.setFilter(criterio);
    rs.moveFirst();
    return !rs.eof();
}

bool Corrida::filtraDDT(const char *campo)
{
    return filtra(QStringLiteral("TABLA = 'DDT' AND CAMPO = '") + QLatin1String(campo) + u'\'');
}

QString Corrida::valor() const
{
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("VALOR")));
}

QString Corrida::linea() const
{
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LINEA")));
}

QString Corrida::campo() const
{
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CAMPO")));
}

// Names the line the cursor stands on, so callers filter to the offending field before building
// their text.
QString Corrida::enLinea() const
{
    return StringTable::text(955) + linea() + QStringLiteral(", campo = ") + campo();
}

// Reports without touching resultado, so the finding alone does not fail the run.
void Corrida::agrega(const QString &fuente, const QString &numero, const QString &texto)
{
    AgregaError(QString(), fuente, numero, texto);
}

QString FaltaCampo(int texto, const char *campo)
{
    return StringTable::text(texto) + QStringLiteral(", campo = ") + QLatin1String(campo);
}

// Distinct block numbers under the current filter, in order of first appearance: lines of blocks
// 2, 2, 1 give 2, 1. Callers take the list first because their work on each block changes the
// filter.
QList<int> Bloques(Recordset &rs)
{
    QList<int> bloques;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const int b = int(rs.value(QStringLiteral("BLOQUE")).toInt());
        if (!bloques.contains(b))
            bloques.append(b);
    }
    rs.moveFirst();
    return bloques;
}

namespace {

QString fuenteCaratula()
{
    return StringTable::text(981);
}

// Sections 1 to 6: each ends the run at its first finding.
bool cadena(Corrida &c, Recordset &gen)
{
    CDataBase &db = *Inicio::gDataBase;

    if (!c.filtraDDT("CDDTBUR")) {
        c.bloquea(fuenteCaratula(), QString(), FaltaCampo(982, "CDDTBUR"));
        return false;
    }
    // An empty session office accepts the declaration's and takes it over below; one already set
    // must match exactly.
    if (!Constantes::gAduana.isEmpty() && c.valor() != Constantes::gAduana) {
        c.bloquea(fuenteCaratula(), QStringLiteral("9106"),
                  Catalogo::ObtieneMensaje(9106) + c.enLinea());
        return false;
    }
    if (Constantes::gAduana.isEmpty())
        Constantes::gAduana = c.valor();
    QString nodo;
    if (BCompartido::ObtieneNodoAduana(Constantes::gAduana, nodo))
        Constantes::gMainHost = nodo;

    if (!c.filtraDDT("ISTA")) {
        c.bloquea(fuenteCaratula(), QString(), FaltaCampo(983, "ISTA"));
        return false;
    }
    const QString ista = c.valor().toUpper();
    c.rs.setValue(QStringLiteral("VALOR"), ista);
    c.rs.updateBatch();
    {
        bool rechazo = false;
        QString numero, procedimiento;
        ValidaIsta(ista, rechazo, nullptr, QString(), numero, procedimiento, nullptr, c.mensaje,
                   QString());
        if (rechazo) {
            // Back to the ISTA line after the batch update and the check, since enLinea reads the
            // current line.
            c.filtraDDT("ISTA");
            c.bloquea(fuenteCaratula(), QString(), c.mensaje + c.enLinea());
            return false;
        }
    }
    // Set only once accepted: the importer check, ObtieneCddtprd and the GEN lookup below use it.
    Constantes::gIstaActual = ista;

    if (!c.filtraDDT("NDDTIMMIOE")) {
        c.bloquea(fuenteCaratula(), QString(), FaltaCampo(984, "NDDTIMMIOE"));
        return false;
    }
    {
        bool rechazo = false;
        bool interactivo = false;
        QString nombre;
        // The message may still hold text from ValidaIsta, so a refusal is read by comparison:
        // unchanged means no answer came, a text that reads as a number, such as 410, is a
        // catalogue number, and anything else is shown as it is.
        const QString inicial = c.mensaje;
        ValidaNddtimmioe(c.valor(), rechazo, interactivo, Constantes::gIstaActual, nombre, nullptr,
                         c.mensaje);
        if (rechazo) {
            bool esNumero = false;
            const int numero = c.mensaje.toInt(&esNumero);
            QString texto;
            if (c.mensaje == inicial)
                // The register could not be asked: say which service failed.
                texto = Catalogo::ObtieneMensaje(16) + QStringLiteral(" - sd_ipr");
            else if (esNumero)
                texto = Catalogo::ObtieneMensaje(numero);
            else
                texto = c.mensaje;
            c.bloquea(fuenteCaratula(), QString(), texto + c.enLinea());
            return false;
        }
    }
    // Kept for SeccionTerceros, which refuses a third party bearing the importer's own number.
    c.cuitImportador = c.valor();

    if (!c.filtraDDT("CDDTAGR")) {
        c.bloquea(fuenteCaratula(), QString(), FaltaCampo(985, "CDDTAGR"));
        return false;
    }
    if (c.valor() != Inicio::gCuit) {
        c.bloquea(fuenteCaratula(), QString(), StringTable::text(691) + c.enLinea());
        return false;
    }

    // The file's product code is not checked but overwritten with GEN's, or added in block 1 when
    // missing. Without a valid GEN row it becomes empty, and the lookup below then ends the run
    // with message 492.
    const QString producto = ObtieneCddtprd(Constantes::gIstaActual);
    if (!c.filtraDDT("CDDTPRD")) {
        AgregaRegistro(c.rs, QStringLiteral("DDT"), QStringLiteral("CDDTPRD"), producto, 1, 0,
                       QString(), 200);
    } else {
        c.rs.setValue(QStringLiteral("VALOR"), producto);
    }
    c.rs.updateBatch();
    c.filtraDDT("CDDTPRD");

    QString hoy = db.OperDate();
    if (!db.ValidaRef(QStringLiteral("GEN"), QStringLiteral("ISTA"), Constantes::gIstaActual, hoy,
                      QStringLiteral("DGENEFF"), QStringLiteral("DGENFIN"), gen)) {
        c.bloquea(fuenteCaratula(), QString(), Catalogo::ObtieneMensaje(492) + c.enLinea());
        return false;
    }
    // SeccionBultos and SeccionTerceros decide on these: P refuses lines of their kind, and O in
    // gIndTrc demands third parties.
    gIndBul = UtilFnc::LeeCampoTexto(gen.value(QStringLiteral("IBUL")));
    gIndTrc = UtilFnc::LeeCampoTexto(gen.value(QStringLiteral("ITRC")));
    return true;
}

} // namespace

} // namespace Cabecera

bool DepuraDeclaracion(Recordset &rs)
{
    using namespace Cabecera;
    Corrida c(rs);
    rs.setFilter(QString());
    {
        Recordset gen;
        // The sections rely on session values and indicators the chain sets, so a failed chain
        // returns before them.
        if (!cadena(c, gen))
            return false;
        SeccionIndicadores(c, gen);
    }
    SeccionMontos(c);
    SeccionCodigos(c);
    SeccionesGenerales(c);
    SeccionIngresosBrutos(c);
    SeccionBultos(c);
    SeccionTerceros(c);
    SeccionTablas(c);
    // Runs after the sections because it deletes DDT lines from the set they read; false means no
    // valid GEN row and fails the run.
    if (!DepuraCamposDDT(rs)) {
        AgregaError(QString(), StringTable::text(1001), QStringLiteral("-9999"),
                    QStringLiteral("Error al Depurar Datos de la Declaración"));
        c.resultado = false;
    }
    return c.resultado;
}

} // namespace LeeArchivo
