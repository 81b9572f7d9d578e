// The tariff nomenclature query and position picker.
#include "frmConPosAra.h"

#include "AnchoSegunFuente.h"
#include "BCompartido.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "OrdenCabecera.h"
#include "Recordset.h"
#include "Registry.h"
#include "StringTable.h"
#include "Telecarga.h"
#include "Twips.h"
#include "TwipsLayout.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelSrv.h"
#include "ZelSrvConsultas.h"
#include "frmDescrip.h"
#include "Reloj.h"

#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace {

using Twips::make;
using Twips::place;

// The customised hints leave a title bar without a close button, so the form is left through
// cmdCancel or with Esc, and both end in cmdCancel_Click.
constexpr Qt::WindowFlags ConPosAraFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
constexpr int ConPosAraTitulo = 2100;
constexpr int ConPosAraFalla = 15;
// Width of the key column in twips; Form_Load gives what remains of the list's width to the
// description column.
constexpr int AnchoClave = 1440;

// A position past the end of the text counts as a failure, while an empty range (hasta below
// desde) passes. reglaClave relies on both.
bool digitosClave(const QString &texto, int desde, int hasta) // 1-based, inclusive
{
    for (int i = desde; i <= hasta; ++i)
        if (i > texto.size() || !texto.at(i - 1).isDigit())
            return false;
    return true;
}

// The first rule the key breaks, as its message number; 0 for a key of an accepted shape.
int reglaClave(const QString &k)
{
    // A key may stop inside any group after the first: "8471.3", "8471.30.1" and "8471.30.19.000"
    // all give 0. The length is tested first because at() must not be asked for a position outside
    // the text; an empty key therefore ends here with 9146.
    const int largo = int(k.size());
    if (largo < 6 || largo > 14)
        return 9146;
    if (k.at(4) != u'.')
        return 9147;
    if (!digitosClave(k, 1, 4))
        return 9145;
    // Lengths 6 and 7 end in the second group. Returning here keeps the test of at(7) below for
    // keys of at least 8 characters.
    if (largo <= 7)
        return digitosClave(k, 6, largo) ? 0 : 9145;
    if (k.at(7) != u'.')
        return 9148;
    if (!digitosClave(k, 6, 7))
        return 9145;
    // For "8471.30." the range is 9 to 8, which is empty, so a key ending in its second dot is
    // accepted. Lengths 9 and 10 have their third group checked.
    if (largo <= 10)
        return digitosClave(k, 9, largo) ? 0 : 9145;
    if (k.at(10) != u'.')
        return 9149;
    // Here the key has 11 to 14 characters: the third group must be complete, the last one may
    // have up to three digits.
    if (!digitosClave(k, 9, 10) || !digitosClave(k, 12, largo))
        return 9145;
    return 0;
}

// The work file that cannot be written or read, a reply that cannot be unpacked: the form
// stays as it was and usable (the hourglass has gone with the scope that raised).
void muestraFalla(const std::exception &e, QWidget *parent)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, parent);
}

void claveInexistente(const QString &clave, QWidget *parent)
{
    Dialogs::message(QStringLiteral("La clave: ") + clave +
                         QStringLiteral(" no existe o se encuentra fuera de vigencia"),
                     QStringLiteral("ERROR"), Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                     parent);
}

} // namespace

frmConPosAra::frmConPosAra(QWidget *parent) : QDialog(parent, ConPosAraFlags)
{
    setObjectName(QStringLiteral("frmConPosAra"));
    setFixedSize(Twips::toPixels(8700), Twips::toPixels(5400));
    lblCod = make<QLabel>(this, "lblCod");
    place(lblCod, 120, 120, 1200, 255);
    adcCod = make<Entrel>(this, "adcCod");
    place(adcCod, 120, 390, 2400, 330);
    adcCod->setUpperCase(true);
    adcCod->setButtonVisible(false);
    adcCod->setTypeUse(Entrel::UseMandatory);
    lblFecha = make<QLabel>(this, "lblFecha");
    place(lblFecha, 2760, 120, 1200, 255);
    adcFecha = make<Entrel>(this, "adcFecha");
    place(adcFecha, 2760, 390, 1600, 330);
    adcFecha->setTypeMask(5);
    adcFecha->setTypeOfList(Entrel::ListDate);
    adcFecha->setButtonVisible(true);
    adcFecha->setTypeUse(Entrel::UseMandatory);
    cmdAcept = make<QPushButton>(this, "cmdAcept");
    place(cmdAcept, 4560, 360, 1215, 375);
    lstDesc = make<QTreeWidget>(this, "lstDesc");
    lstDesc->setRootIsDecorated(false);
    lstDesc->setColumnCount(2);
    lstDesc->setSortingEnabled(false);
    place(lstDesc, 120, 900, 8460, 3900);
    cmdBorrar = make<QPushButton>(this, "cmdBorrar");
    place(cmdBorrar, 5880, 4920, 1215, 375);
    // Clearing and leaving are marked as not causing validation, so a key that adcCod_CheckValue
    // refuses need not be corrected first.
    Entrel::setCausesValidation(cmdBorrar, false);
    cmdCancel = make<QPushButton>(this, "cmdCancel");
    place(cmdCancel, 7200, 4920, 1215, 375);
    Entrel::setCausesValidation(cmdCancel, false);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would then
    // press one of them.
    for (QPushButton *b : {cmdAcept, cmdBorrar, cmdCancel})
        b->setAutoDefault(false);

    connect(adcCod, &Entrel::CheckValue, this, &frmConPosAra::adcCod_CheckValue);
    connect(adcFecha, &Entrel::CheckValue, this, &frmConPosAra::adcFecha_CheckValue);
    connect(cmdAcept, &QPushButton::clicked, this, &frmConPosAra::cmdAcept_Click);
    connect(cmdBorrar, &QPushButton::clicked, this, &frmConPosAra::cmdBorrar_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmConPosAra::cmdCancel_Click);
    connect(lstDesc, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *fila) { lstDesc_ItemClick(fila); });
    // Arrow keys select the row they reach: a continuation row must not stay selected that way
    // either, or Enter would ask the central system for a blank key.
    connect(lstDesc, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Deselecting a row raises this signal again from inside the loop. That ends by itself:
        // the nested pass finds no selected continuation row, and selectedItems() returned a copy
        // that the change does not disturb.
        for (QTreeWidgetItem *fila : lstDesc->selectedItems())
            lstDesc_ItemClick(fila);
    });
    connect(lstDesc, &QTreeWidget::itemDoubleClicked, this, [this] { BuscaDescSuf(); });
    connect(lstDesc->header(), &QHeaderView::sectionClicked, this,
            &frmConPosAra::lstDesc_ColumnClick);
    // The filter sees the keys of the list before the list does, which is how Enter reaches
    // BuscaDescSuf.
    lstDesc->installEventFilter(this);
    m_orden = std::make_unique<OrdenCabecera>(lstDesc);
    // A header emits sectionClicked only while its sections are clickable; without this
    // lstDesc_ColumnClick would not run.
    lstDesc->header()->setSectionsClickable(true);

    // Runs last because it fills and measures the controls created above.
    Form_Load();
}

// Defined here, where OrdenCabecera is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
frmConPosAra::~frmConPosAra() = default;

void frmConPosAra::Form_Load()
{
    adcCod->setTypeMask(0);
    adcCod->setMaxLength(14);
    adcCod->setValue(Value());
    lstDesc->setColumnWidth(0, Twips::toPixels(AnchoClave));
    lstDesc->setColumnWidth(1, lstDesc->width() - Twips::toPixels(AnchoClave));
    AnchoSegunFuente::columnas(lstDesc);
    AnchoSegunFuente::campo(adcCod, QStringLiteral("0000.00.00.000X"));
    if (adcFecha->typeUse() != Entrel::UseShown)
        adcFecha->setTypeUse(Entrel::UseMandatory);
    cmdBorrar->setEnabled(false);
    InitCarteles();
    // An empty gpPosAran after the form closes tells the opener that no full position was picked.
    gpPosAran.clear();
    adcFecha->setText(Inicio::baseDeDatos().OperDate());
}

void frmConPosAra::InitCarteles()
{
    setWindowTitle(StringTable::text(300));
    lblCod->setText(StringTable::text(202));
    lblFecha->setText(StringTable::text(302));
    cmdAcept->setText(StringTable::text(301));
    cmdBorrar->setText(StringTable::text(709));
    cmdCancel->setText(StringTable::text(316));
    lstDesc->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Valor")});
}

void frmConPosAra::InitForm()
{
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    exec();
}

QString frmConPosAra::rutaTemporal() const
{
    // Before a sign-in has set the folder of temporary files, the work folder: never the
    // current folder.
    const QString carpeta =
        Telecarga::gPathTemp.isEmpty() ? Paths::workFolder() : Telecarga::gPathTemp;
    // The folder and the name are joined as they are, so the folder must already end in its
    // separator.
    return carpeta + QStringLiteral("CPOSAR.TMP");
}

QString frmConPosAra::fechaConsulta() const
{
    return BCompartido::ConvierteFecha(adcFecha->text());
}

void frmConPosAra::adcCod_CheckValue(bool &reject)
{
    // Refused until proven good: a return or an exception before the last line leaves the value
    // rejected.
    reject = true;
    const Reloj reloj;
    const int mensaje = reglaClave(adcCod->value().toText());
    if (mensaje != 0) {
        Catalogo::MuestraError(mensaje);
        return;
    }
    reject = false;
}

void frmConPosAra::adcFecha_CheckValue(bool &reject)
{
    reject = true;
    const QDate fecha = QDate::fromString(adcFecha->text(), QStringLiteral("dd/MM/yyyy"));
    const QDate operacion =
        QDate::fromString(Inicio::baseDeDatos().OperDate(), QStringLiteral("dd/MM/yyyy"));
    // Only a date later than the operation date is refused; the operation date itself passes. When
    // either text does not parse as a date there is nothing to compare and this check lets the
    // value through.
    if (fecha.isValid() && operacion.isValid() && fecha > operacion) {
        Catalogo::MuestraError(1065);
        return;
    }
    reject = false;
}

// Sends the key and the date in row 0 of the message and gets the reply in the same object. The
// rows then go through the work file: GuardaTablaTMP writes it and CargaTablaTMP reads it back
// into the list. The list is not emptied on the way, so the results of successive searches add up
// until they are cleared.
void frmConPosAra::cmdAcept_Click()
{
    try {
        const Reloj reloj;
        if (!UtilFnc::ValidaControles(this))
            return;
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, adcCod->value().toText());
        msg->PoneCelda(0, 1, fechaConsulta());
        QString error;
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sa_cons"), msg, ConPosAraTitulo,
                                     ConPosAraFalla, error))
            return;
        // Answered, the next key starts another search: it goes to the first field, its value
        // selected, whether the search was started from a field or from its button.
        if (msg->Filas() < 2) {
            claveInexistente(adcCod->value().toText(), this);
            UtilFnc::FocoAlPrimerCampo(this);
            return;
        }
        GuardaTablaTMP(*msg);
        // A false result means only that the work file does not exist; the clear button stays as
        // it was in that case.
        if (CargaTablaTMP())
            cmdBorrar->setEnabled(true);
        else
            Catalogo::MuestraError(16);
        UtilFnc::FocoAlPrimerCampo(this);
    } catch (const std::exception &e) {
        muestraFalla(e, this);
    }
}

void frmConPosAra::GuardaTablaTMP(const MensajeSrv &pMsg)
{
    Recordset rs;
    rs.appendField(QStringLiteral("ZUR"), AdType::BSTR, 300);
    rs.appendField(QStringLiteral("DESC"), AdType::BSTR, 300);
    rs.open();
    // Row 0 of the reply carries no result, which is also why fewer than two rows counts as an
    // unknown key in cmdAcept_Click.
    for (int fila = 1; fila < pMsg.Filas(); ++fila) {
        QString desc = pMsg.Celda(fila, 1);
        if (desc.startsWith(u'\n'))
            desc.remove(0, 1);
        // The reply separates lines with a lone CR, but AgregaItems splits at LF, so an LF is
        // added after each CR. With the leading LF already removed, "\nA\rB\r" becomes
        // "A\r\nB\r\n".
        desc.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
        rs.addNew();
        rs.setValue(QStringLiteral("ZUR"), pMsg.Celda(fila, 0));
        rs.setValue(QStringLiteral("DESC"), desc);
    }
    rs.updateBatch();
    rs.save(rutaTemporal());
    rs.close();
}

bool frmConPosAra::CargaTablaTMP()
{
    if (!QFile::exists(rutaTemporal()))
        return false;
    Recordset rs = Recordset::openFile(rutaTemporal());
    for (; !rs.eof(); rs.moveNext()) {
        const QString zur = rs.value(QStringLiteral("ZUR")).toText();
        int destino = -1;
        // A key that is already listed is reused, its row receiving the first line of the new
        // description. The search stops at the first match because destino is part of the loop
        // condition.
        for (int i = 0; i < lstDesc->topLevelItemCount() && destino < 0; ++i)
            if (lstDesc->topLevelItem(i)->text(0) == zur)
                destino = i;
        if (destino < 0) {
            // Once the list is sorted a new row takes its sorted place, not the last one.
            auto *fila = new QTreeWidgetItem(lstDesc, QStringList{zur});
            destino = lstDesc->indexOfTopLevelItem(fila);
        }
        // A local copy is needed: AgregaItems consumes the text it is given and leaves it empty.
        QString desc = rs.value(QStringLiteral("DESC")).toText();
        AgregaItems(desc, destino);
    }
    rs.close();
    return true;
}

// Puts the first line of the description into row pFila and adds one row for each further line
// that ends in LF. For "A\r\nB\r\n" the given row shows A and a new row shows B. A text without LF
// goes whole into the given row.
void frmConPosAra::AgregaItems(QString &pDesc, int pFila)
{
    // Only blanks are trimmed: a carriage return before a line feed stays with its line.
    const auto sinBlancos = [](QString texto) {
        while (texto.startsWith(u' '))
            texto.remove(0, 1);
        while (texto.endsWith(u' '))
            texto.chop(1);
        return texto;
    };
    QTreeWidgetItem *destino = lstDesc->topLevelItem(pFila);
    const int lf = int(pDesc.indexOf(u'\n'));
    if (lf < 0) {
        destino->setText(1, sinBlancos(pDesc));
        pDesc.clear();
        return;
    }
    destino->setText(1, sinBlancos(pDesc.left(lf)));
    // The extra character is the LF itself; left in place, it would be found again as an empty
    // line.
    pDesc.remove(0, lf + 1);
    for (int siguiente = int(pDesc.indexOf(u'\n')); siguiente >= 0;
         siguiente = int(pDesc.indexOf(u'\n'))) {
        // Passing the list to the constructor adds the row and makes the list its owner. The blank
        // key marks a continuation row, which lstDesc_ItemClick refuses to keep selected.
        new QTreeWidgetItem(lstDesc, QStringList{QStringLiteral(" "), sinBlancos(pDesc.left(siguiente))});
        pDesc.remove(0, siguiente + 1);
    }
    pDesc.clear();
}

// Asks for the description of the selected key, adds its value suffixes when the key is long
// enough, and shows both in one window. Double-click and Enter both come here.
void frmConPosAra::BuscaDescSuf()
{
    try {
        QTreeWidgetItem *fila = lstDesc->currentItem();
        // The current row may be unselected: a continuation row loses its selection but stays
        // current, and its blank key must not be sent.
        if (!fila || !fila->isSelected())
            return;
        // Held in an optional so that the hourglass can be dropped before a modal window opens,
        // rather than at the end of the scope.
        std::optional<Reloj> reloj;
        reloj.emplace();
        const QString zur = fila->text(0);
        // Only a key of 15 characters, such as "8471.30.19.000A", is a full position and becomes
        // the pick. A shorter one shows its description and leaves the earlier pick alone. The
        // pick is made before the service is called, so it holds even if that call fails.
        if (zur.size() == 15)
            gpPosAran = zur;
        // The services are asked without the 15th character; shorter keys pass unchanged.
        const QString clave = zur.left(14);
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, clave);
        msg->PoneCelda(0, 1, fechaConsulta());
        QString error;
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_zur"), msg, ConPosAraTitulo, ConPosAraFalla,
                                     error))
            return;
        frmDescrip descripcion(this);
        // False means a description row came without text. A reply with no data rows is not an
        // error here: InitDesc fills in its own wording and the window is shown.
        if (!descripcion.InitDesc(*msg)) {
            reloj.reset();
            claveInexistente(clave, this);
            return;
        }
        const QString crlf = QStringLiteral("\r\n");
        const QString encabezado =
            crlf + crlf + StringTable::text(849) + crlf + StringTable::text(850) + crlf + crlf;
        QString texto = descripcion.Text();
        // Suffixes are requested only for a key that reaches 14 characters; shorter ones get a
        // fixed text instead. If the suffix query fails, the description is still shown, without
        // that section.
        if (clave.size() == 14) {
            std::unique_ptr<MensajeSrv> sufijos;
            if (ZelSrv::ConsultaSufijos(clave, fechaConsulta(), sufijos)) {
                texto += encabezado;
                for (int i = 1; i < sufijos->Filas(); ++i)
                    texto += QStringLiteral("   ") + sufijos->Celda(i, 0) + QStringLiteral(" = ") +
                             sufijos->Celda(i, 1) + crlf;
                texto += crlf;
            }
        } else {
            texto += encabezado + StringTable::text(851) + crlf;
        }
        // InitDescGral blocks until the user closes the window, and the hourglass would otherwise
        // stay over it all that time.
        reloj.reset();
        descripcion.InitDescGral(texto, this);
    } catch (const std::exception &e) {
        muestraFalla(e, this);
    }
}

void frmConPosAra::lstDesc_ItemClick(QTreeWidgetItem *fila)
{
    // Keeps a row selected only if it has a key. The trim matters because continuation rows hold
    // one space, not an empty text.
    fila->setSelected(!fila->text(0).trimmed().isEmpty());
}

void frmConPosAra::lstDesc_ColumnClick(int columna)
{
    m_orden->clic(columna, -1);
}

bool frmConPosAra::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstDesc && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            BuscaDescSuf();
            // The key stops here, so neither the list nor the dialog acts on it a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmConPosAra::cmdBorrar_Click()
{
    const Reloj reloj;
    // Read before the form is cleared and put back afterwards, so a date that is only shown does
    // not become editable.
    const bool fechaFija = adcFecha->typeUse() == Entrel::UseShown;
    UtilFnc::LimpiaForm(this);
    cmdBorrar->setEnabled(false);
    adcFecha->setText(Inicio::baseDeDatos().OperDate());
    Telecarga::BorraTemporal(QStringLiteral("CPOSAR"));
    adcCod->setTypeUse(Entrel::UseMandatory);
    adcFecha->setTypeUse(fechaFija ? Entrel::UseShown : Entrel::UseMandatory);
    adcCod->SetFocus();
}

void frmConPosAra::cmdCancel_Click()
{
    Telecarga::BorraTemporal(QStringLiteral("CPOSAR"));
    // Hiding a modal dialog ends its exec(), so InitForm returns. The object stays alive, and the
    // opener can still read gpPosAran before deleting it.
    hide();
}

// QDialog calls this on Esc. Sending it through the exit button's handler makes sure the work file
// is removed that way too.
void frmConPosAra::reject()
{
    cmdCancel_Click();
}
