/*
 * Seeds the reference data for a walk through the item form on two sides that have to agree: rows
 * in the local database, and pipe-separated text files in the simulator's data folder. The
 * database side inserts codes and validity rows, then records download dates read from the
 * simulator's own catalogue. The simulator side appends a position and the temporary import to
 * cancel, whose identifier comes from the same function the callers can use. Nothing here looks
 * for earlier rows, so a repeated call on the same folder appends the same lines again.
 */
#include "ItemRoadDatos.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"

#include <QDate>
#include <QFile>

#include <utility>

namespace ItemRoad {

QString cancelada()
{
    // Fifteen characters without the check letter, which is calculated from them and appended as
    // the sixteenth.
    const QString base = QStringLiteral("24001IT14000102");
    return base + Catalogo::CalculaLetraControl(base);
}

void cargaDatos(CDataBase &db)
{
    // A validity range this wide keeps the dated rows in force whatever day is taken as the
    // current one.
    const QString desde = QStringLiteral("1995-01-01 00:00:00");
    const QString hasta = QStringLiteral("3000-12-31 00:00:00");
    const auto fila = [&db](const char *sql, const QList<Value> &valores = {}) {
        db.Execute(QString::fromLatin1(sql), valores);
    };
    const struct
    {
        const char *ctpt;
        // Tells apart rows that share a CTPT: CODTAX appears with 1 and 2, and so does DOCMOM.
        int aptr;
        const char *cptrnat, *lptrnat;
    } ptr[] = {
        {"TYPART", 1, "N", "Normal"},       {"DEVLIQ", 1, "PES", "Pesos"},
        {"MMTIMP", 2, "B", "B"},            {"CODTAX", 1, "010", "Derecho de importación"},
        {"CODTAX", 2, "031", "Tasa sobre el flete"}, {"DOCMOM", 1, "P", "Previo"}, {"DOCMOM", 2, "D", "Posterior"},
        {"ETADDT", 6, "CONF", "Confirmada"}, {"PROCDDT", 1, "P1", "P1"},
        {"TIPECA", 1, "P", "Pendiente"},
    };
    for (const auto &p : ptr)
        fila("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES (?, ?, ?, ?)",
             {QString::fromLatin1(p.ctpt), p.aptr, QString::fromLatin1(p.cptrnat),
              QString::fromUtf8(p.lptrnat)});

    // The kind of agent velna-sim signs the declarant in as is a broker's (option 7).
    fila("UPDATE PTR SET CPTRNAT = '1' WHERE CTPT = 'TYPAGR' AND APTR = 7");

    // Item type N: the letters of its fields (O to type, F optional, V shown, P closed), its
    // complementary data closed and its cancellations and sub-items open (FP codes), the
    // advantage field optional.
    fila("INSERT INTO NOX (ISTA, CARTTYP, DNOXEFF, DNOXFIN, IESPNCE, IESPNALGAT, CARTUSO, "
         "CARTPAYORI, CARTPAYPRC, CARTPAGREGS, CARTCALDST, CARTCODEAN, CLISTA, MARTFOB, MARTASS, "
         "MARTFLE, MARTCOEFIC, MARTAJUINC, MARTAJUDED, MARTPREOFI, MARTUNITAR, CARTUNTDCL, "
         "QARTUNTDCL, QARTKGRNET, MARTINSTMP, MARTINSCON, ICPL, IAPU, ISBT, ISRG) VALUES ('IC04', "
         "'N', ?, ?, 'O', 'P', 'P', 'O', 'P', 'P', 'P', 'F', 'P', 'O', 'V', 'V', 'V', 'P', 'P', "
         "'P', 'V', 'O', 'O', 'O', 'P', 'P', 'N', 'F', 'S', 'F')",
         {desde, hasta});
    fila("INSERT INTO STR (ISTA, CSTRTYPART, DSTREFF, DSTRFIN, CSTRFECIMP) "
         "VALUES ('IC04', 'N', ?, ?, 'B')",
         {desde, hasta});
    // The temporary import that the cancellation item cancels.
    fila("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, LSTA, CSTAENT, CSTAIMPEXP) "
         "VALUES ('IT14', ?, ?, 'Importación temporal', 'S', 'I')",
         {desde, hasta});
    // Has no WHERE, so it changes every row of STA, including the IT14 row inserted just above
    // without a CSTASAL; it has to run after that insert.
    fila("UPDATE STA SET CSTASAL = 'N'");
    // The same unit code, 05, is given to the position in datos_posicion.txt by cargaDatosSim.
    fila("INSERT INTO UMM (CUMMUNTMSR, DUMMEFF, DUMMFIN, LUMMUNTMSR) VALUES ('05', ?, ?, "
         "'Unidades')",
         {desde, hasta});
    // A document to present after the release: the item may go without it.
    fila("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, LDOCDESC, CDOCMOM) "
         "VALUES ('CI2', ?, ?, 'Certificado de inspección', 'D')",
         {desde, hasta});
    fila("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) VALUES ('03', ?, ?, 'Flete')",
         {desde, hasta});
    fila("INSERT INTO VEN (CVEN, DVENEFF, DVENFIN, LVENLBL) VALUES ('V1', ?, ?, 'Ventaja')",
         {desde, hasta});
}

// Marks the catalogue's tables as already downloaded by copying each one's date into INI for
// office 001.
void referenciasAlDia(CDataBase &db, const QString &carpeta)
{
    QFile catalogo(carpeta + QStringLiteral("/telecarga.txt"));
    if (!catalogo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("no download catalogue in the simulator's data");
    bool cabecera = true;
    while (!catalogo.atEnd()) {
        const QString linea = QString::fromUtf8(catalogo.readLine()).trimmed();
        if (linea.isEmpty() || linea.startsWith(u'#'))
            continue;
        const QStringList c = linea.split(u'|');
        // The exchange must stay first in the condition: it is true once, for the first line that
        // is neither blank nor a comment, which drops the column titles. After that, a row such as
        // "PTR | 05/03/2024 | T" is stored as PTR with 5 March 2024, while one with P in the third
        // column or fewer than three columns is skipped.
        if (std::exchange(cabecera, false) || c.size() < 3 || c[2].trimmed() == u"P")
            continue;
        db.Execute(QStringLiteral("INSERT INTO INI (tabini, fecini, aduini) VALUES (?, ?, '001')"),
                   {c[0].trimmed(), QDate::fromString(c[1].trimmed(), QStringLiteral("dd/MM/yyyy"))});
    }
}

void cargaDatosSim(const QString &carpeta)
{
    // Here the position carries its final letter, 4501.10.00.000A, unlike the rows of the other
    // files.
    const QString lineaCancelada =
        cancelada() + QStringLiteral(" | 0001 | 0001 | 4501.10.00.000A | 31/12/2030 | CONF | 500 | "
                                     "500 | S | 30701234568 | 10 |\n");
    for (const auto &[archivo, texto] : std::initializer_list<std::pair<const char *, QString>>{
             {"posiciones.txt", QStringLiteral("4501.10.00.000 | Corcho natural | 01/01/2000 |\n")},
             {"datos_posicion.txt", QStringLiteral("4501.10.00.000 | UMM | 05\n"
                                                   "4501.10.00.000 | SUFV | N\n"
                                                   "4501.10.00.000 | MyM | N\n")},
             {"valores_estadisticos.txt", QStringLiteral("4501.10.00.000 | * | 250.00 | N\n")},
             {"cancelaciones.txt", lineaCancelada}}) {
        QFile f(carpeta + u'/' + QLatin1String(archivo));
        // Append keeps the rows already in the file and creates the file if it is absent. A
        // failure throws midway, leaving the files extended before it as they are.
        if (!f.open(QIODevice::Append | QIODevice::Text))
            throw std::runtime_error("cannot extend the simulator's data");
        f.write(texto.toUtf8());
    }
}

} // namespace ItemRoad
