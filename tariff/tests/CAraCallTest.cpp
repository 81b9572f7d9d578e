/*
 * Checks CAraCall without a database: how it creates and shares its lists, what its destructor
 * does to the controls, and the protocol of its events. An Owner connects to the signals of a
 * Probe and answers them through the Cancel reference; EnviaEntradas() raises the inputs one after
 * the other and stops once Cancel is true, while Lanza() raises a single event. The answers must
 * be connected before the inputs are sent, and silentAt must be set before attach().
 */
#include "CAraCall.h"

#include "Mandro.h"
#include "Tarvel.h"
#include "TestEnvironment.h"
#include "ZelError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The protocol of the events, as the runs of the object use it.
class Probe : public CAraCall
{
public:
    using CAraCall::Avance;
    using CAraCall::EnviaEntradas;
    using CAraCall::Evento;
    using CAraCall::Lanza;
};

using Signal = void (CAraCall::*)(bool &);

struct EventCase
{
    const char *name;
    Signal signal;
};

// The order matters: the stop test takes its expected sequence from this table, so the rows have
// to follow the order in which EnviaEntradas() raises the events.
const EventCase inputEvents[] = {
    {"LoadInfoCpl", &CAraCall::LoadInfoCpl},
    {"LoadVentajas", &CAraCall::LoadVentajas},
    {"LoadDDTData", &CAraCall::LoadDDTData},
    {"LoadItemData", &CAraCall::LoadItemData},
    {"LoadCancelaciones", &CAraCall::LoadCancelaciones},
    {"LoadIngBrutos", &CAraCall::LoadIngBrutos},
    {"LoadInfoMarcas", &CAraCall::LoadInfoMarcas},
};

class CAraCallTest : public ZelTest
{
};

TEST_F(CAraCallTest, ListPropertiesCreateAnEmptyListOnFirstReadAndKeepIt)
{
    CAraCall ara;
    // Each property: its getter, its setter and its field.
    struct Property
    {
        const char *name;
        // The lists have different types; std::shared_ptr<void> lets one loop hold them and
        // compare them by address.
        std::function<std::shared_ptr<void>()> get;
        std::function<void()> clear;
        // Looks at the field itself, since the getter would create the list it is asked about.
        std::function<bool()> fieldEmpty;
    };
    auto list = [&](const char *name, auto getter, auto setter, auto field) {
        return Property{name, [&ara, getter] { return std::shared_ptr<void>((ara.*getter)()); },
                        [&ara, setter] { (ara.*setter)(nullptr); },
                        [&ara, field] { return !(ara.*field); }};
    };
    const Property properties[] = {
        list("InfoCpl", &CAraCall::InfoCpl, &CAraCall::setInfoCpl, &CAraCall::gInfoCpl),
        list("SufAra", &CAraCall::SufAra, &CAraCall::setSufAra, &CAraCall::gSufAra),
        list("Documentos", &CAraCall::Documentos, &CAraCall::setDocumentos,
             &CAraCall::GDocumentos),
        list("Conceptos", &CAraCall::Conceptos, &CAraCall::setConceptos, &CAraCall::gConceptos),
        list("Beneficios", &CAraCall::Beneficios, &CAraCall::setBeneficios,
             &CAraCall::gBeneficios),
        list("Modelos", &CAraCall::Modelos, &CAraCall::setModelos, &CAraCall::gModelos),
        list("Cupos", &CAraCall::Cupos, &CAraCall::setCupos, &CAraCall::gCupos),
    };
    for (const Property &p : properties) {
        EXPECT_TRUE(p.fieldEmpty()) << p.name << ": a new object holds nothing";
        // Holding the first list keeps its address taken, so the comparison with the second one
        // below cannot fail by chance through a reused address.
        const auto first = p.get();
        ASSERT_NE(first, nullptr) << p.name;
        EXPECT_FALSE(p.fieldEmpty()) << p.name << ": the new list is kept";
        EXPECT_EQ(p.get(), first) << p.name << ": read again, the same list";
        p.clear();
        EXPECT_TRUE(p.fieldEmpty()) << p.name << ": set to nothing";
        const auto second = p.get();
        ASSERT_NE(second, nullptr) << p.name;
        EXPECT_NE(second, first) << p.name << ": a new empty list after nothing";
    }
    EXPECT_EQ(ara.gSito, nullptr);
}

TEST_F(CAraCallTest, ASetListIsTheOwnersListItself)
{
    CAraCall ara;
    auto conceptos = QuelobConceptos::nueva();
    ara.setConceptos(conceptos);
    // The manual liquidation appends to the list it got and the item sees it.
    ara.Conceptos()->Agrega(QStringLiteral("010"), Decimal(1), Decimal(), QStringLiteral("P"),
                            Decimal(), QString(), Decimal());
    // The count is read through the caller's pointer although the entry was added through the
    // object, so setConceptos() must share the list and not copy it.
    EXPECT_EQ(conceptos->Cantidad(), 1);
    EXPECT_EQ(ara.Conceptos(), conceptos);
}

TEST_F(CAraCallTest, ANewObjectStartsEmpty)
{
    CAraCall ara;
    EXPECT_EQ(ara.AraObj, nullptr);
    EXPECT_EQ(ara.MandroObj, nullptr);
    EXPECT_EQ(ara.CallNumber, 0);
    EXPECT_FALSE(ara.CertifInsp);
    EXPECT_TRUE(ara.PorcAJUINC.isEmpty());
    // An unset amount reads as 0 and as the empty text.
    EXPECT_EQ(ara.MARTFOB.toDecimal(), Decimal(0));
    EXPECT_EQ(ara.MARTFOB.toText(), u"");
    EXPECT_EQ(ara.Iddt, u"");
}

TEST_F(CAraCallTest, TerminationClearsTheControlsItHolds)
{
    // The controls live outside the inner block, so they can still be inspected after the object's
    // destructor has run.
    Tarvel tarvel;
    tarvel.setServer(QStringLiteral("tarifas.example"));
    tarvel.AgregaClave(QStringLiteral("*"));
    Mandro mandro;
    mandro.setServer(QStringLiteral("liquida.example"));
    mandro.setDatosItem(QuelobLista::nueva());
    {
        CAraCall ara;
        ara.AraObj = &tarvel;
        ara.MandroObj = &mandro;
    }
    EXPECT_TRUE(tarvel.Claves().isEmpty()) << "Limpia on the tariff control";
    EXPECT_EQ(tarvel.server(), u"");
    EXPECT_EQ(mandro.DatosItem(), nullptr) << "ClearAllData on the settlement control";
    // The two controls are cleared to different depths: the tariff control loses its server too,
    // while the settlement control keeps it and drops its item data.
    EXPECT_EQ(mandro.server(), u"liquida.example");

    // Without controls nothing is called, and nothing fails.
    tarvel.AgregaClave(QStringLiteral("*"));
    { CAraCall ara; }
    // The second object was given no control, so the key added just before it is still there.
    EXPECT_EQ(tarvel.Claves(), QStringList({"*"}));
}

// Records what the owner saw and answers as the owners do: Cancel True on entry, False when
// the work succeeded; a failing answer leaves it True.
struct Owner
{
    QStringList seen;
    QString stopAt;    // this answer fails
    QString silentAt;  // this event is not answered
    QStringList progress;

    // The connections have no receiver object, so Qt does not cut them when the Owner goes; it has
    // to stay in place as long as events are raised. silentAt is read here, stopAt when an event
    // arrives.
    void attach(Probe &ara)
    {
        QObject::connect(&ara, &CAraCall::Progress, [this](QString &caption, int &percent) {
            progress.append(QStringLiteral("%1 %2").arg(percent).arg(caption));
        });
        for (const EventCase &e : inputEvents) {
            const QString name = QString::fromUtf8(e.name);
            // With no slot connected the signal changes nothing, so Cancel keeps the value it had
            // and the name stays out of seen.
            if (name == silentAt)
                continue;
            QObject::connect(&ara, e.signal, [this, name](bool &Cancel) {
                // Set before the work, so that a throw leaves the event cancelled without further
                // code in the handler.
                Cancel = true;
                seen.append(name);
                try {
                    if (name == stopAt)
                        throw ZelError(-9999, QStringLiteral("sin datos"), name);
                    Cancel = false;
                } catch (const ZelError &) {
                    // shown by the owner; the event stays cancelled
                }
            });
        }
    }
};

TEST_F(CAraCallTest, AnAnswerThatFailsStopsTheInputsAtItsEvent)
{
    QStringList all;
    for (const EventCase &e : inputEvents)
        all.append(QString::fromUtf8(e.name));
    // Tries each input as the failing one. With stop 2 the owner sees LoadInfoCpl, LoadVentajas
    // and LoadDDTData, since the failing event is itself recorded: mid(0, 3).
    for (int stop = 0; stop < all.size(); ++stop) {
        Probe ara;
        Owner owner;
        owner.stopAt = all[stop];
        owner.attach(ara);
        bool Cancel = false;
        EXPECT_FALSE(ara.EnviaEntradas(Cancel)) << all[stop].toStdString();
        EXPECT_TRUE(Cancel);
        EXPECT_EQ(owner.seen, all.mid(0, stop + 1)) << all[stop].toStdString();
    }
}

TEST_F(CAraCallTest, TheInputsGoOutInTheirOrderWithTheirProgress)
{
    Probe ara;
    Owner owner;
    owner.attach(ara);
    bool Cancel = false;
    EXPECT_TRUE(ara.EnviaEntradas(Cancel));
    EXPECT_FALSE(Cancel);
    EXPECT_EQ(owner.seen, QStringList({"LoadInfoCpl", "LoadVentajas", "LoadDDTData",
                                       "LoadItemData", "LoadCancelaciones", "LoadIngBrutos",
                                       "LoadInfoMarcas"}));
    EXPECT_EQ(owner.progress,
              QStringList({"40 Enviando Inf. Complementaria", "45 Enviando Inf. de Ventajas",
                           "50 Enviando Inf. de Carátula", "55 Enviando Inf. del Item",
                           "60 Enviando Inf. de Cancelaciones", "65 Enviando Inf. de Ing. Brutos",
                           "68 Enviando Inf. de Marcas"}));
}

TEST_F(CAraCallTest, AnEventNobodyAnswersDoesNotStopTheInputs)
{
    // The general budget answers none of these.
    for (const char *silent : {"LoadItemData", "LoadCancelaciones", "LoadIngBrutos"}) {
        Probe ara;
        Owner owner;
        owner.silentAt = QString::fromUtf8(silent);
        owner.attach(ara);
        bool Cancel = false;
        EXPECT_TRUE(ara.EnviaEntradas(Cancel)) << silent;
        // Seven inputs less the silent one; the events after it still arrive.
        EXPECT_EQ(owner.seen.size(), 6) << silent;
    }
    // One Cancel serves the whole sequence: a True left by an earlier step stops at the first
    // event, whoever answers it.
    Probe ara;
    // No owner is connected here, so nothing sets the flag back to false.
    bool Cancel = true;
    EXPECT_FALSE(ara.EnviaEntradas(Cancel));
}

TEST_F(CAraCallTest, EveryEventCarriesTheCancelOfItsCaller)
{
    using E = Probe::Evento;
    struct Case
    {
        E evento;
        Signal signal;
    };
    // Pairs the enum value with the signal it must raise; a new event is covered once it has a row
    // here.
    const Case cases[] = {
        {E::CallLiqM, &CAraCall::CallLiqM},
        {E::CallLiqMan, &CAraCall::CallLiqMan},
        {E::LoadInfoMandro, &CAraCall::LoadInfoMandro},
        {E::LoadInfoCpl, &CAraCall::LoadInfoCpl},
        {E::LoadVentajas, &CAraCall::LoadVentajas},
        {E::LoadItemData, &CAraCall::LoadItemData},
        {E::LoadDDTData, &CAraCall::LoadDDTData},
        {E::LoadIngBrutos, &CAraCall::LoadIngBrutos},
        {E::LoadCancelaciones, &CAraCall::LoadCancelaciones},
        {E::LoadTotals, &CAraCall::LoadTotals},
        {E::LoadInfoMarcas, &CAraCall::LoadInfoMarcas},
    };
    for (const Case &c : cases) {
        Probe ara;
        int raised = 0;
        bool leave = false;
        // The slot overwrites Cancel with leave, so the two calls below show both outcomes: false
        // lets Lanza() return true, while true makes it return false and reaches the caller's
        // variable.
        QObject::connect(&ara, c.signal, [&](bool &Cancel) {
            ++raised;
            // The total validation run's answers to the manual liquidations always cancel.
            Cancel = leave;
        });
        bool Cancel = false;
        EXPECT_TRUE(ara.Lanza(c.evento, Cancel)) << int(c.evento);
        leave = true;
        EXPECT_FALSE(ara.Lanza(c.evento, Cancel)) << int(c.evento);
        EXPECT_TRUE(Cancel);
        EXPECT_EQ(raised, 2) << "only its own signal, once each time";
    }
}

} // namespace
