/*
 * Decides whether the current declaration may enter the PAC / origin certification, and rebuilds
 * its MMC rows from its marks. Both tasks take the declaration from Constantes::gIddtActual and
 * the connection from Inicio::gDataBase, so both must be set beforehand. CorrespondePacOri turns
 * errors into a dialog and a refusal, whereas GrabarMMC passes them on to its caller.
 */
#include "MenuFncPacOri.h"

#include "CDataBase.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

namespace MenuFnc {

namespace {

CDataBase &db()
{
    return *Inicio::gDataBase;
}

bool hayFilas(const QString &sql)
{
    Recordset rs;
    // Binds one value, the current declaration, so the statement passed in must have exactly one
    // placeholder.
    return db().GetRs(sql, {Constantes::gIddtActual}, rs);
}

void aviso(const QString &texto, Dialogs::Icon icono)
{
    Dialogs::message(texto, QStringLiteral("Zel Velna"), icono);
}

} // namespace

bool TieneMarcasPacRom()
{
    // Marks are matched by LPTRNAT and count only with VALOR 1; codes EE and RC are left out here
    // and looked up separately in CorrespondePacOri.
    return hayFilas(QStringLiteral(
        "SELECT * FROM MRK, PTR WHERE MRK.IDDT = ? AND PTR.LPTRNATOBJ IN ('PAC', 'ROM') "
        "AND MRK.MARCA = PTR.LPTRNAT AND PTR.CTPT = 'MRCMER' AND MRK.VALOR = 1 "
        "AND PTR.CPTRNAT NOT IN ('EE', 'RC')"));
}

bool TieneMarcasDocExpo()
{
    // Unlike the PAC and ROM query, this one matches marks by CPTRNAT and accepts any VALOR.
    return hayFilas(QStringLiteral("SELECT * FROM MRK, PTR WHERE MRK.IDDT = ? "
                                   "AND MRK.MARCA = PTR.CPTRNAT AND PTR.CTPT = 'MRCCCM'"));
}

bool CorrespondePacOri()
{
    try {
        Recordset rs;
        // An item blocks the access only when both state columns hold gInvalido; one invalid
        // column alone does not.
        if (db().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND CARTETA = ? "
                                      "AND CARTSTUDEV = ?"),
                       {Constantes::gIddtActual, Constantes::gInvalido, Constantes::gInvalido},
                       rs)) {
            aviso(QStringLiteral(
                      "Debe validar todos los items antes de ingresar a Certificación Pac / Origen."),
                  Dialogs::Icon::Critical);
            // gPacOri tells the refusals apart: "N" while items are still invalid, "S" when the
            // certification is not needed. Acceptance and errors leave its former value in place.
            Constantes::gPacOri = QStringLiteral("N");
            return false;
        }
        const bool docExpo = TieneMarcasDocExpo();
        const bool pacRom = TieneMarcasPacRom();
        if (docExpo || pacRom)
            return true;
        // Reached only when neither kind of mark was found. The result chooses the wording, not
        // the outcome, since both messages end in a refusal.
        const bool exentas = hayFilas(QStringLiteral(
            "SELECT * FROM MRK, PTR WHERE MRK.IDDT = ? AND PTR.LPTRNATOBJ IN ('PAC', 'ROM') "
            "AND MRK.MARCA = PTR.LPTRNAT AND PTR.CTPT = 'MRCMER' AND MRK.VALOR = 1 "
            "AND PTR.CPTRNAT IN ('EE', 'RC')"));
        aviso(exentas ? QStringLiteral("No es necesario acceder a la opción Certificación PAC / ORIGEN")
                      : QStringLiteral("No corresponde acceder a la opción Certificación PAC / ORIGEN"),
              Dialogs::Icon::Information);
        Constantes::gPacOri = QStringLiteral("S");
        return false;
    } catch (const std::exception &e) {
        aviso(ErrorTexto::descripcion(e), Dialogs::Icon::Critical);
        return false;
    }
}

void GrabarMMC()
{
    try {
        // One transaction: a failed rebuild keeps the marks of the last one.
        Transaction tx(db());
        db().Execute(QStringLiteral("DELETE FROM MMC WHERE IDDT = ?"), {Constantes::gIddtActual});
        Recordset marcas;
        db().GetRs(QStringLiteral("SELECT MRK.IDDT, MRK.NART, MRK.VALOR, PTR.LPTRNATOBJ "
                                  "FROM MRK, PTR WHERE MRK.IDDT = ? AND MRK.MARCA = PTR.LPTRNAT "
                                  "AND PTR.CTPT = 'MRCMER' ORDER BY MRK.NART"),
                   {Constantes::gIddtActual}, marcas);
        for (; !marcas.eof(); marcas.moveNext()) {
            // Index 3 is LPTRNATOBJ, by the column order of the SELECT above. PAC is stored as
            // MARCA "CCPAC" with DESARROLLO 1, ROM as "CCROM" with 2, and any other class also
            // gets 2. VALOR is copied as it is, so marks with a value other than 1 are stored too.
            const QString clase = marcas.value(3).toText();
            db().Execute(QStringLiteral("INSERT INTO MMC (IDDT, NART, MARCA, VALOR, DESARROLLO) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {marcas.value(0), marcas.value(1), QStringLiteral("CC") + clase,
                          marcas.value(2), clase == u"PAC" ? 1 : 2});
        }
        tx.commit();
    } catch (...) {
        // Adds this function's name as the source and lets the error continue, so the caller must
        // handle it.
        rethrowWithSource(QStringLiteral("MenuFnc.GrabarMMC"));
    }
}

} // namespace MenuFnc
