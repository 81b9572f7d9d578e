#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Entrel;
class MensajeSrv;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace Ui {
class frmCruceExpo;
}

// "Cruce de Exportación": what the central system knows about the crossing of one export
// declaration of the signed-in office, through the query codes of service consra, shown on
// eight tabs. Nothing is stored locally. Each run starts from empty values and disabled tabs,
// so that nothing of an earlier declaration is ever shown beside a later one.
class frmCruceExpo : public QDialog
{
    Q_OBJECT

public:
    explicit frmCruceExpo(QWidget *parent = nullptr);
    ~frmCruceExpo() override;

    // The tab indexes the detail queries enable.
    enum Pestana { TabDeclaracion, TabReintegros, TabBultos, TabDocumentos, TabItems,
                   TabManifiestos, TabContenedores, TabBajas };

    void EcDeclaracion_ButtonClick();
    void EcDeclaracion_CheckValue(bool &pReject);
    void SCMostrarDatos_Click();
    void SCReiniciar_Click();
    void SCSalir_Click();

    QFrame *SFDeclaracion;
    Entrel *EcDeclaracion;
    QPushButton *SCMostrarDatos, *SCReiniciar, *SCSalir;
    QTabWidget *STDeclaracion;
    QLabel *LAcddteta;
    QTreeWidget *GMotivos, *GDocumentos, *GItems, *GManifiestos, *GContenedores, *GHisItem,
        *GHiscont;

public Q_SLOTS:
    void reject() override;

private:
    using Filas = QList<QStringList>;

    // The PTR ordinals the run and the display steer by.
    static constexpr qint16 EstadoOrdinal2 = 2;
    static constexpr qint16 ProcedimientoP1 = 1;
    static constexpr qint16 ProcedimientoP3 = 3;

    // The run and the reset.
    bool ConsultaCruce();
    void Reinicia();
    void LimpiaArreglos();
    void LimpiaValores();

    // The detail queries, each True when the run may go on.
    bool ConsultaDeclaracion();
    bool ConsultaFechaReintegro();
    bool ConsultaMontoReintegro();
    bool ConsultaDocumentos();
    bool ConsultaBultos();
    bool ConsultaItems();
    bool ConsultaContenedores();
    bool ConsultaManifiestos();
    bool ConsultaMotivos();
    bool ConsultaBajas();
    bool ConsultaHisItem();
    bool ConsultaHisCont();
    QString ConsultaFechaOficializacion(const QString &pDeclaracion);
    QString ObtieneIdDeclaracion() const;

    // One request of consra: code and argument; True when the reply is in the grid.
    bool Pide(const QString &pCodigo, const QString &pArgumento, std::unique_ptr<MensajeSrv> &pMsg);
    // The common form of a list query: its rows into pFilas (pCeldas cells each), the tab
    // enabled when the reply has data, "!OK" alone accepted as nothing found.
    bool ConsultaLista(const QString &pCodigo, const QString &pArgumento, Filas &pFilas,
                       int pCeldas, int pTab);
    bool CargaDeclaracion(const MensajeSrv &pMsg);
    void CargaBultos(const MensajeSrv &pMsg);
    void CargaManifestados(const MensajeSrv &pMsg);
    // A failure of a handler, and of a query of the central system.
    void MuestraError(const std::exception &pError);
    void FallaConsulta(const std::exception &pError);

    // The display.
    bool MuestraDatos();
    bool MuestraDatosGenerales();
    void MuestraBultos();
    void MuestraBajas();
    static void Llena(QTreeWidget *pLista, const Filas &pFilas,
                      const std::function<QStringList(const QStringList &)> &pColumnas);
    QString DescCanal(const QString &pCodigo);
    QString DescEstado(const QString &pCodigo) const;
    QString DescTabon(const QString &pCodigo) const;
    QString DescDocumento(const QString &pCodigo) const;
    QString Cabecera(int pColumna) const;

    QList<QLabel *> EtiquetasDeValor() const;
    QList<QTreeWidget *> Listas() const;

    std::unique_ptr<Ui::frmCruceExpo> ui;

    QStringList m_cabecera;     // reply of query 24, columns 0 to 29 (28 not read)
    QString m_reintegroCodigo;  // query 35, cell 0, shown nowhere
    QString m_reintegroFecha;   // query 35, cell 1
    QString m_reintegroMonto;   // query 27, formatted
    QStringList m_bultos;       // query 28, four quantities
    QStringList m_bajas;        // query 32, write-off values 0 to 14
    QString m_argContenedores;  // what query 31 is sent with

    Filas aMotivos, aDocumentos, aItems, aManifiestos, aContenedores, aHisItem, aHisCont;
};
