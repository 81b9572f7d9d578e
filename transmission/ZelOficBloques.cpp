// The block protocol and the layouts of every block: which column goes to which cell, in
// which wire kind.
#include "ZelOfic.h"

#include "CatalogoServidor.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "ZelError.h"
#include "ZelInfo.h"
#include "ZelOficDb.h"

#include <map>
#include <span>

namespace ZelOfic {
namespace {

// Wire kinds 0 to 6 of Catalogo::FormatoCampo, and the cells that are not a plain column.
enum Tipo {
    // The numbers of T to D6 are passed unchanged to Catalogo::FormatoCampo by the default case of
    // texto, so they must not be renumbered. The digit in a name is not its number: D2 is 3 and D4
    // is 5.
    T = 0, // text
    F = 1, // date ddmmyyyy
    E = 2, // whole number
    D2 = 3,
    D3 = 4,
    D4 = 5,
    D6 = 6,
    // From here on the values run on from 7 and are no FormatoCampo kinds. Each needs its own case
    // in texto; one without a case would fall into the default and be handed over as a format
    // number.
    Instalacion,    // the text of header cell 1
    Vacia,          // always empty
    Nart4,          // an item number with the pattern "0000"
    DbkTotal,       // the cancellation's column; "0" on a declaration total
    LqaMotivo,      // "NULO" travels as no motive
    LqaCoeficiente, // 100 travels as 0.000000
    BnfCoeficiente, // 100 or more travels as "0"
};

// One cell of a data row. Its place in the array is its column in the grid, so inserting or
// removing an entry shifts every cell after it in the message.
struct Celda
{
    // May be null only for Instalacion and Vacia, the two kinds texto answers without reading the
    // record.
    const char16_t *columna;
    Tipo tipo;
    // Read only by the default case of texto; on a special kind such as Nart4 a length would have
    // no effect.
    int largo = 0; // a text cut to this many characters; 0 keeps it whole
};

// Header cell 0: the open declaration only, or the given one when none is open.
enum class Cabecera { Abierta, AbiertaODada };

// Entries count from column 0: here iddt goes to cell 0, nart to 1, marca to 2, valor to 3 and
// desarrollo to 4.
constexpr Celda CeldasMMC[] = {{u"iddt", T}, {u"nart", T}, {u"marca", T}, {u"valor", D4}, {u"desarrollo", T}};
constexpr Celda CeldasCCM[] = {{u"iddt", T}, {u"nart", T}, {u"cccm", T}, {u"mccm", T}, {u"desarrollo", T}, {u"cccmnart", T}};
// The one layout that cuts texts and pads its item number. A cidcm of 20 characters travels as its
// first 16, while nart 7 travels as "0007".
constexpr Celda CeldasDCM[] = {{u"iddt", T}, {u"nart", Nart4}, {u"cidcm", T, 16}, {u"cdcmnart", T, 18}, {u"cdcmpaypac", T, 3}, {u"desarrollo", T}, {u"cdcmuntest", T, 2}, {u"qdcmuntest", D2}};
// The two entries with a null column hold places in the row that no DDT column fills. Dropping
// them would move the cells behind them to the left.
constexpr Celda CeldasDDT[] = {{u"IDDTEXT", T}, {u"IDDT", T}, {u"ista", T}, {u"iliq", T}, {u"idso", T}, {u"idal", T}, {u"irvi", T}, {u"itit", T}, {u"idvd", T}, {u"icpl", T}, {u"ibnf", T}, {u"cddtexe", T}, {u"cddtbur", T}, {u"cddttypdec", T}, {u"nddtseq", E}, {u"cddtltecle", T}, {u"cddtprd", T}, {u"cddtagr", T}, {u"cddtstudev", T}, {u"cddtstusgg", T}, {u"cddtstubul", T}, {u"cddteta", T}, {u"cddtimpexp", T}, {u"cddtcirvis", T}, {u"cddtramo", T}, {u"cddtpfxtit", T}, {u"cddtcrpzn1", T}, {u"cddtcrpzn2", E}, {u"cddtcrpzn3", T}, {u"cddtispaff", T}, {u"cddtburdst", T}, {u"cddtpaidst", T}, {u"iddtrectif", T}, {u"nddtnumcvt", T}, {u"lddtnomfod", T}, {u"nddtimmioe", T}, {u"lddtnomioe", T}, {u"cddtdevass", T}, {u"cddtdevfle", T}, {u"cddtdevfob", T}, {u"cddtmotrel", T}, {u"qddtregsus", E}, {u"qddtproven", E}, {u"qddtproemb", E}, {u"qddtdpl", E}, {u"qddtpdsbrt", D3}, {u"qddtbultos", E}, {u"mddtass", D2}, {u"mddtfle", D2}, {u"mddtfob", D2}, {u"mddtsen", D2}, {u"mddtbasimp", D2}, {u"mddtimpdev", D2}, {u"cddtdstrem", T}, {u"cddttransp", T}, {u"cddtmdetrn", T}, {u"cddtmrqnum", T}, {u"cddtpaytrn", T}, {u"nddtimmtrn", T}, {u"cddtbanint", T}, {u"cddtincote", T}, {u"cddtdep", T}, {u"cddtcruser", T}, {u"cddtfacpag", T}, {u"cddtcumpli", T}, {u"cddtepl", T}, {u"dddtdjv", F}, {u"dddtoficia", F}, {u"dddtpresen", F}, {u"dddtbae", F}, {u"dddtpagrem", F}, {u"dddtarvtrn", F}, {u"dddtaviemb", F}, {u"dddtanulat", F}, {u"dddtbloque", F}, {u"dddtcancel", F}, {u"dddtrectif", F}, {u"dddtcumpli", F}, {u"dddtsalida", F}, {u"dddtembarq", F}, {u"dddtultdup", F}, {u"dddtvenemb", F}, {u"cddtiva", T}, {nullptr, Instalacion}, {u"cddtfrac", T}, {u"cddtmot", T}, {u"iext", T}, {u"cddtprecum", T}, {u"cddtcircar", T}, {u"lddttxt", T}, {u"cddtfalsob", T}, {u"cddtfraafe", T}, {u"cddtregla", T}, {u"rotddt", T}, {u"cddtdwb", T}, {u"dddtdwb", F}, {u"CDDTPAGDWB", T}, {nullptr, Vacia}, {u"CDDTETAAUX", T}, {u"CDDTORG", T}, {u"CDDTTIN", T}};
constexpr Celda CeldasTRC[] = {{u"iddt", T}, {u"ctrctipdoc", T}, {u"ctrcnumdoc", T}, {u"ltrcnombre", T}, {u"ltrcdomic", T}};
constexpr Celda CeldasART[] = {{u"nart", E}, {u"nartext", E}, {u"carttyp", T}, {u"nartprdfin", E}, {u"nartapu", E}, {u"iespnce", T}, {u"iespnalgat", T}, {u"iddt", T}, {u"iddtapu", T}, {u"iartespapu", T}, {u"larttxt", T}, {u"idvd", T}, {u"icpl", T}, {u"ibnf", T}, {u"isrg", T}, {u"dartimponi", F}, {u"cartcirvis", T}, {u"carteta", T}, {u"cartstudev", T}, {u"cartsbitem", T}, {u"cartuso", T}, {u"qartkgrnet", D3}, {u"cartpayori", T}, {u"cartuntdcl", T}, {u"qartuntdcl", D2}, {u"cartuntest", T}, {u"qartuntest", D2}, {u"qartuntapu", D2}, {u"qartuntdsp", D2}, {u"martfob", D2}, {u"martass", D2}, {u"martfle", D2}, {u"martajuded", D2}, {u"martajuinc", D2}, {u"martbasimp", D2}, {u"martunitar", D6}, {u"martpreofi", D2}, {u"cartuntofi", T}, {u"martcoefic", D6}, {u"martfobdol", D2}, {u"martbasdiv", D2}, {u"lista", T}, {u"cartpayprc", T}, {u"cartunde", T}, {u"martvalde", D2}, {u"qartde", D2}, {u"cartpro", T}, {u"martinstmp", D2}, {u"martinscon", D2}, {u"iext", T}, {u"cartlman", T}, {u"cartcrttpf", T}, {u"martmondsp", D2}, {u"martcandol", D2}, {u"cartnorma", T}, {u"cartverif", T}, {u"cartregla", T}, {u"cartpagreg", T}, {u"cartcaldst", T}, {u"qartvalst", D4}, {u"CARTCODEAN", T}, {u"CARTCATAL", T}, {u"CARTCRC", T}, {u"NARTCUPO", T}, {u"CARTCUPO", T}, {u"CARTOCUPO", T}, {u"NARTOCUPO", T}};
constexpr Celda CeldasSBT[] = {{u"iddt", T}, {u"nart", T}, {u"isbt", T}, {u"msbtfob", D2}, {u"qsbtuntdcl", D2}, {u"msbtunitar", D6}, {u"qsbtde", D2}, {u"lsbtmarca", T}, {u"csbtsvl", T}, {u"iext", T}, {u"qsbtuntdsp", D2}, {u"isbtref", T}, {u"msbtfobdol", D2}, {u"qsbtuntest", D2}, {u"qsbtvalst", D4}, {u"CSBTCODEAN", T}};
constexpr Celda CeldasSRG[] = {{u"isrg", T}, {u"nart", T}, {u"csrg", T}};
constexpr Celda CeldasICT[] = {{u"iddt", T}, {u"nart", T}, {u"isbt", T}, {u"cctg", T}, {u"cict", T}};
constexpr Celda CeldasDSN[] = {{u"iddt", T}, {u"nart", T}, {u"ISBT", T}, {u"NDSNBLQ", T}, {u"CDSNDSC", T}};
constexpr Celda CeldasRTL[] = {{u"iddt", T}, {u"nart", T}, {u"ISBT", T}, {u"CRTLROT", T}, {u"CRTLVALOR", T}};
constexpr Celda CeldasDCN[] = {{u"idcn", T}, {u"ndcnart", T}, {u"idcnapu", T}, {u"ndcnartapu", T}, {u"ndcnsbtapu", T}, {u"idcnespnce", T}, {u"qdcnapu", D6}, {u"cdcneta", T}, {u"ddcneta", F}, {u"cdcnncm", T}, {u"CDCNEXPAPU", T}, {u"ndcnorden", T}, {u"cdcnresol", T}, {u"cdcnpost", T}, {u"IDCNCTC", T}, {u"NDCNVER", T}, {u"CDCNIREV", T}, {u"QDCNCONF", D3}, {u"QDCNRESG", D3}};
// EXPTE and NROORD depend on ndbkarte of the same record, which texto reads by name, so the query
// of this table has to return that column too.
constexpr Celda CeldasDBK[] = {{u"idbk", T}, {u"ndbkarte", T}, {u"idbkapu", T}, {u"ndbkarti", T}, {u"ndbksbti", T}, {u"cdbkncm", T}, {u"cdbktax", T}, {u"mdbktax", D2}, {u"EXPTE", DbkTotal}, {u"NROORD", DbkTotal}, {u"ddbkreg", F}};
constexpr Celda CeldasTDB[] = {{u"itdb", T}, {u"itdbexte", T}, {u"itdbiddte", T}, {u"ntdbarte", T}, {u"itdbexti", T}, {u"itdbiddti", T}, {u"ntdbarti", T}, {u"ntdbsbti", T}, {u"ctdbncm", T}, {u"qtdb", D6}, {u"ctdbpost", T}, {u"mtdbder", D4}, {u"mtdbest", D4}, {u"CTDBeta", T}, {u"EXPTE", T}, {u"NROORD", D2}, {u"CERTIF", T}, {u"ctdbumme", T}, {u"qtdbdcle", D4}, {u"ctdbpose", T}};
constexpr Celda CeldasCID[] = {{u"IDDT", T}, {u"NART", T}, {u"IETI", T}, {u"NETIVER", E}, {u"NIIMORDEN", E}, {u"NCIDSRES", D2}};
constexpr Celda CeldasAFI[] = {{u"IDDT", T}, {u"NART", T}, {u"CAFIPARA", T}, {u"IAFIDOC", T}, {u"CAFICVEN", T}, {u"QAFICANC", D2}};
constexpr Celda CeldasLIQ[] = {{u"cliqexe", T}, {u"cliqbur", T}, {u"cliqtypdec", T}, {u"nliqseq", E}, {u"cliqltecle", T}, {u"iliq", T}, {u"iliqext", T}, {u"cliqimpexp", T}, {u"cliqdsp", T}, {u"cliqtipref", T}, {u"cliqdocref", T}, {u"cliqnumexp", T}, {u"cliqimp", T}, {u"cliqaut", T}, {u"dliqemi", F}, {u"dliqvto", F}, {u"dliqmim", F}, {u"cliqeta", T}, {u"dliqeta", F}, {u"cliqmon", T}, {u"dliqfal", F}, {u"mliq", D2}, {u"mliqgar", D2}, {u"cliqmotliq", T}, {u"cliqtrapen", T}};
constexpr Celda CeldasLIT[] = {{u"iliq", T}, {u"clittax", T}, {u"clittyp", T}, {u"mlit", D2}, {u"mlitboc", D2}, {u"mlitsal", D2}, {u"clitmot", T}, {u"dlitven", F}};
constexpr Celda CeldasLPP[] = {{u"iddt", T}, {u"clpptipcta", T}, {u"clppmdpago", T}, {u"clppbol", T}, {u"mlppimppag", D2}, {u"mlppimpcon", D2}, {u"clppexe", T}};
constexpr Celda CeldasLGP[] = {{u"iddt", T}, {u"clgpgar", T}, {u"clgpmot", T}, {u"mlgpimpgar", D2}};
constexpr Celda CeldasLCF[] = {{u"iddt", T}, {u"ilcf", T}, {u"clcfdgi", T}, {u"clcftax", T}, {u"mlcfimppag", D2}, {u"mlcfimpcon", D2}};
constexpr Celda CeldasDEP[] = {{u"iliq", T}, {u"mdepimpdev", E}, {u"ideppag", T}, {u"cdeptax", T}};
constexpr Celda CeldasAPL[] = {{u"iliq", T}, {u"caplcom", T}, {u"naplcom", E}, {u"daplcre", F}, {u"caplmot", T}, {u"caplope", T}, {u"bapltra", T}, {u"dapltra", F}, {u"capldebpen", T}, {u"baplmig", T}};
constexpr Celda CeldasAPT[] = {{u"iliq", T}, {u"captcom", T}, {u"naptcom", E}, {u"capttax", T}, {u"capttip", T}, {u"captmot", T}, {u"captfdo", T}, {u"captsfd", T}, {u"iaptpag", T}, {u"captmon", T}, {u"maptpag", D2}, {u"captdeb", T}, {u"daptdeb", F}, {u"baptmig", T}};
constexpr Celda CeldasCDB[] = {{u"icdb", T}, {u"ccdbresol", T}, {u"dcdbcre", F}, {u"mcdb", D2}, {u"ccdbeta", T}};
constexpr Celda CeldasCPL[] = {{u"icpl", T}, {u"nart", T}, {u"ccpl", T}, {u"icpldif", T}, {u"mcpl", T}};
constexpr Celda CeldasDVD[] = {{u"idvd", T}, {u"nart", T}, {u"cdvddoc", T}, {u"cdvdprsdoc", T}, {u"ldvdrefdoc", T}};
constexpr Celda CeldasBUL[] = {{u"IDDT", T}, {u"NBULLIG", E}, {u"CBULNATEMB", T}, {u"CBULEXT", T}, {u"LBULNUMCLS", T}, {u"QBULDSO", E}, {u"QBULUMMBRT", D3}, {u"CBULUNTMSR", T}, {u"QBULDECLAR", E}, {u"QBULDSP", E}};
constexpr Celda CeldasCIB[] = {{u"iddt", T}, {u"ccibexento", T}, {u"ccibinscon", T}, {u"ccibnumins", T}};
constexpr Celda CeldasDIB[] = {{u"iddt", T}, {u"cdibjuris", T}, {u"qdibcoefic", D4}, {u"cdibven", T}};
// The motive and the coefficient go through special cases of texto, so what travels can differ
// from what the table holds: "NULO" becomes an empty cell and 100 becomes "0.000000".
constexpr Celda CeldasLQA[] = {{u"iliq", T}, {u"nart", T}, {u"clqatax", T}, {u"clqatyp", T}, {u"clqamotgar", LqaMotivo}, {u"qlqacoefic", LqaCoeficiente}, {u"mlqa", D2}, {u"mlqaboc", D2}, {u"mlqabas", D2}};
constexpr Celda CeldasBNF[] = {{u"ibnf", T}, {u"nart", T}, {u"cbnftax", T}, {u"mbnf", D2}, {u"mbnfbas", D2}, {u"mbnfcoefic", BnfCoeficiente}};
constexpr Celda CeldasBNC[] = {{u"ibnc", T}, {u"cbnctax", T}, {u"mbnc", D2}, {u"mbncbas", D2}, {u"mbnccoefic", D6}};
constexpr Celda CeldasMRK[] = {{u"iddt", T}, {u"nart", T}, {u"krglid", T}, {u"marca", T}, {u"valor", D4}};
constexpr Celda CeldasRGD[] = {{u"iddt", T}, {u"nart", T}, {u"krglid", T}, {u"azar", T}, {u"corrida", T}};
constexpr Celda CeldasLMSG[] = {{u"iddt", T}, {u"nart", T}, {u"clmsgtpl", T}, {u"clmsgrid", T}};
constexpr Celda CeldasMAPL[] = {{u"iddt", T}, {u"nart", T}, {u"cmod", T}, {u"cmot", T}};

// Ties a table name to its layout and its rule for header cell 0. The name serves twice, as header
// cell 2 and as the key given to ZelOficDb::AbreBloque. The span only views its array, which must
// therefore live as long as the block; the arrays here have static storage.
struct Bloque
{
    const char16_t *tabla;
    Cabecera cabecera;
    std::span<const Celda> celdas;
};

// For DDT this defines BloqueDDT with the name u"DDT" and the layout CeldasDDT, so the array must
// carry exactly that name and be declared above.
#define ZELOFIC_BLOQUE(Tabla, Forma)                                                           \
    constexpr Bloque Bloque##Tabla{u## #Tabla, Cabecera::Forma, Celdas##Tabla};
// The second argument matters only when no declaration is open: an AbiertaODada block then puts
// the given pIddt in header cell 0, an Abierta block leaves that cell empty.
ZELOFIC_BLOQUE(DDT, AbiertaODada)
ZELOFIC_BLOQUE(TRC, AbiertaODada)
ZELOFIC_BLOQUE(CPL, AbiertaODada)
ZELOFIC_BLOQUE(DVD, AbiertaODada)
ZELOFIC_BLOQUE(ICT, AbiertaODada)
ZELOFIC_BLOQUE(LMSG, AbiertaODada)
ZELOFIC_BLOQUE(MRK, AbiertaODada)
ZELOFIC_BLOQUE(RGD, AbiertaODada)
ZELOFIC_BLOQUE(MAPL, AbiertaODada)
ZELOFIC_BLOQUE(DSN, AbiertaODada)
ZELOFIC_BLOQUE(RTL, AbiertaODada)
ZELOFIC_BLOQUE(DCM, AbiertaODada)
ZELOFIC_BLOQUE(MMC, AbiertaODada)
ZELOFIC_BLOQUE(CCM, AbiertaODada)
ZELOFIC_BLOQUE(ART, Abierta)
ZELOFIC_BLOQUE(CID, Abierta)
ZELOFIC_BLOQUE(AFI, Abierta)
ZELOFIC_BLOQUE(APL, Abierta)
ZELOFIC_BLOQUE(APT, Abierta)
ZELOFIC_BLOQUE(BNC, Abierta)
ZELOFIC_BLOQUE(BNF, Abierta)
ZELOFIC_BLOQUE(BUL, Abierta)
ZELOFIC_BLOQUE(CDB, Abierta)
ZELOFIC_BLOQUE(CIB, Abierta)
ZELOFIC_BLOQUE(DBK, Abierta)
ZELOFIC_BLOQUE(DCN, Abierta)
ZELOFIC_BLOQUE(DEP, Abierta)
ZELOFIC_BLOQUE(DIB, Abierta)
ZELOFIC_BLOQUE(LCF, Abierta)
ZELOFIC_BLOQUE(LGP, Abierta)
ZELOFIC_BLOQUE(LIQ, Abierta)
ZELOFIC_BLOQUE(LIT, Abierta)
ZELOFIC_BLOQUE(LPP, Abierta)
ZELOFIC_BLOQUE(LQA, Abierta)
ZELOFIC_BLOQUE(SBT, Abierta)
ZELOFIC_BLOQUE(SRG, Abierta)
ZELOFIC_BLOQUE(TDB, Abierta)
#undef ZELOFIC_BLOQUE

const QString SinItem = QStringLiteral("0000");

// The grid numbers its rows with 16 bits.
void pone(MensajeSrv &grid, qint32 fila, int columna, const QString &texto)
{
    // 32767 is the largest signed 16-bit number. Row 32767 is still written; row 32768 throws
    // before PoneCelda is called, and the rows written so far stay in the grid.
    if (fila > 32767)
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    grid.PoneCelda(fila, columna, texto);
}

// The five leading spaces are part of the value. Callers fetch it once per block and pass it on,
// so header cell 1 and an Instalacion cell carry the same text.
QString instalacion()
{
    return QStringLiteral("     ") + ZelInfo::GetZelId();
}

// Gives the text of one cell from the record rs stands on, without moving it. Columns are looked
// up by name, so the order of the query's columns does not matter.
QString texto(const Recordset &rs, const Celda &c, const QString &zelId)
{
    switch (c.tipo) {
    case Instalacion:
        return zelId;
    case Vacia:
        return QString();
    // Pads to at least four digits and never cuts: "7" gives "0007", "12345" stays "12345". Text
    // that is not a whole number, the empty one included, passes as FormatoCampo gave it.
    case Nart4: {
        const QString t = Catalogo::FormatoCampo(rs.value(QString::fromUtf16(c.columna)), T);
        bool numero = false;
        const qint64 n = t.trimmed().toLongLong(&numero);
        return numero ? QString::number(n).rightJustified(4, u'0') : t;
    }
    // The comparison is with the exact text "0000": a record whose ndbkarte is "0000" sends "0"
    // whatever the column holds, and one with "0001" sends the column itself.
    case DbkTotal:
        if (Catalogo::FormatoCampo(rs.value(QStringLiteral("ndbkarte")), T) == SinItem)
            return QStringLiteral("0");
        return Catalogo::FormatoCampo(rs.value(QString::fromUtf16(c.columna)), T);
    // Only the exact text "NULO" is emptied; another spelling, such as "Nulo", travels unchanged.
    case LqaMotivo: {
        const QString t = Catalogo::FormatoCampo(rs.value(QString::fromUtf16(c.columna)), T);
        return t == u"NULO" ? QString() : t;
    }
    // Only exactly 100 is replaced; 100.5 is formatted like other values. Null and empty values
    // are tested first, so they skip the decimal conversion and go straight to FormatoCampo.
    case LqaCoeficiente: {
        const Value v = rs.value(QString::fromUtf16(c.columna));
        if (!v.isNull() && !v.isEmpty() && v.toDecimal() == Decimal(100))
            return QStringLiteral("0.000000");
        return Catalogo::FormatoCampo(v, D6);
    }
    // Unlike the LQA coefficient this is a threshold, and the replacement is "0" without decimals:
    // 100 and 150 both give "0", 99.5 goes to FormatoCampo as D6. A null or empty value is
    // compared as a default Decimal instead of being converted.
    case BnfCoeficiente: {
        const Value v = rs.value(QString::fromUtf16(c.columna));
        const Decimal d = v.isNull() || v.isEmpty() ? Decimal() : v.toDecimal();
        return d >= Decimal(100) ? QStringLiteral("0") : Catalogo::FormatoCampo(v, D6);
    }
    // The plain columns. The cut comes after formatting and counts characters from the left; a
    // text shorter than largo is not padded.
    default: {
        const QString t = Catalogo::FormatoCampo(rs.value(QString::fromUtf16(c.columna)), c.tipo);
        return c.largo > 0 ? t.left(c.largo) : t;
    }
    }
}

// Writes the five header cells and moves fila to the next row, where the first record or the
// end-of-block row goes.
void cabecera(const Bloque &b, MensajeSrv &grid, qint32 &fila, const QString &zelId,
              const QString &pIddt, const QString &pNart, const QString &pIdRed)
{
    // An open declaration wins over pIddt for both kinds of block. pIddt still selects the
    // records, so with X open and Y given the header names X while the rows below are those read
    // for Y.
    const QString abierta = Constantes::gIddtActual;
    pone(grid, fila, 0,
         b.cabecera == Cabecera::AbiertaODada && abierta.isEmpty() ? pIddt : abierta);
    pone(grid, fila, 1, zelId);
    pone(grid, fila, 2, QString::fromUtf16(b.tabla));
    pone(grid, fila, 3, pNart);
    pone(grid, fila, 4, pIdRed);
    ++fila;
}

// Starts at the record rs stands on and runs to its end, one grid row per record. With fila at 1
// and three records it fills rows 1 to 3 and leaves fila at 4.
void datos(const Bloque &b, MensajeSrv &grid, qint32 &fila, const QString &zelId, Recordset &rs)
{
    for (; !rs.eof(); rs.moveNext()) {
        // The index in the layout is the grid column, and every cell is written, an empty text
        // included.
        for (std::size_t i = 0; i < b.celdas.size(); ++i)
            pone(grid, fila, int(i), texto(rs, b.celdas[i], zelId));
        ++fila;
    }
}

// The serializer contract. pNart goes to header cell 3 and, for the tables that have items,
// selects the records. A table the caller already knows to be empty is not read.
bool agrega(const Bloque &b, qint32 &fila, MensajeSrv &grid, const QString &pIddt,
            const QString &pNart, const QString &pIdRed, bool pOmiteVacio, bool conFilas = true)
{
    // Taken before the branches, since both the header and the data rows need it.
    const QString zelId = instalacion();
    const QString tabla = QString::fromUtf16(b.tabla);
    Recordset rs;
    // The query has to come before the header here: on false neither grid nor fila has been
    // touched, so the caller can go on with its next block at the same row.
    if (pOmiteVacio) {
        if (!conFilas || !ZelOficDb::AbreBloque(tabla, pIddt, pNart, rs))
            return false;
        cabecera(b, grid, fila, zelId, pIddt, pNart, pIdRed);
    } else {
        // Here the header is written whatever the query finds. True without records therefore
        // means one row was added and fila moved by one, and the block still needs its end row.
        cabecera(b, grid, fila, zelId, pIddt, pNart, pIdRed);
        // conFilas is tested first, so when it is clear the short circuit spares the query.
        if (!conFilas || !ZelOficDb::AbreBloque(tabla, pIddt, pNart, rs))
            return true;
    }
    datos(b, grid, fila, zelId, rs);
    return true;
}

// Finds an item block by table name. The map is filled on the first call from the same list that
// declares the item functions, so a table added there is found here as well. The reference stays
// valid for the whole run because it points to a constant with static storage.
const Bloque &bloqueItem(const QString &tabla)
{
    static const std::map<QString, const Bloque *> bloques = {
#define ZELOFIC_BLOQUE_ITEM(Tabla) {QStringLiteral(#Tabla), &Bloque##Tabla},
        ZELOFIC_TABLAS_ITEM(ZELOFIC_BLOQUE_ITEM)
#undef ZELOFIC_BLOQUE_ITEM
    };
    // Names match exactly, case included. "MMC" is found; "mmc", or a declaration-level table such
    // as "TRC", throws error 5, so a mistaken name cannot pass for an empty table.
    const auto it = bloques.find(tabla);
    if (it == bloques.end())
        throw ZelError(5, QStringLiteral("No hay bloque de ítem de la tabla ") + tabla,
                       QStringLiteral("ZelOfic.AgregaItem"));
    return *it->second;
}

// DDT and ART: the header row at row 0 whatever the query finds, the one record at row 1.
bool agregaPrimero(const Bloque &b, MensajeSrv &grid, const QString &pIddt,
                   const QString &pNart, const QString &pIdRed)
{
    // The counter is local and not handed back, so a caller that adds more blocks must set its own
    // counter past the header and data rows: the next free row is 2.
    const QString zelId = instalacion();
    qint32 fila = 0;
    cabecera(b, grid, fila, zelId, pIddt, pNart, pIdRed);
    Recordset rs;
    // On false the header is already in row 0. The grid is not as it was before the call, so the
    // caller must look at the result before sending it.
    if (!ZelOficDb::AbreBloque(QString::fromUtf16(b.tabla), pIddt, pNart, rs))
        return false;
    // There is no loop over records: a second one in the result would be ignored. fila is 1 here,
    // moved on by cabecera.
    for (std::size_t i = 0; i < b.celdas.size(); ++i)
        pone(grid, fila, int(i), texto(rs, b.celdas[i], zelId));
    return true;
}

} // namespace

// The serializers do not close their blocks, so the caller does it after each block written. With
// a header at row 0 and records at rows 1 and 2, the mark goes to row 3 and the next block starts
// at row 4.
void AgregaFinBloque(MensajeSrv &grid, qint32 &fila)
{
    // The mark is the single character with code 8 in cell 0; no other cell of the row is set.
    pone(grid, fila, 0, QString(QChar(8)));
    ++fila;
}

// Works on fixed rows 0 and 1, so it belongs at the start of a grid; after other blocks it would
// overwrite their first rows.
bool AgregaDDT(MensajeSrv &grid, const QString &pIddt, const QString &pIdRed)
{
    return agregaPrimero(BloqueDDT, grid, pIddt, SinItem, pIdRed);
}

// Takes pNart after pIdRed, the reverse of the other item functions. All are strings, so swapped
// arguments would compile and put each value in the other's header cell.
bool AgregaART(MensajeSrv &grid, const QString &pIddt, const QString &pIdRed,
               const QString &pNart)
{
    return agregaPrimero(BloqueART, grid, pIddt, pNart, pIdRed);
}

bool AgregaLIQ(qint32 &fila, MensajeSrv &grid, const QString &pIddt, const QString &pIdRed,
               bool pOmiteVacio, bool pLiquidacion)
{
    // The liquidation flag counts only together with pOmiteVacio. Both clear still writes the LIQ
    // header and any records; pOmiteVacio set with the flag clear returns before the table is
    // read, leaving fila unchanged.
    if (pOmiteVacio && !pLiquidacion)
        return false;
    return agrega(BloqueLIQ, fila, grid, pIddt, SinItem, pIdRed, pOmiteVacio);
}

bool AgregaBNC(qint32 &fila, MensajeSrv &grid, const QString &pIddt, const QString &pIdRed)
{
    // The fixed false selects the header-first path of agrega, so the result is true even for an
    // empty table and the caller must close the block.
    return agrega(BloqueBNC, fila, grid, pIddt, SinItem, pIdRed, false);
}

// For TRC this defines AgregaTRC over BloqueTRC. The parameter list has to match the declaring
// macro of the header; a different one would define another overload and leave the declared
// function without a body.
#define ZELOFIC_AGREGA_DECLARACION(Tabla)                                                       \
    bool Agrega##Tabla(qint32 &fila, MensajeSrv &grid, const QString &pIddt,                   \
                       const QString &pIdRed, bool pOmiteVacio)                                 \
    {                                                                                           \
        return agrega(Bloque##Tabla, fila, grid, pIddt, SinItem, pIdRed, pOmiteVacio);         \
    }
// A table added to this list also needs its Celdas array and its ZELOFIC_BLOQUE entry above, or
// the generated function does not compile.
ZELOFIC_TABLAS_DECLARACION(ZELOFIC_AGREGA_DECLARACION)
#undef ZELOFIC_AGREGA_DECLARACION

bool AgregaItem(const QString &tabla, bool conFilas, qint32 &fila, MensajeSrv &grid,
                const QString &pIddt, const QString &pNart, const QString &pIdRed,
                bool pOmiteVacio)
{
    // The name is resolved before agrega starts, so an unknown table throws with the grid
    // unchanged. With conFilas clear, pOmiteVacio decides the rest: set gives false and no row,
    // clear gives a lone header and true.
    return agrega(bloqueItem(tabla), fila, grid, pIddt, pNart, pIdRed, pOmiteVacio, conFilas);
}

// These leave conFilas at its default of true, so each call queries its table. They share one
// signature, which lets callers keep them in a table of function pointers; changing it for one
// table breaks that use.
#define ZELOFIC_AGREGA_ITEM(Tabla)                                                              \
    bool Agrega##Tabla(qint32 &fila, MensajeSrv &grid, const QString &pIddt,                   \
                       const QString &pNart, const QString &pIdRed, bool pOmiteVacio)           \
    {                                                                                           \
        return agrega(Bloque##Tabla, fila, grid, pIddt, pNart, pIdRed, pOmiteVacio);           \
    }
// The same list feeds the map of bloqueItem, so AgregaMMC and AgregaItem with "MMC" use the same
// block and differ only in conFilas.
ZELOFIC_TABLAS_ITEM(ZELOFIC_AGREGA_ITEM)
#undef ZELOFIC_AGREGA_ITEM

} // namespace ZelOfic
