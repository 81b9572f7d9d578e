#include "CCodProd.h"
#include "Globals.h"
#include "SimFixture.h"
#include "ValidaFixture.h"
#include "ZelError.h"

namespace {

MavritProducto productoViejo()
{
    MavritProducto p;
    p.Codigo = QStringLiteral("OLD");
    return p;
}

// The product catalogue asked of a velna-sim of the test's own (sim/data/catalogo_*.txt).
class CCodProdTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({16, 72});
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
    } cases[] = {
        {"unknown code", "7790000000099", "15/03/2026", false, 72, "72 - Mensaje 72"},
        {"not yet catalogued", "7790000000048", "15/03/2026", false, 72, "72 - Mensaje 72"},
        {"server down", "7790000000017", "15/03/2026", true, 16, "16 - Mensaje 16"},
    };
    for (const auto &c : cases) {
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

} // namespace
