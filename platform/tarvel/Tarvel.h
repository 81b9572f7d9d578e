#pragma once

#include "Quelob.h"

#include <QString>
#include <QStringList>

#include <functional>

class MensajeSrv;

// Our stand-in of the customs service's tariff calculation control: a client of the central
// system's calculation service "arasrv". The owner gives it inputs as lists, Ejecuta sends them
// in one request and fills the result lists from the reply. The numbers are the control's member
// numbers, by which the program addresses them.
//
// Input lists are held by reference: a list put into the control and changed afterwards is sent
// as it then stands, and DatosItem gives back the very list the control holds. Result lists
// keep their identity across runs; each run refills them.
class Tarvel
{
public:
    static constexpr auto Servicio = u"arasrv";

    // Asked for each complementary value that the calculation wants the host to accept:
    // result (starts True), code, value (the host may correct it).
    using ValidaValorCplHandler =
        std::function<void(bool &pResultado, const QString &pCodigo, QString &pValor)>;

    Tarvel();

    // 26: forgets every input, every result and the server settings (the instance goes back to
    // the control's own); the host's answer to ValidaValorCpl stays connected.
    void Limpia();

    // 1: the server of the tariff service.
    void setServer(const QString &server) { m_server = server; }
    const QString &server() const { return m_server; }
    // 3: its port.
    void setPort(const QString &port) { m_port = port; }
    const QString &port() const { return m_port; }
    // The instance the control asks its server under: its own, not the server row's, which the
    // set-up does not hand over. Limpia puts it back.
    static constexpr auto InstanciaPropia = u"PRUEBA";
    void setInstancia(const QString &instancia) { m_instancia = instancia; }
    const QString &instancia() const { return m_instancia; }
    // 5: calculate with the server's data (the set-up switches it on).
    void setOnline(bool online) { m_online = online; }
    bool online() const { return m_online; }
    // 6: calculation mode (the set-up gives 0).
    void setMode(qint16 mode) { m_mode = mode; }
    qint16 mode() const { return m_mode; }
    // 2: the debug trace switch; 4: the file or folder of the trace.
    void setDebug(bool debug) { m_debug = debug; }
    bool debug() const { return m_debug; }
    void setDebugPath(const QString &path) { m_debugPath = path; }
    const QString &debugPath() const { return m_debugPath; }

    // 7: why the last Ejecuta failed; empty after a success.
    const QString &MensajeError() const { return m_mensajeError; }

    // 8-17, 23-25: the results of the last run.
    const QuelobListaRef &InfoCpl() const { return m_infoCpl; }
    const QuelobListaRef &Sufijos() const { return m_sufijos; }
    const QuelobListaRef &Variables() const { return m_variables; }
    const QuelobListaRef &Marcas() const { return m_marcas; }
    const QuelobListaRef &Reglas() const { return m_reglas; }
    const QuelobListaRef &MsgDeclarante() const { return m_msgDeclarante; }
    const QuelobListaRef &Documentos() const { return m_documentos; }
    const QuelobListaRef &Textos() const { return m_textos; }
    const QuelobConceptosRef &Beneficios() const { return m_beneficios; }
    const QuelobConceptosRef &Conceptos() const { return m_conceptos; }
    const QuelobListaRef &Modelos() const { return m_modelos; }
    const QuelobListaRef &Cupos() const { return m_cupos; }
    const QuelobListaRef &Sito() const { return m_sito; }

    // 18: the item inputs; nothing until a list is put.
    const QuelobListaRef &DatosItem() const { return m_datosItem; }
    void setDatosItem(QuelobListaRef lista) { m_datosItem = std::move(lista); }
    // 19-22: the other inputs.
    void setInfoCplEntrada(QuelobListaRef lista) { m_infoCplEntrada = std::move(lista); }
    void setDatosCaratula(QuelobListaRef lista) { m_datosCaratula = std::move(lista); }
    void setSufijosEntrada(QuelobListaRef lista) { m_sufijosEntrada = std::move(lista); }
    void setMarcasEntrada(QuelobListaRef lista) { m_marcasEntrada = std::move(lista); }
    const QuelobListaRef &InfoCplEntrada() const { return m_infoCplEntrada; }
    const QuelobListaRef &DatosCaratula() const { return m_datosCaratula; }
    const QuelobListaRef &SufijosEntrada() const { return m_sufijosEntrada; }
    const QuelobListaRef &MarcasEntrada() const { return m_marcasEntrada; }

    // 28: one more code of the inputs (the advantages, "*" for none).
    void AgregaClave(const QString &clave) { m_claves.append(clave); }
    const QStringList &Claves() const { return m_claves; }

    // 27: runs the calculation on the inputs given since the last Limpia. True when the results
    // are ready; False, with MensajeError, when the service refused it, the exchange failed or
    // the reply could not be read. Failures never raise. The window handle is the owner's.
    bool Ejecuta(qint32 &hWnd);
    // The second half of Ejecuta: the results read from the service's reply. True when the
    // reply is "OK" and every row fits its list; False, with MensajeError and no result, when
    // not.
    bool LeeRespuesta(const MensajeSrv &reply);

    void setValidaValorCpl(ValidaValorCplHandler handler) { m_validaValorCpl = std::move(handler); }

private:
    void clearResults();

    QString m_server;
    QString m_port;
    QString m_instancia = QString::fromUtf16(InstanciaPropia);
    bool m_online = false;
    qint16 m_mode = 0;
    bool m_debug = false;
    QString m_debugPath;
    QString m_mensajeError;

    QuelobListaRef m_datosItem;
    QuelobListaRef m_infoCplEntrada;
    QuelobListaRef m_datosCaratula;
    QuelobListaRef m_sufijosEntrada;
    QuelobListaRef m_marcasEntrada;
    QStringList m_claves;

    QuelobListaRef m_infoCpl = QuelobLista::nueva();
    QuelobListaRef m_sufijos = QuelobLista::nueva();
    QuelobListaRef m_variables = QuelobLista::nueva();
    QuelobListaRef m_marcas = QuelobLista::nueva();
    QuelobListaRef m_reglas = QuelobLista::nueva();
    QuelobListaRef m_msgDeclarante = QuelobLista::nueva();
    QuelobListaRef m_documentos = QuelobLista::nueva();
    QuelobListaRef m_textos = QuelobLista::nueva();
    QuelobConceptosRef m_beneficios = QuelobConceptos::nueva();
    QuelobConceptosRef m_conceptos = QuelobConceptos::nueva();
    QuelobListaRef m_modelos = QuelobLista::nueva();
    QuelobListaRef m_cupos = QuelobLista::nueva();
    QuelobListaRef m_sito = QuelobLista::nueva();

    ValidaValorCplHandler m_validaValorCpl;
};
