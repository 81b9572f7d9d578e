#include "Version.h"

#include "CDataBase.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Inicio.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ZelInfo.h"
#include "frmVersion.h"

#include <QGuiApplication>
#include <QLabel>

namespace Version {
namespace {

const QString NewestFirst = QStringLiteral("SELECT * FROM VER ORDER BY NVERINT DESC");

CDataBase &db()
{
    return *Inicio::gDataBase;
}

// The hourglass for the life of the object, whichever way the caller leaves.
class Hourglass
{
public:
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { restore(); }
    void restore()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

} // namespace

QString ObtieneVersion()
{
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
    if (db().GetRs(NewestFirst, {}, rs, CDataBase::Updatable) &&
        rs.value(QStringLiteral("dverpcnx")).isNull()) {
        rs.setValue(QStringLiteral("dverpcnx"), Value(db().OperDate()).toDateTime());
        rs.update();
        rs.updateBatch();
    }
    rs.close();
}

void MuestraVersion(frmVersion *form, QWidget *owner)
{
    Hourglass hourglass;
    QString texto;
    try {
        texto = StringTable::text(110) + u' ' + VersionSistema();
        Recordset rs;
        if (db().GetRs(NewestFirst, rs)) {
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
        hourglass.restore();
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical);
        return;
    }
    hourglass.restore();
    if (!form)
        return;
    form->setWindowTitle(StringTable::text(875));
    if (auto *label = form->findChild<QLabel *>(QStringLiteral("lblVersion")))
        label->setText(texto);
    form->mostrar(owner);
}

} // namespace Version
