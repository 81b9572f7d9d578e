// The inspection certificates of the general budget: check digit, series and their DVD rows.
#include "BPresGralDb.h"
#include "BPrgnCertInsp.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace BPresGralDb {

namespace {

// The result has ten characters for a number in the d-dd-dddddd-d form, which is the layout
// MarcaCertInsp counts its positions in.
QString soloDigitos(const QString &numero)
{
    QString out = numero;
    out.remove(u'-');
    return out;
}

bool diezDigitos(const QString &numero)
{
    if (numero.size() != 10)
        return false;
    // The range is compared by hand because the check-digit sum subtracts '0' from each character,
    // which is right for the ASCII digits alone.
    for (QChar c : numero)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// Without dashes the serial sits at positions 3 to 8: "1-23-900001-4" becomes "1239000014", whose
// serial 900001 gives "1". Serial 900000 itself gives "0", and so does text that is no number,
// since toInt then answers 0.
QString MarcaCertInsp(const QString &pNumero)
{
    const QString n = soloDigitos(pNumero);
    return n.mid(3, 6).toInt() > 900000 ? QStringLiteral("1") : QStringLiteral("0");
}

// The number must come without dashes here, unlike in MarcaCertInsp: a dashed one has twelve
// characters and is refused.
bool VerifDigitoCertInsp(const QString &pNumero)
{
    if (!diezDigitos(pNumero))
        return false;
    static constexpr int Pesos[9] = {9, 3, 1, 7, 9, 3, 1, 7, 9};
    int suma = 0;
    for (int i = 0; i < 9; ++i)
        suma += Pesos[i] * (pNumero.at(i).unicode() - u'0');
    // For 123456789 the weighted sum is 253, so the check digit is 10 - 3 = 7. The outer remainder
    // turns the 10 of a sum ending in 0 into the digit 0.
    return pNumero.at(9).unicode() - u'0' == (10 - suma % 10) % 10;
}

bool HayActaInspeccion(const QList<CertInsp> &pLista)
{
    for (const CertInsp &c : pLista)
        if (c.marca == QLatin1String("1"))
            return true;
    return false;
}

void GrabaCertInsp(const QString &pIddt, const QList<CertInsp> &pLista)
{
    const QString cod4 = Catalogo::ObtieneCodDoc4();
    const QString cod5 = Catalogo::ObtieneCodDoc5();
    const QString cod6 = Catalogo::ObtieneCodDoc6();
    CDataBase &db = Inicio::baseDeDatos();
    Transaction tx(db);
    // The option 5 code is deleted along with the other two, so a closing row from an earlier list
    // does not outlive a new list without marked lines.
    db.Execute(QStringLiteral("DELETE FROM DVD WHERE IDVD = ? AND NART = '0000' "
                              "AND (CDVDDOC = ? OR CDVDDOC = ? OR CDVDDOC = ?)"),
               {pIddt, cod4, cod5, cod6});
    bool hayActa = false;
    for (const CertInsp &c : pLista) {
        const bool acta = c.marca.trimmed().toInt() == 1;
        hayActa = hayActa || acta;
        db.Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC) "
                                  "VALUES (?, '0000', ?, ?, ?)"),
                   {pIddt, acta ? cod6 : cod4, Constantes::gSi, c.numero});
    }
    // Written once after the loop, however many lines are marked, with an empty reference and gNo
    // where the certificate rows carry gSi.
    if (hayActa)
        db.Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC) "
                                  "VALUES (?, '0000', ?, ?, '')"),
                   {pIddt, cod5, Constantes::gNo});
    tx.commit();
}

} // namespace BPresGralDb

namespace BPrgn {

// The mark is rebuilt from the document code, not from the serial. The option 5 row is left out
// because it holds no certificate number, and the lines come back ordered by number, not as they
// were entered.
QList<BPresGralDb::CertInsp> CargaCertInsp(const QString &pIddt)
{
    const QString cod4 = Catalogo::ObtieneCodDoc4();
    const QString cod6 = Catalogo::ObtieneCodDoc6();
    Recordset rs;
    Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT CDVDDOC, LDVDREFDOC FROM DVD WHERE IDVD = ? AND NART = '0000' "
                       "AND (CDVDDOC = ? OR CDVDDOC = ?) ORDER BY LDVDREFDOC"),
        {pIddt, cod4, cod6}, rs);
    QList<BPresGralDb::CertInsp> lista;
    for (; !rs.eof(); rs.moveNext()) {
        const QString doc = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDVDDOC")));
        lista.append({UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LDVDREFDOC"))),
                      doc.compare(cod4, Qt::CaseInsensitive) == 0 ? QStringLiteral("0")
                                                                  : QStringLiteral("1")});
    }
    return lista;
}

} // namespace BPrgn
