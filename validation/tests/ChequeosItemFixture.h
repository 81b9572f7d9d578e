#pragma once

#include "BatchFncTotal.h"
#include "CAraCall.h"
#include "Recordset.h"
#include "Tarvel.h"
#include "TextoLegible.h"
#include "ValidacionFixture.h"

#include <QStringList>

#include <memory>
#include <ostream>
#include <utility>

using Columnas = QList<std::pair<const char *, Value>>;

inline Value dec(const char *pTexto)
{
    return *Decimal::parseDot(QString::fromLatin1(pTexto));
}

// A window that keeps what the run showed, for the checks of one item.
class VentanaChequeos : public BatchFnc::VentanaValidacion
{
public:
    CAraCall &NuevoAraCall() override
    {
        ara = std::make_unique<CAraCall>();
        return *ara;
    }
    CAraCall *AraCall() override { return ara.get(); }
    Tarvel &ControlArancel() override { return control; }
    qint32 Handle() const override { return 0; }
    QString IdRed() const override { return QStringLiteral("USR0001"); }
    bool Cancelado() const override { return false; }
    void Progreso(const QString &pCartel, int pInc) override
    {
        pasos << QStringLiteral("%1+%2").arg(pCartel).arg(pInc);
    }
    int BarraMaximo() const override { return 100; }
    void BarraAlMinimo() override {}
    void MuestraProgreso(bool) override {}
    void TituloDeclaracion(const QString &pTitulo) override { pasos << pTitulo; }
    void MuestraErrores() override {}
    // The item checks never reach the documents stage.
    bool MuestraDocumentos() override { return false; }
    void Cierra() override {}

    std::unique_ptr<CAraCall> ara;
    Tarvel control;
    QStringList pasos;
};

// Item 0001 of the open import declaration (FOB 1000, freight 50, insurance 10), invalid,
// of type "N" and clean: every check of the run passes it under the field-rule row of IC04
// and "N" (also rows for "G" and "D"). The messages are those velna-sim ships.
class ChequeosItemFixture : public ValidacionFixture
{
protected:
    void SetUp() override;

    // The item again, clean, with the named columns changed.
    void item(const Columnas &pCambios = {});
    // The field-rule rows again, with the named letters changed.
    void letras(const QList<std::pair<const char *, const char *>> &pCambios = {});
    // A sub-item row of item 0001.
    void subitem(const char *pIsbt, const Columnas &pColumnas);

    // The item's checks on a fresh calculation object of the declaration's amounts (the
    // insurance given); the log's rows ("ID|OPERAC|ERRNRO|ERRDESC"), which are then removed.
    QStringList verifica(const char *pSeguroDdt = "10", const char *pFleteDdt = "50");
    QStringList log();
    // The item row as the checks left it, for the named columns ("a|b|...").
    QString columnas(const QStringList &pNombres);

    VentanaChequeos ventana;
    bool fallo = false;
    // The item row set of the last verifica(), with the changes the checks made.
    Recordset items;
};
