// The print run: staging every sheet of a declaration in the print image.
#include "CImpresion.h"

#include "CDataBase.h"
#include "CImpCarItem.h"
#include "CImpCaratula.h"
#include "CImpComp.h"
#include "Globals.h"
#include "ImpDb.h"
#include "LeeArchivo.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelInfo.h"

#include <QCoreApplication>
#include <QUuid>

namespace {

// Prefix of the names under which this class's methods report to trapped.
const QString ModuloCorrida = QStringLiteral("CImpresion.");

QString columna(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
}

// The declaration number in its printed groups: "24   001   IC04   000123   X"; a
// provisional number, ending in "@", without its last character.
QString numeroEnGrupos(const QString &iddt)
{
    const QString blancos(3, u' ');
    QString n = iddt.mid(0, 2) + blancos + iddt.mid(2, 3) + blancos + iddt.mid(5, 4) + blancos +
                iddt.mid(9, 6);
    // The sixteenth character decides: "@" marks a provisional number and is dropped, anything
    // else becomes the last group.
    const QString letra = iddt.mid(15, 1);
    if (letra != u"@")
        n += blancos + letra;
    return n;
}

} // namespace

// Every object gets a fresh identifier for its run, which goes with each field it stores. The
// installation may arrive empty and is then completed by Corrida().
CImpresion::CImpresion(const QString &instalacion, QObject *parent)
    : QObject(parent),
      m_corrida{instalacion, QUuid::createUuid().toString(QUuid::WithoutBraces)}
{
}

CImpresion::~CImpresion()
{
    AbandonaArchivo();
}

// Completes the installation on first use, which is why it is not const. Code here should ask for
// the run through this method and not read m_corrida, whose installation may still be empty.
const ImpCorrida &CImpresion::Corrida()
{
    if (m_corrida.instalacion.isEmpty())
        m_corrida.instalacion = ZelInfo::GetZelId();
    return m_corrida;
}

// Describes the sheets to print, with both limits as text. gCaratula_Hasta is set by cargaHojas,
// so the range has to be asked for after loading.
RangoImpresion CImpresion::Rango(qint16 desde, qint16 hasta)
{
    RangoImpresion r;
    r.adcDesde = QString::number(desde);
    r.adcHasta = QString::number(hasta);
    r.caratulaHasta = gCaratula_Hasta;
    r.copia = Copias_Nro;
    r.corrida = Corrida();
    return r;
}

CDataBase &CImpresion::db() const
{
    return Inicio::baseDeDatos(QStringLiteral("CImpresion"));
}

// Sets the label printed in the footers, so it has to run before cargaHojas hands gRotulo to them.
// Type 1 with agency "X" and state "Y" gives "OFICIALIZADO - X - Y".
void CImpresion::DefineRotulo(qint16 pTipo, const QString &pOrganismo, const QString &pEstado)
{
    switch (pTipo) {
    case 0:
        gRotulo = QStringLiteral("IMPRESIÓN PROVISORIA");
        break;
    case 1:
        gRotulo = QStringLiteral("OFICIALIZADO");
        break;
    case 4:
        gRotulo = QStringLiteral("REIMPRESIÓN");
        break;
    case 5:
        gRotulo = QStringLiteral("POSTEMBARQUE");
        break;
    // Any other type keeps the label already in gRotulo, and the agency below is appended to that.
    default:
        break;
    }
    // The state is printed only behind an agency; without one the method ends here.
    if (pOrganismo.trimmed().isEmpty())
        return;
    gRotulo += QStringLiteral(" - ") + pOrganismo.left(20);
    if (!pEstado.trimmed().isEmpty())
        gRotulo += QStringLiteral(" - ") + pEstado;
}

// Clears by installation and not by run, so what earlier runs of the same installation stored goes
// too.
void CImpresion::ClearImp()
{
    trapped(ModuloCorrida + QStringLiteral("ClearImp"),
            [&] { ImpDb::VaciarInstalacion(db(), Corrida().instalacion); });
}

// Stores one field of one sheet in the print image. tipo is 0 for sheets up to the last cover or
// item sheet and 1 for the complementary ones.
void CImpresion::EjecutarInsertImp(qint32 hoja, qint16 tipo, const QString &campo,
                                   const QString &valor)
{
    // An empty value stores no row, so callers can pass a name they did not find without testing
    // it.
    if (valor.isEmpty())
        return;
    trapped(ModuloCorrida + QStringLiteral("EjecutarInsertImp"), [&] {
        ImpDb::GuardarCampo(db(), Corrida(), hoja, tipo, campo, valor);
    });
}

void CImpresion::NumerarPaginas(qint32 pTotal, qint16 pCaratula)
{
    trapped(ModuloCorrida + QStringLiteral("NumerarPaginas"), [&] {
        // Every sheet numbered or none: a partly numbered declaration would print as complete.
        Transaction tx(db());
        // Sheets count from 1. With pTotal 5 and pCaratula 3, sheets 1 to 3 go in as type 0 and
        // sheets 4 and 5 as type 1, with c4 running from "1 de 5" to "5 de 5".
        for (qint32 i = 1; i <= pTotal; ++i)
            EjecutarInsertImp(i, i > pCaratula ? 1 : 0, QStringLiteral("c4"),
                              QStringLiteral("%1 de %2").arg(i).arg(pTotal));
        tx.commit();
    });
}

// Writes the same four heading fields on every sheet. The customs office and subregime names are
// looked up once, before the loop, by code and operation date; one that is not found stays empty
// and its field is not stored.
void CImpresion::CargarEncabezados(const QString &pIddt, const QString &pIsta,
                                   const QString &pOfic, const QString &pAduanaRegistro,
                                   qint32 pHojas, qint16 pCaratulas)
{
    trapped(ModuloCorrida + QStringLiteral("CargarEncabezados"), [&] {
        CDataBase &base = db();
        QString fecha = base.OperDate();
        QString aduana;
        {
            Recordset rs;
            if (base.ValidaRef(QStringLiteral("BUR"), QStringLiteral("CBUR"), pAduanaRegistro,
                               fecha, QStringLiteral("DBUREFF"), QStringLiteral("DBURFIN"), rs))
                aduana = columna(rs, "LBUR");
        }
        QString subregimen;
        {
            Recordset rs;
            fecha = base.OperDate();
            if (base.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), pIsta, fecha,
                               QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), rs))
                subregimen = columna(rs, "LSTA");
        }
        // Only the first ten characters are printed.
        const QString oficializacion = pOfic.left(10);
        const QString numero = numeroEnGrupos(pIddt);

        // The headings of all the sheets are committed together, after the last one.
        Transaction tx(base);
        for (qint32 i = 1; i <= pHojas; ++i) {
            const qint16 t = i > pCaratulas ? 1 : 0;
            EjecutarInsertImp(i, t, QStringLiteral("c1"), aduana);
            EjecutarInsertImp(i, t, QStringLiteral("c2"), oficializacion);
            EjecutarInsertImp(i, t, QStringLiteral("c3"), numero);
            EjecutarInsertImp(i, t, QStringLiteral("c149"), subregimen);
        }
        tx.commit();
    });
}

// Reports progress and is also the point where a running load can be cancelled. It either returns
// true or throws, so the callers need not test the result.
bool CImpresion::EnviarEvento(const QString &mensaje, double porcentaje)
{
    trapped(ModuloCorrida + QStringLiteral("EnviarEvento"), [&] {
        Q_EMIT Progreso(mensaje, porcentaje);
        // The main window repaints and its "&Cancelar" can be pressed.
        QCoreApplication::processEvents();
    });
    // Tested after processEvents because the press on cancel is handled during that call. The
    // exception leaves cargaHojas at the report in progress, and the steps after it are not run.
    if (LeeArchivo::gCancelar)
        throw ZelError(ZelError::DomainNumber, QStringLiteral("Se cancelo la operacion"),
                       ModuloCorrida + QStringLiteral("EnviarEvento"));
    return true;
}

bool CImpresion::CargarCampos(const QString &pIddtext, const QString &pIddtDefinitivo,
                              const QString &pFecOfic)
{
    return trapped(ModuloCorrida + QStringLiteral("CargarCampos"),
                   [&] { return cargaHojas(pIddtext, pIddtDefinitivo, pFecOfic); });
}

// Loads a whole declaration into the print image. The cover comes first, then each item with its
// complementary lines, then the parts that belong to the declaration as a whole. Page numbers and
// headings go last because they need the final sheet count. Answers false when the declaration
// does not exist.
bool CImpresion::cargaHojas(const QString &pIddtext, const QString &pIddtDefinitivo,
                            const QString &pFecOfic)
{
    // A request left by an earlier long run (a cancelled import) must not stop this one at
    // its first report.
    LeeArchivo::gCancelar = false;
    CDataBase &base = db();

    // Runs before the declaration is looked up, so a number that is not found leaves the image
    // empty and not holding the previous print.
    ClearImp();
    Recordset ddt;
    if (!base.GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDTEXT = ?"), {pIddtext}, ddt))
        return false;

    // The declaration is searched by its external number, IDDTEXT, but every later read uses the
    // internal IDDT.
    const QString iddt = columna(ddt, "IDDT");
    gCddtImpExp = columna(ddt, "CDDTIMPEXP");
    gIdal = columna(ddt, "IDAL");
    // The three builders live for this load only and share the connection and the run, so their
    // fields end up under the same identifiers.
    CImpCaratula caratula;
    CImpCarItem item;
    CImpComp comp;
    caratula.BaseDeDatos(base);
    caratula.Corrida(Corrida());
    item.BaseDeDatos(base);
    item.Corrida(Corrida());
    comp.BaseDeDatos(base);
    comp.Corrida(Corrida());

    EnviarEvento(QStringLiteral("Cargando Cabecera de la Carátula"), 5);
    caratula.CargarCabecera(ddt, gTipoOperacion);
    EnviarEvento(QStringLiteral("Cargando datos del Item de la Carátula"), 10);
    caratula.CargarDatosItem(iddt, gCddtImpExp, gTipoOperacion, columna(ddt, "CDDTSTUDEV"),
                             gPres_General);
    // Counts the cover as a sheet. The counter is not reset here, so it must be 0 on entry for the
    // cover to be sheet 1.
    gNro_Hojas += 1;
    comp.CargarIdal(iddt, gIdal);

    double ultimo = 0;
    {
        Recordset art;
        base.GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? ORDER BY NART"), {iddt}, art);
        const int filas = art.recordCount();
        for (; !art.eof(); art.moveNext()) {
            const QString nart = columna(art, "NART");
            const QString nartext = columna(art, "NARTEXT");
            // Items take the stretch from 10 to 100 percent: item 2 of 4 gives 2 * 90 / 4 + 10 =
            // 55. filas cannot be zero here, as the loop is not entered without rows.
            const double p = nart.toDouble() * 90 / filas + 10;
            ultimo = p;
            EnviarEvento(QStringLiteral("Cargando datos del Item ") + nartext, p);
            // Item 0001 is already on the cover, so only the others open a sheet of their own. Its
            // complementary data is still loaded below.
            if (nartext != u"0001") {
                // Sheet 1 is the first item's, and no other item's when item 0001 was deleted.
                gNro_Hojas += 1;
                item.CargarDatosItem(iddt, gCddtImpExp, art, gPres_General, gNro_Hojas);
                item.CargarPie(ddt, gTipoOperacion, gCanal, gMorado, gRotulo, gRamo, pFecOfic);
                item.GuardarDatos(gNro_Hojas);
                // The same object serves all the items, so its fields are emptied once saved;
                // otherwise they would carry over to the next sheet.
                item.LimpiarColCampos();
            }
            EnviarEvento(QStringLiteral("Cargando Cancelaciones del item ") + nartext, p);
            // comp takes in the lines of all the items during the loop and is stored once, by
            // GuardarDatos after it.
            comp.CargarCancelaciones(iddt, nart, nartext);
            EnviarEvento(QStringLiteral("Cargando Subitems del item ") + nartext, p);
            comp.CargarSubItems(iddt, nart);
            EnviarEvento(QStringLiteral("Cargando Información Catalogada del item ") + nart, p);
            comp.CargarCodProd(iddt, nart);
            EnviarEvento(QStringLiteral("Cargando Cupos del item ") + nart, p);
            comp.CargarCupos(iddt, nart, columna(art, "LISTA"));
            EnviarEvento(QStringLiteral("Cargando Certificados de Producto del item ") + nart, p);
            comp.CargarCTC(iddt, nart);
            EnviarEvento(QStringLiteral("Cargando Descripciones y Rotulos del item ") + nart, p);
            comp.CargarDescripciones(iddt, nart);
        }
    }

    EnviarEvento(QStringLiteral("Cargando Terceros"), ultimo);
    comp.CargarTerceros(iddt);
    // Taken after the last item sheet and before the complementary sheets are stored. It is the
    // border by which NumerarPaginas and CargarEncabezados tell type 0 from type 1, so moving it
    // below GuardarDatos could shift sheets from one type to the other.
    gCaratula_Hasta = qint16(gNro_Hojas);
    EnviarEvento(QStringLiteral("Cargando Ingresos Brutos"), ultimo);
    comp.CargarIBrutos(iddt);
    EnviarEvento(QStringLiteral("Cargando Certificacion Pac/Origen"), ultimo);
    comp.CargarPACORI(iddt);
    EnviarEvento(QStringLiteral("Guardando Datos Complementarios"), ultimo + 1);
    comp.GuardarDatos(gNro_Hojas);
    // Operation type 0 prints the label alone; the others add four blanks and the officialization
    // date.
    comp.CargarPie(gTipoOperacion == 0 ? gRotulo : gRotulo + QStringLiteral("    ") + pFecOfic,
                   gNro_Hojas, gCaratula_Hasta);
    EnviarEvento(QStringLiteral("Guardando Datos de la Caratula"), 100);
    caratula.CargarPie(ddt, gTipoOperacion, gCanal, gMorado, gRotulo, gRamo, pFecOfic);
    // Again after the footer, which may have stored the request to print with the channel:
    // sheet 1 lists it among the general options in this print already, as every later one.
    caratula.CargarDatosItem(iddt, gCddtImpExp, gTipoOperacion, columna(ddt, "CDDTSTUDEV"),
                             gPres_General);
    caratula.GuardarDatos();

    // comp disappears when this method returns, so the first and last sheet of each section are
    // copied out here, once GuardarDatos has run.
    gCancelaciones_Desde = comp.CancelacionesDesde();
    gCancelaciones_Hasta = comp.CancelacionesHasta();
    gSubitems_Desde = comp.SubitemsDesde();
    gSubitems_Hasta = comp.SubitemsHasta();
    gTerceros_Desde = comp.TercerosDesde();
    gTerceros_Hasta = comp.TercerosHasta();
    gIBrutos_Desde = comp.IBrutosDesde();
    gIBrutos_Hasta = comp.IBrutosHasta();
    gPACORI_Desde = comp.PACORIDesde();
    gPACORI_Hasta = comp.PACORIHasta();
    gInfCatalogada_Desde = comp.InfoCatalogadaDesde();
    gInfCatalogada_Hasta = comp.InfoCatalogadaHasta();
    gCupos_Desde = comp.CuposDesde();
    gCupos_Hasta = comp.CuposHasta();
    gCtc_Desde = comp.CtcDesde();
    gCtc_Hasta = comp.CtcHasta();
    gDSN_Desde = comp.DSNDesde();
    gDSN_Hasta = comp.DSNHasta();

    EnviarEvento(QStringLiteral("Paginando"), 101);
    NumerarPaginas(gNro_Hojas, gCaratula_Hasta);
    EnviarEvento(QStringLiteral("Cargando Encabezados"), 102);
    // The definitive number is printed when there is one; otherwise the number the declaration was
    // searched by.
    CargarEncabezados(pIddtDefinitivo.isEmpty() ? pIddtext : pIddtDefinitivo, columna(ddt, "ISTA"),
                      pFecOfic, columna(ddt, "CDDTBUR"), gNro_Hojas, gCaratula_Hasta);
    return true;
}
