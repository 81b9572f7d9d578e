// The header run's package lines (completed with their number and unit) and third parties.
#include "DepuraCabecera.h"
#include "DepuraDeclaracionCorrida.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "StringTable.h"
#include "UtilFnc.h"

namespace LeeArchivo::Cabecera {

namespace {

// What the package lines are checked with; read once for the section.
struct ReglasBultos
{
    QString tipoRechazado; // TIPEMB option 4
    QString tipoUnitario;  // TIPEMB option 1
    bool exporta = false;
};

// Checks one package block and, when it passes, completes it. The fields are gathered in a single
// walk, then the checks stop at the block's first finding; the caller still goes on to the next
// block.
void revisaBulto(Corrida &c, const ReglasBultos &reglas, int bloque, int posicion)
{
    const QString fuente = StringTable::text(999);
    c.filtra(QStringLiteral("TABLA = 'BUL' AND BLOQUE = '") + QString::number(bloque) + u'\'');
    QString naturaleza, tipo, manifiesto, declarada, unidad, transporte;
    bool conUnidad = false;
    // A field the block repeats keeps its last value, and a field not named here is passed over.
    while (!c.rs.eof()) {
        const QString campo = c.campo();
        if (campo == u"CBULNATEMB")
            naturaleza = c.valor();
        else if (campo == u"CBULEXT")
            tipo = c.valor();
        else if (campo == u"QBULDSO")
            manifiesto = c.valor();
        else if (campo == u"QBULDECLAR")
            declarada = c.valor();
        else if (campo == u"QBULUMMBRT")
            unidad = c.valor();
        else if (campo == u"CDDTMDETRN")
            transporte = c.valor();
        else if (campo == u"CBULUNTMSR") {
            conUnidad = true;
            // Accepted only after the walk, since accepting a batch can rebuild the view under the
            // cursor.
            c.rs.setValue(QStringLiteral("VALOR"), QStringLiteral("61"));
        }
        c.rs.moveNext();
    }
    // The unit is "61" whatever the checks below find.
    c.rs.updateBatch();
    if (manifiesto.isEmpty()) {
        c.bloquea(fuente, QString(), QStringLiteral("Falta el campo QBULDSO en la tabla BUL."));
        return;
    }
    // Compared as text, so 10 and 010 differ, and a missing QBULDECLAR fails here as well.
    if (declarada != manifiesto) {
        c.bloquea(fuente, QString(),
                  QStringLiteral("La cantidad declarada en el Manifiesto debe ser igual a la "
                                 "cantidad declarada."));
        return;
    }
    QString etiqueta;
    qint32 numero = 0;
    // A refusal comes back with its own source label and catalogue number, which the report uses
    // in place of fuente.
    if (!BCompartido::ValidaLineaBulto(naturaleza, tipo, reglas.tipoRechazado, manifiesto,
                                       declarada, unidad, transporte, reglas.exporta,
                                       reglas.tipoUnitario, etiqueta, numero)) {
        c.bloquea(etiqueta, QString::number(numero), Catalogo::ObtieneMensaje(numero));
        return;
    }
    // Numbered by position in the section, not by block: blocks 4 and 9 get 001 and 002. A refused
    // block still uses up its position, so 9 stays 002 when 4 fails.
    AgregaRegistro(c.rs, QStringLiteral("BUL"), QStringLiteral("NBULLIG"),
                   QStringLiteral("%1").arg(posicion, 3, 10, QLatin1Char('0')), bloque, 0,
                   QString(), 200);
    // Added only when the walk found no unit line, or the block would carry two.
    if (!conUnidad)
        AgregaRegistro(c.rs, QStringLiteral("BUL"), QStringLiteral("CBULUNTMSR"),
                       QStringLiteral("61"), bloque, 0, QString(), 200);
    c.rs.updateBatch();
}

} // namespace

// Having no package lines is no finding here. When there are some, the indicator is judged first,
// then the STA row, and the blocks are examined only if neither rules packages out.
void SeccionBultos(Corrida &c)
{
    CDataBase &db = *Inicio::gDataBase;
    const QString todas = QStringLiteral("TABLA = 'BUL'");
    if (!c.filtra(todas))
        return;
    if (gIndBul == u"P") {
        c.bloquea(StringTable::text(999), QString(),
                  StringTable::text(1000) + StringTable::text(955) + c.linea());
        return;
    }
    Recordset sta;
    QString hoy = db.OperDate();
    if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), Constantes::gIstaActual, hoy,
                      QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta)) {
        c.bloquea(StringTable::text(981), QString(), Catalogo::ObtieneMensaje(410) + c.enLinea());
        return;
    }
    // Packages do not apply to this destination type: the lines are dropped with a notice instead
    // of a blocking finding, so the run can still succeed.
    if (UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("CSTACANDSO"))) == Constantes::gSi ||
        UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("CSTADEPALM"))) ==
            db.PtrCNat(QStringLiteral("ESN"), 3)) {
        c.agrega(StringTable::text(999), QString(), StringTable::text(1000));
        gHayAvisos = true;
        // BorraRegistros deletes whatever the filter shows, so it must show package lines alone.
        c.filtra(todas);
        BorraRegistros(c.rs);
        return;
    }
    ReglasBultos reglas;
    reglas.tipoRechazado = db.PtrCNat(QStringLiteral("TIPEMB"), 4);
    reglas.tipoUnitario = db.PtrCNat(QStringLiteral("TIPEMB"), 1);
    reglas.exporta = db.NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 1;
    // Needs the filter on all BUL lines, still in place from the start; revisaBulto narrows it for
    // each block.
    const QList<int> bloques = Bloques(c.rs);
    for (int i = 0; i < bloques.size(); ++i)
        revisaBulto(c, reglas, bloques[i], i + 1);
}

void SeccionTerceros(Corrida &c)
{
    const QString fuente = StringTable::text(1001);
    if (!c.filtra(QStringLiteral("TABLA = 'TRC'"))) {
        // The absence of third parties is a finding only when the indicator is O.
        if (gIndTrc == u"O")
            c.bloquea(fuente, QString(), StringTable::text(1002) + StringTable::text(955));
        return;
    }
    if (gIndTrc == u"P") {
        c.bloquea(fuente, QString(),
                  StringTable::text(1003) + StringTable::text(955) + c.linea());
        return;
    }
    for (const int bloque : Bloques(c.rs)) {
        // Opens with the quote that closes the CAMPO value: block 2 gives CAMPO = 'CTRCNUMDOC' AND
        // BLOQUE = '2'.
        const QString enBloque = QStringLiteral("' AND BLOQUE = '") + QString::number(bloque) +
                                 u'\'';
        if (!c.filtra(QStringLiteral("TABLA = 'TRC' AND CAMPO = 'CTRCNUMDOC") + enBloque)) {
            c.bloquea(fuente, QString(),
                      StringTable::text(1005) + QStringLiteral(", campo = CTRCNUMDOC"));
            continue;
        }
        // The block goes on to its document type after this finding, so it can report both 2005
        // and 2020.
        if (c.valor() == c.cuitImportador)
            c.bloquea(fuente, QString(),
                      Catalogo::ObtieneMensaje(2005) + StringTable::text(955) + c.linea() +
                          QStringLiteral(", campo = CTRCNUMDOC"));
        if (!c.filtra(QStringLiteral("TABLA = 'TRC' AND CAMPO = 'CTRCTIPDOC") + enBloque)) {
            c.bloquea(fuente, QString(),
                      StringTable::text(1004) + QStringLiteral(", campo = CTRCTIPDOC"));
            continue;
        }
        // A result of -1 means DOCTRC has no such type. The value is quoted through ValorEnTexto
        // because it comes from the file and could break the line.
        if (Inicio::gDataBase->NatPtr(QStringLiteral("DOCTRC"), c.valor()) == -1)
            c.bloquea(fuente, QString(),
                      Catalogo::ObtieneMensaje(2020) + StringTable::text(955) + c.linea() +
                          QStringLiteral(" ( ") + ValorEnTexto(c.valor()) +
                          QStringLiteral(" ), campo = CTRCTIPDOC"));
    }
}

} // namespace LeeArchivo::Cabecera
