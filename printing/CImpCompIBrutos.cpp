// The complementary sheets: the gross-income registration and its jurisdictions.
#include "CImpComp.h"

#include "CDataBase.h"
#include "CImpCompDb.h"
#include "CImpCompTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

using namespace CImpCompTexto;

// Prints one of two forms. With distribution rows it gives the registration and a line for each
// jurisdiction; without them it gives the registration alone, and with no CIB row either it adds
// no line at all, not even the title.
void CImpComp::CargarIBrutos(const QString &pIddt)
{
    trapped(QStringLiteral("CImpComp.CargarIBrutos"), [&] {
        int contador = 0;
        // The counter advances first and leads the key, so the first line is filed as "1IBrutos".
        const auto linea = [&](const QString &texto) {
            ++contador;
            agrega(IBrutos, QString::number(contador) + QStringLiteral("IBrutos"), texto,
                   QString::number(contador));
        };
        const QString titulo = QStringLiteral("DECLARACION PARA LA PERCEPCION DE INGRESOS BRUTOS");
        const QString cierre = repite(u'-', 38) + QStringLiteral("FIN IMPRESION INGRESOS BRUTOS") +
                               repite(u'-', 41);
        const QString inscripto = QStringLiteral("Inscripto en Convenio Multilateral (S/N):  ");
        const QString numero = QStringLiteral("Nro. de Inscripcion:  ");
        Recordset rs;
        if (CImpCompDb::LeeDistribucionIBrutos(db(), pIddt, rs)) {
            // Returns the raw Value, not text, because the coefficient and the amount still have
            // to go through sinMiles and conMiles.
            const auto v = [&](const char *c) { return rs.value(QString::fromLatin1(c)); };
            linea(titulo);
            // The registration columns repeat on every joined row, so they are taken from the
            // first one before the loop moves on.
            linea(QStringLiteral("Condicion frente a los Ingresos Brutos (S/N/E):  ") +
                  texto(v("CCIBEXENTO")));
            linea(inscripto + texto(v("CCIBINSCON")));
            linea(numero + texto(v("CCIBNUMINS")));
            linea(QStringLiteral("COEFICIENTES DE DISTRIBUCION"));
            linea(QStringLiteral("Concepto") + QString(8, u' ') + QStringLiteral("Coeficiente") +
                  QString(8, u' ') + QStringLiteral("Importe") + QString(18, u' ') +
                  QStringLiteral("Jurisdicción"));
            linea(repite(u'-', 120));
            for (; !rs.eof(); rs.moveNext()) {
                // primeros cuts but does not pad, so a short value draws the following columns to
                // the left. A coefficient of 0.25 becomes "0,2500", exactly the six characters
                // kept. ultimos keeps the end of a jurisdiction name longer than 25 characters.
                QString jurisdiccion =
                    primeros(texto(v("CJRDTAX")), 3) + QString(19, u' ') +
                    primeros(sinMiles(v("QDIBCOEFIC"), 4), 6) + QString(13, u' ') +
                    primeros(conMiles(v("MLIT"), 2), 20) + QString(23, u' ') +
                    primeros(texto(v("CJRD")), 3) + QStringLiteral(" - ") +
                    ultimos(texto(v("LJRD")), 25);
                if (texto(v("CDIBVEN")) == Constantes::gSi)
                    jurisdiccion +=
                        QStringLiteral("- Inscripto en jurisdiciones adheridas y no adheridas");
                linea(jurisdiccion);
            }
            linea(cierre);
            return;
        }
        // The same Recordset serves the second query, so the empty result is closed first.
        rs.close();
        if (!CImpCompDb::LeeInscripcionIBrutos(db(), pIddt, rs))
            return;
        const QString exento = texto(rs.value(QStringLiteral("CCIBEXENTO")));
        linea(titulo);
        linea(QStringLiteral("Condicion frente a los Ingresos Brutos (S/N/E): ") + exento);
        // In this form the agreement and registration number are printed only for condition "E";
        // any other condition gets just its own line.
        if (exento == QStringLiteral("E")) {
            linea(inscripto + texto(rs.value(QStringLiteral("CCIBINSCON"))));
            linea(numero + texto(rs.value(QStringLiteral("CCIBNUMINS"))));
        }
        linea(cierre);
    });
}
