/*
 * Checks how the lists held by a CAraCall end up in the declaration's tables and in the display
 * rows of ListasCaratula. Concepts go to LQA and benefits to BNC, and both add rows to the same
 * lstLQA, so the order of the two calls is the order shown. Documents work differently: loading
 * them deletes header rows from DVD and fills gDoc and lstDVD. Descriptions are looked up in the
 * reference rows that SetUp inserts.
 */
#include "BPrgnCaratula.h"

#include "CAraCall.h"
#include "DbTest.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <QDate>

namespace caratula {

const QString Iddt = QStringLiteral("04001IC04000007K");

Decimal dec(const char *texto)
{
    return *Decimal::parseDot(QString::fromLatin1(texto));
}

// Decodes UTF-8 because some expected descriptions carry accents.
BPrgn::FilaCaratula filaDe(const char *texto, QStringList subItems)
{
    return {QString::fromUtf8(texto), subItems};
}

// The reference rows valid at 15/03/2004: concept 010 and documents FAC (invoice, CODDOC 1),
// TIT (transport title, CODDOC 2) and CER; the TIPTAX and DOCMOM descriptions.
class CaratulaTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Falls within the 2000 to 3999 validity of the TAX and DOC rows below; a date outside it
        // would leave them out of force.
        db().setOperDate(QStringLiteral("15/03/2004"));
        const auto ptr = [&](const char *tipo, int opcion, const char *codigo,
                             const char *descripcion) {
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                        "(?, ?, ?, ?)"),
                         {tipo, opcion, codigo, QString::fromUtf8(descripcion)});
        };
        ptr("TIPTAX", 0, "P", "A pagar");
        ptr("TIPTAX", 1, "G", "A garantizar");
        ptr("TIPTAX", 2, "2", "Beneficio");
        ptr("DOCMOM", 1, "1", "Antes del despacho");
        ptr("DOCMOM", 2, "2", "Posterior");
        // These internal codes match CDOCINT of FAC and TIT below. ICER, the one of CER, gets no
        // row here.
        ptr("CODDOC", 1, "IFAC", "Factura");
        ptr("CODDOC", 2, "ITIT", "Título");
        db().Execute(QStringLiteral("INSERT INTO TAX (CTAX, DTAXEFF, DTAXFIN, LTAXABR) VALUES "
                                    "('010', ?, ?, 'Derechos')"),
                     {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
        for (const auto &[cdoc, interno, mom, desc] :
             {std::tuple{"FAC", "IFAC", "1", "Factura comercial"},
              std::tuple{"TIT", "ITIT", "1", "Conocimiento"},
              std::tuple{"CER", "ICER", "2", "Certificado sanitario"}})
            db().Execute(
                QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, CDOCINT, "
                               "CDOCMOM, LDOCDESC) VALUES (?, ?, ?, ?, ?, ?)"),
                {cdoc, Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1)), interno, mom, desc});
    }

    // The query must have exactly one placeholder, which receives the declaration. Cells are
    // joined with a blank and decimals come out with a comma, as in 1234,5.
    QStringList filasDe(const QString &sql, const QString &iddt = Iddt)
    {
        Recordset rs;
        db().GetRs(sql, {Value(iddt)}, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList celdas;
            for (int i = 0; i < rs.fieldCount(); ++i)
                celdas << UtilFnc::LeeCampoTexto(rs.value(i));
            out << celdas.join(u' ');
        }
        return out;
    }

    CAraCall m_ara;
    BPrgn::ListasCaratula m_caratula;
};
ZEL_DB_TEST_SUITE(CaratulaTest);

TEST_P(CaratulaTest, ConceptsAreStoredAsHeaderRowsAndListed)
{
    QuelobConceptosRef conceptos = QuelobConceptos::nueva();
    // The arguments are code, amount, base, type, coefficient, motive and MLQABOC. The empty
    // motive is stored as NULO in LQA but stays empty in the display row.
    conceptos->Agrega(QStringLiteral("010"), dec("1234.5"), dec("10000"), QStringLiteral("P"),
                      dec("12.5"), QString(), dec("1.3"));
    conceptos->Agrega(QStringLiteral("031"), dec("0"), dec("1500"), QStringLiteral("G"), dec("10"),
                      QStringLiteral("03"), dec("0"));
    conceptos->Agrega(QStringLiteral("090"), dec("-7.25"), dec("0"), QStringLiteral("P"), dec("0"),
                      QString(), dec("-1"));
    m_ara.setConceptos(conceptos);
    // A row already present shows that the call appends to the list and doesn't clear it.
    m_caratula.lstLQA.append(filaDe("ya estaba", {}));

    BPrgn::GrabaConceptosCaratula(Iddt, m_ara, m_caratula);

    EXPECT_EQ(filasDe(QStringLiteral("SELECT NART, CLQATAX, CLQATYP, MLQA, MLQABAS, QLQACOEFIC, "
                                     "CLQAMOTGAR, MLQABOC FROM LQA WHERE ILIQ = ? ORDER BY "
                                     "CLQATAX")),
              QStringList({"0000 010 P 1234,5 10000 12,5 NULO 1,3", "0000 031 G 0 1500 10 03 0",
                           "0000 090 P -7,25 0 0 NULO -1"}));
    // The table and the list differ on purpose: the zero amount of 031 is shown as an asterisk and
    // the negative one of 090 as empty, while LQA keeps 0 and -7,25. Neither code has a TAX row,
    // hence the fallback description.
    EXPECT_EQ(m_caratula.lstLQA,
              QList<BPrgn::FilaCaratula>(
                  {filaDe("ya estaba", {}),
                   filaDe("Derechos", {"1.234,50", "10.000,00", "12,50", "A pagar", ""}),
                   filaDe("Sin descripción", {"*", "1.500,00", "10,00", "A garantizar", "03"}),
                   filaDe("Sin descripción", {"", "0,00", "0,00", "A pagar", ""})}));
}

TEST_P(CaratulaTest, BenefitsFollowTheConceptsWithoutThousandsSeparators)
{
    QuelobConceptosRef beneficios = QuelobConceptos::nueva();
    beneficios->Agrega(QStringLiteral("010"), dec("1234.5"), dec("2469"), QStringLiteral("P"),
                       dec("50"), QString(), dec("0"));
    m_ara.setBeneficios(beneficios);
    // No concepts were set, so this call must cope with their absence and add nothing ahead of the
    // benefit.
    BPrgn::GrabaConceptosCaratula(Iddt, m_ara, m_caratula);
    BPrgn::GrabaBeneficiosCaratula(Iddt, m_ara, m_caratula);

    EXPECT_EQ(filasDe(QStringLiteral("SELECT CBNCTAX, MBNC, MBNCBAS, MBNCCOEFIC FROM BNC WHERE "
                                     "IBNC = ?")),
              QStringList({"010 1234,5 2469 50"}));
    EXPECT_TRUE(filasDe(QStringLiteral("SELECT * FROM LQA WHERE ILIQ = ?")).isEmpty())
        << "no concepts, no rows";
    // The type column says Beneficio although the line was added with type P.
    EXPECT_EQ(m_caratula.lstLQA,
              QList<BPrgn::FilaCaratula>(
                  {filaDe("Derechos", {"1234,50", "2469,00", "50,00", "Beneficio", ""})}));
}

TEST_P(CaratulaTest, AFailedRowStoresNoneOfTheList)
{
    QuelobConceptosRef conceptos = QuelobConceptos::nueva();
    conceptos->Agrega(QStringLiteral("010"), dec("1"), dec("1"), QStringLiteral("P"), dec("1"),
                      QString(), dec("0"));
    // Repeats code 010 so that the second insert fails after the first has succeeded. The display
    // list must stay empty as well, or it would show concepts that the table doesn't hold.
    conceptos->Agrega(QStringLiteral("010"), dec("2"), dec("2"), QStringLiteral("P"), dec("1"),
                      QString(), dec("0"));
    m_ara.setConceptos(conceptos);
    EXPECT_THROW(BPrgn::GrabaConceptosCaratula(Iddt, m_ara, m_caratula), ZelError);
    EXPECT_TRUE(filasDe(QStringLiteral("SELECT * FROM LQA WHERE ILIQ = ?")).isEmpty());
    EXPECT_TRUE(m_caratula.lstLQA.isEmpty());
}

TEST_P(CaratulaTest, DocumentsToPresentReplaceTheHeaderOnesButInvoiceAndTitle)
{
    // Only header rows, article 0000, are candidates for deletion. FAC and TIT stay, CER and OTR
    // go, the latter without even having a DOC row, and the CER of article 0001 is left alone.
    for (const auto &[nart, doc] :
         {std::pair{"0000", "FAC"}, std::pair{"0000", "TIT"}, std::pair{"0000", "CER"},
          std::pair{"0000", "OTR"}, std::pair{"0001", "CER"}})
        db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC) VALUES "
                                    "(?, ?, ?, 'S')"),
                     {Iddt, nart, doc});
    db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC) VALUES ('OTRA', '0000', "
                                "'CER')"));
    QuelobListaRef documentos = QuelobLista::nueva();
    documentos->Agrega(QStringLiteral("CER"), QStringLiteral("SI"), QString());
    // ZZZ has no DOC row, so its display row falls back to a fixed description and to the moment
    // with code 1.
    documentos->Agrega(QStringLiteral("ZZZ"), QStringLiteral("SI"), QString());
    m_ara.setDocumentos(documentos);

    BPrgn::CargaDocumentosCaratula(Iddt, m_ara, m_caratula);

    // The new documents are only listed, not inserted: CER is missing from the header afterwards
    // although it is among those to present.
    EXPECT_EQ(filasDe(QStringLiteral("SELECT NART, CDVDDOC FROM DVD WHERE IDVD = ? ORDER BY "
                                     "NART, CDVDDOC")),
              QStringList({"0000 FAC", "0000 TIT", "0001 CER"}));
    EXPECT_EQ(m_caratula.gDoc, documentos);
    EXPECT_EQ(m_caratula.lstDVD,
              QList<BPrgn::FilaCaratula>(
                  {filaDe("Certificado sanitario", {"Posterior", "", "", "CER"}),
                   filaDe("No hay descripción", {"Antes del despacho", "", "", "ZZZ"})}));
    EXPECT_EQ(
        filasDe(QStringLiteral("SELECT CDVDDOC FROM DVD WHERE IDVD = ?"), QStringLiteral("OTRA")),
        QStringList({"CER"}))
        << "another declaration keeps its documents";
}

TEST_P(CaratulaTest, WithoutDocumentsTheHeaderOnesAreStillDropped)
{
    db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC) VALUES (?, '0000', "
                                "'CER')"),
                 {Iddt});
    BPrgn::CargaDocumentosCaratula(Iddt, m_ara, m_caratula);
    EXPECT_TRUE(filasDe(QStringLiteral("SELECT * FROM DVD WHERE IDVD = ?")).isEmpty());
    // With no documents set, gDoc must still be an empty list and not null. The assertion stops
    // the test before the next line dereferences it.
    ASSERT_TRUE(m_caratula.gDoc);
    EXPECT_EQ(m_caratula.gDoc->Cantidad(), 0);
    EXPECT_TRUE(m_caratula.lstDVD.isEmpty());
}

} // namespace caratula
