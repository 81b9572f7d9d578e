// Sheet 1: the header block, positions 5 to 37.
#include "CImpCaratulaCabecera.h"

#include "CImpCaratula.h"

#include "CDataBase.h"
#include "Globals.h"
#include "ImpCaratulaDb.h"
#include "ImpItem.h"
#include "Registry.h"
#include "UtilFnc.h"
#include "UtilFncText.h"
#include "ZelError.h"

namespace {

// Turns one DDT row into the printed texts of the header. CargarCabecera first reads the transport
// and IVA descriptions, then calls the loaders in order of position, and they hand name, text and
// position to m_agrega. Some loaders only format a column; others look up further data by
// declaration id or by a code valid at the operation date. The long texts of guarantees, rate and
// documents go through m_ajusta to be fitted. CImpCaratula::CargarCabecera, at the end, ties the
// block to the sheet by supplying an appender that writes into its field collection.
QString etiqueta(const char *procedimiento)
{
    return QStringLiteral("CImpCaratula.") + QLatin1String(procedimiento);
}

QString campoTexto(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
}

// A column read plainly: a Null fails as the platform's conversion did.
QString campoValor(const Recordset &rs, const char *columna)
{
    return rs.value(QLatin1String(columna)).toText();
}

// Measures what TrimBlancos leaves, which is the length the guarantees line is tested with.
// infoCotizacion and infoPesoYDocumentos test the raw size instead, separators included.
int largoRecortado(const QString &s)
{
    return int(UtilFnc::TrimBlancos(s).size());
}

// The Limite and Umbral values are compared with character counts. The Ancho values are only
// passed on to m_ajusta as its width, so the two kinds cannot be exchanged or derived from each
// other.
constexpr int LimiteGarantias = 67;
constexpr int AnchoGarantias = 6590;
constexpr int LimiteDatosComplementarios = 200;
constexpr int UmbralAjusteComplementarios = 97;
constexpr int AnchoComplementariosLaser = 9000;
constexpr int AnchoComplementarios = 8000;
constexpr int LimiteDocumentos = 250;
constexpr int AnchoDocumentos = 11100;
const QString Crlf = QStringLiteral("\r\n");

} // namespace

// The database is held by reference and must outlive the object; the two callbacks are taken over
// by value.
CaratulaCabecera::CaratulaCabecera(CDataBase &db, Caratula::AgregaCampo agrega,
                                   Caratula::AjustaLinea ajusta)
    : m_db(db), m_agrega(std::move(agrega)), m_ajusta(std::move(ajusta))
{
}

void CaratulaCabecera::CargarCabecera(const Recordset &pDdt)
{
    trapped(etiqueta("CargarCabecera"), [&] {
        QString via;
        QString iva;
        {
            // The inner scope destroys this result before the loaders run their own queries; only
            // the two texts survive it.
            Recordset rs = ImpCaratulaDb::descripcionesCabecera(
                m_db, campoTexto(pDdt, "CDDTMDETRN"), campoTexto(pDdt, "CDDTIVA"));
            // Leaves before the first append. If only one of the two descriptions exists, the
            // other stays empty and the block is still printed.
            if (rs.eof())
                return;
            for (; !rs.eof(); rs.moveNext()) {
                // Column 1 tells which description column 0 holds: A is the transport mode, B the
                // IVA condition. Rows of another kind are ignored.
                const QString kind = rs.value(1).toText();
                if (kind == u"A")
                    via = rs.value(0).toText();
                else if (kind == u"B")
                    iva = rs.value(0).toText();
            }
        }
        // Columns read with campoValor must not be Null, because that raises and ends the block at
        // that call. A Null CDDTAGR, for example, leaves positions 5 to 7 appended and nothing
        // from 8 on.
        CargarImpExp(campoValor(pDdt, "LDDTNOMIOE"), iva);
        CargarCuitImpExp(campoValor(pDdt, "NDDTIMMIOE"));
        CargarDespachante();
        CargarCuitDespachante(campoValor(pDdt, "CDDTAGR"));
        CargarAgenteDeTransporteAduanero(campoValor(pDdt, "IDDT"));
        CargarCUITAgente(campoTexto(pDdt, "CDDTTRANSP"));
        CargarVendedor(campoTexto(pDdt, "LDDTNOMFOD"));
        CargarVia(via);
        CargarDocTransporte(campoTexto(pDdt, "ITIT"));
        CargarIdManifiesto(campoValor(pDdt, "IDDT"), campoTexto(pDdt, "IDSO"));
        CargarNombreTransporte(campoTexto(pDdt, "NDDTIMMTRN"));
        CargarBandera(campoTexto(pDdt, "CDDTPAYTRN"));
        CargarPuertoEmbarque(campoTexto(pDdt, "CDDTPAIDST"));
        CargarFechaArribo(campoTexto(pDdt, "DDDTARVTRN"));
        CargarMarcas(campoTexto(pDdt, "CDDTMRQNUM"));
        CargarEmbalaje(campoValor(pDdt, "IDDT"));
        CargarTotalBultos(campoTexto(pDdt, "QDDTBULTOS"));
        CargarPesoBruto(campoTexto(pDdt, "QDDTPDSBRT"));
        CargarDeposito(campoValor(pDdt, "CDDTBUR"), campoTexto(pDdt, "CDDTDEP"));
        CargarVtoEmbarque(campoTexto(pDdt, "DDDTVENEMB"));
        CargarPlazo(campoTexto(pDdt, "QDDTREGSUS"));
        CargarMotivo(campoTexto(pDdt, "NDDTNUMCVT"), campoTexto(pDdt, "CDDTMOT"));
        CargarAduana(campoTexto(pDdt, "CDDTBURDST"));
        CargarCondicionVenta(campoTexto(pDdt, "CDDTINCOTE"));
        CargarFOBTotal(campoTexto(pDdt, "MDDTFOB"));
        CargarDivisaFOB(campoTexto(pDdt, "CDDTDEVFOB"));
        CargarFleteTotal(campoTexto(pDdt, "MDDTFLE"));
        CargarDivisaFlete(campoTexto(pDdt, "CDDTDEVFLE"));
        CargarSeguroTotal(campoTexto(pDdt, "MDDTASS"));
        CargarDivisaSeguro(campoTexto(pDdt, "CDDTDEVASS"));
        CargarGarantias(campoValor(pDdt, "IDDT"));
        CargarInfoComplementaria(campoValor(pDdt, "IDDT"));
    });
}

// Positions 5 to 22: parties, transport and cargo.

void CaratulaCabecera::CargarImpExp(const QString &nombre, const QString &iva)
{
    // Name X with condition Y gives "X    (IVA INS: Y)". Without a condition the brackets remain,
    // with nothing after the colon.
    m_agrega(QStringLiteral("ImportadorExportador"),
             nombre + QStringLiteral("    (IVA INS: ") + iva + u')', 5);
}

void CaratulaCabecera::CargarCuitImpExp(const QString &cuit)
{
    m_agrega(QStringLiteral("CUITImpExp"), Caratula::mascaraCuit(cuit), 6);
}

void CaratulaCabecera::CargarDespachante()
{
    // This text comes from a global and not from the declaration's row, so the global must be
    // filled before the header is loaded.
    m_agrega(QStringLiteral("DespachanteDeAduana"), Inicio::gDescAgente, 7);
}

void CaratulaCabecera::CargarCuitDespachante(const QString &cuit)
{
    m_agrega(QStringLiteral("CUITDespachante"), Caratula::mascaraCuit(cuit), 8);
}

void CaratulaCabecera::CargarAgenteDeTransporteAduanero(const QString &iddt)
{
    trapped(etiqueta("CargarAgenteDeTransporteAduanero"), [&] {
        const Recordset rs = ImpCaratulaDb::tpr(m_db, iddt, QStringLiteral("LTPRTRANSP"));
        // Without a TPR row position 9 is not appended at all, whereas most lookups here append an
        // empty text when they find nothing.
        if (!rs.eof())
            m_agrega(QStringLiteral("AgenteDeTransporteAduanero"), campoTexto(rs, "LTPRTRANSP"), 9);
    });
}

void CaratulaCabecera::CargarCUITAgente(const QString &cuit)
{
    m_agrega(QStringLiteral("CUITAgenteDeTransporteAduanero"), Caratula::mascaraCuit(cuit), 10);
}

void CaratulaCabecera::CargarVendedor(const QString &vendedor)
{
    m_agrega(QStringLiteral("Vendedor"), vendedor, 11);
}

void CaratulaCabecera::CargarVia(const QString &via)
{
    // A blank description leaves position 12 out of the collection instead of adding an empty
    // field.
    if (!UtilFnc::TrimBlancos(via).isEmpty())
        m_agrega(QStringLiteral("Via"), via, 12);
}

void CaratulaCabecera::CargarDocTransporte(const QString &documento)
{
    m_agrega(QStringLiteral("DocumentoDeTransporte"), documento, 13);
}

void CaratulaCabecera::CargarIdManifiesto(const QString &iddt, const QString &idso)
{
    trapped(etiqueta("CargarIdManifiesto"), [&] {
        // The manifest id stands alone unless TPR supplies a non-blank CTPRTLD, which is added in
        // square brackets: M1 and T2 give "M1[T2]". Position 14 is appended in either case.
        QString t = idso;
        const Recordset rs = ImpCaratulaDb::tpr(m_db, iddt, QStringLiteral("CTPRTLD"));
        if (!rs.eof()) {
            const QString tld = campoTexto(rs, "CTPRTLD");
            if (!UtilFnc::TrimBlancos(tld).isEmpty())
                t += u'[' + tld + u']';
        }
        m_agrega(QStringLiteral("IdentificadorManifiesto"), t, 14);
    });
}

void CaratulaCabecera::CargarNombreTransporte(const QString &nombre)
{
    m_agrega(QStringLiteral("NombreDelTransporte"), nombre, 15);
}

// Reports through hallado whether a row valid at the operation date exists, since the returned
// text alone cannot tell a missing row from an empty abbreviation. CargarPuertoEmbarque needs that
// difference; CargarBandera ignores it and prints the empty text.
QString CaratulaCabecera::paisAbreviado(const QString &pais, bool &hallado)
{
    QString fecha = m_db.OperDate();
    Recordset rs;
    hallado = m_db.ValidaRef(QStringLiteral("PAY"), QStringLiteral("CPAY"), pais, fecha,
                             QStringLiteral("DPAYEFF"), QStringLiteral("DPAYFIN"), rs);
    return hallado ? campoTexto(rs, "LPAYABR") : QString();
}

void CaratulaCabecera::CargarBandera(const QString &pais)
{
    trapped(etiqueta("CargarBandera"), [&] {
        bool hallado = false;
        m_agrega(QStringLiteral("Bandera"), paisAbreviado(pais, hallado), 16);
    });
}

void CaratulaCabecera::CargarPuertoEmbarque(const QString &pais)
{
    trapped(etiqueta("CargarPuertoEmbarque"), [&] {
        bool hallado = false;
        // An empty code skips the query and leaves hallado false, so it prints the same asterisks
        // as a code without a valid row.
        const QString abreviado = pais.isEmpty() ? QString() : paisAbreviado(pais, hallado);
        m_agrega(QStringLiteral("PuertoDeEmbarque"),
                 QStringLiteral("Pais dest.: ") + (hallado ? abreviado : QStringLiteral("******")),
                 17);
    });
}

void CaratulaCabecera::CargarFechaArribo(const QString &fecha)
{
    m_agrega(QStringLiteral("FechaDeArribo"), Caratula::mascaraFechaEspaciada(fecha), 18);
}

void CaratulaCabecera::CargarMarcas(const QString &marcas)
{
    m_agrega(QStringLiteral("MarcasYNumeros"), marcas, 19);
}

void CaratulaCabecera::CargarEmbalaje(const QString &iddt)
{
    trapped(etiqueta("CargarEmbalaje"), [&] {
        Recordset bul = ImpCaratulaDb::embalajes(m_db, iddt);
        QString t;
        // Two or more packaging rows print the fixed word without any look-up. A single row prints
        // its valid description from NEB; no row, or no valid description, leaves the text empty,
        // and position 20 is still appended.
        if (bul.recordCount() >= 2) {
            t = QStringLiteral("VARIOS");
        } else if (bul.recordCount() == 1) {
            QString fecha = m_db.OperDate();
            Recordset neb;
            if (m_db.ValidaRef(QStringLiteral("NEB"), QStringLiteral("tnebnatemb"),
                               campoValor(bul, "CBULNATEMB"), fecha, QStringLiteral("dnebeff"),
                               QStringLiteral("dnebfin"), neb))
                t = campoValor(neb, "LNEBNATEMB");
        }
        m_agrega(QStringLiteral("Embalaje"), t, 20);
    });
}

void CaratulaCabecera::CargarTotalBultos(const QString &bultos)
{
    m_agrega(QStringLiteral("TotalBultos"), ImpItem::Mascara(bultos, 0), 21);
}

void CaratulaCabecera::CargarPesoBruto(const QString &peso)
{
    m_agrega(QStringLiteral("PesoBruto"), ImpItem::Mascara(peso, 3), 22);
}

// Positions 23 to 34: terms and values.

void CaratulaCabecera::CargarDeposito(const QString &aduana, const QString &deposito)
{
    trapped(etiqueta("CargarDeposito"), [&] {
        QString fecha = m_db.OperDate();
        Recordset rs;
        // A deposit is identified by customs office and deposit code together, so both must match
        // within the validity dates. Otherwise position 23 gets an empty text.
        const bool hallado = m_db.ValidaRefCompuestos(
            QStringLiteral("MAG"), QStringLiteral("CMAGCODBUR"), aduana, QStringLiteral("CMAG"),
            deposito, fecha, QStringLiteral("DMAGEFF"), QStringLiteral("DMAGFIN"), rs);
        m_agrega(QStringLiteral("Deposito"), hallado ? campoTexto(rs, "LMAG") : QString(), 23);
    });
}

void CaratulaCabecera::CargarVtoEmbarque(const QString &vencimiento)
{
    m_agrega(QStringLiteral("VtoEmbarque"), vencimiento, 24);
}

void CaratulaCabecera::CargarPlazo(const QString &plazo)
{
    // Only the exact text "0" is printed as empty; any other text, such as "00", goes through
    // unchanged.
    m_agrega(QStringLiteral("Plazo"), plazo == u"0" ? QString() : plazo, 25);
}

void CaratulaCabecera::CargarMotivo(const QString &autorizacion, const QString &motivo)
{
    // Reason R and authorization 123 print as "R | 123"; without an authorization the reason
    // stands alone, with no separator.
    m_agrega(QStringLiteral("MotivoNAutorizacion"),
             autorizacion.isEmpty() ? motivo : motivo + QStringLiteral(" | ") + autorizacion, 26);
}

void CaratulaCabecera::CargarAduana(const QString &aduana)
{
    trapped(etiqueta("CargarAduana"), [&] {
        QString t;
        // An empty code avoids a query that has nothing to look for. The field is appended empty
        // then, as it is when no office is valid.
        if (!aduana.isEmpty()) {
            QString fecha = m_db.OperDate();
            Recordset rs;
            if (m_db.ValidaRef(QStringLiteral("BUR"), QStringLiteral("CBUR"), aduana, fecha,
                               QStringLiteral("DBUREFF"), QStringLiteral("DBURFIN"), rs))
                t = campoTexto(rs, "LBUR");
        }
        m_agrega(QStringLiteral("AduanaDestinoSalida"), t, 27);
    });
}

void CaratulaCabecera::CargarCondicionVenta(const QString &condicion)
{
    m_agrega(QStringLiteral("CondVenta"), condicion, 28);
}

void CaratulaCabecera::CargarFOBTotal(const QString &importe)
{
    m_agrega(QStringLiteral("FOBTotal"), ImpItem::Mascara(importe, 2), 29);
}

// Translates a currency code into its short code CDEVR for the FOB, freight and insurance
// currencies. No valid row gives an empty text, but a valid row whose CDEVR is Null raises through
// campoValor.
QString CaratulaCabecera::divisa(const QString &codigo)
{
    QString fecha = m_db.OperDate();
    Recordset rs;
    if (!m_db.ValidaRef(QStringLiteral("DEV"), QStringLiteral("CDEV"), codigo, fecha,
                        QStringLiteral("DDEVEFF"), QStringLiteral("DDEVFIN"), rs))
        return QString();
    return campoValor(rs, "CDEVR");
}

void CaratulaCabecera::CargarDivisaFOB(const QString &codigo)
{
    trapped(etiqueta("CargarDivisaFOB"),
            [&] { m_agrega(QStringLiteral("Divisa"), divisa(codigo), 30); });
}

void CaratulaCabecera::CargarFleteTotal(const QString &importe)
{
    m_agrega(QStringLiteral("FleteTotal"), ImpItem::Mascara(importe, 2), 31);
}

void CaratulaCabecera::CargarDivisaFlete(const QString &codigo)
{
    trapped(etiqueta("CargarDivisaFlete"),
            [&] { m_agrega(QStringLiteral("DivisaFlete"), divisa(codigo), 32); });
}

void CaratulaCabecera::CargarSeguroTotal(const QString &importe)
{
    m_agrega(QStringLiteral("SeguroTotal"), ImpItem::Mascara(importe, 2), 33);
}

void CaratulaCabecera::CargarDivisaSeguro(const QString &codigo)
{
    trapped(etiqueta("CargarDivisaSeguro"),
            [&] { m_agrega(QStringLiteral("SeguroTotal"), divisa(codigo), 34); });
}

// Position 35: the guarantees, then the payments, on one line while they fit.
void CaratulaCabecera::CargarGarantias(const QString &iddt)
{
    trapped(etiqueta("CargarGarantias"), [&] {
        QString t;
        // The length is tested before an entry is added, so the one that crosses the limit is
        // still added whole. At 67 characters another guarantee is taken; at 68 the loop ends and
        // the remaining rows are not printed.
        for (Recordset rs = ImpCaratulaDb::garantias(m_db, iddt);
             !rs.eof() && largoRecortado(t) <= LimiteGarantias; rs.moveNext())
            t += campoTexto(rs, "CLGPGAR") + QStringLiteral("   ");
        if (largoRecortado(t) > LimiteGarantias)
            t = m_ajusta(t, AnchoGarantias) + Crlf;

        Recordset pagos = ImpCaratulaDb::pagos(m_db, iddt);
        // The label depends on a payment row existing, so a declaration without payments shows
        // none.
        if (!pagos.eof())
            t += QStringLiteral("Pagos: ");
        for (; !pagos.eof() && largoRecortado(t) <= LimiteGarantias; pagos.moveNext())
            t += campoTexto(pagos, "CLPPEXE") + u'-' + campoTexto(pagos, "CLPPBOL") + u'-' +
                 campoTexto(pagos, "CLPPTIPCTA") + u'-' + campoTexto(pagos, "CLPPMDPAGO") +
                 QStringLiteral("   ");
        // Tested again because the payments may push a line over that fitted before: 40 characters
        // of guarantees with separators, 7 of the label and a payment of 25 make 72, above 67.
        if (largoRecortado(t) > LimiteGarantias)
            t = m_ajusta(t, AnchoGarantias) + Crlf;
        m_agrega(QStringLiteral("Garantias"), t, 35);
    });
}

// Positions 36 and 37: the exchange rate with the header's complementary data; the guide
// weight with the header's invoices, inspection certificates and documents of the third kind.
void CaratulaCabecera::CargarInfoComplementaria(const QString &iddt)
{
    trapped(etiqueta("CargarInfoComplementaria"), [&] {
        // Each text is complete before it is appended, so a failure while building the second
        // leaves position 36 in the collection without 37.
        m_agrega(QStringLiteral("InfoComplementaria"), infoCotizacion(iddt), 36);
        m_agrega(QStringLiteral("InfoComplementariaSig"), infoPesoYDocumentos(iddt), 37);
    });
}

QString CaratulaCabecera::infoCotizacion(const QString &iddt)
{
    // This placeholder stands when TPR has no row; a row with a Null rate prints the same "xxxx".
    QString t = QStringLiteral("Cotiz = xxxx   ");
    const Recordset tpr = ImpCaratulaDb::tpr(m_db, iddt, QStringLiteral("MTPRCOTIZ"));
    if (!tpr.eof()) {
        const Value cotiz = tpr.value(0);
        t = QStringLiteral("Cotiz = ") +
            (cotiz.isNull() ? QStringLiteral("xxxx") : cotiz.toDecimal().format(6)) +
            QStringLiteral("   ");
    }
    // The limit counts the rate text too and is tested before each addition. A text of exactly 200
    // characters takes one more entry and may end well above the limit; at 201 the remaining rows
    // are dropped.
    for (Recordset rs = ImpCaratulaDb::datosComplementarios(m_db, iddt);
         !rs.eof() && t.size() <= LimiteDatosComplementarios; rs.moveNext()) {
        const QString codigo = campoTexto(rs, "CCPL");
        // This code prints a fixed legend in place of its MCPL value, so the stored value does not
        // reach the sheet.
        if (codigo == u"DATO-COMPRADOR")
            t += codigo + QStringLiteral(" = Comprador Declarado ") + QStringLiteral("   ");
        else
            t += codigo + QStringLiteral(" = ") + campoTexto(rs, "MCPL") + QStringLiteral("   ");
    }
    // A text of 97 characters stays as it is; from 98 on it is fitted.
    if (t.size() > UmbralAjusteComplementarios) {
        // The registry is read only for texts that need fitting. Exactly "L" selects the width of
        // 9000; any other value, lower-case "l" included, gives 8000.
        const bool laser =
            Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("IMP")) == u"L";
        t = m_ajusta(t, laser ? AnchoComplementariosLaser : AnchoComplementarios);
    }
    return t;
}

QString CaratulaCabecera::infoPesoYDocumentos(const QString &iddt)
{
    // Serves both a missing TPR row and a weight of zero.
    QString peso = QStringLiteral("Peso Guía = 0,000");
    const Recordset tpr = ImpCaratulaDb::tpr(m_db, iddt, QStringLiteral("NLDSMSRBRT"));
    if (!tpr.eof()) {
        const Decimal kilos = UtilFnc::LeeCampoDecimal(tpr.value(0));
        if (!kilos.isZero())
            peso = QStringLiteral("Peso Guía = ") + kilos.format(3);
    }

    // The codes must start empty: DameDescripcionDocs leaves a code untouched when its option has
    // no valid type, and the loop below reads empty as "this kind does not exist".
    QString factura;
    QString certificado;
    QString tercero;
    DameDescripcionDocs(factura, certificado, tercero);

    QString facturas;
    QString certificados;
    QString terceros;
    QString documentos;
    // The limit applies to the three groups joined, without the weight, and is tested before each
    // row. This works only because documentos is rebuilt at the end of every pass.
    for (Recordset rs = ImpCaratulaDb::documentos(m_db, iddt, factura, certificado, tercero);
         !rs.eof() && documentos.size() <= LimiteDocumentos; rs.moveNext()) {
        const QString codigo = campoTexto(rs, "CDVDDOC");
        const QString referencia = QStringLiteral("  ") + campoTexto(rs, "LDVDREFDOC");
        // Without the empty check, a document with an empty code would match a kind that has no
        // type. If two kinds share a code, the earlier branch takes the document.
        if (!factura.isEmpty() && codigo == factura) {
            // The heading is written once, before the first reference of its group.
            if (UtilFnc::TrimBlancos(facturas).isEmpty())
                facturas = QStringLiteral("    Nros. Facturas: ");
            facturas += referencia;
        } else if (!certificado.isEmpty() && codigo == certificado) {
            if (UtilFnc::TrimBlancos(certificados).isEmpty())
                certificados = QStringLiteral("  Certif. Inspec.: ");
            certificados += referencia;
        } else if (!tercero.isEmpty() && codigo == tercero) {
            // The third kind has no heading; its references simply follow the certificates.
            terceros += referencia;
        }
        // Joining the groups here fixes the printed order whatever the row order: a certificate C1
        // read before invoices F1 and F2 still prints after both.
        documentos = facturas + certificados + terceros;
    }
    // Fitted whatever its length, unlike the rate text, which is fitted only above a threshold.
    return m_ajusta(peso + documentos, AnchoDocumentos);
}

void CaratulaCabecera::DameDescripcionDocs(QString &factura, QString &certificado, QString &tercero)
{
    trapped(etiqueta("DameDescripcionDocs"), [&] {
        // Each code comes from the row of its own option: an option without a valid type
        // leaves its code alone instead of taking the next option's type or failing.
        bool visto[3] = {false, false, false};
        for (Recordset rs = ImpCaratulaDb::tiposDocumento(m_db); !rs.eof(); rs.moveNext()) {
            const qint64 opcion = rs.value(QStringLiteral("APTR")).toInt();
            // Options 1, 4 and 5 become indexes 0, 1 and 2 into visto; any other option gives -1
            // and is skipped.
            const int i = opcion == 1 ? 0 : opcion == 4 ? 1 : opcion == 5 ? 2 : -1;
            // The first row of an option wins; later rows of the same option cannot overwrite its
            // code.
            if (i < 0 || visto[i])
                continue;
            visto[i] = true;
            QString &codigo = i == 0 ? factura : i == 1 ? certificado : tercero;
            codigo = campoValor(rs, "CDOC");
        }
    });
}

bool CImpCaratula::CargarCabecera(Recordset &pDdt,
                                  qint16 /*pTipoOp: the block is the same for every print*/)
{
    CColImp &campos = Campos();
    // The loader is a temporary that lives only for this statement, so the appender may capture
    // the collection by reference. The appender also turns the numeric position into the text that
    // Add is given.
    CaratulaCabecera(
        Base(),
        [&campos](const QString &n, const QString &v, int p) {
            campos.Add(n, v, QString::number(p));
        },
        Caratula::ajustaEnDialogo())
        .CargarCabecera(pDdt);
    // False is returned after a full block and after the early exit alike, so the result does not
    // tell whether anything was appended; failures arrive as raised errors.
    return false;
}
