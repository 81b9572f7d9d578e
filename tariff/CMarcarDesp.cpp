// The marks and rules of a tariff calculation in the local tables, and the Mercosur rule.
#include "CMarcarDesp.h"

#include "AraCallResultadosDb.h"
#include "Dialogs.h"
#include "Globals.h"
#include "MarcasDb.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace {

// Both forms of a missing value, the asterisk and the empty text, are stored as Null by the two
// Actualiza methods.
bool sinValor(const QString &valor)
{
    return valor == u"*" || valor.isEmpty();
}

// The errors of the public members leave with a source naming the member and the item.
template <typename Body>
bool conOrigen(const char *member, const QString &pIddt, const QString &pNart, Body &&body)
{
    // A ZelError keeps its number and description and only its source is replaced; other standard
    // exceptions get UnexpectedNumber. The arguments are put in by a single arg call, so a percent
    // sign inside one of them is not taken for a placeholder.
    try {
        return body();
    } catch (const ZelError &e) {
        throw ZelError(e.number(), e.description(),
                       QStringLiteral("CMarcarDesp:%1[%2,%3]")
                           .arg(QLatin1String(member), pIddt, pNart));
    } catch (const std::exception &e) {
        throw ZelError(ZelError::UnexpectedNumber, QString::fromLocal8Bit(e.what()),
                       QStringLiteral("CMarcarDesp:%1[%2,%3]")
                           .arg(QLatin1String(member), pIddt, pNart));
    }
}

QString textoDeFila(const Recordset &rs, const char *column)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(column)));
}

} // namespace

// A null list given to setMarcas is replaced by a new empty one here, so callers can use the
// result without testing it.
const QuelobListaRef &CMarcarDesp::Marcas()
{
    if (!m_marcas)
        m_marcas = QuelobLista::nueva();
    return m_marcas;
}

const QuelobListaRef &CMarcarDesp::Reglas()
{
    if (!m_reglas)
        m_reglas = QuelobLista::nueva();
    return m_reglas;
}

bool CMarcarDesp::ActualizaMarcas(const QString &pIddt, const QString &pNart)
{
    return conOrigen("ActualizaMarcas", pIddt, pNart, [&] {
        AraCallResultadosDb::EnUnaTransaccion([&] {
            // In a mark the key is the mark code and the text the rule that produced it, while
            // AgregaMarca takes the rule first; hence the crossed order.
            for (const QuelobItemRef &m : *Marcas())
                MarcasDb::AgregaMarca(pIddt, pNart, m->Texto(), m->Clave(),
                                      sinValor(m->Valor())
                                          ? Value::null()
                                          : Value(UtilFnc::ConvierteDecimalPunto(m->Valor())));
        });
        // The check sums the rows in MRK, so it must follow the inserts; run earlier, it would
        // miss the marks just added.
        return ControlarMarcas();
    });
}

// Walks the Mercosur sums of every item of the open declaration, not just the item being stored,
// and stops at the first that exceeds 1.
bool CMarcarDesp::ControlarMarcas()
{
    Recordset rs;
    if (!MarcasDb::SumasMercosur(Constantes::gIddtActual, rs))
        return true;
    for (; !rs.eof(); rs.moveNext()) {
        const Value suma = rs.value(QStringLiteral("valor"));
        // The sum is Null when all of an item's Mercosur marks are Null, and that passes. A single
        // mark of 1 gives 1 and passes; two marks of 1 give 2 and are refused.
        if (suma.isNull() || !(UtilFnc::LeeCampoDecimal(suma) > Decimal(1)))
            continue;
        QString nart = textoDeFila(rs, "nart");
        bool numero = false;
        const int n = nart.toInt(&numero);
        // A numeric item number is padded to four digits, 7 becoming 0007, because InvalidaItem
        // matches NART by equality. A number that does not parse is used as read.
        if (numero)
            nart = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        Dialogs::message(QStringLiteral("Error en la declaracion de las marcas de mercosur para el "
                                        "Item:%1.Si Certifica PAC no debería Certificar ROM y "
                                        "viceversa en el mismo item")
                             .arg(nart),
                         QStringLiteral("Errores en la declaracion"), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok);
        MarcasDb::InvalidaItem(Constantes::gIddtActual, nart, Constantes::gInvalido);
        return false;
    }
    return true;
}

bool CMarcarDesp::ActualizaReglas(const QString &pIddt, const QString &pNart)
{
    return conOrigen("ActualizaReglas", pIddt, pNart, [&] {
        AraCallResultadosDb::EnUnaTransaccion([&] {
            // For a rule the key is its identifier and the text its CORRIDA. A null text is
            // replaced by an empty one, so AgregaRegla receives no null string for that column.
            for (const QuelobItemRef &r : *Reglas())
                MarcasDb::AgregaRegla(pIddt, pNart, r->Clave(),
                                      sinValor(r->Valor()) ? Value::null() : Value(r->Valor()),
                                      r->Texto().isNull() ? QStringLiteral("") : r->Texto());
        });
        return true;
    });
}

bool CMarcarDesp::LoadMarcas(const QString &pIddt, const QString &pNart)
{
    return conOrigen("LoadMarcas", pIddt, pNart, [&] {
        Recordset rs;
        if (MarcasDb::LeeMarcas(pIddt, pNart, rs)) {
            Marcas()->Limpia();
            // Mark, value and rule go to key, value and text, the places ActualizaMarcas reads, so
            // a loaded list can be stored again unchanged in meaning.
            for (; !rs.eof(); rs.moveNext())
                Marcas()->Agrega(textoDeFila(rs, "MARCA"), textoDeFila(rs, "VALOR"),
                                 textoDeFila(rs, "KRGLID"));
        }
        return true;
    });
}

bool CMarcarDesp::LoadReglas(const QString &pIddt, const QString &pNart)
{
    return conOrigen("LoadReglas", pIddt, pNart, [&] {
        Recordset rs;
        if (MarcasDb::LeeReglas(pIddt, pNart, rs)) {
            Reglas()->Limpia();
            // Here the rule identifier is the key, unlike in the marks, where it is the text.
            for (; !rs.eof(); rs.moveNext())
                Reglas()->Agrega(textoDeFila(rs, "KRGLID"), textoDeFila(rs, "AZAR"),
                                 textoDeFila(rs, "CORRIDA"));
        }
        return true;
    });
}
