// The reprint of an officialized declaration prints what its official print printed. The
// declaration is made the way the item road makes it, with a transport agent, registered with
// "&Oficializar" against velna-sim and printed at once with the channel asked for; its local
// copy goes, and the reprint brings it down from velna-sim and prints it again. Each field of
// each sheet of the print image is compared with the official print's.
#include "BPresGralDb.h"
#include "BultosDb.h"
#include "DeclaracionDelCamino.h"
#include "Entrel.h"
#include "FMain.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "InicioOficializacion.h"
#include "Recordset.h"
#include "Registry.h"
#include "Teclado.h"
#include "UtilFnc.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "ZelOfic.h"
#include "frmReimpresion.h"

#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

using Dialogs::Answer;

// A declarant of velna-sim's data whose user type carries no card.
const QString Declarante = QStringLiteral("27287654321");
// A transport agent of velna-sim's data, as the packages window keeps it.
const QString CuitAgente = QStringLiteral("30701234568");
const QString NombreAgente = QStringLiteral("Transportes del Litoral Ficticio S.A.");

class ReimpresionComoOficialTest : public DeclaracionDelCamino
{
protected:
    void SetUp() override
    {
        DeclaracionDelCamino::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZelOut"),
                                          tempPath(QStringLiteral("ZelOut/"))));
        // Signed in on the main window's connection component, which registers and downloads.
        Vorn &componente = *FMain::Carga().ZelSp;
        componente.setConexion(db());
        componente.setClaveHost(Constantes::gMainHost);
        QString cuit = Declarante, usuario = QStringLiteral("USR0001"),
                version = QStringLiteral("40.0"), aduana = Constantes::gAduana;
        componente.Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);
        ZelInfo::setControl(&componente);
        Inicio::gCuit = Declarante;
    }

    // The importer's name and VAT condition as the header window fills them; the packages
    // window's line of 40 boxes carried by sea by an agent; the quote the general budget
    // keeps when accepted. Then the header, packages and general budget messages as their
    // windows send them.
    void envia()
    {
        db().Execute(QStringLiteral("UPDATE DDT SET LDDTNOMIOE = 'Importadora Ficticia del Sur "
                                    "S.A.', CDDTIVA = 'I', CDDTMDETRN = '1', CDDTTRANSP = ?, "
                                    "QDDTBULTOS = 40, QDDTPDSBRT = ? WHERE IDDT = ?"),
                     {CuitAgente, Decimal::parseDot(QStringLiteral("74.5")).value(), Id});
        db().Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB, CBULEXT, "
                                    "LBULNUMCLS, QBULDSO, QBULUMMBRT, CBULUNTMSR, QBULDECLAR, "
                                    "QBULDSP) VALUES (?, 1, 'CJ', 'N', '1/40', 40, ?, '01', 40, "
                                    "0)"),
                     {Id, Decimal::parseDot(QStringLiteral("74.5")).value()});
        ASSERT_TRUE(BultosDb::GrabaTPR(Id, {QString(), NombreAgente, QString(), Decimal(),
                                             QString()}));
        BPresGralDb::GrabaCotizTPR(Id);
        for (const int tipo : {ZelOfic::OficDeclaracion, ZelOfic::OficBultos,
                               ZelOfic::OficPresupGral}) {
            QString err = QStringLiteral("0");
            ASSERT_TRUE(ZelOfic::EnviaOficializacion(Id, QStringLiteral("0000"), tipo,
                                                     QStringLiteral("USR0001"), err, false, true))
                << tipo << ": " << err.toStdString();
        }
    }

    // Every field of the print image the last run left, "sheet/kind/field" to its text.
    QMap<QString, QString> imagen()
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT NRO_HOJA, TIPO, NRO_CAMPO, VALOR FROM IMP"), {}, rs);
        QMap<QString, QString> campos;
        for (; !rs.eof(); rs.moveNext())
            campos.insert(QStringLiteral("%1/%2/%3")
                              .arg(rs.value(0).toInt())
                              .arg(rs.value(1).toInt())
                              .arg(UtilFnc::LeeCampoTexto(rs.value(2))),
                          UtilFnc::LeeCampoTexto(rs.value(3)));
        return campos;
    }

    // The print dialog that comes up prints on the "PDF" printer ("&Imprimir") and is left
    // with "&Salir"; one left open fails the test, closed.
    static void imprimeYSale(QWidget *w)
    {
        const auto cierra = qScopeGuard([w] {
            if (!w->isVisible())
                return;
            ADD_FAILURE() << "the print dialog stayed open";
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
        });
        ASSERT_EQ(w->objectName(), QStringLiteral("frmNewImpresion"));
        auto *imprimir = w->findChild<QPushButton *>(QStringLiteral("cmdImprimir"));
        auto *salir = w->findChild<QPushButton *>(QStringLiteral("cmdCancelar"));
        ASSERT_TRUE(imprimir && salir);
        ASSERT_TRUE(imprimir->isEnabled());
        pulsa(imprimir);
        ASSERT_TRUE(w->isVisible()) << "the print dialog waits for \"&Salir\"";
        pulsa(salir);
    }

    QStringList vistos() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.title + QStringLiteral(": ") + m.text;
        return textos;
    }
};
ZEL_DB_TEST_SUITE(ReimpresionComoOficialTest);

TEST_P(ReimpresionComoOficialTest, TheReprintPrintsEachFieldAsTheOfficialPrint)
{
    cabecera();
    items();
    validacion();
    presupuestoGeneral();
    ASSERT_NO_FATAL_FAILURE(envia());
    ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos().join(u'\n').toStdString();

    // "&Oficializar": the number told, the channel asked for ("Sí"), the forms printed.
    m_dialogs->answerMessage(Answer::Ok);
    m_dialogs->answerMessage(Answer::Yes);
    m_dialogs->answerFile(tempPath(QStringLiteral("oficial.pdf")));
    m_dialogs->answerFile(tempPath(QStringLiteral("oficial_complementarias.pdf")));
    {
        WhenModal impresion(&imprimeYSale);
        ASSERT_TRUE(Inicio::OficializaDeclaracion()) << vistos().join(u'\n').toStdString();
    }
    const QStringList avisos = vistos();
    ASSERT_EQ(avisos.size(), 2) << avisos.join(u'\n').toStdString();
    const QString numero = avisos.first().section(QStringLiteral(": "), -1);
    ASSERT_EQ(numero.size(), 16) << avisos.first().toStdString();
    ASSERT_TRUE(avisos[1].startsWith(u"Impresión con Canal de Selectividad"))
        << avisos[1].toStdString();
    const QMap<QString, QString> oficial = imagen();
    ASSERT_FALSE(oficial.isEmpty());
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT COUNT(*) FROM DDT")), QStringList{"0"})
        << "the local copy goes once printed";

    // "&Reimpresión": the number typed and accepted; the forms printed again.
    m_dialogs->clear();
    m_dialogs->answerFile(tempPath(QStringLiteral("reimpresion.pdf")));
    m_dialogs->answerFile(tempPath(QStringLiteral("reimpresion_complementarias.pdf")));
    {
        frmReimpresion &f = frmReimpresion::Carga();
        f.adcID->lineEdit()->setText(numero);
        WhenModal impresion(&imprimeYSale);
        f.cmdAceptar_Click();
    }
    frmReimpresion::Descarga();
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << vistos().join(u'\n').toStdString();
    const QMap<QString, QString> reimpresa = imagen();

    // Field by field, under the reprint's own caption.
    QStringList campos = oficial.keys() + reimpresa.keys();
    campos.removeDuplicates();
    QStringList distintos;
    for (const QString &campo : campos) {
        QString esperado = oficial.value(campo);
        esperado.replace(QStringLiteral("OFICIALIZADO"), QStringLiteral("REIMPRESIÓN"));
        if (esperado != reimpresa.value(campo))
            distintos << campo + QStringLiteral(": \"") + oficial.value(campo) +
                             QStringLiteral("\" / \"") + reimpresa.value(campo) + u'"';
    }
    EXPECT_TRUE(distintos.isEmpty()) << distintos.join(u'\n').toStdString();

    // What went missing once: the agent's name, the quote, the channel, and the goods'
    // description on every item's sheet.
    EXPECT_EQ(reimpresa.value(QStringLiteral("1/0/c9")), NombreAgente);
    EXPECT_TRUE(reimpresa.value(QStringLiteral("1/0/c36")).startsWith(u"Cotiz = 950,000000"));
    EXPECT_EQ(reimpresa.value(QStringLiteral("1/0/c143")), u"ROJO (N) 1");
    const std::pair<const char *, const char *> descripciones[] = {
        {"1/0/c51", "Corcho natural en bruto o simplemente preparado"},
        {"2/0/c51", "Transformadores ficticios de potencia"},
        {"3/0/c51", "Transformadores ficticios de potencia"}};
    for (const auto &[campo, texto] : descripciones)
        EXPECT_TRUE(reimpresa.value(QString::fromLatin1(campo)).startsWith(QString::fromUtf8(texto)))
            << campo;
}

} // namespace
