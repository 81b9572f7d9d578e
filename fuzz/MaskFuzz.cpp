// The check of a complementary-data value against its ZCP code: every kind of code over any
// value passes, or fails with a message; the value comes back cleaned either way.
#include "Dialogs.h"
#include "FuzzDatabase.h"
#include "ZelError.h"
#include "ZelSrvMascara.h"

#include <QDate>

namespace {

const char *const Codes[] = {"IMPORTE", "CANTIDAD", "MARCA", "REFRIGERADO",
                             "VENCIMIENTO", "LEYENDA", "RARO", "NINGUNO"};

// A database of its own in a temporary work folder, with a code of every kind.
void prepare()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    CDataBase &db = Fuzz::database();
    db.setOperDate(QStringLiteral("15/05/2024"));
    const struct
    {
        const char *type;
        int option;
        const char *code;
    } ptr[] = {{"TIPO", 1, "NUM"}, {"TIPO", 2, "TXT"},   {"TIPO", 3, "LOG"}, {"TIPO", 4, "FEC"},
               {"TIPO", 7, "LIB"}, {"TABON", 1, "S"}, {"TABON", 2, "N"}};
    for (const auto &p : ptr)
        db.Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                   {QString::fromUtf8(p.type), p.option, QString::fromUtf8(p.code)});
    const struct
    {
        const char *code;
        const char *kind;
        Value mask;
    } zcp[] = {{"IMPORTE", "NUM", Value("999.99")}, {"CANTIDAD", "NUM", Value::null()},
               {"MARCA", "TXT", Value::null()},     {"REFRIGERADO", "LOG", Value::null()},
               {"VENCIMIENTO", "FEC", Value::null()}, {"LEYENDA", "LIB", Value::null()},
               {"RARO", "ZZZ", Value::null()}};
    for (const auto &z : zcp)
        db.Execute(QStringLiteral("INSERT INTO ZCP (CZCP, IZCPIG, DZCPINI, DZCPFIN, CZCPTYP, "
                                  "CZCPMASCAR) VALUES (?, 'N', ?, ?, ?, ?)"),
                   {QString::fromUtf8(z.code), QDate(2020, 1, 1), QDate(2030, 1, 1),
                    QString::fromUtf8(z.kind), z.mask});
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
    prepare();
    if (size == 0)
        return 0;
    const QString code = QString::fromLatin1(Codes[data[0] % std::size(Codes)]);
    QString value = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    bool passed = false;
    QString message = QStringLiteral("-"); // the message comes back instead of a box
    try {
        ZelSrv::ValidaMascaraZCP(passed, code, value, message);
    } catch (const ZelError &) {
        Fuzz::broken("a value from outside makes the check raise");
    }
    (void)ZelSrv::CuentaEnteros(value, QStringLiteral("."));
    (void)ZelSrv::CuentaDecimales(value, QStringLiteral("."));
    return 0;
}
