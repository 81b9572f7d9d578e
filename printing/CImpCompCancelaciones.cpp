// The complementary sheets: an item's cancellations and locally bought inputs.
#include "CImpComp.h"

#include "CDataBase.h"
#include "CImpCompDb.h"
#include "CImpCompTexto.h"
#include "CatalogoSubregimen.h"
#include "Recordset.h"
#include "ZelError.h"

using namespace CImpCompTexto;

namespace {

// Fifteen asterisks keep the column filled when the tariff position is Null-like or blank, so the
// fields after it stay in place.
QString posicionOAsteriscos(const Value &v)
{
    const QString posicion = texto(v).trimmed();
    return posicion.isEmpty() ? QString(15, u'*') : posicion;
}

} // namespace

// Writes the cancellations first and the locally bought inputs after them, with one running
// counter. The result speaks of the inputs alone: an item with cancellations but no inputs adds
// its lines and still returns false.
bool CImpComp::CargarCancelaciones(const QString &pIddt, const QString &pNart,
                                   const QString &pNartext)
{
    return trapped(QStringLiteral("CImpComp.CargarCancelaciones"), [&] {
        qint16 contador = 5;
        const QString nombre = pNart + QStringLiteral("Cancelaciones");
        Recordset rs;
        if (CImpCompDb::LeeCancelaciones(db(), pIddt, pNart, rs)) {
            bool primera = true;
            for (; !rs.eof(); rs.moveNext()) {
                // Cancellations of a destination with an intervening organism do not print.
                QString fecha = db().OperDate();
                QString organismo;
                // The destination code is taken from the sixth to the ninth character of the
                // identifier: "07001EC01000123" gives "EC01".
                const bool conOrganismo = TipoDest::ObtieneOrganismo(
                    texto(rs.value(QStringLiteral("IDCNAPU"))).mid(5, 4), fecha, organismo);
                // Done before the organism test, so the heading appears once as soon as there is a
                // row, even if all the rows are then skipped.
                if (primera) {
                    QString item = pNartext;
                    TituloCancelaciones(contador, item);
                    primera = false;
                }
                if (conOrganismo)
                    continue;
                agrega(Cancelaciones, nombre + QString::number(contador), LineaCancelacion(rs),
                       QString::number(contador));
                ++contador;
                // The certificate line takes a number of its own. One cancellation with a
                // certificate uses 9 and 10 after the heading, leaving 11, so the first input line
                // falls on 14.
                if (!texto(rs.value(QStringLiteral("IDCNCTC"))).isEmpty()) {
                    agrega(Cancelaciones, pNart + QStringLiteral("CTC") + QString::number(contador),
                           LineaCTC(rs), QString::number(contador));
                    ++contador;
                }
            }
        }
        // The same recordset is used for the second query, so the first result is closed before
        // it.
        rs.close();
        if (!CImpCompDb::LeeInsumosPlaza(db(), pIddt, pNart, rs))
            return false;
        TituloAFI(contador);
        for (; !rs.eof(); rs.moveNext()) {
            agrega(Cancelaciones, nombre + QString::number(contador), LineaAFI(rs, pNartext),
                   QString::number(contador));
            ++contador;
        }
        return true;
    });
}

// The widths and blanks set the columns by hand and must be changed along with
// columnasCancelaciones. The tariff position is not passed through alinea, so one that is not 15
// characters long shifts everything to its right.
QString CImpComp::LineaCancelacion(const Recordset &rs) const
{
    const auto v = [&](const char *columna) { return rs.value(QString::fromLatin1(columna)); };
    return alinea(texto(v("IDCNAPU")), 18) + blancos(5) + posicionOAsteriscos(v("IDCNESPNCE")) +
           blancos(7) + alinea(cuatroDigitos(v("NDCNARTAPU")), 4) + blancos(9) +
           alinea(cuatroDigitos(v("NDCNSBTAPU")), 4) + blancos(2) +
           alinea(conMiles(v("QDCNAPU"), 6), 25) + blancos(2) +
           alinea(texto(v("CDCNRESOL")), 10) + blancos(15) + alinea(texto(v("NDCNORDEN")), 2) +
           blancos(6) + alinea(texto(v("CDCNEXPAPU")), 14);
}

// Indented by ten blanks to read as a detail of the cancellation line just above it.
QString CImpComp::LineaCTC(const Recordset &rs) const
{
    return blancos(10) + QStringLiteral("CTC: ") + texto(rs.value(QStringLiteral("IDCNCTC"))) +
           blancos(10) + QStringLiteral("Version: ") +
           texto(rs.value(QStringLiteral("NDCNVER")));
}

// The item comes from the caller, since it is the printed form and not a column of the row. Here
// the tariff position is aligned: 15 asterisks and four blanks fill the 19 places exactly.
QString CImpComp::LineaAFI(const Recordset &rs, const QString &item) const
{
    const auto v = [&](const char *columna) { return rs.value(QString::fromLatin1(columna)); };
    return alinea(item, 8) + blancos(3) + alinea(posicionOAsteriscos(v("CAFIPARA")) + blancos(4), 19) +
           blancos(3) + alinea(texto(v("IAFIDOC")), 19) + blancos(9) +
           alinea(texto(v("CAFICVEN")), 16) + blancos(3) + alinea(texto(v("QAFICANC")), 16) +
           blancos(3);
}
