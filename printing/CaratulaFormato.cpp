/*
 * Prepares text for the printed sheets by fitting a line to a width and by masking numbers and
 * dates. The masks are independent of each other, and text that does not match their form comes
 * back untouched.
 */
#include "CaratulaFormato.h"

#include "FuentesImpresion.h"
#include "UtilFncText.h"
#include "UtilFncWindows.h"

#include <QDate>
#include <QRegularExpression>

namespace Caratula {

AjustaLinea ajustaEnDialogo()
{
    return [](const QString &texto, int ancho) {
        QWidget *superficie = FuentesImpresion::SuperficieMedida();
        const QString recortado = UtilFnc::TrimBlancos(texto);
        // Only the part after the last line break is measured and cut; corte + 2 keeps the break
        // itself with the earlier lines.
        const qsizetype corte = recortado.lastIndexOf(QStringLiteral("\r\n"));
        if (corte < 0)
            return UtilFnc::AjustaTexto(superficie, recortado, ancho, 1);
        return recortado.left(corte + 2) +
               UtilFnc::AjustaTexto(superficie, recortado.mid(corte + 2), ancho, 1);
    };
}

QString mascaraCuit(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QString();
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    if (!digitos.match(t).hasMatch())
        return texto;
    // For example, "1234567" becomes "00001234567" and prints as "00-00123456-7"; twelve digits
    // "123456789012" print as "123-45678901-2".
    const QString d = t.rightJustified(11, u'0');
    // Digits beyond eleven stay in the first group, as the mask's leading placeholder takes them.
    return d.left(d.size() - 9) + u'-' + d.mid(d.size() - 9, 8) + u'-' + d.right(1);
}

QString mascaraFechaEspaciada(const QString &texto)
{
    if (texto.isEmpty())
        return QString();
    const QDate d = QDate::fromString(texto.left(10), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("dd / MM / yyyy")) : texto;
}

} // namespace Caratula
