// The header-field validators of the complementary information: its code and its value.
#include "FCaratulaValida.h"

#include "CDataBase.h"
#include "FCaratulaValidaComun.h"
#include "Globals.h"
#include "LeeArchivo.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <QDate>

namespace LeeArchivo {

using namespace Valida;

namespace {

// Texts of the string table for a refused value.
constexpr int TextoNoNumerico = 845;
constexpr int TextoFechaInvalida = 846;
constexpr int TextoLargoInvalido = 847;
constexpr int TextoCodigoInvalido = 848;

// These numbers serve twice: as the type mask given to the form's field, and in ValidaMcpl to
// choose the format check for a value that comes without a field.
constexpr int MascaraFecha = 5;
constexpr int MascaraNumero = 7;

} // namespace

// Turns the option number into kind letter, mask, greatest length and list type. Option 1 gives N,
// mask 7, length 13 and list 0. An unknown option, -1 included, becomes text of a single
// character.
TipoValorCpl TipoValorComplementario(int opcion)
{
    switch (opcion) {
    case 1:
        return {QStringLiteral("N"), MascaraNumero, 13, 0};
    case 2:
        return {QStringLiteral("T"), 0, 40, 0};
    case 3:
        return {QStringLiteral("B"), 0, 1, 1};
    case 4:
        // The length of 0 is no limit for dates: ValidaMcpl skips its length test for this mask,
        // as 10 characters would otherwise exceed it.
        return {QStringLiteral("D"), MascaraFecha, 0, 3};
    default:
        return {QStringLiteral("T"), 0, 1, 0};
    }
}

void ValidaCzcp(const QString &codigo, bool &rechazo, CaratulaForm *form, QString &tipo,
                int &mascara, int &largo, QString &mensaje)
{
    if (form)
        form->setDDTModif(true);
    // An empty code passes and leaves tipo, mascara and largo as the caller set them.
    if (codigo.isEmpty())
        return;
    try {
        CDataBase &db = *Inicio::gDataBase;
        Recordset zcp;
        QString fecha;
        // The code is bound as typed, quotes and all.
        if (!db.ValidaRefCompuestos(QStringLiteral("ZCP"), QStringLiteral("CZCP"), codigo,
                                    QStringLiteral("IZCPIG"), QStringLiteral("G"), fecha,
                                    QStringLiteral("DZCPINI"), QStringLiteral("DZCPFIN"), zcp))
            return rehusa(300, rechazo, form, mensaje);
        const TipoValorCpl clase = TipoValorComplementario(db.NatPtr(
            QStringLiteral("TIPO"), UtilFnc::LeeCampoTexto(zcp.value(QStringLiteral("CZCPTYP")))));
        // Filled in before the test for a form, because a caller without one needs them to check
        // the value with ValidaMcpl.
        tipo = clase.letra;
        mascara = clase.mascara;
        largo = clase.largo;
        if (!form)
            return;
        const QString valor = QStringLiteral("AcMcpl");
        if (clase.letra == u"N")
            form->setFieldNumericMask(
                valor, UtilFnc::LeeCampoTexto(zcp.value(QStringLiteral("CZCPMASCAR"))));
        else
            form->setFieldInput(valor, clase.mascara, clase.largo, -1);
        // The list type is set apart from the rest because the numeric branch above does not go
        // through setFieldInput.
        form->setFieldInput(valor, -1, -1, clase.tipoLista);
        // Whatever the value field holds was accepted under the earlier kind, so it has to be
        // checked again.
        form->setFieldTextOk(valor, false);
        form->setICPLDIFF(UtilFnc::LeeCampoTexto(zcp.value(QStringLiteral("IZCPDIF"))));
    } catch (const std::exception &e) {
        falla(e, rechazo, form, mensaje);
    }
}

void ValidaMcpl(const QString &campoValor, bool &rechazo, const QString &tipo, const QString &valor,
                CaratulaForm *form, int mascara, int largo, QString &mensaje)
{
    // With a form and a field name, kind and text come from the form and the arguments are
    // ignored. Otherwise the arguments count, and mask and length are checked here.
    const bool conCampo = form && !campoValor.isEmpty();
    QString clase = tipo;
    QString texto = valor;
    if (conCampo) {
        clase = form->valueKind(campoValor);
        texto = form->fieldText(campoValor);
        form->setDDTModif(true);
    }
    // Without a field name the refusal goes into the message text, even if a form was passed.
    CaratulaForm *const caja = conCampo ? form : nullptr;
    if (texto.isEmpty())
        return;
    try {
        if (!conCampo) {
            if (mascara == MascaraFecha) {
                const QDate fecha = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
                // Writing the date back must give the same text, so 05/03/2024 passes while
                // 31/02/2024 is refused as no date.
                if (!fecha.isValid() || fecha.toString(QStringLiteral("dd/MM/yyyy")) != texto)
                    return rehusaTexto(TextoFechaInvalida, rechazo, caja, mensaje);
            }
            if (mascara == MascaraNumero && !EsNumeroValido(texto, QStringLiteral("#,##0.0")))
                return rehusaTexto(TextoNoNumerico, rechazo, caja, mensaje);
            // The greatest length itself is allowed: for a limit of 40, 40 characters pass and 41
            // are refused.
            if (mascara != MascaraFecha && texto.size() > largo)
                return rehusaTexto(TextoLargoInvalido, rechazo, caja, mensaje);
        }
        // Checked in both modes, since neither mask nor length can tell whether the code exists.
        if (clase == u"B" && Inicio::gDataBase->NatPtr(QStringLiteral("TABON"), texto) == -1)
            return rehusaTexto(TextoCodigoInvalido, rechazo, caja, mensaje);
    } catch (const std::exception &e) {
        falla(e, rechazo, caja, mensaje);
    }
}

} // namespace LeeArchivo
