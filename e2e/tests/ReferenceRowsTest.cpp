// Every reference row the program asks for is in velna-sim's download: the national-language
// codes of table PTR (by type and option, by type, or by a national code the program names and
// compares exactly), the reference tables, and the text of every numbered message of table ERR
// that the program can show. What the program asks for is read from its own sources, so that a
// new look-up without its row in velna-sim's data fails here and not in front of a broker.
#include "DbTest.h"
#include "Globals.h"
#include "Registry.h"
#include "Recordset.h"
#include "SimFixture.h"
#include "Telecarga.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <set>

namespace {

// The download's list, kept only as far as the download reads it back.
class PanelMudo : public Telecarga::Panel
{
public:
    void limpia() override { m_entradas.clear(); }
    void agrega(const QString &, bool alPrincipio) override
    {
        if (alPrincipio)
            m_entradas.prepend(QMap<int, QString>());
        else
            m_entradas.append(QMap<int, QString>());
    }
    int cantidad() const override { return int(m_entradas.size()); }
    void selecciona(int) override {}
    QString subItem(int entrada, int subItem) const override
    {
        return m_entradas.at(entrada).value(subItem);
    }
    void poneSubItem(int entrada, int subItem, const QString &texto) override
    {
        m_entradas[entrada][subItem] = texto;
    }
    void refresca() override {}
    void muestra(const Geometria &) override {}
    void oculta() override {}
    QSize pantalla() const override { return {15360, 11520}; }

private:
    QList<QMap<int, QString>> m_entradas;
};

// Where each code was asked for: "file" of the first use, for the failure's message.
using Usos = std::map<QString, QString>;

struct Pedidos
{
    Usos opciones; // "TYPE/option"
    Usos tipos;    // "TYPE"
    Usos codigos;  // "TYPE/national code": codes the program names itself and compares exactly
    Usos tablas;
    std::map<int, QString> mensajes;
};

// The calls whose integer arguments are numbers of table ERR.
const QString Sumideros = QStringLiteral(
    "MuestraError|MuestraAdvertencia|ObtieneMensaje|ObtieneTextoMensaje|rechaza|rehusa|"
    "rehusaNumero|falla|rechazaCancelacion|faltaVigencia|rechazaRotulo|EjecutaServicio|"
    "positivo|noNegativo|validaImporteConCaja|box|mensaje");

// The arguments of a call that starts at `desde` (just after its "("), up to the matching ")",
// without what nested calls take: their numbers are no message numbers of this call.
QString argumentos(const QString &texto, qsizetype desde)
{
    QString propios;
    int nivel = 1;
    for (qsizetype i = desde; i < texto.size(); ++i) {
        if (texto[i] == u'(')
            ++nivel;
        else if (texto[i] == u')' && --nivel == 0)
            return propios;
        else if (nivel == 1)
            propios += texto[i];
    }
    return {};
}

void leeFuente(const QString &ruta, const QString &texto, Pedidos &p)
{
    static const QRegularExpression opcion(
        QStringLiteral("\\b(?:PtrCNat|PtrLNat|PtrNat|code)\\(\\s*(?:QStringLiteral\\(\\s*\"([A-Z0-9]+)\"\\s*\\)"
                       "|(Tabon|Esn))\\s*,\\s*(?:qint16\\()?(\\d+)"));
    static const QRegularExpression opcionSql(
        QStringLiteral("CTPT\\s*=\\s*'([A-Z0-9]+)'\\s*AND\\s*APTR\\s*=\\s*(\\d+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tipo(QStringLiteral(
        "\\b(?:NatPtr|NatLNat|option|PtrCNat|PtrLNat|PtrNat)\\(\\s*QStringLiteral\\(\\s*\"([A-Z0-9]+)\"\\s*\\)"));
    static const QRegularExpression tipoSql(QStringLiteral("\\bCTPT\\s*=\\s*'([A-Za-z0-9]+)'"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tabla(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+([A-Za-z_]\\w*)|ValidaRef(?:Compuestos)?\\(\\s*"
                       "QStringLiteral\\(\"(\\w+)\"\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression llamada(QStringLiteral("\\b(?:%1)\\(").arg(Sumideros));
    // An integer literal of the arguments; one compared with something is a condition.
    static const QRegularExpression comparado(QStringLiteral("[=!<>]=?\\s*-?\\d+"));
    static const QRegularExpression numero(QStringLiteral("(?<![\\w.])(\\d+)(?![\\w.])"));
    static const QRegularExpression asignado(
        QStringLiteral("\\b(?:pError|numero|error|pMsgNro|pErrorCode)\\s*=\\s*(\\d{2,5})\\s*;"));
    static const QRegularExpression devuelto(QStringLiteral("\\breturn\\s+(\\d{3,4})\\s*;"));
    static const QRegularExpression comoTexto(QStringLiteral("QStringLiteral\\(\"(\\d{3,4})\"\\)"));

    // A national code named by the program: looked up by it, or compared with the code that a
    // variable took from PTR.
    static const QRegularExpression porCodigo(QStringLiteral(
        "\\b(?:NatPtr|NatLNat)\\(\\s*QStringLiteral\\(\\s*\"([A-Z0-9]+)\"\\s*\\)\\s*,\\s*"
        "QStringLiteral\\(\\s*\"([^\"]+)\"\\s*\\)"));
    static const QRegularExpression leidoDePtr(QStringLiteral(
        "\\b(\\w+)\\s*=(?!=)[^;=]*\\bPtrCNat\\(\\s*QStringLiteral\\(\\s*\"([A-Z0-9]+)\"\\s*\\)"));

    const auto anota = [&ruta](Usos &usos, const QString &clave) { usos.emplace(clave, ruta); };
    for (auto m = porCodigo.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        anota(p.codigos, c.captured(1) + u'/' + c.captured(2));
    }
    for (auto m = leidoDePtr.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        const QRegularExpression comparado(QStringLiteral("\\b") + c.captured(1) +
                                           QStringLiteral("\\s*==\\s*u\"([^\"]+)\""));
        for (auto k = comparado.globalMatch(texto); k.hasNext();)
            anota(p.codigos, c.captured(2) + u'/' + k.next().captured(1));
    }
    for (auto m = opcion.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        const QString t = c.captured(1).isEmpty() ? c.captured(2).toUpper() : c.captured(1);
        anota(p.opciones, t + u'/' + c.captured(3));
    }
    for (auto m = opcionSql.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        anota(p.opciones, c.captured(1).toUpper() + u'/' + c.captured(2));
    }
    for (const QRegularExpression *re : {&tipo, &tipoSql})
        for (auto m = re->globalMatch(texto); m.hasNext();)
            anota(p.tipos, m.next().captured(1).toUpper());
    for (auto m = tabla.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        anota(p.tablas, (c.captured(1).isEmpty() ? c.captured(2) : c.captured(1)).toUpper());
    }
    const auto mensaje = [&](const QString &n) {
        if (n.toInt() > 0)
            p.mensajes.emplace(n.toInt(), ruta);
    };
    for (auto m = llamada.globalMatch(texto); m.hasNext();) {
        const QString args = argumentos(texto, m.next().capturedEnd());
        // Texts in quotes are not numbers of messages.
        QString sinTextos = args;
        sinTextos.remove(QRegularExpression(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"")));
        sinTextos.remove(comparado);
        for (auto n = numero.globalMatch(sinTextos); n.hasNext();)
            mensaje(n.next().captured(1));
    }
    for (const QRegularExpression *re : {&asignado, &devuelto, &comoTexto})
        for (auto m = re->globalMatch(texto); m.hasNext();) {
            const QString n = m.next().captured(1);
            if (n != u"0000")
                mensaje(n);
        }
}

// The program's sources: every subsystem folder, without tests, benchmarks, the fuzz drivers,
// the test support and velna-sim itself.
Pedidos leeFuentes()
{
    const QDir raiz(QStringLiteral(ZEL_SOURCE_DIR));
    const QSet<QString> fuera = {QStringLiteral("bench"), QStringLiteral("fuzz"),
                                 QStringLiteral("sim"),   QStringLiteral("testsupport"),
                                 QStringLiteral("e2e"),   QStringLiteral("cmake"),
                                 QStringLiteral("scripts"), QStringLiteral("db")};
    Pedidos p;
    for (const QString &carpeta : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fuera.contains(carpeta) || carpeta.startsWith(QStringLiteral("build")) ||
            !QFile::exists(raiz.filePath(carpeta + QStringLiteral("/CMakeLists.txt"))))
            continue;
        QDirIterator it(raiz.filePath(carpeta), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            const QString relativa = raiz.relativeFilePath(ruta);
            if (relativa.contains(QStringLiteral("/tests/")))
                continue;
            QFile f(ruta);
            if (f.open(QIODevice::ReadOnly))
                leeFuente(relativa, QString::fromUtf8(f.readAll()), p);
        }
    }
    return p;
}

// Lists of subregimes or marks where a code without a row is itself the answer ("not
// listed"); velna-sim may leave them empty.
const QSet<QString> ListasDeMiembros = {
    QStringLiteral("ISTADEF"), QStringLiteral("CANBI"),   QStringLiteral("ECANBI"),
    QStringLiteral("TRCANBI"), QStringLiteral("STAEXC"),  QStringLiteral("SINCTRL"),
    QStringLiteral("MRCCCM"),
};

// The workstation's own tables (declarations, settlements, their lists, the bookkeeping of
// the download and of the sign-in): no download fills them.
const QSet<QString> TablasPropias = {
    QStringLiteral("AFI"),  QStringLiteral("APL"),  QStringLiteral("APT"),    QStringLiteral("ART"),
    QStringLiteral("BNC"),  QStringLiteral("BNF"),  QStringLiteral("BUL"),    QStringLiteral("CCM"),
    QStringLiteral("CDB"),  QStringLiteral("CIB"),  QStringLiteral("CID"),    QStringLiteral("CPL"),
    QStringLiteral("DBK"),  QStringLiteral("DCM"),  QStringLiteral("DCN"),    QStringLiteral("DCP"),
    QStringLiteral("DDT"),  QStringLiteral("DEP"),  QStringLiteral("DIB"),    QStringLiteral("DSN"),
    QStringLiteral("DVD"),  QStringLiteral("GRP"),  QStringLiteral("ICT"),    QStringLiteral("INI"),
    QStringLiteral("LCF"),  QStringLiteral("LGP"),  QStringLiteral("LIQ"),    QStringLiteral("LIT"),
    QStringLiteral("LMSG"), QStringLiteral("LPP"),  QStringLiteral("LQA"),    QStringLiteral("MAPL"),
    QStringLiteral("MMC"),  QStringLiteral("MRK"),  QStringLiteral("PRM"),    QStringLiteral("RGD"),
    QStringLiteral("RTL"),  QStringLiteral("SBT"),  QStringLiteral("SRG"),    QStringLiteral("SUFVAL"),
    QStringLiteral("TDB"),  QStringLiteral("TPR"),  QStringLiteral("TRC"),    QStringLiteral("URLZEL"),
    QStringLiteral("VER"),  QStringLiteral("NOVPOS"), QStringLiteral("NOVSUF"), QStringLiteral("SECPOS"),
    QStringLiteral("SECSUF"), QStringLiteral("ZEL_SCHEMA"),
    QStringLiteral("DSC"),  QStringLiteral("SVL"),  QStringLiteral("IMP"),
    QStringLiteral("IMP_FILE"), QStringLiteral("IMP_FILE_BAJA"), QStringLiteral("ARCHIVO_CARGADO"),
    QStringLiteral("DDT_MOD"), QStringLiteral("ART_MOD"), QStringLiteral("CPL_MOD"),
    QStringLiteral("SRG_MOD"), QStringLiteral("SBT_MOD"),
    // The verified quantities of a permit, brought by its retrieval.
    QStringLiteral("ARL"),
    // The register of the last gross-income distribution per importer/exporter.
    QStringLiteral("VIB"),
    // Product certificates typed here and not yet registered with the central system.
    QStringLiteral("KETI"), QStringLiteral("KIIM"),
    // The verified quantities of a retrieved shipment permit.
    QStringLiteral("ARL"),
};

class ReferenceRowsTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_sim.emplace();
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gMainHost = QStringLiteral("NODO2");
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"), m_sim->host());
        PanelMudo panel;
        ASSERT_TRUE(Telecarga::DescargaTablas(panel));
        ASSERT_TRUE(m_dialogs->shown().isEmpty()) << "the download went through without a word";
    }
    void TearDown() override
    {
        m_sim.reset();
        Telecarga::gPathTemp.clear();
        DbTest::TearDown();
    }

    bool hayFila(const QString &sql, const QList<Value> &valores = {})
    {
        Recordset rs;
        return db().GetRs(sql, valores, rs) && !rs.eof();
    }

    std::optional<SimFixture> m_sim;
};
ZEL_DB_TEST_SUITE(ReferenceRowsTest);

TEST_P(ReferenceRowsTest, TheDownloadAnswersEveryCodeTableAndMessageTheProgramAsksFor)
{
    const Pedidos p = leeFuentes();
    // The scan itself must find what is known to be there, or it would pass on nothing.
    ASSERT_TRUE(p.opciones.count(QStringLiteral("TYPAGR/7")));
    ASSERT_TRUE(p.tipos.count(QStringLiteral("CODTAX")));
    ASSERT_TRUE(p.tablas.count(QStringLiteral("NOX")));
    ASSERT_TRUE(p.mensajes.count(409) && p.mensajes.count(2043) && p.mensajes.count(2042));

    for (const auto &[clave, donde] : p.opciones) {
        const QString t = clave.section(u'/', 0, 0);
        const int n = clave.section(u'/', 1).toInt();
        EXPECT_TRUE(hayFila(QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = ? AND APTR = ? "
                                           "AND CPTRNAT IS NOT NULL"),
                            {t, n}))
            << "PTR " << t.toStdString() << " option " << n << ", read in " << donde.toStdString();
    }
    // The marks' transformations, named by their codes, must be found by them.
    ASSERT_TRUE(p.codigos.count(QStringLiteral("TIPOMARCA/MAXI")));
    for (const auto &[clave, donde] : p.codigos) {
        const QString t = clave.section(u'/', 0, 0), codigo = clave.section(u'/', 1);
        EXPECT_TRUE(hayFila(QStringLiteral("SELECT APTR FROM PTR WHERE CTPT = ? AND CPTRNAT = ?"),
                            {t, codigo}))
            << "PTR " << t.toStdString() << " national code " << codigo.toStdString()
            << ", named in " << donde.toStdString();
    }
    for (const auto &[t, donde] : p.tipos) {
        if (ListasDeMiembros.contains(t))
            continue;
        EXPECT_TRUE(hayFila(QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = ?"), {t}))
            << "PTR type " << t.toStdString() << ", read in " << donde.toStdString();
    }

    QSet<QString> esquema;
    for (const QString &t : db().Connection().tables())
        esquema.insert(t.toUpper());
    for (const auto &[t, donde] : p.tablas) {
        if (!esquema.contains(t) || TablasPropias.contains(t))
            continue;
        EXPECT_TRUE(hayFila(QStringLiteral("SELECT tabini FROM INI WHERE tabini = ?"), {t}))
            << "table " << t.toStdString() << " is not downloaded, read in " << donde.toStdString();
        EXPECT_TRUE(hayFila(QStringLiteral("SELECT * FROM ") + t))
            << "table " << t.toStdString() << " is downloaded empty, read in "
            << donde.toStdString();
    }

    for (const auto &[n, donde] : p.mensajes) {
        Recordset rs;
        const bool hay = db().GetRs(QStringLiteral("SELECT MENSAJE FROM ERR WHERE NUMERO = ?"),
                                    {n}, rs);
        EXPECT_TRUE(hay && !rs.value(0).toText().trimmed().isEmpty())
            << "message " << n << " has no text, asked for in " << donde.toStdString();
    }
}

} // namespace
