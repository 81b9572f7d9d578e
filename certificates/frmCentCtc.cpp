// The individual transfer window: the declaration check and the way out.
#include "frmCentCtc.h"

#include "CtcFnc.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFncWindows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

// Builds in code a window with a declaration, its items and its certificates, and requests the
// declaration's data when the number is checked. The constructor creates the widgets, names the
// fields so that they can be found by object name, and arranges one grid for each group inside the
// grid of the window. It connects two signals: the check of the declaration number and the
// Cancelar button. InitForm clears the form and runs it modally until BCancelar_Click, reached by
// the button or by Esc, ends it.
frmCentCtc::frmCentCtc(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Transferencia individual de declaraciones al centralizador"));
    setModal(true);
    // Both helpers make the window the parent, so it owns the widgets and deletes them with
    // itself.
    const auto campo = [this](const char *nombre) {
        auto *e = new Entrel(this);
        e->setObjectName(QString::fromLatin1(nombre));
        return e;
    };
    const auto etiqueta = [this](const char *nombre, const QString &texto = QString()) {
        auto *l = new QLabel(texto, this);
        if (nombre)
            l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    AcIddtext = campo("AcIddtext");
    AcIddtext->setUpperCase(true);
    LaNddtimmioeDesc = etiqueta("LaNddtimmioeDesc");
    LaExpDesc = etiqueta("LaExpDesc");
    LaDddtoficiaDesc = etiqueta("LaDddtoficiaDesc");

    auto *items = new QGroupBox(QStringLiteral("Items"), this);
    AcNartext = campo("AcNartext");
    AcNartext->setParent(items);
    AcNartext->setTypeMask(3);
    AcNartext->setMaxLength(4);
    AcNartext->setButtonVisible(true);
    AcNartext->setNColumns(4);
    Label1 = etiqueta("Label1");
    LaCartuntdclDesc = etiqueta("LaCartuntdclDesc");
    LaQartuntdclDesc = etiqueta("LaQartuntdclDesc");
    LaQartdeDesc = etiqueta("LaQartdeDesc");
    // A layout moves the widgets it receives under the widget it is installed on, so the labels
    // created under the window end up inside this group.
    auto *gi = new QGridLayout(items);
    gi->addWidget(new QLabel(QStringLiteral("Nro. Item"), items), 0, 0);
    gi->addWidget(AcNartext, 0, 1);
    gi->addWidget(new QLabel(QStringLiteral("Posición/Ara./DC "), items), 0, 2);
    gi->addWidget(Label1, 0, 3);
    gi->addWidget(new QLabel(QStringLiteral("Unidad Declarada"), items), 1, 0);
    gi->addWidget(LaCartuntdclDesc, 1, 1);
    gi->addWidget(new QLabel(QStringLiteral("Cant. Declaradas"), items), 1, 2);
    gi->addWidget(LaQartuntdclDesc, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Saldo disponible"), items), 2, 2);
    gi->addWidget(LaQartdeDesc, 2, 3);

    auto *certificados = new QGroupBox(QStringLiteral("Certificados"), this);
    AcICtc = campo("AcICtc");
    AcICtc->setUpperCase(true);
    // Maximum and fixed length agree: an identifier has exactly 14 characters, as in FTrfDec.
    AcICtc->setMaxLength(14);
    AcICtc->setFixedLength(14);
    AcICtc->setButtonVisible(true);
    AcICtc->setEnabled(false);
    AcInsCtc = campo("AcInsCtc");
    AcInsCtc->setTypeMask(3);
    AcInsCtc->setNIntegers(2);
    AcInsCtc->setEnabled(false);
    lVCtc = new QTreeWidget(certificados);
    lVCtc->setObjectName(QStringLiteral("lVCtc"));
    lVCtc->setRootIsDecorated(false);
    // Setting four labels also sets four columns. They follow the order used in FTrfDec, but here
    // version and residue stay visible with headers.
    lVCtc->setHeaderLabels({QStringLiteral("Identificador"), QStringLiteral("Linea Ins."),
                            QStringLiteral("Version"), QStringLiteral("Porcentaje Residuo")});
    BInsCtc = new QPushButton(QStringLiteral("&Insertar"), certificados);
    BInsCtc->setObjectName(QStringLiteral("BInsCtc"));
    BDelCtc = new QPushButton(QStringLiteral("&Dar de baja"), certificados);
    BDelCtc->setObjectName(QStringLiteral("BDelCtc"));
    auto *gc = new QGridLayout(certificados);
    gc->addWidget(new QLabel(QStringLiteral("Identificador del Certificado :"), certificados), 0, 0);
    gc->addWidget(AcICtc, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Linea Insumo :"), certificados), 1, 0);
    gc->addWidget(AcInsCtc, 1, 1);
    gc->addWidget(BInsCtc, 0, 2);
    gc->addWidget(BDelCtc, 1, 2);
    // Takes the third row across all three columns, below the fields and their buttons.
    gc->addWidget(lVCtc, 2, 0, 1, 3);

    BOk = new QPushButton(QStringLiteral("C&entralizar"), this);
    BOk->setObjectName(QStringLiteral("BOk"));
    BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    // Buttons in a QDialog are auto-default, so Enter in a field could press one of them. Turning
    // that off keeps Enter from centralizing or cancelling by accident.
    for (QPushButton *b : {BInsCtc, BDelCtc, BOk, BCancelar})
        b->setAutoDefault(false);
    Entrel::setCausesValidation(BCancelar, false);

    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Declaración:"), this), 0, 0);
    g->addWidget(AcIddtext, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Exportador"), this), 1, 0);
    g->addWidget(LaNddtimmioeDesc, 1, 1);
    g->addWidget(LaExpDesc, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Oficialización"), this), 2, 0);
    g->addWidget(LaDddtoficiaDesc, 2, 1);
    g->addWidget(items, 3, 0, 1, 3);
    g->addWidget(certificados, 4, 0, 1, 3);
    auto *botones = new QHBoxLayout;
    // The stretch takes the free width and pushes both buttons to the right.
    botones->addStretch();
    botones->addWidget(BOk);
    botones->addWidget(BCancelar);
    g->addLayout(botones, 5, 0, 1, 3);

    connect(AcIddtext, &Entrel::CheckValue, this, &frmCentCtc::AcIddtext_CheckValue);
    connect(BCancelar, &QPushButton::clicked, this, &frmCentCtc::BCancelar_Click);
}

void frmCentCtc::InitForm()
{
    UtilFnc::LimpiaForm(this);
    AcIddtext->SetFocus();
    // Blocks until done is called, so the caller goes on only after the window has closed.
    exec();
}

void frmCentCtc::AcIddtext_CheckValue(bool &reject)
{
    // Accepted before anything is tried, and no later step changes it: an error in the request
    // shows a box but does not hold the user in the field.
    reject = false;
    try {
        // What the check fetches is not shown: the transfer itself is made in FTrfDec.
        Recordset datos;
        // The set is prepared first because the service call receives it to fill. It is local, so
        // what it holds goes away when the check returns.
        CtcFnc::CreaRsTrfDdt(datos);
        QString mensaje;
        CtcFnc::SrvSdGtrfDdt(AcIddtext->text(), datos, mensaje);
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
}

void frmCentCtc::BCancelar_Click()
{
    // Ends the exec of InitForm with Rejected. It calls done and not reject, because reject is
    // overridden to call this method and the two would call each other without end.
    done(QDialog::Rejected);
}

void frmCentCtc::reject()
{
    // Esc arrives here, so the key and the button share one way out.
    BCancelar_Click();
}
