#pragma once

#include "DbTest.h"
#include "DepuraCabecera.h"
#include "Globals.h"
#include "LeeArchivo.h"
#include "Recordset.h"
#include "SimFixture.h"
#include "TextoLegible.h"
#include "UtilFnc.h"

#include <QStringList>

#include <memory>
#include <ostream>

// Reference rows of the header checks at the operation date 15/03/2005, signed in at office 001
// (node NODO2 of a new database, served by a velna-sim of the test) as the declarant 20111111112:
// IMPEXP: option 0 import ("I"), 1 export ("E").
//   IC04  import, admits gross income; GEN: LDDTNOMFOD "P", IDAL, CDDTMOT, QDDTREGSUS,
//         CDDTBURDST, CDDTPAIDST and the freight and insurance pairs "F"; packages "O",
//         third parties "F"
//   NB01  import whose packages are dropped (CSTACANDSO yes), no gross income
//   AL01  a storage deposit (CSTADEPALM option 2 of ESN); packages and third parties "P"
//   XX01  a valid STA row without GEN row
//   offices 001 (node NODO2), 002; 004 expired      currencies DOL; OLD expired
//   motives M01 (30 days), M02 (no term)            sale condition FOB       country 203
//   jurisdictions 901, 902 adhered, 903 not          unit 01
//   documents D1; D2 ends at the operation date
//   complementary codes NUM1 header numeric, FEC1 header date, LIB1 header any, ITM1 items
//   Mercosur countries BR (BRASIL), CL (CHILE); export documents EX1
//   packaging natures 01, 99; package types 01 (unit), 02, 04 (refused)
// Every message n of table ERR reads "Mensaje n".
inline void cargaDatosDepura(CDataBase &db)
{
    db.setOperDate(QStringLiteral("15/03/2005"));
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gTipoAgente.clear();
    Inicio::gCuit = QStringLiteral("20111111112");
    const auto fila = [&db](const char *sql, const QList<Value> &valores = {}) {
        db.Execute(QString::fromUtf8(sql), valores);
    };
    const char *const ptr[][4] = {
        {"TABON", "1", "S", "Si"},      {"TABON", "2", "N", "No"},
        {"IMPEXP", "0", "I", "I"},      {"IMPEXP", "1", "E", "E"},
        {"CONTRI", "1", "01", "Inscr"}, {"ETAIPR", "1", "A", "Activo"},
        {"ETAIPR", "2", "S", "Susp"},   {"ESN", "1", "A", "A"},
        {"ESN", "2", "D", "D"},         {"ESN", "3", "T", "T"},
        {"DOCTRC", "1", "80", "CUIT"},  {"PAYMRC", "1", "BR", "BRASIL"},
        {"PAYMRC", "2", "CL", "CHILE"}, {"CCMLST", "1", "EX1", "Export"},
        {"TIPEMB", "1", "01", "Unit"},  {"TIPEMB", "2", "02", "Bulto"},
        {"TIPEMB", "4", "04", "Rech"},  {"EMBTRN", "0", "G", "General"},
    };
    for (const auto &p : ptr)
        fila("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES (?, ?, ?, ?)",
             {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]).toInt(),
              QString::fromLatin1(p[2]), QString::fromLatin1(p[3])});
    const QList<int> mensajes = {
        16,   402,  409,  410,  411,  412,  420,  421,  422,  430,  440,  450,  452,  460,
        470,  492,  510,  800,  801,  802,  803,  804,  805,  806,  807,  808,  809,  810,
        811,  812,  813,  1064, 2000, 2005, 2020, 5015, 5016, 5017, 5018, 5019, 5021, 5022,
        5024, 5025, 5029, 9069, 9076, 9090, 9091, 9092, 9096, 9097, 9106, 9159, 9160, 9161,
        9162, 9163, 9183, 9184, 9185, 9186, 9187, 9188, 9189, 9190, 9191, 9192, 9193, 9194,
        9195};
    for (int n : mensajes)
        fila("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)",
             {n, QStringLiteral("Mensaje %1").arg(n)});

    const QString desde = QStringLiteral("1995-01-01 00:00:00");
    const QString hasta = QStringLiteral("3000-12-31 00:00:00");
    const QString vencida = QStringLiteral("2004-12-31 00:00:00");
    const QString hoy = QStringLiteral("2005-03-15 00:00:00");
    for (const auto &[cbur, nodo, fin] :
         {std::tuple{"002", "NODO3", hasta},
          std::tuple{"004", "NODO4", vencida}})
        fila("INSERT INTO BUR (CBUR, DBUREFF, DBURFIN, LBUR, CBURNODO, CBURGOPER) "
             "VALUES (?, ?, ?, 'Aduana', ?, 'N')",
             {QString::fromLatin1(cbur), desde, fin, QString::fromLatin1(nodo)});
    const char *const sta[][7] = {
        // ISTA, CSTAENT, CSTAIMPEXP, CSTAGOPER, CSTAINGBT, CSTACANDSO, CSTADEPALM
        {"IC04", "S", "I", "N", "S", "N", "A"}, {"NB01", "S", "I", "N", "N", "S", "A"},
        {"AL01", "S", "I", "N", "N", "N", "D"}, {"XX01", "S", "I", "N", "N", "N", "A"},
    };
    for (const auto &s : sta) {
        QList<Value> valores{QString::fromLatin1(s[0]), desde, hasta};
        for (int i = 1; i < 7; ++i)
            valores.append(QString::fromLatin1(s[i]));
        fila("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, LSTA, CSTAENT, CSTAIMPEXP, CSTAGOPER, "
             "CSTAINGBT, CSTACANDSO, CSTADEPALM, CSTAREGZF, CSTATIPZF) "
             "VALUES (?, ?, ?, 'Destinación', ?, ?, ?, ?, ?, ?, 'N', 'N')",
             valores);
    }
    fila("INSERT INTO GEN (ISTA, DGENEFF, DGENFIN, CDDTPRD, NDDTIMMIOE, LDDTNOMFOD, IDAL, "
         "CDDTBURDST, CDDTPAIDST, CDDTMOT, QDDTREGSUS, DDDTDJV, CDDTDEVFOB, MDDTFOB, "
         "CDDTDEVASS, MDDTASS, CDDTDEVFLE, MDDTFLE, CDDTFACPAG, CDDTINCOTE, IBUL, ITRC) "
         "VALUES ('IC04', ?, ?, '1', 'O', 'P', 'F', 'F', 'F', 'F', 'F', 'O', 'O', 'O', 'F', "
         "'F', 'F', 'F', 'O', 'O', 'O', 'F')",
         {desde, hasta});
    fila("INSERT INTO GEN (ISTA, DGENEFF, DGENFIN, CDDTPRD, NDDTIMMIOE, DDDTDJV, CDDTFACPAG, "
         "IDAL, IBUL, ITRC) VALUES ('NB01', ?, ?, '2', 'O', 'O', 'O', 'F', 'O', 'F')",
         {desde, hasta});
    fila("INSERT INTO GEN (ISTA, DGENEFF, DGENFIN, CDDTPRD, NDDTIMMIOE, IDAL, DDDTDJV, "
         "CDDTFACPAG, IBUL, ITRC) VALUES ('AL01', ?, ?, '3', 'O', 'O', 'O', 'O', 'P', 'P')",
         {desde, hasta});
    for (const auto &[cdev, fin] : {std::pair{"DOL", hasta}, std::pair{"OLD", vencida}})
        fila("INSERT INTO DEV (CDEV, DDEVEFF, DDEVFIN, LDEV) VALUES (?, ?, ?, 'Moneda')",
             {QString::fromLatin1(cdev), desde, fin});
    fila("INSERT INTO PAY (CPAY, DPAYEFF, DPAYFIN, LPAYABR) VALUES ('203', ?, ?, 'País')",
         {desde, hasta});
    fila("INSERT INTO INC (CINC, DINCEFF, DINCFIN, LINC) VALUES ('FOB', ?, ?, 'FOB')",
         {desde, hasta});
    fila("INSERT INTO MOT (CMOTMOT, DMOTEFF, DMOTFIN, CMOTIMPEXP, NMOTPLA) "
         "VALUES ('M01', ?, ?, 'I', 30)",
         {desde, hasta});
    fila("INSERT INTO MOT (CMOTMOT, DMOTEFF, DMOTFIN, CMOTIMPEXP) VALUES ('M02', ?, ?, 'I')",
         {desde, hasta});
    for (const auto &[cjrd, adherida] :
         {std::pair{"901", "S"}, std::pair{"902", "S"}, std::pair{"903", "N"}})
        fila("INSERT INTO JRD (CJRD, DJRDEFF, DJRDFIN, LJRD, CJRDINDADH) "
             "VALUES (?, ?, ?, 'Jurisdicción', ?)",
             {QString::fromLatin1(cjrd), desde, hasta, QString::fromLatin1(adherida)});
    fila("INSERT INTO UMM (CUMMUNTMSR, DUMMEFF, DUMMFIN, LUMMUNTMSR) VALUES ('01', ?, ?, 'Kg')",
         {desde, hasta});
    fila("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, LDOCDESC) VALUES ('D1', ?, ?, 'Doc')",
         {desde, hasta});
    fila("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, LDOCDESC) VALUES ('D2', ?, ?, 'Doc')",
         {desde, hoy});
    const char *const zcp[][3] = {
        {"NUM1", "G", "N"}, {"FEC1", "G", "D"}, {"LIB1", "G", "X"}, {"ITM1", "I", "N"}};
    for (const auto &z : zcp)
        fila("INSERT INTO ZCP (CZCP, IZCPIG, DZCPINI, DZCPFIN, LZCPDESC, CZCPTYP, IZCPDIF) "
             "VALUES (?, ?, ?, ?, 'Dato', ?, 'D')",
             {QString::fromLatin1(z[0]), QString::fromLatin1(z[1]), desde, hasta,
              QString::fromLatin1(z[2])});
    for (const char *neb : {"01", "99"})
        fila("INSERT INTO NEB (TNEBNATEMB, DNEBEFF, DNEBFIN, CNEBNATEMB, LNEBNATEMB) "
             "VALUES (?, ?, ?, 'G', 'Embalaje')",
             {QString::fromLatin1(neb), desde, hasta});
}

// One line of the work record set.
struct Linea
{
    QString tabla;
    QString campo;
    QString valor;
    int bloque = 1;
    int item = 0;
    QString linea = QString();
};

// A header that passes every check of the run for IC04, then whatever a case adds.
inline QList<Linea> cabeceraValida()
{
    return {
        {"DDT", "CDDTBUR", QStringLiteral("001"), 1, 0, QStringLiteral("2")},
        {"DDT", "ISTA", QStringLiteral("IC04"), 1, 0, QStringLiteral("3")},
        {"DDT", "NDDTIMMIOE", QStringLiteral("30701234568"), 1, 0, QStringLiteral("4")},
        {"DDT", "CDDTAGR", QStringLiteral("20111111112"), 1, 0, QStringLiteral("5")},
        {"DDT", "DDDTDJV", QStringLiteral("01/03/2005"), 1, 0, QStringLiteral("6")},
        {"DDT", "CDDTFACPAG", QStringLiteral("N"), 1, 0, QStringLiteral("7")},
        {"DDT", "CDDTDEVFOB", QStringLiteral("DOL"), 1, 0, QStringLiteral("8")},
        {"DDT", "MDDTFOB", QStringLiteral("1500,50"), 1, 0, QStringLiteral("9")},
        {"DDT", "CDDTINCOTE", QStringLiteral("FOB"), 1, 0, QStringLiteral("10")},
    };
}

// The header checks on a fresh database with the rows above and a velna-sim for the
// importer register.
class DepuraTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cargaDatosDepura(db());
        m_sim = std::make_unique<SimFixture>();
        Constantes::gMainHost = QStringLiteral("NODO2");
        m_sim->routeServices(db(), Constantes::gMainHost);
        resetImport();
    }
    void TearDown() override
    {
        LeeArchivo::gRsErrores.reset();
        m_sim.reset();
        DbTest::TearDown();
    }

    static void resetImport()
    {
        LeeArchivo::gRsErrores.reset();
        LeeArchivo::gHayAvisos = false;
        LeeArchivo::gIndBul.clear();
        LeeArchivo::gIndTrc.clear();
        LeeArchivo::gMddtFob = LeeArchivo::gMddtFle = LeeArchivo::gMddtAss = 0;
    }

    static void carga(Recordset &rs, const QList<Linea> &lineas)
    {
        LeeArchivo::CreaEstructura(rs);
        for (const Linea &l : lineas)
            LeeArchivo::AgregaRegistro(rs, l.tabla, l.campo, l.valor, l.bloque, l.item, l.linea,
                                       200);
        rs.updateBatch();
    }

    // The header run over the valid header without the fields named in `sin` and with `mas`.
    bool corre(Recordset &rs, const QList<Linea> &mas = {}, const QStringList &sin = {})
    {
        QList<Linea> lineas;
        for (const Linea &l : cabeceraValida())
            if (!sin.contains(l.campo))
                lineas.append(l);
        lineas += mas;
        carga(rs, lineas);
        return LeeArchivo::DepuraDeclaracion(rs);
    }

    // The error list as the error file would hold it: number, source, text and item.
    static QStringList errores()
    {
        QStringList out;
        if (!LeeArchivo::gRsErrores)
            return out;
        Recordset &rs = *LeeArchivo::gRsErrores;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.append(QString::number(rs.value(QStringLiteral("ERRNRO")).toInt()) + u'\t' +
                       UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("SOURCE"))) + u'\t' +
                       UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("DESC"))) + u'\t' +
                       UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NART"))));
        return out;
    }

    // Rows of one table as "CAMPO=VALOR@LINEA/BLOQUE".
    static QStringList lineasDe(Recordset &rs, const char *tabla)
    {
        QStringList out;
        rs.setFilter(QString());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            if (rs.value(QStringLiteral("TABLA")).toText() == QLatin1String(tabla))
                out.append(rs.value(QStringLiteral("CAMPO")).toText() + u'=' +
                           rs.value(QStringLiteral("VALOR")).toText() + u'@' +
                           UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LINEA"))) + u'/' +
                           QString::number(rs.value(QStringLiteral("BLOQUE")).toInt()));
        return out;
    }

    std::unique_ptr<SimFixture> m_sim;
};

// "n - Mensaje n"
inline QString M(int n)
{
    return QStringLiteral("%1 - Mensaje %1").arg(n);
}

// One error line: number, source, text and item, tab-separated.
inline QString E(const QString &fuente, const QString &texto, int numero = -9999,
                 const QString &item = QString())
{
    // The list keeps a description as long as its field.
    return QString::number(numero) + u'\t' + fuente + u'\t' + LeeArchivo::Recorta(texto, 100) +
           u'\t' + item;
}
