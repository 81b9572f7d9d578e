// The item picker of the certification window's assignments.
#include "FPacOriBus.h"
#include "ui_FPacOriBus.h"

#include "AnchoSegunFuente.h"
#include "Entrel.h"
#include "FPacOri.h"
#include "Globals.h"
#include "PacOriDb.h"
#include "Twips.h"
#include "UtilFncWindows.h"

#include <QPushButton>
#include <QTreeWidget>

namespace Constantes {
// Read twice in one showing: by Form_Load to choose the rows offered, and by cmdAceptar_Click to
// choose the field written. It must therefore keep its value from construction until the window
// closes.
QString gTipoAsignacion;
} // namespace Constantes

// The rows are loaded here and not at exec(), so the caller has to set gTipoAsignacion before it
// constructs the picker.
FPacOriBus::FPacOriBus(FPacOri *pacOri)
    : QDialog(pacOri, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_pacOri(pacOri), ui(new Ui::FPacOriBus)
{
    ui->setupUi(this);
    setModal(true);
    resize(Twips::toPixels(3825), Twips::toPixels(3285));
    lstDatos = ui->lstDatos;
    cmdAceptar = ui->cmdAceptar;
    cmdSalir = ui->cmdSalir;
    connect(cmdAceptar, &QPushButton::clicked, this, &FPacOriBus::cmdAceptar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &FPacOriBus::cmdSalir_Click);
    // The close box and Escape leave as "Salir" does: rejecting writes nothing.
    Form_Load();
    AnchoSegunFuente::titulo(this);
    UtilFnc::CentraForm(this);
}

FPacOriBus::~FPacOriBus() = default;

void FPacOriBus::Form_Load()
{
    lstDatos->clear();
    for (const QStringList &f :
         PacOriDb::ItemsAsignables(Constantes::gIddtActual, Constantes::gTipoAsignacion.toInt()))
        new QTreeWidgetItem(lstDatos, f);
    // With no row clicked the first one is the choice, so that Enter takes it.
    if (lstDatos->topLevelItemCount() > 0) {
        // cmdAceptar_Click reads the selection, not the current row, so the first row is
        // explicitly selected as well as made current.
        lstDatos->setCurrentItem(lstDatos->topLevelItem(0));
        lstDatos->topLevelItem(0)->setSelected(true);
    }
    lstDatos->setFocus();
}

void FPacOriBus::cmdAceptar_Click()
{
    const QList<QTreeWidgetItem *> elegidas = lstDatos->selectedItems();
    if (!elegidas.isEmpty()) {
        // With no selection the field stays as the caller left it. FPacOri empties it beforehand
        // and looks at that field, not at the result of exec(), so empty means that nothing was
        // chosen.
        const QString item = PacOriDb::Item4(elegidas.first()->text(0));
        const int tipo = Constantes::gTipoAsignacion.toInt();
        if (tipo == 1)
            m_pacOri->AcNartext->setText(item);
        else if (tipo == 2)
            m_pacOri->AcNartextPac->setText(item);
    }
    accept();
}

void FPacOriBus::cmdSalir_Click()
{
    reject();
}
