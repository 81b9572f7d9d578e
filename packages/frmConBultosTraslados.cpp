// The package query's transfers tab: the transfers of the shown title and the lines of one.
#include "frmConBultos.h"
#include "ui_frmConBultos.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "Inicio.h"
#include "MensajeSrv.h"
#include "UtilFnc.h"
#include "ZelSrv.h"
#include "Reloj.h"

#include <QApplication>
#include <QDate>
#include <QHash>
#include <QKeyEvent>
#include <QTreeWidget>

namespace {

// One column of the local transfers recordset. largo is the size of a text field and stays 0 for
// the date and the quantity, whose types have no text length.
struct CampoTraslado
{
    const char16_t *nombre;
    int tipo;
    int largo;
};

// The transfers layout, in the order of the reply's cells.
constexpr CampoTraslado camposTraslado[] = {
    {u"IDSO", AdType::BSTR, 16},       {u"CDSOETA", AdType::BSTR, 20},
    {u"LAGE", AdType::BSTR, 50},       {u"LMAG", AdType::BSTR, 50},
    {u"DDSOENR", AdType::Date, 0},     {u"NLDSNBRPAR", AdType::Double, 0},
    {u"CLDSNATEMB", AdType::BSTR, 10},
};

// Every field goes through LeeCampoTexto, so the list and the filter on IDSO compare the same text
// form of a value.
QString textoTraslado(const Recordset &rs, const char16_t *nombre)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromUtf16(nombre)));
}

// A registration date or a quantity as the regional settings write them; Null when the cell
// is empty or holds something else, so that a bad cell loses no other one.
Value fechaTraslado(const QString &celda)
{
    // fromString with a fixed pattern gives an invalid date for empty text or another layout, and
    // that becomes Null here instead of a wrong day.
    const QDate d = QDate::fromString(celda.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? Value(d) : Value::null();
}

Value cantidadTraslado(const QString &celda)
{
    const std::optional<Decimal> n = UtilFnc::leeNumeroRegional(celda.trimmed());
    return n ? Value(*n) : Value::null();
}

} // namespace

// Runs in a fixed order: ask the service, rebuild mRsTrans, load it, fill lstTras. The reply comes
// back in the same msg that carried the document key and the office. When the service fails the
// method leaves before CreaRsTrans, so the earlier recordset and list stay as they were.
void frmConBultos::CargaTraslados()
{
    Reloj espera;
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0,
                   Catalogo::JustificaLinea(ui->adcPref->text(), ui->adcNro->text(), mManifiesto));
    msg->PoneCelda(0, 1, Constantes::gAduana);
    QString errText;
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_constld"), msg, 2100, 15, errText))
        return;
    // Row 0 of the reply is not a transfer, so a single row means that there are none. There is no
    // return here: the steps below then build an empty recordset and clear the rows of the
    // document shown before.
    if (msg->Filas() == 1)
        Catalogo::MuestraError(210);
    CreaRsTrans();
    CargaRsTrans(*msg);
    LlenaTraslados();
}

// Starts from a new Recordset, which drops the old rows and any filter. The fields are appended in
// table order before open, so field c is camposTraslado[c]; CargaRsTrans stores by that position.
void frmConBultos::CreaRsTrans()
{
    mRsTrans = Recordset();
    for (const CampoTraslado &c : camposTraslado)
        mRsTrans.appendField(QString::fromUtf16(c.nombre), c.tipo, c.largo);
    mRsTrans.open();
}

// Needs the empty recordset of CreaRsTrans. Reply cell c goes to field c, converted by the type in
// the table, so a change of the reply's column order must be made in camposTraslado too.
void frmConBultos::CargaRsTrans(const MensajeSrv &pBuf)
{
    for (int fila = 1; fila < pBuf.Filas(); ++fila) {
        mRsTrans.addNew();
        for (int c = 0; c < int(std::size(camposTraslado)); ++c) {
            const QString celda = pBuf.Celda(fila, c);
            switch (camposTraslado[c].tipo) {
            case AdType::Date:
                mRsTrans.setValue(c, fechaTraslado(celda));
                break;
            case AdType::Double:
                mRsTrans.setValue(c, cantidadTraslado(celda));
                break;
            default:
                mRsTrans.setValue(c, celda);
                break;
            }
        }
        mRsTrans.updateBatch();
    }
}

// Shows one row for each IDSO, however many records carry it. The first record supplies the
// columns and a later one just marks the row: three records of "A" give the single row "+A". The
// map is keyed by the IDSO without its mark, so the third record still finds the row.
void frmConBultos::LlenaTraslados()
{
    ui->lstTras->clear();
    CDataBase &db = Inicio::baseDeDatos();
    QHash<QString, QTreeWidgetItem *> filas;
    for (mRsTrans.moveFirst(); !mRsTrans.eof(); mRsTrans.moveNext()) {
        const QString idso = textoTraslado(mRsTrans, u"IDSO");
        if (QTreeWidgetItem *fila = filas.value(idso)) {
            if (!fila->text(0).startsWith(u'+'))
                fila->setText(0, u'+' + idso);
            continue;
        }
        const Value registro = mRsTrans.value(QStringLiteral("DDSOENR"));
        filas.insert(
            idso,
            new QTreeWidgetItem(
                ui->lstTras,
                {idso, db.NatLNat(QStringLiteral("ETADSO"), textoTraslado(mRsTrans, u"CDSOETA")),
                 textoTraslado(mRsTrans, u"LMAG"),
                 registro.isNull() || registro.isEmpty()
                     ? QString()
                     : registro.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")),
                 textoTraslado(mRsTrans, u"LAGE")}));
    }
}

// Fills lstTras2 with a heading row (transfer and LAGE) and, below it, the quantity and packaging
// of each record of that transfer. The loop has no moveFirst of its own, so it relies on setFilter
// leaving the cursor on the first match.
void frmConBultos::CargaTrans2(const QString &pIdso, const QString &pLage)
{
    CDataBase &db = Inicio::baseDeDatos();
    mRsTrans.setFilter(
        BCompartido::CriterioTexto(QStringLiteral("IDSO"), QStringLiteral("="), pIdso));
    ui->lstTras2->clear();
    new QTreeWidgetItem(ui->lstTras2, {pIdso, pLage});
    for (; !mRsTrans.eof(); mRsTrans.moveNext()) {
        QString fechaRef;
        Recordset neb;
        QString envase;
        // When the packaging code has no valid row, envase stays empty and the line is still
        // listed with its quantity.
        if (db.ValidaRef(QStringLiteral("NEB"), QStringLiteral("TNEBNATEMB"),
                         textoTraslado(mRsTrans, u"CLDSNATEMB"), fechaRef,
                         QStringLiteral("DNEBEFF"), QStringLiteral("DNEBFIN"), neb))
            envase = UtilFnc::LeeCampoTexto(neb.value(QStringLiteral("LNEBNATEMB")));
        new QTreeWidgetItem(
            ui->lstTras2,
            {QStringLiteral(" "), QString(),
             UtilFnc::LeeCampoDecimal(mRsTrans.value(QStringLiteral("NLDSNBRPAR"))).format(2),
             envase});
    }
    // mRsTrans is shared by the whole tab; without this it would go on showing the records of
    // pIdso alone.
    mRsTrans.setFilter(Recordset::FilterNone);
}

void frmConBultos::lstTras_DblClick()
{
    const QList<QTreeWidgetItem *> elegidas = ui->lstTras->selectedItems();
    if (elegidas.isEmpty())
        return;
    const QTreeWidgetItem *fila = elegidas.first();
    QString idso = fila->text(0);
    // The "+" belongs to the list and not to the stored IDSO, so with it the filter in CargaTrans2
    // would find nothing.
    if (idso.startsWith(u'+'))
        idso.remove(0, 1);
    CargaTrans2(idso, fila->text(4));
    ui->lstTras->hide();
    ui->lstTras2->show();
    ui->cmdOk->show();
    ui->cmdOk->setFocus();
}

// Undoes the swap made by lstTras_DblClick. lstTras was hidden and not emptied, so nothing has to
// be loaded again.
void frmConBultos::cmdOk_Click()
{
    ui->cmdOk->hide();
    ui->lstTras2->hide();
    ui->lstTras->show();
    ui->lstTras->setFocus();
}

// Makes both Enter keys on the transfers list act as a double click. Returning true ends the key
// press here; otherwise it could reach the dialog, where Enter presses the default button.
bool frmConBultos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lstTras && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            lstTras_DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
