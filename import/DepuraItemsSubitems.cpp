// The check of an item's sub-item blocks and of their value suffixes.
#include "DepuraItemsCorrida.h"

#include "BCompartido.h"
#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "SufObj.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace LeeArchivo {

using namespace Items;

// Loads the checker for the position, applies the suffixes and, when they pass, replaces them with
// the checker's own form. Every way out releases the checker. A refusal by AplicaSufijos or for
// empty brackets also clears `sufijos`.
bool ValidaSufijos(const QString &posicion, QString &sufijos, QString &mensaje)
{
    // Declared outside the try so that the exception path can release it too.
    SufObj checker;
    try {
        if (!BCompartido::InitSufObj(checker, posicion, mensaje)) {
            mensaje = QStringLiteral("Sufijos Inválidos");
            checker.Libera();
            return false;
        }
        if (!BCompartido::AplicaSufijos(sufijos, checker, mensaje)) {
            sufijos.clear();
            checker.Libera();
            return false;
        }
        // Blanks are removed from a copy only, so that "( )-" is caught in the same way as "()-".
        if (sufijos.contains(QStringLiteral("()-"), Qt::CaseInsensitive) || sufijos.contains(u' ')) {
            QString sinBlancos = sufijos;
            sinBlancos.remove(u' ');
            if (sinBlancos.contains(QStringLiteral("()-"))) {
                sufijos.clear();
                mensaje = QStringLiteral("( ) no es Válido en los Sufijos");
                checker.Libera();
                return false;
            }
        }
        sufijos = checker.Sufijo0000();
        checker.Libera();
        return true;
    } catch (const ZelError &e) {
        mensaje = e.description();
    } catch (const std::exception &e) {
        mensaje = QString::fromLocal8Bit(e.what());
    }
    // Both handlers arrive here with the reason already in `mensaje`.
    checker.Libera();
    return false;
}

bool DepuraSBT(Recordset &rs, int orden, const QString &posicion, const QString &indSufijos,
               int item, int bloque)
{
    // The unit price is never taken from the file: its lines go and a computed one comes.
    QHash<QString, Campo> valores;
    // The price lines are noted during the reading and deleted afterwards, so that the walk over
    // the block is not disturbed.
    QList<Recordset::Bookmark> precios;
    // Minus one means the block has no suffix line; the suffix check below tests for it.
    Recordset::Bookmark lineaSufijos = -1;
    for (; !rs.eof(); rs.moveNext()) {
        const QString campo = rs.value(QStringLiteral("CAMPO")).toText();
        if (campo == u"MSBTUNITAR") {
            precios.append(rs.bookmark());
            continue;
        }
        if (campo == u"CSBTSVL")
            lineaSufijos = rs.bookmark();
        // When a field is repeated in the block, its last line is the one checked.
        valores.insert(campo, {rs.value(QStringLiteral("VALOR")).toText(),
                               rs.value(QStringLiteral("LINEA")).toText()});
    }
    // The number comes from the block's first line, and from the parameter only when the block is
    // empty.
    QString itemTexto = cuatro(item);
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        itemTexto = cuatro(rs.value(QStringLiteral("ITEM")).toInt());
    }
    for (const Recordset::Bookmark marca : precios) {
        rs.setBookmark(marca);
        borraActual(rs);
    }
    const auto decimal = [&](const char *campo) {
        return Catalogo::ConvierteDecimal(valores.value(QString::fromLatin1(campo)).valor);
    };
    const Decimal cantidad = decimal("QSBTUNTDCL");
    const Decimal fob = decimal("MSBTFOB");
    // Guards the division: without a quantity the old price lines are gone and no new one is
    // added. A FOB of 100 over 3 units gives 33.3333.
    if (!cantidad.isZero()) {
        AgregaRegistro(rs, QStringLiteral("SBT"), QStringLiteral("MSBTUNITAR"),
                       UtilFnc::Redondea(fob / cantidad, 4).toLocaleString(), bloque, item,
                       QString(), AdType::Numeric);
        rs.updateBatch();
    }
    if (rs.recordCount() > 0)
        rs.moveFirst();

    const QString pos4 = cuatro(orden);
    const auto cola = [&](const char *campo) {
        return texto(1016) + itemTexto + texto(1059) + pos4 + QStringLiteral(", campo = ") +
               QString::fromLatin1(campo);
    };
    bool resultado = true;
    const auto bloquea = [&](const QString &descripcion) {
        AgregaError(itemTexto, texto(1053), QString(), descripcion);
        resultado = false;
    };

    // Compared as text in four digits, so "3" is refused for item "0003".
    const QString nart = valores.value(QStringLiteral("NART")).valor;
    if (nart.isEmpty())
        bloquea(texto(1054) + cola("NART"));
    else if (nart != itemTexto)
        bloquea(texto(1055) + itemTexto + texto(1059) + pos4 + QStringLiteral(", campo = NART"));

    const Campo isbt = valores.value(QStringLiteral("ISBT"));
    qint64 numero = 0;
    // The first failing test gives the only entry for the number. For the fifth sub-item "0005"
    // and "0000" pass, "5" is refused because it lacks the zeros, and 301 is reported as over the
    // limit, not as out of place.
    if (isbt.valor.isEmpty()) {
        bloquea(texto(1056) + cola("ISBT"));
    } else if (!enteroDe(isbt.valor, numero)) {
        // A number that cannot be compared with the limit is refused on its own line.
        bloquea(texto(1057) + pos4 + texto(1058) + itemTexto + texto(955) + isbt.linea +
                QStringLiteral(", campo = ISBT"));
    } else if (numero > 300) {
        bloquea(texto(1062) + cola("ISBT"));
    } else if (isbt.valor != u"0000" && isbt.valor != pos4) {
        bloquea(texto(1057) + pos4 + texto(1058) + itemTexto + QStringLiteral(", campo = ISBT"));
    }

    // Number "0000" frees the sub-item from the amount and quantity checks, but not from those on
    // NART and the suffixes.
    const bool exento = isbt.valor == u"0000";
    if (!exento) {
        if (fob.isZero())
            bloquea(QStringLiteral("Falta el campo MSBTFOB de la tabla SBT. ") + cola("MSBTFOB"));
        if (cantidad.isZero())
            bloquea(texto(1060) + cola("QSBTUNTDCL"));
        if (fob.isZero())
            bloquea(texto(1061) + cola("MSBTFOB"));
        if (decimal("QSBTUNTEST").isZero())
            bloquea(QStringLiteral("Falta el campo QSBTUNTEST de la tabla SBT.") + cola("QSBTUNTEST"));
    }

    const bool haySufijos = lineaSufijos >= 0;
    QString motivo;
    bool quitaSufijos = false;
    // With the indicator at gSi the suffixes are validated, at gNo their presence is itself the
    // finding; any other value leaves the line as it is.
    if (haySufijos && indSufijos == Constantes::gSi) {
        QString sufijos = valores.value(QStringLiteral("CSBTSVL")).valor;
        QString mensaje = QStringLiteral("0");
        quitaSufijos = !ValidaSufijos(posicion, sufijos, mensaje);
        motivo = mensaje;
    } else if (haySufijos && indSufijos == Constantes::gNo) {
        quitaSufijos = true;
        motivo = QStringLiteral("No se deben informar sufijos de valor");
    }
    // Bad suffixes are dropped with a notice and do not turn the result False. The deletion has to
    // come before the filter changes below, while the bookmark still belongs to the block shown.
    if (quitaSufijos) {
        AgregaError(itemTexto, texto(1019), QString(),
                    motivo + QStringLiteral(" - ") + cola("CSBTSVL"));
        gHayAvisos = true;
        rs.setBookmark(lineaSufijos);
        borraActual(rs);
    }

    // An EAN code on the sub-item displaces the one on the item, which is looked up by the NART of
    // the block. The filter is set only when there is a code and a numeric NART; after that the
    // record set no longer shows the block, so nothing that needs it may follow.
    const QString ean = valores.value(QStringLiteral("CSBTCODEAN")).valor;
    qint64 nartNumero = 0;
    if (!ean.isEmpty() && enteroDe(nart, nartNumero) &&
        filtra(rs, QStringLiteral("TABLA = 'ART' AND CAMPO = 'CARTCODEAN' AND ITEM = ") +
                       QString::number(nartNumero)))
        borraActual(rs);
    return resultado;
}

} // namespace LeeArchivo
