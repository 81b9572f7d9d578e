#pragma once

#include "GridJson.h"

#include <QString>

class ZelError;

// The request/reply grid of a service: text cells by (row, column), both from 0. The caller
// fills the request, Ejecuta sends it to <host>/<instance>/<service> and replaces it with the
// reply, whose row 0 is the status row. One object per exchange.
class MensajeSrv
{
public:
    // Settings (under the application name) read by every exchange.
    static constexpr auto TimeoutSetting = u"VelnaTimeout"; // seconds; 120 when unset
    static constexpr auto CaFileSetting = u"VelnaCA";       // further trusted certificates, PEM
    static constexpr int DefaultTimeoutSeconds = 120;
    // The time-out of an exchange, from the setting: the default when it is no sensible number.
    static int timeoutMs();

    void setHost(const QString &host) { m_host = host; }
    const QString &Host() const { return m_host; }
    void setServicio(const QString &servicio) { m_servicio = servicio; }
    const QString &Servicio() const { return m_servicio; }
    void setInstancia(const QString &instancia) { m_instancia = instancia; }
    const QString &Instancia() const { return m_instancia; }
    // Kept for the builders that set it; it does not change the exchange.
    void setParametro(qint16 parametro) { m_parametro = parametro; }
    qint16 Parametro() const { return m_parametro; }

    // Rows of the grid, the status row included.
    qint16 Filas() const { return qint16(m_rows.size()); }
    // Cells of one row; 0 for a row the grid does not have.
    qint16 Columnas(int row) const;
    // One cell; the empty text for a cell the grid does not have.
    QString Celda(int row, int column) const;
    // Sets one cell, making its row and column exist. Raises for a negative position or one
    // beyond the grid's limits.
    void PoneCelda(int row, int column, const QString &text);
    void Limpia();

    // The grid as one text (the wire form); empty when it cannot be sent, and then MsgError
    // says why.
    QString Texto() const;
    // Loads a reply given as one text. A text that is no reply raises and leaves the grid as
    // it was.
    void setTexto(const QString &text);
    const QString &MsgError() const { return m_msgError; }

    // Sends the grid and replaces it with the reply. Any failure of the exchange raises, and the
    // grid keeps the request.
    void Ejecuta();

    // For a request that changes something at the central system: what the user must check
    // before asking again. Any failure after the request went out (no reply in time, the
    // connection dropped, the wait stopped, an HTTP error status, a reply cut or unreadable)
    // then says that the outcome is unknown (the central system may have done it) instead of
    // reading as a plain failure; a refused connection stays one.
    void setUnknownOutcomeAdvice(const QString &advice) { m_unknownOutcomeAdvice = advice; }

    // For a reply that came whole and accepted, yet without the number or data the request was
    // for: the central system may have done it. The watches in scope see it as a lost reply,
    // and the box's text is `missing` followed by what a lost reply says.
    QString unknownOutcomeText(const QString &missing) const;

    const ZelSock::Grid &grid() const { return m_rows; }

    // Notes, while it lives, whether a request with unknown-outcome advice (one that registers
    // or changes something) ended without the program knowing whether the central system did
    // it (see setUnknownOutcomeAdvice). Watches nest; each sees the exchanges made in its
    // scope.
    class UnknownOutcomeWatch
    {
    public:
        UnknownOutcomeWatch();
        ~UnknownOutcomeWatch();
        UnknownOutcomeWatch(const UnknownOutcomeWatch &) = delete;
        UnknownOutcomeWatch &operator=(const UnknownOutcomeWatch &) = delete;
        bool seen() const { return m_seen; }
        // For an answer that arrived whole yet leaves the outcome unknown (a registration
        // answered "OK" without its number): the watches in scope see it as they see a lost one.
        static void note();

    private:
        friend class MensajeSrv;
        UnknownOutcomeWatch *m_outer;
        bool m_seen = false;
    };

private:
    // Raises e, for a request with advice as an unknown outcome that the watches see.
    [[noreturn]] void throwUnknownOutcome(const ZelError &e) const;

    ZelSock::Grid m_rows;
    QString m_host;
    QString m_servicio;
    QString m_instancia;
    qint16 m_parametro = 0;
    mutable QString m_msgError;
    QString m_unknownOutcomeAdvice;
};
