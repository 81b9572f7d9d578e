#pragma once

#include <QString>

class CDataBase;

// Our interface-file writer (the converter the main window hosts as SintarDll): it writes one
// officialized declaration of the local tables as a text file that other broker software reads,
// and leaves a return file beside it. Both go to the output folder (DirSalida):
//
//   <official number>.TXT   the declaration, Windows-1252, lines ended by CR LF:
//     [OFICIALIZACION]      DECLARACION, NROOFICIAL, FECHAOFICIAL (dd/mm/yyyy), CANAL, RAMO,
//                           OPCION: what the caller passed
//     [DDT]                 the header row
//     [ART] ...             one section per item, by item number; then one per sub-item
//     [SBT] [BUL] [LIQ]     (by item and sub-item), package line, settlement, settlement line
//     [LIT] [LQA]           (by concept) and item settlement line (by item and concept)
//     Inside a section one line per column, NAME=value, in the table's column order: the same
//     form the declaration file import reads. Numbers with "." as decimal separator and no
//     trailing zeros, dates
//     dd/mm/yyyy, nulls empty; a line break inside a value becomes a blank.
//   <official number>.RET   the return file: ESTADO=OK, ARCHIVO=<the .TXT's name>, and
//                           GENERADO=<dd/mm/yyyy hh:mm:ss>. "&Depuración retornos" deletes them.
//
// The declaration is found by its external identifier (DDT.IDDTEXT). Any failure is raised;
// a file left half-written is never seen under its name.
class Convert
{
public:
    // The database of the local tables. The program hands the database object itself rather
    // than a connection text with its password.
    void setConexion(CDataBase &db) { m_db = &db; }
    void setDirSalida(const QString &dir) { m_dirSalida = dir; }
    void setDeclaracion(const QString &iddtext) { m_declaracion = iddtext; }
    void setOpcion(qint16 opcion) { m_opcion = opcion; }
    void setNroOficial(const QString &numero) { m_nroOficial = numero; }
    void setFechaOficial(const QString &fecha) { m_fechaOficial = fecha; }
    void setCanal(const QString &canal) { m_canal = canal; }

    // Writes the files of the declaration with its branch; returns nothing, raises on failure.
    void Genera(QString &pRamo);

    // The interface file's path for an official number in a folder.
    static QString archivo(const QString &dir, const QString &nroOficial);

private:
    CDataBase *m_db = nullptr;
    QString m_dirSalida;
    QString m_declaracion;
    qint16 m_opcion = 0;
    QString m_nroOficial;
    QString m_fechaOficial;
    QString m_canal;
};
