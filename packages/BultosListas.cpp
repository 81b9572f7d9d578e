// The title-prefix help list of the packages window and of the manifest title query.
#include "BultosListas.h"

#include "BultosDb.h"
#include "Entrel.h"
#include "StringTable.h"

namespace {

// Fills the list of the title-prefix field with rows made in memory: each section opens with a
// marker row, and the code behind a marker is the bare run of asterisks, without its caption.
const QString Asteriscos = QStringLiteral("*************************");

void separador(Entrel &campo, int blancos, int texto)
{
    campo.AddItem(Asteriscos + QString(blancos, u' ') + StringTable::text(texto), Asteriscos);
}

void agregaFilas(Entrel &campo, const QVector<QStringList> &filas)
{
    // QStringList::value gives an empty text for a missing position, so a short row cannot index
    // out of range.
    for (const QStringList &fila : filas)
        campo.AddItem(fila.value(0), fila.value(1));
}

} // namespace

namespace BultosDb {

void CargaListaPrefijo(Entrel &pCampo, EntrelListRequest &pLista)
{
    // The query stays empty because rows go in through AddItem, description first and code second,
    // matching descColumn 0 and codeColumn 1.
    pLista.sql.clear();
    pLista.params.clear();
    pLista.codeColumn = 1;
    pLista.descColumn = 0;
    const QString nombre = StringTable::text(711);
    const QString puerto = StringTable::text(710);
    pLista.columns = {EntrelColumn{nombre, 4000, 0, nombre}, EntrelColumn{puerto, 2000, 0, puerto}};
    if (AduanaOperaMaritimo()) {
        separador(pCampo, 9, 712);
        const QString filtro = pCampo.text();
        if (filtro.isEmpty())
            separador(pCampo, 3, 714);
        else
            agregaFilas(pCampo, Puertos(filtro));
    }
    if (AduanaOperaAereo()) {
        separador(pCampo, 10, 713);
        agregaFilas(pCampo, Aerolineas());
    }
}

} // namespace BultosDb
