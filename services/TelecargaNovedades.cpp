// The tariff and suffix news of the download.
#include "Telecarga.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "StringTable.h"
#include "TelecargaDb.h"
#include "TelecargaPanel.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QCoreApplication>

#include <memory>

namespace Telecarga {
namespace {

const QString TituloNovedades = QStringLiteral("Servicio Novedades");


// Lets the window repaint; the user's commands wait until the download is over.
void dejaCorrerMensajes()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void falla(const QString &texto, const QString &titulo)
{
    Dialogs::message(texto, titulo, Dialogs::Icon::Critical);
}

// Appends the news of the reply to their table and records the new last sequence number,
// cell 4 of the last row, all in one transaction. Raises, with nothing stored, when a row
// does not fit the table or a statement fails.
void GrabaNovedades(CDataBase &db, const QString &numero, const QString &tabla,
                    const QString &columna, const MensajeSrv &reply, Panel &panel, int entrada)
{
    const QString novedades =
        tabla.toUpper() == u"SECPOS" ? QStringLiteral("NOVPOS") : QStringLiteral("NOVSUF");
    marca(panel, entrada, QString::fromUtf16(EstadoActualizando));
    marca(panel, entrada + 1, QString::fromUtf16(EstadoActualizando));

    const QList<FieldInfo> columnas = TelecargaDb::ColumnasLocales(db, novedades);
    QStringList nombres;
    for (const FieldInfo &c : columnas)
        nombres.append(c.name);
    TelecargaDb::Insercion insercion(db, novedades, nombres);
    Transaction transaction(db);
    for (int r = 1; r < reply.Filas(); ++r) {
        dejaCorrerMensajes();
        const QString fila = QStringLiteral("Novedad %1 de %2: ").arg(r).arg(novedades);
        const int celdas = reply.Columnas(r);
        if (celdas != columnas.size())
            throw ZelError(ZelError::DomainNumber,
                           fila + QStringLiteral("trae %1 valores para %2 columnas.")
                                      .arg(celdas)
                                      .arg(columnas.size()));
        QList<Value> valores;
        try {
            for (int j = 0; j < celdas; ++j)
                valores.append(TelecargaDb::ValorDeCampo(reply.Celda(r, j), columnas[j].type,
                                                         columnas[j].name));
            insercion.inserta(valores);
        } catch (const ZelError &e) {
            throw ZelError(e.number(), fila + e.description(), e.source());
        }
    }
    insercion.termina();
    const QList<FieldInfo> secuencia = TelecargaDb::ColumnasLocales(db, tabla);
    int tipo = AdType::VarChar;
    for (const FieldInfo &c : secuencia) {
        if (c.name.compare(columna, Qt::CaseInsensitive) == 0)
            tipo = c.type;
    }
    const Value nuevo = TelecargaDb::ValorDeCampo(reply.Celda(reply.Filas() - 1, 4), tipo, columna);
    TelecargaDb::GrabaSecuencia(db, tabla, columna, nuevo, numero == u"-1");
    transaction.commit();

    marca(panel, entrada, QString::fromUtf16(EstadoOk));
    marca(panel, entrada + 1, QString::fromUtf16(EstadoOk));
}

// One kind of news: its sequence table and column, "P" or "S". True when the request was
// answered with a status other than "!OK" and what it brought was stored.
bool DescargaNovedad(const QString &tabla, const QString &columna, const QString &tipo,
                     Panel &panel)
{
    // The four entries of the news close the list: SECPOS, NOVPOS, SECSUF, NOVSUF.
    const int n = panel.cantidad();
    const int entrada = tabla.toUpper() == u"SECPOS" ? n - 4 : n - 2;
    panel.selecciona(entrada);
    marca(panel, entrada, QString::fromUtf16(EstadoTelecargando));

    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("Telecarga"));
    QString numero;
    try {
        numero = TelecargaDb::LeeSecuencia(db, tabla, columna);
    } catch (const std::exception &failure) {
        falla(StringTable::text(4) + descripcionDe(failure), TituloNovedades);
        return false;
    }
    dejaCorrerMensajes();

    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, numero);
    msg->PoneCelda(0, 1, tipo);
    if (msg->Texto().isEmpty()) {
        falla(msg->MsgError(), QStringLiteral("ERROR"));
        return false;
    }
    QString err;
    if (!ZelSrv::LlamaServicio(QStringLiteral("sd_novara"), msg, err) ||
        msg->Celda(0, 0) == u"!OK") {
        falla(Catalogo::ObtieneMensaje(16), TituloNovedades);
        return false;
    }
    if (msg->Celda(0, 0) == u"OK" && msg->Filas() > 1) {
        try {
            GrabaNovedades(db, numero, tabla, columna, *msg, panel, entrada);
        } catch (const std::exception &failure) {
            falla(StringTable::text(4) + descripcionDe(failure), TituloNovedades);
            return false;
        }
    }
    marca(panel, entrada, QString::fromUtf16(EstadoOk));
    marca(panel, entrada + 1, QString::fromUtf16(EstadoOk));
    return true;
}

} // namespace

bool DescargaNovedades(Panel &panel)
{
    try {
        if (DescargaNovedad(QStringLiteral("SECPOS"), QStringLiteral("NSECPOS"),
                            QStringLiteral("P"), panel))
            DescargaNovedad(QStringLiteral("SECSUF"), QStringLiteral("NSECSUF"),
                            QStringLiteral("S"), panel);
    } catch (const std::exception &failure) {
        // The news never end the sign-in.
        falla(StringTable::text(4) + descripcionDe(failure), TituloNovedades);
    }
    return true;
}

} // namespace Telecarga
