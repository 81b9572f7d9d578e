// The print's reads of several rows give them in key order whatever the order they were stored
// in: PostgreSQL reads a small table whole once its statistics are known, and returns the rows
// as they lie in it, an updated row at its end.
#include "DbTest.h"
#include "ImpArchivoDb.h"
#include "ImpCaratulaDb.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <functional>

namespace {

class LecturasEnOrdenTest : public DbTest
{
};
ZEL_DB_TEST_SUITE(LecturasEnOrdenTest);

const QString Iddt = QStringLiteral("24001IC04000123@");
const QString Carpeta = QStringLiteral("/tmp/ZelOut/");

QStringList columna(Recordset rs)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << UtilFnc::LeeCampoTexto(rs.value(0));
    return out;
}

TEST_P(LecturasEnOrdenTest, RowsComeInKeyOrderWhateverTheOrderStored)
{
    const struct
    {
        const char *lectura;
        QStringList filas; // stored in this order, then moved by the updates among them
        std::function<QStringList(CDataBase &)> lee;
        QStringList esperado;
    } casos[] = {
        {"complementary data of sheet 1 (which fit before the text's limit)",
         {"INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES "
          "('24001IC04000123@', '0000', 'LICENCIA', 'D', 'L-1')",
          "INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES "
          "('24001IC04000123@', '0000', 'AUTORIZ', 'D', 'A-1')",
          "INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES "
          "('24001IC04000123@', '0000', 'DATO-COMPRADOR', 'D', 'X')",
          "UPDATE CPL SET MCPL = 'A-2' WHERE CCPL = 'AUTORIZ'"},
         [](CDataBase &db) { return columna(ImpCaratulaDb::datosComplementarios(db, Iddt)); },
         {"AUTORIZ", "DATO-COMPRADOR", "LICENCIA"}},
        {"stored print files listed for a folder",
         {"INSERT INTO IMP_FILE VALUES ('24001IC04000123@', 'SL', 'SL24001IC04000123@.imp', "
          "'/tmp/ZelOut/', 'Subitems, Terceros, Cancelaciones')",
          "INSERT INTO IMP_FILE VALUES ('24001IC04000124A', 'CL', 'CL24001IC04000124A.imp', "
          "'/tmp/ZelOut/', 'otra')",
          "INSERT INTO IMP_FILE VALUES ('24001IC04000123@', 'CL', 'CL24001IC04000123@.imp', "
          "'/tmp/ZelOut/', 'primera')",
          "UPDATE IMP_FILE SET descri = 'reemplazada' WHERE nombre = 'CL24001IC04000123@.imp'"},
         [](CDataBase &db) {
             QStringList out;
             for (const ImpArchivoDb::Registro &r : ImpArchivoDb::DeCarpeta(db, Carpeta))
                 out << r.nombre;
             return out;
         },
         {"CL24001IC04000123@.imp", "CL24001IC04000124A.imp", "SL24001IC04000123@.imp"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.lectura);
        db().BeginTrans();
        for (const QString &sql : c.filas)
            db().Execute(sql);
        db().Execute(QStringLiteral("ANALYZE"));
        EXPECT_EQ(c.lee(db()), c.esperado);
        db().RollBackTrans();
    }
}

} // namespace
