// The export crossing query's display: the kept values into the labels and lists of the tabs.
#include "frmCruceExpo.h"
#include "ui_frmCruceExpo.h"

#include "CDataBase.h"
#include "CruceExpo.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <QDate>
#include <QLabel>
#include <QTreeWidget>

namespace {

// 11 digits as 2-8-1, joined by "-".
QString comoCuit(const QString &cuit)
{
    // 20123456789 becomes 20-12345678-9. Pieces past the end of the text are empty, so an empty
    // text shows as "--".
    return cuit.mid(0, 2) + u'-' + cuit.mid(2, 8) + u'-' + cuit.mid(10, 1);
}

// A dd/mm/yyyy date of a reply; an invalid one when the text is not a date.
QDate fechaCruce(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Llena only appends, so the lists have to be empty before this runs. The result of
// MuestraDatosGenerales is not used: the other tabs are filled even when it stops early.
bool frmCruceExpo::MuestraDatos()
{
    MuestraDatosGenerales();
    Llena(GDocumentos, aDocumentos, [this](const QStringList &f) {
        return QStringList{DescDocumento(f.value(0)), DescTabon(f.value(1))};
    });
    MuestraBultos();
    Llena(GItems, aItems, [](const QStringList &f) { return f; });
    Llena(GContenedores, aContenedores, [this](const QStringList &f) {
        return QStringList{f.value(0), DescTabon(f.value(1)), f.value(2), f.value(3), f.value(4)};
    });
    Llena(GMotivos, aMotivos, [](const QStringList &f) { return f; });
    Llena(GManifiestos, aManifiestos, [](const QStringList &f) { return f; });
    MuestraBajas();
    Llena(GHisItem, aHisItem, [](const QStringList &f) { return f; });
    Llena(GHiscont, aHisCont, [](const QStringList &f) { return f; });
    return true;
}

// Fills the general data from top to bottom, and each early return leaves the labels after it as
// they were. The order of the blocks therefore decides what a partial display shows; the state and
// the names come before the first return.
bool frmCruceExpo::MuestraDatosGenerales()
{
    LAcddteta->setText(DescEstado(Cabecera(0)));
    ui->LAnddtimmoie->setText(comoCuit(Cabecera(2)));
    ui->LADescImpExp->setText(Cabecera(3));
    ui->LAcddtagr->setText(comoCuit(Inicio::gCuit));
    ui->LADescDespachante->setText(Inicio::gDescAgente);

    qint16 estado = 0;
    QString descripcion;
    // LeePtrNat goes from a code to its ordinal and description, LeePtrAptr below from an ordinal
    // to its code. The rules are written with ordinals, so the codes themselves do not appear
    // here.
    if (!CruceExpo::LeePtrNat(QStringLiteral("ETADDT"), Cabecera(0), estado, descripcion))
        return false;
    QString p1;
    QString p3;
    if (!CruceExpo::LeePtrAptr(QStringLiteral("PROCDDT"), ProcedimientoP1, p1, descripcion) ||
        !CruceExpo::LeePtrAptr(QStringLiteral("PROCDDT"), ProcedimientoP3, p3, descripcion))
        return false;
    const QString procedimiento = Cabecera(5);
    // With p1 the date is in cell 6 and the second label is blanked. With p3 cell 7 is the
    // argument of query 36, whose answer is the date. An empty cell 7 or 8 leaves its label
    // untouched, as does any other procedure for both labels.
    if (procedimiento == p1) {
        ui->LAddtoficia->setText(Cabecera(6));
        ui->LAdddtpost->clear();
    } else if (procedimiento == p3) {
        if (!Cabecera(7).trimmed().isEmpty())
            ui->LAddtoficia->setText(ConsultaFechaOficializacion(Cabecera(7)));
        if (!Cabecera(8).trimmed().isEmpty())
            ui->LAdddtpost->setText(Cabecera(8));
    }
    QString e2;
    if (!CruceExpo::LeePtrAptr(QStringLiteral("ETADDT"), EstadoOrdinal2, e2, descripcion))
        return false;
    // This combination ends the display here: the two labels above are set, while everything from
    // the channel down stays as it was.
    if (procedimiento == p3 && Cabecera(0) == e2)
        return false;

    ui->LARamo->setVisible(estado != EstadoOrdinal2);
    ui->LACanal->setVisible(estado != EstadoOrdinal2);
    ui->LACanal->setText(DescCanal(Cabecera(16)));
    ui->LARamo->setText(Cabecera(17) + u'/' + Cabecera(18));

    // Conforming packages: a "N" on either side wins.
    const QString a = Cabecera(10);
    const QString b = Cabecera(11);
    // "S" beside "S" or an empty cell gives SI, whichever side it is on; "S" beside "N" gives NO.
    // With both cells empty neither test holds and the label keeps its text.
    if ((a == u"S" && (b.isEmpty() || b == u"S")) || (a.isEmpty() && b == u"S"))
        ui->LabulConf->setText(QStringLiteral("SI"));
    if (a == u"N" || b == u"N")
        ui->LabulConf->setText(QStringLiteral("NO"));

    // The indexes follow the reply, not the screen. Cells 8, 10 and 11, already used above, are
    // shown here in their own labels as well.
    ui->LAdddtpresen->setText(Cabecera(8));
    ui->LAcddtcumpli->setText(DescTabon(Cabecera(11)));
    ui->Ladddtprecum->setText(Cabecera(9));
    ui->Lacddtciecum->setText(DescTabon(Cabecera(19)));
    ui->LAdddtcumpli->setText(Cabecera(12));
    ui->Lacddtprecum->setText(DescTabon(Cabecera(10)));
    ui->Lacddtciepcu->setText(DescTabon(Cabecera(20)));
    ui->Ladddtcantra->setText(Cabecera(22));
    ui->Lacddtrutrem->setText(Cabecera(23));
    ui->Lacddtdevfob->setText(Cabecera(26));
    qint16 pago = 0;
    QString estadoPago;
    CruceExpo::LeePtrNat(QStringLiteral("PAGORE"), Cabecera(27), pago, estadoPago);
    ui->Lacddtpagore->setText(estadoPago);
    ui->LAdddtcruser->setText(Cabecera(29));
    ui->Lacddteco->setText(DescTabon(Cabecera(21)));
    ui->LAcddtbloqop->setText(DescTabon(Cabecera(14)));
    ui->Ladddtbloqop->setText(Cabecera(15));
    ui->LAddeocre->setText(m_reintegroFecha);

    // The delay in days, counted from the refund date.
    if (!m_reintegroFecha.isEmpty()) {
        const QDate reintegro = fechaCruce(m_reintegroFecha);
        // An empty cell 15 is read as a 1990 date, so for a later refund the first case below
        // fails and the next ones decide. Block on the 15th and refund on the 10th of one month
        // give 5. Without a later block, cell 13 on the 1st and refund on the 10th give 9. With
        // cell 13 empty too, the days run from the refund to today. A text that is not a date
        // leaves the label alone.
        const QDate bloqueo = fechaCruce(Cabecera(15).isEmpty() ? QStringLiteral("01/01/1990")
                                                              : Cabecera(15));
        const QDate otra = fechaCruce(Cabecera(13));
        qint64 dias = 0;
        bool hay = reintegro.isValid() && bloqueo.isValid();
        if (hay && bloqueo > reintegro)
            dias = reintegro.daysTo(bloqueo);
        else if (hay && !Cabecera(13).isEmpty())
            hay = otra.isValid(), dias = otra.daysTo(reintegro);
        else if (hay)
            dias = reintegro.daysTo(QDate::currentDate());
        if (hay)
            ui->LaLapso->setText(QString::number(dias));
    }

    ui->LaMontosRein->setText(m_reintegroMonto);
    return true;
}

void frmCruceExpo::MuestraBultos()
{
    // value() yields an empty text for a missing entry, so a shorter list blanks the label.
    ui->Laqbulcancum->setText(m_bultos.value(0));
    ui->Laqbulpescum->setText(m_bultos.value(1));
    ui->Laqbulcanpcu->setText(m_bultos.value(2));
    ui->Laqbulpespcu->setText(m_bultos.value(3));
}

// Cells 1, 3, 5 and 7 are codes and go through DescTabon; the rest are shown as they came. Cell 14
// is not shown, as it only serves the history queries.
void frmCruceExpo::MuestraBajas()
{
    ui->Ladjcuprecum->setText(m_bajas.value(0));
    ui->Ladjcudate->setText(m_bajas.value(2));
    ui->Lanjcucancum->setText(m_bajas.value(4));
    ui->Lanjcupescum->setText(m_bajas.value(6));
    ui->Lanjcucanpcu->setText(m_bajas.value(8));
    ui->Lanjcupespcu->setText(m_bajas.value(10));
    ui->Ladjcucantra->setText(m_bajas.value(12));
    ui->Lacjcucumpli->setText(DescTabon(m_bajas.value(1)));
    ui->Lacjcuciecum->setText(DescTabon(m_bajas.value(3)));
    ui->Lacjcuprecum->setText(DescTabon(m_bajas.value(5)));
    ui->Lacjcuciepcu->setText(DescTabon(m_bajas.value(7)));
    ui->Ladjcucumpli->setText(m_bajas.value(9));
    ui->Laljcuresol->setText(m_bajas.value(11));
    ui->Lacjcurutrem->setText(m_bajas.value(13));
}

// Each new item is appended to pLista, which owns it through its parent. pColumnas turns the kept
// cells into the texts of the columns, one for one or through descriptions.
void frmCruceExpo::Llena(QTreeWidget *pLista, const Filas &pFilas,
                         const std::function<QStringList(const QStringList &)> &pColumnas)
{
    for (const QStringList &fila : pFilas)
        new QTreeWidgetItem(pLista, pColumnas(fila));
}

QString frmCruceExpo::DescEstado(const QString &pCodigo) const
{
    qint16 ordinal = 0;
    QString descripcion;
    CruceExpo::LeePtrNat(QStringLiteral("ETADDT"), pCodigo, ordinal, descripcion);
    return descripcion;
}

QString frmCruceExpo::DescTabon(const QString &pCodigo) const
{
    qint16 ordinal = 0;
    QString descripcion;
    CruceExpo::LeePtrNat(QStringLiteral("TABON"), pCodigo, ordinal, descripcion);
    return descripcion;
}

QString frmCruceExpo::DescDocumento(const QString &pCodigo) const
{
    CDataBase &db = Inicio::baseDeDatos();
    QString hoy;
    const QString fecha = db.DBDate(hoy);
    Recordset rs;
    // The row must be valid on the database's date: the first day counts, the last does not. The
    // date expression is put into the text twice through %1, while the code travels as a bound
    // parameter.
    if (!db.GetRs(QStringLiteral("SELECT ldocdesc FROM DOC WHERE cdoc = ? AND ddocini <= %1 AND "
                                 "ddocfin > %1")
                      .arg(fecha),
                  {Value(pCodigo)}, rs))
        return QString();
    return UtilFnc::LeeCampoTexto(rs.value(0));
}
