// The run's walk over the invalid items, its cancel points and its log, in a window that
// records what the run asked of it.
#include "BCompartidoLog.h"
#include "BatchFncTotal.h"
#include "CAraCall.h"
#include "DeclaracionesDatos.h"
#include "FilasTexto.h"
#include "Recordset.h"
#include "Tarvel.h"
#include "ValidacionFixture.h"

#include <QFile>

#include <memory>

namespace {

// Answers the run with fixed values and keeps captions, progress and bar changes in one list,
// pasos, so that a test can compare their order across different calls.
class VentanaRegistro : public BatchFnc::VentanaValidacion
{
public:
    CAraCall &NuevoAraCall() override
    {
        // A new call object destroys the previous one, so a reference kept from an earlier item is
        // no longer valid.
        ara = std::make_unique<CAraCall>();
        return *ara;
    }
    CAraCall *AraCall() override { return ara.get(); }
    Tarvel &ControlArancel() override { return control; }
    qint32 Handle() const override { return 0; }
    QString IdRed() const override { return QStringLiteral("USR0001"); }
    // True for one query only, the one whose number matches. With 3, the first two queries answer
    // false, the third true and later ones false again. The count starts at 1, so the default of
    // -1 never cancels.
    bool Cancelado() const override { return ++consultas == cancelaEnConsulta; }
    void Progreso(const QString &pCartel, int pInc) override
    {
        pasos << QStringLiteral("%1+%2").arg(pCartel).arg(pInc);
    }
    int BarraMaximo() const override { return 100; }
    void BarraAlMinimo() override {}
    void MuestraProgreso(bool pVisible) override
    {
        pasos << (pVisible ? QStringLiteral("barra") : QStringLiteral("sin barra"));
    }
    void TituloDeclaracion(const QString &pTitulo) override { pasos << pTitulo; }
    void MuestraErrores() override
    {
        // The rows are copied while the run is showing them, so the test compares what the list
        // would have held at that moment.
        Recordset rs = Recordset::openFile(Constantes::gArchivoBatchLog);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            lista << QStringLiteral("%1|%2|%3|%4")
                         .arg(rs.value(QStringLiteral("ID")).toText(),
                              rs.value(QStringLiteral("OPERAC")).toText(),
                              rs.value(QStringLiteral("ERRNRO")).toText(),
                              rs.value(QStringLiteral("ERRDESC")).toText());
        listas++;
    }
    // The stage takes over when the file holds documents.
    bool MuestraDocumentos() override
    {
        // The existence check comes first so that a run which wrote no documents file does not try
        // to open one.
        etapaDocumentos = QFile::exists(Constantes::gArchivoPresupDoc) &&
                          Recordset::openFile(Constantes::gArchivoPresupDoc).recordCount() > 0;
        return etapaDocumentos;
    }
    void Cierra() override { cierres++; }

    std::unique_ptr<CAraCall> ara;
    Tarvel control;
    // Mutable because Cancelado is const in the interface and still has to count its calls.
    mutable int consultas = 0;
    int cancelaEnConsulta = -1;
    bool etapaDocumentos = false;
    QStringList pasos;
    QStringList lista;
    int listas = 0;
    int cierres = 0;
};

class ValidacionTotalTest : public ValidacionFixture
{
protected:
    void SetUp() override
    {
        ValidacionFixture::SetUp();
        // The base SetUp may have returned early without stopping this one, so the check is
        // repeated before any insert.
        if (IsSkipped() || HasFatalFailure())
            return;
        db().Execute(QStringLiteral("INSERT INTO TPR (IDDT) VALUES (?)"), {Id});
        // Items 0001 valid, 0002 and 0003 invalid, of a type without field rules.
        DeclaracionesDatos::insertaItems(db(), Id, QStringLiteral("VXX"));
        db().Execute(QStringLiteral("UPDATE ART SET CARTTYP = 'Z'"));
    }
    QStringList estados()
    {
        return FilasTexto(db(), QStringLiteral("SELECT NART, CARTETA, CARTSTUDEV FROM ART"));
    }

    VentanaRegistro ventana;
};
ZEL_DB_TEST_SUITE(ValidacionTotalTest);

TEST_P(ValidacionTotalTest, ItemsWithoutFieldRulesAreLoggedOnceEachAndLeftAsTheyWere)
{
    // A log an earlier run left unshown is not this run's.
    BCompartido::GrabaErrorLog(QStringLiteral("0009"), QStringLiteral("Presupuestando"),
                               QStringLiteral("1"), QStringLiteral("de otra corrida"));
    BatchFnc::ValidacionTotal(ventana);

    // Row 0009, written before the run, must be missing here: the run starts its log afresh.
    EXPECT_EQ(ventana.lista,
              (QStringList{QStringLiteral("0002|Validación NOX|fValida_RefCompuestos|"
                                          "Destinación no parametrizada en NOX."),
                           QStringLiteral("0003|Validación NOX|fValida_RefCompuestos|"
                                          "Destinación no parametrizada en NOX.")}));
    EXPECT_EQ(ventana.listas, 1);
    EXPECT_EQ(ventana.cierres, 1);
    // Item 0001 is already valid and leaves no step. Each invalid item gives its progress first
    // and its caption second, and the bar is shown once and hidden once around them all.
    EXPECT_EQ(ventana.pasos,
              (QStringList{QStringLiteral("barra"), QStringLiteral("Iniciando...+10"),
                           QStringLiteral("Declaración - Validando Item:0002"),
                           QStringLiteral("Iniciando...+10"),
                           QStringLiteral("Declaración - Validando Item:0003"),
                           QStringLiteral("Finalizado...+100"), QStringLiteral("sin barra")}));
    EXPECT_EQ(estados(), (QStringList{QStringLiteral("0001|V|V"), QStringLiteral("0002|X|X"),
                                      QStringLiteral("0003|X|X")}));
}

TEST_P(ValidacionTotalTest, EndsWithoutListWhenNothingIsToDoOrTheRunStopsEarly)
{
    // Each invalid item has two cancel points, at its head and after its caption. In VXX the valid
    // 0001 uses none, so query 3 is the head of 0003, when 0002 has already been logged.
    const struct
    {
        const char *caso;
        const char *estadosIniciales;
        int cancela; // the cancel request seen at this cancel point (from 1)
        bool sinDeclaracion;
        QStringList log; // what the log holds afterwards
    } casos[] = {
        {"no invalid item", "VVV", -1, false, {}},
        {"cancelled at the head of the first item", "VXX", 1, false, {}},
        {"cancelled after the first item's caption", "VXX", 2, false, {}},
        {"cancelled at the head of the second item", "VXX", 3, false, {QStringLiteral("0002")}},
        {"the declaration's amounts cannot be loaded", "VXX", -1, true, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("DELETE FROM ART"));
        DeclaracionesDatos::insertaItems(db(), Id, QString::fromLatin1(c.estadosIniciales));
        db().Execute(QStringLiteral("UPDATE ART SET CARTTYP = 'Z'"));
        // The deleted row is not put back for a later case, so this case has to stay last in the
        // table.
        if (c.sinDeclaracion)
            db().Execute(QStringLiteral("DELETE FROM TPR"));
        // The cases share one log path. Without this, the 0002 left by the fourth case could be
        // read as a result of the fifth.
        QFile::remove(Constantes::gArchivoBatchLog);
        // A fresh window for each case starts the cancel count and the list and close counters
        // from zero.
        VentanaRegistro v;
        v.cancelaEnConsulta = c.cancela;
        BatchFnc::ValidacionTotal(v);
        EXPECT_EQ(v.cierres, 1);
        // Even the case that leaves a row in the log shows no list, because the run was cancelled.
        EXPECT_EQ(v.listas, 0);
        QStringList ids;
        // No log file and a log without rows both count as nothing logged.
        if (QFile::exists(Constantes::gArchivoBatchLog)) {
            Recordset rs = Recordset::openFile(Constantes::gArchivoBatchLog);
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                ids << rs.value(QStringLiteral("ID")).toText();
        }
        EXPECT_EQ(ids, c.log);
        // The number of valid items must be the one the case began with: 3 for VVV, 1 for VXX.
        EXPECT_EQ(
            FilasTexto(db(), QStringLiteral("SELECT CARTETA FROM ART WHERE CARTETA = 'V'")).size(),
            QString::fromLatin1(c.estadosIniciales).count(u'V'));
    }
}

} // namespace
