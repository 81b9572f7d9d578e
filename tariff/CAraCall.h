#pragma once

#include "CCtc.h"
#include "Quelob.h"
#include "Value.h"

#include <QObject>
#include <QString>

#include <memory>

class CMarcarDesp;
class CMsgDesp;
class Mandro;
class Tarvel;

// One tariff calculation of an item, of a model of an item or of a whole declaration. It holds
// the values the tariff control needs, drives the owner's control and keeps what the control
// returned. It asks its owner for inputs through its events (signals with a Cancel flag by
// reference; connect them directly): the owner's answer sets Cancel True on entry and False
// when its work succeeded, and a Cancel left True stops the operation, which then returns
// False without an error. An event nobody answers leaves Cancel False.
//
// Amounts (Variant fields) are Values: empty until assigned, then a Decimal; an empty Value
// reads as 0 and as the empty text.
class CAraCall : public QObject
{
    Q_OBJECT
public:
    explicit CAraCall(QObject *parent = nullptr);
    // Clears the controls the object holds (Limpia, ClearAllData) and lets them go.
    ~CAraCall() override;

    // Loads the declaration-level fields of the declaration whose external number is given
    // (DDT by IDDTEXT, TPR by IDDT, both with this number). False, changing only what was
    // already read, when either row is missing. Errors gain " - CAraCall.InitItem".
    bool InitItem(const QString &pIddt);

    // The marks and rules of this calculation, made on first use.
    CMarcarDesp &MarcaDesp();
    // The messages to the declarant of this calculation, made on first use.
    CMsgDesp &MsgsDeclarante();

    // Budgets the item: suffix check, amounts in the settlement currency and taxable moment,
    // the owner's totals, the control's inputs through the events, the run, its results, the
    // quota check, the models and the manual liquidation, with Progress at each step. True when
    // it ran to its end; False, without an error, when an answer to an event or a step stopped
    // it. Errors gain " - CAraCall.PresupuestarItem".
    bool PresupuestarItem();

    // The item's results in the local tables, for the item of Iddt and Nart. The writers add
    // rows only (the caller deletes the item's earlier ones) and raise on failure, leaving the
    // tables as they were; inside a caller's transaction they are part of it. The loaders
    // empty concepts and benefits first; documents are appended to those held. Errors gain
    // " - CAraCall.<operation>".
    bool CargaConceptos();
    bool CargaBeneficios();
    bool CargaDocumentos();
    bool ActualizaLQA();
    bool ActualizaBNF();
    bool ActualizaDVD();
    // Complementary data (InfoCpl) and value suffixes (SufAra) into CPL: the row of the code
    // is updated, or one of the item added. Models into MAPL; a model number that is not a
    // 16-bit integer raises and stores none.
    bool ActualizaInfCpl();
    bool ActualizarModelos();

    // Properties over the result lists: a read of an empty field creates an empty list and
    // keeps it, so a read never gives nothing; a write stores the given list unchanged (also
    // nothing).
    const QuelobListaRef &InfoCpl();
    void setInfoCpl(QuelobListaRef lista) { gInfoCpl = std::move(lista); }
    const QuelobListaRef &SufAra();
    void setSufAra(QuelobListaRef lista) { gSufAra = std::move(lista); }
    const QuelobListaRef &Documentos();
    void setDocumentos(QuelobListaRef lista) { GDocumentos = std::move(lista); }
    const QuelobConceptosRef &Conceptos();
    void setConceptos(QuelobConceptosRef lista) { gConceptos = std::move(lista); }
    const QuelobConceptosRef &Beneficios();
    void setBeneficios(QuelobConceptosRef lista) { gBeneficios = std::move(lista); }
    // The item's certificate: an empty one is made on first use, so it is never missing.
    CCtc &CTC();
    const QuelobListaRef &Modelos();
    void setModelos(QuelobListaRef lista) { gModelos = std::move(lista); }
    const QuelobListaRef &Cupos();
    void setCupos(QuelobListaRef lista) { gCupos = std::move(lista); }

    // The tariff calculation of the whole declaration (the general budget, item "0000"): the
    // declaration's amounts when its FOB is not 0, the control's inputs through the events, the
    // run and the reading of its results. True when the control ran and its results were read;
    // False, without an error, when an answer to an input event stopped it (the general budget
    // inputs find no declaration, for example): the result lists are then left empty, as the
    // input phase cleared them. Errors gain " - CAraCall.PresupuestarCaratula".
    [[nodiscard]] bool PresupuestarCaratula();

    // The item's amounts in the settlement currency: the declaration's currencies quoted into
    // it (a currency equal to the one quoted just before reuses that rate), the taxable base,
    // the available amount, the base in the FOB currency and the FOB rate. True when every field
    // was set; every failure is raised (" - CAraCall.MontosArancel").
    bool MontosArancel();
    // The item's taxable-moment date from the STR rule of the open subregime and the item type;
    // unchanged when no rule applies.
    void CalcMomentoImponible();

    // --- public fields, in the order of the object's interface ---------------------------
    // The controls belong to the owners' forms, which keep them alive while the object holds
    // them: the object clears them when it goes.
    Tarvel *AraObj = nullptr;    // the owner's tariff control
    Mandro *MandroObj = nullptr; // the manual liquidation form's control
    qint32 hWnd = 0;
    QuelobListaRef gInfoCpl;
    QuelobListaRef gSufAra;
    QuelobListaRef GDocumentos;
    QuelobConceptosRef gConceptos;
    QuelobConceptosRef gBeneficios;
    QuelobListaRef gModelos;
    QuelobListaRef gCupos;
    QuelobListaRef gSito; // requests to other agencies; no property
    bool CArtCatal = false;
    Value MontoFOBEstadistico;
    // The declaration needs inspection certificates: the declaration-level calculation's
    // variable CERTINSP with the yes code.
    bool CertifInsp = false;
    Value MDdtBasImp;
    QString IddtApu;
    Value ConvMDDTFOB;
    Value ConvMARTFOB;
    Value ConvMARTAJUINC;
    Value ConvMARTJUDED;
    Value ConvMDDTFLE;
    Value ConvMARTFLE;
    Value ConvMDDTASS;
    Value ConvMARTASS;
    qint32 CallNumber = 0;
    Value CotDivisa;
    QString cddtdevfob;
    QString CStaDbk;
    QString CArtRegla;
    QString CArtVerif;
    bool InvalidARA = false;
    QString CArtNorma;
    Value PorcAJUINC;
    Value PorcAJUDED;
    QString CArtPro;
    Value Martvalde;
    QString CArtCirvis;
    Value LArtTXT;
    QString LiqM;
    QString LMan;
    Value QartUnst;
    Value QartValst;
    QString CupoL;
    QString DescCupoL;
    QString CupoV;
    QString DescCupoV;
    QString CodAcuV;
    QString CodAcu;
    QString CuitImp;
    QString Dddtdjv;
    QString Dddtarvtrn;
    QString Dartimponi;
    Value MArtMonDsp;
    Value MArtBasDiv;
    Value MArtBasImp;
    QString CArtSBItem;
    bool PosTieneSuf = false;
    QString Iddt;
    QString Nart;
    Value MDDTFOB;
    Value MARTFOB;
    Value MARTAJUINC;
    Value MArtAjuDed;
    Value MDdtAjuInc;
    Value MDdtAjuDed;
    Value MDDTFLE;
    Value MARTFLE;
    Value MDdtAss;
    Value MARTASS;
    QString Iespnce;
    QString Iespnalgat;
    QString CArtAcu;
    QString Ista;
    QString Cartpayori;
    QString Cartuso;
    QString Cartpayprc;
    Value Qartuntdcl;
    QString CArtUntEst;
    QString CArtUnDE;
    QString Cartuntdcl;
    Value Qartkgrnet;
    Value Martcoefic;
    Value Qartunde;
    Value QartuntEst;
    QString Nartprdfin;
    QString Carttyp;
    Value Martinstmp;
    Value Martinscon;
    QString CartcodEan;
    QString nartext;
    QString CartPagReg;
    QString CartCalDst;
    QString SufijosIng;
    QString CDdtPaiDst;
    QString CArtEta;
    QString CArtStuDev;
    QString DescZUR;
    Value gTotFobgarst;
    Value gTotFobRecom;

    // The events, in the order of their declaration.
    enum class Evento {
        CallLiqM,
        CallLiqMan,
        LoadInfoMandro,
        LoadInfoCpl,
        LoadVentajas,
        LoadItemData,
        LoadDDTData,
        LoadIngBrutos,
        LoadCancelaciones,
        LoadTotals,
        LoadInfoMarcas,
    };

Q_SIGNALS:
    void Progress(QString &pCaption, int &pPorcent);
    void CallLiqM(bool &Cancel);
    void CallLiqMan(bool &Cancel);
    void LoadInfoMandro(bool &Cancel);
    void LoadInfoCpl(bool &Cancel);
    void LoadVentajas(bool &Cancel);
    void LoadItemData(bool &Cancel);
    void LoadDDTData(bool &Cancel);
    void LoadIngBrutos(bool &Cancel);
    void LoadCancelaciones(bool &Cancel);
    void LoadTotals(bool &Cancel);
    void LoadInfoMarcas(bool &Cancel);

protected:
    // Raises one event with the caller's Cancel and gives it back: True means go on.
    bool Lanza(Evento pEvento, bool &Cancel);
    void Avance(const QString &pCaption, int pPorcent);
    // The input events of a run, each after its progress line, in the order the control's
    // inputs are built (the item-data answer creates the list that the cancellation and
    // gross-income answers extend). One Cancel serves all seven: the first answer that leaves
    // it True stops the sequence and the result is False.
    bool EnviaEntradas(bool &Cancel);

    // The control's part of a run, shared by the item and the declaration budgets: set-up and
    // input events (FillAraMem), one execution (ExecArancel: CallNumber 1 after it) and the
    // reading of every result (GetAraMem, the item's own run when CallNumber is 1, a model run
    // otherwise). False when an answer stopped the inputs; errors gain " - CAraCall.<name>".
    bool ExecArancel();
    bool FillAraMem();
    bool GetAraMem();
    // Appends the models the control returned in the last run (always True).
    bool GetInfoAraMod();

    // The models of the item, after its own run: each model above the current one, smallest
    // number first, runs the control again with its variant of the item inputs (1 and 4
    // without agreement, 2 and 3 at the statistical FOB, 5 without agreement and origin) and
    // the suffixes and complementary data of the run before; its concepts merged with those
    // held before it (CalcLiqModelos) become the item's. True when every model was applied or
    // there was none; False when a run stopped. Errors gain " - CAraCall.<operation>".
    bool TratarModelos();
    QuelobItemRef FindNextModel(qint16 &pNroModelo);
    bool PresupuestarModelo(qint16 pNroModelo);
    bool ExecArancelMod(qint16 pNroModelo);
    bool FillAraMemMod(qint16 pNroModelo);
    bool LoadInfoModel(qint16 pNroModelo);
    bool AplicarModelo(const QuelobItemRef &pModelo, const QuelobConceptosRef &pConceptos);
    // The concepts held before a model run merged with the model run's (Conceptos) into
    // pResultado by the KSCA relations of the model valid at pFecha (dd/mm/yyyy). A relation
    // that asks for a liquidation by hand sets LiqM, adds its mark and ends at once, True, with
    // what was derived so far.
    bool CalcLiqModelos(const QuelobConceptosRef &pConceptosAnt, const QString &pCodModelo,
                        const QString &pMotivo, const QuelobConceptosRef &pResultado,
                        QString &pFecha);

    // The readers of a run's results, for the item's own run (CallNumber 1) and for each model
    // run after it: they take copies or append the entries, never keep the control's lists.
    // The control must have run; errors gain " - CAraCall.<reader>".
    bool GetInfoAraItem();
    bool GetInfoAraConcepts();
    bool GetInfoAraDocs();
    bool GetInfoSIto();
    bool GetInfoAraRgd();

    // The quota check of the item's quotas when the switch is on: fills CupoV, DescCupoV,
    // CupoL, DescCupoL, CodAcu and CodAcuV from the central system's reply. True when the check
    // is off or passed; a database without the switch row raises the error of its reading.
    // Errors gain " - CAraCall.ControlaCuposItem".
    bool ControlaCuposItem();

    // The declaration's amounts for its tariff calculation: the sum of the items' taxable bases
    // and the declaration's FOB, freight and insurance in the settlement currency (freight and
    // insurance only when they have a currency), with the FOB rate. True when done; every
    // failure is raised (" - CAraCall.MontosArancelPrg").
    bool MontosArancelPrg();
    // The last step of an item budget: the manual-settlement control when the run asked for it
    // (LMan), else the hand liquidation (LiqM). False when an answer to the events cancelled;
    // errors gain " - CAraCall.CallLiqM_LMan". Without a bound control the object's own serves.
    bool CallLiqM_LMan();
    // The control's further results added to InfoCpl, unless InfoCpl or the declaration's
    // header already holds their codes. Errors gain " - CAraCall.GetMandroInfo".
    bool GetMandroInfo();

    // The number of the last model applied to the item; "0" until one is.
    QuelobItemRef gUltimoModelo;

private:
    std::unique_ptr<CCtc> m_ctc;
    std::shared_ptr<CMarcarDesp> m_marcaDesp;
    std::shared_ptr<CMsgDesp> m_msgsDeclarante;
    std::unique_ptr<Mandro> m_mandro; // the control used when no form bound its own
};
