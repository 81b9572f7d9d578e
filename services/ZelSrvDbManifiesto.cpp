#include "ZelSrvDb.h"

#include "BCompartido.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QSet>

#include <limits>
#include <memory>

namespace ZelSrvDb {
namespace {

struct Campo
{
    const char16_t *name;
    int type;
    int size;
};

// The titles layout; the first 25 fields are the reply's columns in order.
constexpr Campo camposTitulos[] = {
    {u"ititdecper", AdType::BSTR, 16}, {u"ltitmarbul", AdType::BSTR, 81},
    {u"nageimm", AdType::BSTR, 12},    {u"medio", AdType::BSTR, 30},
    {u"ddsoarvdpt", AdType::Date, 0},  {u"tdsomdetrn", AdType::BSTR, 5},
    {u"cdsontn", AdType::BSTR, 10},    {u"ctiteta", AdType::BSTR, 5},
    {u"ievs", AdType::BSTR, 21},       {u"ttitindfra", AdType::BSTR, 5},
    {u"ntitnumfra", AdType::BSTR, 10}, {u"ctitltcfra", AdType::BSTR, 5},
    {u"igco", AdType::BSTR, 5},        {u"clma", AdType::BSTR, 5},
    {u"ttitindcie", AdType::BSTR, 5},  {u"ttitietgrp", AdType::BSTR, 5},
    {u"ctitorgtit", AdType::BSTR, 5},  {u"cdsoeta", AdType::BSTR, 5},
    {u"lage", AdType::BSTR, 40},       {u"evsingreso", AdType::BSTR, 3},
    {u"haytraslado", AdType::BSTR, 3}, {u"etatraslado", AdType::BSTR, 3},
    {u"ttitcori", AdType::BSTR, 5},    {u"haytld", AdType::BSTR, 3},
    {u"idtld", AdType::BSTR, 5},       {u"Primera_Fraccion", AdType::Boolean, 0},
};
constexpr int columnasTitulo = 25;

QString nombre(const Campo &c)
{
    return QString::fromUtf16(c.name);
}

// The platform's conversion of a text to a 32-bit whole number: a text that is no number
// raises a type mismatch, one beyond the range an overflow.
qint32 aEntero32(const QString &text)
{
    const qint64 n = Value(text).toInt();
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return qint32(n);
}

// Whether a title row is the first fraction of its title on the manifest K that holds it: its
// fraction number and letter are those of the manifest (characters 10-15 and 16), or it has no
// fraction number. Both numbers are converted for every row.
bool esPrimeraFraccion(const Recordset &rs)
{
    const QString k = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("ititdecper")));
    const QString numero = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("ntitnumfra")));
    const QString letra = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("ctitltcfra")));
    const qint32 fraccion = numero.isEmpty() ? 0 : aEntero32(numero);
    const qint32 delManifiesto = aEntero32(k.mid(9, 6));
    return (k.mid(15, 1) == letra && fraccion == delManifiesto) || numero.isEmpty();
}

// A number cell of a line: the number its text begins with, "." as decimal point, blanks
// ignored wherever they stand; 0 when it begins with none. Never the process locale.
Decimal numeroInicial(const QString &text, int fila, int columna)
{
    QString digits;
    bool point = false;
    bool any = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (digits.isEmpty() && (c == u'-' || c == u'+')) {
            digits.append(c);
        } else if (c.isDigit() && c.unicode() < 128) {
            digits.append(c);
            any = true;
        } else if (c == u'.' && !point) {
            digits.append(c);
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return Decimal();
    const std::optional<Decimal> value = Decimal::parseDot(digits);
    if (!value)
        throw ZelError(6,
                       QStringLiteral("El número \"%1\" de la fila %2, columna %3 de la respuesta "
                                      "de sd_lineas excede la capacidad del campo.")
                           .arg(text)
                           .arg(fila)
                           .arg(columna),
                       QStringLiteral("ZelSrvDb.ConsultaLineas"));
    return *value;
}

// A whole-number field of a line: the number of its cell, halves to the even neighbour.
qint64 enteroLinea(const QString &text, int fila, int columna)
{
    const Decimal d = numeroInicial(text, fila, columna).roundedEven(0);
    if (d > Decimal(std::numeric_limits<long long>::max()) ||
        d < Decimal(std::numeric_limits<long long>::min()))
        throw ZelError(6,
                       QStringLiteral("El número \"%1\" de la fila %2, columna %3 de la respuesta "
                                      "de sd_lineas excede la capacidad del campo.")
                           .arg(text)
                           .arg(fila)
                           .arg(columna),
                       QStringLiteral("ZelSrvDb.ConsultaLineas"));
    return d.toLongLong();
}

// A record set the caller opened must have the titles layout: a foreign one fails here,
// before any row is added.
void compruebaDisposicion(const Recordset &rs)
{
    for (const Campo &c : camposTitulos)
        rs.field(nombre(c));
}

} // namespace

void CreaRsTitulos(Recordset &pRs)
{
    pRs = Recordset();
    for (const Campo &c : camposTitulos)
        pRs.appendField(nombre(c), c.type, c.size);
    pRs.open();
}

bool ConsultaManifiesto(const QString &pPrefijo, const QString &pNumero, const QString &pManifiesto,
                        const QString &pOrigen, qint16 &pCantManif, Recordset &pRsTitulos,
                        qint32 &pErrorCode)
{
    pCantManif = 0;
    pErrorCode = 0;
    try {
        if (pRsTitulos.isOpen())
            compruebaDisposicion(pRsTitulos);
        // The rows of each page go to the caller's record set as they come: after a failure on
        // a later page, those of the earlier pages stay, and so does the count.
        QString clave = QStringLiteral(" ");
        // A page that ends where an earlier one did would be asked for again and again.
        QSet<QString> pedidas;
        auto msg = std::make_unique<MensajeSrv>();
        for (bool masPaginas = true; masPaginas;) {
            pedidas.insert(clave);
            msg->Limpia();
            msg->PoneCelda(0, 0, pPrefijo + pNumero);
            if (!pManifiesto.isEmpty())
                msg->PoneCelda(0, 1, pManifiesto);
            msg->PoneCelda(0, 2, pOrigen);
            msg->PoneCelda(0, 3, clave);
            msg->PoneCelda(0, 4, Constantes::gAduana);

            QString errText;
            if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_mani"), msg, 46, 15, errText)) {
                pErrorCode = 15;
                return false;
            }
            const int filas = msg->Filas();
            if (filas == 1) {
                pErrorCode = 210;
                return false;
            }
            if (!pRsTitulos.isOpen())
                CreaRsTitulos(pRsTitulos);
            masPaginas = msg->Celda(0, 1) == u"CONT";

            for (int i = 1; i < filas; ++i) {
                pRsTitulos.addNew();
                for (int c = 0; c < columnasTitulo; ++c) {
                    const QString celda = msg->Celda(i, c);
                    const QString campo = nombre(camposTitulos[c]);
                    if (camposTitulos[c].type == AdType::Date)
                        pRsTitulos.setValue(campo, Value(celda).toDateTime());
                    else
                        pRsTitulos.setValue(campo, celda);
                }
                const QString manifiesto =
                    pRsTitulos.value(nombre(camposTitulos[0])).toText();
                if (manifiesto != clave) {
                    if (pCantManif == std::numeric_limits<qint16>::max())
                        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
                    ++pCantManif;
                }
                clave = manifiesto;
                pRsTitulos.setValue(nombre(camposTitulos[columnasTitulo]),
                                    esPrimeraFraccion(pRsTitulos));
                pRsTitulos.updateBatch();
            }
            if (masPaginas && pedidas.contains(clave))
                throw ZelError(5,
                               QStringLiteral("El sistema central volvió a dar los títulos que "
                                              "siguen al manifiesto %1: la consulta se detiene.")
                                   .arg(clave.trimmed()),
                               QStringLiteral("ZelSrvDb.ConsultaManifiesto"));
        }
        return true;
    } catch (const std::exception &failure) {
        // The row that failed half-way is not one of the title rows.
        if (pRsTitulos.isOpen())
            pRsTitulos.cancelUpdate();
        const auto *e = dynamic_cast<const ZelError *>(&failure);
        Dialogs::message(QStringLiteral("Error: %1 ( sd_mani - %2)")
                             .arg(e ? e->number() : ZelError::UnexpectedNumber)
                             .arg(e ? e->description() : QString::fromLocal8Bit(failure.what())),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical);
        return false;
    }
}

bool ConsultaLineas(const QString &pManifiesto, const QString &pPrefijo, const QString &pNumero,
                    const QString &pFraccion, const QString &pOrigen, Recordset &pRsLineas,
                    Decimal &pPesoTotal, QString &pErrText)
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, pManifiesto);
    msg->PoneCelda(0, 1, Catalogo::JustificaLinea(pPrefijo, pNumero, pManifiesto));
    msg->PoneCelda(0, 2, pFraccion);
    msg->PoneCelda(0, 3, pOrigen);
    msg->PoneCelda(0, 4, Constantes::gAduana);
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_lineas"), msg, 44, 15, pErrText))
        return false;

    BCompartido::CreaRsLineas(pRsLineas);
    const int filas = msg->Filas();
    if (filas == 1) {
        if (pErrText.trimmed().isEmpty())
            Dialogs::message(Catalogo::ObtieneMensaje(5031), QStringLiteral("Información"),
                             Dialogs::Icon::Critical);
        else
            pErrText = QStringLiteral("5031");
        return false;
    }

    // Filled apart, so that a reply that fails half-way leaves the caller's set empty.
    Recordset lineas;
    BCompartido::CreaRsLineas(lineas);
    Decimal total;
    for (int i = 1; i < filas; ++i) {
        lineas.addNew();
        for (int c = 0; c < lineas.fieldCount(); ++c) {
            const QString celda = msg->Celda(i, c);
            switch (lineas.fieldInfo(c).type) {
            case AdType::BigInt:
                lineas.setValue(c, enteroLinea(celda, i, c));
                break;
            case AdType::Double:
                lineas.setValue(c, numeroInicial(celda, i, c));
                break;
            default:
                lineas.setValue(c, celda);
                break;
            }
        }
        total += lineas.value(QStringLiteral("nldsmsrbrt")).toDecimal();
        lineas.updateBatch();
    }
    pRsLineas = std::move(lineas);
    pPesoTotal = total;
    pRsLineas.setFilter(Recordset::FilterNone);
    return true;
}

} // namespace ZelSrvDb
