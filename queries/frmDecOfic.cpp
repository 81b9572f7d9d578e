// The officialized-declarations picker: dates, list and the declaration chosen.
#include "frmDecOfic.h"

#include "AnchoSegunFuente.h"
#include "CDataBase.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "StringTable.h"
#include "Twips.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

frmDecOfic *cargadoDecOfic = nullptr;

// List columns: header (string table) and width in twips.
constexpr struct
{
    int texto;
    double ancho;
} ColumnasDecOfic[] = {
    {310, 1635.024}, {164, 3585.26},  {312, 1049.953},
    {313, 750.0473}, {314, 734.7402}, {1097, 750.0473},
};

} // namespace

frmDecOfic::frmDecOfic() : QDialog(FMain::instance())
{
    cargadoDecOfic = this;
    setObjectName(QStringLiteral("frmDecOfic"));
    auto *grid = new QGridLayout(this);
    const auto etiqueta = [this](const char *nombre) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(nombre));
        return label;
    };
    const auto fecha = [this](const char *nombre) {
        auto *field = new Entrel(this);
        field->setObjectName(QString::fromLatin1(nombre));
        field->setTypeMask(5);
        field->setTypeOfList(Entrel::ListDate);
        field->setButtonVisible(true);
        return field;
    };
    lblNombre = etiqueta("lblNombre");
    lblNombre->setFrameShape(QFrame::Panel);
    adcDde = fecha("adcDde");
    adcHta = fecha("adcHta");
    lstDec = new QTreeWidget(this);
    lstDec->setObjectName(QStringLiteral("lstDec"));
    lstDec->setRootIsDecorated(false);
    lstDec->setColumnCount(int(std::size(ColumnasDecOfic)));
    lblNumero = etiqueta("lblNumero");
    lblNumero->setFrameShape(QFrame::Panel);
    cmdExit = new QPushButton(this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    Entrel::setCausesValidation(cmdExit, false);
    // Enter in the list picks a row; it does not leave the form.
    cmdExit->setAutoDefault(false);

    grid->addWidget(etiqueta("lblDesp"), 0, 0);
    grid->addWidget(lblNombre, 0, 1, 1, 3);
    grid->addWidget(etiqueta("lblFecDde"), 1, 0);
    grid->addWidget(adcDde, 1, 1);
    grid->addWidget(etiqueta("lblFecHta"), 1, 2);
    grid->addWidget(adcHta, 1, 3);
    grid->addWidget(lstDec, 2, 0, 1, 4);
    grid->addWidget(etiqueta("lblTotal"), 3, 0);
    grid->addWidget(lblNumero, 3, 1);
    grid->addWidget(cmdExit, 3, 3);

    connect(lstDec, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *fila) { lstDec_Elige(fila); });
    connect(lstDec, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *fila) { lstDec_Elige(fila); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    InitCarteles();
}

frmDecOfic::~frmDecOfic()
{
    if (cargadoDecOfic == this)
        cargadoDecOfic = nullptr;
}

frmDecOfic &frmDecOfic::Carga()
{
    if (!cargadoDecOfic)
        new frmDecOfic;
    return *cargadoDecOfic;
}

frmDecOfic *frmDecOfic::instance()
{
    return cargadoDecOfic;
}

void frmDecOfic::Descarga()
{
    delete cargadoDecOfic;
}

void frmDecOfic::InitCarteles()
{
    setWindowTitle(StringTable::text(708));
    const std::pair<const char *, int> carteles[] = {
        {"lblDesp", 306},
        {"lblFecDde", 307},
        {"lblFecHta", 308},
        {"lblTotal", 317},
    };
    for (const auto &[nombre, texto] : carteles)
        findChild<QLabel *>(QString::fromLatin1(nombre))->setText(StringTable::text(texto));
    cmdExit->setText(StringTable::text(316));
    QStringList encabezados;
    for (int i = 0; i < int(std::size(ColumnasDecOfic)); ++i) {
        encabezados << StringTable::text(ColumnasDecOfic[i].texto);
        lstDec->setColumnWidth(i, qRound(ColumnasDecOfic[i].ancho / Twips::PerPixel));
    }
    lstDec->setHeaderLabels(encabezados);
    AnchoSegunFuente::columnas(lstDec);
}

void frmDecOfic::InitForm()
{
    const QString hoy = Inicio::gDataBase->OperDate();
    adcDde->setTypeUse(Entrel::UseMandatory);
    adcDde->setText(hoy);
    if (adcHta->typeUse() != Entrel::UseShown)
        adcHta->setTypeUse(Entrel::UseMandatory);
    adcHta->setText(hoy);
    lstDec->setEnabled(false);
    lblNombre->setText(Constantes::gDescDesp);
    lblNumero->clear();
    gDeclaracion.clear();
    m_elegida = false;
    exec();
}

void frmDecOfic::lstDec_Elige(QTreeWidgetItem *fila)
{
    if (!fila)
        return;
    gDeclaracion = fila->text(0);
    m_elegida = true;
}

void frmDecOfic::cmdExit_Click()
{
    if (!m_elegida) {
        const QTreeWidgetItem *fila = lstDec->currentItem();
        gDeclaracion = fila ? fila->text(0) : QString();
    }
    hide();
    done(QDialog::Accepted);
}

void frmDecOfic::reject()
{
    // "&Salir" is the only way out; Escape and the close box leave as it does.
    cmdExit_Click();
}
