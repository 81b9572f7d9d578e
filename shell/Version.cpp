/*
 * Reports the program's version, keeps its history in the table VER and asks for an optional
 * future date. RegistraVersion adds a row when the version changes, GrabaFechaPrimerConexion dates
 * the newest row, and MuestraVersion reads that row for its window. Registering has to come before
 * dating, or the date would land on the row of the previous version. These three use
 * Inicio::gDataBase, which must already be open.
 */
#include "Version.h"

#include "CDataBase.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Inicio.h"
#include "StringTable.h"
#include "Registry.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelInfo.h"
#include "frmVersion.h"
#include "Reloj.h"

#include <QDate>
#include <QGuiApplication>
#include <QLabel>

namespace Version {
namespace {

// The newest row is the one with the highest NVERINT, whatever its version number or date.
const QString NewestFirst = QStringLiteral("SELECT * FROM VER ORDER BY NVERINT DESC");

CDataBase &db()
{
    return *Inicio::gDataBase;
}

} // namespace

QString ObtieneVersion()
{
    // Keeps the first two parts and fills a missing one with "0": "3.2.1" gives "3.2" and "3"
    // gives "3.0".
    const QStringList parts = QStringLiteral(ZEL_VERSION).split(u'.');
    return parts.value(0, QStringLiteral("0")) + u'.' + parts.value(1, QStringLiteral("0"));
}

QString VersionSistema()
{
    return QStringLiteral("4.0");
}

bool RegistraVersion()
{
    const Decimal version = UtilFnc::ConvierteDecimalPunto(Constantes::gVersion);
    Recordset rs;
    // Compares with the newest row alone, so going back to an older version adds a row again. If
    // that row has nverint 7 and another version, the new one gets 8; if the version is the same,
    // nothing is written.
    if (db().GetRs(NewestFirst, rs)) {
        if (UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("nvernro"))) != version)
            db().ExecuteSQL(QStringLiteral("INSERT INTO VER (nverint, nvernro) VALUES (?, ?)"),
                            {rs.value(QStringLiteral("nverint")).toInt() + 1, version});
    } else {
        db().ExecuteSQL(QStringLiteral("INSERT INTO VER (nverint, nvernro) VALUES (1, ?)"),
                        {version});
    }
    rs.close();
    return true;
}

void GrabaFechaPrimerConexion()
{
    Recordset rs;
    // The order matters: the field is read only once a row is known to exist. A date already there
    // is kept.
    if (db().GetRs(NewestFirst, {}, rs, CDataBase::Updatable) &&
        rs.value(QStringLiteral("dverpcnx")).isNull()) {
        rs.setValue(QStringLiteral("dverpcnx"), Value(db().OperDate()).toDateTime());
        rs.update();
        rs.updateBatch();
    }
    rs.close();
}

void PideFechaFutura()
{
    // Cleared first, so that every early return below leaves no future date.
    Constantes::gFechaFutura.clear();
    try {
        if (Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("FechaFutura")) != u"S")
            return;
        if (Inicio::gCuit != u"20864013572" && Inicio::gCuit != u"27059316480")
            return;
        // The one-field dialog keeps the caption it has for the value suffixes; its field takes
        // a date, with its calendar.
        Dialogs::InputBox caja{QStringLiteral("Ingrese Fecha Futura:"), StringTable::text(554),
                               QString()};
        caja.typeMask = 5;
        caja.typeOfList = 3;
        // A cancelled dialog gives no value and is treated like an empty answer, without an error.
        const std::optional<QString> typed = Dialogs::input(caja);
        const QString text = typed.value_or(QString()).trimmed();
        if (text.isEmpty())
            return;
        // The field has checked the date; an answer from elsewhere is checked here the same way.
        QDate fecha = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        // Eight digits without slashes are accepted too; either form is stored with slashes.
        if (!fecha.isValid())
            fecha = QDate::fromString(text, QStringLiteral("ddMMyyyy"));
        if (!fecha.isValid())
            throw ZelError(13, QStringLiteral("Fecha inválida: %1").arg(text),
                           QStringLiteral("Version.PideFechaFutura"));
        Constantes::gFechaFutura = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    } catch (const std::exception &e) {
        // The error is shown and goes no further, so the caller carries on without a future date.
        Constantes::gFechaFutura.clear();
        Dialogs::message(QStringLiteral("Error [%1]: %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         Inicio::tituloError(), Dialogs::Icon::Critical);
    }
}

void MuestraVersion(frmVersion *form, QWidget *owner)
{
    Reloj hourglass;
    QString texto;
    try {
        texto = StringTable::text(110) + u' ' + VersionSistema();
        Recordset rs;
        if (db().GetRs(NewestFirst, rs)) {
            // The date line appears only if the newest row is of the running version and already
            // has its date.
            const Value primera = rs.value(QStringLiteral("dverpcnx"));
            if (!primera.isNull() &&
                UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("nvernro"))) ==
                    UtilFnc::ConvierteDecimalPunto(Constantes::gVersion))
                texto += QStringLiteral("\r\n") + StringTable::text(111) + u' ' +
                         primera.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
        }
        texto += QStringLiteral("\r\n") + StringTable::text(866) + ZelInfo::GetZelId();
        rs.close();
    } catch (const std::exception &e) {
        hourglass.pausa();
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical);
        // After a failure the window is not opened.
        return;
    }
    hourglass.pausa();
    if (!form)
        return;
    form->setWindowTitle(StringTable::text(875));
    // Found by its object name: if the form renames the label, the window still opens but without
    // this text.
    if (auto *label = form->findChild<QLabel *>(QStringLiteral("lblVersion")))
        label->setText(texto);
    form->mostrar(owner);
}

} // namespace Version
