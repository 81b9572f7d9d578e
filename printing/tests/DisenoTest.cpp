/*
 * Checks the print layouts read by Diseno and the fonts and text fitting they depend on. Stored
 * layouts are loaded by name through Diseno::Carga, while short invented ones go through
 * Diseno::Lee to exercise single lines of the format. Most cases pass the loaded layout through
 * campos, which turns its controls into a map by position so that fields can be compared with
 * plain sets of numbers. The last two tests need no layout: they measure the fonts that
 * FuentesImpresion serves and the texts that UtilFnc::AjustaTexto cuts to a width.
 */
#include "Diseno.h"
#include "FuentesImpresion.h"
#include "UtilFncWindows.h"
#include "ZelError.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QSet<int> rango(int desde, int hasta)
{
    QSet<int> s;
    for (int i = desde; i <= hasta; ++i)
        s.insert(i);
    return s;
}

// The key is the number after the first character of the name, so "c35" is found at 35. A name
// without a number there would get key 0, which is in none of the expected sets. Controls of other
// kinds are left out.
QMap<int, ControlDiseno> campos(const Diseno &d)
{
    QMap<int, ControlDiseno> out;
    for (const ControlDiseno &c : d.controles)
        if (c.tipo == ControlDiseno::Tipo::Campo)
            out.insert(c.nombre.mid(1).toInt(), c);
    return out;
}

bool asteriscos(const QString &t)
{
    // Without the empty test a blank text would count as asterisks, since 0 marks equal a size of
    // 0.
    return !t.isEmpty() && t.count(u'*') == t.size();
}

TEST(Diseno, EachLayoutCarriesTheFieldsOfItsFamily)
{
    const QSet<int> caratula = rango(1, 149);
    // Positions 1 to 66 plus the two separate ones, 68 fields in all.
    const QSet<int> subitem = rango(1, 66) + QSet<int>{149, 150};
    const std::pair<const char *, QSet<int>> casos[] = {
        {"CaratulaLaser", caratula},
        {"CaratulaPunto", caratula},
        {"SubItemLaser", subitem},
        {"SubItemPunto", subitem},
    };
    for (const auto &[nombre, esperados] : casos) {
        const Diseno d = Diseno::Carga(QLatin1String(nombre));
        const auto c = campos(d);
        EXPECT_EQ(QSet<int>(c.keyBegin(), c.keyEnd()), esperados) << nombre;
        EXPECT_EQ(c.size(), esperados.size()) << nombre << ": a field twice";
        // No field may reach past the printable width of its own layout.
        for (const ControlDiseno &f : c)
            EXPECT_LE(f.left + f.width, d.anchoImpresion)
                << nombre << " " << f.nombre.toStdString();
    }
}

TEST(Diseno, DesignTextsOfTheSheetOneLayouts)
{
    // Positions filled with asterisks in both layouts. The next two sets hold those filled in one
    // layout only; a position in none of the three, such as 51, must be blank in both. Positions
    // 35 and 50 mix other characters in and are checked apart.
    const QSet<int> ambos = rango(1, 34) + QSet<int>{36} + rango(38, 49) + rango(53, 60) +
                            rango(62, 70) + QSet<int>{143, 145};
    const QSet<int> soloLaser = QSet<int>{61, 131, 132, 133, 137, 138, 139};
    const QSet<int> soloPunto = QSet<int>{37, 149};

    const auto laser = campos(Diseno::Carga(QStringLiteral("CaratulaLaser")));
    const auto punto = campos(Diseno::Carga(QStringLiteral("CaratulaPunto")));
    for (int p = 1; p <= 149; ++p) {
        const QString l = laser.value(p).texto, d = punto.value(p).texto;
        if (p == 35) {
            EXPECT_TRUE(asteriscos(l));
            // The dot-matrix text has quotes and blanks among its asterisks. They are removed from
            // a copy, because remove changes the string it is called on and d is const.
            EXPECT_TRUE(d.contains(QStringLiteral("\" *")) &&
                        asteriscos(QString(d).remove(u'"').remove(u' ')));
        } else if (p == 50) {
            EXPECT_TRUE(l.isEmpty());
            EXPECT_TRUE(d.endsWith(u'"') && d.contains(QStringLiteral("\" *")));
        } else {
            EXPECT_EQ(asteriscos(l), ambos.contains(p) || soloLaser.contains(p)) << "laser c" << p;
            EXPECT_EQ(asteriscos(d), ambos.contains(p) || soloPunto.contains(p)) << "punto c" << p;
            // asteriscos is false both for a blank text and for one with other characters, so this
            // second check is what rejects a mixed text.
            if (!asteriscos(l)) {
                EXPECT_TRUE(l.isEmpty()) << "laser c" << p;
            }
            if (!asteriscos(d)) {
                EXPECT_TRUE(d.isEmpty()) << "punto c" << p;
            }
        }
    }
    // The loop looks only at which characters are used, so the lengths of some texts are pinned
    // here.
    EXPECT_EQ(laser.value(1).texto.size(), 24);
    EXPECT_EQ(punto.value(1).texto.size(), 35);
    EXPECT_EQ(punto.value(37).texto.size(), 115);

    // Sub-item fields have no design text except c150 of the laser layout. The name is compared as
    // a std::string because two char pointers would compare by address.
    for (const char *nombre : {"SubItemLaser", "SubItemPunto"})
        for (const ControlDiseno &c : campos(Diseno::Carga(QLatin1String(nombre))))
            EXPECT_EQ(c.texto, c.nombre == u"c150" && nombre == std::string("SubItemLaser")
                                   ? QStringLiteral("Field1")
                                   : QString())
                << nombre << " " << c.nombre.toStdString();
}

TEST(Diseno, FontsOfTheFields)
{
    struct Caso
    {
        const char *diseno;
        int posicion;
        const char *fuente;
        double puntos;
    };
    const Caso casos[] = {
        {"CaratulaPunto", 5, "Arial Narrow", 8.5}, {"CaratulaPunto", 149, "Arial Narrow", 8.5},
        {"CaratulaLaser", 5, "Trebuchet MS", 7},   {"CaratulaLaser", 149, "Trebuchet MS", 8.5},
        {"SubItemPunto", 5, "Courier New", 8.5},   {"SubItemPunto", 66, "Courier New", 8.5},
        {"SubItemPunto", 4, "Arial Narrow", 8.5},  {"SubItemPunto", 150, "Arial Narrow", 8.5},
        {"SubItemLaser", 30, "Trebuchet MS", 8.5}, {"SubItemLaser", 150, "Trebuchet MS", 7},
    };
    for (const Caso &c : casos) {
        const auto f = campos(Diseno::Carga(QLatin1String(c.diseno)));
        // On a const map the index operator gives a default control for a missing key, so a
        // missing field has to stop the test here.
        ASSERT_TRUE(f.contains(c.posicion));
        EXPECT_EQ(f[c.posicion].fuente, QLatin1String(c.fuente)) << c.diseno << " c" << c.posicion;
        // Exact comparison of doubles is sound here, as 7 and 8.5 have exact binary forms.
        EXPECT_EQ(f[c.posicion].puntos, c.puntos) << c.diseno << " c" << c.posicion;
    }
}

TEST(Diseno, UnreadableDesignsAreRefusedByLine)
{
    const std::pair<const char *, const char *> casos[] = {
        {"F\tc1\t1\t2\t3\n", "línea 1"},
        {"# remark\nX\tc1\t1\t2\t3\t4\tArial\t7\t\t\n", "línea 2"},
        {"F\tc1\tuno\t2\t3\t4\tArial\t7\t\t\n", "línea 1"},
    };
    for (const auto &[texto, linea] : casos) {
        try {
            Diseno::Lee(QStringLiteral("Prueba"), QString::fromUtf8(texto));
            ADD_FAILURE() << texto;
        } catch (const ZelError &e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(linea)))
                << e.description().toStdString();
        }
    }
    EXPECT_THROW(Diseno::Carga(QStringLiteral("Anverso")), ZelError);
    // Leading blanks of a caption are part of it.
    const Diseno d = Diseno::Lee(QStringLiteral("Prueba"),
                                 QStringLiteral("L\t\t1\t2\t3\t4\tArial\t7\tgk\t  Vía\n"));
    // The caption has no name, only an empty second column, and its "gk" column must set both the
    // grey background and the border.
    ASSERT_EQ(d.controles.size(), 1);
    EXPECT_EQ(d.controles.first().texto, QStringLiteral("  Vía"));
    EXPECT_TRUE(d.controles.first().fondoGris && d.controles.first().borde);
}

TEST(FuentesImpresion, EveryFontNameIsServedByItsLoadedFamily)
{
    const std::pair<const char *, const char *> casos[] = {
        {"Arial", "Liberation Sans"},       {"Arial Narrow", "Liberation Sans Narrow"},
        {"Courier New", "Liberation Mono"}, {"Times New Roman", "Liberation Serif"},
        {"Trebuchet MS", "Open Sans"},
    };
    for (const auto &[nombre, familia] : casos) {
        const QFont font = FuentesImpresion::EnTwips(QLatin1String(nombre), 8.5);
        // QFontInfo tells the family actually matched, whereas the QFont itself would just repeat
        // the name asked for.
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(familia)) << nombre;
        // One pixel stands for one twip, and a point is 20 twips: 8.5 x 20 = 170.
        EXPECT_EQ(font.pixelSize(), 170) << nombre;
    }
}

// Texts are measured in Arial's widths at 6.75 points: 10 "i" are 300 twips and 10 "M" 1125
// twips (Arial's advances, 455 and 1706 of 2048 units an em of 135 twips).
TEST(FuentesImpresion, TextsAreFittedInArialWidths)
{
    QWidget *superficie = FuentesImpresion::SuperficieMedida();
    const QFontMetricsF m(superficie->font());
    // The surface measures in pixels of 15 twips, so 300 twips are 20 pixels and the tolerance of
    // 20 twips is little more than one pixel.
    EXPECT_NEAR(m.horizontalAdvance(QStringLiteral("iiiiiiiiii")) * 15, 300, 20);
    EXPECT_NEAR(m.horizontalAdvance(QStringLiteral("MMMMMMMMMM")) * 15, 1125, 40);
    // Repeated calls give the same widget.
    EXPECT_EQ(superficie, FuentesImpresion::SuperficieMedida());

    // Outer blanks are dropped before fitting, and the 1125 twips left fit in 1200. In 850 they do
    // not, so the text is cut and ends in three dots.
    EXPECT_EQ(UtilFnc::AjustaTexto(superficie, QStringLiteral("  MMMMMMMMMM  "), 1200, 1),
              QStringLiteral("MMMMMMMMMM"));
    EXPECT_EQ(UtilFnc::AjustaTexto(superficie, QStringLiteral("MMMMMMMMMM"), 850, 1),
              QStringLiteral("MMMMM..."));
}

} // namespace
