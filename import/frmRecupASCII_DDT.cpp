#include "frmRecupASCII_DDT.h"

#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "LeeArchivo.h"
#include "Registry.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFncWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int LargoNombre = 100;

QString carpetaInicial()
{
    return QDir::homePath() + u'/';
}

// The file of the folder named like `nombre`: the exact name first, else the one that
// differs only in letter case (the field shows names in capitals). Empty when none exists.
QString buscaArchivo(const QString &carpeta, const QString &nombre)
{
    const QString exacto = carpeta + nombre;
    if (QFileInfo(exacto).isFile())
        return exacto;
    const QStringList archivos = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
    for (const QString &a : archivos)
        if (a.compare(nombre, Qt::CaseInsensitive) == 0)
            return carpeta + a;
    return QString();
}

} // namespace

frmRecupASCII_DDT::frmRecupASCII_DDT(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmRecupASCII_DDT"));
    setWindowTitle(QStringLiteral("Carga de un despacho"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Directorio actual:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblDirectorio = new QLabel(this);
    lblDirectorio->setObjectName(QStringLiteral("lblDirectorio"));
    LACaminoArchCompl = new QLabel(QStringLiteral("Archivo del despacho:"), this);
    LACaminoArchCompl->setObjectName(QStringLiteral("LACaminoArchCompl"));
    ACCaminoArchCompl = new Entrel(this);
    ACCaminoArchCompl->setObjectName(QStringLiteral("ACCaminoArchCompl"));
    // A name is looked up in any case, but a folder typed with it is a Linux path: it keeps
    // its case.
    ACCaminoArchCompl->setUpperCase(false);
    ACCaminoArchCompl->setTypeOfList(Entrel::ListSearch);
    ACCaminoArchCompl->setButtonVisible(true);
    // The "..." button is the way to the file chooser: a Tab stop of its own, after the field,
    // taken with Space; reaching it does not check the name being typed.
    ACCaminoArchCompl->button()->setFocusPolicy(Qt::StrongFocus);
    Entrel::setCausesValidation(ACCaminoArchCompl->button(), false);
    ACCaminoArchCompl->setTypeUse(Entrel::UseOptional);
    // Sized by its 104 characters, the field made the form wider than a screen and put the
    // buttons out of reach; the text scrolls instead.
    ACCaminoArchCompl->setFixedWidth(Twips::toPixels(5400));
    BAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BAceptar->setDefault(true);
    BCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    BCancel->setAutoDefault(false);
    Entrel::setCausesValidation(BAceptar, false);
    Entrel::setCausesValidation(BCancel, false);

    auto *campos = new QGridLayout;
    campos->addWidget(Label1, 0, 0);
    campos->addWidget(lblDirectorio, 0, 1);
    campos->addWidget(LACaminoArchCompl, 1, 0);
    campos->addWidget(ACCaminoArchCompl, 1, 1);
    campos->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(QString(60, u'W')));
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BAceptar);
    botones->addWidget(BCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botones);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ACCaminoArchCompl, &Entrel::ButtonClick, this,
            &frmRecupASCII_DDT::ACCaminoArchCompl_ButtonClick);
    connect(ACCaminoArchCompl, &Entrel::Validate, this,
            &frmRecupASCII_DDT::ACCaminoArchCompl_Validate);
    // Enter in the one field accepts the form, as its default button would.
    connect(ACCaminoArchCompl, &Entrel::KeyPressed, this, [this](qint16 &code) {
        if (code != 13)
            return;
        code = 0;
        BAceptar_Click();
    });
    connect(BAceptar, &QPushButton::clicked, this, &frmRecupASCII_DDT::BAceptar_Click);
    connect(BCancel, &QPushButton::clicked, this, &frmRecupASCII_DDT::BCancel_Click);

    Form_Load();
}

void frmRecupASCII_DDT::Form_Load()
{
    UtilFnc::CentraForm(this);
    QString carpeta = Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("DirInterfaz"));
    if (carpeta.isEmpty()) {
        carpeta = carpetaInicial();
    } else {
        if (!carpeta.endsWith(u'/'))
            carpeta += u'/';
        if (QDir(carpeta).entryList(QDir::Files).isEmpty())
            carpeta = carpetaInicial();
    }
    lblDirectorio->setText(carpeta);
    ACCaminoArchCompl->setMaxLength(104);
    ACCaminoArchCompl->setFocus();
}

void frmRecupASCII_DDT::error(int texto)
{
    Dialogs::message(StringTable::text(texto), StringTable::text(303), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, this);
    ACCaminoArchCompl->SetFocus();
}

void frmRecupASCII_DDT::ACCaminoArchCompl_ButtonClick()
{
    Dialogs::FileChooser chooser;
    chooser.title = QStringLiteral("Carga de un despacho");
    chooser.folder = lblDirectorio->text();
    chooser.filter = QStringLiteral("Archivos de despacho (*.txt *.TXT)");
    const QString ruta = Dialogs::chooseFile(chooser, this);
    if (ruta.isEmpty()) {
        ACCaminoArchCompl->SetFocus();
        ACCaminoArchCompl->setSelStart(int(ACCaminoArchCompl->text().size()));
        ACCaminoArchCompl->setSelLength(0);
        return;
    }
    QString carpeta, archivo;
    LeeArchivo::SeparaRuta(ruta, carpeta, archivo);
    lblDirectorio->setText(carpeta);
    if (archivo.size() - 4 > LargoNombre) {
        error(945);
        return;
    }
    m_elegido = archivo;
    ACCaminoArchCompl->setText(archivo.toUpper());
    ACCaminoArchCompl->setSelStart(0);
    ACCaminoArchCompl->setSelLength(int(ACCaminoArchCompl->text().size()) - 1);
    ACCaminoArchCompl->SetFocus();
}

void frmRecupASCII_DDT::ACCaminoArchCompl_Validate(bool &cancel)
{
    ACCaminoArchCompl->NewValidate(cancel);
}

void frmRecupASCII_DDT::BAceptar_Click()
{
    QString texto = ACCaminoArchCompl->text();
    if (texto.isEmpty()) {
        error(688);
        return;
    }
    if (texto.right(4).toUpper() != u".TXT") {
        texto += QStringLiteral(".TXT");
        ACCaminoArchCompl->setText(texto);
    }
    // A path typed whole names its own folder, from the current one when it is relative.
    QString carpeta = lblDirectorio->text();
    if (texto.contains(u'/')) {
        QString enRuta;
        LeeArchivo::SeparaRuta(texto, enRuta, texto);
        carpeta = QDir::isAbsolutePath(enRuta) ? enRuta : carpeta + enRuta;
    }
    const QString nombre = texto.section(u'.', 0, 0);
    if (nombre.isEmpty() || nombre.size() > LargoNombre) {
        error(945);
        return;
    }
    QString ruta;
    if (!m_elegido.isEmpty() && m_elegido.compare(texto, Qt::CaseInsensitive) == 0 &&
        QFileInfo(carpeta + m_elegido).isFile())
        ruta = carpeta + m_elegido;
    else
        ruta = buscaArchivo(carpeta, texto);
    if (ruta.isEmpty()) {
        error(688);
        return;
    }
    gArchivo = ruta;
    lblDirectorio->setText(carpeta);
    // A folder not stored is told; the file chosen is read all the same.
    if (!carpeta.isEmpty())
        Registry::RegSetValorAvisando(Constantes::gAplicacion, QStringLiteral("DirInterfaz"),
                                      carpeta);
    accept();
}

void frmRecupASCII_DDT::BCancel_Click()
{
    gArchivo.clear();
    QDialog::reject();
}

void frmRecupASCII_DDT::reject()
{
    // Escape answers like the Cancel button.
    BCancel_Click();
}
