// The header-field validators shared by the header form and the file import: the
// destination type.
#include "LeeArchivoCaratula.h"

#include "CDataBase.h"
#include "CaratulaForm.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "FCaratulaValidaComun.h"
#include "Globals.h"
#include "RegistryCounters.h"
#include "StringTable.h"
#include "TercerorsOrg.h"
#include "UtilFnc.h"

namespace LeeArchivo {

using Valida::Espera;
using Valida::rehusa;

// Written by ValidaIsta as soon as the STA row is found, ahead of the remaining checks.
bool gEsEntrada = false;

namespace {

// Takes a plain literal for the column, so the names in EstadosGen can be passed as they are.
QString texto(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(columna)));
}

// Fields whose state the GEN row gives directly; the IVA registration follows the importer
// and the term follows the motive until the general page's own indicators set it again.
constexpr struct
{
    const char *campo;
    // Its text in the GEN row becomes the state of `campo`; a column may serve two fields.
    const char *columna;
} EstadosGen[] = {
    {"AcNddtimmioe", "nddtimmioe"}, {"AcCddtiva", "nddtimmioe"},
    {"AcLddtnomfod", "lddtnomfod"}, {"AcIdal", "idal"},
    {"AcCddtBurdst", "cddtburdst"}, {"AcCddtpaidst", "cddtpaidst"},
    {"AcNddtnumcvt", "nddtnumcvt"}, {"AcCddtmot", "cddtmot"},
    {"AcQddtregsus", "cddtmot"},    {"AcDddtdjv", "dddtdjv"},
};

} // namespace

// Works in a fixed order: the STA row and its restrictions, the number, the global import/export
// kind, the form's descriptions, then the GEN row that drives the field states. Each refusal
// returns at once, so what earlier steps wrote stays written. The two output strings are filled
// only without a form and only at the very end.
void ValidaIsta(const QString &valor, bool &rechazo, CaratulaForm *form, const QString &numero,
                QString &numeroSalida, QString &procedimientoSalida, QString *impExpSalida,
                QString &mensaje, const QString &pedidoNumero)
{
    if (form)
        form->setDDTModif(true);
    const Espera espera(form);
    try {
        CDataBase &db = *Inicio::gDataBase;
        QString fecha = db.OperDate();

        Recordset sta;
        if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), valor, fecha,
                          QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta))
            return rehusa(410, rechazo, form, mensaje);
        gEsEntrada = texto(sta, "CSTAENT") == Constantes::gSi;

        // With no agent type signed in, this restriction is not applied.
        if (!Constantes::gTipoAgente.isEmpty() &&
            !TipoDest::ValidaTipoAgente(Constantes::gTipoAgente, valor, db.OperDate()))
            return rehusa(409, rechazo, form, mensaje);

        const QString impExp = texto(sta, "CSTAIMPEXP");
        // Given out before the office, number and GEN checks, so it can hold a value although the
        // type is refused afterwards.
        if (impExpSalida)
            *impExpSalida = impExp;

        // A type reserved to the group needs the signed-in office to be valid at the date and to
        // carry the yes code itself; failing either gives 411.
        if (texto(sta, "CSTAGOPER") == Constantes::gSi) {
            Recordset bur;
            fecha = db.OperDate();
            if (!db.ValidaRef(QStringLiteral("BUR"), QStringLiteral("CBUR"), Constantes::gAduana,
                              fecha, QStringLiteral("DBUREFF"), QStringLiteral("DBURFIN"), bur) ||
                texto(bur, "CBURGOPER") != Constantes::gSi)
                return rehusa(411, rechazo, form, mensaje);
        }

        QString declaracion = numero;
        // A number the caller brings is kept. Without a form, an empty number with an empty
        // `pedidoNumero` stays empty and the counter is not touched.
        if (numero.isEmpty() && (form || !pedidoNumero.isEmpty())) {
            const int contador = Registry::RegGetNroInt();
            // 0 is the counter's sign of failure, so it never becomes part of a number.
            if (contador == 0)
                return rehusa(490, rechazo, form, mensaje);
            // The year is cut from the dd/MM/yyyy date: "15/03/2024" gives "24". The "@" takes the
            // place of the control letter.
            declaracion = Catalogo::ArmaIddtext(db.OperDate().mid(8, 2), Constantes::gAduana, valor,
                                                contador, QStringLiteral("@"));
        }

        // Set before the form's part because other validators, such as the motive's, compare
        // against it.
        Constantes::gImpExp = impExp;

        if (form) {
            form->setCaption(QStringLiteral("LaIstaDesc"), texto(sta, "LSTA"));
            const QString organismo = texto(sta, "CSTAORG");
            form->setFieldValue(QStringLiteral("AcOrganismo"), organismo);
            form->setCddttin(texto(sta, "CSTATIN"));
            form->setCddtetaaux(QString());
            // Cleared first, because the lookup below may find no name and would otherwise leave
            // the previous type's organism on show.
            form->setCaption(QStringLiteral("lblDecOrganismo"), QString());
            if (!organismo.isEmpty()) {
                QString nombre;
                if (TercerorsOrg::ValidaOrganismo(organismo, nombre))
                    form->setCaption(QStringLiteral("lblDecOrganismo"), nombre);
                // Depends only on the type having an organism code, not on its name being found.
                form->setCddtetaaux(db.PtrCNat(QStringLiteral("ESTAUX"), 1));
            }
        }

        Recordset gen;
        fecha = db.OperDate();
        if (!db.ValidaRef(QStringLiteral("GEN"), QStringLiteral("ISTA"), valor, fecha,
                          QStringLiteral("DGENEFF"), QStringLiteral("DGENFIN"), gen))
            return rehusa(492, rechazo, form, mensaje);

        // The import needs only the procedure and the number, so it leaves before anything that
        // uses the form.
        if (!form) {
            procedimientoSalida = texto(gen, "CDDTPRD");
            numeroSalida = declaracion;
            return;
        }
        form->setCaption(QStringLiteral("LaCddtprdDesc"), texto(gen, "CDDTPRD"));
        // Must run before the indicator procedures, which set some of these fields again from the
        // same row.
        for (const auto &e : EstadosGen)
            form->setFieldState(QString::fromLatin1(e.campo), texto(gen, e.columna));
        form->IndicadoresInfGral(gen);
        form->IndicadoresMontos(gen);
        form->IndicadoresTerceros(gen);
        form->IndicadoresInfCompl(gen);
        form->IndicadoresFactura();
        // The two fields are locked after the indicator procedures, so that these settings are the
        // last ones.
        form->setFieldUse(QStringLiteral("AcOrganismo"), 3);
        form->setFieldUse(QStringLiteral("AcIsta"), 3);
        form->setCaption(QStringLiteral("LaIddtextDesc"), declaracion);
        // Last step, so a refusal or an error on the way does not enable the pages.
        form->setPagesEnabled(true);
    } catch (const std::exception &e) {
        Valida::falla(e, rechazo, form, mensaje);
    }
}

} // namespace LeeArchivo
