#pragma once

#include "CaratulaDatos.h"
#include "SimFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Reference rows of the header's field checks on top of cargaDatosCaratula (operation date
// 15/03/2005, office 001):
//   offices   002 valid, 10 days of transit from 001; 003 valid, 0 days; 005 valid without
//             a transit row; 004 expired
//   countries 203 valid, 999 expired      currencies DOL, EUR valid, OLD expired
//   sale      FOB, CIF valid, XXX expired
//   motives   M01 import 30 days; M02 import, needs an authorisation, no deadline; E01
//             export; VEN import expired; TRAN the transit motive (MOTLIQ option 20)
//   codes     NUM1 number "999.99", TXT1 text, BOOL yes/no, FEC1 date, RARO a kind without
//             option, ITEM1 of the items only, VENC expired
//   AL01      a storage deposit (CSTADEPALM option 2 of ESN); IC04 is none
// IMPEXP: option 0 import ("I"), 1 export ("E").
inline void cargaDatosValida(CDataBase &db)
{
    db.Execute(QStringLiteral("UPDATE PTR SET APTR = APTR - 1 WHERE CTPT = 'IMPEXP'"));
    const char *const ptr[][3] = {
        {"CONTRI", "1", "I"},     {"CONTRI", "2", "M"},   {"ETAIPR", "1", "A"},
        {"ETAIPR", "2", "S"},     {"DOCTRC", "1", "DNI"}, {"DOCTRC", "6", "CUIT"},
        {"TIPO", "1", "N"},       {"TIPO", "2", "A"},     {"TIPO", "3", "L"},
        {"TIPO", "4", "F"},       {"ESN", "1", "S"},      {"ESN", "2", "D"},
        {"MOTLIQ", "20", "TRAN"},
    };
    for (const auto &p : ptr)
        db.Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                  "VALUES (?, ?, ?, ?)"),
                   {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]).toInt(),
                    QString::fromLatin1(p[2]), QString::fromLatin1(p[2])});
    for (int n : {15,  16,  34,  300, 402, 412,  420,  421,  422,  430,  440,  450,  451, 460,
                  470, 500, 510, 520, 521, 2003, 2005, 2020, 2135, 2150, 2222, 9076, 9106})
        db.Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                   {n, QStringLiteral("Mensaje %1").arg(n)});

    const auto fila = [&db](const char *sql, const QList<Value> &valores) {
        db.Execute(QString::fromLatin1(sql), valores);
    };
    const QString desde = QStringLiteral("1995-01-01 00:00:00");
    const QString hasta = QStringLiteral("3000-12-31 00:00:00");
    const QString vencida = QStringLiteral("2004-12-31 00:00:00");
    for (const auto &[cbur, fin] : {std::pair{"002", hasta}, std::pair{"003", hasta},
                                    std::pair{"005", hasta}, std::pair{"004", vencida}})
        fila("INSERT INTO BUR (CBUR, LBUR, DBUREFF, DBURFIN) VALUES (?, ?, ?, ?)",
             {QString::fromLatin1(cbur), QStringLiteral("Aduana ") + QString::fromLatin1(cbur),
              desde, fin});
    fila("INSERT INTO PLZ (CPLZBURREG, CPLZBURDEST, TPLZTRAS) VALUES ('001', '002', 10)", {});
    fila("INSERT INTO PLZ (CPLZBURREG, CPLZBURDEST, TPLZTRAS) VALUES ('001', '003', 0)", {});
    for (const auto &[cpay, fin] : {std::pair{"203", hasta}, std::pair{"999", vencida}})
        fila("INSERT INTO PAY (CPAY, DPAYEFF, DPAYFIN, LPAYABR) VALUES (?, ?, ?, 'País')",
             {QString::fromLatin1(cpay), desde, fin});
    for (const auto &[cdev, fin] :
         {std::pair{"DOL", hasta}, std::pair{"EUR", hasta}, std::pair{"OLD", vencida}})
        fila("INSERT INTO DEV (CDEV, DDEVEFF, DDEVFIN, LDEV) VALUES (?, ?, ?, 'Moneda')",
             {QString::fromLatin1(cdev), desde, fin});
    for (const auto &[cinc, fin] :
         {std::pair{"FOB", hasta}, std::pair{"CIF", hasta}, std::pair{"XXX", vencida}})
        fila("INSERT INTO INC (CINC, DINCEFF, DINCFIN, LINC) VALUES (?, ?, ?, 'Condición')",
             {QString::fromLatin1(cinc), desde, fin});
    const struct
    {
        const char *codigo, *impExp, *plazo, *autorizacion;
        bool vigente;
    } motivos[] = {
        {"M01", "I", "30", "N", true},  {"M02", "I", "", "S", true},  {"E01", "E", "15", "N", true},
        {"VEN", "I", "30", "N", false}, {"TRAN", "I", "", "N", true},
    };
    for (const auto &m : motivos)
        fila("INSERT INTO MOT (CMOTMOT, DMOTEFF, DMOTFIN, LMOT, CMOTIMPEXP, NMOTPLA, CMOTAUT) "
             "VALUES (?, ?, ?, 'Motivo', ?, ?, ?)",
             {QString::fromLatin1(m.codigo), desde, m.vigente ? hasta : vencida,
              QString::fromLatin1(m.impExp),
              *m.plazo ? Value(QString::fromLatin1(m.plazo).toInt()) : Value::null(),
              QString::fromLatin1(m.autorizacion)});
    const struct
    {
        const char *codigo, *nivel, *tipo, *mascara;
        bool vigente;
    } codigos[] = {
        {"NUM1", "G", "N", "999.99", true}, {"TXT1", "G", "A", "", true},
        {"BOOL", "G", "L", "", true},       {"FEC1", "G", "F", "", true},
        {"RARO", "G", "Z", "", true},       {"ITEM1", "I", "A", "", true},
        {"VENC", "G", "A", "", false},
    };
    for (const auto &c : codigos)
        fila("INSERT INTO ZCP (CZCP, IZCPIG, DZCPINI, DZCPFIN, LZCPDESC, CZCPTYP, CZCPMASCAR, "
             "IZCPDIF) VALUES (?, ?, ?, ?, 'Dato', ?, ?, 'D')",
             {QString::fromLatin1(c.codigo), QString::fromLatin1(c.nivel), desde,
              c.vigente ? hasta : vencida, QString::fromLatin1(c.tipo),
              QString::fromLatin1(c.mascara)});
    fila("UPDATE STA SET CSTADEPALM = 'D' WHERE ISTA = 'AL01'", {});
    fila("UPDATE STA SET CSTADEPALM = 'S' WHERE ISTA <> 'AL01'", {});
    Constantes::gImpExp = QStringLiteral("I");
    Constantes::gIstaActual = QStringLiteral("IC04");
}

// A storage-deposit declaration number with its check letter: office, destination type and
// counter.
QString numeroDeposito(const char *aduana, const char *destino, const char *numero);

// The reference rows above with a velna-sim whose importer register holds, besides its own
// entries (30701234568 active, habitual, entered 1998, not of the office group; 20123456786
// suspended):
//   30722222225 active, habitual, entered 16/03/2004 (364 days before the operation date)
//   30733333339 active, habitual, entered 15/03/2004 (365 days)
//   30744444442 active, not habitual, no date, of the office group
//   30711111111 active, a third party with name and address
class CaratulaValidaTest : public CaratulaDbTest
{
protected:
    void SetUp() override;

    std::unique_ptr<SimFixture> m_sim;
    QTemporaryDir m_datosSim;
};
