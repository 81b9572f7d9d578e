#pragma once

#include "CDataBase.h"
#include "DbTest.h"
#include "Globals.h"

// Reference rows of the header's checks, at the operation date 15/03/2005, signed in at
// office 001:
//   IC04  import, lists its invoices, GEN allows complementary data and third parties
//   IC05  import of organism SENASA, no invoices, GEN without third parties
//   EC03  export reserved to a group of offices; GEN shows the FOB total only ("V")
//   AL01  every general field "P" in GEN; complementary information not allowed
//   XX01  valid STA row without GEN row
//   OLD1  STA row that expired in 2004
inline void cargaDatosCaratula(CDataBase &db)
{
    db.setOperDate(QStringLiteral("15/03/2005"));
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gTipoAgente.clear();
    const char *const ptr[][3] = {
        {"TABON", "1", "S"},   {"TABON", "2", "N"},  {"FP", "1", "S"},
        {"FP", "2", "N"},      {"ESTAUX", "1", "O"}, {"TYPAGR", "7", "D"},
        {"TYPAGR", "13", "Z"}, {"IMPEXP", "1", "I"}, {"IMPEXP", "2", "E"},
    };
    for (const auto &p : ptr)
        db.Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                  "VALUES (?, ?, ?, ?)"),
                   {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]).toInt(),
                    QString::fromLatin1(p[2]), QString::fromLatin1(p[2])});
    for (int n : {409, 410, 411, 490, 492})
        db.Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                   {n, QStringLiteral("Mensaje %1").arg(n)});
    db.Execute(QStringLiteral("INSERT INTO ORG (CAGE, LAGE) VALUES ('SENASA', 'Sanidad')"));

    const char *const sta[][9] = {
        // ISTA, valid to, LSTA, CSTAENT, CSTAIMPEXP, CSTAGOPER, CSTAFAC, CSTAORG, CSTATIN
        {"IC04", "3000-12-31", "Importación a consumo", "S", "I", "N", "S", "", "T1"},
        {"IC05", "3000-12-31", "Importación con franquicia", "S", "I", "N", "N", "SENASA", ""},
        {"EC03", "3000-12-31", "Exportación de zona franca", "N", "E", "S", "N", "", ""},
        {"AL01", "3000-12-31", "Almacenamiento", "S", "I", "N", "N", "", ""},
        {"XX01", "3000-12-31", "Sin indicadores", "S", "I", "N", "N", "", ""},
        {"OLD1", "2004-12-31", "Vencida", "S", "I", "N", "N", "", ""},
    };
    for (const auto &s : sta) {
        QList<Value> values;
        for (const char *v : s)
            values.append(*v ? Value(QString::fromUtf8(v)) : Value::null());
        values[1] = QString::fromLatin1(s[1]) + QStringLiteral(" 00:00:00");
        db.Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, LSTA, CSTAENT, "
                                  "CSTAIMPEXP, CSTAGOPER, CSTAFAC, CSTAORG, CSTATIN) VALUES "
                                  "(?, '1995-01-01 00:00:00', ?, ?, ?, ?, ?, ?, ?, ?)"),
                   values);
    }
    // None is a free-zone destination type.
    db.Execute(QStringLiteral("UPDATE STA SET CSTAREGZF = 'N', CSTATIPZF = 'N'"));

    // ISTA, CDDTPRD, then the letters of nddtimmioe lddtnomfod idal cddtburdst cddtpaidst
    // nddtnumcvt cddtmot qddtregsus dddtdjv cddtdevfob mddtfob cddtdevass mddtass cddtdevfle
    // mddtfle cddtfacpag cddtincote, and ICPL, ITRC.
    const char *const gen[][21] = {
        {"IC04", "1", "O", "F", "P", "P", "O", "P", "O", "F", "F",
         "O",    "O", "O", "F", "O", "F", "F", "O", "S", "S"},
        {"IC05", "1", "O", "F", "P", "P", "O", "F", "O", "P", "F",
         "O",    "C", "O", "F", "O", "F", "F", "O", "S", "N"},
        {"EC03", "2", "O", "O", "O", "O", "O", "P", "F", "F", "O",
         "O",    "V", "O", "F", "O", "F", "P", "O", "S", "S"},
        {"AL01", "3", "F", "F", "P", "P", "P", "P", "P", "P", "P",
         "O",    "O", "O", "F", "O", "F", "F", "O", "N", "S"},
    };
    for (const auto &g : gen) {
        QList<Value> values;
        for (const char *v : g)
            values.append(QString::fromLatin1(v));
        db.Execute(QStringLiteral(
                       "INSERT INTO GEN (ISTA, DGENEFF, DGENFIN, CDDTPRD, NDDTIMMIOE, "
                       "LDDTNOMFOD, IDAL, CDDTBURDST, CDDTPAIDST, NDDTNUMCVT, CDDTMOT, "
                       "QDDTREGSUS, DDDTDJV, CDDTDEVFOB, MDDTFOB, CDDTDEVASS, MDDTASS, "
                       "CDDTDEVFLE, MDDTFLE, CDDTFACPAG, CDDTINCOTE, ICPL, ITRC) VALUES (?, "
                       "'1995-01-01 00:00:00', '3000-12-31 00:00:00', ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   values);
    }
}

// The value of the provisional-number counter; 0 before the first draw.
inline int contadorNroInt(CDataBase &db)
{
    Recordset rs;
    if (!db.GetRs(QStringLiteral("SELECT * FROM PRM WHERE CPRMPARAM = 'NroInt'"), {}, rs))
        return 0;
    return rs.value(QStringLiteral("CPRMVAL")).toText().toInt();
}

// A fresh database with the reference rows above.
class CaratulaDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            cargaDatosCaratula(db());
    }
};
