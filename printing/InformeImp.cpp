// The table-printing layouts: reading the range and the rows, and one sheet per pass.
#include "InformeImp.h"

#include "Globals.h"
#include "ImpDb.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <cmath>

namespace {

// Width of the name part in each m_textosDiseno entry. leftJustified pads but does not cut, so a
// field name longer than 10 characters would make RestaurarCampos split the entry in the wrong
// place.
constexpr int AnchoNombre = 10;

// A value of the dialog's fields as a 16-bit whole number, as the layouts convert it.
qint16 entero16(const QString &texto)
{
    bool ok = false;
    // A comma counts as the decimal point: "12,5" reads as 12.5 and rounds to 12, "13,5" to 14. An
    // empty text, or one with both separators such as "1.234,5", does not parse and raises error
    // 13.
    const double d = QString(texto).replace(u',', u'.').trimmed().toDouble(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("Type mismatch"), QStringLiteral("InformeImp"));
    const double r = std::nearbyint(d); // half to even
    if (r < -32768 || r > 32767)
        throw ZelError(6, QStringLiteral("Overflow"), QStringLiteral("InformeImp"));
    return qint16(r);
}

} // namespace

InformeImp::InformeImp(const QString &diseno, Familia familia, const RangoImpresion &rango)
    : m_diseno(Diseno::Carga(diseno)), m_familia(familia), m_rango(rango)
{
}

InformeImp::~InformeImp()
{
    ActiveReport_Terminate();
}

ControlDiseno *InformeImp::Control(const QString &nombre)
{
    // Unnamed controls are passed over, so an empty name finds nothing.
    for (ControlDiseno &c : m_diseno.controles)
        if (!c.nombre.isEmpty() && c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void InformeImp::ActiveReport_Initialize()
{
    // With another origin no rows are loaded: m_filas stays null and the first use of filas()
    // raises error 91.
    if (Constantes::gOrigenImp != u"B")
        return;
    if (!m_rango.corrida.isValid())
        throw ZelError(5, QStringLiteral("La impresión no tiene corrida."),
                       QStringLiteral("InformeImp"));
    m_hasta = entero16(m_rango.adcHasta);
    const qint16 desde = entero16(m_rango.adcDesde);
    // The complementary sheets start after the last sheet of the other family, or later if the
    // range does. With GetCaratulaHasta at 3, a range from 1 starts at sheet 4 and a range from 6
    // at sheet 6.
    if (m_familia == Familia::Caratula)
        m_hoja = desde;
    else
        m_hoja = qMax<qint16>(desde, qint16(entero16(m_rango.GetCaratulaHasta()) + 1));

    // m_hasta serves only this reading. The passes do not compare against it; they stop at the
    // first sheet without rows.
    m_filas = std::make_unique<Recordset>();
    ImpDb::LeerHojas(Inicio::baseDeDatos(), m_rango.corrida, m_familia == Familia::Caratula ? 0 : 1,
                     m_hoja, m_hasta, *m_filas);

    // The design texts are saved before any pass overwrites them, each as the padded name followed
    // by the text.
    for (const ControlDiseno &c : std::as_const(m_diseno.controles))
        if (c.tipo == ControlDiseno::Tipo::Campo)
            m_textosDiseno.append(c.nombre.leftJustified(AnchoNombre) + c.texto);
}

void InformeImp::ActiveReport_Terminate()
{
    m_filas.reset();
    m_textosDiseno.clear();
}

// A sheet need not bring a value for every field. Without this reset, a field it leaves out would
// print the previous sheet's value again, so it has to run before LlenaCampos.
void InformeImp::RestaurarCampos()
{
    for (const QString &entrada : std::as_const(m_textosDiseno)) {
        ControlDiseno *c = Control(entrada.left(AnchoNombre).trimmed().toUpper());
        Q_ASSERT(c);
        c->texto = entrada.mid(AnchoNombre).trimmed();
    }
}

Recordset &InformeImp::filas()
{
    // Only a layout created while printing from the print image has rows to print.
    if (!m_filas)
        throw ZelError(
            91,
            QStringLiteral("El diseño %1 no cargó la imagen de impresión.").arg(m_diseno.nombre),
            QStringLiteral("InformeImp"));
    return *m_filas;
}

bool InformeImp::FiltraHoja(bool mueveAlPrimero, bool filtroVacio)
{
    Recordset &rs = filas();
    if (mueveAlPrimero)
        rs.moveFirst();
    if (filtroVacio)
        rs.setFilter(QString());
    else
        rs.setFilter(Recordset::FilterNone);
    // Only the sheet's own rows count here. The rows of sheet 0 belong to all sheets, and if they
    // were included the test would still succeed past the last sheet and the run would not end.
    rs.setFilter(QStringLiteral("nro_hoja = %1").arg(m_hoja));
    return !rs.eof();
}

void InformeImp::FiltraHojaYComunes()
{
    Recordset &rs = filas();
    rs.setFilter(Recordset::FilterNone);
    rs.setFilter(QStringLiteral("nro_hoja = %1 OR nro_hoja = 0").arg(m_hoja));
}

// Copies each filtered row's VALOR into the field named by NRO_CAMPO. When two rows name the same
// field, the later one wins. An unknown name, a control that is not a field or a null value
// raises, which stops the print rather than dropping a value silently.
void InformeImp::LlenaCampos()
{
    Recordset &rs = filas();
    for (; !rs.eof(); rs.moveNext()) {
        const QString campo = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NRO_CAMPO")));
        ControlDiseno *c = Control(campo.toUpper());
        if (!c || c->tipo != ControlDiseno::Tipo::Campo)
            throw ZelError(
                5, QStringLiteral("El diseño %1 no tiene el campo %2.").arg(m_diseno.nombre, campo),
                QStringLiteral("InformeImp"));
        const Value valor = rs.value(QStringLiteral("VALOR"));
        if (valor.isNull())
            throw ZelError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("InformeImp"));
        c->texto = UtilFnc::LeeCampoTexto(valor);
    }
}

// Both controls are optional: a layout that lacks one is simply left without that number.
void InformeImp::PoneNumeroDeCopia()
{
    for (const char *nombre : {"lblNumAngulo", "lblNumCentral"})
        if (ControlDiseno *c = Control(QLatin1String(nombre)))
            c->texto = m_rango.GetNumeroCopias();
}

CaratulaPunto::CaratulaPunto(const RangoImpresion &rango)
    : InformeImp(QStringLiteral("CaratulaPunto"), Familia::Caratula, rango)
{
    ActiveReport_Initialize();
}

// Returning without PideOtraPasada is what ends the run, as the renderer clears the request before
// each call. With rows for sheets 1 and 2, the first two passes ask for printing and the third
// finds nothing and returns.
void CaratulaPunto::Detail_Format()
{
    RestaurarCampos();
    if (!FiltraHoja(true, false))
        return;
    FiltraHojaYComunes();
    LlenaCampos();
    PideOtraPasada();
    SiguienteHoja();
}

SubItemPunto::SubItemPunto(const RangoImpresion &rango)
    : InformeImp(QStringLiteral("SubItemPunto"), Familia::SubItem, rango)
{
    ActiveReport_Initialize();
}

void SubItemPunto::Detail_Format()
{
    if (!FiltraHoja(false, false))
        return;
    FiltraHojaYComunes();
    RestaurarCampos();
    LlenaCampos();
    PideOtraPasada();
    // The sheet number moves on before the band is drawn, so Hoja() already gives the next sheet
    // while this one is being printed.
    SiguienteHoja();
}

CaratulaLaser::CaratulaLaser(const RangoImpresion &rango)
    : InformeImp(QStringLiteral("CaratulaLaser"), Familia::Caratula, rango)
{
    ActiveReport_Initialize();
}

void CaratulaLaser::Detail_Format()
{
    // A range that starts after the sheet-1 family has nothing for this layout.
    if (entero16(Rango().GetCaratulaHasta()) < entero16(Rango().adcDesde))
        return;
    if (!FiltraHoja(true, false))
        return;
    FiltraHojaYComunes();
    RestaurarCampos();
    PoneNumeroDeCopia();
    LlenaCampos();
    PideOtraPasada();
    SiguienteHoja();
}

SubItemLaser::SubItemLaser(const RangoImpresion &rango)
    : InformeImp(QStringLiteral("SubItemLaser"), Familia::SubItem, rango)
{
    ActiveReport_Initialize();
}

void SubItemLaser::Detail_Format()
{
    if (!FiltraHoja(true, true))
        return;
    FiltraHojaYComunes();
    RestaurarCampos();
    PoneNumeroDeCopia();
    LlenaCampos();
    PideOtraPasada();
    SiguienteHoja();
}

// Creating the layout already reads the range and the rows, so a bad range raises here and not at
// the first pass. Letter case is ignored; a name outside these four raises error 5.
std::unique_ptr<InformeImp> CreaInforme(const QString &nombre, const RangoImpresion &rango)
{
    if (nombre.compare(u"CaratulaPunto", Qt::CaseInsensitive) == 0)
        return std::make_unique<CaratulaPunto>(rango);
    if (nombre.compare(u"SubItemPunto", Qt::CaseInsensitive) == 0)
        return std::make_unique<SubItemPunto>(rango);
    if (nombre.compare(u"CaratulaLaser", Qt::CaseInsensitive) == 0)
        return std::make_unique<CaratulaLaser>(rango);
    if (nombre.compare(u"SubItemLaser", Qt::CaseInsensitive) == 0)
        return std::make_unique<SubItemLaser>(rango);
    throw ZelError(5, QStringLiteral("No existe el diseño de impresión %1.").arg(nombre),
                   QStringLiteral("InformeImp"));
}
