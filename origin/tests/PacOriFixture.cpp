#include "PacOriFixture.h"

#include "Globals.h"
#include "Recordset.h"

const QString PacOriFixture::Iddt = QStringLiteral("26001EC01000001@");

namespace {

// The rows in the query's order, cells joined by "|": Null "null", numbers with "." and no
// trailing zeros, on both databases alike.
QStringList filasDe(CDataBase &db, const QString &sql, const QList<Value> &params)
{
    Recordset rs;
    db.GetRs(sql, params, rs);
    QStringList filas;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList celdas;
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const Value v = rs.value(c);
            celdas << (v.isNull() ? QStringLiteral("null")
                       : v.type() != Value::Type::Text && v.isNumeric()
                           ? v.toDecimal().toDotString()
                           : v.toText());
        }
        filas << celdas.join(u'|');
    }
    return filas;
}

} // namespace

void PacOriFixture::SetUp()
{
    ValidaFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    Constantes::gIddtActual = Iddt;
    Constantes::gInvalido = QStringLiteral("X");
    mensajes({814, 1022, 9169, 9170, 9172, 9178});
    const struct
    {
        const char *nart, *pais, *unidad;
        Value cantidad;
    } items[] = {{"0001", "225", "07", Decimal(2000)},
                 {"0002", "200", "01", Decimal(10)},
                 {"0003", "200", "07", Value::null()}};
    for (const auto &i : items)
        exec(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, IESPNCE, CARTPAYPRC, "
                            "CARTUNTEST, QARTUNTEST, CARTETA, CARTSTUDEV) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, 'V', 'V')"),
             {Iddt, QString::fromLatin1(i.nart), QString::fromLatin1(i.nart),
              QStringLiteral("0101.21.00.100") + QString::fromLatin1(i.nart).right(1),
              QString::fromLatin1(i.pais), QString::fromLatin1(i.unidad), i.cantidad});
    ptr("CCMLST", 1, "FAC", "Factura");
    ptr("CCMLST", 2, "CO", "Certificado de origen");
    for (const auto &[codigo, origen] : {std::pair{"DEXFA", "1"}, std::pair{"DEXCO", "2"}})
        exec(QStringLiteral("INSERT INTO PTR (CTPT, CPTRNAT, LPTRNAT, CPTRORI) "
                            "VALUES ('MRCCCM', ?, 'Documento', ?)"),
             {QString::fromLatin1(codigo), QString::fromLatin1(origen)});
    const struct
    {
        const char *codigo, *marca, *objeto;
    } mer[] = {{"AP", "CCPACAP", "PAC"}, {"EZ", "CCPACEZ", "PAC"}, {"IZ", "CCROMIZ", "ROM"},
               {"CO", "CCROMCO", "ROM"}, {"EE", "CCPACEE", "PAC"}, {"RC", "CCROMRC", "ROM"}};
    int n = 0;
    for (const auto &m : mer)
        exec(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT, LPTRNATOBJ) "
                            "VALUES ('MRCMER', ?, ?, ?, ?)"),
             {++n, QString::fromLatin1(m.codigo), QString::fromLatin1(m.marca),
              QString::fromLatin1(m.objeto)});
    ptr("PAYMRC", 1, "225", "URUGUAY");
}

void PacOriFixture::marca(const char *nart, const char *marca, const Value &valor)
{
    exec(QStringLiteral("INSERT INTO MRK (IDDT, NART, MARCA, VALOR) VALUES (?, ?, ?, ?)"),
         {Iddt, QString::fromLatin1(nart), QString::fromLatin1(marca), valor});
}

void PacOriFixture::formato(const char *pais, const char *mascara, const char *objeto,
                            const char *origen)
{
    exec(QStringLiteral("INSERT INTO PTR (CTPT, CPTRNAT, LPTRNAT, LPTRNATOBJ, LPTRORI) "
                        "VALUES ('FORMRC', ?, ?, ?, ?)"),
         {QString::fromUtf8(pais), QString::fromUtf8(mascara), QString::fromUtf8(objeto),
          QString::fromUtf8(origen)});
}

QStringList PacOriFixture::ccm()
{
    return filasDe(db(), QStringLiteral("SELECT NART, CCCM, MCCM, DESARROLLO, CCCMNART FROM CCM "
                                        "WHERE IDDT = ? ORDER BY NCCMID"),
                   {Iddt});
}

QStringList PacOriFixture::dcm()
{
    return filasDe(db(), QStringLiteral("SELECT NART, CIDCM, CDCMNART, CDCMPAYPAC, DESARROLLO, "
                                        "CDCMUNTEST, QDCMUNTEST FROM DCM WHERE IDDT = ? "
                                        "ORDER BY NDCMID"),
                   {Iddt});
}

QStringList PacOriFixture::mmc()
{
    return filasDe(db(), QStringLiteral("SELECT NART, MARCA, VALOR, DESARROLLO FROM MMC "
                                        "WHERE IDDT = ? ORDER BY NMMCID"),
                   {Iddt});
}

PacOriDb::Filas PacOriFixture::filas(std::initializer_list<const char *> textos)
{
    PacOriDb::Filas f;
    for (const char *t : textos)
        f << QString::fromUtf8(t).split(u'|');
    return f;
}
