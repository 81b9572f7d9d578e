#pragma once

#include <QMainWindow>

#include <memory>

class PanelTelecarga;

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class Vorn;

// The program's one top-level window: the menu bar of every command, the status bar with the
// operation date, the panels that other parts of the program show while they work, and the
// customs connection component. Every other window opens modally over it.
class FMain : public QMainWindow
{
    Q_OBJECT

public:
    // Design size in twips.
    static constexpr int DesignWidth = 11130;
    static constexpr int DesignHeight = 7800;

    ~FMain() override;

    // The main window, loaded (hidden) on first use, as the rest of the program refers to it.
    static FMain &Carga();
    // The loaded main window; nullptr when there is none.
    static FMain *instance();

    // Panel 1 of the status bar: the label when not empty, else the operation date of the
    // customs system once somebody is signed in, else "ZUR".
    void StatusVELNA(const QString &label);

    // The exit command: releases the open declaration, unloads this window (every row lock
    // of the installation released, database closed) and every other, and ends the program.
    void MnuSalir_Click();
    // "&Terminar Tratamiento": closes the open declaration and releases its lock.
    void MnuTerminar_Click();
    // "&Ingresar Destinación": the header form for a new declaration.
    void MnuIng_Click();
    // "&Modificar Destinación": the picker when no declaration is open, else the open
    // declaration's summary and what it decides.
    void mnuModif_Click();
    // "&Suprimir Destinación": the picker, to delete declarations.
    void mnuSuprimir_Click();
    // "&Versión": the About box.
    void MnuVersion_Click();

    // "&Conexión con tarjeta": refused when the fiscal key is the only way (MNLDAP "O").
    void MnuConex_Click();
    // "Titular o Apoderado" and "Autorizado": the fiscal-key connection for card type "T" or
    // "E".
    void MnuConexClaveTit_Click();
    void MnuConexClaveExt_Click();
    void ConectarClaveFiscal();
    // The whole connection: identification, the sign-in form, then ConectarZel, or the message
    // panel whose Ok button runs it. Any failed step disconnects.
    void Conectar();
    // After the sign-in form: the reference-table download, then the connected state.
    void ConectarZel();
    // "&Desconexión": back to the not-connected state.
    void MnuDescon_Click();
    // "Ca&mbio de Clave Tarjeta".
    void MnuClave_Click();
    // The item menu: "I&ngresar", "Mo&dificar" and "Suprimi&r" open the item form in its
    // three modes over this window.
    void MnuIngItem_Click();
    void MnuModItem_Click();
    void MnuSupItem_Click();
    // "B&ultos": the packages window of the open declaration.
    void MnuBultos_Click();
    // Consultas, "&Bultos": the package query of a manifest title.
    void MnuConsBul_Click();
    // "&Validación total de los ítems": the total validation window of the open declaration.
    void MnuValItem_Click();
    // "&Pagar/Garantizar una liquidación pendiente": a pending settlement chosen and brought
    // in, paid or guaranteed in the general budget, and its local copy deleted afterwards.
    void MnuPagGar_Click();
    void MnuPresupGen_Click();
    // "Impresión Pr&ovisoria": the print dialog over the open declaration's staged sheets.
    void MnuImpProv_Click();
    // "&Reimpresión": the reprint dialog, unloaded when it closes.
    void MnuReimp_Click();
    // "&Post Embarque": refused with message 1001 while a declaration is open; else the
    // post-shipment form, unloaded when it closes.
    void menuPostEmbarque_Click();
    // "Certificación Pac / Origen": the declaration's certification marks, and the flag that
    // lets the general budget start.
    void MnuCerPACORI_Click();
    // "&Oficializar": the certification rows of the marked items, then the official
    // registration of the open declaration.
    void MnuOfic_Click();
    // "&Nomenclador": the tariff nomenclature query, as a plain query.
    void MnuNomenclador_Click();
    void MnuGarantias_Click();
    void MnuSubcuenta_Click();
    // "Intervención previa": the prior interventions query, empty, for any declaration.
    void mnuIntPrev_Click();
    // "&Cruce de Exportación": the crossing of an export declaration.
    void mnuConsCruceExp_Click();
    // "Mo&delos": save the open declaration as a model, generate a declaration from one,
    // delete one.
    void MnuGuardaDecMod_Click();
    void mnuRecDec_Click();
    void MnuBorrarDec_Click();
    // "&Pasaje de IC05 a IC04": an IC05 declaration under preparation re-keyed as IC04.
    void mnuPasIC05aIC04_Click();
    void mnuPreDdt_Click();
    void mnuAnuDdt_Click();
    void mnuHistorico_Click();
    void mnuPorDeposito_Click();
    void mnuPorPosicion_Click();
    // "&Conversión de licencias" and "&Conversión a Nivel Carátula/Item": an officialized
    // declaration downloaded and converted into a definitive one (the second writes its
    // cancellation lines; no menu state enables it).
    void mnuConvLAPI2_Click();
    void mnuConvLAPI_Click();
    // "Ingr&eso Ventaja Draw - Back": a drawback benefit recorded with the central system.
    void mnuIngDbk_Click();
    // "&Aviso de Carga": a load notice of an officialized declaration.
    void mnuAvisoCarga_Click();
    void MnuIngBr_Click();
    // "Cupos" and "Reserva de cupos": the quotas of an agreement, the reservations of a
    // position. No menu state enables them.
    void mnuConsCupos_Click();
    // "Mensajes al Declarante": the declarant's messages. No menu state enables it.
    void mnuMsgs_Click();
    // "Codigo de Producto": the product catalogue query. No menu state enables it.
    void mnuCodProd_Click();
    void mnuResCup_Click();
    // "&Declaraciones Oficializadas": the officialized declarations, as a plain query.
    void MnuDecOfic_Click();
    // Recaudación, "&Constitución garantías en efectivo": the cash-guarantee form to enter,
    // change or delete a guarantee.
    void mnuIngresar_Click();
    void mnuModificar_Click();
    void mnuBorrar_Click();
    // "&Certificado": the certificate query, and a certificate entered, changed or deleted
    // ("&Ingresar", "&Modificar", "&Suprimir"); "&Transferencia de declaracion al
    // Centralizador". No menu state enables them.
    void MnuConCtc_Click();
    void MnuIngCtc_Click();
    void MnuModCtc_Click();
    void MnuSupCtc_Click();
    void mnuTrans_Click();

    // "&Copia de Resguardo": the backup of the declaration data to an archive.
    void MnuCopiaResg_Click();
    // "Recu&peración de Resguardo": the restore of an archive, on the progress panel picImp.
    void MnuRecResg_Click();
    // The local table maintenance: restore of application tables ("A") and of reference
    // tables ("R"), copy of reference tables to files ("C"), forced download ("T").
    void mnuTabAplic_Click();
    void mnuTabRef_Click();
    void mnuCopArch_Click();
    void MnuForTele_Click();

    // "&Generación de archivos": its check mark switches the interface files, kept in the
    // setting "GenInter"; a switch that cannot be stored is told, and the mark shows the
    // stored one.
    void mnuInterGenArchivos_Click();
    static bool GrabaGenInter(bool marcado);
    // "&Depuración retornos": deletes the ".RET" files of the output folder "ZELOUT".
    void mnuInterDepuRetornos_Click();
    // "&Lectura de archivos": the import of a declaration file, every menu off but the exit
    // while it runs.
    void mnuInterLectArchivos_Click();

    // "A&uxiliar", "&Otros", "I&mpresión": the stored print files, and the reverse side of the
    // form; neither opens without a printer.
    void mnuDesdeArchivo_Click();
    void mnuDeReversos_Click();

    // Parameter text other windows pass through the main window.
    QString gpParam;

    QStatusBar *stbStatus;
    QLabel *stbPanel1;

    QFrame *picImp;
    QLabel *lblImp;
    QProgressBar *pgrImp;

    QListWidget *filePreDesp;

    QFrame *picCancelar;
    QLabel *lblMensajes;
    QProgressBar *pgrLee;
    QPushButton *cmdCancelar;

    QFrame *FMsgs;
    QPlainTextEdit *TMsgs;
    QPushButton *BMsgOk;

    // The download panel; its contents belong to the reference-table download.
    PanelTelecarga *FTelecarga; // the reference-table download reports here

    // The customs connection component.
    Vorn *ZelSp;

Q_SIGNALS:
    // "&Cancelar" of the progress panel: the long run that shows the panel stops at its next
    // step.
    void cancelacionPedida();
    // "&Ok" of the message panel: the sign-in goes on.
    void mensajesLeidos();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // After a command's chain of windows (picker, question, summary, form) the next keystroke
    // belongs to the main window, unless the command left another window of its own in front.
    void recuperaFoco();
    FMain();

    void Form_Unload();
    // The disconnection after a sign-in that failed at some step: nothing of that session
    // stays in the sign-in values.
    void desconectaSesionFallida();
    // Enables or disables a menu entry by its name.
    void habilitaEntrada(const char *nombre, bool enabled);
    // Each command of the menu tree to its handler.
    void conectaMenus();
    // Runs a command as its entry does: its error shown, the focus back to this window.
    void ejecutaComando(void (FMain::*handler)());
    void abreItem(qint32 modo);
    void cmdCancelar_Click();
    void BMsgOk_Click();
    // The "&Destinación" menu as a pop-up at a point of the window, when the menu bar has it.
    void muestraMenuDestinacion(const QPoint &pos);

    std::unique_ptr<Vorn> m_zelSp;
    bool m_saliendo = false; // the exit has begun
    bool m_descargada = false;
};
