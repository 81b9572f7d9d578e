// The general budget form: the inspection certificates tab.
#include "frmPresupGral.h"

#include "BPresGralDb.h"
#include "CDataBase.h"
#include "CajaError.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "Reloj.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// A two-digit year as the certificates count it: below 50 in this century.
int anioCertif(int dosDigitos)
{
    // So 24 gives 2024 and 97 gives 1997, while 50 gives 1950, which the lower limit in
    // rechazoCertif refuses.
    return dosDigitos < 50 ? 2000 + dosDigitos : 1900 + dosDigitos;
}

// The message that refuses the ten digits, or 0 when they pass (the check digit aside).
int rechazoCertif(const QString &numero)
{
    // Has to come first: the cuts by position and the toInt() calls below count on exactly ten
    // digits.
    if (numero.size() != 10 || !std::all_of(numero.begin(), numero.end(),
                                            [](QChar c) { return c.isDigit(); }))
        return 231;
    CDataBase &db = Inicio::baseDeDatos();
    if (db.NatPtr(QStringLiteral("CERTIF"), numero.left(1)) == 4)
        return 231;
    // The digits split as 1, 2, 6 and 1: 0970000017 is kind 0, year 97, serial 000001 and check
    // digit 7. The operation date is dd/mm/yyyy, so position 8 of 05/03/2024 gives 24. A year
    // after the operation year or a serial of 000000 is refused.
    const int anio = anioCertif(numero.mid(1, 2).toInt());
    const int anioOperacion = anioCertif(db.OperDate().mid(8, 2).toInt());
    if (anio < 1997 || anio > anioOperacion || numero.mid(3, 6).toInt() == 0)
        return 231;
    return BPresGralDb::VerifDigitoCertInsp(numero) ? 0 : 2041;
}

} // namespace

void frmPresupGral::conectaCertInsp()
{
    adcNroCertInsp->setUpperCase(true);
    // Thirteen with the dashes; the ten digits alone are taken too, so the length is checked
    // by the value check rather than by the field.
    adcNroCertInsp->setMaxLength(13);
    Entrel::setCausesValidation(cmdBorraCerInsp, false);
    connect(adcNroCertInsp, &Entrel::CheckValue, this, &frmPresupGral::adcNroCertInsp_CheckValue);
    connect(adcNroCertInsp, &Entrel::Validate, this, [this](bool &cancel) {
        if (!cancel)
            cmdInsCertInsp->setEnabled(true);
    });
    connect(cmdInsCertInsp, &QPushButton::clicked, this, &frmPresupGral::cmdInsCertInsp_Click);
    connect(cmdBorraCerInsp, &QPushButton::clicked, this, &frmPresupGral::cmdBorraCerInsp_Click);
}

// Expects the ten bare digits: 1240001234 becomes 1-24-000123-4.
QString frmPresupGral::AsignaFormatoCertif(const QString &pNumero)
{
    return pNumero.left(1) + u'-' + pNumero.mid(1, 2) + u'-' + pNumero.mid(3, 6) + u'-' +
           pNumero.mid(9, 1);
}

void frmPresupGral::adcNroCertInsp_CheckValue(bool &pRechaza)
{
    Reloj reloj;
    // The field counts as refused until the whole check has passed, so the early return needs no
    // clean-up.
    adcNroCertInsp->setIsTextOk(false);
    pRechaza = true;
    QString numero = adcNroCertInsp->text();
    numero.remove(u'-');
    if (const int mensaje = rechazoCertif(numero)) {
        reloj.pausa();
        Catalogo::MuestraError(mensaje);
        return;
    }
    adcNroCertInsp->setText(AsignaFormatoCertif(numero));
    cmdInsCertInsp->setEnabled(true);
    adcNroCertInsp->setIsTextOk(true);
    pRechaza = false;
}

void frmPresupGral::cmdInsCertInsp_Click()
{
    Reloj reloj;
    try {
        if (adcNroCertInsp->text().isEmpty()) {
            reloj.pausa();
            Catalogo::MuestraError(231);
            return;
        }
        bool cancela = false;
        adcNroCertInsp->NewValidate(cancela);
        if (cancela)
            return;
        // Read after the validation, because adcNroCertInsp_CheckValue rewrites the number with
        // its dashes. The duplicate check and the cut at position 5 both depend on that form.
        const QString texto = adcNroCertInsp->text();
        for (int i = 0; i < LstCertInsp->topLevelItemCount(); ++i) {
            if (LstCertInsp->topLevelItem(i)->text(0) == texto) {
                reloj.pausa();
                Catalogo::MuestraError(2001);
                return;
            }
        }
        // In 1-24-900001-5 the six characters from position 5 are 900001, which is refused; 900000
        // still passes. Rows typed in here can therefore carry the mark 0.
        if (texto.mid(5, 6).toInt() > 900000) {
            reloj.pausa();
            Dialogs::message(Catalogo::ObtieneMensaje(234), QString::fromUtf16(ApplicationTitle),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
            // The refused number was not added, so the state follows the rows already in the list.
            gOkCI = LstCertInsp->topLevelItemCount() > 0;
            return;
        }
        new QTreeWidgetItem(LstCertInsp, {texto, QStringLiteral("0")});
        gOkCI = true;
        adcNroCertInsp->setText(QString());
        cmdInsCertInsp->setEnabled(true);
        cmdBorraCerInsp->setEnabled(true);
        AplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void frmPresupGral::cmdBorraCerInsp_Click()
{
    try {
        QTreeWidgetItem *linea = LstCertInsp->currentItem();
        // An item can be current without being selected, so both are asked before a row is
        // deleted.
        if (!linea || !linea->isSelected()) {
            cmdBorraCerInsp->setEnabled(false);
        } else {
            // Deleting the item also takes it out of the tree, so the counts below no longer
            // include it.
            delete linea;
            if (LstCertInsp->topLevelItemCount() == 0)
                cmdBorraCerInsp->setEnabled(false);
            adcNroCertInsp->setIsTextOk(false);
        }
        const bool hayLineas = LstCertInsp->topLevelItemCount() > 0;
        // Runs even when no row was deleted. A list holding a marked certificate gives message 234
        // but still counts as complete; an empty list gives 232 and leaves gOkCI false, which
        // keeps Ok disabled through AplicaReglaOk.
        if (BPresGralDb::HayActaInspeccion(CertificadosInsp())) {
            Dialogs::message(Catalogo::ObtieneMensaje(234), QString::fromUtf16(ApplicationTitle),
                             Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok, this);
            gOkCI = hayLineas;
        } else if (hayLineas) {
            gOkCI = true;
        } else {
            Dialogs::message(Catalogo::ObtieneMensaje(232), QString::fromUtf16(ApplicationTitle),
                             Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok, this);
            gOkCI = false;
        }
        AplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

// Column 0 is the number with dashes and column 1 its mark, the pair that GrabaCertInsp stores and
// HayActaInspeccion examines.
QList<BPresGralDb::CertInsp> frmPresupGral::CertificadosInsp() const
{
    QList<BPresGralDb::CertInsp> lista;
    for (int i = 0; i < LstCertInsp->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = LstCertInsp->topLevelItem(i);
        lista.append({l->text(0), l->text(1)});
    }
    return lista;
}
