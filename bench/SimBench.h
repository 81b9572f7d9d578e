#pragma once

// What the benchmarks that download from velna-sim share.

#include "CDataBase.h"
#include "PrintedDialogs.h"
#include "Globals.h"
#include "Registry.h"
#include "Telecarga.h"
#include "ZelInfo.h"

#include <cstdio>

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// A download panel that keeps its rows and shows nothing.
class NoPanel : public Telecarga::Panel
{
public:
    void limpia() override { m_rows.clear(); }
    void agrega(const QString &, bool alPrincipio) override
    {
        if (alPrincipio)
            m_rows.prepend(QStringList(4));
        else
            m_rows.append(QStringList(4));
    }
    int cantidad() const override { return int(m_rows.size()); }
    void selecciona(int) override {}
    QString subItem(int e, int s) const override { return m_rows.at(e).at(s); }
    void poneSubItem(int e, int s, const QString &t) override { m_rows[e][s] = t; }
    void refresca() override {}
    void muestra(const Geometria &) override {}
    void oculta() override {}
    QSize pantalla() const override { return QSize(19200, 14400); }

private:
    QList<QStringList> m_rows;
};

// Signs the program in at office 001 under a main host whose servers are velna-sim's port,
// so that the download reaches it.
inline void conectaSim(CDataBase &db, quint16 port)
{
    db.Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                              "VALUES ('NODOB', 'default', ?, '', 'PRUEBA')"),
               {QStringLiteral("127.0.0.1:%1").arg(port)});
    db.Execute(QStringLiteral("UPDATE SRV SET srvhost = ?"),
               {QStringLiteral("127.0.0.1:%1").arg(port)});
    Inicio::gDataBase = &db;
    Constantes::gMainHost = QStringLiteral("NODOB");
    Constantes::gAduana = QStringLiteral("001");
}

// The program's name and its work folder in the run's throw-away folder (whose settings file
// ZEL_CONFIG named before the application object was made).
inline void carpetaDeCorrida(const QTemporaryDir &dir)
{
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());
}

// The embedded database opened at the date and signed in on velna-sim's port.
inline bool abreBaseEnSim(CDataBase &db, quint16 port, const QString &fecha)
{
    if (port == 0 || !db.OpenDB(QString()))
        return false;
    db.setOperDate(fecha);
    conectaSim(db, port);
    return true;
}

// The installation the stored and sent declarations name.
class InstalacionFija : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// The reference rows of a run come down from velna-sim, as after a sign-in; the download
// replaces SRV with velna-sim's own rows, which name its nodes.
inline bool descargaReferencias()
{
    Constantes::gMainHost = QStringLiteral("NODO1");
    NoPanel panel;
    if (Telecarga::DescargaTablas(panel))
        return true;
    std::fprintf(stderr, "the download failed\n");
    return false;
}

// The yes/no, valid/invalid and import codes of the reference rows the benchmarks write.
inline void codigosDeEstado()
{
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("X");
    Constantes::gImpExp = QStringLiteral("I");
}

// The declaration a run over downloaded rows works on, subregime IC04, with the state codes
// of those rows.
inline void declaracionDescargada(const QString &iddt)
{
    Constantes::gIddtActual = iddt;
    Constantes::gIstaActual = QStringLiteral("IC04");
    codigosDeEstado();
    Constantes::gInvalido = QStringLiteral("I");
}
