// The frame of sheet 1: the object's members, storing the sheet and the small look-ups.
#include "CImpCaratula.h"

#include "CDataBase.h"
#include "ImpDb.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace {

// Keeps what the loaders of sheet 1 share: the database pointer, the print run, the collected
// fields and the settlement list. BaseDeDatos has to come before any work, since every access goes
// through Base(), and Corrida before ClearImp or GuardarDatos, which hand m_corrida or its
// installation to ImpDb. DameSelectRef stands apart from the fields and resolves six codes in one
// query.
const QString Modulo = QStringLiteral("CImpCaratula.");

// Sheet 1 of the sheet-1 family.
constexpr int Hoja = 1;
constexpr int Tipo = 0;

} // namespace

CImpCaratula::CImpCaratula() = default;
CImpCaratula::~CImpCaratula() = default;

void CImpCaratula::BaseDeDatos(CDataBase &db)
{
    // Only the address is kept, so the database must outlive this object or be replaced by another
    // call.
    m_db = &db;
}

void CImpCaratula::Corrida(const ImpCorrida &corrida)
{
    m_corrida = corrida;
}

QStringList &CImpCaratula::GetColLiq()
{
    return m_colLiq;
}

CDataBase &CImpCaratula::Base() const
{
    if (!m_db)
        throw ZelError(91, QStringLiteral("Object variable or With block variable not set"),
                       QStringLiteral("CImpCaratula"));
    return *m_db;
}

void CImpCaratula::ClearImp()
{
    trapped(Modulo + QStringLiteral("ClearImp"),
            [&] { ImpDb::VaciarInstalacion(Base(), m_corrida.instalacion); });
}

bool CImpCaratula::GuardarDatos()
{
    return trapped(Modulo + QStringLiteral("GuardarDatos"), [&] {
        ImpDb::GuardarHoja(Base(), m_corrida, Hoja, Tipo, m_campos);
        return true;
    });
}

void CImpCaratula::DameSelectRef(QString &pPais1, QString &pPais2, QString &pAduana,
                                 QString &pDivisa1, QString &pDivisa2, QString &pDivisa3)
{
    trapped(Modulo + QStringLiteral("DameSelectRef"), [&] {
        CDataBase &db = Base();
        QString fecha = db.OperDate();
        const QString d = db.DBDate(fecha);
        const auto parte = [&](const QString &columna, char letra, const QString &tabla,
                               const QString &clave, const QString &desde, const QString &hasta) {
            // The validity range is half open: a row ending on the operation date itself no longer
            // counts, while one starting that day does. The date is written into the text twice
            // through %7; the code stays a bound parameter.
            return QStringLiteral("SELECT %1 AS VALOR, '%2' AS LETRA FROM %3 WHERE %4 = ? "
                                  "AND %5 <= %7 AND %6 > %7")
                .arg(columna, QChar::fromLatin1(letra), tabla, clave, desde, hasta, d);
        };
        const QString pais =
            parte(QStringLiteral("LPAYABR"), 'A', QStringLiteral("PAY"), QStringLiteral("CPAY"),
                  QStringLiteral("DPAYEFF"), QStringLiteral("DPAYFIN"));
        // The letter names the destination and also keeps UNION from merging equal rows: the same
        // country in both parameters still yields one row for 'A' and one for 'B'. The order must
        // match the bound codes below.
        const QStringList partes{
            pais,
            QString(pais).replace(QStringLiteral("'A'"), QStringLiteral("'B'")),
            parte(QStringLiteral("LBUR"), 'C', QStringLiteral("BUR"), QStringLiteral("CBUR"),
                  QStringLiteral("DBUREFF"), QStringLiteral("DBURFIN")),
            parte(QStringLiteral("CDEVR"), 'D', QStringLiteral("DEV"), QStringLiteral("CDEV"),
                  QStringLiteral("DDEVEFF"), QStringLiteral("DDEVFIN")),
            parte(QStringLiteral("CDEVR"), 'E', QStringLiteral("DEV"), QStringLiteral("CDEV"),
                  QStringLiteral("DDEVEFF"), QStringLiteral("DDEVFIN")),
            parte(QStringLiteral("CDEVR"), 'F', QStringLiteral("DEV"), QStringLiteral("CDEV"),
                  QStringLiteral("DDEVEFF"), QStringLiteral("DDEVFIN")),
        };
        Recordset rs;
        db.GetRs(partes.join(QStringLiteral(" UNION ")),
                 {pPais1, pPais2, pAduana, pDivisa1, pDivisa2, pDivisa3}, rs);
        QString *const destino[] = {&pPais1, &pPais2, &pAduana, &pDivisa1, &pDivisa2, &pDivisa3};
        // The parameters carry the codes in and the texts out, so they may be cleared only after
        // the query has used them.
        for (QString *texto : destino)
            texto->clear();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString letra = UtilFnc::LeeCampoTexto(rs.field(QStringLiteral("LETRA")));
            // The letter becomes an index into destino: 'C' gives 2, pAduana. An empty letter
            // gives -1 and is skipped.
            const int i = letra.isEmpty() ? -1 : letra.at(0).unicode() - u'A';
            if (i >= 0 && i < 6)
                *destino[i] = UtilFnc::LeeCampoTexto(rs.field(QStringLiteral("VALOR")));
        }
    });
}
