// The complementary sheets: catalogued information, quotas and product certificates of an item.
#include "CImpComp.h"

#include "CDataBase.h"
#include "CImpCompDb.h"
#include "CImpCompTexto.h"
#include "Recordset.h"
#include "ZelError.h"

using namespace CImpCompTexto;

namespace {

// Counts the label as well as the value, so "Valor:  " leaves 72 characters for the value on its
// first line.
constexpr int LargoLinea = 80;

QString separador()
{
    return repite(u'-', 58);
}

QString TituloCodProd(const QString &item, const QString &subitem)
{
    return QStringLiteral("Información Catalogada     Nro. Item: ") + item +
           QStringLiteral("     Nro. Subitem: ") + subitem;
}

// The agreement part is left out entirely when no list is given, so the title never ends in an
// empty label.
QString TituloCupos(const QString &item, const QString &lista)
{
    QString titulo = QStringLiteral("Información de Cupos    Nro. Item: ") + item;
    if (!lista.isEmpty())
        titulo += QStringLiteral(" Acuerdo:") + lista;
    return titulo;
}

QString TituloCTC(const QString &item)
{
    return QStringLiteral("Información de CTC    Nro. Item: ") + item;
}

} // namespace

// Groups the rows by subitem, with a rule and a title whenever ISBT differs from the row before.
// This relies on the rows of a subitem coming together: A, A, B gives two titles, while A, B, A
// would give three. Returns false without adding a line when the read gives nothing.
bool CImpComp::CargarCodProd(const QString &pIddt, const QString &pNart)
{
    return trapped(QStringLiteral("CImpComp.CargarCodProd"), [&] {
        Recordset rs;
        if (!CImpCompDb::LeeInfoCatalogada(db(), pIddt, pNart, rs))
            return false;
        int contador = 0;
        // The counter rises before it is used, so lines are numbered from 1 in each call. The
        // numbers only label the lines; the sheet fields are assigned when the section is stored.
        const auto linea = [&](const QString &stem, const QString &texto) {
            ++contador;
            agrega(InfoCatalogada, stem + QString::number(contador), texto,
                   QString::number(contador));
        };
        QString anterior;
        bool primera = true;
        for (; !rs.eof(); rs.moveNext()) {
            const QString isbt = texto(rs.value(QStringLiteral("ISBT")));
            // The first row needs its own flag because anterior starts empty: a first row with an
            // empty ISBT would otherwise get no title.
            if (primera || isbt != anterior) {
                linea(QStringLiteral("CodProd"), separador());
                linea(QStringLiteral("CodProdTitulo"), TituloCodProd(pNart, isbt));
                anterior = isbt;
                primera = false;
            }
            linea(QStringLiteral("CodProd"),
                  QStringLiteral("Código:  ") + texto(rs.value(QStringLiteral("CCTG"))));
            const QString valor =
                QStringLiteral("Valor:  ") + texto(rs.value(QStringLiteral("CICT")));
            linea(QStringLiteral("CodProd"), valor.left(LargoLinea));
            // The rest goes to one further line and is not cut again. A value of 100 characters
            // makes 108 with its label, printed as 80 and 28.
            if (valor.size() > LargoLinea)
                linea(QStringLiteral("CodProd"), valor.mid(LargoLinea));
        }
        return true;
    });
}

// Adds a title and a rule once, then two lines for each row, so three quotas make eight lines.
// When the read returns false the section gets nothing, not even the title.
bool CImpComp::CargarCupos(const QString &pIddt, const QString &pNart, const QString &pLista)
{
    return trapped(QStringLiteral("CImpComp.CargarCupos"), [&] {
        Recordset rs;
        if (!CImpCompDb::LeeCupos(db(), pIddt, pNart, rs))
            return false;
        int contador = 0;
        const auto linea = [&](const QString &stem, const QString &texto) {
            ++contador;
            agrega(Cupos, stem + QString::number(contador), texto, QString::number(contador));
        };
        linea(QStringLiteral("CuposTitulo"), TituloCupos(pNart, pLista));
        linea(QStringLiteral("Cupo"), separador());
        for (; !rs.eof(); rs.moveNext()) {
            // The columns are read by place, quota first and agreement second, so the order of the
            // query's columns matters. Text past 80 characters is dropped here, unlike the
            // catalogued values: 73 characters of the quota fit and 70 of the agreement.
            linea(QStringLiteral("Cupo"),
                  (QStringLiteral("Cupo:  ") + texto(rs.value(0))).left(LargoLinea));
            linea(QStringLiteral("Cupo"),
                  (QStringLiteral("Acuerdo:  ") + texto(rs.value(1))).left(LargoLinea));
        }
        return true;
    });
}

// Same build as the quotas, but with the rule above the title. Two certificates make six lines:
// rule, title and a number and version line for each.
bool CImpComp::CargarCTC(const QString &pIddt, const QString &pNart)
{
    return trapped(QStringLiteral("CImpComp.CargarCtc"), [&] {
        Recordset rs;
        if (!CImpCompDb::LeeCertificados(db(), pIddt, pNart, rs))
            return false;
        int contador = 0;
        const auto linea = [&](const QString &stem, const QString &texto) {
            ++contador;
            agrega(Ctc, stem + QString::number(contador), texto, QString::number(contador));
        };
        linea(QStringLiteral("CTC"), separador());
        linea(QStringLiteral("CTCTitulo"), TituloCTC(pNart));
        for (; !rs.eof(); rs.moveNext()) {
            linea(QStringLiteral("CTC"),
                  QStringLiteral("CTC:  ") + texto(rs.value(QStringLiteral("IETI"))));
            // The version is cut at 80 characters with its label, while the certificate number
            // above is written whole.
            linea(QStringLiteral("CTC"),
                  (QStringLiteral("Version:  ") + texto(rs.value(QStringLiteral("NETIVER"))))
                      .left(LargoLinea));
        }
        return true;
    });
}
