// The header form: its frame, the two modes of opening, the pages, and closing.
#include "FCaratula.h"

#include "ui_FCaratula.h"

#include "BMainFields.h"
#include "CambiosTecleados.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "Inicio.h"
#include "MenuFnc.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"

#include <QScopedValueRollback>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabBar>

namespace {

FCaratula *cargado = nullptr;

// Input settings of the fields; -1 leaves the field's default.
constexpr struct
{
    const char *campo;
    int typeMask;
    int maxLength;
    int nIntegers;
    int nDecimals;
    int nColumns;
} Entradas[] = {
    {"AcIsta", 0, 4, -1, -1, 2},         {"AcOrganismo", 0, 4, -1, -1, 2},
    {"AcNddtimmioe", 0, 11, -1, -1, -1}, {"AcCddtiva", 0, 1, -1, -1, 2},
    {"AcCddtpaidst", 0, 3, -1, -1, 2},   {"AcCddtBurdst", 0, 3, -1, -1, 2},
    {"AcLddtnomfod", 0, 50, -1, -1, -1}, {"AcCddtmot", 0, 11, -1, -1, 2},
    {"AcNddtnumcvt", 0, 12, -1, -1, -1}, {"AcQddtregsus", 2, -1, 4, -1, -1},
    {"AcIdal", 0, 16, -1, -1, -1},       {"AcDddtdjv", 5, -1, -1, -1, -1},
    {"AcCddtdevfob", 0, 3, -1, -1, 2},   {"AcCddtdevfle", 0, 3, -1, -1, 2},
    {"AcCddtdevass", 0, 3, -1, -1, 2},   {"AcMddtfob", 7, -1, 14, 2, -1},
    {"AcMddtfle", 7, -1, 14, 2, -1},     {"AcMddtass", 7, -1, 14, 2, -1},
    {"AcPorcen", 7, -1, 4, 2, -1},       {"AcAjuinc", 7, -1, 13, 2, -1},
    {"AcAjuDed", 7, -1, 13, 2, -1},      {"AcCddtfacpag", 0, 1, -1, -1, 2},
    {"AcCddtincote", 0, 4, -1, -1, 2},   {"AcCzcp", 0, 16, -1, -1, 2},
    {"AcMcpl", 0, 40, -1, -1, 2},        {"acPresencia", 0, 1, -1, -1, 2},
    {"AcReferencia", 0, 30, -1, -1, -1}, {"AcTipo", 0, 4, -1, -1, 2},
    {"AcNumero", 0, 12, -1, -1, -1},     {"AcNombre", 0, 30, -1, -1, -1},
    {"AcDomicilio", 0, 50, -1, -1, -1},
};

// Column widths of the lists in twips, as the original kept them (single precision).
constexpr struct
{
    const char *lista;
    float anchos[4];
} Columnas[] = {
    {"lstInfo", {2700, 3375}},
    {"lstFact", {3450}},
    {"lstTrf", {720, 1260.284f, 3300.095f, 3314.835f}},
};

// Captions from the string table.
constexpr struct
{
    const char *control;
    int texto;
} Carteles[] = {
    {"LaRegimen", 114},  {"LaDelaracion", 115}, {"LaProc", 116},     {"LaRuc", 117},
    {"LaImpExp", 118},   {"LaCondva", 119},     {"LaPaisProc", 120}, {"LaLugEmb", 121},
    {"LaCompVend", 122}, {"LaMotivo", 123},     {"LaNroAut", 124},   {"LaPlazo", 125},
    {"LaDias", 126},     {"LaDecAso", 127},     {"LaFecCie", 128},   {"BOk", 12},
    {"BCancel", 13},     {"BAlmacenar", 135},   {"LaFob", 136},      {"LaFlete", 137},
    {"LaSeguro", 138},   {"LaPorcSeg", 139},    {"LaAjuInc", 140},   {"LaAjuDed", 141},
    {"LaIvaFrac", 142},  {"LaCondVen", 143},    {"LaCodigo", 148},   {"LaValor", 149},
    {"BInsertar", 150},  {"BBaja", 151},        {"LaNumFac", 152},   {"BInsFac", 150},
    {"BBajaFac", 151},   {"laTipo", 154},       {"LaNro", 155},      {"LaRazSoc", 156},
    {"BInsTrc", 150},    {"BBajaTrc", 151},
};

// The fields each page checks when the user leaves it; the amounts page checks nothing.
const QList<const char *> CamposSolapa[] = {
    {"AcCddtmot", "AcNddtnumcvt", "AcQddtregsus", "AcIdal", "AcDddtdjv"},
    {},
    {"AcCzcp", "AcMcpl"},
    {"acPresencia", "AcReferencia"},
    {"AcTipo", "AcNumero", "AcNombre", "AcDomicilio"},
};

} // namespace

FCaratula::FCaratula() : QDialog(FMain::instance()), ui(std::make_unique<Ui::FCaratula>())
{
    cargado = this;
    ui->setupUi(this);
    Form_Load();
}

FCaratula::~FCaratula()
{
    if (cargado == this)
        cargado = nullptr;
}

FCaratula &FCaratula::Carga()
{
    if (!cargado)
        new FCaratula;
    return *cargado;
}

FCaratula *FCaratula::instance()
{
    return cargado;
}

void FCaratula::Form_Load()
{
    InicializaControles();
    InitCarteles();
    conectaCampos();
    conectaValidadores();
    ui->AcIsta->setDescControl(ui->LaIstaDesc);
    Entrel::setCausesValidation(ui->BCancel, false);
    conectaListas();

    connect(ui->BCancel, &QPushButton::clicked, this, [this] { BCancel_Click(); });
    connect(ui->BOk, &QPushButton::clicked, this, [this] { BOk_Click(); });
    connect(ui->BAlmacenar, &QPushButton::clicked, this, [this] { BAlmacenar_Click(); });
    connect(ui->TInfo, &QTabWidget::currentChanged, this, [this](int nueva) {
        const int dejada = std::exchange(m_paginaActual, nueva);
        TInfo_Click(dejada);
    });
    ui->TInfo->tabBar()->installEventFilter(this);
    // The strip is no Tab stop of its own: Tab goes from the fields above into the page shown,
    // where the next keystroke belongs; Ctrl+Tab turns the pages, a click still focuses it.
    ui->TInfo->tabBar()->setFocusPolicy(Qt::ClickFocus);
    // A field on a page brings its page to the front when it gets the focus.
    for (Entrel *field : ui->TInfo->findChildren<Entrel *>())
        field->lineEdit()->installEventFilter(this);
    Entrel::setPagesFollowFocus(this, true);
    m_tecleados = new CambiosTecleados(this);
}

void FCaratula::InicializaControles()
{
    for (const auto &e : Entradas) {
        Entrel &field = campo(QString::fromLatin1(e.campo));
        field.setTypeMask(e.typeMask);
        if (e.maxLength >= 0)
            field.setMaxLength(e.maxLength);
        if (e.nIntegers >= 0)
            field.setNIntegers(e.nIntegers);
        if (e.nDecimals >= 0)
            field.setNDecimals(e.nDecimals);
        if (e.nColumns >= 0)
            field.setNColumns(e.nColumns);
    }
    for (const auto &c : Columnas) {
        auto *lista = findChild<QTreeWidget *>(QString::fromLatin1(c.lista));
        Q_ASSERT(lista);
        for (int i = 0; i < lista->columnCount(); ++i)
            lista->setColumnWidth(i, qRound(c.anchos[i] / Twips::PerPixel));
    }
}

void FCaratula::InitCarteles()
{
    setWindowTitle(StringTable::text(113));
    for (const auto &c : Carteles) {
        QWidget *control = findChild<QWidget *>(QString::fromLatin1(c.control));
        Q_ASSERT(control);
        control->setProperty("text", StringTable::text(c.texto));
    }
    for (int pagina = 0; pagina < 5; ++pagina)
        ui->TInfo->setTabText(pagina, StringTable::text(130 + pagina));
    ui->lblOrganismo->setText(QStringLiteral("Organismo"));
}

void FCaratula::InitForm()
{
    // The hourglass until the form shows, also when a step fails.
    struct Espera
    {
        FCaratula *form;
        ~Espera()
        {
            if (form)
                form->setBusy(false);
        }
    } espera{this};
    setBusy(true);
    UtilFnc::LimpiaForm(this);
    gNddtimmioe.clear();
    gCddtpfxtit.clear();
    gCddtcrpzn1.clear();
    gCddtstubul.clear();
    ui->lblDecOrganismo->clear();
    ui->lstFact->clear();
    ui->lstInfo->clear();
    ui->lstTrf->clear();
    UtilFnc::ReseteaControles(this);

    ui->AcOrganismo->setTypeUse(Entrel::UseShown);
    if (gModo == 0) {
        ui->AcIsta->setTypeUse(Entrel::UseMandatory);
        ui->AcNddtimmioe->setTypeUse(Entrel::UseMandatory);
        gDDTModif = true;
    } else {
        ui->LaIddtextDesc->setText(Constantes::gIddtActual);
        ui->AcIsta->setText(Constantes::gIddtActual.mid(5, 4));
        bool rechazo = false;
        AcIsta_CheckValue(rechazo);
        if (rechazo) {
            setBusy(false);
            espera.form = nullptr;
            BCancel_Click();
            return;
        }
        // Checked as if the broker had entered it, the destination type stands accepted: the
        // store does not apply its rules again over the header loaded below.
        ui->AcIsta->setIsTextOk(true);
        ObtieneCaratula(true);
    }

    if (Constantes::gIddtActual.isEmpty())
        ui->TInfo->setEnabled(false);
    ui->LaCddtAgr->setText(Inicio::gCuit);
    ui->LaAgrDesc->setText(Constantes::gDescDesp);
    ui->TInfo->setCurrentIndex(ui->TInfo->isTabEnabled(0) ? 0 : 1);
    setBusy(false);
    espera.form = nullptr;
    m_tecleados->olvida();
    exec();
}

void FCaratula::TInfo_Click(int paginaDejada)
{
    // A refused field takes the focus, and with it its page comes back to the front. That
    // change of page must not check the page left again: two pages each holding a refused
    // field would send the focus back and forth for ever.
    if (m_validandoSolapa || paginaDejada == ui->TInfo->currentIndex())
        return;
    const QScopedValueRollback<bool> enCurso(m_validandoSolapa, true);
    ValidaSolapa(paginaDejada);
}

bool FCaratula::ValidaSolapa(int pagina)
{
    if (pagina < 0 || pagina > 4 || CamposSolapa[pagina].isEmpty())
        return false;
    QList<QObject *> campos;
    for (const char *nombre : CamposSolapa[pagina])
        campos.append(&campo(QString::fromLatin1(nombre)));
    return UtilFnc::ValidaControlesLista(campos);
}

void FCaratula::TInfo_GotFocus()
{
    if (ui->AcCzcp->text().isEmpty())
        return;
    bool cancel = false;
    AcCzcp_Validate(cancel);
}

bool FCaratula::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == ui->TInfo->tabBar()) {
            TInfo_GotFocus();
        } else if (auto *edit = qobject_cast<QWidget *>(watched)) {
            for (int pagina = 0; pagina < ui->TInfo->count(); ++pagina)
                if (ui->TInfo->widget(pagina)->isAncestorOf(edit))
                    ui->TInfo->setCurrentIndex(pagina);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FCaratula::BCancel_Click()
{
    try {
        // What the declaration picker's mode tells apart; the menu commands set it together
        // with gModo.
        const bool cambiada = gModo != 1 || gDDTModif;
        if (cambiada) {
            MenuFnc::HabilitaMenuConexion();
            Constantes::gIddtActual.clear();
        } else {
            MenuFnc::HabilitaMenuDeclaracion();
            Constantes::gIstaActual = Constantes::gIddtActual.mid(5, 4);
        }
        Inicio::ArmaCaption(FMain::Carga());
    } catch (const std::exception &e) {
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
    cierra();
}

void FCaratula::cierra()
{
    Form_Unload();
    done(QDialog::Rejected);
}

void FCaratula::Form_Unload()
{
    if (cargado != this)
        return;
    cargado = nullptr;
    deleteLater();
}

void FCaratula::reject()
{
    // The close box and Escape close as Cancel does, so that the menus come back; what was
    // typed is not lost without asking.
    if (cargado == this && m_tecleados->confirmaDescarte(this))
        BCancel_Click();
}

// The form as the validators see it.

Entrel &FCaratula::campo(const QString &name) const
{
    auto *field = findChild<Entrel *>(name);
    Q_ASSERT_X(field, "FCaratula::campo", qPrintable(name));
    return *field;
}

void FCaratula::setDDTModif(bool modified)
{
    gDDTModif = modified;
}

void FCaratula::setCddttin(const QString &value)
{
    gCddttin = value;
}

void FCaratula::setCddtetaaux(const QString &value)
{
    gCddtetaaux = value;
}

void FCaratula::setCaption(const QString &label, const QString &text)
{
    auto *control = findChild<QLabel *>(label);
    Q_ASSERT_X(control, "FCaratula::setCaption", qPrintable(label));
    control->setText(text);
}

void FCaratula::setFieldValue(const QString &field, const Value &value)
{
    campo(field).setValue(value);
}

void FCaratula::setFieldState(const QString &field, const QString &letter)
{
    BMain::MuestraEstadoCampo(&campo(field), letter);
}

void FCaratula::setFieldUse(const QString &field, int use)
{
    campo(field).setTypeUse(use);
}

void FCaratula::setPagesEnabled(bool enabled)
{
    ui->TInfo->setEnabled(enabled);
}

void FCaratula::setBusy(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_cursoresEspera;
    } else if (m_cursoresEspera > 0) {
        QApplication::restoreOverrideCursor();
        --m_cursoresEspera;
    }
}
