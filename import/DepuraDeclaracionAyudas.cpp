// Helpers of the data checks: indicator clean-up, line deletion, gross-income numbers,
// jurisdictions and coefficients, and the session guard of an import.
#include "DepuraCabecera.h"

#include "CDataBase.h"
#include "Globals.h"
#include "LeeArchivo.h"
#include "LeeArchivoCaratula.h"
#include "LeeArchivoPasos.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "UtilFncText.h"

namespace LeeArchivo {

namespace {

QString fechaOperacion()
{
    return Inicio::gDataBase->OperDate();
}

} // namespace

GuardaSesion::GuardaSesion()
    : m_aduana(Constantes::gAduana), m_mainHost(Constantes::gMainHost),
      m_istaActual(Constantes::gIstaActual), m_impExp(Constantes::gImpExp),
      m_esEntrada(gEsEntrada)
{
}

// Without this, an import started with no session office would leave its own behind, and the next
// declaration, if of another office, would be refused with 9106.
GuardaSesion::~GuardaSesion()
{
    Constantes::gAduana = m_aduana;
    Constantes::gMainHost = m_mainHost;
    Constantes::gIstaActual = m_istaActual;
    Constantes::gImpExp = m_impExp;
    gEsEntrada = m_esEntrada;
}

bool DepuraCamposDDT(Recordset &rs)
{
    rs.setFilter(QString());
    if (!rs.eof())
        rs.moveFirst();
    Recordset gen;
    QString hoy = fechaOperacion();
    if (!Inicio::gDataBase->ValidaRef(QStringLiteral("GEN"), QStringLiteral("ISTA"),
                                      Constantes::gIstaActual, hoy, QStringLiteral("DGENEFF"),
                                      QStringLiteral("DGENFIN"), gen))
        return false;
    // A line is surplus when its field is neither a fixed one nor a column of the GEN row just
    // read.
    const auto sobra = [&] {
        const QString campo = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CAMPO")));
        return !EsCampoFijoDDT(campo) && gen.fieldIndex(campo) < 0;
    };
    rs.setFilter(QStringLiteral("TABLA = 'DDT'"));
    // Each deletion is accepted at once, which rebuilds the view: look again from the top.
    for (;;) {
        rs.moveFirst();
        while (!rs.eof() && !sobra())
            rs.moveNext();
        if (rs.eof())
            break;
        rs.deleteCurrent();
        rs.updateBatch();
    }
    rs.setFilter(QString());
    return true;
}

void BorraRegistros(Recordset &rs)
{
    rs.moveFirst();
    while (!rs.eof()) {
        rs.deleteCurrent();
        rs.updateBatch();
        // Back to the top after each deletion, because the accepted batch rebuilds the view and
        // stepping on could skip lines.
        rs.moveFirst();
    }
    rs.setFilter(QString());
}

QString ObtieneCddtprd(const QString &ista)
{
    Recordset gen;
    QString hoy = fechaOperacion();
    if (!Inicio::gDataBase->ValidaRef(QStringLiteral("GEN"), QStringLiteral("ISTA"), ista, hoy,
                                      QStringLiteral("DGENEFF"), QStringLiteral("DGENFIN"), gen))
        return QString();
    return gen.value(QStringLiteral("CDDTPRD")).toText();
}

void FormateaNroIIBB(QString &texto)
{
    if (texto.size() < 10 || texto.size() > 50)
        return;
    // Dashes go first so that input with or without them ends alike: 9011234563 and 901-123456-3
    // both give 901-123456-3. Surplus digits stay in the last group, where VerificaFormatoIIBB
    // refuses them.
    UtilFnc::QuitaCaracter(texto, u'-');
    texto = texto.left(3) + u'-' + texto.mid(3, 6) + u'-' + texto.mid(9);
}

int VerificaFormatoIIBB(const QString &texto)
{
    // Each group is digits alone: a point, a comma or a sign would read as a number, and then
    // count as a digit in the check-digit sum.
    const auto digitos = [&](qsizetype desde, qsizetype largo) {
        for (qsizetype i = desde; i < desde + largo; ++i)
            if (texto[i] < u'0' || texto[i] > u'9')
                return false;
        return true;
    };
    // The length is tested first, so the indexes that follow stay inside the text.
    if (texto.size() != 12 || !digitos(0, 3) || texto[3] != u'-' || !digitos(4, 6) ||
        texto[10] != u'-' || !digitos(11, 1))
        return 9090;
    return 0;
}

void ValidaNroIIBB(QString &numero, bool &error, int &nroError)
{
    error = false;
    nroError = 0;
    QString copia = numero;
    FormateaNroIIBB(copia);
    if (VerificaFormatoIIBB(copia) == 9090) {
        error = true;
        nroError = 9090;
        return;
    }
    static const int pesos[] = {1, 3, 9, 7, 1, 3};
    int suma = 0;
    // Only the six middle digits are weighed. For 901-123456-3 the sum is 1 + 6 + 27 + 28 + 5 + 18
    // = 85; 85 % 11 = 8 and 11 - 8 = 3, the last digit. Remainders 0 and 1 give 11 and 10, which
    // the final % 10 turns into 1 and 0, so the result is always one digit.
    for (int i = 0; i < 6; ++i)
        suma += copia[4 + i].digitValue() * pesos[i];
    const int digito = (11 - suma % 11) % 10;
    if (copia[11].digitValue() != digito) {
        error = true;
        nroError = 9092;
        return;
    }
    numero = copia;
}

void ValidaJurisdiccion(const QString &codigo, bool &error, int &nroError)
{
    error = false;
    Recordset jrd;
    QString hoy = fechaOperacion();
    // A code that exists but whose CJRDINDADH is not gSi fails just like an unknown one, with the
    // same 2020.
    if (!Inicio::gDataBase->ValidaRefCompuestos(QStringLiteral("JRD"), QStringLiteral("CJRD"),
                                                codigo, QStringLiteral("CJRDINDADH"),
                                                Constantes::gSi, hoy, QStringLiteral("DJRDEFF"),
                                                QStringLiteral("DJRDFIN"), jrd)) {
        error = true;
        nroError = 2020;
    }
}

void ValidaCoeficiente(const Decimal &coeficiente, bool &error, int &nroError)
{
    error = false;
    // Each coefficient is judged alone: 0.25 and 1 pass, 0 and 1.01 give 9091. The sum over
    // several jurisdictions is not looked at.
    if (coeficiente <= Decimal(0) || coeficiente > Decimal(1)) {
        error = true;
        nroError = 9091;
    }
}

bool VerifUnico(const QString &texto, const QStringList &lista)
{
    // The list is expected to hold the text itself, so one match is its own entry and a second is
    // the duplicate: 901 fails in 901, 902, 901.
    return lista.count(texto) < 2;
}

QString ValorEnTexto(const QString &valor)
{
    QString enUnaLinea = valor;
    // One space for each character, so a carriage return with its line feed becomes two; the cut
    // to TamValor comes after.
    for (QChar &c : enUnaLinea)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return Recorta(enUnaLinea, TamValor);
}

} // namespace LeeArchivo
