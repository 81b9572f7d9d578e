#pragma once

#include "FItemFixture.h"

// The item form's declaration with the labels of its subregime: "R001" ("MARCA") in RSR and
// the texts of messages 2242 and 2243. Item type "L" carries labels only, "D" descriptions
// and labels once bloques() gives its block count, "N" has no NOX row. The description form
// is released after each test.
class DescFixture : public FItemFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    void bloques(int n);
};
