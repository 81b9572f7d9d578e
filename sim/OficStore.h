#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

class SimServer;

// What velna-sim keeps of the declarations sent to it: the data rows of every block it
// accepted, per declaration, table and item number (header cell 3), in the order they came.
// A block replaces what the store held under its declaration, table and item; a table that a
// message does not carry keeps its rows. In memory until open() names a file.
class OficStore : public QObject
{
    Q_OBJECT
public:
    // An official registration: the official number the simulator gave a declaration.
    struct Registro
    {
        QString numero, iddt, aduana, subregimen, estado, canal, ramo, morado,
            fecha /*dd/mm/yyyy*/, cuit;
        int items = 0;
    };

    struct Bloque
    {
        QString tabla;
        QString item;
        QList<QStringList> filas;
    };

    explicit OficStore(QObject *parent = nullptr);
    ~OficStore() override;

    // The store of a server (each server has one).
    static OficStore &of(SimServer &server);

    // Keeps the store in an SQLite file from now on (created when missing); raises when the
    // file cannot be opened.
    void open(const QString &path);

    // Keeps the blocks of one message, all or none.
    void guarda(const QString &declaracion, const QList<Bloque> &bloques);
    // Forgets every row of one item of the declaration.
    void borraItem(const QString &declaracion, const QString &item);

    bool tieneCabecera(const QString &declaracion) const;
    // Whether any row of the item is kept.
    bool tieneItem(const QString &declaracion, const QString &item) const;
    // The numbers of the items whose record is kept, in number order.
    QStringList items(const QString &declaracion) const;
    QList<QStringList> filas(const QString &declaracion, const QString &tabla,
                             const QString &item = QStringLiteral("0000")) const;
    // The tables of the declaration with rows kept, as "TABLA/item", sorted.
    QStringList bloques(const QString &declaracion) const;

    // Notes that a service's message about the declaration was accepted (kept until the
    // declaration's rows go).
    void anotaRecibido(const QString &declaracion, const QString &servicio);
    // The services whose messages about the declaration were accepted, sorted.
    QStringList recibidos(const QString &declaracion) const;

    // Keeps a registration (replacing one with the same number).
    void registra(const Registro &r);
    std::optional<Registro> registro(const QString &numero) const;
    // Every registration, by number.
    QList<Registro> registros() const;

    // The receipt of the request to print a registered declaration with its selectivity
    // channel: the one already given, else a new one, kept from now on.
    QString reciboImpresionConCanal(const QString &numero);
    // The receipt given to the declaration, or "" when none was asked for.
    QString reciboDado(const QString &numero) const;

private:
    void abre(const QString &path);
    // The first column of a query about one declaration, row by row.
    QStringList textos(const QString &sql, const QString &declaracion) const;

    QString m_connection;
};
