#pragma once

#include <QSize>
#include <QString>

// The download of the reference tables after sign-in, and of the tariff and suffix news when
// the setting "Novedades" is "ON". The central system lists the tables with their versions;
// the ones this workstation lacks, or holds in another version, are loaded, each in one
// transaction together with its new version date in table INI.
namespace Telecarga {

// The download list as the download sees it: the main window's panel, or a test's.
// Entries are numbered from 0; sub-item 1 is the state, 2 the table code, 3 the version date.
class Panel
{
public:
    enum SubItem { Estado = 1, Codigo = 2, Fecha = 3 };

    // Where the panel and its list go, in twips.
    struct Geometria
    {
        int panelLeft = 0, panelTop = 0, panelWidth = 0, panelHeight = 0;
        int listLeft = 0, listTop = 0, listWidth = 0, listHeight = 0;
        int anchoTabla = 0, anchoEstado = 0; // widths of the columns "Tabla" and "Estado"
    };

    virtual ~Panel() = default;
    virtual void limpia() = 0;
    // Adds an entry with its text, as the first entry or at the end.
    virtual void agrega(const QString &texto, bool alPrincipio) = 0;
    virtual int cantidad() const = 0;
    virtual void selecciona(int entrada) = 0;
    virtual QString subItem(int entrada, int subItem) const = 0;
    virtual void poneSubItem(int entrada, int subItem, const QString &texto) = 0;
    // Repaints the list at once: the download does not return to the event loop.
    virtual void refresca() = 0;
    virtual void muestra(const Geometria &geometria) = 0;
    virtual void oculta() = 0;
    // The size of the screen, in twips.
    virtual QSize pantalla() const = 0;
};

// States of an entry: empty while waiting, then these in turn. An entry whose table failed
// keeps the state it had reached.
inline constexpr auto EstadoTelecargando = u"Telecargando";
inline constexpr auto EstadoActualizando = u"Actualizando";
inline constexpr auto EstadoOk = u"OK";

// The work folder read from the setting "EXE" by the last download; empty until then.
extern QString gPathTemp;

// The whole download: True when the list was obtained and every listed table was loaded;
// the news never change the result. Shows its progress in the panel and hides it at the end.
bool DescargaTablas(Panel &panel);

// The news of tariff positions and then of value suffixes, appended to NOVPOS and NOVSUF with
// their last sequence numbers in SECPOS and SECSUF; the suffixes are not asked for when the
// positions failed. Uses the last four entries of the panel. Always True: a failure is shown
// and leaves the kind as it was.
bool DescargaNovedades(Panel &panel);

// Deletes the saved query file gPathTemp + name + ".TMP" when it exists.
void BorraTemporal(const QString &nombre);

// Where the panel goes for a list of n entries on a screen of the given size (twips).
Panel::Geometria MuestraPanel(int entradas, const QSize &pantalla);

} // namespace Telecarga
