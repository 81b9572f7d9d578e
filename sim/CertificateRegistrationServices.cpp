// sd_regctc: the registration of a type-and-classification certificate; sd_ctrfddt: the
// transfer of an officialized declaration to the centralizer with its certificate lines.
#include "SimServices.h"

#include <QRegularExpression>
#include <QSet>

namespace SimServices {

namespace {

const QString Certificados = QStringLiteral("certificados.txt");
const QString CertificadosInsumos = QStringLiteral("certificados_insumos.txt");
const QString Consulta = QStringLiteral("certificados_consulta.txt");
const QString ConsultaInsumos = QStringLiteral("certificados_consulta_insumos.txt");

// Identifiers of the certificates registered while the simulator runs: above every shipped one.
constexpr qint64 PrimerRegistrado = 100001;

bool esPosicion(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$"));
    return re.match(t).hasMatch();
}

// A number of the request ("." decimal point) greater than zero, or within 0 and 99.99 for a
// percentage.
bool esCantidad(const QString &t)
{
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v > 0;
}

bool esPorcentaje(const QString &t)
{
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v >= 0 && v <= 99.99;
}

bool unidadVigente(SimData &data, const QString &unidad)
{
    for (const SimTable::Row &u :
         data.table(QStringLiteral("telecarga/UMM.txt")).where(QStringLiteral("CUMMUNTMSR"), unidad))
        if (SimText::validAt(u[QStringLiteral("DUMMEFF")], u[QStringLiteral("DUMMFIN")],
                             data.operationDate()))
            return true;
    return false;
}

bool claseValida(SimData &data, const QString &clase)
{
    for (const SimTable::Row &p :
         data.table(QStringLiteral("telecarga/PTR.txt")).where(QStringLiteral("CTPT"),
                                                               QStringLiteral("CLACER")))
        if (p[QStringLiteral("CPTRNAT")] == clase)
            return true;
    return false;
}

// The declarations already transferred, with the lines they went with.
class Transferencias : public QObject
{
public:
    using QObject::QObject;
    QHash<QString, QList<QStringList>> lineas;
    qint64 registrados = 0;
};

Transferencias &estado(SimServer &server)
{
    auto *t = server.findChild<Transferencias *>(QStringLiteral("centralizador"),
                                                 Qt::FindDirectChildrenOnly);
    if (!t) {
        t = new Transferencias(&server);
        t->setObjectName(QStringLiteral("centralizador"));
    }
    return *t;
}

} // namespace

void registerCertificateRegistration(SimServer &server)
{
    SimData &data = server.data();
    Transferencias &centralizador = estado(server);

    // Row 0: the declarant's CUIT, the importer/exporter's CUIT, the product's position
    // (NNNN.NN.NN), the class (PTR CLACER), its unit, quantity (2 places), start document and
    // ruling (both optional); rows 1 to n: each input's position, unit, quantity, waste and
    // residue percentage. "OK" with the new identifier in (0,1): the certificate answers
    // sd_valctc, sd_verctc (its lines by order 1..n) and sd_conctc (version 1, state VIGE) from
    // then on. "!OK" with the reason for anything that does not fit.
    server.setHandler(QStringLiteral("sd_regctc"), [&data, &centralizador](
                                                       const QString &,
                                                       const SimServer::Grid &request) {
        const QString declarante = cell(request, 0, 0).trimmed();
        const QString impexp = cell(request, 0, 1).trimmed();
        const QString posicion = cell(request, 0, 2).trimmed();
        const QString clase = cell(request, 0, 3).trimmed();
        const QString unidad = cell(request, 0, 4).trimmed();
        const QString cantidad = cell(request, 0, 5).trimmed();
        if (!SimText::isCuit(declarante))
            return notOk(QStringLiteral("El CUIT del declarante %1 no es valido").arg(declarante));
        if (!SimText::isCuit(impexp))
            return notOk(QStringLiteral("El CUIT %1 no es valido").arg(impexp));
        if (!esPosicion(posicion))
            return notOk(QStringLiteral("La posicion %1 no es valida").arg(posicion));
        if (!claseValida(data, clase))
            return notOk(QStringLiteral("La clase de certificado %1 no existe").arg(clase));
        if (!unidadVigente(data, unidad))
            return notOk(QStringLiteral("La unidad %1 no existe o no esta vigente").arg(unidad));
        if (!esCantidad(cantidad))
            return notOk(QStringLiteral("La cantidad del producto debe ser mayor que cero"));
        if (request.size() < 2)
            return notOk(QStringLiteral("El certificado no tiene insumos"));
        for (int r = 1; r < request.size(); ++r) {
            const QString linea = QString::number(r);
            if (!esPosicion(cell(request, r, 0).trimmed()))
                return notOk(QStringLiteral("Insumo %1: la posicion no es valida").arg(linea));
            if (!unidadVigente(data, cell(request, r, 1).trimmed()))
                return notOk(QStringLiteral("Insumo %1: la unidad no existe").arg(linea));
            if (!esCantidad(cell(request, r, 2).trimmed()))
                return notOk(QStringLiteral("Insumo %1: la cantidad debe ser mayor que cero")
                                 .arg(linea));
            if (!esPorcentaje(cell(request, r, 3).trimmed()) ||
                !esPorcentaje(cell(request, r, 4).trimmed()))
                return notOk(QStringLiteral("Insumo %1: porcentaje fuera de rango").arg(linea));
        }
        const QString ctc =
            QStringLiteral("CTC%1").arg(PrimerRegistrado + centralizador.registrados++, 11, 10,
                                        QLatin1Char('0'));
        const QString hoy = data.operationDate().toString(QStringLiteral("dd/MM/yyyy"));
        const QString version = QStringLiteral("1");
        data.appendRow(Certificados, {ctc, impexp, posicion, unidad, version, cantidad});
        data.appendRow(Consulta, {ctc, version, hoy, QStringLiteral("VIGE"), impexp, declarante,
                                  QString(), QString(), QString(), cell(request, 0, 6).trimmed(),
                                  cell(request, 0, 7).trimmed(), hoy, posicion, unidad, cantidad,
                                  hoy});
        for (int r = 1; r < request.size(); ++r) {
            const QString orden = QString::number(r);
            QStringList linea;
            for (int c = 0; c < 5; ++c)
                linea << cell(request, r, c).trimmed();
            data.appendRow(CertificadosInsumos, QStringList{ctc, orden} + linea);
            data.appendRow(ConsultaInsumos, QStringList{ctc, version, orden} + linea);
        }
        return SimServer::Grid{{QStringLiteral("OK"), ctc}};
    });

    // Row 0: the declaration's external identifier and the declarant's CUIT; rows 1 to n: item
    // (four digits), certificate, version, input line and residue percentage. "OK" once the
    // declaration is kept as transferred; "!OK" with the reason for a declaration that is not
    // the declarant's, an item without lines, a line that is not one of the certificate's, and
    // a declaration already transferred.
    server.setHandler(QStringLiteral("sd_ctrfddt"), [&data, &centralizador](
                                                        const QString &,
                                                        const SimServer::Grid &request) {
        const QString iddt = cell(request, 0, 0).trimmed();
        const QList<SimTable::Row> decl =
            data.table(QStringLiteral("transferencias.txt")).where(QStringLiteral("identificador"), iddt);
        if (decl.isEmpty())
            return notOk(QStringLiteral("La destinación %1 no se encuentra registrada").arg(iddt));
        if (decl.first()[QStringLiteral("cuit_declarante")] != cell(request, 0, 1).trimmed())
            return notOk(QStringLiteral("La destinación %1 no fue registrada por el declarante")
                             .arg(iddt));
        if (centralizador.lineas.contains(iddt))
            return notOk(
                QStringLiteral("La destinación %1 ya fue transferida al centralizador").arg(iddt));
        QSet<int> conLineas;
        QList<QStringList> lineas;
        for (int r = 1; r < request.size(); ++r) {
            const QString ctc = cell(request, r, 1).trimmed();
            const QString orden = cell(request, r, 3).trimmed();
            bool existe = false;
            for (const SimTable::Row &i : data.table(CertificadosInsumos).where(QStringLiteral("ctc"), ctc))
                existe = existe || i[QStringLiteral("orden")] == orden;
            if (!existe)
                return notOk(QStringLiteral("La línea %1 del certificado %2 no existe").arg(orden, ctc));
            conLineas.insert(cell(request, r, 0).trimmed().toInt());
            QStringList fila;
            for (int c = 0; c < 5; ++c)
                fila << cell(request, r, c).trimmed();
            lineas.append(fila);
        }
        for (const SimTable::Row &item : data.table(QStringLiteral("transferencias_items.txt"))
                                             .where(QStringLiteral("identificador"), iddt))
            if (!conLineas.contains(item[QStringLiteral("item")].toInt()))
                return notOk(QStringLiteral("El ítem %1 no tiene certificados").arg(item[QStringLiteral("item")]));
        centralizador.lineas.insert(iddt, lineas);
        return ok();
    });
}

// The lines a declaration was transferred with, empty when it was not.
QList<QStringList> lineasTransferidas(SimServer &server, const QString &iddt)
{
    return estado(server).lineas.value(iddt);
}

} // namespace SimServices
