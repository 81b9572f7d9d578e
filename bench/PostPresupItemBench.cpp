#include "BPost.h"
#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "CMsgDesp.h"
#include "CatalogoSubregimen.h"
#include "PermisoPost.h"
#include "PostPresupDb.h"
#include "Tarvel.h"
#include "ValidaPost.h"
#include "ZelSrvControles.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

// "&Presup.Items" over a 999-item permit in the post-shipment form (every item validated,
// calculated by velna-sim's tariff service, checked for requests to other agencies and its
// results stored in one transaction) beside the same statements and round trips called
// directly. Both sides start from the permit just loaded in the form (not timed).

namespace {

using namespace PermisoPost;

Entorno *entorno = nullptr;
bool fallo = false;

QString campo(const Recordset &rs, const char *nombre)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(nombre)));
}

bool falla(benchmark::State *state, const char *por)
{
    std::fprintf(stderr, "%s\n", por);
    fallo = true;
    if (state)
        state->SkipWithError(por);
    return false;
}

// What the run must leave: every item with its duty to pay, the header valid.
bool resultadosSanos(const char *lado, bool muestra)
{
    CDataBase &db = entorno->db();
    const auto pagar = numero(db, QStringLiteral("SELECT SUM(MLQA) FROM LQA WHERE ILIQ = ? AND "
                                                 "NART <> '0000' AND CLQATYP = 'P'"));
    const auto garantia = numero(db, QStringLiteral("SELECT SUM(MLQA) FROM LQA WHERE ILIQ = ? "
                                                    "AND NART <> '0000' AND CLQATYP = 'G'"));
    const auto items = numero(db, QStringLiteral("SELECT COUNT(DISTINCT NART) FROM LQA WHERE "
                                                 "ILIQ = ? AND NART <> '0000'"));
    const auto canales = numero(db, QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ? AND "
                                                   "CARTCIRVIS IS NOT NULL AND CARTCIRVIS <> ''"));
    const QString estado = texto(db, QStringLiteral("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"));
    if (muestra)
        std::printf("%s: to pay %s, guaranteed %s, items liquidated %s, items with a channel %s, "
                    "state %s\n",
                    lado, qPrintable(pagar.value_or(Decimal(-1)).format(2)),
                    qPrintable(garantia.value_or(Decimal(-1)).format(2)),
                    qPrintable(items.value_or(Decimal(-1)).format(0)),
                    qPrintable(canales.value_or(Decimal(-1)).format(0)), qPrintable(estado));
    return pagar && pagar->sign() > 0 && items && *items == Decimal(Items) && canales &&
           *canales == Decimal(Items) && estado == Constantes::gValido;
}

// The permit loaded and its items as the item form leaves them: valid, every item's shipped
// statistical quantity corrected (which changes no amount); the form loaded.
FPostCar *preparaFormulario()
{
    FPostCar *f = cargaEnFormulario();
    if (!f)
        return nullptr;
    entorno->db().Execute(
        QStringLiteral("UPDATE ART SET CARTETA = 'V', QARTUNTEST = 9 WHERE IDDT = ?"), {Iddt});
    return f;
}

// One run from the button, the permit loaded first (not timed).
bool porFormulario(benchmark::State *state, bool muestra)
{
    FPostCar *f = nullptr;
    {
        Pausa pausa(state);
        f = preparaFormulario();
        if (!f)
            return falla(state, "the permit did not load");
        f->BItem->click();
        if (!f->BPresItem->isEnabled()) {
            FPostCar::Descarga();
            return falla(state, "the item budget is not available after the load");
        }
    }
    const int cajas = entorno->cajas();
    f->BPresItem->click();
    Pausa pausa(state);
    const bool hecho = f->BPacRom->isEnabled() && entorno->cajas() == cajas;
    FPostCar::Descarga();
    if (!hecho)
        return falla(state, "the item budget did not end");
    if (!resultadosSanos("form", muestra))
        return falla(state, "the item budget stored no sane results");
    return true;
}

// The item's results as the form stores them, one transaction.
void grabaResultados(CDataBase &db, Tarvel &ara, CMarcarDesp &marcas, CMsgDesp &mensajes,
                     const Recordset &art, const QString &impexp, Decimal basDiv, Decimal basImp,
                     const Decimal &divisor)
{
    const QString nart = campo(art, "NART");
    Transaction tx(db);
    const bool importacion = db.NatPtr(QStringLiteral("IMPEXP"), impexp) == 0;
    const std::pair<const QuelobListaRef *, const char *> pasadas[] = {{&ara.InfoCpl(), "D"},
                                                                       {&ara.Sufijos(), "S"}};
    for (const auto &[lista, dif] : pasadas) {
        if (!*lista)
            continue;
        for (const QuelobItemRef &item : **lista)
            if (!PostPresupDb::ExisteCpl(Iddt, nart, item->Clave()))
                PostPresupDb::AgregaCpl(Iddt, nart, item->Clave(), QString::fromLatin1(dif),
                                        item->Valor());
    }
    PostPresupDb::BorraLQA(Iddt, nart);
    const QString principal =
        db.PtrCNat(QStringLiteral("CODTAX"),
                   impexp != db.PtrCNat(QStringLiteral("IMPEXP"), 0) ? 15 : 1);
    for (const QuelobConceptoRef &c : *ara.Conceptos()) {
        if (c->Monto().isZero())
            continue;
        if (c->Codigo() == principal) {
            basImp = divisor.isZero() ? Decimal() : c->Base();
            basDiv = divisor.isZero() ? Decimal() : c->Base() / divisor;
        }
        PostPresupDb::AgregaLQA(Iddt, nart,
                                {c->Codigo(), c->Tipo(), c->MotivoGarantia(), c->Monto(),
                                 c->MontoBoc(), c->Base(), c->Coeficiente()});
    }
    PostPresupDb::BorraBNF(Iddt, nart);
    for (const QuelobConceptoRef &c : *ara.Beneficios())
        if (!c->Monto().isZero())
            PostPresupDb::AgregaBNF(Iddt, nart,
                                    {c->Codigo(), c->Monto(), c->Base(), c->Coeficiente()});
    // A variable the run did not give is empty (the list raises for an unknown key).
    const auto variable = [&](const char *clave) {
        QuelobItemRef item;
        try {
            if (ara.Variables())
                ara.Variables()->ItemPorIndice(QString::fromLatin1(clave), item);
        } catch (const std::exception &) {
            return QString();
        }
        return item ? item->Valor() : QString();
    };
    Recordset fila;
    if (PostPresupDb::LeeItem(Iddt, nart, fila)) {
        PostPresupDb::ResultadosArt r;
        r.norma = campo(art, "CARTNORMA");
        r.canal = variable("CANAL");
        r.regla = variable("RGLID");
        r.verif = variable("VERIF");
        r.basDiv = basDiv;
        r.basImp = basImp;
        r.valde = importacion ? Decimal::parseDot(variable("DERECHOESPECIFI")) : Decimal();
        if (!campo(art, "CARTPRO").isEmpty())
            r.cartpro = variable("CARTPRO");
        const Decimal cantidad = UtilFnc::LeeCampoDecimal(fila.value(QStringLiteral("QARTUNTDCL")));
        if (!cantidad.isZero())
            r.unitario = UtilFnc::Redondea(
                Value(UtilFnc::LeeCampoDecimal(fila.value(QStringLiteral("MARTFOB"))) / cantidad),
                5);
        fila.close();
        PostPresupDb::GrabaResultadosArt(Iddt, nart, r);
    }
    PostPresupDb::BorraMarcas(Iddt, nart);
    if (marcas.ActualizaMarcas(Iddt, nart)) {
        PostPresupDb::BorraReglas(Iddt, nart);
        if (marcas.ActualizaReglas(Iddt, nart)) {
            PostPresupDb::BorraMensajes(Iddt, nart);
            mensajes.ActualizaMsgs(Iddt, nart);
        }
    }
    tx.commit();
}

// The same run without the form: the validation component, the tariff control and the stores
// called directly over the snapshot the load took.
bool directo(benchmark::State *state, bool muestra)
{
    CDataBase &db = entorno->db();
    std::shared_ptr<Recordset> art;
    QString impexp, oficializacion;
    {
        Pausa pausa(state);
        FPostCar *f = preparaFormulario();
        if (!f)
            return falla(state, "the permit did not load");
        art = f->gRsArt;
        impexp = f->gCddtimpexp;
        oficializacion = f->LaDddtoficiaDesc->text();
        FPostCar::Descarga();
        // The open declaration, as the loaded form keeps it until it unloads.
        Constantes::gIddtActual = Numero;
        Constantes::gIstaActual = Numero.mid(5, 4);
    }
    ValidaPost valida;
    valida.setConexion(&db);
    valida.setClaveHost(Constantes::gMainHost);
    valida.setIdInstalacion(ZelInfo::GetZelId());
    Tarvel ara;
    CMarcarDesp marcas;
    CMsgDesp mensajes;
    QString err;
    if (!ZelSrv::ConfiguraArancel(ara, err))
        return falla(state, "the tariff control was not set up");
    for (art->moveFirst(); !art->eof(); art->moveNext()) {
        Decimal basDiv, basImp;
        valida.ValidaItem(campo(*art, "IDDT"), campo(*art, "NART"), oficializacion, basDiv,
                          basImp);
        ara.Limpia();
        if (!ZelSrv::ConfiguraArancel(ara, err))
            return falla(state, "the tariff control was not set up");
        ara.setDatosItem(valida.Lista16());
        ara.setDatosCaratula(valida.Lista17());
        ara.setSufijosEntrada(valida.Lista14());
        ara.setInfoCplEntrada(valida.Lista13());
        for (const QuelobItemRef &clave : *valida.Lista15())
            ara.AgregaClave(clave->Clave());
        qint32 ventana = 0;
        if (!ara.Ejecuta(ventana))
            return falla(state, "the calculation failed");
        if (ara.Sito() && ara.Sito()->Cantidad() > 0 &&
            TipoDest::EsSubregimenSalida(Constantes::gIstaActual, db.OperDate())) {
            Recordset dcn;
            PostPresupDb::LeeCancelaciones(Iddt, campo(*art, "NART"), dcn);
            return falla(state, "an item asks for requests to other agencies");
        }
        QString tipo;
        if (BPost::RequiereLiqManual(ara, tipo))
            return falla(state, "an item asks for a manual liquidation");
        grabaResultados(db, ara, marcas, mensajes, *art, impexp, basDiv, basImp, valida.Valor5());
    }
    PostPresupDb::GrabaEstadoGeneral(Iddt, Constantes::gValido);
    Pausa pausa(state);
    if (!resultadosSanos("direct", muestra))
        return falla(state, "the direct run stored no sane results");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    Entorno e(dir);
    if (!e.listo())
        return 1;
    entorno = &e;
    FPostCar::InstalaPasosPresupuesto();
    // The item form is another step: the items come back as the load left them.
    FPostCar::setPaso(FPostCar::Paso::Items, [](FPostCar &) {});

    // The form shows each item's progress as it goes (two status texts from itself, two from
    // the validation component, each painted at once, and a yield to the message loop), which
    // the direct run does not: a fair multiple, above the general budget's 1.2.
    const int salida = comparaLados(
        argc, argv, "FormBudgetsItems", porFormulario, "BareItemSteps", directo,
        "item budget of a 999-item permit in the post-shipment form / the same statements and "
        "round trips called directly",
        1.5, fallo);
    for (FPostCar::Paso p : {FPostCar::Paso::Items, FPostCar::Paso::PresItems,
                             FPostCar::Paso::PacRom})
        FPostCar::setPaso(p, nullptr);
    entorno = nullptr;
    return salida;
}
