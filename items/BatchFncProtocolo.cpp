/*
 * Routes a refusal either to a message box or into the caller's error text, and reads the
 * declaration's direction through a database object whose presence is tested on each access.
 */
#include "BatchFncProtocolo.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "ZelError.h"

namespace BatchFncProtocolo {

bool esInteractivo(const QString &pErrText)
{
    return pErrText.trimmed().isEmpty();
}

bool rechaza(int pNumero, QString &pErrText)
{
    if (esInteractivo(pErrText))
        Catalogo::MuestraError(pNumero);
    else
        pErrText = QString::number(pNumero);
    // The constant False lets a check end in "return rechaza(...)".
    return false;
}

CDataBase &base()
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("BatchFnc"));
    return *Inicio::gDataBase;
}

bool esImportacion()
{
    QString codigo;
    base().PtrNat(QStringLiteral("IMPEXP"), 0, codigo);
    return codigo == Constantes::gImpExp;
}

} // namespace BatchFncProtocolo
