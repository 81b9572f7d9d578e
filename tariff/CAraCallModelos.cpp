// The models of an item: the walk over the models the control returned, one run of the
// control per model with the model's inputs, and the liquidation that merges each model run's
// concepts with those held before it.
#include "AraCallFnc.h"
#include "CAraCallControl.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "Globals.h"
#include "ModelosDb.h"
#include "Tarvel.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <limits>

namespace {

// The item input of the key: its entry, added empty when missing.
QuelobItem &entradaModelo(QuelobLista &pLista, const QString &pClave)
{
    QuelobItemRef item = pLista.Item(pClave);
    if (!item) {
        pLista.Agrega(pClave, QString(), QString());
        item = pLista.Item(pClave);
    }
    return *item;
}

} // namespace

namespace AraCallFnc {

qint16 NumeroModelo(const QString &pClave)
{
    bool ok = false;
    const qint64 n = pClave.trimmed().toLongLong(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return qint16(n);
}

} // namespace AraCallFnc

bool CAraCall::GetInfoAraMod()
{
    return trapped(QStringLiteral("CAraCall.GetInfoAraMod"), [&] {
        if (CallNumber == 1)
            gUltimoModelo->setClave(QStringLiteral("0"));
        const QuelobListaRef &modelos = CAraCallControl::control(AraObj).Modelos();
        if (!modelos)
            CAraCallControl::faltaObjeto();
        Modelos()->AgregaLista(*modelos);
        Modelos()->setOpcion12(true);
        return true;
    });
}

bool CAraCall::TratarModelos()
{
    return trapped(QStringLiteral("CAraCall.TratarModelos"), [&] {
        if (Modelos()->Cantidad() == 0)
            return true;
        Avance(QStringLiteral("Tratando Datos"), 42);
        qint16 n = AraCallFnc::NumeroModelo(gUltimoModelo->Clave());
        QuelobItemRef m = FindNextModel(n);
        while (m) {
            QuelobConceptosRef antes = Conceptos();
            n = AraCallFnc::NumeroModelo(m->Clave());
            if (!PresupuestarModelo(n))
                return false;
            Avance(QStringLiteral("Calculando Liquidaciones"), 52);
            if (!AplicarModelo(m, antes))
                return false;
            // A copy: the next item run puts the current model back to "0", which must not
            // touch an entry of a list.
            gUltimoModelo = std::make_shared<QuelobItem>(*m);
            n = AraCallFnc::NumeroModelo(gUltimoModelo->Clave());
            m = FindNextModel(n);
        }
        return true;
    });
}

QuelobItemRef CAraCall::FindNextModel(qint16 &pNroModelo)
{
    return trapped(QStringLiteral("CAraCall.FindNextModel"), [&] {
        // The smallest number above the current one, whatever the order of the list, so
        // that no model is skipped; of equal numbers the first.
        QuelobItemRef siguiente;
        qint16 menor = 0;
        for (const QuelobItemRef &modelo : *Modelos()) {
            const qint16 numero = AraCallFnc::NumeroModelo(modelo->Clave());
            if (numero > pNroModelo && (!siguiente || numero < menor)) {
                siguiente = modelo;
                menor = numero;
            }
        }
        return siguiente;
    });
}

bool CAraCall::PresupuestarModelo(qint16 pNroModelo)
{
    return trapped(QStringLiteral("CAraCall.PresupuestarModelo"), [&] {
        Avance(QStringLiteral("Llamando al Arancel"), 44);
        if (!ExecArancelMod(pNroModelo))
            return false;
        return GetAraMem();
    });
}

bool CAraCall::ExecArancelMod(qint16 pNroModelo)
{
    return trapped(QStringLiteral("CAraCall.ExecArancelMod"), [&] {
        if (!FillAraMemMod(pNroModelo))
            return false;
        Avance(QStringLiteral("Presupuestando..."), 50);
        CAraCallControl::ejecuta(CAraCallControl::control(AraObj), hWnd);
        ++CallNumber;
        return true;
    });
}

bool CAraCall::FillAraMemMod(qint16 pNroModelo)
{
    return trapped(QStringLiteral("CAraCall.FillAraMemMod"), [&] {
        Avance(QStringLiteral("Cargando Datos"), 46);
        LoadInfoModel(pNroModelo);
        Avance(QStringLiteral("Enviando Sufijos/Inf. Com."), 48);
        Tarvel &ara = CAraCallControl::control(AraObj);
        // The suffixes and complementary data the run before settled are this run's inputs.
        gSufAra = nullptr;
        gSufAra = AraCallFnc::CopyVars(ara.Sufijos());
        ara.setSufijosEntrada(gSufAra);
        gInfoCpl = nullptr;
        gInfoCpl = AraCallFnc::CopyVars(ara.InfoCpl());
        ara.setInfoCplEntrada(gInfoCpl);
        return true;
    });
}

bool CAraCall::LoadInfoModel(qint16 pNroModelo)
{
    return trapped(QStringLiteral("CAraCall.LoadInfoModel"), [&] {
        if (pNroModelo < 1 || pNroModelo > 5)
            return true;
        QuelobLista &entradas = AraCallFnc::ListaItem(CAraCallControl::control(AraObj));
        auto valor = [&](const QString &clave) {
            return UtilFnc::ConvierteDecimalPunto(entradas.Item(clave)->Valor());
        };
        const QString fob = QStringLiteral("MARTFOB");
        const QString seguro = QStringLiteral("MARTASS");
        const QString flete = QStringLiteral("MARTFLE");
        const Decimal estadistico = MontoFOBEstadistico.toDecimal();
        switch (pNroModelo) {
        case 1:
        case 4:
            entradaModelo(entradas, QStringLiteral("CARTACU")).setValor(QStringLiteral("*"));
            break;
        case 2:
            if (entradas.Item(fob)) {
                // Freight and insurance follow the FOB in proportion; without an FOB to take
                // the proportion from they stay as they are.
                const Decimal actual = valor(fob);
                entradas.Item(fob)->setValor(AraCallFnc::Numero(estadistico, 2));
                if (!actual.isZero()) {
                    const Decimal r = estadistico / actual;
                    if (entradas.Item(seguro))
                        entradas.Item(seguro)->setValor(AraCallFnc::Numero(r * valor(seguro), 4));
                    if (entradas.Item(flete))
                        entradas.Item(flete)->setValor(AraCallFnc::Numero(r * valor(flete), 4));
                }
            }
            break;
        case 3:
            if (entradas.Item(fob))
                entradas.Item(fob)->setValor(AraCallFnc::Numero(estadistico, 2));
            break;
        case 5:
            entradaModelo(entradas, QStringLiteral("CARTACU")).setValor(QStringLiteral("*"));
            entradaModelo(entradas, QStringLiteral("CARTPAYORI")).setValor(QStringLiteral("*"));
            break;
        default:
            break;
        }
        entradaModelo(entradas, QStringLiteral("SLLAMA")).setValor(QString::number(CallNumber + 1));
        entradaModelo(entradas, QStringLiteral("MODELO")).setValor(QString::number(pNroModelo));
        return true;
    });
}

bool CAraCall::AplicarModelo(const QuelobItemRef &pModelo, const QuelobConceptosRef &pConceptos)
{
    return trapped(QStringLiteral("CAraCall.AplicarModelo"), [&] {
        QuelobConceptosRef nueva = QuelobConceptos::nueva();
        QString fecha = Inicio::baseDeDatos().OperDate();
        if (!CalcLiqModelos(pConceptos, pModelo->Clave(), pModelo->Valor(), nueva, fecha))
            return false;
        gConceptos = nullptr;
        gConceptos = nueva;
        gConceptos->Ordena();
        gConceptos->setOpcion12(true);
        return true;
    });
}

namespace {

bool relacionSeCumple(const QString &pLetra, const Decimal &b, const Decimal &m)
{
    if (pLetra == u"A")
        return b > m;
    if (pLetra == u"B")
        return b < m;
    if (pLetra == u"C")
        return b == m;
    if (pLetra == u"D")
        return b >= m;
    if (pLetra == u"E")
        return b <= m;
    return false;
}

// The derived type of a row: raises, as a conversion does, when the row has none.
QString tipoDerivado(const ModelosDb::RelacionModelo &pFila)
{
    if (pFila.difNula)
        throw ZelError(94, QStringLiteral("Uso no válido de Null"), QStringLiteral("Zel"));
    return pFila.dif;
}

} // namespace

bool CAraCall::CalcLiqModelos(const QuelobConceptosRef &pConceptosAnt, const QString &pCodModelo,
                              const QString &pMotivo, const QuelobConceptosRef &pResultado,
                              QString &pFecha)
{
    return trapped(QStringLiteral("CAraCall.CalcLiqModelos"), [&] {
        CDataBase &db = Inicio::baseDeDatos();
        QString G, X, P;
        db.PtrNat(QStringLiteral("TIPTAX"), 1, G);
        db.PtrNat(QStringLiteral("TIPTAX"), 4, X);
        db.PtrNat(QStringLiteral("TIPTAX"), 0, P);
        const QVector<ModelosDb::RelacionModelo> relaciones =
            ModelosDb::LeeRelaciones(pCodModelo, pFecha);
        using Fila = ModelosDb::RelacionModelo;
        auto filtra = [&](const std::function<bool(const Fila &)> &cumple) {
            QVector<Fila> out;
            for (const Fila &fila : relaciones) {
                if (cumple(fila))
                    out.append(fila);
            }
            return out;
        };
        auto contraparte = [](const QuelobConceptos &lista, const QuelobConcepto &c) {
            QuelobConceptoRef encontrado;
            try {
                lista.Busca(c.Codigo(), c.Tipo(), c.MotivoGarantia())->ItemPorIndice(0, encontrado);
            } catch (...) {
                return QuelobConceptoRef();
            }
            return encontrado;
        };
        QuelobConceptos &resultado = *pResultado;
        const QuelobConceptos &antes = *pConceptosAnt;
        const QuelobConceptos &modelo = *Conceptos();

        // Concepts that the model run no longer has.
        for (const QuelobConceptoRef &k : antes) {
            if (contraparte(modelo, *k))
                continue;
            const QVector<Fila> filas = filtra([](const Fila &f) {
                return f.toc1 != u"-" && f.toc2 == u"-";
            });
            if (filas.isEmpty()) {
                resultado.AgregaItem(k);
                continue;
            }
            const QString t = tipoDerivado(filas.first());
            resultado.Agrega(k->Codigo(), k->Monto(), k->Base(), t, k->Coeficiente(),
                             t == G ? k->MotivoGarantia() : QString(), k->MontoBoc());
        }

        // Concepts of the model run.
        for (const QuelobConceptoRef &m : modelo) {
            const QuelobConceptoRef b = contraparte(antes, *m);
            if (!b) {
                const QVector<Fila> filas = filtra([&](const Fila &f) {
                    return f.toc1 == u"-" && f.toc2 == m->Tipo();
                });
                if (filas.isEmpty()) {
                    resultado.Agrega(m->Codigo(), m->Monto(), m->Base(), G, m->Coeficiente(),
                                     pMotivo, m->MontoBoc());
                } else {
                    const QString t = tipoDerivado(filas.first());
                    resultado.Agrega(m->Codigo(), m->Monto(), m->Base(), t, m->Coeficiente(),
                                     t == G ? pMotivo : QString(), m->MontoBoc());
                }
                continue;
            }
            QVector<Fila> filas = filtra([](const Fila &f) { return f.toc2 == u"+"; });
            if (filas.isEmpty())
                filas = filtra([](const Fila &f) { return f.toc1 == u"+"; });
            if (filas.isEmpty())
                filas = filtra([&](const Fila &f) {
                    return f.toc1 == b->Tipo() && f.toc2 == m->Tipo();
                });
            QString r;
            for (const Fila &fila : filas) {
                if (fila.hal == Constantes::gSi) {
                    // The model asks for a liquidation by hand: what was derived so far stays.
                    LiqM = Constantes::gSi;
                    LMan.clear();
                    MarcaDesp().Marcas()->Agrega(fila.marca, QStringLiteral("0"),
                                                 QStringLiteral("0"));
                    return true;
                }
                bool ok = false;
                const int ordinal = fila.rel.trimmed().toInt(&ok);
                if (!ok || ordinal < std::numeric_limits<qint16>::min() ||
                    ordinal > std::numeric_limits<qint16>::max())
                    throw ZelError(13, QStringLiteral("No coinciden los tipos"),
                                   QStringLiteral("Zel"));
                QString letra;
                db.PtrNat(QStringLiteral("TYPREL"), qint16(ordinal), letra);
                if (relacionSeCumple(letra, b->Monto(), m->Monto())) {
                    r = tipoDerivado(fila);
                    break;
                }
            }
            const Decimal diferencia = m->Monto() - b->Monto();
            if (!r.isEmpty()) {
                resultado.AgregaItem(b);
                if (diferencia > Decimal(0)) {
                    QString motivo;
                    if (m->Tipo() == G)
                        motivo = b->MotivoGarantia() == m->MotivoGarantia() ? m->MotivoGarantia()
                                                                            : pMotivo;
                    else
                        motivo = r == G ? pMotivo : QString();
                    resultado.Agrega(m->Codigo(), diferencia, m->Base(), r, m->Coeficiente(),
                                     motivo, m->MontoBoc());
                }
            } else if (m->Tipo() == X) {
                // an excluded concept without a relation leaves nothing
            } else if (diferencia > Decimal(0)) {
                resultado.AgregaItem(b);
                resultado.Agrega(m->Codigo(), diferencia, m->Base(), G, m->Coeficiente(),
                                 pMotivo, m->MontoBoc());
            } else if (b->Tipo() == P) {
                resultado.AgregaItem(b);
            }
        }
        resultado.Ordena();
        resultado.setOpcion12(true);
        return true;
    });
}
