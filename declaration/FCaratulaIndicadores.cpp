// The header form: field states by destination type, and the insurance percentage.
#include "FCaratula.h"

#include "ui_FCaratula.h"

#include "BMainFields.h"
#include "CDataBase.h"
#include "CatalogoSubregimen.h"
#include "Decimal.h"
#include "Entrel.h"
#include "Globals.h"
#include "Inicio.h"
#include "UtilFnc.h"

namespace {

// The column as trimmed-down text serves two uses: a state letter for MuestraEstadoCampo, and the
// code aplicaPagina compares to decide on a whole page.
QString letra(const Recordset &gen, const char *columna)
{
    return UtilFnc::LeeCampoTexto(gen.value(QString::fromLatin1(columna)));
}

constexpr int NoAplicable = Entrel::UseNotApplicable;

} // namespace

// Sets the five general fields from the GEN row and closes page 0 only if none of them can be
// used. One usable field is enough to keep the page, and nothing here opens it again.
void FCaratula::IndicadoresInfGral(Recordset &gen)
{
    const std::pair<Entrel *, const char *> campos[] = {
        {ui->AcCddtmot, "cddtmot"},       {ui->AcNddtnumcvt, "nddtnumcvt"},
        {ui->AcQddtregsus, "qddtregsus"}, {ui->AcIdal, "idal"},
        {ui->AcDddtdjv, "dddtdjv"},
    };
    bool ninguno = true;
    for (const auto &[field, columna] : campos) {
        BMain::MuestraEstadoCampo(field, letra(gen, columna));
        // The use is read back from the field after its letter is applied, so the test sees the
        // resulting state and not the letter.
        ninguno = ninguno && field->typeUse() == NoAplicable;
    }
    if (ninguno) {
        Inicio::HabilitaControl(ui->TInfo, false, 0);
        // Page 0 has just been disabled, so the amounts page is brought to the front instead.
        ui->TInfo->setCurrentIndex(1);
    }
}

// The state of page 1 must be settled before this runs: while it is disabled, every field here
// gets "P" whatever the GEN row holds.
void FCaratula::IndicadoresMontos(Recordset &gen)
{
    const bool habilitada = ui->TInfo->isTabEnabled(1);
    const auto aplica = [&](Entrel *field, const QString &letraGen) {
        BMain::MuestraEstadoCampo(field, habilitada ? letraGen : QStringLiteral("P"));
    };
    aplica(ui->AcCddtdevfob, letra(gen, "cddtdevfob"));
    // This has to come before the adjustments, which take their state from this field's tag.
    aplica(ui->AcMddtfob, letra(gen, "mddtfob"));
    aplica(ui->AcCddtdevass, letra(gen, "cddtdevass"));
    aplica(ui->AcMddtass, letra(gen, "mddtass"));
    // The percentage starts closed; IndicadorPorcentaje opens it once the three currencies are
    // filled in and agree.
    aplica(ui->AcPorcen, QStringLiteral("P"));
    // The adjustments apply when the FOB total can be entered ("O", "F", "C", "1" to "5").
    const QString ajustes =
        ui->AcMddtfob->tag().toInt() > -10 ? QStringLiteral("F") : QStringLiteral("P");
    aplica(ui->AcAjuinc, ajustes);
    aplica(ui->AcAjuDed, ajustes);
    aplica(ui->AcCddtdevfle, letra(gen, "cddtdevfle"));
    aplica(ui->AcMddtfle, letra(gen, "mddtfle"));
    aplica(ui->AcCddtfacpag, letra(gen, "cddtfacpag"));
    aplica(ui->AcCddtincote, letra(gen, "cddtincote"));
}

void FCaratula::aplicaPagina(Recordset &gen, const char *columna, int pagina,
                             const QList<Entrel *> &campos, QWidget *alta, QWidget *baja,
                             QTreeWidget *lista)
{
    // The page applies unless the GEN column holds the "not allowed" code of PTR FP.
    QString noPermitido;
    Inicio::gDataBase->PtrNat(QStringLiteral("FP"), 2, noPermitido);
    const bool habilitada = letra(gen, columna) != noPermitido;
    // One decision drives the tab, its fields, both buttons and the list, so they cannot disagree.
    Inicio::HabilitaControl(ui->TInfo, habilitada, qint16(pagina));
    for (Entrel *field : campos)
        BMain::MuestraEstadoCampo(field, habilitada ? QStringLiteral("F") : QStringLiteral("P"));
    // The cast gives the braced list a single element type; without it the loop would not compile.
    for (QWidget *control : {alta, baja, static_cast<QWidget *>(lista)})
        Inicio::HabilitaControl(control, habilitada);
}

void FCaratula::IndicadoresInfCompl(Recordset &gen)
{
    aplicaPagina(gen, "ICPL", 2, {ui->AcCzcp, ui->AcMcpl}, ui->BInsertar, ui->BBaja, ui->lstInfo);
}

// The list is emptied whether or not the page applies, so no earlier third party stays behind.
void FCaratula::IndicadoresTerceros(Recordset &gen)
{
    ui->lstTrf->clear();
    aplicaPagina(gen, "ITRC", 4, {ui->AcTipo, ui->AcNumero, ui->AcDomicilio, ui->AcNombre},
                 ui->BInsTrc, ui->BBajaTrc, ui->lstTrf);
}

// Invoices depend on the catalogue for the destination type at the operation date, not on a GEN
// column, which is why no row is passed. The answer is kept in gDestConFact.
void FCaratula::IndicadoresFactura()
{
    const bool conFacturas =
        Catalogo::TieneCstaFac(ui->AcIsta->text(), Inicio::gDataBase->OperDate());
    ui->lstFact->clear();
    Inicio::HabilitaControl(ui->TInfo, conFacturas, 3);
    ui->lstFact->setEnabled(conFacturas);
    gDestConFact = conFacturas;
    const QString estado = conFacturas ? QStringLiteral("F") : QStringLiteral("P");
    BMain::MuestraEstadoCampo(ui->acPresencia, estado);
    BMain::MuestraEstadoCampo(ui->AcReferencia, estado);
    // The affirmative presence answer enables them.
    ui->BInsFac->setEnabled(false);
    ui->BBajaFac->setEnabled(false);
}

// Opens the percentage only for one shared currency. Three empty fields would also equal one
// another, so emptiness is tested apart: with FOB and insurance in the same currency and freight
// empty, the state is "P".
void FCaratula::IndicadorPorcentaje()
{
    const QString fob = ui->AcCddtdevfob->value().toText();
    const QString seguro = ui->AcCddtdevass->value().toText();
    const QString flete = ui->AcCddtdevfle->value().toText();
    const bool unaMoneda =
        !fob.isEmpty() && !seguro.isEmpty() && !flete.isEmpty() && fob == seguro && flete == seguro;
    BMain::MuestraEstadoCampo(ui->AcPorcen, unaMoneda ? QStringLiteral("F") : QStringLiteral("P"));
    update();
}

// Insurance is the percentage of FOB plus freight: 1000 and 200 at 1,5 give 18,00. If an amount,
// the percentage or the insurance currency is missing, or the currencies differ, the insurance
// amount stays as it was.
void FCaratula::Montos_Porcent()
{
    if (ui->AcMddtfob->text().isEmpty() || ui->AcPorcen->text().isEmpty() ||
        ui->AcCddtdevass->text().isEmpty() || ui->AcMddtfle->text().isEmpty())
        return;
    const QString fob = ui->AcCddtdevfob->value().toText();
    if (fob != ui->AcCddtdevass->value().toText() || ui->AcCddtdevfle->value().toText() != fob)
        return;
    // The percentage comes through porcentaje() because the field may show a rounded figure.
    const Decimal seguro =
        (ui->AcMddtfob->value().toDecimal() + ui->AcMddtfle->value().toDecimal()) *
        (porcentaje() / Decimal(100));
    ui->AcMddtass->setText(seguro.format(2));
}

// The field shows two decimals: a percentage taken from the amounts keeps its exact value
// while the field shows it untouched, so that storing gives back the insurance as typed
// (30 of 3300 is 0,91 shown, and 0,91 of 3300 would be 30,03).
void FCaratula::ponPorcentaje(const Decimal &exacto)
{
    // The value goes in first so that the text remembered below is the field's own rendering of
    // it, which porcentaje() compares later.
    ui->AcPorcen->setValue(exacto);
    m_porcentajeExacto = exacto;
    m_porcentajeMostrado = ui->AcPorcen->text();
}

Decimal FCaratula::porcentaje() const
{
    // Any change to the shown text makes the field's own value count again. The empty test keeps
    // an empty field from matching when no exact percentage has been set.
    if (!m_porcentajeMostrado.isEmpty() && ui->AcPorcen->text() == m_porcentajeMostrado)
        return m_porcentajeExacto;
    return ui->AcPorcen->value().toDecimal();
}
