// The item check run: its frame, the item's type, position, coefficient and unit, the walk of
// the item's tables and the close against the header.
#include "DepuraItemsCorrida.h"

#include "BatchFncValida.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "LeeArchivoCaratula.h"
#include "StringTable.h"
#include "UtilFnc.h"

#include <QCoreApplication>

namespace LeeArchivo {

// Checks the declaration's items one by one over a shared, filtered recordset. DepuraItems builds
// a Corrida, whose `ejecuta` reads the permissions in NOX, finds the highest item and takes each
// through the same steps: fields first, then sub-tables. `totales` closes the run by comparing the
// items' sums with the header amounts, so the header run must come before. The order of steps
// matters, since `posicion` and `bloqueItem` leave values that later ones use. This flag tells
// whether the current item has DCN lines.
bool gItemConCancelaciones = false;

namespace Items {

// --- helpers ----------------------------------------------------------------------------------

bool filtra(Recordset &rs, const QString &criterio)
{
    // The old filter is dropped first so the criterion works on all the lines. The new one stays
    // in force after the call.
    rs.setFilter(QString());
    rs.setFilter(criterio);
    return !rs.eof();
}

void borraActual(Recordset &rs)
{
    rs.deleteCurrent();
    rs.updateBatch();
}

void escribeValor(Recordset &rs, const QString &valor)
{
    // The position is kept so that a caller walking the lines can go on from the one it wrote. The
    // value is cut to `TamValor` before it is stored.
    const Recordset::Bookmark marca = rs.bookmark();
    rs.setValue(QStringLiteral("VALOR"), Recorta(valor, TamValor));
    rs.update();
    rs.updateBatch();
    rs.setBookmark(marca);
}

// Reads from the current line on, so the caller must have just filtered. A field that comes twice
// keeps its later value and line, and the cursor ends on the first line again.
QHash<QString, Campo> valoresBloque(Recordset &rs)
{
    QHash<QString, Campo> valores;
    for (; !rs.eof(); rs.moveNext())
        valores.insert(rs.value(QStringLiteral("CAMPO")).toText(),
                       {rs.value(QStringLiteral("VALOR")).toText(),
                        rs.value(QStringLiteral("LINEA")).toText()});
    if (rs.recordCount() > 0)
        rs.moveFirst();
    return valores;
}

// Pads to four digits, 7 to "0007"; a longer number such as 12345 is not cut.
QString cuatro(qint64 numero)
{
    return QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0'));
}

// Takes whole numbers only, with an optional sign: "-3" passes, "12.5" and a lone "-" do not. A
// number too large for 64 bits passes the digit scan but fails in the conversion, so `numero` may
// be used only when the result is true.
bool enteroDe(const QString &texto, qint64 &numero)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    for (int k = 0; k < t.size(); ++k) {
        if (!t[k].isDigit() && !(k == 0 && (t[k] == u'-' || t[k] == u'+') && t.size() > 1))
            return false;
    }
    bool ok = false;
    numero = t.toLongLong(&ok);
    return ok;
}

QString err(int numero)
{
    return Catalogo::ObtieneMensaje(numero);
}

QString texto(int numero)
{
    return StringTable::text(numero);
}

QString formaCampo(const QString &mensaje, const QString &columna)
{
    return mensaje + QStringLiteral(", campo = ") + columna;
}

// Reads the line and field at the cursor, so it must be called before another filter moves it.
QString formaLinea(const QString &mensaje, const Recordset &rs)
{
    return mensaje + texto(955) + rs.value(QStringLiteral("LINEA")).toText() +
           QStringLiteral(", campo = ") + rs.value(QStringLiteral("CAMPO")).toText();
}

// --- the run ----------------------------------------------------------------------------------

QString Corrida::filtroArt(const QString &campo) const
{
    return QStringLiteral("TABLA = 'ART' AND CAMPO = '") + campo +
           QStringLiteral("' AND ITEM = ") + QString::number(m_i);
}

// A column that the NOX row does not have reads as empty, so callers need no test of their own.
QString Corrida::estadoNox(const QString &columna) const
{
    if (m_nox.fieldIndex(columna) < 0)
        return QString();
    return UtilFnc::LeeCampoTexto(m_nox.value(columna));
}

// Adds the entry but does not touch `m_resultado`.
void Corrida::error(const QString &descripcion)
{
    AgregaError(cuatro(m_i), texto(1019), QString(), descripcion);
}

// Writes to `m_bloque`, so `bloqueItem` must have run for the item before a step adds a line.
void Corrida::agregaLinea(const QString &campo, const QString &valor, int tipo)
{
    AgregaRegistro(m_rs, QStringLiteral("ART"), campo, valor, m_bloque, m_i, QString(), tipo);
    m_rs.updateBatch();
}

bool Corrida::ejecuta()
{
    CDataBase &db = *Inicio::gDataBase;
    QString fecha = db.OperDate();
    // The NOX row of type "N" holds the permissions for all the items. Without it no item is
    // checked and the run fails with one entry.
    if (!db.ValidaRefCompuestos(QStringLiteral("NOX"), QStringLiteral("ISTA"),
                                Constantes::gIstaActual, QStringLiteral("CARTTYP"),
                                QStringLiteral("N"), fecha, QStringLiteral("DNOXEFF"),
                                QStringLiteral("DNOXFIN"), m_nox)) {
        AgregaError(QString(), texto(1019), QString(), texto(1020));
        return false;
    }
    m_descPermitida = estadoNox(QStringLiteral("CNOXDESC")) == Constantes::gSi;
    m_rotPermitido = estadoNox(QStringLiteral("CNOXROTU")) == Constantes::gSi;
    // Without the column the limit is 0, and then a single DSN block is already too many.
    m_bloquesDesc = m_nox.fieldIndex(QStringLiteral("CNOXQBLQ")) < 0
                        ? 0
                        : qint16(UtilFnc::LeeCampoDecimal(m_nox.value(QStringLiteral("CNOXQBLQ")))
                                     .toLongLong());

    // The last ART line gives the highest item, which relies on the lines being in item order. If
    // it carries ITEM 12, the loop runs from 1 to 12, also over numbers that have no lines.
    if (filtra(m_rs, QStringLiteral("TABLA = 'ART'"))) {
        m_rs.moveLast();
        m_n = int(m_rs.value(QStringLiteral("ITEM")).toInt());
    }
    m_rs.setFilter(QString());
    if (m_rs.recordCount() > 0)
        m_rs.moveFirst();

    for (m_i = 1; m_i <= m_n; ++m_i) {
        // Lets pending events run, so that a cancellation asked for by the user can reach
        // `gCancelar`.
        QCoreApplication::processEvents();
        // A cancelled run leaves with true and without the totals, so true alone does not mean
        // that all the items were checked.
        if (gCancelar)
            return true;
        if (m_avance.leyenda)
            m_avance.leyenda(texto(953) + QStringLiteral("  ") + QString::number(m_i) +
                             QStringLiteral(" de ") + QString::number(m_n));
        if (m_avance.paso)
            m_avance.paso();
        QCoreApplication::processEvents();

        // Units, quantities and the cancellation flag belong to one item. Without this reset, an
        // item lacking a field would be judged with the previous one's values.
        gItemConCancelaciones = false;
        m_unidadEst.clear();
        m_unidadEsp.clear();
        m_unidadDcl.clear();
        m_cantEst = m_cantEsp = m_cantDcl = m_kilos = Decimal();

        tipoItem();
        // Must come before `coeficiente` and the other steps that may add a line.
        bloqueItem();
        posicion();
        coeficiente();
        unidadDeclarada();
        cantidadDeclarada();
        cantidadEstadistica();
        cantidadEspecifica();
        kilosNetos();
        consistencia();
        ajustes();
        fob();
        indicadorSubitems();
        montoArt(QStringLiteral("MARTASS"), 1029, m_sumaAss);
        montoArt(QStringLiteral("MARTFLE"), 1030, m_sumaFle);
        valorTipo();
        numeroExterno();
        codigoEan();
        itemAsociado();
        subtablas();
    }

    // Only after the loop are the sums complete.
    totales();
    if (!DepuraCamposART(m_rs)) {
        AgregaError(QString(), texto(1019), QString(),
                    QStringLiteral("Error al Depurar Datos de los Items"));
        m_resultado = false;
    }
    // Leaves all the lines visible to the caller again.
    m_rs.setFilter(QString());
    return m_resultado;
}

// Reports an absent CARTTYP; `valorTipo` later fills it in and checks the values. This step must
// stay first, as the added line would hide the absence.
void Corrida::tipoItem()
{
    if (!lineaArt(QStringLiteral("CARTTYP"))) {
        bloquea(formaCampo(QStringLiteral("Falta el campo CARTTYP de la tabla ART."),
                           QStringLiteral("CARTTYP")));
        return;
    }
    m_tipo = m_rs.value(QStringLiteral("VALOR")).toText();
}

void Corrida::bloqueItem()
{
    // An ART section without lines has no block of its own: lines added to it then go to the
    // block of the item's first line of any table, or keep the last item's block.
    if (filtra(m_rs, QStringLiteral("TABLA = 'ART' AND ITEM = ") + QString::number(m_i)) ||
        filtra(m_rs, QStringLiteral("ITEM = ") + QString::number(m_i)))
        m_bloque = int(m_rs.value(QStringLiteral("BLOQUE")).toInt());
}

void Corrida::posicion()
{
    if (!lineaArt(QStringLiteral("IESPNCE"))) {
        bloquea(formaCampo(QStringLiteral("Falta el campo IESPNCE de la tabla ART."),
                           QStringLiteral("IESPNCE")));
        return;
    }
    const QString leida = m_rs.value(QStringLiteral("VALOR")).toText();
    // The validator gets a copy, so `m_posicion` keeps the text exactly as the line has it. The
    // same call fills the statistical and specific units and `m_indSufijos` for later steps.
    QString copia = leida, fecha, myM, descripcion, titulo;
    QString errText = QStringLiteral("0");
    if (BatchFnc::ValidaIespnce(copia, fecha, m_unidadEst, m_indSufijos, m_unidadEsp, myM,
                                descripcion, errText, titulo)) {
        m_posicion = leida;
        return;
    }
    bloquea(formaCampo(QStringLiteral("La posición arancelaria es inválida."),
                       QStringLiteral("IESPNCE")));
}

void Corrida::coeficiente()
{
    // An absent coefficient is no error: a line with "0" is added. One that is present is not
    // examined here.
    if (!lineaArt(QStringLiteral("MARTCOEFIC")))
        agregaLinea(QStringLiteral("MARTCOEFIC"), QStringLiteral("0"), AdType::Numeric);
}

void Corrida::unidadDeclarada()
{
    if (!lineaArt(QStringLiteral("CARTUNTDCL"))) {
        bloquea(formaCampo(err(2101), QStringLiteral("CARTUNTDCL")));
        return;
    }
    const QString valor = m_rs.value(QStringLiteral("VALOR")).toText();
    QString errText; // empty: the user sees the refusal
    // `m_unidadDcl` is set only for an accepted unit and stays empty otherwise. Both refusals use
    // message 2101, but only this one can name a line.
    if (BatchFnc::ValidaUnidadMedida(valor, errText)) {
        m_unidadDcl = valor;
        return;
    }
    bloquea(formaLinea(err(2101), m_rs));
}

void Corrida::valorTipo()
{
    if (!lineaArt(QStringLiteral("CARTTYP"))) {
        // A missing type becomes "N", while a value other than "N", "G" or "D" goes to `corrige`.
        agregaLinea(QStringLiteral("CARTTYP"), QStringLiteral("N"), AdType::VarChar);
        return;
    }
    const QString valor = m_rs.value(QStringLiteral("VALOR")).toText();
    if (valor != u"N" && valor != u"G" && valor != u"D")
        corrige(formaLinea(texto(1031), m_rs));
}

// --- the item's tables ------------------------------------------------------------------------

void Corrida::recorreBloques(const QString &tabla,
                             const std::function<bool(int orden, int bloque)> &chequeo,
                             bool aunVacio)
{
    const QString filtro = QStringLiteral("TABLA = '") + tabla + QStringLiteral("' AND ITEM = ") +
                           QString::number(m_i);
    // Without lines of the table nothing is checked, whatever `aunVacio` says.
    if (!filtra(m_rs, filtro))
        return;
    // The blocks are collected before the loop, which changes the filter. Lines with blocks 4, 4,
    // 7 give two checks: order 1 for block 4 and order 2 for block 7.
    QList<int> bloques;
    for (; !m_rs.eof(); m_rs.moveNext()) {
        const int b = int(m_rs.value(QStringLiteral("BLOQUE")).toInt());
        if (!bloques.contains(b))
            bloques.append(b);
    }
    // Cancellation blocks are selected with the block number quoted.
    const bool comillas = tabla == u"DCN";
    for (int k = 0; k < bloques.size(); ++k) {
        const QString numero = QString::number(bloques[k]);
        const bool hay = filtra(m_rs, filtro + QStringLiteral(" AND BLOQUE = ") +
                                          (comillas ? u'\'' + numero + u'\'' : numero));
        // `aunVacio` covers a block that shows no lines once it is selected alone: its check is
        // still called. One refusal lowers the result, but the other blocks are still checked.
        if ((hay || aunVacio) && !chequeo(k + 1, bloques[k]))
            m_resultado = false;
    }
}

void Corrida::subtablas()
{
    // Turns a check that takes only the recordset into the form `recorreBloques` calls. It holds
    // the check by reference, which works because the members of `m_ajenos` outlast the call.
    const auto ajeno = [this](const ChequeoBloque &chequeo) {
        return [this, &chequeo](int, int) { return chequeo(m_rs); };
    };
    if (m_ajenos.cpl)
        recorreBloques(QStringLiteral("CPL"), ajeno(m_ajenos.cpl), true);
    if (m_ajenos.dvd)
        recorreBloques(QStringLiteral("DVD"), ajeno(m_ajenos.dvd));

    // Set before the DCN blocks are checked, so it already holds during them and the rest of the
    // item's tables.
    if (filtra(m_rs, QStringLiteral("TABLA = 'DCN' AND ITEM = ") + QString::number(m_i)))
        gItemConCancelaciones = true;
    recorreBloques(QStringLiteral("DCN"), [this](int, int) { return DepuraDCN(m_rs); });
    recorreBloques(QStringLiteral("SRG"), [this](int, int) { return DepuraSRG(m_rs); });

    if (filtra(m_rs, QStringLiteral("TABLA = 'DSN' AND ITEM = ") + QString::number(m_i))) {
        // Read now because the count below runs the cursor past the last line.
        const QString item = cuatro(m_rs.value(QStringLiteral("ITEM")).toInt());
        if (gEsEntrada && m_descPermitida) {
            QList<int> bloques;
            for (; !m_rs.eof(); m_rs.moveNext()) {
                const int b = int(m_rs.value(QStringLiteral("BLOQUE")).toInt());
                if (!bloques.contains(b))
                    bloques.append(b);
            }
            // Distinct blocks are counted, not lines. With a limit of 2, three blocks are refused
            // in a single entry.
            if (bloques.size() > m_bloquesDesc) {
                AgregaError(item, texto(1098), QString(),
                            formaCampo(texto(1100), QStringLiteral("NART")));
                m_resultado = false;
            }
        } else {
            // Reached when the operation is not an entry or NOX does not permit these lines; their
            // number is then irrelevant.
            AgregaError(item, texto(1098), QString(),
                        formaCampo(texto(1099), QStringLiteral("NART")));
            m_resultado = false;
        }
    }

    if (filtra(m_rs, QStringLiteral("TABLA = 'RTL' AND ITEM = ") + QString::number(m_i))) {
        // When permitted, each block is checked with its order; otherwise one entry refuses them
        // all.
        if (m_rotPermitido) {
            recorreBloques(QStringLiteral("RTL"),
                           [this](int orden, int) { return DepuraRTL(m_rs, orden); });
        } else {
            AgregaError(cuatro(m_rs.value(QStringLiteral("ITEM")).toInt()), err(2244), QString(),
                        err(2245) + u' ' + err(2249));
            m_resultado = false;
        }
    }

    // Needs the `m_posicion` and `m_indSufijos` that `posicion` left, so it can't run before that
    // step.
    recorreBloques(QStringLiteral("SBT"), [this](int orden, int bloque) {
        return DepuraSBT(m_rs, orden, m_posicion, m_indSufijos, m_i, bloque);
    });
}

void Corrida::totales()
{
    // Sums and header amounts are held by reference, so the table copies no amounts. Each row has
    // its own text for a mismatch.
    const struct
    {
        const char *campo;
        const Decimal &total;
        const Decimal &cabecera;
        const char *texto;
    } filas[] = {
        {"MDDTFOB", m_sumaFob, gMddtFob, "La suma de los montos FOB de los ítems no coincide."},
        {"MDDTFLE", m_sumaFle, gMddtFle,
         "La suma de los montos de los fletes de los ítems no coincide."},
        {"MDDTASS", m_sumaAss, gMddtAss,
         "La suma de los montos de los seguros de los ítems no coincide."},
    };
    for (const auto &f : filas) {
        const QString campo = QString::fromLatin1(f.campo);
        // A total is compared only if the header brought its amount in block 1.
        if (!filtra(m_rs, QStringLiteral("TABLA = 'DDT' AND CAMPO = '") + campo +
                              QStringLiteral("' AND BLOQUE = 1")))
            continue;
        Decimal diferencia = f.cabecera - f.total;
        if (diferencia < Decimal())
            diferencia = -diferencia;
        // A difference of one hundredth is tolerated: against a header of 100.00, items adding up
        // to 99.99 pass and 99.98 do not. Items that add up to zero are not compared.
        if (f.total > Decimal() && diferencia > Decimal::fromMantissa(1, 2)) {
            AgregaError(QString(), texto(1019), QString(),
                        formaCampo(QString::fromUtf8(f.texto), campo));
            m_resultado = false;
        }
    }
}

} // namespace Items

// Each call works with its own Corrida, so the sums of one run do not carry over to the next; the
// header amounts come from globals.
bool DepuraItems(Recordset &rs, const AvanceItems &avance, const ChequeosAjenos &ajenos)
{
    Items::Corrida corrida(rs, avance, ajenos);
    return corrida.ejecuta();
}

} // namespace LeeArchivo
