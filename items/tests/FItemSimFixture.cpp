/*
 * Prepares a budget test in two stages. SetUp builds on the base fixture, then extends a private
 * copy of the simulator's data, starts the server on it and inserts the reference rows the
 * calculation reads; itemTecleado afterwards fills the form for the declaration Id. The data files
 * must be complete before the server is constructed, and the main host must be set before services
 * are routed to it. TearDown undoes the global and form links that would outlive a test.
 */
#include "FItemSimFixture.h"

#include "BCompartido.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "ZelInfo.h"

#include <QDate>
#include <QFile>
#include <QLabel>

void FItemSimFixture::SetUp()
{
    FItemCamposFixture::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that call, so it has to be
    // tested here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_vorn = std::make_unique<Vorn>(tempPath(QStringLiteral("orlek.ini")));
    // Only a raw pointer is handed over; m_vorn keeps ownership, and TearDown clears the pointer
    // before the fixture's members are destroyed.
    ZelInfo::setControl(m_vorn.get());
    Constantes::gMainHost = QStringLiteral("NODOT");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gMarcasOk = true;
    // The engine's data, with a statistical value for the item's position.
    const QString datos = SimFixture::copyData(tempPath(QStringLiteral("sim")));
    for (const auto &[archivo, linea] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"posiciones.txt", "4501.10.00.0000 | Corcho natural | 01/01/2000 |\n"
                                "4501.10.00.000 | Corcho natural | 01/01/2000 |\n"},
             {"valores_estadisticos.txt", "4501.10.00.0000 | * | 250.00 | N\n"
                                          "4501.10.00.000 | * | 250.00 | N\n"},
             {"datos_posicion.txt", "4501.10.00.000 | UMM | 06\n4501.10.00.000 | SUFV | N\n"
                                    "4501.10.00.000 | MyM | N\n"}}) {
        // Append mode keeps the rows already copied. Each file is flushed and closed as its
        // iteration ends, before the server starts.
        QFile f(datos + u'/' + QLatin1String(archivo));
        ASSERT_TRUE(f.open(QIODevice::Append | QIODevice::Text));
        f.write(linea);
    }
    agregaDatos(datos);
    // An ASSERT inside an agregaDatos override leaves only that override, so its failure is caught
    // here.
    if (HasFatalFailure())
        return;
    m_sim = std::make_unique<SimFixture>(datos);
    m_sim->routeServices(db(), Constantes::gMainHost);
    ptr("DEVLIQ", 1, "PES", "Pesos");
    ptr("ESN", 1, "NS");
    ptr("ESN", 2, "SU");
    ptr("MMTIMP", 2, "B");
    ptr("CTRCUPO", 1, "N"); // the item budget reads the quota switch
    ptr("CODTAX", 1, "010", "Derecho de importación");
    ptr("CODTAX", 2, "031", "Tasa sobre el flete");
    ptr("DOCMOM", 1, "P", "Previo");
    const Value desde(QDate(1995, 1, 1)), hasta(QDate(3999, 1, 1));
    db().Execute(QStringLiteral("INSERT INTO STR (ISTA, CSTRTYPART, DSTREFF, DSTRFIN, "
                                "CSTRFECIMP) VALUES ('IC04', 'N', ?, ?, 'B')"),
                 {desde, hasta});
    // Moment 'P' joins this document to the DOCMOM row above, which is why the budget lists it as
    // "Certificado de inspección|Previo".
    db().Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, LDOCDESC, CDOCMOM) "
                                "VALUES ('CI2', ?, ?, 'Certificado de inspección', 'P')"),
                 {desde, hasta});
    db().Execute(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) "
                                "VALUES ('03', ?, ?, 'Flete')"),
                 {desde, hasta});
    db().Execute(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, DUMMEFF, DUMMFIN) "
                                "VALUES ('05', ?, ?)"),
                 {desde, hasta});
    // This changes an existing header, so the row for Id must already be there. Its FOB of 2000
    // leaves room for the 1000 that itemTecleado types.
    db().Execute(QStringLiteral("UPDATE DDT SET MDDTFOB = 2000, MDDTFLE = 200, MDDTASS = 20, "
                                "CDDTDEVFOB = 'PES', CDDTDEVFLE = 'PES', CDDTDEVASS = 'PES', "
                                "CDDTIMPEXP = 'I', CDDTBUR = '001', ISTA = 'IC04' "
                                "WHERE IDDT = ?"),
                 {Id});
    // An entry subregime: no requests of other agencies to cover.
    db().Execute(QStringLiteral("UPDATE STA SET CSTASAL = 'N' WHERE ISTA = 'IC04'"));
}

void FItemSimFixture::TearDown()
{
    if (FItem *f = FItem::Cargada())
        f->gAraCall->AraObj = nullptr;
    ZelInfo::setControl(nullptr);
    FItemCamposFixture::TearDown();
}

FItem &FItemSimFixture::itemTecleado()
{
    FItem &f = form();
    f.gAraCall->Iddt = Id;
    f.gAraCall->Nart = QStringLiteral("0001");
    f.gAraCall->CArtSBItem = Constantes::gNo;
    f.AcCarttyp->setText(QStringLiteral("N"));
    f.AcIespnce->setText(PosicionCap45);
    f.AcCartpayori->setText(QStringLiteral("203"));
    f.AcLista->setText(QStringLiteral("*"));
    f.AcCartuntdcl->setText(QStringLiteral("05"));
    f.LaCartuntestDesc->setText(QStringLiteral("06"));
    // Texts set from code are marked as accepted here, before the amounts below are typed through
    // tecleaCampo.
    for (Entrel *campo : f.findChildren<Entrel *>())
        campo->setIsTextOk(true);
    tecleaCampo(f.AcMartfob, QStringLiteral("1000"));
    tecleaCampo(f.AcQartuntdcl, QStringLiteral("4"));
    tecleaCampo(f.AcQartuntest, QStringLiteral("4"));
    tecleaCampo(f.AcQartkgrnet, QStringLiteral("8"));
    return f;
}

QString FItemSimFixture::posicionConLetra()
{
    // Tries each letter until the program's own check accepts one, so no letter is fixed here; if
    // none passes, the test is marked failed and an empty string is returned.
    for (char letra = 'A'; letra <= 'Z'; ++letra) {
        const QString posicion = QStringLiteral("4501.10.00.000") + QLatin1Char(letra);
        if (BCompartido::VerifLetraPosicion(posicion))
            return posicion;
    }
    ADD_FAILURE() << "no check letter for 4501.10.00.000";
    return QString();
}
