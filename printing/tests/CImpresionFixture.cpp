/*
 * Prepares a stored declaration for print tests and turns what a run leaves behind into string
 * lists that a test can compare in one step. SetUp builds on the base fixture, then item and
 * terceros add the rows a test needs before nuevaCorrida hands over a configured CImpresion. The
 * readers query the IMP image by installation and run, except filasDe, which counts across runs.
 * The register and folder readers are free functions, so tests built on another fixture can use
 * them too.
 */
#include "CImpresionFixture.h"

#include "Globals.h"
#include "LeeArchivo.h"
#include "Registry.h"
#include "UtilFnc.h"

#include <QDir>

#include <algorithm>

void CImpresionTest::SetUp()
{
    CaratulaFixture::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that call, so it has to be
    // checked here before the rest of the setup relies on it.
    if (IsSkipped() || HasFatalFailure())
        return;
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gOrigenImp = QStringLiteral("B");
    // This flag is global and outlives a test, so it is cleared here and again in TearDown to keep
    // one test's cancellation out of the next.
    LeeArchivo::gCancelar = false;
    ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZelOut"), carpeta()));
    guardaDeclaracion();
}

void CImpresionTest::TearDown()
{
    LeeArchivo::gCancelar = false;
    CaratulaFixture::TearDown();
}

// The CARTSBITEM flag and the SBT rows have to agree: "S" goes with sub-items 0001 and 0002, "N"
// with none.
void CImpresionTest::item(const char *nart, bool conSubitems)
{
    ejecuta(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, IESPNCE, CARTSBITEM) "
                           "VALUES (?, ?, ?, '8471.30.12.000X', ?)"),
            {Iddt, QString::fromLatin1(nart), QString::fromLatin1(nart),
             conSubitems ? QStringLiteral("S") : QStringLiteral("N")});
    if (!conSubitems)
        return;
    for (const char *isbt : {"0001", "0002"})
        ejecuta(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT) VALUES (?, ?, ?)"),
                {Iddt, QString::fromLatin1(nart), QString::fromLatin1(isbt)});
}

void CImpresionTest::terceros(int cantidad)
{
    // The counter is padded to four digits, so the first document number is 20123450001 and
    // numbers stay distinct and 11 digits long up to 9999 rows.
    for (int i = 1; i <= cantidad; ++i)
        ejecuta(QStringLiteral("INSERT INTO TRC (IDDT, CTRCTIPDOC, CTRCNUMDOC, LTRCNOMBRE, "
                               "LTRCDOMIC) VALUES (?, '80', ?, ?, 'Calle 1')"),
                {Iddt, QStringLiteral("2012345%1").arg(i, 4, 10, QLatin1Char('0')),
                 QStringLiteral("Tercero %1 SA").arg(i)});
}

std::unique_ptr<CImpresion> CImpresionTest::nuevaCorrida()
{
    auto imp = std::make_unique<CImpresion>(Instalacion);
    imp->gOfic = db().OperDate();
    imp->gTipoOperacion = 0;
    imp->gIddtext_Imp = Iddtext;
    imp->gIddtext_Int = Iddtext;
    imp->gPres_General = true;
    imp->DefineRotulo(0, QString(), QString());
    return imp;
}

// NRO_CAMPO is text and the database sorts it as such, so c149 and c150 come before c2 within a
// sheet.
QStringList CImpresionTest::encabezados(const ImpCorrida &corrida)
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT NRO_HOJA, TIPO, NRO_CAMPO, VALOR FROM IMP WHERE "
                              "INSTALACION = ? AND CORRIDA = ? AND NRO_CAMPO IN "
                              "('c1', 'c2', 'c3', 'c4', 'c149', 'c150') "
                              "ORDER BY NRO_HOJA, TIPO, NRO_CAMPO"),
               {corrida.instalacion, corrida.corrida}, rs);
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1/%2/%3=%4")
                   .arg(rs.value(0).toInt())
                   .arg(rs.value(1).toInt())
                   .arg(UtilFnc::LeeCampoTexto(rs.value(2)), UtilFnc::LeeCampoTexto(rs.value(3)));
    return out;
}

QStringList CImpresionTest::campos(const ImpCorrida &corrida, int hoja)
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT NRO_CAMPO, VALOR FROM IMP WHERE INSTALACION = ? AND "
                              "CORRIDA = ? AND NRO_HOJA = ?"),
               {corrida.instalacion, corrida.corrida, hoja}, rs);
    QList<std::pair<int, QString>> filas;
    for (; !rs.eof(); rs.moveNext()) {
        const QString campo = UtilFnc::LeeCampoTexto(rs.value(0));
        // The number after the leading letter is the sort key, which puts c10 after c9, where text
        // order would put it before c2.
        filas.append({campo.mid(1).toInt(), campo + u'=' + UtilFnc::LeeCampoTexto(rs.value(1))});
    }
    std::sort(filas.begin(), filas.end());
    QStringList out;
    for (const auto &f : filas)
        out << f.second;
    return out;
}

QStringList CImpresionTest::hojas(const ImpCorrida &corrida)
{
    Recordset rs;
    // A sheet has one row per field; DISTINCT reduces them to one entry, though a sheet stored
    // under two types would appear twice.
    db().GetRs(QStringLiteral("SELECT DISTINCT NRO_HOJA, TIPO FROM IMP WHERE INSTALACION = ? "
                              "AND CORRIDA = ? ORDER BY NRO_HOJA, TIPO"),
               {corrida.instalacion, corrida.corrida}, rs);
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1/%2").arg(rs.value(0).toInt()).arg(rs.value(1).toInt());
    return out;
}

int CImpresionTest::filasDe(const QString &instalacion)
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT COUNT(*) FROM IMP WHERE INSTALACION = ?"), {instalacion},
               rs);
    // COUNT(*) yields a row even when nothing matches, so no eof check is needed.
    return int(rs.value(0).toInt());
}

QStringList registroDeArchivos(CDataBase &db)
{
    Recordset rs;
    // Callers split each line on the bar and pick cells by position, such as 2 for the name and 3
    // for the path, so the column order here must not change.
    db.GetRs(QStringLiteral("SELECT IDDT, TIPO, NOMBRE, PATH, DESCRI FROM IMP_FILE "
                              "ORDER BY PATH, NOMBRE"),
               rs);
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList celdas;
        for (int i = 0; i < 5; ++i)
            celdas << UtilFnc::LeeCampoTexto(rs.value(i));
        out << celdas.join(u'|');
    }
    return out;
}

QStringList archivosEn(const QString &carpeta)
{
    return QDir(carpeta).entryList(QDir::Files, QDir::Name);
}
