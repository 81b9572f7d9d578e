// The product catalogue query by code, brand, publisher and description.
#include "frmConCodProd.h"

#include "AnchoSegunFuente.h"
#include "BatchFncValida.h"
#include "CCodProd.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "OrdenCabecera.h"
#include "Recordset.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"
#include "ZelError.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Catalogue message shown when all four criteria are empty.
constexpr int SinCriterio = 75;
// Catalogue message shown when the query returns no product.
constexpr int SinProductos = 74;

// A product need not carry every datum; a missing one gives an empty text and so a blank column.
QString datoDe(const MavritProducto &p, const char *nombre)
{
    const MavritDato *d = p.Datos.Item(QLatin1String(nombre));
    return d ? d->Valor : QString();
}

} // namespace

// Builds the whole form in code. The widgets are children of the dialog, which deletes them. The
// window flags ask for a title bar without a close button, so the form is left through cmdExit or
// through reject.
frmConCodProd::frmConCodProd(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmConCodProd"));
    setWindowTitle(QStringLiteral("Consulta de Código de Producto"));
    setModal(true);

    auto *lblDesp = new QLabel(QStringLiteral("Despachante:"), this);
    lblDesp->setObjectName(QStringLiteral("lblDesp"));
    lblNombre = new QLabel(this);
    lblNombre->setObjectName(QStringLiteral("lblNombre"));
    lblNombre->setFrameShape(QFrame::Box);
    lblNombre->setStyleSheet(QStringLiteral("color: darkblue"));
    lblNombre->setMinimumWidth(fontMetrics().horizontalAdvance(QString(40, u'X')));

    auto *datos = new QGridLayout;
    datos->addWidget(lblDesp, 0, 0);
    datos->addWidget(lblNombre, 0, 1, 1, 2);
    // Row 0 is taken by the customs agent's name. The lambda below captures this counter by
    // reference and advances it, so the fields are laid out in the order of the calls.
    int fila = 1;
    auto campo = [&](const char *nombre, const char *etiqueta, const QString &caption, int largo) {
        auto *c = new Entrel(this);
        c->setObjectName(QLatin1String(nombre));
        c->setMaxLength(largo);
        c->setUpperCase(true);
        c->setButtonVisible(false);
        // The visible width stops at 40 characters while the accepted length does not: a field of
        // 50 is drawn 40 wide and still takes 50.
        AnchoSegunFuente::campo(c, QString(qMin(largo, 40), u'W'));
        auto *l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(etiqueta));
        l->setBuddy(c);
        datos->addWidget(l, fila, 0);
        datos->addWidget(c, fila, 1);
        ++fila;
        return c;
    };
    adcCodProd = campo("adcCodProd", "lblCodProd", QStringLiteral("Código de Producto"), 14);
    adcMarca = campo("adcMarca", "lblMarca", QStringLiteral("Marca Comercial"), 50);
    adcPublicador = campo("adcPublicador", "lblPublicador", QStringLiteral("Publicador"), 13);
    adcDesc = campo("adcDesc", "lblDescCom", QStringLiteral("Descripción Comercial"), 50);
    // As the form was designed: the publisher is not typed.
    adcPublicador->lineEdit()->setEnabled(false);
    adcPublicador->button()->setEnabled(false);
    datos->setColumnStretch(2, 1);

    lstProd = new QTreeWidget(this);
    lstProd->setObjectName(QStringLiteral("lstProd"));
    lstProd->setHeaderLabels({QStringLiteral("Cod. Prod."), QStringLiteral("Marca"),
                              QStringLiteral("Publicador"), QStringLiteral("Posición Arancelaria"),
                              QStringLiteral("Descripción"), QStringLiteral("Sufijos de valor"),
                              QStringLiteral("País de origen")});
    lstProd->setRootIsDecorated(false);
    // The tree's own sorting stays off because header clicks are handed to m_orden; until one
    // comes, the rows keep the order of the reply.
    lstProd->setSortingEnabled(false);
    lstProd->header()->setSectionsClickable(true);
    AnchoSegunFuente::columnas(lstProd);
    lstProd->setMinimumWidth(fontMetrics().horizontalAdvance(QString(90, u'X')));
    // Two filters are needed: Qt delivers mouse events to the viewport of a scrolling view and key
    // events to the view itself. eventFilter tells them apart by the watched object.
    lstProd->viewport()->installEventFilter(this);
    lstProd->installEventFilter(this);

    cmdCons = new QPushButton(QStringLiteral("&Consultar"), this);
    cmdCons->setObjectName(QStringLiteral("cmdCons"));
    cmdExit = new QPushButton(QStringLiteral("&Salir"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // In a dialog, Qt makes push buttons auto-default, so Enter in a field would press one of
    // them. Turning that off leaves Enter to the fields and the list.
    for (QPushButton *b : {cmdCons, cmdExit})
        b->setAutoDefault(false);
    // Leaving the form must not depend on the field being left passing its check.
    Entrel::setCausesValidation(cmdExit, false);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdCons);
    botones->addWidget(cmdExit);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(datos);
    todo->addWidget(lstProd);
    todo->addLayout(botones);

    // Only the product code and the publisher are checked as EAN codes; brand and description are
    // free text and have no handler.
    connect(adcCodProd, &Entrel::CheckValue, this,
            [this](bool &reject) { ValidaCodigo(adcCodProd, reject); });
    connect(adcPublicador, &Entrel::CheckValue, this,
            [this](bool &reject) { ValidaCodigo(adcPublicador, reject); });
    connect(cmdCons, &QPushButton::clicked, this, &frmConCodProd::cmdCons_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmConCodProd::cmdExit_Click);
    // Created before the connection because the lambda dereferences it on each click.
    m_orden = std::make_unique<OrdenCabecera>(lstProd);
    connect(lstProd->header(), &QHeaderView::sectionClicked, this,
            [this](int seccion) { m_orden->clic(seccion, -1); });
}

// Defined here and not in the header, where OrdenCabecera is only declared: the unique_ptr needs
// the complete type to delete it.
frmConCodProd::~frmConCodProd() = default;

// Prepares the form for each showing, then blocks in exec until the form is hidden. The same
// object can be shown again, so what the last use left in the list and fields is emptied first.
void frmConCodProd::InitForm()
{
    lstProd->clear();
    UtilFnc::LimpiaForm(this);
    lblNombre->setText(Constantes::gDescDesp);
    UtilFnc::CentraForm(this);
    adcCodProd->SetFocus();
    exec();
}

void frmConCodProd::ValidaCodigo(Entrel *pCampo, bool &pReject)
{
    // Starts as rejected, so a code that fails the check and an exception both keep the value
    // refused; only a successful check clears it.
    pReject = true;
    Reloj reloj;
    try {
        QString error;
        const QString valor = pCampo->value().toText();
        if (BatchFnc::ValidaCodEAN(valor, error)) {
            pCampo->setValue(Value(valor));
            pReject = false;
        }
    } catch (const std::exception &e) {
        // Paused before the message box opens, as in the query's handlers.
        reloj.pausa();
        Dialogs::message(QStringLiteral("Error [%1]: %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

void frmConCodProd::cmdCons_Click()
{
    const QString codigo = adcCodProd->value().toText();
    const QString marca = adcMarca->value().toText();
    const QString publicador = adcPublicador->value().toText();
    const QString descripcion = adcDesc->value().toText();
    // At least one criterion is required. The test comes before anything is asked, and the focus
    // returns to the first field.
    if (codigo.isEmpty() && descripcion.isEmpty() && marca.isEmpty() && publicador.isEmpty()) {
        Catalogo::MuestraError(SinCriterio);
        adcCodProd->SetFocus();
        return;
    }
    Reloj reloj;
    try {
        MavritCatalogo catalogo;
        // The operation date is turned round for the catalogue: "05/03/2024" becomes "2024-03-05".
        // A text that does not fit the first format gives an invalid QDate and so an empty text.
        catalogo.Fecha = QDate::fromString(Inicio::baseDeDatos().OperDate(),
                                           QStringLiteral("dd/MM/yyyy"))
                             .toString(QStringLiteral("yyyy-MM-dd"));
        catalogo.Cuit = Inicio::gCuit;
        // The form takes no input while the query runs. It must be enabled again on both ways out:
        // after a normal return, and in the handler, because an exception skips the line that
        // follows the query.
        setEnabled(false);
        const MavritProductos productos =
            catalogo.Consulta(codigo, marca, publicador, descripcion);
        setEnabled(true);
        // The list is refilled only when there are products; with none, just the message is shown.
        if (productos.Cantidad() != 0) {
            CargarLista(productos);
        } else {
            reloj.pausa();
            Catalogo::MuestraError(SinProductos);
        }
    } catch (const std::exception &e) {
        setEnabled(true);
        reloj.pausa();
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
}

// Each item is created with the list as its parent, which appends it and makes the list its owner.
// The order of the seven texts has to match the header labels and the column numbers that
// lstProd_DblClick reads. The country is looked up once for each product, so a failing look-up
// ends the load and reaches the handler in cmdCons_Click.
void frmConCodProd::CargarLista(const MavritProductos &pProductos)
{
    try {
        lstProd->clear();
        for (const MavritProducto &p : pProductos.Todos())
            new QTreeWidgetItem(lstProd, QStringList{p.Codigo, datoDe(p, "MARCA"),
                                                     datoDe(p, "CODIGOPUBLICADOR"), p.Posicion,
                                                     datoDe(p, "DESCRIPCION"), p.Sufijos,
                                                     DescPaisDeOrigen(p.PaisOrigen)});
    } catch (...) {
        rethrowWithSource(QStringLiteral("frmConCodProd.CargarLista"));
    }
}

// Looks the code up in PAY as of the operation date. A code not found there is no error: the
// country column is simply left blank.
QString frmConCodProd::DescPaisDeOrigen(const QString &pCodigo)
{
    try {
        QString fecha = Inicio::baseDeDatos().OperDate();
        Recordset rs;
        if (!Inicio::baseDeDatos().ValidaRef(QStringLiteral("PAY"), QStringLiteral("CPAY"), pCodigo,
                                             fecha, QStringLiteral("DPAYEFF"),
                                             QStringLiteral("DPAYFIN"), rs))
            return QString();
        return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LPAYABR")));
    } catch (...) {
        rethrowWithSource(QStringLiteral("frmConCodProd.DescPaisDeOrigen"));
    }
}

void frmConCodProd::lstProd_DblClick()
{
    // A list can have a current row that is not selected, and an empty one has none; in both cases
    // nothing is shown. The details come from the texts of the row, so no new query is made.
    const QTreeWidgetItem *f = lstProd->currentItem();
    if (!f || !f->isSelected())
        return;
    const QString crlf = QStringLiteral("\r\n");
    Dialogs::message(QStringLiteral("Código de producto: ") + f->text(0) + crlf +
                         QStringLiteral("Marca Comercial: ") + f->text(1) + crlf +
                         QStringLiteral("Publicador: ") + f->text(2) + crlf +
                         QStringLiteral("Posición arancelaria NCM ZUR: ") + f->text(3) + crlf +
                         QStringLiteral("Descripción Comercial: ") + f->text(4) + crlf +
                         QStringLiteral("Sufijos de valor: ") + f->text(5) + crlf +
                         QStringLiteral("País de Origen: ") + f->text(6) + crlf,
                     StringTable::text(100), Dialogs::Icon::None, Dialogs::Buttons::Ok, this);
}

bool frmConCodProd::eventFilter(QObject *watched, QEvent *event)
{
    // A double click, or Enter on the keyboard, shows the product.
    const bool detalle =
        (watched == lstProd->viewport() && event->type() == QEvent::MouseButtonDblClick) ||
        (watched == lstProd && event->type() == QEvent::KeyPress &&
         (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
          static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter));
    // Other events go on to the dialog's own filter. A handled one returns true, which stops it
    // before the list acts on it as well.
    if (!detalle)
        return QDialog::eventFilter(watched, event);
    lstProd_DblClick();
    return true;
}

void frmConCodProd::cmdExit_Click()
{
    adcCodProd->SetFocus();
    // Hiding a modal dialog ends its exec, so control returns to the caller of InitForm.
    hide();
}

// Qt calls this for Escape, so the key leaves the form exactly as the exit button does.
void frmConCodProd::reject()
{
    cmdExit_Click();
}
