/*
 * Tests the checks of the blocks that hang on an item: labels, advantages, cancellations and
 * sub-items, and the checker of value suffixes. Most tests are tables of cases: each case sets the
 * reference rows and globals it depends on, bloqueDe() builds a small file and leaves the record
 * set filtered to the block, the check runs, and its return value, error entries and sometimes
 * remaining rows are compared. The cases of a table share one database and one set of globals, so
 * what a case adds has to be cleared or overwritten by the next.
 */
#include "DepuraItemsFixture.h"

namespace {

class DepuraItemsTablasTest : public DepuraItemsFixture
{
protected:
    // A file whose item 1 has one block of `tabla` (block 3) with the given lines.
    void bloqueDe(const char *tabla, const QByteArray &lineas)
    {
        // Cases in a loop share the fixture, so entries and the notice flag of the previous case
        // are cleared here and not just in SetUp.
        LeeArchivo::gRsErrores.reset();
        LeeArchivo::gHayAvisos = false;
        const QByteArray texto = "[DDT]\nMDDTFOB=1\n[ART]\nNARTEXT=0001\n[" + QByteArray(tabla) +
                                 "]\n" + lineas;
        lee(texto.constData());
        bloque(tabla, 1, 3);
    }
    // Adds a reference row with a validity period. The start and end dates are bound after the
    // given values, so the column list must end with the two validity columns, start first.
    void vigente(const char *tabla, const char *columnas, const QList<Value> &valores,
                 const QDate &hasta = QDate(3000, 12, 31))
    {
        QList<Value> todos = valores;
        todos << Value(QDate(2000, 1, 1)) << Value(hasta);
        QString marcas;
        // One mark for each bound value, the dates included: three values give five marks.
        for (int k = 0; k < todos.size(); ++k)
            marcas += k ? QStringLiteral(", ?") : QStringLiteral("?");
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(QString::fromLatin1(tabla), QString::fromLatin1(columnas), marcas),
             todos);
    }
};
ZEL_DB_TEST_SUITE(DepuraItemsTablasTest);

TEST_P(DepuraItemsTablasTest, LabelBlocks)
{
    vigente("RSR", "ISTA, CRSRROT, CRSRDROT, DRSREFF, DRSRFIN", {"IC04", "ROT01", "Rótulo"});
    // The validity ends on the operation date itself, 15/03/2026, and the label is expected to be
    // refused as expired: the end date is no longer part of the period.
    vigente("RSR", "ISTA, CRSRROT, CRSRDROT, DRSREFF, DRSRFIN", {"IC04", "ROT09", "Vencido"},
            QDate(2026, 3, 15));
    // In force but for IC05, while the current type is IC04. It must be refused with the same
    // entry as the expired label.
    vigente("RSR", "ISTA, CRSRROT, CRSRDROT, DRSREFF, DRSRFIN", {"IC05", "ROT05", "Otro"});
    const QString r = mensaje(2244);
    const struct
    {
        const char *caso;
        QByteArray lineas;
        // Place of the sub-item within its item, as the caller counts it. ISBT must equal it
        // written with four digits, so 0001 fails at place 2, while 0000 passes at any place.
        int orden;
        // Flat list of pairs. The item is part of each pair because it is not uniform: the last
        // entry of the case with nothing given carries 1 and not 0001.
        QStringList entradas; // item, description
    } casos[] = {
        {"complete", "NART=0001\nISBT=0001\nCRTLROT=ROT01\nCRTLVALOR=A\n", 1, {}},
        {"sub-item 0000 at any place", "NART=0001\nISBT=0000\nCRTLROT=ROT01\nCRTLVALOR=A\n", 2, {}},
        {"the last of a repeated field counts",
         "NART=9\nNART=0001\nISBT=0001\nCRTLROT=ROT01\nCRTLVALOR=A\n", 1, {}},
        {"sub-item out of place", "NART=0001\nISBT=0001\nCRTLROT=ROT01\nCRTLVALOR=A\n", 2,
         {"0001", QString::fromUtf8("El campo ISBT no coincide con el subítem: 0002 del ítem: 0001, "
                                    "campo ISBT, tabla RTL.")}},
        {"sub-item 300 is allowed but still compared", "NART=0001\nISBT=0300\nCRTLROT=ROT01\nCRTLVALOR=A\n", 1,
         {"0001", QString::fromUtf8("El campo ISBT no coincide con el subítem: 0001 del ítem: 0001, "
                                    "campo ISBT, tabla RTL.")}},
        {"sub-item over 300", "NART=0001\nISBT=0301\nCRTLROT=ROT01\nCRTLVALOR=A\n", 1,
         {"0001", QString::fromUtf8("La cantidad de subitems, es mayor a la permitida. Ítem Nº 0001, "
                                    "subítem: 0001, campo ISBT, tabla RTL.")}},
        {"sub-item not a number: on its line", "NART=0001\nISBT=1A\nCRTLROT=ROT01\nCRTLVALOR=A\n", 1,
         {"0001", QString::fromUtf8("El campo ISBT no coincide con el subítem: 0001 del ítem: 0001 "
                                    "Linea Nº 7, campo = ISBT")}},
        {"item number without its zeros", "NART=1\nISBT=0001\nCRTLROT=ROT01\nCRTLVALOR=A\n", 1,
         {"0001", QString::fromUtf8("El campo NART no coincide con el ítem: 0001, subítem: 0001-Campo "
                                    "NART, tabla RTL")}},
        {"expired label", "NART=0001\nISBT=0001\nCRTLROT=ROT09\nCRTLVALOR=A\n", 1,
         {"0001", mensaje(2242) + u' ' + mensaje(2249)}},
        {"label of another destination type", "NART=0001\nISBT=0001\nCRTLROT=ROT05\nCRTLVALOR=A\n", 1,
         {"0001", mensaje(2242) + u' ' + mensaje(2249)}},
        {"nothing of the four", "OTRO=1\n", 2,
         {"0001", mensaje(9189) + QString::fromUtf8(" RTL Ítem Nº 0001, subítem: 0002"), "0001",
          mensaje(2246) + QString::fromUtf8(" RTL, en Ítem Nº 0001, subítem: 0002"), "0001",
          mensaje(2247), "1", mensaje(2248)}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        bloqueDe("RTL", c.lineas);
        // Kept so that the filter can be compared after the call. The check may search the record
        // set, but it has to hand it back narrowed to the same block.
        const QString filtro = m_rs.filter();
        EXPECT_EQ(LeeArchivo::DepuraRTL(m_rs, c.orden), c.entradas.isEmpty());
        QStringList esperadas;
        // Takes the list two by two, item first and description second. The description goes
        // through Recorta with 100, as the longer expected texts would not match the error list
        // otherwise.
        for (int k = 0; k < c.entradas.size(); k += 2)
            esperadas.append(linea(r, LeeArchivo::Recorta(c.entradas[k + 1], 100), c.entradas[k]));
        EXPECT_EQ(errores(), esperadas);
        EXPECT_EQ(m_rs.filter(), filtro);
        EXPECT_FALSE(LeeArchivo::gHayAvisos);
    }
}

TEST_P(DepuraItemsTablasTest, AdvantageBlocks)
{
    // V1 and NOCANCDIT are in force; VX ended on 1 January 2026, before the operation date. Unlike
    // labels, advantages are stored without a destination type.
    vigente("VEN", "CVEN, LVENLBL, DVENEFF, DVENFIN", {"V1", "Uno"});
    vigente("VEN", "CVEN, LVENLBL, DVENEFF, DVENFIN", {"NOCANCDIT", "Sin cancelaciones"});
    vigente("VEN", "CVEN, LVENLBL, DVENEFF, DVENFIN", {"VX", "Vencida"}, QDate(2026, 1, 1));
    const QString fuente = QString::fromUtf8("Verificación de datos de las ventajas.");
    // The text has nothing after "ítem:", although the item column of the same entry holds 0001.
    const QString a5 = QString::fromUtf8(" No puede informar Cancelaciones para este item si tiene la "
                                         "ventaja NOCANCDIT - en el ítem: , campo = CSRG");
    // NOCANCDIT is refused when two conditions meet: the item has cancellations and the subregime
    // is listed under STAEXC. The cases with just one of the two pass. The expired advantage has
    // both set and still gives 1063 alone, as the rule is tied to that one code.
    const struct
    {
        const char *caso;
        QByteArray lineas;
        bool cancelaciones;
        bool staexc;
        QStringList entradas;
    } casos[] = {
        {"valid", "NART=0001\nCSRG=V1\n", false, false, {}},
        {"item number without its zeros", "NART=1\nCSRG=V1\n", false, false,
         {QString::fromUtf8("El campo NART de la tabla SRG, no coincide con el ítem: , campo = NART")}},
        {"nothing given", "OTRO=1\n", false, false,
         {"Falta el campo NART de la tabla SRG., campo = NART",
          "Falta el campo CSRG de la tabla SRG., campo = CSRG"}},
        {"expired advantage", "NART=0001\nCSRG=VX\n", true, true,
         {mensaje(1063) + QString::fromUtf8(" en el ítem: , campo = CSRG")}},
        {"NOCANCDIT without cancellations", "NART=0001\nCSRG=NOCANCDIT\n", false, true, {}},
        {"NOCANCDIT with cancellations, subregime not listed", "NART=0001\nCSRG=NOCANCDIT\n", true,
         false, {}},
        {"NOCANCDIT with cancellations, subregime listed", "NART=0001\nCSRG=NOCANCDIT\n", true, true,
         {a5}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Removes the row of an earlier case, so that the subregime is listed just where the case
        // asks for it.
        exec(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'STAEXC'"));
        if (c.staexc)
            ptr("STAEXC", 1, "IC04");
        // SRG blocks do not say whether the item has cancellations; the check reads it from this
        // global, so it is set before the call.
        LeeArchivo::gItemConCancelaciones = c.cancelaciones;
        bloqueDe("SRG", c.lineas);
        EXPECT_EQ(LeeArchivo::DepuraSRG(m_rs), c.entradas.isEmpty());
        QStringList esperadas;
        for (const QString &e : c.entradas)
            esperadas.append(linea(fuente, LeeArchivo::Recorta(e, 100), QStringLiteral("0001")));
        EXPECT_EQ(errores(), esperadas);
    }
}

TEST_P(DepuraItemsTablasTest, CancellationBlocks)
{
    // Source for the entries of this check; the cases differ in the number and the description.
    const QString fuente = QString::fromUtf8("Verificación de datos de las cancelaciones.");
    // The own subregime IC04 is not suspensive unless a case says so.
    ptr("ESN", 3, "S");
    // The block without its IDCNAPU line, which the cases append. A case that leaves one of these
    // fields out writes its lines in full.
    const QByteArray completo = "NDCNART=0001\nNDCNARTAPU=0001\nNDCNSBTAPU=0000\nQDCNAPU=1\n";
    // One PTR row for a case, without the option number, which the loop sets to 1.
    struct Ptr
    {
        // The members are not to be null: the loop reads the first character of objeto to see
        // whether it is empty.
        const char *tipo, *codigo, *nombre, *objeto;
    };
    // The subregime to cancel is taken from IDCNAPU: 26001IC05000002B names IC05. The CANBI row of
    // the own subregime then decides. With N the cancelled one must be listed under ECANBI, with S
    // it need not be, and without a row it must not be listed there and the own subregime has to
    // be suspensive.
    const struct
    {
        const char *caso;
        QByteArray lineas;
        QList<Ptr> ptr;
        // Deposit named by the header. When the cancelled declaration is of type IDA4 and the own
        // subregime is in CANBI, the two must be equal: 26001IDA4000002B against 26001IDA4000001A
        // gives 9196, and so does a header without one.
        const char *idal;
        bool suspensiva;
        bool ponderacion; // the STA row asks for the weighting factor
        // Pairs of number and description. An empty number stands for -9999, used for entries
        // whose description carries the whole message.
        QStringList entradas; // number, description
    } casos[] = {
        {"tied to the deposit, which is the header's", completo + "IDCNAPU=26001IDA4000001A\n",
         {{"CANBI", "IC04", "", "S"}}, "26001IDA4000001A", false, false, {}},
        {"tied to the deposit, another one", completo + "IDCNAPU=26001IDA4000002B\n",
         {{"CANBI", "IC04", "", "S"}}, "26001IDA4000001A", false, false,
         {"9196", mensaje(9196)}},
        {"tied to the deposit, another subregime passes", completo + "IDCNAPU=26001IC05000002B\n",
         {{"CANBI", "IC04", "", "S"}}, "", false, false, {}},
        {"CANBI N, the cancelled one not in ECANBI", completo + "IDCNAPU=26001IC05000002B\n",
         {{"CANBI", "IC04", "", "N"}}, "", false, false, {"2077", mensaje(2077)}},
        {"CANBI N, the header's deposit in ECANBI", completo + "IDCNAPU=26001IDA4000001A\n",
         {{"CANBI", "IC04", "", "N"}, {"ECANBI", "IDA4", "", ""}}, "26001IDA4000001A", false,
         false, {}},
        {"CANBI N, a header without deposit", completo + "IDCNAPU=26001IDA4000001A\n",
         {{"CANBI", "IC04", "", "N"}, {"ECANBI", "IDA4", "", ""}}, "", false, false,
         {"9196", mensaje(9196)}},
        {"not in CANBI and not suspensive", completo + "IDCNAPU=26001IC05000002B\n", {}, "", false,
         false,
         {"-9999", QString::fromUtf8("Esta destinación no cancela ítems. No debe informar registros "
                                     "de la tabla DCN")}},
        {"not in CANBI but suspensive", completo + "IDCNAPU=26001IC05000002B\n", {}, "", true,
         false, {}},
        {"not in CANBI, the cancelled one in ECANBI", completo + "IDCNAPU=26001IDA4000002B\n",
         {{"ECANBI", "IDA4", "", ""}}, "", true, false, {"2077", mensaje(2077)}},
        {"the own group does not list the cancelled subregime",
         completo + "IDCNAPU=26001IC05000002B\n",
         {{"CANBI", "IC04", "", "S"}, {"ISTADEF", "IC04", "G1", ""}, {"G1", "IC04", "", ""}}, "",
         false, false,
         {"", mensaje(2077) + QStringLiteral(" Reg. a cancelar: IC05, en campo = IDCNAPU")}},
        {"the own group lists it", completo + "IDCNAPU=26001IC05000002B\n",
         {{"CANBI", "IC04", "", "S"}, {"ISTADEF", "IC04", "G1", ""}, {"G1", "IC05", "", ""}}, "",
         false, false, {}},
        {"no group of its own, the cancelled one is in another's",
         completo + "IDCNAPU=26001IC05000002B\n",
         {{"CANBI", "IC04", "", "S"}, {"ISTADEF", "EC01", "G2", ""}, {"G2", "IC05", "", ""}}, "",
         false, false,
         {"", mensaje(2077) +
                  QStringLiteral(" Regimen.que cancela: IC04 Reg. a cancelar: IC05, en campo = IDCNAPU")}},
        {"without the cancelled declaration", "NDCNART=0001\n", {}, "", false, false,
         {"", "Falta el campo IDCNAPU de la tabla DCN., campo = IDCNAPU", "",
          "Falta el campo NDCNARTAPU de la tabla DCN., campo = NDCNARTAPU", "",
          "Falta el campo NDCNSBTAPU de la tabla DCN., campo = NDCNSBTAPU", "",
          "Falta el campo QDCNAPU de la tabla DCN., campo = QDCNAPU"}},
        {"item number without its zeros and a bad position",
         "NDCNART=1\nIDCNESPNCE=0101.21.00.100A\nNDCNARTAPU=1\nNDCNSBTAPU=1\nQDCNAPU=1\n"
         "IDCNAPU=26001IC05000002B\n",
         {{"CANBI", "IC04", "", "S"}}, "", false, false,
         {"", QString::fromUtf8("Dígito verificador incorrecto., campo = IDCNESPNCE"), "",
          "El campo NDCNART no coincide con el ítem: , campo = NDCNART"}},
        {"weighting factor asked for and missing", completo + "IDCNAPU=26001IC05000002B\n",
         {{"CANBI", "IC04", "", "S"}}, "", false, true,
         {"", "Falta el campo CDCNRESOL de la tabla DCN, campo = CDCNRESOL"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears the rows a case may have added, the groups G1 and G2 included. An ISTADEF row
        // names the group of a subregime, and the rows under that group list what it may cancel,
        // so a leftover of either kind would change the next result.
        exec(QStringLiteral("DELETE FROM PTR WHERE CTPT IN ('CANBI', 'ECANBI', 'ISTADEF', 'G1', 'G2')"));
        // The row added below differs between cases, and a second one for IC04 would leave open
        // which of them the check reads.
        exec(QStringLiteral("DELETE FROM STA"));
        // An empty objeto is passed on as null, so the row is stored without an object and not
        // with an empty text.
        for (const Ptr &p : c.ptr)
            ptr(p.tipo, 1, p.codigo, p.nombre, *p.objeto ? p.objeto : nullptr);
        // The weighting factor is asked for when CSTADBK is N, so the flag of the case is turned
        // round here. CSTACANDDT is S throughout and plays no part in the differences between
        // cases.
        vigente("STA", "ISTA, CSTASUSPEN, CSTADBK, CSTACANDDT, DSTAEFF, DSTAFIN",
                {"IC04", c.suspensiva ? "S" : "N", c.ponderacion ? "N" : "S", "S"});
        // Written for each case, the empty ones included, so that the deposit of the previous case
        // does not stay in force.
        LeeArchivo::gIdalDDT = QString::fromLatin1(c.idal);
        bloqueDe("DCN", c.lineas);
        EXPECT_EQ(LeeArchivo::DepuraDCN(m_rs), c.entradas.isEmpty());
        QStringList esperadas;
        // Number first, description second. The descriptions are compared whole here, without
        // Recorta.
        for (int k = 0; k < c.entradas.size(); k += 2)
            esperadas.append(linea(fuente, c.entradas[k + 1], QStringLiteral("0001"),
                                   c.entradas[k].isEmpty() ? QStringLiteral("-9999") : c.entradas[k]));
        EXPECT_EQ(errores(), esperadas);
    }
}

TEST_P(DepuraItemsTablasTest, SubItemBlocks)
{
    const QString fuente = QString::fromUtf8("Verificación de datos de los subítems.");
    // Ending shared by the messages. The sub-item is 0002 because the loop passes 2 as the place,
    // whatever ISBT holds.
    const QString cola = QString::fromUtf8("Ítem Nº 0001, subítem: 0002, campo = ");
    const struct
    {
        const char *caso;
        QByteArray lineas;
        // Says whether the position takes value suffixes. With N the suffix line is removed and a
        // notice written; with an empty text the line is left as it was.
        const char *indicador;
        QStringList entradas;
        // The unit price is recomputed from the amount and the quantity: 100 / 3 gives 33,3333, to
        // four decimals. Its line number is empty because a new row takes the place of the one
        // read, so the 9 from the file is gone. Without the amount it is 0, and for sub-item 0000
        // no unit price is left. An empty list means that the rows are not compared.
        QStringList filas; // the block's rows afterwards
        // Expected notice flag. A notice adds an entry without making the check fail, which is why
        // it is kept apart from entradas.
        bool avisos;
    } casos[] = {
        {"complete: the unit price recomputed",
         "NART=0001\nISBT=0002\nQSBTUNTDCL=3\nQSBTUNTEST=3\nMSBTFOB=100\nMSBTUNITAR=9\n", "N",
         {},
         {"NART|0001|6|3|1", "ISBT|0002|7|3|1", "QSBTUNTDCL|3|8|3|1", "QSBTUNTEST|3|9|3|1",
          "MSBTFOB|100|10|3|1", "MSBTUNITAR|33,3333||3|1"},
         false},
        {"exempt sub-item without amounts", "NART=0001\nISBT=0000\nMSBTUNITAR=9\n", "N", {},
         {"NART|0001|6|3|1", "ISBT|0000|7|3|1"}, false},
        {"without number and FOB", "NART=0001\nQSBTUNTDCL=4\nQSBTUNTEST=4\n", "N",
         {QString::fromUtf8("Falta el campo ISBT de la tabla SBT.") + cola + "ISBT",
          "Falta el campo MSBTFOB de la tabla SBT. " + cola + "MSBTFOB",
          "Falta el campo MSBTFOB de la tabla SBT." + cola + "MSBTFOB"},
         {"NART|0001|6|3|1", "QSBTUNTDCL|4|7|3|1", "QSBTUNTEST|4|8|3|1", "MSBTUNITAR|0||3|1"},
         false},
        {"out of place, without quantities",
         "NART=1\nISBT=0003\nMSBTFOB=5\n", "N",
         {QString::fromUtf8("El campo NART no coincide con el ítem: 0001, subítem: 0002, campo = NART"),
          QString::fromUtf8("El campo ISBT no coincide con el subítem: 0002 del ítem: 0001, campo = ISBT"),
          "Falta el campo QSBTUNTDCL de la tabla SBT." + cola + "QSBTUNTDCL",
          "Falta el campo QSBTUNTEST de la tabla SBT." + cola + "QSBTUNTEST"},
         {"NART|1|6|3|1", "ISBT|0003|7|3|1", "MSBTFOB|5|8|3|1"},
         false},
        {"over 300", "NART=0001\nISBT=0301\nQSBTUNTDCL=1\nQSBTUNTEST=1\nMSBTFOB=5\n", "N",
         {QString::fromUtf8("La cantidad de subitems, es mayor a la permitida. ") + cola + "ISBT"},
         {}, false},
        {"suffixes where the position takes none: removed",
         "NART=0001\nISBT=0002\nQSBTUNTDCL=1\nQSBTUNTEST=1\nMSBTFOB=5\nCSBTSVL=AA(X)-\n", "N",
         {},
         {"NART|0001|6|3|1", "ISBT|0002|7|3|1", "QSBTUNTDCL|1|8|3|1", "QSBTUNTEST|1|9|3|1",
          "MSBTFOB|5|10|3|1", "MSBTUNITAR|5||3|1"},
         true},
        {"another indicator leaves the suffixes",
         "NART=0001\nISBT=0002\nQSBTUNTDCL=1\nQSBTUNTEST=1\nMSBTFOB=5\nCSBTSVL=AA(X)-\n", "",
         {},
         {"NART|0001|6|3|1", "ISBT|0002|7|3|1", "QSBTUNTDCL|1|8|3|1", "QSBTUNTEST|1|9|3|1",
          "MSBTFOB|5|10|3|1", "CSBTSVL|AA(X)-|11|3|1", "MSBTUNITAR|5||3|1"},
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        bloqueDe("SBT", c.lineas);
        // The last two arguments are the item and the block, and must name the same block that
        // bloqueDe() has filtered.
        EXPECT_EQ(LeeArchivo::DepuraSBT(m_rs, 2, QStringLiteral("0101.21.00.100W"),
                                        QString::fromLatin1(c.indicador), 1, 3),
                  c.entradas.isEmpty());
        QStringList esperadas;
        for (const QString &e : c.entradas)
            esperadas.append(linea(fuente, e, QStringLiteral("0001")));
        // The notice is expected after the other entries and under the source of the items, not
        // that of the sub-items.
        if (c.avisos)
            esperadas.append(linea(QString::fromUtf8("Verificación de datos de los ítems."),
                                   "No se deben informar sufijos de valor - " + cola + "CSBTSVL",
                                   QStringLiteral("0001")));
        EXPECT_EQ(errores(), esperadas);
        EXPECT_EQ(LeeArchivo::gHayAvisos, c.avisos);
        // Comes last because filas() clears the block filter that the check needed.
        if (!c.filas.isEmpty()) {
            EXPECT_EQ(filas(QStringLiteral("TABLA = 'SBT'")), c.filas);
        }
    }
}

TEST_P(DepuraItemsTablasTest, SubItemSuffixesOfAPositionThatTakesThem)
{
    const QByteArray campos = "NART=0001\nISBT=0002\nQSBTUNTDCL=1\nQSBTUNTEST=1\nMSBTFOB=5\n";
    // Accepted: the line stays as the file gave it.
    bloqueDe("SBT", campos + "CSBTSVL=AA(MARCA)-AB(MODELO)-\n");
    // With indicator S the suffixes are put to the checker, which knows the groups AA and AB for
    // this position.
    EXPECT_TRUE(LeeArchivo::DepuraSBT(m_rs, 2, QStringLiteral("8471.30.12.000B"), QStringLiteral("S"), 1, 3));
    EXPECT_EQ(errores(), QStringList());
    EXPECT_EQ(filas(QStringLiteral("CAMPO = 'CSBTSVL'")), QStringList{"CSBTSVL|AA(MARCA)-AB(MODELO)-|11|3|1"});
    // Refused: the checker's reason, the line removed, the result untouched.
    bloqueDe("SBT", campos + "CSBTSVL=AA(MARCA)-AB( )-\n");
    // Still true after the refusal: bad suffixes cost the line and raise the notice flag, but do
    // not refuse the sub-item.
    EXPECT_TRUE(LeeArchivo::DepuraSBT(m_rs, 2, QStringLiteral("8471.30.12.000B"), QStringLiteral("S"), 1, 3));
    EXPECT_EQ(errores(),
              QStringList{linea(QString::fromUtf8("Verificación de datos de los ítems."),
                                LeeArchivo::Recorta(QString::fromUtf8(
                                    "El texto del sufijo AB debe tener de 1 a 20 caracteres, sin "
                                    "paréntesis ni guiones. - Ítem Nº 0001, subítem: 0002, campo = CSBTSVL"), 100),
                                QStringLiteral("0001"))});
    EXPECT_TRUE(LeeArchivo::gHayAvisos);
    // Without the line the declaration goes on as if no suffixes had been given.
    EXPECT_EQ(filas(QStringLiteral("CAMPO = 'CSBTSVL'")), QStringList());
}

TEST_P(DepuraItemsTablasTest, ASubItemEanCodeRemovesTheItemsOwn)
{
    // This test builds its file with lee() and not with bloqueDe(), so it clears the error list
    // itself.
    LeeArchivo::gRsErrores.reset();
    lee("[DDT]\nMDDTFOB=1\n[ART]\nNARTEXT=0001\nCARTCODEAN=111\n[ART]\nNARTEXT=0002\n"
        "CARTCODEAN=222\n[SBT]\nNART=0001\nISBT=0000\nCSBTCODEAN=333\n");
    bloque("SBT", 2, 4);
    // The result is false because NART does not match the item. The removal of the code happens
    // all the same, so a finding in the block does not stop the later steps. Position and
    // indicator can stay empty, as the block has no suffixes.
    EXPECT_FALSE(LeeArchivo::DepuraSBT(m_rs, 1, QString(), QString(), 2, 4));
    // The block sits in item 2 but names item 1: that item's code goes; the sub-item keeps its
    // own.
    EXPECT_EQ(filas(QStringLiteral("CAMPO = 'CARTCODEAN' OR CAMPO = 'CSBTCODEAN'")),
              (QStringList{"CARTCODEAN|222|8|3|2", "CSBTCODEAN|333|12|4|2"}));
    EXPECT_EQ(errores(), QStringList{linea(QString::fromUtf8("Verificación de datos de los subítems."),
                                           QString::fromUtf8("El campo NART no coincide con el ítem: 0002, "
                                                             "subítem: 0001, campo = NART"),
                                           QStringLiteral("0002"))});
}

TEST_P(DepuraItemsTablasTest, ValueSuffixesThroughTheChecker)
{
    // 8471.30.12.000B has the two text groups AA and AB at velna-sim.
    const struct
    {
        // The blank between the parentheses of AB( ) counts as no text, so the group is refused
        // although it is present.
        const char *caso;
        const char *sufijos;
        bool valido;
        const char *mensaje;
    } casos[] = {
        {"both groups answered", "AA(MARCA)-AB(MODELO)-", true, "0"},
        {"an empty text", "AA(MARCA)-AB( )-", false,
         "El texto del sufijo AB debe tener de 1 a 20 caracteres, sin paréntesis ni guiones."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QString sufijos = QString::fromUtf8(c.sufijos);
        // Passed in as "0", which is also what an accepted answer must leave; a refusal replaces
        // it with the reason.
        QString mensaje = QStringLiteral("0");
        EXPECT_EQ(LeeArchivo::ValidaSufijos(QStringLiteral("8471.30.12.000B"), sufijos, mensaje),
                  c.valido);
        EXPECT_EQ(mensaje, QString::fromUtf8(c.mensaje));
        if (!c.valido) {
            // A refusal empties the suffixes in the caller's own variable, so the text given in is
            // lost unless the caller keeps a copy.
            EXPECT_EQ(sufijos, QString());
        }
    }
    // A refusal of the checker comes back as text and empties the suffixes.
    QString sufijos = QStringLiteral("ZZ99-");
    QString mensaje = QStringLiteral("0");
    EXPECT_FALSE(LeeArchivo::ValidaSufijos(QStringLiteral("8471.30.12.000B"), sufijos, mensaje));
    EXPECT_EQ(sufijos, QString());
    // The wording of this refusal is not fixed by the test; it is enough that the initial "0" has
    // been replaced.
    EXPECT_NE(mensaje, u"0");
    // The refusal reaches the caller through the message argument alone, and no dialog may be
    // shown for it.
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

} // namespace
