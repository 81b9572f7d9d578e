/*
 * Gives the cover-sheet tests their starting state: a database filled through the simulator's own
 * download, one fixed declaration, and helpers that read back what a loader printed. SetUp has to
 * finish before the rest is used, since the download needs services already routed to the running
 * simulator. A test then stores the declaration, alters single columns through ejecuta, opens the
 * row with ddt and hands a loader the callback that appends to m_campos. The queries en and
 * posiciones look only at that list, so a test that prints twice must clear it in between.
 */
#include "CaratulaFixture.h"

#include "Globals.h"
#include "Telecarga.h"
#include "UtilFncText.h"

#include <QDate>

#include <algorithm>

// GoogleTest finds this overload by argument type and uses it in failure messages. The brackets
// make an empty value and a single blank tell apart.
void PrintTo(const CampoImpreso &c, std::ostream *os)
{
    *os << c.posicion << " " << c.nombre.toStdString() << " [" << c.valor.toStdString() << "]";
}

namespace {

// The download's list, kept nowhere: the tests look at the tables it filled.
class PanelMudo : public Telecarga::Panel
{
public:
    void limpia() override { m_filas.clear(); }
    void agrega(const QString &texto, bool alPrincipio) override
    {
        // Four cells are made at once because poneSubItem writes by index and does not grow the
        // row.
        QStringList fila(4);
        fila[0] = texto;
        if (alPrincipio)
            m_filas.prepend(fila);
        else
            m_filas.append(fila);
    }
    int cantidad() const override { return int(m_filas.size()); }
    void selecciona(int) override {}
    // value() gives an empty text for a row or column that does not exist, so reading is more
    // lenient than poneSubItem, whose indexes must exist.
    QString subItem(int e, int s) const override { return m_filas.value(e).value(s); }
    void poneSubItem(int e, int s, const QString &t) override { m_filas[e][s] = t; }
    void refresca() override {}
    void muestra(const Geometria &) override {}
    void oculta() override {}
    QSize pantalla() const override { return QSize(19200, 14400); }

private:
    QList<QStringList> m_filas;
};

} // namespace

void CaratulaFixture::SetUp()
{
    DbTest::SetUp();
    // A skip or a fatal failure in the base only returns from the base's SetUp, so it has to be
    // looked at here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_sim = std::make_unique<SimFixture>();
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gMainHost = QStringLiteral("NODO2");
    ejecuta(QStringLiteral("DELETE FROM SRV WHERE MAINHOST = 'NODO2'"));
    m_sim->routeServices(db(), Constantes::gMainHost);
    PanelMudo panel;
    // ASSERT_TRUE leaves this function only; a derived SetUp must check HasFatalFailure itself.
    // The last box shown is added as the likely cause.
    ASSERT_TRUE(Telecarga::DescargaTablas(panel))
        << "velna-sim's download: "
        << (m_dialogs->messages().isEmpty() ? std::string("no message")
                                            : m_dialogs->messages().last().text.toStdString());
    // The downloaded server rows name velna-sim's default port; this test's runs elsewhere.
    ejecuta(QStringLiteral("DELETE FROM SRV WHERE MAINHOST = 'NODO2'"));
    m_sim->routeServices(db(), Constantes::gMainHost);
    db().setOperDate(QStringLiteral("15/03/2024"));
    Inicio::gDescAgente = QStringLiteral("Despachante Ejemplar, Juan");
    // Tests count boxes and take the first one, so those of the download must not remain.
    m_dialogs->clear();
}

void CaratulaFixture::TearDown()
{
    // The simulator goes before the base is torn down. When SetUp returned early the pointer is
    // still empty and reset does nothing.
    m_sim.reset();
    DbTest::TearDown();
}

void CaratulaFixture::ejecuta(const QString &sql, const QList<Value> &params)
{
    db().Execute(sql, params);
}

void CaratulaFixture::guardaDeclaracion()
{
    // All rows of the declaration are committed together at the end of the method.
    Transaction t(db());
    ejecuta(QStringLiteral(
                "INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTBUR, CDDTIMPEXP, CDDTETA, CDDTPRD, "
                "CDDTMDETRN, CDDTIVA, LDDTNOMIOE, NDDTIMMIOE, CDDTAGR, CDDTTRANSP, LDDTNOMFOD, "
                "ITIT, IDSO, NDDTIMMTRN, CDDTPAYTRN, CDDTPAIDST, DDDTARVTRN, CDDTMRQNUM, "
                "QDDTBULTOS, QDDTPDSBRT, CDDTDEP, DDDTVENEMB, QDDTREGSUS, NDDTNUMCVT, CDDTMOT, "
                "CDDTBURDST, CDDTINCOTE, MDDTFOB, CDDTDEVFOB, MDDTFLE, CDDTDEVFLE, MDDTASS, "
                "CDDTDEVASS, CDDTCIRVIS, ROTDDT, CDDTRAMO, DDDTOFICIA) VALUES (?, ?, 'IC04', "
                "'001', 'I', '', 'P1', '1', 'I', 'IMPORTADORA DEL SUR SA', '30701234568', "
                "'20314567898', '30712345094', 'EXPORT GMBH', 'ARBUE BL1', '24001MANI000002C', "
                "'DONA PAZ', '203', '203', ?, 'SM 1/40', 1250, 3456.5, '0101', ?, 90, "
                "'AUT-77', 'M01', '008', 'FOB', 15230.75, 'DOL', 800, 'DOL', 120.5, 'DOL', "
                "'V', '', '3', ?)"),
            {Iddt, Iddtext, Value(QDate(2024, 3, 10)), Value(QDate(2024, 4, 30)),
             Value(QDate(2024, 3, 18))});
    ejecuta(QStringLiteral("INSERT INTO TPR (IDDT, LTPRTRANSP, CTPRTLD, MTPRCOTIZ, NLDSMSRBRT, "
                           "CTPRDAPREG) VALUES (?, 'TRANSPORTES ANDINOS SRL', '24001TLD0000004K', "
                           "98.7654321, 1234.5, 'N')"),
            {Iddt});
    ejecuta(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB) VALUES (?, 1, 'CJ')"),
            {Iddt});
    ejecuta(QStringLiteral("INSERT INTO LGP (IDDT, CLGPGAR) VALUES (?, 'G24001000017')"), {Iddt});
    ejecuta(QStringLiteral("INSERT INTO LPP (IDDT, CLPPEXE, CLPPBOL, CLPPTIPCTA, "
                           "CLPPMDPAGO) VALUES (?, '2024', '000123', 'CC', 'EF')"),
            {Iddt});
    // The values 'no se imprime' are decoys: if one turns up in a printed field, a loader picked a
    // code it should have left out.
    ejecuta(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES "
                           "(?, '0000', 'DATO-COMPRADOR', 'D', 'no se imprime'), "
                           "(?, '0000', 'LICENCIA', 'D', 'LNA-4455')"),
            {Iddt, Iddt});
    // F-2 is stored before F-1 on purpose of order: a loader that sorts by reference and one that
    // keeps the stored order give different results.
    ejecuta(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC) VALUES "
                           "(?, '0000', 'FACT', 'F-2'), (?, '0000', 'FACT', 'F-1'), "
                           "(?, '0000', 'DGEN', 'DG-9'), (?, '0000', 'CINSP', 'CI-5'), "
                           "(?, '0000', 'BL', 'no se imprime')"),
            {Iddt, Iddt, Iddt, Iddt, Iddt});
    t.commit();
}

Recordset CaratulaFixture::ddt()
{
    Recordset rs;
    // The search goes by IDDTEXT, ending in X, while the child tables hang from IDDT, ending in @.
    db().GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDTEXT = ?"), {Iddtext}, rs);
    return rs;
}

Caratula::AjustaLinea CaratulaFixture::ajustaPorCaracteres()
{
    // A character is 100 twips wide, a point 50; a text with line breaks measures as its
    // widest line.
    auto ancho = [](const QString &t) {
        int mayor = 0;
        for (const QString &linea : t.split(QStringLiteral("\r\n"))) {
            int w = 0;
            for (QChar c : linea)
                w += c == u'.' ? 50 : 100;
            mayor = std::max(mayor, w);
        }
        return mayor;
    };
    return [ancho](const QString &texto, int limite) {
        const QString t = UtilFnc::TrimBlancos(texto);
        // The first prefix that is too wide gives up its last three characters for three points.
        // With a limit of 500, ABCDEFG overflows at six characters (600) and becomes ABC..., 450
        // wide; ABCDE measures exactly 500 and stays whole.
        for (qsizetype n = 1; n <= t.size(); ++n)
            if (ancho(t.left(n)) > limite)
                return t.left(n - 3) + QStringLiteral("...");
        return t;
    };
}

QList<CampoImpreso> CaratulaFixture::en(int posicion) const
{
    // An empty list means that nothing was appended at the position, which differs from a field
    // appended with an empty value.
    QList<CampoImpreso> r;
    for (const CampoImpreso &c : m_campos)
        if (c.posicion == posicion)
            r.append(c);
    return r;
}

QList<int> CaratulaFixture::posiciones() const
{
    QList<int> r;
    for (const CampoImpreso &c : m_campos)
        r.append(c.posicion);
    return r;
}
