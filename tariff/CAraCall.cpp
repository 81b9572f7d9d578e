// The calculation object: its fields, properties, events and life cycle, and the declaration
// data it loads before the item budgets.
#include "CAraCall.h"

#include "AraCallDb.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "Mandro.h"
#include "Recordset.h"
#include "Tarvel.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace {

// Returns the field itself by reference, not a copy. A missing list is created and stored on the
// first read, so later readers share it and entries added through one are seen by the others. A
// null list stored through a setter is replaced in the same way at the next read.
template <typename List>
const std::shared_ptr<List> &lazy(std::shared_ptr<List> &field)
{
    if (!field)
        field = List::nueva();
    return field;
}

// A date column as the object keeps it: dd/mm/yyyy, or empty for Null.
QString dateText(const Value &field)
{
    // Null and empty are caught before the date is read, so a missing date gives an empty text and
    // not an error or a made-up day.
    if (field.isNull() || field.isEmpty())
        return QString();
    // In Qt formats MM is the month and mm the minutes, so the case matters. The time of day is
    // dropped: 5 March 2024 at 14:30 gives 05/03/2024.
    return UtilFnc::LeeCampoFecha(field).date().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

CAraCall::CAraCall(QObject *parent)
    : QObject(parent), gUltimoModelo(std::make_shared<QuelobItem>(QStringLiteral("0"), QString(),
                                                                  QString()))
{
}

CAraCall::~CAraCall()
{
    // A destructor never throws: clearing a control only forgets its data.
    if (AraObj)
        AraObj->Limpia();
    AraObj = nullptr;
    if (MandroObj)
        MandroObj->ClearAllData();
    MandroObj = nullptr;
}

const QuelobListaRef &CAraCall::InfoCpl() { return lazy(gInfoCpl); }
const QuelobListaRef &CAraCall::SufAra() { return lazy(gSufAra); }
const QuelobListaRef &CAraCall::Documentos() { return lazy(GDocumentos); }
const QuelobConceptosRef &CAraCall::Conceptos() { return lazy(gConceptos); }
const QuelobConceptosRef &CAraCall::Beneficios() { return lazy(gBeneficios); }
const QuelobListaRef &CAraCall::Modelos() { return lazy(gModelos); }
const QuelobListaRef &CAraCall::Cupos() { return lazy(gCupos); }

CCtc &CAraCall::CTC()
{
    if (!m_ctc)
        m_ctc = std::make_unique<CCtc>();
    return *m_ctc;
}

bool CAraCall::Lanza(Evento pEvento, bool &Cancel)
{
    using Signal = void (CAraCall::*)(bool &);
    // The event's number is the index into this table, so the entries must stay in the order of
    // Evento. LoadDDTData, for example, is 6 and picks the seventh entry. An event added to the
    // enum without its entry here would emit the wrong signal or read past the end.
    static constexpr Signal signals[] = {
        &CAraCall::CallLiqM,      &CAraCall::CallLiqMan,        &CAraCall::LoadInfoMandro,
        &CAraCall::LoadInfoCpl,   &CAraCall::LoadVentajas,      &CAraCall::LoadItemData,
        &CAraCall::LoadDDTData,   &CAraCall::LoadIngBrutos,     &CAraCall::LoadCancelaciones,
        &CAraCall::LoadTotals,    &CAraCall::LoadInfoMarcas,
    };
    // With direct connections the answer has run when the emit returns, so Cancel can be read on
    // the next line. It is not reset here: a Cancel that comes in True with no listener gives
    // False.
    Q_EMIT(this->*signals[int(pEvento)])(Cancel);
    return !Cancel;
}

void CAraCall::Avance(const QString &pCaption, int pPorcent)
{
    // The signal takes its text by non-const reference, so the listener gets a local copy and
    // cannot change the caller's caption.
    QString caption = pCaption;
    Q_EMIT Progress(caption, pPorcent);
}

bool CAraCall::EnviaEntradas(bool &Cancel)
{
    struct Step
    {
        const char16_t *caption;
        int percent;
        Evento evento;
    };
    // LoadItemData must stay before LoadCancelaciones and LoadIngBrutos: AraLoadDCN_DB and
    // AraLoadIngBr add to the item list and raise error 91 while the control has none.
    static constexpr Step steps[] = {
        {u"Enviando Inf. Complementaria", 40, Evento::LoadInfoCpl},
        {u"Enviando Inf. de Ventajas", 45, Evento::LoadVentajas},
        {u"Enviando Inf. de Carátula", 50, Evento::LoadDDTData},
        {u"Enviando Inf. del Item", 55, Evento::LoadItemData},
        {u"Enviando Inf. de Cancelaciones", 60, Evento::LoadCancelaciones},
        {u"Enviando Inf. de Ing. Brutos", 65, Evento::LoadIngBrutos},
        {u"Enviando Inf. de Marcas", 68, Evento::LoadInfoMarcas},
    };
    for (const Step &step : steps) {
        // The progress line goes out before its event, so after a stop the last caption shown
        // names the step that stopped.
        Avance(QString::fromUtf16(step.caption), step.percent);
        if (!Lanza(step.evento, Cancel))
            return false;
    }
    return true;
}

bool CAraCall::InitItem(const QString &pIddt)
{
    return trapped(QStringLiteral("CAraCall.InitItem"), [&] {
        {
            Recordset rs;
            if (!AraCallDb::LeeDDT(pIddt, rs))
                return false;
            MDDTFOB = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MDDTFOB")));
            MDdtAss = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MDDTASS")));
            MDDTFLE = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MDDTFLE")));
            cddtdevfob = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDDTDEVFOB")));
            Dddtarvtrn = dateText(rs.value(QStringLiteral("DDDTARVTRN")));
            Dddtdjv = dateText(rs.value(QStringLiteral("DDDTDJV")));
            CDdtPaiDst = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDDTPAIDST")));
            CuitImp = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NDDTIMMIOE")));
            // Iddt is taken from the row's own column and not from the argument, which was only
            // the search value.
            Iddt = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IDDT")));
        }
        {
            Recordset rs;
            if (!AraCallDb::LeeTPR(pIddt, rs))
                return false;
            const Decimal inc = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MTPRAJUINC")));
            const Decimal ded = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MTPRAJUDED")));
            const Decimal fob = MDDTFOB.toDecimal();
            // A FOB of 0 cannot be divided by. The results are fractions, not percentages: a FOB
            // of 2000 with an increase of 100 gives 0.05. With a FOB of 0 or less both fields keep
            // the values they had.
            if (fob > Decimal(0)) {
                PorcAJUINC = inc / fob;
                PorcAJUDED = ded / fob;
            }
            MDdtAjuInc = inc;
            MDdtAjuDed = ded;
        }
        // A failed reading here only shows message 410. The amounts are already loaded, so the
        // result is still True.
        if (!AraCallDb::LeeCStaDbk(Constantes::gIstaActual, CStaDbk))
            Catalogo::MuestraError(410);
        return true;
    });
}
