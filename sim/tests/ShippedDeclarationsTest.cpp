// The officialized declarations velna-sim ships whole (declaraciones_filas.txt): what the
// retrieval answers for them, and how their rows agree with one another and with the reference
// tables the simulator ships beside them.
#include "Decimal.h"
#include "SimAsk.h"
#include "SimData.h"
#include "SimServer.h"

#include <gtest/gtest.h>

#include <QMap>

// Named: the folder's tests build as one unit.
namespace declaraciones_enviadas {

using Grid = SimServer::Grid;

const QString Filas = QStringLiteral("declaraciones_filas.txt");

// The data rows of a block of a reply; none when the reply lacks it.
Grid bloque(const Grid &g, const QString &tabla)
{
    const qsizetype desde = g.indexOf(QStringList{tabla});
    if (desde < 0)
        return {};
    const qsizetype hasta = g.indexOf(QStringList{tabla}, desde + 1);
    return g.mid(desde + 1, hasta - desde - 1);
}

// A shipped declaration as the reprint (mode 1) and the conversion (mode X) download it: the
// header with its importer or exporter, amounts, settlement and packages, then every item with
// its position and sub-items.
TEST(ShippedDeclarations, AnswerWholeThroughTheRetrieval)
{
    const struct
    {
        const char *numero, *fecha, *cuit, *nombre, *fob;
        QStringList posiciones;
        int subitemsPrimero, bultos, impuestos;
        const char *pagar, *garantizar;
    } casos[] = {
        {"24001IC04000101S", "18/03/2024", "30701234568", "Importadora Ficticia del Sur S.A.",
         "15230.75", {"8471.30.12.000B", "3901.10.00.000C"}, 2, 2, 2, "2664.75", "0"},
        {"24001EC01000301N", "02/02/2024", "30701234568", "Importadora Ficticia del Sur S.A.",
         "56400", {"4501.10.00.000A"}, 0, 1, 2, "2820", "120"},
    };
    SimServer server(QStringLiteral(VELNA_SIM_DATA));
    ASSERT_NE(server.listen(0), 0);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        for (const char *modo : {"1", "X"}) {
            SCOPED_TRACE(modo);
            const Grid g = askSim(server.port(), QStringLiteral("or_declaracion"),
                                  {{c.numero, "0000", modo, "20314567898"}});
            ASSERT_GT(g.size(), 4);
            EXPECT_EQ(g[0], (QStringList{"OK", QString::fromLatin1(c.fecha)}));
            EXPECT_EQ(g[1], QStringList{QString::number(c.posiciones.size())});
            const QStringList &ddt = g[2];
            ASSERT_EQ(ddt.size(), 93);
            EXPECT_EQ(ddt[0], QString::fromLatin1(c.numero));
            EXPECT_EQ(ddt[35], QString::fromLatin1(c.cuit)) << "importer or exporter";
            EXPECT_EQ(ddt[36], QString::fromUtf8(c.nombre));
            EXPECT_EQ(ddt[39], u"DOL");
            EXPECT_EQ(ddt[49], QString::fromLatin1(c.fob));
            EXPECT_FALSE(ddt[55].isEmpty()) << "the transport mode the print names";
            EXPECT_FALSE(ddt[88].isEmpty()) << "the tax condition the print names";
            const QStringList &liq = g[3];
            EXPECT_EQ(liq.value(5), ddt[1]);
            EXPECT_EQ(liq.value(6), QString::fromLatin1(c.numero));
            EXPECT_EQ(liq.value(21), QString::fromLatin1(c.pagar));
            EXPECT_EQ(liq.value(22), QString::fromLatin1(c.garantizar));
            EXPECT_EQ(bloque(g, QStringLiteral("BUL")).size(), c.bultos);
            EXPECT_EQ(bloque(g, QStringLiteral("LIT")).size(), c.impuestos);
            // A transport agent the central system knows names the transport record.
            const qsizetype tpr = std::find_if(g.begin(), g.end(), [](const QStringList &f) {
                                      return f.size() == 7;
                                  }) - g.begin();
            ASSERT_LT(tpr, g.size());
            EXPECT_FALSE(g[tpr][1].isEmpty());

            for (int lugar = 1; lugar <= c.posiciones.size(); ++lugar) {
                SCOPED_TRACE(lugar);
                const Grid item = askSim(server.port(), QStringLiteral("sd_nrec"),
                                         {{"ART", ddt[1], QString::number(lugar), modo}});
                ASSERT_GT(item.size(), 1);
                EXPECT_EQ(item[0].value(0), u"OK");
                EXPECT_EQ(item[1].value(5), c.posiciones[lugar - 1]);
                EXPECT_EQ(item[1].value(7), ddt[1]);
                const Grid sub = askSim(server.port(), QStringLiteral("sd_nrec"),
                                        {{"SBT", ddt[1], item[1].value(0)}});
                EXPECT_EQ(bloque(sub, QStringLiteral("SBT")).size(),
                          lugar == 1 ? c.subitemsPrimero : 0);
            }
        }
    }
}

class Datos : public ::testing::Test
{
protected:
    const SimTable &t(const char *archivo) { return m_data.table(QString::fromLatin1(archivo)); }

    // Whether a code stands in a column of a reference table.
    bool hay(const char *archivo, const char *columna, const QString &valor)
    {
        return !t(archivo).where(QString::fromLatin1(columna), valor).isEmpty();
    }

    static Decimal dec(const QString &texto)
    {
        const std::optional<Decimal> d = Decimal::parseDot(texto.isEmpty() ? QStringLiteral("0") : texto);
        EXPECT_TRUE(d) << texto.toStdString();
        return d.value_or(Decimal());
    }

    // The amounts an item's duties are reckoned on, by the base names of the treatment.
    // The bases of the tariff treatment on an item's amounts; VA, the customs value, is an
    // import's CIF and an export's FOB and adjustments less its inputs imported temporarily,
    // times its coefficient (0 as 1).
    static QMap<QString, Decimal> basesDe(const QMap<int, QString> &art, bool exporta)
    {
        const Decimal cif =
            dec(art[29]) + dec(art[31]) + dec(art[30]) + dec(art[33]) - dec(art[32]);
        const Decimal coeficiente = dec(art[38]).isZero() ? Decimal(1) : dec(art[38]);
        const Decimal va =
            exporta ? (dec(art[29]) + dec(art[33]) - dec(art[32]) - dec(art[47])) * coeficiente
                    : cif;
        return {{QStringLiteral("FOB"), dec(art[29])},
                {QStringLiteral("FLE"), dec(art[31])},
                {QStringLiteral("ASS"), dec(art[30])},
                {QStringLiteral("CIF"), cif},
                {QStringLiteral("VA"), va}};
    }

    // Whether a declaration's import/export code (DDT cell 22) is option 1 of PTR IMPEXP.
    bool exporta(const QMap<int, QString> &ddt)
    {
        for (const SimTable::Row &r :
             t("telecarga/PTR.txt").where(QStringLiteral("CTPT"), QStringLiteral("IMPEXP")))
            if (r[QStringLiteral("CPTRNAT")] == ddt[22])
                return r[QStringLiteral("APTR")] == u"1";
        ADD_FAILURE() << "no IMPEXP code " << ddt[22].toStdString();
        return false;
    }

    // The concept a row of the treatment charges: the tables write the duty on the goods as
    // the import duty (PTR CODTAX option 1), which an export owes as the export duty (option 15).
    QString conceptoDe(const SimTable::Row &fila, bool exporta)
    {
        QMap<QString, QString> codtax; // option -> national code
        for (const SimTable::Row &r :
             t("telecarga/PTR.txt").where(QStringLiteral("CTPT"), QStringLiteral("CODTAX")))
            codtax[r[QStringLiteral("APTR")]] = r[QStringLiteral("CPTRNAT")];
        const QString concepto = fila[QStringLiteral("concepto")];
        EXPECT_FALSE(codtax.value(QStringLiteral("15")).isEmpty());
        return exporta && concepto == codtax.value(QStringLiteral("1"))
                   ? codtax.value(QStringLiteral("15"))
                   : concepto;
    }

    // The tariff treatment of a position: its own rows, else its chapter's.
    QList<SimTable::Row> tratamientoDe(const QString &posicion)
    {
        QList<SimTable::Row> filas =
            t("arancel_conceptos.txt").where(QStringLiteral("posicion"), posicion);
        if (filas.isEmpty())
            filas = t("arancel_conceptos.txt")
                        .where(QStringLiteral("posicion"), QStringLiteral("cap:") + posicion.left(2));
        return filas;
    }

    // The kept rows of a declaration, per table: "cell=value" pairs read into cells.
    QMap<QString, QList<QMap<int, QString>>> filas(const QString &numero,
                                                   const char *archivo = "declaraciones_filas.txt",
                                                   const char *clave = "identificador")
    {
        QMap<QString, QList<QMap<int, QString>>> out;
        for (const SimTable::Row &f :
             t(archivo).where(QString::fromLatin1(clave), numero)) {
            QMap<int, QString> celdas;
            for (const QString &par : f[QStringLiteral("celdas")].split(u';'))
                celdas[par.section(u'=', 0, 0).toInt()] = par.section(u'=', 1);
            celdas[-1] = f[QStringLiteral("item")];
            out[f[QStringLiteral("tabla")]].append(celdas);
        }
        return out;
    }

    SimData m_data{QStringLiteral(VELNA_SIM_DATA)};
};

// Every shipped declaration is one the central system lists as officialized, and its rows
// agree with that list, with each other (header totals, settlement, packages, sub-items) and
// with the reference tables (importer, currency, country, unit, position, tax concept, and the
// tariff treatment that sets each duty's rate and base, the duty of an export being the export
// duty).
TEST_F(Datos, ShippedDeclarationsAgreeWithTheReferenceTables)
{
    QStringList numeros;
    const SimTable &todas = t("declaraciones_filas.txt");
    for (int i = 0; i < todas.size(); ++i)
        if (!numeros.contains(todas.row(i)[QStringLiteral("identificador")]))
            numeros << todas.row(i)[QStringLiteral("identificador")];
    ASSERT_TRUE(numeros.contains(u"24001IC04000101S"));
    ASSERT_TRUE(numeros.contains(u"24001EC01000301N"));

    for (const QString &numero : numeros) {
        SCOPED_TRACE(numero.toStdString());
        const auto lista = t("declaraciones.txt").where(QStringLiteral("identificador"), numero);
        ASSERT_EQ(lista.size(), 1);
        const SimTable::Row &d = lista.first();
        ASSERT_FALSE(d[QStringLiteral("oficializacion")].isEmpty());
        const auto f = filas(numero);
        ASSERT_EQ(f.value(QStringLiteral("DDT")).size(), 1);
        const QMap<int, QString> ddt = f[QStringLiteral("DDT")].first();
        EXPECT_EQ(ddt[2], d[QStringLiteral("subregimen")]);
        EXPECT_EQ(ddt[12], d[QStringLiteral("aduana")]);
        EXPECT_EQ(ddt[17], d[QStringLiteral("cuit_despachante")]);
        EXPECT_EQ(ddt[35], d[QStringLiteral("cuit_ie")]);
        const auto ie = t("importadores.txt").where(QStringLiteral("cuit"), ddt[35]);
        ASSERT_EQ(ie.size(), 1);
        EXPECT_EQ(ddt[36], ie.first()[QStringLiteral("nombre")]);
        for (int c : {37, 38, 39})
            EXPECT_TRUE(hay("telecarga/DEV.txt", "CDEV", ddt[c])) << c;
        EXPECT_EQ(ddt[39], d[QStringLiteral("moneda")]);
        EXPECT_EQ(dec(ddt[49]), dec(d[QStringLiteral("total")])) << "the listed total is the FOB";
        EXPECT_TRUE(hay("telecarga/PAY.txt", "CPAY", ddt[31]));
        EXPECT_TRUE(hay("agentes.txt", "cuit", ddt[54]));
        EXPECT_TRUE(hay("telecarga/INC.txt", "CINC", ddt[60]));
        EXPECT_TRUE(hay("telecarga/MAG.txt", "CMAG", ddt[61]));

        // Items: amounts add up to the header's, codes are known, duties follow the treatment.
        Decimal fob, flete, seguro;
        QMap<QString, Decimal> porConcepto; // concept + type
        for (const auto &art : f.value(QStringLiteral("ART"))) {
            const QString item = art[-1];
            SCOPED_TRACE(item.toStdString());
            EXPECT_EQ(art[0], item);
            fob += dec(art[29]);
            seguro += dec(art[30]);
            flete += dec(art[31]);
            EXPECT_EQ(dec(art[29]), (dec(art[24]) * dec(art[35])).rounded(2)) << "quantity x price";
            EXPECT_TRUE(hay("telecarga/UMM.txt", "CUMMUNTMSR", art[23]));
            EXPECT_TRUE(hay("telecarga/UMM.txt", "CUMMUNTMSR", art[25]));
            EXPECT_TRUE(hay("telecarga/PAY.txt", "CPAY", art[22]) ||
                        hay("telecarga/PRV.txt", "CPRV", art[22]));
            EXPECT_TRUE(hay("telecarga/PAY.txt", "CPAY", art[42]));
            const QString posicion = SimText::position(art[5]);
            for (const SimTable::Row &dato : t("datos_posicion.txt").where(QStringLiteral("posicion"), posicion))
                if (dato[QStringLiteral("clave")] == u"UMM") {
                    EXPECT_EQ(art[25], dato[QStringLiteral("valor")]) << "statistical unit";
                }
            // The lines that may cancel it and its balances name the same position.
            for (const SimTable::Row &c : t("cancelaciones.txt").where(QStringLiteral("identificador"), numero))
                if (c[QStringLiteral("item")] == item) {
                    EXPECT_EQ(c[QStringLiteral("posicion")], art[5]);
                }

            // Sub-items with the position's suffixes add up to the item.
            const auto subitems = [&] {
                QList<QMap<int, QString>> s;
                for (const auto &sbt : f.value(QStringLiteral("SBT")))
                    if (sbt[-1] == item)
                        s << sbt;
                return s;
            }();
            EXPECT_EQ(art[19] == u"S", !subitems.isEmpty());
            if (!subitems.isEmpty()) {
                Decimal suma, cantidad;
                for (const auto &sbt : subitems) {
                    suma += dec(sbt[3]);
                    cantidad += dec(sbt[4]);
                    bool conocido = false;
                    for (const SimTable::Row &s : t("sufijos.txt").where(QStringLiteral("posicion"), posicion))
                        conocido |= s[QStringLiteral("sufijo")] == sbt[8];
                    EXPECT_TRUE(conocido) << sbt[8].toStdString();
                }
                EXPECT_EQ(suma, dec(art[29]));
                EXPECT_EQ(cantidad, dec(art[24]));
            }

            // Each duty of the item: the treatment's rate and type over its base.
            const bool deExportacion = exporta(ddt);
            const QMap<QString, Decimal> bases = basesDe(art, deExportacion);
            const QList<SimTable::Row> tratamiento = tratamientoDe(posicion);
            QStringList esperados, vistos;
            for (const SimTable::Row &r : tratamiento)
                if (r[QStringLiteral("modelo")] == u"*" || r[QStringLiteral("modelo")] == u"0")
                    esperados << conceptoDe(r, deExportacion);
            for (const auto &lqa : f.value(QStringLiteral("LQA"))) {
                if (lqa[-1] != item)
                    continue;
                vistos << lqa[2];
                EXPECT_EQ(lqa[0], ddt[3]);
                bool hallado = false;
                for (const SimTable::Row &r : tratamiento) {
                    if (conceptoDe(r, deExportacion) != lqa[2] ||
                        (r[QStringLiteral("modelo")] != u"*" && r[QStringLiteral("modelo")] != u"0"))
                        continue;
                    hallado = true;
                    EXPECT_EQ(lqa[3], r[QStringLiteral("tipo")]);
                    EXPECT_EQ(lqa[4], r[QStringLiteral("motivo")]);
                    EXPECT_EQ(dec(lqa[5]), dec(r[QStringLiteral("tasa")]));
                    const Decimal base = bases.value(r[QStringLiteral("base")]);
                    EXPECT_EQ(dec(lqa[8]), base) << lqa[2].toStdString();
                    EXPECT_EQ(dec(lqa[6]), (base * dec(r[QStringLiteral("tasa")]) / 100).rounded(2))
                        << lqa[2].toStdString();
                }
                EXPECT_TRUE(hallado) << "concept " << lqa[2].toStdString() << " of no treatment";
                porConcepto[lqa[2] + lqa[3]] += dec(lqa[6]);
            }
            EXPECT_EQ(vistos, esperados) << "every concept of the treatment, no other";
        }
        EXPECT_EQ(fob, dec(ddt[49]));
        EXPECT_EQ(flete, dec(ddt[48]));
        EXPECT_EQ(seguro, dec(ddt[47]));

        // The header's tax lines are the items' duties by concept; the settlement their totals.
        Decimal pagar, garantizar;
        QMap<QString, Decimal> lineas;
        for (const auto &lit : f.value(QStringLiteral("LIT"))) {
            EXPECT_TRUE(t("telecarga/PTR.txt").where(QStringLiteral("CTPT"), QStringLiteral("CODTAX")).size() > 0);
            bool concepto = false;
            for (const SimTable::Row &p : t("telecarga/PTR.txt").where(QStringLiteral("CTPT"), QStringLiteral("CODTAX")))
                concepto |= p[QStringLiteral("CPTRNAT")] == lit[1];
            EXPECT_TRUE(concepto) << lit[1].toStdString();
            lineas[lit[1] + lit[2]] += dec(lit[3]);
            (lit[2] == u"G" ? garantizar : pagar) += dec(lit[3]);
        }
        EXPECT_EQ(lineas, porConcepto);
        ASSERT_EQ(f.value(QStringLiteral("LIQ")).size(), 1);
        const QMap<int, QString> liq = f[QStringLiteral("LIQ")].first();
        EXPECT_EQ(liq[6], numero);
        EXPECT_EQ(liq[5], ddt[3]);
        EXPECT_EQ(liq[2], d[QStringLiteral("subregimen")]);
        EXPECT_EQ(dec(liq[21]), pagar);
        EXPECT_EQ(dec(liq[22]), garantizar);

        // Packages: known natures and units, adding up to the header's count and weight.
        Decimal bultos, peso;
        for (const auto &bul : f.value(QStringLiteral("BUL"))) {
            EXPECT_TRUE(hay("telecarga/NEB.txt", "TNEBNATEMB", bul[2]));
            EXPECT_TRUE(hay("telecarga/UMM.txt", "CUMMUNTMSR", bul[7]));
            bultos += dec(bul[8]);
            peso += dec(bul[6]);
        }
        EXPECT_EQ(bultos, dec(ddt[46]));
        EXPECT_EQ(peso, dec(ddt[45]));
    }
}

// A shipment permit's settlement is what the central system charged at its registration: one
// tax line per concept and kind, the sum of what the tariff treatment of each item gives on
// the item's amounts (each item's amount rounded to cents), its balance the same; the
// settlement's totals to pay and to guarantee are those lines'. A correction is reckoned
// against these lines.
TEST_F(Datos, ShippedPermitsSettleWhatTheirItemsOwe)
{
    const SimTable &permisos = t("permisos_embarque.txt");
    ASSERT_GT(permisos.size(), 0);
    for (int p = 0; p < permisos.size(); ++p) {
        const QString iddt = permisos.row(p)[QStringLiteral("iddt")];
        SCOPED_TRACE(iddt.toStdString());
        const auto f = filas(iddt, "permisos_embarque_filas.txt", "iddt");
        QMap<QString, Decimal> debe; // concept + kind
        QMap<QString, QString> motivo;
        ASSERT_EQ(f.value(QStringLiteral("DDT")).size(), 1);
        const bool deExportacion = exporta(f[QStringLiteral("DDT")].first());
        EXPECT_TRUE(deExportacion);
        for (const auto &art : f.value(QStringLiteral("ART"))) {
            const QMap<QString, Decimal> bases = basesDe(art, deExportacion);
            for (const SimTable::Row &r : tratamientoDe(SimText::position(art[5]))) {
                if (r[QStringLiteral("modelo")] != u"*" && r[QStringLiteral("modelo")] != u"0")
                    continue;
                const Decimal monto = (bases.value(r[QStringLiteral("base")]) *
                                       dec(r[QStringLiteral("tasa")]) / 100)
                                          .rounded(2);
                const QString clave = conceptoDe(r, deExportacion) + r[QStringLiteral("tipo")];
                debe[clave] += monto;
                motivo[clave] = r[QStringLiteral("motivo")];
            }
        }
        for (auto it = debe.begin(); it != debe.end();)
            it = it.value().isZero() ? debe.erase(it) : std::next(it);

        QMap<QString, Decimal> lineas;
        Decimal pagar, garantizar;
        for (const auto &lit : f.value(QStringLiteral("LIT"))) {
            const QString clave = lit[1] + lit[2];
            EXPECT_EQ(lit[0], iddt);
            EXPECT_EQ(dec(lit[5]), dec(lit[3])) << "balance of " << clave.toStdString();
            EXPECT_EQ(lit[6], motivo.value(clave)) << clave.toStdString();
            lineas[clave] += dec(lit[3]);
            (lit[2] == u"G" ? garantizar : pagar) += dec(lit[3]);
        }
        EXPECT_EQ(lineas, debe);
        ASSERT_EQ(f.value(QStringLiteral("LIQ")).size(), 1);
        const QMap<int, QString> liq = f[QStringLiteral("LIQ")].first();
        EXPECT_EQ(dec(liq[21]), pagar);
        EXPECT_EQ(dec(liq[22]), garantizar);
    }
}

// The manifest lines (sd_lineas) and the packages of earlier declarations (sd_bul) name their
// unit of measure by its code in table UMM, as the packages windows look it up.
TEST_F(Datos, PackageUnitsAreCodesOfTableUmm)
{
    const std::pair<const char *, const char *> columnas[] = {{"lineas.txt", "tldsuntmsr"},
                                                              {"bultos.txt", "cbuluntmsr"}};
    for (const auto &[archivo, columna] : columnas) {
        const SimTable &tabla = t(archivo);
        ASSERT_GT(tabla.size(), 0) << archivo;
        for (int i = 0; i < tabla.size(); ++i) {
            const QString unidad = tabla.row(i)[QString::fromLatin1(columna)];
            EXPECT_TRUE(hay("telecarga/UMM.txt", "CUMMUNTMSR", unidad))
                << archivo << " row " << i << ": " << unidad.toStdString();
        }
    }
}

} // namespace declaraciones_enviadas
