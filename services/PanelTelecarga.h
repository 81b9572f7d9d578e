#pragma once

#include "Telecarga.h"

#include <QFrame>

class QTreeWidget;

// The main window's download panel: a frame holding the list of the tables being loaded,
// with the columns "Tabla", "Estado" and two hidden ones (code and version date). Hidden
// until a download shows it; the main window only places it.
class PanelTelecarga : public QFrame, public Telecarga::Panel
{
    Q_OBJECT

public:
    // Design size in twips.
    static constexpr int DesignWidth = 4815;
    static constexpr int DesignHeight = 2415;

    explicit PanelTelecarga(QWidget *parent = nullptr);

    QTreeWidget *lstTele;

    void limpia() override;
    void agrega(const QString &texto, bool alPrincipio) override;
    int cantidad() const override;
    void selecciona(int entrada) override;
    QString subItem(int entrada, int subItem) const override;
    void poneSubItem(int entrada, int subItem, const QString &texto) override;
    void refresca() override;
    void muestra(const Geometria &geometria) override;
    void oculta() override;
    QSize pantalla() const override;
};
