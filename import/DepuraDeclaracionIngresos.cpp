// The header run's gross-income section: the CIB condition, registration and number, and the
// DIB jurisdictions with their coefficients.
#include "DepuraCabecera.h"
#include "DepuraDeclaracionCorrida.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "StringTable.h"
#include "UtilFnc.h"

namespace LeeArchivo::Cabecera {

namespace {

// Checks the gross-income lines of the header: the CIB condition, registration and number, and the
// DIB jurisdictions with their coefficients. `ejecuta` decides by the condition which other lines
// must or must not come, then hands a registered declaration to `jurisdicciones` and, if nothing
// blocks, to `coeficientes`. The methods share one recordset through `m_c`, and each filter moves
// its cursor, so `valor()` and `enLinea()` speak of the line found last. Every refusal goes
// through `bloquea` and makes the run's result false.
class Ingresos
{
public:
    explicit Ingresos(Corrida &c) : m_c(c) {}
    void ejecuta();

private:
    // For refusals that concern the section rather than one line, so no line is named. As it
    // returns void, `return corto(n);` refuses and leaves in one step.
    void corto(int n) { m_c.bloquea(fuente(), QString(), QStringLiteral("- ") + msg(n)); }
    void enLinea(int n) { enLineaTexto(msg(n)); }
    void enLineaTexto(const QString &texto)
    {
        m_c.bloquea(fuente(), QString(), QStringLiteral("- ") + texto + m_c.enLinea());
    }
    void jurisdiccion(int n)
    {
        m_c.bloquea(fuente(), QString(),
                    QStringLiteral("- ") + msg(n) + QStringLiteral(" - Juris. no adh.") +
                        m_c.enLinea());
    }
    static QString msg(int n) { return Catalogo::ObtieneMensaje(n); }
    static QString fuente() { return Catalogo::ObtieneMensaje(800); }
    // Not a plain question: it replaces the filter and leaves the cursor on the first DIB line.
    bool hayDIB() { return m_c.filtra(QStringLiteral("TABLA = 'DIB' ")); }
    void jurisdicciones();
    void coeficientes();

    Corrida &m_c;
};

void Ingresos::ejecuta()
{
    // Without CIB, DIB lines have nothing to belong to; the entry names the first of them, where
    // `hayDIB` left the cursor.
    if (!m_c.filtra(QStringLiteral("TABLA = 'CIB' "))) {
        if (hayDIB())
            enLinea(801);
        return;
    }
    CDataBase &db = *Inicio::gDataBase;
    Recordset sta;
    QString hoy = db.OperDate();
    if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), Constantes::gIstaActual, hoy,
                      QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta))
        return;
    if (UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("CSTAINGBT"))) != Constantes::gSi)
        return corto(809);

    if (!m_c.filtra(QStringLiteral("CAMPO ='CCIBEXENTO'"))) {
        if (!m_c.filtra(QStringLiteral("TABLA = 'CIB' AND CAMPO ='CCIBEXENTO' ")))
            corto(808);
        return;
    }
    // The condition rules the rest: "N" admits no other CIB field and no DIB, "E" needs
    // registration and number but no DIB, "S" needs all three.
    const QString condicion = m_c.valor();
    if (condicion != u"S" && condicion != u"N" && condicion != u"E") {
        m_c.bloquea(fuente(), QString(),
                    QStringLiteral("-") + msg(802) + StringTable::text(955) + m_c.linea() +
                        QStringLiteral(" ( ") + ValorEnTexto(condicion) + QStringLiteral(" )") +
                        QStringLiteral(", campo = ") + m_c.campo());
        return;
    }
    // These checks are independent, so one run can report all the surplus lines, up to three
    // entries.
    if (condicion == u"N") {
        if (m_c.filtra(QStringLiteral("TABLA = 'CIB' AND CAMPO ='CCIBINSCON' ")))
            enLinea(807);
        if (m_c.filtra(QStringLiteral("TABLA = 'CIB' AND CAMPO ='CCIBNUMINS' ")))
            enLinea(807);
        if (hayDIB())
            corto(806);
        return;
    }

    if (!m_c.filtra(QStringLiteral("TABLA='CIB' AND CAMPO= 'CCIBINSCON' ")))
        return corto(812);
    const QString inscripto = m_c.valor();
    if (inscripto != u"S" && inscripto != u"N")
        return enLineaTexto(StringTable::text(593));
    if (!m_c.filtra(QStringLiteral("TABLA='CIB' AND CAMPO='CCIBNUMINS' ")))
        return corto(813);

    // Not registered, condition "S": exactly one jurisdiction is expected, so none or two give
    // 804.
    if (inscripto == u"N") {
        if (condicion == u"E") {
            if (hayDIB())
                corto(806);
            return;
        }
        if (!hayDIB())
            return corto(803);
        m_c.filtra(QStringLiteral("CAMPO ='CDIBJURIS'"));
        if (m_c.rs.recordCount() != 1)
            return corto(804);
        bool error = false;
        int numero = 0;
        ValidaJurisdiccion(m_c.valor(), error, numero);
        if (error)
            jurisdiccion(numero);
        return;
    }

    // The cursor still stands on CCIBNUMINS. The number must be written back before `hayDIB` moves
    // to another line.
    QString registro = m_c.valor();
    bool error = false;
    int numero = 0;
    ValidaNroIIBB(registro, error, numero);
    if (error) {
        enLinea(numero);
    } else {
        m_c.rs.setValue(QStringLiteral("VALOR"), registro);
        m_c.rs.updateBatch();
    }
    // Tested before leaving on `error`, so a bad number and surplus DIB lines are both reported.
    if (condicion == u"E") {
        if (hayDIB())
            corto(806);
        return;
    }
    if (error)
        return;
    if (!hayDIB())
        return corto(803);
    jurisdicciones();
    // `resultado` belongs to the whole run, so a blocking entry of an earlier section also skips
    // the coefficients.
    if (m_c.resultado)
        coeficientes();
}

void Ingresos::jurisdicciones()
{
    m_c.filtra(QStringLiteral("TABLA = 'DIB' AND CAMPO ='CDIBJURIS'"));
    // The list must be complete before the second pass, which compares each code with all of them.
    QStringList codigos;
    for (; !m_c.rs.eof(); m_c.rs.moveNext())
        codigos.append(m_c.valor());
    for (m_c.rs.moveFirst(); !m_c.rs.eof(); m_c.rs.moveNext()) {
        bool error = false;
        int numero = 0;
        ValidaJurisdiccion(m_c.valor(), error, numero);
        if (error)
            jurisdiccion(numero);
        if (!VerifUnico(m_c.valor(), codigos))
            enLinea(9097);
        // The first invalid code ends the walk, after its own repetition check.
        if (error)
            break;
    }
}

void Ingresos::coeficientes()
{
    m_c.filtra(QStringLiteral("TABLA ='DIB' AND CAMPO ='QDIBCOEFIC'"));
    bool error = false;
    int numero = 0;
    // A single coefficient must be 1 and come with CDIBVEN "S"; there is nothing to add up.
    if (m_c.rs.recordCount() == 1) {
        const Decimal coeficiente = Catalogo::ConvierteDecimal(m_c.valor());
        ValidaCoeficiente(coeficiente, error, numero);
        if (error)
            return enLinea(numero);
        if (!m_c.filtra(QStringLiteral("TABLA ='DIB' AND CAMPO ='CDIBVEN'")))
            return corto(811);
        if (coeficiente != Decimal(1))
            enLinea(810);
        else if (m_c.valor() != u"S")
            enLinea(9096);
        return;
    }
    Decimal suma(0);
    for (; !m_c.rs.eof(); m_c.rs.moveNext()) {
        const Decimal coeficiente = Catalogo::ConvierteDecimal(m_c.valor());
        ValidaCoeficiente(coeficiente, error, numero);
        if (error)
            enLinea(numero);
        else
            suma += coeficiente;
    }
    // Refused coefficients are left out of `suma`, so the total is judged only when none was
    // refused. 0.6 and 0.4 pass, 0.6 and 0.3 give 805, and so does having no coefficient line, as
    // the sum stays 0.
    if (m_c.resultado && suma != Decimal(1))
        corto(805);
}

} // namespace

void SeccionIngresosBrutos(Corrida &c)
{
    Ingresos(c).ejecuta();
}

} // namespace LeeArchivo::Cabecera
