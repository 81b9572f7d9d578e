/*
 * Runs one tariff calculation: the inputs go out as rows of a grid, and the same grid, after its
 * exchange, is read back as the reply. Row 0 carries the request's heading and later the reply's
 * status; the rows below it name their list in the first cell. Ejecuta empties the results before
 * the exchange, and LeeRespuesta fills them only once every row has been accepted, so a False
 * return leaves them empty. The result list objects are created once and then only emptied and
 * refilled.
 */
#include "Tarvel.h"

#include "MensajeSrv.h"
#include "QuelobWire.h"
#include "ZelError.h"

#include <map>

Tarvel::Tarvel() = default;

// Inputs are let go, not emptied: a list the owner still holds keeps its entries. Result lists
// stay the same objects and lose theirs.
void Tarvel::Limpia()
{
    m_server.clear();
    m_port.clear();
    m_instancia = QString::fromUtf16(InstanciaPropia);
    m_online = false;
    m_mode = 0;
    m_debug = false;
    m_debugPath.clear();
    m_mensajeError.clear();
    m_datosItem.reset();
    m_infoCplEntrada.reset();
    m_datosCaratula.reset();
    m_sufijosEntrada.reset();
    m_marcasEntrada.reset();
    m_claves.clear();
    clearResults();
}

void Tarvel::clearResults()
{
    // None of these can be null: the header's initialisers create them and no setter replaces
    // them.
    for (QuelobLista *list : {m_infoCpl.get(), m_sufijos.get(), m_variables.get(), m_marcas.get(),
                              m_reglas.get(), m_msgDeclarante.get(), m_documentos.get(),
                              m_textos.get(), m_modelos.get(), m_cupos.get(), m_sito.get()})
        list->Limpia();
    m_beneficios->Limpia();
    m_conceptos->Limpia();
}

bool Tarvel::Ejecuta(qint32 &hWnd)
{
    Q_UNUSED(hWnd);
    m_mensajeError.clear();
    const QString servicio = QString::fromUtf16(Servicio);

    MensajeSrv grid;
    grid.setHost(m_server);
    grid.setInstancia(m_instancia);
    grid.setServicio(servicio);
    try {
        // Row 0 has to be written before the lists, because each of them starts at the first free
        // row; online with mode 0 it reads ARA, S, 0.
        grid.PoneCelda(0, 0, QStringLiteral("ARA"));
        grid.PoneCelda(0, 1, m_online ? QStringLiteral("S") : QStringLiteral("N"));
        grid.PoneCelda(0, 2, QString::number(m_mode));
        QuelobWire::agregaLista(grid, QStringLiteral("CAR"), m_datosCaratula.get());
        QuelobWire::agregaLista(grid, QStringLiteral("ITM"), m_datosItem.get());
        QuelobWire::agregaLista(grid, QStringLiteral("ICE"), m_infoCplEntrada.get());
        QuelobWire::agregaLista(grid, QStringLiteral("SUE"), m_sufijosEntrada.get());
        QuelobWire::agregaLista(grid, QStringLiteral("MAE"), m_marcasEntrada.get());
        for (const QString &clave : std::as_const(m_claves)) {
            const int row = grid.Filas();
            grid.PoneCelda(row, 0, QStringLiteral("CLA"));
            grid.PoneCelda(row, 1, clave);
        }
        // Only now, with the inputs copied to the grid: an owner may have put a result list back
        // in as input, and clearing it earlier would send it empty.
        clearResults();
        grid.Ejecuta();
    } catch (const std::exception &failure) {
        // A failure while the grid was being filled comes here before the clearing above, so the
        // old results are dropped here too.
        clearResults();
        const auto *e = dynamic_cast<const ZelError *>(&failure);
        m_mensajeError = e ? e->description() : QString::fromLocal8Bit(failure.what());
        return false;
    }
    return LeeRespuesta(grid);
}

bool Tarvel::LeeRespuesta(const MensajeSrv &grid)
{
    m_mensajeError.clear();
    clearResults();
    const QString servicio = QString::fromUtf16(Servicio);
    const QuelobWire::Estado estado = QuelobWire::estado(grid, servicio);
    if (!estado.ok) {
        m_mensajeError = estado.mensaje;
        return false;
    }

    // Read into fresh lists, so that a reply that does not fit leaves no half of a result.
    const std::map<QString, QuelobListaRef> lists = {
        {QStringLiteral("IC"), QuelobLista::nueva()},  {QStringLiteral("SU"), QuelobLista::nueva()},
        {QStringLiteral("VAR"), QuelobLista::nueva()}, {QStringLiteral("MAR"), QuelobLista::nueva()},
        {QStringLiteral("REG"), QuelobLista::nueva()}, {QStringLiteral("MSG"), QuelobLista::nueva()},
        {QStringLiteral("DOC"), QuelobLista::nueva()}, {QStringLiteral("TXT"), QuelobLista::nueva()},
        {QStringLiteral("MOD"), QuelobLista::nueva()}, {QStringLiteral("CUP"), QuelobLista::nueva()},
        {QStringLiteral("SIT"), QuelobLista::nueva()},
    };
    auto conceptos = QuelobConceptos::nueva();
    auto beneficios = QuelobConceptos::nueva();
    QString motivo;
    const QString invalid = QStringLiteral("Respuesta inválida del servicio de arancel: %1");
    for (int r = 1; r < grid.Filas(); ++r) {
        const QStringList &row = grid.grid().at(r);
        const QString lista = row.value(0);
        bool fits = true;
        if (lista == u"CON") {
            fits = QuelobWire::leeConcepto(row, *conceptos, motivo);
        } else if (lista == u"BEN") {
            fits = QuelobWire::leeConcepto(row, *beneficios, motivo);
        } else if (lista == u"VAL") {
            // The calculation settled a complementary value that only the host can judge.
            bool valido = true;
            QString valor = row.value(2);
            const QString codigo = row.value(1);
            // The handler gets valor by reference, so a correction it makes is what enters IC or
            // the error text. With no handler the value is accepted as it came.
            if (m_validaValorCpl)
                m_validaValorCpl(valido, codigo, valor);
            if (!valido) {
                m_mensajeError =
                    QStringLiteral("El valor \"%1\" del dato complementario %2 no es válido.")
                        .arg(valor, codigo);
                return false;
            }
            lists.at(QStringLiteral("IC"))->Agrega(codigo, valor, row.value(3));
        } else if (const auto it = lists.find(lista); it != lists.end()) {
            fits = QuelobWire::leeItem(row, *it->second, motivo);
        } else {
            fits = false;
            motivo = QStringLiteral("lista desconocida \"%1\"").arg(lista);
        }
        if (!fits) {
            m_mensajeError = invalid.arg(motivo);
            return false;
        }
    }

    // Appends the entries to the list the owner may already hold; putting the fresh list in its
    // place would leave such a reference on the old one. The target was emptied at the top, so
    // nothing doubles.
    auto take = [&](const QuelobListaRef &held, const QString &lista) {
        held->AgregaLista(*lists.at(lista));
    };
    take(m_infoCpl, QStringLiteral("IC"));
    take(m_sufijos, QStringLiteral("SU"));
    take(m_variables, QStringLiteral("VAR"));
    take(m_marcas, QStringLiteral("MAR"));
    take(m_reglas, QStringLiteral("REG"));
    take(m_msgDeclarante, QStringLiteral("MSG"));
    take(m_documentos, QStringLiteral("DOC"));
    take(m_textos, QStringLiteral("TXT"));
    take(m_modelos, QStringLiteral("MOD"));
    take(m_cupos, QStringLiteral("CUP"));
    take(m_sito, QStringLiteral("SIT"));
    for (const QuelobConceptoRef &c : *conceptos)
        m_conceptos->AgregaItem(c);
    for (const QuelobConceptoRef &c : *beneficios)
        m_beneficios->AgregaItem(c);
    return true;
}
