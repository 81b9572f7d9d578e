#include "ValidacionFixture.h"

#include "DeclaracionesDatos.h"

void ValidacionFixture::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    DeclaracionesDatos::cargaReferencias(db());
    Constantes::gIddtActual = Id;
    Constantes::gIstaActual = QStringLiteral("IC04");
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
    Constantes::gArchivoPresupDoc = tempPath(QStringLiteral("PRESUPDOC.ZEL"));
    DeclaracionesDatos::insertaDdt(db(), Id, {{"ISTA", QStringLiteral("IC04")}});
}

void ValidacionFixture::TearDown()
{
    Constantes::gIddtActual.clear();
    Constantes::gIstaActual.clear();
    DbTest::TearDown();
}
