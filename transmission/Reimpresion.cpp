// The retrieval driver: the header through the customs connection component, each item and
// its sub-items through "sd_nrec"; the declaration-number check and the reply-cell converters.
#include "Reimpresion.h"
#include "ReimpresionBloques.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Screen.h"
#include "StringTable.h"
#include "Vorn.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QDate>
#include <QRegularExpression>

namespace Reimpresion {
namespace {

Vorn *gComponente = nullptr;

QString tituloError()
{
    return QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error");
}

void muestra(const QString &texto, const QString &titulo)
{
    Dialogs::message(texto, titulo, Dialogs::Icon::Critical);
}

void muestraError(const std::exception &e)
{
    muestra(QStringLiteral("Error: %1 (%2)")
                .arg(ErrorTexto::numero(e))
                .arg(ErrorTexto::descripcion(e)),
            tituloError());
}

// The hourglass while a download runs.
struct Reloj
{
    Reloj() { Screen::setMousePointer(Screen::MousePointer::Busy); }
    ~Reloj() { Screen::setMousePointer(Screen::MousePointer::Default); }
};

} // namespace

void setComponente(Vorn *componente)
{
    // TraeCaratula tests for null alone, so the owner has to pass nullptr here before it destroys
    // the control.
    gComponente = componente;
}

bool TraeDeclaracion(const QString &pIddtext, const QString &pModo, QString &pCanal,
                     QString &pRamo, QString &pFechaOfic, QString &pEtaAux)
{
    // Declared outside the try, so it outlives descarga: the hourglass stays up until the function
    // returns, the handler's message included.
    Reloj reloj;
    try {
        // The download is one transaction: a failure anywhere takes back all it wrote, and
        // nothing that was stored before it, such as a local copy of the same declaration.
        Transaction descarga(Inicio::baseDeDatos());
        qint16 items = 0;
        QString iddt;
        // The header is asked for with item "0000", while the loop below numbers its items from
        // "0001" and depends on the count and identifier filled in here.
        if (!TraeCaratula(pIddtext, QStringLiteral("0000"), pModo, Inicio::gCuit, items, iddt,
                          pCanal, pRamo, pFechaOfic, pEtaAux))
            return false;
        for (int i = 1; i <= items; ++i) {
            const QString nart = FormatoItem(QString::number(i));
            QString guardado;
            // Sub-items are requested with the number as GetART stored it, not with nart, so they
            // match the item row actually written.
            if (!TraeITEM(QStringLiteral("ART"), iddt, nart, pModo, guardado))
                return false;
            if (!TraeSubITEM(QStringLiteral("SBT"), iddt, guardado))
                return false;
        }
        descarga.commit();
        return true;
    } catch (const std::exception &e) {
        muestraError(e);
        return false;
    }
}

bool TraeCaratula(const QString &pIddtext, const QString &pItem, const QString &pModo,
                  const QString &pCuit, qint16 &pItems, QString &pIddt, QString &pCanal,
                  QString &pRamo, QString &pFechaOfic, QString &pEtaAux)
{
    try {
        // Called from TraeDeclaracion, this opens inside the transaction of the whole download;
        // its own scope is the header tables, left uncommitted if a reader throws.
        Transaction cabecera(Inicio::baseDeDatos());
        if (!gComponente)
            throw ZelError(91, QStringLiteral("El componente de conexión no está disponible."),
                           QStringLiteral("Reimpresion.TraeCaratula"));
        QString numero = pIddtext, item = pItem, modo = pModo, cuit = pCuit;
        const QString texto = gComponente->ObtieneDeclaracion(numero, item, modo, cuit);
        MensajeSrv grid;
        grid.Limpia();
        grid.setTexto(texto);
        // Row 1 carries the item count. A blank or malformed cell throws here, before any table
        // row is written.
        pItems = Entero16(grid.Celda(1, 0));
        // Row 2 is the declaration record. GetDDT leaves the index at 2, so a GetLIQ called next
        // reads row 3, can still take the identifier from row 2, and moves the index to 4.
        qint32 fila = 2;
        // The results are dropped because these readers return true or throw; the handler below
        // turns a throw into false.
        for (const QString &tabla : Orden(Respuesta::Cabecera, pModo)) {
            if (tabla == u"DDT")
                GetDDT(grid, fila, pIddt, pCanal, pRamo, pFechaOfic, pEtaAux);
            else if (tabla == u"LIQ")
                GetLIQ(grid, fila);
            else if (tabla == u"TPR")
                GetTPR(grid, fila);
            else
                LeeBloque(grid, fila, tabla);
        }
        cabecera.commit();
        return true;
    } catch (const std::exception &e) {
        muestra(ErrorTexto::descripcion(e), StringTable::text(672));
        return false;
    }
}

bool TraeITEM(const QString &pTabla, const QString &pIddt, const QString &pNart,
              const QString &pModo, QString &pNartGuardado)
{
    // No handler here: what a reader throws goes up to the caller, and TraeDeclaracion shows it
    // after its transaction has been unwound.
    auto grid = std::make_unique<MensajeSrv>();
    if (!SolicitaTablas(grid, pTabla, pIddt, pNart, pModo, QString()))
        return false;
    // Row 0 of the reply is its status row, so the tables start at row 1.
    qint32 fila = 1;
    for (const QString &tabla : Orden(Respuesta::Item, pModo)) {
        // GetART returns false when the database refuses a quota description; LeeBloque returns
        // true or throws, so ErrorTabla reports that refusal and not a bad block.
        const bool leida = tabla == u"ART" ? GetART(*grid, fila, pNartGuardado)
                                           : LeeBloque(*grid, fila, tabla);
        if (!leida) {
            ErrorTabla(tabla);
            return false;
        }
    }
    return true;
}

bool TraeSubITEM(const QString &pTabla, const QString &pIddt, const QString &pNart)
{
    try {
        auto grid = std::make_unique<MensajeSrv>();
        if (!SolicitaTablas(grid, pTabla, pIddt, pNart, QString(), QString()))
            return false;
        qint32 fila = 1;
        if (!GetSBT(*grid, fila)) {
            muestra(StringTable::text(676), StringTable::text(672));
            return false;
        }
        return true;
    } catch (...) {
        rethrowWithSource(QStringLiteral("Reimpresion.TraeSubITEM"));
    }
}

bool SolicitaTablas(std::unique_ptr<MensajeSrv> &grid, const QString &p0, const QString &p1,
                    const QString &p2, const QString &p3, const QString &p4)
{
    try {
        // The same grid carries request and reply: row 0 holds the request now and the status once
        // the service has answered.
        grid->PoneCelda(0, 0, p0);
        grid->PoneCelda(0, 1, p1);
        grid->PoneCelda(0, 2, p2);
        if (!p3.isEmpty())
            grid->PoneCelda(0, 3, p3);
        if (!p4.isEmpty())
            grid->PoneCelda(0, 4, p4);
        QString error;
        if (!ZelSrv::LlamaServicio(QStringLiteral("sd_nrec"), grid, error))
            return false;
        // Checked before the row count, so that the service's own text is shown rather than the
        // general message 17.
        if (grid->Celda(0, 0) == u"ERR") {
            muestra(grid->Celda(0, 1), StringTable::text(672));
            return false;
        }
        if (grid->Filas() >= 2)
            return true;
        muestra(Catalogo::ObtieneMensaje(17), StringTable::text(672));
        return false;
    } catch (const std::exception &e) {
        muestraError(e);
        return false;
    }
}

void ErrorTabla(const QString &pTabla)
{
    muestra(QStringLiteral("Error al recuperar la información de la tabla ") + pTabla +
                QStringLiteral("."),
            QString::fromUtf16(ApplicationTitle));
}

bool ValidaIddtext(const QString &pIddtext)
{
    // Must come first: the next check splits the text into 15 characters and a sixteenth, the
    // letter computed from them.
    if (pIddtext.size() != 16) {
        Catalogo::MuestraError(7031);
        return false;
    }
    if (Catalogo::CalculaLetraControl(pIddtext.left(15)) != pIddtext.mid(15, 1)) {
        Catalogo::MuestraError(402);
        return false;
    }
    // mid counts from 0: a number starting "24001" gives "001".
    if (pIddtext.mid(2, 3) != Constantes::gAduana) {
        Dialogs::message(Catalogo::ObtieneMensaje(9106), StringTable::text(673),
                         Dialogs::Icon::Critical);
        return false;
    }
    return true;
}

Value FechaONull(const QString &pTexto)
{
    // An impossible date such as "31/02/2024" is invalid and becomes Null, like an empty cell.
    const QDate fecha = QDate::fromString(pTexto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return fecha.isValid() ? Value(fecha) : Value::null();
}

Value DecimalONull(const QString &pTexto)
{
    const std::optional<Decimal> importe = Decimal::parseDot(pTexto.trimmed());
    return importe ? Value(*importe) : Value::null();
}

qint16 Entero16(const QString &pTexto)
{
    // Digits only, with a sign at most: a count is never "1e3", "2.5", "inf" or "nan".
    static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = pTexto.trimmed();
    if (!entero.match(t).hasMatch())
        throw ZelError(13, QStringLiteral("No coinciden los tipos"));
    bool ok = false;
    // ok turns false past 64 bits, so "99999999999999999999" and "40000" both pass the pattern and
    // raise 6.
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n > 32767 || n < -32768)
        throw ZelError(6, QStringLiteral("Desbordamiento"));
    return qint16(n);
}

QString FormatoItem(const QString &pTexto)
{
    // "12" becomes "000012" and then "0012"; an empty text gives "0000", and a longer one keeps
    // its last four characters, "12345" giving "2345".
    return (QStringLiteral("0000") + pTexto).right(4);
}

} // namespace Reimpresion
