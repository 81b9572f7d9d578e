// The complementary sheets: descriptions and labels of the items, and the third parties.
#include "CImpComp.h"

#include "BatchFncDesc.h"
#include "CDataBase.h"
#include "CImpCompDb.h"
#include "CImpCompTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

using namespace CImpCompTexto;

namespace {
// Characters of description per printed line; 250 characters make lines of 120, 120 and 10.
constexpr int LargoPieza = 120;
}

// Prints one block for an item without sub-items, or one for each sub-item that has a description
// or a label. The answer is true only when the sub-items were gone through; cargaHojas does not
// use it.
bool CImpComp::CargarDescripciones(const QString &pIddt, const QString &pNart)
{
    return trapped(QStringLiteral("CImpComp.CargarDescripciones"), [&] {
        Recordset art;
        if (!CImpCompDb::LeeItem(db(), pIddt, pNart, false, art))
            return false;
        const QString nartext = texto(art.value(QStringLiteral("NARTEXT")));
        // One counter serves all the blocks of the item, so the numbering runs on from one
        // sub-item to the next and no two lines share a key.
        int contador = 0;
        QString rotulo;
        QString valor;
        // An item not marked as having sub-items has its texts looked up under the sub-item number
        // 0000, and that number is printed too.
        if (texto(art.value(QStringLiteral("CARTSBITEM"))) != Constantes::gSi) {
            const QString isbt = QStringLiteral("0000");
            const QString desc =
                BatchFnc::RecuperoDescYRotulo(true, true, pIddt, pNart, isbt, rotulo, valor);
            if (!desc.isEmpty() || !rotulo.isEmpty())
                agregaBloqueDescripcion(pNart, nartext, isbt, desc, rotulo, valor, contador);
            return false;
        }
        Recordset sbt;
        if (!CImpCompDb::LeeSubitems(db(), pIddt, pNart, sbt))
            return false;
        // rotulo and valor are handed to the lookup again on each turn; a sub-item with neither
        // description nor label adds no lines.
        for (; !sbt.eof(); sbt.moveNext()) {
            const QString isbt = cuatroDigitos(sbt.value(QStringLiteral("ISBT")));
            const QString desc =
                BatchFnc::RecuperoDescYRotulo(true, true, pIddt, pNart, isbt, rotulo, valor);
            if (!desc.isEmpty() || !rotulo.isEmpty())
                agregaBloqueDescripcion(pNart, nartext, isbt, desc, rotulo, valor, contador);
        }
        return true;
    });
}

void CImpComp::agregaBloqueDescripcion(const QString &nart, const QString &nartext,
                                       const QString &isbt, const QString &desc,
                                       const QString &rotulo, const QString &valor,
                                       int &contador)
{
    // The key joins item, "Desc" and counter, as in "0001Desc3". The item has to be part of it
    // because the counter restarts with each item while DSN gathers the lines of them all.
    const auto linea = [&](const QString &texto) {
        ++contador;
        agrega(DSN, nart + QStringLiteral("Desc") + QString::number(contador), texto,
               QString::number(contador));
    };
    linea(repite(u'-', 98) + QStringLiteral("\r\n"));
    linea(QStringLiteral("Nro. ítem:  ") + nartext + QString(5, u' ') +
          QStringLiteral("Subitem Nro.:  ") + isbt);
    if (!desc.isEmpty()) {
        linea(QStringLiteral("Descripción:  "));
        for (qsizetype i = 0; i < desc.size(); i += LargoPieza)
            linea(desc.mid(i, LargoPieza));
    }
    // The value depends on the label: without a rotulo, valor is not printed.
    if (!rotulo.isEmpty()) {
        linea(QStringLiteral("Rotulo:  ") + rotulo);
        linea(QStringLiteral("Valor:  ") + valor);
    }
}

bool CImpComp::CargarTerceros(const QString &pIddt)
{
    return trapped(QStringLiteral("CImpComp.CargarTerceros"), [&] {
        Recordset rs;
        if (!CImpCompDb::LeeTerceros(db(), pIddt, rs))
            return false;
        // Here linea files a line under the current number and advances afterwards, unlike the
        // other sheets, which advance first. The counter therefore starts at 1 and must hold the
        // next free number when JuramentoTerceros is done.
        qint16 contador = 1;
        JuramentoTerceros(contador);
        const auto linea = [&](const QString &texto) {
            agrega(Terceros, QStringLiteral("Terceros") + QString::number(contador), texto,
                   QString::number(contador));
            ++contador;
        };
        for (; !rs.eof(); rs.moveNext()) {
            const auto v = [&](const char *c) { return texto(rs.value(QString::fromLatin1(c))); };
            linea(QStringLiteral("Documento:  ") + v("CTRCTIPDOC") + QStringLiteral("  ") +
                  v("CTRCNUMDOC"));
            linea(QStringLiteral("Nombre:  ") + v("LTRCNOMBRE"));
            linea(QStringLiteral("Domicilio:  ") + v("LTRCDOMIC"));
            linea(repite(u'-', 58));
        }
        linea(QStringLiteral("*********** FIN IMPRESION TERCEROS **************"));
        return true;
    });
}
