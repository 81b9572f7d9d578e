// The documents-to-present work file: what the budget's documents become, the item test and
// the list filler.
#include "DocsPresup.h"
#include "CAraCall.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "Quelob.h"
#include "Recordset.h"
#include "ValidacionFixture.h"
#include "ZelError.h"

#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

// Each test writes the work file with the fixture's guardaDocumentos and then reads it back,
// either raw through filas() or through the BatchFnc functions under test.
class DocsPresupTest : public ValidacionFixture
{
protected:
    void SetUp() override
    {
        ValidacionFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        ValidacionFixture::cargaDocumentos(db());
    }

public:
    // Reads the file again on every call, so it shows what is on disk at that moment. A row
    // becomes its cells joined by bars in the file's own column order, which is why the expected
    // texts depend on that order.
    static QStringList filas()
    {
        QStringList r;
        Recordset rs = Recordset::openFile(Constantes::gArchivoPresupDoc);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList celdas;
            for (int i = 0; i < rs.fieldCount(); ++i)
                celdas << rs.value(i).toText();
            r << celdas.join(u'|');
        }
        return r;
    }
};
ZEL_DB_TEST_SUITE(DocsPresupTest);

TEST_P(DocsPresupTest, TheTariffsAnswerDecidesPresenceAndWhatTheItemStoredFillsTheRest)
{
    // Storing an item with no documents still creates the file, with no rows. Later readers can
    // then tell "no documents" from "never stored", which TieneDocs treats as an error.
    guardaDocumentos("0001", {});
    ASSERT_TRUE(QFile::exists(Constantes::gArchivoPresupDoc)) << "an item without documents";
    EXPECT_TRUE(filas().isEmpty());

    // What item 0002 already stores for two of its documents.
    for (const auto &[doc, presencia, ref] :
         {std::tuple{"FACT", "N", "F-9"}, std::tuple{"CI2", "S", ""}})
        db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, "
                                    "LDVDREFDOC) VALUES (?, '0002', ?, ?, ?)"),
                     {Id, QString::fromLatin1(doc), QString::fromLatin1(presencia),
                      QString::fromLatin1(ref)});
    // Each entry is document, answer and proposed reference. VIEJO stands for a document without a
    // description, which the file shows as "Sin Descripción".
    guardaDocumentos("0002",
                     {{"FACT", "SI", "F-PROP"}, {"CI2", "", "C-PROP"}, {"VIEJO", "NO", ""}});
    // These rows are added after those of 0002 in the same file. OTRO is neither SI nor NO, so it
    // decides no presence and is merely kept in the last column.
    guardaDocumentos("0012", {{"FACT", "", ""}, {"CI2", "OTRO", "X"}});

    EXPECT_EQ(filas(),
              (QStringList{
                  // Answer SI over the stored N; the stored reference over the proposed one.
                  QStringLiteral("2|0002|Factura comercial|Presentación|FACT|S|F-9|SI"),
                  // No answer: the stored presence; an empty stored reference lets the
                  // proposal through.
                  QStringLiteral("2|0002|Certificado posterior|Libramiento|CI2|S|C-PROP|"),
                  QStringLiteral("2|0002|Sin Descripción|Presentación|VIEJO|N||NO"),
                  // Nothing stored and no answer: left for the user.
                  QStringLiteral("12|0012|Factura comercial|Presentación|FACT|||"),
                  QStringLiteral("12|0012|Certificado posterior|Libramiento|CI2||X|OTRO"),
              }));

    // Items are matched by number, not by text: "2" and "0002" find the same rows, and so do "12"
    // and "0012". 0001 was stored without documents and 0003 was not stored at all, and both
    // answer false.
    const struct
    {
        const char *nart;
        bool tiene;
    } casos[] = {{"0002", true}, {"2", true},     {"0012", true},
                 {"12", true},   {"0001", false}, {"0003", false}};
    for (const auto &c : casos)
        EXPECT_EQ(BatchFnc::TieneDocs(QString::fromLatin1(c.nart)), c.tiene) << c.nart;
}

TEST_P(DocsPresupTest, TheItemTestNeedsTheFile)
{
    // Nothing has been stored in this test, so there is no file to look in. The answer must be an
    // error rather than false, and its source must end with the name of the method that raised it.
    try {
        BatchFnc::TieneDocs(QStringLiteral("0001"));
        FAIL() << "no file";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - BatchFnc.TieneDocs")) << e.source().toStdString();
    }
}

TEST_P(DocsPresupTest, TheFileIsNeverWrittenThroughALinkOrUnderAnotherName)
{
    const QString fuera = tempPath(QStringLiteral("fuera.txt"));
    {
        QFile f(fuera);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("de otro programa");
    }
    ASSERT_TRUE(QFile::link(fuera, Constantes::gArchivoPresupDoc));
    // The loop below overwrites the global path, so the right one is copied first. The three
    // rounds try the right name while it is a link, the link's target under its own name, and an
    // empty path.
    const QString correcto = Constantes::gArchivoPresupDoc;
    for (const QString &ruta : {correcto, fuera, QString()}) {
        Constantes::gArchivoPresupDoc = ruta;
        CAraCall ara;
        ara.Nart = QStringLiteral("0001");
        EXPECT_THROW(BatchFnc::GuardaDocsPresup(ara), ZelError) << ruta.toStdString();
    }
    // Put back before the next assertion, which could end the test early and leave the global with
    // the empty path of the last round.
    Constantes::gArchivoPresupDoc = correcto;
    QFile f(fuera);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The target keeps its text and the link is still a link, so the refused calls neither wrote
    // through it nor replaced it with a new file.
    EXPECT_EQ(f.readAll(), "de otro programa");
    EXPECT_TRUE(QFileInfo(correcto).isSymLink());
}

TEST_P(DocsPresupTest, TheListTakesTheFilteredRowsAndSelectsTheFirst)
{
    guardaDocumentos("0002", {{"FACT", "SI", "F-1"}, {"CI2", "NO", ""}});
    guardaDocumentos("0003", {{"FACT", "", ""}});
    Recordset rs = BatchFnc::AbreDocsPresup();
    QTreeWidget lista;
    lista.setColumnCount(5);

    // The filter compares NART as a number, so 2 selects the rows stored for "0002" and leaves out
    // the one of 0003.
    rs.setFilter(QStringLiteral("NART = 2"));
    ASSERT_TRUE(BatchFnc::CargaListaDocumentos(rs, &lista));
    ASSERT_EQ(lista.topLevelItemCount(), 2);
    // Five columns are visible, and the document code FACT travels apart from them, in the user
    // data of the first column.
    const QTreeWidgetItem *primera = lista.topLevelItem(0);
    EXPECT_EQ(QStringList({primera->text(0), primera->text(1), primera->text(2), primera->text(3),
                           primera->text(4), primera->data(0, Qt::UserRole).toString()})
                  .join(u'|'),
              u"Factura comercial|Presentación|S|F-1|SI|FACT");
    EXPECT_EQ(lista.currentItem(), primera);
    EXPECT_TRUE(primera->isSelected());

    // Clearing the list deletes its items, so primera must not be used from here on. A filter that
    // matches nothing is still a success, and leaves no current item.
    lista.clear();
    rs.setFilter(QStringLiteral("NART = 7"));
    EXPECT_TRUE(BatchFnc::CargaListaDocumentos(rs, &lista));
    EXPECT_EQ(lista.topLevelItemCount(), 0);
    EXPECT_EQ(lista.currentItem(), nullptr);
}

} // namespace
