// The declarant's query of his type-and-classification certificates, and the data of a
// declaration to be transferred to the centralizer.
#include "CtcFnc.h"

#include "CtcFncInforma.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "StringTable.h"

namespace CtcFnc {

// Assigning new Recordset objects drops the fields and rows of an earlier query, so both sets come
// back empty and open. SrvSdConCtc fills them by field index, not by name, so the order of the
// fields here must follow the order of the reply cells.
void CreaRsConCtc(Recordset &pRsCtc, Recordset &pRsIns)
{
    pRsCtc = Recordset();
    const QList<std::pair<const char *, int>> certificado = {
        {"C1", 14}, {"C2", 0},  {"C3", 14},  {"C4", 5},   {"C5", 14},
        {"C6", 65}, {"C7", 14}, {"C8", 14},  {"C9", 50},  {"C10", 50},
        {"C11", 14}, {"C12", 14}, {"C13", 10}, {"C14", 30}, {"C15", 30}};
    // A width of 0 marks the whole-number field, so C2 is created as Integer and the rest as text
    // of the given width.
    for (const auto &[nombre, ancho] : certificado)
        pRsCtc.appendField(QString::fromLatin1(nombre),
                           ancho == 0 ? int(AdType::Integer) : int(AdType::VarChar), ancho);
    pRsCtc.open();

    pRsIns = Recordset();
    for (const char *nombre : {"CTC", "VERSION", "C1", "C2", "C3", "C4", "C5", "C6"})
        pRsIns.appendField(QString::fromLatin1(nombre), AdType::VarChar, 14);
    pRsIns.open();
}

// Adds to both sets without emptying them, so the caller prepares them with CreaRsConCtc first.
// PideServicio runs pon before the call and lee only when the reply is not a refusal.
bool SrvSdConCtc(const QString &pIctc, const QString &pEstado, const QString &pCuit,
                 Recordset &pRsCtc, Recordset &pRsIns, QString &pMsg)
{
    const auto pon = [&](MensajeSrv &msg) {
        msg.PoneCelda(0, 0, pIctc);
        msg.PoneCelda(0, 1, pCuit);
        msg.PoneCelda(0, 2, pEstado);
        msg.PoneCelda(0, 3, Inicio::gCuit);
    };
    const auto lee = [&](MensajeSrv &msg) {
        for (int fila = 1; fila < msg.Filas(); ++fila) {
            if (msg.Celda(fila, 0) == u"CTC") {
                // Converted before addNew, so a version that does not read raises its error before
                // a record is begun.
                const qint32 version = EnteroCelda(msg.Celda(fila, 2));
                pRsCtc.addNew();
                // Cell 0 holds the row type, so cell n goes to field n - 1: a version "3" in cell
                // 2 becomes the number 3 in field 1, which is C2.
                for (int celda = 1; celda <= 15; ++celda)
                    pRsCtc.setValue(celda - 1, celda == 2 ? Value(version)
                                                          : Value(msg.Celda(fila, celda)));
                pRsCtc.updateBatch();
            } else {
                pRsIns.addNew();
                // The same shift by one: cells 1 and 2 land in CTC and VERSION, cell 3 in C1 and
                // cell 8 in C6, all as text.
                for (int celda = 1; celda <= 8; ++celda)
                    pRsIns.setValue(celda - 1, Value(msg.Celda(fila, celda)));
                pRsIns.updateBatch();
            }
        }
    };
    return PideServicio(QStringLiteral("sd_conctc"), pon, StringTable::text(1094), pMsg, lee);
}

// SrvSdGtrfDdt writes these fields by index, so their order is that of the reply cells.
void CreaRsTrfDdt(Recordset &pRs)
{
    pRs = Recordset();
    pRs.appendField(QStringLiteral("C1"), AdType::VarChar, 14);
    pRs.appendField(QStringLiteral("C2"), AdType::Integer);
    pRs.appendField(QStringLiteral("C3"), AdType::VarChar, 14);
    pRs.appendField(QStringLiteral("C4"), AdType::VarChar, 5);
    pRs.appendField(QStringLiteral("C5"), AdType::VarChar, 14);
    pRs.appendField(QStringLiteral("C6"), AdType::VarChar, 14);
    pRs.open();
}

bool SrvSdGtrfDdt(const QString &pIddtext, Recordset &pRs, QString &pMsg)
{
    const auto pon = [&](MensajeSrv &msg) {
        msg.PoneCelda(0, 0, pIddtext);
        msg.PoneCelda(0, 1, Inicio::gCuit);
    };
    // Row 1 is the declaration itself; the records are its items.
    const auto lee = [&](MensajeSrv &msg) {
        // A reply with rows 0 to 4 therefore gives three records, from rows 2, 3 and 4.
        for (int fila = 2; fila < msg.Filas(); ++fila) {
            const qint32 item = EnteroCelda(msg.Celda(fila, 1));
            pRs.addNew();
            pRs.setValue(0, Value(msg.Celda(fila, 0)));
            pRs.setValue(1, Value(item));
            for (int celda = 2; celda <= 5; ++celda)
                pRs.setValue(celda, Value(msg.Celda(fila, celda)));
            pRs.updateBatch();
        }
    };
    // A named local, so the pointer stays busy until PideServicio has returned, including the time
    // a failure box is open.
    const Reloj reloj;
    return PideServicio(QStringLiteral("sd_gtrfddt"), pon, StringTable::text(1094), pMsg, lee);
}

} // namespace CtcFnc
