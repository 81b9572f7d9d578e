#pragma once

#include "EscriturasDeTablas.h"

#include <QHash>
#include <QString>

#include <optional>

class CDataBase;

// A value read from one table of a database, kept under a key while nothing may have changed
// that table in this process (see escriturasDeTabla). A read that fails (no value) is not kept:
// it is tried again the next time. One per reader and thread.
template <typename T>
class LecturaRecordada
{
public:
    explicit LecturaRecordada(QString tabla) : m_tabla(std::move(tabla)) {}

    template <typename Leer>
    std::optional<T> valor(const CDataBase &db, const QString &clave, Leer leer)
    {
        const quint64 escrituras = escriturasDeTabla(m_tabla);
        if (m_db != &db || m_escrituras != escrituras) {
            m_valores.clear();
            m_db = &db;
            m_escrituras = escrituras;
        }
        const auto it = m_valores.constFind(clave);
        if (it != m_valores.cend())
            return *it;
        const std::optional<T> leido = leer();
        // The read itself may have counted (a database opened on the way): keep it only under
        // the count it was read at.
        if (leido && escriturasDeTabla(m_tabla) == escrituras)
            m_valores.insert(clave, *leido);
        return leido;
    }

private:
    QString m_tabla;
    const CDataBase *m_db = nullptr;
    quint64 m_escrituras = 0;
    QHash<QString, T> m_valores;
};
