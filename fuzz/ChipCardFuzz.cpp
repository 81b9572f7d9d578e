// The chip card's reader over any card file: the input is the card in the reader, read
// through OpenSSL's PEM reader by each of the card's operations (the sign-in, the PIN change,
// the post-shipment's filing, the official number's history), with the PIN of the simulator's
// card typed. Each answers, or raises an error that says why; a card taken at the sign-in
// gives its CUIT, user and type; a PIN change leaves a card that opens with the new PIN.
#include "Dialogs.h"
#include "FuzzSupport.h"
#include "Globals.h"
#include "QuorTrjChipM.h"
#include "ZelError.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Nobody at the screen but a broker who types the PIN asked for: the card's PIN, then the
// new one twice.
class Teclado : public Dialogs::Backend
{
public:
    Dialogs::Answer message(QWidget *, const Dialogs::MessageBox &box) override
    {
        Fuzz::require(!box.text.trimmed().isEmpty(), "a card's box says something");
        return box.defaultAnswer;
    }
    std::optional<QString> input(QWidget *, const Dialogs::InputBox &box) override
    {
        return box.prompt.contains(QStringLiteral("nuevo")) ? QStringLiteral("5678") : pin;
    }
    void errorWindow(QWidget *, const Dialogs::ErrorWindow &window) override
    {
        Fuzz::require(!(window.shortDescription + window.detail).trimmed().isEmpty(),
                      "an error window says something");
    }
    QString chooseFile(QWidget *, const Dialogs::FileChooser &) override { return QString(); }

    QString pin = QStringLiteral("1234");
};

Teclado &teclado()
{
    static std::shared_ptr<Teclado> t = [] {
        auto nuevo = std::make_shared<Teclado>();
        Dialogs::install(nuevo);
        return nuevo;
    }();
    return *t;
}

const QString &tarjeta()
{
    static QTemporaryDir dir;
    static const QString ruta = dir.filePath(QStringLiteral("tarjeta.pem"));
    return ruta;
}

void prepara()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    Fuzz::ensureApplication();
    qputenv("ZEL_TARJETA", QFile::encodeName(tarjeta()));
    teclado();
}

bool opera(QuorTrjChipM &card, const char *operacion, const QString &usuario = QString())
{
    QString op = QLatin1String(operacion), t2, t3 = usuario,
            t4 = QStringLiteral("26001EC01000001X"), t5 = QStringLiteral("15/03/2026"), t6;
    try {
        return card.Opera(op, t2, t3, t4, t5, t6);
    } catch (const ZelError &e) {
        Fuzz::require(!e.description().trimmed().isEmpty(), "a card that cannot be read says why");
        return false;
    }
}

} // namespace

// Set up before the first input, so that no input's time limit pays for the set-up.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    prepara();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    prepara();
    {
        QFile f(tarjeta());
        Fuzz::require(f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                          f.write(reinterpret_cast<const char *>(data), qint64(size)) ==
                              qint64(size),
                      "the card is written");
    }
    QFile::remove(tarjeta() + QStringLiteral(".hist"));
    teclado().pin = QStringLiteral("1234");
    QuorTrjChipM card;
    const bool conectada = opera(card, "Conexion");
    if (conectada)
        Fuzz::require(!card.cuit.isEmpty() && !card.numorden.isEmpty() && !card.tipotarj.isEmpty(),
                      "a card taken gives its CUIT, user and type");
    opera(card, "ALTO", card.numorden);
    if (opera(card, "Hist", card.numorden))
        Fuzz::require(QFile::exists(tarjeta() + QStringLiteral(".hist")),
                      "an official number recorded is in the card's history");
    if (opera(card, "ChkPass")) {
        teclado().pin = QStringLiteral("5678");
        QuorTrjChipM otra;
        Fuzz::require(opera(otra, "Conexion") == conectada,
                      "a card whose PIN was changed opens with the new one");
    }
    return 0;
}
