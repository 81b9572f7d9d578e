/*
 * Shows the tables a download works through, as the widget behind Telecarga's Panel interface.
 * Telecarga clears the list, adds rows, fills their sub-items and then shows the frame; during the
 * load it reads each table's code and date back from its row, so the list is also working storage.
 * Rows are addressed by current position, and sizes cross the interface in twips.
 */
#include "PanelTelecarga.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>

PanelTelecarga::PanelTelecarga(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FTelecarga"));
    setFrameShape(QFrame::Box);
    resize(Twips::toPixels(DesignWidth), Twips::toPixels(DesignHeight));

    lstTele = new QTreeWidget(this);
    lstTele->setObjectName(QStringLiteral("lstTele"));
    lstTele->setColumnCount(4);
    lstTele->setHeaderLabels(
        {QStringLiteral("Tabla"), QStringLiteral("Estado"), QStringLiteral("Cod"), QString()});
    lstTele->setRootIsDecorated(false);
    lstTele->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTele->header()->setSectionResizeMode(QHeaderView::Fixed);
    lstTele->header()->setStretchLastSection(false);
    // Zero width hides the code and the date while their text stays readable through subItem.
    lstTele->setColumnWidth(2, 0);
    lstTele->setColumnWidth(3, 0);
    hide();
}

void PanelTelecarga::limpia()
{
    lstTele->clear();
}

// Inserting at the front moves the existing rows down by one, so positions taken earlier shift:
// the new row is 0 here, cantidad() - 1 otherwise.
void PanelTelecarga::agrega(const QString &texto, bool alPrincipio)
{
    auto *item = new QTreeWidgetItem(QStringList{texto, QString(), QString(), QString()});
    if (alPrincipio)
        lstTele->insertTopLevelItem(0, item);
    else
        lstTele->addTopLevelItem(item);
}

int PanelTelecarga::cantidad() const
{
    return lstTele->topLevelItemCount();
}

void PanelTelecarga::selecciona(int entrada)
{
    if (QTreeWidgetItem *item = lstTele->topLevelItem(entrada)) {
        lstTele->setCurrentItem(item);
        lstTele->scrollToItem(item);
    }
}

QString PanelTelecarga::subItem(int entrada, int subItem) const
{
    // topLevelItem gives null for a position outside the list, which reads as an empty text.
    const QTreeWidgetItem *item = lstTele->topLevelItem(entrada);
    return item ? item->text(subItem) : QString();
}

void PanelTelecarga::poneSubItem(int entrada, int subItem, const QString &texto)
{
    if (QTreeWidgetItem *item = lstTele->topLevelItem(entrada))
        item->setText(subItem, texto);
}

void PanelTelecarga::refresca()
{
    // Paints at once instead of queuing an update, so a new state shows before the load's next
    // long step.
    lstTele->viewport()->repaint();
}

void PanelTelecarga::muestra(const Geometria &g)
{
    setGeometry(Twips::toPixels(g.panelLeft), Twips::toPixels(g.panelTop),
                Twips::toPixels(g.panelWidth), Twips::toPixels(g.panelHeight));
    lstTele->setGeometry(Twips::toPixels(g.listLeft), Twips::toPixels(g.listTop),
                         Twips::toPixels(g.listWidth), Twips::toPixels(g.listHeight));
    lstTele->setColumnWidth(0, Twips::toPixels(g.anchoTabla));
    lstTele->setColumnWidth(1, Twips::toPixels(g.anchoEstado));
    lstTele->setColumnWidth(2, 0);
    lstTele->setColumnWidth(3, 0);
    show();
    raise();
    repaint();
}

void PanelTelecarga::oculta()
{
    hide();
}

QSize PanelTelecarga::pantalla() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without a screen the result is the invalid QSize(), -1 by -1, not a converted size.
    if (!s)
        return QSize();
    const QSize pixels = s->geometry().size();
    return QSize(Twips::fromPixels(pixels.width()), Twips::fromPixels(pixels.height()));
}
