// The package lines, transport columns and reference look-ups of the packages window.
#include "BultosDb.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace {

CDataBase &base()
{
    return Inicio::baseDeDatos();
}

// The stores' own error handling: the description alone, under the application's name.
template <typename Result, typename Work> Result atrapa(Result fallo, Work &&work)
{
    // An exception leaves the work before its handler runs, so a Transaction declared inside is
    // already destroyed, uncommitted, when the box opens. Exceptions that are neither of the two
    // types pass on to the caller.
    try {
        return work();
    } catch (const ZelError &e) {
        Dialogs::message(e.description(), Constantes::gAplicacion, Dialogs::Icon::Critical);
    } catch (const std::exception &e) {
        Dialogs::message(QString::fromLocal8Bit(e.what()), Constantes::gAplicacion,
                         Dialogs::Icon::Critical);
    }
    // Reached only after a box has been shown; a failure value returned by the work itself comes
    // back without one.
    return fallo;
}

// The line number of a list line: a whole number of 16 bits, or an error.
qint16 numeroDeLinea(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // The flag is needed because a failed conversion also gives 0, which is a valid line number. "
    // 12 " gives 12 and "-3" is accepted, while "", "1.5" and "40000" raise the error; the range
    // check makes the narrowing below lossless.
    if (!ok || n < -32768 || n > 32767)
        throw ZelError(
            13, QStringLiteral("El número de línea «%1» del bulto no es válido.").arg(texto));
    return qint16(n);
}

// An empty text stays an empty text in the row, never a null.
Value textoNoNulo(const QString &texto)
{
    return Value(texto.isNull() ? QStringLiteral("") : texto);
}

// Whether the signed-in office handles the transport mode of a MODTRN option.
bool aduanaOpera(qint16 opcion)
{
    CDataBase &db = base();
    bool esNumero = false;
    const int modo = db.PtrCNat(QStringLiteral("MODTRN"), opcion).trimmed().toInt(&esNumero);
    // Without this check a missing or non-numeric code would be compared as mode 0.
    if (!esNumero)
        return false;
    QString fecha;
    Recordset rs;
    if (!db.ValidaRef(QStringLiteral("BUR"), QStringLiteral("CBUR"), Constantes::gAduana, fecha,
                      QStringLiteral("DBUREFF"), QStringLiteral("DBURFIN"), rs))
        return false;
    // The office row has five mode columns, and one match is enough. Null, empty and non-numeric
    // columns are passed over before toInt; the comparison is between numbers, so the code text
    // "03" matches a column holding 3.
    for (int i = 1; i <= 5; ++i) {
        const Value v = rs.value(QStringLiteral("CBURTRN%1").arg(i));
        if (!v.isNull() && !v.isEmpty() && v.isNumeric() && v.toInt() == modo)
            return true;
    }
    return false;
}

// A LIKE pattern that matches texts beginning with the text as typed.
QString patronPrefijo(const QString &texto)
{
    QString patron;
    for (const QChar c : texto) {
        // The backslash is escaped too, since Puertos names it as the escape character. "A_1%"
        // becomes "A\_1\%%", where only the last % is a wildcard; an empty text becomes "%" and so
        // matches every name.
        if (c == u'\\' || c == u'%' || c == u'_')
            patron += u'\\';
        patron += c;
    }
    return patron + u'%';
}

} // namespace

namespace BultosDb {

QString FormatoCantidad(const Decimal &value)
{
    // Rounded before the test for zero, so 0,4 also shows as an empty text and not as "0".
    const Decimal entero = value.rounded(0);
    return entero.isZero() ? QString() : entero.format(0);
}

QString FormatoPeso(const Decimal &value)
{
    return value.format(3);
}

QString FormatoTresDecimales(const Decimal &value)
{
    // There is no grouping in the text, so the one point to replace is the decimal one: 1234.5
    // becomes "1234,500".
    return value.toDotString(3).replace(u'.', u',');
}

qint32 GrabaBultos(const QString &pIddt, const QVector<LineaBulto> &pLineas)
{
    // Leaves before the DELETE, so the stored lines survive. A list whose lines all have quantity
    // 0 is different: it empties the declaration's rows and still answers its size plus one.
    if (pLineas.isEmpty())
        return 0;
    return atrapa<qint32>(0, [&]() -> qint32 {
        CDataBase &db = base();
        Transaction transaccion(db);
        // Leaving here or by an exception skips the commit, which keeps the old lines.
        if (!db.ExecuteSQL(QStringLiteral("DELETE FROM BUL WHERE IDDT = ?"), {pIddt}))
            return 0;
        for (const LineaBulto &linea : pLineas) {
            const Decimal declarados = Catalogo::ConvierteDecimal(linea.value(4));
            // Tested before the line number is converted, so a bad number on a skipped line raises
            // no error.
            if (declarados.isZero())
                continue;
            // The columns do not follow the order of the list: NBULLIG comes from cell 8. Since
            // value() gives an empty text for a cell that is not there, a short line fails at its
            // line number and not by an index out of range.
            db.Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB, CBULEXT, "
                                      "QBULDSO, QBULUMMBRT, QBULDECLAR, LBULNUMCLS, CBULUNTMSR, "
                                      "QBULDSP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {pIddt, Value(int(numeroDeLinea(linea.value(8)))), linea.value(0),
                        linea.value(1), Catalogo::ConvierteDecimal(linea.value(2)),
                        Catalogo::ConvierteDecimal(linea.value(3)), declarados, linea.value(5),
                        linea.value(6), Catalogo::ConvierteDecimal(linea.value(7))});
        }
        transaccion.commit();
        // Counts the skipped lines as well: three lines, one of them with quantity 0, store two
        // rows and answer 4. The added one keeps success apart from the 0 of a failure.
        return qint32(pLineas.size()) + 1;
    });
}

bool GrabaDDT(const QString &pIddt, QString &pIddtLeido, const DatosDDT &pDatos, QString &pItit)
{
    return atrapa(false, [&] {
        CDataBase &db = base();
        Recordset rs;
        if (!db.GetRs(QStringLiteral("SELECT IDDT FROM DDT WHERE IDDT = ?"), {pIddt}, rs))
            return false;
        // Handed over before the update, so the caller has it even when a later step fails.
        pIddtLeido = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IDDT")));
        rs.close();
        QString titulo = pItit;
        const bool nuevoTitulo = !pDatos.prefijo.isEmpty() || !pDatos.numero.isEmpty();
        if (nuevoTitulo)
            titulo = Catalogo::JustificaLinea(pDatos.prefijo, pDatos.numero, pDatos.manifiesto);
        // The seventeen columns here and the first seventeen values below pair up by position; a
        // column added to one must be added at the same place in the other.
        QString sql = QStringLiteral(
            "UPDATE DDT SET IDSO = ?, CDDTPFXTIT = ?, CDDTCRPZN1 = ?, CDDTCRPZN2 = ?, "
            "CDDTCRPZN3 = ?, CDDTMRQNUM = ?, CDDTDEP = ?, CDDTMDETRN = ?, NDDTIMMTRN = ?, "
            "CDDTPAYTRN = ?, CDDTTRANSP = ?, CDDTSTUBUL = ?, CDDTFRAC = ?, QDDTBULTOS = ?, "
            "QDDTPDSBRT = ?, CDDTFRAAFE = ?, CDDTFALSOB = ?");
        // Goes through a number and back to text, so leading zeros are lost: "000123" is stored as
        // "123".
        const qint32 numeroManifiesto =
            qint32(Catalogo::ConvierteDecimal(pDatos.numeroManifiesto).rounded(0).toLongLong());
        // The package state, CDDTSTUBUL, takes gInvalido whatever the window holds, so each
        // successful call makes the packages invalid again.
        QList<Value> valores = {
            pDatos.manifiesto,       pDatos.prefijo,
            pDatos.numero,           QString::number(numeroManifiesto),
            pDatos.letraManifiesto,  pDatos.marcas,
            pDatos.deposito,         pDatos.via,
            pDatos.nombreTransporte, pDatos.bandera,
            pDatos.transportista,    Constantes::gInvalido,
            pDatos.fraccionado,      Value(qint64(pDatos.bultos.rounded(0).toLongLong())),
            pDatos.pesoBruto,        pDatos.afectaFraccion,
            pDatos.faltaSobra};
        // From here on each optional column is added to the statement together with its value,
        // which keeps the placeholders and values in step.
        if (nuevoTitulo) {
            sql += QStringLiteral(", ITIT = ?");
            valores.append(titulo);
        }
        // An empty date leaves its column out of the UPDATE altogether; binding it would overwrite
        // the stored date.
        if (!pDatos.vencimientoEmbarque.isEmpty() && !pDatos.vencimientoEmbarque.isNull() &&
            !pDatos.vencimientoEmbarque.toText().isEmpty()) {
            sql += QStringLiteral(", DDDTVENEMB = ?");
            valores.append(pDatos.vencimientoEmbarque);
        }
        if (!pDatos.arribo.isEmpty() && !pDatos.arribo.isNull() &&
            !pDatos.arribo.toText().isEmpty()) {
            sql += QStringLiteral(", DDDTARVTRN = ?");
            valores.append(pDatos.arribo);
        }
        sql += QStringLiteral(" WHERE IDDT = ?");
        // The key must be appended last, as its placeholder closes the statement.
        valores.append(pIddt);
        db.Execute(sql, valores);
        // Assigned only after the update, so an exception in building the title or in storing it
        // leaves the caller's title as it was.
        pItit = titulo;
        return true;
    });
}

bool GrabaDVD(const QString &pIddt, const QString &pPresencia, const QString &pItit)
{
    return atrapa(false, [&] {
        CDataBase &db = base();
        const QString coddoc = Catalogo::ObtieneCodDoc2();
        Transaction transaccion(db);
        if (!db.ExecuteSQL(QStringLiteral("DELETE FROM DVD WHERE IDVD = ? AND NART = '0000' "
                                          "AND CDVDDOC = ?"),
                           {pIddt, coddoc}))
            return false;
        // When the flag is not set the insert is skipped but the commit below still runs, which
        // makes the deletion final.
        if (Catalogo::TieneCstaTit(Constantes::gIstaActual, db.OperDate())) {
            QString referencia;
            QString presentado = Constantes::gSi;
            // The presence is tested first, so a document not presented never needs a TPR row,
            // even under the deposit flag.
            if (pPresencia != Constantes::gSi) {
                presentado = Constantes::gNo;
            } else if (TieneCstaDepalm()) {
                Recordset rs;
                // Returns with the DELETE uncommitted, so the previous row stays.
                if (!db.GetRs(QStringLiteral("SELECT ITIT FROM TPR WHERE IDDT = ?"), {pIddt}, rs))
                    return false;
                referencia = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("ITIT")));
            } else {
                referencia = pItit;
            }
            db.Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC, "
                                      "CDVDPRSDOC) VALUES (?, '0000', ?, ?, ?)"),
                       {pIddt, coddoc, textoNoNulo(referencia), presentado});
        }
        transaccion.commit();
        return true;
    });
}

bool GrabaTPR(const QString &pIddt, const DatosTPR &pDatos)
{
    return atrapa(false, [&] {
        CDataBase &db = base();
        Transaction transaccion(db);
        Recordset rs;
        // A missing row is first created with its key alone, so the one UPDATE below serves new
        // and existing rows. Both steps share the transaction, and a failed update leaves no bare
        // row behind.
        if (!db.GetRs(QStringLiteral("SELECT IDDT FROM TPR WHERE IDDT = ?"), {pIddt}, rs)) {
            Recordset todas;
            if (!db.GetRs(QStringLiteral("SELECT IDDT FROM TPR LIMIT 1"), {}, todas))
                return false;
            db.Execute(QStringLiteral("INSERT INTO TPR (IDDT) VALUES (?)"), {pIddt});
        }
        db.Execute(QStringLiteral("UPDATE TPR SET CTPRIGCO = ?, LTPRTRANSP = ?, CTPRDAPREG = ?, "
                                  "NLDSMSRBRT = ?, CTPRTLD = ? WHERE IDDT = ?"),
                   {textoNoNulo(pDatos.igco), textoNoNulo(pDatos.transporte),
                    textoNoNulo(pDatos.dapreg), pDatos.pesoLineas, textoNoNulo(pDatos.tld), pIddt});
        transaccion.commit();
        return true;
    });
}

bool TotalizaBultos(const QVector<LineaBulto> &pLineas, Decimal &pBulDeclar, Decimal &pPesoBruto)
{
    // The sums start from 0 whatever the caller passes in. They are also left filled in when the
    // answer is False.
    pBulDeclar = Decimal();
    pPesoBruto = Decimal();
    for (const LineaBulto &linea : pLineas) {
        pBulDeclar = pBulDeclar + Catalogo::ConvierteDecimal(linea.value(4));
        // The weight of a line counts even when its quantity to clear is 0, although GrabaBultos
        // does not store such a line.
        pPesoBruto = pPesoBruto + Catalogo::ConvierteDecimal(linea.value(3));
    }
    if (pBulDeclar.isZero() || pPesoBruto.isZero()) {
        Catalogo::MuestraError(5010);
        return false;
    }
    return true;
}

bool TieneCstaDepalm()
{
    CDataBase &db = base();
    QString fecha;
    Recordset rs;
    if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), Constantes::gIstaActual, fecha,
                      QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), rs))
        return false;
    // Only the yes code counts as set; an empty or different value reads as not set.
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSTADEPALM"))) == Constantes::gSi;
}

bool MarcaEstadoBultos(const QString &pIddtext, const QString &pEstado)
{
    Recordset rs;
    // The row is looked up first because the UPDATE alone would not tell the caller that none
    // exists. Nothing is caught here, so database errors reach the caller, unlike in the stores.
    if (!base().GetRs(QStringLiteral("SELECT IDDT FROM DDT WHERE IDDTEXT = ?"), {pIddtext}, rs))
        return false;
    base().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUBUL = ? WHERE IDDTEXT = ?"),
                   {pEstado, pIddtext});
    return true;
}

// The declaration's BUL rows as list lines. The manifest loader shows the quantity to clear
// and QBULDSP with "#,##0"; the window's own loader with "#,##" and "0.000".
static QVector<LineaBulto> leeBultos(const QString &pIddt, bool formatoManifiesto)
{
    Recordset rs;
    // The answer is not needed: without rows the loop does not run and the list is empty.
    base().GetRs(QStringLiteral("SELECT * FROM BUL WHERE IDDT = ?"), {pIddt}, rs);
    QVector<LineaBulto> lineas;
    for (; !rs.eof(); rs.moveNext()) {
        auto texto = [&](const char *c) {
            return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(c)));
        };
        auto numero = [&](const char *c) {
            return UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(c)));
        };
        const Decimal declarados = numero("qbuldeclar");
        const Decimal dsp = numero("qbuldsp");
        // The cells must keep the order of LineaBulto, which GrabaBultos reads by position. For a
        // quantity of 1234 both formats show "1.234", but QBULDSP shows "1.234" for the manifest
        // and "1234,000" for the window; for 0 the quantity to clear is "0" in the first and empty
        // in the second.
        lineas.append(
            {texto("cbulnatemb"), texto("cbulext"), FormatoCantidad(numero("qbuldso")),
             FormatoPeso(numero("qbulummbrt")),
             formatoManifiesto ? declarados.rounded(0).format(0) : FormatoCantidad(declarados),
             texto("lbulnumcls"), texto("cbuluntmsr"),
             formatoManifiesto ? dsp.rounded(0).format(0) : FormatoTresDecimales(dsp),
             texto("nbullig")});
    }
    return lineas;
}

QVector<LineaBulto> LeeBultos(const QString &pIddt)
{
    return leeBultos(pIddt, false);
}

QVector<LineaBulto> LeeBultosManifiesto(const QString &pIddt)
{
    return leeBultos(pIddt, true);
}

QVector<LineaBulto> ReemplazaBultos(const QString &pIddt, const QList<QStringList> &pFilas,
                                    Decimal &pTotal)
{
    // An empty cell counts as 0, and any other text must parse with a point as decimal sign. The
    // list's own format differs: there "1.234" means 1234, here it is 1.234.
    auto numero = [](const QString &celda) {
        const QString t = celda.trimmed();
        if (t.isEmpty())
            return Decimal();
        const std::optional<Decimal> d = Decimal::parseDot(t);
        if (!d)
            throw ZelError(13,
                           QStringLiteral("El valor «%1» de un bulto no es un número.").arg(celda));
        return *d;
    };
    CDataBase &db = base();
    QVector<LineaBulto> lineas;
    pTotal = Decimal();
    Transaction transaccion(db);
    // The rows are deleted before any cell has been checked, so only the uncommitted transaction
    // protects the old lines when a later cell raises. The exception goes to the caller, and
    // pTotal then holds just the sum reached so far.
    db.Execute(QStringLiteral("DELETE FROM BUL WHERE IDDT = ?"), {pIddt});
    for (const QStringList &fila : pFilas) {
        // A row without this cell is refused, whereas missing quantities below are read as 0.
        const qint16 linea = numeroDeLinea(fila.value(0));
        const Decimal peso = numero(fila.value(3));
        const Decimal declarados = numero(fila.value(5));
        const Decimal aDespachar = numero(fila.value(6));
        const Decimal disponibles = numero(fila.value(8));
        // The reply's order differs from both the table's and the list's: the unit is cell 4, the
        // package numbers cell 7 and the available quantity cell 8.
        db.Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB, CBULEXT, "
                                  "QBULUMMBRT, CBULUNTMSR, QBULDECLAR, QBULDSP, LBULNUMCLS, "
                                  "QBULDSO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {pIddt, Value(int(linea)), fila.value(1), fila.value(2), peso, fila.value(4),
                    declarados, aDespachar, fila.value(7), disponibles});
        // Rounding at each step can differ from rounding the sum: 0.4 and 0.4 give 0 here, while
        // 0.8 would give 1.
        pTotal = (pTotal + aDespachar).rounded(0);
        // A quantity to clear of 5 appears as "5" in the available column and "5,000" in the
        // QBULDSP column, and column 4 starts at "0". GrabaBultos skips a line as long as that
        // column stays 0.
        lineas.append({fila.value(1), fila.value(2), FormatoCantidad(aDespachar), FormatoPeso(peso),
                       QStringLiteral("0"), fila.value(7), fila.value(4),
                       FormatoTresDecimales(aDespachar), QString::number(linea)});
    }
    transaccion.commit();
    return lineas;
}

bool LeeDeclaracion(const QString &pIddtext, Recordset &pRs)
{
    return base().GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDTEXT = ?"), {pIddtext}, pRs);
}

void InvalidaPresupuesto(const QString &pIddtext)
{
    // The answer of ExecuteSQL is dropped on purpose, so a failed update does not stop the caller.
    base().ExecuteSQL(QStringLiteral("UPDATE DDT SET CDDTSTUDEV = ? WHERE IDDTEXT = ?"),
                      {Constantes::gInvalido, pIddtext});
}

bool LeeTransporte(const QString &pIddt, Recordset &pRs)
{
    return base().GetRs(QStringLiteral("SELECT * FROM TPR WHERE IDDT = ?"), {pIddt}, pRs);
}

QString PresenciaDocumento(const QString &pIddt)
{
    Recordset rs;
    // Uses the same three keys under which GrabaDVD stores the row; a change in one must be made
    // in the other.
    if (!base().GetRs(QStringLiteral("SELECT CDVDPRSDOC FROM DVD WHERE IDVD = ? AND NART = '0000' "
                                     "AND CDVDDOC = ?"),
                      {pIddt, Catalogo::ObtieneCodDoc2()}, rs))
        return QString();
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDVDPRSDOC")));
}

QString OficinaDestino(const QString &pIddtext)
{
    Recordset rs;
    if (!base().GetRs(QStringLiteral("SELECT CDDTBURDST FROM DDT WHERE IDDTEXT = ?"), {pIddtext},
                      rs))
        return QString();
    return UtilFnc::LeeCampoTexto(rs.value(0));
}

QString SqlDepositos(QList<Value> &pParams)
{
    CDataBase &db = base();
    // The date is written into the text, where arg fills both places of %1, while the office is
    // bound as a value. The start date is included and the end date is not: a deposit ending today
    // is no longer listed.
    QString fecha = db.OperDate();
    const QString d = db.DBDate(fecha);
    pParams.append(Constantes::gAduana);
    return QStringLiteral("SELECT LMAG, CMAG FROM MAG WHERE CMAGCODBUR = ? AND DMAGEFF <= %1 AND "
                          "DMAGFIN > %1 ORDER BY LMAG")
        .arg(d);
}

bool AduanaOperaMaritimo()
{
    return aduanaOpera(2);
}

bool AduanaOperaAereo()
{
    return aduanaOpera(3);
}

QVector<QStringList> Puertos(const QString &pPrefijo)
{
    CDataBase &db = base();
    QString fecha;
    const QString hoy = db.DBDate(fecha);
    Recordset rs;
    // The pattern is bound and never passes through arg, so a typed "%1" cannot be taken for the
    // date's place. The dates follow the same rule as in SqlDepositos.
    db.GetRs(QStringLiteral("SELECT LPOR, CPOR FROM POR WHERE LPOR LIKE ? ESCAPE '\\' "
                            "AND DPOREFF <= %1 AND DPORFIN > %1")
                 .arg(hoy),
             {patronPrefijo(pPrefijo)}, rs);
    QVector<QStringList> filas;
    for (; !rs.eof(); rs.moveNext())
        filas.append({UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LPOR"))),
                      UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CPOR")))});
    return filas;
}

QVector<QStringList> Aerolineas()
{
    Recordset rs;
    base().GetRs(QStringLiteral("SELECT LCIE, CCIE FROM CIE"), {}, rs);
    QVector<QStringList> filas;
    for (; !rs.eof(); rs.moveNext())
        filas.append({UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LCIE"))),
                      UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CCIE")))});
    return filas;
}

// The checks run in a fixed order and the first that fails sets the message: unknown nature, then
// transport mode, then kind of operation.
bool ValidaNatEmbalaje(const QString &pNaturaleza, const QString &pVia, const QString &pImpExp,
                       qint32 &pError)
{
    CDataBase &db = base();
    QString fecha;
    Recordset rs;
    if (!db.ValidaRef(QStringLiteral("NEB"), QStringLiteral("TNEBNATEMB"), pNaturaleza, fecha,
                      QStringLiteral("DNEBEFF"), QStringLiteral("DNEBFIN"), rs)) {
        pError = 5016;
        return false;
    }
    const QString clase = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("cnebnatemb")));
    const qint16 k = db.NatPtr(QStringLiteral("EMBTRN"), clase);
    // The class of the nature must equal the transport mode, except that a class with EMBTRN
    // option 0 goes with every mode.
    if (pVia != clase && k != 0) {
        pError = 5017;
        return false;
    }
    // Under IMPEXP option 1 only natures 99 and 32 are accepted; nature "05" that passed the
    // checks above ends here with 5029.
    if (db.NatPtr(QStringLiteral("IMPEXP"), pImpExp) == 1 && pNaturaleza != u"99" &&
        pNaturaleza != u"32") {
        pError = 5029;
        return false;
    }
    return true;
}

bool ValidaTipoEmbalaje(const QString &pNaturaleza, const QString &pTipo,
                        const QString &pContenedor, const QString &pImpExp, qint32 &pError)
{
    CDataBase &db = base();
    const qint16 k = db.NatPtr(QStringLiteral("TIPEMB"), pTipo);
    if (k == -1) {
        pError = 5018;
        return false;
    }
    // Comes before the rules by nature, so a type equal to pContenedor is refused for 99 and 32 as
    // well.
    if (pTipo == pContenedor) {
        pError = 5019;
        return false;
    }
    // Nature 99 is settled in this block. Under IMPEXP option 1 its type must be TIPEMB option 2,
    // otherwise 5025; under other operations every known type passes.
    if (pNaturaleza == u"99") {
        if (db.NatPtr(QStringLiteral("IMPEXP"), pImpExp) == 1 && k != 2) {
            pError = 5025;
            return false;
        }
        return true;
    }
    // Here the kind of operation plays no part: nature 32 with a type of option 2 gives 9069 in
    // all cases, and only option 1 passes. Other natures accept any known type.
    if (pNaturaleza == u"32" && k != 1) {
        pError = 9069;
        return false;
    }
    return true;
}

} // namespace BultosDb
