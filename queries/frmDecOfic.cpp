// The officialized declarations query and picker: fields, query, list, details and leaving.
#include "frmDecOfic.h"
#include "ui_frmDecOfic.h"

#include "AnchoSegunFuente.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Decimal.h"
#include "Dialogs.h"
#include "EligeIddtDb.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FMain.h"
#include "InicioOficializacion.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "OrdenCabecera.h"
#include "Recordset.h"
#include "Registry.h"
#include "Reloj.h"
#include "StringTable.h"
#include "Telecarga.h"
#include "Twips.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelSrv.h"
#include "ZelSrvConsultas.h"
#include "frmConTerOrg.h"

#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTreeWidget>

namespace {

// The one registered form: the constructor sets it, the destructor clears it, and Carga, instance
// and Descarga work through it.
frmDecOfic *cargadoDecOfic = nullptr;

// With CustomizeWindowHint only the hints named here apply, so the title bar is asked for without
// a close button.
constexpr Qt::WindowFlags DecOficFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// List columns: header (string table) and width in twips.
constexpr struct
{
    int texto;
    double ancho;
} ColumnasDecOfic[] = {
    {310, 1635.024}, {164, 3585.26},  {312, 1049.953},
    {313, 750.0473}, {314, 734.7402}, {1097, 750.0473},
};
// The column whose header does not sort ("Fecha Ofic.": dates as text would sort wrongly).
constexpr int SeccionSinOrden = 2;

// Cells of a reply row, and records of a declaration in the work file.
constexpr int CeldasPorDeclaracion = 9;

constexpr int TituloConsulta = 2100;
constexpr int FallaConsulta = 15;
constexpr int SinDeclaraciones = 8023;
constexpr int DesdePosteriorHasta = 5204;
constexpr int HastaAnteriorDesde = 5205;
constexpr int DesdePosteriorOperacion = 5206;
constexpr int HastaPosteriorOperacion = 5207;

// Text that is no real date, such as "31/02" with any year, gives an invalid QDate. Callers test
// isValid() first, so that an incomplete field is not reported as dates in the wrong order.
QDate fechaDe(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QDate fechaOperacion()
{
    return fechaDe(Inicio::gDataBase->OperDate());
}

void muestraFalla(const std::exception &e, QWidget *parent)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, parent);
}

// One line of the details box: blanks, the label of the string table, two blanks, the value.
QString lineaDetalle(int blancos, int etiqueta, const QString &valor)
{
    return QString(blancos, u' ') + StringTable::text(etiqueta) + QStringLiteral("  ") + valor;
}

QString importe(const QString &celda)
{
    return UtilFnc::ConvierteDecimalPunto(celda).format(2);
}

} // namespace

// Registers itself before anything else, so instance() already answers while the rest is built.
// The main window is the parent: destroying it deletes this form too, and the destructor then
// clears the pointer.
frmDecOfic::frmDecOfic() : QDialog(FMain::instance(), DecOficFlags), ui(new Ui::frmDecOfic)
{
    cargadoDecOfic = this;
    ui->setupUi(this);
    setWindowFlags(DecOficFlags);
    UtilFnc::TamanoFijo(this);
    setModal(true);
    adcDde = ui->adcDde;
    adcHta = ui->adcHta;
    adcImp = ui->adcImp;
    lstDec = ui->lstDec;
    lblNombre = ui->lblNombre;
    lblNomImp = ui->lblNomImp;
    lblNumero = ui->lblNumero;
    cmdCons = ui->cmdCons;
    cmdGenerar = ui->cmdGenerar;
    CmdVerSip = ui->CmdVerSip;
    cmdExit = ui->cmdExit;

    for (Entrel *fecha : {adcDde, adcHta}) {
        fecha->setTypeMask(5);
        fecha->setTypeOfList(Entrel::ListDate);
        fecha->setButtonVisible(true);
        AnchoSegunFuente::campo(fecha, QStringLiteral("00/00/00000"));
    }
    adcImp->setUpperCase(true);
    adcImp->setButtonVisible(false);
    AnchoSegunFuente::campo(adcImp, QStringLiteral("000000000000"));
    lblNomImp->setMinimumWidth(fontMetrics().horizontalAdvance(QString(40, u'W')));
    lblNumero->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    lstDec->setSortingEnabled(false);
    // QHeaderView emits sectionClicked only for clickable sections. The list's own sorting is off,
    // so they are made clickable here and m_orden does the sorting.
    lstDec->header()->setSectionsClickable(true);
    m_orden = std::make_unique<OrdenCabecera>(lstDec);
    cmdGenerar->setEnabled(false);
    CmdVerSip->setEnabled(false);
    for (QPushButton *b : {cmdGenerar, CmdVerSip, cmdExit})
        Entrel::setCausesValidation(b, false);

    connect(adcDde, &Entrel::CheckValue, this, &frmDecOfic::adcDde_CheckValue);
    connect(adcHta, &Entrel::CheckValue, this, &frmDecOfic::adcHta_CheckValue);
    connect(adcImp, &Entrel::CheckValue, this, &frmDecOfic::adcImp_CheckValue);
    connect(cmdCons, &QPushButton::clicked, this, &frmDecOfic::cmdCons_Click);
    connect(cmdGenerar, &QPushButton::clicked, this, &frmDecOfic::cmdGenerar_Click);
    connect(CmdVerSip, &QPushButton::clicked, this, &frmDecOfic::CmdVerSip_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmDecOfic::cmdExit_Click);
    connect(lstDec->header(), &QHeaderView::sectionClicked, this,
            [this](int seccion) { m_orden->clic(seccion, SeccionSinOrden); });
    // Key presses arrive at the list itself but double-clicks at its viewport, so eventFilter has
    // to watch both.
    lstDec->installEventFilter(this);
    lstDec->viewport()->installEventFilter(this);

    InitCarteles();
}

frmDecOfic::~frmDecOfic()
{
    if (cargadoDecOfic == this)
        cargadoDecOfic = nullptr;
}

// The constructor stores the pointer, which is why the result of new is not assigned. The form is
// not shown yet; InitForm does that.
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
    // Without a form loaded this deletes null, which does nothing. Otherwise the destructor resets
    // the pointer.
    delete cargadoDecOfic;
}

QString frmDecOfic::RutaTemporal()
{
    // Telecarga::BorraTemporal deletes it from the folder of temporary files; before a
    // sign-in has set that folder, the work folder.
    const QString carpeta =
        Telecarga::gPathTemp.isEmpty() ? Paths::workFolder() : Telecarga::gPathTemp;
    // The name is joined without a separator, so the folder has to end in one. Its base must stay
    // the "CDDT" that cmdExit_Click passes to BorraTemporal.
    return carpeta + QStringLiteral("CDDT.TMP");
}

void frmDecOfic::InitCarteles()
{
    setWindowTitle(StringTable::text(708));
    ui->lblDesp->setText(StringTable::text(306));
    ui->lblFecDde->setText(StringTable::text(307));
    ui->lblFecHta->setText(StringTable::text(308));
    ui->lblImport->setText(StringTable::text(309));
    ui->lblTotal->setText(StringTable::text(317));
    cmdCons->setText(StringTable::text(315));
    cmdGenerar->setText(QStringLiteral("&Generar archivos"));
    CmdVerSip->setText(QStringLiteral("&Ver Intervenciones"));
    cmdExit->setText(StringTable::text(316));
    QStringList encabezados;
    for (int i = 0; i < int(std::size(ColumnasDecOfic)); ++i) {
        encabezados << StringTable::text(ColumnasDecOfic[i].texto);
        // Turns twips into whole pixels: at 15 twips to the pixel, 1635.024 becomes 109 and
        // 750.0473 becomes 50.
        lstDec->setColumnWidth(i, qRound(ColumnasDecOfic[i].ancho / Twips::PerPixel));
    }
    lstDec->setHeaderLabels(encabezados);
    AnchoSegunFuente::columnas(lstDec);
}

// Resets the form and runs it; exec() blocks, so the caller gets control back only after the user
// has left, with the choice in gDeclaracion. Both dates start at the operation date, the latest
// that their checks accept.
void frmDecOfic::InitForm()
{
    adcImp->setTypeUse(Entrel::UseOptional);
    adcImp->setFixedLength(11);
    adcImp->setMaxLength(11);
    adcImp->setText(QString());
    lblNomImp->clear();
    const QString hoy = Inicio::gDataBase->OperDate();
    adcDde->setTypeUse(Entrel::UseMandatory);
    adcDde->setText(hoy);
    // A caller that has given adcHta the use UseShown beforehand keeps it through this reset.
    if (adcHta->typeUse() != Entrel::UseShown)
        adcHta->setTypeUse(Entrel::UseMandatory);
    adcHta->setText(hoy);
    vaciaLista();
    lstDec->setEnabled(false);
    lblNombre->setText(Constantes::gDescDesp);
    // cmdExit_Click takes the current row only when this is empty, so a number from an earlier
    // opening would otherwise be returned again.
    gDeclaracion.clear();
    UtilFnc::CentraForm(this);
    adcDde->SetFocus();
    Form_Activate();
    exec();
}

bool frmDecOfic::event(QEvent *e)
{
    // The setting behind cmdGenerar is read again whenever the window becomes active, so a change
    // made meanwhile takes effect without reopening the form.
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(e);
}

void frmDecOfic::Form_Activate()
{
    cmdGenerar->setEnabled(Registry::RegGetGenInter(Constantes::gAplicacion));
}

// The work file stays in place, so lstDec_Detalle has to look at the row count before it reads
// that file.
void frmDecOfic::vaciaLista()
{
    lstDec->clear();
    lblNumero->clear();
    CmdVerSip->setEnabled(false);
}

void frmDecOfic::adcDde_CheckValue(bool &reject)
{
    // The refusal stands until the checks are passed, so an early return rejects the value. A text
    // that is no date is not refused here; its comparisons are just skipped. An accepted value
    // empties the list, whose rows answered the earlier criteria.
    reject = true;
    const QDate desde = fechaDe(adcDde->text());
    const QDate hasta = fechaDe(adcHta->text());
    if (desde.isValid() && desde > fechaOperacion()) {
        Catalogo::MuestraError(DesdePosteriorOperacion);
        return;
    }
    if (desde.isValid() && hasta.isValid() && desde > hasta) {
        Catalogo::MuestraError(DesdePosteriorHasta);
        return;
    }
    reject = false;
    vaciaLista();
}

// Mirrors adcDde_CheckValue from the other end. Equal dates pass in both, so a period of one day
// is possible.
void frmDecOfic::adcHta_CheckValue(bool &reject)
{
    reject = true;
    const QDate desde = fechaDe(adcDde->text());
    const QDate hasta = fechaDe(adcHta->text());
    if (hasta.isValid() && hasta > fechaOperacion()) {
        Catalogo::MuestraError(HastaPosteriorOperacion);
        return;
    }
    if (hasta.isValid() && desde.isValid() && hasta < desde) {
        Catalogo::MuestraError(HastaAnteriorDesde);
        return;
    }
    reject = false;
    vaciaLista();
}

void frmDecOfic::adcImp_CheckValue(bool &reject)
{
    reject = true;
    // Cleared before the lookup, so that a number that is then refused does not stand beside the
    // name of the previous importer.
    lblNomImp->clear();
    const QString cuit = adcImp->text().trimmed();
    // The importer is optional: an emptied field drops the earlier one.
    if (!cuit.isEmpty()) {
        const Reloj reloj;
        ZelSrv::DatosIPR datos;
        QString error;
        if (!ZelSrv::ConsultaIPR(cuit, datos, 1, error))
            return;
        lblNomImp->setText(datos.campo[5]);
    }
    reject = false;
    vaciaLista();
}

void frmDecOfic::cmdCons_Click()
{
    try {
        CargaConsulta();
    } catch (const std::exception &e) {
        muestraFalla(e, this);
    }
}

void frmDecOfic::CargaConsulta()
{
    const Reloj reloj;
    if (!UtilFnc::ValidaControles(this))
        return;
    // Each field is compared when it is checked; this looks at both dates as they stand when the
    // query is sent.
    const QDate desde = fechaDe(adcDde->text());
    const QDate hasta = fechaDe(adcHta->text());
    if (desde.isValid() && hasta.isValid() && desde > hasta) {
        Catalogo::MuestraError(DesdePosteriorHasta);
        adcDde->SetFocus();
        return;
    }
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    // The whole request is in row 0. Without an importer cell 2 is simply not written, and the
    // CUIT and gAduana keep positions 3 and 4.
    msg->PoneCelda(0, 0, adcDde->text());
    msg->PoneCelda(0, 1, adcHta->text());
    if (!adcImp->text().trimmed().isEmpty())
        msg->PoneCelda(0, 2, adcImp->text().trimmed());
    msg->PoneCelda(0, 3, Inicio::gCuit);
    msg->PoneCelda(0, 4, Constantes::gAduana);
    QString error;
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_consddt"), msg, TituloConsulta, FallaConsulta,
                                 error))
        return;
    // Answered, the next key starts another query: it goes to the first field, its value
    // selected, whether the query was started from a field or from its button.
    if (msg->Filas() < 2) {
        // Declarations start at row 1 of the reply, so a single row means that there are none.
        Catalogo::MuestraError(SinDeclaraciones);
        UtilFnc::FocoAlPrimerCampo(this);
        return;
    }
    lstDec->setEnabled(true);
    CargaLista(*msg);
    lblNumero->setText(QString::number(lstDec->topLevelItemCount()));
    UtilFnc::FocoAlPrimerCampo(this);
}

void frmDecOfic::CargaLista(const MensajeSrv &pMsg)
{
    Recordset rs;
    rs.appendField(QStringLiteral("CONTENIDO"), AdType::BSTR, 300);
    rs.open();
    vaciaLista();
    for (int fila = 1; fila < pMsg.Filas(); ++fila) {
        // Cells 1 and 2 change places on screen, and the sixth column is left blank. The work file
        // keeps the order of the reply, which is the order lstDec_Detalle indexes by.
        new QTreeWidgetItem(lstDec, {pMsg.Celda(fila, 0), pMsg.Celda(fila, 2), pMsg.Celda(fila, 1),
                                     pMsg.Celda(fila, 3), pMsg.Celda(fila, 4), QString()});
        // Each cell becomes one record, so a declaration takes nine in a row: three declarations
        // give 27 records, and the second begins at record 9, counting from 0.
        for (int celda = 0; celda < CeldasPorDeclaracion; ++celda) {
            rs.addNew();
            rs.setValue(QStringLiteral("CONTENIDO"), pMsg.Celda(fila, celda));
        }
    }
    rs.updateBatch();
    // The file holds this query's rows only, whatever an earlier query of the opening left.
    const QString ruta = RutaTemporal();
    QFile::remove(ruta);
    rs.save(ruta);
    rs.close();
    // "&Ver Intervenciones" stays disabled: no rule of the form enables it.
    if (QTreeWidgetItem *primera = lstDec->topLevelItem(0))
        lstDec->setCurrentItem(primera);
}

// The row gives only the declaration number and the work file the rest, so sorting the list does
// not disturb the search. It also sets gDeclaracion, which cmdExit_Click then leaves as it is.
void frmDecOfic::lstDec_Detalle()
{
    const QTreeWidgetItem *fila = lstDec->currentItem();
    if (lstDec->topLevelItemCount() == 0 || !fila || !QFile::exists(RutaTemporal()))
        return;
    Recordset rs = Recordset::openFile(RutaTemporal());
    gDeclaracion = fila->text(0);
    const auto contenido = [&rs] { return rs.value(QStringLiteral("CONTENIDO")).toText(); };
    // Moves on by whole blocks and compares only the first cell of each: for the second
    // declaration, records 0 and 9. Moving one record at a time could stop at another cell with
    // the same text and shift all the values. The inner eof test covers a last block that is cut
    // short.
    while (!rs.eof() && contenido() != gDeclaracion)
        for (int i = 0; i < CeldasPorDeclaracion && !rs.eof(); ++i)
            rs.moveNext();
    if (rs.eof()) {
        rs.close();
        return;
    }
    QStringList celdas;
    for (int i = 0; i < CeldasPorDeclaracion && !rs.eof(); ++i, rs.moveNext())
        celdas << contenido();
    rs.close();
    // Fills up a block that ended early, since the text below indexes up to celdas[8].
    while (celdas.size() < CeldasPorDeclaracion)
        celdas << QString();

    const QString fin = QStringLiteral("\r\n");
    QString texto = lineaDetalle(15, 698, gDeclaracion) + fin +
                    lineaDetalle(19, 699, celdas[2]) + fin +
                    lineaDetalle(0, 700, celdas[1]) + fin +
                    lineaDetalle(20, 701, celdas[3]) + fin +
                    lineaDetalle(22, 702, celdas[4]) + fin +
                    lineaDetalle(10, 703, importe(celdas[5])) + fin +
                    lineaDetalle(4, 704, importe(celdas[6])) + fin;
    // "NO" in cell 7 leaves out both its own line and that of cell 8. Any other text, even an
    // empty one, shows the two.
    if (celdas[7] != u"NO")
        texto += lineaDetalle(13, 705, celdas[7]) + fin + lineaDetalle(4, 706, celdas[8]);
    Dialogs::message(texto, StringTable::text(707), Dialogs::Icon::None, Dialogs::Buttons::Ok,
                     this);
}

// Returning true ends the event here. Otherwise Enter could go on to QDialog, which presses the
// default button with it. Qt reports the keypad's Enter as a key of its own, hence the two codes.
bool frmDecOfic::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstDec->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        lstDec_Detalle();
        return true;
    }
    if (watched == lstDec && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            lstDec_Detalle();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDecOfic::cmdGenerar_Click()
{
    const QTreeWidgetItem *fila = lstDec->currentItem();
    // Qt keeps the current row and the selected row apart. Both are required, so that files are
    // not generated for a row that is not marked on screen.
    if (!fila || !fila->isSelected()) {
        Dialogs::message(StringTable::text(843), StringTable::text(303), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        return;
    }
    QString numero = fila->text(0);
    bool yaLocal = false;
    try {
        // A declaration the broker still keeps here is his, not the download's: it stays.
        yaLocal = EligeIddtDb::Existe(numero);
    } catch (const std::exception &e) {
        // Unless it is known whether the declaration was here before, the deletion at the end
        // cannot be decided, so nothing is downloaded.
        muestraFalla(e, this);
        return;
    }
    // Both buttons get back the state they had. That of cmdGenerar needs no saving, since only an
    // enabled button can be clicked.
    const bool consultaActiva = cmdCons->isEnabled();
    const bool salirActivo = cmdExit->isEnabled();
    for (QPushButton *b : {cmdCons, cmdGenerar, cmdExit})
        b->setEnabled(false);
    try {
        const Reloj reloj;
        bool recienOficializada = false;
        QString oficial;
        QString canal;
        QString ramo;
        Inicio::GeneraArchivosInterfaz(numero, recienOficializada, oficial, canal, ramo);
    } catch (const std::exception &e) {
        // The exception ends here because the deletion and the return of the buttons below must
        // still take place.
        muestraFalla(e, this);
    }
    // What the download brought is deleted whatever became of the files.
    if (!yaLocal)
        Catalogo::BorraDetallado(numero, QString());
    cmdCons->setEnabled(consultaActiva);
    cmdExit->setEnabled(salirActivo);
    cmdGenerar->setEnabled(true);
}

void frmDecOfic::CmdVerSip_Click()
{
    const QTreeWidgetItem *fila = lstDec->currentItem();
    if (!fila)
        return;
    QString numero = fila->text(0);
    frmConTerOrg::CallTerOrgFrm(numero, this);
}

// Removes the work file, then settles the result. A number set by lstDec_Detalle is kept even if
// another row is current by now; otherwise the current row is taken, and an empty list leaves
// gDeclaracion empty.
void frmDecOfic::cmdExit_Click()
{
    Telecarga::BorraTemporal(QStringLiteral("CDDT"));
    if (gDeclaracion.isEmpty() && lstDec->topLevelItemCount() > 0) {
        const QTreeWidgetItem *fila = lstDec->currentItem();
        gDeclaracion = fila ? fila->text(0) : QString();
    }
    hide();
    // Ends the exec() of InitForm. The code is Accepted even when reject() led here, so only
    // gDeclaracion tells whether there is a choice.
    done(QDialog::Accepted);
}

void frmDecOfic::reject()
{
    // "&Salir" is the only way out; a close the window manager forces leaves as it does.
    cmdExit_Click();
}

void frmDecOfic::keyPressEvent(QKeyEvent *e)
{
    // Escape belongs to "&Ver Intervenciones", which stays off: it does nothing then.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (CmdVerSip->isEnabled())
            CmdVerSip->click();
        // QDialog would answer Escape with reject(), which leaves the form here; accepting the key
        // and returning prevents that.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
