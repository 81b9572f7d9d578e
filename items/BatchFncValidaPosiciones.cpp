// The checks of the item's positions: the tariff position with its data from the central
// system, the Naladisa/GATT position and the NCM position.
#include "BatchFncValida.h"

#include "BCompartido.h"
#include "BCompartido.h"
#include "BMainLookups.h"
#include "BatchFncDb.h"
#include "BatchFncProtocolo.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "ItemDb.h"
#include "LecturasDeCorrida.h"
#include "ZelSrvConsultas.h"

#include <QCoreApplication>
#include <QHash>

using BatchFncProtocolo::base;
using BatchFncProtocolo::rechaza;

namespace BatchFnc {
namespace {

// What the central system answered for a position while one run lasts: a run over every
// item of a declaration asks for the same few positions. Only answers are kept, never a
// failure, which is asked again.
struct RespuestasDeCorrida
{
    quint64 corrida = 0;
    QHash<QString, QList<ZelSrv::ParClaveValor>> datos;     // by position and date
    QHash<QString, QString> descripciones;                  // by position and date
};

RespuestasDeCorrida *respuestasDeCorrida()
{
    const quint64 corrida = LecturasDeCorrida::corrida(base());
    if (corrida == 0)
        return nullptr;
    thread_local RespuestasDeCorrida r;
    if (r.corrida != corrida) {
        r.datos.clear();
        r.descripciones.clear();
        r.corrida = corrida;
    }
    return &r;
}

QString clave(const QString &pPosicion, const QString &pFecha)
{
    return pPosicion + QChar(0x1f) + pFecha;
}

} // namespace

bool ValidaIespnce(QString &pPosicion, QString &pFecha, QString &pUnidadEst, QString &pSufijos,
                   QString &pUnidadEsp, QString &pMyM, QString &pDescripcion, QString &pErrText,
                   QString &pTitulo)
{
    // A blank error text asks for boxes like the empty one; the client would take the blanks
    // for a failure of its own and send nothing.
    if (BatchFncProtocolo::esInteractivo(pErrText))
        pErrText.clear();

    if (pPosicion.size() == 12)
        pPosicion = pPosicion.mid(0, 4) + u'.' + pPosicion.mid(4, 2) + u'.' + pPosicion.mid(6, 2) +
                    u'.' + pPosicion.mid(8, 4);
    const bool courier = BatchFncDb::EsCourier(Constantes::gIstaActual);
    if (!BCompartido::ValidaFormatoPosicion(pPosicion))
        return rechaza(2043, pErrText);
    if (!BCompartido::VerifLetraPosicion(pPosicion))
        return rechaza(2041, pErrText);

    const QString sinLetra = pPosicion.left(pPosicion.size() - 1);
    pFecha = BMain::QuitaBarrasFecha(base().OperDate());
    QCoreApplication::processEvents();
    // A text that stops the call before it goes out stops it here too.
    RespuestasDeCorrida *corrida =
        pErrText.isEmpty() || pErrText == u"0" ? respuestasDeCorrida() : nullptr;
    QList<ZelSrv::ParClaveValor> datos;
    const QString consulta = clave(sinLetra, pFecha);
    if (corrida && corrida->datos.contains(consulta)) {
        datos = corrida->datos.value(consulta);
    } else {
        if (!ZelSrv::ConsultaKTax(sinLetra, pFecha, datos, pErrText, pTitulo))
            return false;
        if (corrida)
            corrida->datos.insert(consulta, datos);
    }
    pUnidadEst = BMain::BuscaValorClave(datos, QStringLiteral("UMM"));
    pSufijos = BMain::BuscaValorClave(datos, QStringLiteral("SUFV"));
    if (pSufijos == u"S" && courier)
        pSufijos = QStringLiteral("N");
    pUnidadEsp = BMain::BuscaValorClave(datos, QStringLiteral("UDE"));
    pMyM = BMain::BuscaValorClave(datos, QStringLiteral("MyM"));

    QCoreApplication::processEvents();
    pFecha = BCompartido::ConvierteFecha(base().OperDate());
    const bool muestra = BatchFncProtocolo::esInteractivo(pErrText);
    if (muestra)
        pErrText.clear();
    if (corrida) {
        const auto guardada = corrida->descripciones.constFind(clave(sinLetra, pFecha));
        if (guardada != corrida->descripciones.cend()) {
            pDescripcion = *guardada;
            return true;
        }
    }
    if (!ItemDb::ObtieneDescPosicion(sinLetra, pFecha, pDescripcion, pErrText, muestra))
        return false;
    if (corrida)
        corrida->descripciones.insert(clave(sinLetra, pFecha), pDescripcion);
    return true;
}

bool ValidaIespnalgat(const QString &pPosicion, QString &pTipo, QString &pErrText)
{
    switch (ItemDb::FormatoPosicion(pPosicion)) {
    case 1:
        pTipo = QStringLiteral("N");
        break;
    case 2:
        pTipo = QStringLiteral("G");
        break;
    default:
        return rechaza(2047, pErrText);
    }
    const QString fecha = BMain::QuitaBarrasFecha(base().OperDate());
    if (!BatchFncProtocolo::esInteractivo(pErrText))
        return ZelSrv::ValidaNalad(pPosicion, fecha, pTipo, pErrText);
    // Blanks ask for boxes as the empty text does; the caller's text stays as it was.
    QString sinTexto;
    return ZelSrv::ValidaNalad(pPosicion, fecha, pTipo, sinTexto);
}

bool ValidaPosicionNCM(const QString &pPosicion, QString &pErrText)
{
    auto caracter = [&](int posicion) {
        return posicion <= pPosicion.size() ? pPosicion.at(posicion - 1) : QChar();
    };
    auto esDigito = [&](int posicion) {
        const QChar c = caracter(posicion);
        return c >= u'0' && c <= u'9';
    };
    auto digitos = [&](int desde, int hasta) {
        for (int i = desde; i <= hasta; ++i) {
            if (!esDigito(i))
                return false;
        }
        return true;
    };

    int numero = 0;
    if (caracter(5) != u'.')
        numero = 9147;
    else if (!digitos(1, 4))
        numero = 9145;
    else if (caracter(8) != u'.')
        numero = 9148;
    else if (!digitos(6, 7) || !digitos(9, int(pPosicion.size())))
        numero = 9145;
    if (numero == 0)
        return true;
    // Here only the empty text shows the message: blanks get the number.
    if (pErrText.isEmpty())
        Catalogo::MuestraError(numero);
    else
        pErrText = QString::number(numero);
    return false;
}

} // namespace BatchFnc
