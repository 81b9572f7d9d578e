#pragma once

#include "DbTest.h"
#include "ScriptedDialogs.h"
#include "Vorn.h"

#include <QDate>
#include <QString>

#include <memory>

#include "CAraCall.h"

// The calculation object with its manual liquidation step reachable.
class AraCallLMan : public CAraCall
{
public:
    using CAraCall::CallLiqM_LMan;
    using CAraCall::GetMandroInfo;
};

// A declaration with one item and the reference rows the manual liquidation reads: concepts
// 010 (import, may be entered), 011 (either way), 020 (export), 099 (import, no rate at the
// settlement service), benefit 500; obligations P (pay), G (guarantee, needs a motive), X
// (refused); documents D01 (moment 1, can be guaranteed), D02 (moment 2), D03 (an invoice,
// refused); motive 01.
class LManFixture : public DbTest
{
protected:
    static inline const QString Iddt = QStringLiteral("04001IC04000001A");

    void SetUp() override;
    void TearDown() override;

    void exec(const char *sql, const QList<Value> &params = {});
    // The item's fields as a budget run leaves them.
    static void item(CAraCall &ara);
    // Texts of the error messages shown so far, "n: text" for the ERR messages.
    QStringList mensajes() const;

    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Vorn> m_vorn;
};
