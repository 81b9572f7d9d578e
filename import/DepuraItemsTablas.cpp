// The checks of an item's label, cancellation and advantage blocks, and the clean-up of the
// item fields at the close of the run.
#include "DepuraItemsCorrida.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "CatalogoSubregimen.h"
#include "Globals.h"
#include "ItemDb.h"
#include "LeeArchivoPasos.h"
#include "TercerorsOrg.h"
#include "UtilFnc.h"

namespace LeeArchivo {

using namespace Items;

namespace {

// A column the block does not carry gives a default Campo, so a missing field and an empty one
// both come back as empty text and the checks below treat them alike.
QString valorDe(const QHash<QString, Campo> &valores, const char *campo)
{
    return valores.value(QString::fromLatin1(campo)).valor;
}

// Reads the row `rs` stands on. The callers run valoresBloque() first, so they rely on it leaving
// the set on a row of the same block. The number goes through cuatro() because it is compared with
// NART as text.
QString itemDelBloque(Recordset &rs)
{
    return cuatro(rs.value(QStringLiteral("ITEM")).toInt());
}

// Whether a query with bound values gives a row; its rows stay in `rs`.
bool hayFilas(const QString &sql, const QList<Value> &valores, Recordset &rs)
{
    return Inicio::gDataBase->GetRs(sql, valores, rs);
}

} // namespace

// Checks one label block. A failed check does not end the run: `entrada` records the error and
// turns the result false, so a single call lists the faults of all four fields. `orden` is the
// number ISBT has to repeat.
bool DepuraRTL(Recordset &rs, int orden)
{
    const QHash<QString, Campo> valores = valoresBloque(rs);
    const int itemNro = int(rs.value(QStringLiteral("ITEM")).toInt());
    const QString item4 = cuatro(itemNro);
    const QString k4 = cuatro(orden);
    const QString fuente = err(2244);
    const QString sufijo = texto(1016) + item4 + texto(1059) + k4;
    bool resultado = true;
    const auto entrada = [&](const QString &item, const QString &descripcion) {
        AgregaError(item, fuente, QString(), descripcion);
        resultado = false;
    };

    const QString nart = valorDe(valores, "NART");
    if (nart.isEmpty())
        entrada(item4, err(9189) + QStringLiteral(" RTL ") + sufijo);
    else if (nart != item4)
        entrada(item4, texto(1055) + item4 + texto(1059) + k4 +
                           QStringLiteral("-Campo NART, tabla RTL"));

    // The order of the tests matters. A text that is no integer must be turned away before
    // `numero` is read, and the limit comes before the match: 300 passes it, while 301 is refused
    // even when `orden` is 301.
    const Campo isbt = valores.value(QStringLiteral("ISBT"));
    qint64 numero = 0;
    if (isbt.valor.isEmpty()) {
        entrada(item4, err(2246) + QStringLiteral(" RTL, en ") + sufijo);
    } else if (!enteroDe(isbt.valor, numero)) {
        // A number that cannot be compared with the limit is refused on its own line.
        entrada(item4, texto(1057) + k4 + texto(1058) + item4 + texto(955) + isbt.linea +
                           QStringLiteral(", campo = ISBT"));
    } else if (numero > 300) {
        entrada(item4, texto(1062) + sufijo + QStringLiteral(", campo ISBT, tabla RTL."));
    } else if (isbt.valor != u"0000" && isbt.valor != k4) {
        // Reached by a number within the limit that is neither "0000" nor `orden` as cuatro()
        // writes it. Texts are compared, so the right number written in another form is refused
        // too.
        entrada(item4, texto(1057) + k4 + texto(1058) + item4 +
                           QStringLiteral(", campo ISBT, tabla RTL."));
    }

    const QString rotulo = valorDe(valores, "CRTLROT");
    if (!rotulo.isEmpty()) {
        QString descripcion;
        if (!TercerorsOrg::ValidaRotulo(Constantes::gIstaActual, Inicio::gDataBase->OperDate(),
                                        rotulo, descripcion))
            entrada(item4, err(2242) + u' ' + err(2249));
    } else {
        entrada(item4, err(2247));
    }

    if (valorDe(valores, "CRTLVALOR").isEmpty())
        entrada(QString::number(itemNro), err(2248));
    return resultado;
}

// Checks one cancellation block, going on after each failure. The regime being cancelled is cut
// out of IDCNAPU and tested twice: against the ISTADEF groups of PTR, then against its CANBI and
// ECANBI rows. One block can therefore record error 2077 from both tests.
bool DepuraDCN(Recordset &rs)
{
    CDataBase &db = *Inicio::gDataBase;
    const QString propio = Constantes::gIstaActual;
    const bool suspensiva = Catalogo::EsDestSuspensiva(db.OperDate(), propio, true);
    const QHash<QString, Campo> valores = valoresBloque(rs);
    const QString item = itemDelBloque(rs);
    const QString fuente = texto(1041);
    bool resultado = true;
    const auto entrada = [&](const QString &numero, const QString &descripcion) {
        AgregaError(item, fuente, numero, descripcion);
        resultado = false;
    };

    // This field is optional: only a position that was given is validated.
    QString posicion = valorDe(valores, "IDCNESPNCE");
    if (!posicion.isEmpty() && !BCompartido::ValidaPosicionArancelaria(posicion))
        entrada(QString(), formaCampo(posicion, QStringLiteral("IDCNESPNCE")));

    const QString nart = valorDe(valores, "NDCNART");
    if (nart.isEmpty())
        entrada(QString(), formaCampo(texto(1042), QStringLiteral("NDCNART")));
    else if (nart != item)
        entrada(QString(), formaCampo(texto(1043), QStringLiteral("NDCNART")));

    const QString apu = valorDe(valores, "IDCNAPU");
    // The regime cancelled is the sixth to ninth characters: "24001IDA4000123X" gives "IDA4". A
    // shorter text gives a shorter or empty code, which then simply matches less.
    const QString cancelado = apu.mid(5, 4);
    if (apu.isEmpty()) {
        entrada(QString(), formaCampo(texto(1044), QStringLiteral("IDCNAPU")));
    } else {
        Recordset grupo;
        const QString filasGrupo = QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = ?");
        // Looks for the cancelled regime among the rows of one group. `conFilas` lets the caller
        // tell a group that does not list it from a group that has no rows at all.
        const auto listaCancelado = [&](const QString &nombre, bool &conFilas) {
            conFilas = hayFilas(filasGrupo, {nombre}, grupo);
            for (; conFilas && !grupo.eof(); grupo.moveNext()) {
                if (UtilFnc::LeeCampoTexto(grupo.value(QStringLiteral("CPTRNAT"))) == cancelado)
                    return true;
            }
            return false;
        };
        Recordset istadef;
        // A regime with an ISTADEF row of its own may cancel only what the group named in LPTRNAT
        // lists.
        if (hayFilas(QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CPTRNAT = ? AND CTPT = 'ISTADEF'"),
                     {propio}, istadef)) {
            bool conFilas = false;
            const QString nombre = UtilFnc::LeeCampoTexto(istadef.value(QStringLiteral("LPTRNAT")));
            // The call has to stay on the left, since it sets the `conFilas` tested after it. A
            // group without rows restricts nothing, so no error is recorded.
            if (!listaCancelado(nombre, conFilas) && conFilas)
                entrada(QString(), err(2077) + QStringLiteral(" Reg. a cancelar: ") + cancelado +
                                       QStringLiteral(", en campo = IDCNAPU"));
        } else {
            // Without a row of its own the rule turns round: a regime listed in some ISTADEF group
            // is reserved for those that have one, so finding it is the error. The search ends at
            // the first group that lists it.
            Recordset grupos;
            bool listado = false;
            if (hayFilas(QStringLiteral("SELECT DISTINCT LPTRNAT FROM PTR WHERE CTPT = 'ISTADEF'"),
                         {}, grupos)) {
                for (; !grupos.eof() && !listado; grupos.moveNext()) {
                    bool conFilas = false;
                    listado = listaCancelado(
                        UtilFnc::LeeCampoTexto(grupos.value(QStringLiteral("LPTRNAT"))), conFilas);
                }
            }
            if (listado)
                entrada(QString(), err(2077) + QStringLiteral(" Regimen.que cancela: ") + propio +
                                       QStringLiteral(" Reg. a cancelar: ") + cancelado +
                                       QStringLiteral(", en campo = IDCNAPU"));
        }
    }

    if (valorDe(valores, "NDCNARTAPU").isEmpty())
        entrada(QString(), formaCampo(texto(1045), QStringLiteral("NDCNARTAPU")));
    if (valorDe(valores, "NDCNSBTAPU").isEmpty())
        entrada(QString(), formaCampo(texto(1046), QStringLiteral("NDCNSBTAPU")));
    if (valorDe(valores, "QDCNAPU").isEmpty())
        entrada(QString(), formaCampo(texto(1047), QStringLiteral("QDCNAPU")));

    if (!apu.isEmpty()) {
        const QString canbi = QStringLiteral("CANBI"), ecanbi = QStringLiteral("ECANBI");
        // True when the document cancelled is not the one held in gIdalDDT, which therefore has to
        // be set before this check runs.
        const bool deIdal = apu != gIdalDDT;
        // Under "S" only IDA4 is restricted, and it must be the gIdalDDT document. Under "N" the
        // regime must be in ECANBI and the document must be that same one.
        if (ItemDb::ExistePTR(canbi, propio, QStringLiteral("S"))) {
            if (cancelado == u"IDA4" && deIdal)
                entrada(QStringLiteral("9196"), err(9196));
        } else if (ItemDb::ExistePTR(canbi, propio, QStringLiteral("N"))) {
            if (!ItemDb::ExistePTR(ecanbi, cancelado, QString()))
                entrada(QStringLiteral("2077"), err(2077));
            else if (deIdal)
                entrada(QStringLiteral("9196"), err(9196));
        } else if (!ItemDb::ExistePTR(canbi, propio, QString())) {
            // Here a regime found in ECANBI is refused, and cancelling some other one is left to
            // suspensive destinations.
            if (ItemDb::ExistePTR(ecanbi, cancelado, QString()))
                entrada(QStringLiteral("2077"), err(2077));
            else if (!suspensiva)
                entrada(QStringLiteral("-9999"),
                        QStringLiteral("Esta destinación no cancela ítems. No debe informar "
                                       "registros de la tabla DCN"));
        }
    }

    // `sta` is read only once ValidaRef has succeeded, so that call must stay first. The weighting
    // factor in CDCNRESOL is checked only when CSTADBK is no and CSTACANDDT is yes; an empty
    // answer means it was accepted.
    Recordset sta;
    QString fecha = db.OperDate();
    if (db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), propio, fecha,
                     QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta) &&
        UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("CSTADBK"))) == Constantes::gNo &&
        UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("CSTACANDDT"))) == Constantes::gSi) {
        const QString rechazo = UtilFnc::ValidaFactorPonderacion(valorDe(valores, "CDCNRESOL"), false);
        if (!rechazo.isEmpty())
            entrada(QString(), rechazo);
    }
    return resultado;
}

// Checks one advantage block. The CSRG tests form a chain, so that field gives at most one error:
// absent, not valid in VEN, or in conflict with cancellations.
bool DepuraSRG(Recordset &rs)
{
    const QHash<QString, Campo> valores = valoresBloque(rs);
    const QString item = itemDelBloque(rs);
    bool resultado = true;
    const auto entrada = [&](const QString &descripcion) {
        AgregaError(item, texto(1048), QString(), descripcion);
        resultado = false;
    };

    const QString nart = valorDe(valores, "NART");
    if (nart.isEmpty())
        entrada(formaCampo(texto(1049), QStringLiteral("NART")));
    else if (nart != item)
        entrada(formaCampo(texto(1050), QStringLiteral("NART")));

    const QString ventaja = valorDe(valores, "CSRG");
    CDataBase &db = *Inicio::gDataBase;
    QString fecha = db.OperDate();
    Recordset ven, staexc;
    if (ventaja.isEmpty()) {
        entrada(formaCampo(texto(1051), QStringLiteral("CSRG")));
    } else if (!db.ValidaRef(QStringLiteral("VEN"), QStringLiteral("CVEN"), ventaja, fecha,
                             QStringLiteral("DVENEFF"), QStringLiteral("DVENFIN"), ven)) {
        entrada(formaCampo(err(1063) + texto(1052), QStringLiteral("CSRG")));
    } else if (ventaja == u"NOCANCDIT" && gItemConCancelaciones &&
               hayFilas(QStringLiteral("SELECT * FROM PTR WHERE CPTRNAT = ? AND CTPT = 'STAEXC'"),
                        {Constantes::gIstaActual}, staexc)) {
        // gItemConCancelaciones is read as it stands, so it must already describe this item when
        // its advantages are checked.
        entrada(formaCampo(QStringLiteral(" No puede informar Cancelaciones para este item "
                                          "si tiene la ventaja NOCANCDIT -") +
                               texto(1052),
                           QStringLiteral("CSRG")));
    }
    return resultado;
}

// Drops the ART rows whose column is neither a fixed one nor a column of the NOX record found for
// the current destination. Without such a record it returns false, with nothing deleted, no error
// recorded here and the filter cleared.
bool DepuraCamposART(Recordset &rs)
{
    rs.setFilter(QString());
    if (rs.recordCount() > 0)
        rs.moveFirst();
    CDataBase &db = *Inicio::gDataBase;
    QString fecha = db.OperDate();
    Recordset nox;
    if (!db.ValidaRefCompuestos(QStringLiteral("NOX"), QStringLiteral("ISTA"),
                                Constantes::gIstaActual, QStringLiteral("CARTTYP"),
                                QStringLiteral("N"), fecha, QStringLiteral("DNOXEFF"),
                                QStringLiteral("DNOXFIN"), nox))
        return false;
    // The rows are marked first and deleted afterwards, so that no deletion moves the cursor
    // during the walk.
    QList<Recordset::Bookmark> sobran;
    rs.setFilter(QStringLiteral("TABLA = 'ART'"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString campo = rs.value(QStringLiteral("CAMPO")).toText();
        // The names of the NOX columns decide, not their contents: a field is kept as soon as a
        // column is called the same.
        if (!EsCampoFijoART(campo) && nox.fieldIndex(campo) < 0)
            sobran.append(rs.bookmark());
    }
    for (const Recordset::Bookmark marca : sobran) {
        rs.setBookmark(marca);
        borraActual(rs);
    }
    // The ART filter is lifted so that the caller gets the whole set back.
    rs.setFilter(QString());
    return true;
}

} // namespace LeeArchivo
