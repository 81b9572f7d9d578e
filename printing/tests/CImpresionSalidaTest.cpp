#include "ArchivoAcotado.h"
#include "CImpresion.h"
#include "CImpresionFixture.h"
#include "DbTest.h"
#include "Globals.h"
#include "ImpDb.h"
#include "ImpFileDb.h"
#include "Impresoras.h"
#include "PdfPalabras.h"
#include "Registry.h"
#include "TextoLegible.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString Numero = QStringLiteral("24001IC04000123@");

} // namespace

// A print run whose image holds sheets 1 to 3 of the sheet-1 family and 4 to 5 of
// complementary sheets, each with "n de 5" at c4, printed into the output folder "salida/".
class CImpresionSalida : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
        Constantes::gOrigenImp = QStringLiteral("B");
        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZelOut"),
                                          carpeta()));
        m_imp = std::make_unique<CImpresion>(QStringLiteral("ZEL-A"));
        for (int hoja = 1; hoja <= 5; ++hoja)
            ImpDb::GuardarCampo(db(), m_imp->Corrida(), hoja, hoja <= 3 ? 0 : 1,
                                QStringLiteral("c4"), QStringLiteral("%1 de 5").arg(hoja));
        m_imp->gCaratula_Hasta = 3;
        m_imp->gNro_Hojas = 5;
        m_imp->gIddtext_Imp = Numero;
        m_imp->gIddtext_Int = Numero;
        m_imp->Copias = 1;
    }

    QString carpeta() const { return tempPath(QStringLiteral("salida")) + u'/'; }
    QString en(const QString &nombre) const { return carpeta() + nombre; }

    // A print of the dialog: the file name emptied, then the declaration-sheet operation and,
    // when it answers True, the continuation one.
    bool imprime(qint16 tipo, qint16 desde, qint16 hasta, qint16 copias = 1)
    {
        m_imp->gNom_Archivo.clear();
        m_imp->Copias = copias;
        m_imp->gTipo_Impresion = tipo;
        const bool laser = tipo <= 1;
        const bool sigue = laser ? m_imp->PrintCaratulaLaser(desde, hasta)
                                 : m_imp->PrintCaratulaPunto(desde, hasta);
        if (!sigue)
            return false;
        if (laser)
            m_imp->PrintSubItemLaser(desde, hasta);
        else
            m_imp->PrintSubItemPunto(desde, hasta);
        return true;
    }

    QStringList registro() { return registroDeArchivos(db()); }
    QStringList archivos() const { return archivosEn(carpeta()); }

    // What each page of a printed file shows at the page field, after the copy number on
    // the laser layouts ("copy/page").
    QStringList paginas(const QString &path, const QString &diseno)
    {
        const ControlDiseno hoja = controlDe(diseno, QStringLiteral("c4"));
        const bool laser = diseno.endsWith(u"Laser");
        const ControlDiseno copia =
            laser ? controlDe(diseno, QStringLiteral("lblNumAngulo")) : ControlDiseno();
        QStringList out;
        for (const Pagina &p : palabras(path))
            out << (laser ? textoEn(p, copia) + u'/' : QString()) + textoEn(p, hoja);
        return out;
    }

    // An earlier print file of the declaration, registered and on disk.
    void previo(const QString &tipo)
    {
        const QString nombre = tipo + Numero + QStringLiteral(".imp");
        ImpFileDb::Registra(db(), Numero, tipo, nombre, carpeta(), QStringLiteral("antes"));
        QDir().mkpath(carpeta());
        QFile f(en(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antes");
    }

    std::unique_ptr<CImpresion> m_imp;
};

// Three laser copies to files: each layout's first copy is registered, copies 2 and 3 sit
// beside it with their number appended, and every page shows its copy number.
TEST_P(CImpresionSalida, LaserCopiesToFilesAreSavedAndTheFirstRegistered)
{
    m_dialogs->answerInput(QStringLiteral("Despacho de D'Angelo para el cliente, una descripción "
                                          "de sesenta"));
    ASSERT_TRUE(imprime(0, 1, 5, 3));

    const QString cl = QStringLiteral("CL") + Numero + QStringLiteral(".imp");
    const QString sl = QStringLiteral("SL") + Numero + QStringLiteral(".imp");
    EXPECT_EQ(archivos(), (QStringList{cl, cl + u'2', cl + u'3', sl, sl + u'2', sl + u'3'}));
    EXPECT_EQ(registro(),
              (QStringList{Numero + QStringLiteral("|CL|") + cl + u'|' + carpeta() +
                               QStringLiteral("|Despacho de D\"Angelo para el cliente, una descripc"),
                           Numero + QStringLiteral("|SL|") + sl + u'|' + carpeta() +
                               QStringLiteral("|Subitems, Terceros, Cancelaciones")}));
    EXPECT_EQ(paginas(en(cl), QStringLiteral("CaratulaLaser")),
              (QStringList{"1/1 de 5", "1/2 de 5", "1/3 de 5"}));
    EXPECT_EQ(paginas(en(cl + u'3'), QStringLiteral("CaratulaLaser")),
              (QStringList{"3/1 de 5", "3/2 de 5", "3/3 de 5"}));
    EXPECT_EQ(paginas(en(sl + u'2'), QStringLiteral("SubItemLaser")),
              (QStringList{"2/4 de 5", "2/5 de 5"}));

    const QList<ScriptedDialogs::Shown> vistos = m_dialogs->shown();
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0].input.prompt,
              u"Ingrese una Descripción para este archivo, menor a 50 caracteres.");
    EXPECT_EQ(vistos[0].input.title, QStringLiteral("Impresión de ") + Numero);
}

// A print file larger than the stored-prints list reads is not kept: the print fails naming
// the file and the limit, leaves no file and registers nothing, and the earlier print of the
// declaration stays with its row. The limit is lowered for the test.
TEST_P(CImpresionSalida, APrintFilePastTheLimitItIsReadWithIsNotKept)
{
    previo(QStringLiteral("CL"));
    const QStringList antes = registro();
    const QStringList archivosAntes = archivos();
    const ArchivoAcotado::Rebaja rebaja(ArchivoAcotado::MaxImpresion, 2000);
    m_dialogs->answerMessage(Dialogs::Answer::Yes); // replace the earlier print
    m_dialogs->answerInput(QStringLiteral("Despacho"));
    try {
        imprime(0, 1, 5);
        ADD_FAILURE() << "printed: " << archivos().join(u' ').toStdString();
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.description().contains(en(QStringLiteral("CL") + Numero +
                                                 QStringLiteral(".imp"))) &&
                    e.description().contains(u"2000") &&
                    e.description().contains(u"no se escribió"))
            << e.description().toStdString();
    }
    EXPECT_EQ(archivos(), archivosAntes);
    QFile previa(en(QStringLiteral("CL") + Numero + QStringLiteral(".imp")));
    ASSERT_TRUE(previa.open(QIODevice::ReadOnly));
    EXPECT_EQ(previa.readAll(), "antes");
    EXPECT_EQ(registro(), antes);
}

// The broker answers the replacement question and the description before the transaction
// opens, so that a shared database keeps no row locked while a box waits; the description
// keeps the case it was typed in.
TEST_P(CImpresionSalida, TheBoxesAreAnsweredBeforeTheTransactionOpens)
{
    previo(QStringLiteral("CL"));
    struct Mirador : ScriptedDialogs
    {
        CDataBase *base = nullptr;
        QList<bool> enTransaccion;
        Dialogs::Answer message(QWidget *parent, const Dialogs::MessageBox &box) override
        {
            enTransaccion << base->inTransaction();
            return ScriptedDialogs::message(parent, box);
        }
        std::optional<QString> input(QWidget *parent, const Dialogs::InputBox &box) override
        {
            enTransaccion << base->inTransaction();
            return ScriptedDialogs::input(parent, box);
        }
    };
    auto mirador = std::make_shared<Mirador>();
    mirador->base = &db();
    Dialogs::install(mirador);
    mirador->answerMessage(Dialogs::Answer::Yes);
    mirador->answerInput(QStringLiteral("Despacho de Ñandú"));
    const bool impreso = imprime(0, 1, 3);
    Dialogs::install(m_dialogs);
    ASSERT_TRUE(impreso);

    EXPECT_EQ(mirador->enTransaccion, (QList<bool>{false, false}));
    ASSERT_EQ(mirador->shown().size(), 2);
    EXPECT_FALSE(mirador->shown()[1].input.upperCase);
    const QString cl = QStringLiteral("CL") + Numero + QStringLiteral(".imp");
    EXPECT_EQ(registro(), QStringList{Numero + QStringLiteral("|CL|") + cl + u'|' + carpeta() +
                                      QStringLiteral("|Despacho de Ñandú")});
}

// Printing the same declaration to files again asks once, at its first file. "No" keeps
// everything as it was; "Yes" replaces the registered files, and copy files stay.
TEST_P(CImpresionSalida, ASecondPrintToFilesAsksBeforeReplacing)
{
    m_dialogs->answerInput(QStringLiteral("primera"));
    ASSERT_TRUE(imprime(0, 1, 5, 2));
    const QStringList antes = registro();
    const QStringList enDisco = archivos();
    const QString cl = en(QStringLiteral("CL") + Numero + QStringLiteral(".imp"));
    const QDateTime hora = QFileInfo(cl).lastModified();

    m_dialogs->clear();
    m_dialogs->answerMessage(Dialogs::Answer::No);
    EXPECT_FALSE(imprime(0, 1, 5));
    EXPECT_EQ(registro(), antes);
    EXPECT_EQ(archivos(), enDisco);
    EXPECT_EQ(QFileInfo(cl).lastModified(), hora);
    const QList<Dialogs::MessageBox> preguntas = m_dialogs->messages();
    ASSERT_EQ(preguntas.size(), 1);
    EXPECT_EQ(preguntas[0].text, u"Ya existe un archivo con este nombre.\r\n¿Desea reemplazarlo?");
    EXPECT_EQ(preguntas[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(preguntas[0].icon, Dialogs::Icon::None);

    m_dialogs->clear();
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    m_dialogs->answerInput(QStringLiteral("segunda"));
    // Dot matrix this time: the laser files go, the earlier copy files stay.
    ASSERT_TRUE(imprime(2, 1, 5));
    const QString cp = QStringLiteral("CP") + Numero + QStringLiteral(".imp");
    const QString sp = QStringLiteral("SP") + Numero + QStringLiteral(".imp");
    EXPECT_EQ(archivos(), (QStringList{QStringLiteral("CL") + Numero + QStringLiteral(".imp2"),
                                       cp,
                                       QStringLiteral("SL") + Numero + QStringLiteral(".imp2")}));
    EXPECT_EQ(registro(), QStringList{Numero + QStringLiteral("|CP|") + cp + u'|' + carpeta() + QStringLiteral("|segunda")});
    EXPECT_EQ(m_dialogs->messages().size(), 1);
    // Two complementary rows in range are too few for the dot-matrix continuation form.
    EXPECT_FALSE(QFile::exists(en(sp)));
}

// The new file cannot be registered (its name is taken by another declaration's row): the
// earlier files of the declaration and their rows stay, nothing new is written, and the
// user is told.
TEST_P(CImpresionSalida, AFailedRegistrationKeepsTheEarlierFiles)
{
    previo(QStringLiteral("SP"));
    const QString cl = QStringLiteral("CL") + Numero + QStringLiteral(".imp");
    ImpFileDb::Registra(db(), QStringLiteral("24001IC04000999@"), QStringLiteral("CL"), cl,
                        carpeta(), QStringLiteral("ajena"));
    const QStringList antes = registro();

    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    m_dialogs->answerInput(QStringLiteral("nueva"));
    EXPECT_FALSE(imprime(0, 1, 5));

    EXPECT_EQ(registro(), antes);
    EXPECT_EQ(archivos(), QStringList{QStringLiteral("SP") + Numero + QStringLiteral(".imp")});
    EXPECT_TRUE(m_imp->gNom_Archivo.isEmpty());
    const QList<Dialogs::MessageBox> m = m_dialogs->messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[1].icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(m[1].text.startsWith(QStringLiteral("No se pudo registrar el archivo de impresión ") + carpeta() +
                                     cl))
        << m[1].text.toStdString();

    // The same print goes through once the name is free.
    db().Execute(QStringLiteral("DELETE FROM IMP_FILE WHERE IDDT = '24001IC04000999@'"));
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    ASSERT_TRUE(imprime(0, 1, 5));
    EXPECT_EQ(archivos(),
              (QStringList{cl, QStringLiteral("SL") + Numero + QStringLiteral(".imp")}));
}

TEST_P(CImpresionSalida, WithoutOutputFolderNothingIsWritten)
{
    ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZelOut"), QString()));
    for (const qint16 tipo : {qint16(0), qint16(2)}) {
        m_dialogs->clear();
        EXPECT_FALSE(imprime(tipo, 1, 5)) << tipo;
        const QList<Dialogs::MessageBox> m = m_dialogs->messages();
        ASSERT_EQ(m.size(), 1) << tipo;
        EXPECT_EQ(m[0].text, u"El sistema no esta instalado correctamente.");
        EXPECT_EQ(m[0].icon, Dialogs::Icon::Critical);
    }
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_FALSE(QDir(carpeta()).exists());
}

// Which layouts run for a range, and the description when the prompt is cancelled.
TEST_P(CImpresionSalida, TheRangeDecidesWhichLayoutsRun)
{
    struct Caso
    {
        const char *nombre;
        qint16 tipo;
        qint16 desde;
        qint16 hasta;
        QStringList archivos;
        QStringList hojas; // the pages of the files, in their order
    };
    const QString n = Numero + QStringLiteral(".imp");
    const QList<Caso> casos = {
        {"declaration sheets only", 0, 1, 3, {"CL" + n}, {"1/1 de 5", "1/2 de 5", "1/3 de 5"}},
        {"complementary sheets only", 0, 4, 5, {"SL" + n}, {"1/4 de 5", "1/5 de 5"}},
        {"one sheet of each", 0, 3, 4, {"CL" + n, "SL" + n}, {"1/3 de 5", "1/4 de 5"}},
        {"dot matrix, complementary sheets only: too few rows", 2, 4, 5, {}, {}},
    };
    for (const Caso &c : casos) {
        db().Execute(QStringLiteral("DELETE FROM IMP_FILE"));
        QDir(carpeta()).removeRecursively();
        m_dialogs->clear();
        EXPECT_TRUE(imprime(c.tipo, c.desde, c.hasta)) << c.nombre;
        EXPECT_EQ(archivos(), c.archivos) << c.nombre;
        EXPECT_EQ(registro().size(), c.archivos.size()) << c.nombre;
        // No description typed: the sheet-1 file is registered with an empty one.
        for (const QString &fila : registro())
            if (fila.contains(u"|CL|")) {
                EXPECT_TRUE(fila.endsWith(u'|')) << c.nombre;
            }
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << c.nombre;
        QStringList hojas;
        for (const QString &a : c.archivos)
            hojas += paginas(en(a), a.startsWith(u"CL") ? QStringLiteral("CaratulaLaser")
                                                        : QStringLiteral("SubItemLaser"));
        EXPECT_EQ(hojas, c.hojas) << c.nombre;
    }
}

// With five complementary rows in range the dot-matrix continuation form prints; on the
// printer each form is announced first.
TEST_P(CImpresionSalida, DotMatrixContinuationNeedsMoreThanFourRows)
{
    for (const char *campo : {"c5", "c6"})
        ImpDb::GuardarCampo(db(), m_imp->Corrida(), 4, 1, QLatin1String(campo),
                            QStringLiteral("linea"));
    ImpDb::GuardarCampo(db(), m_imp->Corrida(), 5, 1, QStringLiteral("c5"),
                        QStringLiteral("linea"));
    ASSERT_TRUE(imprime(2, 4, 5));
    EXPECT_EQ(archivos(), QStringList{QStringLiteral("SP") + Numero + QStringLiteral(".imp")});

    m_imp->gImpresora = Impresoras::Pdf();
    m_dialogs->clear();
    m_dialogs->answerFile(tempPath(QStringLiteral("caratula.pdf")));
    m_dialogs->answerFile(tempPath(QStringLiteral("subitems.pdf")));
    ASSERT_TRUE(imprime(3, 1, 5));
    QStringList textos;
    for (const Dialogs::MessageBox &m : m_dialogs->messages()) {
        textos << m.text;
        EXPECT_EQ(m.icon, Dialogs::Icon::Exclamation);
    }
    EXPECT_EQ(textos,
              (QStringList{"Coloque el formulario único y presione Aceptar.",
                           "Coloque el formulario Subitems/Cta. y Orden de Terceros y presione "
                           "Aceptar."}));
    EXPECT_EQ(paginas(tempPath(QStringLiteral("caratula.pdf")), QStringLiteral("CaratulaPunto")),
              (QStringList{"1 de 5", "2 de 5", "3 de 5"}));
    EXPECT_EQ(paginas(tempPath(QStringLiteral("subitems.pdf")), QStringLiteral("SubItemPunto")),
              (QStringList{"4 de 5", "5 de 5"}));
}

// This machine's printers end with the PDF printer; a laser print to it writes every copy of
// each layout into the file the user names, and giving the file up prints nothing.
TEST_P(CImpresionSalida, PrintingOnThePdfPrinter)
{
    const QStringList lista = Impresoras::Lista();
    ASSERT_FALSE(lista.isEmpty());
    EXPECT_EQ(lista.last(), Impresoras::Pdf());
    EXPECT_TRUE(Impresoras::Existe(Impresoras::Pdf()));
    EXPECT_THROW(Impresoras::AbreTrabajo(QStringLiteral("NO-EXISTE-ZEL"), QStringLiteral("x")),
                 ZelError);

    m_imp->gImpresora = Impresoras::Pdf();
    m_dialogs->answerFile(tempPath(QStringLiteral("hojas")));
    m_dialogs->answerFile(tempPath(QStringLiteral("complementarias.pdf")));
    ASSERT_TRUE(imprime(1, 2, 5, 2));
    EXPECT_EQ(paginas(tempPath(QStringLiteral("hojas.pdf")), QStringLiteral("CaratulaLaser")),
              (QStringList{"1/2 de 5", "1/3 de 5", "2/2 de 5", "2/3 de 5"}));
    EXPECT_EQ(paginas(tempPath(QStringLiteral("complementarias.pdf")),
                      QStringLiteral("SubItemLaser")),
              (QStringList{"1/4 de 5", "1/5 de 5", "2/4 de 5", "2/5 de 5"}));
    const QList<ScriptedDialogs::Shown> vistos = m_dialogs->shown();
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_TRUE(vistos[0].chooser.folder.endsWith(QStringLiteral("CaratulaLaser") + Numero + QStringLiteral(".pdf")));
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_FALSE(QDir(carpeta()).exists());

    m_dialogs->clear();
    EXPECT_FALSE(imprime(1, 1, 5));
    EXPECT_EQ(m_dialogs->shown().size(), 1);
}

// The official print, right after the declaration is registered: the PDFs offered are named by
// the official number the forms carry (as a reprint names them), while the stored print files
// keep the provisional number that registers them.
TEST_P(CImpresionSalida, AnOfficialPrintOffersItsPdfsUnderTheOfficialNumber)
{
    const QString oficial = QStringLiteral("24001IC04000001A");
    m_imp->gIddtext_Imp = oficial;
    m_imp->gImpresora = Impresoras::Pdf();
    m_dialogs->answerFile(tempPath(QStringLiteral("oficial.pdf")));
    m_dialogs->answerFile(tempPath(QStringLiteral("oficial_complementarias.pdf")));
    ASSERT_TRUE(imprime(1, 1, 5));
    QStringList ofrecidos;
    for (const ScriptedDialogs::Shown &v : m_dialogs->shown())
        ofrecidos << QFileInfo(v.chooser.folder).fileName();
    EXPECT_EQ(ofrecidos, (QStringList{QStringLiteral("CaratulaLaser") + oficial + ".pdf",
                                      QStringLiteral("SubItemLaser") + oficial + ".pdf"}));

    m_dialogs->clear();
    m_dialogs->answerInput(QStringLiteral("oficial"));
    ASSERT_TRUE(imprime(0, 1, 5));
    EXPECT_EQ(archivos(), (QStringList{QStringLiteral("CL") + Numero + ".imp",
                                       QStringLiteral("SL") + Numero + ".imp"}));
}

TEST_P(CImpresionSalida, ANumberThatLeavesTheFolderIsRefused)
{
    m_imp->gIddtext_Int = QStringLiteral("../../etc/x");
    try {
        imprime(0, 1, 5);
        FAIL() << "a path out of the folder was accepted";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - CImpresion.PrintCaratulaLaser"));
    }
    EXPECT_TRUE(registro().isEmpty());
}

ZEL_DB_TEST_SUITE(CImpresionSalida);
