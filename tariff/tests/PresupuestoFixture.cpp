/*
 * Extends the amounts fixture with a stored declaration, an item ready to budget and a CAraCall
 * whose events are answered here. During a run the handlers note each event, the progress handler
 * collects percentages and texts, and a copy of the item data is kept at the moment of
 * calculation. Tests steer a run through cancelaEn and alCargarTotales, and read back what was
 * sent with enviado. SetUp has to finish before item() is called, and item() before the run.
 */
#include "PresupuestoFixture.h"

#include "AraCallFnc.h"
#include "Globals.h"
#include "ZelInfo.h"

#include <QDate>

namespace {
const QString IdPresupuesto = QStringLiteral("04001IC04000009B");
}

void PresupuestoFixture::SetUp()
{
    MontosFixture::SetUp();
    // Stops here too when the base fixture couldn't prepare the database.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_vorn = std::make_unique<Vorn>(tempPath(QStringLiteral("orlek.ini")));
    ZelInfo::setControl(m_vorn.get());
    Constantes::gMarcasOk = true;
    // The base fixture doesn't insert this text, and a test compares the description of error 2217
    // with it.
    db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (2217, ?)"),
                 {QStringLiteral("No se pudo determinar el momento imponible")});
    // Pairs with the B in CSTRFECIMP below, which is how the taxable moment is found. With a value
    // that has no such row, like Z, the run ends in error 2217.
    ptr("MMTIMP", 2, "B");
    // Keeps the quota check off unless a test replaces the row. Without any row the run would fail
    // when it reads the switch.
    ptr("CTRCUPO", 1, "N");
    db().Execute(QStringLiteral("INSERT INTO STR (ISTA, CSTRTYPART, DSTREFF, DSTRFIN, "
                                "CSTRFECIMP) VALUES ('IC04', 'N', ?, ?, 'B')"),
                 {Value(QDate(1995, 1, 1)), Value(QDate(3999, 1, 1))});
    // All three currencies are the settlement currency, so the amounts sent equal those entered,
    // such as 1000.00 for the FOB.
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, MDDTFOB, MDDTFLE, MDDTASS, "
                                "CDDTDEVFOB, CDDTDEVFLE, CDDTDEVASS, CDDTIMPEXP, CDDTBUR, "
                                "ISTA) VALUES (?, ?, ?, ?, ?, 'PES', 'PES', 'PES', 'I', '001', "
                                "'IC04')"),
                 {IdPresupuesto, IdPresupuesto, Value(Decimal(2000)), Value(Decimal(200)),
                  Value(Decimal(20))});

    m_ara.AraObj = &m_tarvel;
    QObject::connect(&m_ara, &CAraCall::Progress, [this](QString &texto, int &porcentaje) {
        m_avance.append(porcentaje);
        m_textos.append(texto);
        // Takes a copy at this step, so later changes to m_tarvel don't alter what was recorded. A
        // null is appended when there is no item data, which keeps the index in step with the
        // number of the run.
        if (texto == u"Presupuestando...")
            m_entradas.append(m_tarvel.DatosItem() ? m_tarvel.DatosItem()->Copia() : nullptr);
    });
    // Cancel stays true until the work is done, so a refused event or an exception leaves it set.
    // Exceptions aren't caught here and go on to the code that raised the event. A handler without
    // work simply accepts.
    auto responde = [this](const char *nombre, std::function<void()> trabajo) {
        return [this, nombre, trabajo](bool &Cancel) {
            Cancel = true;
            m_eventos.append(QString::fromLatin1(nombre));
            if (cancelaEn == QLatin1String(nombre))
                return;
            if (trabajo)
                trabajo();
            Cancel = false;
        };
    };
    // The hook is looked up when the event arrives, so a test can set it after SetUp.
    QObject::connect(&m_ara, &CAraCall::LoadTotals, responde("LoadTotals", [this] {
                         if (alCargarTotales)
                             alCargarTotales();
                     }));
    QObject::connect(&m_ara, &CAraCall::LoadInfoCpl, responde("LoadInfoCpl", nullptr));
    QObject::connect(&m_ara, &CAraCall::LoadVentajas, responde("LoadVentajas", [this] {
                         m_tarvel.AgregaClave(QStringLiteral("*"));
                     }));
    QObject::connect(&m_ara, &CAraCall::LoadDDTData, responde("LoadDDTData", [this] {
                         AraCallFnc::AraLoadInfoDDT(m_ara.Iddt, m_tarvel);
                     }));
    // Reads Dartimponi from the object, so the run must have set the date before it raises this
    // event.
    QObject::connect(&m_ara, &CAraCall::LoadItemData, responde("LoadItemData", [this] {
                         AraCallFnc::AraLoadInfoART(QStringLiteral("IC04"), QString(),
                                                    m_ara.Dartimponi, m_tarvel, m_ara);
                     }));
    QObject::connect(&m_ara, &CAraCall::LoadCancelaciones, responde("LoadCancelaciones", [this] {
                         AraCallFnc::AgregaIndicadorNcm(m_tarvel, false);
                     }));
    QObject::connect(&m_ara, &CAraCall::LoadIngBrutos, responde("LoadIngBrutos", nullptr));
    QObject::connect(&m_ara, &CAraCall::LoadInfoMarcas, responde("LoadInfoMarcas", nullptr));
}

void PresupuestoFixture::TearDown()
{
    // Detaches the object and the global control from members that are about to be destroyed.
    m_ara.AraObj = nullptr;
    ZelInfo::setControl(nullptr);
    MontosFixture::TearDown();
}

// Fills the inputs of a plain item and leaves other fields as the last run left them, among them
// LMan, LiqM, Martcoefic and SufijosIng. A test that depends on one of those has to set it itself.
void PresupuestoFixture::item(const QString &pPosicion)
{
    m_ara.Iddt = IdPresupuesto;
    m_ara.Nart = QStringLiteral("0001");
    m_ara.Carttyp = QStringLiteral("N");
    m_ara.Iespnce = pPosicion;
    m_ara.CArtSBItem = Constantes::gNo;
    // Makes the run skip the suffix check, so a test that wants it must set this to true.
    m_ara.PosTieneSuf = false;
    m_ara.Cartpayori = QStringLiteral("203");
    m_ara.CArtAcu = QStringLiteral("*");
    m_ara.MDDTFOB = Decimal(2000);
    m_ara.MARTFOB = Decimal(1000);
    m_ara.MARTFLE = Decimal(100);
    m_ara.MARTASS = Decimal(10);
    m_ara.MARTAJUINC = Decimal(50);
    m_ara.MArtAjuDed = Decimal(20);
    m_ara.Qartuntdcl = Decimal(4);
    m_ara.Cartuntdcl = QStringLiteral("07");
    m_ara.Qartunde = Decimal(4);
}

// Looks up a key in the data recorded for one run, where a negative number means the latest: with
// two runs recorded, -1 reads index 1. An index out of range gives a null list. The two markers
// let a failed comparison tell a missing run from a missing key.
QString PresupuestoFixture::enviado(const QString &pClave, int pCorrida) const
{
    if (m_entradas.isEmpty())
        return QStringLiteral("<sin corrida>");
    const QuelobListaRef &lista = m_entradas.value(pCorrida < 0 ? m_entradas.size() - 1 : pCorrida);
    if (!lista)
        return QStringLiteral("<sin corrida>");
    const QuelobItemRef item = lista->Item(pClave);
    return item ? item->Valor() : QStringLiteral("<sin clave>");
}
