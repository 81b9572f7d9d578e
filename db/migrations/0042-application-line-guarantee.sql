-- The guarantee code that an officialized declaration's application lines bring down.
ALTER TABLE APT ADD COLUMN CAPTGTIA {TEXT(10)};
