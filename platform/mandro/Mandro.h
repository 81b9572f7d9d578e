#pragma once

#include "Quelob.h"

#include <QString>

class MensajeSrv;

// Our stand-in of the customs service's manual-settlement control: a client of the central
// system's service named by its set-up ("mandro_shadow"). Unlike the tariff control it keeps a
// copy of every list it is given, because its callers reuse one list object for two inputs.
// The numbers are the control's member numbers, by which the program addresses them.
class Mandro
{
public:
    // 2: the server of the settlement service.
    void setServer(const QString &server) { m_server = server; }
    const QString &server() const { return m_server; }
    // The instance the control asks its server under: its own, not the server row's, which the
    // set-up does not hand over.
    static constexpr auto InstanciaPropia = u"PRUEBA";
    void setInstancia(const QString &instancia) { m_instancia = instancia; }
    const QString &instancia() const { return m_instancia; }
    // 1: the service it asks there.
    void setService(const QString &service) { m_service = service; }
    const QString &service() const { return m_service; }
    // 3: the debug trace switch; 4: the file of the trace.
    void setDebug(bool debug) { m_debug = debug; }
    bool debug() const { return m_debug; }
    void setDebugPath(const QString &path) { m_debugPath = path; }
    const QString &debugPath() const { return m_debugPath; }

    // Header and item inputs, complementary data (11), value suffixes (13), the concept lines
    // (15) and benefits (14) entered by hand.
    void setDatosCaratula(const QuelobListaRef &lista) { m_datosCaratula = copia(lista); }
    void setDatosItem(const QuelobListaRef &lista) { m_datosItem = copia(lista); }
    void setInfoCpl(const QuelobListaRef &lista) { m_infoCpl = copia(lista); }
    void setSufijos(const QuelobListaRef &lista) { m_sufijos = copia(lista); }
    void setConceptosEntrada(const QuelobConceptosRef &lista) { m_conceptosEntrada = copia(lista); }
    void setBeneficiosEntrada(const QuelobConceptosRef &lista)
    {
        m_beneficiosEntrada = copia(lista);
    }
    const QuelobListaRef &DatosCaratula() const { return m_datosCaratula; }
    const QuelobListaRef &DatosItem() const { return m_datosItem; }

    // 16: runs the settlement. True when the results can be read; False, with MensajeError,
    // when the service refused it, the exchange failed or the reply could not be read.
    bool Ejecuta(qint32 &hWnd);
    // The second half of Ejecuta: the results read from the service's reply. True when the
    // reply is "OK" and every row fits its list; False, with MensajeError and no result, when
    // not.
    bool LeeRespuesta(const MensajeSrv &reply);
    // 6: why the last Ejecuta failed; empty after a success.
    const QString &MensajeError() const { return m_mensajeError; }

    // 8: the concepts the settlement computed; once MoveNextTax has passed each of them, the
    // benefits it computed.
    const QuelobConceptosRef &Conceptos() const;
    void MoveNextTax() { ++m_cursor; }
    // Complementary data the settlement produced besides its concepts.
    const QuelobListaRef &Resultado() const { return m_resultado; }

    // Forgets every input and result; the set-up stays.
    void ClearAllData();

private:
    static QuelobListaRef copia(const QuelobListaRef &lista)
    {
        return lista ? lista->Copia() : nullptr;
    }
    static QuelobConceptosRef copia(const QuelobConceptosRef &lista)
    {
        return lista ? lista->Copia() : nullptr;
    }

    QString m_server;
    QString m_instancia = QString::fromUtf16(InstanciaPropia);
    QString m_service;
    bool m_debug = false;
    QString m_debugPath;
    QString m_mensajeError;

    QuelobListaRef m_datosCaratula;
    QuelobListaRef m_datosItem;
    QuelobListaRef m_infoCpl;
    QuelobListaRef m_sufijos;
    QuelobConceptosRef m_conceptosEntrada;
    QuelobConceptosRef m_beneficiosEntrada;

    QuelobConceptosRef m_conceptos = QuelobConceptos::nueva();
    QuelobConceptosRef m_beneficios = QuelobConceptos::nueva();
    QuelobListaRef m_resultado = QuelobLista::nueva();
    qint32 m_cursor = 0;
};
