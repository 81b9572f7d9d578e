// The value-suffix dialog: opening, manual entry, the automatic walk and the final check.
#include "frmSufijos.h"

#include "AnchoSegunFuente.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Reloj.h"
#include "StringTable.h"
#include "Twips.h"
#include "TwipsLayout.h"
#include "UtilFncText.h"
#include "ZelError.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>

namespace {

using Twips::make;
using Twips::place;

// Builds gSufijo, the item's value suffixes, from one answer per group, a group being the codes
// that share their first two characters. Answers come by one of two paths: codes typed into lstMan
// and resolved by cmdValid_Click, or a walk that lists one group at a time in lstAuto. Both paths
// use Seleccionar, which asks for a text or number where the code needs one and adds the answer to
// lstSelect. The final check compares the answers with the number of groups before writing
// gSufijo. InitForm must come first, as it updates the rows that the other steps read with
// LeeSUFVAL. Starting again empties the lists and opens both paths.
constexpr Qt::WindowFlags SufijosFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

QTreeWidget *listaSufijos(QWidget *parent, const char *nombre, const QStringList &columnas)
{
    auto *lista = make<QTreeWidget>(parent, nombre);
    lista->setRootIsDecorated(false);
    lista->setHeaderLabels(columnas);
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return lista;
}

// Rounds to whole twips before converting: 2865.26 becomes int(2865.76), that is 2865.
void anchos(QTreeWidget *lista, std::initializer_list<double> twips)
{
    int columna = 0;
    for (double ancho : twips)
        lista->setColumnWidth(columna++, Twips::toPixels(int(ancho + 0.5)));
}

// The tag goes into the user data of column 0. For rows of the automatic walk it is the row's
// nroSuf, from which SiguienteGrupo finds its place.
QTreeWidgetItem *agregaFila(QTreeWidget *lista, const QString &texto, const QString &descripcion,
                            const QVariant &tag = QVariant())
{
    auto *fila = new QTreeWidgetItem(lista, {texto, descripcion});
    fila->setData(0, Qt::UserRole, tag);
    return fila;
}

// Codes starting with A take a typed text and those with Z a typed number. Their key is just the
// first two characters, while the other codes are chosen as they stand and use four.
bool esTextoONumero(const QString &codigo)
{
    return codigo.startsWith(u'A', Qt::CaseInsensitive) ||
           codigo.startsWith(u'Z', Qt::CaseInsensitive);
}

bool mismoCodigo(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

frmSufijos::frmSufijos(QWidget *parent) : QDialog(parent, SufijosFlags)
{
    setObjectName(QStringLiteral("frmSufijos"));
    setWindowTitle(QStringLiteral("Selección de sufijos de valor"));
    setFixedSize(Twips::toPixels(9120), Twips::toPixels(5250));

    lblSel = make<QLabel>(this, "lblSel", QStringLiteral("Sufijos Seleccionados y Validados:"));
    place(lblSel, 120, 105, 2490, 255);
    lstSelect =
        listaSufijos(this, "lstSelect", {QStringLiteral("Sufijo"), QStringLiteral("Descripción")});
    place(lstSelect, 120, 360, 4335, 2415);
    Label1 = make<QLabel>(this, "Label1", QStringLiteral("Manuales:"));
    place(Label1, 4560, 105, 1125, 255);
    lstMan = listaSufijos(this, "lstMan", {QStringLiteral("Sufijo")});
    place(lstMan, 4560, 360, 3255, 2415);
    Label2 = make<QLabel>(this, "Label2", QStringLiteral("Ingreso Manual:"));
    place(Label2, 7905, 105, 1170, 255);
    adcSufVal = make<Entrel>(this, "adcSufVal");
    place(adcSufVal, 7905, 315, 1110, 330);
    adcSufVal->setUpperCase(true);
    adcSufVal->setButtonVisible(true);
    adcSufVal->setTypeUse(2);
    cmdInsert = make<QPushButton>(this, "cmdInsert", QStringLiteral("&Insertar"));
    place(cmdInsert, 8040, 1920, 975, 375);
    cmdDel = make<QPushButton>(this, "cmdDel", QStringLiteral("&Borrar"));
    place(cmdDel, 8040, 2400, 975, 375);
    Entrel::setCausesValidation(cmdDel, false);
    lblTit = make<QLabel>(this, "lblTit", QStringLiteral("Selección Automática:"));
    place(lblTit, 120, 2880, 2175, 210);
    lstAuto =
        listaSufijos(this, "lstAuto", {QStringLiteral("Sufijo"), QStringLiteral("Descripción")});
    // The walk takes one answer per group, whereas the other two lists keep the extended
    // selection, which lets cmdDel_Click remove several rows at once.
    lstAuto->setSelectionMode(QAbstractItemView::SingleSelection);
    place(lstAuto, 120, 3120, 4335, 2055);
    cmdAuto = make<QPushButton>(this, "cmdAuto", QStringLiteral("&Automático"));
    place(cmdAuto, 4560, 3360, 1095, 375);
    cmdSel = make<QPushButton>(this, "cmdSel", QStringLiteral("&Seleccionar"));
    place(cmdSel, 4560, 3840, 1095, 375);
    cmdNinguna = make<QPushButton>(this, "cmdNinguna", QStringLiteral("&Ninguno"));
    place(cmdNinguna, 4560, 4320, 1095, 375);
    cmdRecomen = make<QPushButton>(this, "cmdRecomen", QStringLiteral("&Recomenzar"));
    place(cmdRecomen, 4560, 4800, 1095, 375);
    cmdValid = make<QPushButton>(this, "cmdValid", QStringLiteral("&Validar"));
    place(cmdValid, 6720, 4800, 1095, 375);
    cmdCancel = make<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancelar"));
    place(cmdCancel, 7920, 4800, 1095, 375);
    Entrel::setCausesValidation(cmdCancel, false);
    for (QPushButton *b :
         {cmdInsert, cmdDel, cmdAuto, cmdSel, cmdNinguna, cmdRecomen, cmdValid, cmdCancel})
        b->setAutoDefault(false);
    for (QLabel *rotulo : {lblSel, Label1, Label2, lblTit})
        AnchoSegunFuente::rotulo(rotulo);
    // The caption of the field stands over it, no wider than it.
    if (adcSufVal->width() < Label2->width())
        adcSufVal->resize(Label2->width(), adcSufVal->height());
    for (QTreeWidget *lista : {lstSelect, lstMan, lstAuto})
        AnchoSegunFuente::columnas(lista);

    // The rows added by adcSufVal_ListRequest hold code and description in this order, which the
    // two column indexes must follow.
    connect(adcSufVal, &Entrel::ListRequest, this, [this](EntrelListRequest &request) {
        adcSufVal_ListRequest();
        request.codeColumn = 0;
        request.descColumn = 1;
        request.columns = {{StringTable::text(552), 800, 0, StringTable::text(553)},
                           {StringTable::text(107), 3000, 0, StringTable::text(107)}};
    });
    connect(adcSufVal, &Entrel::CheckValue, this, &frmSufijos::adcSufVal_CheckValue);
    connect(adcSufVal, &Entrel::Validate, this, &frmSufijos::adcSufVal_Validate);
    connect(cmdInsert, &QPushButton::clicked, this, &frmSufijos::cmdInsert_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmSufijos::cmdDel_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSufijos::cmdCancel_Click);
    connect(cmdAuto, &QPushButton::clicked, this, &frmSufijos::cmdAuto_Click);
    connect(cmdSel, &QPushButton::clicked, this, &frmSufijos::cmdSel_Click);
    connect(cmdNinguna, &QPushButton::clicked, this, &frmSufijos::cmdNinguna_Click);
    connect(cmdRecomen, &QPushButton::clicked, this, &frmSufijos::cmdRecomen_Click);
    connect(cmdValid, &QPushButton::clicked, this, &frmSufijos::cmdValid_Click);
    connect(lstAuto, &QTreeWidget::itemDoubleClicked, this, &frmSufijos::lstAuto_DblClick);
    // Notes the count of restarts when the focus leaves the field, for adcSufVal_Validate to
    // compare. With this dialog as context, the connection ends with it, although the application
    // object lives on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *ahora) {
        if (ahora == adcSufVal->lineEdit())
            m_recomienzosAlSalir.reset();
        else if (antes == adcSufVal->lineEdit())
            m_recomienzosAlSalir = m_recomienzos;
    });

    // Load.
    InitCarteles();
    adcSufVal->setTypeOfList(1);
    // Checking is left to adcSufVal_CheckValue, which also accepts a group's "00" code, an answer
    // the list need not contain.
    adcSufVal->setValidateWithList(false);
    adcSufVal->setNColumns(2);
}

void frmSufijos::InitCarteles()
{
    setWindowTitle(StringTable::text(544));
    lstAuto->setHeaderLabels({StringTable::text(552), StringTable::text(553)});
    lstSelect->setHeaderLabels({StringTable::text(552), StringTable::text(553)});
    cmdCancel->setText(StringTable::text(551));
    cmdNinguna->setText(StringTable::text(547));
    cmdRecomen->setText(StringTable::text(549));
    cmdSel->setText(StringTable::text(548));
    cmdValid->setText(StringTable::text(550));
    cmdDel->setText(StringTable::text(655));
    cmdInsert->setText(StringTable::text(580));
    cmdAuto->setText(StringTable::text(695));
    // Placed in twips, the buttons are as wide as their captions in the desktop's font.
    AnchoSegunFuente::botones({cmdAuto, cmdSel, cmdNinguna, cmdRecomen});
    AnchoSegunFuente::botones({cmdInsert, cmdDel});
    // The designed gap, 7920 - (6720 + 1095) = 105 twips, is measured before the captions widen
    // the buttons. Afterwards cmdCancel moves right only if cmdValid has grown into that gap.
    const int entreBotones = cmdCancel->x() - (cmdValid->x() + cmdValid->width());
    AnchoSegunFuente::botones({cmdValid, cmdCancel});
    cmdCancel->move(std::max(cmdCancel->x(), cmdValid->x() + cmdValid->width() + entreBotones),
                    cmdCancel->y());
    AnchoSegunFuente::botones({cmdCancel});
}

// Where the dialog opens: the answers the item has. Neither path is chosen yet, as the input
// field would choose the manual one on being left; "Automático" is one access key away.
// ("Recomenzar" leaves the focus where it is: moving it would leave the field, and so choose
// the manual path again.)
void frmSufijos::aLaPrimera()
{
    lstSelect->setFocus(Qt::OtherFocusReason);
}

void frmSufijos::InitForm(QWidget *owner)
{
    {
        Reloj reloj;
        QString errText;
        // On failure the dialog does not open and gSufijo keeps its value.
        if (!ItemDb::ActualizaSUFVAL(gZUR, errText))
            return;

        adcSufVal->setText(QString());
        adcSufVal->setIsTextOk(false);
        lstSelect->clear();
        lstMan->clear();
        lstAuto->clear();
        adcSufVal->setTypeUse(2);
        cmdInsert->setEnabled(true);
        cmdAuto->setEnabled(true);
        cmdDel->setEnabled(true);
        cmdNinguna->setEnabled(false);
        cmdSel->setEnabled(false);
        anchos(lstAuto, {1440, 2865.26});
        anchos(lstSelect, {1440, 2865.26});

        // With answers already stored, manual entry is off until the user starts again. cmdAuto
        // stays on, since the walk discards the shown answers anyway.
        if (!gSufijo.isEmpty()) {
            adcSufVal->setTypeUse(4);
            cmdInsert->setEnabled(false);
            cmdDel->setEnabled(false);
            // "1203-A1(ROJO)-" splits into "1203", "A1(ROJO)" and an empty piece, so the loop
            // below adds two rows.
            const QStringList piezas = gSufijo.split(u'-');
            // The piece after the last "-" is never an answer.
            for (qsizetype i = 0; i + 1 < piezas.size(); ++i)
                agregaFila(lstSelect, piezas[i], DescripcionSufijo(piezas[i]));
        }
        anchos(lstMan, {3060.284});
        lstMan->clear();
    }
    // Changing the parent resets the window flags, so they are given again.
    if (owner && owner != parentWidget())
        setParent(owner, SufijosFlags);
    // Centres on the owner's screen, which need not be the primary one.
    if (const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    setWindowModality(Qt::ApplicationModal);
    aLaPrimera();
    exec();
}

// Finds the description for a whole answer. "A1(ROJO)" is looked up as "A1" and "1203" as it is,
// while "1200" gives the fixed none text without a lookup. An unknown code gives an empty string.
QString frmSufijos::DescripcionSufijo(const QString &respuesta) const
{
    QString clave;
    if (esTextoONumero(respuesta))
        clave = respuesta.left(2);
    else if (respuesta.mid(2, 2) == u"00")
        return QStringLiteral("NINGUNA");
    else
        clave = respuesta.left(4);
    for (const ItemDb::FilaSufval &fila : ItemDb::LeeSUFVAL()) {
        if (mismoCodigo(fila.sufval, clave))
            return fila.descrip;
    }
    return QString();
}

void frmSufijos::adcSufVal_ListRequest()
{
    for (const ItemDb::FilaSufval &fila : ItemDb::LeeSUFVAL())
        adcSufVal->AddItem(QStringList{fila.sufval, fila.descrip});
}

// Accepts an empty field, a code found in the rows, or a none code of an existing group. The
// message appears only after both searches have failed.
void frmSufijos::adcSufVal_CheckValue(bool &reject)
{
    const QString valor = adcSufVal->value().toText();
    // Nothing typed is nothing to check: "Insertar" empties the field, and the user then
    // leaves it for "Validar".
    reject = !valor.isEmpty();
    if (!reject)
        return;
    const QList<ItemDb::FilaSufval> filas = ItemDb::LeeSUFVAL();
    for (const ItemDb::FilaSufval &fila : filas) {
        if (mismoCodigo(fila.sufval, valor)) {
            reject = false;
            return;
        }
    }
    // Only a coded group has a none answer: its two characters and "00".
    if (valor.mid(2, 2) == u"00" && !esTextoONumero(valor)) {
        for (const ItemDb::FilaSufval &fila : filas) {
            // For example, "1200" passes as soon as one row starts with "12".
            if (fila.sufval.startsWith(valor.left(2), Qt::CaseInsensitive)) {
                reject = false;
                return;
            }
        }
    }
    Catalogo::MuestraError(2140);
}

// Leaving the field is what chooses the manual path: the buttons of the walk go off and cmdValid
// comes on.
void frmSufijos::adcSufVal_Validate(bool &cancel)
{
    // Use 3 is set by cmdAuto_Click. A validation arriving during the walk must not clear its
    // answers or turn its buttons off.
    if (adcSufVal->typeUse() == 3)
        return;
    // The field is checked once the focus has left it; a click on "Recomenzar" may have been
    // handled in between, and the dialog then stays as starting again leaves it.
    if (m_recomienzosAlSalir && *m_recomienzosAlSalir != m_recomienzos)
        return;
    // The field's own validation ran before this event; its refusal is already in cancel.
    cmdAuto->setEnabled(false);
    cmdSel->setEnabled(false);
    cmdNinguna->setEnabled(false);
    cmdRecomen->setEnabled(true);
    cmdValid->setEnabled(true);
    // Answers shown from before would be counted together with those that cmdValid_Click produces
    // from lstMan.
    lstSelect->clear();
    (void)cancel;
}

void frmSufijos::cmdInsert_Click()
{
    const QString valor = adcSufVal->value().toText();
    if (valor.isEmpty()) {
        Dialogs::message(QStringLiteral("Sufijo inválido"),
                         StringTable::text(100) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        adcSufVal->SetFocus();
        return;
    }
    // One code per group: with "1203" in the list, "1205" is refused because both start with "12".
    // VerificaCompletos only counts answers, so a second one could hide a missing group.
    for (int i = 0; i < lstMan->topLevelItemCount(); ++i) {
        if (lstMan->topLevelItem(i)->text(0).startsWith(valor.left(2))) {
            Catalogo::MuestraError(9023);
            return;
        }
    }
    new QTreeWidgetItem(lstMan, {valor});
    adcSufVal->setText(QString());
}

void frmSufijos::cmdDel_Click()
{
    // Runs backwards because removing a row shifts the ones after it. takeTopLevelItem hands the
    // item over to the caller, hence the delete.
    for (int i = lstMan->topLevelItemCount() - 1; i >= 0; --i) {
        if (lstMan->topLevelItem(i)->isSelected())
            delete lstMan->takeTopLevelItem(i);
    }
}

// Closes without touching gSufijo, so the item keeps its previous suffixes.
void frmSufijos::cmdCancel_Click()
{
    hide();
}

void frmSufijos::reject()
{
    cmdCancel_Click();
    QDialog::reject();
}

// Runs the body of a button handler and shows its exceptions here, since Qt does not support
// letting them escape through its event loop. A ZelError brings its own number; others get
// UnexpectedNumber. The body's local objects are already destroyed when the message appears.
template <typename Body> void frmSufijos::atrapa(Body &&body)
{
    try {
        body();
    } catch (const ZelError &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)").arg(e.number()).arg(e.description()),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ZelError::UnexpectedNumber)
                             .arg(QString::fromLocal8Bit(e.what())),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

// Starts the walk: manual entry is switched off, both answer lists are emptied, and the first row
// for gZUR decides which group is listed first.
void frmSufijos::cmdAuto_Click()
{
    atrapa([this] {
        Reloj reloj;
        cmdInsert->setEnabled(false);
        cmdAuto->setEnabled(false);
        cmdDel->setEnabled(false);
        // Off while groups remain; SiguienteGrupo turns it on once the last one is answered.
        cmdValid->setEnabled(false);
        adcSufVal->setTypeUse(3);
        lstMan->clear();
        cmdNinguna->setEnabled(true);
        cmdSel->setEnabled(true);
        lstSelect->clear();
        for (const ItemDb::FilaSufval &fila : ItemDb::LeeSUFVAL()) {
            if (fila.zur != gZUR)
                continue;
            CargaSufijosGrupo(fila.sufval.left(2));
            cmdSel->setFocus();
            return;
        }
    });
}

// Lists the rows of one group that belong to gZUR, each tagged with its nroSuf. If there are none,
// the list stays empty and the buttons keep their state.
void frmSufijos::CargaSufijosGrupo(const QString &prefijo)
{
    lstAuto->clear();
    QString ultimo;
    // In NRO_SUF order, whatever order the database would give.
    for (const ItemDb::FilaSufval &fila : ItemDb::LeeSUFVAL()) {
        if (fila.zur != gZUR || !fila.sufval.startsWith(prefijo, Qt::CaseInsensitive))
            continue;
        QTreeWidgetItem *item = agregaFila(lstAuto, fila.sufval, fila.descrip, fila.nroSuf);
        item->setToolTip(0, fila.descrip);
        item->setToolTip(1, fila.descrip);
        ultimo = fila.sufval;
    }
    if (lstAuto->topLevelItemCount() == 0)
        return;
    // The first row is also selected this way, so cmdSel works without a prior click.
    lstAuto->setCurrentItem(lstAuto->topLevelItem(0));
    // A group that asks for a text or number offers no none answer; the last listed code stands
    // for the whole group.
    cmdNinguna->setEnabled(!esTextoONumero(ultimo));
    cmdSel->setEnabled(true);
}

// Needs at least one row in lstAuto, as the last one marks how far the walk has come. The first
// row with a higher nroSuf opens the next group: after a group at positions 1 to 3, the row at 4
// does. This relies on LeeSUFVAL giving rows in ascending nroSuf.
void frmSufijos::SiguienteGrupo()
{
    const int cuantas = lstAuto->topLevelItemCount();
    const qint64 posicion = lstAuto->topLevelItem(cuantas - 1)->data(0, Qt::UserRole).toLongLong();
    for (const ItemDb::FilaSufval &fila : ItemDb::LeeSUFVAL()) {
        if (fila.nroSuf <= posicion)
            continue;
        // Replaces the listed group, so pointers to the rows of lstAuto are no longer valid
        // afterwards.
        cmdSel->setEnabled(true);
        lstAuto->clear();
        CargaSufijosGrupo(fila.sufval.left(2));
        cmdSel->setEnabled(true);
        cmdValid->setEnabled(false);
        cmdRecomen->setEnabled(true);
        cmdSel->setFocus();
        return;
    }
    // No group is left: the empty list marks the end of the walk, and the user can only validate,
    // start again or cancel.
    lstAuto->clear();
    cmdSel->setEnabled(false);
    cmdRecomen->setEnabled(true);
    cmdValid->setEnabled(true);
    cmdNinguna->setEnabled(false);
    cmdValid->setFocus();
}

// The typed text ends up between parentheses in an answer, and answers are joined with "-", so
// these three characters would make gSufijo unreadable. The length is checked before LimpiaTexto,
// which works on the caller's string.
bool frmSufijos::ValidaTexto(QString &texto) const
{
    if (texto.size() > 20 || texto.trimmed().isEmpty())
        return false;
    if (texto.contains(u'(') || texto.contains(u')') || texto.contains(u'-'))
        return false;
    UtilFnc::LimpiaTexto(texto);
    return true;
}

// Accepts at most six characters, so "123456" passes, while "1234567" is too long and "12.5" fails
// on the point.
bool frmSufijos::ValidaValor(const QString &texto) const
{
    if (texto.size() > 6 || texto.trimmed().isEmpty())
        return false;
    if (texto.contains(u','))
        return false;
    // Whole digits only: a sign, a point or an exponent would break the suffix text.
    for (const QChar c : texto.trimmed()) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Turns the chosen row of either list into an answer in lstSelect. Returns false, adding nothing,
// when no row is chosen or the typed text or number is refused.
bool frmSufijos::Seleccionar(QTreeWidget *lista)
{
    // The current row counts only if it is selected; otherwise the first selected row is used.
    QTreeWidgetItem *fila = lista->currentItem();
    if (!fila || !fila->isSelected()) {
        const QList<QTreeWidgetItem *> elegidas = lista->selectedItems();
        fila = elegidas.isEmpty() ? nullptr : elegidas.first();
    }
    if (!fila)
        return false;
    Reloj reloj;
    const QString codigo = fila->text(0);
    QString respuesta;
    QString clave;
    if (esTextoONumero(codigo)) {
        const bool texto = codigo.startsWith(u'A', Qt::CaseInsensitive);
        Dialogs::InputBox box;
        box.title = StringTable::text(554);
        box.prompt = StringTable::text(texto ? 555 : 697) + QStringLiteral(": ") + codigo.left(2);
        // A text of at most 20 characters; a number of at most 6 whole digits.
        if (texto) {
            box.typeMask = 0;
            box.maxLength = 20;
        } else {
            box.typeMask = 1;
            box.nIntegers = 6;
        }
        const std::optional<QString> respuestaDada = Dialogs::input(box, this);
        // Lets cmdValid_Click tell a cancelled question from a wrong answer, as both return false.
        // A cancelled one continues with an empty string, which neither check accepts.
        m_preguntaCancelada = !respuestaDada.has_value();
        QString dado = respuestaDada.value_or(QString());
        const bool aceptado = texto ? ValidaTexto(dado) : ValidaValor(dado);
        if (!aceptado) {
            Dialogs::message(StringTable::text(556) + QStringLiteral(" - ") +
                                 StringTable::text(texto ? 935 : 934),
                             StringTable::text(557), Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                             this);
            return false;
        }
        // Code "A1" with the text ROJO gives "A1(ROJO)"; DescripcionSufijo reads the key back from
        // the first two characters.
        respuesta = codigo.left(2) + u'(' + dado + u')';
        clave = codigo.left(2);
        cmdNinguna->setEnabled(false);
    } else {
        respuesta = codigo;
        clave = codigo.trimmed();
        cmdNinguna->setEnabled(true);
    }
    const QString descripcion = DescripcionSufijo(clave);
    QTreeWidgetItem *nueva =
        agregaFila(lstSelect, respuesta, descripcion, fila->data(0, Qt::UserRole));
    nueva->setToolTip(0, descripcion);
    nueva->setToolTip(1, descripcion);
    // Rows in lstAuto mean that the walk is under way. On the manual path the list is empty and
    // nothing advances. When the row came from lstAuto, this call deletes it, so fila must not be
    // used below.
    if (lstAuto->topLevelItemCount() > 0)
        SiguienteGrupo();
    return true;
}

void frmSufijos::cmdSel_Click()
{
    // A refused answer leaves the same group listed for another try.
    atrapa([this] { Seleccionar(lstAuto); });
}

void frmSufijos::cmdNinguna_Click()
{
    atrapa([this] {
        const int cuantas = lstAuto->topLevelItemCount();
        // A none answer needs a listed group.
        if (cuantas == 0)
            return;
        Reloj reloj;
        QTreeWidgetItem *ultima = lstAuto->topLevelItem(cuantas - 1);
        // The none answer is the group's two characters and "00": a last row "1203" gives "1200".
        // It counts as that group's answer in the final check.
        agregaFila(lstSelect, ultima->text(0).left(2) + QStringLiteral("00"),
                   QStringLiteral("(NINGUNA)"), ultima->data(0, Qt::UserRole));
        SiguienteGrupo();
    });
}

// Only shows the row in full; choosing it is left to cmdSel.
void frmSufijos::lstAuto_DblClick()
{
    QTreeWidgetItem *fila = lstAuto->currentItem();
    if (!fila)
        return;
    Dialogs::message(StringTable::text(696) + fila->text(0) + QStringLiteral(" - ") + fila->text(1),
                     StringTable::text(100), Dialogs::Icon::Information, Dialogs::Buttons::Ok,
                     this);
}

void frmSufijos::cmdRecomen_Click()
{
    Reloj reloj;
    // Counted before anything else changes, so a field validation still pending recognises the
    // restart and leaves the new state alone.
    ++m_recomienzos;
    // The focus stays where it was; on a button that starting again turns off it goes to the
    // button pressed, rather than to whatever follows it (Cancelar after Validar).
    if (QWidget *foco = focusWidget(); foco == cmdSel || foco == cmdNinguna || foco == cmdValid)
        cmdRecomen->setFocus(Qt::OtherFocusReason);
    lstSelect->clear();
    lstAuto->clear();
    lstMan->clear();
    cmdInsert->setEnabled(true);
    cmdAuto->setEnabled(true);
    cmdDel->setEnabled(true);
    // Comes back on when the manual field is validated or the walk reaches its end.
    cmdValid->setEnabled(false);
    adcSufVal->setTypeUse(2);
    cmdNinguna->setEnabled(false);
    cmdSel->setEnabled(false);
}

// Codes 1201, 1203 and A1 form the two groups 12 and A1, so exactly two answers are required. Only
// the number is compared, which works because both paths add one answer per group. Without any
// rows the result is false.
bool frmSufijos::VerificaCompletos() const
{
    QSet<QString> grupos;
    for (const ItemDb::FilaSufval &fila : ItemDb::LeeSUFVAL())
        grupos.insert(fila.sufval.left(2).toUpper());
    return !grupos.isEmpty() && grupos.size() == lstSelect->topLevelItemCount();
}

void frmSufijos::cmdValid_Click()
{
    atrapa([this] {
        {
            Reloj reloj;
            // Resolves the manual codes. After a finished walk this list is empty too, but then so
            // is lstMan, and the loop does nothing.
            if (lstAuto->topLevelItemCount() == 0) {
                for (int i = 0; i < lstMan->topLevelItemCount(); ++i) {
                    // Seleccionar works on the selected current row, so each row is made the only
                    // selected one in turn.
                    lstMan->clearSelection();
                    lstMan->setCurrentItem(lstMan->topLevelItem(i));
                    lstMan->topLevelItem(i)->setSelected(true);
                    // Asked again until acceptable; a cancelled question ends the round, which
                    // then lacks that group's answer.
                    m_preguntaCancelada = false;
                    // A plain code succeeds at the first call; only codes that ask for a text or
                    // number can repeat.
                    while (!Seleccionar(lstMan) && !m_preguntaCancelada) {
                    }
                }
            }
            if (!VerificaCompletos()) {
                // The next attempt adds its answers from the start, and leftovers from this round
                // would falsify the count.
                lstSelect->clear();
            } else {
                gSufijo.clear();
                // Each answer is followed by "-", the last one included: "1203" and "A1(ROJO)"
                // give "1203-A1(ROJO)-", the form that InitForm splits again.
                for (int i = 0; i < lstSelect->topLevelItemCount(); ++i)
                    gSufijo += lstSelect->topLevelItem(i)->text(0) + u'-';
                // Hiding alone would end the dialog with a rejected result; accept sets the
                // accepted one before exec returns.
                hide();
                accept();
                return;
            }
        }
        // Reached only when the check has failed, and after the block above has destroyed its
        // Reloj.
        Catalogo::MuestraError(1062);
        cmdNinguna->setEnabled(false);
    });
}
