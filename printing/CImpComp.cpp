// The complementary sheets: the sections, their paging into the print image and the footers.
#include "CImpComp.h"

#include "CDataBase.h"
#include "ImpDb.h"
#include "CImpCompTexto.h"
#include "StringTable.h"
#include "ZelError.h"

#include <limits>

using CImpCompTexto::repite;

namespace {

constexpr qint16 TipoComplementaria = 1;
// Also serves as a mark: a counter still at this value tells the heading methods that no heading
// has been written yet in the current call.
constexpr qint16 ContadorInicial = 5;

// Sheet ranges are kept in 16 bits. Sheet 32767 passes and 32768 throws error 6, instead of
// wrapping to a negative number.
qint16 hoja16(qint32 hoja)
{
    if (hoja > std::numeric_limits<qint16>::max())
        throw ZelError(6, QStringLiteral("Desbordamiento"));
    return qint16(hoja);
}

} // namespace

// Calls that need the database go through here, so a missing BaseDeDatos call shows up as error 91
// and not as a null pointer access.
CDataBase &CImpComp::db() const
{
    if (!m_db)
        throw ZelError(91, QStringLiteral("Object variable or With block variable not set"),
                       QStringLiteral("CImpComp"));
    return *m_db;
}

namespace {

// Checked before a transaction is opened, so that no rows are written without a print run to
// belong to.
void exigeCorrida(const ImpCorrida &corrida)
{
    if (!corrida.isValid())
        throw ZelError(5, QStringLiteral("La impresión no tiene corrida."),
                       QStringLiteral("CImpComp"));
}

} // namespace

// The position is kept with the line but does not decide its place on paper: InsrtImp reads the
// values in order of insertion and numbers the fields itself. Loaders can therefore restart their
// counters for each item.
void CImpComp::agrega(Seccion seccion, const QString &nombre, const QString &valor,
                      const QString &posicion)
{
    m_secciones[seccion].Add(nombre, valor, posicion);
}

// With no lines in any section it returns before asking for a run or a database. Otherwise each
// filled section starts on a new sheet after the previous one. With pNroHoja 3 and a first section
// of 62 printable lines, that section takes sheets 4 and 5 and the next begins on 6.
bool CImpComp::GuardarDatos(qint32 &pNroHoja)
{
    bool vacio = true;
    for (const CColImp &lineas : m_secciones)
        vacio = vacio && lineas.Count() == 0;
    if (vacio)
        return true;
    trapped(QStringLiteral("CImpComp.GuardarDatos"), [&] {
        exigeCorrida(m_corrida);
        Transaction tx(db());
        // Counts on a copy, so the caller's number moves only after the commit and keeps its value
        // if something throws.
        qint32 hoja = pNroHoja;
        for (int s = 0; s < CantidadSecciones; ++s) {
            if (m_secciones[s].Count() == 0) {
                // Clears the range of an earlier store, so an empty section reports 0 to 0.
                m_hojas[s] = Hojas();
                continue;
            }
            m_hojas[s].desde = hoja16(hoja + 1);
            hoja = m_hojas[s].desde;
            InsrtImp(hoja, m_secciones[s]);
            m_hojas[s].hasta = hoja16(hoja);
        }
        tx.commit();
        pNroHoja = hoja;
    });
    return true;
}

// On entry hoja is the first sheet of the section, on return the last one used. Fields run from c5
// to c65; the 62nd printable line moves to the next sheet and starts again at c5.
void CImpComp::InsrtImp(qint32 &hoja, const CColImp &lineas) const
{
    trapped(QStringLiteral("CImpComp.InsrtImp"), [&] {
        int linea = PrimerCampo;
        for (int i = 1; i <= lineas.Count(); ++i) {
            const QString valor = lineas.Item(i)->Valor();
            // Blank lines take no place on the sheet.
            if (valor.count(u' ') == valor.size())
                continue;
            if (linea >= PrimerCampo + LineasPorHoja) {
                ++hoja;
                linea = PrimerCampo;
            }
            EjecutarInsertImp(hoja, TipoComplementaria, QString::number(linea), valor);
            ++linea;
        }
    });
}

void CImpComp::EjecutarInsertImp(qint32 hoja, qint16 tipo, const QString &campo,
                                 const QString &valor) const
{
    if (valor.isEmpty())
        return;
    trapped(QStringLiteral("CImpComp.EjecutarInsertImp"), [&] {
        ImpDb::GuardarCampo(db(), m_corrida, hoja, tipo, u'c' + campo, valor);
    });
}

// With pCaratula 3 and pHojas 5, the caption goes to sheets 4 and 5. When there are no sheets past
// the cover it returns before the run is checked. Field c150 lies beyond the last text line, c65,
// so the caption never overwrites one.
bool CImpComp::CargarPie(const QString &pRotulo, qint32 pHojas, qint16 pCaratula)
{
    trapped(QStringLiteral("CImpComp.CargarPie"), [&] {
        if (pHojas <= pCaratula)
            return;
        exigeCorrida(m_corrida);
        // All footers or none: a sheet without its caption would print as if it were valid.
        Transaction tx(db());
        for (qint32 n = qint32(pCaratula) + 1; n <= pHojas; ++n)
            ImpDb::GuardarCampo(db(), m_corrida, n, TipoComplementaria,
                                QStringLiteral("c%1").arg(CampoPie), pRotulo);
        tx.commit();
    });
    return true;
}

// Writes a full heading with item "0000", since no single item is concerned. The heading uses
// positions 5 to 8, so the declaration's identifier takes 9.
void CImpComp::CargarIdal(const QString &, const QString &pIdal)
{
    if (pIdal.isEmpty())
        return;
    qint16 contador = ContadorInicial;
    QString item = QStringLiteral("0000");
    TituloCancelaciones(contador, item);
    agrega(Cancelaciones, QStringLiteral("EncabezadoCancelaciones"), pIdal,
           QString::number(contador));
}

namespace {

QString columnasCancelaciones()
{
    return QStringLiteral("  Declaración a canc.   Posición arancel.   N\u00BA ítem   "
                          "N\u00BA subítem   Cantidad     Fact.Ponderación    Orden  "
                          "Cert.Proc.Productivo           ");
}

QString columnasAFI()
{
    return QStringLiteral("  N\u00BA ítem   Posición arancel.   Documento a canc.   "
                          "CUIT Vendedor   Cantidad     ");
}

} // namespace

// From the initial counter it adds a rule, the title, a rule and the column names at 5 to 8 and
// leaves the counter at 9. From any other value it adds only the column names and advances by one.
void CImpComp::TituloCancelaciones(qint16 &contador, const QString &item)
{
    if (contador == ContadorInicial) {
        const QString nombre = QStringLiteral("TituloCancelaciones");
        agrega(Cancelaciones, nombre + QString::number(contador), repite(u'-', 170),
               QString::number(contador));
        ++contador;
        agrega(Cancelaciones, nombre,
               QStringLiteral("  ") + StringTable::text(1066) + QStringLiteral(", ítem: ") + item,
               QString::number(contador));
        ++contador;
        agrega(Cancelaciones, nombre + QString::number(contador), repite(u'-', 170),
               QString::number(contador));
        ++contador;
    }
    agrega(Cancelaciones, QStringLiteral("ColumnasCancelaciones"), columnasCancelaciones(),
           QString::number(contador));
    ++contador;
}

// The title is added only if the counter is still 5, that is, when no cancellations heading came
// before in this call. From 5 it leaves the counter at 8; from 11 it skips the title, uses 12 and
// 13 and leaves 14.
void CImpComp::TituloAFI(qint16 &contador)
{
    const QString nombre = QStringLiteral("TituloAFI");
    if (contador == ContadorInicial)
        agrega(Cancelaciones, nombre, StringTable::text(1066) + QString(50, u' '),
               QStringLiteral("5"));
    ++contador;
    agrega(Cancelaciones, nombre + QString::number(contador), repite(u'-', 150),
           QString::number(contador));
    ++contador;
    agrega(Cancelaciones, nombre + QString::number(contador), columnasAFI(),
           QString::number(contador));
    ++contador;
}

// Adds five lines and advances the counter by five. Words are split by hand across the lines
// ("res-", "ponsabilidad"), so the lines must stay together and in this order.
void CImpComp::JuramentoTerceros(qint16 &contador)
{
    const QString lineas[] = {
        repite(u'-', 180),
        QStringLiteral("Declaramos bajo juramento que no existen inhibiciones de ningún tipo para "
                       "cursar la documentación de la presente operación. Asumiendo la res-"),
        QStringLiteral("ponsabilidad solidaria por cualquier situación relativa a la concesión de "
                       "beneficios promocionales, como también al aspecto tributario y/o in-"),
        QStringLiteral("fraccional de esta operación."),
        repite(u'-', 180),
    };
    for (const QString &linea : lineas) {
        agrega(Terceros, QStringLiteral("Terceros") + QString::number(contador), linea,
               QString::number(contador));
        ++contador;
    }
}
