/*
 * Finds the text of reference codes valid at the operation date, and holds small helpers for state
 * codes, work files, key/value pairs and date text. The look-ups go through the shared database
 * object to a validity check that fills a record set, from which one text column is read. The
 * results of several functions, and some of their inputs, are globals in Constantes, so the
 * signed-in office must be set before a look-up relies on it.
 */
#include "BMainLookups.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "Registry.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QFile>

namespace BMain {
namespace {


// ValidaRef fills rs with the matching row, and its answer decides whether rs is read. The date
// goes in by reference, hence the local variable rather than a literal.
QString description(const QString &table, const QString &keyColumn, const QString &code,
                    const QString &validFrom, const QString &validTo,
                    const QString &descriptionColumn)
{
    Recordset rs;
    QString date; // empty: the operation date
    if (!Inicio::baseDeDatos().ValidaRef(table, keyColumn, code, date, validFrom, validTo, rs))
        return QString();
    return UtilFnc::LeeCampoTexto(rs.value(descriptionColumn));
}

// A work file's full path: the folder kept in the global, else the default work folder.
QString workFilePath(const QString &folder, const QString &name)
{
    // Backslashes are turned first so that the test for a final "/" covers both styles: "C:\Zel"
    // and "C:/Zel/" both give "C:/Zel/" before the name is added.
    QString path = folder;
    if (path.isEmpty())
        return Paths::workFile(name);
    path.replace(u'\\', u'/');
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + name;
}

// A missing file counts as success; one that exists but cannot be deleted raises error 75 with the
// system's reason.
void removeIfExists(const QString &path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        throw ZelError(
            75, QStringLiteral("No se puede borrar \"%1\": %2").arg(path, file.errorString()),
            QStringLiteral("Zel"));
}

} // namespace

QString ObtieneNombreAduana(const QString &codigo)
{
    const QString office = codigo.isEmpty() ? Constantes::gAduana : codigo;
    return description(QStringLiteral("BUR"), QStringLiteral("CBUR"), office,
                       QStringLiteral("DBUREFF"), QStringLiteral("DBURFIN"),
                       QStringLiteral("LBUR"));
}

QString ObtieneNombreDeposito(const QString &deposito)
{
    Recordset rs;
    QString date;
    // The deposit is matched together with its office, so this needs the two-column check instead
    // of description().
    if (!Inicio::baseDeDatos().ValidaRefCompuestos(QStringLiteral("MAG"), QStringLiteral("CMAGCODBUR"),
                                        Constantes::gAduana, QStringLiteral("CMAG"), deposito, date,
                                        QStringLiteral("DMAGEFF"), QStringLiteral("DMAGFIN"), rs))
        return deposito;
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LMAG")));
}

QString ObtieneNombrePais(const QString &pais)
{
    return description(QStringLiteral("PAY"), QStringLiteral("CPAY"), pais,
                       QStringLiteral("DPAYEFF"), QStringLiteral("DPAYFIN"),
                       QStringLiteral("LPAYNAT"));
}

QString ObtieneAbrevTax(const QString &tax)
{
    return description(QStringLiteral("TAX"), QStringLiteral("ctax"), tax,
                       QStringLiteral("dtaxeff"), QStringLiteral("dtaxfin"),
                       QStringLiteral("ltaxabr"));
}

void CargaCodigosTabon()
{
    CDataBase &db = Inicio::baseDeDatos();
    Constantes::gSi = db.PtrCNat(QStringLiteral("TABON"), 1);
    Constantes::gNo = db.PtrCNat(QStringLiteral("TABON"), 2);
    Constantes::gValido = db.PtrCNat(QStringLiteral("STADDT"), 1);
    Constantes::gInvalido = db.PtrCNat(QStringLiteral("STADDT"), 2);
}

void ReseteaEstados()
{
    // Neither statement has a WHERE, so each touches its whole table. A False from the first does
    // not stop the second.
    CDataBase &db = Inicio::baseDeDatos();
    db.ExecuteSQL(
        QStringLiteral("UPDATE DDT SET CDDTSTUDEV = 'I', CDDTSTUBUL = 'I', CDDTSTUSGG = 'I'"));
    db.ExecuteSQL(QStringLiteral("UPDATE ART SET CARTETA = 'I', CARTSTUDEV = 'I'"));
}

void BorraArchivosTrabajo()
{
    // On entry the globals hold folders and from here on full file names, so both paths are
    // completed before the first deletion can raise.
    Constantes::gArchivoBatchLog =
        workFilePath(Constantes::gArchivoBatchLog, QStringLiteral("BATCHLOG.LOG"));
    Constantes::gArchivoPresupDoc =
        workFilePath(Constantes::gArchivoPresupDoc, QStringLiteral("PRESUPDOC.ZEL"));
    removeIfExists(Constantes::gArchivoBatchLog);
    removeIfExists(Constantes::gArchivoPresupDoc);
}

QString BuscaValorClave(const ParesClaveValor &pares, const QString &clave)
{
    // A key that is present with an empty value gives the same answer as a missing key.
    for (const auto &[key, value] : pares) {
        if (key == clave)
            return value;
    }
    return QString();
}

QString QuitaBarrasFecha(const QString &fecha)
{
    // Works by position: characters 0-1, 3-4 and the last four. Day and month therefore need two
    // digits each.
    return fecha.mid(0, 2) + fecha.mid(3, 2) + fecha.right(4);
}

} // namespace BMain
