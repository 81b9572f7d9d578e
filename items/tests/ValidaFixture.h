#pragma once

#include "DbTest.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <string>

// A fresh database with the reference rows the item field checks read, at the operation date
// 15/03/2026, and the texts of their messages in ERR ("Mensaje <n>").
class ValidaFixture : public DbTest
{
protected:
    void SetUp() override;

    void exec(const QString &sql, const QList<Value> &params = {});
    void ptr(const char *type, int option, const char *code, const char *description = "");
    // ERR texts for the numbers a test shows.
    void mensajes(std::initializer_list<int> numeros);
    // "<n> - Mensaje <n>", as the error box shows it.
    static QString mensaje(int numero);

    // Runs the check with an empty, a blank and a silent ("0") error text. Accepted (expected
    // 0): True, the text untouched, no box. Refused with message n: False; interactive, one
    // critical box with message n under the title (the error box's when empty) and the text
    // untouched; silent, the text "n" and no box.
    void enTresModos(const std::function<bool(QString &)> &check, int expected,
                     const std::string &caso, const QString &title = QString());
};
