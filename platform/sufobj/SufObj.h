#pragma once

#include <QList>
#include <QString>

#include <memory>

class CDataBase;

// The value-suffix checker: checks and normalises the suffix text of one tariff position
// against that position's suffixes in table SUFVAL, which it fills from the central service
// "sg_sufval" when the position has no rows yet.
//
// A suffix text is one answer per suffix group (the codes that share their first two
// characters), each followed by "-": a coded group answers one of its four-character codes, or
// the group followed by "00" for none; a text group ("A...") the group and the text in
// parentheses; a numeric group ("Z...") the group and a number of at most six characters in
// parentheses: "QB01-QC00-AD(ROJO)-ZE(120)-".
//
// Every failure is raised as a ZelError with a number and a description. Use: set ClaveHost,
// Conexion, Fecha and Posicion, call Inicia, set Sufijos, read Resultado and Sufijo0000, call
// Libera.
class SufObj
{
public:
    SufObj();
    ~SufObj();
    SufObj(const SufObj &) = delete;
    SufObj &operator=(const SufObj &) = delete;

    // The main host whose SRV rows name the server of "sg_sufval".
    void setClaveHost(const QString &clave);
    // The connection text of the local database. The program's own connection is shared; any
    // other database is opened on Inicia.
    void setConexion(const QString &conexion);
    // The date of the suffixes, yyyymmdd.
    void setFecha(const QString &fecha);
    // The tariff position, the key of its rows in SUFVAL.
    void setPosicion(const QString &posicion);

    // Loads the position's suffixes; pInfo receives the number of suffix groups.
    void Inicia(QString &pInfo);

    // Checks a suffix text; on success Resultado and Sufijo0000 hold its normalised form.
    void setSufijos(const QString &sufijos);
    QString Resultado() const { return m_resultado; }
    QString Sufijo0000() const { return m_sufijo0000; }

    // Drops the loaded suffixes and any connection of its own.
    void Libera();

    // The suffix groups of the position, in order (after Inicia).
    QStringList grupos() const;

private:
    struct Grupo
    {
        QString prefijo;
        QStringList codigos;
    };

    CDataBase &db();
    void cargaDelServicio();
    QString normaliza(const QString &sufijos) const;

    QString m_claveHost;
    QString m_conexion;
    QString m_fecha;
    QString m_posicion;
    bool m_posicionDada = false;
    bool m_iniciado = false;
    QList<Grupo> m_grupos;
    QString m_resultado;
    QString m_sufijo0000;
    std::unique_ptr<CDataBase> m_propia;
};
