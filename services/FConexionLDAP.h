#pragma once

#include "ClaveFiscal.h"

#include <QDialog>

class QLabel;
class QStatusBar;
class TeclasRetenidas;
class QUrl;
class QWebEngineView;
class QWidget;

// "Conexión con clave fiscal": the authentication site's pages in a browser. When the site
// sends the browser to the end page, the window takes the token of its address, verifies it
// and sets the sign-in values (ClaveFiscal), then closes. Inicio::gIdUsuario stays empty
// unless the sign-in succeeded.
class FConexionLDAP : public QDialog
{
    Q_OBJECT

public:
    explicit FConexionLDAP(QWidget *parent = nullptr);
    ~FConexionLDAP() override;

    // Shows the window modally over the owner until it closes.
    static void Muestra(QWidget *owner);

    QWebEngineView *browser() const { return WebBrowser1; }
    const ClaveFiscal &paginas() const { return m_paginas; }

protected:
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Form_Activate();
    void DownloadBegin();
    void DocumentComplete(bool ok);
    void paginaFallida(const QUrl &direccion, const QString &motivo);
    // The status bar names the page that could not be opened and why, in place of "Listo.".
    void muestraFallo(const QString &direccion, const QString &motivo);
    void terminaEnPaginaFin(const QString &direccion);
    void accesoDenegado(const QString &texto);
    void enfocaPagina();
    void paginaEnfocada(bool lista);
    void ubica(int left, int top, int width, int height);

    QWidget *Picture1;
    QWebEngineView *WebBrowser1;
    QStatusBar *StbStatus;
    QLabel *m_estado;
    ClaveFiscal m_paginas;
    // The keys typed before the page can take them, until it can.
    TeclasRetenidas *m_teclas;
    int m_esperasDeFoco = 0;
    bool m_terminada = false;
};
