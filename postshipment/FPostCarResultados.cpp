// The post-shipment form's item results: liquidation, benefits, complementary data, the
// item's result columns and its marks, rules and messages, stored as one unit per item.
#include "FPostCar.h"

#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "CMsgDesp.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "PostPresupDb.h"
#include "Recordset.h"
#include "Tarvel.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace {

QString textoArt(const Recordset &rs, const char *nombre)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(nombre)));
}

// Runs a writer; its error goes on with its number and description under the writer's name.
template <typename Body>
void comoFuente(const char *fuente, Body &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        // Only the source changes. Exceptions not derived from std::exception pass through
        // untouched.
        throw ZelError(ErrorTexto::numero(e), ErrorTexto::descripcion(e),
                       QString::fromLatin1(fuente));
    }
}

} // namespace

// Reads one output variable of the calculation. No list, an unknown key and any exception all give
// an empty string, so a caller cannot tell a missing variable from a failed read.
QString FPostCar::ValorVariablePost(const QString &pClave) const
{
    try {
        const QuelobListaRef &variables = AraPost->Variables();
        if (!variables)
            return QString();
        QuelobItemRef item;
        variables->ItemPorIndice(pClave, item);
        return item ? item->Valor() : QString();
    } catch (...) {
        return QString();
    }
}

// Stores one item in a single transaction. The liquidation goes before the result columns because
// descLqa may change gMartbasdiv and gMartbasimp, which those columns then take. pManual chooses
// whether the concepts and benefits come from the manual form or from AraPost.
void FPostCar::GrabaResultadosItem(bool pManual)
{
    CDataBase &db = Inicio::baseDeDatos();
    const QString nart = textoArt(*gRsArt, "NART");
    // Every statement of the item is checked and the item is stored whole or not at all: a
    // failure rolls back and keeps its old rows.
    Transaction tx(db);
    const bool importacion = db.NatPtr(QStringLiteral("IMPEXP"), gCddtimpexp) == 0;
    DescCplPost();
    if (pManual) {
        DescLqaLManPost();
        DescBnfLManPost();
    } else {
        DescLqaPost();
        DescBnfPost();
    }
    Recordset art;
    if (PostPresupDb::LeeItem(gIddt, nart, art)) {
        PostPresupDb::ResultadosArt r;
        r.norma = gCartnorma;
        r.canal = ValorVariablePost(QStringLiteral("CANAL"));
        r.regla = ValorVariablePost(QStringLiteral("RGLID"));
        r.verif = ValorVariablePost(QStringLiteral("VERIF"));
        r.basDiv = gMartbasdiv;
        r.basImp = gMartbasimp;
        // Only imports carry this amount; for any other operation it is written as zero.
        if (importacion)
            r.valde = Decimal::parseDot(ValorVariablePost(QStringLiteral("DERECHOESPECIFI")));
        else
            r.valde = Decimal();
        // The calculated value is taken only when the snapshot row already has a CARTPRO;
        // otherwise the field keeps its initial value.
        if (!textoArt(*gRsArt, "CARTPRO").isEmpty())
            r.cartpro = ValorVariablePost(QStringLiteral("CARTPRO"));
        const Decimal cantidad = UtilFnc::LeeCampoDecimal(art.value(QStringLiteral("QARTUNTDCL")));
        // The unit price is the stored FOB over the declared quantity, to five decimals: 1000 over
        // 3 gives 333.33333. A zero quantity skips the division and leaves the initial value.
        if (!cantidad.isZero())
            r.unitario = UtilFnc::Redondea(
                Value(UtilFnc::LeeCampoDecimal(art.value(QStringLiteral("MARTFOB"))) / cantidad),
                5);
        art.close();
        PostPresupDb::GrabaResultadosArt(gIddt, nart, r);
    }
    // Each group is deleted before it is rewritten, and each depends on the one before: if the
    // marks report false, rules and messages are not touched, and if the rules do, the messages
    // are not. The commit follows in either case.
    PostPresupDb::BorraMarcas(gIddt, nart);
    if (gMarcarDesp->ActualizaMarcas(gIddt, nart)) {
        PostPresupDb::BorraReglas(gIddt, nart);
        if (gMarcarDesp->ActualizaReglas(gIddt, nart)) {
            PostPresupDb::BorraMensajes(gIddt, nart);
            gMsgDesp->ActualizaMsgs(gIddt, nart);
        }
    }
    tx.commit();
}

// Adds the complementary data the item does not have yet; a key already stored keeps its value.
// The D pass goes first, so a key present in both lists is stored as D and skipped in the S pass.
void FPostCar::DescCplPost()
{
    const QString nart = textoArt(*gRsArt, "NART");
    const std::pair<const QuelobListaRef *, const char *> pasadas[] = {
        {&AraPost->InfoCpl(), "D"}, {&AraPost->Sufijos(), "S"}};
    for (const auto &[lista, dif] : pasadas) {
        if (!*lista)
            continue;
        for (const QuelobItemRef &item : **lista)
            if (!PostPresupDb::ExisteCpl(gIddt, nart, item->Clave()))
                PostPresupDb::AgregaCpl(gIddt, nart, item->Clave(), QString::fromLatin1(dif),
                                        item->Valor());
    }
}

// Replaces the item's liquidation rows with the concepts that have an amount, and derives the
// item's two bases from the principal tax on the way.
void FPostCar::descLqa(const QuelobConceptos &pLista)
{
    CDataBase &db = Inicio::baseDeDatos();
    const QString nart = textoArt(*gRsArt, "NART");
    PostPresupDb::BorraLQA(gIddt, nart);
    const QString importacion = db.PtrCNat(QStringLiteral("IMPEXP"), 0);
    // The principal tax is entry 1 of CODTAX for an import and entry 15 for anything else.
    const QString principal = db.PtrCNat(QStringLiteral("CODTAX"), gCddtimpexp != importacion ? 15 : 1);
    for (const QuelobConceptoRef &c : pLista) {
        if (c->Monto().isZero())
            continue;
        if (c->Codigo() == principal) {
            // The concept's base divided by gDivisorBase gives the other base: 3000 with a divisor
            // of 1.5 leaves gMartbasimp at 3000 and gMartbasdiv at 2000. With a zero divisor both
            // become zero. If the principal tax is absent or has no amount, the bases from
            // ValidaItem stay.
            gMartbasimp = c->Base();
            if (!gDivisorBase.isZero()) {
                gMartbasdiv = c->Base() / gDivisorBase;
            } else {
                gMartbasdiv = Decimal();
                gMartbasimp = Decimal();
            }
        }
        PostPresupDb::AgregaLQA(gIddt, nart,
                                {c->Codigo(), c->Tipo(), c->MotivoGarantia(), c->Monto(),
                                 c->MontoBoc(), c->Base(), c->Coeficiente()});
    }
}

// Replaces the benefit rows in the same way; entries with a zero amount are dropped.
void FPostCar::descBnf(const QuelobConceptos &pLista)
{
    const QString nart = textoArt(*gRsArt, "NART");
    PostPresupDb::BorraBNF(gIddt, nart);
    for (const QuelobConceptoRef &c : pLista) {
        if (c->Monto().isZero())
            continue;
        PostPresupDb::AgregaBNF(gIddt, nart, {c->Codigo(), c->Monto(), c->Base(), c->Coeficiente()});
    }
}

void FPostCar::DescLqaPost()
{
    comoFuente("DescLqaPost", [&] { descLqa(*AraPost->Conceptos()); });
}

void FPostCar::DescLqaLManPost()
{
    // Without a manual list an empty one is passed, which still deletes the item's old rows.
    descLqa(gConceptos ? *gConceptos : QuelobConceptos());
}

void FPostCar::DescBnfPost()
{
    comoFuente("DescBnfPost", [&] { descBnf(*AraPost->Beneficios()); });
}

void FPostCar::DescBnfLManPost()
{
    comoFuente("DescBnfLManPost", [&] { descBnf(gBeneficios ? *gBeneficios : QuelobConceptos()); });
}
