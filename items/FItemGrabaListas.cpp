// The item form's cancellations, certificate inputs and locally bought inputs into DCN, CID
// and AFI.
#include "FItemGraba.h"

#include "CAraCall.h"
#include "CCtc.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Dialogs.h"
#include "DrawBackGraba.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FItem.h"
#include "Globals.h"
#include "ItemWritersDb.h"
#include "ZelError.h"

#include <QDate>
#include <QRegularExpression>
#include <QTreeWidget>

#include <type_traits>

namespace BatchFnc {

namespace {

using ItemWritersDb::Fila;

// A quantity of the list as its column's format leaves it: 0 when empty or not a number.
Value cantidadLista(const QString &texto, int decimales)
{
    return Catalogo::ConvierteDecimal(texto).rounded(decimales);
}

// The number an order text starts with ("12b" is 12), 0 when it starts with none.
QString numeroInicial(const QString &texto)
{
    static const QRegularExpression inicio(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = inicio.match(texto);
    return m.hasMatch() ? QString::number(m.captured(1).toLongLong()) : QStringLiteral("0");
}

// A list text that must be a 16-bit integer; anything else is a conversion error.
qint16 enteroLista(const QString &texto)
{
    bool ok = false;
    const qint16 n = texto.trimmed().toShort(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("BatchFnc"));
    return n;
}

// Runs one list store; a failure raised is shown under the form's caption and answered False.
template <typename Escribe>
bool guardaLista(Escribe &&escribe)
{
    FItem &form = FItem::Default();
    try {
        if constexpr (std::is_void_v<decltype(escribe(form, *form.gAraCall))>) {
            escribe(form, *form.gAraCall);
            return true;
        } else {
            return escribe(form, *form.gAraCall);
        }
    } catch (const std::exception &e) {
        Dialogs::message(ErrorTexto::descripcion(e), form.windowTitle(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, &form);
        return false;
    }
}

} // namespace

bool GuardaCancelaciones()
{
    return guardaLista([](FItem &form, CAraCall &ara) {
        CDataBase &db = Inicio::baseDeDatos();
        const QString estado = db.PtrCNat(QStringLiteral("TIPECA"), 1);
        const Value fecha = QDate::fromString(db.OperDate(), QStringLiteral("dd/MM/yyyy"));
        Transaction tx(db);
        for (int i = 0; i < form.lstCancel->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = form.lstCancel->topLevelItem(i);
            Fila fila{{QStringLiteral("IDCN"), ara.Iddt},
                      {QStringLiteral("NDCNART"), ara.Nart},
                      {QStringLiteral("IDCNAPU"), f->text(0)},
                      {QStringLiteral("NDCNARTAPU"), f->text(1)},
                      {QStringLiteral("NDCNSBTAPU"), f->text(2)},
                      {QStringLiteral("IDCNESPNCE"), f->text(3)},
                      {QStringLiteral("QDCNAPU"), cantidadLista(f->text(4), 6)},
                      {QStringLiteral("CDCNETA"), estado},
                      {QStringLiteral("DDCNETA"), fecha},
                      {QStringLiteral("CDCNEXPAPU"), f->text(5)},
                      {QStringLiteral("NDCNORDEN"), numeroInicial(f->text(6))},
                      {QStringLiteral("CDCNRESOL"), f->text(7)},
                      {QStringLiteral("CDCNNCM"), f->text(8)}};
            if (f->text(10) == Constantes::gSi) {
                // Drawback line: its reply quantities, its DBK and TDB rows before the DCN
                // row; never the certificate columns.
                fila.append({QStringLiteral("QETI"), cantidadLista(f->text(18), 2)});
                fila.append({QStringLiteral("QIIM"), cantidadLista(f->text(19), 2)});
                const qint16 nartApu = enteroLista(f->text(1));
                const qint16 isbtApu = enteroLista(f->text(2));
                const Decimal monto1 = Catalogo::ConvierteDecimal(f->text(13));
                const Decimal monto2 = Catalogo::ConvierteDecimal(f->text(15));
                QString errText;
                // A refused drawback write undoes the list without a message of its own.
                if (!DrawBack::GrabaDBK(ara.Iddt, ara.Nart, f->text(0), nartApu, isbtApu,
                                        f->text(3), f->text(12), monto1, f->text(14), monto2,
                                        errText) ||
                    !DrawBack::GrabaTDB(ara.Iddt, ara.Nart, f->text(0), f->text(11), nartApu,
                                        isbtApu, f->text(3),
                                        Catalogo::ConvierteDecimal(f->text(4)), monto1, monto2,
                                        form.AcCartuntdcl->text(),
                                        form.AcQartuntdcl->value().toDecimal(),
                                        form.AcIespnce->text(), false))
                    return false;
            } else if (!f->text(20).isEmpty()) {
                const CCtc &ctc = ara.CTC();
                fila.append({QStringLiteral("IDCNCTC"), ctc.ICTC});
                fila.append({QStringLiteral("NDCNVER"), QString::number(ctc.Version)});
            }
            ItemWritersDb::AgregaFilas(QStringLiteral("DCN"), {fila});
        }
        tx.commit();
        return true;
    });
}

bool GuardaCertificadosInsumos()
{
    return guardaLista([](FItem &form, CAraCall &ara) {
        QList<Fila> filas;
        auto agrega = [&](const QString &ieti, qint32 orden, qint32 version) {
            filas.append({{QStringLiteral("IDDT"), ara.Iddt},
                          {QStringLiteral("NART"), ara.Nart},
                          {QStringLiteral("IETI"), ieti},
                          {QStringLiteral("NIIMORDEN"), orden},
                          {QStringLiteral("NETIVER"), version},
                          {QStringLiteral("NCIDSRES"), 0}});
        };
        const CCtc &ctc = ara.CTC();
        // The reload brings the own certificate's lines back into the list; they are written
        // once, from the certificate, so a second store does not double them.
        const QString propio = form.AcCtc->value().toText();
        for (int i = 0; i < form.lVCtc->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = form.lVCtc->topLevelItem(i);
            const qint16 orden = enteroLista(f->text(1));
            const qint16 version = enteroLista(f->text(2));
            if (ctc.Insumos().Count() > 0 && f->text(0) == propio)
                continue;
            agrega(f->text(0), orden, version);
        }
        for (const std::shared_ptr<CInsumo> &insumo : ctc.Insumos())
            agrega(propio, insumo->Orden, ctc.Version);
        ItemWritersDb::AgregaFilas(QStringLiteral("CID"), filas);
    });
}

bool GuardaInsumosPlaza()
{
    return guardaLista([](FItem &form, CAraCall &ara) {
        CDataBase &db = Inicio::baseDeDatos();
        Transaction tx(db);
        FItemGrabaDb::BorraInsumosPlaza(ara.Iddt, ara.Nart);
        QList<Fila> filas;
        for (int i = 0; i < form.lVInsPlz->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = form.lVInsPlz->topLevelItem(i);
            filas.append({{QStringLiteral("IDDT"), ara.Iddt},
                          {QStringLiteral("NART"), ara.Nart},
                          {QStringLiteral("IAFIDOC"), f->text(0)},
                          {QStringLiteral("CAFICVEN"), f->text(1)},
                          {QStringLiteral("CAFIPARA"), f->text(2)},
                          {QStringLiteral("QAFICANC"), cantidadLista(f->text(3), 2)}});
        }
        ItemWritersDb::AgregaFilas(QStringLiteral("AFI"), filas);
        tx.commit();
    });
}

} // namespace BatchFnc
