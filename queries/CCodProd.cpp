// The product catalogue: codes asked for and products answered by the central catalogue
// service (sd_catprod).
#include "CCodProd.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QDate>

namespace {

// Serves both as the number of the raised error and as the key of its text in the message
// catalogue.
constexpr int MensajeSinProductos = 72;

ZelError errorConversion()
{
    return ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
}

// The reply's rows: "P" opens a product (code, tariff position, Naladisa position, origin,
// suffixes, control code), each "D" row after it adds a named datum (name, value).
MavritProductos leeRespuesta(const MensajeSrv &msg)
{
    // A product is kept in actual until the next "P" row or the end, because its data arrive in
    // the rows after it. Rows P, D, D, P give two products, the first with two data.
    MavritProductos productos;
    std::optional<MavritProducto> actual;
    // Row 0 holds the status, which the callers have checked. A reply with that row alone gives an
    // empty list.
    for (int fila = 1; fila < msg.Filas(); ++fila) {
        const QString tipo = msg.Celda(fila, 0);
        if (tipo == u"P") {
            if (actual)
                productos.AgregaItem(*actual);
            // Cells 3 and 2 are crossed because the struct declares Naladisa before Posicion,
            // while the reply sends the tariff position first. The empty braces are Datos, filled
            // by later "D" rows. Reordering the struct's fields would silently mix these values.
            actual = MavritProducto{msg.Celda(fila, 1), msg.Celda(fila, 3), msg.Celda(fila, 2),
                                    msg.Celda(fila, 4), msg.Celda(fila, 5), {},
                                    msg.Celda(fila, 6)};
        } else if (tipo == u"D" && actual) {
            actual->Datos.Agrega(msg.Celda(fila, 1), msg.Celda(fila, 2));
        } else {
            // Also reached by a "D" row before the first "P", which has no product to belong to.
            throw ZelError(13, QStringLiteral("Respuesta del catálogo inválida (fila %1)").arg(fila),
                           QStringLiteral("Zel"));
        }
    }
    // The last product has no "P" row after it to push it into the list.
    if (actual)
        productos.AgregaItem(*actual);
    return productos;
}

} // namespace

void MavritDatos::Agrega(const QString &nombre, const QString &valor)
{
    m_datos.append(MavritDato{nombre, valor});
}

// The pointer refers into the list, so do not keep it across Agrega or Limpia.
const MavritDato *MavritDatos::Item(const QString &nombre) const
{
    for (const MavritDato &d : m_datos)
        if (d.Nombre == nombre)
            return &d;
    return nullptr;
}

void MavritProductos::AgregaItem(const MavritProducto &producto)
{
    for (MavritProducto &p : m_productos)
        if (p.Codigo == producto.Codigo) {
            // The whole product is replaced, data and control code included, and keeps its
            // position. This keeps codes unique, so Item has one candidate at most.
            p = producto;
            return;
        }
    m_productos.append(producto);
}

void MavritProductos::Quita(const QString &codigo)
{
    m_productos.removeIf([&](const MavritProducto &p) { return p.Codigo == codigo; });
}

const MavritProducto *MavritProductos::Item(const QString &codigo) const
{
    for (const MavritProducto &p : m_productos)
        if (p.Codigo == codigo)
            return &p;
    return nullptr;
}

const MavritProducto &MavritProductos::ItemPorIndice(const QVariant &clave) const
{
    const MavritProducto *p = nullptr;
    // The type of the key decides, not its look: the text "0" searches for a product with code 0,
    // the integer 0 gives the first product.
    if (clave.typeId() == QMetaType::QString)
        p = Item(clave.toString());
    else if (const int i = clave.toInt(); i >= 0 && i < m_productos.size())
        p = &m_productos[i];
    if (!p)
        throw ZelError(9, QStringLiteral("Subíndice fuera del intervalo"), QStringLiteral("Zel"));
    return *p;
}

MavritDatos &CCodProd::Codigos()
{
    if (!m_codigos)
        m_codigos.emplace();
    return *m_codigos;
}

void CCodProd::setCodigos(const MavritDatos &codigos)
{
    m_codigos = codigos;
}

// GetCatalogData destroys the held list before it asks, so a reference obtained here must be
// fetched again after that call.
MavritProductos &CCodProd::Productos()
{
    if (!m_productos)
        m_productos.emplace();
    return *m_productos;
}

void CCodProd::setProductos(const MavritProductos &productos)
{
    m_productos = productos;
}

// Uses the same service as GetCatalogData, but marks the request with "C" in cell 2 of row 0 and
// puts the four criteria in row 1. Fecha is sent as it stands, so the caller must already have it
// as yyyy-mm-dd.
MavritProductos MavritCatalogo::Consulta(const QString &pCodigo, const QString &pMarca,
                                         const QString &pPublicador,
                                         const QString &pDescripcion) const
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, Cuit);
    msg->PoneCelda(0, 1, Fecha);
    msg->PoneCelda(0, 2, QStringLiteral("C"));
    msg->PoneCelda(1, 0, pCodigo);
    msg->PoneCelda(1, 1, pMarca);
    msg->PoneCelda(1, 2, pPublicador);
    msg->PoneCelda(1, 3, pDescripcion);
    QString error = QStringLiteral("0");
    // The reply comes back in msg, in place of the request. False means the call itself failed; a
    // refusal by the service shows in cell 0 of row 0 instead, with its reason in cell 1.
    if (!ZelSrv::LlamaServicio(QStringLiteral("sd_catprod"), msg, error))
        throw ZelError(16, Catalogo::ObtieneMensaje(16), QStringLiteral("MavritCatalogo.Consulta"));
    if (msg->Celda(0, 0) != u"OK")
        throw ZelError(ZelError::DomainNumber,
                       msg->Celda(0, 1).trimmed().isEmpty() ? Catalogo::ObtieneMensaje(16)
                                                            : msg->Celda(0, 1),
                       QStringLiteral("MavritCatalogo.Consulta"));
    // No matches is a normal answer here and returns an empty list, where GetCatalogData raises
    // 72.
    return leeRespuesta(*msg);
}

bool CCodProd::GetCatalogData()
{
    // Dropped before the request, so products of an earlier query cannot be taken for the answer
    // to this one.
    m_productos.reset();
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, m_cuit);
        msg->PoneCelda(0, 1, m_fecha);
        // Codes go from row 1 on, below the declarant and date: two codes fill rows 1 and 2. An
        // absent list and an empty one send the same request.
        if (m_codigos) {
            int fila = 1;
            for (const MavritDato &codigo : m_codigos->Todos()) {
                msg->PoneCelda(fila, 0, codigo.Nombre);
                msg->PoneCelda(fila, 1, codigo.Valor);
                ++fila;
            }
        }
        QString error = QStringLiteral("0");
        if (!ZelSrv::LlamaServicio(QStringLiteral("sd_catprod"), msg, error))
            throw ZelError(16, Catalogo::ObtieneMensaje(16), QStringLiteral("GetCatalogData"));
        const QString estado = msg->Celda(0, 0);
        if (estado != u"OK")
            throw ZelError(ZelError::DomainNumber,
                           msg->Celda(0, 1).trimmed().isEmpty() ? Catalogo::ObtieneMensaje(16)
                                                                : msg->Celda(0, 1),
                           QStringLiteral("GetCatalogData"));
        MavritProductos respuesta = leeRespuesta(*msg);
        if (respuesta.Cantidad() == 0)
            throw ZelError(MensajeSinProductos, Catalogo::ObtieneMensaje(MensajeSinProductos),
                           QStringLiteral("GetCatalogData"));
        // Stored after the reply has been read in full and found not empty, so a half-read list is
        // never held.
        m_productos = std::move(respuesta);
        return true;
    } catch (...) {
        m_productos.reset();
        rethrowWithSource(QStringLiteral("CCodProd.GetCatalogData"));
    }
}

void CCodProd::setFecha(const QString &pFecha)
{
    try {
        // "05/03/2024" becomes "2024-03-05". Surrounding blanks are accepted; an impossible day
        // such as 31/02/2024 is invalid and raises 13.
        const QDate fecha = QDate::fromString(pFecha.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!fecha.isValid())
            throw errorConversion();
        m_fecha = fecha.toString(QStringLiteral("yyyy-MM-dd"));
    } catch (...) {
        m_fecha.clear();
        rethrowWithSource(QStringLiteral("CCodProd.Fecha"));
    }
}

QString CCodProd::Fecha() const
{
    try {
        const QDate fecha = QDate::fromString(m_fecha, QStringLiteral("yyyy-MM-dd"));
        if (!fecha.isValid())
            throw errorConversion();
        return fecha.toString(QStringLiteral("dd/MM/yyyy"));
    } catch (...) {
        // Possible in a const method because m_fecha is mutable.
        m_fecha.clear();
        rethrowWithSource(QStringLiteral("CCodProd.Fecha"));
    }
}

QString CCodProd::GetCrc(QString &pValor)
{
    try {
        const MavritProductos &productos = Productos();
        // A product found by its code decides the result even when its control code is empty; the
        // search for the first filled one is for values that match no product.
        if (const MavritProducto *propio = productos.Item(pValor))
            return propio->Crc;
        for (const MavritProducto &p : productos.Todos())
            if (!p.Crc.isEmpty())
                return p.Crc;
        return QString();
    } catch (...) {
        rethrowWithSource(QStringLiteral("CCodProd.GetCrc"));
    }
}

bool CCodProd::UpdateCatalogData(QString &pIddt, QString &pNart, QString &pISbt,
                                 QString &pCodEan, QString &pCrc)
{
    try {
        const MavritProductos &productos = Productos();
        if (productos.Cantidad() == 0)
            return true;
        const MavritProducto *producto = productos.Item(pCodEan);
        if (!producto)
            return true;
        CDataBase &db = *Inicio::gDataBase;
        // Covers all the inserts, so a failure on a later datum does not leave the earlier rows in
        // ICT.
        Transaction tx(db);
        // One row per datum, its name in CCTG and its value in CICT. A product without data writes
        // no row but still hands over its control code.
        for (const MavritDato &dato : producto->Datos.Todos())
            db.Execute(QStringLiteral("INSERT INTO ICT (IDDT, NART, ISBT, CCTG, CICT) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {pIddt, pNart, pISbt, dato.Nombre, dato.Valor});
        tx.commit();
        // Set after the commit, so when storing fails the caller's value is unchanged.
        pCrc = producto->Crc;
        return true;
    } catch (...) {
        rethrowWithSource(QStringLiteral("CCodProd.UpdateCatalogData"));
    }
}
