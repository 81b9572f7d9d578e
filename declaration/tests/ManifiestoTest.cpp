#include "BCompartido.h"

#include "ChequeosFixture.h"
#include "Recordset.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

Decimal dec(const char *text)
{
    return *Decimal::parseDot(QString::fromLatin1(text));
}

// Subregimes: IMP1 import of destination type 4, DST1 of destination type 1, EXP1 export,
// ZF01 import in free zone of type 1, BADX with an import/export code PTR does not know.
// Titles and lines in the codes below.
class ManifiestoTest : public ChequeosTest
{
protected:
    void SetUp() override
    {
        ChequeosTest::SetUp();
        if (IsSkipped())
            return;
        ptr("STATD", 1, "A");
        ptr("STATD", 4, "D");
        ptr("IMPEXP", 0, "I");
        ptr("IMPEXP", 1, "E");
        ptr("TIPEMS", 1, "1");
        for (int i = 1; i <= 10; ++i)
            ptr("ETADSO", i, QStringLiteral("E%1").arg(i).toLatin1().constData());
        ptr("PROCDDT", 1, "P1");
        ptr("PROCDDT", 2, "P2");
        ptr("PROCDDT", 3, "P3");
        sta("IMP1", "D", "I", "N", "", "C1");
        sta("DST1", "A", "I");
        sta("EXP1", "D", "E", "N", "", "C2");
        sta("ZF01", "D", "I", "S", "1");
        sta("BADX", "D", "Q");
        neb("01", "NT", "Cajas");
        Constantes::gIstaActual = QStringLiteral("IMP1");
    }
};

// --- CalculaFaltaSobra -----------------------------------------------------------------------

struct Linea
{
    double sob = 0;
    double nbrpar = 10;
    double msrbrt = 150.5;
    double cant = 8;
    double peso = 140;
};

void llena(Recordset &rs, const Linea &l)
{
    BCompartido::CreaRsLineas(rs);
    rs.addNew();
    rs.setValue(QStringLiteral("cldsnatemb"), QStringLiteral("01"));
    rs.setValue(QStringLiteral("nldsnbrpar"), l.nbrpar);
    rs.setValue(QStringLiteral("nldsmsrbrt"), l.msrbrt);
    rs.setValue(QStringLiteral("nldsnumlin"), qint64(7));
    rs.setValue(QStringLiteral("cant_total"), l.cant);
    rs.setValue(QStringLiteral("peso_total"), l.peso);
    rs.setValue(QStringLiteral("sob_total"), l.sob);
    rs.update();
}

TEST_P(ManifiestoTest, CalculaFaltaSobraWorksOutQuantityAndWeight)
{
    enum class Caja { Ninguna, Faltantes, Pregunta };
    const struct
    {
        const char *nombre;
        const char *subregimen;
        Linea linea;
        qint16 procedimiento;
        bool zonaFranca;
        std::optional<Dialogs::Answer> respuesta;
        bool resultadoSi;
        const char *cantidad;
        const char *peso;
        Caja caja;
    } casos[] = {
        // clang-format off
        // name, subregime, {sob, nbrpar, msrbrt, cant, peso}, procedure, free zone, answer,
        // result yes, quantity, weight, box
        {"no surplus", "IMP1", {0, 10, 150.5, 8, 140}, 1, false,
         {}, true, "8", "140", Caja::Ninguna},
        {"shortage", "IMP1", {-2, 10, 150.5, 8, 140}, 1, false,
         {}, false, "8", "140", Caja::Faltantes},
        {"surplus on destination type 1", "DST1", {3, 10, 12, 13, 200}, 1, false,
         {}, true, "13", "200", Caja::Ninguna},
        {"surplus, the user keeps the total", "IMP1", {3, 10, 12, 13, 200}, 1, false,
         Dialogs::Answer::Yes, true, "10", "12", Caja::Pregunta},
        {"surplus, the user adds it", "IMP1", {3, 10, 12, 13, 200}, 1, false,
         Dialogs::Answer::No, true, "13", "200", Caja::Pregunta},
        // The quantity is compared with the manifested weight, as the rule always did.
        {"surplus where quantity equals manifested weight", "IMP1", {3, 10, 13, 13, 200}, 1, false,
         {}, true, "13", "187", Caja::Ninguna},
        {"procedure 2 outside free zone: manifested weight", "IMP1", {3, 10, 12, 13, 200}, 2, false,
         Dialogs::Answer::No, true, "13", "12", Caja::Pregunta},
        {"procedure 1 in free zone: manifested weight", "IMP1", {0, 10, 150.5, 8, 140}, 1, true,
         {}, true, "8", "150.5", Caja::Ninguna},
        {"procedure 2 in free zone: computed weight", "IMP1", {0, 10, 150.5, 8, 140}, 2, true,
         {}, true, "8", "140", Caja::Ninguna},
        {"shortage with procedure 2: manifested weight", "IMP1", {-2, 10, 150.5, 8, 140}, 2, false,
         {}, false, "8", "150.5", Caja::Faltantes},
        // clang-format on
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Constantes::gIstaActual = QString::fromLatin1(c.subregimen);
        m_dialogs->clear();
        if (c.respuesta)
            m_dialogs->answerMessage(*c.respuesta);
        Recordset rs;
        llena(rs, c.linea);
        QString resultado = QStringLiteral("?");
        Decimal cantidad;
        Decimal peso;
        BCompartido::CalculaFaltaSobra(resultado, rs, cantidad, c.procedimiento, c.zonaFranca,
                                       peso);
        EXPECT_EQ(resultado, c.resultadoSi ? u"S" : u"N");
        EXPECT_EQ(cantidad, dec(c.cantidad));
        EXPECT_EQ(peso, dec(c.peso));
        EXPECT_FALSE(rs.eof());
        const QList<Dialogs::MessageBox> cajas = m_dialogs->messages();
        if (c.caja == Caja::Ninguna) {
            EXPECT_TRUE(cajas.isEmpty());
            continue;
        }
        ASSERT_EQ(cajas.size(), 1);
        if (c.caja == Caja::Faltantes) {
            EXPECT_EQ(cajas.first().title, u"Mensaje");
            EXPECT_EQ(cajas.first().icon, Dialogs::Icon::Information);
            EXPECT_EQ(cajas.first().text,
                      u"Faltantes: 2\r\nManifestado: \r\n\tCantidad: 10\r\n\tPeso: \t150,5\r\n"
                      u"Ing. a Depósito: \r\n\tCantidad: 8\r\n\tPeso: \t140\r\n");
        } else {
            EXPECT_EQ(cajas.first().title, u"Elección");
            EXPECT_EQ(cajas.first().icon, Dialogs::Icon::Question);
            EXPECT_EQ(cajas.first().buttons, Dialogs::Buttons::YesNo);
            EXPECT_EQ(cajas.first().text,
                      u"Hay sobrantes por 3 para la línea :\r\n\r\nEmbalaje: Cajas\r\n"
                      u"Número: 7\r\n\r\n"
                      u"Si desea afectar la cantidad total (10) dé 'SI'\r\n"
                      u"y si desea afectar la cantidad total más los sobrantes (13) dé 'NO'\r\n");
        }
    }
}

// --- Titles ----------------------------------------------------------------------------------

struct Titulo
{
    const char *numfra = "10";
    const char *letra = "A";
    const char *doc = "D1";
    const char *indcie = "S";
    const char *eta = "N";
    const char *etadso = "E3";
    const char *ietgrp = "N";
    const char *hayTraslado = "N";
    const char *etaTraslado = "S";
    const char *evsIngreso = "N";
};

Recordset titulos(const QList<Titulo> &filas)
{
    Recordset rs;
    for (const char *campo : {"ntitnumfra", "ctitltcfra", "ititdecper", "ttitindcie", "ctiteta",
                              "cdsoeta", "ttitietgrp", "haytraslado", "etatraslado", "evsingreso"})
        rs.appendField(QString::fromLatin1(campo), AdType::BSTR, 20);
    rs.open();
    for (const Titulo &t : filas) {
        rs.addNew();
        const char *valores[] = {t.numfra, t.letra,  t.doc,         t.indcie,      t.eta,
                                 t.etadso, t.ietgrp, t.hayTraslado, t.etaTraslado, t.evsIngreso};
        for (int i = 0; i < 10; ++i)
            rs.setValue(i, QString::fromLatin1(valores[i]));
        rs.update();
    }
    rs.moveFirst();
    return rs;
}

TEST_P(ManifiestoTest, ValidaTituloManifiestoRefusesWithTheRuleNumber)
{
    auto con = [](auto cambio) {
        Titulo t;
        cambio(t);
        return t;
    };
    const struct
    {
        const char *nombre;
        const char *subregimen;
        const char *procedimiento;
        Titulo titulo;
        qint32 error; // 0: accepted
        const char *siNo;
    } casos[] = {
        {"subregime without a valid row", "NOST", "P1", {}, 200, "?"},
        {"import/export code PTR does not know", "BADX", "P1", {}, 205, "?"},
        {"accepted", "IMP1", "P1", {}, 0, "?"},
        {"document state 4", "IMP1", "P1", con([](Titulo &t) { t.etadso = "E4"; }), 202, "?"},
        {"document state 6", "IMP1", "P1", con([](Titulo &t) { t.etadso = "E6"; }), 202, "?"},
        {"document state 1", "IMP1", "P1", con([](Titulo &t) { t.etadso = "E1"; }), 203, "?"},
        {"document state 10", "IMP1", "P1", con([](Titulo &t) { t.etadso = "E10"; }), 204, "?"},
        {"transfer not done", "IMP1", "P1", con([](Titulo &t) {
             t.hayTraslado = "S";
             t.etaTraslado = "N";
         }),
         226, "?"},
        {"transfer done", "IMP1", "P1", con([](Titulo &t) { t.hayTraslado = "S"; }), 0, "?"},
        {"procedure 2: entered", "IMP1", "P2", con([](Titulo &t) { t.evsIngreso = "S"; }), 224,
         "?"},
        {"procedure 2: transfer", "IMP1", "P2", con([](Titulo &t) { t.hayTraslado = "S"; }), 225,
         "?"},
        {"procedure 2: document state 2", "IMP1", "P2", con([](Titulo &t) { t.etadso = "E2"; }), 0,
         "S"},
        {"procedure 2: other state", "IMP1", "P2", {}, 0, "N"},
        {"procedure 2 skips the title state", "IMP1", "P2", con([](Titulo &t) { t.indcie = "N"; }),
         0, "N"},
        {"free zone, procedure 1: entered", "ZF01", "P1",
         con([](Titulo &t) { t.evsIngreso = "S"; }), 224, "?"},
        {"free zone skips the title state", "ZF01", "P1", con([](Titulo &t) { t.indcie = "N"; }), 0,
         "N"},
        {"title closed", "IMP1", "P1", con([](Titulo &t) { t.indcie = "N"; }), 215, "?"},
        {"title in state yes, group", "IMP1", "P1", con([](Titulo &t) {
             t.eta = "S";
             t.ietgrp = "S";
         }),
         216, "?"},
        {"title in state yes", "IMP1", "P1", con([](Titulo &t) { t.eta = "S"; }), 212, "?"},
        {"export skips the document checks", "EXP1", "P2", con([](Titulo &t) {
             t.etadso = "E4";
             t.evsIngreso = "S";
         }),
         0, "?"},
        {"export still checks the title", "EXP1", "P1", con([](Titulo &t) { t.indcie = "N"; }), 215,
         "?"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Constantes::gIstaActual = QString::fromLatin1(c.subregimen);
        Recordset rs = titulos({c.titulo});
        QString candso = QStringLiteral("?");
        QString siNo = QStringLiteral("?");
        qint32 error = 0;
        EXPECT_EQ(BCompartido::ValidaTituloManifiesto(
                      rs, candso, QString::fromLatin1(c.procedimiento), siNo, error),
                  c.error == 0);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(siNo, QString::fromLatin1(c.siNo));
        if (QByteArray(c.subregimen) == "IMP1") {
            EXPECT_EQ(candso, u"C1");
        }
        if (QByteArray(c.subregimen) == "EXP1") {
            EXPECT_EQ(candso, u"C2");
        }
    }
}

TEST_P(ManifiestoTest, VerifEstadoTituloLooksAtTheRowsOfTheFraction)
{
    auto fila = [](const char *numfra, const char *letra, const char *indcie, const char *eta,
                   const char *etadso) {
        Titulo t;
        t.numfra = numfra;
        t.letra = letra;
        t.indcie = indcie;
        t.eta = eta;
        t.etadso = etadso;
        return t;
    };
    const struct
    {
        const char *nombre;
        QList<Titulo> filas;
        bool resultado;
    } casos[] = {
        {"closed row in state 6 and open row not in state yes",
         {fila("10", "A", "N", "N", "E6"), fila("10", "A", "S", "N", "E3"),
          fila("11", "A", "S", "S", "E3")},
         false},
        {"closed row in another state",
         {fila("10", "A", "N", "N", "E6"), fila("10", "A", "N", "N", "E3")},
         true},
        {"open row in state yes", {fila("10", "A", "S", "S", "E6")}, true},
        {"another fraction answers, not this one",
         {fila("10", "A", "S", "N", "E3"), fila("10", "B", "S", "S", "E3")},
         false},
        {"a quote in the letter", {fila("10", "O'X", "S", "S", "E3")}, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Recordset rs = titulos(c.filas);
        rs.setFilter(QStringLiteral("ITITDECPER = 'D1'"));
        EXPECT_EQ(BCompartido::VerifEstadoTitulo(rs), c.resultado);
        EXPECT_TRUE(rs.filter().isEmpty());
        EXPECT_EQ(rs.recordCount(), c.filas.size());
    }
}

TEST_P(ManifiestoTest, FraccionEnOtraDeclaracionPutsTheFilterBack)
{
    auto fila = [](const char *numfra, const char *letra, const char *doc) {
        Titulo t;
        t.numfra = numfra;
        t.letra = letra;
        t.doc = doc;
        return t;
    };
    Recordset rs = titulos({fila("10", "A", "D1"), fila("11", "B", "D1"), fila("", "", "D1"),
                            fila("10", "A", "D2"), fila("12", "C", "D'3")});
    const QString anterior = QStringLiteral("ITITDECPER = 'D1'");
    const struct
    {
        const char *nombre;
        int fila; // position under the caller's filter
        const char *documento;
        bool resultado;
    } casos[] = {
        {"the fraction under another document", 0, "D1", true},
        {"the fraction only under this document", 1, "D1", false},
        {"every document is another", 1, "D9", true},
        {"no fraction at all", 2, "D1", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        rs.setFilter(anterior);
        rs.moveFirst();
        for (int i = 0; i < c.fila; ++i)
            rs.moveNext();
        EXPECT_EQ(BCompartido::FraccionEnOtraDeclaracion(QString::fromLatin1(c.documento), rs),
                  c.resultado);
        EXPECT_EQ(rs.filter(), anterior);
        EXPECT_EQ(rs.recordCount(), 3);
    }
    // A document with a quote in it is only a value.
    rs.setFilter(QStringLiteral("NTITNUMFRA = '12'"));
    EXPECT_FALSE(BCompartido::FraccionEnOtraDeclaracion(QStringLiteral("D'3"), rs));
    EXPECT_TRUE(BCompartido::FraccionEnOtraDeclaracion(QStringLiteral("D1' OR ''='"), rs));
}

// --- Deposit users and package lines ---------------------------------------------------------

TEST_P(ManifiestoTest, ValidaUsuarioDepositoBindsTheTypedDeposit)
{
    Constantes::gAduana = QStringLiteral("001");
    Inicio::gCuit = QStringLiteral("20123456786");
    const auto udd = [&](const char *bur, const char *mag, const char *cuit, const Value &fin) {
        db().Execute(QStringLiteral("INSERT INTO UDD (CUDDBUR, CUDDMAG, NUDDIMM, DUDDEFF, DUDDFIN) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {QString::fromLatin1(bur), QString::fromLatin1(mag), QString::fromLatin1(cuit),
                      desde(), fin});
    };
    udd("001", "MAG1", "20123456786", hasta());
    udd("001", "MAG2", "20123456786", Value(QDate(2001, 1, 1)));
    udd("002", "MAG3", "20123456786", hasta());
    udd("001", "MAG4", "27999999990", hasta());
    const struct
    {
        const char *deposito;
        bool usuario;
    } casos[] = {
        {"MAG1", true},  {"MAG2", false}, {"MAG3", false},
        {"MAG4", false}, {"", false},     {"MAG1' OR '1'='1", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(BCompartido::ValidaUsuarioDeposito(QString::fromLatin1(c.deposito)), c.usuario)
            << c.deposito;
}

TEST_P(ManifiestoTest, ValidaLineaBultoStopsAtTheFirstFault)
{
    neb("05", "GR", "Granel");
    neb("99", "NT", "Sin embalaje");
    neb("32", "NT", "Contenedor");
    neb("07", "XX", "Naturaleza sin tipo");
    ptr("EMBTRN", 0, "NT");
    ptr("EMBTRN", 1, "GR");
    ptr("TIPEMB", 1, "U");
    ptr("TIPEMB", 2, "B");
    ptr("TIPEMB", 3, "C");
    ptr("TIPEMB", 4, "R");
    const struct
    {
        const char *nombre;
        const char *embalaje;
        const char *tipo;
        const char *manifiesto;
        const char *declarada;
        const char *unidad;
        const char *naturaleza;
        bool exporta;
        const char *etiqueta; // nullptr: valid
        qint32 numero;
    } casos[] = {
        {"valid line", "01", "C", "10", "10", "5", "NT", false, nullptr, 0},
        {"packaging code without NEB row, before anything else", "77", "Q", "1", "2", "0", "", true,
         "Codigo de embalaje", 5016},
        {"bulk nature that differs", "05", "C", "10", "10", "5", "NT", false, "Codigo de embalaje",
         5017},
        {"bulk nature that matches", "05", "C", "10", "10", "5", "GR", false, nullptr, 0},
        {"nature not of EMBTRN counts as bulk", "07", "C", "10", "10", "5", "NT", false,
         "Codigo de embalaje", 5017},
        {"export with another code", "01", "C", "10", "10", "5", "NT", true, "Codigo de embalaje",
         5029},
        {"type not of TIPEMB", "01", "Q", "10", "10", "5", "NT", false, "Tipo de embalaje", 5018},
        {"refused type", "01", "R", "10", "10", "5", "NT", false, "Tipo de embalaje", 5019},
        {"99 on export with type 1", "99", "U", "10", "10", "5", "NT", true, "Codigo de embalaje",
         5025},
        {"99 on export with type 2", "99", "B", "10", "10", "5", "NT", true, nullptr, 0},
        {"99 on import with any type", "99", "C", "10", "10", "5", "NT", false, nullptr, 0},
        {"32 with type 2", "32", "B", "10", "10", "5", "NT", false, "Codigo de embalaje", 9069},
        {"32 with type 1", "32", "U", "10", "10", "5", "NT", false, nullptr, 0},
        {"quantities differ as texts", "01", "C", "10", "10,0", "5", "NT", false,
         "Cantidad declarada", 5024},
        {"declared quantity 0", "01", "C", "0", "0", "5", "NT", false, "Cantidad declarada", 5022},
        {"declared quantity negative", "01", "C", "-1", "-1", "5", "NT", false,
         "Cantidad declarada", 5022},
        {"quantity in the unit 0", "01", "C", "10", "10", "0,000", "NT", false,
         "Cantidad Unidad de medida", 5021},
        {"same quantities with the per-unit type", "01", "U", "5", "5", "5", "NT", false,
         "Cantidad Unidad de medida", 5015},
        {"same quantities with another type", "01", "C", "5", "5", "5", "NT", false, nullptr, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        QString etiqueta = QStringLiteral("?");
        qint32 numero = -7;
        const bool valida = BCompartido::ValidaLineaBulto(
            QString::fromLatin1(c.embalaje), QString::fromLatin1(c.tipo), QStringLiteral("R"),
            QString::fromLatin1(c.manifiesto), QString::fromLatin1(c.declarada),
            QString::fromLatin1(c.unidad), QString::fromLatin1(c.naturaleza), c.exporta,
            QStringLiteral("U"), etiqueta, numero);
        EXPECT_EQ(valida, c.etiqueta == nullptr);
        EXPECT_EQ(etiqueta, c.etiqueta ? QString::fromLatin1(c.etiqueta) : QStringLiteral("?"));
        EXPECT_EQ(numero, c.etiqueta ? c.numero : -7);
    }

    QString etiqueta;
    qint32 numero = 0;
    EXPECT_THROW(BCompartido::ValidaLineaBulto(
                     QStringLiteral("01"), QStringLiteral("C"), QStringLiteral("R"),
                     QStringLiteral("diez"), QStringLiteral("diez"), QStringLiteral("5"),
                     QStringLiteral("NT"), false, QStringLiteral("U"), etiqueta, numero),
                 ZelError);
}

ZEL_DB_TEST_SUITE(ManifiestoTest);

} // namespace
