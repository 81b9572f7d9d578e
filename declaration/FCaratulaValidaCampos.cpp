// The header form: the events of the fields after the destination type and the validators
// they call.
#include "FCaratula.h"

#include "BPrgnListas.h"
#include "ui_FCaratula.h"

#include "BCompartido.h"
#include "BCompartidoCampos.h"
#include "BMainFields.h"
#include "CDataBase.h"
#include "CatAyuda.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FCaratulaValida.h"
#include "FCaratulaValidaDb.h"
#include "Globals.h"
#include "StringTable.h"
#include "TercerorsOrg.h"
#include "ZelSrvConsultas.h"
#include "frmDecOfic.h"

#include <QLineEdit>

namespace {

// The help list of a query of the form's own: description in column 0, code in column 1.
void respondeLista(Entrel &field, EntrelListRequest &pedido,
                   const FCaratulaValidaDb::ConsultaLista &consulta, int anchoCodigo,
                   int anchoDescripcion, int textoCodigo = 158, int textoDescripcion = 159)
{
    // The column numbers follow the order of the SELECT, so a query passed in here has to name its
    // description first and its code second.
    pedido.sql = consulta.sql;
    pedido.params = consulta.params;
    pedido.codeColumn = 1;
    pedido.descColumn = 0;
    // Both entries must exist before they are indexed below. The list only grows: a request that
    // already brings two or more columns keeps them all.
    if (pedido.columns.size() < 2)
        pedido.columns.resize(2);
    pedido.columns[1].header = StringTable::text(textoCodigo);
    pedido.columns[1].width = anchoCodigo;
    pedido.columns[0].header = StringTable::text(textoDescripcion);
    pedido.columns[0].width = anchoDescripcion;
    field.setListConnection(Inicio::gDataBase->Connection());
}

// A catalogue list valid at the operation date.
void listaCatalogo(Entrel &field, EntrelListRequest &pedido, const char *tabla, const char *codigo,
                   const char *descripcion, const char *desde, const char *hasta, int anchoCodigo,
                   int anchoDescripcion)
{
    QString fecha = Inicio::gDataBase->OperDate();
    CatAyuda::ArmaListaCatalogo(field, QString::fromLatin1(tabla), QString::fromLatin1(codigo),
                                QString::fromLatin1(descripcion), fecha, QString::fromLatin1(desde),
                                QString::fromLatin1(hasta), pedido, anchoCodigo, anchoDescripcion,
                                1, 0);
}

// The type names used with this helper, such as DOCTRC and TABON, are the ones the checks hand to
// NatPtr, so a field's list and its check have to name the same type.
void listaPtr(Entrel &field, EntrelListRequest &pedido, const char *tipo)
{
    BPrgn::CargaListaPTR(field, QString::fromLatin1(tipo), pedido, 800, 2000);
}

// The kind letter of the complementary-information code is kept with the value field.
constexpr char TipoDato[] = "TipoDato";

} // namespace

// Connects each field's events to its rules. Handlers answer through the bool reference they
// receive: true in CheckValue refuses the value, and true in Validate says the field was not
// accepted. The emitter reads that answer when the signal returns, so the connections must stay
// direct. Run this once per form: a second run would connect the lambdas again and every check
// would run twice.
void FCaratula::conectaValidadores()
{
    // The form is the context object of the connection, so Qt drops the handlers when the form is
    // destroyed and the captured pointer is not used after that.
    const auto checkValue = [this](Entrel *field, auto handler) {
        connect(field, &Entrel::CheckValue, this, handler);
    };
    const auto validate = [this](Entrel *field, auto handler) {
        connect(field, &Entrel::Validate, this, handler);
    };
    const auto listRequest = [this](Entrel *field, auto handler) {
        connect(field, &Entrel::ListRequest, this, handler);
    };
    // For fields without a rule of their own: the answer is left as it came, and the header only
    // counts as changed.
    const auto modifica = [this](bool &) { gDDTModif = true; };

    // Parties and places.
    checkValue(ui->AcNddtimmioe, [this](bool &rechazo) {
        bool interactivo = true;
        QString nombre, mensajeVacio;
        LeeArchivo::ValidaNddtimmioe(ui->AcNddtimmioe->text(), rechazo, interactivo,
                                     ui->AcIsta->text(), nombre, this, mensajeVacio);
    });
    checkValue(ui->AcCddtiva, [this](bool &rechazo) {
        // The message text goes in empty and is not read afterwards; with a form the refusal is
        // shown in a box instead. The other handlers do the same with their own m.
        QString m;
        LeeArchivo::ValidaCddtiva(ui->AcCddtiva->text(), rechazo, this, m);
    });
    listRequest(ui->AcCddtiva,
                [this](EntrelListRequest &p) { listaPtr(*ui->AcCddtiva, p, "CONTRI"); });
    checkValue(ui->AcCddtpaidst, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaCddtpaidst(ui->AcCddtpaidst->text(), rechazo, this, m);
    });
    listRequest(ui->AcCddtpaidst, [this](EntrelListRequest &p) {
        listaCatalogo(*ui->AcCddtpaidst, p, "PAY", "CPAY", "LPAYABR", "DPAYEFF", "DPAYFIN", 800,
                      2000);
    });
    checkValue(ui->AcCddtBurdst, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaCddtBurdst(ui->AcCddtBurdst->text(), rechazo, this, m);
    });
    listRequest(ui->AcCddtBurdst, [this](EntrelListRequest &p) {
        respondeLista(*ui->AcCddtBurdst, p, FCaratulaValidaDb::ListaAduanas(), 800, 3000, 105, 107);
        // This has to follow respondeLista, which makes sure that both columns exist.
        p.columns[1].description = StringTable::text(106);
        p.columns[0].description = StringTable::text(108);
    });
    checkValue(ui->AcLddtnomfod, modifica);
    checkValue(ui->AcOrganismo, [this](bool &rechazo) { AcOrganismo_CheckValue(rechazo); });
    listRequest(ui->AcOrganismo, [this](EntrelListRequest &p) {
        respondeLista(*ui->AcOrganismo, p, FCaratulaValidaDb::ListaOrganismos(), 2500, 5000);
    });

    // General page.
    validate(ui->AcCddtmot, [this](bool &cancel) {
        // A refused code also empties the two fields that depend on it, so that neither keeps a
        // value entered for an earlier code.
        if (cancel) {
            ui->AcNddtnumcvt->setText(QString());
            ui->AcQddtregsus->setText(QString());
        }
    });
    checkValue(ui->AcCddtmot, [this](bool &rechazo) { AcCddtmot_CheckValue(rechazo); });
    listRequest(ui->AcCddtmot, [this](EntrelListRequest &p) {
        respondeLista(*ui->AcCddtmot, p, FCaratulaValidaDb::ListaMotivos(Constantes::gImpExp), 2500,
                      5000);
    });
    validate(ui->AcNddtnumcvt, [this](bool &cancel) {
        // A number left as it stood is no change of the header.
        if (!cancel && !ui->AcNddtnumcvt->leftUnchanged())
            gDDTModif = true;
    });
    checkValue(ui->AcNddtnumcvt, modifica);
    checkValue(ui->AcQddtregsus, [this](bool &rechazo) {
        // An optional deadline may stay empty; one given must be a number of days.
        if (ui->AcQddtregsus->text().isEmpty() &&
            ui->AcQddtregsus->typeUse() == Entrel::UseOptional)
            return;
        QString m;
        // This validator returns true for a good value instead of setting the flag, so its result
        // is negated and replaces whatever the flag held.
        rechazo = !LeeArchivo::ValidaQddtregsus(ui->AcQddtregsus->value(), m);
    });
    checkValue(ui->AcIdal, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaIdal(ui->AcIdal->value().toText(), rechazo, this, m);
    });
    // The button of this field is served by ButtonClick, which opens a picker form; no ListRequest
    // handler is connected for it.
    ui->AcIdal->setTypeOfList(Entrel::ListSearch);
    ui->AcIdal->setButtonVisible(true);
    connect(ui->AcIdal, &Entrel::ButtonClick, this, [this] { AcIdal_ButtonClick(); });
    checkValue(ui->AcDddtdjv, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaDddtdjv(ui->AcDddtdjv->value(), rechazo, this, m);
    });
    checkValue(ui->AcReferencia, modifica);

    // Amounts.
    const std::pair<Entrel *, Entrel *> pares[] = {{ui->AcCddtdevfob, ui->AcMddtfob},
                                                   {ui->AcCddtdevfle, ui->AcMddtfle},
                                                   {ui->AcCddtdevass, ui->AcMddtass}};
    for (const auto &[moneda, monto] : pares) {
        // The two pointers are copied into the lambda because the array of pairs is gone when this
        // function returns. They are renamed in the capture since C++17 does not let a structured
        // binding be captured by name.
        validate(moneda, [this, moneda = moneda, monto = monto](bool &cancel) {
            monedaSale(moneda, monto, cancel);
        });
        listRequest(moneda, [moneda = moneda](EntrelListRequest &p) {
            listaCatalogo(*moneda, p, "DEV", "CDEV", "LDEV", "DDEVEFF", "DDEVFIN", 800, 2000);
        });
    }
    checkValue(ui->AcCddtdevfob, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaCddtdevfob(ui->AcCddtdevfob->text(), rechazo, this, m);
    });
    checkValue(ui->AcCddtdevfle, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaCddtdevfle(ui->AcCddtdevfle->text(), rechazo, this, m);
    });
    checkValue(ui->AcCddtdevass, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaCddtdevass(ui->AcCddtdevass->text(), rechazo, this, m);
    });
    checkValue(ui->AcMddtfob, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaMddtfob(ui->AcMddtfob->value(), rechazo, this,
                                  QStringLiteral("AcCddtdevfob"), QStringLiteral("AcMddtfob"), m);
    });
    checkValue(ui->AcMddtfle, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaMddtfle(ui->AcMddtfle->value(), rechazo, this,
                                  QStringLiteral("AcCddtdevfle"), QStringLiteral("AcMddtfle"), m);
    });
    // The refusal flag is not looked at, so the amount is matched with its currency whether or not
    // it was accepted.
    validate(ui->AcMddtfle, [this](bool &) {
        BCompartido::LimpiaMontoSinDivisa(*ui->AcCddtdevfle, *ui->AcMddtfle);
    });
    checkValue(ui->AcMddtass, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaMddtass(ui->AcMddtass->value(), rechazo, this, m);
    });
    validate(ui->AcMddtass, [this](bool &cancel) { AcMddtass_Validate(cancel); });
    checkValue(ui->AcPorcen, [this](bool &rechazo) {
        LeeArchivo::ValidaPorcen(ui->AcPorcen->value(), rechazo, this);
    });
    checkValue(ui->AcAjuinc, [this](bool &rechazo) {
        LeeArchivo::ValidaAjuinc(ui->AcAjuinc->value(), rechazo, this);
    });
    checkValue(ui->AcAjuDed, [this](bool &rechazo) {
        LeeArchivo::ValidaAjuDed(ui->AcAjuDed->value(), rechazo, this);
    });
    checkValue(ui->AcCddtfacpag, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaCddtfacpag(ui->AcCddtfacpag->text(), rechazo, this, m);
    });
    listRequest(ui->AcCddtfacpag,
                [this](EntrelListRequest &p) { listaPtr(*ui->AcCddtfacpag, p, "TABON"); });
    checkValue(ui->AcCddtincote, [this](bool &rechazo) {
        QString m;
        LeeArchivo::ValidaCddtincote(ui->AcCddtincote->text(), rechazo, this, m);
    });
    listRequest(ui->AcCddtincote, [this](EntrelListRequest &p) {
        listaCatalogo(*ui->AcCddtincote, p, "INC", "CINC", "LINC", "DINCEFF", "DINCFIN", 1600,
                      3000);
    });

    // Invoices, complementary information and third parties.
    checkValue(ui->acPresencia, [this](bool &rechazo) {
        // Set before the check, so even a refused answer marks the header as changed.
        gDDTModif = true;
        const QString respuesta = ui->acPresencia->value().toText();
        if (respuesta != Constantes::gSi && respuesta != Constantes::gNo) {
            Catalogo::MuestraError(2150);
            rechazo = true;
        }
    });
    listRequest(ui->acPresencia,
                [this](EntrelListRequest &p) { listaPtr(*ui->acPresencia, p, "TABON"); });
    // What the original did on losing the focus runs once the field was left with its
    // value accepted, so that it sees the value just checked.
    validate(ui->acPresencia, [this](bool &cancel) {
        if (!cancel)
            acPresencia_LostFocus();
    });
    // The value is emptied each time the code is left, accepted or not, because its kind, mask and
    // length depend on the code.
    validate(ui->AcCzcp, [this](bool &) { limpiaValorComplementario(); });
    checkValue(ui->AcCzcp, [this](bool &rechazo) { AcCzcp_CheckValue(rechazo); });
    listRequest(ui->AcCzcp, [this](EntrelListRequest &p) {
        respondeLista(*ui->AcCzcp, p, FCaratulaValidaDb::ListaComplementarios(), 2000, 3000);
    });
    checkValue(ui->AcMcpl, [this](bool &rechazo) {
        // Only the field name matters in this call. ValidaMcpl reads the kind and the text from
        // the form itself, and the empty strings and zeros stand in parameters it uses only
        // without a field.
        QString m;
        LeeArchivo::ValidaMcpl(QStringLiteral("AcMcpl"), rechazo, QString(), QString(), this, 0, 0,
                               m);
    });
    listRequest(ui->AcMcpl, [this](EntrelListRequest &p) { listaPtr(*ui->AcMcpl, p, "TABON"); });
    validate(ui->AcTipo, [this](bool &cancel) { AcTipo_Validate(cancel); });
    checkValue(ui->AcTipo, [this](bool &rechazo) { AcTipo_CheckValue(rechazo); });
    listRequest(ui->AcTipo, [this](EntrelListRequest &p) { listaPtr(*ui->AcTipo, p, "DOCTRC"); });
    validate(ui->AcNumero, [this](bool &cancel) { AcNumero_Validate(cancel); });
    checkValue(ui->AcNumero, [this](bool &rechazo) { AcNumero_CheckValue(rechazo); });
    checkValue(ui->AcNombre, modifica);
    checkValue(ui->AcDomicilio, modifica);
}

void FCaratula::AcOrganismo_CheckValue(bool &rechazo)
{
    const QString organismo = ui->AcOrganismo->text();
    // An empty code is accepted, and the label keeps the name it showed before.
    if (organismo.isEmpty())
        return;
    QString nombre;
    if (TercerorsOrg::ValidaOrganismo(organismo, nombre)) {
        ui->lblDecOrganismo->setText(nombre);
        return;
    }
    Dialogs::message(QStringLiteral("NO existe el organismo"), QString::fromUtf16(ApplicationTitle),
                     Dialogs::Icon::Critical);
    rechazo = true;
}

void FCaratula::AcIdal_ButtonClick()
{
    frmDecOfic &picker = frmDecOfic::Carga();
    picker.InitForm();
    // The choice is copied into a string of its own before Descarga, so that nothing is read from
    // the picker once it has been unloaded.
    const QString elegida = picker.gDeclaracion;
    frmDecOfic::Descarga();
    // The choice is stored as it comes: an empty one replaces what the field held.
    ui->AcIdal->setValue(elegida);
}

// Leaving a currency: the percentage follows the three currencies, the amount its currency.
// The focus goes on to the amount beside it, never past it to the percentage: an amount typed
// there would be taken as a percentage.
void FCaratula::monedaSale(Entrel *moneda, Entrel *monto, bool &cancel)
{
    // The insurance currency differs from the other two: even when it is refused the percentage
    // indicator is brought up to date, while a refused FOB or freight currency changes nothing.
    const bool seguro = moneda == ui->AcCddtdevass;
    if (cancel && !seguro)
        return;
    // This comes before porcentajeDeMontos, which looks at the use AcPorcen has at that moment and
    // does nothing when the field does not apply.
    IndicadorPorcentaje();
    if (cancel)
        return;
    // A currency that was just emptied starts no calculation; the percentage is left to the
    // indicator step above.
    if (!moneda->text().isEmpty())
        porcentajeDeMontos();
    BCompartido::LimpiaMontoSinDivisa(*moneda, *monto);
    // A currency in place makes its amount mandatory. This follows the clean-up, so the amount's
    // state is set after its content has been settled.
    if (moneda->value().toText().isEmpty())
        BMain::MuestraEstadoCampo(monto, QString());
    else
        monto->setTypeUse(Entrel::UseMandatory);
}

// Takes the same steps as monedaSale, in the same order: indicator, percentage, then the amount
// against its currency. A refused amount changes none of them.
void FCaratula::AcMddtass_Validate(bool &cancel)
{
    if (cancel)
        return;
    IndicadorPorcentaje();
    porcentajeDeMontos();
    BCompartido::LimpiaMontoSinDivisa(*ui->AcCddtdevass, *ui->AcMddtass);
}

// The percentage from the amounts, when FOB, freight and insurance are in one currency.
void FCaratula::porcentajeDeMontos()
{
    // Where the percentage does not apply, nothing may be written into its field, even if all
    // three amounts are there.
    if (ui->AcPorcen->typeUse() == Entrel::UseNotApplicable)
        return;
    const QString fob = ui->AcCddtdevfob->value().toText();
    // FOB is compared with each of the other two, which is enough to know that all three agree.
    // Three empty currencies agree as well, so the test of the amounts below is still needed.
    if (fob != ui->AcCddtdevfle->value().toText() || fob != ui->AcCddtdevass->value().toText())
        return;
    // All three amounts must be written. An empty one is not taken as 0, so a header filled in
    // halfway gives no percentage.
    if (ui->AcMddtass->text().isEmpty() || ui->AcMddtfob->text().isEmpty() ||
        ui->AcMddtfle->text().isEmpty())
        return;
    const Decimal base = ui->AcMddtfob->value().toDecimal() + ui->AcMddtfle->value().toDecimal();
    // No percentage of nothing: an FOB and freight of 0 leave it as it is.
    if (base.sign() == 0)
        return;
    // The base is FOB plus freight. With FOB 900, freight 100 and insurance 20 the result is 100 *
    // 20 / 1000 = 2.
    ponPorcentaje(Decimal(100) * ui->AcMddtass->value().toDecimal() / base);
    // The calculated percentage counts as accepted text, so the user does not have to confirm a
    // value that was not typed.
    ui->AcPorcen->setIsTextOk(true);
}

void FCaratula::acPresencia_LostFocus()
{
    // Any value other than gSi counts as a no. The flag then decides the reference field, both
    // buttons and the list together, so they cannot disagree.
    gDestConFact = ui->acPresencia->value().toText() == Constantes::gSi;
    ui->AcReferencia->setTypeUse(gDestConFact ? Entrel::UseOptional : Entrel::UseNotApplicable);
    ui->BInsFac->setEnabled(gDestConFact);
    ui->BBajaFac->setEnabled(gDestConFact);
    // A no discards the rows of the list at once; changing the answer back to yes does not bring
    // them back here.
    if (!gDestConFact)
        ui->lstFact->clear();
}

void FCaratula::limpiaValorComplementario()
{
    // The field becomes optional and loses its value, but its TipoDato property stays as it is:
    // AcCzcp_CheckValue is where the kind gets written.
    ui->AcMcpl->setTypeUse(Entrel::UseOptional);
    ui->AcMcpl->setValue(Value());
}

void FCaratula::AcCzcp_CheckValue(bool &rechazo)
{
    // Starts from the kind already kept, because ValidaCzcp writes it only once the code has been
    // found. An empty or unknown code therefore leaves the property unchanged instead of blanking
    // it.
    QString tipo = ui->AcMcpl->property(TipoDato).toString();
    // Mask and length are received only because the validator returns them; with a form it has
    // already applied them to the value field.
    int mascara = 0;
    int largo = 0;
    QString m;
    LeeArchivo::ValidaCzcp(ui->AcCzcp->text(), rechazo, this, tipo, mascara, largo, m);
    ui->AcMcpl->setProperty(TipoDato, tipo);
}

void FCaratula::AcTipo_Validate(bool &cancel)
{
    // An accepted type that is not empty keeps the data of the third party. A refused or emptied
    // one clears number, name and address, which were entered for that type.
    if (!cancel && !ui->AcTipo->value().toText().isEmpty())
        return;
    for (Entrel *field : {ui->AcNumero, ui->AcNombre, ui->AcDomicilio}) {
        field->setText(QString());
        BMain::MuestraEstadoCampo(field, QString());
    }
}

void FCaratula::AcTipo_CheckValue(bool &rechazo)
{
    gDDTModif = true;
    const QString tipo = ui->AcTipo->text();
    // An empty type is no error here; AcTipo_Validate clears the dependent fields in that case.
    if (tipo.isEmpty())
        return;
    if (Inicio::gDataBase->NatPtr(QStringLiteral("DOCTRC"), tipo) == -1) {
        Catalogo::MuestraError(2020);
        rechazo = true;
    }
}

void FCaratula::AcNumero_Validate(bool &cancel)
{
    // The number means nothing without an accepted type, so the focus returns there first,
    // whatever the outcome of the number's own check.
    if (!ui->AcTipo->isTextOk()) {
        ui->AcTipo->SetFocus();
        return;
    }
    // Both fields are UseShown when AcNumero_CheckValue filled them from the register. There is
    // nothing left to type then, and the focus skips them and goes to the insert button.
    if (!cancel && ui->AcNombre->typeUse() == Entrel::UseShown &&
        ui->AcDomicilio->typeUse() == Entrel::UseShown)
        ui->BInsTrc->setFocus();
}

// The checks go from local to remote: type, form of the number, comparison with the header, and
// only then the query to the register. Each refusal leaves at once, so name and address are
// touched only for a number that passed them all.
void FCaratula::AcNumero_CheckValue(bool &rechazo)
{
    gDDTModif = true;
    const QString numero = ui->AcNumero->text();
    if (numero.isEmpty())
        return;
    CDataBase &db = *Inicio::gDataBase;
    // The lambda returns void, which lets a check refuse and leave in a single return statement.
    const auto rehusa = [&](int mensaje) {
        Catalogo::MuestraError(mensaje);
        rechazo = true;
    };
    // The type is looked up again because the number can be checked before a valid type was
    // chosen. Any type that does not map to 6 is refused, including others that AcTipo_CheckValue
    // accepts.
    if (db.NatPtr(QStringLiteral("DOCTRC"), ui->AcTipo->text()) != 6)
        return rehusa(2020);
    if (!Catalogo::ValidaCuit(numero))
        return rehusa(2003);
    // The third party must not be the one already entered in AcNddtimmioe of the same header.
    if (numero == ui->AcNddtimmioe->text())
        return rehusa(2005);
    ZelSrv::DatosIPR entrada;
    QString error;
    const bool registrado = ZelSrv::ConsultaIPR(numero, entrada, 0, error);
    // The state is tested only for a registered number, because the record holds no answer
    // otherwise. A state that does not map to 1 refuses the number.
    if (registrado && db.NatPtr(QStringLiteral("ETAIPR"), entrada.campo[7]) != 1)
        return rehusa(420);
    // Not registered, or the register could not answer: the user types name and address. What
    // was typed survives the check that runs again when the row is inserted; only the register's
    // texts are cleared.
    const int uso = registrado ? Entrel::UseShown : Entrel::UseOptional;
    for (auto [field, texto] :
         {std::pair{ui->AcNombre, registrado ? entrada.campo[5] : QString()},
          std::pair{ui->AcDomicilio, registrado ? entrada.campo[6] : QString()}}) {
        // Has to be read before setTypeUse overwrites it. If a registered number filled the name
        // and an unregistered one follows, the old use is UseShown and the register's name is
        // cleared. When that second number is checked again the use is already UseOptional, so the
        // name typed meanwhile stays.
        const bool delRegistro = field->typeUse() == Entrel::UseShown;
        field->setTypeUse(uso);
        if (registrado || delRegistro)
            field->setText(texto);
    }
}

void FCaratula::AcCddtmot_CheckValue(bool &rechazo)
{
    qint16 plazo = 0;
    QString m;
    LeeArchivo::ValidaCddtmot(ui->AcCddtmot->text(), rechazo, plazo, this, m);
    // An empty code is accepted but brings no deadline, so the field keeps what it has.
    if (rechazo || ui->AcCddtmot->text().isEmpty())
        return;
    if (!EsTransito(ui->AcCddtmot->text())) {
        BMain::MuestraEstadoCampo(ui->AcQddtregsus, QString());
        // Outside transit the deadline is the one ValidaCddtmot returned for this code, and it
        // replaces any number of days typed before.
        ui->AcQddtregsus->setValue(int(plazo));
        return;
    }
    // In transit the deadline is the travel time to the office of destination, not typed.
    setFieldUse(QStringLiteral("AcQddtregsus"), 3);
    QString sinTexto;
    const qint16 dias = BCompartido::PlazoTransito(ui->AcCddtBurdst->text(), sinTexto);
    // A negative number of days means that no travel time was obtained for the office. The
    // destination field is marked as not accepted along with refusing this code, since the office
    // is what has to change. Zero days is a valid result.
    if (dias < 0) {
        ui->AcCddtBurdst->setIsTextOk(false);
        rechazo = true;
        return;
    }
    ui->AcQddtregsus->setValue(int(dias));
}

// The form as the validators see it: the other fields.

QString FCaratula::fieldText(const QString &field) const
{
    // The validators know the fields by name only, such as AcCddtdevfob, and campo turns that name
    // into the field on the form.
    return campo(field).text();
}

Value FCaratula::fieldValue(const QString &field) const
{
    return campo(field).value();
}

void FCaratula::setFieldText(const QString &field, const QString &text)
{
    campo(field).setText(text);
}

int FCaratula::fieldUse(const QString &field) const
{
    return campo(field).typeUse();
}

void FCaratula::setFieldTextOk(const QString &field, bool ok)
{
    campo(field).setIsTextOk(ok);
}

bool FCaratula::revalidateField(const QString &field)
{
    bool cancel = false;
    // NewValidate reports a refusal through its argument, so the result is inverted: true means
    // the field was accepted.
    campo(field).NewValidate(cancel);
    return !cancel;
}

void FCaratula::setFieldInput(const QString &field, int typeMask, int maxLength, int typeOfList)
{
    Entrel &f = campo(field);
    // A negative argument leaves that property alone. ValidaCzcp relies on this: it sets mask and
    // length with a list type of -1, and later the list type alone with -1 for the other two.
    if (typeMask >= 0)
        f.setTypeMask(typeMask);
    if (maxLength >= 0)
        f.setMaxLength(maxLength);
    if (typeOfList >= 0)
        f.setTypeOfList(typeOfList);
}

void FCaratula::setFieldNumericMask(const QString &field, const QString &pattern)
{
    BMain::FijaMascaraNumerica(&campo(field), pattern);
}

QString FCaratula::valueKind(const QString &field) const
{
    // Gives an empty string until a kind has been stored. AcCzcp_CheckValue stores it after
    // ValidaCzcp returns, so during that call the earlier kind is still read here.
    return campo(field).property(TipoDato).toString();
}

void FCaratula::setICPLDIFF(const QString &value)
{
    gICPLDIFF = value;
}

void FCaratula::recalculaSeguro()
{
    Montos_Porcent();
}

void FCaratula::borraImporteSinMoneda(const QString &moneda, const QString &monto)
{
    BCompartido::LimpiaMontoSinDivisa(campo(moneda), campo(monto));
}
