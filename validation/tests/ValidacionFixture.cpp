/*
 * Opens one declaration of subregime IC04 in the test database and points the run's globals at it.
 * SetUp also sets the paths of the log and the documents file, so guardaDocumentos, which saves
 * through BatchFnc, belongs after it. cargaDocumentos works on the database alone.
 */
#include "ValidacionFixture.h"

#include "CAraCall.h"
#include "DeclaracionesDatos.h"
#include "DocsPresup.h"
#include "Quelob.h"

#include <QDate>

#include <tuple>

void ValidacionFixture::SetUp()
{
    DbTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it is asked
    // for here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    DeclaracionesDatos::cargaReferencias(db());
    Constantes::gIddtActual = Id;
    Constantes::gIstaActual = QStringLiteral("IC04");
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
    Constantes::gArchivoPresupDoc = tempPath(QStringLiteral("PRESUPDOC.ZEL"));
    DeclaracionesDatos::insertaDdt(db(), Id, {{"ISTA", QStringLiteral("IC04")}});
}

void ValidacionFixture::TearDown()
{
    Constantes::gIddtActual.clear();
    Constantes::gIstaActual.clear();
    DbTest::TearDown();
}

void ValidacionFixture::cargaDocumentos(CDataBase &db)
{
    for (const auto &[opcion, codigo, texto] :
         {std::tuple{1, "P", "Presentación"}, std::tuple{2, "L", "Libramiento"}})
        db.Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                  "('DOCMOM', ?, ?, ?)"),
                   {opcion, QString::fromLatin1(codigo), QString::fromUtf8(texto)});
    // Each row is valid from 1995-01-01 to its own end date, so VIEJO, ended on 2000-01-01, is out
    // for later operation dates.
    for (const auto &[codigo, fin, texto, momento] :
         {std::tuple{"FACT", QDate(3000, 12, 31), "Factura comercial", "P"},
          std::tuple{"CI2", QDate(3000, 12, 31), "Certificado posterior", "L"},
          std::tuple{"VIEJO", QDate(2000, 1, 1), "Fuera de uso", "P"}})
        db.Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, LDOCDESC, "
                                  "CDOCMOM, CDOCGAR) VALUES (?, ?, ?, ?, ?, 'N')"),
                   {QString::fromLatin1(codigo), Value(QDate(1995, 1, 1)), Value(fin),
                    QString::fromUtf8(texto), QString::fromLatin1(momento)});
}

void ValidacionFixture::guardaDocumentos(const char *nart,
                                         std::initializer_list<std::array<const char *, 3>> docs)
{
    CAraCall ara;
    ara.Nart = ara.nartext = QString::fromLatin1(nart);
    auto lista = QuelobLista::nueva();
    for (const auto &d : docs)
        lista->Agrega(QString::fromLatin1(d[0]), QString::fromLatin1(d[1]),
                      QString::fromLatin1(d[2]));
    ara.setDocumentos(lista);
    // Repeated calls add up: after calls for 0002, 0003 and 0005 the file holds the documents of
    // all three.
    EXPECT_TRUE(BatchFnc::GuardaDocsPresup(ara));
}
