// The value-suffix checker over any suffix text, for a position with a coded, a text and a
// numeric group: a text is refused with the checker's error or normalised, and the normal form
// is a fixed point: checked again, it stays as it is.
#include "FuzzDatabase.h"
#include "SufObj.h"
#include "SufValDb.h"
#include "ZelError.h"

namespace {

const QString Posicion = QStringLiteral("8471.30.12.000B");

SufObj &prepare()
{
    static SufObj &sufijos = *new SufObj;
    static bool hecho = false;
    if (hecho)
        return sufijos;
    hecho = true;
    CDataBase &db = Fuzz::database();
    SufValDb::Reemplaza(db, Posicion,
                        {{QStringLiteral("QB01"), QStringLiteral("uno")},
                         {QStringLiteral("QB02"), QStringLiteral("dos")},
                         {QStringLiteral("AD"), QStringLiteral("color")},
                         {QStringLiteral("ZE"), QStringLiteral("potencia")}});
    sufijos.setConexion(db.GetSConnectAdo(QString(), QString(), QString(), QString()));
    sufijos.setFecha(QStringLiteral("20250515"));
    sufijos.setPosicion(Posicion);
    QString grupos;
    sufijos.Inicia(grupos);
    Fuzz::require(grupos == u"3", "the position's three groups");
    return sufijos;
}

} // namespace

// Set up before the first input, so that no input's time limit pays for the set-up.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SufObj &sufijos = prepare();
    const QString texto =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        sufijos.setSufijos(texto);
    } catch (const ZelError &e) {
        Fuzz::require(!e.description().isEmpty(), "a refused suffix text says why");
        return 0;
    }
    const QString normal = sufijos.Resultado();
    Fuzz::require(sufijos.Sufijo0000() == normal, "both forms agree");
    Fuzz::require(normal.count(u'-') == 3 && normal.endsWith(u'-'),
                  "one answer per group, each closed by its dash");
    try {
        sufijos.setSufijos(normal);
    } catch (const ZelError &) {
        Fuzz::broken("the normal form of a suffix text is refused");
    }
    Fuzz::require(sufijos.Resultado() == normal, "the normal form stays as it is");
    return 0;
}
