#include "BPresGralDb.h"
#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "CMsgDesp.h"
#include "DrawBackDeclaracion.h"
#include "FPostCarPasos.h"
#include "InicioSesion.h"
#include "PermisoPost.h"
#include "PostCaratulaDb.h"
#include "PostPresupDb.h"
#include "Tarvel.h"
#include "ValidaPost.h"
#include "ZelSrvControles.h"
#include "fPresupPost.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

// "Presup.&General" and "&Oficializar" over a 999-item permit in the post-shipment form: the
// declaration-level calculation, its stored results, the budget window opened and accepted (the
// permit's liquidation is unchanged, so nothing is left to pay), then the filing against
// velna-sim (the declaration and every item, whose shipped statistical quantity was
// corrected), the interface file and the local copy removed. Beside it, the same statements and
// round trips called directly. Both sides start from the permit just loaded and its items
// budgeted as the earlier steps leave them (not timed); the official print is answered at once
// on both sides and is not measured.

namespace {

using namespace PermisoPost;

Entorno *entorno = nullptr;
bool fallo = false;
int corrida = 0;

bool falla(benchmark::State *state, const char *por)
{
    std::fprintf(stderr, "%s\n", por);
    fallo = true;
    if (state)
        state->SkipWithError(por);
    return false;
}

// The budget's amounts: what the items owe as stored, the declaration's own concepts, what is
// left to pay; and the local copy's state.
bool presupuestoSano(const char *lado, bool muestra)
{
    CDataBase &db = entorno->db();
    const auto items = numero(db, QStringLiteral("SELECT SUM(MLQA) FROM LQA WHERE ILIQ = ? AND "
                                                 "NART <> '0000' AND CLQATYP = 'P'"));
    const auto caratula = numero(db, QStringLiteral("SELECT COUNT(*) FROM LQA WHERE ILIQ = ? AND "
                                                    "NART = '0000'"));
    const auto liquidado = numero(db, QStringLiteral("SELECT SUM(MLIT) FROM LIT WHERE ILIQ = ? AND "
                                                     "CLITTYP = 'P'"));
    const QString estado = texto(db, QStringLiteral("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"));
    if (muestra)
        std::printf("%s: items to pay %s, liquidated %s, declaration concepts %s, state %s\n", lado,
                    qPrintable(items.value_or(Decimal(-1)).format(2)),
                    qPrintable(liquidado.value_or(Decimal(-1)).format(2)),
                    qPrintable(caratula.value_or(Decimal(-1)).format(0)), qPrintable(estado));
    return items && items->sign() > 0 && liquidado && *liquidado == *items;
}

// What the filing must leave: velna-sim holds every item with the corrected quantity, the
// local copy is gone.
bool presentacionHecha(int cantidad)
{
    OficStore &store = OficStore::of(entorno->sim());
    for (const char *nart : {"0001", "0500", "0999"}) {
        const QList<QStringList> filas = store.filas(Iddt, QStringLiteral("ART"),
                                                     QString::fromLatin1(nart));
        // Cell 26 of a kept item row is its shipped statistical quantity.
        if (filas.isEmpty() || !(Decimal::parseDot(filas.first().value(26)) == Decimal(cantidad))) {
            std::fprintf(stderr, "item %s as velna-sim keeps it: %s\n", nart,
                         filas.isEmpty() ? "none" : qPrintable(filas.first().join(u'|')));
            return false;
        }
    }
    const auto locales = numero(entorno->db(),
                                QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"));
    return locales && locales->isZero();
}

// The permit loaded in the form and left as the item budget and the PAC/ROM step leave it:
// every item valid with a corrected shipped statistical quantity (a new one each run, since
// velna-sim keeps the last filed one), the buttons set again from the rules, the header valid.
FPostCar *preparaFormulario(int cantidad)
{
    FPostCar *f = cargaEnFormulario();
    if (!f)
        return nullptr;
    CDataBase &db = entorno->db();
    db.Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V', CARTSTUDEV = 'V', QARTUNTEST = ? "
                              "WHERE IDDT = ?"),
               {cantidad, Iddt});
    db.Execute(QStringLiteral("UPDATE DDT SET CDDTSTUDEV = 'V' WHERE IDDT = ?"), {Iddt});
    f->BItem->click();
    // What the PAC/ROM step writes; the filing stays off until the budget is accepted.
    db.Execute(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = 'V' WHERE IDDT = ?"), {Iddt});
    return f;
}

bool porFormulario(benchmark::State *state, bool muestra)
{
    const int cantidad = 20 + corrida++ % 2;
    FPostCar *f = nullptr;
    {
        Pausa pausa(state);
        f = preparaFormulario(cantidad);
        if (!f)
            return falla(state, "the permit did not load");
        if (!f->BPresGral->isEnabled() || f->BOfic->isEnabled()) {
            FPostCar::Descarga();
            return falla(state, "the general budget is not available after the load");
        }
    }
    const int cajas = entorno->cajas();
    // The budget window accepted once it is up and waiting; refused when Ok is not available.
    bool aceptable = false;
    QTimer espera;
    espera.setInterval(0);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto *p = qobject_cast<fPresupPost *>(QApplication::activeModalWidget());
        if (!p)
            return;
        espera.stop();
        aceptable = p->BOk->isEnabled();
        if (muestra)
            presupuestoSano("form", true);
        (aceptable ? p->BOk : p->BCancel)->click();
    });
    espera.start();
    f->BPresGral->click();
    espera.stop();
    if (!aceptable || !f->BOfic->isEnabled() || entorno->cajas() != cajas) {
        Pausa pausa(state);
        FPostCar::Descarga();
        return falla(state, "the general budget was not accepted");
    }
    f->BOfic->click();
    Pausa pausa(state);
    const bool cerrado = !f->isVisible() && entorno->cajas() == cajas;
    FPostCar::Descarga();
    if (!cerrado || !presentacionHecha(cantidad))
        return falla(state, "the filing did not go through");
    return true;
}

// The declaration-level results as the form stores them, one transaction.
void grabaResultadosCaratula(CDataBase &db, Tarvel &ara, CMarcarDesp &marcas, CMsgDesp &mensajes)
{
    const QString caratula = QStringLiteral("0000");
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
    Transaction tx(db);
    const std::pair<const QuelobListaRef *, const char *> fuentes[] = {{&ara.InfoCpl(), "D"},
                                                                       {&ara.Sufijos(), "S"}};
    for (const auto &[lista, dif] : fuentes) {
        if (!*lista)
            continue;
        for (const QuelobItemRef &item : **lista)
            if (!PostPresupDb::ExisteCpl(Iddt, caratula, item->Clave()))
                PostPresupDb::AgregaCpl(Iddt, caratula, item->Clave(), QString::fromLatin1(dif),
                                        item->Valor());
    }
    QString textos;
    if (ara.Textos())
        for (const QuelobItemRef &t : *ara.Textos())
            textos += t->Clave() + QStringLiteral("@");
    const QString excluido = db.PtrCNat(QStringLiteral("CODTAX"), 79);
    PostPresupDb::BorraLQA(Iddt, caratula);
    if (ara.Conceptos())
        for (const QuelobConceptoRef &c : *ara.Conceptos())
            if (!c->Monto().isZero() && c->Codigo() != excluido)
                PostPresupDb::AgregaLQA(Iddt, caratula,
                                        {c->Codigo(), c->Tipo(), c->MotivoGarantia(), c->Monto(),
                                         c->MontoBoc(), c->Base(), c->Coeficiente()});
    PostCaratulaDb::BorraBNC(Iddt);
    if (ara.Beneficios())
        for (const QuelobConceptoRef &b : *ara.Beneficios())
            if (!b->Monto().isZero())
                PostCaratulaDb::AgregaBNC(Iddt, b->Codigo(), b->Monto(), b->Base(),
                                          b->Coeficiente());
    PostCaratulaDb::GrabaResultadosDDT(Iddt, variable("CANAL"), variable("RGLID"), textos);
    PostPresupDb::BorraMarcas(Iddt, caratula);
    if (marcas.ActualizaMarcas(Iddt, caratula)) {
        PostPresupDb::BorraReglas(Iddt, caratula);
        if (marcas.ActualizaReglas(Iddt, caratula)) {
            PostPresupDb::BorraMensajes(Iddt, caratula);
            mensajes.ActualizaMsgs(Iddt, caratula);
        }
    }
    tx.commit();
}

Decimal suma(CDataBase &db, const QString &sql, const QList<Value> &params)
{
    Recordset rs;
    return db.GetRs(sql, params, rs) ? UtilFnc::LeeCampoDecimal(rs.value(0)) : Decimal();
}

// What the budget window reads and writes when it opens and is accepted with nothing to pay.
bool ventanaDePresupuesto(CDataBase &db, const ValidaPost &valida)
{
    const std::pair<const char *, int> codigos[] = {{"TIPCMA", 1}, {"TIPTAX", 1}, {"TIPTAX", 0},
                                                    {"POSDOL", 1}, {"DEVDOL", 1}, {"DEVLIQ", 1},
                                                    {"DEVLOC", 1}};
    for (const auto &[tabla, opcion] : codigos)
        db.PtrCNat(QString::fromLatin1(tabla), opcion);
    QString mensaje;
    if (!BCompartido::GrabaDrawBack(Iddt, mensaje))
        return false;
    Catalogo::BorraRegistros(QStringLiteral("LPP"), QStringLiteral("IDDT"), Iddt);
    Catalogo::BorraRegistros(QStringLiteral("LGP"), QStringLiteral("IDDT"), Iddt);
    const QString pagar = db.PtrCNat(QStringLiteral("TIPTAX"), 0);
    Recordset rs;
    if (!suma(db, QStringLiteral("SELECT SUM(MLITSAL) FROM LIT WHERE ILIQ = ? AND CLITTYP = ?"),
              {Iddt, pagar})
             .isZero())
        db.GetRs(QStringLiteral("SELECT * FROM LIT WHERE ILIQ = ? ORDER BY CLITTYP, CLITTAX"),
                 {Iddt}, rs);
    if (valida.Lista10().recordCount() > 0)
        return false; // something to pay: Ok would wait for payment lines
    if (!suma(db, QStringLiteral("SELECT SUM(MBNF) FROM BNF WHERE IBNF = ? AND NART = '0000'"),
              {Iddt})
             .isZero())
        db.GetRs(QStringLiteral("SELECT * FROM BNF WHERE IBNF = ? AND NART = '0000'"), {Iddt}, rs);
    if (!suma(db, QStringLiteral("SELECT SUM(MBNC) FROM BNC WHERE IBNC = ?"), {Iddt}).isZero())
        db.GetRs(QStringLiteral("SELECT * FROM BNC WHERE IBNC = ?"), {Iddt}, rs);
    db.GetRs(QStringLiteral("SELECT * FROM DBK WHERE IDBK = ? AND NDBKARTE = '0000'"), {Iddt}, rs);
    Transaction tx(db);
    BPresGralDb::GrabaLPP(Iddt, {});
    BPresGralDb::GrabaLGP(Iddt, {});
    tx.commit();
    return true;
}

bool directo(benchmark::State *state, bool muestra)
{
    CDataBase &db = entorno->db();
    const int cantidad = 20 + corrida++ % 2;
    std::shared_ptr<Recordset> art, sbt, dcn, afi;
    QString oficializacion;
    {
        Pausa pausa(state);
        FPostCar *f = preparaFormulario(cantidad);
        if (!f)
            return falla(state, "the permit did not load");
        art = f->gRsArt;
        sbt = f->gRsSbt;
        dcn = f->grsDCN;
        afi = f->grsAFI;
        oficializacion = f->LaDddtoficiaDesc->text();
        FPostCar::Descarga();
        // The open declaration, as the loaded form keeps it until it unloads.
        Constantes::gIddtActual = Numero;
        Constantes::gIstaActual = Numero.mid(5, 4);
    }
    // The general budget.
    ValidaPost valida;
    valida.setConexion(&db);
    Tarvel ara;
    QString err;
    if (!ZelSrv::ConfiguraArancel(ara, err))
        return falla(state, "the tariff control was not set up");
    valida.setClaveHost(Constantes::gMainHost);
    valida.setIdInstalacion(ZelInfo::GetZelId());
    QString iddt = Iddt;
    valida.PresupuestoGral(iddt, oficializacion);
    ara.Limpia();
    if (!ZelSrv::ConfiguraArancel(ara, err))
        return falla(state, "the tariff control was not set up");
    ara.setDatosItem(valida.Lista16());
    ara.setDatosCaratula(valida.Lista17());
    ara.setSufijosEntrada(valida.Lista14());
    ara.setInfoCplEntrada(valida.Lista13());
    for (const QuelobItemRef &c : *valida.Lista15())
        ara.AgregaClave(c->Clave());
    CMarcarDesp marcas;
    CMsgDesp mensajes;
    if (!marcas.TransfMarcas(Iddt, db.OperDate()))
        return falla(state, "the marks were not transformed");
    ara.setMarcasEntrada(marcas.Marcas());
    qint32 ventana = 0;
    if (!ara.Ejecuta(ventana))
        return falla(state, "the calculation failed");
    grabaResultadosCaratula(db, ara, marcas, mensajes);
    valida.Presupuesto2(iddt, db.OperDate());
    if (muestra) {
        Pausa pausa(state);
        presupuestoSano("direct", true);
    }
    if (!ventanaDePresupuesto(db, valida))
        return falla(state, "the budget could not be accepted");
    PostPresupDb::GrabaEstadoGeneral(Iddt, Constantes::gValido);

    // The filing.
    QString operacion = QStringLiteral("ALTO"), tipo = ZelInfo::GetZelTipo(),
            usuario = Inicio::gIdUsuario.left(16), t4, t5, t6;
    bool claveFiscal = false;
    if (!Inicio::CallTrj(operacion, tipo, usuario, t4, t5, t6, claveFiscal, nullptr) ||
        !ZelOfic::EnviaCertPacPost(Iddt))
        return falla(state, "the filing did not start");
    const QString fecha = db.OperDate();
    Recordset items = valida.Oficializa(iddt, fecha, *art, *sbt, *dcn, *afi);
    QString numeroOficial = Numero;
    qint16 abre = -1;
    if (!Inicio::EnviaIddtSesion(numeroOficial, abre))
        return falla(state, "the filing was not opened");
    const QString idRed = ZelOfic::IdRed();
    const bool conItems = items.recordCount() > 0;
    if (!ZelOfic::EnviaOficializacion(Iddt, QStringLiteral("0000"), ZelOfic::OficDeclaracion,
                                      idRed, err, true, conItems))
        return falla(state, "the declaration was not sent");
    qint16 enviados = 0;
    if (conItems)
        for (items.moveFirst(); !items.eof(); items.moveNext(), ++enviados)
            if (!ZelOfic::EnviaOficializacion(
                    Iddt, UtilFnc::LeeCampoTexto(items.value(QStringLiteral("NART"))),
                    ZelOfic::OficItem, idRed, err, true, true))
                return falla(state, "an item was not sent");
    valida.Cierra(iddt, fecha);
    if (!Inicio::EnviaIddtSesion(numeroOficial, enviados))
        return falla(state, "the filing was not closed");
    bool recien = true;
    QString nroOficial = Numero, estado = QStringLiteral("X"), vacio;
    Inicio::GeneraArchivosInterfaz(numeroOficial, recien, nroOficial, estado, vacio);
    Catalogo::BorraDetallado(Numero, QString());
    Pausa pausa(state);
    if (enviados != Items || !presentacionHecha(cantidad))
        return falla(state, "the direct filing did not go through");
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
    FPostCarPasos::Instala();
    FPostCar::setPaso(FPostCar::Paso::Items, [](FPostCar &) {});

    const int salida = comparaLados(
        argc, argv, "FormBudgetsAndFiles", porFormulario, "BareBudgetAndFiling", directo,
        "general budget and filing of a 999-item permit in the post-shipment form / the same "
        "statements and round trips called directly",
        1.2, fallo);
    for (FPostCar::Paso p : {FPostCar::Paso::Items, FPostCar::Paso::PresItems,
                             FPostCar::Paso::PacRom, FPostCar::Paso::PresGral,
                             FPostCar::Paso::Oficializar})
        FPostCar::setPaso(p, nullptr);
    entorno = nullptr;
    return salida;
}
