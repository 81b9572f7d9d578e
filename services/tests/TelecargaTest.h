#pragma once

#include "DbTest.h"
#include "SimFixture.h"
#include "Telecarga.h"

#include <QStringList>

#include <memory>

// A download panel that keeps, for every entry, each state it passed through.
class PanelDePrueba : public Telecarga::Panel
{
public:
    struct Entrada
    {
        QString texto;
        QString sub[4];
        QStringList estados; // every state set, in order
    };

    void limpia() override { m_entradas.clear(); }
    void agrega(const QString &texto, bool alPrincipio) override;
    int cantidad() const override { return int(m_entradas.size()); }
    void selecciona(int entrada) override { seleccionada = entrada; }
    QString subItem(int entrada, int subItem) const override;
    void poneSubItem(int entrada, int subItem, const QString &texto) override;
    void refresca() override { ++refrescos; }
    void muestra(const Geometria &g) override;
    void oculta() override { visible = false; }
    QSize pantalla() const override { return QSize(19200, 14400); }

    const Entrada &entrada(int i) const { return *m_entradas.at(i); }
    QStringList codigos() const;
    // The state an entry ended with, by table code.
    QString estado(const QString &codigo) const;

    bool visible = false;
    int muestras = 0;
    int refrescos = 0;
    int seleccionada = -1;
    Geometria geometria;

private:
    QList<std::shared_ptr<Entrada>> m_entradas;
};

// A fresh database signed in at office 001 (main host NODO2), whose services go to a velna-sim
// of the test's own answering from a copy of the simulator's data, which a test may edit.
class TelecargaTest : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The copy of the simulator's data.
    QString dataPath(const QString &name) const;
    void writeData(const QString &name, const QString &text) const;
    // Replaces the table list of sd_ini: rows "TABLE | dd/mm/yyyy | kind".
    void writeCatalog(const QStringList &rows) const;
    void signInAt(const QString &aduana, const QString &mainHost);

    int count(const QString &table, const QString &where = QString(),
              const QList<Value> &params = {});
    // INI's version of a table as dd/mm/yyyy, "" for Null, "-" without a row.
    QString version(const QString &table);
    QString aduini(const QString &table);

    bool download() { return Telecarga::DescargaTablas(m_panel); }

    QString m_data;
    std::unique_ptr<SimFixture> m_sim;
    PanelDePrueba m_panel;
};
