-- State of a declaration's gross-income data: the valid state code once the central system
-- accepted it, the invalid one after every change (PTR STADDT).
ALTER TABLE CIB ADD COLUMN CCIBSTUIB {TEXT(10)};
