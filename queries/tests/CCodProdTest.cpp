#include "CCodProd.h"

#include "CDataBase.h"
#include "Globals.h"
#include "SimFixture.h"
#include "DbTest.h"
#include "ZelError.h"

namespace {

MavritProducto productoViejo()
{
    MavritProducto p;
    p.Codigo = QStringLiteral("OLD");
    return p;
}

// The product catalogue asked of a velna-sim of the test's own (sim/data/catalogo_*.txt).
class CCodProdTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int n : {16, 72})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {n, QStringLiteral("Mensaje %1").arg(n)});
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        m_catalogo.setCUIT(QStringLiteral("20123456786"));
        m_catalogo.setFecha(QStringLiteral("15/03/2026"));
    }

    // Runs GetCatalogData expecting a failure; its error.
    ZelError falla()
    {
        try {
            m_catalogo.GetCatalogData();
        } catch (const ZelError &e) {
            return e;
        }
        ADD_FAILURE() << "GetCatalogData did not fail";
        return ZelError(0, QString());
    }

    SimFixture m_sim;
    CCodProd m_catalogo;
};
ZEL_DB_TEST_SUITE(CCodProdTest);

// The reply replaces the products: each with its five properties, control code and named
// data in the catalogue's order; unknown codes are left out.
TEST_P(CCodProdTest, ReplyBecomesTheProductList)
{
    m_catalogo.Productos().AgregaItem(productoViejo());
    m_catalogo.Codigos().Agrega(QStringLiteral("7790000000017"), QString());
    m_catalogo.Codigos().Agrega(QStringLiteral("7790000000099"), QString());
    m_catalogo.Codigos().Agrega(QStringLiteral("7790000000031"), QString());
    ASSERT_TRUE(m_catalogo.GetCatalogData());
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_catprod")),
              (SimServer::Grid{{"20123456786", "2026-03-15"},
                               {"7790000000017", ""},
                               {"7790000000099", ""},
                               {"7790000000031", ""}}));

    MavritProductos &productos = m_catalogo.Productos();
    ASSERT_EQ(productos.Cantidad(), 2);
    EXPECT_EQ(productos.Item(QStringLiteral("OLD")), nullptr);
    const MavritProducto &p = productos.ItemPorIndice(0);
    EXPECT_EQ(p.Codigo, u"7790000000017");
    EXPECT_EQ(p.Posicion, u"8471.30.12.000B");
    EXPECT_EQ(p.Naladisa, u"8471.30.12");
    EXPECT_EQ(p.PaisOrigen, u"212");
    EXPECT_EQ(p.Sufijos, u"AA(1)-AB(2)");
    EXPECT_EQ(p.Crc, u"C0A1B2C3");
    ASSERT_EQ(p.Datos.Cantidad(), 3);
    EXPECT_EQ(p.Datos.Todos()[0].Nombre, u"MARCA");
    EXPECT_EQ(p.Datos.Todos()[0].Valor, u"NORTEÑA");
    EXPECT_EQ(p.Datos.Item(QStringLiteral("DESCRIPCION"))->Valor,
              u"COMPUTADORA PORTÁTIL DE 14 PULGADAS");
    EXPECT_EQ(&productos.ItemPorIndice(QStringLiteral("7790000000031")),
              productos.Item(QStringLiteral("7790000000031")));
    EXPECT_EQ(productos.ItemPorIndice(QStringLiteral("7790000000031")).Datos.Cantidad(), 1);

    // The list handed out is the catalogue's own.
    productos.Quita(QStringLiteral("7790000000017"));
    EXPECT_EQ(m_catalogo.Productos().Cantidad(), 1);
    EXPECT_THROW(m_catalogo.Productos().ItemPorIndice(5), ZelError);
}

// No product in the reply, an unreachable catalogue or a refused query: the error carries
// the member's name and no product list is left.
TEST_P(CCodProdTest, FailuresLeaveNoProducts)
{
    const struct
    {
        const char *caso;
        const char *codigo;
        const char *fecha;
        bool detenido;
        int numero;
        const char *descripcion;
        const char *rechazo = nullptr; // the text of a refusal ("!OK")
    } cases[] = {
        {"unknown code", "7790000000099", "15/03/2026", false, 72, "72 - Mensaje 72"},
        {"not yet catalogued", "7790000000048", "15/03/2026", false, 72, "72 - Mensaje 72"},
        {"refused with its reason", "7790000000017", "15/03/2026", false, ZelError::DomainNumber,
         "Fecha fuera de rango", "Fecha fuera de rango"},
        // Blanks are no reason: the box would say nothing.
        {"refused without its reason", "7790000000017", "15/03/2026", false,
         ZelError::DomainNumber, "16 - Mensaje 16", "  "},
        {"server down", "7790000000017", "15/03/2026", true, 16, "16 - Mensaje 16"},
    };
    for (const auto &c : cases) {
        m_sim.server().clearFailures();
        if (c.rechazo)
            m_sim.server().injectFailure(QStringLiteral("sd_catprod"), SimServer::Failure::NotOk,
                                         QString::fromUtf8(c.rechazo));
        if (c.detenido)
            m_sim.stop();
        m_catalogo.setFecha(QLatin1String(c.fecha));
        m_catalogo.Productos().AgregaItem(productoViejo());
        m_catalogo.Codigos().Limpia();
        m_catalogo.Codigos().Agrega(QLatin1String(c.codigo), QString());
        const ZelError e = falla();
        EXPECT_EQ(e.number(), c.numero) << c.caso;
        EXPECT_EQ(e.description(), QString::fromUtf8(c.descripcion)) << c.caso;
        EXPECT_EQ(e.source(), u"GetCatalogData - CCodProd.GetCatalogData") << c.caso;
        EXPECT_EQ(m_catalogo.Productos().Cantidad(), 0) << c.caso;
    }
}

// A catalogue whose code list was never touched sends no codes, and so finds nothing.
TEST_P(CCodProdTest, NoCodeListSendsNoCodes)
{
    EXPECT_EQ(falla().number(), 72);
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_catprod")),
              (SimServer::Grid{{"20123456786", "2026-03-15"}}));
}

// The date goes to the catalogue as yyyy-mm-dd and comes back as dd/mm/yyyy; a text that is no
// date fails and leaves the catalogue without one, so reading it fails too.
TEST(CCodProdFechaTest, DateIsConvertedBothWays)
{
    CCodProd catalogo;
    EXPECT_THROW(catalogo.Fecha(), ZelError);
    catalogo.setFecha(QStringLiteral("31/12/2024"));
    EXPECT_EQ(catalogo.Fecha(), u"31/12/2024");
    for (const char *malo : {"31/02/2024", "2024-12-31", "", "hoy"}) {
        catalogo.setFecha(QStringLiteral("31/12/2024"));
        try {
            catalogo.setFecha(QLatin1String(malo));
            ADD_FAILURE() << malo;
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 13) << malo;
            EXPECT_TRUE(e.source().endsWith(u" - CCodProd.Fecha")) << malo;
        }
        EXPECT_THROW(catalogo.Fecha(), ZelError) << malo;
    }
}

MavritProducto producto(const char *codigo, const char *crc,
                        std::initializer_list<std::pair<const char *, const char *>> datos)
{
    MavritProducto p;
    p.Codigo = QLatin1String(codigo);
    p.Crc = QLatin1String(crc);
    for (const auto &[nombre, valor] : datos)
        p.Datos.Agrega(QString::fromUtf8(nombre), QString::fromUtf8(valor));
    return p;
}

// The control code of a named product, else of the first product that has one.
TEST(CCodProdCrcTest, ControlCodeOfTheHeldProducts)
{
    CCodProd catalogo;
    QString vacio;
    EXPECT_EQ(catalogo.GetCrc(vacio), u"") << "no product held";
    catalogo.Productos().AgregaItem(producto("A", "", {}));
    catalogo.Productos().AgregaItem(producto("B", "B0B0B0B0", {}));
    catalogo.Productos().AgregaItem(producto("C", "C0C0C0C0", {}));
    const struct
    {
        const char *valor;
        const char *esperado;
    } cases[] = {{"", "B0B0B0B0"}, {"C", "C0C0C0C0"}, {"A", ""}, {"Z", "B0B0B0B0"}};
    for (const auto &c : cases) {
        QString valor = QLatin1String(c.valor);
        EXPECT_EQ(catalogo.GetCrc(valor), QLatin1String(c.esperado)) << c.valor;
        EXPECT_EQ(valor, QLatin1String(c.valor)) << "the value is left as it was";
    }
}

class CCodProdIctTest : public DbTest
{
protected:
    QStringList filas()
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT IDDT, NART, ISBT, CCTG, CICT FROM ICT "
                                  "ORDER BY IDDT, NART, ISBT, CCTG"),
                   rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList celdas;
            for (int i = 0; i < 5; ++i)
                celdas << rs.value(i).toText();
            out << celdas.join(u'|');
        }
        return out;
    }

    bool guarda(CCodProd &catalogo, const char *ean, const char *isbt, QString &crc)
    {
        QString iddt = QStringLiteral("24001IC04000123K"), nart = QStringLiteral("0001"),
                sbt = QLatin1String(isbt), codigo = QLatin1String(ean);
        return catalogo.UpdateCatalogData(iddt, nart, sbt, codigo, crc);
    }
};
ZEL_DB_TEST_SUITE(CCodProdIctTest);

// The product's data become rows of the item or sub-item, its control code the out value;
// without a product of that code nothing is written and the code is left as it was.
TEST_P(CCodProdIctTest, StoresTheNamedDataOfTheProduct)
{
    CCodProd catalogo;
    QString crc = QStringLiteral("previo");
    EXPECT_TRUE(guarda(catalogo, "7790000000017", "0000", crc)) << "no product held";
    EXPECT_EQ(crc, u"previo");

    catalogo.Productos().AgregaItem(
        producto("7790000000017", "C0A1B2C3",
                 {{"MARCA", "NORTEÑA"}, {"DESCRIPCION", "O'HIGGINS, 14 PULGADAS"}}));
    catalogo.Productos().AgregaItem(producto("7790000000024", "D4E5F6A7", {}));
    EXPECT_TRUE(guarda(catalogo, "7790000000099", "0000", crc)) << "a code not held";
    EXPECT_EQ(crc, u"previo");
    EXPECT_TRUE(filas().isEmpty());

    EXPECT_TRUE(guarda(catalogo, "7790000000017", "0000", crc));
    EXPECT_EQ(crc, u"C0A1B2C3");
    EXPECT_TRUE(guarda(catalogo, "7790000000024", "0002", crc)) << "a product without data";
    EXPECT_EQ(crc, u"D4E5F6A7");
    EXPECT_EQ(filas(), (QStringList{
                           u"24001IC04000123K|0001|0000|DESCRIPCION|O'HIGGINS, 14 PULGADAS"_qs,
                           u"24001IC04000123K|0001|0000|MARCA|NORTEÑA"_qs,
                       }));
}

// A datum that the item holds already refuses the whole product: none of its rows is
// written, the stored ones stay, and the error names the member.
TEST_P(CCodProdIctTest, ARefusedRowWritesNoneOfTheProduct)
{
    db().Execute(QStringLiteral("INSERT INTO ICT (IDDT, NART, ISBT, CCTG, CICT) "
                                "VALUES ('24001IC04000123K', '0001', '0000', 'MARCA', 'VIEJA')"));
    CCodProd catalogo;
    catalogo.Productos().AgregaItem(
        producto("7790000000017", "C0A1B2C3", {{"DESCRIPCION", "NUEVA"}, {"MARCA", "NUEVA"}}));
    QString crc = QStringLiteral("previo");
    try {
        guarda(catalogo, "7790000000017", "0000", crc);
        ADD_FAILURE() << "the duplicate row was accepted";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - CCodProd.UpdateCatalogData"))
            << e.source().toStdString();
    }
    EXPECT_EQ(crc, u"previo");
    EXPECT_EQ(filas(), (QStringList{u"24001IC04000123K|0001|0000|MARCA|VIEJA"_qs}));
}

} // namespace
