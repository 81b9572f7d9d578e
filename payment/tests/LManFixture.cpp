/*
 * Prepares the database, globals and dialogs that the manual liquidation tests run against. SetUp
 * goes from the base fixture to the scripted dialogs, the control object, the global constants and
 * finally the reference rows and one declaration with one item. The item filled in memory by the
 * static helper carries the same keys and quantities as the stored rows, so a change to one side
 * usually needs the same change on the other. TearDown releases things in the order their users
 * require, and message texts can be read only while the scripted dialogs exist.
 */
#include "LManFixture.h"

#include "CAraCall.h"
#include "Globals.h"
#include "ZelInfo.h"

void LManFixture::SetUp()
{
    DbTest::SetUp();
    // A skip or fatal failure inside the base SetUp only returns from that function, so it has to
    // be checked here before db() is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_dialogs = ScriptedDialogs::install();
    m_vorn = std::make_unique<Vorn>(tempPath(QStringLiteral("orlek.ini")));
    // ZelInfo receives a raw pointer while the fixture keeps ownership, so m_vorn must outlive
    // this registration.
    ZelInfo::setControl(m_vorn.get());
    // These statics outlive the test and TearDown does not restore them. The declaration and
    // office set here must match the DDT, ART and STA rows inserted below.
    Constantes::gSi = QStringLiteral("SI");
    Constantes::gNo = QStringLiteral("NO");
    Constantes::gImpExp = QStringLiteral("I");
    Constantes::gIddtActual = Iddt;
    Constantes::gIstaActual = QStringLiteral("IC04");
    Constantes::gFechaFutura.clear();
    Constantes::gMainHost = QStringLiteral("NODOT");
    db().setOperDate(QStringLiteral("15/06/2004"));
    // CTPT names the code list and CPTRNAT holds the code within it. The benefit list shows code
    // 500 as "Reintegro parcial", the DEOCON text here, and not as the "REINTEGRO" abbreviation in
    // TAX.
    exec("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
         "('TABON', 1, 'SI', 'Si'), ('TABON', 2, 'NO', 'No'), "
         "('IMPEXP', 0, 'I', 'Importación'), ('IMPEXP', 1, 'E', 'Exportación'), "
         "('TIPTAX', 0, 'P', 'Pagar'), ('TIPTAX', 1, 'G', 'Garantizar'), "
         "('TIPTAX', 2, 'X', 'Exento'), ('DEOCON', 1, '500', 'Reintegro parcial'), "
         "('DOCMOM', 1, 'A', 'Antes'), ('DOCMOM', 2, 'B', 'Después'), "
         "('CODDOC', 1, 'FAC', 'Factura'), ('CODTAX', 1, '010', 'Derechos'), "
         "('CODTAX', 15, '020', 'Derechos de exportación'), ('DEVLIQ', 1, 'DOL', 'Dólar'), "
         "('CONTRI', 1, 'RI', 'Responsable inscripto')");
    // The validity range has to contain the operation date of 15/06/2004 set above.
    const Value desde(QDate(2000, 1, 1));
    const Value hasta(QDate(2010, 1, 1));
    for (const auto &[codigo, abr, con, tipo] :
         {std::tuple{"010", "DERECHOS", "S", "I"}, std::tuple{"011", "TASA EST", "S", "A"},
          std::tuple{"020", "DER EXPO", "S", "E"}, std::tuple{"099", "SIN TASA", "S", "I"},
          std::tuple{"500", "REINTEGRO", "S", "I"}})
        exec("INSERT INTO TAX (CTAX, DTAXEFF, DTAXFIN, LTAXABR, BTAXCON, CTAXTIPCTO) "
             "VALUES (?, ?, ?, ?, ?, ?)",
             {QString::fromUtf8(codigo), desde, hasta, QString::fromUtf8(abr),
              QString::fromUtf8(con), QString::fromUtf8(tipo)});
    // An empty interno is stored as null, not as empty text: *interno reads the first character,
    // which is zero for "". Only D03 gets a value, FAC, which is also the CODDOC code inserted
    // above.
    for (const auto &[codigo, interno, momento, garantia] :
         {std::tuple{"D01", "", "A", "SI"}, std::tuple{"D02", "", "B", "NO"},
          std::tuple{"D03", "FAC", "A", "NO"}})
        exec("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, LDOCDESC, CDOCINT, CDOCMOM, CDOCGAR) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {QString::fromUtf8(codigo), desde, hasta, QStringLiteral("Documento ") + codigo,
              *interno ? Value(QString::fromUtf8(interno)) : Value::null(),
              QString::fromUtf8(momento), QString::fromUtf8(garantia)});
    exec("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) VALUES ('01', ?, ?, 'Valor')",
         {desde, hasta});
    for (const auto &[numero, texto] :
         {std::pair{14, "No existe el servidor"}, std::pair{520, "Base inválida"},
          std::pair{2001, "Línea repetida"}, std::pair{2202, "Faltan datos"},
          std::pair{2300, "Concepto inexistente"}, std::pair{2301, "Porcentaje fuera de rango"},
          std::pair{2302, "Obligación inválida"}, std::pair{2303, "Beneficio inválido"},
          std::pair{2304, "Documento inexistente"}, std::pair{2305, "Documento no admitido"},
          std::pair{2306, "Motivo inexistente"}, std::pair{2307, "Concepto de beneficio"},
          std::pair{2309, "Tipo de operación distinto"}, std::pair{9144, "Cambios mixtos"},
          std::pair{9145, "Porcentaje no numérico"}})
        exec("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)", {numero, QString::fromUtf8(texto)});
    exec("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAREGARA) VALUES ('IC04', ?, ?, 'RGA')",
         {desde, hasta});
    // Iddt is bound twice, for IDDT and IDDTEXT, and the third placeholder is the DDDTDJV date.
    exec("INSERT INTO DDT (IDDT, IDDTEXT, CDDTBUR, ISTA, CDDTIMPEXP, CDDTAGR, NDDTIMMIOE, CDDTMOT, "
         "CDDTIVA, LDDTNOMFOD, CDDTDEVFOB, CDDTDEVFLE, CDDTDEVASS, CDDTBURDST, CDDTPAIDST, "
         "QDDTREGSUS, CDDTINCOTE, DDDTDJV, MDDTFOB, MDDTASS, MDDTFLE, CDDTFACPAG) VALUES "
         "(?, ?, '001', 'IC04', 'I', 'AG01', '20123456786', 'M1', 'RI', 'IMPORTADORA', 'DOL', "
         "'DOL', 'DOL', '019', '203', 30, 'FOB', ?, 1000, 0, 0, 'N')",
         {Iddt, Iddt, Value(QDate(2004, 3, 5))});
    exec("INSERT INTO ART (IDDT, NART, NARTEXT, CARTNORMA, QARTUNTDCL) "
         "VALUES (?, '0001', '0001', 'NORMA1', 7)",
         {Iddt});
}

void LManFixture::TearDown()
{
    // GoogleTest calls TearDown even when SetUp stopped early, so these members may still be null;
    // resetting an empty smart pointer does nothing.
    m_dialogs.reset();
    // The control is unregistered before m_vorn is destroyed, otherwise ZelInfo would be left
    // holding a dangling pointer.
    ZelInfo::setControl(nullptr);
    m_vorn.reset();
    DbTest::TearDown();
}

void LManFixture::exec(const char *sql, const QList<Value> &params)
{
    db().Execute(QString::fromUtf8(sql), params);
}

void LManFixture::item(CAraCall &ara)
{
    ara.Iddt = Iddt;
    ara.Nart = QStringLiteral("0001");
    ara.nartext = QStringLiteral("0001");
    ara.Iespnce = QStringLiteral("1234.56.78.9001X");
    ara.Iespnalgat = QStringLiteral("1234.56.78");
    ara.Cartpayori = QStringLiteral("410");
    ara.Cartuso = QStringLiteral("N");
    ara.Cartpayprc = QStringLiteral("203");
    ara.Qartuntdcl = Decimal(7);
    ara.Cartuntdcl = QStringLiteral("07");
    ara.Qartkgrnet = Decimal(12);
    // With insurance, freight and adjustments at zero, the item's base stays at 1000, so a 10 %
    // concept comes to 100 in the settlement test.
    ara.ConvMARTFOB = Decimal(1000);
    ara.ConvMARTASS = Decimal(0);
    ara.ConvMARTFLE = Decimal(0);
    ara.ConvMARTJUDED = Decimal(0);
    ara.ConvMARTAJUINC = Decimal(0);
    ara.QartUnst = Decimal(7);
    ara.QartValst = Decimal(0);
    ara.gTotFobgarst = Decimal(0);
    ara.gTotFobRecom = Decimal(0);
    ara.Martcoefic = Decimal(0);
    ara.Qartunde = Decimal(7);
    ara.QartuntEst = Decimal(7);
    ara.Carttyp = QStringLiteral("N");
    ara.CArtUntEst = QStringLiteral("07");
    ara.CArtUnDE = QStringLiteral("07");
    ara.CArtSBItem = QStringLiteral("NO");
    ara.cddtdevfob = QStringLiteral("DOL");
    ara.CArtNorma = QStringLiteral("NORMA1");
}

QStringList LManFixture::mensajes() const
{
    QStringList out;
    for (const Dialogs::MessageBox &m : m_dialogs->messages())
        out.append(m.text);
    return out;
}
